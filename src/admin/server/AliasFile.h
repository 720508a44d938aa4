#pragma once

#include <QString>
#include <QStringList>

namespace corvalis {

// The Firebird server's alias file (databases.conf): one alias a line,
// "name = path", comments after "#", and blocks of per-database settings
// between braces. An alias line is one that starts with the alias name and
// an equals sign (blanks allowed around them), outside any block: a name
// inside another ("sus" in "sisaih_sus"), a comment or a block setting is
// never taken for it. Everything else in the file is kept as it is.
class AliasFile
{
public:
    // The Debian package's file.
    static const QString DefaultPath; // "/etc/firebird/3.0/databases.conf"

    // The file to edit: the workstation's setting when given, else Debian's.
    static QString locate(const QString &configured);

    // Reads the file; false with a message when it is missing or unreadable.
    bool load(const QString &path, QString *error = nullptr);
    void setText(const QString &text);
    QString text() const;

    // The path of the alias's last line, trimmed; empty when there is none.
    QString value(const QString &alias) const;
    // Rewrites every line of the alias as "alias=path" (keeping a block
    // opened on the same line), or appends one when the file has none.
    void setValue(const QString &alias, const QString &path);

    // Writes the file back, keeping its owner and group (the server reads it
    // as its own user). False with a message when it cannot be written.
    bool save(const QString &path, QString *error = nullptr) const;

private:
    // Index of each line of the alias outside blocks.
    QList<int> linesOf(const QString &alias) const;

    QStringList m_lines;
    bool m_endsWithNewline = true;
};

} // namespace corvalis
