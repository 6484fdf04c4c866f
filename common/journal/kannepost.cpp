// Posting an editing version: pending edits are saved, the rows, the balance
// and the cash flow are checked (with a user in front of the screen also the
// partner of VAT rows and the input VAT), and the company database's
// POST_KANNE makes the version the valid one.

#include "common/dbcore/maindata.h"
#include "common/journal/kanne.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/cachedrecords.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QDate>

#include <cmath>
#include <iterator>

namespace
{

// Stored VAT postings were made against these accounts: the lists must stay
// exactly as they are.
bool IsKMKonto(const QString &konto)
{
    static const QStringList kontod = { QStringLiteral("2113"), QStringLiteral("21131"),
        QStringLiteral("21161"), QStringLiteral("21162"), QStringLiteral("211621"), QStringLiteral("21163"),
        QStringLiteral("211631"), QStringLiteral("21164"), QStringLiteral("211641"), QStringLiteral("21166"),
        QStringLiteral("211661"), QStringLiteral("211623"), QStringLiteral("2116231"),
        QStringLiteral("211624"), QStringLiteral("2116241") };
    return kontod.contains(konto);
}

bool IsSisendKMKonto(const QString &konto)
{
    static const QStringList kontod
        = { QStringLiteral("21162"), QStringLiteral("211621"), QStringLiteral("211623"),
              QStringLiteral("2116231"), QStringLiteral("211624"), QStringLiteral("2116241") };
    return kontod.contains(konto);
}

// Amounts carry four decimals: a difference is compared in ten-thousandths,
// so that 0.0099 summed from doubles never counts as more.
bool AboveTolerance(double vahe)
{
    return std::llround(std::fabs(vahe) * 10000.0) > 99;
}

// The entry's partner: the partner linked to the one sub-account that all
// rows on group-1 accounts carry, else a partner whose name is the head's
// partner name. Only the entry's own rows are read (through the HEAD_ID
// index), so the cost does not grow with the journal.
const char *const KontrolliKandePartnerSql
    = "SELECT P1.PART_ID, P1.FULL_NAME AS PART_NIMI, P1.RIIGI_KOOD, P1.ISIKU_TYYP "
      "FROM KANDE_HEAD H "
      "LEFT JOIN PARTNER P1 ON P1.PART_ID = COALESCE("
      " (SELECT MIN(V.PART_ID) FROM PART_AK_VAST V"
      "  WHERE V.AKG_ID = 1 AND V.ALLKONTO_NR ="
      "   (SELECT MIN(R.ALLKONTO_NR) FROM KANDE_READ R"
      "    JOIN KONTOPLAAN K ON K.KONTO_NR = R.KONTO_NR"
      "    WHERE R.HEAD_ID = H.HEAD_ID AND K.AKG_ID = 1"
      "    HAVING COUNT(*) = COUNT(R.ALLKONTO_NR) AND MIN(R.ALLKONTO_NR) = MAX(R.ALLKONTO_NR))),"
      " (SELECT FIRST 1 P.PART_ID FROM PARTNER P"
      "  WHERE P.TYYP_KOOD = 1 AND (UPPER(P.NIMI) = UPPER(H.PART_NIMI)"
      "   OR UPPER(P.FULL_NAME) = UPPER(H.PART_NIMI))"
      "  ORDER BY P.PART_ID)) "
      "WHERE H.HEAD_ID = :HEAD_ID";

// What POST_KANNE (db/company/071_entrylife.sql) writes into the head it
// makes valid: the state and the number, and the mark of a correction where
// the head is itself the entry corrected.
constexpr const char *PostedHeadColumns[] = { "STATE", "KANDE_NR", "PARANDATUD_KANDEGA" };

// The head posted before its rows takes what the posting wrote, read by a
// statement of those columns and stored into its row in place of reading
// the whole head again: the row is the one its last write took back from
// the table, and neither the rows written since nor anything else of the
// build writes the head. False, with nothing stored, where the head is not
// that row in browse state. The statement is the caller's, kept prepared
// from one entry to the next.
bool ReadPostedHead(db::Query &head, db::SqlStatement &read, int headId)
{
    if (!head.Active() || head.IsEmpty() || head.Editing() || head.RecordCount() != 1) return false;
    const db::Field *key = head.FindField(QStringLiteral("HEAD_ID"));
    if (!key || key->IsNull() || key->AsInteger() != headId) return false;
    db::Field *fields[std::size(PostedHeadColumns)];
    for (size_t i = 0; i < std::size(PostedHeadColumns); ++i) {
        fields[i] = head.FindField(QLatin1String(PostedHeadColumns[i]));
        if (!fields[i] || fields[i]->IsCalculated() || fields[i]->IsLookup()) return false;
    }
    if (read.SQL().isEmpty()) {
        QStringList columns;
        for (const char *c : PostedHeadColumns)
            columns << QLatin1String(c);
        read.setSQL(QStringLiteral("SELECT %1 FROM KANDE_HEAD WHERE HEAD_ID = :HEAD_ID")
                        .arg(columns.join(QStringLiteral(", "))));
    }
    read.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
    read.ExecQuery();
    QVariant values[std::size(PostedHeadColumns)];
    {
        auto close = rtl::onScopeExit([&read] { read.Close(); });
        if (read.Eof()) return false;
        for (size_t i = 0; i < std::size(PostedHeadColumns); ++i)
            values[i] = read.Value(int(i));
    }
    for (size_t i = 0; i < std::size(PostedHeadColumns); ++i) {
        const QVariant held = head.valueAt(head.RecNo(), fields[i]->Index());
        if (held.metaType() != values[i].metaType() || held != values[i])
            head.StoreWrittenValue(fields[i]->FieldName(), values[i]);
    }
    return true;
}

} // namespace

