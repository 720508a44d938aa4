/*
 * Builds the blank consultation request as one section printed once, and reads no query or value.
 * Its detail stacks four bands in this order: the header boxes, a seven-line reason block, a
 * ten-line answer block and the two signature lines. Every box holds an empty text.
 */
#include "ConsultationRequestForm.h"

namespace corvalis {

namespace {

// Lines to write on, under a caption.
ReportBand writingBlock(const QString &tag, const QString &caption, int lines)
{
    // Height is 8 for the caption plus 8 per line. With 7 lines the band is 64 tall, and its last
    // rule sits at 6 + 7 × 8 = 62, inside the band.
    ReportBand band(tag, 8 + lines * 8.0);
    band.add(ReportElement::label(QRectF(0, 1, 190, 5), caption, ReportStyle::boldText(9)));
    for (int i = 1; i <= lines; ++i)
        band.add(ReportElement::line(0, 6 + i * 8.0, 190, 6 + i * 8.0));
    return band;
}

} // namespace

ReportDefinition ConsultationRequestForm::build(const ReportValues &, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    ReportSection &s = d.addSection();
    // With a single row, the detail bands come out once.
    s.rows = ReportRows::single();
    const ReportCell blank = ReportCell::text(QString());
    // Three rows of 10-high boxes, at y 0, 12 and 24, fill the 34-high band; the signature rules
    // below sit at y 20 of their own 30-high band.
    ReportBand who(QStringLiteral("pedido"), 34);
    who.add(ReportElement::box(QRectF(0, 0, 94, 10), QStringLiteral("Da clínica"), blank))
        .add(ReportElement::box(QRectF(96, 0, 94, 10), QStringLiteral("Para a clínica"), blank))
        .add(ReportElement::box(QRectF(0, 12, 130, 10), QStringLiteral("Paciente"), blank))
        .add(ReportElement::box(QRectF(132, 12, 28, 10), QStringLiteral("Quarto"), blank))
        .add(ReportElement::box(QRectF(162, 12, 28, 10), QStringLiteral("Leito"), blank))
        .add(ReportElement::box(QRectF(0, 24, 60, 10), QStringLiteral("Data do pedido"), blank))
        .add(ReportElement::box(QRectF(62, 24, 128, 10), QStringLiteral("Médico solicitante"), blank));
    ReportBand signatures(QStringLiteral("assinaturas"), 30);
    signatures.add(ReportElement::line(5, 20, 90, 20))
        .add(ReportElement::label(QRectF(5, 21, 85, 5), QStringLiteral("Assinatura do médico solicitante"),
                                  ReportStyle::centered(8)))
        .add(ReportElement::line(100, 20, 185, 20))
        .add(ReportElement::label(QRectF(100, 21, 85, 5), QStringLiteral("Assinatura do médico consultor"),
                                  ReportStyle::centered(8)));
    s.detail << who << writingBlock(QStringLiteral("motivo"), QStringLiteral("Motivo da consulta:"), 7)
             << writingBlock(QStringLiteral("resposta"), QStringLiteral("Resposta do consultor:"), 10) << signatures;
    return d;
}

} // namespace corvalis
