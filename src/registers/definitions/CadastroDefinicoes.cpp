/*
 * Builds the declarative descriptions that the generic register form works from. For each register
 * it sets the table, key mode, fields, per-field checks, delete checks, constraint messages,
 * search list and write-access rule, and it defines the lookups that turn a typed code into a
 * name. Small builders in the anonymous namespace (campo, chave, flag, busca, pesquisa,
 * listaDoCadastro, simples) fill RegisterField, SearchDefinition and LookupDefinition values, so
 * each public function reads as a list. Record checks receive the RecordBuffer being saved and
 * return an empty string to pass or a message to refuse; several of them query the buffer's
 * connection, through outroRegistro for duplicates and usadoEmMovimentos for references that have
 * no foreign key. Every definition is returned by value, so a caller may adjust its own copy, as
 * rooms() does with roomLookup().search.
 */
#include "CadastroDefinicoes.h"

#include "auth/AccessRights.h"
#include "auth/UserAdministration.h"
#include "data/DocumentNumbers.h"
#include "data/RecordBuffer.h"
#include "db/Connection.h"
#include "services/BedStatus.h"
#include "services/SqlIdentifier.h"
#include "types/DischargeType.h"

#include <QDateTime>
#include <QRegularExpression>

namespace corvalis {

// Discharge-type codes the program acts on by code (five of them); dischargeTypes() refuses to
// delete any record whose CD_TIPO_ALTA is in this list.
const QList<int> CadastroDefinicoes::TiposAltaDoSistema
    = {DischargeType::TransferToEmergencyCare, DischargeType::TransferToAnotherInstitution,
       DischargeType::DeathCertifiedByPhysician, DischargeType::DeathCertifiedByCoroner,
       DischargeType::DeathCertifiedByDeathService};

namespace {

// Default active-flag column, shared by activeColumn, the ativo() field, the lookups' active field
// and listaDoCadastro; the insurer table uses "ATIVO" instead.
const QString Ativo = QStringLiteral("FL_ATIVO");

// The registers behind the menu's restricted entries ask the user's rights
// on every write, not only through the menu.
std::function<QString(Connection &, int)> exigeDireito(AccessRights::Right direito)
{
    // The right is captured by value. The returned function gives an empty string when
    // AccessRights finds no refusal for that user, and otherwise the refusal's message.
    return [direito](Connection &connection, int usuario) {
        const auto recusa = AccessRights(connection, usuario).refusal(direito);
        return recusa ? recusa->mensagem : QString();
    };
}

std::function<QString(Connection &, int)> somenteSuperUsuario()
{
    // Same shape as exigeDireito, but it asks only whether the user is a super user;
    // restrictions() uses it.
    return [](Connection &connection, int usuario) {
        const auto recusa = AccessRights(connection, usuario).superUserRefusal();
        return recusa ? recusa->mensagem : QString();
    };
}

// Base builder for every other field builder: the column comes from a Latin-1 literal, the kind
// defaults to Text and required defaults to false.
RegisterField campo(const char *column, const QString &caption, FieldKind kind = FieldKind::Text, bool required = false)
{
    RegisterField f;
    f.column = QString::fromLatin1(column);
    f.caption = caption;
    f.kind = kind;
    f.required = required;
    return f;
}

// An integer key field whose caption is "Código:" unless another is given; beds() and rooms() pass
// their own captions.
RegisterField chave(const char *column, const QString &caption = QStringLiteral("Código:"))
{
    RegisterField f = campo(column, caption, FieldKind::Integer);
    f.key = true;
    return f;
}

// Takes the field by value and returns the changed copy, so builders nest, as in largo(campo(...))
// or naPagina(largo(...), page).
RegisterField largo(RegisterField f)
{
    f.wide = true;
    return f;
}

// Puts the field on a named tab page; patients() and hospital() group their fields this way.
RegisterField naPagina(RegisterField f, const QString &page)
{
    f.page = page;
    return f;
}

// A text field carrying an input mask string, which is stored as given for the form to apply.
RegisterField mascara(const char *column, const QString &caption, const QString &mask)
{
    RegisterField f = campo(column, caption);
    f.mask = mask;
    return f;
}

// Flag fields store "T" or "F", and the checks in this file compare against u"T". Example:
// flag(col, caption) starts as "T", while flag(col, caption, false) starts as "F".
RegisterField flag(const char *column, const QString &caption, bool on = true)
{
    RegisterField f = campo(column, caption, FieldKind::Flag);
    f.defaultValue = on ? QStringLiteral("T") : QStringLiteral("F");
    return f;
}

// An active flag that starts as "T", so new records are active; the column can be renamed, as
// insurers() does with "ATIVO".
RegisterField ativo(const char *column = "FL_ATIVO")
{
    return flag(column, QStringLiteral("Ativo"));
}

// A field of kind Lookup that carries its lookup definition; it is optional unless required is
// passed as true.
RegisterField busca(const char *column, const QString &caption, const LookupDefinition &lookup, bool required = false)
{
    RegisterField f = campo(column, caption, FieldKind::Lookup, required);
    f.lookup = lookup;
    return f;
}

SearchDefinition pesquisa(const QString &caption, const QString &sql, const QList<SearchColumn> &columns,
                          const QString &returnField, const QString &searchField, const QString &activeField = {})
{
    SearchDefinition s;
    s.caption = caption;
    s.sql = sql;
    s.columns = columns;
    s.returnField = returnField;
    s.searchField = searchField;
    // Only a non-empty active field is copied, so otherwise the SearchDefinition keeps its own
    // default.
    if (!activeField.isEmpty())
        s.activeField = activeField;
    return s;
}

// The register's own list: every record, active or not, so that inactive
// ones can be found and activated again.
SearchDefinition listaDoCadastro(const QString &caption, const QString &table, const QString &key, const QString &name,
                                 const QString &keyCaption, const QString &nameCaption, const QString &active = Ativo)
{
    // Example: table "PROFISSOES", key "CD_PROFISSAO", name "NM_PROFISSAO" gives "SELECT
    // CD_PROFISSAO, NM_PROFISSAO, FL_ATIVO FROM PROFISSOES"; an empty active column drops the ",
    // FL_ATIVO" part.
    const QString sql = QStringLiteral("SELECT %1, %2%3 FROM %4")
                            .arg(key, name, active.isEmpty() ? QString() : QStringLiteral(", ") + active, table);
    // The key is 80 wide and the name 360; the active column is shown only when there is one, but
    // it is not passed to pesquisa as the search's active field.
    QList<SearchColumn> columns {{key, keyCaption, 80}, {name, nameCaption, 360}};
    if (!active.isEmpty())
        columns << SearchColumn {active, QStringLiteral("Ativo"), 50};
    return pesquisa(caption, sql, columns, key, name);
}

LookupDefinition busca(const QString &sql, const QStringList &names, const QString &activeField,
                       const QString &notFound, const QString &inactive, const SearchDefinition &search)
{
    LookupDefinition l;
    l.sql = sql;
    l.nameFields = names;
    l.activeField = activeField;
    l.notFoundMessage = notFound;
    // An empty inactive message leaves the LookupDefinition's default in place; raceLookup and
    // streetTypeLookup pass none.
    if (!inactive.isEmpty())
        l.inactiveMessage = inactive;
    l.search = search;
    // The search lists only active rows exactly when the lookup has an active field. Lookups
    // without one, such as raça/cor, search every row.
    l.search.onlyActive = !activeField.isEmpty();
    return l;
}

// A simple register: code, name and the active flag.
RegisterDefinition simples(const QString &caption, const char *table, const char *key, const char *name,
                           const QString &nameCaption, const QString &searchCaption)
{
    // A simple register, in this field order: key, required wide name, active flag. sectors() and
    // roomItems() insert their extra field at index 2, which puts it between the name and the
    // active flag.
    RegisterDefinition d;
    d.caption = caption;
    d.table = QString::fromLatin1(table);
    d.activeColumn = Ativo;
    d.fields << chave(key) << largo(campo(name, nameCaption, FieldKind::Text, true)) << ativo();
    // The search column caption is the name caption without its colon, for example "Profissão:"
    // becomes "Profissão".
    d.search = listaDoCadastro(searchCaption, d.table, QString::fromLatin1(key), QString::fromLatin1(name),
                               QStringLiteral("Código"), QString(nameCaption).remove(u':').trimmed());
    d.formColumns = 1;
    return d;
}

// Another row of the table (not this one) where the condition holds; its
// first two columns, or an empty list.
QVariantList outroRegistro(const RecordBuffer &record, const QString &table, const QString &key, const QString &columns,
                           const QString &condition, const QVariantList &values)
{
    // The record's own key. When it is null, as on a new record without a typed key, the query is
    // not narrowed and any matching row counts as another record.
    const QVariant own = record.value(key);
    QVariantList bound = values;
    QString sql
        = QStringLiteral("SELECT FIRST 1 %1 FROM %2 WHERE (%3)").arg(columns, SqlIdentifier::checked(table), condition);
    if (!own.isNull()) {
        // Example: a physician with COD 7 gives "... WHERE (cond) AND COD <> ?", bound with the
        // condition's values followed by 7, so resaving a record never matches itself.
        sql += QStringLiteral(" AND %1 <> ?").arg(SqlIdentifier::checked(key));
        bound << own;
    }
    const RowSet rows = record.connection().select(sql, bound);
    // An empty list means no other row; callers test isEmpty before reading at(0) and at(1).
    if (rows.isEmpty())
        return {};
    // Values come back in the order of `columns`, so for "COD, MEDICO" at(0) is the code and at(1)
    // the name.
    return rows.rows().first();
}

QString cpfInvalido(const RecordBuffer &record, const char *column)
{
    const QString cpf = record.value(QString::fromLatin1(column)).toString();
    // A blank CPF passes here; only a non-blank value that fails DocumentNumbers::isCpfValid is
    // refused. Whether the field is required is a separate matter.
    if (cpf.trimmed().isEmpty() || DocumentNumbers::isCpfValid(cpf))
        return {};
    return QStringLiteral("O CPF informado é inválido, verifique!");
}

QString cnpjInvalido(const RecordBuffer &record, const char *column)
{
    const QString cnpj = record.value(QString::fromLatin1(column)).toString();
    // Same rule as cpfInvalido: a blank CNPJ passes, and only a non-blank invalid one is refused.
    if (cnpj.trimmed().isEmpty() || DocumentNumbers::isCnpjValid(cnpj))
        return {};
    return QStringLiteral("O CNPJ informado é inválido, verifique!");
}

QString dataFutura(const RecordBuffer &record, const char *column, const QString &message)
{
    const QDate date = record.value(QString::fromLatin1(column)).toDate();
    // A null or invalid date passes, and so does today; only a date strictly after
    // QDate::currentDate() returns the message.
    return date.isValid() && date > QDate::currentDate() ? message : QString();
}

// Movements and interdictions name sectors, rooms, beds and physicians by
// code (VALOR1, VALOR2) without a foreign key: the register asks them before
// a delete, so that no history is left pointing at nothing.
QString usadoEmMovimentos(const RecordBuffer &record, QChar tipo, const QVariant &valor1, const QVariant &valor2,
                          const QString &message)
{
    Connection &c = record.connection();
    // An invalid valor2 (the {} that callers pass) drops the VALOR2 condition. Physicians, sectors
    // and rooms match on VALOR1 alone, while beds pass both room and bed.
    const QString movimento = valor2.isValid()
        ? QStringLiteral("SELECT FIRST 1 1 FROM INT_INTERNAMENTOS_MOV WHERE TIPO = ? AND VALOR1 = ? AND VALOR2 = ?")
        : QStringLiteral("SELECT FIRST 1 1 FROM INT_INTERNAMENTOS_MOV WHERE TIPO = ? AND VALOR1 = ?");
    // The type letter is bound as a one-character string, followed by VALOR1 and then VALOR2 when
    // it is valid.
    QVariantList values {QString(tipo), valor1};
    if (valor2.isValid())
        values << valor2;
    // The query selects the constant 1, so a valid scalar means at least one movement row exists,
    // and the message is returned without looking at interdictions.
    if (c.scalar(movimento, values).isValid())
        return message;
    // Physician codes ('M') are checked against movements only, never against interdictions.
    if (tipo == u'M')
        return {};
    // Interdictions use 'Q' for rooms where movements use 'L' with the room alone.
    QVariantList interdicao {QString(tipo), valor1};
    QString sql = QStringLiteral("SELECT FIRST 1 1 FROM INT_INTERDICOES WHERE TIPO = ? AND VALOR1 = ?");
    // The interdiction query gets the same optional VALOR2 condition as the movement query.
    if (valor2.isValid()) {
        sql += QStringLiteral(" AND VALOR2 = ?");
        interdicao << valor2;
    }
    return c.scalar(sql, interdicao).isValid() ? message : QString();
}

// Tab pages of the patient register; each patient field is placed on one of them through naPagina.
const QString PaginaPessoais = QStringLiteral("Dados pessoais");
const QString PaginaEndereco = QStringLiteral("Endereço e contato");
const QString PaginaDocumentos = QStringLiteral("Documentos");

} // namespace

LookupDefinition CadastroDefinicoes::cityLookup()
{
    // The :CODCIDADE parameter has the same name as the patient field CODCIDADE that uses this
    // lookup. The lookup returns city and state as its two name fields, and because Ativo is
    // given, its search lists active cities only.
    return busca(
        QStringLiteral("SELECT CIDADE, UF FROM CEP WHERE COD = :CODCIDADE"),
        {QStringLiteral("CIDADE"), QStringLiteral("UF")}, Ativo, QStringLiteral("Cidade não cadastrada, verifique!"),
        QStringLiteral("Esta cidade encontra-se desativada, verifique!"),
        pesquisa(QStringLiteral("Pesquisa de CIDADES"), QStringLiteral("SELECT COD, CIDADE, UF, FL_ATIVO FROM CEP"),
                 {{QStringLiteral("COD"), QStringLiteral("Código"), 80},
                  {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 300},
                  {QStringLiteral("UF"), QStringLiteral("UF"), 50}},
                 QStringLiteral("COD"), QStringLiteral("CIDADE")));
}

LookupDefinition CadastroDefinicoes::stateLookup()
{
    LookupDefinition l = busca(QStringLiteral("SELECT DESCRICAO FROM CEP_UF WHERE UF = :UF"), {}, Ativo,
                               QStringLiteral("Estado (UF) não cadastrado, verifique!"),
                               QStringLiteral("Este estado encontra-se desativado, verifique!"),
                               pesquisa(QStringLiteral("Pesquisa de ESTADOS"),
                                        QStringLiteral("SELECT UF, DESCRICAO, FL_ATIVO FROM CEP_UF"),
                                        {{QStringLiteral("UF"), QStringLiteral("UF"), 50},
                                         {QStringLiteral("DESCRICAO"), QStringLiteral("Estado"), 250}},
                                        QStringLiteral("UF"), QStringLiteral("DESCRICAO")));
    // The state code is text of two characters, unlike the integer codes of the other lookups; the
    // lookup has no extra name fields.
    l.textCode = true;
    l.codeLength = 2;
    return l;
}

LookupDefinition CadastroDefinicoes::sectorLookup()
{
    // The :CD_SETOR parameter matches the rooms() field that uses this lookup; the search selects
    // every column but shows only code and name.
    return busca(QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = :CD_SETOR"), {}, Ativo,
                 QStringLiteral("Setor não cadastrado"),
                 QStringLiteral("Este setor encontra-se desativado, verifique!"),
                 pesquisa(QStringLiteral("Pesquisa de SETOR"), QStringLiteral("SELECT * FROM SETORES"),
                          {{QStringLiteral("CODIGO"), QStringLiteral("Código"), 100},
                           {QStringLiteral("SETOR"), QStringLiteral("Setor"), 300}},
                          QStringLiteral("CODIGO"), QStringLiteral("SETOR")));
}

LookupDefinition CadastroDefinicoes::roomTypeLookup()
{
    return busca(QStringLiteral("SELECT NM_TIPO_QUARTO FROM INT_TIPO_QUARTO WHERE CD_TIPO_QUARTO = :CD_TIPO_QUARTO"),
                 {}, Ativo, QStringLiteral("Tipo de quarto não cadastrado, verifique!"),
                 QStringLiteral("Este tipo de quarto encontra-se desativado, verifique!"),
                 pesquisa(QStringLiteral("Pesquisa de TIPOS DE QUARTO"),
                          QStringLiteral("SELECT * FROM INT_TIPO_QUARTO"),
                          {{QStringLiteral("CD_TIPO_QUARTO"), QStringLiteral("Código"), 100},
                           {QStringLiteral("NM_TIPO_QUARTO"), QStringLiteral("Tipo de quarto"), 300}},
                          QStringLiteral("CD_TIPO_QUARTO"), QStringLiteral("NM_TIPO_QUARTO")));
}

LookupDefinition CadastroDefinicoes::specialtyLookup()
{
    return busca(
        QStringLiteral("SELECT NM_ESPECIALIDADE FROM GLO_ESPECIALIDADES WHERE CD_ESPECIALIDADE = :CD_ESPECIALIDADE"),
        {}, Ativo, QStringLiteral("Especialidade não cadastrada"),
        QStringLiteral("Esta especialidade encontra-se desativada, verifique!"),
        pesquisa(QStringLiteral("Pesquisa de ESPECIALIDADES"), QStringLiteral("SELECT * FROM GLO_ESPECIALIDADES"),
                 {{QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("Código"), 100},
                  {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"), 300}},
                 QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("NM_ESPECIALIDADE")));
}

LookupDefinition CadastroDefinicoes::roomLookup()
{
    // The search counts each room's beds in NR_LEITOS with a subquery. Its inner joins leave out
    // any room whose type or sector has no matching row.
    return busca(
        QStringLiteral("SELECT NM_QUARTO FROM INT_QUARTO WHERE CD_QUARTO = :CD_QUARTO"), {}, Ativo,
        QStringLiteral("Quarto não cadastrado, verifique!"),
        QStringLiteral("Este quarto encontra-se desativado, verifique!"),
        pesquisa(QStringLiteral("Pesquisando quartos"),
                 QStringLiteral("SELECT Q.CD_QUARTO, Q.NM_QUARTO, T.NM_TIPO_QUARTO, S.SETOR, Q.FL_ATIVO, "
                                "(SELECT COUNT(*) FROM INT_LEITO L WHERE L.CD_QUARTO = Q.CD_QUARTO) AS NR_LEITOS "
                                "FROM INT_QUARTO Q "
                                "JOIN INT_TIPO_QUARTO T ON T.CD_TIPO_QUARTO = Q.CD_TIPO_QUARTO "
                                "JOIN SETORES S ON S.CODIGO = Q.CD_SETOR"),
                 {{QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 60},
                  {QStringLiteral("NM_QUARTO"), QStringLiteral("Descrição"), 150},
                  {QStringLiteral("NM_TIPO_QUARTO"), QStringLiteral("Tipo"), 150},
                  {QStringLiteral("SETOR"), QStringLiteral("Setor"), 150},
                  {QStringLiteral("NR_LEITOS"), QStringLiteral("Nro. Leitos"), 75}},
                 QStringLiteral("CD_QUARTO"), QStringLiteral("NM_QUARTO")));
}

LookupDefinition CadastroDefinicoes::insurerLookup()
{
    // Insurers use "ATIVO", both as the lookup's active field and as the search's activeField.
    return busca(QStringLiteral("SELECT CONVENIO FROM CONVENIOS WHERE COD = :CD_CONVENIO"), {}, QStringLiteral("ATIVO"),
                 QStringLiteral("Convênio não cadastrado"),
                 QStringLiteral("Este convênio encontra-se desativado, verifique!"),
                 pesquisa(QStringLiteral("Pesquisa de CONVENIOS"), QStringLiteral("SELECT * FROM CONVENIOS"),
                          {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                           {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), 400}},
                          QStringLiteral("COD"), QStringLiteral("CONVENIO"), QStringLiteral("ATIVO")));
}

LookupDefinition CadastroDefinicoes::physicianLookup()
{
    return busca(QStringLiteral("SELECT MEDICO FROM MEDICOS WHERE COD = :CD_MEDICO"), {}, Ativo,
                 QStringLiteral("Médico não cadastrado"),
                 QStringLiteral("Este médico encontra-se desativado, verifique!"),
                 pesquisa(QStringLiteral("Pesquisa de MEDICOS"), QStringLiteral("SELECT * FROM MEDICOS"),
                          {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                           {QStringLiteral("MEDICO"), QStringLiteral("Nome do médico"), 400}},
                          QStringLiteral("COD"), QStringLiteral("MEDICO")));
}

LookupDefinition CadastroDefinicoes::professionLookup()
{
    return busca(QStringLiteral("SELECT NM_PROFISSAO FROM PROFISSOES WHERE CD_PROFISSAO = :CD_PROFISSAO"), {}, Ativo,
                 QStringLiteral("Profissão não cadastrada, verifique!"),
                 QStringLiteral("Esta profissão encontra-se desativada, verifique!"),
                 pesquisa(QStringLiteral("Pesquisa de PROFISSÕES"), QStringLiteral("SELECT * FROM PROFISSOES"),
                          {{QStringLiteral("CD_PROFISSAO"), QStringLiteral("Código"), 100},
                           {QStringLiteral("NM_PROFISSAO"), QStringLiteral("Profissão"), 300}},
                          QStringLiteral("CD_PROFISSAO"), QStringLiteral("NM_PROFISSAO")));
}

LookupDefinition CadastroDefinicoes::raceLookup()
{
    // No active field is given, so there is no inactive check and the search lists every row.
    return busca(QStringLiteral("SELECT NM_RACA FROM RACA WHERE CD_RACA = :CD_RACA"), {}, {},
                 QStringLiteral("Raça/cor não cadastrada, verifique!"), {},
                 pesquisa(QStringLiteral("Pesquisa de RAÇA/COR"), QStringLiteral("SELECT * FROM RACA"),
                          {{QStringLiteral("CD_RACA"), QStringLiteral("Código"), 100},
                           {QStringLiteral("NM_RACA"), QStringLiteral("Raça/cor"), 250}},
                          QStringLiteral("CD_RACA"), QStringLiteral("NM_RACA")));
}

LookupDefinition CadastroDefinicoes::streetTypeLookup()
{
    // Like raceLookup: no active column, so any code found is accepted.
    return busca(
        QStringLiteral("SELECT NM_TP_LOGRADOURO FROM TIPO_LOGRADOURO WHERE CD_TP_LOGRADOURO = :CD_TP_LOGRADOURO"), {},
        {}, QStringLiteral("Tipo de logradouro não cadastrado, verifique!"), {},
        pesquisa(QStringLiteral("Pesquisa de TIPOS DE LOGRADOURO"), QStringLiteral("SELECT * FROM TIPO_LOGRADOURO"),
                 {{QStringLiteral("CD_TP_LOGRADOURO"), QStringLiteral("Código"), 100},
                  {QStringLiteral("NM_TP_LOGRADOURO"), QStringLiteral("Tipo de logradouro"), 250}},
                 QStringLiteral("CD_TP_LOGRADOURO"), QStringLiteral("NM_TP_LOGRADOURO")));
}

// Patient register on CLIENTES, with fields spread over three pages, a future-birth-date check, an
// e-mail check, CPF validity and uniqueness checks, and a message for the unique prontuário
// constraint.
RegisterDefinition CadastroDefinicoes::patients()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de clientes");
    d.table = QStringLiteral("CLIENTES");
    d.activeColumn = Ativo;

    // The name is required, wide and stored in upper case.
    RegisterField nome = largo(campo("NOME", QStringLiteral("Nome:"), FieldKind::Text, true));
    nome.upperCase = true;
    // Choice values are stored in upper case, while the labels shown are in mixed case.
    RegisterField sexo = campo("SEXO", QStringLiteral("Sexo:"), FieldKind::Choice, true);
    sexo.choices = {{QStringLiteral("MASCULINO"), QStringLiteral("Masculino")},
                    {QStringLiteral("FEMININO"), QStringLiteral("Feminino")}};
    RegisterField civil = campo("ESTADO_CIVIL", QStringLiteral("Estado civil:"), FieldKind::Choice);
    civil.choices = {{QStringLiteral("SOLTEIRO(A)"), QStringLiteral("Solteiro(a)")},
                     {QStringLiteral("CASADO(A)"), QStringLiteral("Casado(a)")},
                     {QStringLiteral("UNIÃO ESTÁVEL"), QStringLiteral("União estável")},
                     {QStringLiteral("SEPARADO(A)"), QStringLiteral("Separado(a)")},
                     {QStringLiteral("DIVORCIADO(A)"), QStringLiteral("Divorciado(a)")},
                     {QStringLiteral("VIÚVO(A)"), QStringLiteral("Viúvo(a)")}};
    // Local counterpart of largo for upper case: it takes the field by value and returns the
    // changed copy.
    auto maiusculo = [](RegisterField f) {
        f.upperCase = true;
        return f;
    };
    RegisterField prontuario = campo("PRONTUARIO", QStringLiteral("Prontuário:"));
    prontuario.readOnly = true; // numbered by the admission, never typed here
    RegisterField situacao = ativo();
    situacao.readOnly = true; // changed by "Ativar/Desativar cliente", which knows who may not be deactivated

    d.fields << naPagina(chave("REGISTRO"), PaginaPessoais) << naPagina(nome, PaginaPessoais)
             << naPagina(campo("NASCIMENTO", QStringLiteral("Nascimento:"), FieldKind::Date, true), PaginaPessoais)
             << naPagina(sexo, PaginaPessoais) << naPagina(civil, PaginaPessoais)
             << naPagina(busca("CD_RACA", QStringLiteral("Raça/cor:"), raceLookup()), PaginaPessoais)
             << naPagina(busca("CD_PROFISSAO", QStringLiteral("Profissão:"), professionLookup()), PaginaPessoais)
             << naPagina(largo(maiusculo(campo("MAE", QStringLiteral("Mãe:")))), PaginaPessoais)
             << naPagina(largo(maiusculo(campo("PAI", QStringLiteral("Pai:")))), PaginaPessoais)
             << naPagina(largo(maiusculo(campo("RESPONSAVEL", QStringLiteral("Responsável:")))), PaginaPessoais)
             << naPagina(busca("CD_TP_LOGRADOURO", QStringLiteral("Logradouro:"), streetTypeLookup()), PaginaEndereco)
             << naPagina(largo(campo("ENDERECO", QStringLiteral("Endereço:"))), PaginaEndereco)
             << naPagina(campo("NUMERO", QStringLiteral("Número:")), PaginaEndereco)
             << naPagina(campo("BAIRRO", QStringLiteral("Bairro:")), PaginaEndereco)
             << naPagina(mascara("CEP", QStringLiteral("CEP:"), QStringLiteral("!99999-999;1;_")), PaginaEndereco)
             << naPagina(busca("CODCIDADE", QStringLiteral("Cidade:"), cityLookup()), PaginaEndereco)
             << naPagina(mascara("TELEFONE", QStringLiteral("Telefone:"), QStringLiteral("!\\(99\\)9999-9999;1;_")),
                         PaginaEndereco)
             << naPagina(mascara("TELEFONE2", QStringLiteral("Telefone 2:"), QStringLiteral("!\\(99\\)9999-9999;1;_")),
                         PaginaEndereco)
             << naPagina(mascara("TELEFONE3", QStringLiteral("Telefone 3:"), QStringLiteral("!\\(99\\)9999-9999;1;_")),
                         PaginaEndereco)
             << naPagina(mascara("TELEFONE4", QStringLiteral("Telefone 4:"), QStringLiteral("!\\(99\\)9999-9999;1;_")),
                         PaginaEndereco)
             << naPagina(mascara("FONERES", QStringLiteral("Tel. recado:"), QStringLiteral("!\\(99\\)9999-9999;1;_")),
                         PaginaEndereco)
             << naPagina(largo(campo("EMAIL", QStringLiteral("E-mail:"))), PaginaEndereco)
             << naPagina(campo("CGC", QStringLiteral("Documento (RG):")), PaginaDocumentos)
             << naPagina(mascara("CPF_CLI", QStringLiteral("CPF:"), QStringLiteral("!999.999.999-99;1;_")),
                         PaginaDocumentos)
             << naPagina(prontuario, PaginaDocumentos) << naPagina(situacao, PaginaDocumentos);

    // The check is tied to NASCIMENTO, and today's date is accepted.
    d.checks << RecordCheck {QStringLiteral("NASCIMENTO"),
                             [](const RecordBuffer &r) {
                                 return dataFutura(r, "NASCIMENTO",
                                                   QStringLiteral("A data de nascimento não pode ser maior que a data "
                                                                  "de hoje, verifique!"));
                             }}
             << RecordCheck {QStringLiteral("EMAIL"),
                             [](const RecordBuffer &r) {
                                 static const QRegularExpression pattern(
                                     QStringLiteral(R"(^[^@\s]+@[^@\s]+\.[^@\s]+$)"));
                                 const QString email = r.value(QStringLiteral("EMAIL")).toString().trimmed();
                                 return email.isEmpty() || pattern.match(email).hasMatch()
                                     ? QString()
                                     : QStringLiteral("O e-mail informado é inválido, verifique!");
                             }}
             << RecordCheck {QStringLiteral("CPF_CLI"), [](const RecordBuffer &r) { return cpfInvalido(r, "CPF_CLI"); }}
             << RecordCheck {
                    QStringLiteral("CPF_CLI"), [](const RecordBuffer &r) {
                        // The duplicate query runs only for a non-empty CPF that was changed in
                        // this edit, so saving other fields of a record does not search again.
                        const QString digits = DocumentNumbers::digits(r.value(QStringLiteral("CPF_CLI")).toString());
                        if (digits.isEmpty() || !r.isModified(QStringLiteral("CPF_CLI")))
                            return QString();
                        // The stored CPF has dots, hyphens and spaces stripped before comparison,
                        // so a stored "111.222.333-44" matches the typed digits "11122233344".
                        const QVariantList other = outroRegistro(
                            r, QStringLiteral("CLIENTES"), QStringLiteral("REGISTRO"), QStringLiteral("REGISTRO, NOME"),
                            QStringLiteral("REPLACE(REPLACE(REPLACE(CPF_CLI, '.', ''), '-', ''), ' ', '') = ?"),
                            {digits});
                        return other.isEmpty() ? QString()
                                               : QStringLiteral("Este CPF já está cadastrado para o cliente "
                                                                "%1 - %2, verifique!")
                                                     .arg(other.at(0).toString(), other.at(1).toString());
                    }};
    // Maps the database's unique-constraint refusal on PRONTUARIO to a message tied to that field.
    d.constraints << ConstraintMessage {QStringLiteral("UK_CLIENTES_PRONTUARIO"), QStringLiteral("PRONTUARIO"),
                                        QStringLiteral("Este prontuário já pertence a outro cliente, verifique!")};
    // The patient search shows no active column, although its SQL selects FL_ATIVO.
    d.search = pesquisa(QStringLiteral("Pesquisa de CLIENTES"),
                        QStringLiteral("SELECT REGISTRO, NOME, NASCIMENTO, MAE, CPF_CLI, FL_ATIVO FROM CLIENTES"),
                        {{QStringLiteral("REGISTRO"), QStringLiteral("Código"), 70},
                         {QStringLiteral("NOME"), QStringLiteral("Nome"), 280},
                         {QStringLiteral("NASCIMENTO"), QStringLiteral("Nascimento"), 90},
                         {QStringLiteral("MAE"), QStringLiteral("Mãe"), 220},
                         {QStringLiteral("CPF_CLI"), QStringLiteral("CPF"), 110}},
                        QStringLiteral("REGISTRO"), QStringLiteral("NOME"));
    // The patient search is the only one in this file set with startOpen false.
    d.search.startOpen = false;
    d.inUseMessage = QStringLiteral("Este cliente não pode ser excluído, pois possui internações ou outros "
                                    "registros, verifique!");
    return d;
}

// Insurer register on CONVENIOS, whose active column is named ATIVO. Its checks keep the system
// SUS insurer of type "1", allow only one type-"1" insurer, and tie the card-digit count to the
// card flag.
RegisterDefinition CadastroDefinicoes::insurers()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de convênios");
    d.table = QStringLiteral("CONVENIOS");
    d.activeColumn = QStringLiteral("ATIVO");
    RegisterField tipo = campo("TP_CONVENIO", QStringLiteral("Tipo:"), FieldKind::Choice, true);
    tipo.choices = {{QStringLiteral("1"), QStringLiteral("SUS - Sistema Único de Saúde")},
                    {QStringLiteral("2"), QStringLiteral("Convênio / particular")}};
    // New insurers start as type "2".
    tipo.defaultValue = QStringLiteral("2");
    RegisterField digitos = campo("NR_DIGITOS_CARTAO", QStringLiteral("Dígitos do cartão:"), FieldKind::Integer);
    // The card digit count ranges from 0 to 30, and 0 is always accepted by the checks below.
    digitos.minimum = 0;
    digitos.maximum = 30;
    RegisterField nome = largo(campo("CONVENIO", QStringLiteral("Convênio:"), FieldKind::Text, true));
    nome.upperCase = true;
    d.fields << chave("COD") << nome << tipo
             << mascara("CNPJ", QStringLiteral("CNPJ:"), QStringLiteral("!99.999.999/9999-99;1;_"))
             << flag("FL_EXIGE_CARTAO", QStringLiteral("Exige o número do cartão (matrícula)"), false)
             << flag("FL_EXIGE_GUIA", QStringLiteral("Exige guia de autorização"), false) << digitos << ativo("ATIVO");