int TdmKanne::ConfirmKandePartner(int headId, bool oneSubAccount, double sisendKM, bool interactive)
{
    const QString partNimi = quKandeHead.FieldByName(QStringLiteral("PART_NIMI"))->AsString();
    if (sqlKontrolliKandePartner.SQL().isEmpty())
        sqlKontrolliKandePartner.setSQL(QString::fromLatin1(KontrolliKandePartnerSql));
    trKanne.ensureStarted();
    sqlKontrolliKandePartner.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
    sqlKontrolliKandePartner.ExecQuery();
    int partId = 0;
    bool riikOlemas = false, tyypOlemas = false;
    {
        auto close = rtl::onScopeExit([this] { sqlKontrolliKandePartner.Close(); });
        if (!sqlKontrolliKandePartner.Eof() && !sqlKontrolliKandePartner.IsNull(0))
            partId = sqlKontrolliKandePartner.AsInteger(0);
        if (partId >= 1) {
            riikOlemas = !TrimBlanksAndControls(sqlKontrolliKandePartner.AsString(2)).isEmpty();
            tyypOlemas = sqlKontrolliKandePartner.AsInteger(3) != -1;
        }
    }
    if (partId == 0 || !riikOlemas || !tyypOlemas) {
        if (partId == 0 && oneSubAccount) partId = -1;
        QString hoiatus;
        if (partId != 0)
            hoiatus = !riikOlemas ? _(QStringLiteral("Kande partneri asukohariik määramata!"))
                                  : _(QStringLiteral("Kande partneri tüüp määramata!"));
        else if (partNimi.trimmed().isEmpty())
            hoiatus = _(QStringLiteral("Kande partner määramata!"));
        else
            hoiatus = _(QStringLiteral("Ei leia kande partneri vastet '") + partNimi + QStringLiteral("'!"));
        const QString kysimus = _(QStringLiteral("Hoiatus")) + QStringLiteral(":\r\n") + hoiatus
            + QStringLiteral("\r\n") + _(QStringLiteral("Jätkame siiski?"));
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), kysimus, ui::mbYesNo, ui::mbNo)
            != ui::mrYes)
            return -2;
    }
    const double e = sisendKM;
    const double ost = Summad.Deebet - e;
    if (interactive && ((e > 0 && e >= ost) || (e < 0 && e <= ost))) {
        const QString kysimus = _(QStringLiteral(
            "Sisendkäibemaksu summa on suurem ostusummast. Võimalik sisestusviga.\r\nJätkame siiski?"));
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), kysimus, ui::mbYesNo, ui::mbNo)
            != ui::mrYes)
            return -2;
    }
    return 0;
}

