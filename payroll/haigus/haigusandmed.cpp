/*
 * Binds certificates of incapacity, their release periods and the linked contract suspensions into
 * a three-level master-detail chain, and turns a certificate into an additional pay card with the
 * employer's benefit. Opening or closing the certificates carries down the chain through the
 * AfterOpen and BeforeClose handlers. Posting a release period also writes its TL_PEATUMISED row,
 * then reposts the certificate unchanged to pick up the dates and day count that the database
 * keeps. While that repost runs, m_loebUuesti holds back the refresh of the periods. The benefit
 * calculation gathers the preceding certificates, the country's scheme and the average day pay,
 * asks the user, and only then creates the card.
 */
#include "payroll/haigus/haigusandmed.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/haigus/haigushyvitis.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paycalc/puhkusetasu.h"
#include "payroll/paydata/paysettings.h"
#include "payroll/paydata/puhkusekeskm.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

namespace
{

const QString HlCrLf = QStringLiteral("\r\n");
// Longest comment, in characters, written to a suspension; kirjutaPeatumine cuts the joined text
// to this.
constexpr int HlKommentaar = 255;

// The formatter takes a date with time, so midnight is added; whether a time shows depends on
// ShortDateFormat alone.
QString hlKuup(const QDate &date)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

// The translated text with its %s and %d filled in order.
QString hlTekst(const char *text, const QStringList &args = {})
{
    QString out = _(QString::fromUtf8(text));
    for (const QString &arg : args) {
        const qsizetype s = out.indexOf(QLatin1String("%s"));
        const qsizetype d = out.indexOf(QLatin1String("%d"));
        // Whichever placeholder stands further left is filled next, so %s and %d may be mixed
        // freely. "%s ja %s" with A and B becomes "A ja %s", then "A ja B".
        qsizetype at = s < 0 ? d : (d < 0 ? s : std::min(s, d));
        // Surplus arguments are dropped, and placeholders without an argument stay in the text.
        if (at < 0) break;
        out.replace(at, 2, arg);
    }
    return out;
}

// The ranges of one benefit scheme. leitud is true only when at least one range was read, so a
// scheme head without ranges counts as not found.
struct THyvitiseSkeem {
    bool leitud = false;
    QVector<THyvitiseVahemik> vahemikud;
};

// The last scheme of the country that started on or before the day.
THyvitiseSkeem loeSkeem(TdmMainData &main, const QString &riik, const QDate &paev)
{
    THyvitiseSkeem skeem;
    db::Transaction &t = main.trIsikuKlassif;
    db::TransactionScope scope(t, db::TransactionScope::Join);
    int id = 0;
    {
        db::SqlStatement q(&t);
        // Descending order with "first 1" picks the latest start that is not after the day: with
        // schemes starting on 1 January and 1 July, 10 May gets the January one. The start day
        // itself already belongs to the new scheme.
        q.setSQL(QStringLiteral("select first 1 H_HYVIT_ARVUT_ID from H_HYVIT_ARVUT\n"
                                "where RIIGI_KOOD = :RIIK and H_HYVIT_ARVUT_ALATES <= :PAEV\n"
                                "order by H_HYVIT_ARVUT_ALATES desc"));
        q.ParamByName(QStringLiteral("RIIK")).setAsString(riik);
        q.ParamByName(QStringLiteral("PAEV")).setAsDate(paev);
        q.ExecQuery();
        if (!q.Eof()) id = q.AsInteger(0);
        q.Close();
    }
    // An id still at 0 means no scheme had started by the day; the result then goes back with
    // leitud false and no ranges.
    if (id != 0) {
        db::SqlStatement q(&t);
        q.setSQL(QStringLiteral("select ALATES_PAEVAST, KUNI_PAEVANI, PAEVATASU_KOEF from H_HYVIT_ARVUT_R\n"
                                "where H_HYVIT_ARVUT_ID = :ID order by ALATES_PAEVAST"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        for (q.ExecQuery(); !q.Eof(); q.Next())
            skeem.vahemikud.push_back({ q.AsInteger(0), q.AsInteger(1), q.AsFloat(2) });
        q.Close();
        skeem.leitud = !skeem.vahemikud.isEmpty();
    }
    scope.commit();
    return skeem;
}

// Unconfirmed cards of the person in the pay periods of the span: their
// pay is not yet in the average.
QString kinnitamataKaardid(TdmTooPalkFirma &firma, int isik, const QDate &algus, const QDate &lopp)
{
    db::Transaction &t = firma.GetTransaction();
    db::TransactionScope scope(t, db::TransactionScope::Join);
    db::SqlStatement q(&t);
    // The two date conditions are an overlap test, so a pay period that shares a single day with
    // the span is listed too.
    q.setSQL(QStringLiteral("select H.PALGA_AK_NR, P.P_PER_ALGUS, P.P_PER_LOPP from PALGA_AK_HEAD H\n"
                            "join PALGA_PERIOODID P on P.P_PER_ID = H.P_PER_ID\n"
                            "where H.I_K_ID = :ISIK and H.STATE in (0, 3, 5) and H.KINNITATUD is null\n"
                            "and P.P_PER_LOPP >= :ALGUS and P.P_PER_ALGUS <= :LOPP\n"
                            "order by P.P_PER_ALGUS, H.PALGA_AK_NR"));
    q.ParamByName(QStringLiteral("ISIK")).setAsInteger(isik);
    q.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    q.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    QStringList kaardid;
    for (q.ExecQuery(); !q.Eof(); q.Next())
        kaardid << QString::number(q.AsInteger(0)) + QStringLiteral(" (")
                + TdmTooPalkFirma::PeriodName(q.AsDate(1), q.AsDate(2)) + QLatin1Char(')');
    q.Close();
    scope.commit();
    // An empty string tells the caller there is nothing to warn about.
    if (kaardid.isEmpty()) return QString();
    return hlTekst(
        "Keskmise aluseks olevad kinnitamata palgakaardid: %s", { kaardid.join(QStringLiteral(", ")) });
}

} // namespace

TdmHaigusLehed &HaigusLehed(TdmTooPalkFirma &firma)
{
    // The module is looked up among the direct children of firma and created on first use. The
    // constructor passes firma as the QObject parent, so later calls find the same instance and
    // firma deletes it; callers must not.
    auto *own = firma.findChild<TdmHaigusLehed *>(QString(), Qt::FindDirectChildrenOnly);
    return own ? *own : *new TdmHaigusLehed(firma);
}

// The three queries share trTooPalkFirma, the transaction in which the suspensions are written as
// well. build only configures them; nothing is opened here.
TdmHaigusLehed::TdmHaigusLehed(TdmTooPalkFirma &firma)
    : QObject(&firma)
    , quHaigusLehed(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , quHLRead(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , quHLRidaTLPeatum(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , m_firma(&firma)
{
    build();
}

TdmHaigusLehed::~TdmHaigusLehed()
{
    // Closing here, while the members still exist, matters because the BeforeClose handlers reach
    // from one query into the next.
    CloseAll();
}

void TdmHaigusLehed::CloseAll()
{
    // Innermost detail first, so no query loses its master while it is still open.
    for (db::DataSet *ds :
        std::initializer_list<db::DataSet *> { &quHLRidaTLPeatum, &quHLRead, &quHaigusLehed })
        ds->Close();
}

QString TdmHaigusLehed::LiigiNimi(int liik)
{
    // The position in the array is the code stored in HL_LIIK, so new names may only be added at
    // the end, with the bound below raised to match. Code 0 gives "Haigusleht"; 4 or a negative
    // code gives an empty text.
    static const char *const nimed[] = { "Haigusleht", "Sünnitusleht", "Hooldusleht", "Lapsendamisleht" };
    return liik >= 0 && liik < 4 ? _(QString::fromUtf8(nimed[liik])) : QString();
}

// Null shows blank, 0 and 1 show their translated words, and another number is shown as digits so
// that unexpected data stays visible.
QString TdmHaigusLehed::EsmaneJargTekst(const QVariant &value)
{
    if (value.isNull() || !value.isValid()) return QString();
    const int v = value.toInt();
    if (v == 0) return _(QStringLiteral("Esmane"));
    if (v == 1) return _(QStringLiteral("Järg"));
    return QString::number(v);
}

// Reverse of EsmaneJargTekst for typed text: the digit or a beginning of the translated word is
// enough, in either letter case, so "e" gives 0 and "jä" gives 1. Blank text is accepted as null.
// On false, value is left untouched.
bool TdmHaigusLehed::EsmaneJargVaartus(const QString &text, QVariant &value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = QVariant();
        return true;
    }
    const QString upper = t.toUpper();
    // This word is tried first, so a beginning shared by both translated words resolves to 0.
    if (t == QLatin1String("0") || _(QStringLiteral("Esmane")).toUpper().startsWith(upper)) {
        value = 0;
        return true;
    }
    if (t == QLatin1String("1") || _(QStringLiteral("Järg")).toUpper().startsWith(upper)) {
        value = 1;
        return true;
    }
    return false;
}

void TdmHaigusLehed::build()
{
    TdmTooPalkFirma &firma = *m_firma;
    const auto commit = [&firma](db::DataSet &ds) { firma.SaveChangesAfterPost(ds); };

    // The list and the single-row RefreshSQL are both built from this text, so a refreshed row has
    // the same columns as the opened list. The left join keeps certificates that have no matching
    // person.
    const QString leheSelect = QStringLiteral(
        "select HAIGUSLEHED.HAIGUSLEHED_ID, HAIGUSLEHED.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI,\n"
        "ISIKUTE_POHI.I_K_VERSIOON, HAIGUSLEHED.HL_NR, HAIGUSLEHED.HL_VALJAST_KUUP, HAIGUSLEHED.HL_LIIK,\n"
        "HAIGUSLEHED.ESMANE_JARG, HAIGUSLEHED.HL_KOMMENT, HAIGUSLEHED.HL_ALGUS, HAIGUSLEHED.HL_LOPP,\n"
        "HAIGUSLEHED.HL_PAEVADE_ARV, HAIGUSLEHED.HL_TA_ESITATUD, HAIGUSLEHED.HL_TA_ESITATUD_KUUP,\n"
        "HAIGUSLEHED.HL_MAKSTA_HAIGUSHYV, HAIGUSLEHED.HL_HAIGUSHYV_EI_POHJUS, HAIGUSLEHED.HL_PALGA_AK_NR,\n"
        "HAIGUSLEHED.PALGA_AK_HEAD_ID, HAIGUSLEHED.HL_SAATE_DOK_ID\n"
        "from HAIGUSLEHED\n"
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = HAIGUSLEHED.I_K_ID");
    quHaigusLehed.Name = QStringLiteral("quHaigusLehed");
    quHaigusLehed.setSQL(
        leheSelect + QStringLiteral("\norder by HAIGUSLEHED.HL_ALGUS, ISIKUTE_POHI.ISIK_KOGUNIMI"));
    quHaigusLehed.AddCalcField(QStringLiteral("HL_LIIK_NIMI"), db::FieldType::String, 30);
    // The field handlers are attached here because the fields are looked up by name in the opened
    // dataset.
    quHaigusLehed.AfterOpen = [this, leheSelect](db::DataSet &ds) {
        auto &query = static_cast<db::Query &>(ds);
        // The dates, the days and the card's head are the database's.
        const QStringList kept = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON"),
            QStringLiteral("HL_ALGUS"), QStringLiteral("HL_LOPP"), QStringLiteral("HL_PAEVADE_ARV"),
            QStringLiteral("PALGA_AK_HEAD_ID"), QStringLiteral("HL_LIIK_NIMI") };
        db::SetTableUpdateSql(
            query, QStringLiteral("HAIGUSLEHED"), { QStringLiteral("HAIGUSLEHED_ID") }, kept);
        // The reread after a post goes through the join and the database's own columns, so the
        // name, dates, day count and card head shown are current.
        query.Update.RefreshSQL
            = leheSelect + QStringLiteral("\nwhere HAIGUSLEHED.HAIGUSLEHED_ID = :HAIGUSLEHED_ID");
        db::HideFields(ds, { "I_K_ID", "I_K_VERSIOON", "HL_LIIK", "HL_VALJAST_KUUP", "PALGA_AK_HEAD_ID" });
        for (const char *f : { "HL_ALGUS", "HL_LOPP", "HL_PAEVADE_ARV", "PALGA_AK_HEAD_ID" })
            ds.FieldByName(QString::fromLatin1(f))->ReadOnly = true;
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("HL_TA_ESITATUD"), true);
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("HL_MAKSTA_HAIGUSHYV"), true);
        db::Field &jarg = *ds.FieldByName(QStringLiteral("ESMANE_JARG"));
        jarg.OnGetText = [](const db::Field &f, bool) {
            return EsmaneJargTekst(f.IsNull() ? QVariant() : QVariant(f.AsInteger()));
        };
        jarg.OnSetText = [](db::Field &f, const QString &text) {
            QVariant v;
            // Unrecognised text is ignored and the field keeps its earlier value.
            if (!EsmaneJargVaartus(text, v)) return;
            if (v.isNull())
                f.Clear();
            else
                f.setAsInteger(v.toInt());
        };
        // Marking the certificate as handed in proposes today's date, but a date already entered
        // is kept. Taking the mark back does not clear the date.
        ds.FieldByName(QStringLiteral("HL_TA_ESITATUD"))->OnChange = [](db::Field &f) {
            db::Field *kuup = f.dataSet()->FieldByName(QStringLiteral("HL_TA_ESITATUD_KUUP"));
            if (!f.IsNull() && f.AsInteger() >= 1 && kuup->IsNull()) kuup->setAsDate(QDate::currentDate());
        };
        // A number whose card no longer exists shows blank.
        ds.FieldByName(QStringLiteral("HL_PALGA_AK_NR"))->OnGetText = [](const db::Field &f, bool display) {
            // Only the display text is blanked when the card is gone; the edit text still gives
            // the stored number.
            if (f.IsNull()) return QString();
            if (display && f.dataSet()->FieldByName(QStringLiteral("PALGA_AK_HEAD_ID"))->IsNull())
                return QString();
            return QString::number(f.AsInteger());
        };
        // Opening continues down the chain: the certificates open the release periods, whose own
        // AfterOpen opens the suspensions.
        if (!quHLRead.Active()) quHLRead.Open();
    };
    quHaigusLehed.BeforeClose = [this](db::DataSet &) { quHLRead.Close(); };
    quHaigusLehed.OnCalcFields = [](db::DataSet &ds) {
        const db::Field *liik = ds.FieldByName(QStringLiteral("HL_LIIK"));
        if (!liik->IsNull())
            ds.FieldByName(QStringLiteral("HL_LIIK_NIMI"))->setAsString(LiigiNimi(liik->AsInteger()));
    };
    quHaigusLehed.OnNewRecord = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("HL_LIIK"))->setAsInteger(0);
        ds.FieldByName(QStringLiteral("ESMANE_JARG"))->setAsInteger(0);
    };
    // Throwing EAppError here refuses the post. The key is generated last, so a refused row does
    // not use up a number.
    quHaigusLehed.BeforePost = [](db::DataSet &ds) {
        if (db::col::integer(ds, "I_K_ID") == 0) throw EAppError(_(QStringLiteral("Isik on kohustuslik!")));
        if (db::col::integer(ds, "HL_TA_ESITATUD") > 0 && !db::col::date(ds, "HL_TA_ESITATUD_KUUP").isValid())
            throw EAppError(_(QStringLiteral("Vajalik on märkida haiguslehe tööandjale esitamise kuupäev")));
        db::AssignGeneratedKey(ds, QStringLiteral("HAIGUSLEHED_ID"), QStringLiteral("HAIGUSLEHED_ID_GEN"));
    };
    // Correcting the person on a certificate has to take the suspensions already written for its
    // periods along.
    quHaigusLehed.SeotudKirjutus = [this](db::DataSet &ds) { viiPeatumisedIsikule(ds); };
    quHaigusLehed.AfterPost = [this, commit](db::DataSet &ds) {
        commit(ds);
        // The flag is set while LoeLehtUuesti reposts the certificate from a period's own
        // AfterPost; a refresh then would reload the periods in the middle of their handler and
        // lose the current row.
        if (!m_loebUuesti && quHLRead.Active()) quHLRead.Refresh();
    };
    quHaigusLehed.AfterDelete = commit;
    TdmTooPalkFirma::CheckPeriodLockErrors(quHaigusLehed);

