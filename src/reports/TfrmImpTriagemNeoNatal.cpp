/*
 * Builds the printed-report screen base around a NewbornScreeningForm, which it hands over as a
 * unique pointer at construction.
 */
#include "TfrmImpTriagemNeoNatal.h"

#include "NewbornScreeningForm.h"

namespace corvalis {

TfrmImpTriagemNeoNatal::TfrmImpTriagemNeoNatal(Session &session, QWidget *parent)
    : TfrmModeloRelatorioImpressos(session, std::make_unique<NewbornScreeningForm>(), parent)
{ }

} // namespace corvalis
