/*
 * Carries a termination of employment from the checks to a saved pay card. KoostaLopparve first
 * has lopparveAlgus read the employee card, the period and an existing card, then has the period's
 * work units computed, and from there works in the transaction of one TdmPalgaArvestKaart that the
 * helpers are handed. Each step reads what the one before it wrote: the working time totals feed
 * the formulas, and the vacation average sees the card already calculated and the earlier
 * correction already deleted. The helpers do not commit; the card's Save does, and a stop after
 * the card is opened goes through its Cancel.
 */
#include "payroll/paycalc/lopparve.h"

#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paycalc/perioodiarvutus.h"
#include "payroll/paycalc/puhkusetasu.h"
#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QSet>
#include <functional>
#include <memory>
#include <optional>

namespace lopparve
{
namespace
{

const QString CrLf = QStringLiteral("\r\n");
// Holds the untranslated text, because it is built during static initialisation; the message boxes
// pass it through _() each time they show it.
const QString Pealkiri = QStringLiteral("Lõpparve koostamine");

// The time is midnight because the formatter takes a QDateTime; the short date format of the
// shared settings decides what is shown.
QString kuup(const QDate &d)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(d, QTime(0, 0)));
}

// The newest version of the employee card: the one the end is written on.
struct TIsikukaart {
    // False when the person has no row in ISIKU_KAARDID; the other fields then keep their defaults
    // and must not be used.
    bool leitud = false;
    int versioon = 0;
    QDate algus;
    // Invalid while no end is written on the card, so it is tested with isValid before a
    // difference from the asked date counts as a conflict.
    QDate lopp;
    QString kood; // only when the end is set
};

// Sorts the versions downwards and takes one row, so versions 1, 2 and 3 give 3. That number comes
// back in MargiToosuhteLopp as part of the key of the row to update.
TIsikukaart loeIsikukaart(db::Transaction &t, int isik)
{
    TIsikukaart k;
    db::SqlStatement q(&t);
    q.setSQL(QStringLiteral("select first 1 VERSIOON, TOOSUHE_ALATES, TOOSUHTE_LOPP, TL_LOPET_LIIK_KOOD\n"
                            "from ISIKU_KAARDID where I_K_ID = :I_K_ID order by VERSIOON desc"));
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    q.ExecQuery();
    if (!q.Eof()) {
        k.leitud = true;
        // Columns are read by position, so the select list above and these indexes have to change
        // together.
        k.versioon = q.AsInteger(0);
        if (!q.IsNull(1)) k.algus = q.AsDate(1);
        if (!q.IsNull(2)) {
            k.lopp = q.AsDate(2);
            // Trimmed because it is compared with the trimmed p.lopetamKood; padding from the
            // column would otherwise look like a different basis.
            k.kood = q.IsNull(3) ? QString() : q.AsString(3).trimmed();
        }
    }
    q.Close();
    return k;
}

// Runs one statement in the caller's transaction and leaves the commit to the caller. The
// parameters are bound by seo after the SQL is set and before it runs; a result row is not read,
// so a procedure called through select runs for its effect alone.
void exec(db::Transaction &t, const QString &sql, const std::function<void(db::SqlStatement &)> &seo)
{
    db::SqlStatement q(&t);
    q.setSQL(sql);
    seo(q);
    q.ExecQuery();
    q.Close();
}

// The pointer is dereferenced unchecked, so the head must be open and nimi must be one of its
// columns.
db::Field &pea(TdmPalgaArvestKaart &kaart, const char *nimi)
{
    return *kaart.GetMainDataSet()->FieldByName(QString::fromLatin1(nimi));
}

