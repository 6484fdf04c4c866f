/*
 * Holds the three main menus as constant rows and hands them out as spans, from which the main
 * window builds its menus once, in its constructor. A row ties a caption to a command by text id,
 * and its name is what the window later uses to show, hide or grey it. The rows give only the
 * starting state; company settings, role and read-only flag change it when a company opens. The
 * text of the document count box is put together here too.
 */
#include "programs/norvic/mainwin/ladumenus.h"

namespace
{

// Marks a row that opens a submenu; the rows after it that are one level deeper belong to it.
// These rows have an empty command, since they only open. A submenu may have no rows of its own:
// "UusKassadokument" and "UusLaodokument" are filled by RebuildDocumentMenus, which relies on this
// flag for a menu to fill.
constexpr unsigned Sub = mfSubmenu;
// Hides the row at the start. "mnuTrykiVormLResVolaMeenutusKirjale" starts hidden and is shown by
// ApplyCompanySwitches once a company that uses the subledger is open. Hiding a submenu row also
// puts its children out of reach, so they need no flag of their own.
constexpr unsigned Hidden = mfHidden;
// Greys the row but leaves it in sight, unlike Hidden. The flags are combined with "|", as in "Sub
// | Disabled" for "mnuDokument", a top-level submenu that has no rows under it.
constexpr unsigned Disabled = mfDisabled;
// A dividing line, with neither caption nor command. It still has a name, because
// ApplyCompanySwitches hides some lines together with the items they close off: "mnuSepReskAfter"
// goes with the subledger items and "mSepVeebiPoeTellimusedAfter" with the web shop orders.
constexpr unsigned Sep = mfSeparator;

// Columns: level, name, caption, command, flags, merge group, hint, shortcut.
const TMenuItem kStartMenu[] = {
    { 0, "AlgSysteem", "Süsteem", "", Sub },
    { 1, "AlgValifirma", "Vali firma", "Valifirma1Click" },
    { 1, "AlgSep1", "", "", Sep },
    { 1, "AlgInfo", "Info", "mnuInfoAbout1Click" },
    { 0, "AlgVlju", "Välju", "Vlju1Click" },
};

// The short menu of the picture-maintenance role. "Artiklid" is the only register in it, which
// matches CompanyOpened: there the role makes the company read-only but leaves articles open for
// change. The item names differ from those of the other tables, while the command ids are shared,
// so "DovArtiklid" and "Artiklid1" run the same command.
const TMenuItem kPictureMenu[] = {
    { 0, "DovSysteem", "Süsteem", "", Sub },
    { 1, "DovValifirma", "Vali firma", "Valifirma1Click" },
    { 1, "DovSep1", "", "", Sep },
    { 1, "DovInfo", "Info", "mnuInfoAbout1Click" },
    { 0, "DovBaasandmed", "Baasandmed", "", Sub },
    { 1, "DovArtiklid", "Artiklid", "Artiklid1Click" },
    { 0, "DovVlju", "Välju", "Vlju1Click" },
};

// Row order is the structure: a row belongs to the nearest row above it that is one level up.
// "Avafirmabaasisit1" at level 3 falls under "mnuAruLadu", that under "mnuAruandeKirjeldused", and
// that under "mnuSysteem" at level 0, so moving a row can change its parent. Names are looked up
// by text in the main window and must be changed in both places. Name and command are separate:
// "mnuAboutInfo1" runs "mnuInfoAbout1Click". Columns are positional, so "Ava3" fills flags, group
// and hint with empty values to reach its shortcut; columns left out at the end take their
// defaults.
const TMenuItem kCompanyMenu[] = {
    { 0, "mnuSysteem", "Süsteem", "", Sub },
    { 1, "Valifirma1", "Vali firma", "Valifirma1Click" },
    { 1, "Seaded1", "Seaded", "Seaded1Click" },
    { 1, "mnuTehinguliigidJaKonteeringud", "Tehinguliigid ja konteeringud",
        "mnuTehinguliigidJaKonteeringudClick" },
    { 1, "mnuAruandeKirjeldused", "Aruandekirjeldused", "", Sub },
    { 2, "mnuAruLadu", "Lao aruanded", "", Sub },
    { 3, "Avafirmabaasisit1", "Ava firma baasisit", "Avafirmabaasisit1Click" },
    { 3, "Avakeskbaasist1", "Ava keskbaasist", "Avakeskbaasist1Click" },
    { 3, "mnuAruLaduUus", "Uus", "mnuAruLaduUusClick" },
    { 2, "mnuAruKassa", "Kassa aruanded", "", Sub },
    { 3, "Avafirmabaasist1", "Ava firma baasist", "Avafirmabaasist1Click" },
    { 3, "Avakeskbaasist2", "Ava keskbaasist", "Avakeskbaasist2Click" },
    { 3, "mnuAruKassaUus", "Uus", "mnuAruKassaUusClick" },
    { 1, "mnuMuudLaoTrykivormid", "Muud trükivormid", "", Sub },
    { 2, "mnuTrykivormHinnak", "Hinnakirjale", "", Sub },
    { 3, "Avafirmabaasist2", "Ava firma baasist", "Avafirmabaasist2Click" },
    { 3, "Avakeskbaasist3", "Ava keskbaasist", "Avakeskbaasist3Click" },
    { 3, "mnuTrykivormHinnakUus", "Uus", "mnuTrykivormHinnakUusClick" },
    { 2, "mnuTrykivormParehEriH", "Partneri erihindadele", "", Sub },
    { 3, "Avafirmabaasist3", "Ava firma baasist", "Avafirmabaasist3Click" },
    { 3, "Avakeskbaasist4", "Ava keskbaasist", "Avakeskbaasist4Click" },
    { 3, "mnuTrykivormParehEriHUus", "Uus", "mnuTrykivormParehEriHUusClick" },
    { 2, "mnuTrykiVormLResVolaMeenutusKirjale", "Võla meenutuskirjale", "", Sub | Hidden },
    { 3, "Avafirmabaasist4", "Ava firma baasist", "Avafirmabaasist4Click" },
    { 3, "Avakeskbaasist5", "Ava keskbaasist", "Avakeskbaasist5Click" },
    { 3, "mnuTrykivormLResMkUus", "Uus", "mnuTrykivormLResMkUusClick" },
    { 2, "mnuTrykivormIntrastat", "Intrastat aruandele", "", Sub },
    { 3, "Avafirmabaasist5", "Ava firma baasist", "Avafirmabaasist5Click" },
    { 3, "Avakeskbaasist6", "Ava keskbaasist", "Avakeskbaasist6Click" },
    { 3, "Uus1", "Uus", "Uus1Click" },
    { 1, "mnuLDokSaldoArvutus", "Laodok.rmtp.saldode arvutus", "mnuLDokSaldoArvutusClick" },
    { 1, "msepDisainiAsjadAfter", "", "", Sep },
    { 1, "mnuLResMkLiigid", "Võla meenutuskirjade liigid", "mnuLResMkLiigidClick" },
    { 1, "mnuVolaSeisundid", "Võla seisundid", "mnuVolaSeisundidClick" },
    { 1, "Eelistused1", "Eelistused", "Eelistused1Click" },
    { 1, "mnuEKirjaVormid", "Laodokumendi e-kirja vormid", "mnuEKirjaVormidClick" },
    { 1, "Kasutajad1", "Kasutajad", "", Hidden },
    { 1, "Kibemaksumrad1", "Käibemaksumäärad", "Kibemaksumrad1Click" },
    { 1, "Lisakululiigid1", "Lisakulu liigid", "Lisakululiigid1Click" },
    { 1, "Tarnetingimused1", "Tarnetingimused", "Tarnetingimused1Click" },
    { 1, "Maksetingimused1", "Maksetingimused", "Maksetingimused1Click" },
    { 1, "Hinnakirjadeseaded1", "Hinnakirjade seaded", "Hinnakirjadeseaded1Click" },
    { 1, "Dokumendiliigid1", "Dokumendiliigid", "", Sub | Hidden },
    { 2, "Rahaarveldustedokumendid1", "Raha / arvelduste dokumendid", "" },
    { 2, "Kaubateenustedokumendid1", "Kauba / teenuste dokumendid", "" },
    { 1, "Pangad1", "Pangad", "Pangad1Click" },
    { 1, "Pangakontod1", "Oma pangakontod", "Pangakontod1Click" },
    { 1, "Firmaandmed1", "Oma firma andmed", "Firmaandmed1Click" },
    { 1, "Omafirmagaseotudpartnerid1", "Oma firmaga seotud partnerid", "Omafirmagaseotudpartnerid1Click" },
    { 1, "Kaugmgipiirkonnadkmkr1", "Kaugmüügipiirkonnad kmkr", "Kaugmgipiirkonnadkmkr1Click" },
    { 1, "CN8Koodid1", "KN koodid (CN8)", "CN8Koodid1Click" },
    { 1, "Tegevusalaklassifikaatorid1", "Tegevusala klassifikaatorid", "Tegevusalaklassifikaatorid1Click" },
    { 1, "EMTAKklassifikaatorid1", "EMTAK klassifikaatorid", "EMTAKklassifikaatorid1Click" },
    { 1, "Objektiklassifikaatorid1", "Objekti klassifikaatorid", "Objektiklassifikaatorid1Click" },
    { 1, "mnuVeebiPoeMakseViisid", "Veebipoe makseviisid", "mnuVeebiPoeMakseViisidClick" },
    { 1, "mnuVeebiPoeTranspordiViisid", "Transpordiviisid", "mnuVeebiPoeTranspordiViisidClick" },
    { 1, "mnuVeebiPoeTehinguLiigid", "Veebipoe tehinguliigid", "mnuVeebiPoeTehinguLiigidClick" },
    { 1, "Artiklitelisaomadustetbid1", "Artiklite lisaomaduste tüübid", "Artiklitelisaomadustetbid1Click" },
    { 1, "mnuPerioodideLukustamine", "Perioodide lukustamine", "mnuPerioodideLukustamineClick" },
    { 1, "mnuHooldus", "Hooldustoimingud", "", Sub },
    { 2, "mnuPuhastaDok", "Puhasta", "mnuPuhastaDokClick" },
    { 1, "Loendadokmendiread1", "Loenda dokumendiread", "Loendadokmendiread1Click" },
    { 1, "mnuAboutInfo1", "Info", "mnuInfoAbout1Click" },

    { 0, "mnuDokument", "&Dokument", "", Sub | Disabled, 1 },

    { 0, "Dokument1", "Dokumendid", "", Sub, 2 },
    { 1, "Kassadokument1", "Kassadokument", "", Sub },
    { 2, "Ava1", "Ava", "Ava1Click" },
    { 2, "UusKassadokument", "Uus", "", Sub },
    { 1, "Laodokument1", "Laodokument", "", Sub },
    { 2, "Ava3", "Ava", "Ava3Click", 0, 0, "", "Ctrl+O" },
    { 2, "UusLaodokument", "Uus", "", Sub },
    { 1, "mnuKoondArveteKoostamine", "Koondarvete koostamine", "mnuKoondArveteKoostamineClick" },
    { 1, "miReskontrad", "Reskontrad", "", Sub },
    { 2, "miMyygireskontra", "Müügireskontra / võlad meile", "miMyygireskontraClick" },
    { 2, "miOstureskontra", "Ostureskontra / meie võlad", "miOstureskontraClick" },
    { 2, "Reskontrakorrastatusekuupevad1", "Reskontra korrastatuse kuupäevad",
        "Reskontrakorrastatusekuupevad1Click" },
    { 2, "mnuLResMkOtsi", "Meenutuskirjad", "mnuLResMkOtsiClick" },
    { 2, "mnuLResMkGenereeri", "Genereeri võlglastele meenutuskirjad", "mnuLResMkGenereeriClick" },
    { 1, "mnuPvvImpVaheTabel", "Pangaväljavõtte import", "mnuPvvImpVaheTabelClick" },
    { 1, "mnuSepReskAfter", "", "", Sep },
    { 1, "mnuInventuurid", "Inventuurid", "", Sub },
    { 2, "mnuAvaInventuur", "Ava", "mnuAvaInventuurClick" },
    { 2, "mnuUusInventuur", "Uus", "mnuUusInventuurClick" },
    { 1, "mnuEArveteImport", "E-arvete import", "mnuEArveImportClick" },
    { 1, "mnuVeebiPoeTellimused", "Veebipoe tellimused", "mnuVeebiPoeTellimusedClick" },
    { 1, "mSepVeebiPoeTellimusedAfter", "", "", Sep },
    { 1, "mnuProbleemsed", "Probleemsed", "", Sub },
    { 2, "Mitukehtivatversioni1", "Mitu kehtivat versiooni", "Mitukehtivatversioni1Click" },
    { 2, "mnuKonteerimiseProbleemid", "Konteerimise probleemid", "mnuKonteerimiseProbleemidClick" },

    { 0, "mnuBaasandmed", "Baasandmed", "", Sub, 2 },
    { 1, "Omalaod1", "Oma laod", "Omalaod1Click" },
    { 1, "Omakassad1", "Oma kassad", "Omakassad1Click" },
    { 1, "Partnerid1", "Partnerid", "Partnerid1Click" },
    { 1, "miKontaktIsikud", "Kontaktisikud", "miKontaktIsikudClick" },
    { 1, "Partneritegrupid1", "Partnerite grupid", "Partneritegrupid1Click" },
    { 1, "Artiklid1", "Artiklid", "Artiklid1Click" },
    { 1, "Artikligrupid1", "Artikli grupid", "Artikligrupid1Click" },
    { 1, "mnuArtikliGrupid2", "Artikli lisagrupid 2", "mnuArtikliGrupid2Click" },
    { 1, "mnuArtikliGrupid3", "Artikli lisagrupid 3", "mnuArtikliGrupid3Click" },
    { 1, "Hinnakirjad1", "Hinnakirjad", "Hinnakirjad1Click" },
    { 1, "Artikkelladukogused1", "Artikkel-Ladu kogused", "Artikkelladukogused1Click" },
    { 1, "Agendid1", "Agendid", "Agendid1Click" },
    { 1, "LaduProjektid", "Projektid", "LaduProjektidClick" },
    { 1, "LaduLepingud", "Lepingud", "LaduLepingudClick" },

    { 0, "mnuAruanded", "Aruanded", "", Sub, 3 },
    { 1, "Laoaruanded1", "Lao aruanded", "Laoaruanded1Click" },
    { 1, "Kassaaruanded1", "Kassa aruanded", "Kassaaruanded1Click" },
    { 1, "mnuReskontraAruanded", "Reskontra aruanded", "", Sub },
    { 2, "Maksmataarved1", "Kõik klientidelt laekumata arved", "Maksmataarved1Click" },
    { 2, "Hankijateletasumataarved1", "Kõik hankijatele tasumata arved", "Hankijateletasumataarved1Click" },
    { 2, "Laekumataarvedthtajaga1", "Laekumata arved tähtajaga", "Laekumataarvedthtajaga1Click" },
    { 2, "Tasumataarvedthtajaga1", "Tasumata arved tähtajaga", "Tasumataarvedthtajaga1Click" },
    { 2, "Laekumataarvedperioodil1", "Laekumata arved perioodil", "Laekumataarvedperioodil1Click" },
    { 2, "Tasumataarvedperioodol1", "Tasumata arved perioodil", "Tasumataarvedperioodol1Click" },
    { 2, "Laekumataarvedkuupeval1", "Laekumata arved kuupäeval", "Laekumataarvedkuupeval1Click" },
    { 2, "Tasumataarvedkuupeval1", "Tasumata arved kuupäeval", "Tasumataarvedkuupeval1Click" },
    { 1, "mnuIntrastatAruanded", "Intrastat", "mnuIntrastatAruandedClick" },
    { 1, "Kaubalhetamisedsaabumised1", "Kõik kauba lähetamised / saabumised",
        "Kaubalhetamisedsaabumised1Click" },
    { 1, "mnuYldKuludeAruanne", "Müügiarvete koond (üldkulud)", "mnuYldKuludeAruanneClick" },
    { 1, "Artikliteminkogused1", "Artiklite laojääk alla min.koguse", "Artikliteminkogused1Click" },
    { 1, "Pakendiliikidekogusedperioodil1", "Pakendiliikide kogused perioodil",
        "Pakendiliikidekogusedperioodil1Click" },
    { 1, "Artikliajalugu1", "Artikli ajalugu", "Artikliajalugu1Click" },
    { 1, "LadumyydudmiinusesseAru", "Ladu müüdud miinusesse", "LadumyydudmiinusesseAruClick" },
    { 1, "mnuMyygiSoetuseArvutKontrollAru", "Müügisoetus erineb arvutuslikust",
        "mnuMyygiSoetuseArvutKontrollAruClick" },
    { 1, "mnuHinnaHalbedAru", "Hinnahälbed", "mnuHinnaHalbedAruClick" },
    { 1, "mnuPartneriteEriHindadeKoond1", "Partnerite erihindade koond",
        "mnuPartneriteEriHindadeKoond1Click" },
    { 1, "Klientidesnnipevad1", "Partnerite ja kontaktisikute sünnipäevad", "Klientidesnnipevad1Click" },
    { 1, "mnuVolasMyygiTellimused1", "Võlas müügitellimused", "mnuVolasMyygiTellimused1Click" },
    { 1, "mnuVajaOstuTellimused1", "Vajalikud ostutellimused", "mnuVajaOstuTellimused1Click" },
    { 1, "mnuVolasOstuTellimused1", "Võlas ostutellimused", "mnuVolasOstuTellimused1Click" },
    { 1, "mnuTanasteMyykidePakkeLeht1", "Tänaste müükide pakkeleht", "mnuTanasteMyykidePakkeLeht1Click" },

    { 0, "mnuOtseKorraldused", "Otsekorraldused", "", Sub, 3 },
    { 1, "mnuNaitaKellelOnOk", "Näita kellel on", "mnuNaitaKellelOnOkClick" },
    { 1, "Impordilepingud1", "Impordi / kontrolli lepingud", "Impordilepingud1Click" },
    { 1, "Ekspordimaksenuded1", "Ekspordi maksenõuded", "Ekspordimaksenuded1Click" },

    { 0, "mnuTooProtsess", "Tööprotsess", "", Sub, 3 },
    { 1, "mnuTodoList", "Ülesanded", "mnuTodoListClick" },

    { 0, "Aknad1", "Aknad", "", Sub, 3 },
    { 1, "Krvuti1", "Kõrvuti", "Krvuti1Click" },
    { 1, "mnuAknadKohakuti", "Kohakuti", "mnuAknadKohakutiClick" },
    { 1, "Hunnikusse1", "Hunnikusse", "Hunnikusse1Click" },
    { 1, "Sulgekik1", "Sulge kõik", "Sulgekik1Click" },

    { 0, "mnuKauplusteKassad", "Kaupluste kassad", "", Sub, 3 },
    { 1, "Aparaatideseaded1", "Aparaatide seaded", "Aparaatideseaded1Click" },
    { 1, "Hinnakirjadestpuuduvadartiklid1", "Hinnakirjadest puuduvad artiklid",
        "Hinnakirjadestpuuduvadartiklid1Click" },
    { 1, "Teekassamkidestlaodokumendid1", "Tee kassamüükidest laodokumendid",
        "Teekassamkidestlaodokumendid1Click" },

    { 0, "Vlju1", "Välju", "Vlju1Click", 0, 4 },
};

} // namespace

