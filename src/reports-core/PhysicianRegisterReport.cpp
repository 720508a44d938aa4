/*
 * Physician register listing. Three numeric parameters choose the summary or detailed kind,
 * ordering by code or by name, and the active-state filter. Build picks one of two statements,
 * appends the filter and ordering, and adds four columns in the detailed kind. The Kinds,
 * Orderings and States lists supply the header wording, indexed by the same numbers as the
 * parameters.
 */
#include "PhysicianRegisterReport.h"

namespace corvalis {

const QStringList PhysicianRegisterReport::Kinds {QStringLiteral("Resumido"), QStringLiteral("Detalhado")};
const QStringList PhysicianRegisterReport::Orderings {QStringLiteral("Código"), QStringLiteral("Médico")};
const QStringList PhysicianRegisterReport::States {QStringLiteral("Todos"), QStringLiteral("Ativos"),
                                                   QStringLiteral("Inativos")};

QList<ReportParameter> PhysicianRegisterReport::parameters(const ReportContext &) const
{
    return {{QStringLiteral("TIPO"), QStringLiteral("0 resumido, 1 detalhado"), QStringLiteral("0")},
            {QStringLiteral("ORDEM"), QStringLiteral("0 código, 1 nome"), QStringLiteral("1")},
            {QStringLiteral("SITUACAO"), QStringLiteral("0 todos, 1 ativos, 2 inativos"), QStringLiteral("0")}};
}

ReportDefinition PhysicianRegisterReport::build(const ReportValues &values, ReportContext &context) const
{
    // Only exactly 1 selects the detailed kind. Any other number, such as 2, gives the summary.
    const bool detailed = values.integer(QStringLiteral("TIPO"), 0) == 1;
    // Clamping keeps both indexes valid for the list lookups. For example, ORDEM 5 becomes 1
    // (name) and -3 becomes 0 (code).
    const int order = std::clamp(values.integer(QStringLiteral("ORDEM"), 1), 0, 1);
    const int state = std::clamp(values.integer(QStringLiteral("SITUACAO"), 0), 0, 2);

    ReportDefinition d = baseDefinition(context);
    // The detailed kind switches to landscape, since its width grows from 81 to 128 with the four
    // extra columns.
    if (detailed)
        d.setLandscape(true);
    d.headerLines << ReportCell::text(QStringLiteral("%1 - Ordenado por: %2 - Situação: %3")
                                          .arg(Kinds.at(detailed ? 1 : 0), Orderings.at(order), States.at(state)));
    ReportSection &s = d.addSection();
    // The council type is the council's own acronym: the register keeps no
    // other table of council types.
    s.sql = detailed ? QStringLiteral("SELECT M.COD, M.MEDICO, M.CPF, M.CRM, M.FL_ATIVO, "
                                      "COALESCE(NULLIF(TRIM(M.CNS_PROFISSIONAL), ''), 'Não Informado') AS CNS, "
                                      "COALESCE(NULLIF(TRIM(M.UF_CONSELHO), ''), 'Não Informado') AS UF_CONSELHO, "
                                      "COALESCE(NULLIF(TRIM(M.SIGLA_CONSELHO), ''), 'Não Configurado') AS CONSELHO, "
                                      "COALESCE(U.DESCRICAO, 'Não Informado') AS NM_UF "
                                      "FROM MEDICOS M LEFT JOIN CEP_UF U ON U.UF = M.UF_CONSELHO")
                     : QStringLiteral("SELECT M.COD, M.MEDICO, M.CPF, M.CRM, M.FL_ATIVO FROM MEDICOS M");
    // Neither base statement has a WHERE clause, so the filter adds one directly. A state of 0
    // adds nothing.
    if (state == 1)
        s.sql += QStringLiteral(" WHERE M.FL_ATIVO = 'T'");
    else if (state == 2)
        s.sql += QStringLiteral(" WHERE M.FL_ATIVO IS DISTINCT FROM 'T'");
    // The ordering is appended after the optional WHERE clause.
    s.sql += order == 0 ? QStringLiteral(" ORDER BY M.COD") : QStringLiteral(" ORDER BY M.MEDICO");
    const ReportCell active = ReportCell::computed([](const RowView &v) -> QString {
        return v.text(QStringLiteral("FL_ATIVO")) == u"T" ? QStringLiteral("Ativo") : QStringLiteral("Inativo");
    });
    s.columns = {{QStringLiteral("Código"), ReportCell::column(QStringLiteral("COD"), ValueFormat::code(5)), 8},
                 {QStringLiteral("Médico"), ReportCell::column(QStringLiteral("MEDICO")), 40},
                 {QStringLiteral("CPF"), ReportCell::column(QStringLiteral("CPF"), ValueFormat::cpf()), 15},
                 {QStringLiteral("CRM"), ReportCell::column(QStringLiteral("CRM")), 10}};
    if (detailed) {
        s.columns << ReportColumn {QStringLiteral("CNS profissional"), ReportCell::column(QStringLiteral("CNS")), 15}
                  << ReportColumn {QStringLiteral("Conselho"), ReportCell::column(QStringLiteral("CONSELHO")), 10}
                  << ReportColumn {QStringLiteral("UF"), ReportCell::column(QStringLiteral("UF_CONSELHO")), 6}
                  << ReportColumn {QStringLiteral("Estado"), ReportCell::column(QStringLiteral("NM_UF")), 16};
    }
    // Situação is added after the detailed columns, so it is always the last column.
    s.columns << ReportColumn {QStringLiteral("Situação"), active, 8};
    s.summary << ReportCell::count().prefixed(QStringLiteral("Total de Registros no Relatório: "));
    return d;
}

} // namespace corvalis
