#pragma once

#include "data/LookupQuery.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

namespace corvalis {

class Connection;

// The code lookup of every screen: a code field, the looked-up name beside
// it, and a button (or F6) that opens the search list. Leaving the field (or
// Enter) looks the code up; a code that matches nothing shows the field's
// not-found message and an inactive record its inactive message, and the
// focus goes back to the code. The object name of the control is the one
// the screen gives (QXLkpCD_CONVENIO); its parts are "edtCodigo",
// "edtDescricao" and "btnPesquisa".
class TQXLockup : public QWidget
{
    Q_OBJECT
public:
    explicit TQXLockup(Connection &connection, QWidget *parent = nullptr);
    TQXLockup(Connection &connection, const LookupDefinition &definition, QWidget *parent = nullptr);

    void setDefinition(const LookupDefinition &definition);
    const LookupDefinition &definition() const { return m_definition; }
    // Replaces the search list, e.g. with the patient search; the handler
    // writes the chosen code back (SearchTarget::write).
    void setSearchHandler(std::function<void()> handler) { m_searchHandler = std::move(handler); }
    // Confirming an empty code with Enter opens the search.
    void setSearchOnEmptyEnter(bool on) { m_searchOnEmptyEnter = on; }
    // Whether the field shows its own messages (a screen that tells the user
    // itself turns them off and listens to the signals).
    void setMessagesEnabled(bool on) { m_messages = on; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    QLineEdit *codeEdit() const { return m_code; }
    QLineEdit *nameEdit() const { return m_name; }
    QToolButton *searchButton() const { return m_button; }

    // The code typed: a whole number or a text (text codes); null when empty.
    QVariant code() const;
    int intCode() const;
    // Puts a code in the field without looking it up.
    void setCode(const QVariant &code);
    QString description() const;

    // Looks the code up and shows its name; tells the field's messages when
    // the code is not found or inactive (unless told not to). Answers
    // whether a record was found (active or not).
    bool FindRecord();
    bool FindRecord(bool tellUser);
    // Clears the looked-up name and result; the code stays.
    void ClearResult();
    // Clears code and name.
    void clear();
    // A record was found and it is active.
    bool ActiveRecord() const { return m_result.found && m_result.active; }
    bool isFound() const { return m_result.found; }
    // A column of the record found.
    QVariant resultValue(const QString &column) const { return m_result.values.value(column.toUpper()); }

    // Opens the search (F6 or the button); the chosen code is looked up.
    void openSearch();

signals:
    void found(const QVariant &code);
    void notFound();
    void inactive();
    // The field was left empty.
    void cleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    void codeLeft(bool byEnter);
    void tell(LookupDefinition::MessageKind kind, const QString &text);
    void backToCode();
    void moveForward();

    Connection &m_connection;
    LookupDefinition m_definition;
    LookupResult m_result;
    QString m_lookedUp; // code text of the last look-up
    std::function<void()> m_searchHandler;
    bool m_searchOnEmptyEnter = false;
    bool m_messages = true;
    bool m_busy = false;
    QLineEdit *m_code = nullptr;
    QLineEdit *m_name = nullptr;
    QToolButton *m_button = nullptr;
};

} // namespace corvalis