    const QString readSelect = QStringLiteral(
        "select R.HL_RIDA_ID, R.HAIGUSLEHED_ID, R.HL_RIDA_ALGUS, R.HL_RIDA_LOPP, R.HL_RIDA_KOMMENT,\n"
        "T.TL_PEATUMISE_ID\n"
        "from HAIGUSLEHE_READ R\n"
        "left join TL_PEATUMISED T on T.HL_RIDA_ID = R.HL_RIDA_ID");
    quHLRead.Name = QStringLiteral("quHLRead");
    quHLRead.setSQL(
        readSelect + QStringLiteral("\nwhere R.HAIGUSLEHED_ID = :HAIGUSLEHED_ID order by R.HL_RIDA_ALGUS"));
    quHLRead.setMaster(&quHaigusLehed);
    quHLRead.AfterOpen = [this, &firma, readSelect](db::DataSet &ds) {
        auto &query = static_cast<db::Query &>(ds);
        // TL_PEATUMISE_ID comes from the joined table and must stay out of the statements that
        // write HAIGUSLEHE_READ.
        db::SetTableUpdateSql(query, QStringLiteral("HAIGUSLEHE_READ"), { QStringLiteral("HL_RIDA_ID") },
            { QStringLiteral("TL_PEATUMISE_ID") });
        query.Update.RefreshSQL = readSelect + QStringLiteral("\nwhere R.HL_RIDA_ID = :HL_RIDA_ID");
        db::HideFields(ds, { "HL_RIDA_ID", "HAIGUSLEHED_ID", "TL_PEATUMISE_ID" });
        ds.FieldByName(QStringLiteral("HL_RIDA_ALGUS"))->OnSetText
            = [&firma](db::Field &f, const QString &text) { firma.OnAlgusKuupCheckSetText(f, text); };
        ds.FieldByName(QStringLiteral("HL_RIDA_LOPP"))->OnSetText
            = [&firma](db::Field &f, const QString &text) { firma.OnLopuKuupCheckSetText(f, text); };
        if (!quHLRidaTLPeatum.Active()) quHLRidaTLPeatum.Open();
    };
    quHLRead.BeforeClose = [this](db::DataSet &) { quHLRidaTLPeatum.Close(); };
    quHLRead.OnNewRecord = [this](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("HAIGUSLEHED_ID"))
            ->setAsInteger(db::col::integer(quHaigusLehed, "HAIGUSLEHED_ID"));
    };
    // A period needs the HAIGUSLEHED_ID of its certificate, which for a new certificate is
    // generated only when that is posted. The master is therefore dealt with before a period is
    // inserted, edited or deleted.
    quHLRead.BeforeInsert = &TFieldHandlers::PostMasterBeforeDetailChange;
    quHLRead.BeforeEdit = &TFieldHandlers::PostMasterBeforeDetailChange;
    quHLRead.BeforeDelete = &TFieldHandlers::PostMasterBeforeDetailChange;
    quHLRead.BeforePost = [this](db::DataSet &ds) {
        if (!db::col::date(ds, "HL_RIDA_ALGUS").isValid())
            throw EAppError(_(QStringLiteral("Perioodi alguskuupäev on kohustuslik!")));
        const QDate lopp = db::col::date(ds, "HL_RIDA_LOPP");
        // The end may be missing, which leaves the period open, and it may equal the start: a
        // period from the 5th to the 5th is one day.
        if (lopp.isValid() && lopp < db::col::date(ds, "HL_RIDA_ALGUS"))
            throw EAppError(_(QStringLiteral("Perioodi alguskuupäev ei saa olla lõpukuupäevast suurem!")));
        // Fills in the certificate's key if the period was started while the certificate had none
        // yet.
        if (db::col::integer(ds, "HAIGUSLEHED_ID") == 0)
            ds.FieldByName(QStringLiteral("HAIGUSLEHED_ID"))
                ->setAsInteger(db::col::integer(quHaigusLehed, "HAIGUSLEHED_ID"));
        db::AssignGeneratedKey(ds, QStringLiteral("HL_RIDA_ID"), QStringLiteral("HAIGUSLEHE_READ_ID_GEN"));
    };
    // The period's key already exists when the suspension is written, as BeforePost generates it;
    // kirjutaPeatumine finds and links the suspension by that key.
    quHLRead.SeotudKirjutus = [this](db::DataSet &ds) { kirjutaPeatumine(ds); };
    // A changed period can change the certificate's start, end and day count, which the database
    // works out, so the certificate is reread after the period has been saved. Deletion below does
    // the same.
    quHLRead.AfterPost = [this, commit](db::DataSet &ds) {
        commit(ds);
        LoeLehtUuesti();
    };
    quHLRead.AfterDelete = [this, commit](db::DataSet &ds) {
        commit(ds);
        LoeLehtUuesti();
    };
    TdmTooPalkFirma::CheckPeriodLockErrors(quHLRead);

    quHLRidaTLPeatum.Name = QStringLiteral("quHLRidaTLPeatum");
    quHLRidaTLPeatum.setSQL(QStringLiteral(
        "select TL_PEATUMISE_ID, I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP, TL_P_KOMMENT, HL_RIDA_ID\n"
        "from TL_PEATUMISED where HL_RIDA_ID = :HL_RIDA_ID"));
    quHLRidaTLPeatum.setMaster(&quHLRead);
    // Shown only; the suspension rows are written by the statements in kirjutaPeatumine and
    // viiPeatumisedIsikule.
    quHLRidaTLPeatum.ReadOnly = true;
}

