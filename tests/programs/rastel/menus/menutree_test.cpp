// The three main menus as built: every item in its menu, in order, with its
// caption, design-time visibility and shortcut.

#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "programs/rastel/mainwin/fmain.h"
#include "programs/rastel/mainwin/mainmenus.h"

#include "tests/support/testsupport.h"

#include <QAction>
#include <QMenu>
#include <QSet>
#include <gtest/gtest.h>

namespace
{

// One line per item: indentation by depth, the name, the caption in quotes,
// "hidden" when it starts hidden and the shortcut; separators as "-" and
// their name.
void DumpActions(const QList<QAction *> &actions, int depth, QStringList &lines)
{
    // Depth-first walk: an item's line is appended before those of its submenu, so a parent stands
    // directly above its children and the output order is the menu order.
    for (QAction *action : actions) {
        // Two blanks per level: mnuTeeEekEurKoik sits at depth 3, below MenuItem1, Eritoimingud1
        // and mnuEekEurYleminek1, and starts after six.
        QString line = QString(depth * 2, QLatin1Char(' '));
        if (action->isSeparator()) {
            // A separator without a name leaves a bare dash, as inside mnuEekEurYleminek1; a named
            // one reads like -msepPartneriteSeostamine1After.
            line += QLatin1Char('-') + action->objectName();
        } else {
            line += action->objectName() + QStringLiteral(" \"") + action->text() + QLatin1Char('"');
            // The flag is the item's own: entries under the hidden mnuLisad get no mark, because
            // hiding a parent does not change theirs.
            if (!action->isVisible()) line += QStringLiteral(" hidden");
            // PortableText keeps the key names the same whatever the platform and language, so
            // that Ctrl+U can stand in the expected text.
            if (!action->shortcut().isEmpty())
                line += QLatin1Char(' ') + action->shortcut().toString(QKeySequence::PortableText);
        }
        lines << line;
        // menu() is null for a plain item, which ends the recursion; an empty submenu adds no
        // lines, so the dump does not tell the two apart.
        if (action->menu()) DumpActions(action->menu()->actions(), depth + 1, lines);
    }
}

QString Dump(const TMainMenu &menu)
{
    QStringList lines;
    DumpActions(menu.TopItems, 0, lines);
    // join puts line breaks only between the lines; the added one matches the break before the
    // closing delimiter of the expected literals.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The literals are compared character by character, so indentation and blanks inside captions
// count, and the text must begin right after the opening parenthesis. toStdString gives UTF-8,
// hence the letters with diacritics here have to be UTF-8 in the compiled program as well.
const char *const kStartMenu = R"menu(Ssteem1 "Süsteem"
  Valifirma1 "Vali firma"
  mnuInfoAbout1 "Info"
  mnuKasutajaJuhendidAlg "Kasutajajuhendid" hidden
Vlju1 "Välju"
)menu";

// The raw string needs its menu delimiter: captions such as the one ending in (lisa 8) have a
// parenthesis followed by a quote, which would close a raw string without a delimiter. The
// ampersands are part of the action text and mark the access key, and the blank at the end of the
// Klientidevladjaettemaksud1 caption belongs to it too.
const char *const kCompanyMenu = R"menu(MenuItem1 "&Süsteem"
  MenuItem2 "Vali &firma"
  Seaded1 "Seaded"
  mnuKMMaarad "Käibemaksu määrad"
  Tehinguliigidjakonteeringud1 "Tehinguliigid ja konteeringud"
  Aruanded1 "Aruandekirjeldused"
    Avakeskbaasist1 "Ava keskbaasist"
    Avafirmabaasist1 "Ava firmabaasist"
    Avafailist1 "Ava failist"
    mnuUusAruandeKirjeldus "Uus"
  mnuKontodeVolaGrupid "Kontode võlagrupid"
  mnuFI_AruFirEdit "FI aruandesummade mappingud" hidden
  Eelistused1 "Eelistused"
  mnuPerioodideLukustamine "Perioodide lukustamine"
  Eritoimingud1 "Eritoimingud"
    mnuEekEurYleminek1 "EEK->EUR üleminek" hidden
      mnuTeeEekEurKoik "Täielik konversioon"
      -
      mnuTulevikuKandedEekToEur "Tulevikukannete konversioon"
      mnuTeeEekEurYleminekuKanded "Saldode konversioon"
    Kasutajaparoolimuutmine1 "Kasutaja parooli muutmine"
    Statistika1 "Statistika"
    mnuLoendaDokumendiRead3 "Loenda dokumendiread"
    mnuLoendaPerioodiKandedRead "Loenda perioodi kanded / read"
  mnuInfoAbout2 "Info"
  mnuKasutajaJuhendidFir "Kasutajajuhendid"
Dokument1 "&Dokument"
Registrid1 "Baasa&ndmed"
  Arved1 "Viited"
  Lepingud1 "Lepingud"
  Projektid1 "Projektid"
  Kontoplaan1 "Kontoplaan"
  Rahavoogudeklassifikaatorid1 "Rahavoogude klassifikaatorid"
  mnuPohivaraKlassifList "Põhivara klassifikaatorid"
  Omakapitaliklassifikaatorid1 "Omakapitali klassifikaatorid"
  Objekti1 "Objekti klassifikaatorid"
  Tegevusalaklassifikaatorid1 "Tegevusala klassifikaatorid"
  EMTAKklassifikaatorid1 "EMTAK klassifikaatorid"
  Dokumenditbid1 "Dokumenditüübid"
  Partnerid "Partnerid"
  Pangad1 "Pangad"
  Riigid1 "Riigid"
  mnuRiigiRmtpKoodid "Riigi raamatupidamine" hidden
    Allikad1 "Allikad"
    Tegevusalad1 "Tegevusalad"
    Rahavookoodid1 "Rahavoo koodid"
    Tehingupartnerid1 "Tehingupartnerid"
  Pangakontod1 "Oma pangakontod"
  Firmaandmed1 "Oma firma andmed"
  mnuOmaFirmagaSeotudPartnerid "Oma firmaga seotud partnerid"
  mnuSoiduAutod "Sõiduautod"
  Ttajateisikukaardid1 "Töötajate isikukaardid"
    mnuAvaOtsiIsikuKaart "Ava (otsi)"
    mnuUusIsikuKaart "Uus"
  Haigedallkontod1 "Probleemsed allkontod"
  mnuAllkontodKontota "Allkontode koondotsing"
  mnuPartneriteSeostamine1 "Partnerite seostamine"
  -msepPartneriteSeostamine1After
  Pangavljavttepartnerid1 "Pangaväljavõtte partnerid"
Kanded1 "Kanded"
  Uus1 "Uus" Ctrl+U
  Ava1 "Ava (otsi)" Ctrl+O
  Uusvaluutakorrektsioonkanne1 "Uus valuuta korrektsioonkanne"
  Probleemid1 "Probleemid"
    Otsihaiged1 "Otsi pooleliolevad"
    Otsitasakaalustvljas1 "Otsi tasakaalust väljas"
    Otsisamadokkanded1 "Otsi sama dok.kanded"
    mnuOtsiSamaDokKandedLaost "Otsi laodokumendi topeltkanded"
    Rahavoodjaallikadtasakaalustvljas1 "Rahavood ja allikad tasakaalust väljas"
    Rahavooklassifikaatorvaleskohas1 "Rahavoo klassifikaatori vale kasutus"
    Konteerimiseprobleemid1 "Konteerimise probleemid"
  TyyplausendidMenu1 "Tüüplausendid"
  ImpordidMenu1 "Impordid"
    mnuTolvar1StiilisImport "Tolvar1 stiilis import"
    mnuPvvImpVaheTabel "Pangaväljavõtete import vahetabeli kaudu"
    mnuEArveteImport "E-arvete import"
  Impordisessioonid1 "Impordi sessioonid"
  mnuVolgadeProbleemseksKandmine "Võlgade probleemseks kandmine" hidden
  mnuViivisteArvutus "Viiviste arvutus"
  mnuKoostaIntrVahePunktiKanded "Intressi vahepunkti kannete koostamine"
Registrid2 "A&ruanded"
  Kibeandmik1 "Käibeandmik"
  mnuRiigiRmtpKontoKaibmik "Riigi raamatupidamise kontokäibmik" hidden
  Reskontro1 "Reskontro"
  Eriaruanded1 "Bilansid, kasumiaruanded, XBRL" Ctrl+A
  XBRLlisad1 "XBRL lisad"
    Ttar1ttar2sidus1 "Tütarettevõtjate aktsiad ja osad (lisa 8)"
    Sidusettevtjateaktsiadjaosad1 "Sidusettevõtjate aktsiad ja osad (lisa 9)"
    Seotudosapooled1 "Seotud osapooled (lisa 43)"
    mnuMyygiTuluAru "Müügitulu (lisa 32)"
  Rahavoogudeglobaalnelevaade1 "Rahavoog"
  Lepingutearuanne1 "Lepingute aruanne"
  Projektidearuanne1 "Projektide aruanne"
  Objektidearuanne1 "Objektide aruanne"
  Muudaruanded1 "Muud aruanded"
    KMaruanne1 "KM aruanne"
    mnuRiikideAruanded1 "Riikide aruanded"
      Riikidearuanne1 "Riikide aruanne"
      Riikidearuanneallkontoti1 "Riikide aruanne allkontoti"
    mnuPV_KLASS_ARUANNE "Põhivara kasutuse aruanne"
    Omakapitaliaruanne1 "Omakapitali aruanne"
    Tegevusaladearuanne1 "Tegevusalade aruanne"
    EMTAKaruanne1 "EMTAK aruanne"
    Mmklaruanne1 "Mmkl aruanne"
    Pevaraamat1 "Päevaraamat"
    Pearaamat1 "Pearaamat"
  Klientidevladjaettemaksud1 "Klientide võlad ja ettemaksud "
  Vladjaettemaksudpartneritele1 "Hankijatele võlad ja ettemaksud"
  eisedreskontrod1 "Teised reskontrod"
    Ostureskontro1 "Ostureskontro"
    Mgireskontro1 "Müügireskontro"
    Ostureskontromitmevlakontoga1 "Ostureskontro mitme võlakontoga"
    Mgireskontromitmevlakontoga1 "Müügireskontro mitme võlakontoga"
  Probleemsedvlglased1 "Probleemsed võlglased"
  mnuProbleemiMemod "Probleemkrediidi memod"
  Saldoteatised1 "Saldoteatised"
  Ettemaksud1 "Ettemaksud"
  Maksuteatised1 "Maksuteatised"
  TSDelektrooniline1 "TSD (elektrooniline)" Ctrl+T
  mnuKMD_INF "KMD"
  mnuVDAru "VD"
  mnuMyygiMaksudAru "Müügimaksud"
  mnuFI_Aru_Liis "FI aruanded"
mnuLisad "Lisad" hidden
  mnuRMSAruSaksa "Aruandlus Saksa"
    mnuRMSAruSaksaRun "Genereeri väljundfailid"
    mnuRMSAruSaksaSetup "Seadista"
mnuTeabeSysteem1 "Teabesüsteem" hidden
  Uusldineksimus1 "Uus üldine küsimus"
  Uusinstruktsioon1 "Uus üldine instruktsioon"
miAknad "Aknad"
  Krvuti1 "Kõrvuti"
  mnuAknadKohakuti "Kohakuti"
  Hunnikusse1 "Hunnikusse"
  Sulgekik1 "Sulge kõik"
MenuItem3 "&Välju"
)menu";

