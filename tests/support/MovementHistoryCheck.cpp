/*
 * Works out every admission's bed history from the admission, discharge, return and movement rows,
 * then tests it and the other tables against rules that must hold. computedStays first builds each
 * admission's periods in hospital, then cuts each room-and-bed movement's span to them. The bed,
 * patient and record checks each call it again, so each reads the database as it is at that
 * moment. The remaining rules are single queries returning the first offending key, where an
 * invalid scalar means the rule holds. Every check returns an empty text when it holds, else a
 * message naming the first case that broke it.
 */
#include "MovementHistoryCheck.h"

#include "db/Connection.h"

#include <QDateTime>
#include <QHash>
#include <QMap>

namespace corvalis::test {

namespace {

// A half-open span [inicio, fim): it contains its start but not its end, and an invalid end never
// ends.
struct Intervalo
{
    QDateTime inicio;
    QDateTime fim; // invalid: open
    bool contem(const QDateTime &t) const { return inicio <= t && (!fim.isValid() || t < fim); }
};

// Spans overlap when each starts before the other ends, so touching spans do not: [8, 10) and [10,
// 12) give 10 < 10, false, so no overlap.
bool sobrepoe(const Intervalo &a, const Intervalo &b)
{
    const bool aAntesDoFimDeB = !b.fim.isValid() || a.inicio < b.fim;
    const bool bAntesDoFimDeA = !a.fim.isValid() || b.inicio < a.fim;
    return aAntesDoFimDeB && bAntesDoFimDeA;
}

// The latest event is the latest moment, then the highest key.
const char *const OpenButDischarged
    = "SELECT FIRST 1 I.CD_INTERNAMENTO FROM INT_INTERNAMENTOS I WHERE I.DT_ALTA IS NULL AND EXISTS "
      "(SELECT 1 FROM INT_ALTAS A WHERE A.CD_INTERNAMENTO = I.CD_INTERNAMENTO AND A.TIPO_ALTA <> 'R' "
      "AND A.CD_ALTA = (SELECT FIRST 1 B.CD_ALTA FROM INT_ALTAS B WHERE B.CD_INTERNAMENTO = I.CD_INTERNAMENTO "
      "ORDER BY B.DT_ALTA DESC, B.CD_ALTA DESC))";

// The earlier of two moments, where an invalid one means open and so loses to any valid moment;
// two invalid moments give an invalid one.
QDateTime menor(const QDateTime &a, const QDateTime &b)
{
    if (!a.isValid())
        return b;
    if (!b.isValid())
        return a;
    return qMin(a, b);
}

} // namespace

MovementHistoryCheck::MovementHistoryCheck(Connection &connection)
    : m_c(connection)
{ }

QList<MovementHistoryCheck::Stay> MovementHistoryCheck::computedStays()
{
    // When each admission was in hospital: from its admission to each
    // discharge, and from each return to the next discharge, events taken in
    // the order of their moment, then of their key; its own DT_ALTA ends
    // the last period.
    QHash<int, QList<Intervalo>> presenca;
    QHash<int, int> pacientes;
    // Each admission starts with one open period from DT_INTERNACAO, and its final DT_ALTA (null
    // becomes invalid) and patient are kept for later.
    const RowSet adm = m_c.select(
        QStringLiteral("SELECT CD_INTERNAMENTO, DT_INTERNACAO, DT_ALTA, CD_PACIENTE FROM INT_INTERNAMENTOS"));
    QHash<int, QDateTime> saidaFinal;
    for (const QVariantList &r : adm.rows()) {
        presenca[r.at(0).toInt()] << Intervalo {r.at(1).toDateTime(), {}};
        saidaFinal.insert(r.at(0).toInt(), r.at(2).isNull() ? QDateTime() : r.at(2).toDateTime());
        pacientes.insert(r.at(0).toInt(), r.at(3).toInt());
    }
    const RowSet eventos = m_c.select(QStringLiteral("SELECT CD_INTERNAMENTO, TIPO_ALTA, DT_ALTA FROM INT_ALTAS "
                                                     "ORDER BY CD_INTERNAMENTO, DT_ALTA, CD_ALTA"));
    for (const QVariantList &r : eventos.rows()) {
        QList<Intervalo> &lista = presenca[r.at(0).toInt()];
        // A return ('R') opens a period only when none is open, and any other event closes the
        // open one only when there is one, so a second discharge or return in a row changes
        // nothing: admission at 1, discharge at 3, return at 5, discharge at 7 give [1, 3) and [5,
        // 7).
        const bool aberto = !lista.isEmpty() && !lista.last().fim.isValid();
        if (r.at(1).toString() == u"R" && !aberto)
            lista << Intervalo {r.at(2).toDateTime(), {}};
        else if (r.at(1).toString() != u"R" && aberto)
            lista.last().fim = r.at(2).toDateTime();
    }
    // The admission's own DT_ALTA becomes the last period's end, leaving it open when null, and
    // cuts every earlier period so none runs past it.
    for (auto it = presenca.begin(); it != presenca.end(); ++it) {
        const QDateTime final = saidaFinal.value(it.key());
        it.value().last().fim = final;
        if (final.isValid())
            for (Intervalo &p : it.value())
                p.fim = menor(p.fim, final);
    }

    QList<Stay> estadias;
    const RowSet movs = m_c.select(QStringLiteral("SELECT CD_INTERNAMENTO, VALOR1, VALOR2, DT_MOVIMENTO FROM "
                                                  "INT_INTERNAMENTOS_MOV WHERE TIPO = 'L' "
                                                  "ORDER BY CD_INTERNAMENTO, DT_MOVIMENTO, ID"));
    // Rows come sorted by admission, moment and ID; a bed span runs from its movement to the
    // admission's next 'L' movement and the last one stays open: 'L' into 101/1 at 10 and into
    // 102/2 at 14 give [10, 14) and [14, open).
    for (int i = 0; i < movs.size(); ++i) {
        const QVariantList &r = movs.rows().at(i);
        const int internacao = r.at(0).toInt();
        const bool ultimo = i + 1 == movs.size() || movs.rows().at(i + 1).at(0).toInt() != internacao;
        const Intervalo noLeito {r.at(3).toDateTime(), ultimo ? QDateTime() : movs.rows().at(i + 1).at(3).toDateTime()};
        for (const Intervalo &p : presenca.value(internacao)) {
            // Each bed span is cut to each period in hospital, taking the later start and the
            // earlier end; an empty piece is skipped, so with periods [1, 3) and [5, 7) a bed span
            // from 2 gives stays [2, 3) and [5, 7).
            const Intervalo parte {qMax(noLeito.inicio, p.inicio), menor(noLeito.fim, p.fim)};
            if (parte.fim.isValid() && parte.fim <= parte.inicio)
                continue;
            estadias << Stay {internacao, pacientes.value(internacao), r.at(1).toInt(), r.at(2).toInt(), parte.inicio,
                              parte.fim};
        }
    }
    return estadias;
}

namespace {

// The first two stays of different admissions that overlap within a group.
template<typename Key> QString overlap(const QList<MovementHistoryCheck::Stay> &stays, Key key, const char *what)
{
    // Groups the stays by the key in a QMap and compares each pair in a group, skipping pairs of
    // the same admission; the first pair found in key order is reported with the later of its two
    // starts.
    QMap<decltype(key(stays.value(0))), QList<MovementHistoryCheck::Stay>> groups;
    for (const MovementHistoryCheck::Stay &s : stays)
        groups[key(s)] << s;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        const QList<MovementHistoryCheck::Stay> &g = it.value();
        for (int a = 0; a < g.size(); ++a)
            for (int b = a + 1; b < g.size(); ++b)
                if (g.at(a).admission != g.at(b).admission
                    && sobrepoe(Intervalo {g.at(a).start, g.at(a).end}, Intervalo {g.at(b).start, g.at(b).end}))
                    return QStringLiteral("admissions %1 and %2 share %3 at %4")
                        .arg(g.at(a).admission)
                        .arg(g.at(b).admission)
                        .arg(QString::fromLatin1(what))
                        .arg(qMax(g.at(a).start, g.at(b).start).toString(Qt::ISODate));
    }
    return {};
}

} // namespace

