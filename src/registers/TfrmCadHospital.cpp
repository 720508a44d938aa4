/*
 * Hospital register plus a button on the report-header page that fills the three header lines from
 * the company fields. The button is added only when the definition has a page with that title.
 * buildHeader trims each field, skips the empty ones and joins the rest.
 */
#include "TfrmCadHospital.h"

#include "definitions/CadastroDefinicoes.h"
#include "ui/ErrorBoundary.h"

#include <QGridLayout>
#include <QPushButton>

namespace corvalis {

TfrmCadHospital::TfrmCadHospital(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::hospital(), parent)
{
    setObjectName(QStringLiteral("frmCadHospital"));
    if (QWidget *tab = page(QStringLiteral("Cabeçalho dos relatórios"))) {
        auto *button = new QPushButton(QStringLiteral("&Montar com os dados da empresa"), tab);
        button->setObjectName(QStringLiteral("btnMontarCabecalho"));
        button->setAutoDefault(false);
        // The page's layout is taken as a grid; the button goes on a new row after the last, in
        // column 1.
        auto *grid = static_cast<QGridLayout *>(tab->layout());
        grid->addWidget(button, grid->rowCount(), 1, Qt::AlignLeft);
        ErrorBoundary::connect(button, &QPushButton::clicked, this, &TfrmCadHospital::buildHeader);
    }
}

void TfrmCadHospital::buildHeader()
{
    // Every value is trimmed, so a field holding only spaces counts as empty.
    auto text = [this](const char *column) { return value(QString::fromLatin1(column)).toString().trimmed(); };
    QStringList endereco;
    for (const QString &part : {text("NM_ENDERECO"), text("NM_BAIRRO")}) {
        if (!part.isEmpty())
            endereco << part;
    }
    QString cidade = text("NM_CIDADE");
    // The state joins the city with " - " only when the city is present: city "X" with state "Y"
    // gives "X - Y", and an empty city gives just "Y".
    if (!text("UF").isEmpty())
        cidade += (cidade.isEmpty() ? QString() : QStringLiteral(" - ")) + text("UF");
    if (!cidade.isEmpty())
        endereco << cidade;
    if (!text("CEP").isEmpty())
        endereco << QStringLiteral("CEP ") + text("CEP");
    if (!text("TELEFONE").isEmpty())
        endereco << QStringLiteral("Fone ") + text("TELEFONE");
    QStringList documentos;
    if (!text("CNPJ").isEmpty())
        documentos << QStringLiteral("CNPJ: ") + text("CNPJ");
    if (!text("IE").isEmpty())
        documentos << QStringLiteral("IE: ") + text("IE");
    if (!text("CNES").isEmpty())
        documentos << QStringLiteral("CNES: ") + text("CNES");
    // All three header fields are overwritten, with empty text when their sources are empty.
    setValue(QStringLiteral("CABECALHO1"), text("NM_EMPRESA"));
    setValue(QStringLiteral("CABECALHO2"), endereco.join(QStringLiteral(", ")));
    setValue(QStringLiteral("CABECALHO3"), documentos.join(QStringLiteral(" - ")));
}

} // namespace corvalis
