/*
 * Qt Test suite for the main MDI window. Before each test function or data row, init builds a
 * fresh test database, a connection to it, an admin session, the screen catalog and a new main
 * window, in that order; cleanup tears them down in reverse. The tests check the menu tree against
 * a fixed table and the tag of every action. They cover visibility that QXAfterConnect derives
 * from configuration and data, how actions open screens as MDI subwindows or print directly,
 * single-instance commands, login refusals, and parsing of the client library version.
 * DialogRecorder and ReportOutputRecorder let the tests read the messages and report outputs
 * produced while they run.
 */
#include "DialogRecorder.h"
#include "ReportOutputRecorder.h"
#include "TestDatabase.h"
#include "TestMain.h"

#include "ProgramStart.h"
#include "ScreenCatalog.h"
#include "TfrmPrincipal.h"
#include "TfrmSobreQXInternacao.h"
#include "db/FirebirdClient.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "system/TadpInstanceControl.h"
#include "ui/LoginDialog.h"
#include "ui/ScreenNotAvailableWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// The menu as the users know it: path (captions joined by ">"), shortcut,
// and whether the entry is visible. Hidden submenus hide what is under them.
struct ExpectedEntry
{
    // A UTF-16 literal, so accented captions compare exactly with QAction::text(); the '&'
    // mnemonic markers stay in because text() keeps them.
    const char16_t *path;
    // Compared with QKeySequence::toString(), for example "F8"; an empty string requires that the
    // action has no shortcut.
    const char *shortcut;
    // Expected combined visibility of every level on the path, as find() computes it, not only the
    // visibility of the leaf action.
    bool visible;
};

