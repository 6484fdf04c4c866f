/*
 * Makes the demo's fixed assets through the fixed-asset module's own acts and import, so that
 * sub-accounts and ledger entries arise as they do for a user. For each asset fillDemoAssets makes
 * a sub-account and a purchase contract, fills and saves an acquisition act, and adds any meter
 * readings. It then imports the old register from a file and writes off one of the imported
 * assets, so the import has to come before the write-off. The message boxes of the whole run are
 * collected in one scripted scope, and check() turns a failed step or a message into an
 * AdminError.
 */
#include "programs/tolvar-admin/demoassets.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/democompany.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "fixedassets/amortwin/pvamortarvutus.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/documents/pvimport.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"

#include <QDate>
#include <QFileInfo>
#include <QSaveFile>

namespace admin
{

namespace
{
namespace assetacts
{

// A resource above 0 decides how acquire() fills the row: it then gives the resource and no yearly
// rate.
struct Component {
    const char *name;
    double cost;
    double resource = 0; // engine hours over its life; 0: none
};

// The group must be a code in POHIVARA_GRUPP and the seller the exact name of a partner, or
// purchaseContract() stops the demo. The unit is dereferenced without a null check, so "none" has
// to be an empty string.
struct Asset {
    const char *name;
    const char *group;
    QDate acquired;
    const char *unit; // resource unit of usage-based depreciation; empty: none
    std::vector<Component> components;
    // Meter readings at the ends of months after the acquisition.
    std::vector<double> readings;
    // The seller (a partner of the demo) and its invoice, which the asset's
    // purchase contract names.
    const char *seller;
    const char *invoice;
};

// Readings are positions of the meter, not hours per month, so they must not fall: 120 and then
// 290 means 170 hours in the second month. They are stored per asset, which is why both components
// of the milling machine give their resource in the same hours.
std::vector<Asset> demoAssets()
{
    return {
        { "Sõiduauto Škoda Octavia", "SOIDUKID", QDate(2025, 2, 14), "",
            { { "Sõiduauto Škoda Octavia", 28500 } }, {}, "Teekaaslane Logistika", "TL-2025-031" },
        { "Sülearvutid", "ARVUTID", QDate(2025, 3, 3), "",
            { { "Sülearvuti 1", 1450 }, { "Sülearvuti 2", 1450 } }, {}, "Kontoritarbed", "KT-25-0217" },
        { "Laohoone Tartus", "HOONED", QDate(2025, 4, 1), "", { { "Laohoone", 240000 }, { "Katus", 35000 } },
            {}, "Põhjala Ehitus", "PE-118" },
        { "Kahveltõstuk", "MASINAD", QDate(2025, 6, 10), "MTH", { { "Kahveltõstuk", 32000, 20000 } },
            { 120, 290, 455, 610, 790, 940 }, "Narva Metallitööd", "NM-2506-44" },
        { "Serverid", "ARVUTID", QDate(2026, 1, 15), "", { { "Server", 6800 }, { "Andmesalvesti", 3200 } },
            {}, "Side ja Andmeside", "SA-26-0093" },
        { "CNC-freespink", "MASINAD", QDate(2026, 2, 2), "MTH",
            { { "Freespink", 48000, 30000 }, { "Juhtpult", 6000, 30000 } }, { 160, 330, 505 },
            "Tampereen Työkalu", "TT-260112" },
    };
}

// The assets the company had before it took the module into use, as its old
// register kept them at the end of 2024 (cost less straight-line
// depreciation by whole months): the transition brings them over.
const char *const kTransitionFile = "pohivarad-2024.csv";
// The same day as the module's start in the asset registers, one day after the balances in the
// rows below.
const QDate kTransition(2025, 1, 1);
// The first line is the header, which the count of made assets leaves out. The residual values
// follow from the other columns, the month of acquisition counting whole: 5% of 24000 is 100 a
// month, May 2019 to December 2024 is 68 months, and 24000 - 6800 gives 17200. A changed cost,
// rate or date needs its residual value worked out again.
const char *const kTransitionRows[] = {
    "Põhivara grupp;Põhivara nimi;Soetusmaksumus;Amordimäär;Esmane arvelevõtt;jääkväärtus",
    "HOONED;Laoplatsi asfaltkate;24000,00;5%;01.05.2019;17200,00",
    "SOIDUKID;Kaubik Ford Transit;31200,00;20%;15.06.2022;15080,00",
    "ARVUTID;Kassaterminalid;2400,00;33,33%;01.09.2022;533,52",
};
// One of them is worn out and written off.
const char *const kWrittenOff = "Kassaterminalid";
// Well after the terminals are used up: 33,33% of 2400 is 66.66 a month, so the 533.52 left at the
// transition lasts about eight months.
const QDate kWriteOff(2026, 9, 30);

// Stops the demo with what the act module said, rather than leave an act
// unsaved or unposted without a word.
void check(bool done, const ui::ScriptedUiService &boxes, const QString &what)
{
    // A step that reports success but has put up a message counts as failed too.
    if (done && boxes.texts().isEmpty()) return;
    throw AdminError(
        QStringLiteral("The demo's %1 failed: %2").arg(what, boxes.texts().join(QStringLiteral("; "))));
}

// The asset's purchase contract with its seller, which names the seller's
// invoice; its id.
int purchaseContract(db::Transaction &t, const Asset &asset)
{
    db::SqlStatement q(&t);
    t.ensureStarted();
    q.setSQL(QStringLiteral("SELECT PART_ID FROM PARTNER WHERE NIMI = :NIMI"));
    q.ParamByName(QStringLiteral("NIMI")).setAsString(QString::fromUtf8(asset.seller));
    q.ExecQuery();
    // A missing seller stops the demo here, before a contract is written.
    if (q.Eof())
        throw AdminError(QStringLiteral("The demo has no partner %1").arg(QString::fromUtf8(asset.seller)));
    const int partId = q.AsInteger(0);
    q.Close();
    const int id = int(db::GenId(t, QStringLiteral("LEPING_ID_GEN")));
    q.setSQL(
        QStringLiteral("INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, OSTU_VIIDE, SOLMITUD) VALUES (:ID, "
                       ":NIMI, :PART_ID, :OSTU_VIIDE, :SOLMITUD)"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    q.ParamByName(QStringLiteral("NIMI")).setAsString(QString::fromUtf8(asset.name) + QStringLiteral(" ost"));
    q.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partId);
    q.ParamByName(QStringLiteral("OSTU_VIIDE")).setAsString(QString::fromLatin1(asset.invoice));
    q.ParamByName(QStringLiteral("SOLMITUD")).setAsDate(asset.acquired);
    q.ExecQuery();
    q.Close();
    // Committed at once, so that the contract is there for the act, which works in a transaction
    // of its own. Whatever else is pending in t is committed with it.
    t.Commit();
    return id;
}

// Fills the head and the component rows of a new act but does not save it: the caller still adds
// the sub-account and then calls Save(). The 1 is the operation that the kind PVSOET has in the
// asset registers. The head, with its group, is filled before the rows, because a new row is
// expected to come with the useful life, which is only read here.
void acquire(TdmPvAkt &akt, const Asset &asset, int contract)
{
    akt.AktiLiik = 1;
    akt.Open(true);
    akt.New();
    db::DataSet &h = akt.quPvAktiHead;
    h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(asset.acquired);
    h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("PVSOET"));
    h.FieldByName(QStringLiteral("PV_NIMI"))->setText(QString::fromUtf8(asset.name));
    h.FieldByName(QStringLiteral("PV_GR_KOOD"))->setAsString(QString::fromLatin1(asset.group));
    h.FieldByName(QStringLiteral("SELGITUS"))
        ->setAsString(QString::fromUtf8(asset.name) + QStringLiteral(" soetus"));
    if (*asset.unit)
        h.FieldByName(QStringLiteral("RESURSI_YHIK"))->setAsString(QString::fromLatin1(asset.unit));
    h.FieldByName(QStringLiteral("LEPING_ID"))->setAsInteger(contract);
    db::DataSet &r = akt.quPvAktiRead;
    for (const Component &c : asset.components) {
        r.Append();
        r.FieldByName(QStringLiteral("PVK_NIMI"))->setAsString(QString::fromUtf8(c.name));
        r.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(c.cost);
        // A straight line over the group's useful life, as the bookkeeper
        // gives it on the acquisition; usage spreads the others.
        const double life = r.FieldByName(QStringLiteral("KASULIK_ELUIGA"))->AsFloat();
        // 100 divided by the life in years: 20 years gives 5%, 5 years 20%, 3 years 33.33%.
        // Without a known life the rate stays unset, which also avoids dividing by zero.
        if (c.resource <= 0 && life > 0)
            r.FieldByName(QStringLiteral("AMORDI_MAAR"))->setAsFloat(100.0 / life);
        // The usage-based formula divides by the total resource and has no yearly rate in it, so
        // the forklift gets 20000 here and no AMORDI_MAAR.
        if (c.resource > 0) r.FieldByName(QStringLiteral("KOGURESURSS"))->setAsFloat(c.resource);
        r.Post();
    }
}

// The asset account of a group.
QString groupAccount(TdmTolvarMainData &dm, const char *group)
{
    // An unknown group gives an empty string, not an error. For SOIDUKID the registers give 1940.
    db::SqlStatement q(&dm.trBuild);
    dm.trBuild.ensureStarted();
    q.setSQL(QStringLiteral("SELECT PV_AKTIVAKONTO FROM POHIVARA_GRUPP WHERE PV_GRUPP_KOOD = :KOOD"));
    q.ParamByName(QStringLiteral("KOOD")).setAsString(QString::fromLatin1(group));
    q.ExecQuery();
    const QString account = q.Eof() ? QString() : q.AsString(0).trimmed();
    q.Close();
    return account;
}

// The old register imported as a company does it on its first day with the
// module: from the register's file, through the import. The acts it posted.
int transition(TdmTolvarMainData &dm, TdmPohiVarad &pv, TdmOtsija &otsija, const QString &folder,
    const ui::ScriptedUiService &boxes)
{
    // The file stays in the given folder after the import.
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(kTransitionFile);
    {
        // QSaveFile puts the file in place only on commit(), so the import sees a whole file or
        // none, and an earlier one of the same name is replaced.
        QSaveFile file(path);
        QStringList lines;
        for (const char *line : kTransitionRows)
            lines << QString::fromUtf8(line);
        if (!file.open(QIODevice::WriteOnly)
            || file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8()) < 0
            || !file.commit())
            throw AdminError(QStringLiteral("Cannot write %1").arg(path));
    }
    // PVULEK is an acquisition kind as well, but its posting is that of a transition, not of a
    // purchase.
    TdmPohivaradImp imp(dm, pv, &otsija);
    imp.TehLiik = QStringLiteral("PVULEK");
    imp.tiImportija.SetFileName(path);
    QStringList errors;
    QList<int> acts;
    const bool read = imp.Loe(errors);
    // The file has no lower header to give the day: the user's answer.
    imp.UleminekuKuup = kTransition;
    // Assets are made only once the file is read and both the date and the rows have passed their
    // checks; the first failure skips the rest. The date check comes after the transition day is
    // set.
    if (read && imp.KontrolliKuupaev(errors) && imp.KontrolliRead(errors)) acts = imp.LooPohivarad(errors);
    // No acts without any error is a failure too, since the write-off needs an asset from this
    // import.
    if (!errors.isEmpty() || acts.isEmpty())
        throw AdminError(QStringLiteral("The demo's transition of assets failed: %1")
                             .arg(errors.join(QStringLiteral("; "))));
    // The errors are empty at this point, so what check() finds in them comes from the posting.
    imp.Konteeri(acts, errors);
    check(
        errors.isEmpty(), boxes, QStringLiteral("transition of assets ") + errors.join(QStringLiteral("; ")));
    // The caller adds this to its count of posted acts, which holds because a posting error has
    // stopped the run by now.
    return int(acts.size());
}

// The worn-out asset written off whole, every component of it, its
// depreciation first brought up to the day as the bookkeeper asks for it
// ("Arvuta amortisatsioon"): the write-off clears what it finds.
void writeOff(TdmTolvarMainData &dm, TdmPohiVarad &pv, TdmOtsija &otsija, const ui::ScriptedUiService &boxes)
{
    {
        // The ids are collected and the reading transaction is ended before the calculation
        // starts, so no query of this function is open while it runs.
        QList<int> components;
        db::SqlStatement q(&dm.trBuild);
        dm.trBuild.ensureStarted();
        q.setSQL(QStringLiteral("SELECT K.PV_KOMP_ID FROM POHIVARA_KOMPONENT K JOIN POHIVARA P ON P.PV_ID = "
                                "K.PV_ID WHERE P.PV_NIMI = :NIMI ORDER BY K.PV_KOMP_ID"));
        q.ParamByName(QStringLiteral("NIMI")).setAsString(QString::fromUtf8(kWrittenOff));
        for (q.ExecQuery(); !q.Eof(); q.Next())
            components << q.AsInteger(0);
        q.Close();
        dm.trBuild.Commit();
        TPvAmortArvutus run(dm, pv, &otsija);
        QString said;
        // Gathered with |=, which does not short-circuit, so the remaining components are still
        // computed after one has succeeded.
        bool computed = false;
        for (const int k : components)
            computed |= run.ArvutaAmortisatsioon(
                false, TPvAmortValik::Komponent, true, said, QString::number(k), kWriteOff);
        if (computed) run.KustutaAmortAktid(said);
        // An asset without components leaves computed false and fails here, before an empty
        // write-off act could be made.
        check(computed && said.isEmpty(), boxes,
            QStringLiteral("depreciation of %1 up to its write-off %2")
                .arg(QString::fromUtf8(kWrittenOff), said));
    }
    // Opened only after the depreciation is done, so the act starts from the balances brought up
    // to the day. The 3 is the operation of the kind PVMAHA.
    TdmPvAkt akt(dm, pv, &otsija);
    akt.AktiLiik = 3;
    akt.Open(true);
    akt.New();
    db::DataSet &h = akt.quPvAktiHead;
    {
        // The asset is found by name and the first match is taken, so no other demo asset may bear
        // the name in kWrittenOff.
        db::SqlStatement q(&akt.trTrans);
        akt.trTrans.ensureStarted();
        q.setSQL(QStringLiteral("SELECT PV_ID FROM POHIVARA WHERE PV_NIMI = :NIMI"));
        q.ParamByName(QStringLiteral("NIMI")).setAsString(QString::fromUtf8(kWrittenOff));
        q.ExecQuery();
        if (q.Eof())
            throw AdminError(QStringLiteral("The demo has no asset %1").arg(QString::fromUtf8(kWrittenOff)));
        h.FieldByName(QStringLiteral("PV_ID"))->setAsInteger(q.AsInteger(0));
        q.Close();
    }
    h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(kWriteOff);
    h.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("PVMAHA"));
    h.FieldByName(QStringLiteral("SELGITUS"))
        ->setAsString(QString::fromUtf8(kWrittenOff) + QStringLiteral(" kulunud"));
    h.FieldByName(QStringLiteral("PV_ARVELE_MAHA"))->setAsInteger(1);
    h.Post();
    // The act's own query for components, reopened for this asset and day after the head is
    // posted. A row for each component it returns makes the write-off cover the whole asset.
    db::Query &components = akt.quValiLisaPvKomp;
    components.Close();
    components.ParamByName(QStringLiteral("PV_ID")).setValue(h.FieldByName(QStringLiteral("PV_ID"))->Value());
    components.ParamByName(QStringLiteral("DOK_KUUP")).setAsDate(kWriteOff);
    components.Open();
    for (; !components.Eof(); components.Next()) {
        akt.quPvAktiRead.Append();
        akt.quPvAktiRead.FieldByName(QStringLiteral("PV_KOMP_ID"))
            ->setValue(components.FieldByName(QStringLiteral("PV_KOMP_ID"))->Value());
        akt.quPvAktiRead.Post();
    }
    components.Close();
    // The kind posts as soon as the act is saved, so a saved act without a ledger entry counts as
    // failed. The entry's id is read only after Save() has succeeded.
    check(akt.Save() && akt.quPvAktiHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger() > 0, boxes,
        QStringLiteral("write-off of %1").arg(QString::fromUtf8(kWrittenOff)));
}

} // namespace assetacts
} // namespace

