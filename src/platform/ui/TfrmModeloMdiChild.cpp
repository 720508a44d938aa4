#include "TfrmModeloMdiChild.h"

#include "services/Session.h"

#include <QKeyEvent>

namespace corvalis {

TfrmModeloMdiChild::TfrmModeloMdiChild(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

BaseServices &TfrmModeloMdiChild::services() const
{
    return m_session.services();
}

void TfrmModeloMdiChild::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace corvalis
