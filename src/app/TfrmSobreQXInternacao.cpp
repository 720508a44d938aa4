/*
 * A dialog showing the program version, the Qt runtime version, the database client library
 * version, the connected database target and its schema version. All values are read once when the
 * dialog is built.
 */
#include "TfrmSobreQXInternacao.h"

#include "db/FirebirdClient.h"
#include "db/MigrationRunner.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/ErrorBoundary.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmSobreQXInternacao::TfrmSobreQXInternacao(Session &session, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSobreQXInternacao"));
    setWindowTitle(QStringLiteral("VODuzodavedo"));
    auto *layout = new QVBoxLayout(this);

    Connection &connection = session.conecta().SQLCnPrincipal();
    // The schema version is read from the main connection through `MigrationRunner` with the main
    // database's scripts.
    const int schema = MigrationRunner(connection, SchemaScripts::mainDatabase()).databaseVersion();
    auto *text = new QLabel(this);
    text->setObjectName(QStringLiteral("lblSobre"));
    text->setTextFormat(Qt::RichText);
    // The first `arg` fills `%1` through `%4` in one pass; the second fills the remaining `%5`
    // with the schema number. The target text is HTML-escaped because the label renders rich text.
    text->setText(QStringLiteral("<h3>Corvalis - Controle de Internamentos</h3>"
                                 "<p>Versão %1</p>"
                                 "<p>Qt %2 &middot; Firebird (cliente) %3</p>"
                                 "<p>Banco de dados: %4<br>Versão do esquema: %5</p>")
                      .arg(QStringLiteral(CORVALIS_VERSION), QString::fromLatin1(qVersion()),
                           FirebirdClient::clientVersion(), connection.target().displayText().toHtmlEscaped())
                      .arg(schema));
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOK"));
    // OK accepts the dialog, which ends a modal `exec` run by the main window.
    ErrorBoundary::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
}

} // namespace corvalis
