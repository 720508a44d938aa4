/*
 * The main multiple-document window. It turns `MainMenuDefinition` actions into named `QAction`s,
 * then builds the menu tree from the definition's entry paths. It routes each triggered action
 * through `runAction` to a child form, a report or a standalone window. `createActions` must run
 * before `createMenu`, which looks actions up by name in `m_actions`. After connecting,
 * `QXAfterConnect` shows start-up alerts and adjusts menu visibility from the session's settings.
 */
#include "TfrmPrincipal.h"

#include "db/DatabaseError.h"
#include "services/Session.h"
#include "services/SystemSettings.h"
#include "ui/ButtonsBusy.h"
#include "ui/ErrorBoundary.h"
#include "ui/ModalWindow.h"
#include "ui/ScreenRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <memory>

namespace corvalis {

const QString TfrmPrincipal::Caption = QStringLiteral("Corvalis - Controle de Internamentos Hospitalares");
const QString TfrmPrincipal::ApplicationTitle = QStringLiteral("Corvalis - Controle de Internamentos");
const QString TfrmPrincipal::SecondCopyWarning
    = QStringLiteral("Já existe, uma cópia do sistema VODuzodavedo rodando neste computador!");

namespace {

// Removes every `&` mnemonic marker and trims. For example, "&Cadastros " becomes "Cadastros".
// Used for menu object names and the captions passed to opened screens.
QString plainCaption(const QString &caption)
{
    QString text = caption;
    return text.remove(u'&').trimmed();
}

} // namespace

TfrmPrincipal::TfrmPrincipal(Session &session, QWidget *parent)
    : TfrmMDIModelo(session, parent)
{
    setObjectName(QStringLiteral("frmPrincipal"));
    setWindowTitle(Caption);
    menuBar()->setObjectName(QStringLiteral("actMainMenuBarPrincipal"));
    // The background of the document area.
    mdiArea()->setBackground(QBrush(QColor(0x3a, 0x5f, 0x7d)));
    // Actions first, menu second. `createMenu` reads `m_actions`, which is empty until
    // `createActions` fills it.
    createActions();
    createMenu();
    resize(1100, 720);
}

void TfrmPrincipal::createActions()
{
    // `tag` and `direito` are kept as dynamic properties on each action, so other code can read
    // them from the `QAction` itself.
    for (const MainMenuDefinition::Action &definition : MainMenuDefinition::instance().actions) {
        auto *action = new QAction(definition.caption, this);
        action->setObjectName(definition.name);
        action->setProperty("tag", definition.tag);
        action->setProperty("direito", definition.right);
        action->setVisible(definition.visible);
        action->setEnabled(definition.enabled);
        if (!definition.shortcut.isEmpty()) {
            action->setShortcut(QKeySequence(definition.shortcut));
            action->setShortcutContext(Qt::ApplicationShortcut);
        }
        // Only actions that open something get a handler. The lambda captures the action's name,
        // not the definition, and looks it up again in the definition singleton each time it is
        // triggered.
        if (definition.opens != MainMenuDefinition::Opens::Nothing) {
            const QString name = definition.name;
            ErrorBoundary::connect(action, &QAction::triggered, this,
                                   [this, name] { runAction(*MainMenuDefinition::instance().action(name)); });
        }
        addAction(action);
        // Keyed by definition name, which is what menu entries and `actionNamed` use.
        m_actions.insert(definition.name, action);
    }
}

// Menus are memoised under their path joined with `|`. Missing parents are created first by
// recursion. For {"&Relatórios", "Internação"}, "&Relatórios" is added to the menu bar if absent,
// then "Internação" under it, with object name "mnuInternação".
QMenu *TfrmPrincipal::menu(const QStringList &path)
{
    const QString key = path.join(u'|');
    if (QMenu *existing = m_menus.value(key))
        return existing;
    QMenu *created = nullptr;
    if (path.size() == 1)
        created = menuBar()->addMenu(path.first());
    else
        created = menu(path.mid(0, path.size() - 1))->addMenu(path.last());
    created->setObjectName(QStringLiteral("mnu") + plainCaption(path.last()));
    m_menus.insert(key, created);
    return created;
}

void TfrmPrincipal::createMenu()
{
    const MainMenuDefinition &definition = MainMenuDefinition::instance();
    // Each entry's path minus its last element names the parent menu, created on demand. The last
    // element is the caption shown.
    for (const MainMenuDefinition::Entry &entry : definition.entries) {
        QMenu *parent = menu(entry.path.mid(0, entry.path.size() - 1));
        const QString &caption = entry.path.last();
        // A caption of "-" means a separator, not an item.
        if (caption == u"-") {
            parent->addSeparator();
            continue;
        }
        if (entry.action.isEmpty()) {
            // An entry with neither action nor sub-entries.
            parent->addAction(caption);
            continue;
        }
        // A non-empty caption here overrides the action's own text; an empty one keeps it. The
        // same `QAction` can be placed in several menus.
        QAction *action = m_actions.value(entry.action);
        if (!caption.isEmpty())
            action->setText(caption);
        if (entry.hidden)
            action->setVisible(false);
        parent->addAction(action);
    }
    // Runs after all entries, so a hidden submenu still exists (`menu` creates it if needed) and
    // only its menu action is hidden.
    for (const QStringList &path : definition.hiddenSubmenus)
        menu(path)->menuAction()->setVisible(false);
}

void TfrmPrincipal::QXAfterConnect()
{
    // The base class's after-connect work runs before the alerts and visibility changes below.
    TfrmMDIModelo::QXAfterConnect();
    // The start-up alerts, when this build has them.
    if (ScreenRegistry::instance().contains(QStringLiteral("TfrmAvisosInternacao")))
        ExibeForm(QStringLiteral("TfrmAvisosInternacao"));
    // The "&Antigo" menu is shown only for clients `ISClienteAntigo` reports as old. The invoicing
    // report is hidden when integrated billing is enabled.
    menuAtPath({QStringLiteral("&Antigo")})->menuAction()->setVisible(ISClienteAntigo());
    actionNamed(QStringLiteral("actRelFaturaCliente"))
        ->setVisible(!session().services().config.flag(SystemSettings::IntegratedBilling));
}

void TfrmPrincipal::runAction(const MainMenuDefinition::Action &action)
{
    using Opens = MainMenuDefinition::Opens;
    // The caption, without mnemonics, becomes the title given to the opened screen.
    const QString caption = plainCaption(action.caption);
    switch (action.opens) {
    case Opens::Nothing:
        return;
    case Opens::Child:
        // The `ButtonsBusy` object lives exactly for the duration of the `ExibeForm` call and is
        // released when the block ends.
        if (action.hourglass) {
            ButtonsBusy busy({});
            ExibeForm(action.screenClass, caption);
        } else {
            ExibeForm(action.screenClass, caption);
        }
        return;
    case Opens::Report:
        // Reports go through `ExibeRel` with -1 as their numeric argument.
        ExibeRel(action.screenClass, -1, caption);
        return;
    case Opens::ClientRegister:
        // Stores the action's client action code for the connected user in the system settings
        // before the register screen is opened.
        session().services().config.set(SystemSettings::PatientRegisterAction, QString::number(action.clientAction),
                                        QString::number(GetUserConnected()));
        ExibeForm(action.screenClass, caption);
        return;
    case Opens::RecentDischarges: {
        ButtonsBusy busy({});
        const QDate today = QDate::currentDate();
        // Dates span the last three days, inclusive. On the 12th, `inicio` is the 10th and `fim`
        // the 12th.
        openStandaloneWindow(action, {{QStringLiteral("inicio"), today.addDays(-2)}, {QStringLiteral("fim"), today}},
                             false);
        return;
    }
    case Opens::Run:
        openStandaloneWindow(action, {{QStringLiteral("argumento"), -1}}, false);
        return;
    case Opens::Print: {
        ButtonsBusy busy({});
        // Same as Run, plus `imprimir` set to true.
        openStandaloneWindow(action, {{QStringLiteral("argumento"), -1}, {QStringLiteral("imprimir"), true}}, false);
        return;
    }
    case Opens::Modal:
    case Opens::About:
        openStandaloneWindow(action, {}, true);
        return;
    }
}

// Screens absent from the registry fall back to `ExibeForm` as MDI children. Registered ones are
// created with the session, an owner and the argument map. A null result from `create` opens
// nothing.
void TfrmPrincipal::openStandaloneWindow(const MainMenuDefinition::Action &action, const QVariantMap &arguments,
                                         bool modal)
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    if (!registry.contains(action.screenClass)) {
        ExibeForm(action.screenClass, plainCaption(action.caption));
        return;
    }
    // Ownerless actions create a window with no parent, so it is not tied to the main window.
    QWidget *parent = action.ownerless ? nullptr : this;
    QWidget *screen = registry.create(action.screenClass, {session(), parent, arguments});
    if (!screen)
        return;
    if (modal) {
        // Freed when it closes, also when it fails.
        std::unique_ptr<QWidget> owner(screen);
        ModalWindow::exec(screen);
        return;
    }
    // Non-modal windows delete themselves on close. The `Qt::Window` flag makes them top-level
    // even when they have this window as parent.
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setWindowFlag(Qt::Window);
    screen->show();
}

void TfrmPrincipal::closeOnRequest()
{
    // Document screens are closed first, then every other visible top-level window except this
    // one, then the event loop is told to quit.
    closeAllScreens();
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
    QApplication::quit();
}

} // namespace corvalis
