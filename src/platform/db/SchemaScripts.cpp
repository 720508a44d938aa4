/*
 * Loads one database's scripts from a resource folder at construction. Migrations are kept in
 * number order and routines in name order, and each routine carries a SHA-256 checksum of its
 * text.
 */
#include "SchemaScripts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace corvalis {

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty text.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

SchemaScripts::SchemaScripts(const QString &root)
    : m_root(root)
{
    // Only names like 0003_add_x.sql count as migrations, giving version 3; any other .sql file is
    // skipped.
    static const QRegularExpression numbered(QStringLiteral(R"(^(\d{4})_[A-Za-z0-9_]+\.sql$)"));
    const QDir migrations(root + QStringLiteral("/migrations"));
    for (const QString &name : migrations.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        const QRegularExpressionMatch m = numbered.match(name);
        if (!m.hasMatch())
            continue;
        m_migrations.append({m.captured(1).toInt(), name, readText(migrations.filePath(name))});
    }
    // The order comes from the number, not from the directory listing; two files with the same
    // number are both kept.
    std::sort(m_migrations.begin(), m_migrations.end(),
              [](const Migration &a, const Migration &b) { return a.version < b.version; });

    const QDir routines(root + QStringLiteral("/routines"));
    for (const QString &name : routines.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        const QString text = readText(routines.filePath(name));
        const QString checksum
            = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
        // procs.sql becomes the routine PROCS.
        m_routines.append({name.chopped(4).toUpper(), text, checksum});
    }
}

SchemaScripts SchemaScripts::mainDatabase()
{
    return SchemaScripts(QStringLiteral(":/db/main"));
}

SchemaScripts SchemaScripts::susDatabase()
{
    return SchemaScripts(QStringLiteral(":/db/sus"));
}

int SchemaScripts::latestVersion() const
{
    return m_migrations.isEmpty() ? 0 : m_migrations.constLast().version;
}

} // namespace corvalis
