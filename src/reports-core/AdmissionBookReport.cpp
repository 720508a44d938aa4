/*
 * Builds the yearly admissions book report in two kinds, Current and Old, which differ in screen
 * class, detail procedure, legend source tables and whether codes go through ValueFormat::code.
 * validate refuses a year that yearOf maps to 0, and build reads the year again the same way.
 * build loads the company fields, a place-and-date line and the director's name into report
 * variables, then appends sections in print order: the opening term, the legend pages, the
 * admissions grouped by day and the closing term. Every section after the opening term sets
 * pageBreakBefore.
 */
#include "AdmissionBookReport.h"

#include "ReportChecks.h"
#include "ReportColumns.h"
#include "db/Connection.h"
#include "db/RowSet.h"
#include "services/ConfigStore.h"
#include "services/SystemSettings.h"

namespace corvalis {

namespace {

// One key serves as the parameter name, the key read from the values and the name of the header
// variable.
const QString Year = QStringLiteral("ANO");

// A year of four digits, or 0.
int yearOf(const ReportValues &values)
{
    const QString text = values.text(Year);
    bool ok = false;
    const int year = text.toInt(&ok);
    // toInt fails on empty or non-numeric text, so "20x4" gives 0; "2024" gives 2024; "0" and
    // "12345" parse but fall outside 1..9999 and also give 0.
    return ok && year >= 1 && year <= 9999 ? year : 0;
}

// A band of height 9 holding one bold, centered label 270 wide, the width the other bands here
// also use.
ReportBand heading(const QString &tag, const QString &text, qreal size = 12)
{
    ReportBand band(tag, 9);
    band.add(
        ReportElement::label(QRectF(0, 1, 270, 7), text, ReportStyle::boldText(size).withAlign(ReportAlign::Center)));
    return band;
}

ReportBand paragraph(const QString &tag, const ReportCell &cell, const ReportStyle &style = ReportStyle::normal(10))
{
    ReportBand band(tag, 7);
    // The style is copied before withWrap, so the caller's style object is left as it was.
    band.add(ReportElement::text(QRectF(0, 1, 270, 5), cell, ReportStyle(style).withWrap()));
    return band;
}

// "Label value" pairs of the company record, two to a line.
ReportBand companyBlock(const QString &tag, const QList<QPair<QString, QString>> &fields)
{
    // Rows are (n + 1) / 2, rounded up: the eight fields passed by build give 4 rows and height 7
    // * 4 + 2 = 30; three fields would give 2 rows and height 16.
    ReportBand band(tag, 7.0 * ((fields.size() + 1) / 2) + 2);
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // Even indexes go in the left half at x 0 and odd ones at x 135; index 5, for example,
        // lands at x 135, y 1 + 7 * 2 = 15.
        const qreal x = (i % 2) * 135.0;
        const qreal y = 1 + 7.0 * (i / 2);
        // A 28-wide caption, then the variable named by second in the 105 units after it, which
        // ends at x 133 or 268.
        band.add(ReportElement::label(QRectF(x, y, 28, 6), fields.at(i).first, ReportStyle::boldText(10)));
        band.add(ReportElement::text(QRectF(x + 28, y, 105, 6), ReportCell::variable(fields.at(i).second),
                                     ReportStyle::normal(10)));
    }
    return band;
}

// A legend page: its entries side by side, `across` to a line.
ReportSection legend(const QString &title, const QString &sql, const QVariantList &values,
                     const QList<ReportColumn> &columns, int across = 2)
{
    ReportSection s;
    s.across = across;
    // Each legend starts its own page and carries the LEGENDAS heading before its rows.
    s.pageBreakBefore = true;
    s.before << heading(QStringLiteral("legenda"), QStringLiteral("LEGENDAS"));
    s.title = title;
    s.sql = sql;
    s.values = values;
    s.columns = columns;
    return s;
}

ReportCell codeCell(const QString &column, bool padded)
{
    // Old books pass the code through ValueFormat::code(6); the current book prints it with the
    // plain text format.
    return ReportCell::column(column, padded ? ValueFormat::code(6) : ValueFormat::text());
}

} // namespace

