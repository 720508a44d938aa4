#pragma once

#include "SearchDefinition.h"

#include <QStringList>

namespace corvalis {

// How a code field finds the name it shows beside the code: a statement
// with one placeholder for the code, the column(s) shown, the active-record
// rule, the field's own messages and the search list behind F6.
struct LookupDefinition
{
    enum class MessageKind { Information, Warning };

    QString sql; // e.g. "SELECT CONVENIO FROM CONVENIOS WHERE COD = :CD_CONVENIO"
    QStringList nameFields; // shown beside the code, joined by " - "; the first column when empty
    QString activeField; // rows whose column is not "T" are inactive; empty: no rule
    QString notFoundMessage = QStringLiteral("Registro não localizado, verifique!");
    QString inactiveMessage = QStringLiteral("Este registro encontra-se desativado, verifique!");
    QString messageTitle; // empty: the usual title of the message kind
    MessageKind notFoundKind = MessageKind::Warning;
    MessageKind inactiveKind = MessageKind::Warning;
    bool textCode = false; // codes are text (UF, CID) instead of whole numbers
    int codeLength = 9; // characters the code field takes
    SearchDefinition search; // the list F6 opens (none when its sql is empty)

    bool isValid() const { return !sql.isEmpty(); }
};

} // namespace corvalis
