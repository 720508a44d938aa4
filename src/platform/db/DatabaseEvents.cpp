/*
 * Turns the shared event channel's notifications for a chosen set of names into a debounced
 * changed() signal.
 */
#include "DatabaseEvents.h"

#include "Connection.h"

#include "DatabaseError.h"
#include "EventChannel.h"

namespace corvalis {

const QString DatabaseEvents::Leitos = QStringLiteral("TABELA_LEITOS");
const QString DatabaseEvents::Internamentos = QStringLiteral("TABELA_INTERNAMENTOS");
const QString DatabaseEvents::Altas = QStringLiteral("TABELA_ALTAS");

DatabaseEvents::DatabaseEvents(Connection &connection, const QStringList &names, QObject *parent)
    : QObject(parent)
    , m_names(names)
{
    // Events of one commit arrive within milliseconds of each other.
    m_gather.setSingleShot(true);
    // Each matching notification restarts the single-shot timer, so a burst ends in one changed()
    // 30 ms after its last event.
    m_gather.setInterval(30);
    connect(&m_gather, &QTimer::timeout, this, &DatabaseEvents::changed);

    EventChannel *channel = nullptr;
    try {
        // If the channel cannot be had, m_subscribed stays false and no signal is ever connected.
        channel = &connection.events();
    } catch (const DatabaseError &) {
        // Without events the screen refreshes when asked only.
        return;
    }
    m_subscribed = true;
    // One refused name makes the whole listener report as not subscribed, even though the other
    // names still deliver.
    for (const QString &name : m_names)
        if (!channel->subscribe(name))
            m_subscribed = false;
    connect(channel, &EventChannel::notification, this, [this](const QString &name) {
        // The channel is shared, so it also carries names other listeners asked for; those are
        // ignored here.
        if (m_names.contains(name))
            m_gather.start();
    });
}

} // namespace corvalis
