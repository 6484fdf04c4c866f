// The "$" functions of posting descriptions that reach partners, agents,
// person cards, leasing contracts, references (ARVE), reference numbers,
// account data and currencies. The reference finders of the finance module
// and the module's own lookups do the work; what the functions add is the
// choice of arguments and how an empty answer is given back.

#include "common/dbcore/accounts.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/shell/cachedrecords.h"
#include "common/shell/conversions.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QDate>

#include <limits>

namespace
{

using kanne::TFuncCall;

// The callees that take a day, and the KANDE_KUUP parameter below, want a QDate, while c.Date and
// GetKandeKuup hand over a date-time.
QDate PartnerFnDay(rtl::TDateTime value)
{
    return rtl::toQDate(value);
}

// Only 0 counts as no record here: a negative id is given back as it is, where
// PartnerFnPositiveOrNull would turn it into null.
void PartnerFnIdOrNull(TFuncCall &c, int id)
{
    if (id != 0)
        c.Result.SetInt(id);
    else
        c.Result.SetNull();
}

// For 0 or a negative id Result is not touched, so it keeps whatever it held before the call. A
// caller that needs a definite null uses PartnerFnPositiveOrNull instead.
void PartnerFnPositiveOrNone(TFuncCall &c, int id)
{
    if (id > 0) c.Result.SetInt(id);
}

void PartnerFnPositiveOrNull(TFuncCall &c, int id)
{
    if (id > 0)
        c.Result.SetInt(id);
    else
        c.Result.SetNull();
}

// The leasing functions belong to the postings of the leasing module; their
// message stays as it is in every language.
void PartnerFnNeedLeasing(TFuncCall &c, const char *function)
{
    // Callers run this check before their contract lookup, so outside the leasing module the
    // description fails with the function's name and no contract is read.
    if (!c.Module.Main.UsesLeasing)
        throw EAppError(QStringLiteral("Funktsiooni %1 tohib kasutada ainult liisingumooduli konteeringutes")
                            .arg(QLatin1String(function)));
}

// Two steps: the reference number leads to the contract, and the contract to its invoice currency
// or its project. When no contract is found Result stays untouched; it is not set to null.
void PartnerFnLeasingByRef(TFuncCall &c, bool currency)
{
    PartnerFnNeedLeasing(c, currency ? "$LEP_ARVE_VAL" : "$LEP_PROJEKT");
    const int lepingId = c.Module.FindLepingIseByViide(c.Text(1), 0);
    if (lepingId <= 0) return;
    if (currency)
        c.Result.SetText(c.Module.GetLepingArvVal(lepingId));
    else
        PartnerFnPositiveOrNone(c, c.Module.GetLepingProjektID(lepingId));
}

// The contract's reference number; empty for contract 0 or one not found.
QString PartnerFnLepingViide(TFuncCall &c, int lepingId)
{
    // Contract 0 is answered without a lookup, which lets $VIITENUMBER_LEPING_PARTNER go straight
    // on to the partner's number.
    if (lepingId == 0) return QString();
    // The leasing lookup reports a missing contract by raising EAppError, the general contract
    // data by an empty pointer; both end as an empty string. Other exception types are not caught
    // and still stop the entry.
    if (c.Module.Main.UsesLeasing) {
        try {
            return c.Module.GetLepingViitenr(lepingId);
        } catch (const EAppError &) {
            // A contract that is not there has no number to give.
            return QString();
        }
    }
    const auto leping = c.Module.GetLepingData(lepingId);
    return leping ? leping->ViiteNr : QString();
}

void PartnerFnTextOrNone(TFuncCall &c, const QString &text)
{
    if (!text.isEmpty()) c.Result.SetText(text);
}

// The find-only and the find-or-add function share this body and differ just in the create flag.
// An id of 0 comes back as null, so a description can tell "no reference" from a number.
void PartnerFnByCustomerRef(TFuncCall &c, bool create)
{
    c.Result.SetNull();
    PartnerFnIdOrNull(c, c.Module.LeiaLisaViide(c.Text(1), 0, c.Int(2), c.Text(3), c.Text(4), create));
}

// CommitRetaining makes the work permanent and keeps the transaction open for the next reference.
// An inactive transaction has nothing to commit and is left alone.
void PartnerFnCommitNewRef(TFuncCall &c)
{
    if (c.Module.trUusViide.Active()) c.Module.trUusViide.CommitRetaining();
}

// The finder works on trUusViide, not on the entry transaction trKanne, and that work is committed
// at once. A reference added here therefore remains even if the entry itself is rolled back,
// unlike one made by PartnerFnExtReference.
void PartnerFnByPurchaseRef(TFuncCall &c, bool create)
{
    c.Result.SetNull();
    const int id = c.Module.Main.Finance->FindOrCreateReferenceByPurchaseRef(
        c.Text(1), 0, c.Int(2), c.Text(3), c.Module.trUusViide, c.Text(4), create);
    PartnerFnCommitNewRef(c);
    PartnerFnIdOrNull(c, id);
}

// Same course as PartnerFnByPurchaseRef, but two reference numbers come first, so the later
// arguments move up by one: the integer is argument 3 and the texts are arguments 4 and 5.
void PartnerFnByBothRefs(TFuncCall &c, bool create)
{
    c.Result.SetNull();
    const int id = c.Module.Main.Finance->FindOrCreateReference(
        c.Text(1), c.Text(2), 0, c.Int(3), c.Text(4), c.Module.trUusViide, c.Text(5), create);
    PartnerFnCommitNewRef(c);
    PartnerFnIdOrNull(c, id);
}

// The reference of an outside system's id, made on the entry transaction
// when missing so that it goes or stays with the entry.
void PartnerFnExtReference(TFuncCall &c)
{
    // Null is set first because it is the answer of each early return below: no outside id, no
    // partner, no finder module, or no sub-account.
    c.Result.SetNull();
    const QString extId = c.Text(1);
    if (extId.isEmpty()) return;
    {
        // The search comes before any insert, so a repeated call with the same outside id gets the
        // existing record. Arguments 2 to 5 matter only when a record has to be made.
        db::Query &q = c.Select(QStringLiteral("select ARVE_ID from ARVE where EXT_ARVE_ID = :EXT_ARVE_ID"));
        q.ParamByName(QStringLiteral("EXT_ARVE_ID")).setValue(extId);
        q.Open();
        if (!q.IsEmpty()) {
            const db::Field *f = q.FieldByName(QStringLiteral("ARVE_ID"));
            // The id is copied out before Close, because the field belongs to the open query.
            const int id = f->IsNull() ? 0 : f->AsInteger();
            q.Close();
            PartnerFnIdOrNull(c, id);
            return;
        }
        q.Close();
    }
    const int partId = c.Int(2);
    if (partId <= 0 || !dmOtsija) return;
    TdmKanne &k = c.Module;
    // The partner's sub-account under the row's own account is preferred; the finder is asked, on
    // the entry transaction, only when that gives nothing positive. Without a sub-account no
    // reference is inserted and the result stays null.
    int allkonto = k.GetPartnerAllkonto(partId, k.GetReaKontoNr());
    if (allkonto <= 0) allkonto = dmOtsija->FindPartneriAllkonto(partId, k.trKanne, true);
    if (allkonto <= 0) return;

    // Argument 5 is the full name if given. Otherwise the name is built from the sub-account and
    // argument 3: 120 and "HU-7" give "120-HU-7", and without argument 3 it is "120-".
    // PvvReferenceInExplanation in kannefunc_bank.cpp takes this same prefix off when it compares
    // names, so the two must keep one form.
    QString nimi = c.Text(5);
    if (nimi.isEmpty()) {
        nimi = QString::number(allkonto) + QLatin1Char('-');
        if (c.Has(3)) nimi += c.Text(3);
    }
    const QString kliendiViide = c.Text(4);
    // The id is drawn before the insert so that it can be returned without reading the row back. A
    // generator does not follow the transaction, so a rolled back entry leaves a gap in the
    // numbers.
    const int id = dmOtsija->NewGenID(QStringLiteral("ARVE_ID_GEN"), 1);
    db::SqlStatement insert(&k.trKanne);
    // The insert runs on trKanne, which must be started before ExecQuery.
    k.trKanne.ensureStarted();
    insert.setSQL(
        QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, KLIENDI_VIIDE, PART_ID, "
                       "EXT_ARVE_ID) VALUES (:ARVE_ID, :NIMI, :ALLKONTO_NR, 1, :KLIENDI_VIIDE, "
                       ":PART_ID, :EXT_ARVE_ID)"));
    insert.ParamByName(QStringLiteral("ARVE_ID")).setValue(id);
    insert.ParamByName(QStringLiteral("NIMI")).setValue(nimi);
    insert.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(allkonto);
    // An empty customer reference is stored as null, not as an empty string, so an equality search
    // on KLIENDI_VIIDE does not match this row.
    insert.ParamByName(QStringLiteral("KLIENDI_VIIDE"))
        .setValue(kliendiViide.isEmpty() ? QVariant() : QVariant(kliendiViide));
    insert.ParamByName(QStringLiteral("PART_ID")).setValue(partId);
    insert.ParamByName(QStringLiteral("EXT_ARVE_ID")).setValue(extId);
    insert.ExecQuery();
    insert.Close();
    c.Result.SetInt(id);
}

