/*
 * Edits one database connection target in a group box. The constructor lays out labelled editors
 * in a grid and then sets defaults; fill loads a DatabaseTarget with its Details, and target and
 * details read them back, falling back to defaults. typeChanged ties the server and port fields to
 * the server type, while setFieldsEnabled records in m_habilitado whether the frame is editable,
 * so the two must agree before a field is enabled. test runs validate's ordered checks before
 * opening a trial connection and colours the status line with the outcome. F6 in the file field
 * opens the same chooser as the "..." button.
 */
#include "TFrameConfiguraBancoDados.h"

#include "ConnectionCheck.h"
#include "ScreenParts.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/FileChooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace corvalis {

const QString TFrameConfiguraBancoDados::StatusAguardando = QStringLiteral("Status: Aguardando.");
const QString TFrameConfiguraBancoDados::StatusSucesso = QStringLiteral("Status: Conexão efetuada com sucesso.");

namespace {

// The address a "Local" server is written as; fill also compares against it to tell Local from
// Remoto.
const QString LocalHost = QStringLiteral("127.0.0.1");

// The charset combo is not editable, so setCurrentText with a stored charset missing from this
// list selects nothing new and leaves the previous choice.
const QStringList CharSets = {
    QStringLiteral("ASCII"),     QStringLiteral("BIG_5"),     QStringLiteral("CP943C"),  QStringLiteral("CYRL"),
    QStringLiteral("DOS437"),    QStringLiteral("DOS850"),    QStringLiteral("DOS852"),  QStringLiteral("DOS857"),
    QStringLiteral("DOS860"),    QStringLiteral("DOS861"),    QStringLiteral("DOS863"),  QStringLiteral("DOS865"),
    QStringLiteral("EUCJ_0208"), QStringLiteral("GB_2312"),   QStringLiteral("GBK"),     QStringLiteral("ISO8859_1"),
    QStringLiteral("ISO8859_2"), QStringLiteral("KSC_5601"),  QStringLiteral("NEXT"),    QStringLiteral("NONE"),
    QStringLiteral("OCTETS"),    QStringLiteral("SJIS_0208"), QStringLiteral("TIS620"),  QStringLiteral("UNICODE_FSS"),
    QStringLiteral("UTF8"),      QStringLiteral("WIN1250"),   QStringLiteral("WIN1251"), QStringLiteral("WIN1252"),
    QStringLiteral("WIN1253"),   QStringLiteral("WIN1254")};

// Object names let other code find each editor by name.
QLineEdit *linha(const char *name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

} // namespace

TFrameConfiguraBancoDados::TFrameConfiguraBancoDados(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
{
    auto *grade = new QGridLayout(this);
    int row = 0;
    // row is captured by reference and advances on each call, so rows appear in the order of the
    // calls; the buddy lets the label's mnemonic move focus to its editor.
    const auto addRow = [&](const QString &rotulo, QWidget *editor, int span = 1) {
        auto *label = new QLabel(rotulo, this);
        label->setBuddy(editor);
        grade->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grade->addWidget(editor, row, 1, 1, span);
        ++row;
    };

    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cbTipoServidor"));
    m_tipo->addItems({QStringLiteral("Local"), QStringLiteral("Remoto"), QStringLiteral("Embarcado")});
    addRow(QStringLiteral("Tipo do servidor:"), m_tipo);

    m_servidor = linha("edtServidor", this);
    // Only digits and dots can be typed; text set by code, such as in fill, bypasses the
    // validator.
    m_servidor->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    addRow(QStringLiteral("Nome/IP do servidor:"), m_servidor);

    m_porta = linha("edtPorta", this);
    // Up to five digits, empty allowed; target turns an empty or zero port into
    // DatabaseTarget::DefaultPort.
    m_porta->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), this));
    addRow(QStringLiteral("Porta:"), m_porta);

    m_protocolo = new QComboBox(this);
    m_protocolo->setObjectName(QStringLiteral("cbProtocolo"));
    m_protocolo->addItems({QStringLiteral("TCP/IP"), QStringLiteral("NetBEUI"), QStringLiteral("SPX")});
    // Kept disabled here and again in setFieldsEnabled, which otherwise enables every child.
    m_protocolo->setEnabled(false);
    addRow(QStringLiteral("Protocolo:"), m_protocolo);

    m_versao = new QComboBox(this);
    m_versao->setObjectName(QStringLiteral("cbVersao"));
    // The empty first item means "no version chosen"; items 1 to 3 match firebirdVersion 1 to 3, a
    // mapping that fill, details and validate rely on.
    m_versao->addItems(
        {QString(), QStringLiteral("Firebird 1.5"), QStringLiteral("Firebird 2.5"), QStringLiteral("Firebird 3.0")});
    addRow(QStringLiteral("Versão do Firebird:"), m_versao);

    auto *arquivo = new QWidget(this);
    auto *linhaArquivo = new QHBoxLayout(arquivo);
    linhaArquivo->setContentsMargins(0, 0, 0, 0);
    m_arquivo = linha("edtArquivo", arquivo);
    // Wide enough for about forty wide characters, so typical paths are visible without scrolling.
    m_arquivo->setMinimumWidth(m_arquivo->fontMetrics().horizontalAdvance(QString(40, u'M')));
    m_btnArquivo = new QToolButton(arquivo);
    m_btnArquivo->setObjectName(QStringLiteral("btnArquivo"));
    m_btnArquivo->setText(QStringLiteral("..."));
    linhaArquivo->addWidget(m_arquivo, 1);
    linhaArquivo->addWidget(m_btnArquivo);
    addRow(QStringLiteral("Arquivo do banco de dados:"), arquivo);

    m_usuario = linha("edtUsuario", this);
    addRow(QStringLiteral("Usuário:"), m_usuario);
    m_senha = linha("edtSenha", this);
    m_senha->setEchoMode(QLineEdit::Password);
    m_senha->setStyleSheet(QStringLiteral("lineedit-password-character: 35;")); // "#"
    addRow(QStringLiteral("Senha:"), m_senha);

    m_charset = new QComboBox(this);
    m_charset->setObjectName(QStringLiteral("cbCharSet"));
    m_charset->addItems(CharSets);
    addRow(QStringLiteral("CharSet:"), m_charset);

    m_testar = ScreenParts::button(QStringLiteral("Testar Conexão"), "btnTestarConexao", this);
    m_status = new QLabel(StatusAguardando, this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    grade->addWidget(m_testar, row, 0);
    grade->addWidget(m_status, row, 1);
    // Only the editor column stretches, so labels keep their width when the frame grows.
    grade->setColumnStretch(1, 1);

    // Lets eventFilter catch F6 in the file field.
    m_arquivo->installEventFilter(this);
    // Switching the server type goes through typeChanged, which resets and enables the server and
    // port fields.
    ErrorBoundary::connect(m_tipo, &QComboBox::currentIndexChanged, this, &TFrameConfiguraBancoDados::typeChanged);
    ErrorBoundary::connect(m_btnArquivo, &QToolButton::clicked, this, &TFrameConfiguraBancoDados::btnArquivoClick);
    ErrorBoundary::connect(m_testar, &QPushButton::clicked, this, &TFrameConfiguraBancoDados::btnTestarConexaoClick);

    // fill runs first with empty values so every field, the status and the colours are reset; the
    // lines after it then override its choices with the defaults for a new setup (for example
    // "sysdba" replaces fill's "SYSDBA").
    fill(DatabaseTarget {}, ConnectionSettings::Details {});
    m_tipo->setCurrentIndex(Local);
    m_servidor->setText(LocalHost);
    m_porta->setText(QStringLiteral("3050"));
    m_usuario->setText(QStringLiteral("sysdba"));
    m_charset->setCurrentText(QStringLiteral("WIN1252"));
}

