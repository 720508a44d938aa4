/*
 * Builds the daily or monthly census screen on top of the report form: a masked date or month/year
 * field in the filters, a timing label, a progress bar with four positions and a status line.
 * Generation records the start time, shows the first stage and hands over to the base report
 * generation. It then marks the last stage and the end time. Each status change runs the event
 * loop so the labels repaint before the report work blocks the window.
 */
#include "CensusScreen.h"

#include "ui/controls/TQXMaskEdit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Current time as hours, minutes and seconds, for example 14:05:09, used for both the start and
// the end in the timing label.
QString clock()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

CensusScreen::CensusScreen(Session &session, CensusReport::Kind kind, QWidget *parent)
    : TfrmModeloRelatorio(session, std::make_unique<CensusReport>(kind), parent)
{
    const bool daily = kind == CensusReport::Kind::Daily;
    setWindowTitle(daily ? QStringLiteral("Censo diário hospitalar") : QStringLiteral("Censo mensal hospitalar"));
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(daily ? QStringLiteral("Data:") : QStringLiteral("Mês/Ano:"), this);
    auto *field = new TQXMaskEdit(daily ? QStringLiteral("!99/99/0000;1;_") : QStringLiteral("!99/0000;1;_"), this);
    field->setObjectName(QStringLiteral("QXMaskEdit1"));
    field->setMaximumWidth(110);
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field);
    row->addStretch();
    filters()->addLayout(row);
    m_timing = new QLabel(QStringLiteral("Inicio: 00:00:00 Fim: 00:00:00"), this);
    m_timing->setObjectName(QStringLiteral("Label1"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    // Positions 1 to 4 match the "1 de 4" to "4 de 4" stages shown in the status text.
    m_progress->setRange(1, 4);
    m_progress->setValue(1);
    m_status = new QLabel(QStringLiteral("Status: Parado."), this);
    m_status->setObjectName(QStringLiteral("StaticText1"));
    filters()->addWidget(m_timing);
    filters()->addWidget(m_progress);
    filters()->addWidget(m_status);
    // The census is previewed; printing is offered by the preview.
    btnVisualizar()->setObjectName(QStringLiteral("BitBtn1"));
    // Only the preview button stays, because printing is reached from the preview.
    btnImprimir()->hide();
    bindDate(QStringLiteral("DATA"), field);
    applyDefaults();
}

void CensusScreen::setStatus(const QString &status)
{
    m_status->setText(QStringLiteral("Status: %1.").arg(status));
    QCoreApplication::processEvents();
}

void CensusScreen::generate(bool print, int copies)
{
    const QString start = QStringLiteral("Início: %1").arg(clock());
    m_timing->setText(start);
    setStatus(QStringLiteral("Preparando acesso aos dados"));
    m_progress->setValue(1);
    // The four questions are asked together when the report is made.
    setStatus(QStringLiteral("1 de 4 - Carregando dados do resumo hospitalar"));
    TfrmModeloRelatorio::generate(print, copies);
    m_progress->setValue(4);
    setStatus(QStringLiteral("4 de 4 - Carregando dados de internamentos por médico"));
    // The start text is kept and the end is appended, for example "Início: 14:05:09 Fim:
    // 14:06:30".
    m_timing->setText(QStringLiteral("%1 Fim: %2").arg(start, clock()));
}

} // namespace corvalis
