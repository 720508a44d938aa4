#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace corvalis {

// Where an error raised inside a button, key or field-exit handler stops.
// Qt leaves an exception that leaves a slot undefined, so every handler a
// screen connects runs inside this boundary: a refusal is shown as a check's
// would be, a database or other failure is reported to the clerk in plain
// words with its detail written to the log, and the event loop goes on.
//
//     ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
class ErrorBoundary
{
public:
    // Runs the handler; answers false when an exception stopped it (then
    // already reported).
    static bool run(QWidget *parent, const std::function<void()> &handler);
    static void report(const std::exception &error, QWidget *parent);

    // QObject::connect with the handler inside the boundary. The context is
    // the screen: it owns the connection and the messages.
    template<typename Sender, typename Signal, typename Context, typename Handler>
    requires(!std::is_member_function_pointer_v<Handler>) static QMetaObject::Connection
        connect(Sender *sender, Signal signal, Context *context, Handler handler)
    {
        return QObject::connect(sender, signal, context,
                                [owner = widgetOf(context), guarded = std::move(handler)](const auto &...args)
                                    -> std::enable_if_t<std::is_invocable_v<const Handler &, decltype(args)...>> {
                                    run(owner.data(), [&] { guarded(args...); });
                                });
    }

    template<typename Sender, typename Signal, typename Context, typename Result, typename Class, typename... SlotArgs>
    static QMetaObject::Connection connect(Sender *sender, Signal signal, Context *context,
                                           Result (Class::*slot)(SlotArgs...))
    {
        return QObject::connect(sender, signal, context, [context, owner = widgetOf(context), slot](SlotArgs... args) {
            run(owner.data(), [&] { (context->*slot)(args...); });
        });
    }

private:
    static QPointer<QWidget> widgetOf(QObject *context) { return qobject_cast<QWidget *>(context); }
};

} // namespace corvalis
