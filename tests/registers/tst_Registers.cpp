/*
 * End-to-end tests of the register screens. Each test builds a fresh TestSession and opens a
 * screen directly, through ScreenRegistry by class name, or through the main window's menu, then
 * drives it with keys and clicks. The helpers type the way a user does (focus the field or its
 * focus proxy, clear it, then send one key per character, accented ones included), click named
 * buttons, and report the focused widget by object name, mapping an inner editor to its lookup or
 * spin box. DialogRecorder captures each message and hands out queued answers, so answer() is set
 * before the click that asks. Assertions check the message text, where focus lands, the active tab
 * page, and the rows and log entries in the database.
 */
#include "DialogRecorder.h"
#include "ModalDriver.h"
#include "TestMain.h"
#include "TestSession.h"

#include "ScreenCatalog.h"
#include "TfrmCadClientes.h"
#include "TfrmCadConvenios.h"
#include "TfrmCadHospital.h"
#include "TfrmCadLeito.h"
#include "TfrmCadQuartoLeitoSequencial.h"
#include "TfrmCadUsuarios.h"
#include "TfrmPrincipal.h"
#include "auth/PasswordHasher.h"
#include "auth/UserDirectory.h"
#include "data/LookupQuery.h"
#include "data/RegisterStore.h"
#include "data/SearchQuery.h"
#include "definitions/CadastroDefinicoes.h"
#include "definitions/StatusCliente.h"
#include "services/BaseServices.h"
#include "services/KeyGenerator.h"
#include "services/Session.h"
#include "ui/ScreenRegistry.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/TQXSearch.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace corvalis;
using namespace corvalis::test;

namespace {

void showActive(QWidget *screen)
{
    // Key clicks and focus checks only work on the active window, so each screen is shown,
    // activated, and waited for.
    screen->show();
    QApplication::setActiveWindow(screen);
    QVERIFY(QTest::qWaitForWindowActive(screen));
}

// Looks a widget up by object name, as a QLineEdit unless another type is given. A missing or
// differently typed widget aborts the whole run with qFatal instead of handing back a null
// pointer.
template<typename T = QLineEdit> T *child(QWidget *screen, const char *name)
{
    T *found = screen->findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no %s on the screen", name);
    return found;
}

// Keys for every character, accented ones included (QTest's own key clicks
// take plain ASCII only).
void typeText(QWidget *target, const QString &text)
{
    // "Ç" or "—" goes through the sendKeyEvent branch, which delivers the character as the event's
    // text with Qt::Key_unknown. Plain ASCII goes through keyClick.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(target, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a field as the user would: focus, select what is there, type.
void type(QWidget *field, const QString &text)
{
    // Lookups and other compound widgets hand focus to an inner editor, so keys are sent to the
    // focus proxy when there is one.
    QWidget *target = field->focusProxy() ? field->focusProxy() : field;
    target->setFocus();
    // Only line edits are cleared first: select all and Backspace remove the old text through the
    // key path, and the cursor is put at the start so typing such as "31021980" fills the field
    // from its first position.
    if (auto *edit = qobject_cast<QLineEdit *>(target)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        edit->home(false);
    }
    typeText(target, text);
}

// Turns UTF-8 literals into a QStringList, so data rows can carry accented values such as "Diária
// de acompanhante".
QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *name : list)
        out << QString::fromUtf8(name);
    return out;
}

void click(QWidget *screen, const char *button)
{
    // A real mouse click is used, so a disabled button ignores it just as it would for a user.
    QTest::mouseClick(child<QPushButton>(screen, button), Qt::LeftButton);
}

QString focused()
{
    // Returns "<nenhum>" when nothing has focus, so a comparison fails with a readable name
    // instead of crashing.
    QWidget *w = QApplication::focusWidget();
    if (!w)
        return QStringLiteral("<nenhum>");
    // A lookup's code field stands for the lookup, a spin box's text for the spin box.
    if ((w->objectName() == u"edtCodigo" || w->objectName() == u"qt_spinbox_lineedit") && w->parentWidget())
        return w->parentWidget()->objectName();
    return w->objectName();
}

} // namespace

// Each slot builds its own TestSession, so rows one test writes are gone for the next.
class tst_Registers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void menuOpensEveryRegister();
    void everyDefinitionMatchesTheSchema();
    void patientFromEmptyFieldsToSavedRecord();
    void patientRecordLoadEditCancelDelete();
    void bedEndToEnd();
    void badInputInOtherRegisters_data();
    void badInputInOtherRegisters();
    void insurerRulesAreTheConvenioInfo();
    void userPasswordsAreStoredHashed();
    void sequentialBedsAllOrNothing();
    void hospitalRecordAndReportHeader();
    void tabOrderFollowsTheFields_data();
    void tabOrderFollowsTheFields();
    void closingWithUnsavedChangesAsks_data();
    void closingWithUnsavedChangesAsks();
    void deleteIsOffOnABlankNewRecord();
};

void tst_Registers::initTestCase()
{
    // Registers every screen class once, so ScreenRegistry::create and the main window's actions
    // can build screens by name.
    registerScreens();
}

void tst_Registers::menuOpensEveryRegister()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmPrincipal window(s.session());
    // Pairs each menu action's object name with the screen class it must open; two actions open
    // the same patient screen.
    const struct
    {
        const char *action;
        const char *screen;
    } entries[] = {
        {"ActionCadClientes", "TfrmCadClientesInternacao"},
        {"actInternaCliente", "TfrmCadClientesInternacao"},
        {"actCadConvenios", "TfrmCadConvenios"},
        {"ActionProfissoes", "TfrmCadProfissoes"},
        {"ActionMedico", "TfrmCadMedicos"},
        {"ActionEspecialidades", "TfrmCadEspecialidade"},
        {"ActionSetores", "TfrmCadSetor"},
        {"ActionTipoDeQuarto", "TfrmCadTipoQuarto"},
        {"ActionQuarto", "TfrmCadQuarto"},
        {"ActionLeito", "TfrmCadLeito"},
        {"ActionItensDoQuarto", "TfrmCadItemQuarto"},
        {"ActionQuartoELeitoSequencial", "TfrmCadQuartoLeitoSequencial"},
        {"actCadTipoInternamento", "TfrmCadTipoInternamento"},
        {"ActionTiposDeAltas", "TfrmCadTipoAltas"},
        {"ActionCidades", "TfrmCadCidades"},
        {"actCadTaxasInternamento", "TfrmCadTaxasInternamento"},
        {"actInformacoesEmpresa", "TfrmCadHospital"},
        {"actCadUsuario", "TfrmCadUsuarios"},
        {"actCadastraRestricoes", "TfrmCadParametroSistema"},
    };
    for (const auto &entry : entries) {
        // Triggering the action should open its screen as the active MDI sub-window.
        window.actionNamed(QString::fromLatin1(entry.action))->trigger();
        QMdiSubWindow *active = window.mdiArea()->activeSubWindow();
        QVERIFY2(active, entry.action);
        const QString className = QString::fromLatin1(active->widget()->metaObject()->className());
        // metaObject()->className() includes the namespace, so the expected name gets the
        // "corvalis::" prefix.
        QVERIFY2(className == u"corvalis::" + QString::fromLatin1(entry.screen), qPrintable(className));
        QVERIFY(!active->widget()->windowTitle().isEmpty());
        active->close(); // nothing typed: closes without a question
        QVERIFY2(recorder.messages().isEmpty(), qPrintable(recorder.lastText()));
        // The area must be empty again so the next action's active sub-window is its own.
        QVERIFY(window.mdiArea()->subWindowList().isEmpty());
    }
}