// The main card of the period opened for a change, or a new one made: in
// both cases a version that the card's cancel takes back whole.
bool avaKaart(TdmPalgaArvestKaart &kaart, int headId, int isik, int perId, const QDate &perAlgus,
    const QDate &perLopp, const QDate &lopp, const QDate &maksekuup)
{
    // An id of -1 finds no head, which gives New an empty dataset to start from.
    kaart.PalgaAkHeadId = headId > 0 ? headId : -1;
    kaart.Open(false);
    if (headId > 0) {
        // A card in state 0 needs BeginChange, which moves the card object to the id of a version
        // that may be changed. A card in another state is used as it stands.
        if (kaart.GetState() == 0 && !kaart.BeginChange())
            throw EAppError(_(QStringLiteral("Arvestuskaarti ei saa muuta!")));
        return true;
    }
    kaart.New();
    // Setting the person and then the period runs the head's change handlers, which fill in the
    // person's dimensions and the period's dates.
    pea(kaart, "I_K_ID").setAsInteger(isik);
    pea(kaart, "P_PER_ID").setAsInteger(perId);
    pea(kaart, "P_PER_ALGUS").setAsDate(perAlgus);
    pea(kaart, "P_PER_LOPP").setAsDate(perLopp);
    // Given here because the head's check before posting works out a pay date only for a card
    // without its own end date, and refuses a card that has none.
    pea(kaart, "MAKSTA_KUUP").setAsDate(maksekuup);
    // The card gets its own end only when the employment ends on another day than the period. In a
    // period ending 31 March, an end on 14 March is written and an end on 31 March leaves the
    // field empty.
    if (lopp != perLopp) pea(kaart, "P_PER_LOPP_ERI").setAsDate(lopp);
    pea(kaart, "LISAKAART").setAsInteger(0);
    // The post inserts the head, and its AfterPost handler takes the new key into PalgaAkHeadId,
    // which the rows and the card procedures are bound to.
    kaart.GetMainDataSet()->Post();
    return true;
}

// Hours as the totals text shows them: to the cent, no trailing zeros.
QString tunnid(double h)
{
    return PuhkArvTekst(RoundMoney(h));
}

