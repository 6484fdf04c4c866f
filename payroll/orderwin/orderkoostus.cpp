/*
 * Turns the unpaid sums of confirmed pay cards into pay orders, in three steps that share the list
 * Read. Taida fills Read with the sum lines sorted by currency and person, each group followed by
 * its totals; SeaMaksame records the amounts to pay and keeps lines and totals in agreement;
 * Koosta walks the lines and saves an order for each run of the same person and currency. The free
 * functions recount what cards have been paid from the stored order rows, so Koosta calls one
 * after each save, inside that order's own transaction.
 */
#include "payroll/orderwin/orderkoostus.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/tradelookups.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <memory>

namespace orderwin
{

// Rounds each part on its own, then puts the difference on the part with the largest share by
// absolute value. 100 over shares 1, 1, 1 gives 33.33 three times, 99.99 together, so the missing
// 0.01 makes the first part 33.34. No shares give an empty list.
QList<double> JaotaSumma(double summa, const QList<double> &osad)
{
    QList<double> tulem;
    const double kokku = RoundMoney(summa);
    double alus = 0;
    for (double o : osad)
        alus += o;
    int suurim = -1;
    double jaotatud = 0;
    for (int i = 0; i < osad.size(); ++i) {
        // Shares that add up to zero cannot be divided by; every part is then 0 here and the
        // correction after the loop puts the whole amount on one part.
        const double osa = alus == 0 ? 0 : RoundMoney(osad[i] * summa / alus);
        tulem << osa;
        jaotatud += osa;
        // The strict comparison keeps the first of equal shares, so the same input gives the same
        // split each time.
        if (suurim < 0 || std::abs(osad[i]) > std::abs(osad[suurim])) suurim = i;
    }
    if (suurim >= 0) tulem[suurim] = RoundMoney(tulem[suurim] + kokku - jaotatud);
    return tulem;
}

// The checks run in order and the first failure is the one reported; the later comparisons rely on
// the document and payment dates having been found valid. The planned date may be missing, and
// equal dates pass. Koosta does not call this itself, so the caller has to do it beforehand.
QString KontrolliKuupaevi(const QDate &dok, const QDate &makse, const QDate &maksta)
{
    if (!dok.isValid()) return _(QStringLiteral("Dokumendi kuupäev on kohustuslik!"));
    if (!makse.isValid()) return _(QStringLiteral("Maksekuupäev on kohustuslik!"));
    if (dok > makse) return _(QStringLiteral("Maksekuupäev ei saa olla väiksem dokumendi kuupäevast!"));
    // Only the pair that straddles the year change is refused: a document in 2010 with a payment
    // in 2011 fails, while both in 2010 or both in 2011 pass.
    if (dok.year() <= 2010 && makse.year() >= 2011)
        return _(QStringLiteral("Maksekuupäev aastas 2011 nõuab et ka dokumendi kuupäev oleks aastas 2011!"));
    if (maksta.isValid() && maksta > makse)
        return _(QStringLiteral("Plaaniline maksekuupäev ei saa olla tegelikust maksekuupäevast suurem!"));
    return QString();
}

TPalgaOrderideKoostaja::TPalgaOrderideKoostaja(TdmTooPalkFirma &palk)
    : m_palk(palk)
{
}

namespace
{

// What Taida needs of a pay kind: its name for display, and the flag that keeps lines of that kind
// out of the list.
struct TTasuliik {
    QString nimi;
    bool potentsiaalne = false;
};

// The pay kinds are the installation's, in the common database.
QHash<QString, TTasuliik> tasuliigid(TdmTolvarMainData &main)
{
    QHash<QString, TTasuliik> liigid;
    db::Transaction &common = main.TradeLookups->trMaksustamine;
    common.ensureStarted();
    db::SqlStatement s(&common);
    s.setSQL(QStringLiteral("select TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, COALESCE(POTENTSIAALNE, 0) "
                            "from TOOTASU_LIIGID_SISE"));
    // Codes are trimmed here and again where Taida looks them up; padding left on either side
    // would make the lookup miss. A missed code yields an empty name and counts as not potential,
    // so its line stays listed.
    for (s.ExecQuery(); !s.Eof(); s.Next())
        liigid.insert(s.AsString(0).trimmed(), { s.AsString(1).trimmed(), s.AsInteger(2) != 0 });
    s.Close();
    return liigid;
}

} // namespace

// Builds the list in one pass over the sorted query, closing a total line whenever the person or
// currency changes. Amounts chosen earlier are lost, because every line is created anew with
// maksame empty.
void TPalgaOrderideKoostaja::Taida()
{
    Read.clear();
    // Extending an existing order needs one chosen person; without one the order id is dropped and
    // Koosta makes new orders.
    if (IsikId < 1) OrderHeadId = 0;
    const QHash<QString, TTasuliik> liigid = tasuliigid(m_palk.Main());
    db::Transaction t(&m_palk.Main().dbFirma);
    t.ensureStarted();
    db::SqlStatement s(&t);
    QString sql = QStringLiteral(
        "select K.VAL_KOOD, H.I_K_ID, I.ISIK_KOGUNIMI, I.I_K_VERSIOON, K.TOOTASU_LIIGID_KOOD, "
        "K.TOOTASU_LIIK_ALUS, H.P_PER_ID, COALESCE(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS), "
        "COALESCE(H.P_PER_LOPP_ERI, P.P_PER_LOPP), K.ARVESTATUD_VAL, K.MAKSTUD_VAL, H.PALGA_AK_NR, "
        "H.PALGA_AK_HEAD_ID, H.VERSIOON, K.PALGA_AK_KOOND_ID, K.OBJKL_KOOD, K.PROJEKT_ID, K.LEPING_ID\n"
        "from PALGA_AK_KOOND K\n"
        "join PALGA_AK_HEAD H on H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID\n"
        "left join ISIKUTE_POHI I on I.I_K_ID = H.I_K_ID\n"
        "left join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID\n"
        "where H.STATE = 0 and H.KINNITATUD is not null and K.ARVESTATUD_VAL <> K.MAKSTUD_VAL");
    const QString valuuta = Valuuta.trimmed();
    // Each optional condition is added under the same test that later binds its parameter; the two
    // tests have to stay alike.
    if (!valuuta.isEmpty()) sql += QStringLiteral(" and K.VAL_KOOD = :VAL_KOOD");
    if (IsikId != 0) sql += QStringLiteral(" and H.I_K_ID = :I_K_ID");
    // The totals depend on currency being sorted first and person second. With another order a
    // person's lines would fall into several groups, each with its own total, and Koosta would
    // split them over several orders.
    sql += QStringLiteral(
        "\norder by K.VAL_KOOD, H.I_K_ID, H.P_PER_ID, K.TOOTASU_LIIGID_KOOD, K.TOOTASU_LIIK_ALUS");
    s.setSQL(sql);
    if (!valuuta.isEmpty()) s.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(valuuta);
    if (IsikId != 0) s.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(IsikId);

    TVaheRida isik, val;
    bool onIsik = false;
    // Writes the open person's total and adds it to the currency's. The flag makes a second call
    // harmless, which matters because closing a currency closes the person as well.
    const auto lopetaIsik = [&] {
        if (!onIsik) return;
        isik.tyyp = IsikKokku;
        isik.tasuliigiNimi = _(QStringLiteral("KOKKU:"));
        Read << isik;
        val.arvestatud += isik.arvestatud;
        val.makstud += isik.makstud;
        onIsik = false;
    };
    // The person goes first, so that the last person's sums are in the currency total before it is
    // written. A null currency code means that no line has been read since the last total, and
    // nothing is written.
    const auto lopetaValuuta = [&] {
        lopetaIsik();
        if (val.valKood.isNull()) return;
        val.tyyp = ValuutaKokku;
        val.isikNimi = _(QStringLiteral("KOKKU:"));
        Read << val;
        val = TVaheRida();
    };
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        const QString kind = s.AsString(4).trimmed();
        // Skipped before any grouping, so a person with nothing but potential kinds gets no total
        // line either.
        if (liigid.value(kind).potentsiaalne) continue;
        TVaheRida r;
        r.valKood = s.AsString(0).trimmed();
        r.ikId = s.AsInteger(1);
        r.isikNimi = s.IsNull(2) ? QString() : s.AsString(2).trimmed();
        r.ikVersioon = s.IsNull(3) ? 0 : s.AsInteger(3);
        r.tasuliik = kind;
        r.tasuliigiNimi = liigid.value(kind).nimi;
        r.alus = s.IsNull(5) ? QString() : s.AsString(5).trimmed();
        r.alusNimi = r.alus.isEmpty() ? QString() : liigid.value(r.alus).nimi;
        r.pPerId = s.IsNull(6) ? 0 : s.AsInteger(6);
        if (!s.IsNull(7)) r.perAlgus = s.AsDate(7);
        if (!s.IsNull(8)) r.perLopp = s.AsDate(8);
        r.arvestatud = s.AsFloat(9);
        r.makstud = s.AsFloat(10);
        r.akNr = s.AsInteger(11);
        r.akHeadId = s.AsInteger(12);
        r.akVersioon = s.AsInteger(13);
        r.akKoondId = s.AsInteger(14);
        r.objkl = s.IsNull(15) ? QString() : s.AsString(15).trimmed();
        r.projekt = s.Value(16);
        r.leping = s.Value(17);
        // Currency is tested before person: one person with sums in two currencies gets a separate
        // total in each, although the id has not changed.
        if (!val.valKood.isNull() && val.valKood != r.valKood) lopetaValuuta();
        if (onIsik && isik.ikId != r.ikId) lopetaIsik();
        if (val.valKood.isNull()) val.valKood = r.valKood;
        if (!onIsik) {
            // The total carries the currency and person id of its lines; SeaMaksameSumma and
            // uuendaKokku find the lines and totals that belong together by these two.
            isik = TVaheRida();
            isik.valKood = r.valKood;
            isik.ikId = r.ikId;
            isik.ikVersioon = r.ikVersioon;
            isik.isikNimi = r.isikNimi;
            onIsik = true;
        }
        isik.arvestatud += r.arvestatud;
        isik.makstud += r.makstud;
        Read << r;
    }
    s.Close();
    // No following line closes the last group, so it is closed here; with an empty result this
    // adds nothing.
    lopetaValuuta();
    t.Commit();
}

