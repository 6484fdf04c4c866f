/*
 * Holds the main menus as three constant tables and answers lookups on them. The rows are plain
 * data: CreateMenus builds the menus from the spans handed out here, and the command id in a row
 * ties it to a registered method. FindMenuItem and FindMenuHandler share one search, findRow, in
 * which the first match wins. A row's rule goes from its last column through FindMenuHandler to
 * ListReadOnlyFor, which weighs it against the user's rights. The tables never change, so the
 * pointers and spans given out stay valid while the program runs.
 */
#include "programs/rastel/mainwin/mainmenus.h"

#include <QHash>

namespace
{

// Short names that keep the rows readable; they combine with |, as in Sub | Hidden. A Sub row has
// an empty command, and its content is the deeper rows that follow it, up to the next row of the
// same or a lower level.
constexpr unsigned Sub = mfSubmenu;
// The state an item starts with. For a hidden submenu it stands on the submenu's row alone: the
// rows below "mnuLisad" or "mnuEekEurYleminek1" carry no flag of their own. Lookups ignore it, so
// a hidden row is found like the others.
constexpr unsigned Hidden = mfHidden;
// Stands only on submenus that have no rows below them in these tables: "Dokument1",
// "TyyplausendidMenu1" and "MenuItem8". There is nothing in them to open at the start.
constexpr unsigned Disabled = mfDisabled;
// A separator has neither caption nor command, and its name is optional. The one below
// "mnuEekEurYleminek1" has none and cannot be looked up; "msepPartneriteSeostamine1After" can.
constexpr unsigned Sep = mfSeparator;

// The rules as int for the last column of a row. ListReadOnly casts the number back to
// TListReadOnly, so that column should hold nothing but these constants.
constexpr int NoList = int(TListReadOnly::None);
// To be read as "never read-only". The list opens for editing even when the main window is at a
// reader level, as with "Pangad1" and "mnuKMMaarad", so it does not suit a register that readers
// must not change.
constexpr int Never = int(TListReadOnly::Never);
// Passes the main window's level on unchanged. Registers that stand in both the company and the
// reader menu use it, such as "Arved1Click"; the same command is then editable at level 0 and
// read-only otherwise.
constexpr int Reader = int(TListReadOnly::ReaderLevel);
// Guards the company's own data, "Pangakontod1" and "mnuOmaFirmagaSeotudPartnerid". At level 0 the
// company's administrator and an own employee get 0, while another user gets 1.
constexpr int CompanyRights = int(TListReadOnly::ReaderOrNoCompanyRights);
// Only the partner list has this rule, in the company and in the reader menu alike. A client
// manager can edit partners even when the reader level keeps other registers read-only.
constexpr int ClientManager = int(TListReadOnly::ClientManagerEdits);
// Differs from SqlAdmin in asking the reader level first: level 2 together with the administrator
// role gives 2 here and 0 there. At level 0 the two agree, with 0 for the administrator and 1 for
// others.
constexpr int ReaderSqlAdmin = int(TListReadOnly::ReaderOrNoSqlAdmin);
// The rule of "Seaded1". Seaded1Click asks for it by its command id and passes the answer to the
// form as a yes or no.
constexpr int SqlAdmin = int(TListReadOnly::NoSqlAdmin);

// Columns: level, name, caption, command, flags, merge group (Rastel sets
// its own, MenuGroupIndex), hint, shortcut, read-only rule (TListReadOnly);
// the comment says what the command opens.
const TMenuItem kStartMenu[] = {
    { 0, "Ssteem1", "Süsteem", "", Sub },
    { 1, "Valifirma1", "Vali firma", "Valifirma1Click" }, // company choice
    { 1, "mnuInfoAbout1", "Info", "mnuInfoAbout1Click" }, // TAboutBox
    { 1, "mnuKasutajaJuhendidAlg", "Kasutajajuhendid", "mnuKasutajaJuhendidAlgClick", Hidden }, // user guides
    { 0, "Vlju1", "Välju", "Vlju1Click" }, // close the main window
};

// Order is structure: a row belongs to the nearest row above it whose level is one less.
// "mnuTeeEekEurKoik" at level 3 sits in "mnuEekEurYleminek1" at 2, that in "Eritoimingud1" at 1
// and that in "MenuItem1" at 0, so moving a row can put it in another menu. Commands may repeat
// but names may not: "Valifirma1Click" belongs to "MenuItem2" here and to "Valifirma1" in the
// start menu. Columns left out at the end take the defaults of TMenuItem; to give a rule, the hint
// and shortcut before it must be written, if only as "".
const TMenuItem kCompanyMenu[] = {
    { 0, "MenuItem1", "&Süsteem", "", Sub, 0, "Süsteemi juhtimised ja seadistused" },
    { 1, "MenuItem2", "Vali &firma", "Valifirma1Click" }, // company choice
    { 1, "Seaded1", "Seaded", "Seaded1Click", 0, 0, "", "", SqlAdmin }, // TfmSetupParams
    { 1, "mnuKMMaarad", "Käibemaksu määrad", "mnuKMMaaradClick", 0, 0, "", "", Never }, // TfmKMMaaradList
    { 1, "Tehinguliigidjakonteeringud1", "Tehinguliigid ja konteeringud",
        "Tehinguliigidjakonteeringud1Click" }, // TfmFirmaTehingudMDI
    { 1, "Aruanded1", "Aruandekirjeldused", "", Sub },
    { 2, "Avakeskbaasist1", "Ava keskbaasist", "Avakeskbaasist1Click" }, // TfmValiAru, TfmDesignTP
    { 2, "Avafirmabaasist1", "Ava firmabaasist", "Avafirmabaasist1Click" }, // TfmValiAru, TfmDesignTP
    { 2, "Avafailist1", "Ava failist", "Avafailist1Click" }, // TfmDesignTP
    { 2, "mnuUusAruandeKirjeldus", "Uus", "mnuUusAruandeKirjeldusClick" }, // TfmDesignTP
    { 1, "mnuKontodeVolaGrupid", "Kontode võlagrupid", "mnuKontodeVolaGrupidClick", 0, 0, "", "",
        ReaderSqlAdmin }, // TfmVolaGrupid
    { 1, "mnuFI_AruFirEdit", "FI aruandesummade mappingud", "mnuFI_AruFirEditClick",
        Hidden }, // TfmFI_AruFirEdit
    { 1, "Eelistused1", "Eelistused", "Eelistused1Click", 0, 0, "Igasugu seadistused" }, // TfmEelistused
    { 1, "mnuPerioodideLukustamine", "Perioodide lukustamine",
        "mnuPerioodideLukustamineClick" }, // TfmFirPerLukust
    { 1, "Eritoimingud1", "Eritoimingud", "", Sub },
    { 2, "mnuEekEurYleminek1", "EEK->EUR üleminek", "", Sub | Hidden },
    { 3, "mnuTeeEekEurKoik", "Täielik konversioon", "mnuTeeEekEurKoikClick" }, // currency changeover
    { 3, "", "", "", Sep },
    { 3, "mnuTulevikuKandedEekToEur", "Tulevikukannete konversioon",
        "mnuTulevikuKandedEekToEurClick" }, // currency changeover
    { 3, "mnuTeeEekEurYleminekuKanded", "Saldode konversioon",
        "mnuTeeEekEurYleminekuKandedClick" }, // currency changeover
    { 2, "Kasutajaparoolimuutmine1", "Kasutaja parooli muutmine",
        "Kasutajaparoolimuutmine1Click" }, // nothing
    { 2, "Statistika1", "Statistika", "Statistika1Click" }, // TfmKandeStatFil, TfmKandeStat
    { 2, "mnuLoendaDokumendiRead3", "Loenda dokumendiread",
        "mnuLoendaDokumendiRead3Click" }, // document-row counts
    { 2, "mnuLoendaPerioodiKandedRead", "Loenda perioodi kanded / read",
        "mnuLoendaPerioodiKandedReadClick" }, // TfmTehtudKandeidRidu
    { 1, "mnuInfoAbout2", "Info", "mnuInfoAbout1Click" }, // TAboutBox
    { 1, "mnuKasutajaJuhendidFir", "Kasutajajuhendid", "mnuKasutajaJuhendidAlgClick" }, // user guides

    { 0, "Dokument1", "&Dokument", "", Sub | Disabled },

    { 0, "Registrid1", "Baasa&ndmed", "", Sub },
    { 1, "Arved1", "Viited", "Arved1Click", 0, 0, "", "", Reader }, // TfmArvedList
    { 1, "Lepingud1", "Lepingud", "Lepingud1Click", 0, 0, "", "", Reader }, // TfmLepingudList
    { 1, "Projektid1", "Projektid", "Projektid1Click", 0, 0, "", "", Reader }, // TfmProjektidList
    { 1, "Kontoplaan1", "Kontoplaan", "Kontoplaan1Click", 0, 0, "", "", Reader }, // TfmKontoplaanListAK
    { 1, "Rahavoogudeklassifikaatorid1", "Rahavoogude klassifikaatorid", "Rahavoogudeklassifikaatorid1Click",
        0, 0, "", "", Never }, // TfmRVKlassListFirma
    { 1, "mnuPohivaraKlassifList", "Põhivara klassifikaatorid", "mnuPohivaraKlassifListClick", 0, 0, "", "",
        Reader }, // TfmPVKlassListFirma
    { 1, "Omakapitaliklassifikaatorid1", "Omakapitali klassifikaatorid", "Omakapitaliklassifikaatorid1Click",
        0, 0, "", "", Reader }, // TfmOmaKapitKlassListFirma
    { 1, "Objekti1", "Objekti klassifikaatorid", "Objekti1Click", 0, 0, "", "", Reader }, // TfmObjKlList
    { 1, "Tegevusalaklassifikaatorid1", "Tegevusala klassifikaatorid", "Tegevusalaklassifikaatorid1Click", 0,
        0, "", "", Reader }, // TfmFirTegevusalad
    { 1, "EMTAKklassifikaatorid1", "EMTAK klassifikaatorid", "EMTAKklassifikaatorid1Click", 0, 0, "", "",
        Reader }, // TfmFirEMTAKID
    { 1, "Dokumenditbid1", "Dokumenditüübid", "Dokumenditbid1Click", 0, 0, "", "",
        Reader }, // TfmDokTypesList
    { 1, "Partnerid", "Partnerid", "PartneridClick", 0, 0, "", "", ClientManager }, // TfmPartneridList
    { 1, "Pangad1", "Pangad", "Pangad1Click", 0, 0, "", "", Never }, // TfmPangad
    { 1, "Riigid1", "Riigid", "Riigid1Click" }, // TdmOtsija::ChooseRiik
    { 1, "mnuRiigiRmtpKoodid", "Riigi raamatupidamine", "", Sub | Hidden },
    { 2, "Allikad1", "Allikad", "Allikad1Click" }, // TdmOtsija::ChooseRAllikas
    { 2, "Tegevusalad1", "Tegevusalad", "Tegevusalad1Click" }, // TdmOtsija::ChooseRTegevusala
    { 2, "Rahavookoodid1", "Rahavoo koodid", "Rahavookoodid1Click" }, // TdmOtsija::ChooseRRahavooKood
    { 2, "Tehingupartnerid1", "Tehingupartnerid", "Tehingupartnerid1Click" }, // TdmOtsija::ChooseRTehPartner
    { 1, "Pangakontod1", "Oma pangakontod", "Pangakontod1Click", 0, 0, "", "",
        CompanyRights }, // TfmFirPangaKontod
    { 1, "Firmaandmed1", "Oma firma andmed", "Firmaandmed1Click" }, // TfmAktiivneFirma
    { 1, "mnuOmaFirmagaSeotudPartnerid", "Oma firmaga seotud partnerid", "mnuOmaFirmagaSeotudPartneridClick",
        0, 0, "", "", CompanyRights }, // TfmSeotudPartnList
    { 1, "mnuSoiduAutod", "Sõiduautod", "mnuSoiduAutodClick", 0, 0, "", "", Reader }, // TfmSoiduAutodList
    { 1, "Ttajateisikukaardid1", "Töötajate isikukaardid", "", Sub },
    { 2, "mnuAvaOtsiIsikuKaart", "Ava (otsi)", "mnuAvaOtsiIsikuKaartClick", 0, 0, "", "",
        Reader }, // TfmIsikuKaardidList
    { 2, "mnuUusIsikuKaart", "Uus", "mnuUusIsikuKaartClick" }, // TfmIsikuKaartEdit
    { 1, "Haigedallkontod1", "Probleemsed allkontod", "Haigedallkontod1Click", 0, 0,
        "Otsi andmebaasist vigased allkontod", "", Reader }, // TfmHaigedAllkontod
    { 1, "mnuAllkontodKontota", "Allkontode koondotsing", "mnuAllkontodKontotaClick" }, // TfmAKKontotaListEx
    { 1, "mnuPartneriteSeostamine1", "Partnerite seostamine",
        "mnuPartneriteSeostamine1Click" }, // TfmSeostamataPartnerid
    { 1, "msepPartneriteSeostamine1After", "", "", Sep },
    { 1, "Pangavljavttepartnerid1", "Pangaväljavõtte partnerid", "Pangavljavttepartnerid1Click", 0, 0, "", "",
        Never }, // TfmPvvPartVasted

    { 0, "Kanded1", "Kanded", "", Sub }, { 1, "Uus1", "Uus", "Uus1Click", 0, 0, "", "Ctrl+U" }, // TfmKanne
    { 1, "Ava1", "Ava (otsi)", "Ava1Click", 0, 0, "", "Ctrl+O" }, // entry search
    { 1, "Uusvaluutakorrektsioonkanne1", "Uus valuuta korrektsioonkanne",
        "Uusvaluutakorrektsioonkanne1Click" }, // currency revaluation entry
    { 1, "Probleemid1", "Probleemid", "", Sub },
    { 2, "Otsihaiged1", "Otsi pooleliolevad", "Otsihaiged1Click" }, // unfinished entries
    { 2, "Otsitasakaalustvljas1", "Otsi tasakaalust väljas",
        "Otsitasakaalustvljas1Click" }, // entries out of balance
    { 2, "Otsisamadokkanded1", "Otsi sama dok.kanded",
        "Otsisamadokkanded1Click" }, // TdmOtsija::ChooseProblemEntry
    { 2, "mnuOtsiSamaDokKandedLaost", "Otsi laodokumendi topeltkanded",
        "mnuOtsiSamaDokKandedLaostClick" }, // TdmOtsija::ChooseProblemEntry
    { 2, "Rahavoodjaallikadtasakaalustvljas1", "Rahavood ja allikad tasakaalust väljas",
        "Rahavoodjaallikadtasakaalustvljas1Click" }, // problem entries
    { 2, "Rahavooklassifikaatorvaleskohas1", "Rahavoo klassifikaatori vale kasutus",
        "Rahavooklassifikaatorvaleskohas1Click" }, // problem entries
    { 2, "Konteerimiseprobleemid1", "Konteerimise probleemid", "Konteerimiseprobleemid1Click", 0, 0, "", "",
        Never }, // TfmKonteerProblems
    // Its items come from the company's transaction kinds when a company opens.
    { 1, "TyyplausendidMenu1", "Tüüplausendid", "", Sub | Disabled },
    // The company's import definitions are added below the fixed items.
    { 1, "ImpordidMenu1", "Impordid", "", Sub },
    { 2, "mnuTolvar1StiilisImport", "Tolvar1 stiilis import", "mnuTolvar1StiilisImportClick" }, // text import
    { 2, "mnuPvvImpVaheTabel", "Pangaväljavõtete import vahetabeli kaudu",
        "mnuPvvImpVaheTabelClick" }, // TfmPvvImpordiVahe
    { 2, "mnuEArveteImport", "E-arvete import", "mnuEArveteImportClick" }, // TfmEArveImpList
    { 1, "Impordisessioonid1", "Impordi sessioonid", "Impordisessioonid1Click" }, // import sessions
    { 1, "mnuVolgadeProbleemseksKandmine", "Võlgade probleemseks kandmine",
        "mnuVolgadeProbleemseksKandmineClick" }, // problem-debt transfer
    { 1, "mnuViivisteArvutus", "Viiviste arvutus", "mnuViivisteArvutusClick" }, // late interest
    { 1, "mnuKoostaIntrVahePunktiKanded", "Intressi vahepunkti kannete koostamine",
        "mnuKoostaIntrVahePunktiKandedClick" }, // interest interim-point entries

    { 0, "Registrid2", "A&ruanded", "", Sub },
    { 1, "Kibeandmik1", "Käibeandmik", "Kibeandmik1Click" }, // turnover sheet
    { 1, "mnuRiigiRmtpKontoKaibmik", "Riigi raamatupidamise kontokäibmik", "mnuRiigiRmtpKontoKaibmikClick",
        Hidden }, // state-accounting account turnover
    { 1, "Reskontro1", "Reskontro", "Reskontro1Click" }, // subledger
    { 1, "Eriaruanded1", "Bilansid, kasumiaruanded, XBRL", "Eriaruanded1Click", 0, 0, "",
        "Ctrl+A" }, // designed statements
    { 1, "XBRLlisad1", "XBRL lisad", "", Sub },
    { 2, "Ttar1ttar2sidus1", "Tütarettevõtjate aktsiad ja osad (lisa 8)",
        "Ttar1ttar2sidus1Click" }, // annex 8
    { 2, "Sidusettevtjateaktsiadjaosad1", "Sidusettevõtjate aktsiad ja osad (lisa 9)",
        "Sidusettevtjateaktsiadjaosad1Click" }, // annex 9
    { 2, "Seotudosapooled1", "Seotud osapooled (lisa 43)", "Seotudosapooled1Click" }, // annex 43
    { 2, "mnuMyygiTuluAru", "Müügitulu (lisa 32)", "mnuMyygiTuluAruClick" }, // annex 32
    { 1, "Rahavoogudeglobaalnelevaade1", "Rahavoog",
        "Rahavoogudeglobaalnelevaade1Click" }, // cash-flow report
    { 1, "Lepingutearuanne1", "Lepingute aruanne", "Lepingutearuanne1Click" }, // contracts report
    { 1, "Projektidearuanne1", "Projektide aruanne", "Projektidearuanne1Click" }, // projects report
    { 1, "Objektidearuanne1", "Objektide aruanne", "Objektidearuanne1Click" }, // objects report
    { 1, "Muudaruanded1", "Muud aruanded", "", Sub },
    { 2, "KMaruanne1", "KM aruanne", "mnuKMAruanneClick" }, // VAT report
    { 2, "mnuRiikideAruanded1", "Riikide aruanded", "", Sub },
    { 3, "Riikidearuanne1", "Riikide aruanne", "Riikidearuanne1Click" }, // countries report
    { 3, "Riikidearuanneallkontoti1", "Riikide aruanne allkontoti",
        "Riikidearuanneallkontoti1Click" }, // countries report by sub-account
    { 2, "mnuPV_KLASS_ARUANNE", "Põhivara kasutuse aruanne",
        "mnuPV_KLASS_ARUANNEClick" }, // fixed-asset use report
    { 2, "Omakapitaliaruanne1", "Omakapitali aruanne", "Omakapitaliaruanne1Click" }, // equity report
    { 2, "Tegevusaladearuanne1", "Tegevusalade aruanne", "Tegevusaladearuanne1Click" }, // activities report
    { 2, "EMTAKaruanne1", "EMTAK aruanne", "EMTAKaruanne1Click" }, // EMTAK report
    { 2, "Mmklaruanne1", "Mmkl aruanne", "Mmklaruanne1Click" }, // MM classifier report
    { 2, "Pevaraamat1", "Päevaraamat", "Pevaraamat1Click" }, // day book
    { 2, "Pearaamat1", "Pearaamat", "Pearaamat1Click" }, // general ledger
    { 1, "Klientidevladjaettemaksud1", "Klientide võlad ja ettemaksud ",
        "Klientidevladjaettemaksud1Click" }, // customers' debts and prepayments
    { 1, "Vladjaettemaksudpartneritele1", "Hankijatele võlad ja ettemaksud",
        "Vladjaettemaksudpartneritele1Click" }, // debts and prepayments to suppliers
    { 1, "eisedreskontrod1", "Teised reskontrod", "", Sub },
    { 2, "Ostureskontro1", "Ostureskontro", "Ostureskontro1Click" }, // purchase subledger
    { 2, "Mgireskontro1", "Müügireskontro", "Mgireskontro1Click" }, // sales subledger
    { 2, "Ostureskontromitmevlakontoga1", "Ostureskontro mitme võlakontoga",
        "Ostureskontromitmevlakontoga1Click" }, // purchase subledger over several accounts
    { 2, "Mgireskontromitmevlakontoga1", "Müügireskontro mitme võlakontoga",
        "Mgireskontromitmevlakontoga1Click" }, // sales subledger over several accounts
    { 1, "Probleemsedvlglased1", "Probleemsed võlglased", "Probleemsedvlglased1Click" }, // problem debtors
    { 1, "mnuProbleemiMemod", "Probleemkrediidi memod", "mnuProbleemiMemodClick" }, // TfmProblMemodL
    { 1, "Saldoteatised1", "Saldoteatised", "Saldoteatised1Click" }, // balance confirmations
    { 1, "Ettemaksud1", "Ettemaksud", "Ettemaksud1Click" }, // prepayments
    { 1, "Maksuteatised1", "Maksuteatised", "Maksuteatised1Click" }, // tax notices
    { 1, "TSDelektrooniline1", "TSD (elektrooniline)", "TSDelektrooniline1Click", 0, 0, "",
        "Ctrl+T" }, // TfmTsdAruPar
    { 1, "mnuKMD_INF", "KMD", "mnuKMD_INFClick" }, // TfmVDAruPar, TfmKMD_INF
    { 1, "mnuVDAru", "VD", "mnuVDAruClick" }, // VD report
    { 1, "mnuMyygiMaksudAru", "Müügimaksud", "mnuMyygiMaksudAruClick" }, // sales-tax report
    { 1, "mnuFI_Aru_Liis", "FI aruanded", "mnuFI_Aru_LiisClick" }, // TfmFI_Aru_Par, TfmFI_Aru_Liis

    { 0, "mnuLisad", "Lisad", "", Sub | Hidden }, { 1, "mnuRMSAruSaksa", "Aruandlus Saksa", "", Sub },
    { 2, "mnuRMSAruSaksaRun", "Genereeri väljundfailid",
        "mnuRMSAruSaksaRunClick" }, // group-reporting output files
    { 2, "mnuRMSAruSaksaSetup", "Seadista", "mnuRMSAruSaksaSetupClick" }, // group-reporting setup

    { 0, "mnuTeabeSysteem1", "Teabesüsteem", "", Sub | Hidden },
    { 1, "Uusldineksimus1", "Uus üldine küsimus", "Uusldineksimus1Click" }, // information-system link
    { 1, "Uusinstruktsioon1", "Uus üldine instruktsioon",
        "Uusinstruktsioon1Click" }, // information-system link

    { 0, "miAknad", "Aknad", "", Sub }, { 1, "Krvuti1", "Kõrvuti", "Krvuti1Click" }, // window arrangement
    { 1, "mnuAknadKohakuti", "Kohakuti", "mnuAknadKohakutiClick" }, // window arrangement
    { 1, "Hunnikusse1", "Hunnikusse", "Hunnikusse1Click" }, // window arrangement
    { 1, "Sulgekik1", "Sulge kõik", "Sulgekik1Click" }, // close all child windows

    { 0, "MenuItem3", "&Välju", "Vlju1Click" }, // close the main window
};

// A smaller selection from the company menu under item names of its own, without the entries menu
// and without "Seaded". Its commands all occur in kCompanyMenu as well, and that table is searched
// earlier, so FindMenuHandler never returns a row from here. Rules therefore have to agree in both
// tables, as they do now: "Arved1Click" has Reader twice and "PartneridClick" has ClientManager
// twice. A new command that only readers get would be found here.
const TMenuItem kReaderMenu[] = {
    { 0, "MenuItem4", "&Süsteem", "", Sub },
    { 1, "MenuItem5", "Vali &firma", "Valifirma1Click" }, // company choice
    { 1, "MenuItem7", "Eelistused", "Eelistused1Click" }, // TfmEelistused
    { 1, "mnuInfoAbout3", "Info", "mnuInfoAbout1Click" }, // TAboutBox
    { 1, "mnuKasutajaJuhendidLugeja", "Kasutajajuhendid", "mnuKasutajaJuhendidAlgClick" }, // user guides

    { 0, "MenuItem8", "&Dokument", "", Sub | Disabled },

    { 0, "mnuBaasAndmed2", "Baasa&ndmed", "", Sub },
    { 1, "MenuItem10", "Viited", "Arved1Click", 0, 0, "", "", Reader }, // TfmArvedList
    { 1, "MenuItem11", "Lepingud", "Lepingud1Click", 0, 0, "", "", Reader }, // TfmLepingudList
    { 1, "MenuItem13", "Projektid", "Projektid1Click", 0, 0, "", "", Reader }, // TfmProjektidList
    { 1, "MenuItem14", "Kontoplaan", "Kontoplaan1Click", 0, 0, "", "", Reader }, // TfmKontoplaanListAK
    { 1, "Dokumenditbid2", "Dokumenditüübid", "Dokumenditbid1Click", 0, 0, "", "",
        Reader }, // TfmDokTypesList
    { 1, "mnuPartnerid2", "Partnerid", "PartneridClick", 0, 0, "", "", ClientManager }, // TfmPartneridList

    { 0, "mnuAruanded2", "A&ruanded", "", Sub },
    { 1, "MenuItem27", "Käibeandmik", "Kibeandmik1Click" }, // turnover sheet
    { 1, "mnuRiigiRmtpKontoKaibmikLugeja", "Riigi raamatupidamise kontokäibmik",
        "mnuRiigiRmtpKontoKaibmikClick", Hidden }, // state-accounting account turnover
    { 1, "MenuItem26", "Reskontro", "Reskontro1Click" }, // subledger
    { 1, "MenuItem32", "Bilansid, kasumiaruanded, XBRL", "Eriaruanded1Click", 0, 0, "",
        "Ctrl+A" }, // designed statements
    { 1, "Rahavoog1", "Rahavoog", "Rahavoogudeglobaalnelevaade1Click" }, // cash-flow report
    { 1, "Lepingutearuanne2", "Lepingute aruanne", "Lepingutearuanne1Click" }, // contracts report
    { 1, "Projektidearuanne2", "Projektide aruanne", "Projektidearuanne1Click" }, // projects report
    { 1, "Objektidearuanne2", "Objektide aruanne", "Objektidearuanne1Click" }, // objects report
    { 1, "Muudaruanded2", "Muud aruanded", "", Sub },
    { 2, "mnuKMAruanneLugeja", "KM aruanne", "mnuKMAruanneClick" }, // VAT report
    { 2, "mnuRiikideAruanded2", "Riikide aruanded", "", Sub },
    { 3, "Riikidearuanne2", "Riikide aruanne", "Riikidearuanne1Click" }, // countries report
    { 3, "Riikidearuanneallkontoti2", "Riikide aruanne allkontoti",
        "Riikidearuanneallkontoti1Click" }, // countries report by sub-account
    { 2, "mnuPV_KLASS_ARUANNE2", "Põhivara kasutuse aruanne",
        "mnuPV_KLASS_ARUANNEClick" }, // fixed-asset use report
    { 2, "Omakapitaliaruanne2", "Omakapitali aruanne", "Omakapitaliaruanne1Click" }, // equity report
    { 2, "Tegevusaladearuanne2", "Tegevusalade aruanne", "Tegevusaladearuanne1Click" }, // activities report
    { 2, "EMTAKaruanne2", "EMTAK aruanne", "EMTAKaruanne1Click" }, // EMTAK report
    { 2, "Mmklaruanne2", "Mmkl aruanne", "Mmklaruanne1Click" }, // MM classifier report
    { 2, "MenuItem24", "Päevaraamat", "Pevaraamat1Click" }, // day book
    { 2, "MenuItem25", "Pearaamat", "Pearaamat1Click" }, // general ledger
    { 1, "Klientidevladjaettemaksud2", "Klientide võlad ja ettemaksud ",
        "Klientidevladjaettemaksud1Click" }, // customers' debts and prepayments
    { 1, "Vladjaettemaksudhankijatele1", "Hankijatele võlad ja ettemaksud",
        "Vladjaettemaksudpartneritele1Click" }, // debts and prepayments to suppliers
    { 1, "Muudreskontrod1", "Teised reskontrod", "", Sub },
    { 2, "MenuItem29", "Ostureskontro", "Ostureskontro1Click" }, // purchase subledger
    { 2, "MenuItem30", "Müügireskontro", "Mgireskontro1Click" }, // sales subledger
    { 1, "mnuProbleemsedVolglased2", "Probleemsed võlglased",
        "Probleemsedvlglased1Click" }, // problem debtors
    { 1, "mnuProbleemKrediidiMemod2", "Probleemkrediidi memod", "mnuProbleemiMemodClick" }, // TfmProblMemodL
    { 1, "msepProbleemKrediidiMemodAfter", "", "", Sep },
    { 1, "Saldoteatised2", "Saldoteatised", "Saldoteatised1Click" }, // balance confirmations
    { 1, "mnuMyygiMaksudAru2", "Müügimaksud", "mnuMyygiMaksudAruClick" }, // sales-tax report

    { 0, "MenuItem33", "Aknad", "", Sub },
    { 1, "MenuItem34", "Kõrvuti", "Krvuti1Click" }, // window arrangement
    { 1, "mnuAknadKohakuti2", "Kohakuti", "mnuAknadKohakutiClick" }, // window arrangement
    { 1, "MenuItem35", "Hunnikusse", "Hunnikusse1Click" }, // window arrangement
    { 1, "Sulgekik2", "Sulge kõik", "Sulgekik1Click" }, // close all child windows

    { 0, "MenuItem37", "&Välju", "Vlju1Click" }, // close the main window
};

// Calls match for one row after another and stops at the first hit. The order of the tables
// matters for commands, which repeat: "Valifirma1Click" stands in all three, and the start menu's
// row is the one returned. For item names it makes no difference, because they are unique.
template <class Match> const TMenuItem *findRow(Match match)
{
    // table is only a copy of a span, while row refers to the constant array behind it; the
    // address returned is therefore still good after the loop has ended.
    for (auto table : { StartMenuTable(), CompanyMenuTable(), ReaderMenuTable() })
        for (const TMenuItem &row : table)
            if (match(row)) return &row;
    // Callers have to test for this. ListReadOnly, for one, takes a missing row as the rule None.
    return nullptr;
}

} // namespace

