#include "Hl7VisitReader.h"

#include "db/Connection.h"
#include "types/DischargeType.h"

namespace corvalis {

Hl7VisitReader::Hl7VisitReader(Connection &connection)
    : m_c(connection)
{ }

Hl7Visit Hl7VisitReader::read(int admission, bool withPriorLocation)
{
    Hl7Visit v;
    const RowSet d = m_c.select(
        QStringLiteral("SELECT CD_PACIENTE, CD_PRONTUARIO, NM_PACIENTE, DT_NASCIMENTO, SEXO, CD_SETOR, CD_QUARTO, "
                       "LEITO, CD_ESPECIALIDADE, CD_TIPO_INTERNAMENTO, MED_INT_CRM, NM_MEDICO, "
                       "MED_INT_SIGLA_CONSELHO, CD_CONVENIO, NM_CONVENIO, CONVENIO_MATRICULA, DT_INTERNACAO, "
                       "DT_ALTA, CD_ALTA, CD_TIPO_ALTA, CD_TIPO_APOSENTO, NM_TIPO_APOSENTO "
                       "FROM PP_INT_GET_DETALHES_INTERNACAO(?)"),
        {admission});
    if (d.isEmpty())
        return v;
    const auto text = [&](const char *column) { return d.value(0, QString::fromLatin1(column)).toString().trimmed(); };
    const auto integer = [&](const char *column) { return d.value(0, QString::fromLatin1(column)).toInt(); };
    v.admission = admission;
    const int patient = integer("CD_PACIENTE");
    v.medicalRecord = text("CD_PRONTUARIO");
    v.name = text("NM_PACIENTE");
    v.birthDate = d.value(0, QStringLiteral("DT_NASCIMENTO")).toDate();
    v.sex = text("SEXO");
    v.sector = integer("CD_SETOR");
    v.room = integer("CD_QUARTO");
    v.bed = integer("LEITO");
    v.specialty = integer("CD_ESPECIALIDADE");
    v.admissionType = integer("CD_TIPO_INTERNAMENTO");
    v.accommodation = integer("CD_TIPO_APOSENTO");
    v.accommodationName = text("NM_TIPO_APOSENTO");
    v.physicianCrm = text("MED_INT_CRM");
    v.physicianName = text("NM_MEDICO");
    v.physicianCouncil = text("MED_INT_SIGLA_CONSELHO");
    v.insurer = integer("CD_CONVENIO");
    v.insurerName = text("NM_CONVENIO");
    v.insuranceCard = text("CONVENIO_MATRICULA");
    v.admitted = d.value(0, QStringLiteral("DT_INTERNACAO")).toDateTime();
    v.discharged = d.value(0, QStringLiteral("DT_ALTA")).toDateTime();
    if (v.discharged.isValid()) {
        v.dischargeType = integer("CD_TIPO_ALTA");
        v.death = DischargeType::isDeath(v.dischargeType);
        if (v.dischargeType == DischargeType::TransferToAnotherInstitution) {
            v.dischargedTo = m_c.scalar(QStringLiteral("SELECT FIRST 1 NM_ENTIDADE_REMOCAO FROM "
                                                       "INT_ALTA_TRANSFERENCIA WHERE CD_ALTA = ? ORDER BY ID DESC"),
                                        {integer("CD_ALTA")})
                                 .toString();
        }
    }

    const RowSet p = m_c.select(QStringLiteral("SELECT MAE, CPF_CLI, (SELECT FIRST 1 CC.MATRICULA FROM "
                                               "INT_CONVENIOS_CLIENTE CC JOIN CONVENIOS CV ON CV.COD = CC.CD_CONVENIO "
                                               "WHERE CC.CD_CLIENTE = C.REGISTRO AND CV.TP_CONVENIO = '1') "
                                               "FROM CLIENTES C WHERE C.REGISTRO = ?"),
                                {patient});
    if (!p.isEmpty()) {
        v.mother = p.value(0, 0).toString().trimmed();
        v.cpf = p.value(0, 1).toString().trimmed();
        v.susCard = p.value(0, 2).toString().trimmed();
    }

    if (withPriorLocation) {
        // The room and bed in force before the latest one.
        const RowSet prior = m_c.select(
            QStringLiteral("SELECT FIRST 1 SKIP 1 M.VALOR1, M.VALOR2, Q.CD_SETOR FROM INT_INTERNAMENTOS_MOV M "
                           "LEFT JOIN INT_QUARTO Q ON Q.CD_QUARTO = M.VALOR1 WHERE M.CD_INTERNAMENTO = ? AND "
                           "M.TIPO = 'L' ORDER BY M.DT_MOVIMENTO DESC, M.ID DESC"),
            {admission});
        if (!prior.isEmpty()) {
            v.priorRoom = prior.value(0, 0).toInt();
            v.priorBed = prior.value(0, 1).toInt();
            v.priorSector = prior.value(0, 2).toInt();
        }
    }
    return v;
}

} // namespace corvalis
