/*
 * Keeps the newborns recorded against a mother's admission. load refuses an admission that is
 * missing, discharged (unless the setting allows births after discharge) or of a male patient.
 * list and edit read INT_PARTOS, and edit also joins the death row from INT_PARTOS_OBITO. save
 * validates, then inside a lock-retry transaction locks the admission, repeats the admission and
 * entry checks, updates or inserts the birth row, and upserts or deletes its death row before
 * committing. remove deletes both rows together, and finish generates infection-control data only
 * for a private insurer.
 */
#include "BirthRecords.h"

#include "AdmissionMovements.h"
#include "db/Connection.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"
#include "services/BillingServices.h"
#include "services/ConfigStore.h"
#include "services/OperacaoRecusada.h"
#include "services/RegisterQueries.h"
#include "services/SystemSettings.h"

namespace corvalis {

const QString BirthRecords::StillbirthQuestion
    = QStringLiteral("O status de nascimento anterior era NATIMORTO, se alterar, as informações do óbito serão "
                     "perdidas, deseja continuar?");
const QString BirthRecords::DeleteQuestion = QStringLiteral("Tem certeza que deseja excluir este item?");
const QString BirthRecords::FinishedMessage = QStringLiteral("Operação finalizada com sucesso!");

namespace {

// Every births-screen refusal is a warning with no Recusa field of its own; the focus target
// travels separately as the BirthField.
BirthRefusal warning(const QString &text, BirthField field)
{
    return {Recusa::warning(text, Recusa::Campo::Nenhum), field};
}

// Maps the period-unit combo index to the stored code: 0 gives "D", 1 gives "S", and any other
// value gives "M", -1 included; save only gets here after validate has refused -1, so in practice
// 2 gives "M".
QString unitCode(int item)
{
    return item == 0 ? QStringLiteral("D") : item == 1 ? QStringLiteral("S") : QStringLiteral("M");
}

// Blank or whitespace-only text is stored as SQL null; otherwise the trimmed text, so "  ab " is
// written as "ab".
QVariant textOrNull(const QString &text)
{
    return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed());
}

} // namespace

// m_c is the main connection taken from conecta once; every query and transaction here runs on it.
BirthRecords::BirthRecords(TFrmConecta &conecta, int userCode)
    : m_conecta(conecta)
    , m_c(conecta.SQLCnPrincipal())
    , m_userCode(userCode)
{ }

// Asked on each call rather than kept, so a setting changed between load and save is seen by the
// recheck inside save.
bool BirthRecords::birthsAfterDischarge()
{
    return ConfigStore(m_c).flag(SystemSettings::BirthsAfterDischarge);
}

// Order matters. A missing admission is refused first, with focus on the admission field. A
// discharged admission (valid dtAlta) is refused only when the setting is off. Last comes a
// patient whose sex text, trimmed and upper-cased, is MASCULINO. Any other sex text, empty
// included, passes.
std::optional<BirthRefusal> BirthRecords::admissionRefusal(const AdmissionDetails &d)
{
    if (!d.encontrada)
        return warning(QStringLiteral("Código de internamento inexistente, verifique!"), BirthField::Admission);
    if (d.dtAlta.isValid() && !birthsAfterDischarge())
        return warning(QStringLiteral("Para lançar partos para clientes após a alta, é necessário configurar o "
                                      "sistema, verifique!"),
                       BirthField::FirstControl);
    if (d.sexo.trimmed().toUpper() == u"MASCULINO")
        return warning(QStringLiteral("Este cliente está cadastrado como sendo do sexo MASCULINO, impossível "
                                      "continuar, verifique!"),
                       BirthField::FirstControl);
    return std::nullopt;
}

// The details are returned even when refused, so the screen can show them while the refusal keeps
// the entry panel off.
BirthAdmission BirthRecords::load(int admission)
{
    BirthAdmission result;
    result.details = AdmissionDetails::read(m_c, admission);
    result.refusal = admissionRefusal(result.details);
    return result;
}