// Returns a sentence about what was made, or about why nothing was; a step that fails throws
// AdminError.
QString fillDemoAssets(const QString &commonPath, const QString &folder, const QString &companyCode)
{
    using namespace assetacts;
    // Declared before the data module, so it outlives it and catches the messages of everything
    // below.
    ui::ScriptedScope boxes;
    TdmTolvarMainData dm;
    openDemoCompany(dm, commonPath, folder, companyCode, QStringLiteral("assets"));

    // The module's registers come first; a company without them gets no
    // assets.
    {
        db::SqlStatement kind(&dm.trBuild);
        dm.trBuild.ensureStarted();
        kind.setSQL(QStringLiteral("SELECT COUNT(*) FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'PVSOET'"));
        kind.ExecQuery();
        // COUNT(*) gives one row even when no kind matches, so it can be read without testing for
        // the end.
        const bool registers = kind.AsInteger(0) > 0;
        kind.Close();
        dm.trBuild.Commit();
        if (!registers) {
            dm.CloseCompany();
            return QStringLiteral("%1 has no fixed-asset registers; no assets were made").arg(companyCode);
        }
    }
    int made = 0;
    int entries = 0;
    {
        // This block ends before CloseCompany(), so the finder, the asset module and the acts
        // built on dm are gone when the company is closed.
        TdmOtsija otsija(dm);
        TdmPohiVarad pv(dm);
        pv.SetMooduliAlgus(QDate());
        for (const Asset &asset : demoAssets()) {
            TdmPvAkt akt(dm, pv, &otsija);
            // Each asset gets a sub-account of its own on its group's asset
            // account, which its components share, as the transition to the
            // module gives them.
            akt.AllkontoKasutajalt = false;
            const int allkonto
                = akt.LooAllkonto(QString::fromUtf8(asset.name), groupAccount(dm, asset.group));
            akt.EelmaaratudAllkonto = allkonto;
            // The contract is an argument, so it is made and committed before acquire() opens the
            // act.
            acquire(akt, asset, purchaseContract(dm.trBuild, asset));
            // Without a sub-account number the head keeps what the act gave it. The number goes in
            // after acquire(), because New() there starts the head afresh.
            if (allkonto > 0) {
                akt.quPvAktiHead.Edit();
                akt.quPvAktiHead.FieldByName(QStringLiteral("ALLKONTO_NUMBER"))->setAsInteger(allkonto);
            }
            check(akt.Save(), *boxes, QStringLiteral("acquisition of %1").arg(QString::fromUtf8(asset.name)));
            const int pvId = akt.quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->AsInteger();
            // An acquisition that is saved but not posted does not stop the demo; it only lowers
            // the posted count in the result.
            if (akt.quPvAktiHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger() > 0) ++entries;
            ++made;

            if (asset.readings.empty()) continue;
            db::SqlStatement reading(&akt.trTrans);
            reading.setSQL(
                QStringLiteral("INSERT INTO PV_RESURSI_KASUTUS (PV_ID, PV_RK_KUUP, PV_RK_ALGSEIS, "
                               "PV_RK_LOPPSEIS, PV_RK_KOMMENT) VALUES (:PV_ID, :KUUP, :ALG, :LOPP, "
                               ":KOMMENT)"));
            // Each reading falls on the last day of its month, beginning with the month of
            // acquisition. For 10 June 2025 the first is 1 June plus a month less a day, 30 June;
            // the day after it is 1 July, which leads to 31 July. The first interval runs from 0
            // to 120, the next from 120 to 290.
            QDate day = asset.acquired;
            double start = 0;
            for (double end : asset.readings) {
                day = QDate(day.year(), day.month(), 1).addMonths(1).addDays(-1);
                reading.ParamByName(QStringLiteral("PV_ID")).setAsInteger(pvId);
                reading.ParamByName(QStringLiteral("KUUP")).setAsDate(day);
                reading.ParamByName(QStringLiteral("ALG")).setAsFloat(start);
                reading.ParamByName(QStringLiteral("LOPP")).setAsFloat(end);
                reading.ParamByName(QStringLiteral("KOMMENT"))
                    .setAsString(QStringLiteral("Mootoritundide näit"));
                reading.ExecQuery();
                // The end of one interval is the start of the next, so the readings join without a
                // gap.
                start = end;
                day = day.addDays(1);
            }
            // One commit for all readings of the asset, after the loop.
            akt.trTrans.CommitRetaining();
        }
        entries += transition(dm, pv, otsija, folder, *boxes);
        // The header is not an asset: four lines give three, which with the six acquired makes
        // nine.
        made += int(std::size(kTransitionRows)) - 1;
        writeOff(dm, pv, otsija, *boxes);
    }
    dm.CloseCompany();
    return QStringLiteral(
        "Made %1 fixed assets in %2 by acquisition acts, %3 of them posted, and wrote one off")
        .arg(made)
        .arg(companyCode)
        .arg(entries);
}

} // namespace admin
