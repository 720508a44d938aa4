/*
 * Lists the interdictions of sectors, rooms or beds that began in a period, with the kind fixed at
 * construction. The kind chooses the screen class, title, validation texts and order, query and
 * columns. Validation checks both dates for validity, for being after today, and for a reversed
 * period. Build shares a room-details fragment and the start/end columns between the room and bed
 * queries.
 */
#include "InterdictionListingReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

InterdictionListingReport::InterdictionListingReport(Kind kind)
    : m_kind(kind)
{ }

// Bed, and any value outside the enum, falls through to the bed screen class after the switch.
QString InterdictionListingReport::screenClass() const
{
    switch (m_kind) {
    case Kind::Sector:
        return QStringLiteral("TfrmRelSetoresInterditadosPeriodo");
    case Kind::Room:
        return QStringLiteral("TfrmRelQuartosInterditadosPeriodo");
    case Kind::Bed:
        break;
    }
    return QStringLiteral("TfrmRelLeitosInterditadosPeriodo");
}

// As with the screen class, Bed is the fallback after the switch.
QString InterdictionListingReport::title() const
{
    switch (m_kind) {
    case Kind::Sector:
        return QStringLiteral("SETORES QUE TIVERAM INTERDIÇÕES NO PERÍODO");
    case Kind::Room:
        return QStringLiteral("QUARTOS QUE TIVERAM INTERDIÇÕES NO PERÍODO");
    case Kind::Bed:
        break;
    }
    return QStringLiteral("LEITOS QUE TIVERAM INTERDIÇÕES NO PERÍODO");
}

QList<ReportParameter> InterdictionListingReport::parameters(const ReportContext &context) const
{
    const QString today = ReportPeriod::text(context.now.date());
    // Both dates default to today.
    return {{QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"), today},
            {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), today}};
}

std::optional<ReportRefusal> InterdictionListingReport::validate(const ReportValues &values,
                                                                 const ReportContext &context) const
{
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    const QDate today = context.now.date();
    const QString initial = QStringLiteral("DT_INICIAL");
    const QString finalParam = QStringLiteral("DT_FINAL");
    // Each factory returns a nullary predicate that captures the date by value, for refuseIf to
    // call.
    auto invalid = [](const QDate &d) { return [d] { return !d.isValid(); }; };
    auto future = [today](const QDate &d) { return [d, today] { return d > today; }; };
    // Captures first and last by reference; both stay alive until checks.first() returns.
    auto reversed = [&] { return first > last; };
    ReportChecks checks;
    // Each screen has its own texts and order.
    switch (m_kind) {
    // The sector screen checks future dates before a reversed period. With today 05/05, first
    // 10/05 and last 01/05, it reports the future initial date where the other two screens report
    // the reversal.
    case Kind::Sector: {
        const QString bad = QStringLiteral("A data informada é inválida, verifique!");
        const QString after = QStringLiteral("A data deve ser menor que a data atual, verifique!");
        checks.refuseIf(invalid(first), bad, initial)
            .refuseIf(invalid(last), bad, finalParam)
            .refuseIf(future(first), after, initial)
            .refuseIf(future(last), after, finalParam)
            .refuseIf(reversed, QStringLiteral("A data inicial não pode ser maior que a data final. Verifique!"),
                      initial);
        break;
    }
    // Room checks a reversed period before future dates, and its two invalid-date texts differ
    // from each other.
    case Kind::Room: {
        const QString after = QStringLiteral("A data informada não pode ser maior que a data atual. Verifique!");
        checks.refuseIf(invalid(first), QStringLiteral("A data informada é inváilada. Verifique!"), initial)
            .refuseIf(invalid(last), QStringLiteral("A data informada é inválida. Verifique!"), finalParam)
            .refuseIf(reversed, QStringLiteral("A data inicial não pode ser maior que a data final. Verifique!"),
                      initial)
            .refuseIf(future(first), after, initial)
            .refuseIf(future(last), after, finalParam);
        break;
    }
    // Same order as Room, with the bed screen's own texts; its reversal text ends with a space.
    case Kind::Bed: {
        const QString bad = QStringLiteral("A data informada é inválida. Verifique!");
        const QString after = QStringLiteral("A data deve ser menor que a data atual. Verifique!");
        checks.refuseIf(invalid(first), bad, initial)
            .refuseIf(invalid(last), bad, finalParam)
            .refuseIf(reversed, QStringLiteral("A data inicial não pode ser maior que a data final. Verifique! "),
                      initial)
            .refuseIf(future(first), after, initial)
            .refuseIf(future(last), after, finalParam);
        break;
    }
    }
    // Returns what checks.first() gives for the checks added above in this kind's order.
    return checks.first();
}

