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

QString ocupadoPor(TStatusLeito status)
{
    return QStringLiteral("Este leito encontra-se %1, escolha outro!").arg(statusLeitoTexto(status));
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

QDateTime AdmissionMovements::minuto(const QDateTime &moment)
{
    const QTime t = moment.time();
    return QDateTime(moment.date(), QTime(t.hour(), t.minute()));
}

bool AdmissionMovements::roomInSector(Connection &connection, int room, int sector)
{
    return connection
        .scalar(QStringLiteral("SELECT 1 FROM INT_QUARTO WHERE CD_QUARTO = ? AND CD_SETOR = ?"), {room, sector})
        .isValid();
}

void AdmissionMovements::garantirLeitoLivre(int quarto, int leito, const QDateTime &momento, int internacaoPropria)
{
    StayRecord::lockBed(m_connection, quarto, leito);
    BedStatus beds(m_connection);
    const TStatusLeito status = beds.GetStatusLeito(quarto, leito, momento);
    const int ocupante = m_connection
                             .scalar(QStringLiteral("SELECT CD_INTERNAMENTO FROM PP_INT_GET_OCUPANTE_LEITO(?, ?, ?)"),
                                     {quarto, leito, momento})
                             .toInt();
    if (status != TStatusLeito::Livre && !(status == TStatusLeito::Ocupado && ocupante == internacaoPropria))
        throw AdmissionRefused(ocupadoPor(status), AdmissionRefused::Field::Room);
    // A moment in the past must not overlap a later stay in the same bed.
    if (StayRecord(m_connection).conflictOnBed(quarto, leito, momento, {}, internacaoPropria))
        throw AdmissionRefused(ocupadoPor(TStatusLeito::Ocupado), AdmissionRefused::Field::Room);
}

void AdmissionMovements::inserirMovimento(int internacao, const QString &tipo, int valor1, const QVariant &valor2,
                                          const QDateTime &momento, int &log)
{
    if (log == 0)
        log = SystemLog(m_connection, m_userCode).GetLogId();
    m_connection.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV (ID, CD_INTERNAMENTO, TIPO, VALOR1, VALOR2, "
                                        "DT_MOVIMENTO, DT_REGISTRO, CD_LOG) VALUES (NEXT VALUE FOR "
                                        "GEN_INT_INTERNAMENTOS_MOV_ID, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, ?)"),
                         {internacao, tipo, valor1, valor2, minuto(momento), log});
}

int AdmissionMovements::novaInternacao(int paciente, int convenio, int especialidade, int medico, int setor, int quarto,
                                       int leito, const QDateTime &momento, int tipo)
{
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
    if (!roomInSector(m_connection, quarto, setor))
        throw quartoDeOutroSetor();
    garantirLeitoLivre(quarto, leito, momento, 0);

    const int internacao
        = m_connection.scalar(QStringLiteral("SELECT NEXT VALUE FOR GEN_INT_INTERNAMENTOS_ID FROM RDB$DATABASE"))
              .toInt();
    m_connection.execute(
        QStringLiteral("INSERT INTO INT_INTERNAMENTOS (CD_INTERNAMENTO, CD_ESPECIALIDADE, CD_PACIENTE, "
                       "CD_CONVENIO, CD_TIPO_INTERNAMENTO, DT_INTERNACAO, TP_INTERNAMENTO, "
                       "IS_FATURADO) VALUES (?, ?, ?, ?, ?, ?, 'I', 'Z')"),
        {internacao, especialidade, paciente, convenio, tipo > 0 ? QVariant(tipo) : QVariant(), momento});
    int log = 0;
    inserirMovimento(internacao, QStringLiteral("M"), medico, QVariant(), momento, log);
    inserirMovimento(internacao, QStringLiteral("S"), setor, QVariant(), momento, log);
    inserirMovimento(internacao, QStringLiteral("L"), quarto, leito, momento, log);
    m_connection.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV_DUP (CD_INTERNAMENTO, CD_MEDICO, CD_SETOR, "
                                        "CD_QUARTO, CD_LEITO, DT_MOVIMENTO, DT_REGISTRO) "
                                        "VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)"),
                         {internacao, medico, setor, quarto, leito, minuto(momento)});
    rewriteStays(m_connection, internacao);
    Hl7Outbox(m_connection, m_userCode).record(Hl7Event::Admit, internacao, momento);
    transaction.commit();
    return internacao;
}

