#pragma once

#include <QString>

namespace corvalis {

class Connection;

// The SUS export of one admission: its account in the SUS billing database.
//
// The two databases are separate, so no single transaction covers both.
// Instead the main database records every change owed to the SUS database
// (SusExportLedger) in the transaction of whatever caused it, and the SUS
// database records the version of the last change it took. Applying a change
// is idempotent and ordered by version; the main database calls the admission
// exported only once the SUS database has committed the account. A failure
// on either side, or a crash between the two commits, leaves the change owed,
// and the next call for the admission (or SincronizarPendentes, at start-up
// and on the export screen) finishes it after asking the SUS database which
// version it holds. So the two never disagree about an admission: either the
// change is in both or it is owed and in neither's confirmed state.
class TExportacaoSUS
{
public:
    struct Situacao
    {
        bool exportada = false; // the SUS database holds the account
        bool pendente = false; // a change is still owed to the SUS database
        int versao = 0;
        QString falha; // why the owed change has not been applied
    };

    TExportacaoSUS(Connection &principal, Connection &sus, int CD_INTERNAMENTO);

    // Writes the admission as an account, replacing an earlier one. Throws
    // DatabaseError when the SUS database does not take it (the export stays
    // owed).
    void Exportar();
    // Removes the admission's account. Throws like Exportar.
    void Excluir();
    // Applies the change owed for this admission, if any.
    void Sincronizar();
    // What the SUS database holds, after settling an owed change when it can
    // be reached.
    Situacao state();

    // Applies every owed change; answers how many are still owed.
    static int SincronizarPendentes(Connection &principal, Connection &sus);

private:
    Connection &m_principal;
    Connection &m_sus;
    int m_internamento;
};

} // namespace corvalis
