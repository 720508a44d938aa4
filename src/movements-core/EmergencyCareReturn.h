#pragma once

#include "services/Recusa.h"
#include "types/DischargeType.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvalis {

class Connection;
class TFrmConecta;

// One admission transferred to emergency care, as the return screen lists
// it, with the discharge the clerk prepares for it.
struct EmergencyReturnRow
{
    int id = 0; // INT_INTERNACAO_PATENDIMENTO.ID
    int admission = 0; // CD_INTERNACAO
    int patient = 0; // CD_CLIENTE
    QString patientName; // NM_CLIENTE: code " - " name
    QDateTime admittedAt; // DT_INTERNACAO
    QDateTime transferDischargeAt; // DT_ALTA of the transfer discharge
    int transferDischarge = 0; // CD_ALTA
    int attendance = 0; // CD_PRONTO_ATENDIMENTO
    QDateTime transferredAt; // DT_MOVIMENTO
    bool marked = false; // ALTERADO "T"
    int dischargeType = 0; // ALTA_CD_TIPO_ALTA
    QString deathCertificate; // ALTA_NR_DOC_OBITO
    QDateTime dischargeAt; // ALTA_DT_ALTA
    QString state; // ALTA_ESTADO
    int city = 0; // ALTA_CIDADE
    QString reason; // ALTA_MOTIVO
    QString institution; // ALTA_INSTITUICAO
};

struct EmergencyReturnResult
{
    int returned = 0; // rows written, in grid order
    std::optional<Recusa> refusal; // why the next row was not (nothing of it written)
    QStringList exportFailures; // SUS accounts still owed
};

// Brings transferred admissions back from emergency care: the attendance and
// the link go, the admission is an inpatient one again, the transfer
// discharge gives way to a proper discharge (the admission's earlier
// discharges and returns stay) and the stock movements come back. Each row
// is one transaction.
class EmergencyCareReturn
{
public:
    static const QString ConfirmQuestion; // the summary question, with the two status texts

    EmergencyCareReturn(TFrmConecta &conecta, int userCode);

    // Years present in the transfers' moments, newest first.
    QList<int> years();
    static QStringList monthNames();
    // The transfers of a month (1 to 12), by admission moment and patient name.
    QList<EmergencyReturnRow> filter(int year, int month);
    // Marking a row: refused when its attendance was billed.
    std::optional<Recusa> canMark(const EmergencyReturnRow &row);
    static bool deathType(int dischargeType) { return DischargeType::isDeath(dischargeType); }
    static bool transferType(int dischargeType) { return dischargeType == DischargeType::TransferToAnotherInstitution; }

    // The checks of "Confirma" over the marked rows in order; the first that
    // fails.
    std::optional<Recusa> validate(const QList<EmergencyReturnRow> &rows);
    // Checks every marked row, then writes them one by one, each in its own
    // transaction checked again under lock; stops at the first refused row.
    EmergencyReturnResult confirm(const QList<EmergencyReturnRow> &rows);

private:
    std::optional<Recusa> check(const EmergencyReturnRow &row, const QDateTime &now);
    void write(const EmergencyReturnRow &row);

    TFrmConecta &m_conecta;
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
