#pragma once

#include "TfrmModeloFormInternacao.h"

#include <QDate>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvalis {

class TQXMaskEdit;

// "Sumariza setor, quarto e leito": rebuilds the day-by-day status of every
// bed over the period the user chooses, showing the day being written; the
// clerk may stop it, and a stop or a failure leaves the previous table.
class TfrmSumarizaSetorQuartoLeito : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    explicit TfrmSumarizaSetorQuartoLeito(Session &session, QWidget *parent = nullptr);

    TQXMaskEdit *startDate() const { return edtDataInicial; }
    TQXMaskEdit *endDate() const { return edtDataFinal; }
    QString labelText(const char *label) const;
    bool isRunning() const { return m_running; }

public slots:
    void btnSumarizarClick();
    void btnCancelarClick();

protected:
    bool FormCloseQuery() override;

private:
    void setLabel(QLabel *label, const QString &text);

    bool m_running = false;
    bool m_cancelRequested = false;
    TQXMaskEdit *edtDataInicial = nullptr;
    TQXMaskEdit *edtDataFinal = nullptr;
    QPushButton *btnSumarizar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QProgressBar *pbProgresso = nullptr;
    QLabel *lblAno = nullptr;
    QLabel *lblMes = nullptr;
    QLabel *lblDia = nullptr;
    QLabel *lblQuarto = nullptr;
    QLabel *lblLeito = nullptr;
    QLabel *lblOperacao = nullptr;
};

} // namespace corvalis
