/*
 * Wires the report screens into the application's ScreenRegistry, each under its class name, after
 * ReportCatalog has registered the report types. Most screens go through the local add helper,
 * which stores a factory that builds the screen from the context's session, parent and arguments.
 * TfrmImpressos and the specialty configuration screen use the registry's own add template
 * instead, so their construction follows that template.
 */
#include "ReportScreens.h"

#include "ReportCatalog.h"
#include "TfrmConfigRelsEmitdosNaInternacaoByEspcialidade.h"
#include "TfrmImpressos.h"
#include "TfrmRelAntInternacoesPeriodo.h"
#include "TfrmRelCadMedicos.h"
#include "TfrmRelClientesInternados.h"
#include "TfrmRelContatoInternado.h"
#include "TfrmRelFaturaCliente.h"
#include "TfrmRelHospitalizadosAlta.h"
#include "TfrmRelInternamentoClienteIdade.h"
#include "TfrmRelInternamentosData.h"
#include "TfrmRelLeitosInterditadosPeriodo.h"
#include "TfrmRelListagemInternamentos.h"
#include "TfrmRelListagemProntuarios.h"
#include "TfrmRelListagemTransfExterna.h"
#include "TfrmRelMapaDietas.h"
#include "TfrmRelMaquinas.h"
#include "TfrmRelOcupacaoLeitosInformacaoFamiliar.h"
#include "TfrmRelPartosCesareas.h"
#include "TfrmRelPedidodeConsulta.h"
#include "TfrmRelPlantaoHospitalar.h"
#include "TfrmRelQuartosInterditadosPeriodo.h"
#include "TfrmRelSetoresInterditadosPeriodo.h"
#include "ui/ScreenRegistry.h"

#include "TfrmRelAltasObitosPeriodo.h"
#include "TfrmRelAntLivroInternamentos.h"
#include "TfrmRelIntProcCid.h"
#include "TfrmRelInternacoesPeriodo.h"
#include "TfrmRelLivroEncerramento.h"
#include "TfrmRelTotalInternamentosPeriodo.h"

namespace corvalis {

namespace {

// Registers a capture-free factory for Screen under name. Each time the registry calls it, it
// creates a new widget from the context's session, parent and arguments, so Screen must have a
// constructor taking those three.
template<typename Screen> void add(ScreenRegistry &registry, const char *name)
{
    registry.add(QString::fromLatin1(name), [](const ScreenContext &context) -> QWidget * {
        return new Screen(context.session, context.parent, context.arguments);
    });
}

} // namespace

void registerReportScreens()
{
    // The report types are registered before the screens in this same function, so one call to
    // registerReportScreens sets up both registries.
    ReportCatalog::registerAll();
    ScreenRegistry &r = ScreenRegistry::instance();
    add<TfrmRelClientesInternados>(r, "TfrmRelClientesInternados");
    add<TfrmRelListagemProntuarios>(r, "TfrmRelListagemProntuarios");
    add<TfrmRelInternamentosData>(r, "TfrmRelInternamentosData");
    add<TfrmRelListagemInternamentos>(r, "TfrmRelListagemInternamentos");
    add<TfrmRelListagemTransfExterna>(r, "TfrmRelListagemTransfExterna");
    add<TfrmRelInternamentoClienteIdade>(r, "TfrmRelInternamentoClienteIdade");
    add<TfrmRelPartosCesareas>(r, "TfrmRelPartosCesareas");
    add<TfrmRelContatoInternado>(r, "TfrmRelContatoInternado");
    add<TfrmRelHospitalizadosAlta>(r, "TfrmRelHospitalizadosAlta");
    add<TfrmRelPlantaoHospitalar>(r, "TfrmRelPlantaoHospitalar");
    add<TfrmRelSetoresInterditadosPeriodo>(r, "TfrmRelSetoresInterditadosPeriodo");
    add<TfrmRelQuartosInterditadosPeriodo>(r, "TfrmRelQuartosInterditadosPeriodo");
    add<TfrmRelLeitosInterditadosPeriodo>(r, "TfrmRelLeitosInterditadosPeriodo");
    add<TfrmRelFaturaCliente>(r, "TfrmRelFaturaCliente");
    add<TfrmRelCadMedicos>(r, "TfrmRelCadMedicos");
    add<TfrmRelMaquinas>(r, "TfrmRelMaquinas");
    add<TfrmRelMapaDietas>(r, "TfrmRelMapaDietas");
    add<TfrmRelPedidodeConsulta>(r, "TfrmRelPedidodeConsulta");
    add<TfrmRelOcupacaoLeitosInformacaoFamiliar>(r, "TfrmRelOcupacaoLeitosInformacaoFamiliar");
    add<TfrmRelAntInternacoesPeriodo>(r, "TfrmRelAntInternacoesPeriodo");
    // Registered through the registry's template rather than the local add, so its construction
    // follows that template instead of the three-argument factory.
    r.add<TfrmImpressos>(QStringLiteral("TfrmImpressos"));
    add<TfrmRelInternacoesPeriodo>(r, "TfrmRelInternacoesPeriodo");
    add<TfrmRelAltasObitosPeriodo>(r, "TfrmRelAltasObitosPeriodo");
    add<TfrmRelTotalInternamentosPeriodo>(r, "TfrmRelTotalInternamentosPeriodo");
    add<TfrmRelIntProcCid>(r, "TfrmRelIntProcCid");
    add<TfrmRelLivroEncerramento>(r, "TfrmRelLivroEncerramento");
    add<TfrmRelAntLivroInternamentos>(r, "TfrmRelAntLivroInternamentos");
    // This screen's constructor takes only a session and an optional parent, with no arguments
    // map, so it cannot go through the local add and uses the registry's template.
    r.add<TfrmConfigRelsEmitdosNaInternacaoByEspcialidade>(
        QStringLiteral("TfrmConfigRelsEmitdosNaInternacaoByEspcialidade"));
}

} // namespace corvalis
