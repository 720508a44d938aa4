#pragma once

#include <QString>
#include <QVariantList>

namespace corvalis {

// A piece of a WHERE clause and the values bound to its "?" placeholders, in
// order. Codes chosen by the user always travel as values, never as text.
struct SqlCondition
{
    QString sql;
    QVariantList values;

    bool isEmpty() const { return sql.isEmpty(); }

    // "QUALIFIER.COLUMN IN (?, ?, ...)" for the codes (split into several IN
    // lists joined by OR when there are more than the engine takes in one).
    // No codes gives a condition that no row meets. The qualifier may be empty;
    // qualifier and column pass SqlIdentifier.
    static SqlCondition in(const QString &qualifier, const QString &column, const QVariantList &codes);

    // The text expression compared as the desk types: case and accents
    // ignored, so "medica" finds "Médica" and "clin" finds "Clínica". Put it
    // before CONTAINING / STARTING WITH and a bound value. An index computed
    // by the same expression serves STARTING WITH.
    static QString folded(const QString &textExpression);

    // Both conditions; an empty side is left out.
    static SqlCondition both(const SqlCondition &left, const SqlCondition &right);
};

} // namespace corvalis
