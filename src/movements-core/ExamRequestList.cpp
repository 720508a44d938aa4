/*
 * Keeps the request screen's rows in memory, each with a status, until the whole list is
 * confirmed. Deleted rows stay in m_rows but are skipped in every visible position. indexOfVisible
 * turns a shown position into an m_rows index, which add and remove then use. find and
 * indexOfVisible both count positions over the same non-Deleted rows, so their positions agree.
 */
#include "ExamRequestList.h"

namespace corvalis {

// Every loaded row is marked Stored, whatever status the caller passed.
void ExamRequestList::load(const QList<ExamRequestRow> &stored)
{
    m_rows = stored;
    for (ExamRequestRow &row : m_rows)
        row.status = ExamRequestRow::Status::Stored;
}

QList<ExamRequestRow> ExamRequestList::visible() const
{
    QList<ExamRequestRow> shown;
    for (const ExamRequestRow &row : m_rows)
        if (row.status != ExamRequestRow::Status::Deleted)
            shown << row;
    return shown;
}

// For example, with rows [Stored, Deleted, New], visible index 1 skips the Deleted row and answers
// 2. Any negative or out-of-range index answers -1.
int ExamRequestList::indexOfVisible(int visibleIndex) const
{
    int shown = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).status == ExamRequestRow::Status::Deleted)
            continue;
        if (++shown == visibleIndex)
            return i;
    }
    return -1;
}

int ExamRequestList::find(int procInterno) const
{
    const QList<ExamRequestRow> shown = visible();
    for (int i = 0; i < shown.size(); ++i)
        if (shown.at(i).procInterno == procInterno)
            return i;
    return -1;
}

void ExamRequestList::add(const ExamRequestRow &row)
{
    // find answers a visible position, which is mapped back to the row. Its -1 stays -1, because
    // shown is incremented before each comparison and never equals -1.
    const int existing = indexOfVisible(find(row.procInterno));
    if (existing < 0) {
        ExamRequestRow added = row;
        // A new row gets id 0 and status New whatever the caller passed, so confirm inserts it.
        added.id = 0;
        added.status = ExamRequestRow::Status::New;
        m_rows << added;
        return;
    }
    // Editing keeps the row's id, exam code and status, so a stored row is updated on confirm
    // rather than inserted again.
    ExamRequestRow &r = m_rows[existing];
    r.atendimento = row.atendimento;
    r.nome = row.nome;
    r.observacao = row.observacao;
    r.competencia = row.competencia;
}

void ExamRequestList::remove(int visibleIndex)
{
    const int i = indexOfVisible(visibleIndex);
    if (i < 0)
        return;
    // A New row was never written, so it is dropped outright; a stored one stays, marked Deleted,
    // so confirm deletes it.
    if (m_rows.at(i).status == ExamRequestRow::Status::New)
        m_rows.removeAt(i);
    else
        m_rows[i].status = ExamRequestRow::Status::Deleted;
}

} // namespace corvalis
