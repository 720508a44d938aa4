/*
 * Builds a one-page infection-control form for one admission. It sets the bar-code variables,
 * computes the age into a variable, and runs one query whose row fills the identification fields.
 * Every part of the sheet is a band appended to the section's before list, so the printed order is
 * the order of the appends. Each band is sized and placed against the shared Width, and most are
 * left blank or with "(   )" boxes for hand entry.
 */
#include "InfectionSurveillanceForm.h"

#include "AdmissionForms.h"
#include "ReportColumns.h"
#include "db/Connection.h"

namespace corvalis {

namespace {

// Printable width every band is laid out against; each blank grid's column widths add up to it.
constexpr qreal Width = 190;
// Height of each numbered section title band.
constexpr qreal Title = 5.5;

// Lays items out row by row, perLine to a line, each prefixed with a tick box. Each label is
// column - 2 wide, leaving a gap between columns.
ReportBand ticks(const QString &tag, const QStringList &items, int perLine, qreal lineHeight = 4.6)
{
    // Ceiling division, so a partial last line still gets room. For example, 13 items at 3 per
    // line give (13 + 2) / 3 = 5 lines, and a band 5 * 4.6 + 1 = 24 high.
    const int lines = int((items.size() + perLine - 1) / perLine);
    ReportBand band(tag, lines * lineHeight + 1);
    // At 3 per line each column is 190 / 3, about 63.3 wide.
    const qreal column = Width / perLine;
    for (int i = 0; i < items.size(); ++i) {
        band.add(ReportElement::label(
            QRectF((i % perLine) * column, (i / perLine) * lineHeight + 0.5, column - 2, lineHeight - 1),
            QStringLiteral("(   )") + items.at(i)));
    }
    return band;
}

} // namespace

QList<ReportParameter> InfectionSurveillanceForm::parameters(const ReportContext &) const
{
    // The default "0" makes a form built without a chosen admission query admission 0.
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

ReportDefinition InfectionSurveillanceForm::build(const ReportValues &values, ReportContext &context) const
{
    using namespace AdmissionForms;
    // A missing value gives 0, the same as the parameter's default.
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);
    // One sheet: the form is filled by hand, front side only.
    d.pageLayout.setMargins(QMarginsF(10, 6, 10, 6));
    setBarcodeVariables(d, context, admission);
    addHeaderBarcode(d, true);

    // The age is computed from birth and admission dates and held as a variable. A query with no
    // row leaves TP_IDADE empty instead of failing.
    const RowSet details = context.connection.select(
        QStringLiteral("SELECT DT_NASCIMENTO, DT_INTERNACAO FROM PP_INT_GET_DETALHES_INTERNACAO(?)"), {admission});
    d.variables.insert(QStringLiteral("TP_IDADE"),
                       details.isEmpty()
                           ? QString()
                           : ageDescription(details.value(0, QStringLiteral("DT_NASCIMENTO")).toDate(),
                                            details.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime().date()));

    // The section's query supplies the columns the identification fields read; the rest of the
    // sheet takes no data from it.
    ReportSection &s = d.addSection();
    s.sql
        = QStringLiteral("SELECT CD_PACIENTE, NM_PACIENTE, CD_PRONTUARIO, IDADE_ATUAL, MED_INT_SIGLA_CONSELHO, "
                         "INTERNACAO AS COD_INTERNA, DT_NASCIMENTO, SEXO, DT_INTERNACAO, CD_QUARTO, LEITO, NM_QUARTO, "
                         "NM_LEITO, NM_MEDICO FROM PP_INT_GET_DETALHES_INTERNACAO(?)");
    s.values = {admission};

    // Height 31 holds the five 5-high rows from 0 to 25 plus the diagnosis line at 29.5.
    ReportBand identification(QStringLiteral("1-IDENTIFICAÇÃO"), 31);
    identification
        .add(ReportElement::label(QRectF(0, 0, Width, 5), QStringLiteral("1-IDENTIFICAÇÃO"), ReportStyle::boldText(9)))
        .add(field(QRectF(0, 5, 125, 5), QStringLiteral("Nome:"),
                   ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"))))
        .add(field(QRectF(127, 5, 63, 5), QStringLiteral("Prontuário:"),
                   ReportCell::column(QStringLiteral("CD_PRONTUARIO"))))
        .add(field(QRectF(0, 10, 125, 5), QStringLiteral("Médico:"), ReportCell::column(QStringLiteral("NM_MEDICO"))))
        .add(field(QRectF(127, 10, 63, 5), QStringLiteral("Idade:"), ReportCell::variable(QStringLiteral("TP_IDADE"))))
        .add(field(QRectF(0, 15, 95, 5), QStringLiteral("Cod./Desc. Quarto:"),
                   ReportColumns::codeAndName(QStringLiteral("CD_QUARTO"), QStringLiteral("NM_QUARTO"), 1)))
        .add(field(QRectF(97, 15, 93, 5), QStringLiteral("Cod./Desc Leito:"),
                   ReportColumns::codeAndName(QStringLiteral("LEITO"), QStringLiteral("NM_LEITO"), 1)))
        .add(field(QRectF(0, 20, 95, 5), QStringLiteral("Dt. Internação:"),
                   ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime())))
        .add(ReportElement::label(QRectF(97, 20, 93, 5), QStringLiteral("Internou antes?   (   )Sim   (   )Não")))
        .add(ReportElement::label(QRectF(0, 25, 22, 5), QStringLiteral("Diagnóstico:")))
        .add(ReportElement::line(22, 29.5, Width, 29.5));
    s.before << identification;

    s.before << sectionTitle(QStringLiteral("2-CIRURGIA"), QStringLiteral("2-CIRURGIA"), Width, Title);
    ReportBand surgery(QStringLiteral("cirurgia"), 11);
    surgery
        .add(ReportElement::label(QRectF(0, 1, 120, 5),
                                  QStringLiteral("Cirurgia: ______________________________________________")))
        .add(ReportElement::label(QRectF(122, 1, 68, 5), QStringLiteral("Data: ____/____/______")))
        .add(ReportElement::label(
            QRectF(0, 7.5, Width, 5),
            QStringLiteral("Potencial de contaminação:  (   )Limpa   (   )Potencialmente contaminada   "
                           "(   )Contaminada   (   )Infectada")));
    s.before << surgery;

    s.before << sectionTitle(QStringLiteral("3-PROCEDIMENTO INVASIVOS"), QStringLiteral("3-PROCEDIMENTO INVASIVOS"),
                             Width, Title);
    // The height is sized for exactly six 4.6-high rows plus 1, matching the six procedures below.
    // Changing the list needs this height changed too.
    ReportBand invasive(QStringLiteral("procedimentos"), 6 * 4.6 + 1);
    const QStringList procedures {QStringLiteral("Cateter venoso central"),
                                  QStringLiteral("Sonda vesical de demora"),
                                  QStringLiteral("Ventilação mecânica"),
                                  QStringLiteral("Cateter arterial"),
                                  QStringLiteral("Dreno"),
                                  QStringLiteral("Nutrição parenteral")};
    // Each procedure row has a tick box on the left and start and removal dates on the right, at
    // the same 4.6 step.
    for (int i = 0; i < procedures.size(); ++i) {
        invasive
            .add(ReportElement::label(QRectF(0, i * 4.6 + 0.3, 90, 4.4), QStringLiteral("(   )") + procedures.at(i)))
            .add(ReportElement::label(QRectF(92, i * 4.6 + 0.3, 98, 4.4),
                                      QStringLiteral("Início: ____/____/______   Retirada: ____/____/______")));
    }
    s.before << invasive;

    // The grid's column widths, 60 + 30 + 100, add up to Width.
    s.before << sectionTitle(QStringLiteral("4-CULTURAS LABORATORIAIS"), QStringLiteral("4-CULTURAS LABORATORIAIS"),
                             Width, Title)
             << blankGrid(QStringLiteral("culturas"),
                          {QStringLiteral("Material"), QStringLiteral("Data"), QStringLiteral("Resultado")},
                          {60, 30, 100}, 3, 5);

    s.before << sectionTitle(QStringLiteral("5-INFECÇÃO"), QStringLiteral("5-INFECÇÃO"), Width, Title);
    ReportBand infection(QStringLiteral("infecção"), 7);
    infection.add(ReportElement::label(QRectF(0, 1, Width, 5),
                                       QStringLiteral("(   )Comunitária   (   )Hospitalar   Data do diagnóstico: "
                                                      "____/____/______")));
    s.before << infection;

    // Thirteen sites at 3 per line fill 5 lines, the last holding only "Outros".
    s.before << sectionTitle(QStringLiteral("6-SÍTIOS DE INFECÇÃO"), QStringLiteral("6-SÍTIOS DE INFECÇÃO"), Width,
                             Title)
             << ticks(QStringLiteral("sítios"),
                      {QStringLiteral("Trato urinário"), QStringLiteral("Corrente sanguínea"),
                       QStringLiteral("Pneumonia"), QStringLiteral("Sítio cirúrgico superficial"),
                       QStringLiteral("Sítio cirúrgico profundo"), QStringLiteral("Órgão/cavidade"),
                       QStringLiteral("Pele e partes moles"), QStringLiteral("Trato gastrointestinal"),
                       QStringLiteral("Sistema nervoso central"), QStringLiteral("Olhos, ouvido, nariz e garganta"),
                       QStringLiteral("Sistema cardiovascular"), QStringLiteral("Osso e articulação"),
                       QStringLiteral("Outros: ______________")},
                      3);

    // Four items at 4 per line fit on one line, each 190 / 4 = 47.5 wide.
    s.before << sectionTitle(QStringLiteral("7-ISOLAMENTO"), QStringLiteral("7-ISOLAMENTO"), Width, Title)
             << ticks(QStringLiteral("isolamento"),
                      {QStringLiteral("Padrão"), QStringLiteral("Contato"), QStringLiteral("Gotículas"),
                       QStringLiteral("Aerossóis")},
                      4);

    // The column widths 110 + 40 + 40 add up to Width.
    s.before << sectionTitle(QStringLiteral("8-ANTIMICROBIANOS"), QStringLiteral("8-ANTIMICROBIANOS"), Width, Title)
             << blankGrid(QStringLiteral("antimicrobianos"),
                          {QStringLiteral("Antimicrobiano"), QStringLiteral("Início"), QStringLiteral("Fim")},
                          {110, 40, 40}, 5, 5);

    // The column widths 40 + 50 * 3 add up to Width.
    s.before << sectionTitle(QStringLiteral("9-TEMPERATURA"), QStringLiteral("9-TEMPERATURA"), Width, Title)
             << blankGrid(
                    QStringLiteral("temperatura"),
                    {QStringLiteral("Data"), QStringLiteral("Manhã"), QStringLiteral("Tarde"), QStringLiteral("Noite")},
                    {40, 50, 50, 50}, 2, 5);

    s.before << sectionTitle(QStringLiteral("10-CONDIÇÕES DE SAÍDA"), QStringLiteral("10-CONDIÇÕES DE SAÍDA"), Width,
                             Title);
    ReportBand exit(QStringLiteral("saída"), 7);
    // The four outcomes sit side by side: tick boxes at 0, 45 and 90, and the date at 140 to the
    // right edge.
    exit.add(ReportElement::label(QRectF(0, 1, 40, 5), QStringLiteral("(   )Alta")))
        .add(ReportElement::label(QRectF(45, 1, 40, 5), QStringLiteral("(   )Óbito")))
        .add(ReportElement::label(QRectF(90, 1, 50, 5), QStringLiteral("(   )Transferido")))
        .add(ReportElement::label(QRectF(140, 1, 50, 5), QStringLiteral("Data: ____/____/______")));
    s.before << exit;

    s.before << sectionTitle(QStringLiteral("11-RESPONSÁVEL PELA INVESTIGAÇÃO"),
                             QStringLiteral("11-RESPONSÁVEL PELA INVESTIGAÇÃO"), Width, Title);
    ReportBand responsible(QStringLiteral("responsável"), 11);
    // The signature takes the left 120; the date label starts at 130 and ends at Width.
    addSignature(responsible, QRectF(0, 0, 120, 11), QStringLiteral("Nome e assinatura"));
    responsible.add(ReportElement::label(QRectF(130, 3, 60, 5), QStringLiteral("Data: ____/____/______")));
    s.before << responsible;
    return d;
}

} // namespace corvalis