// The row count is also the expected number of leaf entries in the whole menu bar, so a new menu
// entry needs a row here or the count check fails.
const ExpectedEntry expectedMenu[] = {
    {u"&Cadastros>&Clientes>&Clientes", "", true},
    {u"&Cadastros>&Clientes>&Ativar/Desativar cliente", "", true},
    {u"&Cadastros>Co&nvênios", "", true},
    {u"&Cadastros>&Profissões", "", false},
    {u"&Cadastros>&Médicos>&Médico", "", true},
    {u"&Cadastros>Es&pecialidades>&Especialidades", "", true},
    {u"&Cadastros>Es&pecialidades>&Relacionar esp. SUS e Hospitalar", "", true},
    {u"&Cadastros>&Setores", "", true},
    {u"&Cadastros>Q&uarto/Leito>&Tipo de quarto", "", true},
    {u"&Cadastros>Q&uarto/Leito>&Quarto", "", true},
    {u"&Cadastros>Q&uarto/Leito>&Leito", "", true},
    {u"&Cadastros>Q&uarto/Leito>C&onfigurações do quarto>&Itens do quarto", "", true},
    {u"&Cadastros>Q&uarto/Leito>C&onfigurações do quarto>&Configurar o quarto", "", true},
    {u"&Cadastros>Q&uarto/Leito>C&onfigurações do quarto>C&onf. Valores Aposento", "", true},
    {u"&Cadastros>Q&uarto/Leito>Q&uarto e leito seqüencial", "", true},
    {u"&Cadastros>Tip&o de internamento", "", true},
    {u"&Cadastros>&Tipos de altas", "", true},
    {u"&Cadastros>C&idades", "", true},
    {u"&Cadastros>Ta&xas de internamento", "", true},
    {u"&Internamentos>&Interna cliente", "", true},
    {u"&Internamentos>&Controle de altas>&Alta de clientes", "", true},
    {u"&Internamentos>&Controle de altas>&Retorno de alta", "", true},
    {u"&Internamentos>&Controle de altas>A&lteração de registros de retorno de alta", "", false},
    {u"&Internamentos>&Transferência de clientes (gera histórico do cliente)", "", true},
    {u"&Internamentos>Internação/Pronto Aten&dimento>&Transferência de clientes para pronto atendimento", "", true},
    {u"&Internamentos>Internação/Pronto Aten&dimento>&Retorno de tranferência para Pronto Atendimento", "", true},
    {u"&Internamentos>&Alterações (não gera histórico do cliente)>&Altera dados da internação", "", true},
    {u"&Internamentos>&Alterações (não gera histórico do cliente)>A&ltera data da internação", "", true},
    {u"&Internamentos>&Partos", "", true},
    {u"&Internamentos>Ta&xas do internamento", "", true},
    {u"&Internamentos>Dad&os complementares do internamento", "", true},
    {u"&Internamentos>&Solicitação de exames dos internados", "", true},
    {u"&Internamentos>Canc&elar internação", "", true},
    {u"&Internamentos>&Visualiza historico do cliente", "F8", true},
    {u"&Internamentos>Vis&ualiza clientes que receberam alta", "F10", true},
    {u"&Internamentos>Visua&liza clientes internados", "F11", true},
    {u"&Internamentos>Visuali&za status de leitos e setores", "F12", true},
    {u"&Relatórios>Ca&dastrais >&Médicos", "", true},
    {u"&Relatórios>&Clientes internados neste momento", "", true},
    {u"&Relatórios>&Listagem de prontuários", "", true},
    {u"&Relatórios>Interna&mentos por dia", "", true},
    {u"&Relatórios>Lista&gem de internamentos", "", true},
    {u"&Relatórios>Internações c&om procedimento e cid", "", true},
    {u"&Relatórios>&Internações dia no período", "", true},
    {u"&Relatórios>&Altas, óbitos e transferências no período", "", true},
    {u"&Relatórios>Clien&tes que internaram no hospital - período", "", true},
    {u"&Relatórios>Int&ernações por convênio", "", true},
    {u"&Relatórios>Li&stagem de tranferências externas", "", true},
    {u"&Relatórios>Inte&rnamentos (Nome e Idade)", "", true},
    {u"&Relatórios>Partos e cesáreas", "", true},
    {u"&Relatórios>Listagem de internados - Contato", "", true},
    {u"&Relatórios>&Hospitalizados, altas, tranferências e óbitos - listagem", "", true},
    {u"&Relatórios>&Plantão hospitalar - anúncios", "", true},
    {u"&Relatórios>I&nterdições>&Interdições por setor", "", true},
    {u"&Relatórios>I&nterdições>I&nterdições por quarto", "", true},
    {u"&Relatórios>I&nterdições>In&terdições por leito", "", true},
    {u"&Relatórios>Li&vro de clientes internados", "", true},
    {u"&Relatórios>&Fatura do cliente", "", true},
    {u"I&mpressos>&Impressos", "", true},
    {u"I&mpressos>&Mapa de dietas", "", true},
    {u"I&mpressos>&Pedido de consulta", "", true},
    {u"I&mpressos>&Ocupação de leitos", "", true},
    {u"&Estatística Hospitalar>C&omplementa estatística cirúrgica/anestésica", "", true},
    {u"&Estatística Hospitalar>&Censo diário", "", true},
    {u"&Estatística Hospitalar>C&enso mensal", "", true},
    {u"&Estatística Hospitalar>E&statística Geral", "", true},
    {u"&Estatística Hospitalar>E&missão de CIH", "", true},
    {u"&Estatística Hospitalar>&Gerar dados estatísticos", "", true},
    {u"&Utilitários>&Interdições>&Inicia interdição", "", false},
    {u"&Utilitários>&Interdições>&Encerra interdição", "", false},
    {u"&Utilitários>&Sumarização de movimentos>S&umariza setor, quarto e leito", "", true},
    {u"&Utilitários>&Prontuários>&Correção de prontuários", "", false},
    {u"&Utilitários>&Prontuários>&Altera prontuário do cliente", "", false},
    {u"&Utilitários>&Relatórios>&Relatório geral de permissões", "", false},
    {u"&Utilitários>&Relatórios>R&elatório de máquinas", "", false},
    {u"&Utilitários>&Atualização de tabelas externas", "", true},
    {u"&Utilitários>I&nternamentos>&Completa dados do internamento", "", false},
    {u"&Utilitários>I&nternamentos>&Alterações pós alta", "", true},
    {u"&Utilitários>&CIH", "", true},
    {u"&Utilitários>E&xportar internamentos - SUS", "", true},
    {u"&Utilitários>Mensagens &HL7 pendentes", "", true},
    {u"&Utilitários>P&esquisa clientes pela carteira do convênio", "F1", false},
    {u"&Utilitários>&Backup", "", true},
    {u"&Utilitários>&Manutenção do Sistema", "", true},
    {u"C&onfigurações>&Informações da empresa", "", true},
    {u"C&onfigurações>&Cabeçalho dos relatórios", "", true},
    {u"C&onfigurações>&Usuários>&Cadastro", "", true},
    {u"C&onfigurações>&Usuários>&Alteração de senha", "", true},
    {u"C&onfigurações>&Usuários>Ca&dastramento de restrições", "", true},
    {u"C&onfigurações>&Usuários>C&onfigurar restrições", "", true},
    {u"C&onfigurações>&Relatórios>&Impressos emitidos no internamento", "", true},
    {u"C&onfigurações>Co&nfigurações do sistema", "", true},
    {u"C&onfigurações>Con&figura conexão", "", true},
    {u"C&onfigurações>Confi&gura servidor", "", false},
    {u"I&nformação>&Versão", "", true},
    {u"I&nformação>&Gerais", "", true},
    {u"&Antigo>&Internações no período", "", false},
    {u"&Antigo>&Pesquisa de internações", "", false},
    {u"&Antigo>&Livro de internamentos", "", false},
};

