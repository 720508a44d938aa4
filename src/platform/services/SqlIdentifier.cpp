/*
 * Guards identifiers spliced into SQL text: a name must start with a letter and have at most 63
 * letters, digits, underscores or dollar signs. checked upper-cases an accepted name and throws a
 * Statement DatabaseError otherwise.
 */
#include "SqlIdentifier.h"

#include "db/DatabaseError.h"

#include <QRegularExpression>

namespace corvalis {

bool SqlIdentifier::isValid(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    return pattern.match(name).hasMatch();
}

QString SqlIdentifier::checked(const QString &name)
{
    if (!isValid(name)) {
        throw DatabaseError(QStringLiteral("Nome inválido para o banco de dados: \"%1\".").arg(name),
                            DatabaseError::Kind::Statement);
    }
    return name.toUpper();
}

} // namespace corvalis
