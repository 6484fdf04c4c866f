/*
 * Taida loads open pay orders into Maksed, and nearly every other method works on that list in
 * memory: grouping it, changing rows by index, or writing a payment file from it. Row indexes,
 * such as those PangaRead and SummaRead return, hold only until the next Taida. The setters change
 * the current values and leave the loaded ones beside them, so onMuudetud can tell which rows
 * differ. A file export changes rows in memory too; Kinnita alone carries changes to the database,
 * one order at a time. Ylekanne's number counter lives across loads and moves on with each
 * numbered file.
 */
#include "payroll/payorders/palgamaksmine.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/payments/paymentorderfile.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/paydata/paysettings.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/columns.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QHash>
#include <memory>

QString MakseSeisundText(int seisund)
{
    // A state outside the three known ones shows as its bare number, so an unexpected database
    // value stays visible in the grid.
    switch (seisund) {
    case MakseMaksmata:
        return _(QStringLiteral("Pole makstud"));
    case MakseToos:
        return _(QStringLiteral("Makse töös"));
    case MakseTeostatud:
        return _(QStringLiteral("Makse teostatud"));
    default:
        return QString::number(seisund);
    }
}

QString YlekSulasText(int viis)
{
    switch (viis) {
    case 0:
        return _(QStringLiteral("Ülekandega"));
    case 1:
        return _(QStringLiteral("Sularahas"));
    case -1:
        return _(QStringLiteral("KOKKU:"));
    default:
        return QString::number(viis);
    }
}

QString TIsikuPalgakonto::naita() const
{
    return kontoNr.trimmed().isEmpty() ? iban.trimmed() : kontoNr.trimmed();
}

// A single account is taken without any choice. With several, valitudKonto decides, and its
// starting value -1 gives null. With none the result is null too, so callers must test it or have
// checked the row beforehand. The pointer leads into kontod and holds only while that list is
// unchanged.
const TIsikuPalgakonto *TPalgaMakse::konto() const
{
    if (kontod.size() == 1) return &kontod.front();
    if (valitudKonto >= 0 && valitudKonto < kontod.size()) return &kontod[valitudKonto];
    return nullptr;
}

// Compares the current values with those kept at load. Texts are compared trimmed, so "12 "
// against a loaded "12" is no change and causes no write. Setting a value and then setting it back
// makes the row unchanged again.
bool TPalgaMakse::onMuudetud() const
{
    return seisund != seisundAlg || pkontoId != pkontoIdAlg || vmDokNr.trimmed() != vmDokNrAlg.trimmed()
        || vmDokNimi.trimmed() != vmDokNimiAlg.trimmed() || vmDokKuup != vmDokKuupAlg;
}

TdmPalgaMaksmine::TdmPalgaMaksmine(TdmTooPalkFirma &palk)
    : m_palk(palk)
{
    // These names are what SeaVmDokAttr falls back to when its caller gives no name, chosen by the
    // row's payment way.
    Ylekanne.vmDokNimi = QStringLiteral("Mk");
    Sularaha.vmDokNimi = QStringLiteral("Kvo");
}

namespace
{

// The orders and, joined, every salary account of the person open on the
// payment date: an order comes once per such account.
const char *const kMaksedSql
    = "SELECT H.VAL_KOOD, H.MAKSE_KUUP, H.PALGAORDERI_HEAD_ID, H.VERSIOON AS PALGAORDERI_VERSIOON, "
      "H.VALJA_MAKSTA, H.PALGAORDERI_NR, H.I_K_ID, P.ISIK_KOGUNIMI, P.I_K_VERSIOON, "
      "COALESCE(H.MAKSE_YLEK_SULAS, K.PALK_YLEK_SULAS) AS PALK_YLEK_SULAS, A.I_PK_ID, A.PANK_ID, "
      "B.PANGA_NIMI, B.PANGA_KOOD, B.RIIGI_KOOD AS PANGA_RIIGI_KOOD, B.BIC AS PANGA_BIC, "
      "A.I_PK_PKONTO_NR, A.I_PK_IBAN, A.I_PK_OMANIK_ERI, H.MAKSE_SEISUND, H.OMA_PKONTO_ID AS PKONTO_ID, "
      "H.VM_DOK_NIMI, H.VM_DOK_NR, H.VM_DOK_KUUP "
      "FROM PALGAORDERI_HEAD H "
      "LEFT JOIN ISIKUTE_POHI P ON P.I_K_ID = H.I_K_ID "
      "LEFT JOIN ISIKU_KAARDID K ON K.I_K_ID = H.I_K_ID AND K.VERSIOON = P.I_K_VERSIOON "
      "LEFT JOIN ISIKU_PANGAKONTO A ON A.I_K_ID = H.I_K_ID AND A.I_PK_ON_PALGAKONTO = 1 "
      "  AND A.I_PK_ALATES_KUUP <= H.MAKSE_KUUP AND (A.I_PK_KUNI_KUUP IS NULL OR A.I_PK_KUNI_KUUP >= "
      "H.MAKSE_KUUP) "
      "LEFT JOIN PANGAD B ON B.PANK_ID = A.PANK_ID "
      "WHERE H.STATE = 0 AND H.MAKSE_SEISUND <= 1 %1 "
      "ORDER BY H.VAL_KOOD, 10, H.MAKSE_KUUP, H.PALGAORDERI_NR, A.I_PK_ID";

} // namespace

