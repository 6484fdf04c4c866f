#include "common/masterdata/pricelists.h"

void TPriceListsModule::Build()
{
    quHKPais.Name = QStringLiteral("quHKPais");
    quArtiklidHinnakirjale.Name = QStringLiteral("quArtiklidHinnakirjale");
}
