#pragma once

#include "data/RegisterDefinition.h"

namespace corvalis {

// The registers of the program as data: table, key, fields with captions,
// kinds and required flags, lookups, the active column, the search list and
// each register's own rules. The screens (TfrmCad...) are built from these.
class CadastroDefinicoes
{
public:
    static RegisterDefinition clientes();
    static RegisterDefinition convenios();
    static RegisterDefinition profissoes();
    static RegisterDefinition medicos();
    static RegisterDefinition especialidades();
    static RegisterDefinition setores();
    static RegisterDefinition tiposQuarto();
    static RegisterDefinition quartos();
    static RegisterDefinition leitos();
    static RegisterDefinition itensQuarto();
    static RegisterDefinition tiposInternamento();
    static RegisterDefinition tiposAlta();
    static RegisterDefinition cidades();
    static RegisterDefinition taxasInternamento();
    static RegisterDefinition hospital();
    // The connected user may not lock himself out.
    static RegisterDefinition usuarios(int usuarioConectado);
    static RegisterDefinition restricoes();

    // Lookups shared by the registers and by other screens.
    static LookupDefinition lookupCidade();
    static LookupDefinition lookupUf();
    static LookupDefinition lookupSetor();
    static LookupDefinition lookupTipoQuarto();
    static LookupDefinition lookupEspecialidade();
    static LookupDefinition lookupQuarto();
    static LookupDefinition lookupConvenio();
    static LookupDefinition lookupMedico();
    static LookupDefinition lookupProfissao();
    static LookupDefinition lookupRaca();
    static LookupDefinition lookupTipoLogradouro();

    // Discharge types the program acts on by code (cancellation, transfer,
    // deaths): they cannot be deleted.
    static const QList<int> TiposAltaDoSistema;
    // The insurer the SUS export and the patient history look for.
    static const int ConvenioSus = 1;
};

} // namespace corvalis
