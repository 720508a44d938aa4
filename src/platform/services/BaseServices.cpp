/*
 * Binds every helper to the same connection; only the log also receives the user code.
 */
#include "BaseServices.h"

namespace corvalis {

BaseServices::BaseServices(Connection &conn, int userCode)
    : connection(conn)
    , sql(conn)
    , keys(conn)
    , log(conn, userCode)
    , config(conn)
    , prontuarios(conn)
    , leitos(conn)
    , cadastros(conn)
{ }

} // namespace corvalis