    d.checks << RecordCheck {QStringLiteral("TP_CONVENIO"),
                             [](const RecordBuffer &r) {
                                 // The record whose code equals ConvenioSus must keep type "1";
                                 // this is tested before the uniqueness query.
                                 if (r.value(QStringLiteral("COD")).toInt() == ConvenioSus
                                     && r.value(QStringLiteral("TP_CONVENIO")).toString() != u"1")
                                     return QStringLiteral("O convênio %1 é o SUS do sistema e deve continuar do tipo "
                                                           "SUS, verifique!")
                                         .arg(ConvenioSus);
                                 // Only type-"1" records go on to the uniqueness query. Because
                                 // outroRegistro skips the record's own key, resaving the one SUS
                                 // insurer passes.
                                 if (r.value(QStringLiteral("TP_CONVENIO")).toString() != u"1")
                                     return QString();
                                 const QVariantList other = outroRegistro(
                                     r, QStringLiteral("CONVENIOS"), QStringLiteral("COD"),
                                     QStringLiteral("COD, CONVENIO"), QStringLiteral("TP_CONVENIO = '1'"), {});
                                 return other.isEmpty()
                                     ? QString()
                                     : QStringLiteral("Já existe um convênio do SUS cadastrado (%1 - %2): só pode "
                                                      "haver um, verifique!")
                                           .arg(other.at(0).toString(), other.at(1).toString());
                             }}
             << RecordCheck {QStringLiteral("CNPJ"), [](const RecordBuffer &r) { return cnpjInvalido(r, "CNPJ"); }}
             << RecordCheck {QStringLiteral("FL_EXIGE_CARTAO"),
                             [](const RecordBuffer &r) {
                                 // A type-"1" insurer must have FL_EXIGE_CARTAO set to "T".
                                 return r.value(QStringLiteral("TP_CONVENIO")).toString() == u"1"
                                         && r.value(QStringLiteral("FL_EXIGE_CARTAO")).toString() != u"T"
                                     ? QStringLiteral("O SUS exige o número do Cartão Nacional de Saúde: marque "
                                                      "\"Exige o número do cartão\", verifique!")
                                     : QString();
                             }}
             << RecordCheck {QStringLiteral("NR_DIGITOS_CARTAO"), [](const RecordBuffer &r) {
                                 // A digit count above 0 is allowed only when the card is
                                 // required; for example, 11 digits with the flag "F" is refused.
                                 return r.value(QStringLiteral("NR_DIGITOS_CARTAO")).toInt() > 0
                                         && r.value(QStringLiteral("FL_EXIGE_CARTAO")).toString() != u"T"
                                     ? QStringLiteral("O número de dígitos do cartão só vale para convênios que exigem "
                                                      "o cartão, verifique!")
                                     : QString();
                             }};
    // A delete check with no column name. It refuses only the record whose COD equals ConvenioSus.
    d.deleteChecks << RecordCheck {QString(), [](const RecordBuffer &r) {
                                       return r.value(QStringLiteral("COD")).toInt() == ConvenioSus
                                           ? QStringLiteral("O convênio SUS do sistema não pode ser excluído, "
                                                            "verifique!")
                                           : QString();
                                   }};
    // The register's own search lists active and inactive insurers, using ATIVO as the active
    // column.
    d.search = listaDoCadastro(QStringLiteral("Pesquisa de CONVENIOS"), d.table, QStringLiteral("COD"),
                               QStringLiteral("CONVENIO"), QStringLiteral("Código"), QStringLiteral("Convênio"),
                               QStringLiteral("ATIVO"));
    return d;
}

