#pragma once

#include "ReportType.h"

#include <QMap>

#include <functional>
#include <memory>

namespace corvalis {

// Every report and form the program can make, by its screen's class name:
// corvalis-admin renders any of them to PDF, and the screens find their
// definitions here. Each family of reports registers its own in one
// function called at start (see the reports' catalogue).
class ReportRegistry
{
public:
    using Factory = std::function<std::unique_ptr<ReportType>()>;

    static ReportRegistry &instance();

    void add(const QString &screenClass, Factory factory);
    template<typename Report> void add()
    {
        add(Report().screenClass(), [] { return std::make_unique<Report>(); });
    }

    bool contains(const QString &screenClass) const { return m_factories.contains(screenClass); }
    // A new definition, or nullptr when none has the name.
    std::unique_ptr<ReportType> create(const QString &screenClass) const;
    QStringList names() const { return m_factories.keys(); }

private:
    QMap<QString, Factory> m_factories;
};

} // namespace corvalis
