#pragma once

#include "data/LookupDefinition.h"

#include <QList>

namespace corvalis {

// The three code lookups of "Configurações do sistema" and their searches.
class ConfiguracaoInternacaoBuscas
{
public:
    // A doctor by its code, shown with name and CRM; parametro names the
    // field it stands for (CD_MEDICO1, CD_MEDICO2).
    static LookupDefinition medico(const QString &parametro);
    // The doctor search, leaving out the doctors already chosen (codes of 0
    // or less are no choice).
    static SearchDefinition physicianSearch(const QList<int> &jaEscolhidos);
    // The specialty whose patients the duty announcements leave out.
    static LookupDefinition psychiatrySpecialty();
};

} // namespace corvalis