void tst_Registers::everyDefinitionMatchesTheSchema()
{
    // The demo database holds sample rows, so every search list is expected to return something,
    // except the PARAMETROS table, which may be empty.
    TestSession s(TestDatabase::Kind::Demo);
    const QList<RegisterDefinition> all = {
        CadastroDefinicoes::patients(),   CadastroDefinicoes::insurers(),       CadastroDefinicoes::professions(),
        CadastroDefinicoes::physicians(), CadastroDefinicoes::specialties(),    CadastroDefinicoes::sectors(),
        CadastroDefinicoes::roomTypes(),  CadastroDefinicoes::rooms(),          CadastroDefinicoes::beds(),
        CadastroDefinicoes::roomItems(),  CadastroDefinicoes::admissionTypes(), CadastroDefinicoes::dischargeTypes(),
        CadastroDefinicoes::cities(),     CadastroDefinicoes::admissionFees(),  CadastroDefinicoes::hospital(),
        CadastroDefinicoes::users(1),     CadastroDefinicoes::restrictions(),
    };
    for (const RegisterDefinition &d : all) {
        // A RegisterStore per definition shows that the definition's SQL runs against the real
        // schema.
        RegisterStore store(s.connection(), s.services().log, d);
        store.startNew(); // the SELECT of every field runs
        QVERIFY2(store.record().isEditing(), qPrintable(d.table));
        // Tables whose keys may come from a generator read that generator's current value, which
        // needs the generator named for the table to exist.
        if (d.keyMode == KeyMode::Generator || d.keyMode == KeyMode::TypedOrGenerator)
            KeyGenerator(s.connection()).currentValue(KeyGenerator::generatorForTable(d.table));
        if (d.search.isValid()) {
            const RowSet rows = SearchQuery(s.connection(), d.search).run({});
            QVERIFY2(!rows.isEmpty() || d.table == u"PARAMETROS", qPrintable(d.table));
            for (const SearchColumn &column : d.search.columns)
                QVERIFY2(rows.columnIndex(column.field) >= 0, qPrintable(d.table + u'.' + column.field));
        }
        for (const RegisterField &f : d.fields) {
            if (f.kind != FieldKind::Lookup)
                continue;
            // Lookups with text codes are queried with "PR" and the others with 1, so the query
            // runs with a key of the right type.
            LookupQuery::find(s.connection(), f.lookup,
                              f.lookup.textCode ? QVariant(QStringLiteral("PR")) : QVariant(1));
            // The lookup's own search list must return rows in the demo data.
            QVERIFY2(!SearchQuery(s.connection(), f.lookup.search).run({}).isEmpty(), qPrintable(f.column));
        }
    }
}