QString AdmissionBookReport::screenClass() const
{
    // Only the two kinds are tested here: any kind other than Current gets the old book's screen
    // class.
    return m_kind == Kind::Current ? QStringLiteral("TfrmRelLivroEncerramento")
                                   : QStringLiteral("TfrmRelAntLivroInternamentos");
}

QList<ReportParameter> AdmissionBookReport::parameters(const ReportContext &context) const
{
    // The default is the current year of the context clock, as text, so an untouched parameter
    // passes yearOf.
    return {{Year, QStringLiteral("Ano do relatório (aaaa)"), QString::number(context.now.date().year())}};
}

std::optional<ReportRefusal> AdmissionBookReport::validate(const ReportValues &values, const ReportContext &) const
{
    // Both kinds refuse the same condition, a year yearOf maps to 0; only the message differs by
    // kind, and the refusal points at the ANO field.
    ReportChecks checks;
    // The old book takes the year as typed: a text that is no year is
    // refused here instead of failing as the rows are read.
    checks.refuseIf([&] { return yearOf(values) == 0; },
                    m_kind == Kind::Current ? QStringLiteral("É necessário informar um ano, verifique!")
                                            : QStringLiteral("O ano informado é inválido, verifique!"),
                    Year);
    return checks.first();
}

QString AdmissionBookReport::placeAndDate(const QString &city, const QDate &date)
{
    static const char16_t *const months[]
        = {u"janeiro", u"fevereiro", u"março",    u"abril",   u"maio",     u"junho",
           u"julho",   u"agosto",    u"setembro", u"outubro", u"novembro", u"dezembro"};
    // date.month() runs 1..12 and indexes the month names at month - 1; city "Cidade" on 5 March
    // 2024 gives "Cidade , 05 de março de 2024", the space before the comma coming from the
    // format, and a year such as 987 is padded to "0987".
    return QStringLiteral("%1 , %2 de %3 de %4")
        .arg(city, date.toString(QStringLiteral("dd")), QStringView(months[date.month() - 1]).toString(),
             QString::number(date.year()).rightJustified(4, u'0'));
}

QString AdmissionBookReport::directorName(Connection &connection)
{
    // The configuration screen stores empty text when its lookup is
    // cleared: that, or anything that is not a code, means no director.
    const int code = ConfigStore(connection).code(SystemSettings::DirectorPhysician);
    // Skips the query for a code of 0 or below and returns empty text, so the NM_DIRETOR paragraph
    // prints only its prefix.
    if (code <= 0)
        return {};
    return connection.scalar(QStringLiteral("SELECT MEDICO FROM MEDICOS WHERE COD = ?"), {code}).toString().trimmed();
}

QList<int> AdmissionBookReport::years(Connection &connection) const
{
    // Distinct admission years of the chosen kind's table, newest first; rows with a null date are
    // left out.
    const RowSet rows = connection.select(
        m_kind == Kind::Current
            ? QStringLiteral("SELECT DISTINCT EXTRACT(YEAR FROM DT_INTERNACAO) FROM INT_INTERNAMENTOS "
                             "WHERE DT_INTERNACAO IS NOT NULL ORDER BY 1 DESC")
            : QStringLiteral(
                "SELECT DISTINCT EXTRACT(YEAR FROM DATA) FROM INTERNA WHERE DATA IS NOT NULL ORDER BY 1 DESC"));
    QList<int> list;
    for (qsizetype r = 0; r < rows.size(); ++r)
        list << rows.value(r, 0).toInt();
    return list;
}

