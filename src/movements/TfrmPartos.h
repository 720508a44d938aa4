#pragma once

#include "BirthRecords.h"
#include "ui/TfrmModeloMdiChild.h"

#include <functional>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace corvalis {

class TQXMaskEdit;

// "Partos - [Normal / Cesárea]": the babies born to an admitted patient, one
// record per newborn, with the death record of a stillbirth. Opened from the
// menu (the clerk picks the admission) or by the discharge with the
// admission already chosen.
class TfrmPartos : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    TfrmPartos(Session &session, QWidget *parent = nullptr);

    // The admission handed in by another screen: loaded at once, its field
    // disabled.
    void setCD_INTERNACAO(int internacao);
    int CD_INTERNACAO() const { return m_fcdInternacao; }

    // The newborn screening sheet of an admission, previewed; the program
    // installs the report screen's.
    using NewbornScreening = std::function<void(Session &session, QWidget *owner, int internacao)>;
    static void setNewbornScreening(NewbornScreening preview);

    // The steps of the controls, also run by tests.
    void admissionExit();
    void btnGravarClick();
    void editSelected();
    void deleteSelected();
    void btnFinalizarClick();
    void birthChanged();

    int loadedAdmission() const { return m_internacao; }
    int editingId() const { return m_editingId; }

private:
    void buildScreen();
    void newBirth();
    void clearHeader();
    void reloadList();
    void showEntry(const BirthEntry &entry);
    BirthEntry entry() const;
    void setPanelEnabled(bool enabled);
    void setDeathFieldsEnabled();
    void focus(BirthField field);
    void openSearch();
    int selectedId() const;

    BirthRecords m_births;
    int m_fcdInternacao = 0; // handed in by another screen
    int m_internacao = 0; // loaded and accepted
    int m_editingId = 0;

    QLineEdit *QXDBEdtBtnCD_INTERNAMENTO = nullptr;
    QToolButton *btnPesquisaInternacao = nullptr;
    QList<std::pair<QString, QLineEdit *>> m_header;
    QGroupBox *pnlEntrada = nullptr;
    TQXMaskEdit *edtDT_NASCIMENTO = nullptr;
    TQXMaskEdit *edtHR_NASCIMENTO = nullptr;
    QLineEdit *edtPESO = nullptr;
    QComboBox *cbxUND_PESO = nullptr;
    QLineEdit *edtESTATURA = nullptr;
    QLineEdit *edtPERIODO_GESTACAO = nullptr;
    QComboBox *cbxUND_PERIODO_GESTACAO = nullptr;
    QButtonGroup *rgTP_PARTO = nullptr;
    QButtonGroup *rgNAT_VIVO = nullptr;
    QButtonGroup *rgSEXO = nullptr;
    QButtonGroup *rgIS_PREMATURO = nullptr;
    QWidget *grpNascimento = nullptr;
    QLineEdit *edtCD_DECLARACAO_NAT_VIVO = nullptr;
    QLineEdit *edtNM_RN = nullptr;
    TQXMaskEdit *edtDT_OBITO = nullptr;
    TQXMaskEdit *edtHR_OBITO = nullptr;
    QLineEdit *edtCD_DOC_OBITO = nullptr;
    QPlainTextEdit *memOBSERVACOES = nullptr;
    QToolButton *btnGravar = nullptr;
    QTableWidget *grdPartos = nullptr;
    QMenu *mnuPartos = nullptr;
    QPushButton *btnFinalizar = nullptr;
};

} // namespace corvalis
