#include "TfrmRelOcupacaoLeitosInformacaoFamiliar.h"

#include "BedOccupancyReport.h"

namespace corvalis {

TfrmRelOcupacaoLeitosInformacaoFamiliar::TfrmRelOcupacaoLeitosInformacaoFamiliar(Session &session, QWidget *parent,
                                                                                 const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<BedOccupancyReport>(), parent)
{
    // The list is shown and then printed at once, for the desk's board.
    runOnOpen(true, 1, true);
}

} // namespace corvalis
