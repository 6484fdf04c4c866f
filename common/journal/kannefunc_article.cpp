// The "$" functions over articles, their batches, price lists and the
// company's warehouses. A missing article never raises here: each function
// gives its own neutral value, so that a description can ask about any row.

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"

#include <QDate>
#include <QVariant>

#include <algorithm>

namespace
{

using ArtFnCall = kanne::TFuncCall;

// A document value that the module's document answers for a bare name: the
// name's trimmed text when the dependency object knows it, else empty.
QString ArtFnDocText(ArtFnCall &c, const QString &name)
{
    // DocDepValue is reached only when a dependency object exists, and its text counts only when
    // it returns true. A caller can't tell a name the document doesn't know from one whose value
    // is blank, as both come back empty.
    QString text;
    if (c.Module.GetDocDep() && c.Module.DocDepValue(name, text)) return text.trimmed();
    return QString();
}

// The cost of a quantity of an article leaving (or, negative, returning to)
// a warehouse, as the database's costing procedure gives it. Its negative
// answers are codes: some stop the entry, some only warn and leave the row
// without a cost, so that the user sees every such row of a document.
void StockCost(ArtFnCall &c, bool withRow)
{
    // Arguments are A1 article, A2 warehouse, A3 date and A4 quantity. What follows them depends
    // on withRow, so the later positions are worked out from it further down.
    const QString artId = c.Text(1);
    const int ladu = c.Int(2);
    const double kogus = c.Float(4);
    // The date is tested as text before Date(3) is called, because Date would turn an absent date
    // or date 0 into the entry's own date. Without this test a call with no date would be costed
    // at that day instead of giving 0.
    if (artId.isEmpty() || ladu == 0 || c.Text(3).isEmpty() || c.Text(3) == QLatin1String("0") || kogus == 0)
        return void(c.Result.SetInt(0));
    const rtl::TDateTime kuup = c.Date(3);

    // The row: the one given, else the document's current row.
    QString rowText = withRow ? c.Text(5) : QString();
    // A plain $LAO_SOETUS_SUMMA call always comes here, the row variant only when A5 is blank. An
    // expression that raises EAppError is taken as "no current row", so the functions also work
    // where no document answers the name.
    if (rowText.isEmpty()) {
        try {
            rowText = c.Module.EvalExpression(QStringLiteral("L_DOK_READ_ID"), vtText).AsText().trimmed();
        } catch (const EAppError &) {
            rowText.clear();
        }
    }
    // A row text that is no whole number leaves rowOk false, and READ_ID is then bound as 0
    // instead of stopping the call.
    bool rowOk = false;
    const qint64 rowId = rowText.toLongLong(&rowOk);

    // With a row the order is A5 row, A6 serial number, A7 currency. Without one it is A5 serial
    // number, A6 currency. The currency is therefore read at snArg + 1 in both forms.
    const int snArg = withRow ? 6 : 5;
    // The argument is read through Arg because a null has to count as absent, so that the
    // document's SN_NUM can take its place. A text given here goes on untrimmed; only the
    // document's value is trimmed.
    const VarData *snValue = c.Arg(snArg);
    QString sn = snValue && !snValue->IsNull() ? snValue->AsText() : QString();
    if (sn.isEmpty()) sn = ArtFnDocText(c, QStringLiteral("SN_NUM"));
    QString valKood = c.Text(snArg + 1);
    // The currency comes from the argument, then the document's PVAL_KOOD, then GetPValKood for
    // the costing day. A document that knows PVAL_KOOD decides even with a blank value, since the
    // last step is taken only when the name isn't answered.
    if (valKood.isEmpty()) {
        QString docVal;
        valKood = c.Module.GetDocDep() && c.Module.DocDepValue(QStringLiteral("PVAL_KOOD"), docVal)
            ? docVal.trimmed()
            : c.Module.GetPValKood(kuup);
    }
    // A customer's return is costed at what the partner was sold.
    QString partText;
    // The order of the tests matters: the partner is asked for only when the quantity is negative.
    // For a positive quantity partText stays empty and partId 0, also in the article names of the
    // messages. A negative quantity in a document without PART_ID is costed by the ordinary
    // statement.
    const bool tagastus
        = kogus < 0 && c.Module.GetDocDep() && c.Module.DocDepValue(QStringLiteral("PART_ID"), partText);
    bool partOk = false;
    const int partId = partText.trimmed().toInt(&partOk);

    // The two statements differ in the last two procedure arguments, the constant 1 and PART_ID.
    // PART_ID exists only in the first, so it must be bound under the same condition that chose
    // the text.
    db::Query &q = c.Select(tagastus
            ? QStringLiteral("SELECT KOKKU_SUMMA FROM ART_SOETUS_SUMMA_INT(:ART_ID, :LADU, :KUUP, :KOGUS, "
                             ":READ_ID, :INV_ID, :SN_NUM, :VAL_KOOD, 1, :PART_ID)")
            : QStringLiteral("SELECT KOKKU_SUMMA FROM ART_SOETUS_SUMMA_INT(:ART_ID, :LADU, :KUUP, :KOGUS, "
                             ":READ_ID, :INV_ID, :SN_NUM, :VAL_KOOD)"));
    q.ParamByName(QStringLiteral("ART_ID")).setValue(artId);
    q.ParamByName(QStringLiteral("LADU")).setValue(ladu);
    q.ParamByName(QStringLiteral("KUUP")).setValue(rtl::toQDate(kuup));
    q.ParamByName(QStringLiteral("KOGUS")).setValue(kogus);
    q.ParamByName(QStringLiteral("READ_ID")).setValue(rowOk ? rowId : 0);
    // A StockCountActId below 0 is passed as 0, so the procedure never gets a negative act id.
    q.ParamByName(QStringLiteral("INV_ID")).setValue(std::max(c.Module.StockCountActId, 0));
    q.ParamByName(QStringLiteral("SN_NUM")).setValue(sn);
    q.ParamByName(QStringLiteral("VAL_KOOD")).setValue(valKood);
    // A partner text that is not a number goes in as null, not as partner 0.
    if (tagastus) q.ParamByName(QStringLiteral("PART_ID")).setValue(partOk ? QVariant(partId) : QVariant());
    q.Open();
    if (q.IsEmpty()) {
        q.Close();
        throw EAppError(_(QStringLiteral("Ei suuda arvutada soetussummat")));
    }
    // The sum is copied out and the query closed before the codes are looked at, so none of the
    // throws, warnings and early returns below leaves it open.
    const double summa = q.Fields(0)->AsFloat();
    q.Close();

    // It builds the ": 'name'" tail of the messages. The name is looked up only when a message is
    // really written, so a normal cost pays nothing for it.
    const auto artName = [&c, &artId, partId] {
        return QStringLiteral(": '") + c.Module.GetArtNimiPartnerile(artId, partId) + QLatin1Char('\'');
    };
    // Codes -1 and -3 raise. Codes -4 and -5 show a message and give null, and -2 quietly gives 0.
    // All of them have to be handled before the last line, which would otherwise store the code as
    // a sum of money.
    if (summa == -1)
        throw EAppError(_(QStringLiteral("Tundmatu artikkel '%s'")).replace(QLatin1String("%s"), artId));
    if (summa == -3)
        throw EAppError(
            _(QStringLiteral("Tundmatu ladu '%s'")).replace(QLatin1String("%s"), QString::number(ladu)));
    // The same code has two wordings: for a return the limit is what the partner was sold, for an
    // issue it is the stock on hand. The batch line is added only when a serial number was used.
    if (summa == -4) {
        QString text = tagastus ? _(QStringLiteral("Tagastatud kogus suurem partnerile müüdust"))
                                : _(QStringLiteral("Müügikogus suurem laojäägist"));
        text += QLatin1Char('\n') + _(QStringLiteral("Artikkel")) + QLatin1Char(' ') + artId + artName();
        if (!sn.trimmed().isEmpty())
            text += QLatin1Char('\n') + _(QStringLiteral("Partii:")) + QLatin1Char(' ') + sn.trimmed();
        c.Module.ShowWarning(text);
        return void(c.Result.SetNull());
    }
    if (summa == -5) {
        // In a stock count module, or when the preference says so, the message is a full warning;
        // otherwise it goes through ShowStockCountNotice. The row gets null either way. The
        // preferences may be absent, so they are tested before use.
        const bool isError = c.Module.StockCountModule
            || (ProgramPreferences() && ProgramPreferences()->StockCountArticleIsError);
        if (isError)
            c.Module.ShowWarning(
                _(QStringLiteral("Artikkel %s on inventuuris")).replace(QLatin1String("%s"), artId)
                + artName());
        else
            c.Module.ShowStockCountNotice(artId, c.Module.GetArtNimiPartnerile(artId, partId));
        return void(c.Result.SetNull());
    }
    if (summa == -2) return void(c.Result.SetFloat(0.0));
    // A partner's return takes the opposite sign of the procedure's answer: with quantity -2 and
    // an answer of 30 the result is -30. Any other call stores the answer as it stands.
    c.Result.SetFloat(kogus < 0 && tagastus ? -summa : summa);
}

// An article value: `empty` for an empty article id, `unknown` for one not
// found, else what `of` reads from the record.
void ArtFnValue(ArtFnCall &c, const std::function<void(VarData &)> &empty,
    const std::function<void(VarData &)> &unknown,
    const std::function<void(VarData &, const kanne::ArtData &)> &of)
{
    // The empty id is settled before GetArtData, so no lookup is made for it. `art` is held in a
    // local until `of` has run, because `of` reads the record by reference.
    const QString artId = c.Text(1);
    if (artId.isEmpty()) return empty(c.Result);
    const auto art = c.Module.GetArtData(artId);
    if (!art) return unknown(c.Result);
    of(c.Result, *art);
}

// It registers a text function for one field of the article record. The member pointer is captured
// by value, so one handler body serves every such name. An empty id and an unknown article both
// give an empty text.
void ArtFnText(kanne::TFuncTable &t, const char *name, QString kanne::ArtData::*member)
{
    t.Add(QLatin1String(name), 1, 1, [member](ArtFnCall &c) {
        auto none = [](VarData &r) { r.SetText(QString()); };
        ArtFnValue(c, none, none, [member](VarData &r, const kanne::ArtData &a) { r.SetText(a.*member); });
    });
}

// As with the text variant, but both missing cases give 0. A result of 0 therefore doesn't prove
// that the article exists.
void ArtFnInt(kanne::TFuncTable &t, const char *name, const std::function<int(const kanne::ArtData &)> &of)
{
    t.Add(QLatin1String(name), 1, 1, [of](ArtFnCall &c) {
        auto none = [](VarData &r) { r.SetInt(0); };
        ArtFnValue(c, none, none, [of](VarData &r, const kanne::ArtData &a) { r.SetInt(of(a)); });
    });
}

// An id of the article (project, contract, main supplier): null for none.
void ArtFnId(kanne::TFuncTable &t, const char *name, int kanne::ArtData::*member)
{
    // A stored id of 0 means "none" in the record and is turned into null here, so a description
    // sees the same null for an unknown article and for one without the id.
    t.Add(QLatin1String(name), 1, 1, [member](ArtFnCall &c) {
        auto none = [](VarData &r) { r.SetNull(); };
        ArtFnValue(c, none, none, [member](VarData &r, const kanne::ArtData &a) {
            if (a.*member != 0)
                r.SetInt(a.*member);
            else
                r.SetNull();
        });
    });
}

// An account of the article's account class.
void ArtFnAccount(kanne::TFuncTable &t, const char *name, QString (TdmLaduMainData::*account)(int))
{
    // The account is found in two steps, article to account class and class to account. The class
    // must be above 0 and the warehouse module present; if either fails the answer is an empty
    // text and the account method isn't called.
    t.Add(QLatin1String(name), 1, 1, [account](ArtFnCall &c) {
        const QString artId = c.Text(1);
        const int klass = artId.isEmpty() ? 0 : c.Module.GetArtKontKlassID(artId);
        c.Result.SetText(klass > 0 && c.Module.Ladu ? (c.Module.Ladu->*account)(klass).trimmed() : QString());
    });
}

// A code of the article with the company's default as a fallback, asked for
// by the mere presence of A2.
void ArtFnCodeOrDefault(kanne::TFuncTable &t, const char *name, QString kanne::ArtData::*member,
    QString (TFinanceModule::*fallback)())
{
    t.Add(QLatin1String(name), 1, 2, [member, fallback](ArtFnCall &c) {
        const QString artId = c.Text(1);
        if (artId.isEmpty()) return void(c.Result.SetText(QString()));
        const auto art = c.Module.GetArtData(artId);
        if (!art) return void(c.Result.SetText(QString()));
        // The article's own code wins whether or not A2 is given. The default is asked for only
        // when that code is empty, A2 is present with any value, even an empty one, and the
        // finance module exists.
        if (!(art.get()->*member).isEmpty())
            c.Result.SetText(art.get()->*member);
        else if (c.Has(2) && c.Module.Main.Finance)
            c.Result.SetText((c.Module.Main.Finance.get()->*fallback)());
    });
}

// It is built on ArtFnInt, so an unknown or empty article answers 0, the same as a condition that
// is false.
void ArtFnFlag(kanne::TFuncTable &t, const char *name, const std::function<bool(const kanne::ArtData &)> &is)
{
    ArtFnInt(t, name, [is](const kanne::ArtData &a) { return is(a) ? 1 : 0; });
}

// The batch functions: text type first; an empty article or serial number
// gives null.
std::shared_ptr<TdmKanne::ArtPartiiData> ArtFnPartiiOf(ArtFnCall &c)
{
    // The returned pointer is null in two cases that leave different results behind: a missing
    // argument has already stored null, while a batch that isn't found leaves the empty text.
    // Callers that care must test the arguments again.
    c.Result = VarData(vtText);
    c.Result.SetText(QString());
    const QString artId = c.Text(1);
    const QString sn = c.Text(2);
    if (artId.isEmpty() || sn.isEmpty()) {
        c.Result.SetNull();
        return nullptr;
    }
    return c.Module.GetPartiiData(artId, sn);
}

void ArtFnPartiiDate(kanne::TFuncTable &t, const char *name, rtl::TDateTime TdmKanne::ArtPartiiData::*member)
{
    t.Add(QLatin1String(name), 2, 2, [member](ArtFnCall &c) {
        const auto p = ArtFnPartiiOf(c);
        // The type is set after ArtFnPartiiOf, since that function resets Result to a text. In the
        // other order the date functions would answer with a text value.
        c.Result = VarData(vtDate);
        // A stored date of 0 means no date and becomes null. The member is read through get()
        // because std::shared_ptr has no ->* operator.
        if (p && p.get()->*member != 0)
            c.Result.SetDateTime(p.get()->*member);
        else
            c.Result.SetNull();
    });
}

void ArtFnPartiiText(
    kanne::TFuncTable &t, const char *name, QString TdmKanne::ArtPartiiData::*member, bool emptyIsNull)
{
    t.Add(QLatin1String(name), 2, 2, [member, emptyIsNull](ArtFnCall &c) {
        const QString artId = c.Text(1);
        const auto p = ArtFnPartiiOf(c);
        // With an argument missing ArtFnPartiiOf has already stored null, so there is nothing more
        // to do.
        if (artId.isEmpty() || c.Text(2).isEmpty()) return;
        // An unknown batch gives null. For a known batch with an empty field emptyIsNull decides:
        // $PARTII_EAN gives null, $PARTII_LISAINFO an empty text.
        if (!p || (emptyIsNull && (p.get()->*member).isEmpty()))
            c.Result.SetNull();
        else
            c.Result.SetText(p.get()->*member);
    });
}

// "SELECT <column> FROM OMA_LADU ..." answers: an id above 0, else null.
void ArtFnIdOrNull(VarData &r, db::Query &q)
{
    // It only reads, so the query must be open when it is passed in, and the caller closes it
    // afterwards.
    const int id = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
    if (id > 0)
        r.SetInt(id);
    else
        r.SetNull();
}

void ArtFnRealisColumn(kanne::TFuncTable &t, const char *name, const char *column)
{
    // A column name can't be a query parameter, so it is put into the text. It must stay a literal
    // of this code and never come from a description. The statement is built once, at
    // registration, and the handler keeps its own copy.
    const QString sql = QStringLiteral("SELECT %1 FROM OMA_LADU WHERE OMA_LADU_ID = :OMA_LADU_ID")
                            .arg(QLatin1String(column));
    t.Add(QLatin1String(name), 1, 1, [sql](ArtFnCall &c) {
        db::Query &q = c.Select(sql);
        q.ParamByName(QStringLiteral("OMA_LADU_ID")).setValue(c.Int(1));
        q.Open();
        ArtFnIdOrNull(c.Result, q);
        q.Close();
    });
}

// $DEF_HK: the price list of a partner and place, or the company's default.
void DefaultPriceList(ArtFnCall &c)
{
    // The list agreed for the partner (A1) and place (A2) on the day comes first. Only when that
    // gives 0 is the company's default looked for, so a partner's list never enters the lookups
    // kept per day.
    const rtl::TDateTime kuup = c.Date(3);
    int hk = c.Module.GetHinnakiriID(c.Int(1), c.Int(2), kuup);
    // The time of day is cut off, so all calls of one day share an entry: 45000.25 and 45000.75
    // both have the key 45000.
    const int dayKey = int(std::floor(kuup));
    auto &knownLists = c.Module.DocumentLookups.PriceListByDay;
    // The end iterator stands for "not known" and also for "not needed" when a partner's list was
    // found. An entry holding 0 counts as known: it says that the day has no default list, and the
    // query isn't run again.
    const auto known = hk == 0 ? knownLists.find(dayKey) : knownLists.end();
    if (known != knownLists.end()) {
        hk = known->second;
    } else if (hk == 0 && c.Module.DocumentLookups.NoDefaultPriceList) {
        // An earlier day has shown that there is no default list at all, so this day is entered as
        // 0 without a query.
        knownLists.emplace(dayKey, 0);
    } else if (hk == 0) {
        // The company's default list: one in use on the day first, among
        // the others the one used longest; a replacement counts from its
        // own day on, and before that the list it replaces stays in force.
        db::Query &q = c.Select(QStringLiteral(
            "SELECT HK1.HK_ID, HK1.ASENDUS_HK_ID, HK1.ASENDUS_HK_ALATES, HK2.HK_ID AS EELM_HK_ID, "
            "HK2.ASENDUS_HK_ALATES AS EELM_ASENDUS_HK_ALATES FROM HK_PAIS HK1 left join HK_PAIS HK2 on "
            "HK2.ASENDUS_HK_ID = HK1.HK_ID where HK1.KASUTA_VAIKIMISI=1 order by case when "
            "(HK1.HK_KASUTUSEL_ALATES IS NULL or HK1.HK_KASUTUSEL_ALATES <= :D1) AND "
            "(HK1.HK_KASUTUSEL_KUNI "
            "IS NULL or HK1.HK_KASUTUSEL_KUNI >= :D2) THEN 0 ELSE 1 END, COALESCE(HK1.HK_KASUTUSEL_KUNI, "
            "CURRENT_DATE) DESC"));
        const QDate day = rtl::toQDate(kuup);
        q.ParamByName(QStringLiteral("D1")).setValue(day);
        q.ParamByName(QStringLiteral("D2")).setValue(day);
        q.Open();
        // Only the first row counts, so the statement's order makes the choice. HK2 is the list
        // that names HK1 as its replacement, joined so that one query can look both forward and
        // back.
        if (!q.IsEmpty()) {
            auto field = [&q](const char *name) { return q.FieldByName(QLatin1String(name)); };
            const db::Field *asendus = field("ASENDUS_HK_ID");
            const db::Field *asendusAlates = field("ASENDUS_HK_ALATES");
            const db::Field *eelm = field("EELM_HK_ID");
            const db::Field *eelmAlates = field("EELM_ASENDUS_HK_ALATES");
            // Say list 7 is replaced by 9 from 1 March. If 7 is the default, 5 March gives 9 and
            // 20 February gives 7. If 9 is the default, 20 February goes back to 7 by the second
            // branch. A replacement without a start day holds at once, but a missing start day
            // never leads back to the earlier list.
            if (!asendus->IsNull() && asendus->AsInteger() > 0
                && (asendusAlates->IsNull() || asendusAlates->AsDate() <= day))
                hk = asendus->AsInteger();
            else if (!eelm->IsNull() && eelm->AsInteger() > 0 && !eelmAlates->IsNull()
                && eelmAlates->AsDate() > day)
                hk = eelm->AsInteger();
            else
                hk = field("HK_ID")->AsInteger();
        } else {
            // Which default list holds depends on the day, whether there
            // is one does not.
            c.Module.DocumentLookups.NoDefaultPriceList = true;
        }
        // The field pointers belong to the open query, so the list has to be chosen before this.
        // The answer is then kept for the day, also when it is 0.
        q.Close();
        knownLists.emplace(dayKey, hk);
    }
    if (hk > 0)
        c.Result.SetInt(hk);
    else
        c.Result.SetNull();
}

// $ART_MYYGI_HIND: the partner's special price first, then the price list's.
void SalesPrice(ArtFnCall &c)
{
    const QString artId = c.Text(1);
    if (artId.isEmpty()) return void(c.Result.SetInt(0));
    const rtl::TDateTime kuup = c.Date(4);
    bool isPartner = false;
    // A partner that is not a number becomes 0, which skips the special price and is passed on to
    // the price procedure as 0.
    int partId = c.Text(2).toInt(&isPartner);
    if (!isPartner) partId = 0;
    const QString valKood = c.Text(3).isEmpty() ? c.Module.GetPValKood(kuup) : c.Text(3);
    const double kogus = c.Has(5) ? c.Float(5) : 0;
    double price = 0;
    // A special price ends the call at once. It is neither kept in LastSalesPrice nor noted in
    // LastSalesPriceAsk, so both still describe the last question put to the price procedure.
    if (partId > 0 && c.Module.GetSpecialPrice(artId, partId, kuup, valKood, price))
        return void(c.Result.SetFloat(price));
    // The document's price list when the module has one; a name that no
    // document answers gives no list.
    int hkId = 0;
    // A9 counts when it is present at all: given but empty it reads as 0, and the document's list
    // isn't asked for.
    if (c.Has(9)) {
        hkId = c.Int(9);
    } else {
        try {
            hkId = c.Module.EvalExpression(QStringLiteral("HK_ID"), vtText).AsText().trimmed().toInt();
        } catch (const EAppError &) {
            hkId = 0;
        }
    }
    using TSalesPrice = TdmKanne::TDocumentLookups::TSalesPrice;
    // This record holds everything the price depends on. A new parameter of the query must be
    // added here and to the comparison below, or a kept price would be given out for a different
    // question.
    TSalesPrice asked;
    asked.ArtId = artId;
    asked.ValKood = valKood;
    asked.PartId = partId;
    asked.HkId = hkId;
    asked.V1 = c.Int(6);
    asked.V2 = c.Int(7);
    asked.V3 = c.Int(8);
    asked.Kuup = kuup;
    asked.Kogus = kogus;
    // A row's article and then its quantity ask for the same price: the
    // second is answered from the first where the quantity cannot change it.
    std::optional<TSalesPrice> &last = c.Module.DocumentLookups.LastSalesPrice;
    // The quantity is compared only when the kept price depends on it. If quantity 1 gave 10 and
    // ByQuantity is false, asking for 5 gives 10 without a query; if it is true, 5 is asked anew.
    if (last && last->ArtId == asked.ArtId && last->PartId == asked.PartId && last->ValKood == asked.ValKood
        && last->Kuup == asked.Kuup && last->HkId == asked.HkId && last->V1 == asked.V1
        && last->V2 == asked.V2 && last->V3 == asked.V3 && (!last->ByQuantity || last->Kogus == asked.Kogus))
        return void(c.Result.SetFloat(last->Hind));
    db::Query &q = c.Select(QStringLiteral("SELECT HIND, KOGUSEST FROM ART_MYYGI_HIND(:ART_ID, :PART_ID, "
                                           ":VAL_KOOD, :KUUP, :KOGUS, :V1, :V2, :V3, :HK_ID)"));
    q.ParamByName(QStringLiteral("ART_ID")).setValue(artId);
    q.ParamByName(QStringLiteral("PART_ID")).setValue(partId);
    q.ParamByName(QStringLiteral("VAL_KOOD")).setValue(valKood);
    q.ParamByName(QStringLiteral("KUUP")).setValue(rtl::toQDate(kuup));
    q.ParamByName(QStringLiteral("KOGUS")).setValue(kogus);
    q.ParamByName(QStringLiteral("V1")).setValue(asked.V1);
    q.ParamByName(QStringLiteral("V2")).setValue(asked.V2);
    q.ParamByName(QStringLiteral("V3")).setValue(asked.V3);
    q.ParamByName(QStringLiteral("HK_ID")).setValue(hkId);
    q.Open();
    // The question, which the next row's article asks again with its data.
    c.Module.LastSalesPriceAsk = asked;
    // No price is not kept: the procedure then says nothing of quantities.
    last.reset();
    // No row gives 0. The kept price was dropped just before this, so the next call with the same
    // arguments asks the database again.
    if (q.IsEmpty()) {
        c.Result.SetInt(0);
    } else {
        asked.Hind = q.Fields(0)->AsFloat();
        // A null KOGUSEST is read as "depends on the quantity". This is the careful choice: the
        // price is then reused only for exactly the same quantity.
        asked.ByQuantity = q.Fields(1)->IsNull() || q.Fields(1)->AsInteger() != 0;
        c.Result.SetFloat(asked.Hind);
        last = std::move(asked);
    }
    q.Close();
}

void AddArticleDataFunctions(kanne::TFuncTable &t)
{
    // An absent A2 reads as partner 0, so the same lookup serves the call with a partner and the
    // one without.
    t.Add(QStringLiteral("$ART_NIMI"), 1, 2, [](ArtFnCall &c) {
        const QString artId = c.Text(1);
        c.Result.SetText(artId.isEmpty() ? QString() : c.Module.GetArtNimiPartnerile(artId, c.Int(2)));
    });
    // The pairs give the name and the weight field it reads. The handler copies the member
    // pointer, so it doesn't depend on the loop's temporary list, which is gone once registration
    // ends.
    for (const auto &[name, member] : { std::pair { "$ART_NETOKAAL", &kanne::ArtData::YhikuNetokaal },
             std::pair { "$ART_BRUTOKAAL", &kanne::ArtData::YhikuBrutokaal } })
        t.Add(QLatin1String(name), 1, 1, [member](ArtFnCall &c) {
            ArtFnValue(
                c, [](VarData &r) { r.SetInt(0); }, [](VarData &r) { r.SetFloat(0); },
                [member](VarData &r, const kanne::ArtData &a) { r.SetFloat(a.*member); });
        });
    ArtFnFlag(t, "$ART_LADUSTATUD", [](const kanne::ArtData &a) { return a.Ladustatud; });
    t.Add(QStringLiteral("$ART_KLASS"), 1, 1, [](ArtFnCall &c) {
        const QString artId = c.Text(1);
        c.Result.SetInt(artId.isEmpty() ? 0 : c.Module.GetArtKontKlassID(artId));
    });
    ArtFnAccount(t, "$ART_KULUKONTO", &TdmLaduMainData::GetArticleExpenseAccount);
    ArtFnAccount(t, "$ART_LAOKONTO", &TdmLaduMainData::GetArticleStockAccount);
    ArtFnAccount(t, "$ART_TULUKONTO", &TdmLaduMainData::GetArticleIncomeAccount);
    ArtFnAccount(t, "$ART_TULUKONTO_EKSP", &TdmLaduMainData::GetArticleExportIncomeAccount);
    ArtFnAccount(t, "$ART_TULUKONTO_EL", &TdmLaduMainData::GetArticleEuIncomeAccount);
    ArtFnAccount(t, "$ART_TULUKONTO_EIKMKR", &TdmLaduMainData::GetArticleIncomeAccountWithoutVatNumber);
    ArtFnInt(t, "$ART_ARVESTUS_MEETOD", [](const kanne::ArtData &a) { return a.ArvestusMeetod; });
    ArtFnText(t, "$ART_PARITOLURIIK", &kanne::ArtData::RiigiKoodP);
    ArtFnText(t, "$ART_OBJKL", &kanne::ArtData::ObjklKood);
    // Crosswise on purpose: an article without an activity code falls back
    // to the default EMTAK code and the other way round.
    ArtFnCodeOrDefault(
        t, "$ART_TEGEVUSALA", &kanne::ArtData::TegevusalaKood, &TFinanceModule::GetDefaultEmtakCode);
    ArtFnCodeOrDefault(t, "$ART_EMTAK", &kanne::ArtData::EmtakKood, &TFinanceModule::GetDefaultActivityCode);
    t.Add(QStringLiteral("$DEF_TEGEVUSALA"), 0, 0, [](ArtFnCall &c) {
        c.Result.SetText(c.Module.Main.Finance ? c.Module.Main.Finance->GetDefaultActivityCode() : QString());
    });
    t.Add(QStringLiteral("$DEF_EMTAK"), 0, 0, [](ArtFnCall &c) {
        c.Result.SetText(c.Module.Main.Finance ? c.Module.Main.Finance->GetDefaultEmtakCode() : QString());
    });
    ArtFnId(t, "$ART_PROJEKT", &kanne::ArtData::ProjektId);
    ArtFnId(t, "$ART_LEPING", &kanne::ArtData::LepingId);
    // This one doesn't go through ArtFnId because EnsureArtExtras has to run on the record before
    // PartId is read. The record is null for an empty or unknown article, so both steps test it.
    t.Add(QStringLiteral("$ART_PART_ID"), 1, 1, [](ArtFnCall &c) {
        const QString artId = c.Text(1);
        const auto art = artId.isEmpty() ? nullptr : c.Module.GetArtData(artId);
        if (art) c.Module.EnsureArtExtras(*art);
        if (art && art->PartId != 0)
            c.Result.SetInt(art->PartId);
        else
            c.Result.SetNull();
    });
    ArtFnInt(t, "$ART_SAILIVUSAEG", [](const kanne::ArtData &a) { return a.ArtSailivusaeg; });
}

void AddLandedCostFunctions(kanne::TFuncTable &t)
{
    // The three LisakuluOpt flags test different values of one field, so at most one of them gives
    // 1 for an article. All are 0 for an unknown article, so a 0 from one doesn't mean that
    // another holds. The same goes for the two LisakuluPool flags.
    ArtFnFlag(t, "$B_POLE_LISAKULU", [](const kanne::ArtData &a) { return a.LisakuluOpt == 0; });
    ArtFnFlag(t, "$B_LISAKULU_SOETUSELE", [](const kanne::ArtData &a) { return a.LisakuluOpt == 1; });
    ArtFnFlag(t, "$B_LISAKULU_EI_LISANDU", [](const kanne::ArtData &a) { return a.LisakuluOpt == 2; });
    ArtFnFlag(t, "$B_LISAKULU_D", [](const kanne::ArtData &a) { return a.LisakuluPool == 0; });
    ArtFnFlag(t, "$B_LISAKULU_K", [](const kanne::ArtData &a) { return a.LisakuluPool == 1; });
    // It gives the unit cost with a share of the extra cost, divided in proportion to the row's
    // cost. With quantity 10, cost 200, extra cost 50 and total 1000 the share is 200 * 50 / 1000
    // = 10, and the result (200 + 10) / 10 = 21.
    t.Add(QStringLiteral("$JAGATUD_SOETUS"), 5, 5, [](ArtFnCall &c) {
        const double kogus = c.Float(2), soetus = c.Float(3), lisakulu = c.Float(4), kokku = c.Float(5);
        c.Result.SetFloat(0);
        // Quantity and total are divisors, so 0 in either must leave before the formula. The
        // result was set to 0 beforehand and is what every early return here gives.
        if (c.Text(1).isEmpty() || kogus == 0 || soetus == 0 || kokku == 0) return;
        const auto art = c.Module.GetArtData(c.Text(1));
        if (!art || art->LisakuluOpt != 0) return;
        c.Result.SetFloat((soetus + soetus * lisakulu / kokku) / kogus);
    });
}

void AddPriceFunctions(kanne::TFuncTable &t)
{
    t.Add(QStringLiteral("$ART_BAAS_HIND"), 1, 3, [](ArtFnCall &c) {
        c.Result.SetFloat(0);
        const QString artId = c.Text(1);
        if (artId.isEmpty()) return;
        const auto art = c.Module.GetArtData(artId);
        if (!art) return;
        const rtl::TDateTime kuup = c.Date(3);
        db::Query &q = c.Select(QStringLiteral("SELECT VAL_KOOD FROM ARTIKKEL WHERE ART_ID = :ART_ID"));
        q.ParamByName(QStringLiteral("ART_ID")).setValue(artId);
        q.Open();
        // The article's own currency is read from the table and may be blank or missing; the base
        // price is then taken to be in the currency GetPValKood gives for the day.
        QString artVal = q.IsEmpty() ? QString() : q.Fields(0)->AsString().trimmed();
        q.Close();
        if (artVal.isEmpty()) artVal = c.Module.GetPValKood(kuup);
        const QString siht = c.Has(2) && !c.Text(2).isEmpty() ? c.Text(2) : c.Module.GetPValKood(kuup);
        // The rate goes from the article's currency to the one asked for in A2, or to the day's
        // GetPValKood without it. A base price of 20 at a rate of 1.5 gives 30. Equal currencies
        // use 1.0 and need no rate to be on record.
        const double kurss = artVal == siht ? 1.0 : c.Module.GetKursMainData(artVal, siht, kuup);
        c.Result.SetFloat(art->Baashind * kurss);
    });
    t.Add(QStringLiteral("$HK_VAL"), 1, 1, [](ArtFnCall &c) {
        const QString hk = c.Text(1);
        // No price list is a normal state of a document and gives an empty text. A list that is
        // named but not found raises below instead.
        if (hk.isEmpty() || hk == QLatin1String("0")) return void(c.Result.SetText(QString()));
        // A text that is no id finds no price list, as it would in the table.
        bool isId = false;
        const int hkId = hk.toInt(&isId);
        db::Query &q = c.Select(QStringLiteral("SELECT VAL_KOOD FROM HK_PAIS WHERE HK_ID = :HK_ID"));
        // The search for -1 relies on no price list having that id. It makes a text that is no
        // number end in the same error as an unknown id.
        q.ParamByName(QStringLiteral("HK_ID")).setValue(isId ? hkId : -1);
        q.Open();
        if (q.IsEmpty()) {
            q.Close();
            throw EAppError(_(QStringLiteral("Hinnakirjal valuuta määramata")));
        }
        c.Result.SetText(q.Fields(0)->AsString());
        q.Close();
    });
    t.Add(QStringLiteral("$DEF_HK"), 1, 3, DefaultPriceList);
    t.Add(QStringLiteral("$ART_MYYGI_HIND"), 2, 9, SalesPrice);
}

void AddWarehouseAndBatchFunctions(kanne::TFuncTable &t)
{
    t.Add(QStringLiteral("$REALIS_LADU"), 1, 2, [](ArtFnCall &c) {
        const int koht = c.Int(2);
        // A warehouse of that very place comes before one of the whole partner.
        db::Query &q = c.Select(koht > 0
                ? QStringLiteral(
                    "SELECT first 1 OMA_LADU_ID FROM OMA_LADU WHERE REALIS_PART_ID = :PART_ID AND "
                    "(REALIS_PART_KOHT_ID IS NULL OR REALIS_PART_KOHT_ID = :KOHT_ID) ORDER BY "
                    "REALIS_PART_KOHT_ID DESC")
                : QStringLiteral(
                    "SELECT first 1 OMA_LADU_ID FROM OMA_LADU WHERE REALIS_PART_ID = :PART_ID AND "
                    "REALIS_PART_KOHT_ID IS NULL"));
        q.ParamByName(QStringLiteral("PART_ID")).setValue(c.Int(1));
        // KOHT_ID occurs only in the statement with a place, so the condition must match the one
        // that chose it. That statement takes a single row and relies on the descending order to
        // put a null place after the given one.
        if (koht > 0) q.ParamByName(QStringLiteral("KOHT_ID")).setValue(koht);
        q.Open();
        ArtFnIdOrNull(c.Result, q);
        q.Close();
    });
    ArtFnRealisColumn(t, "$REALIS_PART_ID", "REALIS_PART_ID");
    ArtFnRealisColumn(t, "$REALIS_PART_KOHT_ID", "REALIS_PART_KOHT_ID");

    ArtFnPartiiDate(t, "$PARTII_KOLBLIK_KUNI", &TdmKanne::ArtPartiiData::KolblikKuni);
    ArtFnPartiiDate(t, "$PARTII_TOOTM_AEG", &TdmKanne::ArtPartiiData::PartiiTootmAeg);
    ArtFnPartiiText(t, "$PARTII_LISAINFO", &TdmKanne::ArtPartiiData::PartiiLisainfo, false);
    ArtFnPartiiText(t, "$PARTII_EAN", &TdmKanne::ArtPartiiData::PartiiEan, true);
    // The batch's own EAN comes first. Without A2, with an unknown batch or with a batch that has
    // no EAN, the article's JoonKood is used, and null is given only when that is empty too.
    t.Add(QStringLiteral("$PARTII_ART_EAN"), 1, 2, [](ArtFnCall &c) {
        c.Result = VarData(vtText);
        const QString artId = c.Text(1);
        if (artId.isEmpty()) return void(c.Result.SetNull());
        QString ean;
        if (!c.Text(2).isEmpty())
            if (const auto p = c.Module.GetPartiiData(artId, c.Text(2))) ean = p->PartiiEan;
        if (ean.isEmpty())
            if (const auto art = c.Module.GetArtData(artId)) ean = art->JoonKood.trimmed();
        if (ean.isEmpty())
            c.Result.SetNull();
        else
            c.Result.SetText(ean);
    });
    t.Add(QStringLiteral("$PARTII_KOLBLIK_KUNI_OSTUL"), 2, 2, [](ArtFnCall &c) {
        c.Result = VarData(vtText);
        const QString artId = c.Text(1);
        const VarData *ost = c.Arg(2);
        // A missing article or purchase date gives null while the result is still of text type.
        // The type becomes a date only after this test.
        if (artId.isEmpty() || !ost || ost->IsNull() || c.Text(2).isEmpty()) return void(c.Result.SetNull());
        c.Result = VarData(vtDate);
        const auto art = c.Module.GetArtData(artId);
        // Dates count in days, so the shelf life is simply added: purchase day 45000 and 30 days
        // give 45030. A shelf life of 0 or less means that none is set and gives null.
        if (art && art->ArtSailivusaeg > 0)
            c.Result.SetDateTime(ost->AsDateTime() + art->ArtSailivusaeg);
        else
            c.Result.SetNull();
    });
    t.Add(QStringLiteral("$ART_PARTII"), 4, 4, [](ArtFnCall &c) {
        c.Result = VarData(vtText);
        c.Result.SetText(QString());
        const QString artId = c.Text(1);
        // The date is taken through Arg, not Date, because Date would put the entry's date in
        // place of a missing one. Here a missing date has to give an empty text without searching
        // for a batch.
        const VarData *kuup = c.Arg(3);
        if (artId.isEmpty() || c.Int(2) == 0 || !kuup || kuup->IsNull() || c.Text(3).isEmpty()
            || c.Text(3) == QLatin1String("0") || kuup->AsDateTime() == 0 || c.Float(4) == 0)
            return;
        c.Result.SetText(
            c.Module.FindPartii(artId, c.Int(2), QString(), true, int(c.Float(4)), kuup->AsDateTime()));
    });
}

// The two stock cost names share StockCost, which warns on some codes and lets the entry go on.
// The two return names have their own handler, where each code it knows raises except -2.
void AddStockCostFunctions(kanne::TFuncTable &t)
{
    // The row-costing variant takes the row id before the serial number.
    for (const auto &[name, withRow] :
        { std::pair { "$LAO_SOETUS_SUMMA", false }, std::pair { "$LAO_SOETUS_S_RIDA", true } })
        t.Add(QLatin1String(name), 4, withRow ? 7 : 6, [withRow](ArtFnCall &c) { StockCost(c, withRow); });

    // Both names call the same procedure and differ only in the column read, so the checks for
    // negative codes below apply to the total and to the unit price alike.
    for (const auto &[name, column] : { std::pair { "$LAO_TAGASTUS_SUMMA", "KOKKU_SUMMA" },
             std::pair { "$LAO_TAGASTUS_HIND", "YHE_HIND" } }) {
        const QString sql
            = QStringLiteral("SELECT %1 AS TULEMUS FROM TAGASTATUD_ART_SOETUS_SUMMA(:ART_ID, :KUUP, "
                             ":KOGUS, :PART_ID, :SN_NUM, :VAL_KOOD)")
                  .arg(QLatin1String(column));
        t.Add(QLatin1String(name), 4, 6, [sql](ArtFnCall &c) {
            const rtl::TDateTime kuup = c.Date(2);
            // The serial number: absent an empty text, given but empty none.
            QVariant sn = QString();
            // RawText keeps blanks, so a serial number of spaces only is passed on as it is and
            // not taken for an empty one.
            if (c.Has(5)) sn = c.RawText(5).isEmpty() ? QVariant() : QVariant(c.RawText(5));
            QString valKood = c.Text(6);
            // The currency is found in the same order as in StockCost: argument, document, then
            // the day's GetPValKood. A change to one should be made in the other too.
            if (valKood.isEmpty()) {
                QString docVal;
                valKood = c.Module.GetDocDep() && c.Module.DocDepValue(QStringLiteral("PVAL_KOOD"), docVal)
                    ? docVal.trimmed()
                    : c.Module.GetPValKood(kuup);
            }
            db::Query &q = c.Select(sql);
            q.ParamByName(QStringLiteral("ART_ID")).setValue(c.Text(1));
            q.ParamByName(QStringLiteral("KUUP")).setValue(rtl::toQDate(kuup));
            q.ParamByName(QStringLiteral("KOGUS")).setValue(c.Float(3));
            q.ParamByName(QStringLiteral("PART_ID")).setValue(c.Int(4));
            q.ParamByName(QStringLiteral("SN_NUM")).setValue(sn);
            q.ParamByName(QStringLiteral("VAL_KOOD")).setValue(valKood);
            q.Open();
            if (q.IsEmpty()) {
                q.Close();
                throw EAppError(_(QStringLiteral("Ei suuda arvutada soetussummat")));
            }
            const double tulemus = q.Fields(0)->AsFloat();
            q.Close();
            // The codes aren't quite those of StockCost: -3 is an unknown partner here, not a
            // warehouse, and -4 raises where StockCost only warns. Code -2 gives 0 in both.
            if (tulemus == -1) throw EAppError(_(QStringLiteral("Tundmatu artikkel")));
            if (tulemus == -3) throw EAppError(_(QStringLiteral("Tundmatu partner")));
            if (tulemus == -4) throw EAppError(_(QStringLiteral("Kogus suurem partnerile müüdust")));
            c.Result.SetFloat(tulemus == -2 ? 0.0 : tulemus);
        });
    }
}

void AddWorkplaceDefaultFunctions(kanne::TFuncTable &t)
{
    // The workplace's defaults are preferences; without a preferences window
    // there are none.
    const auto preferenceId = [](QString TPreferences::*field) {
        // The preferences are looked up at each call, not at registration, so a changed default is
        // seen at once. In *prefs.*field the first star binds tighter, so the object is reached
        // before the member pointer is applied.
        const auto &prefs = ProgramPreferences();
        const QString text = prefs ? (*prefs.*field).trimmed() : QString();
        return text.isEmpty() ? 0 : StrToIntChecked(text);
    };
    t.Add(QStringLiteral("$DEF_LADU"), 0, 0,
        [preferenceId](ArtFnCall &c) { c.Result.SetInt(preferenceId(&TPreferences::DefaultWarehouse)); });
    t.Add(QStringLiteral("$DEF_KASSA"), 0, 0, [preferenceId](ArtFnCall &c) {
        // The user's own cash desk comes first.
        db::Query &q = c.Select(QStringLiteral("SELECT KASSA_ID FROM OMA_KASSAD WHERE KAS_KOOD = :KAS_KOOD"));
        q.ParamByName(QStringLiteral("KAS_KOOD")).setValue(c.Module.Main.UserCode.trimmed());
        q.Open();
        const int own = q.IsEmpty() ? 0 : q.Fields(0)->AsInteger();
        // This is kept apart from the id because IsEmpty must be asked before Close, and because a
        // row that was found decides the result even when its id is 0. The preference is used only
        // when the user has no row.
        const bool found = !q.IsEmpty();
        q.Close();
        c.Result.SetInt(found ? own : preferenceId(&TPreferences::DefaultCashDesk));
    });
}

} // namespace

// The six groups can be added in any order, since none of their names occurs twice. A name that
// did would silently keep only the handler added last.
void kanne::AddArticleFunctions(TFuncTable &t)
{
    AddArticleDataFunctions(t);
    AddLandedCostFunctions(t);
    AddPriceFunctions(t);
    AddWarehouseAndBatchFunctions(t);
    AddStockCostFunctions(t);
    AddWorkplaceDefaultFunctions(t);
}
