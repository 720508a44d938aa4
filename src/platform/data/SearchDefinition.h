#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

namespace corvalis {

// One column of a search list: the source column, its caption and width in pixels.
struct SearchColumn
{
    QString field;
    QString caption;
    int width = 100;
};

// What a search list shows and answers. One search dialog serves every
// list; a screen only says which rows, which columns and which value comes
// back.
struct SearchDefinition
{
    QString caption; // window caption, e.g. "Pesquisa de CONVENIOS"
    QString sql; // the source rows; values bound to its placeholders in order
    QVariantList params;
    QList<SearchColumn> columns; // shown columns, in order
    QString returnField; // the value the search answers
    QString searchField; // the column the typed text is looked for in
    QString activeField = QStringLiteral("FL_ATIVO"); // "T" marks an active row
    bool onlyActive = false; // list active rows only
    bool startOpen = true; // list the rows at once, before anything is typed
    int maxRows = 1000; // rows shown at most; the user narrows by typing

    bool isValid() const { return !sql.isEmpty() && !returnField.isEmpty(); }
};

} // namespace corvalis
