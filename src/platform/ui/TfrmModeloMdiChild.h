#pragma once

#include <QWidget>

namespace corvalis {

class Session;
struct BaseServices;

// Base of every screen shown inside the main window. Gives the screen the
// session (connection, user, base services) and the common behaviour:
// Esc closes, the window is freed when closed.
class TfrmModeloMdiChild : public QWidget
{
    Q_OBJECT
public:
    TfrmModeloMdiChild(Session &session, QWidget *parent = nullptr);

    Session &session() const { return m_session; }
    BaseServices &services() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Session &m_session;
};

} // namespace corvalis