// A build whose head is posted before its rows writes each row once, with
// the posted head's state, number and copies in its own insert, where the
// posting after the rows moved every one of them again (a new version of
// each in the indexes of the state and the number). Only for a caller that
// takes a refused entry back whole (HeadBeforeRows), and where no one is
// asked anything while the number is held and nothing of the build reads
// the head as posted: without an owner window, with the head's currency
// set (a row would edit the head for it) and no row choosing its reference
// from the open items. A period the program refuses, or a posting the
// database refuses, leaves the order as it was, so that the refusal comes
// where it always came, after the rows' own checks.
void TdmKanne::PostHeadBeforeRows()
{
    if (!HeadBeforeRows || FHeadPosted || Interactive() || !FUpdateBound || !Konteering) return;
    if (!quKandeHead.Active() || quKandeHead.IsEmpty() || quKandeHead.Editing() || !quKandeRead.Active()
        || quKandeRead.Editing())
        return;
    if (quKandeHead.FieldByName(QStringLiteral("PVAL_KOOD"))->IsNull()) return;
    const QString &insert = KandeReadInsertUnderPostedHead();
    if (insert.isEmpty() || quKandeRead.Update.InsertSQL != upKandeRead().InsertSQL) return;
    for (const ContVarGroup *group : Konteering->Groups)
        for (const TRowDesc *row : group->Rows)
            if (row->ViiteOtsing >= 1 && row->ViiteOtsing <= 3) return;
    try {
        AssertPeriodOpen();
    } catch (const db::DbError &e) {
        if (e.isConnectionLost()) throw;
        return;
    } catch (const std::exception &) {
        return;
    }
    const int headId = CurrentHeadId() != 0 ? CurrentHeadId()
                                            : quKandeHead.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
    trKanne.ensureStarted();
    try {
        sqlPostKanne.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        sqlPostKanne.ExecQuery();
        sqlPostKanne.Close();
    } catch (const db::DbError &e) {
        // The refused statement changed nothing.
        if (e.isConnectionLost()) throw;
        return;
    }
    FHeadPosted = true;
    FRowInsert = quKandeRead.Update.InsertSQL;
    quKandeRead.Update.InsertSQL = insert;
}

void TdmKanne::EndHeadBeforeRows()
{
    if (!FHeadPosted) return;
    FHeadPosted = false;
    // Bound again or unbound since, the rows keep what they were given.
    if (quKandeRead.Update.InsertSQL == KandeReadInsertUnderPostedHead())
        quKandeRead.Update.InsertSQL = FRowInsert;
    FRowInsert.clear();
}

