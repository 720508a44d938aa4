#include "ZipExtraction.h"

#include "ImportRefused.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <quazip.h>
#include <quazipfile.h>

namespace corvalis {

ZipExtraction::ZipExtraction(const QString &archive)
    : m_archive(archive)
{ }

ZipExtraction::~ZipExtraction() = default;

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
    QuaZip zip(m_archive);
    if (!zip.open(QuaZip::mdUnzip))
        throw ImportRefused::inFile(archiveName, QStringLiteral("não é um arquivo zip que se possa ler."));

    // Names first: an unsafe member refuses the archive before any file exists.
    const QStringList names = zip.getFileNameList();
    if (zip.getZipError() != UNZ_OK)
        throw ImportRefused::inFile(archiveName, QStringLiteral("não foi possível ler o índice do arquivo zip."));
    for (const QString &name : names) {
        if (!isSafeMemberName(name)) {
            throw ImportRefused::inFile(
                archiveName,
                QStringLiteral("o membro \"%1\" sairia da pasta de extração; o arquivo foi recusado.").arg(name));
        }
    }

    m_dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(
        QStringLiteral("_TabelaUnificada_")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hh.mm.ss.zzz")) + QStringLiteral("-XXXXXX")));
    if (!m_dir->isValid())
        throw ImportRefused(QStringLiteral("Não foi possível criar a pasta de extração: %1").arg(m_dir->errorString()));
    const QDir root(m_dir->path());
    const QString rootPath = QDir::cleanPath(root.absolutePath()) + u'/';

    for (bool more = zip.goToFirstFile(); more; more = zip.goToNextFile()) {
        const QString name = zip.getCurrentFileName();
        const QString target = QDir::cleanPath(root.absoluteFilePath(name));
        if (!target.startsWith(rootPath))
            throw ImportRefused::inFile(archiveName, QStringLiteral("membro inválido: \"%1\".").arg(name));
        if (name.endsWith(u'/')) {
            root.mkpath(name);
            continue;
        }
        root.mkpath(QFileInfo(target).path());
        QuaZipFile member(&zip);
        QFile out(target);
        if (!member.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw ImportRefused::inFile(archiveName, QStringLiteral("não foi possível extrair \"%1\".").arg(name));
        }
        char buffer[65536];
        qint64 n = 0;
        while ((n = member.read(buffer, sizeof buffer)) > 0) {
            if (out.write(buffer, n) != n)
                throw ImportRefused::inFile(archiveName, QStringLiteral("não foi possível gravar \"%1\".").arg(name));
        }
        member.close();
        if (n < 0 || member.getZipError() != UNZ_OK) {
            throw ImportRefused::inFile(archiveName, QStringLiteral("o membro \"%1\" está danificado.").arg(name));
        }
        if (!name.contains(u'/') && !name.contains(u'\\'))
            m_top.insert(name.toLower(), name);
    }
    if (zip.getZipError() != UNZ_OK)
        throw ImportRefused::inFile(archiveName, QStringLiteral("o arquivo zip está danificado."));
}

} // namespace corvalis
