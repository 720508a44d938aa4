/*
 * Prints the admission and discharge sheet of one admission from the previous system, selected by
 * CD_INTERNAMENTO. The query joins the admission to its client. It adds optional lookups for city,
 * specialty, physician, insurer and exit kind. Each returned row prints three detail bands in
 * order: patient identification, stay and signature lines. The form has no validate step, so an
 * unknown code reaches the query and prints the empty text.
 */
#include "OldAdmissionSheetForm.h"

#include "ReportColumns.h"

namespace corvalis {

QList<ReportParameter> OldAdmissionSheetForm::parameters(const ReportContext &) const
{
    return {{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Código da internação do sistema anterior"), QString()}};
}

ReportDefinition OldAdmissionSheetForm::build(const ReportValues &values, ReportContext &context) const
{
    ReportDefinition d = baseDefinition(context);
    ReportSection &s = d.addSection();
    // The client join is inner, so an admission whose client row is missing returns nothing and
    // prints the empty text. Every other lookup is a LEFT JOIN, so a missing specialty, physician,
    // insurer or exit kind only leaves its box blank. PRONTUARIO takes the admission's record
    // number and falls back to the client's.
    s.sql = QStringLiteral(
        "SELECT I.INTERNA, I.CLIENTE, C.NOME, C.NASCIMENTO, C.SEXO, C.MAE, C.ENDERECO, C.NUMERO, C.BAIRRO, "
        "CEP.CIDADE, CEP.UF, C.CPF_CLI, COALESCE(I.PRONTUARIO, C.PRONTUARIO) AS PRONTUARIO, E.DESCRICAO, "
        "M.MEDICO, CV.CONVENIO, I.QUARTO, I.LEITO, I.DATA, I.DATASAIDA, T.TIPOSAINOME "
        "FROM INTERNA I JOIN CLIENTES C ON C.REGISTRO = I.CLIENTE "
        "LEFT JOIN CEP ON CEP.COD = C.CODCIDADE "
        "LEFT JOIN ESPECIALIDADES E ON E.CODIGO = I.CODI_ESP "
        "LEFT JOIN MEDICOS M ON M.COD = I.MEDICO "
        "LEFT JOIN CONVENIOS CV ON CV.COD = I.CONVENIO "
        "LEFT JOIN TIPOSAIDA T ON T.TIPOSAI = I.TIPOSAIDA "
        "WHERE I.INTERNA = ?");
    s.values = {values.integer(QStringLiteral("CD_INTERNAMENTO"))};
    s.emptyText = QStringLiteral("Internação não localizada, verifique!");
    // Every box is 10 units high. Rows sit at y 0, 12 and 24, leaving a 2-unit gap, and the last
    // row ends at 34, inside the 36-unit bands. Widths are chosen to fill 190 per row, for example
    // 30 + 2 + 30 + 2 + 126.
    auto box = [](qreal x, qreal y, qreal w, const char16_t *caption, const ReportCell &cell) {
        return ReportElement::box(QRectF(x, y, w, 10), QStringView(caption).toString(), cell);
    };
    auto column = [](const char *name, const ValueFormat &format = {}) {
        return ReportCell::column(QString::fromLatin1(name), format);
    };
    ReportBand patient(QStringLiteral("cliente"), 36);
    patient.add(box(0, 0, 30, u"Internação", column("INTERNA", ValueFormat::code(6))))
        .add(box(32, 0, 30, u"Prontuário", column("PRONTUARIO")))
        .add(box(64, 0, 126, u"Cliente", ReportColumns::codeAndName(QStringLiteral("CLIENTE"), QStringLiteral("NOME"))))
        .add(box(0, 12, 30, u"Nascimento", column("NASCIMENTO", ValueFormat::date())))
        .add(box(32, 12, 30, u"Sexo", column("SEXO")))
        .add(box(64, 12, 40, u"CPF", column("CPF_CLI", ValueFormat::cpf())))
        .add(box(106, 12, 84, u"Mãe", column("MAE")))
        .add(box(0, 24, 110, u"Endereço", ReportCell::computed([](const RowView &v) -> QString {
                     // Separators are added unconditionally, so an empty number or district still
                     // prints ", " or " - ".
                     return v.text(QStringLiteral("ENDERECO")) + QStringLiteral(", ") + v.text(QStringLiteral("NUMERO"))
                         + QStringLiteral(" - ") + v.text(QStringLiteral("BAIRRO"));
                 })))
        .add(box(112, 24, 78, u"Cidade", ReportCell::computed([](const RowView &v) -> QString {
                     const QString city = v.text(QStringLiteral("CIDADE"));
                     // An empty city yields an empty box instead of a lone "/UF".
                     return city.isEmpty() ? QString() : city + u'/' + v.text(QStringLiteral("UF"));
                 })));
    ReportBand stay(QStringLiteral("internacao"), 36);
    stay.add(box(0, 0, 62, u"Especialidade", column("DESCRICAO")))
        .add(box(64, 0, 70, u"Médico", column("MEDICO")))
        .add(box(136, 0, 54, u"Convênio", column("CONVENIO")))
        .add(box(0, 12, 30, u"Quarto", column("QUARTO")))
        .add(box(32, 12, 30, u"Leito", column("LEITO")))
        .add(box(64, 12, 62, u"Internação em", column("DATA", ValueFormat::dateTime())))
        .add(box(128, 12, 62, u"Alta em", column("DATASAIDA", ValueFormat::dateTime())))
        .add(box(0, 24, 190, u"Condição de alta", column("TIPOSAINOME")));
    // Two 85-unit lines at y 20, one at x 5 and one at x 100, each with a centred caption on the
    // 5-unit strip just below.
    ReportBand signatures(QStringLiteral("assinaturas"), 30);
    signatures.add(ReportElement::line(5, 20, 90, 20))
        .add(ReportElement::label(QRectF(5, 21, 85, 5), QStringLiteral("Médico responsável"), ReportStyle::centered(8)))
        .add(ReportElement::line(100, 20, 185, 20))
        .add(ReportElement::label(QRectF(100, 21, 85, 5), QStringLiteral("Responsável pela alta"),
                                  ReportStyle::centered(8)));
    // The order of this list is the printing order of the bands for the row.
    s.detail << patient << stay << signatures;
    return d;
}

} // namespace corvalis