// Entries that repeat a company menu command have names of their own, such as Sulgekik2 beside
// Sulgekik1, because Item looks a name up across all three menus and must lead to one action. The
// shortcut Ctrl+A, by contrast, stands in both menus.
const char *const kReaderMenu = R"menu(MenuItem4 "&Süsteem"
  MenuItem5 "Vali &firma"
  MenuItem7 "Eelistused"
  mnuInfoAbout3 "Info"
  mnuKasutajaJuhendidLugeja "Kasutajajuhendid"
MenuItem8 "&Dokument"
mnuBaasAndmed2 "Baasa&ndmed"
  MenuItem10 "Viited"
  MenuItem11 "Lepingud"
  MenuItem13 "Projektid"
  MenuItem14 "Kontoplaan"
  Dokumenditbid2 "Dokumenditüübid"
  mnuPartnerid2 "Partnerid"
mnuAruanded2 "A&ruanded"
  MenuItem27 "Käibeandmik"
  mnuRiigiRmtpKontoKaibmikLugeja "Riigi raamatupidamise kontokäibmik" hidden
  MenuItem26 "Reskontro"
  MenuItem32 "Bilansid, kasumiaruanded, XBRL" Ctrl+A
  Rahavoog1 "Rahavoog"
  Lepingutearuanne2 "Lepingute aruanne"
  Projektidearuanne2 "Projektide aruanne"
  Objektidearuanne2 "Objektide aruanne"
  Muudaruanded2 "Muud aruanded"
    mnuKMAruanneLugeja "KM aruanne"
    mnuRiikideAruanded2 "Riikide aruanded"
      Riikidearuanne2 "Riikide aruanne"
      Riikidearuanneallkontoti2 "Riikide aruanne allkontoti"
    mnuPV_KLASS_ARUANNE2 "Põhivara kasutuse aruanne"
    Omakapitaliaruanne2 "Omakapitali aruanne"
    Tegevusaladearuanne2 "Tegevusalade aruanne"
    EMTAKaruanne2 "EMTAK aruanne"
    Mmklaruanne2 "Mmkl aruanne"
    MenuItem24 "Päevaraamat"
    MenuItem25 "Pearaamat"
  Klientidevladjaettemaksud2 "Klientide võlad ja ettemaksud "
  Vladjaettemaksudhankijatele1 "Hankijatele võlad ja ettemaksud"
  Muudreskontrod1 "Teised reskontrod"
    MenuItem29 "Ostureskontro"
    MenuItem30 "Müügireskontro"
  mnuProbleemsedVolglased2 "Probleemsed võlglased"
  mnuProbleemKrediidiMemod2 "Probleemkrediidi memod"
  -msepProbleemKrediidiMemodAfter
  Saldoteatised2 "Saldoteatised"
  mnuMyygiMaksudAru2 "Müügimaksud"
