#pragma once

#include "TfrmModeloRelatorio.h"

#include <functional>

class QTabWidget;

namespace corvalis {

class RoomBedSelection;
struct PeriodDimension;

// Base of the period report screens with one tab per dimension: the period
// fields (today), then a tab for each dimension with its all-or-selected
// radio group and its selection frame (the rooms-and-beds panel on its own
// tab), opened on the first tab with every frame off. Dimensions left on
// "only selected" with nothing chosen go back to "all" before the checks.
class PeriodSelectionScreen : public TfrmModeloRelatorio
{
    Q_OBJECT
public:
    QTabWidget *tabs() const { return m_tabs; }
    RoomBedSelection *roomsAndBeds() const { return m_rooms; }

protected:
    struct Layout
    {
        // The radio group's caption of a dimension ("Clientes" gives " Filtro de clientes: ").
        std::function<QString(const PeriodDimension &)> radioCaption;
        QString physiciansTab = QStringLiteral("Médicos");
        bool citiesWithState = false;
        bool roomDescriptions = false;
    };

    PeriodSelectionScreen(Session &session, std::unique_ptr<ReportType> reportType,
                          const QList<PeriodDimension> &dimensions, const Layout &layout, QWidget *parent);

    void beforeValidate() override;

private:
    QTabWidget *m_tabs = nullptr;
    RoomBedSelection *m_rooms = nullptr;
};

} // namespace corvalis