RegisterDefinition CadastroDefinicoes::professions()
{
    // A plain register built by simples: code, name and active flag, with no extra checks.
    return simples(QStringLiteral("Cadastro de profissões"), "PROFISSOES", "CD_PROFISSAO", "NM_PROFISSAO",
                   QStringLiteral("Profissão:"), QStringLiteral("Pesquisa de PROFISSÕES"));
}

RegisterDefinition CadastroDefinicoes::physicians()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de médicos");
    d.table = QStringLiteral("MEDICOS");
    d.activeColumn = Ativo;
    RegisterField conselho = campo("SIGLA_CONSELHO", QStringLiteral("Conselho:"), FieldKind::Choice, true);
    // Each council acronym is both the stored value and the label shown.
    for (const char *sigla : {"CRM", "CRO", "COREN", "CRF", "CREFITO", "CRP", "CRN", "CRFa"})
        conselho.choices << ChoiceItem {QString::fromLatin1(sigla), QString::fromLatin1(sigla)};
    // New physicians start with council CRM.
    conselho.defaultValue = QStringLiteral("CRM");
    // The TISS council code ranges from 0 to 99.
    RegisterField tiss = campo("CD_TP_CONSELHO_TISS", QStringLiteral("Conselho (TISS):"), FieldKind::Integer);
    tiss.minimum = 0;
    tiss.maximum = 99;
    d.fields << chave("COD") << largo(campo("MEDICO", QStringLiteral("Nome:"), FieldKind::Text, true)) << conselho
             << campo("CRM", QStringLiteral("Número no conselho:"), FieldKind::Text, true)
             << busca("UF_CONSELHO", QStringLiteral("UF do conselho:"), stateLookup())
             << mascara("CPF", QStringLiteral("CPF:"), QStringLiteral("!999.999.999-99;1;_"))
             << mascara("CNS_PROFISSIONAL", QStringLiteral("CNS:"), QStringLiteral("!999999999999999;0;_")) << tiss
             << flag("INTERNO", QStringLiteral("Médico interno (pode ser o médico de uma internação)")) << ativo();
    d.checks << RecordCheck {
        QStringLiteral("CRM"), [](const RecordBuffer &r) {
            // A council number is unique per council acronym, trimmed number and council state;
            // COALESCE makes a missing state equal to an empty one. For example, CRM 1234 with no
            // state conflicts with another CRM 1234 with no state, but not with a CRM 1234 from
            // another state.
            const QVariantList other
                = outroRegistro(r, QStringLiteral("MEDICOS"), QStringLiteral("COD"), QStringLiteral("COD, MEDICO"),
                                QStringLiteral("SIGLA_CONSELHO = ? AND TRIM(CRM) = ? AND "
                                               "COALESCE(UF_CONSELHO, '') = COALESCE(?, '')"),
                                {r.value(QStringLiteral("SIGLA_CONSELHO")).toString(),
                                 r.value(QStringLiteral("CRM")).toString().trimmed(),
                                 r.value(QStringLiteral("UF_CONSELHO")).toString()});
            return other.isEmpty() ? QString()
                                   : QStringLiteral("Este número de conselho já está cadastrado para o médico %1 - "
                                                    "%2, verifique!")
                                         .arg(other.at(0).toString(), other.at(1).toString());
        }} << RecordCheck {QStringLiteral("CPF"), [](const RecordBuffer &r) { return cpfInvalido(r, "CPF"); }};
    d.deleteChecks << RecordCheck {QString(), [](const RecordBuffer &r) {
                                       // Type 'M' with VALOR1 set to the physician's COD, so only
                                       // movements are searched, not interdictions.
                                       return usadoEmMovimentos(r, u'M', r.value(QStringLiteral("COD")), {},
                                                                QStringLiteral("Este médico não pode ser excluído, "
                                                                               "pois já atendeu internações: "
                                                                               "desative-o, verifique!"));
                                   }};
    d.inUseMessage = QStringLiteral("Este médico não pode ser excluído, pois está sendo utilizado em outros "
                                    "cadastros ou movimentações: desative-o, verifique!");
    // The search shows FL_ATIVO as a column, but it does not pass an active field to pesquisa.
    d.search = pesquisa(QStringLiteral("Pesquisando tabela de \"MÉDICOS\""),
                        QStringLiteral("SELECT COD, MEDICO, CRM, FL_ATIVO FROM MEDICOS"),
                        {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                         {QStringLiteral("MEDICO"), QStringLiteral("Médico"), 350},
                         {QStringLiteral("CRM"), QStringLiteral("CRM"), 100},
                         {QStringLiteral("FL_ATIVO"), QStringLiteral("Ativo"), 50}},
                        QStringLiteral("COD"), QStringLiteral("MEDICO"));
    return d;
}

