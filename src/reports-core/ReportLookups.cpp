/*
 * Builds the LookupDefinition of each code field. Each definition holds a query that takes the
 * code as a named parameter and returns the name fields, plus a search dialog description:
 * caption, query, columns, the field it returns and the field it searches. Some are filled
 * directly. formSetKey serves tables with FL_ATIVO, adding the active field, information-kind
 * messages and an active-only search. plain fills lookup and search from a compact column table.
 * procedures and diagnoses additionally mark their codes as text of a fixed length.
 */
#include "ReportLookups.h"

namespace corvalis::ReportLookups {

LookupDefinition insurers()
{
    LookupDefinition d;
    // The lookup returns both the name and ATIVO, which activeField names; the search also sets
    // onlyActive.
    d.sql = QStringLiteral("SELECT CONVENIO, ATIVO FROM CONVENIOS WHERE COD = :COD");
    d.nameFields = {QStringLiteral("CONVENIO")};
    d.activeField = QStringLiteral("ATIVO");
    d.search.caption = QStringLiteral("Pesquisa de convênios");
    d.search.sql = QStringLiteral("SELECT COD, CONVENIO, ATIVO FROM CONVENIOS");
    d.search.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 80},
                        {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), 360}};
    d.search.returnField = QStringLiteral("COD");
    d.search.searchField = QStringLiteral("CONVENIO");
    d.search.activeField = QStringLiteral("ATIVO");
    d.search.onlyActive = true;
    return d;
}

LookupDefinition physicians(bool withCpf)
{
    LookupDefinition d;
    // Here activeField and onlyActive are left as the definition's defaults, although the search
    // selects FL_ATIVO.
    d.sql = QStringLiteral("SELECT MEDICO, CRM FROM MEDICOS WHERE COD = :COD");
    d.nameFields = {QStringLiteral("MEDICO")};
    d.search.caption = QStringLiteral("Pesquisa de médicos");
    d.search.sql = withCpf ? QStringLiteral("SELECT COD, MEDICO, CPF, CRM, FL_ATIVO FROM MEDICOS")
                           : QStringLiteral("SELECT COD, MEDICO, CRM, FL_ATIVO FROM MEDICOS");
    d.search.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 80},
                        {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 320},
                        {QStringLiteral("CRM"), QStringLiteral("CRM"), 100}};
    // Inserting at index 2 places CPF between name and CRM: Código, Médico, CPF, CRM.
    if (withCpf)
        d.search.columns.insert(2, {QStringLiteral("CPF"), QStringLiteral("CPF"), 110});
    d.search.returnField = QStringLiteral("COD");
    d.search.searchField = QStringLiteral("MEDICO");
    return d;
}

LookupDefinition mothers()
{
    LookupDefinition d;
    // Both the lookup and the search require SEXO = 'FEMININO', so a male patient's code is not
    // found here.
    d.sql = QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = :REGISTRO AND SEXO = 'FEMININO'");
    d.nameFields = {QStringLiteral("NOME")};
    d.search.caption = QStringLiteral("Pesquisa de clientes");
    d.search.sql
        = QStringLiteral("SELECT REGISTRO, NOME, MAE, CPF_CLI, FL_ATIVO FROM CLIENTES WHERE SEXO = 'FEMININO'");
    d.search.columns = {{QStringLiteral("REGISTRO"), QStringLiteral("Código"), 80},
                        {QStringLiteral("NOME"), QStringLiteral("Nome"), 280},
                        {QStringLiteral("MAE"), QStringLiteral("Mãe"), 220},
                        {QStringLiteral("CPF_CLI"), QStringLiteral("CPF"), 110}};
    d.search.returnField = QStringLiteral("REGISTRO");
    d.search.searchField = QStringLiteral("NOME");
    return d;
}

LookupDefinition admissions(const QString &notFound)
{
    LookupDefinition d;
    // The admission code resolves to its patient: REGISTRO and NOME are both name fields. No
    // search is set, and the caller supplies the not-found text.
    d.sql = QStringLiteral("SELECT C.REGISTRO, C.NOME FROM INT_INTERNAMENTOS I "
                           "JOIN CLIENTES C ON C.REGISTRO = I.CD_PACIENTE WHERE I.CD_INTERNAMENTO = :CD_INTERNAMENTO");
    d.nameFields = {QStringLiteral("REGISTRO"), QStringLiteral("NOME")};
    d.notFoundMessage = notFound;
    return d;
}

