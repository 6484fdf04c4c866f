/*
 * Computes the pay cards of a period for one person or many and saves each card on its own, so one
 * person's failure leaves the other cards standing. A run computes the period's work units, lets
 * the user stop over incomplete working times, reads its persons in one query and passes them one
 * by one to ArvutaIsikuKaart. A run over many persons shares one card module and one set of
 * formulas, and gathers its messages for a single summary. The methods talk through members:
 * m_kogu chooses box or list for errors, m_nimi names the person, and m_onnestus and m_tyhi carry
 * the last card's outcome.
 */
#include "payroll/paycalc/perioodiarvutus.h"

#include "common/shell/language.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paycalc/palgaarvestkaartvalemid.h"
#include "payroll/paydata/toograafikud.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QVector>

// Named apart: the folder's sources are compiled together.
namespace perioodiarvutus
{
namespace
{

const QString Reavahe = QStringLiteral("\r\n");

// The persons of a run as one query reads them: the run sees no card
// another user makes meanwhile.
struct TArvutatav {
    int isik = 0;
    // 0 when the person has no main card in the period yet; a new one is then made.
    int headId = 0;
    bool kinnitatud = false;
    // Invalid when the column is null, so an open-ended employment has no tooLopp.
    QDate tooAlgus, tooLopp;
    QString nimi;
    int omaMaksePaev = 0; // of the newest card, 0 for the company's
};

// Gives the query from FROM onwards; the caller puts the select list before it and any ORDER BY
// after it, and binds ALGUS and LOPP. joins must end with a line break, and where must bring its
// own leading AND. Employment counts when it overlaps the period: for 1 to 31 March, one that
// began on 15 March with no end is in, one that ended on 28 February is out.
QString tootajadSql(const QString &joins, const QString &where)
{
    return QStringLiteral("FROM ISIKUTE_POHI\n"
                          "JOIN ISIKU_KAARDID ON ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID\n"
                          "AND ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON\n")
        + joins
        + QStringLiteral("WHERE ISIKU_KAARDID.STATE IN (0, 4) AND ISIKU_KAARDID.TOOSUHE_ALATES <= :LOPP\n"
                         "AND (ISIKU_KAARDID.TOOSUHTE_LOPP IS NULL OR ISIKU_KAARDID.TOOSUHTE_LOPP >= :ALGUS)")
        + where;
}

// Must not give an empty text: ArvutaIsikuKaart takes an empty text to mean that the card
// succeeded.
QString veaTekst(const std::exception &e)
{
    const QString tekst = ui::exceptionText(e).text;
    return tekst.isEmpty() ? _(QStringLiteral("Tundmatu viga")) : tekst;
}

} // namespace
} // namespace perioodiarvutus

using namespace perioodiarvutus;

// The first number counts every card saved, and the cards without amounts are a part of it, not an
// addition. Each later section appears only when its list has entries; the empty string put before
// some headings becomes a blank line.
QString TPerioodiArvutuseTulemus::Teade() const
{
    QStringList lines;
    lines << _(QStringLiteral("Arvutatud palgaarvestuskaarte:")) + QLatin1Char(' ')
            + QString::number(Kaardid.size());
    if (!Tyhjad.isEmpty())
        lines << _(QStringLiteral("Neist ilma ühegi summata (tööaeg või palgapakett puudub):"))
                + QLatin1Char(' ') + QString::number(Tyhjad.size())
              << Tyhjad;
    if (!Vead.isEmpty())
        lines << QString() << _(QStringLiteral("Järgmiste isikute palgaarvestuskaardid jäid arvutamata:"))
              << Vead;
    if (!Kinnitatud.isEmpty())
        lines
            << QString()
            << _(QStringLiteral(
                   "Järgmiste isikute palgaarvestuskaardid on juba kinnitatud, neid ei saanud üle arvutada!"))
            << Kinnitatud;
    return lines.join(Reavahe);
}

TPerioodiArvutus::TPerioodiArvutus(TdmTooPalkFirma &firma, TdmTooGraafikud &tooajad)
    : m_firma(firma)
    , m_tooajad(tooajad)
{
}

