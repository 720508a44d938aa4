/*
 * Converts the screens' three-part edit masks into Qt input masks and reads the field back in the
 * forms the screens store. setEditMask splits the mask once to note whether literals are kept,
 * then hands the converted mask to QLineEdit. value, isBlank and digits read the masked text, and
 * the date and time helpers pass it through DateTimeText for parsing and formatting.
 */
#include "TQXMaskEdit.h"

#include "services/DateTimeText.h"

#include <QTimer>

namespace corvalis {

const QString TQXMaskEdit::MascaraData = QStringLiteral("!99/99/0000;1;_");
const QString TQXMaskEdit::MascaraHora = QStringLiteral("!90:00;1;_");
const QString TQXMaskEdit::MascaraMesAno = QStringLiteral("!99/0000;1;_");
const QString TQXMaskEdit::MascaraTelefone = QStringLiteral("!\\(99\\)9999-9999;1;_");
const QString TQXMaskEdit::MascaraCpf = QStringLiteral("!999.999.999-99;1;_");
const QString TQXMaskEdit::MascaraCnpj = QStringLiteral("!99.999.999/9999-99;1;_");
const QString TQXMaskEdit::MascaraCep = QStringLiteral("!99999-999;1;_");

TQXMaskEdit::TQXMaskEdit(QWidget *parent)
    : QLineEdit(parent)
{ }

TQXMaskEdit::TQXMaskEdit(const QString &editMask, QWidget *parent)
    : QLineEdit(parent)
{
    setEditMask(editMask);
}

QString TQXMaskEdit::toInputMask(const QString &editMask)
{
    // The parts are the mask, the keep-literals flag and the blank character. A missing or empty
    // third part falls back to "_", and only its first character is used.
    const QStringList parts = editMask.split(u';');
    QString mask = parts.value(0);
    // The leading "!" has no Qt counterpart and is dropped.
    if (mask.startsWith(u'!'))
        mask.remove(0, 1);
    const QString blank = parts.size() > 2 && !parts.at(2).isEmpty() ? parts.at(2).left(1) : QStringLiteral("_");

    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        // An escaped character is always a literal. A lone backslash at the very end falls through
        // to the switch and is copied as a literal.
        if (c == u'\\' && i + 1 < mask.size()) {
            const QChar literal = mask.at(++i);
            // Characters that mean something to Qt keep their escape.
            if (QStringLiteral("AaNnXx90Dd#HhBb><!{}[]\\").contains(literal))
                out += u'\\';
            out += literal;
            continue;
        }
        switch (c.unicode()) {
        // Optional and required digits both become Qt's required "9", so "!90:00;1;_" gives
        // "99:99;_" and every digit must be typed.
        case u'0':
        case u'9':
            out += u'9';
            break;
        case u'#':
            out += u'#';
            break;
        case u'L':
            out += u'A';
            break;
        case u'l':
            out += u'a';
            break;
        case u'A':
            out += u'N';
            break;
        case u'a':
            out += u'n';
            break;
        case u'C':
            out += u'X';
            break;
        case u'c':
            out += u'x';
            break;
        case u'>':
        case u'<':
            out += c;
            break;
        default:
            // A literal. Qt's own mask characters must be escaped.
            if (QStringLiteral("AaNnXxDdHhBb!{}[]").contains(c))
                out += u'\\';
            out += c;
            break;
        }
    }
    // Traced: "!\(99\)9999-9999;1;_" loses its "!" and emits "(" and ")" without escapes, since Qt
    // gives them no meaning. It keeps the digits and "-", and ends as "(99)9999-9999;_".
    return out + u';' + blank;
}

void TQXMaskEdit::setEditMask(const QString &editMask)
{
    m_editMask = editMask;
    const QStringList parts = editMask.split(u';');
    // Only an explicit "0" in the second part drops literals: "!99999-999;0;_" stores "12345678".
    // Any other flag, or no second part, keeps "12345-678".
    m_keepLiterals = parts.size() < 2 || parts.at(1).trimmed() != u"0";
    setInputMask(toInputMask(editMask));
}

bool TQXMaskEdit::isBlank() const
{
    // Blank characters and separators are neither letters nor digits, so any typed letter or digit
    // makes the field non-blank.
    for (QChar c : text()) {
        if (c.isLetterOrNumber())
            return false;
    }
    return true;
}

bool TQXMaskEdit::isComplete() const
{
    return hasAcceptableInput();
}

QString TQXMaskEdit::value() const
{
    // A field with nothing typed stores an empty string rather than its bare literals.
    if (isBlank())
        return {};
    if (m_keepLiterals)
        return text().trimmed();
    QString typed;
    for (QChar c : text()) {
        if (c.isLetterOrNumber())
            typed += c;
    }
    return typed;
}

void TQXMaskEdit::setValue(const QString &value)
{
    setText(value);
    // Shows the start of the value instead of leaving the cursor at its end.
    setCursorPosition(0);
}

QString TQXMaskEdit::digits() const
{
    QString out;
    for (QChar c : text()) {
        if (c.isDigit())
            out += c;
    }
    return out;
}

QDate TQXMaskEdit::date() const
{
    return DateTimeText::toDate(text());
}

void TQXMaskEdit::setDate(const QDate &date)
{
    // An invalid date clears the field instead of showing a text.
    setValue(date.isValid() ? DateTimeText::formatDate(date) : QString());
}

QTime TQXMaskEdit::time() const
{
    return DateTimeText::toTime(text());
}

void TQXMaskEdit::setTime(const QTime &time)
{
    // Times are written as 24-hour "HH:mm", which fits the hour mask.
    setValue(time.isValid() ? time.toString(QStringLiteral("HH:mm")) : QString());
}

// The cursor move is queued on a zero timer so it runs after the event that gave focus, such as a
// mouse press, has placed the cursor.
void TQXMaskEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // An empty masked field takes the typing from its first position, not
    // from where the mouse happened to land.
    if (isBlank())
        QTimer::singleShot(0, this, [this] { setCursorPosition(0); });
}

} // namespace corvalis
