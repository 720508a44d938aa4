/*
 * Gives screens one replaceable source for choosing files and folders. instance answers the
 * installed chooser when there is one, otherwise a function-local FileDialogChooser. install swaps
 * the pointer without owning it and returns the old one, so it can be restored.
 */
#include "FileChooser.h"

#include <QFileDialog>

namespace corvalis {

namespace {

// A function-local static, so the pointer is initialised before its first use whatever the order
// of static initialisation.
FileChooser *&installed()
{
    static FileChooser *chooser = nullptr;
    return chooser;
}

} // namespace

FileChooser &FileChooser::instance()
{
    static FileDialogChooser dialogs;
    return installed() ? *installed() : dialogs;
}

FileChooser *FileChooser::install(FileChooser *chooser)
{
    FileChooser *previous = installed();
    installed() = chooser;
    return previous;
}

QString FileDialogChooser::openFile(QWidget *parent, const QString &title, const QString &startPath,
                                    const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, title, startPath, filter);
    // AnyFile lets the user type a name that does not exist yet, and the default suffix is added
    // to a name typed without one.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(defaultSuffix);
    // Cancelling, or accepting with nothing selected, gives empty text.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString FileDialogChooser::folder(QWidget *parent, const QString &title, const QString &startFolder)
{
    return QFileDialog::getExistingDirectory(parent, title, startFolder);
}

} // namespace corvalis