TPerioodiArvutus::~TPerioodiArvutus() = default;

// The count is raised before the separator is chosen, so the 4th, 8th and 12th entries open a new
// line: the first line holds three persons and the later ones four. The list therefore starts with
// two spaces, which a caller showing it inside a sentence trims off.
void TPerioodiArvutus::LisaNimekirja(QString &list, int &count, int personId, const QString &name)
{
    ++count;
    list += (count % 4 == 0 ? Reavahe : QStringLiteral("  ")) + QString::number(personId)
        + QStringLiteral(": ") + name;
}

// Outside a run over many persons the error is shown at once, without the name. During such a run
// it becomes a line of Vead with the person's number and name, since the summary comes long after
// the card.
void TPerioodiArvutus::viga(int personId, const QString &name, const QString &text)
{
    if (!m_kogu) {
        ui::ShowError(text);
        return;
    }
    m_tulemus.Vead << QStringLiteral("* ") + QString::number(personId) + QLatin1Char(' ') + name
            + QStringLiteral(": ") + text;
}

// The procedure gets only the period, so the selection of persons in params has no effect here. A
// failure leaves as an exception; the result is true whenever the call returns.
bool TPerioodiArvutus::ArvutaTooYhikud(const TPalgaPerArvutParams &params)
{
    db::Transaction &t = m_firma.trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();
    db::SqlStatement sql(&t);
    sql.setSQL(QStringLiteral("EXECUTE PROCEDURE ARVUTA_P_PER_TOO_YHIKUD(:P_PER_ID)"));
    sql.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(params.periodId);
    sql.ExecQuery();
    sql.Close();
    // Commits the units but keeps the transaction open, so the reads that follow go on in it.
    t.CommitRetaining();
    if (TooYhikudMuutusid) TooYhikudMuutusid();
    return true;
}

// True means the calculation may go on: nobody lacks a pay package, or the user agreed to leave
// those persons out. A package counts when its validity overlaps the period, so one that covers
// only a few days of it is enough.
bool TPerioodiArvutus::KontrolliPalgapaketid(const TPalgaPerArvutParams &params)
{
    db::Transaction &t = m_firma.trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();
    QString list;
    int count = 0;
    {
        db::SqlStatement sql(&t);
        sql.setSQL(QStringLiteral("SELECT ISIKUTE_POHI.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI\n")
            + tootajadSql(QString(),
                QStringLiteral("\nAND NOT EXISTS (SELECT 1 FROM ISIKU_PALGAPAKETT PP\n"
                               "WHERE PP.I_K_ID = ISIKUTE_POHI.I_K_ID AND PP.KEHTIB_ALATES <= :LOPP\n"
                               "AND (PP.KEHTIB_KUNI IS NULL OR PP.KEHTIB_KUNI >= :ALGUS))")
                    + BuildIsikParamsWhere(params, QStringLiteral("ISIKUTE_POHI"), QStringLiteral(" AND ")))
            + QStringLiteral("\nORDER BY ISIKUTE_POHI.I_K_ID"));
        sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(params.periodStart);
        sql.ParamByName(QStringLiteral("LOPP")).setAsDate(params.periodEnd);
        for (sql.ExecQuery(); !sql.Eof(); sql.Next())
            LisaNimekirja(list, count, sql.AsInteger(0), sql.AsString(1).trimmed());
        sql.Close();
    }
    if (count == 0) return true;
    // With a single person there is nobody left to compute after skipping, so this is an error and
    // not a question.
    if (params.selectionKind == 1 && params.personId > 0) {
        ui::ShowError(list.trimmed() + QStringLiteral(": ")
            + _(QStringLiteral("isikul palgapakett määramata, ei saa arvutada!")));
        return false;
    }
    const QString text = _(QStringLiteral("Isikutel palgapaketid määramata:")) + Reavahe + list + Reavahe
        + Reavahe + _(QStringLiteral("Jätame need isikud vahele?"));
    return ui::messageBox(ui::mtWarning, ui::titleWarning(), text, ui::mbOK | ui::mbCancel, ui::mbCancel)
        == ui::mrOk;
}

