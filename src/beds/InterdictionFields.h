#pragma once

#include "types/QxTypes.h"

#include <QDateTime>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QToolButton;

namespace corvalis {

class Session;

// What both interdiction screens share: the type selector ("LEITO",
// "QUARTO", "SETOR"), the room and bed filled by the room and bed search,
// and the room's type and sector shown beside them.
class InterdictionFields : public QObject
{
    Q_OBJECT
public:
    InterdictionFields(Session &session, QWidget *owner);

    QComboBox *type() const { return m_tipo; }
    QLineEdit *room() const { return m_quarto; }
    QToolButton *roomButton() const { return m_botaoQuarto; }
    QLineEdit *bed() const { return m_leito; }
    QLineEdit *roomType() const { return m_tipoQuarto; }
    QLineEdit *roomSector() const { return m_setorQuarto; }

    // 'L', 'Q' or 'S' (the first letter of the chosen item), 0 with none.
    char letter() const;
    int roomCode() const;
    int bedCode() const;
    // Opens the search listing beds in that mode at the moment, with the bed
    // as a target only when one is wanted; then shows the room's type and
    // sector. Answers whether a room was chosen.
    bool search(TQuartoLeitoPesquisa modo, const QDateTime &momento, bool comLeito);
    void showRoom();
    void clear();

private:
    Session &m_session;
    QWidget *m_owner;
    QComboBox *m_tipo = nullptr;
    QLineEdit *m_quarto = nullptr;
    QToolButton *m_botaoQuarto = nullptr;
    QLineEdit *m_leito = nullptr;
    QLineEdit *m_tipoQuarto = nullptr;
    QLineEdit *m_setorQuarto = nullptr;
};

} // namespace corvalis
