// Opens the main window on a fresh demo hospital with screens of the kit in
// front (a register, a search list, the patient search, the system
// configuration, the patient status) and saves pictures of them, so that a
// person can look at captions, layout and clipping.
//
//     corvalis-screen-tour OUTPUT_DIR        (under Xvfb: DISPLAY=:98)

#include "DemoHistory.h"
#include "DemoHospital.h"
#include "ScreenCatalog.h"
#include "TfrmCadClientes.h"
#include "TfrmCadLeito.h"
#include "TfrmConfiguraInternacao.h"
#include "TfrmPrincipal.h"
#include "TfrmStatusCliente.h"
#include "auth/UserDirectory.h"
#include "config/AppPaths.h"
#include "db/DatabaseCreator.h"
#include "db/DatabaseError.h"
#include "db/FirebirdEnvironment.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/Session.h"
#include "ui/Application.h"
#include "ui/Dialogs.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TQXSearch.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace corvalis;

namespace {

void save(QWidget *widget, const QDir &dir, const char *name)
{
    // Pending events are run first, so layout changes, moves and tab switches made just before are
    // painted into the picture.
    QApplication::processEvents();
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    widget->grab().save(path);
    // Each saved path goes to standard output, one per line, so a caller can collect the pictures.
    // Errors go to standard error.
    std::printf("%s\n", qPrintable(path));
}

} // namespace

