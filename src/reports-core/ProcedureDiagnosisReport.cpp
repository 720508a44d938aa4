/*
 * Builds the admissions report with procedure and diagnosis for a period, grouped by insurer.
 * parameters combines the period selections of six record dimensions with the layout choice TIPO.
 * validate refuses missing or reversed dates. build then assembles one statement over
 * PP_INT_GET_INTER_PERIODO, joins CLIENTES and CEP only where the layout or a filter needs them,
 * and appends one condition per dimension that narrows the selection. It then chooses the columns,
 * the insurer group and the totals for the layout. The complete layout prints one row per
 * admission and counts rows; both compact layouts group the rows in SQL and sum their QUANTIDADE.
 */
#include "ProcedureDiagnosisReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "ReportPeriod.h"

namespace corvalis {

namespace {

// Where each dimension's column is read in the statement.
QString qualifierOf(const PeriodDimension &d)
{
    // The alias must match the joins build writes: C is CLIENTES, which holds the patient's
    // REGISTRO, and CEP holds the city's COD. build adds those joins when narrows reports that the
    // patient or city dimension restricts the selection. Every other dimension's column comes from
    // the procedure result PP.
    if (d.value == u"PACIENTES")
        return QStringLiteral("C");
    if (d.value == u"CIDADES")
        return QStringLiteral("CEP");
    return QStringLiteral("PP");
}

} // namespace

QList<PeriodDimension> ProcedureDiagnosisReport::dimensions()
{
    const QString selected = QStringLiteral("Somente Selecionados");
    // Order matters beyond the statement: build passes only the first four entries (physicians,
    // patients, cities, insurers) to describe and reads patients and cities by index 1 and 2.
    // Reordering this list changes the header text and the join decisions.
    QList<PeriodDimension> list {
        {QStringLiteral("MEDICOS"), QStringLiteral("MEDICO"), QStringLiteral("Médicos"),
         QStringLiteral("Todos os Médicos"), selected, QStringLiteral("CD_MEDICO")},
        {QStringLiteral("PACIENTES"), QStringLiteral("PACIENTE"), QStringLiteral("Pacientes"),
         QStringLiteral("Todos os Pacientes"), selected, QStringLiteral("REGISTRO")},
        {QStringLiteral("CIDADES"), QStringLiteral("CIDADE"), QStringLiteral("Cidades"),
         QStringLiteral("Todas as Cidades"), QStringLiteral("Somente Selecionadas"), QStringLiteral("COD")},
        {QStringLiteral("CONVENIOS"), QStringLiteral("CONVENIO"), QStringLiteral("Convênio"),
         QStringLiteral("Todos os Convênios"), selected, QStringLiteral("CD_CONVENIO")},
        {QStringLiteral("PROCEDIMENTOS"), QStringLiteral("PROCEDIMENTO"), QStringLiteral("Procedimentos"),
         QStringLiteral("Todos os Procedimentos"), selected, QStringLiteral("CD_STR_PROCEDIMENTO"), true},
        {QStringLiteral("CIDS"), QStringLiteral("CID"), QStringLiteral("CID"), QStringLiteral("Todos os CID's"),
         selected, QStringLiteral("CID10"), true}};
    return list;
}

QStringList ProcedureDiagnosisReport::layoutNames()
{
    return {QStringLiteral("Compacto sem Nome"), QStringLiteral("Compacto com Nome"), QStringLiteral("Completo")};
}

QList<ReportParameter> ProcedureDiagnosisReport::parameters(const ReportContext &context) const
{
    // TIPO is appended after the period selections with default "2", so a screen that sends no
    // layout gets the complete listing.
    QList<ReportParameter> list = PeriodSelections::parameters(context, dimensions());
    list.append({QStringLiteral("TIPO"), QStringLiteral("0: compacto sem nome; 1: compacto com nome; 2: completo"),
                 QStringLiteral("2")});
    return list;
}

std::optional<ReportRefusal> ProcedureDiagnosisReport::validate(const ReportValues &values, const ReportContext &) const
{
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    ReportChecks checks(QStringLiteral("Dados inválidos!"));
    // ReportChecks stops at the first refusal, so the order check runs only when both dates are
    // valid. A first date later than the last refuses with DT_INICIAL as the field.
    checks.refuseInvalidDates(first, last)
        .refuseIf([&] { return first > last; },
                  QStringLiteral("Data final não pode ser menor que data inicial, verifique!"),
                  QStringLiteral("DT_INICIAL"));
    return checks.first();
}

ReportDefinition ProcedureDiagnosisReport::build(const ReportValues &values, ReportContext &context) const
{
    const ReportPeriod period {values.date(QStringLiteral("DT_INICIAL")), values.date(QStringLiteral("DT_FINAL"))};
    // A missing TIPO falls back to Complete, and an out-of-range value is clamped into 0 to 2. For
    // example, 5 gives the complete layout and -1 gives the compact layout without names.
    const int layout = std::clamp(values.integer(QStringLiteral("TIPO"), Complete), 0, 2);
    const QList<PeriodDimension> all = dimensions();

    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);
    PeriodSelections::describePeriod(d, values, QStringLiteral("Data inicial: "), QStringLiteral("Data final: "));
    PeriodSelections::describe(d, all.mid(0, 4), values, false);

