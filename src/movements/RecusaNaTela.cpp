#include "RecusaNaTela.h"

#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"

namespace corvalis {

void RecusaNaTela::mostrar(const Recusa &recusa, QWidget *parent, QWidget *foco)
{
    if (recusa.tipo == Recusa::Tipo::Informacao)
        Dialogs::information(recusa.mensagem, recusa.titulo, parent);
    else
        Dialogs::warning(recusa.mensagem, recusa.titulo, parent);
    CheckSequence::focar(foco);
}

} // namespace corvalis
