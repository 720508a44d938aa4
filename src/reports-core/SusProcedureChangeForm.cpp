/*
 * Builds the SUS request for a change of procedure and special procedures for one admission. It
 * runs SusAdmissionRequestForm::patientStatement and uses the AdmissionForms helpers for the base
 * definition, barcode variables, headings, numbered boxes and the signature. Unlike the admission
 * request, the CNES comes from the HospitalCnes setting with non-digits stripped, and the
 * omit-physician setting is not read. Sex is ticked by computed cells evaluated on the row rather
 * than by variables. Five bands holding boxes 1 to 48 go into the section's `before` list, in
 * numbering order; most procedure boxes print empty.
 */
#include "SusProcedureChangeForm.h"

#include "AdmissionForms.h"
#include "SusAdmissionRequestForm.h"
#include "db/Connection.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

#include <QRegularExpression>

namespace corvalis {

// Same single value as the admission request: CD_INTERNAMENTO, given with "0".
QList<ReportParameter> SusProcedureChangeForm::parameters(const ReportContext &) const
{
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

ReportDefinition SusProcedureChangeForm::build(const ReportValues &values, ReportContext &context) const
{
    using namespace AdmissionForms;
    // A missing value becomes 0 and is passed to the query as is.
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);
    setBarcodeVariables(d, context, admission);
    addSusHeadings(d,
                   {QStringLiteral("LAUDO PARA SOLICITAÇÃO / AUTORIZAÇÃO DE MUDANÇA"),
                    QStringLiteral("DE PROCEDIMENTO E PROCEDIMENTO(S) ESPECIAL(AIS)")});

    // Same query and column aliases as the admission request. Row 0 feeds the CPF variable and the
    // whole result feeds the column cells.
    const ReportRows rows(context.connection.select(SusAdmissionRequestForm::patientStatement(), {admission}));
    // The CNES is read from the configuration here, not from context.company.
    QString cnes = ConfigStore(context.connection).text(SystemSettings::HospitalCnes);
    // Everything but digits is removed, so "12.345-67" becomes "1234567". An unset setting gives
    // an empty CNES in boxes 2 and 4.
    cnes.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    ReportVariables &v = d.variables;
    v.insert(QStringLiteral("NM_SOLICITANTE"), context.company.nome);
    v.insert(QStringLiteral("NM_EXECUTANTE"), context.company.nome);
    v.insert(QStringLiteral("CNES_SOLICITANTE"), cnes);
    v.insert(QStringLiteral("CNES_EXECUTANTE"), cnes);
    // The formatted physician CPF fills box 48.
    v.insert(QStringLiteral("CPF"), formatDocument(rows.value(0, QStringLiteral("CPF_MEDICO")).toString()));

    ReportSection &s = d.addSection();
    s.rows = rows;
    // Local equivalents of the Latin-1 column and variable helpers; names must match
    // patientStatement's aliases or the variables set above.
    auto col
        = [](const char *name, const ValueFormat &f = {}) { return ReportCell::column(QString::fromLatin1(name), f); };
    auto var = [](const char *name) { return ReportCell::variable(QString::fromLatin1(name)); };
    // Ticked before the data prints: female for "FEMININO", male for anything else.
    const ReportCell female = ReportCell::computed([](const RowView &r) -> QString {
        // The value is upper-cased but not trimmed, so " FEMININO" with a leading space does not
        // tick female. With no row, both cells return an empty string.
        return r.hasRow() && r.text(QStringLiteral("SEXO")).toUpper() == u"FEMININO" ? QStringLiteral("X") : QString();
    });
    const ReportCell male = ReportCell::computed([](const RowView &r) -> QString {
        // The exact complement of `female` whenever a row exists, so an empty or unknown sex ticks
        // male.
        return r.hasRow() && r.text(QStringLiteral("SEXO")).toUpper() != u"FEMININO" ? QStringLiteral("X") : QString();
    });

    ReportBand establishment(QStringLiteral("Identificação do Estabelecimento de Saúde"), 26);
    establishment
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Identificação do Estabelecimento de Saúde"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(1, QStringLiteral("NOME DO ESTABELECIMENTO SOLICITANTE"), QRectF(0, 5, 145, 10),
                         var("NM_SOLICITANTE")))
        .add(numberedBox(2, QStringLiteral("CNES"), QRectF(145, 5, 45, 10), var("CNES_SOLICITANTE")))
        .add(numberedBox(3, QStringLiteral("NOME DO ESTABELECIMENTO EXECUTANTE"), QRectF(0, 15, 145, 10),
                         var("NM_EXECUTANTE")))
        .add(numberedBox(4, QStringLiteral("CNES"), QRectF(145, 15, 45, 10), var("CNES_EXECUTANTE")));

    // Height 46 is 5 + four rows × 10 + 1. Box 10 shows NM_MAE only, and box 12 uses ENDERECO_RUA,
    // which always starts with "RUA ".
    ReportBand patient(QStringLiteral("Identificação do Paciente"), 46);
    patient
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("Identificação do Paciente"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(5, QStringLiteral("NOME DO PACIENTE"), QRectF(0, 5, 150, 10), col("NM_PACIENTE")))
        .add(numberedBox(6, QStringLiteral("Nº DO PRONTUÁRIO"), QRectF(150, 5, 40, 10), col("PRONTUARIO")))
        .add(numberedBox(7, QStringLiteral("CARTÃO NACIONAL DE SAÚDE (CNS)"), QRectF(0, 15, 70, 10), col("CNS")))
        .add(numberedBox(8, QStringLiteral("DATA DE NASCIMENTO"), QRectF(70, 15, 40, 10),
                         col("DT_NASCIMENTO", ValueFormat::date())))
        .add(numberedBox(9, QStringLiteral("SEXO"), QRectF(110, 15, 80, 10)))
        .add(ReportElement::checkBox(QRectF(113, 20.5, 30, 4), QStringLiteral("Masc. 1"), male))
        .add(ReportElement::checkBox(QRectF(150, 20.5, 30, 4), QStringLiteral("Fem. 3"), female))
        .add(numberedBox(10, QStringLiteral("NOME DA MÃE OU RESPONSÁVEL"), QRectF(0, 25, 130, 10), col("NM_MAE")))
        .add(numberedBox(11, QStringLiteral("TELEFONE DE CONTATO"), QRectF(130, 25, 60, 10), col("TELEFONE_CLIENTE")))
        .add(
            numberedBox(12, QStringLiteral("ENDEREÇO (RUA, Nº, BAIRRO)"), QRectF(0, 35, 190, 10), col("ENDERECO_RUA")));
    // Unlabelled band starting at y 0; height 11 is one 10-high row plus 1.
    ReportBand city(QStringLiteral("Município"), 11);
    city.add(numberedBox(13, QStringLiteral("MUNICÍPIO DE RESIDÊNCIA"), QRectF(0, 0, 90, 10), col("CIDADE")))
        .add(numberedBox(14, QStringLiteral("CÓD. IBGE MUNICÍPIO"), QRectF(90, 0, 40, 10), col("CODMUNICIPIO")))
        .add(numberedBox(15, QStringLiteral("UF"), QRectF(130, 0, 20, 10), col("UF")))
        .add(numberedBox(16, QStringLiteral("CEP"), QRectF(150, 0, 40, 10), col("CEP")));

    // Height 108 is the justification box's bottom (91 + 16) plus 1. Boxes 17 to 24 are given no
    // cell.
    ReportBand change(QStringLiteral("Procedimentos"), 108);
    change
        .add(ReportElement::label(QRectF(0, 0, 190, 5), QStringLiteral("MUDANÇA DE PROCEDIMENTO"),
                                  ReportStyle::boldText(8)))
        .add(numberedBox(17, QStringLiteral("Nº DA AIH"), QRectF(0, 5, 50, 10)))
        .add(numberedBox(18, QStringLiteral("PROCEDIMENTO SOLICITADO (ANTERIOR)"), QRectF(50, 5, 100, 10)))
        .add(numberedBox(19, QStringLiteral("CÓDIGO"), QRectF(150, 5, 40, 10)))
        .add(numberedBox(20, QStringLiteral("NOVO PROCEDIMENTO"), QRectF(0, 15, 150, 10)))
        .add(numberedBox(21, QStringLiteral("CÓDIGO"), QRectF(150, 15, 40, 10)))
        .add(numberedBox(22, QStringLiteral("DIAGNÓSTICO PRINCIPAL"), QRectF(0, 25, 110, 10)))
        .add(numberedBox(23, QStringLiteral("CID 10 PRINCIPAL"), QRectF(110, 25, 40, 10)))
        .add(numberedBox(24, QStringLiteral("CID 10 SECUNDÁRIO"), QRectF(150, 25, 40, 10)))
        .add(ReportElement::label(QRectF(0, 36, 190, 5), QStringLiteral("PROCEDIMENTO(S) ESPECIAL(AIS)"),
                                  ReportStyle::boldText(8)));
    // Boxes 25 to 40: four special procedures, each with its code, name, quantity and a blank.
    for (int row = 0; row < 4; ++row) {
        // Each special procedure takes one 10-high row starting at y 41. For example, row 3 sits
        // at y 71 and ends at 81, where box 41 starts.
        const qreal y = 41 + row * 10;
        // Four boxes per row, so row 2 holds boxes 33 to 36 and row 3 ends with box 40.
        const int first = 25 + row * 4;
        change.add(numberedBox(first, QStringLiteral("CÓDIGO"), QRectF(0, y, 40, 10)))
            .add(numberedBox(first + 1, QStringLiteral("PROCEDIMENTO ESPECIAL"), QRectF(40, y, 110, 10)))
            .add(numberedBox(first + 2, QStringLiteral("QTDE."), QRectF(150, y, 20, 10)))
            .add(numberedBox(first + 3, QStringLiteral("CBO"), QRectF(170, y, 20, 10)));
    }
    // Boxes 41 to 45 continue the numbering straight after the loop and print empty.
    change.add(numberedBox(41, QStringLiteral("DIÁRIAS DE UTI"), QRectF(0, 81, 45, 10)))
        .add(numberedBox(42, QStringLiteral("DIÁRIAS DE ACOMPANHANTE"), QRectF(45, 81, 50, 10)))
        .add(numberedBox(43, QStringLiteral("TIPO DE UTI"), QRectF(95, 81, 45, 10)))
        .add(numberedBox(44, QStringLiteral("Nº DE DIÁRIAS"), QRectF(140, 81, 50, 10)))
        .add(numberedBox(45, QStringLiteral("JUSTIFICATIVA"), QRectF(0, 91, 190, 16)));
    // Height 22 matches the signature area, which runs from y 10 to 22. Boxes 46 and 47 print
    // empty.
    ReportBand professional(QStringLiteral("Profissional solicitante"), 22);
    professional.add(numberedBox(46, QStringLiteral("NOME DO PROFISSIONAL SOLICITANTE"), QRectF(0, 0, 90, 10)))
        .add(numberedBox(47, QStringLiteral("DATA DA SOLICITAÇÃO"), QRectF(90, 0, 40, 10)))
        .add(numberedBox(48, QStringLiteral("Nº DOCUMENTO DO PROFISSIONAL SOLICITANTE"), QRectF(130, 0, 60, 10),
                         var("CPF")))
        .add(ReportElement::checkBox(QRectF(90, 11, 20, 4), QStringLiteral("CNS"), ReportCell::text(QString())))
        .add(ReportElement::checkBox(QRectF(112, 11, 20, 4), QStringLiteral("CPF"),
                                     ReportCell::text(QStringLiteral("X"))));
    // The signature area occupies x 140 to 190 under box 48, clear of the tick boxes at x 90 to
    // 132.
    addSignature(professional, QRectF(140, 10, 50, 12), QStringLiteral("Assinatura e carimbo"));

    // The city band follows the patient band, continuing the numbering at box 13.
    s.before << establishment << patient << city << change << professional;
    return d;
}

} // namespace corvalis
