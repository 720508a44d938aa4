#pragma once

#include <QString>

#include <memory>

namespace corvalis {

class ReportType;

// Registers every report and form of the program with the report registry,
// by screen class name: the listings of the report menu, the clinical and
// SUS forms and every numbered form of the form set. Called once at start
// by the program and by corvalis-admin. Report families added later put
// their own registration call here.
class ReportCatalog
{
public:
    static void registerAll();

    // The report of a print operation of the admission core ("Imprime51",
    // "ImprimeLaudoSUS", "ImprimeMudancaProcedimentoSUS",
    // "ImprimeLaudoMedicoAIH"), or nullptr for a name with no printout
    // ("Imprime01" to "Imprime03" among them).
    static std::unique_ptr<ReportType> forOperation(const QString &operation);

private:
    static void registerListings();
    static void registerForms();
    // The period reports with record selections and the admission books.
    static void registerPeriodReports();
};

} // namespace corvalis
