/*
 * Runs a handler and reports any standard exception it throws, so none of them leaves a slot.
 */
#include "ErrorBoundary.h"

#include "Application.h"
#include "Dialogs.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

bool ErrorBoundary::run(QWidget *parent, const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception &error) {
        report(error, parent);
    }
    return false;
}

void ErrorBoundary::report(const std::exception &error, QWidget *parent)
{
    // A refused operation is shown as its refusal, in its own kind of box. Any other exception
    // goes to the application's report, with its dialog and log line.
    if (const auto *refused = dynamic_cast<const OperacaoRecusada *>(&error)) {
        Dialogs::recusa(refused->recusa(), parent);
        return;
    }
    Application::reportException(error);
}

} // namespace corvalis