// Finds the action at a path; also answers whether every level is visible.
QAction *find(QMenuBar *bar, const QStringList &path, bool *visible)
{
    *visible = true;
    // The search starts from the top-level actions of the menu bar, and each caption in the path
    // moves one level down.
    QList<QAction *> level = bar->actions();
    QAction *found = nullptr;
    for (const QString &caption : path) {
        // Reset at every level, so a match from the level above can never be returned for a
        // caption that is missing below.
        found = nullptr;
        for (QAction *action : level) {
            // Exact comparison, mnemonics included; if two siblings share a caption, the first one
            // wins.
            if (action->text() == caption) {
                found = action;
                break;
            }
        }
        // A path that breaks off at any level yields null, and the test reports it as missing.
        if (!found)
            return nullptr;
        *visible = *visible && found->isVisible();
        // Only an action that carries a submenu opens the next level. When a path ends on a
        // submenu, its menuAction is what gets returned.
        if (found->menu())
            level = found->menu()->actions();
    }
    return found;
}

// Counts leaf entries recursively; separators count for nothing, and a submenu counts as its
// leaves, never as itself. For example, two leaves, a separator and a submenu with three leaves
// give 5.
int countEntries(const QList<QAction *> &actions)
{
    int n = 0;
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        n += action->menu() ? countEntries(action->menu()->actions()) : 1;
    }
    return n;
}

} // namespace

// Each slot is a Qt Test case. The fixture members are rebuilt per case through init and cleanup,
// so no case sees windows or data left by another.
class tst_MainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function and before every data row of a data-driven
    // test.
    void init();
    // Qt Test calls this after every function and after every row, even when a check failed.
    void cleanup();
    void captionAndTitle();
    void menuHasEveryEntry();
    void actionTags();
    void afterConnectHidesTheInvoiceReport_data();
    void afterConnectHidesTheInvoiceReport();
    void oldSystemMenuFollowsItsData();
    void clientRegisterActionIsStoredPerUser();
    void laterScreensSayTheyAreNotAvailable();
    void stayEntriesOpenTheirScreens_data();
    void stayEntriesOpenTheirScreens();
    void generalInformationShowsTheMachine();
    void closeAllScreensOnRequest();
    void screenRefusedOnOpeningLeavesNoWindow();
    void loginRefusalDoesNotSayWhichHalfWasWrong();
    void closingAScreenTakesItsFrame_data();
    void closingAScreenTakesItsFrame();
    void windowTitlesCarryNoProgramSuffix();
    void aboutShowsTheClientLibraryVersion_data();
    void aboutShowsTheClientLibraryVersion();

private:
    // Held as unique_ptr so cleanup can choose the order of destruction. The window is built from
    // the session, the session from the connection, and the connection from the database targets.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<TFrmConecta> m_conecta;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<TfrmPrincipal> m_window;
};

void tst_MainWindow::init()
{
    m_db = std::make_unique<TestDatabase>();
    ConnectionSettings settings;
    settings.main = m_db->mainTarget();
    settings.sus = m_db->susTarget();
    // Both the main and the SUS targets come from the same test database.
    m_conecta = std::make_unique<TFrmConecta>(settings, QStringLiteral("janela"));
    // The connection must be open first, because the user lookup on the next line reads through
    // SQLCnPrincipal.
    m_conecta->conectar();
    UserAccount admin = UserDirectory(m_conecta->SQLCnPrincipal()).find(TestDatabase::AdminName);
    m_session = std::make_unique<Session>(*m_conecta, admin);
    // Screens are registered before the window is built; the tests later open them by class name
    // through the window.
    registerScreens();
    m_window = std::make_unique<TfrmPrincipal>(*m_session);
}

