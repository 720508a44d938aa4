#pragma once

#include "Fixtures.h"
#include "TestDatabase.h"

#include <memory>

namespace corvalis {
class Session;
class TFrmConecta;
struct BaseServices;
} // namespace corvalis

namespace corvalis::test {

// A private database, the connection module on it and the administrator
// logged in: what a screen needs to be built in a test.
class TestSession
{
public:
    explicit TestSession(TestDatabase::Kind kind = TestDatabase::Kind::Empty);
    ~TestSession();

    TestDatabase &db() { return *m_db; }
    Connection &connection();
    Session &session() { return *m_session; }
    BaseServices &services();
    Fixtures fixtures() { return Fixtures(connection()); }
    // Counts rows of a statement (SELECT COUNT(*) ...).
    int count(const QString &sql, const QVariantList &values = {});

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TFrmConecta> m_conecta;
    std::unique_ptr<Session> m_session;
};

} // namespace corvalis::test
