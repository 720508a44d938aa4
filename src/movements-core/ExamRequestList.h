#pragma once

#include <QList>
#include <QString>

namespace corvalis {

// One requested exam (H_ATENDIMENTO_SADT) as the request screen keeps it
// until "Confirmar".
struct ExamRequestRow
{
    enum class Status {
        Stored, // "T": loaded from the table
        New, // "N": added on the screen
        Deleted, // "E": stored, marked to be deleted
    };

    int id = 0;
    int atendimento = 0;
    int procInterno = 0;
    QString nome;
    QString observacao;
    QString competencia;
    Status status = Status::New;
};

// The screen's request list in memory: nothing reaches the database before
// the whole list is confirmed. Rows marked for deletion stay (their
// deletion is written) but are no longer shown.
class ExamRequestList
{
public:
    void clear() { m_rows.clear(); }
    void load(const QList<ExamRequestRow> &stored);

    // The rows shown, in order.
    QList<ExamRequestRow> visible() const;
    const QList<ExamRequestRow> &all() const { return m_rows; }
    // The shown row of that exam, or -1.
    int find(int procInterno) const;
    // Adds the exam, or edits its row when it is already shown (a stored
    // row stays "T").
    void add(const ExamRequestRow &row);
    // The shown row at that position: a row added here disappears, a stored
    // one is marked for deletion.
    void remove(int visibleIndex);

private:
    int indexOfVisible(int visibleIndex) const;

    QList<ExamRequestRow> m_rows;
};

} // namespace corvalis
