// The lists of inpatients (F11) and of recent discharges (F10): who they
// list and in what order, the card of the chosen row, the grouped view by
// specialty, the checks of the discharge period, and a refresh brought by
// another admission or discharge that keeps the row the clerk had chosen.

#include "DialogRecorder.h"
#include "ReportOutputRecorder.h"
#include "ScreenTestHelpers.h"
#include "TestMain.h"
#include "TestSession.h"

#include "DischargeList.h"
#include "RecordCard.h"
#include "ReportText.h"
#include "TfrmVisualizaAltaPacientes.h"
#include "TfrmVisualizaPacientesInternados.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QPushButton>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Three patients: Carla (in 10/1 since yesterday, city known), Ana (in
// 10/2 since two hours ago, no city) and Bruno (discharged yesterday at
// 23:59 and the day before at 10:00 after a first stay).
struct Desk
{
    // Tests the inpatient list and the discharge list against Desk's three patients, with dates
    // counted back from the moment the test runs. Each test builds a fresh Desk and one or both
    // screens, reading rows with column() and the chosen row's card through card(). The inpatient
    // list starts on its first row; choosing another row, typing a name or a refresh brought by an
    // admission or discharge written through the fixtures changes what the card and current value
    // show. The discharge list takes its period in the constructor and again from the date fields
    // when btnPesquisar is clicked. Printing is captured by ReportOutputRecorder and rendered to
    // text for the report checks.
    Desk()
        : f(s.fixtures())
    {
        Connection &c = s.connection();
        c.execute(QStringLiteral("INSERT INTO CEP (COD, CIDADE) VALUES (1, 'Curitiba')"));
        setor = f.sector(QStringLiteral("Posto A"));
        f.room(10, setor, 3);
        carla = f.patient(QStringLiteral("Carla Dias"));
        c.execute(QStringLiteral("UPDATE CLIENTES SET CODCIDADE = 1, BAIRRO = 'Centro' WHERE REGISTRO = ?"), {carla});
        ana = f.patient(QStringLiteral("Ana Souza"));
        bruno = f.patient(QStringLiteral("Bruno Lima"));
        const QDateTime agora = QDateTime::currentDateTime();
        ontem = agora.date().addDays(-1);
        admCarla = f.admit(10, 1, agora.addDays(-1), carla);
        admAna = f.admit(10, 2, agora.addSecs(-7200), ana);
        const int primeira = f.admit(10, 3, QDateTime(ontem.addDays(-5), QTime(8, 0)), bruno);
        altaPrimeira = f.discharge(primeira, QDateTime(ontem.addDays(-1), QTime(10, 0)));
        const int segunda = f.admit(10, 3, QDateTime(ontem.addDays(-1), QTime(12, 0)), bruno);
        altaSegunda = f.discharge(segunda, QDateTime(ontem, QTime(23, 59)));
    }

    DialogRecorder dialogs;
    TestSession s;
    Fixtures f;
    QDate ontem;
    int setor = 0, carla = 0, ana = 0, bruno = 0, admCarla = 0, admAna = 0, altaPrimeira = 0, altaSegunda = 0;
};

// Values of one field over every shown row, trimmed, in grid order.
QStringList column(TQXGrid *g, const char *campo)
{
    QStringList out;
    for (int i = 0; i < g->rowCountShown(); ++i)
        out << g->value(i, QString::fromLatin1(campo)).toString().trimmed();
    return out;
}

} // namespace

class tst_Listas : public QObject
{
    Q_OBJECT
private slots:
    void inpatientsInAlphabeticalOrderWithTheirCards();
    void groupedBySpecialtyWithItsCount();
    void anotherAdmissionKeepsTheChosenPatient();
    void dischargesOfWholeDays();
    void theDischargePeriodIsChecked_data();
    void theDischargePeriodIsChecked();
    void typingAPatientsNameGoesToIt();
    void bothListsPrintWhatTheyShow();
};

