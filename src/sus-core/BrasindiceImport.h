#pragma once

#include "ImportProgress.h"
#include "TImportaBrasindice.h"

#include <QStringList>

namespace corvalis {

class BulkInserter;
class Connection;

// Loads the drug and material price list into its four tables (stages APR,
// LAB, MMS and LIA: presentations, laboratories, items, prices) and then
// refreshes the prices of the hospital's tables marked to follow it
// (FAT_CONF_TABELAS.IS_UPDATE_BRASINDICE 'T'), all in one transaction on
// Firebird's client API: a failure leaves every table as it was.
//
// Each code is written once, with the first line that names it; a code that
// comes back with another name (or price) is kept as first read and
// reported, never a failed batch.
class BrasindiceImport
{
public:
    struct Resultado
    {
        int linhas = 0; // lines with a record
        int ignoradas = 0; // lines too short to hold one
        int apresentacoes = 0;
        int laboratorios = 0;
        int itens = 0;
        int precos = 0;
        int precosNaoNumericos = 0; // stored as 0
        QStringList divergencias; // codes repeated with other values
        QStringList tabelasAtualizadas;
        qint64 itensAtualizados = 0;
    };

    BrasindiceImport(Connection &connection, ImportProgress progress = {});

    // Throws ImportRefused (nothing changed) or DatabaseError.
    Resultado importFile(const QString &arquivo);

private:
    struct Stage;
    void load(BulkInserter &out, const Stage &stage, const QList<TImportaBrasindice::Entrada> &entradas, Resultado &r,
              int &written);
    void refresh(BulkInserter &out, Resultado &r);

    Connection &m_c;
    ImportProgress m_progress;
};

} // namespace corvalis
