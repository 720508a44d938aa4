#pragma once

#include <QGroupBox>

class QButtonGroup;
class QRadioButton;

namespace corvalis {

// A framed group of mutually exclusive choices, answered by the position of
// the chosen one (0 first), as report screens' filters and orderings are.
class ReportRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    ReportRadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr,
                     Qt::Orientation orientation = Qt::Vertical);

    int itemIndex() const;
    void setItemIndex(int index);
    QString itemText() const;
    QRadioButton *button(int index) const;
    int count() const;

signals:
    void changed(int index);

private:
    QButtonGroup *m_group = nullptr;
};

} // namespace corvalis
