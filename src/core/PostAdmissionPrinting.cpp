/*
 * Prints the forms due after an admission through FormPrinter, chosen by settings read through
 * ConfigStore and by the admission's insurer. print first prints a configured form set, by
 * admission type or by specialty depending on one flag. Then, for insurers not marked as private,
 * it prints the SUS report and the procedure-change request when those are enabled. Last comes the
 * AIH medical report, for one installation and insurer only. A form set comes from FormSetStore
 * and is printed in list order.
 */
#include "PostAdmissionPrinting.h"

#include "FormPrinter.h"
#include "FormSetStore.h"
#include "services/ConfigStore.h"
#include "services/RegisterQueries.h"
#include "services/SystemSettings.h"

namespace corvalis {

namespace {

// Each form is printed with the copy count at the same index, so copias needs at least as many
// entries as impressos. FormPrinter::operationOfForm turns each form into its print operation.
void printSet(FormPrinter &printer, int internacao, const TRelImpressosInternacao &set)
{
    for (int i = 0; i < set.impressos.size(); ++i)
        printer.ExecutaImpresso(FormPrinter::operationOfForm(set.impressos.at(i)), true, set.copias.at(i), internacao);
}

// The installation and insurer whose SUS admissions get the AIH medical report.
constexpr int InstalacaoLaudoAih = 25;
constexpr int ConvenioLaudoAih = 3374;

} // namespace

PostAdmissionPrinting::PostAdmissionPrinting(Connection &connection, FormPrinter &printer)
    : m_connection(connection)
    , m_printer(printer)
{ }

void PostAdmissionPrinting::ImprimeRelsPosInternacaoByEspecialidade(int internacao, int cdEspecialidade)
{
    printSet(m_printer, internacao, FormSetStore(m_connection).GetRelsPosInternacaoByEspecialidade(cdEspecialidade));
}

void PostAdmissionPrinting::ImprimeRelsPosInternacaoByTPInternamento(int internacao, int cdTipoInternamento)
{
    printSet(m_printer, internacao,
             FormSetStore(m_connection).GetRelsPosInternacaoByTPInternamento(cdTipoInternamento));
}

void PostAdmissionPrinting::print(int internacao, int cdConvenio, int cdEspecialidade, int cdTipoInternamento)
{
    ConfigStore config(m_connection);
    // Form sets print only when this setting is on; the admission-type flag then picks which of
    // the two sets is used.
    if (config.flag(SystemSettings::PrintFormsAfterAdmission)) {
        if (config.flag(SystemSettings::FormsByAdmissionType))
            ImprimeRelsPosInternacaoByTPInternamento(internacao, cdTipoInternamento);
        else
            ImprimeRelsPosInternacaoByEspecialidade(internacao, cdEspecialidade);
    }

    RegisterQueries cadastros(m_connection);
    // The SUS documents are printed only for insurers that GetConvenioInfo does not mark as
    // private.
    if (!cadastros.GetConvenioInfo(cdConvenio).convenioParticular) {
        if (config.flag(SystemSettings::PrintSusReportAfterAdmission)) {
            // The copy count comes from the settings, not from a form set.
            const int copias = config.number(SystemSettings::SusReportCopies);
            m_printer.ExecutaImpresso(QStringLiteral("ImprimeLaudoSUS"), true, copias, internacao);
        }
        if (config.flag(SystemSettings::PrintProcedureChangeAfterAdmission)) {
            const int idade = cadastros.GetInternaInfo(internacao).idade;
            // Only patients aged 15 or under, or 60 or over, get the request: ages 16 and 59 get
            // none, while 15 and 60 each get one copy.
            if (idade <= 15 || idade >= 60)
                m_printer.ExecutaImpresso(QStringLiteral("ImprimeMudancaProcedimentoSUS"), true, 1, internacao);
        }
    }

    // This check ignores every flag above. It compares the installation code from GetQXCODCLIENTE
    // and the insurer, and prints two copies.
    if (cadastros.GetQXCODCLIENTE() == InstalacaoLaudoAih && cdConvenio == ConvenioLaudoAih)
        m_printer.ExecutaImpresso(QStringLiteral("ImprimeLaudoMedicoAIH"), true, 2, internacao);
}

} // namespace corvalis
