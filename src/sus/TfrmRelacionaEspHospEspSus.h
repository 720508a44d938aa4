#pragma once

#include "ui/TfrmModeloMdiChild.h"

class QAction;
class QPushButton;

namespace corvalis {

class TQXGrid;
class TQXLockup;

// "Relacionamento entre as especialidades sus e hospitalares": relates each
// hospital specialty to at most one SUS specialty and back. The lookups and
// their searches offer only the specialties not yet related; the grid lists
// the pairs, and its context menu removes one.
class TfrmRelacionaEspHospEspSus : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmRelacionaEspHospEspSus(Session &session, QWidget *parent = nullptr);

    TQXLockup *hospitalSpecialty() const { return QXLkpCD_ESPECIALIDADE_H; }
    TQXLockup *susSpecialty() const { return QXLkpCD_ESPECIALIDADE_S; }
    QPushButton *saveButton() const { return btnSalvar; }
    QPushButton *deleteButton() const { return btnExcluir; }
    TQXGrid *grid() const { return grdRelacoes; }
    QAction *deleteAction() const { return actExcluir; }

public slots:
    void btnSalvarClick();
    void btnExcluirClick();
    void actExcluirExecute();

private:
    // The record reopened: a new pair started, the grid loaded, the focus on
    // the first field.
    void reopen();

    TQXLockup *QXLkpCD_ESPECIALIDADE_H = nullptr;
    TQXLockup *QXLkpCD_ESPECIALIDADE_S = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnExcluir = nullptr;
    TQXGrid *grdRelacoes = nullptr;
    QAction *actExcluir = nullptr;
};

} // namespace corvalis
