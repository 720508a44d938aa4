#pragma once

#include "services/Recusa.h"
#include "services/TypedMoment.h"
#include "types/QxTypes.h"

#include <QDateTime>
#include <QString>

#include <optional>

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
    bool prontuarioAberto = false; // the medical-record field was open for editing
    int convenio = 0;
    int especialidade = 0;
    int medico = 0;
    int setor = 0;
    int quarto = 0;
    int leito = 0;
    TypedMoment momento; // the date and time fields, read by the screen
    bool gerarImpressos = true;
    int tipoInternamento = 0; // 0: none
    bool gravarCartao = false; // the card field was open for editing
    bool cartaoAberto = false; // ... and enabled: its number is checked
    QString matricula;
};

// The admission screen's confirmation: the patient's number, phone, the
// admission itself and the insurance card, written in one transaction, so
// a failure leaves none of them; the printed forms once it is safely written.
class AdmitPatient
{
public:
    static const QString Titulo; // "Dados inconsistentes!"

    AdmitPatient(TFrmConecta &conecta, int userCode, FormPrinter *printer = nullptr);

    // The checks of "Confirma", in order; the first that fails. What is
    // active is read again: another desk may have changed it.
    std::optional<Recusa> validate(const AdmissionRequest &request);

    // The texts of a medical-record number or an insurance card another
    // patient holds (the field's own check and the confirmation's).
    static QString medicalRecordTaken(const TDetalhesCliente &other, const QString &number, bool full);
    static QString cardTaken(const TDetalhesCliente &other);
    static const QString CardTakenTitle; // "Cliente já cadastrado"

    // Answers the new admission code. Throws AdmissionRefused when the bed or
    // the patient was taken meanwhile, DatabaseError on a database failure.
    // The admission is written before anything is printed, so a printout that
    // fails does not undo it: it is told by printingProblem().
    int confirm(const AdmissionRequest &request);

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
