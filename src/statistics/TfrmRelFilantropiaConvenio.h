#pragma once

#include "TfrmModeloRelatorio.h"

class QComboBox;

namespace corvalis {

class ReportRadioGroup;

// Admissions per insurer of a year, month by month, or of one month.
class TfrmRelFilantropiaConvenio : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelFilantropiaConvenio(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});

private:
    void loadMonths();

    ReportRadioGroup *m_kind = nullptr;
    QComboBox *m_year = nullptr;
    QComboBox *m_month = nullptr;
};

} // namespace corvalis
