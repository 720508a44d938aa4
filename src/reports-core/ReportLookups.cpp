#include "ReportLookups.h"

namespace corvalis::ReportLookups {

LookupDefinition insurers()
{
    LookupDefinition d;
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

LookupDefinition physicians()
{
    LookupDefinition d;
    d.sql = QStringLiteral("SELECT MEDICO, CRM FROM MEDICOS WHERE COD = :COD");
    d.nameFields = {QStringLiteral("MEDICO")};
    d.search.caption = QStringLiteral("Pesquisa de médicos");
    d.search.sql = QStringLiteral("SELECT COD, MEDICO, CRM, FL_ATIVO FROM MEDICOS");
    d.search.columns = {{QStringLiteral("COD"), QStringLiteral("Código"), 80},
                        {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 320},
                        {QStringLiteral("CRM"), QStringLiteral("CRM"), 100}};
    d.search.returnField = QStringLiteral("COD");
    d.search.searchField = QStringLiteral("MEDICO");
    return d;
}

LookupDefinition mothers()
{
    LookupDefinition d;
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
    d.sql = QStringLiteral("SELECT %1, FL_ATIVO FROM %2 WHERE %3 = :%3").arg(name, table, code);
    d.nameFields = {name};
    d.activeField = QStringLiteral("FL_ATIVO");
    d.notFoundMessage = QStringLiteral("Código não encontrado, verifique !");
    d.inactiveMessage = QStringLiteral("Este item está desativado, e você não pode usá-lo!");
    d.notFoundKind = LookupDefinition::MessageKind::Information;
    d.inactiveKind = LookupDefinition::MessageKind::Information;
    d.search.caption = QStringLiteral("Pesquisa de ") + caption;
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

} // namespace corvalis::ReportLookups
