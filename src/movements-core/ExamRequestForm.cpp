/*
 * Defines the exam request report for one admission, with one parameter, CD_ATENDIMENTO,
 * defaulting to "0". build binds that code to two sections. The first reads the admission,
 * patient, insurer and physician from PP_INT_GET_DETALHES_INTERNACAO and lays them out in a fixed
 * band. The second lists the admission's own exam requests from H_ATENDIMENTO_SADT. Each section
 * shows its own text when its query returns no rows.
 */
#include "ExamRequestForm.h"

#include "ValueFormat.h"

namespace corvalis {

namespace {

// Each field is one 9-point text whose cell is prefixed by its caption and a space, e.g. "Idade:
// 42".
ReportElement field(const QRectF &place, const QString &caption, const ReportCell &cell)
{
    return ReportElement::text(place, cell.prefixed(caption + u' '), ReportStyle::normal(9));
}

// Column names are converted once and captured by the computed cell, which joins two columns per
// row, e.g. 12 and "SILVA" give "12 - SILVA".
ReportCell codeAndName(const char *code, const char *name)
{
    const QString c = QString::fromLatin1(code);
    const QString n = QString::fromLatin1(name);
    return ReportCell::computed(
        [c, n](const RowView &v) -> QString { return v.text(c) + QStringLiteral(" - ") + v.text(n); });
}

} // namespace

QList<ReportParameter> ExamRequestForm::parameters(const ReportContext &) const
{
    return {{QStringLiteral("CD_ATENDIMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

ReportDefinition ExamRequestForm::build(const ReportValues &values, ReportContext &context) const
{
    // Read with 0 as its default; a code matching no admission leaves both sections showing their
    // empty texts.
    const int admission = values.integer(QStringLiteral("CD_ATENDIMENTO"), 0);
    ReportDefinition d = baseDefinition(context);

    ReportSection &header = d.addSection();
    header.sql = QStringLiteral("SELECT INTERNACAO, DT_INTERNACAO, CD_PACIENTE, NM_PACIENTE, IDADE_ATUAL, "
                                "CD_MEDICO, NM_MEDICO, CD_CONVENIO, NM_CONVENIO "
                                "FROM PP_INT_GET_DETALHES_INTERNACAO(?)");
    header.values = {admission};
    header.emptyText = QStringLiteral("Internação não localizada.");
    // The band height of 30 holds four rows of height 6 at offsets 0, 7, 14 and 21, plus the rule
    // drawn at 29.
    ReportBand form(QStringLiteral("internacao"), 30);
    form.add(
            field(QRectF(0, 0, 90, 6), QStringLiteral("Internação:"), ReportCell::column(QStringLiteral("INTERNACAO"))))
        .add(field(QRectF(92, 0, 98, 6), QStringLiteral("Dt. Internação:"),
                   ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime())))
        .add(field(QRectF(0, 7, 150, 6), QStringLiteral("Cliente:"), codeAndName("CD_PACIENTE", "NM_PACIENTE")))
        .add(field(QRectF(152, 7, 38, 6), QStringLiteral("Idade:"), ReportCell::column(QStringLiteral("IDADE_ATUAL"))))
        .add(field(QRectF(0, 14, 190, 6), QStringLiteral("Convênio:"), codeAndName("CD_CONVENIO", "NM_CONVENIO")))
        .add(field(QRectF(0, 21, 190, 6), QStringLiteral("Médico:"), codeAndName("CD_MEDICO", "NM_MEDICO")))
        .add(ReportElement::line(0, 29, 190, 29));
    header.detail << form;

    ReportSection &exams = d.addSection();
    exams.title = QStringLiteral("Exames solicitados");
    // A procedure code can have a row per competence; FIRST 1 ordered by DT_COMPETENCIA descending
    // takes the name from the latest one.
    exams.sql = QStringLiteral("SELECT S.CD_PROC_INTERNO, (SELECT FIRST 1 P.NO_PROCEDIMENTO FROM SUN_TB_PROCEDIMENTO P "
                               "WHERE P.CD_PROC_INTERNO = S.CD_PROC_INTERNO ORDER BY P.DT_COMPETENCIA DESC) "
                               "AS NO_PROCEDIMENTO, S.OBSERVACAO FROM H_ATENDIMENTO_SADT S "
                               "WHERE S.CD_ATENDIMENTO = ? AND S.TP_ATENDIMENTO = 'I' ORDER BY S.ID");
    exams.values = {admission};
    // The widths 12, 44 and 44 add up to 100.
    exams.columns = {
        {QStringLiteral("Cód.Exame"), ReportCell::column(QStringLiteral("CD_PROC_INTERNO")), 12},
        {QStringLiteral("Exame"), ReportCell::column(QStringLiteral("NO_PROCEDIMENTO")), 44},
        {QStringLiteral("Observação"), ReportCell::column(QStringLiteral("OBSERVACAO")), 44, ReportAlign::Left, true},
    };
    exams.emptyText = QStringLiteral("Nenhum exame solicitado.");
    return d;
}

} // namespace corvalis
