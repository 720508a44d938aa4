#pragma once

#include <QDate>
#include <QLineEdit>
#include <QTime>

namespace corvalis {

// A text field with an edit mask. Masks are written as the screens quote
// them, "!99/99/0000;1;_": the mask, whether the literal characters are
// kept in the value (1) or only what was typed (0), and the blank
// character. Every digit position must be filled (Qt's "9").
class TQXMaskEdit : public QLineEdit
{
    Q_OBJECT
public:
    // The masks the screens use.
    static const QString MascaraData; // "!99/99/0000;1;_"  dd/mm/yyyy
    static const QString MascaraHora; // "!90:00;1;_"       hh:mm
    static const QString MascaraMesAno; // "!99/0000;1;_"   mm/yyyy
    static const QString MascaraTelefone; // "!\(99\)9999-9999;1;_"
    static const QString MascaraCpf; // "!999.999.999-99;1;_"
    static const QString MascaraCnpj; // "!99.999.999/9999-99;1;_"
    static const QString MascaraCep; // "!99999-999;1;_"

    explicit TQXMaskEdit(QWidget *parent = nullptr);
    explicit TQXMaskEdit(const QString &editMask, QWidget *parent = nullptr);

    // The Qt input mask of an edit mask: "!99/99/0000;1;_" gives "99/99/9999;_".
    static QString toInputMask(const QString &editMask);

    void setEditMask(const QString &editMask);
    const QString &editMask() const { return m_editMask; }
    bool keepsLiterals() const { return m_keepLiterals; }

    // Nothing typed yet.
    bool isBlank() const;
    // Every position of the mask filled.
    bool isComplete() const;
    // What is stored: the text with its literals, or only the typed
    // characters, as the mask says; empty when nothing was typed.
    QString value() const;
    void setValue(const QString &value);
    QString digits() const;

    // For date and time masks.
    QDate date() const;
    void setDate(const QDate &date);
    QTime time() const;
    void setTime(const QTime &time);

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    QString m_editMask;
    bool m_keepLiterals = true;
};

} // namespace corvalis
