#pragma once

#include "TPesquisaInternadoTF.h"
#include "data/LookupDefinition.h"
#include "db/RowSet.h"
#include "services/Recusa.h"

#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// The admission search (TfrmPesquisaInternacao) without its dialog: the
// patient lookup, the patient's admissions and the details of one.
class AdmissionSearchQuery
{
public:
    // The patient field that narrows the search.
    static LookupDefinition patientLookup();

    // The admission's details as the dialog shows them: codes joined to
    // names ("code - name"), room and bed as "room / bed".
    struct Detalhes
    {
        bool encontrada = false;
        QString especialidade;
        QString convenio;
        QString medico;
        QString setor;
        QString tipoAposento;
        QString quartoLeito;
        QString tipoLeito;
        int quarto = 0;
        int leito = 0;
        QString nmQuarto;
        QString nmLeito;
    };

    explicit AdmissionSearchQuery(Connection &connection);

    // The radio item for a filter: 0 "Clientes internados", 1 "Todos os clientes".
    static int itemRadio(TPesquisaInternadoTF filtro);
    // The patient search's filter for a radio item: 2 admitted patients only, 0 all.
    static int patientSearchFilter(int itemRadio);

    // The patient field's lookup; the name on success.
    std::optional<Recusa> findPatient(int registro, QString *nome = nullptr);
    // REGISTRO, NASCIMENTO, PRONTUARIO, ENDERECO, BAIRRO, NUMERO, SEXO,
    // CODCIDADE, CGC, CPF_CLI, PAI, MAE.
    RowSet patient(int registro);
    // Every admission of kind "I" of the patient, open or discharged, newest
    // first: CD_INTERNAMENTO, DT_INTERNACAO, NM_CONVENIO, NM_ESPECIALIDADE, DT_ALTA.
    RowSet admissions(int cdPaciente);
    Detalhes details(int cdInternamento);

private:
    Connection &m_c;
};

} // namespace corvalis