// Turns the text into an amount and leaves the storing and spreading to SeaMaksameSumma. With 80
// left to pay, "100" becomes 80, "12,5" becomes 12.50, and "-5" or "abc" returns false with the
// line untouched.
bool TPalgaOrderideKoostaja::SeaMaksame(int rida, const QString &tekst)
{
    if (rida < 0 || rida >= Read.size()) return false;
    const TVaheRida &r = Read[rida];
    const QString t = tekst.trimmed();
    double uus = 0;
    if (t.compare(_(QStringLiteral("kõik")), Qt::CaseInsensitive) == 0)
        uus = r.jaak();
    else if (t.isEmpty() || t.compare(_(QStringLiteral("ei maksa")), Qt::CaseInsensitive) == 0)
        uus = 0;
    else {
        bool ok = false;
        const QString normal
            = TFieldHandlers::NormalizeDecimalText(t).replace(QLatin1Char(','), QLatin1Char('.'));
        uus = normal.toDouble(&ok);
        if (!ok || uus < 0) return false;
        uus = std::min(uus, r.jaak());
    }
    uus = RoundMoney(uus);
    // An exact comparison works because stored amounts are rounded the same way. A first 0 on a
    // line without an amount still counts as a change, as empty and 0 differ.
    if (r.maksame.has_value() && *r.maksame == uus) return false;
    SeaMaksameSumma(rida, uus);
    return true;
}