void TFrameConfiguraBancoDados::fill(const DatabaseTarget &target, const ConnectionSettings::Details &details)
{
    // Only a target that is both embedded and valid shows as Embarcado; an embedded but invalid
    // target falls through and shows as a server type.
    if (target.isEmbedded() && target.isValid()) {
        m_tipo->setCurrentIndex(Embarcado);
        m_servidor->clear();
    } else {
        const QString host = target.host.trimmed().isEmpty() ? LocalHost : target.host.trimmed();
        m_tipo->setCurrentIndex(host == LocalHost || host == u"localhost" ? Local : Remoto);
        m_servidor->setText(host);
    }
    typeChanged(m_tipo->currentIndex());
    m_porta->setText(QString::number(target.port));
    m_arquivo->setText(target.path);
    m_usuario->setText(target.user.trimmed().isEmpty() ? QStringLiteral("SYSDBA") : target.user);
    m_senha->setText(target.password);
    // Example: firebirdVersion 2 selects "Firebird 2.5"; 0, 4 or a negative value selects the
    // empty item, which validate then refuses.
    m_versao->setCurrentIndex(details.firebirdVersion >= 1 && details.firebirdVersion <= 3 ? details.firebirdVersion
                                                                                           : 0);
    m_charset->setCurrentText(details.charset.trimmed().isEmpty() ? QStringLiteral("WIN1252") : details.charset);
    // Clears any colour a previous test left, so a freshly loaded set shows as untested.
    m_status->setText(StatusAguardando);
    m_status->setStyleSheet(QString());
    m_testar->setStyleSheet(QString());
}

