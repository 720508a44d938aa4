/*
 * Builds the newborn nursing evolution sheet of one admission. build sets the bar-code variables
 * and the header bar code, then reads the admission's details with one query. It then stacks three
 * bands in the section's before list: the patient block, the admission block and a blank grid for
 * handwritten entries. Coordinates use a content width of 190.
 */
#include "NewbornNursingForm.h"

#include "AdmissionForms.h"
#include "ReportColumns.h"

namespace corvalis {

QList<ReportParameter> NewbornNursingForm::parameters(const ReportContext &) const
{
    // The one value is the admission code, with "0" as its default text.
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

ReportDefinition NewbornNursingForm::build(const ReportValues &values, ReportContext &context) const
{
    using namespace AdmissionForms;
    constexpr qreal Width = 190;
    // A missing value falls back to 0, like the parameter's default. The number feeds both the
    // bar-code variables and the query.
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);
    setBarcodeVariables(d, context, admission);
    addHeaderBarcode(d, false);

    ReportSection &s = d.addSection();
    // Because MEDICOS and CLIENTES are inner joins, an admission whose doctor or patient has no
    // matching row yields no row. INTERNACAO is selected a second time under the name COD_INTERNA.
    s.sql = QStringLiteral("SELECT D.NM_PACIENTE, D.IDADE_ATUAL, D.SEXO, D.CD_PRONTUARIO, D.INTERNACAO, "
                           "D.INTERNACAO AS COD_INTERNA, C.CPF_CLI, C.CGC, C.REGISTRO, D.NM_ESPECIALIDADE, "
                           "D.DT_INTERNACAO, D.NM_MEDICO, M.CRM, D.CD_QUARTO AS QUARTO, D.LEITO, D.NM_QUARTO, "
                           "D.NM_LEITO, D.NM_CONVENIO, D.NM_SETOR "
                           "FROM PP_INT_GET_DETALHES_INTERNACAO(?) D "
                           "JOIN MEDICOS M ON M.COD = D.CD_MEDICO "
                           "JOIN CLIENTES C ON C.REGISTRO = D.CD_PACIENTE");
    s.values = {admission};

    // The band is 20 high: a title at y 0, then field rows at y 6 and 12, each 5 high with a gap
    // of 1. Each row spans 0 to 190, for example 0–120, 122–152 and 152–190.
    ReportBand patient(QStringLiteral("Dados do Cliente"), 20);
    patient
        .add(ReportElement::label(QRectF(0, 0, Width, 5), QStringLiteral("Dados do Cliente"), ReportStyle::boldText(9)))
        .add(field(QRectF(0, 6, 120, 5), QStringLiteral("RN da Paciente:"),
                   ReportCell::column(QStringLiteral("NM_PACIENTE"))))
        .add(field(QRectF(122, 6, 30, 5), QStringLiteral("Idade:"), ReportCell::column(QStringLiteral("IDADE_ATUAL"))))
        .add(field(QRectF(152, 6, 38, 5), QStringLiteral("Sexo:"), ReportCell::column(QStringLiteral("SEXO"))))
        .add(field(QRectF(0, 12, 45, 5), QStringLiteral("Registro:"),
                   ReportCell::column(QStringLiteral("REGISTRO"), ValueFormat::code(7))))
        .add(field(QRectF(47, 12, 45, 5), QStringLiteral("Prontuário:"),
                   ReportCell::column(QStringLiteral("CD_PRONTUARIO"))))
        .add(ReportElement::label(QRectF(94, 12, 22, 5), QStringLiteral("Documentos:")))
        .add(field(QRectF(116, 12, 40, 5), QStringLiteral("CPF:"),
                   ReportCell::column(QStringLiteral("CPF_CLI"), ValueFormat::cpf())))
        .add(field(QRectF(158, 12, 32, 5), QStringLiteral("RG:"), ReportCell::column(QStringLiteral("CGC"))));
    // The band is 26 high, with rows at y 0, 6, 12 and 18. Room and bed each show a code and a
    // name taken from separate columns.
    ReportBand stay(QStringLiteral("Dados da Internação"), 26);
    stay.add(ReportElement::label(QRectF(0, 0, Width, 5), QStringLiteral("Dados da Internação"),
                                  ReportStyle::boldText(9)))
        .add(field(QRectF(0, 6, 70, 5), QStringLiteral("Espec.:"),
                   ReportCell::column(QStringLiteral("NM_ESPECIALIDADE"))))
        .add(field(QRectF(72, 6, 45, 5), QStringLiteral("Internação:"),
                   ReportCell::column(QStringLiteral("INTERNACAO"), ValueFormat::code(7))))
        .add(field(QRectF(119, 6, 71, 5), QStringLiteral("Data / Hora.:"),
                   ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime())))
        .add(field(QRectF(0, 12, 120, 5), QStringLiteral("Médico:"), ReportCell::column(QStringLiteral("NM_MEDICO"))))
        .add(field(QRectF(122, 12, 68, 5), QStringLiteral("CRM:"), ReportCell::column(QStringLiteral("CRM"))))
        .add(
            field(QRectF(0, 18, 70, 5), QStringLiteral("Convênio:"), ReportCell::column(QStringLiteral("NM_CONVENIO"))))
        .add(field(QRectF(72, 18, 40, 5), QStringLiteral("Setor:"), ReportCell::column(QStringLiteral("NM_SETOR"))))
        .add(field(QRectF(114, 18, 38, 5), QStringLiteral("Cod./Desc. Quarto:"),
                   ReportColumns::codeAndName(QStringLiteral("QUARTO"), QStringLiteral("NM_QUARTO"), 1)))
        .add(field(QRectF(154, 18, 36, 5), QStringLiteral("Cod./Desc. Leito:"),
                   ReportColumns::codeAndName(QStringLiteral("LEITO"), QStringLiteral("NM_LEITO"), 1)));
    // The grid widths 25 + 18 + (190 − 43) add up to the full 190, with 28 blank rows. The section
    // gets no detail band; these three bands are all it holds.
    s.before << patient << stay
             << blankGrid(QStringLiteral("evolução"),
                          {QStringLiteral("DATA"), QStringLiteral("HORA"),
                           QStringLiteral("EVOLUÇÃO DA ENFERMAGEM DO RECÉM NASCIDO")},
                          {25, 18, Width - 43}, 28);
    return d;
}

} // namespace corvalis
