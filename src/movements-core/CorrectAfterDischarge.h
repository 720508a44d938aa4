#pragma once

#include "services/Recusa.h"
#include "services/TypedMoment.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvalis {

class TFrmConecta;
class Connection;

// What the screen shows of a discharged admission when it is loaded.
struct DadosPosAlta
{
    std::optional<Recusa> recusa;
    int convenio = 0;
    int especialidade = 0;
    int medico = 0;
    int cdAlta = 0; // 0: the admission has no discharge in force
    int tipoAlta = 0;
    QString docObito;
    QDateTime dtAlta;
    int idTransferencia = 0; // the destination row of a type 31 discharge, 0 when none
    QString estado;
    int cidade = 0;
    QString instituicao;
    QString motivo;
};

// What the screen confirms.
struct PedidoPosAlta
{
    bool carregada = false; // an admission is loaded on the screen
    int internacao = 0;
    int convenio = 0;
    int especialidade = 0;
    int medico = 0;
    int cdAlta = 0;
    int tipoAlta = 0;
    QString docObito;
    TypedMoment momento; // the date and time fields, read by the screen
    int idTransferencia = 0; // the loaded destination row, 0 when none was loaded
    QString estado;
    int cidade = 0;
    QString instituicao;
    QString motivo;
};

// Corrections after discharge (TfrmAlteraDadosInternacaoPosAlta) without
// the screen, available only when FL_ALTERA_MEDICO_INT_APOS_ALTA is "T": the
// insurer, specialty and physician of the admission and the discharge's type,
// certificate, moment and destination, overwritten in place in one
// transaction. An account already exported to SUS is exported again, so the
// billing clerk works from the corrected data.
class CorrectAfterDischarge
{
public:
    static const QString MensagemSucesso; // "Alteração efetuada com sucesso!"

    CorrectAfterDischarge(TFrmConecta &conecta, int userCode);

    // Opening the screen: refused unless the configuration allows it.
    std::optional<Recusa> open();
    DadosPosAlta load(int internacao);
    std::optional<Recusa> validate(const PedidoPosAlta &pedido);
    // Throws OperacaoRecusada or DatabaseError, writing nothing. Answers why
    // the SUS account could not be refreshed yet (empty when it was, or when
    // there is none).
    QString confirm(const PedidoPosAlta &pedido);

private:
    std::optional<Recusa> check(const PedidoPosAlta &pedido, const QDateTime &agora);

    TFrmConecta &m_conecta;
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
