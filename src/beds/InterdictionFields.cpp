#include "InterdictionFields.h"

#include "InterdictionItems.h"
#include "ScreenFields.h"
#include "TfrmPesquisaQuartoLeito.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace corvalis {

InterdictionFields::InterdictionFields(Session &session, QWidget *owner)
    : QObject(owner)
    , m_session(session)
    , m_owner(owner)
{
    m_tipo = new QComboBox(owner);
    m_tipo->setObjectName(QStringLiteral("cbxTipo"));
    m_tipo->addItems({QStringLiteral("LEITO"), QStringLiteral("QUARTO"), QStringLiteral("SETOR")});
    m_quarto = ScreenFields::caixa(owner, "edtQuarto");
    m_botaoQuarto = new QToolButton(owner);
    m_botaoQuarto->setObjectName(QStringLiteral("btnPesquisaQuarto"));
    m_botaoQuarto->setText(QStringLiteral("..."));
    m_leito = ScreenFields::caixa(owner, "edtLeito");
    m_tipoQuarto = ScreenFields::caixa(owner, "edtTipoQuarto");
    m_setorQuarto = ScreenFields::caixa(owner, "edtSetorQuarto");
}

char InterdictionFields::letra() const
{
    const QString texto = m_tipo->currentText().trimmed().toUpper();
    return m_tipo->currentIndex() < 0 || texto.isEmpty() ? 0 : texto.at(0).toLatin1();
}

int InterdictionFields::codigoQuarto() const
{
    return m_quarto->text().trimmed().toInt();
}

int InterdictionFields::codigoLeito() const
{
    return m_leito->text().trimmed().toInt();
}

bool InterdictionFields::pesquisar(TQuartoLeitoPesquisa modo, const QDateTime &momento, bool comLeito)
{
    const bool escolhido
        = TfrmPesquisaQuartoLeito::pesquisar(m_session, m_owner, modo, momento, comLeito ? m_leito : nullptr, m_quarto);
    if (!comLeito)
        m_leito->clear();
    mostrarQuarto();
    return escolhido && codigoQuarto() > 0;
}

void InterdictionFields::mostrarQuarto()
{
    const InterdictionItems::Quarto q
        = InterdictionItems(m_session.conecta().SQLCnPrincipal()).roomDetails(codigoQuarto());
    m_tipoQuarto->setText(q.tipo);
    m_setorQuarto->setText(q.setor);
}

void InterdictionFields::limpar()
{
    for (QLineEdit *e : {m_quarto, m_leito, m_tipoQuarto, m_setorQuarto})
        e->clear();
}

} // namespace corvalis