MenuItem33 "Aknad"
  MenuItem34 "Kõrvuti"
  mnuAknadKohakuti2 "Kohakuti"
  MenuItem35 "Hunnikusse"
  Sulgekik2 "Sulge kõik"
MenuItem37 "&Välju"
)menu";

// Builds a main window for each case without signing in or choosing a company, so the menus are
// seen as the constructor leaves them.
class MenuTree : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the window is made, so that the constructor already runs with the temporary
        // directory as the program's own.
        SetExeDir(dir.path());
        main = std::make_unique<TfmMain>();
    }
    void TearDown() override
    {
        // The window goes first, while the directory it was built with is still set; the setting
        // lives outside the fixture, so it is emptied afterwards for the next case.
        main.reset();
        SetExeDir(QString());
    }

    testsupport::TempDir dir;
    std::unique_ptr<TfmMain> main;
};

} // namespace

TEST_F(MenuTree, EveryItemSitsInItsMenuWithItsCaption)
{
    EXPECT_EQ(main->mnAlgMenu.Name, QStringLiteral("mnAlgMenu"));
    EXPECT_EQ(main->mnFirManu.Name, QStringLiteral("mnFirManu"));
    EXPECT_EQ(main->mnLugejaMenyy.Name, QStringLiteral("mnLugejaMenyy"));
    EXPECT_EQ(Dump(main->mnAlgMenu).toStdString(), kStartMenu);
    EXPECT_EQ(Dump(main->mnFirManu).toStdString(), kCompanyMenu);
    EXPECT_EQ(Dump(main->mnLugejaMenyy).toStdString(), kReaderMenu);
}

