/*
 * Shared helpers for the period reports. Dimension records become screen parameters, SQL
 * conditions with bound values, and header lines with TP_ and ID_ variables. The function
 * condition is the single source of filtering. applyAll appends its result to a statement, while
 * narrows and describe test it with an empty qualifier, so bold header lines agree with the rows
 * filtered. validate checks the two dates. definition combines the landscape layout, the period
 * line and the dimension lines.
 */
#include "PeriodSelections.h"

#include "ReportChecks.h"
#include "ReportPeriod.h"

#include <QRegularExpression>

namespace corvalis {

namespace PeriodSelections {

namespace {

// Narrow strings are read as Latin-1 and captions as UTF-16, so accented texts must be u literals.
// textCodes stays false for every dimension built here.
PeriodDimension dimension(const char *value, const char *variable, const char16_t *caption, const char16_t *allText,
                          const char16_t *selectedText, const char *column)
{
    return {QString::fromLatin1(value),      QString::fromLatin1(variable),        QStringView(caption).toString(),
            QStringView(allText).toString(), QStringView(selectedText).toString(), QString::fromLatin1(column)};
}

bool hasDigit(const QString &text)
{
    // A date text with no digit at all counts as missing, for example "__/__/____".
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace

QList<PeriodDimension> standard()
{
    // This order is the order in which applyAll appends conditions and describe emits header
    // lines. The rooms and beds entry has an empty column, which is what isRoomsAndBeds tests.
    return {
        dimension("CLIENTES", "CLIENTE", u"Clientes", u"Todos os clientes", u"Somente os clientes selecionados",
                  "CD_PACIENTE"),
        dimension("CONVENIOS", "CONVENIO", u"Convênios", u"Todos os convênios", u"Somente os convênios selecionados",
                  "CD_CONVENIO"),
        dimension("ESPECIALIDADES", "ESPECIALIDADE", u"Especialidades", u"Todas as especialidades",
                  u"Somente as especialidades selecionadas", "CD_ESPECIALIDADE"),
        dimension("MEDICOS", "MEDICO", u"Médicos", u"Todos os médicos", u"Somente os médicos selecionados",
                  "CD_MEDICO"),
        dimension("CIDADES", "CIDADE", u"Cidades", u"Todas as cidades", u"Somente as cidades selecionadas",
                  "CD_CIDADE"),
        dimension("QUARTOS_LEITOS", "QUARTO", u"Quartos e Leitos", u"Todos os quartos e leitos",
                  u"Somente os quartos e leitos selecionados", ""),
        dimension("SETORES", "SETOR", u"Setores", u"Todos os setores", u"Somente os setores selecionados", "CD_SETOR")};
}

PeriodDimension dischargeTypes()
{
    return dimension("ALTAS", "ALTA", u"Tipo de Alta", u"Todas as altas", u"Somentes as altas selecionadas",
                     "CD_TIPO_ALTA");
}

QList<QPair<int, int>> roomBedPairs(const QString &text)
{
    QList<QPair<int, int>> pairs;
    // Each comma-separated part must be digits, a slash and digits, with spaces allowed around
    // each.
    static const QRegularExpression pair(QStringLiteral("^\\s*(\\d+)\\s*/\\s*(\\d+)\\s*$"));
    // For example, "101/1, 102/2,101/1,x,0/3" yields (101,1) and (102,2). The repeat is dropped,
    // "x" does not match, and 0/3 fails the positive test. A number too large for toInt becomes 0,
    // so it is dropped too.
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = pair.match(part);
        if (!m.hasMatch())
            continue;
        const QPair<int, int> p(m.captured(1).toInt(), m.captured(2).toInt());
        if (p.first > 0 && p.second > 0 && !pairs.contains(p))
            pairs << p;
    }
    return pairs;
}

SqlCondition roomBedCondition(const QString &qualifier, const QList<QPair<int, int>> &pairs)
{
    SqlCondition c;
    // No pairs gives an empty condition, which the callers treat as all rooms and beds.
    if (pairs.isEmpty())
        return c;
    // A qualifier of "P" gives "P.CD_QUARTO". An empty qualifier leaves the columns bare.
    const QString q = qualifier.isEmpty() ? QString() : qualifier + u'.';
    QStringList parts;
    for (const auto &[room, bed] : pairs) {
        // Both %1 markers take the prefix. Values are pushed as room then bed, matching the two
        // placeholders.
        parts << QStringLiteral("(%1CD_QUARTO = ? AND %1LEITO = ?)").arg(q);
        c.values << room << bed;
    }
    // The outer parentheses keep the ORs from mixing with the surrounding ANDs. Two pairs give
    // "((…) OR (…))" with four values.
    c.sql = u'(' + parts.join(QStringLiteral(" OR ")) + u')';
    return c;
}

SqlCondition condition(const PeriodDimension &dimension, const ReportValues &values, const QString &qualifier)
{
    // Rooms and beds come from free text rather than from a code list.
    if (dimension.isRoomsAndBeds())
        return roomBedCondition(qualifier, roomBedPairs(values.text(dimension.value)));
    // Nothing chosen means an empty condition, and so no filter.
    const QVariantList codes = dimension.textCodes ? values.textCodes(dimension.value) : values.codes(dimension.value);
    if (codes.isEmpty())
        return {};
    return SqlCondition::in(qualifier, dimension.column, codes);
}

bool narrows(const PeriodDimension &dimension, const ReportValues &values)
{
    // The condition is built only to test whether it is empty. No qualifier is needed for that,
    // and the result is discarded.
    return !condition(dimension, values, QString()).isEmpty();
}

void applyAll(const QList<PeriodDimension> &dimensions, const ReportValues &values, const QString &qualifier,
              QString &sql, QVariantList &bound)
{
    // Dimensions with nothing chosen add neither SQL nor values.
    for (const PeriodDimension &d : dimensions) {
        const SqlCondition c = condition(d, values, qualifier);
        if (c.isEmpty())
            continue;
        sql += QStringLiteral(" AND ") + c.sql;
        bound += c.values;
    }
}

QList<ReportParameter> parameters(const ReportContext &context, const QList<PeriodDimension> &dimensions)
{
    // Both dates default to today's date, taken from context.now.
    const QString today = ReportPeriod::text(context.now.date());
    QList<ReportParameter> list {{QStringLiteral("DT_INICIAL"), QStringLiteral("Data inicial (dd/mm/aaaa)"), today},
                                 {QStringLiteral("DT_FINAL"), QStringLiteral("Data final (dd/mm/aaaa)"), today}};
    for (const PeriodDimension &d : dimensions) {
        const QString what = d.isRoomsAndBeds()
            ? QStringLiteral("Quartos e leitos (quarto/leito), separados por vírgula; vazio: todos")
            : QStringLiteral("Códigos (%1), separados por vírgula; vazio: todos").arg(d.caption.toLower());
        list.append({d.value, what, QString()});
    }
    return list;
}

std::optional<ReportRefusal> validate(const ReportValues &values)
{
    // The raw texts feed the required-date checks. The parsed dates feed the validity and order
    // checks.
    const QString firstText = values.text(QStringLiteral("DT_INICIAL"));
    const QString lastText = values.text(QStringLiteral("DT_FINAL"));
    const QDate first = values.date(QStringLiteral("DT_INICIAL"));
    const QDate last = values.date(QStringLiteral("DT_FINAL"));
    ReportChecks checks;
    checks
        .refuseIf([&] { return !hasDigit(firstText); }, QStringLiteral("A data inicial é obrigatória, verifique!"),
                  QStringLiteral("DT_INICIAL"))
        .refuseIf([&] { return !hasDigit(lastText); }, QStringLiteral("A data final é obrigatória, verifique!"),
                  QStringLiteral("DT_FINAL"))
        // A date with digits that is no date is refused here rather than
        // failing while the rows are read.
        .refuseInvalidDates(first, last)
        .refuseIf([&] { return first > last; },
                  QStringLiteral("A data final não pode ser menor que a data inicial, verifique!"),
                  QStringLiteral("DT_INICIAL"));
    return checks.first();
}

void describe(ReportDefinition &definition, const QList<PeriodDimension> &dimensions, const ReportValues &values,
              bool withIds)
{
    for (const PeriodDimension &d : dimensions) {
        const bool narrowed = narrows(d, values);
        // For example, CONVENIO gives TP_CONVENIO and, with ids, ID_CONVENIO set to "1" when
        // narrowed.
        const QString tp = QStringLiteral("TP_") + d.variable;
        definition.variables.insert(tp, narrowed ? d.selectedText : d.allText);
        if (withIds)
            definition.variables.insert(QStringLiteral("ID_") + d.variable,
                                        narrowed ? QStringLiteral("1") : QStringLiteral("0"));
        if (narrowed)
            definition.boldHeaderLines << int(definition.headerLines.size());
        definition.headerLines << ReportCell::variable(tp).prefixed(d.caption + QStringLiteral(": "));
    }
}

void describePeriod(ReportDefinition &definition, const ReportValues &values, const QString &firstCaption,
                    const QString &lastCaption)
{
    definition.variables.insert(QStringLiteral("DT_INICIAL"), values.text(QStringLiteral("DT_INICIAL")));
    definition.variables.insert(QStringLiteral("DT_FINAL"), values.text(QStringLiteral("DT_FINAL")));
    // The captions are captured by value because the cell is evaluated after this call returns.
    // The dates are read as variables at render time.
    definition.headerLines << ReportCell::computed([firstCaption, lastCaption](const RowView &v) -> QString {
        return firstCaption + v.variable(QStringLiteral("DT_INICIAL")) + QStringLiteral("   ") + lastCaption
            + v.variable(QStringLiteral("DT_FINAL"));
    });
}

ReportDefinition definition(const ReportType &type, const ReportValues &values, const ReportContext &context,
                            const QList<PeriodDimension> &dimensions, QPageSize::PageSizeId page,
                            const QMarginsF &margins)
{
    ReportDefinition d = type.baseDefinition(context);
    // The page is always landscape, and the margins are in millimetres.
    d.pageLayout = QPageLayout(QPageSize(page), QPageLayout::Landscape, margins, QPageLayout::Millimeter);
    // The period line comes before the dimension lines, which carry ID_ variables by default.
    describePeriod(d, values);
    describe(d, dimensions, values);
    return d;
}

ReportCell shortMoment(const QString &column)
{
    return ReportCell::computed([column](const RowView &v) -> QString {
        const QDateTime moment = v.value(column).toDateTime();
        // A valid moment prints with a two-digit year. A missing or invalid one prints as empty.
        return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yy hh:mm")) : QString();
    });
}

} // namespace PeriodSelections

} // namespace corvalis
