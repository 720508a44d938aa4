/*
 * Walks a script one character at a time, copying it into the current statement and cutting at
 * each ";" that ends one. Words are read whole so that a statement's opening words can mark it as
 * a routine; inside one, BEGIN/CASE and END are counted. finish() keeps a statement unless it is
 * empty or a COMMIT, and resets every piece of state for the next one.
 */
#include "SqlScriptSplitter.h"

#include <QRegularExpression>

namespace corvalis {

namespace {

// The dollar sign keeps system names such as RDB$RELATIONS as single words.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

QString withoutComments(const QString &text)
{
    // Only used to decide whether a finished statement is empty or a COMMIT.
    static const QRegularExpression comments(QStringLiteral(R"(--[^\n]*|/\*.*?\*/)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    QString copy = text;
    return copy.remove(comments).trimmed();
}

// The statement read so far is checked with its comments removed, so a leading comment does not
// hide the CREATE.
bool startsRoutine(const QString &statementSoFar)
{
    static const QRegularExpression routine(
        QStringLiteral(R"(^\s*((CREATE\s+OR\s+ALTER|RECREATE|CREATE|ALTER)\s+)"
                       R"((PROCEDURE|TRIGGER|FUNCTION|PACKAGE(\s+BODY)?)\b|EXECUTE\s+BLOCK\b))"),
        QRegularExpression::CaseInsensitiveOption);
    return routine.match(withoutComments(statementSoFar)).hasMatch();
}

} // namespace

QStringList SqlScriptSplitter::split(const QString &script)
{
    QStringList statements;
    QString current;
    int depth = 0;
    bool routine = false;
    bool routineKnown = false;
    bool lastWordClosedBody = false;
    int words = 0;

    auto finish = [&]() {
        const QString clean = withoutComments(current);
        static const QRegularExpression commit(QStringLiteral(R"(^COMMIT(\s+WORK)?$)"),
                                               QRegularExpression::CaseInsensitiveOption);
        // A piece of only comments, or a bare COMMIT or COMMIT WORK, adds no statement.
        if (!clean.isEmpty() && !commit.match(clean).hasMatch())
            statements << current.trimmed();
        current.clear();
        depth = 0;
        routine = false;
        routineKnown = false;
        lastWordClosedBody = false;
        words = 0;
    };

    const qsizetype n = script.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script.at(i);
        // Comments and quoted text are copied whole.
        if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-') {
            const qsizetype end = script.indexOf(u'\n', i);
            // A line comment stops before its newline, which is then copied as an ordinary
            // character.
            const qsizetype stop = end < 0 ? n : end;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            current += script.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2; // doubled quote inside the text
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // A quote left open runs to the end of the script.
            const qsizetype stop = j < n ? j + 1 : n;
            current += script.mid(i, stop - i);
            i = stop;
            lastWordClosedBody = false;
            continue;
        }
        if (isWordChar(c) && (i == 0 || !isWordChar(script.at(i - 1)))) {
            qsizetype j = i;
            while (j < n && isWordChar(script.at(j)))
                ++j;
            const QString word = script.mid(i, j - i);
            current += word;
            i = j;
            ++words;
            if (!routineKnown) {
                // Decide once the statement's first words are known.
                if (word.compare(u"AS", Qt::CaseInsensitive) == 0 || word.compare(u"BEGIN", Qt::CaseInsensitive) == 0
                    || words > 6) {
                    // The decision waits for AS, BEGIN or a seventh word: "CREATE VIEW V AS"
                    // settles as no routine, while "CREATE OR ALTER PROCEDURE P" is a routine as
                    // soon as PROCEDURE is read.
                    routine = startsRoutine(current);
                    routineKnown = true;
                } else if (startsRoutine(current)) {
                    routine = true;
                    routineKnown = true;
                }
            }
            lastWordClosedBody = false;
            if (routine) {
                if (word.compare(u"BEGIN", Qt::CaseInsensitive) == 0
                    || word.compare(u"CASE", Qt::CaseInsensitive) == 0) {
                    ++depth;
                } else if (word.compare(u"END", Qt::CaseInsensitive) == 0 && depth > 0) {
                    --depth;
                    // Example: "BEGIN ... CASE ... END; END;" goes to depth 2, then 1, where the
                    // ";" stays inside the body, then 0, where the next ";" ends the statement.
                    lastWordClosedBody = depth == 0;
                }
            }
            continue;
        }
        if (c == u';') {
            // Declarations before BEGIN leave depth at 0 with no closing END, so "DECLARE VARIABLE
            // V INT;" stays inside the procedure. The ";" that ends a statement is not kept in it.
            if (!routine || (depth == 0 && lastWordClosedBody)) {
                finish();
                ++i;
                continue;
            }
        }
        // Whitespace and comments between END and ";" keep the ending open; any other character
        // closes it.
        if (!c.isSpace())
            lastWordClosedBody = false;
        current += c;
        ++i;
    }
    // A last statement with no closing ";" is still kept.
    finish();
    return statements;
}

} // namespace corvalis
