#pragma once

#include <QFrame>

class QCheckBox;
class QSpinBox;

namespace corvalis {

// One printed form on the configuration of the forms an admission prints:
// the box CheckBoxRel (the form's title) and the copies SpinEditCopias,
// 1 to 10, enabled only while the box is ticked.
class TFrameRelCopias : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(int Copias READ Copias WRITE setCopias)
    Q_PROPERTY(int NumForm READ NumForm WRITE setNumForm)
public:
    explicit TFrameRelCopias(const QString &caption = {}, QWidget *parent = nullptr);

    bool Checked() const;
    void setChecked(bool checked);
    int Copias() const;
    void setCopias(int copies);
    int NumForm() const { return m_numForm; }
    void setNumForm(int number) { m_numForm = number; }

    void setCaption(const QString &caption);
    QCheckBox *CheckBoxRel() const { return m_box; }
    QSpinBox *SpinEditCopias() const { return m_copies; }

private:
    QCheckBox *m_box = nullptr;
    QSpinBox *m_copies = nullptr;
    int m_numForm = 0;
};

} // namespace corvalis
