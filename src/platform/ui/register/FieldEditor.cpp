/*
 * Builds one editor widget per register field, chosen by the field's kind, and translates between
 * that widget and the value the register store keeps. The constructor picks and sizes the widget,
 * wires its edit signal to changed and names it through objectNameFor. value and setValue switch
 * on the same kind and cast m_widget to the type the constructor made, so all three switches must
 * stay in step. setValue blocks the widget's signals, so loading a record never emits changed.
 * problem and setReadOnly act on whichever widget was built.
 */
#include "FieldEditor.h"

#include "services/DateTimeText.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"
#include "ui/controls/TQXNumberEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace corvalis {

namespace {

int charsWide(const QWidget *widget, int chars)
{
    // Computes a width for a number of characters: three quarters of as many "M"s, plus 16 pixels.
    // With an "M" 10 pixels wide, 9 characters give 90 * 3 / 4 + 16 = 83.
    return widget->fontMetrics().horizontalAdvance(QString(chars, u'M')) * 3 / 4 + 16;
}

} // namespace

QString FieldEditor::objectNameFor(const RegisterField &field)
{
    // An explicit object name in the field definition always wins over the derived one.
    if (!field.objectName.isEmpty())
        return field.objectName;
    const QString column = field.column.toUpper();
    switch (field.kind) {
    case FieldKind::Date:
        return QStringLiteral("QXMaskEdt") + column;
    case FieldKind::Text:
        // A text field gets the masked-edit name only when it has a mask, which matches the widget
        // the constructor makes.
        return (field.mask.isEmpty() ? QStringLiteral("QXDBEdt") : QStringLiteral("QXMaskEdt")) + column;
    case FieldKind::Flag:
        return QStringLiteral("QXDBChk") + column;
    case FieldKind::Choice:
        return QStringLiteral("QXDBCmb") + column;
    case FieldKind::Lookup:
        return QStringLiteral("QXLkp") + column;
    case FieldKind::Memo:
        return QStringLiteral("QXDBMemo") + column;
    case FieldKind::Integer:
    case FieldKind::Money:
        return QStringLiteral("QXDBEdt") + column;
    }
    // Reached only for a kind the switch does not list.
    return column;
}

