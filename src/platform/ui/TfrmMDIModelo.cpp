/*
 * Base main window: an MDI area as the central widget, a status bar with user, database and clock
 * panels, and two timers. One timer refreshes the clock each second. The other checks the
 * connection each minute: an embedded database is asked directly; otherwise a ServerProbe runs
 * first and m_probing keeps probes from overlapping. ExibeForm reuses the subwindow tagged with a
 * class name or builds the screen from ScreenRegistry, falling back to a placeholder. addWindow
 * then frames and tags it. applyAccessRights disables the actions the connected user may not use.
 */
#include "TfrmMDIModelo.h"

#include "ApplicationIcon.h"
#include "ScreenNotAvailableWindow.h"
#include "ScreenRegistry.h"
#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/ServerProbe.h"
#include "db/TFrmConecta.h"
#include "services/OldSystemData.h"
#include "services/Session.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

namespace corvalis {

namespace {

// Dynamic property set on each subwindow by addWindow; windowOfClass finds open screens by
// comparing it.
const char *const ScreenClassProperty = "corvalisScreenClass";

} // namespace

TfrmMDIModelo::TfrmMDIModelo(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session)
{
    // Every window and dialog of the program carries its icon.
    if (QApplication::windowIcon().availableSizes().isEmpty())
        QApplication::setWindowIcon(ApplicationIcon::icon());
    // Runs after the application icon may have been installed, so the main window takes the icon
    // in either case.
    setWindowIcon(QApplication::windowIcon());

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    m_painelUsuario = new QLabel(this);
    m_painelBanco = new QLabel(this);
    m_painelRelogio = new QLabel(this);
    m_painelUsuario->setObjectName(QStringLiteral("pnlUsuario"));
    m_painelBanco->setObjectName(QStringLiteral("pnlBanco"));
    m_painelRelogio->setObjectName(QStringLiteral("pnlRelogio"));
    bar->addWidget(m_painelUsuario);
    // Stretch 1 gives the database panel the free width; the clock is a permanent widget and stays
    // at the right.
    bar->addWidget(m_painelBanco, 1);
    bar->addPermanentWidget(m_painelRelogio);
    m_painelUsuario->setText(QStringLiteral("Usuário: %1").arg(session.user().name));
    m_painelBanco->setText(QStringLiteral("Banco: %1").arg(session.conecta().SQLCnPrincipal().target().displayText()));

    TimerRelogio = new QTimer(this);
    TimerRelogio->setObjectName(QStringLiteral("TimerRelogio"));
    TimerRelogio->setInterval(1000);
    connect(TimerRelogio, &QTimer::timeout, this, &TfrmMDIModelo::updateClock);
    TimerRelogio->start();
    // Called once here so the clock is not blank until the first tick, one second later.
    updateClock();

    TimerConexao = new QTimer(this);
    TimerConexao->setObjectName(QStringLiteral("TimerConexao"));
    // 60 * 1000 ms, that is, one check per minute.
    TimerConexao->setInterval(60 * 1000);
    connect(TimerConexao, &QTimer::timeout, this, &TfrmMDIModelo::checkConnection);
    TimerConexao->start();
}

TfrmMDIModelo::~TfrmMDIModelo() = default;

void TfrmMDIModelo::updateClock()
{
    m_painelRelogio->setText(QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss")));
}

void TfrmMDIModelo::checkConnection()
{
    // A tick that comes while a probe is pending is dropped, so at most one probe is under way at
    // a time.
    if (m_probing)
        return; // the previous probe is still waiting for the server
    Connection &connection = m_session.conecta().SQLCnPrincipal();
    const DatabaseTarget target = connection.target();
    // An embedded database has no server to probe, so answers() is asked right away on this
    // thread.
    if (target.isEmbedded()) {
        showConnection(connection.answers());
        return;
    }
    // Set before ask and cleared in the callback; if no answer ever arrives, every later tick
    // returns early.
    m_probing = true;
    ServerProbe::ask(target, this, [this](bool reachable) {
        m_probing = false;
        // The && short-circuits, so answers() runs on the session's connection only when the probe
        // reached the server.
        showConnection(reachable && m_session.conecta().SQLCnPrincipal().answers());
    });
}

void TfrmMDIModelo::showConnection(bool answers)
{
    const Connection &connection = m_session.conecta().SQLCnPrincipal();
    if (answers) {
        // The empty style sheet undoes the red, bold style left by an earlier failure.
        m_painelBanco->setStyleSheet(QString());
        m_painelBanco->setText(QStringLiteral("Banco: %1").arg(connection.target().displayText()));
    } else {
        m_painelBanco->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        m_painelBanco->setText(
            QStringLiteral("Sem conexão com o banco de dados: %1").arg(connection.target().displayText()));
    }
}

QMdiSubWindow *TfrmMDIModelo::windowOfClass(const QString &className) const
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (QMdiSubWindow *window : windows) {
        // The first subwindow whose tag matches is returned; a frame not created through addWindow
        // has no tag and never matches.
        if (window->property(ScreenClassProperty).toString() == className)
            return window;
    }
    return nullptr;
}

QMdiSubWindow *TfrmMDIModelo::addWindow(QWidget *screen, const QString &className)
{
    QMdiSubWindow *window = m_mdi->addSubWindow(screen);
    // The frame is deleted when it closes, and its screen is deleted along with it as its child.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setProperty(ScreenClassProperty, className);
    // A screen that ends itself ("Fechar", Esc, a check on opening) takes
    // its frame along; otherwise an empty frame stays until its X is
    // clicked. Queued: the frame must not close while the screen is still
    // being torn down.
    connect(screen, &QObject::destroyed, window, &QMdiSubWindow::close, Qt::QueuedConnection);
    // The frame takes the main window's icon, which the constructor ensured is set.
    window->setWindowIcon(windowIcon());
    screen->show();
    window->show();
    m_mdi->setActiveSubWindow(window);
    return window;
}

QWidget *TfrmMDIModelo::ExibeForm(const QString &className, const QString &caption, const QVariantMap &arguments)
{
    // When the class is already open, its window is restored if minimised and brought to the
    // front, and the same widget is returned; the arguments of this call are not passed to it.
    if (QMdiSubWindow *open = windowOfClass(className)) {
        if (open->isMinimized())
            open->showNormal();
        m_mdi->setActiveSubWindow(open);
        return open->widget();
    }

    // No parent is given because addSubWindow reparents the screen into its frame.
    QWidget *screen = ScreenRegistry::instance().create(className, {m_session, nullptr, arguments});
    if (!screen)
        screen = new ScreenNotAvailableWindow(caption.isEmpty() ? className : caption, className);
    addWindow(screen, className);
    return screen;
}

QWidget *TfrmMDIModelo::ExibeRel(const QString &className, int argument, const QString &caption)
{
    // The report argument travels under the single key "argumento" in the arguments map.
    return ExibeForm(className, caption, {{QStringLiteral("argumento"), argument}});
}

void TfrmMDIModelo::QXAfterConnect()
{
    applyAccessRights();
}

int TfrmMDIModelo::GetUserConnected() const
{
    return m_session.GetUserConnected();
}

bool TfrmMDIModelo::ISClienteAntigo()
{
    // Asked on the session's main connection each time it is called; nothing is cached.
    return OldSystemData::hasAdmissions(m_session.conecta().SQLCnPrincipal());
}

void TfrmMDIModelo::closeAllScreens()
{
    const QList<QMdiSubWindow *> windows = m_mdi->subWindowList();
    for (QMdiSubWindow *window : windows) {
        // Hidden frames are skipped; a visible screen may refuse to close, and its frame then
        // stays open.
        if (window->isVisible())
            window->close();
    }
}

void TfrmMDIModelo::applyAccessRights()
{
    // Rights are read afresh on each call for the currently connected user.
    AccessRights rights(m_session.conecta().SQLCnPrincipal(), m_session.GetUserConnected());
    const bool superUser = rights.isSuperUser();
    const QList<QAction *> actions = findChildren<QAction *>();
    for (QAction *action : actions) {
        const QString right = action->property("direito").toString();
        const int tag = action->property("tag").toInt();
        // An action with "direito" set needs that right, or super user. Without it, the tag
        // decides: for example, tag 0, which is also the value when the property is absent, is
        // allowed, while tag -1 or 9999 needs super user.
        const bool allowed
            = !right.isEmpty() ? superUser || rights.allows(right) : superUser || (tag != -1 && tag != 9999);
        // Actions are only ever disabled here, never re-enabled, so an action already disabled
        // elsewhere stays disabled.
        if (!allowed)
            action->setEnabled(false);
    }
}

} // namespace corvalis