void tst_MainWindow::cleanup()
{
    // Destroyed in reverse order of creation, so no object outlives the one it was built from.
    m_window.reset();
    m_session.reset();
    m_conecta.reset();
    m_db.reset();
}

void tst_MainWindow::captionAndTitle()
{
    // The main window title is longer than ApplicationTitle. The two are checked apart because
    // ApplicationTitle also becomes the application name.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Corvalis - Controle de Internamentos Hospitalares"));
    QCOMPARE(TfrmPrincipal::ApplicationTitle, QStringLiteral("Corvalis - Controle de Internamentos"));
}

void tst_MainWindow::menuHasEveryEntry()
{
    // Applies the rules that depend on the database; without this call, the visibility checks
    // would only see the state right after construction.
    m_window->QXAfterConnect();
    for (const ExpectedEntry &entry : expectedMenu) {
        // Turns the char16_t literal into a QString so it can be split.
        const QString path = QStringView(entry.path).toString();
        bool visible = false;
        // Splitting on '>' gives one caption per menu level, in the form find() expects.
        QAction *action = find(m_window->menuBar(), path.split(u'>'), &visible);
        QVERIFY2(action, qPrintable(QStringLiteral("missing: ") + path));
        QVERIFY2(visible == entry.visible, qPrintable(QStringLiteral("visibility of ") + path));
        // A shortcut present on an action but missing from the table fails this comparison as
        // well.
        QCOMPARE(action->shortcut().toString(), QString::fromLatin1(entry.shortcut));
    }
    // Every table row was found above, and this check also rules out extra entries that the table
    // does not list.
    QCOMPARE(countEntries(m_window->menuBar()->actions()), int(std::size(expectedMenu)));
    // These must be disabled even where visible; for example, actCabecalhoRelatorios appears as
    // visible in the table.
    QVERIFY(!m_window->actionNamed(QStringLiteral("actRelatorioPermissoes"))->isEnabled());
    QVERIFY(!m_window->actionNamed(QStringLiteral("actCabecalhoRelatorios"))->isEnabled());
    QVERIFY(!m_window->actionNamed(QStringLiteral("actPesquisaClientesCarteiraConvenio"))->isEnabled());
    // For these two, only existence by object name is checked.
    QVERIFY(m_window->actionNamed(QStringLiteral("actSumarizaMovimentosInternacao")));
    QVERIFY(m_window->actionNamed(QStringLiteral("actAlteraCartaoCliente")));
}

void tst_MainWindow::actionTags()
{
    // Object names whose "tag" property must be -1.
    const QStringList minusOne = {QStringLiteral("ActionEspecialidades"),   QStringLiteral("ActionSetores"),
                                  QStringLiteral("ActionQuarto"),           QStringLiteral("ActionTiposDeAltas"),
                                  QStringLiteral("ActionCidades"),          QStringLiteral("actCadastraRestricoes"),
                                  QStringLiteral("actConfiguraRestricoes"), QStringLiteral("actConfigSistema")};
    const QStringList high = {QStringLiteral("actConfigConexao"), QStringLiteral("actConfigServidor")};
    // Every action of the window is checked. An action in neither list must carry 0, and a missing
    // "tag" property gives an invalid QVariant whose toInt() is 0, so it also passes as 0.
    for (QAction *action : m_window->actions()) {
        // The minusOne list is consulted first, then the high list.
        const int expected = minusOne.contains(action->objectName()) ? -1
            : high.contains(action->objectName())                    ? 9999
                                                                     : 0;
        QVERIFY2(action->property("tag").toInt() == expected, qPrintable(action->objectName()));
    }
}

// Rows map the stored value to the report's visibility: "T" hides it, while "F" and an absent
// setting both show it.
void tst_MainWindow::afterConnectHidesTheInvoiceReport_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("visible");
    QTest::newRow("T") << "T" << false;
    QTest::newRow("F") << "F" << true;
    QTest::newRow("unset") << "" << true;
}

void tst_MainWindow::afterConnectHidesTheInvoiceReport()
{
    QFETCH(QString, value);
    QFETCH(bool, visible);
    // Removes any existing row first, so the "unset" row really has none, whatever the test
    // database seeds.
    m_db->connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA WHERE CAMPO = 'FL_FATURAMENTO_INTEGRADO'"));
    // An empty value skips the write, which leaves the setting absent.
    if (!value.isEmpty())
        m_session->services().config.GloSetConfigSystemValue(
            QStringLiteral("EMPRESA"), QStringLiteral("FL_FATURAMENTO_INTEGRADO"), QStringLiteral("1"), value);
    // Visibility is only re-read here, after the configuration change.
    m_window->QXAfterConnect();
    QCOMPARE(m_window->actionNamed(QStringLiteral("actRelFaturaCliente"))->isVisible(), visible);
}