// Rows come in ID order, one list row per birth of the admission.
QList<BirthListRow> BirthRecords::list(int admission)
{
    QList<BirthListRow> result;
    const RowSet rows = m_c.select(QStringLiteral("SELECT ID, DT_NASCIMENTO, PESO, UND_PESO, ESTATURA, "
                                                  "PERIODO_GESTACAO, UND_PERIODO_GESTACAO, TP_PARTO, SEXO, NAT_VIVO "
                                                  "FROM INT_PARTOS WHERE CD_INTERNAMENTO = ? ORDER BY ID"),
                                   {admission});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        BirthListRow row;
        row.id = rows.value(i, QStringLiteral("ID")).toInt();
        row.born = rows.value(i, QStringLiteral("DT_NASCIMENTO")).toDateTime();
        row.weight = rows.value(i, QStringLiteral("PESO"));
        row.weightUnit = rows.value(i, QStringLiteral("UND_PESO")).toString().trimmed();
        row.length = rows.value(i, QStringLiteral("ESTATURA"));
        row.period = rows.value(i, QStringLiteral("PERIODO_GESTACAO"));
        const QString unit = rows.value(i, QStringLiteral("UND_PERIODO_GESTACAO")).toString().trimmed();
        // Unit code to label: "D" is days and "S" is weeks, empty stays empty, and any other code
        // reads as months, not only "M".
        row.periodUnit = unit == u"D" ? QStringLiteral("Dia(s)")
            : unit == u"S"            ? QStringLiteral("Semana(s)")
            : unit.isEmpty()          ? QString()
                                      : QStringLiteral("Mes(es)");
        // Only "C" reads as caesarean; any other code, empty included, is shown as normal.
        row.delivery = rows.value(i, QStringLiteral("TP_PARTO")).toString().trimmed() == u"C"
            ? QStringLiteral("Cesárea")
            : QStringLiteral("Normal");
        row.sex = rows.value(i, QStringLiteral("SEXO")).toString().trimmed();
        // Only "F" reads as stillborn; empty or any other value shows as born alive.
        row.alive = rows.value(i, QStringLiteral("NAT_VIVO")).toString().trimmed() == u"F" ? QStringLiteral("Natimorto")
                                                                                           : QStringLiteral("Nativivo");
        result.append(row);
    }
    return result;
}

// Filters by both ID and admission, so an ID belonging to another admission yields nothing. The
// LEFT JOIN gives null death columns for a live birth.
BirthEntry BirthRecords::edit(int id, int admission)
{
    BirthEntry e;
    const RowSet rows = m_c.select(
        QStringLiteral("SELECT P.DT_NASCIMENTO, P.PESO, P.UND_PESO, P.ESTATURA, P.PERIODO_GESTACAO, "
                       "P.UND_PERIODO_GESTACAO, P.TP_PARTO, P.NAT_VIVO, P.SEXO, P.IS_PREMATURO, "
                       "P.CD_DECLARACAO_NAT_VIVO, P.NM_RN, O.DT_OBITO, O.CD_DOC_OBITO, O.OBSERVACOES "
                       "FROM INT_PARTOS P LEFT JOIN INT_PARTOS_OBITO O ON O.ID = P.ID AND O.CD_INTERNAMENTO = "
                       "P.CD_INTERNAMENTO WHERE P.ID = ? AND P.CD_INTERNAMENTO = ?"),
        {id, admission});
    e.admission = admission;
    // When the row is gone the entry keeps id 0 and its defaults, so storing it inserts a new
    // birth.
    if (rows.isEmpty())
        return e;
    e.id = id;
    e.born = TypedMoment(rows.value(0, QStringLiteral("DT_NASCIMENTO")).toDateTime());
    e.weight = rows.value(0, QStringLiteral("PESO"));
    e.weightUnit = rows.value(0, QStringLiteral("UND_PESO")).toString().trimmed();
    e.length = rows.value(0, QStringLiteral("ESTATURA"));
    e.period = rows.value(0, QStringLiteral("PERIODO_GESTACAO"));
    const QString unit = rows.value(0, QStringLiteral("UND_PERIODO_GESTACAO")).toString().trimmed();
    // The inverse of unitCode for the combo: empty gives -1 (none chosen), "D" gives 0, "S" gives
    // 1, and any other code gives 2.
    e.periodUnit = unit.isEmpty() ? -1 : unit == u"D" ? 0 : unit == u"S" ? 1 : 2;
    e.delivery = rows.value(0, QStringLiteral("TP_PARTO")).toString().trimmed();
    // An empty NAT_VIVO is read as "T", because stillborn() treats anything but "T" as a
    // stillbirth.
    e.alive = rows.value(0, QStringLiteral("NAT_VIVO")).toString().trimmed().isEmpty()
        ? QStringLiteral("T")
        : rows.value(0, QStringLiteral("NAT_VIVO")).toString().trimmed();
    e.sex = rows.value(0, QStringLiteral("SEXO")).toString().trimmed();
    e.premature = rows.value(0, QStringLiteral("IS_PREMATURO")).toString().trimmed();
    e.declaration = rows.value(0, QStringLiteral("CD_DECLARACAO_NAT_VIVO")).toString().trimmed();
    e.name = rows.value(0, QStringLiteral("NM_RN")).toString().trimmed();
    // The death moment is set only when a death row exists; otherwise it keeps its default.
    if (!rows.value(0, QStringLiteral("DT_OBITO")).isNull())
        e.death = TypedMoment(rows.value(0, QStringLiteral("DT_OBITO")).toDateTime());
    e.deathDocument = rows.value(0, QStringLiteral("CD_DOC_OBITO")).toString().trimmed();
    e.deathNotes = rows.value(0, QStringLiteral("OBSERVACOES")).toString();
    return e;
}

