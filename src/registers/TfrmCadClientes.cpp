/*
 * Patient register built on the generic register with the patients definition. It adds a coloured
 * status line, refreshed at construction, when a record loads and when a new one is prepared. It
 * also remembers the key of the last saved record, so patientCode still answers after a new
 * patient is saved.
 */
#include "TfrmCadClientes.h"

#include "definitions/CadastroDefinicoes.h"
#include "definitions/StatusCliente.h"

#include <QLabel>

namespace corvalis {

TfrmCadClientes::TfrmCadClientes(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::patients(), parent)
{
    setObjectName(QStringLiteral("frmCadClientes"));
    showStatus();
}

int TfrmCadClientes::getStatusCliente()
{
    // A new record has no stored patient to look up.
    if (isNewRecord())
        return StatusCliente::SemCliente;
    // The status is read from the stored record's REGISTRO, not from the field on screen.
    return StatusCliente::getStatusCliente(store().connection(),
                                           store().record().value(QStringLiteral("REGISTRO")).toInt());
}

int TfrmCadClientes::patientCode() const
{
    const int shown = value(QStringLiteral("REGISTRO")).toInt();
    // A new record shows no positive code in REGISTRO, so the code falls back to the key of the
    // last save, or 0 before any save.
    return shown > 0 ? shown : m_ultimoGravado;
}

void TfrmCadClientes::recordLoaded()
{
    showStatus();
}

void TfrmCadClientes::newRecordPrepared()
{
    showStatus();
}

void TfrmCadClientes::afterSave()
{
    // The first value of the saved key is kept; an empty key gives 0.
    m_ultimoGravado = store().lastSavedKey().value(0).toInt();
}

void TfrmCadClientes::showStatus()
{
    QString text;
    QString colour;
    switch (getStatusCliente()) {
    case StatusCliente::Internado:
        text = QStringLiteral("Status: INTERNADO - este cliente possui uma internação em aberto.");
        colour = QStringLiteral("#8a1c1c");
        break;
    case StatusCliente::Falecido:
        text = QStringLiteral("Status: FALECIDO - este cliente possui registro de falecimento.");
        colour = QStringLiteral("#444444");
        break;
    case StatusCliente::Inativo:
        text = QStringLiteral("Status: INATIVO - este cliente encontra-se desativado.");
        colour = QStringLiteral("#8a5a00");
        break;
    case StatusCliente::Liberado:
        text = QStringLiteral("Status: LIBERADO - cliente sem internação em aberto.");
        colour = QStringLiteral("#1c5e20");
        break;
    // SemCliente and any other value leave the text empty, which hides the label below.
    default:
        break;
    }
    lblStatus()->setText(text);
    lblStatus()->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
    lblStatus()->setVisible(!text.isEmpty());
}

} // namespace corvalis
