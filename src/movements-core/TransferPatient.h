#pragma once

#include "services/Recusa.h"
#include "types/QxTypes.h"

#include <QDateTime>

#include <optional>

namespace corvalis {

class Connection;

// What the transfer screen confirms: the admission's configuration as the
// clerk left it.
struct PedidoTransferencia
{
    int internacao = 0;
    int convenio = 0;
    int especialidade = 0;
    int medico = 0;
    int setor = 0;
    int quarto = 0;
    int leito = 0;
};

// The transfer (TfrmTransferenciaPacientesInternados) without its screen:
// its checks in order and TransfereInternacao at the moment of the bed check,
// which is also the moment the new movements carry.
class TransferPatient
{
public:
    static const QString MensagemSucesso; // "Transferência concluída"
    static const QString PerguntaCancelar; // "Confirma o cancelamento da alteração ?"

    TransferPatient(Connection &connection, int userCode);

    // Leaving the admission field: "Internação não encontrada !" for a code
    // that names no admission.
    std::optional<Recusa> load(int internacao);
    // The checks of "Confirma", in order, with the bed looked at `momento`.
    std::optional<Recusa> validate(const PedidoTransferencia &pedido, const QDateTime &momento);
    // Checks and transfers at one moment (now when none is given: the
    // screen's case); throws OperacaoRecusada when a check fails, also inside
    // the transaction when another workstation took the bed meanwhile.
    // Answers the moment of the transfer.
    QDateTime confirm(const PedidoTransferencia &pedido, const QDateTime &momento = {});

    // "OCUPADO", "INTERDITADO", "INATIVO", empty for a free bed.
    static QString bedStatusName(TStatusLeito status);

private:
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
