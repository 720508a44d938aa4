#include "ScreenCatalog.h"

#include "TfrmInformacoesGerais.h"
#include "TfrmSobreQXInternacao.h"
#include "ui/ScreenRegistry.h"

namespace corvalis {

void registerScreens()
{
    ScreenRegistry &registry = ScreenRegistry::instance();
    registry.add<TfrmInformacoesGerais>(QStringLiteral("TfrmInformacoesGerais"));
    registry.add<TfrmSobreQXInternacao>(QStringLiteral("TfrmSobreQXInternacao"));
}

} // namespace corvalis
