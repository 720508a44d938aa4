#pragma once

#include "OldAdmissionSearchQuery.h"
#include "ui/TfrmModeloMdiChild.h"

#include <QMap>

class QLineEdit;
class QPushButton;

namespace corvalis {

class ReportType;
class TQXGrid;
class TQXLockup;

// "Pesquisar internações": one patient's admissions in the tables the
// previous system left, with their printouts: the admissions report, the
// bill of the selected admission, its admission and discharge sheet and its
// SUS report. The four buttons work only while the list has rows.
class TfrmPesqAntInternacoes : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmPesqAntInternacoes(Session &session, QWidget *parent = nullptr);

    TQXLockup *patientField() const { return m_patient; }
    TQXGrid *admissions() const { return m_admissions; }
    QLineEdit *headerField(const QString &column) const { return m_header.value(column); }
    QPushButton *printAdmissionsButton() const { return m_printAdmissions; }
    QPushButton *printBillButton() const { return m_printBill; }
    QPushButton *sheetButton() const { return m_sheet; }
    QPushButton *susReportButton() const { return m_susReport; }

    // Loads the patient's header and old admissions; false (message shown,
    // screen reset) when the patient's header has no row.
    bool loadPatient(int registro);
    void reset();

    void printAdmissions();
    void printBill();
    void printSheet();
    void printSusReport();

private:
    void setButtons();
    int selectedAdmission() const;
    // Previews the report of the values, telling the user what goes wrong.
    void preview(std::unique_ptr<ReportType> reportType, const QString &name, int code);

    OldAdmissionSearchQuery m_query;
    TQXLockup *m_patient = nullptr;
    TQXGrid *m_admissions = nullptr;
    QMap<QString, QLineEdit *> m_header;
    QPushButton *m_printAdmissions = nullptr;
    QPushButton *m_printBill = nullptr;
    QPushButton *m_sheet = nullptr;
    QPushButton *m_susReport = nullptr;
};

} // namespace corvalis
