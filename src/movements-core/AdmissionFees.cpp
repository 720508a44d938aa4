/*
 * Manages the fee lines of an admission: it reads them with their fee names, looks a fee up within
 * the admission's insurer, checks a new line and writes or deletes it. An admission counts as
 * billed when BillingServices' gloPossoAlterarAtendimento answers false for it with kind "I".
 * store and remove first check outside any transaction, so a refusal comes early. They then check
 * again inside a retried transaction after locking the admission row, so a billing made by another
 * workstation in between is still seen. Refusals are Recusa values under the Titulo caption, and
 * the writes throw them as OperacaoRecusada.
 */
#include "AdmissionFees.h"

#include "AdmissionDetails.h"
#include "db/Connection.h"
#include "db/LockRetry.h"
#include "services/BillingServices.h"
#include "services/OperacaoRecusada.h"

#include <cmath>

namespace corvalis {

const QString AdmissionFees::Titulo = QStringLiteral("Taxas de internamento!");
const QString AdmissionFees::PerguntaExcluir = QStringLiteral("Tem certeza que deseja excluir este item?");

namespace {

using Campo = Recusa::Campo;

// Every refusal of this screen shares the title and the information kind; only the text and the
// focus field vary.
Recusa caixa(const QString &texto, Campo campo)
{
    return Recusa::information(texto, campo, AdmissionFees::Titulo);
}

Recusa faturada()
{
    return caixa(QStringLiteral("A cobrança deste internamento já foi gerada, as taxas não podem ser alteradas, "
                                "verifique!"),
                 Campo::Internacao);
}

} // namespace

AdmissionFees::AdmissionFees(Connection &connection)
    : m_c(connection)
{ }

AdmissionFees::Admission AdmissionFees::load(int internacao)
{
    Admission a;
    const AdmissionDetails d = AdmissionDetails::read(m_c, internacao);
    if (!d.encontrada)
        return a;
    a.encontrada = true;
    a.internacao = d.internacao;
    a.convenio = d.convenio;
    // Billed means the billing service will not let the admission change.
    a.faturada = !BillingServices(m_c).gloPossoAlterarAtendimento(internacao, QStringLiteral("I"));
    return a;
}

Recusa AdmissionFees::admissionNotFound()
{
    return Recusa::information(QStringLiteral("Código de internamento inválido, verifique!"), Campo::Internacao,
                               QStringLiteral("Internamento!"));
}

QString AdmissionFees::statusText(const Admission &admission)
{
    // Until load finds an admission, for example with an unknown code, the status shows the
    // no-data text.
    QString estado = QStringLiteral("Sem dados para visualizar");
    if (admission.encontrada)
        estado = admission.faturada ? QStringLiteral("Cobrança gerada!") : QStringLiteral("Cobrança não gerada");
    return QStringLiteral("Status da fatura: %1.").arg(estado);
}

QList<FeeLine> AdmissionFees::lines(int internacao)
{
    QList<FeeLine> result;
    // No query is run for a non-positive code; the empty list is the answer.
    if (internacao <= 0)
        return result;
    const RowSet rows
        = m_c.select(QStringLiteral("SELECT L.CD_TAXA, T.NM_TAXA, L.QUANTIDADE, L.VL_UNITARIO, L.VL_TOTAL "
                                    "FROM INT_INTERNAMENTO_TAXA L "
                                    "JOIN INT_TAXAS_INTERNAMENTO T ON T.CD_TAXA = L.CD_TAXA "
                                    "WHERE L.CD_INTERNAMENTO = ? ORDER BY L.CD_TAXA"),
                     {internacao});
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const auto at = [&rows, i](const char *column) { return rows.value(i, QString::fromLatin1(column)); };
        // Values are read as stored, so a line keeps the price it was saved with even if the fee's
        // price has changed since.
        result << FeeLine {at("CD_TAXA").toInt(), at("NM_TAXA").toString(), at("QUANTIDADE").toDouble(),
                           at("VL_UNITARIO").toDouble(), at("VL_TOTAL").toDouble()};
    }
    return result;
}

std::optional<FeeLine> AdmissionFees::line(int internacao, int taxa)
{
    // Runs the full lines query and scans it; store upserts on admission and fee, so it keeps one
    // line per pair.
    for (const FeeLine &l : lines(internacao))
        if (l.taxa == taxa)
            return l;
    return std::nullopt;
}

