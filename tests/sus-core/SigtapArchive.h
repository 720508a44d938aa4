#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <utility>

namespace corvalis::test {

// A small archive of the unified procedure table, written as the ministry
// writes the real one (Windows-1252 text, CRLF, fixed-width fields): five
// tables (tb_registro, tb_procedimento, tb_cid, rl_procedimento_cid and
// tb_grupo) of a few rows each. Tests change its members to craft faults.
class SigtapArchive
{
public:
    struct Column
    {
        QString name;
        int size;
        QString type;
    };

    explicit SigtapArchive(const QString &competence);

    // Declares a table: its block in layout.txt, its NAME_layout.txt and
    // its data file (replacing what the table had).
    void setTable(const QString &name, const QList<Column> &columns, const QList<QByteArray> &lines);
    QList<QByteArray> &lines(const QString &table) { return m_lines[table]; }
    // A member written as given (any name, even an unsafe one).
    void setMember(const QString &name, const QByteArray &bytes) { m_extra[name] = bytes; }
    void removeMember(const QString &name) { m_removed << name; }

    // Writes the zip; answers its path.
    QString write(const QString &path) const;

    // One fixed-width record: each text (UTF-8 here) in Windows-1252,
    // padded with blanks or cut to its width.
    static QByteArray record(std::initializer_list<std::pair<QString, int>> fields);

private:
    QByteArray layoutText() const;
    static QByteArray tableLayout(const QList<Column> &columns);

    QString m_competence;
    QList<QString> m_order;
    QMap<QString, QList<Column>> m_columns;
    QMap<QString, QList<QByteArray>> m_lines;
    QMap<QString, QByteArray> m_extra;
    QList<QString> m_removed;
};

} // namespace corvalis::test
