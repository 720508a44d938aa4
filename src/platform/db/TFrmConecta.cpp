/*
 * Builds both database connections up front, filling in a stored password for any non-embedded
 * target whose settings leave it empty, but opens them at different times: the main one when
 * conectar is called, the SUS one on the first call to SQLCnSus. Each opening is followed by a
 * schema compatibility check. A failed check closes that connection before the error passes on.
 * m_susChecked records that the SUS check passed for the current opening, so it runs once per
 * opening.
 */
#include "TFrmConecta.h"

#include "MigrationRunner.h"
#include "config/SecretStore.h"

namespace corvalis {

TFrmConecta::TFrmConecta(const ConnectionSettings &settings, const QString &connectionPrefix)
    : m_settings(settings)
    , m_principal(
          std::make_unique<Connection>(connectionPrefix + QStringLiteral("-principal"), withPassword(settings.main)))
    , m_sus(std::make_unique<Connection>(connectionPrefix + QStringLiteral("-sus"), withPassword(settings.sus)))
{ }

TFrmConecta::~TFrmConecta() = default;

DatabaseTarget TFrmConecta::withPassword(DatabaseTarget target)
{
    // Embedded targets get no password, and a password already in the settings is kept over the
    // stored one.
    if (!target.isEmbedded() && target.password.isEmpty())
        target.password = SecretStore::databasePassword(target);
    return target;
}

void TFrmConecta::conectar()
{
    m_principal->open();
    try {
        MigrationRunner(*m_principal, SchemaScripts::mainDatabase()).ensureCompatible();
    } catch (...) {
        m_principal->close();
        throw;
    }
}

void TFrmConecta::desconectar()
{
    m_sus->close();
    m_principal->close();
    // Reset so that the next SQLCnSus call, which reopens the connection, checks the schema again.
    m_susChecked = false;
}

Connection &TFrmConecta::SQLCnPrincipal()
{
    return *m_principal;
}

Connection &TFrmConecta::SQLCnSus()
{
    if (!m_sus->isOpen()) {
        m_sus->open();
        // A fresh opening needs a fresh check, even if an earlier opening passed one.
        m_susChecked = false;
    }
    if (!m_susChecked) {
        try {
            MigrationRunner(*m_sus, SchemaScripts::susDatabase()).ensureCompatible();
        } catch (...) {
            m_sus->close();
            throw;
        }
        m_susChecked = true;
    }
    return *m_sus;
}

int TFrmConecta::executeStatement(Banco banco, const QString &sql, const QVariantList &values)
{
    Connection &connection = banco == Banco::Principal ? SQLCnPrincipal() : SQLCnSus();
    return connection.execute(sql, values);
}

} // namespace corvalis
