#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// What the printing screen shows of the admission chosen: its patient and
// the details of PP_INT_GET_DETALHES_INTERNACAO.
struct AdmissionSummary
{
    int internacao = 0;
    int cdPaciente = 0;
    QString nmPaciente;
    int cdConvenio = 0;
    QString medico;
    QString convenio;
    QString setor;
    QString especialidade;
    QString tipoAposento;
    int quarto = 0;
    int leito = 0;
    QString descricaoQuarto;
    QString descricaoLeito;
    QDateTime dtInternacao;
    QDateTime dtAlta;
};

class AdmissionSummaryQuery
{
public:
    explicit AdmissionSummaryQuery(Connection &connection);

    // None when the admission (or its patient) does not exist.
    std::optional<AdmissionSummary> find(int internacao);

private:
    Connection &m_connection;
};

} // namespace corvalis
