#pragma once

#include <QDateTime>
#include <QString>

namespace corvalis {

class Connection;
class FormPrinter;

// Where a stay is: insurer, specialty, physician, sector, room and bed (codes).
struct AdmissionPlacement
{
    int insurer = 0;
    int specialty = 0;
    int physician = 0;
    int sector = 0;
    int room = 0;
    int bed = 0;
};

// A new admission: the patient, where the stay begins and when.
struct NewAdmission
{
    int patient = 0;
    AdmissionPlacement placement;
    QDateTime moment;
    bool printForms = false; // run the printing step once it is written
    int admissionType = 0; // 0: the admission has no type
};

// Where a patient discharged by transfer to another institution went.
struct TransferDestination
{
    int discharge = 0; // CD_ALTA
    int city = 0; // 0: none
    int existingId = 0; // 0: a new row
    QString reason;
    QString institution;
};

// The operations that open, move, correct and date admissions. Each writes
// in one transaction: all of it or nothing. Moving a patient into a bed
// locks the bed and checks it again inside that transaction, so two
// workstations can never put two patients in one bed; a bed taken meanwhile
// is refused with AdmissionRefused.
class AdmissionMovements
{
public:
    // The printer may be null: nothing is printed then.
    AdmissionMovements(Connection &connection, int userCode, FormPrinter *printer = nullptr);

    // A new admission with its three opening movements (physician, sector,
    // room and bed) and its snapshot; then, when printForms, the printing
    // step. Answers the new admission code.
    int NovaInternacao(const NewAdmission &request);

    // Records what changed as history, dated at the moment of the transfer
    // (now when none is given). With nothing changed nothing is written.
    int TransfereInternacao(int admission, const AdmissionPlacement &to, const QDateTime &moment = {});

    // Corrections without history: the current rows are changed in place and
    // their DT_MOVIMENTO is kept. A new bed must be free from the moment the
    // corrected movement took effect; bed 0 keeps the current bed.
    void EditaInternacao(int admission, const AdmissionPlacement &to);

    // The shared write of a new admission (code 0: the request's patient) and
    // of a transfer (the admission's code: placement and moment only).
    int GravaInternacao(int admission, const NewAdmission &request);

    // The discharge moment on the admission, inside the caller's transaction.
    void GravaDataAlta(int admission, const QDateTime &moment);

    // Corrections after discharge.
    void AlteraConvenioInternacao(int admission, int insurer);
    void AlteraEspecialidadeInternacao(int admission, int specialty);
    void AlteraMedicoInternacao(int admission, int physician);
    void AlteraDataAlta(int admission, int discharge, const QDateTime &moment);
    // A blank death certificate number keeps the one recorded.
    void AlteraTipoAlta(int discharge, int dischargeType, const QString &deathCertificate);
    // Inserts (existingId 0) or updates the destination of a discharge by
    // transfer to another institution; answers the row's ID.
    int GravaAltaTransferencia(const TransferDestination &destination);

    // Moments of movements, snapshots and discharges are kept to the minute.
    static QDateTime toMinute(const QDateTime &moment);

    // The sector in force is always the sector of the room: a room of
    // another sector is refused.
    static bool roomInSector(Connection &connection, int room, int sector);

    // Inside the caller's transaction: locks the bed and refuses it
    // (AdmissionRefused) unless it is free at the moment and no other stay
    // begins in it later; the admission's own stay does not count.
    void ensureBedFree(int room, int bed, const QDateTime &moment, int ownAdmission);

private:
    int insertAdmission(const NewAdmission &request);
    int moveAdmission(int admission, const AdmissionPlacement &to, const QDateTime &moment);
    void insertMovement(int admission, const QString &kind, int value1, const QVariant &value2, const QDateTime &moment,
                        int &log);

    Connection &m_connection;
    int m_userCode;
    FormPrinter *m_printer;
};

} // namespace corvalis
