/*
 * Imports the procedure table archive compiled in as a resource and answers the competence that
 * the import reports.
 */
#include "DemoSigtap.h"

#include "ImportProgress.h"
#include "TQXImportaTabelaUnificada.h"

namespace corvalis {

QString DemoSigtap::archive()
{
    return QStringLiteral(":/demo/TabelaUnificada_202012.zip");
}

QString DemoSigtap::import(Connection &connection, const ImportProgress &progress)
{
    return TQXImportaTabelaUnificada(connection, progress).importArchive(archive()).competencia;
}

} // namespace corvalis
