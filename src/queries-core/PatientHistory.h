#pragma once

#include "db/RowSet.h"

#include <QString>
#include <QVariant>

namespace corvalis {

class Connection;

// Everything the desk recorded about one patient (TfrmHistoricoPaciente):
// the patient's data, the in-patient admissions (never emergency care),
// and for one admission its beds, physicians, discharges and returns with
// the transfer details, births, diagnoses and infection-control procedure.
// Reads only; every value is bound.
class PatientHistory
{
public:
    static const QString NoPatientChosen; // "É necessário escolher um cliente antes de continuar, verifique!"
    static const QString ExportQuestion;
    static const QString ExportTitle; // "Exportação SUS!"
    static const QString Exported; // "Registro exportado!"

    explicit PatientHistory(Connection &connection);

    // NASCIMENTO, SEXO, BAIRRO, ENDERECO, CIDADE (texts upper-cased), PRONTUARIO;
    // no row when the patient does not exist.
    RowSet patient(int patient);
    // CD_INTERNAMENTO, DT_INTERNACAO, DT_ALTA, ESPECIALIDADE and CONVENIO
    // (code - name), CD_CONVENIO: the latest first.
    RowSet admissions(int patient);
    // DT_MOVIMENTO, VALOR1, NM_QUARTO, VALOR2, NM_LEITO, USUARIO: the latest first.
    RowSet roomsAndBeds(int admission);
    // DT_MOVIMENTO, MEDICO (code - name), USUARIO: the latest first.
    RowSet physicians(int admission);
    // CD_ALTA, DT_ALTA, ALTA_RETORNO ("ALTA" / "RETORNO"), NR_DOC_OBITO ("-"
    // when missing), TIPO_ALTA (code - name), USUARIO: the latest first.
    RowSet discharges(int admission);
    // CIDADE_UF ("city / state"), NM_ENTIDADE_REMOCAO, MOTIVO of a discharge.
    RowSet transfer(int discharge);
    // ID, DT_NASCIMENTO, SEXO, PARTO, NASCIDO, ESTATURA, GESTACAO, PESO,
    // UND_PESO, CD_DECLARACAO_NAT_VIVO: the latest first.
    RowSet births(int admission);
    // CID_PRIMARIO, CID_SECUNDARIO, CID_OBITO, CID_CAUSA_OBITO ("code - name"):
    // all empty when the principal diagnosis is missing or unknown.
    RowSet diagnoses(int admission);
    // PROCEDIMENTO ("code - name") of the infection-control record.
    RowSet infectionControl(int admission);

    // "Exportar SUS" is offered for a chosen admission of the SUS insurer only.
    static bool canExportSus(const QVariant &admission, const QVariant &insurer);
    // The births tab is shown for a woman only.
    static bool showsBirths(const QString &sex);

private:
    Connection &m_c;
};

} // namespace corvalis