void tst_Registers::patientFromEmptyFieldsToSavedRecord()
{
    TestSession s;
    // City 41 exists only after this insert; CODCIDADE 999 is used further down as a city that
    // does not exist.
    const int city = 41;
    s.connection().execute(QStringLiteral("INSERT INTO CEP (COD, CIDADE, UF) VALUES (?, 'Curitiba', 'PR')"), {city});
    DialogRecorder recorder;
    TfrmCadClientes screen(s.session());
    showActive(&screen);
    // A new patient screen starts with focus on the code field, "Novo registro" as its status, and
    // no patient.
    QCOMPARE(focused(), QStringLiteral("QXDBEdtREGISTRO"));
    QCOMPARE(screen.getStatusCliente(), int(StatusCliente::SemCliente));
    QCOMPARE(child<QLabel>(&screen, "lblSituacao")->text(), QStringLiteral("Novo registro"));
    auto *tabs = child<QTabWidget>(&screen, "pgcCadastro");

    // Each save stops at the first field that is wrong, in the order of the
    // fields, and takes the focus there (its page comes forward).
    const struct
    {
        // fill changes the fields before the save; message, focus and page are what that save must
        // produce. Each fill corrects the previous error and leads to the next one.
        std::function<void()> fill;
        const char16_t *message;
        const char *focus;
        int page;
    } steps[] = {
        {[] {}, u"O campo \"Nome\" é obrigatório, verifique!", "QXDBEdtNOME", 0},
        {[&] { type(screen.fieldWidget(QStringLiteral("NOME")), QStringLiteral("joana d'arc sant'anna")); },
         u"O campo \"Nascimento\" é obrigatório, verifique!", "QXMaskEdtNASCIMENTO", 0},
        {[&] { type(screen.fieldWidget(QStringLiteral("NASCIMENTO")), QStringLiteral("31021980")); },
         u"A data informada no campo \"Nascimento\" é inválida, verifique!", "QXMaskEdtNASCIMENTO", 0},
        {[&] {
             // Tomorrow in ddMMyyyy is a real date, so the refusal comes from the rule against
             // future birth dates and not from the format.
             type(screen.fieldWidget(QStringLiteral("NASCIMENTO")),
                  QDate::currentDate().addDays(1).toString(u"ddMMyyyy"));
         },
         u"A data de nascimento não pode ser maior que a data de hoje, verifique!", "QXMaskEdtNASCIMENTO", 0},
        {[&] { type(screen.fieldWidget(QStringLiteral("NASCIMENTO")), QStringLiteral("17051980")); },
         u"O campo \"Sexo\" é obrigatório, verifique!", "QXDBCmbSEXO", 0},
        {[&] {
             auto *sexo = child<QComboBox>(&screen, "QXDBCmbSEXO");
             sexo->setFocus();
             QTest::keyClick(sexo, Qt::Key_Down); // Masculino
             QTest::keyClick(sexo, Qt::Key_Down); // Feminino
             // "4133" fills only part of the phone mask. That field is on page 1, so the save must
             // bring that page forward.
             type(screen.fieldWidget(QStringLiteral("TELEFONE")), QStringLiteral("4133"));
         },
         u"O campo \"Telefone\" não foi preenchido por completo, verifique!", "QXMaskEdtTELEFONE", 1},
        {[&] {
             type(screen.fieldWidget(QStringLiteral("TELEFONE")), QStringLiteral("4133334444"));
             // No city 999 exists, so the lookup refuses it.
             type(screen.fieldWidget(QStringLiteral("CODCIDADE")), QStringLiteral("999"));
         },
         u"Cidade não cadastrada, verifique!", "QXLkpCODCIDADE", 1},
        {[&] {
             type(screen.fieldWidget(QStringLiteral("CODCIDADE")), QString::number(city));
             // "joana@" has nothing after the @ and is refused.
             type(screen.fieldWidget(QStringLiteral("EMAIL")), QStringLiteral("joana@"));
         },
         u"O e-mail informado é inválido, verifique!", "QXDBEdtEMAIL", 1},
        {[&] {
             type(screen.fieldWidget(QStringLiteral("EMAIL")), QStringLiteral("joana@exemplo.com.br"));
             // "11111111111" is refused as a CPF, while "52998224725" is accepted below; both have
             // eleven digits.
             type(screen.fieldWidget(QStringLiteral("CPF_CLI")), QStringLiteral("11111111111"));
         },
         u"O CPF informado é inválido, verifique!", "QXMaskEdtCPF_CLI", 2},
    };
    for (const auto &step : steps) {
        step.fill();
        // Cleared after fill, so messages().first() in the checks below is the save's message and
        // not one raised while typing.
        recorder.clear();
        click(&screen, "btnGravar");
        QCOMPARE(recorder.lastText(), QStringView(step.message).toString());
        QCOMPARE(recorder.messages().first().icon, Dialogs::Icon::Warning);
        QCOMPARE(focused(), QString::fromLatin1(step.focus));
        QCOMPARE(tabs->currentIndex(), step.page);
        QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 0); // nothing half-written
        QVERIFY(child<QPushButton>(&screen, "btnGravar")->isEnabled()); // restored after the step
    }

    type(screen.fieldWidget(QStringLiteral("CPF_CLI")), QStringLiteral("52998224725"));
    QVariantList saved;
    // recordSaved carries the saved key; a single-column key gives a list of one.
    connect(&screen, &TfrmModeloCadastro::recordSaved, this, [&](const QVariantList &key) { saved = key; });
    recorder.clear();
    click(&screen, "btnGravar");
    QCOMPARE(saved.size(), 1);
    const int code = saved.first().toInt();
    QCOMPARE(recorder.lastText(), QStringLiteral("Registro gravado com sucesso! Código: %1.").arg(code));
    QCOMPARE(recorder.messages().last().icon, Dialogs::Icon::Information);
    const RowSet row = s.connection().select(
        QStringLiteral("SELECT NOME, NASCIMENTO, SEXO, TELEFONE, CODCIDADE, CPF_CLI, FL_ATIVO, CD_LOG "
                       "FROM CLIENTES WHERE REGISTRO = ?"),
        {code});
    // The name is stored upper-cased, and its apostrophes survive the save.
    QCOMPARE(row.value(0, 0).toString(), QStringLiteral("JOANA D'ARC SANT'ANNA"));
    QCOMPARE(row.value(0, 1).toDate(), QDate(1980, 5, 17));
    QCOMPARE(row.value(0, 2).toString(), QStringLiteral("FEMININO"));
    // Digits typed into the masked fields are stored formatted: "4133334444" becomes
    // "(41)3333-4444" and "52998224725" becomes "529.982.247-25".
    QCOMPARE(row.value(0, 3).toString(), QStringLiteral("(41)3333-4444"));
    QCOMPARE(row.value(0, 4).toInt(), city);
    QCOMPARE(row.value(0, 5).toString(), QStringLiteral("529.982.247-25"));
    // A new patient is stored active, FL_ATIVO 'T'. The CD_LOG column points at a LOG_SISTEMA row
    // that names the table and the key.
    QCOMPARE(row.value(0, 6).toString(), QStringLiteral("T"));
    QCOMPARE(s.connection()
                 .scalar(QStringLiteral("SELECT DESCRICAO FROM LOG_SISTEMA WHERE CD_LOG = ?"), {row.value(0, 7)})
                 .toString(),
             QStringLiteral("Inclusão em CLIENTES (REGISTRO=%1)").arg(code));
    // Ready for the next patient; the one just saved is remembered for the
    // steps that follow a save.
    QVERIFY(screen.isNewRecord());
    // patientCode keeps the code just saved, while the screen is already on a blank new record.
    QCOMPARE(screen.patientCode(), code);
    QCOMPARE(focused(), QStringLiteral("QXDBEdtREGISTRO"));

    // A second patient with the same CPF is refused.
    type(screen.fieldWidget(QStringLiteral("NOME")), QStringLiteral("Outra Pessoa"));
    type(screen.fieldWidget(QStringLiteral("NASCIMENTO")), QStringLiteral("01012000"));
    // Index 1 sets the sex directly, without key presses.
    child<QComboBox>(&screen, "QXDBCmbSEXO")->setCurrentIndex(1);
    type(screen.fieldWidget(QStringLiteral("CPF_CLI")), QStringLiteral("52998224725"));
    recorder.clear();
    click(&screen, "btnGravar");
    // The refusal names the existing holder of the CPF by code and name, and focus returns to the
    // CPF field. The table still holds only the first patient.
    QCOMPARE(
        recorder.lastText(),
        QStringLiteral("Este CPF já está cadastrado para o cliente %1 - JOANA D'ARC SANT'ANNA, verifique!").arg(code));
    QCOMPARE(focused(), QStringLiteral("QXMaskEdtCPF_CLI"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES")), 1);
}

void tst_Registers::patientRecordLoadEditCancelDelete()
{
    TestSession s;
    Fixtures f = s.fixtures();
    const int ana = f.patient(QStringLiteral("ANA"));
    const int bia = f.patient(QStringLiteral("BIA"));
    DialogRecorder recorder;
    TfrmCadClientes screen(s.session());
    showActive(&screen);

    // An unknown code.
    type(screen.fieldWidget(QStringLiteral("REGISTRO")), QStringLiteral("9999"));
    // Return in the code field loads the record for that code, or reports the code as unknown.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(recorder.lastText(), QStringLiteral("Registro não localizado, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXDBEdtREGISTRO"));
    QVERIFY(screen.isNewRecord());

    // A code typed over a new record already filled in asks before loading
    // another one; No (the default) keeps what was typed.
    type(screen.fieldWidget(QStringLiteral("NOME")), QStringLiteral("quase gravado"));
    recorder.clear();
    type(screen.fieldWidget(QStringLiteral("REGISTRO")), QString::number(bia));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(recorder.lastText(),
             QStringLiteral("As alterações deste registro ainda não foram gravadas.\r\n"
                            "Deseja descartá-las?"));
    QVERIFY(screen.isNewRecord());
    // The screen's value is already upper-cased, and the typed code was dropped, so REGISTRO is
    // null again.
    QCOMPARE(screen.value(QStringLiteral("NOME")).toString(), QStringLiteral("QUASE GRAVADO"));
    QVERIFY(screen.value(QStringLiteral("REGISTRO")).isNull());
    // The Yes answer is queued for the question that btnNovo asks about the unsaved name, so the
    // screen starts a blank record.
    recorder.answer({Dialogs::Answer::Yes});
    click(&screen, "btnNovo");

    // A known one loads for editing; its status shows.
    type(screen.fieldWidget(QStringLiteral("REGISTRO")), QString::number(ana));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!screen.isNewRecord());
    QCOMPARE(screen.value(QStringLiteral("NOME")).toString(), QStringLiteral("ANA"));
    QCOMPARE(focused(), QStringLiteral("QXDBEdtNOME")); // Enter went on to the next field
    // A patient without admissions has status Liberado, shown at the start of lblStatus.
    QCOMPARE(screen.getStatusCliente(), int(StatusCliente::Liberado));
    QVERIFY(screen.lblStatus()->text().startsWith(u"Status: LIBERADO"));

    // Cancel asks first; No (the default) keeps the change on screen.
    type(screen.fieldWidget(QStringLiteral("MAE")), QStringLiteral("MARIA"));
    recorder.clear();
    // Without a queued answer the question gets No, so the changed mother's name stays on screen.
    click(&screen, "btnCancelar");
    QCOMPARE(recorder.messages().size(), 1);
    QVERIFY(recorder.messages().first().question);
    QCOMPARE(recorder.lastText(), QStringLiteral("Tem certeza que deseja cancelar as alterações?"));
    QCOMPARE(screen.value(QStringLiteral("MAE")).toString(), QStringLiteral("MARIA"));
    // With Yes the change is dropped and a blank record starts. The database keeps the fixture's
    // mother name, "MÃE DE TESTE".
    recorder.answer({Dialogs::Answer::Yes});
    click(&screen, "btnCancelar");
    QVERIFY(screen.isNewRecord());
    QCOMPARE(s.connection().scalar(QStringLiteral("SELECT MAE FROM CLIENTES WHERE REGISTRO = ?"), {ana}).toString(),
             QStringLiteral("MÃE DE TESTE"));

    // An edit keeps what others changed in other columns and logs the write.
    screen.loadRecord({bia});
    // Accents and the apostrophe survive the save, and the text is stored upper-cased as
    // "CONCEIÇÃO D'ÁVILA".
    type(screen.fieldWidget(QStringLiteral("MAE")), QStringLiteral("Conceição D'Ávila"));
    click(&screen, "btnGravar");
    QCOMPARE(s.connection().scalar(QStringLiteral("SELECT MAE FROM CLIENTES WHERE REGISTRO = ?"), {bia}).toString(),
             QStringLiteral("CONCEIÇÃO D'ÁVILA"));

    // A patient in hospital: status 1, and deleting is refused in plain words.
    const int room = f.room(10, 0, 1);
    // Admitting ana makes the status Internado on reload.
    f.admit(room, 1, QDateTime::currentDateTime().addDays(-1), ana);
    screen.loadRecord({ana});
    QCOMPARE(screen.getStatusCliente(), int(StatusCliente::Internado));
    QVERIFY(screen.lblStatus()->text().startsWith(u"Status: INTERNADO"));
    recorder.clear();
    // The Yes goes to the delete confirmation, which is the first message. The refusal follows as
    // the last message, and the row stays.
    recorder.answer({Dialogs::Answer::Yes});
    click(&screen, "btnExcluir");
    QCOMPARE(recorder.messages().first().text, QStringLiteral("Tem certeza que deseja excluir este registro?"));
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Este cliente não pode ser excluído, pois possui internações ou "
                            "outros registros, verifique!"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CLIENTES WHERE REGISTRO = ?"), {ana}), 1);

    // An inactive patient.
    s.connection().execute(QStringLiteral("UPDATE CLIENTES SET FL_ATIVO = 'F' WHERE REGISTRO = ?"), {bia});
    // Reloaded because the screen shows what was loaded before the direct UPDATE.
    screen.loadRecord({bia});
    QCOMPARE(screen.getStatusCliente(), int(StatusCliente::Inativo));
    QVERIFY(!child<QCheckBox>(&screen, "QXDBChkFL_ATIVO")->isEnabled()); // changed on its own screen only
}

