/*
 * Holds the payroll window's two menus as constant rows and hands each out as a view over its
 * array. A row carries its nesting level, item name, caption and command id, then optional flags,
 * a number and a hint. Nesting rests on the level and the order of the rows alone: a row belongs
 * to the nearest earlier row one level up, so moving it can put it in another submenu. Command ids
 * are plain strings that must match the registered names, as "Arvutaperioodiasjad1Click" does in
 * InstallPerioodiKasud.
 */
#include "programs/sindor/mainwin/palkmenus.h"

#include <iterator>

namespace
{

// Marks a row that opens a submenu; such rows have an empty command id here. It is joined with
// other flags by bitwise or: Sub | mfHidden on "Teabesüsteem" keeps that branch in the table but
// starts it hidden.
constexpr unsigned Sub = mfSubmenu;

// The submenu ends where the level falls back to 0: "Valifirma1" and "mnuInfoAbout1" at level 1
// belong to "Süsteem", while "Vlju1" at level 0 stands beside it. Item names differ from the
// company menu's even where the command is shared: Info is mnuInfoAbout1 here and mnuInfoAbout2
// there, and both rows name mnuInfoAbout1Click.
const TMenuItem kStartMenu[] = {
    { 0, "Ssteem1", "Süsteem", "", Sub },
    { 1, "Valifirma1", "Vali firma", "Valifirma1Click" },
    { 1, "mnuInfoAbout1", "Info", "mnuInfoAbout1Click" },
    { 0, "Vlju1", "Välju", "Vlju1Click" },
};

// Levels run from 0 to 3. "Sisesta tööajad" shows the deepest path: level 3 under "Sisesta
// perioodi andmed" (2), under "Palgaperioodid" (1), under "Tööprotsess" (0). A new row must stand
// among its parent's rows and may go at most one level deeper than the row before it. Several
// entries under "Sisesta perioodi andmed" repeat a command found further down, such as
// Haiguslehed1Click, under an item name of their own; changing such an id means changing both rows
// and its registration. "Dokument1" is a submenu without rows here and starts disabled.
const TMenuItem kCompanyMenu[] = {
    { 0, "MenuItem1", "&Süsteem", "", Sub, 0, "Süsteemi juhtimised ja seadistused" },
    { 1, "MenuItem2", "Vali &firma", "Valifirma1Click", 0, 0,
        "Vali loetelust firma, mille raamatupidamisega tegeleda" },
    { 1, "Seaded1", "Seaded", "Seaded1Click" },
    { 1, "Eelistused1", "Eelistused", "Eelistused1Click", 0, 0, "Igasugu seadistused" },
    { 1, "Firmaandmed1", "Oma firma andmed", "Firmaandmed1Click" },
    { 1, "Pangad1", "Pangad", "Pangad1Click" },
    { 1, "Pangakontod1", "Oma pangakontod", "Pangakontod1Click" },
    { 1, "mnuInfoAbout2", "Info", "mnuInfoAbout1Click" },

    // Documents open from the lists of the work process.
    { 0, "Dokument1", "&Dokument", "", Sub | mfDisabled, 1 },

    { 0, "Registrid1", "Baasa&ndmed", "", Sub, 2 },
    { 1, "Isikukaartideklassifikaatorid1", "Isikukaartide klassifikaatorid",
        "Isikukaartideklassifikaatorid1Click" },
    { 1, "Puhkuseliigid1", "Puhkuse liigid", "Puhkuseliigid1Click" },
    { 1, "Tlepingupeatumiseliigid1", "Töölepingu peatumise liigid", "Tlepingupeatumiseliigid1Click" },
    { 1, "T1", "Töölepingu lõpetamise liigid", "T1Click" },
    { 1, "Ttasuliigid1", "Töötasu liigid", "Ttasuliigid1Click" },
    { 1, "Thikud1", "Tööühikute liigid", "Thikud1Click" },
    { 1, "Tootehikud1", "Tooteühikud", "Tootehikud1Click" },
    { 1, "Palgapaketid1", "Palgapaketid", "Palgapaketid1Click" },
    { 1, "palgakonstandid1", "Palgamäärad", "palgakonstandid1Click" },
    { 1, "TooGraafikuKirjeldused1", "Töögraafiku kirjeldused", "TooGraafikuKirjeldused1Click" },
    { 1, "Riigiphad1", "Riigipühad", "Riigiphad1Click" },

    { 0, "Isikud1", "&Isikud", "", Sub, 2 },
    { 1, "Ttajateisikukaardid1", "Isikukaardid", "", Sub },
    { 2, "mnuAvaOtsiIsikuKaart", "Ava (otsi)", "mnuAvaOtsiIsikuKaartClick" },
    { 2, "mnuUusIsikuKaart", "Uus", "mnuUusIsikuKaartClick" },
    { 1, "IsikuteTooGraafikuKirjeld1", "Isikute töögraafiku kirjeldused", "IsikuteTooGraafikuKirjeld1Click" },
    { 1, "mnuKinnipidamised", "Isikute kinnipidamiste kirjeldused", "mnuKinnipidamisedClick" },

    { 0, "Tprotsess1", "Tööprotsess", "", Sub, 2 },
    { 1, "Palgaperioodid1", "Palgaperioodid", "", Sub },
    { 2, "Uuspalgaperiood1", "Uus palgaperiood", "Uuspalgaperiood1Click" },
    { 2, "mnuImpordiPPerAndmed", "Impordi perioodi andmed", "mnuImpordiPPerAndmedClick", mfHidden },
    { 2, "Genereeriperiooditgraafikud1", "Genereeri perioodi töögraafikud",
        "Genereeriperiooditgraafikud1Click" },
    { 2, "Sisestaperiooditajadjms1", "Sisesta perioodi andmed", "", Sub },
    { 3, "mnuSisestaPerHaigusLehed", "Sisesta töövõimetuslehed", "Haiguslehed1Click" },
    { 3, "mnuSisestaPerTlPeatumised", "Sisesta muud töölepingu peatumised", "Tlepingupeatumised1Click" },
    { 3, "mnuSisestaPerTooAjad", "Sisesta tööajad", "mnuTooAjad1Click" },
    { 3, "mnuKopeeriTooAjadGraafikust", "Kopeeri tööajad töögraafikust", "mnuKopeeriTooAjadGraafikustClick" },
    { 3, "mnuSisestaPerTehtudTooted", "Sisesta tehtud tooted", "Tehtudtooted1Click" },
    { 3, "mnuSisestaPerTehtudTooYhikud", "Sisesta tehtud tööühikud", "mnuTehtudTooYhikudClick" },
    { 2, "mnuArvutataTooAjadKokku", "Arvuta tööajad kokku", "mnuArvutataTooAjadKokkuClick" },
    { 2, "mnuKontrolliKinnitaTooajad", "Kontrolli / kinnita tööajad kokku", "mnuTooAjadKokkuClick" },
    { 2, "Kannaperiooditootedthikuteks1", "Kanna perioodi tooted tööühikuteks",
        "Kannaperiooditootedthikuteks1Click" },
    { 2, "Arvutaperioodiasjad1", "Arvuta perioodi arvestuskaardid", "Arvutaperioodiasjad1Click" },
    { 2, "Kinnitapalgaarvestuskaardid1", "Kinnita palga arvestuskaardid",
        "Kinnitapalgaarvestuskaardid1Click" },
    { 2, "Arvutaperioodipuhkusetasueraldised1", "Arvuta perioodi puhkusetasu eraldised",
        "Arvutaperioodipuhkusetasueraldised1Click" },
    { 2, "Kinnitapalgaperiood1", "Kinnita palgaperiood", "Kinnitapalgaperiood1Click" },
    { 2, "Vtapalgaperioodikinnitusmaha1", "Võta palgaperioodi kinnitus maha",
        "Vtapalgaperioodikinnitusmaha1Click" },
    { 1, "Palkadevljamaksmine1", "Tasude väljamaksmine", "", Sub },
    { 2, "Koostapalgaorderid1", "Koosta palgaorderid", "Koostapalgaorderid1Click" },
    { 2, "Vajavljamaksta1", "Palgaorderite väljamaksmine", "Vajavljamaksta1Click" },
    { 1, "TooGraafikud1", "Töögraafikud", "TooGraafikud1Click" },
    { 1, "mnuTooAjad1", "Tööajad", "mnuTooAjad1Click" },
    { 1, "mnuTooAjadKokku", "Tööajad kokku", "mnuTooAjadKokkuClick" },
    { 1, "pUHKUSEGRAAFIKUD1", "Puhkusegraafikud", "pUHKUSEGRAAFIKUD1Click" },
    { 1, "Isikupuhkuselesaatmine1", "Isiku puhkusele saatmine, puhkusetasu", "Isikupuhkuselesaatmine1Click" },
    { 1, "Tegelikudpuhkused1", "Tegelikud puhkused", "Tegelikudpuhkused1Click" },
    { 1, "Puhkusetasueraldised1", "Puhkusetasu eraldised", "Puhkusetasueraldised1Click" },
    { 1, "Vljateenitudpuhkustekorrektsioonid1", "Väljateenitud puhkuste korrektsioonid",
        "Vljateenitudpuhkustekorrektsioonid1Click" },
    { 1, "Haiguslehed1", "Töövõimetuslehed", "Haiguslehed1Click" },
    { 1, "Tlepingupeatumised1", "Töölepingu peatumised", "Tlepingupeatumised1Click" },
    { 1, "Tehtudtooted1", "Tehtud tooted", "Tehtudtooted1Click" },
    { 1, "mnuTehtudTooYhikud", "Tehtud tööühikud", "mnuTehtudTooYhikudClick" },
    { 1, "mgrPalgaArvestusKaardid", "Palga arvestuskaardid", "", Sub },
    { 2, "mnuPalgaArvestusKaardid", "Ava (otsi)", "mnuPalgaArvestusKaardidClick" },
    { 2, "Uus1", "Uus tühi kaart", "Uus1Click" },
    { 2, "Arvutaisikuleperioodikaart1", "Arvuta isikule perioodi kaart", "Arvutaisikuleperioodikaart1Click" },
    { 1, "Palgaorderid1", "Palgaorderid", "", Sub },
    { 2, "Avaotsi2", "Ava (otsi)", "Avaotsi2Click" },
    { 2, "mnuUusPalgaOrder", "Uus tühi order", "mnuUusPalgaOrderClick" },
    { 1, "ToolepinguLopetamine1", "Isiku töölepingu lõpetamine: lõpparve", "ToolepinguLopetamine1Click" },

    { 0, "mnuAruanded", "Aruanded", "", Sub, 4 },
    { 1, "Isikutaegkokku1", "Isiku tööaeg kokku", "Isikutaegkokku1Click" },
    { 1, "Isikupuhkuseseistest1", "Isiku puhkuse seis", "Isikupuhkuseseistest1Click" },
    { 1, "mnuKeskmiseTooTasuAru", "Keskmise töötasu aruanne", "mnuKeskmiseTooTasuAruClick" },
    { 1, "Arvestatudtasudekoond1", "Arvestatud tasude koond", "Arvestatudtasudekoond1Click" },
    { 1, "Vljamakstudtasudekoond1", "Väljamakstud tasude koond", "Vljamakstudtasudekoond1Click" },
    { 1, "miNetostBrutoEE2018", "Netost bruto kalkulaator", "miNetostBrutoEE2018Click" },

    { 0, "mnuTeabeSysteem1", "Teabesüsteem", "", Sub | mfHidden, 4 },
    { 1, "Uusldineksimus1", "Uus üldine küsimus", "Uusldineksimus1Click" },
    { 1, "Uusinstruktsioon1", "Uus üldine instruktsioon", "Uusinstruktsioon1Click" },

    { 0, "miAknad", "Aknad", "", Sub, 4 },
    { 1, "Krvuti1", "Kõrvuti", "Krvuti1Click" },
    { 1, "Hunnikusse1", "Hunnikusse", "Hunnikusse1Click" },
    { 1, "Sulgekik1", "Sulge kõik", "Sulgekik1Click" },

    { 0, "MenuItem3", "&Välju", "Vlju1Click", 0, 5 },
};

} // namespace

std::span<const TMenuItem> PalkStartMenuTable()
{
    // std::size takes the row count from the array, so adding a row needs no change here. The span
    // owns nothing; it stays valid for the whole run because the array has static storage.
    return { kStartMenu, std::size(kStartMenu) };
}

std::span<const TMenuItem> PalkCompanyMenuTable()
{
    // The rows are const and are not copied, so state that changes while the program runs, such as
    // an item becoming enabled, has to be kept outside the table.
    return { kCompanyMenu, std::size(kCompanyMenu) };
}
