#pragma once

#include "ReportRefusal.h"

#include <QDate>

#include <functional>

namespace corvalis {

// The checks of a report screen in their order: the first one that refuses
// is the answer, and the ones after it are not even looked at.
//
//     ReportChecks checks(QStringLiteral("Dados inválidos!"));
//     checks.refuseIf([&] { return !inicio.isValid(); }, QStringLiteral("Data inicial inválida, verifique!"),
//                     QStringLiteral("DT_INICIAL"));
//     return checks.first();
class ReportChecks
{
public:
    explicit ReportChecks(const QString &title = {}, ReportRefusal::Kind kind = ReportRefusal::Kind::Warning);

    ReportChecks &refuseIf(const std::function<bool()> &refused, const QString &message, const QString &parameter);
    // The field is reset to the value when this check refuses.
    ReportChecks &refuseAndReset(const std::function<bool()> &refused, const QString &message, const QString &parameter,
                                 const QString &resetTo);
    ReportChecks &then(const std::function<std::optional<ReportRefusal>()> &check);
    // A period's two dates (DT_INICIAL, DT_FINAL) must be dates: "Data
    // inicial inválida, verifique!", then "Data final inválida, verifique!".
    ReportChecks &refuseInvalidDates(const QDate &first, const QDate &last);

    const std::optional<ReportRefusal> &first() const { return m_first; }

private:
    QString m_title;
    ReportRefusal::Kind m_kind;
    std::optional<ReportRefusal> m_first;
};

} // namespace corvalis