// Rereads the company's own accounts, keeping those whose link kind has LUBATUD_ARVEL above 0.
// Pointers got earlier from OmaKonto are void after this.
void TdmPalgaMaksmine::loeOmadKontod()
{
    OmadKontod.clear();
    db::SqlStatement q(&m_palk.GetTransaction());
    q.setSQL(QStringLiteral(
        "SELECT PK.PKONTO_ID, PK.PKONTO_NR, PK.IBAN, P.BIC, P.PANGA_KOOD, P.PANGA_NIMI FROM PANGAKONTOD PK "
        "JOIN PANGAKONTO_LIIK L ON L.PK_LIIK_KOOD = PK.PK_LIIK_KOOD LEFT JOIN PANGAD P ON P.PANK_ID = "
        "PK.PANK_ID WHERE L.LUBATUD_ARVEL > 0 ORDER BY PK.PKONTO_ID"));
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        TOmaPangakonto k;
        k.pkontoId = db::col::integer(q, "PKONTO_ID");
        k.kontoNr = db::col::text(q, "PKONTO_NR").trimmed();
        k.iban = db::col::text(q, "IBAN").trimmed();
        k.bic = db::col::text(q, "BIC").trimmed();
        k.pangaKood = db::col::text(q, "PANGA_KOOD").trimmed();
        k.pangaNimi = db::col::text(q, "PANGA_NIMI").trimmed();
        // The display name prefers the account number: number "123" at bank "Pank" gives "123,
        // Pank", and the IBAN takes the number's place when that is empty.
        k.nimi = (k.kontoNr.isEmpty() ? k.iban : k.kontoNr) + QStringLiteral(", ") + k.pangaNimi;
        OmadKontod << k;
    }
    q.Close();
}

// Null when the id is not among the loaded accounts, which covers both a row with no own account
// (0) and an account the loading query left out.
const TOmaPangakonto *TdmPalgaMaksmine::OmaKonto(int pkontoId) const
{
    for (const TOmaPangakonto &k : OmadKontod)
        if (k.pkontoId == pkontoId) return &k;
    return nullptr;
}

QString TdmPalgaMaksmine::selgitus(int headId, const QString &valKood)
{
    // The pay kinds' names are the installation's, in the common database;
    // an order row without a card text shows the kind's code then.
    db::SqlStatement q(&m_palk.GetTransaction());
    // The currency is matched in the join condition, not in WHERE: an order row without a card
    // text in that currency must survive the left join, so that COALESCE can fall back to the
    // code. DISTINCT keeps a text shared by several rows from being repeated in the explanation.
    q.setSQL(QStringLiteral(
        "SELECT DISTINCT COALESCE(NULLIF(TRIM(R.SELGITUS), ''), POR.TOOTASU_LIIGID_KOOD) FROM "
        "PALGAORDERI_READ POR LEFT JOIN PALGA_AK_HEAD AK ON AK.PALGA_AK_NR = POR.PALGA_AK_NR AND AK.STATE "
        "IN (0, 4) LEFT JOIN PALGA_AK_READ R ON R.PALGA_AK_HEAD_ID = AK.PALGA_AK_HEAD_ID AND "
        "R.TOOTASU_LIIGID_KOOD = POR.TOOTASU_LIIGID_KOOD AND R.VAL_KOOD = :VAL_KOOD WHERE "
        "POR.PALGAORDERI_HEAD_ID = :ID"));
    q.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(valKood);
    q.ParamByName(QStringLiteral("ID")).setAsInteger(headId);
    QString result;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        result = TdmTooPalkFirma::JoinNonEmpty(result, q.AsString(0).trimmed(), QStringLiteral(", "));
    q.Close();
    return result;
}

