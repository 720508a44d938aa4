/*
 * Checks the exam-request desk against a test database. A Desk fixture seeds three exams into
 * SUN_TB_PROCEDIMENTO, admits patients of a chosen sex and writes stored requests straight into
 * H_ATENDIMENTO_SADT. ExamRequestList is the in-memory copy that gets edited: it is loaded from
 * ExamRequests::stored and changed with add and remove. Its all() rows, deleted ones included, are
 * then handed to ExamRequests::confirm, which writes them for one admission. The tests cover an
 * exam's age and sex checks, the list's bookkeeping, what confirm writes or refuses, and that only
 * rows of kind "I" are read or touched.
 */
#include "MovementTestSupport.h"
#include "TestMain.h"

#include "ExamRequests.h"
#include "services/OperacaoRecusada.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Competence carried by every seeded exam and request; examChecks expects
// ExamRequests::competence() to answer this same value, so the exams it looks up are the ones
// seeded here.
const QString Competencia = QStringLiteral("202401");

// Exams of the unified table by internal code: 501 for anyone, 502 from 24
// months, 503 women only.
struct Desk
{
    explicit Desk(TestDatabase &db)
        : h(db)
    {
        exam(501, QStringLiteral("0202010015"), QStringLiteral("I"), 0);
        exam(502, QStringLiteral("0202010023"), QStringLiteral("I"), 24);
        exam(503, QStringLiteral("0202010031"), QStringLiteral("F"), 0);
    }
    // Writes one exam with FL_STATUS 'T', TP_SEXO "I" or "F", the given minimum age and the same
    // maximum for all three; requests and tests refer to it by the internal code, not by the
    // unified-table code.
    void exam(int interno, const QString &code, const QString &sex, int minimum)
    {
        h.c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                                   "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS, CD_PROC_INTERNO) "
                                   "VALUES (?, ?, ?, ?, 1428, ?, 'T', ?)"),
                    {code, QStringLiteral("EXAME %1").arg(interno), sex, minimum, Competencia, interno});
    }
    // Creates a patient, sets CLIENTES.SEXO to the given text and admits two days ago to room 10;
    // the bed alternates 1, 2, 1 as beds counts 0, 1, 2, so a second admission in the same Desk
    // takes the other bed.
    int admit(const QString &sexo)
    {
        const int paciente = h.patient();
        h.c.execute(QStringLiteral("UPDATE CLIENTES SET SEXO = ? WHERE REGISTRO = ?"), {sexo, paciente});
        return h.admit(paciente, 10, 1 + (beds++ % 2), diasAtras(2));
    }
    // Draws the ID from GEN_HATENDIMENTOSADT_ID and inserts a stored request observed as "antes";
    // the kind goes to TP_ATENDIMENTO, so a kind other than "I" stands for another attendance with
    // the same number. The ID is returned so the test can look the row up.
    int request(int atendimento, const QString &kind, int interno)
    {
        const int id
            = h.c.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_HATENDIMENTOSADT_ID FROM RDB$DATABASE")).toInt();
        h.c.execute(QStringLiteral("INSERT INTO H_ATENDIMENTO_SADT (ID, CD_ATENDIMENTO, TP_ATENDIMENTO, "
                                   "CD_PROC_INTERNO, OBSERVACAO, DT_COMPETENCIA_PROC) VALUES (?, ?, ?, ?, 'antes', ?)"),
                    {id, atendimento, kind, interno, Competencia});
        return id;
    }
    // Builds an unsaved row with no ID, carrying the given exam and observation and the fixture's
    // competence.
    ExamRequestRow row(int atendimento, int interno, const QString &obs)
    {
        ExamRequestRow r;
        r.atendimento = atendimento;
        r.procInterno = interno;
        r.observacao = obs;
        r.competencia = Competencia;
        return r;
    }
    Hospital h;
    int beds = 0;
};

} // namespace

class tst_ExamRequests : public QObject
{
    Q_OBJECT
private slots:
    void examChecks_data();
    void examChecks();
    void listInMemory();
    void confirmWritesTheList();
    void onlyTheAdmissionsOwnKind();
    void nothingToWriteAndNoAdmission();
};

