/*
 * Builds a tabbed settings screen for the inpatient program, loads a ConfiguracaoInternacao from
 * the database into it, and saves the form back inside one transaction. There are two kinds of
 * controls. Plain boxes and edits are carried by fromForm into a ConfiguracaoInternacao. The five
 * TQXParamCheckBox boxes are each bound to a field of record "1" of EMPRESA; they read themselves
 * with Ler and write themselves with Gravar. While load runs, m_carregando keeps the two doctor
 * lookups' signal handlers silent. m_formatando keeps sequenceChanged from reacting to its own
 * setText. The medical-record sequence has its own button, checked against the SystemSettings
 * right, and is stored apart from the main save.
 */
#include "TfrmConfiguraInternacao.h"

#include "ConfiguracaoInternacao.h"
#include "ConfiguracaoInternacaoBuscas.h"
#include "MedicalRecordOperations.h"
#include "ScreenParts.h"
#include "auth/AccessRights.h"
#include "db/Connection.h"
#include "services/BaseServices.h"
#include "services/MedicalRecordNumbers.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXNumberEdit.h"
#include "ui/controls/TQXParamCheckBox.h"
#include "ui/search/SearchTarget.h"
#include "ui/search/TQXSearch.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// The table and record key shared by every bound box: each one reads and writes its flag in this
// one record.
const QString Empresa = QStringLiteral("EMPRESA");
const QString RegistroEmpresa = QStringLiteral("1");

// A plain checkbox that is not bound to the database, so load and fromForm must carry its state by
// hand.
QCheckBox *caixa(const QString &texto, const char *nome, QWidget *parent)
{
    auto *box = new QCheckBox(texto, parent);
    box->setObjectName(QString::fromLatin1(nome));
    return box;
}

// The edit's width fits max(digitos, 4) + 2 zeros plus 12 px. For example, 2 digits give room for
// six zeros and 5 digits give room for seven.
TQXNumberEdit *number(const char *nome, int digitos, QWidget *parent)
{
    auto *edit = new TQXNumberEdit(parent, digitos);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QString(std::max(digitos, 4) + 2, u'0')) + 12);
    return edit;
}

// A tab: its band on top, then its controls one under the other.
struct Pagina
{
    QWidget *widget = nullptr;
    QGridLayout *grade = nullptr;
    // The next free grid row. Each add takes one row, so controls stack in the order they are
    // added.
    int linha = 0;

    // A checkbox spans both columns because it carries its own text and needs no label.
    void caixa(QWidget *box) { grade->addWidget(box, linha++, 0, 1, 2); }
    void addRow(const QString &rotulo, QWidget *editor, Qt::Alignment alinhamento = Qt::AlignLeft)
    {
        auto *label = new QLabel(rotulo, widget);
        // When the editor has a focus proxy, the label's buddy is that proxy. The label's shortcut
        // then reaches the inner field of a composite control such as a lookup, not its outer
        // widget.
        label->setBuddy(editor->focusProxy() ? editor->focusProxy() : editor);
        grade->addWidget(label, linha, 0, Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(editor, linha++, 1, alinhamento);
    }
    void bloco(QWidget *w) { grade->addWidget(w, linha++, 0, 1, 2); }
    // Column 1 takes the spare width, and the row after the last control takes the spare height,
    // which keeps the controls packed at the top. This must be called after the last add, because
    // it reads linha.
    void fechar()
    {
        grade->setColumnStretch(1, 1);
        grade->setRowStretch(linha, 1);
    }
};

// The widgets are owned through their Qt parents, so the returned Pagina holds only pointers and
// can be dropped once its tab is filled.
Pagina page(QTabWidget *tabs, const QString &titulo, const char *nome, const QString &textoFaixa, const char *nomeFaixa)
{
    Pagina p;
    p.widget = new QWidget(tabs);
    p.widget->setObjectName(QString::fromLatin1(nome));
    auto *layout = new QVBoxLayout(p.widget);
    layout->addWidget(ScreenParts::banner(textoFaixa, QString::fromLatin1(nomeFaixa), p.widget));
    p.grade = new QGridLayout;
    p.grade->setHorizontalSpacing(8);
    p.grade->setVerticalSpacing(6);
    layout->addLayout(p.grade, 1);
    tabs->addTab(p.widget, titulo);
    return p;
}

} // namespace

