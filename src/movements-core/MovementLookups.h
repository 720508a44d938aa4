#pragma once

#include "data/LookupDefinition.h"

namespace corvalis {

// What one screen's code field says and lists over a lookup shared with
// other screens: empty messages, caption and columns keep the shared ones.
struct LookupFieldTexts
{
    QString notFoundMessage;
    QString inactiveMessage;
    LookupDefinition::MessageKind notFoundKind = LookupDefinition::MessageKind::Warning;
    LookupDefinition::MessageKind inactiveKind = LookupDefinition::MessageKind::Warning;
    QString searchCaption;
    QList<SearchColumn> searchColumns;
    bool searchStartsOpen = true;
};

// The code fields of the movement screens (admission, discharge, its
// correction, return, transfer): what each looks up and lists behind F6.
class MovementLookups
{
public:
    using Kind = LookupDefinition::MessageKind;
    using FieldTexts = LookupFieldTexts;

    // Which physicians a physician field takes.
    enum class Physicians { All, Admitting };

    // An admission by its code, named by its patient.
    static LookupDefinition admission();
    // Admission.
    static LookupDefinition patient();
    // The one physician lookup of the movement screens: the register's
    // statement, active rule and search list, with each screen's texts.
    static LookupDefinition physician(const FieldTexts &texts = {}, Physicians physicians = Physicians::All);
    static LookupDefinition admissionSector();
    static LookupDefinition admissionType();
    // A diagnosis field: the patient's opposite sex and the codes the field may
    // not repeat narrow its search list.
    static LookupDefinition cid(const QString &sexoOposto, const QString &excluido1, const QString &excluido2);
    // The secondary diagnosis of an injury: its search lists only external
    // causes (codes beginning with V, W, X or Y) other than the principal,
    // and opens with the list shown.
    static LookupDefinition externalCauseCid(const QString &sexoOposto, const QString &principal);
    static LookupDefinition procedure(const QString &sexoOposto, const QString &cid1, const QString &competencia);
    // The register's insurer and specialty lookups, with the screen's texts.
    static LookupDefinition insurer(const FieldTexts &texts = {});
    static LookupDefinition specialty(const FieldTexts &texts = {});
    // The reasons of discharge, with the general messages: each screen sets
    // its own (the correction tells them itself, the inactive one with a
    // title of its own).
    static LookupDefinition dischargeType();
    // The search lists the sectors that have a free bed now.
    static LookupDefinition sectorWithFreeBeds();
    // Destination of a transfer out.
    static LookupDefinition state();
    // The cities of the chosen state.
    static LookupDefinition city(const QString &uf);
};

} // namespace corvalis
