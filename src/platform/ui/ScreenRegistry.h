#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace corvalis {

class Session;

// What a screen is given when it is made.
struct ScreenContext
{
    Session &session;
    QWidget *parent = nullptr;
    QVariantMap arguments;
};

// The screens the menu can open, by class name. Each screen registers a
// factory once (see the program's screen catalogue); a class name without
// one is a screen that this build does not have yet.
class ScreenRegistry
{
public:
    using Factory = std::function<QWidget *(const ScreenContext &)>;

    static ScreenRegistry &instance();

    void add(const QString &className, Factory factory);
    bool contains(const QString &className) const;
    // A new screen, or nullptr when the class is not registered.
    QWidget *create(const QString &className, const ScreenContext &context) const;

    template<typename Screen> void add(const QString &className)
    {
        add(className,
            [](const ScreenContext &context) -> QWidget * { return new Screen(context.session, context.parent); });
    }

private:
    QHash<QString, Factory> m_factories;
};

} // namespace corvalis
