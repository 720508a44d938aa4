/*
 * Decides whether a discharge may be undone by asking the SUS export whether the admission's
 * account was taken up. Its three answers map to no refusal, the caller's own refusal, or a
 * refusal for the billing database being out of reach.
 */
#include "SusAccountRefusal.h"

#include "SusExportOperations.h"

namespace corvalis {

std::optional<Recusa> susAccountRefusal(TFrmConecta &conecta, int internacao, const Recusa &takenUp)
{
    switch (SusExportOperations(conecta).accountTakenUp(internacao)) {
    case SusExportOperations::TakeUp::No:
        return std::nullopt;
    case SusExportOperations::TakeUp::Yes:
        return takenUp;
    // An unknown answer leaves the switch and falls through to the information refusal below,
    // which points at the admission field.
    case SusExportOperations::TakeUp::Unknown:
        break;
    }
    return Recusa::information(QStringLiteral("Não foi possível consultar o faturamento SUS para saber se a conta "
                                              "deste atendimento já foi assumida. Tente novamente quando o banco do "
                                              "faturamento estiver disponível."),
                               Recusa::Campo::Internacao, QStringLiteral("Faturamento SUS indisponível"));
}

} // namespace corvalis
