/*
 * Edits one user's permission flags. The constructor first asks AccessRights for a super-user
 * refusal; if one is returned, it shows it and schedules the screen to close. In normal use, the
 * clerk picks a user in the lookup, where the default user is rejected. "OK" then loads that
 * user's flags into the grid and lists the other users that have permissions. "Importar Conf."
 * copies another user's flags into the grid only, and "Gravar Alterações" saves the grid's code
 * and T/F pairs for the loaded user, then clears the screen. m_carregado holds the loaded user's
 * code, 0 when none, and guards importing and saving.
 */
#include "TfrmConfigUsuario.h"

#include "ScreenParts.h"
#include "auth/AccessRights.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// The code column is hidden, but btnGravarClick reads it back to know which permission each row
// holds.
enum Coluna { ColunaCodigo = 0, ColunaDescricao = 1, ColunaStatus = 2 };

} // namespace

TfrmConfigUsuario::TfrmConfigUsuario(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_permissoes(session.conecta().SQLCnPrincipal(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmConfigUsuario"));
    setWindowTitle(QStringLiteral("Configuração de permissões dos usuários"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ScreenParts::banner(QStringLiteral("CONFIGURAÇÃO DE PERMISSÕES DOS USUÁRIOS"),
                                          QStringLiteral("lblFaixa"), this));

    auto *topo = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Usuário:"), this);
    m_usuario = new TQXLockup(session.conecta().SQLCnPrincipal(), UserPermissions::userLookup(), this);
    m_usuario->setObjectName(QStringLiteral("QXLkpCOD"));
    m_usuario->setSearchOnEmptyEnter(true);
    rotulo->setBuddy(m_usuario->codeEdit());
    m_ok = ScreenParts::button(QStringLiteral("OK"), "btnOK", this);
    topo->addWidget(rotulo);
    topo->addWidget(m_usuario, 1);
    topo->addWidget(m_ok);
    layout->addLayout(topo);

    auto *meio = new QHBoxLayout;
    m_grade = new QTableWidget(0, 3, this);
    m_grade->setObjectName(QStringLiteral("grdPermissoes"));
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("CODIGO"), QStringLiteral("Descrição"), QStringLiteral("Status")});
    m_grade->setColumnHidden(ColunaCodigo, true);
    m_grade->horizontalHeader()->setSectionResizeMode(ColunaDescricao, QHeaderView::Stretch);
    m_grade->verticalHeader()->setVisible(false);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // No cell opens for editing. Only the status check box changes, through the flags set in
    // loadGrid.
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    meio->addWidget(m_grade, 3);

    auto *lado = new QVBoxLayout;
    lado->addWidget(new QLabel(QStringLiteral("Usuários com permissões:"), this));
    m_usuarios = new QListWidget(this);
    m_usuarios->setObjectName(QStringLiteral("lstUsuarios"));
    lado->addWidget(m_usuarios, 1);
    m_importar = ScreenParts::button(QStringLiteral("Importar Conf."), "btnImportar", this);
    lado->addWidget(m_importar);
    meio->addLayout(lado, 1);
    layout->addLayout(meio, 1);

    auto *botoes = new QHBoxLayout;
    auto *marcar = ScreenParts::button(QStringLiteral("Marcar todas"), "btnMarcarTodas", this);
    auto *desmarcar = ScreenParts::button(QStringLiteral("Desmarcar todas"), "btnDesmarcarTodas", this);
    m_gravar = ScreenParts::button(QStringLiteral("Gravar Alterações"), "btnGravar", this);
    m_cancelar = ScreenParts::button(QStringLiteral("Cancelar Alterações"), "btnCancelar", this);
    botoes->addWidget(marcar);
    botoes->addWidget(desmarcar);
    botoes->addStretch(1);
    botoes->addWidget(m_gravar);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);

    ErrorBoundary::connect(m_usuario, &TQXLockup::found, this, &TfrmConfigUsuario::userFound);
    ErrorBoundary::connect(m_ok, &QPushButton::clicked, this, &TfrmConfigUsuario::btnOKClick);
    ErrorBoundary::connect(m_importar, &QPushButton::clicked, this, &TfrmConfigUsuario::btnImportarClick);
    ErrorBoundary::connect(m_gravar, &QPushButton::clicked, this, &TfrmConfigUsuario::btnGravarClick);
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, &TfrmConfigUsuario::btnCancelarClick);
    ErrorBoundary::connect(marcar, &QPushButton::clicked, this, &TfrmConfigUsuario::btnMarcarTodasClick);
    ErrorBoundary::connect(desmarcar, &QPushButton::clicked, this, &TfrmConfigUsuario::btnDesmarcarTodasClick);

    if (const auto recusa
        = AccessRights(session.conecta().SQLCnPrincipal(), session.GetUserConnected()).superUserRefusal()) {
        m_recusada = true;
        Dialogs::recusa(*recusa, this);
        QTimer::singleShot(0, this, [this] { closeScreen(); });
        return;
    }
    clear();
}

