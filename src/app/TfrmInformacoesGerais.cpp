/*
 * Shows the database connection target and facts about the current workstation as read-only text
 * boxes. Every value is read once, in the constructor, when the row table is built. It is not
 * refreshed while the screen stays open.
 */
#include "TfrmInformacoesGerais.h"

#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "system/WorkstationInfo.h"

#include <QFormLayout>
#include <QLineEdit>

namespace corvalis {

TfrmInformacoesGerais::TfrmInformacoesGerais(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmInformacoesGerais"));
    setWindowTitle(QStringLiteral("Informações gerais"));
    auto *form = new QFormLayout(this);
    // Each row pairs a widget object name, a caption and a value. All values are computed here, so
    // a slow `WorkstationInfo` call delays opening the screen.
    const struct
    {
        const char *name;
        const char16_t *caption;
        QString value;
    } rows[] = {
        {"edtConexao", u"Conexão:", session.conecta().SQLCnPrincipal().target().displayText()},
        {"edtNomeComputador", u"Nome do computador:", WorkstationInfo::computerName()},
        {"edtEnderecoIP", u"Endereço IP:", WorkstationInfo::ipAddress()},
        {"edtProcessador", u"Processador:", WorkstationInfo::processorName()},
        {"edtMemoria", u"Memória:", WorkstationInfo::totalMemory()},
        {"edtVersaoWindows", u"Versão do windows:", WorkstationInfo::systemVersion()},
        {"edtDisco", u"Disco:", WorkstationInfo::diskSize()},
        {"edtUsuarioComputador", u"Usuário do computador:", WorkstationInfo::userName()},
    };
    // One read-only line edit per row, in table order.
    for (const auto &row : rows) {
        auto *box = new QLineEdit(row.value, this);
        box->setObjectName(QString::fromLatin1(row.name));
        box->setReadOnly(true);
        box->setMinimumWidth(420);
        // Puts the cursor at the start so a value wider than 420 pixels shows its beginning rather
        // than its end.
        box->setCursorPosition(0);
        // The caption is a UTF-16 literal so accented characters survive without a narrow-string
        // conversion.
        form->addRow(QStringView(row.caption).toString(), box);
    }
}

} // namespace corvalis