RegisterDefinition CadastroDefinicoes::specialties()
{
    RegisterDefinition d
        = simples(QStringLiteral("Cadastro de especialidades"), "GLO_ESPECIALIDADES", "CD_ESPECIALIDADE",
                  "NM_ESPECIALIDADE", QStringLiteral("Especialidade:"), QStringLiteral("Pesquisa de ESPECIALIDADES"));
    // Writing to specialties needs the StructureRegisters right, checked through exigeDireito.
    d.writeAccess = exigeDireito(AccessRights::Right::StructureRegisters);
    return d;
}

RegisterDefinition CadastroDefinicoes::sectors()
{
    RegisterDefinition d = simples(QStringLiteral("Cadastro de setores"), "SETORES", "CODIGO", "SETOR",
                                   QStringLiteral("Setor:"), QStringLiteral("Pesquisa de SETOR"));
    // Index 2 puts the receives-admissions flag between the sector name and the active flag; new
    // sectors start with it set to "T".
    d.fields.insert(2, flag("INTERNAMENTO", QStringLiteral("Recebe internações")));
    d.inUseMessage = QStringLiteral("Este setor não pode ser excluído, pois possui quartos, internações ou "
                                    "interdições, verifique!");
    d.deleteChecks << RecordCheck {QString(), [](const RecordBuffer &r) {
                                       // Type 'S' with the sector's CODIGO is checked against both
                                       // movements and interdictions.
                                       return usadoEmMovimentos(r, u'S', r.value(QStringLiteral("CODIGO")), {},
                                                                QStringLiteral("Este setor não pode ser excluído, pois "
                                                                               "possui internações ou interdições, "
                                                                               "verifique!"));
                                   }};
    // Writing to sectors needs the StructureRegisters right.
    d.writeAccess = exigeDireito(AccessRights::Right::StructureRegisters);
    return d;
}

