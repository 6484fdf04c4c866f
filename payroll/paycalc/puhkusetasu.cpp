/*
 * Checks the pay cards a vacation average rests on, then writes the vacation and, when it is paid,
 * the card that pays it. KontrolliKinnitamataAlused and PuuduvadAlusKaardid only read: they look
 * for unconfirmed cards and uncovered months in a window and word the result for the user.
 * LisaPuhkusetasu first goes through the refusals it shows, then splits the agreed total with
 * PuhkusetasuSummad, writes one card row per base kind and adds the vacation. A paid vacation is
 * committed on the card module's own transaction, an unpaid one on the caller's.
 */
#include "payroll/paycalc/puhkusetasu.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paydata/alustasud.h"
#include "payroll/paydata/isikpuhkusele.h"
#include "payroll/paydata/puhkusedandmed.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

std::function<void(int)> AvaPuhkusetasuKaart;

namespace
{

QString lyhikuup(const QDate &date)
{
    if (!date.isValid()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

// Fills the first "%s" with first and the next one left with second. A text with a single "%s"
// ignores second; a text without any comes back as it was.
QString asenda(QString text, const QString &first, const QString &second = QString())
{
    const int at = text.indexOf(QLatin1String("%s"));
    if (at >= 0) text.replace(at, 2, first);
    const int next = text.indexOf(QLatin1String("%s"));
    if (next >= 0) text.replace(next, 2, second);
    return text;
}

db::Field &kaardiPea(TdmPalgaArvestKaart &kaart, const char *name)
{
    return *kaart.GetMainDataSet()->FieldByName(QString::fromLatin1(name));
}

// The pay kinds whose pay enters the vacation base, from the common database.
QSet<QString> puhkuseAlusTasuliigid(TdmTooPalkFirma &palk)
{
    // The kinds are read on the transaction of the common parameters, not on the one that reads
    // the person's cards, so they come back as a set and the card rows are filtered against it in
    // code.
    db::Transaction &tr = palk.Main().trYldParams;
    tr.ensureStarted();
    db::SqlStatement q(&tr);
    q.setSQL(
        QStringLiteral("select S.TOOTASU_LIIGID_KOOD from TOOTASU_LIIGID_SISE S join TOOTASU_LIIGID_PSEAD P\n"
                       "on P.TOOTASU_LIIGID_PSEAD_KOOD = S.TOOTASU_LIIGID_PSEAD_KOOD\n"
                       "where P.SISALDUB_PUHKUSES > 0"));
    QSet<QString> kinds;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        kinds.insert(q.AsString(0).trimmed());
    q.Close();
    return kinds;
}

} // namespace

QVector<double> PuhkusetasuSummad(
    const QVector<double> &alusSummad, int puhkusePaevi, int alusPaevi, double kokku)
{
    QVector<double> summad(alusSummad.size(), 0.0);
    // Without base days there is no day pay to divide by, so the rows stay 0 even when kokku is
    // not; with no rows there is no largest one to index below.
    if (alusPaevi == 0 || summad.isEmpty()) return summad;
    int suurim = 0;
    double kokkuRead = 0;
    for (int i = 0; i < alusSummad.size(); ++i) {
        summad[i] = RoundMoney(alusSummad[i] * puhkusePaevi / alusPaevi);
        kokkuRead += summad[i];
        // The strict comparison keeps the first of equal rows, and absolute values let a large
        // negative row count as the largest. Three bases of 100 for 1 day of 3 give 33.33 each,
        // 99.99 together; with kokku 100 the first row takes the missing cent and becomes 33.34.
        if (std::fabs(summad[i]) > std::fabs(summad[suurim])) suurim = i;
    }
    // The user agreed to the total; the rows are what the card pays of it.
    summad[suurim] = RoundMoney(summad[suurim] + RoundMoney(kokku - kokkuRead));
    return summad;
}

bool KontrolliKinnitamataAlused(TdmTooPalkFirma &palk, int isik, db::Transaction &transaction,
    const QDate &alates, const QDate &kuni, QString *tekst)
{
    const QSet<QString> alusTasuliigid = puhkuseAlusTasuliigid(palk);
    transaction.ensureStarted();
    db::SqlStatement q(&transaction);
    q.setSQL(QStringLiteral(
        "select H.PALGA_AK_NR, coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS), coalesce(H.P_PER_LOPP_ERI, "
        "P.P_PER_LOPP),\n"
        "  K.VAL_KOOD, K.TOOTASU_LIIGID_KOOD, sum(K.ARVESTATUD_VAL)\n"
        "from PALGA_AK_HEAD H\n"
        "join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID\n"
        "join PALGA_AK_KOOND K on K.PALGA_AK_HEAD_ID = H.PALGA_AK_HEAD_ID\n"
        "where H.I_K_ID = :ISIK and H.STATE in (0, 3, 5) and H.KINNITATUD is null\n"
        "  and coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS) <= :KUNI\n"
        "  and coalesce(H.P_PER_LOPP_ERI, P.P_PER_LOPP) >= :ALATES\n"
        "group by 1, 2, 3, 4, 5\n"
        "order by 2, 1, 4"));
    q.ParamByName(QStringLiteral("ISIK")).setAsInteger(isik);
    q.ParamByName(QStringLiteral("ALATES")).setAsDate(alates);
    q.ParamByName(QStringLiteral("KUNI")).setAsDate(kuni);
    using Voti = std::tuple<QDate, int, QString>;
    // Keyed by start date, card number and currency, so amounts in different currencies are never
    // added together, and the map's order lists the cards by date. The query groups by pay kind as
    // well; its rows for one card meet again here.
    QMap<Voti, std::pair<QDate, double>> summad;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        // Trimmed on both sides, here and where the set was filled, so that padded codes still
        // match.
        if (!alusTasuliigid.contains(q.AsString(4).trimmed())) continue;
        auto &rida = summad[Voti { q.AsDate(1), q.AsInteger(0), q.AsString(3).trimmed() }];
        rida.first = q.AsDate(2);
        rida.second += q.IsNull(5) ? 0.0 : q.AsFloat(5);
    }
    q.Close();

    QString read;
    for (auto it = summad.cbegin(); it != summad.cend(); ++it) {
        // Judged on the card's sum over its base kinds, not row by row: rows of 50 and -50 cancel
        // out, and the card is not listed.
        if (RoundMoney(it->second) == 0) continue;
        const auto &[algus, nr, val] = it.key();
        read += QStringLiteral("\r\n* ") + _(QStringLiteral("Palga ak.nr:")) + QLatin1Char(' ')
            + QString::number(nr) + QStringLiteral(", ") + _(QStringLiteral("Periood:")) + QLatin1Char(' ')
            + lyhikuup(algus) + QLatin1Char('-') + lyhikuup(it->first) + QStringLiteral(", ")
            + _(QStringLiteral("Summa:")) + QLatin1Char(' ') + FloatToText(it->second) + QLatin1Char(' ')
            + val;
    }
    if (read.isEmpty()) return true;
    const QString text
        = _(QStringLiteral(
              "Isikul on osad varasemad puhkusetasu arvutust mõjutavad palgaarvestuskaardid kinnitamata:"))
        + read;
    // The caller's text is written only here; when nothing was found it keeps what it held before.
    if (tekst) {
        *tekst = text;
        return false;
    }
    // No is the default button, and any answer but Yes stops the run.
    return ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
               text + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Kas ikka soovite jätkata?")),
               ui::mbYesNo, ui::mbNo)
        == ui::mrYes;
}

