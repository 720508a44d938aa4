/*
 * A single process-wide table from class names to factories. create looks up the name, calls the
 * factory and names the new widget after the class when the factory left it unnamed.
 */
#include "ScreenRegistry.h"

#include <QWidget>

namespace corvalis {

ScreenRegistry &ScreenRegistry::instance()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::add(const QString &className, Factory factory)
{
    // Inserting under a name that already exists replaces that factory, so the last registration
    // wins.
    m_factories.insert(className, std::move(factory));
}

bool ScreenRegistry::contains(const QString &className) const
{
    return m_factories.contains(className);
}

QWidget *ScreenRegistry::create(const QString &className, const ScreenContext &context) const
{
    const auto it = m_factories.constFind(className);
    if (it == m_factories.constEnd())
        return nullptr;
    QWidget *screen = it.value()(context);
    if (screen && screen->objectName().isEmpty())
        screen->setObjectName(className);
    return screen;
}

} // namespace corvalis
