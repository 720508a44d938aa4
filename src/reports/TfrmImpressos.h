#pragma once

#include "TfrmModeloFormInternacao.h"

#include <QList>

class QLineEdit;
class QPushButton;

namespace corvalis {

class TFrameCheckBox;
class TQXLockup;

// "Impressos": previews or prints any chosen forms of the form set for one
// admission, and the SUS forms. Frames get their numbers from the
// installation code; an admission is not required (forms of admission 0).
class TfrmImpressos : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    explicit TfrmImpressos(Session &session, QWidget *parent = nullptr);

    TQXLockup *admission() const { return m_internacao; }
    int admissionCode() const { return m_codigo; }
    // The form frames of the three columns, in catalogue order.
    const QList<TFrameCheckBox *> &formFrames() const { return m_frames; }
    TFrameCheckBox *susReport() const { return m_laudoSus; }
    TFrameCheckBox *procedureChange() const { return m_mudanca; }

    void selectAll();
    void selectNone();
    void invertSelection();
    void btnVisualizarClick();
    void btnImprimirClick();

    // The installation and insurer whose "Laudo do SUS" is the AIH medical report.
    static constexpr int InstalacaoLaudoAih = 25;
    static constexpr int ConvenioLaudoAih = 3374;

private:
    void admissionFound();
    void admissionNotFound();
    void showDetails(bool found);
    void printForms(QPushButton *button, bool print);

    TQXLockup *m_internacao = nullptr;
    int m_codigo = 0;
    int m_convenio = 0;
    QList<QLineEdit *> m_details;
    QList<TFrameCheckBox *> m_frames;
    TFrameCheckBox *m_laudoSus = nullptr;
    TFrameCheckBox *m_mudanca = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace corvalis