// The span takes its length from the array, so a new row needs no count to be changed, and nothing
// is copied. The same holds for the two functions below.
std::span<const TMenuItem> StartMenuTable()
{
    return kStartMenu;
}

std::span<const TMenuItem> CompanyMenuTable()
{
    return kCompanyMenu;
}

std::span<const TMenuItem> ReaderMenuTable()
{
    return kReaderMenu;
}

// Compares with the name column, exactly and with case, not with the caption: "Kanded1" finds the
// entries menu, while its caption "Kanded" finds nothing.
const TMenuItem *FindMenuItem(const QString &name)
{
    // Without this test an empty name would match the unnamed separator below
    // "mnuEekEurYleminek1".
    if (name.isEmpty()) return nullptr;
    // Reading the bytes as Latin-1 fits because item names are plain ASCII. It would not do for
    // captions, where letters such as "ü" take more than one byte in UTF-8.
    return findRow([&](const TMenuItem &row) { return name == QLatin1String(row.Name); });
}

// The row returned need not be the one the user clicked, since it depends on the handler alone.
// Use it for what the rows of a handler have in common, such as the rule, and not for name,
// caption or flags: "mnuKasutajaJuhendidAlgClick" gives the hidden row of the start menu, although
// the other two menus show theirs.
const TMenuItem *FindMenuHandler(const QString &handler)
{
    // Submenus and separators have "" in the command column, so an empty handler would otherwise
    // return "Ssteem1", the first row of the start menu.
    if (handler.isEmpty()) return nullptr;
    return findRow([&](const TMenuItem &row) { return handler == QLatin1String(row.Command); });
}

