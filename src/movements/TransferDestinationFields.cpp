/*
 * Holds a transfer destination as a state lookup, a city lookup filtered by that state, an
 * institution and a reason. Choosing or clearing the state rebuilds the city lookup's definition
 * for that state and drops a city of another state. A city found outside the typed state is
 * rejected with a message. m_quieto, set through a scoped rollback in clear, fill, the two checks
 * and quietly(), silences both reactions while the code itself sets or re-reads the lookups.
 */
#include "TransferDestinationFields.h"

#include "MovementLookups.h"
#include "ScreenFields.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace corvalis {

namespace {

using ScreenFields::column;
using ScreenFields::text;
using Kind = LookupDefinition::MessageKind;

} // namespace

TransferDestinationFields::TransferDestinationFields(Connection &connection, QWidget *parent)
    : QGroupBox(QStringLiteral(" Dados da transferência: "), parent)
{
    setObjectName(QStringLiteral("grpTransferencia"));
    m_estado = ScreenFields::lookup(connection, MovementLookups::state(), this, "QXLockupEstado");
    // Starts with the city definition for an empty state, the same one clear restores.
    m_cidade = ScreenFields::lookup(connection, MovementLookups::city(QString()), this, "QXLockupCidade");
    m_instituicao = ScreenFields::textField(this, "QXDBEditInstituicao", 100);
    m_motivo = ScreenFields::textField(this, "QXDBEditMotivoTransf", 200);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Estado:"), this), 0, 0);
    grid->addWidget(m_estado, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Cidade:"), this), 0, 2);
    grid->addWidget(m_cidade, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("Instituição:"), this), 1, 0);
    grid->addWidget(m_instituicao, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Motivo:"), this), 2, 0);
    grid->addWidget(m_motivo, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    // A state that is found or cleared both lead to stateChanged. Only a found city is checked.
    ErrorBoundary::connect(m_estado, &TQXLockup::found, this, [this] { stateChanged(); });
    ErrorBoundary::connect(m_estado, &TQXLockup::cleared, this, [this] { stateChanged(); });
    ErrorBoundary::connect(m_cidade, &TQXLockup::found, this, [this] { cityFound(); });
}

QList<std::pair<Recusa::Campo, QWidget *>> TransferDestinationFields::fieldMap() const
{
    using C = Recusa::Campo;
    return {{C::Estado, m_estado}, {C::Cidade, m_cidade}, {C::Instituicao, m_instituicao}, {C::Motivo, m_motivo}};
}

QList<QWidget *> TransferDestinationFields::order() const
{
    return {m_estado->codeEdit(), m_cidade->codeEdit(), m_instituicao, m_motivo};
}

void TransferDestinationFields::clear()
{
    // Kept quiet so that clearing the state does not run stateChanged while the city is still
    // being cleared.
    QScopedValueRollback<bool> quieto(m_quieto, true);
    m_estado->clear();
    m_cidade->clear();
    m_cidade->setDefinition(MovementLookups::city(QString()));
    m_instituicao->clear();
    m_motivo->clear();
}

void TransferDestinationFields::fill(const QString &uf, int cidade, const QString &instituicao, const QString &motivo)
{
    QScopedValueRollback<bool> quieto(m_quieto, true);
    // The state is set first, then the city definition is built for that state, then the city code
    // is set under that definition. A city of 0 or less is left empty.
    m_estado->setCode(uf);
    m_cidade->setDefinition(MovementLookups::city(uf));
    m_cidade->setCode(cidade > 0 ? QVariant(cidade) : QVariant());
    m_instituicao->setText(instituicao);
    m_motivo->setText(motivo);
}

void TransferDestinationFields::setFieldsEnabled(bool habilitado)
{
    for (QWidget *w : std::initializer_list<QWidget *> {m_estado, m_cidade, m_instituicao, m_motivo})
        w->setEnabled(habilitado);
}

QString TransferDestinationFields::isStateActive()
{
    // An empty state gives an empty string without any lookup.
    if (text(m_estado).isEmpty())
        return {};
    QScopedValueRollback<bool> quieto(m_quieto, true);
    // The lookup runs again quietly, and the typed state is returned only when ActiveRecord holds.
    m_estado->FindRecord(false);
    return m_estado->ActiveRecord() ? text(m_estado) : QString();
}

int TransferDestinationFields::isCityActive(const QString &uf)
{
    // No city code, or no state, gives 0 without any lookup.
    if (m_cidade->code().isNull() || uf.isEmpty())
        return 0;
    QScopedValueRollback<bool> quieto(m_quieto, true);
    m_cidade->FindRecord(false);
    // A city that is active but whose UF differs from uf also gives 0.
    return m_cidade->ActiveRecord() && stateOfCity() == uf ? m_cidade->intCode() : 0;
}

void TransferDestinationFields::stateChanged()
{
    if (m_quieto)
        return;
    m_cidade->setDefinition(MovementLookups::city(text(m_estado)));
    // The city belongs to the state: another state asks for it again.
    if (m_cidade->isFound() && stateOfCity() != text(m_estado))
        m_cidade->clear();
}

void TransferDestinationFields::cityFound()
{
    // A city whose UF matches the typed state is accepted silently.
    if (m_quieto || stateOfCity() == text(m_estado))
        return;
    m_cidade->ClearResult();
    Dialogs::information(QStringLiteral("Cidade não localizada, verifique!"), {}, this);
    CheckSequence::focus(m_cidade);
}

QString TransferDestinationFields::stateOfCity() const
{
    // The UF is trimmed and upper-cased before it is compared.
    return m_cidade->resultValue(QStringLiteral("UF")).toString().trimmed().toUpper();
}

} // namespace corvalis