ReportDefinition InterdictionListingReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    ReportDefinition d = baseDefinition(context);
    // The variables hold the labelled text, so the header only joins them with four spaces.
    d.variables.insert(QStringLiteral("DT_INICIAL"),
                       QStringLiteral("Data Inicial: %1").arg(ReportPeriod::text(period.first)));
    d.variables.insert(QStringLiteral("DT_FINAL"),
                       QStringLiteral("Data Final: %1").arg(ReportPeriod::text(period.last)));
    d.headerLines << ReportCell::computed([](const RowView &v) -> QString {
        return v.variable(QStringLiteral("DT_INICIAL")) + QStringLiteral("    ")
            + v.variable(QStringLiteral("DT_FINAL"));
    });

    ReportSection &s = d.addSection();
    // The last day is covered whole: an interdiction that starts on it after
    // midnight is in the period.
    s.values = {period.start(), period.end()};
    // The fragment starts mid select-list and ends with a space. A caller prefixes its own columns
    // and appends joins or a WHERE. It selects the room columns and joins room type, sector and
    // specialty by the room code in VALOR1.
    const QString roomDetails
        = QStringLiteral("Q.NM_QUARTO, TQ.NM_TIPO_QUARTO, S.SETOR, E.NM_ESPECIALIDADE "
                         "FROM INT_INTERDICOES X "
                         "JOIN INT_QUARTO Q ON Q.CD_QUARTO = X.VALOR1 "
                         "LEFT JOIN INT_TIPO_QUARTO TQ ON TQ.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                         "LEFT JOIN SETORES S ON S.CODIGO = Q.CD_SETOR "
                         "LEFT JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = Q.CD_ESPECIALIDADE ");
    // Start and end columns, shared by all three kinds, formatted as date and time.
    const ReportColumn start {QStringLiteral("Início"),
                              ReportCell::column(QStringLiteral("DT_INICIO"), ValueFormat::dateTime()), 14};
    const ReportColumn end {QStringLiteral("Fim"),
                            ReportCell::column(QStringLiteral("DT_FIM"), ValueFormat::dateTime()), 14};
    switch (m_kind) {
    case Kind::Sector:
        // Sectors are ordered by name, then by start. VALOR1 holds the sector code joined to
        // SETORES.
        s.sql = QStringLiteral("SELECT X.VALOR1, S.SETOR, X.DT_INICIO, X.DT_FIM FROM INT_INTERDICOES X "
                               "JOIN SETORES S ON S.CODIGO = X.VALOR1 "
                               "WHERE X.TIPO = 'S' AND X.DT_INICIO BETWEEN ? AND ? ORDER BY S.SETOR, X.DT_INICIO");
        s.columns = {{QStringLiteral("Setor"),
                      ReportColumns::codeAndName(QStringLiteral("VALOR1"), QStringLiteral("SETOR"), 4), 40},
                     start,
                     end};
        break;
    case Kind::Room:
        // Room-level columns only: a room's interdiction has no bed.
        s.sql = QStringLiteral("SELECT X.VALOR1, X.DT_INICIO, X.DT_FIM, ") + roomDetails
            + QStringLiteral("WHERE X.TIPO = 'Q' AND X.DT_INICIO BETWEEN ? AND ? ORDER BY X.VALOR1, X.DT_INICIO");
        s.columns = {{QStringLiteral("Quarto"),
                      ReportColumns::codeAndName(QStringLiteral("VALOR1"), QStringLiteral("NM_QUARTO"), 4), 22},
                     {QStringLiteral("Tipo"), ReportCell::column(QStringLiteral("NM_TIPO_QUARTO")), 14},
                     {QStringLiteral("Setor"), ReportCell::column(QStringLiteral("SETOR")), 14},
                     {QStringLiteral("Especialidade"), ReportCell::column(QStringLiteral("NM_ESPECIALIDADE")), 14},
                     start,
                     end};
        break;
    case Kind::Bed:
        // VALOR2 is the bed code within the room in VALOR1. The bed join comes after the shared
        // joins and before WHERE, so a missing bed leaves NM_LEITO empty.
        s.sql = QStringLiteral("SELECT X.VALOR1, X.VALOR2, L.NM_LEITO, X.DT_INICIO, X.DT_FIM, ") + roomDetails
            + QStringLiteral("LEFT JOIN INT_LEITO L ON L.CD_QUARTO = X.VALOR1 AND L.CD_LEITO = X.VALOR2 "
                             "WHERE X.TIPO = 'L' AND X.DT_INICIO BETWEEN ? AND ? "
                             "ORDER BY X.VALOR1, X.VALOR2, X.DT_INICIO");
        s.columns = {{QStringLiteral("Quarto"),
                      ReportColumns::codeAndName(QStringLiteral("VALOR1"), QStringLiteral("NM_QUARTO"), 4), 18},
                     {QStringLiteral("Leito"),
                      ReportColumns::codeAndName(QStringLiteral("VALOR2"), QStringLiteral("NM_LEITO"), 2), 14},
                     {QStringLiteral("Tipo"), ReportCell::column(QStringLiteral("NM_TIPO_QUARTO")), 12},
                     {QStringLiteral("Setor"), ReportCell::column(QStringLiteral("SETOR")), 12},
                     {QStringLiteral("Especialidade"), ReportCell::column(QStringLiteral("NM_ESPECIALIDADE")), 12},
                     start,
                     end};
        break;
    }
    // Counts the listed interdictions for every kind.
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de interdições no período: "));
    return d;
}

} // namespace corvalis
