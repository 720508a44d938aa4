#include "TfrmImpProntoAtendimento.h"

#include "EmergencyCareAttendanceForm.h"

namespace corvalis {

TfrmImpProntoAtendimento::TfrmImpProntoAtendimento(Session &session, QWidget *parent)
    : TfrmModeloRelatorio(session, std::make_unique<EmergencyCareAttendanceForm>(), parent)
{
    setAttribute(Qt::WA_DontShowOnScreen);
}

ReportValues TfrmImpProntoAtendimento::values() const
{
    ReportValues v = TfrmModeloRelatorio::values();
    v.set(QStringLiteral("COD_ID"), QString::number(m_atendimento));
    return v;
}

void TfrmImpProntoAtendimento::ImprimeProntoAtendimento(int atendimento, bool imprimir)
{
    m_atendimento = atendimento;
    generate(imprimir, 1);
}

} // namespace corvalis
