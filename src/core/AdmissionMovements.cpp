/*
 * Writes admissions, transfers, in-place corrections and discharge changes to the admission
 * tables. Every write through GravaInternacao or EditaInternacao runs its whole transaction inside
 * retryOnLockConflict. Each of these writes locks the patient, the admission row or the bed, then
 * checks status and overlapping stays before writing anything. New movements go to
 * INT_INTERNAMENTOS_MOV as M (physician), S (sector) and L (room and bed) rows sharing one log id,
 * plus a row in INT_INTERNAMENTOS_MOV_DUP. Stays are then rebuilt through StayRecord and HL7
 * events queued before commit. Refusals are thrown as AdmissionRefused naming the field to
 * correct.
 */
#include "AdmissionMovements.h"

#include "Hl7Outbox.h"

#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "PostAdmissionPrinting.h"
#include "StayRecord.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/LockRetry.h"
#include "services/BedStatus.h"
#include "services/SystemLog.h"

namespace corvalis {

namespace {

// Puts bedStatusText of the status into the refusal, so the clerk sees why this bed cannot be
// taken.
QString ocupadoPor(TStatusLeito status)
{
    return QStringLiteral("Este leito encontra-se %1, escolha outro!").arg(bedStatusText(status));
}

AdmissionRefused quartoDeOutroSetor()
{
    return AdmissionRefused(QStringLiteral("Este quarto não pertence ao setor informado, escolha outro!"),
                            AdmissionRefused::Field::Sector);
}

AdmissionRefused outraInternacaoDoCliente()
{
    return AdmissionRefused(QStringLiteral("Este cliente possui outra internação neste período, por favor verifique!"),
                            AdmissionRefused::Field::Date);
}

// The stays the write made, checked against every other under locks.
void rewriteStays(Connection &connection, int internacao)
{
    // An empty result means no stay overlaps. A patient conflict is reported on the date field;
    // any other kind is reported as an occupied bed on the room field.
    const auto conflict = StayRecord(connection).rewrite(internacao);
    if (!conflict)
        return;
    if (conflict->kind == StayRecord::Conflict::Kind::Patient)
        throw outraInternacaoDoCliente();
    throw AdmissionRefused(ocupadoPor(TStatusLeito::Ocupado), AdmissionRefused::Field::Room);
}

} // namespace

AdmissionMovements::AdmissionMovements(Connection &connection, int userCode, FormPrinter *printer)
    : m_connection(connection)
    , m_userCode(userCode)
    , m_printer(printer)
{ }

// Drops seconds and milliseconds: 14:05:37.250 becomes 14:05:00. Every stored movement and
// discharge moment passes through here.
QDateTime AdmissionMovements::toMinute(const QDateTime &moment)
{
    const QTime t = moment.time();
    return QDateTime(moment.date(), QTime(t.hour(), t.minute()));
}

// Relies on scalar being valid only when the query finds a row; no match means the room is in
// another sector, or does not exist.
bool AdmissionMovements::roomInSector(Connection &connection, int room, int sector)
{
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM INT_QUARTO WHERE CD_QUARTO = ? AND CD_SETOR = ?"), {room, sector})
        .isValid();
}

// The bed is locked before it is checked, so two sessions cannot both see it free and both write
// it. ownAdmission lets an admission's own occupancy pass; new admissions pass 0, so any occupied
// bed refuses. The occupant matters only when the status is Ocupado.
void AdmissionMovements::ensureBedFree(int room, int bed, const QDateTime &moment, int ownAdmission)
{
    StayRecord::lockBed(m_connection, room, bed);
    BedStatus beds(m_connection);
    const TStatusLeito status = beds.GetStatusLeito(room, bed, moment);
    const int occupant = m_connection
                             .scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(?, ?, ?)"),
                                     {room, bed, moment})
                             .toInt();
    if (status != TStatusLeito::Livre && !(status == TStatusLeito::Ocupado && occupant == ownAdmission))
        throw AdmissionRefused(ocupadoPor(status), AdmissionRefused::Field::Room);
    // A moment in the past must not overlap a later stay in the same bed.
    if (StayRecord(m_connection).conflictOnBed(room, bed, moment, {}, ownAdmission))
        throw AdmissionRefused(ocupadoPor(TStatusLeito::Ocupado), AdmissionRefused::Field::Room);
}