// An account of the list as the number it must be: the list is a
// description's text, and only whole numbers may stand in it.
int PartnerFnListAccount(const QString &part)
{
    // The text is read into 64 bits first, so a number too large for an int is caught by the range
    // check and not cut by the cast: 2147483647 passes, while 2147483648, -1 and "12a" raise the
    // error.
    bool ok = false;
    const qlonglong value = part.toLongLong(&ok);
    if (!ok || value < 0 || value > std::numeric_limits<qint32>::max())
        throw EAppError(
            _(QStringLiteral("Vigane konto number:")) + QLatin1String(" '") + part + QLatin1Char('\''));
    return int(value);
}

// Goes through the accounts of argument 1, such as "1311+2110", in the order written and returns
// the first positive balance of the reference in argument 2, in the currency of argument 4.
// Besides the result it leaves the sum, account, sub-account and reference in the module's lookup
// fields, so each way out has to set them to match the result.
void PartnerFnListBalance(TFuncCall &c)
{
    TdmKanne &k = c.Module;
    const QString viide = c.Text(2);
    // Cleared before anything can fail: if the account list is refused below, no sum, sub-account
    // or reference of an earlier call is left standing.
    k.Jooksvad.RefLookupSum = 0;
    k.RefLookupAllkontoNr.clear();
    k.RefLookupArveId.clear();
    const int arveId = k.FindArveByKliendiViide(viide);
    const int allkonto = k.FindAllkontoByKliendiViide(viide);
    const QString valuuta = c.Text(4);
    // Whether argument 5 was given is kept apart from its value, since a missing limit means no
    // cap and a limit of 0 means that nothing may be taken.
    const bool limited = c.Has(5);
    const double limit = limited ? c.Float(5) : 0;
    const int side = c.Int(3);

    // Every part is checked before any balance is read, so that a bad list
    // fails the same whichever account holds the balance.
    std::vector<std::pair<QString, int>> accounts;
    // Blank parts are skipped, so "1311 + + 2110" gives two accounts. An empty list gives none,
    // and the function then answers 0.
    for (const QString &raw : c.Text(1).split(QLatin1Char('+'))) {
        const QString part = raw.trimmed();
        if (!part.isEmpty()) accounts.emplace_back(part, PartnerFnListAccount(part));
    }
    const auto idText = [](int id) { return id != 0 ? QString::number(id) : QString(); };

    // The entry being made is treated apart in the query: its own rows count whatever their STATE
    // or date, while rows of other entries count only with STATE 0 and a date not after this
    // entry's. Rows already added to this entry thus reduce or raise the balance found.
    const int headId = k.CurrentHeadId();
    const QDate kuup = PartnerFnDay(k.GetKandeKuup(0));
    for (const auto &[text, number] : accounts) {
        db::Query &q = c.Select(QStringLiteral("select SUM(D_SUM_VAL) AS D_SUM, SUM(K_SUM_VAL) AS K_SUM\n"
                                               "from KANDE_READ where CAST(KONTO_NR AS INTEGER) = :KONTO_NR\n"
                                               "and (STATE = 0 OR HEAD_ID = :HEAD_ID)\n"
                                               "and allkonto_nr = :ALLKONTO_NR\n"
                                               "and arve_id = :ARVE_ID\n"
                                               "and VAL_KOOD = :VAL_KOOD\n"
                                               "and (KANDE_KUUP <= :KANDE_KUUP OR HEAD_ID = :HEAD_ID)"));
        q.ParamByName(QStringLiteral("KONTO_NR")).setValue(number);
        q.ParamByName(QStringLiteral("HEAD_ID")).setValue(headId);
        q.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(allkonto);
        q.ParamByName(QStringLiteral("ARVE_ID")).setValue(arveId);
        q.ParamByName(QStringLiteral("VAL_KOOD")).setValue(valuuta);
        q.ParamByName(QStringLiteral("KANDE_KUUP")).setValue(kuup);
        q.Open();
        const db::Field *d = q.FieldByName(QStringLiteral("D_SUM"));
        const db::Field *kf = q.FieldByName(QStringLiteral("K_SUM"));
        // A SUM without grouping returns one row even when nothing matches, with nulls in it. That
        // is why the fields are read without an IsEmpty check and null is taken as 0.
        const double dSum = d->IsNull() ? 0 : d->AsFloat();
        const double kSum = kf->IsNull() ? 0 : kf->AsFloat();
        q.Close();
        // Side 2 is debit minus credit, any other value credit minus debit. With debit 100 and
        // credit 250, side 1 gives 150 and side 2 gives -150, which is not positive and sends the
        // search on to the next account. Rounding comes before the test so that a tiny remainder
        // of the subtraction does not pass for a balance.
        double balance = RoundMoney(side == 2 ? dSum - kSum : kSum - dSum);
        if (balance > 0) {
            // A limit of 0 takes the balance away, and the next account is
            // tried; the account found stays named all the same.
            if (limited && balance > limit) balance = limit > 0 ? limit : 0;
            // With a balance of 150, a limit of 100 stores 100 and a limit of 200 stores 150. A
            // limit of 0 or below stores 0, and the loop goes on.
            k.Jooksvad.RefLookupSum = balance;
            // The account is kept as it was written in the list, not as the parsed number, so
            // leading zeros survive.
            k.RefLookupKontoNr = text;
            if (balance != 0) {
                c.Result.SetFloat(balance);
                k.RefLookupAllkontoNr = idText(allkonto);
                k.RefLookupArveId = idText(arveId);
                return;
            }
        }
    }
    // No account gave an amount. The answer is the number 0, not null, and the sub-account and
    // reference are still named, so they are known even without a balance.
    k.Jooksvad.RefLookupSum = 0;
    c.Result.SetInt(0);
    k.RefLookupAllkontoNr = idText(allkonto);
    k.RefLookupArveId = idText(arveId);
}