// Checks the name lookup both ways: each named action in the tree must be the one Item returns,
// and the registry must hold as many entries as were counted, so an entry outside the menus shows
// up as a surplus. Two actions sharing a name would fail as well, since Item can return only one
// of them.
TEST_F(MenuTree, EveryNamedItemIsFoundByItsNameAndNoOtherIs)
{
    int named = 0;
    for (const TMainMenu *menu : { &main->mnAlgMenu, &main->mnFirManu, &main->mnLugejaMenyy }) {
        // A copy, so taking entries off the queue leaves the menu's TopItems as they are.
        QList<QAction *> pending = menu->TopItems;
        while (!pending.isEmpty()) {
            QAction *action = pending.takeFirst();
            // Queued before the name is tested, so the children of a nameless submenu would still
            // be visited.
            if (action->menu()) pending << action->menu()->actions();
            if (action->objectName().isEmpty()) continue;
            ++named;
            EXPECT_EQ(main->Item(action->objectName()), action) << action->objectName().toStdString();
        }
    }
    EXPECT_EQ(main->Menus.Items().size(), named);
    // An unknown name throws instead of giving null, which lets tests use the result of Item
    // directly, as HintsAndMergeGroups does.
    EXPECT_THROW(main->Item(QStringLiteral("Isikud1")), EAppError);
    EXPECT_THROW(main->Item(QString()), EAppError);
}