void tst_MainWindow::oldSystemMenuFollowsItsData()
{
    m_window->QXAfterConnect();
    // menuAtPath returns the QMenu, and its menuAction carries the visibility of the whole
    // submenu.
    QAction *antigo = m_window->menuAtPath({QStringLiteral("&Antigo")})->menuAction();
    // With the fresh database, the submenu stays hidden.
    QVERIFY(!antigo->isVisible());
    Connection &c = m_db->connection();
    // One client and one admission that points to it (CLIENTE = 1) are enough to change what
    // QXAfterConnect decides.
    c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME) VALUES (1, 'ANTIGO')"));
    c.execute(QStringLiteral("INSERT INTO INTERNA (INTERNA, CLIENTE) VALUES (1, 1)"));
    // A second call re-evaluates on the same window and changes the same action object that was
    // fetched above.
    m_window->QXAfterConnect();
    QVERIFY(antigo->isVisible());
}

void tst_MainWindow::clientRegisterActionIsStoredPerUser()
{
    // The setting is keyed by the connected user's numeric id, as text.
    const QString user = QString::number(m_session->GetUserConnected());
    auto stored = [&] {
        return m_session->services().config.GloGetConfigSystemValue(
            QStringLiteral("EMPRESA"), QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"), QStringLiteral("1"), user);
    };
    // Triggering the admission action stores "1" for this user.
    m_window->actionNamed(QStringLiteral("actInternaCliente"))->trigger();
    QCOMPARE(stored(), QStringLiteral("1"));
    // The client register action then overwrites the same key with "0"; the order of these two
    // triggers is what the comparisons rely on.
    m_window->actionNamed(QStringLiteral("ActionCadClientes"))->trigger();
    QCOMPARE(stored(), QStringLiteral("0"));
    // Another user's value is not touched.
    QCOMPARE(m_session->services().config.GloGetConfigSystemValue(QStringLiteral("EMPRESA"),
                                                                  QStringLiteral("FL_ACAO_CADASTRO_CLIENTE"),
                                                                  QStringLiteral("1"), QStringLiteral("999")),
             QString());
}

void tst_MainWindow::laterScreensSayTheyAreNotAvailable()
{
    // Every entry of the menu has its screen in this build; a screen class the
    // build does not have still opens the notice, once.
    const QString caption = QStringLiteral("Tela de uma versão futura");
    // Opens a screen by class name and caption. A class with no registered screen gets the notice
    // window instead.
    m_window->ExibeForm(QStringLiteral("TfrmTelaDeVersaoFutura"), caption);
    // The second request for the same class must not add a window.
    m_window->ExibeForm(QStringLiteral("TfrmTelaDeVersaoFutura"), caption); // one window per screen
    const QList<QMdiSubWindow *> windows = m_window->mdiArea()->subWindowList();
    // Each test starts with an empty MDI area, so exactly one window means the repeat was
    // absorbed.
    QCOMPARE(windows.size(), 1);
    auto *placeholder = qobject_cast<ScreenNotAvailableWindow *>(windows.first()->widget());
    QVERIFY(placeholder);
    QCOMPARE(placeholder->windowTitle(), caption);
    // The label text is built from the caption by ScreenNotAvailableWindow::message.
    QCOMPARE(placeholder->findChild<QLabel *>(QStringLiteral("lblMensagem"))->text(),
             ScreenNotAvailableWindow::message(caption));

    // The patient history (F8) is a screen of this build.
    m_window->actionNamed(QStringLiteral("actVisualizaHistoricoCliente"))->trigger();
    // A second, different screen adds a window next to the notice rather than replacing it.
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 2);
    QCOMPARE(m_window->mdiArea()->subWindowList().last()->widget()->objectName(),
             QStringLiteral("frmHistoricoPaciente"));

    // An entry of a screen this build has opens the screen itself, as a child window.
    m_window->actionNamed(QStringLiteral("actConfValorTipoQuarto"))->trigger();
    // A third window opens, and the check below requires it to be the real screen, not the notice.
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 3);
    QVERIFY(!qobject_cast<ScreenNotAvailableWindow *>(m_window->mdiArea()->subWindowList().last()->widget()));

    // A print entry of a screen this build has prints at once, without a window.
    test::ReportOutputRecorder reports;
    m_window->actionNamed(QStringLiteral("actMapaDietas"))->trigger();
    // Polls until the output arrives or Qt Test's default timeout expires, since it may only come
    // after events are processed.
    QTRY_COMPARE(reports.outputs().size(), 1);
    QVERIFY(reports.last().printed);
    // Printing left the window count unchanged.
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 3);
}

