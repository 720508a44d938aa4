// The administration operations without their screens: who may run them
// (asked by the operation itself), the user register's rules, the alias
// file, the telephone and medical-record corrections, permissions and
// passwords, and where the connection settings keep their secrets.

#include "TestMain.h"
#include "TestSession.h"

#include "AliasFile.h"
#include "BackupJob.h"
#include "ConfiguracaoInternacao.h"
#include "ConnectionCheck.h"
#include "MedicalRecordChange.h"
#include "MedicalRecordCorrection.h"
#include "PasswordChange.h"
#include "PatientStatusChange.h"
#include "ServerAliases.h"
#include "TelephoneCorrection.h"
#include "UserPermissions.h"
#include "auth/AccessRights.h"
#include "auth/PasswordPolicy.h"
#include "auth/UserAdministration.h"
#include "auth/UserDirectory.h"
#include "config/SecretStore.h"
#include "data/RegisterStore.h"
#include "db/DatabaseError.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/BaseServices.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "services/SystemLog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <unistd.h>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Creates a user who is not a super user, with a fixed password, and returns the user's code. The
// default name "recepcao" is what the permissions row of operationsRefuseWithoutTheRight looks
// for.
int clerk(Connection &c, const QString &name = QStringLiteral("recepcao"))
{
    return UserDirectory(c).createUser(name, QStringLiteral("senha-da-recepcao"), false);
}

// The permission row takes its CD_RESTRICAO from the PARAMETROS row whose key belongs to the
// right. If no such row exists, the INSERT adds nothing. The status "F" records a right that was
// withdrawn.
void grant(Connection &c, int user, AccessRights::Right right, const char *status = "T")
{
    c.execute(QStringLiteral("INSERT INTO USUARIO_PERMISSAO (CD_USUARIO, CD_RESTRICAO, FL_STATUS) "
                             "SELECT ?, CD_RESTRICAO, ? FROM PARAMETROS WHERE NM_CHAVE = ?"),
              {user, QString::fromLatin1(status), AccessRights::key(right)});
}

// A file that cannot be opened reads as an empty string, so a missing file and an empty file look
// alike to the callers.
QString readFile(const QString &path)
{
    QFile in(path);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

// Truncates, so the file holds exactly the given text afterwards.
void writeFile(const QString &path, const QString &text)
{
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
}

// Root writes through any permission; for a moment the process runs as
// "nobody" so that a read-only file is read-only.
class AsOtherUser
{
public:
    // The switch happens only when the effective user is root. The group is changed first because,
    // once root's user id is given up, the group can no longer be changed. When the process is not
    // root, m_switched is false and file permissions already apply to it.
    AsOtherUser()
        : m_switched(geteuid() == 0 && setegid(65534) == 0 && seteuid(65534) == 0)
    { }
    // The switch is undone in reverse order: the user id first, since regaining root is needed to
    // restore the group. If either call fails, the whole run stops.
    ~AsOtherUser()
    {
        if (m_switched && (seteuid(0) != 0 || setegid(0) != 0))
            qFatal("cannot return to root");
    }

private:
    bool m_switched;
};

// A keyring in memory, so the tests can see what was kept there.
class MemoryKeyring : public SecretStore::Backend
{
public:
    // Installs itself as the SecretStore backend and keeps the backend it replaced, then puts that
    // backend back on destruction. It must outlive every SecretStore call the test makes.
    MemoryKeyring() { m_previous = SecretStore::install(this); }
    ~MemoryKeyring() override { SecretStore::install(m_previous); }
    // An unknown key reads as an empty string, the QHash default value.
    QString read(const QString &key) override { return m_secrets.value(key); }
    // Always succeeds and leaves the error argument untouched. A second write to the same key
    // replaces the first.
    bool write(const QString &key, const QString &secret, QString *) override
    {
        m_secrets.insert(key, secret);
        return true;
    }
    // Public, so a test can look up what was stored under each key.
    QHash<QString, QString> m_secrets;

private:
    SecretStore::Backend *m_previous = nullptr;
};

using Operation = std::function<void(TestSession &s, int user, const QString &dir)>;
using Untouched = std::function<bool(TestSession &s, const QString &dir)>;

} // namespace

// These declarations let the std::function columns and the enum travel through QTest data rows.
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(Untouched)
Q_DECLARE_METATYPE(AccessRights::Right)

class tst_AdminOperations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void rights_data();
    void rights();
    void operationsRefuseWithoutTheRight_data();
    void operationsRefuseWithoutTheRight();
    void userRegister_data();
    void userRegister();
    void twoAdministratorsCannotRemoveEachOther();
    void aliasValues_data();
    void aliasValues();
    void aliasWrites_data();
    void aliasWrites();
    void aliasFileMissingOrReadOnly();
    void serverAliasesStoreFlagsAfterTheFile();
    void telephones_data();
    void telephones();
    void telephoneCorrectionWritesAllInOneGo();
    void medicalRecordCorrectionKeepsDuplicates();
    void medicalRecordChange();
    void patientStatusIsCheckedAgainWhenWritten();
    void permissions();
    void passwordChecks_data();
    void passwordChecks();
    void connectionPasswordsGoToTheKeyring();
};

void tst_AdminOperations::initTestCase()
{
    TestDatabase::prepareEnvironment();
}

// The status column is the FL_STATUS of the user's permission row for backups, and an empty string
// means no row at all. A super user is allowed even against a withdrawn row, while an inactive
// user is refused whatever is recorded.
void tst_AdminOperations::rights_data()
{
    QTest::addColumn<bool>("superUser");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("status"); // of the user's row; empty: none
    QTest::addColumn<bool>("allowed");
    QTest::newRow("super user, nothing recorded") << true << true << "" << true;
    QTest::newRow("super user, withdrawn") << true << true << "F" << true;
    QTest::newRow("clerk, nothing recorded") << false << true << "" << false;
    QTest::newRow("clerk, granted") << false << true << "T" << true;
    QTest::newRow("clerk, withdrawn") << false << true << "F" << false;
    QTest::newRow("inactive clerk, granted") << false << false << "T" << false;
    QTest::newRow("inactive super user") << true << false << "" << false;
}

