#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace corvalis {

class Connection;

// The main database's record of the SUS export (INT_EXPORTACAO_SUS): what
// the SUS billing database is known to hold of each admission, and the change
// owed to it.
//
// The owed change is recorded in the same transaction as whatever caused it
// (a discharge, a return, a correction), so an admission can never be
// discharged without its export being owed, nor returned without its removal
// being owed. The confirmed state changes only after the SUS database has
// committed the version, so it never claims more than the SUS database holds.
class SusExportLedger
{
public:
    enum class Pendencia { Nenhuma, Exportar, Remover };

    struct Estado
    {
        bool exportado = false; // the SUS database holds the account
        int versao = 0; // version the SUS database holds (0: never exported)
        QDateTime dtExportacao;
        Pendencia pendencia = Pendencia::Nenhuma;
        int versaoPendente = 0;
        QString falha; // why the owed change did not reach the SUS database yet
    };

    explicit SusExportLedger(Connection &principal);

    // Records an owed change and answers its version; inside the caller's
    // transaction when there is one. A later change replaces an earlier one
    // still owed.
    int request(int cdInternamento, Pendencia pendencia, int cdLog = 0);
    // The one rule every operation that changes an admission follows, in its
    // own transaction: an account exists exactly while the admission is a
    // discharged SUS admission. So the account is (re)written while it is
    // one, and removed when it no longer is (a return, a cancellation, a
    // change of insurer) and the SUS database holds or is owed one. Answers
    // the change recorded.
    Pendencia follow(int cdInternamento, int cdLog = 0);
    Estado state(int cdInternamento);
    // The SUS database holds `versaoSus` (the account exists when `ativa`):
    // that becomes the confirmed state, and an owed change it covers is done.
    void confirm(int cdInternamento, int versaoSus, bool ativa);
    // Keeps the reason an owed change could not be applied.
    void recordFailure(int cdInternamento, int versaoPendente, const QString &falha);
    // Admissions with a change owed to the SUS database, oldest first.
    QList<int> pending();

private:
    Connection &m_principal;
};

} // namespace corvalis
