#pragma once

#include "services/Recusa.h"

class QWidget;

namespace corvalis {

// Shows an operation's refusal as the screen's own check would: a warning
// or an information box with the refusal's title (the usual one when it has
// none), then the focus on the field it names.
class RecusaNaTela
{
public:
    static void mostrar(const Recusa &recusa, QWidget *parent, QWidget *foco);
};

} // namespace corvalis
