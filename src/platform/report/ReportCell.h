#pragma once

#include "RowView.h"
#include "ValueFormat.h"

#include <functional>

namespace corvalis {

// The text of one place on the page: a column of the current row, a
// report variable, a fixed text, the count or a sum of the scope's rows,
// or anything computed from those. Fixed texts may hold the page
// placeholders [PAGE#] and [TOTALPAGES#], filled in when pages are drawn.
class ReportCell
{
public:
    enum class Kind { Text, Column, Variable, Count, Sum, Computed };

    ReportCell() = default;
    static ReportCell text(const QString &text);
    static ReportCell column(const QString &name, const ValueFormat &format = {});
    static ReportCell variable(const QString &name);
    static ReportCell count();
    static ReportCell sum(const QString &column, const ValueFormat &format = ValueFormat::decimal(2));
    static ReportCell computed(std::function<QString(const RowView &)> compute);

    // The same value after a caption: "Total de Registros no Relatório: " 42.
    ReportCell prefixed(const QString &prefix) const;
    ReportCell suffixed(const QString &suffix) const;

    Kind kind() const { return m_kind; }
    const QString &name() const { return m_name; }
    const ValueFormat &format() const { return m_format; }
    QString evaluate(const RowView &view) const;

private:
    Kind m_kind = Kind::Text;
    QString m_name; // text, column or variable
    ValueFormat m_format;
    std::function<QString(const RowView &)> m_compute;
    QString m_prefix;
    QString m_suffix;
};

} // namespace corvalis