void tst_Registers::bedEndToEnd()
{
    TestSession s;
    Fixtures f = s.fixtures();
    const int sector = f.sector(QStringLiteral("Posto 1"));
    const int room = f.room(10, sector, 0);
    const int closed = f.room(20, sector, 0, false);
    DialogRecorder recorder;
    TfrmCadLeito screen(s.session());
    showActive(&screen);
    // The bed screen starts on the room lookup; the bed's key is the pair of room and bed number.
    QCOMPARE(focused(), QStringLiteral("QXLkpCD_QUARTO"));

    // The room by F6: the list of rooms, narrowed by the typed text.
    auto *roomLookup = child<TQXLockup>(&screen, "QXLkpCD_QUARTO");
    QString caption;
    // The callback receives the room search opened by F6, types "Quarto 10" to narrow the list,
    // and presses Return to pick the match.
    onNextModal([&](QWidget *modal) {
        auto *search = qobject_cast<TQXSearch *>(modal);
        caption = search->windowTitle();
        QTest::keyClicks(search->text(), QStringLiteral("Quarto 10"));
        QTest::keyClick(search->text(), Qt::Key_Return);
    });
    QTest::keyClick(roomLookup->codeEdit(), Qt::Key_F6);
    QCOMPARE(caption, QStringLiteral("Pesquisando quartos"));
    showActive(&screen); // the search list has closed: the screen is the active window again
    QCOMPARE(focused(), QStringLiteral("QXLkpCD_QUARTO"));
    QCOMPARE(roomLookup->intCode(), room);
    QCOMPARE(roomLookup->description(), QStringLiteral("Quarto 10"));

    // Leaving the bed number with a room and number that match no bed starts a new record for that
    // pair.
    QTest::keyClick(roomLookup->codeEdit(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("QXDBEdtCD_LEITO"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // a new bed of that room
    QVERIFY(screen.isNewRecord());
    QCOMPARE(focused(), QStringLiteral("QXDBEdtNM_LEITO"));
    // Saving without the description is refused and keeps focus on NM_LEITO.
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("O campo \"Descrição\" é obrigatório, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXDBEdtNM_LEITO"));

    // Typed straight into the focused NM_LEITO. The em dash and "Á" take the non-ASCII branch of
    // typeText.
    typeText(QApplication::focusWidget(), QStringLiteral("Leito da janela — D'Ávila"));
    type(screen.fieldWidget(QStringLiteral("TP_LEITO")), QStringLiteral("Adulto"));
    recorder.clear();
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Registro gravado com sucesso!"));
    const RowSet bed = s.connection().select(
        QStringLiteral("SELECT NM_LEITO, TP_LEITO, FL_ATIVO, DT_CADASTRO, CD_LOG FROM INT_LEITO "
                       "WHERE CD_QUARTO = ? AND CD_LEITO = 1"),
        {room});
    QCOMPARE(bed.size(), 1);
    // Unlike patient names, the bed name is stored exactly as typed, mixed case and all. The row
    // is stored active, dated today, and with a log entry.
    QCOMPARE(bed.value(0, 0).toString(), QStringLiteral("Leito da janela — D'Ávila"));
    QCOMPARE(bed.value(0, 2).toString(), QStringLiteral("T"));
    QCOMPARE(bed.value(0, 3).toDateTime().date(), QDate::currentDate());
    QVERIFY(bed.value(0, 4).toInt() > 0);

    // Another desk saves bed 2 of the room while this one prepares it.
    type(screen.fieldWidget(QStringLiteral("CD_QUARTO")), QString::number(room));
    type(screen.fieldWidget(QStringLiteral("CD_LEITO")), QStringLiteral("2"));
    // Bed 2 does not exist yet when the key fields are left, so the screen treats it as new.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(screen.fieldWidget(QStringLiteral("NM_LEITO")), QStringLiteral("Leito 2"));
    // The fixture inserts bed 2 behind the screen's back, so the duplicate can only be caught when
    // saving.
    f.bed(room, 2);
    recorder.clear();
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Este leito já está cadastrado neste quarto, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXDBEdtCD_LEITO"));

    // An inactive room is refused by its own message.
    recorder.clear();
    type(screen.fieldWidget(QStringLiteral("CD_QUARTO")), QString::number(closed));
    // Leaving the room lookup with an inactive room shows the refusal and sends focus back to the
    // lookup.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(recorder.lastText(), QStringLiteral("Este quarto encontra-se desativado, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXLkpCD_QUARTO"));
    type(screen.fieldWidget(QStringLiteral("CD_LEITO")), QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type(screen.fieldWidget(QStringLiteral("NM_LEITO")), QStringLiteral("Leito 1"));
    recorder.clear();
    // The save repeats the inactive-room check, so no bed is written for that room.
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Este quarto encontra-se desativado, verifique!"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_LEITO WHERE CD_QUARTO = ?"), {closed}), 0);

    // A bed with a patient in it can be neither deactivated nor deleted.
    f.admit(room, 1, QDateTime::currentDateTime().addDays(-1));
    // Beds are loaded by their two-part key, room and bed number.
    screen.loadRecord({room, 1});
    QCOMPARE(screen.value(QStringLiteral("NM_LEITO")).toString(), QStringLiteral("Leito da janela — D'Ávila"));
    auto *ativo = child<QCheckBox>(&screen, "QXDBChkFL_ATIVO");
    ativo->setFocus();
    // Space toggles the active box off; saving is refused because the bed is occupied.
    QTest::keyClick(ativo, Qt::Key_Space);
    recorder.clear();
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Este leito está ocupado e não pode ser desativado, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXDBChkFL_ATIVO"));
    // The box is toggled back on before the delete, so the message that follows comes from the
    // delete and not from the active flag.
    QTest::keyClick(ativo, Qt::Key_Space);
    recorder.clear();
    // Yes answers the delete confirmation. The bed is refused because an admission used it.
    recorder.answer({Dialogs::Answer::Yes});
    click(&screen, "btnExcluir");
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Este leito não pode ser excluído, pois já foi usado em internações "
                            "ou interdições, verifique!"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_LEITO WHERE CD_QUARTO = ? AND CD_LEITO = 1"), {room}), 1);

    // An unused bed goes, and its deletion is logged.
    screen.loadRecord({room, 2});
    recorder.clear();
    recorder.answer({Dialogs::Answer::Yes});
    click(&screen, "btnExcluir");
    QCOMPARE(recorder.lastText(), QStringLiteral("Registro excluído com sucesso!"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_LEITO WHERE CD_QUARTO = ? AND CD_LEITO = 2"), {room}), 0);
    // The log describes the deletion with both key parts, "CD_QUARTO=<room>, CD_LEITO=2".
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM LOG_SISTEMA WHERE DESCRICAO = ?"),
                     {QStringLiteral("Exclusão em INT_LEITO (CD_QUARTO=%1, CD_LEITO=2)").arg(room)}),
             1);
}

