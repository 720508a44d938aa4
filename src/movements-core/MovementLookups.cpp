/*
 * Builds the LookupDefinition for each code field of the movement screens: the statement that
 * turns a typed code into a name, the active-flag column, the not-found and inactive messages, and
 * the search list behind the field. Most definitions are built from scratch. Physician, insurer,
 * specialty and admission sector start from the register's shared definitions in
 * CadastroDefinicoes, and are then narrowed or given a screen's own texts through withTexts. Each
 * call returns a new value, so a screen can change what it receives without affecting any other
 * screen's lookup.
 */
#include "MovementLookups.h"

#include "definitions/CadastroDefinicoes.h"

namespace corvalis {

namespace {

using Kind = LookupDefinition::MessageKind;

// Wraps a Latin-1 field name in a QString, so the column tables below can be written with plain
// literals.
SearchColumn column(const char *field, const QString &caption, int width)
{
    return {QString::fromLatin1(field), caption, width};
}

// Lays one screen's texts over a shared lookup taken by value. Messages, caption and columns
// replace the shared ones only when non-empty. Both message kinds and the open-on-start flag are
// always copied from texts, so a default FieldTexts resets them to Warning, Warning and true,
// whatever the shared lookup had.
LookupDefinition withTexts(LookupDefinition l, const MovementLookups::FieldTexts &texts)
{
    if (!texts.notFoundMessage.isEmpty())
        l.notFoundMessage = texts.notFoundMessage;
    if (!texts.inactiveMessage.isEmpty())
        l.inactiveMessage = texts.inactiveMessage;
    l.notFoundKind = texts.notFoundKind;
    l.inactiveKind = texts.inactiveKind;
    if (!texts.searchCaption.isEmpty())
        l.search.caption = texts.searchCaption;
    if (!texts.searchColumns.isEmpty())
        l.search.columns = texts.searchColumns;
    l.search.startOpen = texts.searchStartsOpen;
    return l;
}

} // namespace

// The statement calls a stored procedure keyed by :CD_INTERNACAO, and NM_PACIENTE is picked from
// its result row. No search list or active column is set, so those keep the LookupDefinition
// defaults.
LookupDefinition MovementLookups::admission()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT * FROM PP_INT_GET_DETALHES_INTERNACAO(:CD_INTERNACAO)");
    l.nameFields = {QStringLiteral("NM_PACIENTE")};
    l.notFoundMessage = QStringLiteral("Internação não encontrada !");
    return l;
}

LookupDefinition MovementLookups::patient()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = :CD_PACIENTE");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Paciente não cadastrado, verifique");
    return l;
}

// Texts are applied first and the narrowing comes after. Admitting extends the lookup statement
// with AND and the search statement with WHERE. The result is valid SQL only while the register's
// lookup statement already ends in a WHERE condition and its search statement has none.
LookupDefinition MovementLookups::physician(const FieldTexts &texts, Physicians physicians)
{
    LookupDefinition l = withTexts(CadastroDefinicoes::physicianLookup(), texts);
    if (physicians == Physicians::Admitting) {
        l.sql += QStringLiteral(" AND INTERNO = 'T'");
        l.search.sql += QStringLiteral(" WHERE INTERNO = 'T'");
    }
    return l;
}

// Insurer and specialty take the register's lookups unchanged, apart from the screen's texts.
LookupDefinition MovementLookups::insurer(const FieldTexts &texts)
{
    return withTexts(CadastroDefinicoes::insurerLookup(), texts);
}

LookupDefinition MovementLookups::specialty(const FieldTexts &texts)
{
    return withTexts(CadastroDefinicoes::specialtyLookup(), texts);
}

// Keeps whatever else the register's sector lookup sets. It replaces both statements, so only
// sectors with INTERNAMENTO = 'T' are accepted or listed, and it gives the refusal its own title.
LookupDefinition MovementLookups::admissionSector()
{
    LookupDefinition l = CadastroDefinicoes::sectorLookup();
    l.sql = QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = :CD_SETOR AND INTERNAMENTO = 'T'");
    l.search.sql = QStringLiteral("SELECT * FROM SETORES WHERE INTERNAMENTO = 'T'");
    l.notFoundMessage = QStringLiteral("O setor informado não foi localizado, verifique!");
    l.messageTitle = QStringLiteral("Setor não localizado!");
    return l;
}

