#pragma once

#include "ExamRequests.h"
#include "TfrmModeloFormInternacao.h"

#include <functional>

class QAction;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace corvalis {

class TQXGrid;
class TQXLockup;

// "Solicitação de exames dos internados": the exams requested for an
// admitted patient, built as a list in memory and written as a whole on
// "Confirmar" (in one transaction), then the request form is printed. A
// failed write keeps the list on the screen.
class TfrmSolicitacaoExamesInternacao : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    // Prints the request form: session, owner, attendance, external-attendance
    // kind, insurer, print flag. The program installs the report engine's;
    // without one nothing prints.
    using RequestPrinter
        = std::function<void(Session &session, QWidget *owner, int atendimento, int tipo, int convenio, bool imprimir)>;
    static void setRequestPrinter(RequestPrinter printer);

    TfrmSolicitacaoExamesInternacao(Session &session, QWidget *parent = nullptr);

    // The steps of the fields, buttons and menu, also run by tests.
    void edtCdAtendimentoExit();
    void examExit();
    void btnAdicionarClick();
    void actEditarClick();
    void actExcluirClick();
    void btnConfirmarClick();
    void btnCancelarClick();

    const ExamRequestList &list() const { return m_lista; }

protected:
    bool FormCloseQuery() override;

private:
    void buildScreen();
    void reset();
    void showList();
    void setEntryEditable(bool observacao);
    void defineSearch();
    int code() const;

    ExamAdmission m_admission;
    ExamRequestList m_lista;
    ExamRequests::Exam m_exame;
    bool m_exameAceito = false; // the exam typed passed its checks
    QString m_competencia;

    QLineEdit *edtCdAtendimento = nullptr;
    QToolButton *btnPesquisa = nullptr;
    QLineEdit *edtDtAtendimento = nullptr;
    QLineEdit *edtCliente = nullptr;
    QLineEdit *edtIdade = nullptr;
    QLineEdit *edtConvenio = nullptr;
    QLineEdit *edtMedico = nullptr;
    TQXLockup *m_exameLkp = nullptr;
    QPlainTextEdit *memObservacao = nullptr;
    QPushButton *btnAdicionar = nullptr;
    TQXGrid *m_grid = nullptr;
    QAction *actExcluir = nullptr;
    QAction *actEditar = nullptr;
    QPushButton *btnConfirmar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QCheckBox *chkNaoGerarImpressos = nullptr;
};

} // namespace corvalis
