#include "warehouse/mainwin/ldokfailinimi.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"

#include <array>
#include <optional>

namespace
{

struct Definition {
    const char *name;
    int defaultValue;
};

// In the order of TLDokFailiNimeSeade.
constexpr Definition Definitions[] = {
    { "L_DOK_FAILINIMI_LISA_OMA_FIRMA_INFO", 2 },
    { "L_DOK_FAILINIMI_LISA_PARTN_INFO", 2 },
    { "L_DOK_FAILINIMI_KASUTA_DOK_TEG_NIMI", 1 },
    { "L_DOK_FAILINIMI_LISA_ALT_TRYKIVORM_NIMI", 1 },
    { "L_DOK_FAILINIMI_DOK_NIMI_ALGUSES", 1 },
};

// Values read, and the company they belong to: another company's values are
// never answered for the one now open.
struct Cache {
    QString company;
    std::array<std::optional<int>, std::size(Definitions)> values;
};

Cache &cache()
{
    static Cache c;
    return c;
}

const Definition &definition(TLDokFailiNimeSeade seade)
{
    return Definitions[static_cast<int>(seade)];
}

} // namespace

QString LDokFailiNimeSeadeNimi(TLDokFailiNimeSeade seade)
{
    return QLatin1String(definition(seade).name);
}

int LDokFailiNimeSeadeVaikimisi(TLDokFailiNimeSeade seade)
{
    return definition(seade).defaultValue;
}

int GetLDokFailiNimeSeade(TLDokFailiNimeSeade seade, bool reload)
{
    Cache &c = cache();
    const QString company = dmMainData && dmMainData->CompanyOpen ? dmMainData->CompanyCode : QString();
    if (company != c.company) {
        c.company = company;
        c.values.fill(std::nullopt);
    }
    std::optional<int> &slot = c.values[static_cast<int>(seade)];
    if (reload || !slot) {
        int value = LDokFailiNimeSeadeVaikimisi(seade);
        if (!company.isEmpty() && dmMainData->Params)
            dmMainData->Params->GetParamInt(LDokFailiNimeSeadeNimi(seade), value, value);
        slot = value;
    }
    return *slot;
}

void SetLDokFailiNimeSeade(TLDokFailiNimeSeade seade, int value)
{
    if (!dmMainData || !dmMainData->CompanyOpen) return;
    // A setting still at its default needs no row: compared with the value
    // read now, defaults included.
    if (GetLDokFailiNimeSeade(seade, true) == value) return;
    dmMainData->Params->SetSetupParamInt(LDokFailiNimeSeadeNimi(seade), value);
    cache().values[static_cast<int>(seade)] = value;
}