// Covers two attributes that the dumps leave out, the status tip and the GroupIndex property, on
// chosen items of the company and reader menus.
TEST_F(MenuTree, HintsAndMergeGroups)
{
    EXPECT_EQ(main->Item(QStringLiteral("MenuItem1"))->statusTip(),
        QStringLiteral("Süsteemi juhtimised ja seadistused"));
    EXPECT_EQ(main->Item(QStringLiteral("Eelistused1"))->statusTip(), QStringLiteral("Igasugu seadistused"));
    EXPECT_EQ(main->Item(QStringLiteral("Haigedallkontod1"))->statusTip(),
        QStringLiteral("Otsi andmebaasist vigased allkontod"));

    // The numbers never fall from left to right, and neighbours may share one: the four submenus
    // before MenuItem3 all have 4. The reader menu has no 3, so mnuAruanded2 follows
    // mnuBaasAndmed2 with a step from 2 to 4.
    const struct {
        const char *item;
        int group;
    } groups[] = { { "MenuItem1", 0 }, { "Dokument1", 1 }, { "Registrid1", 2 }, { "Kanded1", 3 },
        { "Registrid2", 4 }, { "mnuLisad", 4 }, { "mnuTeabeSysteem1", 4 }, { "miAknad", 4 },
        { "MenuItem3", 5 }, { "MenuItem4", 0 }, { "MenuItem8", 1 }, { "mnuBaasAndmed2", 2 },
        { "mnuAruanded2", 4 }, { "MenuItem33", 4 }, { "MenuItem37", 5 } };
    for (const auto &g : groups)
        EXPECT_EQ(main->Item(QLatin1String(g.item))->property("GroupIndex").toInt(), g.group) << g.item;
}

// Compares handler names from the menu tables without triggering anything. A command added to the
// reader table must also stand in the company table, and the listed changing commands must stay
// out of it. They are matched exactly, including case, so renaming a handler means renaming its
// entry here too.
TEST_F(MenuTree, ReaderMenuOffersOnlyReadingCommandsOfTheFullMenu)
{
    QSet<QString> full, reader;
    // Rows whose Command is an empty string are left out; the test reads its first character, so
    // the pointer itself must not be null.
    for (const TMenuItem &row : CompanyMenuTable())
        if (*row.Command) full << QString::fromLatin1(row.Command);
    for (const TMenuItem &row : ReaderMenuTable())
        if (*row.Command) reader << QString::fromLatin1(row.Command);
    // The reader menu runs the handlers of the full menu ...
    EXPECT_TRUE(full.contains(reader))
        << QStringList(reader.subtract(full).values()).join(QLatin1Char(' ')).toStdString();
    // ... but none that changes the books or the settings.
    for (const char *change : { "Seaded1Click", "mnuKMMaaradClick", "mnuPerioodideLukustamineClick",
             "Uus1Click", "Ava1Click", "Pangakontod1Click", "Firmaandmed1Click", "mnuTeeEekEurKoikClick",
             "mnuViivisteArvutusClick", "mnuVolgadeProbleemseksKandmineClick", "mnuEArveteImportClick",
             "Tehinguliigidjakonteeringud1Click", "mnuFI_AruFirEditClick" })
        EXPECT_FALSE(reader.contains(QLatin1String(change))) << change;
}
