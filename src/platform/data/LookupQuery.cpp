/*
 * Looks one code up through a LookupDefinition's statement, binding the code as the only value.
 * isEmptyCode() screens out codes that mean "none" before any query. When the definition names an
 * active column, the statement also fetches that column under a fixed alias so the active flag can
 * be read. Only the first row answered is used.
 */
#include "LookupQuery.h"

#include "SelectText.h"
#include "db/Connection.h"

namespace corvalis::LookupQuery {

namespace {

// Alias under which the active column is added to the statement and read back from the row.
const QString ActiveAlias = QStringLiteral("QX_ATIVO");

} // namespace

bool isEmptyCode(const QVariant &code, bool textCode)
{
    if (code.isNull())
        return true;
    const QString text = code.toString().trimmed();
    if (text.isEmpty())
        return true;
    if (textCode)
        return false;
    bool ok = false;
    const qlonglong number = text.toLongLong(&ok);
    // Unparsable text or zero and negatives count as empty: "0" and "abc" are empty, " 12 " is
    // not.
    return !ok || number <= 0;
}

LookupResult find(Connection &connection, const LookupDefinition &definition, const QVariant &code)
{
    LookupResult result;
    if (isEmptyCode(code, definition.textCode))
        return result;
    QVariant bound = code;
    // Numeric codes are bound as whole numbers, so " 0012 " binds 12; text codes bind trimmed.
    if (!definition.textCode)
        bound = code.toString().trimmed().toLongLong();
    else
        bound = code.toString().trimmed();

    const bool rule = !definition.activeField.isEmpty();
    const QString sql
        = rule ? SelectText::withColumn(definition.sql, definition.activeField, ActiveAlias) : definition.sql;
    const RowSet rows = connection.select(sql, {bound});
    if (rows.isEmpty())
        return result;
    result.found = true;
    for (int i = 0; i < rows.columns().size(); ++i)
        result.values.insert(rows.columns().at(i), rows.value(0, i));
    if (rule)
        result.active = rows.value(0, ActiveAlias).toString().trimmed() == u"T";
    QStringList parts;
    if (definition.nameFields.isEmpty()) {
        // No name fields: the first column of the row is the description.
        parts << rows.value(0, 0).toString();
    } else {
        for (const QString &field : definition.nameFields)
            parts << rows.value(0, field).toString();
    }
    result.description = parts.join(QStringLiteral(" - "));
    return result;
}

} // namespace corvalis::LookupQuery
