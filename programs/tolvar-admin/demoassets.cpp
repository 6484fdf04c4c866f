#include "programs/tolvar-admin/demoassets.h"

#include "programs/tolvar-admin/admin.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/inifiles.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"

#include <QDate>
#include <QFileInfo>

namespace admin
{

namespace
{
namespace assetacts
{

struct Component {
    const char *name;
    double cost;
    double resource = 0; // engine hours over its life; 0: none
};

struct Asset {
    const char *name;
    const char *group;
    QDate acquired;
    const char *unit; // resource unit of usage-based depreciation; empty: none
    std::vector<Component> components;
    // Meter readings at the ends of months after the acquisition.
    std::vector<double> readings;
};

std::vector<Asset> demoAssets()
{
    return {
        { "Sõiduauto Škoda Octavia", "SOIDUKID", QDate(2025, 2, 14), "",
            { { "Sõiduauto Škoda Octavia", 28500 } }, {} },
        { "Sülearvutid", "ARVUTID", QDate(2025, 3, 3), "",
            { { "Sülearvuti 1", 1450 }, { "Sülearvuti 2", 1450 } }, {} },
        { "Laohoone Tartus", "HOONED", QDate(2025, 4, 1), "", { { "Laohoone", 240000 }, { "Katus", 35000 } },
            {} },
        { "Kahveltõstuk", "MASINAD", QDate(2025, 6, 10), "MTH", { { "Kahveltõstuk", 32000, 20000 } },
            { 120, 290, 455, 610, 790, 940 } },
        { "Serverid", "ARVUTID", QDate(2026, 1, 15), "", { { "Server", 6800 }, { "Andmesalvesti", 3200 } },
            {} },
        { "CNC-freespink", "MASINAD", QDate(2026, 2, 2), "MTH",
            { { "Freespink", 48000, 30000 }, { "Juhtpult", 6000, 30000 } }, { 160, 330, 505 } },
    };
}

// Stops the demo with what the act module said, rather than leave an act
// unsaved or unposted without a word.
void check(bool done, const ui::ScriptedUiService &boxes, const QString &what)
{
    if (done && boxes.texts().isEmpty()) return;
    throw AdminError(
        QStringLiteral("The demo's %1 failed: %2").arg(what, boxes.texts().join(QStringLiteral("; "))));
}

void acquire(TdmPvAkt &akt, const Asset &asset)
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
    db::DataSet &r = akt.quPvAktiRead;
    for (const Component &c : asset.components) {
        r.Append();
        r.FieldByName(QStringLiteral("PVK_NIMI"))->setAsString(QString::fromUtf8(c.name));
        r.FieldByName(QStringLiteral("SOETUSMAKSUMUS"))->setAsFloat(c.cost);
        // A straight line over the group's useful life, as the bookkeeper
        // gives it on the acquisition; usage spreads the others.
        const double life = r.FieldByName(QStringLiteral("KASULIK_ELUIGA"))->AsFloat();
        if (c.resource <= 0 && life > 0)
            r.FieldByName(QStringLiteral("AMORDI_MAAR"))->setAsFloat(100.0 / life);
        if (c.resource > 0) r.FieldByName(QStringLiteral("KOGURESURSS"))->setAsFloat(c.resource);
        r.Post();
    }
}

// The asset account of a group.
QString groupAccount(TdmTolvarMainData &dm, const char *group)
{
    db::SqlStatement q(&dm.trBuild);
    dm.trBuild.ensureStarted();
    q.setSQL(QStringLiteral("SELECT PV_AKTIVAKONTO FROM POHIVARA_GRUPP WHERE PV_GRUPP_KOOD = :KOOD"));
    q.ParamByName(QStringLiteral("KOOD")).setAsString(QString::fromLatin1(group));
    q.ExecQuery();
    const QString account = q.Eof() ? QString() : q.AsString(0).trimmed();
    q.Close();
    return account;
}

} // namespace assetacts
} // namespace

QString fillDemoAssets(const QString &commonPath, const QString &folder, const QString &companyCode)
{
    using namespace assetacts;
    ui::ScriptedScope boxes;
    SetExeDir(folder);
    TdmTolvarMainData dm;
    dm.dbMainData.DatabaseName = commonPath;
    dm.dbMainData.Params = QStringList { QStringLiteral("user_name=ADMIN"),
        QStringLiteral("sql_role_name=ADMINN"), QStringLiteral("lc_ctype=UTF8") };
    dm.dbMainData.Connect();
    dm.UserName = QStringLiteral("ADMIN");
    dm.UserCode = QStringLiteral("ADMIN").leftJustified(10, QLatin1Char(' '));
    dm.MainCS = QStringLiteral("UTF8");
    dm.DataDir = folder + QLatin1Char('/');
    dm.OpenCompany(companyCode, dm.UserName, QString(), QStringLiteral("ADMINN"), 0);
    if (!dm.CompanyOpen)
        throw AdminError(QStringLiteral("The demo's assets could not open %1").arg(companyCode));

    // The module's registers come first; a company without them gets no
    // assets.
    {
        db::SqlStatement kind(&dm.trBuild);
        dm.trBuild.ensureStarted();
        kind.setSQL(QStringLiteral("SELECT COUNT(*) FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'PVSOET'"));
        kind.ExecQuery();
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
            acquire(akt, asset);
            if (allkonto > 0) {
                akt.quPvAktiHead.Edit();
                akt.quPvAktiHead.FieldByName(QStringLiteral("ALLKONTO_NUMBER"))->setAsInteger(allkonto);
            }
            check(akt.Save(), *boxes, QStringLiteral("acquisition of %1").arg(QString::fromUtf8(asset.name)));
            const int pvId = akt.quPvAktiHead.FieldByName(QStringLiteral("PV_ID"))->AsInteger();
            if (akt.quPvAktiHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger() > 0) ++entries;
            ++made;

            if (asset.readings.empty()) continue;
            db::SqlStatement reading(&akt.trTrans);
            reading.setSQL(
                QStringLiteral("INSERT INTO PV_RESURSI_KASUTUS (PV_ID, PV_RK_KUUP, PV_RK_ALGSEIS, "
                               "PV_RK_LOPPSEIS, PV_RK_KOMMENT) VALUES (:PV_ID, :KUUP, :ALG, :LOPP, "
                               ":KOMMENT)"));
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
                start = end;
                day = day.addDays(1);
            }
            akt.trTrans.CommitRetaining();
        }
    }
    dm.CloseCompany();
    return QStringLiteral("Made %1 fixed assets in %2 by acquisition acts, %3 of them posted")
        .arg(made)
        .arg(companyCode)
        .arg(entries);
}

} // namespace admin
