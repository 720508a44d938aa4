/*
 * Old-system admissions screen with a two-item radio group: all admissions, or only those in a
 * period. The period edits are enabled only for the second item.
 */
#include "TfrmRelAntInternacoesPeriodo.h"

#include "OldSystemAdmissionsReport.h"
#include "ReportRadioGroup.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QVBoxLayout>

namespace corvalis {

TfrmRelAntInternacoesPeriodo::TfrmRelAntInternacoesPeriodo(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<OldSystemAdmissionsReport>(), parent)
{
    auto *which = new ReportRadioGroup(
        QStringLiteral("Relatório de internações"),
        {QStringLiteral("Todas as internações"), QStringLiteral("Somente internações no período")}, this);
    which->setObjectName(QStringLiteral("rgInternacoes"));
    filters()->addWidget(which);
    const auto [first, last] = addPeriod();
    // Item 1 enables both period edits; any other item disables them.
    auto enable = [first, last](int item) {
        first->setEnabled(item == 1);
        last->setEnabled(item == 1);
    };
    ErrorBoundary::connect(which, &ReportRadioGroup::changed, this, enable);
    // Applies the item-0 state once by hand, so the period starts disabled before any changed
    // signal arrives.
    enable(0);
    // TODAS is saved as "F" for period-only (item 1) and "T" otherwise. Restoring "F" selects item
    // 1; any other value, empty included, selects item 0.
    bind(
        QStringLiteral("TODAS"), which,
        [which] { return which->itemIndex() == 1 ? QStringLiteral("F") : QStringLiteral("T"); },
        [which](const QString &v) { which->setItemIndex(v == u"F" ? 1 : 0); });
    applyDefaults();
}

} // namespace corvalis
