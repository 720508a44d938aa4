/*
 * Unpacks a zip archive in two passes over minizip's entry list. The first pass reads every member
 * name. It refuses the whole archive through ImportRefused if an entry cannot be read or if any
 * name fails isSafeMemberName. Only after that is a timestamped QTemporaryDir created, and the
 * second pass writes each member under it. The Archive wrapper holds the minizip handle for both
 * passes and closes it on every exit, including throws. Members whose names have no separator are
 * recorded in m_top, which find and topFiles read, so those and folder give results only after
 * extract has run.
 */
#include "ZipExtraction.h"

#include "ImportRefused.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <unzip.h>

namespace corvalis {

namespace {

// The archive, closed on every path. Read through minizip itself, the zip
// library the spreadsheet writer uses too: a second copy of its functions in
// the process (a wrapper that bundles them) would take the writer's calls.
class Archive
{
public:
    // unzOpen64 receives the path in the local 8-bit file-name encoding; a failed open leaves
    // m_file null, which extract tests through get before making any other call.
    explicit Archive(const QString &path)
        : m_file(unzOpen64(QFile::encodeName(path).constData()))
    { }
    ~Archive()
    {
        if (m_file)
            unzClose(m_file);
    }
    // Copying is deleted so that exactly one object owns, and closes, the handle.
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    unzFile get() const { return m_file; }

