/*
 * Serves the admission search screen's data. findPatient and patientLookup carry the same
 * not-found and inactive messages, one as a direct check and one as a lookup definition. patient,
 * admissions and details each run a single parameterized select. The two static helpers map
 * between the screen's radio item and the filters.
 */
#include "AdmissionSearchQuery.h"

#include "db/Connection.h"

namespace corvalis {

namespace {

// A null code gives an empty string even when a name is present; code 5 with name "Clínica" gives
// "5 - Clínica".
QString codigoNome(const QVariant &codigo, const QVariant &nome)
{
    if (codigo.isNull())
        return {};
    return codigo.toString() + QStringLiteral(" - ") + nome.toString();
}

} // namespace

AdmissionSearchQuery::AdmissionSearchQuery(Connection &connection)
    : m_c(connection)
{ }

int AdmissionSearchQuery::itemRadio(TPesquisaInternadoTF filtro)
{
    // tpiInternado gives item 0; every other filter gives 1.
    return filtro == TPesquisaInternadoTF::tpiInternado ? 0 : 1;
}

int AdmissionSearchQuery::patientSearchFilter(int item)
{
    // Item 0 gives 2 and any other item gives 0, so patientSearchFilter(itemRadio(tpiInternado))
    // is 2.
    return item == 0 ? 2 : 0;
}

// std::nullopt means the patient exists and is active. A missing row gives an information refusal.
// An FL_ATIVO other than "T" after trimming, including null or "F", gives a warning. The name is
// written only on success and only when the pointer is non-null.
std::optional<Recusa> AdmissionSearchQuery::findPatient(int registro, QString *nome)
{
    const RowSet rows
        = m_c.select(QStringLiteral("SELECT NOME, FL_ATIVO FROM CLIENTES WHERE REGISTRO = ?"), {registro});
    if (rows.isEmpty())
        return Recusa::information(QStringLiteral("Cliente não localizado, verifique!"), Recusa::Campo::Cliente);
    if (rows.value(0, QStringLiteral("FL_ATIVO")).toString().trimmed() != u"T")
        return Recusa::warning(QStringLiteral("Este cliente encontra-se desativado, verifique!"),
                               Recusa::Campo::Cliente);
    if (nome)
        *nome = rows.value(0, QStringLiteral("NOME")).toString();
    return std::nullopt;
}

RowSet AdmissionSearchQuery::patient(int registro)
{
    return m_c.select(QStringLiteral("SELECT REGISTRO, NASCIMENTO, PRONTUARIO, ENDERECO, BAIRRO, NUMERO, SEXO, "
                                     "CODCIDADE, CGC, CPF_CLI, PAI, MAE FROM CLIENTES WHERE REGISTRO = ?"),
                      {registro});
}

RowSet AdmissionSearchQuery::admissions(int cdPaciente)
{
    // The inner joins leave out any admission without a matching specialty or CONVENIOS row, and
    // only kind 'I' is returned.
    return m_c.select(QStringLiteral("SELECT I.CD_INTERNAMENTO, I.DT_INTERNACAO, C.CONVENIO AS NM_CONVENIO, "
                                     "E.NM_ESPECIALIDADE, I.DT_ALTA FROM INT_INTERNAMENTOS I "
                                     "JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = I.CD_ESPECIALIDADE "
                                     "JOIN CONVENIOS C ON I.CD_CONVENIO = C.COD "
                                     "WHERE I.CD_PACIENTE = ? AND I.TP_INTERNAMENTO = 'I' "
                                     "ORDER BY I.DT_INTERNACAO DESC"),
                      {cdPaciente});
}

AdmissionSearchQuery::Detalhes AdmissionSearchQuery::details(int cdInternamento)
{
    Detalhes d;
    const RowSet rows = m_c.select(
        QStringLiteral("SELECT CD_ESPECIALIDADE, NM_ESPECIALIDADE, CD_CONVENIO, NM_CONVENIO, CD_MEDICO, NM_MEDICO, "
                       "CD_SETOR, NM_SETOR, CD_TIPO_APOSENTO, NM_TIPO_APOSENTO, CD_QUARTO, LEITO, TIPO_LEITO, "
                       "NM_QUARTO, NM_LEITO FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
        {cdInternamento});
    // When no row comes back, encontrada stays false and every field keeps its default.
    if (rows.isEmpty())
        return d;
    d.encontrada = true;
    d.especialidade = codigoNome(rows.value(0, QStringLiteral("CD_ESPECIALIDADE")),
                                 rows.value(0, QStringLiteral("NM_ESPECIALIDADE")));
    d.convenio = codigoNome(rows.value(0, QStringLiteral("CD_CONVENIO")), rows.value(0, QStringLiteral("NM_CONVENIO")));
    d.medico = codigoNome(rows.value(0, QStringLiteral("CD_MEDICO")), rows.value(0, QStringLiteral("NM_MEDICO")));
    d.setor = codigoNome(rows.value(0, QStringLiteral("CD_SETOR")), rows.value(0, QStringLiteral("NM_SETOR")));
    d.tipoAposento = codigoNome(rows.value(0, QStringLiteral("CD_TIPO_APOSENTO")),
                                rows.value(0, QStringLiteral("NM_TIPO_APOSENTO")));
    d.quarto = rows.value(0, QStringLiteral("CD_QUARTO")).toInt();
    d.leito = rows.value(0, QStringLiteral("LEITO")).toInt();
    // quartoLeito joins the raw texts: room 12 and bed 3 give "12 / 3". quarto and leito read 0
    // when the value is not a number.
    d.quartoLeito = rows.value(0, QStringLiteral("CD_QUARTO")).toString() + QStringLiteral(" / ")
        + rows.value(0, QStringLiteral("LEITO")).toString();
    d.tipoLeito = rows.value(0, QStringLiteral("TIPO_LEITO")).toString();
    d.nmQuarto = rows.value(0, QStringLiteral("NM_QUARTO")).toString();
    d.nmLeito = rows.value(0, QStringLiteral("NM_LEITO")).toString();
    return d;
}

LookupDefinition AdmissionSearchQuery::patientLookup()
{
    LookupDefinition d;
    // The same check as findPatient, but with a named :REGISTRO parameter for the lookup to bind.
    d.sql = QStringLiteral("SELECT NOME, FL_ATIVO FROM CLIENTES WHERE REGISTRO = :REGISTRO");
    d.nameFields = {QStringLiteral("NOME")};
    d.activeField = QStringLiteral("FL_ATIVO");
    d.notFoundMessage = QStringLiteral("Cliente não localizado, verifique!");
    d.notFoundKind = LookupDefinition::MessageKind::Information;
    d.inactiveMessage = QStringLiteral("Este cliente encontra-se desativado, verifique!");
    d.inactiveKind = LookupDefinition::MessageKind::Warning;
    return d;
}

} // namespace corvalis
