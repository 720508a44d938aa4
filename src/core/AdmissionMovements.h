#pragma once

#include <QDateTime>
#include <QString>

namespace corvalis {

class Connection;
class FormPrinter;

// The operations that open, move, correct and date admissions. Each writes
// in one transaction: all of it or nothing. Moving a patient into a bed
// locks the bed and checks it again inside that transaction, so two
// workstations can never put two patients in one bed; a bed taken meanwhile
// is refused with AdmissionRefused.
class AdmissionMovements
{
public:
    // The printer may be null: nothing is printed then.
    AdmissionMovements(Connection &connection, int userCode, FormPrinter *printer = nullptr);

    // A new admission with its three opening movements (physician, sector,
    // room and bed) and its snapshot; then, when GerarImpressos, the printing
    // step. CD_TP_INTERNAMENTO 0 leaves the admission without type. Answers
    // the new admission code.
    int NovaInternacao(int CD_PACIENTE, int CD_CONVENIO, int CD_ESPECIALIDADE, int CD_MEDICO, int CD_SETOR,
                       int CD_QUARTO, int LEITO, const QDateTime &DT_INTERNACAO, bool GerarImpressos,
                       int CD_TP_INTERNAMENTO);

    // Records what changed as history, dated at the moment of the transfer
    // (now when none is given). With nothing changed nothing is written.
    int TransfereInternacao(int CD_INTERNACAO, int CD_CONVENIO, int CD_ESPECIALIDADE, int CD_MEDICO, int CD_SETOR,
                            int CD_QUARTO, int LEITO, const QDateTime &DT_MOVIMENTO = {});

    // Corrections without history: the current rows are changed in place and
    // their DT_MOVIMENTO is kept. A new bed must be free from the moment the
    // corrected movement took effect.
    void EditaInternacao(int CD_INTERNACAO, int CD_CONVENIO, int CD_ESPECIALIDADE, int CD_MEDICO, int CD_SETOR,
                         int CD_QUARTO, int LEITO, const QDateTime &DT_INTERNACAO = {});

    void GravaDataAlta(int CD_INTERNACAO, const QDateTime &DT_ALTA);

    // The shared write of a new admission (code 0) and of a transfer.
    int GravaInternacao(int CD_INTERNACAO, int CD_PACIENTE, int CD_CONVENIO, int CD_ESPECIALIDADE, int CD_MEDICO,
                        int CD_SETOR, int CD_QUARTO, int LEITO, const QDateTime &momento, bool GerarImpressos,
                        int CD_TP_INTERNAMENTO);

    // Corrections after discharge.
    void AlteraConvenioInternacao(int cdInternacao, int cdConvenio);
    void AlteraEspecialidadeInternacao(int cdInternacao, int cdEspecialidade);
    void AlteraMedicoInternacao(int cdInternacao, int cdMedico);
    void AlteraDataAlta(int cdInternacao, int cdAlta, const QDateTime &dtAlta);
    void AlteraTipoAlta(int cdAlta, int cdTipoAlta, const QString &nrDocObito);
    // Inserts (idExistente 0) or updates the destination of a discharge by
    // transfer to another institution; answers the row's ID.
    int GravaAltaTransferencia(int cdAlta, int cdCidade, int idExistente, const QString &motivo,
                               const QString &entidade);

    // Moments of movements, snapshots and discharges are kept to the minute.
    static QDateTime minuto(const QDateTime &moment);

    // The sector in force is always the sector of the room: a room of
    // another sector is refused.
    static bool roomInSector(Connection &connection, int room, int sector);

    // Inside the caller's transaction: locks the bed and refuses it
    // (AdmissionRefused) unless it is free at the moment and no other stay
    // begins in it later; the admission's own stay does not count.
    void garantirLeitoLivre(int quarto, int leito, const QDateTime &momento, int internacaoPropria);

private:
    int novaInternacao(int paciente, int convenio, int especialidade, int medico, int setor, int quarto, int leito,
                       const QDateTime &momento, int tipo);
    int transfere(int internacao, int convenio, int especialidade, int medico, int setor, int quarto, int leito,
                  const QDateTime &momento);
    void inserirMovimento(int internacao, const QString &tipo, int valor1, const QVariant &valor2,
                          const QDateTime &momento, int &log);

    Connection &m_connection;
    int m_userCode;
    FormPrinter *m_printer;
};

} // namespace corvalis
