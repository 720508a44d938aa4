/*
 * Inserts small rows straight into the hospital tables through one Connection and returns the key
 * of each new row. Most keys come from a named generator just before the insert; room, bed and
 * discharge-type codes come from the caller. One physician, one specialty and the default insurer
 * are made or chosen on first need, kept in members and reused by later rooms and admissions.
 * admit, move and discharge each end by running the stays procedure, so the record of stays
 * follows every change as the operations do.
 */
#include "Fixtures.h"

#include "db/Connection.h"

namespace corvalis::test {

namespace {

// Turns a bool into the 'T'/'F' text that the flag columns of these tables hold.
QString flag(bool on)
{
    return on ? QStringLiteral("T") : QStringLiteral("F");
}

} // namespace

Fixtures::Fixtures(Connection &connection)
    : m_c(connection)
{ }

int Fixtures::nextKey(const char *generator)
{
    // NEXT VALUE FOR advances the generator, so each call uses up a key even if the insert that
    // follows fails; the generator name goes into the text because it cannot be a bound parameter.
    return m_c.scalar(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QString::fromLatin1(generator)))
        .toInt();
}

int Fixtures::sector(const QString &name, bool active)
{
    // INTERNAMENTO is always written as 'T'; only the name and the active flag vary.
    const int code = nextKey("GEN_SETORES_ID");
    m_c.execute(QStringLiteral("INSERT INTO SETORES (CODIGO, SETOR, INTERNAMENTO, FL_ATIVO) VALUES (?, ?, 'T', ?)"),
                {code, name, flag(active)});
    return code;
}

int Fixtures::specialty(const QString &name, bool active)
{
    const int code = nextKey("GEN_GLO_ESPECIALIDADES_ID");
    m_c.execute(QStringLiteral("INSERT INTO GLO_ESPECIALIDADES (CD_ESPECIALIDADE, NM_ESPECIALIDADE, FL_ATIVO) "
                               "VALUES (?, ?, ?)"),
                {code, name, flag(active)});
    return code;
}

int Fixtures::roomType(const QString &name)
{
    const int code = nextKey("GEN_INT_TIPO_QUARTO_ID");
    m_c.execute(QStringLiteral("INSERT INTO INT_TIPO_QUARTO (CD_TIPO_QUARTO, NM_TIPO_QUARTO) VALUES (?, ?)"),
                {code, name});
    return code;
}

int Fixtures::room(int code, int sectorCode, int beds, bool active)
{
    // A code of 0 or less makes a new sector for this room; unlike the specialty, that sector is
    // not kept, so two rooms made this way sit in different sectors.
    if (sectorCode <= 0)
        sectorCode = sector();
    if (m_specialty == 0)
        m_specialty = specialty();
    // Every room gets its own new room type.
    const int type = roomType();
    m_c.execute(QStringLiteral("INSERT INTO INT_QUARTO (CD_QUARTO, NM_QUARTO, CD_SETOR, CD_TIPO_QUARTO, "
                               "CD_ESPECIALIDADE, FL_ATIVO) VALUES (?, ?, ?, ?, ?, ?)"),
                {code, QStringLiteral("Quarto %1").arg(code), sectorCode, type, m_specialty, flag(active)});
    // Beds are numbered 1..beds, and beds of 0 or less inserts none: room(101, 0, 2) gives "Quarto
    // 101" with "Leito 1" and "Leito 2".
    for (int b = 1; b <= beds; ++b)
        bed(code, b);
    return code;
}

// Both codes come from the caller rather than a generator, so the caller decides which (room, bed)
// pairs exist.
void Fixtures::bed(int roomCode, int bedCode, bool active)
{
    m_c.execute(QStringLiteral("INSERT INTO INT_LEITO (CD_QUARTO, CD_LEITO, NM_LEITO, FL_ATIVO) VALUES (?, ?, ?, ?)"),
                {roomCode, bedCode, QStringLiteral("Leito %1").arg(bedCode), flag(active)});
}

int Fixtures::physician(const QString &name, bool internal, bool active)
{
    const int code = nextKey("GEN_MEDICOS_ID");
    // CRM is derived from the key, so key 7 gets CRM "1007".
    m_c.execute(QStringLiteral("INSERT INTO MEDICOS (COD, MEDICO, CRM, INTERNO, FL_ATIVO) VALUES (?, ?, ?, ?, ?)"),
                {code, name, QString::number(1000 + code), flag(internal), flag(active)});
    return code;
}

