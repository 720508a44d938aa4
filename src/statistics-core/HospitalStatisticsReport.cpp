/*
 * Describes the hospital statistics report as fifteen sections read from the generated monthly or
 * yearly statistics table. build turns each entry of Sections into one section. It writes a
 * parameterized query whose period clause and indicator codes come from the chosen kind and the
 * entry, then lay picks the columns, groupings and footers by the entry's Layout. The kind and
 * period variables feed the page header, and every section after the first starts on a new page.
 * The Occupancy captions map patient-days, bed-days and rate onto QUANTIDADE, PERCENTUAL and
 * QT_TOTAL_ITEM, which is how the monthly generation stores them.
 */
#include "HospitalStatisticsReport.h"

#include "CensusReport.h"

namespace corvalis {

// Indexed by build: 0 for the monthly kind, 1 for the yearly.
const QStringList HospitalStatisticsReport::Kinds {QStringLiteral("Mensal"), QStringLiteral("Anual")};

namespace {

const QString MonthYear = QStringLiteral("MES_ANO");
const QString KindValue = QStringLiteral("TIPO");

// How a section prints its rows.
enum class Layout {
    Quantity, // level 1, quantity; total
    QuantityShare, // level 1, quantity and share; totals
    ByFirstLevel, // level 2 under each level 1, quantity and share; totals per level 1 and code
    ByInsurer, // level 1 (physician) under each level 2 (insurer), quantity and PERCENTUAL
    QuantityMean, // level 1, quantity and mean; totals
    Occupancy, // level 2: patient-days, bed-days, rate; no total
    OccupancyByFirstLevel, // as Occupancy under each level 1
    AverageStay, // level 1, the mean under "Quantidade"; the hospital-wide average as total
};

// One section's settings: the indicator codes it reads; whether rows with QUANTIDADE 0 or less are
// dropped; the ORDER BY positions of its select list; and how it prints.
struct SectionDefinition
{
    QList<int> codes;
    bool positiveOnly;
    const char *order;
    Layout layout;
};

// Order here is print order. positiveOnly is off for 17 to 19 because the yearly aggregation
// writes their QUANTIDADE as 0, so the filter would drop all of their yearly rows. Order "1, 3, 2,
// 4" on code 33 sorts by insurer (CD_ITEM_NIVEL_2) before physician, the order its ByInsurer
// grouping needs.
const SectionDefinition Sections[] = {
    {{1, 2, 3, 4}, true, "1, 2, 3, 4", Layout::Quantity},
    {{5, 6, 7}, true, "1, 2, 3, 4", Layout::QuantityShare},
    {{8, 9}, true, "1, 2, 3, 4", Layout::ByFirstLevel},
    {{10, 11}, true, "1, 2, 3, 4", Layout::QuantityMean},
    {{12}, true, "1, 2, 3, 4", Layout::Occupancy},
    {{13}, true, "1, 2, 3, 4", Layout::Occupancy},
    {{14, 15, 16}, true, "1, 2, 3, 4", Layout::QuantityShare},
    {{17, 18, 19}, false, "1, 2, 3, 4", Layout::AverageStay},
    {{20, 21, 22, 23}, false, "1, 2, 3, 4", Layout::QuantityShare},
    {{24}, true, "1, 2, 3, 4", Layout::ByFirstLevel},
    {{25, 26, 27, 28, 29, 30, 31, 32}, true, "1, 2, 3, 4", Layout::Quantity},
    {{33}, true, "1, 3, 2, 4", Layout::ByInsurer},
    {{34, 35}, true, "1, 2, 3, 4", Layout::QuantityShare},
    {{36}, true, "1, 2, 3, 4", Layout::ByFirstLevel},
    {{37}, true, "1, 2", Layout::OccupancyByFirstLevel},
};

// A data cell with two decimals. percent appends a "%" to it, and sum makes a ReportCell::sum of
// the column in the same format.
ReportCell number(const char *column)
{
    return ReportCell::column(QString::fromLatin1(column), ValueFormat::decimal(2));
}

ReportCell percent(const char *column)
{
    return number(column).suffixed(QStringLiteral("%"));
}

ReportCell sum(const char *column)
{
    return ReportCell::sum(QString::fromLatin1(column), ValueFormat::decimal(2));
}

// The left-hand Item column, 60 wide, showing one name column. value makes an 18-wide,
// right-aligned figure column.
ReportColumn item(const char *name)
{
    return {QStringLiteral("Item"), ReportCell::column(QString::fromLatin1(name)), 60};
}

ReportColumn value(const QString &caption, const ReportCell &cell)
{
    return {caption, cell, 18, ReportAlign::Right};
}

// A grouping keyed on a level's code column and headed by its name column.
ReportGroup levelGroup(const char *code, const char *name)
{
    ReportGroup g;
    g.key = ReportCell::column(QString::fromLatin1(code));
    g.header = ReportCell::column(QString::fromLatin1(name));
    return g;
}

// Every layout is first grouped by indicator code, headed as "code - name", so each code of a
// multi-code section gets its own block and its own totals.
void lay(ReportSection &s, const SectionDefinition &def)
{
    const QString quantityCaption = QStringLiteral("Quantidade");
    const QString shareCaption = QStringLiteral("Percentual");
    ReportGroup code;
    code.key = ReportCell::column(QStringLiteral("CD_TP_RELATORIO"));
    code.header = ReportCell::computed([](const RowView &v) -> QString {
        return v.text(QStringLiteral("CD_TP_RELATORIO")) + QStringLiteral(" - ")
            + v.text(QStringLiteral("NM_TP_RELATORIO"));
    });
    s.groups << code;
    // This reference into s.groups may only be used before any further group is appended, since
    // appending can move the list's elements. The ByFirstLevel branch adds its footer before
    // appending for that reason.
    ReportGroup &byCode = s.groups.last();
    switch (def.layout) {
    case Layout::Quantity:
        s.columns = {item("NM_ITEM_NIVEL_1"), value(quantityCaption, number("QUANTIDADE"))};
        byCode.footer << sum("QUANTIDADE").prefixed(QStringLiteral("Total: "));
        break;
    case Layout::QuantityShare:
        s.columns = {item("NM_ITEM_NIVEL_1"), value(quantityCaption, number("QUANTIDADE")),
                     value(shareCaption, percent("PERC_REF_TOTAL_ITEM"))};
        byCode.footer << sum("QUANTIDADE").prefixed(QStringLiteral("Total: "))
                      << sum("PERC_REF_TOTAL_ITEM")
                             .prefixed(QStringLiteral("Total shareCaption: "))
                             .suffixed(QStringLiteral("%"));
        break;
    case Layout::ByFirstLevel:
    case Layout::ByInsurer: {
        const bool byInsurer = def.layout == Layout::ByInsurer;
        const char *share = byInsurer ? "PERCENTUAL" : "PERC_REF_TOTAL_ITEM";
        // ByInsurer groups by level 2 (insurer) and lists level 1 (physician) inside it, reading
        // PERCENTUAL. ByFirstLevel does the reverse and reads PERC_REF_TOTAL_ITEM.
        ReportGroup outer = byInsurer ? levelGroup("CD_ITEM_NIVEL_2", "NM_ITEM_NIVEL_2")
                                      : levelGroup("CD_ITEM_NIVEL_1", "NM_ITEM_NIVEL_1");
        outer.footer << sum("QUANTIDADE").prefixed(QStringLiteral("Subtotal: "))
                     << sum(share).prefixed(QStringLiteral("Subtotal shareCaption: ")).suffixed(QStringLiteral("%"));
        // Only the quantity gets a total per code; shares are subtotalled per outer group.
        byCode.footer << sum("QUANTIDADE").prefixed(QStringLiteral("Total: "));
        s.groups << outer;
        s.columns = {item(byInsurer ? "NM_ITEM_NIVEL_1" : "NM_ITEM_NIVEL_2"),
                     value(quantityCaption, number("QUANTIDADE")), value(shareCaption, percent(share))};
        break;
    }
    case Layout::QuantityMean:
        s.columns = {item("NM_ITEM_NIVEL_1"), value(quantityCaption, number("QUANTIDADE")),
                     value(QStringLiteral("Média"), number("MEDIA"))};
        byCode.footer << sum("QUANTIDADE").prefixed(QStringLiteral("Total: "))
                      << sum("MEDIA").prefixed(QStringLiteral("Total média: "));
        break;
    case Layout::OccupancyByFirstLevel:
    case Layout::Occupancy:
        // OccupancyByFirstLevel only adds a level-1 grouping inside the code group. Both occupancy
        // layouts share the same columns and have no footer.
        if (def.layout == Layout::OccupancyByFirstLevel)
            s.groups << levelGroup("CD_ITEM_NIVEL_1", "NM_ITEM_NIVEL_1");
        s.columns = {item("NM_ITEM_NIVEL_2"), value(QStringLiteral("Paciente/Dia"), number("QUANTIDADE")),
                     value(QStringLiteral("Leito/Dia"), number("PERCENTUAL")),
                     value(QStringLiteral("Taxa"), number("QT_TOTAL_ITEM"))};
        break;
    case Layout::AverageStay:
        // Example: 4 rows of a code, each with QT_TOTAL_ITEM 5.2, get MEDIA_HOSPITAL 1.3 each, and
        // the footer sums them back to 5.2.
        s.columns = {item("NM_ITEM_NIVEL_1"), value(quantityCaption, number("MEDIA"))};
        // Every row of a code carries the hospital-wide average: the share
        // of each row sums back to it.
        byCode.footer << sum("MEDIA_HOSPITAL").prefixed(QStringLiteral("Total: "));
        break;
    }
}

} // namespace

QList<ReportParameter> HospitalStatisticsReport::parameters(const ReportContext &context) const
{
    // Defaults to last month as MM/yyyy and to TIPO 0; any TIPO other than 1 builds the monthly
    // kind.
    return {{MonthYear, QStringLiteral("Mês/Ano (mm/aaaa)"),
             context.now.date().addMonths(-1).toString(QStringLiteral("MM/yyyy"))},
            {KindValue, QStringLiteral("0 mensal, 1 anual"), QStringLiteral("0")}};
}

std::optional<ReportRefusal> HospitalStatisticsReport::validate(const ReportValues &values,
                                                                const ReportContext &context) const
{
    // Prefixing day 01 gives the month's first day. A malformed entry yields an invalid QDate,
    // which is passed unchanged to the shared census check.
    const QDate first = QDate::fromString(QStringLiteral("01/") + values.text(MonthYear), QStringLiteral("dd/MM/yyyy"));
    return CensusReport::refuseMonthNotPast(first, context.now.date(), MonthYear);
}

ReportDefinition HospitalStatisticsReport::build(const ReportValues &values, ReportContext &context) const
{
    const QDate first = QDate::fromString(QStringLiteral("01/") + values.text(MonthYear), QStringLiteral("dd/MM/yyyy"));
    // Only 1 selects yearly; a missing or unreadable value falls back to 0, which is monthly.
    const bool yearly = values.integer(KindValue, 0) == 1;
    ReportDefinition d = baseDefinition(context);
    d.variables.insert(QStringLiteral("TP_RELATORIO"), Kinds.at(yearly ? 1 : 0));
    // Yearly prints the whole calendar year of the entered month as 01/01/year à 31/12/year;
    // monthly prints the entry as typed.
    d.variables.insert(QStringLiteral("PERIODO"),
                       yearly ? QStringLiteral("01/01/%1 à 31/12/%1").arg(first.year()) : values.text(MonthYear));
    d.headerLines << ReportCell::variable(QStringLiteral("TP_RELATORIO")).prefixed(QStringLiteral("Tipo: "))
                  << ReportCell::variable(QStringLiteral("PERIODO")).prefixed(QStringLiteral("Período: "));

    bool firstSection = true;
    for (const SectionDefinition &def : Sections) {
        ReportSection &s = d.addSection();
        s.pageBreakBefore = !firstSection;
        firstSection = false;
        QStringList marks;
        QVariantList bound;
        // One placeholder per code, with the codes bound in the same order.
        for (int code : def.codes) {
            marks << QStringLiteral("?");
            bound << code;
        }
        // The period clause opens the WHERE that the code filter continues with AND.
        const QString period = yearly ? QStringLiteral("INT_EST_ANUAL WHERE ANO = ?")
                                      : QStringLiteral("INT_EST_MENSAL WHERE ANO = ? AND MES = ?");
        QVariantList periodValues {first.year()};
        if (!yearly)
            periodValues << first.month();
        // MEDIA_HOSPITAL divides each row's QT_TOTAL_ITEM by the number of that code's rows left
        // after the WHERE, including the positiveOnly filter. The AverageStay footer sums it.
        s.sql = QStringLiteral("SELECT CD_TP_RELATORIO, CD_ITEM_NIVEL_1, CD_ITEM_NIVEL_2, CD_ITEM_NIVEL_3, "
                               "NM_TP_RELATORIO, NM_ITEM_NIVEL_1, NM_ITEM_NIVEL_2, NM_ITEM_NIVEL_3, QUANTIDADE, "
                               "PERCENTUAL, MEDIA, QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM, "
                               "QT_TOTAL_ITEM / COUNT(*) OVER (PARTITION BY CD_TP_RELATORIO) AS MEDIA_HOSPITAL "
                               "FROM %1 AND CD_TP_RELATORIO IN (%2)%3 ORDER BY %4")
                    .arg(period, marks.join(QStringLiteral(", ")),
                         def.positiveOnly ? QStringLiteral(" AND QUANTIDADE > 0") : QString(),
                         QString::fromLatin1(def.order));
        // Placeholders come period first, then codes. A monthly section {5, 6, 7} binds year,
        // month, 5, 6, 7; a yearly one binds year, 5, 6, 7.
        s.values = periodValues + bound;
        lay(s, def);
    }
    return d;
}

} // namespace corvalis