// Takes the amount as given: neither the row index nor the upper limit is checked here, unlike in
// SeaMaksame. The reference into Read is held throughout, so nothing below may add or remove
// lines.
void TPalgaOrderideKoostaja::SeaMaksameSumma(int rida, double summa)
{
    TVaheRida &r = Read[rida];
    r.maksame = RoundMoney(summa);
    const QString val = r.valKood;
    // Spreads the amount of a total over the lines under it by what each
    // has left to pay.
    const auto jaota = [this](double amount, const QList<int> &lines) {
        QList<double> jaagid;
        for (int i : lines)
            jaagid << Read[i].jaak();
        const QList<double> osad = JaotaSumma(amount, jaagid);
        for (int k = 0; k < lines.size(); ++k)
            Read[lines[k]].maksame = osad[k];
    };
    // Filters by currency too, since the same person can have lines under another currency's
    // total.
    const auto isikuRead = [this, &val](int ikId) {
        QList<int> lines;
        for (int i = 0; i < Read.size(); ++i)
            if (Read[i].tyyp == Summa && Read[i].valKood == val && Read[i].ikId == ikId) lines << i;
        return lines;
    };
    if (r.tyyp == IsikKokku) {
        jaota(*r.maksame, isikuRead(r.ikId));
    } else if (r.tyyp == ValuutaKokku) {
        // The orders first, then each order's lines: every order adds up
        // to its share of the total and the lines to their order.
        QList<int> isikud;
        for (int i = 0; i < Read.size(); ++i)
            if (Read[i].tyyp == IsikKokku && Read[i].valKood == val) isikud << i;
        // With 300 and 100 left for two persons, 100 for the currency gives them 75 and 25; the
        // loop below then splits the 75 and the 25 over each person's own lines.
        jaota(*r.maksame, isikud);
        for (int i : isikud)
            jaota(*Read[i].maksame, isikuRead(Read[i].ikId));
    }
    uuendaKokku(val);
}