void tst_Listas::inpatientsInAlphabeticalOrderWithTheirCards()
{
    Desk d;
    TfrmVisualizaPacientesInternados tela(d.s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(tela.windowTitle(), QStringLiteral("Relação de clientes internados"));
    QVERIFY(!tela.grouped());
    // Bruno was discharged twice, so only Ana and Carla are listed, by name.
    QCOMPARE(column(tela.admissions(), "NM_PACIENTE"),
             QStringList({QStringLiteral("Ana Souza"), QStringLiteral("Carla Dias")}));
    // Ana's city is unknown: listed, but without a card.
    QCOMPARE(tela.card()->text(QStringLiteral("NM_CIDADE")), QString());
    QCOMPARE(tela.card()->text(QStringLiteral("CD_QUARTO")), QString());
    // Row 1 is Carla, whose city code 1 resolves to Curitiba on her card.
    tela.admissions()->setCurrentRowIndex(1);
    QCOMPARE(tela.card()->text(QStringLiteral("NM_CIDADE")), QStringLiteral("Curitiba"));
    QCOMPARE(tela.card()->text(QStringLiteral("BAIRRO")), QStringLiteral("Centro"));
    QCOMPARE(tela.card()->text(QStringLiteral("LEITO")), QStringLiteral("1"));
}

void tst_Listas::groupedBySpecialtyWithItsCount()
{
    Desk d;
    // The flag is set before the form is built, which then opens in the grouped view.
    ConfigStore(d.s.connection()).setFlag(SystemSettings::GroupInpatientsBySpecialty, true);
    TfrmVisualizaPacientesInternados tela(d.s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    QVERIFY(tela.grouped());
    QCOMPARE(tela.specialties()->rowCountShown(), 1);
    QCOMPARE(tela.specialties()->value(0, QStringLiteral("QUANTIDADE")).toInt(), 2);
    QCOMPARE(tela.admissions()->rowCountShown(), 2);
    // In the grouped view the first admission row is Carla's, while the plain view puts Ana first.
    QCOMPARE(tela.admissions()->value(0, QStringLiteral("CD_INTERNAMENTO")).toInt(), d.admCarla);
    QCOMPARE(tela.card()->text(QStringLiteral("CD_QUARTO")), QStringLiteral("10"));
}

void tst_Listas::anotherAdmissionKeepsTheChosenPatient()
{
    Desk d;
    TfrmVisualizaPacientesInternados tela(d.s.session());
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    // Row 1 is Carla before the refresh; afterwards she is row 2.
    tela.admissions()->setCurrentRowIndex(1); // Carla
    // Another desk admits Bruno again: he is listed between Ana and Carla.
    d.f.admit(10, 3, QDateTime::currentDateTime().addSecs(-60), d.bruno);
    // The refresh arrives asynchronously, so the count is polled for up to ten seconds.
    QTRY_COMPARE_WITH_TIMEOUT(tela.admissions()->rowCountShown(), 3, 10000);
    QCOMPARE(tela.admissions()->currentValue(QStringLiteral("NM_PACIENTE")).toString().trimmed(),
             QStringLiteral("Carla Dias"));
    QCOMPARE(tela.card()->text(QStringLiteral("NM_CIDADE")), QStringLiteral("Curitiba"));
}

void tst_Listas::dischargesOfWholeDays()
{
    Desk d;
    TfrmVisualizaAltaPacientes tela(d.s.session(), nullptr, d.ontem, d.ontem);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(tela.windowTitle(), QStringLiteral("Visualiza clientes que receberam alta no periodo"));
    // 23:59 of the last day is in; 10:00 the day before is not.
    QCOMPARE(tela.discharges()->rowCountShown(), 1);
    // The only discharge yesterday is the second one, at 23:59.
    QCOMPARE(tela.discharges()->value(0, QStringLiteral("CD_ALTA")).toInt(), d.altaSegunda);
    QCOMPARE(tela.card()->text(QStringLiteral("NM_QUARTO")), QStringLiteral("Quarto 10"));

    // Two days: the same patient's discharges follow each other by moment.
    tela.startDate()->setDate(d.ontem.addDays(-1));
    // The period is read again from the date fields only when btnPesquisar is clicked.
    click(&tela, "btnPesquisar");
    QCOMPARE(tela.discharges()->rowCountShown(), 2);
    // From the day before yesterday to yesterday: the 10:00 discharge comes first, then the 23:59
    // one.
    QCOMPARE(tela.discharges()->value(0, QStringLiteral("CD_ALTA")).toInt(), d.altaPrimeira);
    QCOMPARE(tela.discharges()->value(1, QStringLiteral("CD_ALTA")).toInt(), d.altaSegunda);

    // Another desk discharges Carla today: the list of today follows it.
    tela.startDate()->setDate(QDate::currentDate());
    tela.endDate()->setDate(QDate::currentDate());
    click(&tela, "btnPesquisar");
    // Carla is still admitted, so today's period starts empty.
    QCOMPARE(tela.discharges()->rowCountShown(), 0);
    d.f.discharge(d.admCarla, QDateTime::currentDateTime().addSecs(-60));
    QTRY_COMPARE_WITH_TIMEOUT(tela.discharges()->rowCountShown(), 1, 10000);
    // A refresh must not raise any dialog.
    QVERIFY(d.dialogs.messages().isEmpty());
}

// Each row gives the two typed dates, the expected message and the field that should take focus.
// "both valid" expects no message at all; 31/02 and 32/03 are not dates, and an empty start counts
// as invalid.
void tst_Listas::theDischargePeriodIsChecked_data()
{
    QTest::addColumn<QString>("inicio");
    QTest::addColumn<QString>("fim");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("foco");
    QTest::newRow("both valid") << "01/03/2026"
                                << "15/03/2026" << QString() << QString();
    QTest::newRow("start not a date") << "31/02/2026"
                                      << "15/03/2026" << DischargeList::DataInicialInvalida << "edtDataInicial";
    QTest::newRow("start empty") << ""
                                 << "15/03/2026" << DischargeList::DataInicialInvalida << "edtDataInicial";
    QTest::newRow("end not a date") << "01/03/2026"
                                    << "32/03/2026" << DischargeList::DataFinalInvalida << "edtDataFinal";
}

void tst_Listas::theDischargePeriodIsChecked()
{
    QFETCH(QString, inicio);
    QFETCH(QString, fim);
    QFETCH(QString, mensagem);
    QFETCH(QString, foco);
    Desk d;
    TfrmVisualizaAltaPacientes tela(d.s.session(), nullptr, d.ontem, d.ontem);
    tela.setAttribute(Qt::WA_DeleteOnClose, false);
    // The window must be shown and active for the focus check to mean anything.
    showActive(&tela);
    tela.startDate()->setText(inicio);
    tela.endDate()->setText(fim);
    click(&tela, "btnPesquisar");
    QCOMPARE(d.dialogs.lastText(), mensagem);
    if (!foco.isEmpty()) {
        QCOMPARE(focused(), foco);
        // A failed check keeps the one row of yesterday's period loaded by the constructor.
        QCOMPARE(tela.discharges()->rowCountShown(), 1); // the former rows stay
    }
}

void tst_Listas::typingAPatientsNameGoesToIt()
{
    Desk d;
    TfrmVisualizaPacientesInternados internados(d.s.session());
    internados.setAttribute(Qt::WA_DeleteOnClose, false);
    QCOMPARE(internados.admissions()->currentValue(QStringLiteral("NM_PACIENTE")).toString().trimmed(),
             QStringLiteral("Ana Souza"));
    // Typing in the grid moves to the first name starting with the letters typed so far: "ca"
    // reaches Carla.
    QTest::keyClicks(internados.admissions(), QStringLiteral("ca"));
    QCOMPARE(internados.admissions()->currentValue(QStringLiteral("NM_PACIENTE")).toString().trimmed(),
             QStringLiteral("Carla Dias"));

    // The discharge list searches its name column: Bruno's first discharge.
    TfrmVisualizaAltaPacientes altas(d.s.session(), nullptr, d.ontem.addDays(-1), d.ontem);
    altas.setAttribute(Qt::WA_DeleteOnClose, false);
    // Starts from row 1 so that reaching row 0, the first discharge, shows the search moved the
    // row.
    altas.discharges()->setCurrentRowIndex(1);
    QTest::keyClicks(altas.discharges(), QStringLiteral("Bru"));
    QCOMPARE(altas.discharges()->currentValue(QStringLiteral("CD_ALTA")).toInt(), d.altaPrimeira);
    // Nothing starts with what was typed: the row stays.
    QTest::keyClicks(altas.discharges(), QStringLiteral("x"));
    QCOMPARE(altas.discharges()->currentValue(QStringLiteral("CD_ALTA")).toInt(), d.altaPrimeira);
}

void tst_Listas::bothListsPrintWhatTheyShow()
{
    Desk d;
    ReportOutputRecorder reports;
    TfrmVisualizaPacientesInternados internados(d.s.session());
    internados.setAttribute(Qt::WA_DeleteOnClose, false);
    internados.printButton()->click();
    QCOMPARE(reports.outputs().size(), 1);
    QString text = ReportText::render(reports.last().document);
    // Each detail line starts with the admission code and the name.
    QVERIFY2(text.contains(QStringLiteral("detail: %1 | Ana Souza | ").arg(d.admAna)), qPrintable(text));
    QVERIFY(text.indexOf(QStringLiteral("Ana Souza")) < text.indexOf(QStringLiteral("Carla Dias")));
    QVERIFY(!text.contains(QStringLiteral("Bruno Lima")));
    // The inpatient report ends with the count of the two listed.
    QVERIFY(text.contains(QStringLiteral("Total de clientes internados: 2")));

    // The discharges of the period last searched, Bruno's two by moment.
    TfrmVisualizaAltaPacientes altas(d.s.session(), nullptr, d.ontem.addDays(-1), d.ontem);
    altas.setAttribute(Qt::WA_DeleteOnClose, false);
    altas.printButton()->click();
    QCOMPARE(reports.outputs().size(), 2);
    text = ReportText::render(reports.last().document);
    // The header gives the period the screen was built with, as dd/MM/yyyy.
    QVERIFY2(text.contains(QStringLiteral("Período: %1 a %2")
                               .arg(d.ontem.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")),
                                    d.ontem.toString(QStringLiteral("dd/MM/yyyy")))),
             qPrintable(text));
    QCOMPARE(text.count(QStringLiteral("| Bruno Lima |")), 2);
    // Bruno's earlier discharge, at 10:00, prints before the 23:59 one.
    QVERIFY(text.indexOf(QStringLiteral("10:00")) < text.indexOf(QStringLiteral("23:59")));
    QVERIFY(text.contains(QStringLiteral("Total de altas no período: 2")));
}

CORVALIS_TEST_MAIN(tst_Listas)
#include "tst_Listas.moc"
