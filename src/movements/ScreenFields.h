#pragma once

#include "data/LookupDefinition.h"
#include "data/SearchDefinition.h"

#include <QString>

#include <initializer_list>

class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace corvalis {

class Connection;
class TQXLockup;

// The small widgets the movement screens are laid out from, made one way
// everywhere: named for the tests and for the focus targets of the checks.
namespace ScreenFields {

// A search list column: field, caption, width in pixels.
SearchColumn column(const char *field, const QString &caption, int width);

// A box that shows a value and takes no focus.
QLineEdit *lineEdit(QWidget *parent, const char *name);

// A typed text field of at most maxLength characters.
QLineEdit *textField(QWidget *parent, const char *name, int maxLength);

// A code lookup on the main connection.
TQXLockup *lookup(Connection &c, const LookupDefinition &definition, QWidget *parent, const char *name);

// The code typed in a lookup, trimmed and upper-cased (diagnosis and
// procedure codes are text).
QString text(TQXLockup *lookup);

// Every lookup's code still names a record; the first that does not is told
// with its own not-found message and takes the focus. A code refused on
// leaving its field can still reach the confirm button.
bool registeredCodes(std::initializer_list<TQXLockup *> lookups, QWidget *owner);

// The row of a screen's confirm and cancel buttons, on the right, with
// the Alt letters every movement screen gives them.
QHBoxLayout *buttons(QWidget *owner, QPushButton *&confirmar, QPushButton *&cancelar,
                     const QString &textoConfirmar = QStringLiteral("&Confirma"),
                     const QString &textoCancelar = QStringLiteral("C&ancela"));

} // namespace ScreenFields
} // namespace corvalis