// The person's working time of the period up to the end date, shown for
// checking with the overtime the user decides to pay; false when the user
// stops. The totals are written in the card's transaction, so that they go
// with the settlement or not at all.
bool kinnitaTooajad(TdmTooPalkFirma &firma, db::Transaction &kt, const TTooLepLopetamParams &p, int perId,
    const QDate &perAlgus, const QDate &perLopp, const QDate &tooAlgus)
{
    TdmTooGraafikud graafikud(firma);
    const TTooaegKokku k = graafikud.ArvutaTooaegKokku(p.isik, perAlgus, perLopp, tooAlgus, p.lopetamKuup);
    // The overtime to settle is the balance brought in plus the period's own: a balance of 10 and
    // a period of -4 give 6.
    const double yleKokku = RoundMoney(k.jaak + k.yle);
    QString tekst = _(QStringLiteral("Isiku %1 tööajad kokku perioodil %2...%3:"))
                        .arg(p.isikNimi, kuup(perAlgus), kuup(p.lopetamKuup))
        + CrLf + _(QStringLiteral("Normtööaeg"));
    // The heading gives the dates up to the end of employment, so the norm line names the whole
    // period whenever the two differ.
    if (p.lopetamKuup != perLopp)
        tekst += QStringLiteral(" (") + kuup(perAlgus) + QStringLiteral("...") + kuup(perLopp)
            + QLatin1Char(')');
    tekst += QLatin1Char(':') + tunnid(k.norm) + CrLf;
    tekst += _(QStringLiteral("Planeeritud tööaeg:")) + QLatin1Char(' ') + tunnid(k.graafik) + CrLf
        + _(QStringLiteral("Teg.tööaeg:")) + QLatin1Char(' ') + tunnid(k.tegelik) + CrLf;
    tekst += _(QStringLiteral("Riigipühade aeg:")) + QLatin1Char(' ') + tunnid(k.pyhad) + CrLf
        + _(QStringLiteral("Puhkepäevade aeg:")) + QLatin1Char(' ') + tunnid(k.puhkep) + CrLf;
    tekst += _(QStringLiteral("Öine aeg:")) + QLatin1Char(' ') + tunnid(k.oo) + CrLf
        + _(QStringLiteral("Õhtune aeg:")) + QLatin1Char(' ') + tunnid(k.ohtu) + CrLf
        + _(QStringLiteral("Päevane aeg:")) + QLatin1Char(' ') + tunnid(k.paev) + CrLf;
    tekst += _(QStringLiteral("Ületunnid kokku:")) + QLatin1Char(' ') + tunnid(yleKokku) + QLatin1Char(' ')
        + _(QStringLiteral("perioodil:")) + QLatin1Char(' ') + tunnid(k.yle) + QLatin1Char(' ')
        + _(QStringLiteral("algsaldo:")) + QLatin1Char(' ') + tunnid(k.jaak);
    double tasuda = 0;
    // The question comes when either part is above zero, not just the sum. A balance of -5 with 3
    // hours in the period makes -2 together, and the box then offers 3.
    if (yleKokku > 0 || k.yle > 0 || k.jaak > 0) {
        QString vastus = tunnid(yleKokku > 0 ? yleKokku : (k.yle > 0 ? k.yle : k.jaak));
        if (!ui::InputQuery(_(QStringLiteral("Tööaeg kokku, ületunnid")),
                tekst + CrLf + CrLf
                    + _(QStringLiteral("Kontrollige tööajad ja määrake tasustamisele kuuluvad ületunnid:")),
                vastus))
            return false;
        bool ok = false;
        // A decimal comma is taken as a point, so "7,5" is read as 7.5; the replacement is made on
        // a copy, so that the error message shows the answer as typed. Empty text is not a number
        // and throws, which KoostaLopparve turns into a cancel and a message.
        tasuda = QString(vastus).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        if (!ok) throw EAppError(_(QStringLiteral("'%1' ei ole sobiv arv")).arg(vastus));
    } else if (ui::messageBox(ui::mtCustom, _(QStringLiteral("Tööajad kokku")),
                   tekst + CrLf + CrLf + _(QStringLiteral("Kontrollige tööajad, kinnitamiseks vajutage ok.")),
                   ui::mbOK | ui::mbCancel)
        != ui::mrOk)
        return false;
    exec(kt,
        QStringLiteral(
            "select TOOAEG_KOKKU_ID from TOOAEG_KOKKU_INS_UPD(:I_K_ID, :P_PER_ID, :NORM, :GRAAFIK, "
            ":TEGELIK, :YLE, :PYHAD, :PUHKEP, :OO, :OHTU, :PAEV, :TASUDA)"),
        [&](db::SqlStatement &q) {
            q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(p.isik);
            q.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(perId);
            // The names are the parameters of the statement above, so a total added in one place
            // has to be added in the other. TASUDA stays 0 when there was no overtime to ask
            // about.
            const std::pair<const char *, double> v[] = { { "NORM", k.norm }, { "GRAAFIK", k.graafik },
                { "TEGELIK", k.tegelik }, { "YLE", k.yle }, { "PYHAD", k.pyhad }, { "PUHKEP", k.puhkep },
                { "OO", k.oo }, { "OHTU", k.ohtu }, { "PAEV", k.paev }, { "TASUDA", tasuda } };
            for (const auto &[nimi, arv] : v)
                q.ParamByName(QString::fromLatin1(nimi)).setAsFloat(arv);
        });
    return true;
}

} // namespace
} // namespace lopparve

using namespace lopparve;

