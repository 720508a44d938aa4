#pragma once

#include "ReportType.h"
#include "data/SqlCondition.h"

namespace corvalis {

// One all-or-selected dimension of the period reports: the value that
// carries its chosen codes, the name of its TP_/ID_ variables, its caption
// and radio texts, and the column of the period procedure it narrows.
struct PeriodDimension
{
    QString value; // "CONVENIOS": codes separated by commas; empty for all
    QString variable; // "CONVENIO": TP_CONVENIO and ID_CONVENIO
    QString caption; // "Convênios": the tab and the header line
    QString allText;
    QString selectedText;
    QString column; // "CD_CONVENIO"; empty for rooms and beds
    bool textCodes = false; // procedures and diagnoses are text codes

    bool isRoomsAndBeds() const { return column.isEmpty(); }
};

// What the period reports over the period procedure share: their
// dimensions, the values and checks of their screens, the conditions the
// chosen codes make (always bound), and the header lines that describe the
// filters (bold when a filter narrows the rows).
namespace PeriodSelections {

// The value of the rooms and beds dimension: pairs "room/bed" separated by commas.
inline constexpr char16_t RoomsAndBeds[] = u"QUARTOS_LEITOS";

// Patients, insurers, specialties, physicians, cities, rooms and beds and
// sectors, in the order the statements apply them.
QList<PeriodDimension> standard();
PeriodDimension dischargeTypes();

// The pairs of "101/1,102/2"; malformed ones are left out, repeated ones once.
QList<QPair<int, int>> roomBedPairs(const QString &text);
// "(Q.CD_QUARTO = ? AND Q.LEITO = ?) OR ..." in parentheses; empty for no pair.
SqlCondition roomBedCondition(const QString &qualifier, const QList<QPair<int, int>> &pairs);
// The condition the dimension's chosen codes make; empty when all are wanted.
SqlCondition condition(const PeriodDimension &dimension, const ReportValues &values, const QString &qualifier);
bool narrows(const PeriodDimension &dimension, const ReportValues &values);
// Every narrowing dimension's condition, each after " AND ", into the
// statement and its values.
void applyAll(const QList<PeriodDimension> &dimensions, const ReportValues &values, const QString &qualifier,
              QString &sql, QVariantList &bound);

// DT_INICIAL and DT_FINAL (today) and each dimension's value (empty).
QList<ReportParameter> parameters(const ReportContext &context, const QList<PeriodDimension> &dimensions);
// The checks of the screens with tabs: both dates given and real dates, the
// final one not before the initial one.
std::optional<ReportRefusal> validate(const ReportValues &values);
// The TP_ (and, with `withIds`, ID_) variables and one header line per
// dimension, "Caption: radio text", bold when it narrows.
void describe(ReportDefinition &definition, const QList<PeriodDimension> &dimensions, const ReportValues &values,
              bool withIds = true);
// "Data Inicial: " and "Data Final: " lines with the dates as typed.
void describePeriod(ReportDefinition &definition, const ReportValues &values,
                    const QString &firstCaption = QStringLiteral("Data Inicial: "),
                    const QString &lastCaption = QStringLiteral("Data Final: "));

// A period report's definition: landscape on the page, with the period's
// line and one line per dimension (described with TP_ and ID_ variables).
ReportDefinition definition(const ReportType &type, const ReportValues &values, const ReportContext &context,
                            const QList<PeriodDimension> &dimensions, QPageSize::PageSizeId page,
                            const QMarginsF &margins);

// A moment as "dd/mm/yy hh:mm"; empty when missing.
ReportCell shortMoment(const QString &column);

} // namespace PeriodSelections

} // namespace corvalis
