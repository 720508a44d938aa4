/*
 * Does through Firebird's C client library what the Qt driver cannot: create, drop and set forced
 * writes on a database, read the client version, and turn status vectors into text. Failures of
 * attach, create or drop go through ConnectionFailure::classify, which builds the DatabaseError
 * that is thrown.
 */
#include "FirebirdClient.h"

#include "ConnectionFailure.h"
#include "DatabaseError.h"

#include <QRegularExpression>

#include <ibase.h>

namespace corvalis {

QByteArray FirebirdClient::quoted(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    // For example, it's becomes 'it''s', so the text can sit between quotes in CREATE DATABASE.
    bytes.replace('\'', "''");
    return '\'' + bytes + '\'';
}

QString FirebirdClient::statusText(const long *status)
{
    QString text;
    const ISC_STATUS *cursor = reinterpret_cast<const ISC_STATUS *>(status);
    char buffer[1024];
    // fb_interpret moves the cursor past each message it formats and returns 0 when none is left.
    while (fb_interpret(buffer, sizeof buffer, &cursor) > 0) {
        if (!text.isEmpty())
            text += u'\n';
        text += QString::fromUtf8(buffer);
    }
    return text;
}

QString FirebirdClient::clientVersion()
{
    // The library still answers the old product's numbers ("LI-V6.3.11.33637
    // Firebird 3.0", major 6, minor 3): the release is the name's, the
    // patch level and build are the numbers'.
    char text[256] = {};
    isc_get_client_version(text);
    return versionFromClientText(QString::fromLatin1(text));
}

QString FirebirdClient::versionFromClientText(const QString &text)
{
    static const QRegularExpression layout(
        QStringLiteral("^\\w+-[A-Z](\\d+)\\.(\\d+)\\.(\\d+)\\.(\\d+)\\s+Firebird\\s+(\\d+)\\.(\\d+)"));
    const QRegularExpressionMatch m = layout.match(text.trimmed());
    if (!m.hasMatch())
        return text.trimmed();
    // For example, "LI-V6.3.11.33637 Firebird 3.0" gives major 3, minor 0 from the name, then 11
    // and 33637 from the numbers: "3.0.11.33637".
    return QStringLiteral("%1.%2.%3.%4").arg(m.captured(5), m.captured(6), m.captured(3), m.captured(4));
}

void FirebirdClient::createDatabase(const DatabaseTarget &target)
{
    QByteArray sql = "CREATE DATABASE " + quoted(target.connectionString());
    sql += " USER " + quoted(target.user);
    if (!target.password.isEmpty())
        sql += " PASSWORD " + quoted(target.password);
    sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";

    ISC_STATUS_ARRAY status {};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    // A CREATE DATABASE run with empty handles both creates the file and leaves db attached to it.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, sql.constData(), SQL_DIALECT_V6, nullptr)) {
        const QString detail = statusText(status);
        throw ConnectionFailure::classify(detail, target, ConnectionFailure::Creating);
    }
    ISC_STATUS_ARRAY detachStatus {};
    // The status of the detach is not checked: the database already exists.
    isc_detach_database(detachStatus, &db);
}

namespace {

QByteArray credentials(const DatabaseTarget &target)
{
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    const QByteArray user = target.user.toUtf8();
    // Each parameter follows the DPB cluster layout: a tag, a one-byte length, then the bytes.
    dpb.append(char(isc_dpb_user_name)).append(char(user.size())).append(user);
    if (!target.password.isEmpty()) {
        const QByteArray password = target.password.toUtf8();
        dpb.append(char(isc_dpb_password)).append(char(password.size())).append(password);
    }
    return dpb;
}

} // namespace

void FirebirdClient::setForcedWrites(const DatabaseTarget &target, bool on)
{
    QByteArray dpb = credentials(target);
    // The setting is changed by attaching with isc_dpb_force_write; the attach and detach are the
    // whole operation.
    dpb.append(char(isc_dpb_force_write)).append(char(1)).append(char(on ? 1 : 0));
    const QByteArray name = target.connectionString().toUtf8();

    ISC_STATUS_ARRAY status {};
    isc_db_handle db = 0;
    if (isc_attach_database(status, short(name.size()), name.constData(), &db, short(dpb.size()), dpb.constData())) {
        const QString detail = statusText(status);
        throw ConnectionFailure::classify(detail, target, ConnectionFailure::Opening);
    }
    ISC_STATUS_ARRAY detachStatus {};
    isc_detach_database(detachStatus, &db);
}

void FirebirdClient::dropDatabase(const DatabaseTarget &target)
{
    const QByteArray dpb = credentials(target);
    const QByteArray name = target.connectionString().toUtf8();

    ISC_STATUS_ARRAY status {};
    isc_db_handle db = 0;
    // The drop is tried only after a successful attach. A successful drop also ends the
    // attachment, so db is detached only on failure.
    if (isc_attach_database(status, short(name.size()), name.constData(), &db, short(dpb.size()), dpb.constData())
        || isc_drop_database(status, &db)) {
        // The text is read before the detach, which uses its own status, so the reported error is
        // the failed call's.
        const QString detail = statusText(status);
        if (db) {
            ISC_STATUS_ARRAY detachStatus {};
            isc_detach_database(detachStatus, &db);
        }
        throw ConnectionFailure::classify(detail, target, ConnectionFailure::Opening);
    }
}

} // namespace corvalis
