#pragma once

#include "ComplementaryData.h"
#include "TfrmModeloFormInternacao.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace corvalis {

class TQXLockup;

// "Complementa dados Internação": the diagnoses, regime, character,
// accident indicator, death data, principal procedure and insurance card
// of an admission, open or discharged. Every code typed is checked again
// at "Confirmar" and everything is stored in one transaction.
class TfrmComplementaDadosInternacao : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmComplementaDadosInternacao(Session &session, QWidget *parent = nullptr);

    // The steps of the fields and buttons, also run by tests.
    void QXDBEdtBtnCD_INTERNAMENTOExit();
    void cidExit(TQXLockup *campo);
    void procedureExit();
    void edtCartaoExit();
    void btnConfirmarClick();
    void btnCancelarClick();

private:
    void buildScreen();
    void reset();
    void load();
    void display();
    void defineSearches();
    ComplementaryRecord request() const;
    QComboBox *list(ComplementaryData::Lista qual, const char *name);

    ComplementaryAdmission m_admission;

    TQXLockup *m_internacao = nullptr;
    QList<QLineEdit *> m_detalhes;
    TQXLockup *m_cid1 = nullptr;
    TQXLockup *m_cid2 = nullptr;
    TQXLockup *m_cidObito = nullptr;
    TQXLockup *m_cidMorte = nullptr;
    QLineEdit *edtNrDocObito = nullptr;
    QComboBox *cbxRegime = nullptr;
    QComboBox *cbxCarater = nullptr;
    QComboBox *cbxAcidente = nullptr;
    QComboBox *cbxObitoMulher = nullptr;
    QLabel *lblProcedimento = nullptr;
    TQXLockup *m_procedimento = nullptr;
    QLineEdit *edtCartao = nullptr;
    QLineEdit *edtValidade = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QLabel *lblGuias = nullptr;
};

} // namespace corvalis
