#pragma once

#include "ReportSection.h"

namespace corvalis {

// Columns and cells several reports print the same way.
namespace ReportColumns {

// "0000123 - MARIA DA SILVA": a code zero-padded, a hyphen and the name.
ReportCell codeAndName(const QString &codeColumn, const QString &nameColumn, int digits = 7);
// "101 / 2": room and bed names (codes when there is no name).
ReportCell roomAndBed(const QString &roomColumn = QStringLiteral("NM_QUARTO"),
                      const QString &bedColumn = QStringLiteral("NM_LEITO"),
                      const QString &roomCodeColumn = QStringLiteral("CD_QUARTO"),
                      const QString &bedCodeColumn = QStringLiteral("LEITO"));
// A text column, or "NÃO INFORMADO" when it is empty.
ReportCell orNotInformed(const QString &column, const QString &missing = QStringLiteral("NÃO INFORMADO"));
// The text in name case: "HOSPITAL SÃO LUCAS" gives "Hospital São Lucas" (Portuguese particles kept small).
QString nameCase(const QString &text);

} // namespace ReportColumns

} // namespace corvalis
