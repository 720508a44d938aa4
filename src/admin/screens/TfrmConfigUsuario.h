#pragma once

#include "UserPermissions.h"
#include "ui/TfrmModeloMdiChild.h"

class QListWidget;
class QPushButton;
class QTableWidget;

namespace corvalis {

class TQXLockup;

// "Configuração de permissões dos usuários": a super user grants or
// withdraws each permission of this program to a user, or copies another
// user's permissions before storing them.
class TfrmConfigUsuario : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmConfigUsuario(Session &session, QWidget *parent = nullptr);

    TQXLockup *QXLkpCOD() const { return m_usuario; }
    QListWidget *lstUsuarios() const { return m_usuarios; }
    QTableWidget *grdPermissoes() const { return m_grade; }
    bool refusedOnOpening() const { return m_recusada; }

public slots:
    void btnOKClick();
    void btnImportarClick();
    void btnGravarClick();
    void btnCancelarClick();
    void btnMarcarTodasClick();
    void btnDesmarcarTodasClick();

private:
    void clear();
    void userFound();
    void loadGrid(const QList<UserPermissions::Permission> &permissions);
    void setAllSelected(bool marcada);

    UserPermissions m_permissoes;
    int m_carregado = 0; // the user whose permissions the grid holds
    bool m_recusada = false;
    TQXLockup *m_usuario = nullptr;
    QListWidget *m_usuarios = nullptr;
    QTableWidget *m_grade = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_importar = nullptr;
    QPushButton *m_gravar = nullptr;
    QPushButton *m_cancelar = nullptr;
};

} // namespace corvalis