QString MovementHistoryCheck::leitosNuncaCompartilhados()
{
    // Stays are grouped by the (room, bed) pair.
    return overlap(
        computedStays(), [](const Stay &s) { return qMakePair(s.room, s.bed); }, "a bed");
}

QString MovementHistoryCheck::patientsNeverTwice()
{
    // Stays are grouped by patient, so two admissions of one patient clash even in different beds.
    return overlap(
        computedStays(), [](const Stay &s) { return s.patient; }, "their patient");
}

QString MovementHistoryCheck::stayRecordMatches()
{
    // Each stay becomes one text of admission, room, bed, start and end, with "-" for an open end;
    // the patient is not part of it, so the comparison does not look at it.
    const auto text = [](const Stay &s) {
        return QStringLiteral("%1 %2/%3 %4..%5")
            .arg(s.admission)
            .arg(s.room)
            .arg(s.bed)
            .arg(s.start.toString(Qt::ISODate), s.end.isValid() ? s.end.toString(Qt::ISODate) : QStringLiteral("-"));
    };
    QStringList computed;
    for (const Stay &s : computedStays())
        computed << text(s);
    QStringList recorded;
    const RowSet rows = m_c.select(QStringLiteral("SELECT CD_INTERNAMENTO, CD_PACIENTE, CD_QUARTO, CD_LEITO, "
                                                  "DT_INICIO, DT_FIM FROM INT_INTERNAMENTOS_ESTADIA"));
    for (const QVariantList &r : rows.rows())
        recorded << text(Stay {r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt(), r.at(4).toDateTime(),
                               r.at(5).isNull() ? QDateTime() : r.at(5).toDateTime()});
    // Each side is checked only for whether each line appears in the other, so how often an
    // identical line repeats is not compared.
    computed.sort();
    recorded.sort();
    for (const QString &s : computed)
        if (!recorded.contains(s))
            return QStringLiteral("stay %1 is missing from the record of stays").arg(s);
    for (const QString &s : recorded)
        if (!computed.contains(s))
            return QStringLiteral("the record of stays holds %1, which the admission's rows do not make").arg(s);
    return {};
}

