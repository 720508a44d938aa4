/*
 * Rewrites a statement with named placeholders into one with only "?" markers, and lays its values
 * out to match. A single pass copies quoted text and comments unchanged, swaps each ":NAME" for
 * "?", and records which distinct name each marker stands for.
 */
#include "PositionalStatement.h"

#include <QStringList>

namespace corvalis {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

PositionalStatement PositionalStatement::from(const QString &sql, const QVariantList &values)
{
    if (!sql.contains(u':'))
        return {sql, values};
    PositionalStatement out;
    out.sql.reserve(sql.size());
    QStringList names;
    QList<int> order; // for each placeholder, the index of its name
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A quoted text or identifier, doubled quotes included.
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out.sql += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            const qsizetype stop = end < 0 ? n : end;
            out.sql += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out.sql += QStringView(sql).mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        // A colon right after another colon is not a placeholder, so "::" and what follows stay as
        // written.
        const bool named = c == u':' && i + 1 < n && isNameChar(sql.at(i + 1)) && (i == 0 || sql.at(i - 1) != u':');
        if (!named) {
            out.sql += c;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isNameChar(sql.at(end)))
            ++end;
        // Names are compared upper-cased, so :codigo and :CODIGO share one value.
        const QString name = sql.mid(i + 1, end - i - 1).toUpper();
        qsizetype index = names.indexOf(name);
        if (index < 0) {
            names << name;
            index = names.size() - 1;
        }
        // Example: ":X OR :Y OR :x" gives names [X, Y] and order [0, 1, 0], so values [1, 2]
        // become [1, 2, 1].
        order << int(index);
        out.sql += u'?';
        i = end - 1;
    }
    if (order.isEmpty())
        return {sql, values};
    for (const int index : order)
        out.values << values.value(index);
    return out;
}

} // namespace corvalis
