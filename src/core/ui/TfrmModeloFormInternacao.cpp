/*
 * Backs the admission screens with operation objects on the main connection, created on first use,
 * plus one printer shared by the whole process, a map from refusal fields to widgets, and the
 * confirm step. movements(), status() and medicalRecords() each build their object on the first
 * call and keep it for the window's lifetime. formPrinter() falls back to a printer that does
 * nothing while none is installed. confirmStep runs the checks and then the write with the buttons
 * busy, turns a refusal into a dialog plus focus, and reports any other failure.
 * GeraEstatisticaMensal generates and writes one month's statistics, with an optional progress
 * bar.
 */
#include "TfrmModeloFormInternacao.h"

#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "FormPrinter.h"
#include "MedicalRecordOperations.h"
#include "TEstatisticaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"

#include <QCoreApplication>
#include <QProgressBar>

namespace corvalis {

namespace {

// This printer is used whenever g_printer is null.
NoFormPrinter g_noPrinter;
// Every screen shares this pointer, and setFormPrinter changes it for all of them at once. The
// pointer is not owned, so the installed printer must outlive its use.
FormPrinter *g_printer = nullptr;

} // namespace

TfrmModeloFormInternacao::TfrmModeloFormInternacao(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{ }

TfrmModeloFormInternacao::~TfrmModeloFormInternacao() = default;

AdmissionMovements &TfrmModeloFormInternacao::movements()
{
    // AdmissionMovements receives the printer that is in force at this first call.
    if (!m_movimentos)
        m_movimentos = std::make_unique<AdmissionMovements>(session().conecta().SQLCnPrincipal(),
                                                            session().GetUserConnected(), &formPrinter());
    return *m_movimentos;
}

AdmissionStatus &TfrmModeloFormInternacao::status()
{
    if (!m_status)
        m_status = std::make_unique<AdmissionStatus>(session().conecta().SQLCnPrincipal());
    return *m_status;
}

MedicalRecordOperations &TfrmModeloFormInternacao::medicalRecords()
{
    if (!m_prontuarios)
        m_prontuarios = std::make_unique<MedicalRecordOperations>(session().conecta());
    return *m_prontuarios;
}

FormPrinter &TfrmModeloFormInternacao::formPrinter()
{
    return g_printer ? *g_printer : g_noPrinter;
}

void TfrmModeloFormInternacao::setFormPrinter(FormPrinter *printer)
{
    g_printer = printer;
}

void TfrmModeloFormInternacao::ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao)
{
    formPrinter().ExecutaImpresso(operacao, imprimir, copias, internacao);
}

QWidget *TfrmModeloFormInternacao::fieldWidget(Recusa::Campo field) const
{
    // A field that was never mapped, or whose widget has been destroyed (the QPointer turns null),
    // gives a null widget.
    return m_fieldMap.value(field).data();
}

void TfrmModeloFormInternacao::showRefusal(const Recusa &recusa)
{
    Dialogs::recusa(recusa, this);
    // The focus moves only after the dialog call returns.
    CheckSequence::focus(fieldWidget(recusa.campo));
}

bool TfrmModeloFormInternacao::confirmStep(const QList<QWidget *> &buttons,
                                           const std::function<std::optional<Recusa>()> &validate,
                                           const std::function<bool()> &confirm)
{
    std::optional<Recusa> refused;
    bool done = false;
    {
        // The busy state ends with this block, before the focus moves, so a refusal that names the
        // first button can focus it while it is enabled again.
        ButtonsBusy busy(buttons);
        try {
            // confirm runs only when validate refused nothing.
            refused = validate();
            if (!refused)
                done = confirm();
        } catch (const OperacaoRecusada &recusada) {
            refused = recusada.recusa();
        } catch (const AdmissionRefused &recusada) {
            // A refusal met while writing is handled like a check's refusal; AdmissionRefused
            // takes the title set through setRefusalTitle.
            refused = recusada.recusa(m_refusalTitle);
        } catch (const std::exception &error) {
            // Any other failure is reported and the step answers false without moving the focus;
            // leaving the block restores the buttons.
            ErrorBoundary::report(error, this);
            return false;
        }
        if (refused)
            Dialogs::recusa(*refused, this);
    }
    if (refused) {
        // A refusal naming ConfirmButton focuses the first button directly; any other field goes
        // through CheckSequence::focus, even when no widget is mapped for it.
        QWidget *focus = refused->campo == Recusa::Campo::ConfirmButton && !buttons.isEmpty()
            ? buttons.first()
            : fieldWidget(refused->campo);
        if (refused->campo == Recusa::Campo::ConfirmButton && focus)
            focus->setFocus(Qt::OtherFocusReason);
        else
            CheckSequence::focus(focus);
    }
    // The answer is true only when validate refused nothing and confirm ran and returned true.
    return done;
}

} // namespace corvalis

namespace corvalis {

void TfrmModeloFormInternacao::GeraEstatisticaMensal(quint16 Ano, quint16 Mes, QProgressBar *BarraProgresso)
{
    TEstatisticaInternacao::Progress progress;
    if (BarraProgresso) {
        // The bar runs from 0 to the maximum the generator announces, starting at 0.
        progress.start = [BarraProgresso](int maximum) {
            BarraProgresso->setRange(0, maximum);
            BarraProgresso->setValue(0);
        };
        progress.step = [BarraProgresso]() {
            BarraProgresso->setValue(BarraProgresso->value() + 1);
            // Processing events lets the bar repaint during a long run; other pending events are
            // handled here too.
            QCoreApplication::processEvents();
        };
    }
    TEstatisticaInternacao gerador(session().conecta().SQLCnPrincipal(), progress);
    // The month's data is generated first and written after.
    gerador.GeraDadosMes(Ano, Mes);
    gerador.GravaDadosMes();
}

} // namespace corvalis
