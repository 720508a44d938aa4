#include "TfrmRelListagemProntuarios.h"

#include "MedicalRecordListingReport.h"
#include "ReportRadioGroup.h"
#include "ui/ErrorBoundary.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelListagemProntuarios::TfrmRelListagemProntuarios(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<MedicalRecordListingReport>(), parent)
{
    auto *box = new QGroupBox(QStringLiteral("Prontuários"), this);
    auto *layout = new QVBoxLayout(box);
    auto *all = new QCheckBox(QStringLiteral("Todos os prontuários"), box);
    all->setObjectName(QStringLiteral("chkTodosProntuarios"));
    auto *range = new QCheckBox(QStringLiteral("Prontuário número"), box);
    range->setObjectName(QStringLiteral("chkProntuarioNumero"));
    // One or the other, never both.
    auto *choice = new QButtonGroup(box);
    choice->addButton(all);
    choice->addButton(range);
    choice->setExclusive(true);
    all->setChecked(true);

    // Both fields share this validator, which accepts zero to nine digits, so a field may be left
    // empty but can never take a sign or a letter.
    auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), this);
    auto *first = new QLineEdit(box);
    first->setObjectName(QStringLiteral("edtNumeroInicial"));
    auto *last = new QLineEdit(box);
    last->setObjectName(QStringLiteral("edtNumeroFinal"));
    auto *row = new QHBoxLayout;
    row->addWidget(range);
    for (QLineEdit *field : {first, last}) {
        field->setValidator(digits);
        field->setMaximumWidth(110);
        // The fields start disabled because the all option starts checked; only the toggle handler
        // below enables them.
        field->setEnabled(false);
    }
    row->addWidget(first);
    row->addWidget(new QLabel(QStringLiteral("até"), box));
    row->addWidget(last);
    row->addStretch();
    layout->addWidget(all);
    layout->addLayout(row);
    filters()->addWidget(box);
    // Checking the range option enables both fields and moves focus to the first one. Checking all
    // unchecks the range through the exclusive group, which disables the fields again.
    ErrorBoundary::connect(range, &QCheckBox::toggled, this, [first, last](bool on) {
        first->setEnabled(on);
        last->setEnabled(on);
        if (on)
            first->setFocus();
    });

    auto *order = new ReportRadioGroup(QStringLiteral("Ordenar por:"), MedicalRecordListingReport::Orderings, this,
                                       Qt::Horizontal);
    order->setObjectName(QStringLiteral("rgOrdenar"));
    filters()->addWidget(order);

    // Only the all box is bound; an unchecked all means the range applies, because the group
    // allows just one of the two.
    bindCheck(QStringLiteral("TODOS"), all);
    bindText(QStringLiteral("NR_INICIAL"), first);
    bindText(QStringLiteral("NR_FINAL"), last);
    bindChoice(QStringLiteral("ORDEM"), order);
    // Comes last, after every filter is added and bound.
    applyDefaults();
}

} // namespace corvalis
