/*
 * Room register form: the generic form on CadastroDefinicoes::rooms() with a read-only grid of the
 * room's beds added as an extra panel. The grid is refilled from ConsultasCadastro::bedsOfRoom
 * each time a record is loaded, keyed by the loaded CD_QUARTO, and emptied when a new record is
 * prepared, so it never shows another room's beds.
 */
#include "TfrmCadQuarto.h"

#include "definitions/CadastroDefinicoes.h"
#include "definitions/ConsultasCadastro.h"
#include "ui/controls/TQXGrid.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace corvalis {

TfrmCadQuarto::TfrmCadQuarto(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::rooms(), parent)
{
    setObjectName(QStringLiteral("frmCadQuarto"));
    auto *group = new QGroupBox(QStringLiteral("Leitos do quarto"), this);
    auto *layout = new QVBoxLayout(group);
    m_leitos = new TQXGrid(group);
    m_leitos->setObjectName(QStringLiteral("grdLeitos"));
    // The grid only displays; keeping focus off it lets Tab move from the record's fields straight
    // to the buttons.
    m_leitos->setFocusPolicy(Qt::NoFocus);
    m_leitos->setColumns({{QStringLiteral("CD_LEITO"), QStringLiteral("Leito"), 60, GridColumn::Format::Integer},
                          {QStringLiteral("NM_LEITO"), QStringLiteral("Descrição"), 200, GridColumn::Format::Text},
                          {QStringLiteral("TP_LEITO"), QStringLiteral("Tipo"), 120, GridColumn::Format::Text},
                          {QStringLiteral("ATIVO"), QStringLiteral("Ativo"), 60, GridColumn::Format::Text}});
    m_leitos->setMinimumHeight(140);
    layout->addWidget(m_leitos);
    addPanel(group);
}

void TfrmCadQuarto::recordLoaded()
{
    // The room code comes from the loaded record buffer, not from the form's editor, so the grid
    // matches what was read from the database.
    m_leitos->setRows(ConsultasCadastro::bedsOfRoom(store().connection(),
                                                    store().record().value(QStringLiteral("CD_QUARTO")).toInt()));
}

void TfrmCadQuarto::newRecordPrepared()
{
    // m_leitos is null until the constructor body creates it, so this guard covers a call that
    // comes before then.
    if (m_leitos)
        m_leitos->clear();
}

} // namespace corvalis
