/*
 * Writes the previous system's lookup tables, beds and admission history for the demo hospital
 * inside one transaction. The lookups and forty beds are inserted first. Then the patients,
 * physicians and insurers already in the database are read. If any of those three is empty, the
 * lookups and beds are committed and no admissions are written. Otherwise each year gets perYear
 * admission moments from a seeded generator, so the same seed and data give the same rows.
 */
#include "DemoOldSystem.h"

#include "db/Connection.h"
#include "db/RowSet.h"

#include <QRandomGenerator>

namespace corvalis {

DemoOldSystem::DemoOldSystem(Connection &connection)
    : m_connection(connection)
{ }

int DemoOldSystem::fill(int firstYearAfter, int years, int perYear, quint32 seed)
{
    Transaction transaction(m_connection);
    // Code and name pairs for three lookup tables; discharge code 9999 is the one written below
    // with no exit date.
    const struct
    {
        int code;
        const char16_t *name;
    } specialties[]
        = {{1, u"CLINICA MEDICA"}, {2, u"CIRURGIA GERAL"}, {3, u"OBSTETRICIA"}, {4, u"PEDIATRIA"}, {5, u"ORTOPEDIA"}},
        exits[] = {{1, u"ALTA MELHORADO"}, {2, u"ALTA CURADO"}, {3, u"ALTA A PEDIDO"},
                   {4, u"TRANSFERENCIA"},  {5, u"OBITO"},       {9999, u"SEM SAIDA REGISTRADA (MIGRACAO)"}},
        kinds[] = {{1, u"ENFERMARIA"}, {2, u"APARTAMENTO"}, {3, u"SEMI-PRIVATIVO"}};
    for (const auto &s : specialties)
        m_connection.execute(QStringLiteral("INSERT INTO ESPECIALIDADES (CODIGO, ESPECIALIDADE) VALUES (?, ?)"),
                             {s.code, QStringView(s.name).toString()});
    for (const auto &e : exits)
        m_connection.execute(QStringLiteral("INSERT INTO TIPOSAIDA (CODIGO, DESCRICAO) VALUES (?, ?)"),
                             {e.code, QStringView(e.name).toString()});
    for (const auto &k : kinds)
        m_connection.execute(QStringLiteral("INSERT INTO TIPOSAPO (COD, TIPOSAPOS) VALUES (?, ?)"),
                             {k.code, QStringView(k.name).toString()});
    const RowSet sectors = m_connection.select(QStringLiteral("SELECT CODIGO FROM SETORES ORDER BY CODIGO"));
    QList<QPair<int, int>> beds;
    // Twenty rooms of two beds make 40 beds. Room r gets sector index (r-1) mod the sector count,
    // kind 1+(r-1)%3 and clinic 1+(r-1)%5, so room 7 has kind 1 and clinic 2. With no sectors the
    // sector is null.
    for (int room = 1; room <= 20; ++room) {
        for (int bed = 1; bed <= 2; ++bed) {
            m_connection.execute(
                QStringLiteral("INSERT INTO QUARTOS (QUARTO, LEITO, SETOR, APOSENTO, CLINICA) VALUES (?, ?, ?, ?, ?)"),
                {room, bed, sectors.isEmpty() ? QVariant() : sectors.value((room - 1) % sectors.size(), 0),
                 1 + (room - 1) % 3, 1 + (room - 1) % 5});
            beds.append({room, bed});
        }
    }

    const RowSet patients = m_connection.select(QStringLiteral("SELECT REGISTRO, PRONTUARIO FROM CLIENTES"));
    const RowSet physicians = m_connection.select(QStringLiteral("SELECT COD FROM MEDICOS"));
    const RowSet insurers = m_connection.select(QStringLiteral("SELECT COD FROM CONVENIOS"));
    if (patients.isEmpty() || physicians.isEmpty() || insurers.isEmpty()) {
        transaction.commit();
        return 0;
    }
    QRandomGenerator random(seed);
    int written = 0;
    // For firstYearAfter 2021 and years 3 this covers 2018, 2019 and 2020.
    for (int year = firstYearAfter - years; year < firstYearAfter; ++year) {
        const QDateTime start(QDate(year, 1, 1), QTime(0, 0));
        const qint64 yearSeconds = start.secsTo(QDateTime(QDate(year + 1, 1, 1), QTime(0, 0)));
        QList<QDateTime> moments;
        for (int i = 0; i < perYear; ++i)
            moments << start.addSecs(random.bounded(yearSeconds) / 60 * 60);
        // Sorting makes the generator hand out INTERNA numbers in admission order.
        std::sort(moments.begin(), moments.end());
        for (const QDateTime &admitted : moments) {
            const qsizetype patient = random.bounded(int(patients.size()));
            const auto [room, bed] = beds.at(random.bounded(int(beds.size())));
            // Stays last from 6 to 287 whole hours, since bounded excludes its upper limit.
            const QDateTime left = admitted.addSecs(3600LL * random.bounded(6, 24 * 12));
            // 3% are deaths (5). Of the rest, about 2% get 9999 and a null exit date. The others
            // get 1 to 4 evenly.
            const int exit = random.bounded(100) < 3 ? 5 : random.bounded(100) < 2 ? 9999 : 1 + random.bounded(4);
            // The specialty repeats the bed's clinic formula, so an admission's specialty matches
            // its room.
            m_connection.execute(
                QStringLiteral("INSERT INTO INTERNA (INTERNA, CLIENTE, PRONTUARIO, CODI_ESP, QUARTO, LEITO, MEDICO, "
                               "CONVENIO, DATA, DATASAIDA, TIPOSAIDA) "
                               "VALUES (NEXT VALUE FOR GEN_INTERNA_ID, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {patients.value(patient, 0), patients.value(patient, 1), 1 + (room - 1) % 5, room, bed,
                 physicians.value(random.bounded(int(physicians.size())), 0),
                 insurers.value(random.bounded(int(insurers.size())), 0), admitted,
                 exit == 9999 ? QVariant() : QVariant(left), exit});
            ++written;
        }
    }
    transaction.commit();
    return written;
}

} // namespace corvalis
