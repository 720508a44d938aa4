#pragma once

#include <QString>

namespace corvalis {

class Connection;
class TFrmConecta;

// The export operations the screens call, on the workstation's two
// connections (the SUS one is opened when first needed, so a SUS database out
// of reach never stops work on the main one).
class SusExportOperations
{
public:
    explicit SusExportOperations(TFrmConecta &conecta);

    // Writes the admission as an account into the SUS billing database,
    // replacing an earlier one. A failure raises DatabaseError; the export
    // then stays owed and is finished by the next synchronisation.
    void ExportaSus(int CD_INTERNAMENTO);
    // Removes the admission's account when its insurer is SUS; otherwise
    // does nothing. (An account exists exactly while its admission is a
    // discharged SUS admission, whatever FL_EXPORTA_SUS says.)
    void ExcluiExportacaoSUS(int CD_INTERNACAO, int CD_CONVENIO);

    enum class TakeUp {
        No, // no account, or one the billing side has not taken up
        Yes, // taken up: it may no longer be removed by undoing the discharge
        Unknown, // there is (or may be) an account and the SUS database cannot be asked
    };
    // Whether the billing side has taken up the admission's account in the
    // SUS database. The SUS database is asked only when the main database's
    // ledger says it holds, or is owed, an account. Undoing a discharge on
    // Unknown would owe a removal the SUS database may refuse later, leaving
    // a billable account on a reopened admission.
    TakeUp accountTakenUp(int cdInternamento);

    // Applies what is owed for one admission. Answers an empty text when the
    // SUS database holds what the main database says, else why not (the
    // change stays owed).
    QString synchronize(int cdInternamento);
    // Applies every owed change (at start-up, on the export screen); answers
    // how many are still owed.
    int SincronizarPendentes();

private:
    TFrmConecta &m_conecta;
};

} // namespace corvalis
