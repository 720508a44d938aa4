/*
 * Builds the SUS request for authorisation of a hospital admission for one admission code. build
 * starts from the shared base definition, adds the barcode variables and the two heading lines,
 * then runs patientStatement once with the code. It fills report variables for the two
 * establishments, the sex tick boxes and the requesting physician. The form is six fixed bands of
 * numbered boxes on a 190-wide grid, appended to the section's `before` list. A box given a column
 * cell reads the query's row, a box given a variable reads `d.variables`, and a box given no cell
 * prints empty. patientStatement is public and static because SusProcedureChangeForm runs the same
 * query.
 */
#include "SusAdmissionRequestForm.h"

#include "AdmissionForms.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

namespace corvalis {

namespace {

// Turns a Latin-1 literal into a column cell, with no format unless one is given. The name must
// match an alias produced by patientStatement, such as "NM_MAE" or "CD_QUARTO".
ReportCell col(const char *name, const ValueFormat &format = {})
{
    return ReportCell::column(QString::fromLatin1(name), format);
}

} // namespace

// Returns a single-parameter statement whose one `?` takes the admission code. The column aliases
// it returns are what every `col(...)` in both SUS forms refers to, so renaming an alias here
// breaks both layouts.
QString SusAdmissionRequestForm::patientStatement()
{
    // The inner JOIN to CLIENTES drops the admission entirely when its patient code has no
    // register row. The LEFT JOINs keep the row: race, city, mother and responsible fall back to a
    // default text, while CPF_MEDICO, CRM, UF and CODMUNICIPIO stay null. NULLIF(TRIM(x), '')
    // makes a blank field count as missing, so a mother's name of only spaces prints "NÃO
    // INFORMADO". PRONTUARIO is cut to its first 20 characters. For street type "AVENIDA", street
    // "BRASIL" and blank number and district, ENDERECO_PACIENTE is "AVENIDA BRASIL, NÚMERO SN,
    // BAIRRO NÃO ESPECIFICADO". ENDERECO_RUA always starts with "RUA " instead.
    return QStringLiteral(
        "SELECT D.CD_PACIENTE AS REGISTRO, D.NM_PACIENTE, D.INTERNACAO AS CD_INTERNA, "
        "CAST(SUBSTRING(COALESCE(C.PRONTUARIO, '') FROM 1 FOR 20) AS VARCHAR(20)) AS PRONTUARIO, "
        "D.CONVENIO_MATRICULA AS CNS, D.DT_NASCIMENTO, D.SEXO, "
        "COALESCE(R.NM_RACA, 'NÃO INFORMADO') AS NM_RACA, "
        "COALESCE(NULLIF(TRIM(C.MAE), ''), 'NÃO INFORMADO') AS NM_MAE, "
        "COALESCE(NULLIF(TRIM(C.RESPONSAVEL), ''), 'NÃO INFORMADO') AS NM_RESPONSAVEL, "
        "C.TELEFONE AS TELEFONE_CLIENTE, C.FONERES AS TELEFONE_RESPONSAVEL, "
        "TRIM(COALESCE(TL.NM_TP_LOGRADOURO || ' ', '') || COALESCE(NULLIF(TRIM(C.ENDERECO), ''), 'NÃO ESPECIFICADO')) "
        "  || ', NÚMERO ' || COALESCE(NULLIF(TRIM(C.NUMERO), ''), 'SN') "
        "  || ', BAIRRO ' || COALESCE(NULLIF(TRIM(C.BAIRRO), ''), 'NÃO ESPECIFICADO') AS ENDERECO_PACIENTE, "
        "'RUA ' || COALESCE(NULLIF(TRIM(C.ENDERECO), ''), 'NÃO ESPECIFICADO') "
        "  || ', NÚMERO ' || COALESCE(NULLIF(TRIM(C.NUMERO), ''), 'SN') "
        "  || ', BAIRRO ' || COALESCE(NULLIF(TRIM(C.BAIRRO), ''), 'NÃO ESPECIFICADO') AS ENDERECO_RUA, "
        "COALESCE(CI.CIDADE, 'NÃO INFORMADO') AS CIDADE, CI.CODMUNICIPIO, CI.UF, C.CEP, "
        "D.NM_MEDICO, M.CPF AS CPF_MEDICO, M.CRM, D.NM_ESPECIALIDADE, D.DT_INTERNACAO, C.CGC AS DOCUMENTO, "
        "D.CD_QUARTO, D.LEITO "
        "FROM PP_INT_GET_DETALHES_INTERNACAO(?) D "
        "JOIN CLIENTES C ON C.REGISTRO = D.CD_PACIENTE "
        "LEFT JOIN MEDICOS M ON M.COD = D.CD_MEDICO "
        "LEFT JOIN CEP CI ON CI.COD = C.CODCIDADE "
        "LEFT JOIN TIPO_LOGRADOURO TL ON TL.CD_TP_LOGRADOURO = C.CD_TP_LOGRADOURO "
        "LEFT JOIN RACA R ON R.CD_RACA = C.CD_RACA");
}

// CD_INTERNAMENTO is the only value asked for. build reads it back with 0 as the fallback.
QList<ReportParameter> SusAdmissionRequestForm::parameters(const ReportContext &) const
{
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

ReportDefinition SusAdmissionRequestForm::build(const ReportValues &values, ReportContext &context) const
{
    using namespace AdmissionForms;
    // A missing or non-numeric value becomes 0, and 0 is passed to the query unchanged.
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);
    // The barcode variables are keyed on the same admission code as the query.
    setBarcodeVariables(d, context, admission);
    addSusHeadings(
        d, {QStringLiteral("Laudo para Solicitação de Autorização"), QStringLiteral("de Internamento Hospitalar")});

    // The query runs once. Row 0 of the result supplies the variables set below, and the whole
    // result becomes the section's rows for the column cells.
    const ReportRows rows(context.connection.select(patientStatement(), {admission}));
    // The value is trimmed and upper-cased before comparing, so " masculino " ticks Masc. Any
    // value other than the two exact words, including an empty one, ticks neither box.
    const QString sex = rows.value(0, QStringLiteral("SEXO")).toString().trimmed().toUpper();
    // When this setting is on, the physician's name, formatted CPF and the CPF tick are all
    // blanked. The CRM in box 33 is a column cell and still prints.
    const bool suppress = ConfigStore(context.connection).flag(SystemSettings::OmitPhysicianOnSusReport);
    ReportVariables &v = d.variables;
    // The requesting and the executing establishment are both the current company. Their CNES
    // comes from context.company, not from a configuration setting as in the procedure change
    // form.
    v.insert(QStringLiteral("NM_SOLICITANTE"), context.company.nome);
    v.insert(QStringLiteral("NM_EXECUTANTE"), context.company.nome);
    v.insert(QStringLiteral("CNES_SOLICITANTE"), context.company.cnes);
    v.insert(QStringLiteral("CNES_EXECUTANTE"), context.company.cnes);
    // "X" marks a tick box and an empty string leaves it unticked; the same convention holds for
    // FEM and CPF.
    v.insert(QStringLiteral("MASC"), sex == u"MASCULINO" ? QStringLiteral("X") : QString());
    v.insert(QStringLiteral("FEM"), sex == u"FEMININO" ? QStringLiteral("X") : QString());
    v.insert(QStringLiteral("NM_MEDICO"), suppress ? QString() : rows.value(0, QStringLiteral("NM_MEDICO")).toString());
    // formatDocument is only called when the physician is shown.
    v.insert(QStringLiteral("DOC_MEDICO"),
             suppress ? QString() : formatDocument(rows.value(0, QStringLiteral("CPF_MEDICO")).toString()));
    // The tick depends only on the flag. It is set even when the physician's CPF_MEDICO is null.
    v.insert(QStringLiteral("CPF"), suppress ? QString() : QStringLiteral("X"));

    ReportSection &s = d.addSection();
    // Handing the same rows to the section lets the bands' column cells print the values read
    // above.
    s.rows = rows;
    // This is the same cell that `variable("NM_SOLICITANTE")` would build; it fills box 1.
    const ReportCell var = ReportCell::variable(QStringLiteral("NM_SOLICITANTE"));
    auto variable = [](const char *name) { return ReportCell::variable(QString::fromLatin1(name)); };

    // The height 26 is the 5-high label plus two 10-high rows of boxes plus 1. Box widths on each
    // row add up to 190, for example 145 + 45.
    ReportBand establishment(QStringLiteral("Identificação do Estabelecimento de Saúde"), 26);
    establishment
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Identificação do Estabelecimento de Saúde"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(1, QStringLiteral("NOME DO ESTABELECIMENTO SOLICITANTE"), QRectF(0, 5, 145, 10), var))
        .add(numberedBox(2, QStringLiteral("CNES"), QRectF(145, 5, 45, 10), variable("CNES_SOLICITANTE")))
        .add(numberedBox(3, QStringLiteral("NOME DO ESTABELECIMENTO EXECUTANTE"), QRectF(0, 15, 145, 10),
                         variable("NM_EXECUTANTE")))
        .add(numberedBox(4, QStringLiteral("CNES"), QRectF(145, 15, 45, 10), variable("CNES_EXECUTANTE")));

    // Height 66 is 5 + six rows × 10 + 1. The unnumbered QUARTO and LEITO boxes fit between boxes
    // 5 and 6 (112 + 20 + 18 + 40 = 190). Box 9 gets no cell. The two tick boxes sit inside it, at
    // y 20.5 within its 15–25 span, and show MASC and FEM. DOCUMENTO is the patient's CGC.
    ReportBand patient(QStringLiteral("Identificação do Paciente"), 66);
    patient
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Identificação do Paciente"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(5, QStringLiteral("NOME DO PACIENTE"), QRectF(0, 5, 112, 10), col("NM_PACIENTE")))
        .add(ReportElement::box(QRectF(112, 5, 20, 10), QStringLiteral("QUARTO"), col("CD_QUARTO")))
        .add(ReportElement::box(QRectF(132, 5, 18, 10), QStringLiteral("LEITO"), col("LEITO")))
        .add(numberedBox(6, QStringLiteral("Nº DO PRONTUÁRIO"), QRectF(150, 5, 40, 10), col("PRONTUARIO")))
        .add(numberedBox(7, QStringLiteral("CARTÃO NACIONAL DE SAÚDE (CNS)"), QRectF(0, 15, 58, 10), col("CNS")))
        .add(numberedBox(8, QStringLiteral("DATA DE NASCIMENTO"), QRectF(58, 15, 32, 10),
                         col("DT_NASCIMENTO", ValueFormat::date())))
        .add(numberedBox(9, QStringLiteral("SEXO"), QRectF(90, 15, 40, 10)))
        .add(ReportElement::checkBox(QRectF(92, 20.5, 18, 4), QStringLiteral("Masc. 1"), variable("MASC")))
        .add(ReportElement::checkBox(QRectF(111, 20.5, 18, 4), QStringLiteral("Fem. 3"), variable("FEM")))
        .add(numberedBox(10, QStringLiteral("RAÇA/COR"), QRectF(130, 15, 30, 10), col("NM_RACA")))
        .add(ReportElement::box(QRectF(160, 15, 30, 10), QStringLiteral("DOCUMENTO"), col("DOCUMENTO")))
        .add(numberedBox(11, QStringLiteral("NOME DA MÃE"), QRectF(0, 25, 130, 10), col("NM_MAE")))
        .add(numberedBox(12, QStringLiteral("TELEFONE DE CONTATO"), QRectF(130, 25, 60, 10), col("TELEFONE_CLIENTE")))
        .add(numberedBox(13, QStringLiteral("NOME DO RESPONSÁVEL"), QRectF(0, 35, 130, 10), col("NM_RESPONSAVEL")))
        .add(numberedBox(14, QStringLiteral("TELEFONE DE CONTATO"), QRectF(130, 35, 60, 10),
                         col("TELEFONE_RESPONSAVEL")))
        .add(numberedBox(15, QStringLiteral("ENDEREÇO (RUA, Nº, BAIRRO)"), QRectF(0, 45, 190, 10),
                         col("ENDERECO_PACIENTE")))
        .add(numberedBox(16, QStringLiteral("MUNICÍPIO DE RESIDÊNCIA"), QRectF(0, 55, 90, 10), col("CIDADE")))
        .add(numberedBox(17, QStringLiteral("CÓD. IBGE MUNICÍPIO"), QRectF(90, 55, 40, 10), col("CODMUNICIPIO")))
        .add(numberedBox(18, QStringLiteral("UF"), QRectF(130, 55, 20, 10), col("UF")))
        .add(numberedBox(19, QStringLiteral("CEP"), QRectF(150, 55, 40, 10), col("CEP")));

    // Boxes 20 to 26 are given no cell, so the signs, justification, diagnosis and CID codes print
    // empty. Height 53 is the last box's bottom (42 + 10) plus 1.
    ReportBand justification(QStringLiteral("JUSTIFICATIVA DA INTERNAÇÃO"), 53);
    justification
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("JUSTIFICATIVA DA INTERNAÇÃO"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(20, QStringLiteral("PRINCIPAIS SINAIS E SINTOMAS CLÍNICOS"), QRectF(0, 5, 190, 15)))
        .add(numberedBox(21, QStringLiteral("CONDIÇÕES QUE JUSTIFICAM A INTERNAÇÃO"), QRectF(0, 20, 190, 11)))
        .add(numberedBox(22,
                         QStringLiteral("PRINCIPAIS RESULTADOS DE PROVAS DIAGNÓSTICAS (RESULTADOS DE EXAMES "
                                        "REALIZADOS)"),
                         QRectF(0, 31, 190, 11)))
        .add(numberedBox(23, QStringLiteral("DIAGNÓSTICO INICIAL"), QRectF(0, 42, 100, 10)))
        .add(numberedBox(24, QStringLiteral("CID 10 PRINCIPAL"), QRectF(100, 42, 30, 10)))
        .add(numberedBox(25, QStringLiteral("CID 10 SECUNDÁRIO"), QRectF(130, 42, 30, 10)))
        .add(numberedBox(26, QStringLiteral("CID 10 CAUSAS ASSOCIADAS"), QRectF(160, 42, 30, 10)));

    // Box 29 takes the admission's specialty and box 35 uses the admission date as the request
    // date. In box 31 the CNS tick always holds an empty text, while the CPF tick follows the
    // suppression flag. Height 36 is 25 + 10 + 1.
    ReportBand procedure(QStringLiteral("PROCEDIMENTO SOLICITADO"), 36);
    procedure
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("PROCEDIMENTO SOLICITADO"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(27, QStringLiteral("DESCRIÇÃO DO PROCEDIMENTO SOLICITADO"), QRectF(0, 5, 140, 10)))
        .add(numberedBox(28, QStringLiteral("CÓDIGO DO PROCEDIMENTO"), QRectF(140, 5, 50, 10)))
        .add(numberedBox(29, QStringLiteral("CLÍNICA"), QRectF(0, 15, 50, 10), col("NM_ESPECIALIDADE")))
        .add(numberedBox(30, QStringLiteral("CARÁTER DA INTERNAÇÃO"), QRectF(50, 15, 35, 10)))
        .add(numberedBox(31, QStringLiteral("DOCUMENTO"), QRectF(85, 15, 35, 10)))
        .add(ReportElement::checkBox(QRectF(87, 20.5, 15, 4), QStringLiteral("CNS"), ReportCell::text(QString())))
        .add(ReportElement::checkBox(QRectF(103, 20.5, 15, 4), QStringLiteral("CPF"), variable("CPF")))
        .add(numberedBox(32, QStringLiteral("Nº DOCUMENTO (CNS/CPF) DO PROFISSIONAL SOLICITANTE"),
                         QRectF(120, 15, 70, 10), variable("DOC_MEDICO")))
        .add(numberedBox(33, QStringLiteral("CRM"), QRectF(0, 25, 30, 10), col("CRM")))
        .add(numberedBox(34, QStringLiteral("NOME DO PROFISSIONAL SOLICITANTE"), QRectF(30, 25, 80, 10),
                         variable("NM_MEDICO")))
        .add(numberedBox(35, QStringLiteral("DATA DA SOLICITAÇÃO"), QRectF(110, 25, 30, 10),
                         col("DT_INTERNACAO", ValueFormat::date())))
        .add(numberedBox(36, QStringLiteral("ASSINATURA E CARIMBO (Nº DO REGISTRO DO CONSELHO)"),
                         QRectF(140, 25, 50, 10)));

    // Every box here prints empty; the "( )" in the captions are printed choices. The height 29
    // equals the bottom of the last row (21 + 8), with no extra unit below it.
    ReportBand external(QStringLiteral("PREENCHER EM CASO DE CAUSAS EXTERNAS (ACIDENTES OU VIOLÊNCIAS)"), 29);
    external
        .add(ReportElement::label(QRectF(0, 0, 190, 5),
                                  QStringLiteral("PREENCHER EM CASO DE CAUSAS EXTERNAS (ACIDENTES OU VIOLÊNCIAS)"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(37,
                         QStringLiteral("( ) ACIDENTE DE TRÂNSITO ( ) ACID. TRABALHO TÍPICO ( ) ACID. TRABALHO "
                                        "TRAJETO"),
                         QRectF(0, 5, 100, 8)))
        .add(numberedBox(38, QStringLiteral("CNPJ DA SEGURADORA"), QRectF(100, 5, 40, 8)))
        .add(numberedBox(39, QStringLiteral("Nº DO BILHETE"), QRectF(140, 5, 30, 8)))
        .add(numberedBox(40, QStringLiteral("SÉRIE"), QRectF(170, 5, 20, 8)))
        .add(numberedBox(41, QStringLiteral("CNPJ EMPRESA"), QRectF(0, 13, 45, 8)))
        .add(numberedBox(42, QStringLiteral("CNAE DA EMPRESA"), QRectF(45, 13, 35, 8)))
        .add(numberedBox(43, QStringLiteral("CBOR"), QRectF(80, 13, 30, 8)))
        .add(numberedBox(44, QStringLiteral("VÍNCULO COM A PREVIDÊNCIA"), QRectF(110, 13, 80, 8)))
        .add(numberedBox(45, QStringLiteral("( ) EMPREGADO ( ) EMPREGADOR ( ) AUTÔNOMO"), QRectF(0, 21, 95, 8)))
        .add(
            numberedBox(46, QStringLiteral("( ) DESEMPREGADO ( ) APOSENTADO ( ) NÃO SEGURADO"), QRectF(95, 21, 95, 8)));

    // No box in this band is given a cell, so all of boxes 47 to 53 print empty.
    ReportBand authorisation(QStringLiteral("AUTORIZAÇÃO"), 26);
    authorisation
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("AUTORIZAÇÃO"), ReportStyle::boldText(8)))
        .add(numberedBox(47, QStringLiteral("NOME DO PROFISSIONAL AUTORIZADOR"), QRectF(0, 5, 90, 10)))
        .add(numberedBox(48, QStringLiteral("CÓD. ÓRGÃO EMISSOR"), QRectF(90, 5, 30, 10)))
        .add(numberedBox(49, QStringLiteral("DOCUMENTO ( ) CNS ( ) CPF"), QRectF(120, 5, 30, 10)))
        .add(numberedBox(50, QStringLiteral("Nº DOCUMENTO (CNS/CPF)"), QRectF(150, 5, 40, 10)))
        .add(numberedBox(51, QStringLiteral("DATA DA AUTORIZAÇÃO"), QRectF(0, 15, 40, 10)))
        .add(numberedBox(52, QStringLiteral("ASSINATURA E CARIMBO (Nº DO REGISTRO DO CONSELHO)"),
                         QRectF(40, 15, 75, 10)))
        .add(numberedBox(53, QStringLiteral("Nº DA AUTORIZAÇÃO DE INTERNAÇÃO HOSPITALAR"), QRectF(115, 15, 75, 10)));

    // The bands are appended in the order of the form's box numbering, 1 to 53.
    s.before << establishment << patient << justification << procedure << external << authorisation;
    return d;
}

} // namespace corvalis