// Both the code check and the search go by FL_ATIVO. The search returns CD_TIPO_INTERNAMENTO into
// the field and matches typed text against the name.
LookupDefinition MovementLookups::admissionType()
{
    LookupDefinition l;
    l.sql = QStringLiteral(
        "SELECT NM_TIPO_INTERNAMENTO FROM INT_TIPO_INTERNAMENTO WHERE CD_TIPO_INTERNAMENTO = :CD_TIPO_INTERNAMENTO");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Tipo de internamento não localizado, verifique!");
    l.inactiveMessage = QStringLiteral("Este Tipo de Internamento encontra-se desativado, verifique!");
    l.search.caption = QStringLiteral("Pesquisa de TIPOS DE INTERNAMENTO");
    l.search.sql = QStringLiteral("SELECT * FROM INT_TIPO_INTERNAMENTO");
    l.search.columns = {{QStringLiteral("CD_TIPO_INTERNAMENTO"), QStringLiteral("Código"), 100},
                        {QStringLiteral("NM_TIPO_INTERNAMENTO"), QStringLiteral("Tipo de internamento"), 300}};
    l.search.returnField = QStringLiteral("CD_TIPO_INTERNAMENTO");
    l.search.searchField = QStringLiteral("NM_TIPO_INTERNAMENTO");
    l.search.onlyActive = true;
    return l;
}

// The three search parameters follow the order of the ? marks: the opposite sex, then the two
// codes the field may not repeat. Each excluded code is trimmed and upper-cased, so " a09 "
// becomes "A09". A blank exclusion becomes a null QVariant, and since IS DISTINCT FROM NULL holds
// for every non-null code, it excludes nothing. The list starts closed.
LookupDefinition MovementLookups::cid(const QString &sexoOposto, const QString &excluido1, const QString &excluido2)
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NO_CID, TP_SEXO FROM SUN_TB_CID WHERE CO_CID = :CO_CID");
    l.nameFields = {QStringLiteral("NO_CID")};
    l.textCode = true;
    l.codeLength = 4;
    l.search.caption = QStringLiteral("Pesquisa de CID");
    l.search.sql = QStringLiteral("SELECT DISTINCT CO_CID, NO_CID, TP_SEXO FROM SUN_TB_CID "
                                  "WHERE TP_SEXO IS DISTINCT FROM ? AND CO_CID IS DISTINCT FROM ? "
                                  "AND CO_CID IS DISTINCT FROM ?");
    const auto value = [](const QString &text) {
        return text.trimmed().isEmpty() ? QVariant() : QVariant(text.trimmed().toUpper());
    };
    l.search.params = {sexoOposto, value(excluido1), value(excluido2)};
    l.search.columns = {column("CO_CID", QStringLiteral("Código"), 80), column("NO_CID", QStringLiteral("CID"), 400),
                        column("TP_SEXO", QStringLiteral("Sexo"), 50)};
    l.search.returnField = QStringLiteral("CO_CID");
    l.search.searchField = QStringLiteral("NO_CID");
    l.search.startOpen = false;
    return l;
}

// Passes the principal as the only exclusion; the empty second code becomes null. The appended AND
// joins the WHERE clause already in the cid search statement.
LookupDefinition MovementLookups::externalCauseCid(const QString &sexoOposto, const QString &principal)
{
    LookupDefinition l = cid(sexoOposto, principal, {});
    l.search.sql += QStringLiteral(" AND SUBSTRING(CO_CID FROM 1 FOR 1) IN ('V', 'W', 'X', 'Y')");
    l.search.startOpen = true;
    return l;
}

// Lists only procedures linked to the given CID in the same competence, excluding the opposite
// sex. The CID is trimmed and upper-cased, while sexoOposto and competencia are bound as given.
LookupDefinition MovementLookups::procedure(const QString &sexoOposto, const QString &cid1, const QString &competencia)
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NO_PROCEDIMENTO FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = :CO_PROCEDIMENTO");
    l.textCode = true;
    l.codeLength = 14;
    l.search.caption = QStringLiteral("Pesquisa de PROCEDIMENTOS");
    l.search.sql = QStringLiteral("SELECT P.CO_PROCEDIMENTO, P.NO_PROCEDIMENTO, P.TP_SEXO FROM SUN_TB_PROCEDIMENTO P "
                                  "JOIN SUN_RL_PROCEDIMENTO_CID R ON R.CO_PROCEDIMENTO = P.CO_PROCEDIMENTO "
                                  "AND R.DT_COMPETENCIA = P.DT_COMPETENCIA "
                                  "WHERE P.TP_SEXO IS DISTINCT FROM ? AND R.CO_CID = ? AND P.DT_COMPETENCIA = ?");
    l.search.params = {sexoOposto, cid1.trimmed().toUpper(), competencia};
    l.search.columns = {column("CO_PROCEDIMENTO", QStringLiteral("Código"), 100),
                        column("NO_PROCEDIMENTO", QStringLiteral("Procedimento"), 400),
                        column("TP_SEXO", QStringLiteral("Sexo"), 50)};
    l.search.returnField = QStringLiteral("CO_PROCEDIMENTO");
    l.search.searchField = QStringLiteral("NO_PROCEDIMENTO");
    return l;
}

