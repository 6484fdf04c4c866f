#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/registers/personcards.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace
{

// The employment-register notice of a contract suspension, from the
// suspension window's row to the file in the company's "TooReg" folder: the
// whole file or none, and a failure that says why.
class SuspensionNotice : public companytest::CompanySuite<SuspensionNotice>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("TOR"),
            .file = QStringLiteral("tor.fdb"),
            .seed = { QStringLiteral("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                                     "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, TOR_TOOT_ID) VALUES (7, 1, 0, "
                                     "'Jüri', 'Õunapuu', '2020-01-15', '2020-01-15', 7301)") } });
    }

protected:
    void opened() override
    {
        cards = std::make_unique<TdmIsikuKaardid>(*dm);
        TUTF8IniFile(dm->GetIniFileName())
            .WriteString(IniSectionPreferences, IniKeyFirmadokJuurkataloog, docs.path());
    }
    void closing() override
    {
        suspension.reset();
        cards.reset();
    }

    // The suspension row as its window holds it.
    db::Query &row(const QString &kind, const char *start, const char *end)
    {
        suspension = std::make_unique<db::Query>(&dm->dbFirma, &cards->trIsikuKaardid);
        suspension->setSQL(
            QStringLiteral("select 7 as I_K_ID, cast('%1' as varchar(10)) as TOR_TL_PEAT_KOOD, "
                           "cast(%2 as date) as TL_P_ALGUS, cast(%3 as date) as TL_P_LOPP "
                           "from RDB$DATABASE")
                .arg(kind, QLatin1String(start), QLatin1String(end)));
        suspension->Open();
        return *suspension;
    }
    QString folder() const { return QDir(docs.path()).filePath(QStringLiteral("TooReg")); }
    // Every entry of the folder, hidden ones (a temporary file) too.
    QStringList left() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    static bool toldSaved(const ui::ScriptedUiService &boxes)
    {
        for (const auto &shown : boxes.messages())
            if (shown.text.contains(QStringLiteral("salvestatud"))) return true;
        return false;
    }

    testsupport::TempDir docs;
    std::unique_ptr<TdmIsikuKaardid> cards;
    std::unique_ptr<db::Query> suspension;
};

TEST_F(SuspensionNotice, TheFileIsTheHeaderAndOneLineOfEighteenClosedFields)
{
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrOk).answer(ui::mrOk);
    EXPECT_TRUE(cards->ExportTlPeatumineToTor(row(QStringLiteral("ÕPPEP"), "'2024-03-01'", "'2024-03-31'")));
    const QStringList files = left();
    ASSERT_EQ(files.size(), 1);
    const QString name
        = QStringLiteral("TOR-tor-%1-001.txt").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
    EXPECT_EQ(files.first(), name);
    EXPECT_EQ(testsupport::readAll(QDir(folder()).filePath(name)),
        QByteArray("toot_id;kande_tyyp;isikukood;tootaja_synniaeg;tootaja_perenimi;tootaja_eesnimi;"
                   "tootamise_algus;tootamise_liik;leping;ameti_kood;tootamise_asukoha_aadressi_id;"
                   "tootamise_lopp;tootamise_lopetamise_aluse_kood;esmane_peatamise_algus;"
                   "peatamise_perioodi_algus;peatamise_aluse_kood;peatamise_perioodi_lopp;tvoim_markus;\r\n"
                   "7301;M;;;;;;;;;;;;01.03.2024;01.03.2024;\xc3\x95PPEP;31.03.2024;;\r\n"));
    EXPECT_TRUE(boxes->last().text.endsWith(QDir(folder()).filePath(name)))
        << boxes->last().text.toStdString();
}

// A value that would split the register's columns is refused before any
// byte reaches the folder.
TEST_F(SuspensionNotice, ARefusedNoticeLeavesNoFile)
{
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrOk);
    EXPECT_THROW(
        cards->ExportTlPeatumineToTor(row(QStringLiteral("A;B"), "'2024-03-01'", "null")), EAppError);
    EXPECT_EQ(left(), QStringList());
    EXPECT_FALSE(toldSaved(*boxes));
}

// A folder nobody may write into, not even the system's administrator: the
// error names the file and the reason, and the user is not told it was
// saved.
TEST_F(SuspensionNotice, AFileThatCannotBeWrittenSaysWhy)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc"), folder()));
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrOk);
    try {
        cards->ExportTlPeatumineToTor(row(QStringLiteral("PUHK"), "'2024-03-01'", "null"));
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        const QString target
            = QDir(folder()).filePath(QStringLiteral("TOR-tor-%1-001.txt")
                                          .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd"))));
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Faili %1 kirjutamine ebaõnnestus: ").arg(target)))
            << e.message().toStdString();
        EXPECT_GT(e.message().size(), target.size() + 30) << e.message().toStdString();
    }
    EXPECT_FALSE(toldSaved(*boxes));
}

} // namespace
