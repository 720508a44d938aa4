#pragma once

#include "ReportType.h"

namespace corvalis {

// The yearly register of in-patients ("Livro de Clientes Internados"): the
// opening term, the legends of every code the register uses, the year's
// admissions one per line grouped by day, and the closing term with the
// number of pages. The current book reads the admission tables; the old
// one the tables the previous system left, with its codes printed in six
// digits. Value ANO: the year.
class AdmissionBookReport : public ReportType
{
public:
    enum class Kind { Current, Old };

    explicit AdmissionBookReport(Kind kind = Kind::Current)
        : m_kind(kind)
    { }

    QString screenClass() const override;
    QString title() const override { return QStringLiteral("Livro de Clientes Internados"); }
    QList<ReportParameter> parameters(const ReportContext &context) const override;
    std::optional<ReportRefusal> validate(const ReportValues &values, const ReportContext &context) const override;
    ReportDefinition build(const ReportValues &values, ReportContext &context) const override;

    // "CURITIBA , 05 de março de 2015": the city, a blank, then the date in full.
    static QString placeAndDate(const QString &city, const QDate &date);
    // The name of the physician whose code the configuration names as the
    // clinical director; empty when the value is not a code or no physician has it.
    static QString directorName(Connection &connection);
    // The years with admissions in the book's tables, latest first.
    QList<int> years(Connection &connection) const;

private:
    Kind m_kind;
};

} // namespace corvalis