// Uses the same test by which Koosta picks its lines, so the two have to change together.
bool TPalgaOrderideKoostaja::OnMidagiMaksta() const
{
    for (const TVaheRida &r : Read)
        if (r.tyyp == Summa && r.maksameVaart() != 0) return true;
    return false;
}

// Adds the totals up from the sum lines, within one currency. Lines without an amount are left
// out, and a total whose lines all lack one stays empty instead of turning to 0.
void TPalgaOrderideKoostaja::uuendaKokku(const QString &valKood)
{
    QHash<int, double> isikud;
    double kokku = 0;
    bool onMidagi = false;
    for (const TVaheRida &r : Read)
        if (r.tyyp == Summa && r.valKood == valKood && r.maksame.has_value()) {
            isikud[r.ikId] += *r.maksame;
            kokku += *r.maksame;
            onMidagi = true;
        }
    for (TVaheRida &r : Read) {
        if (r.valKood != valKood) continue;
        if (r.tyyp == IsikKokku && isikud.contains(r.ikId)) r.maksame = RoundMoney(isikud.value(r.ikId));
        if (r.tyyp == ValuutaKokku && onMidagi) r.maksame = RoundMoney(kokku);
    }
}

namespace
{

// What the valid orders' rows of a card's number pay of each of its sums.
const char kMakstud[]
    = "update PALGA_AK_KOOND K set K.MAKSTUD_VAL = COALESCE((select SUM(R.SUM_PALGA_AK_VAL)\n"
      "  from PALGAORDERI_READ R join PALGAORDERI_HEAD O on O.PALGAORDERI_HEAD_ID = R.PALGAORDERI_HEAD_ID\n"
      "  join PALGA_AK_HEAD H on H.PALGA_AK_HEAD_ID = K.PALGA_AK_HEAD_ID\n"
      "  where O.STATE in (0, 3) and R.PALGA_AK_NR = H.PALGA_AK_NR\n"
      "    and R.TOOTASU_LIIGID_KOOD = K.TOOTASU_LIIGID_KOOD\n"
      "    and COALESCE(R.PALGA_AK_VAL_KOOD, '') = COALESCE(K.VAL_KOOD, '')\n"
      "    and COALESCE(R.TOOTASU_LIIK_ALUS, '') = COALESCE(K.TOOTASU_LIIK_ALUS, '')\n"
      "    and COALESCE(R.OBJKL_KOOD, '') = COALESCE(K.OBJKL_KOOD, '')\n"
      "    and COALESCE(R.PROJEKT_ID, 0) = COALESCE(K.PROJEKT_ID, 0)\n"
      "    and COALESCE(R.LEPING_ID, 0) = COALESCE(K.LEPING_ID, 0)), 0)\n";

} // namespace

