#include "warehouse/subledger/laoreskontra.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QCoreApplication>

#include <cmath>

namespace
{

struct TTable {
    const char *name;
    const char *key;
};

TTable TableOf(int resOpt)
{
    return TdmReskontraKanne::IsDebtOption(resOpt) ? TTable { "RES_VOLAD", "RES_V_ID" }
                                                   : TTable { "RES_LAEK", "RES_LAEK_ID" };
}

// NUMERIC(18,4) read back as a double is compared on its four decimals.
bool SameAmount(double a, double b)
{
    return std::llround(a * 10000.0) == std::llround(b * 10000.0);
}

// The payment methods that settle a document at once: cash, card, bank link.
bool PaidAtOnce(int makseViis)
{
    return makseViis == 1 || makseViis == 2 || makseViis == 3;
}

QDate DateOf(double value)
{
    return rtl::toQDate(rtl::TDateTime(value));
}

} // namespace

TdmReskontraKanne::TdmReskontraKanne(QObject *owner, TdmMainData &main)
    : TReskontraKanneModule(owner)
    , Main(main)
    , trReskontraKanne(&main.dbFirma)
{
    trReskontraKanne.Params = db::ReadCommittedNoWait();
}

TdmReskontraKanne::~TdmReskontraKanne()
{
    try {
        if (trReskontraKanne.Active()) trReskontraKanne.Commit();
    } catch (...) {
    }
}

