#pragma once

#include "services/Recusa.h"
#include "services/TypedMoment.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;
class TFrmConecta;

// What the return screen confirms.
struct PedidoRetorno
{
    int cdLog = 0; // the log entry the screen drew (0: one is made)
    int internacao = 0;
    int medico = 0;
    int setor = 0;
    int quarto = 0;
    int leito = 0;
    TypedMoment momento; // the date and time fields, read by the screen
};

// What loading an admission on the return screen gives: its details and the
// return prefilled (room and bed only when the former bed is free at the
// return moment).
struct DadosRetorno
{
    std::optional<Recusa> recusa;
    int paciente = 0;
    int convenio = 0;
    QDateTime dtAlta;
    int medico = 0;
    int setor = 0;
    int quarto = 0;
    int leito = 0;
};

struct ResultadoRetorno
{
    int cdAlta = 0;
    QDateTime momento;
    bool removeExportacao = false; // the admission's SUS account is to be removed
    bool remocaoPendente = false; // ... and the SUS database did not take it yet
    QString falhaRemocao;
};

// The return after discharge (TfrmRetornoAltaPacientes) without its screen:
// reopening a recent discharge of the same admission with a return record,
// fresh physician, sector and room-and-bed movements at the return moment
// (the bed locked and checked), the discharge date cleared and the SUS
// account, if any, removed. All of it in one transaction; the SUS side
// follows it as owed change.
class ReturnAfterDischarge
{
public:
    static const QString MensagemSucesso; // "Retorno de alta, realizado com sucesso!"
    static const QString PerguntaCancelar; // "Confirma o cancelamento do retorno de alta?"

    ReturnAfterDischarge(TFrmConecta &conecta, int userCode);

    // FL_QT_DIAS_RETORNO_ALTA as a number, 5 when it is not one.
    int returnDays();
    // The patient search's message: the configured days plus 20, and the
    // configured text as stored.
    QString searchMessage();

    // Leaving the admission field, with the return moment of the screen.
    DadosRetorno load(int internacao, const QDateTime &momento);
    // The checks of "Confirma", in order.
    std::optional<Recusa> validate(const PedidoRetorno &pedido);
    // Checks again under locks and writes; throws OperacaoRecusada or
    // DatabaseError, leaving everything as it was.
    ResultadoRetorno confirm(const PedidoRetorno &pedido);

    // A log entry for the return being prepared, and its removal when the
    // screen is cancelled or closed without a return.
    int reserveLog();
    void discardLog(int cdLog);

private:
    std::optional<Recusa> check(const PedidoRetorno &pedido, const QDateTime &agora);

    TFrmConecta &m_conecta;
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