std::optional<BirthRefusal> BirthRecords::validate(const BirthEntry &e)
{
    const QDateTime born = e.born.value();
    if (!born.isValid())
        return warning(QStringLiteral("Data/Hora de nascimento inválida, verifique!"), BirthField::BirthDate);
    const AdmissionDetails d = AdmissionDetails::read(m_c, e.admission);
    // A birth before the admission moment is refused; equal moments pass.
    if (born < d.dtInternacao)
        return warning(QStringLiteral("Data de nascimento inferior à data de internamento, verifique!"),
                       BirthField::BirthDate);
    // A null length is not checked. Otherwise the length is truncated to whole centimetres before
    // comparing, so 80.9 becomes 80 and passes, while 81 is refused.
    if (!e.length.isNull() && static_cast<long long>(e.length.toDouble()) > 80)
        return warning(QStringLiteral("Este valor é expresso em cm, o valor digitado está acima do permitido que é "
                                      "de 80 cm. Verifique!"),
                       BirthField::Length);
    // Refused even when the period itself is empty: a unit must always be chosen.
    if (e.periodUnit < 0)
        return warning(QStringLiteral("É necessário informar uma unidade para o período de gestação, verifique!"),
                       BirthField::PeriodUnit);
    if (e.stillborn()) {
        const QDateTime death = e.death.value();
        if (!death.isValid())
            return warning(QStringLiteral("Data/Hora de óbito inválida, verifique!"), BirthField::DeathDate);
        // A death at the same moment as the birth passes; only a death before the birth is
        // refused.
        if (born > death)
            return warning(QStringLiteral("Data de óbito menor que data de nascimento, verifique!"),
                           BirthField::DeathDate);
    }
    return std::nullopt;
}

// Only a stored entry (id > 0) now marked alive can need the question. It is asked when the stored
// NAT_VIVO is non-empty and not "T", because save would delete that birth's death row.
bool BirthRecords::asksStillbirthChange(const BirthEntry &e)
{
    if (e.id <= 0 || e.stillborn())
        return false;
    const RowSet stored = m_c.select(
        QStringLiteral("SELECT NAT_VIVO FROM INT_PARTOS WHERE ID = ? AND CD_INTERNAMENTO = ?"), {e.id, e.admission});
    // A birth deleted meanwhile has no death row left to lose, so no question is asked.
    if (stored.isEmpty())
        return false;
    const QString alive = stored.value(0, QStringLiteral("NAT_VIVO")).toString().trimmed();
    return !alive.isEmpty() && alive != u"T";
}

