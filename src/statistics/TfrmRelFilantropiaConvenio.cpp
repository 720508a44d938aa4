/*
 * Builds the filter panel of the insurer admissions report: a kind radio group, a year combo and a
 * month combo, bound to TIPO, ANO and MES. The month combo is enabled only for kind 1. It is
 * refilled, with nothing selected, whenever the year changes or kind 1 is chosen. Any other kind
 * clears its selection, so MES then reads as empty.
 */
#include "TfrmRelFilantropiaConvenio.h"

#include "AgeBandAdmissionsReport.h"
#include "InsurerAdmissionsReport.h"
#include "ReportRadioGroup.h"
#include "StatisticsCalendar.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelFilantropiaConvenio::TfrmRelFilantropiaConvenio(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<InsurerAdmissionsReport>(), parent)
{
    setWindowTitle(QStringLiteral("Internações por convênio"));
    m_kind = new ReportRadioGroup(QStringLiteral(" Atendimentos por convênio "), InsurerAdmissionsReport::Kinds, this,
                                  Qt::Horizontal);
    m_kind->setObjectName(QStringLiteral("rgTipo"));
    filters()->addWidget(m_kind);
    auto *row = new QHBoxLayout;
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("cbxAno"));
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("cbxMes"));
    row->addWidget(new QLabel(QStringLiteral("Selecione o ano:"), this));
    row->addWidget(m_year);
    row->addWidget(new QLabel(QStringLiteral("Selecione o mês:"), this));
    row->addWidget(m_month);
    row->addStretch();
    filters()->addLayout(row);
    // The year list comes from the age-band report's query, not from the insurer report.
    for (int y : AgeBandAdmissionsReport::years(session.conecta().SQLCnPrincipal()))
        m_year->addItem(QString::number(y), y);
    // Stays disabled until kind 1 is chosen.
    m_month->setEnabled(false);

    connect(m_year, &QComboBox::currentIndexChanged, this, &TfrmRelFilantropiaConvenio::loadMonths);
    connect(m_kind, &ReportRadioGroup::changed, this, [this](int kind) {
        m_month->setEnabled(kind == 1);
        if (kind == 1)
            loadMonths();
        else
            m_month->setCurrentIndex(-1);
    });
    bindChoice(QStringLiteral("TIPO"), m_kind);
    bind(
        QStringLiteral("ANO"), m_year, [this] { return m_year->currentData().toString(); },
        [this](const QString &v) {
            // A stored year that is no longer listed falls back to the first year.
            const int index = m_year->findData(v.toInt());
            m_year->setCurrentIndex(index >= 0 ? index : 0);
        });
    bind(
        QStringLiteral("MES"), m_month,
        [this] { return m_month->currentIndex() < 0 ? QString() : QString::number(m_month->currentIndex() + 1); },
        [this](const QString &v) { m_month->setCurrentIndex(v.isEmpty() ? -1 : v.toInt() - 1); });
    applyDefaults();
}

void TfrmRelFilantropiaConvenio::loadMonths()
{
    // Also runs on every year change while the combo is disabled, so the month list always matches
    // the year.
    m_month->clear();
    m_month->addItems(StatisticsCalendar::monthNames(m_year->currentData().toInt(), QDate::currentDate()));
    // Leaves no month selected, so the user must pick one again after each reload.
    m_month->setCurrentIndex(-1);
}

} // namespace corvalis
