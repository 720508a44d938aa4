/*
 * A standalone window that creates a run of beds in one room in a single step. The user picks the
 * room through a TQXLockup, then the first number, the count, a name prefix, numbers or letters,
 * and a bed type; request() gathers these into a LeitosSequenciais::Pedido, and the same Pedido
 * drives both the live preview and the write. Choosing a room fills the grid of the beds it
 * already has, while a room that is not found or is cleared empties the grid. Confirming runs the
 * input checks in a CheckSequence, asks LeitosSequenciais which of the requested numbers already
 * exist, asks the user to confirm, creates the beds and reloads the grid.
 */
#include "TfrmCadQuartoLeitoSequencial.h"

#include "definitions/CadastroDefinicoes.h"
#include "definitions/ConsultasCadastro.h"
#include "services/BaseServices.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Highest bed number allowed. It is the upper bound of the first-number spin box and of the last
// bed number (first + count - 1); for example, first 990 with count 20 reaches 1009 and is
// refused.
constexpr int MaiorNumeroLeito = 999;
// Letter names run from A to Z, so at most 26 beds can be named by letter in one request.
constexpr int MaximoComLetras = 26;

} // namespace

TfrmCadQuartoLeitoSequencial::TfrmCadQuartoLeitoSequencial(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
{
    setObjectName(QStringLiteral("frmCadQuartoLeitoSequencial"));
    setWindowTitle(QStringLiteral("Quarto e leito seqüencial"));
    auto *layout = new QVBoxLayout(this);

    auto *dados = new QGroupBox(QStringLiteral("Leitos a criar"), this);
    auto *form = new QFormLayout(dados);
    // The lookup resolves the typed room code through the room lookup definition; its found,
    // inactive, notFound and cleared signals drive the beds grid below.
    m_quarto = new TQXLockup(services().connection, CadastroDefinicoes::roomLookup(), dados);
    m_quarto->setObjectName(QStringLiteral("QXLkpCD_QUARTO"));
    m_primeiro = new QSpinBox(dados);
    m_primeiro->setObjectName(QStringLiteral("spnPrimeiroLeito"));
    m_primeiro->setRange(1, MaiorNumeroLeito);
    m_quantidade = new QSpinBox(dados);
    m_quantidade->setObjectName(QStringLiteral("spnQuantidade"));
    // The spin box limits only the count. The combined limit on first + count is enforced when
    // confirming.
    m_quantidade->setRange(1, LeitosSequenciais::MaximoLeitos);
    // Default prefix, which clear() restores; with letters chosen an empty prefix is accepted, but
    // with numbers it is not.
    m_prefixo = new QLineEdit(QStringLiteral("Leito"), dados);
    m_prefixo->setObjectName(QStringLiteral("edtPrefixo"));
    m_prefixo->setMaxLength(40);
    auto *nomes = new QWidget(dados);
    auto *nomesLayout = new QHBoxLayout(nomes);
    nomesLayout->setContentsMargins(0, 0, 0, 0);
    m_numeros = new QRadioButton(QStringLiteral("Números (Leito 1, Leito 2...)"), nomes);
    m_numeros->setObjectName(QStringLiteral("rbNumeros"));
    m_letras = new QRadioButton(QStringLiteral("Letras (Leito A, Leito B...)"), nomes);
    m_letras->setObjectName(QStringLiteral("rbLetras"));
    // Both radio buttons share one parent widget, so Qt's default auto-exclusivity keeps exactly
    // one of them checked.
    m_numeros->setChecked(true);
    nomesLayout->addWidget(m_numeros);
    nomesLayout->addWidget(m_letras);
    nomesLayout->addStretch(1);
    m_tipo = new QLineEdit(dados);
    m_tipo->setObjectName(QStringLiteral("edtTipoLeito"));
    m_tipo->setMaxLength(30);
    m_tipo->setPlaceholderText(QStringLiteral("Adulto, Infantil, Berço, UTI..."));
    m_previa = new QLabel(dados);
    m_previa->setObjectName(QStringLiteral("lblPrevia"));
    m_previa->setWordWrap(true);
    form->addRow(QStringLiteral("&Quarto:"), m_quarto);
    form->addRow(QStringLiteral("&Primeiro leito:"), m_primeiro);
    form->addRow(QStringLiteral("Q&uantidade de leitos:"), m_quantidade);
    form->addRow(QStringLiteral("&Nome dos leitos:"), m_prefixo);
    form->addRow(QStringLiteral("Identificar por:"), nomes);
    form->addRow(QStringLiteral("&Tipo do leito:"), m_tipo);
    form->addRow(QString(), m_previa);
    layout->addWidget(dados);

    auto *existentes = new QGroupBox(QStringLiteral("Leitos já cadastrados no quarto"), this);
    auto *existentesLayout = new QVBoxLayout(existentes);
    m_leitos = new TQXGrid(existentes);
    m_leitos->setObjectName(QStringLiteral("grdLeitos"));
    m_leitos->setFocusPolicy(Qt::NoFocus);
    m_leitos->setColumns({{QStringLiteral("CD_LEITO"), QStringLiteral("Leito"), 60, GridColumn::Format::Integer},
                          {QStringLiteral("NM_LEITO"), QStringLiteral("Descrição"), 200, GridColumn::Format::Text},
                          {QStringLiteral("TP_LEITO"), QStringLiteral("Tipo"), 120, GridColumn::Format::Text}});
    m_leitos->setMinimumHeight(130);
    existentesLayout->addWidget(m_leitos);
    layout->addWidget(existentes, 1);

    auto *buttons = new QHBoxLayout;
    m_confirmar = new QPushButton(QStringLiteral("&Gerar leitos"), this);
    m_confirmar->setObjectName(QStringLiteral("btnConfirmar"));
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    m_fechar->setObjectName(QStringLiteral("btnFechar"));
    for (QPushButton *b : {m_confirmar, m_cancelar, m_fechar})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_confirmar);
    buttons->addWidget(m_cancelar);
    buttons->addWidget(m_fechar);
    layout->addLayout(buttons);

    ErrorBoundary::connect(m_confirmar, &QPushButton::clicked, this, &TfrmCadQuartoLeitoSequencial::btnConfirmarClick);
    ErrorBoundary::connect(m_cancelar, &QPushButton::clicked, this, &TfrmCadQuartoLeitoSequencial::btnCancelarClick);
    ErrorBoundary::connect(m_fechar, &QPushButton::clicked, this, &QWidget::close);
    // Found and inactive rooms both list their existing beds, so an inactive room's beds are still
    // shown even though confirming will refuse that room.
    ErrorBoundary::connect(m_quarto, &TQXLockup::found, this, &TfrmCadQuartoLeitoSequencial::loadBeds);
    ErrorBoundary::connect(m_quarto, &TQXLockup::inactive, this, &TfrmCadQuartoLeitoSequencial::loadBeds);
    // A missing or cleared room empties the grid, so it never keeps the previous room's beds.
    ErrorBoundary::connect(m_quarto, &TQXLockup::notFound, m_leitos, &TQXGrid::clear);
    ErrorBoundary::connect(m_quarto, &TQXLockup::cleared, m_leitos, &TQXGrid::clear);
    // The preview is rebuilt on every change to the first number, the count, the prefix or the
    // naming mode; the type is not connected because the preview does not show it.
    for (QSpinBox *spin : {m_primeiro, m_quantidade})
        ErrorBoundary::connect(spin, &QSpinBox::valueChanged, this, &TfrmCadQuartoLeitoSequencial::showPreview);
    ErrorBoundary::connect(m_prefixo, &QLineEdit::textChanged, this, &TfrmCadQuartoLeitoSequencial::showPreview);
    // Toggling one radio button also toggles the other, so watching m_letras alone catches a
    // switch in either direction.
    ErrorBoundary::connect(m_letras, &QRadioButton::toggled, this, &TfrmCadQuartoLeitoSequencial::showPreview);

    setTabOrder(m_quarto, m_primeiro);
    setTabOrder(m_primeiro, m_quantidade);
    setTabOrder(m_quantidade, m_prefixo);
    setTabOrder(m_prefixo, m_numeros);
    setTabOrder(m_numeros, m_letras);
    setTabOrder(m_letras, m_tipo);
    setTabOrder(m_tipo, m_confirmar);
    setTabOrder(m_confirmar, m_cancelar);
    setTabOrder(m_cancelar, m_fechar);
    // Fills the preview once at start, because no signal fires before the user changes a value.
    showPreview();
    m_quarto->setFocus();
}

