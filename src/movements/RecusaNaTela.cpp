/*
 * Shows the refusal box over the parent, then focuses the given field.
 */
#include "RecusaNaTela.h"

#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"

namespace corvalis {

void RecusaNaTela::mostrar(const Recusa &recusa, QWidget *parent, QWidget *foco)
{
    Dialogs::recusa(recusa, parent);
    CheckSequence::focar(foco);
}

} // namespace corvalis
