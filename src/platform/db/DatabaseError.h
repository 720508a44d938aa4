#pragma once

#include <QString>

#include <stdexcept>

class QSqlError;

namespace corvalis {

// A failure of the database or of the connection to it. Operations throw it and
// catch nothing; the screen's caller (ultimately the application's error
// handler) reports it to the user.
class DatabaseError : public std::runtime_error
{
public:
    enum class Kind {
        Statement, // a statement failed (constraint, conversion, lock conflict...)
        Connection, // the database could not be reached or opened
        Schema, // the schema is missing, damaged or of another version
        Configuration, // settings that cannot be used
    };

    explicit DatabaseError(const QString &message, Kind kind = Kind::Statement, const QString &detail = {});

    static DatabaseError fromSqlError(const QSqlError &error, const QString &statement = {});

    Kind kind() const { return m_kind; }
    // Text for the user: what failed, in Portuguese.
    const QString &message() const { return m_message; }
    // Technical detail for the log and the "details" part of the message box.
    const QString &detail() const { return m_detail; }

    // True when the error is a lock or update conflict with another
    // transaction: running the operation again, in a new transaction, may pass.
    bool isLockConflict() const;
    // True when the write waited the whole lock timeout for a row another
    // transaction holds (a workstation that keeps it busy): nothing was
    // written, and running it again at once would only wait again.
    bool isLockTimeout() const;

private:
    Kind m_kind;
    QString m_message;
    QString m_detail;
};

} // namespace corvalis