// Rebuilds Maksed from nothing, so unsaved changes and chosen accounts are lost; a caller that
// wants to keep them must run Kinnita or ask OnMuudetud first. Without a date, orders lacking a
// payment date are listed too, but they join no salary account, since the validity test compares
// against that date.
void TdmPalgaMaksmine::Taida(const std::optional<QDate> &kuup, bool kuniKaasa)
{
    Maksed.clear();
    ViimaneFail.clear();
    loeOmadKontod();
    db::SqlStatement q(&m_palk.GetTransaction());
    // The date condition goes into the statement only when a day is given, so the KUUP parameter
    // exists, and is bound below, only then.
    q.setSQL(QString::fromLatin1(kMaksedSql)
                 .arg(kuup ? (kuniKaasa ? QStringLiteral("AND H.MAKSE_KUUP <= :KUUP")
                                        : QStringLiteral("AND H.MAKSE_KUUP = :KUUP"))
                           : QString()));
    if (kuup) q.ParamByName(QStringLiteral("KUUP")).setAsDate(*kuup);
    // Maps an order to its index in Maksed. An index stays right while the list grows, where a
    // pointer to an element could be left dangling by a reallocation.
    QHash<int, int> rowOfHead;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const int head = db::col::integer(q, "PALGAORDERI_HEAD_ID");
        TIsikuPalgakonto konto;
        // The accounts come by a left join: a null I_PK_ID means that the person has no salary
        // account open on the day. The order is still listed, with kontod empty, and SeaSeisund
        // later refuses to mark it as a transfer.
        const bool onKonto = !q.IsNull(QStringLiteral("I_PK_ID"));
        if (onKonto) {
            konto.pankId = db::col::integer(q, "PANK_ID");
            konto.pangaNimi = db::col::text(q, "PANGA_NIMI").trimmed();
            konto.pangaKood = db::col::text(q, "PANGA_KOOD").trimmed();
            konto.pangaRiik = db::col::text(q, "PANGA_RIIGI_KOOD").trimmed();
            konto.pangaBic = db::col::text(q, "PANGA_BIC").trimmed();
            konto.kontoNr = db::col::text(q, "I_PK_PKONTO_NR").trimmed();
            konto.iban = db::col::text(q, "I_PK_IBAN").trimmed();
            konto.omanikEri = db::col::text(q, "I_PK_OMANIK_ERI").trimmed();
        }
        // A second account of the same order is kept on the order's one row,
        // so that neither the sums nor a payment file take the order twice.
        if (const auto found = rowOfHead.constFind(head); found != rowOfHead.constEnd()) {
            if (onKonto) Maksed[*found].kontod << konto;
            continue;
        }
        // Made on the order's first result row only. An order with two open accounts gives two
        // result rows but one TPalgaMakse with two entries in kontod, and mituKontot holds until
        // ValiKonto picks one.
        TPalgaMakse m;
        m.headId = head;
        m.versioon = db::col::integer(q, "PALGAORDERI_VERSIOON");
        m.orderNr = db::col::integer(q, "PALGAORDERI_NR");
        m.isikId = db::col::integer(q, "I_K_ID");
        m.isikVersioon = db::col::integer(q, "I_K_VERSIOON");
        m.isik = db::col::text(q, "ISIK_KOGUNIMI").trimmed();
        m.valKood = db::col::text(q, "VAL_KOOD").trimmed();
        m.makseKuup = q.AsDate(QStringLiteral("MAKSE_KUUP"));
        m.valjaMaksta = q.AsFloat(QStringLiteral("VALJA_MAKSTA"));
        m.ylekSulas = db::col::integer(q, "PALK_YLEK_SULAS");
        if (onKonto) m.kontod << konto;
        // Each editable value is stored twice, current and as loaded. A new editable field needs
        // the same pair and a place in onMuudetud, or Kinnita would pass over its changes.
        m.seisund = m.seisundAlg = db::col::integer(q, "MAKSE_SEISUND");
        m.pkontoId = m.pkontoIdAlg = db::col::integer(q, "PKONTO_ID");
        m.vmDokNr = m.vmDokNrAlg = db::col::text(q, "VM_DOK_NR").trimmed();
        m.vmDokNimi = m.vmDokNimiAlg = db::col::text(q, "VM_DOK_NIMI").trimmed();
        if (!q.IsNull(QStringLiteral("VM_DOK_KUUP")))
            m.vmDokKuup = m.vmDokKuupAlg = q.AsDate(QStringLiteral("VM_DOK_KUUP"));
        rowOfHead.insert(head, int(Maksed.size()));
        Maksed << m;
    }
    q.Close();
    // The explanations are read once the main query is closed, with one further query for each
    // order.
    for (TPalgaMakse &m : Maksed)
        m.selgitus = selgitus(m.headId, m.valKood);
}

// Uses the same state conditions as the main query, so each day offered here has at least one
// order when Taida is called for exactly that day.
QList<QDate> TdmPalgaMaksmine::MakseKuupaevad()
{
    QList<QDate> days;
    db::SqlStatement q(&m_palk.GetTransaction());
    q.setSQL(QStringLiteral("SELECT DISTINCT MAKSE_KUUP FROM PALGAORDERI_HEAD WHERE STATE = 0 AND "
                            "MAKSE_SEISUND <= 1 AND MAKSE_KUUP IS NOT NULL ORDER BY 1"));
    for (q.ExecQuery(); !q.Eof(); q.Next())
        days << q.AsDate(0);
    q.Close();
    return days;
}

