#pragma once

#include "data/LookupDefinition.h"
#include "db/RowSet.h"
#include "services/Recusa.h"

#include <optional>

namespace corvalis {

class Connection;

// The one-to-one relation between the hospital's specialties
// (GLO_ESPECIALIDADES) and the SUS ones (GLO_ESPECIALIDADES_SUS), kept in
// GLO_ESPH_ESPS: the lookups offer only specialties not yet related, and a
// pair is stored only when both sides are still free, even when another
// workstation relates one of them at the same moment.
class RelacionaEspHospEspSus
{
public:
    explicit RelacionaEspHospEspSus(Connection &connection);

    static LookupDefinition hospitalLookup();
    static LookupDefinition susLookup();

    // Every pair with the two columns the grid shows ("code - name").
    RowSet pairs();

    // The checks of "Salvar relação", in the screen's order.
    std::optional<Recusa> validate(int hospital, const QString &sus);
    // Checks again and stores the pair in one transaction; throws
    // OperacaoRecusada when a side is taken or unknown.
    void save(int hospital, const QString &sus);
    // Removes the pair; answers whether it existed.
    bool remove(int hospital, const QString &sus);

    static const QString NotFound;
    static const QString Inactive;

private:
    Connection &m_c;
};

} // namespace corvalis