// The account must match an entry in full; there is no search by prefix. "18431" has a line of its
// own, while "18433" matches none and gets the default "109". The caller passes the number already
// trimmed.
QString PartnerFnCashFlowCode(const QString &konto)
{
    static const struct {
        const char *konto;
        const char *kood;
    } codes[] = {
        { "171", "101" },
        { "221", "103" },
        { "13413", "212" },
        { "13423", "212" },
        { "13433", "212" },
        { "13503", "217" },
        { "1843", "215" },
        { "18431", "215" },
        { "18432", "215" },
        { "1853", "215" },
        { "26533", "302" },
        { "2673", "303" },
        { "2443", "107" },
        { "24403", "107" },
    };
    for (const auto &code : codes)
        if (konto == QLatin1String(code.konto)) return QLatin1String(code.kood);
    return QStringLiteral("109");
}

// An account that is not found gives an empty text, not null and not an error.
void PartnerFnAccountCashFlow(TFuncCall &c, bool debit)
{
    const auto konto = c.Module.GetKontoAndmed(c.Text(1));
    c.Result.SetText(konto ? (debit ? konto->DefRVKIdD : konto->DefRVKIdK) : QString());
}

void PartnerFnPartnerId(TFuncCall &c, bool byExtId)
{
    const QString text = c.Text(1);
    // No code at all gives 0, while a code that leads to no partner raises an error below. A
    // result of 0 therefore means that the argument was empty.
    if (text.isEmpty()) return (void)c.Result.SetInt(0);
    const int id = c.Module.FindPartnerByExtID(text, byExtId);
    if (id == 0)
        throw EAppError(_(QStringLiteral("Ei suuda leida partnerit koodiga:")) + QLatin1String(" '") + text
            + QLatin1Char('\''));
    c.Result.SetInt(id);
}

