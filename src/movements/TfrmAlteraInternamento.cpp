#include "TfrmAlteraInternamento.h"

#include "ScreenFields.h"

#include "AdmissionLookup.h"
#include "AdmissionPatientPanel.h"
#include "CorrectAdmission.h"
#include "MovementLookups.h"
#include "RoomBedFields.h"
#include "SusExportOperations.h"
#include "db/TFrmConecta.h"
#include "definitions/CadastroDefinicoes.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXLockup.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvalis {

namespace {

TQXMaskEdit *mostrador(const QString &mascara, QWidget *parent, const char *name)
{
    auto *edit = new TQXMaskEdit(mascara, parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

TfrmAlteraInternamento::TfrmAlteraInternamento(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
{
    setObjectName(QStringLiteral("frmAlteraInternamento"));
    setWindowTitle(
        QStringLiteral("Altera Internamento - Altera dados da última movimentação, NÃO GERA HISTÓRICO DA INTERNAÇÃO"));
    montarTela();
    using C = Recusa::Campo;
    setFieldMap({{C::Internacao, m_cliente->internacao()},
                 {C::Convenio, QXLkpCD_CONVENIO},
                 {C::Especialidade, QXLkpCD_ESPECIALIDADE},
                 {C::Medico, QXLkpCD_MEDICO},
                 {C::Setor, QXLkpCD_SETOR},
                 {C::Hora, QXMaskEdtHR_INTERNAMENTO}});
    mapFields(m_leito->fieldMap());
    limparTela();
    CheckSequence::focar(m_cliente->internacao());
}

void TfrmAlteraInternamento::montarTela()
{
    Connection &c = session().conecta().SQLCnPrincipal();
    auto *layout = new QVBoxLayout(this);
    auto *banner
        = new QLabel(QStringLiteral("Alteração do Internamento deve ser utilizada para corrigir dados da última "
                                    "movimentação do cliente - Não Gera o Histórico da Internação"),
                     this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setWordWrap(true);
    QFont bold = banner->font();
    bold.setBold(true);
    banner->setFont(bold);
    layout->addWidget(banner);

    m_cliente = new AdmissionPatientPanel(session(), this);
    layout->addWidget(m_cliente);

    auto *internamento = new QGroupBox(QStringLiteral("Internação"), this);
    internamento->setObjectName(QStringLiteral("gbInternacao"));
    auto *grid = new QGridLayout(internamento);
    const auto lookup = [&](const LookupDefinition &definition, const char *name) {
        auto *l = new TQXLockup(c, definition, internamento);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    LookupDefinition convenio = MovementLookups::insurer();
    convenio.search.startOpen = false; // the insurer list waits for a name here
    QXLkpCD_CONVENIO = lookup(convenio, "QXLkpCD_CONVENIO");
    QXLkpCD_ESPECIALIDADE = lookup(MovementLookups::specialty(), "QXLkpCD_ESPECIALIDADE");
    QXLkpCD_MEDICO = lookup(MovementLookups::physician(), "QXLkpCD_MEDICO");
    QXLkpCD_SETOR = lookup(CadastroDefinicoes::sectorLookup(), "QXLkpCD_SETOR");
    m_leito = new RoomBedFields(session(), this);
    m_leito->fillSector(QXLkpCD_SETOR);
    QXMaskEdtDT_INTERNAMENTO = mostrador(TQXMaskEdit::MascaraData, internamento, "QXMaskEdtDT_INTERNAMENTO");
    QXMaskEdtHR_INTERNAMENTO = mostrador(TQXMaskEdit::MascaraHora, internamento, "QXMaskEdtHR_INTERNAMENTO");
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Convênio:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_CONVENIO, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Especialidade:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_ESPECIALIDADE, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Médico:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_MEDICO, row++, 1, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Setor:"), internamento), row, 0);
    grid->addWidget(QXLkpCD_SETOR, row++, 1, 1, 4);
    grid->addWidget(m_leito, row++, 0, 1, 5);
    grid->addWidget(new QLabel(QStringLiteral("Data:"), internamento), row, 0);
    grid->addWidget(QXMaskEdtDT_INTERNAMENTO, row, 1);
    grid->addWidget(new QLabel(QStringLiteral("Hora:"), internamento), row, 2);
    grid->addWidget(QXMaskEdtHR_INTERNAMENTO, row++, 3);
    grid->setColumnStretch(4, 1);
    layout->addWidget(internamento);
    layout->addStretch();

    layout->addLayout(ScreenFields::botoes(this, btnConfirmar, btnCancelar));

    ErrorBoundary::connect(m_cliente->internacao(), &TQXLockup::encontrado, this, [this] { carregar(); });
    ErrorBoundary::connect(m_cliente->internacao(), &TQXLockup::naoEncontrado, this, [this] { carregar(); });
    ErrorBoundary::connect(btnConfirmar, &QPushButton::clicked, this, [this] { btnConfirmarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmAlteraInternamento::limparTela()
{
    m_cliente->internacao()->clear();
    limparDetalhes();
}

void TfrmAlteraInternamento::limparDetalhes()
{
    m_cliente->limpar();
    for (TQXLockup *lookup : {QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR})
        lookup->clear();
    m_leito->limpar();
    const QDateTime agora = QDateTime::currentDateTime();
    QXMaskEdtDT_INTERNAMENTO->setDate(agora.date());
    QXMaskEdtHR_INTERNAMENTO->setTime(agora.time());
}

void TfrmAlteraInternamento::QXDBEdtBtnCD_INTERNAMENTOExit()
{
    // Looking the code up loads the admission (see the field's signals).
    m_cliente->internacao()->FindRecord();
}

void TfrmAlteraInternamento::carregar()
{
    const int codigo = m_cliente->codigo();
    if (codigo <= 0)
        return;
    // A code that names nothing stays in the field over a blank admission.
    limparDetalhes();
    if (m_cliente->internacao()->isFound()) {
        m_cliente->mostrar();
        m_cliente->mostrarCodigos({{QXLkpCD_CONVENIO, "CD_CONVENIO"},
                                   {QXLkpCD_ESPECIALIDADE, "CD_ESPECIALIDADE"},
                                   {QXLkpCD_MEDICO, "CD_MEDICO"},
                                   {QXLkpCD_SETOR, "CD_SETOR"}});
        m_leito->mostrar(*m_cliente);
        const QDateTime inicio = m_cliente->detalhe(QStringLiteral("DT_INTERNACAO")).toDateTime();
        QXMaskEdtDT_INTERNAMENTO->setDate(inicio.date());
        QXMaskEdtHR_INTERNAMENTO->setTime(inicio.time());
    }
    if (const auto recusa
        = CorrectAdmission(session().conecta().SQLCnPrincipal(), session().GetUserConnected()).load(codigo))
        showRefusal(*recusa);
}

PedidoCorrecao TfrmAlteraInternamento::pedido() const
{
    PedidoCorrecao p;
    p.internacao = m_cliente->codigo();
    p.convenio = QXLkpCD_CONVENIO->codigoInt();
    p.especialidade = QXLkpCD_ESPECIALIDADE->codigoInt();
    p.medico = QXLkpCD_MEDICO->codigoInt();
    p.setor = QXLkpCD_SETOR->codigoInt();
    p.quarto = m_leito->quarto();
    p.leito = m_leito->leito();
    // Read once here: the operation takes the moment typed.
    p.momento = TypedMoment::read(QXMaskEdtDT_INTERNAMENTO->text(), QXMaskEdtHR_INTERNAMENTO->text());
    return p;
}

void TfrmAlteraInternamento::btnConfirmarClick()
{
    CorrectAdmission correcao(session().conecta().SQLCnPrincipal(), session().GetUserConnected());
    const PedidoCorrecao p = pedido();
    const auto validate = [&] {
        // A billed admission was refused when it loaded; it stays refused here.
        std::optional<Recusa> recusa = p.internacao > 0 ? correcao.load(p.internacao) : std::nullopt;
        return recusa ? recusa : correcao.validate(p);
    };
    const auto confirm = [&] {
        if (!ScreenFields::codigosCadastrados({QXLkpCD_CONVENIO, QXLkpCD_ESPECIALIDADE, QXLkpCD_MEDICO, QXLkpCD_SETOR},
                                              this))
            return false;
        correcao.confirm(p);
        // A discharged SUS admission's account follows the correction now;
        // when the SUS database does not take it, it stays owed (export
        // screen, start-up).
        SusExportOperations(session().conecta()).synchronize(p.internacao);
        return true;
    };
    if (!confirmStep({btnConfirmar, btnCancelar}, validate, confirm))
        return;
    Dialogs::information(CorrectAdmission::MensagemSucesso, {}, this);
    limparTela();
    CheckSequence::focar(m_cliente->internacao());
}

void TfrmAlteraInternamento::btnCancelarClick()
{
    bool sim = false;
    {
        ButtonsBusy busy({btnCancelar});
        sim = Dialogs::question(CorrectAdmission::PerguntaCancelar, {}, this);
    }
    if (sim) {
        limparTela();
        CheckSequence::focar(m_cliente->internacao());
    }
}

} // namespace corvalis
