#pragma once

#include "data/PesquisaClientesQuery.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace corvalis {

class Session;
class TQXGrid;

// The patient search every screen opens from its patient or admission
// field. The caller says where the answer goes (a patient-code field, an
// admission-code field, or both) and which patients are offered: every
// patient, the patients in hospital now (each with the admission code), or
// the recent discharges; with a sex restriction, the patient-status setting
// and a message line of its own.
//
//     TfrmPesquisaClientesNovo::Opcoes o;
//     o.alvoInternacao = QXLkpCD_INTERNACAO; // gets the admission code
//     o.filtro = TFiltroPesquisaCliente::Internados;
//     TfrmPesquisaClientesNovo::search(session(), this, o);
class TfrmPesquisaClientesNovo : public QDialog
{
    Q_OBJECT
public:
    struct Opcoes
    {
        QWidget *alvoCliente = nullptr; // receives REGISTRO
        QWidget *alvoInternacao = nullptr; // receives CD_INTERNAMENTO
        TFiltroPesquisaCliente filtro = TFiltroPesquisaCliente::Todos;
        TSexoPesquisa sexo = TSexoPesquisa::Todos;
        QString mensagem;
        TStatusClientePesquisa status = TStatusClientePesquisa::Ativos;
        // Altas: discharges of the last days; -1 takes the return window
        // (FL_QT_DIAS_RETORNO_ALTA) plus 20 days.
        int diasAltas = -1;
    };

    TfrmPesquisaClientesNovo(Session &session, QWidget *owner, const Opcoes &opcoes);

    // Shows the search modally; true when a patient was chosen (and written
    // into the targets).
    static bool search(Session &session, QWidget *owner, const Opcoes &opcoes);

    // Lists the patients for the typed text.
    void search();
    // Writes the current row into the targets and closes; false on an empty list.
    bool choose();
    int chosenRecord() const { return m_registro; }
    int chosenAdmission() const { return m_internacao; }

    TQXGrid *grid() const { return m_grid; }
    QLineEdit *text() const { return m_text; }
    QComboBox *searchFieldBox() const { return m_field; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpColumns();

    Session &m_session;
    Opcoes m_opcoes;
    PesquisaClientesQuery m_query;
    QComboBox *m_field = nullptr;
    QLineEdit *m_text = nullptr;
    QCheckBox *m_anywhere = nullptr;
    TQXGrid *m_grid = nullptr;
    QLabel *m_count = nullptr;
    int m_registro = 0;
    int m_internacao = 0;
};

} // namespace corvalis