// A base pay of 3000, 7 days to compensate and 180 base days give 3000 * 7 / 180 = 116.67.
// Negative days give a negative amount.
QVector<TPuhkuseKompRida> PuhkuseKompRead(const PTAlusTasud &alus, int kompPaevi, int alusPaevi)
{
    QVector<TPuhkuseKompRida> read;
    for (const PTAlusTasu &t : alus.read) {
        if (t.sisaldubPuhkuses <= 0) continue;
        TPuhkuseKompRida r;
        // An empty kind is let through here; kompensatsiooniRead refuses it and names the base pay
        // kind it belongs to.
        r.tasuliik = t.puhkusekompTasuliik.trimmed();
        r.alusTasuliik = t.kood;
        r.summa = alusPaevi == 0 ? 0.0 : RoundMoney(t.pSumma * kompPaevi / alusPaevi);
        read << r;
    }
    return read;
}

TLopparve::TLopparve(TdmTooPalkFirma &firma)
    : m_firma(firma)
{
}

namespace lopparve
{
namespace
{

// The end and its ground written on the employee card, when the user wants
// them there.
void kusiToosuhteLopp(db::Transaction &kt, const TTooLepLopetamParams &p, const TIsikukaart &ik)
{
    // Nothing is asked when the card already carries this date and basis, so repeating a
    // settlement with the same data skips the question.
    if (ik.lopp != p.lopetamKuup || ik.kood != p.lopetamKood.trimmed()) {
        QString kysimus
            = _(QStringLiteral("Märgime isikukaardile töösuhte lõpetamise kuupäeva '%1' ja lõpetamise "
                               "aluse '%2'?"))
                  .arg(
                      kuup(p.lopetamKuup), p.lopetamNimi.isEmpty() ? p.lopetamKood.trimmed() : p.lopetamNimi);
        // What is already on the card is mentioned only when it is set and differs. The basis is
        // read only together with an end date, so the date printed here is valid even when just
        // the basis differs.
        if ((ik.lopp.isValid() && ik.lopp != p.lopetamKuup)
            || (!ik.kood.isEmpty() && ik.kood != p.lopetamKood.trimmed()))
            kysimus += CrLf + CrLf + QLatin1Char('(')
                + _(QStringLiteral("isikukaardil juba kirjas '%1' ja '%2'")).arg(kuup(ik.lopp), ik.kood)
                + QLatin1Char(')');
        // Any answer but yes leaves the employee card alone and the settlement goes on.
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), kysimus, ui::mbYes | ui::mbNo)
            == ui::mrYes)
            TLopparve::MargiToosuhteLopp(kt, p.isik, ik.versioon, p.lopetamKood.trimmed(), p.lopetamKuup);
    }
}

} // namespace
} // namespace lopparve