namespace {

LookupDefinition formSetKey(const QString &table, const QString &code, const QString &name, const QString &caption)
{
    LookupDefinition d;
    // %3 appears twice, so code fills both the column and the named parameter. For specialties
    // this gives "SELECT NM_ESPECIALIDADE, FL_ATIVO FROM GLO_ESPECIALIDADES WHERE CD_ESPECIALIDADE
    // = :CD_ESPECIALIDADE".
    d.sql = QStringLiteral("SELECT %1, FL_ATIVO FROM %2 WHERE %3 = :%3").arg(name, table, code);
    d.nameFields = {name};
    d.activeField = QStringLiteral("FL_ATIVO");
    d.notFoundMessage = QStringLiteral("Código não encontrado, verifique !");
    d.inactiveMessage = QStringLiteral("Este item está desativado, e você não pode usá-lo!");
    d.notFoundKind = LookupDefinition::MessageKind::Information;
    d.inactiveKind = LookupDefinition::MessageKind::Information;
    d.search.caption = QStringLiteral("Pesquisa de ") + caption;
    // Here the markers take code, name and table in that order, unlike the lookup query above.
    d.search.sql = QStringLiteral("SELECT %1, %2, FL_ATIVO FROM %3").arg(code, name, table);
    d.search.columns = {{code, QStringLiteral("Código"), 80}, {name, caption, 320}};
    d.search.returnField = code;
    d.search.searchField = name;
    d.search.onlyActive = true;
    return d;
}

} // namespace