void tst_Registers::badInputInOtherRegisters_data()
{
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<QStringList>("typed"); // field=value pairs
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each pair is split at its first '='; the sector, physician 1 with CRM 1001, and city 1
    // Curitiba/PR come from the test body.
    QTest::newRow("room: unknown sector")
        << "TfrmCadQuarto" << names({"CD_QUARTO=301", "NM_QUARTO=Quarto 301", "CD_SETOR=77"}) << "Setor não cadastrado"
        << "QXLkpCD_SETOR";
    QTest::newRow("room: type missing") << "TfrmCadQuarto"
                                        << names({"CD_QUARTO=301", "NM_QUARTO=Quarto 301", "CD_SETOR=1"})
                                        << "O campo \"Tipo de quarto\" é obrigatório, verifique!"
                                        << "QXLkpCD_TIPO_QUARTO";
    // "curitiba" clashes with "Curitiba" already in PR, so the city comparison ignores case; focus
    // goes to the state lookup.
    QTest::newRow("city: same name in the state")
        << "TfrmCadCidades" << names({"CIDADE=curitiba", "UF=PR"})
        << "Esta cidade já está cadastrada para o estado PR (código 1), verifique!"
        << "QXLkpUF";
    QTest::newRow("physician: council number taken")
        << "TfrmCadMedicos" << names({"MEDICO=Dr. Novo", "CRM=1001"})
        << "Este número de conselho já está cadastrado para o médico 1 - Dr. Teste, verifique!"
        << "QXDBEdtCRM";
    QTest::newRow("fee: no value") << "TfrmCadTaxasInternamento"
                                   << names({"NM_TAXA=Diária de acompanhante", "CD_CONVENIO=1"})
                                   << "O campo \"Valor\" é obrigatório, verifique!"
                                   << "QXDBEdtVL_TAXA";
    // 200 is outside the allowed range of 1 to 127.
    QTest::newRow("restriction: system out of range")
        << "TfrmCadParametroSistema" << names({"DESCRICAO=Alterar internação", "SISTEMA=200"})
        << "O campo \"Sistema\" deve estar entre 1 e 127, verifique!"
        << "QXDBEdtSISTEMA";
    // "ADMIN" is refused against user 1 even though the letter case differs.
    QTest::newRow("user: name taken in another case")
        << "TfrmCadUsuarios" << names({"NOME=ADMIN"}) << "Já existe um usuário com este nome (código 1), verifique!"
        << "QXDBEdtNOME";
}