DatabaseTarget TFrameConfiguraBancoDados::target() const
{
    DatabaseTarget target;
    // For Embarcado the host stays empty.
    if (m_tipo->currentIndex() != Embarcado)
        target.host = m_servidor->text().trimmed();
    bool ok = false;
    const int port = m_porta->text().toInt(&ok);
    // Example: "3050" gives 3050; "", "0" or "00000" give DatabaseTarget::DefaultPort.
    target.port = ok && port > 0 ? port : DatabaseTarget::DefaultPort;
    target.path = m_arquivo->text().trimmed();
    target.user = m_usuario->text().trimmed();
    // Unlike the other fields the password is not trimmed, so leading or trailing spaces are kept.
    target.password = m_senha->text();
    return target;
}

ConnectionSettings::Details TFrameConfiguraBancoDados::details() const
{
    ConnectionSettings::Details details;
    // The empty item reads back as version 3, so details never returns 0.
    details.firebirdVersion = m_versao->currentIndex() > 0 ? m_versao->currentIndex() : 3;
    details.charset = m_charset->currentText();
    return details;
}

void TFrameConfiguraBancoDados::setFieldsEnabled(bool enabled)
{
    m_habilitado = enabled;
    // findChildren searches recursively, so this also reaches the file field and its button inside
    // the nested widget, the labels and the test button.
    for (QWidget *w : findChildren<QWidget *>())
        w->setEnabled(enabled);
    // The protocol is fixed on TCP/IP.
    m_protocolo->setEnabled(false);
    // After enabling, typeChanged disables the server and port again for Embarcado; when
    // disabling, every field is already off.
    if (enabled)
        typeChanged(m_tipo->currentIndex());
}

void TFrameConfiguraBancoDados::typeChanged(int index)
{
    const bool servidor = index != Embarcado;
    if (index == Local)
        m_servidor->setText(LocalHost);
    if (!servidor)
        m_servidor->clear();
    // Both the type and m_habilitado must allow it, so a type change while the frame is disabled
    // does not switch these two fields back on.
    m_servidor->setEnabled(servidor && m_habilitado);
    m_porta->setEnabled(servidor && m_habilitado);
}