// Adds up the rows by currency, payment way and own account. For example, unpaid cash of 20, an
// unpaid transfer of 100 and one of 50 in progress from the same account, all in one currency,
// give two entries: cash with maksmata 20, then the account with maksmata 100 and makseToos 50.
QList<TOmaPKontoSumma> TdmPalgaMaksmine::Summad() const
{
    QList<TOmaPKontoSumma> sums;
    for (const TPalgaMakse &m : Maksed) {
        // Cash counts under account 0 whatever pkontoId the row holds, so cash is not split by
        // account. Transfers with no own account are also under 0 but stay apart from cash by
        // ylekSulas. SummaRead repeats this rule and must change with it.
        const int own = m.onSularaha() ? 0 : m.pkontoId;
        auto it = std::find_if(sums.begin(), sums.end(), [&](const TOmaPKontoSumma &s) {
            return s.valKood == m.valKood && s.ylekSulas == m.ylekSulas && s.pkontoId == own;
        });
        if (it == sums.end()) {
            TOmaPKontoSumma s;
            s.valKood = m.valKood;
            s.ylekSulas = m.ylekSulas;
            s.pkontoId = own;
            if (m.onSularaha())
                s.meieKoht = _(QStringLiteral("Sularahas"));
            else if (const TOmaPangakonto *k = OmaKonto(own))
                s.meieKoht = k->nimi;
            else
                s.meieKoht = _(QStringLiteral("(meie pangakonto määramata)"));
            sums << s;
            // Appending may move the list's storage, so the iterator is taken anew before the sums
            // are added through it.
            it = sums.end() - 1;
        }
        if (m.seisund == MakseMaksmata) it->maksmata += m.valjaMaksta;
        if (m.seisund == MakseToos) it->makseToos += m.valjaMaksta;
        if (m.seisund == MakseTeostatud) it->makstud += m.valjaMaksta;
    }
    // Cash first, then the transfers by currency.
    std::stable_sort(sums.begin(), sums.end(),
        [](const TOmaPKontoSumma &a, const TOmaPKontoSumma &b) { return a.ylekSulas > b.ylekSulas; });
    return sums;
}

namespace
{

// The bank a row is grouped under: none for cash, and none while the
// person's account is not chosen.
int pankOf(const TPalgaMakse &m)
{
    const TIsikuPalgakonto *k = m.konto();
    return m.onSularaha() || !k ? 0 : k->pankId;
}

} // namespace

// Groups by currency, payment way and the bank of the account paid to. Transfers whose account is
// missing or not yet chosen gather under bank 0 with empty bank fields, and move to their bank
// once ValiKonto has been called and the sums are made again.
QList<TPangaSumma> TdmPalgaMaksmine::Pangad() const
{
    QList<TPangaSumma> banks;
    for (const TPalgaMakse &m : Maksed) {
        const int bank = pankOf(m);
        auto it = std::find_if(banks.begin(), banks.end(), [&](const TPangaSumma &b) {
            return b.valKood == m.valKood && b.ylekSulas == m.ylekSulas && b.pankId == bank;
        });
        if (it == banks.end()) {
            TPangaSumma b;
            b.valKood = m.valKood;
            b.ylekSulas = m.ylekSulas;
            b.pankId = bank;
            // Cash rows may still have a salary account on file; it is passed over here so that
            // the cash entry doesn't carry the bank of whichever person came first.
            if (const TIsikuPalgakonto *k = m.onSularaha() ? nullptr : m.konto()) {
                b.pangaNimi = k->pangaNimi;
                b.pangaRiik = k->pangaRiik;
                b.pangaBic = k->pangaBic;
            }
            banks << b;
            it = banks.end() - 1;
        }
        it->valjaMaksta += m.valjaMaksta;
    }
    return banks;
}

// Each row's amount is added to the currency's total and to exactly one of its two parts, so the
// total is the transfers plus the cash.
QList<TValuutaSumma> TdmPalgaMaksmine::Valuutad() const
{
    QList<TValuutaSumma> currencies;
    for (const TPalgaMakse &m : Maksed) {
        auto it = std::find_if(currencies.begin(), currencies.end(),
            [&](const TValuutaSumma &v) { return v.valKood == m.valKood; });
        if (it == currencies.end()) {
            currencies << TValuutaSumma { m.valKood };
            it = currencies.end() - 1;
        }
        it->valjaMaksta += m.valjaMaksta;
        (m.onSularaha() ? it->sulas : it->ylekandega) += m.valjaMaksta;
    }
    return currencies;
}

// Finds the rows again by the key Pangad grouped them with, through the same pankOf. An entry made
// before an account was chosen may no longer match its former rows.
QList<int> TdmPalgaMaksmine::PangaRead(const TPangaSumma &pank) const
{
    QList<int> rows;
    for (int i = 0; i < Maksed.size(); ++i) {
        const TPalgaMakse &m = Maksed[i];
        if (m.valKood == pank.valKood && m.ylekSulas == pank.ylekSulas && pankOf(m) == pank.pankId) rows << i;
    }
    return rows;
}