QString MovementHistoryCheck::historyHolds()
{
    // The bed rule runs first, then the patient rule, then the record rule, and the first message
    // wins; each recomputes the stays.
    for (const QString &broken : {leitosNuncaCompartilhados(), patientsNeverTwice(), stayRecordMatches()})
        if (!broken.isEmpty())
            return broken;
    // The query takes an admission's latest event by DT_ALTA, then CD_ALTA, and reports an
    // admission with no DT_ALTA whose latest event is not a return.
    const QVariant aberta = m_c.scalar(QString::fromUtf8(OpenButDischarged));
    if (aberta.isValid())
        return QStringLiteral("an open admission whose latest event is a discharge: %1").arg(aberta.toInt());
    return {};
}

QString MovementHistoryCheck::operacoesInteiras()
{
    // Each rule pairs its text with a query selecting at most one offending key; rules run in
    // listed order and the first hit is reported with that key, so a new rule needs a query
    // returning one integer or no row.
    const struct
    {
        const char *regra;
        const char *sql;
    } regras[] = {
        {"an admission without its three opening movements and snapshot",
         "SELECT FIRST 1 I.CD_INTERNAMENTO FROM INT_INTERNAMENTOS I WHERE "
         "(SELECT COUNT(DISTINCT TIPO) FROM INT_INTERNAMENTOS_MOV M WHERE M.CD_INTERNAMENTO = I.CD_INTERNAMENTO) <> 3 "
         "OR NOT EXISTS (SELECT 1 FROM INT_INTERNAMENTOS_MOV_DUP D WHERE D.CD_INTERNAMENTO = I.CD_INTERNAMENTO)"},
        {"a discharged admission whose latest event is not its discharge",
         "SELECT FIRST 1 I.CD_INTERNAMENTO FROM INT_INTERNAMENTOS I WHERE I.TP_INTERNAMENTO = 'I' "
         "AND I.DT_ALTA IS NOT NULL AND NOT EXISTS (SELECT 1 FROM INT_ALTAS A WHERE A.CD_INTERNAMENTO = "
         "I.CD_INTERNAMENTO AND A.TIPO_ALTA = 'A' AND A.TP_INTERNAMENTO = 'I' AND A.DT_ALTA = I.DT_ALTA "
         "AND A.CD_ALTA = (SELECT FIRST 1 B.CD_ALTA FROM INT_ALTAS B WHERE B.CD_INTERNAMENTO = I.CD_INTERNAMENTO "
         "ORDER BY B.DT_ALTA DESC, B.CD_ALTA DESC))"},
        {"an open admission whose latest event is a discharge", OpenButDischarged},
        {"a cancelled admission without its cancellation",
         "SELECT FIRST 1 I.CD_INTERNAMENTO FROM INT_INTERNAMENTOS I WHERE I.TP_INTERNAMENTO = 'C' AND "
         "(I.DT_ALTA IS NULL OR NOT EXISTS (SELECT 1 FROM INT_ALTAS A WHERE A.CD_INTERNAMENTO = I.CD_INTERNAMENTO "
         "AND A.CD_TIPO_ALTA = 12 AND A.TP_INTERNAMENTO = 'C'))"},
        {"a cancellation record of an admission not cancelled",
         "SELECT FIRST 1 A.CD_INTERNAMENTO FROM INT_ALTAS A JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = "
         "A.CD_INTERNAMENTO WHERE A.TP_INTERNAMENTO = 'C' AND I.TP_INTERNAMENTO <> 'C'"},
        {"a return without its three movements at its moment",
         "SELECT FIRST 1 R.CD_INTERNAMENTO FROM INT_ALTAS R WHERE R.TIPO_ALTA = 'R' AND (SELECT COUNT(*) FROM "
         "INT_INTERNAMENTOS_MOV M WHERE M.CD_INTERNAMENTO = R.CD_INTERNAMENTO AND M.CD_LOG = R.CD_LOG "
         "AND M.DT_MOVIMENTO = R.DT_ALTA) <> 3"},
        {"movements of a return that did not happen",
         "SELECT FIRST 1 M.CD_INTERNAMENTO FROM INT_INTERNAMENTOS_MOV M WHERE M.IS_FATURADO = 'F' AND NOT EXISTS "
         "(SELECT 1 FROM INT_ALTAS R WHERE R.TIPO_ALTA = 'R' AND R.CD_LOG = M.CD_LOG)"},
        {"a transfer to another institution without its destination",
         "SELECT FIRST 1 A.CD_INTERNAMENTO FROM INT_ALTAS A WHERE A.CD_TIPO_ALTA = 31 AND NOT EXISTS "
         "(SELECT 1 FROM INT_ALTA_TRANSFERENCIA T WHERE T.CD_ALTA = A.CD_ALTA)"},
        {"a discharge without its diagnoses",
         "SELECT FIRST 1 A.CD_INTERNAMENTO FROM INT_ALTAS A WHERE A.TIPO_ALTA = 'A' AND A.TP_INTERNAMENTO = 'I' "
         "AND NOT EXISTS (SELECT 1 FROM INT_INTERNAMENTOS_AUX X WHERE X.CD_INTERNAMENTO = A.CD_INTERNAMENTO)"},
        {"a SUS discharge without its export owed or done",
         "SELECT FIRST 1 A.CD_INTERNAMENTO FROM INT_ALTAS A JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = "
         "A.CD_INTERNAMENTO JOIN CONVENIOS C ON C.COD = I.CD_CONVENIO WHERE A.TIPO_ALTA = 'A' "
         "AND A.TP_INTERNAMENTO = 'I' AND C.TP_CONVENIO = '1' AND NOT EXISTS (SELECT 1 FROM INT_EXPORTACAO_SUS E "
         "WHERE E.CD_INTERNAMENTO = A.CD_INTERNAMENTO)"},
        {"a patient in hospital twice",
         "SELECT FIRST 1 CD_PACIENTE FROM INT_INTERNAMENTOS WHERE DT_ALTA IS NULL AND TP_INTERNAMENTO = 'I' "
         "GROUP BY CD_PACIENTE HAVING COUNT(*) > 1"},
    };
    for (const auto &r : regras) {
        const QVariant achado = m_c.scalar(QString::fromUtf8(r.sql));
        if (achado.isValid())
            return QStringLiteral("%1: %2").arg(QString::fromUtf8(r.regra)).arg(achado.toInt());
    }
    return {};
}

