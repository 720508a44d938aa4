/*
 * Turns the engine's text for a connection that failed to open or be created into a DatabaseError
 * with a message for the user, keeping the engine text as its detail. classify tests
 * case-insensitive phrases in a fixed order and the first match wins; network phrases go to
 * unreachable, which names host and port.
 */
#include "ConnectionFailure.h"

namespace corvalis {

DatabaseError ConnectionFailure::classify(const QString &engineText, const DatabaseTarget &target, Action action)
{
    const auto has = [&engineText](const char16_t *needle) {
        return engineText.contains(QStringView(needle), Qt::CaseInsensitive);
    };
    // The path for an embedded target, the display text for a server.
    const QString where = target.isEmbedded() ? target.path : target.displayText();

    QString message;
    // Checked first: a text with both a network phrase and "password" is reported as unreachable.
    if (has(u"network request") || has(u"Failed to establish a connection") || has(u"Connection refused")
        || has(u"Name or service not known")) {
        return unreachable(target, engineText);
    } else if (has(u"user name and password are not defined") || has(u"login") || has(u"password")) {
        message = QStringLiteral("O servidor recusou o usuário ou a senha do banco de dados.");
    } else if (action == Creating && (has(u"File exists") || has(u"already exists"))) {
        message = QStringLiteral("Já existe um arquivo em %1.").arg(where);
    } else if (has(u"unsupported on-disk structure") || has(u"not a valid database")
               || has(u"file is not a valid database")) {
        message = QStringLiteral("O arquivo %1 não é um banco de dados Firebird 3.").arg(where);
    } else if (has(u"I/O error") || has(u"No such file")) {
        // The same I/O phrases read as an unwritable folder when creating and a missing or
        // unreadable file when opening.
        message = action == Creating
            ? QStringLiteral("Não foi possível criar %1: a pasta não existe ou não pode ser "
                             "gravada.")
                  .arg(where)
            : QStringLiteral("O banco de dados %1 não existe ou não pode ser lido.").arg(where);
    } else {
        message = action == Creating ? QStringLiteral("Não foi possível criar o banco de dados %1.").arg(where)
                                     : QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(where);
    }
    return DatabaseError(message, DatabaseError::Kind::Connection, engineText);
}

DatabaseError ConnectionFailure::unreachable(const DatabaseTarget &target, const QString &engineText)
{
    return DatabaseError(QStringLiteral("O servidor de banco de dados %1 (porta %2) não respondeu. "
                                        "Verifique se ele está ligado e acessível.")
                             .arg(target.host)
                             .arg(target.port),
                         DatabaseError::Kind::Connection, engineText);
}

} // namespace corvalis