LookupDefinition MovementLookups::dischargeType()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NM_TIPO_ALTA FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA = :CD_TIPO_ALTA");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.codeLength = 4;
    l.search.caption = QStringLiteral("Pesquisando motivos de alta");
    l.search.sql = QStringLiteral("SELECT * FROM INT_TIPO_ALTA");
    l.search.columns = {column("CD_TIPO_ALTA", QStringLiteral("Código"), 100),
                        column("NM_TIPO_ALTA", QStringLiteral("Descrição"), 350)};
    l.search.returnField = QStringLiteral("CD_TIPO_ALTA");
    l.search.searchField = QStringLiteral("NM_TIPO_ALTA");
    l.search.onlyActive = true;
    return l;
}

// A typed code is looked up in SETORES alone, so it is not checked for free beds. Only the search
// list is limited, to sectors whose bed map, computed at CURRENT_TIMESTAMP when the search runs,
// shows NUM_DISPONIVEIS above zero.
LookupDefinition MovementLookups::sectorWithFreeBeds()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = :VALOR1");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Setor não cadastrado");
    l.inactiveMessage = QStringLiteral("Este setor encontra-se desativado, verifique!");
    l.search.caption = QStringLiteral("Pesquisando a tabela \"SETORES\"");
    l.search.sql = QStringLiteral("SELECT M.CD_SETOR, M.NM_SETOR, S.FL_ATIVO "
                                  "FROM PP_INT_GET_MAPA_SETORES(CURRENT_TIMESTAMP) M "
                                  "JOIN SETORES S ON S.CODIGO = M.CD_SETOR WHERE M.NUM_DISPONIVEIS > 0");
    l.search.columns = {column("CD_SETOR", QStringLiteral("Código do setor"), 100),
                        column("NM_SETOR", QStringLiteral("Descrição do setor"), 350)};
    l.search.returnField = QStringLiteral("CD_SETOR");
    l.search.searchField = QStringLiteral("NM_SETOR");
    l.search.onlyActive = true;
    l.search.startOpen = false;
    return l;
}

// A two-character text code, whose refusals are shown as information rather than warnings.
LookupDefinition MovementLookups::state()
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT DESCRICAO FROM CEP_UF WHERE UF = :UF");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Estado não localizado, verifique!");
    l.inactiveMessage = QStringLiteral("Este estado encontra-se desativado, verfique!");
    l.notFoundKind = l.inactiveKind = Kind::Information;
    l.textCode = true;
    l.codeLength = 2;
    l.search.caption = QStringLiteral("Pesquisa de ESTADOS");
    l.search.sql = QStringLiteral("SELECT UF, DESCRICAO FROM CEP_UF");
    l.search.columns = {column("UF", QStringLiteral("UF"), 20), column("DESCRICAO", QStringLiteral("Estado"), 500)};
    l.search.returnField = QStringLiteral("UF");
    l.search.searchField = QStringLiteral("DESCRICAO");
    l.search.startOpen = false;
    return l;
}

// The search is bound to one state: uf is trimmed and upper-cased, so " pr " lists the cities of
// "PR". A typed code is looked up by COD alone, in any state.
LookupDefinition MovementLookups::city(const QString &uf)
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT CIDADE, UF FROM CEP WHERE COD = :CD_CIDADE");
    l.nameFields = {QStringLiteral("CIDADE")};
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = QStringLiteral("Cidade não localizada, verifique!");
    l.inactiveMessage = QStringLiteral("Esta cidade encontra-se desativada, verifique!");
    l.notFoundKind = l.inactiveKind = Kind::Information;
    l.search.caption = QStringLiteral("Pesquisa de CIDADES");
    l.search.sql = QStringLiteral("SELECT COD, CIDADE, UF, FL_ATIVO FROM CEP WHERE UF = ?");
    l.search.params = {uf.trimmed().toUpper()};
    l.search.columns = {column("COD", QStringLiteral("Código"), 150),
                        column("CIDADE", QStringLiteral("Descrição"), 350), column("UF", QStringLiteral("Estado"), 50)};
    l.search.returnField = QStringLiteral("COD");
    l.search.searchField = QStringLiteral("CIDADE");
    l.search.onlyActive = true;
    l.search.startOpen = false;
    return l;
}

} // namespace corvalis
