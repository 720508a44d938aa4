/*
 * Builds the interdiction type selector, the room and bed fields and the room search button on the
 * owner widget, and reads them back as a letter and codes. search fills the room, and the bed when
 * one is wanted, through the room and bed search dialog. showRoom then fills the room's type and
 * sector from InterdictionItems on the main connection.
 */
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
    m_quarto = ScreenFields::lineEdit(owner, "edtQuarto");
    m_botaoQuarto = new QToolButton(owner);
    m_botaoQuarto->setObjectName(QStringLiteral("btnPesquisaQuarto"));
    m_botaoQuarto->setText(QStringLiteral("..."));
    m_leito = ScreenFields::lineEdit(owner, "edtLeito");
    m_tipoQuarto = ScreenFields::lineEdit(owner, "edtTipoQuarto");
    m_setorQuarto = ScreenFields::lineEdit(owner, "edtSetorQuarto");
}

char InterdictionFields::letter() const
{
    const QString texto = m_tipo->currentText().trimmed().toUpper();
    // Upper-cased first letter of the chosen text: "LEITO" gives 'L', "QUARTO" 'Q', "SETOR" 'S'.
    // No current item or blank text gives 0.
    return m_tipo->currentIndex() < 0 || texto.isEmpty() ? 0 : texto.at(0).toLatin1();
}

int InterdictionFields::roomCode() const
{
    // toInt gives 0 for empty or non-numeric text such as "12a", so a code of 0 or less means
    // nothing chosen.
    return m_quarto->text().trimmed().toInt();
}

int InterdictionFields::bedCode() const
{
    return m_leito->text().trimmed().toInt();
}

bool InterdictionFields::search(TQuartoLeitoPesquisa modo, const QDateTime &momento, bool comLeito)
{
    const bool escolhido
        = TfrmPesquisaQuartoLeito::search(m_session, m_owner, modo, momento, comLeito ? m_leito : nullptr, m_quarto);
    // Without a bed target, any earlier bed is cleared so it cannot stay next to a newly chosen
    // room.
    if (!comLeito)
        m_leito->clear();
    showRoom();
    // A search that was confirmed but left no positive room code still answers false.
    return escolhido && roomCode() > 0;
}

void InterdictionFields::showRoom()
{
    const InterdictionItems::Quarto q = InterdictionItems(m_session.conecta().SQLCnPrincipal()).roomDetails(roomCode());
    m_tipoQuarto->setText(q.tipo);
    m_setorQuarto->setText(q.setor);
}

void InterdictionFields::clear()
{
    for (QLineEdit *e : {m_quarto, m_leito, m_tipoQuarto, m_setorQuarto})
        e->clear();
}

} // namespace corvalis