// The user is created first and FL_ATIVO is set afterwards. The right is checked against the row
// written by grant, and refusal must exist exactly when allows is false.
void tst_AdminOperations::rights()
{
    QFETCH(bool, superUser);
    QFETCH(bool, active);
    QFETCH(QString, status);
    QFETCH(bool, allowed);
    TestDatabase db;
    Connection &c = db.connection();
    const int user
        = UserDirectory(c).createUser(QStringLiteral("fulano"), QStringLiteral("senha-do-fulano"), superUser);
    // FL_ATIVO is stored as 'T' or 'F'.
    c.execute(QStringLiteral("UPDATE USUARIO SET FL_ATIVO = ? WHERE COD = ?"),
              {active ? QStringLiteral("T") : QStringLiteral("F"), user});
    if (!status.isEmpty())
        grant(c, user, AccessRights::Right::Backup, qPrintable(status));
    AccessRights rights(c, user);
    QCOMPARE(rights.allows(AccessRights::Right::Backup), allowed);
    // A right of the catalogue is not another: the grant is for backups only.
    QCOMPARE(rights.allows(AccessRights::Right::Maintenance), superUser && active);
    // A refusal carries the shared refusal title and a message containing the right's description.
    QCOMPARE(rights.refusal(AccessRights::Right::Backup).has_value(), !allowed);
    if (!allowed) {
        const Recusa refused = *rights.refusal(AccessRights::Right::Backup);
        QCOMPARE(refused.titulo, AccessRights::RefusalTitle);
        QVERIFY(refused.mensagem.contains(AccessRights::description(AccessRights::Right::Backup)));
    }
    // Every right the program asks for is in the catalogue of this program.
    for (const AccessRights::Right right : AccessRights::all())
        QCOMPARE(
            c.scalar(QStringLiteral("SELECT SISTEMA FROM PARAMETROS WHERE NM_CHAVE = ?"), {AccessRights::key(right)})
                .toInt(),
            AccessRights::SystemNumber);
}

// Each row gives the right needed, the operation run as the clerk, a predicate that holds while
// the operation has had no effect, and whether the operation stays refused even after the right is
// granted. The state the predicates read is prepared in operationsRefuseWithoutTheRight.
void tst_AdminOperations::operationsRefuseWithoutTheRight_data()
{
    QTest::addColumn<AccessRights::Right>("right");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<Untouched>("untouched");
    QTest::addColumn<bool>("superUserOnly");

    // Once the correction runs, the stored '3333-4444' no longer matches, as telephones_data shows
    // for an eight-digit number with a known area code.
    QTest::newRow("telephones") << AccessRights::Right::Maintenance
                                << Operation([](TestSession &s, int user, const QString &) {
                                       TelephoneCorrection(s.connection(), user).run();
                                   })
                                << Untouched([](TestSession &s, const QString &) {
                                       return s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE "
                                                                     "TELEFONE = '3333-4444'"))
                                           == 1;
                                   })
                                << false;
    // Reformatting rewrites the record "77", as medicalRecordCorrectionKeepsDuplicates shows with
    // "456" becoming "00000456".
    QTest::newRow("medical-record format")
        << AccessRights::Right::MedicalRecords << Operation([](TestSession &s, int user, const QString &) {
               MedicalRecordCorrection(s.connection(), user).reformat();
           })
        << Untouched([](TestSession &s, const QString &) {
               return s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE "
                                             "PRONTUARIO = '77'"))
                   == 1;
           })
        << false;
    // The patient with record "77" is looked up and given "555" through the session's connection
    // object, which MedicalRecordChange takes instead of the bare Connection.
    QTest::newRow("one medical record")
        << AccessRights::Right::MedicalRecords << Operation([](TestSession &s, int user, const QString &) {
               const int patient = s.connection()
                                       .scalar(QStringLiteral("SELECT REGISTRO FROM CLIENTES WHERE PRONTUARIO = '77'"))
                                       .toInt();
               MedicalRecordChange(s.session().conecta(), user).confirm(patient, QStringLiteral("555"));
           })
        << Untouched([](TestSession &s, const QString &) {
               return s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE "
                                             "PRONTUARIO = '77'"))
                   == 1;
           })
        << false;
    // The predicate relies on the stored value not already being 9.
    QTest::newRow("system settings") << AccessRights::Right::SystemSettings
                                     << Operation([](TestSession &s, int user, const QString &) {
                                            ConfiguracaoInternacao c = ConfiguracaoInternacao::load(s.connection());
                                            c.qtDiasRetornoAlta = 9;
                                            c.save(s.connection(), user);
                                        })
                                     << Untouched([](TestSession &s, const QString &) {
                                            return ConfiguracaoInternacao::load(s.connection()).qtDiasRetornoAlta != 9;
                                        })
                                     << false;
    // One choice per alias in the catalogue, with only the first given a path.
    QTest::newRow("server aliases") << AccessRights::Right::ServerSettings
                                    << Operation([](TestSession &s, int user, const QString &dir) {
                                           const QString path = QDir(dir).filePath(QStringLiteral("databases.conf"));
                                           AliasFile file;
                                           file.load(path);
                                           QList<ServerAliases::Choice> choices(ServerAliases::aliases().size());
                                           // The alias file itself serves as the database path, so
                                           // the check that the path names a file passes, and only
                                           // the right is in question.
                                           choices[0].path = path; // an existing file stands for the database
                                           ServerAliases(s.connection(), user).save(file, path, choices);
                                       })
                                    << Untouched([](TestSession &, const QString &dir) {
                                           return readFile(QDir(dir).filePath(QStringLiteral("databases.conf")))
                                               == QStringLiteral("# vazio\n");
                                       })
                                    << false;
    // Storing the default settings creates c.json, so the effect is seen as the file's existence.
    QTest::newRow("connection settings") << AccessRights::Right::ConnectionSettings
                                         << Operation([](TestSession &s, int user, const QString &dir) {
                                                ConnectionCheck::store(ConnectionSettings::defaults(),
                                                                       QDir(dir).filePath(QStringLiteral("c.json")),
                                                                       s.connection(), user);
                                            })
                                         << Untouched([](TestSession &, const QString &dir) {
                                                return !QFile::exists(QDir(dir).filePath(QStringLiteral("c.json")));
                                            })
                                         << false;
    // The progress callback ignores its text. The effect is the backup file appearing.
    QTest::newRow("backup") << AccessRights::Right::Backup
                            << Operation([](TestSession &s, int user, const QString &dir) {
                                   BackupJob(s.connection(), user)
                                       .backup(s.db().mainTarget(), QDir(dir).filePath(QStringLiteral("b.fbk")),
                                               [](const QString &) {});
                               })
                            << Untouched([](TestSession &, const QString &dir) {
                                   return !QFile::exists(QDir(dir).filePath(QStringLiteral("b.fbk")));
                               })
                            << false;
    // This row is refused even after the backup grant, since superUserOnly is true. Its predicate
    // allows one 'T' row for "recepcao": the row that grant has just written.
    QTest::newRow("permissions") << AccessRights::Right::Backup
                                 << Operation([](TestSession &s, int user, const QString &) {
                                        UserPermissions permissions(s.connection(), user);
                                        QList<UserPermissions::Permission> all = permissions.load(user);
                                        for (UserPermissions::Permission &p : all)
                                            p.status = QStringLiteral("T");
                                        permissions.save(user, all);
                                    })
                                 << Untouched([](TestSession &s, const QString &) {
                                        return s.count(QStringLiteral("SELECT COUNT(*) FROM USUARIO_PERMISSAO P JOIN "
                                                                      "USUARIO U ON U.COD = P.CD_USUARIO WHERE "
                                                                      "U.NOME = 'recepcao' AND P.FL_STATUS = 'T'"))
                                            <= 1;
                                    })
                                 << true;
}

