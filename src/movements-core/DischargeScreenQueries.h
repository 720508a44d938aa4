#pragma once

#include "db/RowSet.h"

#include <QDate>
#include <QString>

namespace corvalis {

class Connection;

// What the discharge, return and post-discharge screens show of an
// admission beside the codes they edit.
class DischargeScreenQueries
{
public:
    // The diagnoses stored with the admission (INT_INTERNAMENTOS_AUX).
    struct Cids
    {
        QString cid1; // CID10_1
        QString cid2; // CID10_2
        QString obitoAssociada; // CID10_OBITO
        QString obitoMorte; // CID10_OBITO_MORTE
    };

    explicit DischargeScreenQueries(Connection &connection);

    // Every column of PP_INT_GET_DETALHES_INTERNACAO for the admission (no
    // row when it does not exist).
    RowSet details(int internacao);
    Cids cids(int internacao);
    // The procedure already chosen for the admission: the main item of its
    // SUS billing bulletin, or its infection-control procedure.
    QString procedure(int internacao, bool sus);

    // Whole years between the birth date and the date.
    static int GetIdade(const QDate &nascimento, const QDate &data);

private:
    Connection &m_c;
};

} // namespace corvalis
