/*
 * Drives one admission's SUS export. Exportar and Excluir record the owed change in
 * SusExportLedger and then call Sincronizar. Sincronizar reads the owed change, has
 * SusAccountWriter apply that version with that direction, and confirms in the ledger what the SUS
 * side reports back. The static SincronizarPendentes runs Sincronizar for each admission the
 * ledger lists.
 */
#include "TExportacaoSUS.h"

#include "SusAccountWriter.h"
#include "SusExportLedger.h"
#include "db/DatabaseError.h"

namespace corvalis {

TExportacaoSUS::TExportacaoSUS(Connection &principal, Connection &sus, int CD_INTERNAMENTO)
    : m_principal(principal)
    , m_sus(sus)
    , m_internamento(CD_INTERNAMENTO)
{ }

void TExportacaoSUS::Exportar()
{
    SusExportLedger(m_principal).request(m_internamento, SusExportLedger::Pendencia::Exportar);
    Sincronizar();
}

void TExportacaoSUS::Excluir()
{
    SusExportLedger(m_principal).request(m_internamento, SusExportLedger::Pendencia::Remover);
    Sincronizar();
}

void TExportacaoSUS::Sincronizar()
{
    SusExportLedger ledger(m_principal);
    const SusExportLedger::Estado estado = ledger.state(m_internamento);
    // Nothing owed: the SUS connection is not used at all.
    if (estado.pendencia == SusExportLedger::Pendencia::Nenhuma)
        return;
    try {
        const SusAccountWriter::Situacao sus = SusAccountWriter(m_principal, m_sus)
                                                   .apply(m_internamento, estado.versaoPendente,
                                                          estado.pendencia == SusExportLedger::Pendencia::Exportar);
        // The ledger records what the SUS side says it now holds, not the version that was asked
        // for; when SUS already holds a newer version, that newer one is confirmed.
        ledger.confirm(m_internamento, sus.versao, sus.ativa);
    } catch (const DatabaseError &error) {
        try {
            // Recording the reason is best effort; the original error is rethrown either way.
            ledger.recordFailure(m_internamento, estado.versaoPendente, error.message() + u'\n' + error.detail());
        } catch (const DatabaseError &) {
            // The main database is failing too; the change stays owed anyway.
        }
        throw;
    }
}

TExportacaoSUS::Situacao TExportacaoSUS::state()
{
    try {
        // A failure is swallowed so state always answers; the change then still shows as pendente,
        // with its falha.
        Sincronizar();
    } catch (const DatabaseError &) {
        // Reported below as still owed.
    }
    const SusExportLedger::Estado estado = SusExportLedger(m_principal).state(m_internamento);
    Situacao s;
    s.exportada = estado.exportado;
    s.versao = estado.versao;
    s.pendente = estado.pendencia != SusExportLedger::Pendencia::Nenhuma;
    s.falha = estado.falha;
    return s;
}

int TExportacaoSUS::SincronizarPendentes(Connection &principal, Connection &sus)
{
    int restantes = 0;
    // Each admission whose Sincronizar throws DatabaseError adds one to the count; any other
    // exception leaves the loop.
    for (const int internamento : SusExportLedger(principal).pending()) {
        try {
            TExportacaoSUS(principal, sus, internamento).Sincronizar();
        } catch (const DatabaseError &) {
            ++restantes;
        }
    }
    return restantes;
}

} // namespace corvalis