QList<int> TdmPalgaMaksmine::SummaRead(const TOmaPKontoSumma &summa) const
{
    QList<int> rows;
    for (int i = 0; i < Maksed.size(); ++i) {
        const TPalgaMakse &m = Maksed[i];
        if (m.valKood == summa.valKood && m.ylekSulas == summa.ylekSulas
            && (m.onSularaha() ? 0 : m.pkontoId) == summa.pkontoId)
            rows << i;
    }
    return rows;
}

// Rows are judged one by one: those that can take the state get it even when others are refused,
// so the result may be true with a message in teade. In a check, true means that no row was
// refused; otherwise it means that at least one row changed.
bool TdmPalgaMaksmine::SeaSeisund(const QList<int> &read, int seisund, bool ainultKontroll, QString &teade)
{
    bool isikuKontoPuudu = false, omaKontoPuudu = false, muutus = false;
    QStringList mitu;
    for (int i : read) {
        TPalgaMakse &m = Maksed[i];
        // A row already in the state is passed over before any account check, so it neither counts
        // as a change nor brings up a message.
        if (m.seisund == seisund) continue;
        // Accounts matter only for a transfer that is to be in progress or paid. Cash needs none,
        // and a transfer can go back to unpaid without them.
        if (!m.onSularaha() && seisund != MakseMaksmata) {
            // Several open accounts with none chosen are reported by the person's name. The row is
            // left here because konto() is null for it, and it would otherwise also be reported as
            // having no account.
            if (m.mituKontot()) {
                mitu << m.isik;
                continue;
            }
            const bool isikOk = m.konto() && !m.konto()->naita().isEmpty();
            const bool omaOk = m.pkontoId > 0;
            // Both flags are gathered before the row is skipped, so one pass tells the user of a
            // missing recipient account and a missing own account alike.
            isikuKontoPuudu |= !isikOk;
            omaKontoPuudu |= !omaOk;
            if (!isikOk || !omaOk) continue;
        }
        if (!ainultKontroll) {
            m.seisund = seisund;
            muutus = true;
        }
    }
    QStringList lines;
    if (isikuKontoPuudu) lines << _(QStringLiteral("Osadel isikutel on pangakontod määramata!"));
    if (omaKontoPuudu) lines << _(QStringLiteral("Osadel maksetel on meie pangakonto määramata!"));
    if (!mitu.isEmpty())
        lines << _(QStringLiteral("Isikul on mitu kehtivat palgakontot, vali üks: %1"))
                     .arg(mitu.join(QStringLiteral(", ")));
    teade = lines.join(QStringLiteral("\r\n"));
    return ainultKontroll ? lines.isEmpty() : muutus;
}

// Cash rows are left alone, and true means that some row really changed. Whether the account is
// among OmadKontod is not looked at here; EkspordiMakseKorraldused looks it up when a file is
// asked for.
bool TdmPalgaMaksmine::SeaOmaPKonto(const QList<int> &read, int pkontoId)
{
    bool muutus = false;
    for (int i : read) {
        TPalgaMakse &m = Maksed[i];
        if (m.onSularaha() || m.pkontoId == pkontoId) continue;
        m.pkontoId = pkontoId;
        muutus = true;
    }
    return muutus;
}

// rida must be a valid index into Maksed. An indeks outside the person's accounts leaves the
// earlier choice as it was.
void TdmPalgaMaksmine::ValiKonto(int rida, int indeks)
{
    TPalgaMakse &m = Maksed[rida];
    if (indeks >= 0 && indeks < m.kontod.size()) m.valitudKonto = indeks;
}

// Fills the document's number and name together, and its date separately, each only when empty or
// forced. The caller owns loendur: with number generation on and loendur at 12, a row lacking a
// number gets "12" and the counter goes to 13.
bool TdmPalgaMaksmine::SeaVmDokAttr(int rida, const TVmDokSeaded &seaded, int &loendur, bool sundKuup,
    bool sundNr, int noutudSeisund, const QString &nimi)
{
    TPalgaMakse &m = Maksed[rida];
    const bool nr = sundNr || m.vmDokNr.trimmed().isEmpty();
    const bool kuup = sundKuup || !m.vmDokKuup.isValid();
    // This stands before a number is drawn, so a row in another state uses up nothing from the
    // counter. A noutudSeisund of -1 accepts each state.
    if (noutudSeisund != -1 && m.seisund != noutudSeisund) return false;
    if (!nr && !kuup) return false;
    QString number, name;
    if (nr) {
        // A counter of 0 or below counts as none, and the order's own number is used, as it is
        // when generation is off.
        if (seaded.vmDokNrGen && loendur > 0)
            number = QString::number(loendur++);
        else
            number = QString::number(m.orderNr);
        // The fallback name comes from this module's transfer or cash set, not from seaded.
        name = nimi.trimmed().isEmpty() ? (m.onSularaha() ? Sularaha : Ylekanne).vmDokNimi : nimi;
    }
    QDate date;
    if (kuup)
        date = seaded.vmDokKpLiik == 0 ? m.makseKuup : seaded.vmDokKpLiik == 1 ? Tana : seaded.vmDokKpMan;
    // Only the parts that were to be set are compared, so an existing number or date that isn't
    // being replaced cannot count as a change.
    const bool change
        = (nr && (m.vmDokNr.trimmed() != number || m.vmDokNimi != name)) || (kuup && date != m.vmDokKuup);
    if (!change) return false;
    if (nr) {
        m.vmDokNr = number;
        m.vmDokNimi = name;
    }
    if (kuup) m.vmDokKuup = date;
    return true;
}