// Setting m_carregado to 0 makes importing and saving do nothing until "OK" loads a user again.
void TfrmConfigUsuario::clear()
{
    m_grade->setRowCount(0);
    m_usuarios->clear();
    m_usuario->clear();
    m_carregado = 0;
    CheckSequence::focus(m_usuario->codeEdit());
}

void TfrmConfigUsuario::userFound()
{
    if (!m_usuario->ActiveRecord())
        return;
    const int padrao = m_permissoes.defaultUser();
    // The default user is rejected only when defaultUser returns a positive code. For example,
    // with default 1, choosing user 1 shows the message and empties the lookup.
    if (padrao > 0 && m_usuario->intCode() == padrao) {
        Dialogs::information(QStringLiteral("Não é possível efetuar alterações para as permissões do Usuário Padrão "
                                            "da QX Informática, verifique!"),
                             {}, this);
        m_usuario->clear();
        CheckSequence::focus(m_usuario->codeEdit());
    }
}

// Replaces every row. A status of exactly "T" is ticked; any other value, such as "F" or an empty
// one, is unticked.
void TfrmConfigUsuario::loadGrid(const QList<UserPermissions::Permission> &permissions)
{
    m_grade->setRowCount(int(permissions.size()));
    for (int row = 0; row < permissions.size(); ++row) {
        const UserPermissions::Permission &p = permissions.at(row);
        m_grade->setItem(row, ColunaCodigo, new QTableWidgetItem(QString::number(p.code)));
        m_grade->setItem(row, ColunaDescricao, new QTableWidgetItem(p.description));
        auto *status = new QTableWidgetItem;
        status->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        status->setCheckState(p.status == u"T" ? Qt::Checked : Qt::Unchecked);
        m_grade->setItem(row, ColunaStatus, status);
    }
}

void TfrmConfigUsuario::btnOKClick()
{
    // Without an active record the code is 0, which gives the warning.
    const int codigo = m_usuario->ActiveRecord() ? m_usuario->intCode() : 0;
    if (codigo <= 0) {
        Dialogs::warning(QStringLiteral("É necessário escolher um usuário para configurar os parâmetros, verifique!"),
                         {}, this);
        CheckSequence::focus(m_usuario->codeEdit());
        return;
    }
    ButtonsBusy busy({m_ok});
    m_usuarios->clear();
    // The list holds names; btnImportarClick turns the chosen name back into a code with
    // userByName.
    m_usuarios->addItems(m_permissoes.otherUsersWithPermissions(codigo));
    loadGrid(m_permissoes.load(codigo));
    m_carregado = codigo;
}

void TfrmConfigUsuario::btnImportarClick()
{
    QListWidgetItem *escolhido = m_usuarios->currentItem();
    if (!escolhido || m_carregado <= 0)
        return;
    // A name that userByName cannot resolve to a positive code leaves the grid as it was. Either
    // way the list selection is cleared, so the same name must be picked again.
    const int outro = m_permissoes.userByName(escolhido->text());
    if (outro > 0) {
        // Only the screen changes; nothing is stored until "Gravar Alterações".
        loadGrid(m_permissoes.load(outro));
    }
    m_usuarios->setCurrentItem(nullptr);
    m_usuarios->clearSelection();
}

void TfrmConfigUsuario::btnGravarClick()
{
    if (m_carregado <= 0)
        return;
    ButtonsBusy busy({m_gravar, m_cancelar});
    QList<UserPermissions::Permission> permissoes;
    for (int row = 0; row < m_grade->rowCount(); ++row) {
        UserPermissions::Permission p;
        // Only the code and T/F status are sent; the description column is not read. For example,
        // a ticked row with code 12 is saved as {12, "T"}.
        p.code = m_grade->item(row, ColunaCodigo)->text().toInt();
        p.status
            = m_grade->item(row, ColunaStatus)->checkState() == Qt::Checked ? QStringLiteral("T") : QStringLiteral("F");
        permissoes << p;
    }
    // A refusal keeps the grid as it is, so the clerk can try again; only a successful save clears
    // the screen.
    try {
        m_permissoes.save(m_carregado, permissoes);
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        return;
    }
    clear();
}

void TfrmConfigUsuario::btnCancelarClick()
{
    clear();
}

void TfrmConfigUsuario::setAllSelected(bool marcada)
{
    // Ticks or unticks every row on screen only; nothing is stored until "Gravar Alterações".
    for (int row = 0; row < m_grade->rowCount(); ++row)
        m_grade->item(row, ColunaStatus)->setCheckState(marcada ? Qt::Checked : Qt::Unchecked);
}

void TfrmConfigUsuario::btnMarcarTodasClick()
{
    setAllSelected(true);
}

void TfrmConfigUsuario::btnDesmarcarTodasClick()
{
    setAllSelected(false);
}

} // namespace corvalis
