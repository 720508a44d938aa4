#pragma once

#include <QIcon>

namespace corvalis {

// The program's icon (a white cross on the blue of the main window), drawn
// rather than shipped, for the windows and dialogs.
class ApplicationIcon
{
public:
    static QIcon icon();
};

} // namespace corvalis