    // These two flags decide the joins. In the compact layouts they decide whether CLIENTES and
    // CEP are joined at all. In the complete layout the city flag turns the CEP LEFT JOIN into an
    // inner join, which drops patients without a city.
    const bool patientFilter = PeriodSelections::narrows(all.at(1), values);
    const bool cityFilter = PeriodSelections::narrows(all.at(2), values);
    QString columns;
    QString joins;
    QString tail;
    if (layout == Complete) {
        // The age band is worked out in SQL: 85 gives '80+', 75 gives '70-79', 62 gives '60-69',
        // and 59 or a NULL age falls to the ELSE branch, 'Abaixo 60'. SEXO keeps only its first
        // three letters, in upper case.
        columns = QStringLiteral(
            "PP.CD_INTERNAMENTO, PP.DT_INTERNACAO, PP.DT_ALTA, PP.CD_PACIENTE, PP.NM_PACIENTE, PP.CD_MEDICO, "
            "PP.NM_MEDICO, PP.CD_CONVENIO, PP.NM_CONVENIO, COALESCE(PP.CID10, '') AS CID10, "
            "PP.CD_STR_PROCEDIMENTO, PP.NM_PROCEDIMENTO, PP.IDADE_NO_INTERNAMENTO, "
            "CASE WHEN PP.IDADE_NO_INTERNAMENTO >= 80 THEN '80+' WHEN PP.IDADE_NO_INTERNAMENTO >= 70 THEN '70-79' "
            "WHEN PP.IDADE_NO_INTERNAMENTO >= 60 THEN '60-69' ELSE 'Abaixo 60' END AS FAIXA_ETARIA, "
            "C.ENDERECO, C.NUMERO, C.BAIRRO, C.CODCIDADE, UPPER(SUBSTRING(C.SEXO FROM 1 FOR 3)) AS SEXO, "
            "CEP.CIDADE, CEP.UF");
        // A patient without a city is still listed (with an empty city).
        joins = cityFilter ? QStringLiteral(" JOIN CLIENTES C ON C.REGISTRO = PP.CD_PACIENTE"
                                            " JOIN CEP ON CEP.COD = C.CODCIDADE")
                           : QStringLiteral(" JOIN CLIENTES C ON C.REGISTRO = PP.CD_PACIENTE"
                                            " LEFT JOIN CEP ON CEP.COD = C.CODCIDADE");
        // Rows sort by insurer code first, so each CD_CONVENIO group receives its rows
        // consecutively, in admission order.
        tail = QStringLiteral(" ORDER BY PP.CD_CONVENIO, PP.DT_INTERNACAO");
    } else {
        // COALESCE turns a missing diagnosis into an empty text, so it prints blank.
        columns = QStringLiteral("PP.CD_STR_PROCEDIMENTO, PP.NM_PROCEDIMENTO, COALESCE(PP.CID10, '') AS CID10, "
                                 "PP.CD_CONVENIO, PP.NM_CONVENIO");
        if (layout == CompactWithName)
            columns += QStringLiteral(", PP.CD_PACIENTE, PP.NM_PACIENTE");
        // COUNT counts the rows of each group whose procedure name is not NULL. That count becomes
        // QUANTIDADE, which the totals later sum.
        columns += QStringLiteral(", COUNT(PP.NM_PROCEDIMENTO) AS QUANTIDADE");
        // CLIENTES is joined only when a patient or city condition reads its columns, and CEP only
        // for a city condition.
        if (patientFilter || cityFilter)
            joins = QStringLiteral(" JOIN CLIENTES C ON C.REGISTRO = PP.CD_PACIENTE");
        if (cityFilter)
            joins += QStringLiteral(" JOIN CEP ON CEP.COD = C.CODCIDADE");
        // The positions refer to the column list above: 1 procedure code, 2 procedure name, 3
        // CID10, 4 insurer code, 5 insurer name, and 6 and 7 patient code and name. Without names,
        // rows are ordered by insurer name, procedure name and CID10; with names, the last key is
        // the patient name. Adding or moving a column requires renumbering these.
        tail = layout == CompactWithName ? QStringLiteral(" GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 5, 2, 7")
                                         : QStringLiteral(" GROUP BY 1, 2, 3, 4, 5 ORDER BY 5, 2, 3");
    }

    ReportSection &s = d.addSection();
    // The two ? placeholders come first, so the period values are bound first. Each dimension
    // condition then appends its SQL and its values in the same order, keeping placeholders and
    // values aligned. The tail is added last because GROUP BY and ORDER BY must follow the whole
    // WHERE clause.
    s.sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PP_INT_GET_INTER_PERIODO(?, ?) PP") + joins
        + QStringLiteral(" WHERE PP.FLAG_ADMITIDO = 1");
    // The period's end is given as a date: the procedure covers that whole day.
    s.values = {QDateTime(period.first, QTime(0, 0)), QDateTime(period.last, QTime(0, 0))};
    // Every one of the six dimensions is tried, including procedures and diagnoses, which are not
    // described in the header. An empty condition means the dimension does not restrict the rows
    // and adds nothing.
    for (const PeriodDimension &dimension : all) {
        const SqlCondition c = PeriodSelections::condition(dimension, values, qualifierOf(dimension));
        if (c.isEmpty())
            continue;
        s.sql += QStringLiteral(" AND ") + c.sql;
        s.values += c.values;
    }
    s.sql += tail;
    s.detailStyle = ReportStyle::normal(7);

