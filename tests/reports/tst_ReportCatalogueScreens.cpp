// Every screen of the report menu on the demo hospital with some history:
// it previews and prints, and the printed PDF, read back with pdftotext,
// carries the report's title, captions, totals and variables.

#include "DialogRecorder.h"
#include "ReportOutputRecorder.h"
#include "ReportScreens.h"
#include "ReportSpreadsheet.h"
#include "TestMain.h"
#include "TestSession.h"
#include "TfrmModeloRelatorio.h"
#include "db/Connection.h"
#include "services/Session.h"
#include "ui/ScreenRegistry.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Builds one shared fixture on the demo database, then opens each report screen listed in
// screens_data through the screen registry, previews and prints it, and checks that no dialog
// appeared, that both a preview and a print were recorded, and that the text pdfText extracts from
// the printed PDF holds every expected string. Two further slots check that a non-super user is
// turned away from the machines screen, and that a listing's spreadsheet holds one row per detail
// row. Today is read once, so the fixture's times and the start dates set on the screens fall on
// the same day.
const QDate Today = QDate::currentDate();

// Runs pdftotext in layout mode with "-" as the output file, so the text comes back on standard
// output. It waits up to 60 seconds; if the tool fails or times out, whatever text it produced,
// possibly none, is returned, and the containment checks then fail rather than crash.
QString pdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    // Column layout may break a caption over spaces; compare with single spaces.
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

} // namespace

