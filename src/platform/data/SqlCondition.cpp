/*
 * Builds WHERE fragments whose values travel separately, in the order of their placeholders.
 */
#include "SqlCondition.h"

#include "services/SqlIdentifier.h"

#include <QStringList>

namespace corvalis {

namespace {

// Firebird accepts at most 1500 items in one IN list.
constexpr qsizetype ItemsPerList = 1000;

} // namespace

SqlCondition SqlCondition::in(const QString &qualifier, const QString &column, const QVariantList &codes)
{
    const QString target = qualifier.isEmpty()
        ? SqlIdentifier::checked(column)
        : SqlIdentifier::checked(qualifier) + u'.' + SqlIdentifier::checked(column);
    if (codes.isEmpty())
        return {QStringLiteral("1 = 0"), {}};

    QStringList lists;
    // Codes are split into lists of at most ItemsPerList: 2500 codes give lists of 1000, 1000 and
    // 500 joined by OR, while values keeps all 2500 in placeholder order.
    for (qsizetype start = 0; start < codes.size(); start += ItemsPerList) {
        const qsizetype count = std::min(ItemsPerList, codes.size() - start);
        QStringList marks(count, QStringLiteral("?"));
        lists << target + QStringLiteral(" IN (") + marks.join(QStringLiteral(", ")) + u')';
    }
    SqlCondition condition;
    condition.values = codes;
    // Several lists are wrapped in parentheses so their ORs stay grouped when the condition is
    // ANDed with others.
    condition.sql = lists.size() == 1 ? lists.first() : u'(' + lists.join(QStringLiteral(" OR ")) + u')';
    return condition;
}

QString SqlCondition::folded(const QString &textExpression)
{
    return textExpression + QStringLiteral(" COLLATE UNICODE_CI_AI");
}

SqlCondition SqlCondition::both(const SqlCondition &left, const SqlCondition &right)
{
    if (left.isEmpty())
        return right;
    if (right.isEmpty())
        return left;
    // Each side is parenthesized to keep its own ORs intact; values follow left then right,
    // matching the placeholders' order in the text.
    return {u'(' + left.sql + QStringLiteral(") AND (") + right.sql + u')', left.values + right.values};
}

} // namespace corvalis