    ReportGroup insurer;
    // The group key is the insurer code. The header prints "Convênio: " followed by code and name.
    insurer.key = ReportCell::column(QStringLiteral("CD_CONVENIO"));
    insurer.header = ReportColumns::codeAndName(QStringLiteral("CD_CONVENIO"), QStringLiteral("NM_CONVENIO"), 0)
                         .prefixed(QStringLiteral("Convênio: "));
    // Procedure codes are texts: their leading zeros are part of them.
    const ReportCell procedure = ReportCell::computed([](const RowView &v) -> QString {
        const QString code = v.text(QStringLiteral("CD_STR_PROCEDIMENTO"));
        const QString name = v.text(QStringLiteral("NM_PROCEDIMENTO"));
        // An empty code leaves only the name. Code "0101" with name "X" prints "0101 - X".
        return code.isEmpty() ? name : code + QStringLiteral(" - ") + name;
    });
    if (layout == Complete) {
        // The insurer is shown in the group header, not in a column, and each row holds one
        // admission with address, age band and both dates.
        s.columns = {
            {QStringLiteral("Intern."), ReportCell::column(QStringLiteral("CD_INTERNAMENTO"), ValueFormat::code(6)), 6},
            {QStringLiteral("Cliente"),
             ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"), 0), 20},
            {QStringLiteral("Médico"), ReportCell::column(QStringLiteral("NM_MEDICO")), 14},
            {QStringLiteral("Endereço"), ReportCell::column(QStringLiteral("ENDERECO")), 16},
            {QStringLiteral("Nr."), ReportCell::column(QStringLiteral("NUMERO")), 4},
            {QStringLiteral("Bairro"), ReportCell::column(QStringLiteral("BAIRRO")), 10},
            {QStringLiteral("Cidade"), ReportCell::computed([](const RowView &v) -> QString {
                 const QString city = v.text(QStringLiteral("CIDADE"));
                 // With the LEFT JOIN a patient without a city has no CIDADE. The cell is then
                 // left empty instead of printing a lone " - UF".
                 return city.isEmpty() ? QString() : city + QStringLiteral(" - ") + v.text(QStringLiteral("UF"));
             }),
             12},
            {QStringLiteral("Idade"), ReportCell::column(QStringLiteral("IDADE_NO_INTERNAMENTO"), ValueFormat::code(2)),
             3},
            {QStringLiteral("Alta"), PeriodSelections::shortMoment(QStringLiteral("DT_ALTA")), 8},
            {QStringLiteral("Intern."), PeriodSelections::shortMoment(QStringLiteral("DT_INTERNACAO")), 8},
            {QStringLiteral("CID10"), ReportCell::column(QStringLiteral("CID10")), 4},
            {QStringLiteral("Procedimento"), ReportCell::column(QStringLiteral("CD_STR_PROCEDIMENTO")), 7},
            {QStringLiteral("Sexo"), ReportCell::column(QStringLiteral("SEXO")), 3},
            {QStringLiteral("Faixa"), ReportCell::column(QStringLiteral("FAIXA_ETARIA")), 5}};
        // In the complete layout each row is one admission, so counting rows gives the totals per
        // insurer and for the whole report.
        insurer.footer << ReportCell::count().prefixed(QStringLiteral("Total de Registro no Grupo: "));
        s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registro no Relatório: "));
    } else {
        // The compact rows show diagnosis, procedure, the patient only in the with-name layout,
        // and the right-aligned count.
        s.columns = {{QStringLiteral("CID10"), ReportCell::column(QStringLiteral("CID10")), 8},
                     {QStringLiteral("Procedimento"), procedure, 60}};
        if (layout == CompactWithName)
            s.columns.append(
                {QStringLiteral("PACIENTE"),
                 ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"), 0), 40});
        s.columns.append({QStringLiteral("QUANTIDADE"),
                          ReportCell::column(QStringLiteral("QUANTIDADE"), ValueFormat::integer()), 10,
                          ReportAlign::Right});
        // Each compact row already holds a count, so the totals sum QUANTIDADE instead of counting
        // rows. For example, two rows with 3 and 4 give 7.
        insurer.footer << ReportCell::sum(QStringLiteral("QUANTIDADE"), ValueFormat::integer())
                              .prefixed(QStringLiteral("Total de Registro no Grupo: "));
        s.summary << ReportCell::sum(QStringLiteral("QUANTIDADE"), ValueFormat::integer())
                         .prefixed(QStringLiteral("Total de Registro no Relatório: "));
    }
    s.groups << insurer;
    return d;
}

} // namespace corvalis
