#pragma once

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>

namespace corvalis {

class Connection;
class SystemLog;

// The rows of one query copied into memory, with one row at a time being
// edited or appended and then written back to its table through bound
// statements. No query stays open: every read copies its rows and releases
// the query (and the snapshot transaction Firebird keeps for it) at once.
//
// A buffer is configured with its SELECT (values bound to "?" or ":NAME"
// placeholders in order), the table its rows belong to and the key columns.
// post() writes the current row in one transaction: an INSERT of an
// appended row (drawing its key from a generator when the key is empty) or
// an UPDATE of the changed columns of an edited row, plus a LOG_SISTEMA
// entry when a log is set, whose CD_LOG is stamped on the row.
class RecordBuffer
{
public:
    enum class State {
        Inactive, // closed
        Browse, // open, no row being changed
        Edit, // the current row is being changed
        Insert, // a new row is being appended
    };

    explicit RecordBuffer(Connection &connection);
    RecordBuffer(Connection &connection, const QString &selectSql, const QString &table = {},
                 const QStringList &keyColumns = {});

    Connection &connection() const { return m_connection; }

    void setSelectSql(const QString &sql) { m_selectSql = sql; }
    const QString &selectSql() const { return m_selectSql; }
    void setParams(const QVariantList &params) { m_params = params; }
    const QVariantList &params() const { return m_params; }
    // The table written by post() and remove(), and its key.
    void setTable(const QString &table, const QStringList &keyColumns);
    const QString &table() const { return m_table; }
    const QStringList &keyColumns() const { return m_keyColumns; }
    // Only these columns are written (all selected columns when empty).
    void setWritableColumns(const QStringList &columns);
    // A one-column key left empty on an appended row is drawn from here.
    void setKeyGenerator(const QString &generator) { m_generator = generator; }
    // A log entry for every write; its code goes into logColumn when given.
    void setLog(SystemLog *log, const QString &logColumn = QStringLiteral("CD_LOG"));
    // Values an appended row starts with.
    void setDefaults(const QVariantMap &defaults) { m_defaults = defaults; }
    // Runs just before a row is written, inside the writing transaction
    // (the "AntesDeGravar" step): last values, checks that throw.
    void setBeforePost(std::function<void(RecordBuffer &)> hook) { m_beforePost = std::move(hook); }
    // Runs just after the row is written, inside the same transaction, with
    // the key known: rows of other tables that belong to this write.
    void setAfterWrite(std::function<void(RecordBuffer &)> hook) { m_afterWrite = std::move(hook); }

    void open();
    void open(const QVariantList &params);
    void close();
    // Reads the rows again, staying on the row with the same key when it is still there.
    void refresh();

    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    qsizetype recordCount() const { return m_rows.size(); }
    qsizetype currentIndex() const { return m_current; }
    const QStringList &columns() const { return m_columns; }
    bool hasColumn(const QString &column) const { return indexOf(column) >= 0; }
    // Every row as read (the row being changed shows its new values only after post).
    const QList<QVariantList> &rows() const { return m_rows; }

    bool first();
    bool next();
    bool seek(qsizetype row);
    // Moves to the row whose key is the given one.
    bool locate(const QVariantList &key);

    void append();
    void edit();
    void cancel();
    // The next post() writes the row (and runs its after-write step) even
    // when no column changed: what changed lives elsewhere (a password).
    void touch();
    // Writes the current row (see the class comment). Throws DatabaseError;
    // the buffer keeps the row in edit when the write fails.
    void post();
    // Deletes the current row from the table, logged, in one transaction.
    void remove();

    QVariant value(const QString &column) const;
    void setValue(const QString &column, const QVariant &value);
    // The value before this edit.
    QVariant oldValue(const QString &column) const;
    QVariantMap values() const;
    bool isModified() const;
    bool isModified(const QString &column) const;
    QVariantList keyValues() const;
    // Code of the log entry of the last write, 0 when none was made.
    int lastLogId() const { return m_lastLogId; }

private:
    int indexOf(const QString &column) const;
    int requireColumn(const QString &column) const;
    bool writable(const QString &column) const;
    void requireTable() const;
    QString keyText() const;
    void insertRow();
    void updateRow();
    int logEntry(const QString &action);

    Connection &m_connection;
    QString m_selectSql;
    QVariantList m_params;
    QString m_table;
    QStringList m_keyColumns;
    QStringList m_writable;
    QString m_generator;
    SystemLog *m_log = nullptr;
    QString m_logColumn;
    QVariantMap m_defaults;
    std::function<void(RecordBuffer &)> m_beforePost;
    std::function<void(RecordBuffer &)> m_afterWrite;

    State m_state = State::Inactive;
    QStringList m_columns;
    QList<QVariantList> m_rows;
    qsizetype m_current = -1;
    QVariantList m_edit; // the row being changed
    QVariantList m_original; // its values before the change
    int m_lastLogId = 0;
    bool m_touched = false;
};

} // namespace corvalis