// Each operation must refuse with an OperacaoRecusada carrying the access-rights title and leave
// no trace. After the grant, super-user-only operations are refused again; the others must succeed
// and show their effect.
void tst_AdminOperations::operationsRefuseWithoutTheRight()
{
    QFETCH(AccessRights::Right, right);
    QFETCH(Operation, operation);
    QFETCH(Untouched, untouched);
    QFETCH(bool, superUserOnly);
    TestSession s;
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("databases.conf")), QStringLiteral("# vazio\n"));
    Connection &c = s.connection();
    // The company telephone gives the area code 41 that the telephone correction adds.
    c.execute(QStringLiteral("UPDATE EMPRESA SET TELEFONE = '(41)3030-0000' WHERE CODIGO = 1"));
    // The patient gets record "77" and a telephone without an area code, the two values the
    // predicates look for.
    const int patient = s.fixtures().patient(QStringLiteral("Ana Telefone"), QDate(1970, 1, 1), QStringLiteral("77"));
    c.execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = '3333-4444' WHERE REGISTRO = ?"), {patient});
    const int user = clerk(c);

    // If the operation returns instead of throwing, QFAIL ends the row.
    try {
        operation(s, user, dir.path());
        QFAIL("a user without the right was let through");
    } catch (const OperacaoRecusada &refused) {
        QCOMPARE(refused.recusa().titulo, AccessRights::RefusalTitle);
    }
    QVERIFY(untouched(s, dir.path()));

    // Granted, the same user gets through (unless only super users may).
    grant(c, user, right);
    if (superUserOnly) {
        QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, operation(s, user, dir.path()));
        return;
    }
    operation(s, user, dir.path());
    QVERIFY(!untouched(s, dir.path()));
}

// The change string is parsed by its prefix and suffix in userRegister. An empty refusal means the
// save or removal must be accepted.
void tst_AdminOperations::userRegister_data()
{
    QTest::addColumn<bool>("actorIsSuperUser");
    QTest::addColumn<QString>("change"); // what is done to whom
    QTest::addColumn<QString>("refusal");
    QTest::newRow("clerk creates a super user") << false << "new super" << UserAdministration::SuperUserOnly;
    QTest::newRow("clerk promotes himself") << false << "promote self" << UserAdministration::SuperUserOnly;
    QTest::newRow("clerk deactivates a user") << false << "deactivate other" << UserAdministration::SuperUserOnly;
    QTest::newRow("clerk changes the admin's record") << false << "rename admin" << UserAdministration::SuperUserOnly;
    QTest::newRow("clerk deletes a user") << false << "delete other" << UserAdministration::SuperUserOnly;
    QTest::newRow("super user creates a super user") << true << "new super"
                                                     << "";
    QTest::newRow("super user deactivates a clerk") << true << "deactivate other"
                                                    << "";
    QTest::newRow("super user demotes himself") << true << "demote self" << UserAdministration::SelfDemotion;
    QTest::newRow("super user deactivates himself")
        << true << "deactivate self" << UserAdministration::SelfDeactivation;
    QTest::newRow("super user deletes himself") << true << "delete self" << UserAdministration::SelfDeletion;
}

