#pragma once

#include <QString>

namespace corvalis {

// How a stored setting is read.
enum class SettingType {
    Flag, // "T" on, "F" off, anything else the default
    Number, // a whole number, the default when the text is not one
    Code, // a register code; 0 (none) when not a number greater than 0
    Text, // the text as stored, the default when empty
};

// One configuration key of section "EMPRESA", record "1": its stored name,
// how it reads and what it reads as while nothing usable is stored.
struct SettingKey
{
    const char *name;
    SettingType type;
    const char *unset;
    // What the system configuration screen shows for an unset key when the
    // screen's own rule differs from what the key's readers take (null when
    // it does not).
    const char *unsetOnScreen = nullptr;

    QString key() const { return QString::fromLatin1(name); }
    QString unsetText() const { return QString::fromLatin1(unset); }
    QString unsetOnScreenText() const { return QString::fromLatin1(unsetOnScreen ? unsetOnScreen : unset); }
    bool flagUnset() const { return unsetText() == u"T"; }
    int numberUnset() const { return unsetText().toInt(); }
};

} // namespace corvalis
