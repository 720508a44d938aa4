/*
 * Builds and runs the modal admission pick dialog. A patient reaches loadPatient in one of two
 * ways: through the lookup's found signal, or through searchPatient after the patient search.
 * loadPatient fills the patient details and the admission list and makes the first row current.
 * Every cursor move then calls showDetails, which asks the query for that admission's room, bed
 * and doctor. choose writes the chosen CD_INTERNAMENTO into the target widget through SearchTarget
 * and closes; search runs the whole dialog on the stack and reports whether a code above zero was
 * chosen.
 */
#include "TfrmPesquisaInternacao.h"

#include "services/BaseServices.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/CheckSequence.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXGrid.h"
#include "ui/controls/TQXLockup.h"
#include "ui/search/SearchTarget.h"
#include "ui/search/TfrmPesquisaClientesNovo.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// A null or unconvertible value gives an invalid QDate and so empty text; for example, the date
// 1980-03-07 becomes "07/03/1980".
QString textoData(const QVariant &valor)
{
    const QDate data = valor.toDate();
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

TfrmPesquisaInternacao::TfrmPesquisaInternacao(Session &session, QWidget *owner, TTipoResult tipo, QWidget *alvo,
                                               TPesquisaInternadoTF filtro)
    : QDialog(owner)
    , m_session(session)
    , m_query(session.services().connection)
    , m_tipo(tipo)
    , m_alvo(alvo)
{
    setObjectName(QStringLiteral("frmPesquisaInternacao"));
    setWindowTitle(QStringLiteral("Pesquisa de internações"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    // Patient: which patients F6 offers, and the patient's code.
    auto *topo = new QHBoxLayout;
    auto *grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("rgTipoPesquisa"));
    auto *radios = new QVBoxLayout(grupo);
    m_rbInternados = new QRadioButton(QStringLiteral("Clientes internados"), grupo);
    m_rbInternados->setObjectName(QStringLiteral("rbClientesInternados"));
    m_rbTodos = new QRadioButton(QStringLiteral("Todos os clientes"), grupo);
    m_rbTodos->setObjectName(QStringLiteral("rbTodosClientes"));
    radios->addWidget(m_rbInternados);
    radios->addWidget(m_rbTodos);
    (AdmissionSearchQuery::itemRadio(filtro) == 0 ? m_rbInternados : m_rbTodos)->setChecked(true);
    topo->addWidget(grupo);

    auto *cliente = new QVBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Cliente:"), this);
    m_lkpCliente = new TQXLockup(session.services().connection, AdmissionSearchQuery::patientLookup(), this);
    m_lkpCliente->setObjectName(QStringLiteral("QXLkpREGISTRO"));
    // The lookup's search request is routed to searchPatient, so the radio's filter applies to it.
    m_lkpCliente->setSearchHandler([this] { searchPatient(); });
    rotulo->setBuddy(m_lkpCliente->codeEdit());
    cliente->addWidget(rotulo);
    cliente->addWidget(m_lkpCliente);
    cliente->addStretch(1);
    topo->addLayout(cliente, 1);
    layout->addLayout(topo);

    // The patient's details.
    auto *dados = new QGroupBox(this);
    auto *dadosForm = new QFormLayout(dados);
    auto *linha1 = new QHBoxLayout;
    m_nascimento = readOnlyField(QStringLiteral("edtNASCIMENTO"));
    m_prontuario = readOnlyField(QStringLiteral("edtPRONTUARIO"));
    m_sexo = readOnlyField(QStringLiteral("edtSEXO"));
    linha1->addWidget(m_nascimento);
    linha1->addWidget(new QLabel(QStringLiteral("Prontuário:"), dados));
    linha1->addWidget(m_prontuario);
    linha1->addWidget(new QLabel(QStringLiteral("Sexo:"), dados));
    linha1->addWidget(m_sexo);
    dadosForm->addRow(QStringLiteral("Nascimento:"), linha1);
    auto *linha2 = new QHBoxLayout;
    m_cpf = readOnlyField(QStringLiteral("edtCPF_CLI"));
    m_documento = readOnlyField(QStringLiteral("edtCGC"));
    linha2->addWidget(m_cpf);
    linha2->addWidget(new QLabel(QStringLiteral("Documento:"), dados));
    linha2->addWidget(m_documento);
    dadosForm->addRow(QStringLiteral("CPF:"), linha2);
    m_pai = readOnlyField(QStringLiteral("edtPAI"));
    m_mae = readOnlyField(QStringLiteral("edtMAE"));
    dadosForm->addRow(QStringLiteral("Pai:"), m_pai);
    dadosForm->addRow(QStringLiteral("Mãe:"), m_mae);
    layout->addWidget(dados);

    // The patient's admissions, newest first.
    using F = GridColumn::Format;
    m_lista = new TQXGrid(this);
    m_lista->setObjectName(QStringLiteral("grdInternacoes"));
    m_lista->setColumns({{QStringLiteral("CD_INTERNAMENTO"), QStringLiteral("Internamento"), 90, F::Integer},
                         {QStringLiteral("DT_INTERNACAO"), QStringLiteral("Data"), 115, F::DateTime},
                         {QStringLiteral("NM_CONVENIO"), QStringLiteral("Convênio"), 180, F::Text},
                         {QStringLiteral("NM_ESPECIALIDADE"), QStringLiteral("Especialidade"), 180, F::Text},
                         {QStringLiteral("DT_ALTA"), QStringLiteral("Alta"), 115, F::DateTime}});
    // Lets eventFilter see double clicks on the list area.
    m_lista->viewport()->installEventFilter(this);
    layout->addWidget(m_lista, 1);

    // The admission under the cursor.
    auto *detalhes = new QGroupBox(this);
    auto *detalhesForm = new QFormLayout(detalhes);
    m_setor = readOnlyField(QStringLiteral("edtSETOR"));
    m_tipoAposento = readOnlyField(QStringLiteral("edtTIPO_APOSENTO"));
    m_tipoLeito = readOnlyField(QStringLiteral("edtTIPO_LEITO"));
    m_medico = readOnlyField(QStringLiteral("edtMEDICO"));
    m_quarto = readOnlyField(QStringLiteral("edtCD_QUARTO"));
    m_leito = readOnlyField(QStringLiteral("edtLEITO"));
    m_nmQuarto = readOnlyField(QStringLiteral("edtNM_QUARTO"));
    m_nmLeito = readOnlyField(QStringLiteral("edtNM_LEITO"));
    detalhesForm->addRow(QStringLiteral("Setor:"), m_setor);
    detalhesForm->addRow(QStringLiteral("Tipo de aposento:"), m_tipoAposento);
    detalhesForm->addRow(QStringLiteral("Tipo de leito:"), m_tipoLeito);
    detalhesForm->addRow(QStringLiteral("Médico:"), m_medico);
    auto *quartoLeito = new QHBoxLayout;
    quartoLeito->addWidget(m_quarto);
    quartoLeito->addWidget(new QLabel(QStringLiteral("Leito:"), detalhes));
    quartoLeito->addWidget(m_leito);
    quartoLeito->addStretch(1);
    detalhesForm->addRow(QStringLiteral("Quarto:"), quartoLeito);
    detalhesForm->addRow(QStringLiteral("Descrição do Quarto:"), m_nmQuarto);
    detalhesForm->addRow(QStringLiteral("Descrição do Leito:"), m_nmLeito);
    layout->addWidget(detalhes);

    // Each code the lookup resolves reloads the patient, including the patient already on screen.
    ErrorBoundary::connect(m_lkpCliente, &TQXLockup::found, this,
                           [this](const QVariant &codigo) { loadPatient(codigo.toInt()); });
    // Every change of the current row in the list refreshes the admission detail fields.
    ErrorBoundary::connect(m_lista, &TQXGrid::currentRowChanged, this, &TfrmPesquisaInternacao::showDetails);
    ErrorBoundary::connect(m_lista, &TQXGrid::chosenRow, this, &TfrmPesquisaInternacao::choose);

    setTabOrder(m_lkpCliente, m_lista);
    resize(720, 640);
    // An ordinary window of its own, over the middle of the desktop.
    if (const QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    CheckSequence::focus(m_lkpCliente->codeEdit());
}

TfrmPesquisaInternacao::~TfrmPesquisaInternacao() = default;

bool TfrmPesquisaInternacao::search(Session &session, QWidget *owner, TTipoResult tipo, QWidget *alvo,
                                    TPesquisaInternadoTF filtro)
{
    // The dialog lives on the stack. exec blocks until choose accepts or the window is closed, and
    // the chosen code is read before the object is destroyed.
    TfrmPesquisaInternacao pesquisa(session, owner, tipo, alvo, filtro);
    pesquisa.exec();
    // Closing without a pick leaves m_escolhida at 0, so the result is false.
    return pesquisa.chosenAdmission() > 0;
}

QLineEdit *TfrmPesquisaInternacao::readOnlyField(const QString &nome)
{
    auto *campo = new QLineEdit(this);
    campo->setObjectName(nome);
    campo->setReadOnly(true);
    // NoFocus keeps these display fields out of keyboard focus, so Tab moves only between the
    // editable controls.
    campo->setFocusPolicy(Qt::NoFocus);
    return campo;
}

void TfrmPesquisaInternacao::searchPatient()
{
    TfrmPesquisaClientesNovo::Opcoes opcoes;
    opcoes.alvoCliente = m_lkpCliente;
    opcoes.filtro
        = TFiltroPesquisaCliente(AdmissionSearchQuery::patientSearchFilter(m_rbInternados->isChecked() ? 0 : 1));
    TfrmPesquisaClientesNovo::search(m_session, this, opcoes);
    // The chosen code was looked up as it was written into the field, which
    // loaded the patient when it is active.
    const int registro = m_lkpCliente->intCode();
    // found has already set m_cliente for a code it resolved, so the comparison skips a second
    // load. A code of 0 or below, or an inactive record, loads nothing.
    if (registro > 0 && m_lkpCliente->ActiveRecord() && registro != m_cliente)
        loadPatient(registro);
}

void TfrmPesquisaInternacao::loadPatient(int registro)
{
    // Recorded before the queries run, so the comparison in searchPatient matches this patient.
    m_cliente = registro;
    const RowSet cliente = m_query.patient(registro);
    // Reads a column from the header's first row. When there is no row, every field gets a null
    // QVariant and shows empty text.
    const auto value = [&cliente](const char *coluna) {
        return cliente.isEmpty() ? QVariant() : cliente.value(0, QString::fromLatin1(coluna));
    };
    m_nascimento->setText(textoData(value("NASCIMENTO")));
    m_prontuario->setText(value("PRONTUARIO").toString());
    m_cpf->setText(value("CPF_CLI").toString());
    m_documento->setText(value("CGC").toString());
    m_sexo->setText(value("SEXO").toString());
    m_pai->setText(value("PAI").toString());
    m_mae->setText(value("MAE").toString());

    // The new rows replace the previous patient's admissions. An empty list clears the details;
    // otherwise the first row becomes current.
    m_lista->setRows(m_query.admissions(registro));
    if (m_lista->isEmpty())
        clearDetails();
    else
        m_lista->setCurrentRowIndex(0);
    // Refreshes the details directly rather than relying only on the currentRowChanged connection.
    showDetails();
    // After the lookup has finished moving on from the patient field.
    QTimer::singleShot(0, m_lista, [lista = m_lista] { lista->setFocus(); });
}

void TfrmPesquisaInternacao::showDetails()
{
    const int linha = m_lista->currentRowIndex();
    // With no current row (-1), the details are cleared.
    if (linha < 0) {
        clearDetails();
        return;
    }
    // The details are fetched from the query by admission code, not read from the grid row.
    const AdmissionSearchQuery::Detalhes d
        = m_query.details(m_lista->value(linha, QStringLiteral("CD_INTERNAMENTO")).toInt());
    // An admission with no detail row clears the panel instead of leaving the previous admission's
    // values on screen.
    if (!d.encontrada) {
        clearDetails();
        return;
    }
    m_setor->setText(d.setor);
    m_tipoAposento->setText(d.tipoAposento);
    m_tipoLeito->setText(d.tipoLeito);
    m_medico->setText(d.medico);
    // A room or bed number of 0 or below shows as empty. For example, quarto 0 gives "" and quarto
    // 12 gives "12".
    m_quarto->setText(d.quarto > 0 ? QString::number(d.quarto) : QString());
    m_leito->setText(d.leito > 0 ? QString::number(d.leito) : QString());
    m_nmQuarto->setText(d.nmQuarto);
    m_nmLeito->setText(d.nmLeito);
}

void TfrmPesquisaInternacao::clearDetails()
{
    for (QLineEdit *campo : {m_setor, m_tipoAposento, m_tipoLeito, m_medico, m_quarto, m_leito, m_nmQuarto, m_nmLeito})
        campo->clear();
}

void TfrmPesquisaInternacao::choose()
{
    const int linha = m_lista->currentRowIndex();
    // With no current row, nothing is written and m_escolhida keeps its value, yet the dialog
    // still closes.
    if (linha >= 0) {
        m_escolhida = m_lista->value(linha, QStringLiteral("CD_INTERNAMENTO")).toInt();
        // m_alvo is a QPointer, so a target widget destroyed while the dialog was open arrives
        // here as null.
        SearchTarget::write(m_alvo, m_escolhida);
    }
    accept();
}

bool TfrmPesquisaInternacao::eventFilter(QObject *watched, QEvent *event)
{
    // A double click on an empty list closes the window too (on a row the
    // grid itself reports the choice).
    if (watched == m_lista->viewport() && event->type() == QEvent::MouseButtonDblClick && m_lista->isEmpty()) {
        choose();
        // The event is consumed so the viewport does not process it as well; every other event
        // goes to the base filter.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace corvalis
