/*
 * Prints an attendance's form without showing a window. The constructor chooses the report by
 * kind, and values adds the attendance code under two parameter names. The static
 * ImprimeProntoAtendimento creates a form on the stack, prints or previews it, and the form goes
 * away when the call returns.
 */
#include "TfrmImpProntoAtendimento.h"

#include "EmergencyCareAttendanceForm.h"
#include "ExamRequestForm.h"

namespace corvalis {

namespace {

std::unique_ptr<ReportType> formOfKind(int tipo)
{
    // Kind 11 gives the exam request form. Every other kind, including the default 0, gives the
    // emergency-care form.
    if (tipo == TfrmImpProntoAtendimento::TipoSolicitacaoExames)
        return std::make_unique<ExamRequestForm>();
    return std::make_unique<EmergencyCareAttendanceForm>();
}

} // namespace

TfrmImpProntoAtendimento::TfrmImpProntoAtendimento(Session &session, QWidget *parent, int tipo)
    : TfrmModeloRelatorio(session, formOfKind(tipo), parent)
{
    setAttribute(Qt::WA_DontShowOnScreen);
}

ReportValues TfrmImpProntoAtendimento::values() const
{
    // The base values are kept and the attendance code is added as both COD_ID and CD_ATENDIMENTO.
    ReportValues v = TfrmModeloRelatorio::values();
    v.set(QStringLiteral("COD_ID"), QString::number(m_atendimento));
    v.set(QStringLiteral("CD_ATENDIMENTO"), QString::number(m_atendimento));
    return v;
}

void TfrmImpProntoAtendimento::ImprimeProntoAtendimento(int atendimento, bool imprimir)
{
    // The code must be set before generate, because values reads it.
    m_atendimento = atendimento;
    generate(imprimir, 1);
}

void TfrmImpProntoAtendimento::ImprimeProntoAtendimento(Session &session, QWidget *owner, int atendimento, int tipo,
                                                        int, bool imprimir)
{
    TfrmImpProntoAtendimento form(session, owner, tipo);
    form.ImprimeProntoAtendimento(atendimento, imprimir);
}

} // namespace corvalis
