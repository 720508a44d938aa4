#pragma once

#include "ReportType.h"

namespace corvalis {

// The admission and discharge sheet of one admission of the previous
// system: the patient's identification, the stay (specialty, physician,
// insurer, room and bed, admission and exit with its kind) and the
// signature lines. Registered under both of the installation's form names.
class OldAdmissionSheetForm : public ReportType
{
public:
    explicit OldAdmissionSheetForm(QString screen = QStringLiteral("TfrmRel69Antigo"))
        : m_screen(std::move(screen))
    { }

    QString screenClass() const override { return m_screen; }
    QString title() const override { return QStringLiteral("Ficha de Internação e Alta"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

private:
    QString m_screen;
};

} // namespace corvalis