void tst_Registers::badInputInOtherRegisters()
{
    QFETCH(QString, screenClass);
    QFETCH(QStringList, typed);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestSession s;
    Fixtures f = s.fixtures();
    f.sector(QStringLiteral("Posto 1"));
    f.physician(); // code 1, CRM 1001
    s.connection().execute(QStringLiteral("INSERT INTO CEP (COD, CIDADE, UF) VALUES (1, 'Curitiba', 'PR')"));
    DialogRecorder recorder;
    // The screen is created by class name and owned by the unique_ptr.
    std::unique_ptr<QWidget> screen(ScreenRegistry::instance().create(screenClass, {s.session(), nullptr, {}}));
    // qobject_cast gives null for a screen that is not a register form, and QVERIFY stops the test
    // there.
    auto *form = qobject_cast<TfrmModeloCadastro *>(screen.get());
    QVERIFY(form);
    showActive(form);
    for (const QString &pair : typed) {
        // section(0, 0) takes the column; section(1) keeps the rest of the text, so a value that
        // contains '=' stays whole.
        const QString column = pair.section(u'=', 0, 0);
        type(form->fieldWidget(column), pair.section(u'=', 1));
        // Tab after each field runs the checks done on leaving it, such as resolving a lookup
        // code.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QString table = form->definition().table;
    // The row count before the save must match the count after it: a refused save writes nothing.
    const int before = s.count(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    recorder.clear();
    click(form, "btnGravar");
    QCOMPARE(recorder.lastText(), message);
    QCOMPARE(focused(), focus);
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM ") + table), before);
}

void tst_Registers::insurerRulesAreTheConvenioInfo()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmCadConvenios screen(s.session());
    showActive(&screen);
    type(screen.fieldWidget(QStringLiteral("CONVENIO")), QStringLiteral("Unimed"));
    auto *tipo = child<QComboBox>(&screen, "QXDBCmbTP_CONVENIO");
    // Type "1" is the SUS, and the system already has one, so a second is refused with focus on
    // the type.
    tipo->setCurrentIndex(tipo->findData(QStringLiteral("1"))); // a second SUS
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(),
             QStringLiteral("Já existe um convênio do SUS cadastrado (1 - SUS - SISTEMA ÚNICO DE "
                            "SAÚDE): só pode haver um, verifique!"));
    QCOMPARE(focused(), QStringLiteral("QXDBCmbTP_CONVENIO"));

    // Type "2" is what the rules label later reports as "Convênio particular: sim".
    tipo->setCurrentIndex(tipo->findData(QStringLiteral("2")));
    auto *digitos = screen.fieldWidget(QStringLiteral("NR_DIGITOS_CARTAO"));
    // The digit count is enabled only when a card is required.
    QVERIFY(!digitos->isEnabled()); // no card, no digits
    child<QCheckBox>(&screen, "QXDBChkFL_EXIGE_CARTAO")->click();
    QVERIFY(digitos->isEnabled());
    type(digitos, QStringLiteral("12"));
    child<QCheckBox>(&screen, "QXDBChkFL_EXIGE_GUIA")->click();
    QCOMPARE(
        child<QLabel>(&screen, "lblRegras")->text(),
        QStringLiteral("Exige o número do cartão: sim.   Exige guia de autorização: sim.   Convênio particular: sim."));
    QVariantList key;
    connect(&screen, &TfrmModeloCadastro::recordSaved, this, [&](const QVariantList &k) { key = k; });
    click(&screen, "btnGravar");
    QCOMPARE(key.size(), 1);
    // GetConvenioInfo reads back the flags just saved; the name comes back upper-cased.
    const TConvenioInfo info = s.services().cadastros.GetConvenioInfo(key.first().toInt());
    QVERIFY(info.encontrado && info.exigeNrCartao && info.exigeGuia && info.convenioParticular);
    QCOMPARE(info.nome, QStringLiteral("UNIMED"));

    // The SUS of the system stays SUS, requires its card and cannot be deleted.
    screen.loadRecord({CadastroDefinicoes::ConvenioSus});
    // The system's SUS insurer is loaded by its fixed code and is not private.
    QCOMPARE(screen.insurerInfo().convenioParticular, false);
    // Unchecking the card requirement on the SUS makes the save refuse it.
    child<QCheckBox>(&screen, "QXDBChkFL_EXIGE_CARTAO")->click();
    recorder.clear();
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(),
             QStringLiteral("O SUS exige o número do Cartão Nacional de Saúde: marque \"Exige o "
                            "número do cartão\", verifique!"));
    // Answers are queued so the cancel's questions get Yes and the unsaved change is dropped
    // before the SUS is reloaded.
    recorder.answer({Dialogs::Answer::Yes, Dialogs::Answer::Yes});
    click(&screen, "btnCancelar");
    screen.loadRecord({CadastroDefinicoes::ConvenioSus});
    recorder.clear();
    click(&screen, "btnExcluir");
    QCOMPARE(recorder.lastText(), QStringLiteral("O convênio SUS do sistema não pode ser excluído, verifique!"));
    // The SUS insurer, code 1, is refused for deletion and its row remains.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM CONVENIOS WHERE COD = 1")), 1);
}

void tst_Registers::userPasswordsAreStoredHashed()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmCadUsuarios screen(s.session());
    showActive(&screen);
    type(screen.fieldWidget(QStringLiteral("NOME")), QStringLiteral("recepcao"));
    // A new user with no password is refused, and focus goes to edtSenha.
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Informe a senha do novo usuário, verifique!"));
    QCOMPARE(focused(), QStringLiteral("edtSenha"));

    type(screen.edtSenha(), QStringLiteral("s3nh@'Ç!"));
    type(screen.edtConfirmaSenha(), QStringLiteral("outra"));
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("As senhas informadas não coincidem, verifique!"));
    // A mismatch empties both password fields, so they are typed again below.
    QVERIFY(screen.edtSenha()->text().isEmpty() && screen.edtConfirmaSenha()->text().isEmpty());
    QCOMPARE(focused(), QStringLiteral("edtSenha"));

    type(screen.edtSenha(), QStringLiteral("s3nh@'Ç!"));
    type(screen.edtConfirmaSenha(), QStringLiteral("s3nh@'Ç!"));
    QVariantList key;
    connect(&screen, &TfrmModeloCadastro::recordSaved, this, [&](const QVariantList &k) { key = k; });
    click(&screen, "btnGravar");
    QCOMPARE(key.size(), 1);
    const QString stored
        = s.connection().scalar(QStringLiteral("SELECT SENHA FROM USUARIO WHERE COD = ?"), {key.first()}).toString();
    // The stored value is a hash and does not contain the typed password.
    QVERIFY(PasswordHasher::isHash(stored));
    QVERIFY(!stored.contains(u"s3nh@"));
    UserDirectory users(s.connection());
    // Authentication with the upper-case name returns the new user's code.
    QCOMPARE(users.authenticate(QStringLiteral("RECEPCAO"), QStringLiteral("s3nh@'Ç!")).code, key.first().toInt());

    // A reset by the administrator: only the password changes, and it is logged.
    screen.loadRecord(key);
    type(screen.edtSenha(), QStringLiteral("nova-senha"));
    type(screen.edtConfirmaSenha(), QStringLiteral("nova-senha"));
    click(&screen, "btnGravar");
    // After the reset the old password no longer authenticates and the new one does, and the save
    // sets CD_LOG.
    QVERIFY(!users.authenticate(QStringLiteral("recepcao"), QStringLiteral("s3nh@'Ç!")).isValid());
    QVERIFY(users.authenticate(QStringLiteral("recepcao"), QStringLiteral("nova-senha")).isValid());
    QVERIFY(s.connection().scalar(QStringLiteral("SELECT CD_LOG FROM USUARIO WHERE COD = ?"), key).toInt() > 0);

    // The connected user cannot lock himself out.
    screen.loadRecord({s.session().GetUserConnected()});
    // Unchecking the connected user's active box must be refused on save.
    child<QCheckBox>(&screen, "QXDBChkFL_ATIVO")->click();
    recorder.clear();
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Não é possível desativar o usuário conectado, verifique!"));
}

