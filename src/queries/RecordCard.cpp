/*
 * Lays out one read-only, unfocusable line edit per field, each with a caption, split between two
 * caption/edit column pairs, and fills the edits from one RowSet row found by index or by key.
 * m_edits runs parallel to m_fields: entry i of one belongs to entry i of the other, and both
 * showRow overloads and text() rely on that.
 */
#include "RecordCard.h"

#include <QDate>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace corvalis {

namespace {

// Date-times are shown day-first with hours and minutes, dates day-first, and any other value as
// trimmed text.
QString displayText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    default:
        return v.toString().trimmed();
    }
}

} // namespace

RecordCard::RecordCard(const QList<Field> &fields, QWidget *parent)
    : QWidget(parent)
    , m_fields(fields)
{
    auto *grid = new QGridLayout(this);
    // The first half, rounded up, goes to the left pair. For example, 5 fields give metade 3:
    // fields 0-2 fill rows 0-2 at grid columns 0-1, and fields 3-4 fill rows 0-1 at columns 2-3.
    const int metade = int((fields.size() + 1) / 2);
    for (int i = 0; i < fields.size(); ++i) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + fields.at(i).column);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        const int coluna = i < metade ? 0 : 2;
        const int linha = i < metade ? i : i - metade;
        grid->addWidget(new QLabel(fields.at(i).caption + QLatin1Char(':'), this), linha, coluna);
        grid->addWidget(edit, linha, coluna + 1);
        m_edits << edit;
    }
}

void RecordCard::showRow(const RowSet &rows, const QString &keyColumn, const QVariant &key)
{
    // A null key skips the scan and clears the card, as a key matching no row does.
    if (!key.isNull()) {
        for (qsizetype r = 0; r < rows.size(); ++r) {
            if (rows.value(r, keyColumn) == key) {
                showRow(rows, r);
                return;
            }
        }
    }
    clear();
}

void RecordCard::showRow(const RowSet &rows, qsizetype row)
{
    for (int i = 0; i < m_fields.size(); ++i)
        m_edits.at(i)->setText(displayText(rows.value(row, m_fields.at(i).column)));
}

void RecordCard::clear()
{
    for (QLineEdit *e : std::as_const(m_edits))
        e->clear();
}

QString RecordCard::text(const QString &column) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).column == column)
            return m_edits.at(i)->text();
    }
    return {};
}

} // namespace corvalis
