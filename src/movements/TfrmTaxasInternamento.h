#pragma once

#include "AdmissionFees.h"
#include "TfrmModeloFormInternacao.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalis {

class TQXGrid;
class TQXLockup;

// "Lançamento de taxas do internamento": fixed-price fees of the
// admission's insurer charged to an admission, one line per fee. Once the
// admission's billing was generated its lines are read-only; the store
// looks at the billing again, so a screen left open cannot change them.
class TfrmTaxasInternamento : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmTaxasInternamento(Session &session, QWidget *parent = nullptr);

    // The steps of the fields, buttons and menu, also run by tests.
    void QXDBEdtBtnCD_INTERNAMENTOExit();
    void QXLkpCD_TAXAExit();
    void edtQuantidadeExit();
    void btnGravarClick();
    void actEditarClick();
    void actExcluirClick();

private:
    void buildScreen();
    void reset();
    void entryReset();
    void load();
    void showDetails();
    void updateTotal();
    void updateEnabled();
    double quantity() const;
    int admission() const;

    AdmissionFees::Admission m_admission;
    double m_unitario = 0;

    TQXLockup *m_internacao = nullptr;
    QList<QLineEdit *> m_detalhes;
    TQXLockup *m_taxa = nullptr;
    QLineEdit *edtVlUnitario = nullptr;
    QLineEdit *edtQuantidade = nullptr;
    QLineEdit *edtVlTotal = nullptr;
    QPushButton *btnGravar = nullptr;
    TQXGrid *m_lista = nullptr;
    QAction *actEditar = nullptr;
    QAction *actExcluir = nullptr;
    QLabel *lblStatus = nullptr;
};

} // namespace corvalis
