#pragma once

#include <QLockFile>
#include <QObject>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace corvalis {

// Keeps one copy of the program per user of the computer and lets another
// process of the same user send the running copy a command. The lock file
// and the command socket live in the user's runtime folder (XDG_RUNTIME_DIR,
// or a private folder Qt makes for the user), so another user's copy neither
// blocks this one nor receives its commands; both ends also check that the
// other end runs as this user.
class TadpInstanceControl : public QObject
{
    Q_OBJECT
public:
    static const QString CloseAllCommand; // "ENCERRAR"
    static const QByteArray Answer; // what the running copy answers a command

    // The key names the lock and the socket (CORVALIS_INSTANCE_KEY overrides
    // the default, for tests that run side by side).
    explicit TadpInstanceControl(QObject *parent = nullptr);
    ~TadpInstanceControl() override;

    static QString defaultKey();
    static QString lockFilePath();
    static QString socketPath();

    // True when this process is the running copy (and now listens for
    // commands); false when another copy of this user runs on this computer.
    bool acquire();

    // Sends a command to the running copy; false when none of this user
    // answers as the program does.
    static bool sendCommand(const QString &command, QString *error = nullptr);

    // True when the process at the other end of the socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket &socket);

signals:
    void commandReceived(const QString &command);

private:
    void readCommand();

    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

} // namespace corvalis
