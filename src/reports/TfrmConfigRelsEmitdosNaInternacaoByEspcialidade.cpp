/*
 * Lets the user choose which catalogue forms are ticked, and how many copies each gets, for one
 * specialty code. When the FormsByAdmissionType setting is on, the code is an admission type
 * instead. A TQXLockup holds the code; when it finds an active record, codeFound loads the stored
 * set from FormSetStore and showSet copies it onto the TFrameRelCopias frames. Saving reads the
 * frames back through tickedSet and writes them for the code. FormSetFrames converts in both
 * directions and counts frames without a form number, and each such frame gets its own message.
 */
#include "TfrmConfigRelsEmitdosNaInternacaoByEspcialidade.h"

#include "FormCatalogue.h"
#include "FormFrames.h"
#include "FormSetFrames.h"
#include "FormSetStore.h"
#include "ReportLookups.h"
#include "db/TFrmConecta.h"
#include "services/BaseServices.h"
#include "services/Session.h"
#include "services/SystemSettings.h"
#include "ui/Application.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TFrameRelCopias.h"
#include "ui/controls/TQXLockup.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Snapshots each frame's form number, tick and copies, in frame order, for FormSetFrames.
QList<FormSetFrames::Frame> statesOf(const QList<TFrameRelCopias *> &frames)
{
    QList<FormSetFrames::Frame> states;
    for (const TFrameRelCopias *f : frames)
        states.append({f->NumForm(), f->Checked(), f->Copias()});
    return states;
}

} // namespace

TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::TfrmConfigRelsEmitdosNaInternacaoByEspcialidade(Session &session,
                                                                                                 QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmConfigRelsEmitdosNaInternacaoByEspcialidade"));
    setWindowTitle(QStringLiteral("Configuração de impressos emitidos na internação por especialidade"));
    // Read once here. The lookup definition, the field label and the choice between load and save
    // methods all follow this flag for the life of the screen.
    m_byType = services().config.flag(SystemSettings::FormsByAdmissionType);

    auto *layout = new QVBoxLayout(this);
    auto *key = new QFormLayout;
    m_code = new TQXLockup(session.conecta().SQLCnPrincipal(),
                           m_byType ? ReportLookups::admissionTypes() : ReportLookups::specialties(), this);
    m_code->setObjectName(QStringLiteral("QXLkpCodigo"));
    key->addRow(m_byType ? QStringLiteral("Tipo de internamento") : QStringLiteral("Especialidade"), m_code);
    layout->addLayout(key);

    auto *quick = new QGroupBox(QStringLiteral("Opções de trabalho rápido"), this);
    auto *quickRow = new QHBoxLayout(quick);
    QPushButton *all = FormFrames::button(QStringLiteral("Marcar todos"), "btnMarcarTodos", quick);
    QPushButton *none = FormFrames::button(QStringLiteral("Desmarcar todos"), "btnDesmarcarTodos", quick);
    QPushButton *invert = FormFrames::button(QStringLiteral("Inverter seleção"), "btnInverterSelecao", quick);
    quickRow->addWidget(all);
    quickRow->addWidget(none);
    quickRow->addWidget(invert);
    quickRow->addStretch();
    layout->addWidget(quick);

    auto *forms = new QGroupBox(QStringLiteral("Impressos"), this);
    auto *grid = new QGridLayout(forms);
    // The installation code decides each frame's form number through FormCatalogue::numberFor.
    const int installation = services().cadastros.GetQXCODCLIENTE();
    // Frames are named FrameRelCopias1, FrameRelCopias2 and so on in catalogue order, and each is
    // titled with its entry's configuration title.
    m_frames = FormFrames::place<TFrameRelCopias>(
        grid, installation, [](const FormCatalogue::Entry &e) { return e.configurationTitle; },
        QStringLiteral("FrameRelCopias"));
    layout->addWidget(forms);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton *save = FormFrames::button(QStringLiteral("&Gravar"), "btnGravar", this);
    QPushButton *close = FormFrames::button(QStringLiteral("&Fechar"), "btnFechar", this);
    buttons->addWidget(save);
    buttons->addWidget(close);
    layout->addLayout(buttons);

    ErrorBoundary::connect(all, &QPushButton::clicked, this,
                           &TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::selectAll);
    ErrorBoundary::connect(none, &QPushButton::clicked, this,
                           &TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::selectNone);
    ErrorBoundary::connect(invert, &QPushButton::clicked, this,
                           &TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::invertSelection);
    ErrorBoundary::connect(save, &QPushButton::clicked, this,
                           &TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::btnGravarClick);
    ErrorBoundary::connect(close, &QPushButton::clicked, this, &QWidget::close);
    ErrorBoundary::connect(m_code, &TQXLockup::found, this,
                           &TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::codeFound);
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::selectAll()
{
    FormFrames::select(m_frames, FormFrames::Selection::All);
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::selectNone()
{
    FormFrames::select(m_frames, FormFrames::Selection::None);
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::invertSelection()
{
    FormFrames::select(m_frames, FormFrames::Selection::Invert);
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::tellFramesWithoutNumber(int count)
{
    // Shows one message per frame, so three frames without a number show the same dialog three
    // times.
    for (int i = 0; i < count; ++i)
        Dialogs::information(FormSetFrames::FrameWithoutNumber, {}, this);
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::codeFound()
{
    // Returns early while btnGravarClick re-runs the lookup, so the ticks about to be saved are
    // not overwritten. It also returns early for an inactive record, which gets no set loaded.
    if (m_saving || !m_code->ActiveRecord())
        return;
    if (m_byType)
        CarregaRelsPosInternacaoByTPInternamento(m_code->intCode());
    else
        CarregaRelsPosInternacaoByEspecialidade(m_code->intCode());
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::showSet(const TRelImpressosInternacao &set)
{
    int missing = 0;
    // The loop below assumes shown holds one state for each frame, at the same index as in
    // m_frames.
    const QList<FormSetFrames::Frame> shown = FormSetFrames::show(set, statesOf(m_frames), &missing);
    tellFramesWithoutNumber(missing);
    for (int i = 0; i < m_frames.size(); ++i) {
        m_frames.at(i)->setChecked(shown.at(i).checked);
        m_frames.at(i)->setCopias(shown.at(i).copies);
    }
}

TRelImpressosInternacao TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::tickedSet()
{
    int missing = 0;
    // The saved set is built only from the frames' current states, not from what was last loaded.
    const TRelImpressosInternacao set = FormSetFrames::collect(statesOf(m_frames), &missing);
    tellFramesWithoutNumber(missing);
    return set;
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::CarregaRelsPosInternacaoByEspecialidade(int code)
{
    // Each call opens a FormSetStore on the main connection just for this one read.
    showSet(FormSetStore(session().conecta().SQLCnPrincipal()).GetRelsPosInternacaoByEspecialidade(code));
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::CarregaRelsPosInternacaoByTPInternamento(int code)
{
    showSet(FormSetStore(session().conecta().SQLCnPrincipal()).GetRelsPosInternacaoByTPInternamento(code));
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::GravaRelsPosInternacaoByEspecialidade(int code)
{
    FormSetStore(session().conecta().SQLCnPrincipal()).SetRelsPosInternacaoByEspecialidade(code, tickedSet());
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::GravaRelsPosInternacaoByTPInternamento(int code)
{
    FormSetStore(session().conecta().SQLCnPrincipal()).SetRelsPosInternacaoByTPInternamento(code, tickedSet());
}

void TfrmConfigRelsEmitdosNaInternacaoByEspcialidade::btnGravarClick()
{
    // The ButtonsBusy object lives until the method returns, on every path including the early
    // returns.
    ButtonsBusy busy({});
    try {
        // A code of 0 or less is refused before any lookup is made.
        const int code = m_code->intCode();
        if (code <= 0) {
            Dialogs::information(QStringLiteral("Você deve informar o código!"), {}, this);
            CheckSequence::focus(m_code->codeEdit());
            return;
        }
        {
            // Looked up again without showing the stored set over the frames ticked.
            const QScopedValueRollback<bool> saving(m_saving, true);
            // The rollback sets m_saving only for this block, so codeFound returns early if found
            // fires during FindRecord. It restores false even if FindRecord throws.
            m_code->FindRecord(false);
        }
        // A code of no register is refused as the field refuses it.
        if (!m_code->isFound()) {
            Dialogs::information(m_code->definition().notFoundMessage, {}, this);
            CheckSequence::focus(m_code->codeEdit());
            return;
        }
        // An inactive record is refused, matching codeFound, which loads nothing for one.
        if (!m_code->ActiveRecord()) {
            Dialogs::information(QStringLiteral("Este item esta desativado, verifique!"), {}, this);
            CheckSequence::focus(m_code->codeEdit());
            return;
        }
        // The same flag that chose the lookup picks which store method receives the set.
        if (m_byType)
            GravaRelsPosInternacaoByTPInternamento(code);
        else
            GravaRelsPosInternacaoByEspecialidade(code);
        Dialogs::information(QStringLiteral("Dados atualizados com sucesso"), {}, this);
        CheckSequence::focus(m_code->codeEdit());
    } catch (const std::exception &error) {
        Application::reportException(error);
    }
}

} // namespace corvalis
