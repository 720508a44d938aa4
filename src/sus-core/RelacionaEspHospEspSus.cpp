/*
 * Relates each hospital specialty to one SUS specialty through rows of GLO_ESPH_ESPS. The two
 * lookups share their messages through common() and their search dialog through search(), and
 * their SQL hides any specialty already present in GLO_ESPH_ESPS, so "found" means both "exists"
 * and "not yet related". validate runs the lookups in the screen's order. save repeats validate
 * inside the transaction that inserts the pair, and turns a duplicate key raised by the database
 * into the same refusal. pairs and remove work directly on the connection given at construction.
 */
#include "RelacionaEspHospEspSus.h"

#include "data/ConstraintViolation.h"
#include "data/LookupQuery.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "services/OperacaoRecusada.h"

namespace corvalis {

const QString RelacionaEspHospEspSus::NotFound = QStringLiteral("Especialidade não localizada, verifique!");
const QString RelacionaEspHospEspSus::Inactive
    = QStringLiteral("Esta especialidade encontra-se inativa, verifique o cadastro!");

namespace {

// The dialog returns the code column and searches by the name column, with widths of 100 for the
// code and 400 for the name.
SearchDefinition search(const QString &sql, const QString &code, const QString &name)
{
    SearchDefinition s;
    s.caption = QStringLiteral("Pesquisa de especialidades");
    s.sql = sql;
    s.columns = {{code, QStringLiteral("Código"), 100}, {name, QStringLiteral("Especialidade"), 400}};
    s.returnField = code;
    s.searchField = name;
    s.startOpen = true;
    return s;
}

// Both lookups report a missing or inactive specialty as information, using the shared texts. Each
// caller adds its own SQL and search.
LookupDefinition common()
{
    LookupDefinition d;
    d.notFoundMessage = RelacionaEspHospEspSus::NotFound;
    d.inactiveMessage = RelacionaEspHospEspSus::Inactive;
    d.notFoundKind = LookupDefinition::MessageKind::Information;
    d.inactiveKind = LookupDefinition::MessageKind::Information;
    return d;
}

} // namespace

RelacionaEspHospEspSus::RelacionaEspHospEspSus(Connection &connection)
    : m_c(connection)
{ }

// The NOT EXISTS makes an already related specialty look unknown, so NotFound covers both a bad
// code and a taken one. Only this side sets activeField, so only the hospital side can be refused
// as inactive.
LookupDefinition RelacionaEspHospEspSus::hospitalLookup()
{
    LookupDefinition d = common();
    d.sql
        = QStringLiteral("SELECT NM_ESPECIALIDADE FROM GLO_ESPECIALIDADES WHERE CD_ESPECIALIDADE = :CD_ESPECIALIDADE_H "
                         "AND NOT EXISTS (SELECT 1 FROM GLO_ESPH_ESPS R "
                         "WHERE R.CD_ESPECIALIDADE_H = GLO_ESPECIALIDADES.CD_ESPECIALIDADE)");
    d.activeField = QStringLiteral("FL_ATIVO");
    d.search = search(QStringLiteral("SELECT CD_ESPECIALIDADE, NM_ESPECIALIDADE, FL_ATIVO FROM GLO_ESPECIALIDADES E "
                                     "WHERE NOT EXISTS (SELECT 1 FROM GLO_ESPH_ESPS R "
                                     "WHERE R.CD_ESPECIALIDADE_H = E.CD_ESPECIALIDADE)"),
                      QStringLiteral("CD_ESPECIALIDADE"), QStringLiteral("NM_ESPECIALIDADE"));
    d.search.onlyActive = true;
    return d;
}

// The SUS code is treated as text with codeLength 2, unlike the integer hospital code. It has no
// activeField, and validate only asks whether it was found.
LookupDefinition RelacionaEspHospEspSus::susLookup()
{
    LookupDefinition d = common();
    d.sql = QStringLiteral("SELECT NM_ESPECIALIDADE_SUS FROM GLO_ESPECIALIDADES_SUS "
                           "WHERE CD_ESPECIALIDADE_SUS = :CD_ESPECIALIDADE_S AND NOT EXISTS (SELECT 1 FROM "
                           "GLO_ESPH_ESPS R WHERE R.CD_ESPECIALIDADE_S = GLO_ESPECIALIDADES_SUS.CD_ESPECIALIDADE_SUS)");
    d.textCode = true;
    d.codeLength = 2;
    d.search = search(QStringLiteral("SELECT CD_ESPECIALIDADE_SUS, NM_ESPECIALIDADE_SUS FROM GLO_ESPECIALIDADES_SUS S "
                                     "WHERE NOT EXISTS (SELECT 1 FROM GLO_ESPH_ESPS R "
                                     "WHERE R.CD_ESPECIALIDADE_S = S.CD_ESPECIALIDADE_SUS)"),
                      QStringLiteral("CD_ESPECIALIDADE_SUS"), QStringLiteral("NM_ESPECIALIDADE_SUS"));
    return d;
}

// The inner joins leave out any pair whose specialty row is missing on either side. Only the SUS
// code is trimmed before the "code - name" text is built.
RowSet RelacionaEspHospEspSus::pairs()
{
    return m_c.select(
        QStringLiteral("SELECT R.CD_ESPECIALIDADE_H, R.CD_ESPECIALIDADE_S, "
                       "R.CD_ESPECIALIDADE_H || ' - ' || H.NM_ESPECIALIDADE AS ESPECIALIDADE_HOSPITAL, "
                       "TRIM(R.CD_ESPECIALIDADE_S) || ' - ' || S.NM_ESPECIALIDADE_SUS AS ESPECIALIDADE_SUS "
                       "FROM GLO_ESPH_ESPS R JOIN GLO_ESPECIALIDADES H ON H.CD_ESPECIALIDADE = R.CD_ESPECIALIDADE_H "
                       "JOIN GLO_ESPECIALIDADES_SUS S ON S.CD_ESPECIALIDADE_SUS = R.CD_ESPECIALIDADE_S ORDER BY "
                       "R.CD_ESPECIALIDADE_H"));
}

// Returns the first refusal, in this order: hospital not found, hospital inactive, SUS not found.
// Each refusal names the field to point at. Returns nullopt when all three checks pass.
std::optional<Recusa> RelacionaEspHospEspSus::validate(int hospital, const QString &sus)
{
    const LookupResult h = LookupQuery::find(m_c, hospitalLookup(), hospital);
    if (!h.found)
        return Recusa::information(NotFound, Recusa::Campo::Especialidade);
    if (!h.active)
        return Recusa::information(Inactive, Recusa::Campo::Especialidade);
    if (!LookupQuery::find(m_c, susLookup(), sus).found)
        return Recusa::information(NotFound, Recusa::Campo::EspecialidadeSus);
    return std::nullopt;
}

void RelacionaEspHospEspSus::save(int hospital, const QString &sus)
{
    // The checks and the insert share one transaction, and commit is reached only after the insert
    // succeeds.
    Transaction t(m_c);
    if (const auto refusal = validate(hospital, sus))
        throw OperacaoRecusada(*refusal);
    try {
        m_c.execute(QStringLiteral("INSERT INTO GLO_ESPH_ESPS (CD_ESPECIALIDADE_H, CD_ESPECIALIDADE_S) VALUES (?, ?)"),
                    {hospital, sus.trimmed()});
        t.commit();
    } catch (const DatabaseError &e) {
        // Another workstation related one of the two meanwhile.
        const ConstraintViolation v = ConstraintViolation::from(e);
        // Errors other than a duplicate key propagate unchanged.
        if (v.kind != ConstraintViolation::Kind::Duplicate)
            throw;
        // A clash on UK_GLO_ESPH_ESPS_S means the SUS side was taken, so the SUS field is named;
        // any other duplicate is blamed on the hospital field. NotFound is reused because a taken
        // specialty is exactly what the lookups report as not found.
        throw OperacaoRecusada(Recusa::information(
            NotFound,
            v.constraint == u"UK_GLO_ESPH_ESPS_S" ? Recusa::Campo::EspecialidadeSus : Recusa::Campo::Especialidade));
    }
}

// Deletes by both codes and answers true when at least one row was affected.
bool RelacionaEspHospEspSus::remove(int hospital, const QString &sus)
{
    return m_c.execute(
               QStringLiteral("DELETE FROM GLO_ESPH_ESPS WHERE CD_ESPECIALIDADE_H = ? AND CD_ESPECIALIDADE_S = ?"),
               {hospital, sus.trimmed()})
        > 0;
}

} // namespace corvalis
