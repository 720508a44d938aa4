/*
 * A group box of radio buttons whose button ids equal their positions, so the index that is read,
 * set and signalled is the item's position. The first item starts checked.
 */
#include "ReportRadioGroup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

namespace corvalis {

ReportRadioGroup::ReportRadioGroup(const QString &caption, const QStringList &items, QWidget *parent,
                                   Qt::Orientation orientation)
    : QGroupBox(caption, parent)
{
    m_group = new QButtonGroup(this);
    auto *layout
        = new QBoxLayout(orientation == Qt::Vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    for (int i = 0; i < items.size(); ++i) {
        auto *radio = new QRadioButton(items.at(i), this);
        radio->setObjectName(QStringLiteral("rb%1").arg(i));
        m_group->addButton(radio, i);
        layout->addWidget(radio);
    }
    // With no items nothing is checked, and itemIndex answers -1.
    if (!items.isEmpty())
        m_group->button(0)->setChecked(true);
    // idToggled fires for the button turned off as well as for the one turned on; only the one
    // turned on emits changed, so each change is signalled once.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit changed(id);
    });
}

int ReportRadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void ReportRadioGroup::setItemIndex(int index)
{
    // An index with no button, such as -1 or count(), is ignored.
    if (QAbstractButton *b = m_group->button(index))
        b->setChecked(true);
}

QString ReportRadioGroup::itemText() const
{
    const QAbstractButton *b = m_group->checkedButton();
    return b ? b->text().remove(u'&') : QString();
}

QRadioButton *ReportRadioGroup::button(int index) const
{
    return qobject_cast<QRadioButton *>(m_group->button(index));
}

int ReportRadioGroup::count() const
{
    return int(m_group->buttons().size());
}

} // namespace corvalis