// False only when the user stops at the working time warning. A missing pay day, failed cards and
// confirmed cards still give true; m_tulemus tells them apart and is emptied at the start of each
// call.
bool TPerioodiArvutus::ArvutaPerioodiKaardid(const TPalgaPerArvutParams &params)
{
    m_tulemus = TPerioodiArvutuseTulemus();
    const bool yksIsik = params.selectionKind == 1 && params.personId > 0;

    // Committed before the question below, so the units stay computed even when the user then
    // stops the run.
    ArvutaTooYhikud(params);

    const TTooaegTulemus tooajad = m_tooajad.KontrolliTooajad(params, true, true, true);
    if (!tooajad.nimekiri.trimmed().isEmpty()) {
        const QString text
            = _(QStringLiteral(
                  "Osadel isikutel on tööajad sisestamata / kontrollimata-kinnitamata / kokku arvutamata:"))
            + Reavahe + tooajad.nimekiri + Reavahe + Reavahe + _(QStringLiteral("Katkestame arvutuse ?"));
        // The question asks whether to stop, so Yes ends the run and No goes on.
        if (ui::messageBox(ui::mtWarning, ui::titleConfirm(), text, ui::mbYes | ui::mbNo) == ui::mrYes)
            return false;
    }

    db::Transaction &t = m_firma.trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();
    QVector<TArvutatav> isikud;
    {
        // The conditions on the card stand in the LEFT JOIN and not in WHERE, where they would
        // drop the persons who have no card yet. The order by person and then by card puts a
        // person's rows next to each other with the lowest card id first, which the duplicate
        // check in the loop relies on.
        db::SqlStatement sql(&t);
        // Each person's own pay day comes along, as GetMaksePaev reads it
        // from the newest card.
        sql.setSQL(QStringLiteral("SELECT DISTINCT ISIKU_KAARDID.I_K_ID, H.PALGA_AK_HEAD_ID, H.KINNITATUD,\n"
                                  "ISIKU_KAARDID.TOOSUHE_ALATES, ISIKU_KAARDID.TOOSUHTE_LOPP, "
                                  "ISIKUTE_POHI.ISIK_KOGUNIMI,\n"
                                  "(SELECT FIRST 1 V.MAKSE_PAEV_ERI FROM ISIKU_KAARDID V WHERE V.I_K_ID = "
                                  "ISIKU_KAARDID.I_K_ID ORDER BY V.VERSIOON DESC)\n")
            + tootajadSql(
                QStringLiteral("LEFT JOIN PALGA_AK_HEAD H ON H.I_K_ID = ISIKU_KAARDID.I_K_ID\n"
                               "AND H.P_PER_ID = :P_PER_ID AND H.STATE IN (0, 3, 5) AND H.LISAKAART = 0\n"),
                BuildIsikParamsWhere(params, QStringLiteral("ISIKU_KAARDID"), QStringLiteral(" AND ")))
            + QStringLiteral("\nORDER BY 1, 2"));
        sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(params.periodStart);
        sql.ParamByName(QStringLiteral("LOPP")).setAsDate(params.periodEnd);
        sql.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(params.periodId);
        for (sql.ExecQuery(); !sql.Eof(); sql.Next()) {
            const int isik = sql.AsInteger(0);
            // A person with two main cards (which the program never makes)
            // is computed once, on the older card.
            if (!isikud.isEmpty() && isikud.last().isik == isik) continue;
            // The column numbers follow the select list and must change with it. KINNITATUD is
            // null both for an unconfirmed card and for a person without one, and both may be
            // computed.
            isikud.append({ isik, sql.IsNull(1) ? 0 : sql.AsInteger(1), !sql.IsNull(2),
                sql.IsNull(3) ? QDate() : sql.AsDate(3), sql.IsNull(4) ? QDate() : sql.AsDate(4),
                sql.AsString(5).trimmed(), sql.IsNull(6) ? 0 : sql.AsInteger(6) });
        }
        sql.Close();
    }

    // The company's pay day read once for the run.
    const QDate firmaMakseKuup = m_firma.GetMaksePaev(0, false, params.periodEnd);
    // A person's own pay day goes before the company's. The company's date may be invalid without
    // harm to those who have their own, so validity is checked per person in the loop.
    const auto makseKuupOf = [&](const TArvutatav &i) {
        return i.omaMaksePaev > 0 ? TdmTooPalkFirma::PayDateAfter(i.omaMaksePaev, params.periodEnd)
                                  : firmaMakseKuup;
    };

    if (!yksIsik) {
        // Read once for every card of the run, as they stand when it starts.
        auto valemid = std::make_shared<TPerioodiValemid>();
        valemid->Loe(t, params.periodId, params.periodStart, params.periodEnd);
        // Must be set before uusRunKaart, which hands the pointer to the module it makes.
        m_valemid = std::move(valemid);
    }
    m_kogu = !yksIsik;
    if (m_kogu) uusRunKaart();
    for (const TArvutatav &i : isikud) {
        // Confirmed cards are passed over before the pay day is looked at, so a missing pay day
        // does not stop the run on a card that would not be computed anyway.
        if (i.kinnitatud) {
            if (yksIsik) {
                const QString text
                    = _(QStringLiteral(
                          "Isiku perioodi palgaarvestuskaart on juba kinnitatud, ei saa üle arvutada!"))
                    + Reavahe + _(QStringLiteral("Avame kaardi?"));
                if (ui::messageBox(ui::mtConfirmation, ui::titleWarning(), text, ui::mbYes | ui::mbNo)
                        == ui::mrYes
                    && AvaKaart)
                    AvaKaart(i.headId);
            } else {
                m_tulemus.Kinnitatud << QStringLiteral("* ") + i.nimi;
            }
            continue;
        }
        const QDate makseKuup = makseKuupOf(i);
        if (!makseKuup.isValid()) {
            // Ends the loop but not the method: the cards saved so far stay, and the clean-up, the
            // refresh and the summary below still run.
            m_tulemus.Katkestatud = true;
            ui::messageBox(ui::mtError, ui::titleError(),
                _(QStringLiteral("Maksepäev väärtustamata, arvutus katkestatakse!")), ui::mbOK);
            break;
        }
        // The card gets dates of its own only where employment covers less than the period. For 1
        // to 31 March, a start on 15 March gives eriAlgus 15 March, while a start on 1 March or
        // earlier leaves it empty and the period's own date holds. The end works the same way.
        const QDate eriAlgus = i.tooAlgus.isValid() && i.tooAlgus > params.periodStart ? i.tooAlgus : QDate();
        const QDate eriLopp = i.tooLopp.isValid() && i.tooLopp < params.periodEnd ? i.tooLopp : QDate();
        // avaKaart and ArvutaIsikuKaart take the name for their error lines from here.
        m_nimi = i.nimi;
        const int headId = ArvutaIsikuKaart(i.isik, params.periodId, i.headId, makseKuup, eriAlgus, eriLopp,
            params.periodStart, params.periodEnd);
        // The returned id cannot show failure: a failed recalculation gives back the id of the
        // card that was already there.
        if (!m_onnestus) continue;
        m_tulemus.Kaardid << headId;
        if (m_tyhi) m_tulemus.Tyhjad << QStringLiteral("* ") + i.nimi;
        if (yksIsik && headId > 0 && AvaKaart) AvaKaart(headId);
    }
    // Back to the state outside a run, so that a later single operation shows its errors in a box
    // and does not use this run's module or formulas.
    m_kogu = false;
    m_runKaart.reset();
    m_valemid.reset();
    m_nimi.clear();

    // Closing and opening again makes the list read the new cards; a list that is not open is left
    // closed.
    if (!m_tulemus.Kaardid.isEmpty()) {
        if (m_firma.quPalgaArvestKaardid.Active()) {
            m_firma.quPalgaArvestKaardid.Close();
            m_firma.quPalgaArvestKaardid.Open();
        }
        if (KaardidMuutusid) KaardidMuutusid();
    }
    // One person's run shows its card (or why not); a run over many says
    // what it did once, at its end.
    if (!yksIsik) {
        // One box for the whole run, its kind set by the worst outcome: errors before confirmed or
        // empty cards, and those before plain success.
        if (!m_tulemus.Vead.isEmpty())
            ui::messageBox(ui::mtError, ui::titleError(), m_tulemus.Teade(), ui::mbOK);
        else if (!m_tulemus.Kinnitatud.isEmpty() || !m_tulemus.Tyhjad.isEmpty())
            ui::messageBox(ui::mtWarning, ui::titleWarning(), m_tulemus.Teade(), ui::mbOK);
        else
            ui::messageBox(ui::mtInformation, ui::titleInformation(), m_tulemus.Teade(), ui::mbOK);
    }
    return true;
}

