// A non-GUI source that breaks the layer rule: the include check names it.
#include "ui/Dialogs.h"
