/*
 * Pairs a check box with a copies spin box (1 to 10) inside a frame. The spin box is enabled
 * exactly while the box is ticked, through the toggled connection and through setChecked. Copias
 * reads the number back from the box's text.
 */
#include "TFrameRelCopias.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSpinBox>

namespace corvalis {

TFrameRelCopias::TFrameRelCopias(const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameRelCopias"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    m_box = new QCheckBox(caption, this);
    m_box->setObjectName(QStringLiteral("CheckBoxRel"));
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("SpinEditCopias"));
    m_copies->setRange(1, 10);
    m_copies->setValue(1);
    m_copies->setSuffix(QStringLiteral(" cópia(s)"));
    m_copies->setEnabled(false);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_copies);
    // Every toggle, whether from the user or from code, enables or disables the copies.
    connect(m_box, &QCheckBox::toggled, m_copies, &QSpinBox::setEnabled);
}

bool TFrameRelCopias::Checked() const
{
    return m_box->isChecked();
}

void TFrameRelCopias::setChecked(bool checked)
{
    m_box->setChecked(checked);
    m_copies->setEnabled(checked);
}

int TFrameRelCopias::Copias() const
{
    // The shown text minus the suffix is parsed, so " cópia(s)" after 3 leaves "3", which gives 3.
    return m_copies->text().remove(m_copies->suffix()).trimmed().toInt();
}

void TFrameRelCopias::setCopias(int copies)
{
    m_copies->setValue(copies);
}

void TFrameRelCopias::setCaption(const QString &caption)
{
    m_box->setText(caption);
}

} // namespace corvalis
