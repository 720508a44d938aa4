/*
 * Reads which schema rule a refused statement broke from the engine's message text. from() joins
 * the error's detail and message into one text and hands it to fromText(), which picks the first
 * matching phrase in a fixed order and fills in the kind plus whatever constraint, table and
 * column names the message quotes. Text that matches no phrase leaves the kind None with every
 * name empty.
 */
#include "ConstraintViolation.h"

#include "db/DatabaseError.h"

#include <QRegularExpression>

namespace corvalis {

namespace {

// Matches case-insensitively and answers the chosen group in upper case, or an empty string when
// the pattern does not match.
QString captured(const QString &text, const QString &pattern, int group = 1)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = expression.match(text);
    return match.hasMatch() ? match.captured(group).toUpper() : QString();
}

} // namespace

ConstraintViolation ConstraintViolation::from(const DatabaseError &error)
{
    // Detail comes first and a newline separates the two parts, so each pattern can match a name
    // quoted in either part.
    return fromText(error.detail() + u'\n' + error.message());
}

ConstraintViolation ConstraintViolation::fromText(const QString &text)
{
    ConstraintViolation v;
    // Primary and unique keys are tried before foreign keys, so a message naming both kinds of key
    // counts as Duplicate.
    if (text.contains(u"PRIMARY or UNIQUE KEY constraint", Qt::CaseInsensitive)) {
        v.kind = Kind::Duplicate;
        v.constraint = captured(text, QStringLiteral(R"re(KEY constraint\s+"([^"]+)")re"));
        v.table = captured(text, QStringLiteral(R"re(on table\s+"([^"]+)")re"));
    } else if (text.contains(u"duplicate value", Qt::CaseInsensitive) && text.contains(u"unique index")) {
        v.kind = Kind::Duplicate;
        v.constraint = captured(text, QStringLiteral(R"re(unique index\s+"([^"]+)")re"));
    } else if (text.contains(u"FOREIGN KEY constraint", Qt::CaseInsensitive)) {
        // "references are present" marks a delete or key change refused because other rows still
        // point here; otherwise the row points at a missing one.
        v.kind = text.contains(u"references are present", Qt::CaseInsensitive) ? Kind::InUse : Kind::MissingReference;
        v.constraint = captured(text, QStringLiteral(R"re(FOREIGN KEY constraint\s+"([^"]+)")re"));
        v.table = captured(text, QStringLiteral(R"re(on table\s+"([^"]+)")re"));
    } else if (text.contains(u"validation error for column", Qt::CaseInsensitive)) {
        v.kind = Kind::NotNull;
        // Both groups come from one quoted pair: `validation error for column "clientes"."nome"`
        // gives table CLIENTES and column NOME.
        v.table = captured(text, QStringLiteral(R"re(validation error for column\s+"([^"]+)"\."([^"]+)")re"), 1);
        v.column = captured(text, QStringLiteral(R"re(validation error for column\s+"([^"]+)"\."([^"]+)")re"), 2);
    } else if (text.contains(u"CHECK constraint", Qt::CaseInsensitive)) {
        v.kind = Kind::Check;
        // Unlike the other branches, the names may come unquoted, so only letters, digits,
        // underscore and dollar are taken.
        v.constraint = captured(text, QStringLiteral(R"re(CHECK constraint\s+"?([A-Za-z0-9_$]+))re"));
        v.table = captured(text, QStringLiteral(R"re(on (?:view or )?table\s+"?([A-Za-z0-9_$]+))re"));
    } else if (text.contains(u"string right truncation", Qt::CaseInsensitive)
               || text.contains(u"numeric overflow", Qt::CaseInsensitive)) {
        // Truncation and overflow carry no names here, so constraint, table and column stay empty.
        v.kind = Kind::TooLong;
    }
    return v;
}

} // namespace corvalis
