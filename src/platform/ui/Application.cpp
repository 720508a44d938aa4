/*
 * Catches standard exceptions that escape event delivery and tells the user about them, and sets
 * up the Brazilian Portuguese locale and Qt's translations.
 */
#include "Application.h"

#include "Dialogs.h"
#include "db/DatabaseError.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace corvalis {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{ }

bool Application::notify(QObject *receiver, QEvent *event)
{
    // An exception leaving a handler is reported here and the event counts as not handled, so the
    // event loop keeps running.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &error) {
        reportException(error);
    }
    return false;
}

void Application::reportException(const std::exception &error)
{
    // A database error shows its message, plus its detail when there is one, and writes both to
    // the log on one line.
    if (const auto *db = dynamic_cast<const DatabaseError *>(&error)) {
        QString text = db->message();
        if (!db->detail().isEmpty())
            text += QStringLiteral("\r\n\r\nDetalhes: ") + db->detail();
        qWarning("%s", qPrintable(db->message() + u' ' + db->detail()));
        Dialogs::error(text, QStringLiteral("Erro no banco de dados"));
        return;
    }
    qWarning("%s", error.what());
    Dialogs::error(QString::fromLocal8Bit(error.what()), QStringLiteral("Erro"));
}

void Application::loadPortuguese()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    const QString path = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each catalogue that loads is installed and owned by the application object. One that fails
    // to load is deleted, and Qt's default texts stay.
    for (const char16_t *name : {u"qtbase_pt_BR", u"qt_pt_BR"}) {
        auto *translator = new QTranslator(qApp);
        if (translator->load(QStringView(name).toString(), path))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace corvalis
