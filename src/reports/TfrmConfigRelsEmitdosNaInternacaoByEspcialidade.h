#pragma once

#include "TfrmModeloFormInternacao.h"
#include "types/QxTypes.h"

#include <QList>

class QLabel;

namespace corvalis {

class TFrameRelCopias;
class TQXLockup;

// "Configuração de impressos emitidos na internação por especialidade": the
// set of forms, with their copies, printed after an admission of each
// specialty or, when FL_IMPRESSOS_TIPO_INTERNAMENTO is "T", of each
// admission type.
class TfrmConfigRelsEmitdosNaInternacaoByEspcialidade : public TfrmModeloFormInternacao
{
    Q_OBJECT
public:
    explicit TfrmConfigRelsEmitdosNaInternacaoByEspcialidade(Session &session, QWidget *parent = nullptr);

    bool byAdmissionType() const { return m_byType; }
    TQXLockup *code() const { return m_code; }
    const QList<TFrameRelCopias *> &frames() const { return m_frames; }

    void selectAll();
    void selectNone();
    void invertSelection();
    void btnGravarClick();

    // Store the ticked frames as the set of the code; show the set of the code.
    void GravaRelsPosInternacaoByEspecialidade(int code);
    void GravaRelsPosInternacaoByTPInternamento(int code);
    void CarregaRelsPosInternacaoByEspecialidade(int code);
    void CarregaRelsPosInternacaoByTPInternamento(int code);

private:
    void codeFound();
    void tellFramesWithoutNumber(int count);
    void showSet(const TRelImpressosInternacao &set);
    TRelImpressosInternacao tickedSet();

    bool m_byType = false;
    bool m_saving = false;
    TQXLockup *m_code = nullptr;
    QList<TFrameRelCopias *> m_frames;
};

} // namespace corvalis