// Counts from the order rows afresh instead of adding a difference, so repeating it does no harm.
// It runs in the caller's transaction, sees the rows just saved there, and leaves the commit to
// the caller.
void UuendaMakstud(db::Transaction &t, int akHeadId)
{
    db::SqlStatement s(&t);
    // The shared update text has no outer condition of its own; without the one appended here it
    // would recount every card in the table.
    s.setSQL(QLatin1String(kMakstud) + QStringLiteral("where K.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID"));
    s.ParamByName(QStringLiteral("PALGA_AK_HEAD_ID")).setAsInteger(akHeadId);
    s.ExecQuery();
    s.Close();
}

// The order's state is not tested when its cards are looked up, so cards of an order that no
// longer counts are found too and their paid sums go down. Only card heads with STATE 0 are
// updated.
void UuendaOrderiKaardid(db::Transaction &t, int palgaOrderNr)
{
    db::SqlStatement s(&t);
    s.setSQL(QLatin1String(kMakstud)
        + QStringLiteral(
            "where K.PALGA_AK_HEAD_ID in (select C.PALGA_AK_HEAD_ID from PALGA_AK_HEAD C where "
            "C.STATE = 0 and C.PALGA_AK_NR in (select R.PALGA_AK_NR from PALGAORDERI_READ R join "
            "PALGAORDERI_HEAD O on O.PALGAORDERI_HEAD_ID = R.PALGAORDERI_HEAD_ID where "
            "O.PALGAORDERI_NR = :PALGAORDERI_NR))"));
    s.ParamByName(QStringLiteral("PALGAORDERI_NR")).setAsInteger(palgaOrderNr);
    s.ExecQuery();
    s.Close();
}

