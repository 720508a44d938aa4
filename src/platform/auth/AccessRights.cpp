/*
 * Answers whether a user code holds a right by asking the database on every call, and turns a
 * refusal into a Recusa warning or an OperacaoRecusada exception. allows(Right) and isSuperUser
 * run the queries, refusal and superUserRefusal build the message from their answers, and require
 * and requireSuperUser throw that message. key, description and all map the Right enum to
 * catalogue keys and wording, and fromKey searches all() to map text back. Nothing is cached
 * between calls.
 */
#include "AccessRights.h"

#include "db/Connection.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString AccessRights::SuperUserKey = QStringLiteral("SUPER_USUARIO");
const QString AccessRights::RefusalTitle = QStringLiteral("Acesso proibido!");
const QString AccessRights::SuperUserRequired = QStringLiteral("Esta tela requer privilégios de super usuário!");

AccessRights::AccessRights(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

bool AccessRights::isSuperUser()
{
    // A code of zero or below names no logged-in user, so it is refused without a query.
    if (m_userCode <= 0)
        return false;
    // The row comes back only for an active super user, and a valid scalar is read as "a row was
    // found".
    return m_connection
        .scalar(QStringLiteral("SELECT 1 FROM USUARIO WHERE COD = ? AND FL_ATIVO = 'T' AND FL_SUPER_USUARIO = 'T'"),
                {m_userCode})
        .isValid();
}

bool AccessRights::allows(Right right)
{
    if (m_userCode <= 0)
        return false;
    // One statement answers both ways of holding the right.
    const QVariant held = m_connection.scalar(
        QStringLiteral("SELECT 1 FROM USUARIO U WHERE U.COD = ? AND U.FL_ATIVO = 'T' AND "
                       "(U.FL_SUPER_USUARIO = 'T' OR EXISTS ("
                       " SELECT 1 FROM USUARIO_PERMISSAO P JOIN PARAMETROS R ON R.CD_RESTRICAO = P.CD_RESTRICAO"
                       " WHERE P.CD_USUARIO = U.COD AND R.NM_CHAVE = ? AND R.SISTEMA = ? AND P.FL_STATUS = 'T'))"),
        {m_userCode, key(right), SystemNumber});
    // Valid only when the user is active and is either a super user or has an enabled permission
    // row for this key under SystemNumber.
    return held.isValid();
}

bool AccessRights::allows(const QString &key)
{
    // Text outside all(), SuperUserKey included, falls to isSuperUser. For example,
    // allows("SUPER_USUARIO") finds no Right, so it only asks whether the user is an active super
    // user.
    const std::optional<Right> right = fromKey(key);
    return right ? allows(*right) : isSuperUser();
}

std::optional<AccessRights::Right> AccessRights::fromKey(const QString &text)
{
    // Linear search through all(), so a Right left out of that list can never be found by its key.
    for (const Right right : all()) {
        if (key(right) == text)
            return right;
    }
    return std::nullopt;
}

std::optional<Recusa> AccessRights::refusal(Right right)
{
    if (allows(right))
        return std::nullopt;
    // The right's description fills %1, so the refusal shows the catalogue's wording rather than
    // its key.
    return Recusa::warning(QStringLiteral("Você não possui permissão para \"%1\".\r\n"
                                          "Solicite a permissão a um super usuário, verifique!")
                               .arg(description(right)),
                           Recusa::Campo::Nenhum, RefusalTitle);
}

std::optional<Recusa> AccessRights::superUserRefusal()
{
    if (isSuperUser())
        return std::nullopt;
    return Recusa::warning(SuperUserRequired, Recusa::Campo::Nenhum, RefusalTitle);
}

void AccessRights::require(Right right)
{
    // Thrown only when refusal gave a value, and the Recusa travels inside the exception.
    if (const auto refused = refusal(right))
        throw OperacaoRecusada(*refused);
}

void AccessRights::requireSuperUser()
{
    if (const auto refused = superUserRefusal())
        throw OperacaoRecusada(*refused);
}

QString AccessRights::key(Right right)
{
    switch (right) {
    case Right::StructureRegisters:
        return QStringLiteral("CADASTROS_ESTRUTURA");
    case Right::SystemSettings:
        return QStringLiteral("CONFIGURACOES_SISTEMA");
    case Right::ConnectionSettings:
        return QStringLiteral("CONFIGURA_CONEXAO");
    case Right::ServerSettings:
        return QStringLiteral("CONFIGURA_SERVIDOR");
    case Right::Backup:
        return QStringLiteral("BACKUP");
    case Right::Maintenance:
        return QStringLiteral("MANUTENCAO_SISTEMA");
    case Right::MedicalRecords:
        return QStringLiteral("PRONTUARIOS");
    case Right::RoomConfiguration:
        return QStringLiteral("CONFIGURA_QUARTO");
    }
    // Reached only for a value outside the enumerators, and the empty text matches no catalogue
    // key.
    return {};
}

QString AccessRights::description(Right right)
{
    switch (right) {
    case Right::StructureRegisters:
        return QStringLiteral("Cadastros de especialidades, setores, quartos, tipos de altas e cidades");
    case Right::SystemSettings:
        return QStringLiteral("Configurações do sistema");
    case Right::ConnectionSettings:
        return QStringLiteral("Configuração da conexão com o banco de dados");
    case Right::ServerSettings:
        return QStringLiteral("Configurações do servidor (aliases dos bancos)");
    case Right::Backup:
        return QStringLiteral("Backup e restauração dos bancos de dados");
    case Right::Maintenance:
        return QStringLiteral("Manutenção do sistema (telefones dos clientes)");
    case Right::MedicalRecords:
        return QStringLiteral("Correção e alteração de prontuários");
    case Right::RoomConfiguration:
        return QStringLiteral("Configuração dos itens por quarto");
    }
    return {};
}

QList<AccessRights::Right> AccessRights::all()
{
    // Lists the eight rights in declaration order, and fromKey depends on this list holding every
    // enumerator.
    return {Right::StructureRegisters, Right::SystemSettings,   Right::ConnectionSettings,
            Right::ServerSettings,     Right::Backup,           Right::Maintenance,
            Right::MedicalRecords,     Right::RoomConfiguration};
}

} // namespace corvalis
