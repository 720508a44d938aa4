#pragma once

#include "TfrmModeloRelatorio.h"

namespace corvalis {

class ReportRadioGroup;

// The admissions of a period with procedure and diagnosis, narrowed by
// physicians, patients, cities, insurers, procedures and diagnoses, in one
// of three layouts.
class TfrmRelIntProcCid : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    explicit TfrmRelIntProcCid(Session &session, QWidget *parent = nullptr, const QVariantMap &arguments = {});

    ReportRadioGroup *layoutChoice() const { return m_layout; }

private:
    ReportRadioGroup *m_layout = nullptr;
};

} // namespace corvalis