ReportDefinition AdmissionBookReport::build(const ReportValues &values, ReportContext &context) const
{
    // Every later choice of table, procedure and code format hangs on this flag.
    const bool old = m_kind == Kind::Old;
    // Read again from the values with the same rule validate used, so a year validate accepted
    // binds here unchanged.
    const int year = yearOf(values);
    // Procedure taking the year as its one parameter; the admissions section and the three yearly
    // legends select from it with the year bound.
    const QString book
        = old ? QStringLiteral("PP_INT_LIVRAO_DETALHE_ANTIGO(?)") : QStringLiteral("PP_INT_LIVRAO_DETALHE(?)");

    ReportDefinition d = baseDefinition(context);
    // Landscape A4 with a 4 mm left margin and 10 mm top, right and bottom.
    d.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(4, 10, 10, 10),
                               QPageLayout::Millimeter);
    // The variable keeps the text as typed after "Ano: ", e.g. "Ano: 2024", and the same variable
    // heads the pages through headerLines.
    d.variables.insert(Year, QStringLiteral("Ano: ") + values.text(Year));
    d.headerLines << ReportCell::variable(Year);

    // The company row is fixed at CODIGO 1.
    const RowSet company = context.connection.select(
        QStringLiteral("SELECT NM_EMPRESA, NM_ENDERECO, NM_CIDADE, UF, CEP, TELEFONE, CNPJ, IE, CNES "
                       "FROM EMPRESA WHERE CODIGO = ?"),
        {1});
    // Each company column becomes a variable of the same name; with no company row every one is
    // empty text, so the terms still print with blank fields.
    for (const char *column :
         {"NM_EMPRESA", "NM_ENDERECO", "NM_CIDADE", "UF", "CEP", "TELEFONE", "CNPJ", "IE", "CNES"}) {
        const QString name = QString::fromLatin1(column);
        d.variables.insert(name, company.isEmpty() ? QString() : company.value(0, name).toString().trimmed());
    }
    // Uses the NM_CIDADE variable the loop above has just set, so this line must stay after that
    // loop.
    d.variables.insert(QStringLiteral("CDMA"),
                       placeAndDate(d.variables.value(QStringLiteral("NM_CIDADE")), context.now.date()));
    d.variables.insert(QStringLiteral("NM_DIRETOR"), directorName(context.connection));

    // Opening term.
    ReportSection &opening = d.addSection();
    // The opening term sets no SQL: its bands take all their text from the variables loaded above.
    opening.rows = ReportRows::single();
    opening.detail << heading(QStringLiteral("termo"), QStringLiteral("TERMO DE ABERTURA"), 14)
                   << heading(QStringLiteral("livro"), QStringLiteral("Livro de Clientes Internados"))
                   << paragraph(QStringLiteral("ano"), ReportCell::variable(Year), ReportStyle::boldText(11))
                   << paragraph(QStringLiteral("abertura"),
                                ReportCell::variable(QStringLiteral("NM_EMPRESA"))
                                    .prefixed(QStringLiteral("Neste livro estão registrados todas as internações da "
                                                             "instituição ")))
                   << companyBlock(QStringLiteral("empresa"),
                                   {{QStringLiteral("Endereço:"), QStringLiteral("NM_ENDERECO")},
                                    {QStringLiteral("Cidade:"), QStringLiteral("NM_CIDADE")},
                                    {QStringLiteral("UF:"), QStringLiteral("UF")},
                                    {QStringLiteral("Cep:"), QStringLiteral("CEP")},
                                    {QStringLiteral("CNPJ:"), QStringLiteral("CNPJ")},
                                    {QStringLiteral("I.E.:"), QStringLiteral("IE")},
                                    {QStringLiteral("Telefone:"), QStringLiteral("TELEFONE")},
                                    {QStringLiteral("CNES:"), QStringLiteral("CNES")}})
                   << paragraph(
                          QStringLiteral("ordem"),
                          ReportCell::text(QStringLiteral("Em ordem de internação e por período determinado de um "
                                                          "ano, demonstrado acima nesta página.")))
                   << paragraph(QStringLiteral("dados"),
                                ReportCell::text(QStringLiteral(
                                    "Cada internação registra: o número da internação, o número do prontuário, o nome "
                                    "do cliente, a data de nascimento, a idade na data da internação, o sexo, o estado "
                                    "civil, a profissão, o convênio, o médico, a especialidade, a data de internação, "
                                    "o quarto e o leito, a data da alta, a condição de alta, o número de dias "
                                    "internados, o endereço e a cidade do cliente.")))
                   << paragraph(QStringLiteral("diretor"),
                                ReportCell::variable(QStringLiteral("NM_DIRETOR"))
                                    .prefixed(QStringLiteral("O diretor clínico responsável: ")),
                                ReportStyle::boldText(10));

    // Legends.
    d.sections << legend(QStringLiteral("LEGENDA DE MÉDICOS"),
                         QStringLiteral("SELECT COD, MEDICO, CRM, CPF FROM MEDICOS ORDER BY COD"), {},
                         {{QStringLiteral("Código"), codeCell(QStringLiteral("COD"), old), 8},
                          {QStringLiteral("CRM"), ReportCell::column(QStringLiteral("CRM")), 10},
                          {QStringLiteral("CPF"), ReportCell::column(QStringLiteral("CPF"), ValueFormat::cpf()), 14},
                          {QStringLiteral("Médico"), ReportCell::column(QStringLiteral("MEDICO")), 40}});
    // Old books read ESPECIALIDADES; the current query aliases GLO_ESPECIALIDADES columns to
    // CODIGO and DESCRICAO, so one column list serves both; no year is bound, so every specialty
    // is listed.
    d.sections << legend(QStringLiteral("LEGENDA DE ESPECIALIDADES"),
                         old ? QStringLiteral("SELECT CODIGO, DESCRICAO FROM ESPECIALIDADES ORDER BY CODIGO")
                             : QStringLiteral("SELECT CD_ESPECIALIDADE AS CODIGO, NM_ESPECIALIDADE AS DESCRICAO "
                                              "FROM GLO_ESPECIALIDADES ORDER BY CD_ESPECIALIDADE"),
                         {},
                         {{QStringLiteral("Código"), codeCell(QStringLiteral("CODIGO"), old), 8},
                          {QStringLiteral("Especialidade"), ReportCell::column(QStringLiteral("DESCRICAO")), 60}});
    // Old rooms are limited to room and bed pairs found in that year's book, which is why only the
    // old query binds the year; the current query joins every room to its beds. Both alias to the
    // same column names, and entries go six to a line.
    ReportSection rooms = legend(
        QStringLiteral("LEGENDA DE QUARTO E LEITO"),
        old ? QStringLiteral("SELECT Q.SETOR AS CD_SETOR, S.SETOR, Q.APOSENTO AS CD_TIPO_QUARTO, "
                             "T.TIPOSAPOS AS NM_TIPO_QUARTO, Q.CLINICA AS CD_ESPECIALIDADE, E.DESCRICAO, "
                             "Q.QUARTO AS CD_QUARTO, Q.LEITO AS CD_LEITO "
                             "FROM (SELECT DISTINCT CD_QUARTO, CD_LEITO FROM PP_INT_LIVRAO_DETALHE_ANTIGO(?)) B "
                             "JOIN QUARTOS Q ON Q.QUARTO = B.CD_QUARTO AND Q.LEITO = B.CD_LEITO "
                             "LEFT JOIN SETORES S ON S.CODIGO = Q.SETOR "
                             "LEFT JOIN TIPOSAPO T ON T.COD = Q.APOSENTO "
                             "LEFT JOIN ESPECIALIDADES E ON E.CODIGO = Q.CLINICA "
                             "ORDER BY 1, 3, 5, 7, 8")
            : QStringLiteral("SELECT Q.CD_SETOR, S.SETOR, Q.CD_TIPO_QUARTO, T.NM_TIPO_QUARTO, Q.CD_ESPECIALIDADE, "
                             "E.NM_ESPECIALIDADE AS DESCRICAO, Q.CD_QUARTO, L.CD_LEITO "
                             "FROM INT_QUARTO Q JOIN SETORES S ON S.CODIGO = Q.CD_SETOR "
                             "JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                             "LEFT JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = Q.CD_ESPECIALIDADE "
                             "JOIN INT_LEITO L ON L.CD_QUARTO = Q.CD_QUARTO "
                             "ORDER BY Q.CD_SETOR, Q.CD_TIPO_QUARTO, Q.CD_ESPECIALIDADE, Q.CD_QUARTO, L.CD_LEITO"),
        old ? QVariantList {year} : QVariantList {},
        {{QStringLiteral("Quarto"), ReportCell::column(QStringLiteral("CD_QUARTO")), 10},
         {QStringLiteral("Leito"), ReportCell::column(QStringLiteral("CD_LEITO")), 10}},
        6);
    // The groups nest sector, room type, specialty, the same order as the ORDER BY of both room
    // queries.
    ReportGroup sector;
    sector.key = ReportCell::column(QStringLiteral("CD_SETOR"));
    sector.header = ReportColumns::codeAndName(QStringLiteral("CD_SETOR"), QStringLiteral("SETOR"), 0)
                        .prefixed(QStringLiteral("Setor: "));
    ReportGroup roomType;
    roomType.key = ReportCell::column(QStringLiteral("CD_TIPO_QUARTO"));
    roomType.header = ReportColumns::codeAndName(QStringLiteral("CD_TIPO_QUARTO"), QStringLiteral("NM_TIPO_QUARTO"), 0)
                          .prefixed(QStringLiteral("Tipo Quarto: "));
    // The rows are ordered by the room's specialty under its type: its
    // name heads the beds it covers, since the line holds only codes.
    ReportGroup specialty;
    specialty.key = ReportCell::column(QStringLiteral("CD_ESPECIALIDADE"));
    const ReportCell specialtyName
        = ReportColumns::codeAndName(QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("DESCRICAO"), 0);
    // When codeAndName yields empty text, the header stays empty instead of showing the prefix
    // alone; the LEFT JOIN on specialties can leave those columns null.
    specialty.header = ReportCell::computed([specialtyName](const RowView &v) -> QString {
        const QString name = specialtyName.evaluate(v);
        return name.isEmpty() ? QString() : QStringLiteral("Especialidade: ") + name;
    });
    // The groups go into the local copy before it is appended: appending by value first would
    // store the section without them.
    rooms.groups << sector << roomType << specialty;
    d.sections << rooms;
    // Both tables leave out discharge code 9999.
    d.sections << legend(QStringLiteral("LEGENDA DE ALTAS"),
                         old ? QStringLiteral("SELECT TIPOSAI AS CD_TIPO_ALTA, TIPOSAINOME AS NM_TIPO_ALTA "
                                              "FROM TIPOSAIDA WHERE TIPOSAI <> 9999 ORDER BY 1")
                             : QStringLiteral("SELECT CD_TIPO_ALTA, NM_TIPO_ALTA FROM INT_TIPO_ALTA "
                                              "WHERE CD_TIPO_ALTA <> 9999 ORDER BY CD_TIPO_ALTA"),
                         {},
                         {{QStringLiteral("Código"), codeCell(QStringLiteral("CD_TIPO_ALTA"), old), 8},
                          {QStringLiteral("Tipo de Alta"), ReportCell::column(QStringLiteral("NM_TIPO_ALTA")), 60}});
    // Three legends built the same way from the year's book rows, so each lists only the
    // professions, cities and insurers that year's admissions use.
    const struct
    {
        const char16_t *title;
        const char *code;
        const char *name;
        const char16_t *caption;
        int across;
    } yearly[] = {{u"LEGENDA DE PROFISSÃO", "CD_PROFISSAO", "NM_PROFISSAO", u"Profissão", 3},
                  {u"LEGENDA DE CIDADE", "CD_CIDADE", "NM_CIDADE", u"Cidade", 2},
                  {u"LEGENDA DE CONVÊNIO", "CD_CONVENIO", "NM_CONVENIO", u"Convênio", 2}};
    for (const auto &y : yearly) {
        const QString code = QString::fromLatin1(y.code);
        const QString name = QString::fromLatin1(y.name);
        // %1 appears twice and arg fills both, so the profession entry reads SELECT DISTINCT
        // CD_PROFISSAO, NM_PROFISSAO FROM the book procedure WHERE CD_PROFISSAO IS NOT NULL ORDER
        // BY 1, with the year bound.
        d.sections << legend(
            QStringView(y.title).toString(),
            QStringLiteral("SELECT DISTINCT %1, %2 FROM %3 WHERE %1 IS NOT NULL ORDER BY 1").arg(code, name, book),
            {year},
            {{QStringLiteral("Código"), codeCell(code, old), 8},
             {QStringView(y.caption).toString(), ReportCell::column(name), 60}},
            y.across);
    }

    // The admissions.
    ReportSection &admissions = d.addSection();
    admissions.pageBreakBefore = true;
    admissions.before << heading(QStringLiteral("internamentos"), QStringLiteral("INTERNAMENTOS"));
    // SELECT * returns every column of the book procedure; the columns below pick theirs by name.
    admissions.sql = QStringLiteral("SELECT * FROM ") + book;
    admissions.values = {year};
    // A 6-point detail style for the 19 columns, whose width figures add up to 99.
    admissions.detailStyle = ReportStyle::normal(6);
    ReportGroup day;
    day.key = ReportCell::column(QStringLiteral("DT_MOVIMENTO"), ValueFormat::date());
    // The header reuses the key cell, so each run of rows with the same DT_MOVIMENTO date opens
    // with that date.
    day.header = day.key;
    admissions.groups << day;
    // 6 for old books and 0 for the current book; CD_INTERNAMENTO and CD_PRONTUARIO are padded
    // only when it is above 0.
    const int recordDigits = old ? 6 : 0;
    auto moment = [](const char *column) {
        const QString name = QString::fromLatin1(column);
        return ReportCell::computed([name](const RowView &v) -> QString {
            const QDateTime at = v.value(name).toDateTime();
            // A value that does not convert to a valid date and time gives empty text, so a row
            // with no DT_ALTA leaves Data Alta blank.
            return at.isValid() ? at.toString(QStringLiteral("dd/MM/yyyy hh:mm")) : QString();
        });
    };
    admissions.columns = {
        {QStringLiteral("Intern."),
         ReportCell::column(QStringLiteral("CD_INTERNAMENTO"),
                            old ? ValueFormat::code(recordDigits) : ValueFormat::text()),
         5},
        {QStringLiteral("Pront."), ReportCell::computed([recordDigits](const RowView &v) -> QString {
             // Old books pad the record number to six digits; the current book prints the column's
             // text as it is.
             return recordDigits > 0 ? ValueFormat::zeroPadded(v.value(QStringLiteral("CD_PRONTUARIO")), recordDigits)
                                     : v.text(QStringLiteral("CD_PRONTUARIO"));
         }),
         5},
        {QStringLiteral("Cliente"),
         ReportColumns::codeAndName(QStringLiteral("CD_PACIENTE"), QStringLiteral("NM_PACIENTE"), 0), 18},
        {QStringLiteral("Data Nasc."), ReportCell::column(QStringLiteral("DT_NASCIMENTO"), ValueFormat::date()), 6},
        {QStringLiteral("Id."), ReportCell::column(QStringLiteral("IDADE_INTERNAMENTO")), 2},
        {QStringLiteral("Sexo"), ReportCell::computed([](const RowView &v) -> QString {
             // Upper-casing makes the test ignore case; only MASCULINO maps to "MASC.", and every
             // other value, empty included, maps to "FEM.".
             return v.text(QStringLiteral("SEXO")).toUpper() == u"MASCULINO" ? QStringLiteral("MASC.")
                                                                             : QStringLiteral("FEM.");
         }),
         3},
        {QStringLiteral("Estado Civil"), ReportCell::column(QStringLiteral("ESTADO_CIVIL")), 5},
        {QStringLiteral("Profissão"), ReportCell::column(QStringLiteral("CD_PROFISSAO")), 3},
        {QStringLiteral("Convênio"), ReportCell::column(QStringLiteral("CD_CONVENIO")), 3},
        {QStringLiteral("Med."), ReportCell::column(QStringLiteral("CD_MEDICO")), 3},
        {QStringLiteral("Espec."), ReportCell::column(QStringLiteral("CD_ESPECIALIDADE")), 3},
        {QStringLiteral("Dt. Admissão"), moment("DT_INTERNAMENTO"), 8},
        {QStringLiteral("Q"), ReportCell::column(QStringLiteral("CD_QUARTO")), 2},
        {QStringLiteral("L"), ReportCell::column(QStringLiteral("CD_LEITO")), 2},
        {QStringLiteral("Data Alta"), moment("DT_ALTA"), 8},
        {QStringLiteral("C.Alta"), ReportCell::column(QStringLiteral("CD_TP_ALTA")), 3},
        {QStringLiteral("D.I."), ReportCell::column(QStringLiteral("QT_DIAS_INTERNAMENTO")), 2},
        {QStringLiteral("Endereço"), ReportCell::column(QStringLiteral("ENDERECO")), 14},
        {QStringLiteral("Cidade"), ReportCell::column(QStringLiteral("CD_CIDADE"), ValueFormat::code(6)), 4},
    };
    // Height 14 holds the title at y 1 and the wrapped abbreviation text from y 6 to 14.
    ReportBand abbreviations(QStringLiteral("legendas"), 14);
    abbreviations.add(ReportElement::label(QRectF(0, 1, 270, 5), QStringLiteral("LEGENDAS"), ReportStyle::boldText(8)))
        .add(ReportElement::label(
            QRectF(0, 6, 270, 8),
            QStringLiteral("Intern. - Internamento; Pront. - Prontuário; Data Nasc. - Data Nascimento; Id. - Idade; "
                           "Med. - Médico; Espec. - Especialidade; Dt. Admissão - Data de Admissão; Q - Quarto; "
                           "L - Leito; C.Alta - Condições de Alta; D.I. - Dias Internados"),
            ReportStyle::normal(7).withWrap()));
    // Printed after the admission rows, spelling out the short column captions used above.
    admissions.after << abbreviations;

    // Closing term.
    ReportSection &closing = d.addSection();
    closing.pageBreakBefore = true;
    // Like the opening term, the closing term sets no SQL and takes its text from the variables.
    closing.rows = ReportRows::single();
    // The bracketed TOTALPAGES token goes out as part of the paragraph text; this code does not
    // replace it.
    closing.detail << heading(QStringLiteral("termo"), QStringLiteral("TERMO DE ENCERRAMENTO"), 14)
                   << paragraph(QStringLiteral("folhas"),
                                ReportCell::text(
                                    QStringLiteral("Este livro contém [TOTALPAGES#] folhas numeradas, onde estão "
                                                   "registradas todas as internações da instituição")))
                   << paragraph(QStringLiteral("empresa"), ReportCell::variable(QStringLiteral("NM_EMPRESA")),
                                ReportStyle::boldText(10))
                   << companyBlock(QStringLiteral("dados"),
                                   {{QStringLiteral("ENDEREÇO:"), QStringLiteral("NM_ENDERECO")},
                                    {QStringLiteral("CIDADE:"), QStringLiteral("NM_CIDADE")},
                                    {QStringLiteral("UF:"), QStringLiteral("UF")},
                                    {QStringLiteral("CEP:"), QStringLiteral("CEP")},
                                    {QStringLiteral("CNPJ:"), QStringLiteral("CNPJ")},
                                    {QStringLiteral("I.E.:"), QStringLiteral("IE")},
                                    {QStringLiteral("TELEFONE:"), QStringLiteral("TELEFONE")},
                                    {QStringLiteral("CNES:"), QStringLiteral("CNES")}})
                   << paragraph(QStringLiteral("periodo"), ReportCell::text(QStringLiteral("no período.")))
                   << paragraph(QStringLiteral("local"), ReportCell::variable(QStringLiteral("CDMA")));
    // Height 30 fits two signature lines at y 20, one from x 10 to 120 and one from 150 to 260,
    // each with a 110-wide centered caption just below.
    ReportBand signatures(QStringLiteral("assinaturas"), 30);
    signatures.add(ReportElement::line(10, 20, 120, 20))
        .add(ReportElement::label(QRectF(10, 21, 110, 5), QStringLiteral("Ass: Diretor Cliníco Responsável"),
                                  ReportStyle::centered(9)))
        .add(ReportElement::line(150, 20, 260, 20))
        .add(ReportElement::label(QRectF(150, 21, 110, 5), QStringLiteral("Ass: Diretor Administrador "),
                                  ReportStyle::centered(9)));
    closing.detail << signatures;
    // Sections print in the order appended: opening term, seven legends, admissions, closing term.
    return d;
}

} // namespace corvalis
