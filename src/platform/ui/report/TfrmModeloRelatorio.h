#pragma once

#include "ReportContext.h"
#include "ReportValues.h"
#include "ui/TfrmModeloMdiChild.h"

#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace corvalis {

class ReportRadioGroup;
class ReportSelectionFilter;
class ReportType;
class TQXMaskEdit;
struct ReportRefusal;

// Base of every report screen. The screen puts its filters in filters()
// and binds each to the report's value of the same name; the base does the
// rest as every report screen does it:
// - "Visualizar" and "Imprimir": hourglass cursor and the pressed button
//   disabled, the report's checks (first refusal shown, its field focused),
//   then generate with the print flag; button and cursor restored whatever
//   happens;
// - generate: the report made from the values, its rows read, then the
//   preview or the printer.
// Screens that run themselves call runOnOpen() from their creation.
class TfrmModeloRelatorio : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmModeloRelatorio(Session &session, std::unique_ptr<ReportType> reportType, QWidget *parent = nullptr);
    ~TfrmModeloRelatorio() override;

    ReportType &reportType() const { return *m_reportType; }
    QPushButton *btnVisualizar() const { return m_preview; }
    QPushButton *btnImprimir() const { return m_print; }

    void btnVisualizarClick();
    void btnImprimirClick();
    // The report's checks on the screen's values; the first refusal is
    // shown and its field focused (and reset, when the check says so).
    bool validate();
    // Makes the report and previews it, or prints it with the copies.
    // Throws what reading the rows or printing throws.
    virtual void generate(bool print, int copies = 1);

    // The values of the screen, named as the report's values; the report's
    // defaults for those the screen has no field for.
    virtual ReportValues values() const;
    ReportContext reportContext() const;

protected:
    QVBoxLayout *filters() const { return m_filters; }

    // Binds a field to a value: what it holds is the value, a refusal of
    // the value focuses it.
    void bind(const QString &name, QWidget *field, std::function<QString()> read,
              std::function<void(const QString &)> write = {});
    void bindDate(const QString &name, TQXMaskEdit *field);
    void bindText(const QString &name, QLineEdit *field);
    void bindCheck(const QString &name, QCheckBox *field); // "T" or "F"
    void bindChoice(const QString &name, ReportRadioGroup *field); // the item's position
    void bindCombo(const QString &name, QComboBox *field); // the item's data, or its text
    void bindSelection(const QString &name, ReportSelectionFilter *field); // chosen codes

    // A date field with its caption, in a row of the filters.
    TQXMaskEdit *addDateField(const QString &caption, const char *objectName, QLayout *row);
    // The period fields "Data inicial" and "Data final" (edtDataInicial,
    // edtDataFinal) bound to DT_INICIAL and DT_FINAL, in a row of their own.
    QPair<TQXMaskEdit *, TQXMaskEdit *> addPeriod(const QString &caption = QStringLiteral("Período"));
    // Every bound field set to the report's default value.
    void applyDefaults();

    // Runs before the checks: selection filters left empty go back to "all".
    virtual void beforeValidate();
    // The screen runs itself: hidden, at the next turn of the event loop it
    // generates (previewing, printing, or previewing and then printing when
    // `previewThenPrint`) and closes.
    void runOnOpen(bool print, int copies = 1, bool previewThenPrint = false);

private:
    void generateClicked(QPushButton *button, bool print);
    // Refusals, report and database errors of a step told to the user.
    void guarded(const std::function<void()> &step);
    void showRefusal(const ReportRefusal &refusal);

    struct Binding
    {
        QString name;
        QPointer<QWidget> field;
        std::function<QString()> read;
        std::function<void(const QString &)> write;
    };

    std::unique_ptr<ReportType> m_reportType;
    QList<Binding> m_bindings;
    QList<QPointer<ReportSelectionFilter>> m_selections;
    QVBoxLayout *m_filters = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_print = nullptr;
};

} // namespace corvalis
