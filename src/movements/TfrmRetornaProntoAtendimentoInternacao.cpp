/*
 * Lists, for a chosen year and month, the admissions that EmergencyCareReturn::filter returns,
 * lets the clerk tick those that come back in the "Retornar" column and gives each ticked row its
 * discharge data, then hands all rows to EmergencyCareReturn::confirm. m_rows is the model.
 * showRows rebuilds the grid from it, and the pnlAlta panel edits only the row at m_current:
 * panelFromRow copies that row in and panelToRow copies it back out. m_filling is raised while the
 * code itself fills widgets, so the signals those fills raise neither write back into a row nor
 * move the current row. m_modified counts the ticked rows.
 */
#include "TfrmRetornaProntoAtendimentoInternacao.h"

#include "ScreenFields.h"
#include "TransferDestinationFields.h"

#include "MovementLookups.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// The fifth and last grid column, the tick; a click in it toggles the row, while clicks elsewhere
// only move the current row.
constexpr int ColumnReturn = 4;

// Copies the shared discharge-type lookup and changes only its not-found and inactive messages for
// this screen.
LookupDefinition dischargeTypeLookup()
{
    LookupDefinition l = MovementLookups::dischargeType();
    l.notFoundMessage = QStringLiteral("Informação não localizada, verifique!");
    l.inactiveMessage = QStringLiteral("Este registro não está ativo, verifique!");
    return l;
}

} // namespace

