/*
 * Transfers an open admission to an emergency-care attendance through one screen. The user loads
 * an admission by typing a code or by searching; admissionExit asks m_transfer to load it, fills
 * the detail boxes and suggests the admission's own date and time as the transfer moment.
 * m_internacao holds the loaded admission, or 0 when none, and request() reads it, so a code must
 * be loaded before saving; btnGravarClick loads a typed code first. Saving validates and confirms
 * through m_transfer, may print the new attendance, warns when the export removal was left
 * pending, and then empties the screen with prepare.
 */
#include "TfrmTransfereInternaProntoAtendimento.h"

#include "TfrmImpProntoAtendimento.h"

#include "CodeFieldKeys.h"
#include "ScreenFields.h"

#include "DischargeScreenQueries.h"
#include "TfrmPesquisaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/ButtonsBusy.h"
#include "ui/CheckSequence.h"
#include "ui/Dialogs.h"
#include "ui/ErrorBoundary.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvalis {

using ScreenFields::lineEdit;

// Built once, on the first call. The list order is the combo's item order, and each code is stored
// as the item's data, which request() reads back.
const QList<std::pair<QString, int>> &TfrmTransfereInternaProntoAtendimento::attendanceTypes()
{
    static const QList<std::pair<QString, int>> types = {
        {QStringLiteral("01 - Remoção"), 1},        {QStringLiteral("02 - Pequena Cirurgia"), 2},
        {QStringLiteral("03 - Terapia"), 3},        {QStringLiteral("04 - Consulta"), 4},
        {QStringLiteral("05 - Exame"), 5},          {QStringLiteral("06 - Atendimento Domiciliar"), 6},
        {QStringLiteral("07 - SADT Internado"), 7}, {QStringLiteral("08 - Quimioterapia"), 8},
        {QStringLiteral("09 - Radioterapia"), 9},   {QStringLiteral("10 - TRS TERAPIA RENAL SUBSTITUTIVA"), 10},
        {QStringLiteral("99 - OUTROS"), 99},
    };
    return types;
}

// The first item is the one prepare selects. The codes do not follow the list order (index 1
// carries code 0), so request() reads the item's data rather than its index.
const QList<std::pair<QString, int>> &TfrmTransfereInternaProntoAtendimento::accidents()
{
    static const QList<std::pair<QString, int>> items = {
        {QStringLiteral("99 - Não"), 99},
        {QStringLiteral("00 - RELAC. AO TRABALHO"), 0},
        {QStringLiteral("01 - Trânsito"), 1},
        {QStringLiteral("02 - Outros"), 2},
    };
    return items;
}

// m_transfer is built with the session's connection and user before the screen exists, and it
// serves every load, validation and confirmation of this screen.
TfrmTransfereInternaProntoAtendimento::TfrmTransfereInternaProntoAtendimento(Session &session, QWidget *parent)
    : TfrmModeloFormInternacao(session, parent)
    , m_transfer(session.conecta(), session.GetUserConnected())
{
    setObjectName(QStringLiteral("frmTransfereInternaProntoAtendimento"));
    setWindowTitle(QStringLiteral("Transferência de internamento para pronto atendimento"));
    buildScreen();
    using C = Recusa::Campo;
    // Pairs each refusal field with the widget that holds it. This is the map that showRefusal in
    // admissionExit works from.
    setFieldMap({{C::Internacao, QXDBEdtBtnCD_INTERNACAO},
                 {C::Data, QXMaskEdtDT_TRANSFERENCIA},
                 {C::Hora, QXMaskEdtHR_TRANSFERENCIA}});
    // Starts from the empty state that follows each save or cancel.
    prepare();
}

