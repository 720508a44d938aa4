#pragma once

#include "ui/register/TfrmModeloCadastro.h"

namespace corvalis {

class TQXGrid;

// Rooms, numbered as on their doors (a room left without a number takes the
// next free one), with the list of the room's beds.
class TfrmCadQuarto : public TfrmModeloCadastro
{
    Q_OBJECT
public:
    explicit TfrmCadQuarto(Session &session, QWidget *parent = nullptr);

    TQXGrid *bedGrid() const { return m_leitos; }

protected:
    void recordLoaded() override;
    void newRecordPrepared() override;

private:
    TQXGrid *m_leitos = nullptr;
};

} // namespace corvalis
