#pragma once

#include <QMainWindow>
#include <QVariantMap>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QTimer;

namespace corvalis {

class Session;

// Base of the main window: the multiple-document area, the status bar with
// user, database and clock, the connection watch, and the operations that
// open screens as child windows.
class TfrmMDIModelo : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMDIModelo(Session &session, QWidget *parent = nullptr);
    ~TfrmMDIModelo() override;

    Session &session() const { return m_session; }
    QMdiArea *mdiArea() const { return m_mdi; }

    // Shows the screen of a class as a child window; a second call brings the
    // open one to the front. A class this build lacks opens the "not
    // available yet" window instead. Answers the screen's widget.
    QWidget *ExibeForm(const QString &className, const QString &caption = {}, const QVariantMap &arguments = {});
    // The same for report screens, which receive their argument (-1 from the menu).
    QWidget *ExibeRel(const QString &className, int argument, const QString &caption = {});

    // Called once the database connection is established and the window shown.
    virtual void QXAfterConnect();

    int GetUserConnected() const;
    // True when the previous system's admissions are in the database.
    bool ISClienteAntigo();

    // Closes every child window that is showing (each may refuse).
    void closeAllScreens();

    // The child window showing a class, or nullptr.
    QMdiSubWindow *windowOfClass(const QString &className) const;

protected:
    // An action that names a right (property "direito", a key of
    // AccessRights) is disabled unless the user holds it; the other actions
    // tagged -1 (registers and settings) and 9999 (connection settings) are
    // for super users only. The screens' operations ask the same rights.
    void applyAccessRights();
    QMdiSubWindow *addWindow(QWidget *screen, const QString &className);

    QLabel *m_painelUsuario = nullptr;
    QLabel *m_painelBanco = nullptr;
    QLabel *m_painelRelogio = nullptr;
    QTimer *TimerRelogio = nullptr;
    QTimer *TimerConexao = nullptr;

private:
    void updateClock();
    // The connection watch: a server is first probed on a thread of its own
    // (bounded wait); the statement on the session's connection runs only
    // once the server answered, so a server out of reach never freezes the
    // window. An embedded database is asked at once.
    void checkConnection();
    void showConnection(bool answers);

    Session &m_session;
    QMdiArea *m_mdi = nullptr;
    bool m_probing = false; // a server probe is under way
};

} // namespace corvalis
