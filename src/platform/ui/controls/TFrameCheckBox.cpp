/*
 * Pairs a check box with a copies spin box (1 to 100) inside a frame, exposing both as properties.
 * Ticking the box enables the spin box, but only while the frame itself is enabled;
 * setFrameEnabled stores that flag and enables or disables both children. Each toggle re-applies
 * the properties and is then re-emitted as toggled.
 */
#include "TFrameCheckBox.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSpinBox>

namespace corvalis {

TFrameCheckBox::TFrameCheckBox(const QString &caption, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("FrameCheckBox"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 1, 2, 1);
    m_box = new QCheckBox(caption, this);
    m_box->setObjectName(QStringLiteral("CheckBox"));
    m_copies = new QSpinBox(this);
    m_copies->setObjectName(QStringLiteral("SpinEdit"));
    m_copies->setRange(1, 100);
    m_copies->setValue(1);
    m_copies->setSuffix(QStringLiteral(" cópia(s)"));
    // The spin box starts disabled, matching the unticked box.
    m_copies->setEnabled(false);
    layout->addWidget(m_box, 1);
    layout->addWidget(m_copies);
    connect(m_box, &QCheckBox::toggled, this, [this](bool on) {
        // Ticking re-applies both properties, as setting them would.
        setChecked(on);
        setQuantidade(Quantidade());
        // toggled is re-emitted only after the spin box state has been updated.
        emit toggled(on);
    });
}

bool TFrameCheckBox::Checked() const
{
    return m_box->isChecked();
}

void TFrameCheckBox::setChecked(bool checked)
{
    // The guard stops the toggled handler, which calls back into this method, from setting the box
    // again.
    if (m_box->isChecked() != checked)
        m_box->setChecked(checked);
    // Copies are editable only while the box is ticked and the frame is enabled.
    m_copies->setEnabled(checked && m_enabled);
}

int TFrameCheckBox::Quantidade() const
{
    return m_copies->value();
}

void TFrameCheckBox::setQuantidade(int copies)
{
    m_copies->setValue(copies);
}

void TFrameCheckBox::setFrameEnabled(bool enabled)
{
    m_enabled = enabled;
    m_box->setEnabled(enabled);
    // The spin box also follows the box's current state, so re-enabling an unticked frame leaves
    // the copies disabled.
    m_copies->setEnabled(enabled && m_box->isChecked());
    setEnabled(enabled);
}

void TFrameCheckBox::setCaption(const QString &caption)
{
    m_box->setText(caption);
}

} // namespace corvalis