LookupDefinition specialties()
{
    return formSetKey(QStringLiteral("GLO_ESPECIALIDADES"), QStringLiteral("CD_ESPECIALIDADE"),
                      QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"));
}

LookupDefinition admissionTypes()
{
    return formSetKey(QStringLiteral("INT_TIPO_INTERNAMENTO"), QStringLiteral("CD_TIPO_INTERNAMENTO"),
                      QStringLiteral("NM_TIPO_INTERNAMENTO"), QStringLiteral("Tipo de internamento"));
}

namespace {

// Keeps each column table to one line of literals. The field is Latin-1 and the caption is UTF-16,
// so accented captions such as "Código" survive; plain converts both to QString.
struct Column
{
    const char *field;
    const char16_t *caption;
    int width;
};

// plain sets no active field, messages or onlyActive, so those stay at the definition's defaults.
LookupDefinition plain(const QString &lookupSql, const QString &nameField, const QString &searchCaption,
                       const QString &searchSql, const QString &code, const QString &name, const QList<Column> &columns)
{
    LookupDefinition d;
    d.sql = lookupSql;
    d.nameFields = {nameField};
    d.search.caption = searchCaption;
    d.search.sql = searchSql;
    for (const Column &c : columns)
        d.search.columns.append({QString::fromLatin1(c.field), QStringView(c.caption).toString(), c.width});
    d.search.returnField = code;
    d.search.searchField = name;
    return d;
}

} // namespace

LookupDefinition patients(const QStringList &searchColumns)
{
    // Extra columns follow the caller's order, and names other than the four listed are ignored.
    // The search query always selects all six, so any combination has its data.
    QList<Column> columns {{"REGISTRO", u"Código", 80}, {"NOME", u"Nome", 280}};
    for (const QString &column : searchColumns) {
        if (column == u"NASCIMENTO")
            columns.append({"NASCIMENTO", u"Nascimento", 90});
        else if (column == u"CGC")
            columns.append({"CGC", u"Documento", 110});
        else if (column == u"MAE")
            columns.append({"MAE", u"Mãe", 220});
        else if (column == u"CPF_CLI")
            columns.append({"CPF_CLI", u"CPF", 110});
    }
    return plain(QStringLiteral("SELECT NOME FROM CLIENTES WHERE REGISTRO = :REGISTRO"), QStringLiteral("NOME"),
                 QStringLiteral("Pesquisa de clientes"),
                 QStringLiteral("SELECT REGISTRO, NOME, NASCIMENTO, CGC, MAE, CPF_CLI, FL_ATIVO FROM CLIENTES"),
                 QStringLiteral("REGISTRO"), QStringLiteral("NOME"), columns);
}

// Same table as specialties(), but through plain: no active check, no messages and no active-only
// search.
LookupDefinition registerSpecialties()
{
    return plain(
        QStringLiteral("SELECT NM_ESPECIALIDADE FROM GLO_ESPECIALIDADES WHERE CD_ESPECIALIDADE = :CD_ESPECIALIDADE"),
        QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Pesquisa de especialidades"),
        QStringLiteral("SELECT CD_ESPECIALIDADE, NM_ESPECIALIDADE, FL_ATIVO FROM GLO_ESPECIALIDADES"),
        QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("NM_ESPECIALIDADE"),
        {{"CD_ESPECIALIDADE", u"Código", 80}, {"NM_ESPECIALIDADE", u"Especialidade", 320}});
}

LookupDefinition cities(bool withState)
{
    QList<Column> columns {{"COD", u"Código", 80}, {"CIDADE", u"Cidade", 280}};
    // UF is always selected by the search query, but it is shown only when withState is set.
    if (withState)
        columns.append({"UF", u"UF", 40});
    return plain(QStringLiteral("SELECT CIDADE FROM CEP WHERE COD = :COD"), QStringLiteral("CIDADE"),
                 QStringLiteral("Pesquisa de cidades"), QStringLiteral("SELECT COD, CIDADE, UF, FL_ATIVO FROM CEP"),
                 QStringLiteral("COD"), QStringLiteral("CIDADE"), columns);
}

LookupDefinition patientCities()
{
    // Only cities where at least one patient lives are offered. The leading space turns the
    // concatenations into "AND EXISTS" and "WHERE EXISTS".
    const QString lived = QStringLiteral(" EXISTS (SELECT 1 FROM CLIENTES C WHERE C.CODCIDADE = CEP.COD)");
    return plain(QStringLiteral("SELECT CIDADE FROM CEP WHERE COD = :COD AND") + lived, QStringLiteral("CIDADE"),
                 QStringLiteral("Pesquisa de cidades"),
                 QStringLiteral("SELECT COD, CIDADE, UF, FL_ATIVO FROM CEP WHERE") + lived, QStringLiteral("COD"),
                 QStringLiteral("CIDADE"), {{"COD", u"Código", 80}, {"CIDADE", u"Cidade", 280}, {"UF", u"UF", 40}});
}

LookupDefinition sectors()
{
    return plain(QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = :CODIGO"), QStringLiteral("SETOR"),
                 QStringLiteral("Pesquisa de setores"), QStringLiteral("SELECT CODIGO, SETOR, FL_ATIVO FROM SETORES"),
                 QStringLiteral("CODIGO"), QStringLiteral("SETOR"),
                 {{"CODIGO", u"Código", 80}, {"SETOR", u"Setor", 320}});
}

LookupDefinition dischargeTypes()
{
    return plain(QStringLiteral("SELECT NM_TIPO_ALTA FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA = :CD_TIPO_ALTA"),
                 QStringLiteral("NM_TIPO_ALTA"), QStringLiteral("Pesquisa de tipos de alta"),
                 QStringLiteral("SELECT CD_TIPO_ALTA, NM_TIPO_ALTA, FL_ATIVO FROM INT_TIPO_ALTA"),
                 QStringLiteral("CD_TIPO_ALTA"), QStringLiteral("NM_TIPO_ALTA"),
                 {{"CD_TIPO_ALTA", u"Código", 80}, {"NM_TIPO_ALTA", u"Tipo de alta", 320}});
}

LookupDefinition procedures()
{
    // A code may repeat in this table, so the lookup takes FIRST 1 and the search uses DISTINCT.
    // The constant 'T' supplies the FL_ATIVO the search expects.
    LookupDefinition d = plain(
        QStringLiteral(
            "SELECT FIRST 1 NO_PROCEDIMENTO FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = :CO_PROCEDIMENTO"),
        QStringLiteral("NO_PROCEDIMENTO"), QStringLiteral("Pesquisa de procedimentos"),
        QStringLiteral("SELECT DISTINCT CO_PROCEDIMENTO, NO_PROCEDIMENTO, 'T' AS FL_ATIVO FROM SUN_TB_PROCEDIMENTO"),
        QStringLiteral("CO_PROCEDIMENTO"), QStringLiteral("NO_PROCEDIMENTO"),
        {{"CO_PROCEDIMENTO", u"Código", 100}, {"NO_PROCEDIMENTO", u"Descrição", 360}});
    // The code is marked as text with length 10 instead of a number.
    d.textCode = true;
    d.codeLength = 10;
    return d;
}

LookupDefinition diagnoses()
{
    // Same pattern as procedures, with a text code of length 4.
    LookupDefinition d = plain(QStringLiteral("SELECT FIRST 1 NO_CID FROM SUN_TB_CID WHERE CO_CID = :CO_CID"),
                               QStringLiteral("NO_CID"), QStringLiteral("Pesquisa de CID"),
                               QStringLiteral("SELECT DISTINCT CO_CID, NO_CID, 'T' AS FL_ATIVO FROM SUN_TB_CID"),
                               QStringLiteral("CO_CID"), QStringLiteral("NO_CID"),
                               {{"CO_CID", u"Código", 80}, {"NO_CID", u"Descrição", 360}});
    d.textCode = true;
    d.codeLength = 4;
    return d;
}

} // namespace corvalis::ReportLookups