FieldEditor::FieldEditor(const RegisterField &field, Connection &connection, int columnLength, QWidget *parent)
    : QObject(parent)
    , m_field(field)
{
    // The field's own maximum length takes precedence. Otherwise the column's length is used, and
    // 0 or less means no limit.
    const int length = field.maxLength > 0 ? field.maxLength : columnLength;
    switch (field.kind) {
    case FieldKind::Integer: {
        // The digit limit comes from the written width of the field's maximum: 9999 allows 4
        // digits. Without a positive maximum, 9 digits are allowed.
        auto *edit = new TQXNumberEdit(parent, field.maximum > 0 ? int(QString::number(field.maximum).size()) : 9);
        edit->setFixedWidth(charsWide(edit, 9));
        connect(edit, &QLineEdit::textEdited, this, &FieldEditor::changed);
        m_widget = edit;
        break;
    }
    case FieldKind::Date: {
        auto *edit = new TQXMaskEdit(TQXMaskEdit::MascaraData, parent);
        edit->setFixedWidth(charsWide(edit, 11));
        connect(edit, &QLineEdit::textEdited, this, &FieldEditor::changed);
        m_widget = edit;
        break;
    }
    case FieldKind::Text:
        if (!field.mask.isEmpty()) {
            auto *edit = new TQXMaskEdit(field.mask, parent);
            // The width comes from the converted Qt mask without its blank part, plus 2:
            // "99999-999;_" gives 11 characters.
            edit->setFixedWidth(charsWide(edit, int(edit->inputMask().section(u';', 0, 0).size()) + 2));
            connect(edit, &QLineEdit::textEdited, this, &FieldEditor::changed);
            m_widget = edit;
        } else {
            auto *edit = new QLineEdit(parent);
            if (length > 0)
                edit->setMaxLength(length);
            // Wide fields are sized by their grid span, so only the others get a minimum width.
            // The length is clamped, so 0 gives 4 characters and 50 gives 30.
            if (!field.wide)
                edit->setMinimumWidth(charsWide(edit, std::clamp(length, 4, 30)));
            if (field.upperCase) {
                // Upper-casing rewrites the text on each keystroke and puts the cursor back where
                // it was. setText does not emit textEdited, so this handler never triggers itself.
                connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
                    const int position = edit->cursorPosition();
                    edit->setText(text.toUpper());
                    edit->setCursorPosition(position);
                });
            }
            connect(edit, &QLineEdit::textEdited, this, &FieldEditor::changed);
            m_widget = edit;
        }
        break;
    case FieldKind::Money: {
        auto *spin = new QDoubleSpinBox(parent);
        spin->setDecimals(2);
        // Money stays non-negative with two decimals, no spin arrows and thousands separators
        // shown.
        spin->setRange(0, 9999999999.99);
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
        spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        spin->setGroupSeparatorShown(true);
        spin->setFixedWidth(charsWide(spin, 14));
        connect(spin, &QDoubleSpinBox::valueChanged, this, &FieldEditor::changed);
        m_widget = spin;
        break;
    }
    case FieldKind::Flag: {
        // The check box carries the caption itself, which is why the screen makes no label for it.
        auto *box = new QCheckBox(field.plainCaption(), parent);
        connect(box, &QCheckBox::toggled, this, &FieldEditor::changed);
        m_widget = box;
        break;
    }
    case FieldKind::Choice: {
        auto *combo = new QComboBox(parent);
        // A blank first item: a required choice is made by the user, not by the list's order.
        combo->addItem(QString(), QString());
        for (const ChoiceItem &item : field.choices)
            combo->addItem(item.caption, item.value);
        connect(combo, &QComboBox::currentIndexChanged, this, &FieldEditor::changed);
        m_widget = combo;
        break;
    }
    case FieldKind::Lookup: {
        auto *lookup = new TQXLockup(connection, field.lookup, parent);
        // Typing a code and a successful look-up both count as a change.
        connect(lookup->codeEdit(), &QLineEdit::textEdited, this, &FieldEditor::changed);
        connect(lookup, &TQXLockup::found, this, &FieldEditor::changed);
        m_widget = lookup;
        break;
    }
    case FieldKind::Memo: {
        auto *memo = new QPlainTextEdit(parent);
        // Tab leaves the memo instead of inserting a tab character. The fixed height fits four
        // lines.
        memo->setTabChangesFocus(true);
        memo->setFixedHeight(memo->fontMetrics().height() * 4 + 12);
        connect(memo, &QPlainTextEdit::textChanged, this, &FieldEditor::changed);
        m_widget = memo;
        break;
    }
    }
    // The name is set once the widget exists and before any read-only styling.
    m_widget->setObjectName(objectNameFor(field));
    if (field.readOnly)
        setReadOnly(true);
}

TQXLockup *FieldEditor::lookup() const
{
    // Null for every kind but Lookup.
    return qobject_cast<TQXLockup *>(m_widget);
}

QVariant FieldEditor::value() const
{
    switch (m_field.kind) {
    case FieldKind::Integer:
        // Each cast relies on the constructor having built this widget type for the field's kind.
        return static_cast<TQXNumberEdit *>(m_widget.data())->value();
    case FieldKind::Date: {
        auto *edit = static_cast<TQXMaskEdit *>(m_widget.data());
        // A blank date reads as null.
        if (edit->isBlank())
            return {};
        const QDate date = edit->date();
        // A date that does not parse is returned as its text, so it is not lost. problem reports
        // it.
        return date.isValid() ? QVariant(date) : QVariant(edit->text());
    }
    case FieldKind::Text:
        if (auto *masked = qobject_cast<TQXMaskEdit *>(m_widget)) {
            const QString typed = masked->value();
            return typed.isEmpty() ? QVariant() : QVariant(typed);
        } else {
            const QString typed = static_cast<QLineEdit *>(m_widget.data())->text().trimmed();
            return typed.isEmpty() ? QVariant() : QVariant(typed);
        }
    case FieldKind::Money:
        // Money is never null: an untouched spin box reads as 0.
        return static_cast<QDoubleSpinBox *>(m_widget.data())->value();
    case FieldKind::Flag:
        // A flag is never null: unchecked reads as "F".
        return static_cast<QCheckBox *>(m_widget.data())->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    case FieldKind::Choice: {
        const QString chosen = static_cast<QComboBox *>(m_widget.data())->currentData().toString();
        return chosen.isEmpty() ? QVariant() : QVariant(chosen);
    }
    case FieldKind::Lookup:
        return static_cast<TQXLockup *>(m_widget.data())->code();
    case FieldKind::Memo: {
        const QString typed = static_cast<QPlainTextEdit *>(m_widget.data())->toPlainText().trimmed();
        return typed.isEmpty() ? QVariant() : QVariant(typed);
    }
    }
    return {};
}