// --- the card operations; the only place that speaks to the card module

namespace perioodiarvutus
{
namespace
{

// The card must be open and the name must be a column of its head, as the field is dereferenced at
// once.
db::Field &headField(TdmPalgaArvestKaart &kaart, const char *name)
{
    return *kaart.GetMainDataSet()->FieldByName(QString::fromLatin1(name));
}

// 0 when the card has no open head, no row or no id yet.
int headIdOf(TdmPalgaArvestKaart &kaart)
{
    db::DataSet *head = kaart.GetMainDataSet();
    if (!head || !head->Active() || head->IsEmpty()) return 0;
    const db::Field &id = *head->FieldByName(QStringLiteral("PALGA_AK_HEAD_ID"));
    return id.IsNull() ? 0 : id.AsInteger();
}

} // namespace
} // namespace perioodiarvutus

// The caller owns the module returned. Null means that opening failed and viga has already
// reported it.
std::unique_ptr<TdmPalgaArvestKaart> TPerioodiArvutus::NewPalgaArvestKaart(int personId, int periodId,
    int headId, const QDate &payDate, const QDate &ownStart, const QDate &ownEnd, const QDate &periodStart,
    const QDate &periodEnd, bool additionalCard)
{
    auto kaart = std::make_unique<TdmPalgaArvestKaart>(m_firma);
    if (!avaKaart(*kaart, personId, periodId, headId, payDate, ownStart, ownEnd, periodStart, periodEnd,
            additionalCard))
        return nullptr;
    return kaart;
}

