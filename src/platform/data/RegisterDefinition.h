#pragma once

#include "LookupDefinition.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace corvalis {

class Connection;
class RecordBuffer;

// The kind of editor a register field gets and the type of its value.
enum class FieldKind {
    Integer, // whole number, digits only
    Text, // text; with a mask (phone, CPF, postal code) when one is given
    Date, // "dd/mm/yyyy" field, a QDate value
    Money, // two decimals
    Flag, // check box, "T" or "F"
    Choice, // one of a fixed list of values
    Lookup, // a code of another register, its name shown beside it
    Memo, // several lines of text
};

struct ChoiceItem
{
    QString value; // stored
    QString caption; // shown
};

// One field of a register screen: the column it edits and how.
struct RegisterField
{
    QString column;
    QString caption; // label, e.g. "Nome:"
    FieldKind kind = FieldKind::Text;
    bool key = false; // part of the record's key
    bool required = false;
    bool readOnly = false;
    bool upperCase = false;
    bool wide = false; // takes a whole row of the form
    int maxLength = 0; // text: 0 takes the column's own length
    int minimum = 0; // Integer: smallest value accepted when given
    int maximum = 0; // Integer: largest value accepted when given (0: no limit)
    QString mask; // edit mask for Text, e.g. "!\(99\)9999-9999;1;_"
    QList<ChoiceItem> choices;
    LookupDefinition lookup;
    QVariant defaultValue; // value of a new record
    QString page; // tab of the screen; empty: the first
    QString objectName; // editor's object name; made from kind and column when empty
    QString requiredMessage; // empty: the usual "O campo ... é obrigatório" text

    // Caption without the colon, for messages.
    QString plainCaption() const;
};

// A rule that involves the data of the record (or other rows): answers the
// refusal message, or empty text when the record passes. Checks tied to a
// column run right after that field's own checks and move the focus there;
// the others run after all fields.
struct RecordCheck
{
    QString column;
    std::function<QString(const RecordBuffer &record)> check;
};

// The user's words for a constraint of the schema that a write broke.
struct ConstraintMessage
{
    QString constraint; // constraint or index name
    QString column; // where the focus goes
    QString message;
};

enum class KeyMode {
    Generator, // drawn from the table's generator when the record is saved
    TypedOrGenerator, // typed by the user (room numbers) or drawn when left empty
    Typed, // always typed (a state's initials, a bed's number in its room)
    Fixed, // one record only (the hospital), always the fixed key
};

// Everything a register screen needs to know about its table. One
// framework serves every register; a register is mostly this definition.
struct RegisterDefinition
{
    QString caption; // window caption
    QString table;
    KeyMode keyMode = KeyMode::Generator;
    QString generator; // empty: the table's own (GEN_<TABLE>_ID)
    QVariantList fixedKey; // KeyMode::Fixed
    QString activeColumn; // "FL_ATIVO", "ATIVO"; empty when the table has none
    QString logColumn = QStringLiteral("CD_LOG"); // empty when the table has none
    QList<RegisterField> fields; // in screen and tab order; key fields first
    QStringList hiddenColumns; // read and written, not shown (DT_CADASTRO...)
    // Runs inside the writing transaction just before the row is written:
    // values the user does not type.
    std::function<void(RecordBuffer &record)> beforePost;
    QList<RecordCheck> checks;
    QList<RecordCheck> deleteChecks; // rules that keep a record from being deleted
    // Who may write to the register, asked of the connected user's rights
    // before every save and delete: the refusal text, or empty when allowed.
    // Empty function: anyone who can open the screen.
    std::function<QString(Connection &connection, int userCode)> writeAccess;
    QList<ConstraintMessage> constraints;
    SearchDefinition search; // the register's own search list (F6 on the code)
    QString notFoundMessage = QStringLiteral("Registro não localizado, verifique!");
    QString duplicateKeyMessage = QStringLiteral("Já existe um registro com este código, verifique!");
    QString inUseMessage = QStringLiteral("Este registro não pode ser excluído, pois está sendo utilizado "
                                          "em outros cadastros ou movimentações, verifique!");
    bool canDelete = true;
    int formColumns = 2; // label-and-editor pairs per row

    QStringList keyColumns() const;
    QStringList columns() const; // keys and fields, in order
    const RegisterField *field(const QString &column) const;
};

} // namespace corvalis
