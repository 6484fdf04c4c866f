#pragma once

#include <QString>

class TdmMainData;

// The payroll module's company settings, rows of SETUP_PARAMS by name.
// Only ADMINN changes them: the database refuses everybody else.
namespace paysettings
{

constexpr char TlPeatLiikHaigusleht[] = "TL_PEAT_LIIK_HAIGUSLEHT";
constexpr char PalgaAkTehLiik[] = "PALGA_AK_TEH_LIIK";
constexpr char PalgaordTehLiik[] = "PALGAORD_TEH_LIIK";
constexpr char PuhkTasuEraldTehLiik[] = "PUHK_TASU_ERALD_TEH_LIIK";
constexpr char PalgaMakseaegPaevi[] = "PALGA_MAKSEAEG_PAEVI";
constexpr char MaksekorrYldSelgitus[] = "MAKSEKORR_YLD_SELGITUS";
constexpr char KasutaMaksekorrYldSelgitus[] = "KASUTA_MAKSEKORR_YLD_SELGITUS";

struct TPalgaSeaded {
    QString tlPeatLiikHaigusleht;
    QString palgaAkTehLiik;
    QString palgaordTehLiik;
    QString puhkTasuEraldTehLiik;
    // As typed; empty when the company has none.
    QString makseaegPaev;
    QString maksekorrYldSelgitus;
    bool kasutaMaksekorrYldSelgitus = false;
};

// The stored values; a missing row gives empty (no pay day, unchecked).
TPalgaSeaded Read(TdmMainData &main);

// The pay day of a typed text: its trimmed digits as a number, 0 when it is
// no number.
int PayDayOf(const QString &typed);
// Whether any of the four kinds or the pay day is left empty.
bool HasMissingValues(const TPalgaSeaded &values);

// Stores all seven, trimmed, in one unit of work: either every value is
// written and committed or none is, and the error goes on. The pay day must
// be at least 1 (the caller has refused it otherwise); the explanation is
// used only when it is not empty and the box is ticked.
void Save(TdmMainData &main, const TPalgaSeaded &values);

} // namespace paysettings
