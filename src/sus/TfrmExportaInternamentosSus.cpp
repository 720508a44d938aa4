/*
 * Lists admissions for a date period and exports them again, one after another. The constructor
 * builds the date fields, grid, buttons and status bar, and routes both clicks through
 * ErrorBoundary. Before the user can act, it runs SusExportOperations::SincronizarPendentes.
 * btnPesquisarClick validates the period, fills the grid, and enables Export only when rows are
 * shown. btnExportarClick asks two confirmations, then exportList passes the shown CD_INTERNAMENTO
 * codes to SusExportList::exportAdmissions and moves the current row as progress reports arrive.
 * Each action opens its own SusExportList on session().conecta().
 */
#include "TfrmExportaInternamentosSus.h"

#include "SusExportList.h"
#include "SusExportOperations.h"
#include "db/DatabaseError.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/Application.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace corvalis {

TfrmExportaInternamentosSus::TfrmExportaInternamentosSus(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmExportaInternamentosSus"));
    setWindowTitle(QStringLiteral("Exporta internamentos SUS"));
    auto *layout = new QVBoxLayout(this);

    auto *periodo = new QHBoxLayout;
    m_dtInicial = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    m_dtInicial->setObjectName(QStringLiteral("edtDataInicial"));
    m_dtFinal = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    m_dtFinal->setObjectName(QStringLiteral("edtDataFinal"));
    auto *rotuloInicial = new QLabel(QStringLiteral("Data inicial:"), this);
    rotuloInicial->setBuddy(m_dtInicial);
    auto *rotuloFinal = new QLabel(QStringLiteral("Data final:"), this);
    rotuloFinal->setBuddy(m_dtFinal);
    m_pesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    m_pesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    m_exportar = new QPushButton(QStringLiteral("&Exportar"), this);
    m_exportar->setObjectName(QStringLiteral("btnExportar"));
    for (QPushButton *b : {m_pesquisar, m_exportar})
        b->setAutoDefault(false);
    periodo->addWidget(rotuloInicial);
    periodo->addWidget(m_dtInicial);
    periodo->addWidget(rotuloFinal);
    periodo->addWidget(m_dtFinal);
    periodo->addWidget(m_pesquisar);
    periodo->addStretch(1);
    periodo->addWidget(m_exportar);
    layout->addLayout(periodo);

    using F = GridColumn::Format;
    m_lista = new TQXGrid(this);
    m_lista->setObjectName(QStringLiteral("grdInternamentos"));
    // CD_INTERNAMENTO is the field exportList reads back from each shown row, so it must stay
    // among the columns.
    m_lista->setColumns({{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Internamento"), 90, F::Integer},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 300, F::Text},
                         {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Dt. Int."), 115, F::DateTime},
                         {QStringLiteral("DT_ALTA"), QStringLiteral("Dt. Alta"), 115, F::DateTime}});
    layout->addWidget(m_lista, 1);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setSizeGripEnabled(false);
    layout->addWidget(m_status);

    setTabOrder(m_dtInicial, m_dtFinal);
    setTabOrder(m_dtFinal, m_pesquisar);
    setTabOrder(m_pesquisar, m_lista);
    setTabOrder(m_lista, m_exportar);

    ErrorBoundary::connect(m_pesquisar, &QPushButton::clicked, this, &TfrmExportaInternamentosSus::btnPesquisarClick);
    ErrorBoundary::connect(m_exportar, &QPushButton::clicked, this, &TfrmExportaInternamentosSus::btnExportarClick);

    m_dtInicial->setDate(QDate::currentDate());
    m_dtFinal->setDate(QDate::currentDate());
    // Export starts disabled and is enabled only by a search that shows at least one row.
    m_exportar->setEnabled(false);
    resize(680, 460);

    // Exports left owed by a discharge whose SUS side failed are finished
    // first, so what follows starts from the two databases in step.
    const int devidas = SusExportOperations(session.conecta()).SincronizarPendentes();
    // A count of zero leaves the status bar empty; any positive count is shown until the next
    // search replaces it.
    if (devidas > 0)
        m_status->showMessage(QStringLiteral("Exportações pendentes (banco SUS inacessível): %1.").arg(devidas));
    CheckSequence::focus(m_dtInicial);
}

void TfrmExportaInternamentosSus::btnPesquisarClick()
{
    ButtonsBusy ocupado({m_pesquisar});
    // validatePeriod returns a refusal only when the period is not accepted. Its campo picks the
    // field that regains focus: DataFinal goes to the end date, any other value to the start date.
    if (const auto recusa = SusExportList::validatePeriod(m_dtInicial->text(), m_dtFinal->text())) {
        Dialogs::recusa(*recusa, this);
        CheckSequence::focus(recusa->campo == Recusa::Campo::DataFinal ? m_dtFinal : m_dtInicial);
        return;
    }
    // The texts are converted to dates only after validation, so both are known to be acceptable
    // here.
    m_lista->setRows(SusExportList(session().conecta())
                         .list(DateTimeText::toDate(m_dtInicial->text()), DateTimeText::toDate(m_dtFinal->text())));
    // The count of shown rows drives three things: selecting the first row, the status text and
    // whether Export is enabled. An empty result disables Export again.
    const int total = m_lista->rowCountShown();
    if (total > 0)
        m_lista->setCurrentRowIndex(0);
    m_status->showMessage(SusExportList::totalText(total));
    m_exportar->setEnabled(total > 0);
}

void TfrmExportaInternamentosSus::btnExportarClick()
{
    ButtonsBusy ocupado({m_exportar, m_pesquisar});
    // Both questions default to No, and declining either one returns before any row is touched.
    if (!Dialogs::question(SusExportList::PerguntaExportar, SusExportList::TituloExportacao, this, Dialogs::Answer::No))
        return;
    if (!Dialogs::question(SusExportList::PerguntaSobrescrever, SusExportList::TituloExportacao, this,
                           Dialogs::Answer::No))
        return;
    exportList();
}

void TfrmExportaInternamentosSus::exportList()
{
    QList<int> internamentos;
    // The codes are taken from the shown rows, in display order, before the grid is disabled.
    for (int i = 0; i < m_lista->rowCountShown(); ++i)
        internamentos << m_lista->value(i, QStringLiteral("CD_INTERNAMENTO")).toInt();

    m_lista->setEnabled(false);
    // terminar runs both after a normal end and after a DatabaseError. It returns the selection to
    // the first row when there is one and enables the grid again.
    const auto terminar = [this] {
        if (!m_lista->isEmpty())
            m_lista->setCurrentRowIndex(0);
        m_lista->setEnabled(true);
    };
    try {
        SusExportList(session().conecta()).exportAdmissions(internamentos, [this](int feitos) {
            // The row being exported follows the work.
            m_lista->setCurrentRowIndex(std::min(feitos, m_lista->rowCountShown() - 1));
        });
    } catch (const DatabaseError &erro) {
        // The accounts exported before the failing row stay exported.
        terminar();
        Application::reportException(erro);
        return;
    }
    terminar();
}

} // namespace corvalis
