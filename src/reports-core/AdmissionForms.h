#pragma once

#include "ReportDefinition.h"

namespace corvalis {

struct ReportContext;

// What the forms printed for one admission share: the admission bar code
// ("I" and the code in seven digits, Code 128, under "Código do
// Atendimento"), the ENABLE_CODEBAR variable, the identification block of
// the admission, ages in words and blank writing lines.
namespace AdmissionForms {

// "I0000123".
QString barcodeText(int admission);
// ENABLE_CODEBAR ("T" when the hospital's record asks for bar codes) and CODIGO_BARRAS.
void setBarcodeVariables(ReportDefinition &definition, const ReportContext &context, int admission);
// The caption and the bar code at the top right of the page header; shown
// always, or only when ENABLE_CODEBAR is "T".
void addHeaderBarcode(ReportDefinition &definition, bool always);

// The admission's details (PP_INT_GET_DETALHES_INTERNACAO) with the
// patient's documents from CLIENTES and the physician's CRM: one row, or
// none for an admission that does not exist.
QString detailsStatement();
// A block of boxes with the admission's patient, record, age, sex, birth,
// insurer, physician, specialty, sector, room, bed and admission moment,
// read from detailsStatement()'s columns.
ReportBand identificationBand(qreal width);

// "35 anos", "4 meses", "12 dias": the age from a birth date to a day.
QString ageDescription(const QDate &birth, const QDate &at);
// A caption and blank lines to write on.
ReportBand writingLines(const QString &tag, const QString &caption, int lines, qreal width);
// A grid with the column captions and blank rows (hand-written entries).
ReportBand blankGrid(const QString &tag, const QStringList &captions, const QList<qreal> &widths, int rows,
                     qreal rowHeight = 7);
// A numbered section's title over a line: "1-IDENTIFICAÇÃO".
ReportBand sectionTitle(const QString &tag, const QString &title, qreal width, qreal height = 7);
// "Caption value" in one place.
ReportElement field(const QRectF &place, const QString &caption, const ReportCell &cell);
// Box `number` of an official form: "5 - NOME DO PACIENTE" over its value.
ReportElement numberedBox(int number, const QString &caption, const QRectF &place,
                          const ReportCell &cell = ReportCell::text(QString()));
// "SISTEMA / ÚNICO DE / SAÚDE" and "MINISTÉRIO / DA / SAÚDE" beside the
// title of the SUS forms, with the bar code (when enabled) at the right.
void addSusHeadings(ReportDefinition &definition, const QStringList &titleLines);
// The physician's or patient's document with the CPF or CNPJ mask, by its digits.
QString formatDocument(const QString &text);
// A signature line with its caption, centred in the place.
void addSignature(ReportBand &band, const QRectF &place, const QString &caption);

} // namespace AdmissionForms

} // namespace corvalis
