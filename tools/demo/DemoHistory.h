#pragma once

#include <QDateTime>

namespace corvalis {

class TFrmConecta;

// Months of admissions for the demo hospital, made through the desk's own
// operations (admission, transfer, discharge with its SUS export, return
// after discharge, cancellation) in the order a desk would have made them:
// patients arrive at random, stay a few days in a bed of their specialty,
// some move to another bed or physician, most go home, some die or are
// removed to another institution, a few admissions are cancelled, some
// recent discharges return. The bed map, the census and the statistics then
// have a real history to show, and some patients are in hospital now.
// Deterministic for a seed, apart from the moment it runs.
class DemoHistory
{
public:
    struct Resumo
    {
        int internacoes = 0;
        int transferencias = 0;
        int altas = 0;
        int obitos = 0;
        int remocoes = 0;
        int retornos = 0;
        int cancelamentos = 0;
        int internados = 0; // in hospital at the end
        int recusas = 0; // operations the desk refused on the way
    };

    DemoHistory(TFrmConecta &conecta, int userCode);

    // History from `meses` months before `ate` (now when not given) up to it.
    Resumo gerar(int meses = 3, quint32 semente = 20260415, const QDateTime &ate = {});

private:
    TFrmConecta &m_conecta;
    int m_userCode;
};

} // namespace corvalis
