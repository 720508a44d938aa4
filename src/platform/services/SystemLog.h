#pragma once

#include <QString>

namespace corvalis {

class Connection;

// Entries of LOG_SISTEMA: who wrote, when and from which workstation. Every
// written row carries the CD_LOG of the entry made for its operation.
class SystemLog
{
public:
    SystemLog(Connection &connection, int userCode);

    // A new entry of the connected user; inside the caller's transaction when
    // there is one, so a failed operation leaves no entry behind.
    int GetLogId(const QString &descricao = {});

    int userCode() const { return m_userCode; }
    void setUserCode(int userCode) { m_userCode = userCode; }

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