void PartnerFnDiscount(TFuncCall &c)
{
    const int partId = c.Int(1);
    if (partId == 0) return (void)c.Result.SetNull();
    int lepingId = c.Int(2);
    // A contract given as argument 2 wins; only when it is 0 is the LEPING_ID of the document
    // behind the entry used. A blank value there leaves the contract at 0, and the discount is
    // then asked for with the partner and date alone.
    if (lepingId == 0 && c.Module.GetDocDep()) {
        QString text;
        if (c.Module.DocDepValue(QStringLiteral("LEPING_ID"), text) && !text.trimmed().isEmpty())
            lepingId = StrToIntChecked(text.trimmed());
    }
    const double discount = c.Module.GetPartnerSoodustus(partId, lepingId, c.Date(3));
    // A discount of 0 is given back as null, so the description sees no difference between "none"
    // and "zero".
    if (discount != 0)
        c.Result.SetFloat(discount);
    else
        c.Result.SetNull();
}

void PartnerFnProblemAccount(TFuncCall &c)
{
    // The function is registered with no required arguments, so missing ones are dealt with here:
    // without the first three, without caches, or without a matching account the answer is an
    // empty text.
    c.Result.SetText(QString());
    if (!c.Has(1) || !c.Has(2) || !c.Has(3) || !c.Module.Main.Caches) return;
    // Argument 4 may be left out and then counts as 1. Arguments 1 and 2 together with it find the
    // record, and argument 3 picks which of its fields is returned.
    const int direction = c.Has(4) ? c.Int(4) : 1;
    const TProbleemiKontoInfo *info = c.Module.Main.Caches->GetProblemAccount(c.Text(1), c.Int(2), direction);
    if (info) c.Result.SetText(info->GetField(c.Int(3)));
}

