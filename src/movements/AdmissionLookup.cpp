/*
 * Builds the admission-code lookup on the main connection with the admission query. Its search
 * goes to the patient search, filtered to inpatients, with this field as the target the search
 * writes back to.
 */
#include "AdmissionLookup.h"

#include "MovementLookups.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QToolButton>

namespace corvalis {

AdmissionLookup::AdmissionLookup(Session &session, QWidget *owner, QWidget *parent)
    : TQXLockup(session.conecta().SQLCnPrincipal(), MovementLookups::admission(), parent)
    , m_session(session)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    setMessagesEnabled(false);
    setSearchHandler([this] { search(); });
    searchButton()->setToolTip(QStringLiteral("Pesquisar clientes internados (F6)"));
}

void AdmissionLookup::search()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoInternacao = this;
    opcoes.filtro = TFiltroPesquisaCliente::Internados;
    // Without an owner, the search opens over this field's own window.
    TfrmPesquisaClientesNovo::search(m_session, m_owner ? m_owner : window(), opcoes);
}

} // namespace corvalis
