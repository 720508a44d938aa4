/*
 * Discharges a patient who is still admitted. open refuses when nobody is admitted, load refuses a
 * concluded admission, and the static and flag helpers decide which fields the screen requires.
 * check runs every field rule in a fixed order, the first failure winning. confirm validates, then
 * within a transaction passed to retryOnLockConflict locks the admission, checks again, inserts
 * the discharge row and writes the diagnoses, physician, discharge date, stay record, procedure,
 * transfer destination, billing follow-up and HL7 event. After the commit a SUS admission's export
 * is synchronized, and any failure text is returned in the result. Several helpers are shared with
 * CorrectAfterDischarge.
 */
#include "DischargePatient.h"

#include "AdmissionDetails.h"
#include "AdmissionMovements.h"
#include "AdmissionStatus.h"
#include "DischargeLookups.h"
#include "DischargeScreenQueries.h"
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
#include "services/RegisterQueries.h"
#include "services/SystemLog.h"
#include "services/SystemSettings.h"
#include "types/DischargeType.h"

namespace corvalis {

const QString DischargePatient::Titulo = QStringLiteral("Alta de internamento!");
const QString DischargePatient::MensagemSucesso = QStringLiteral("Alta realizada com sucesso!");
const QString DischargePatient::PerguntaCancelar = QStringLiteral("Confirma o cancelamento da alta?");

// Fields are checked in the order state, city, institution, and only the first missing one is
// reported. A state or institution of spaces alone counts as missing.
std::optional<Recusa> DischargePatient::incompleteDestination(const QString &estado, int cidade,
                                                              const QString &instituicao)
{
    using Campo = Recusa::Campo;
    if (estado.trimmed().isEmpty())
        return Recusa::information(QStringLiteral("É necessário informar um estado para a remoção, verifique!"),
                                   Campo::Estado);
    if (cidade <= 0)
        return Recusa::information(QStringLiteral("É necessário informar uma cidade para a remoção, verifique!"),
                                   Campo::Cidade);
    if (instituicao.trimmed().isEmpty())
        return Recusa::information(
            QStringLiteral("É necessário informar o nome da instituição para a remoção, verifique!"),
            Campo::Instituicao);
    return std::nullopt;
}

namespace {

bool vazio(const QString &text)
{
    return text.trimmed().isEmpty();
}

// Blank text becomes a null QVariant, so the column is stored as NULL rather than as an empty or
// padded string.
QVariant textoOuNulo(const QString &text)
{
    return vazio(text) ? QVariant() : QVariant(text.trimmed());
}

// Only these refusals carry the discharge title, as the second text of the refusal.
Recusa caixa(const QString &mensagem, Recusa::Campo campo)
{
    return Recusa::information(mensagem, campo, DischargePatient::Titulo);
}

} // namespace

DischargePatient::DischargePatient(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_c(conecta.SQLCnPrincipal())
    , m_userCode(userCode)
{ }

std::optional<Recusa> DischargePatient::open()
{
    // The admitted list is taken at CURRENT_TIMESTAMP with the 'T' argument, and the screen is
    // refused only when it is empty.
    const int internados
        = m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM PP_INT_GET_INTERNADOS_POR_DIA(CURRENT_TIMESTAMP, 'T')"))
              .toInt();
    if (internados == 0)
        return Recusa::warning(QStringLiteral("Não existem clientes internados nesse momento"), Recusa::Campo::Nenhum);
    return std::nullopt;
}

std::optional<Recusa> DischargePatient::load(int internacao)
{
    if (internacao <= 0)
        return std::nullopt;
    // Only a status of Outra is refused here, and load refuses nothing else.
    if (AdmissionStatus(m_c).GetStatusInternacao(internacao) == TStatusInternacao::Outra)
        return Recusa::warning(QStringLiteral("Esta internação já foi concluída"), Recusa::Campo::Internacao);
    const AdmissionDetails d = AdmissionDetails::read(m_c, internacao);
    // For a SUS admission the billing record is looked up (boletim) when the admission is loaded;
    // the returned value is not used here.
    if (d.sus())
        BillingServices(m_c).boletim(internacao, d.convenio, QStringLiteral("I"), d.dtInternacao);
    return std::nullopt;
}

// This is the same configuration flag that gates CorrectAfterDischarge::open.
bool DischargePatient::physicianEditable()
{
    return ConfigStore(m_c).flag(SystemSettings::ChangeAdmissionAfterDischarge);
}

bool DischargePatient::cid1Enabled()
{
    return ConfigStore(m_c).flag(SystemSettings::DiagnosisAtDischarge);
}

bool DischargePatient::procedureEnabled()
{
    return ConfigStore(m_c).flag(SystemSettings::InfectionControlProcedureAtDischarge);
}

// The code is trimmed and upper-cased first. Example: " s72.0" gives "S72.0", which needs a
// secondary CID, while "I21" does not. With the primary CID disabled, no secondary CID is ever
// needed.
bool DischargePatient::cid2Enabled(bool cid1Habilitado, const QString &cid1)
{
    const QString cid = cid1.trimmed().toUpper();
    return cid1Habilitado && (cid.startsWith(u'S') || cid.startsWith(u'T'));
}

bool DischargePatient::isDeath(int tipoAlta)
{
    return DischargeType::isDeath(tipoAlta);
}

bool DischargePatient::deathEnabled(bool cid1Habilitado, int tipoAlta)
{
    return cid1Habilitado && isDeath(tipoAlta);
}

bool DischargePatient::transferEnabled(int tipoAlta)
{
    return tipoAlta == DischargeType::TransferToAnotherInstitution;
}

// Every character that is not a digit is dropped before the comparison, so dots, dashes or spaces
// typed in the code do not matter. Only an exact match with one of the listed codes counts.
bool DischargePatient::isDeliveryProcedure(const QString &procedimento)
{
    static const QStringList partos = {
        QStringLiteral("0102010366"), QStringLiteral("0102010374"), QStringLiteral("0102010382"),
        QStringLiteral("0211040061"), QStringLiteral("0303100036"), QStringLiteral("0303160071"),
        QStringLiteral("0310010012"), QStringLiteral("0310010020"), QStringLiteral("0310010047"),
        QStringLiteral("0411010026"), QStringLiteral("0411010034"), QStringLiteral("0411010042"),
        QStringLiteral("0411010050"), QStringLiteral("0411010069"), QStringLiteral("0411010077"),
        QStringLiteral("0411010085"), QStringLiteral("0417010028"),
    };
    QString digitos;
    for (const QChar ch : procedimento)
        if (ch.isDigit())
            digitos += ch;
    return partos.contains(digitos);
}

// True only when procedures are asked, the code is in the delivery list and the admission has no
// delivery recorded yet.
bool DischargePatient::requiresBirthRecord(const PedidoAlta &pedido)
{
    return procedureEnabled() && isDeliveryProcedure(pedido.procedimento)
        && !AdmissionStatus(m_c).ExistePartoInternacao(pedido.internacao);
}

std::optional<Recusa> DischargePatient::validate(const PedidoAlta &pedido)
{
    return check(pedido, QDateTime::currentDateTime());
}

// Requirements follow the configuration flags as read now, so inside confirm a flag changed
// meanwhile changes what is required.
std::optional<Recusa> DischargePatient::check(const PedidoAlta &p, const QDateTime &agora)
{
    using Campo = Recusa::Campo;
    if (p.internacao <= 0)
        return Recusa::warning(QStringLiteral("Informe o código da internação!"), Campo::Internacao);
    AdmissionStatus status(m_c);
    if (status.GetStatusInternacao(p.internacao) == TStatusInternacao::Outra)
        return Recusa::warning(QStringLiteral("Esta internação já foi concluída!"), Campo::Internacao);
    if (physicianEditable() && p.medico <= 0)
        return caixa(QStringLiteral("É necessário informar um médico para a alta, verifique!"), Campo::Medico);
    // Codes typed and left are looked up again: the clerk may have gone on
    // after a warning, or the table changed meanwhile.
    const AdmissionDetails d = AdmissionDetails::read(m_c, p.internacao);
    DischargeLookups codigos(m_c);
    const bool cid1 = cid1Enabled();
    if (cid1 && vazio(p.cid1))
        return caixa(QStringLiteral("É necessário informar um CID principal para a alta, verifique!"), Campo::Cid1);
    if (cid1) {
        // The primary CID is looked up with the sex of the patient of the admission, not with any
        // value typed on the screen.
        if (auto recusa = codigos.cid(Campo::Cid1, p.cid1, d.sexo).recusa)
            return recusa;
    }
    if (cid2Enabled(cid1, p.cid1) && vazio(p.cid2))
        return caixa(QStringLiteral("É necessário informar um CID secundário para a alta, verifique!"), Campo::Cid2);
    if (cid2Enabled(cid1, p.cid1)) {
        // The primary CID is passed as the code the secondary CID may not repeat.
        if (auto recusa = codigos.cid(Campo::Cid2, p.cid2, d.sexo, p.cid1).recusa)
            return recusa;
    }
    if (p.tipoAlta <= 0)
        return Recusa::warning(QStringLiteral("Informe o motivo da alta!"), Campo::TipoAlta);
    if (!p.momento.dateRead())
        return Recusa::warning(QStringLiteral("Data da alta é inválida, verifique!"), Campo::Data);
    if (!p.momento.timeRead())
        return Recusa::warning(QStringLiteral("Hora da alta é inválida, verifique!"), Campo::Hora);
    const QDateTime momento = p.momento.value();
    if (!(d.dtInternacao < momento))
        return Recusa::warning(QStringLiteral("A data de alta deve ser maior que a data de internação, verifique!"),
                               Campo::Data);
    if (momento > agora)
        return Recusa::warning(
            QStringLiteral("A data e hora da alta não podem ser maiores que a data e hora atuais, verifique!"),
            Campo::Data);
    // Death causes are asked only when diagnoses are enabled and the discharge type is a death.
    // Both are compared against the secondary CID as the excluded code.
    const bool mortes = deathEnabled(cid1, p.tipoAlta);
    if (mortes && vazio(p.cidObitoAssociada))
        return caixa(QStringLiteral("É necessário informar um CID de óbito para Causa Associada, verifique!"),
                     Campo::CidObitoAssociada);
    if (mortes) {
        if (auto recusa = codigos.cid(Campo::CidObitoAssociada, p.cidObitoAssociada, d.sexo, p.cid2).recusa)
            return recusa;
    }
    if (mortes && vazio(p.cidObitoMorte))
        return caixa(QStringLiteral("É necessário informar um CID de óbito para Causa da Morte, verifique!"),
                     Campo::CidObitoMorte);
    if (mortes) {
        if (auto recusa = codigos.cid(Campo::CidObitoMorte, p.cidObitoMorte, d.sexo, p.cid2).recusa)
            return recusa;
    }
    if (transferEnabled(p.tipoAlta)) {
        if (auto falta = incompleteDestination(p.estado, p.cidade, p.instituicao))
            return falta;
    }
    // The same requirement gets a SUS billing message or an infection-control (CIH) message,
    // depending on the admission's insurer.
    if (procedureEnabled() && vazio(p.procedimento)) {
        return caixa(d.sus()
                         ? QStringLiteral("É necessário informar um procedimento para o faturamento SUS, verifique!")
                         : QStringLiteral("É necessário informar um procedimento para a CIH, verifique!"),
                     Campo::Procedimento);
    }
    if (procedureEnabled()) {
        // Age is taken at the admission date, not at the discharge, so the procedure's age limits
        // are judged against the patient's age when admitted.
        const int idade = DischargeScreenQueries::GetIdade(d.nascimento, d.dtInternacao.date());
        if (auto recusa = codigos.procedure(p.procedimento, p.cid1, codigos.competence(), idade, d.sexo).recusa)
            return recusa;
    }
    // Unlike CorrectAfterDischarge, the return date comes from AdmissionStatus and is checked only
    // when the admission has a return.
    if (status.isInternacaoComRetorno(p.internacao)) {
        const QDateTime retorno = status.GetDataRetornoInternacao(p.internacao);
        if (momento < retorno)
            return Recusa::information(
                QStringLiteral("Esta internação possui um retorno de alta na seguinte data e hora: %1.\r\n"
                               "A alta somente poderá ser dada com data superior à informadao no retorno, verifique!")
                    .arg(DateTimeText::formatDateTime(retorno)),
                Campo::Data);
    }
    // Nor before the admission's latest movement: the patient would leave a
    // bed (or a sector) before entering it, and a later return would put the
    // later bed back in force.
    if (const QDateTime ultima = latestMovement(m_c, p.internacao); ultima.isValid() && momento < ultima)
        return Recusa::warning(
            QStringLiteral("A data de alta deve ser maior que a data da última movimentação da internação (%1), "
                           "verifique!")
                .arg(DateTimeText::formatDateTime(ultima)),
            Campo::Data);
    return std::nullopt;
}

// MAX over no rows yields NULL, which becomes an invalid QDateTime, so callers skip the comparison
// for an admission without movements.
QDateTime DischargePatient::latestMovement(Connection &connection, int internacao)
{
    return connection
        .scalar(QStringLiteral("SELECT MAX(DT_MOVIMENTO) FROM INT_INTERNAMENTOS_MOV WHERE CD_INTERNAMENTO = ?"),
                {internacao})
        .toDateTime();
}

// Updates the auxiliary row first and inserts only when no row was touched. A new row gets the
// four CIDs plus fixed defaults, with every flag column 'F'.
void DischargePatient::saveAuxiliaryData(const PedidoAlta &p)
{
    const int existe = m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS_AUX SET CID10_1 = ?, CID10_2 = ?, "
                                                  "CID10_OBITO = ?, CID10_OBITO_MORTE = ? WHERE CD_INTERNAMENTO = ?"),
                                   {textoOuNulo(p.cid1), textoOuNulo(p.cid2), textoOuNulo(p.cidObitoAssociada),
                                    textoOuNulo(p.cidObitoMorte), p.internacao});
    if (existe == 0)
        m_c.execute(
            QStringLiteral("INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, CID10_1, CID10_2, CID10_OBITO, "
                           "CID10_OBITO_MORTE, CARATER_INTERNACAO, REGIME_INTERNACAO, TP_OBITO_MULHER, "
                           "INDICADOR_ACIDENTE, FL_EM_GESTACAO, FL_ABORTO, FL_TRANSTORNO_MATERNO, "
                           "FL_ATENDIMENTO_RN_SALA_PARTO, FL_COMPLICACAO_PUERPERIO, FL_COMPLICACAO_NEONATAL, "
                           "FL_PARTO_NORMAL, FL_BAIXO_PESO, FL_PARTO_CESAREO) "
                           "VALUES (?, ?, ?, ?, ?, 'E', '1', NULL, NULL, 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F', 'F')"),
            {p.internacao, textoOuNulo(p.cid1), textoOuNulo(p.cid2), textoOuNulo(p.cidObitoAssociada),
             textoOuNulo(p.cidObitoMorte)});
}

