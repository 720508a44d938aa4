/*
 * Builds the neonatal screening sheet of one admission. Each INT_PARTOS row of that admission
 * prints one detail pair: the newborn's identification band, then the blank screening-test band.
 * The summary counts the rows. The bar-code variables are set, but this build adds no header bar
 * code.
 */
#include "NewbornScreeningForm.h"

#include "AdmissionForms.h"

namespace corvalis {

QList<ReportParameter> NewbornScreeningForm::parameters(const ReportContext &) const
{
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação"), QStringLiteral("0")}};
}

ReportDefinition NewbornScreeningForm::build(const ReportValues &values, ReportContext &context) const
{
    using namespace AdmissionForms;
    const int admission = values.integer(QStringLiteral("CD_INTERNAMENTO"), 0);
    ReportDefinition d = baseDefinition(context);
    setBarcodeVariables(d, context, admission);

    ReportSection &s = d.addSection();
    // A NULL makes a whole || chain NULL, so COALESCE on each part stops one missing piece from
    // blanking the address. For "Rua", "A", "10", "Centro", "X", "PR" it reads "Rua A, nº. 10,
    // Centro, X - PR". Street type and city are left-joined, so they may be missing. Rows are
    // ordered by birth moment, then by ID for equal moments.
    s.sql = QStringLiteral(
        "SELECT P.ID, P.NM_RN, P.CD_DECLARACAO_NAT_VIVO, P.DT_NASCIMENTO, C.NOME AS NM_MAE, "
        "TRIM(COALESCE(TL.NM_TP_LOGRADOURO || ' ', '') || COALESCE(C.ENDERECO, '')) || ', nº. ' "
        "|| COALESCE(C.NUMERO, '') || ', ' || COALESCE(C.BAIRRO, '') || ', ' || COALESCE(CI.CIDADE, '') || ' - ' "
        "|| COALESCE(CI.UF, '') AS NM_ENDERECO, C.TELEFONE, C.TELEFONE2 "
        "FROM INT_PARTOS P "
        "JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = P.CD_INTERNAMENTO "
        "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
        "LEFT JOIN TIPO_LOGRADOURO TL ON TL.CD_TP_LOGRADOURO = C.CD_TP_LOGRADOURO "
        "LEFT JOIN CEP CI ON CI.COD = C.CODCIDADE "
        "WHERE P.CD_INTERNAMENTO = ? ORDER BY P.DT_NASCIMENTO, P.ID");
    s.values = {admission};

    // Shortcut for a column cell, with an empty format when none is given.
    auto col
        = [](const char *name, const ValueFormat &f = {}) { return ReportCell::column(QString::fromLatin1(name), f); };
    ReportBand child(QStringLiteral("recém-nascido"), 30);
    child.add(field(QRectF(0, 0, 120, 5), QStringLiteral("Nome da Criança:"), col("NM_RN")))
        .add(field(QRectF(122, 0, 68, 5), QStringLiteral("Nº. Dec. de Nascido Vivo:"), col("CD_DECLARACAO_NAT_VIVO")))
        .add(field(QRectF(0, 6, 120, 5), QStringLiteral("Nome da Mãe:"), col("NM_MAE")))
        .add(field(QRectF(122, 6, 68, 5), QStringLiteral("Data/Hora Nascimento:"),
                   col("DT_NASCIMENTO", ValueFormat::dateTime())))
        .add(ReportElement::text(QRectF(0, 12, 190, 5), col("NM_ENDERECO").prefixed(QStringLiteral("Endereço: ")),
                                 ReportStyle::normal(8).withWrap()))
        .add(field(QRectF(0, 18, 190, 5), QStringLiteral("Telefone(s):"),
                   ReportCell::computed([](const RowView &v) -> QString {
                       // Only non-empty telephones are joined. One number prints alone, none
                       // prints an empty field, and two give "A / B".
                       QStringList phones;
                       for (const char *column : {"TELEFONE", "TELEFONE2"}) {
                           if (!v.text(QString::fromLatin1(column)).isEmpty())
                               phones << v.text(QString::fromLatin1(column));
                       }
                       return phones.join(QStringLiteral(" / "));
                   })));
    ReportBand tests(QStringLiteral("testes"), 46);
    tests.add(ReportElement::label(
        QRectF(0, 0, 190, 5), QStringLiteral("Teste do Pezinho:   Data da coleta: ____/____/______   Hora: ____:____"),
        ReportStyle::boldText(8)));
    const QStringList screenings {QStringLiteral("Teste do Olhinho:"), QStringLiteral("Teste da Orelhinha:"),
                                  QStringLiteral("Teste do Coraçãozinho:")};
    for (int i = 0; i < screenings.size(); ++i) {
        // Each test takes 12 units: its title at y and its fill-in line at y + 5. The three tests
        // start at 7, 19 and 31 and end by 41, above the rule at 44 inside the 46-high band.
        const qreal y = 7 + i * 12;
        tests.add(ReportElement::label(QRectF(0, y, 190, 5), screenings.at(i), ReportStyle::boldText(8)))
            .add(ReportElement::label(QRectF(0, y + 5, 190, 5),
                                      QStringLiteral("Data: ____/____/______   Profissional: "
                                                     "______________________________   Resultado: (   )Normal   "
                                                     "(   )Alterado")));
    }
    tests.add(ReportElement::line(0, 44, 190, 44));
    s.detail << child << tests;
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Itens no Relatório: "));
    return d;
}

} // namespace corvalis