namespace lopparve
{
namespace
{

// The employee card, the period and the period's card of the employee, as
// the settlement starts from them; none, once the user was told why not.
struct TLopparveAlgus {
    TIsikukaart ik;
    int perId = 0;
    QDate perAlgus, perLopp;
    // Above zero when the person already has a card in the period; avaKaart then opens that one
    // for a change instead of making a new one.
    int olemasolev = 0;
};

// Makes the refusals that need nothing written, before work units are computed or a card is
// opened. It reads through the firm's transaction, since the card with its own does not exist yet.
std::optional<TLopparveAlgus> lopparveAlgus(
    TdmTooPalkFirma &firma, const TTooLepLopetamParams &p, const std::function<void(int)> &avaKaart)
{
    db::Transaction &tr = firma.GetTransaction();
    tr.ensureStarted();
    const TIsikukaart ik = loeIsikukaart(tr, p.isik);
    if (!ik.leitud) {
        ui::ShowError(_(QStringLiteral("Isikukaarti ei leitud!")));
        return std::nullopt;
    }
    if (ik.lopp.isValid() && ik.lopp != p.lopetamKuup) {
        const QString kysimus
            = _(QStringLiteral("Isikukaardil on märgitud töösuhte lõpetamise kuupäevaks '%1'!"))
                  .arg(kuup(ik.lopp))
            + CrLf
            + _(QStringLiteral("Kas soovite siin arvutada erineva kuupäevaga '%1'?"))
                  .arg(kuup(p.lopetamKuup));
        // A different end date is allowed, but No is the default button, so pressing Enter does
        // not start the settlement.
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), kysimus, ui::mbYes | ui::mbNo, ui::mbNo)
            != ui::mrYes)
            return std::nullopt;
    }

    bool perKinnitatud = false;
    QString perTekst;
    QDate perAlgus, perLopp;
    // The period's end comes before its start in this argument list; both are dates, so the
    // compiler would not notice a swap.
    const int perId = firma.GetPerioodKuupaeval(p.lopetamKuup, perKinnitatud, perTekst, perLopp, perAlgus);
    if (perId <= 0) {
        ui::ShowError(
            _(QStringLiteral("Ei leia sobivat palgaperioodi kuupäevale %1!")).arg(kuup(p.lopetamKuup)));
        return std::nullopt;
    }
    if (perKinnitatud) {
        ui::ShowError(_(QStringLiteral("Palgaperiood %1 on kinnitatud!")).arg(perTekst));
        return std::nullopt;
    }
    bool kaartKinnitatud = false;
    const int olemasolev = firma.LeiaPerioodiKaart(p.isik, perId, 0, kaartKinnitatud);
    if (olemasolev > 0 && kaartKinnitatud) {
        const QString tekst = _(QStringLiteral("Isiku palgaperioodi arvestuskaart on juba kinnitatud."))
            + QLatin1Char(' ') + _(QStringLiteral("Ülearvutuse teostamiseks tuleb kinnitatus maha võtta."))
            + CrLf + _(QStringLiteral("Avame kaardi?"));
        // Either answer ends the settlement. The card is shown only on yes and when the caller
        // supplied a way to show it.
        if (ui::messageBox(ui::mtWarning, _(Pealkiri), tekst, ui::mbYes | ui::mbNo) == ui::mrYes && avaKaart)
            avaKaart(olemasolev);
        return std::nullopt;
    }

    return TLopparveAlgus { ik, perId, perAlgus, perLopp, olemasolev };
}

// The vacation compensation's rows from the average pay's base pays; none
// when one lacks its pay kind or the user stops at the question.
std::optional<QVector<TPuhkuseKompRida>> kompensatsiooniRead(
    TdmTooPalkFirma &firma, const TTooLepLopetamParams &p)
{
    // An empty list and no list mean different things to the caller: with an empty list the
    // settlement goes on without compensation rows, without a list it is cancelled.
    QVector<TPuhkuseKompRida> read;
    if (p.kompPaevi != 0) {
        read = PuhkuseKompRead(firma.tamPTAlusTasud, p.kompPaevi, p.puhkAlusPaevi);
        for (const TPuhkuseKompRida &r : read)
            if (r.tasuliik.isEmpty()) {
                ui::ShowError(
                    _(QStringLiteral("Puhkusekompensatsiooni tasuliik väärtustamata (alustasuliik '%1')!"))
                        .arg(r.alusTasuliik));
                return std::nullopt;
            }
        // If the user goes on here, the days are still taken off the balance by
        // kirjutaKompensatsioon; only the amounts are left to be typed in.
        if (read.isEmpty()) {
            const QString tekst = _(QStringLiteral("Isikul on %1 hüvitamata puhkusepäeva.")).arg(p.kompPaevi)
                + CrLf
                + _(QStringLiteral("Ei leidnud puhkusehüvitise arvutuse alustasusid: puhkusehüvitis tuleb "
                                   "sisestada käsitsi."))
                + CrLf + CrLf + _(QStringLiteral("Jätkame?"));
            if (ui::messageBox(ui::mtWarning, _(Pealkiri), tekst, ui::mbYes | ui::mbNo) != ui::mrYes)
                return std::nullopt;
        }
    }
    return read;
}

} // namespace
} // namespace lopparve

