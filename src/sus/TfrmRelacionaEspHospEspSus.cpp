/*
 * Pairs a hospital specialty with a SUS specialty. Two lookups supply the codes: Salvar stores the
 * pair through RelacionaEspHospEspSus::save, and Excluir removes the pair as typed. The grid's
 * context-menu action removes the current row after confirmation. Each completed change ends in
 * reopen, which clears both lookups, reloads the grid from pairs() and enables the delete action
 * only when rows exist. A save refused with OperacaoRecusada skips reopen, so the typed pair stays
 * for correction.
 */
#include "TfrmRelacionaEspHospEspSus.h"

#include "RelacionaEspHospEspSus.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelacionaEspHospEspSus::TfrmRelacionaEspHospEspSus(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmRelacionaEspHospEspSus"));
    setWindowTitle(QStringLiteral("Relacionamento entre as especialidades sus e hospitalares"));
    Connection &c = services().connection;
    auto *layout = new QVBoxLayout(this);

    auto *campos = new QGridLayout;
    // The hospital lookup's code is later read as an int and the SUS lookup's as a string; save
    // and remove take them in that form.
    QXLkpCD_ESPECIALIDADE_H = new TQXLockup(c, RelacionaEspHospEspSus::hospitalLookup(), this);
    QXLkpCD_ESPECIALIDADE_H->setObjectName(QStringLiteral("QXLkpCD_ESPECIALIDADE_H"));
    QXLkpCD_ESPECIALIDADE_S = new TQXLockup(c, RelacionaEspHospEspSus::susLookup(), this);
    QXLkpCD_ESPECIALIDADE_S->setObjectName(QStringLiteral("QXLkpCD_ESPECIALIDADE_S"));
    for (TQXLockup *l : {QXLkpCD_ESPECIALIDADE_H, QXLkpCD_ESPECIALIDADE_S})
        l->setSearchOnEmptyEnter(true);
    campos->addWidget(new QLabel(QStringLiteral("Especialidade do hospital:"), this), 0, 0);
    campos->addWidget(QXLkpCD_ESPECIALIDADE_H, 0, 1);
    campos->addWidget(new QLabel(QStringLiteral("Especialidade do SUS:"), this), 1, 0);
    campos->addWidget(QXLkpCD_ESPECIALIDADE_S, 1, 1);
    campos->setColumnStretch(1, 1);
    layout->addLayout(campos);

    auto *botoes = new QHBoxLayout;
    btnSalvar = new QPushButton(QStringLiteral("Salvar relação"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnExcluir = new QPushButton(QStringLiteral("Excluir relação"), this);
    btnExcluir->setObjectName(QStringLiteral("btnExcluir"));
    for (QPushButton *b : {btnSalvar, btnExcluir}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    botoes->addStretch(1);
    layout->addLayout(botoes);

    grdRelacoes = new TQXGrid(this);
    grdRelacoes->setObjectName(QStringLiteral("grdRelacoes"));
    grdRelacoes->setColumns(
        {{QStringLiteral("ESPECIALIDADE_HOSPITAL"), QStringLiteral("Especialidade do hospital"), 300,
          GridColumn::Format::Text},
         {QStringLiteral("ESPECIALIDADE_SUS"), QStringLiteral("Especialidade do sus"), 300, GridColumn::Format::Text}});
    // The action belongs to the grid and appears as its right-click menu through the actions
    // context-menu policy.
    actExcluir = new QAction(QStringLiteral("Excluir"), grdRelacoes);
    actExcluir->setObjectName(QStringLiteral("actExcluir"));
    grdRelacoes->addAction(actExcluir);
    grdRelacoes->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(grdRelacoes, 1);

    setTabOrder(QXLkpCD_ESPECIALIDADE_H, QXLkpCD_ESPECIALIDADE_S);
    setTabOrder(QXLkpCD_ESPECIALIDADE_S, btnSalvar);
    setTabOrder(btnSalvar, btnExcluir);
    setTabOrder(btnExcluir, grdRelacoes);

    ErrorBoundary::connect(btnSalvar, &QPushButton::clicked, this, &TfrmRelacionaEspHospEspSus::btnSalvarClick);
    ErrorBoundary::connect(btnExcluir, &QPushButton::clicked, this, &TfrmRelacionaEspHospEspSus::btnExcluirClick);
    ErrorBoundary::connect(actExcluir, &QAction::triggered, this, &TfrmRelacionaEspHospEspSus::actExcluirExecute);

    resize(680, 420);
    // Calling reopen here fills the grid and sets the delete action's state when the window opens.
    reopen();
}

void TfrmRelacionaEspHospEspSus::reopen()
{
    // Both lookups are cleared before the reload, so after any change the form starts from an
    // empty pair.
    QXLkpCD_ESPECIALIDADE_H->clear();
    QXLkpCD_ESPECIALIDADE_S->clear();
    grdRelacoes->setRows(RelacionaEspHospEspSus(services().connection).pairs());
    // The action's state is recalculated on every reload, so deleting the last pair disables it.
    actExcluir->setEnabled(!grdRelacoes->isEmpty());
    CheckSequence::focus(QXLkpCD_ESPECIALIDADE_H);
}

void TfrmRelacionaEspHospEspSus::btnSalvarClick()
{
    ButtonsBusy ocupado({btnSalvar});
    // The codes are read as they stand, with no check here; save's refusal names the field in
    // error through its campo.
    const int hospital = QXLkpCD_ESPECIALIDADE_H->intCode();
    const QString sus = QXLkpCD_ESPECIALIDADE_S->code().toString();
    try {
        RelacionaEspHospEspSus(services().connection).save(hospital, sus);
    } catch (const OperacaoRecusada &refused) {
        // The pair stays on screen as it was typed.
        Dialogs::recusa(refused.recusa(), this);
        // Only a refusal naming EspecialidadeSus sends focus to the SUS lookup; every other
        // refusal goes to the hospital lookup.
        CheckSequence::focus(refused.recusa().campo == Recusa::Campo::EspecialidadeSus ? QXLkpCD_ESPECIALIDADE_S
                                                                                       : QXLkpCD_ESPECIALIDADE_H);
        return;
    }
    reopen();
}

void TfrmRelacionaEspHospEspSus::btnExcluirClick()
{
    ButtonsBusy ocupado({btnExcluir});
    // The pair being edited is a new one: removing it drops what was typed
    // (and the stored pair, should one match).
    RelacionaEspHospEspSus(services().connection)
        .remove(QXLkpCD_ESPECIALIDADE_H->intCode(), QXLkpCD_ESPECIALIDADE_S->code().toString());
    reopen();
}

void TfrmRelacionaEspHospEspSus::actExcluirExecute()
{
    // With no rows or no current row the action does nothing, and no question is asked.
    if (grdRelacoes->isEmpty() || grdRelacoes->currentRowIndex() < 0)
        return;
    // The question defaults to No, so only an explicit Yes removes the pair.
    if (!Dialogs::question(QStringLiteral("Você confirma a exclusão do registro ?"),
                           QStringLiteral("Exluir este registro"), this, Dialogs::Answer::No))
        return;
    // The codes come from the current grid row, not from the lookups, so whatever is typed in them
    // is ignored by this delete.
    RelacionaEspHospEspSus(services().connection)
        .remove(grdRelacoes->currentValue(QStringLiteral("CD_ESPECIALIDADE_H")).toInt(),
                grdRelacoes->currentValue(QStringLiteral("CD_ESPECIALIDADE_S")).toString());
    reopen();
}

} // namespace corvalis
