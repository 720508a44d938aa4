#pragma once

#include "db/RowSet.h"

namespace corvalis {

class Connection;

// The search of patients by the number of their insurance card
// (TfrmPesquisaClienteCarteiraConvenio) without its screen.
class InsuranceCardSearchQuery
{
public:
    explicit InsuranceCardSearchQuery(Connection &connection);

    // The patients whose card of any insurer has the number, ignoring case,
    // blanks and the punctuation printed on cards ("123.456-7" finds
    // "1234567"): REGISTRO, NOME, NASCIMENTO, CD_CONVENIO, CONVENIO,
    // MATRICULA, by name. No digit or letter in the number finds nobody.
    RowSet patients(const QString &cardNumber);

    // The number as compared: upper case, only letters and digits.
    static QString normalized(const QString &cardNumber);

private:
    Connection &m_c;
};

} // namespace corvalis
