/*
 * Tests the user directory and its password hashing, each case on a fresh TestDatabase whose only
 * user at start is the seeded admin. Hashing is checked for the Argon2id prefix, a new salt on
 * every call and verification. authenticate replays a data table of name, password and expected
 * result against admin plus two users made in every run. The other cases read the stored password
 * column directly and check that a name differing from admin only in case is refused.
 */
#include "TestDatabase.h"
#include "TestMain.h"

#include "auth/PasswordHasher.h"
#include "auth/UserDirectory.h"
#include "db/DatabaseError.h"

#include <QTest>

using namespace corvalis;
using corvalis::test::TestDatabase;

class tst_Users : public QObject
{
    Q_OBJECT
private slots:
    void hashesAreSaltedArgon2id();
    void authenticate_data();
    void authenticate();
    void passwordsAreNeverStoredInClear();
    void duplicateNamesAreRefused();
};

// Hashing the same text twice must give two different strings, which only a random salt explains;
// verify must reject a one-letter change of the password.
void tst_Users::hashesAreSaltedArgon2id()
{
    const QString a = PasswordHasher::hash(QStringLiteral("çenha 1"));
    const QString b = PasswordHasher::hash(QStringLiteral("çenha 1"));
    QVERIFY(a.startsWith(u"$argon2id$"));
    QVERIFY(a != b);
    QVERIFY(PasswordHasher::verify(QStringLiteral("çenha 1"), a));
    QVERIFY(!PasswordHasher::verify(QStringLiteral("cenha 1"), a));
    // A stored value equal to the plain text must not verify, so a clear-text column can never
    // pass as a hash.
    QVERIFY(!PasswordHasher::verify(QStringLiteral("texto"), QStringLiteral("texto")));
}

void tst_Users::authenticate_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("right") << "admin" << TestDatabase::AdminPassword << true;
    // This row expects names to match regardless of case and surrounding blanks.
    QTest::newRow("name in another case, blanks") << " ADMIN " << TestDatabase::AdminPassword << true;
    QTest::newRow("wrong password") << "admin"
                                    << "errada" << false;
    QTest::newRow("unknown user") << "ninguem" << TestDatabase::AdminPassword << false;
    QTest::newRow("inactive user") << "inativo"
                                   << "senha" << false;
    QTest::newRow("user without password") << "semsenha"
                                           << "" << false;
}

void tst_Users::authenticate()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    // Each data row gets its own database, so the users created below never carry over between
    // rows.
    TestDatabase db;
    UserDirectory users(db.connection());
    const int inactive = users.createUser(QStringLiteral("inativo"), QStringLiteral("senha"), false);
    // The inactive user is switched off by a direct UPDATE of FL_ATIVO, so its refusal comes from
    // the stored flag alone.
    db.connection().execute(QStringLiteral("UPDATE USUARIO SET FL_ATIVO = 'F' WHERE COD = ?"), {inactive});
    // clearPassword leaves semsenha without a password; typing an empty password for it must still
    // be refused.
    users.clearPassword(users.createUser(QStringLiteral("semsenha"), QStringLiteral("x"), false));
    const UserAccount account = users.authenticate(name, password);
    QCOMPARE(account.isValid(), accepted);
    // Both accepted rows resolve to the seeded admin, which is expected to be a super user.
    if (accepted) {
        QCOMPARE(account.name, QStringLiteral("admin"));
        QVERIFY(account.superUser);
    }
}

void tst_Users::passwordsAreNeverStoredInClear()
{
    TestDatabase db;
    UserDirectory users(db.connection());
    const int code = users.createUser(QStringLiteral("Conceição"), QStringLiteral("minha senha secreta"), false);
    users.setPassword(code, QStringLiteral("outra senha secreta"));
    const RowSet rows = db.connection().select(QStringLiteral("SELECT SENHA FROM USUARIO"));
    for (const QVariantList &row : rows.rows()) {
        QVERIFY(PasswordHasher::isHash(row.at(0).toString()));
        QVERIFY(!row.at(0).toString().contains(u"secreta"));
    }
    // Login must succeed with the name in lower case and the newest password, while the first
    // password no longer opens the account.
    QVERIFY(users.authenticate(QStringLiteral("conceição"), QStringLiteral("outra senha secreta")).isValid());
    QVERIFY(!users.authenticate(QStringLiteral("Conceição"), QStringLiteral("minha senha secreta")).isValid());
}

void tst_Users::duplicateNamesAreRefused()
{
    TestDatabase db;
    UserDirectory users(db.connection());
    // Admin differs from the seeded admin only in case, so createUser throws DatabaseError and the
    // count stays at one.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, users.createUser(QStringLiteral("Admin"), QStringLiteral("x"), false));
    QCOMPARE(users.count(), 1);
}

CORVALIS_TEST_GUILESS_MAIN(tst_Users)
#include "tst_Users.moc"
