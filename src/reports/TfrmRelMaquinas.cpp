/*
 * Opens the workstations report screen. For a user who is not a super user, it stays hidden, shows
 * a warning and closes.
 */
#include "TfrmRelMaquinas.h"

#include "WorkstationsReport.h"
#include "services/Session.h"
#include "ui/Dialogs.h"

#include <QTimer>

namespace corvalis {

TfrmRelMaquinas::TfrmRelMaquinas(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<WorkstationsReport>(), parent)
{
    if (!session.user().superUser) {
        // The report refuses such users too, whoever opens it.
        setAttribute(Qt::WA_DontShowOnScreen);
        // The zero delay defers the warning and the close until the constructor has returned and
        // the event loop runs; with this as context, the call is dropped if the widget is gone
        // first.
        QTimer::singleShot(0, this, [this] {
            Dialogs::warning(WorkstationsReport::SuperUserOnly, {}, this);
            close();
        });
    }
}

} // namespace corvalis
