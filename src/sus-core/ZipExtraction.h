#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

namespace corvalis {

// Extracts a zip archive into a new private folder under the system's
// temporary folder, keeping the folder names stored in the archive; the
// folder is removed with the object.
//
// Every member name is checked before anything is written: a name that
// leaves the folder ("..", an absolute path, a drive letter) refuses the
// whole archive (ImportRefused), as does an archive that cannot be read.
class ZipExtraction
{
public:
    explicit ZipExtraction(const QString &archive);
    ~ZipExtraction();
    ZipExtraction(const ZipExtraction &) = delete;
    ZipExtraction &operator=(const ZipExtraction &) = delete;

    void extract();

    QString folder() const;
    // The path of a file at the top of the archive, found without regard to
    // case; empty when there is none.
    QString find(const QString &name) const;
    // The names of the files at the top of the archive, sorted.
    QStringList topFiles() const;

    // Whether a member name stays inside the folder it is extracted into.
    static bool isSafeMemberName(const QString &name);

private:
    QString m_archive;
    std::unique_ptr<QTemporaryDir> m_dir;
    QMap<QString, QString> m_top; // lower-case name -> name as stored
};

} // namespace corvalis