// The actor is either the TestDatabase administrator or a new clerk. "other" is always a second
// clerk. The store works through the user register's definitions for the actor.
void tst_AdminOperations::userRegister()
{
    QFETCH(bool, actorIsSuperUser);
    QFETCH(QString, change);
    QFETCH(QString, refusal);
    TestDatabase db;
    Connection &c = db.connection();
    const int admin = UserDirectory(c).find(TestDatabase::AdminName).code;
    const int other = clerk(c, QStringLiteral("outro"));
    const int actor = actorIsSuperUser ? admin : clerk(c);
    SystemLog log(c, actor);
    // The actor is passed to both the log and the definitions.
    RegisterStore store(c, log, CadastroDefinicoes::users(actor));
    const int before = c.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt();

    // save and remove return an optional refusal; an empty one means the change was written.
    std::optional<RegisterStore::Refusal> refused;
    if (change == u"new super") {
        store.startNew();
        store.record().setValue(QStringLiteral("NOME"), QStringLiteral("novo chefe"));
        store.record().setValue(QStringLiteral("FL_SUPER_USUARIO"), QStringLiteral("T"));
        refused = store.save();
    } else if (change.startsWith(u"delete")) {
        QVERIFY(store.load({change.endsWith(u"self") ? actor : other}));
        refused = store.remove();
    } else {
        // "self" picks the actor, "admin" picks the administrator, and anything else picks the
        // other clerk.
        const int target = change.endsWith(u"self") ? actor : change.endsWith(u"admin") ? admin : other;
        QVERIFY(store.load({target}));
        if (change.startsWith(u"promote"))
            store.record().setValue(QStringLiteral("FL_SUPER_USUARIO"), QStringLiteral("T"));
        else if (change.startsWith(u"demote"))
            store.record().setValue(QStringLiteral("FL_SUPER_USUARIO"), QStringLiteral("F"));
        else if (change.startsWith(u"deactivate"))
            store.record().setValue(QStringLiteral("FL_ATIVO"), QStringLiteral("F"));
        else
            store.record().setValue(QStringLiteral("NOME"), QStringLiteral("tomado"));
        refused = store.save();
    }
    // The message is compared, so each refusal reason has to come from its own check.
    QCOMPARE(refused ? refused->message : QString(), refusal);
    // After a refusal the register must be unchanged: the same number of users, one active super
    // user, and the administrator's name intact.
    if (!refusal.isEmpty()) {
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO")).toInt(), before);
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE FL_SUPER_USUARIO = 'T' "
                                         "AND FL_ATIVO = 'T'"))
                     .toInt(),
                 1);
        QCOMPARE(UserDirectory(c).find(admin).name, TestDatabase::AdminName);
    }
}

// The first connection demotes "chefe2" inside an open transaction. A second connection on another
// thread tries to demote the administrator at the same time. That thread may hit a lock conflict
// or be refused by the rule; either way one active super user must remain.
void tst_AdminOperations::twoAdministratorsCannotRemoveEachOther()
{
    // Two super users, each at his own workstation, demote the other at the
    // same time: one may win, never both, and one super user always remains.
    TestDatabase db;
    Connection &first = db.connection();
    const int admin = UserDirectory(first).find(TestDatabase::AdminName).code;
    // Created as a super user (the last argument is true), so two exist before the race.
    const int second = UserDirectory(first).createUser(QStringLiteral("chefe2"), QStringLiteral("senha-chefe2"), true);
    // Both changes carry the same flags and differ only in the user they name.
    const UserAdministration::Change demoteSecond {second, true, true, true, false, false};
    const UserAdministration::Change demoteAdmin {admin, true, true, true, false, false};

    // t1 holds its changes uncommitted while the other thread starts, so the thread meets either
    // its locks or, if it runs later, its committed result.
    Transaction t1(first);
    UserAdministration(first, admin).confirm(demoteSecond);
    first.execute(QStringLiteral("UPDATE USUARIO SET FL_SUPER_USUARIO = 'F' WHERE COD = ?"), {second});

    // The other workstation waits on the first one's locks (or starts after
    // it committed); either way it must not demote the last super user.
    bool secondRefused = false;
    // The target is copied before the thread starts, because the thread opens its own Connection
    // and does not share the first one.
    const DatabaseTarget target = db.mainTarget();
    // secondRefused is captured by reference and written only in the thread. It is read after wait
    // returns.
    QThread *other = QThread::create([&] {
        Connection c(QStringLiteral("segunda-estacao"), target);
        c.open();
        try {
            Transaction t2(c);
            UserAdministration(c, second).confirm(demoteAdmin);
            c.execute(QStringLiteral("UPDATE USUARIO SET FL_SUPER_USUARIO = 'F' WHERE COD = ?"), {admin});
            t2.commit();
        } catch (const DatabaseError &error) {
            // Only a lock conflict counts as refused. Any other database error leaves the flag
            // false and fails the check.
            secondRefused = error.isLockConflict();
        } catch (const OperacaoRecusada &) {
            secondRefused = true;
        }
    });
    other->start();
    // The 300 ms pause gives the thread time to reach the database before t1 commits.
    QThread::msleep(300);
    t1.commit();
    // Waits up to 60 s.
    QVERIFY(other->wait(60000));
    delete other;
    QVERIFY(secondRefused);
    QCOMPARE(first
                 .scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE FL_SUPER_USUARIO = 'T' "
                                        "AND FL_ATIVO = 'T'"))
                 .toInt(),
             1);
}

// The lookup rules: the whole key must match, regardless of case; comments and text after '#' are
// ignored; the last line wins; the value ends before '{'; settings inside a block are no aliases;
// "sigtap=" gives an empty value.
void tst_AdminOperations::aliasValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "principal = /srv/qxdados.fdb\n"
                           << "principal"
                           << "/srv/qxdados.fdb";
    QTest::newRow("no blanks") << "sus=/srv/hospital.fdb\n"
                               << "sus"
                               << "/srv/hospital.fdb";
    QTest::newRow("comment line") << "# sus = /antigo.fdb\nsus = /novo.fdb\n"
                                  << "sus"
                                  << "/novo.fdb";
    QTest::newRow("only a comment") << "#sus = /antigo.fdb\n"
                                    << "sus"
                                    << "";
    QTest::newRow("trailing comment") << "sus = /novo.fdb # atual\n"
                                      << "sus"
                                      << "/novo.fdb";
    QTest::newRow("a key that contains another key") << "sisaih_sus = /sisaih.fdb\nsus_antigo = /x.fdb\n"
                                                     << "sus"
                                                     << "";
    QTest::newRow("contained key, then the key") << "sus_antigo = /x.fdb\nsus = /h.fdb\n"
                                                 << "sus"
                                                 << "/h.fdb";
    QTest::newRow("the last line wins") << "bpa = /um.gdb\nbpa = /dois.gdb\n"
                                        << "bpa"
                                        << "/dois.gdb";
    QTest::newRow("other case") << "PRINCIPAL = /srv/q.fdb\n"
                                << "principal"
                                << "/srv/q.fdb";
    QTest::newRow("block on the same line") << "cih = /db.fdb {\n  DefaultDbCachePages = 50\n}\n"
                                            << "cih"
                                            << "/db.fdb";
    QTest::newRow("a setting inside a block is no alias")
        << "security.db = $(dir_secDb)/security3.fdb\n{\n  sus = nada\n}\n"
        << "sus"
        << "";
    QTest::newRow("empty path") << "sigtap=\n"
                                << "sigtap"
                                << "";
}

