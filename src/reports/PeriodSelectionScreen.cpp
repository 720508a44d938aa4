/*
 * Builds the tabbed filter area of the period report screens. The period fields come first, then
 * one tab per PeriodDimension in the order given. Each tab holds either a ReportSelectionFilter
 * bound through bindSelection or, for the rooms-and-beds dimension, a RoomBedSelection bound by a
 * getter of its pairs() text. The rooms panel dates its searches from the first period field at
 * the moment of each search. beforeValidate runs the base class's own step first, then lets that
 * panel fall back to its first radio item.
 */
#include "PeriodSelectionScreen.h"

#include "PeriodSelections.h"
#include "ReportLookups.h"
#include "ReportSelectionFilter.h"
#include "RoomBedSelection.h"
#include "db/TFrmConecta.h"
#include "services/DateTimeText.h"
#include "services/Session.h"
#include "ui/controls/TQXMaskEdit.h"

#include <QTabWidget>
#include <QVBoxLayout>

namespace corvalis {

namespace {

// Maps a dimension's value to its lookup definition. Any value not matched above, an unknown one
// included, falls through to the discharge types.
LookupDefinition lookupOf(const PeriodDimension &d, bool citiesWithState)
{
    if (d.value == u"CLIENTES")
        return ReportLookups::patients();
    if (d.value == u"CONVENIOS")
        return ReportLookups::insurers();
    if (d.value == u"ESPECIALIDADES")
        return ReportLookups::registerSpecialties();
    if (d.value == u"MEDICOS")
        return ReportLookups::physicians(true);
    if (d.value == u"CIDADES")
        return ReportLookups::cities(citiesWithState);
    if (d.value == u"SETORES")
        return ReportLookups::sectors();
    return ReportLookups::dischargeTypes();
}

// "Convênios" gives "rgConvenios": the radio groups' object names.
QString objectNameOf(const PeriodDimension &d)
{
    // The whole value is lower-cased, then its first letter is capitalised, so CONVENIOS becomes
    // Convenios and then rgConvenios.
    QString name = d.value.toLower();
    name[0] = name.at(0).toUpper();
    return QStringLiteral("rg") + name;
}

} // namespace

PeriodSelectionScreen::PeriodSelectionScreen(Session &session, std::unique_ptr<ReportType> reportType,
                                             const QList<PeriodDimension> &dimensions, const Layout &layout,
                                             QWidget *parent)
    : TfrmModeloRelatorio(session, std::move(reportType), parent)
{
    // Only the first period field is kept, because the rooms panel needs it to date its search.
    const auto [first, last] = addPeriod();
    Q_UNUSED(last);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcFiltros"));
    filters()->addWidget(m_tabs);
    Connection &connection = session.conecta().SQLCnPrincipal();
    for (const PeriodDimension &d : dimensions) {
        const QStringList items {d.allText, d.selectedText};
        const QString caption = layout.radioCaption ? layout.radioCaption(d) : QString();
        const QString tab = d.value == u"MEDICOS" ? layout.physiciansTab : d.caption;
        if (d.isRoomsAndBeds()) {
            // The lambda captures a plain copy of the field pointer and reads its text on every
            // call. Each search is therefore dated at 23:59:59 of whatever date the field holds at
            // that moment.
            TQXMaskEdit *initial = first;
            m_rooms = new RoomBedSelection(
                session, caption, items,
                [initial] { return QDateTime(DateTimeText::toDate(initial->text()), QTime(23, 59, 59)); },
                layout.roomDescriptions, m_tabs);
            m_tabs->addTab(m_rooms, tab);
            RoomBedSelection *rooms = m_rooms;
            // The rooms dimension is not bound through bindSelection. Instead it is bound with a
            // getter that returns its pairs() text.
            bind(d.value, rooms, [rooms] { return rooms->pairs(); });
            continue;
        }
        auto *filter = new ReportSelectionFilter(connection, caption, items, lookupOf(d, layout.citiesWithState),
                                                 d.caption, m_tabs);
        filter->setObjectName(objectNameOf(d));
        m_tabs->addTab(filter, tab);
        bindSelection(d.value, filter);
    }
    m_tabs->setCurrentIndex(0);
    applyDefaults();
}

void PeriodSelectionScreen::beforeValidate()
{
    TfrmModeloRelatorio::beforeValidate();
    // Only a screen whose dimensions include rooms and beds has a panel to settle; on the others
    // m_rooms stays null.
    if (m_rooms)
        m_rooms->settle();
}

} // namespace corvalis
