#pragma once

#include "services/Recusa.h"
#include "ui/TfrmModeloMdiChild.h"

#include <QtGlobal>

#include <QList>
#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QProgressBar;

namespace corvalis {

class AdmissionMovements;
class AdmissionStatus;
class FormPrinter;
class MedicalRecordOperations;

// Base of every screen that opens, moves, corrects or closes an admission:
// it gives them the admission operations (written in one transaction each,
// with the bed checked again under a lock), the status queries, the
// medical-record operations and the printed forms, and the one confirm
// step they all run.
class TfrmModeloFormInternacao : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmModeloFormInternacao(Session &session, QWidget *parent = nullptr);
    ~TfrmModeloFormInternacao() override;

    AdmissionMovements &movements();
    AdmissionStatus &status();
    MedicalRecordOperations &medicalRecords();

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

protected:
    // Which control each field a refusal names is, as data: the screen
    // fills it once, after building its controls.
    using FieldMap = QMap<Recusa::Campo, QPointer<QWidget>>;
    void setFieldMap(const FieldMap &map) { m_fieldMap = map; }
    // Adds the fields of a group of controls several screens share.
    void mapFields(const QList<std::pair<Recusa::Campo, QWidget *>> &fields)
    {
        for (const auto &[field, widget] : fields)
            m_fieldMap.insert(field, widget);
    }
    QWidget *fieldWidget(Recusa::Campo field) const;
    // The title of the box that tells a refusal met while writing an
    // admission movement (empty: the usual one).
    void setRefusalTitle(const QString &title) { m_refusalTitle = title; }

    // Shows a refusal as a check's own message and gives its field the focus.
    void showRefusal(const Recusa &recusa);

    // The confirm step. While it runs the buttons are disabled and the
    // hourglass shows; the operation's checks run first and their refusal is
    // shown with its field focused; then the operation writes. A refusal met
    // while writing (another workstation changed something since the checks)
    // is shown the same way, a database failure is reported; either way
    // nothing was written and the clerk keeps what was typed. The buttons and
    // the cursor are restored before the focus moves, so a refusal may name
    // the step's own (first) button. confirm answers false when the clerk
    // stopped before anything was written (a question answered no). Answers
    // true when the write went through.
    bool confirmStep(const QList<QWidget *> &buttons, const std::function<std::optional<Recusa>()> &validate,
                     const std::function<bool()> &confirm);

private:
    FieldMap m_fieldMap;
    QString m_refusalTitle;
    std::unique_ptr<AdmissionMovements> m_movimentos;
    std::unique_ptr<AdmissionStatus> m_status;
    std::unique_ptr<MedicalRecordOperations> m_prontuarios;
};

} // namespace corvalis
