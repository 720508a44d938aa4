/*
 * Backs the SUS export screen without the screen itself. It validates the typed period, lists the
 * discharges in it for insurer code 1 through PP_INT_GET_ALTAS_NO_PERIODO joined to the admission
 * and patient, and exports the chosen admissions one by one through
 * SusExportOperations::ExportaSus. The static strings are the screen's message titles and
 * questions.
 */
#include "SusExportList.h"

#include "SusExportOperations.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"

namespace corvalis {

const QString SusExportList::TituloPeriodo = QStringLiteral("Informação inválida!");
const QString SusExportList::TituloExportacao = QStringLiteral("Exportação!");
const QString SusExportList::PerguntaExportar = QStringLiteral("Tem certeza que deseja efetuar a exportação?");
const QString SusExportList::PerguntaSobrescrever
    = QStringLiteral("Caso alguma conta destas tenham sido faturadas, os dados serão sobrescritos!\r\n\r\n"
                     "Ainda assim deseja continuar?");

SusExportList::SusExportList(TFrmConecta &conecta)
    : m_conecta(conecta)
{ }

// The first failing check wins and names the field to focus. Equal start and end dates pass, since
// only a start later than the end is refused.
std::optional<Recusa> SusExportList::validatePeriod(const QString &dataInicial, const QString &dataFinal)
{
    if (!DateTimeText::IsDataValida(dataInicial))
        return Recusa::information(QStringLiteral("Data inicial inválida, verifique!"), Recusa::Campo::DataInicial,
                                   TituloPeriodo);
    if (!DateTimeText::IsDataValida(dataFinal))
        return Recusa::information(QStringLiteral("Data final inválida, verifique!"), Recusa::Campo::DataFinal,
                                   TituloPeriodo);
    if (DateTimeText::toDate(dataInicial) > DateTimeText::toDate(dataFinal))
        return Recusa::information(QStringLiteral("Data inicial não pode ser maior que a data final, verifique!"),
                                   Recusa::Campo::DataInicial, TituloPeriodo);
    return std::nullopt;
}

RowSet SusExportList::list(const QDate &inicio, const QDate &fim)
{
    // The start is taken from midnight and the end up to 23:59:59, so a period from one day to the
    // same day covers that whole day.
    return m_conecta.SQLCnPrincipal().select(
        QStringLiteral("SELECT P.CD_ALTA, P.CD_INTERNAMENTO, I.DT_INTERNACAO, I.DT_ALTA, I.CD_PACIENTE, C.NOME "
                       "FROM PP_INT_GET_ALTAS_NO_PERIODO(?, ?) P "
                       "JOIN INT_INTERNAMENTOS I ON I.CD_INTERNAMENTO = P.CD_INTERNAMENTO "
                       "JOIN CLIENTES C ON I.CD_PACIENTE = C.REGISTRO "
                       "WHERE I.CD_CONVENIO = 1 ORDER BY C.NOME, P.DT_ALTA"),
        {QDateTime(inicio, QTime(0, 0)), QDateTime(fim, QTime(23, 59, 59))});
}

QString SusExportList::totalText(int registros)
{
    return QStringLiteral("Total de registros localizados: %1.").arg(registros);
}

void SusExportList::exportAdmissions(const QList<int> &internamentos, const std::function<void(int)> &progresso)
{
    // One SusExportOperations serves the whole batch. ExportaSus throws on failure, which leaves
    // the loop, so the callback is never told about the admission that failed. For three successes
    // it hears 1, 2, 3.
    SusExportOperations operacoes(m_conecta);
    int feitos = 0;
    for (const int internamento : internamentos) {
        operacoes.ExportaSus(internamento);
        if (progresso)
            progresso(++feitos);
    }
}

} // namespace corvalis
