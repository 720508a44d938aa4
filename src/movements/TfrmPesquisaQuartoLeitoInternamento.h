#pragma once

#include <QDateTime>
#include <QDialog>
#include <QPointer>

class QLabel;

namespace corvalis {

class Session;
class TQXGrid;

// "Pesquisa de leitos": the beds free at a moment. Choosing one writes its
// room, bed and their names into the calling screen's fields and closes.
class TfrmPesquisaQuartoLeitoInternamento : public QDialog
{
    Q_OBJECT
public:
    // The name fields may be null.
    TfrmPesquisaQuartoLeitoInternamento(Session &session, QWidget *owner, QWidget *nomeLeito, QWidget *nomeQuarto,
                                        QWidget *leito, QWidget *quarto, const QDateTime &momento);

    // Shows the search modally; true when a bed was chosen.
    static bool search(Session &session, QWidget *owner, QWidget *nomeLeito, QWidget *nomeQuarto, QWidget *leito,
                       QWidget *quarto, const QDateTime &momento);

    // Lists the free beds (done when the search is shown).
    void loadList();
    // Writes the row into the caller's fields and closes; false on an empty list.
    bool choose(int row);
    TQXGrid *grid() const { return m_grid; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Session &m_session;
    QPointer<QWidget> m_nomeLeito;
    QPointer<QWidget> m_nomeQuarto;
    QPointer<QWidget> m_leito;
    QPointer<QWidget> m_quarto;
    QDateTime m_momento;
    TQXGrid *m_grid = nullptr;
    QLabel *m_total = nullptr;
    bool m_aberta = false;
};

} // namespace corvalis