RegisterDefinition CadastroDefinicoes::roomTypes()
{
    // A plain register with no delete checks and no write-access rule.
    return simples(QStringLiteral("Cadastro de tipos de quarto"), "INT_TIPO_QUARTO", "CD_TIPO_QUARTO", "NM_TIPO_QUARTO",
                   QStringLiteral("Tipo de quarto:"), QStringLiteral("Pesquisa de TIPOS DE QUARTO"));
}

RegisterDefinition CadastroDefinicoes::rooms()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de quartos");
    d.table = QStringLiteral("INT_QUARTO");
    // The room number may be typed, since the key mode is TypedOrGenerator.
    d.keyMode = KeyMode::TypedOrGenerator;
    d.activeColumn = Ativo;
    d.formColumns = 1;
    // The key is captioned "Quarto:", and both sector and room type are required lookups.
    d.fields << chave("CD_QUARTO", QStringLiteral("Quarto:"))
             << campo("NM_QUARTO", QStringLiteral("Descrição:"), FieldKind::Text, true)
             << busca("CD_SETOR", QStringLiteral("Setor:"), sectorLookup(), true)
             << busca("CD_TIPO_QUARTO", QStringLiteral("Tipo de quarto:"), roomTypeLookup(), true)
             << busca("CD_ESPECIALIDADE", QStringLiteral("Especialidade:"), specialtyLookup()) << ativo();
    d.duplicateKeyMessage = QStringLiteral("Já existe um quarto com este número, verifique!");
    d.inUseMessage = QStringLiteral("Este quarto não pode ser excluído, pois possui leitos ou movimentações, "
                                    "verifique!");
    d.deleteChecks << RecordCheck {QString(), [](const RecordBuffer &r) {
                                       // Type 'Q' with the room code is checked against movements
                                       // and interdictions alike.
                                       return usadoEmMovimentos(r, u'Q', r.value(QStringLiteral("CD_QUARTO")), {},
                                                                QStringLiteral("Este quarto não pode ser excluído, "
                                                                               "pois possui interdições, verifique!"));
                                   }};
    // Reuses the room lookup's search, but lists inactive rooms too and adds the Ativo column that
    // the lookup's column list leaves out.
    d.search = roomLookup().search;
    d.search.onlyActive = false;
    d.search.columns << SearchColumn {Ativo, QStringLiteral("Ativo"), 50};
    // Writing to rooms needs the StructureRegisters right.
    d.writeAccess = exigeDireito(AccessRights::Right::StructureRegisters);
    return d;
}

