/*
 * Builds a list's report from the entered values and a context holding the main connection and the
 * logged-in user's code, name and superuser flag, then previews the loaded document.
 */
#include "ListPreview.h"

#include "ReportDocument.h"
#include "ReportOutput.h"
#include "ReportType.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"

namespace corvalis {

void previewList(Session &session, const ReportType &reportType, const ReportValues &values, QWidget *parent)
{
    const UserAccount &user = session.user();
    Connection &connection = session.conecta().SQLCnPrincipal();
    ReportContext context = ReportContext::of(connection, user.code, user.name, user.superUser);
    ReportOutput::instance().preview(ReportDocument::load(connection, reportType.build(values, context)), parent);
}

} // namespace corvalis
