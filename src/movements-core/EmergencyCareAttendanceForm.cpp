/*
 * Builds the printed form of one emergency-care attendance, keyed by the COD_ID value. A single
 * section's SQL reads the attendance with its patient, insurer, physician, sector and, through the
 * link table, the admission it came from. The LEFT JOINs keep the row when any of those is
 * missing. The inner join to CLIENTES drops it when the patient is absent, and then the empty text
 * is printed. Every field is a caption-prefixed text cell laid out in one fixed band, closed by a
 * horizontal rule.
 */
#include "EmergencyCareAttendanceForm.h"

#include "ValueFormat.h"

namespace corvalis {

namespace {

ReportElement field(const QRectF &place, const QString &caption, const ReportCell &cell)
{
    // The caption and one space become the cell's prefix, so caption and value print as one
    // 9-point text in the given rectangle.
    return ReportElement::text(place, cell.prefixed(caption + u' '), ReportStyle::normal(9));
}

// Shorthand for a plain column cell; the default format leaves the value as the query returns it.
ReportCell col(const char *name, const ValueFormat &format = {})
{
    return ReportCell::column(QString::fromLatin1(name), format);
}

} // namespace

QList<ReportParameter> EmergencyCareAttendanceForm::parameters(const ReportContext &) const
{
    // The only value the form asks for: the attendance code, offered as "0".
    return {{QStringLiteral("COD_ID"), QStringLiteral("Código do atendimento"), QStringLiteral("0")}};
}

ReportDefinition EmergencyCareAttendanceForm::build(const ReportValues &values, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    ReportSection &s = d.addSection();
    s.sql = QStringLiteral(
        "SELECT A.COD_ID, A.DATA, A.COD_PACIENTE, C.NOME AS NM_PACIENTE, C.NASCIMENTO, A.IDADE, C.SEXO, "
        "A.COD_CONV, V.CONVENIO AS NM_CONVENIO, A.NUM_CARTEIRA, A.COD_MEDICO, M.MEDICO AS NM_MEDICO, "
        "A.CD_SETOR, S.SETOR AS NM_SETOR, A.TP_ATENDIMENTO, A.ID_ACIDENTE, P.CD_INTERNACAO "
        "FROM ALMAVERDE_ENTIQUETAS A "
        "JOIN CLIENTES C ON C.REGISTRO = A.COD_PACIENTE "
        "LEFT JOIN CONVENIOS V ON V.COD = A.COD_CONV "
        "LEFT JOIN MEDICOS M ON M.COD = A.COD_MEDICO "
        "LEFT JOIN SETORES S ON S.CODIGO = A.CD_SETOR "
        "LEFT JOIN INT_INTERNACAO_PATENDIMENTO P ON P.CD_PRONTO_ATENDIMENTO = A.COD_ID "
        "WHERE A.COD_ID = ?");
    // A missing COD_ID falls back to 0 as the query's only parameter.
    s.values = {values.integer(QStringLiteral("COD_ID"), 0)};
    s.emptyText = QStringLiteral("Atendimento não localizado.");

    // Height 44 fits six field rows 6 high at 7-unit steps (0 to 35, the last ending at 41) plus
    // the rule at 43. Left fields span 0 to 130 and right ones 132 to 190, or 92 to 190 where the
    // left one is 90 wide.
    ReportBand form(QStringLiteral("atendimento"), 44);
    form.add(field(QRectF(0, 0, 90, 6), QStringLiteral("Atendimento:"), col("COD_ID")))
        .add(field(QRectF(92, 0, 98, 6), QStringLiteral("Data/Hora:"), col("DATA", ValueFormat::dateTime())))
        .add(field(QRectF(0, 7, 190, 6), QStringLiteral("Internação de origem:"), col("CD_INTERNACAO")))
        .add(field(QRectF(0, 14, 130, 6), QStringLiteral("Cliente:"),
                   ReportCell::computed([](const RowView &v) -> QString {
                       // The patient shows as code and name joined by " - " in one cell.
                       return v.text(QStringLiteral("COD_PACIENTE")) + QStringLiteral(" - ")
                           + v.text(QStringLiteral("NM_PACIENTE"));
                   })))
        .add(field(QRectF(132, 14, 58, 6), QStringLiteral("Idade:"), col("IDADE")))
        .add(field(QRectF(0, 21, 130, 6), QStringLiteral("Convênio:"), col("NM_CONVENIO")))
        .add(field(QRectF(132, 21, 58, 6), QStringLiteral("Carteira:"), col("NUM_CARTEIRA")))
        .add(field(QRectF(0, 28, 130, 6), QStringLiteral("Médico:"), col("NM_MEDICO")))
        .add(field(QRectF(132, 28, 58, 6), QStringLiteral("Setor:"), col("NM_SETOR")))
        .add(field(QRectF(0, 35, 90, 6), QStringLiteral("Tipo de Atendimento:"), col("TP_ATENDIMENTO")))
        .add(field(QRectF(92, 35, 98, 6), QStringLiteral("Acidente de Trabalho:"), col("ID_ACIDENTE")))
        .add(ReportElement::line(0, 43, 190, 43));
    s.detail << form;
    return d;
}

} // namespace corvalis
