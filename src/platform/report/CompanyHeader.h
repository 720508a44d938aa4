#pragma once

#include "RowView.h"

namespace corvalis {

class Connection;

// The hospital's record (EMPRESA, code 1) as the reports print it: the
// three header lines, the name, CNPJ and CNES, and whether forms carry the
// admission's bar code.
struct CompanyHeader
{
    QString empresa; // first header line: the name
    QString endereco; // second: the address
    QString documentos; // third: registration documents
    QString nome;
    QString cnpj;
    QString cnes;
    bool codigoBarras = false;

    // Header lines set in the record win; missing ones are made from its
    // name, address and documents.
    static CompanyHeader read(Connection &connection);

    // EMPRESA, ENDERECO and DOCUMENTOS.
    void fill(ReportVariables &variables) const;
};

} // namespace corvalis