// Groups neighbouring lines, so it relies on the sorting done by Taida. Read is not changed: call
// Taida again afterwards, or a second call would pay the same amounts once more.
QList<int> TPalgaOrderideKoostaja::Koosta(
    const TKuupaevad &kuup, const std::function<void(int akHeadId)> &kaartMuutus)
{
    QList<int> tehtud;
    std::unique_ptr<TdmPalgaOrder> order;
    QList<int> kaardid;
    int ikId = 0;
    QString val;
    TdmTolvarMainData &main = m_palk.Main();
    // Finishes the open order, if there is one. The recount reads stored rows and so must follow
    // Save; the callback comes after the commit, when the new paid sums are in the database.
    const auto lopeta = [&] {
        if (!order) return;
        order->ArvutaMaksud();
        if (!order->Save()) throw EAppError(order->ViimaneViga);
        // The cards' paid sums move with the order, in its unit of work.
        for (int card : kaardid)
            UuendaMakstud(order->trTrans, card);
        order->trTrans.Commit();
        tehtud << order->PalgaOrderiHeadId;
        if (kaartMuutus)
            for (int card : kaardid)
                kaartMuutus(card);
        kaardid.clear();
        order.reset();
    };
    try {
        for (const TVaheRida &r : Read) {
            if (r.tyyp != Summa || r.maksameVaart() == 0) continue;
            if (!order || r.ikId != ikId || r.valKood != val) {
                // Saves the previous person's or currency's order before its variables are
                // overwritten.
                lopeta();
                ikId = r.ikId;
                val = r.valKood;
                order = std::make_unique<TdmPalgaOrder>(m_palk);
                order->PalgaOrderiHeadId = OrderHeadId > 0 ? OrderHeadId : -1;
                order->Open(OrderHeadId <= 0);
                db::DataSet &h = order->quPalgaOrdHead;
                if (OrderHeadId > 0) {
                    if (!order->BeginChange())
                        throw EAppError(_(QStringLiteral("Dokument ei ole muutmise seisus!")));
                } else {
                    order->New();
                    if (h.State() == db::DataSetState::Browse) h.Edit();
                    h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(r.ikId);
                    h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(r.pPerId);
                    const QDateTime paev(kuup.makse, QTime(0, 0));
                    // The header takes the currency valid on the payment date, which may differ
                    // from the card's. Grouping still goes by the card's own code.
                    h.FieldByName(QStringLiteral("VAL_KOOD"))
                        ->setAsString(main.IsCurrencyValid(r.valKood, paev)
                                ? r.valKood
                                : main.CurrentCurrency(r.valKood, kuup.makse));
                    h.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(kuup.dok);
                    if (kuup.maksta.isValid())
                        h.FieldByName(QStringLiteral("MAKSTA_KUUP"))->setAsDate(kuup.maksta);
                    if (kuup.makse.isValid())
                        h.FieldByName(QStringLiteral("MAKSE_KUUP"))->setAsDate(kuup.makse);
                    h.Post();
                }
            }
            db::DataSet &h = order->quPalgaOrdHead;
            const db::Field *perId = h.FieldByName(QStringLiteral("P_PER_ID"));
            // Lines come sorted by period id, so one order may meet several periods. An order in
            // January moves to February on meeting a February line, while a December line is added
            // without moving it.
            if (r.pPerId != 0 && (perId->IsNull() || perId->AsInteger() != r.pPerId)) {
                // A later period moves the order to it; an earlier one
                // leaves the order where it is.
                const db::Field *algus = h.FindField(QStringLiteral("P_PER_ALGUS"));
                if (algus && !algus->IsNull() && r.perAlgus.isValid() && r.perAlgus >= algus->AsDate()) {
                    h.Edit();
                    h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(r.pPerId);
                    h.Post();
                    // Reads the header again so that the next line is compared with the start of
                    // the new period.
                    h.Refresh();
                }
            }
            db::DataSet &rows = order->quPalgaOrdRead;
            rows.Append();
            rows.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(r.tasuliik);
            // The card's currency, not the header's: the recount matches rows to card sums by this
            // code, together with the kind, base, object, project and contract fields set below.
            rows.FieldByName(QStringLiteral("PALGA_AK_VAL_KOOD"))->setAsString(r.valKood);
            rows.FieldByName(QStringLiteral("SUM_PALGA_AK_VAL"))->setAsFloat(r.maksameVaart());
            rows.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(r.akNr);
            if (!r.alus.isEmpty()) rows.FieldByName(QStringLiteral("TOOTASU_LIIK_ALUS"))->setAsString(r.alus);
            if (!r.objkl.isEmpty()) rows.FieldByName(QStringLiteral("OBJKL_KOOD"))->setAsString(r.objkl);
            if (!r.projekt.isNull()) rows.FieldByName(QStringLiteral("PROJEKT_ID"))->setValue(r.projekt);
            if (!r.leping.isNull()) rows.FieldByName(QStringLiteral("LEPING_ID"))->setValue(r.leping);
            rows.Post();
            // Several lines may come from one card; it is recounted and reported once per order.
            if (!kaardid.contains(r.akHeadId)) kaardid << r.akHeadId;
        }
        // The last order has no following line to finish it.
        lopeta();
    } catch (...) {
        // The order being built is not kept; the ones finished are.
        if (order) {
            if (order->trTrans.InTransaction()) order->trTrans.Rollback();
            order.reset();
        }
        // The caller gets the error instead of the list of ids; for orders already committed, the
        // callback is the only notice it has had.
        throw;
    }
    return tehtud;
}

} // namespace orderwin
