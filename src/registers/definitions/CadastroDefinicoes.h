#pragma once

#include "data/RegisterDefinition.h"

namespace corvalis {

// The registers of the program as data: table, key, fields with captions,
// kinds and required flags, lookups, the active column, the search list and
// each register's own rules. The screens (TfrmCad...) are built from these.
class CadastroDefinicoes
{
public:
    static RegisterDefinition patients();
    static RegisterDefinition insurers();
    static RegisterDefinition professions();
    static RegisterDefinition physicians();
    static RegisterDefinition specialties();
    static RegisterDefinition sectors();
    static RegisterDefinition roomTypes();
    static RegisterDefinition rooms();
    static RegisterDefinition beds();
    static RegisterDefinition roomItems();
    static RegisterDefinition admissionTypes();
    static RegisterDefinition dischargeTypes();
    static RegisterDefinition cities();
    static RegisterDefinition admissionFees();
    static RegisterDefinition hospital();
    // The connected user may not lock himself out.
    static RegisterDefinition users(int usuarioConectado);
    static RegisterDefinition restrictions();

    // Lookups shared by the registers and by other screens.
    static LookupDefinition cityLookup();
    static LookupDefinition stateLookup();
    static LookupDefinition sectorLookup();
    static LookupDefinition roomTypeLookup();
    static LookupDefinition specialtyLookup();
    static LookupDefinition roomLookup();
    static LookupDefinition insurerLookup();
    static LookupDefinition physicianLookup();
    static LookupDefinition professionLookup();
    static LookupDefinition raceLookup();
    static LookupDefinition streetTypeLookup();

    // Discharge types the program acts on by code (cancellation, transfer,
    // deaths): they cannot be deleted.
    static const QList<int> TiposAltaDoSistema;
    // The insurer the SUS export and the patient history look for.
    static const int ConvenioSus = 1;
};

} // namespace corvalis
