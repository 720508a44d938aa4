#pragma once

#include <QWidget>

namespace corvalis {

class Connection;
class ReportRadioGroup;
class TFrameRegistrosSelecionados;
struct LookupDefinition;

// An all-or-selected filter of a report: the radio group (all, only the
// selected) and the selection frame it enables on the second item. Left on
// "only selected" with nothing chosen, it goes back to "all" before the
// report is made.
class ReportSelectionFilter : public QWidget
{
    Q_OBJECT
public:
    ReportSelectionFilter(Connection &connection, const QString &caption, const QStringList &items,
                          const LookupDefinition &lookup, const QString &descricaoCaption, QWidget *parent = nullptr);

    ReportRadioGroup *radio() const { return m_radio; }
    TFrameRegistrosSelecionados *frame() const { return m_frame; }
    bool onlySelected() const;
    // Back to "all" when nothing is chosen.
    void settle();
    // The chosen codes, "1,5,9"; empty for all.
    QString codes() const;

private:
    ReportRadioGroup *m_radio = nullptr;
    TFrameRegistrosSelecionados *m_frame = nullptr;
};

} // namespace corvalis