int TdmKanne::PostKanne(bool commit)
{
    // The rows' insert of a head posted before them is given back whatever
    // the outcome: a refusal below is taken back by the caller.
    const bool headPosted = FHeadPosted;
    auto endHeadFirst = rtl::onScopeExit([this] { EndHeadBeforeRows(); });
    const bool interactive = Interactive();
    db::Field *paritolu = quKandeHead.FieldByName(QStringLiteral("PARITOLU"));
    if (paritolu->IsNull() && interactive && !headPosted) {
        if (!quKandeHead.Editing()) quKandeHead.Edit();
        paritolu->setAsInteger(1);
    }
    if (quKandeHead.Editing()) {
        // Written now, the head as it was before its posting would undo it.
        if (headPosted) throw EAppError(_(QStringLiteral("Kande päist muudeti pärast selle kinnitamist")));
        quKandeHead.Post();
    }
    if (quKandeRead.Editing()) {
        if (TdmKanne::TrimmedText(quKandeRead.FieldByName(QStringLiteral("KONTO_NR"))).isEmpty())
            quKandeRead.Cancel();
        else
            quKandeRead.Post();
    }
    if (quKandeRead.IsEmpty()) return -14;

    db::Field *konto = quKandeRead.FieldByName(QStringLiteral("KONTO_NR"));
    db::Field *allkonto = quKandeRead.FieldByName(QStringLiteral("ALLKONTO_NR"));
    db::Field *dVal = quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL"));
    db::Field *kVal = quKandeRead.FieldByName(QStringLiteral("K_SUM_VAL"));
    db::Field *dSum = quKandeRead.FieldByName(QStringLiteral("D_SUM"));
    db::Field *kmKood = quKandeRead.FieldByName(QStringLiteral("KM_KOOD"));
    db::Field *riik = quKandeRead.FieldByName(QStringLiteral("RIIGI_KOOD"));
    const QString koduRiik = interactive ? Main.GetHomeCountryCode() : QString();

    bool allkontoga = false;
    bool partneriKontroll = false;
    double sisendKM = 0;
    enum { akPole, akUks, akMitu } partneriAk = akPole;
    int partneriAkNr = 0;
    int current = -1;
    if (interactive) {
        quKandeRead.DisableControls();
        current = quKandeRead.RecNo();
    }
    {
        auto enable = rtl::onScopeExit([this, interactive] {
            if (interactive) quKandeRead.EnableControls();
        });
        for (quKandeRead.First(); !quKandeRead.Eof(); quKandeRead.Next()) {
            if (dVal->IsNull() && kVal->IsNull()) return -12;
            const QString kontoNr = TdmKanne::TrimmedText(konto);
            if (kontoNr.isEmpty()) return -13;
            if (!allkonto->IsNull()) allkontoga = true;
            if (!interactive) continue;
            if (Ladu && IsKMKonto(kontoNr) && TdmKanne::TrimmedText(riik) == koduRiik) {
                const int kmId = Ladu->Vat->FindVatRateIdByCode(TdmKanne::TrimmedText(kmKood));
                if (kmId != 0 && Ladu->Vat->GetVatRateCountry(kmId) == koduRiik) {
                    partneriKontroll = true;
                    if (IsSisendKMKonto(kontoNr)) sisendKM += dSum->AsFloat();
                }
            }
            const int akg = GetKontoAKGID(kontoNr);
            if (akg >= 1 && akg <= 3 && !allkonto->IsNull()) {
                const int ak = allkonto->AsInteger();
                if (partneriAk == akPole) {
                    partneriAk = akUks;
                    partneriAkNr = ak;
                } else if (partneriAk == akUks && ak != partneriAkNr) {
                    partneriAk = akMitu;
                }
            }
        }
        if (interactive) {
            if (current >= 0) quKandeRead.setRecNo(current);
            if (ReaKontrollid && !CheckKandeRead()) return -18;
        }
    }

    if (KontrolliBalanssi) {
        if (AboveTolerance(Summad.Deebet - Summad.Kreedit) && ConfirmUnbalanced() != 0) return -15;
        const db::Field *kuup = quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"));
        if (AboveTolerance(Summad.RahaKontod + Summad.Rahavood) && !kuup->IsNull()
            && kuup->AsDate() >= QDate(2005, 1, 1) && ConfirmRahavoodUnbalanced() != 0)
            return -17;
    }

    const int headId = CurrentHeadId() != 0 ? CurrentHeadId()
                                            : quKandeHead.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();

    if (partneriKontroll && ConfirmKandePartner(headId, partneriAk == akUks, sisendKM, interactive) != 0)
        return -2;

    // Whoever posts (a window, a document module, an import), nothing enters
    // a locked period: said here in the program's words before the company
    // database's triggers would refuse it with the same text.
    AssertPeriodOpen();
    trKanne.ensureStarted();
    if (!headPosted) {
        sqlPostKanne.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        sqlPostKanne.ExecQuery();
        sqlPostKanne.Close();
    } else if (allkontoga) {
        // The posting's refusal of a sub-account that its account lacks, for
        // the rows written after it.
        db::SqlStatement allkontod(&trKanne);
        allkontod.setSQL(QStringLiteral("EXECUTE PROCEDURE KANNE_ALLKONTOD(:HEAD_ID)"));
        allkontod.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        allkontod.ExecQuery();
        allkontod.Close();
    }

    if (quKorrLog.Active()) {
        if (!quKorrLog.Editing()) quKorrLog.Edit();
        quKorrLog.FieldByName(QStringLiteral("KIRJELDUS"))
            ->setAsString(_(QStringLiteral("Kasutaja kinnitas kande")));
        quKorrLog.Post();
        quKorrLog.Close();
    }
    if (commit) trKanne.CommitRetaining();
    // The procedure numbers a new entry and sets its state: the head is read
    // again also without an owner, so that AfterPost and the caller see the
    // number and state the entry has now.
    if (!headPosted || !ReadPostedHead(quKandeHead, sqlPostedHead, headId)) quKandeHead.Refresh();
    if (FOwner) BindUpdateObjects(false);
    UusKanne = false;
    KeepNewViited();
    AfterPost(headId, quKandeHead.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger());
    return 0;
}
