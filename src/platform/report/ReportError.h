#pragma once

#include <QString>

#include <stdexcept>

namespace corvalis {

// A report that could not be written or printed (a file that cannot be
// created, a printer that refuses): the message is for the user.
class ReportError : public std::runtime_error
{
public:
    explicit ReportError(const QString &message);
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace corvalis
