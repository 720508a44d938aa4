#pragma once

#include "RecordBuffer.h"
#include "RegisterDefinition.h"

#include <QHash>

#include <optional>

namespace corvalis {

class Connection;
class DatabaseError;
class SystemLog;

// The non-GUI half of a register screen: one record of the definition's
// table in a RecordBuffer, its checks in field order, and its writes (one
// transaction and one LOG_SISTEMA entry each). A refusal names the column
// whose field takes the focus and the message the user reads.
class RegisterStore
{
public:
    struct Refusal
    {
        QString column; // empty: no particular field
        QString message;
    };

    RegisterStore(Connection &connection, SystemLog &log, RegisterDefinition definition);

    const RegisterDefinition &definition() const { return m_definition; }
    RecordBuffer &record() { return m_buffer; }
    const RecordBuffer &record() const { return m_buffer; }
    Connection &connection() const { return m_connection; }

    // A new record with the fields' default values (the fixed key for a
    // one-record table).
    void startNew();
    // Opens the record of the key for editing (SetaEstadoRegistro): true
    // when it exists; otherwise a new record carrying the key is prepared.
    bool load(const QVariantList &key);
    bool exists(const QVariantList &key);
    bool isNew() const { return m_buffer.state() == RecordBuffer::State::Insert; }

    // The checks of one field (required, length, range, lookup, choices,
    // then the record checks tied to it), and of the whole record.
    std::optional<Refusal> checkField(const RegisterField &field);
    std::optional<Refusal> checkRecord();
    std::optional<Refusal> validate();

    // Validates (unless the caller just did) and writes. A refusal of the
    // database (a duplicate, a code in use) is answered as a refusal and
    // nothing is written; other failures throw DatabaseError.
    std::optional<Refusal> save(bool validateFirst = true);
    // Deletes the record being edited.
    std::optional<Refusal> remove();
    QVariantList lastSavedKey() const { return m_lastSavedKey; }

    // Longest text a column takes (0 when not text), read from the schema once.
    int columnLength(const QString &column);

    // The user's words for a refusal of the database, or nothing when the
    // failure is not a broken rule of the schema.
    static std::optional<Refusal> explain(const DatabaseError &error, const RegisterDefinition &definition);

    static QString requiredMessage(const RegisterField &field);
    static bool isBlank(const RegisterField &field, const QVariant &value);

private:
    std::optional<Refusal> accessRefusal();
    QString selectSql() const;
    QVariantList emptyKey() const;
    void drawKey();

    Connection &m_connection;
    SystemLog &m_log;
    RegisterDefinition m_definition;
    RecordBuffer m_buffer;
    QHash<QString, int> m_lengths;
    bool m_lengthsRead = false;
    QVariantList m_lastSavedKey;
};

} // namespace corvalis
