/*
 * Turns one admission into an Hl7Visit by calling PP_INT_HL7_VISITA with the admission code and a
 * 0/1 prior-location flag, then mapping the first row's columns onto the visit's fields. fromRow
 * is static, so rows from another query with the same columns can be mapped without a reader, and
 * read only supplies the query. Both give a default-constructed visit when there is no row or the
 * row's patient name is null.
 */
#include "Hl7VisitReader.h"

#include "db/Connection.h"
#include "types/DischargeType.h"

namespace corvalis {

Hl7VisitReader::Hl7VisitReader(Connection &connection)
    : m_c(connection)
{ }

Hl7Visit Hl7VisitReader::read(int admission, bool withPriorLocation)
{
    // The flag goes to the procedure as 1 or 0, so withPriorLocation true sends (admission, 1);
    // the same flag later decides whether fromRow reads the prior-location columns.
    const RowSet d
        = m_c.select(QStringLiteral("SELECT * FROM PP_INT_HL7_VISITA(?, ?)"), {admission, withPriorLocation ? 1 : 0});
    // Only row 0 is mapped; any further rows are ignored.
    return d.isEmpty() ? Hl7Visit() : fromRow(d, 0, admission, withPriorLocation);
}

Hl7Visit Hl7VisitReader::fromRow(const RowSet &d, int row, int admission, bool withPriorLocation)
{
    // Returned untouched when the name is null, so not even the admission argument is copied in.
    Hl7Visit v;
    // An admission always has its patient's name.
    if (d.value(row, QStringLiteral("NM_PACIENTE")).isNull())
        return v;
    // Text columns are trimmed, so padded values arrive without trailing spaces; integer columns
    // go through toInt, which gives 0 for a null column.
    const auto text
        = [&](const char *column) { return d.value(row, QString::fromLatin1(column)).toString().trimmed(); };
    const auto integer = [&](const char *column) { return d.value(row, QString::fromLatin1(column)).toInt(); };
    // The admission comes from the argument, not from the row.
    v.admission = admission;
    v.medicalRecord = text("CD_PRONTUARIO");
    v.name = text("NM_PACIENTE");
    v.birthDate = d.value(row, QStringLiteral("DT_NASCIMENTO")).toDate();
    v.sex = text("SEXO");
    v.mother = text("NM_MAE");
    v.cpf = text("NR_CPF");
    v.susCard = text("NR_CARTAO_SUS");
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
    v.admitted = d.value(row, QStringLiteral("DT_INTERNACAO")).toDateTime();
    v.discharged = d.value(row, QStringLiteral("DT_ALTA")).toDateTime();
    // Discharge fields are read only when DT_ALTA converts to a valid date-time, so an open stay
    // keeps their defaults whatever those columns hold.
    if (v.discharged.isValid()) {
        v.dischargeType = integer("CD_TIPO_ALTA");
        v.death = DischargeType::isDeath(v.dischargeType);
        // The receiving institution's name is kept only for a transfer discharge, and unlike the
        // other text columns it is not trimmed.
        if (v.dischargeType == DischargeType::TransferToAnotherInstitution)
            v.dischargedTo = d.value(row, QStringLiteral("NM_ENTIDADE_REMOCAO")).toString();
    }
    if (withPriorLocation) {
        v.priorSector = integer("CD_SETOR_ANTERIOR");
        v.priorRoom = integer("CD_QUARTO_ANTERIOR");
        v.priorBed = integer("LEITO_ANTERIOR");
    }
    return v;
}

} // namespace corvalis
