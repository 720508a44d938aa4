#pragma once

#include <QString>

namespace corvalis {

// Where the program keeps its files on this workstation.
//   data folder:   embedded databases, the Firebird configuration folder
//                  (default ~/.local/share/corvalis-internacao, or CORVALIS_DATA_DIR)
//   config folder: connection settings
//                  (default ~/.config/corvalis-internacao, or CORVALIS_CONFIG_DIR)
class AppPaths
{
public:
    static QString dataDir();
    static QString configDir();
    static QString connectionSettingsFile();
    static QString defaultMainDatabase();
    static QString defaultSusDatabase();
};

} // namespace corvalis