// Rereads the current certificate. Nothing happens when there is no row or it is being edited, as
// posting would then save the user's unfinished changes.
void TdmHaigusLehed::LoeLehtUuesti()
{
    db::DataSet &leht = quHaigusLehed;
    if (!leht.Active() || leht.IsEmpty() || leht.State() != db::DataSetState::Browse) return;
    // An unchanged post reads the row back whole: the release periods keep
    // their place.
    m_loebUuesti = true;
    try {
        // This is a real post: the checks in BeforePost run again, and a certificate that fails
        // them raises its error here.
        leht.Edit();
        leht.Post();
    } catch (...) {
        // The flag has to fall on this path too, or later posts of the certificate would no longer
        // refresh its periods.
        m_loebUuesti = false;
        if (leht.Editing()) leht.Cancel();
        throw;
    }
    m_loebUuesti = false;
}

// Creates or updates the contract suspension of one release period, then links it to the work
// schedules. It throws nothing of its own, but database errors pass through to the post that
// called it.
void TdmHaigusLehed::kirjutaPeatumine(db::DataSet &rida)
{
    QString liik;
    const bool leitud = m_firma->Main().Params->GetParamStr(
        QLatin1String(paysettings::TlPeatLiikHaigusleht), liik, QString());
    liik = liik.trimmed();
    // Without a suspension kind in the settings the user gets a message and no suspension is
    // written, while the period itself is not refused.
    if (!leitud || liik.isEmpty()) {
        ui::ShowMessage(
            hlTekst("Parameeter '%s' väärtustamata!", { QLatin1String(paysettings::TlPeatLiikHaigusleht) }));
        return;
    }
    db::Transaction &t = m_firma->trTooPalkFirma;
    const int reaId = db::col::integer(rida, "HL_RIDA_ID");
    const int isik = db::col::integer(quHaigusLehed, "I_K_ID");
    const QDate algus = db::col::date(rida, "HL_RIDA_ALGUS");
    const QDate lopp = db::col::date(rida, "HL_RIDA_LOPP");
    // The certificate's comment comes first, then the period's, with a space between when both are
    // filled in. An empty result is stored as null further down.
    const QString kommentaar = TdmTooPalkFirma::JoinNonEmpty(db::col::trimmed(quHaigusLehed, "HL_KOMMENT"),
        db::col::trimmed(rida, "HL_RIDA_KOMMENT"), QStringLiteral(" "))
                                   .left(HlKommentaar);
    int peatumine = 0;
    {
        db::SqlStatement q(&t);
        // Looking the suspension up by period makes saving a period again update its row instead
        // of adding a second one.
        q.setSQL(QStringLiteral("select first 1 TL_PEATUMISE_ID from TL_PEATUMISED where HL_RIDA_ID = :ID\n"
                                "order by TL_PEATUMISE_ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(reaId);
        q.ExecQuery();
        if (!q.Eof()) peatumine = q.AsInteger(0);
        q.Close();
    }
    db::SqlStatement write(&t);
    if (peatumine == 0) {
        // The key is drawn before the insert because the schedule link below needs it as well.
        peatumine = int(db::GenId(t, QStringLiteral("TL_PEATUMISED_ID_GEN")));
        write.setSQL(QStringLiteral(
            "insert into TL_PEATUMISED (TL_PEATUMISE_ID, I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, TL_P_LOPP,\n"
            "TL_P_KOMMENT, HL_RIDA_ID) values (:ID, :I_K_ID, :LIIK, :ALGUS, :LOPP, :KOMMENT, :RIDA)"));
        // Bound in this branch alone, as the update statement has no RIDA parameter: the link to
        // the period does not change.
        write.ParamByName(QStringLiteral("RIDA")).setAsInteger(reaId);
    } else {
        write.setSQL(QStringLiteral("update TL_PEATUMISED set I_K_ID = :I_K_ID, TL_PEAT_LIIK_KOOD = :LIIK,\n"
                                    "TL_P_ALGUS = :ALGUS, TL_P_LOPP = :LOPP, TL_P_KOMMENT = :KOMMENT\n"
                                    "where TL_PEATUMISE_ID = :ID"));
    }
    write.ParamByName(QStringLiteral("ID")).setAsInteger(peatumine);
    write.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    write.ParamByName(QStringLiteral("LIIK")).setAsString(liik);
    write.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    // A period without an end gives a suspension without an end, stored as null.
    if (lopp.isValid())
        write.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    else
        write.ParamByName(QStringLiteral("LOPP")).Clear();
    if (kommentaar.isEmpty())
        write.ParamByName(QStringLiteral("KOMMENT")).Clear();
    else
        write.ParamByName(QStringLiteral("KOMMENT")).setAsString(kommentaar);
    write.ExecQuery();
    write.Close();
    // Only its link statements are used: no list of its own is opened.
    if (!m_graafikud) m_graafikud = std::make_unique<TdmTooGraafikud>(*m_firma);
    // Runs after the suspension is written and in the same transaction, so the link can refer to a
    // row that is not yet committed. lopp may be an invalid date here, meaning open-ended.
    m_graafikud->SeoGraafikPeatumisega(peatumine, isik, t, algus, lopp);
}

void TdmHaigusLehed::viiPeatumisedIsikule(db::DataSet &leht)
{
    // The suspensions are the person's absence: left with the person the
    // certificate had, they would keep that person's days out of working
    // time and averages while the new one's stay in.
    const int leheId = db::col::integer(leht, "HAIGUSLEHED_ID");
    const int isik = db::col::integer(leht, "I_K_ID");
    // A certificate without a key has no periods yet, and without a person there is nobody to move
    // the suspensions to.
    if (leheId == 0 || isik == 0) return;
    db::Transaction &t = m_firma->trTooPalkFirma;
    struct Peatumine {
        int id;
        QDate algus, lopp;
    };
    QVector<Peatumine> viia;
    {
        db::SqlStatement q(&t);
        // Only suspensions that stand under a different person are read, so an ordinary post that
        // leaves the person alone finds nothing and ends below.
        q.setSQL(QStringLiteral("select T.TL_PEATUMISE_ID, T.TL_P_ALGUS, T.TL_P_LOPP from TL_PEATUMISED T\n"
                                "join HAIGUSLEHE_READ R on R.HL_RIDA_ID = T.HL_RIDA_ID\n"
                                "where R.HAIGUSLEHED_ID = :LEHT and T.I_K_ID <> :ISIK"));
        q.ParamByName(QStringLiteral("LEHT")).setAsInteger(leheId);
        q.ParamByName(QStringLiteral("ISIK")).setAsInteger(isik);
        // The rows are collected and the cursor closed before the same table is updated. A null
        // end becomes an invalid date, the form the schedule link gets for an open end elsewhere
        // too.
        for (q.ExecQuery(); !q.Eof(); q.Next())
            viia.push_back({ q.AsInteger(0), q.AsDate(1), q.IsNull(2) ? QDate() : q.AsDate(2) });
        q.Close();
    }
    if (viia.isEmpty()) return;
    if (!m_graafikud) m_graafikud = std::make_unique<TdmTooGraafikud>(*m_firma);
    for (const Peatumine &p : std::as_const(viia)) {
        db::SqlStatement write(&t);
        write.setSQL(QStringLiteral("update TL_PEATUMISED set I_K_ID = :ISIK where TL_PEATUMISE_ID = :ID"));
        write.ParamByName(QStringLiteral("ISIK")).setAsInteger(isik);
        write.ParamByName(QStringLiteral("ID")).setAsInteger(p.id);
        write.ExecQuery();
        write.Close();
        // The dates stay as they were; the link is made anew because the schedules concerned are
        // now those of the new person.
        m_graafikud->SeoGraafikPeatumisega(p.id, isik, t, p.algus, p.lopp);
    }
}

// Tells whether the current certificate qualifies: kind 0, handed in and marked for payment. With
// no row, or while one is being edited, it returns false without a message even when teatega is
// set, so unsaved marks do not count.
bool TdmHaigusLehed::VoibHyvitada(bool teatega)
{
    db::DataSet &ds = quHaigusLehed;
    if (!ds.Active() || ds.State() != db::DataSetState::Browse || ds.IsEmpty()) return false;
    const bool voib = db::col::integer(ds, "HL_LIIK") == 0 && db::col::integer(ds, "HL_TA_ESITATUD") > 0
        && db::col::integer(ds, "HL_MAKSTA_HAIGUSHYV") > 0;
    if (!voib && teatega)
        ui::ShowMessage(
            _(QStringLiteral("Hüvitist saab arvutada ainult haiguslehele, mis on tööandjale esitatud ja "
                             "märgitud hüvitamisele kuuluvaks!")));
    return voib;
}

// Names what VoibHyvitada finds lacking. An empty text also comes back when there is no row or it
// is being edited, so it must not be read as permission to calculate.
QString TdmHaigusLehed::HyvitiseTakistus()
{
    db::DataSet &ds = quHaigusLehed;
    if (!ds.Active() || ds.State() != db::DataSetState::Browse || ds.IsEmpty()) return QString();
    // The kind is tested first because setting the marks would not help a certificate of another
    // kind.
    if (db::col::integer(ds, "HL_LIIK") != 0)
        return _(QStringLiteral("Hüvitist arvutatakse ainult haiguslehele."));
    QStringList marks;
    if (db::col::integer(ds, "HL_TA_ESITATUD") <= 0) marks << _(QStringLiteral("„Tööandjale esitatud“"));
    if (db::col::integer(ds, "HL_MAKSTA_HAIGUSHYV") <= 0) marks << _(QStringLiteral("„Maksta hüvitis“"));
    if (marks.isEmpty()) return QString();
    // With one mark lacking the text names one column; with both, the two names fill the two
    // placeholders in order.
    if (marks.size() == 1) return hlTekst("Hüvitise arvutamiseks märkige veerus %s „Jah“.", marks);
    return hlTekst("Hüvitise arvutamiseks märkige veergudes %s ja %s „Jah“.", marks);
}

namespace
{

// The certificates that directly precede one starting on the date are one
// illness with it: their days and their lines of the summary.
struct TEelnevadLehed {
    int paevi = 0;
    QString ahel;
};

TEelnevadLehed eelnevadLehed(db::Transaction &t, int isik, const QDate &algus)
{
    TEelnevadLehed e;
    db::TransactionScope scope(t, db::TransactionScope::Join);
    // Walks back in time: a preceding certificate must end exactly the day before. For a start on
    // 11 March, one of 1–10 March adds 10 days; the search then looks for an end on the last day
    // of February. A gap of one day ends the chain.
    QDate paev = algus.addDays(-1);
    for (;;) {
        db::SqlStatement q(&t);
        q.setSQL(QStringLiteral(
            "select first 1 HL_ALGUS, HL_LOPP, HL_PAEVADE_ARV from HAIGUSLEHED\n"
            "where I_K_ID = :ISIK and HL_LIIK = 0 and HL_MAKSTA_HAIGUSHYV > 0 and HL_LOPP = :PAEV\n"
            "order by HAIGUSLEHED_ID"));
        q.ParamByName(QStringLiteral("ISIK")).setAsInteger(isik);
        q.ParamByName(QStringLiteral("PAEV")).setAsDate(paev);
        q.ExecQuery();
        // The order of the tests matters, as the columns can be read only when a row was found. A
        // certificate without a day count, or with less than one day, ends the chain too.
        if (q.Eof() || q.IsNull(2) || q.AsInteger(2) < 1) break;
        const QDate a = q.AsDate(0), l = q.AsDate(1);
        const int p = q.AsInteger(2);
        q.Close();
        // The stored day count is added up, not the difference of the dates. The text lines run
        // from the latest certificate to the earliest.
        e.paevi += p;
        e.ahel += QStringLiteral("* ") + _(QStringLiteral("eelmine haigusleht")) + QLatin1Char(' ')
            + hlKuup(a) + QStringLiteral(" - ") + hlKuup(l) + QStringLiteral(", ")
            + hlTekst("%d päeva", { QString::number(p) }) + HlCrLf;
        paev = a.addDays(-1);
    }
    scope.commit();
    return e;
}

// The summary the user confirms: the certificate, the ones before it and a
// line per benefit range.
QString hyvitiseKokkuvote(const QDate &algus, const QDate &lopp, int paevi, const QString &ahel,
    const QVector<THyvitisePaevad> &paevad, double kpp, const QString &valuuta)
{
    QString kokkuvote = _(QStringLiteral("Haigusleht")) + QLatin1Char(' ') + hlKuup(algus)
        + QStringLiteral(" - ") + hlKuup(lopp) + QStringLiteral(", ")
        + hlTekst("%d päeva", { QString::number(paevi) }) + HlCrLf + ahel + HlCrLf;
    // With no benefit ranges this adds nothing, and the caller still uses the heading part for its
    // "not covered" message. Each line shows the amount with its day pay, coefficient and number
    // of days, so the user can check it.
    for (const THyvitisePaevad &p : paevad)
        kokkuvote += _(QStringLiteral("Hüvitise summa")) + QLatin1Char('=')
            + FloatToText(HyvitiseSumma(p, kpp)) + QLatin1Char(' ') + valuuta + QStringLiteral(" (")
            + _(QStringLiteral("päevatasu")) + QLatin1Char('=') + FloatToText(kpp) + QLatin1Char('*')
            + PuhkArvTekst(p.koef) + QStringLiteral(", ") + _(QStringLiteral("hüvit.päevi"))
            + QLatin1Char('=') + QString::number(p.paevi) + QLatin1Char(')') + HlCrLf;
    return kokkuvote;
}

} // namespace

// Returns the number of the new card, or 0 when the user was told why not or declined. Errors
// while adding rows or saving are thrown on instead. Note the parameter order: lopp stands before
// algus, and two swapped dates would still compile.
int TdmHaigusLehed::ArvutaHaigushyvitis(
    int isik, int paevi, const QDate &lopp, const QDate &algus, const QDate &kuupaev)
{
    TdmTooPalkFirma &firma = *m_firma;
    db::Transaction &t = firma.GetTransaction();
    const QString pealkiri = _(QStringLiteral("Isiku haigushüvitis"));

    const TEelnevadLehed eelmised = eelnevadLehed(t, isik, algus);
    const int eelnevad = eelmised.paevi;

    // The scheme is chosen by the start of this certificate, even when the illness began earlier
    // under another one.
    const THyvitiseSkeem skeem = loeSkeem(firma.Main(), firma.Main().GetCompanyRegCountry(), algus);
    if (!skeem.leitud) {
        ui::ShowMessage(hlTekst("Haigushüvitise arvutusskeemi pole '%s' kirjeldatud", { hlKuup(algus) }));
        return 0;
    }
    // The smallest first day is searched for, so the test does not depend on the order of the
    // ranges.
    int esimeneVahemik = skeem.vahemikud.front().alates;
    for (const THyvitiseVahemik &v : skeem.vahemikud)
        esimeneVahemik = std::min(esimeneVahemik, v.alates);
    // The sum is the last day of the illness reached by this certificate. With a first covered day
    // of 4, two days after one earlier day reach day 3 and stop here; three days reach day 4 and
    // go on.
    if (paevi + eelnevad < esimeneVahemik) {
        ui::ShowMessage(_(QStringLiteral("Ei kuulu hüvitamisele")));
        return 0;
    }

    // Unconfirmed cards of the base months warn rather than stop: their
    // pay is not in the day pay yet, and the user decides.
    const QDate kuuAlgus(kuupaev.year(), kuupaev.month(), 1);
    // The span runs from the day before the month start six months back to the end of the previous
    // month: for 15 August, from 31 January to 31 July. The check for missing cards below uses the
    // same span.
    QString kinnitamata
        = kinnitamataKaardid(firma, isik, kuuAlgus.addMonths(-6).addDays(-1), kuuAlgus.addDays(-1));
    const QString kaardita = PuuduvadAlusKaardid(
        isik, firma.GetTransaction(), kuuAlgus.addMonths(-6).addDays(-1), kuuAlgus.addDays(-1));
    // Both findings share one warning, on separate lines, and neither stops the calculation.
    if (!kaardita.isEmpty())
        kinnitamata += (kinnitamata.isEmpty() ? QString() : QStringLiteral("\r\n")) + kaardita;

    TPuhkuseKeskmiseValik valik;
    valik.laeTasuliigid = true;
    // The average is taken as of kuupaev, not the start of the certificate. It must be calculated
    // before firma.tamPTAlusTasud is read further down.
    const TPuhkuseKeskmine keskmine = firma.ArvutaPuhkuseKeskmine(isik, t, kuupaev, valik);
    if (!keskmine.ok) {
        ui::ShowMessage(_(QStringLiteral("Tekkisid vead:")) + QLatin1Char(' ') + keskmine.vead);
        return 0;
    }
    const double kpp = keskmine.kalendriPaevatasu;

    // A kind of the average without its benefit kind is named, never
    // left out.
    QStringList puuduvad;
    QVector<THyvitiseAlus> alused;
    for (const PTAlusTasu &a : std::as_const(firma.tamPTAlusTasud.read)) {
        // Kinds that are not part of the average give no benefit row, so they need no benefit kind
        // either.
        if (a.sisaldubKeskmises <= 0) continue;
        if (a.haigushyvTasuliik.trimmed().isEmpty())
            puuduvad << QLatin1Char('\'') + a.kood + QLatin1Char('\'');
        else
            alused.push_back({ a.kood, a.haigushyvTasuliik.trimmed(), a.kSumma });
    }
    // The loop has run to its end by now, so the message names the unset kinds together and the
    // user can set them in one go.
    if (!puuduvad.isEmpty()) {
        ui::ShowMessage(hlTekst("Haigushüvitise tasuliik väärtustamata (alustasuliik %s)!",
            { puuduvad.join(QStringLiteral(", ")) }));
        return 0;
    }

    const QString valuuta = firma.GetBaasValuuta(kuupaev);
    const QVector<THyvitisePaevad> paevad = HyvitisePaevad(paevi, eelnevad, skeem.vahemikud);
    QString kokkuvote = hyvitiseKokkuvote(algus, lopp, paevi, eelmised.ahel, paevad, kpp, valuuta);
    // The earlier test looked only at the lowest starting day, so it does not rule out an empty
    // result, for instance when the days lie past the last range.
    if (paevad.isEmpty()) {
        ui::messageBox(
            ui::mtInformation, pealkiri, kokkuvote + HlCrLf + _(QStringLiteral("Ei kuulu hüvitamisele.")));
        return 0;
    }
    if (!kinnitamata.isEmpty())
        kokkuvote += HlCrLf + QStringLiteral("NB!") + QLatin1Char(' ') + kinnitamata + HlCrLf;
    // Nothing has been written up to this point; an answer other than yes leaves the data as it
    // was.
    if (ui::messageBox(
            ui::mtConfirmation, pealkiri, kokkuvote + HlCrLf + _(QStringLiteral("Jätkame ?")), ui::mbYesNo)
        != ui::mrYes)
        return 0;

    const QDate makseKuup = firma.GetMaksePaev(isik, true, kuupaev);
    bool kinnitatud = false;
    QString perNimi;
    QDate perAlgus, perLopp;
    // The period's end is handed over before its start, the reverse of the usual order.
    const int periood = firma.GetPerioodKuupaeval(kuupaev, kinnitatud, perNimi, perLopp, perAlgus);
    if (periood == 0) {
        ui::ShowMessage(hlTekst("Ei leia sobivat palgaperioodi kuupäevale %s!", { hlKuup(kuupaev) }));
        return 0;
    }
    // A confirmed pay period takes no new card, so the run stops before one is opened.
    if (kinnitatud) {
        ui::ShowMessage(hlTekst(
            "Palgaperiood %s on kinnitatud!", { hlKuup(perAlgus) + QLatin1Char('-') + hlKuup(perLopp) }));
        return 0;
    }

    // The card with its rows: saved whole, or taken back whole.
    TdmPalgaArvestKaart kaart(firma);
    // The benefit rows are worked out before the card is opened, from the same days and day pay as
    // the summary the user has just confirmed.
    const QVector<THyvitiseRida> read = HyvitiseRead(paevad, alused, kpp, keskmine.keskmAlusPaevi);
    const auto head = [&kaart](const char *name) -> db::Field & {
        return *kaart.GetMainDataSet()->FieldByName(QString::fromLatin1(name));
    };
    try {
        kaart.PalgaAkHeadId = -1;
        kaart.Open(false);
        kaart.New();
        head("I_K_ID").setAsInteger(isik);
        head("P_PER_ID").setAsInteger(periood);
        head("P_PER_ALGUS").setAsDate(perAlgus);
        head("P_PER_LOPP").setAsDate(perLopp);
        // Without a valid payment day the field is left as New set it.
        if (makseKuup.isValid()) head("MAKSTA_KUUP").setAsDate(makseKuup);
        head("P_PER_ALGUS_ERI").setAsDate(kuupaev);
        head("P_PER_LOPP_ERI").setAsDate(kuupaev);
        head("LISAKAART").setAsInteger(1);
        // The head is posted before rows are added, so that a refused head stops the run before
        // any benefit row exists.
        kaart.GetMainDataSet()->Post();
    } catch (const std::exception &e) {
        // A failing Cancel must not hide the error that led here, so its own exception is
        // swallowed and the first one shown. At this stage the error is reported here and the
        // caller just gets 0.
        try {
            kaart.Cancel();
        } catch (const std::exception &) {
            // Nothing of the card was saved; the module takes the rest.
        }
        ui::showException(e);
        return 0;
    }
    int number = 0;
    int headId = 0;
    int versioon = 0;
    try {
        for (const THyvitiseRida &r : read) {
            // Gives each row a text such as "Haigushüvitis 4...8 päeva eest" followed by the
            // certificate's dates, so the card shows which days of the illness the amount covers.
            const QString selgitus
                = hlTekst("Haigushüvitis %d...%d päeva eest",
                      { QString::number(r.paevad.esimene), QString::number(r.paevad.viimane) })
                + QStringLiteral(" (") + _(QStringLiteral("haigusleht")) + QLatin1Char(' ') + hlKuup(algus)
                + QStringLiteral(" - ") + hlKuup(lopp) + QLatin1Char(')');
            // One refused row gives up the whole card: the exception leads to Cancel below, so no
            // card with part of the benefit is saved.
            if (!kaart.LisaRida(r.tasuliik, valuuta, false, 0, false, r.alusTasuliik, selgitus, r.summa))
                throw EAppError(
                    hlTekst("Palgakaardile ei saanud lisada rida tasuliigiga '%s'!", { r.tasuliik }));
        }
        if (!read.isEmpty() && kaart.GetState() == 0) kaart.ArvutaKokku();
        if (!kaart.Save()) throw EAppError(_(QStringLiteral("Palgakaardi salvestamine ebaõnnestus!")));
        // The key, number and version are read after Save, when the card has its stored values.
        headId = kaart.PalgaAkHeadId;
        number = db::col::integer(*kaart.GetMainDataSet(), "PALGA_AK_NR");
        versioon = db::col::integer(*kaart.GetMainDataSet(), "VERSIOON");
    } catch (...) {
        try {
            kaart.Cancel();
        } catch (const std::exception &) {
            // The first error is the one the user needs.
        }
        // Unlike a failure of the head, this one goes on to the caller, which has to report it.
        throw;
    }
    // AvaKaart is an optional callback that opens the saved card; without it the card is still
    // there and its number is returned.
    if (AvaKaart && headId > 0) AvaKaart(headId, versioon);
    return number;
}
