/*
 * A digit-only line edit. A regular-expression validator and a length limit keep the text to at
 * most maxDigits digits, and value and setValue convert between that text and a nullable whole
 * number.
 */
#include "TQXNumberEdit.h"

#include <QRegularExpressionValidator>

namespace corvalis {

TQXNumberEdit::TQXNumberEdit(QWidget *parent, int maxDigits)
    : QLineEdit(parent)
{
    KeySomenteNumeros(this, maxDigits);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void TQXNumberEdit::KeySomenteNumeros(QLineEdit *edit, int maxDigits)
{
    // A maxDigits below 1 is raised to 1. The default 9 gives "\d{0,9}", which also accepts empty
    // text.
    const QString pattern = QStringLiteral("\\d{0,%1}").arg(std::max(1, maxDigits));
    // The validator is parented to the edit, so it is deleted with it.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), edit));
    edit->setMaxLength(std::max(1, maxDigits));
}

QVariant TQXNumberEdit::value() const
{
    return isEmpty() ? QVariant() : QVariant(number());
}

void TQXNumberEdit::setValue(const QVariant &value)
{
    // A non-null value that is not a number becomes 0 through toLongLong.
    setText(value.isNull() ? QString() : QString::number(value.toLongLong()));
}

} // namespace corvalis
