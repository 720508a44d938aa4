/*
 * Builds the two lookup definitions for the sector field of the interdiction screens. Both check a
 * typed code against SETORES by its name and FL_ATIVO flag, through the shared sectorLookup. They
 * differ in their messages and in what the search lists: every sector for starting, open sector
 * interdictions for ending.
 */
#include "InterdictionLookups.h"

namespace corvalis {

namespace {

// A search column from an ASCII field name, its caption and its width.
SearchColumn column(const char *field, const QString &caption, int width)
{
    return {QString::fromLatin1(field), caption, width};
}

// The shared part: the name query keyed by :CODIGO, the active flag, and the two messages the
// caller passes.
LookupDefinition sectorLookup(const QString &naoEncontrado, const QString &inativo)
{
    LookupDefinition l;
    l.sql = QStringLiteral("SELECT SETOR FROM SETORES WHERE CODIGO = :CODIGO");
    l.activeField = QStringLiteral("FL_ATIVO");
    l.notFoundMessage = naoEncontrado;
    l.inactiveMessage = inativo;
    return l;
}

} // namespace

LookupDefinition InterdictionLookups::sector()
{
    LookupDefinition l = sectorLookup(QStringLiteral("O setor selecionado não foi localizado, verifique!"),
                                      QStringLiteral("O setor localizado encontra-se desativado, verifique!"));
    l.search.caption = QStringLiteral("Pesquisando a tabela \"SETORES\"");
    l.search.sql = QStringLiteral("SELECT CODIGO, SETOR, FL_ATIVO FROM SETORES");
    l.search.columns = {column("CODIGO", QStringLiteral("Código"), 100), column("SETOR", QStringLiteral("Setor"), 400)};
    l.search.returnField = QStringLiteral("CODIGO");
    l.search.searchField = QStringLiteral("SETOR");
    // The search is marked to list only active sectors.
    l.search.onlyActive = true;
    return l;
}

LookupDefinition InterdictionLookups::interdictedSector()
{
    LookupDefinition l = sectorLookup(QStringLiteral("Setor não localizado, verifique!"),
                                      QStringLiteral("Este setor encontra-se desativado, verifique!"));
    l.search.caption = QStringLiteral("Pesquisando setores interditados");
    // Lists open 'S' rows joined to their sector name. A sector with several open rows appears
    // once per row.
    l.search.sql = QStringLiteral(
        "SELECT INT_INTERDICOES.CD_INTERDICOES, INT_INTERDICOES.VALOR1, SETORES.SETOR, INT_INTERDICOES.DT_INICIO "
        "FROM INT_INTERDICOES, SETORES WHERE INT_INTERDICOES.TIPO = 'S' AND INT_INTERDICOES.VALOR1 = "
        "SETORES.CODIGO AND INT_INTERDICOES.DT_FIM IS NULL");
    l.search.columns = {column("VALOR1", QStringLiteral("Código"), 100), column("SETOR", QStringLiteral("Setor"), 300),
                        column("DT_INICIO", QStringLiteral("Data de início"), 150)};
    // The chosen line returns the sector code in VALOR1, not the interdiction key.
    l.search.returnField = QStringLiteral("VALOR1");
    l.search.searchField = QStringLiteral("SETOR");
    // The search's active field is left empty, while the typed code is still checked against
    // FL_ATIVO through l.activeField.
    l.search.activeField.clear();
    return l;
}

} // namespace corvalis
