// A bare Qt window, for comparison with the program's start: shows an empty
// main window and ends.

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Arquivo"));
    window.show();
    QTimer::singleShot(0, &app, [&] {
        std::printf("ready %.1f ms\n", double(clock.nsecsElapsed()) / 1e6);
        QApplication::quit();
    });
    return QApplication::exec();
}
