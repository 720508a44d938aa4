#pragma once

#include "AdmissionDetails.h"
#include "services/Recusa.h"
#include "services/TypedMoment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace corvalis {

class Connection;
class TFrmConecta;

// One newborn as the births screen enters it (INT_PARTOS and, for a
// stillbirth, INT_PARTOS_OBITO).
struct BirthEntry
{
    int id = 0; // 0 until first stored
    int admission = 0; // the mother's admission
    TypedMoment born; // "Data/Hora nascimento:"
    QVariant weight; // PESO, null when empty
    QString weightUnit = QStringLiteral("G"); // "G" or "KG"
    QVariant length; // ESTATURA in centimetres
    QVariant period; // PERIODO_GESTACAO
    int periodUnit = -1; // 0 days, 1 weeks, 2 months; -1 none chosen
    QString delivery = QStringLiteral("N"); // "N" normal, "C" caesarean
    QString alive = QStringLiteral("T"); // "T" born alive, "F" stillborn
    QString sex = QStringLiteral("M"); // "M", "F", "N"
    QString premature = QStringLiteral("F");
    QString declaration; // CD_DECLARACAO_NAT_VIVO, digits
    QString name; // NM_RN
    TypedMoment death; // "Data/Hora óbito:"
    QString deathDocument;
    QString deathNotes;

    bool stillborn() const { return alive != u"T"; }
};

// One line of the admission's births list.
struct BirthListRow
{
    int id = 0;
    QDateTime born;
    QVariant weight;
    QString weightUnit;
    QVariant length;
    QVariant period;
    QString periodUnit; // "Dia(s)", "Semana(s)", "Mes(es)"
    QString delivery; // "Normal", "Cesárea"
    QString sex; // "M", "F", "N"
    QString alive; // "Nativivo", "Natimorto"
};

// Where a refusal of the births screen sends the focus.
enum class BirthField { FirstControl, Admission, BirthDate, Length, PeriodUnit, DeathDate, Alive };

struct BirthRefusal
{
    Recusa refusal;
    BirthField field = BirthField::FirstControl;
};

struct BirthAdmission
{
    AdmissionDetails details;
    std::optional<BirthRefusal> refusal; // the entry panel stays disabled
};

// The births of an admitted patient: checks, storing a birth with its death
// record in one transaction, the list, deletion and the closing step.
class BirthRecords
{
public:
    static const QString StillbirthQuestion; // "O status de nascimento anterior era NATIMORTO, ..."
    static const QString DeleteQuestion; // "Tem certeza que deseja excluir este item?"
    static const QString FinishedMessage; // "Operação finalizada com sucesso!"

    BirthRecords(TFrmConecta &conecta, int userCode);

    // Leaving "Internação:" with a positive code.
    BirthAdmission load(int admission);
    bool birthsAfterDischarge(); // FL_PARTOS_POS_ALTA is "T"
    QList<BirthListRow> list(int admission);
    // The stored birth, ready for editing; id 0 when it is gone.
    BirthEntry edit(int id, int admission);

    // The checks of the store button, in order (the stillbirth question
    // aside).
    std::optional<BirthRefusal> validate(const BirthEntry &entry);
    // A stored stillbirth now entered as born alive: the clerk is asked
    // before its death record goes.
    bool asksStillbirthChange(const BirthEntry &entry);
    // Checks again (the admission's refusals included) and stores the birth
    // and its death record in one transaction; answers the birth's ID.
    // Throws OperacaoRecusada or DatabaseError, leaving nothing written.
    int save(const BirthEntry &entry);
    // Deletes a birth and its death record together.
    void remove(int id, int admission);
    // "Finalizar": the infection-control data of a private admission.
    void finish(int admission);

private:
    std::optional<BirthRefusal> admissionRefusal(const AdmissionDetails &details);

    TFrmConecta &m_conecta;
    Connection &m_c;
    int m_userCode;
};

} // namespace corvalis
