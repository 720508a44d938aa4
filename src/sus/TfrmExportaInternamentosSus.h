#pragma once

#include "ui/TfrmModeloMdiChild.h"

class QPushButton;
class QStatusBar;

namespace corvalis {

class TQXGrid;
class TQXMaskEdit;

// "Exporta internamentos SUS": exports again, one after another, every SUS
// admission discharged in a period, so the SUS billing database holds their
// accounts as they stand now.
class TfrmExportaInternamentosSus : public TfrmModeloMdiChild
{
    Q_OBJECT
public:
    explicit TfrmExportaInternamentosSus(Session &session, QWidget *parent = nullptr);

    TQXMaskEdit *startDate() const { return m_dtInicial; }
    TQXMaskEdit *endDate() const { return m_dtFinal; }
    TQXGrid *list() const { return m_lista; }
    QPushButton *searchButton() const { return m_pesquisar; }
    QPushButton *exportButton() const { return m_exportar; }
    QStatusBar *statusLine() const { return m_status; }

public slots:
    void btnPesquisarClick();
    void btnExportarClick();

private:
    void exportList();

    TQXMaskEdit *m_dtInicial = nullptr;
    TQXMaskEdit *m_dtFinal = nullptr;
    QPushButton *m_pesquisar = nullptr;
    QPushButton *m_exportar = nullptr;
    TQXGrid *m_lista = nullptr;
    QStatusBar *m_status = nullptr;
};

} // namespace corvalis