    // The current member's name (UTF-8 when the archive says so); false when
    // its entry cannot be read or its name is too long to be a real one.
    bool currentName(QString *name) const
    {
        // info.size_filename is the length stored in the entry, not the number of bytes copied. A
        // length equal to or above the buffer size is refused rather than read cut short: a
        // 1023-byte name is read, a 1024-byte one is refused.
        unz_file_info64 info {};
        char buffer[1024];
        if (unzGetCurrentFileInfo64(m_file, &info, buffer, sizeof buffer, nullptr, 0, nullptr, 0) != UNZ_OK
            || info.size_filename >= sizeof buffer)
            return false;
        const QByteArray bytes(buffer, qsizetype(info.size_filename));
        *name = (info.flag & 0x800) ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
        return true;
    }

private:
    unzFile m_file;
};

} // namespace

ZipExtraction::ZipExtraction(const QString &archive)
    : m_archive(archive)
{ }

ZipExtraction::~ZipExtraction() = default;

// A name passes only if it is non-empty and has no NUL. It must not start with a slash, a
// backslash or a letter followed by a colon. None of its slash- or backslash-separated parts may
// be exactly "..". For example "a/../b" splits into a, .., b and is refused, while "a..b/c" passes
// because no part equals "..".
bool ZipExtraction::isSafeMemberName(const QString &name)
{
    if (name.isEmpty() || name.contains(QChar(0)))
        return false;
    if (name.startsWith(u'/') || name.startsWith(u'\\'))
        return false;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return false;
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QStringList parts = name.split(separators);
    return !parts.contains(QStringLiteral(".."));
}

QString ZipExtraction::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

// The argument is lower-cased to match m_top's keys, so "Data.TXT" and "data.txt" find the same
// member; the path returned uses the spelling stored in the archive.
QString ZipExtraction::find(const QString &name) const
{
    const auto it = m_top.constFind(name.toLower());
    return it == m_top.constEnd() ? QString() : QDir(folder()).filePath(it.value());
}

QStringList ZipExtraction::topFiles() const
{
    QStringList names = m_top.values();
    names.sort(Qt::CaseInsensitive);
    return names;
}

void ZipExtraction::extract()
{
    const QString archiveName = QFileInfo(m_archive).fileName();
    // An archive built into the program (":/...") is copied out first:
    // minizip reads the file system only.
    QTemporaryFile copy;
    QString path = m_archive;
    if (m_archive.startsWith(u':')) {
        QFile resource(m_archive);
        // A copy shorter than the resource refuses the archive. copy is declared before zip, so
        // the temporary file is removed only after the archive handle is closed.
        if (!resource.open(QIODevice::ReadOnly) || !copy.open() || copy.write(resource.readAll()) != resource.size()
            || !copy.flush())
            throw ImportRefused::inFile(archiveName, QStringLiteral("não é um arquivo zip que se possa ler."));
        path = copy.fileName();
    }
    const Archive zip(path);
    unz_global_info64 global {};
    if (!zip.get() || unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
        throw ImportRefused::inFile(archiveName, QStringLiteral("não é um arquivo zip que se possa ler."));

    // Names first: an unsafe member refuses the archive before any file exists.
    const auto indexUnreadable = [&archiveName] {
        return ImportRefused::inFile(archiveName, QStringLiteral("não foi possível ler o índice do arquivo zip."));
    };
    QStringList names;
    // With zero entries the walk is skipped, names stays empty, and extract later returns right
    // after creating the empty folder.
    if (global.number_entry > 0) {
        int rc = unzGoToFirstFile(zip.get());
        for (; rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
            QString name;
            if (!zip.currentName(&name))
                throw indexUnreadable();
            names << name;
        }
        // The walk stops at the first code other than UNZ_OK. Only UNZ_END_OF_LIST_OF_FILE means
        // every entry was read; any other code is an unreadable index.
        if (rc != UNZ_END_OF_LIST_OF_FILE)
            throw indexUnreadable();
    }
    for (const QString &name : std::as_const(names)) {
        if (!isSafeMemberName(name)) {
            throw ImportRefused::inFile(
                archiveName,
                QStringLiteral("o membro \"%1\" sairia da pasta de extração; o arquivo foi recusado.").arg(name));
        }
    }

    // The folder name is a fixed prefix, the current time to the millisecond and six X's that
    // QTemporaryDir replaces. Assigning m_dir destroys any folder left by an earlier call.
    m_dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(
        QStringLiteral("_TabelaUnificada_")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hh.mm.ss.zzz")) + QStringLiteral("-XXXXXX")));
    if (!m_dir->isValid())
        throw ImportRefused(QStringLiteral("Não foi possível criar a pasta de extração: %1").arg(m_dir->errorString()));
    const QDir root(m_dir->path());
    // rootPath ends in a slash so that a sibling folder whose name merely begins with the root's
    // text cannot pass the startsWith test below.
    const QString rootPath = QDir::cleanPath(root.absolutePath()) + u'/';

    if (names.isEmpty())
        return;
    // The second pass reads each name again rather than taking it from names. After cleanPath,
    // each name is also checked to resolve under rootPath.
    int rc = unzGoToFirstFile(zip.get());
    for (; rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
        QString name;
        if (!zip.currentName(&name))
            throw indexUnreadable();
        const QString target = QDir::cleanPath(root.absoluteFilePath(name));
        if (!target.startsWith(rootPath))
            throw ImportRefused::inFile(archiveName, QStringLiteral("membro inválido: \"%1\".").arg(name));
        // Entries ending in a slash are folders: they are created and no data is read for them.
        if (name.endsWith(u'/')) {
            root.mkpath(name);
            continue;
        }
        // The parent folders are made first because opening the QFile does not create them.
        root.mkpath(QFileInfo(target).path());
        QFile out(target);
        if (unzOpenCurrentFile(zip.get()) != UNZ_OK || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw ImportRefused::inFile(archiveName, QStringLiteral("não foi possível extrair \"%1\".").arg(name));
        }
        char buffer[65536];
        int n = 0;
        // unzReadCurrentFile returns the bytes read, 0 at the member's end, or a negative code on
        // error. The loop stops on either, and n keeps the value that ended it for the check after
        // closing.
        while ((n = unzReadCurrentFile(zip.get(), buffer, sizeof buffer)) > 0) {
            if (out.write(buffer, n) != n)
                throw ImportRefused::inFile(archiveName, QStringLiteral("não foi possível gravar \"%1\".").arg(name));
        }
        // Closing checks the member's CRC: damaged data is refused here.
        const int closed = unzCloseCurrentFile(zip.get());
        if (n < 0 || closed != UNZ_OK) {
            throw ImportRefused::inFile(archiveName, QStringLiteral("o membro \"%1\" está danificado.").arg(name));
        }
        // Only members with no separator become top files. If two of them differ only in case, the
        // one later in the archive replaces the earlier one in m_top.
        if (!name.contains(u'/') && !name.contains(u'\\'))
            m_top.insert(name.toLower(), name);
    }
    // Ending the walk on any code other than end-of-list refuses the archive even after members
    // were written.
    if (rc != UNZ_END_OF_LIST_OF_FILE)
        throw ImportRefused::inFile(archiveName, QStringLiteral("o arquivo zip está danificado."));
}

} // namespace corvalis