// setText replaces the whole text, and value applies the rules listed in aliasValues_data.
void tst_AdminOperations::aliasValues()
{
    QFETCH(QString, text);
    QFETCH(QString, alias);
    QFETCH(QString, value);
    AliasFile file;
    file.setText(text);
    QCOMPARE(file.value(alias), value);
}

// setValue rewrites every line of the alias as "key=path", with no blanks and the path trimmed ("
// /d.fdb " becomes "/d.fdb"). It keeps a block opener, appends the alias when absent, and leaves
// comments and other keys as they were. Text without a final newline gets one before the appended
// line and none after it.
void tst_AdminOperations::aliasWrites_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("alias");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("replaced") << "# aliases\nsus = /velho.fdb\n"
                              << "sus"
                              << "/novo.fdb"
                              << "# aliases\nsus=/novo.fdb\n";
    QTest::newRow("appended") << "principal=/q.fdb\n"
                              << "sigtap"
                              << ""
                              << "principal=/q.fdb\nsigtap=\n";
    QTest::newRow("comments and other keys untouched") << "#sus = /a.fdb\nsus_antigo = /b.fdb\nsus = /c.fdb\n"
                                                       << "sus"
                                                       << " /d.fdb "
                                                       << "#sus = /a.fdb\nsus_antigo = /b.fdb\nsus=/d.fdb\n";
    QTest::newRow("every line of the alias") << "bpa=/1.gdb\nbpa=/2.gdb\n"
                                             << "bpa"
                                             << "/3.gdb"
                                             << "bpa=/3.gdb\nbpa=/3.gdb\n";
    QTest::newRow("block kept") << "cih = /db.fdb {\n  X = 1\n}\n"
                                << "cih"
                                << "/outro.fdb"
                                << "cih=/outro.fdb {\n  X = 1\n}\n";
    QTest::newRow("file without final newline") << "principal=/q.fdb"
                                                << "sus"
                                                << "/h.fdb"
                                                << "principal=/q.fdb\nsus=/h.fdb";
}

void tst_AdminOperations::aliasWrites()
{
    QFETCH(QString, text);
    QFETCH(QString, alias);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    AliasFile file;
    file.setText(text);
    file.setValue(alias, path);
    QCOMPARE(file.text(), expected);
}

// A missing file makes load return false and set an error text. A read-only file loads but, for a
// user other than root, cannot be saved. The error is reported and the file keeps its old text.
void tst_AdminOperations::aliasFileMissingOrReadOnly()
{
    QTemporaryDir dir;
    // The folder is made readable and enterable by others so the switched user can reach the file
    // inside.
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    AliasFile file;
    QString error;
    QVERIFY(!file.load(dir.filePath(QStringLiteral("nada.conf")), &error));
    QVERIFY(!error.isEmpty());

    const QString path = dir.filePath(QStringLiteral("databases.conf"));
    writeFile(path, QStringLiteral("principal = /q.fdb\n"));
    // The file is made read-only for everyone, so only root could still write it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
    QVERIFY(file.load(path));
    file.setValue(QStringLiteral("principal"), QStringLiteral("/outro.fdb"));
    {
        // The scope ends the switch before the checks run.
        AsOtherUser nobody;
        QVERIFY(!file.save(path, &error));
    }
    QVERIFY(!error.isEmpty());
    QCOMPARE(readFile(path), QStringLiteral("principal = /q.fdb\n"));
}

