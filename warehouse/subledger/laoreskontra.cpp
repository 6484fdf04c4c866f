/*
 * Keeps the debt rows (RES_VOLAD), receipt rows (RES_LAEK) and the allocations between them
 * (RES_JAGUNEMINE), and fills the lists that show them. Documents arrive through MakeRowsFromEntry
 * and DeleteForDocument, hand edits through the post, delete and allocation methods; their SQL
 * runs inside InUnitOfWork, which picks the transaction. Open fills partners, debts, receipts and
 * allocations in that order, because the later lists filter by the current row of the earlier
 * ones. Partner, mode and filters are shared state that must be set before a list opens, and
 * FOpening and FLocating stop scroll events from reopening lists meanwhile.
 */
#include "warehouse/subledger/laoreskontra.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QCoreApplication>

#include <cmath>

namespace
{

// Both names are pasted into SQL text as they stand, so they must come from constants like those
// in TableOf and not from typed or stored values.
struct TTable {
    const char *name;
    const char *key;
};

// The table follows from the kind of option. Open reads by the same split: options 1 and 2 from
// RES_VOLAD, 3 and 4 from RES_LAEK.
TTable TableOf(int resOpt)
{
    return TdmReskontraKanne::IsDebtOption(resOpt) ? TTable { "RES_VOLAD", "RES_V_ID" }
                                                   : TTable { "RES_LAEK", "RES_LAEK_ID" };
}

// NUMERIC(18,4) read back as a double is compared on its four decimals.
bool SameAmount(double a, double b)
{
    // Scaling by 10000 and rounding removes the noise of the double: 12.3456 and 12.34564 both
    // give 123456 and are equal, while 12.3457 gives 123457 and differs.
    return std::llround(a * 10000.0) == std::llround(b * 10000.0);
}

// The payment methods that settle a document at once: cash, card, bank link.
bool PaidAtOnce(int makseViis)
{
    // MakeRows passes -1 when it knows no payment method. That is none of the three, so such a
    // document still gets its subledger row.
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
    // Read committed lets the lists see rows that another transaction has committed, such as those
    // MakeRows writes in a transaction of its own. No wait means that a locked row raises an error
    // at once and does not hang the window.
    trReskontraKanne.Params = db::ReadCommittedNoWait();
    buildLists();
}

TdmReskontraKanne::~TdmReskontraKanne()
{
    // An exception leaving a destructor would end the program, so a failing commit is swallowed
    // here.
    try {
        if (trReskontraKanne.Active()) trReskontraKanne.Commit();
    } catch (...) {
    }
}

// Pairs a debt option with the receipt option of the same side of trade: 1 with 3, 2 with 4.
// Applying it twice gives the option back. Anything outside 1 to 4 gives 0, which MakeRows rules
// out by checking the range first.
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
    // The same partner keeps its code and name. For another one they are cleared, since they would
    // otherwise describe the partner just left.
    if (partId == FPartId) return;
    FPartId = partId;
    FPartKood.clear();
    FPartNimi.clear();
}

void TdmReskontraKanne::SetPartnerInfo(int partId, const QString &kood, const QString &nimi)
{
    // Incomplete details are not stored: the id goes through SetPartner, so a known code and name
    // survive when the partner is unchanged and are emptied when it is not.
    if (partId == 0 || kood.isEmpty() || nimi.isEmpty()) {
        SetPartner(partId);
        return;
    }
    FPartId = partId;
    FPartKood = kood;
    FPartNimi = nimi;
}

// Runs work in one of three transactions: the one lent by a caller, a short one of its own, or the
// module's. A lent transaction takes precedence over the unit asked for. The work may throw; the
// error reaches the caller after the rollback that belongs to the chosen path.
template <class F> void TdmReskontraKanne::InUnitOfWork(TUnit unit, F &&work)
{
    // A lent transaction is started if need be but neither committed nor rolled back here. The
    // lender decides, so the subledger rows stand or fall with the lender's other changes.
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
            // A rollback that fails as well must not replace the first error, which is the one
            // that explains what went wrong.
            try {
                own.Rollback();
            } catch (...) {
            }
            throw;
        }
        own.Commit();
        return;
    }
    // The module's transaction is shared with the open lists, so the retaining forms of commit and
    // rollback are used: they settle the changes but keep the transaction active for those lists.
    // Everything pending in it is settled together, not just what work did.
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

// Writes the document's row through MakeRows, puts the new id into values, and then shows the
// result. An interactive posting brings up the partner's window; otherwise lists that were already
// open are read again. If MakeRows writes no row, the ids in values stay untouched and no window
// is opened.
void TdmReskontraKanne::MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool interactive, bool)
{
    const bool listsOpen = quResVolad.Active() || quResLaekumised.Active() || quResjagunemised.Active();
    int resVId = 0, resLaekId = 0;
    if (MakeRows(values, resVId, resLaekId) == 0) return;
    values.ResVID = resVId;
    values.ResLaekID = resLaekId;
    if (interactive && (FForm || OnePartnerWindowMaker)) {
        // The row just written, in a window of its partner.
        TFilters f;
        // One of the two ids is non-zero and goes to the filter of its own table. A new debt 17
        // sets debtId to 17, so the debt list shows that row alone, while the partner's receipts
        // are not narrowed by an id.
        f.partId = values.PartID;
        f.valKood = values.ValKood.trimmed();
        (IsDebtOption(values.ResOpt) ? f.debtId : f.receiptId) = resVId ? resVId : resLaekId;
        if (!FForm) OnePartnerWindowMaker(*this);
        // The partner list is not asked for, so Open uses the partner and mode that MakeRows has
        // just set. The lists must be opened before AfterPosting and ShowForm, which are called on
        // a form already filled.
        Open(PartDebts | PartReceipts | PartAllocations, f);
        if (FForm) {
            FForm->AfterPosting();
            FForm->ShowForm();
        }
    } else if (listsOpen) {
        Reopen(PartDebts | PartReceipts | PartAllocations);
    }
}