void tst_MainWindow::stayEntriesOpenTheirScreens_data()
{
    // Each row pairs an action's object name with the class name of the screen it must open.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("screen");
    QTest::newRow("transfer to emergency care") << "actTransfProntoAtendimentoHist"
                                                << "TfrmTransfereInternaProntoAtendimento";
    QTest::newRow("return from emergency care") << "actRetornaTransferenciaProntoAtendimento"
                                                << "TfrmRetornaProntoAtendimentoInternacao";
    QTest::newRow("births") << "actPartos"
                            << "TfrmPartos";
    QTest::newRow("fees") << "actTaxasInternamento"
                          << "TfrmTaxasInternamento";
    QTest::newRow("complementary data") << "actDadosComplementaresInternamento"
                                        << "TfrmComplementaDadosInternacao";
    QTest::newRow("exam requests") << "actSolicitacaoExamesInternados"
                                   << "TfrmSolicitacaoExamesInternacao";
    QTest::newRow("surgical statistics") << "actEstCirurgiaAnestesiologia"
                                         << "TfrmComplementaEstatisticaAnestesiologia";
}

// The entries of an admission's stay open their screens, no longer a
// "not available yet" window.
void tst_MainWindow::stayEntriesOpenTheirScreens()
{
    QFETCH(QString, action);
    QFETCH(QString, screen);
    // Any message box during opening would end up in the recorder and fail the last check.
    DialogRecorder recorder;
    m_window->actionNamed(action)->trigger();
    // The window starts empty, so exactly one subwindow means that one screen opened.
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
    // The window is looked up by screen class, so opening the wrong screen fails here.
    QMdiSubWindow *window = m_window->windowOfClass(screen);
    QVERIFY(window);
    QVERIFY(!qobject_cast<ScreenNotAvailableWindow *>(window->widget()));
    QVERIFY(recorder.messages().isEmpty());
}

void tst_MainWindow::generalInformationShowsTheMachine()
{
    // Opens the general information screen and finds it by its class name.
    m_window->actionNamed(QStringLiteral("actGerais"))->trigger();
    QMdiSubWindow *window = m_window->windowOfClass(QStringLiteral("TfrmInformacoesGerais"));
    QVERIFY(window);
    QWidget *screen = window->widget();
    QCOMPARE(screen->windowTitle(), QStringLiteral("Informações gerais"));
    // The connection box shows the display text of the main database target.
    QCOMPARE(screen->findChild<QLineEdit *>(QStringLiteral("edtConexao"))->text(), m_db->mainTarget().displayText());
    // Each machine detail box must exist, be filled and be read-only.
    for (const char *name : {"edtNomeComputador", "edtEnderecoIP", "edtProcessador", "edtMemoria", "edtVersaoWindows",
                             "edtDisco", "edtUsuarioComputador"}) {
        auto *box = screen->findChild<QLineEdit *>(QString::fromLatin1(name));
        // The null test comes before text(), so a missing box fails with its name instead of
        // crashing.
        QVERIFY2(box && !box->text().isEmpty(), name);
        QVERIFY(box->isReadOnly());
    }
}

