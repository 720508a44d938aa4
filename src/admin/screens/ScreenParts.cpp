/*
 * Small factories for the administration screens: each widget is created under the given parent,
 * which then owns it, and the button row is a new layout that buttonRow adds to the caller's
 * layout.
 */
#include "ScreenParts.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace corvalis {

QLabel *ScreenParts::banner(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setAlignment(Qt::AlignCenter);
    label->setMargin(6);
    label->setAutoFillBackground(true);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(0x1f, 0x3a, 0x60));
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

QPushButton *ScreenParts::button(const QString &text, const char *objectName, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    // The object name is converted from Latin-1, so the names passed in are plain ASCII
    // identifiers such as "btnGravar".
    b->setAutoDefault(false);
    return b;
}

void ScreenParts::buttonRow(QBoxLayout *layout, std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    // The stretch sits before the buttons, which keep the order given; an empty list adds a row
    // holding only the stretch.
    row->addStretch(1);
    for (QPushButton *b : buttons)
        row->addWidget(b);
    layout->addLayout(row);
}

} // namespace corvalis
