/*
 * Holds the fixed table of aliases this system manages and turns the settings screen's choices
 * into alias-file lines and configuration flags. The choices list is matched to aliases() by
 * index, so the screen must keep the table's order, and each loop stops at the shorter of the two
 * lists. save runs the right check, check, apply and AliasFile::save in that order, and only once
 * the file is written stores the optional databases' flags in one transaction.
 */
#include "ServerAliases.h"

#include "AliasFile.h"
#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"

#include <QFileInfo>

namespace corvalis {

const QList<ServerAliases::Alias> &ServerAliases::aliases()
{
    // Built once, on the first call. Index 0, "principal", has no flag, so it is the one alias
    // always written with its typed path; each other entry is optional and tied to its flag. This
    // order is the order of the choices and of Refusal::alias.
    static const QList<Alias> table = {
        {QStringLiteral("principal"), QStringLiteral("Caminho do banco QXDADOS:"), QStringLiteral("qxdados.fdb"),
         QString(), QStringLiteral("Banco de dados do sistema não localizado ou não informado, verifique!")},
        {QStringLiteral("sus"), QStringLiteral("Caminho do banco HOSPITAL - Faturamento SUS:"),
         QStringLiteral("hospital.fdb"), QStringLiteral("FL_EXPORTA_SUS"),
         QStringLiteral("Banco de dados do Faturamento SUS não localizado ou não informado, verifique!")},
        {QStringLiteral("cih"), QStringLiteral("Caminho do banco DB - CIH:"), QStringLiteral("db.fdb"),
         QStringLiteral("FL_EXPORTA_CIH"),
         QStringLiteral("Banco de dados da CIH não localizado ou não informado, verifique!")},
        {QStringLiteral("sigtap"), QStringLiteral("Caminho do banco DB - SIGTAP:"), QStringLiteral("TABUNIF.GDB"),
         QStringLiteral("FL_CONN_SIGTAP"),
         QStringLiteral("Banco de dados do SIGTAP não localizado ou não informado, verifique!")},
        {QStringLiteral("sisaih00"), QStringLiteral("Caminho do banco DB - SISAIH00:"), QStringLiteral("SISAIH00.GDB"),
         QStringLiteral("FL_CONN_SISAIH00"),
         QStringLiteral("Banco de dados do SISAIH00 não localizado ou não informado, verifique!")},
        {QStringLiteral("sisaih01"), QStringLiteral("Caminho do banco DB - SISAIH01:"), QStringLiteral("SISAIH01.GDB"),
         QStringLiteral("FL_CONN_SISAIH01"),
         QStringLiteral("Banco de dados do SISAIH01 não localizado ou não informado, verifique!")},
        {QStringLiteral("sisaih99"), QStringLiteral("Caminho do banco DB - SISAIH99:"), QStringLiteral("SISAIH99.GDB"),
         QStringLiteral("FL_CONN_SISAIH99"),
         QStringLiteral("Banco de dados do SISAIH99 não localizado ou não informado, verifique!")},
        {QStringLiteral("bpa"), QStringLiteral("Caminho do banco DB - BPA:"), QStringLiteral("BPAMAG.GDB"),
         QStringLiteral("FL_CONN_BPA"),
         QStringLiteral("Banco de dados do BPA não localizado ou não informado, verifique!")},
    };
    return table;
}

ServerAliases::ServerAliases(Connection &connection, int userCode)
    : m_connection(connection)
    , m_userCode(userCode)
{ }

std::optional<ServerAliases::Refusal> ServerAliases::check(const QList<Choice> &choices)
{
    // A blank path is accepted and clears the alias; a non-blank one must name an existing regular
    // file, so a folder is refused. The first failure in table order is returned, e.g. a missing
    // path in choices[2] gives Refusal {2, the CIH message}.
    for (int i = 0; i < choices.size() && i < aliases().size(); ++i) {
        const QString path = choices.at(i).path.trimmed();
        if (!path.isEmpty() && !QFileInfo(path).isFile())
            return Refusal {i, aliases().at(i).missingMessage};
    }
    return std::nullopt;
}

void ServerAliases::apply(AliasFile &file, const QList<Choice> &choices)
{
    for (int i = 0; i < choices.size() && i < aliases().size(); ++i) {
        const Alias &alias = aliases().at(i);
        // An unchecked optional database is written as "alias=" even when a path was typed; the
        // main database gets its path whatever its enabled value holds.
        const bool optional = !alias.flag.isEmpty();
        file.setValue(alias.key, optional && !choices.at(i).enabled ? QString() : choices.at(i).path);
    }
}

std::optional<ServerAliases::Refusal> ServerAliases::save(AliasFile &file, const QString &path,
                                                          const QList<Choice> &choices)
{
    // Throws before the file or the database is touched when the user lacks the right.
    AccessRights(m_connection, m_userCode).require(AccessRights::Right::ServerSettings);
    if (auto refused = check(choices))
        return refused;
    apply(file, choices);
    QString error;
    // A write failure returns before any flag is stored; the refusal points at field 0 and is
    // marked as a file error.
    if (!file.save(path, &error)) {
        return Refusal {0,
                        QStringLiteral("Não foi possível gravar o arquivo %1: %2.\r\nNada foi alterado, "
                                       "verifique as permissões do arquivo!")
                            .arg(path, error),
                        true};
    }
    // Each optional alias's flag gets "T" or "F" from its box under "EMPRESA", all in one
    // transaction; the main alias has no flag and is skipped. By now the file is already written,
    // so a database error here leaves the file changed.
    ConfigStore config(m_connection);
    Transaction transaction(m_connection);
    for (int i = 0; i < choices.size() && i < aliases().size(); ++i) {
        const Alias &alias = aliases().at(i);
        if (alias.flag.isEmpty())
            continue;
        config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), alias.flag, QStringLiteral("1"),
                                       choices.at(i).enabled ? QStringLiteral("T") : QStringLiteral("F"));
    }
    transaction.commit();
    // An empty result means both file and flags were stored.
    return std::nullopt;
}

} // namespace corvalis