// With a headId above 0 the stored card is opened and the person, dates and additionalCard are
// ignored. Otherwise a new head is filled from them; it is not stored until the caller calls Save.
bool TPerioodiArvutus::avaKaart(TdmPalgaArvestKaart &kaart, int personId, int periodId, int headId,
    const QDate &payDate, const QDate &ownStart, const QDate &ownEnd, const QDate &periodStart,
    const QDate &periodEnd, bool additionalCard)
{
    kaart.KogubVead = m_kogu;
    // A run uses the module again for the next person, and ArvutaIsikuKaart treats any text left
    // in Vead as an error of the current card.
    kaart.Vead.clear();
    kaart.ViimaneViga.clear();
    try {
        kaart.PalgaAkHeadId = headId > 0 ? headId : -1;
        kaart.Open(false);
        if (headId > 0) return true;
        kaart.New();
        headField(kaart, "I_K_ID").setAsInteger(personId);
        // Without a period the head's period fields are left as New set them.
        if (periodId > 0) {
            headField(kaart, "P_PER_ID").setAsInteger(periodId);
            headField(kaart, "P_PER_ALGUS").setAsDate(periodStart);
            headField(kaart, "P_PER_LOPP").setAsDate(periodEnd);
        }
        headField(kaart, "MAKSTA_KUUP").setAsDate(payDate);
        if (ownStart.isValid()) headField(kaart, "P_PER_ALGUS_ERI").setAsDate(ownStart);
        if (ownEnd.isValid()) headField(kaart, "P_PER_LOPP_ERI").setAsDate(ownEnd);
        headField(kaart, "LISAKAART").setAsInteger(additionalCard ? 1 : 0);
        kaart.GetMainDataSet()->Post();
        return true;
    } catch (const std::exception &e) {
        // A second error while cancelling must not hide the first, which is the one reported
        // below.
        try {
            kaart.Cancel();
        } catch (const std::exception &) {
            // The card was never written; what is left goes with the module.
        }
        viga(personId, m_nimi, veaTekst(e));
        return false;
    }
}