int TdmReskontraKanne::MatchingOption(int resOpt)
{
    switch (resOpt) {
    case 1:
        return 3;
    case 2:
        return 4;
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

void TdmReskontraKanne::SetPartner(int partId)
{
    if (partId == FPartId) return;
    FPartId = partId;
    FPartKood.clear();
    FPartNimi.clear();
}

void TdmReskontraKanne::SetPartnerInfo(int partId, const QString &kood, const QString &nimi)
{
    if (partId == 0 || kood.isEmpty() || nimi.isEmpty()) {
        SetPartner(partId);
        return;
    }
    FPartId = partId;
    FPartKood = kood;
    FPartNimi = nimi;
}

template <class F> void TdmReskontraKanne::InUnitOfWork(TUnit unit, F &&work)
{
    if (db::Transaction *lent = LentTransaction()) {
        if (!lent->Active()) lent->StartTransaction();
        work(*lent);
        return;
    }
    if (unit == TUnit::OwnShort) {
        // A document's rows in a transaction of their own: whatever the
        // module's windows have pending is neither committed nor lost here.
        db::Transaction own(&Main.dbFirma);
        own.Params = db::ReadCommittedNoWait();
        own.StartTransaction();
        try {
            work(own);
        } catch (...) {
            try {
                own.Rollback();
            } catch (...) {
            }
            throw;
        }
        own.Commit();
        return;
    }
    if (!trReskontraKanne.Active()) trReskontraKanne.StartTransaction();
    try {
        work(trReskontraKanne);
    } catch (...) {
        try {
            trReskontraKanne.RollbackRetaining();
        } catch (...) {
        }
        throw;
    }
    trReskontraKanne.CommitRetaining();
}

void TdmReskontraKanne::MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool, bool)
{
    int resVId = 0, resLaekId = 0;
    if (MakeRows(values, resVId, resLaekId) == 0) return;
    values.ResVID = resVId;
    values.ResLaekID = resLaekId;
}

int TdmReskontraKanne::MakeRows(const TdmKanne::TAlusDokAndmed &v, int &resVId, int &resLaekId)
{
    resVId = 0;
    resLaekId = 0;
    if (v.ResOpt < 1 || v.ResOpt > 4)
        throw EAppError(_(QStringLiteral("Tundmatu reskontra valik: %1")).arg(v.ResOpt));
    SetPartner(v.PartID);
    SetMode(v.ResOpt);

    int makseViis = -1;
    if (dmLaduMainData && dmLaduMainData->Terms && v.Int4 > 0)
        makseViis = dmLaduMainData->Terms->GetPaymentTermMethod(v.Int4);

    const TTable table = TableOf(v.ResOpt);
    const bool debt = IsDebtOption(v.ResOpt);
    const bool writes = v.DokSumma != 0 && !PaidAtOnce(makseViis) && v.PartID != 0;
    int written = 0;
    double droppedCover = 0;

    InUnitOfWork(TUnit::OwnShort, [&](db::Transaction &tr) {
        // The earlier version's row: the document's own option first, then
        // the matching one.
        int keep = 0;
        bool found = false;
        if (v.Int1 != 0) {
            db::SqlStatement q(&tr);
            const auto select = [](int opt, const char *suffix) {
                const TTable t = TableOf(opt);
                const QString used
                    = IsDebtOption(opt) ? QStringLiteral("KAETUD") : QStringLiteral("KASUTATUD");
                return QStringLiteral(
                    "SELECT CAST(%1 AS INTEGER) AS RES_OPT, VAL_KOOD, %2 AS RES_ID, PART_ID, "
                    "DOK_SUMMA, %3 AS KASUTUS FROM %4 WHERE ALUSDOK_ID = :ID%5 AND "
                    "ALUSDOK_LIIK = :LIIK%5")
                    .arg(opt)
                    .arg(QLatin1String(t.key), used, QLatin1String(t.name), QLatin1String(suffix));
            };
            q.setSQL(QStringLiteral("SELECT * FROM (") + select(v.ResOpt, "1")
                + QStringLiteral("\nUNION ALL\n") + select(MatchingOption(v.ResOpt), "2")
                + QStringLiteral(") ORDER BY IIF(RES_OPT = %1, 0, 1), RES_ID").arg(v.ResOpt));
            for (const char *suffix : { "1", "2" }) {
                q.ParamByName(QStringLiteral("ID") + QLatin1String(suffix)).setAsInteger(v.Int1);
                q.ParamByName(QStringLiteral("LIIK") + QLatin1String(suffix)).setAsInteger(v.DokKlass);
            }
            q.ExecQuery();
            if (!q.Eof()) {
                found = true;
                const bool same = q.AsInteger(QStringLiteral("RES_OPT")) == v.ResOpt
                    && q.AsString(QStringLiteral("VAL_KOOD")).trimmed() == v.ValKood.trimmed()
                    && q.AsInteger(QStringLiteral("PART_ID")) == v.PartID
                    && SameAmount(q.AsFloat(QStringLiteral("DOK_SUMMA")), v.DokSumma);
                if (writes && same) keep = q.AsInteger(QStringLiteral("RES_ID"));
                for (; !q.Eof(); q.Next())
                    droppedCover
                        += q.IsNull(QStringLiteral("KASUTUS")) ? 0 : q.AsFloat(QStringLiteral("KASUTUS"));
            }
            q.Close();
        }
        if (found && keep == 0) {
            // Both sides go: an earlier version may have left either.
            for (int opt : { v.ResOpt, MatchingOption(v.ResOpt) }) {
                db::SqlStatement del(&tr);
                del.setSQL(QStringLiteral("DELETE FROM %1 WHERE ALUSDOK_ID = :ID AND ALUSDOK_LIIK = :LIIK")
                               .arg(QLatin1String(TableOf(opt).name)));
                del.ParamByName(QStringLiteral("ID")).setAsInteger(v.Int1);
                del.ParamByName(QStringLiteral("LIIK")).setAsInteger(v.DokKlass);
                del.ExecQuery();
            }
        } else {
            droppedCover = 0;
        }
        if (!writes) return;

        const QDate dokKuup = DateOf(v.DokKuup);
        const QDate resKuup = v.MakseAeg != 0 ? DateOf(v.MakseAeg) : dokKuup;
        db::SqlStatement w(&tr);
        QString sql;
        if (debt) {
            sql = keep
                ? QStringLiteral(
                    "UPDATE RES_VOLAD SET DOK_KUUP = :DOK_KUUP, RES_KUUP = :RES_KUUP, ALUSDOK_LIIK = :LIIK, "
                    "ALUSDOK_ID = :ALUSDOK_ID, VAL_KOOD = :VAL, VIIVISE_MAAR = :VIIVIS, ARVUTAME_VIIVISEID = "
                    ":ARVUTAME, RES_OPT = :OPT, DOK_TEG_NR = :NR, DOK_TEG_NIMI = :NIMI, SELGITUS = "
                    ":SELGITUS, "
                    "KLIENDI_VIIDE = :VIIDE, DOK_SUMMA = :SUMMA, DOK_KOKKU_SUMMA = :KOKKU, PART_ID = :PART, "
                    "LEPING_ID = :LEPING WHERE RES_V_ID = :KEY RETURNING RES_V_ID")
                : QStringLiteral(
                    "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, KAETUD, ALUSDOK_LIIK, ALUSDOK_ID, "
                    "VAL_KOOD, VIIVISE_MAAR, ARVUTAME_VIIVISEID, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, "
                    "SELGITUS, KLIENDI_VIIDE, DOK_SUMMA, DOK_KOKKU_SUMMA, PART_ID, LEPING_ID) VALUES (NEXT "
                    "VALUE FOR RES_V_ID_GEN, :DOK_KUUP, :RES_KUUP, 0, :LIIK, :ALUSDOK_ID, :VAL, :VIIVIS, "
                    ":ARVUTAME, :OPT, :NR, :NIMI, :SELGITUS, :VIIDE, :SUMMA, :KOKKU, :PART, :LEPING) "
                    "RETURNING RES_V_ID");
        } else {
            sql = keep
                ? QStringLiteral(
                    "UPDATE RES_LAEK SET DOK_KUUP = :DOK_KUUP, RES_KUUP = :RES_KUUP, ALUSDOK_LIIK = :LIIK, "
                    "ALUSDOK_ID = :ALUSDOK_ID, VAL_KOOD = :VAL, RES_OPT = :OPT, ALUSDOK_REA_ID = :REA, "
                    "DOK_TEG_NR = :NR, DOK_TEG_NIMI = :NIMI, SELGITUS = :SELGITUS, KLIENDI_VIIDE = :VIIDE, "
                    "DOK_SUMMA = :SUMMA, DOK_KOKKU_SUMMA = :KOKKU, PART_ID = :PART, LEPING_ID = :LEPING, "
                    "TULEMUSPALGA_ALUS = :TULEMUS WHERE RES_LAEK_ID = :KEY RETURNING RES_LAEK_ID")
                : QStringLiteral(
                    "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, KASUTATUD, ALUSDOK_LIIK, "
                    "ALUSDOK_ID, VAL_KOOD, RES_OPT, ALUSDOK_REA_ID, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, "
                    "KLIENDI_VIIDE, DOK_SUMMA, DOK_KOKKU_SUMMA, PART_ID, LEPING_ID, TULEMUSPALGA_ALUS) "
                    "VALUES (NEXT VALUE FOR RES_LAEK_ID_GEN, :DOK_KUUP, :RES_KUUP, 0, :LIIK, :ALUSDOK_ID, "
                    ":VAL, :OPT, :REA, :NR, :NIMI, :SELGITUS, :VIIDE, :SUMMA, :KOKKU, :PART, :LEPING, "
                    ":TULEMUS) RETURNING RES_LAEK_ID");
        }
        w.setSQL(sql);
        const auto param
            = [&w](const char *name) -> db::Param & { return w.ParamByName(QLatin1String(name)); };
        param("DOK_KUUP").setAsDate(dokKuup);
        param("RES_KUUP").setAsDate(resKuup);
        param("LIIK").setAsInteger(v.DokKlass);
        param("ALUSDOK_ID").setAsInteger(v.DokID);
        param("VAL").setAsString(v.ValKood.trimmed());
        param("OPT").setAsInteger(v.ResOpt);
        param("NR").setAsString(v.DokNr.left(25));
        param("NIMI").setAsString(v.DokTegNimi.left(50));
        param("SELGITUS").setAsString(v.Selgitus.left(250));
        param("VIIDE").setAsString(v.Viitenumber.left(30));
        param("SUMMA").setAsFloat(v.DokSumma);
        param("KOKKU").setAsFloat(v.DokKokkuSumma);
        param("PART").setAsInteger(v.PartID);
        if (v.Int3 >= 1)
            param("LEPING").setAsInteger(v.Int3);
        else
            param("LEPING").setValue(QVariant());
        if (debt) {
            param("VIIVIS").setAsFloat(v.Float1);
            param("ARVUTAME").setAsInteger(v.Flag1 ? 1 : 0);
        } else {
            if (v.Int2 != 0)
                param("REA").setAsInteger(v.Int2);
            else
                param("REA").setValue(QVariant());
            param("TULEMUS").setAsInteger(v.MakseDok ? 0 : 1);
        }
        if (keep) param("KEY").setAsInteger(keep);
        w.ExecQuery();
        written = w.FieldCount() > 0 && !w.Eof() ? w.AsInteger(0) : 0;
        w.Close();
        if (written == 0) throw EAppError(_(QStringLiteral("Reskontra rida jäi kirjutamata")));
    });

    if (droppedCover > 0.00005)
        ui::ShowWarning(_(QStringLiteral("Dokumendi reskontra rida tehti uuesti: eelmise versiooni "
                                         "jagunemised (kokku %1) kustutati. Kontrollige reskontrat."))
                            .arg(QString::number(droppedCover, 'f', 2)));
    if (written == 0) return 0;
    (debt ? resVId : resLaekId) = written;
    return 1;
}

void TdmReskontraKanne::DeleteForDocument(int resOpt, int dokKlass, int, int dokId)
{
    InUnitOfWork(TUnit::OwnShort, [&](db::Transaction &tr) {
        db::SqlStatement del(&tr);
        del.setSQL(QStringLiteral("DELETE FROM %1 WHERE ALUSDOK_ID = :ID AND ALUSDOK_LIIK = :LIIK")
                       .arg(QLatin1String(TableOf(resOpt).name)));
        del.ParamByName(QStringLiteral("ID")).setAsInteger(dokId);
        del.ParamByName(QStringLiteral("LIIK")).setAsInteger(dokKlass);
        del.ExecQuery();
    });
}

void TdmReskontraKanne::CreateAllocation(
    const QString &selgitus, bool edit, double covered, double used, double debtRate, double receiptRate)
{
    covered = RoundTo2Dec(covered);
    used = RoundTo2Dec(used);
    InUnitOfWork(TUnit::Module, [&](db::Transaction &tr) {
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("SELECT R.VABA, R.RES_KUUP FROM RES_LAEK R WHERE R.RES_LAEK_ID = :ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(FCurrentReceipt);
        q.ExecQuery();
        if (FCurrentReceipt == 0 || q.Eof()) throw EAppError(_(QStringLiteral("Pole millegi arvelt katta")));
        const double vaba = q.AsFloat(0);
        const QDate laekKuup = q.AsDate(1);
        q.Close();
        q.setSQL(QStringLiteral("SELECT V.KATMATA, V.RES_KUUP FROM RES_VOLAD V WHERE V.RES_V_ID = :ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(FCurrentDebt);
        q.ExecQuery();
        if (FCurrentDebt == 0 || q.Eof()) throw EAppError(_(QStringLiteral("Pole midagi katta")));
        const double katmata = q.AsFloat(0);
        const QDate volgKuup = q.AsDate(1);
        q.Close();
        double wasCovered = 0, wasUsed = 0;
        if (edit) {
            q.setSQL(
                QStringLiteral("SELECT KATTEKS_SUMMA, KASUTATUD_SUMMA FROM RES_JAGUNEMINE WHERE RES_V_ID "
                               "= :V AND RES_LAEK_ID = :L"));
            q.ParamByName(QStringLiteral("V")).setAsInteger(FCurrentDebt);
            q.ParamByName(QStringLiteral("L")).setAsInteger(FCurrentReceipt);
            q.ExecQuery();
            if (!q.Eof()) {
                wasCovered = q.AsFloat(0);
                wasUsed = q.AsFloat(1);
            } else {
                edit = false;
            }
            q.Close();
        }
        if (covered <= 0) throw EAppError(_(QStringLiteral("Sobimatu katteks summa")));
        if (used <= 0) throw EAppError(_(QStringLiteral("Sobimatu laekumisest maha summa summa")));
        if (covered > RoundTo2Dec(katmata) + 0.001 + wasCovered)
            throw EAppError(_(QStringLiteral("Katteks summa suurem võla jäägist")));
        if (used > RoundTo2Dec(vaba) + 0.001 + wasUsed)
            throw EAppError(_(QStringLiteral("Tasust maha summa suurem tasu jäägist")));
        if (std::fabs(covered * debtRate - used * receiptRate) > 0.1)
            throw EAppError(_(QStringLiteral("Summad üksteisest liiga erinevad")));

        const qint64 days = volgKuup.isValid() && laekKuup.isValid() ? volgKuup.daysTo(laekKuup) : 0;
        db::SqlStatement w(&tr);
        w.setSQL(edit
                ? QStringLiteral("UPDATE RES_JAGUNEMINE SET KATTEKS_SUMMA = :KATTEKS, KASUTATUD_SUMMA = "
                                 ":KASUTATUD, YLE_PAEVI = :PAEVI, SELGITUS = :SELGITUS WHERE RES_V_ID = :V "
                                 "AND RES_LAEK_ID = :L")
                : QStringLiteral("INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, "
                                 "KASUTATUD_SUMMA, YLE_PAEVI, SELGITUS) VALUES (:V, :L, :KATTEKS, "
                                 ":KASUTATUD, :PAEVI, :SELGITUS)"));
        w.ParamByName(QStringLiteral("V")).setAsInteger(FCurrentDebt);
        w.ParamByName(QStringLiteral("L")).setAsInteger(FCurrentReceipt);
        w.ParamByName(QStringLiteral("KATTEKS")).setAsFloat(covered);
        w.ParamByName(QStringLiteral("KASUTATUD")).setAsFloat(used);
        w.ParamByName(QStringLiteral("PAEVI")).setAsInteger(days > 0 ? int(days) : 0);
        w.ParamByName(QStringLiteral("SELGITUS")).setAsString(selgitus.left(50));
        w.ExecQuery();
    });
}

bool TdmReskontraKanne::DeleteAllocation()
{
    bool deleted = false;
    InUnitOfWork(TUnit::Module, [&](db::Transaction &tr) {
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("SELECT 1 FROM RES_JAGUNEMINE WHERE RES_V_ID = :V AND RES_LAEK_ID = :L"));
        q.ParamByName(QStringLiteral("V")).setAsInteger(FCurrentDebt);
        q.ParamByName(QStringLiteral("L")).setAsInteger(FCurrentReceipt);
        q.ExecQuery();
        const bool exists = !q.Eof();
        q.Close();
        if (!exists) return;
        if (ui::MessageDlg(_(QStringLiteral("Kustutame jagunemise ?")), ui::mtConfirmation, ui::mbYesNo)
            != ui::mrYes)
            return;
        q.setSQL(QStringLiteral("DELETE FROM RES_JAGUNEMINE WHERE RES_V_ID = :V AND RES_LAEK_ID = :L"));
        q.ParamByName(QStringLiteral("V")).setAsInteger(FCurrentDebt);
        q.ParamByName(QStringLiteral("L")).setAsInteger(FCurrentReceipt);
        q.ExecQuery();
        deleted = true;
    });
    return deleted;
}

void InstallWarehouseSubledger()
{
    TdmKanne::InstallResModuleMaker([](QObject *owner) -> TReskontraKanneModule * {
        if (!dmMainData) return nullptr;
        return new TdmReskontraKanne(owner, *dmMainData);
    });
}
