#pragma once

#include "data/LookupDefinition.h"
#include "db/RowSet.h"
#include "services/Recusa.h"

#include <optional>

namespace corvalis {

class Connection;

// The daily rate of each room type for each insurer
// (INT_TIPO_QUARTO_VALOR): what TfrmConfValorTipoQuarto reads and writes.
class RoomTypeRates
{
public:
    static const QString TituloTipo; // "Tipo de aposento!"
    static const QString TituloConvenio; // "Convênio!"
    static const QString TituloValor; // "Valor!"
    static const QString PerguntaExcluir; // "Tem certeza que deseja excluir esse registro?"
    static const QString TituloExcluir; // "Exclusão!"

    RoomTypeRates(Connection &connection, int userCode);

    static LookupDefinition roomTypeLookup();
    static LookupDefinition insurerLookup();

    // The type's rates: CD_CONVENIO, CONVENIO ("code - name"), VALOR.
    RowSet rates(int roomType);
    // The rate stored for the pair, if any.
    std::optional<double> value(int roomType, int insurer);

    // The checks of "Adicionar", in order.
    static std::optional<Recusa> validate(int roomType, int insurer, double rate);
    // Stores the pair's rate: a new row dated today, or the existing one's
    // new value. Throws OperacaoRecusada or DatabaseError.
    void save(int roomType, int insurer, double rate);
    // Removes the pair's rate; answers whether it was there.
    bool remove(int roomType, int insurer);

private:
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