// Order matters here. buildScreen creates every control and signal connection before load fills
// them, and focus goes to the first tab's box only once the values are in place.
TfrmConfiguraInternacao::TfrmConfiguraInternacao(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmConfiguraInternacao"));
    setWindowTitle(QStringLiteral("Configurações do sistema"));
    buildScreen();
    m_paginas->setCurrentIndex(0);
    load();
    CheckSequence::focus(m_exigeCartao);
}

void TfrmConfiguraInternacao::buildScreen()
{
    Connection &connection = services().connection;
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        ScreenParts::banner(QStringLiteral("CONFIGURAÇÕES DE INTERNAMENTOS"), QStringLiteral("lblFaixa"), this));

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcConfiguracoes"));
    layout->addWidget(m_paginas, 1);

    // Builds a bound box whose objectName is "QXParamChk" plus the field name, such as
    // "QXParamChkFL_ALTA_CID1". load calls Ler, and the save calls Gravar, only for boxes listed
    // in linkedBoxes, so any new bound box must be added there too.
    auto vinculada = [&connection](const QString &texto, const char *campo, QWidget *parent) {
        auto *box = new TQXParamCheckBox(texto, parent);
        box->setObjectName(QStringLiteral("QXParamChk") + QString::fromLatin1(campo));
        box->bindTo(connection, Empresa, QString::fromLatin1(campo), RegistroEmpresa);
        return box;
    };

    // "Internamentos"
    Pagina internamentos = page(m_paginas, QStringLiteral("Internamentos"), "tsInternamentos",
                                QStringLiteral("CONFIGURAÇÕES DE INTERNAMENTOS"), "lblFaixaInternamentos");
    m_exigeCartao = vinculada(QStringLiteral("Exige cartão do convênio para todos os convênios"),
                              "FL_EXIGE_NR_CARTAO_TODOS_CONVENIOS", internamentos.widget);
    internamentos.caixa(m_exigeCartao);
    internamentos.fechar();

    // "Impressos"
    Pagina impressos = page(m_paginas, QStringLiteral("Impressos"), "tsImpressos",
                            QStringLiteral("CONFIGURAÇÕES DE IMPRESSOS"), "lblFaixaImpressos");
    QWidget *pi = impressos.widget;
    m_gerarImpressos
        = caixa(QStringLiteral("Gerar impressos pós-internação."), "chkFL_GERAR_IMPRESSOS_POS_INTERNACAO", pi);
    m_ignoraDataRetroativo = caixa(QStringLiteral("Permitir internamento retroativo para pacientes com alta"),
                                   "chkFL_IGNORA_DATA_INTERNA_RETROATIVO", pi);
    m_impressosTipoInternamento = caixa(QStringLiteral("Utilizar Tipo do Internamento para impressos"),
                                        "chkFL_IMPRESSOS_TIPO_INTERNAMENTO", pi);
    m_imprimeLaudoSus
        = caixa(QStringLiteral("Imprimir laudo SUS pós-internação."), "chkFL_IMPRIME_LAUDO_SUS_POS_INTERNACAO", pi);
    m_copiasLaudoSus = number("edtFL_NR_COPIA_LAUDO_SUS_POS_INTERNACAO", 2, pi);
    m_imprimeLaudoMudProc = caixa(QStringLiteral("Imprimir laudo acomp./mud procedimento - SUS"),
                                  "chkFL_IMPRIME_LAUDO_SUS_MUD_PROC_POS_INTERNACAO", pi);
    m_suprimirMedicoLaudo
        = caixa(QStringLiteral("Suprimir médico no laudo SUS"), "chkFL_SUPRIMIR_MEDICO_LAUDO_SUS", pi);
    impressos.caixa(m_gerarImpressos);
    impressos.caixa(m_ignoraDataRetroativo);
    impressos.caixa(m_impressosTipoInternamento);
    impressos.caixa(m_imprimeLaudoSus);
    impressos.addRow(QStringLiteral("Quantidade de cópias do laudo SUS:"), m_copiasLaudoSus);
    impressos.caixa(m_imprimeLaudoMudProc);
    impressos.caixa(m_suprimirMedicoLaudo);
    impressos.fechar();

    // "Altas"
    Pagina altas = page(m_paginas, QStringLiteral("Altas"), "tsAltas", QStringLiteral("CONFIGURAÇÕES DAS ALTAS"),
                        "lblFaixaAltas");
    QWidget *pa = altas.widget;
    m_diasRetornoAlta = number("edtFL_QT_DIAS_RETORNO_ALTA", 3, pa);
    m_procedimentoAlta
        = caixa(QStringLiteral("Lançar o procedimento no momento da alta do cliente"), "chkFL_PROCEDIMENTO_ALTA", pa);
    m_partosAlta = caixa(QStringLiteral("Lançar partos no momento da alta do paciente."), "chkFL_PARTOS_ALTA", pa);
    m_partosPosAlta
        = caixa(QStringLiteral("Lançar partos para clientes que já tiveram alta"), "chkFL_PARTOS_POS_ALTA", pa);
    m_procedimentosPosAlta = caixa(QStringLiteral("Lançar procedimentos para clientes que já tiveram alta"),
                                   "chkFL_PROCEDIMENTOS_POS_ALTA", pa);
    m_alteraMedicoAposAlta
        = caixa(QStringLiteral("Alterar dados do internamento após a alta."), "chkFL_ALTERA_MEDICO_INT_APOS_ALTA", pa);
    m_altaCid1 = vinculada(QStringLiteral("Lançar CID principal na alta"), "FL_ALTA_CID1", pa);
    m_altaProcCih = vinculada(QStringLiteral("Lançar procedimento CIH na alta."), "FL_ALTA_PROC_CIH", pa);
    m_estatisticaAlta = vinculada(QStringLiteral("Lançar estatística na alta"), "FL_ESTATISTICA_ALTA_INT", pa);
    // Kept for the suite's discharge screen; this desk neither shows nor stores it.
    m_declaracaoObito
        = caixa(QStringLiteral("Lançar número declaração de óbito na alta"), "chkDeclaracaoObitoAlta", pa);
    m_declaracaoObito->hide();
    altas.addRow(QStringLiteral("Qtde. de dias para retorno de alta:"), m_diasRetornoAlta);
    altas.caixa(m_procedimentoAlta);
    altas.caixa(m_partosAlta);
    altas.caixa(m_partosPosAlta);
    altas.caixa(m_procedimentosPosAlta);
    altas.caixa(m_alteraMedicoAposAlta);
    altas.caixa(m_altaCid1);
    altas.caixa(m_altaProcCih);
    altas.caixa(m_estatisticaAlta);
    altas.caixa(m_declaracaoObito);
    altas.fechar();

    // "Gerais"
    Pagina gerais = page(m_paginas, QStringLiteral("Gerais"), "tsGerais",
                         QStringLiteral("CONFIGURAÇÕES GERAIS DO SISTEMA DE INTERNAMENTOS"), "lblFaixaGerais");
    QWidget *pg = gerais.widget;
    // Both doctor fields use the same kind of search definition, each given its own field name.
    m_medico1 = new TQXLockup(connection, ConfiguracaoInternacaoBuscas::medico(QStringLiteral("CD_MEDICO1")), pg);
    m_medico1->setObjectName(QStringLiteral("QXLkpCD_MEDICO1"));
    m_medico2 = new TQXLockup(connection, ConfiguracaoInternacaoBuscas::medico(QStringLiteral("CD_MEDICO2")), pg);
    m_medico2->setObjectName(QStringLiteral("QXLkpCD_MEDICO2"));
    m_psiquiatria = new TQXLockup(connection, ConfiguracaoInternacaoBuscas::psychiatrySpecialty(), pg);
    m_psiquiatria->setObjectName(QStringLiteral("QXLkpCD_PSIQUIATRIA"));
    for (TQXLockup *lookup : {m_medico1, m_medico2, m_psiquiatria}) {
        // Room for a doctor's full name and CRM.
        QLineEdit *nome = lookup->nameEdit();
        nome->setMinimumWidth(nome->fontMetrics().horizontalAdvance(QString(46, u'x')));
    }
    for (TQXLockup *medico : {m_medico1, m_medico2}) {
        // The screen tells these itself: the doctor already chosen in the
        // other field is checked between "not found" and "inactive".
        medico->setMessagesEnabled(false);
        // The lookup's own search is replaced by searchPhysician, which passes the codes of both
        // doctor fields to the search definition.
        medico->setSearchHandler([this, medico] { searchPhysician(medico); });
    }
    gerais.addRow(QStringLiteral("Médico principal:"), m_medico1, {});
    gerais.addRow(QStringLiteral("Médico secundário:"), m_medico2, {});
    gerais.addRow(QStringLiteral("Esp. Psiquiatria:"), m_psiquiatria, {});

    auto *prontuario = new QGroupBox(QStringLiteral("PRONTUÁRIO"), pg);
    prontuario->setObjectName(QStringLiteral("grpProntuario"));
    auto *grade = new QGridLayout(prontuario);
    m_sequencia = new QLineEdit(prontuario);
    m_sequencia->setObjectName(QStringLiteral("edtSequenciaInicial"));
    TQXNumberEdit::KeySomenteNumeros(m_sequencia, MedicalRecordNumbers::Width + 1);
    m_sequencia->setFixedWidth(m_sequencia->fontMetrics().horizontalAdvance(QString(12, u'0')) + 12);
    // eventFilter uses this to move the caret to the end after focus or a click, so the
    // calculator-style typing in sequenceChanged always works at the end of the number.
    m_sequencia->installEventFilter(this);
    m_gravarSequencia = ScreenParts::button(QStringLiteral("Gravar seqüência"), "btnGravarSequencia", prontuario);
    m_editaProntuario
        = caixa(QStringLiteral("Permitir alterar o número do prontuário"), "chkFL_EDITA_PRONTUARIO", prontuario);
    auto *rotuloSequencia = new QLabel(QStringLiteral("Sequência inicial:"), prontuario);
    rotuloSequencia->setBuddy(m_sequencia);
    grade->addWidget(rotuloSequencia, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    grade->addWidget(m_sequencia, 0, 1);
    grade->addWidget(m_gravarSequencia, 0, 2);
    grade->setColumnStretch(3, 1);
    // The checkbox sits on its own row and spans all four columns, under the sequence, its button
    // and the stretch column.
    grade->addWidget(m_editaProntuario, 1, 0, 1, 4);
    gerais.bloco(prontuario);

    m_agrupaF11 = vinculada(QStringLiteral("Visualização de Pacientes Internados (F11) - Agrupar por especialidade."),
                            "FL_AGRUPA_ESPECIALIDADE_F11", pg);
    gerais.caixa(m_agrupaF11);
    gerais.fechar();

    // "CNES"
    Pagina cnes = page(m_paginas, QStringLiteral("CNES"), "tsCNES", QStringLiteral("INFORMAÇÕES A RESPEITO DO CNES"),
                       "lblFaixaCNES");
    m_leitosSus = number("edtFL_NR_LEITOS_CONTRATADOS_SUS", 5, cnes.widget);
    cnes.addRow(QStringLiteral("Leitos SUS contratados:"), m_leitosSus);
    cnes.fechar();

    // "Integração"
    Pagina integracao = page(m_paginas, QStringLiteral("Integração"), "tsIntegracao",
                             QStringLiteral("CONFIGURAÇÃO DE INTEGRAÇÕES COM OUTROS SISTEMAS"), "lblFaixaIntegracao");
    m_exportaSus = caixa(QStringLiteral("Acumular dados para exportar para o faturamento SUS."), "chkFL_EXPORTA_SUS",
                         integracao.widget);
    m_exportaCih
        = caixa(QStringLiteral("Acumular dados para exportar para a CIH."), "chkFL_EXPORTA_CIH", integracao.widget);
    m_enviaHl7 = caixa(QStringLiteral("Enviar as movimentações dos internamentos aos outros sistemas (HL7)."),
                       "chkFL_HL7_ATIVO", integracao.widget);
    m_destinosHl7 = new QPlainTextEdit(integracao.widget);
    m_destinosHl7->setObjectName(QStringLiteral("memFL_HL7_DESTINOS"));
    m_destinosHl7->setTabChangesFocus(true);
    m_destinosHl7->setPlaceholderText(QStringLiteral("servidor:porta eventos conjunto, um por linha\n"
                                                     "laboratorio:2575 A01,A02,A03 UTF-8"));
    // The height is fixed at four text lines plus margin, enough to show several destinations
    // without the edit growing with the page.
    m_destinosHl7->setFixedHeight(m_destinosHl7->fontMetrics().lineSpacing() * 4 + 12);
    integracao.caixa(m_exportaSus);
    integracao.caixa(m_exportaCih);
    integracao.caixa(m_enviaHl7);
    integracao.addRow(QStringLiteral("Destinos HL7:"), m_destinosHl7, {});
    m_diasGuardaHl7 = number("edtFL_HL7_DIAS_GUARDA", 4, integracao.widget);
    m_diasGuardaHl7->setToolTip(QStringLiteral("Mensagens já entregues a todos os destinos saem da fila depois "
                                               "destes dias (0: 90 dias)."));
    integracao.addRow(QStringLiteral("Dias de guarda das mensagens entregues:"), m_diasGuardaHl7);
    integracao.fechar();

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    m_gravar = ScreenParts::button(QStringLiteral("&Gravar"), "btnGravar", this);
    botoes->addWidget(m_gravar);
    layout->addLayout(botoes);

    // Tab follows each tab's controls as they stand, then "Gravar".
    const QList<QWidget *> ordem = {m_exigeCartao,
                                    m_gerarImpressos,
                                    m_ignoraDataRetroativo,
                                    m_impressosTipoInternamento,
                                    m_imprimeLaudoSus,
                                    m_copiasLaudoSus,
                                    m_imprimeLaudoMudProc,
                                    m_suprimirMedicoLaudo,
                                    m_diasRetornoAlta,
                                    m_procedimentoAlta,
                                    m_partosAlta,
                                    m_partosPosAlta,
                                    m_procedimentosPosAlta,
                                    m_alteraMedicoAposAlta,
                                    m_altaCid1,
                                    m_altaProcCih,
                                    m_estatisticaAlta,
                                    m_medico1,
                                    m_medico2,
                                    m_psiquiatria,
                                    m_sequencia,
                                    m_gravarSequencia,
                                    m_editaProntuario,
                                    m_agrupaF11,
                                    m_leitosSus,
                                    m_exportaSus,
                                    m_exportaCih,
                                    m_enviaHl7,
                                    m_destinosHl7,
                                    m_diasGuardaHl7,
                                    m_gravar};
    // Each pair of neighbours in the list is chained with setTabOrder, so Tab runs through the
    // tabs in page order and ends on Gravar. The hidden m_declaracaoObito is left out of the
    // chain.
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem.at(i - 1), ordem.at(i));

    ErrorBoundary::connect(m_gravar, &QPushButton::clicked, this, &TfrmConfiguraInternacao::btnGravarClick);
    ErrorBoundary::connect(m_gravarSequencia, &QPushButton::clicked, this,
                           &TfrmConfiguraInternacao::btnGravarSequenciaClick);
    ErrorBoundary::connect(m_sequencia, &QLineEdit::textChanged, this, &TfrmConfiguraInternacao::sequenceChanged);
    // The toggled signal fires only when a state changes. These handlers only re-apply enabled
    // states, which is why load also calls both of them directly.
    ErrorBoundary::connect(m_imprimeLaudoSus, &QCheckBox::toggled, this, &TfrmConfiguraInternacao::applyReportCopies);
    ErrorBoundary::connect(m_procedimentoAlta, &QCheckBox::toggled, this,
                           &TfrmConfiguraInternacao::applyBirthsAtDischarge);
    // Each doctor field is checked against the other one. The found signal passes ativo as true
    // and the inactive signal passes false, so physicianFound handles both cases.
    ErrorBoundary::connect(m_medico1, &TQXLockup::found, this, [this] { physicianFound(m_medico1, m_medico2, true); });
    ErrorBoundary::connect(m_medico1, &TQXLockup::inactive, this,
                           [this] { physicianFound(m_medico1, m_medico2, false); });
    ErrorBoundary::connect(m_medico1, &TQXLockup::notFound, this, [this] { physicianNotFound(m_medico1); });
    ErrorBoundary::connect(m_medico2, &TQXLockup::found, this, [this] { physicianFound(m_medico2, m_medico1, true); });
    ErrorBoundary::connect(m_medico2, &TQXLockup::inactive, this,
                           [this] { physicianFound(m_medico2, m_medico1, false); });
    ErrorBoundary::connect(m_medico2, &TQXLockup::notFound, this, [this] { physicianNotFound(m_medico2); });
}

