#pragma once

#include <QString>
#include <QStringList>

namespace corvalis {

// Splits a Firebird SQL script into single statements without SET TERM.
//
// Statements end with ";". A procedure, trigger, function or EXECUTE BLOCK
// holds ";" inside its body; its statement ends at the ";" that follows the
// END closing its outermost BEGIN. Quoted text, quoted identifiers and
// comments are never looked into, and CASE ... END is counted as a block.
// COMMIT statements are dropped: the runner commits after every statement.
class SqlScriptSplitter
{
public:
    static QStringList split(const QString &script);
};

} // namespace corvalis