int Fixtures::insurer(const QString &name, bool sus, bool card, bool guide)
{
    const int code = nextKey("GEN_CONVENIOS_ID");
    // TP_CONVENIO is '1' when sus is set and '2' otherwise; the insurer is always written active.
    m_c.execute(QStringLiteral("INSERT INTO CONVENIOS (COD, CONVENIO, TP_CONVENIO, ATIVO, FL_EXIGE_CARTAO, "
                               "FL_EXIGE_GUIA) VALUES (?, ?, ?, 'T', ?, ?)"),
                {code, name, sus ? QStringLiteral("1") : QStringLiteral("2"), flag(card), flag(guide)});
    return code;
}

int Fixtures::patient(const QString &name, const QDate &birth, const QString &prontuario)
{
    const int code = nextKey("GEN_CLIENTES_ID");
    // An empty prontuario is bound as a null QVariant, so the column gets NULL rather than an
    // empty text; sex and mother are fixed.
    m_c.execute(QStringLiteral("INSERT INTO CLIENTES (REGISTRO, NOME, NASCIMENTO, SEXO, MAE, PRONTUARIO, FL_ATIVO) "
                               "VALUES (?, ?, ?, 'FEMININO', 'MÃE DE TESTE', ?, 'T')"),
                {code, name, birth, prontuario.isEmpty() ? QVariant() : QVariant(prontuario)});
    return code;
}

int Fixtures::sectorOfRoom(int roomCode)
{
    // With no such room the scalar is invalid and toInt() gives 0.
    return m_c.scalar(QStringLiteral("SELECT CD_SETOR FROM INT_QUARTO WHERE CD_QUARTO = ?"), {roomCode}).toInt();
}

int Fixtures::admit(int roomCode, int bedCode, const QDateTime &at, int patientCode, int insurerCode)
{
    // Generated patients are numbered by the pre-incremented counter: "PACIENTE 1", then "PACIENTE
    // 2", and so on.
    if (patientCode <= 0)
        patientCode = patient(QStringLiteral("PACIENTE %1").arg(++m_patients));
    if (insurerCode <= 0) {
        if (m_insurer == 0)
            m_insurer = 1; // the SUS insurer every database has
        insurerCode = m_insurer;
    }
    // The physician and the specialty are made once and then shared by every later admission and
    // room of this object.
    if (m_physician == 0)
        m_physician = physician();
    if (m_specialty == 0)
        m_specialty = specialty();
    // The admission row takes the moment as DT_INTERNACAO, and the three opening movements share
    // it; the sector is read from the room, so the room must exist before admit is called.
    const int admission = nextKey("GEN_INT_INTERNAMENTOS_ID");
    m_c.execute(QStringLiteral("INSERT INTO INT_INTERNAMENTOS (CD_INTERNAMENTO, CD_PACIENTE, CD_CONVENIO, "
                               "CD_ESPECIALIDADE, DT_INTERNACAO, TP_INTERNAMENTO, IS_FATURADO) "
                               "VALUES (?, ?, ?, ?, ?, 'I', 'Z')"),
                {admission, patientCode, insurerCode, m_specialty, at});
    // Each move reruns the stays procedure, so an admission leaves it run three times, the last
    // time with its bed in place.
    move(admission, 'M', m_physician, 0, at);
    move(admission, 'S', sectorOfRoom(roomCode), 0, at);
    move(admission, 'L', roomCode, bedCode, at);
    return admission;
}

int Fixtures::move(int admission, char kind, int value1, int value2, const QDateTime &at)
{
    // VALOR2 is written only for kind 'L'; for any other kind it is NULL, whatever value2 is.
    // DT_MOVIMENTO takes the given moment while DT_REGISTRO takes server time, so a test can place
    // a movement in the past.
    const int id = nextKey("GEN_INT_INTERNAMENTOS_MOV_ID");
    m_c.execute(
        QStringLiteral("INSERT INTO INT_INTERNAMENTOS_MOV (ID, CD_INTERNAMENTO, TIPO, VALOR1, VALOR2, "
                       "DT_MOVIMENTO, DT_REGISTRO) VALUES (?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP)"),
        {id, admission, QString(QChar::fromLatin1(kind)), value1, kind == 'L' ? QVariant(value2) : QVariant(), at});
    stays(admission);
    return id;
}

