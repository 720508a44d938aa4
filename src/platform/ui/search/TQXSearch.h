#pragma once

#include "data/SearchQuery.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalis {

class Connection;
class TQXGrid;

// The one search list of the program: the definition's caption, its rows
// in a grid with the given columns, the typed text looked for in the chosen
// column (the definition's search column at first), active rows only where
// asked. Enter, a double click or "Selecionar" answers the row's return
// column; Esc or "Cancelar" answers nothing.
class TQXSearch : public QDialog
{
    Q_OBJECT
public:
    TQXSearch(Connection &connection, const SearchDefinition &definition, QWidget *parent = nullptr);

    // Shows the list modally; the chosen value, or an invalid value.
    QVariant Show();
    static QVariant search(Connection &connection, const SearchDefinition &definition, QWidget *parent);

    // Lists the rows for the text (the text field's when none is given).
    void search();
    void search(const QString &text);
    // Chooses the current row and closes; false on an empty list.
    bool choose();
    QVariant chosenValue() const { return m_chosen; }
    QVariantMap chosenRow() const { return m_chosenRow; }

    TQXGrid *grid() const { return m_grid; }
    QLineEdit *text() const { return m_text; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString chosenColumn() const;

    Connection &m_connection;
    SearchDefinition m_definition;
    SearchQuery m_query;
    QComboBox *m_column = nullptr;
    QLineEdit *m_text = nullptr;
    QPushButton *m_search = nullptr;
    TQXGrid *m_grid = nullptr;
    QLabel *m_count = nullptr;
    QVariant m_chosen;
    QVariantMap m_chosenRow;
};

} // namespace corvalis