void tst_MainWindow::closeAllScreensOnRequest()
{
    // The key carries the process id, so separate test processes get separate keys; it is set
    // before either control is built.
    qputenv("CORVALIS_INSTANCE_KEY",
            QByteArray("corvalis-teste-") + QByteArray::number(QCoreApplication::applicationPid()));
    TadpInstanceControl instance;
    // The first control holds the instance, and the second one below is refused while it does.
    QVERIFY(instance.acquire());
    TadpInstanceControl second;
    QVERIFY(!second.acquire()); // a second copy on this computer is refused
    // The window is the context object, so the connection goes away when the window is destroyed.
    QObject::connect(&instance, &TadpInstanceControl::commandReceived, m_window.get(), [this](const QString &command) {
        if (command == TadpInstanceControl::CloseAllCommand)
            m_window->closeAllScreens();
    });
    m_window->show();
    m_window->actionNamed(QStringLiteral("actGerais"))->trigger();
    m_window->actionNamed(QStringLiteral("actSolicitacaoExamesInternados"))->trigger();
    // Two screens are open before the close command arrives.
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 2);

    // The spy is attached before the command is sent, so the one delivery is counted.
    QSignalSpy received(&instance, &TadpInstanceControl::commandReceived);
    bool sent = false;
    // The command is sent from a separate thread, so this thread stays free to run the event loop
    // inside QTRY_COMPARE.
    QThread *sender
        = QThread::create([&sent] { sent = TadpInstanceControl::sendCommand(TadpInstanceControl::CloseAllCommand); });
    sender->start();
    QTRY_COMPARE(received.size(), 1);
    // The flag is read only after wait() has returned, once the thread has finished; a thread
    // still running after 5000 ms fails the test.
    QVERIFY(sender->wait(5000));
    delete sender;
    QVERIFY(sent);
    // Retried, because the subwindows may only go away after events are processed.
    QTRY_COMPARE(m_window->mdiArea()->subWindowList().size(), 0);
}

// The discharge screen with nobody in hospital says so and closes: its
// window goes with it, and the next try asks again.
void tst_MainWindow::screenRefusedOnOpeningLeavesNoWindow()
{
    DialogRecorder recorder;
    m_window->show();
    // The recorder is never cleared in this loop, so the message count must be 1 after the first
    // try and 2 after the second. This shows the screen refuses again instead of reusing a window.
    for (int vez = 1; vez <= 2; ++vez) {
        m_window->actionNamed(QStringLiteral("actAltaClientes"))->trigger();
        QCOMPARE(recorder.messages().size(), vez);
        QCOMPARE(recorder.lastText(), QStringLiteral("Não existem clientes internados nesse momento"));
        // After each refusal, no subwindow remains.
        QTRY_COMPARE(m_window->mdiArea()->subWindowList().size(), 0);
    }
}

void tst_MainWindow::loginRefusalDoesNotSayWhichHalfWasWrong()
{
    DialogRecorder recorder;
    // One attempt with an unknown user and the right password, one with the right user and a wrong
    // password, and one with both right.
    const struct
    {
        const char *user;
        QString password;
        bool accepted;
    } attempts[] = {
        {"ninguem", TestDatabase::AdminPassword, false},
        {"admin", QStringLiteral("errada"), false},
        {"admin", TestDatabase::AdminPassword, true},
    };
    for (const auto &attempt : attempts) {
        // Cleared so each attempt counts only its own messages.
        recorder.clear();
        // A new dialog per attempt, so no field keeps text from the previous try.
        LoginDialog login(m_conecta->SQLCnPrincipal(), QStringLiteral("teste"));
        login.show();
        login.findChild<QLineEdit *>(QStringLiteral("edtUsuario"))->setText(QString::fromLatin1(attempt.user));
        auto *senha = login.findChild<QLineEdit *>(QStringLiteral("edtSenha"));
        senha->setText(attempt.password);
        QTest::mouseClick(login.findChild<QPushButton *>(QStringLiteral("btnEntrar")), Qt::LeftButton);
        // The accepted attempt must show no message and give a valid account.
        if (attempt.accepted) {
            QCOMPARE(login.result(), int(QDialog::Accepted));
            QVERIFY(recorder.messages().isEmpty());
            QVERIFY(login.account().isValid());
        } else {
            QCOMPARE(recorder.messages().size(), 1);
            // Both refusals must show the same RefusalText, so the message cannot reveal which
            // field was wrong.
            QCOMPARE(recorder.lastText(), LoginDialog::RefusalText);
            QCOMPARE(recorder.messages().first().title, QStringLiteral("Acesso negado"));
            // After a refusal, the password field is emptied and the dialog stays open for another
            // try.
            QVERIFY(senha->text().isEmpty());
            QVERIFY(login.isVisible());
        }
    }
}

void tst_MainWindow::closingAScreenTakesItsFrame_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("how");
    // Each row names the action to trigger and how the screen ends: the btnFechar button, the
    // Escape key, or a direct close().
    QTest::newRow("register, Fechar") << "ActionSetores"
                                      << "btnFechar";
    QTest::newRow("register, Esc") << "ActionSetores"
                                   << "Esc";
    QTest::newRow("general information, closed by itself") << "actGerais"
                                                           << "close";
    QTest::newRow("screen of a later version, closed by itself") << "actVisualizaHistoricoCliente"
                                                                 << "close";
}