bool TdmPalgaMaksmine::SeaVmDokAttrKoigile(const QList<int> &read, const TVmDokSeaded &seaded, int &loendur,
    bool sundKuup, bool sundNr, int noutudSeisund, const QString &nimi)
{
    // The |= evaluates the call for each row. A short-circuiting || with any on the left would
    // stop handling rows after the first change. The counter passes by reference from row to row,
    // so numbers follow the order of read.
    bool any = false;
    for (int i : read)
        any |= SeaVmDokAttr(i, seaded, loendur, sundKuup, sundNr, noutudSeisund, nimi);
    return any;
}

// All refusals come before the writer is made, and until the file is saved neither the rows nor
// Ylekanne's counter change, so a failed export can simply be repeated. Rows of read that are
// cash, not unpaid or of another own account are dropped without a message; only when none is left
// is that reported.
bool TdmPalgaMaksmine::EkspordiMakseKorraldused(
    const QList<int> &read, int pkontoId, int format, QString &teade)
{
    teade.clear();
    const TOmaPangakonto *oma = OmaKonto(pkontoId);
    if (!oma) {
        teade = _(QStringLiteral("Meie pangakonto määramata!"));
        return false;
    }
    QList<int> rows;
    for (int i : read)
        if (!Maksed[i].onSularaha() && Maksed[i].seisund == MakseMaksmata && Maksed[i].pkontoId == pkontoId)
            rows << i;
    if (rows.isEmpty()) {
        teade = _(QStringLiteral("Maksmata ülekandeid ei ole!"));
        return false;
    }
    // Every row must be payable before anything is written: the accounts
    // first, as marking them would ask.
    if (!SeaSeisund(rows, MakseToos, true, teade)) return false;
    // As used here, level 2 demands an IBAN of both the own account and the recipient's; from
    // level 1 an IBAN is preferred where there is one; below that the own account goes out by its
    // number.
    const int level = TMakseKorrExp::IbanRequirement(format);
    if (level == 2 && oma->iban.isEmpty()) {
        teade = _(QStringLiteral("Meie pangakonto IBAN määramata"));
        return false;
    }
    TdmTolvarMainData &main = m_palk.Main();
    const QString riik = main.GetCompanyCountryCode().trimmed();
    // With document attributes switched off the payments are dated today. The same choice is made
    // in ekspordiTakistus, which checks the day, so the two must stay alike or an unchecked date
    // could reach the file.
    const int kpLiik = Ylekanne.setVmDokAttr ? Ylekanne.vmDokKpLiik : 1;
    const bool nrGen = Ylekanne.setVmDokAttr && Ylekanne.vmDokNrGen;
    if (const QString takistus = ekspordiTakistus(rows, level, format); !takistus.isEmpty()) {
        teade = takistus;
        return false;
    }
    const paysettings::TPalgaSeaded seaded = paysettings::Read(main);
    const QString yld = seaded.kasutaMaksekorrYldSelgitus ? seaded.maksekorrYldSelgitus.trimmed() : QString();

    // The numbers the file carries are the ones the rows keep afterwards.
    int loendur = Ylekanne.vmDokNrAlates;
    // Runs parallel to rows: numbrid[n] belongs to rows[n], both in the file and in the marking
    // afterwards.
    QList<QString> numbrid;
    for (int i : rows) {
        const TPalgaMakse &m = Maksed[i];
        if (!nrGen) {
            numbrid << QString::number(m.orderNr);
            continue;
        }
        // Starts true because an empty number is not parsed at all. With the counter at 5 and rows
        // holding "", "40" and "", the numbers are 5, 40 and 6, and the counter ends at 7. The
        // counter is a local copy, so a refusal here leaves the set's counter untouched.
        bool ok = true;
        const int own = m.vmDokNr.trimmed().isEmpty() ? 0 : m.vmDokNr.trimmed().toInt(&ok);
        if (!ok) {
            teade = _(QStringLiteral("Väljamaksedokumendi number '%1' ei ole täisarv (%2)"))
                        .arg(m.vmDokNr, m.isik);
            return false;
        }
        numbrid << QString::number(own > 0 ? own : loendur++);
    }

    const TCompanyRecord &firma = main.Company;
    const QString omaKonto = level >= 1 && !oma->iban.isEmpty() ? oma->iban : oma->kontoNr;
    // Declared outside the try block so that it outlives the writer, which gets a pointer to it,
    // or null when no folder was given.
    std::optional<TMakseKorrPlace> place;
    if (!FailiKaust.isEmpty()) place = TMakseKorrPlace { FailiKaust, QStringLiteral("palk") };
    try {
        TMakseKorrExp writer(format, oma->pangaKood.toInt(), false, QString(), firma.FIR_KOGUNIMI.trimmed(),
            firma.REGNR.trimmed(), oma->bic, omaKonto, place ? &*place : nullptr);
        for (int n = 0; n < rows.size(); ++n) {
            const TPalgaMakse &m = Maksed[rows[n]];
            // The dereference rests on the SeaSeisund check above, which refused the export if any
            // row had no account, or several with none chosen.
            const TIsikuPalgakonto &k = *m.konto();
            TMakseKorrMakse p;
            p.RecipientBankCode = k.pangaKood;
            p.AccountIsIban = level >= 1 && !k.iban.isEmpty();
            p.RecipientAccount = p.AccountIsIban ? k.iban : k.naita();
            p.CreditorName = m.isik;
            p.AccountHolderName = k.omanikEri;
            const QDate paev = kpLiik == 0 ? m.makseKuup : kpLiik == 2 ? Ylekanne.vmDokKpMan : Tana;
            p.Amount = m.valjaMaksta;
            p.Currency = m.valKood;
            // Changes currency and amount in place, so both must be set before it. The day is the
            // execution day, not the order's payment date, as the currency must be valid when the
            // payment is made.
            TeisendaValuuta(p.Currency, p.Amount, paev);
            p.ExecutionDate = rtl::toDateTime(paev);
            p.DocumentNumber = numbrid[n].toInt();
            // A common explanation from the pay settings, when in use and not blank, replaces the
            // order's own list of pay kinds on each payment.
            p.Explanation = yld.isEmpty() ? m.selgitus : yld;
            // The BIC is given only when the recipient's bank is in another country than the
            // company.
            p.CreditorBic = k.pangaRiik != riik ? k.pangaBic : QString();
            p.CreditorIsPerson = true;
            writer.AddPayment(p);
        }
        // The writer checks an XML file against the schema before a byte is
        // written; only a saved file marks the orders.
        writer.Save();
        ViimaneFail = writer.FileName;
    } catch (const std::exception &e) {
        teade = ui::exceptionText(e).text;
        // The files go into the company's documents folder: the user is told
        // where it is set.
        if (FailiKaust.isEmpty() && main.GetCompanyDocDir(false).isEmpty())
            teade += QStringLiteral("\r\n\r\n")
                + _(QStringLiteral("Firmadokumentide kataloogi saab määrata menüüs Süsteem → Eelistused, "
                                   "lehel „Üldist“: „Aktiivse firma dokumentide kataloog (kui erineb "
                                   "üldisest)“ või „Üldine firmadokumentide juurkataloog“."));
        return false;
    } catch (...) {
        teade = _(QStringLiteral("Tundmatu viga"));
        return false;
    }
    // The counter went on with the file, whether or not the rows are marked.
    if (nrGen) Ylekanne.vmDokNrAlates = loendur;
    // With this off the rows keep both their state and their document fields, and the same orders
    // can be exported again. With it on they become MakseToos, which the unpaid filter above
    // leaves out of the next file. Either way the database is unchanged until Kinnita.
    if (MargiMakseToos) {
        for (int n = 0; n < rows.size(); ++n) {
            TPalgaMakse &m = Maksed[rows[n]];
            if (Ylekanne.setVmDokAttr) {
                // A number of its own stays; the date is the file's.
                if (m.vmDokNr.trimmed().isEmpty()) {
                    m.vmDokNr = numbrid[n];
                    m.vmDokNimi = Ylekanne.vmDokNimi;
                }
                m.vmDokKuup = kpLiik == 0 ? m.makseKuup : kpLiik == 2 ? Ylekanne.vmDokKpMan : Tana;
            }
            m.seisund = MakseToos;
        }
    }
    teade = _(QStringLiteral("Maksekorraldused (%1 tk) eksporditud faili:\r\n%2"))
                .arg(rows.size())
                .arg(ViimaneFail);
    return true;
}

