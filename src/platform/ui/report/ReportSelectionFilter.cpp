/*
 * Pairs a horizontal ReportRadioGroup with a TFrameRegistrosSelecionados. Item 1 of the group
 * means only the codes chosen in the frame, and any other item means all.
 */
#include "ReportSelectionFilter.h"

#include "ReportRadioGroup.h"
#include "ui/controls/TFrameRegistrosSelecionados.h"

#include <QVBoxLayout>

namespace corvalis {

ReportSelectionFilter::ReportSelectionFilter(Connection &connection, const QString &caption, const QStringList &items,
                                             const LookupDefinition &lookup, const QString &descricaoCaption,
                                             QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_radio = new ReportRadioGroup(caption, items, this, Qt::Horizontal);
    m_frame = new TFrameRegistrosSelecionados(connection, lookup, descricaoCaption, this);
    m_frame->setMinimumHeight(140);
    layout->addWidget(m_radio);
    layout->addWidget(m_frame);
    // Item 1 calls FrameAtivado on the frame; any other item calls FrameDesativado.
    connect(m_radio, &ReportRadioGroup::changed, this, [this](int index) {
        if (index == 1)
            m_frame->FrameAtivado();
        else
            m_frame->FrameDesativado();
    });
}

bool ReportSelectionFilter::onlySelected() const
{
    return m_radio->itemIndex() == 1;
}

void ReportSelectionFilter::settle()
{
    // Falls back to item 0 when item 1 is chosen but the frame's list is closed or empty, so
    // codes() then answers empty.
    if (onlySelected() && (!m_frame->isListOpen() || m_frame->isListEmpty()))
        m_radio->setItemIndex(0);
}

QString ReportSelectionFilter::codes() const
{
    if (!onlySelected())
        return {};
    QStringList codes;
    for (const QVariant &code : m_frame->codes())
        codes << code.toString();
    // Codes 1, 5 and 9 give "1,5,9".
    return codes.join(u',');
}

} // namespace corvalis
