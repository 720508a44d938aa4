/*
 * Backs the admission's complementary data: CIDs, death causes, regime, character, accident
 * indicator, woman's death category, main procedure, death document and insurance card. load
 * gathers the admission details and stored values into one record, with flags (SUS, card required,
 * death, female) that decide which checks and writes apply. validate reloads them and runs the
 * required choices, then the code checks in screen order. confirm revalidates under the admission
 * lock and writes everything in one lock-retry transaction. The procedure goes to the
 * infection-control table for a non-SUS admission, and to the SUS billing items otherwise.
 */
#include "ComplementaryData.h"

#include "DischargeScreenQueries.h"
#include "InsuranceCardRules.h"
#include "UnifiedTableCodes.h"
#include "db/Connection.h"
#include "db/LockRetry.h"
#include "services/BillingServices.h"
#include "services/OperacaoRecusada.h"
#include "services/RegisterQueries.h"
#include "types/DischargeType.h"

#include <functional>

namespace corvalis {

const QString ComplementaryData::TituloInconsistente = QStringLiteral("Dados inconsistentes!");
const QString ComplementaryData::PerguntaCancelar = QStringLiteral("Tem certeza que deseja cancelar as alterações?");

namespace {

using Campo = Recusa::Campo;

// Trimmed and upper-cased, so " a10 " is stored as "A10"; blank text gives a null typed as a
// string.
QVariant textOrNull(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

// The first letter of the sex text, upper-cased: "feminino" gives "F", and empty gives empty.
QString letter(const QString &sexo)
{
    return sexo.trimmed().left(1).toUpper();
}

bool blank(const QString &text)
{
    return text.trimmed().isEmpty();
}

} // namespace

// The display items of each list, matching codes() index for index; index 0 is the blank item in
// every list.
QStringList ComplementaryData::items(Lista lista)
{
    switch (lista) {
    case Lista::Regime:
        return {QString(), QStringLiteral("Hospitalar"), QStringLiteral("Hospital-dia"), QStringLiteral("Domiciliar")};
    case Lista::Carater:
        return {QString(), QStringLiteral("Urgência/Emergência"), QStringLiteral("Eletiva")};
    case Lista::Acidente:
        return {QString(), QStringLiteral("Acidente/Doença rel. Trabalho"), QStringLiteral("Trânsito"),
                QStringLiteral("Outros")};
    case Lista::ObitoMulher:
        return {QString(), QStringLiteral("de 43 a 12 meses após término gestação"),
                QStringLiteral("até 42 dias após término gestação"), QStringLiteral("Grávida")};
    }
    return {};
}

// Regime and the woman's death category share the codes 1 to 3.
QStringList ComplementaryData::codes(Lista lista)
{
    switch (lista) {
    case Lista::Regime:
    case Lista::ObitoMulher:
        return {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    case Lista::Carater:
        return {QString(), QStringLiteral("U"), QStringLiteral("E")};
    case Lista::Acidente:
        return {QString(), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")};
    }
    return {};
}

// Unknown codes fall to 0, the blank item, because qMax lifts indexOf's -1: in Carater, "X" gives
// 0 and "E" gives 2.
int ComplementaryData::indexOf(Lista lista, const QString &code)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return 0;
    return qMax(0, codes(lista).indexOf(c));
}

// Index 0 and out-of-range indices give an empty code, so the blank item is never stored as text.
QString ComplementaryData::codeAt(Lista lista, int index)
{
    const QStringList c = codes(lista);
    return index > 0 && index < c.size() ? c.at(index) : QString();
}

ComplementaryData::ComplementaryData(Connection &connection)
    : m_c(connection)
{ }

Recusa ComplementaryData::notFound()
{
    return Recusa::warning(QStringLiteral("Internamento não localizado, verifique!"), Campo::Internacao);
}

// The SIGTAP competence configured in billing wins. Without one, the discharge month is used, or
// the current month when there is no discharge, formatted as yyyyMM.
QString ComplementaryData::competence(const AdmissionDetails &d)
{
    const QString vigente = BillingServices(m_c).GloGetCompetenciaSIGTAP().trimmed();
    if (!vigente.isEmpty())
        return vigente;
    const QDate dia = d.dtAlta.isValid() ? d.dtAlta.date() : QDate::currentDate();
    return dia.toString(QStringLiteral("yyyyMM"));
}

// When the admission is missing, only the details are filled and encontrada stays false; validate
// checks that flag.
ComplementaryAdmission ComplementaryData::load(int internacao)
{
    ComplementaryAdmission a;
    a.detalhes = AdmissionDetails::read(m_c, internacao);
    if (!a.detalhes.encontrada)
        return a;
    const AdmissionDetails &d = a.detalhes;
    a.encontrada = true;
    a.feminino = d.sexo.trimmed().toUpper() == u"FEMININO";
    // A death needs an existing discharge whose type DischargeType counts as a death.
    a.obito = d.cdAlta > 0 && DischargeType::isDeath(d.cdTipoAlta);
    a.obitoMulher = a.obito && a.feminino;
    const TConvenioInfo convenio = RegisterQueries(m_c).GetConvenioInfo(d.convenio);
    // SUS means an insurer that is found and not private; a card is required only for a private
    // insurer that demands a number.
    a.sus = convenio.encontrado && !convenio.convenioParticular;
    a.cartao = convenio.convenioParticular && convenio.exigeNrCartao;
    a.competencia = competence(d);
    // Counts only the guides whose insurer and provider still exist, since the joins drop the
    // rest.
    a.guias = m_c.scalar(QStringLiteral("SELECT COUNT(*) FROM INT_GUIAS_CONVENIO G "
                                        "JOIN CONVENIOS C ON C.COD = G.CD_CONVENIO "
                                        "JOIN MEDICOS M ON M.COD = G.CD_PRESTADOR WHERE G.CD_INTERNAMENTO = ?"),
                         {internacao})
                  .toInt();

    ComplementaryRecord &r = a.record;
    r.internacao = internacao;
    const RowSet aux
        = m_c.select(QStringLiteral("SELECT CID10_1, CID10_2, CID10_OBITO, CID10_OBITO_MORTE, "
                                    "REGIME_INTERNACAO, CARATER_INTERNACAO, INDICADOR_ACIDENTE, "
                                    "TP_OBITO_MULHER FROM INT_INTERNAMENTOS_AUX WHERE CD_INTERNAMENTO = ?"),
                     {internacao});
    if (!aux.isEmpty()) {
        const auto text = [&](int column) { return aux.value(0, column).toString().trimmed(); };
        r.cid1 = text(0);
        r.cid2 = text(1);
        r.cidObitoAssociada = text(2);
        r.cidObitoMorte = text(3);
        // A code outside a list reads as its blank item.
        r.regime = codeAt(Lista::Regime, indexOf(Lista::Regime, text(4)));
        r.carater = codeAt(Lista::Carater, indexOf(Lista::Carater, text(5)));
        r.acidente = codeAt(Lista::Acidente, indexOf(Lista::Acidente, text(6)));
        r.obitoMulher = codeAt(Lista::ObitoMulher, indexOf(Lista::ObitoMulher, text(7)));
    }
    // The procedure is looked up differently depending on whether the account is SUS.
    r.procedimento = DischargeScreenQueries(m_c).procedure(internacao, a.sus).trimmed();
    // The death document is read only when a discharge exists.
    if (d.cdAlta > 0)
        r.docObito = m_c.scalar(QStringLiteral("SELECT NR_DOC_OBITO FROM INT_ALTAS WHERE CD_ALTA = ?"), {d.cdAlta})
                         .toString()
                         .trimmed();
    const RowSet card = m_c.select(QStringLiteral("SELECT MATRICULA, NM_TITULAR, DT_VALIDADE FROM "
                                                  "INT_CONVENIOS_CLIENTE WHERE CD_CLIENTE = ? AND CD_CONVENIO = ?"),
                                   {d.paciente, d.convenio});
    if (!card.isEmpty()) {
        r.matricula = card.value(0, QStringLiteral("MATRICULA")).toString().trimmed();
        r.titular = card.value(0, QStringLiteral("NM_TITULAR")).toString().trimmed();
        r.validade = card.value(0, QStringLiteral("DT_VALIDADE")).toDate();
    }
    // Defaults apply when there is no card row or its fields are empty: holder "O MESMO", and
    // validity twelve months from today. confirm writes the same defaults.
    if (r.titular.isEmpty())
        r.titular = QStringLiteral("O MESMO");
    if (!r.validade.isValid())
        r.validade = QDate::currentDate().addMonths(12);
    return a;
}

// A principal CID starting with S or T, after trimming and in any case, opens the secondary CID
// field.
bool ComplementaryData::secondaryEnabled(const QString &cid1)
{
    const QString c = cid1.trimmed().toUpper();
    return c.startsWith(u'S') || c.startsWith(u'T');
}

// Looks the code up while excluding the one given in excluido, and refuses an unknown code on the
// requested field. The CID's sex must equal the patient's first letter unless the CID's sex is
// "I".
ComplementaryData::Resposta ComplementaryData::cid(Recusa::Campo campo, const QString &codigo, const QString &sexo,
                                                   const QString &excluido)
{
    Resposta r;
    const UnifiedTableCodes::Cid c = UnifiedTableCodes(m_c).cid(codigo, excluido);
    if (!c.found) {
        r.recusa = Recusa::warning(QStringLiteral("CID não localizado, verifique!"), campo);
        return r;
    }
    r.nome = c.name;
    if (c.sex != letter(sexo) && c.sex != u"I") {
        r.recusa = Recusa::information(
            QStringLiteral(
                "O sexo informado do paciente não coincide com o sexo previsto no CID, por favor verifique!"),
            Campo::Cid1, QStringLiteral("Sexo inválido!"));
        return r;
    }
    // Only the principal CID field reports whether the secondary may be enabled.
    r.habilitaSecundario = campo == Campo::Cid1 && secondaryEnabled(codigo);
    return r;
}

// With a blank principal CID no lookup is made, so the procedure reads as not found. The later
// refusals come in order: inactive, then an age from GetIdade (birth to admission date) outside
// the procedure's limits, then sex, unless the procedure's sex is "I" or "N".
ComplementaryData::Resposta ComplementaryData::procedure(const QString &codigo, const QString &cid1,
                                                         const QString &competencia, const QDate &nascimento,
                                                         const QDateTime &internacao, const QString &sexo)
{
    Resposta r;
    const auto caixa = [](const QString &texto, const QString &titulo) {
        return Recusa::information(texto, Campo::Procedimento, titulo);
    };
    UnifiedTableCodes::Procedure p;
    if (!blank(cid1))
        p = UnifiedTableCodes(m_c).procedure(codigo, cid1, competencia);
    if (!p.found) {
        r.recusa = caixa(QStringLiteral("Procedimento não localizado, por favor verifique!"),
                         QStringLiteral("Procedimento inválido!"));
        return r;
    }
    r.nome = p.name;
    if (!p.active) {
        r.recusa = Recusa::warning(QStringLiteral("Este procedimento encontra-se desativado, verifique!"),
                                   Campo::Procedimento);
        return r;
    }
    const int idade = DischargeScreenQueries::GetIdade(nascimento, internacao.date());
    if (!UnifiedTableCodes::fitsAge(idade, p.minimumAgeMonths, p.maximumAgeMonths)) {
        r.recusa = caixa(QStringLiteral("A idade informada do paciente não coincide com a idade prevista no "
                                        "PROCEDIMENTO, por favor verifique!"),
                         QStringLiteral("Idade inválida!"));
        return r;
    }
    if (p.sex != letter(sexo) && p.sex != u"I" && p.sex != u"N")
        r.recusa = caixa(QStringLiteral("O sexo informado do paciente não coincide com o sexo previsto no "
                                        "PROCEDIMENTO, por favor verifique!"),
                         QStringLiteral("Sexo inválido!"));
    return r;
}

// A blank number is never refused. Otherwise the trimmed number is refused when another patient
// holds it for the same insurer, and the message names that patient's record and name.
std::optional<Recusa> ComplementaryData::cardRefusal(int paciente, int convenio, const QString &numero)
{
    if (blank(numero))
        return std::nullopt;
    const TDetalhesCliente outro
        = InsuranceCardRules(m_c).ExisteMatriculaParaOutroPaciente(paciente, convenio, numero.trimmed());
    if (!outro.encontrado)
        return std::nullopt;
    return Recusa::information(QStringLiteral("Este CARTÃO encontra-se cadastrado para o cliente\r\n%1 - %2")
                                   .arg(outro.REGISTRO)
                                   .arg(outro.NOME),
                               Campo::CartaoConvenio);
}

// The checks run one at a time in this fixed order and stop at the first refusal, so later lookups
// are skipped. Blank fields are skipped. The secondary CID excludes the principal; the death
// causes excluding the secondary, only for a death. The card is checked only when the insurer
// requires one.
std::optional<Recusa> ComplementaryData::checkCodes(const ComplementaryRecord &r, const ComplementaryAdmission &a)
{
    const QString &sexo = a.detalhes.sexo;
    using Check = std::function<std::optional<Recusa>()>;
    const Check checks[] = {
        [&] { return blank(r.cid1) ? std::nullopt : cid(Campo::Cid1, r.cid1, sexo).recusa; },
        [&] {
            return secondaryEnabled(r.cid1) && !blank(r.cid2) ? cid(Campo::Cid2, r.cid2, sexo, r.cid1).recusa
                                                              : std::nullopt;
        },
        [&] {
            return a.obito && !blank(r.cidObitoAssociada)
                ? cid(Campo::CidObitoAssociada, r.cidObitoAssociada, sexo, r.cid2).recusa
                : std::nullopt;
        },
        [&] {
            return a.obito && !blank(r.cidObitoMorte) ? cid(Campo::CidObitoMorte, r.cidObitoMorte, sexo, r.cid2).recusa
                                                      : std::nullopt;
        },
        [&] {
            return blank(r.procedimento)
                ? std::nullopt
                : procedure(r.procedimento, r.cid1, a.competencia, a.detalhes.nascimento, a.detalhes.dtInternacao, sexo)
                      .recusa;
        },
        [&] { return a.cartao ? cardRefusal(a.detalhes.paciente, a.detalhes.convenio, r.matricula) : std::nullopt; },
    };
    for (const Check &check : checks) {
        const std::optional<Recusa> recusa = check();
        if (recusa.has_value())
            return recusa;
    }
    return std::nullopt;
}

// Reloads from the database instead of trusting the screen's copy, so the flags reflect the
// admission as it is now. Regime and character are required; the other lists may stay blank.
std::optional<Recusa> ComplementaryData::validate(const ComplementaryRecord &r)
{
    const ComplementaryAdmission a = load(r.internacao);
    if (!a.encontrada)
        return notFound();
    if (r.regime.isEmpty())
        return Recusa::information(QStringLiteral("É necessário informar o Regime de Internação, verifique!"),
                                   Campo::RegimeInternacao, TituloInconsistente);
    if (r.carater.isEmpty())
        return Recusa::information(QStringLiteral("É necessário informar o Caráter de Internação, verifique!"),
                                   Campo::CaraterInternacao, TituloInconsistente);
    return checkCodes(r, a);
}

// For a non-SUS admission, the first infection-control row by ID gets the procedure (null when
// blank) and a fresh ID from the generator. A new row is inserted only when a procedure is given.
void ComplementaryData::storeProcedure(const ComplementaryRecord &r, const ComplementaryAdmission &a)
{
    const QString codigo = r.procedimento.trimmed();
    if (!a.sus) {
        // The infection-control row gets a new key on every store.
        const QVariant existente = m_c.scalar(
            QStringLiteral("SELECT FIRST 1 ID FROM INT_PROCEDIMENTO_CIH WHERE CD_INTERNACAO = ? ORDER BY ID"),
            {r.internacao});
        if (existente.isValid())
            m_c.execute(QStringLiteral("UPDATE INT_PROCEDIMENTO_CIH SET ID = NEXT VALUE FOR "
                                       "GEN_INT_PROCEDIMENTO_CIH_ID, CD_PROCEDIMENTO = ?, CD_CID = ? WHERE ID = ?"),
                        {textOrNull(codigo), textOrNull(r.cid1), existente});
        else if (!codigo.isEmpty())
            m_c.execute(QStringLiteral("INSERT INTO INT_PROCEDIMENTO_CIH (ID, CD_INTERNACAO, CD_PROCEDIMENTO, CD_CID) "
                                       "VALUES (NEXT VALUE FOR GEN_INT_PROCEDIMENTO_CIH_ID, ?, ?, ?)"),
                        {r.internacao, codigo, textOrNull(r.cid1)});
        return;
    }
    BillingServices billing(m_c);
    int boletim = billing.FatGetCodBoletimFaturamento(r.internacao, QStringLiteral("I"));
    // For SUS, no billing bulletin and no procedure means nothing to store; otherwise a missing
    // bulletin is obtained from billing.boletim with the admission date.
    if (boletim <= 0 && codigo.isEmpty())
        return;
    if (boletim <= 0)
        boletim = billing.boletim(r.internacao, a.detalhes.convenio, QStringLiteral("I"), a.detalhes.dtInternacao);
    // The main-procedure item is updated in place, and a blank procedure stores null. When no such
    // item exists and a procedure is given, one is inserted with quantity 1 and flagged principal.
    const int principal = m_c.execute(QStringLiteral("UPDATE FAT_FATURAMENTO_ITENS_SUS SET CD_PROCEDIMENTO = ? "
                                                     "WHERE CD_FATURAMENTO = ? AND FL_PROCEDIMENTO_PRINCIPAL = 'T'"),
                                      {textOrNull(codigo), boletim});
    if (principal == 0 && !codigo.isEmpty())
        m_c.execute(QStringLiteral("INSERT INTO FAT_FATURAMENTO_ITENS_SUS (ID, CD_FATURAMENTO, CD_PROCEDIMENTO, "
                                   "QUANTIDADE, FL_PROCEDIMENTO_PRINCIPAL) VALUES (NEXT VALUE FOR "
                                   "GEN_FAT_ITENS_SUS_ID, ?, ?, 1, 'T')"),
                    {boletim, codigo});
}

// Validates before the transaction and again under the admission lock; the reload inside supplies
// the flags and stored values that the writes depend on.
void ComplementaryData::confirm(const ComplementaryRecord &r)
{
    if (const auto recusa = validate(r))
        throw OperacaoRecusada(*recusa);
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        AdmissionDetails::lock(m_c, r.internacao);
        if (const auto recusa = validate(r))
            throw OperacaoRecusada(*recusa);
        const ComplementaryAdmission a = load(r.internacao);
        const AdmissionDetails &d = a.detalhes;
        // The card row is written only when the insurer requires a card, with the same holder and
        // validity defaults as load.
        if (a.cartao)
            m_c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, "
                                       "MATRICULA, NM_TITULAR, DT_VALIDADE) VALUES (?, ?, ?, ?, ?) "
                                       "MATCHING (CD_CLIENTE, CD_CONVENIO)"),
                        {d.paciente, d.convenio, textOrNull(r.matricula),
                         blank(r.titular) ? QStringLiteral("O MESMO") : r.titular.trimmed(),
                         r.validade.isValid() ? r.validade : QDate::currentDate().addMonths(12)});
        // The death document goes on the discharge row only for a death.
        if (a.obito)
            m_c.execute(QStringLiteral("UPDATE INT_ALTAS SET NR_DOC_OBITO = ? WHERE CD_ALTA = ?"),
                        {textOrNull(r.docObito), d.cdAlta});
        // A secondary CID only goes with an injury as the principal one; the
        // death causes and the woman's death category only with a death.
        const bool secundario = secondaryEnabled(r.cid1);
        // stored holds the auxiliary row as it was. Without a death, the death CIDs and the
        // woman's category keep their stored values instead of the screen's, and the secondary CID
        // becomes null unless the principal opens it.
        const ComplementaryRecord &stored = a.record;
        m_c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_INTERNAMENTOS_AUX (CD_INTERNAMENTO, CID10_1, CID10_2, "
                                   "CID10_OBITO, CID10_OBITO_MORTE, REGIME_INTERNACAO, CARATER_INTERNACAO, "
                                   "INDICADOR_ACIDENTE, TP_OBITO_MULHER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                   "MATCHING (CD_INTERNAMENTO)"),
                    {r.internacao, textOrNull(r.cid1), secundario ? textOrNull(r.cid2) : textOrNull({}),
                     textOrNull(a.obito ? r.cidObitoAssociada : stored.cidObitoAssociada),
                     textOrNull(a.obito ? r.cidObitoMorte : stored.cidObitoMorte), r.regime, r.carater, r.acidente,
                     a.obitoMulher ? r.obitoMulher : stored.obitoMulher});
        // Written last, inside the same uncommitted transaction, so an exception there leaves none
        // of the writes above.
        storeProcedure(r, a);
        transaction.commit();
        return 0;
    });
}

} // namespace corvalis
