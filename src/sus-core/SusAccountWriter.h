#pragma once

#include <QString>

namespace corvalis {

class Connection;

// Brings the SUS billing database to one version of an admission's export:
// the account written from the admission as the main database has it now, or
// removed. One SUS transaction; the SUS database keeps the version it holds
// (EXPORTACOES_INTERNACAO), so applying a version again, or an older one
// after a newer, changes nothing.
class SusAccountWriter
{
public:
    struct Situacao
    {
        int versao = 0; // the version the SUS database holds (0: none)
        bool ativa = false; // it holds the account
    };

    SusAccountWriter(Connection &principal, Connection &sus);

    // Applies the version and answers what the SUS database holds afterwards.
    // An account is written over in place: the columns the billing side owns
    // (NR_AIH, FL_SITUACAO) keep their values. Removing an account the
    // billing side has taken up (FL_SITUACAO past "A", open) throws
    // DatabaseError and leaves it.
    Situacao apply(int cdInternamento, int versao, bool exportar);
    // What the SUS database holds of the admission.
    Situacao state(int cdInternamento);
    // The admission's account has been taken up by the billing side.
    bool takenUp(int cdInternamento);

private:
    static bool isTakenUp(const QVariant &situacao);
    void writeAccount(int cdInternamento, int versao, int idExistente);
    int patient(const QString &nome, const QString &nascimento, const QString &mae, const QString &prontuario);

    Connection &m_principal;
    Connection &m_sus;
};

} // namespace corvalis