// A private insurer keeps the procedure in the CIH table. Any other insurer gets it as the
// principal item of the admission's SUS billing record, updated when present and inserted with
// quantity 1 otherwise, stamped with the log entry.
void DischargePatient::saveProcedure(const PedidoAlta &p, int convenio, const QDateTime &dtInternacao, int log)
{
    const QString codigo = p.procedimento.trimmed();
    if (RegisterQueries(m_c).GetConvenioInfo(convenio).convenioParticular) {
        // The infection-control row gets a new key on every store.
        const QVariant existente = m_c.scalar(
            QStringLiteral("SELECT FIRST 1 ID FROM INT_PROCEDIMENTO_CIH WHERE CD_INTERNACAO = ? ORDER BY ID"),
            {p.internacao});
        if (existente.isValid())
            m_c.execute(QStringLiteral("UPDATE INT_PROCEDIMENTO_CIH SET ID = NEXT VALUE FOR "
                                       "GEN_INT_PROCEDIMENTO_CIH_ID, CD_PROCEDIMENTO = ?, CD_CID = ? WHERE ID = ?"),
                        {codigo, textoOuNulo(p.cid1), existente});
        else
            m_c.execute(QStringLiteral("INSERT INTO INT_PROCEDIMENTO_CIH (ID, CD_INTERNACAO, CD_PROCEDIMENTO, CD_CID) "
                                       "VALUES (NEXT VALUE FOR GEN_INT_PROCEDIMENTO_CIH_ID, ?, ?, ?)"),
                        {p.internacao, codigo, textoOuNulo(p.cid1)});
        return;
    }
    const int boletim = BillingServices(m_c).boletim(p.internacao, convenio, QStringLiteral("I"), dtInternacao);
    const int principal = m_c.execute(QStringLiteral("UPDATE FAT_FATURAMENTO_ITENS_SUS SET CD_PROCEDIMENTO = ?, "
                                                     "CD_LOG = ? WHERE CD_FATURAMENTO = ? "
                                                     "AND FL_PROCEDIMENTO_PRINCIPAL = 'T'"),
                                      {codigo, log, boletim});
    if (principal == 0)
        m_c.execute(QStringLiteral("INSERT INTO FAT_FATURAMENTO_ITENS_SUS (ID, CD_FATURAMENTO, CD_PROCEDIMENTO, "
                                   "QUANTIDADE, FL_PROCEDIMENTO_PRINCIPAL, CD_LOG) VALUES (NEXT VALUE FOR "
                                   "GEN_FAT_ITENS_SUS_ID, ?, ?, 1, 'T', ?)"),
                    {boletim, codigo, log});
}

