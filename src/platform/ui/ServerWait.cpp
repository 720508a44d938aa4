#include "ServerWait.h"

#include "db/ServerProbe.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <limits>

namespace corvalis {

QString ServerWait::waitingText(const DatabaseTarget &target)
{
    return QStringLiteral("Aguardando o servidor de banco de dados %1 (porta %2)...").arg(target.host).arg(target.port);
}

ServerWait::Outcome ServerWait::untilReachable(const DatabaseTarget &target, int timeoutMs, QWidget *parent)
{
    if (target.isEmbedded())
        return Outcome::Reachable;

    QProgressDialog dialog(waitingText(target), QString::fromUtf8(CancelText), 0, 0, parent);
    dialog.setObjectName(QStringLiteral("ServerWait"));
    dialog.setWindowModality(Qt::ApplicationModal);
    // A server that answers at once is never announced.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    QTimer::singleShot(400, &dialog, &QProgressDialog::show);

    QEventLoop loop;
    Outcome outcome = Outcome::GivenUp;
    // The answer is bound to the loop: once this function has returned (the
    // clerk gave up), a late answer finds no receiver and is dropped.
    ServerProbe::ask(
        target, &loop,
        [&outcome, &loop](bool reachable) {
            outcome = reachable ? Outcome::Reachable : Outcome::Unreachable;
            loop.quit();
        },
        timeoutMs);
    QObject::connect(&dialog, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    loop.exec();
    return outcome;
}

} // namespace corvalis