namespace lopparve
{
namespace
{

// The compensation on the card and its days taken off the vacation balance.
void kirjutaKompensatsioon(TdmTooPalkFirma &firma, db::Transaction &kt, TdmPalgaArvestKaart &kaart,
    const TTooLepLopetamParams &p, const QVector<TPuhkuseKompRida> &read)
{
    // The compensation rows of an earlier run: not machine-made, so a
    // recalculation keeps them, and they would be paid again.
    QSet<QString> kompLiigid;
    // Several base kinds may be compensated in the same kind, and the set keeps that kind once, so
    // one delete is run for it.
    for (const PTAlusTasu &t : firma.tamPTAlusTasud.read)
        if (!t.puhkusekompTasuliik.trimmed().isEmpty()) kompLiigid.insert(t.puhkusekompTasuliik.trimmed());
    // The conditions match the shape LisaRida gives the rows below: not machine-made and with a
    // base kind. A row of the same kind without a base kind stays.
    for (const QString &liik : kompLiigid)
        exec(kt,
            QStringLiteral(
                "delete from PALGA_AK_READ where PALGA_AK_HEAD_ID = :H and TOOTASU_LIIGID_KOOD = :K\n"
                "  and coalesce(MASINA_TEHTUD, 0) = 0 and TOOTASU_LIIK_ALUS is not null"),
            [&](db::SqlStatement &q) {
                q.ParamByName(QStringLiteral("H")).setAsInteger(kaart.PalgaAkHeadId);
                q.ParamByName(QStringLiteral("K")).setAsString(liik);
            });
    // The deletes went past the dataset, which would go on holding rows that are gone from the
    // table.
    kaart.quPalgaAkRead.Close();
    kaart.quPalgaAkRead.Open();

    if (p.kompPaevi != 0 && !read.isEmpty()) {
        // This only warns. The rows are added all the same, with the 0 that PuhkuseKompRead gives
        // when there are no base days.
        if (p.puhkAlusPaevi == 0)
            ui::messageBox(ui::mtWarning, ui::titleWarning(),
                _(QStringLiteral(
                    "Ei oska leida puhkusekompensatsiooni päevatasu, kuna aluspäevade arv on null!"))
                    + CrLf + _(QStringLiteral("Puhkusekompensatsiooni summad tuleb arvutada käsitsi.")));
        const QString selgitus = _(QStringLiteral("Puhkusekompensatsioon %1 päeva eest")).arg(p.kompPaevi);
        // The formula id is 0, and kustutaMasinaRead picks the rows to delete by that id, so a
        // later calculation of the card leaves these rows in place.
        for (const TPuhkuseKompRida &r : read)
            kaart.LisaRida(r.tasuliik, p.valuuta, false, 0, false, r.alusTasuliik, selgitus, r.summa);
    }

    // The correction is tied to the card's number, not its head id, which BeginChange moves to
    // another value.
    const int kaardiNr = pea(kaart, "PALGA_AK_NR").AsInteger();
    if (p.kompPaevi != 0)
        exec(kt,
            QStringLiteral(
                "insert into VTP_KORR (VTP_KORR_ID, VTP_KORR_KUUP, I_K_ID, VTP_KORR_PAEVI, "
                "VTP_KORR_ALUS, VTP_KORR_KOMMENT, PALGA_AK_NR)\n"
                "values (gen_id(GEN_VTP_KORR_ID, 1), :KUUP, :I_K_ID, :PAEVI, :ALUS, :KOMMENT, :NR)"),
            [&](db::SqlStatement &q) {
                q.ParamByName(QStringLiteral("KUUP")).setAsDate(p.lopetamKuup);
                q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(p.isik);
                // The sign is turned: 5 days paid out are written as -5, and 3 days taken beyond
                // what was earned, held as -3, are written as 3.
                q.ParamByName(QStringLiteral("PAEVI")).setAsFloat(-p.kompPaevi);
                // The delete in KoostaLopparve looks for this same text, so the two must stay
                // equal for a later run to find the row.
                q.ParamByName(QStringLiteral("ALUS")).setAsString(_(QStringLiteral("Lõpparve")));
                q.ParamByName(QStringLiteral("KOMMENT"))
                    .setAsString(_(QStringLiteral("Puhkusekompensatsioon")));
                q.ParamByName(QStringLiteral("NR")).setAsInteger(kaardiNr);
            });
}

} // namespace
} // namespace lopparve