int Fixtures::discharge(int admission, const QDateTime &at, int type)
{
    const int code = nextKey("GEN_INT_ALTAS_ID");
    // The discharge type is created on first use as "TIPO n", so any type code can be passed.
    if (!m_c.scalar(QStringLiteral("SELECT 1 FROM INT_TIPO_ALTA WHERE CD_TIPO_ALTA = ?"), {type}).isValid())
        m_c.execute(QStringLiteral("INSERT INTO INT_TIPO_ALTA (CD_TIPO_ALTA, NM_TIPO_ALTA) VALUES (?, ?)"),
                    {type, QStringLiteral("TIPO %1").arg(type)});
    // The event is written as 'A' for an 'I' admission with DT_ALTA equal to the moment, and the
    // same moment goes into the admission's DT_ALTA.
    m_c.execute(QStringLiteral("INSERT INTO INT_ALTAS (CD_ALTA, CD_INTERNAMENTO, TIPO_ALTA, CD_TIPO_ALTA, DT_ALTA, "
                               "TP_INTERNAMENTO) VALUES (?, ?, 'A', ?, ?, 'I')"),
                {code, admission, type, at});
    m_c.execute(QStringLiteral("UPDATE INT_INTERNAMENTOS SET DT_ALTA = ? WHERE CD_INTERNAMENTO = ?"), {at, admission});
    stays(admission);
    return code;
}

void Fixtures::susCode(const QString &cid, const QString &procedure)
{
    // The CID row is inserted only when missing, so repeated calls with the same code add nothing.
    if (!m_c.scalar(QStringLiteral("SELECT 1 FROM SUN_TB_CID WHERE CO_CID = ?"), {cid}).isValid())
        m_c.execute(
            QStringLiteral("INSERT INTO SUN_TB_CID (CO_CID, NO_CID, TP_SEXO, FL_STATUS) VALUES (?, ?, 'I', 'T')"),
            {cid, QStringLiteral("CID %1").arg(cid)});
    if (procedure.isEmpty())
        return;
    // The competence is the latest active one in the procedure table, trimmed of padding; with
    // none, it is the current month in yyyyMM form.
    QString competence
        = m_c.scalar(QStringLiteral("SELECT MAX(DT_COMPETENCIA) FROM SUN_TB_PROCEDIMENTO WHERE FL_STATUS = 'T'"))
              .toString()
              .trimmed();
    if (competence.isEmpty())
        competence = QDate::currentDate().toString(QStringLiteral("yyyyMM"));
    // The procedure and its link to the CID are each inserted only when missing for that
    // competence, which keeps this call repeatable.
    if (!m_c.scalar(
                QStringLiteral("SELECT 1 FROM SUN_TB_PROCEDIMENTO WHERE CO_PROCEDIMENTO = ? AND DT_COMPETENCIA = ?"),
                {procedure, competence})
             .isValid())
        m_c.execute(QStringLiteral("INSERT INTO SUN_TB_PROCEDIMENTO (CO_PROCEDIMENTO, NO_PROCEDIMENTO, TP_SEXO, "
                                   "VL_IDADE_MINIMA, VL_IDADE_MAXIMA, DT_COMPETENCIA, FL_STATUS) "
                                   "VALUES (?, ?, 'I', 0, 1560, ?, 'T')"),
                    {procedure, QStringLiteral("PROCEDIMENTO %1").arg(procedure), competence});
    if (!m_c.scalar(QStringLiteral("SELECT 1 FROM SUN_RL_PROCEDIMENTO_CID WHERE CO_PROCEDIMENTO = ? AND CO_CID = ? "
                                   "AND DT_COMPETENCIA = ?"),
                    {procedure, cid, competence})
             .isValid())
        m_c.execute(QStringLiteral("INSERT INTO SUN_RL_PROCEDIMENTO_CID (CO_PROCEDIMENTO, CO_CID, DT_COMPETENCIA, "
                                   "FL_STATUS) VALUES (?, ?, ?, 'T')"),
                    {procedure, cid, competence});
}

void Fixtures::stays(int admission)
{
    // Runs the stored procedure for this one admission only.
    m_c.execute(QStringLiteral("EXECUTE PROCEDURE PP_INT_GRAVA_ESTADIAS(?)"), {admission});
}

int Fixtures::interdict(char kind, int value1, int value2, const QDateTime &start, const QDateTime &end)
{
    // VALOR2 is kept only for kind 'L', and an invalid end is written as NULL, leaving the
    // interdiction open.
    const int code = nextKey("GEN_INT_INTERDICOES_ID");
    m_c.execute(QStringLiteral("INSERT INTO INT_INTERDICOES (CD_INTERDICOES, TIPO, VALOR1, VALOR2, DT_INICIO, DT_FIM) "
                               "VALUES (?, ?, ?, ?, ?, ?)"),
                {code, QString(QChar::fromLatin1(kind)), value1, kind == 'L' ? QVariant(value2) : QVariant(), start,
                 end.isValid() ? QVariant(end) : QVariant()});
    return code;
}

} // namespace corvalis::test
