/*
 * Builds the LookupDefinition values for the fee and exam code fields of the admission data
 * screens. Each one pairs a single-row name query, keyed by a named parameter, with a search
 * dialog's query, its positional parameters, its columns and the fields it returns and filters on.
 * column is a small helper that turns a Latin-1 field name, a caption and a width into a
 * SearchColumn.
 */
#include "AdmissionDataLookups.h"

namespace corvalis {

namespace {

SearchColumn column(const char *field, const QString &caption, int width)
{
    return {QString::fromLatin1(field), caption, width};
}

} // namespace

LookupDefinition AdmissionDataLookups::fee(int convenio)
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT NM_TAXA, VL_TAXA FROM INT_TAXAS_INTERNAMENTO WHERE CD_TAXA = :CD_TAXA");
    l.nameFields = {QStringLiteral("NM_TAXA")};
    l.search.caption = QStringLiteral("Pesquisa de TAXAS");
    l.search.sql = QStringLiteral("SELECT CD_TAXA, NM_TAXA, VL_TAXA, FL_ATIVO FROM INT_TAXAS_INTERNAMENTO "
                                  "WHERE CD_CONVENIO = ?");
    // The insurer fills the search's one positional parameter, so only that insurer's fees are
    // listed; the name query by code does not filter by insurer.
    l.search.params = {convenio};
    l.search.columns
        = {column("CD_TAXA", QStringLiteral("Código"), 100), column("NM_TAXA", QStringLiteral("Taxa"), 400),
           column("VL_TAXA", QStringLiteral("Valor"), 100)};
    l.search.returnField = QStringLiteral("CD_TAXA");
    l.search.searchField = QStringLiteral("NM_TAXA");
    l.search.onlyActive = true;
    return l;
}

LookupDefinition AdmissionDataLookups::exam(const QString &competencia, const QString &sexo)
{
    LookupDefinition l;
    // When a procedure code appears in several competences, the newest one supplies the name.
    l.sql = QStringLiteral("SELECT FIRST 1 NO_PROCEDIMENTO FROM VW_FAT_SRC_PROC_SUS "
                           "WHERE CD_PROC_INTERNO = :CD_PROC_INTERNO ORDER BY DT_COMPETENCIA DESC");
    l.search.caption = QStringLiteral("Pesquisa de EXAMES");
    l.search.sql = QStringLiteral("SELECT DISTINCT CD_PROC_INTERNO, NO_PROCEDIMENTO FROM VW_FAT_SRC_PROC_SUS "
                                  "WHERE DT_COMPETENCIA = ? AND TP_SEXO IN ('I', ?)");
    // Sex is cut to its first letter and upper-cased, so " feminino" becomes "F", and it is
    // matched together with rows marked 'I'.
    l.search.params = {competencia, sexo.trimmed().left(1).toUpper()};
    l.search.columns = {column("CD_PROC_INTERNO", QStringLiteral("Código"), 80),
                        column("NO_PROCEDIMENTO", QStringLiteral("Procedimento"), 500)};
    l.search.returnField = QStringLiteral("CD_PROC_INTERNO");
    l.search.searchField = QStringLiteral("NO_PROCEDIMENTO");
    l.search.activeField.clear();
    l.search.startOpen = false;
    return l;
}

} // namespace corvalis
