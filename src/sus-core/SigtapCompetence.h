#pragma once

#include <QString>

namespace corvalis {

// The competence (year and month, "yyyymm") of an archive of the unified
// procedure table, and the oldest competence kept beside it.
class SigtapCompetence
{
public:
    // Characters 53 to 58 of the first line of tb_registro.txt. Throws
    // ImportRefused when the file cannot be read or holds no valid month.
    static QString fromRegistry(const QString &path, const QString &displayName);
    // Whether the text is six digits naming a month ("202012").
    static bool isValid(const QString &competence);
    // The competence six months earlier: rows older than it are removed.
    static QString threshold(const QString &competence);
};

} // namespace corvalis
