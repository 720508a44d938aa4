/*
 * Fills the shared screen registry that the main window uses to open screens by name. Most screens
 * are added with `add<T>` under a string equal to their class name. The main window's lookups
 * (`contains`, `create`, `ExibeForm`) go by these strings, so a string changed here no longer
 * matches the menu definition. Two screens get factory lambdas because they read arguments from
 * the `ScreenContext`. Two static hooks are also installed so that births and exam requests can
 * produce printed output through other screens' code. The report and statistics groups are added
 * by their own registration functions, called in the middle and at the end.
 */
#include "ScreenCatalog.h"

#include "TfrmAltaPacientes.h"
#include "TfrmAlteraDadosInternacaoPosAlta.h"
#include "TfrmAlteraDataInternamento.h"
#include "TfrmAlteraInternamento.h"
#include "TfrmAvisosInternacao.h"
#include "TfrmCadCidades.h"
#include "TfrmCadClientes.h"
#include "TfrmCadClientesInternacao.h"
#include "TfrmCadConvenios.h"
#include "TfrmCadEspecialidade.h"
#include "TfrmCadHospital.h"
#include "TfrmCadItemQuarto.h"
#include "TfrmCadLeito.h"
#include "TfrmCadMedicos.h"
#include "TfrmCadParametroSistema.h"
#include "TfrmCadProfissoes.h"
#include "TfrmCadQuarto.h"
#include "TfrmCadQuartoLeitoSequencial.h"
#include "TfrmCadSetor.h"
#include "TfrmCadTaxasInternamento.h"
#include "TfrmCadTipoAltas.h"
#include "TfrmCadTipoInternamento.h"
#include "TfrmCadTipoQuarto.h"
#include "TfrmCadUsuarios.h"
#include "TfrmComplementaDadosInternacao.h"
#include "TfrmComplementaEstatisticaAnestesiologia.h"
#include "TfrmConfValorTipoQuarto.h"
#include "TfrmConfigItensPorQuarto.h"
#include "TfrmConfiguraInternacao.h"
#include "TfrmExcluirInternamentoEmAberto.h"
#include "TfrmExportaInternamentosSus.h"
#include "TfrmHistoricoPaciente.h"
#include "TfrmImpProntoAtendimento.h"
#include "TfrmImpTriagemNeoNatal.h"
#include "TfrmImportaTabelasExternas.h"
#include "TfrmInformacoesGerais.h"
#include "TfrmPartos.h"
#include "TfrmRelacionaEspHospEspSus.h"
#include "TfrmRetornaProntoAtendimentoInternacao.h"
#include "TfrmRetornoAltaPacientes.h"
#include "TfrmSobreQXInternacao.h"
#include "TfrmSolicitacaoExamesInternacao.h"
#include "TfrmStatusCliente.h"
#include "TfrmSumarizaSetorQuartoLeito.h"
#include "TfrmTaxasInternamento.h"
#include "TfrmTransfereInternaProntoAtendimento.h"
#include "TfrmTransferenciaPacientesInternados.h"
#include "TfrmVisualizaAltaPacientes.h"
#include "TfrmVisualizaPacientesInternados.h"
#include "ui/ScreenRegistry.h"

// Beds, rooms and sectors.
#include "TfrmInterdicoes.h"
#include "TfrmInterdicoesFinaliza.h"
#include "TfrmVisualizaStatusQSL.h"

// Reports and printed forms.
#include "ReportScreens.h"
#include "TfrmAlteraProntuarioCliente.h"
#include "TfrmAlteraSenhaUsuario.h"
#include "TfrmBackup.h"
#include "TfrmConfigUsuario.h"
#include "TfrmConfiguraConexao.h"
#include "TfrmConfiguraServidor.h"
#include "TfrmCorrigeProntuariosAntigos.h"
#include "TfrmManutencaoSistema.h"
#include "TfrmMensagensHL7.h"
#include "TfrmPesqAntInternacoes.h"
#include "TfrmPesquisaClienteCarteiraConvenio.h"

// Hospital statistics.
#include "StatisticsScreens.h"