// Returns the saved card's id, or the given headId unchanged on failure, so the caller must look
// at m_onnestus. m_tyhi is set only for a card that was saved.
int TPerioodiArvutus::ArvutaIsikuKaart(int personId, int periodId, int headId, const QDate &payDate,
    const QDate &ownStart, const QDate &ownEnd, const QDate &periodStart, const QDate &periodEnd)
{
    m_onnestus = false;
    m_tyhi = false;
    // A run keeps one module for all its cards, so that its statements stay
    // prepared; each card is still opened, computed and saved on its own.
    std::unique_ptr<TdmPalgaArvestKaart> oma;
    TdmPalgaArvestKaart *kaart = m_runKaart.get();
    if (!kaart) {
        oma = std::make_unique<TdmPalgaArvestKaart>(m_firma);
        oma->LoeParastSalvestust = false;
        kaart = oma.get();
    }
    if (!avaKaart(
            *kaart, personId, periodId, headId, payDate, ownStart, ownEnd, periodStart, periodEnd, false)) {
        // The module may be left half open by the failure, so it is dropped and a run gets a new
        // one for the next person. Outside a run over many there was none, and oma goes on return.
        m_runKaart.reset();
        if (m_kogu) uusRunKaart();
        return headId;
    }
    // Stays empty as long as all goes well; every way to fail below puts a text here.
    QString tekst;
    try {
        kaart->Arvuta();
        // A batch keeps a formula's error for its list; the card that met one
        // is not saved, so that no card is left with a row silently missing.
        if (!kaart->Vead.isEmpty())
            tekst = kaart->Vead.join(QStringLiteral("; "));
        else if (!kaart->Save())
            tekst = kaart->ViimaneViga.isEmpty() ? _(QStringLiteral("Kaardi salvestamine ebaõnnestus"))
                                                 : kaart->ViimaneViga;
    } catch (const std::exception &e) {
        tekst = veaTekst(e);
    }
    if (!tekst.isEmpty()) {
        try {
            kaart->Cancel();
        } catch (const std::exception &) {
            // Cancelling rolls the card's transaction back whatever it answers.
        }
        // Reported after Cancel, so that no box waits for the user while the card is still being
        // edited.
        viga(personId, m_nimi, tekst);
        // A module that met an error starts the next card afresh.
        if (m_runKaart) uusRunKaart();
        return headId;
    }
    // The id and the emptiness are read while the module lives: outside a run over many, oma.reset
    // destroys it and leaves kaart dangling. KaartMuutus is called only after that, when the
    // one-off module is gone.
    const int id = headIdOf(*kaart);
    m_tyhi = kaart->PoleSummasid();
    oma.reset();
    m_onnestus = true;
    if (KaartMuutus) KaartMuutus(id);
    return id;
}

// The run's module: no card it saved is shown, the module only goes on to
// the next person.
void TPerioodiArvutus::uusRunKaart()
{
    // Replaces any earlier module, so a card's errors and unfinished edits cannot reach the next
    // person.
    m_runKaart = std::make_unique<TdmPalgaArvestKaart>(m_firma);
    m_runKaart->LoeParastSalvestust = false;
    // The module is the run's and goes with it.
    m_runKaart->Partii = true;
    // Shared and not copied: a module made anew after an error uses the same formulas as the cards
    // before it.
    m_runKaart->PerioodiValemid = m_valemid;
}

// headId must name a stored card, since 0 would make avaKaart start a new one. True only when the
// card accepted the confirmation, was saved and still has its head.
bool TPerioodiArvutus::KinnitaKaart(int headId)
{
    // The person, period and dates are left empty because opening a stored card does not use them.
    std::unique_ptr<TdmPalgaArvestKaart> kaart
        = NewPalgaArvestKaart(0, 0, headId, QDate(), QDate(), QDate(), QDate(), QDate(), false);
    if (!kaart) return false;
    // The card says why it refused (a box, or its list in a batch).
    if (!kaart->SetKinnitatud(true) || !kaart->Save()) return false;
    return headIdOf(*kaart) > 0;
}
