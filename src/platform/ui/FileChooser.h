#pragma once

#include <QString>

class QWidget;

namespace corvalis {

// The file and folder choosers screens open (F6 on a path field). Like the
// messages of Dialogs, they go through one service, so a test can answer
// them instead of a person.
class FileChooser
{
public:
    virtual ~FileChooser() = default;

    // A file to open; empty when the user gave up.
    virtual QString openFile(QWidget *parent, const QString &title, const QString &startPath, const QString &filter,
                             const QString &defaultSuffix)
        = 0;
    // A folder; empty when the user gave up.
    virtual QString folder(QWidget *parent, const QString &title, const QString &startFolder) = 0;

    static FileChooser &instance();
    // Installs another implementation (not owned); answers the previous one.
    static FileChooser *install(FileChooser *chooser);
};

// The real dialogs.
class FileDialogChooser : public FileChooser
{
public:
    QString openFile(QWidget *parent, const QString &title, const QString &startPath, const QString &filter,
                     const QString &defaultSuffix) override;
    QString folder(QWidget *parent, const QString &title, const QString &startFolder) override;
};

} // namespace corvalis
