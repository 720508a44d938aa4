/*
 * A code lookup for admissions. A typed code is resolved through a stored-procedure query on the
 * main connection, and the patient's name is shown beside it. The lookup's own search is replaced
 * by the client search, filtered to admitted patients, with this lookup as its target.
 */
#include "TQXLockupInternacao.h"

#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QToolButton>

namespace corvalis {

namespace {

LookupDefinition definicao()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT * FROM PP_INT_GET_DETALHES_INTERNACAO(:CD_INTERNACAO)");
    l.nameFields = {QStringLiteral("NM_PACIENTE")};
    l.notFoundMessage = QStringLiteral("Internação não encontrada !");
    return l;
}

} // namespace

TQXLockupInternacao::TQXLockupInternacao(Session &session, QWidget *owner, QWidget *parent)
    : TQXLockup(session.conecta().SQLCnPrincipal(), definicao(), parent)
    , m_session(session)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("QXDBEdtBtnCD_INTERNAMENTO"));
    // The lookup shows no messages of its own when a code is not found.
    setMessagesEnabled(false);
    setSearchHandler([this] { pesquisar(); });
    searchButton()->setToolTip(QStringLiteral("Pesquisar clientes internados (F6)"));
}

void TQXLockupInternacao::pesquisar()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoInternacao = this;
    opcoes.filtro = TFiltroPesquisaCliente::Internados;
    // Without an owner, the search is parented to the top-level window that holds this lookup.
    TfrmPesquisaClientesNovo::pesquisar(m_session, m_owner ? m_owner : window(), opcoes);
}

} // namespace corvalis
