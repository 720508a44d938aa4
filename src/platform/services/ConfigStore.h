#pragma once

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

    // Convenience for the common address: table "EMPRESA", record "1".
    QString empresa(const QString &campo, const QString &usuario = {});
    // A whole number, or the default when the text is not a number.
    int empresaInt(const QString &campo, int padrao);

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