void tst_Registers::sequentialBedsAllOrNothing()
{
    TestSession s;
    const int room = s.fixtures().room(10, 0, 0);
    // Bed 3 already exists, so a batch that reaches number 3 must be refused as a whole.
    s.fixtures().bed(room, 3);
    DialogRecorder recorder;
    TfrmCadQuartoLeitoSequencial screen(s.session());
    showActive(&screen);
    QCOMPARE(focused(), QStringLiteral("QXLkpCD_QUARTO"));
    // Confirming without a room is refused.
    click(&screen, "btnConfirmar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Informe o quarto, verifique!"));

    type(child<TQXLockup>(&screen, "QXLkpCD_QUARTO"), QString::number(room));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Leaving the room lookup lists that room's beds: only bed 3.
    QCOMPARE(child<TQXGrid>(&screen, "grdLeitos")->rowCountShown(), 1);
    auto *quantidade = child<QSpinBox>(&screen, "spnQuantidade");
    quantidade->setValue(4);
    recorder.clear();
    // With quantity 4 the batch covers beds 1 to 4 and meets bed 3. Nothing is written, and focus
    // goes to the first-bed spin box.
    click(&screen, "btnConfirmar"); // 1 to 4 meets bed 3
    QCOMPARE(recorder.lastText(), QStringLiteral("O quarto %1 já possui o(s) leito(s) 3, verifique!").arg(room));
    QCOMPARE(focused(), QStringLiteral("spnPrimeiroLeito"));
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM INT_LEITO")), 1);

    child<QSpinBox>(&screen, "spnPrimeiroLeito")->setValue(4);
    // Starting at 4 gives beds 4 to 7, clear of bed 3. The letter option names them Leito A to
    // Leito D, as the preview states.
    child<QRadioButton>(&screen, "rbLetras")->setChecked(true);
    QCOMPARE(child<QLabel>(&screen, "lblPrevia")->text(),
             QStringLiteral("Serão criados 4 leito(s), numerados de 4 a 7: Leito A ... Leito D."));
    recorder.clear();
    recorder.answer({Dialogs::Answer::Yes});
    click(&screen, "btnConfirmar");
    // The first message is the confirmation, answered by the queued Yes; the last is the success
    // message.
    QCOMPARE(recorder.messages().first().text,
             QStringLiteral("Confirma a criação de 4 leito(s) no quarto %1?").arg(room));
    QCOMPARE(recorder.lastText(), QStringLiteral("4 leito(s) criado(s) no quarto %1 com sucesso!").arg(room));
    const RowSet beds = s.connection().select(
        QStringLiteral("SELECT CD_LEITO, NM_LEITO, CD_LOG FROM INT_LEITO WHERE CD_QUARTO = ? ORDER BY 1"), {room});
    // Ordered by number, row 0 is bed 3, row 1 is bed 4 "Leito A" and row 4 is bed 7 "Leito D".
    QCOMPARE(beds.size(), 5);
    QCOMPARE(beds.value(1, 1).toString(), QStringLiteral("Leito A"));
    QCOMPARE(beds.value(4, 0).toInt(), 7);
    QCOMPARE(beds.value(4, 1).toString(), QStringLiteral("Leito D"));
    // All beds of the batch share one CD_LOG.
    QCOMPARE(beds.value(1, 2), beds.value(4, 2)); // one operation, one log entry
    QCOMPARE(child<TQXGrid>(&screen, "grdLeitos")->rowCountShown(), 5);
}

void tst_Registers::hospitalRecordAndReportHeader()
{
    TestSession s;
    DialogRecorder recorder;
    TfrmCadHospital screen(s.session());
    showActive(&screen);
    // The screen opens on the single hospital record; New and Delete are hidden.
    QCOMPARE(screen.value(QStringLiteral("NM_EMPRESA")).toString(), QStringLiteral("HOSPITAL"));
    QVERIFY(!child<QPushButton>(&screen, "btnExcluir")->isVisible());
    QVERIFY(!child<QPushButton>(&screen, "btnNovo")->isVisible());
    type(screen.fieldWidget(QStringLiteral("NM_EMPRESA")), QStringLiteral("Hospital São José D'Ávila"));
    type(screen.fieldWidget(QStringLiteral("NM_ENDERECO")), QStringLiteral("Rua XV de Novembro, 100"));
    type(screen.fieldWidget(QStringLiteral("NM_CIDADE")), QStringLiteral("Curitiba"));
    // "pr" is stored as "PR".
    type(screen.fieldWidget(QStringLiteral("UF")), QStringLiteral("pr"));
    // This CNPJ is refused; the same number ending in 1 instead of 2 is accepted below.
    type(screen.fieldWidget(QStringLiteral("CNPJ")), QStringLiteral("11222333000182"));
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("O CNPJ informado é inválido, verifique!"));
    type(screen.fieldWidget(QStringLiteral("CNPJ")), QStringLiteral("11222333000181"));
    // The button builds the three report header lines from the name, the address, the city with
    // its state, and the formatted CNPJ.
    child<QPushButton>(&screen, "btnMontarCabecalho")->click();
    QCOMPARE(screen.value(QStringLiteral("CABECALHO1")).toString(), QStringLiteral("Hospital São José D'Ávila"));
    QCOMPARE(screen.value(QStringLiteral("CABECALHO2")).toString(),
             QStringLiteral("Rua XV de Novembro, 100, Curitiba - PR"));
    QCOMPARE(screen.value(QStringLiteral("CABECALHO3")).toString(), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    recorder.clear();
    click(&screen, "btnGravar");
    QCOMPARE(recorder.lastText(), QStringLiteral("Registro gravado com sucesso!"));
    const RowSet row = s.connection().select(
        QStringLiteral("SELECT NM_EMPRESA, UF, CABECALHO3, CD_LOG FROM EMPRESA WHERE CODIGO = 1"));
    QCOMPARE(row.value(0, 0).toString(), QStringLiteral("Hospital São José D'Ávila"));
    QCOMPARE(row.value(0, 1).toString(), QStringLiteral("PR"));
    QCOMPARE(row.value(0, 2).toString(), QStringLiteral("CNPJ: 11.222.333/0001-81"));
    QVERIFY(row.value(0, 3).toInt() > 0);
    // The save updates record 1, so the table still holds a single row.
    QCOMPARE(s.count(QStringLiteral("SELECT COUNT(*) FROM EMPRESA")), 1);
}

