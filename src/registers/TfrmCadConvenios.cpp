/*
 * Insurer register with an added panel that sums up the admission rules from the current field
 * values. showRules rebuilds the summary from insurerInfo when the type, card flag or guide flag
 * changes, when a record loads and when a new one is prepared. It also enables the card-digits
 * field only while a card number is required, and clears it otherwise.
 */
#include "TfrmCadConvenios.h"

#include "definitions/CadastroDefinicoes.h"
#include "ui/ErrorBoundary.h"
#include "ui/register/FieldEditor.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace corvalis {

TfrmCadConvenios::TfrmCadConvenios(Session &session, QWidget *parent)
    : TfrmModeloCadastro(session, CadastroDefinicoes::insurers(), parent)
{
    setObjectName(QStringLiteral("frmCadConvenios"));
    auto *group = new QGroupBox(QStringLiteral("Regras na internação"), this);
    auto *layout = new QVBoxLayout(group);
    m_regras = new QLabel(group);
    m_regras->setObjectName(QStringLiteral("lblRegras"));
    m_regras->setWordWrap(true);
    layout->addWidget(m_regras);
    addPanel(group);
    // Only these three fields feed the summary, so only their changes refresh it.
    for (const char *column : {"TP_CONVENIO", "FL_EXIGE_CARTAO", "FL_EXIGE_GUIA"})
        ErrorBoundary::connect(editor(QString::fromLatin1(column)), &FieldEditor::changed, this,
                               &TfrmCadConvenios::showRules);
    showRules();
}

TConvenioInfo TfrmCadConvenios::insurerInfo() const
{
    TConvenioInfo info;
    info.codigo = value(QStringLiteral("COD")).toInt();
    info.nome = value(QStringLiteral("CONVENIO")).toString();
    // A flag counts as set only when it is exactly "T"; any other value, null included, counts as
    // no.
    info.exigeNrCartao = value(QStringLiteral("FL_EXIGE_CARTAO")).toString() == u"T";
    info.exigeGuia = value(QStringLiteral("FL_EXIGE_GUIA")).toString() == u"T";
    // Any type other than "1" counts as private, including an empty type on a new record.
    info.convenioParticular = value(QStringLiteral("TP_CONVENIO")).toString() != u"1";
    // An unsaved record reports as not found.
    info.encontrado = !isNewRecord();
    return info;
}

void TfrmCadConvenios::recordLoaded()
{
    showRules();
}

void TfrmCadConvenios::newRecordPrepared()
{
    showRules();
}

void TfrmCadConvenios::showRules()
{
    const TConvenioInfo info = insurerInfo();
    auto simNao = [](bool on) { return on ? QStringLiteral("sim") : QStringLiteral("não"); };
    m_regras->setText(QStringLiteral("Exige o número do cartão: %1.   Exige guia de autorização: %2.   "
                                     "Convênio particular: %3.")
                          .arg(simNao(info.exigeNrCartao), simNao(info.exigeGuia), simNao(info.convenioParticular)));
    // The number of digits only means something for a card that is asked for.
    if (FieldEditor *digits = editor(QStringLiteral("NR_DIGITOS_CARTAO"))) {
        digits->widget()->setEnabled(info.exigeNrCartao);
        // The digit count is emptied when no card is required. The null check avoids writing a
        // value that is already empty.
        if (!info.exigeNrCartao && !digits->value().isNull())
            digits->setValue(QVariant());
    }
}

} // namespace corvalis
