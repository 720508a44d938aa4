#include "AdmissionSearchQuery.h"

#include "db/Connection.h"

namespace corvalis {

namespace {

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
    return filtro == TPesquisaInternadoTF::tpiInternado ? 0 : 1;
}

int AdmissionSearchQuery::filtroPesquisaClientes(int item)
{
    return item == 0 ? 2 : 0;
}

std::optional<Recusa> AdmissionSearchQuery::consultarCliente(int registro, QString *nome)
{
    const RowSet rows
        = m_c.select(QStringLiteral("SELECT NOME, FL_ATIVO FROM CLIENTES WHERE REGISTRO = ?"), {registro});
    if (rows.isEmpty())
        return Recusa::informacao(QStringLiteral("Cliente não localizado, verifique!"), Recusa::Campo::Cliente);
    if (rows.value(0, 1).toString().trimmed() != u"T")
        return Recusa::aviso(QStringLiteral("Este cliente encontra-se desativado, verifique!"), Recusa::Campo::Cliente);
    if (nome)
        *nome = rows.value(0, 0).toString();
    return std::nullopt;
}

RowSet AdmissionSearchQuery::cliente(int registro)
{
    return m_c.select(QStringLiteral("SELECT REGISTRO, NASCIMENTO, PRONTUARIO, ENDERECO, BAIRRO, NUMERO, SEXO, "
                                     "CODCIDADE, CGC, CPF_CLI, PAI, MAE FROM CLIENTES WHERE REGISTRO = ?"),
                      {registro});
}

RowSet AdmissionSearchQuery::internacoes(int cdPaciente)
{
    return m_c.select(QStringLiteral("SELECT I.CD_INTERNAMENTO, I.DT_INTERNACAO, C.CONVENIO AS NM_CONVENIO, "
                                     "E.NM_ESPECIALIDADE, I.DT_ALTA FROM INT_INTERNAMENTOS I "
                                     "JOIN GLO_ESPECIALIDADES E ON E.CD_ESPECIALIDADE = I.CD_ESPECIALIDADE "
                                     "JOIN CONVENIOS C ON I.CD_CONVENIO = C.COD "
                                     "WHERE I.CD_PACIENTE = ? AND I.TP_INTERNAMENTO = 'I' "
                                     "ORDER BY I.DT_INTERNACAO DESC"),
                      {cdPaciente});
}

AdmissionSearchQuery::Detalhes AdmissionSearchQuery::detalhes(int cdInternamento)
{
    Detalhes d;
    const RowSet rows = m_c.select(
        QStringLiteral("SELECT CD_ESPECIALIDADE, NM_ESPECIALIDADE, CD_CONVENIO, NM_CONVENIO, CD_MEDICO, NM_MEDICO, "
                       "CD_SETOR, NM_SETOR, CD_TIPO_APOSENTO, NM_TIPO_APOSENTO, CD_QUARTO, LEITO, TIPO_LEITO, "
                       "NM_QUARTO, NM_LEITO FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
        {cdInternamento});
    if (rows.isEmpty())
        return d;
    const QVariantList &r = rows.rows().first();
    d.encontrada = true;
    d.especialidade = codigoNome(r.at(0), r.at(1));
    d.convenio = codigoNome(r.at(2), r.at(3));
    d.medico = codigoNome(r.at(4), r.at(5));
    d.setor = codigoNome(r.at(6), r.at(7));
    d.tipoAposento = codigoNome(r.at(8), r.at(9));
    d.quarto = r.at(10).toInt();
    d.leito = r.at(11).toInt();
    d.quartoLeito = r.at(10).toString() + QStringLiteral(" / ") + r.at(11).toString();
    d.tipoLeito = r.at(12).toString();
    d.nmQuarto = r.at(13).toString();
    d.nmLeito = r.at(14).toString();
    return d;
}

LookupDefinition AdmissionSearchQuery::patientLookup()
{
    LookupDefinition d;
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
