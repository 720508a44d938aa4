#pragma once

#include "TfrmModeloFormInternacao.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace corvalis {

class TQXLockup;
class TQXNumberEdit;
class TQXParamCheckBox;
struct ConfiguracaoInternacao;

// "Configurações do sistema": the company-wide settings of the admission
// desk, on six tabs, stored together by "Gravar"; and the medical-record
// sequence, moved on its own by "Gravar seqüência".
class TfrmConfiguraInternacao : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    TfrmConfiguraInternacao(Session &session, QWidget *parent = nullptr);

    // The page control and its tabs, in order: "Internamentos", "Impressos",
    // "Altas", "Gerais", "CNES", "Integração".
    QTabWidget *pages() const { return m_paginas; }
    // The boxes bound to their flags, in the order they are stored.
    QList<TQXParamCheckBox *> linkedBoxes() const;

public slots:
    void btnGravarClick();
    void btnGravarSequenciaClick();

private:
    void buildScreen();
    void load();
    ConfiguracaoInternacao fromForm() const;

    // Doctor lookups: the other doctor may not be chosen twice.
    void physicianFound(TQXLockup *campo, TQXLockup *outro, bool ativo);
    void physicianNotFound(TQXLockup *campo);
    void searchPhysician(TQXLockup *campo);

    void sequenceChanged();
    void applyReportCopies();
    void applyBirthsAtDischarge();

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool m_carregando = false;
    bool m_formatando = false;

    QTabWidget *m_paginas = nullptr;
    QPushButton *m_gravar = nullptr;

    // "Internamentos"
    TQXParamCheckBox *m_exigeCartao = nullptr;
    // "Impressos"
    QCheckBox *m_gerarImpressos = nullptr;
    QCheckBox *m_ignoraDataRetroativo = nullptr;
    QCheckBox *m_impressosTipoInternamento = nullptr;
    QCheckBox *m_imprimeLaudoSus = nullptr;
    TQXNumberEdit *m_copiasLaudoSus = nullptr;
    QCheckBox *m_imprimeLaudoMudProc = nullptr;
    QCheckBox *m_suprimirMedicoLaudo = nullptr;
    // "Altas"
    TQXNumberEdit *m_diasRetornoAlta = nullptr;
    QCheckBox *m_procedimentoAlta = nullptr;
    QCheckBox *m_partosAlta = nullptr;
    QCheckBox *m_partosPosAlta = nullptr;
    QCheckBox *m_procedimentosPosAlta = nullptr;
    QCheckBox *m_alteraMedicoAposAlta = nullptr;
    TQXParamCheckBox *m_altaCid1 = nullptr;
    TQXParamCheckBox *m_altaProcCih = nullptr;
    TQXParamCheckBox *m_estatisticaAlta = nullptr;
    QCheckBox *m_declaracaoObito = nullptr;
    // "Gerais"
    TQXLockup *m_medico1 = nullptr;
    TQXLockup *m_medico2 = nullptr;
    TQXLockup *m_psiquiatria = nullptr;
    QLineEdit *m_sequencia = nullptr;
    QPushButton *m_gravarSequencia = nullptr;
    QCheckBox *m_editaProntuario = nullptr;
    TQXParamCheckBox *m_agrupaF11 = nullptr;
    // "CNES"
    TQXNumberEdit *m_leitosSus = nullptr;
    // "Integração"
    QCheckBox *m_exportaSus = nullptr;
    QCheckBox *m_enviaHl7 = nullptr;
    QPlainTextEdit *m_destinosHl7 = nullptr;
    TQXNumberEdit *m_diasGuardaHl7 = nullptr;
    QCheckBox *m_exportaCih = nullptr;
};

} // namespace corvalis