void FieldEditor::setValue(const QVariant &value)
{
    // Blocking the widget's signals keeps loading from emitting changed. This includes the
    // lookup's found signal during FindRecord below.
    const QSignalBlocker quiet(m_widget);
    switch (m_field.kind) {
    case FieldKind::Integer:
        static_cast<TQXNumberEdit *>(m_widget.data())->setValue(value);
        break;
    case FieldKind::Date:
        // A value that does not convert to a valid date clears the field.
        static_cast<TQXMaskEdit *>(m_widget.data())->setDate(value.toDate());
        break;
    case FieldKind::Text:
        if (auto *masked = qobject_cast<TQXMaskEdit *>(m_widget)) {
            masked->setValue(value.toString());
        } else {
            auto *edit = static_cast<QLineEdit *>(m_widget.data());
            edit->setText(value.toString());
            edit->setCursorPosition(0);
        }
        break;
    case FieldKind::Money:
        static_cast<QDoubleSpinBox *>(m_widget.data())->setValue(value.toDouble());
        break;
    case FieldKind::Flag:
        // Only a stored "T" (spaces trimmed) checks the box. Null, "F" or anything else leaves it
        // unchecked.
        static_cast<QCheckBox *>(m_widget.data())->setChecked(value.toString().trimmed() == u"T");
        break;
    case FieldKind::Choice: {
        auto *combo = static_cast<QComboBox *>(m_widget.data());
        const QString stored = value.toString().trimmed();
        // A stored value that is not (or no longer) one of the options is shown as it is.
        if (!stored.isEmpty() && combo->findData(stored) < 0)
            combo->addItem(stored, stored);
        // An empty value, or one that is still not found, selects the blank item at index 0.
        combo->setCurrentIndex(std::max(0, combo->findData(stored)));
        break;
    }
    case FieldKind::Lookup: {
        auto *lookup = static_cast<TQXLockup *>(m_widget.data());
        lookup->setCode(value);
        // The name beside the code is filled without messages.
        lookup->FindRecord(false);
        break;
    }
    case FieldKind::Memo:
        static_cast<QPlainTextEdit *>(m_widget.data())->setPlainText(value.toString());
        break;
    }
}

QString FieldEditor::problem() const
{
    // Only masked editors can hold half-typed input, so no other kind reports a problem here.
    if (auto *masked = qobject_cast<TQXMaskEdit *>(m_widget)) {
        // A blank masked field is not a problem here. Whether it may be empty is left to the other
        // checks.
        if (masked->isBlank())
            return {};
        // For a date, validity is checked first, so a half-typed date gets the invalid-date
        // message rather than the incomplete one.
        if (m_field.kind == FieldKind::Date && !masked->date().isValid())
            return QStringLiteral("A data informada no campo \"%1\" é inválida, verifique!")
                .arg(m_field.plainCaption());
        if (!masked->isComplete())
            return QStringLiteral("O campo \"%1\" não foi preenchido por completo, verifique!")
                .arg(m_field.plainCaption());
    }
    return {};
}

void FieldEditor::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    // The lookup is tested first because it is a plain QWidget that holds a line edit. QLineEdit
    // then covers the number and masked edits, and QAbstractSpinBox covers the money box. Check
    // boxes and combo boxes are disabled instead.
    if (auto *lookup = qobject_cast<TQXLockup *>(m_widget)) {
        lookup->setReadOnly(readOnly);
    } else if (auto *edit = qobject_cast<QLineEdit *>(m_widget)) {
        edit->setReadOnly(readOnly);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(m_widget)) {
        spin->setReadOnly(readOnly);
    } else if (auto *memo = qobject_cast<QPlainTextEdit *>(m_widget)) {
        memo->setReadOnly(readOnly);
    } else {
        m_widget->setEnabled(!readOnly);
    }
    // A field that cannot be typed in does not look like one that can.
    QPalette shade = m_widget->parentWidget() ? m_widget->parentWidget()->palette() : m_widget->palette();
    // The palette starts from the parent's, so turning read-only off restores the normal base
    // colour. Read-only paints the base in the window colour.
    if (readOnly)
        shade.setColor(QPalette::Base, shade.color(QPalette::Window));
    // The lookup's palette is left as it is.
    if (!qobject_cast<TQXLockup *>(m_widget))
        m_widget->setPalette(shade);
    // Read-only editors drop out of Tab and click focus. A lookup's inner code edit needs the same
    // policy.
    m_widget->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    if (auto *lookup = qobject_cast<TQXLockup *>(m_widget))
        lookup->codeEdit()->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

} // namespace corvalis