// The widgets must exist before reset, which fills the year list and the status labels.
TfrmRetornaProntoAtendimentoInternacao::TfrmRetornaProntoAtendimentoInternacao(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
    , m_return(session.conecta(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmRetornaProntoAtendimentoInternacao"));
    setWindowTitle(QStringLiteral("Retorno de internações do pronto atendimento"));
    buildScreen();
    reset();
}

void TfrmRetornaProntoAtendimentoInternacao::buildScreen()
{
    // The main connection feeds both the discharge-type lookup and the transfer destination
    // fields.
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);

    auto *filtro = new QHBoxLayout;
    cbxAno = new QComboBox(this);
    cbxAno->setObjectName(QStringLiteral("cbxAno"));
    cbxMes = new QComboBox(this);
    cbxMes->setObjectName(QStringLiteral("cbxMes"));
    btnFiltrar = new QPushButton(QStringLiteral("Filtrar"), this);
    btnFiltrar->setObjectName(QStringLiteral("btnFiltrar"));
    filtro->addWidget(new QLabel(QStringLiteral("Ano:"), this));
    filtro->addWidget(cbxAno);
    filtro->addWidget(new QLabel(QStringLiteral("Mês:"), this));
    filtro->addWidget(cbxMes);
    filtro->addWidget(btnFiltrar);
    filtro->addStretch();
    layout->addLayout(filtro);

    // Starts with no rows; showRows sets the count from m_rows.
    grdRetorno = new QTableWidget(0, 5, this);
    grdRetorno->setObjectName(QStringLiteral("grdRetorno"));
    grdRetorno->setHorizontalHeaderLabels({QStringLiteral("Internação"), QStringLiteral("Cliente"),
                                           QStringLiteral("Dt. Internação"), QStringLiteral("Dt. Alta"),
                                           QStringLiteral("Retornar")});
    // Cells are never edited in place: every value comes from m_rows, and the tick changes only
    // through toggleRow.
    grdRetorno->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdRetorno->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdRetorno->setSelectionMode(QAbstractItemView::SingleSelection);
    grdRetorno->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(grdRetorno, 1);

    pnlAlta = new QGroupBox(this);
    pnlAlta->setObjectName(QStringLiteral("pnlAlta"));
    auto *ga = new QGridLayout(pnlAlta);
    QXLkpCD_TIPO_ALTA = ScreenFields::lookup(c, dischargeTypeLookup(), pnlAlta, "QXLkpCD_TIPO_ALTA");
    edtDocObito = ScreenFields::textField(pnlAlta, "edtDocObito", 8);
    QXMaskEdtDT_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraData, pnlAlta);
    QXMaskEdtDT_ALTA->setObjectName(QStringLiteral("QXMaskEdtDT_ALTA"));
    QXMaskEdtHR_ALTA = new TQXMaskEdit(TQXMaskEdit::MascaraHora, pnlAlta);
    QXMaskEdtHR_ALTA->setObjectName(QStringLiteral("QXMaskEdtHR_ALTA"));
    btnGravaData = new QToolButton(pnlAlta);
    btnGravaData->setObjectName(QStringLiteral("btnGravaData"));
    btnGravaData->setText(QStringLiteral("OK"));
    m_destino = new TransferDestinationFields(c, pnlAlta);
    ga->addWidget(new QLabel(QStringLiteral("Motivo da alta:"), pnlAlta), 0, 0);
    ga->addWidget(QXLkpCD_TIPO_ALTA, 0, 1, 1, 4);
    ga->addWidget(new QLabel(QStringLiteral("Doc. óbito:"), pnlAlta), 1, 0);
    ga->addWidget(edtDocObito, 1, 1);
    ga->addWidget(new QLabel(QStringLiteral("Data/Hora da alta:"), pnlAlta), 2, 0);
    ga->addWidget(QXMaskEdtDT_ALTA, 2, 1);
    ga->addWidget(QXMaskEdtHR_ALTA, 2, 2);
    ga->addWidget(btnGravaData, 2, 3);
    ga->addWidget(m_destino, 3, 0, 1, 5);
    ga->setColumnStretch(4, 1);
    layout->addWidget(pnlAlta);

    auto *status = new QGroupBox(QStringLiteral(" Status: "), this);
    auto *gs = new QVBoxLayout(status);
    lblTotalPesquisa = new QLabel(status);
    lblTotalPesquisa->setObjectName(QStringLiteral("lblTotalPesquisa"));
    lblTotalModificados = new QLabel(status);
    lblTotalModificados->setObjectName(QStringLiteral("lblTotalModificados"));
    gs->addWidget(lblTotalPesquisa);
    gs->addWidget(lblTotalModificados);
    layout->addWidget(status);
    layout->addLayout(ScreenFields::buttons(this, btnConfirma, btnCancela));

    // A new year resets the month to the first one. While reset refills the year list this is held
    // back, and reset calls fillMonths itself once.
    ErrorBoundary::connect(cbxAno, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            fillMonths();
    });
    ErrorBoundary::connect(btnFiltrar, &QPushButton::clicked, this, [this] { btnFiltrarClick(); });
    ErrorBoundary::connect(btnConfirma, &QPushButton::clicked, this, [this] { btnConfirmaClick(); });
    ErrorBoundary::connect(btnCancela, &QPushButton::clicked, this, [this] { btnCancelaClick(); });
    ErrorBoundary::connect(btnGravaData, &QToolButton::clicked, this, [this] { storeMoment(); });
    // Only the tick column toggles, so a click made just to read a row does not mark it.
    ErrorBoundary::connect(grdRetorno, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == ColumnReturn)
            toggleRow(row);
    });
    ErrorBoundary::connect(grdRetorno, &QTableWidget::currentCellChanged, this,
                           [this](int row, int, int, int) { currentRowChanged(row); });
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::found, this, [this] { dischargeTypeFound(); });
    // Clearing the discharge type also saves the row, so a removed type is stored as 0 and the
    // fields that depend on it are disabled.
    ErrorBoundary::connect(QXLkpCD_TIPO_ALTA, &TQXLockup::cleared, this, [this] {
        panelToRow();
        updatePanelState();
    });
}

QString TfrmRetornaProntoAtendimentoInternacao::searchStatus() const
{
    // Also part of the confirmation question, so the label and the question give the same count.
    return QStringLiteral("Total de registros na pesquisa: %1.").arg(m_rows.size());
}

