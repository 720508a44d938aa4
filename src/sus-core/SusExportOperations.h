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
    // Removes the admission's account when its insurer is SUS and
    // FL_EXPORTA_SUS is "T"; otherwise does nothing.
    void ExcluiExportacaoSUS(int CD_INTERNACAO, int CD_CONVENIO);

    // Whether a discharge being undone must remove the admission's account:
    // the insurer is SUS and FL_EXPORTA_SUS is "T".
    static bool removeExportacao(Connection &principal, int cdConvenio);

    // Applies what is owed for one admission. Answers an empty text when the
    // SUS database holds what the main database says, else why not (the
    // change stays owed).
    QString sincronizar(int cdInternamento);
    // Applies every owed change (at start-up, on the export screen); answers
    // how many are still owed.
    int SincronizarPendentes();

private:
    TFrmConecta &m_conecta;
};

} // namespace corvalis
