#pragma once

#include <QList>
#include <QString>

namespace corvalis {

// The layout of one table of the unified procedure table: its columns in
// the order their fields stand on a line, each as wide as its size.
struct TableLayout
{
    struct Column
    {
        QString name; // upper-case, a plain identifier
        int size = 0; // characters
        int first = 0; // positions as the layout states them (informative)
        int last = 0;
        QString type; // NUMBER, VARCHAR2, CHAR or DATE

        bool isNumber() const { return type == u"NUMBER"; }
        // The column's type in the database.
        QString sqlType() const;
    };

    QString name; // as the archive names it, e.g. "tb_cid"
    QList<Column> columns;

    // "SUN_" and the name upper-cased.
    QString tableName() const;
    // Characters of a whole record.
    int width() const;
    int columnIndex(const QString &column) const;
    // Tables with DT_COMPETENCIA keep several competences side by side.
    bool hasCompetence() const { return columnIndex(QStringLiteral("DT_COMPETENCIA")) >= 0; }
};

} // namespace corvalis
