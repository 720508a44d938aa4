/*
 * Keeps the rows of one SELECT in memory with a current-row cursor and edits one row at a time
 * before writing it to a table. open() loads rows and enters Browse; edit() or append() copies a
 * row into m_edit with m_original as the comparison copy; post() writes an UPDATE or INSERT inside
 * a transaction and only then merges m_edit into the loaded rows. remove() deletes the current row
 * the same way. Writing needs setTable() with key columns, and every identifier pasted into
 * statement text first passes SqlIdentifier::checked.
 */
#include "RecordBuffer.h"

#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/KeyGenerator.h"
#include "services/SqlIdentifier.h"
#include "services/SystemLog.h"

namespace corvalis {

namespace {

// Two nulls are equal; a null and any non-null value differ.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

bool isBlank(const QVariant &value)
{
    // Only null or an empty string is blank, so the number 0 counts as a value.
    return value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

RecordBuffer::RecordBuffer(Connection &connection)
    : m_connection(connection)
{ }

RecordBuffer::RecordBuffer(Connection &connection, const QString &selectSql, const QString &table,
                           const QStringList &keyColumns)
    : m_connection(connection)
    , m_selectSql(selectSql)
{
    // With no table the buffer can be read but requireTable() refuses writes.
    if (!table.isEmpty())
        setTable(table, keyColumns);
}

void RecordBuffer::setTable(const QString &table, const QStringList &keyColumns)
{
    m_table = SqlIdentifier::checked(table);
    m_keyColumns.clear();
    for (const QString &column : keyColumns)
        m_keyColumns << SqlIdentifier::checked(column);
}

void RecordBuffer::setWritableColumns(const QStringList &columns)
{
    m_writable.clear();
    for (const QString &column : columns)
        m_writable << SqlIdentifier::checked(column);
}

void RecordBuffer::setLog(SystemLog *log, const QString &logColumn)
{
    m_log = log;
    // An empty column name turns off stamping the log id into the row.
    m_logColumn = logColumn.isEmpty() ? QString() : SqlIdentifier::checked(logColumn);
}

void RecordBuffer::open()
{
    // Reopening discards any pending edit, touched flag included, and puts the cursor on the first
    // row or -1 when empty.
    m_touched = false;
    const RowSet rows = m_connection.select(m_selectSql, m_params);
    m_columns = rows.columns();
    m_rows = rows.rows();
    m_current = m_rows.isEmpty() ? -1 : 0;
    m_edit.clear();
    m_original.clear();
    m_state = State::Browse;
}

void RecordBuffer::open(const QVariantList &params)
{
    // Parameters are kept so refresh() and later open() calls reuse them.
    m_params = params;
    open();
}

void RecordBuffer::close()
{
    m_rows.clear();
    m_edit.clear();
    m_original.clear();
    m_current = -1;
    m_state = State::Inactive;
}

void RecordBuffer::refresh()
{
    // The key is read before reloading so the cursor can return to the same row; if it is gone the
    // cursor stays on the first row.
    const QVariantList key = (m_current >= 0 && !m_keyColumns.isEmpty()) ? keyValues() : QVariantList();
    open();
    if (!key.isEmpty())
        locate(key);
}

bool RecordBuffer::first()
{
    return seek(0);
}

bool RecordBuffer::next()
{
    return seek(m_current + 1);
}

bool RecordBuffer::seek(qsizetype row)
{
    // Any pending edit is discarded even when the seek then fails, so next() past the last row
    // drops unposted changes.
    if (isEditing())
        cancel();
    if (row < 0 || row >= m_rows.size())
        return false;
    m_current = row;
    return true;
}

bool RecordBuffer::locate(const QVariantList &key)
{
    QList<int> columns;
    for (const QString &column : m_keyColumns)
        columns << requireColumn(column);
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        // Values are compared as text, so 12 and "12" match; a key of the wrong length matches no
        // row.
        bool match = columns.size() == key.size();
        for (int i = 0; match && i < columns.size(); ++i)
            match = m_rows.at(row).at(columns.at(i)).toString() == key.at(i).toString();
        if (match)
            return seek(row);
    }
    return false;
}

void RecordBuffer::append()
{
    // Append needs an open buffer; the cursor is left where it was until post().
    if (m_state == State::Inactive)
        throw DatabaseError(QStringLiteral("O conjunto de dados não está aberto."));
    if (isEditing())
        cancel();
    m_edit = QVariantList(m_columns.size());
    // Defaults whose column is not in the result are ignored.
    for (auto it = m_defaults.cbegin(); it != m_defaults.cend(); ++it) {
        const int i = indexOf(it.key());
        if (i >= 0)
            m_edit[i] = it.value();
    }
    // An all-null original makes isModified() report every column given a value.
    m_original = QVariantList(m_columns.size());
    m_state = State::Insert;
}

void RecordBuffer::edit()
{
    // Already editing keeps the current edit rather than reloading the row.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("Não há registro para alterar."));
    m_edit = m_rows.at(m_current);
    m_original = m_edit;
    m_state = State::Edit;
}

void RecordBuffer::touch()
{
    if (!isEditing())
        edit();
    // Marks the row so post() writes even when no value changed.
    m_touched = true;
}

void RecordBuffer::cancel()
{
    m_touched = false;
    if (!isEditing())
        return;
    m_edit.clear();
    m_original.clear();
    m_state = State::Browse;
}

QVariant RecordBuffer::value(const QString &column) const
{
    const int i = indexOf(column);
    if (i < 0)
        return {};
    // While editing, reads see the edit copy, not the loaded row.
    if (isEditing())
        return m_edit.at(i);
    return m_current >= 0 ? m_rows.at(m_current).at(i) : QVariant();
}

void RecordBuffer::setValue(const QString &column, const QVariant &value)
{
    // An unknown column throws before the buffer enters Edit.
    const int i = requireColumn(column);
    if (!isEditing())
        edit();
    m_edit[i] = value;
}

QVariant RecordBuffer::oldValue(const QString &column) const
{
    const int i = indexOf(column);
    if (i < 0)
        return {};
    if (isEditing())
        return m_original.at(i);
    // Outside editing the old value is the current value.
    return value(column);
}

QVariantMap RecordBuffer::values() const
{
    QVariantMap map;
    for (const QString &column : m_columns)
        map.insert(column, value(column));
    return map;
}

bool RecordBuffer::isModified() const
{
    if (!isEditing())
        return false;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (!sameValue(m_edit.at(i), m_original.at(i)))
            return true;
    }
    return false;
}

bool RecordBuffer::isModified(const QString &column) const
{
    const int i = indexOf(column);
    return isEditing() && i >= 0 && !sameValue(m_edit.at(i), m_original.at(i));
}

QVariantList RecordBuffer::keyValues() const
{
    QVariantList key;
    for (const QString &column : m_keyColumns)
        key << value(column);
    return key;
}

// Case-insensitive linear search over the result's columns.
int RecordBuffer::indexOf(const QString &column) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RecordBuffer::requireColumn(const QString &column) const
{
    const int i = indexOf(column);
    if (i < 0)
        throw DatabaseError(QStringLiteral("A coluna %1 não faz parte dos dados da tela.").arg(column));
    return i;
}

bool RecordBuffer::writable(const QString &column) const
{
    // The log column is never written from the edit copy.
    if (!m_logColumn.isEmpty() && column == m_logColumn)
        return false; // stamped separately
    // An empty writable list means every column is written.
    return m_writable.isEmpty() || m_writable.contains(column);
}

void RecordBuffer::requireTable() const
{
    if (m_table.isEmpty() || m_keyColumns.isEmpty())
        throw DatabaseError(QStringLiteral("Os dados desta tela não podem ser gravados (tabela não definida)."));
}

QString RecordBuffer::keyText() const
{
    QStringList parts;
    for (const QString &column : m_keyColumns)
        parts << column + u'=' + value(column).toString();
    return parts.join(QStringLiteral(", "));
}

int RecordBuffer::logEntry(const QString &action)
{
    if (!m_log)
        return 0;
    // Without a log no entry is made and 0 is answered, which skips stamping; the text reads like
    // "Inclusão em CLIENTES (REGISTRO=12)".
    return m_log->GetLogId(QStringLiteral("%1 em %2 (%3)").arg(action, m_table, keyText()));
}

void RecordBuffer::post()
{
    if (!isEditing())
        return;
    requireTable();
    // An unchanged, untouched edit is just cancelled, with no transaction opened.
    if (m_state == State::Edit && !isModified() && !m_touched)
        return cancel();

    // commit() is reached only when the hooks and the statement all return without throwing.
    Transaction transaction(m_connection);
    if (m_beforePost)
        m_beforePost(*this);
    if (m_state == State::Insert)
        insertRow();
    else
        updateRow();
    if (m_afterWrite)
        m_afterWrite(*this);
    transaction.commit();

    // The loaded rows change only after commit, so a failure leaves the edit copy and state as
    // they were for another try.
    if (m_state == State::Insert) {
        // A new row goes to the end of the loaded rows, whatever the statement's order.
        m_rows << m_edit;
        m_current = m_rows.size() - 1;
    } else {
        m_rows[m_current] = m_edit;
    }
    m_edit.clear();
    m_original.clear();
    m_touched = false;
    m_state = State::Browse;
}

void RecordBuffer::insertRow()
{
    // A generated key is taken only for a single key column left blank.
    if (m_keyColumns.size() == 1 && !m_generator.isEmpty()) {
        const int k = requireColumn(m_keyColumns.first());
        if (isBlank(m_edit.at(k)))
            m_edit[k] = KeyGenerator(m_connection).GeraProximoRegistro(m_generator);
    }
    for (const QString &column : m_keyColumns) {
        if (isBlank(m_edit.at(requireColumn(column))))
            throw DatabaseError(QStringLiteral("O código do registro não foi informado."));
    }
    // The log id is obtained before the INSERT so it can be written in the same statement.
    m_lastLogId = logEntry(QStringLiteral("Inclusão"));

    QStringList names;
    QStringList marks;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString &column = m_columns.at(i);
        // Null columns are left out of the statement entirely.
        if (!writable(column) || m_edit.at(i).isNull())
            continue; // the column's default applies
        names << SqlIdentifier::checked(column);
        marks << QStringLiteral("?");
        values << m_edit.at(i);
    }
    if (m_lastLogId > 0 && !m_logColumn.isEmpty()) {
        names << m_logColumn;
        marks << QStringLiteral("?");
        values << m_lastLogId;
        const int i = indexOf(m_logColumn);
        // The stamped id is copied into the edit copy so the loaded row shows it after post().
        if (i >= 0)
            m_edit[i] = m_lastLogId;
    }
    m_connection.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                             .arg(m_table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                         values);
}

