/*
 * Builds the lookup and search definitions for the three code fields of the settings screen: the
 * two doctor fields, which share one builder told apart by the parameter name, and the psychiatry
 * specialty. Each returns a plain value for the caller's lookup to run, and none of them queries
 * the database here.
 */
#include "ConfiguracaoInternacaoBuscas.h"

namespace corvalis {

LookupDefinition ConfiguracaoInternacaoBuscas::medico(const QString &parametro)
{
    LookupDefinition d;
    // parametro becomes the named parameter, e.g. "CD_MEDICO1" gives "... WHERE COD =
    // :CD_MEDICO1".
    d.sql = QStringLiteral("SELECT MEDICO, CRM FROM MEDICOS WHERE COD = :") + parametro;
    d.nameFields = {QStringLiteral("MEDICO"), QStringLiteral("CRM")};
    d.activeField = QStringLiteral("FL_ATIVO");
    d.notFoundMessage = QStringLiteral("Registro não localizado, verifique!");
    d.inactiveMessage = QStringLiteral("Este registro encontra-se desativado, verifique!");
    // The search attached to a doctor lookup excludes nobody, because it is given an empty list.
    d.search = physicianSearch({});
    return d;
}

SearchDefinition ConfiguracaoInternacaoBuscas::physicianSearch(const QList<int> &jaEscolhidos)
{
    SearchDefinition s;
    s.caption = QStringLiteral("Pesquisa de médicos");
    // "WHERE 1 = 1" lets every exclusion be appended as "AND ..." without treating the first one
    // differently.
    s.sql = QStringLiteral("SELECT COD, MEDICO, CPF, CRM FROM MEDICOS WHERE 1 = 1");
    for (int codigo : jaEscolhidos) {
        // Codes of 0 or less add no clause. {12, 0, 7} adds two "AND COD <> ?" clauses with params
        // 12 then 7, in the order of the positional placeholders.
        if (codigo > 0) {
            s.sql += QStringLiteral("\nAND COD <> ?");
            s.params << codigo;
        }
    }
    s.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                 {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 400},
                 {QStringLiteral("CPF"), QStringLiteral("CPF"), 100},
                 {QStringLiteral("CRM"), QStringLiteral("CRM"), 100}};
    s.returnField = QStringLiteral("COD");
    s.searchField = QStringLiteral("MEDICO");
    s.onlyActive = true;
    return s;
}

LookupDefinition ConfiguracaoInternacaoBuscas::psychiatrySpecialty()
{
    LookupDefinition d;
    d.sql = QStringLiteral("SELECT NM_ESPECIALIDADE FROM GLO_ESPECIALIDADES WHERE CD_ESPECIALIDADE = :CD_PSIQUIATRIA");
    d.activeField = QStringLiteral("FL_ATIVO");
    d.notFoundMessage = QStringLiteral("Especialidade não localizada, verifique!");
    d.inactiveMessage = QStringLiteral("A especialidade selecionada encontra-se desativada, verifique!");
    d.messageTitle = QStringLiteral("Informação!");
    // Both messages of the specialty lookup are information boxes titled "Informação!". The doctor
    // lookups leave these at the definition's defaults.
    d.notFoundKind = LookupDefinition::MessageKind::Information;
    d.inactiveKind = LookupDefinition::MessageKind::Information;
    d.search.caption = QStringLiteral("Pesquisa de especialidades");
    d.search.sql = QStringLiteral("SELECT CD_ESPECIALIDADE, NM_ESPECIALIDADE FROM GLO_ESPECIALIDADES");
    d.search.columns = {{QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("Código"), 100},
                        {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"), 400}};
    d.search.returnField = QStringLiteral("CD_ESPECIALIDADE");
    d.search.searchField = QStringLiteral("NM_ESPECIALIDADE");
    d.search.startOpen = true;
    return d;
}

} // namespace corvalis
