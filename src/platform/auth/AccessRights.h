#pragma once

#include "services/Recusa.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// What a user may do, asked by the operations themselves (the menu only
// follows the same answers). Read from the database at each question, so a
// right withdrawn or a user deactivated on another workstation counts at once.
//
// A right is a row of the permission catalogue (PARAMETROS) of this program
// found by its key (NM_CHAVE); a user holds it when USUARIO_PERMISSAO has
// FL_STATUS 'T' for him. Active super users hold every right; an inactive
// user holds none. A right missing from the catalogue is held by super users
// only.
class AccessRights
{
public:
    // The program's number in the catalogue (the menu's current-system code).
    static constexpr int SystemNumber = 8;

    enum class Right {
        StructureRegisters, // specialties, sectors, rooms, discharge types, cities
        SystemSettings,
        ConnectionSettings,
        ServerSettings,
        Backup,
        Maintenance, // rewriting every patient's telephones
        MedicalRecords, // correcting and changing medical-record numbers
        RoomConfiguration, // the items that furnish each room
    };

    // Where a right is named by text (the menu's actions): this stands for
    // "super users only".
    static const QString SuperUserKey; // "SUPER_USUARIO"

    static const QString RefusalTitle; // "Acesso proibido!"
    static const QString SuperUserRequired; // "Esta tela requer privilégios de super usuário!"

    AccessRights(Connection &connection, int userCode);

    bool isSuperUser();
    bool allows(Right right);
    // A right by its key, or SuperUserKey; an unknown key is held by super users only.
    bool allows(const QString &key);

    // Empty when allowed, else the refusal the user reads.
    std::optional<Recusa> refusal(Right right);
    std::optional<Recusa> superUserRefusal();
    // Throw OperacaoRecusada when not allowed.
    void require(Right right);
    void requireSuperUser();

    static QString key(Right right); // NM_CHAVE
    static std::optional<Right> fromKey(const QString &key);
    static QString description(Right right); // the catalogue's wording
    static QList<Right> all();

private:
    Connection &m_connection;
    int m_userCode;
};

} // namespace corvalis
