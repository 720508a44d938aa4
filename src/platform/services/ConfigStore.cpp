/*
 * Reads and writes CONFIG_SISTEMA rows through one normalised address. Table and column are
 * trimmed and upper-cased, the record code becomes trimmed text, and the user becomes a positive
 * integer or 0. The SettingKey reads all use table EMPRESA and record "1", and turn the stored
 * text into a flag, number, code or text using the key's own defaults. TConfigSystem keeps one
 * address and forwards to its own ConfigStore on the given connection.
 */
#include "ConfigStore.h"

#include "db/Connection.h"

namespace corvalis {

namespace {

QString codeText(const QVariant &codigo)
{
    return codigo.toString().trimmed();
}

int userCode(const QString &usuario)
{
    bool ok = false;
    const int code = usuario.trimmed().toInt(&ok);
    // "12" gives 12; empty text, "abc", "0" and "-3" all give 0, the row without a user.
    return ok && code > 0 ? code : 0;
}

} // namespace

ConfigStore::ConfigStore(Connection &connection)
    : m_connection(connection)
{ }

QString ConfigStore::GloGetConfigSystemValue(const QString &tabela, const QString &campo, const QVariant &codigo,
                                             const QString &usuario, const QString &extra)
{
    Q_UNUSED(extra);
    // The address is normalised the same way here and in the setter, so a value written under "
    // empresa " is read under "EMPRESA".
    const QVariant value = m_connection.scalar(
        QStringLiteral("SELECT VALOR FROM CONFIG_SISTEMA "
                       "WHERE TABELA = ? AND CAMPO = ? AND CODIGO = ? AND CD_USUARIO = ?"),
        {tabela.trimmed().toUpper(), campo.trimmed().toUpper(), codeText(codigo), userCode(usuario)});
    // A missing row and a null VALOR both read as empty text.
    return value.isNull() ? QString() : value.toString();
}

void ConfigStore::GloSetConfigSystemValue(const QString &tabela, const QString &campo, const QVariant &codigo,
                                          const QString &valor, const QString &usuario)
{
    m_connection.execute(
        QStringLiteral("UPDATE OR INSERT INTO CONFIG_SISTEMA (TABELA, CAMPO, CODIGO, CD_USUARIO, VALOR) "
                       "VALUES (?, ?, ?, ?, ?) MATCHING (TABELA, CAMPO, CODIGO, CD_USUARIO)"),
        {tabela.trimmed().toUpper(), campo.trimmed().toUpper(), codeText(codigo), userCode(usuario), valor});
}

QString ConfigStore::empresa(const QString &campo, const QString &usuario)
{
    return GloGetConfigSystemValue(QStringLiteral("EMPRESA"), campo, QStringLiteral("1"), usuario);
}

QString ConfigStore::stored(const SettingKey &key, const QString &usuario)
{
    // Only stored and number pass a user; flag, code and text call without one and so read the
    // user-0 row.
    return empresa(key.key(), usuario);
}

void ConfigStore::set(const SettingKey &key, const QString &valor, const QString &usuario)
{
    GloSetConfigSystemValue(QStringLiteral("EMPRESA"), key.key(), QStringLiteral("1"), valor, usuario);
}

void ConfigStore::setFlag(const SettingKey &key, bool on)
{
    set(key, on ? QStringLiteral("T") : QStringLiteral("F"));
}

bool ConfigStore::flagValue(const SettingKey &key, const QString &stored)
{
    const QString v = stored.trimmed();
    // Example: " T " reads true. "t" or "S" falls to the key's flagUnset default, because the
    // comparison is case-sensitive.
    if (v == u"T")
        return true;
    if (v == u"F")
        return false;
    return key.flagUnset();
}

int ConfigStore::numberValue(const SettingKey &key, const QString &stored)
{
    bool ok = false;
    const int value = stored.trimmed().toInt(&ok);
    // For Code keys, a non-positive or non-numeric value gives 0, never numberUnset. For other
    // keys, any integer including 0 and negatives is kept, and empty or non-numeric text gives
    // numberUnset.
    if (key.type == SettingType::Code)
        return ok && value > 0 ? value : 0;
    return ok ? value : key.numberUnset();
}

bool ConfigStore::flag(const SettingKey &key)
{
    return flagValue(key, stored(key));
}

int ConfigStore::number(const SettingKey &key, const QString &usuario)
{
    return numberValue(key, stored(key, usuario));
}

int ConfigStore::code(const SettingKey &key)
{
    return numberValue(key, stored(key));
}

QString ConfigStore::text(const SettingKey &key)
{
    const QString value = stored(key);
    // Only exactly empty text falls back to the default; whitespace-only text is returned as
    // stored.
    return value.isEmpty() ? key.unsetText() : value;
}

TConfigSystem::TConfigSystem(Connection &connection, const QString &tabela, const QString &campo,
                             const QVariant &codigo, const QString &usuario, const QString &extra)
    : m_store(connection)
    , m_tabela(tabela)
    , m_campo(campo)
    , m_codigo(codigo)
    , m_usuario(usuario)
{
    Q_UNUSED(extra);
}

QString TConfigSystem::GetValor()
{
    return m_store.GloGetConfigSystemValue(m_tabela, m_campo, m_codigo, m_usuario);
}

void TConfigSystem::SetValor(const QString &valor)
{
    m_store.GloSetConfigSystemValue(m_tabela, m_campo, m_codigo, valor, m_usuario);
}

} // namespace corvalis