// However a screen ends itself, no empty grey frame stays behind.
void tst_MainWindow::closingAScreenTakesItsFrame()
{
    QFETCH(QString, action);
    QFETCH(QString, how);
    DialogRecorder recorder;
    m_window->show();
    m_window->actionNamed(action)->trigger();
    QCOMPARE(m_window->mdiArea()->subWindowList().size(), 1);
    // The screen widget inside the subwindow is what gets closed, not the subwindow itself.
    QWidget *screen = m_window->mdiArea()->subWindowList().first()->widget();
    QVERIFY(screen);
    // The "how" column picks the way of closing; any value other than these two calls close().
    if (how == u"btnFechar")
        QTest::mouseClick(screen->findChild<QPushButton *>(how), Qt::LeftButton);
    else if (how == u"Esc")
        QTest::keyClick(screen, Qt::Key_Escape);
    else
        screen->close();
    // The frame must disappear as well, not only the screen inside it.
    QTRY_COMPARE(m_window->mdiArea()->subWindowList().size(), 0);
    // On failure, the last message is shown in the test output.
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText())); // nothing typed, nothing asked
}

// The program sets no display name, which window managers append to every
// title (" — Corvalis - Controle de Internamentos"), cutting the screen's own.
void tst_MainWindow::windowTitlesCarryNoProgramSuffix()
{
    // Saved and restored at the end, so later tests see the original name.
    const QString name = QCoreApplication::applicationName();
    // Sets the application name to ApplicationTitle, as the comparison below checks.
    ProgramStart::nameApplication();
    QCOMPARE(QCoreApplication::applicationName(), TfrmPrincipal::ApplicationTitle);
    // A display name never set follows the application name; one set would stay.
    QCoreApplication::setApplicationName(QStringLiteral("outro nome"));
    // Follows Qt's rule that an unset display name falls back to the application name.
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("outro nome"));
    QCoreApplication::setApplicationName(name);
}

void tst_MainWindow::aboutShowsTheClientLibraryVersion_data()
{
    QTest::addColumn<QString>("libraryText");
    QTest::addColumn<QString>("version");
    // The result takes major.minor from the trailing "Firebird X.Y" and adds the last two numbers
    // of the V field. For example, "LI-V6.3.11.33637 Firebird 3.0" gives "3.0.11.33637".
    QTest::newRow("Linux") << "LI-V6.3.11.33637 Firebird 3.0"
                           << "3.0.11.33637";
    QTest::newRow("Windows") << "WI-V6.3.10.33601 Firebird 3.0"
                             << "3.0.10.33601";
    QTest::newRow("a later one") << "LI-V6.3.1.1234 Firebird 4.0"
                                 << "4.0.1.1234";
    // Text that does not follow the usual layout comes back unchanged.
    QTest::newRow("another layout, as it is") << "Firebird/linux AMD64 (access method), version X"
                                              << "Firebird/linux AMD64 (access method), version X";
}

void tst_MainWindow::aboutShowsTheClientLibraryVersion()
{
    QFETCH(QString, libraryText);
    QFETCH(QString, version);
    QCOMPARE(FirebirdClient::versionFromClientText(libraryText), version);

    // The library this program runs on: the engine embedded in this process
    // is the same build, and says its own version.
    const QString engine = m_conecta->SQLCnPrincipal()
                               .scalar(QStringLiteral("SELECT RDB$GET_CONTEXT('SYSTEM', 'ENGINE_VERSION') "
                                                      "FROM RDB$DATABASE"))
                               .toString();
    // The client version must begin with the engine version followed by a dot, for instance
    // "3.0.11" and "3.0.11.33637".
    QVERIFY2(FirebirdClient::clientVersion().startsWith(engine + u'.'), qPrintable(FirebirdClient::clientVersion()));
    // The dialog is built but never shown; its label is read directly.
    TfrmSobreQXInternacao about(*m_session);
    const QString text = about.findChild<QLabel *>(QStringLiteral("lblSobre"))->text();
    QVERIFY2(text.contains(QStringLiteral("Firebird (cliente) ") + FirebirdClient::clientVersion()), qPrintable(text));
    // The raw V-field form must not appear, only the converted version.
    QVERIFY(!text.contains(QStringLiteral("Firebird (cliente) 6.")));
}

// Defines main for this test class. The .moc include is needed because the Q_OBJECT class is
// declared in this .cpp file.
CORVALIS_TEST_MAIN(tst_MainWindow)
#include "tst_MainWindow.moc"
