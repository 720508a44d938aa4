/*
 * Read-only view of the HL7 outbox built on Hl7OutboxStatus. It shows a banner saying whether
 * sending is on, a grid of peers and a grid of pending messages. btnAtualizarClick fills all
 * three, and the constructor calls it once so the window opens populated. Each refresh replaces
 * every row with a new read.
 */
#include "TfrmMensagensHL7.h"

#include "Hl7OutboxStatus.h"
#include "ScreenParts.h"
#include "services/BaseServices.h"
#include "services/DateTimeText.h"
#include "ui/ButtonsBusy.h"
#include "ui/ErrorBoundary.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Builds an empty table with one column per header, no editing, whole-row selection and no row
// numbers. The last column stretches to fill the width.
QTableWidget *grid(const char *name, const QStringList &columns, QWidget *parent)
{
    auto *table = new QTableWidget(0, int(columns.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(columns);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

void celula(QTableWidget *table, int row, int column, const QString &text)
{
    // setItem takes ownership and deletes any item already in the cell, so repeated refreshes do
    // not pile up items.
    table->setItem(row, column, new QTableWidgetItem(text));
}

QString moment(const QDateTime &moment)
{
    // Invalid timestamps show as an empty cell instead of formatted text.
    return moment.isValid() ? DateTimeText::formatDateTime(moment) : QString();
}

} // namespace

TfrmMensagensHL7::TfrmMensagensHL7(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmMensagensHL7"));
    setWindowTitle(QStringLiteral("Mensagens HL7 pendentes"));
    auto *layout = new QVBoxLayout(this);
    m_situacao = ScreenParts::banner(QString(), QStringLiteral("lblSituacao"), this);
    layout->addWidget(m_situacao);
    layout->addWidget(new QLabel(QStringLiteral("Destinos:"), this));
    m_destinos = grid("grdDestinos",
                      {QStringLiteral("Destino"), QStringLiteral("Pendentes"), QStringLiteral("Última entrega"),
                       QStringLiteral("Tentativas"), QStringLiteral("Último erro")},
                      this);
    layout->addWidget(m_destinos, 1);
    layout->addWidget(new QLabel(QStringLiteral("Mensagens pendentes:"), this));
    m_pendentes = grid("grdPendentes",
                       {QStringLiteral("Nº"), QStringLiteral("Controle"), QStringLiteral("Evento"),
                        QStringLiteral("Internação"), QStringLiteral("Registrada em")},
                       this);
    // Stretch factors 1 and 2 give the pending grid two thirds of the spare height.
    layout->addWidget(m_pendentes, 2);
    m_atualizar = ScreenParts::button(QStringLiteral("&Atualizar"), "btnAtualizar", this);
    m_fechar = ScreenParts::button(QStringLiteral("&Fechar"), "btnFechar", this);
    ScreenParts::buttonRow(layout, {m_atualizar, m_fechar});
    ErrorBoundary::connect(m_atualizar, &QPushButton::clicked, this, &TfrmMensagensHL7::btnAtualizarClick);
    ErrorBoundary::connect(m_fechar, &QPushButton::clicked, this, &TfrmMensagensHL7::closeScreen);
    resize(720, 480);
    btnAtualizarClick();
}

void TfrmMensagensHL7::btnAtualizarClick()
{
    ButtonsBusy busy({m_atualizar});
    Hl7OutboxStatus status(services().connection);
    const QList<Hl7OutboxStatus::Peer> peers = status.peers();
    // "Disabled" wins over everything. When sending is enabled, an empty peer list produces the
    // "no destinations configured" text.
    m_situacao->setText(!status.enabled()     ? QStringLiteral("O envio HL7 está desligado.")
                            : peers.isEmpty() ? QStringLiteral("O envio HL7 está ligado, sem destinos configurados.")
                                              : QStringLiteral("O envio HL7 está ligado."));
    // setRowCount grows or trims the grid to the new count, and the loop overwrites every cell in
    // range.
    m_destinos->setRowCount(int(peers.size()));
    for (int i = 0; i < peers.size(); ++i) {
        const Hl7OutboxStatus::Peer &p = peers.at(i);
        celula(m_destinos, i, 0, p.key);
        celula(m_destinos, i, 1, QString::number(p.pending));
        celula(m_destinos, i, 2, moment(p.lastDelivery));
        celula(m_destinos, i, 3, QString::number(p.failures));
        celula(m_destinos, i, 4, p.error);
    }
    const QList<Hl7OutboxStatus::Message> messages = status.pending();
    m_pendentes->setRowCount(int(messages.size()));
    for (int i = 0; i < messages.size(); ++i) {
        const Hl7OutboxStatus::Message &m = messages.at(i);
        celula(m_pendentes, i, 0, QString::number(m.id));
        celula(m_pendentes, i, 1, m.controlId);
        celula(m_pendentes, i, 2, m.event);
        celula(m_pendentes, i, 3, QString::number(m.admission));
        celula(m_pendentes, i, 4, moment(m.registered));
    }
    // Column widths are recomputed after each fill to fit the new contents.
    m_destinos->resizeColumnsToContents();
    m_pendentes->resizeColumnsToContents();
}

} // namespace corvalis
