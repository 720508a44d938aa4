#pragma once

#include <QDateTime>
#include <QString>

namespace corvalis {

class FormPrinter;
class TFrmConecta;

// What the admission screen confirms.
struct AdmissionRequest
{
    int paciente = 0;
    QString prontuario; // the medical-record field's text, written as the patient's number
    bool gravarTelefone = false; // the phone field was open for editing
    QString telefone;
    int convenio = 0;
    int especialidade = 0;
    int medico = 0;
    int setor = 0;
    int quarto = 0;
    int leito = 0;
    QDateTime momento;
    bool gerarImpressos = true;
    int tipoInternamento = 0; // 0: none
    bool gravarCartao = false; // the card field was open for editing
    QString matricula;
};

// The admission screen's confirmation: the patient's number, phone, the
// admission itself and the insurance card, written in one transaction, so
// a failure leaves none of them; the printed forms once it is safely written.
class AdmitPatient
{
public:
    AdmitPatient(TFrmConecta &conecta, int userCode, FormPrinter *printer = nullptr);

    // Answers the new admission code. Throws AdmissionRefused when the bed or
    // the patient was taken meanwhile, DatabaseError on a database failure.
    // The admission is written before anything is printed, so a printout that
    // fails does not undo it: it is told by printingProblem().
    int confirmar(const AdmissionRequest &request);

    // Why the forms after the admission were not (all) printed; empty when
    // they were, or none was asked for.
    const QString &printingProblem() const { return m_printingProblem; }

private:
    TFrmConecta &m_conecta;
    int m_userCode;
    FormPrinter *m_printer;
    QString m_printingProblem;
};

} // namespace corvalis
