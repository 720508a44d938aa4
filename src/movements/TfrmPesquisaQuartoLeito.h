#pragma once

#include "types/QxTypes.h"

#include <QDateTime>
#include <QDialog>
#include <QPointer>

namespace corvalis {

class Session;
class TQXGrid;

// "Consulta de leitos": per sector, how many beds are in each state at a
// moment, and the beds of the chosen sector, restricted to one state when
// the caller asks. Choosing a bed writes it into the caller's fields.
class TfrmPesquisaQuartoLeito : public QDialog
{
    Q_OBJECT
public:
    // The name fields may be null.
    TfrmPesquisaQuartoLeito(Session &session, QWidget *owner, TQuartoLeitoPesquisa modo, const QDateTime &momento,
                            QWidget *nomeLeito, QWidget *nomeQuarto, QWidget *leito, QWidget *quarto);

    static bool search(Session &session, QWidget *owner, TQuartoLeitoPesquisa modo, const QDateTime &momento,
                       QWidget *leito, QWidget *quarto, QWidget *nomeLeito = nullptr, QWidget *nomeQuarto = nullptr);

    // Builds the sector list for the mode and the moment and opens both lists.
    void loadList();
    bool choose(int row);
    TQXGrid *sectors() const { return m_master; }
    TQXGrid *beds() const { return m_detail; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadBeds();

    Session &m_session;
    TQuartoLeitoPesquisa m_modo;
    QDateTime m_momento;
    QPointer<QWidget> m_nomeLeito;
    QPointer<QWidget> m_nomeQuarto;
    QPointer<QWidget> m_leito;
    QPointer<QWidget> m_quarto;
    TQXGrid *m_master = nullptr;
    TQXGrid *m_detail = nullptr;
    bool m_aberta = false;
};

} // namespace corvalis
