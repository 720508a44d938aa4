/*
 * Edits the server's alias file through one row per entry of ServerAliases::aliases(). Each row
 * has a path field and a "..." browse button, and flagged aliases also get a check box that
 * decides whether the path is editable. The constructor loads the located file into m_arquivo; if
 * it cannot be read, every control is disabled and nothing more is filled. Each edit, browse or
 * box click rebuilds the preview by applying choices() to a copy of m_arquivo. Saving passes the
 * same choices to ServerAliases::save, which either returns a refusal aimed at a row or at the
 * file, or succeeds and closes the dialog.
 */
#include "TfrmConfiguraServidor.h"

#include "ScreenParts.h"
#include "config/AppPaths.h"
#include "config/ConnectionSettings.h"
#include "db/DatabaseError.h"
#include "db/TFrmConecta.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/FileChooser.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Reads the alias-file setting from the connection settings file on disk. If that load throws
// DatabaseError, it falls back to the settings held by the session's live connection.
QString aliasFileSetting(Session &session)
{
    try {
        return ConnectionSettings::load(AppPaths::connectionSettingsFile()).aliasFile;
    } catch (const DatabaseError &) {
        return session.conecta().settings().aliasFile;
    }
}

} // namespace

// m_caminho is resolved in the initializer list, before any widget exists, so the file name used
// in the view label and in the load error is already known.
TfrmConfiguraServidor::TfrmConfiguraServidor(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_caminho(AliasFile::locate(aliasFileSetting(session)))
{
    setObjectName(QStringLiteral("frmConfiguraServidor"));
    setWindowTitle(QStringLiteral("Configurações do servidor"));
    setModal(true);
    const QString nomeArquivo = QFileInfo(m_caminho).fileName();

    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    const QList<ServerAliases::Alias> &aliases = ServerAliases::aliases();
    // The index i is shared by ServerAliases::aliases(), m_linhas, the grid row and the captured
    // lambdas. choices(), path(), checkBox() and recusa->alias all depend on these staying in
    // step.
    for (int i = 0; i < aliases.size(); ++i) {
        const ServerAliases::Alias &alias = aliases.at(i);
        const QString sufixo = alias.key.toUpper();
        Linha linha;
        linha.caminho = new QLineEdit(this);
        linha.caminho->setObjectName(QStringLiteral("edtCaminho") + sufixo);
        // Sets the minimum width to 45 "M" characters in the field's own font, so long database
        // paths fit.
        linha.caminho->setMinimumWidth(linha.caminho->fontMetrics().horizontalAdvance(QString(45, u'M')));
        // This filter is what lets F6 in any path field open the chooser for that row; see
        // eventFilter.
        linha.caminho->installEventFilter(this);
        linha.botao = new QToolButton(this);
        linha.botao->setObjectName(QStringLiteral("btnCaminho") + sufixo);
        linha.botao->setText(QStringLiteral("..."));
        // Aliases without a flag get a plain label and no box, so applyBox always keeps them
        // editable. Flagged aliases get a check box in column 0 instead.
        if (alias.flag.isEmpty()) {
            auto *rotulo = new QLabel(alias.caption, this);
            rotulo->setBuddy(linha.caminho);
            grade->addWidget(rotulo, i, 0);
        } else {
            linha.caixa = new QCheckBox(alias.caption, this);
            linha.caixa->setObjectName(QStringLiteral("chk") + alias.flag);
            grade->addWidget(linha.caixa, i, 0);
            // The click first switches the row's editable state and then refreshes the preview, so
            // an unchecked alias drops out of the view and a rechecked one returns.
            ErrorBoundary::connect(linha.caixa, &QCheckBox::clicked, this, [this, i] {
                applyBox(i);
                updateView();
            });
        }
        grade->addWidget(linha.caminho, i, 1);
        grade->addWidget(linha.botao, i, 2);
        ErrorBoundary::connect(linha.botao, &QToolButton::clicked, this, [this, i] { browse(i); });
        // editingFinished fires on Enter or on focus loss; the destructor cuts these connections
        // before teardown.
        ErrorBoundary::connect(linha.caminho, &QLineEdit::editingFinished, this, &TfrmConfiguraServidor::updateView);
        m_linhas << linha;
    }
    grade->setColumnStretch(1, 1);
    layout->addLayout(grade);

    auto *rotuloVisao = new QLabel(nomeArquivo + u':', this);
    m_view = new QPlainTextEdit(this);
    m_view->setObjectName(QStringLiteral("memAliases"));
    m_view->setReadOnly(true);
    m_view->setLineWrapMode(QPlainTextEdit::NoWrap);
    rotuloVisao->setBuddy(m_view);
    layout->addWidget(rotuloVisao);
    layout->addWidget(m_view, 1);

    m_gravar = ScreenParts::button(QStringLiteral("Gravar alias"), "btnGravarAlias", this);
    auto *fechar = ScreenParts::button(QStringLiteral("Fechar"), "btnFechar", this);
    ScreenParts::buttonRow(layout, {m_gravar, fechar});
    ErrorBoundary::connect(m_gravar, &QPushButton::clicked, this, &TfrmConfiguraServidor::btnGravarAliasClick);
    ErrorBoundary::connect(fechar, &QPushButton::clicked, this, &QDialog::reject);

    QString erro;
    // On failure every control, the view included, is disabled. Because updateView returns early
    // on a disabled view, no preview is ever built from an unloaded file.
    if (!m_arquivo.load(m_caminho, &erro)) {
        Dialogs::error(QStringLiteral("Não encontrado arquivo %1, impossível continuar!").arg(nomeArquivo), {}, this);
        for (const Linha &linha : std::as_const(m_linhas)) {
            linha.caminho->setEnabled(false);
            linha.botao->setEnabled(false);
            if (linha.caixa)
                linha.caixa->setEnabled(false);
        }
        m_gravar->setEnabled(false);
        m_view->setEnabled(false);
        return;
    }
    // The view first shows the file as loaded. A flagged box then starts checked only when its
    // alias already has a non-empty value, so an empty optional alias starts read-only with its
    // button hidden.
    m_view->setPlainText(m_arquivo.text());
    for (int i = 0; i < aliases.size(); ++i) {
        const QString valor = m_arquivo.value(aliases.at(i).key);
        m_linhas.at(i).caminho->setText(valor);
        if (m_linhas.at(i).caixa)
            m_linhas.at(i).caixa->setChecked(!valor.isEmpty());
        // Called directly because setChecked does not emit clicked, so the row's read-only state
        // would otherwise not match the box.
        applyBox(i);
    }
}

TfrmConfiguraServidor::~TfrmConfiguraServidor()
{
    // A path field losing the focus while the window goes would bring the
    // view up to date on a half-destroyed screen.
    for (const Linha &linha : std::as_const(m_linhas))
        disconnect(linha.caminho, nullptr, this, nullptr);
}

// A row is editable when it has no box or its box is checked. Otherwise the field turns read-only,
// leaves the tab order, is greyed and loses its browse button. The text is kept, so checking the
// box again brings it back.
void TfrmConfiguraServidor::applyBox(int alias)
{
    const Linha &linha = m_linhas.at(alias);
    const bool editavel = !linha.caixa || linha.caixa->isChecked();
    linha.caminho->setReadOnly(!editavel);
    linha.caminho->setFocusPolicy(editavel ? Qt::StrongFocus : Qt::NoFocus);
    linha.caminho->setStyleSheet(editavel ? QString() : QStringLiteral("background-color: #d4d0c8;"));
    linha.botao->setVisible(editavel);
}

// Builds one Choice per row, in row order, from the field text as typed (not trimmed). Rows
// without a box always count as enabled.
QList<ServerAliases::Choice> TfrmConfiguraServidor::choices() const
{
    QList<ServerAliases::Choice> choices;
    for (const Linha &linha : m_linhas)
        choices << ServerAliases::Choice {linha.caminho->text(), !linha.caixa || linha.caixa->isChecked()};
    return choices;
}

void TfrmConfiguraServidor::updateView()
{
    if (!m_view->isEnabled())
        return;
    // Works on a copy, so the preview never alters the contents held in m_arquivo.
    AliasFile previa = m_arquivo;
    ServerAliases::apply(previa, choices());
    m_view->setPlainText(previa.text());
}

void TfrmConfiguraServidor::browse(int alias)
{
    const Linha &linha = m_linhas.at(alias);
    // Read-only rows ignore both the button and F6.
    if (linha.caminho->isReadOnly())
        return;
    const QString atual = linha.caminho->text().trimmed();
    // The chooser starts in the folder of the current path, with the alias's proposed file name.
    // For example, "D:/dados/X.fdb" gives "D:/dados/" plus proposedFile. An empty field gives just
    // the proposed name.
    const QString pasta = atual.isEmpty() ? QString() : QFileInfo(atual).absolutePath();
    const QString inicio = QDir(pasta).filePath(ServerAliases::aliases().at(alias).proposedFile);
    const QString escolhido = FileChooser::instance().openFile(
        this, QStringLiteral("Busca de arquivo de banco de dados."), inicio,
        QStringLiteral("Arquivos de bancos de dados Firebird(*.fdb);;Arquivos de bancos de dados Interbase(*.gdb)"),
        QStringLiteral("fdb"));
    // A cancelled chooser returns an empty string and leaves the row untouched.
    if (escolhido.isEmpty())
        return;
    // Only an existing regular file is accepted. Anything else warns and returns the focus to the
    // field.
    if (QFileInfo(escolhido).isFile()) {
        linha.caminho->setText(escolhido);
        updateView();
        return;
    }
    Dialogs::warning(QStringLiteral("Não foi possível encontrar o arquivo, verifique!"), {}, this);
    CheckSequence::focus(linha.caminho);
}

void TfrmConfiguraServidor::btnGravarAliasClick()
{
    ButtonsBusy busy({m_gravar});
    std::optional<ServerAliases::Refusal> recusa;
    try {
        // save either throws OperacaoRecusada, which is shown as a refusal, or returns a Refusal.
        // A fileError refusal is about the file itself and is shown as an error. Any other refusal
        // warns and focuses the path of the row given by recusa->alias.
        recusa = ServerAliases(m_session.conecta().SQLCnPrincipal(), m_session.GetUserConnected())
                     .save(m_arquivo, m_caminho, choices());
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        return;
    }
    if (recusa) {
        if (recusa->fileError) {
            Dialogs::error(recusa->message, {}, this);
            return;
        }
        Dialogs::warning(recusa->message, {}, this);
        CheckSequence::focus(m_linhas.at(recusa->alias).caminho);
        return;
    }
    // On success the view shows m_arquivo's text and the dialog closes through accept.
    m_view->setPlainText(m_arquivo.text());
    accept();
}

bool TfrmConfiguraServidor::eventFilter(QObject *watched, QEvent *event)
{
    // F6 in a watched path field opens that row's chooser, and returning true consumes the key.
    // Every other event goes on to QDialog.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        for (int i = 0; i < m_linhas.size(); ++i) {
            if (watched == m_linhas.at(i).caminho) {
                browse(i);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvalis
