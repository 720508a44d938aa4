/*
 * Base screen for reports: a filter area, the Visualizar, Imprimir and Fechar buttons, and a list
 * of bindings that tie each filter widget to a named report value through a read function and an
 * optional write function. values() lays what the bindings read over the report type's defaults,
 * while applyDefaults and refusal resets write back through them. A click runs validate and then
 * generate inside guarded, which turns refusals and errors into dialogs. runOnOpen does the same
 * while hidden, one event-loop turn later, and then closes the screen.
 */
#include "TfrmModeloRelatorio.h"

#include "ReportDocument.h"
#include "ReportError.h"
#include "ReportOutput.h"
#include "ReportRadioGroup.h"
#include "ReportSelectionFilter.h"
#include "ReportType.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/Application.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalis {

TfrmModeloRelatorio::TfrmModeloRelatorio(Session &session, std::unique_ptr<ReportType> reportType, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_reportType(std::move(reportType))
{
    // The object name is the report type's screen class without its first character.
    setObjectName(m_reportType->screenClass().mid(1));
    setWindowTitle(m_reportType->title());
    auto *layout = new QVBoxLayout(this);
    m_filters = new QVBoxLayout;
    layout->addLayout(m_filters);
    layout->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_preview = new QPushButton(QStringLiteral("&Visualizar"), this);
    m_preview->setObjectName(QStringLiteral("btnVisualizar"));
    m_print = new QPushButton(QStringLiteral("&Imprimir"), this);
    m_print->setObjectName(QStringLiteral("btnImprimir"));
    auto *close = new QPushButton(QStringLiteral("&Fechar"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {m_preview, m_print, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(m_preview, &QPushButton::clicked, this, &TfrmModeloRelatorio::btnVisualizarClick);
    connect(m_print, &QPushButton::clicked, this, &TfrmModeloRelatorio::btnImprimirClick);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

TfrmModeloRelatorio::~TfrmModeloRelatorio() = default;

ReportContext TfrmModeloRelatorio::reportContext() const
{
    const UserAccount &user = session().user();
    // The context carries the main database connection and the signed-in user's code, name and
    // super-user flag.
    return ReportContext::of(session().conecta().SQLCnPrincipal(), user.code, user.name, user.superUser);
}

void TfrmModeloRelatorio::bind(const QString &name, QWidget *field, std::function<QString()> read,
                               std::function<void(const QString &)> write)
{
    m_bindings.append({name, field, std::move(read), std::move(write)});
}

void TfrmModeloRelatorio::bindDate(const QString &name, TQXMaskEdit *field)
{
    bind(
        name, field, [field] { return field->value(); }, [field](const QString &v) { field->setValue(v); });
}

void TfrmModeloRelatorio::bindText(const QString &name, QLineEdit *field)
{
    bind(
        name, field, [field] { return field->text(); }, [field](const QString &v) { field->setText(v); });
}

void TfrmModeloRelatorio::bindCheck(const QString &name, QCheckBox *field)
{
    // Only exactly "T" checks the box on write; "F", "t" or an empty string leave it unchecked.
    bind(
        name, field, [field] { return field->isChecked() ? QStringLiteral("T") : QStringLiteral("F"); },
        [field](const QString &v) { field->setChecked(v == u"T"); });
}

void TfrmModeloRelatorio::bindChoice(const QString &name, ReportRadioGroup *field)
{
    // A written value that is not a number becomes 0, which selects the first item.
    bind(
        name, field, [field] { return QString::number(field->itemIndex()); },
        [field](const QString &v) { field->setItemIndex(v.toInt()); });
}

void TfrmModeloRelatorio::bindCombo(const QString &name, QComboBox *field)
{
    // There is no write function, so defaults and refusal resets leave combos untouched.
    bind(name, field, [field] {
        const QVariant item = field->currentData();
        // Items with data answer that data as text; items without data answer their shown text.
        return item.isValid() ? item.toString() : field->currentText();
    });
}

void TfrmModeloRelatorio::bindSelection(const QString &name, ReportSelectionFilter *field)
{
    // Kept apart so beforeValidate can settle each selection filter. Because each is held by
    // QPointer, a filter deleted later is skipped.
    m_selections << field;
    bind(name, field, [field] { return field->codes(); });
}

TQXMaskEdit *TfrmModeloRelatorio::addDateField(const QString &caption, const char *objectName, QLayout *row)
{
    auto *label = new QLabel(caption, this);
    auto *field = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    field->setObjectName(QString::fromLatin1(objectName));
    field->setMaximumWidth(110);
    label->setBuddy(field);
    row->addWidget(label);
    row->addWidget(field);
    return field;
}

QPair<TQXMaskEdit *, TQXMaskEdit *> TfrmModeloRelatorio::addPeriod(const QString &caption)
{
    auto *box = new QGroupBox(caption, this);
    auto *row = new QHBoxLayout(box);
    TQXMaskEdit *first = addDateField(QStringLiteral("Data inicial:"), "edtDataInicial", row);
    TQXMaskEdit *last = addDateField(QStringLiteral("Data final:"), "edtDataFinal", row);
    row->addStretch();
    m_filters->addWidget(box);
    bindDate(QStringLiteral("DT_INICIAL"), first);
    bindDate(QStringLiteral("DT_FINAL"), last);
    return {first, last};
}

void TfrmModeloRelatorio::applyDefaults()
{
    const ReportValues defaults = m_reportType->defaults(reportContext());
    // Only bindings that have a write function and a default of their own name change; the rest
    // keep what they hold.
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.write && defaults.contains(b.name))
            b.write(defaults.text(b.name));
    }
}

ReportValues TfrmModeloRelatorio::values() const
{
    // Values the screen has no field for keep the report's defaults.
    ReportValues v = m_reportType->defaults(reportContext());
    // Bound values replace the defaults of the same name.
    for (const Binding &b : m_bindings) {
        if (b.read)
            v.set(b.name, b.read());
    }
    return v;
}

void TfrmModeloRelatorio::beforeValidate()
{
    for (const QPointer<ReportSelectionFilter> &selection : m_selections) {
        if (selection)
            selection->settle();
    }
}

void TfrmModeloRelatorio::showRefusal(const ReportRefusal &refusal)
{
    // Information and Error map to their own icons; any other kind shows as a warning.
    const Dialogs::Icon icon = refusal.kind == ReportRefusal::Kind::Information ? Dialogs::Icon::Information
        : refusal.kind == ReportRefusal::Kind::Error                            ? Dialogs::Icon::Error
                                                                                : Dialogs::Icon::Warning;
    Dialogs::instance().show(icon, refusal.message, refusal.title, this);
    // Finds the first binding named after the refused parameter whose field still exists. If the
    // refusal carries a value and the binding can write, the field is reset to it, and then it is
    // focused. A refusal of a parameter with no such binding only shows its message.
    for (const Binding &b : std::as_const(m_bindings)) {
        if (b.name != refusal.parameter || !b.field)
            continue;
        if (refusal.resetTo && b.write)
            b.write(*refusal.resetTo);
        CheckSequence::focus(b.field);
        break;
    }
}

bool TfrmModeloRelatorio::validate()
{
    // Settling first makes values() read the selection filters as they will be used, not as
    // "selected" with nothing chosen.
    beforeValidate();
    const std::optional<ReportRefusal> refusal = m_reportType->validate(values(), reportContext());
    if (!refusal)
        return true;
    showRefusal(*refusal);
    return false;
}

void TfrmModeloRelatorio::generate(bool print, int copies)
{
    ReportContext context = reportContext();
    ReportDefinition definition = m_reportType->build(values(), context);
    // The rows are read from the main connection before either output. Whatever loading or output
    // throws goes to the caller, which for the buttons is guarded.
    const auto document = ReportDocument::load(session().conecta().SQLCnPrincipal(), std::move(definition));
    if (print)
        ReportOutput::instance().print(document, copies, this);
    else
        ReportOutput::instance().preview(document, this);
}

void TfrmModeloRelatorio::guarded(const std::function<void()> &step)
{
    // Refusals are shown with their field focused, report errors appear in an error dialog titled
    // after the report, and other standard exceptions go to the application's handler. Anything
    // else is not caught here.
    try {
        step();
    } catch (const ReportRefused &refused) {
        showRefusal(refused.refusal());
    } catch (const ReportError &error) {
        Dialogs::error(error.message(), m_reportType->title(), this);
    } catch (const std::exception &error) {
        Application::reportException(error);
    }
}

void TfrmModeloRelatorio::generateClicked(QPushButton *button, bool print)
{
    // The busy state lasts until this function returns, whatever guarded did.
    ButtonsBusy busy({button});
    guarded([&] {
        if (validate())
            generate(print);
    });
}

void TfrmModeloRelatorio::btnVisualizarClick()
{
    generateClicked(m_preview, false);
}

void TfrmModeloRelatorio::btnImprimirClick()
{
    generateClicked(m_print, true);
}

void TfrmModeloRelatorio::runOnOpen(bool print, int copies, bool previewThenPrint)
{
    setAttribute(Qt::WA_DontShowOnScreen);
    // Deferred one turn of the event loop, so a derived screen's constructor has finished adding
    // and binding its fields before validate reads them.
    QTimer::singleShot(0, this, [this, print, copies, previewThenPrint] {
        {
            // Busy with no button to disable; the inner block ends it before close.
            ButtonsBusy busy({});
            guarded([&] {
                if (!validate())
                    return;
                // Previews first; the second generate then prints, because print or
                // previewThenPrint is true in that case.
                if (previewThenPrint)
                    generate(false, copies);
                generate(print || previewThenPrint, copies);
            });
        }
        // Reached once guarded returns, whether the report was made, refused or failed.
        close();
    });
}

} // namespace corvalis