bool TFrameConfiguraBancoDados::validate()
{
    const QString invalidos = QStringLiteral("Dados inválidos!");
    const bool embarcado = m_tipo->currentIndex() == Embarcado;
    CheckSequence checks(this, invalidos, Dialogs::Icon::Information);
    // Order of checks: version, server (not for Embarcado), file given, file exists on this
    // machine (not for Remoto, where the path is on the server), user, password (not for
    // Embarcado).
    checks
        .custom(
            [this] {
                if (m_versao->currentIndex() > 0)
                    return true;
                Dialogs::information(
                    QStringLiteral("É necessário informar a versão do Firebird para a conexão, verifique!"),
                    QStringLiteral("Dados inválidos."), this);
                CheckSequence::focus(m_versao);
                // Opening the list lets the clerk pick a version right away.
                m_versao->showPopup();
                return false;
            },
            m_versao)
        .failIf([this, embarcado] { return !embarcado && m_servidor->text().trimmed().isEmpty(); },
                QStringLiteral("É necessário informar o nome do servidor ou seu endereço IP, verifique!"), m_servidor)
        .failIf([this] { return m_arquivo->text().trimmed().isEmpty(); },
                QStringLiteral("É necessário informar o arquivo do banco de dados, verifique!"), m_arquivo)
        .failIf([this] { return m_tipo->currentIndex() != Remoto && !QFileInfo(m_arquivo->text().trimmed()).isFile(); },
                QStringLiteral("O arquivo informado é inválido, verifique!"), m_arquivo)
        .failIf([this] { return m_usuario->text().trimmed().isEmpty(); },
                QStringLiteral("É necessário informar um usuário para acesso ao banco de dados, verifique!"), m_usuario)
        // The embedded engine takes no password: the file's permissions guard it.
        .failIf([this, embarcado] { return !embarcado && m_senha->text().isEmpty(); },
                QStringLiteral("É necessário informar a senha para acesso ao banco de dados, verifique!"), m_senha);
    // True only when every check passed.
    return checks.run();
}

bool TFrameConfiguraBancoDados::test()
{
    if (!validate())
        return false;
    // An empty string from ConnectionCheck::test means the connection opened; anything else is the
    // error text shown below.
    const QString error = ConnectionCheck::test(target());
    if (error.isEmpty()) {
        showStatus(StatusSucesso, true);
        return true;
    }
    showStatus(QStringLiteral("Ocorreu o seguinte erro no teste de conexão: %1").arg(error), false);
    return false;
}

void TFrameConfiguraBancoDados::showStatus(const QString &text, bool ok)
{
    m_status->setText(text);
    // Green or red status; the test button turns red on failure and returns to its default style
    // on success.
    m_status->setStyleSheet(ok ? QStringLiteral("color: green;") : QStringLiteral("color: red;"));
    m_testar->setStyleSheet(ok ? QString() : QStringLiteral("color: red;"));
}

void TFrameConfiguraBancoDados::btnTestarConexaoClick()
{
    ButtonsBusy busy({m_testar});
    test();
}

void TFrameConfiguraBancoDados::btnArquivoClick()
{
    // An empty path must be ruled out first, because QFileInfo of an empty path reports the
    // working folder as its folder.
    const QString current = m_arquivo->text().trimmed();
    const QString folder = QFileInfo(current).absolutePath();
    // Example: "C:/dados/clinica.fdb" starts in "C:/dados" when that folder exists; otherwise the
    // chooser picks its own start.
    const QString start = !current.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
    const QString chosen = FileChooser::instance().openFile(this, QStringLiteral("Procurando arquivo..."), start,
                                                            QString(), QStringLiteral("fdb"));
    // A cancelled dialog (empty result) or a path that is not an existing file leaves the field as
    // it was.
    if (!chosen.isEmpty() && QFileInfo(chosen).isFile())
        m_arquivo->setText(chosen);
}

bool TFrameConfiguraBancoDados::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes F6 so the line edit never sees it; all other events go to the base
    // filter.
    if (watched == m_arquivo && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F6) {
        btnArquivoClick();
        return true;
    }
    return QGroupBox::eventFilter(watched, event);
}

} // namespace corvalis