// The signed-in user's own agent stands in where a document names none.
int PartnerFnDefaultAgent(TFuncCall &c)
{
    // Either pointer may be unset; the 0 given then becomes null in both callers.
    TdmLaduMainData *ladu = c.Module.Ladu;
    return ladu && ladu->Partners ? ladu->Partners->CurrentAgentId : 0;
}

// Three sources are tried in turn, each only when the one before gave no positive agent: the place
// of argument 2, the partner of argument 1, the signed-in user. A place with agent 0 and a partner
// with agent 14 give 14.
void PartnerFnAgentOfPlaceOrPartner(TFuncCall &c)
{
    int agent = 0;
    if (c.Int(2) != 0)
        if (const auto koht = c.Module.GetPartKohtData(c.Int(2))) agent = koht->AgentId;
    if (agent <= 0)
        if (const auto p = c.Module.GetPartnerData(c.Int(1))) agent = p->Values.agentId;
    if (agent <= 0) agent = PartnerFnDefaultAgent(c);
    PartnerFnPositiveOrNull(c, agent);
}

void PartnerFnTaxConstant(TFuncCall &c)
{
    const QString kood = c.Text(1);
    const rtl::TDateTime day = c.Date(2);
    // The flag, not the value, tells whether a rate exists, so a rate of 0 is a valid answer.
    // Without caches it stays false and the function raises the same error as for an unknown code.
    bool found = false;
    const double value = c.Module.Main.Caches
        ? c.Module.Main.Caches->GetTaxConstantValue(kood, &found, PartnerFnDay(day), QString())
        : 0;
    if (!found) {
        QString message = _(QStringLiteral("Ei leia '%s' maksumäära '%s'"));
        // Each call replaces the first "%s" still in the text: the date goes in first, then the
        // code. A translation of the message must keep that order.
        message.replace(message.indexOf(QLatin1String("%s")), 2, DateToText(day));
        message.replace(message.indexOf(QLatin1String("%s")), 2, kood);
        throw EAppError(message);
    }
    c.Result.SetFloat(value);
}

// The day up to which the purchase (1) or sales (2) ledger is in order.
void PartnerFnLedgerInOrder(TFuncCall &c, int ledger)
{
    // The zero date is the answer when the subledger is not in use, when the ledger has no row,
    // and when the row's date is null.
    c.Result.SetDateTime(0);
    if (!c.Module.Main.UsesSubledger) return;
    // The row with the highest id is taken as the current one, not the one with the latest date.
    // For a ledger without rows max gives null, which equals no id, so the query comes back empty.
    db::Query &q = c.Select(QStringLiteral(
        "select rk1.KORRAS_KUNI from RES_KORRAS_KUNI rk1 where rk1.RES_KORRAS_KUNI_ID = "
        "(select max(rk2.RES_KORRAS_KUNI_ID) from RES_KORRAS_KUNI rk2 where rk2.RES_OPT = :RES_OPT)"));
    q.ParamByName(QStringLiteral("RES_OPT")).setValue(ledger);
    q.Open();
    if (!q.IsEmpty()) {
        const db::Field *f = q.FieldByName(QStringLiteral("KORRAS_KUNI"));
        if (!f->IsNull()) c.Result.SetDateTime(rtl::toDateTime(f->AsDate()));
    }
    q.Close();
}

