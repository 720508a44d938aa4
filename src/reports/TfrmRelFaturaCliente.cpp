/*
 * Patient bill screen whose single filter is an admission lookup. The lookup is saved under
 * CD_INTERNAMENTO as the admission's integer code.
 */
#include "TfrmRelFaturaCliente.h"

#include "PatientBillReport.h"
#include "ReportLookups.h"
#include "TfrmPesquisaInternacao.h"
#include "db/TFrmConecta.h"
#include "services/Session.h"
#include "ui/CheckSequence.h"
#include "ui/controls/TQXLockup.h"

#include <QGroupBox>
#include <QVBoxLayout>

namespace corvalis {

TfrmRelFaturaCliente::TfrmRelFaturaCliente(Session &session, QWidget *parent, const QVariantMap &)
    : TfrmModeloRelatorio(session, std::make_unique<PatientBillReport>(), parent)
{
    auto *box = new QGroupBox(QStringLiteral("Internação:"), this);
    auto *layout = new QVBoxLayout(box);
    auto *admission = new TQXLockup(session.conecta().SQLCnPrincipal(), ReportLookups::admissions(), box);
    admission->setObjectName(QStringLiteral("QXLkpCD_INTERNAMENTO"));
    // Searches admissions of kind TPesquisaInternadoTF::tpiTodos into this lookup, then returns
    // focus to it.
    admission->setSearchHandler([this, &session, admission] {
        TfrmPesquisaInternacao::search(session, this, TTipoResult::trInternacao, admission,
                                       TPesquisaInternadoTF::tpiTodos);
        CheckSequence::focus(admission);
    });
    layout->addWidget(admission);
    filters()->addWidget(box);
    // The saved value is intCode() as text. On restore, an empty or "0" value clears the lookup,
    // and any other value leaves the lookup as it is.
    bind(
        QStringLiteral("CD_INTERNAMENTO"), admission, [admission] { return QString::number(admission->intCode()); },
        [admission](const QString &v) {
            if (v.isEmpty() || v == u"0")
                admission->clear();
        });
    applyDefaults();
}

} // namespace corvalis
