#pragma once

#include "ReportSection.h"

#include <QDateTime>
#include <QPageLayout>

namespace corvalis {

// Everything a report is: its pages, its header and footer, its sections
// and the variables its screen answered. Built by a report's definition
// from the values of its screen (or of corvalis-admin), then laid out,
// drawn and exported by the engine.
//
// The standard page header prints the company lines (variables EMPRESA,
// ENDERECO, DOCUMENTOS), the title, the header lines and "Data de
// impressão: " with the printing moment; the standard footer prints
// NM_RELATORIO and "Página n de m".
struct ReportDefinition
{
    QString name; // NM_RELATORIO: the screen's name without "Tfr" ("RelListagemInternamentos")
    QString title;
    QList<ReportCell> headerLines; // under the title: filters, period, ordering
    QList<int> boldHeaderLines; // positions in headerLines printed bold (a filter that narrows the rows)
    ReportVariables variables;
    QDateTime printedAt;
    QPageLayout pageLayout = defaultLayout();

    bool standardHeader = true;
    QList<ReportElement> headerExtras; // drawn in the header band (a bar code at the top right)
    bool standardFooter = true;

    QList<ReportSection> sections;
    QList<ReportCell> summary; // after every section, over the rows of all of them

    ReportSection &addSection()
    {
        sections.append(ReportSection {});
        return sections.last();
    }
    void setLandscape(bool landscape)
    {
        pageLayout.setOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    }

    static QPageLayout defaultLayout()
    {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                           QPageLayout::Millimeter);
    }
};

} // namespace corvalis
