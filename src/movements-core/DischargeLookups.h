#pragma once

#include "services/Recusa.h"

#include <QDate>
#include <QString>

#include <optional>

namespace corvalis {

class Connection;

// The discharge screen's diagnosis (CID-10) and procedure lookups, whose
// answers depend on the patient's sex and age: the statement each runs and
// what it refuses.
class DischargeLookups
{
public:
    struct Resposta
    {
        std::optional<Recusa> recusa;
        QString nome;
    };

    explicit DischargeLookups(Connection &connection);

    // The first letter of the patient's sex ("F", "M"...), and the opposite one.
    static QString sexLetter(const QString &sexo);
    static QString oppositeSex(const QString &letra);
    // The SIGTAP competence of the procedure lookups: the one in force, or
    // the current year and month before any import.
    QString competence();

    // A CID field: `excluido` is the code the field may not repeat (the
    // primary one for the secondary, the secondary one for the death causes).
    Resposta cid(Recusa::Campo campo, const QString &codigo, const QString &sexoPaciente, const QString &excluido = {});
    // The procedure, related to the primary CID in the competence, for a
    // patient of that age (whole years at the admission) and sex.
    Resposta procedure(const QString &codigo, const QString &cid1, const QString &competencia, int idade,
                       const QString &sexoPaciente);

private:
    Connection &m_c;
};

} // namespace corvalis
