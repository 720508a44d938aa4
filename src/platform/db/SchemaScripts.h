#pragma once

#include <QList>
#include <QString>

namespace corvalis {

// The schema of one database as the program carries it (the db/ folder,
// compiled into the program as resources):
//   <root>/migrations/NNNN_description.sql  applied once each, in number order;
//   <root>/routines/NAME.sql                 procedures, triggers and views,
//                                            (re)applied whenever their text changes.
class SchemaScripts
{
public:
    struct Migration
    {
        int version = 0;
        QString fileName;
        QString text;
    };
    struct Routine
    {
        QString name;
        QString text;
        QString checksum;
    };

    explicit SchemaScripts(const QString &root);

    // ":/db/main" and ":/db/sus".
    static SchemaScripts mainDatabase();
    static SchemaScripts susDatabase();

    const QString &root() const { return m_root; }
    const QList<Migration> &migrations() const { return m_migrations; }
    const QList<Routine> &routines() const { return m_routines; }
    int latestVersion() const;

private:
    QString m_root;
    QList<Migration> m_migrations;
    QList<Routine> m_routines;
};

} // namespace corvalis
