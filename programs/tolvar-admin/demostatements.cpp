#include "programs/tolvar-admin/demostatements.h"

#include "common/statements/aruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace generalrows
{

using namespace statementrows;

// Both statements show the closing figure of the period beside that of the
// comparison period; a total adds up rows by their numbers.
const StatementRow kBalanceSheet[] = {
    { 1, "", nullptr, "'<#PER_LOPP#>", "'<#V_PER_LOPP#>", TitleRow | Bold },
    { 10, "VARAD", nullptr, nullptr, nullptr, Bold },
    { 20, "Käibevara", nullptr, nullptr, nullptr, Italic },
    { 30, "Raha", "1000..1099", "LoppsaldoBPK", "VPLoppSaldoBPK", ByAccount },
    // The receivables of the home sales that the VAT return's annex reads
    // sit on 17xx, apart from the fixed assets.
    { 40, "Nõuded ja ettemaksed", "1100..1499;1550..1599;1700..1799", "LoppsaldoBPK", "VPLoppSaldoBPK",
        ByAccount },
    { 50, "Varud", "1500..1549", "LoppsaldoBPK", "VPLoppSaldoBPK", ByAccount },
    { 60, "Käibevara kokku", nullptr, "R30:Sum1+R40:Sum1+R50:Sum1", "R30:Sum2+R40:Sum2+R50:Sum2", Bold },
    { 70, "Põhivara", nullptr, nullptr, nullptr, Italic },
    // The shares in the subsidiary and the associate are financial
    // investments on a line of their own, as the Estonian scheme has it, not
    // fixed assets.
    { 72, "Investeeringud tütar- ja sidusettevõtjatesse", "1810..1829", "LoppsaldoBPK", "VPLoppSaldoBPK",
        ByAccount | HideZeros },
    { 74, "Pikaajalised finantsinvesteeringud", "1800..1809;1830..1899", "LoppsaldoBPK", "VPLoppSaldoBPK",
        ByAccount | HideZeros },
    { 80, "Materiaalne ja immateriaalne põhivara", "1600..1699;1900..1999", "LoppsaldoBPK", "VPLoppSaldoBPK",
        ByAccount | HideZeros },
    { 90, "Põhivara kokku", nullptr, "R72:Sum1+R74:Sum1+R80:Sum1", "R72:Sum2+R74:Sum2+R80:Sum2", Bold },
    { 100, "VARAD KOKKU", nullptr, "R60:Sum1+R90:Sum1", "R60:Sum2+R90:Sum2", Bold },
    { 110, "KOHUSTISED JA OMAKAPITAL", nullptr, nullptr, nullptr, Bold },
    { 120, "Kohustised", nullptr, nullptr, nullptr, Italic },
    { 130, "Võlad ja ettemaksed", "2000..2499", "LoppsaldoBPK", "VPLoppSaldoBPK", ByAccount | Negate },
    { 140, "Pikaajalised kohustised", "2500..2999", "LoppsaldoBPK", "VPLoppSaldoBPK",
        ByAccount | Negate | HideZeros },
    { 150, "Kohustised kokku", nullptr, "R130:Sum1+R140:Sum1", "R130:Sum2+R140:Sum2", Bold },
    { 160, "Omakapital", nullptr, nullptr, nullptr, Italic },
    { 170, "Osakapital nimiväärtuses", "3000..3099", "LoppsaldoBPK", "VPLoppSaldoBPK", Negate },
    { 180, "Muu omakapital", "3100..3299", "LoppsaldoBPK", "VPLoppSaldoBPK", Negate | HideZeros },
    // Revenue and expense accounts are not closed at a year's end: what
    // they held before the period is profit of earlier years.
    { 190, "Eelmiste perioodide jaotamata kasum (kahjum)", "3300..3999", "LoppsaldoBPK+R200:AlgsaldoBPK",
        "VPLoppSaldoBPK+R200:VPAlgSaldoBPK", Negate },
    { 200, "Aruandeaasta kasum (kahjum)", "4000..8999", "MuutBPK", "VPMuutBPK", Negate },
    { 210, "Omakapital kokku", nullptr, "R170:Sum1+R180:Sum1+R190:Sum1+R200:Sum1",
        "R170:Sum2+R180:Sum2+R190:Sum2+R200:Sum2", Bold },
    { 220, "KOHUSTISED JA OMAKAPITAL KOKKU", nullptr, "R150:Sum1+R210:Sum1", "R150:Sum2+R210:Sum2", Bold },
};

// Revenue positive and expenses negative, as the annual report shows them:
// every account row turns its debit-positive change round. The formula
// language has no minus before a name, so the row's sign flag does it.
const StatementRow kIncomeStatement[] = {
    { 1, "", nullptr, "'<#PER_ALG#> - <#PER_LOPP#>", "'<#V_PER_ALG#> - <#V_PER_LOPP#>", TitleRow | Bold },
    { 10, "Müügitulu", "4000..4499", "MuutBPK", "VPMuutBPK", ByAccount | Negate },
    { 20, "Muud äritulud", "4500..4999", "MuutBPK", "VPMuutBPK", ByAccount | Negate | HideZeros },
    { 30, "Kaubad, toore, materjal ja teenused", "5000..5999", "MuutBPK", "VPMuutBPK", ByAccount | Negate },
    { 40, "Mitmesugused tegevuskulud", "6000..6999", "MuutBPK", "VPMuutBPK", ByAccount | Negate },
    { 50, "Tööjõukulud", "7000..7499", "MuutBPK", "VPMuutBPK", ByAccount | Negate },
    { 60, "Põhivarade kulum ja väärtuse langus", "7500..7799", "MuutBPK", "VPMuutBPK",
        ByAccount | Negate | HideZeros },
    { 70, "Muud ärikulud", "7800..7999", "MuutBPK", "VPMuutBPK", ByAccount | Negate | HideZeros },
    { 80, "Ärikasum (-kahjum)", nullptr, "R10:Sum1+R20:Sum1+R30:Sum1+R40:Sum1+R50:Sum1+R60:Sum1+R70:Sum1",
        "R10:Sum2+R20:Sum2+R30:Sum2+R40:Sum2+R50:Sum2+R60:Sum2+R70:Sum2", Bold },
    { 90, "Finantstulud ja -kulud", "8000..8499", "MuutBPK", "VPMuutBPK", ByAccount | Negate | HideZeros },
    { 100, "Kasum (kahjum) enne tulumaksustamist", nullptr, "R80:Sum1+R90:Sum1", "R80:Sum2+R90:Sum2", Bold },
    { 110, "Tulumaks", "8500..8999", "MuutBPK", "VPMuutBPK", Negate | HideZeros },
    { 120, "Aruandeaasta kasum (kahjum)", nullptr, "R100:Sum1+R110:Sum1", "R100:Sum2+R110:Sum2", Bold },
};

QString textOf(const char *text)
{
    return text ? QString::fromUtf8(text) : QString();
}

} // namespace generalrows
} // namespace