// Until the card object exists a stop can simply return 0. After that, each early return and the
// catch block call tagasi first, and a new exit has to do the same.
int TLopparve::KoostaLopparve(TTooLepLopetamParams &p)
{
    const std::optional<TLopparveAlgus> algus = lopparveAlgus(m_firma, p, AvaKaart);
    if (!algus) return 0;
    const TIsikukaart &ik = algus->ik;
    const int perId = algus->perId;
    const QDate perAlgus = algus->perAlgus, perLopp = algus->perLopp;
    const int olemasolev = algus->olemasolev;

    // The period's made products as work units, which the card's formulas
    // read; they are the period's own and are committed at once, whatever
    // the settlement does after.
    try {
        TdmTooGraafikud graafikud(m_firma);
        TPerioodiArvutus arvutus(m_firma, graafikud);
        TPalgaPerArvutParams params;
        params.periodId = perId;
        arvutus.ArvutaTooYhikud(params);
    } catch (const std::exception &e) {
        ui::ShowError(ui::exceptionText(e).text);
        return 0;
    }

    auto kaart = std::make_unique<TdmPalgaArvestKaart>(m_firma);
    int headId = 0;
    // Cancel rolls back the open work and then runs the cancel procedure. The rollback alone would
    // not do for an existing card, because BeginChange has already committed its new version.
    const auto tagasi = [&] {
        try {
            kaart->Cancel();
        } catch (const std::exception &) {
            // The rollback took the settlement back whatever the cancel says.
        }
    };
    try {
        avaKaart(*kaart, olemasolev, p.isik, perId, perAlgus, perLopp, p.lopetamKuup, p.maksekuup);
        db::Transaction &kt = kaart->trTrans;
        if (!kinnitaTooajad(m_firma, kt, p, perId, perAlgus, perLopp, ik.algus)) {
            tagasi();
            return 0;
        }
        // The card's formulas read the totals just written.
        kaart->Open(false);
        // Matters for a card that existed before: its end has to be set ahead of Arvuta, which
        // picks the formulas by the card's dates. On a card just made the date is there already
        // and the call returns at once.
        kaart->SetPerLoppEri(p.lopetamKuup);
        kaart->Arvuta();

        // What an earlier settlement of this employment wrote is taken
        // away first, inside the card's transaction, so that the balance
        // below sees the days as they were before it and nothing is paid
        // twice.
        exec(kt,
            QStringLiteral("delete from VTP_KORR where I_K_ID = :I_K_ID and VTP_KORR_ALUS = :ALUS\n"
                           "  and (cast(:ALGUS as date) is null or VTP_KORR_KUUP >= :ALGUS)"),
            [&](db::SqlStatement &q) {
                q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(p.isik);
                q.ParamByName(QStringLiteral("ALUS")).setAsString(_(QStringLiteral("Lõpparve")));
                // The start date limits the delete to this employment: with a start on 1 May 2023,
                // a correction dated 30 April 2021 stays.
                q.ParamByName(QStringLiteral("ALGUS")).setAsDate(ik.algus);
            });

        p.valuuta = m_firma.GetBaasValuuta(p.lopetamKuup);
        TPuhkuseKeskmiseValik valik;
        valik.laeTasuliigid = true;
        valik.kompPaevad = true;
        // Gets the card's transaction, so that it sees the delete above and the calculated rows,
        // none of which is committed yet.
        const TPuhkuseKeskmine keskmine = m_firma.ArvutaPuhkuseKeskmine(p.isik, kt, p.lopetamKuup, valik);
        p.kompPaevi = keskmine.kompPaevi;
        p.puhkAlusPaevi = keskmine.puhkAlusPaevi;
        if (!keskmine.ok) {
            // Cancelled before the message is shown, so that the open work does not wait for the
            // user to close the box.
            tagasi();
            ui::ShowError(_(QStringLiteral("Puhkusekompensatsiooni arvutusel tekkisid vead:"))
                + QLatin1Char(' ') + keskmine.vead.trimmed());
            return 0;
        }
        // Unconfirmed cards of the base months would change the day pay once
        // confirmed: from the last day of the seventh month before the end's
        // month to the end of the month before it.
        if (p.kompPaevi != 0) {
            // For an end on 14 March 2024 this is 1 March 2024, and the checked span runs from 31
            // August 2023 to 29 February 2024.
            const QDate kuu(p.lopetamKuup.year(), p.lopetamKuup.month(), 1);
            if (!KontrolliKinnitamataAlused(
                    m_firma, p.isik, kt, kuu.addMonths(-6).addDays(-1), kuu.addDays(-1))) {
                tagasi();
                return 0;
            }
            // Missing base cards are a warning the user may pass, with No as the default button.
            const QString puuduvad
                = PuuduvadAlusKaardid(p.isik, kt, kuu.addMonths(-6).addDays(-1), kuu.addDays(-1));
            if (!puuduvad.isEmpty()
                && ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
                       puuduvad + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Kas ikka soovite jätkata?")),
                       ui::mbYesNo, ui::mbNo)
                    != ui::mrYes) {
                tagasi();
                return 0;
            }
        }

        const std::optional<QVector<TPuhkuseKompRida>> kompRead = kompensatsiooniRead(m_firma, p);
        if (!kompRead) {
            tagasi();
            return 0;
        }
        const QVector<TPuhkuseKompRida> &read = *kompRead;

        kirjutaKompensatsioon(m_firma, kt, *kaart, p, read);

        // Asked before the card is saved: the end on the employee card is
        // part of the same settlement and is committed with it.
        kusiToosuhteLopp(kt, p, ik);

        if (EnneSalvestamist) EnneSalvestamist();
        // A refused save is turned into an exception, so that it takes the same way back as the
        // other failures.
        if (!kaart->Save())
            throw EAppError(kaart->ViimaneViga.isEmpty()
                    ? _(QStringLiteral("Kaardi salvestamine ebaõnnestus"))
                    : kaart->ViimaneViga);
        db::DataSet *h = kaart->GetMainDataSet();
        headId = h && h->Active() && !h->IsEmpty() ? pea(*kaart, "PALGA_AK_HEAD_ID").AsInteger() : 0;
    } catch (const std::exception &e) {
        tagasi();
        ui::ShowError(ui::exceptionText(e).text);
        return 0;
    }
    // The card object and its transaction are gone before the callback shows the saved card.
    kaart.reset();
    if (AvaKaart && headId > 0) AvaKaart(headId);
    return headId;
}

// Replaces whatever end and basis that version holds, without asking; the question belongs to the
// caller, as in kusiToosuhteLopp.
bool TLopparve::MargiToosuhteLopp(
    db::Transaction &t, int isik, int versioon, const QString &kood, const QDate &lopp)
{
    exec(t,
        QStringLiteral("update ISIKU_KAARDID set TOOSUHTE_LOPP = :LOPP, TL_LOPET_LIIK_KOOD = :KOOD\n"
                       "where I_K_ID = :I_K_ID and VERSIOON = :VERSIOON"),
        [&](db::SqlStatement &q) {
            q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
            q.ParamByName(QStringLiteral("KOOD")).setAsString(kood);
            q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
            q.ParamByName(QStringLiteral("VERSIOON")).setAsInteger(versioon);
        });
    return true;
}
