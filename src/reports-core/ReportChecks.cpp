/*
 * Keeps only the first refusal of a chain of checks. Every method first looks at m_first,
 * evaluates its check only while nothing has refused yet, and returns *this so calls can be
 * chained.
 */
#include "ReportChecks.h"

namespace corvalis {

ReportChecks::ReportChecks(const QString &title, ReportRefusal::Kind kind)
    : m_title(title)
    , m_kind(kind)
{ }

ReportChecks &ReportChecks::refuseIf(const std::function<bool()> &refused, const QString &message,
                                     const QString &parameter)
{
    // The predicate is not even called once a refusal exists, so later checks may assume the
    // earlier ones passed.
    if (!m_first && refused())
        m_first = ReportRefusal {message, m_kind, m_title, parameter, std::nullopt};
    return *this;
}

ReportChecks &ReportChecks::refuseAndReset(const std::function<bool()> &refused, const QString &message,
                                           const QString &parameter, const QString &resetTo)
{
    if (!m_first && refused())
        m_first = ReportRefusal {message, m_kind, m_title, parameter, resetTo};
    return *this;
}

ReportChecks &ReportChecks::refuseInvalidDates(const QDate &first, const QDate &last)
{
    // The lambdas capture the dates by reference, which holds because refuseIf calls them before
    // returning. The start date is checked before the end date.
    return refuseIf([&] { return !first.isValid(); }, QStringLiteral("Data inicial inválida, verifique!"),
                    QStringLiteral("DT_INICIAL"))
        .refuseIf([&] { return !last.isValid(); }, QStringLiteral("Data final inválida, verifique!"),
                  QStringLiteral("DT_FINAL"));
}

ReportChecks &ReportChecks::then(const std::function<std::optional<ReportRefusal>()> &check)
{
    // A check returning nullopt leaves m_first empty, so the checks after it still run.
    if (!m_first)
        m_first = check();
    return *this;
}

} // namespace corvalis
