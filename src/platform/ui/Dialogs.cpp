/*
 * Routes every user message through one Dialogs instance. The static shortcuts fill in a title for
 * each icon when none is given, then call show or ask on what instance answers: the installed
 * replacement when one is set, otherwise a function-local MessageBoxDialogs. MessageBoxDialogs
 * opens a modal QMessageBox, parented to the given widget or to the active window, and forces the
 * arrow cursor while it is open. install only swaps a pointer, so a replacement must outlive its
 * use or be uninstalled by installing the previous pointer again.
 */
#include "Dialogs.h"

#include "services/Recusa.h"

#include <QApplication>
#include <QMessageBox>

namespace corvalis {

namespace {

// The installed replacement, not owned; null while the message boxes are in use.
Dialogs *g_installed = nullptr;

// The title used when the caller passes empty text.
QString defaultTitle(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QStringLiteral("Informação");
    case Dialogs::Icon::Warning:
        return QStringLiteral("Atenção");
    case Dialogs::Icon::Error:
        return QStringLiteral("Erro");
    case Dialogs::Icon::Question:
        return QStringLiteral("Confirmação");
    }
    return {};
}

QMessageBox::Icon boxIcon(Dialogs::Icon icon)
{
    switch (icon) {
    case Dialogs::Icon::Information:
        return QMessageBox::Information;
    case Dialogs::Icon::Warning:
        return QMessageBox::Warning;
    case Dialogs::Icon::Error:
        return QMessageBox::Critical;
    case Dialogs::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

QWidget *parentOrActive(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

} // namespace

Dialogs &Dialogs::instance()
{
    // Built on first use, and used whenever nothing is installed, including after
    // install(nullptr).
    static MessageBoxDialogs boxes;
    return g_installed ? *g_installed : boxes;
}

Dialogs *Dialogs::install(Dialogs *dialogs)
{
    Dialogs *previous = g_installed;
    g_installed = dialogs;
    return previous;
}

// Information refusals get an information box, and every other kind gets a warning.
void Dialogs::recusa(const Recusa &r, QWidget *parent)
{
    if (r.tipo == Recusa::Tipo::Informacao)
        information(r.mensagem, r.titulo, parent);
    else
        warning(r.mensagem, r.titulo, parent);
}

void Dialogs::information(const QString &text, const QString &title, QWidget *parent)
{
    instance().show(Icon::Information, text, title.isEmpty() ? defaultTitle(Icon::Information) : title, parent);
}

void Dialogs::warning(const QString &text, const QString &title, QWidget *parent)
{
    instance().show(Icon::Warning, text, title.isEmpty() ? defaultTitle(Icon::Warning) : title, parent);
}

void Dialogs::error(const QString &text, const QString &title, QWidget *parent)
{
    instance().show(Icon::Error, text, title.isEmpty() ? defaultTitle(Icon::Error) : title, parent);
}

bool Dialogs::question(const QString &text, const QString &title, QWidget *parent, Answer defaultAnswer, Icon icon)
{
    // Any answer other than Yes gives false.
    return instance().ask(text, title.isEmpty() ? defaultTitle(Icon::Question) : title, defaultAnswer, parent, icon)
        == Answer::Yes;
}

namespace {

// A message shown while a step keeps the hourglass up still gets the arrow:
// the user has a button to press.
class ArrowWhileAsking
{
public:
    // Pushes the arrow onto Qt's override cursor stack and pops it on exit, so a wait cursor set
    // by ButtonsBusy comes back after the box closes.
    ArrowWhileAsking() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowWhileAsking() { QApplication::restoreOverrideCursor(); }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;
};

} // namespace

void MessageBoxDialogs::show(Icon icon, const QString &text, const QString &title, QWidget *parent)
{
    ArrowWhileAsking arrow;
    // The box is run with exec, so show returns only after the user closes it.
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, parentOrActive(parent));
    box.exec();
}

Dialogs::Answer MessageBoxDialogs::ask(const QString &text, const QString &title, Answer defaultAnswer, QWidget *parent,
                                       Icon icon)
{
    ArrowWhileAsking arrow;
    QMessageBox box(boxIcon(icon), title, text, QMessageBox::Yes | QMessageBox::No, parentOrActive(parent));
    box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

} // namespace corvalis