int AdmissionMovements::transfere(int internacao, int convenio, int especialidade, int medico, int setor, int quarto,
                                  int leito, const QDateTime &momento)
{
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_INTERNAMENTO = CD_INTERNAMENTO "
                                        "WHERE CD_INTERNAMENTO = ?"),
                         {internacao});
    const RowSet atual = m_connection.select(QStringLiteral("SELECT TP_INTERNAMENTO, DT_ALTA FROM INT_INTERNAMENTOS "
                                                            "WHERE CD_INTERNAMENTO = ?"),
                                             {internacao});
    if (atual.isEmpty() || atual.value(0, 0).toString() != u"I" || !atual.value(0, 1).isNull()) {
        throw AdmissionRefused(QStringLiteral("Esta internação não está mais ativa, verifique!"),
                               AdmissionRefused::Field::Other);
    }
    const TConfiguracaoAtualInternacao cfg = AdmissionStatus(m_connection).GetConfiguracaoAtualInternacao(internacao);
    if (!roomInSector(m_connection, quarto, setor))
        throw quartoDeOutroSetor();

    bool changed = false;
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
        inserirMovimento(internacao, QStringLiteral("M"), medico, QVariant(), momento, log);
        changed = true;
    }
    if (setor != cfg.CD_SETOR) {
        inserirMovimento(internacao, QStringLiteral("S"), setor, QVariant(), momento, log);
        changed = true;
    }
    if (quarto != cfg.CD_QUARTO || leito != cfg.LEITO) {
        garantirLeitoLivre(quarto, leito, momento, internacao);
        inserirMovimento(internacao, QStringLiteral("L"), quarto, leito, momento, log);
        changed = true;
    }
    if (!changed)
        return internacao; // nothing written, nothing logged
    m_connection.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV_DUP (CD_INTERNAMENTO, CD_MEDICO, CD_SETOR, "
                                        "CD_QUARTO, CD_LEITO, DT_MOVIMENTO, DT_REGISTRO) "
                                        "VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)"),
                         {internacao, medico, setor, quarto, leito, minuto(momento)});
    rewriteStays(m_connection, internacao);
    // One message for each kind of change: the peers take a new bed, a new
    // attending physician and new visit data as different events.
    Hl7Outbox outbox(m_connection, m_userCode);
    if (moved)
        outbox.record(Hl7Event::Transfer, internacao, momento);
    if (newPhysician)
        outbox.record(Hl7Event::ChangeAttendingDoctor, internacao, momento);
    if (updated)
        outbox.record(Hl7Event::UpdateVisit, internacao, momento);
    transaction.commit();
    return internacao;
}

int AdmissionMovements::GravaInternacao(int CD_INTERNACAO, int CD_PACIENTE, int CD_CONVENIO, int CD_ESPECIALIDADE,
                                        int CD_MEDICO, int CD_SETOR, int CD_QUARTO, int LEITO, const QDateTime &momento,
                                        bool GerarImpressos, int CD_TP_INTERNAMENTO)
{
    if (CD_INTERNACAO > 0) {
        const QDateTime when = momento.isValid() ? momento : QDateTime::currentDateTime();
        return retryOnLockConflict(m_connection, [&] {
            return transfere(CD_INTERNACAO, CD_CONVENIO, CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO, when);
        });
    }
    const int internacao = retryOnLockConflict(m_connection, [&] {
        return novaInternacao(CD_PACIENTE, CD_CONVENIO, CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO,
                              momento, CD_TP_INTERNAMENTO);
    });
    // Printed only once the admission is safely written.
    if (GerarImpressos && m_printer)
        PostAdmissionPrinting(m_connection, *m_printer)
            .imprimir(internacao, CD_CONVENIO, CD_ESPECIALIDADE, CD_TP_INTERNAMENTO);
    return internacao;
}

int AdmissionMovements::NovaInternacao(int CD_PACIENTE, int CD_CONVENIO, int CD_ESPECIALIDADE, int CD_MEDICO,
                                       int CD_SETOR, int CD_QUARTO, int LEITO, const QDateTime &DT_INTERNACAO,
                                       bool GerarImpressos, int CD_TP_INTERNAMENTO)
{
    return GravaInternacao(0, CD_PACIENTE, CD_CONVENIO, CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO,
                           DT_INTERNACAO, GerarImpressos, CD_TP_INTERNAMENTO);
}

int AdmissionMovements::TransfereInternacao(int CD_INTERNACAO, int CD_CONVENIO, int CD_ESPECIALIDADE, int CD_MEDICO,
                                            int CD_SETOR, int CD_QUARTO, int LEITO, const QDateTime &DT_MOVIMENTO)
{
    return GravaInternacao(CD_INTERNACAO, 0, CD_CONVENIO, CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO,
                           DT_MOVIMENTO, true, 0);
}

