#include "TestMain.h"
#include "ui/ServerWait.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace corvalis;

class tst_ServerWait : public QObject
{
    Q_OBJECT
private slots:
    void answersWhatTheServerDoes_data();
    void answersWhatTheServerDoes();
    void aSilentServerLeavesTheWindowThreadFreeAndCanBeGivenUp();
};

namespace {

// A server that takes no new connection and never refuses one: its queue of
// connections not yet accepted is full, so the system drops further
// connection requests, as it would for a host gone from the network.
class SilentServer
{
public:
    SilentServer()
    {
        QVERIFY(m_listener.listen(QHostAddress::LocalHost));
        // Qt's queue is not the system's: shrink the system's to its least.
        QVERIFY(::listen(int(m_listener.socketDescriptor()), 0) == 0);
        m_listener.pauseAccepting();
        for (int i = 0; i < 8; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->connectToHost(QHostAddress::LocalHost, m_listener.serverPort());
            const bool connected = socket->waitForConnected(300);
            m_fillers.push_back(std::move(socket));
            if (!connected) {
                m_silent = true;
                break;
            }
        }
    }
    bool isSilent() const { return m_silent; }
    quint16 port() const { return m_listener.serverPort(); }

private:
    QTcpServer m_listener;
    std::vector<std::unique_ptr<QTcpSocket>> m_fillers;
    bool m_silent = false;
};

DatabaseTarget serverTarget(quint16 port)
{
    DatabaseTarget target = DatabaseTarget::parse(QStringLiteral("/dados/corvalis.fdb"));
    target.host = QStringLiteral("127.0.0.1");
    target.port = port;
    return target;
}

} // namespace

void tst_ServerWait::answersWhatTheServerDoes_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("outcome");
    QTest::newRow("embedded: nothing to wait for") << "none" << int(ServerWait::Outcome::Reachable);
    QTest::newRow("a server listening") << "listening" << int(ServerWait::Outcome::Reachable);
    QTest::newRow("nothing listening on the port") << "closed" << int(ServerWait::Outcome::Unreachable);
    QTest::newRow("a server that never answers, past the wait") << "silent" << int(ServerWait::Outcome::Unreachable);
}

void tst_ServerWait::answersWhatTheServerDoes()
{
    QFETCH(QString, server);
    QFETCH(int, outcome);
    DatabaseTarget target = DatabaseTarget::parse(QStringLiteral("/dados/corvalis.fdb"));
    QTcpServer listener;
    std::unique_ptr<SilentServer> silent;
    if (server == u"listening" || server == u"closed") {
        QVERIFY(listener.listen(QHostAddress::LocalHost));
        target = serverTarget(listener.serverPort());
        if (server == u"closed")
            listener.close(); // the port was just free: nothing takes it now
    } else if (server == u"silent") {
        silent = std::make_unique<SilentServer>();
        if (!silent->isSilent())
            QSKIP("this system answers every connection request on loopback");
        target = serverTarget(silent->port());
    }
    QCOMPARE(int(ServerWait::untilReachable(target, 500)), outcome);
}

// The start waits for a server out of reach with the window's thread free:
// the dialog shows what is awaited, and "Cancelar" ends the wait at once,
// long before the probe's own limit.
void tst_ServerWait::aSilentServerLeavesTheWindowThreadFreeAndCanBeGivenUp()
{
    SilentServer silent;
    if (!silent.isSilent())
        QSKIP("this system answers every connection request on loopback");
    const DatabaseTarget target = serverTarget(silent.port());

    QString shown;
    QTimer clerk;
    clerk.setInterval(100);
    connect(&clerk, &QTimer::timeout, this, [&] {
        QProgressDialog *dialog = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == u"ServerWait" && window->isVisible())
                dialog = qobject_cast<QProgressDialog *>(window);
        }
        if (!dialog)
            return;
        shown = dialog->labelText();
        auto *cancel = dialog->findChild<QPushButton *>();
        if (cancel && cancel->text() == QString::fromUtf8(ServerWait::CancelText))
            cancel->click();
    });
    clerk.start();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(ServerWait::untilReachable(target, 20000), ServerWait::Outcome::GivenUp);
    QVERIFY2(clock.elapsed() < 10000, "the wait ended by the probe's limit, not by the clerk");
    QCOMPARE(shown, ServerWait::waitingText(target));
}

CORVALIS_TEST_MAIN(tst_ServerWait)
#include "tst_ServerWait.moc"
