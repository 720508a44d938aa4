#pragma once

#include "types/QxTypes.h"

namespace corvalis {

class Connection;

// The stored sets of forms printed after an admission: one per specialty and
// one per admission type, entries in the order they were stored.
class FormSetStore
{
public:
    explicit FormSetStore(Connection &connection);

    TRelImpressosInternacao GetRelsPosInternacaoByEspecialidade(int cdEspecialidade);
    TRelImpressosInternacao GetRelsPosInternacaoByTPInternamento(int cdTipoInternamento);
    // Replaces the stored set (possibly with an empty one), in one transaction.
    void SetRelsPosInternacaoByEspecialidade(int cdEspecialidade, const TRelImpressosInternacao &set);
    void SetRelsPosInternacaoByTPInternamento(int cdTipoInternamento, const TRelImpressosInternacao &set);

private:
    TRelImpressosInternacao read(const QString &kind, int code);
    void write(const QString &kind, int code, const TRelImpressosInternacao &set);

    Connection &m_connection;
};

} // namespace corvalis
