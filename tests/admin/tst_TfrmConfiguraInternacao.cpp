/*
 * Tests a configuration screen that reads company-level keys from CONFIG_SISTEMA when it opens and
 * writes them back when saved. Each test after initTestCase builds its own TestSession and seeds
 * it, either with the store helper or by writing directly to the config service or connection. It
 * then constructs TfrmConfiguraInternacao and drives it with QTest key and mouse events, or calls
 * btnGravarClick directly. The checks cover widget state, focus, the dialogs collected by
 * DialogRecorder, the stored keys and the prontuário key generator. The anonymous-namespace
 * helpers find widgets by object name, type into them and leave them as a user would, and report
 * focus by a stable name. ScreenKeys and PlainFlags list the keys that the save and flag
 * assertions go through.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "TestMain.h"
#include "TestSession.h"

#include "ConfiguracaoInternacaoBuscas.h"
#include "ScreenCatalog.h"
#include "TfrmConfiguraInternacao.h"
#include "TfrmPrincipal.h"
#include "db/DatabaseError.h"
#include "services/BaseServices.h"
#include "services/ConfigStore.h"
#include "services/KeyGenerator.h"
#include "services/Session.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXParamCheckBox.h"
#include "ui/search/TQXSearch.h"

#include <QAction>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace corvalis;
using namespace corvalis::test;

namespace {

// Looks up a descendant by object name with findChild, which searches recursively. If the name is
// missing, the run stops with qFatal instead of returning null, so callers can dereference the
// result without checking it. T defaults to QWidget, so child(&screen, name) is enough for helpers
// that only need focus or key events.
template<typename T = QWidget> T *child(QWidget *screen, const QString &name)
{
    T *found = screen->findChild<T *>(name);
    if (!found)
        qFatal("no %s on the screen", qPrintable(name));
    return found;
}

// Overload for the string literals used throughout the tests; the object names are ASCII, so
// Latin-1 conversion is exact.
template<typename T = QWidget> T *child(QWidget *screen, const char *name)
{
    return child<T>(screen, QString::fromLatin1(name));
}

// Keyboard focus only follows QApplication::focusWidget() in an active window. The focus and
// Tab-order checks run after this helper, so they depend on the wait succeeding.
void showActive(QWidget *screen)
{
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// Brings the field's tab to the front and types into it as the user would.
void type(QWidget *field, const QString &text)
{
    // Walks from the field up through its ancestors. A QTabWidget keeps its pages inside an
    // internal stacked widget, so a page's grandparent is the QTabWidget itself. Each ancestor
    // found that way is made the current tab, which also handles tabs nested inside other tabs.
    for (QWidget *w = field; w; w = w->parentWidget()) {
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
            const int index = tabs->indexOf(w);
            // indexOf returns -1 for widgets whose grandparent is a tab widget but which are not
            // pages, such as the tab bar's own children. Those are skipped.
            if (index >= 0)
                tabs->setCurrentIndex(index);
        }
    }
    // Composite fields such as the lookups forward focus to an inner editor, so keys are sent
    // there rather than to the container.
    QWidget *target = field->focusProxy() ? field->focusProxy() : field;
    target->setFocus();
    // Clearing by select-all and Backspace goes through key events, so the field's editing
    // handlers run as they would for a user. With empty text this only clears the field, which is
    // how clearingADoctorSavesEmptyText blanks a lookup. Targets that are not QLineEdit keep their
    // old text.
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
    }
    QTest::keyClicks(target, text);
}

// Presses Tab in the inner editor so the field loses focus the way a user leaves it. The lookup
// tests rely on this to trigger the checks that run on exit.
void leave(QWidget *field)
{
    QWidget *target = field->focusProxy() ? field->focusProxy() : field;
    QTest::keyClick(target, Qt::Key_Tab);
}

// Returns "<nenhum>" when no widget has keyboard focus, so a comparison fails with readable text
// instead of crashing on null.
QString focused()
{
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("<nenhum>");
    // A lookup's inner editor is named edtCodigo, so it is reported under its parent's name. The
    // Tab-order lists can then name lookups as, for example, QXLkpCD_MEDICO1.
    if (w->objectName() == u"edtCodigo" && w->parentWidget())
        return w->parentWidget()->objectName();
    return w->objectName();
}

// Reads a key's value for the company through the config service. Tests compare it with QString()
// for keys that should be stored empty.
QString stored(TestSession &s, const char *key)
{
    return s.services().config.empresa(QString::fromLatin1(key));
}

// Writes under table "EMPRESA" with code "1". unsetFlagsStayOnAfterOpenAndSave checks that the
// linked param boxes report this same table and code.
void store(TestSession &s, const char *key, const QString &value)
{
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QString::fromLatin1(key),
                                                QStringLiteral("1"), value);
}

// Notes each time a button is disabled or enabled again, and the cursor then.
class EnabledWatcher : public QObject
{
public:
    // Has no Qt parent. Each test keeps it on the stack next to the watched button, and it only
    // observes the button through the installed filter.
    explicit EnabledWatcher(QWidget *button) { button->installEventFilter(this); }
    // One entry per enabled-state change, such as "disabled hourglass". The entries are in the
    // order the changes happen, and the test clears the list between saves.
    QStringList changes;

protected:
    // Records the button's new state together with whether the override cursor is WaitCursor at
    // that moment. This shows whether the button is re-enabled before or after the hourglass is
    // removed. The event is always passed on, so the button behaves as if unwatched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange) {
            // A null override cursor means none is set, which is recorded as "arrow".
            const QCursor *cursor = QApplication::overrideCursor();
            changes << QStringLiteral("%1 %2")
                           .arg(static_cast<QWidget *>(watched)->isEnabled() ? u"enabled" : u"disabled")
                           .arg(cursor && cursor->shape() == Qt::WaitCursor ? u"hourglass" : u"arrow");
        }
        return QObject::eventFilter(watched, event);
    }
};

// Every key the screen writes, in the order it writes them.
const char *const ScreenKeys[] = {"FL_MEDICO_PRINCIPAL",
                                  "FL_MEDICO_SECUNDARIO",
                                  "FL_ESP_PSIQUIATRIA",
                                  "FL_NUM_PRONTUARIO",
                                  "FL_EDITA_PRONTUARIO",
                                  "FL_EXPORTA_SUS",
                                  "FL_EXPORTA_CIH",
                                  "FL_HL7_ATIVO",
                                  "FL_HL7_DESTINOS",
                                  "FL_HL7_DIAS_GUARDA",
                                  "FL_PROCEDIMENTO_ALTA",
                                  "FL_PARTOS_ALTA",
                                  "FL_GERAR_IMPRESSOS_POS_INTERNACAO",
                                  "FL_QT_DIAS_RETORNO_ALTA",
                                  "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO",
                                  "FL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO",
                                  "FL_PARTOS_POS_ALTA",
                                  "FL_PROCEDIMENTOS_POS_ALTA",
                                  "FL_ALTERA_MEDICO_INT_APOS_ALTA",
                                  "FL_IGNORA_DATA_INTERNA_RETROATIVO",
                                  "FL_IMPRESSOS_TIPO_INTERNAMENTO",
                                  "FL_SUPRIMIR_MEDICO_LAUDO_SUS",
                                  "FL_NR_LEITOS_CONTRATADOS_SUS",
                                  "FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO",
                                  "FL_ALTA_CID1",
                                  "FL_ALTA_PROC_CIH",
                                  "FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS",
                                  "FL_AGRUPA_ESPECIALIDADE_F11",
                                  "FL_ESTATISTICA_ALTA_INT"};

// The plain flag boxes by key.
const char *const PlainFlags[] = {"FL_EDITA_PRONTUARIO",
                                  "FL_EXPORTA_SUS",
                                  "FL_EXPORTA_CIH",
                                  "FL_PROCEDIMENTO_ALTA",
                                  "FL_PARTOS_ALTA",
                                  "FL_GERAR_IMPRESSOS_POS_INTERNACAO",
                                  "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO",
                                  "FL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO",
                                  "FL_PARTOS_POS_ALTA",
                                  "FL_PROCEDIMENTOS_POS_ALTA",
                                  "FL_ALTERA_MEDICO_INT_APOS_ALTA",
                                  "FL_IGNORA_DATA_INTERNA_RETROATIVO",
                                  "FL_IMPRESSOS_TIPO_INTERNAMENTO",
                                  "FL_SUPRIMIR_MEDICO_LAUDO_SUS"};

} // namespace

// QTest runs the private slots in declaration order. Each slot ending in _data supplies rows to
// the test slot of the same name without the suffix, which reads them with QFETCH.
class tst_TfrmConfiguraInternacao : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuOpensTheScreen();
    void captionTabsAndBanners();
    void tabsHoldTheirControlsInOrder_data();
    void tabsHoldTheirControlsInOrder();
    void tabOrderFollowsTheFields_data();
    void tabOrderFollowsTheFields();
    void openingShowsWhatIsStored();
    void unsetFlagsStayOnAfterOpenAndSave();
    void everyBoxIsSavedAsTOrF();
    void numberFieldsSavedWithTheirDefaults_data();
    void numberFieldsSavedWithTheirDefaults();
    void unsetNumbersShowTheirScreenDefaults();
    void numberFieldsTakeDigitsOnly_data();
    void numberFieldsTakeDigitsOnly();
    void sequenceIsReformattedWithTheCaretAtTheEnd();
    void sequenceButtonMovesTheGeneratorOnlyToAFreeNumber_data();
    void sequenceButtonMovesTheGeneratorOnlyToAFreeNumber();
    void sequenceSavedWithGravar();
    void doctorLookupChecks_data();
    void doctorLookupChecks();
    void specialtyLookupChecks_data();
    void specialtyLookupChecks();
    void doctorSearchLeavesOutTheChosenDoctors();
    void clearingADoctorSavesEmptyText();
    void copiesFollowTheSusReportBox();
    void birthsAtDischargeFollowTheProcedureBox();
    void deathCertificateBoxIsHiddenAndNeverStored();
    void gravarIsAllOrNothingAndRestoresTheButton();
};

// Runs once before the first test, so the screens are registered before any menu action is
// triggered or any screen is built.
void tst_TfrmConfiguraInternacao::initTestCase()
{
    registerScreens();
}

// Opens the screen the way a user does, through the main window's actConfigSistema action. It then
// expects the active MDI subwindow to host the screen, with no message shown along the way.
void tst_TfrmConfiguraInternacao::menuOpensTheScreen()
{
    TestSession s;
    // Created before the main window, so any message shown while the screen opens ends up in
    // recorder.messages(). On failure, QVERIFY2 prints the last one.
    DialogRecorder recorder;
    TfrmPrincipal window(s.session());
    window.actionNamed(QStringLiteral("actConfigSistema"))->trigger();
    QMdiSubWindow *active = window.mdiArea()->activeSubWindow();
    QVERIFY(active);
    QVERIFY(qobject_cast<TfrmConfiguraInternacao *>(active->widget()));
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

// Checks the window caption, the top banner, the six tabs in order with the first one current, and
// the banner at the top of each page.
void tst_TfrmConfiguraInternacao::captionTabsAndBanners()
{
    TestSession s;
    TfrmConfiguraInternacao screen(s.session());
    QCOMPARE(screen.windowTitle(), QStringLiteral("Configurações do sistema"));
    QCOMPARE(child<QLabel>(&screen, "lblFaixa")->text(), QStringLiteral("CONFIGURAÇÕES DE INTERNAMENTOS"));
    const struct
    {
        const char *tab;
        const char *banner;
    } expected[] = {
        {"Internamentos", "CONFIGURAÇÕES DE INTERNAMENTOS"},
        {"Impressos", "CONFIGURAÇÕES DE IMPRESSOS"},
        {"Altas", "CONFIGURAÇÕES DAS ALTAS"},
        {"Gerais", "CONFIGURAÇÕES GERAIS DO SISTEMA DE INTERNAMENTOS"},
        {"CNES", "INFORMAÇÕES A RESPEITO DO CNES"},
        {"Integração", "CONFIGURAÇÃO DE INTEGRAÇÕES COM OUTROS SISTEMAS"},
    };
    QTabWidget *tabs = screen.pages();
    // Comparing the count first means an added or removed tab fails here, rather than showing up
    // as a confusing mismatch further down the list.
    QCOMPARE(tabs->count(), int(std::size(expected)));
    QCOMPARE(tabs->currentIndex(), 0);
    for (int i = 0; i < tabs->count(); ++i) {
        QCOMPARE(tabs->tabText(i), QString::fromUtf8(expected[i].tab));
        // Only labels placed directly on the page count, so captions inside group boxes are
        // ignored. first() relies on the banner being the page's first such label in child order.
        const QList<QLabel *> labels = tabs->widget(i)->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
        QVERIFY(!labels.isEmpty());
        QCOMPARE(labels.first()->text(), QString::fromUtf8(expected[i].banner));
    }
    QCOMPARE(child<QGroupBox>(&screen, "grpProntuario")->title(), QStringLiteral("PRONTUÁRIO"));
    QCOMPARE(child<QPushButton>(&screen, "btnGravarSequencia")->text(), QStringLiteral("Gravar seqüência"));
    // Removing '&' drops the mnemonic marker, so moving the accelerator letter does not break the
    // check.
    QCOMPARE(child<QPushButton>(&screen, "btnGravar")->text().remove(u'&'), QStringLiteral("Gravar"));
}

// Each row gives a tab index and the captions expected on it, read top to bottom and left to
// right. Labels count only when they have a buddy, so banners and plain text never appear in these
// lists.
void tst_TfrmConfiguraInternacao::tabsHoldTheirControlsInOrder_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("Internamentos") << 0
                                   << QStringList {QStringLiteral("Exige cartão do convênio para todos os convênios")};
    QTest::newRow("Impressos") << 1
                               << QStringList {
                                      QStringLiteral("Gerar impressos pós-internação."),
                                      QStringLiteral("Permitir internamento retroativo para pacientes com alta"),
                                      QStringLiteral("Utilizar Tipo do Internamento para impressos"),
                                      QStringLiteral("Imprimir laudo SUS pós-internação."),
                                      QStringLiteral("Quantidade de cópias do laudo SUS:"),
                                      QStringLiteral("Imprimir laudo acomp./mud procedimento - SUS"),
                                      QStringLiteral("Suprimir médico no laudo SUS")};
    QTest::newRow("Altas") << 2
                           << QStringList {QStringLiteral("Qtde. de dias para retorno de alta:"),
                                           QStringLiteral("Lançar o procedimento no momento da alta do cliente"),
                                           QStringLiteral("Lançar partos no momento da alta do paciente."),
                                           QStringLiteral("Lançar partos para clientes que já tiveram alta"),
                                           QStringLiteral("Lançar procedimentos para clientes que já tiveram alta"),
                                           QStringLiteral("Alterar dados do internamento após a alta."),
                                           QStringLiteral("Lançar CID principal na alta"),
                                           QStringLiteral("Lançar procedimento CIH na alta."),
                                           QStringLiteral("Lançar estatística na alta")};
    QTest::newRow("Gerais") << 3
                            << QStringList {QStringLiteral("Médico principal:"),
                                            QStringLiteral("Médico secundário:"),
                                            QStringLiteral("Esp. Psiquiatria:"),
                                            QStringLiteral("Sequência inicial:"),
                                            QStringLiteral("Gravar seqüência"),
                                            QStringLiteral("Permitir alterar o número do prontuário"),
                                            QStringLiteral("Visualização de Pacientes Internados (F11) - Agrupar por "
                                                           "especialidade.")};
    QTest::newRow("CNES") << 4 << QStringList {QStringLiteral("Leitos SUS contratados:")};
    QTest::newRow("Integração") << 5
                                << QStringList {QStringLiteral("Acumular dados para exportar para o faturamento SUS."),
                                                QStringLiteral("Acumular dados para exportar para a CIH."),
                                                QStringLiteral("Enviar as movimentações dos internamentos aos outros "
                                                               "sistemas (HL7)."),
                                                QStringLiteral("Destinos HL7:"),
                                                QStringLiteral("Dias de guarda das mensagens entregues:")};
}

// The fixed 700x520 size keeps the layout the same on every run, so the positions and the width
// check below mean the same thing each time.
void tst_TfrmConfiguraInternacao::tabsHoldTheirControlsInOrder()
{
    QFETCH(int, tab);
    QFETCH(QStringList, captions);
    TestSession s;
    TfrmConfiguraInternacao screen(s.session());
    screen.resize(700, 520);
    showActive(&screen);
    screen.pages()->setCurrentIndex(tab);
    // Lets the layout settle after the tab switch before any position is read.
    QApplication::processEvents();
    // The captions the user sees on the tab, top to bottom, left to right.
    QWidget *page = screen.pages()->widget(tab);
    QList<QPair<QPoint, QString>> shown;
    // The search is recursive, so it reaches controls inside group boxes. isVisible() is false for
    // widgets on tabs that are not current, which limits the list to the selected page.
    for (QWidget *w : page->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QString text;
        if (auto *box = qobject_cast<QCheckBox *>(w))
            text = box->text();
        else if (auto *button = qobject_cast<QPushButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            text = label->text();
        // The anchor is each widget's left edge at half its height, mapped to page coordinates.
        // Controls nested in group boxes can then be compared with those placed directly on the
        // page.
        if (!text.isEmpty())
            shown << qMakePair(w->mapTo(page, QPoint(0, w->height() / 2)), text);
    }
    // Widgets whose anchors differ by at most 4 pixels vertically count as one row and are ordered
    // left to right. Otherwise the higher one comes first. For example, a box at y=100 and a label
    // at y=103 share a row, and the one further left is listed first.
    std::sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) {
        return std::abs(a.first.y() - b.first.y()) > 4 ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    QStringList texts;
    for (const auto &item : shown)
        texts << item.second;
    QCOMPARE(texts, captions);
    // Nothing clipped: each control is as wide as its caption needs.
    for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
        if (box->isVisible())
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(box->text()));
    }
}

// Each row lists object names in the order Tab should visit them, starting from the first field
// and ending at btnGravar. Lookups appear under their own name because focused() reports the
// parent of edtCodigo.
void tst_TfrmConfiguraInternacao::tabOrderFollowsTheFields_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("Impressos") << 1
                               << QStringList {QStringLiteral("chkFL_GERAR_IMPRESSOS_POS_INTERNACAO"),
                                               QStringLiteral("chkFL_IGNORA_DATA_INTERNA_RETROATIVO"),
                                               QStringLiteral("chkFL_IMPRESSOS_TIPO_INTERNAMENTO"),
                                               QStringLiteral("chkFL_IMPRIME_LAUDO_SUS_POS_INTERNACAO"),
                                               QStringLiteral("edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"),
                                               QStringLiteral("chkFL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO"),
                                               QStringLiteral("chkFL_SUPRIMIR_MEDICO_LAUDO_SUS"),
                                               QStringLiteral("btnGravar")};
    QTest::newRow("Altas") << 2
                           << QStringList {QStringLiteral("edtFL_QT_DIAS_RETORNO_ALTA"),
                                           QStringLiteral("chkFL_PROCEDIMENTO_ALTA"),
                                           QStringLiteral("chkFL_PARTOS_ALTA"),
                                           QStringLiteral("chkFL_PARTOS_POS_ALTA"),
                                           QStringLiteral("chkFL_PROCEDIMENTOS_POS_ALTA"),
                                           QStringLiteral("chkFL_ALTERA_MEDICO_INT_APOS_ALTA"),
                                           QStringLiteral("QXParamChkFL_ALTA_CID1"),
                                           QStringLiteral("QXParamChkFL_ALTA_PROC_CIH"),
                                           QStringLiteral("QXParamChkFL_ESTATISTICA_ALTA_INT"),
                                           QStringLiteral("btnGravar")};
    QTest::newRow("Gerais") << 3
                            << QStringList {QStringLiteral("QXLkpCD_MEDICO1"),
                                            QStringLiteral("QXLkpCD_MEDICO2"),
                                            QStringLiteral("QXLkpCD_PSIQUIATRIA"),
                                            QStringLiteral("edtSequenciaInicial"),
                                            QStringLiteral("btnGravarSequencia"),
                                            QStringLiteral("chkFL_EDITA_PRONTUARIO"),
                                            QStringLiteral("QXParamChkFL_AGRUPA_ESPECIALIDADE_F11"),
                                            QStringLiteral("btnGravar")};
    QTest::newRow("CNES") << 4
                          << QStringList {QStringLiteral("edtFL_NR_LEITOS_CONTRATADOS_SUS"),
                                          QStringLiteral("btnGravar")};
    QTest::newRow("Integração") << 5
                                << QStringList {
                                       QStringLiteral("chkFL_EXPORTA_SUS"),     QStringLiteral("chkFL_EXPORTA_CIH"),
                                       QStringLiteral("chkFL_HL7_ATIVO"),       QStringLiteral("memFL_HL7_DESTINOS"),
                                       QStringLiteral("edtFL_HL7_DIAS_GUARDA"), QStringLiteral("btnGravar")};
}

// Presses Tab from the first field and records each widget that receives focus, then compares the
// whole path with the expected order.
void tst_TfrmConfiguraInternacao::tabOrderFollowsTheFields()
{
    QFETCH(int, tab);
    QFETCH(QStringList, order);
    TestSession s;
    DialogRecorder recorder;
    // The SUS report box and the procedure box are stored as "T", so the copies field and the
    // births box open enabled. Tab skips disabled widgets, so the Impressos and Altas rows would
    // not match without this setup.
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"),
                                                QStringLiteral("FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO"),
                                                QStringLiteral("1"), QStringLiteral("T"));
    s.services().config.GloSetConfigSystemValue(QStringLiteral("EMPRESA"), QStringLiteral("FL_PROCEDIMENTO_ALTA"),
                                                QStringLiteral("1"), QStringLiteral("T"));
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    screen.pages()->setCurrentIndex(tab);
    QWidget *first = child(&screen, order.first());
    (first->focusProxy() ? first->focusProxy() : first)->setFocus();
    QStringList visited {focused()};
    for (int i = 1; i < order.size(); ++i) {
        // Keys are sent to whatever currently has focus, as a real Tab press would be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    QCOMPARE(visited, order);
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

// Seeds doctors, a specialty, numbers, flags and the generator, then expects the freshly opened
// screen to show each of them without any message.
void tst_TfrmConfiguraInternacao::openingShowsWhatIsStored()
{
    TestSession s;
    DialogRecorder recorder;
    const int principal = s.fixtures().physician(QStringLiteral("Dra. Ana Lima"));
    const int secundario = s.fixtures().physician(QStringLiteral("Dr. Bruno Reis"));
    const int psiquiatria = s.fixtures().specialty(QStringLiteral("Psiquiatria"));
    store(s, "FL_MEDICO_PRINCIPAL", QString::number(principal));
    store(s, "FL_MEDICO_SECUNDARIO", QString::number(secundario));
    store(s, "FL_ESP_PSIQUIATRIA", QString::number(psiquiatria));
    store(s, "FL_QT_DIAS_RETORNO_ALTA", QStringLiteral("7"));
    store(s, "FL_NR_LEITOS_CONTRATADOS_SUS", QStringLiteral("42"));
    store(s, "FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO", QStringLiteral("3"));
    store(s, "FL_EXPORTA_SUS", QStringLiteral("T"));
    store(s, "FL_SUPRIMIR_MEDICO_LAUDO_SUS", QStringLiteral("T"));
    // The X at the end of the row just means anything other than "T" shows the box unticked, and
    // the row after it shows a linked box stored as "F" opening unticked.
    store(s, "FL_EDITA_PRONTUARIO", QStringLiteral("X")); // only "T" is on
    store(s, "FL_ALTA_CID1", QStringLiteral("F"));
    store(s, "FL_AGRUPA_ESPECIALIDADE_F11", QStringLiteral("T"));
    // The sequence field shows the generator's current value padded to 8 digits: 1234 becomes
    // "00001234". It does not show the FL_NUM_PRONTUARIO key.
    KeyGenerator(s.connection()).setValue(QStringLiteral("GEN_EMPRESA_PRONTUARIO"), 1234);

    TfrmConfiguraInternacao screen(s.session());
    auto *medico1 = child<TQXLockup>(&screen, "QXLkpCD_MEDICO1");
    QCOMPARE(medico1->intCode(), principal);
    // The expected description is the name, " - ", and the fixture's code plus 1000. For example,
    // code 3 gives "Dra. Ana Lima - 1003".
    QCOMPARE(medico1->description(), QStringLiteral("Dra. Ana Lima - %1").arg(1000 + principal));
    QCOMPARE(child<TQXLockup>(&screen, "QXLkpCD_MEDICO2")->description(),
             QStringLiteral("Dr. Bruno Reis - %1").arg(1000 + secundario));
    QCOMPARE(child<TQXLockup>(&screen, "QXLkpCD_PSIQUIATRIA")->description(), QStringLiteral("Psiquiatria"));
    QCOMPARE(child<QLineEdit>(&screen, "edtSequenciaInicial")->text(), QStringLiteral("00001234"));
    QCOMPARE(child<QLineEdit>(&screen, "edtFL_QT_DIAS_RETORNO_ALTA")->text(), QStringLiteral("7"));
    QCOMPARE(child<QLineEdit>(&screen, "edtFL_NR_LEITOS_CONTRATADOS_SUS")->text(), QStringLiteral("42"));
    QCOMPARE(child<QLineEdit>(&screen, "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO")->text(), QStringLiteral("3"));
    QVERIFY(child<QCheckBox>(&screen, "chkFL_EXPORTA_SUS")->isChecked());
    QVERIFY(child<QCheckBox>(&screen, "chkFL_SUPRIMIR_MEDICO_LAUDO_SUS")->isChecked());
    QVERIFY(!child<QCheckBox>(&screen, "chkFL_EDITA_PRONTUARIO")->isChecked());
    QVERIFY(!child<QCheckBox>(&screen, "QXParamChkFL_ALTA_CID1")->isChecked());
    QVERIFY(child<QCheckBox>(&screen, "QXParamChkFL_AGRUPA_ESPECIALIDADE_F11")->isChecked());
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

// With CONFIG_SISTEMA emptied, every key is unset. Three linked boxes then open ticked, while the
// other two linked boxes and all the plain flags open unticked. Saving must write those states
// back as "T" and "F", store the numeric and sequence defaults, and create exactly one row per
// screen key.
void tst_TfrmConfiguraInternacao::unsetFlagsStayOnAfterOpenAndSave()
{
    TestSession s;
    DialogRecorder recorder;
    s.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA"));
    TfrmConfiguraInternacao screen(s.session());
    for (const char *key : {"FL_ALTA_CID1", "FL_ALTA_PROC_CIH", "FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS"}) {
        // Each linked box is named "QXParamChk" followed by its key, and must report that key,
        // table EMPRESA and code "1" as its storage location.
        auto *box = child<TQXParamCheckBox>(&screen, QStringLiteral("QXParamChk") + QString::fromLatin1(key));
        QVERIFY2(box->isChecked(), key); // as their readers take them
        QCOMPARE(box->Campo(), QString::fromLatin1(key));
        QCOMPARE(box->Tabela(), QStringLiteral("EMPRESA"));
        QCOMPARE(box->Codigo(), QStringLiteral("1"));
    }
    for (const char *key : {"FL_AGRUPA_ESPECIALIDADE_F11", "FL_ESTATISTICA_ALTA_INT"})
        QVERIFY2(!child<QCheckBox>(&screen, QStringLiteral("QXParamChk") + QString::fromLatin1(key))->isChecked(), key);
    for (const char *key : PlainFlags)
        QVERIFY2(!child<QCheckBox>(&screen, QStringLiteral("chk") + QString::fromLatin1(key))->isChecked(), key);

    // Called directly rather than through a mouse click, so no window needs to be shown for the
    // save.
    screen.btnGravarClick();
    for (const char *key : {"FL_ALTA_CID1", "FL_ALTA_PROC_CIH", "FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS"})
        QCOMPARE(stored(s, key), QStringLiteral("T"));
    for (const char *key : {"FL_AGRUPA_ESPECIALIDADE_F11", "FL_ESTATISTICA_ALTA_INT"})
        QCOMPARE(stored(s, key), QStringLiteral("F"));
    for (const char *key : PlainFlags)
        QCOMPARE(stored(s, key), QStringLiteral("F"));
    QCOMPARE(stored(s, "FL_MEDICO_PRINCIPAL"), QString());
    QCOMPARE(stored(s, "FL_QT_DIAS_RETORNO_ALTA"), QStringLiteral("0"));
    QCOMPARE(stored(s, "FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"), QStringLiteral("2"));
    QCOMPARE(stored(s, "FL_NUM_PRONTUARIO"), QStringLiteral("00000000"));
    // Exactly one row per key shows the save writes each key once, creating it where it was
    // missing, with no duplicates.
    for (const char *key : ScreenKeys)
        QVERIFY2(
            s.count(QStringLiteral("SELECT COUNT(*) FROM CONFIG_SISTEMA WHERE CAMPO = ?"), {QString::fromLatin1(key)})
                == 1,
            key);
    QVERIFY(recorder.messages().isEmpty()); // saved without a word
}

// Ticks every box, saves, and expects every plain flag and every linked box stored as "T". It then
// unticks them all and expects "F", and finally checks that a reopened screen reads "F" as
// unticked.
void tst_TfrmConfiguraInternacao::everyBoxIsSavedAsTOrF()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    // Every box ticked by the user (the governed ones after their governors).
    child<QCheckBox>(&screen, "chkFL_PROCEDIMENTO_ALTA")->setChecked(true);
    for (QCheckBox *box : screen.findChildren<QCheckBox *>()) {
        // The hidden death-certificate box is left alone.
        // deathCertificateBoxIsHiddenAndNeverStored shows it is never saved.
        if (box->objectName() != u"chkDeclaracaoObitoAlta")
            box->setChecked(true);
    }
    screen.btnGravarClick();
    for (const char *key : PlainFlags)
        QCOMPARE(stored(s, key), QStringLiteral("T"));
    // linkedBoxes lists the param boxes, and each stores its state under its own Campo() key.
    for (TQXParamCheckBox *box : screen.linkedBoxes())
        QCOMPARE(s.services().config.empresa(box->Campo()), QStringLiteral("T"));
    // And unticked again.
    for (QCheckBox *box : screen.findChildren<QCheckBox *>())
        box->setChecked(false);
    screen.btnGravarClick();
    for (const char *key : PlainFlags)
        QCOMPARE(stored(s, key), QStringLiteral("F"));
    for (TQXParamCheckBox *box : screen.linkedBoxes())
        QCOMPARE(s.services().config.empresa(box->Campo()), QStringLiteral("F"));
    // What is off stays off when opened again: "F" is never read as unset.
    TfrmConfiguraInternacao again(s.session());
    for (TQXParamCheckBox *box : again.linkedBoxes())
        QVERIFY2(!box->isChecked(), qPrintable(box->Campo()));
}

// Each row names a number field and its key, the text typed into it and the value expected in
// storage. For an empty field the stored default differs by field: return days "4", copies "2",
// SUS beds "0". Typed digits are stored unchanged, including "0".
void tst_TfrmConfiguraInternacao::numberFieldsSavedWithTheirDefaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("saved");
    QTest::newRow("return days empty") << "edtFL_QT_DIAS_RETORNO_ALTA"
                                       << "FL_QT_DIAS_RETORNO_ALTA"
                                       << ""
                                       << "4";
    QTest::newRow("return days typed") << "edtFL_QT_DIAS_RETORNO_ALTA"
                                       << "FL_QT_DIAS_RETORNO_ALTA"
                                       << "12"
                                       << "12";
    QTest::newRow("return days zero") << "edtFL_QT_DIAS_RETORNO_ALTA"
                                      << "FL_QT_DIAS_RETORNO_ALTA"
                                      << "0"
                                      << "0";
    QTest::newRow("copies empty") << "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"
                                  << "FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"
                                  << ""
                                  << "2";
    QTest::newRow("copies typed") << "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"
                                  << "FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"
                                  << "5"
                                  << "5";
    QTest::newRow("SUS beds empty") << "edtFL_NR_LEITOS_CONTRATADOS_SUS"
                                    << "FL_NR_LEITOS_CONTRATADOS_SUS"
                                    << ""
                                    << "0";
    QTest::newRow("SUS beds typed") << "edtFL_NR_LEITOS_CONTRATADOS_SUS"
                                    << "FL_NR_LEITOS_CONTRATADOS_SUS"
                                    << "120"
                                    << "120";
}

// Saves through a real click on btnGravar, then checks both the stored key and what a reopened
// screen shows. For example, "return days empty" types nothing, stores "4" and shows "4" on
// reopening.
void tst_TfrmConfiguraInternacao::numberFieldsSavedWithTheirDefaults()
{
    QFETCH(QString, field);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QString, saved);
    TestSession s;
    DialogRecorder recorder;
    // The copies field is disabled unless this box is ticked, and typing into a disabled field
    // would change nothing.
    store(s, "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", QStringLiteral("T")); // the copies field is open
    {
        TfrmConfiguraInternacao screen(s.session());
        showActive(&screen);
        type(child(&screen, field), typed);
        QCOMPARE(child<QLineEdit>(&screen, field)->text(), typed);
        QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
    }
    QCOMPARE(s.services().config.empresa(key), saved);
    TfrmConfiguraInternacao again(s.session());
    QCOMPARE(child<QLineEdit>(&again, field)->text(), saved);
    QVERIFY(recorder.messages().isEmpty());
}

// With no stored value the screen shows 0, 0 and 2. These are not the same as the defaults written
// by a save with empty fields, as numberFieldsSavedWithTheirDefaults shows.
void tst_TfrmConfiguraInternacao::unsetNumbersShowTheirScreenDefaults()
{
    TestSession s;
    s.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA"));
    TfrmConfiguraInternacao screen(s.session());
    QCOMPARE(child<QLineEdit>(&screen, "edtFL_QT_DIAS_RETORNO_ALTA")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(&screen, "edtFL_NR_LEITOS_CONTRATADOS_SUS")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(&screen, "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO")->text(), QStringLiteral("2"));
    // The return screen's own default is another matter.
    QCOMPARE(s.services().cadastros.GetQTDiasLimiteRetornoInternacao(), 5);
    // Text that is not a number shows the default.
    store(s, "FL_QT_DIAS_RETORNO_ALTA", QStringLiteral("dez"));
    store(s, "FL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO", QStringLiteral("duas"));
    // Stored text that does not parse as a number also shows the defaults: "0" for return days and
    // "2" for copies.
    TfrmConfiguraInternacao again(s.session());
    QCOMPARE(child<QLineEdit>(&again, "edtFL_QT_DIAS_RETORNO_ALTA")->text(), QStringLiteral("0"));
    QCOMPARE(child<QLineEdit>(&again, "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO")->text(), QStringLiteral("2"));
}

// Every row types the same mixed text. Only the digits "1" and "2" stay, and the sequence field
// pads them to 8 digits.
void tst_TfrmConfiguraInternacao::numberFieldsTakeDigitsOnly_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("return days") << "edtFL_QT_DIAS_RETORNO_ALTA"
                                 << "12";
    QTest::newRow("SUS beds") << "edtFL_NR_LEITOS_CONTRATADOS_SUS"
                              << "12";
    QTest::newRow("copies") << "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO"
                            << "12";
    QTest::newRow("sequence") << "edtSequenciaInicial"
                              << "00000012";
}

void tst_TfrmConfiguraInternacao::numberFieldsTakeDigitsOnly()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    TestSession s;
    // The copies field is enabled only while this box is ticked, so the "copies" row needs it.
    store(s, "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", QStringLiteral("T"));
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    type(child(&screen, field), QStringLiteral("a1-b ,2x"));
    QCOMPARE(child<QLineEdit>(&screen, field)->text(), shown);
}

// Clearing the sequence shows "00000000" with the caret at 8. Each digit typed then enters from
// the right: 1 gives 00000001, 5 gives 00000015, 0 gives 00000150 and 7 gives 00001507. Backspace
// drops the last digit, giving 00000150.
void tst_TfrmConfiguraInternacao::sequenceIsReformattedWithTheCaretAtTheEnd()
{
    TestSession s;
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    auto *sequencia = child<QLineEdit>(&screen, "edtSequenciaInicial");
    // Tab index 3 holds the sequence field, and it must be the current tab before the field can
    // take focus.
    screen.pages()->setCurrentIndex(3);
    sequencia->setFocus();
    sequencia->selectAll();
    QTest::keyClick(sequencia, Qt::Key_Backspace);
    QCOMPARE(sequencia->text(), QStringLiteral("00000000"));
    QCOMPARE(sequencia->cursorPosition(), 8);
    const QStringList expected = {QStringLiteral("00000001"), QStringLiteral("00000015"), QStringLiteral("00000150"),
                                  QStringLiteral("00001507")};
    const QString digits = QStringLiteral("1507");
    for (int i = 0; i < digits.size(); ++i) {
        QTest::keyClicks(sequencia, digits.mid(i, 1));
        QCOMPARE(sequencia->text(), expected.at(i));
        QCOMPARE(sequencia->cursorPosition(), sequencia->text().size());
    }
    QTest::keyClick(sequencia, Qt::Key_Backspace);
    QCOMPARE(sequencia->text(), QStringLiteral("00000150"));
    QCOMPARE(sequencia->cursorPosition(), 8);
    // Entering by Tab and by a click also put the caret at the end.
    sequencia->setCursorPosition(2);
    // Backtab then Tab leaves the field and comes back to it. QTRY_VERIFY polls because the caret
    // and the selection are settled only after focus has arrived.
    QTest::keyClick(sequencia, Qt::Key_Backtab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), sequencia);
    QTRY_VERIFY(!sequencia->hasSelectedText());
    QCOMPARE(sequencia->cursorPosition(), 8);
    QTest::mouseClick(sequencia, Qt::LeftButton, {}, QPoint(4, sequencia->height() / 2));
    QCOMPARE(sequencia->cursorPosition(), 0); // where the click put it, until the field has had its turn
    // QTRY_COMPARE polls until the field moves the caret to the end after the click's own
    // placement.
    QTRY_COMPARE(sequencia->cursorPosition(), 8);
    // Typing in the middle still ends with the caret at the end.
    sequencia->setCursorPosition(3);
    // Inserting 9 at caret 3 in "00000150" gives "000900150". That is reduced to the number 900150
    // and padded again to 8 digits, giving "00900150", with the caret moved to the end.
    QTest::keyClicks(sequencia, QStringLiteral("9"));
    QCOMPARE(sequencia->text(), QStringLiteral("00900150"));
    QCOMPARE(sequencia->cursorPosition(), 8);
}

// The generator starts at 100. Typing 5000, a number no patient has, moves it there. Typing 777,
// which a patient already uses, or 0, or nothing, leaves it at 100.
void tst_TfrmConfiguraInternacao::sequenceButtonMovesTheGeneratorOnlyToAFreeNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<qlonglong>("generator");
    QTest::newRow("free number") << "5000" << 5000LL;
    QTest::newRow("number of a patient") << "777" << 100LL;
    QTest::newRow("zero") << "0" << 100LL;
    QTest::newRow("empty") << "" << 100LL;
}

void tst_TfrmConfiguraInternacao::sequenceButtonMovesTheGeneratorOnlyToAFreeNumber()
{
    QFETCH(QString, typed);
    QFETCH(qlonglong, generator);
    TestSession s;
    DialogRecorder recorder;
    // The patient fixture takes the record number "00000777", which is what makes 777 a taken
    // number.
    s.fixtures().patient(QStringLiteral("JOÃO DA SILVA"), QDate(1970, 1, 1), QStringLiteral("00000777"));
    KeyGenerator(s.connection()).setValue(QStringLiteral("GEN_EMPRESA_PRONTUARIO"), 100);
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    type(child(&screen, "edtSequenciaInicial"), typed);
    QTest::mouseClick(child<QPushButton>(&screen, "btnGravarSequencia"), Qt::LeftButton);
    // A fresh KeyGenerator on the same connection reads the value the button left.
    QCOMPARE(KeyGenerator(s.connection()).currentValue(QStringLiteral("GEN_EMPRESA_PRONTUARIO")), generator);
    QVERIFY(recorder.messages().isEmpty()); // nothing is shown either way
    // The button is enabled again after the click whichever path was taken.
    QVERIFY(child<QPushButton>(&screen, "btnGravarSequencia")->isEnabled());
    // The button stores no configuration.
    QCOMPARE(stored(s, "FL_NUM_PRONTUARIO"), QString());
}

// Gravar stores the typed sequence padded to 8 digits under FL_NUM_PRONTUARIO: "321" is stored as
// "00000321".
void tst_TfrmConfiguraInternacao::sequenceSavedWithGravar()
{
    TestSession s;
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    type(child(&screen, "edtSequenciaInicial"), QStringLiteral("321"));
    screen.btnGravarClick();
    QCOMPARE(stored(s, "FL_NUM_PRONTUARIO"), QStringLiteral("00000321"));
    // The generator moves only through its own button.
    QCOMPARE(KeyGenerator(s.connection()).currentValue(QStringLiteral("GEN_EMPRESA_PRONTUARIO")), 0LL);
}

// kept says whether the typed code stays in the editor after the warning. Codes that are not found
// or inactive stay, while a code already chosen in the other doctor field is cleared.
void tst_TfrmConfiguraInternacao::doctorLookupChecks_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed"); // "ativo", "inativo", "outro" or a literal code
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("kept");
    QTest::newRow("principal, not found") << "QXLkpCD_MEDICO1"
                                          << "9999"
                                          << "Registro não localizado, verifique!" << true;
    QTest::newRow("principal, inactive") << "QXLkpCD_MEDICO1"
                                         << "inativo"
                                         << "Este registro encontra-se desativado, verifique!" << true;
    QTest::newRow("principal, the secondary doctor") << "QXLkpCD_MEDICO1"
                                                     << "outro"
                                                     << "Este registro já está sendo utilizado, verifique!" << false;
    QTest::newRow("secondary, the principal doctor") << "QXLkpCD_MEDICO2"
                                                     << "outro"
                                                     << "Este registro já está sendo utilizado, verifique!" << false;
    QTest::newRow("secondary, not found") << "QXLkpCD_MEDICO2"
                                          << "9999"
                                          << "Registro não localizado, verifique!" << true;
    QTest::newRow("secondary, inactive") << "QXLkpCD_MEDICO2"
                                         << "inativo"
                                         << "Este registro encontra-se desativado, verifique!" << true;
    QTest::newRow("secondary, active") << "QXLkpCD_MEDICO2"
                                       << "ativo"
                                       << "" << true;
}

// Seeds a principal and a secondary doctor, then types a code into one lookup and leaves it. It
// checks the warning, the focus and the editor text, and checks that the other doctor field keeps
// its code.
void tst_TfrmConfiguraInternacao::doctorLookupChecks()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    QFETCH(bool, kept);
    TestSession s;
    DialogRecorder recorder;
    const int primeiro = s.fixtures().physician(QStringLiteral("Dra. Ana Lima"));
    const int segundo = s.fixtures().physician(QStringLiteral("Dr. Bruno Reis"));
    const int inativo = s.fixtures().physician(QStringLiteral("Dr. Antigo"), true, false);
    const int livre = s.fixtures().physician(QStringLiteral("Dra. Carla Dias"));
    store(s, "FL_MEDICO_PRINCIPAL", QString::number(primeiro));
    store(s, "FL_MEDICO_SECUNDARIO", QString::number(segundo));
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    // The placeholders are resolved here. "ativo" is a free active doctor, "inativo" the inactive
    // one, and "outro" the doctor stored in the other field. Anything else is typed as written.
    const bool principal = field == u"QXLkpCD_MEDICO1";
    QString code = typed;
    if (typed == u"ativo")
        code = QString::number(livre);
    else if (typed == u"inativo")
        code = QString::number(inativo);
    else if (typed == u"outro")
        code = QString::number(principal ? segundo : primeiro);

    auto *lookup = child<TQXLockup>(&screen, field);
    type(lookup, code);
    leave(lookup);
    // The only row with no message is a free active doctor typed into the secondary field. Tab
    // then moves on to the specialty lookup, which comes next in Tab order.
    if (message.isEmpty()) {
        QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
        QCOMPARE(lookup->description(), QStringLiteral("Dra. Carla Dias - %1").arg(1000 + livre));
        QCOMPARE(focused(), QStringLiteral("QXLkpCD_PSIQUIATRIA"));
    } else {
        // Exactly one warning, and focus stays on the lookup so the user can correct it.
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages().first().text, message);
        QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(focused(), field);
        QCOMPARE(lookup->codeEdit()->text(), kept ? code : QString());
    }
    // The other field is never touched.
    auto *other = child<TQXLockup>(&screen, principal ? "QXLkpCD_MEDICO2" : "QXLkpCD_MEDICO1");
    QCOMPARE(other->intCode(), principal ? segundo : primeiro);
}

void tst_TfrmConfiguraInternacao::specialtyLookupChecks_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("not found") << "9999"
                               << "Especialidade não localizada, verifique!";
    QTest::newRow("inactive") << "inativa"
                              << "A especialidade selecionada encontra-se desativada, verifique!";
    QTest::newRow("active") << "ativa"
                            << "";
    // A specialty whose code is a doctor's code is no conflict.
    QTest::newRow("same code as a doctor") << "medico"
                                           << "";
}

// A doctor is given the active specialty's code and stored as principal. Choosing that specialty
// must not count as a conflict with the doctor, and the principal must keep the same code.
void tst_TfrmConfiguraInternacao::specialtyLookupChecks()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    TestSession s;
    DialogRecorder recorder;
    const int ativa = s.fixtures().specialty(QStringLiteral("Psiquiatria"));
    const int inativa = s.fixtures().specialty(QStringLiteral("Psiquiatria antiga"), false);
    // A doctor with the active specialty's code.
    s.connection().execute(QStringLiteral("INSERT INTO MEDICOS (COD, MEDICO, CRM, FL_ATIVO) VALUES (?, ?, '1', 'T')"),
                           {ativa, QStringLiteral("Dr. Mesmo Código")});
    store(s, "FL_MEDICO_PRINCIPAL", QString::number(ativa));
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    QString code = typed;
    if (typed == u"ativa" || typed == u"medico")
        code = QString::number(ativa);
    else if (typed == u"inativa")
        code = QString::number(inativa);
    auto *lookup = child<TQXLockup>(&screen, "QXLkpCD_PSIQUIATRIA");
    type(lookup, code);
    leave(lookup);
    if (message.isEmpty()) {
        QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
        QCOMPARE(lookup->description(), QStringLiteral("Psiquiatria"));
        QCOMPARE(child<TQXLockup>(&screen, "QXLkpCD_MEDICO1")->intCode(), ativa);
    } else {
        QCOMPARE(recorder.messages().size(), 1);
        QCOMPARE(recorder.messages().first().text, message);
        // Specialty failures are reported as information with the title "Informação!", not as
        // warnings like the doctor failures.
        QCOMPARE(recorder.messages().first().title, QStringLiteral("Informação!"));
        QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Information);
        QCOMPARE(focused(), QStringLiteral("QXLkpCD_PSIQUIATRIA"));
    }
}

// Checks the SQL built for the doctor search, then uses the search from both doctor fields. The
// list must leave out the inactive doctor and every doctor chosen in either field.
void tst_TfrmConfiguraInternacao::doctorSearchLeavesOutTheChosenDoctors()
{
    TestSession s;
    DialogRecorder recorder;
    const int ana = s.fixtures().physician(QStringLiteral("Dra. Ana Lima"));
    const int bruno = s.fixtures().physician(QStringLiteral("Dr. Bruno Reis"));
    const int carla = s.fixtures().physician(QStringLiteral("Dra. Carla Dias"));
    s.fixtures().physician(QStringLiteral("Dr. Inativo"), true, false);
    store(s, "FL_MEDICO_PRINCIPAL", QString::number(ana));

    // The chosen codes are bound, one line per field holding a code.
    const SearchDefinition none = ConfiguracaoInternacaoBuscas::physicianSearch({0, -1});
    QCOMPARE(none.sql, QStringLiteral("SELECT COD, MEDICO, CPF, CRM FROM MEDICOS WHERE 1 = 1"));
    QVERIFY(none.params.isEmpty());
    const SearchDefinition both = ConfiguracaoInternacaoBuscas::physicianSearch({ana, bruno});
    QCOMPARE(both.sql,
             QStringLiteral("SELECT COD, MEDICO, CPF, CRM FROM MEDICOS WHERE 1 = 1\nAND COD <> ?\nAND COD <> ?"));
    QCOMPARE(both.params, (QVariantList {ana, bruno}));

    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    screen.pages()->setCurrentIndex(3);
    auto *secundario = child<TQXLockup>(&screen, "QXLkpCD_MEDICO2");
    secundario->codeEdit()->setFocus();
    QString caption;
    QStringList headers;
    QList<int> listed;
    // onNextModal installs a handler for the next modal window that opens. It reads the search
    // window's caption, visible headers and listed codes, then selects Carla's row and confirms
    // with Return.
    onNextModal([&](QWidget *modal) {
        auto *search = qobject_cast<TQXSearch *>(modal);
        caption = search->windowTitle();
        for (int c = 0; c < search->grid()->model()->columnCount(); ++c) {
            if (!search->grid()->isColumnHidden(c))
                headers << search->grid()->model()->headerData(c, Qt::Horizontal).toString();
        }
        for (int r = 0; r < search->grid()->rowCountShown(); ++r)
            listed << search->grid()->value(r, QStringLiteral("COD")).toInt();
        // Rows are matched by code rather than position, because the grid's row order is not
        // relied on.
        for (int r = 0; r < search->grid()->rowCountShown(); ++r) {
            if (search->grid()->value(r, QStringLiteral("COD")).toInt() == carla)
                search->grid()->setCurrentRowIndex(r);
        }
        QTest::keyClick(search->grid(), Qt::Key_Return);
    });
    // F6 in the secondary lookup's editor opens the search.
    QTest::keyClick(secundario->codeEdit(), Qt::Key_F6);
    QCOMPARE(caption, QStringLiteral("Pesquisa de médicos"));
    QCOMPARE(headers,
             (QStringList {QStringLiteral("Código"), QStringLiteral("Médico"), QStringLiteral("CPF"),
                           QStringLiteral("CRM")}));
    // Sorting makes the comparison independent of the grid's order. Only Bruno and Carla are left,
    // since Ana is the principal and the other doctor is inactive.
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, (QList<int> {bruno, carla})); // neither the principal nor the inactive doctor
    QCOMPARE(secundario->intCode(), carla);
    QCOMPARE(secundario->description(), QStringLiteral("Dra. Carla Dias - %1").arg(1000 + carla));
    // After the choice, focus is back in the secondary lookup's editor.
    QCOMPARE(screen.focusWidget(), secundario->codeEdit());
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));

    // With both fields filled, the next search leaves both out.
    listed.clear();
    // The principal's search must leave out Ana, its own current code, as well as Carla in the
    // secondary field, leaving only Bruno. Escape closes it without changing the principal.
    onNextModal([&](QWidget *modal) {
        auto *search = qobject_cast<TQXSearch *>(modal);
        for (int r = 0; r < search->grid()->rowCountShown(); ++r)
            listed << search->grid()->value(r, QStringLiteral("COD")).toInt();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::mouseClick(child<TQXLockup>(&screen, "QXLkpCD_MEDICO1")->searchButton(), Qt::LeftButton);
    QCOMPARE(listed, (QList<int> {bruno}));
    QCOMPARE(child<TQXLockup>(&screen, "QXLkpCD_MEDICO1")->intCode(), ana);
}

// Clears the principal doctor and the specialty, saves with a click, and expects empty text stored
// in the existing row rather than the row being deleted. Reopening shows both lookups empty.
void tst_TfrmConfiguraInternacao::clearingADoctorSavesEmptyText()
{
    TestSession s;
    DialogRecorder recorder;
    const int ana = s.fixtures().physician(QStringLiteral("Dra. Ana Lima"));
    const int psiquiatria = s.fixtures().specialty(QStringLiteral("Psiquiatria"));
    store(s, "FL_MEDICO_PRINCIPAL", QString::number(ana));
    store(s, "FL_ESP_PSIQUIATRIA", QString::number(psiquiatria));
    {
        TfrmConfiguraInternacao screen(s.session());
        showActive(&screen);
        type(child(&screen, "QXLkpCD_MEDICO1"), QString());
        leave(child(&screen, "QXLkpCD_MEDICO1"));
        type(child(&screen, "QXLkpCD_PSIQUIATRIA"), QString());
        leave(child(&screen, "QXLkpCD_PSIQUIATRIA"));
        QTest::mouseClick(child<QPushButton>(&screen, "btnGravar"), Qt::LeftButton);
    }
    QCOMPARE(stored(s, "FL_MEDICO_PRINCIPAL"), QString());
    QCOMPARE(stored(s, "FL_ESP_PSIQUIATRIA"), QString());
    QVERIFY(s.count(QStringLiteral("SELECT COUNT(*) FROM CONFIG_SISTEMA WHERE CAMPO = 'FL_MEDICO_PRINCIPAL'")) == 1);
    TfrmConfiguraInternacao again(s.session());
    QVERIFY(child<TQXLockup>(&again, "QXLkpCD_MEDICO1")->codeEdit()->text().isEmpty());
    QVERIFY(child<TQXLockup>(&again, "QXLkpCD_MEDICO1")->description().isEmpty());
    QVERIFY(child<TQXLockup>(&again, "QXLkpCD_PSIQUIATRIA")->codeEdit()->text().isEmpty());
    // A stored value that is no code above 0 means none as well.
    store(s, "FL_MEDICO_PRINCIPAL", QStringLiteral("-3"));
    TfrmConfiguraInternacao third(s.session());
    QVERIFY(child<TQXLockup>(&third, "QXLkpCD_MEDICO1")->codeEdit()->text().isEmpty());
    QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
}

// A fresh session opens with the SUS report box unticked and the copies field disabled. Ticking
// enables the field. Unticking disables it again but keeps its "2".
void tst_TfrmConfiguraInternacao::copiesFollowTheSusReportBox()
{
    TestSession s;
    TfrmConfiguraInternacao screen(s.session());
    auto *laudo = child<QCheckBox>(&screen, "chkFL_IMPRIME_LAUDO_SUS_POS_INTERNACAO");
    auto *copias = child<QLineEdit>(&screen, "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO");
    QVERIFY(!laudo->isChecked());
    QVERIFY(!copias->isEnabled());
    laudo->click();
    QVERIFY(copias->isEnabled());
    laudo->click();
    QVERIFY(!copias->isEnabled());
    QCOMPARE(copias->text(), QStringLiteral("2")); // disabled, not cleared

    // With the box stored as "T", the field opens enabled.
    store(s, "FL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", QStringLiteral("T"));
    TfrmConfiguraInternacao again(s.session());
    QVERIFY(child<QLineEdit>(&again, "edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO")->isEnabled());
}

// Starts with both boxes stored as "T". Unticking the procedure box disables the births box and
// unticks it. Ticking it again enables the births box but leaves it unticked. A third click turns
// the procedure box off again, so the save writes births as "F".
void tst_TfrmConfiguraInternacao::birthsAtDischargeFollowTheProcedureBox()
{
    TestSession s;
    store(s, "FL_PROCEDIMENTO_ALTA", QStringLiteral("T"));
    store(s, "FL_PARTOS_ALTA", QStringLiteral("T"));
    TfrmConfiguraInternacao screen(s.session());
    auto *procedimento = child<QCheckBox>(&screen, "chkFL_PROCEDIMENTO_ALTA");
    auto *partos = child<QCheckBox>(&screen, "chkFL_PARTOS_ALTA");
    QVERIFY(partos->isEnabled());
    QVERIFY(partos->isChecked());
    procedimento->click();
    QVERIFY(!partos->isEnabled());
    QVERIFY(!partos->isChecked()); // unticked as it closes
    procedimento->click();
    QVERIFY(partos->isEnabled());
    QVERIFY(!partos->isChecked()); // and stays unticked when it opens again
    procedimento->click();
    screen.btnGravarClick();
    QCOMPARE(stored(s, "FL_PARTOS_ALTA"), QStringLiteral("F"));

    // Opened with the governing box off, the governed one is closed.
    TfrmConfiguraInternacao again(s.session());
    QVERIFY(!child<QCheckBox>(&again, "chkFL_PARTOS_ALTA")->isEnabled());
}

// The death-certificate box is on the Altas tab, index 2. It stays invisible even with that tab
// current and the screen shown. Ticking it and saving writes exactly the screen keys and nothing
// for it.
void tst_TfrmConfiguraInternacao::deathCertificateBoxIsHiddenAndNeverStored()
{
    TestSession s;
    s.connection().execute(QStringLiteral("DELETE FROM CONFIG_SISTEMA"));
    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    screen.pages()->setCurrentIndex(2);
    auto *obito = child<QCheckBox>(&screen, "chkDeclaracaoObitoAlta");
    QCOMPARE(obito->text(), QStringLiteral("Lançar número declaração de óbito na alta"));
    QVERIFY(!obito->isVisible());
    obito->setChecked(true);
    screen.btnGravarClick();
    // Exactly the screen's keys were written, none for the hidden box.
    QStringList written;
    // Values are trimmed before comparing, so trailing blanks in CAMPO do not matter. Both lists
    // are sorted, so the order of writing plays no part.
    const RowSet rows = s.connection().select(QStringLiteral("SELECT CAMPO FROM CONFIG_SISTEMA ORDER BY CAMPO"));
    for (qsizetype r = 0; r < rows.size(); ++r)
        written << rows.value(r, 0).toString().trimmed();
    QStringList expected;
    for (const char *key : ScreenKeys)
        expected << QString::fromLatin1(key);
    expected.sort();
    QCOMPARE(written, expected);
}

// A trigger makes the database refuse FL_ESTATISTICA_ALTA_INT, the last entry of ScreenKeys, so
// the failure comes after every other key has been written.
void tst_TfrmConfiguraInternacao::gravarIsAllOrNothingAndRestoresTheButton()
{
    TestSession s;
    DialogRecorder recorder;
    store(s, "FL_EXPORTA_SUS", QStringLiteral("F"));
    store(s, "FL_ALTA_CID1", QStringLiteral("T"));
    // The database refuses the last key the screen writes.
    s.connection().executeDefinition(QStringLiteral("CREATE EXCEPTION EX_TESTE_CONFIGURACAO 'configuração recusada'"));
    s.connection().executeDefinition(
        QStringLiteral("CREATE TRIGGER TR_TESTE_CONFIGURACAO FOR CONFIG_SISTEMA BEFORE INSERT OR UPDATE AS BEGIN "
                       "IF (NEW.CAMPO = 'FL_ESTATISTICA_ALTA_INT') THEN EXCEPTION EX_TESTE_CONFIGURACAO; END"));

    TfrmConfiguraInternacao screen(s.session());
    showActive(&screen);
    // These two changes differ from what is stored, so any partial write would show up in the
    // checks below.
    child<QCheckBox>(&screen, "chkFL_EXPORTA_SUS")->setChecked(true);
    child<QCheckBox>(&screen, "QXParamChkFL_ALTA_CID1")->setChecked(false);
    const int rows = s.count(QStringLiteral("SELECT COUNT(*) FROM CONFIG_SISTEMA"));
    auto *gravar = child<QPushButton>(&screen, "btnGravar");
    // Watching begins only after setup, so the two entries come from the save alone.
    EnabledWatcher watcher(gravar);
    // The DatabaseError reaches the caller of btnGravarClick. The button is disabled and then
    // re-enabled while the hourglass is still set, and the cursor is cleared afterwards.
    QVERIFY_THROWS_EXCEPTION(DatabaseError, screen.btnGravarClick());
    QCOMPARE(watcher.changes,
             (QStringList {QStringLiteral("disabled hourglass"), QStringLiteral("enabled hourglass")}));
    QVERIFY(gravar->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // Nothing of the failed save stays: not even the keys written before the refused one.
    QCOMPARE(stored(s, "FL_EXPORTA_SUS"), QStringLiteral("F"));
    QCOMPARE(stored(s, "FL_ALTA_CID1"), QStringLiteral("T"));
    // The same row count and values, with no open transaction, mean the keys written before the
    // refusal were rolled back as well.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CONFIG_SISTEMA")), rows);
    QVERIFY(!s.connection().inTransaction());

    // Once the database accepts it, the same save goes through.
    s.connection().executeDefinition(QStringLiteral("DROP TRIGGER TR_TESTE_CONFIGURACAO"));
    watcher.changes.clear();
    // With the trigger dropped, a real click saves the same pending changes and goes through the
    // same disable/enable sequence.
    QTest::mouseClick(gravar, Qt::LeftButton);
    QCOMPARE(watcher.changes,
             (QStringList {QStringLiteral("disabled hourglass"), QStringLiteral("enabled hourglass")}));
    QCOMPARE(stored(s, "FL_EXPORTA_SUS"), QStringLiteral("T"));
    QCOMPARE(stored(s, "FL_ALTA_CID1"), QStringLiteral("F"));
    QVERIFY(gravar->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
}

// Generates the test program's main for this class. The moc include that follows is needed because
// a Q_OBJECT class is declared in this .cpp file.
CORVALIS_TEST_MAIN(tst_TfrmConfiguraInternacao)
#include "tst_TfrmConfiguraInternacao.moc"