// These are the five bound boxes. load reads them and btnGravarClick writes them, in this order.
QList<TQXParamCheckBox *> TfrmConfiguraInternacao::linkedBoxes() const
{
    return {m_altaCid1, m_altaProcCih, m_exigeCartao, m_agrupaF11, m_estatisticaAlta};
}

void TfrmConfiguraInternacao::load()
{
    // The flag stays set for the whole load, so lookup signals raised by setCode are ignored by
    // physicianFound and physicianNotFound.
    m_carregando = true;
    const ConfiguracaoInternacao c = ConfiguracaoInternacao::load(services().connection);
    // A stored code of 0 or less clears the field, while a positive code such as 12 is looked up
    // and shown.
    auto setLookupCode = [](TQXLockup *lookup, int valor) {
        if (valor > 0)
            lookup->setCode(valor);
        else
            lookup->clear();
    };
    setLookupCode(m_medico1, c.medicoPrincipal);
    setLookupCode(m_medico2, c.medicoSecundario);
    setLookupCode(m_psiquiatria, c.especialidadePsiquiatria);
    m_sequencia->setText(c.sequenciaInicial);
    m_editaProntuario->setChecked(c.editaProntuario);
    m_exportaSus->setChecked(c.exportaSus);
    m_exportaCih->setChecked(c.exportaCih);
    m_enviaHl7->setChecked(c.enviaHl7);
    m_destinosHl7->setPlainText(c.destinosHl7);
    m_procedimentoAlta->setChecked(c.procedimentoAlta);
    m_partosAlta->setChecked(c.partosAlta);
    m_gerarImpressos->setChecked(c.gerarImpressosPosInternacao);
    m_diasRetornoAlta->setText(QString::number(c.qtDiasRetornoAlta));
    m_imprimeLaudoSus->setChecked(c.imprimeLaudoSus);
    m_imprimeLaudoMudProc->setChecked(c.imprimeLaudoSusMudancaProcedimento);
    m_partosPosAlta->setChecked(c.partosPosAlta);
    m_procedimentosPosAlta->setChecked(c.procedimentosPosAlta);
    m_alteraMedicoAposAlta->setChecked(c.alteraMedicoAposAlta);
    m_ignoraDataRetroativo->setChecked(c.ignoraDataInternaRetroativo);
    m_impressosTipoInternamento->setChecked(c.impressosTipoInternamento);
    m_suprimirMedicoLaudo->setChecked(c.suprimirMedicoLaudoSus);
    m_leitosSus->setText(QString::number(c.leitosSusContratados));
    m_diasGuardaHl7->setText(QString::number(c.diasGuardaHl7));
    m_copiasLaudoSus->setText(QString::number(c.copiasLaudoSus));
    // Each bound box reads its own flag from the EMPRESA record; this comes after the plain fields
    // are set.
    for (TQXParamCheckBox *box : linkedBoxes())
        box->Ler();
    ProcuraRegistrosLockups();
    // These are called directly because setChecked raises no toggled signal when the value is
    // unchanged.
    applyReportCopies();
    applyBirthsAtDischarge();
    m_carregando = false;
}

