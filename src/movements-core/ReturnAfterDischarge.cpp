/*
 * Checks and performs the reopening of a discharged admission. load fills the screen when an
 * admission is typed, and validate runs the field checks against the current time. confirm runs
 * the checks again under row locks, then writes the return record, the physician, sector and bed
 * movements, the cleared discharge date, the rebuilt stay records, the SUS follow-up and an HL7
 * cancel-discharge event in one transaction. Removing the SUS account happens after commit, so a
 * failure there is reported in the result instead of undoing the return.
 */
#include "ReturnAfterDischarge.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
#include "AdmissionRefused.h"
#include "AdmissionStatus.h"
#include "Hl7Outbox.h"
#include "StayRecord.h"
#include "SusAccountRefusal.h"
#include "SusExportLedger.h"
#include "SusExportOperations.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"
#include "services/BedStatus.h"
#include "services/BillingServices.h"
#include "services/ConfigStore.h"
#include "services/DateTimeText.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"
#include "services/SystemSettings.h"

namespace corvalis {

const QString ReturnAfterDischarge::MensagemSucesso = QStringLiteral("Retorno de alta, realizado com sucesso!");
const QString ReturnAfterDischarge::PerguntaCancelar = QStringLiteral("Confirma o cancelamento do retorno de alta?");

namespace {

// These refusal builders are shared by load and confirm, so both paths show the same text, field
// and title.
Recusa faturado()
{
    return Recusa::information(
        QStringLiteral("Este atendimento encontra-se FATURADO, portanto não pode ser retornado, verifique!"),
        Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
}

Recusa leitoIndisponivel()
{
    return Recusa::warning(QStringLiteral("Este leito não esta disponível"), Recusa::Campo::Quarto);
}

Recusa contaEmFaturamento()
{
    return Recusa::information(QStringLiteral("A conta SUS deste atendimento já foi assumida pelo faturamento, "
                                              "portanto não pode ser retornado, verifique!"),
                               Recusa::Campo::Internacao, QStringLiteral("Atendimento já faturado!"));
}

Recusa clienteInternado()
{
    return Recusa::warning(QStringLiteral("Este cliente encontra-se internado, verifique!"), Recusa::Campo::Medico);
}

} // namespace

ReturnAfterDischarge::ReturnAfterDischarge(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_c(conecta.SQLCnPrincipal())
    , m_userCode(userCode)
{ }

int ReturnAfterDischarge::returnDays()
{
    return ConfigStore(m_c).number(SystemSettings::ReturnAfterDischargeDays);
}

// The search window is 20 days wider than the return limit. A setting of 10 gives "até 30 dias …
// até 10 dias"; the second number is the stored text, not the parsed value.
QString ReturnAfterDischarge::searchMessage()
{
    return QStringLiteral("Pesquisando altas de até %1 dias, podendo retornar altas de até %2 dias.")
        .arg(returnDays() + 20)
        .arg(ConfigStore(m_c).stored(SystemSettings::ReturnAfterDischargeDays));
}

// An id of zero or less returns an empty DadosRetorno with no refusal. The refusals come in a
// fixed order (not returnable, billed, SUS account taken), and the first one stops loading. Room
// and bed are filled only when a valid moment is given and the former bed is free at it; otherwise
// they stay 0.
DadosRetorno ReturnAfterDischarge::load(int internacao, const QDateTime &momento)
{
    DadosRetorno dados;
    if (internacao <= 0)
        return dados;
    if (!AdmissionStatus(m_c).InternacaoPodeRetornar(internacao)) {
        dados.recusa = Recusa::warning(QStringLiteral("Não pode ser feito um retorno de alta com esta internação"),
                                       Recusa::Campo::Internacao);
        return dados;
    }
    if (!BillingServices(m_c).gloPossoAlterarAtendimento(internacao, QStringLiteral("I"))) {
        dados.recusa = faturado();
        return dados;
    }
    if (const auto recusa = susAccountRefusal(m_conecta, internacao, contaEmFaturamento())) {
        dados.recusa = recusa;
        return dados;
    }
    const AdmissionDetails d = AdmissionDetails::read(m_c, internacao);
    dados.paciente = d.paciente;
    dados.convenio = d.convenio;
    dados.dtAlta = d.dtAlta;
    dados.medico = d.medico;
    dados.setor = d.setor;
    if (momento.isValid() && BedStatus(m_c).GetStatusLeito(d.quarto, d.leito, momento) == TStatusLeito::Livre) {
        dados.quarto = d.quarto;
        dados.leito = d.leito;
    }
    return dados;
}

// Supplies the wall clock as now. check takes now as a parameter, so confirm can run it again at
// the moment of writing.
std::optional<Recusa> ReturnAfterDischarge::validate(const PedidoRetorno &pedido)
{
    return check(pedido, QDateTime::currentDateTime());
}

// The patient is read from the admission and refused when their status is Internado, before any
// field is checked, so that refusal wins over missing fields. Room and bed both report on the
// Quarto field.
std::optional<Recusa> ReturnAfterDischarge::check(const PedidoRetorno &p, const QDateTime &agora)
{
    using Campo = Recusa::Campo;
    if (p.internacao <= 0)
        return Recusa::warning(QStringLiteral("Informe o código da internação"), Campo::Internacao);
    AdmissionStatus status(m_c);
    if (!status.InternacaoPodeRetornar(p.internacao))
        return Recusa::warning(
            QStringLiteral("Não pode ser feito um retorno de alta em uma internação ativa, verifique!"),
            Campo::Internacao);
    const AdmissionDetails d = AdmissionDetails::read(m_c, p.internacao);
    if (status.GetStatusPaciente(d.paciente) == TStatusPaciente::Internado)
        return clienteInternado();
    if (p.medico <= 0)
        return Recusa::warning(QStringLiteral("Informe o código do médico"), Campo::Medico);
    if (p.setor <= 0)
        return Recusa::warning(QStringLiteral("Informe o código do setor"), Campo::Setor);
    if (p.quarto <= 0)
        return Recusa::warning(QStringLiteral("Informe o número do quarto"), Campo::Quarto);
    if (p.leito <= 0)
        return Recusa::warning(QStringLiteral("Informe o número do leito"), Campo::Quarto);
    // The bed is looked at the return moment: a moment that cannot be read
    // is refused first, with the date's own message.
    if (!p.momento.dateRead())
        return Recusa::warning(QStringLiteral("A data do retorno não é válida"), Campo::Data);
    if (!p.momento.timeRead())
        return Recusa::warning(QStringLiteral("A hora do retorno não é válida"), Campo::Hora);
    const QDateTime momento = p.momento.value();
    BedStatus leitos(m_c);
    if (!leitos.ExisteQuartoLeito(p.quarto, p.leito, momento))
        return Recusa::warning(
            QStringLiteral("Quarto e leito não encontrados para a data informada no internamento, verifique!"),
            Campo::Quarto);
    if (leitos.GetStatusLeito(p.quarto, p.leito, momento) != TStatusLeito::Livre)
        return leitoIndisponivel();
    // Equal moments are refused too, so a return must fall strictly after the discharge.
    if (d.dtAlta.isValid() && d.dtAlta >= momento)
        return Recusa::warning(QStringLiteral("A data do retorno, é menor ou igual a data de alta"), Campo::Data);
    if (momento > agora)
        return Recusa::warning(QStringLiteral("A data do retorno, é maior que a data de hoje"), Campo::Data);
    // The sector in force is the sector of the room.
    if (!AdmissionMovements::roomInSector(m_c, p.quarto, p.setor))
        return Recusa::warning(QStringLiteral("Este quarto não pertence ao setor informado"), Campo::Quarto);
    return std::nullopt;
}

// The first validate refuses quickly, before any lock is taken. The moment goes through toMinute
// once, outside the retried block, so every attempt writes the same value.
ResultadoRetorno ReturnAfterDischarge::confirm(const PedidoRetorno &pedido)
{
    if (const auto recusa = validate(pedido))
        throw OperacaoRecusada(*recusa);
    const QDateTime momento = AdmissionMovements::toMinute(pedido.momento.value());
    ResultadoRetorno resultado;
    resultado.momento = momento;

    // The writing runs in one transaction that retryOnLockConflict may repeat. cdAlta and
    // removeExportacao are set only after commit, so a failed attempt leaves them untouched.
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        // The admission is locked before it is read, so the re-check below works on the row this
        // transaction holds.
        AdmissionDetails::lock(m_c, pedido.internacao);
        AdmissionDetails d = AdmissionDetails::read(m_c, pedido.internacao);
        // The patient's row too: a new admission of the same patient on
        // another workstation waits for this return, or this one for it.
        AdmissionDetails::lockPatient(m_c, d.paciente);
        // Checks again under the locks, since another workstation may have admitted the patient or
        // taken the bed since validate ran.
        if (const auto recusa = check(pedido, QDateTime::currentDateTime()))
            throw OperacaoRecusada(*recusa);
        if (!BillingServices(m_c).gloPossoAlterarAtendimento(pedido.internacao, QStringLiteral("I")))
            throw OperacaoRecusada(faturado());
        if (const auto recusa = susAccountRefusal(m_conecta, pedido.internacao, contaEmFaturamento()))
            throw OperacaoRecusada(*recusa);
        AdmissionMovements movimentos(m_c, m_userCode);
        // AdmissionRefused from ensureBedFree becomes the same bed refusal the checks use.
        try {
            movimentos.ensureBedFree(pedido.quarto, pedido.leito, momento, pedido.internacao);
        } catch (const AdmissionRefused &) {
            throw OperacaoRecusada(leitoIndisponivel());
        }

        // A log entry reserved by the screen is reused; otherwise a new one is drawn inside this
        // transaction.
        const int log = pedido.cdLog > 0 ? pedido.cdLog : SystemLog(m_c, m_userCode).GetLogId();
        // The key is drawn here, by the transaction that writes it.
        const int cdAlta
            = m_c.scalar(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, DT_ALTA, CD_LOG, "
                                        "TP_INTERNAMENTO) VALUES (NEXT VALUE FOR GEN_INT_ALTAS_ID, ?, 'R', ?, ?, 'I') "
                                        "RETURNING CD_ALTA"),
                         {pedido.internacao, momento, log})
                  .toInt();
        // One statement serves the three movements. TIPO M carries the physician and S the sector,
        // both with a null VALOR2. L carries the room in VALOR1 and the bed in VALOR2.
        const QString movimento = QStringLiteral(
            "INSERT INTO INT_INTERNAMENTOS_MOV (ID, CD_INTERNAMENTO, TIPO, VALOR1, VALOR2, DT_MOVIMENTO, "
            "DT_REGISTRO, CD_LOG, IS_FATURADO) VALUES (NEXT VALUE FOR GEN_INT_INTERNAMENTOS_MOV_ID, ?, ?, ?, ?, ?, "
            "CURRENT_TIMESTAMP, ?, 'F')");
        m_c.execute(movimento, {pedido.internacao, QStringLiteral("M"), pedido.medico, QVariant(), momento, log});
        m_c.execute(movimento, {pedido.internacao, QStringLiteral("S"), pedido.setor, QVariant(), momento, log});
        m_c.execute(movimento, {pedido.internacao, QStringLiteral("L"), pedido.quarto, pedido.leito, momento, log});
        m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = NULL WHERE CD_INTERNAMENTO = ?"),
                    {pedido.internacao});
        // Every bed the admission holds again, and the patient's time in
        // hospital, checked against every other stay.
        if (const auto conflito = StayRecord(m_c).rewrite(pedido.internacao))
            throw OperacaoRecusada(conflito->kind == StayRecord::Conflict::Kind::Patient ? clienteInternado()
                                                                                         : leitoIndisponivel());
        // No longer a discharged admission: its SUS account goes.
        const bool remove = SusExportLedger(m_c).follow(pedido.internacao, log) == SusExportLedger::Pendencia::Remover;
        // Recorded inside the transaction, so the event exists only if the return commits.
        Hl7Outbox(m_c, m_userCode).record(Hl7Event::CancelDischarge, pedido.internacao, momento);
        transaction.commit();
        resultado.cdAlta = cdAlta;
        resultado.removeExportacao = remove;
        return 0;
    });

    // Runs after commit, through TFrmConecta. A non-empty failure text marks the removal as still
    // pending, while the return itself stays written.
    if (resultado.removeExportacao) {
        resultado.falhaRemocao = SusExportOperations(m_conecta).synchronize(pedido.internacao);
        resultado.remocaoPendente = !resultado.falhaRemocao.isEmpty();
    }
    return resultado;
}

int ReturnAfterDischarge::reserveLog()
{
    return SystemLog(m_c, m_userCode).GetLogId();
}

// Ids of zero or less are ignored, so a screen that never reserved a log can call this without
// checking first.
void ReturnAfterDischarge::discardLog(int cdLog)
{
    if (cdLog > 0)
        m_c.execute(QStringLiteral("DELETE FROM LOG_SISTEMA WHERE CD_LOG = ?"), {cdLog});
}

} // namespace corvalis
