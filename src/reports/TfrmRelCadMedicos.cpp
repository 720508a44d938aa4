/*
 * Physician register screen with three radio groups in one row, for report kind, ordering and
 * record state. Each group is saved as a choice under its own key.
 */
#include "TfrmRelCadMedicos.h"

#include "PhysicianRegisterReport.h"
#include "ReportRadioGroup.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelCadMedicos::TfrmRelCadMedicos(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<PhysicianRegisterReport>(), parent)
{
    auto *row = new QHBoxLayout;
    auto *kind = new ReportRadioGroup(QStringLiteral("Tipo de relatório"), PhysicianRegisterReport::Kinds, this);
    kind->setObjectName(QStringLiteral("rgTipo"));
    auto *order = new ReportRadioGroup(QStringLiteral("Ordenar por"), PhysicianRegisterReport::Orderings, this);
    order->setObjectName(QStringLiteral("rgOrdem"));
    auto *state = new ReportRadioGroup(QStringLiteral("Registros"), PhysicianRegisterReport::States, this);
    state->setObjectName(QStringLiteral("rgSituacao"));
    // The groups are laid out left to right in the order kind, ordering, state.
    for (ReportRadioGroup *group : {kind, order, state})
        row->addWidget(group);
    filters()->addLayout(row);
    // TIPO, ORDEM and SITUACAO hold the chosen index of each group. Defaults are applied after all
    // three are bound.
    bindChoice(QStringLiteral("TIPO"), kind);
    bindChoice(QStringLiteral("ORDEM"), order);
    bindChoice(QStringLiteral("SITUACAO"), state);
    applyDefaults();
}

} // namespace corvalis
