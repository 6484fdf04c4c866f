#include "programs/amblet/mainwin/ambletmenus.h"

#include <iterator>

namespace
{

constexpr unsigned Sub = mfSubmenu;
constexpr unsigned Hidden = mfHidden;
constexpr unsigned Disabled = mfDisabled;
constexpr unsigned Sep = mfSeparator;

// Columns: level, name, caption, command, flags, merge group, hint.
// Before a company is open.
const TMenuItem kStartMenu[] = {
    { 0, "Ssteem1", "Süsteem", "", Sub },
    { 1, "Valifirma1", "Vali firma", "Valifirma1Click" },
    { 1, "N14", "", "", Sep },
    { 1, "mnuInfoAbout1", "Info", "mnuInfoAbout1Click" },
    { 1, "Vlju1", "Välju", "Vlju1Click" },
};

// While a company is open.
const TMenuItem kCompanyMenu[] = {
    { 0, "MenuItem1", "&Süsteem", "", Sub, 0, "Süsteemi juhtimised ja seadistused" },
    { 1, "MenuItem2", "Vali &firma", "Valifirma1Click", 0, 0,
        "Vali loetelust firma, mille raamatupidamisega tegeleda" },
    { 1, "N1", "", "", Sep },
    { 1, "Eelistused1", "Eelistused", "Eelistused1Click", 0, 0, "Igasugu seadistused" },
    { 1, "Seaded1", "Seaded", "Seaded1Click" },
    { 1, "N2", "", "", Sep },
    { 1, "PhivaradeimportTXTfailist1", "Põhivarade import TXT-failist ", "PhivaradeimportTXTfailist1Click", 0,
        0, "" },
    { 1, "N3", "", "", Sep },
    { 1, "Firmaandmed1", "Oma firma andmed", "Firmaandmed1Click" },
    { 1, "Pangad1", "Pangad", "Pangad1Click", Hidden },
    { 1, "Pangakontod1", "Oma pangakontod", "Pangakontod1Click", Hidden },
    { 1, "N4", "", "", Sep },
    { 1, "mnuPerioodideLukustamine", "Perioodide lukustamine", "mnuPerioodideLukustamineClick" },
    { 1, "N5", "", "", Sep },
    { 1, "mnuInfoAbout2", "Info", "mnuInfoAbout1Click" },
    { 0, "Dokument1", "&Dokument", "", Sub | Disabled, 1 },
    { 0, "Registrid1", "Baasa&ndmed", "", Sub, 2 },
    { 1, "Amordiphimtted1", "Amordi põhimõtted", "Amordiphimtted1Click" },
    { 1, "Phivaragrupid1", "Põhivara grupid", "Phivaragrupid1Click" },
    { 1, "Phivararessursihikud1", "Põhivara ressursi ühikud", "Phivararessursihikud1Click" },
    { 0, "Phivarad1", "Põhivarad", "", Sub, 2 },
    { 1, "Otsi1", "Otsi / ava põhivara kaart", "Otsi1Click" },
    { 1, "Otsiavaakt1", "Otsi / ava akt", "Otsiavaakt1Click" },
    { 1, "N6", "", "", Sep },
    { 1, "mnuUusPvArveleAkt", "Uue põhivara arvelevõtt", "mnuUusPvArveleAktClick" },
    { 1, "N7", "", "", Sep },
    { 1, "Phivararessursikasutused1", "Põhivara ressursi kulu", "Phivararessursikasutused1Click" },
    { 1, "N8", "", "", Sep },
    { 1, "mnuArvutaAmort", "Arvuta amortisatsioon", "mnuArvutaAmortClick" },
    { 0, "mnuAruanded", "Aruanded", "", Sub, 4 },
    { 1, "Phivaradenimekiri1", "Põhivarade nimekiri", "Phivaradenimekiri1Click" },
    { 1, "Phivaradeamortisatsioonperioodil1", "Põhivarade amortisatsioon perioodil",
        "Phivaradeamortisatsioonperioodil1Click" },
    { 0, "mnuTeabeSysteem1", "Teabesüsteem", "", Sub | Hidden, 4 },
    { 1, "Uusldineksimus1", "Uus üldine küsimus", "Uusldineksimus1Click" },
    { 1, "Uusinstruktsioon1", "Uus üldine instruktsioon", "Uusinstruktsioon1Click" },
    { 0, "miAknad", "Aknad", "", Sub, 4 },
    { 1, "Krvuti1", "Kõrvuti", "Krvuti1Click" },
    { 1, "Hunnikusse1", "Hunnikusse", "Hunnikusse1Click" },
    { 1, "Sulgekik1", "Sulge kõik", "Sulgekik1Click" },
    { 1, "N9", "", "", Sep },
    { 0, "MenuItem3", "&Välju", "Vlju1Click", 0, 5 },
};

} // namespace

std::span<const TMenuItem> AmbletStartMenuTable()
{
    return kStartMenu;
}

std::span<const TMenuItem> AmbletCompanyMenuTable()
{
    return kCompanyMenu;
}
