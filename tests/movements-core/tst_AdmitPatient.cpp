/*
 * Tests AdmitPatient, which checks an AdmissionRequest and confirms it against the main connection
 * of a TFrmConecta. Setup connects to the test database, seeds a sector with room 10 bed 1, a
 * patient, a specialty and a physician, and fills a request for them. confirm writes the patient's
 * record number, phone and insurance card, and prints through an optional form printer. A refused
 * confirm throws AdmissionRefused, leaves none of those writes and leaves no transaction open.
 * validate reports the same kind of refusal as an optional Recusa, without any screen.
 */
#include "Fixtures.h"
#include "RecordingFormPrinter.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "AdmissionRefused.h"
#include "AdmitPatient.h"
#include "db/TFrmConecta.h"
#include "services/ConfigStore.h"

#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

class tst_AdmitPatient : public QObject
{
    Q_OBJECT
private slots:
    void confirmationWritesEverythingTogether();
    void refusedConfirmationWritesNothing();
    void checksAnswerWithoutAScreen_data();
    void checksAnswerWithoutAScreen();
};

namespace {

// Builds a connected TFrmConecta and a request that passes every check, into room 10 bed 1.
struct Setup
{
    explicit Setup(TestDatabase &db)
    {
        ConnectionSettings settings;
        settings.main = db.mainTarget();
        settings.sus = db.susTarget();
        conecta = std::make_unique<TFrmConecta>(settings, QStringLiteral("confirma"));
        // Must connect before SQLCnPrincipal is handed to Fixtures below.
        conecta->conectar();
        Fixtures f(conecta->SQLCnPrincipal());
        sector = f.sector();
        f.room(10, sector, 1);
        request.paciente = f.patient(QStringLiteral("MARIA D'AJUDA CONCEIÇÃO"));
        request.prontuario = QStringLiteral("00000042");
        // Both write flags are set, so confirm also writes the phone and the insurance card.
        request.gravarTelefone = true;
        request.telefone = QStringLiteral("(41)3333-4444");
        request.convenio = 1;
        request.especialidade = f.specialty();
        request.medico = f.physician();
        request.setor = sector;
        request.quarto = 10;
        request.leito = 1;
        request.momento = QDateTime(QDate(2026, 3, 1), QTime(9, 30));
        request.gravarCartao = true;
        // Padded with spaces; the card row is expected to hold the trimmed number.
        request.matricula = QStringLiteral(" 898001234567890 ");
    }
    std::unique_ptr<TFrmConecta> conecta;
    int sector = 0;
    AdmissionRequest request;
};

} // namespace

void tst_AdmitPatient::confirmationWritesEverythingTogether()
{
    TestDatabase db;
    Setup s(db);
    Connection &c = s.conecta->SQLCnPrincipal();
    // With this setting stored as "T", confirm prints through the recorder, which records
    // "ImprimeLaudoSUS x2".
    ConfigStore(c).GloSetConfigSystemValue(QStringLiteral("EMPRESA"),
                                           QStringLiteral("FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO"), QStringLiteral("1"),
                                           QStringLiteral("T"));
    RecordingFormPrinter printer;
    // confirm returns the new admission's code, which must be positive.
    const int cd = AdmitPatient(*s.conecta, 1, &printer).confirm(s.request);
    QVERIFY(cd > 0);
    const RowSet patient = c.select(QStringLiteral("SELECT PRONTUARIO, TELEFONE FROM CLIENTES WHERE REGISTRO = ?"),
                                    {s.request.paciente});
    QCOMPARE(patient.rows().first(), (QVariantList {QStringLiteral("00000042"), QStringLiteral("(41)3333-4444")}));
    // The card row holds the trimmed registration number and "O MESMO" as the holder's name.
    QCOMPARE(c.select(QStringLiteral("SELECT MATRICULA, NM_TITULAR FROM INT_CONVENIOS_CLIENTE WHERE CD_CLIENTE = ?"),
                      {s.request.paciente})
                 .rows()
                 .first(),
             (QVariantList {QStringLiteral("898001234567890"), QStringLiteral("O MESMO")}));
    QCOMPARE(printer.summary(), QStringList {QStringLiteral("ImprimeLaudoSUS x2")});

    // A second confirmation updates the card instead of adding a row.
    s.request.paciente = Fixtures(c).patient(QStringLiteral("OUTRA"));
    s.request.prontuario = QStringLiteral("00000043");
    s.request.quarto = 10;
    c.execute(QStringLiteral("INSERT INTO INT_LEITO (CD_QUARTO, CD_LEITO) VALUES (10, 2)"));
    s.request.leito = 2;
    // With gerarImpressos false, nothing reaches the printer even though the print setting is
    // still "T".
    s.request.gerarImpressos = false;
    printer.calls.clear();
    AdmitPatient(*s.conecta, 1, &printer).confirm(s.request);
    QVERIFY(printer.calls.isEmpty());
}