namespace
{

// The row of the document's debt or receipt: a kept row of the earlier
// version is updated in place, else a new one is inserted.
QString resRowSql(bool debt, bool keep)
{
    // The update and the insert of a table take the same parameters, except KEY, which the update
    // alone has. An insert starts KAETUD or KASUTATUD at 0; an update leaves that column out, so
    // what is already allocated to a kept row is not lost. Both return the row's id, so the caller
    // reads the result in one way.
    if (debt) {
        return keep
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
        return keep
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
}

} // namespace

// Brings the subledger in line with one document: finds the rows of its earlier version, keeps or
// deletes them, and writes the current one. Returns 1 with resVId or resLaekId set, or 0 with both
// at 0 when the document needs no row. Partner and mode of the module change even then.
int TdmReskontraKanne::MakeRows(const TdmKanne::TAlusDokAndmed &v, int &resVId, int &resLaekId)
{
    resVId = 0;
    resLaekId = 0;
    if (v.ResOpt < 1 || v.ResOpt > 4)
        throw EAppError(_(QStringLiteral("Tundmatu reskontra valik: %1")).arg(v.ResOpt));
    SetPartner(v.PartID);
    SetMode(v.ResOpt);

    // With no payment term, or with the terms not loaded, the method stays -1 and the document
    // counts as one still to be settled.
    int makseViis = -1;
    if (dmLaduMainData && dmLaduMainData->Terms && v.Int4 > 0)
        makseViis = dmLaduMainData->Terms->GetPaymentTermMethod(v.Int4);

    const bool debt = IsDebtOption(v.ResOpt);
    // When this is false, the search and the deletion below still run. A document changed from
    // invoice to cash, to a zero amount or to no partner therefore loses the row its earlier
    // version had.
    const bool writes = v.DokSumma != 0 && !PaidAtOnce(makseViis) && v.PartID != 0;
    int written = 0;
    double droppedCover = 0;

    InUnitOfWork(TUnit::OwnShort, [&](db::Transaction &tr) {
        // The earlier version's row: the document's own option first, then
        // the matching one.
        int keep = 0;
        bool found = false;
        // Int1 is the document id the earlier rows were stored under, and DokID the one written
        // now. With Int1 at 0 there is no earlier version to look for and the row is simply
        // inserted.
        if (v.Int1 != 0) {
            db::SqlStatement q(&tr);
            // Builds one half of the union. The suffix keeps the parameters of the halves apart
            // (ID1 and LIIK1, ID2 and LIIK2), and the option is selected as a constant so that the
            // reader can tell which table a row came from.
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
            // Rows from the document's own table sort first, so looking at the first row is enough
            // to find the one that may be kept. For option 1 the debts come before the receipts of
            // option 3.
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
                // A row is kept only if option, currency, partner and amount are unchanged,
                // because allocations made against it still fit then. A new due date on an invoice
                // of 120.00 updates the row in place; changing the amount to 150.00 deletes it and
                // inserts a new one.
                const bool same = q.AsInteger(QStringLiteral("RES_OPT")) == v.ResOpt
                    && q.AsString(QStringLiteral("VAL_KOOD")).trimmed() == v.ValKood.trimmed()
                    && q.AsInteger(QStringLiteral("PART_ID")) == v.PartID
                    && SameAmount(q.AsFloat(QStringLiteral("DOK_SUMMA")), v.DokSumma);
                if (writes && same) keep = q.AsInteger(QStringLiteral("RES_ID"));
                // Adds up what was allocated on the rows found, in both tables, before they are
                // deleted. The sum is needed only for the warning at the end.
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
            // Nothing was deleted, so there is no lost cover to warn about.
            droppedCover = 0;
        }
        if (!writes) return;

        const QDate dokKuup = DateOf(v.DokKuup);
        // A payment date of 0 means that none was given, and the document's own date becomes the
        // due date.
        const QDate resKuup = v.MakseAeg != 0 ? DateOf(v.MakseAeg) : dokKuup;
        db::SqlStatement w(&tr);
        w.setSQL(resRowSql(debt, keep != 0));
        const auto param
            = [&w](const char *name) -> db::Param & { return w.ParamByName(QLatin1String(name)); };
        param("DOK_KUUP").setAsDate(dokKuup);
        param("RES_KUUP").setAsDate(resKuup);
        param("LIIK").setAsInteger(v.DokKlass);
        param("ALUSDOK_ID").setAsInteger(v.DokID);
        param("VAL").setAsString(v.ValKood.trimmed());
        param("OPT").setAsInteger(v.ResOpt);
        // Longer texts are cut without a message: the number to 25 characters, the name to 50, the
        // explanation to 250 and the reference to 30.
        param("NR").setAsString(v.DokNr.left(25));
        param("NIMI").setAsString(v.DokTegNimi.left(50));
        param("SELGITUS").setAsString(v.Selgitus.left(250));
        param("VIIDE").setAsString(v.Viitenumber.left(30));
        param("SUMMA").setAsFloat(v.DokSumma);
        param("KOKKU").setAsFloat(v.DokKokkuSumma);
        param("PART").setAsInteger(v.PartID);
        // A missing contract is stored as null, not as 0, so that the column holds either a real
        // contract id or nothing.
        if (v.Int3 >= 1)
            param("LEPING").setAsInteger(v.Int3);
        else
            param("LEPING").setValue(QVariant());
        // From here the two statements differ. Penalty rate and flag exist for debts, the document
        // line and TULEMUSPALGA_ALUS for receipts, so setting them outside their branch would ask
        // for a parameter the statement lacks.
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
        // The id comes from RETURNING. An update whose row has vanished meanwhile returns no row
        // and gives 0; the throw below then makes InUnitOfWork undo the deletions too, unless the
        // transaction is lent and its owner decides.
        written = w.FieldCount() > 0 && !w.Eof() ? w.AsInteger(0) : 0;
        w.Close();
        if (written == 0) throw EAppError(_(QStringLiteral("Reskontra rida jäi kirjutamata")));
    });

    // Amounts have four decimals, so half of the last one separates a real sum from rounding
    // noise. The message comes after the unit of work, so the short transaction is already
    // committed and is not held open while the user reads.
    if (droppedCover > 0.00005)
        ui::ShowWarning(_(QStringLiteral("Dokumendi reskontra rida tehti uuesti: eelmise versiooni "
                                         "jagunemised (kokku %1) kustutati. Kontrollige reskontrat."))
                            .arg(QString::number(droppedCover, 'f', 2)));
    if (written == 0) return 0;
    (debt ? resVId : resLaekId) = written;
    return 1;
}

// Deletes from the table of the given option alone; rows on the matching side stay. A document
// without rows is no error, so it can be called without looking first.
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

// Covers part of the current debt from the current receipt. The amounts may be in different
// currencies: covered is in that of the debt, used in that of the receipt, and the rates bring
// them to a common one. The checks run before the write in the same unit of work, so a refused
// amount changes nothing.
void TdmReskontraKanne::CreateAllocation(
    const QString &selgitus, bool edit, double covered, double used, double debtRate, double receiptRate)
{
    // Rounding comes first, so that the amounts checked are exactly the ones stored.
    covered = RoundTo2Dec(covered);
    used = RoundTo2Dec(used);
    InUnitOfWork(TUnit::Module, [&](db::Transaction &tr) {
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("SELECT R.VABA, R.RES_KUUP FROM RES_LAEK R WHERE R.RES_LAEK_ID = :ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(CurrentReceipt());
        q.ExecQuery();
        // CurrentReceipt gives 0 when the open list is empty. That, or a row deleted in the
        // meantime, ends here with a message.
        if (CurrentReceipt() == 0 || q.Eof()) throw EAppError(_(QStringLiteral("Pole millegi arvelt katta")));
        const double vaba = q.AsFloat(0);
        const QDate laekKuup = q.AsDate(1);
        q.Close();
        q.setSQL(QStringLiteral("SELECT V.KATMATA, V.RES_KUUP FROM RES_VOLAD V WHERE V.RES_V_ID = :ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(CurrentDebt());
        q.ExecQuery();
        if (CurrentDebt() == 0 || q.Eof()) throw EAppError(_(QStringLiteral("Pole midagi katta")));
        const double katmata = q.AsFloat(0);
        const QDate volgKuup = q.AsDate(1);
        q.Close();
        double wasCovered = 0, wasUsed = 0;
        // The old amounts of the pair are needed for the limits below. If the allocation to be
        // edited no longer exists, the call turns into an insert with the old amounts at 0.
        if (edit) {
            q.setSQL(
                QStringLiteral("SELECT KATTEKS_SUMMA, KASUTATUD_SUMMA FROM RES_JAGUNEMINE WHERE RES_V_ID "
                               "= :V AND RES_LAEK_ID = :L"));
            q.ParamByName(QStringLiteral("V")).setAsInteger(CurrentDebt());
            q.ParamByName(QStringLiteral("L")).setAsInteger(CurrentReceipt());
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
        // An edited allocation is already taken off the open balance, so its old amount is added
        // back. With a debt of 100.00 of which this allocation covers 60.00, KATMATA is 40.00 and
        // the new amount may be up to 100.00. The 0.001 absorbs the noise of doubles and is less
        // than a cent.
        if (covered > RoundTo2Dec(katmata) + 0.001 + wasCovered)
            throw EAppError(_(QStringLiteral("Katteks summa suurem võla jäägist")));
        if (used > RoundTo2Dec(vaba) + 0.001 + wasUsed)
            throw EAppError(_(QStringLiteral("Tasust maha summa suurem tasu jäägist")));
        // Allows for cents lost in conversion. 100.00 at rate 1 against 125.00 at rate 0.8 differ
        // by 0 and pass; against 125.20 the used side is 100.16 and the pair is refused.
        if (std::fabs(covered * debtRate - used * receiptRate) > 0.1)
            throw EAppError(_(QStringLiteral("Summad üksteisest liiga erinevad")));

        // Days from the debt's due date to the receipt's date. Due on the 10th and paid on the
        // 15th gives 5; payment before the due date gives a negative count, stored as 0. A missing
        // date counts as no delay.
        const qint64 days = volgKuup.isValid() && laekKuup.isValid() ? volgKuup.daysTo(laekKuup) : 0;
        db::SqlStatement w(&tr);
        w.setSQL(edit
                ? QStringLiteral("UPDATE RES_JAGUNEMINE SET KATTEKS_SUMMA = :KATTEKS, KASUTATUD_SUMMA = "
                                 ":KASUTATUD, YLE_PAEVI = :PAEVI, SELGITUS = :SELGITUS WHERE RES_V_ID = :V "
                                 "AND RES_LAEK_ID = :L")
                : QStringLiteral("INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, "
                                 "KASUTATUD_SUMMA, YLE_PAEVI, SELGITUS) VALUES (:V, :L, :KATTEKS, "
                                 ":KASUTATUD, :PAEVI, :SELGITUS)"));
        w.ParamByName(QStringLiteral("V")).setAsInteger(CurrentDebt());
        w.ParamByName(QStringLiteral("L")).setAsInteger(CurrentReceipt());
        w.ParamByName(QStringLiteral("KATTEKS")).setAsFloat(covered);
        w.ParamByName(QStringLiteral("KASUTATUD")).setAsFloat(used);
        w.ParamByName(QStringLiteral("PAEVI")).setAsInteger(days > 0 ? int(days) : 0);
        w.ParamByName(QStringLiteral("SELGITUS")).setAsString(selgitus.left(50));
        w.ExecQuery();
    });
    refreshAfterChange();
}

// Deletes the allocation between the current debt and receipt after asking. Returns false both
// when the pair has none and when the user declines; the lists are refreshed only after a real
// deletion.
bool TdmReskontraKanne::DeleteAllocation()
{
    bool deleted = false;
    InUnitOfWork(TUnit::Module, [&](db::Transaction &tr) {
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("SELECT 1 FROM RES_JAGUNEMINE WHERE RES_V_ID = :V AND RES_LAEK_ID = :L"));
        q.ParamByName(QStringLiteral("V")).setAsInteger(CurrentDebt());
        q.ParamByName(QStringLiteral("L")).setAsInteger(CurrentReceipt());
        q.ExecQuery();
        const bool exists = !q.Eof();
        // The statement object is used again for the delete, so its cursor is closed before the
        // question is asked.
        q.Close();
        if (!exists) return;
        if (ui::MessageDlg(_(QStringLiteral("Kustutame jagunemise ?")), ui::mtConfirmation, ui::mbYesNo)
            != ui::mrYes)
            return;
        q.setSQL(QStringLiteral("DELETE FROM RES_JAGUNEMINE WHERE RES_V_ID = :V AND RES_LAEK_ID = :L"));
        q.ParamByName(QStringLiteral("V")).setAsInteger(CurrentDebt());
        q.ParamByName(QStringLiteral("L")).setAsInteger(CurrentReceipt());
        q.ExecQuery();
        deleted = true;
    });
    if (deleted) refreshAfterChange();
    return deleted;
}

void InstallWarehouseSubledger()
{
    // Registers how TdmKanne gets a subledger module. The maker looks at dmMainData when it is
    // called, not when it is installed, and answers null while there is no main data; the caller
    // has to expect that.
    TdmKanne::InstallResModuleMaker([](QObject *owner) -> TReskontraKanneModule * {
        if (!dmMainData) return nullptr;
        return new TdmReskontraKanne(owner, *dmMainData);
    });
}

// --- the lists of the subledger windows

std::function<IReskontraForm *(TdmReskontraKanne &)> TdmReskontraKanne::OnePartnerWindowMaker;

namespace
{

// Used for both the list and its RefreshSQL, so that a refreshed row has the same columns as an
// opened one. The trailing blank matters, as FROM is appended directly. A new editable column must
// also go into InsertSQL and ModifySQL in buildLists.
const char *const kDebtColumns = "SELECT RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, KAETUD, ALUSDOK_LIIK, "
                                 "DOK_KOKKU_SUMMA, KATMATA, ALUSDOK_ID, VAL_KOOD, VIIVISE_MAAR, "
                                 "ARVUTAME_VIIVISEID, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, "
                                 "KLIENDI_VIIDE, PART_ID, LEPING_ID ";
const char *const kReceiptColumns = "SELECT RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, KASUTATUD, VABA, "
                                    "ALUSDOK_LIIK, DOK_KOKKU_SUMMA, ALUSDOK_ID, ALUSDOK_REA_ID, VAL_KOOD, "
                                    "RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, KLIENDI_VIIDE, PART_ID, "
                                    "LEPING_ID, TULEMUSPALGA_ALUS ";

struct TColumn {
    const char *field;
    const char *title; // null: hidden
};

// Hides all fields first, so that keys and other columns not named stay out of the grid. A named
// column the query lacks is skipped: the partner list uses this, since its reminder date and debt
// status are selected for sales only.
void Present(db::DataSet &ds, std::initializer_list<TColumn> columns)
{
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i)->Visible = false;
    for (const TColumn &c : columns) {
        db::Field *f = ds.FindField(QLatin1String(c.field));
        if (!f) continue;
        f->Visible = c.title != nullptr;
        if (c.title) f->DisplayLabel = _(QString::fromUtf8(c.title));
        if (f->DataType() == db::FieldType::Date) f->DisplayFormat = QStringLiteral("dd.MM.yyyy");
    }
}

void Money(db::DataSet &ds, std::initializer_list<const char *> fields)
{
    for (const char *name : fields) {
        db::Field *f = ds.FindField(QLatin1String(name));
        if (!f) continue;
        f->DisplayFormat = QStringLiteral("#,##0.00");
        // Typed amounts are checked as numbers; the value stays on an error.
        f->OnSetText = [](db::Field &field, const QString &text) {
            // Emptied text becomes null and not 0, which lets FillDefaults tell a total left blank
            // from one typed as zero.
            const QString t = text.trimmed();
            if (t.isEmpty())
                field.Clear();
            else
                field.setAsFloat(StrToFloatChecked(t));
        };
    }
}

// Draws the key before the row is inserted, so that a new row in the list has its id at once.
// MakeRows takes ids from the same generators, so the two ways of adding rows cannot collide. A
// number drawn for a row later given up is not returned and leaves a gap.
int NextId(db::Transaction &tr, const char *generator)
{
    db::SqlStatement q(&tr);
    q.setSQL(QStringLiteral("SELECT NEXT VALUE FOR %1 FROM RDB$DATABASE").arg(QLatin1String(generator)));
    q.ExecQuery();
    const int id = q.AsInteger(0);
    q.Close();
    return id;
}

// A debt or receipt row gets its due date and total from its date and
// amount when they are left empty.
void FillDefaults(db::DataSet &ds)
{
    db::Field *dok = ds.FieldByName(QStringLiteral("DOK_KUUP"));
    db::Field *res = ds.FieldByName(QStringLiteral("RES_KUUP"));
    if (res->IsNull() && !dok->IsNull()) res->setAsDate(dok->AsDate());
    db::Field *kokku = ds.FieldByName(QStringLiteral("DOK_KOKKU_SUMMA"));
    db::Field *summa = ds.FieldByName(QStringLiteral("DOK_SUMMA"));
    if (kokku->IsNull() && !summa->IsNull()) kokku->setAsFloat(summa->AsFloat());
    // Currency codes are brought to one form, for example " eur" to "EUR", so that a hand-typed
    // row matches the others when compared by code.
    db::Field *val = ds.FieldByName(QStringLiteral("VAL_KOOD"));
    if (!val->IsNull()) val->setAsString(val->AsString().trimmed().toUpper());
}

} // namespace

// With the debt list open its current row counts, and an empty list gives 0. With the list closed
// the stored FCurrentDebt is used, so allocations can be made without a window.
int TdmReskontraKanne::CurrentDebt() const
{
    return !quResVolad.Active() ? FCurrentDebt
        : quResVolad.IsEmpty()  ? 0
                                : db::col::integer(quResVolad, "RES_V_ID");
}

int TdmReskontraKanne::CurrentReceipt() const
{
    return !quResLaekumised.Active() ? FCurrentReceipt
        : quResLaekumised.IsEmpty()  ? 0
                                     : db::col::integer(quResLaekumised, "RES_LAEK_ID");
}

void TdmReskontraKanne::buildLists()
{
    // The lists share the module's transaction, which is why the post and delete methods can
    // settle grid changes through InUnitOfWork with TUnit::Module.
    for (db::Query *q : { &quFirmad, &quResVolad, &quResLaekumised, &quResjagunemised }) {
        q->setDatabase(&Main.dbFirma);
        q->setTransaction(&trReskontraKanne);
    }
    quFirmad.Name = QStringLiteral("quFirmad");
    quFirmad.ReadOnly = true;
    quResVolad.Name = QStringLiteral("quResVolad");
    quResLaekumised.Name = QStringLiteral("quResLaekumised");
    quResjagunemised.Name = QStringLiteral("quResjagunemised");
    quResjagunemised.ReadOnly = true;

    // KATMATA is selected but not written here or in ModifySQL, and AfterOpen makes it read-only.
    // ModifySQL also leaves out the partner and the source document, so editing a row cannot move
    // it to another one.
    quResVolad.Update.InsertSQL = QStringLiteral(
        "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, KAETUD, "
        "ALUSDOK_LIIK, ALUSDOK_ID, VAL_KOOD, VIIVISE_MAAR, ARVUTAME_VIIVISEID, RES_OPT, DOK_TEG_NR, "
        "DOK_TEG_NIMI, SELGITUS, KLIENDI_VIIDE, PART_ID, LEPING_ID) VALUES (:RES_V_ID, :DOK_KUUP, :RES_KUUP, "
        ":DOK_KOKKU_SUMMA, :DOK_SUMMA, :KAETUD, :ALUSDOK_LIIK, :ALUSDOK_ID, :VAL_KOOD, :VIIVISE_MAAR, "
        ":ARVUTAME_VIIVISEID, :RES_OPT, :DOK_TEG_NR, :DOK_TEG_NIMI, :SELGITUS, :KLIENDI_VIIDE, :PART_ID, "
        ":LEPING_ID)");
    // KAETUD is the allocations' sum, kept by the database: never written back.
    quResVolad.Update.ModifySQL = QStringLiteral(
        "UPDATE RES_VOLAD SET DOK_KUUP = :DOK_KUUP, RES_KUUP = :RES_KUUP, DOK_KOKKU_SUMMA = "
        ":DOK_KOKKU_SUMMA, "
        "DOK_SUMMA = :DOK_SUMMA, VAL_KOOD = :VAL_KOOD, VIIVISE_MAAR = :VIIVISE_MAAR, ARVUTAME_VIIVISEID = "
        ":ARVUTAME_VIIVISEID, RES_OPT = :RES_OPT, DOK_TEG_NR = :DOK_TEG_NR, DOK_TEG_NIMI = :DOK_TEG_NIMI, "
        "SELGITUS = :SELGITUS, KLIENDI_VIIDE = :KLIENDI_VIIDE, LEPING_ID = :LEPING_ID WHERE RES_V_ID = "
        ":OLD_RES_V_ID");
    quResVolad.Update.DeleteSQL = QStringLiteral("DELETE FROM RES_VOLAD WHERE RES_V_ID = :OLD_RES_V_ID");
    quResVolad.Update.RefreshSQL
        = QString::fromLatin1(kDebtColumns) + QStringLiteral("FROM RES_VOLAD WHERE RES_V_ID = :RES_V_ID");

    quResLaekumised.Update.InsertSQL = QStringLiteral(
        "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_KOKKU_SUMMA, DOK_SUMMA, KASUTATUD, "
        "ALUSDOK_LIIK, ALUSDOK_ID, ALUSDOK_REA_ID, VAL_KOOD, RES_OPT, DOK_TEG_NR, DOK_TEG_NIMI, SELGITUS, "
        "KLIENDI_VIIDE, PART_ID, LEPING_ID, TULEMUSPALGA_ALUS) VALUES (:RES_LAEK_ID, :DOK_KUUP, :RES_KUUP, "
        ":DOK_KOKKU_SUMMA, :DOK_SUMMA, :KASUTATUD, :ALUSDOK_LIIK, :ALUSDOK_ID, :ALUSDOK_REA_ID, :VAL_KOOD, "
        ":RES_OPT, :DOK_TEG_NR, :DOK_TEG_NIMI, :SELGITUS, :KLIENDI_VIIDE, :PART_ID, :LEPING_ID, "
        ":TULEMUSPALGA_ALUS)");
    quResLaekumised.Update.ModifySQL = QStringLiteral(
        "UPDATE RES_LAEK SET DOK_KUUP = :DOK_KUUP, RES_KUUP = :RES_KUUP, DOK_KOKKU_SUMMA = :DOK_KOKKU_SUMMA, "
        "DOK_SUMMA = :DOK_SUMMA, VAL_KOOD = :VAL_KOOD, RES_OPT = :RES_OPT, DOK_TEG_NR = :DOK_TEG_NR, "
        "DOK_TEG_NIMI = :DOK_TEG_NIMI, SELGITUS = :SELGITUS, KLIENDI_VIIDE = :KLIENDI_VIIDE, LEPING_ID = "
        ":LEPING_ID, TULEMUSPALGA_ALUS = :TULEMUSPALGA_ALUS WHERE RES_LAEK_ID = :OLD_RES_LAEK_ID");
    quResLaekumised.Update.DeleteSQL
        = QStringLiteral("DELETE FROM RES_LAEK WHERE RES_LAEK_ID = :OLD_RES_LAEK_ID");
    quResLaekumised.Update.RefreshSQL = QString::fromLatin1(kReceiptColumns)
        + QStringLiteral("FROM RES_LAEK WHERE RES_LAEK_ID = :RES_LAEK_ID");

    quResVolad.OnNewRecord = [this](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("RES_V_ID"))->setAsInteger(NextId(trReskontraKanne, "RES_V_ID_GEN"));
        ds.FieldByName(QStringLiteral("KAETUD"))->setAsFloat(0);
        // The side of trade comes from the mode: modes 1 and 3 give a debt option 1 and a receipt
        // option 3, the others 2 and 4. These are the options Open filters by, so a new row
        // belongs to the list it was added in.
        ds.FieldByName(QStringLiteral("RES_OPT"))->setAsInteger(FMode == 1 || FMode == 3 ? 1 : 2);
        ds.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(FPartId);
        // Rows typed in the window have no source document: the kind is ByHand and the id 0.
        ds.FieldByName(QStringLiteral("ALUSDOK_LIIK"))->setAsInteger(ByHand);
        ds.FieldByName(QStringLiteral("ALUSDOK_ID"))->setAsInteger(0);
    };
    quResLaekumised.OnNewRecord = [this](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("RES_LAEK_ID"))
            ->setAsInteger(NextId(trReskontraKanne, "RES_LAEK_ID_GEN"));
        ds.FieldByName(QStringLiteral("KASUTATUD"))->setAsFloat(0);
        ds.FieldByName(QStringLiteral("RES_OPT"))->setAsInteger(FMode == 1 || FMode == 3 ? 3 : 4);
        ds.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(FPartId);
        ds.FieldByName(QStringLiteral("ALUSDOK_LIIK"))->setAsInteger(ByHand);
        ds.FieldByName(QStringLiteral("ALUSDOK_ID"))->setAsInteger(0);
    };
    quResVolad.BeforePost = FillDefaults;
    quResLaekumised.BeforePost = FillDefaults;

    quFirmad.AfterOpen = [](db::DataSet &ds) {
        Present(ds,
            { { "PART_ID", "PartnID" }, { "KOOD", "Kood" }, { "NIMI", "Nimi" }, { "VAL_KOOD", "Val" },
                { "ETTEMAKS", "Ettemaks" }, { "VOLG", "Võlg" }, { "MAX_RES_MK_KUUP", "ViimaneMeenutusKiri" },
                { "VOLA_SEIS_KOOD", "VõlaSeisund" } });
        Money(ds, { "ETTEMAKS", "VOLG" });
    };
    quResVolad.AfterOpen = [](db::DataSet &ds) {
        Present(ds,
            { { "DOK_KUUP", "Dok. kuup" }, { "RES_KUUP", "Resk. kuup" }, { "DOK_KOKKU_SUMMA", "Dok.summa" },
                { "DOK_SUMMA", "Summa" }, { "KAETUD", "Kaetud" }, { "KATMATA", "Võlg" },
                { "VAL_KOOD", "Val" }, { "VIIVISE_MAAR", "V %" }, { "DOK_TEG_NR", "Dok. nr." },
                { "DOK_TEG_NIMI", "Dok. nimi." }, { "SELGITUS", "Selgitus" }, { "KLIENDI_VIIDE", "Viitenr" },
                { "LEPING_ID", "LepingID" } });
        Money(ds, { "DOK_KOKKU_SUMMA", "DOK_SUMMA", "KAETUD", "KATMATA" });
        ds.FieldByName(QStringLiteral("KATMATA"))->ReadOnly = true;
    };
    quResLaekumised.AfterOpen = [](db::DataSet &ds) {
        Present(ds,
            { { "DOK_KUUP", "Dok. kuup" }, { "RES_KUUP", "Res. kuup" }, { "DOK_KOKKU_SUMMA", "Dok.summa" },
                { "DOK_SUMMA", "Summa" }, { "KASUTATUD", "Kasutatud" }, { "VABA", "Vaba" },
                { "VAL_KOOD", "Val" }, { "DOK_TEG_NR", "Dok. nr." }, { "DOK_TEG_NIMI", "Dok. nimi." },
                { "SELGITUS", "Selgitus" }, { "KLIENDI_VIIDE", "Viitenr" }, { "LEPING_ID", "LepingID" },
                { "TULEMUSPALGA_ALUS", "Tulem.palga alus" } });
        Money(ds, { "DOK_KOKKU_SUMMA", "DOK_SUMMA", "KASUTATUD", "VABA" });
        ds.FieldByName(QStringLiteral("VABA"))->ReadOnly = true;
    };
    quResjagunemised.AfterOpen = [](db::DataSet &ds) {
        Present(ds,
            { { "KATTEKS_SUMMA", "Katteks summa" }, { "KASUTATUD_SUMMA", "Kasutatud summa" },
                { "YLE_PAEVI", "Üle päevi" }, { "VIIVISE_SUMMA", "Viivis" }, { "SELGITUS", "Selgitus" } });
        Money(ds, { "KATTEKS_SUMMA", "KASUTATUD_SUMMA", "VIIVISE_SUMMA" });
    };

    // The current debt or receipt moved: the allocations follow it, unless
    // the module itself moves the lists.
    quResVolad.AfterScroll = [this](db::DataSet &) {
        if (!FOpening && !FLocating) SelectDrivingList(1);
    };
    quResLaekumised.AfterScroll = [this](db::DataSet &) {
        if (!FOpening && !FLocating) SelectDrivingList(2);
    };
    quResjagunemised.AfterScroll = [this](db::DataSet &) {
        if (!FOpening && !FLocating) LocateCounterpart();
    };
    quFirmad.AfterScroll = [this](db::DataSet &) {
        if (!FOpening && FForm) FForm->PartnerChanged();
    };
}

// The query must be closed before its text may change. The partner query passes its typed filters
// as parameters, so its text often stays the same and only the values are set anew.
void TdmReskontraKanne::replaceSql(db::Query &q, const QString &sql)
{
    q.Close();
    // An unchanged statement is not prepared again.
    if (q.sqlText() != sql) q.setSQL(sql);
}

// Opens the lists named in parts for the current mode. Without PartPartners the debts and receipts
// are those of the partner set earlier; with it, the first partner found becomes the current one.
void TdmReskontraKanne::Open(int parts, const TFilters &filters, bool allPartners)
{
    // The filters are remembered even when no part is asked for, so a call with parts 0 just
    // prepares what a later Reopen will use.
    FFilters = filters;
    if (parts == 0) return;
    const bool purchases = FMode == 1 || FMode == 3;
    TMyHourGlass hourglass;
    // Opening a list moves its cursor and fires AfterScroll, which would reopen the allocations
    // while the other lists are still stale. The destructor lifts the flag and enables the
    // controls again also when a query throws. It runs at the end of Open, so the flag is still
    // set while afterOpenNotify calls the form and the hook.
    struct TOpening {
        TdmReskontraKanne &m;
        explicit TOpening(TdmReskontraKanne &module)
            : m(module)
        {
            m.FOpening = true;
            m.quResVolad.DisableControls();
            m.quResLaekumised.DisableControls();
            m.quResjagunemised.DisableControls();
        }
        ~TOpening()
        {
            m.quResVolad.EnableControls();
            m.quResLaekumised.EnableControls();
            m.quResjagunemised.EnableControls();
            m.FOpening = false;
        }
    } opening(*this);

    if (parts & PartPartners) {
        QString sql = QStringLiteral("SELECT RP.PART_ID, RP.KOOD, RP.NIMI, VAL_KOOD, ETTEMAKS, VOLG");
        if (!purchases)
            sql += QStringLiteral(", (select CAST(MAX(KUUPAEV_SEISUGA) AS DATE) FROM RES_MK_HEAD where "
                                  "RES_MK_HEAD.PART_ID=RP.PART_ID and RES_MK_HEAD.VAL_KOOD=RP.VAL_KOOD) AS "
                                  "MAX_RES_MK_KUUP, PARTNER.VOLA_SEIS_KOOD");
        // The typed filters go as parameters: what the user types never
        // changes the statement.
        sql += QStringLiteral(
            " FROM RESKONTRA_PARTNERID(%1,%2,:PART_ID_IN,:KOOD_IN,:NIMI_IN,:VAL_KOOD_IN,%3%4) RP")
                   .arg(filters.partnersWithDebt ? 1 : 0)
                   .arg(filters.partnersWithFree ? 1 : 0)
                   .arg(purchases ? 1 : 2)
                   .arg(allPartners ? QStringLiteral(",1") : QString());
        if (!purchases) sql += QStringLiteral(" LEFT JOIN PARTNER ON PARTNER.PART_ID=RP.PART_ID");
        replaceSql(quFirmad, sql);
        // A blank filter is passed as null, not as empty text: "  " becomes null and " 123 "
        // becomes "123".
        const auto text
            = [](const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
        quFirmad.ParamByName(QStringLiteral("PART_ID_IN"))
            .setValue(filters.partId != 0 ? QVariant(filters.partId) : QVariant());
        quFirmad.ParamByName(QStringLiteral("KOOD_IN")).setValue(text(filters.kood));
        quFirmad.ParamByName(QStringLiteral("NIMI_IN")).setValue(text(filters.nimi));
        quFirmad.ParamByName(QStringLiteral("VAL_KOOD_IN")).setValue(text(filters.valKood));
        quFirmad.Open();
        // No partner matches, so the id becomes 0 and the lists below do not go on showing the
        // previous partner's rows.
        if (quFirmad.IsEmpty()) {
            FPartId = 0;
            FPartKood.clear();
            FPartNimi.clear();
        } else {
            SetPartnerInfo(quFirmad.FieldByName(QStringLiteral("PART_ID"))->AsInteger(),
                quFirmad.FieldByName(QStringLiteral("KOOD"))->AsString().trimmed(),
                quFirmad.FieldByName(QStringLiteral("NIMI"))->AsString().trimmed());
        }
    }
    if (parts & PartDebts) {
        QString sql = QString::fromLatin1(kDebtColumns)
            + QStringLiteral("FROM RES_VOLAD WHERE PART_ID = %1 AND RES_OPT = %2 ")
                  .arg(FPartId)
                  .arg(purchases ? 1 : 2);
        // The filters add up. An open debt due today passes both onlyUncovered and onlyDue, as the
        // comparison includes the current day of the server.
        if (filters.onlyUncovered) sql += QStringLiteral("AND KATMATA > 0 ");
        if (filters.onlyDue) sql += QStringLiteral("AND RES_KUUP <= CAST('NOW' AS DATE) ");
        if (filters.debtId != 0) sql += QStringLiteral("AND RES_V_ID = %1 ").arg(filters.debtId);
        sql += QStringLiteral("ORDER BY RES_KUUP");
        replaceSql(quResVolad, sql);
        quResVolad.Open();
    }
    if (parts & PartReceipts) {
        QString sql = QString::fromLatin1(kReceiptColumns)
            + QStringLiteral("FROM RES_LAEK WHERE PART_ID = %1 AND RES_OPT = %2 ")
                  .arg(FPartId)
                  .arg(purchases ? 3 : 4);
        if (filters.onlyFree) sql += QStringLiteral("AND VABA > 0 ");
        if (filters.receiptId != 0) sql += QStringLiteral("AND RES_LAEK_ID = %1 ").arg(filters.receiptId);
        sql += QStringLiteral("ORDER BY RES_KUUP");
        replaceSql(quResLaekumised, sql);
        quResLaekumised.Open();
    }
    // Must come last, since the allocations are chosen by the current rows of the two lists opened
    // above.
    if (parts & PartAllocations) openAllocations();
    afterOpenNotify();
}

void TdmReskontraKanne::openAllocations()
{
    // An empty list stands for no row at all: -1 matches no key.
    const int debt = quResVolad.Active() && !quResVolad.IsEmpty() ? CurrentDebt() : -1;
    const int receipt = quResLaekumised.Active() && !quResLaekumised.IsEmpty() ? CurrentReceipt() : -1;
    QString sql = QStringLiteral("SELECT RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA, YLE_PAEVI, "
                                 "VIIVISE_SUMMA, SELGITUS FROM RES_JAGUNEMINE ");
    // FKumb names the list that drives: 1 shows the allocations of the current debt, 2 those of
    // the current receipt, 3 those of either. With debt 17 and no receipts, 2 looks for receipt -1
    // and finds nothing, while 3 still shows what belongs to debt 17.
    if (FKumb == 1)
        sql += QStringLiteral("WHERE RES_V_ID = %1").arg(debt);
    else if (FKumb == 2)
        sql += QStringLiteral("WHERE RES_LAEK_ID = %1").arg(receipt);
    else
        sql += QStringLiteral("WHERE (RES_V_ID = %1 OR RES_LAEK_ID = %2)").arg(debt).arg(receipt);
    replaceSql(quResjagunemised, sql);
    quResjagunemised.Open();
}

void TdmReskontraKanne::afterOpenNotify()
{
    if (FForm) FForm->UpdateControls();
    if (FAfterOpen) FAfterOpen();
}

void TdmReskontraKanne::Reopen(int parts)
{
    Open(parts, FFilters, false);
}

void TdmReskontraKanne::ReopenFiltered(int parts, bool onlyUncovered, bool onlyDue, bool onlyFree)
{
    // The copy keeps the partner, currency and id filters and exchanges just the three switches.
    // Open stores it, so later calls of Reopen keep the new switches.
    TFilters f = FFilters;
    f.onlyUncovered = onlyUncovered;
    f.onlyDue = onlyDue;
    f.onlyFree = onlyFree;
    Open(parts, f, false);
}

// Makes one list the driver and reads the allocations again for its current row. It does nothing
// while the module itself opens or moves lists.
void TdmReskontraKanne::SelectDrivingList(int kumb)
{
    if (FOpening || FLocating) return;
    if (kumb < 1 || kumb > 3) throw EAppError(_(QStringLiteral("Ootamatu iKumb väärtus")));
    FKumb = kumb;
    Reopen(PartAllocations);
}

void TdmReskontraKanne::LocateCounterpart()
{
    if (!quResjagunemised.Active() || quResjagunemised.IsEmpty()) return;
    // Locate fires AfterScroll of the other list. With debt 17 driving and its allocations going
    // to receipts 40 and 41, a step to the second one moves the receipts to 41; without the flag
    // that would make the receipts the driver and replace the allocation list under the user.
    FLocating = true;
    struct TLocating {
        bool &flag;
        ~TLocating() { flag = false; }
    } locating { FLocating };
    // Only the list that does not drive is moved. With FKumb 3 neither is, but the form and the
    // hook are still told.
    if (FKumb == 1) {
        const db::Field *f = quResjagunemised.FieldByName(QStringLiteral("RES_LAEK_ID"));
        if (!f->IsNull() && quResLaekumised.Active())
            quResLaekumised.Locate(QStringLiteral("RES_LAEK_ID"), f->AsInteger());
    } else if (FKumb == 2) {
        const db::Field *f = quResjagunemised.FieldByName(QStringLiteral("RES_V_ID"));
        if (!f->IsNull() && quResVolad.Active())
            quResVolad.Locate(QStringLiteral("RES_V_ID"), f->AsInteger());
    }
    if (FForm) FForm->UpdateControls();
    if (FAfterOpen) FAfterOpen();
}

// The covered and free amounts are kept by the database, so after a change they must be read back.
// With no list open there is nothing to show and the form is not notified.
void TdmReskontraKanne::refreshAfterChange()
{
    if (!quResVolad.Active() && !quResLaekumised.Active() && !quResjagunemised.Active()) return;
    {
        FOpening = true;
        struct TDone {
            bool &flag;
            ~TDone() { flag = false; }
        } done { FOpening };
        if (quResVolad.Active()) quResVolad.Refresh();
        if (quResLaekumised.Active()) quResLaekumised.Refresh();
        openAllocations();
    }
    afterOpenNotify();
}

void TdmReskontraKanne::SetForm(IReskontraForm *form)
{
    if (form == FForm) return;
    IReskontraForm *was = FForm;
    FForm = form;
    // The form holds one reference to the module. Exchanging one form for another changes no
    // count; only the first form adds it and setting null gives it back. Release may destroy the
    // module, so no member may be touched after it.
    if (!was && form) {
        AddRef();
    } else if (was && !form) {
        // The last holder gone: the module is gone with it.
        Release();
    }
}

void TdmReskontraKanne::SetAfterOpenHook(const void *owner, TAfterOpenHook hook)
{
    if (owner == FHookOwner && (hook != nullptr) == (FAfterOpen != nullptr)) return;
    FHookOwner = owner;
    FAfterOpen = std::move(hook);
}

// Saves the row being edited and commits it. A failing Post is rolled back by InUnitOfWork and
// thrown on, so the lists are then not refreshed.
void TdmReskontraKanne::PostDebt()
{
    InUnitOfWork(TUnit::Module, [&](db::Transaction &) {
        if (quResVolad.Editing()) quResVolad.Post();
    });
    refreshAfterChange();
}

void TdmReskontraKanne::PostReceipt()
{
    InUnitOfWork(TUnit::Module, [&](db::Transaction &) {
        if (quResLaekumised.Editing()) quResLaekumised.Post();
    });
    refreshAfterChange();
}

void TdmReskontraKanne::DeleteCurrentDebt()
{
    // Without a current row there is nothing to delete, and no transaction is touched. Unlike
    // DeleteAllocation this asks no question, so confirming is up to the caller.
    if (!quResVolad.Active() || quResVolad.IsEmpty()) return;
    InUnitOfWork(TUnit::Module, [&](db::Transaction &) { quResVolad.Delete(); });
    refreshAfterChange();
}

void TdmReskontraKanne::DeleteCurrentReceipt()
{
    if (!quResLaekumised.Active() || quResLaekumised.IsEmpty()) return;
    InUnitOfWork(TUnit::Module, [&](db::Transaction &) { quResLaekumised.Delete(); });
    refreshAfterChange();
}