QString PuuduvadAlusKaardid(int isik, db::Transaction &transaction, const QDate &alates, const QDate &kuni)
{
    // The day alates itself lies outside the window, so a window ending on that day or before it
    // holds no day to check.
    if (!alates.isValid() || !kuni.isValid() || kuni <= alates) return QString();
    transaction.ensureStarted();
    QDate algus, lopp;
    {
        // The newest version of the person's card decides. An opening balance date goes before the
        // employment's start, as months before it are not expected to have cards here.
        db::SqlStatement q(&transaction);
        q.setSQL(QStringLiteral("select first 1 coalesce(A.ALGSALDO_KUUP, K.TOOSUHE_ALATES), K.TOOSUHTE_LOPP "
                                "from ISIKU_KAARDID K left join ISIKU_ALGSALDOD A on A.I_K_ID = K.I_K_ID "
                                "where K.I_K_ID = :ISIK order by K.VERSIOON desc"));
        q.ParamByName(QStringLiteral("ISIK")).setAsInteger(isik);
        q.ExecQuery();
        if (!q.Eof()) {
            if (!q.IsNull(0)) algus = q.AsDate(0);
            if (!q.IsNull(1)) lopp = q.AsDate(1);
        }
        q.Close();
    }
    // With neither an opening balance nor an employment start it is unknown which months to
    // expect, so nothing is reported.
    if (!algus.isValid()) return QString();

    QVector<std::pair<QDate, QDate>> kaardid;
    {
        // A card's own start and end go before those of its period. Its end must be later than
        // alates, not equal to it, in line with the first day being left out of the window.
        db::SqlStatement q(&transaction);
        q.setSQL(QStringLiteral(
            "select coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS), coalesce(H.P_PER_LOPP_ERI, P.P_PER_LOPP)\n"
            "from PALGA_AK_HEAD H join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID\n"
            "where H.I_K_ID = :ISIK and H.STATE in (0, 3, 5) and coalesce(H.LISAKAART, 0) = 0\n"
            "  and coalesce(H.P_PER_ALGUS_ERI, P.P_PER_ALGUS) <= :KUNI\n"
            "  and coalesce(H.P_PER_LOPP_ERI, P.P_PER_LOPP) > :ALATES"));
        q.ParamByName(QStringLiteral("ISIK")).setAsInteger(isik);
        q.ParamByName(QStringLiteral("ALATES")).setAsDate(alates);
        q.ParamByName(QStringLiteral("KUNI")).setAsDate(kuni);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            kaardid.append({ q.AsDate(0), q.AsDate(1) });
        q.Close();
    }

    QString read;
    const QDate esimene = alates.addDays(1);
    // Goes by whole calendar months from the one holding the day after alates: an alates on the
    // last day of January starts with February.
    for (QDate kuu(esimene.year(), esimene.month(), 1); kuu <= kuni; kuu = kuu.addMonths(1)) {
        const QDate kuuLopp = kuu.addMonths(1).addDays(-1);
        // Only months wholly before the start or wholly after the end are skipped; a month worked
        // for a single day still needs a card.
        if (kuuLopp < algus || (lopp.isValid() && kuu > lopp)) continue;
        // One shared day is enough: a card for half of the month counts as covering it.
        const bool kaetud = std::any_of(kaardid.cbegin(), kaardid.cend(),
            [&](const auto &k) { return k.first <= kuuLopp && k.second >= kuu; });
        // The last month is named only up to kuni, so a window ending on 15 March names 1 to 15
        // March.
        if (!kaetud)
            read += QStringLiteral("\r\n* ") + TdmTooPalkFirma::PeriodName(kuu, std::min(kuuLopp, kuni));
    }
    if (read.isEmpty()) return QString();
    return _(QStringLiteral("Isikul puudub palgaarvestuskaart keskmise aluseks oleval kuul; selle päevad "
                            "lähevad keskmisesse ilma tasuta:"))
        + read;
}

