/*
 * Keeps the rate each insurer pays for a room type, and defines the lookups for the room type and
 * insurer fields. save validates, rounds the rate to cents, and inside a transaction updates the
 * pair's row or inserts one, with a log id. remove deletes the pair's row. Neither write checks a
 * user right.
 */
#include "RoomTypeRates.h"

#include "db/Connection.h"
#include "services/OperacaoRecusada.h"
#include "services/SystemLog.h"

#include <cmath>

namespace corvalis {

const QString RoomTypeRates::TituloTipo = QStringLiteral("Tipo de aposento!");
const QString RoomTypeRates::TituloConvenio = QStringLiteral("Convênio!");
const QString RoomTypeRates::TituloValor = QStringLiteral("Valor!");
const QString RoomTypeRates::PerguntaExcluir = QStringLiteral("Tem certeza que deseja excluir esse registro?");
const QString RoomTypeRates::TituloExcluir = QStringLiteral("Exclusão!");

RoomTypeRates::RoomTypeRates(Connection &connection, int userCode)
    : m_c(connection)
    , m_userCode(userCode)
{ }

// The typed code is bound as :CD_TP_QUARTO, and its messages carry the room type title.
LookupDefinition RoomTypeRates::roomTypeLookup()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NM_TIPO_QUARTO FROM INT_TIPO_QUARTO WHERE CD_TIPO_QUARTO = :CD_TP_QUARTO");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Tipo de aposento não localizado, verifique!");
    l.inactiveMessage = QStringLiteral("Este tipo de aposento encontra-se desativado, verifique!");
    l.messageTitle = TituloTipo;
    l.search.caption = QStringLiteral("Pesquisando tipos de aposento");
    l.search.sql = QStringLiteral("SELECT CD_TIPO_QUARTO, NM_TIPO_QUARTO FROM INT_TIPO_QUARTO");
    l.search.columns = {{QStringLiteral("CD_TIPO_QUARTO"), QStringLiteral("Código"), 100},
                        {QStringLiteral("NM_TIPO_QUARTO"), QStringLiteral("Tipo do quarto"), 400}};
    l.search.returnField = QStringLiteral("CD_TIPO_QUARTO");
    l.search.searchField = QStringLiteral("NM_TIPO_QUARTO");
    l.search.onlyActive = true;
    return l;
}

LookupDefinition RoomTypeRates::insurerLookup()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT CONVENIO FROM CONVENIOS WHERE COD = :CD_CONVENIO");
    // ATIVO marks an active insurer both for the typed code and for the search.
    l.activeField = QStringLiteral("ATIVO");
    l.notFoundMessage = QStringLiteral("Convênio não localizado, verifique!");
    l.inactiveMessage = QStringLiteral("Este convênio encontra-se desativado, verifique!");
    l.messageTitle = TituloConvenio;
    l.search.caption = QStringLiteral("Pesquisando convênios");
    l.search.sql = QStringLiteral("SELECT COD, CONVENIO FROM CONVENIOS");
    l.search.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                        {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), 400}};
    l.search.returnField = QStringLiteral("COD");
    l.search.searchField = QStringLiteral("CONVENIO");
    l.search.activeField = QStringLiteral("ATIVO");
    l.search.onlyActive = true;
    return l;
}

RowSet RoomTypeRates::rates(int roomType)
{
    // CONVENIO reads "code - name", for example "7 - Convênio A". Rows are sorted by insurer name,
    // not code. A rate whose insurer row is missing is left out by the join.
    return m_c.select(QStringLiteral("SELECT V.CD_CONVENIO, C.COD || ' - ' || C.CONVENIO AS CONVENIO, V.VALOR "
                                     "FROM INT_TIPO_QUARTO_VALOR V JOIN CONVENIOS C ON C.COD = V.CD_CONVENIO "
                                     "WHERE V.CD_TP_QUARTO = ? ORDER BY C.CONVENIO"),
                      {roomType});
}

std::optional<double> RoomTypeRates::value(int roomType, int insurer)
{
    const QVariant v = m_c.scalar(
        QStringLiteral("SELECT VALOR FROM INT_TIPO_QUARTO_VALOR WHERE CD_TP_QUARTO = ? AND CD_CONVENIO = ?"),
        {roomType, insurer});
    // nullopt for a pair with no row, and also for a stored null value.
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

// Each refusal carries its own field and title, and the checks run in order: room type, insurer,
// value.
std::optional<Recusa> RoomTypeRates::validate(int roomType, int insurer, double rate)
{
    if (roomType <= 0)
        return Recusa::warning(QStringLiteral("É necessário informar um tipo de aposento, verifique!"),
                               Recusa::Campo::TipoQuarto, TituloTipo);
    if (insurer <= 0)
        return Recusa::warning(QStringLiteral("É necessário informar um convênio, verifique!"), Recusa::Campo::Convenio,
                               TituloConvenio);
    // NaN needs its own test because NaN < 0 is false.
    if (rate < 0 || std::isnan(rate))
        return Recusa::warning(QStringLiteral("O campo valor deve ser maior ou igual a zero(0), verifique!"),
                               Recusa::Campo::Valor, TituloValor);
    return std::nullopt;
}

void RoomTypeRates::save(int roomType, int insurer, double rate)
{
    if (const auto recusa = validate(roomType, insurer, rate))
        throw OperacaoRecusada(*recusa);
    Transaction transaction(m_c);
    const int log = SystemLog(m_c, m_userCode).GetLogId();
    // Rounds to cents: 12.3456 becomes 1234.56, rounds to 1235, and is stored as 12.35.
    const double cents = std::round(rate * 100.0) / 100.0;
    // The creation date stays that of the first rate of the pair.
    if (m_c.execute(QStringLiteral("UPDATE INT_TIPO_QUARTO_VALOR SET VALOR = ?, CD_LOG = ? "
                                   "WHERE CD_TP_QUARTO = ? AND CD_CONVENIO = ?"),
                    {cents, log, roomType, insurer})
        == 0)
        m_c.execute(QStringLiteral("INSERT INTO INT_TIPO_QUARTO_VALOR (CD_TP_QUARTO, CD_CONVENIO, VALOR, DT_CADASTRO, "
                                   "CD_LOG) VALUES (?, ?, ?, CURRENT_DATE, ?)"),
                    {roomType, insurer, cents, log});
    // One commit covers the update or the insert, together with the log id taken above.
    transaction.commit();
}

bool RoomTypeRates::remove(int roomType, int insurer)
{
    // remove does not validate and takes no log id.
    Transaction transaction(m_c);
    const int removed
        = m_c.execute(QStringLiteral("DELETE FROM INT_TIPO_QUARTO_VALOR WHERE CD_TP_QUARTO = ? AND CD_CONVENIO = ?"),
                      {roomType, insurer});
    transaction.commit();
    // Answers false when the pair had no rate, though the commit still runs.
    return removed > 0;
}

} // namespace corvalis
