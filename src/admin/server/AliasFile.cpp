/*
 * Reads, edits and writes the server's alias file as a list of lines, so that only alias lines
 * change and everything else in the file survives. load or setText splits the text into m_lines
 * and remembers whether it ended with a newline, so text() can rebuild it unchanged. linesOf finds
 * an alias's lines outside brace blocks; value reads them and setValue rewrites them. save writes
 * the joined text back and restores the file's previous owner and group, so callers load or
 * setText first, edit, then save.
 */
#include "AliasFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <sys/stat.h>
#include <unistd.h>

namespace corvalis {

const QString AliasFile::DefaultPath = QStringLiteral("/etc/firebird/3.0/databases.conf");

namespace {

// Cuts everything from the first "#" on, so "x = /a.fdb # old" becomes "x = /a.fdb " before any
// matching or brace counting.
QString withoutComment(const QString &line)
{
    const qsizetype hash = line.indexOf(u'#');
    return hash < 0 ? line : line.left(hash);
}

// "alias = path" at the start of the line (case does not matter to Firebird).
QRegularExpression aliasLine(const QString &alias)
{
    // The alias is escaped so a character such as "." matches only itself; capture 1 is everything
    // after the first "=", which value reads as the path.
    return QRegularExpression(QStringLiteral(R"(^\s*%1\s*=(.*)$)").arg(QRegularExpression::escape(alias)),
                              QRegularExpression::CaseInsensitiveOption);
}

} // namespace

QString AliasFile::locate(const QString &configured)
{
    // A blank or whitespace-only setting falls back to DefaultPath; any other setting is used
    // trimmed.
    return configured.trimmed().isEmpty() ? DefaultPath : configured.trimmed();
}

bool AliasFile::load(const QString &path, QString *error)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // The message is only filled when a pointer is given; exists() separates a missing file
        // (fixed message) from one that is present but unreadable (Qt's error text).
        if (error)
            *error = in.exists() ? in.errorString() : QStringLiteral("arquivo não encontrado");
        return false;
    }
    setText(QString::fromUtf8(in.readAll()));
    return true;
}

void AliasFile::setText(const QString &text)
{
    // Example: "a=1\nb=2\n" splits to ["a=1", "b=2", ""]; the trailing empty piece is dropped here
    // and the flag lets text() put the final newline back. Empty text splits to [""], which
    // becomes an empty list.
    m_endsWithNewline = text.isEmpty() || text.endsWith(u'\n');
    m_lines = text.split(u'\n');
    if (m_endsWithNewline && !m_lines.isEmpty())
        m_lines.removeLast();
}

QString AliasFile::text() const
{
    QString joined = m_lines.join(u'\n');
    // With no lines no newline is added, so an empty file stays empty.
    if (m_endsWithNewline && !m_lines.isEmpty())
        joined += u'\n';
    return joined;
}

QList<int> AliasFile::linesOf(const QString &alias) const
{
    const QRegularExpression pattern = aliasLine(alias);
    QList<int> found;
    // depth counts the "{" not yet closed; a line is only tested at depth 0, so settings inside a
    // database's block are never taken for an alias. Example: "x = /a {" is tested at depth 0 and
    // matches, then depth is 1 until a "}".
    int depth = 0;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString code = withoutComment(m_lines.at(i));
        if (depth == 0 && pattern.match(code).hasMatch())
            found << i;
        depth += int(code.count(u'{')) - int(code.count(u'}'));
        // Clamped at zero so a stray "}" cannot push depth below zero and keep later alias lines
        // from ever being tested.
        depth = qMax(depth, 0);
    }
    return found;
}

QString AliasFile::value(const QString &alias) const
{
    const QList<int> lines = linesOf(alias);
    if (lines.isEmpty())
        return {};
    // With duplicate lines the last one wins; text after a "{" on that line belongs to the block
    // and is dropped, so "sus = /d/h.fdb {" gives "/d/h.fdb".
    QString rest = aliasLine(alias).match(withoutComment(m_lines.at(lines.last()))).captured(1);
    const qsizetype brace = rest.indexOf(u'{');
    if (brace >= 0)
        rest = rest.left(brace);
    return rest.trimmed();
}

void AliasFile::setValue(const QString &alias, const QString &path)
{
    // Written without blanks around "="; an empty path gives "alias=".
    const QString line = alias + u'=' + path.trimmed();
    const QList<int> lines = linesOf(alias);
    // An alias the file lacks is appended as the last line, after any block.
    if (lines.isEmpty()) {
        m_lines << line;
        return;
    }
    for (const int i : lines) {
        const QString code = withoutComment(m_lines.at(i));
        const qsizetype brace = code.indexOf(u'{');
        // Every duplicate is rewritten, not only the last, so value then reads the new path. A
        // line that opened a block keeps its "{" and what follows it (without the comment), so the
        // block's closing brace still matches.
        m_lines[i] = brace < 0 ? line : line + u' ' + code.mid(brace).trimmed();
    }
}

bool AliasFile::save(const QString &path, QString *error) const
{
    struct stat before
    {
    };
    // Owner and group are read before writing because the file is replaced by the writing user;
    // known is false for a file that did not exist, and then ownership is left alone.
    const bool known = ::stat(QFile::encodeName(path).constData(), &before) == 0;
    QSaveFile out(path);
    // A folder the user may not write (the server's) still lets a writable
    // file be rewritten in place.
    out.setDirectWriteFallback(true);
    // A failure in opening, writing or committing returns false with QSaveFile's message.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text) || out.write(text().toUtf8()) < 0 || !out.commit()) {
        if (error)
            *error = out.errorString();
        return false;
    }
    if (known) {
        struct stat after
        {
        };
        // chown is only tried when owner or group changed; if it fails, only a warning is logged
        // and the save still counts as done.
        if (::stat(QFile::encodeName(path).constData(), &after) == 0
            && (after.st_uid != before.st_uid || after.st_gid != before.st_gid)) {
            // Only possible for root, who may give the file back to its owner.
            if (::chown(QFile::encodeName(path).constData(), before.st_uid, before.st_gid) != 0)
                qWarning("alias file: could not give %s back to its owner", qPrintable(path));
        }
    }
    return true;
}

} // namespace corvalis