// log works in and out: 0 fetches a new id on the first movement, and later calls reuse it. So all
// movements of one write share one CD_LOG. valor2 is null for M and S rows and holds the bed for L
// rows.
void AdmissionMovements::insertMovement(int internacao, const QString &tipo, int valor1, const QVariant &valor2,
                                        const QDateTime &momento, int &log)
{
    if (log == 0)
        log = SystemLog(m_connection, m_userCode).GetLogId();
    m_connection.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV (ID, CD_INTERNAMENTO, TIPO, VALOR1, VALOR2, "
                                        "DT_MOVIMENTO, DT_REGISTRO, CD_LOG) VALUES (NEXT VALUE FOR "
                                        "GEN_INT_INTERNAMENTOS_MOV_ID, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, ?)"),
                         {internacao, tipo, valor1, valor2, toMinute(momento), log});
}

// Checks run in this order: patient lock, current status, overlapping stays, room in sector, then
// bed. All of them run before anything is inserted.
int AdmissionMovements::insertAdmission(const NewAdmission &request)
{
    const int paciente = request.patient;
    const AdmissionPlacement &p = request.placement;
    const QDateTime &momento = request.moment;
    Transaction transaction(m_connection);
    StayRecord::lockPatient(m_connection, paciente);
    if (AdmissionStatus(m_connection).GetStatusPaciente(paciente) == TStatusPaciente::Internado) {
        throw AdmissionRefused(QStringLiteral("Este cliente já encontra-se internado, por favor verifique!"),
                               AdmissionRefused::Field::Patient);
    }
    // Nor in hospital at any time from the moment on (a moment typed in the
    // past may fall inside an earlier stay).
    if (StayRecord(m_connection).conflictOfPatient(paciente, momento, {}, 0))
        throw outraInternacaoDoCliente();
    if (!roomInSector(m_connection, p.room, p.sector))
        throw quartoDeOutroSetor();
    ensureBedFree(p.room, p.bed, momento, 0);

    // The id is taken from the generator first, so the same number goes into the admission, its
    // movements, the stays and the HL7 record.
    const int internacao
        = m_connection.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_INT_INTERNAMENTOS_ID FROM RDB$DATABASE"))
              .toInt();
    m_connection.execute(
        QStringLiteral("INSERT INTO INT_INTERNAMENTOS (CD_INTERNAMENTO, CD_ESPECIALIDADE, CD_PACIENTE, "
                       "CD_CONVENIO, CD_TIPO_INTERNAMENTO, DT_INTERNACAO, TP_INTERNAMENTO, "
                       "IS_FATURADO) VALUES (?, ?, ?, ?, ?, ?, 'I', 'Z')"),
        {internacao, p.specialty, paciente, p.insurer,
         request.admissionType > 0 ? QVariant(request.admissionType) : QVariant(), momento});
    int log = 0;
    insertMovement(internacao, QStringLiteral("M"), p.physician, QVariant(), momento, log);
    insertMovement(internacao, QStringLiteral("S"), p.sector, QVariant(), momento, log);
    insertMovement(internacao, QStringLiteral("L"), p.room, p.bed, momento, log);
    m_connection.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV_DUP (CD_INTERNAMENTO, CD_MEDICO, CD_SETOR, "
                                        "CD_QUARTO, CD_LEITO, DT_MOVIMENTO, DT_REGISTRO) "
                                        "VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)"),
                         {internacao, p.physician, p.sector, p.room, p.bed, toMinute(momento)});
    // Runs after all movement rows exist, so the stays it checks include the ones just written.
    rewriteStays(m_connection, internacao);
    // Queued before commit, so the event exists only if the admission is committed with it.
    Hl7Outbox(m_connection, m_userCode).record(Hl7Event::Admit, internacao, momento);
    transaction.commit();
    return internacao;
}

