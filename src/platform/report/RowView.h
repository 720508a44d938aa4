#pragma once

#include "ReportRows.h"
#include "ReportTotals.h"

#include <QMap>
#include <QString>

namespace corvalis {

// Variables a report's screen answers (NM_RELATORIO, DT_INICIAL, TIPO...).
using ReportVariables = QMap<QString, QString>;

// What a band sees while it is laid out: the current row of its section
// (none for headers and summaries), the report's variables and the totals
// of the scope it closes (a group footer sees its group's, a summary its
// section's or the report's).
class RowView
{
public:
    RowView(const ReportVariables &variables, const ReportRows *rows = nullptr, qsizetype row = -1,
            const ReportTotals *totals = nullptr)
        : m_variables(&variables)
        , m_rows(rows)
        , m_row(row)
        , m_totals(totals)
    { }

    bool hasRow() const { return m_rows && m_row >= 0 && m_row < m_rows->size(); }
    QVariant value(const QString &column) const { return hasRow() ? m_rows->value(m_row, column) : QVariant(); }
    QString text(const QString &column) const { return value(column).toString().trimmed(); }
    QString variable(const QString &name) const { return m_variables->value(name); }
    const ReportVariables &variables() const { return *m_variables; }
    const ReportRows *rows() const { return m_rows; }
    qsizetype row() const { return m_row; }
    qint64 count() const { return m_totals ? m_totals->count : 0; }
    double sum(const QString &column) const { return m_totals ? m_totals->sum(column) : 0.0; }

private:
    const ReportVariables *m_variables;
    const ReportRows *m_rows;
    qsizetype m_row;
    const ReportTotals *m_totals;
};

} // namespace corvalis
