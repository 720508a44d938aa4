/*
 * Procedure and diagnosis screen with three filters: a period, a horizontal layout choice saved
 * under TIPO, and six selection filters. Each selection filter is paired by position with an entry
 * of ProcedureDiagnosisReport::dimensions(). That entry gives the filter its two radio texts and
 * the key it is saved under.
 */
#include "TfrmRelIntProcCid.h"

#include "ProcedureDiagnosisReport.h"
#include "ReportLookups.h"
#include "ReportRadioGroup.h"
#include "ReportSelectionFilter.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelIntProcCid::TfrmRelIntProcCid(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<ProcedureDiagnosisReport>(), parent)
{
    addPeriod(QStringLiteral("Período: "));
    m_layout = new ReportRadioGroup(QStringLiteral("Tipo do Relatório: "), ProcedureDiagnosisReport::layoutNames(),
                                    this, Qt::Horizontal);
    m_layout->setObjectName(QStringLiteral("rgTipoRelatorio"));
    filters()->addWidget(m_layout);
    bindChoice(QStringLiteral("TIPO"), m_layout);

    LookupDefinition physicians = ReportLookups::physicians();
    // Order matters here. Entry i is matched with dimensions.at(i), so the dimension list needs at
    // least six entries in this same order.
    const struct
    {
        const char16_t *caption;
        const char *name;
        LookupDefinition lookup;
        const char16_t *description;
    } selections[] = {
        {u" Médicos: ", "rgMedicos", physicians, u"Médico"},
        {u" Pacientes: ", "rgPacientes", ReportLookups::patients({QStringLiteral("MAE"), QStringLiteral("CPF_CLI")}),
         u"Paciente"},
        {u" Cidades: ", "rgCidades", ReportLookups::patientCities(), u"Cidade"},
        {u" Convênios: ", "rgConvenios", ReportLookups::insurers(), u"Convênio"},
        {u" Procedimentos: ", "rgProcedimentos", ReportLookups::procedures(), u"Descrição"},
        {u" CID: ", "rgCid", ReportLookups::diagnoses(), u"Descrição"},
    };
    const QList<PeriodDimension> dimensions = ProcedureDiagnosisReport::dimensions();
    auto *grid = new QGridLayout;
    filters()->addLayout(grid);
    // Filters fill a two-column grid, with row i / 2 and column i % 2. Médicos (i = 0) and
    // Pacientes (i = 1) share row 0, Convênios (i = 3) lands at row 1, column 1, and CID (i = 5)
    // at row 2, column 1.
    for (int i = 0; i < int(std::size(selections)); ++i) {
        const auto &s = selections[i];
        const PeriodDimension &d = dimensions.at(i);
        auto *filter = new ReportSelectionFilter(session.conecta().SQLCnPrincipal(), QStringView(s.caption).toString(),
                                                 {d.allText, d.selectedText}, s.lookup,
                                                 QStringView(s.description).toString(), this);
        filter->setObjectName(QString::fromLatin1(s.name));
        grid->addWidget(filter, i / 2, i % 2);
        bindSelection(d.value, filter);
    }
    applyDefaults();
}

} // namespace corvalis
