/*
 * Locates the outermost FROM of a SELECT with one character scan and uses that position to append
 * a column to the outer select list.
 */
#include "SelectText.h"

#include "services/SqlIdentifier.h"

namespace corvalis::SelectText {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

// Text inside quotes is skipped, and a doubled quote closes and reopens, so 'it''s' stays quoted;
// FROM inside parentheses is ignored. For "SELECT (SELECT X FROM Y) A FROM T" the inner FROM is at
// depth 1, so the second one's position is answered. FROM must stand alone, so X_FROM does not
// match.
qsizetype topLevelFrom(const QString &sql)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (depth == 0 && (c == u'F' || c == u'f') && sql.mid(i, 4).compare(u"FROM", Qt::CaseInsensitive) == 0
                   && (i == 0 || !isWordChar(sql.at(i - 1))) && (i + 4 >= sql.size() || !isWordChar(sql.at(i + 4)))) {
            return i;
        }
    }
    return -1;
}

QString withColumn(const QString &sql, const QString &column, const QString &alias)
{
    const qsizetype from = topLevelFrom(sql);
    if (from < 0)
        return sql;
    QString head = sql.left(from);
    // Trailing blanks are dropped so the comma follows the last column directly.
    while (!head.isEmpty() && head.back().isSpace())
        head.chop(1);
    return head + QStringLiteral(", ") + SqlIdentifier::checked(column) + QStringLiteral(" AS ")
        + SqlIdentifier::checked(alias) + u' ' + sql.mid(from);
}

} // namespace corvalis::SelectText
