/*
 * Confirms an admission from the screen's request. Inside one transaction it writes the
 * medical-record number, the phone and card when their fields were open, and the admission through
 * AdmissionMovements. Once that is committed it prints the post-admission forms through
 * PostAdmissionPrinting, and keeps a print failure as text instead of throwing it.
 */
#include "AdmitPatient.h"

#include "AdmissionMovements.h"
#include "FormPrinter.h"
#include "MedicalRecordOperations.h"
#include "PostAdmissionPrinting.h"
#include "db/DatabaseError.h"
#include "db/LockRetry.h"
#include "db/TFrmConecta.h"

namespace corvalis {

AdmitPatient::AdmitPatient(TFrmConecta &conecta, int userCode, FormPrinter *printer)
    : m_conecta(conecta)
    , m_userCode(userCode)
    , m_printer(printer)
{ }

int AdmitPatient::confirmar(const AdmissionRequest &r)
{
    Connection &c = m_conecta.SQLCnPrincipal();
    // The transaction is opened, used and committed inside the lambda, so each run of it starts
    // from nothing written.
    const int internacao = retryOnLockConflict(c, [&] {
        Transaction transaction(c);
        MedicalRecordOperations records(m_conecta);
        records.UpdateProntuarioCliente(r.prontuario, r.paciente);
        if (r.gravarTelefone)
            records.UpdateTelefoneCliente(r.paciente, r.telefone);
        // Built without a printer, with the printing flag set to false, so no form is printed
        // before the commit.
        const int code = AdmissionMovements(c, m_userCode)
                             .NovaInternacao(r.paciente, r.convenio, r.especialidade, r.medico, r.setor, r.quarto,
                                             r.leito, r.momento, false, r.tipoInternamento);
        if (r.gravarCartao) {
            // Matched on patient and insurer, so an existing card for that pair is overwritten
            // rather than duplicated.
            c.execute(QStringLiteral("UPDATE OR INSERT INTO INT_CONVENIOS_CLIENTE (CD_CLIENTE, CD_CONVENIO, MATRICULA, "
                                     "NM_TITULAR) VALUES (?, ?, ?, 'O MESMO') MATCHING (CD_CLIENTE, CD_CONVENIO)"),
                      {r.paciente, r.convenio, r.matricula.trimmed()});
        }
        transaction.commit();
        return code;
    });
    // Cleared on every call, so a problem from an earlier confirmation never shows with this one.
    m_printingProblem.clear();
    if (r.gerarImpressos && m_printer) {
        // Only these two failures are caught. Any other exception propagates even though the
        // admission is already committed.
        try {
            PostAdmissionPrinting(c, *m_printer).imprimir(internacao, r.convenio, r.especialidade, r.tipoInternamento);
        } catch (const FormPrintingFailed &failed) {
            m_printingProblem = failed.message();
        } catch (const DatabaseError &error) {
            m_printingProblem = error.message();
        }
    }
    return internacao;
}

} // namespace corvalis
