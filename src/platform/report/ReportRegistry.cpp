/*
 * One process-wide map from screen class names to factories; adding a name again replaces its
 * factory, and each create call builds a new definition.
 */
#include "ReportRegistry.h"

namespace corvalis {

ReportRegistry &ReportRegistry::instance()
{
    static ReportRegistry registry;
    return registry;
}

void ReportRegistry::add(const QString &screenClass, Factory factory)
{
    m_factories.insert(screenClass, std::move(factory));
}

std::unique_ptr<ReportType> ReportRegistry::create(const QString &screenClass) const
{
    const auto it = m_factories.constFind(screenClass);
    return it == m_factories.cend() ? nullptr : (*it)();
}

} // namespace corvalis