// Each row gives an exam's internal code, the patient's age and sex, and the refusal expected; an
// empty message means the exam fits, and the unknown code 999 refuses with no title.
void tst_ExamRequests::examChecks_data()
{
    QTest::addColumn<int>("exam");
    QTest::addColumn<int>("age");
    QTest::addColumn<QString>("sexo");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");
    const QString idade = QStringLiteral(
        "A idade informada do paciente não coincide com a idade prevista no EXAME, por favor verifique!");
    const QString sexo = QStringLiteral(
        "O sexo informado do paciente não coincide com o sexo previsto no EXAME, por favor verifique!");
    QTest::newRow("anyone") << 501 << 40 << "MASCULINO"
                            << ""
                            << "";
    QTest::newRow("24 months, age 1") << 502 << 1 << "MASCULINO" << idade << "Idade inválida!";
    QTest::newRow("24 months, age 2") << 502 << 2 << "MASCULINO"
                                      << ""
                                      << "";
    QTest::newRow("women only, man") << 503 << 40 << "MASCULINO" << sexo << "Sexo inválido!";
    QTest::newRow("women only, woman") << 503 << 40 << "FEMININO"
                                       << ""
                                       << "";
    QTest::newRow("unknown") << 999 << 40 << "FEMININO"
                             << "EXAME não encontrado, verifique!"
                             << "";
}

void tst_ExamRequests::examChecks()
{
    QFETCH(int, exam);
    QFETCH(int, age);
    QFETCH(QString, sexo);
    QFETCH(QString, message);
    QFETCH(QString, title);
    TestDatabase db;
    Desk d(db);
    ExamRequests requests(d.h.c);
    QCOMPARE(requests.competence(), Competencia);
    // examRefusal is static: it judges whatever exam() found for the competence, and an exam
    // absent from the table yields the "not found" refusal.
    const auto recusa = ExamRequests::examRefusal(requests.exam(exam, Competencia), age, sexo);
    if (message.isEmpty()) {
        QVERIFY(!recusa);
        return;
    }
    QVERIFY(recusa);
    QCOMPARE(recusa->mensagem, message);
    QCOMPARE(recusa->titulo, title);
    QCOMPARE(recusa->tipo, Recusa::Tipo::Informacao);
    QCOMPARE(recusa->campo, Recusa::Campo::Exame);
}

// Needs no database. Trace: row 7 (exam 501) loads as stored; adding 502 twice replaces its
// observation rather than adding a row; adding 501 again edits the stored row, which stays Stored.
// visible() therefore holds two rows, loaded first.
void tst_ExamRequests::listInMemory()
{
    ExamRequestList list;
    ExamRequestRow stored;
    stored.id = 7;
    stored.procInterno = 501;
    stored.observacao = QStringLiteral("antes");
    list.load({stored});
    ExamRequestRow added;
    added.procInterno = 502;
    added.observacao = QStringLiteral("novo");
    list.add(added);
    // The same exam again edits its row.
    added.observacao = QStringLiteral("trocado");
    list.add(added);
    stored.observacao = QStringLiteral("editado");
    list.add(stored);
    QCOMPARE(list.visible().size(), 2);
    QCOMPARE(list.visible().at(0).observacao, QStringLiteral("editado"));
    QCOMPARE(list.visible().at(0).status, ExamRequestRow::Status::Stored);
    QCOMPARE(list.visible().at(1).observacao, QStringLiteral("trocado"));
    // Removing a row added here forgets it; a stored one is marked.
    list.remove(1);
    QCOMPARE(list.all().size(), 1);
    list.remove(0);
    QCOMPARE(list.visible().size(), 0);
    QCOMPARE(list.all().size(), 1);
    QCOMPARE(list.all().at(0).status, ExamRequestRow::Status::Deleted);
    QCOMPARE(list.find(501), -1);
}

