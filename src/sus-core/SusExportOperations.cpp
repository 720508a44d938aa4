#include "SusExportOperations.h"

#include "SusAccountWriter.h"
#include "SusExportLedger.h"
#include "TExportacaoSUS.h"
#include "db/DatabaseError.h"
#include "db/ServerProbe.h"
#include "db/TFrmConecta.h"
#include "services/RegisterQueries.h"

namespace corvalis {

SusExportOperations::SusExportOperations(TFrmConecta &conecta)
    : m_conecta(conecta)
{ }

SusExportOperations::TakeUp SusExportOperations::accountTakenUp(int cdInternamento)
{
    const SusExportLedger::Estado estado = SusExportLedger(m_conecta.SQLCnPrincipal()).state(cdInternamento);
    if (!estado.exportado && estado.pendencia == SusExportLedger::Pendencia::Nenhuma)
        return TakeUp::No; // the SUS database holds no account of it
    try {
        return SusAccountWriter(m_conecta.SQLCnPrincipal(), m_conecta.SQLCnSus()).takenUp(cdInternamento) ? TakeUp::Yes
                                                                                                          : TakeUp::No;
    } catch (const DatabaseError &) {
        return TakeUp::Unknown;
    }
}

void SusExportOperations::ExportaSus(int CD_INTERNAMENTO)
{
    SusExportLedger(m_conecta.SQLCnPrincipal()).request(CD_INTERNAMENTO, SusExportLedger::Pendencia::Exportar);
    const QString falha = synchronize(CD_INTERNAMENTO);
    if (!falha.isEmpty())
        throw DatabaseError(
            QStringLiteral("A internação %1 não foi exportada para o faturamento SUS.").arg(CD_INTERNAMENTO),
            DatabaseError::Kind::Statement, falha);
}

void SusExportOperations::ExcluiExportacaoSUS(int CD_INTERNACAO, int CD_CONVENIO)
{
    const TConvenioInfo convenio = RegisterQueries(m_conecta.SQLCnPrincipal()).GetConvenioInfo(CD_CONVENIO);
    if (!convenio.encontrado || convenio.convenioParticular)
        return;
    SusExportLedger(m_conecta.SQLCnPrincipal()).request(CD_INTERNACAO, SusExportLedger::Pendencia::Remover);
    const QString falha = synchronize(CD_INTERNACAO);
    if (!falha.isEmpty())
        throw DatabaseError(QStringLiteral("A internação %1 não foi retirada do faturamento SUS.").arg(CD_INTERNACAO),
                            DatabaseError::Kind::Statement, falha);
}

QString SusExportOperations::synchronize(int cdInternamento)
{
    Connection &principal = m_conecta.SQLCnPrincipal();
    // Nothing owed: the SUS database is not even reached.
    if (SusExportLedger(principal).state(cdInternamento).pendencia == SusExportLedger::Pendencia::Nenhuma)
        return {};
    try {
        TExportacaoSUS(principal, m_conecta.SQLCnSus(), cdInternamento).Sincronizar();
        return {};
    } catch (const DatabaseError &error) {
        const QString falha = error.message() + u'\n' + error.detail();
        // Opening the SUS database may have failed before anything was
        // tried; keep the reason with the owed change all the same.
        try {
            const SusExportLedger::Estado estado = SusExportLedger(principal).state(cdInternamento);
            if (estado.pendencia != SusExportLedger::Pendencia::Nenhuma && estado.falha.isEmpty())
                SusExportLedger(principal).recordFailure(cdInternamento, estado.versaoPendente, falha);
        } catch (const DatabaseError &) { }
        return falha.trimmed();
    }
}

int SusExportOperations::SincronizarPendentes()
{
    Connection &principal = m_conecta.SQLCnPrincipal();
    const int devidas = int(SusExportLedger(principal).pending().size());
    if (devidas == 0)
        return 0;
    // The export screen waits for this on the window's thread (the program's
    // start asks the probe on a thread first): a SUS server out of reach is
    // told by a bounded probe, not by the network's own timeout while opening
    // the database.
    if (!ServerProbe::reachable(m_conecta.settings().sus))
        return devidas;
    try {
        return TExportacaoSUS::SincronizarPendentes(principal, m_conecta.SQLCnSus());
    } catch (const DatabaseError &) {
        return devidas; // the SUS database cannot be reached
    }
}

} // namespace corvalis