int BirthRecords::save(const BirthEntry &e)
{
    // Validates once before opening a transaction, so plain input errors are refused without
    // taking locks; the checks repeat inside because the admission may change meanwhile.
    if (const auto refusal = validate(e))
        throw OperacaoRecusada(refusal->refusal);
    int id = e.id;
    // retryOnLockConflict can rerun the whole lambda, so every write stays inside the transaction
    // it opens, and id is copied out only after the commit.
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        // When the admission cannot be locked, the refusal comes from admissionRefusal on
        // default-constructed details.
        if (!AdmissionDetails::lock(m_c, e.admission))
            throw OperacaoRecusada(admissionRefusal(AdmissionDetails {})->refusal);
        // Rechecked under the lock, since the admission may have been discharged or changed since
        // the screen loaded it.
        if (const auto refusal = admissionRefusal(AdmissionDetails::read(m_c, e.admission)))
            throw OperacaoRecusada(refusal->refusal);
        if (const auto refusal = validate(e))
            throw OperacaoRecusada(refusal->refusal);
        // These values follow the order of columns and are shared by the UPDATE and the INSERT.
        // The birth moment goes through toMinute, NAT_VIVO is normalised to "F" or "T", and
        // IS_PREMATURO is "T" only for exactly "T".
        const QVariantList values {AdmissionMovements::toMinute(e.born.value()),
                                   textOrNull(e.sex),
                                   e.weight,
                                   textOrNull(e.weightUnit),
                                   e.length,
                                   e.period,
                                   unitCode(e.periodUnit),
                                   textOrNull(e.delivery),
                                   e.stillborn() ? QStringLiteral("F") : QStringLiteral("T"),
                                   e.premature == u"T" ? QStringLiteral("T") : QStringLiteral("F"),
                                   textOrNull(e.declaration),
                                   textOrNull(e.name)};
        const QString columns = QStringLiteral("DT_NASCIMENTO, SEXO, PESO, UND_PESO, ESTATURA, PERIODO_GESTACAO, "
                                               "UND_PERIODO_GESTACAO, TP_PARTO, NAT_VIVO, IS_PREMATURO, "
                                               "CD_DECLARACAO_NAT_VIVO, NM_RN");
        int current = e.id;
        if (current > 0) {
            const int updated = m_c.execute(
                QStringLiteral("UPDATE INT_PARTOS SET DT_NASCIMENTO = ?, SEXO = ?, PESO = ?, UND_PESO = ?, "
                               "ESTATURA = ?, PERIODO_GESTACAO = ?, UND_PERIODO_GESTACAO = ?, TP_PARTO = ?, "
                               "NAT_VIVO = ?, IS_PREMATURO = ?, CD_DECLARACAO_NAT_VIVO = ?, NM_RN = ? "
                               "WHERE ID = ? AND CD_INTERNAMENTO = ?"),
                values + QVariantList {current, e.admission});
            // Zero rows updated means the birth was deleted meanwhile; it is inserted again under
            // a new ID, which save then answers.
            if (updated == 0)
                current = 0; // deleted meanwhile: stored anew
        }
        // The generator supplies ID. The admission comes first, then the twelve values, filling
        // the thirteen placeholders.
        if (current <= 0)
            current = m_c.scalar(QStringLiteral("INSERT INTO INT_PARTOS (ID, CD_INTERNAMENTO, %1) VALUES (NEXT VALUE "
                                                "FOR GEN_INT_PARTOS_ID, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                                "RETURNING ID")
                                     .arg(columns),
                                 QVariantList {e.admission} + values)
                          .toInt();
        // A stillbirth upserts its death row keyed on ID and admission; a live birth deletes any
        // death row, which is the loss asksStillbirthChange warns about.
        if (e.stillborn())
            m_c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_PARTOS_OBITO (ID, CD_INTERNAMENTO, DT_OBITO, "
                                       "CD_DOC_OBITO, OBSERVACOES) VALUES (?, ?, ?, ?, ?) "
                                       "MATCHING (ID, CD_INTERNAMENTO)"),
                        {current, e.admission, AdmissionMovements::toMinute(e.death.value()),
                         textOrNull(e.deathDocument), textOrNull(e.deathNotes)});
        else
            m_c.execute(QStringLiteral("DELETE FROM INT_PARTOS_OBITO WHERE ID = ? AND CD_INTERNAMENTO = ?"),
                        {current, e.admission});
        transaction.commit();
        id = current;
        // The lambda's return value is not used; id carries the result out.
        return 0;
    });
    return id;
}

// Deletes the death row first and then the birth, in one transaction. An ID that does not exist
// deletes nothing and raises no refusal.
void BirthRecords::remove(int id, int admission)
{
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        m_c.execute(QStringLiteral("DELETE FROM INT_PARTOS_OBITO WHERE ID = ? AND CD_INTERNAMENTO = ?"),
                    {id, admission});
        m_c.execute(QStringLiteral("DELETE FROM INT_PARTOS WHERE ID = ? AND CD_INTERNAMENTO = ?"), {id, admission});
        transaction.commit();
        return 0;
    });
}

// Does nothing for an admission that is not found; infection-control data are generated only when
// the admission's insurer is flagged private.
void BirthRecords::finish(int admission)
{
    const AdmissionDetails d = AdmissionDetails::read(m_c, admission);
    if (!d.encontrada)
        return;
    if (RegisterQueries(m_c).GetConvenioInfo(d.convenio).convenioParticular)
        BillingServices(m_c).GeraDadosCIHInternado(admission);
}

} // namespace corvalis