// The array turns into a span that carries its own length, here five rows, so adding a row needs
// no count to be changed. The rows have static storage, and the span stays valid as long as the
// program runs.
std::span<const TMenuItem> LaduStartMenuTable()
{
    return kStartMenu;
}

// The span views the constant rows without copying them. Items that change with the company are
// changed in the menu built from them; the table itself stays as it is.
std::span<const TMenuItem> LaduCompanyMenuTable()
{
    return kCompanyMenu;
}

// Seven rows, shown by SetMainMenu in place of the company menu when FPictureRole is set.
std::span<const TMenuItem> LaduPictureMenuTable()
{
    return kPictureMenu;
}

// Takes the counts in the order in which Loendadokmendiread1Click gets them from
// RefreshDocumentCounts. All three are plain int, so swapped arguments would compile and put
// numbers beside the wrong captions.
QString LaduDocumentCountText(int thisMonth, int lastMonth, int earlier)
{
    // Each arg call fills the lowest marker still left, so the order of the calls decides which
    // number goes where: 12, 30 and 400 give "See kuu: 12", "Eelmine kuu: 30" and "Varem kokku:
    // 400". Chaining works here because a number can't bring a new "%" marker into the text. Zero
    // is shown as "0", and no line is left out.
    return QStringLiteral("Lisandunud dokumendiridu:\nSee kuu: %1\nEelmine kuu: %2\nVarem kokku: %3")
        .arg(thisMonth)
        .arg(lastMonth)
        .arg(earlier);
}
