/*
 * Builds, in order, a private TestDatabase, a connection module pointed at its two copies, and a
 * Session for the administrator found by name; each step needs the one before it. The destructor
 * drops them in the reverse order.
 */
#include "TestSession.h"

#include "auth/UserDirectory.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"

#include <QAtomicInt>

namespace corvalis::test {

TestSession::TestSession(TestDatabase::Kind kind)
    : m_db(std::make_unique<TestDatabase>(kind))
{
    // Numbers the connection module names per process, so two sessions in one run never share a
    // name.
    static QAtomicInt counter;
    ConnectionSettings settings;
    settings.main = m_db->mainTarget();
    settings.sus = m_db->susTarget();
    m_conecta
        = std::make_unique<TFrmConecta>(settings, QStringLiteral("sessao-teste-%1").arg(counter.fetchAndAddRelaxed(1)));
    m_conecta->conectar();
    const UserAccount admin = UserDirectory(m_conecta->SQLCnPrincipal()).find(TestDatabase::AdminName);
    m_session = std::make_unique<Session>(*m_conecta, admin);
}

TestSession::~TestSession()
{
    m_session.reset();
    m_conecta.reset();
    m_db.reset();
}

Connection &TestSession::connection()
{
    return m_conecta->SQLCnPrincipal();
}

BaseServices &TestSession::services()
{
    return m_session->services();
}

int TestSession::count(const QString &sql, const QVariantList &values)
{
    // QVariant::toInt turns a null or non-numeric answer into 0.
    return connection().scalar(sql, values).toInt();
}

} // namespace corvalis::test