int AdmissionMovements::moveAdmission(int internacao, const AdmissionPlacement &to, const QDateTime &momento)
{
    const int convenio = to.insurer;
    const int especialidade = to.specialty;
    const int medico = to.physician;
    const int setor = to.sector;
    const int quarto = to.room;
    const int leito = to.bed;
    Transaction transaction(m_connection);
    // This update changes nothing; it locks the admission row, so a concurrent move or discharge
    // of the same admission conflicts here and is retried.
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_INTERNAMENTO = CD_INTERNAMENTO "
                                        "WHERE CD_INTERNAMENTO = ?"),
                         {internacao});
    const RowSet atual = m_connection.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS "
                                                            "WHERE CD_INTERNAMENTO = ?"),
                                             {internacao});
    // Refuses when the admission is missing, its type is not 'I', or it already has a discharge
    // date.
    if (atual.isEmpty() || atual.value(0, 0).toString() != u"I" || !atual.value(0, 1).isNull()) {
        throw AdmissionRefused(QStringLiteral("Esta internação não está mais ativa, verifique!"),
                               AdmissionRefused::Field::Other);
    }
    const TConfiguracaoAtualInternacao cfg = AdmissionStatus(m_connection).GetConfiguracaoAtualInternacao(internacao);
    if (!roomInSector(m_connection, quarto, setor))
        throw quartoDeOutroSetor();

    bool changed = false;
    // The three flags are taken from the stored configuration before any write, and only choose
    // which HL7 events are queued.
    const bool moved = setor != cfg.CD_SETOR || quarto != cfg.CD_QUARTO || leito != cfg.LEITO;
    const bool newPhysician = medico != cfg.CD_MEDICO;
    const bool updated = convenio != cfg.CD_CONVENIO || especialidade != cfg.CD_ESPECIALIDADE;
    int log = 0;
    if (convenio != cfg.CD_CONVENIO) {
        m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_CONVENIO = ? WHERE CD_INTERNAMENTO = ?"),
                             {convenio, internacao});
        changed = true;
    }
    if (especialidade != cfg.CD_ESPECIALIDADE) {
        m_connection.execute(
            QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_ESPECIALIDADE = ? WHERE CD_INTERNAMENTO = ?"),
            {especialidade, internacao});
        changed = true;
    }
    if (medico != cfg.CD_MEDICO) {
        insertMovement(internacao, QStringLiteral("M"), medico, QVariant(), momento, log);
        changed = true;
    }
    if (setor != cfg.CD_SETOR) {
        insertMovement(internacao, QStringLiteral("S"), setor, QVariant(), momento, log);
        changed = true;
    }
    // The bed is checked only when the room or the bed changes. A sector change alone adds an S
    // row with no bed check, though roomInSector already ran.
    if (quarto != cfg.CD_QUARTO || leito != cfg.LEITO) {
        ensureBedFree(quarto, leito, momento, internacao);
        insertMovement(internacao, QStringLiteral("L"), quarto, leito, momento, log);
        changed = true;
    }
    if (!changed)
        return internacao; // nothing written, nothing logged
    // The duplicate row holds the whole placement after the move, including the fields that did
    // not change.
    m_connection.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV_DUP (CD_INTERNAMENTO, CD_MEDICO, CD_SETOR, "
                                        "CD_QUARTO, CD_LEITO, DT_MOVIMENTO, DT_REGISTRO) "
                                        "VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)"),
                         {internacao, medico, setor, quarto, leito, toMinute(momento)});
    rewriteStays(m_connection, internacao);
    // One message for each kind of change: the peers take a new bed, a new
    // attending physician and new visit data as different events.
    Hl7Outbox outbox(m_connection, m_userCode);
    // For example, a new bed and a new insurer together queue Transfer and UpdateVisit, but not
    // ChangeAttendingDoctor.
    if (moved)
        outbox.record(Hl7Event::Transfer, internacao, momento);
    if (newPhysician)
        outbox.record(Hl7Event::ChangeAttendingDoctor, internacao, momento);
    if (updated)
        outbox.record(Hl7Event::UpdateVisit, internacao, momento);
    transaction.commit();
    return internacao;
}

// A positive admission is moved, at request.moment or now when that is invalid; otherwise a new
// admission is inserted. Each retry reruns the whole lambda, with a new transaction and fresh
// checks. Printing runs once, outside the retry, and only for new admissions when a printer was
// given.
int AdmissionMovements::GravaInternacao(int admission, const NewAdmission &request)
{
    if (admission > 0) {
        const QDateTime when = request.moment.isValid() ? request.moment : QDateTime::currentDateTime();
        return retryOnLockConflict(m_connection, [&] { return moveAdmission(admission, request.placement, when); });
    }
    const int created = retryOnLockConflict(m_connection, [&] { return insertAdmission(request); });
    // Printed only once the admission is safely written.
    if (request.printForms && m_printer)
        PostAdmissionPrinting(m_connection, *m_printer)
            .print(created, request.placement.insurer, request.placement.specialty, request.admissionType);
    return created;
}

int AdmissionMovements::NovaInternacao(const NewAdmission &request)
{
    return GravaInternacao(0, request);
}