// Lookup codes below zero are stored as 0, which is the value load treats as no selection.
ConfiguracaoInternacao TfrmConfiguraInternacao::fromForm() const
{
    ConfiguracaoInternacao c;
    c.medicoPrincipal = std::max(0, m_medico1->intCode());
    c.medicoSecundario = std::max(0, m_medico2->intCode());
    c.especialidadePsiquiatria = std::max(0, m_psiquiatria->intCode());
    c.sequenciaInicial = m_sequencia->text();
    c.editaProntuario = m_editaProntuario->isChecked();
    c.exportaSus = m_exportaSus->isChecked();
    c.exportaCih = m_exportaCih->isChecked();
    c.enviaHl7 = m_enviaHl7->isChecked();
    c.destinosHl7 = m_destinosHl7->toPlainText();
    c.diasGuardaHl7 = ConfiguracaoInternacao::number(m_diasGuardaHl7->text(), 0);
    c.procedimentoAlta = m_procedimentoAlta->isChecked();
    c.partosAlta = m_partosAlta->isChecked();
    c.gerarImpressosPosInternacao = m_gerarImpressos->isChecked();
    c.qtDiasRetornoAlta = ConfiguracaoInternacao::number(m_diasRetornoAlta->text(), 4);
    c.imprimeLaudoSus = m_imprimeLaudoSus->isChecked();
    c.imprimeLaudoSusMudancaProcedimento = m_imprimeLaudoMudProc->isChecked();
    c.partosPosAlta = m_partosPosAlta->isChecked();
    c.procedimentosPosAlta = m_procedimentosPosAlta->isChecked();
    c.alteraMedicoAposAlta = m_alteraMedicoAposAlta->isChecked();
    c.ignoraDataInternaRetroativo = m_ignoraDataRetroativo->isChecked();
    c.impressosTipoInternamento = m_impressosTipoInternamento->isChecked();
    c.suprimirMedicoLaudoSus = m_suprimirMedicoLaudo->isChecked();
    c.leitosSusContratados = ConfiguracaoInternacao::number(m_leitosSus->text(), 0);
    c.copiasLaudoSus = ConfiguracaoInternacao::number(m_copiasLaudoSus->text(), 2);
    c.altaCid1 = m_altaCid1->isChecked();
    c.altaProcCih = m_altaProcCih->isChecked();
    c.exigeCartaoTodosConvenios = m_exigeCartao->isChecked();
    c.agrupaEspecialidadeF11 = m_agrupaF11->isChecked();
    c.estatisticaAltaInt = m_estatisticaAlta->isChecked();
    return c;
}

