#pragma once

#include "Connection.h"
#include "config/ConnectionSettings.h"

#include <memory>

namespace corvalis {

// The connection module: owns the main database connection, which every
// screen, configuration read and base operation uses, and the connection to
// the SUS billing database.
class TFrmConecta
{
public:
    enum class Banco { Principal, Sus };

    explicit TFrmConecta(const ConnectionSettings &settings,
                         const QString &connectionPrefix = QStringLiteral("corvalis"));
    ~TFrmConecta();
    TFrmConecta(const TFrmConecta &) = delete;
    TFrmConecta &operator=(const TFrmConecta &) = delete;

    // Opens the main database and checks that its schema is the one this
    // program knows. Throws DatabaseError with a message for the user.
    void conectar();
    void desconectar();

    Connection &SQLCnPrincipal();
    // The SUS billing database, opened (and its schema checked) on first use.
    Connection &SQLCnSus();

    // Runs one statement on either database; answers the rows it changed.
    int executeStatement(Banco banco, const QString &sql, const QVariantList &values = {});

    const ConnectionSettings &settings() const { return m_settings; }

private:
    static DatabaseTarget withPassword(DatabaseTarget target);

    ConnectionSettings m_settings;
    std::unique_ptr<Connection> m_principal;
    std::unique_ptr<Connection> m_sus;
    bool m_susChecked = false;
};

} // namespace corvalis
