#pragma once

#include "AdmissionBookReport.h"
#include "TfrmModeloRelatorio.h"

class QComboBox;

namespace corvalis {

// The admission books' screen: the year list "Ano do relatório:" with the
// years that have admissions in the book's tables, and the two buttons.
class AdmissionBookScreen : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    QComboBox *yearList() const { return m_year; }

protected:
    AdmissionBookScreen(Session &session, AdmissionBookReport::Kind kind, QWidget *parent);

private:
    QComboBox *m_year = nullptr;
};

} // namespace corvalis
