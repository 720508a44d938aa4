#pragma once

#include "BedBoard.h"
#include "services/Recusa.h"

#include <optional>

namespace corvalis {

class Connection;

// Reads the bed board (TfrmVisualizaStatusQSL) at a moment. It neither
// writes nor locks anything.
class BedBoardQuery
{
public:
    static const QString MensagemFuturo; // "A data informada deve ser menor ou igual a data atual, verifique!"

    explicit BedBoardQuery(Connection &connection);

    // The moment of "Data e hora:" ("dd/mm/yyyy hh:mm"): the minute typed
    // with the seconds of the clock, so that the current minute shows what
    // is true now. Invalid when the text is not a date and time.
    static QDateTime typedMoment(const QString &texto, const QDateTime &agora = QDateTime::currentDateTime());
    // Why the typed moment cannot be shown: not a date and time, or after now.
    static std::optional<Recusa> validate(const QString &texto, const QDateTime &agora = QDateTime::currentDateTime());

    // The three levels at the moment, read in one snapshot so that they agree
    // with one another while other workstations write. The bed map
    // (PP_INT_GET_MAPA_LEITOS) is read once and the rooms and sectors are
    // counted from it, to the same rows PP_INT_GET_MAPA_QUARTOS and
    // PP_INT_GET_MAPA_SETORES answer: asking those too would work out every
    // bed's status three times at each refresh.
    BedBoard read(const QDateTime &momento);

private:
    Connection &m_c;
};

} // namespace corvalis