class tst_ReportCatalogueScreens : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every slot of the class, which is what is wanted here, since
        // each screens row reads its PDF back with this tool.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        // Must run before any ScreenRegistry::create call, because the slots create screens by the
        // names in screens_data.
        registerReportScreens();
        // A single session serves the whole class and is only released in cleanupTestCase. Every
        // data row therefore sees all the rows inserted here, and the expected totals count all of
        // them.
        m_db = std::make_unique<TestSession>(TestDatabase::Kind::Demo);
        Connection &c = m_db->connection();
        Fixtures f(c);
        // Four admissions in this room are all made yesterday at 09:00, which backs every total of
        // 4 entries below. The room number is the one the quartos-interditados row expects as
        // "Quarto 9901".
        const int room = f.room(9901, 0, 6);
        const QDateTime yesterday(Today.addDays(-1), QTime(9, 0));
        // The only admission left open. It is the single patient in the "Clientes Internados"
        // total of 1, and screens that take an admission code are pointed at it.
        m_inpatient
            = f.admit(room, 1, yesterday,
                      f.patient(QStringLiteral("PACIENTE INTERNADA"), QDate(1990, 1, 1), QStringLiteral("777")));
        const int discharged = f.admit(room, 2, yesterday, f.patient(QStringLiteral("PACIENTE DE ALTA")));
        // Three discharges follow today at 00:30, 00:40 and 00:50, each with a different code.
        // They back the single counts of altas, transferências and óbitos in the
        // TfrmRelHospitalizadosAlta row, and the total of 3 in TfrmRelAltasObitosPeriodo.
        f.discharge(discharged, QDateTime(Today, QTime(0, 30)), 11);
        const int removed = f.admit(room, 3, yesterday, f.patient(QStringLiteral("PACIENTE REMOVIDO")));
        const int removal = f.discharge(removed, QDateTime(Today, QTime(0, 40)), 31);
        // Linked to the second discharge through its returned code, this gives the destination
        // that the external transfer listing must print.
        c.execute(QStringLiteral("INSERT INTO INT_ALTA_TRANSFERENCIA (ID, CD_ALTA, NM_ENTIDADE_REMOCAO) "
                                 "VALUES (1, ?, 'HOSPITAL REGIONAL')"),
                  {removal});
        const int died = f.admit(room, 4, yesterday, f.patient(QStringLiteral("PACIENTE FALECIDO")));
        f.discharge(died, QDateTime(Today, QTime(0, 50)), 41);
        // The birth is dated one hour after the inpatient's admission. Its weight of 3.4 KG must
        // print as "3,400 kg", and its TP_PARTO of 'N' as "NORMAL".
        c.execute(QStringLiteral("INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, DT_NASCIMENTO, SEXO, PESO, UND_PESO, "
                                 "TP_PARTO, NAT_VIVO, NM_RN) VALUES (1, ?, ?, 'M', 3.4, 'KG', 'N', 'T', 'RN TESTE')"),
                  {m_inpatient, yesterday.addSecs(3600)});
        // One interdiction each for the room's sector, for the room, and for bed 5, all made
        // today. Each of the three interdiction screens therefore totals exactly 1.
        f.interdict('S', f.sectorOfRoom(room), 0, QDateTime(Today, QTime(0, 1)));
        f.interdict('Q', room, 0, QDateTime(Today, QTime(0, 2)));
        f.interdict('L', room, 5, QDateTime(Today, QTime(0, 3)));
        // These three inserts feed the two older screens (Ant). The INTERNA row, dated 2010 with
        // specialty 1, gives "Ano: 2010" and "000001 CLINICA GERAL". SELECT FIRST 1 takes any one
        // client, so no row is inserted if CLIENTES is empty.
        c.execute(QStringLiteral("INSERT INTO ESPECIALIDADES (CODIGO, ESPECIALIDADE) VALUES (1, 'CLINICA GERAL')"));
        c.execute(QStringLiteral("INSERT INTO TIPOSAIDA (CODIGO, DESCRICAO) VALUES (1, 'ALTA MELHORADO')"));
        c.execute(QStringLiteral("INSERT INTO INTERNA (INTERNA, CLIENTE, CODI_ESP, DATA, TIPOSAIDA) "
                                 "SELECT FIRST 1 1, REGISTRO, 1, TIMESTAMP '2010-05-04 10:00:00', 1 FROM CLIENTES"));
        // A single machine row gives "ESTACAO-1" and the count of 1 in the TfrmRelMaquinas row.
        c.execute(QStringLiteral("INSERT INTO MAQUINAS (MAC, NOME, DATA) VALUES ('00:11:22:33:44:55', 'ESTACAO-1', ?)"),
                  {QDateTime::currentDateTime()});
    }
    void cleanupTestCase() { m_db.reset(); }

    void screens_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QStringList>("expected");
        // Turns the UTF-16 literals into a QStringList. The screen name serves both as the row tag
        // and as the screen column.
        auto row = [](const char *screen, std::initializer_list<const char16_t *> texts) {
            QStringList l;
            for (const char16_t *t : texts)
                l << QStringView(t).toString();
            QTest::newRow(screen) << QString::fromLatin1(screen) << l;
        };
        row("TfrmRelClientesInternados",
            {u"Relatório de Clientes Internados no Dia", u"Data:", u"PACIENTE INTERNADA",
             u"Total de Registros no Relatório: 1"});
        row("TfrmRelListagemProntuarios",
            {u"Listagem de Prontuários", u"Todos os prontuários", u"Dt. Nascimento", u"PACIENTE INTERNADA",
             u"Total de Registros no Relatório:"});
        row("TfrmRelInternamentosData",
            {u"LISTAGEM DE INTERNAMENTOS NO DIA", u"Total de pacientes que entraram no dia: 4",
             u"Total de entradas no relatório: 4"});
        row("TfrmRelListagemInternamentos",
            {u"Listagem de Internamentos", u"Convênios: Todos os convênios", u"Total de internamentos no período: 4"});
        row("TfrmRelListagemTransfExterna",
            {u"Listagem de Transferência Externa no Período", u"Ordenando por: CLIENTE.", u"HOSPITAL REGIONAL",
             u"Total de transferências no período: 1"});
        row("TfrmRelInternamentoClienteIdade",
            {u"Relatório de Internamentos por Faixa Etária", u"Faixa etária: Todas as faixas etárias.",
             u"Período: Anual.", u"Total de internamentos no relatório:"});
        row("TfrmRelPartosCesareas",
            {u"Relatório de Partos/Cesáreas", u"RN TESTE", u"3,400 kg", u"NORMAL", u"Total de partos no relatório: 1"});
        row("TfrmRelContatoInternado",
            {u"Relatório de Contato de Internados", u"Telefones", u"Total de Registros no Relatório: 4"});
        row("TfrmRelHospitalizadosAlta",
            {u"Relatório de Hospitalizados, Altas, Transferências e Óbitos do Dia",
             u"Total de Clientes Hospitalizados: 1", u"Total de Altas: 1", u"Total de Transferências: 1",
             u"Total de Óbitos: 1", u"com Internações e Altas até às"});
        // The two entity names here are not inserted by initTestCase.
        row("TfrmRelPlantaoHospitalar",
            {u"Plantão Hospitalar da Entidade", u"Associação Bene", u"Hospital São Lucas", u"Total de Óbitos: 1"});
        row("TfrmRelSetoresInterditadosPeriodo",
            {u"SETORES QUE TIVERAM INTERDIÇÕES NO PERÍODO", u"Data Inicial:", u"Total de interdições no período: 1"});
        row("TfrmRelQuartosInterditadosPeriodo",
            {u"QUARTOS QUE TIVERAM INTERDIÇÕES NO PERÍODO", u"Quarto 9901", u"Total de interdições no período: 1"});
        row("TfrmRelLeitosInterditadosPeriodo",
            {u"LEITOS QUE TIVERAM INTERDIÇÕES NO PERÍODO", u"Leito 5", u"Total de interdições no período: 1"});
        row("TfrmRelFaturaCliente",
            {u"Consumo de Material e Medicamento", u"Materiais - Medicamentos", u"Taxas no Internamento",
             u"Diárias no Internamento", u"Valor Total da Fatura:", u"Cliente Ainda Não Recebeu Alta - Fatura Prévia"});
        row("TfrmRelCadMedicos", {u"Cadastro de Médicos", u"Situação", u"Total de Registros no Relatório:"});
        row("TfrmRelMaquinas",
            {u"Relatório de Máquinas que Acessam os Sistemas Corvalis", u"ESTACAO-1",
             u"Quantidade de computadores: 1"});
        row("TfrmRelMapaDietas", {u"Mapa de Dietas - Censo Diário", u"Dieta", u"Total de leitos:"});
        row("TfrmRelPedidodeConsulta", {u"Pedido de Consulta", u"Motivo da consulta:", u"Resposta do consultor:"});
        row("TfrmRelOcupacaoLeitosInformacaoFamiliar",
            {u"Ocupação de Leitos", u"Responsável:", u"PACIENTE INTERNADA", u"Não informado"});
        row("TfrmRelAntInternacoesPeriodo",
            {u"Relatório de Internações no Período", u"CLINICA GERAL", u"Total de internações no relatório: 1"});
        row("TfrmRelInternacoesPeriodo",
            {u"Relatório de Internações", u"Clientes: Todos os clientes",
             u"Quartos e Leitos: Todos os quartos e leitos", u"PACIENTE INTERNADA", u"Total Registros por Dia: 4",
             u"Total de Registros no Relatório:"});
        row("TfrmRelAltasObitosPeriodo",
            {u"Relatório de Altas, Óbitos e Transferências Por Período", u"Tipo de Alta: Todas as altas", u"OBITO",
             u"TRANSFERENCIA", u"Total de Registros no Relatório: 3"});
        row("TfrmRelTotalInternamentosPeriodo",
            {u"Clientes que Internaram no Hospital - Período", u"PACIENTE INTERNADA",
             u"Total de Registros no Relatório: 4"});
        row("TfrmRelIntProcCid",
            {u"Relatório de Internamentos com Procedimento e CID", u"Médicos: Todos os Médicos", u"Convênio:",
             u"Total de Registro no Relatório: 4"});
        row("TfrmRelLivroEncerramento",
            {u"TERMO DE ABERTURA", u"LEGENDA DE MÉDICOS", u"LEGENDA DE QUARTO E LEITO", u"INTERNAMENTOS",
             u"PACIENTE INTERNADA", u"TERMO DE ENCERRAMENTO", u"Ass: Diretor Cliníco Responsável"});
        row("TfrmRelAntLivroInternamentos",
            {u"Livro de Clientes Internados", u"Ano: 2010", u"000001 CLINICA GERAL", u"TERMO DE ENCERRAMENTO"});
    }
    void screens()
    {
        QFETCH(QString, screen);
        QFETCH(QStringList, expected);
        // Records every message dialog raised while the row runs. The check after the run requires
        // none and, on failure, prints the last text.
        DialogRecorder dialogs;
        QTemporaryDir dir;
        // The PDFs are written under the temporary directory, and they are read back before the
        // directory is removed at the end of the slot.
        ReportOutputRecorder outputs(dir.path());
        // The screen is created with the shared session, no parent and no arguments. QPointer is
        // used because deletion on close, including a self-running screen closing itself, nulls it
        // instead of leaving a dangling pointer.
        QPointer<QWidget> widget = ScreenRegistry::instance().create(screen, {m_db->session(), nullptr, {}});
        QVERIFY(widget);
        widget->setAttribute(Qt::WA_DeleteOnClose);
        auto *report = qobject_cast<TfrmModeloRelatorio *>(widget);
        QVERIFY(report);
        // Both look-ups are optional. Where a start date exists it is set to yesterday, so the
        // fixture's admissions fall in the period; where an admission look-up exists it gets the
        // open admission.
        if (auto *first = widget->findChild<TQXMaskEdit *>(QStringLiteral("edtDataInicial")))
            first->setDate(Today.addDays(-1));
        if (auto *admission = widget->findChild<TQXLockup *>(QStringLiteral("QXLkpCD_INTERNAMENTO")))
            admission->setCode(m_inpatient);
        // This may be null for a self-running screen; it is only used in the branch for screens
        // that are shown.
        QPushButton *preview = widget->findChild<QPushButton *>(QStringLiteral("btnVisualizar"));
        // QTRY_VERIFY processes events and retries until the condition holds or its timeout
        // passes. The second creation passes "imprimir" set to true, so the print is recorded
        // alongside the first run's preview.
        if (widget->testAttribute(Qt::WA_DontShowOnScreen)) {
            // A screen that runs itself, then a printing of the same screen.
            QTRY_VERIFY(widget.isNull());
            QPointer<QWidget> printing = ScreenRegistry::instance().create(
                screen, {m_db->session(), nullptr, {{QStringLiteral("imprimir"), true}}});
            printing->setAttribute(Qt::WA_DeleteOnClose);
            QTRY_VERIFY(printing.isNull());
        } else {
            // Preview, then print, then close. Closing deletes the screen because of
            // WA_DeleteOnClose.
            preview->click();
            widget->findChild<QPushButton *>(QStringLiteral("btnImprimir"))->click();
            widget->close();
        }
        QVERIFY2(dialogs.messages().isEmpty(), qPrintable(dialogs.lastText()));
        // At least one unprinted output, the preview, must exist. The first printed output is the
        // PDF that is read.
        QVERIFY(std::any_of(outputs.outputs().cbegin(), outputs.outputs().cend(),
                            [](const auto &o) { return !o.printed; }));
        const auto printed = std::find_if(outputs.outputs().cbegin(), outputs.outputs().cend(),
                                          [](const auto &o) { return o.printed; });
        QVERIFY(printed != outputs.outputs().cend());
        // Printing is asked once (the bed list is shown, then printed, each time it runs).
        const auto prints = std::count_if(outputs.outputs().cbegin(), outputs.outputs().cend(),
                                          [](const auto &o) { return o.printed; });
        // The expected count is 2 for the bed occupation screen and 1 for every other screen.
        QCOMPARE(prints, screen == u"TfrmRelOcupacaoLeitosInformacaoFamiliar" ? 2 : 1);
        const QString text = pdfText(printed->pdf);
        // A failure message shows the missing string and the first 3000 characters of the
        // extracted text.
        for (const QString &e : expected)
            QVERIFY2(text.contains(e), qPrintable(e + u"\n\n" + text.left(3000)));
        // Every printed report must carry the page footer.
        QVERIFY(text.contains(QStringLiteral("Página 1 de")));
    }

    // Entry 14 from the menu, for a user who is not a super user.
    void machinesRefusedToClerks()
    {
        DialogRecorder dialogs;
        ReportOutputRecorder outputs;
        // Code 99 with no other rights set is the non-super user. The session reuses the
        // connection of the shared test session.
        UserAccount clerk;
        clerk.code = 99;
        clerk.name = QStringLiteral("balconista");
        Session session(m_db->session().conecta(), clerk);
        QPointer<QWidget> widget
            = ScreenRegistry::instance().create(QStringLiteral("TfrmRelMaquinas"), {session, nullptr, {}});
        widget->setAttribute(Qt::WA_DeleteOnClose);
        // The screen closes itself after the refusal. The expected message is its only dialog, and
        // nothing is previewed or printed.
        QTRY_VERIFY(widget.isNull());
        QCOMPARE(dialogs.lastText(), QStringLiteral("Esta tela requer privilégios de super usuário"));
        QVERIFY(outputs.outputs().isEmpty());
    }

    // The spreadsheet of a listing: a caption row and one row per detail row.
    void listingSpreadsheet()
    {
        // python3 is used below to open the xlsx and count its rows.
        if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
            QSKIP("python3 is not installed");
        ReportOutputRecorder outputs;
        QPointer<QWidget> widget = ScreenRegistry::instance().create(QStringLiteral("TfrmRelListagemInternamentos"),
                                                                     {m_db->session(), nullptr, {}});
        // This assumes the listing screen has these children; there is no null check here.
        widget->findChild<TQXMaskEdit *>(QStringLiteral("edtDataInicial"))->setDate(Today.addDays(-1));
        widget->findChild<QPushButton *>(QStringLiteral("btnVisualizar"))->click();
        // The preview's document is taken from the recorder after the screen is gone.
        delete widget;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lista.xlsx"));
        // The return value of 4 matches the four admissions of yesterday, one per detail row.
        QCOMPARE(ReportSpreadsheet::write(*outputs.last().document, path), qsizetype(4));
        QProcess p;
        // The script opens the file as a zip, asserts that testzip finds no corrupt member (it
        // returns None), and prints how many "<row " tags sheet1.xml has. That is one caption row
        // plus four detail rows, so 5.
        p.start(QStringLiteral("python3"),
                {QStringLiteral("-c"),
                 QStringLiteral("import re,sys,zipfile\nz=zipfile.ZipFile(sys.argv[1])\nassert z.testzip() is None\n"
                                "print(len(re.findall(r'<row ', z.read('xl/worksheets/sheet1.xml').decode())))"),
                 path});
        p.waitForFinished();
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), QStringLiteral("5"));
    }

private:
    // This holds the demo database session shared by all slots; it is reset in cleanupTestCase.
    std::unique_ptr<TestSession> m_db;
    // The open admission's code, set in initTestCase and used by screens and look-ups.
    int m_inpatient = 0;
};

CORVALIS_TEST_MAIN(tst_ReportCatalogueScreens)
#include "tst_ReportCatalogueScreens.moc"
