/*
 * Registers the statistics reports first and then six statistics screens with the application's
 * screen registry. Each screen class is added under a string equal to its own class name. The
 * function only adds entries and opens nothing.
 */
#include "StatisticsScreens.h"

#include "StatisticsReports.h"
#include "TfrmGeraDadosEstatisticos.h"
#include "TfrmRelEstCensoDiario.h"
#include "TfrmRelEstCensoMensal.h"
#include "TfrmRelEstEmissaoCIH.h"
#include "TfrmRelFilantropiaConvenio.h"
#include "TfrmRelFilantropiaMensal.h"
#include "ui/ScreenRegistry.h"

namespace corvalis {

void registerStatisticsScreens()
{
    StatisticsReports::registerAll();
    ScreenRegistry &r = ScreenRegistry::instance();
    r.add<TfrmGeraDadosEstatisticos>(QStringLiteral("TfrmGeraDadosEstatisticos"));
    r.add<TfrmRelEstCensoDiario>(QStringLiteral("TfrmRelEstCensoDiario"));
    r.add<TfrmRelEstCensoMensal>(QStringLiteral("TfrmRelEstCensoMensal"));
    r.add<TfrmRelFilantropiaMensal>(QStringLiteral("TfrmRelFilantropiaMensal"));
    r.add<TfrmRelFilantropiaConvenio>(QStringLiteral("TfrmRelFilantropiaConvenio"));
    r.add<TfrmRelEstEmissaoCIH>(QStringLiteral("TfrmRelEstEmissaoCIH"));
}

} // namespace corvalis