void RecordBuffer::updateRow()
{
    m_lastLogId = logEntry(QStringLiteral("Alteração"));
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        // Only writable columns whose value changed are set.
        if (!writable(m_columns.at(i)) || sameValue(m_edit.at(i), m_original.at(i)))
            continue;
        sets << SqlIdentifier::checked(m_columns.at(i)) + QStringLiteral(" = ?");
        values << m_edit.at(i);
    }
    if (m_lastLogId > 0 && !m_logColumn.isEmpty()) {
        sets << m_logColumn + QStringLiteral(" = ?");
        values << m_lastLogId;
        const int i = indexOf(m_logColumn);
        if (i >= 0)
            m_edit[i] = m_lastLogId;
    }
    if (sets.isEmpty())
        return; // touched only: the after-write step carries the change
    QStringList where;
    for (const QString &column : m_keyColumns) {
        where << column + QStringLiteral(" = ?");
        // The original key values find the row, so an edited key still updates the right one.
        values << m_original.at(requireColumn(column));
    }
    const int changed
        = m_connection.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                   .arg(m_table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                               values);
    // No row matched the original key values.
    if (changed == 0)
        throw DatabaseError(QStringLiteral("O registro não existe mais: foi excluído por outro usuário."));
}

void RecordBuffer::remove()
{
    requireTable();
    // Pending edits are discarded, so the key read below comes from the loaded row.
    if (isEditing())
        cancel();
    if (m_current < 0)
        throw DatabaseError(QStringLiteral("Não há registro para excluir."));
    QStringList where;
    QVariantList values;
    for (const QString &column : m_keyColumns) {
        where << column + QStringLiteral(" = ?");
        values << value(column);
    }
    Transaction transaction(m_connection);
    m_lastLogId = logEntry(QStringLiteral("Exclusão"));
    m_connection.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table, where.join(QStringLiteral(" AND "))),
                         values);
    transaction.commit();
    m_rows.removeAt(m_current);
    // Removing the last row moves the cursor to the new last one; removing the only row leaves -1.
    if (m_current >= m_rows.size())
        m_current = m_rows.size() - 1;
}

} // namespace corvalis
