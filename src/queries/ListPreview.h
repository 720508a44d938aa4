#pragma once

class QWidget;

namespace corvalis {

class ReportType;
class ReportValues;
class Session;

// Shows a list's printout in the preview window (from where it is printed
// or exported), made for the logged-in user at this moment.
void previewList(Session &session, const ReportType &reportType, const ReportValues &values, QWidget *parent);

} // namespace corvalis
