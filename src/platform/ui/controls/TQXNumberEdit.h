#pragma once

#include <QLineEdit>

namespace corvalis {

// A field that takes digits only ("KeySomenteNumeros"): other keys never
// reach the text. Codes, quantities, registration numbers kept as digits.
class TQXNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TQXNumberEdit(QWidget *parent = nullptr, int maxDigits = 9);

    // Lets only digits (and the editing keys) into any line edit.
    static void KeySomenteNumeros(QLineEdit *edit, int maxDigits = 9);

    bool isEmpty() const { return text().trimmed().isEmpty(); }
    // The number typed, 0 when empty.
    qlonglong number() const { return text().toLongLong(); }
    // Null when empty.
    QVariant value() const;
    void setValue(const QVariant &value);
};

} // namespace corvalis