// Trace: a (501) and b (502) are loaded, 503 is added for this female patient and 502 removed, so
// all() holds three rows and confirm reports 3. Afterwards a stays, b is gone, and a new row drawn
// after b carries kind "I" and the fixture's competence.
void tst_ExamRequests::confirmWritesTheList()
{
    TestDatabase db;
    Desk d(db);
    const int internacao = d.admit(QStringLiteral("FEMININO"));
    const int a = d.request(internacao, QStringLiteral("I"), 501);
    const int b = d.request(internacao, QStringLiteral("I"), 502);
    ExamRequests requests(d.h.c);
    ExamRequestList list;
    list.load(requests.stored(internacao));
    QCOMPARE(list.visible().size(), 2);
    QCOMPARE(list.visible().at(0).nome, QStringLiteral("EXAME 501"));
    list.add(d.row(internacao, 503, QStringLiteral("urgente")));
    list.remove(list.find(502));
    QCOMPARE(requests.confirm(internacao, list.all()), 3);
    const RowSet rows = d.h.c.select(QStringLiteral("SELECT ID, CD_PROC_INTERNO, OBSERVACAO, TP_ATENDIMENTO, "
                                                    "DT_COMPETENCIA_PROC FROM H_ATENDIMENTO_SADT ORDER BY ID"));
    QCOMPARE(rows.rows().size(), 2);
    QCOMPARE(rows.value(0, 0).toInt(), a);
    QVERIFY(rows.value(1, 0).toInt() > b);
    QCOMPARE(rows.value(1, 1).toInt(), 503);
    QCOMPARE(rows.value(1, 2).toString(), QStringLiteral("urgente"));
    QCOMPARE(rows.value(1, 3).toString(), QStringLiteral("I"));
    QCOMPARE(rows.value(1, 4).toString(), Competencia);
}

// Reads back only the kind "I" row although a kind "P" row shares the number, then hands confirm a
// row carrying the "P" row's ID marked Deleted and expects that row to survive.
void tst_ExamRequests::onlyTheAdmissionsOwnKind()
{
    TestDatabase db;
    Desk d(db);
    const int internacao = d.admit(QStringLiteral("MASCULINO"));
    d.request(internacao, QStringLiteral("I"), 501);
    // An emergency-care attendance that happens to have the same number.
    const int outro = d.request(internacao, QStringLiteral("P"), 502);
    ExamRequests requests(d.h.c);
    const QList<ExamRequestRow> stored = requests.stored(internacao);
    QCOMPARE(stored.size(), 1);
    QCOMPARE(stored.at(0).procInterno, 501);
    // A list naming the other kind's row neither rewrites nor deletes it.
    ExamRequestRow forged = stored.at(0);
    forged.id = outro;
    forged.status = ExamRequestRow::Status::Deleted;
    requests.confirm(internacao, {forged});
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM H_ATENDIMENTO_SADT WHERE ID = ?", {outro}), 1);
}

// Covers the empty paths: an empty list returns 0, validate(0) refuses a missing attendance, a 503
// row for a male patient makes confirm throw OperacaoRecusada, and loading an admission number
// with no admission reports encontrada false.
void tst_ExamRequests::nothingToWriteAndNoAdmission()
{
    TestDatabase db;
    Desk d(db);
    const int internacao = d.admit(QStringLiteral("MASCULINO"));
    ExamRequests requests(d.h.c);
    QCOMPARE(requests.confirm(internacao, {}), 0);
    const auto recusa = ExamRequests::validate(0);
    QVERIFY(recusa);
    QCOMPARE(recusa->mensagem, QStringLiteral("Por favor selecione um ATENDIMENTO!"));
    QCOMPARE(recusa->titulo, QStringLiteral("ATENDIMENTO Inválido!"));
    // A new row whose exam does not fit the patient is never written.
    QVERIFY_THROWS_EXCEPTION(OperacaoRecusada,
                             requests.confirm(internacao, {d.row(internacao, 503, QStringLiteral("x"))}));
    QCOMPARE(d.h.count("SELECT COUNT(*) FROM H_ATENDIMENTO_SADT"), 0);
    QVERIFY(!requests.load(internacao + 100).encontrada);
}

CORVALIS_TEST_GUILESS_MAIN(tst_ExamRequests)
#include "tst_ExamRequests.moc"