// Reads every input at the moment of the call; the room is the lookup's integer code, which is 0
// or less when no room has been given.
LeitosSequenciais::Pedido TfrmCadQuartoLeitoSequencial::request() const
{
    LeitosSequenciais::Pedido p;
    p.quarto = m_quarto->intCode();
    p.primeiro = m_primeiro->value();
    p.quantidade = m_quantidade->value();
    p.prefixo = m_prefixo->text();
    p.tipo = m_tipo->text();
    p.letras = m_letras->isChecked();
    return p;
}

void TfrmCadQuartoLeitoSequencial::showPreview()
{
    const LeitosSequenciais::Pedido p = request();
    // Example: first 5 with count 3 gives last = 7.
    const int last = p.primeiro + p.quantidade - 1;
    QString names = LeitosSequenciais::name(p, p.primeiro);
    // One bed shows only its own name, two show "first, last", and three or more show "first ...
    // last"; for example, count 3 from 5 shows name(5) + " ... " + name(7).
    if (p.quantidade > 1)
        names += (p.quantidade > 2 ? QStringLiteral(" ... ") : QStringLiteral(", ")) + LeitosSequenciais::name(p, last);
    m_previa->setText(QStringLiteral("Serão criados %1 leito(s), numerados de %2 a %3: %4.")
                          .arg(p.quantidade)
                          .arg(p.primeiro)
                          .arg(last)
                          .arg(names));
}

