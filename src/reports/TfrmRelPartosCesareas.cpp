/*
 * Builds the deliveries report filters: a period that an ignore box can switch off, then three
 * selection filters for clients, insurers and physicians. The selection filters run their lookups
 * on the main connection. Every control is bound to a report value name, and defaults are applied
 * last.
 */
#include "TfrmRelPartosCesareas.h"

#include "DeliveriesReport.h"
#include "ReportLookups.h"
#include "ReportSelectionFilter.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelPartosCesareas::TfrmRelPartosCesareas(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<DeliveriesReport>(), parent)
{
    const auto [first, last] = addPeriod();
    auto *ignore = new QCheckBox(QStringLiteral("Ignorar Período"), this);
    ignore->setObjectName(QStringLiteral("chkIgnorarPeriodo"));
    filters()->addWidget(ignore);
    // The period fields are disabled while ignore is checked and enabled again when it is
    // unchecked. The lambda runs only on a change of state.
    ErrorBoundary::connect(ignore, &QCheckBox::toggled, this, [first, last](bool on) {
        first->setEnabled(!on);
        last->setEnabled(!on);
    });
    bindCheck(QStringLiteral("IGNORAR_PERIODO"), ignore);

    Connection &connection = session.conecta().SQLCnPrincipal();
    const QStringList items {QStringLiteral("Todos"), QStringLiteral("Somente selecionados")};
    // Each row holds a caption, an object name, a bound value name, a lookup and a description for
    // one filter. The u"" literals are char16_t, so they are read through QStringView.
    const struct
    {
        const char16_t *caption;
        const char *name;
        const char *value;
        LookupDefinition lookup;
        const char16_t *description;
    } selections[] = {{u" Clientes: ", "rgClientes", "CLIENTES", ReportLookups::mothers(), u"Cliente"},
                      {u" Convênios: ", "rgConvenios", "CONVENIOS", ReportLookups::insurers(), u"Convênio"},
                      {u" Médicos: ", "rgMedicos", "MEDICOS", ReportLookups::physicians(), u"Médico"}};
    // Every filter gets the same two choices, all or only the selected records.
    for (const auto &s : selections) {
        auto *filter = new ReportSelectionFilter(connection, QStringView(s.caption).toString(), items, s.lookup,
                                                 QStringView(s.description).toString(), this);
        filter->setObjectName(QString::fromLatin1(s.name));
        filters()->addWidget(filter);
        bindSelection(QString::fromLatin1(s.value), filter);
    }
    // Comes last, after the period, the ignore box and all three selections are bound.
    applyDefaults();
}

} // namespace corvalis
