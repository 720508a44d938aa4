#include "DatabaseEvents.h"

#include "Connection.h"

#include <QHash>
#include <QSqlDriver>

namespace corvalis {

const QString DatabaseEvents::Leitos = QStringLiteral("TABELA_LEITOS");
const QString DatabaseEvents::Internamentos = QStringLiteral("TABELA_INTERNAMENTOS");
const QString DatabaseEvents::Altas = QStringLiteral("TABELA_ALTAS");

namespace {

// How many listeners of each connection hear each name: the driver is
// subscribed to the first and unsubscribed after the last.
QHash<QString, QHash<QString, int>> &listeners()
{
    static QHash<QString, QHash<QString, int>> counts;
    return counts;
}

QSqlDriver *driverOf(const QString &connectionName)
{
    if (!QSqlDatabase::contains(connectionName))
        return nullptr;
    return QSqlDatabase::database(connectionName, false).driver();
}

} // namespace

DatabaseEvents::DatabaseEvents(Connection &connection, const QStringList &names, QObject *parent)
    : QObject(parent)
    , m_connectionName(connection.database().connectionName())
    , m_names(names)
{
    // Events of one commit arrive within milliseconds of each other.
    m_gather.setSingleShot(true);
    m_gather.setInterval(30);
    connect(&m_gather, &QTimer::timeout, this, &DatabaseEvents::changed);

    QSqlDriver *driver = driverOf(m_connectionName);
    if (!driver || !driver->hasFeature(QSqlDriver::EventNotifications))
        return;
    m_subscribed = true;
    QHash<QString, int> &counts = listeners()[m_connectionName];
    for (const QString &name : m_names)
        if (counts[name]++ == 0 && !driver->subscribeToNotification(name))
            m_subscribed = false;
    connect(driver, &QSqlDriver::notification, this, [this](const QString &name) {
        if (m_names.contains(name))
            m_gather.start();
    });
}

DatabaseEvents::~DatabaseEvents()
{
    QHash<QString, int> &counts = listeners()[m_connectionName];
    QSqlDriver *driver = driverOf(m_connectionName);
    for (const QString &name : m_names) {
        if (!counts.contains(name))
            continue;
        if (--counts[name] == 0) {
            counts.remove(name);
            if (driver && driver->subscribedToNotifications().contains(name))
                driver->unsubscribeFromNotification(name);
        }
    }
}

} // namespace corvalis
