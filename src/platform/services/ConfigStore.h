#pragma once

#include "SettingKey.h"

#include <QString>
#include <QVariant>

namespace corvalis {

class Connection;

// Configuration values shared by every workstation, addressed by table,
// column (the key), record code and an optional user code. Values are text;
// an unset value reads as empty text.
//
// Stored in CONFIG_SISTEMA, one row per address; a value without user has
// CD_USUARIO 0.
class ConfigStore
{
public:
    explicit ConfigStore(Connection &connection);

    // The record code may be given as text ("1") or as the integer 1; the
    // user code as decimal text, empty for none. The last text is kept for
    // callers that pass one and is not part of the address.
    QString GloGetConfigSystemValue(const QString &tabela, const QString &campo, const QVariant &codigo,
                                    const QString &usuario = {}, const QString &extra = {});
    void GloSetConfigSystemValue(const QString &tabela, const QString &campo, const QVariant &codigo,
                                 const QString &valor, const QString &usuario = {});

    // The text stored under a key of table "EMPRESA", record "1", by name:
    // empty when unset. Code that acts on a setting uses the typed reads.
    QString empresa(const QString &campo, const QString &usuario = {});

    // The typed reads of the keys of SystemSettings (table "EMPRESA",
    // record "1"): each answers the key's own default while nothing usable
    // is stored, so no caller decides one.
    bool flag(const SettingKey &key);
    int number(const SettingKey &key, const QString &usuario = {});
    int code(const SettingKey &key);
    QString text(const SettingKey &key);
    // The text exactly as stored (empty when unset), for the few places
    // that show it.
    QString stored(const SettingKey &key, const QString &usuario = {});
    void set(const SettingKey &key, const QString &valor, const QString &usuario = {});
    void setFlag(const SettingKey &key, bool on);

    // How a stored text reads for a key: the rule of the typed reads above.
    static bool flagValue(const SettingKey &key, const QString &stored);
    static int numberValue(const SettingKey &key, const QString &stored);

private:
    Connection &m_connection;
};

// One configuration value bound to its address.
class TConfigSystem
{
public:
    TConfigSystem(Connection &connection, const QString &tabela, const QString &campo, const QVariant &codigo,
                  const QString &usuario = {}, const QString &extra = {});

    QString GetValor();
    void SetValor(const QString &valor);

private:
    ConfigStore m_store;
    QString m_tabela;
    QString m_campo;
    QVariant m_codigo;
    QString m_usuario;
};

} // namespace corvalis
