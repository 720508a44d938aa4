/*
 * Builds the small widgets the movement screens are laid out from, each given an object name so
 * tests and the focus of the checks can find it. Two helpers read the code typed in a lookup and
 * recheck several lookups before a confirmation. The functions share no state. Each widget gets
 * the parent passed in. The button row is returned without a parent and the caller adds it to its
 * own layout.
 */
#include "ScreenFields.h"

#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/controls/TQXLockup.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace corvalis::ScreenFields {

SearchColumn column(const char *field, const QString &caption, int width)
{
    return {QString::fromLatin1(field), caption, width};
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    // Read-only and out of the tab chain: the box only shows values that code sets.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QLineEdit *textField(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

TQXLockup *lookup(Connection &c, const LookupDefinition &definition, QWidget *parent, const char *name)
{
    auto *l = new TQXLockup(c, definition, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QString text(TQXLockup *lookup)
{
    // For example, a typed " a01 " becomes "A01": it is trimmed first, then upper-cased.
    return lookup->codeEdit()->text().trimmed().toUpper();
}

bool registeredCodes(std::initializer_list<TQXLockup *> lookups, QWidget *owner)
{
    // Lookups are checked in the order given and the loop stops at the first failure, so only one
    // message shows and later lookups are not queried.
    for (TQXLockup *lookup : lookups) {
        if (!lookup->FindRecord(false)) {
            Dialogs::warning(lookup->definition().notFoundMessage, lookup->definition().messageTitle, owner);
            CheckSequence::focus(lookup);
            return false;
        }
    }
    return true;
}

QHBoxLayout *buttons(QWidget *owner, QPushButton *&confirmar, QPushButton *&cancelar, const QString &textoConfirmar,
                     const QString &textoCancelar)
{
    auto *row = new QHBoxLayout;
    // The stretch goes before the buttons, so they are pushed to the right edge of the row.
    row->addStretch();
    confirmar = new QPushButton(textoConfirmar, owner);
    confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    cancelar = new QPushButton(textoCancelar, owner);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    row->addWidget(confirmar);
    row->addWidget(cancelar);
    return row;
}

} // namespace corvalis::ScreenFields