QString TfrmRetornaProntoAtendimentoInternacao::modifiedStatus() const
{
    return QStringLiteral("Total de registros modificados: %1.").arg(m_modified);
}

void TfrmRetornaProntoAtendimentoInternacao::updateStatus()
{
    lblTotalPesquisa->setText(searchStatus());
    lblTotalModificados->setText(modifiedStatus());
}

void TfrmRetornaProntoAtendimentoInternacao::reset()
{
    // Drops the list and every tick; showRows on the empty list leaves the grid with no rows.
    m_rows.clear();
    m_current = -1;
    m_modified = 0;
    showRows();
    {
        // The year list is refilled under m_filling, with the first year chosen, or none (-1) when
        // years() is empty.
        const QScopedValueRollback<bool> filling(m_filling, true);
        cbxAno->clear();
        for (int year : m_return.years())
            cbxAno->addItem(QString::number(year));
        cbxAno->setCurrentIndex(cbxAno->count() > 0 ? 0 : -1);
    }
    fillMonths();
    // The panel stays off until a row is ticked.
    pnlAlta->setEnabled(false);
    updateStatus();
    CheckSequence::focus(cbxAno);
}

void TfrmRetornaProntoAtendimentoInternacao::fillMonths()
{
    cbxMes->clear();
    // The same month names are used for every year. The chosen index plus one is the month number
    // sent to filter, so index 0 is month 1.
    cbxMes->addItems(EmergencyCareReturn::monthNames());
    cbxMes->setCurrentIndex(0);
}

void TfrmRetornaProntoAtendimentoInternacao::showRows()
{
    // Held so that the currentCellChanged raised by setRowCount and setItem does not call
    // currentRowChanged while rows are half built.
    const QScopedValueRollback<bool> filling(m_filling, true);
    grdRetorno->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const EmergencyReturnRow &r = m_rows.at(i);
        const QStringList texts
            = {QString::number(r.admission), r.patientName, DateTimeText::formatDateTime(r.admittedAt),
               DateTimeText::formatDateTime(r.transferDischargeAt)};
        for (int c = 0; c < texts.size(); ++c)
            grdRetorno->setItem(i, c, new QTableWidgetItem(texts.at(c)));
        auto *mark = new QTableWidgetItem;
        // Enabled and selectable but not user-checkable: a click does not flip the box by itself,
        // and toggleRow decides after canMark.
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        mark->setCheckState(r.marked ? Qt::Checked : Qt::Unchecked);
        grdRetorno->setItem(i, ColumnReturn, mark);
    }
}

void TfrmRetornaProntoAtendimentoInternacao::btnFiltrarClick()
{
    ButtonsBusy busy({btnFiltrar});
    // An empty or non-positive year text falls back to the current year; for example, an empty
    // year list filters the current year.
    const bool numero = !cbxAno->currentText().isEmpty() && cbxAno->currentText().toInt() > 0;
    const int year = numero ? cbxAno->currentText().toInt() : QDate::currentDate().year();
    // The new list replaces the old one along with all its ticks and typed data, so the count of
    // modified rows starts again at 0.
    m_rows = m_return.filter(year, cbxMes->currentIndex() + 1);
    m_modified = 0;
    // Set to -1 so that currentRowChanged(0) below is not skipped as the same row.
    m_current = -1;
    showRows();
    updateStatus();
    if (!m_rows.isEmpty()) {
        grdRetorno->setCurrentCell(0, 0);
        // This explicit call covers the case where the grid's current cell was already (0,0) and
        // no change signal is raised; otherwise it returns at once.
        currentRowChanged(0);
    } else {
        pnlAlta->setEnabled(false);
    }
}

void TfrmRetornaProntoAtendimentoInternacao::currentRowChanged(int row)
{
    if (m_filling || row == m_current)
        return;
    // An out-of-range row, such as -1 when the grid empties, leaves no current row, and
    // panelFromRow then disables the panel.
    m_current = (row >= 0 && row < m_rows.size()) ? row : -1;
    panelFromRow();
}

