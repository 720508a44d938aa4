#pragma once

#include <QString>

#include <stdexcept>

namespace corvalis {

// An import that stopped before changing anything: an archive or file that
// cannot be used (unsafe member, malformed line, missing file) or a user who
// cancelled. The message says why, naming the file and line when there is one.
class ImportRefused : public std::runtime_error
{
public:
    explicit ImportRefused(const QString &message, bool cancelled = false);

    // "tb_cid.txt, linha 12: ..." for a fault of one line of one file.
    static ImportRefused atLine(const QString &file, qint64 line, const QString &problem);
    static ImportRefused inFile(const QString &file, const QString &problem);
    static ImportRefused cancelledByUser();

    const QString &message() const { return m_message; }
    bool wasCancelled() const { return m_cancelled; }

private:
    QString m_message;
    bool m_cancelled = false;
};

} // namespace corvalis
