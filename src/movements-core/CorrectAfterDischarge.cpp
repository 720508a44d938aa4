/*
 * Corrects an admission that already has a discharge: its insurer, physician and specialty, and
 * the discharge's type, death certificate, moment and transfer destination. open gates the whole
 * operation on a configuration flag, load fills the screen from the admission and its discharge in
 * force, and validate runs the ordered field checks against the current clock. confirm repeats
 * open and validate, then, inside a transaction passed to retryOnLockConflict, locks the
 * admission, its bed at discharge and the patient, checks again, overwrites the data, rebuilds the
 * stay record and queues the SUS and HL7 follow-ups. After the commit, only when the SUS ledger
 * reports something pending, the export is synchronized and its failure text returned.
 */
#include "CorrectAfterDischarge.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
#include "AdmissionStatus.h"
#include "DischargePatient.h"
#include "Hl7Outbox.h"
#include "StayRecord.h"
#include "SusExportLedger.h"
#include "SusExportOperations.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"
#include "services/BillingServices.h"
#include "services/ConfigStore.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemSettings.h"
#include "types/DischargeType.h"

namespace corvalis {

const QString CorrectAfterDischarge::MensagemSucesso = QStringLiteral("Alteração efetuada com sucesso!");

namespace {

// Shared by check and by confirm when the rebuilt stay record collides with another stay of the
// same patient.
Recusa outraInternacao()
{
    return Recusa::information(
        QStringLiteral("Este cliente possui outra internação neste período, escolha outra data!"), Recusa::Campo::Data);
}

// Shared by check and by confirm when the rebuilt stay record collides with another stay on the
// same bed.
Recusa leitoOcupado()
{
    return Recusa::information(QStringLiteral("O leito da internação encontra-se OCUPADO na data informada, "
                                              "escolha outra data!"),
                               Recusa::Campo::Data);
}

// The bed the admission held when it was discharged.
struct LeitoNaAlta
{
    int quarto = 0;
    int leito = 0;
};

// Asks PP_INT_GET_MOV_VIGENTE for the 'L' movement in force at the discharge moment, reading the
// room from the first column and the bed from the second column of the first row.
LeitoNaAlta leitoNaAlta(Connection &c, int internacao, const QDateTime &alta)
{
    const RowSet rows
        = c.select(QStringLiteral("SELECT VALOR1, VALOR2 FROM PP_INT_GET_MOV_VIGENTE(?, 'L', ?)"), {internacao, alta});
    return LeitoNaAlta {rows.value(0, 0).toInt(), rows.value(0, 1).toInt()};
}

} // namespace

// Keeps the TFrmConecta for the SUS export run after the commit, and its main connection for every
// read and write.
CorrectAfterDischarge::CorrectAfterDischarge(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_c(conecta.SQLCnPrincipal())
    , m_userCode(userCode)
{ }

// The refusal has no field, since it concerns the operation as a whole rather than an input.
std::optional<Recusa> CorrectAfterDischarge::open()
{
    if (!ConfigStore(m_c).flag(SystemSettings::ChangeAdmissionAfterDischarge))
        return Recusa::information(QStringLiteral("As configurações do sistema não permitem efetuar este movimento.\r\n"
                                                  "Contate o administrador do sistema e verifique as configurações."),
                                   Recusa::Campo::Nenhum);
    return std::nullopt;
}

// An admission code of zero or less gives empty data with no refusal. A billed account is refused
// before any field is filled, so the screen shows nothing to edit.
DadosPosAlta CorrectAfterDischarge::load(int internacao)
{
    DadosPosAlta dados;
    if (internacao <= 0)
        return dados;
    const AdmissionDetails d = AdmissionDetails::read(m_c, internacao);
    if (!d.encontrada) {
        dados.recusa = Recusa::warning(QStringLiteral("Internação não encontrada !"), Recusa::Campo::Internacao);
        return dados;
    }
    if (!BillingServices(m_c).gloPossoAlterarAtendimento(internacao, QStringLiteral("I"))) {
        dados.recusa = Recusa::information(
            QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser alterado, verifique!"),
            Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
        return dados;
    }
    dados.convenio = d.convenio;
    dados.especialidade = d.especialidade;
    dados.medico = d.medico;
    dados.cdAlta = d.cdAlta;
    // Without a discharge in force the insurer, specialty and physician are still returned, but
    // the discharge fields stay at their defaults.
    if (d.cdAlta <= 0)
        return dados;
    const RowSet alta = m_c.select(
        QStringLiteral("SELECT CD_TIPO_ALTA, NR_DOC_OBITO, DT_ALTA FROM PP_INT_GET_DETALHES_ALTA(?)"), {d.cdAlta});
    dados.tipoAlta = alta.value(0, QStringLiteral("CD_TIPO_ALTA")).toInt();
    dados.docObito = alta.value(0, QStringLiteral("NR_DOC_OBITO")).toString();
    dados.dtAlta = alta.value(0, QStringLiteral("DT_ALTA")).toDateTime();
    // Only a transfer reads a destination. The row with the lowest ID is taken, and the LEFT JOIN
    // keeps it even when its city has no CEP row, leaving the state empty.
    if (dados.tipoAlta == DischargeType::TransferToAnotherInstitution) {
        const RowSet t = m_c.select(QStringLiteral("SELECT FIRST 1 T.ID, CI.UF, T.CD_CIDADE, T.NM_ENTIDADE_REMOCAO, "
                                                   "T.MOTIVO FROM INT_ALTA_TRANSFERENCIA T LEFT JOIN CEP CI "
                                                   "ON CI.COD = T.CD_CIDADE WHERE T.CD_ALTA = ? ORDER BY T.ID"),
                                    {d.cdAlta});
        if (!t.isEmpty()) {
            dados.idTransferencia = t.value(0, QStringLiteral("ID")).toInt();
            dados.estado = t.value(0, QStringLiteral("UF")).toString();
            dados.cidade = t.value(0, QStringLiteral("CD_CIDADE")).toInt();
            dados.instituicao = t.value(0, QStringLiteral("NM_ENTIDADE_REMOCAO")).toString();
            dados.motivo = t.value(0, QStringLiteral("MOTIVO")).toString();
        }
    }
    return dados;
}

std::optional<Recusa> CorrectAfterDischarge::validate(const PedidoPosAlta &pedido)
{
    return check(pedido, QDateTime::currentDateTime());
}

// The clock is a parameter so that validate and the re-check inside confirm's transaction each
// judge against their own current moment.
std::optional<Recusa> CorrectAfterDischarge::check(const PedidoPosAlta &p, const QDateTime &agora)
{
    using Campo = Recusa::Campo;
    // carregada guards against a request built before any admission was loaded on the screen.
    if (!p.carregada || p.internacao <= 0)
        return Recusa::warning(QStringLiteral("É necessário escolher uma internação para alterar os dados, verifique!"),
                               Campo::Internacao);
    const AdmissionDetails d = AdmissionDetails::read(m_c, p.internacao);
    // Only the discharge in force of an admission that has one is corrected.
    if (p.cdAlta <= 0 || d.cdAlta != p.cdAlta || !d.dtAlta.isValid())
        return Recusa::warning(QStringLiteral("Esta internação não possui alta, verifique!"), Campo::Internacao);
    if (p.convenio <= 0)
        return Recusa::information(
            QStringLiteral("É necessário informar um convênio válido para a alteração, verifique!"), Campo::Convenio);
    if (p.medico <= 0)
        return Recusa::information(
            QStringLiteral("É necessário informar um médico válido para a alteração, verifique!"), Campo::Medico);
    // Only a transfer discharge needs a destination. DischargePatient::incompleteDestination
    // reports the first of state, city and institution that is missing.
    if (DischargePatient::transferEnabled(p.tipoAlta)) {
        if (auto falta = DischargePatient::incompleteDestination(p.estado, p.cidade, p.instituicao))
            return falta;
    }
    if (p.especialidade <= 0)
        return Recusa::information(
            QStringLiteral("É necessário informar uma especialidade válida para a alteração, verifique!"),
            Campo::Especialidade);
    if (p.tipoAlta <= 0)
        return Recusa::warning(QStringLiteral("Informe o motivo da alta!"), Campo::TipoAlta);
    if (!p.momento.dateRead())
        return Recusa::warning(QStringLiteral("Data da alta é inválida, verifique!"), Campo::Data);
    if (!p.momento.timeRead())
        return Recusa::warning(QStringLiteral("Hora da alta é inválida, verifique!"), Campo::Hora);
    // The moment is brought to the minute before any comparison, as confirm stores it. An equal
    // admission moment is refused too, since the test is a strict less-than.
    const QDateTime momento = AdmissionMovements::toMinute(p.momento.value());
    if (!(d.dtInternacao < momento))
        return Recusa::warning(QStringLiteral("A data de alta deve ser maior que a data de internação, verifique!"),
                               Campo::Data);
    if (momento > agora)
        return Recusa::warning(
            QStringLiteral("A data e hora da alta não podem ser maiores que a data e hora atuais, verifique!"),
            Campo::Data);
    // After the return that preceded this discharge, if any.
    const QDateTime retorno = m_c.scalar(QStringLiteral("SELECT MAX(DT_ALTA) FROM INT_ALTAS WHERE CD_INTERNAMENTO = ? "
                                                        "AND TIPO_ALTA = 'R' AND DT_ALTA <= ? AND CD_ALTA <> ?"),
                                         {p.internacao, d.dtAlta, p.cdAlta})
                                  .toDateTime();
    if (retorno.isValid() && momento < retorno)
        return Recusa::information(
            QStringLiteral("Esta internação possui um retorno de alta na seguinte data e hora: %1.\r\n"
                           "A alta somente poderá ser dada com data superior à informadao no retorno, verifique!")
                .arg(DateTimeText::formatDateTime(retorno)),
            Campo::Data);
    // Only the span added by a later moment is checked. Example: discharge 10:00 moved to 14:00
    // checks 10:00 to 14:00 for another stay of the patient and for the bed held at 10:00. An
    // earlier moment only shortens the stay.
    if (momento > d.dtAlta) {
        // A later discharge keeps the patient longer in hospital and in the
        // bed held at the discharge: neither may have been taken meanwhile.
        StayRecord estadias(m_c);
        if (estadias.conflictOfPatient(d.paciente, d.dtAlta, momento, p.internacao))
            return outraInternacao();
        const LeitoNaAlta leito = leitoNaAlta(m_c, p.internacao, d.dtAlta);
        if (estadias.conflictOnBed(leito.quarto, leito.leito, d.dtAlta, momento, p.internacao))
            return leitoOcupado();
    }
    // Nor before the admission's latest movement.
    if (const QDateTime ultima = DischargePatient::latestMovement(m_c, p.internacao);
        ultima.isValid() && momento < ultima)
        return Recusa::warning(
            QStringLiteral("A data de alta deve ser maior que a data da última movimentação da internação (%1), "
                           "verifique!")
                .arg(DateTimeText::formatDateTime(ultima)),
            Campo::Data);
    return std::nullopt;
}

// open and validate run first, outside any transaction, so a plainly invalid request is refused
// without taking locks.
QString CorrectAfterDischarge::confirm(const PedidoPosAlta &p)
{
    if (const auto recusa = open())
        throw OperacaoRecusada(*recusa);
    if (const auto recusa = validate(p))
        throw OperacaoRecusada(*recusa);
    const QDateTime momento = AdmissionMovements::toMinute(p.momento.value());
    SusExportLedger::Pendencia sus = SusExportLedger::Pendencia::Nenhuma;
    // retryOnLockConflict may run the lambda more than once. Each run starts a fresh transaction
    // and reassigns sus, so only the successful run's value reaches the code after it.
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        AdmissionDetails::lock(m_c, p.internacao);
        // A later discharge keeps the bed and the patient longer: both are
        // locked before they are looked at, as a new admission locks them.
        const AdmissionDetails atual = AdmissionDetails::read(m_c, p.internacao);
        // Bed and patient are locked only when a discharge moment is in force, since the bed is
        // looked up at that moment.
        if (atual.dtAlta.isValid()) {
            const LeitoNaAlta leito = leitoNaAlta(m_c, p.internacao, atual.dtAlta);
            StayRecord::lockBed(m_c, leito.quarto, leito.leito);
            StayRecord::lockPatient(m_c, atual.paciente);
        }
        // Both checks run again under the locks, with the current clock, so a configuration change
        // or another workstation's writes since validate are taken into account.
        if (const auto recusa = open())
            throw OperacaoRecusada(*recusa);
        if (const auto recusa = check(p, QDateTime::currentDateTime()))
            throw OperacaoRecusada(*recusa);
        // The billing test is repeated under the locks. load is called only to build the same
        // "already billed" refusal it gives the screen.
        if (!BillingServices(m_c).gloPossoAlterarAtendimento(p.internacao, QStringLiteral("I")))
            throw OperacaoRecusada(*load(p.internacao).recusa);
        AdmissionMovements ops(m_c, m_userCode);
        ops.AlteraConvenioInternacao(p.internacao, p.convenio);
        ops.AlteraMedicoInternacao(p.internacao, p.medico);
        ops.AlteraEspecialidadeInternacao(p.internacao, p.especialidade);
        if (DischargePatient::isDeath(p.tipoAlta)) {
            ops.AlteraTipoAlta(p.cdAlta, p.tipoAlta, p.docObito);
        } else {
            // Only a death keeps a death certificate, as on the discharge.
            ops.AlteraTipoAlta(p.cdAlta, p.tipoAlta, QString());
            // NR_DOC_OBITO is set to NULL explicitly, so a former death discharge loses its
            // certificate whatever AlteraTipoAlta writes for empty text.
            m_c.execute(QStringLiteral("UPDATE INT_ALTAS SET NR_DOC_OBITO = NULL WHERE CD_ALTA = ?"), {p.cdAlta});
        }
        ops.AlteraDataAlta(p.internacao, p.cdAlta, momento);
        // A transfer writes its destination, updating the loaded row when idTransferencia is set.
        // Any other type deletes a destination row loaded earlier, since the discharge is no
        // longer a transfer.
        if (p.tipoAlta == DischargeType::TransferToAnotherInstitution)
            ops.GravaAltaTransferencia({.discharge = p.cdAlta,
                                        .city = p.cidade,
                                        .existingId = p.idTransferencia,
                                        .reason = p.motivo,
                                        .institution = p.instituicao});
        else if (p.idTransferencia > 0)
            m_c.execute(QStringLiteral("DELETE FROM INT_ALTA_TRANSFERENCIA WHERE ID = ?"), {p.idTransferencia});
        // The stay record is rebuilt from the corrected data; a conflict found there is thrown
        // inside the transaction, so none of the writes above are committed.
        if (const auto conflito = StayRecord(m_c).rewrite(p.internacao))
            throw OperacaoRecusada(conflito->kind == StayRecord::Conflict::Kind::Patient ? outraInternacao()
                                                                                         : leitoOcupado());
        // The account follows the corrected data, or goes when the insurer
        // is no longer SUS.
        sus = SusExportLedger(m_c).follow(p.internacao);
        Hl7Outbox(m_c, m_userCode).record(Hl7Event::UpdateVisit, p.internacao);
        transaction.commit();
        return 0;
    });
    // The export runs outside the transaction, after the commit, through TFrmConecta. Its text,
    // possibly empty, tells the caller why the SUS account was not refreshed yet.
    if (sus == SusExportLedger::Pendencia::Nenhuma)
        return {};
    return SusExportOperations(m_conecta).synchronize(p.internacao);
}

} // namespace corvalis