RegisterDefinition CadastroDefinicoes::beds()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de leitos");
    d.table = QStringLiteral("INT_LEITO");
    // The key is typed and made of two fields, the room lookup and the bed number, since both are
    // marked as keys.
    d.keyMode = KeyMode::Typed;
    d.activeColumn = Ativo;
    d.formColumns = 1;
    RegisterField quarto = busca("CD_QUARTO", QStringLiteral("Quarto:"), roomLookup(), true);
    quarto.key = true;
    quarto.requiredMessage = QStringLiteral("Informe o quarto do leito, verifique!");
    RegisterField leito = chave("CD_LEITO", QStringLiteral("Leito:"));
    leito.required = true;
    // Bed numbers run from 1 to 999, the same upper bound as MaiorNumeroLeito in the sequential
    // bed form.
    leito.minimum = 1;
    leito.maximum = 999;
    leito.requiredMessage = QStringLiteral("Informe o número do leito, verifique!");
    d.fields << quarto << leito << campo("NM_LEITO", QStringLiteral("Descrição:"), FieldKind::Text, true)
             << campo("TP_LEITO", QStringLiteral("Tipo do leito:")) << ativo();
    // DT_CADASTRO is kept off the form and filled only by beforePost.
    d.hiddenColumns << QStringLiteral("DT_CADASTRO");
    d.beforePost = [](RecordBuffer &r) {
        // Set only on insert, so later edits keep the bed's first registration time.
        if (r.state() == RecordBuffer::State::Insert)
            r.setValue(QStringLiteral("DT_CADASTRO"), QDateTime::currentDateTime());
    };
    // The BedStatus query runs only when an existing bed's active flag was changed away from "T".
    // For example, an edit of NM_LEITO alone, or a new bed, skips it.
    d.checks << RecordCheck {Ativo, [](const RecordBuffer &r) {
                                 // A bed with a patient in it stays in service until the patient leaves.
                                 if (r.state() != RecordBuffer::State::Edit || r.value(Ativo).toString() == u"T"
                                     || !r.isModified(Ativo))
                                     return QString();
                                 BedStatus beds(r.connection());
                                 // The bed's status is asked for the current time, using the
                                 // record's room and bed numbers.
                                 const auto status = beds.GetStatusLeito(r.value(QStringLiteral("CD_QUARTO")).toInt(),
                                                                         r.value(QStringLiteral("CD_LEITO")).toInt(),
                                                                         QDateTime::currentDateTime());
                                 return status == TStatusLeito::Ocupado
                                     ? QStringLiteral("Este leito está ocupado e não pode ser desativado, verifique!")
                                     : QString();
                             }};
    d.deleteChecks << RecordCheck {QString(), [](const RecordBuffer &r) {
                                       // Type 'L' with room and bed, so both VALOR1 and VALOR2
                                       // must match in movements and in interdictions.
                                       return usadoEmMovimentos(r, u'L', r.value(QStringLiteral("CD_QUARTO")),
                                                                r.value(QStringLiteral("CD_LEITO")),
                                                                QStringLiteral("Este leito não pode ser excluído, pois "
                                                                               "já foi usado em internações ou "
                                                                               "interdições, verifique!"));
                                   }};
    d.duplicateKeyMessage = QStringLiteral("Este leito já está cadastrado neste quarto, verifique!");
    d.inUseMessage = QStringLiteral("Este leito não pode ser excluído, pois já foi usado em internações ou "
                                    "interdições, verifique!");
    // The search returns CD_LEITO and shows the room code and room name beside each bed.
    d.search
        = pesquisa(QStringLiteral("Pesquisa de LEITOS"),
                   QStringLiteral("SELECT L.CD_QUARTO, L.CD_LEITO, L.NM_LEITO, Q.NM_QUARTO, L.TP_LEITO, L.FL_ATIVO "
                                  "FROM INT_LEITO L JOIN INT_QUARTO Q ON Q.CD_QUARTO = L.CD_QUARTO"),
                   {{QStringLiteral("CD_QUARTO"), QStringLiteral("Quarto"), 60},
                    {QStringLiteral("CD_LEITO"), QStringLiteral("Leito"), 50},
                    {QStringLiteral("NM_LEITO"), QStringLiteral("Descrição"), 160},
                    {QStringLiteral("NM_QUARTO"), QStringLiteral("Descrição do quarto"), 160},
                    {QStringLiteral("TP_LEITO"), QStringLiteral("Tipo"), 90},
                    {QStringLiteral("FL_ATIVO"), QStringLiteral("Ativo"), 50}},
                   QStringLiteral("CD_LEITO"), QStringLiteral("NM_QUARTO"));
    return d;
}

