/*
 * MDI screen that keeps a daily rate for each pair of room type and insurer through RoomTypeRates.
 * The type lookup selects which rates the grid lists, and the insurer lookup loads the stored rate
 * into the value field. "Adicionar" saves the pair, while the grid's context menu either loads the
 * selected row for editing or deletes it. After each change, prepareNew and then loadGrid reset
 * the insurer and value and refresh the grid. A refusal shows its dialog and moves focus to the
 * field it names.
 */
#include "TfrmConfValorTipoQuarto.h"

#include "RoomTypeRates.h"
#include "db/Connection.h"
#include "services/BaseServices.h"
#include "services/OperacaoRecusada.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace corvalis {

namespace {

QLocale brazil()
{
    // Brazilian Portuguese formatting: comma decimals and dot grouping, so 1234.5 reads
    // "1.234,50".
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

TfrmConfValorTipoQuarto::TfrmConfValorTipoQuarto(Session &session, QWidget *parent)
    : TfrmModeloMdiChild(session, parent)
    , m_rates(std::make_unique<RoomTypeRates>(services().connection, session.GetUserConnected()))
{
    setObjectName(QStringLiteral("frmConfValorTipoQuarto"));
    setWindowTitle(QStringLiteral("Configuração de valor por tipo de aposento"));
    Connection &c = services().connection;
    auto *layout = new QVBoxLayout(this);
    auto *campos = new QGridLayout;
    QXLkpCD_TP_QUARTO = new TQXLockup(c, RoomTypeRates::roomTypeLookup(), this);
    QXLkpCD_TP_QUARTO->setObjectName(QStringLiteral("QXLkpCD_TP_QUARTO"));
    QXLkpCD_CONVENIO = new TQXLockup(c, RoomTypeRates::insurerLookup(), this);
    QXLkpCD_CONVENIO->setObjectName(QStringLiteral("QXLkpCD_CONVENIO"));
    edtVALOR = new QLineEdit(this);
    edtVALOR->setObjectName(QStringLiteral("edtVALOR"));
    edtVALOR->setAlignment(Qt::AlignRight);
    btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnAdicionar->setAutoDefault(false);
    campos->addWidget(new QLabel(QStringLiteral("Tipo de aposento:"), this), 0, 0);
    campos->addWidget(QXLkpCD_TP_QUARTO, 0, 1, 1, 2);
    campos->addWidget(new QLabel(QStringLiteral("Convênio:"), this), 1, 0);
    campos->addWidget(QXLkpCD_CONVENIO, 1, 1, 1, 2);
    campos->addWidget(new QLabel(QStringLiteral("Valor da diária:"), this), 2, 0);
    campos->addWidget(edtVALOR, 2, 1);
    campos->addWidget(btnAdicionar, 2, 2, Qt::AlignLeft);
    campos->setColumnStretch(2, 1);
    layout->addLayout(campos);

    grdValores = new TQXGrid(this);
    grdValores->setObjectName(QStringLiteral("grdValores"));
    grdValores->setColumns({{QStringLiteral("CONVENIO"), QStringLiteral("Convênio"), 440, GridColumn::Format::Text},
                            {QStringLiteral("VALOR"), QStringLiteral("Valor"), 50, GridColumn::Format::Money}});
    actEditar = new QAction(QStringLiteral("Editar"), grdValores);
    actEditar->setObjectName(QStringLiteral("actEditar"));
    actExcluir = new QAction(QStringLiteral("Excluir"), grdValores);
    actExcluir->setObjectName(QStringLiteral("actExcluir"));
    grdValores->addAction(actEditar);
    grdValores->addAction(actExcluir);
    // Right-clicking the grid shows the Editar and Excluir actions added to it.
    grdValores->setContextMenuPolicy(Qt::ActionsContextMenu);
    layout->addWidget(grdValores, 1);

    setTabOrder(QXLkpCD_TP_QUARTO, QXLkpCD_CONVENIO);
    setTabOrder(QXLkpCD_CONVENIO, edtVALOR);
    setTabOrder(edtVALOR, btnAdicionar);
    setTabOrder(btnAdicionar, grdValores);

    ErrorBoundary::connect(QXLkpCD_TP_QUARTO, &TQXLockup::found, this, [this] { roomTypeFound(); });
    ErrorBoundary::connect(QXLkpCD_CONVENIO, &TQXLockup::found, this, [this] { insurerFound(); });
    ErrorBoundary::connect(btnAdicionar, &QPushButton::clicked, this, &TfrmConfValorTipoQuarto::btnAdicionarClick);
    ErrorBoundary::connect(actEditar, &QAction::triggered, this, &TfrmConfValorTipoQuarto::actEditarExecute);
    ErrorBoundary::connect(actExcluir, &QAction::triggered, this, &TfrmConfValorTipoQuarto::actExcluirExecute);

    resize(560, 420);
    // No type is chosen yet, so loadGrid clears the grid and disables both actions.
    prepareNew();
    loadGrid();
    CheckSequence::focus(QXLkpCD_TP_QUARTO);
}

TfrmConfValorTipoQuarto::~TfrmConfValorTipoQuarto() = default;

QString TfrmConfValorTipoQuarto::valueText(double amount)
{
    // Always two decimals: 0 gives "0,00".
    return brazil().toString(amount, 'f', 2);
}

double TfrmConfValorTipoQuarto::typedValue() const
{
    QString texto = edtVALOR->text().trimmed();
    // The currency sign and spaces are removed first: "R$ 1.234,56" becomes "1.234,56" and then
    // 1234.56. An empty field gives 0, and unparseable text gives NaN, which is left for
    // RoomTypeRates::validate to refuse.
    texto.remove(QStringLiteral("R$")).remove(QLatin1Char(' '));
    if (texto.isEmpty())
        return 0;
    bool ok = false;
    const double v = brazil().toDouble(texto, &ok);
    return ok ? v : std::numeric_limits<double>::quiet_NaN();
}

void TfrmConfValorTipoQuarto::prepareNew()
{
    // A new rate starts at 0 for the type and no insurer yet.
    QXLkpCD_CONVENIO->clear();
    edtVALOR->setText(valueText(0));
}

void TfrmConfValorTipoQuarto::loadGrid()
{
    const int typeCode = QXLkpCD_TP_QUARTO->intCode();
    // A typed code that matched no type leaves the grid empty instead of listing rates for it.
    if (typeCode > 0 && QXLkpCD_TP_QUARTO->isFound())
        grdValores->setRows(m_rates->rates(typeCode));
    else
        grdValores->clear();
    // The actions are disabled on an empty grid; their handlers also check for a selected row.
    actEditar->setEnabled(!grdValores->isEmpty());
    actExcluir->setEnabled(!grdValores->isEmpty());
}

void TfrmConfValorTipoQuarto::roomTypeFound()
{
    prepareNew();
    loadGrid();
    CheckSequence::focus(QXLkpCD_CONVENIO->codeEdit());
}

void TfrmConfValorTipoQuarto::insurerFound()
{
    // When no rate is stored for the pair, the field shows "0,00".
    const auto stored = m_rates->value(QXLkpCD_TP_QUARTO->intCode(), QXLkpCD_CONVENIO->intCode());
    edtVALOR->setText(valueText(stored.value_or(0)));
}

QWidget *TfrmConfValorTipoQuarto::focusFor(int campo) const
{
    // The field arrives as an int and is cast back; any field other than the type and insurer,
    // including Nenhum, focuses the value field.
    switch (static_cast<Recusa::Campo>(campo)) {
    case Recusa::Campo::TipoQuarto:
        return QXLkpCD_TP_QUARTO->codeEdit();
    case Recusa::Campo::Convenio:
        return QXLkpCD_CONVENIO->codeEdit();
    default:
        return edtVALOR;
    }
}

void TfrmConfValorTipoQuarto::btnAdicionarClick()
{
    ButtonsBusy ocupado({btnAdicionar});
    // A lookup whose code matched nothing sends 0, so validation refuses it rather than saving
    // under a code with no record.
    const int typeCode = QXLkpCD_TP_QUARTO->isFound() ? QXLkpCD_TP_QUARTO->intCode() : 0;
    const int insurerCode = QXLkpCD_CONVENIO->isFound() ? QXLkpCD_CONVENIO->intCode() : 0;
    // Only refusals are handled here; any other exception, such as a database error, leaves this
    // method.
    try {
        m_rates->save(typeCode, insurerCode, typedValue());
    } catch (const OperacaoRecusada &recusada) {
        Dialogs::recusa(recusada.recusa(), this);
        CheckSequence::focus(focusFor(static_cast<int>(recusada.recusa().campo)));
        return;
    }
    // Reached only after a successful save.
    prepareNew();
    loadGrid();
    CheckSequence::focus(QXLkpCD_CONVENIO->codeEdit());
}

void TfrmConfValorTipoQuarto::actEditarExecute()
{
    if (grdValores->isEmpty() || grdValores->currentRowIndex() < 0)
        return;
    // Loads the selected row's insurer into the lookup, looks it up and shows its stored value;
    // pressing "Adicionar" again then overwrites that rate.
    QXLkpCD_CONVENIO->setCode(grdValores->currentValue(QStringLiteral("CD_CONVENIO")));
    QXLkpCD_CONVENIO->FindRecord(false);
    insurerFound();
    CheckSequence::focus(QXLkpCD_CONVENIO->codeEdit());
}

void TfrmConfValorTipoQuarto::actExcluirExecute()
{
    if (grdValores->isEmpty() || grdValores->currentRowIndex() < 0)
        return;
    // The confirmation defaults to No.
    if (!Dialogs::question(RoomTypeRates::PerguntaExcluir, RoomTypeRates::TituloExcluir, this, Dialogs::Answer::No))
        return;
    // The row the clerk selected, whatever insurer the field shows.
    m_rates->remove(QXLkpCD_TP_QUARTO->intCode(), grdValores->currentValue(QStringLiteral("CD_CONVENIO")).toInt());
    // The result of remove is not used; the screen resets whether or not the row was still there.
    prepareNew();
    loadGrid();
    CheckSequence::focus(QXLkpCD_CONVENIO->codeEdit());
}

} // namespace corvalis