void TfrmCadQuartoLeitoSequencial::loadBeds()
{
    // Called only from the lookup's found and inactive signals, so the room code is one the lookup
    // has resolved.
    m_leitos->setRows(ConsultasCadastro::bedsOfRoom(services().connection, m_quarto->intCode()));
}

void TfrmCadQuartoLeitoSequencial::btnConfirmarClick()
{
    // The local object lives until the handler returns, on every path including the early returns
    // after a failed check or a declined confirmation.
    ButtonsBusy busy({m_confirmar, m_cancelar, m_fechar});
    LeitosSequenciais leitos(services().connection, services().log);
    // Filled inside the last check's lambda, which captures it by reference, and read there to
    // build the message listing the beds that already exist.
    QList<int> existentes;
    CheckSequence checks(this);
    // The room checks come first, then the naming and range checks, and the database query for
    // existing beds comes last, after all the input checks.
    checks.failIf([this] { return m_quarto->intCode() <= 0; }, QStringLiteral("Informe o quarto, verifique!"), m_quarto)
        .custom([this] { return m_quarto->FindRecord(); }, m_quarto)
        .failIf([this] { return !m_quarto->ActiveRecord(); },
                QStringLiteral("Este quarto encontra-se desativado, verifique!"), m_quarto)
        .failIf([this] { return m_letras->isChecked() && m_quantidade->value() > MaximoComLetras; },
                QStringLiteral("Identificados por letras podem ser criados no máximo %1 leitos, verifique!")
                    .arg(MaximoComLetras),
                m_quantidade)
        .failIf([this] { return m_primeiro->value() + m_quantidade->value() - 1 > MaiorNumeroLeito; },
                QStringLiteral("A numeração dos leitos não pode passar de %1, verifique!").arg(MaiorNumeroLeito),
                m_quantidade)
        .failIf([this] { return m_prefixo->text().trimmed().isEmpty() && !m_letras->isChecked(); },
                QStringLiteral("Informe o nome dos leitos, verifique!"), m_prefixo)
        .problem(
            [&] {
                // An empty list from LeitosSequenciais means none of the requested numbers exists
                // in the room; the empty QString tells the sequence there is no problem.
                existentes = leitos.existing(request());
                if (existentes.isEmpty())
                    return QString();
                QStringList numbers;
                for (int n : std::as_const(existentes))
                    numbers << QString::number(n);
                return QStringLiteral("O quarto %1 já possui o(s) leito(s) %2, verifique!")
                    .arg(m_quarto->intCode())
                    .arg(numbers.join(QStringLiteral(", ")));
            },
            m_primeiro);
    // Any failed check ends the handler here, so nothing is written.
    if (!checks.run())
        return;
    // The confirmation message and the write both use this one Pedido, so what the user confirms
    // is exactly what gets created.
    const LeitosSequenciais::Pedido p = request();
    if (!askToConfirm(
            QStringLiteral("Confirma a criação de %1 leito(s) no quarto %2?").arg(p.quantidade).arg(p.quarto)))
        return;
    // The success message counts the numbers that create() returns, not the requested quantity.
    const QList<int> criados = leitos.create(p);
    Dialogs::information(
        QStringLiteral("%1 leito(s) criado(s) no quarto %2 com sucesso!").arg(criados.size()).arg(p.quarto), {}, this);
    // The grid is reloaded to show the new beds; the form keeps its values and focus returns to
    // the room, ready for the next batch.
    loadBeds();
    CheckSequence::focus(m_quarto);
}

void TfrmCadQuartoLeitoSequencial::btnCancelarClick()
{
    ButtonsBusy busy({m_confirmar, m_cancelar, m_fechar});
    if (!askToConfirm(QStringLiteral("Tem certeza que deseja cancelar?")))
        return;
    // Runs only after the user confirms the cancel.
    clear();
}

// Puts every input back to its constructor default; the preview follows through the spin box, text
// and toggle signals it is connected to.
void TfrmCadQuartoLeitoSequencial::clear()
{
    m_quarto->clear();
    m_leitos->clear();
    m_primeiro->setValue(1);
    m_quantidade->setValue(1);
    m_prefixo->setText(QStringLiteral("Leito"));
    m_numeros->setChecked(true);
    m_tipo->clear();
    CheckSequence::focus(m_quarto);
}

} // namespace corvalis
