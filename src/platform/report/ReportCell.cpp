/*
 * A small value type built by named constructors. Each constructor sets a kind and the name,
 * format or function that kind needs. evaluate switches on the kind to read the value from a
 * RowView, then wraps it in any prefix and suffix. prefixed and suffixed return copies, so one
 * cell can be reused under different captions.
 */
#include "ReportCell.h"

namespace corvalis {

ReportCell ReportCell::text(const QString &text)
{
    ReportCell c;
    c.m_kind = Kind::Text;
    c.m_name = text;
    return c;
}

ReportCell ReportCell::column(const QString &name, const ValueFormat &format)
{
    ReportCell c;
    c.m_kind = Kind::Column;
    c.m_name = name;
    c.m_format = format;
    return c;
}

ReportCell ReportCell::variable(const QString &name)
{
    ReportCell c;
    c.m_kind = Kind::Variable;
    c.m_name = name;
    return c;
}

ReportCell ReportCell::count()
{
    ReportCell c;
    c.m_kind = Kind::Count;
    return c;
}

ReportCell ReportCell::sum(const QString &column, const ValueFormat &format)
{
    ReportCell c;
    c.m_kind = Kind::Sum;
    // Sum names are upper-cased here, so sum("valor") asks the view for VALOR. Column names are
    // passed as given.
    c.m_name = column.toUpper();
    c.m_format = format;
    return c;
}

ReportCell ReportCell::computed(std::function<QString(const RowView &)> compute)
{
    ReportCell c;
    c.m_kind = Kind::Computed;
    c.m_compute = std::move(compute);
    return c;
}

ReportCell ReportCell::prefixed(const QString &prefix) const
{
    ReportCell c = *this;
    // Later prefixes go in front of earlier ones: prefixed("B") then prefixed("A") gives "AB"
    // before the value. Suffixes append in call order.
    c.m_prefix = prefix + c.m_prefix;
    return c;
}

ReportCell ReportCell::suffixed(const QString &suffix) const
{
    ReportCell c = *this;
    c.m_suffix += suffix;
    return c;
}

QString ReportCell::evaluate(const RowView &view) const
{
    QString value;
    switch (m_kind) {
    case Kind::Text:
        value = m_name;
        break;
    case Kind::Column:
        value = m_format.apply(view.value(m_name));
        break;
    case Kind::Variable:
        value = view.variable(m_name);
        break;
    case Kind::Count:
        value = QString::number(view.count());
        break;
    case Kind::Sum:
        value = m_format.apply(view.sum(m_name));
        break;
    case Kind::Computed:
        // A computed cell without a function evaluates to an empty text.
        value = m_compute ? m_compute(view) : QString();
        break;
    }
    // Without affixes the value is returned as it is, with no concatenation.
    if (m_prefix.isEmpty() && m_suffix.isEmpty())
        return value;
    return m_prefix + value + m_suffix;
}

} // namespace corvalis
