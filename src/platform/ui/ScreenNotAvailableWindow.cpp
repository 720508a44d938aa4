/*
 * A placeholder screen for a class that has no screen. It shows a message built from the caption,
 * the class name greyed out in parentheses, and a Fechar button that closes it. The widget deletes
 * itself when closed.
 */
#include "ScreenNotAvailableWindow.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

ScreenNotAvailableWindow::ScreenNotAvailableWindow(const QString &caption, const QString &className, QWidget *parent)
    : QWidget(parent)
{
    // The class name is appended to the object name, so placeholders for different classes carry
    // different object names.
    setObjectName(QStringLiteral("ScreenNotAvailable_") + className);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);

    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(message(caption), this);
    text->setObjectName(QStringLiteral("lblMensagem"));
    text->setWordWrap(true);
    layout->addWidget(text);
    auto *detail = new QLabel(QStringLiteral("(%1)").arg(className), this);
    detail->setEnabled(false);
    layout->addWidget(detail);
    auto *close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    setMinimumWidth(360);
}

// Static, so the same text can be produced without building the window.
QString ScreenNotAvailableWindow::message(const QString &caption)
{
    return QStringLiteral("A tela \"%1\" ainda não está disponível nesta versão do sistema.").arg(caption);
}

} // namespace corvalis