void TfrmRetornaProntoAtendimentoInternacao::panelFromRow()
{
    // Held so that setCode, FindRecord and clear on the lookup do not run the found and cleared
    // handlers, which would write back into the row or move focus.
    const QScopedValueRollback<bool> filling(m_filling, true);
    if (m_current < 0) {
        pnlAlta->setEnabled(false);
        return;
    }
    const EmergencyReturnRow &r = m_rows.at(m_current);
    // A type of 0 means none is stored, so the lookup is cleared instead of searched.
    if (r.dischargeType > 0) {
        QXLkpCD_TIPO_ALTA->setCode(r.dischargeType);
        QXLkpCD_TIPO_ALTA->FindRecord(false);
    } else {
        QXLkpCD_TIPO_ALTA->clear();
    }
    edtDocObito->setText(r.deathCertificate);
    // A row with no stored discharge moment shows the current date and time; the row itself gets a
    // moment only through storeMoment.
    const QDateTime at = r.dischargeAt.isValid() ? r.dischargeAt : QDateTime::currentDateTime();
    QXMaskEdtDT_ALTA->setDate(at.date());
    QXMaskEdtHR_ALTA->setTime(at.time());
    {
        // The destination is filled inside quietly(), so it is loaded without the panel treating
        // the load as an edit.
        auto quiet = m_destino->quietly();
        m_destino->fill(r.state, r.city, r.institution, r.reason);
    }
    updatePanelState();
}

void TfrmRetornaProntoAtendimentoInternacao::panelToRow()
{
    // Ignored during fills, which would otherwise copy half-loaded widgets into the row, and when
    // there is no current row.
    if (m_filling || m_current < 0)
        return;
    EmergencyReturnRow &r = m_rows[m_current];
    // A type that was not found or is inactive is stored as 0.
    r.dischargeType = QXLkpCD_TIPO_ALTA->ActiveRecord() ? QXLkpCD_TIPO_ALTA->intCode() : 0;
    r.deathCertificate = edtDocObito->text();
    r.state = m_destino->isStateActive();
    r.city = m_destino->isCityActive(r.state);
    r.institution = m_destino->institution()->text();
    r.reason = m_destino->reason()->text();
}

void TfrmRetornaProntoAtendimentoInternacao::updatePanelState()
{
    // The panel is enabled only for a ticked current row. The destination follows transferType and
    // the death certificate follows deathType of the active type, so an unticked row keeps every
    // field disabled whatever its type.
    const bool marked = m_current >= 0 && m_rows.at(m_current).marked;
    pnlAlta->setEnabled(marked);
    const int type = QXLkpCD_TIPO_ALTA->ActiveRecord() ? QXLkpCD_TIPO_ALTA->intCode() : 0;
    m_destino->setFieldsEnabled(marked && EmergencyCareReturn::transferType(type));
    edtDocObito->setEnabled(marked && EmergencyCareReturn::deathType(type));
}

void TfrmRetornaProntoAtendimentoInternacao::dischargeTypeFound()
{
    // Finding the type during panelFromRow only shows a stored value, so nothing is saved or
    // focused then.
    if (m_filling)
        return;
    panelToRow();
    updatePanelState();
    // Focus goes to the death certificate when the type asks for one, and otherwise to the
    // discharge date.
    CheckSequence::focus(edtDocObito->isEnabled() ? static_cast<QWidget *>(edtDocObito) : QXMaskEdtDT_ALTA);
}

