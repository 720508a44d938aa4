#pragma once

#include "ClientSqlda.h"

#include <ibase.h>

namespace corvalis {

// A statement prepared on one attachment through Firebird's client library,
// with the parameters it takes and the columns it answers. The attachment
// owns it, not a transaction: it may run under any transaction of the same
// attachment, and must be freed before that attachment detaches.
struct PreparedStatement
{
    PreparedStatement() = default;
    ~PreparedStatement() { free(); }
    PreparedStatement(const PreparedStatement &) = delete;
    PreparedStatement &operator=(const PreparedStatement &) = delete;

    // Frees the handle (its attachment still open); errors are of no use here.
    void free()
    {
        if (handle) {
            ISC_STATUS_ARRAY status {};
            isc_dsql_free_statement(status, &handle, DSQL_drop);
            handle = 0;
        }
    }
    // Forgets the handle without a call: its attachment is gone, and the
    // client library dropped the statement with it.
    void abandon() { handle = 0; }

    isc_stmt_handle handle = 0;
    ClientSqlda in;
    ClientSqlda out;
    int type = 0;
};

} // namespace corvalis