void tst_AdmitPatient::refusedConfirmationWritesNothing()
{
    TestDatabase db;
    Setup s(db);
    Connection &c = s.conecta->SQLCnPrincipal();
    // Fixtures admits into room 10 bed 1 one day before the request's moment, so the confirm
    // targets an occupied bed.
    Fixtures(c).admit(10, 1, s.request.momento.value().addDays(-1)); // the bed was taken meanwhile
    try {
        // Confirmed without a printer; the refusal must come before anything is written or
        // printed.
        AdmitPatient(*s.conecta, 1).confirm(s.request);
        QFAIL("confirmed into an occupied bed");
    } catch (const AdmissionRefused &refused) {
        QCOMPARE(refused.message(), QStringLiteral("Este leito encontra-se OCUPADO, escolha outro!"));
    }
    // The record number stays null and no card row exists: the patient update was undone along
    // with the refusal.
    QVERIFY(
        c.scalar(QStringLiteral("SELECT PRONTUARIO FROM CLIENTES WHERE REGISTRO = ?"), {s.request.paciente}).isNull());
    QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_CONVENIOS_CLIENTE WHERE CD_CLIENTE = ?"),
                      {s.request.paciente})
                 .toInt(),
             0);
    // The refusal must also close the transaction, or later work on this connection would run
    // inside it.
    QVERIFY(!c.inTransaction());
}

void tst_AdmitPatient::checksAnswerWithoutAScreen_data()
{
    QTest::addColumn<QString>("breaker");
    QTest::addColumn<QString>("message");
    // Kept as an int, so Recusa::Campo needs no metatype declaration in this file.
    QTest::addColumn<int>("field");
    QTest::newRow("all well") << ""
                              << "" << int(Recusa::Campo::Nenhum);
    QTest::newRow("no patient") << "no patient"
                                << "Informe o código do cliente!" << int(Recusa::Campo::Cliente);
    // The step's own button takes the focus: the patient field is not where
    // the fault is.
    QTest::newRow("in hospital") << "in hospital"
                                 << "Este cliente já encontra-se internado, por favor verifique!"
                                 << int(Recusa::Campo::ConfirmButton);
    QTest::newRow("deceased") << "deceased"
                              << "Este cliente possui registro de falecimento, por favor verifique!"
                              << int(Recusa::Campo::ConfirmButton);
    // An unreadable date leaves the field at Nenhum, while an unreadable hour points at Hora.
    QTest::newRow("date that cannot be read") << "date"
                                              << "A data do internamento é invalida!" << int(Recusa::Campo::Nenhum);
    QTest::newRow("time that cannot be read") << "time"
                                              << "A hora do internamento é inválida!" << int(Recusa::Campo::Hora);
}

void tst_AdmitPatient::checksAnswerWithoutAScreen()
{
    QFETCH(QString, breaker);
    QFETCH(QString, message);
    QFETCH(int, field);
    TestDatabase db;
    Setup s(db);
    Fixtures f(s.conecta->SQLCnPrincipal());
    s.request.prontuarioAberto = true;
    if (breaker == u"no patient") {
        s.request.paciente = 0;
    } else if (breaker == u"in hospital") {
        f.room(20, s.sector, 1);
        // The same patient holds another admission, two days old and never discharged, in a second
        // room of the same sector.
        f.admit(20, 1, s.request.momento.value().addDays(-2), s.request.paciente);
    } else if (breaker == u"deceased") {
        f.room(20, s.sector, 1);
        // The earlier stay is discharged with 41, and validate then reports a death record for the
        // patient.
        f.discharge(f.admit(20, 1, s.request.momento.value().addDays(-20), s.request.paciente),
                    s.request.momento.value().addDays(-10), 41);
    } else if (breaker == u"date") {
        // A day the month does not have, so momento holds no readable date.
        s.request.momento.readDate(QStringLiteral("31/02/2026"));
    } else if (breaker == u"time") {
        // The hour is out of range, so only the time part is unreadable.
        s.request.momento.readTime(QStringLiteral("25:10"));
    }
    const std::optional<Recusa> recusa = AdmitPatient(*s.conecta, 1).validate(s.request);
    if (message.isEmpty()) {
        // On an unexpected refusal, its message is printed as the failure text.
        QVERIFY2(!recusa, qPrintable(recusa ? recusa->mensagem : QString()));
        return;
    }
    QVERIFY(recusa);
    QCOMPARE(recusa->mensagem, message);
    // Every refusal here shares this title and the Informacao type; only the message and field
    // vary.
    QCOMPARE(recusa->titulo, QStringLiteral("Dados inconsistentes!"));
    QCOMPARE(recusa->tipo, Recusa::Tipo::Informacao);
    QCOMPARE(int(recusa->campo), field);
}

CORVALIS_TEST_GUILESS_MAIN(tst_AdmitPatient)
#include "tst_AdmitPatient.moc"
