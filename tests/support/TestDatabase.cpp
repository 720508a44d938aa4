/*
 * Gives each test case its own database files. The constructor prepares the Firebird environment
 * once per process, then copies the main template (empty or demo) and the SUS template into a new
 * temporary folder. connection() and sus() create their connections on those copies on first use.
 * The folder and its copies are removed with the object, after both connections are dropped.
 */
#include "TestDatabase.h"

#include "config/AppPaths.h"
#include "db/FirebirdEnvironment.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>

#include <stdexcept>

namespace corvalis::test {

const QString TestDatabase::AdminName = QStringLiteral("admin");
const QString TestDatabase::AdminPassword = QStringLiteral("senha-de-teste");

namespace {

QString connectionName(const char16_t *kind)
{
    // One counter per process, so names run teste-principal-0, teste-sus-1 and so on, and no two
    // Connection objects get the same name.
    static QAtomicInt counter;
    return QStringLiteral("teste-%1-%2").arg(QStringView(kind)).arg(counter.fetchAndAddRelaxed(1));
}

void copyTemplate(const QString &name, const QString &to)
{
    const QString from = QDir(TestDatabase::templatesDir()).filePath(name);
    if (!QFile::copy(from, to))
        throw std::runtime_error(QString(QStringLiteral("missing test template ") + from).toStdString());
    // Gives owner and group read and write access to the copy, whatever mode the template file
    // has.
    QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

} // namespace

void TestDatabase::prepareEnvironment()
{
    // Evaluated once per process: after a failed preparation, every later TestDatabase throws
    // without trying again.
    static const bool ready = FirebirdEnvironment::prepare(AppPaths::dataDir());
    if (!ready)
        throw std::runtime_error("cannot prepare the Firebird environment");
}

QString TestDatabase::templatesDir()
{
    const QString dir = qEnvironmentVariable("CORVALIS_TEST_TEMPLATES");
    // Without CORVALIS_TEST_TEMPLATES, the templates are looked for in corvalis-test-templates
    // under the system temporary folder.
    return dir.isEmpty() ? QDir::temp().filePath(QStringLiteral("corvalis-test-templates")) : dir;
}

TestDatabase::TestDatabase(Kind kind)
{
    prepareEnvironment();
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_main.path = m_dir.filePath(QStringLiteral("principal.fdb"));
    m_sus.path = m_dir.filePath(QStringLiteral("sus.fdb"));
    copyTemplate(kind == Kind::Demo ? QStringLiteral("demo.fdb") : QStringLiteral("vazio.fdb"), m_main.path);
    copyTemplate(QStringLiteral("sus.fdb"), m_sus.path);
}

TestDatabase::~TestDatabase()
{
    // Closes the main connection, then the SUS one, before the QTemporaryDir (the first member, so
    // destroyed last) removes the files.
    m_mainConnection.reset();
    m_susConnection.reset();
}

Connection &TestDatabase::connection()
{
    if (!m_mainConnection) {
        m_mainConnection = std::make_unique<Connection>(connectionName(u"principal"), m_main);
    }
    m_mainConnection->open(); // again when a test closed it to let another process in
    return *m_mainConnection;
}

Connection &TestDatabase::sus()
{
    if (!m_susConnection) {
        m_susConnection = std::make_unique<Connection>(connectionName(u"sus"), m_sus);
    }
    m_susConnection->open();
    return *m_susConnection;
}

} // namespace corvalis::test