// Gives matching menus of the company and the reader table the same number, so that the menus of a
// child window are placed alike in both. "Registrid1" and "mnuBaasAndmed2" both give 2, for
// instance.
int MenuGroupIndex(const QString &topMenuName)
{
    // Filled on the first call and kept. The keys are item names, and similar names can lie in
    // different groups: "Registrid1" is the base-data menu with 2, "Registrid2" the reports menu
    // with 4. A top-level row renamed in a table has to be renamed here too, or it falls back to
    // 0.
    static const QHash<QString, int> groups = {
        { QStringLiteral("Dokument1"), 1 },
        { QStringLiteral("MenuItem8"), 1 },
        { QStringLiteral("Registrid1"), 2 },
        { QStringLiteral("mnuBaasAndmed2"), 2 },
        { QStringLiteral("Kanded1"), 3 },
        { QStringLiteral("Registrid2"), 4 },
        { QStringLiteral("mnuAruanded2"), 4 },
        { QStringLiteral("mnuLisad"), 4 },
        { QStringLiteral("mnuTeabeSysteem1"), 4 },
        { QStringLiteral("miAknad"), 4 },
        { QStringLiteral("MenuItem33"), 4 },
        { QStringLiteral("MenuItem3"), 5 },
        { QStringLiteral("MenuItem37"), 5 },
    };
    // Names that are not listed get 0. Among them are the system menus "Ssteem1", "MenuItem1" and
    // "MenuItem4" and the start menu's "Vlju1". A new top-level menu is in group 0 as well until
    // it has an entry above.
    return groups.value(topMenuName, 0);
}

