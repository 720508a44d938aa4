#pragma once

#include "db/RowSet.h"
#include "services/Recusa.h"

#include <QDate>

#include <functional>
#include <optional>

namespace corvalis {

class TFrmConecta;

// The export screen's work without the screen: the SUS admissions (insurer
// code 1) discharged in a period, and their export one after another.
class SusExportList
{
public:
    static const QString TituloPeriodo; // "Informação inválida!"
    static const QString TituloExportacao; // "Exportação!"
    static const QString PerguntaExportar; // "Tem certeza que deseja efetuar a exportação?"
    static const QString PerguntaSobrescrever; // "Caso alguma conta destas ..."

    explicit SusExportList(TFrmConecta &conecta);

    // The checks of "Pesquisar", in order.
    static std::optional<Recusa> validatePeriod(const QString &dataInicial, const QString &dataFinal);
    // CD_ALTA, CD_INTERNAMENTO, DT_INTERNACAO, DT_ALTA, CD_PACIENTE, NOME, by
    // name and then discharge moment; the days are whole days.
    RowSet list(const QDate &inicio, const QDate &fim);
    // "Total de registros localizados: %d."
    static QString totalText(int registros);
    // Exports each admission in order; stops at the first failure, which is
    // raised (those before it stay exported). Told after each one.
    void exportAdmissions(const QList<int> &internamentos, const std::function<void(int feitos)> &progresso = {});

private:
    TFrmConecta &m_conecta;
};

} // namespace corvalis