int main(int argc, char *argv[])
{
    // The application is built before anything else, and Portuguese is loaded so captions are
    // pictured in that language.
    Application app(argc, argv);
    Application::loadPortuguese();
    // The only argument is the output folder. Without it the program exits with 1.
    if (argc < 2) {
        std::fprintf(stderr, "uso: corvalis-screen-tour PASTA\n");
        return 1;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath creates the folder and any parents, and succeeds if they already exist.
    QDir().mkpath(out.path());
    // Both database files live in this temporary folder, so each run starts from empty databases.
    // The folder is removed when `work` is destroyed on return.
    QTemporaryDir work;
    try {
        FirebirdEnvironment::prepare(AppPaths::dataDir());
        ConnectionSettings settings;
        settings.main.path = work.filePath(QStringLiteral("principal.fdb"));
        settings.sus.path = work.filePath(QStringLiteral("sus.fdb"));
        // Both databases are created from their schema scripts before the connection form connects
        // to them.
        DatabaseCreator::create(settings.main, SchemaScripts::mainDatabase());
        DatabaseCreator::create(settings.sus, SchemaScripts::susDatabase());
        TFrmConecta conecta(settings);
        conecta.conectar();
        // The password is a random 64-bit number written in base 36. It is never printed or used
        // again, because the session below is built from the stored user rather than from a login.
        const QString password = QString::number(QRandomGenerator::system()->generate64(), 36);
        UserDirectory(conecta.SQLCnPrincipal()).createUser(QStringLiteral("admin"), password, true);
        DemoHospital(conecta.SQLCnPrincipal()).fill();
        // The user lookup runs after the hospital is filled, and the session is made for that
        // admin row.
        Session session(conecta, UserDirectory(conecta.SQLCnPrincipal()).find(QStringLiteral("admin")));

        registerScreens();
        TfrmPrincipal window(session);
        window.resize(1280, 800);
        window.show();
        // The after-connect step is called by hand once the window is shown. The wait then lets
        // the resulting events run before the first action.
        window.QXAfterConnect();
        QTest::qWait(200);

        window.actionNamed(QStringLiteral("ActionLeito"))->trigger();
        // This relies on the triggered action making its new form the active subwindow, and on
        // that form being of the cast class.
        auto *leito = qobject_cast<TfrmCadLeito *>(window.mdiArea()->activeSubWindow()->widget());
        leito->loadRecord({101, 2});
        window.mdiArea()->activeSubWindow()->move(20, 20);
        save(leito, out, "cadastro-leito");

        window.actionNamed(QStringLiteral("ActionCadClientes"))->trigger();
        QMdiSubWindow *clientesWindow = window.mdiArea()->activeSubWindow();
        auto *clientes = qobject_cast<TfrmCadClientes *>(clientesWindow->widget());
        clientes->loadRecord({3});
        clientesWindow->move(380, 60);
        save(clientes, out, "cadastro-clientes");
        // The whole main window is grabbed after both registers are placed side by side, so one
        // picture shows them together.
        save(&window, out, "principal-cadastros");

        TQXSearch search(conecta.SQLCnPrincipal(), CadastroDefinicoes::roomLookup().search, &window);
        search.show();
        // Subtracting the dialog's own centre from the window's centre centres the search over the
        // main window.
        search.move(window.geometry().center() - search.rect().center());
        QTest::qWait(200);
        save(&search, out, "pesquisa-quartos");

        TfrmPesquisaClientesNovo::Opcoes opcoes;
        opcoes.filtro = TFiltroPesquisaCliente::Todos;
        TfrmPesquisaClientesNovo pacientes(session, &window, opcoes);
        pacientes.show();
        // The search runs with the text already set, so the picture shows a filled result list
        // rather than an empty one.
        pacientes.text()->setText(QStringLiteral("MARIA"));
        pacientes.search();
        QTest::qWait(200);
        save(&pacientes, out, "pesquisa-clientes");

        // Every register the menu opens, one picture each (every page of those with pages).
        const char *registers[]
            = {"actCadConvenios",        "ActionMedico",       "ActionEspecialidades",  "ActionSetores",
               "ActionTipoDeQuarto",     "ActionQuarto",       "ActionItensDoQuarto",   "ActionQuartoELeitoSequencial",
               "actCadTipoInternamento", "ActionTiposDeAltas", "ActionCidades",         "actCadTaxasInternamento",
               "actInformacoesEmpresa",  "actCadUsuario",      "actCadastraRestricoes", "ActionCadClientes"};
        // Each action opens its register, whose subwindow is moved to the same corner. Only the
        // first tab widget found is walked, one picture per tab, named for example
        // "menu-ActionQuarto-0". A register without tabs gets one picture named after the action.
        for (const char *action : registers) {
            window.actionNamed(QString::fromLatin1(action))->trigger();
            QMdiSubWindow *sub = window.mdiArea()->activeSubWindow();
            sub->move(10, 10);
            const QList<QTabWidget *> pages = sub->widget()->findChildren<QTabWidget *>();
            const QByteArray name = QByteArray("menu-") + action;
            if (pages.isEmpty()) {
                save(sub, out, name.constData());
            } else {
                for (int i = 0; i < pages.first()->count(); ++i) {
                    pages.first()->setCurrentIndex(i);
                    save(sub, out, QByteArray(name + '-' + QByteArray::number(i)).constData());
                }
            }
        }

        // The system configuration, one picture per tab.
        window.actionNamed(QStringLiteral("actConfigSistema"))->trigger();
        QMdiSubWindow *configWindow = window.mdiArea()->activeSubWindow();
        configWindow->move(10, 10);
        auto *config = qobject_cast<TfrmConfiguraInternacao *>(configWindow->widget());
        // Two doctors and a specialty of the demo hospital in the lookups of "Gerais".
        const RowSet medicos = conecta.SQLCnPrincipal().select(
            QStringLiteral("SELECT FIRST 2 COD FROM MEDICOS WHERE FL_ATIVO = 'T' ORDER BY COD"));
        const QVariant especialidade = conecta.SQLCnPrincipal().scalar(
            QStringLiteral("SELECT FIRST 1 CD_ESPECIALIDADE FROM GLO_ESPECIALIDADES WHERE FL_ATIVO = 'T'"));
        const char *campos[] = {"QXLkpCD_MEDICO1", "QXLkpCD_MEDICO2"};
        // Up to two physicians fill the two lookup fields in order. If fewer active physicians
        // exist, the remaining fields stay empty.
        for (qsizetype i = 0; i < medicos.size() && i < 2; ++i) {
            auto *medico = config->findChild<TQXLockup *>(QString::fromLatin1(campos[i]));
            // FindRecord after setCode makes the lookup fetch the record, so the picture shows its
            // description and not just a bare code.
            medico->setCode(medicos.value(i, 0));
            medico->FindRecord();
        }
        auto *psiquiatria = config->findChild<TQXLockup *>(QStringLiteral("QXLkpCD_PSIQUIATRIA"));
        psiquiatria->setCode(especialidade);
        psiquiatria->FindRecord();
        for (int i = 0; i < config->pages()->count(); ++i) {
            config->pages()->setCurrentIndex(i);
            save(configWindow, out, QByteArray("configuracoes-" + QByteArray::number(i)).constData());
        }

        // Activating and deactivating a patient, with one loaded and its box clicked.
        window.actionNamed(QStringLiteral("ActionAtivaDesativaCliente"))->trigger();
        QMdiSubWindow *statusWindow = window.mdiArea()->activeSubWindow();
        statusWindow->move(10, 10);
        auto *lookup = statusWindow->widget()->findChild<TQXLockup *>(QStringLiteral("QXLkpREGISTRO"));
        // Patient code 3 is the same patient loaded in the register earlier.
        lookup->setCode(3);
        lookup->FindRecord();
        save(statusWindow, out, "status-cliente");

        // The patient register as "Interna cliente" opens it (anew: one window per screen).
        if (QMdiSubWindow *open = window.windowOfClass(QStringLiteral("TfrmCadClientesInternacao")))
            open->close();
        // The close takes effect before the action runs, so the action builds a new window instead
        // of reusing the old one.
        QApplication::processEvents();
        window.actionNamed(QStringLiteral("actInternaCliente"))->trigger();
        QMdiSubWindow *internaWindow = window.mdiArea()->activeSubWindow();
        internaWindow->move(10, 10);
        save(internaWindow, out, "interna-cliente");

        // Discharge of a patient in hospital, return after discharge, and the
        // corrections after discharge on a discharged admission.
        // What these screens say is printed, not shown: nobody is there to answer.
        struct DialogosImpressos : Dialogs
        {
            // Every message goes to standard error as "title: text", so nothing waits for a click.
            void show(Icon, const QString &text, const QString &title, QWidget *) override
            {
                std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
            }
            Answer ask(const QString &text, const QString &title, Answer answer, QWidget *, Icon) override
            {
                show(Icon::Question, text, title, nullptr);
                // Questions are logged and answered with the default the caller passed in.
                return answer;
            }
        } dialogos;
        // Installed before the history and the discharge screens, which may show messages. It is
        // uninstalled before return, because `dialogos` is a local and must not stay registered
        // after it is gone.
        Dialogs::install(&dialogos);
        DemoHistory(conecta, session.GetUserConnected()).gerar(1); // somebody to discharge, a discharge to return
        // Transfer, cancellation and corrections, on an admission in hospital now.
        const QVariant aberta = conecta.SQLCnPrincipal().scalar(
            QStringLiteral("SELECT FIRST 1 CD_INTERNAMENTO FROM INT_INTERNAMENTOS WHERE DT_ALTA IS NULL "
                           "AND TP_INTERNAMENTO = 'I' ORDER BY CD_INTERNAMENTO"));
        const char *movimentos[]
            = {"actTransfClientesHist", "actCancelarInternacao", "actAlteraDadosInternacao", "actAlteraDataInternacao"};
        for (const char *action : movimentos) {
            window.actionNamed(QString::fromLatin1(action))->trigger();
            QMdiSubWindow *sub = window.mdiArea()->activeSubWindow();
            sub->move(10, 10);
            auto *internacao = sub->widget()->findChild<TQXLockup *>(QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
            // If no inpatient admission is open, `aberta` is a null QVariant and the lookup gets
            // that as its code.
            internacao->setCode(aberta);
            internacao->FindRecord();
            save(sub, out, QByteArray(QByteArray("movimento-") + action).constData());
        }
        Connection &c = conecta.SQLCnPrincipal();
        // Unlike the movement loop, this finds the field as a plain QLineEdit, types the code and
        // presses Return to load it. It returns without a picture when the action opens no
        // subwindow. If the field is missing, it still takes the picture.
        const auto telaComInternacao = [&](const char *acao, const char *nome, const QVariant &internacao) {
            window.actionNamed(QString::fromLatin1(acao))->trigger();
            QMdiSubWindow *sub = window.mdiArea()->activeSubWindow();
            if (!sub)
                return;
            sub->move(10, 10);
            if (auto *campo = sub->widget()->findChild<QLineEdit *>(QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"))) {
                campo->setText(internacao.toString());
                QTest::keyClick(campo, Qt::Key_Return); // loads it, as leaving the field would
            }
            QApplication::processEvents();
            save(sub, out, nome);
        };
        telaComInternacao("actAltaClientes", "alta-clientes",
                          c.scalar(QStringLiteral("SELECT FIRST 1 CD_INTERNAMENTO FROM INT_INTERNAMENTOS "
                                                  "WHERE DT_ALTA IS NULL AND TP_INTERNAMENTO = 'I'")));
        // A null QVariant turns into an empty string, so the return screen is pictured with its
        // admission field empty.
        telaComInternacao("actRetornoAlta", "retorno-alta", QVariant());
        // The EMPRESA entry FL_ALTERA_MEDICO_INT_APOS_ALTA is set to "T" before the corrections
        // screen opens, so that screen is pictured under that setting.
        session.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"),
                                                          QStringLiteral("FL_ALTERA_MEDICO_INT_APOS_ALTA"),
                                                          QStringLiteral("1"), QStringLiteral("T"));
        // The most recently discharged inpatient admission is the one chosen, because the rows are
        // ordered by DT_ALTA descending.
        telaComInternacao("actAlteracoesAposAlta", "alteracoes-pos-alta",
                          c.scalar(QStringLiteral("SELECT FIRST 1 CD_INTERNAMENTO FROM INT_INTERNAMENTOS "
                                                  "WHERE DT_ALTA IS NOT NULL AND TP_INTERNAMENTO = 'I' "
                                                  "ORDER BY DT_ALTA DESC")));
        Dialogs::install(nullptr);
        return 0;
    } catch (const DatabaseError &error) {
        // Only database errors are caught: their message and detail are printed and the program
        // exits with 2.
        std::fprintf(stderr, "%s\n%s\n", qPrintable(error.message()), qPrintable(error.detail()));
        return 2;
    }
}
