#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace corvalis {

// The dark title band across the top of the administration screens and of
// their tabs.
QLabel *screenBanner(const QString &text, const QString &objectName, QWidget *parent);

} // namespace corvalis
