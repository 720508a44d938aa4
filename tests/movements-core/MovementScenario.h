#pragma once

#include "MovementTestSupport.h"

#include <QHash>
#include <QStringList>

#include <initializer_list>
#include <memory>

namespace corvalis::test {

// A desk's history written step by step through the movement operations,
// with moments typed in the past, as a table row reads it:
//
//   admit P1 10/1 -300        P1 admitted into room 10, bed 1, 300 minutes ago
//   transfer P1 20/1 -180     moved to 20/1 (the sector of the room)
//   keepSector P1 20/1 -60    moved to 20/1 with the sector it had
//   admit P1 10/1 -300 sus    the same under the SUS insurer (a private one otherwise)
//   discharge P1 -240         discharged (type 11)
//   death P1 -240             discharged by death (type 41)
//   return P1 11/1 -210       returned into 11/1
//   cancel P1 -150            the open admission cancelled
//   dischargeAt P1 -100       its discharge moved (corrections after discharge)
//   insurer P1 sus|private    its insurer changed after discharge (corrections after discharge)
//   physician P1              its physician changed in place (correction screen)
//   insurerInPlace P1 private its insurer changed in place (correction screen), sus|private
//   start P1 -400             its start moved (date correction)
//   oldDischarge P1 -240      a discharge an earlier version wrote without checks
//   staleReturn P1 -50        a return whose key was drawn before the discharge it undoes
//   staleDischarge P1 -50     a discharge whose key was drawn before the events it follows
//   billing P1 F              the SUS billing side takes the account up (FL_SITUACAO, NR_AIH)
//   susDown                   from here on the workstation cannot reach the SUS billing database
//
// Patients are named P1, P2...; "P1 sus" admits P1 under SUS. A step written
// "!step" must be refused; every other one must pass.
// A table row's steps or expectations, written as plain text.
QStringList lines(std::initializer_list<const char *> texts);

class MovementScenario
{
public:
    explicit MovementScenario(Hospital &hospital, TestDatabase &db);

    // Runs the steps; answers the refusal of the "!" step (empty when it was
    // not refused). Throws std::runtime_error for a step that failed where
    // it had to pass, naming it.
    QString run(const QStringList &steps);

    int admission(const QString &patient) const;
    // The patient of a name ("P1"), registered on first use.
    int patient(const QString &name);
    // "P1" for the patient whose admission holds the bed at `minutes` (before
    // now), "-" when the bed is free then.
    QString occupant(int room, int bed, int minutes);
    // The patients in hospital at `minutes`, by the census procedure, sorted.
    QStringList census(int minutes);

private:
    void step(const QStringList &words);
    // The workstation the steps run on.
    TFrmConecta &conecta();

    Hospital &m_h;
    TestDatabase &m_db;
    QHash<QString, int> m_patients;
    QHash<QString, int> m_admissions;
    QHash<QString, bool> m_sus;
    std::unique_ptr<TFrmConecta> m_semSus;
};

} // namespace corvalis::test
