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
    const QVariant value = m_connection.scalar(
        QStringLiteral("SELECT VALOR FROM CONFIG_SISTEMA "
                       "WHERE TABELA = ? AND CAMPO = ? AND CODIGO = ? AND CD_USUARIO = ?"),
        {tabela.trimmed().toUpper(), campo.trimmed().toUpper(), codeText(codigo), userCode(usuario)});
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

int ConfigStore::empresaInt(const QString &campo, int padrao)
{
    bool ok = false;
    const int value = empresa(campo).trimmed().toInt(&ok);
    return ok ? value : padrao;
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