// The order shown is the one save keeps. A path that names no file stops everything and points at
// that alias. A file that cannot be written stops before any flag is stored. A successful save
// writes the file and then stores the flags, writing "F" for the unchecked SIGTAP alias.
void tst_AdminOperations::serverAliasesStoreFlagsAfterTheFile()
{
    TestSession s;
    QTemporaryDir dir;
    QFile::setPermissions(dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString path = dir.filePath(QStringLiteral("databases.conf"));
    const QString main = dir.filePath(QStringLiteral("qxdados.fdb"));
    writeFile(main, QStringLiteral("x"));
    writeFile(path, QStringLiteral("principal = %1\nsigtap = %1\n").arg(main));
    AliasFile file;
    QVERIFY(file.load(path));
    // One choice per alias in the catalogue. Each choice is a path and whether it is checked.
    QList<ServerAliases::Choice> choices(ServerAliases::aliases().size());
    choices[0] = {main, true};
    // Index 3 is the SIGTAP alias, per the flag checked at the end. Unchecked, it is written with
    // an empty path and FL_CONN_SIGTAP becomes "F".
    choices[3] = {main, false}; // SIGTAP unchecked
    ServerAliases aliases(s.connection(), s.session().GetUserConnected());

    // A path that names no file stops everything, with the alias's message.
    choices[1] = {dir.filePath(QStringLiteral("nao-existe.fdb")), true};
    // The refusal names alias 1 and carries that alias's own missingMessage.
    auto refused = aliases.save(file, path, choices);
    QVERIFY(refused);
    QCOMPARE(refused->alias, 1);
    QCOMPARE(refused->message, ServerAliases::aliases().at(1).missingMessage);
    // Alias 1 is cleared so the later saves get past the path check.
    choices[1] = {QString(), false};

    // A file that cannot be written: told, and no flag stored.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadOther);
    {
        // As root the read-only file would still be written, hence the switch.
        AsOtherUser nobody;
        // The attempt works on a copy, so the final save below starts from file as loaded.
        AliasFile copy = file;
        refused = aliases.save(copy, path, choices);
    }
    // fileError sets a write failure apart from a refusal about a path.
    QVERIFY2(refused && refused->fileError, refused ? qPrintable(refused->message) : "saved");
    QVERIFY(s.services().config.empresa(QStringLiteral("FL_CONN_SIGTAP")).isEmpty());

    // Made writable again for the owner, so the last save can go through.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // An empty optional means the save went through.
    QVERIFY(!aliases.save(file, path, choices));
    QVERIFY(readFile(path).contains(QStringLiteral("\nsigtap=\n")));
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_CONN_SIGTAP")), QStringLiteral("F"));
    QCOMPARE(s.services().config.empresa(QStringLiteral("FL_EXPORTA_SUS")), QStringLiteral("F"));
}

// Eight digits get the company's area code and the form (AA)NNNN-NNNN, and ten digits are put into
// that form. Text with no digits becomes empty. Eleven digits are kept as typed. With no known
// area code, eight digits stay as they are. A different area code is kept, not replaced.
void tst_AdminOperations::telephones_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("area");
    QTest::addColumn<QString>("corrected");
    QTest::newRow("eight digits get the area code") << "3333-4444"
                                                    << "41"
                                                    << "(41)3333-4444";
    QTest::newRow("ten digits with blanks") << "41 3333 4444"
                                            << "41"
                                            << "(41)3333-4444";
    QTest::newRow("already formatted") << "(41)3333-4444"
                                       << "41"
                                       << "(41)3333-4444";
    QTest::newRow("no digits") << "não tem"
                               << "41"
                               << "";
    QTest::newRow("empty") << ""
                           << "41"
                           << "";
    QTest::newRow("eleven-digit mobile kept") << "(41) 99999-8888"
                                              << "41"
                                              << "(41) 99999-8888";
    QTest::newRow("eight digits, no area code known") << "3333-4444"
                                                      << ""
                                                      << "3333-4444";
    QTest::newRow("another area code kept") << "11 3333 4444"
                                            << "41"
                                            << "(11)3333-4444";
}

// corrected is a pure function of the stored text and the area code.
void tst_AdminOperations::telephones()
{
    QFETCH(QString, stored);
    QFETCH(QString, area);
    QFETCH(QString, corrected);
    QCOMPARE(TelephoneCorrection::corrected(stored, area), corrected);
}

// Ana has three telephone fields to correct and Bia's telephone is already right. The callback
// hears about both, yet only one patient counts as changed. Ana's row gets its three values and a
// log code.
void tst_AdminOperations::telephoneCorrectionWritesAllInOneGo()
{
    TestSession s;
    Connection &c = s.connection();
    // areaCode reads the digits in parentheses of the company telephone.
    QCOMPARE(TelephoneCorrection::areaCode(QStringLiteral("(41)3030-0000")), QStringLiteral("41"));
    c.execute(QStringLiteral("UPDATE EMPRESA SET TELEFONE = '(41)3030-0000' WHERE CODIGO = 1"));
    const int ana = s.fixtures().patient(QStringLiteral("Ana"));
    const int bia = s.fixtures().patient(QStringLiteral("Bia"));
    c.execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = '3333-4444', TELEFONE2 = '41 3333 5555', "
                             "FONERES = '-' WHERE REGISTRO = ?"),
              {ana});
    c.execute(QStringLiteral("UPDATE CLIENTES SET TELEFONE = '(41)3333-6666' WHERE REGISTRO = ?"), {bia});
    // The callback's third argument is the patient's code. The callback is called for every
    // patient examined, not only the changed ones.
    QList<int> seen;
    const TelephoneCorrection::Outcome outcome
        = TelephoneCorrection(c, s.session().GetUserConnected()).run([&](int, int, int code, const QString &) {
              seen << code;
          });
    // changed counts patients, not fields. Ana's three fields make one.
    QCOMPARE(outcome.changed, 1);
    QVERIFY(seen.contains(ana) && seen.contains(bia));
    const RowSet row = c.select(
        QStringLiteral("SELECT TELEFONE, TELEFONE2, FONERES, CD_LOG FROM CLIENTES WHERE REGISTRO = ?"), {ana});
    QCOMPARE(row.value(0, 0).toString(), QStringLiteral("(41)3333-4444"));
    QCOMPARE(row.value(0, 1).toString(), QStringLiteral("(41)3333-5555"));
    // FONERES '-' has no digits, so it becomes empty.
    QCOMPARE(row.value(0, 2).toString(), QString());
    QVERIFY(row.value(0, 3).toInt() > 0);
}

// Records are rewritten to eight digits with leading zeros: "456" becomes "00000456". "00000789"
// is already in that form, a patient with no record stays empty, and "12-3" is kept and counted in
// keptDuplicated.
void tst_AdminOperations::medicalRecordCorrectionKeepsDuplicates()
{
    TestSession s;
    Connection &c = s.connection();
    Fixtures f = s.fixtures();
    f.patient(QStringLiteral("A Primeiro"), QDate(1970, 1, 1), QStringLiteral("123"));
    const int second = f.patient(QStringLiteral("B Segundo"), QDate(1970, 1, 1), QStringLiteral("12-3"));
    const int third = f.patient(QStringLiteral("C Terceiro"), QDate(1970, 1, 1), QStringLiteral("456"));
    const int fourth = f.patient(QStringLiteral("D Quarto"), QDate(1970, 1, 1), QStringLiteral("00000789"));
    const int none = f.patient(QStringLiteral("E Sem"), QDate(1970, 1, 1));
    MedicalRecordCorrection correction(c, s.session().GetUserConnected());
    // problemRows is counted before any change.
    QCOMPARE(correction.problemRows(), 2);

    // The counts in the outcome are checked against the values read back below.
    const MedicalRecordCorrection::Outcome outcome = correction.reformat();
    QCOMPARE(outcome.rewritten, 2); // "123" and "456"
    QCOMPARE(outcome.keptDuplicated, 1);
    auto number = [&c](int patient) {
        return c.scalar(QStringLiteral("SELECT PRONTUARIO FROM CLIENTES WHERE REGISTRO = ?"), {patient});
    };
    QCOMPARE(number(second).toString(), QStringLiteral("12-3"));
    QCOMPARE(number(third).toString(), QStringLiteral("00000456"));
    QCOMPARE(number(fourth).toString(), QStringLiteral("00000789"));
    QVERIFY(number(none).toString().isEmpty());
}

