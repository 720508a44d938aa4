/*
 * Provides the room and bed fields of the admission screens. The room code is filled through the
 * free-bed search, which is handed the four boxes. After a choice, the room type is read from the
 * room data and chosen is emitted. Any typing in the room code clears every box, so a room never
 * stands without its bed. fillSector ties chosen to a sector lookup, and fieldMap tells the screen
 * where to focus for room and bed refusals.
 */
#include "RoomBedFields.h"

#include "AdmissionPatientPanel.h"

#include "ScreenFields.h"

#include "AdmissionScreenQueries.h"
#include "TfrmPesquisaQuartoLeitoInternamento.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace corvalis {

using ScreenFields::lineEdit;

RoomBedFields::RoomBedFields(Session &session, QWidget *owner)
    : QWidget(owner)
    , m_session(session)
    , m_owner(owner)
{
    setObjectName(QStringLiteral("RoomBedFields"));
    QXDBEdtBtnCD_QUARTO = new QLineEdit(this);
    QXDBEdtBtnCD_QUARTO->setObjectName(QStringLiteral("QXDBEdtBtnCD_QUARTO"));
    QXDBEdtBtnCD_QUARTO->setMaximumWidth(90);
    btnPesquisaQuarto = new QToolButton(this);
    btnPesquisaQuarto->setObjectName(QStringLiteral("btnPesquisaQuarto"));
    btnPesquisaQuarto->setText(QStringLiteral("..."));
    btnPesquisaQuarto->setToolTip(QStringLiteral("Pesquisar leitos livres (F6)"));
    // The button takes no focus, so Tab does not stop on it.
    btnPesquisaQuarto->setFocusPolicy(Qt::NoFocus);
    // Filled only by the search.
    QXDBEdtBtnLEITO = lineEdit(this, "QXDBEdtBtnLEITO");
    QXDBEdtBtnLEITO->setMaximumWidth(60);
    edtTipoQuarto = lineEdit(this, "edtTipoQuarto");
    qxEdtDescQuarto = lineEdit(this, "qxEdtDescQuarto");
    qxEdtDescLeito = lineEdit(this, "qxEdtDescLeito");

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *quarto = new QHBoxLayout;
    quarto->addWidget(QXDBEdtBtnCD_QUARTO);
    quarto->addWidget(btnPesquisaQuarto);
    grid->addWidget(new QLabel(QStringLiteral("Quarto:"), this), 0, 0);
    grid->addLayout(quarto, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Leito:"), this), 0, 2);
    grid->addWidget(QXDBEdtBtnLEITO, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Tipo do Quarto:"), this), 0, 4);
    grid->addWidget(edtTipoQuarto, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("Descrição do Quarto:"), this), 1, 0);
    grid->addWidget(qxEdtDescQuarto, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Descrição do Leito:"), this), 1, 3);
    grid->addWidget(qxEdtDescLeito, 1, 4, 1, 2);
    grid->setColumnStretch(5, 1);

    // Clicks run inside the error boundary, while F6 on the room code reaches search through the
    // filter below.
    ErrorBoundary::connect(btnPesquisaQuarto, &QToolButton::clicked, this, [this] { search(); });
    QXDBEdtBtnCD_QUARTO->installEventFilter(this);
}

int RoomBedFields::room() const
{
    // Empty or non-numeric text gives 0, which sectorOfRoom and showType treat as no room.
    return QXDBEdtBtnCD_QUARTO->text().trimmed().toInt();
}

int RoomBedFields::bed() const
{
    return QXDBEdtBtnLEITO->text().trimmed().toInt();
}

void RoomBedFields::display(const AdmissionPatientPanel &cliente)
{
    display(cliente.detail(QStringLiteral("CD_QUARTO")).toInt(), cliente.detail(QStringLiteral("LEITO")).toInt(),
            cliente.detail(QStringLiteral("NM_QUARTO")).toString(),
            cliente.detail(QStringLiteral("NM_LEITO")).toString());
}

void RoomBedFields::display(int quarto, int leito, const QString &nmQuarto, const QString &nmLeito)
{
    // A code of 0 or less shows as an empty box rather than "0".
    QXDBEdtBtnCD_QUARTO->setText(quarto > 0 ? QString::number(quarto) : QString());
    QXDBEdtBtnLEITO->setText(leito > 0 ? QString::number(leito) : QString());
    qxEdtDescQuarto->setText(nmQuarto);
    qxEdtDescLeito->setText(nmLeito);
    showType();
}

void RoomBedFields::clear()
{
    for (QLineEdit *edit : {QXDBEdtBtnCD_QUARTO, QXDBEdtBtnLEITO, edtTipoQuarto, qxEdtDescQuarto, qxEdtDescLeito})
        edit->clear();
}

void RoomBedFields::setReadOnly(bool readOnly)
{
    QXDBEdtBtnCD_QUARTO->setReadOnly(readOnly);
    QXDBEdtBtnCD_QUARTO->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    btnPesquisaQuarto->setEnabled(!readOnly);
}

void RoomBedFields::search()
{
    // A read-only room also blocks the search, whether it is reached by the button or by F6.
    if (QXDBEdtBtnCD_QUARTO->isReadOnly())
        return;
    bool escolheu = false;
    {
        ButtonsBusy busy({});
        escolheu = TfrmPesquisaQuartoLeitoInternamento::search(m_session, m_owner, qxEdtDescLeito, qxEdtDescQuarto,
                                                               QXDBEdtBtnLEITO, QXDBEdtBtnCD_QUARTO,
                                                               QDateTime::currentDateTime());
    }
    if (escolheu) {
        showType();
        emit chosen();
    }
    // Focus returns to the room code whether or not a bed was chosen.
    CheckSequence::focus(QXDBEdtBtnCD_QUARTO);
}

int RoomBedFields::sectorOfRoom() const
{
    const int codigo = room();
    if (codigo < 1)
        return 0;
    // The sector is the CD_SETOR of the first row of the room data.
    return AdmissionScreenQueries(m_session.conecta().SQLCnPrincipal())
        .roomData(codigo)
        .value(0, QStringLiteral("CD_SETOR"))
        .toInt();
}

void RoomBedFields::fillSector(TQXLockup *sector)
{
    // Each call adds another connection, so the sector is refreshed after every choice from the
    // search.
    ErrorBoundary::connect(this, &RoomBedFields::chosen, sector, [this, sector] {
        const int setor = sectorOfRoom();
        // A room without a sector leaves the sector lookup as it was.
        if (setor < 1)
            return;
        sector->setCode(setor);
        sector->FindRecord();
    });
}

void RoomBedFields::showType()
{
    const int codigo = room();
    // Without a room, the type box is emptied and no query is made.
    if (codigo < 1) {
        edtTipoQuarto->clear();
        return;
    }
    const RowSet dados = AdmissionScreenQueries(m_session.conecta().SQLCnPrincipal()).roomData(codigo);
    edtTipoQuarto->setText(dados.value(0, QStringLiteral("NM_TIPO_QUARTO")).toString());
}

bool RoomBedFields::eventFilter(QObject *watched, QEvent *event)
{
    // Only key presses on the editable room code are handled here; everything else goes to the
    // base filter.
    if (watched == QXDBEdtBtnCD_QUARTO && event->type() == QEvent::KeyPress && !QXDBEdtBtnCD_QUARTO->isReadOnly()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_F6:
            search();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Navigation keys and Escape pass on to the field and the screen unchanged.
            return false;
        default:
            // Rooms come from the search, so the bed always fits the room.
            if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
                // Printable keys, Backspace and Delete empty all five boxes and are swallowed, so
                // typing never changes the code. Arrows and other keys pass through.
                clear();
                return true;
            }
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QList<std::pair<Recusa::Campo, QWidget *>> RoomBedFields::fieldMap() const
{
    // Both room and bed refusals focus the room code, since the bed box is filled only by the
    // search.
    return {{Recusa::Campo::Quarto, QXDBEdtBtnCD_QUARTO}, {Recusa::Campo::Leito, QXDBEdtBtnCD_QUARTO}};
}

} // namespace corvalis