AdmissionFees::Fee AdmissionFees::fee(int convenio, int taxa)
{
    Fee f;
    if (taxa <= 0)
        return f;
    const RowSet rows = m_c.select(QStringLiteral("SELECT NM_TAXA, VL_TAXA, FL_ATIVO FROM INT_TAXAS_INTERNAMENTO "
                                                  "WHERE CD_TAXA = ? AND CD_CONVENIO = ?"),
                                   {taxa, convenio});
    if (rows.isEmpty())
        return f;
    f.encontrada = true;
    f.nome = rows.value(0, QStringLiteral("NM_TAXA")).toString();
    // A null price counts as 0, so a fee without a price gives a zero total.
    f.valor
        = rows.value(0, QStringLiteral("VL_TAXA")).isNull() ? 0.0 : rows.value(0, QStringLiteral("VL_TAXA")).toDouble();
    // Only the flag "T", after trimming, marks a fee active; any other value, null included,
    // counts as inactive.
    f.ativa = rows.value(0, QStringLiteral("FL_ATIVO")).toString().trimmed() == u"T";
    return f;
}

std::optional<Recusa> AdmissionFees::feeRefusal(const Fee &fee)
{
    if (!fee.encontrada)
        return caixa(QStringLiteral("Taxa de internamento não localizada, verifique!"), Campo::Taxa);
    if (!fee.ativa)
        return caixa(QStringLiteral("Esta taxa encontra-se desativada, verifique!"), Campo::Taxa);
    return std::nullopt;
}

double AdmissionFees::total(double quantidade, double unitario)
{
    // Rounds to two decimals half away from zero: 3 × 0.125 = 0.375, times 100 is 37.5, which
    // rounds to 38, giving 0.38.
    return std::round(quantidade * unitario * 100.0) / 100.0;
}

std::optional<Recusa> AdmissionFees::checkAdmission(int internacao)
{
    const Admission a = load(internacao);
    if (!a.encontrada)
        return admissionNotFound();
    if (a.faturada)
        return faturada();
    return std::nullopt;
}

std::optional<Recusa> AdmissionFees::validate(int internacao, int taxa, double quantidade)
{
    // The order decides which message the user sees first: the admission, then the fee code, then
    // the quantity, then the fee itself.
    if (const auto recusa = checkAdmission(internacao))
        return recusa;
    if (taxa <= 0)
        return caixa(QStringLiteral("É necessário informar uma taxa, verifique!"), Campo::Taxa);
    // Written as a negation so that a NaN quantity is refused too.
    if (!(quantidade > 0))
        return caixa(QStringLiteral("É necessário informar uma quantidade, verifique!"), Campo::Quantidade);
    // A fee that failed its look-up is never stored.
    return feeRefusal(fee(load(internacao).convenio, taxa));
}

FeeLine AdmissionFees::store(int internacao, int taxa, double quantidade)
{
    // The first check refuses without opening a transaction; the same check runs again under the
    // lock.
    if (const auto recusa = validate(internacao, taxa, quantidade))
        throw OperacaoRecusada(*recusa);
    // Everything the write depends on is read inside the lambda, after the lock is taken.
    return retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        // Its result is not used; validate, just after it, refuses a missing admission.
        AdmissionDetails::lock(m_c, internacao);
        if (const auto recusa = validate(internacao, taxa, quantidade))
            throw OperacaoRecusada(*recusa);
        // The price is read again under the lock, so the line carries the fee's current value, not
        // the one the screen saw.
        const Fee f = fee(load(internacao).convenio, taxa);
        FeeLine l {taxa, f.nome, quantidade, f.valor, total(quantidade, f.valor)};
        // Upsert keyed on admission and fee: storing a fee the admission already has replaces that
        // line's quantity and values instead of adding a second line.
        m_c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_INTERNAMENTO_TAXA (CD_INTERNAMENTO, CD_TAXA, "
                                   "QUANTIDADE, VL_UNITARIO, VL_TOTAL) VALUES (?, ?, ?, ?, ?) "
                                   "MATCHING (CD_INTERNAMENTO, CD_TAXA)"),
                    {internacao, taxa, l.quantidade, l.unitario, l.total});
        transaction.commit();
        return l;
    });
}

void AdmissionFees::remove(int internacao, int taxa)
{
    if (const auto recusa = checkAdmission(internacao))
        throw OperacaoRecusada(*recusa);
    retryOnLockConflict(m_c, [&] {
        Transaction transaction(m_c);
        AdmissionDetails::lock(m_c, internacao);
        if (const auto recusa = checkAdmission(internacao))
            throw OperacaoRecusada(*recusa);
        // Deleting a fee the admission does not have affects no row and raises no refusal.
        m_c.execute(QStringLiteral("DELETE FROM INT_INTERNAMENTO_TAXA WHERE CD_INTERNAMENTO = ? AND CD_TAXA = ?"),
                    {internacao, taxa});
        transaction.commit();
        // The value is ignored; it only gives the retried lambda a return type.
        return 0;
    });
}

} // namespace corvalis
