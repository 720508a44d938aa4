/*
 * Builds the "Impressos" screen from four parts: an admission lookup, eleven read-only detail
 * fields, a grid of form check frames picked by the installation code, and two SUS frames. The
 * lookup's found, not-found and cleared signals keep m_codigo, m_convenio and the detail fields in
 * step. Preview and print both go through printForms, which runs ExecutaImpresso once for each
 * checked frame with that frame's Quantidade() and m_codigo, SUS forms first. m_convenio is
 * written only by showDetails and read only to choose between the two SUS report operations.
 * Printing does not wait for a found admission; m_codigo is then 0.
 */
#include "TfrmImpressos.h"

#include "AdmissionSummaryQuery.h"
#include "FormCatalogue.h"
#include "FormFrames.h"
#include "FormPrinter.h"
#include "ReportLookups.h"
#include "TfrmPesquisaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "ui/Application.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TFrameCheckBox.h"
#include "ui/controls/TQXLockup.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmImpressos::TfrmImpressos(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmImpressos"));
    setWindowTitle(QStringLiteral("Impressos"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QGroupBox(this);
    auto *form = new QFormLayout(top);
    m_internacao
        = new TQXLockup(session.conecta().SQLCnPrincipal(),
                        ReportLookups::admissions(QStringLiteral("Internamento não localizado, verifique!")), top);
    m_internacao->setObjectName(QStringLiteral("QXLkpInternacao"));
    // The lookup's own messages are off; admissionNotFound shows the warning and moves focus back
    // to the code edit instead.
    m_internacao->setMessagesEnabled(false);
    // Search opens TfrmPesquisaInternacao for admissions of kind
    // TPesquisaInternadoTF::tpiInternado, with m_internacao as the target control.
    m_internacao->setSearchHandler([this] {
        TfrmPesquisaInternacao::search(this->session(), this, TTipoResult::trInternacao, m_internacao,
                                       TPesquisaInternadoTF::tpiInternado);
    });
    form->addRow(QStringLiteral("Internação:"), m_internacao);
    // The order of these captions must match the texts list built in showDetails, which fills
    // m_details by index.
    const struct
    {
        const char16_t *caption;
        const char *name;
    } details[] = {{u"Médico:", "edtMedico"},
                   {u"Convênio:", "edtConvenio"},
                   {u"Setor:", "edtSetor"},
                   {u"Especialidade:", "edtEspecialidade"},
                   {u"Tipo de aposento:", "edtTipoAposento"},
                   {u"Quarto:", "edtQuarto"},
                   {u"Leito:", "edtLeito"},
                   {u"Dt. Internação:", "edtDtInternacao"},
                   {u"Dt. Alta:", "edtDtAlta"},
                   {u"Descrição do Quarto:", "edtDescricaoQuarto"},
                   {u"Descrição do Leito:", "edtDescricaoLeito"}};
    for (const auto &d : details) {
        auto *edit = new QLineEdit(top);
        edit->setObjectName(QString::fromLatin1(d.name));
        // The edits are read-only and out of the focus chain, because they only display the found
        // admission.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        form->addRow(QStringView(d.caption).toString(), edit);
        m_details << edit;
    }
    layout->addWidget(top);

    auto *tools = new QHBoxLayout;
    QPushButton *all = FormFrames::button(QStringLiteral("Marcar Todos"), "btnMarcarTodos", this);
    QPushButton *none = FormFrames::button(QStringLiteral("Desmarcar Todos"), "btnDesmarcarTodos", this);
    QPushButton *invert = FormFrames::button(QStringLiteral("Inverter Seleção"), "btnInverterSelecao", this);
    tools->addWidget(all);
    tools->addWidget(none);
    tools->addWidget(invert);
    tools->addStretch();
    layout->addLayout(tools);

    auto *general = new QGroupBox(QStringLiteral(" Impressos gerais: "), this);
    general->setObjectName(QStringLiteral("grpImpressosGerais"));
    auto *grid = new QGridLayout(general);
    // The installation code decides which catalogue forms become frames. m_frames keeps them in
    // placement order, which is also the order printForms runs them in.
    const int installation = services().cadastros.GetQXCODCLIENTE();
    m_frames = FormFrames::place<TFrameCheckBox>(
        grid, installation, [](const FormCatalogue::Entry &e) { return e.title; }, QStringLiteral("FrameCheckBox"));
    layout->addWidget(general);

    auto *sus = new QGroupBox(QStringLiteral(" Impressos SUS: "), this);
    sus->setObjectName(QStringLiteral("grpImpressosSus"));
    auto *susRow = new QHBoxLayout(sus);
    // The SUS frames are kept outside m_frames, so the select-all, none and invert buttons leave
    // them untouched.
    m_laudoSus = new TFrameCheckBox(QStringLiteral("Laudo do SUS"), sus);
    m_laudoSus->setObjectName(QStringLiteral("FrameLaudoSus"));
    m_mudanca = new TFrameCheckBox(QStringLiteral("Laudo Acompanhante/Mudança de Procedimentos"), sus);
    m_mudanca->setObjectName(QStringLiteral("FrameMudancaProcedimento"));
    susRow->addWidget(m_laudoSus);
    susRow->addWidget(m_mudanca);
    susRow->addStretch();
    layout->addWidget(sus);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_preview = FormFrames::button(QStringLiteral("&Visualizar"), "btnVisualizar", this);
    m_print = FormFrames::button(QStringLiteral("&Imprimir"), "btnImprimir", this);
    QPushButton *close = FormFrames::button(QStringLiteral("&Fechar"), "btnFechar", this);
    buttons->addWidget(m_preview);
    buttons->addWidget(m_print);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    ErrorBoundary::connect(all, &QPushButton::clicked, this, &TfrmImpressos::selectAll);
    ErrorBoundary::connect(none, &QPushButton::clicked, this, &TfrmImpressos::selectNone);
    ErrorBoundary::connect(invert, &QPushButton::clicked, this, &TfrmImpressos::invertSelection);
    ErrorBoundary::connect(m_preview, &QPushButton::clicked, this, &TfrmImpressos::btnVisualizarClick);
    ErrorBoundary::connect(m_print, &QPushButton::clicked, this, &TfrmImpressos::btnImprimirClick);
    ErrorBoundary::connect(close, &QPushButton::clicked, this, &QWidget::close);
    // found reads the code and loads the details. notFound and cleared both reset m_codigo to 0
    // and empty the details; only notFound warns.
    ErrorBoundary::connect(m_internacao, &TQXLockup::found, this, &TfrmImpressos::admissionFound);
    ErrorBoundary::connect(m_internacao, &TQXLockup::notFound, this, &TfrmImpressos::admissionNotFound);
    ErrorBoundary::connect(m_internacao, &TQXLockup::cleared, this, [this] {
        m_codigo = 0;
        showDetails(false);
    });
}

// Fills the detail edits from the admission summary of m_codigo, or empties them and resets
// m_convenio when found is false. A true call whose query returns nothing falls back to the false
// path, so text from an earlier admission is not left behind.
void TfrmImpressos::showDetails(bool found)
{
    if (!found) {
        for (QLineEdit *edit : std::as_const(m_details))
            edit->clear();
        m_convenio = 0;
        return;
    }
    const std::optional<AdmissionSummary> s
        = AdmissionSummaryQuery(session().conecta().SQLCnPrincipal()).find(m_codigo);
    if (!s) {
        showDetails(false);
        return;
    }
    // Kept for printForms, which compares it with ConvenioLaudoAih.
    m_convenio = s->cdConvenio;
    const QString moment = QStringLiteral("dd/MM/yyyy hh:mm");
    // Same order as the details table in the constructor. Room and bed numbers of 0 or below show
    // as empty: quarto 12 shows "12", quarto 0 shows nothing.
    const QStringList texts {s->medico,
                             s->convenio,
                             s->setor,
                             s->especialidade,
                             s->tipoAposento,
                             s->quarto > 0 ? QString::number(s->quarto) : QString(),
                             s->leito > 0 ? QString::number(s->leito) : QString(),
                             s->dtInternacao.toString(moment),
                             s->dtAlta.toString(moment),
                             s->descricaoQuarto,
                             s->descricaoLeito};
    // texts.value(i) gives an empty string past the end of the list, so any edit without a text is
    // blanked rather than indexed out of range.
    for (int i = 0; i < m_details.size(); ++i)
        m_details.at(i)->setText(texts.value(i));
}

void TfrmImpressos::admissionFound()
{
    // The code is taken from the lookup first, because showDetails queries by m_codigo.
    m_codigo = m_internacao->intCode();
    showDetails(true);
}

void TfrmImpressos::admissionNotFound()
{
    m_codigo = 0;
    showDetails(false);
    // Warns, then returns focus to the lookup's code edit so another code can be typed.
    Dialogs::warning(QStringLiteral("Internamento não localizado, verifique!"), {}, this);
    CheckSequence::focus(m_internacao->codeEdit());
}

void TfrmImpressos::selectAll()
{
    FormFrames::select(m_frames, FormFrames::Selection::All);
}

void TfrmImpressos::selectNone()
{
    FormFrames::select(m_frames, FormFrames::Selection::None);
}

void TfrmImpressos::invertSelection()
{
    FormFrames::select(m_frames, FormFrames::Selection::Invert);
}

// Previews (print false) or prints every checked form for m_codigo; pressed is handed to
// ButtonsBusy for the length of the call.
void TfrmImpressos::printForms(QPushButton *pressed, bool print)
{
    ButtonsBusy busy({pressed});
    const bool anyForm
        = std::any_of(m_frames.cbegin(), m_frames.cend(), [](TFrameCheckBox *f) { return f->Checked(); });
    // With no general frame and neither SUS frame checked, nothing runs and the user is warned.
    if (!anyForm && !m_laudoSus->Checked() && !m_mudanca->Checked()) {
        Dialogs::warning(QStringLiteral("É necessário selecionar ao menos um impresso, verifique!"), {}, this);
        return;
    }
    try {
        if (m_laudoSus->Checked()) {
            // The AIH medical report replaces the SUS report only when the admission's insurer is
            // ConvenioLaudoAih and the installation is InstalacaoLaudoAih. Without a found
            // admission m_convenio is 0, so ImprimeLaudoSUS is chosen.
            const bool aih
                = m_convenio == ConvenioLaudoAih && services().cadastros.GetQXCODCLIENTE() == InstalacaoLaudoAih;
            ExecutaImpresso(aih ? QStringLiteral("ImprimeLaudoMedicoAIH") : QStringLiteral("ImprimeLaudoSUS"), print,
                            m_laudoSus->Quantidade(), m_codigo);
        }
        if (m_mudanca->Checked())
            ExecutaImpresso(QStringLiteral("ImprimeMudancaProcedimentoSUS"), print, m_mudanca->Quantidade(), m_codigo);
        // General forms run after the SUS ones, in m_frames order. Each frame's form number is
        // mapped to an operation by FormPrinter::operationOfForm and run with that frame's
        // Quantidade().
        for (TFrameCheckBox *frame : std::as_const(m_frames)) {
            if (frame->Checked())
                ExecutaImpresso(FormPrinter::operationOfForm(frame->NumForm()), print, frame->Quantidade(), m_codigo);
        }
    } catch (const std::exception &error) {
        // The forms after a failed one are not printed.
        Application::reportException(error);
    }
}

// Preview takes the same checks and order as printing, with print set to false.
void TfrmImpressos::btnVisualizarClick()
{
    printForms(m_preview, false);
}

void TfrmImpressos::btnImprimirClick()
{
    printForms(m_print, true);
}

} // namespace corvalis
