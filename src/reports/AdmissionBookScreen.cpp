/*
 * Builds the admission-book report screen on the shared report form by adding one year combo to
 * its filters area, registered under ANO through bindCombo before applyDefaults runs.
 */
#include "AdmissionBookScreen.h"

#include "db/TFrmConecta.h"
#include "services/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvalis {

AdmissionBookScreen::AdmissionBookScreen(Session &session, AdmissionBookReport::Kind kind, QWidget *parent)
    : TfrmModeloRelatorio(session, std::make_unique<AdmissionBookReport>(kind), parent)
{
    auto *row = new QHBoxLayout;
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("cbxAno"));
    // A second, temporary AdmissionBookReport of the same kind is built only to supply the year
    // list from the main connection. The report that the base class owns is not used for it.
    for (int year : AdmissionBookReport(kind).years(session.conecta().SQLCnPrincipal()))
        m_year->addItem(QString::number(year));
    row->addWidget(new QLabel(QStringLiteral("Ano do relatório:"), this));
    row->addWidget(m_year);
    row->addStretch();
    filters()->addLayout(row);
    bindCombo(QStringLiteral("ANO"), m_year);
    applyDefaults();
}

} // namespace corvalis