// A sub-account of the account (or of every account of its group) by the
// name: mode 0 takes the first match and adds one when none matches, mode 1
// wants a single match, and from mode 1 on the user chooses when there is
// none.
void PartnerFnSubAccountByName(TFuncCall &c)
{
    TdmKanne &k = c.Module;
    const QString nimi = c.Text(1);
    if (nimi.isEmpty()) return (void)c.Result.SetNull();
    QString konto = c.Text(2);
    // Without argument 2 the search runs on the account of the row being posted.
    if (konto.isEmpty()) konto = k.GetReaKontoNr().trimmed();
    int group = k.GetKontoAKGID(konto);
    // For a group of -1 the user's module is offered the account from the central list; the group
    // is read again only after that succeeded, because the account may now have one.
    if (group == -1 && k.OfferAddKontoFromCentral(konto)) group = k.GetKontoAKGID(konto);
    const int mode = c.Int(3);

    int number = 0;
    // From mode 2 on the name search is skipped, so number stays 0 and the chooser opens directly.
    if (mode < 2) {
        // Group 0 searches the one account, any other group all accounts that share it. The SQL
        // holds just one of the two parameters, so the binding below must test the same condition.
        const QString where = group == 0
            ? QStringLiteral("= :KONTO_NR")
            : QStringLiteral("IN (SELECT KONTO_NR FROM KONTOPLAAN WHERE AKG_ID = :AKG_ID)");
        // DISTINCT matters to mode 1: one sub-account number kept under several accounts of the
        // group has to count as a single match.
        db::Query &q = c.Select(QStringLiteral("select distinct ALLKONTO_NR from ALLKONTOD WHERE KONTO_NR ")
            + where + QStringLiteral(" AND FIRNIMICOMPARE(ALLKONTO_NIMI, :NIMI)=1"));
        if (group == 0)
            q.ParamByName(QStringLiteral("KONTO_NR")).setValue(konto);
        else
            q.ParamByName(QStringLiteral("AKG_ID")).setValue(group);
        q.ParamByName(QStringLiteral("NIMI")).setValue(nimi);
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const db::Field *f = q.FieldByName(QStringLiteral("ALLKONTO_NR"));
            const int found = f->IsNull() ? 0 : f->AsInteger();
            // Mode 0 stops at the first number, in whatever order the server returns them. Mode 1
            // reads on, and a second, different number sets the result back to 0: 12 followed by
            // 15 counts as no match and leads to the chooser.
            if (number == 0) {
                number = found;
                if (mode == 0) break;
            } else if (found != number) {
                number = 0;
                break;
            }
        }
        q.Close();
    }
    if (number == 0) {
        if (mode == 0) {
            int added = 0;
            // A return value of 0 means success, and only then is the number in added used. The
            // sub-account is made on the entry transaction.
            if (k.Main.Accounts->GetNextSubAccountNumber(added, konto, nimi, &k.trKanne) == 0) number = added;
        } else {
            auto &choose = finders::NamedChoosers().ChoosePartnerAllkontole;
            // The chooser is a hook that may not be set, so it is tested before it is called.
            if (!choose) finders::RaiseChooserNotAvailable(QStringLiteral("ChooseAllkonto"));
            QString chosenName;
            int chosen = 0;
            // If the user picks nothing, number stays 0 and the function answers null.
            if (choose(nimi, konto, &k.trKanne, chosen, chosenName)) number = chosen;
        }
    }
    PartnerFnPositiveOrNull(c, number);
}

} // namespace