// Answers a level, not just yes or no: 0 is editable, and where a rule respects a reader level
// other than 0, that number is handed on unchanged. The result depends on the two arguments alone,
// so the rules can be checked without a window or a database.
int ListReadOnlyFor(TListReadOnly rule, const TListRights &rights)
{
    // Blanks around the role do not count, so "ADMINN " is accepted, but case does, so "adminn" is
    // not. Only the company-rights rule uses this; the SQL role arrives in rights as a finished
    // yes or no.
    const bool companyAdmin = rights.CompanyRole.trimmed() == QLatin1String("ADMINN");
    switch (rule) {
    case TListReadOnly::Never:
        return 0;
    case TListReadOnly::ReaderLevel:
    // Shares the answer of ReaderLevel. Rows without a rule and command ids found in no table both
    // end here, so a reader does not gain editing rights through a missing rule.
    case TListReadOnly::None:
        return rights.ReadOnly;
    case TListReadOnly::ReaderOrNoCompanyRights:
        // The reader level is asked first, so company rights cannot lift it: level 2 stays 2 even
        // for the role "ADMINN".
        if (rights.ReadOnly != 0) return rights.ReadOnly;
        // Reached only at level 0, where either right is enough. An empty role with OwnEmployee
        // true gives 0; an empty role with OwnEmployee false gives 1.
        return !companyAdmin && !rights.OwnEmployee ? 1 : 0;
    case TListReadOnly::ClientManagerEdits:
        // The flag can only widen the rights. With ReadOnly 1 a client manager gets 0 and another
        // user 1; with ReadOnly 0 both get 0.
        return rights.ClientManager != 0 ? 0 : rights.ReadOnly;
    case TListReadOnly::ReaderOrNoSqlAdmin:
        // Returning here keeps the level as it is. Without this line a level of 2 would turn into
        // 0 for an administrator and into 1 for others.
        if (rights.ReadOnly != 0) return rights.ReadOnly;
        return rights.SqlAdmin ? 0 : 1;
    case TListReadOnly::NoSqlAdmin:
        // ReadOnly plays no part: level 0 without the administrator role gives 1, and level 1 with
        // it gives 0. SqlAdmin is false by default, so rights that were never filled in lead to
        // read-only.
        return rights.SqlAdmin ? 0 : 1;
    }
    // Reached when rule holds a number that is no enumerator, which is possible because
    // ListReadOnly casts it from the int in a table row. Such a row behaves like one with None.
    return rights.ReadOnly;
}
