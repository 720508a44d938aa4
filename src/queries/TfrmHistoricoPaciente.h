#pragma once

#include "db/RowSet.h"
#include "ui/TfrmModeloMdiChild.h"

#include <QMap>

class QAction;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace corvalis {

class TQXGrid;
class TQXLockup;

// "Histórico do cliente": read-only, everything the desk recorded about one
// patient: the patient's data, the in-patient admissions and, for the
// chosen admission, its beds, physicians, discharges and returns (with the
// transfer details), births, diagnoses and infection-control procedure.
// A SUS admission can be exported again to the SUS billing database from
// the admission list's context menu.
class TfrmHistoricoPaciente : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmHistoricoPaciente(Session &session, QWidget *parent = nullptr);

    TQXLockup *patient() const { return m_cliente; }
    QPushButton *historyButton() const { return btnHistorico; }
    TQXGrid *admissions() const { return grdInternacoes; }
    TQXGrid *roomsAndBeds() const { return grdQuartos; }
    TQXGrid *physicians() const { return grdMedicos; }
    TQXGrid *discharges() const { return grdAltas; }
    TQXGrid *births() const { return grdPartos; }
    QTabWidget *tabs() const { return m_abas; }
    QAction *exportSus() const { return actExportarSUS; }
    // The text of a read-only field by its object name ("edtCID_PRIMARIO").
    QString field(const QString &name) const;
    // The five counters of the status bar, left to right.
    QStringList counters() const;

public slots:
    void btnHistoricoClick();
    void actExportarSUSExecute();

private:
    void reset();
    void patientFound();
    void patientNotFound();
    void patientInactive();
    void showPatient(int patient);
    void admissionChanged();
    void dischargeChanged();
    void updateCounters();
    QLineEdit *addField(QGridLayout *grid, int row, int column, const QString &label, const char *name);

    TQXLockup *m_cliente = nullptr;
    QPushButton *btnHistorico = nullptr;
    QMap<QString, QLineEdit *> m_fields;
    QTabWidget *m_abas = nullptr;
    QWidget *m_tabPartos = nullptr;
    TQXGrid *grdInternacoes = nullptr;
    TQXGrid *grdQuartos = nullptr;
    TQXGrid *grdMedicos = nullptr;
    TQXGrid *grdAltas = nullptr;
    TQXGrid *grdPartos = nullptr;
    QAction *actExportarSUS = nullptr;
    QList<QLabel *> m_counters;
};

} // namespace corvalis
