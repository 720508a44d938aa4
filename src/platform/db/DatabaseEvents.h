#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

namespace corvalis {

class Connection;

// Hears the events the database's triggers post after another workstation
// commits (POST_EVENT 'TABELA_LEITOS' ...), so that a screen showing those
// tables refreshes itself. The listeners of one connection share its event
// channel, which takes each name once and keeps it until the connection
// closes: a listener going away only stops hearing. A burst of events, such
// as a sector interdicted bed by bed, reaches the listener as one changed().
class DatabaseEvents : public QObject
{
    Q_OBJECT
public:
    // Beds, their stays and interdictions.
    static const QString Leitos; // "TABELA_LEITOS"
    static const QString Internamentos; // "TABELA_INTERNAMENTOS"
    static const QString Altas; // "TABELA_ALTAS"

    DatabaseEvents(Connection &connection, const QStringList &names, QObject *parent = nullptr);

    // Whether the engine took every name (false when the events could not
    // be heard: the screen then refreshes when asked only).
    bool isSubscribed() const { return m_subscribed; }

signals:
    void changed();

private:
    QStringList m_names;
    QTimer m_gather;
    bool m_subscribed = false;
};

} // namespace corvalis