// Only the placement and moment are filled in; GravaInternacao takes the move branch because
// admission is positive.
int AdmissionMovements::TransfereInternacao(int admission, const AdmissionPlacement &to, const QDateTime &moment)
{
    NewAdmission move;
    move.placement = to;
    move.moment = moment;
    return GravaInternacao(admission, move);
}

// Corrects the current movement rows in place rather than adding new ones, so each corrected value
// holds from that row's original moment.
void AdmissionMovements::EditaInternacao(int admission, const AdmissionPlacement &to)
{
    retryOnLockConflict(m_connection, [&] {
        Transaction transaction(m_connection);
        // A log id is taken on every attempt, even when nothing ends up changing.
        const int log = SystemLog(m_connection, m_userCode).GetLogId();
        const RowSet rows = m_connection.select(
            QStringLiteral("SELECT CD_CONVENIO, CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO, "
                           "ID_QUARTO_LEITO, ID_MEDICO, ID_SETOR FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
            {admission});
        // For an unknown admission it commits and writes nothing; the returned 0 is ignored.
        if (rows.isEmpty()) {
            transaction.commit();
            return 0;
        }
        const auto current = [&rows](const char *column) { return rows.value(0, QString::fromLatin1(column)); };
        const int insurer = current("CD_CONVENIO").toInt();
        const int specialty = current("CD_ESPECIALIDADE").toInt();
        const int physician = current("CD_MEDICO").toInt();
        const int sector = current("CD_SETOR").toInt();
        const int room = current("CD_QUARTO").toInt();
        const int bed = current("LEITO").toInt();
        const QVariant bedRow = current("ID_QUARTO_LEITO");
        if (!roomInSector(m_connection, to.room, to.sector))
            throw quartoDeOutroSetor();
        // A bed of 0 or less keeps the current bed number. With the current bed at room 12 bed 3,
        // room 14 bed 0 checks room 14 bed 3 and updates only VALOR1; room 12 bed 0 is not a new
        // bed.
        const bool newBed = to.room != room || (to.bed > 0 && to.bed != bed);
        const bool changed = to.insurer != insurer || to.specialty != specialty || to.physician != physician
            || to.sector != sector || newBed;
        if (to.insurer != insurer)
            m_connection.execute(
                QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_CONVENIO = ? WHERE CD_INTERNAMENTO = ?"),
                {to.insurer, admission});
        if (to.specialty != specialty)
            m_connection.execute(
                QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_ESPECIALIDADE = ? WHERE CD_INTERNAMENTO = ?"),
                {to.specialty, admission});
        // Shared statement that rewrites VALOR1 of the physician or sector movement row found by
        // its ID.
        const QString update = QStringLiteral(
            "UPDATE INT_INTERNAMENTOS_MOV SET VALOR1 = ?, DT_REGISTRO = CURRENT_TIMESTAMP, CD_LOG = ? WHERE ID = ?");
        if (to.physician != physician)
            m_connection.execute(update, {to.physician, log, current("ID_MEDICO")});
        if (to.sector != sector)
            m_connection.execute(update, {to.sector, log, current("ID_SETOR")});
        if (newBed) {
            // The corrected bed holds the patient from the moment the row took effect.
            const QDateTime since
                = m_connection
                      .scalar(QStringLiteral("SELECT DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV WHERE ID = ?"), {bedRow})
                      .toDateTime();
            // The check is made at the bed row's own moment, with the admission's own occupancy
            // allowed.
            ensureBedFree(to.room, to.bed > 0 ? to.bed : bed, since, admission);
            if (to.bed > 0)
                m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS_MOV SET VALOR1 = ?, VALOR2 = ?, "
                                                    "DT_REGISTRO = CURRENT_TIMESTAMP, CD_LOG = ? WHERE ID = ?"),
                                     {to.room, to.bed, log, bedRow});
            else
                m_connection.execute(update, {to.room, log, bedRow});
            // Stays are rebuilt only when the bed changes; insurer, specialty, physician and
            // sector corrections leave them alone.
            rewriteStays(m_connection, admission);
        }
        // A correction in place: the peers get the visit as it now reads.
        if (changed)
            Hl7Outbox(m_connection, m_userCode).record(Hl7Event::UpdateVisit, admission);
        transaction.commit();
        return 0;
    });
}

