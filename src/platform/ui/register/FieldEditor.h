#pragma once

#include "data/RegisterDefinition.h"

#include <QObject>
#include <QPointer>

class QLabel;

namespace corvalis {

class Connection;
class TQXLockup;

// The editor of one register field: the widget its kind calls for, named
// after the kind and the column (QXDBEdtNOME, QXMaskEdtNASCIMENTO,
// QXLkpCODCIDADE, QXDBChkFL_ATIVO, QXDBCmbSEXO), and its value in the type
// the register store expects.
class FieldEditor : public QObject
{
    Q_OBJECT
public:
    FieldEditor(const RegisterField &field, Connection &connection, int columnLength, QWidget *parent);

    const RegisterField &field() const { return m_field; }
    QString column() const { return m_field.column.toUpper(); }
    QWidget *widget() const { return m_widget; }
    TQXLockup *lookup() const;
    // Whether the editor sits under its label or carries its caption itself (check boxes).
    bool hasOwnCaption() const { return m_field.kind == FieldKind::Flag; }

    // Integer: qlonglong; Text, Choice: QString; Date: QDate (the typed text
    // when it is not a date); Money: double; Flag: "T"/"F"; Lookup: the
    // code. Null when empty.
    QVariant value() const;
    void setValue(const QVariant &value);
    // What the user typed and the field cannot take (a half-filled mask, a
    // date that does not exist); empty when fine.
    QString problem() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    // The object name an editor of this field gets.
    static QString objectNameFor(const RegisterField &field);

signals:
    void changed();

private:
    RegisterField m_field;
    QPointer<QWidget> m_widget;
    bool m_readOnly = false;
};

} // namespace corvalis
