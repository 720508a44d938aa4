/*
 * Builds the patient search statement from the options given once at construction and the column
 * and text given per call. The filter chooses columns, source and order, then sex, status and the
 * typed text add conditions joined with AND. Values are appended to the statement in the same
 * order as the ? marks appear in the final text, which is why the source's own value comes before
 * any condition's. run() only executes what statement() builds.
 */
#include "PesquisaClientesQuery.h"

#include "DocumentNumbers.h"
#include "SqlCondition.h"
#include "db/Connection.h"
#include "services/DateTimeText.h"

#include <QStringList>

namespace corvalis {

PesquisaClientesQuery::PesquisaClientesQuery(Opcoes opcoes)
    : m_opcoes(std::move(opcoes))
{ }

SqlStatement PesquisaClientesQuery::statement(TCampoPesquisaCliente campo, const QString &texto,
                                              bool qualquerParte) const
{
    // A fixed moment in the options makes the admitted and discharge windows repeatable; otherwise
    // the clock is read on each call.
    const QDateTime agora = m_opcoes.agora.isValid() ? m_opcoes.agora : QDateTime::currentDateTime();
    SqlStatement s;
    QStringList where;
    QString from;
    QString columns;
    QString order;

    switch (m_opcoes.filtro) {
    case TFiltroPesquisaCliente::Todos:
        // Every patient, with the code of the latest admission of type 'I' fetched by a subquery
        // (null when there is none).
        columns = QStringLiteral(
            "C.REGISTRO, C.NOME, C.NASCIMENTO, C.MAE, C.CPF_CLI, C.PRONTUARIO, C.SEXO, C.FL_ATIVO, "
            "(SELECT FIRST 1 I.CD_INTERNAMENTO FROM INT_INTERNAMENTOS I WHERE I.CD_PACIENTE = C.REGISTRO "
            "AND I.TP_INTERNAMENTO = 'I' ORDER BY I.DT_INTERNACAO DESC) AS CD_INTERNAMENTO");
        from = QStringLiteral("CLIENTES C");
        order = QStringLiteral("C.NOME, C.REGISTRO");
        break;
    case TFiltroPesquisaCliente::Internados:
        columns = QStringLiteral("P.CD_INTERNAMENTO, C.REGISTRO, C.NOME, P.DT_INTERNACAO, P.NM_SETOR, "
                                 "P.CD_QUARTO, P.LEITO, C.NASCIMENTO, C.MAE, C.CPF_CLI, C.PRONTUARIO, C.SEXO, "
                                 "C.FL_ATIVO");
        // The procedure's ? precedes every WHERE mark in the text, so its date is bound first.
        from = QStringLiteral("PP_INT_GET_INTERNADOS_POR_DIA(?, 'T') P "
                              "JOIN CLIENTES C ON C.REGISTRO = P.CD_PACIENTE");
        s.values << agora;
        order = QStringLiteral("C.NOME, P.CD_INTERNAMENTO");
        break;
    case TFiltroPesquisaCliente::Altas:
        columns = QStringLiteral("I.CD_INTERNAMENTO, C.REGISTRO, C.NOME, I.DT_INTERNACAO, I.DT_ALTA, "
                                 "IIF(R.CD_INTERNAMENTO IS NULL, 'Não', 'Sim') AS PODE_RETORNAR, "
                                 "C.NASCIMENTO, C.MAE, C.CPF_CLI, C.PRONTUARIO, C.SEXO, C.FL_ATIVO");
        from = QStringLiteral("INT_INTERNAMENTOS I JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE "
                              "LEFT JOIN PP_INT_PACIENTES_RETORNO_ALTA R ON R.CD_INTERNAMENTO = I.CD_INTERNAMENTO");
        where << QStringLiteral("I.TP_INTERNAMENTO = 'I'") << QStringLiteral("I.DT_ALTA >= ?")
              << QStringLiteral("I.DT_ALTA <= ?");
        // Negative day counts are clamped to 0: with 25 days the window runs from 25 days before
        // the moment to the moment itself, both ends included.
        s.values << agora.addDays(-std::max(0, m_opcoes.diasAltas)) << agora;
        order = QStringLiteral("I.DT_ALTA DESC");
        break;
    }

    switch (m_opcoes.sexo) {
    case TSexoPesquisa::Masculino:
        where << QStringLiteral("UPPER(C.SEXO) STARTING WITH 'M'");
        break;
    case TSexoPesquisa::Feminino:
        where << QStringLiteral("UPPER(C.SEXO) STARTING WITH 'F'");
        break;
    case TSexoPesquisa::Todos:
        break;
    }
    switch (m_opcoes.status) {
    case TStatusClientePesquisa::Ativos:
        where << QStringLiteral("COALESCE(C.FL_ATIVO, 'T') = 'T'");
        break;
    case TStatusClientePesquisa::Inativos:
        where << QStringLiteral("C.FL_ATIVO = 'F'");
        break;
    case TStatusClientePesquisa::Todos:
        break;
    }

    // Empty or blank text adds no condition, so the filter alone decides the rows.
    const QString typed = texto.trimmed();
    if (!typed.isEmpty()) {
        switch (campo) {
        case TCampoPesquisaCliente::Nome:
            // The folded name is indexed: a search from the start of the name
            // stays fast on big registers.
            where << SqlCondition::folded(QStringLiteral("C.NOME"))
                    + (qualquerParte ? QStringLiteral(" CONTAINING ?") : QStringLiteral(" STARTING WITH ?"));
            // The trimmed text, not the raw one, is bound.
            s.values << typed;
            break;
        case TCampoPesquisaCliente::Mae:
            where << SqlCondition::folded(QStringLiteral("C.MAE")) + QStringLiteral(" CONTAINING ?");
            s.values << typed;
            break;
        case TCampoPesquisaCliente::Codigo: {
            bool ok = false;
            // Text that is not a whole number binds -1 in place of the code.
            const int code = typed.toInt(&ok);
            where << QStringLiteral("C.REGISTRO = ?");
            s.values << (ok ? code : -1);
            break;
        }
        case TCampoPesquisaCliente::Prontuario: {
            // The same expression as the unique index of medical-record numbers.
            QString number = DocumentNumbers::digits(typed);
            // Leading zeros are removed to match the stored expression: "000123" binds "123". Text
            // with no digit other than zeros binds "-".
            while (number.startsWith(u'0'))
                number.remove(0, 1);
            where << QStringLiteral("NULLIF(TRIM(LEADING '0' FROM TRIM(C.PRONTUARIO)), '') = ?");
            s.values << (number.isEmpty() ? QStringLiteral("-") : number);
            break;
        }
        case TCampoPesquisaCliente::Cpf:
            where << QStringLiteral("REPLACE(REPLACE(REPLACE(C.CPF_CLI, '.', ''), '-', ''), ' ', '') = ?");
            s.values << DocumentNumbers::digits(typed);
            break;
        case TCampoPesquisaCliente::Nascimento: {
            const QDate date = DateTimeText::toDate(typed);
            where << QStringLiteral("C.NASCIMENTO = ?");
            // An unreadable date binds the first of January of year 1 instead of leaving the mark
            // unbound.
            s.values << (date.isValid() ? QVariant(date) : QVariant(QDate(1, 1, 1)));
            break;
        }
        }
    }

    // At least one row is asked for; with default options and no text the result is "SELECT FIRST
    // 500 ... FROM CLIENTES C WHERE COALESCE(C.FL_ATIVO, 'T') = 'T' ORDER BY C.NOME, C.REGISTRO".
    s.sql = QStringLiteral("SELECT FIRST %1 ").arg(std::max(1, m_opcoes.maxRows)) + columns + QStringLiteral(" FROM ")
        + from + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
        + QStringLiteral(" ORDER BY ") + order;
    return s;
}

RowSet PesquisaClientesQuery::run(Connection &connection, TCampoPesquisaCliente campo, const QString &texto,
                                  bool qualquerParte) const
{
    const SqlStatement s = statement(campo, texto, qualquerParte);
    return connection.select(s.sql, s.values);
}

} // namespace corvalis