// Why the rows cannot go into a file of the format, or empty: each
// recipient's account must carry what the format and a foreign bank ask,
// and no payment day may be past.
QString TdmPalgaMaksmine::ekspordiTakistus(const QList<int> &rows, int level, int format)
{
    TdmTolvarMainData &main = m_palk.Main();
    const QString riik = main.GetCompanyCountryCode().trimmed();
    const int kpLiik = Ylekanne.setVmDokAttr ? Ylekanne.vmDokKpLiik : 1;
    // Gathered over all rows and judged after the loop, so a fault in a single row, which names
    // the person, is reported before the unsuitable format.
    bool foreignSepa = false;
    for (int i : rows) {
        const TPalgaMakse &m = Maksed[i];
        const TIsikuPalgakonto &k = *m.konto();
        // A bank with no country code counts as foreign, so it is not quietly treated as a
        // domestic one.
        const bool foreign = k.pangaRiik != riik || k.pangaRiik.isEmpty();
        const bool sepa = foreign && main.Caches->IsSepaCountry(k.pangaRiik);
        const bool ibanMaa = foreign && !sepa && main.Caches->IsIbanCountry(k.pangaRiik);
        if (foreign && !sepa) {
            return _(QStringLiteral("Välismaksete ekport ei ole veel toetatud!"));
        }
        foreignSepa |= sepa;
        if (((foreign && (sepa || ibanMaa)) || level == 2) && k.iban.isEmpty()) {
            return _(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                + _(QStringLiteral("Isiku pangakonto IBAN väärtustamata!"))
                + QStringLiteral(" (%1)").arg(m.isik);
        }
        if (foreign && k.pangaBic.isEmpty()) {
            return _(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                + _(QStringLiteral("Isiku pangakonto panga BIC väärtustamata!"))
                + QStringLiteral(" (%1)").arg(m.isik);
        }
        const QDate paev = kpLiik == 0 ? m.makseKuup : kpLiik == 2 ? Ylekanne.vmDokKpMan : Tana;
        // Today itself is accepted. If the order's own date is used and Tana is 10 March, an order
        // dated 9 March stops the whole file, while one dated 10 March passes.
        if (paev < Tana) {
            return _(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                + _(QStringLiteral("Väljamakse kuupäev (%1) ei saa olla minevikus!"))
                      .arg(paev.toString(QStringLiteral("dd.MM.yyyy")));
        }
    }
    if (foreignSepa && format != payments::FormatIsoXml)
        return _(QStringLiteral("Valitud ekspordiformaadis ei ole välismaksete ekport toetatud!"));
    return QString();
}

void TdmPalgaMaksmine::TeisendaValuuta(QString &valKood, double &summa, const QDate &paev) const
{
    const TdmTolvarMainData &main = m_palk.Main();
    const QDateTime day(paev, QTime(0, 0));
    if (!main.IsCurrencyValid(valKood, day)) {
        // The amount is converted before the code is replaced, since the rate is looked up by the
        // old currency. Amounts in a currency still valid that day are not converted, only rounded
        // below.
        summa *= main.EurConversionRate(valKood, day);
        valKood = main.CurrentCurrency(valKood, paev);
    }
    summa = RoundMoney(summa);
}

bool TdmPalgaMaksmine::OnMuudetud() const
{
    return std::any_of(Maksed.begin(), Maksed.end(), [](const TPalgaMakse &m) { return m.onMuudetud(); });
}

// Each order is committed by itself, so an error in one leaves those before it written and the
// loop goes on with the next. The rows in Maksed are not altered: written ones still count as
// changed until Taida reads them again.
int TdmPalgaMaksmine::Kinnita(QStringList &vead, QList<int> *kirjutatud)
{
    int written = 0;
    // One order module for the batch, so that the orders' statements and
    // their entries' module are made once; one that met an error is not
    // trusted with the next order.
    std::unique_ptr<TdmPalgaOrder> order;
    for (const TPalgaMakse &m : Maksed) {
        // Unchanged rows are passed over before the order module is made, so a call with nothing
        // to write opens no order.
        if (m.headId <= 0 || !m.onMuudetud()) continue;
        if (!order) {
            order = std::make_unique<TdmPalgaOrder>(m_palk);
            order->KogubVead = true;
            order->Partii = true;
        }
        try {
            order->PalgaOrderiHeadId = m.headId;
            order->Open(false);
            const bool changed = order->SetMakseSeisund(m.seisund, m.onSularaha(), true, m.vmDokKuup,
                m.vmDokNimi, m.vmDokNr, m.onSularaha() ? 0 : m.pkontoId);
            // An order marked paid that does not reach state 15 is named in vead, yet it is still
            // committed and counted, so one order can appear both in vead and in kirjutatud.
            if (changed && m.seisund == MakseTeostatud && order->GetState() != 15)
                vead << QStringLiteral("%1: %2").arg(m.isik, order->ViimaneViga);
            // The commit is made only if the transaction is still open after SetMakseSeisund.
            if (order->trTrans.InTransaction()) order->trTrans.Commit();
            if (changed) {
                ++written;
                if (kirjutatud) *kirjutatud << m.headId;
            }
        } catch (const std::exception &e) {
            vead << QStringLiteral("%1: %2").arg(m.isik, ui::exceptionText(e).text);
            // An exception from Cancel is swallowed so that the rollback still runs and the
            // remaining orders get their turn. The module is then dropped, and the next changed
            // row makes a new one.
            try {
                order->Cancel();
            } catch (...) {
            }
            if (order->trTrans.InTransaction()) order->trTrans.Rollback();
            order.reset();
        }
    }
    return written;
}