bool LisaPuhkusetasu(TdmTooPalkFirma &palk, TIsikPuhkuseleParams &params, db::Transaction &transaction)
{
    transaction.ensureStarted();
    QString peatumised;
    // Checked before the paid and unpaid ways part, so an overlapping suspension refuses either
    // kind.
    if (GetTlPeatumisedTekst(params.IsikId, transaction, params.PerAlgus, params.PerLopp, &peatumised)) {
        ui::ShowMessage(
            asenda(_(QStringLiteral("Isikul on perioodiga %s...%s kattuvaid töölepingu peatumisi:")),
                lyhikuup(params.PerAlgus), lyhikuup(params.PerLopp))
            + QStringLiteral("\r\n") + peatumised.mid(2));
        return false;
    }
    TUusTegelikPuhkus puhkus;
    puhkus.isik = params.IsikId;
    puhkus.liik = params.PuhkuseLiik;
    puhkus.algus = params.PerAlgus;
    puhkus.lopp = params.PerLopp;
    puhkus.alus = params.Alus;
    puhkus.kommentaar = params.Selgitus;

    if (!params.OnTasustatud) {
        params.PalgaAkNr = 0;
        // The savepoint is released and the transaction committed only once the vacation is
        // written; an exception from LisaTegelikPuhkus gets to neither.
        db::Savepoint koos(transaction, QStringLiteral("PUHKUS_PALGATA"));
        palk.Puhkused().LisaTegelikPuhkus(transaction, puhkus);
        koos.release();
        transaction.CommitRetaining();
        if (palk.Puhkused().quTegelikPuhkus.Active()) palk.Puhkused().quTegelikPuhkus.Refresh();
        return true;
    }

    // Points into palk.tamPTAlusTasud, which must not be refilled until the card rows below are
    // written. Each base kind taken needs its vacation-pay kind, checked now while nothing has
    // been written.
    QVector<const PTAlusTasu *> alused;
    for (const PTAlusTasu &rida : palk.tamPTAlusTasud.read) {
        if (rida.sisaldubPuhkuses < 1) continue;
        if (rida.puhkuseTasuliik.trimmed().isEmpty()) {
            ui::ShowMessage(asenda(
                _(QStringLiteral("Puhkusetasu tasuliik väärtustamata (alustasuliik '%s')!")), rida.kood));
            return false;
        }
        alused << &rida;
    }

    bool kinnitatud = false;
    QString nimi;
    QDate perAlgus, perLopp;
    // The call fills the end before the start: perLopp comes ahead of perAlgus in its arguments.
    // Only the vacation's first day chooses the period, even when the vacation runs on into the
    // next one.
    const int periood = palk.GetPerioodKuupaeval(params.PerAlgus, kinnitatud, nimi, perLopp, perAlgus);
    if (periood == 0) {
        ui::ShowMessage(asenda(
            _(QStringLiteral("Ei leia sobivat palgaperioodi kuupäevale %s!")), lyhikuup(params.PerAlgus)));
        return false;
    }
    if (kinnitatud) {
        ui::ShowMessage(asenda(_(QStringLiteral("Palgaperiood %s on kinnitatud!")),
            TdmTooPalkFirma::PeriodName(perAlgus, perLopp)));
        return false;
    }

    // A warning, not a refusal: the card is still written, with rows of 0 for the user to fill in.
    if (params.AlusPaevi == 0)
        ui::ShowMessage(_(QStringLiteral("Ei oska leida puhkuse päevatasu, kuna aluspäevade arv on null!"))
            + QStringLiteral("\r\n") + _(QStringLiteral("Puhkusetasu summad tuleb arvutada käsitsi.")));
    // Kept in the order of alused, so that summad[i] below belongs to alused[i].
    QVector<double> alusSummad;
    for (const PTAlusTasu *rida : alused)
        alusSummad << rida->pSumma;
    const QVector<double> summad
        = PuhkusetasuSummad(alusSummad, params.PuhkusePaevi, params.AlusPaevi, params.Puhkusetasu);
    QString selgitus = (params.Selgitus + QLatin1Char(' ') + params.Alus).trimmed();
    // A pay row must say what it pays; the dialog lets basis and comment
    // stay empty, and a vacation without them is paid all the same.
    if (selgitus.isEmpty()) selgitus = params.PuhkuseLiikNimi.trimmed();
    if (selgitus.isEmpty()) selgitus = _(QStringLiteral("Puhkusetasu"));

    // The card's own steps commit as they go; here the card, its rows, its
    // saving and the vacation it pays stay uncommitted on the card's
    // transaction until all of them are written, so that a refusal of any
    // takes back all.
    TdmPalgaArvestKaart kaart(palk);
    db::Transaction &t = kaart.trTrans;
    int headId = 0;
    try {
        kaart.PalgaAkHeadId = -1;
        kaart.Open(false);
        kaart.New();
        kaardiPea(kaart, "I_K_ID").setAsInteger(params.IsikId);
        kaardiPea(kaart, "P_PER_ID").setAsInteger(periood);
        kaardiPea(kaart, "P_PER_ALGUS").setAsDate(perAlgus);
        kaardiPea(kaart, "P_PER_LOPP").setAsDate(perLopp);
        if (params.TasuMakseKuup.isValid()) kaardiPea(kaart, "MAKSTA_KUUP").setAsDate(params.TasuMakseKuup);
        // The card's own dates are the vacation's, while P_PER_ALGUS and P_PER_LOPP hold the whole
        // period. The checks above prefer the own dates when they place a card in a window.
        kaardiPea(kaart, "P_PER_ALGUS_ERI").setAsDate(params.PerAlgus);
        kaardiPea(kaart, "P_PER_LOPP_ERI").setAsDate(params.PerLopp);
        // Marks the card as additional, so PuuduvadAlusKaardid does not take it for the month's
        // pay.
        kaardiPea(kaart, "LISAKAART").setAsInteger(1);
        kaart.GetMainDataSet()->Post();
        // Read after Post and before the rows; the saving procedure and the window hook both need
        // this id.
        headId = kaart.PalgaAkHeadId;
        for (int i = 0; i < alused.size(); ++i)
            kaart.LisaRida(alused[i]->puhkuseTasuliik.trimmed(), params.ValKood, false, 0, false,
                alused[i]->kood, selgitus, summad[i]);
        if (headId <= 0) throw db::DbError(_(QStringLiteral("Palgaarvestuskaarti ei saanud salvestada!")));
        db::SqlStatement post(&t);
        post.setSQL(QStringLiteral("select PREV_HEAD_ID from POST_PALGA_AK(:ID)"));
        post.ParamByName(QStringLiteral("ID")).setAsInteger(headId);
        post.ExecQuery();
        // No row, a null and a negative value all count as a refused save; 0 is accepted.
        const int tulemus = post.Eof() || post.IsNull(0) ? -1 : post.AsInteger(0);
        post.Close();
        if (tulemus < 0) throw db::DbError(_(QStringLiteral("Palgaarvestuskaarti ei saanud salvestada!")));
        // The number is taken after the save and handed to the vacation before it is written,
        // which ties the vacation to the card that pays it.
        params.PalgaAkNr = kaardiPea(kaart, "PALGA_AK_NR").AsInteger();
        puhkus.palgaAkNr = params.PalgaAkNr;
        palk.Puhkused().LisaTegelikPuhkus(t, puhkus);
        // Commits card, rows and vacation together on the card's transaction; the one passed in
        // has no part in this.
        t.CommitRetaining();
    } catch (...) {
        // Open edits are cancelled before the rollback, and the number is cleared so that params
        // does not name a card that was taken back. The error goes on to the caller, which must
        // expect an exception here as well as false.
        params.PalgaAkNr = 0;
        if (kaart.GetMainDataSet()->Editing()) kaart.GetMainDataSet()->Cancel();
        if (kaart.quPalgaAkRead.Editing()) kaart.quPalgaAkRead.Cancel();
        t.RollbackRetaining();
        throw;
    }
    if (palk.Puhkused().quTegelikPuhkus.Active()) palk.Puhkused().quTegelikPuhkus.Refresh();
    // Runs only after the commit, so the window finds a stored card.
    if (AvaPuhkusetasuKaart) AvaPuhkusetasuKaart(headId);
    return true;
}
