#pragma once

#include "db/Connection.h"

#include <QTemporaryDir>

#include <memory>

namespace corvalis::test {

// A private copy of a template database for one test case: every case
// starts from the same state and leaves nothing behind. The templates are
// made once per test run by corvalis-test-templates (a ctest fixture).
class TestDatabase
{
public:
    enum class Kind {
        Empty, // schema, seed rows and the administrator
        Demo, // the same with the demo hospital's registers
    };

    static const QString AdminName; // "admin"
    static const QString AdminPassword; // test-only password of the templates

    explicit TestDatabase(Kind kind = Kind::Empty);
    ~TestDatabase();

    Connection &connection(); // the main database, opened
    Connection &sus(); // the SUS billing database, opened
    const DatabaseTarget &mainTarget() const { return m_main; }
    const DatabaseTarget &susTarget() const { return m_sus; }
    QString dir() const { return m_dir.path(); }

    // Prepares the Firebird environment of the test process.
    static void prepareEnvironment();
    static QString templatesDir();

private:
    QTemporaryDir m_dir;
    DatabaseTarget m_main;
    DatabaseTarget m_sus;
    std::unique_ptr<Connection> m_mainConnection;
    std::unique_ptr<Connection> m_susConnection;
};

} // namespace corvalis::test
