#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvalis {

class AliasFile;
class Connection;

// The aliases of the server's alias file this system manages, and the
// "Gravar alias" operation of the server settings screen.
class ServerAliases
{
public:
    struct Alias
    {
        QString key; // alias name in the file, "principal"
        QString caption; // path field's caption
        QString proposedFile; // the file name the browser proposes
        QString flag; // configuration flag of an optional database; empty for the main one
        QString missingMessage; // when the path names no file
    };

    // What the screen holds for one alias, in the table's order.
    struct Choice
    {
        QString path;
        bool enabled = true; // the optional database's box
    };

    struct Refusal
    {
        int alias = 0; // index of the field that gets the focus
        QString message;
        bool fileError = false; // the file could not be written (an error, not a warning)
    };

    static const QList<Alias> &aliases();

    ServerAliases(Connection &connection, int userCode);

    // Every non-blank path must name an existing file, in the table's order.
    static std::optional<Refusal> check(const QList<Choice> &choices);
    // Puts the choices into the file's text (an unchecked optional database
    // gets an empty path).
    static void apply(AliasFile &file, const QList<Choice> &choices);

    // Checks the right and the paths, writes the file (keeping its owner)
    // and only then stores each optional database's flag ("T"/"F"). A file
    // that cannot be written is answered as a refusal and nothing is stored.
    // Throws OperacaoRecusada for the right, DatabaseError for the flags.
    std::optional<Refusal> save(AliasFile &file, const QString &path, const QList<Choice> &choices);

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