// Collects the admissions that have an account in the SUS database, then reads the export ledger
// of the main database.
QString MovementHistoryCheck::exportacaoConcorda(Connection &sus)
{
    QHash<int, bool> contas;
    const RowSet emSus = sus.select(QStringLiteral("SELECT CD_INTERNAMENTO FROM CONTAS_INTERNACAO"));
    for (const QVariantList &r : emSus.rows())
        contas.insert(r.at(0).toInt(), true);
    const RowSet livro = m_c.select(QStringLiteral("SELECT CD_INTERNAMENTO, FL_EXPORTADO, TP_PENDENCIA FROM "
                                                   "INT_EXPORTACAO_SUS"));
    QHash<int, bool> exportadas;
    for (const QVariantList &r : livro.rows()) {
        // A non-null TP_PENDENCIA means a change is still owed, and the check fails at once on the
        // first such row.
        if (!r.at(2).isNull())
            return QStringLiteral("admission %1 still owes a change to the SUS database").arg(r.at(0).toInt());
        exportadas.insert(r.at(0).toInt(), r.at(1).toString() == u"T");
    }
    // An admission marked exported ('T') must have an account, and one not marked must have none.
    for (auto it = exportadas.cbegin(); it != exportadas.cend(); ++it)
        if (it.value() != contas.contains(it.key()))
            return QStringLiteral("admission %1: exported %2 in the main database, account %3 in the SUS database")
                .arg(it.key())
                .arg(it.value())
                .arg(contas.contains(it.key()));
    // value() gives false for a missing key, so an account with no ledger row and one whose row
    // says not exported get the same message.
    for (auto it = contas.cbegin(); it != contas.cend(); ++it)
        if (!exportadas.value(it.key()))
            return QStringLiteral("admission %1 has an account the main database does not know").arg(it.key());
    return {};
}

} // namespace corvalis::test
