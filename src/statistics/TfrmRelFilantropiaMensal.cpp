/*
 * Builds the filter panel of the hospital statistics report: a masked month/year field and a kind
 * radio group, bound to MES_ANO (through bindDate) and TIPO.
 */
#include "TfrmRelFilantropiaMensal.h"

#include "HospitalStatisticsReport.h"
#include "ReportRadioGroup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelFilantropiaMensal::TfrmRelFilantropiaMensal(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<HospitalStatisticsReport>(), parent)
{
    setWindowTitle(QStringLiteral("Relatório estatístico"));
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(QStringLiteral("Mês/Ano:"), this);
    auto *field = new TQXMaskEdit(QStringLiteral("!99/0000;1;_"), this);
    field->setObjectName(QStringLiteral("edtMesAno"));
    field->setMaximumWidth(110);
    // Makes the label's shortcut focus the masked field.
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field);
    row->addStretch();
    filters()->addLayout(row);
    auto *kind = new ReportRadioGroup(QStringLiteral(" Tipo: "), HospitalStatisticsReport::Kinds, this, Qt::Horizontal);
    kind->setObjectName(QStringLiteral("rgTipo"));
    filters()->addWidget(kind);
    bindDate(QStringLiteral("MES_ANO"), field);
    bindChoice(QStringLiteral("TIPO"), kind);
    applyDefaults();
}

} // namespace corvalis
