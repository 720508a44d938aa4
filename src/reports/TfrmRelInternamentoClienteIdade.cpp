/*
 * Age-band admissions screen where a period-kind radio group decides which of three chained date
 * combos are enabled. The year combo holds AgeBandAdmissionsReport::years plus the current year.
 * Each year change rebuilds the twelve months, and each month change rebuilds the days of the
 * chosen month in the chosen year. Kind, year, month, day and band are each saved under their own
 * key.
 */
#include "TfrmRelInternamentoClienteIdade.h"

#include "AgeBandAdmissionsReport.h"
#include "ReportRadioGroup.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ErrorBoundary.h"

#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelInternamentoClienteIdade::TfrmRelInternamentoClienteIdade(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<AgeBandAdmissionsReport>(), parent)
{
    auto *kind
        = new ReportRadioGroup(QStringLiteral("Período"), AgeBandAdmissionsReport::PeriodKinds, this, Qt::Horizontal);
    kind->setObjectName(QStringLiteral("rgPeriodo"));
    auto *box = new QGroupBox(QStringLiteral("Data"), this);
    auto *row = new QHBoxLayout(box);
    auto *year = new QComboBox(box);
    year->setObjectName(QStringLiteral("cbxAno"));
    auto *month = new QComboBox(box);
    month->setObjectName(QStringLiteral("cbxMes"));
    auto *day = new QComboBox(box);
    day->setObjectName(QStringLiteral("cbxDia"));
    row->addWidget(new QLabel(QStringLiteral("Ano:"), box));
    row->addWidget(year);
    row->addWidget(new QLabel(QStringLiteral("Mês:"), box));
    row->addWidget(month);
    row->addWidget(new QLabel(QStringLiteral("Dia:"), box));
    row->addWidget(day);
    row->addStretch();
    auto *band = new ReportRadioGroup(QStringLiteral(" Faixa etária: "), AgeBandAdmissionsReport::Bands, this);
    band->setObjectName(QStringLiteral("rgFaixaEtaria"));
    filters()->addWidget(kind);
    filters()->addWidget(box);
    filters()->addWidget(band);

    // Choosing a year loads its months; choosing a month, the days of that month of that year.
    auto loadDays = [year, month, day] {
        day->clear();
        // max(1, ...) turns a month value of 0, as from an empty combo, into January. For year
        // 2024 and month 2 the loop lists 29 days; if the date is not valid, 31 are listed.
        const QDate first(year->currentData().toInt(), std::max(1, month->currentData().toInt()), 1);
        for (int d = 1; d <= (first.isValid() ? first.daysInMonth() : 31); ++d)
            day->addItem(QString::number(d), d);
    };
    auto loadMonths = [month, loadDays] {
        // Signals stay blocked while the months are rebuilt, so loadDays runs once at the end
        // rather than once per added item. The month selection then restarts at the first item.
        const QSignalBlocker block(month);
        month->clear();
        const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
        for (int m = 1; m <= 12; ++m)
            month->addItem(brazil.standaloneMonthName(m), m);
        loadDays();
    };
    ErrorBoundary::connect(year, &QComboBox::currentIndexChanged, this, loadMonths);
    ErrorBoundary::connect(month, &QComboBox::currentIndexChanged, this, loadDays);
    // Index 0 leaves only the year enabled, 1 adds the month, and 2 adds the day.
    ErrorBoundary::connect(kind, &ReportRadioGroup::changed, this, [month, day](int k) {
        month->setEnabled(k >= 1);
        day->setEnabled(k == 2);
    });
    {
        // The year combo is blocked so that filling it does not rebuild the months for every item;
        // loadMonths runs once below. The current year is put first when the query does not return
        // it.
        const QSignalBlocker block(year);
        const QDate today = QDate::currentDate();
        QList<int> years = AgeBandAdmissionsReport::years(session.conecta().SQLCnPrincipal());
        if (!years.contains(today.year()))
            years.prepend(today.year());
        for (int y : years)
            year->addItem(QString::number(y), y);
    }
    loadMonths();
    // Both start disabled and are enabled only through the kind group's changed signal.
    month->setEnabled(false);
    day->setEnabled(false);

    bindChoice(QStringLiteral("TP_PERIODO"), kind);
    // Saves the selected item's integer data as text. On restore, a value with no matching item,
    // such as a year no longer listed, leaves the selection unchanged. Setting the year rebuilds
    // months and days, and setting the month rebuilds days, so a month or day value only holds if
    // it is set after the year.
    auto bindNumber = [this](const char *name, QComboBox *combo) {
        bind(
            QString::fromLatin1(name), combo, [combo] { return combo->currentData().toString(); },
            [combo](const QString &v) {
                const int index = combo->findData(v.toInt());
                if (index >= 0)
                    combo->setCurrentIndex(index);
            });
    };
    bindNumber("ANO", year);
    bindNumber("MES", month);
    bindNumber("DIA", day);
    bindChoice(QStringLiteral("FAIXA"), band);
    applyDefaults();
}

} // namespace corvalis