QByteArray demoStatementBytes(const QString &name, std::span<const statementrows::StatementRow> rows)
{
    using namespace generalrows;
    TAruanne aru;
    aru.AruNimi = name;
    aru.AruTiitel = name;
    for (const StatementRow &r : rows) {
        auto *row = static_cast<TAruMasterRida *>(aru.CreateRow());
        row->ReaNr = r.nr;
        row->ReaString = textOf(r.text);
        row->Konto = textOf(r.accounts);
        row->KMKoodFilt = textOf(r.vatCodes);
        row->Sum(1) = textOf(r.sum1);
        row->Sum(2) = textOf(r.sum2);
        row->Bold = (r.flags & Bold) ? 1 : 0;
        row->Italic = (r.flags & Italic) ? 1 : 0;
        row->MuudaMark = (r.flags & Negate) ? 1 : 0;
        row->NaitaNullid = (r.flags & HideZeros) ? 0 : 1;
        row->OnVeerutiitel = (r.flags & TitleRow) ? 1 : 0;
        row->GRAlus = (r.flags & ByAccount) ? 1 : 0;
        aru.InsertRow(row);
    }
    return aru.SaveToBytes();
}

void storeGeneralStatement(
    db::Transaction &t, int id, const QString &name, const QByteArray &bytes, const QString &chartKind)
{
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("INSERT INTO ARU_TIITEL (ARU_ID, ARU_BIN, ARU_NIMI, ARU_TIITEL, KPLAAN_ID) "
                            "VALUES (:ARU_ID, :ARU_BIN, :ARU_NIMI, :ARU_TIITEL, :KPLAAN_ID)"));
    s.ParamByName(QStringLiteral("ARU_ID")).setAsInteger(id);
    s.ParamByName(QStringLiteral("ARU_BIN")).setAsBytes(bytes);
    s.ParamByName(QStringLiteral("ARU_NIMI")).setAsString(name);
    s.ParamByName(QStringLiteral("ARU_TIITEL")).setAsString(name);
    s.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(chartKind);
    s.ExecQuery();
    s.Close();
    // Statements the users add are numbered after the demo's.
    s.setSQL(QStringLiteral("SELECT GEN_ID(ARU_ID_GEN, 0) FROM RDB$DATABASE"));
    s.ExecQuery();
    const qint64 last = s.AsLargeInt(0);
    s.Close();
    if (last >= id) return;
    s.setSQL(QStringLiteral("SELECT GEN_ID(ARU_ID_GEN, %1) FROM RDB$DATABASE").arg(id - last));
    s.ExecQuery();
    s.Close();
}

void fillDemoStatements(db::Transaction &t, const QString &chartKind)
{
    using namespace generalrows;
    storeGeneralStatement(t, DemoBalanceSheetId, QStringLiteral("Bilanss"),
        demoStatementBytes(QStringLiteral("Bilanss"), kBalanceSheet), chartKind);
    storeGeneralStatement(t, DemoIncomeStatementId, QStringLiteral("Kasumiaruanne"),
        demoStatementBytes(QStringLiteral("Kasumiaruanne"), kIncomeStatement), chartKind);
}

} // namespace admin
