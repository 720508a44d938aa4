/*
 * Builds the filter panel of the infection-control issue report: a kind radio group above a grid
 * of four combos (year, semester, quarter, month), each bound to its own report parameter. Years
 * come from the main connection. The month list is rebuilt whenever the year changes. Only the
 * period combo that matches the chosen kind is enabled, and the year combo is never disabled.
 */
#include "TfrmRelEstEmissaoCIH.h"

#include "CihIssueReport.h"
#include "ReportRadioGroup.h"
#include "StatisticsCalendar.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelEstEmissaoCIH::TfrmRelEstEmissaoCIH(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<CihIssueReport>(), parent)
{
    setWindowTitle(QStringLiteral("Relatório estatístico de emissão de CIH"));
    auto *kind = new ReportRadioGroup(QStringLiteral(" Tipo: "), CihIssueReport::Kinds, this, Qt::Horizontal);
    kind->setObjectName(QStringLiteral("rgTipo"));
    filters()->addWidget(kind);
    auto *grid = new QGridLayout;
    // Order matters: a combo's position in combos is its position here, so 0 is the year and 1 to
    // 3 are the period combos that enable() and the binding loop reach by index.
    const struct
    {
        const char16_t *caption;
        const char *name;
        const char *value;
    } fields[] = {{u"Ano:", "cbxAno", "ANO"},
                  {u"Semestre:", "cbxSemestre", "SEMESTRE"},
                  {u"Trimestre:", "cbxTrimestre", "TRIMESTRE"},
                  {u"Mês:", "cbxMes", "MES"}};
    QList<QComboBox *> combos;
    for (const auto &f : fields) {
        auto *combo = new QComboBox(this);
        combo->setObjectName(QString::fromLatin1(f.name));
        // combos.size() is read before the append, so the four fields land in grid rows 0 to 3.
        grid->addWidget(new QLabel(QStringView(f.caption).toString(), this), int(combos.size()), 0);
        grid->addWidget(combo, int(combos.size()), 1);
        combos << combo;
    }
    grid->setColumnStretch(2, 1);
    filters()->addLayout(grid);
    QComboBox *year = combos.at(0);
    for (int y : CihIssueReport::years(session.conecta().SQLCnPrincipal()))
        year->addItem(QString::number(y), y);
    // Refills all three period combos, not only the months. The month names depend on the chosen
    // year and on today's date.
    auto reload = [combos, year] {
        combos.at(1)->clear();
        combos.at(1)->addItems({QStringLiteral("Primeiro semestre"), QStringLiteral("Segundo semestre")});
        combos.at(2)->clear();
        combos.at(2)->addItems({QStringLiteral("Primeiro trimestre"), QStringLiteral("Segundo trimestre"),
                                QStringLiteral("Terceiro trimestre"), QStringLiteral("Quarto trimestre")});
        combos.at(3)->clear();
        combos.at(3)->addItems(StatisticsCalendar::monthNames(year->currentData().toInt(), QDate::currentDate()));
    };
    reload();
    connect(year, &QComboBox::currentIndexChanged, this, reload);
    // With kind k, only combo k is enabled: 1 gives the semester, 2 the quarter, 3 the month, and
    // 0 leaves just the year.
    auto enable = [combos](int k) {
        for (int i = 1; i <= 3; ++i)
            combos.at(i)->setEnabled(k == i);
    };
    // Sets the starting state, because the changed signal does not fire for a choice that was
    // never changed.
    enable(0);
    connect(kind, &ReportRadioGroup::changed, this, enable);

    bindChoice(QStringLiteral("TIPO"), kind);
    // Reads the year stored in the item, not its caption. Restoring ignores the given value and
    // always selects the first year.
    bind(
        QStringLiteral("ANO"), year, [year] { return year->currentData().toString(); },
        [year](const QString &) { year->setCurrentIndex(0); });
    for (int i = 1; i <= 3; ++i) {
        QComboBox *combo = combos.at(i);
        // Stored 1-based: the second semester reads as "2", and restoring "3" selects index 2. A
        // non-numeric value gives 0, which means index -1 and no selection.
        bind(
            QString::fromLatin1(fields[i].value), combo, [combo] { return QString::number(combo->currentIndex() + 1); },
            [combo](const QString &v) { combo->setCurrentIndex(v.toInt() - 1); });
    }
    applyDefaults();
}

} // namespace corvalis
