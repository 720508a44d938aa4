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

using ScreenFields::coluna;
using ScreenFields::texto;
using Kind = LookupDefinition::MessageKind;

} // namespace

TransferDestinationFields::TransferDestinationFields(Connection &connection, QWidget *parent)
    : QGroupBox(QStringLiteral(" Dados da transferência: "), parent)
{
    setObjectName(QStringLiteral("grpTransferencia"));
    m_estado = ScreenFields::lookup(connection, MovementLookups::state(), this, "QXLockupEstado");
    m_cidade = ScreenFields::lookup(connection, MovementLookups::city(QString()), this, "QXLockupCidade");
    m_instituicao = ScreenFields::campoTexto(this, "QXDBEditInstituicao", 100);
    m_motivo = ScreenFields::campoTexto(this, "QXDBEditMotivoTransf", 200);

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

    ErrorBoundary::connect(m_estado, &TQXLockup::encontrado, this, [this] { estadoMudou(); });
    ErrorBoundary::connect(m_estado, &TQXLockup::limpo, this, [this] { estadoMudou(); });
    ErrorBoundary::connect(m_cidade, &TQXLockup::encontrado, this, [this] { cidadeEncontrada(); });
}

QList<std::pair<Recusa::Campo, QWidget *>> TransferDestinationFields::fieldMap() const
{
    using C = Recusa::Campo;
    return {{C::Estado, m_estado}, {C::Cidade, m_cidade}, {C::Instituicao, m_instituicao}, {C::Motivo, m_motivo}};
}

QList<QWidget *> TransferDestinationFields::ordem() const
{
    return {m_estado->codeEdit(), m_cidade->codeEdit(), m_instituicao, m_motivo};
}

void TransferDestinationFields::limpar()
{
    QScopedValueRollback<bool> quieto(m_quieto, true);
    m_estado->clear();
    m_cidade->clear();
    m_cidade->setDefinition(MovementLookups::city(QString()));
    m_instituicao->clear();
    m_motivo->clear();
}

void TransferDestinationFields::preencher(const QString &uf, int cidade, const QString &instituicao,
                                          const QString &motivo)
{
    QScopedValueRollback<bool> quieto(m_quieto, true);
    m_estado->setCodigo(uf);
    m_cidade->setDefinition(MovementLookups::city(uf));
    m_cidade->setCodigo(cidade > 0 ? QVariant(cidade) : QVariant());
    m_instituicao->setText(instituicao);
    m_motivo->setText(motivo);
}

void TransferDestinationFields::habilitar(bool habilitado)
{
    for (QWidget *w : std::initializer_list<QWidget *> {m_estado, m_cidade, m_instituicao, m_motivo})
        w->setEnabled(habilitado);
}

QString TransferDestinationFields::estadoAtivo()
{
    if (texto(m_estado).isEmpty())
        return {};
    QScopedValueRollback<bool> quieto(m_quieto, true);
    m_estado->FindRecord(false);
    return m_estado->ActiveRecord() ? texto(m_estado) : QString();
}

int TransferDestinationFields::cidadeAtiva(const QString &uf)
{
    if (m_cidade->codigo().isNull() || uf.isEmpty())
        return 0;
    QScopedValueRollback<bool> quieto(m_quieto, true);
    m_cidade->FindRecord(false);
    return m_cidade->ActiveRecord() && ufDaCidade() == uf ? m_cidade->codigoInt() : 0;
}

void TransferDestinationFields::estadoMudou()
{
    if (m_quieto)
        return;
    m_cidade->setDefinition(MovementLookups::city(texto(m_estado)));
    // The city belongs to the state: another state asks for it again.
    if (m_cidade->isFound() && ufDaCidade() != texto(m_estado))
        m_cidade->clear();
}

void TransferDestinationFields::cidadeEncontrada()
{
    if (m_quieto || ufDaCidade() == texto(m_estado))
        return;
    m_cidade->ClearResult();
    Dialogs::information(QStringLiteral("Cidade não localizada, verifique!"), {}, this);
    CheckSequence::focar(m_cidade);
}

QString TransferDestinationFields::ufDaCidade() const
{
    return m_cidade->resultValue(QStringLiteral("UF")).toString().trimmed().toUpper();
}

} // namespace corvalis
