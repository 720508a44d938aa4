#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;

namespace corvalis {

// Keeps one copy of the program per computer and lets another process send
// the running copy a command. Commands travel over a local socket that only
// the same system user may open.
class TadpInstanceControl : public QObject
{
    Q_OBJECT
public:
    static const QString CloseAllCommand; // "ENCERRAR"

    // The key names the lock and the socket (CORVALIS_INSTANCE_KEY overrides
    // the default, for tests that run side by side).
    explicit TadpInstanceControl(QObject *parent = nullptr);
    ~TadpInstanceControl() override;

    static QString defaultKey();

    // True when this process is the running copy (and now listens for
    // commands); false when another copy runs on this computer.
    bool acquire();

    // Sends a command to the running copy; false when none answers.
    static bool sendCommand(const QString &command, QString *error = nullptr);

signals:
    void commandReceived(const QString &command);

private:
    void readCommand();

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace corvalis
