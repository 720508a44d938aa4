#pragma once

#include "ReportType.h"

namespace corvalis {

// A numbered form of the form set ("impresso") printed for one admission:
// the admission's identification block, then the form's own fields for
// hand entry (prescription grids, evolution sheets, consent terms with
// their signatures...), by the form's title. Values: CD_INTERNAMENTO.
class NumberedForm : public ReportType
{
public:
    explicit NumberedForm(int number);

    QString screenClass() const override;
    QString title() const override;
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    int number() const { return m_number; }
    // The bands of a form's own fields, by its title.
    static QList<ReportBand> body(const QString &title);

private:
    int m_number;
};

} // namespace corvalis