// Ties the names used in descriptions to the functions above. The two numbers after a name are the
// least and the greatest count of arguments, so a function that reads a further argument needs its
// upper number raised as well. Names that share one body are bound through lambdas that fix its
// flag.
void kanne::AddPartnerFunctions(TFuncTable &t)
{
    using C = TFuncCall;

    // --- currencies
    t.Add(QStringLiteral("$POHI_VAL"), 0, 1,
        [](C &c) { c.Result.SetText(c.Module.Main.GetBaseCurrency(PartnerFnDay(c.Date(1)))); });
    t.Add(QStringLiteral("$ASENDUS_VAL"), 1, 2,
        [](C &c) { c.Result.SetText(c.Module.Main.CurrentCurrency(c.RawText(1), PartnerFnDay(c.Date(2)))); });
    t.Add(QStringLiteral("$VAL_KURSS"), 1, 3, [](C &c) {
        // The date is argument 2 in the description but goes last in the call, after argument 3. A
        // rate that is not positive comes back as the number 0, not as null.
        const double kurss = c.Module.GetKursMainData(c.Text(1), c.Text(3), c.Date(2));
        if (kurss > 0)
            c.Result.SetFloat(kurss);
        else
            c.Result.SetInt(0);
    });
    t.Add(QStringLiteral("$VAL_PREC"), 1, 1,
        [](C &c) { c.Result.SetFloat(c.Module.Main.GetRoundingPrecision(c.Text(1))); });
    t.Add(QStringLiteral("$OSTURESK_KORRAS_KUNI"), 0, 0, [](C &c) { PartnerFnLedgerInOrder(c, 1); });
    t.Add(QStringLiteral("$MYYGIRESK_KORRAS_KUNI"), 0, 0, [](C &c) { PartnerFnLedgerInOrder(c, 2); });

    // --- leasing contracts
    t.Add(QStringLiteral("$LEP_VAL"), 1, 1, [](C &c) {
        PartnerFnNeedLeasing(c, "$LEP_VAL");
        c.Result.SetText(c.Module.GetLepingGraafVal(c.Int(1)));
    });
    t.Add(QStringLiteral("$LEP_ARVE_VAL"), 1, 1, [](C &c) {
        PartnerFnNeedLeasing(c, "$LEP_ARVE_VAL");
        c.Result.SetText(c.Module.GetLepingArvVal(c.Int(1)));
    });
    t.Add(QStringLiteral("$LEP_ON_TARBIJAKREDIIT"), 1, 1, [](C &c) {
        PartnerFnNeedLeasing(c, "$LEP_ON_TARBIJAKREDIIT");
        c.Result.SetInt(c.Module.GetLepingTarbijakrediit(c.Int(1)));
    });
    t.Add(QStringLiteral("$LEP_PROJEKT"), 1, 1, [](C &c) {
        PartnerFnNeedLeasing(c, "$LEP_PROJEKT");
        PartnerFnPositiveOrNone(c, c.Module.GetLepingProjektID(c.Int(1)));
    });
    t.Add(QStringLiteral("$LEIA_VIITE_LEPING"), 1, 1, [](C &c) {
        PartnerFnNeedLeasing(c, "$LEIA_VIITE_LEPING");
        PartnerFnPositiveOrNone(c, c.Module.FindLepingIseByViide(c.Text(1), 0));
    });
    t.Add(QStringLiteral("$LEIA_VIITE_LEP_ARVE_VAL"), 1, 1, [](C &c) { PartnerFnLeasingByRef(c, true); });
    t.Add(QStringLiteral("$LEIA_VIITE_LEP_PROJ"), 1, 1, [](C &c) { PartnerFnLeasingByRef(c, false); });

    // --- references
    t.Add(QStringLiteral("$LEIA_VIITE_ARVE"), 1, 4, [](C &c) { PartnerFnByCustomerRef(c, false); });
    t.Add(QStringLiteral("$LEIA_LISA_VIITE_ARVE"), 1, 4, [](C &c) { PartnerFnByCustomerRef(c, true); });
    t.Add(QStringLiteral("$LEIA_OSTU_VIITE_ARVE"), 1, 4, [](C &c) { PartnerFnByPurchaseRef(c, false); });
    t.Add(QStringLiteral("$LEIA_LISA_OSTU_VIITE_ARVE"), 1, 4, [](C &c) { PartnerFnByPurchaseRef(c, true); });
    t.Add(QStringLiteral("$LEIA_OM_VIITE_ARVE"), 2, 5, [](C &c) { PartnerFnByBothRefs(c, false); });
    t.Add(QStringLiteral("$LEIA_LISA_OM_VIITE_ARVE"), 2, 5, [](C &c) { PartnerFnByBothRefs(c, true); });
    t.Add(QStringLiteral("$LEIA_LISA_EXT_ARVE"), 1, 5, PartnerFnExtReference);

    // --- reference numbers
    t.Add(QStringLiteral("$VIITENUMBER_AUTO"), 0, 0,
        [](C &c) { c.Result.SetText(c.Module.Main.Finance->GenerateReferenceNumber()); });
    t.Add(QStringLiteral("$VIITENUMBER_PARTNER"), 1, 1,
        [](C &c) { PartnerFnTextOrNone(c, c.Module.GetPartnerViitenumber(c.Int(1))); });
    t.Add(QStringLiteral("$VIITENUMBER_LEPING"), 1, 1,
        [](C &c) { PartnerFnTextOrNone(c, PartnerFnLepingViide(c, c.Int(1))); });
    t.Add(QStringLiteral("$VIITENUMBER_LEPING_PARTNER"), 1, 2, [](C &c) {
        // The contract is argument 2 and is tried first; the partner's own number from argument 1
        // is used only when the contract gives none.
        QString viide = PartnerFnLepingViide(c, c.Int(2));
        if (viide.isEmpty()) viide = c.Module.GetPartnerViitenumber(c.Int(1));
        PartnerFnTextOrNone(c, viide);
    });

    // --- accounts and balances
    t.Add(QStringLiteral("$KONTOLOETELU_VIITE_SALDO"), 4, 5, PartnerFnListBalance);
    t.Add(QStringLiteral("$RLL_KONTO_RV"), 0, 0, [](C &c) {
        const QString konto = c.Module.GetReaKontoNr().trimmed();
        // An empty account has to be refused here, since PartnerFnCashFlowCode would answer it
        // with its default code.
        if (konto.isEmpty()) throw EAppError(_(QStringLiteral("Konto  määramata")));
        c.Result.SetText(PartnerFnCashFlowCode(konto));
    });
    t.Add(QStringLiteral("$KONTO_RV_D"), 0, 1, [](C &c) { PartnerFnAccountCashFlow(c, true); });
    t.Add(QStringLiteral("$KONTO_RV_K"), 0, 1, [](C &c) { PartnerFnAccountCashFlow(c, false); });
    t.Add(QStringLiteral("$PROBLEEMI_KONTO"), 0, 4, PartnerFnProblemAccount);
    t.Add(QStringLiteral("$LEIA_LISA_ALLKONTO"), 1, 3, PartnerFnSubAccountByName);
    t.Add(QStringLiteral("$MAKSU_MAAR"), 2, 2, PartnerFnTaxConstant);

    // --- partners, agents and persons
    t.Add(QStringLiteral("$PART_ID"), 1, 1, [](C &c) { PartnerFnPartnerId(c, false); });
    t.Add(QStringLiteral("$PART_EXT_ID"), 1, 1, [](C &c) { PartnerFnPartnerId(c, true); });
    t.Add(QStringLiteral("$PART_SOODUSTUS"), 1, 3, PartnerFnDiscount);
    t.Add(QStringLiteral("$PART_SEOTUS"), 1, 2,
        [](C &c) { c.Result.SetInt(c.Module.GetSeotudPartnerLiik(c.Int(1), c.Date(2))); });
    t.Add(QStringLiteral("$AGENT_DEF"), 0, 0,
        [](C &c) { PartnerFnPositiveOrNull(c, PartnerFnDefaultAgent(c)); });
    t.Add(QStringLiteral("$AGENT_TK_PART_DEF"), 1, 2, PartnerFnAgentOfPlaceOrPartner);
    t.Add(QStringLiteral("$AGENT_PART"), 1, 1, [](C &c) {
        // Unlike $AGENT_TK_PART_DEF, this does not fall back on the signed-in user's agent: a
        // partner without an agent gives null.
        const auto p = c.Module.GetPartnerData(c.Int(1));
        PartnerFnPositiveOrNull(c, p ? p->Values.agentId : 0);
    });
    t.Add(QStringLiteral("$AGENT_TEGEVUSKOHT"), 1, 1, [](C &c) {
        const auto koht = c.Module.GetPartKohtData(c.Int(1));
        PartnerFnPositiveOrNull(c, koht ? koht->AgentId : 0);
    });
    t.Add(QStringLiteral("$AGENDI_OBJKL"), 1, 1, [](C &c) {
        const auto agent = c.Module.GetAgentData(c.Int(1));
        // An unknown agent gives an empty text here, while $AGENDI_ALLKONTO gives null for one.
        c.Result.SetText(agent ? agent->ObjKlKood : QString());
    });
    t.Add(QStringLiteral("$AGENDI_ALLKONTO"), 1, 1, [](C &c) {
        const auto agent = c.Module.GetAgentData(c.Int(1));
        PartnerFnPositiveOrNull(c, agent ? agent->AllkontoNr : 0);
    });
    t.Add(QStringLiteral("$ISIKU_K_OBJKL"), 1, 1, [](C &c) {
        const auto kaart = c.Module.GetIsikuKaartData(c.Int(1));
        c.Result.SetText(kaart ? kaart->ObjKlKood : QString());
    });
}
