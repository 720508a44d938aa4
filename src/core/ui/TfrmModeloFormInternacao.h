#pragma once

#include "ui/TfrmModeloMdiChild.h"

#include <QtGlobal>

#include <memory>

class QProgressBar;

namespace corvalis {

class AdmissionMovements;
class AdmissionStatus;
class FormPrinter;
class MedicalRecordOperations;

// Base of every screen that opens, moves, corrects or closes an admission:
// it gives them the admission operations (written in one transaction each,
// with the bed checked again under a lock), the status queries, the
// medical-record operations and the printed forms.
class TfrmModeloFormInternacao : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmModeloFormInternacao(Session &session, QWidget *parent = nullptr);
    ~TfrmModeloFormInternacao() override;

    AdmissionMovements &movimentos();
    AdmissionStatus &status();
    MedicalRecordOperations &prontuarios();

    // The printer of numbered forms and SUS reports; the program installs
    // the report engine's, tests a recording one. Without one nothing prints.
    static FormPrinter &formPrinter();
    static void setFormPrinter(FormPrinter *printer);
    // Prints by the name of the print operation ("Imprime51"); a name
    // without operation does nothing.
    void ExecutaImpresso(const QString &operacao, bool imprimir, int copias, int internacao);
    // Generates and writes the hospital statistics of one month, moving the
    // bar once per step.
    void GeraEstatisticaMensal(quint16 Ano, quint16 Mes, QProgressBar *BarraProgresso);

private:
    std::unique_ptr<AdmissionMovements> m_movimentos;
    std::unique_ptr<AdmissionStatus> m_status;
    std::unique_ptr<MedicalRecordOperations> m_prontuarios;
};

} // namespace corvalis