void TfrmRetornaProntoAtendimentoInternacao::toggleRow(int row)
{
    // Rows outside the list are ignored.
    if (row < 0 || row >= m_rows.size())
        return;
    // A click on another row first saves the panel into the old row and then loads the new one, so
    // the tick below and the panel refer to the same row.
    if (row != m_current) {
        panelToRow();
        m_current = row;
        panelFromRow();
    }
    EmergencyReturnRow &r = m_rows[row];
    // Only ticking needs canMark's approval; a refusal is shown and the row stays unticked.
    // Unticking is always allowed.
    if (!r.marked) {
        if (const auto refusal = m_return.canMark(r)) {
            Dialogs::recusa(*refusal, this);
            return;
        }
    }
    r.marked = !r.marked;
    // Keeps m_modified equal to the number of ticked rows: ticking two rows and unticking one
    // leaves 1.
    m_modified += r.marked ? 1 : -1;
    {
        const QScopedValueRollback<bool> filling(m_filling, true);
        grdRetorno->item(row, ColumnReturn)->setCheckState(r.marked ? Qt::Checked : Qt::Unchecked);
    }
    updateStatus();
    if (r.marked) {
        // A newly ticked row shows its stored moment, or now, ready to be stored with the OK
        // button.
        const QDateTime at = r.dischargeAt.isValid() ? r.dischargeAt : QDateTime::currentDateTime();
        QXMaskEdtDT_ALTA->setDate(at.date());
        QXMaskEdtHR_ALTA->setTime(at.time());
    }
    updatePanelState();
    if (r.marked)
        CheckSequence::focus(QXLkpCD_TIPO_ALTA->codeEdit());
}

void TfrmRetornaProntoAtendimentoInternacao::storeMoment()
{
    // Needs a current row.
    if (m_current < 0)
        return;
    panelToRow();
    // The typed date and time become the row's discharge moment; this is the only place that
    // writes dischargeAt.
    m_rows[m_current].dischargeAt = UnionDateTime(QXMaskEdtDT_ALTA->text(), QXMaskEdtHR_ALTA->text());
    CheckSequence::focus(grdRetorno);
}

void TfrmRetornaProntoAtendimentoInternacao::btnConfirmaClick()
{
    // Saves the current panel first, so what was typed for the last row reaches m_rows before the
    // rows are sent.
    panelToRow();
    if (!Dialogs::question(EmergencyCareReturn::ConfirmQuestion.arg(searchStatus(), modifiedStatus()), {}, this))
        return;
    EmergencyReturnResult result;
    {
        ButtonsBusy busy({btnConfirma, btnCancela});
        // Only the confirm call keeps the buttons busy; the question above is answered while they
        // are free.
        result = m_return.confirm(m_rows);
    }
    if (result.refusal) {
        Dialogs::recusa(*result.refusal, this);
        if (result.returned == 0)
            return; // nothing written: the marks and what was typed stay
        // The rows returned leave the grid; the refused one and those after
        // it stay as typed.
        int done = result.returned;
        // Erases the first result.returned ticked rows in list order. For example, ticks on rows
        // 1, 3 and 4 with returned 2 erase rows 1 and 3, m_modified goes from 3 to 1, and row 4
        // stays ticked.
        for (auto it = m_rows.begin(); done > 0 && it != m_rows.end();) {
            if (it->marked) {
                it = m_rows.erase(it);
                --done;
                --m_modified;
            } else {
                ++it;
            }
        }
        // The old index no longer fits the shorter list. The grid is rebuilt, and the panel is
        // reloaded for whichever row is current, or disabled when there is none.
        m_current = -1;
        showRows();
        updateStatus();
        if (!m_rows.isEmpty())
            grdRetorno->setCurrentCell(0, 0);
        panelFromRow();
        return;
    }
    // Export failures do not undo the return: they are only reported, and the screen starts again.
    if (!result.exportFailures.isEmpty())
        Dialogs::warning(QStringLiteral("O retorno foi gravado, mas a conta SUS não pôde ser atualizada agora:\r\n%1")
                             .arg(result.exportFailures.join(QStringLiteral("\r\n"))),
                         windowTitle(), this);
    reset();
}

void TfrmRetornaProntoAtendimentoInternacao::btnCancelaClick()
{
    // Drops the list and every tick without asking or writing anything.
    reset();
}

} // namespace corvalis