void TfrmConfiguraInternacao::btnGravarClick()
{
    ButtonsBusy busy({m_gravar});
    // The form is read before the transaction opens, so only database work runs inside it.
    const ConfiguracaoInternacao c = fromForm();
    // Every key in one transaction, the bound boxes' flags last: a failure
    // leaves the configuration as it was, never half saved.
    Connection &connection = services().connection;
    try {
        Transaction transaction(connection);
        c.saveValues(connection, session().GetUserConnected());
        for (TQXParamCheckBox *box : linkedBoxes())
            box->Gravar();
        transaction.commit();
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
    }
}

// The sequence is saved apart from Gravar. The SystemSettings right is checked first, and a
// refusal stops before SetProntuarioValue runs. The text passed on is the one already formatted by
// sequenceChanged.
void TfrmConfiguraInternacao::btnGravarSequenciaClick()
{
    ButtonsBusy busy({m_gravarSequencia});
    if (const auto recusa = AccessRights(services().connection, session().GetUserConnected())
                                .refusal(AccessRights::Right::SystemSettings)) {
        Dialogs::recusa(*recusa, this);
        return;
    }
    medicalRecords().SetProntuarioValue(m_sequencia->text());
}

void TfrmConfiguraInternacao::physicianFound(TQXLockup *campo, TQXLockup *outro, bool ativo)
{
    // This handler runs on the lookup's found and inactive signals, which also fire when load
    // calls setCode. The flag keeps load from raising warnings.
    if (m_carregando)
        return;
    const int codigo = campo->intCode();
    // A duplicate is rejected only for positive codes. For example, if the main doctor is 15 and
    // 15 is typed into the secondary field, that field is cleared and focus returns to its code
    // edit.
    if (codigo > 0 && codigo == outro->intCode()) {
        campo->clear();
        Dialogs::warning(QStringLiteral("Este registro já está sendo utilizado, verifique!"), {}, this);
        CheckSequence::focus(campo->codeEdit());
        return;
    }
    // An inactive doctor who is not a duplicate stays in the field; the user is only warned and
    // sent back to the code.
    if (!ativo) {
        Dialogs::warning(campo->definition().inactiveMessage, {}, this);
        CheckSequence::focus(campo->codeEdit());
    }
}

