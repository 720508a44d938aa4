/*
 * Reads and checks the "yyyymm" competence of a unified-table archive. firstDay turns the text
 * into the first day of that month. isValid uses it to reject digits that name no month,
 * fromRegistry reads the competence from fixed positions, and threshold steps six months back from
 * it.
 */
#include "SigtapCompetence.h"

#include "AnsiText.h"
#include "ImportRefused.h"

#include <QDate>
#include <QFile>

namespace corvalis {

namespace {

QDate firstDay(const QString &competence)
{
    return QDate(competence.left(4).toInt(), competence.mid(4, 2).toInt(), 1);
}

} // namespace

bool SigtapCompetence::isValid(const QString &competence)
{
    if (competence.size() != 6)
        return false;
    for (const QChar c : competence) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // Six digits can still name no month, e.g. "202013" gives an invalid QDate.
    return firstDay(competence).isValid();
}

QString SigtapCompetence::fromRegistry(const QString &path, const QString &displayName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ImportRefused::inFile(displayName, QStringLiteral("não foi possível ler o arquivo."));
    const QString first = AnsiText::decode(file.readLine());
    // The offset counts from zero, so mid(52, 6) takes characters 53 to 58. A shorter line yields
    // fewer characters and fails isValid.
    const QString competence = first.mid(52, 6);
    if (!isValid(competence)) {
        throw ImportRefused::atLine(
            displayName, 1,
            QStringLiteral("a competência (posições 53 a 58) não é um mês válido: \"%1\".").arg(competence.trimmed()));
    }
    return competence;
}

QString SigtapCompetence::threshold(const QString &competence)
{
    // Example: "202012" becomes the first of month 12, minus six months gives "202006".
    return firstDay(competence).addMonths(-6).toString(QStringLiteral("yyyyMM"));
}

} // namespace corvalis
