/*
 * Builds cells that several reports print the same way. Each is a computed cell whose lambda
 * copies the column names ([=]) and reads them from each row. nameCase reformats a text.
 */
#include "ReportColumns.h"

#include <QStringList>

namespace corvalis::ReportColumns {

ReportCell codeAndName(const QString &codeColumn, const QString &nameColumn, int digits)
{
    return ReportCell::computed([=](const RowView &v) -> QString {
        // An empty code prints only the name, and an empty name prints only the code. When both
        // are empty the cell is empty.
        const QString code = ValueFormat::zeroPadded(v.value(codeColumn), digits);
        const QString name = v.text(nameColumn);
        if (code.isEmpty())
            return name;
        return name.isEmpty() ? code : code + QStringLiteral(" - ") + name;
    });
}

ReportCell roomAndBed(const QString &roomColumn, const QString &bedColumn, const QString &roomCodeColumn,
                      const QString &bedCodeColumn)
{
    return ReportCell::computed([=](const RowView &v) -> QString {
        QString room = v.text(roomColumn);
        // Each part falls back to its code on its own. For example, room "101" with no bed name
        // and bed code "2" gives "101 / 2". The cell is empty only when both parts are empty.
        if (room.isEmpty())
            room = v.text(roomCodeColumn);
        QString bed = v.text(bedColumn);
        if (bed.isEmpty())
            bed = v.text(bedCodeColumn);
        if (room.isEmpty() && bed.isEmpty())
            return QString();
        return room + QStringLiteral(" / ") + bed;
    });
}

ReportCell orNotInformed(const QString &column, const QString &missing)
{
    return ReportCell::computed([=](const RowView &v) -> QString {
        const QString text = v.text(column);
        return text.isEmpty() ? missing : text;
    });
}

QString nameCase(const QString &text)
{
    static const QStringList small {QStringLiteral("da"), QStringLiteral("das"), QStringLiteral("de"),
                                    QStringLiteral("do"), QStringLiteral("dos"), QStringLiteral("e")};
    // Splitting drops empty pieces, so every word has a first letter and repeated spaces collapse
    // to one. Particles stay lower case except in first place: "MARIA  DA SILVA" gives "Maria da
    // Silva", but "DE SOUZA" gives "De Souza".
    QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
    for (int i = 0; i < words.size(); ++i) {
        QString &word = words[i];
        if (i > 0 && small.contains(word))
            continue;
        word[0] = word.at(0).toUpper();
    }
    return words.join(u' ');
}

} // namespace corvalis::ReportColumns
