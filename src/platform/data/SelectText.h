#pragma once

#include <QString>

namespace corvalis {

// Small edits of SELECT statements written by the program (lookups and
// search lists), for rules that need a column the statement does not list.
namespace SelectText {

// The statement with one more column at the end of its outermost select
// list, under the alias given: "SELECT A, B FROM T" with ("FL_ATIVO",
// "QX_ATIVO") becomes "SELECT A, B, FL_ATIVO AS QX_ATIVO FROM T". The column
// and alias pass SqlIdentifier. Answers the statement unchanged when it has
// no top-level FROM.
QString withColumn(const QString &sql, const QString &column, const QString &alias);

// Position of the outermost FROM keyword (outside parentheses and quotes), or -1.
qsizetype topLevelFrom(const QString &sql);

} // namespace SelectText

} // namespace corvalis
