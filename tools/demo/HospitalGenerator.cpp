/*
 * Builds a hospital's reference data and then its sectors, rooms and beds, all inside one
 * transaction that is committed at the end. First come six specialties, four room types, twenty
 * physicians and four insurers. Then rooms are added until `beds` beds exist, with a new sector
 * opened along the way. Specialty, type, sector and room codes are read from sequences before each
 * insert, so one value serves both as the row's key and in the rows that refer to it. Physicians
 * and insurers take their sequence values inside the INSERT itself.
 */
#include "HospitalGenerator.h"

#include "db/Connection.h"

namespace corvalis {

HospitalGenerator::HospitalGenerator(Connection &connection)
    : m_connection(connection)
{ }

int HospitalGenerator::generateRegisters(int beds)
{
    Connection &c = m_connection;
    Transaction transaction(c);
    // Reads the next value of the named sequence through a single-row query on RDB$DATABASE. The
    // name is pasted into the SQL text, so it must be a plain sequence identifier.
    auto next = [&c](const char *generator) {
        return c
            .scalar(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QString::fromLatin1(generator)))
            .toInt();
    };
    QList<int> specialties;
    for (const char *name :
         {"Clínica Médica", "Clínica Cirúrgica", "Pediatria", "Obstetrícia", "Ortopedia", "Cardiologia"}) {
        const int code = next("GEN_GLO_ESPECIALIDADES_ID");
        c.execute(QStringLiteral("INSERT INTO GLO_ESPECIALIDADES (CD_ESPECIALIDADE, NM_ESPECIALIDADE) VALUES (?, ?)"),
                  {code, QString::fromUtf8(name)});
        specialties << code;
    }
    QList<int> types;
    for (const char *name : {"Enfermaria", "Semiprivativo", "Apartamento", "UTI"}) {
        const int code = next("GEN_INT_TIPO_QUARTO_ID");
        c.execute(QStringLiteral("INSERT INTO INT_TIPO_QUARTO (CD_TIPO_QUARTO, NM_TIPO_QUARTO) VALUES (?, ?)"),
                  {code, QString::fromUtf8(name)});
        types << code;
    }
    for (int i = 0; i < 20; ++i)
        c.execute(
            QStringLiteral(
                "INSERT INTO MEDICOS (COD, MEDICO, CRM, INTERNO) VALUES (NEXT VALUE FOR GEN_MEDICOS_ID, ?, ?, 'T')"),
            {QStringLiteral("Dr. Plantonista %1").arg(i + 1), QString::number(20000 + i)});
    for (int i = 0; i < 4; ++i)
        c.execute(
            QStringLiteral(
                "INSERT INTO CONVENIOS (COD, CONVENIO, TP_CONVENIO) VALUES (NEXT VALUE FOR GEN_CONVENIOS_ID, ?, '2')"),
            {QStringLiteral("CONVÊNIO %1").arg(i + 1)});

    int written = 0;
    int sector = 0;
    int room = 0;
    while (written < beds) {
        // The check runs only at room boundaries, so a sector opens only when the beds written so
        // far land exactly on a multiple of 50. On the first pass written is 0, so every room has
        // a sector.
        if (written % 50 == 0) {
            sector = next("GEN_SETORES_ID");
            c.execute(QStringLiteral("INSERT INTO SETORES (CODIGO, SETOR, INTERNAMENTO) VALUES (?, ?, 'T')"),
                      {sector, QStringLiteral("Ala %1").arg(sector)});
        }
        room = next("GEN_INT_QUARTO_ID");
        // The room's size and kind come from its code. For room 7 it gets 2 + 7 % 3 = 3 beds, room
        // type index 3 of 4 and specialty index 1 of 6. Sizes always fall between 2 and 4.
        const int roomBeds = 2 + room % 3;
        c.execute(QStringLiteral("INSERT INTO INT_QUARTO (CD_QUARTO, NM_QUARTO, CD_SETOR, CD_TIPO_QUARTO, "
                                 "CD_ESPECIALIDADE) VALUES (?, ?, ?, ?, ?)"),
                  {room, QStringLiteral("Quarto %1").arg(room), sector, types.at(room % types.size()),
                   specialties.at(room % specialties.size())});
        // The loop also stops at `beds`, so the last room may get fewer than roomBeds beds. Bed
        // numbers restart at 1 in each room, because a bed's key is the room plus the bed number.
        for (int b = 1; b <= roomBeds && written < beds; ++b, ++written)
            c.execute(QStringLiteral("INSERT INTO INT_LEITO (CD_QUARTO, CD_LEITO, NM_LEITO) VALUES (?, ?, ?)"),
                      {room, b, QStringLiteral("Leito %1").arg(b)});
    }
    transaction.commit();
    // For a positive `beds` this equals `beds` exactly. For zero or a negative count nothing is
    // inserted, the transaction is committed empty and 0 is returned.
    return written;
}

} // namespace corvalis
