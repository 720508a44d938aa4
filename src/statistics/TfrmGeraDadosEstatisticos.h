#pragma once

#include "TfrmModeloFormInternacao.h"

class QComboBox;
class QListWidget;
class QProgressBar;
class QPushButton;
class QLabel;

namespace corvalis {

class ReportRadioGroup;

// Regenerates chosen months of a year, or a whole year with its yearly
// totals, from the statistics procedures. Each month is replaced whole or
// not at all; "Cancelar" stops before the next month.
class TfrmGeraDadosEstatisticos : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    explicit TfrmGeraDadosEstatisticos(Session &session, QWidget *parent = nullptr);

    void btnAdicionarClick();
    void btnAdicionarTodosClick();
    void btnRemoverClick();
    void btnRemoverTodosClick();
    void btnGerarClick();
    void btnCancelarClick();

private:
    enum Mode { Mensal = 0, Anual = 1 };

    int year() const;
    void yearChanged();
    void modeChanged(int mode);
    void loadAvailableMonths();
    void moveMonths(QListWidget *from, QListWidget *to, bool all);
    void refreshButtons();
    void setInfo(const QString &text);
    // The months and the year; false when cancelled before the end.
    bool generate();

    QComboBox *m_year = nullptr;
    ReportRadioGroup *m_mode = nullptr;
    QListWidget *m_available = nullptr;
    QListWidget *m_selected = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_addAll = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_removeAll = nullptr;
    QPushButton *m_generate = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_info = nullptr;
    QProgressBar *m_unit = nullptr;
    QProgressBar *m_overall = nullptr;
    bool m_cancelled = false;
};

} // namespace corvalis