// Each list is the expected focus sequence, starting from the focus the screen opens with; buttons
// are part of the chain.
void tst_Registers::tabOrderFollowsTheFields_data()
{
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("bed") << "TfrmCadLeito"
                         << names({"QXLkpCD_QUARTO", "QXDBEdtCD_LEITO", "QXDBEdtNM_LEITO", "QXDBEdtTP_LEITO",
                                   "QXDBChkFL_ATIVO", "btnGravar", "btnCancelar"});
    QTest::newRow("patient, first page") << "TfrmCadClientes"
                                         << names({"QXDBEdtREGISTRO", "QXDBEdtNOME", "QXMaskEdtNASCIMENTO",
                                                   "QXDBCmbSEXO", "QXDBCmbESTADO_CIVIL", "QXLkpCD_RACA",
                                                   "QXLkpCD_PROFISSAO", "QXDBEdtMAE", "QXDBEdtPAI",
                                                   "QXDBEdtRESPONSAVEL", "btnGravar"});
    QTest::newRow("sequential beds") << "TfrmCadQuartoLeitoSequencial"
                                     << names({"QXLkpCD_QUARTO", "spnPrimeiroLeito", "spnQuantidade", "edtPrefixo",
                                               "rbNumeros"});
}

void tst_Registers::tabOrderFollowsTheFields()
{
    QFETCH(QString, screenClass);
    QFETCH(QStringList, order);
    TestSession s;
    std::unique_ptr<QWidget> screen(ScreenRegistry::instance().create(screenClass, {s.session(), nullptr, {}}));
    showActive(screen.get());
    // The starting focus is counted, so Tab is pressed order.size() - 1 times.
    QStringList visited {focused()};
    while (visited.size() < order.size()) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focused();
    }
    QCOMPARE(visited, order);
}

void tst_Registers::closingWithUnsavedChangesAsks_data()
{
    QTest::addColumn<QString>("screenClass");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("typed");
    QTest::newRow("physician") << "TfrmCadMedicos"
                               << "MEDICO"
                               << "Dr. Novo";
    QTest::newRow("bed") << "TfrmCadLeito"
                         << "NM_LEITO"
                         << "Leito da janela";
    QTest::newRow("patient") << "TfrmCadClientes"
                             << "NOME"
                             << "Paciente novo";
    QTest::newRow("patient from the admissions menu") << "TfrmCadClientesInternacao"
                                                      << "NOME"
                                                      << "Paciente novo";
    QTest::newRow("sector") << "TfrmCadSetor"
                            << "SETOR"
                            << "Posto novo";
}

// One rule for every register, whether "Fechar", Esc or the frame's X
// closes it: unsaved typing is not dropped without a question.
void tst_Registers::closingWithUnsavedChangesAsks()
{
    QFETCH(QString, screenClass);
    QFETCH(QString, column);
    QFETCH(QString, typed);
    TestSession s;
    DialogRecorder recorder;
    TfrmPrincipal window(s.session());
    window.show();
    // ExibeForm opens the screen by class name inside the MDI area, and its frame becomes the
    // active sub-window.
    auto *form = qobject_cast<TfrmModeloCadastro *>(window.ExibeForm(screenClass));
    QVERIFY(form);
    QMdiSubWindow *frame = window.mdiArea()->activeSubWindow();
    QVERIFY(frame);
    // The main window must be active for the typed keys to reach the form.
    QApplication::setActiveWindow(&window);
    // Cleared so only messages caused by the closing attempts are counted.
    recorder.clear();
    type(form->fieldWidget(column), typed);

    const QString question
        = QStringLiteral("Existem alterações que não foram gravadas.\r\nDeseja fechar a tela assim mesmo?");
    click(form, "btnFechar"); // No, the default: the screen stays with what was typed
    QCOMPARE(recorder.messages().size(), 1);
    QVERIFY(recorder.messages().first().question);
    QCOMPARE(recorder.lastText(), question);
    QVERIFY(form->isVisible());
    // With No the form stays open, in its one frame.
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);

    recorder.clear();
    // Closing the frame asks the same question, and the default No keeps it.
    frame->close(); // the frame's X asks the same
    QCOMPARE(recorder.lastText(), question);
    QCOMPARE(window.mdiArea()->subWindowList().size(), 1);

    recorder.clear();
    recorder.answer({Dialogs::Answer::Yes});
    click(form, "btnFechar");
    QCOMPARE(recorder.lastText(), question);
    // The frame goes away only after the event loop runs, so the count is polled until it reaches
    // zero.
    QTRY_COMPARE(window.mdiArea()->subWindowList().size(), 0); // and no empty frame behind
}

// A blank new record has nothing to delete: after opening, after saving a
// record that was loaded (the save begins a new one) and after a deletion
// the button is off; a loaded record turns it on.
void tst_Registers::deleteIsOffOnABlankNewRecord()
{
    TestSession s;
    DialogRecorder recorder;
    std::unique_ptr<QWidget> screen(
        ScreenRegistry::instance().create(QStringLiteral("TfrmCadProfissoes"), {s.session(), nullptr, {}}));
    auto *form = qobject_cast<TfrmModeloCadastro *>(screen.get());
    QVERIFY(form);
    showActive(form);
    auto *excluir = child<QPushButton>(form, "btnExcluir");
    // Off right after opening, on a blank new record.
    QVERIFY(!excluir->isEnabled());

    const QString nameColumn = QStringLiteral("NM_PROFISSAO");
    type(form->fieldWidget(nameColumn), QStringLiteral("Enfermeira"));
    click(form, "btnGravar");
    // startsWith, because the message may go on after this text.
    QVERIFY2(recorder.lastText().startsWith(u"Registro gravado com sucesso!"), qPrintable(recorder.lastText()));
    QVERIFY(form->isNewRecord());
    QVERIFY(!excluir->isEnabled());

    const QString keyColumn = form->definition().keyColumns().first();
    // In this session the highest key is taken to be the profession just saved.
    const QVariant key
        = s.connection().scalar(QStringLiteral("SELECT MAX(%1) FROM %2").arg(keyColumn, form->definition().table));
    form->loadRecord({key});
    QVERIFY(!form->isNewRecord());
    QVERIFY(excluir->isEnabled());

    // Saved while loaded: the screen goes on to a blank record.
    type(form->fieldWidget(nameColumn), QStringLiteral("Enfermeira chefe"));
    recorder.clear();
    click(form, "btnGravar");
    QVERIFY2(recorder.lastText().startsWith(u"Registro gravado com sucesso!"), qPrintable(recorder.lastText()));
    QVERIFY(form->isNewRecord());
    QVERIFY(!excluir->isEnabled());

    form->loadRecord({key});
    QVERIFY(excluir->isEnabled());
    // Yes answers the delete confirmation; after deleting, the screen is on a blank record with
    // Delete off.
    recorder.answer({Dialogs::Answer::Yes});
    click(form, "btnExcluir");
    QCOMPARE(recorder.lastText(), QStringLiteral("Registro excluído com sucesso!"));
    QVERIFY(form->isNewRecord());
    QVERIFY(!excluir->isEnabled());
}

CORVALIS_TEST_MAIN(tst_Registers)
#include "tst_Registers.moc"
