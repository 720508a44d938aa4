/*
 * Builds, once, the fixed description of the main window's menu: a list of actions (name, caption,
 * how it opens, screen class and flags) and a list of entries that place actions in nested
 * submenus by caption path. build() fills both lists through small lambdas in menu order, then
 * attaches the required rights to actions by name. instance() keeps the result in a function-local
 * static and action() looks one up by name. Entries refer to actions by name, so the order of the
 * actions list only matters for the index act returns.
 */
#include "MainMenuDefinition.h"

#include "auth/AccessRights.h"

namespace corvalis {

namespace {

using Opens = MainMenuDefinition::Opens;

MainMenuDefinition build()
{
    MainMenuDefinition d;

    // Actions: name, caption, opens, screen class.
    auto act = [&d](const char *name, const char16_t *caption, Opens opens, const char *screen = "") {
        MainMenuDefinition::Action a;
        a.name = QString::fromLatin1(name);
        a.caption = QStringView(caption).toString();
        a.opens = opens;
        a.screenClass = QString::fromLatin1(screen);
        d.actions << a;
        return int(d.actions.size()) - 1;
    };
    // Menu entries: the path's captions joined by "|".
    auto entry = [&d](const char16_t *path, const char *action = "", bool hidden = false) {
        d.entries << MainMenuDefinition::Entry {QStringView(path).toString().split(u'|'), QString::fromLatin1(action),
                                                hidden};
    };
    // Writes through the index act returns, so it is used by wrapping act directly.
    auto setTag = [&d](int index, int tag) { d.actions[index].tag = tag; };

    // Cadastros
    int i = act("ActionCadClientes", u"&Clientes", Opens::ClientRegister, "TfrmCadClientesInternacao");
    // This action and actInternaCliente open the same screen class with Opens::ClientRegister and
    // differ only in clientAction, 0 here and 1 there.
    d.actions[i].clientAction = 0;
    entry(u"&Cadastros|&Clientes|&Clientes", "ActionCadClientes");
    act("ActionAtivaDesativaCliente", u"&Ativar/Desativar cliente", Opens::Child, "TfrmStatusCliente");
    entry(u"&Cadastros|&Clientes|&Ativar/Desativar cliente", "ActionAtivaDesativaCliente");
    act("actCadConvenios", u"Co&nvênios", Opens::Child, "TfrmCadConvenios");
    entry(u"&Cadastros|Co&nvênios", "actCadConvenios");
    i = act("ActionProfissoes", u"&Profissões", Opens::Child, "TfrmCadProfissoes");
    // Each item kept out of view is marked twice: its action gets visible false and its entry
    // passes hidden true. The five such items here (Profissões, the retorno-de-alta edits,
    // completa dados, pesquisa pela carteira and configura servidor) all follow this pairing.
    d.actions[i].visible = false;
    entry(u"&Cadastros|&Profissões", "ActionProfissoes", true);
    act("ActionMedico", u"&Médico", Opens::Child, "TfrmCadMedicos");
    entry(u"&Cadastros|&Médicos|&Médico", "ActionMedico");
    entry(u"&Cadastros|-");
    // The structure registers tagged -1 here (Especialidades, Setores, Quarto, Tipos de altas,
    // Cidades) are the same five that are later given the StructureRegisters right.
    setTag(act("ActionEspecialidades", u"&Especialidades", Opens::Child, "TfrmCadEspecialidade"), -1);
    entry(u"&Cadastros|Es&pecialidades|&Especialidades", "ActionEspecialidades");
    act("actRelEspecialidades", u"&Relacionar esp. SUS e Hospitalar", Opens::Child, "TfrmRelacionaEspHospEspSus");
    entry(u"&Cadastros|Es&pecialidades|&Relacionar esp. SUS e Hospitalar", "actRelEspecialidades");
    setTag(act("ActionSetores", u"&Setores", Opens::Child, "TfrmCadSetor"), -1);
    entry(u"&Cadastros|&Setores", "ActionSetores");
    act("ActionTipoDeQuarto", u"&Tipo de quarto", Opens::Child, "TfrmCadTipoQuarto");
    entry(u"&Cadastros|Q&uarto/Leito|&Tipo de quarto", "ActionTipoDeQuarto");
    setTag(act("ActionQuarto", u"&Quarto", Opens::Child, "TfrmCadQuarto"), -1);
    entry(u"&Cadastros|Q&uarto/Leito|&Quarto", "ActionQuarto");
    act("ActionLeito", u"&Leito", Opens::Child, "TfrmCadLeito");
    entry(u"&Cadastros|Q&uarto/Leito|&Leito", "ActionLeito");
    entry(u"&Cadastros|Q&uarto/Leito|-");
    act("ActionItensDoQuarto", u"&Itens do quarto", Opens::Child, "TfrmCadItemQuarto");
    // The deepest path in the menu: three submenu levels above the item.
    entry(u"&Cadastros|Q&uarto/Leito|C&onfigurações do quarto|&Itens do quarto", "ActionItensDoQuarto");
    act("ActionConfigurarOQuarto", u"&Configurar o quarto", Opens::Child, "TfrmConfigItensPorQuarto");
    entry(u"&Cadastros|Q&uarto/Leito|C&onfigurações do quarto|&Configurar o quarto", "ActionConfigurarOQuarto");
    act("actConfValorTipoQuarto", u"C&onf. Valores Aposento", Opens::Child, "TfrmConfValorTipoQuarto");
    entry(u"&Cadastros|Q&uarto/Leito|C&onfigurações do quarto|C&onf. Valores Aposento", "actConfValorTipoQuarto");
    act("ActionQuartoELeitoSequencial", u"Q&uarto e leito seqüencial", Opens::Child, "TfrmCadQuartoLeitoSequencial");
    entry(u"&Cadastros|Q&uarto/Leito|Q&uarto e leito seqüencial", "ActionQuartoELeitoSequencial");
    entry(u"&Cadastros|-");
    act("actCadTipoInternamento", u"Tip&o de internamento", Opens::Child, "TfrmCadTipoInternamento");
    entry(u"&Cadastros|Tip&o de internamento", "actCadTipoInternamento");
    setTag(act("ActionTiposDeAltas", u"&Tipos de altas", Opens::Child, "TfrmCadTipoAltas"), -1);
    entry(u"&Cadastros|&Tipos de altas", "ActionTiposDeAltas");
    setTag(act("ActionCidades", u"C&idades", Opens::Child, "TfrmCadCidades"), -1);
    entry(u"&Cadastros|C&idades", "ActionCidades");
    act("actCadTaxasInternamento", u"Ta&xas de internamento", Opens::Child, "TfrmCadTaxasInternamento");
    entry(u"&Cadastros|Ta&xas de internamento", "actCadTaxasInternamento");

    // Internamentos
    i = act("actInternaCliente", u"&Interna cliente", Opens::ClientRegister, "TfrmCadClientesInternacao");
    // Same screen class and opening kind as ActionCadClientes; only the clientAction value
    // differs.
    d.actions[i].clientAction = 1;
    entry(u"&Internamentos|&Interna cliente", "actInternaCliente");
    entry(u"&Internamentos|-");
    act("actAltaClientes", u"&Alta de clientes", Opens::Child, "TfrmAltaPacientes");
    entry(u"&Internamentos|&Controle de altas|&Alta de clientes", "actAltaClientes");
    act("actRetornoAlta", u"&Retorno de alta", Opens::Child, "TfrmRetornoAltaPacientes");
    entry(u"&Internamentos|&Controle de altas|&Retorno de alta", "actRetornoAlta");
    // Opens::Nothing with an empty screen class: the action exists and can be listed, hidden here,
    // but opens no screen.
    i = act("actAlteraRegistrosRetornoAlta", u"A&lteração de registros de retorno de alta", Opens::Nothing);
    d.actions[i].visible = false;
    entry(u"&Internamentos|&Controle de altas|A&lteração de registros de retorno de alta",
          "actAlteraRegistrosRetornoAlta", true);
    act("actTransfClientesHist", u"&Transferência de clientes (gera histórico do cliente)", Opens::Child,
        "TfrmTransferenciaPacientesInternados");
    entry(u"&Internamentos|&Transferência de clientes (gera histórico do cliente)", "actTransfClientesHist");
    act("actTransfProntoAtendimentoHist", u"&Transferência de clientes para pronto atendimento", Opens::Child,
        "TfrmTransfereInternaProntoAtendimento");
    // A submenu nested inside Internamentos; both pronto-atendimento actions share it by spelling
    // the same caption path.
    entry(u"&Internamentos|Internação/Pronto Aten&dimento|&Transferência de clientes para pronto atendimento",
          "actTransfProntoAtendimentoHist");
    act("actRetornaTransferenciaProntoAtendimento", u"&Retorno de tranferência para Pronto Atendimento", Opens::Child,
        "TfrmRetornaProntoAtendimentoInternacao");
    entry(u"&Internamentos|Internação/Pronto Aten&dimento|&Retorno de tranferência para Pronto Atendimento",
          "actRetornaTransferenciaProntoAtendimento");
    act("actAlteraDadosInternacao", u"&Altera dados da internação", Opens::Child, "TfrmAlteraInternamento");
    entry(u"&Internamentos|&Alterações (não gera histórico do cliente)|&Altera dados da internação",
          "actAlteraDadosInternacao");
    act("actAlteraDataInternacao", u"A&ltera data da internação", Opens::Child, "TfrmAlteraDataInternamento");
    entry(u"&Internamentos|&Alterações (não gera histórico do cliente)|A&ltera data da internação",
          "actAlteraDataInternacao");
    entry(u"&Internamentos|-");
    act("actPartos", u"&Partos", Opens::Child, "TfrmPartos");
    entry(u"&Internamentos|&Partos", "actPartos");
    act("actTaxasInternamento", u"Ta&xas do internamento", Opens::Child, "TfrmTaxasInternamento");
    entry(u"&Internamentos|Ta&xas do internamento", "actTaxasInternamento");
    act("actDadosComplementaresInternamento", u"Dad&os complementares do internamento", Opens::Child,
        "TfrmComplementaDadosInternacao");
    entry(u"&Internamentos|Dad&os complementares do internamento", "actDadosComplementaresInternamento");
    act("actSolicitacaoExamesInternados", u"&Solicitação de exames dos internados", Opens::Child,
        "TfrmSolicitacaoExamesInternacao");
    entry(u"&Internamentos|&Solicitação de exames dos internados", "actSolicitacaoExamesInternados");
    act("actCancelarInternacao", u"Canc&elar internação", Opens::Child, "TfrmExcluirInternamentoEmAberto");
    entry(u"&Internamentos|Canc&elar internação", "actCancelarInternacao");
    entry(u"&Internamentos|-");
    i = act("actVisualizaHistoricoCliente", u"&Visualiza historico do cliente", Opens::Child, "TfrmHistoricoPaciente");
    // Function keys are given to the viewing actions: F8 here, F10, F11 and F12 below, and F1 to
    // the hidden, disabled carteira search.
    d.actions[i].shortcut = QStringLiteral("F8");
    entry(u"&Internamentos|&Visualiza historico do cliente", "actVisualizaHistoricoCliente");
    // The one action opened as Opens::RecentDischarges; it still names its screen class.
    i = act("actVisualizaClientesAltas", u"Vis&ualiza clientes que receberam alta", Opens::RecentDischarges,
            "TfrmVisualizaAltaPacientes");
    d.actions[i].shortcut = QStringLiteral("F10");
    // hourglass is set only on this action and on the leitos-e-setores view.
    d.actions[i].hourglass = true;
    entry(u"&Internamentos|Vis&ualiza clientes que receberam alta", "actVisualizaClientesAltas");
    i = act("actVisualizaClientesInternados", u"Visua&liza clientes internados", Opens::Child,
            "TfrmVisualizaPacientesInternados");
    d.actions[i].shortcut = QStringLiteral("F11");
    entry(u"&Internamentos|Visua&liza clientes internados", "actVisualizaClientesInternados");
    i = act("actVisualizaStatusLeitosSetores", u"Visuali&za status de leitos e setores", Opens::Child,
            "TfrmVisualizaStatusQSL");
    d.actions[i].shortcut = QStringLiteral("F12");
    d.actions[i].hourglass = true;
    entry(u"&Internamentos|Visuali&za status de leitos e setores", "actVisualizaStatusLeitosSetores");

    // Relatórios
    act("actRelCadMedicos", u"&Médicos", Opens::Report, "TfrmRelCadMedicos");
    entry(u"&Relatórios|Ca&dastrais |&Médicos", "actRelCadMedicos");
    entry(u"&Relatórios|-");
    i = act("actClientesInternadosMomento", u"&Clientes internados neste momento", Opens::Run,
            "TfrmRelClientesInternados");
    // ownerless is set only here and on actConfigConexao; this one is opened with Opens::Run.
    d.actions[i].ownerless = true;
    entry(u"&Relatórios|&Clientes internados neste momento", "actClientesInternadosMomento");
    act("actListagemProntuarios", u"&Listagem de prontuários", Opens::Child, "TfrmRelListagemProntuarios");
    entry(u"&Relatórios|&Listagem de prontuários", "actListagemProntuarios");
    act("actRelInternamentosData", u"Interna&mentos por dia", Opens::Report, "TfrmRelInternamentosData");
    entry(u"&Relatórios|Interna&mentos por dia", "actRelInternamentosData");
    act("actRelListagemInternamentos", u"Lista&gem de internamentos", Opens::Report, "TfrmRelListagemInternamentos");
    entry(u"&Relatórios|Lista&gem de internamentos", "actRelListagemInternamentos");
    act("actInternacoesComProcedimentoCid", u"Internações c&om procedimento e cid", Opens::Child, "TfrmRelIntProcCid");
    entry(u"&Relatórios|Internações c&om procedimento e cid", "actInternacoesComProcedimentoCid");
    act("actInternacoesDiaPeriodo", u"&Internações dia no período", Opens::Child, "TfrmRelInternacoesPeriodo");
    entry(u"&Relatórios|&Internações dia no período", "actInternacoesDiaPeriodo");
    act("actAltasObitosTransPeriodo", u"&Altas, óbitos e transferências no período", Opens::Report,
        "TfrmRelAltasObitosPeriodo");
    entry(u"&Relatórios|&Altas, óbitos e transferências no período", "actAltasObitosTransPeriodo");
    act("actTotalInternamentosPeriodoListagem", u"Clien&tes que internaram no hospital - período", Opens::Child,
        "TfrmRelTotalInternamentosPeriodo");
    entry(u"&Relatórios|Clien&tes que internaram no hospital - período", "actTotalInternamentosPeriodoListagem");
    act("actInternacoesConvenio", u"Int&ernações por convênio", Opens::Child, "TfrmRelFilantropiaConvenio");
    entry(u"&Relatórios|Int&ernações por convênio", "actInternacoesConvenio");
    act("actListagemTransfExterna", u"Li&stagem de tranferências externas", Opens::Child,
        "TfrmRelListagemTransfExterna");
    entry(u"&Relatórios|Li&stagem de tranferências externas", "actListagemTransfExterna");
    act("actRelInternamentoNomeIdade", u"Inte&rnamentos (Nome e Idade)", Opens::Report,
        "TfrmRelInternamentoClienteIdade");
    entry(u"&Relatórios|Inte&rnamentos (Nome e Idade)", "actRelInternamentoNomeIdade");
    act("actRelPartosCesareas", u"Partos e cesáreas", Opens::Report, "TfrmRelPartosCesareas");
    entry(u"&Relatórios|", "actRelPartosCesareas");
    act("actRelContatoInternados", u"Listagem de internados - Contato", Opens::Report, "TfrmRelContatoInternado");
    entry(u"&Relatórios|", "actRelContatoInternados");
    act("actHospitalizadosAltasTransfObitosListagem", u"&Hospitalizados, altas, tranferências e óbitos - listagem",
        Opens::Report, "TfrmRelHospitalizadosAlta");
    entry(u"&Relatórios|&Hospitalizados, altas, tranferências e óbitos - listagem",
          "actHospitalizadosAltasTransfObitosListagem");
    act("actPlantaoHospitalarAnuncios", u"&Plantão hospitalar - anúncios", Opens::Report, "TfrmRelPlantaoHospitalar");
    entry(u"&Relatórios|&Plantão hospitalar - anúncios", "actPlantaoHospitalarAnuncios");
    entry(u"&Relatórios|-");
    act("actIntSetor", u"&Interdições por setor", Opens::Child, "TfrmRelSetoresInterditadosPeriodo");
    entry(u"&Relatórios|I&nterdições|&Interdições por setor", "actIntSetor");
    act("actIntQuarto", u"I&nterdições por quarto", Opens::Child, "TfrmRelQuartosInterditadosPeriodo");
    entry(u"&Relatórios|I&nterdições|I&nterdições por quarto", "actIntQuarto");
    act("actIntLeito", u"In&terdições por leito", Opens::Child, "TfrmRelLeitosInterditadosPeriodo");
    entry(u"&Relatórios|I&nterdições|In&terdições por leito", "actIntLeito");
    entry(u"&Relatórios|-");
    act("actLivroClientesInternados", u"Li&vro de clientes internados", Opens::Report, "TfrmRelLivroEncerramento");
    entry(u"&Relatórios|Li&vro de clientes internados", "actLivroClientesInternados");
    act("actRelFaturaCliente", u"&Fatura do cliente", Opens::Report, "TfrmRelFaturaCliente");
    entry(u"&Relatórios|&Fatura do cliente", "actRelFaturaCliente");

    // Impressos
    act("actImpressos", u"&Impressos", Opens::Child, "TfrmImpressos");
    entry(u"I&mpressos|&Impressos", "actImpressos");
    entry(u"I&mpressos|-");
    // Opens::Print is used only by the two printed forms here, mapa de dietas and pedido de
    // consulta.
    act("actMapaDietas", u"&Mapa de dietas", Opens::Print, "TfrmRelMapaDietas");
    entry(u"I&mpressos|&Mapa de dietas", "actMapaDietas");
    act("actPedidoConsulta", u"&Pedido de consulta", Opens::Print, "TfrmRelPedidodeConsulta");
    entry(u"I&mpressos|&Pedido de consulta", "actPedidoConsulta");
    // Opens::Run like actClientesInternadosMomento, but without ownerless.
    act("actOcupacaoLeitos", u"&Ocupação de leitos", Opens::Run, "TfrmRelOcupacaoLeitosInformacaoFamiliar");
    entry(u"I&mpressos|&Ocupação de leitos", "actOcupacaoLeitos");

    // Estatística Hospitalar
    act("actEstCirurgiaAnestesiologia", u"C&omplementa estatística cirúrgica/anestésica", Opens::Child,
        "TfrmComplementaEstatisticaAnestesiologia");
    entry(u"&Estatística Hospitalar|C&omplementa estatística cirúrgica/anestésica", "actEstCirurgiaAnestesiologia");
    entry(u"&Estatística Hospitalar|-");
    act("actCensoDiario", u"&Censo diário", Opens::Child, "TfrmRelEstCensoDiario");
    entry(u"&Estatística Hospitalar|&Censo diário", "actCensoDiario");
    act("actCensoMensal", u"C&enso mensal", Opens::Child, "TfrmRelEstCensoMensal");
    entry(u"&Estatística Hospitalar|C&enso mensal", "actCensoMensal");
    act("actEstatisticaMensal", u"E&statística Geral", Opens::Report, "TfrmRelFilantropiaMensal");
    entry(u"&Estatística Hospitalar|E&statística Geral", "actEstatisticaMensal");
    act("actRelEstCIHConvenio", u"E&missão de CIH", Opens::Report, "TfrmRelEstEmissaoCIH");
    entry(u"&Estatística Hospitalar|E&missão de CIH", "actRelEstCIHConvenio");
    entry(u"&Estatística Hospitalar|-");
    act("actGeraDadosEstatisticos", u"&Gerar dados estatísticos", Opens::Child, "TfrmGeraDadosEstatisticos");
    entry(u"&Estatística Hospitalar|&Gerar dados estatísticos", "actGeraDadosEstatisticos");

    // Utilitários
    act("actIniciaInterdicao", u"&Inicia interdição", Opens::Child, "TfrmInterdicoes");
    entry(u"&Utilitários|&Interdições|&Inicia interdição", "actIniciaInterdicao");
    act("actEncerraInterdicao", u"&Encerra interdição", Opens::Child, "TfrmInterdicoesFinaliza");
    entry(u"&Utilitários|&Interdições|&Encerra interdição", "actEncerraInterdicao");
    // hiddenSubmenus holds caption paths of whole submenus, separate from the per-entry hidden
    // flag; Utilitários' Interdições, Prontuários and Relatórios and the top-level Antigo are
    // listed.
    d.hiddenSubmenus << QStringList {QStringLiteral("&Utilitários"), QStringLiteral("&Interdições")};
    act("actSumarizaSetorQuartoLeito", u"S&umariza setor, quarto e leito", Opens::Child,
        "TfrmSumarizaSetorQuartoLeito");
    entry(u"&Utilitários|&Sumarização de movimentos|S&umariza setor, quarto e leito", "actSumarizaSetorQuartoLeito");
    act("actCorrecaoProntuarios", u"&Correção de prontuários", Opens::Child, "TfrmCorrigeProntuariosAntigos");
    entry(u"&Utilitários|&Prontuários|&Correção de prontuários", "actCorrecaoProntuarios");
    act("actAlteraProntuarioCliente", u"&Altera prontuário do cliente", Opens::Child, "TfrmAlteraProntuarioCliente");
    entry(u"&Utilitários|&Prontuários|&Altera prontuário do cliente", "actAlteraProntuarioCliente");
    d.hiddenSubmenus << QStringList {QStringLiteral("&Utilitários"), QStringLiteral("&Prontuários")};
    i = act("actRelatorioPermissoes", u"&Relatório geral de permissões", Opens::Nothing);
    // Shown but disabled, with Opens::Nothing and no screen class; actCabecalhoRelatorios below is
    // set up the same way.
    d.actions[i].enabled = false;
    entry(u"&Utilitários|&Relatórios|&Relatório geral de permissões", "actRelatorioPermissoes");
    act("actRelatorioMaquinas", u"R&elatório de máquinas", Opens::Report, "TfrmRelMaquinas");
    entry(u"&Utilitários|&Relatórios|R&elatório de máquinas", "actRelatorioMaquinas");
    d.hiddenSubmenus << QStringList {QStringLiteral("&Utilitários"), QStringLiteral("&Relatórios")};
    entry(u"&Utilitários|-");
    act("actAtualizaTabelasSus", u"&Atualização de tabelas externas", Opens::Child, "TfrmImportaTabelasExternas");
    entry(u"&Utilitários|&Atualização de tabelas externas", "actAtualizaTabelasSus");
    i = act("actCompletaDadosInternamento", u"&Completa dados do internamento", Opens::Nothing);
    d.actions[i].visible = false;
    entry(u"&Utilitários|I&nternamentos|&Completa dados do internamento", "actCompletaDadosInternamento", true);
    act("actAlteracoesAposAlta", u"&Alterações pós alta", Opens::Child, "TfrmAlteraDadosInternacaoPosAlta");
    entry(u"&Utilitários|I&nternamentos|&Alterações pós alta", "actAlteracoesAposAlta");
    // An entry with a caption and no action name.
    entry(u"&Utilitários|&CIH");
    act("actExportaInternamentoSUS", u"E&xportar internamentos - SUS", Opens::Child, "TfrmExportaInternamentosSus");
    entry(u"&Utilitários|E&xportar internamentos - SUS", "actExportaInternamentoSUS");
    act("actMensagensHL7", u"Mensagens &HL7 pendentes", Opens::Child, "TfrmMensagensHL7");
    entry(u"&Utilitários|Mensagens &HL7 pendentes", "actMensagensHL7");
    i = act("actPesquisaClientesCarteiraConvenio", u"P&esquisa clientes pela carteira do convênio", Opens::Child,
            "TfrmPesquisaClienteCarteiraConvenio");
    // The only action given a shortcut while also being hidden and disabled.
    d.actions[i].shortcut = QStringLiteral("F1");
    d.actions[i].visible = false;
    d.actions[i].enabled = false;
    entry(u"&Utilitários|P&esquisa clientes pela carteira do convênio", "actPesquisaClientesCarteiraConvenio", true);
    entry(u"&Utilitários|-");
    act("actBackup", u"&Backup", Opens::Child, "TfrmBackup");
    entry(u"&Utilitários|&Backup", "actBackup");
    act("actManutencaoSistema", u"&Manutenção do Sistema", Opens::Child, "TfrmManutencaoSistema");
    entry(u"&Utilitários|&Manutenção do Sistema", "actManutencaoSistema");

    // Configurações
    act("actInformacoesEmpresa", u"&Informações da empresa", Opens::Child, "TfrmCadHospital");
    entry(u"C&onfigurações|&Informações da empresa", "actInformacoesEmpresa");
    i = act("actCabecalhoRelatorios", u"&Cabeçalho dos relatórios", Opens::Nothing);
    d.actions[i].enabled = false;
    entry(u"C&onfigurações|&Cabeçalho dos relatórios", "actCabecalhoRelatorios");
    entry(u"C&onfigurações|-");
    act("actCadUsuario", u"&Cadastro", Opens::Child, "TfrmCadUsuarios");
    entry(u"C&onfigurações|&Usuários|&Cadastro", "actCadUsuario");
    act("actAlteraSenha", u"&Alteração de senha", Opens::Child, "TfrmAlteraSenhaUsuario");
    entry(u"C&onfigurações|&Usuários|&Alteração de senha", "actAlteraSenha");
    setTag(act("actCadastraRestricoes", u"Ca&dastramento de restrições", Opens::Child, "TfrmCadParametroSistema"), -1);
    entry(u"C&onfigurações|&Usuários|Ca&dastramento de restrições", "actCadastraRestricoes");
    setTag(act("actConfiguraRestricoes", u"C&onfigurar restrições", Opens::Child, "TfrmConfigUsuario"), -1);
    entry(u"C&onfigurações|&Usuários|C&onfigurar restrições", "actConfiguraRestricoes");
    act("actImpressosInternamento", u"&Impressos emitidos no internamento", Opens::Child,
        "TfrmConfigRelsEmitdosNaInternacaoByEspcialidade");
    entry(u"C&onfigurações|&Relatórios|&Impressos emitidos no internamento", "actImpressosInternamento");
    entry(u"C&onfigurações|-");
    setTag(act("actConfigSistema", u"Co&nfigurações do sistema", Opens::Child, "TfrmConfiguraInternacao"), -1);
    entry(u"C&onfigurações|Co&nfigurações do sistema", "actConfigSistema");
    // Both connection and server settings open as Opens::Modal with tag 9999; the connection one
    // is ownerless and visible, the server one hidden.
    i = act("actConfigConexao", u"Con&figura conexão", Opens::Modal, "TfrmConfiguraConexao");
    setTag(i, 9999);
    d.actions[i].ownerless = true;
    entry(u"C&onfigurações|Con&figura conexão", "actConfigConexao");
    i = act("actConfigServidor", u"Confi&gura servidor", Opens::Modal, "TfrmConfiguraServidor");
    setTag(i, 9999);
    d.actions[i].visible = false;
    entry(u"C&onfigurações|Confi&gura servidor", "actConfigServidor", true);

    // Informação
    act("actVersao", u"&Versão", Opens::About, "TfrmSobreQXInternacao");
    entry(u"I&nformação|&Versão", "actVersao");
    act("actGerais", u"&Gerais", Opens::Child, "TfrmInformacoesGerais");
    entry(u"I&nformação|&Gerais", "actGerais");

    // Antigo: shown after connecting when the previous system's data exists.
    act("actInternacoesPeriodo", u"&Internações no período", Opens::Child, "TfrmRelAntInternacoesPeriodo");
    entry(u"&Antigo|&Internações no período", "actInternacoesPeriodo");
    act("actPesquisaInternacoes", u"&Pesquisa de internações", Opens::Child, "TfrmPesqAntInternacoes");
    entry(u"&Antigo|&Pesquisa de internações", "actPesquisaInternacoes");
    act("actLivroInternamentos", u"&Livro de internamentos", Opens::Child, "TfrmRelAntLivroInternamentos");
    entry(u"&Antigo|&Livro de internamentos", "actLivroInternamentos");
    // A single-caption path hides the whole top-level Antigo menu.
    d.hiddenSubmenus << QStringList {QStringLiteral("&Antigo")};

    // Actions kept without handler and without menu entry.
    act("actSumarizaMovimentosInternacao", u"Sumariza movimentos internação", Opens::Nothing);
    act("actAlteraCartaoCliente", u"Alterar Cartão do Convênio", Opens::Nothing);

    // The rights the screens' operations ask for; the menu disables an
    // entry whose right the connected user does not hold.
    const auto needs = [&d](const char *name, const QString &right) {
        for (MainMenuDefinition::Action &a : d.actions) {
            if (a.name == QLatin1String(name))
                a.right = right;
        }
    };
    using Right = AccessRights::Right;
    // The five structure registers share one right key taken from AccessRights::key.
    for (const char *name :
         {"ActionEspecialidades", "ActionSetores", "ActionQuarto", "ActionTiposDeAltas", "ActionCidades"})
        needs(name, AccessRights::key(Right::StructureRegisters));
    // The user and restriction screens take the super-user key itself rather than a Right's key.
    for (const char *name : {"actCadUsuario", "actCadastraRestricoes", "actConfiguraRestricoes"})
        needs(name, AccessRights::SuperUserKey);
    needs("actConfigSistema", AccessRights::key(Right::SystemSettings));
    needs("actConfigConexao", AccessRights::key(Right::ConnectionSettings));
    needs("actConfigServidor", AccessRights::key(Right::ServerSettings));
    needs("actBackup", AccessRights::key(Right::Backup));
    needs("actManutencaoSistema", AccessRights::key(Right::Maintenance));
    // Both prontuário actions, which sit in the same hidden submenu, need the MedicalRecords
    // right.
    needs("actCorrecaoProntuarios", AccessRights::key(Right::MedicalRecords));
    needs("actAlteraProntuarioCliente", AccessRights::key(Right::MedicalRecords));
    // The room configuration screen needs its own right, unlike the other room registers, which
    // carry none.
    needs("ActionConfigurarOQuarto", AccessRights::key(Right::RoomConfiguration));
    return d;
}

} // namespace

const MainMenuDefinition &MainMenuDefinition::instance()
{
    // Built on the first call; C++ guarantees a single initialisation even with concurrent
    // callers, and the definition lives until the program ends.
    static const MainMenuDefinition definition = build();
    return definition;
}

const MainMenuDefinition::Action *MainMenuDefinition::action(const QString &name) const
{
    // Linear scan returning the first action of that name, or nullptr when none; the pointer
    // points into actions and stays valid as long as this definition does.
    for (const Action &a : actions) {
        if (a.name == name)
            return &a;
    }
    return nullptr;
}

} // namespace corvalis
