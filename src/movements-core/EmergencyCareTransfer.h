#pragma once

#include "AdmissionDetails.h"
#include "services/Recusa.h"
#include "services/TypedMoment.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;
class TFrmConecta;

// What the transfer screen confirms.
struct EmergencyTransferRequest
{
    int admission = 0;
    TypedMoment moment; // "Data/Hora da transf.:", read by the screen
    int attendanceType = 0; // "Tipo de Atendimento:" code, 0 when none chosen
    int accident = 99; // "Acidente de Trabalho:" code
};

// Leaving the admission field: the details (when found) and what the screen
// asks or tells, in the order it does.
struct EmergencyTransferLoad
{
    AdmissionDetails details;
    bool askDischarged = false; // "Este internamento encontra-se encerrado, ..."
    std::optional<Recusa> refusal; // not found, or billed
};

struct EmergencyTransferResult
{
    int dischargeCode = 0;
    int attendanceCode = 0;
    int stockMovements = 0; // stock movements moved to the attendance
    bool exportRemovalPending = false; // the SUS account's removal is still owed
    QString exportFailure;
};

// Moves an admission to the emergency-care unit: a discharge of type 12
// marking it as an emergency-care case (its link row written by the
// database), the attendance for the same patient, and the stock movements
// charged to the admission moved to the attendance. The admission's earlier
// discharges and returns stay; all of it is one transaction.
class EmergencyCareTransfer
{
public:
    static const QString SuccessMessage; // "Transferência concluída com sucesso!"
    static const QString CancelQuestion; // "Deseja abandonar as alterações?"
    static const QString DischargedQuestion; // "Este internamento encontra-se encerrado, ..."
    static const QString DischargedTitle; // "Internamento com alta!"

    EmergencyCareTransfer(TFrmConecta &conecta, int userCode);

    EmergencyTransferLoad load(int admission);
    // The checks of "Gravar", in order.
    std::optional<Recusa> validate(const EmergencyTransferRequest &request);
    // Checks again under the admission's lock (billing included) and writes;
    // throws OperacaoRecusada or DatabaseError, leaving nothing written.
    EmergencyTransferResult confirm(const EmergencyTransferRequest &request);

    // The physician an attendance type is charged to: the billing module's
    // for removals, exams, SADT, chemotherapy, radiotherapy, renal therapy and
    // others; the admission's otherwise (none chosen included).
    static bool billingPhysician(int attendanceType);

private:
    std::optional<Recusa> check(const EmergencyTransferRequest &request, const AdmissionDetails &details);

    TFrmConecta &m_conecta;
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