void AdmissionMovements::EditaInternacao(int CD_INTERNACAO, int CD_CONVENIO, int CD_ESPECIALIDADE, int CD_MEDICO,
                                         int CD_SETOR, int CD_QUARTO, int LEITO, const QDateTime &)
{
    retryOnLockConflict(m_connection, [&] {
        Transaction transaction(m_connection);
        const int log = SystemLog(m_connection, m_userCode).GetLogId();
        const RowSet rows = m_connection.select(
            QStringLiteral("SELECT CD_CONVENIO, CD_ESPECIALIDADE, CD_MEDICO, CD_SETOR, CD_QUARTO, LEITO, "
                           "ID_QUARTO_LEITO, ID_MEDICO, ID_SETOR FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
            {CD_INTERNACAO});
        if (rows.isEmpty()) {
            transaction.commit();
            return 0;
        }
        const QVariantList r = rows.rows().first();
        if (!roomInSector(m_connection, CD_QUARTO, CD_SETOR))
            throw quartoDeOutroSetor();
        const bool changed = CD_CONVENIO != r.at(0).toInt() || CD_ESPECIALIDADE != r.at(1).toInt()
            || CD_MEDICO != r.at(2).toInt() || CD_SETOR != r.at(3).toInt() || CD_QUARTO != r.at(4).toInt()
            || (LEITO > 0 && LEITO != r.at(5).toInt());
        if (CD_CONVENIO != r.at(0).toInt())
            m_connection.execute(
                QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_CONVENIO = ? WHERE CD_INTERNAMENTO = ?"),
                {CD_CONVENIO, CD_INTERNACAO});
        if (CD_ESPECIALIDADE != r.at(1).toInt())
            m_connection.execute(
                QStringLiteral("UPDATE INT_INTERNAMENTOS SET CD_ESPECIALIDADE = ? WHERE CD_INTERNAMENTO = ?"),
                {CD_ESPECIALIDADE, CD_INTERNACAO});
        const QString update = QStringLiteral(
            "UPDATE INT_INTERNAMENTOS_MOV SET VALOR1 = ?, DT_REGISTRO = CURRENT_TIMESTAMP, CD_LOG = ? WHERE ID = ?");
        if (CD_MEDICO != r.at(2).toInt())
            m_connection.execute(update, {CD_MEDICO, log, r.at(7)});
        if (CD_SETOR != r.at(3).toInt())
            m_connection.execute(update, {CD_SETOR, log, r.at(8)});
        if (CD_QUARTO != r.at(4).toInt() || (LEITO > 0 && LEITO != r.at(5).toInt())) {
            // The corrected bed holds the patient from the moment the row took effect.
            const QDateTime desde
                = m_connection
                      .scalar(QStringLiteral("SELECT DT_MOVIMENTO FROM INT_INTERNAMENTOS_MOV WHERE ID = ?"), {r.at(6)})
                      .toDateTime();
            const int leito = LEITO > 0 ? LEITO : r.at(5).toInt();
            garantirLeitoLivre(CD_QUARTO, leito, desde, CD_INTERNACAO);
            if (LEITO > 0)
                m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS_MOV SET VALOR1 = ?, VALOR2 = ?, "
                                                    "DT_REGISTRO = CURRENT_TIMESTAMP, CD_LOG = ? WHERE ID = ?"),
                                     {CD_QUARTO, LEITO, log, r.at(6)});
            else
                m_connection.execute(update, {CD_QUARTO, log, r.at(6)});
            rewriteStays(m_connection, CD_INTERNACAO);
        }
        // A correction in place: the peers get the visit as it now reads.
        if (changed)
            Hl7Outbox(m_connection, m_userCode).record(Hl7Event::UpdateVisit, CD_INTERNACAO);
        transaction.commit();
        return 0;
    });
}

void AdmissionMovements::GravaDataAlta(int CD_INTERNACAO, const QDateTime &DT_ALTA)
{
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = ? WHERE CD_INTERNAMENTO = ?"),
                         {minuto(DT_ALTA), CD_INTERNACAO});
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

void AdmissionMovements::AlteraMedicoInternacao(int cdInternacao, int cdMedico)
{
    const int id
        = m_connection.scalar(QStringLiteral("SELECT ID_MEDICO FROM PP_INT_GET_INFO_REG_INTERNACAO(?)"), {cdInternacao})
              .toInt();
    if (id > 0)
        m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS_MOV SET VALOR1 = ? WHERE ID = ?"),
                             {cdMedico, id});
}

void AdmissionMovements::AlteraDataAlta(int cdInternacao, int cdAlta, const QDateTime &dtAlta)
{
    Transaction transaction(m_connection);
    m_connection.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = ? WHERE CD_INTERNAMENTO = ?"),
                         {minuto(dtAlta), cdInternacao});
    m_connection.execute(QStringLiteral("UPDATE INT_ALTAS SET DT_ALTA = ? WHERE CD_ALTA = ?"),
                         {minuto(dtAlta), cdAlta});
    transaction.commit();
}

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

int AdmissionMovements::GravaAltaTransferencia(int cdAlta, int cdCidade, int idExistente, const QString &motivo,
                                               const QString &entidade)
{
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
