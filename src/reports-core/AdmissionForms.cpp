/*
 * Builds the pieces shared by the forms printed for one admission: the bar code text and its two
 * report variables, the bar code block in the page header, the details query, and the
 * identification band that reads that query's columns. It also builds ages in words and bands or
 * elements for hand-written lines, blank grids, section titles, captioned fields, numbered boxes,
 * SUS headings and signatures. setBarcodeVariables fills ENABLE_CODEBAR and CODIGO_BARRAS. The
 * elements from addHeaderBarcode and addSusHeadings read those variables when the page is drawn,
 * so the same definition needs setBarcodeVariables for the code to appear.
 */
#include "AdmissionForms.h"

#include "ReportColumns.h"
#include "ReportContext.h"
#include "data/DocumentNumbers.h"

namespace corvalis::AdmissionForms {

QString barcodeText(int admission)
{
    // Zero-padded to a width of seven in base 10, so admission 123 gives "I0000123". A code with
    // more than seven digits is not cut: 12345678 gives "I12345678".
    return QStringLiteral("I%1").arg(admission, 7, 10, QLatin1Char('0'));
}

void setBarcodeVariables(ReportDefinition &definition, const ReportContext &context, int admission)
{
    // The company flag is turned into the text "T" or "F" here, so the header's test compares
    // variable text and not the flag itself.
    definition.variables.insert(QStringLiteral("ENABLE_CODEBAR"),
                                context.company.codigoBarras ? QStringLiteral("T") : QStringLiteral("F"));
    definition.variables.insert(QStringLiteral("CODIGO_BARRAS"), barcodeText(admission));
}

void addHeaderBarcode(ReportDefinition &definition, bool always)
{
    // With always false, the three elements show only when ENABLE_CODEBAR is exactly "T".
    auto shown = [always](const RowView &v) { return always || v.variable(QStringLiteral("ENABLE_CODEBAR")) == u"T"; };
    // The printable width is the page width minus the left and right margins, in millimetres. The
    // 52 mm block sits flush with the right edge, so a 210 mm page with 10 mm margins gives width
    // 190 and left 138.
    const qreal width = definition.pageLayout.fullRect(QPageLayout::Millimeter).width()
        - definition.pageLayout.margins(QPageLayout::Millimeter).left()
        - definition.pageLayout.margins(QPageLayout::Millimeter).right();
    const qreal left = width - 52;
    // From top to bottom: the caption (4.5 to 8.5), the bar code (8.5 to 19.5) and the code as
    // text (19.5 to 23.5). The bar code and the text both read CODIGO_BARRAS.
    definition.headerExtras << ReportElement::label(QRectF(left, 4.5, 52, 4), QStringLiteral("Código do Atendimento"),
                                                    ReportStyle::centered(7))
                                   .onlyWhen(shown)
                            << ReportElement::barcode(QRectF(left, 8.5, 52, 11),
                                                      ReportCell::variable(QStringLiteral("CODIGO_BARRAS")))
                                   .onlyWhen(shown)
                            << ReportElement::text(QRectF(left, 19.5, 52, 4),
                                                   ReportCell::variable(QStringLiteral("CODIGO_BARRAS")),
                                                   ReportStyle::centered(7))
                                   .onlyWhen(shown);
}

QString detailsStatement()
{
    // The single placeholder takes the admission code. The LEFT JOINs keep the row when CLIENTES
    // or MEDICOS has no match, leaving CPF_CLI, CGC, REGISTRO or CRM null.
    return QStringLiteral("SELECT D.*, C.CPF_CLI, C.CGC, C.REGISTRO, M.CRM "
                          "FROM PP_INT_GET_DETALHES_INTERNACAO(?) D "
                          "LEFT JOIN CLIENTES C ON C.REGISTRO = D.CD_PACIENTE "
                          "LEFT JOIN MEDICOS M ON M.COD = D.CD_MEDICO");
}

ReportBand identificationBand(qreal width)
{
    // The width is split into three columns with two 2 mm gutters. Half boxes are third/2 - 1 wide
    // with 2 mm between them, so two halves fill one third: a width of 190 gives a third of 62 and
    // halves of 30.
    const qreal third = (width - 4) / 3;
    ReportBand band(QStringLiteral("identificação"), 34);
    band.add(ReportElement::box(
                 QRectF(0, 0, 2 * third + 2, 10), QStringLiteral("Paciente"),
                 ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"))))
        .add(ReportElement::box(QRectF(2 * third + 4, 0, third / 2 - 1, 10), QStringLiteral("Prontuário"),
                                ReportCell::column(QStringLiteral("CD_PRONTUARIO"))))
        .add(ReportElement::box(QRectF(2 * third + 4 + third / 2 + 1, 0, third / 2 - 1, 10),
                                QStringLiteral("Internação"),
                                ReportCell::column(QStringLiteral("INTERNACAO"), ValueFormat::code(7))))
        .add(ReportElement::box(QRectF(0, 12, third / 2 - 1, 10), QStringLiteral("Idade"),
                                ReportCell::column(QStringLiteral("IDADE_ATUAL")).suffixed(QStringLiteral(" anos"))))
        .add(ReportElement::box(QRectF(third / 2 + 1, 12, third / 2 - 1, 10), QStringLiteral("Sexo"),
                                ReportCell::column(QStringLiteral("SEXO"))))
        .add(ReportElement::box(QRectF(third + 2, 12, third, 10), QStringLiteral("Convênio"),
                                ReportCell::column(QStringLiteral("NM_CONVENIO"))))
        .add(ReportElement::box(QRectF(2 * third + 4, 12, third, 10), QStringLiteral("Data da internação"),
                                ReportCell::column(QStringLiteral("DT_INTERNACAO"), ValueFormat::dateTime())))
        .add(ReportElement::box(QRectF(0, 24, third, 10), QStringLiteral("Médico"),
                                ReportCell::column(QStringLiteral("NM_MEDICO"))))
        .add(ReportElement::box(QRectF(third + 2, 24, third / 2 - 1, 10), QStringLiteral("Setor"),
                                ReportCell::column(QStringLiteral("NM_SETOR"))))
        .add(ReportElement::box(QRectF(third + 2 + third / 2 + 1, 24, third / 2 - 1, 10),
                                QStringLiteral("Especialidade"),
                                ReportCell::column(QStringLiteral("NM_ESPECIALIDADE"))))
        .add(ReportElement::box(QRectF(2 * third + 4, 24, third, 10), QStringLiteral("Quarto / Leito"),
                                ReportColumns::roomAndBed()));
    // The band is created at 34 mm, covering the three 10 mm rows at 0, 12 and 24, then set to 36
    // to leave 2 mm below the last row.
    band.height = 36;
    return band;
}

QString ageDescription(const QDate &birth, const QDate &at)
{
    // An invalid date, or a day before the birth, gives an empty string rather than a negative
    // age.
    if (!birth.isValid() || !at.isValid() || at < birth)
        return {};
    // Whole years, less one when the birthday has not yet come in the year of `at`. Born
    // 2000-06-15 and measured at 2020-06-14, the result is 19.
    int years = at.year() - birth.year();
    if (at.month() < birth.month() || (at.month() == birth.month() && at.day() < birth.day()))
        --years;
    if (years >= 1)
        return years == 1 ? QStringLiteral("1 ano") : QStringLiteral("%1 anos").arg(years);
    // Under a year, whole months are counted the same way. Born 2020-01-31 and measured at
    // 2020-03-15, the count is 2 less 1, giving "1 mês".
    int months = (at.year() - birth.year()) * 12 + at.month() - birth.month();
    if (at.day() < birth.day())
        --months;
    if (months >= 1)
        return months == 1 ? QStringLiteral("1 mês") : QStringLiteral("%1 meses").arg(months);
    // Under a month, the age is a count of days; the birth day itself gives "0 dias".
    const qint64 days = birth.daysTo(at);
    return days == 1 ? QStringLiteral("1 dia") : QStringLiteral("%1 dias").arg(days);
}

ReportBand writingLines(const QString &tag, const QString &caption, int lines, qreal width)
{
    // The band has 7 mm for the caption plus 7 mm per line, and line i sits at 6 + 7i. For 3 lines
    // the band is 28 mm, with lines at 13, 20 and 27.
    ReportBand band(tag, 7 + lines * 7.0);
    band.add(ReportElement::label(QRectF(0, 1, width, 5), caption, ReportStyle::boldText(9)));
    for (int i = 1; i <= lines; ++i)
        band.add(ReportElement::line(0, 6 + i * 7.0, width, 6 + i * 7.0));
    return band;
}

ReportBand blankGrid(const QString &tag, const QStringList &captions, const QList<qreal> &widths, int rows,
                     qreal rowHeight)
{
    // The header row is at most 6 mm, and shorter when rows are shorter; each 4.4 mm caption is
    // centred vertically within it.
    const qreal header = std::min<qreal>(6, rowHeight);
    ReportBand band(tag, header + rows * rowHeight);
    qreal x = 0;
    for (int c = 0; c < captions.size(); ++c) {
        // The captions set the number of columns. A column with no entry in widths gets 20 mm, and
        // extra widths are ignored.
        const qreal w = widths.value(c, 20);
        band.add(ReportElement::label(QRectF(x, (header - 4.4) / 2, w, 4.4), captions.at(c),
                                      ReportStyle::boldText(7).withAlign(ReportAlign::Center)));
        band.add(ReportElement::frame(QRectF(x, 0, w, header)));
        for (int r = 0; r < rows; ++r)
            band.add(ReportElement::frame(QRectF(x, header + r * rowHeight, w, rowHeight)));
        x += w;
    }
    return band;
}

ReportBand sectionTitle(const QString &tag, const QString &title, qreal width, qreal height)
{
    ReportBand band(tag, height);
    // The title takes the last 6 mm above the rule at height - 0.8; for height 7 the label starts
    // at 1 and is 5 mm tall. The top is held at 0 for short bands.
    band.add(ReportElement::label(QRectF(0, std::max<qreal>(0, height - 6), width, std::min<qreal>(5, height - 0.8)),
                                  title, ReportStyle::boldText(9)));
    band.add(ReportElement::line(0, height - 0.8, width, height - 0.8));
    return band;
}

ReportElement field(const QRectF &place, const QString &caption, const ReportCell &cell)
{
    // The caption and a space are prefixed to the cell's value, so both print as one text in one
    // place.
    return ReportElement::text(place, cell.prefixed(caption + u' '), ReportStyle::normal(8));
}

ReportElement numberedBox(int number, const QString &caption, const QRectF &place, const ReportCell &cell)
{
    return ReportElement::box(place, QStringLiteral("%1 - %2").arg(number).arg(caption), cell);
}

void addSusHeadings(ReportDefinition &definition, const QStringList &titleLines)
{
    // The standard header is turned off; the SUS headings, title lines and bar code take its
    // place.
    definition.standardHeader = false;
    const ReportStyle heading = ReportStyle::boldText(8).withAlign(ReportAlign::Center);
    const QStringList sus {QStringLiteral("SISTEMA"), QStringLiteral("ÚNICO DE"), QStringLiteral("SAÚDE")};
    const QStringList ministry {QStringLiteral("MINISTÉRIO"), QStringLiteral("DA"), QStringLiteral("SAÚDE")};
    // Three lines of each heading, 4 mm apart and starting at 2 mm: the left block is 24 mm wide
    // at x 0, the right one 26 mm wide at x 26.
    for (int i = 0; i < 3; ++i) {
        definition.headerExtras << ReportElement::label(QRectF(0, 2 + i * 4, 24, 4), sus.at(i), heading)
                                << ReportElement::label(QRectF(26, 2 + i * 4, 26, 4), ministry.at(i), heading);
    }
    const ReportStyle title = ReportStyle::boldText(10).withAlign(ReportAlign::Center).withWrap();
    qreal y = 2;
    // Title lines are stacked 5 mm apart in an 82 mm column starting at x 54.
    for (const QString &line : titleLines) {
        definition.headerExtras << ReportElement::label(QRectF(54, y, 82, 5), line, title);
        y += 5;
    }
    addHeaderBarcode(definition, false);
    // A fixed 190 mm rule at 24 mm, just below the bar code block, which ends at 23.5.
    definition.headerExtras << ReportElement::line(0, 24, 190, 24);
}

QString formatDocument(const QString &text)
{
    // Only exactly 14 digits get the CNPJ mask. Any other text goes to formatCpf as given, not as
    // digits.
    const QString digits = DocumentNumbers::digits(text);
    if (digits.size() == 14)
        return DocumentNumbers::formatCnpj(digits);
    return DocumentNumbers::formatCpf(text);
}

void addSignature(ReportBand &band, const QRectF &place, const QString &caption)
{
    // The line is inset 5 mm from each side and sits 5 mm above the bottom, with the caption in
    // the last 4.5 mm below it.
    band.add(ReportElement::line(place.left() + 5, place.bottom() - 5, place.right() - 5, place.bottom() - 5));
    band.add(ReportElement::label(QRectF(place.left(), place.bottom() - 4.5, place.width(), 4.5), caption,
                                  ReportStyle::centered(7)));
}

} // namespace corvalis::AdmissionForms