ResultadoAlta DischargePatient::confirm(const PedidoAlta &pedido)
{
    if (const auto recusa = validate(pedido))
        throw OperacaoRecusada(*recusa);
    // Stored to the minute, while check compared the moment as typed.
    const QDateTime momento = AdmissionMovements::toMinute(pedido.momento.value());
    // Both flags are read once, before the transaction, and decide what is written even if the
    // transaction is retried.
    const bool medico = physicianEditable();
    const bool procedimento = procedureEnabled();

    ResultadoAlta resultado;
    resultado.dtAlta = momento;
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        AdmissionDetails::lock(m_c, pedido.internacao);
        // What another workstation did since the checks counts now.
        if (const auto recusa = check(pedido, QDateTime::currentDateTime()))
            throw OperacaoRecusada(*recusa);
        const AdmissionDetails d = AdmissionDetails::read(m_c, pedido.internacao);
        const bool sus = !RegisterQueries(m_c).GetConvenioInfo(d.convenio).convenioParticular;
        // One log entry is shared by the discharge row, the SUS procedure item and the SUS export
        // request.
        const int log = SystemLog(m_c, m_userCode).GetLogId();
        // The key is drawn here, by the transaction that writes it, so that
        // keys follow the order in which events are written.
        const int cdAlta
            = m_c.scalar(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, CD_TIPO_ALTA, "
                                        "DT_ALTA, NR_DOC_OBITO, CD_LOG, TP_INTERNAMENTO) VALUES (NEXT VALUE FOR "
                                        "GEN_INT_ALTAS_ID, ?, 'A', ?, ?, ?, ?, 'I') RETURNING CD_ALTA"),
                         {pedido.internacao, pedido.tipoAlta, momento,
                          isDeath(pedido.tipoAlta) ? textoOuNulo(pedido.docObito) : QVariant(), log})
                  .toInt();
        saveAuxiliaryData(pedido);
        AdmissionMovements movimentos(m_c, m_userCode);
        if (medico)
            movimentos.AlteraMedicoInternacao(pedido.internacao, pedido.medico);
        movimentos.GravaDataAlta(pedido.internacao, momento);
        // Leaving the bed frees it; nothing can overlap.
        StayRecord(m_c).rewrite(pedido.internacao);
        if (procedimento)
            saveProcedure(pedido, d.convenio, d.dtInternacao, log);
        if (transferEnabled(pedido.tipoAlta))
            movimentos.GravaAltaTransferencia({.discharge = cdAlta,
                                               .city = pedido.cidade,
                                               .existingId = 0,
                                               .reason = pedido.motivo,
                                               .institution = pedido.instituicao});
        // sus is decided from the insurer as read under the lock: SUS admissions are queued for
        // export, others get their CIH data generated.
        if (sus)
            SusExportLedger(m_c).request(pedido.internacao, SusExportLedger::Pendencia::Exportar, log);
        else
            BillingServices(m_c).GeraDadosCIHInternado(pedido.internacao);
        Hl7Outbox(m_c, m_userCode).record(Hl7Event::Discharge, pedido.internacao, momento);
        transaction.commit();
        // cdAlta and sus are set only after a successful commit, so a run that throws leaves them
        // at their defaults.
        resultado.cdAlta = cdAlta;
        resultado.sus = sus;
        return 0;
    });

    // The export runs after the commit and outside the transaction. A non-empty failure text marks
    // the export as still pending.
    if (resultado.sus) {
        resultado.falhaExportacao = SusExportOperations(m_conecta).synchronize(pedido.internacao);
        resultado.exportacaoPendente = !resultado.falhaExportacao.isEmpty();
    }
    return resultado;
}

} // namespace corvalis
