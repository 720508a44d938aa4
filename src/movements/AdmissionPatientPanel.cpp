/*
 * Lays out the admission code and the patient's boxes in a group box and fills them from the
 * details row of the admission the lookup found. detail gives null for any column until the lookup
 * has found a row, so display then shows empty texts. showCodes carries codes from that same row
 * into other lookups.
 */
#include "AdmissionPatientPanel.h"

#include "ScreenFields.h"

#include "AdmissionLookup.h"
#include "services/DateTimeText.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace corvalis {

using ScreenFields::lineEdit;

AdmissionPatientPanel::AdmissionPatientPanel(Session &session, QWidget *owner)
    : QGroupBox(QStringLiteral("Cliente"), owner)
{
    setObjectName(QStringLiteral("gbCliente"));
    // The lookup gets the screen as its owner, so its patient search opens over the screen rather
    // than over this box.
    m_internacao = new AdmissionLookup(session, owner, this);
    // The patient's name has a box of its own below.
    m_internacao->nameEdit()->hide();
    edtCliente = lineEdit(this, "edtCliente");
    edtNascimento = lineEdit(this, "edtNascimento");
    edtSexo = lineEdit(this, "edtSexo");
    edtEndereco = lineEdit(this, "edtEndereco");
    edtBairro = lineEdit(this, "edtBairro");
    edtCidade = lineEdit(this, "edtCidade");

    // The grid has four columns: labels sit in 0 and 2 and fields in 1 and 3. The name and address
    // span columns 1 to 3.
    auto *grid = new QGridLayout(this);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Internação:"), this), row, 0);
    grid->addWidget(m_internacao, row++, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Cliente:"), this), row, 0);
    grid->addWidget(edtCliente, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Nascimento:"), this), row, 0);
    grid->addWidget(edtNascimento, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Sexo:"), this), row, 2);
    grid->addWidget(edtSexo, row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Endereço:"), this), row, 0);
    grid->addWidget(edtEndereco, row++, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Bairro:"), this), row, 0);
    grid->addWidget(edtBairro, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cidade:"), this), row, 2);
    grid->addWidget(edtCidade, row++, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
}

int AdmissionPatientPanel::code() const
{
    return m_internacao->intCode();
}

QVariant AdmissionPatientPanel::detail(const QString &column) const
{
    // Callers turn the null into 0, an empty text or an invalid date.
    return m_internacao->isFound() ? m_internacao->resultValue(column) : QVariant();
}

void AdmissionPatientPanel::showCodes(std::initializer_list<std::pair<TQXLockup *, const char *>> campos) const
{
    for (const auto &[lookup, coluna] : campos) {
        // Each lookup gets its code from the named column and then looks its name up with
        // FindRecord(false).
        lookup->setCode(detail(QString::fromLatin1(coluna)));
        lookup->FindRecord(false);
    }
}

void AdmissionPatientPanel::display()
{
    edtCliente->setText(detail(QStringLiteral("NM_PACIENTE")).toString());
    edtNascimento->setText(DateTimeText::formatDate(detail(QStringLiteral("DT_NASCIMENTO")).toDate()));
    edtSexo->setText(detail(QStringLiteral("SEXO")).toString());
    edtEndereco->setText(detail(QStringLiteral("ENDERECO")).toString());
    edtBairro->setText(detail(QStringLiteral("BAIRRO")).toString());
    edtCidade->setText(detail(QStringLiteral("NM_CIDADE")).toString());
    // setText leaves the cursor at the end, so long texts are scrolled back to show their
    // beginning.
    for (QLineEdit *edit : {edtCliente, edtEndereco, edtBairro, edtCidade})
        edit->setCursorPosition(0);
}

void AdmissionPatientPanel::clear()
{
    for (QLineEdit *edit : {edtCliente, edtNascimento, edtSexo, edtEndereco, edtBairro, edtCidade})
        edit->clear();
}

} // namespace corvalis