namespace corvalis {

void registerScreens()
{
    // Every `add` below goes into this one instance. `TfrmPrincipal` later asks the same instance
    // whether a name exists and creates screens from it.
    ScreenRegistry &registry = ScreenRegistry::instance();
    // General information and the about box come first. Both are plain constructions keyed by
    // class name; `TfrmSobreQXInternacao` is opened modally by the menu's Modal/About path.
    registry.add<TfrmInformacoesGerais>(QStringLiteral("TfrmInformacoesGerais"));
    registry.add<TfrmSobreQXInternacao>(QStringLiteral("TfrmSobreQXInternacao"));

    // Registers.
    registry.add<TfrmCadClientes>(QStringLiteral("TfrmCadClientes"));
    // Each register screen is keyed by its exact class name. The string must stay identical to the
    // `screenClass` the menu definition names, or the action falls back to `ExibeForm` with a name
    // the registry lacks.
    registry.add<TfrmCadConvenios>(QStringLiteral("TfrmCadConvenios"));
    registry.add<TfrmCadProfissoes>(QStringLiteral("TfrmCadProfissoes"));
    registry.add<TfrmCadMedicos>(QStringLiteral("TfrmCadMedicos"));
    registry.add<TfrmCadEspecialidade>(QStringLiteral("TfrmCadEspecialidade"));
    registry.add<TfrmCadSetor>(QStringLiteral("TfrmCadSetor"));
    registry.add<TfrmCadTipoQuarto>(QStringLiteral("TfrmCadTipoQuarto"));
    registry.add<TfrmCadQuarto>(QStringLiteral("TfrmCadQuarto"));
    registry.add<TfrmCadLeito>(QStringLiteral("TfrmCadLeito"));
    registry.add<TfrmCadItemQuarto>(QStringLiteral("TfrmCadItemQuarto"));
    registry.add<TfrmCadQuartoLeitoSequencial>(QStringLiteral("TfrmCadQuartoLeitoSequencial"));
    registry.add<TfrmCadTipoInternamento>(QStringLiteral("TfrmCadTipoInternamento"));
    registry.add<TfrmCadTipoAltas>(QStringLiteral("TfrmCadTipoAltas"));
    registry.add<TfrmCadCidades>(QStringLiteral("TfrmCadCidades"));
    registry.add<TfrmCadTaxasInternamento>(QStringLiteral("TfrmCadTaxasInternamento"));
    registry.add<TfrmCadHospital>(QStringLiteral("TfrmCadHospital"));
    registry.add<TfrmCadUsuarios>(QStringLiteral("TfrmCadUsuarios"));
    registry.add<TfrmCadParametroSistema>(QStringLiteral("TfrmCadParametroSistema"));

    // The admission desk's additions to the patient register, and its configuration.
    registry.add<TfrmCadClientesInternacao>(QStringLiteral("TfrmCadClientesInternacao"));
    // `TfrmStatusCliente` and `TfrmConfiguraInternacao` are grouped with the admission desk's
    // patient register extension above them.
    registry.add<TfrmStatusCliente>(QStringLiteral("TfrmStatusCliente"));
    registry.add<TfrmConfiguraInternacao>(QStringLiteral("TfrmConfiguraInternacao"));

    // Transfers, cancellations and corrections of admissions.
    registry.add<TfrmTransferenciaPacientesInternados>(QStringLiteral("TfrmTransferenciaPacientesInternados"));
    // Cancelling an open admission and changing an admission or its date are separate screens,
    // each reachable by its own name.
    registry.add<TfrmExcluirInternamentoEmAberto>(QStringLiteral("TfrmExcluirInternamentoEmAberto"));
    registry.add<TfrmAlteraInternamento>(QStringLiteral("TfrmAlteraInternamento"));
    registry.add<TfrmAlteraDataInternamento>(QStringLiteral("TfrmAlteraDataInternamento"));
    // Discharge, return after discharge and corrections after discharge.
    registry.add<TfrmAltaPacientes>(QStringLiteral("TfrmAltaPacientes"));
    // Return after discharge and post-discharge corrections are registered next to the discharge
    // screen they follow.
    registry.add<TfrmRetornoAltaPacientes>(QStringLiteral("TfrmRetornoAltaPacientes"));
    registry.add<TfrmAlteraDadosInternacaoPosAlta>(QStringLiteral("TfrmAlteraDadosInternacaoPosAlta"));
    // Emergency care: the transfer and the return.
    registry.add<TfrmTransfereInternaProntoAtendimento>(QStringLiteral("TfrmTransfereInternaProntoAtendimento"));
    // Both directions between emergency care and admission are registered, so either can be opened
    // from the menu.
    registry.add<TfrmRetornaProntoAtendimentoInternacao>(QStringLiteral("TfrmRetornaProntoAtendimentoInternacao"));
    // Births: from the menu, or from the discharge with the admission chosen.
    registry.add(QStringLiteral("TfrmPartos"), [](const ScreenContext &context) -> QWidget * {
        // The context carries the session, the parent widget and the caller's argument map.
        auto *screen = new TfrmPartos(context.session, context.parent);
        // A missing `CD_INTERNACAO` gives an invalid variant, and `toInt` turns that into 0. So
        // opening from the menu (no arguments) skips the setter, while a caller passing 1234 gets
        // `setCD_INTERNACAO(1234)`. Zero or negative codes are also treated as "none chosen".
        const int admission = context.arguments.value(QStringLiteral("CD_INTERNACAO")).toInt();
        if (admission > 0)
            screen->setCD_INTERNACAO(admission);
        return screen;
    });
    // Installs the static hook that `TfrmPartos` holds for newborn screening. Each call builds a
    // `TfrmImpTriagemNeoNatal` on the stack for the given session and owner, runs `GeraRelatorio`
    // for that admission, and destroys the form when the lambda returns.
    TfrmPartos::setNewbornScreening([](Session &session, QWidget *owner, int admission) {
        TfrmImpTriagemNeoNatal form(session, owner);
        form.GeraRelatorio(admission, false, 1);
    });
    // Fees, complementary data, exam requests and surgical statistics of an admission.
    registry.add<TfrmTaxasInternamento>(QStringLiteral("TfrmTaxasInternamento"));
    // Complementary admission data and exam requests are registered here. The exam request screen
    // also gets its print hook just below.
    registry.add<TfrmComplementaDadosInternacao>(QStringLiteral("TfrmComplementaDadosInternacao"));
    registry.add<TfrmSolicitacaoExamesInternacao>(QStringLiteral("TfrmSolicitacaoExamesInternacao"));
    // The static hook on `TfrmSolicitacaoExamesInternacao` forwards its five arguments unchanged
    // to `TfrmImpProntoAtendimento::ImprimeProntoAtendimento`. Changing that function's signature
    // means changing this lambda too.
    TfrmSolicitacaoExamesInternacao::setRequestPrinter(
        [](Session &session, QWidget *owner, int atendimento, int tipo, int convenio, bool imprimir) {
            TfrmImpProntoAtendimento::ImprimeProntoAtendimento(session, owner, atendimento, tipo, convenio, imprimir);
        });
    // The anesthesiology statistics complement closes the admission group; the SUS export follows
    // under its own heading.
    registry.add<TfrmComplementaEstatisticaAnestesiologia>(QStringLiteral("TfrmComplementaEstatisticaAnestesiologia"));

    // SUS.
    registry.add<TfrmExportaInternamentosSus>(QStringLiteral("TfrmExportaInternamentosSus"));

    // SUS and external tables: the imports and the specialty mapping.
    registry.add<TfrmImportaTabelasExternas>(QStringLiteral("TfrmImportaTabelasExternas"));
    // The specialty mapping sits beside the external-table import in the registry.
    registry.add<TfrmRelacionaEspHospEspSus>(QStringLiteral("TfrmRelacionaEspHospEspSus"));

    // Reports, printed forms, the printing screen and the form-set configuration.
    registerReportScreens();
    // Searches of old admissions and of patients by insurance card.
    registry.add<TfrmPesqAntInternacoes>(QStringLiteral("TfrmPesqAntInternacoes"));
    // Both searches are keyed by class name like the rest; `registerReportScreens` has already run
    // above them.
    registry.add<TfrmPesquisaClienteCarteiraConvenio>(QStringLiteral("TfrmPesquisaClienteCarteiraConvenio"));
    // The start-up panel, and the lists of inpatients and of recent discharges.
    registry.add<TfrmAvisosInternacao>(QStringLiteral("TfrmAvisosInternacao"));
    // `TfrmAvisosInternacao`, registered just above, is the name `TfrmPrincipal::QXAfterConnect`
    // checks with `contains` before showing it after connecting.
    registry.add<TfrmVisualizaPacientesInternados>(QStringLiteral("TfrmVisualizaPacientesInternados"));
    // The patient history screen is registered with the inpatient list.
    registry.add<TfrmHistoricoPaciente>(QStringLiteral("TfrmHistoricoPaciente"));
    // Each missing date argument defaults to today, so with no arguments the list covers today
    // only. The menu's RecentDischarges path passes `inicio` as today minus two days and `fim` as
    // today; on the 12th that is the 10th through the 12th.
    registry.add(QStringLiteral("TfrmVisualizaAltaPacientes"), [](const ScreenContext &context) -> QWidget * {
        const QDate hoje = QDate::currentDate();
        return new TfrmVisualizaAltaPacientes(context.session, context.parent,
                                              context.arguments.value(QStringLiteral("inicio"), hoje).toDate(),
                                              context.arguments.value(QStringLiteral("fim"), hoje).toDate());
    });

    // Beds, rooms and sectors: the board and the interdictions.
    registry.add<TfrmVisualizaStatusQSL>(QStringLiteral("TfrmVisualizaStatusQSL"));
    // Interdictions and their completion are two separate names, next to the bed status board
    // `TfrmVisualizaStatusQSL`.
    registry.add<TfrmInterdicoes>(QStringLiteral("TfrmInterdicoes"));
    registry.add<TfrmInterdicoesFinaliza>(QStringLiteral("TfrmInterdicoesFinaliza"));
    // Room configuration and the day-by-day bed summary.
    registry.add<TfrmConfigItensPorQuarto>(QStringLiteral("TfrmConfigItensPorQuarto"));
    // Room item configuration, room type values and the sector/room/bed summary are plain
    // class-name registrations.
    registry.add<TfrmConfValorTipoQuarto>(QStringLiteral("TfrmConfValorTipoQuarto"));
    registry.add<TfrmSumarizaSetorQuartoLeito>(QStringLiteral("TfrmSumarizaSetorQuartoLeito"));

    // Administration: connection and server, backup, maintenance, users.
    registry.add<TfrmConfiguraConexao>(QStringLiteral("TfrmConfiguraConexao"));
    // The connection and server settings screens are registered first in the administration group.
    registry.add<TfrmConfiguraServidor>(QStringLiteral("TfrmConfiguraServidor"));
    registry.add<TfrmBackup>(QStringLiteral("TfrmBackup"));
    // What the HL7 feed still owes the other systems.
    registry.add<TfrmMensagensHL7>(QStringLiteral("TfrmMensagensHL7"));
    // Maintenance, old record correction and record change are registered after the HL7 screen.
    registry.add<TfrmManutencaoSistema>(QStringLiteral("TfrmManutencaoSistema"));
    registry.add<TfrmCorrigeProntuariosAntigos>(QStringLiteral("TfrmCorrigeProntuariosAntigos"));
    registry.add<TfrmAlteraProntuarioCliente>(QStringLiteral("TfrmAlteraProntuarioCliente"));
    // User configuration and password change close the administration group before the statistics
    // group is added.
    registry.add<TfrmConfigUsuario>(QStringLiteral("TfrmConfigUsuario"));
    registry.add<TfrmAlteraSenhaUsuario>(QStringLiteral("TfrmAlteraSenhaUsuario"));

    // Hospital statistics: generation, census and statistical reports.
    registerStatisticsScreens();
}

} // namespace corvalis