// A single update, with no transaction or log row; the date is stored truncated to the minute.
void AdmissionMovements::GravaDataAlta(int CD_INTERNACAO, const QDateTime &DT_ALTA)
{
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = ? WHERE CD_INTERNAMENTO = ?"),
                         {toMinute(DT_ALTA), CD_INTERNACAO});
}

void AdmissionMovements::AlteraConvenioInternacao(int cdInternacao, int cdConvenio)
{
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_CONVENIO = ? WHERE CD_INTERNAMENTO = ?"),
                         {cdConvenio, cdInternacao});
}

void AdmissionMovements::AlteraEspecialidadeInternacao(int cdInternacao, int cdEspecialidade)
{
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_ESPECIALIDADE = ? WHERE CD_INTERNAMENTO = ?"),
                         {cdEspecialidade, cdInternacao});
}

// When the lookup yields 0 or less, nothing is updated.
void AdmissionMovements::AlteraMedicoInternacao(int cdInternacao, int cdMedico)
{
    const int id
        = m_connection.scalar(QStringLiteral("SELECT ID_MEDICO FROM PP_INT_GET_INFO_REG_INTERNACAO(?)"), {cdInternacao})
              .toInt();
    if (id > 0)
        m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS_MOV SET VALOR1 = ? WHERE ID = ?"),
                             {cdMedico, id});
}

// Both tables are updated in one transaction, so the admission and its discharge record carry the
// same minute.
void AdmissionMovements::AlteraDataAlta(int cdInternacao, int cdAlta, const QDateTime &dtAlta)
{
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = ? WHERE CD_INTERNAMENTO = ?"),
                         {toMinute(dtAlta), cdInternacao});
    m_connection.execute(QStringLiteral("UPDATE INT_ALTAS SET DT_ALTA = ? WHERE CD_ALTA = ?"),
                         {toMinute(dtAlta), cdAlta});
    transaction.commit();
}

// A blank document number leaves NR_DOC_OBITO as it was; a filled one is stored trimmed.
void AdmissionMovements::AlteraTipoAlta(int cdAlta, int cdTipoAlta, const QString &nrDocObito)
{
    if (!nrDocObito.trimmed().isEmpty())
        m_connection.execute(
            QStringLiteral("UPDATE INT_ALTAS SET CD_TIPO_ALTA = ?, NR_DOC_OBITO = ? WHERE CD_ALTA = ?"),
            {cdTipoAlta, nrDocObito.trimmed(), cdAlta});
    else
        m_connection.execute(QStringLiteral("UPDATE INT_ALTAS SET CD_TIPO_ALTA = ? WHERE CD_ALTA = ?"),
                             {cdTipoAlta, cdAlta});
}

// existingId of 0 or less inserts a row with a new log id and returns the ID from RETURNING.
// Otherwise the row is updated, and CD_ALTA and CD_LOG are left unchanged. In both cases a city of
// 0 or less is stored as NULL.
int AdmissionMovements::GravaAltaTransferencia(const TransferDestination &destination)
{
    const int cdAlta = destination.discharge;
    const int cdCidade = destination.city;
    const int idExistente = destination.existingId;
    const QString &motivo = destination.reason;
    const QString &entidade = destination.institution;
    Transaction transaction(m_connection);
    int id = idExistente;
    if (idExistente <= 0) {
        const int log = SystemLog(m_connection, m_userCode).GetLogId();
        id = m_connection
                 .scalar(QStringLiteral("INSERT INTO INT_ALTA_TRANSFERENCIA (ID, CD_ALTA, NM_ENTIDADE_REMOCAO, "
                                        "CD_CIDADE, MOTIVO, CD_LOG) VALUES (NEXT VALUE FOR "
                                        "GEN_INT_ALTA_TRANSFERENCIA_ID, ?, ?, ?, ?, ?) RETURNING ID"),
                         {cdAlta, entidade.trimmed(), cdCidade > 0 ? QVariant(cdCidade) : QVariant(), motivo.trimmed(),
                          log})
                 .toInt();
    } else {
        m_connection.execute(
            QStringLiteral("UPDATE INT_ALTA_TRANSFERENCIA SET NM_ENTIDADE_REMOCAO = ?, CD_CIDADE = ?, "
                           "MOTIVO = ? WHERE ID = ?"),
            {entidade.trimmed(), cdCidade > 0 ? QVariant(cdCidade) : QVariant(), motivo.trimmed(), idExistente});
    }
    transaction.commit();
    return id;
}

} // namespace corvalis
