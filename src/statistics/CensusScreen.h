#pragma once

#include "CensusReport.h"
#include "TfrmModeloRelatorio.h"

class QLabel;
class QProgressBar;

namespace corvalis {

// The census screens: the date or month typed, "Visualizar", the timing
// label, the progress of the load and its status line.
class CensusScreen : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    CensusScreen(Session &session, CensusReport::Kind kind, QWidget *parent = nullptr);

    void generate(bool print, int copies = 1) override;

private:
    void setStatus(const QString &status);

    QLabel *m_timing = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace corvalis