void TfrmConfiguraInternacao::physicianNotFound(TQXLockup *campo)
{
    if (m_carregando)
        return;
    Dialogs::warning(campo->definition().notFoundMessage, {}, this);
    CheckSequence::focus(campo->codeEdit());
}

void TfrmConfiguraInternacao::searchPhysician(TQXLockup *campo)
{
    const SearchDefinition pesquisa
        = ConfiguracaoInternacaoBuscas::physicianSearch({m_medico1->intCode(), m_medico2->intCode()});
    const QVariant escolhido = TQXSearch::search(services().connection, pesquisa, this);
    // Only a valid, non-null choice is written to the field, so cancelling the search leaves the
    // field as it was.
    if (escolhido.isValid() && !escolhido.isNull())
        SearchTarget::write(campo, escolhido);
}

void TfrmConfiguraInternacao::sequenceChanged()
{
    // setText below emits textChanged again. This guard ends that nested call at once, so the text
    // is formatted once per change.
    if (m_formatando)
        return;
    // Typed as on a calculator: the digits move left, the zeros in front
    // give way, and the number keeps the medical-record width.
    QString digitos;
    for (const QChar c : m_sequencia->text()) {
        if (c.isDigit())
            digitos += c;
    }
    // Leading zeros are dropped, but at least one digit is kept. For example, "000123" becomes
    // "123" and "000" becomes "0" before formatting.
    while (digitos.size() > 1 && digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    const QString formatado = MedicalRecordNumbers::FormataNR_PRONTUARIO(digitos);
    if (formatado != m_sequencia->text()) {
        m_formatando = true;
        m_sequencia->setText(formatado);
        m_formatando = false;
    }
    // The caret goes back to the end even when the text did not change, so the next digit typed is
    // always appended.
    m_sequencia->end(false);
}

void TfrmConfiguraInternacao::applyReportCopies()
{
    m_copiasLaudoSus->setEnabled(m_imprimeLaudoSus->isChecked());
}

void TfrmConfiguraInternacao::applyBirthsAtDischarge()
{
    const bool liberado = m_procedimentoAlta->isChecked();
    m_partosAlta->setEnabled(liberado);
    if (!liberado)
        m_partosAlta->setChecked(false);
}

bool TfrmConfiguraInternacao::eventFilter(QObject *watched, QEvent *event)
{
    // The event is never consumed: every event goes on to the base class filter, including those
    // for m_sequencia.
    if (watched == m_sequencia
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease
            || event->type() == QEvent::MouseButtonDblClick)) {
        // After the field's own handling, which selects or places the caret.
        QTimer::singleShot(0, m_sequencia, [edit = m_sequencia] { edit->end(false); });
    }
    return TfrmModeloFormInternacao::eventFilter(watched, event);
}

} // namespace corvalis