RegisterDefinition CadastroDefinicoes::roomItems()
{
    RegisterDefinition d
        = simples(QStringLiteral("Cadastro de itens do quarto"), "INT_ITEM_QUARTO", "CD_ITEM_QUARTO", "NM_ITEM_QUARTO",
                  QStringLiteral("Item:"), QStringLiteral("Pesquisando itens de quarto"));
    // Index 2 puts the money value between the item name and the active flag.
    d.fields.insert(2, campo("VL_ITEM_QUARTO", QStringLiteral("Valor:"), FieldKind::Money));
    return d;
}

RegisterDefinition CadastroDefinicoes::admissionTypes()
{
    // A plain register with no delete checks and no write-access rule.
    return simples(QStringLiteral("Cadastro de tipos de internamento"), "INT_TIPO_INTERNAMENTO", "CD_TIPO_INTERNAMENTO",
                   "NM_TIPO_INTERNAMENTO", QStringLiteral("Tipo de internamento:"),
                   QStringLiteral("Pesquisa de TIPOS DE INTERNAMENTO"));
}

RegisterDefinition CadastroDefinicoes::dischargeTypes()
{
    RegisterDefinition d
        = simples(QStringLiteral("Cadastro de tipos de altas"), "INT_TIPO_ALTA", "CD_TIPO_ALTA", "NM_TIPO_ALTA",
                  QStringLiteral("Tipo de alta:"), QStringLiteral("Pesquisa de TIPOS DE ALTA"));
    // The SUS discharge reasons have their own numbers; new ones may take the next free code.
    d.keyMode = KeyMode::TypedOrGenerator;
    // Refuses to delete any discharge type whose code is in TiposAltaDoSistema; other discharge
    // types may be deleted.
    d.deleteChecks << RecordCheck {QString(), [](const RecordBuffer &r) {
                                       return TiposAltaDoSistema.contains(
                                                  r.value(QStringLiteral("CD_TIPO_ALTA")).toInt())
                                           ? QStringLiteral("Este tipo de alta é usado pelo sistema e não pode ser "
                                                            "excluído, verifique!")
                                           : QString();
                                   }};
    // Writing to discharge types needs the StructureRegisters right.
    d.writeAccess = exigeDireito(AccessRights::Right::StructureRegisters);
    return d;
}

RegisterDefinition CadastroDefinicoes::cities()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de cidades");
    d.table = QStringLiteral("CEP");
    d.activeColumn = Ativo;
    d.formColumns = 1;
    RegisterField cidade = campo("CIDADE", QStringLiteral("Cidade:"), FieldKind::Text, true);
    // The state is a required lookup through stateLookup, so its two-letter code must exist.
    d.fields << chave("COD") << cidade << busca("UF", QStringLiteral("UF:"), stateLookup(), true)
             << mascara("CODMUNICIPIO", QStringLiteral("Código IBGE:"), QStringLiteral("!9999999;0;_")) << ativo();
    d.checks << RecordCheck {
        QStringLiteral("UF"), [](const RecordBuffer &r) {
            // The same city name may not appear twice in one state; the typed name is trimmed and
            // both sides are upper-cased. For example, "Lapa" in PR conflicts with a stored "LAPA"
            // in PR but not with one in SP.
            const QVariantList other = outroRegistro(
                r, QStringLiteral("CEP"), QStringLiteral("COD"), QStringLiteral("COD, UF"),
                QStringLiteral("UPPER(CIDADE) = UPPER(?) AND UF = ?"),
                {r.value(QStringLiteral("CIDADE")).toString().trimmed(), r.value(QStringLiteral("UF")).toString()});
            // The message gives the state first and the code second, which is why at(1) comes
            // before at(0).
            return other.isEmpty() ? QString()
                                   : QStringLiteral("Esta cidade já está cadastrada para o estado %1 (código %2), "
                                                    "verifique!")
                                         .arg(other.at(1).toString(), other.at(0).toString());
        }};
    d.search
        = pesquisa(QStringLiteral("Pesquisa de CIDADES"), QStringLiteral("SELECT COD, CIDADE, UF, FL_ATIVO FROM CEP"),
                   {{QStringLiteral("COD"), QStringLiteral("Código"), 80},
                    {QStringLiteral("CIDADE"), QStringLiteral("Cidade"), 300},
                    {QStringLiteral("UF"), QStringLiteral("UF"), 50},
                    {QStringLiteral("FL_ATIVO"), QStringLiteral("Ativo"), 50}},
                   QStringLiteral("COD"), QStringLiteral("CIDADE"));
    // Writing to cities needs the StructureRegisters right.
    d.writeAccess = exigeDireito(AccessRights::Right::StructureRegisters);
    return d;
}

// Admission fees have no delete checks and no write-access rule; each fee needs a name, an insurer
// and a value.
RegisterDefinition CadastroDefinicoes::admissionFees()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de taxas de internamento");
    d.table = QStringLiteral("INT_TAXAS_INTERNAMENTO");
    d.activeColumn = Ativo;
    d.formColumns = 1;
    d.fields << chave("CD_TAXA") << campo("NM_TAXA", QStringLiteral("Taxa:"), FieldKind::Text, true)
             << busca("CD_CONVENIO", QStringLiteral("Convênio:"), insurerLookup(), true)
             << campo("VL_TAXA", QStringLiteral("Valor:"), FieldKind::Money, true) << ativo();
    d.search = pesquisa(QStringLiteral("Pesquisa de TAXAS DE INTERNAMENTO"),
                        QStringLiteral("SELECT T.CD_TAXA, T.NM_TAXA, C.CONVENIO, T.VL_TAXA, T.FL_ATIVO "
                                       "FROM INT_TAXAS_INTERNAMENTO T JOIN CONVENIOS C ON C.COD = T.CD_CONVENIO"),
                        {{QStringLiteral("CD_TAXA"), QStringLiteral("Código"), 80},
                         {QStringLiteral("NM_TAXA"), QStringLiteral("Taxa"), 280},
                         {QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), 200},
                         {QStringLiteral("VL_TAXA"), QStringLiteral("Valor"), 90},
                         {QStringLiteral("FL_ATIVO"), QStringLiteral("Ativo"), 50}},
                        QStringLiteral("CD_TAXA"), QStringLiteral("NM_TAXA"));
    return d;
}

RegisterDefinition CadastroDefinicoes::hospital()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Informações da empresa");
    d.table = QStringLiteral("EMPRESA");
    // The key mode is Fixed with key 1, so the register always edits the single EMPRESA row, which
    // cannot be deleted.
    d.keyMode = KeyMode::Fixed;
    d.fixedKey = {1};
    d.canDelete = false;
    const QString dados = QStringLiteral("Dados da empresa");
    const QString cabecalho = QStringLiteral("Cabeçalho dos relatórios");
    // The code field is shown but cannot be edited.
    RegisterField codigo = chave("CODIGO");
    codigo.readOnly = true;
    // Here the state is a plain upper-case text field, not the stateLookup used elsewhere; the UF
    // check below tests that it exists.
    RegisterField uf = campo("UF", QStringLiteral("UF:"));
    uf.upperCase = true;
    RegisterField instalacao = campo("CD_INSTALACAO", QStringLiteral("Código da instalação:"), FieldKind::Integer);
    instalacao.readOnly = true; // given with the installation; the printed forms depend on it
    d.fields << naPagina(codigo, dados)
             << naPagina(largo(campo("NM_EMPRESA", QStringLiteral("Razão social:"), FieldKind::Text, true)), dados)
             << naPagina(largo(campo("NM_FANTASIA", QStringLiteral("Nome fantasia:"))), dados)
             << naPagina(largo(campo("NM_ENDERECO", QStringLiteral("Endereço:"))), dados)
             << naPagina(campo("NM_BAIRRO", QStringLiteral("Bairro:")), dados)
             << naPagina(campo("NM_CIDADE", QStringLiteral("Cidade:")), dados) << naPagina(uf, dados)
             << naPagina(mascara("CEP", QStringLiteral("CEP:"), QStringLiteral("!99999-999;1;_")), dados)
             << naPagina(mascara("TELEFONE", QStringLiteral("Telefone:"), QStringLiteral("!\\(99\\)9999-9999;1;_")),
                         dados)
             << naPagina(mascara("CNPJ", QStringLiteral("CNPJ:"), QStringLiteral("!99.999.999/9999-99;1;_")), dados)
             << naPagina(campo("IE", QStringLiteral("Inscrição estadual:")), dados)
             << naPagina(mascara("CNES", QStringLiteral("CNES:"), QStringLiteral("!9999999;0;_")), dados)
             << naPagina(instalacao, dados)
             << naPagina(largo(campo("CABECALHO1", QStringLiteral("Linha 1 (nome):"))), cabecalho)
             << naPagina(largo(campo("CABECALHO2", QStringLiteral("Linha 2 (endereço):"))), cabecalho)
             << naPagina(largo(campo("CABECALHO3", QStringLiteral("Linha 3 (documentos):"))), cabecalho)
             << naPagina(
                    largo(flag("FL_CODIGO_BARRAS", QStringLiteral("Imprimir código de barras nos impressos"), false)),
                    cabecalho);
    // A blank CNPJ passes; a non-blank one must be valid.
    d.checks << RecordCheck {QStringLiteral("CNPJ"), [](const RecordBuffer &r) { return cnpjInvalido(r, "CNPJ"); }}
             << RecordCheck {QStringLiteral("UF"), [](const RecordBuffer &r) {
                                 // A blank state passes; otherwise the trimmed acronym must exist
                                 // in CEP_UF.
                                 const QString sigla = r.value(QStringLiteral("UF")).toString().trimmed();
                                 if (sigla.isEmpty())
                                     return QString();
                                 const bool known
                                     = r.connection()
                                           .scalar(QStringLiteral("SELECT FIRST 1 1 FROM CEP_UF WHERE UF = ?"), {sigla})
                                           .isValid();
                                 return known ? QString() : QStringLiteral("Estado (UF) não cadastrado, verifique!");
                             }};
    return d;
}

