/*
 * Builds a landscape report of one patient's admissions in the previous system, keyed by the
 * CLIENTE value. Two sections use the same patient code. The first runs OldAdmissionSearchQuery's
 * header query and prints a block of labelled client fields. The second runs its admissions query
 * and prints one line per admission with a final count. Validate refuses a zero or negative code
 * before build is called.
 */
#include "OldPatientAdmissionsReport.h"

#include "OldAdmissionSearchQuery.h"
#include "ReportChecks.h"
#include "ReportColumns.h"

namespace corvalis {

QList<ReportParameter> OldPatientAdmissionsReport::parameters(const ReportContext &) const
{
    return {{QStringLiteral("CLIENTE"), QStringLiteral("Código do cliente"), QString()}};
}

std::optional<ReportRefusal> OldPatientAdmissionsReport::validate(const ReportValues &values,
                                                                  const ReportContext &) const
{
    ReportChecks checks;
    // Only the sign is checked. A positive code with no client still builds, and both sections
    // then come back empty.
    checks.refuseIf([&] { return values.integer(QStringLiteral("CLIENTE")) <= 0; },
                    QStringLiteral("Registro não localizado, verifique!"), QStringLiteral("CLIENTE"));
    return checks.first();
}

ReportDefinition OldPatientAdmissionsReport::build(const ReportValues &values, ReportContext &context) const
{
    const int patient = values.integer(QStringLiteral("CLIENTE"));
    ReportDefinition d = baseDefinition(context);
    d.setLandscape(true);

    // The patient's block, printed once from the header row.
    ReportSection &header = d.addSection();
    header.sql = OldAdmissionSearchQuery::headerSql();
    header.values = {patient};
    // A table of caption, column and position, replacing fifteen hand-written add calls. Each text
    // is 5 high, on rows at y 0, 6, 12 and 18, so the last row ends at 23, inside the 25-unit
    // band. Right edges reach 270 (for example 240 + 30 and 180 + 90).
    const struct
    {
        const char16_t *caption;
        const char *column;
        qreal x;
        qreal y;
        qreal width;
    } fields[] = {{u"Prontuário:", "PRONTUARIO", 0, 0, 40},
                  {u"Registro:", "REGISTRO", 70, 0, 30},
                  {u"Nome:", "NOME", 130, 0, 140},
                  {u"Data Nascimento:", "NASCIMENTO", 0, 6, 40},
                  {u"Sexo:", "SEXO", 70, 6, 30},
                  {u"Endereço:", "ENDERECO", 130, 6, 90},
                  {u"Nº:", "NUMERO", 240, 6, 30},
                  {u"Bairro:", "BAIRRO", 0, 12, 60},
                  {u"Cidade:", "CIDADE", 70, 12, 55},
                  {u"CEP:", "CEP", 130, 12, 40},
                  {u"DOC:", "CGC", 180, 12, 40},
                  {u"CPF:", "CPF_CLI", 225, 12, 45},
                  {u"Telefone:", "TELEFONE", 0, 18, 60},
                  {u"Mãe:", "MAE", 70, 18, 100},
                  {u"Responsável:", "RESPONSAVEL", 180, 18, 90}};
    ReportBand block(QStringLiteral("cliente"), 25);
    for (const auto &f : fields) {
        const QString column = QString::fromLatin1(f.column);
        // Most columns print raw. Only REGISTRO (7-digit code), NASCIMENTO (date) and CPF_CLI (CPF
        // mask) get a format, picked by comparing the column name.
        ValueFormat format;
        if (column == u"REGISTRO")
            format = ValueFormat::code(7);
        else if (column == u"NASCIMENTO")
            format = ValueFormat::date();
        else if (column == u"CPF_CLI")
            format = ValueFormat::cpf();
        const QString caption = QStringView(f.caption).toString();
        // Caption and value share one element: "Nome:" plus a space, then the value. A long
        // caption therefore eats into the room left for its value.
        block.add(ReportElement::text(QRectF(f.x, f.y, f.width, 5),
                                      ReportCell::column(column, format).prefixed(caption + u' '),
                                      ReportStyle::normal(8)));
    }
    header.detail << block;

    ReportSection &s = d.addSection();
    s.sql = OldAdmissionSearchQuery::admissionsSql();
    s.values = {patient};
    // Passes 0 as the third argument of ReportColumns::codeAndName for the insurer, physician and
    // specialty columns, unlike the two-argument calls elsewhere.
    auto codeAndName = [](const char *code, const char *name) {
        return ReportColumns::codeAndName(QString::fromLatin1(code), QString::fromLatin1(name), 0);
    };
    s.columns
        = {{QStringLiteral("Data Internação"),
            ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime()), 12},
           {QStringLiteral("Data Alta"), ReportCell::column(QStringLiteral("DT_ALTA"), ValueFormat::dateTime()), 12},
           {QStringLiteral("Quarto"), ReportCell::column(QStringLiteral("CD_QUARTO")), 6},
           {QStringLiteral("Leito"), ReportCell::column(QStringLiteral("CD_LEITO")), 5},
           {QStringLiteral("Convênio"), codeAndName("CD_CONVENIO", "NM_CONVENIO"), 18},
           {QStringLiteral("Médico"), codeAndName("CD_MEDICO", "NM_MEDICO"), 22},
           {QStringLiteral("Especialidade"), codeAndName("CD_ESPECIALIDADE", "NM_ESPECIALIDADE"), 18},
           {QStringLiteral("Tipo Alta"), ReportCell::column(QStringLiteral("NM_TP_ALTA")), 16}};
    // Counts the admission rows of the second section only, after the last line.
    s.summary << ReportCell::count().prefixed(QStringLiteral("Número de Internamentos: "));
    return d;
}

} // namespace corvalis
