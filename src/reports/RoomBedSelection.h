#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace corvalis {

class ReportRadioGroup;
class Session;

// The rooms-and-beds dimension of the period reports: the radio group (all,
// only the selected), and a panel with the room and bed fields, the room
// search, "OK" that adds the pair and the list of chosen pairs (without
// repeats) with "Excluir" in its pop-up menu. With descriptions, the search
// writes "code | description" into the fields and only the part before the
// first "|" is read (a code typed without it counts as none).
class RoomBedSelection : public QWidget
{
    Q_OBJECT
public:
    RoomBedSelection(Session &session, const QString &caption, const QStringList &items,
                     std::function<QDateTime()> searchMoment, bool withDescriptions, QWidget *parent = nullptr);

    ReportRadioGroup *radio() const { return m_radio; }
    QLineEdit *roomField() const { return m_room; }
    QLineEdit *bedField() const { return m_bed; }
    QPushButton *okButton() const { return m_ok; }
    QTableWidget *grid() const { return m_grid; }

    // "OK": checks the pair and adds it; false when refused (message shown).
    bool add();
    // "Excluir": removes the current pair.
    void removeCurrent();
    void search();
    // Back to "all" when no pair is chosen.
    void settle();
    // The chosen pairs "101/1,102/2"; empty for all.
    QString pairs() const;

private:
    void setPanelEnabled(bool enabled);
    int codeOf(const QLineEdit *field) const;

    Session &m_session;
    std::function<QDateTime()> m_searchMoment;
    bool m_withDescriptions;
    ReportRadioGroup *m_radio = nullptr;
    QWidget *m_panel = nullptr;
    QLineEdit *m_room = nullptr;
    QLineEdit *m_bed = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_ok = nullptr;
    QTableWidget *m_grid = nullptr;
};

} // namespace corvalis
