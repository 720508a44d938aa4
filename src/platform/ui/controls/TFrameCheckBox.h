#pragma once

#include <QFrame>

class QCheckBox;
class QSpinBox;

namespace corvalis {

// One printed form on the printing screens: a check box (the form's title)
// and the number of copies, 1 to 100, enabled with the box.
class TFrameCheckBox : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(bool Checked READ Checked WRITE setChecked)
    Q_PROPERTY(int Quantidade READ Quantidade WRITE setQuantidade)
    Q_PROPERTY(bool FrameEnabled READ FrameEnabled WRITE setFrameEnabled)
    Q_PROPERTY(int NumForm READ NumForm WRITE setNumForm)
public:
    explicit TFrameCheckBox(const QString &caption = {}, QWidget *parent = nullptr);

    bool Checked() const;
    // Sets the box and enables the number of copies with it.
    void setChecked(bool checked);
    int Quantidade() const;
    void setQuantidade(int copies);
    bool FrameEnabled() const { return m_enabled; }
    // Enables or disables box, number and frame together.
    void setFrameEnabled(bool enabled);
    int NumForm() const { return m_numForm; }
    void setNumForm(int number) { m_numForm = number; }

    void setCaption(const QString &caption);
    QCheckBox *checkBox() const { return m_box; }
    QSpinBox *spinBox() const { return m_copies; }

signals:
    void toggled(bool checked);

private:
    QCheckBox *m_box = nullptr;
    QSpinBox *m_copies = nullptr;
    bool m_enabled = true;
    int m_numForm = 0;
};

} // namespace corvalis
