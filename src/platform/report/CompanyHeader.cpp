/*
 * Reads the single EMPRESA row with code 1 and turns it into the report header. Each header line
 * set in the record is taken as it is. A line left empty is built from the record's own fields,
 * with blank parts dropped so that no doubled or trailing separators appear.
 */
#include "CompanyHeader.h"

#include "db/Connection.h"

#include <QStringList>

namespace corvalis {

namespace {

// Trims each part, drops the blank ones and joins the rest. For example, {"Rua A", " ", "Centro"}
// with " - " gives "Rua A - Centro", and all blank parts give an empty string.
QString joined(const QStringList &parts, const QString &separator)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.trimmed().isEmpty())
            kept << part.trimmed();
    }
    return kept.join(separator);
}

} // namespace

CompanyHeader CompanyHeader::read(Connection &connection)
{
    CompanyHeader h;
    const RowSet rows = connection.select(
        QStringLiteral("SELECT NM_EMPRESA, NM_ENDERECO, NM_BAIRRO, NM_CIDADE, UF, CEP, TELEFONE, CNPJ, CNES, "
                       "CABECALHO1, CABECALHO2, CABECALHO3, FL_CODIGO_BARRAS FROM EMPRESA WHERE CODIGO = 1"));
    // With no row, every field stays empty and codigoBarras stays false.
    if (rows.isEmpty())
        return h;
    auto text = [&](const char *column) { return rows.value(0, QString::fromLatin1(column)).toString().trimmed(); };
    h.nome = text("NM_EMPRESA");
    h.cnpj = text("CNPJ");
    h.cnes = text("CNES");
    // Only the exact text T, after trimming, turns the bar code on.
    h.codigoBarras = text("FL_CODIGO_BARRAS") == u"T";
    h.empresa = text("CABECALHO1");
    if (h.empresa.isEmpty())
        h.empresa = h.nome;
    h.endereco = text("CABECALHO2");
    if (h.endereco.isEmpty()) {
        // A city without UF gives just the city, with no dangling slash, and CEP is only captioned
        // when it is present.
        const QString cidade = joined({text("NM_CIDADE"), text("UF")}, QStringLiteral("/"));
        const QString cep = text("CEP").isEmpty() ? QString() : QStringLiteral("CEP ") + text("CEP");
        h.endereco = joined({text("NM_ENDERECO"), text("NM_BAIRRO"), cidade, cep}, QStringLiteral(" - "));
    }
    h.documentos = text("CABECALHO3");
    if (h.documentos.isEmpty()) {
        // Each document gets its caption only when it has a value, so a record with just a CNES
        // gives "CNES " and the number alone.
        const QString cnpj = h.cnpj.isEmpty() ? QString() : QStringLiteral("CNPJ ") + h.cnpj;
        const QString cnes = h.cnes.isEmpty() ? QString() : QStringLiteral("CNES ") + h.cnes;
        const QString fone = text("TELEFONE").isEmpty() ? QString() : QStringLiteral("Fone ") + text("TELEFONE");
        h.documentos = joined({cnpj, cnes, fone}, QStringLiteral(" - "));
    }
    return h;
}

void CompanyHeader::fill(ReportVariables &variables) const
{
    variables.insert(QStringLiteral("EMPRESA"), empresa);
    variables.insert(QStringLiteral("ENDERECO"), endereco);
    variables.insert(QStringLiteral("DOCUMENTOS"), documentos);
}

} // namespace corvalis
