#pragma once

#include <QString>

#include <memory>

namespace corvalis {

class ReportDocument;

// The rows of a report as an .xlsx workbook (libxlsxwriter): one sheet per
// section, a first row of column captions and then one row per detail
// row, numbers as numbers and moments as dates. A form's section, which
// has no columns, gives its dataset's columns as they are.
class ReportSpreadsheet
{
public:
    // Answers the number of detail rows written. Throws ReportError.
    static qsizetype write(const ReportDocument &document, const QString &path);
};

} // namespace corvalis
