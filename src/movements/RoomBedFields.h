#pragma once

#include "services/Recusa.h"

#include <QList>
#include <QWidget>

#include <utility>

class QLineEdit;
class QToolButton;

namespace corvalis {

class AdmissionPatientPanel;
class Session;
class TQXLockup;

// The room and bed of an admission screen: "Quarto:" with its button (or
// F6) opening the free-bed search at the moment of the search, "Leito:",
// the room type and the two descriptions. Room and bed come from the search
// together, so the bed always belongs to the room: typing in the room field
// clears both, as on the admission screen.
class RoomBedFields : public QWidget
{
    Q_OBJECT
public:
    RoomBedFields(Session &session, QWidget *owner);

    int room() const;
    int bed() const;
    QLineEdit *roomField() const { return QXDBEdtBtnCD_QUARTO; }
    // The pair's part of a screen's field map: the bed comes from the
    // room's search, so a refused bed focuses the room.
    QList<std::pair<Recusa::Campo, QWidget *>> fieldMap() const;

    // The room and bed the admission is in, with their descriptions.
    void display(int quarto, int leito, const QString &nmQuarto, const QString &nmLeito);
    // The same, read from the admission the panel found.
    void display(const AdmissionPatientPanel &cliente);
    void clear();
    void setReadOnly(bool readOnly);

    // Opens the free-bed search (F6 or the button).
    void search();

    // The sector of the room shown, 0 without one: the sector in force is
    // always the room's.
    int sectorOfRoom() const;
    // Fills the sector lookup from the room each time a bed is chosen.
    void fillSector(TQXLockup *sector);

signals:
    // A bed was chosen in the search.
    void chosen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showType();

    Session &m_session;
    QWidget *m_owner = nullptr;
    QLineEdit *QXDBEdtBtnCD_QUARTO = nullptr;
    QToolButton *btnPesquisaQuarto = nullptr;
    QLineEdit *QXDBEdtBtnLEITO = nullptr;
    QLineEdit *edtTipoQuarto = nullptr;
    QLineEdit *qxEdtDescQuarto = nullptr;
    QLineEdit *qxEdtDescLeito = nullptr;
};

} // namespace corvalis
