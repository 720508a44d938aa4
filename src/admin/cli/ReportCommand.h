#pragma once

#include <QStringList>
#include <QTextStream>

#include <functional>

namespace corvalis {

struct DatabaseTarget;

// corvalis-admin report: renders any report or form of the catalogue to
// PDF without a display, by its screen's class name, with the values given
// as --set NAME=VALUE over the report's defaults and the screen's own
// checks applied to them (a refusal is written to standard error).
//
//     corvalis-admin report NOME --pdf ARQUIVO [--set NOME=VALOR]... [--user USUARIO] [--db CAMINHO]
//     corvalis-admin report --list
//     corvalis-admin report NOME --values
class ReportCommand
{
public:
    // Finds the database of --db (or the workstation's settings when
    // empty); answers false with the exit code when it cannot.
    using Resolver = std::function<bool(const QString &path, DatabaseTarget &target, int &exitCode)>;

    ReportCommand(QTextStream &out, QTextStream &err, Resolver resolver);

    int run(const QStringList &arguments);

    static QString usageText();

private:
    int usage(const QString &problem);

    QTextStream &m_out;
    QTextStream &m_err;
    Resolver m_resolver;
};

} // namespace corvalis
