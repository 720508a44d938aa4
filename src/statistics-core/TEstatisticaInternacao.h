#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace corvalis {

class Connection;
class ProcedureRows;

// Generates the hospital's statistics of a month (INT_EST_MENSAL) from the
// statistics procedures, and of a year (INT_EST_ANUAL) from the months
// already generated. A month's rows are collected first and written, with
// the deletion of the month's previous rows, in one transaction: a failure
// leaves the previous figures in place.
class TEstatisticaInternacao
{
public:
    // Told the range once per run and then once per step, so that a screen
    // can move its bar (and let the window repaint) and the command line
    // can stay silent.
    struct Progress
    {
        std::function<void(int maximum)> start;
        std::function<void()> step;
    };

    TEstatisticaInternacao(Connection &connection, Progress progress = {});

    // Computes month `month` of year `year`; nothing is written yet.
    void GeraDadosMes(int year, int month);
    // Replaces the month's rows with those computed, all or nothing.
    void GravaDadosMes();
    // Replaces the year's rows with those aggregated from its months, all
    // or nothing.
    void GeraDadosAno(int year);
    // Nothing remains pending after GeraDadosAno; kept for callers that
    // pair every generation with its write.
    void GravaDadosAno();

    static constexpr int MonthlySteps = 28;
    static constexpr int YearlyGroups = 10;

    struct Row
    {
        int code = 0;
        QString title;
        int level1 = 0;
        QString name1;
        int level2 = 0;
        QString name2;
        // QUANTIDADE, PERCENTUAL, MEDIA, QT_TOTAL_ITEM, PERC_REF_TOTAL_ITEM
        double quantity = 0;
        double percentage = 0;
        double mean = 0;
        double itemTotal = 0;
        double shareOfTotal = 0;
    };
    const QList<Row> &pendingRows() const { return m_rows; }

private:
    void step();
    void InsereMensal(const Row &row);
    void runStep(int step);
    // The rows of `SELECT <select> FROM procedure(arguments...) <rest>` (every
    // column when `select` is empty), the arguments bound.
    ProcedureRows answer(const QString &procedure, const QVariantList &arguments, const QString &select = {},
                         const QString &rest = {}) const;

    Connection &m_connection;
    Progress m_progress;
    QList<Row> m_rows;
    bool m_monthPending = false;
    int m_year = 0;
    int m_month = 0;
};

} // namespace corvalis
