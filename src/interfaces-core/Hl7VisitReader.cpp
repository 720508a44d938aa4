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
    // The admission as the desk shows it, and the patient's identifiers, in
    // one statement: this runs inside every movement's transaction.
    const RowSet d = m_c.select(
        QStringLiteral("SELECT D.CD_PRONTUARIO, D.NM_PACIENTE, D.DT_NASCIMENTO, D.SEXO, D.CD_SETOR, D.CD_QUARTO, "
                       "D.LEITO, D.CD_ESPECIALIDADE, D.CD_TIPO_INTERNAMENTO, D.MED_INT_CRM, D.NM_MEDICO, "
                       "D.MED_INT_SIGLA_CONSELHO, D.CD_CONVENIO, D.NM_CONVENIO, D.CONVENIO_MATRICULA, "
                       "D.DT_INTERNACAO, D.DT_ALTA, D.CD_ALTA, D.CD_TIPO_ALTA, D.CD_TIPO_APOSENTO, "
                       "D.NM_TIPO_APOSENTO, C.MAE AS PAC_MAE, C.CPF_CLI AS PAC_CPF, "
                       "(SELECT FIRST 1 CC.MATRICULA FROM INT_CONVENIOS_CLIENTE CC JOIN CONVENIOS CV ON "
                       "CV.COD = CC.CD_CONVENIO WHERE CC.CD_CLIENTE = C.REGISTRO AND CV.TP_CONVENIO = '1') "
                       "AS PAC_CNS FROM PP_INT_GET_DETALHES_INTERNACAO(?) D "
                       "LEFT JOIN CLIENTES C ON C.REGISTRO = D.CD_PACIENTE"),
        {admission});
    if (d.isEmpty())
        return v;
    const auto text = [&](const char *column) { return d.value(0, QString::fromLatin1(column)).toString().trimmed(); };
    const auto integer = [&](const char *column) { return d.value(0, QString::fromLatin1(column)).toInt(); };
    v.admission = admission;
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

    v.mother = text("PAC_MAE");
    v.cpf = text("PAC_CPF");
    v.susCard = text("PAC_CNS");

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
