/*
 * Builds the AIH medical report form for a single admission. Variables and a barcode come from the
 * AdmissionForms helpers. A drawn header of department lines then replaces the standard one. One
 * section queries the admission's details, joined to the patient record and the physician record,
 * and lays them out in seven fixed bands. Only the patient, physician and unit bands carry data.
 * The procedure, clinical, clinic and decision boxes are printed empty for hand entry.
 */
#include "AihMedicalReportForm.h"

#include "AdmissionForms.h"
#include "ReportColumns.h"
#include "db/Connection.h"

namespace corvalis {

QList<ReportParameter> AihMedicalReportForm::parameters(const ReportContext &) const
{
    // The default is 0, which build also uses as its fallback when the value is missing.
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

ReportDefinition AihMedicalReportForm::build(const ReportValues &values, ReportContext &context) const
{
    using namespace AdmissionForms;
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);
    // The barcode variables are set first, and the company variables are adjusted afterwards, on
    // top of them.
    setBarcodeVariables(d, context, admission);
    // Only the name of the company record; DOCUMENTOS is the hospital's CNPJ.
    d.variables.remove(QStringLiteral("ENDERECO"));
    // EMPRESA and DOCUMENTOS are read back by the unit band at the end of the form.
    d.variables.insert(QStringLiteral("EMPRESA"), context.company.nome);
    d.variables.insert(QStringLiteral("DOCUMENTOS"), formatDocument(context.company.cnpj));

    // The department's own lines: the municipality is the hospital's.
    const QString city = context.connection
                             .scalar(QStringLiteral("SELECT TRIM(NM_CIDADE) || ' - ' || TRIM(UF) FROM EMPRESA "
                                                    "WHERE CODIGO = 1"))
                             .toString();
    // With the standard header off, only the labels, the barcode and the rule added here form the
    // page header.
    d.standardHeader = false;
    const ReportStyle centered = ReportStyle::boldText(9).withAlign(ReportAlign::Center);
    // The labels stack downward at heights 0, 5, 10 and 16 and are 136 wide, narrower than the 190
    // width the bands use.
    d.headerExtras << ReportElement::label(QRectF(0, 0, 136, 5), QStringLiteral("PREFEITURA MUNICIPAL"), centered)
                   << ReportElement::label(QRectF(0, 5, 136, 5), QStringLiteral("SECRETARIA MUNICIPAL DE SAÚDE"),
                                           centered)
                   << ReportElement::label(QRectF(0, 10, 136, 4),
                                           QStringLiteral("Central de Regulação de Internações - ") + city,
                                           ReportStyle::centered(7))
                   << ReportElement::label(QRectF(0, 16, 136, 6), QStringLiteral("Laudo Médico para Emissão de AIH"),
                                           ReportStyle::boldText(11).withAlign(ReportAlign::Center));
    addHeaderBarcode(d, false);
    // The rule at height 24 sits just under the last label, which ends at 22.
    d.headerExtras << ReportElement::line(0, 24, 190, 24);

    ReportSection &s = d.addSection();
    // The join to CLIENTES is inner, so a patient missing from CLIENTES leaves the form without
    // data. The join to MEDICOS is a LEFT JOIN, so a missing physician only blanks the CPF and
    // CRM.
    s.sql = QStringLiteral("SELECT D.CD_PACIENTE, D.NM_PACIENTE, D.DT_NASCIMENTO, D.ENDERECO, D.BAIRRO, D.NUMERO, "
                           "D.NM_CIDADE, D.SEXO, D.CD_QUARTO, D.LEITO, D.CD_MEDICO, D.NM_MEDICO, "
                           "D.INTERNACAO AS CD_INTERNAMENTO, C.CEP, C.CGC, C.CPF_CLI, C.PRONTUARIO, D.UF, M.CPF, M.CRM "
                           "FROM PP_INT_GET_DETALHES_INTERNACAO(?) D "
                           "JOIN CLIENTES C ON C.REGISTRO = D.CD_PACIENTE "
                           "LEFT JOIN MEDICOS M ON M.COD = D.CD_MEDICO");
    // The admission code is the only placeholder.
    s.values = {admission};
    // This shorthand builds a column cell, with the default format unless one is given.
    auto col
        = [](const char *name, const ValueFormat &f = {}) { return ReportCell::column(QString::fromLatin1(name), f); };

    // The band is 44 high: four rows of boxes 10 high, starting at heights 0, 10, 20 and 30.
    ReportBand patient(QStringLiteral("Paciente"), 44);
    patient
        .add(ReportElement::box(
            QRectF(0, 0, 140, 10), QStringLiteral("Nome do Paciente"),
            ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"))))
        .add(ReportElement::box(QRectF(140, 0, 50, 10), QStringLiteral("Nº do Prontuário"), col("PRONTUARIO")))
        .add(ReportElement::box(QRectF(0, 10, 30, 10), QStringLiteral("Quarto"), col("CD_QUARTO")))
        .add(ReportElement::box(QRectF(30, 10, 20, 10), QStringLiteral("Leito"), col("LEITO")))
        .add(ReportElement::box(QRectF(50, 10, 100, 10), QStringLiteral("Endereço"), col("ENDERECO")))
        .add(ReportElement::box(QRectF(150, 10, 40, 10), QStringLiteral("Número"), col("NUMERO")))
        .add(ReportElement::box(QRectF(0, 20, 60, 10), QStringLiteral("Bairro"), col("BAIRRO")))
        .add(ReportElement::box(QRectF(60, 20, 70, 10), QStringLiteral("Cidade"), col("NM_CIDADE")))
        .add(ReportElement::box(QRectF(130, 20, 20, 10), QStringLiteral("UF"), col("UF")))
        .add(ReportElement::box(QRectF(150, 20, 40, 10), QStringLiteral("CEP"), col("CEP")))
        .add(ReportElement::box(QRectF(0, 30, 50, 10), QStringLiteral("Nº da Identidade"), col("CGC")))
        .add(
            ReportElement::box(QRectF(50, 30, 50, 10), QStringLiteral("Nº do CPF"), col("CPF_CLI", ValueFormat::cpf())))
        .add(ReportElement::box(QRectF(100, 30, 45, 10), QStringLiteral("Data de Nascimento"),
                                col("DT_NASCIMENTO", ValueFormat::date())))
        .add(ReportElement::box(QRectF(145, 30, 45, 10), QStringLiteral("Sexo:"), col("SEXO")));
    // One row of boxes 10 high fits inside a band 12 high.
    ReportBand physician(QStringLiteral("Médico Solicitante"), 12);
    physician
        .add(
            ReportElement::box(QRectF(0, 0, 100, 10), QStringLiteral("Médico Solicitante"),
                               ReportColumns::codeAndName(QStringLiteral("CD_MEDICO"), QStringLiteral("NM_MEDICO"), 5)))
        .add(ReportElement::box(QRectF(100, 0, 50, 10), QStringLiteral("CPF do Médico Solicitante"),
                                col("CPF", ValueFormat::cpf())))
        .add(ReportElement::box(QRectF(150, 0, 40, 10), QStringLiteral("CRM do Médico Solicitante"), col("CRM")));
    ReportBand request(QStringLiteral("Procedimento"), 12);
    // The three boxes hold empty text, so only their captions and frames print.
    request
        .add(ReportElement::box(QRectF(0, 0, 110, 10), QStringLiteral("Procedimento Solicitado"), ReportCell::text({})))
        .add(
            ReportElement::box(QRectF(110, 0, 40, 10), QStringLiteral("Caráter de Internamento"), ReportCell::text({})))
        .add(ReportElement::box(QRectF(150, 0, 40, 10), QStringLiteral("Data de Emissão"), ReportCell::text({})));
    // The label takes 5 of the height and the boxes run on to 63, inside the band's 66.
    ReportBand technical(QStringLiteral("Laudo Técnico e Justificativa da Internação"), 66);
    technical
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Laudo Técnico e Justificativa da Internação"),
                                  ReportStyle::boldText(8)))
        .add(ReportElement::box(QRectF(0, 5, 190, 14), QStringLiteral("Principais sinais e sintomas clínicos"),
                                ReportCell::text({})))
        .add(ReportElement::box(QRectF(0, 19, 190, 12), QStringLiteral("Condições que justificam a internação"),
                                ReportCell::text({})))
        .add(ReportElement::box(QRectF(0, 31, 190, 12), QStringLiteral("Principais resultados de provas diagnósticas"),
                                ReportCell::text({})))
        .add(ReportElement::box(QRectF(0, 43, 120, 10), QStringLiteral("Diagnóstico inicial"), ReportCell::text({})))
        .add(ReportElement::box(QRectF(120, 43, 70, 10), QStringLiteral("CID"), ReportCell::text({})))
        .add(ReportElement::box(QRectF(0, 53, 190, 10), QStringLiteral("Procedimento solicitado"),
                                ReportCell::text({})));
    ReportBand clinic(QStringLiteral("Clínica"), 30);
    clinic.add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Clínica (Marque com um X a opção desejada)"),
                                    ReportStyle::boldText(8)));
    const QStringList clinics {QStringLiteral("Cirúrgica"),    QStringLiteral("Obstétrica"),
                               QStringLiteral("Médica"),       QStringLiteral("Psiopneuma"),
                               QStringLiteral("Psiquiátrica"), QStringLiteral("Pediátrica"),
                               QStringLiteral("Outros")};
    // Seven boxes spaced 27 apart and 26 wide: the last starts at 162 and ends at 188, inside the
    // 190 width.
    for (int i = 0; i < clinics.size(); ++i)
        clinic.add(ReportElement::checkBox(QRectF(i * 27, 6, 26, 4), clinics.at(i), ReportCell::text({})));
    // The signature starts at height 12 and is 18 high, which fills the band's 30 exactly.
    addSignature(clinic, QRectF(0, 12, 95, 18), QStringLiteral("Assinatura e CRM do médico solicitante"));
    ReportBand decision(QStringLiteral("Deferimento"), 26);
    decision.add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Deferimento"), ReportStyle::boldText(8)))
        .add(ReportElement::checkBox(QRectF(0, 6, 30, 4), QStringLiteral("Deferido"), ReportCell::text({})))
        .add(ReportElement::checkBox(QRectF(35, 6, 30, 4), QStringLiteral("Indeferido"), ReportCell::text({})));
    // The signature spans heights 8 to 26, the full height of this band.
    addSignature(decision, QRectF(90, 8, 100, 18), QStringLiteral("Assinatura do Secretário Municipal de Saúde"));
    ReportBand unit(QStringLiteral("Unidade"), 17);
    // The unit block reads the variables set at the start of build, not columns of the query.
    unit.add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Unidade"), ReportStyle::boldText(8)))
        .add(ReportElement::box(QRectF(0, 5, 130, 10), QStringLiteral("Nome"),
                                ReportCell::variable(QStringLiteral("EMPRESA"))))
        .add(ReportElement::box(QRectF(130, 5, 60, 10), QStringLiteral("CNPJ"),
                                ReportCell::variable(QStringLiteral("DOCUMENTOS"))));
    // The section sets no columns, so its content is these bands, in this order.
    s.before << patient << physician << request << technical << clinic << decision << unit;
    return d;
}

} // namespace corvalis
