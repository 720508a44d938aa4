#pragma once

#include "AliasFile.h"
#include "ServerAliases.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

class Session;

// "Configurações do servidor": run on the database server, it edits the
// paths of the suite's aliases in the server's alias file (Firebird 3's
// databases.conf) and the flags that open the optional databases. The view
// shows the file as it will be written.
class TfrmConfiguraServidor : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConfiguraServidor(Session &session, QWidget *parent = nullptr);
    ~TfrmConfiguraServidor() override;

    QString filePath() const { return m_caminho; }
    QLineEdit *path(int alias) const { return m_linhas.at(alias).caminho; }
    QCheckBox *checkBox(int alias) const { return m_linhas.at(alias).caixa; }
    QToolButton *button(int alias) const { return m_linhas.at(alias).botao; }
    QPlainTextEdit *memAliases() const { return m_view; }
    QPushButton *btnGravarAlias() const { return m_gravar; }

public slots:
    void btnGravarAliasClick();
    void browse(int alias);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Linha
    {
        QLineEdit *caminho = nullptr;
        QCheckBox *caixa = nullptr; // none for the main database
        QToolButton *botao = nullptr;
    };

    QList<ServerAliases::Choice> choices() const;
    void applyBox(int alias);
    void updateView();

    Session &m_session;
    QString m_caminho;
    AliasFile m_arquivo;
    QList<Linha> m_linhas;
    QPlainTextEdit *m_view = nullptr;
    QPushButton *m_gravar = nullptr;
};

} // namespace corvalis