namespace {

// Describes a user change for UserAdministration. On an insert the code is 0 and both "was" flags
// are false; on other states the old flags come from oldValue. For example, turning off an active
// super user gives wasActive true, active false, wasSuperUser true and superUser true.
UserAdministration::Change mudancaDeUsuario(const RecordBuffer &r, bool excluindo)
{
    UserAdministration::Change change;
    const bool novo = r.state() == RecordBuffer::State::Insert;
    change.code = novo ? 0 : r.value(QStringLiteral("COD")).toInt();
    change.wasActive = !novo && r.oldValue(Ativo).toString() == u"T";
    change.wasSuperUser = !novo && r.oldValue(QStringLiteral("FL_SUPER_USUARIO")).toString() == u"T";
    change.active = r.value(Ativo).toString() == u"T";
    change.superUser = r.value(QStringLiteral("FL_SUPER_USUARIO")).toString() == u"T";
    change.deleting = excluindo;
    return change;
}

} // namespace

// The connected user's code is captured by the check, beforePost and delete-check lambdas, so
// every rule judges the change against the user doing it.
RegisterDefinition CadastroDefinicoes::users(int usuarioConectado)
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastro de usuários");
    d.table = QStringLiteral("USUARIO");
    d.activeColumn = Ativo;
    d.formColumns = 1;
    RegisterField nome = campo("NOME", QStringLiteral("Usuário:"), FieldKind::Text, true);
    nome.requiredMessage = QStringLiteral("Informe o nome do usuário, verifique!");
    // New users start active and not super users.
    d.fields << chave("COD") << nome << ativo()
             << flag("FL_SUPER_USUARIO", QStringLiteral("Super usuário (cadastros e configurações)"), false);
    d.checks << RecordCheck {QStringLiteral("NOME"),
                             [](const RecordBuffer &r) {
                                 // Names are compared trimmed and case-insensitively, so " Ana "
                                 // conflicts with "ANA". The UK_USUARIO_NOME constraint message
                                 // below covers the database's own refusal on NOME.
                                 const QVariantList other = outroRegistro(
                                     r, QStringLiteral("USUARIO"), QStringLiteral("COD"), QStringLiteral("COD, NOME"),
                                     QStringLiteral("UPPER(TRIM(NOME)) = UPPER(TRIM(?))"),
                                     {r.value(QStringLiteral("NOME")).toString()});
                                 return other.isEmpty() ? QString()
                                                        : QStringLiteral("Já existe um usuário com este nome (código "
                                                                         "%1), verifique!")
                                                              .arg(other.at(0).toString());
                             }}
             << RecordCheck {
                    Ativo, [usuarioConectado](const RecordBuffer &r) {
                        // The check is tied to the active flag and runs the administration rules
                        // for a save, not a delete.
                        return UserAdministration(r.connection(), usuarioConectado).refusal(mudancaDeUsuario(r, false));
                    }};
    // Only super users write here (a password reset hands over the account);
    // the rules run again inside the writing transaction, under lock.
    d.writeAccess = [](Connection &connection, int usuario) {
        // Refusals return the fixed UserAdministration::SuperUserOnly message rather than one
        // built by AccessRights.
        return AccessRights(connection, usuario).isSuperUser() ? QString() : UserAdministration::SuperUserOnly;
    };
    d.beforePost = [usuarioConectado](RecordBuffer &r) {
        // confirm receives the same Change that the check built, now during the write.
        UserAdministration(r.connection(), usuarioConectado).confirm(mudancaDeUsuario(r, false));
    };
    d.deleteChecks << RecordCheck {
        QString(), [usuarioConectado](const RecordBuffer &r) {
            // The same rules as the save check, with deleting set to true.
            return UserAdministration(r.connection(), usuarioConectado).refusal(mudancaDeUsuario(r, true));
        }};
    d.constraints << ConstraintMessage {QStringLiteral("UK_USUARIO_NOME"), QStringLiteral("NOME"),
                                        QStringLiteral("Já existe um usuário com este nome, verifique!")};
    d.inUseMessage = QStringLiteral("Este usuário não pode ser excluído, pois já registrou operações no "
                                    "sistema: desative-o, verifique!");
    d.search
        = pesquisa(QStringLiteral("Pesquisa de USUÁRIOS"), QStringLiteral("SELECT COD, NOME, FL_ATIVO FROM USUARIO"),
                   {{QStringLiteral("COD"), QStringLiteral("Código"), 100},
                    {QStringLiteral("NOME"), QStringLiteral("Usuário"), 400},
                    {QStringLiteral("FL_ATIVO"), QStringLiteral("Ativo"), 50}},
                   QStringLiteral("COD"), QStringLiteral("NOME"));
    return d;
}

// Restrictions have no active column, so records are only created, changed or deleted.
RegisterDefinition CadastroDefinicoes::restrictions()
{
    RegisterDefinition d;
    d.caption = QStringLiteral("Cadastramento de restrições");
    d.table = QStringLiteral("PARAMETROS");
    d.formColumns = 1;
    RegisterField sistema = campo("SISTEMA", QStringLiteral("Sistema:"), FieldKind::Integer, true);
    sistema.minimum = 1;
    sistema.maximum = 127; // the programs of the suite are numbered in seven bits
    d.fields << chave("CD_RESTRICAO") << campo("DESCRICAO", QStringLiteral("Descrição:"), FieldKind::Text, true)
             << sistema;
    d.checks << RecordCheck {
        QStringLiteral("SISTEMA"), [](const RecordBuffer &r) {
            // A description may repeat across systems but not within one system; it is compared
            // trimmed and case-insensitively.
            const QVariantList other
                = outroRegistro(r, QStringLiteral("PARAMETROS"), QStringLiteral("CD_RESTRICAO"),
                                QStringLiteral("CD_RESTRICAO, DESCRICAO"),
                                QStringLiteral("UPPER(TRIM(DESCRICAO)) = UPPER(TRIM(?)) AND SISTEMA = ?"),
                                {r.value(QStringLiteral("DESCRICAO")).toString(), r.value(QStringLiteral("SISTEMA"))});
            return other.isEmpty() ? QString()
                                   : QStringLiteral("Esta restrição já está cadastrada para este "
                                                    "sistema (código %1), verifique!")
                                         .arg(other.at(0).toString());
        }};
    d.search = pesquisa(QStringLiteral("Pesquisa de RESTRIÇÕES"),
                        QStringLiteral("SELECT CD_RESTRICAO, DESCRICAO, SISTEMA FROM PARAMETROS"),
                        {{QStringLiteral("CD_RESTRICAO"), QStringLiteral("Código"), 80},
                         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), 380},
                         {QStringLiteral("SISTEMA"), QStringLiteral("Sistema"), 70}},
                        QStringLiteral("CD_RESTRICAO"), QStringLiteral("DESCRICAO"));
    // Only super users may write to restrictions.
    d.writeAccess = somenteSuperUsuario();
    return d;
}

} // namespace corvalis