void TfrmTransfereInternaProntoAtendimento::buildScreen()
{
    auto *layout = new QVBoxLayout(this);
    auto *cabecalho = new QHBoxLayout;
    QXDBEdtBtnCD_INTERNACAO = new QLineEdit(this);
    QXDBEdtBtnCD_INTERNACAO->setObjectName(QStringLiteral("QXDBEdtBtnCD_INTERNACAO"));
    // Accepts at most nine digits, so toInt on this text cannot overflow an int.
    QXDBEdtBtnCD_INTERNACAO->setValidator(new QIntValidator(0, 999999999, QXDBEdtBtnCD_INTERNACAO));
    QXDBEdtBtnCD_INTERNACAO->setMaximumWidth(110);
    btnPesquisaInternacao = new QToolButton(this);
    btnPesquisaInternacao->setObjectName(QStringLiteral("btnPesquisaInternacao"));
    btnPesquisaInternacao->setText(QStringLiteral("..."));
    btnPesquisaInternacao->setFocusPolicy(Qt::NoFocus);
    cabecalho->addWidget(new QLabel(QStringLiteral("Internação:"), this));
    cabecalho->addWidget(QXDBEdtBtnCD_INTERNACAO);
    cabecalho->addWidget(btnPesquisaInternacao);
    cabecalho->addStretch();
    layout->addLayout(cabecalho);

    auto *dados = new QGroupBox(this);
    auto *grid = new QGridLayout(dados);
    // Each pair holds a column of the details row and its label. The box is named "edt" plus the
    // column, so NM_PACIENTE gives edtNM_PACIENTE.
    const std::pair<const char *, QString> campos[] = {
        {"NM_PACIENTE", QStringLiteral("Cliente:")},
        {"DT_NASCIMENTO", QStringLiteral("Nascimento:")},
        {"SEXO", QStringLiteral("Sexo:")},
        {"BAIRRO", QStringLiteral("Bairro:")},
        {"ENDERECO", QStringLiteral("Endereço:")},
        {"NM_CIDADE", QStringLiteral("Cidade:")},
        {"DT_INTERNACAO", QStringLiteral("Data/hora:")},
        {"CD_PRONTUARIO", QStringLiteral("Prontuário:")},
        {"NM_CONVENIO", QStringLiteral("Convênio:")},
        {"NM_ESPECIALIDADE", QStringLiteral("Especialidade:")},
        {"NM_MEDICO", QStringLiteral("Médico:")},
        {"NM_SETOR", QStringLiteral("Setor:")},
        {"NM_TIPO_APOSENTO", QStringLiteral("Tipo Aposento:")},
        {"CD_QUARTO", QStringLiteral("Quarto:")},
        {"NM_QUARTO", QStringLiteral("Descrição do Quarto:")},
        {"LEITO", QStringLiteral("Leito:")},
        {"NM_LEITO", QStringLiteral("Descrição do Leito:")},
    };
    int i = 0;
    for (const auto &[coluna, rotulo] : campos) {
        QLineEdit *edit = lineEdit(dados, QByteArray(QByteArray("edt") + coluna).constData());
        // Two pairs to a grid row: i = 3 gives row 1, label in column 2 and box in column 3. The
        // 17 entries fill rows 0 to 8, and the last row holds only a left pair.
        grid->addWidget(new QLabel(rotulo, dados), i / 2, (i % 2) * 2);
        grid->addWidget(edit, i / 2, (i % 2) * 2 + 1);
        // The column name kept here is the key admissionExit uses to read the value for this box.
        m_details.append({QString::fromLatin1(coluna), edit});
        ++i;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    layout->addWidget(dados);

    auto *entrada = new QGridLayout;
    QXMaskEdtDT_TRANSFERENCIA = new TQXMaskEdit(TQXMaskEdit::MascaraData, this);
    QXMaskEdtDT_TRANSFERENCIA->setObjectName(QStringLiteral("QXMaskEdtDT_TRANSFERENCIA"));
    QXMaskEdtHR_TRANSFERENCIA = new TQXMaskEdit(TQXMaskEdit::MascaraHora, this);
    QXMaskEdtHR_TRANSFERENCIA->setObjectName(QStringLiteral("QXMaskEdtHR_TRANSFERENCIA"));
    cbxTipoAtendimento = new QComboBox(this);
    cbxTipoAtendimento->setObjectName(QStringLiteral("cbxTipoAtendimento"));
    for (const auto &[texto, codigo] : attendanceTypes())
        cbxTipoAtendimento->addItem(texto, codigo);
    cbxAcidenteTrabalho = new QComboBox(this);
    cbxAcidenteTrabalho->setObjectName(QStringLiteral("cbxAcidenteTrabalho"));
    for (const auto &[texto, codigo] : accidents())
        cbxAcidenteTrabalho->addItem(texto, codigo);
    chkGerarImpresso = new QCheckBox(QStringLiteral("Gerar impresso"), this);
    chkGerarImpresso->setObjectName(QStringLiteral("chkGerarImpresso"));
    entrada->addWidget(new QLabel(QStringLiteral("Data/Hora da transf.:"), this), 0, 0);
    entrada->addWidget(QXMaskEdtDT_TRANSFERENCIA, 0, 1);
    entrada->addWidget(QXMaskEdtHR_TRANSFERENCIA, 0, 2);
    entrada->addWidget(new QLabel(QStringLiteral("Tipo de Atendimento:"), this), 1, 0);
    entrada->addWidget(cbxTipoAtendimento, 1, 1, 1, 2);
    entrada->addWidget(new QLabel(QStringLiteral("Acidente de Trabalho:"), this), 2, 0);
    entrada->addWidget(cbxAcidenteTrabalho, 2, 1, 1, 2);
    entrada->addWidget(chkGerarImpresso, 3, 1, 1, 2);
    entrada->setColumnStretch(3, 1);
    layout->addLayout(entrada);
    layout->addLayout(
        ScreenFields::buttons(this, btnGravar, btnCancelar, QStringLiteral("&Gravar"), QStringLiteral("&Cancelar")));
    layout->addStretch();

    ErrorBoundary::connect(btnPesquisaInternacao, &QToolButton::clicked, this, [this] { openAdmissionSearch(); });
    ErrorBoundary::connect(btnGravar, &QPushButton::clicked, this, [this] { btnGravarClick(); });
    ErrorBoundary::connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
    // The first callback opens the admission search and the second loads the code typed in the
    // field.
    new CodeFieldKeys(
        QXDBEdtBtnCD_INTERNACAO, [this] { openAdmissionSearch(); }, [this] { admissionExit(); });
}

// Resetting m_internacao to 0 means the next admissionExit reloads even the same code instead of
// skipping it as already loaded.
void TfrmTransfereInternaProntoAtendimento::clearDetails()
{
    m_internacao = 0;
    for (const auto &[coluna, edit] : m_details)
        edit->clear();
}

void TfrmTransfereInternaProntoAtendimento::prepare()
{
    QXDBEdtBtnCD_INTERNACAO->clear();
    clearDetails();
    const QDateTime agora = QDateTime::currentDateTime();
    QXMaskEdtDT_TRANSFERENCIA->setDate(agora.date());
    QXMaskEdtHR_TRANSFERENCIA->setTime(agora.time());
    // With no attendance type selected, request() sends 0 until the user picks one.
    cbxTipoAtendimento->setCurrentIndex(-1);
    cbxAcidenteTrabalho->setCurrentIndex(0);
    CheckSequence::focus(QXDBEdtBtnCD_INTERNACAO);
}

void TfrmTransfereInternaProntoAtendimento::openAdmissionSearch()
{
    // Only a search that returns true goes on to load the code it placed in the field. Focus
    // returns to the field either way.
    if (TfrmPesquisaInternacao::search(session(), this, TTipoResult::trInternacao, QXDBEdtBtnCD_INTERNACAO,
                                       TPesquisaInternadoTF::tpiInternado))
        admissionExit();
    CheckSequence::focus(QXDBEdtBtnCD_INTERNACAO);
}

void TfrmTransfereInternaProntoAtendimento::admissionExit()
{
    // Text that is empty, zero or not a number gives 0, and that opens the search instead of a
    // load.
    const int codigo = QXDBEdtBtnCD_INTERNACAO->text().trimmed().toInt();
    if (codigo <= 0) {
        openAdmissionSearch();
        return;
    }
    // A code that is already loaded is not reloaded, so a transfer date or time the user changed
    // is kept.
    if (codigo == m_internacao)
        return;
    const EmergencyTransferLoad l = m_transfer.load(codigo);
    // The details are cleared and m_internacao is reset before the outcome is checked, so a failed
    // load leaves no admission loaded.
    clearDetails();
    if (!l.details.encontrada) {
        Dialogs::information(l.refusal->mensagem, {}, this);
        // prepare also empties the code field, so the screen returns to its empty state.
        prepare();
        return;
    }
    // The detail boxes come from a separate query on the main connection. Its first row is used.
    const RowSet d = DischargeScreenQueries(session().conecta().SQLCnPrincipal()).details(codigo);
    for (const auto &[coluna, edit] : m_details) {
        const QVariant valor = d.value(0, coluna);
        // The two date columns are formatted as dates, and every other column is shown as trimmed
        // text.
        if (coluna == u"DT_INTERNACAO")
            edit->setText(DateTimeText::formatDateTime(valor.toDateTime()));
        else if (coluna == u"DT_NASCIMENTO")
            edit->setText(DateTimeText::formatDate(valor.toDate()));
        else
            edit->setText(valor.toString().trimmed());
    }
    // m_internacao is set only after the details are shown. The suggested transfer moment is the
    // admission's own date and time.
    m_internacao = codigo;
    QXMaskEdtDT_TRANSFERENCIA->setDate(l.details.dtInternacao.date());
    QXMaskEdtHR_TRANSFERENCIA->setTime(l.details.dtInternacao.time());
    // Answering no (the default answer) only moves focus back to the code field. The admission
    // stays loaded.
    if (l.askDischarged
        && !Dialogs::question(EmergencyCareTransfer::DischargedQuestion, EmergencyCareTransfer::DischargedTitle, this,
                              Dialogs::Answer::No))
        CheckSequence::focus(QXDBEdtBtnCD_INTERNACAO);
    // A load can find the admission and still refuse it. The refusal is shown after the details,
    // so the refused admission stays visible.
    if (l.refusal)
        showRefusal(*l.refusal);
}

EmergencyTransferRequest TfrmTransfereInternaProntoAtendimento::request() const
{
    EmergencyTransferRequest r;
    r.admission = m_internacao;
    r.moment = TypedMoment::read(QXMaskEdtDT_TRANSFERENCIA->text(), QXMaskEdtHR_TRANSFERENCIA->text());
    // When no item is selected the code is 0; after prepare, index -1 gives an attendance type of
    // 0.
    r.attendanceType = cbxTipoAtendimento->currentIndex() < 0 ? 0 : cbxTipoAtendimento->currentData().toInt();
    r.accident = cbxAcidenteTrabalho->currentIndex() < 0 ? 0 : cbxAcidenteTrabalho->currentData().toInt();
    return r;
}

void TfrmTransfereInternaProntoAtendimento::btnGravarClick()
{
    // A code typed but not yet loaded is loaded first, as leaving its field
    // would.
    const int codigo = QXDBEdtBtnCD_INTERNACAO->text().trimmed().toInt();
    // If the load fails, m_internacao stays 0 and no longer equals the typed code, so nothing is
    // saved. An empty field skips this step and goes to validation with m_internacao as it stands.
    if (codigo > 0 && codigo != m_internacao) {
        admissionExit();
        if (m_internacao != codigo)
            return;
    }
    const EmergencyTransferRequest r = request();
    EmergencyTransferResult resultado;
    // The validation comes first and the confirming step second. resultado is captured by
    // reference, so the printing and the warning below see the attendance code and the export
    // state it returned.
    if (!confirmStep(
            {btnGravar}, [&] { return m_transfer.validate(r); },
            [&] {
                resultado = m_transfer.confirm(r);
                return true;
            }))
        return;
    // The success message comes before the printing and before the export warning.
    Dialogs::information(EmergencyCareTransfer::SuccessMessage, {}, this);
    if (chkGerarImpresso->isChecked()) {
        // The transfer is stored: a printing failure is told, not undone.
        ErrorBoundary::run(this, [&] {
            TfrmImpProntoAtendimento form(session(), this);
            form.ImprimeProntoAtendimento(resultado.attendanceCode, true);
        });
    }
    // The transfer is already stored at this point. The warning carries the export failure text
    // returned in resultado.
    if (resultado.exportRemovalPending)
        Dialogs::warning(QStringLiteral("A transferência foi gravada, mas a conta desta internação não pôde ser "
                                        "retirada do faturamento SUS agora:\r\n%1\r\nA retirada ficou pendente e "
                                        "será concluída na próxima sincronização.")
                             .arg(resultado.exportFailure),
                         windowTitle(), this);
    // Resets the screen after a save, whether or not printing or the export step failed.
    prepare();
}

void TfrmTransfereInternaProntoAtendimento::btnCancelarClick()
{
    bool cancelar = false;
    {
        // The busy state covers only the question, so it is released before prepare runs.
        ButtonsBusy busy({btnCancelar});
        cancelar = Dialogs::question(EmergencyCareTransfer::CancelQuestion, {}, this);
    }
    if (cancelar)
        prepare();
}

} // namespace corvalis
