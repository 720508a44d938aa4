#pragma once

#include "services/Recusa.h"
#include "services/TypedMoment.h"

#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// What the correction screen confirms: the corrected configuration, and the
// admission's start as shown ("Data:", "Hora:").
struct PedidoCorrecao
{
    int internacao = 0;
    int convenio = 0;
    int especialidade = 0;
    int medico = 0;
    int setor = 0;
    int quarto = 0;
    int leito = 0;
    TypedMoment momento; // the date and time fields, read by the screen
};

// Corrections without history (TfrmAlteraInternamento) without the screen:
// its checks in order and EditaInternacao, which overwrites the current rows
// in place. A new bed must be free from the moment the corrected room-and-bed
// row took effect (the admission's start when it never moved), not only at
// the admission's start: that is when it will hold the patient.
class CorrectAdmission
{
public:
    static const QString MensagemSucesso; // "Alteração concluída!"
    static const QString PerguntaCancelar; // "Confirma o cancelamento da alteração?"

    CorrectAdmission(Connection &connection, int userCode);

    // Leaving the admission field (also the date correction screen's).
    std::optional<Recusa> load(int internacao);
    std::optional<Recusa> validate(const PedidoCorrecao &pedido);
    // Checks again under locks and corrects; throws OperacaoRecusada or
    // DatabaseError, writing nothing.
    void confirm(const PedidoCorrecao &pedido);

private:
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