// The refusal is checked once when the screen is filled and again by confirm. The admission in
// between makes confirm throw with the status message, and FL_ATIVO stays 'T'.
void tst_AdminOperations::patientStatusIsCheckedAgainWhenWritten()
{
    // The status screen was filled while the patient was at home; another
    // desk admits him before "Gravar": he is not deactivated.
    TestSession s;
    Fixtures f = s.fixtures();
    const int ana = f.patient(QStringLiteral("Ana"));
    Connection &c = s.connection();
    PatientStatusChange change(c);
    // An empty refusal means deactivation would be allowed at this point, before the admission.
    QVERIFY(!change.refusal(ana, false));
    f.room(10, 0, 1);
    // The admission is dated an hour ago and put in the room that the fixtures have just created.
    f.admit(10, 1, QDateTime::currentDateTime().addSecs(-3600), ana);
    // If confirm returns instead of throwing, QFAIL ends the test.
    try {
        change.confirm(ana, false);
        QFAIL("an admitted patient was deactivated");
    } catch (const OperacaoRecusada &refused) {
        QCOMPARE(refused.recusa().mensagem,
                 QStringLiteral("Não é possível desativar um cliente internado, verifique!"));
        QCOMPARE(refused.recusa().titulo, QStringLiteral("Status Cliente!"));
    }
    QCOMPARE(c.scalar(QStringLiteral("SELECT FL_ATIVO FROM CLIENTES WHERE REGISTRO = ?"), {ana}).toString(),
             QStringLiteral("T"));
    // Activating is never refused.
    change.confirm(ana, true);
}

// Typed numbers are compared after padding to eight digits. "10" is Ana's own "00000010" and is
// refused as the same number. "20" belongs to Bia, and the message lists her code, record, name,
// birth date and document on CRLF lines. "30" is stored as "00000030".
void tst_AdminOperations::medicalRecordChange()
{
    TestSession s;
    Fixtures f = s.fixtures();
    const int ana = f.patient(QStringLiteral("Ana"), QDate(1970, 1, 1), QStringLiteral("00000010"));
    const int bia = f.patient(QStringLiteral("Bia"), QDate(1981, 2, 3), QStringLiteral("00000020"));
    MedicalRecordChange change(s.session().conecta(), s.session().GetUserConnected());
    try {
        // Ana's own number, typed without its leading zeros.
        change.confirm(ana, QStringLiteral("10"));
        QFAIL("the same number was taken");
    } catch (const OperacaoRecusada &refused) {
        QCOMPARE(refused.recusa().mensagem, MedicalRecordChange::SameNumber);
    }
    // Bia's number, typed without its leading zeros.
    try {
        change.confirm(ana, QStringLiteral("20"));
        QFAIL("another patient's number was taken");
    } catch (const OperacaoRecusada &refused) {
        QCOMPARE(refused.recusa().mensagem,
                 QStringLiteral("Este prontuário já existe para o seguinte cliente:\r\n    Código: %1.\r\nProntuário: "
                                "00000020.\r\n      Nome: Bia.\r\nNascimento: 03/02/1981.\r\n Documento: .")
                     .arg(bia));
    }
    // A free number is accepted and stored padded.
    change.confirm(ana, QStringLiteral("30"));
    QCOMPARE(s.connection().scalar(QStringLiteral("SELECT PRONTUARIO FROM CLIENTES WHERE REGISTRO = ?"), {ana}),
             QVariant(QStringLiteral("00000030")));
}

// A clerk is given the permissions of a model user, and only this program's permissions take part.
// Once the clerk is the configured default user, saving his permissions is refused and what he had
// stays.
void tst_AdminOperations::permissions()
{
    TestSession s;
    Connection &c = s.connection();
    const int user = clerk(c);
    const int model = clerk(c, QStringLiteral("modelo"));
    grant(c, model, AccessRights::Right::Backup);
    // A permission of another program is none of this screen's business.
    c.execute(QStringLiteral("INSERT INTO PARAMETROS (CD_RESTRICAO, DESCRICAO, SISTEMA) "
                             "VALUES (NEXT VALUE FOR GEN_PARAMETROS_ID, 'Faturar contas', 4)"));
    // The inserted permission has SISTEMA 4, and load still returns one entry per right in
    // AccessRights::all, so that permission is left out. The list of other users shows names in
    // capitals.
    UserPermissions permissions(c, s.session().GetUserConnected());
    QCOMPARE(permissions.otherUsersWithPermissions(user), QStringList {QStringLiteral("MODELO")});
    QCOMPARE(permissions.userByName(QStringLiteral("MODELO")), model);

    // A user with no permission rows still gets every right, each with status "F".
    QList<UserPermissions::Permission> loaded = permissions.load(user);
    QCOMPARE(loaded.size(), AccessRights::all().size());
    for (const UserPermissions::Permission &p : loaded)
        QCOMPARE(p.status, QStringLiteral("F"));
    // Copying the model's states, then storing them.
    const QList<UserPermissions::Permission> copied = permissions.load(model);
    // Saving the model's list gives the clerk the backup right and nothing else.
    permissions.save(user, copied);
    QVERIFY(AccessRights(c, user).allows(AccessRights::Right::Backup));
    QVERIFY(!AccessRights(c, user).allows(AccessRights::Right::Maintenance));

    // The built-in default user is not to be changed.
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_QX_USER"),
                                                QStringLiteral("1"), QString::number(user));
    // defaultUser reads FL_QX_USER, just set to the clerk's code.
    QCOMPARE(permissions.defaultUser(), user);
    // The refused save leaves the earlier backup right in place.
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, permissions.save(user, loaded));
    QVERIFY(AccessRights(c, user).allows(AccessRights::Right::Backup));
}

// field names the input a refusal points at. No row's refusal points at the repetition, hence the
// unused variable.
void tst_AdminOperations::passwordChecks_data()
{
    QTest::addColumn<bool>("hasPassword");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("repeated");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("field");
    const int current = int(PasswordChange::Field::Current);
    const int typed = int(PasswordChange::Field::New);
    const int repeated = int(PasswordChange::Field::Repeated);
    QTest::newRow("wrong current") << true << "errada"
                                   << "nova-senha"
                                   << "nova-senha" << PasswordChange::WrongCurrent << current;
    QTest::newRow("different repetition") << true << "senha-antiga"
                                          << "nova-senha"
                                          << "nova-senhA"
                                          << "As senhas informadas não coincidem, verifique!" << typed;
    QTest::newRow("blanks only") << true << "senha-antiga"
                                 << "        "
                                 << "        "
                                 << "A senha informada deverá conter um valor, verifique!" << typed;
    QTest::newRow("too short") << true << "senha-antiga"
                               << "curta"
                               << "curta" << PasswordPolicy::TooShort << typed;
    QTest::newRow("right") << true << "senha-antiga"
                           << "nova-senha"
                           << "nova-senha"
                           << "" << current;
    QTest::newRow("no password yet: nothing asked") << false << ""
                                                    << "nova-senha"
                                                    << "nova-senha"
                                                    << "" << current;
    Q_UNUSED(repeated);
}

// The user starts with a password unless the row clears it, and with none the current password is
// not asked for. When check refuses, confirm must throw too. Otherwise confirm stores the new
// password, which must then authenticate, and a log code is written.
void tst_AdminOperations::passwordChecks()
{
    QFETCH(bool, hasPassword);
    QFETCH(QString, current);
    QFETCH(QString, typed);
    QFETCH(QString, repeated);
    QFETCH(QString, refusal);
    QFETCH(int, field);
    TestDatabase db;
    Connection &c = db.connection();
    const int user = UserDirectory(c).createUser(QStringLiteral("fulano"), QStringLiteral("senha-antiga"), false);
    // With the password cleared, hasPassword must report false.
    if (!hasPassword)
        UserDirectory(c).clearPassword(user);
    PasswordChange change(c, user);
    QCOMPARE(change.hasPassword(), hasPassword);
    // check only reports; it writes nothing.
    const auto refused = change.check(current, typed, repeated);
    QCOMPARE(refused ? refused->message : QString(), refusal);
    // The refusal's field must be the one the row names.
    if (refused) {
        QCOMPARE(int(refused->field), field);
        QVERIFY_THROWS_EXCEPTION(OperacaoRecusada, change.confirm(current, typed, repeated));
        return;
    }
    change.confirm(current, typed, repeated);
    QVERIFY(UserDirectory(c).authenticate(QStringLiteral("fulano"), typed).isValid());
    QVERIFY(c.scalar(QStringLiteral("SELECT CD_LOG FROM USUARIO WHERE COD = ?"), {user}).toInt() > 0);
}

// Storing settings puts the server password in the keyring, never in the file. Reading the file
// back gives the same connection, an empty password and the other details.
void tst_AdminOperations::connectionPasswordsGoToTheKeyring()
{
    TestSession s;
    // Installed before store runs, so the password lands in this keyring.
    MemoryKeyring keyring;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("conexao.json"));
    ConnectionSettings settings;
    // The host/port:path form, the same one refusals_data uses for a server that gives no answer.
    settings.main = DatabaseTarget::parse(QStringLiteral("10.0.0.5/3050:/srv/corvalis.fdb"));
    settings.main.password = QStringLiteral("segredo-do-servidor");
    settings.mainDetails.firebirdVersion = 3;
    settings.mainDetails.charset = QStringLiteral("UTF8");
    settings.sus.path = QStringLiteral("/srv/sus.fdb");
    settings.aliasFile = QStringLiteral("/etc/firebird/3.0/databases.conf");
    // An empty list means the settings were stored without problems.
    const QStringList problems = ConnectionCheck::store(settings, file, s.connection(), s.session().GetUserConnected());
    QVERIFY(problems.isEmpty());
    const QString written = readFile(file);
    // The file must not contain any part of the password.
    QVERIFY(!written.contains(u"segredo"));
    // The secret's key is the SYSDBA user, then "@", then the connection string.
    QCOMPARE(keyring.m_secrets.value(QStringLiteral("SYSDBA@10.0.0.5/3050:/srv/corvalis.fdb")),
             QStringLiteral("segredo-do-servidor"));
    QCOMPARE(SecretStore::databasePassword(settings.main), QStringLiteral("segredo-do-servidor"));

    // The password read back is empty: only the keyring holds it.
    const ConnectionSettings read = ConnectionSettings::load(file);
    QCOMPARE(read.main.connectionString(), settings.main.connectionString());
    QVERIFY(read.main.password.isEmpty());
    QCOMPARE(read.mainDetails.charset, QStringLiteral("UTF8"));
    QCOMPARE(read.aliasFile, settings.aliasFile);
    // No SUS-billing-style "cih" target was set, so the loaded one is not valid.
    QVERIFY(!read.cih.isValid());
}

CORVALIS_TEST_GUILESS_MAIN(tst_AdminOperations)
#include "tst_AdminOperations.moc"
