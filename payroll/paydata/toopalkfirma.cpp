/*
 * Sets up the company's payroll datasets on one shared transaction, trTooPalkFirma, and answers
 * questions about pay periods, cards, orders, pay dates and currency rates on top of it. The
 * constructor defines SQL and handlers but opens none of the queries; CompanyClosing shuts them
 * before it commits. The reading functions join a transaction that is already running, so they can
 * be called in the middle of a larger operation. KinnitaPeriood checks cards, orders and locks
 * before it writes a period's flag, and the date-change checks then read that flag to decide
 * whether a start or end date may still move.
 */
#include "payroll/paydata/toopalkfirma.h"

#include "common/dbcore/companies.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/periodlocks.h"
#include "common/dbcore/rates.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paydata/kinnipidamised.h"
#include "payroll/paydata/palkmaindata.h"
#include "payroll/paydata/puhkusedandmed.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

// Set at the end of the constructor, when the datasets are defined, and null again once that
// instance is destroyed.
TdmTooPalkFirma *dmTooPalkFirma = nullptr;

namespace
{

// The exception a trigger or procedure of the schema raises.
constexpr int SchemaExceptionSqlCode = -836;

// The installation-wide pay day, which GetMaksePaev falls back on when the person has none; the
// same name is shown to the user when it has no value.
const QString PayDayParam = QStringLiteral("PALGA_MAKSEAEG_PAEVI");

// An invalid date gives an empty text instead of a formatted nonsense date, so texts joined from
// two dates simply lack that side.
QString dateText(const QDate &date)
{
    if (!date.isValid()) return QString();
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

// A row of PALGA_PERIOODID as the listing operations read it.
struct TPeriodRow {
    // Zero stands for no period, the same convention the lookup functions use in their return
    // values.
    int id = 0;
    QDate start, end;
    // True when P_PER_LOPETATUD is above zero.
    bool confirmed = false;
};

// A card's or an order's state, a valid one that is confirmed named so.
QString kaardiSeisundTekst(const db::Field &f, bool)
{
    // State 0 covers both open and confirmed documents; KINNITATUD being filled tells them apart.
    // The column is searched for with FindField and tested for null, so a dataset without it still
    // gets the plain state text.
    if (f.IsNull()) return QString();
    const db::Field *confirmed = f.dataSet()->FindField(QStringLiteral("KINNITATUD"));
    if (f.AsInteger() == 0 && confirmed && !confirmed->IsNull()) return _(QStringLiteral("KINNITATUD"));
    return GetDokStateText(f.AsInteger());
}

} // namespace

// --- TPalkQuery ---------------------------------------------------------------------------

void TPalkQuery::internalPost(const db::Row &oldRow, db::Row &newRow, bool inserting)
{
    // The handler sees the error first and may throw something else, such as db::Abort after
    // telling the user. If it returns, the bare throw passes on the original error with its own
    // type, so a failed post never looks like a success.
    try {
        db::Query::internalPost(oldRow, newRow, inserting);
    } catch (const db::DbError &error) {
        if (OnPostError) OnPostError(*this, error);
        throw;
    }
}

// Works as internalPost does: OnDeleteError may replace the error by throwing, and otherwise the
// caller gets the original one.
void TPalkQuery::internalDelete(const db::Row &row)
{
    try {
        db::Query::internalDelete(row);
    } catch (const db::DbError &error) {
        if (OnDeleteError) OnDeleteError(*this, error);
        throw;
    }
}

// --- the module ---------------------------------------------------------------------------

TdmTooPalkFirma::TdmTooPalkFirma(TdmTolvarMainData &main, QObject *owner)
    : TdmTooPalk(owner)
    , trTooPalkFirma(&main.dbFirma)
    , sqlArvutaja2(&trTooPalkFirma)
    , quPalgaPerioodid(&main.dbFirma, &trTooPalkFirma)
    , quPalgaArvestKaardid(&main.dbFirma, &trTooPalkFirma)
    , quPalgaAkAjalugu(&main.dbFirma, &trTooPalkFirma)
    , quPalgaOrderid(&main.dbFirma, &trTooPalkFirma)
    , quPalgaOrderiAjalugu(&main.dbFirma, &trTooPalkFirma)
    , quIsiku_K_Klassid(&main.dbFirma, &trTooPalkFirma)
    , quFirPangaKontodLU(&main.dbFirma, &trTooPalkFirma)
    , m_main(&main)
    , m_palkMain(new TPalkMainData(main))
{
    trTooPalkFirma.Params = db::ReadCommittedNoWait();
    // The pay-kind register's statements are read before any register
    // window binds the registers.
    trTooPalkYld.setDefaultDatabase(&main.dbMainData);
    // Runs after both transactions have their settings; the handlers it installs capture this and
    // use members of the module, so the object must stay where it is.
    build();
    // The bank-account lookup follows the company card's register.
    main.Companies->FirPangaKontoChangeEvent = [this](db::DataSet &) { OnFirPangaKontoChange(); };
    // The global pointer is published last, so code that reaches the module through it finds the
    // datasets already built.
    dmTooPalkFirma = this;
}

// Statements that are run again and again with new parameters. Keeping them here means their text
// is set once, while every caller binds the parameters, reads the result and closes the cursor
// itself.
struct TdmTooPalkFirma::TLaused {
    explicit TLaused(db::Transaction &t)
        : kaart(&t)
        , lukus(&t)
        , makseEri(&t)
    {
        // Finds a person's main card in a period, leaving out additional cards (LISAKAART).
        // SKIP_NR of 0 or less leaves no card out; 17 leaves out card number 17, so that a card
        // does not find itself.
        kaart.setSQL(QStringLiteral("select first 1 PALGA_AK_HEAD_ID, KINNITATUD from PALGA_AK_HEAD\n"
                                    "where I_K_ID = :I_K_ID and P_PER_ID = :P_PER_ID and STATE in (0, 3, 5)\n"
                                    "and LISAKAART = 0 and (:SKIP_NR <= 0 or PALGA_AK_NR <> :SKIP_NR)\n"
                                    // Sorted, not walked along the key: the
                                    // key's order would read every card.
                                    "order by PALGA_AK_HEAD_ID + 0"));
        // The usual overlap test with both ends inclusive: a period counts when it ends on or
        // after ALGUS and starts on or before LOPP. A confirmed 1 to 31 March counts for the range
        // 31 March to 5 April, because the two share one day.
        lukus.setSQL(
            QStringLiteral("select count(*) from PALGA_PERIOODID\n"
                           "where P_PER_LOPETATUD > 0 and P_PER_LOPP >= :ALGUS and P_PER_ALGUS <= :LOPP"));
        // The person's card has a row for each version; the highest VERSIOON is the one that holds
        // now.
        makseEri.setSQL(QStringLiteral("select first 1 MAKSE_PAEV_ERI from ISIKU_KAARDID\n"
                                       "where I_K_ID = :I_K_ID order by VERSIOON desc"));
    }
    db::SqlStatement kaart, lukus, makseEri;
};

// The statements are made at first use. CompanyClosing drops them, and the next call makes new
// ones, so a reference from here must not be kept across a company change.
TdmTooPalkFirma::TLaused &TdmTooPalkFirma::laused()
{
    if (!m_laused) m_laused = std::make_unique<TLaused>(trTooPalkFirma);
    return *m_laused;
}

TdmTooPalkFirma::~TdmTooPalkFirma()
{
    // A newer instance may already have put itself in the global pointer; the test keeps this
    // destructor from clearing that one.
    if (dmTooPalkFirma == this) dmTooPalkFirma = nullptr;
    // The main data module may have gone first at the program's end.
    if (dmMainData == m_main && m_main->Companies) m_main->Companies->FirPangaKontoChangeEvent = nullptr;
    delete m_palkMain;
}

// Nothing is read from the database here. The one dataset filled at this point is the in-memory
// tamMakseSeisundLU.
void TdmTooPalkFirma::build()
{
    buildPerioodid();
    buildKaardid();
    buildOrderid();
    buildIsikuKlassid();
    buildPangaKontod();
}

// Pay periods.
void TdmTooPalkFirma::buildPerioodid()
{
    quPalgaPerioodid.Name = QStringLiteral("quPalgaPerioodid");
    quPalgaPerioodid.setSQL(QStringLiteral("select P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD\n"
                                           "from PALGA_PERIOODID\n"
                                           "order by P_PER_ALGUS desc, P_PER_LOPP"));
    // Not a column of the table: it is worked out from the two dates for each row. Two
    // ten-character dates and a dash take 21 of the 30 characters.
    quPalgaPerioodid.AddCalcField(QStringLiteral("P_PER_NIMI"), db::FieldType::String, 30);
    quPalgaPerioodid.OnCalcFields = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("P_PER_NIMI"))
            ->setAsString(PeriodName(ds.FieldByName(QStringLiteral("P_PER_ALGUS"))->AsDate(),
                ds.FieldByName(QStringLiteral("P_PER_LOPP"))->AsDate()));
    };
    // The two Show flags of the module are read as each row is tested, so the filter needs no
    // rebuilding when they change, though the rows do have to be tested again.
    quPalgaPerioodid.OnFilterRecord = [this](db::DataSet &ds) {
        return PeriodPassesFilter(ds.FieldByName(QStringLiteral("P_PER_LOPETATUD"))->AsInteger() == 1);
    };
    // Runs at every opening, so the labels and the yes/no binding are in place again after the
    // list has been closed and reopened.
    quPalgaPerioodid.AfterOpen = [](db::DataSet &ds) {
        auto &q = static_cast<db::Query &>(ds);
        db::SetTableUpdateSql(q, QStringLiteral("PALGA_PERIOODID"), { QStringLiteral("P_PER_ID") }, {});
        db::SetDisplayLabels(ds,
            { { "P_PER_ALGUS", _(QStringLiteral("Algus")) }, { "P_PER_LOPP", _(QStringLiteral("Lõpp")) },
                { "P_PER_LOPETATUD", _(QStringLiteral("Kinnitatud")) },
                { "P_PER_NIMI", _(QStringLiteral("Periood")) } });
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("P_PER_LOPETATUD"), true);
    };
    // A new period starts unconfirmed; KinnitaPeriood is the function here that sets the flag,
    // after its checks.
    quPalgaPerioodid.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("P_PER_LOPETATUD"))->setAsInteger(0); };
    quPalgaPerioodid.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("P_PER_ID"), QStringLiteral("PALGA_PERIOODID_ID_GEN"));
    };
    quPalgaPerioodid.BeforeDelete = [this](db::DataSet &ds) { quPalgaPerioodidBeforeDelete(ds); };
    // A deletion is committed at once. No AfterPost is set beside it: KinnitaPeriood commits its
    // own post as part of its unit of work.
    quPalgaPerioodid.AfterDelete = [this](db::DataSet &ds) { SaveChangesAfterPost(ds); };
    // The database names the period and says why (an overlap, a lock, the
    // documents of the period); the user reads that rather than a bare
    // database error, and the row stays as it was.
    const auto periodRefusal = [](db::DataSet &ds, const db::DbError &error) {
        // Other database errors are not touched here and go on to the caller as they came.
        if (error.sqlCode() != SchemaExceptionSqlCode) return;
        // HandlePostDeleteError has already shown its message when it answers Abort, so this path
        // must not show a second one.
        if (HandlePostDeleteError(ds, error) == TPalkErrorAction::Abort) throw db::Abort();
        ui::ShowError(error.raisedText());
        throw db::Abort();
    };
    quPalgaPerioodid.OnPostError = periodRefusal;
    quPalgaPerioodid.OnDeleteError = periodRefusal;
    // Without this the OnFilterRecord above would have no effect.
    quPalgaPerioodid.Filtered = true;
}

// Pay cards.
void TdmTooPalkFirma::buildKaardid()
{
    // The head keeps its table name: the card list's filter conditions and
    // the print data's head share them.
    // What a bookkeeper reads first comes first: the card, the person, the
    // period, its state and total; the keys stay at the end, hidden.
    const QString cardColumns = QStringLiteral(
        "PALGA_AK_HEAD.PALGA_AK_NR, IP.ISIK_KOGUNIMI, P.P_PER_ALGUS, P.P_PER_LOPP, PALGA_AK_HEAD.STATE, "
        "PALGA_AK_HEAD.ARVESTATUD_VAL,\n"
        "(select max(K.VAL_KOOD) from PALGA_AK_KOOND K where K.PALGA_AK_HEAD_ID = "
        "PALGA_AK_HEAD.PALGA_AK_HEAD_ID) as VAL_KOOD_MAX,\n"
        "PALGA_AK_HEAD.MAKSTA_KUUP, PALGA_AK_HEAD.KINNITATUD, PALGA_AK_HEAD.KINNITAJA, "
        "PALGA_AK_HEAD.LISAKAART, "
        "PALGA_AK_HEAD.KORDUB_PERIOODIS, PALGA_AK_HEAD.P_PER_ALGUS_ERI, PALGA_AK_HEAD.P_PER_LOPP_ERI,\n"
        "PALGA_AK_HEAD.VERSIOON, PALGA_AK_HEAD.MADE, PALGA_AK_HEAD.MADE_BY, PALGA_AK_HEAD.DELETED, "
        "PALGA_AK_HEAD.DELETED_BY,\n"
        "PALGA_AK_HEAD.PALGA_AK_HEAD_ID, PALGA_AK_HEAD.P_PER_ID, PALGA_AK_HEAD.I_K_ID, "
        "PALGA_AK_HEAD.KANDE_HEAD_ID,\n"
        "(select count(distinct K.VAL_KOOD) from PALGA_AK_KOOND K "
        "where K.PALGA_AK_HEAD_ID = PALGA_AK_HEAD.PALGA_AK_HEAD_ID) as VAL_KOOD_COUNT,\n"
        "IP.I_K_VERSIOON\n"
        "from PALGA_AK_HEAD\n"
        "join PALGA_PERIOODID P on P.P_PER_ID = PALGA_AK_HEAD.P_PER_ID\n"
        "left join ISIKUTE_POHI IP on IP.I_K_ID = PALGA_AK_HEAD.I_K_ID\n");
    quPalgaArvestKaardid.Name = QStringLiteral("quPalgaArvestKaardid");
    // Cards in every state but 1 are listed. The oldest period comes first, and the card number
    // orders the cards within it.
    quPalgaArvestKaardid.setSQL(QStringLiteral("select ") + cardColumns
        + QStringLiteral("where PALGA_AK_HEAD.STATE <> 1\n"
                         "order by P.P_PER_ALGUS, PALGA_AK_HEAD.PALGA_AK_NR"));
    // The rows are joined from three tables and hold computed columns, so the list is for reading
    // and not for posting changes.
    quPalgaArvestKaardid.ReadOnly = true;
    quPalgaArvestKaardid.AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("STATE"))->OnGetText = &kaardiSeisundTekst;
        for (const char *flag : { "LISAKAART", "KORDUB_PERIOODIS" })
            ds.FieldByName(QLatin1String(flag))->OnGetText = &TFieldHandlers::OnBoolJahEiGetText;
        ds.FieldByName(QStringLiteral("ARVESTATUD_VAL"))->DisplayFormat = QStringLiteral("#,##0.00");
        // The query gives the largest currency code of the card's rows and the count of different
        // codes. Rows in EUR and EUR count 1 and show EUR; EUR and USD count 2 and show the text
        // for several. A card without rows has a null code and shows nothing.
        ds.FieldByName(QStringLiteral("VAL_KOOD_MAX"))->OnGetText = [](const db::Field &f, bool) -> QString {
            if (f.IsNull()) return QString();
            if (f.dataSet()->FieldByName(QStringLiteral("VAL_KOOD_COUNT"))->AsInteger() < 2)
                return f.AsString().trimmed();
            return _(QStringLiteral("(mitu)"));
        };
    };
    quPalgaAkAjalugu.Name = QStringLiteral("quPalgaAkAjalugu");
    // Every version of one card number, newest first. There is no condition on STATE, so versions
    // the main list hides appear here.
    quPalgaAkAjalugu.setSQL(QStringLiteral("select ") + cardColumns
        + QStringLiteral("where PALGA_AK_HEAD.PALGA_AK_NR = :PALGA_AK_NR\n"
                         "order by PALGA_AK_HEAD.VERSIOON desc"));
    quPalgaAkAjalugu.ReadOnly = true;
    quPalgaAkAjalugu.AfterOpen = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("STATE"))->OnGetText = &kaardiSeisundTekst;
        ds.FieldByName(QStringLiteral("ARVESTATUD_VAL"))->DisplayFormat = QStringLiteral("#,##0.00");
    };
}

// Pay orders.
void TdmTooPalkFirma::buildOrderid()
{
    // The head by its table name, not an alias: the order list's conditions
    // are then the print data's too, when every listed order prints at once.
    // As with the cards: the order, the person, the period, its state and
    // sums first.
    const QString orderColumns = QStringLiteral(
        "PALGAORDERI_HEAD.PALGAORDERI_NR, IP.ISIK_KOGUNIMI, P.P_PER_ALGUS, P.P_PER_LOPP, "
        "PALGAORDERI_HEAD.STATE, PALGAORDERI_HEAD.MAKSE_SEISUND,\n"
        "PALGAORDERI_HEAD.TASUD_KOKKU, PALGAORDERI_HEAD.KINNIPEETUD_MAKSUD, "
        "PALGAORDERI_HEAD.KINNIPIDAMISED_KOKKU, PALGAORDERI_HEAD.VALJA_MAKSTA, PALGAORDERI_HEAD.VAL_KOOD,\n"
        "%1PALGAORDERI_HEAD.DOK_KUUP, PALGAORDERI_HEAD.MAKSTA_KUUP, PALGAORDERI_HEAD.MAKSE_KUUP,\n"
        "PALGAORDERI_HEAD.TOOPAEVI_PERIOODIS, PALGAORDERI_HEAD.TOOPAEVI_ARVESTATUD, "
        "PALGAORDERI_HEAD.POHITASU_MAAR,\n"
        "PALGAORDERI_HEAD.VERSIOON, PALGAORDERI_HEAD.MADE, PALGAORDERI_HEAD.MADE_BY, "
        "PALGAORDERI_HEAD.KINNITATUD, PALGAORDERI_HEAD.KINNITAJA, PALGAORDERI_HEAD.DELETED, "
        "PALGAORDERI_HEAD.DELETED_BY,\n"
        "PALGAORDERI_HEAD.MAKSE_YLEK_SULAS, PALGAORDERI_HEAD.VM_DOK_NIMI, PALGAORDERI_HEAD.VM_DOK_NR, "
        "PALGAORDERI_HEAD.VM_DOK_KUUP,\n"
        "PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID, PALGAORDERI_HEAD.I_K_ID, PALGAORDERI_HEAD.P_PER_ID, "
        "PALGAORDERI_HEAD.KANDE_HEAD_ID\n"
        "from PALGAORDERI_HEAD\n"
        "left join PALGA_PERIOODID P on P.P_PER_ID = PALGAORDERI_HEAD.P_PER_ID\n"
        "left join ISIKUTE_POHI IP on IP.I_K_ID = PALGAORDERI_HEAD.I_K_ID\n");
    // Shared by the order list and the order history, so both show the same texts for the same
    // values. It captures nothing and can be copied freely.
    auto orderTexts = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("STATE"))->OnGetText = &kaardiSeisundTekst;
        ds.FieldByName(QStringLiteral("MAKSE_SEISUND"))->OnGetText = [](const db::Field &f, bool) {
            return f.IsNull() ? QString() : MakseSeisundText(f.AsInteger());
        };
        // Values other than 0 and 1 show as empty, as null does, so the list never displays a raw
        // number here.
        ds.FieldByName(QStringLiteral("MAKSE_YLEK_SULAS"))->OnGetText = [](const db::Field &f, bool) {
            if (f.IsNull()) return QString();
            switch (f.AsInteger()) {
            case 0:
                return _(QStringLiteral("Ülekandega"));
            case 1:
                return _(QStringLiteral("Sularahas"));
            default:
                return QString();
            }
        };
    };
    quPalgaOrderid.Name = QStringLiteral("quPalgaOrderid");
    // The %1 in the column list is filled with the extra column MAKSUVABA_TULU for this list and
    // with nothing for the history below. Code that handles rows of both must not count on that
    // column.
    quPalgaOrderid.setSQL(QStringLiteral("select ")
        + orderColumns.arg(QStringLiteral("PALGAORDERI_HEAD.MAKSUVABA_TULU, "))
        + QStringLiteral("where PALGAORDERI_HEAD.STATE in (0, 2, 4)\n"
                         "order by PALGAORDERI_HEAD.MAKSE_KUUP, PALGAORDERI_HEAD.PALGAORDERI_NR"));
    quPalgaOrderid.ReadOnly = true;
    quPalgaOrderid.AfterOpen = orderTexts;
    quPalgaOrderiAjalugu.Name = QStringLiteral("quPalgaOrderiAjalugu");
    quPalgaOrderiAjalugu.setSQL(QStringLiteral("select ") + orderColumns.arg(QString())
        + QStringLiteral("where PALGAORDERI_HEAD.PALGAORDERI_NR = :PALGAORDERI_NR\n"
                         "order by PALGAORDERI_HEAD.VERSIOON desc"));
    quPalgaOrderiAjalugu.ReadOnly = true;
    quPalgaOrderiAjalugu.AfterOpen = orderTexts;

    // A lookup list held in memory. Its rows take their names from MakseSeisundText, so a new
    // payment state has to be added there and in the bound of the loop below.
    tamMakseSeisundLU.Name = QStringLiteral("tamMakseSeisundLU");
    tamMakseSeisundLU.addField(QStringLiteral("ID"), db::FieldType::Integer);
    tamMakseSeisundLU.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
    tamMakseSeisundLU.CreateDataSet();
    for (int state = 0; state <= 2; ++state) {
        tamMakseSeisundLU.Append();
        tamMakseSeisundLU.FieldByName(QStringLiteral("ID"))->setAsInteger(state);
        tamMakseSeisundLU.FieldByName(QStringLiteral("NIMI"))->setAsString(MakseSeisundText(state));
        tamMakseSeisundLU.Post();
    }
    // The appends leave the cursor on the last row; this puts it back on state 0.
    tamMakseSeisundLU.First();
}

// Person classes.
void TdmTooPalkFirma::buildIsikuKlassid()
{
    quIsiku_K_Klassid.Name = QStringLiteral("quIsiku_K_Klassid");
    quIsiku_K_Klassid.setSQL(QStringLiteral("select I_K_KLASS_ID, I_K_KLASS_NIMI from I_K_KLASSID\n"
                                            "order by I_K_KLASS_NIMI"));
    quIsiku_K_Klassid.AfterOpen = [](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("I_K_KLASSID"),
            { QStringLiteral("I_K_KLASS_ID") }, {});
        db::SetDisplayLabels(ds, { { "I_K_KLASS_NIMI", _(QStringLiteral("Isikute klass")) } });
    };
    quIsiku_K_Klassid.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("I_K_KLASS_ID"), QStringLiteral("GEN_I_K_KLASSID_ID"));
    };
    // Both a post and a deletion are committed at once, so a change to a class does not wait for
    // some later operation to save it.
    quIsiku_K_Klassid.AfterPost = [this](db::DataSet &ds) { SaveChangesAfterPost(ds); };
    quIsiku_K_Klassid.AfterDelete = [this](db::DataSet &ds) { SaveChangesAfterPost(ds); };
}

// The company's bank accounts for payments.
void TdmTooPalkFirma::buildPangaKontod()
{
    quFirPangaKontodLU.Name = QStringLiteral("quFirPangaKontodLU");
    // Limited to account kinds with LUBATUD_ARVEL above zero; both joins are inner, so an account
    // without a matching bank or kind does not appear.
    quFirPangaKontodLU.setSQL(QStringLiteral(
        "select K.PKONTO_ID, K.PKONTO_NR, K.PANK_ID, P.PANGA_NIMI, P.PANGA_AADRESS, K.PK_LIIK_KOOD, K.IBAN,\n"
        "P.BIC, K.KONTO_NR, K.ALLKONTO_NR, K.TRYKI_ARVEL, K.PKONTO_NR_IMP, K.VAL_KOOD, K.KOIK_VALUUTAD,\n"
        "P.PANGA_KOOD, L.PK_LIIK_NIMI, L.LUBATUD_ARVEL\n"
        "from PANGAKONTOD K\n"
        "join PANGAKONTO_LIIK L on L.PK_LIIK_KOOD = K.PK_LIIK_KOOD\n"
        "join PANGAD P on P.PANK_ID = K.PANK_ID\n"
        "where L.LUBATUD_ARVEL > 0\n"
        "order by P.PANGA_NIMI, K.PKONTO_NR"));
    quFirPangaKontodLU.ReadOnly = true;
    quFirPangaKontodLU.AddCalcField(QStringLiteral("PKONTO_NIMI"), db::FieldType::String, 200);
    // PKONTO_NR is preferred and the IBAN stands in when it is blank. The name and the display
    // text both use this function and so agree on the number.
    auto accountNumber = [](const db::DataSet &ds) {
        const QString number = ds.FieldByName(QStringLiteral("PKONTO_NR"))->AsString().trimmed();
        return number.isEmpty() ? ds.FieldByName(QStringLiteral("IBAN"))->AsString().trimmed() : number;
    };
    quFirPangaKontodLU.OnCalcFields = [accountNumber](db::DataSet &ds) {
        // On an empty row there is nothing to name; without this test the name would come out as a
        // lone comma.
        if (ds.FieldByName(QStringLiteral("PKONTO_ID"))->IsNull()) return;
        ds.FieldByName(QStringLiteral("PKONTO_NIMI"))
            ->setAsString(accountNumber(ds) + QStringLiteral(", ")
                + ds.FieldByName(QStringLiteral("PANGA_NIMI"))->AsString().trimmed());
    };
    quFirPangaKontodLU.AfterOpen = [accountNumber](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("PKONTO_NR"))->OnGetText
            = [accountNumber](const db::Field &f, bool display) {
                  // The IBAN stands in for display only. The text for editing is the stored value,
                  // so a borrowed IBAN is not mistaken for the content of PKONTO_NR.
                  return display ? accountNumber(*f.dataSet()) : f.AsString();
              };
        ds.FetchAll();
    };
}

// --- file names of pay documents ---------------------------------------------------------

QString TdmTooPalkFirma::GetMooduliNimi()
{
    return QStringLiteral("Palk");
}

// Builds the prefix, company code, person, date and number into one name. With the code ABC, the
// date text 202403 and the number 17 it gives prefix, Abc, the person's name, 202403 and then
// nr-17, joined by hyphens.
QString TdmTooPalkFirma::PayDocFileName(const QString &prefix, const QString &companyCode,
    const QString &person, const QString &dateText, const QString &number)
{
    QString code = companyCode.trimmed().toLower();
    // The test is needed because an empty text has no first character to write to.
    if (!code.isEmpty()) code[0] = code[0].toUpper();
    QString name = prefix + code + QLatin1Char('-') + person.trimmed() + QLatin1Char('-') + dateText
        + QStringLiteral("-nr-") + number;
    // The folder may be shared with Windows users: the name keeps to what
    // their code page and file system take.
    MakeSafeFileName(name, true, true, true);
    return name;
}

// A card is named by the month in which its period ends: a period of 20 February to 19 March 2024
// gives 202403. The row must have the columns of the card list.
QString TdmTooPalkFirma::MakePalgaAkFileName(const db::DataSet &row) const
{
    return PayDocFileName(QStringLiteral("Tasuarvestuskaart-"), m_main->CompanyCode,
        row.FieldByName(QStringLiteral("ISIK_KOGUNIMI"))->AsString(),
        row.FieldByName(QStringLiteral("P_PER_LOPP"))->AsDate().toString(QStringLiteral("yyyyMM")),
        row.FieldByName(QStringLiteral("PALGA_AK_NR"))->AsString().trimmed());
}

// An order is named by its document date down to the day, unlike a card, which has the month
// alone.
QString TdmTooPalkFirma::MakePalgaOrderFileName(const db::DataSet &row) const
{
    return PayDocFileName(QStringLiteral("Tasumakseorder-"), m_main->CompanyCode,
        row.FieldByName(QStringLiteral("ISIK_KOGUNIMI"))->AsString(),
        row.FieldByName(QStringLiteral("DOK_KUUP"))->AsDate().toString(QStringLiteral("yyyyMMdd")),
        row.FieldByName(QStringLiteral("PALGAORDERI_NR"))->AsString().trimmed());
}

// Commits and keeps the transaction going, so open datasets stay open. It commits everything the
// transaction holds and not just the row in dataSet. A dataset that is not a query falls back on
// trTooPalkFirma, and without a running transaction nothing happens.
void TdmTooPalkFirma::SaveChangesAfterPost(db::DataSet &dataSet)
{
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    db::Transaction *transaction = query ? query->transaction() : &trTooPalkFirma;
    if (transaction && transaction->InTransaction()) transaction->CommitRetaining();
}

bool TdmTooPalkFirma::PeriodPassesFilter(bool confirmed) const
{
    // Both flags off means the same as both on: no filtering. Past this line exactly one of them
    // is set.
    if (ShowOpenPeriods == ShowConfirmedPeriods) return true;
    return (ShowOpenPeriods && !confirmed) || (ShowConfirmedPeriods && confirmed);
}

// Opens the list at first need. The reference is to the module's own dataset, so callers share its
// cursor and must not delete it.
db::DataSet &TdmTooPalkFirma::GetFirPangaKontodSource()
{
    if (!quFirPangaKontodLU.Active()) quFirPangaKontodLU.Open();
    return quFirPangaKontodLU;
}

void TdmTooPalkFirma::OnFirPangaKontoChange()
{
    // A list that is closed will read the new accounts when it is next opened, so there is nothing
    // to do for it now.
    if (!quFirPangaKontodLU.Active()) return;
    quFirPangaKontodLU.Close();
    quFirPangaKontodLU.Open();
}

// Order matters: datasets first, then the child modules, then the kept statements, and the
// transaction last, so nothing still reads in it when it ends.
void TdmTooPalkFirma::CompanyClosing()
{
    for (db::DataSet *ds :
        std::initializer_list<db::DataSet *> { &quPalgaPerioodid, &quPalgaArvestKaardid, &quPalgaAkAjalugu,
            &quPalgaOrderid, &quPalgaOrderiAjalugu, &quIsiku_K_Klassid, &quFirPangaKontodLU })
        ds->Close();
    // The child modules are looked up by type among the direct children; one that was never
    // created is simply skipped.
    if (auto *puhkused = findChild<TdmPuhkused *>(QString(), Qt::FindDirectChildrenOnly))
        puhkused->CloseAll();
    if (auto *kinnipidamised = findChild<TdmKinniPidamised *>(QString(), Qt::FindDirectChildrenOnly))
        kinnipidamised->CloseAll();
    m_laused.reset();
    // A full commit, not a retaining one: the transaction must be over before the company
    // connection goes.
    if (trTooPalkFirma.InTransaction()) trTooPalkFirma.Commit();
}

// --- listing periods ----------------------------------------------------------------------

namespace
{

// The first period the select gives, read in the module's transaction as
// part of the caller's unit of work when one runs.
bool readPeriod(db::Transaction &t, const QString &sql, TPeriodRow &row,
    const std::function<void(db::SqlStatement &)> &bind = {})
{
    // With Join, a transaction that is already running is used and left to its owner; otherwise
    // one is started here and ended by the commit below.
    db::TransactionScope scope(t, db::TransactionScope::Join);
    db::SqlStatement q(&t);
    q.setSQL(sql);
    if (bind) bind(q);
    q.ExecQuery();
    const bool found = !q.Eof();
    // When the select gives nothing, row keeps the values it came with, so callers go by the
    // result and not by the contents of row.
    if (found) {
        row.id = q.AsInteger(QStringLiteral("P_PER_ID"));
        row.start = q.AsDate(QStringLiteral("P_PER_ALGUS"));
        row.end = q.AsDate(QStringLiteral("P_PER_LOPP"));
        row.confirmed = q.AsInteger(QStringLiteral("P_PER_LOPETATUD")) > 0;
    }
    q.Close();
    scope.commit();
    return found;
}

} // namespace

// The latest period by its start date. Without any period the result is 0 and the two dates are
// left as they were, so callers must test the result first.
int TdmTooPalkFirma::GetViimanePeriood(QDate &start, QDate &end)
{
    TPeriodRow row;
    if (!readPeriod(trTooPalkFirma,
            QStringLiteral("select first 1 P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD\n"
                           "from PALGA_PERIOODID order by P_PER_ALGUS desc"),
            row))
        return 0;
    start = row.start;
    end = row.end;
    return row.id;
}

// Mirrors GetViimanePeriood with the order reversed and has the same rule: on 0 the dates are
// untouched.
int TdmTooPalkFirma::GetEsimenePeriood(QDate &start, QDate &end)
{
    TPeriodRow row;
    if (!readPeriod(trTooPalkFirma,
            QStringLiteral("select first 1 P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD\n"
                           "from PALGA_PERIOODID order by P_PER_ALGUS"),
            row))
        return 0;
    start = row.start;
    end = row.end;
    return row.id;
}

QDate TdmTooPalkFirma::GetEsimesePerioodiAlgus()
{
    QDate start, end;
    return GetEsimenePeriood(start, end) ? start : QDate();
}

// Finds the period that contains the date, both end days included. Note that end comes before
// start in the parameters. When there is none, confirmed is false and text is empty, but start and
// end keep their old values.
int TdmTooPalkFirma::GetPerioodKuupaeval(
    const QDate &date, bool &confirmed, QString &text, QDate &end, QDate &start)
{
    confirmed = false;
    text.clear();
    TPeriodRow row;
    // An invalid date stops here, before the database is asked.
    if (!date.isValid()
        || !readPeriod(trTooPalkFirma,
            QStringLiteral("select first 1 P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD\n"
                           "from PALGA_PERIOODID where P_PER_ALGUS <= :KUUP and P_PER_LOPP >= :KUUP\n"
                           "order by P_PER_ALGUS"),
            row, [&date](db::SqlStatement &q) { q.ParamByName(QStringLiteral("KUUP")).setAsDate(date); }))
        return 0;
    confirmed = row.confirmed;
    start = row.start;
    end = row.end;
    text = dateText(start) + QLatin1Char('-') + dateText(end);
    return row.id;
}

QString TdmTooPalkFirma::PeriodName(const QDate &start, const QDate &end)
{
    return dateText(start) + QLatin1Char('-') + dateText(end);
}

// Returns the card's id, or 0 when there is none. confirmed is written only when a card is found,
// so the caller must give it a value first. If several cards match, the one with the lowest id is
// taken.
int TdmTooPalkFirma::LeiaPerioodiKaart(int personId, int periodId, int skipCardNr, bool &confirmed)
{
    if (personId == 0 || periodId == 0) return 0;
    db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
    db::SqlStatement &q = laused().kaart;
    q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
    q.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(periodId);
    q.ParamByName(QStringLiteral("SKIP_NR")).setAsInteger(skipCardNr);
    q.ExecQuery();
    int id = 0;
    if (!q.Eof()) {
        id = q.AsInteger(0);
        confirmed = !q.IsNull(1);
    }
    q.Close();
    scope.commit();
    return id;
}

QString TdmTooPalkFirma::MakseSeisundText(int state)
{
    switch (state) {
    case 0:
        return _(QStringLiteral("Pole makstud"));
    case 1:
        return _(QStringLiteral("Makse töös"));
    case 2:
        return _(QStringLiteral("Makse teostatud"));
    default:
        // An unknown state shows as its number, so it stays visible in the lists.
        return QString::number(state);
    }
}

// Gives the first pay day strictly after the reference date; a pay day of zero or less, or an
// invalid reference, gives an invalid date.
QDate TdmTooPalkFirma::PayDateAfter(int payDay, const QDate &reference)
{
    if (payDay <= 0 || !reference.isValid()) return QDate();
    // The second test covers pay days a month does not have. Pay day 31 from 15 April gives 30
    // April, since April has 30 days. From 30 April itself, 30 is less than 31 but not less than
    // 30, so the answer moves on to 31 May.
    if (reference.day() < payDay && reference.day() < reference.daysInMonth())
        return QDate(reference.year(), reference.month(), std::min(payDay, reference.daysInMonth()));
    // Stepping from the first of the month cannot land on a day that does not exist; the pay day
    // is fitted to the new month afterwards. Pay day 31 from 31 January 2024 gives 29 February.
    const QDate next = QDate(reference.year(), reference.month(), 1).addMonths(1);
    return QDate(next.year(), next.month(), std::min(payDay, next.daysInMonth()));
}

// The person's own pay day goes before the installation's parameter. With neither, the result is
// an invalid date, and showError decides whether the user is told.
QDate TdmTooPalkFirma::GetMaksePaev(int personId, bool showError, const QDate &reference)
{
    int payDay = 0;
    if (personId != 0) {
        db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
        db::SqlStatement &q = laused().makseEri;
        q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personId);
        q.ExecQuery();
        // A person without a card or with an empty value leaves payDay at 0, which sends the
        // search on to the parameter.
        if (!q.Eof() && !q.IsNull(0)) payDay = q.AsInteger(0);
        q.Close();
        scope.commit();
    }
    if (payDay <= 0) Main().Params->GetParamInt(PayDayParam, payDay, 0);
    if (payDay <= 0) {
        if (showError)
            ui::ShowError(_(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                + _(QStringLiteral("Parameeter '%s' väärtustamata!"))
                      .replace(QLatin1String("%s"), PayDayParam));
        return QDate();
    }
    return PayDateAfter(payDay, reference);
}

// --- creating and confirming --------------------------------------------------------------

void TdmTooPalkFirma::ProposeNewPeriod(QDate &start, QDate &end)
{
    QDate lastStart, lastEnd;
    // With no earlier period there is nothing to continue from; both dates come back invalid and
    // the user has to choose.
    if (GetViimanePeriood(lastStart, lastEnd) == 0) {
        start = QDate();
        end = QDate();
        return;
    }
    start = lastEnd.addDays(1);
    // Takes the end of the start's month and moves it on by as many days as the start lies past
    // the first. A last period ending 31 March gives 1 to 30 April. One ending 14 March gives 15
    // March to 14 April: 31 March plus 14 days.
    end = QDate(start.year(), start.month(), start.daysInMonth()).addDays(start.day() - 1);
}

// Three kinds of result: a positive id for the new period, -1 when it overlaps an existing one,
// and 0 when the payroll lock covers the start or the procedure returns no row.
int TdmTooPalkFirma::UusPalgaPeriood(int basePeriodId, const QDate &start, const QDate &end)
{
    if (!Main().CheckPeriodLock(LockModulePayroll, true, start)) return 0;
    int newId = 0;
    {
        db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
        db::SqlStatement q(&trTooPalkFirma);
        q.setSQL(QStringLiteral(
            "select UUS_P_PER_ID from UUS_PALGA_PER(:P_PER_ALGUS, :P_PER_LOPP, :ALUS_P_PER_ID)"));
        q.ParamByName(QStringLiteral("P_PER_ALGUS")).setAsDate(start);
        q.ParamByName(QStringLiteral("P_PER_LOPP")).setAsDate(end);
        q.ParamByName(QStringLiteral("ALUS_P_PER_ID")).setAsInteger(basePeriodId);
        q.ExecQuery();
        newId = q.Eof() ? 0 : q.AsInteger(0);
        q.Close();
        // The procedure reports an overlap as the value -1 and not as an exception, so the work
        // has to be rolled back by hand before the user is told.
        if (newId == -1) {
            scope.rollback();
            ui::ShowError(_(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                + _(QStringLiteral("Kattumine olemasoleva palgaperioodiga!")));
            return -1;
        }
        // A scope that joined a running transaction does not end it. SaveChangesAfterPost then
        // commits and keeps that transaction, along with whatever else was pending in it.
        if (scope.ownsTransaction())
            scope.commit();
        else
            SaveChangesAfterPost(quPalgaPerioodid);
    }
    // Closed and not reopened, so that the next opening reads the new period; the caller must not
    // expect a current row here afterwards.
    quPalgaPerioodid.Close();
    return newId;
}

// Counts the period's unconfirmed cards and, on request, those without any PALGA_AK_KOOND row.
// With 5 unconfirmed cards of which 3 have rows, the result is 5 and emptyCount is 2.
int TdmTooPalkFirma::CountKinnitamataKaardid(int periodId, int *emptyCount, const QString &extraCondition)
{
    db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
    db::SqlStatement q(&trTooPalkFirma);
    QString sql = QStringLiteral("select count(*),\n"
                                 "sum(case when exists (select 1 from PALGA_AK_KOOND K where "
                                 "K.PALGA_AK_HEAD_ID = H.PALGA_AK_HEAD_ID)\n"
                                 "then 1 else 0 end)\n"
                                 "from PALGA_AK_HEAD H\n");
    // The joins are added just for a condition that may name IP or IK. The condition is appended
    // as it stands, so it must begin with a space and the word and.
    if (!extraCondition.isEmpty())
        sql += QStringLiteral(
            "left join ISIKUTE_POHI IP on IP.I_K_ID = H.I_K_ID\n"
            "left join ISIKU_KAARDID IK on IK.I_K_ID = IP.I_K_ID and IK.VERSIOON = IP.I_K_VERSIOON\n");
    sql += QStringLiteral("where H.STATE in (0, 3, 5) and H.KINNITATUD is null and H.P_PER_ID = :P_PER_ID")
        + extraCondition;
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(periodId);
    q.ExecQuery();
    const int count = q.Eof() ? 0 : q.AsInteger(0);
    // Over no cards at all, sum gives null and not 0, which is why it is tested apart from the
    // count.
    const int withRows = q.Eof() || q.IsNull(1) ? 0 : q.AsInteger(1);
    q.Close();
    scope.commit();
    if (emptyCount) *emptyCount = count - withRows;
    return count;
}

// Counts unconfirmed orders by payment date, with both bounds inclusive; an invalid bound leaves
// that side open. Once a bound is given, orders without a payment date drop out, since a
// comparison with null is not true in SQL.
int TdmTooPalkFirma::CountKinnitamataOrderid(
    const QString &extraCondition, const QDate &from, const QDate &to)
{
    db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
    db::SqlStatement q(&trTooPalkFirma);
    QString sql = QStringLiteral(
        "select count(*) from PALGAORDERI_HEAD O\n"
        "left join ISIKUTE_POHI IP on IP.I_K_ID = O.I_K_ID\n"
        "left join ISIKU_KAARDID IK on IK.I_K_ID = IP.I_K_ID and IK.VERSIOON = IP.I_K_VERSIOON\n"
        "where O.STATE = 0 and O.KINNITATUD is null");
    // The same tests guard the text here and the binding below. They must stay in step, so that a
    // parameter is bound exactly when its condition is in the statement.
    if (from.isValid()) sql += QStringLiteral(" and O.MAKSE_KUUP >= :ALATES");
    if (to.isValid()) sql += QStringLiteral(" and O.MAKSE_KUUP <= :KUNI");
    if (!extraCondition.isEmpty()) sql += QLatin1Char(' ') + extraCondition;
    q.setSQL(sql);
    if (from.isValid()) q.ParamByName(QStringLiteral("ALATES")).setAsDate(from);
    if (to.isValid()) q.ParamByName(QStringLiteral("KUNI")).setAsDate(to);
    q.ExecQuery();
    const int count = q.Eof() ? 0 : q.AsInteger(0);
    q.Close();
    scope.commit();
    return count;
}

// Returns the reason why the period cannot be deleted or lose its confirmation, and an empty text
// when nothing stands in the way. A period that is not found also gives an empty text.
QString TdmTooPalkFirma::PeriodBindingText(int periodId, bool deleting)
{
    db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
    db::SqlStatement q(&trTooPalkFirma);
    // A period goes only without any document; it loses its confirmation
    // only while none of its documents is confirmed.
    const QString confirmedOnly
        = deleting ? QString() : QStringLiteral(" and STATE = 0 and KINNITATUD is not null");
    // The extra condition goes in at both places marked %1, so cards and orders are counted by the
    // same rule.
    q.setSQL(QStringLiteral("select P.P_PER_ALGUS, P.P_PER_LOPP, P.P_PER_LOPETATUD,\n"
                            "(select count(*) from PALGA_AK_HEAD where P_PER_ID = P.P_PER_ID%1),\n"
                            "(select count(*) from PALGAORDERI_HEAD where P_PER_ID = P.P_PER_ID%1)\n"
                            "from PALGA_PERIOODID P where P.P_PER_ID = :P_PER_ID")
                 .arg(confirmedOnly));
    q.ParamByName(QStringLiteral("P_PER_ID")).setAsInteger(periodId);
    q.ExecQuery();
    QString text;
    if (!q.Eof()) {
        const QString name = PeriodName(q.AsDate(0), q.AsDate(1));
        const bool confirmed = q.AsInteger(2) > 0;
        const int documents = q.AsInteger(3) + q.AsInteger(4);
        // Confirmation is tested before documents: a confirmed period that also has documents gets
        // the first message, as it has to be unconfirmed before anything else.
        if (deleting && confirmed)
            text = _(QStringLiteral("Palgaperiood %s on kinnitatud, seda ei saa kustutada!"));
        else if (deleting && documents > 0)
            text = _(QStringLiteral(
                "Palgaperioodi %s ei saa kustutada: sellel on palga arvestuskaarte või palgaordereid!"));
        else if (!deleting && documents > 0)
            text = _(
                QStringLiteral("Palgaperioodi %s kinnitatust ei saa maha võtta: sellel on kinnitatud palga "
                               "arvestuskaarte või palgaordereid!"));
        text.replace(QLatin1String("%s"), name);
    }
    q.Close();
    scope.commit();
    return text;
}

void TdmTooPalkFirma::quPalgaPerioodidBeforeDelete(db::DataSet &dataSet)
{
    const QString refusal
        = PeriodBindingText(dataSet.FieldByName(QStringLiteral("P_PER_ID"))->AsInteger(), true);
    if (refusal.isEmpty()) return;
    ui::ShowError(refusal);
    // Stops the deletion before it reaches the database; the user has already read the reason.
    throw db::Abort();
}

// All checks come before any change, and a refusal or a cancelled question gives false. Confirming
// writes the flag first and then moves the payroll lock forward. Taking a confirmation off works
// the other way round: the lock is moved back first where it covers the period, and is restored if
// writing the flag fails.
bool TdmTooPalkFirma::KinnitaPeriood(int periodId, bool confirm)
{
    const QString title = _(QStringLiteral("Perioodi kinnitamine"));
    if (confirm) {
        int empty = 0;
        const int unconfirmed = CountKinnitamataKaardid(periodId, &empty);
        if (unconfirmed > 0) {
            // Fewer empty cards than unconfirmed ones means at least one unconfirmed card has
            // content, and that refuses the operation. With 5 unconfirmed and 3 empty it ends
            // here; with 5 and 5 the user is asked, Cancel being the default.
            if (empty < unconfirmed) {
                ui::messageBox(ui::mtWarning, title,
                    _(QStringLiteral("Viga:")) + QLatin1Char(' ')
                        + _(QStringLiteral("osad perioodi palga arvestuskaardid on kinnitamata!")),
                    ui::mbOK);
                return false;
            }
            if (ui::messageBox(ui::mtWarning, title,
                    _(QStringLiteral("Hoiatus:")) + QLatin1Char(' ')
                        + _(QStringLiteral("osad tühjad perioodi palga arvestuskaardid on kinnitamata!"))
                        + QLatin1Char('\n') + _(QStringLiteral("Kas ikka soovite jätkata?")),
                    ui::mbOK | ui::mbCancel, ui::mbCancel)
                != ui::mrOk)
                return false;
        }
    }
    // The flag is changed through this dataset, so the list has to be open and standing on the
    // right period before Edit below.
    if (!quPalgaPerioodid.Active()) quPalgaPerioodid.Open();
    if (quPalgaPerioodid.IsEmpty()
        || quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_ID"))->AsInteger() != periodId) {
        // A period someone else made since the list was read is found once
        // the list is read again.
        if (!quPalgaPerioodid.Locate(QStringLiteral("P_PER_ID"), periodId)) {
            quPalgaPerioodid.Refresh();
            if (!quPalgaPerioodid.Locate(QStringLiteral("P_PER_ID"), periodId)) return false;
        }
    }
    const QDate start = quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_ALGUS"))->AsDate();
    const QDate end = quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_LOPP"))->AsDate();

    // The payroll lock as it was before taking a confirmation off moved it;
    // null while it has not moved.
    QDate movedLockFrom;
    if (confirm) {
        // Orders are taken by payment date and not by the period they belong to: an unconfirmed
        // order for February that is due on 5 March stops the confirming of March.
        if (CountKinnitamataOrderid(QString(), start, end) > 0) {
            ui::messageBox(ui::mtWarning, title,
                _(QStringLiteral("Viga:")) + QLatin1Char(' ')
                    + _(QStringLiteral(
                        "osad perioodi sisse jääva maksetähtajaga palgaorderid on kinnitamata!")),
                ui::mbOK);
            return false;
        }
    } else {
        // A closed finance period ends the operation with the lock text.
        try {
            Main().AssertPeriodOpen(LockModuleFinance, start);
        } catch (const EAppError &e) {
            ui::ShowError(e.message());
            return false;
        }
        const QString refusal = PeriodBindingText(periodId, false);
        if (!refusal.isEmpty()) {
            ui::ShowError(refusal);
            return false;
        }
        // Asks about the day before the start because that is where the lock would have to go for
        // the whole period to be open.
        const bool rights = PalkMain().HasRights(LockModulePayroll, false, start.addDays(-1));
        // Reached with the start of the period under the payroll lock. Without the rights it ends
        // here; with them the user must give a reason for moving the lock back.
        if (!Main().CheckPeriodLock(LockModulePayroll, !rights, start)) {
            if (!rights) return false;
            QString reason;
            // A blank reason is asked for again; cancelling leaves the period confirmed and the
            // lock where it was.
            do {
                if (!ui::InputQuery(_(QStringLiteral("Perioodi kinnitatuse mahavõtmine")),
                        _(QStringLiteral("Kirjutage põhjendus:")), reason))
                    return false;
            } while (reason.trimmed().isEmpty());
            // Must be read before SetFirmaLukk changes it, as it is the value the failure path
            // below puts back.
            movedLockFrom = Main().ModuleLockDates[LockModulePayroll];
            // For a period starting 1 March 2024 the lock goes to 29 February, which leaves 1
            // March itself open.
            if (!PalkMain().SetFirmaLukk(LockModulePayroll, reason, start.addDays(-1))) {
                ui::ShowError(_(QStringLiteral("Palgamooduli lukustuskuupäeva ei õnnestunud muuta!")));
                return false;
            }
        }
    }

    // The flag and its commit are one unit of work: a refusal of the
    // database takes the change back and leaves the list as it was.
    {
        db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
        try {
            quPalgaPerioodid.Edit();
            quPalgaPerioodid.FieldByName(QStringLiteral("P_PER_LOPETATUD"))->setAsInteger(confirm ? 1 : 0);
            quPalgaPerioodid.Post();
            // The retaining commit keeps the list open with its current row. In a transaction
            // someone else began, SaveChangesAfterPost does the same through the query.
            if (scope.ownsTransaction())
                scope.commitRetaining();
            else
                SaveChangesAfterPost(quPalgaPerioodid);
        } catch (const db::DbError &error) {
            // The error may come from the post, with the row still being edited, or from the
            // commit, when it no longer is. Reading the list again then shows what the database
            // really holds.
            if (quPalgaPerioodid.Editing()) quPalgaPerioodid.Cancel();
            quPalgaPerioodid.Refresh();
            // The period stays confirmed, so the lock goes back over it.
            if (movedLockFrom.isValid()) PalkMain().SetFirmaLukk(LockModulePayroll, QString(), movedLockFrom);
            ui::ShowError(error.sqlCode() == SchemaExceptionSqlCode ? error.raisedText() : error.userText());
            return false;
        }
    }
    // The lock only moves forward: confirming an older period late must not
    // open the newer ones that the lock already closes.
    const QDate lock = Main().ModuleLockDates[LockModulePayroll];
    // With the lock at 31 May, confirming March leaves it there, since 31 May is not before 31
    // March. A missing lock is always set. A user without the rights still confirms the period and
    // gets true, but the lock stays as it was.
    if (confirm && (!lock.isValid() || lock < end) && PalkMain().HasRights(LockModulePayroll, false, end))
        PalkMain().SetFirmaLukk(LockModulePayroll, QString(), end);
    return true;
}

// --- lock checks --------------------------------------------------------------------------

bool TdmTooPalkFirma::PerioodOnLukus(const QDate &start, const QDate &end)
{
    // A range without an end is taken as 50000 days long, about 136 years, so the same statement
    // serves it.
    const QDate last = end.isValid() ? end : start.addDays(50000);
    db::TransactionScope scope(trTooPalkFirma, db::TransactionScope::Join);
    db::SqlStatement &q = laused().lukus;
    q.ParamByName(QStringLiteral("ALGUS")).setAsDate(start);
    q.ParamByName(QStringLiteral("LOPP")).setAsDate(last);
    q.ExecQuery();
    // One confirmed period touching the range is enough, even by a single day.
    const bool locked = !q.Eof() && q.AsInteger(0) > 0;
    q.Close();
    scope.commit();
    return locked;
}

// The result is true for a date in a confirmed period. False alone does not say whether the date
// lies in an open period or in none; found tells the two apart.
bool TdmTooPalkFirma::KuupOnLukus(const QDate &date, bool &found, bool &isFirstDay, bool &isLastDay)
{
    // All three are reset first, so they have a definite value on every way out.
    found = isFirstDay = isLastDay = false;
    if (!date.isValid()) return false;
    TPeriodRow row;
    if (!readPeriod(trTooPalkFirma,
            QStringLiteral("select first 1 P_PER_ID, P_PER_ALGUS, P_PER_LOPP, P_PER_LOPETATUD\n"
                           "from PALGA_PERIOODID where P_PER_ALGUS <= :KUUP and P_PER_LOPP >= :KUUP"),
            row, [&date](db::SqlStatement &q) { q.ParamByName(QStringLiteral("KUUP")).setAsDate(date); }))
        return false;
    found = true;
    isFirstDay = row.start == date;
    isLastDay = row.end == date;
    return row.confirmed;
}

// Allows a date to move as long as the days of confirmed periods stay covered as they were. start
// says which end of a range the date is, which turns the direction of the allowed moves around.
bool TdmTooPalkFirma::dateChangeAllowed(const QDate &newDate, const QDate &oldDate, bool start)
{
    if (LockDayNumber(newDate) == LockDayNumber(oldDate)) return true;
    bool found = false, newFirst = false, newLast = false, oldFirst = false, oldLast = false;
    const bool newLocked = KuupOnLukus(newDate, found, newFirst, newLast);
    const bool oldLocked = KuupOnLukus(oldDate, found, oldFirst, oldLast);
    const int newDay = LockDayNumber(newDate);
    const int oldDay = LockDayNumber(oldDate);
    // With both dates in confirmed periods, any move would change days that are already settled.
    if (newLocked && oldLocked) return false;
    // With April confirmed, a start may go from 20 March to 1 April and an end from 10 May to 30
    // April: in both cases all of April stays in the range.
    if (newLocked) return start ? newFirst && newDay > oldDay : newLast && newDay < oldDay;
    // A cleared date counts as day 0: an earlier start, never a later end.
    if (oldLocked) return start ? oldFirst && newDay < oldDay : oldLast && newDay > oldDay;
    return true;
}

bool TdmTooPalkFirma::AlgusKuupMuutLubatud(const QDate &newDate, const QDate &oldDate)
{
    return dateChangeAllowed(newDate, oldDate, true);
}

bool TdmTooPalkFirma::LopuKuupMuutLubatud(const QDate &newDate, const QDate &oldDate)
{
    return dateChangeAllowed(newDate, oldDate, false);
}

void TdmTooPalkFirma::onCheckedDateSetText(db::Field &field, const QString &text, bool start)
{
    // Text that is no date throws here, before the field is touched; an empty text goes on as an
    // invalid date, meaning the date is being cleared.
    const QDate newDate = TextToDate(text);
    const QDate oldDate = field.IsNull() ? QDate() : field.AsDate();
    if (dateChangeAllowed(newDate, oldDate, start)) {
        field.setAsDate(newDate);
        return;
    }
    // The field keeps its old value, as it is written only after the check has passed.
    throw EAppError(_(QStringLiteral("Sobimatu kuupäev '%s'")).replace(QLatin1String("%s"), dateText(newDate))
        + QStringLiteral(": ") + _(QStringLiteral("palgaperiood on lukustatud!")));
}

void TdmTooPalkFirma::OnAlgusKuupCheckSetText(db::Field &field, const QString &text)
{
    onCheckedDateSetText(field, text, true);
}

void TdmTooPalkFirma::OnLopuKuupCheckSetText(db::Field &field, const QString &text)
{
    onCheckedDateSetText(field, text, false);
}

// --- shared operations --------------------------------------------------------------------

double TdmTooPalkFirma::GetValuutaKurss(const QString &currency, bool raiseWhenMissing, const QDate &date)
{
    // A rate of zero or less counts as missing: it gives an exception when raiseWhenMissing is set
    // and 0 otherwise, which callers must test before dividing.
    const double rate = Main().Rates->GetCrossRate(Main().CompanyCode.trimmed(), currency, date, QString());
    if (rate > 0) return rate;
    if (raiseWhenMissing)
        throw EAppError(_(QStringLiteral("Ei leia valuutakurssi '%s' %s!"))
                            .replace(QLatin1String("'%s'"), QLatin1Char('\'') + currency + QLatin1Char('\''))
                            .replace(QLatin1String("%s"), dateText(date)));
    return 0;
}

double TdmTooPalkFirma::GetKursiSuhe(
    const QString &currency1, const QString &currency2, bool raiseWhenMissing, const QDate &date)
{
    // Equal currencies give exactly 1 without a lookup, so a missing rate does not matter for
    // them.
    if (currency1.trimmed() == currency2.trimmed()) return 1;
    const double rate1 = GetValuutaKurss(currency1, raiseWhenMissing, date);
    const double rate2 = GetValuutaKurss(currency2, raiseWhenMissing, date);
    // Keeps the division below from running on a missing rate; 0 means the ratio is unknown.
    // Otherwise rates of 1.2 and 0.8 give 1.5.
    if (rate1 == 0 || rate2 == 0) return 0;
    return rate1 / rate2;
}

// The separator goes in only between two non-empty texts: a and b with a comma give a,b, while an
// empty text and b give just b. A list can so be built in a loop from an empty start.
QString TdmTooPalkFirma::JoinNonEmpty(const QString &text, const QString &part, const QString &separator)
{
    if (part.isEmpty()) return text;
    if (text.isEmpty()) return part;
    return text + separator + part;
}

QDate TdmTooPalkFirma::TextToDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    // An empty text is a cleared date and not an error.
    if (trimmed.isEmpty()) return QDate();
    // Short forms are expanded when the main data module is there; without it the text is read as
    // typed.
    const QString normalized = dmMainData ? dmMainData->ExpandDateText(trimmed) : trimmed;
    try {
        return rtl::toQDate(StrToDate(normalized));
    } catch (const EConvertError &) {
        // The system's own separator, whatever it is, reads as any other.
        const QDate date = rtl::dateFromText(normalized);
        if (date.isValid()) return date;
        // Names the text as the user typed it, apart from outer spaces, and not the expanded form.
        throw EConvertError(
            _(QStringLiteral("%s ei ole sobiv kuupäev")).replace(QLatin1String("%s"), trimmed));
    }
}

QString TdmTooPalkFirma::GetBaasValuuta(const QDate &date) const
{
    return Main().GetBaseCurrency(date);
}

// For use before a change: a null, zero or negative value lets it go on, while a positive one
// tells the user that the property is a general one and stops the operation with db::Abort.
void TdmTooPalkFirma::KontrolliYldCopy(const db::Field &field)
{
    if (field.IsNull() || field.AsInteger() <= 0) return;
    ui::ShowMessage(_(QStringLiteral("Üldine omadus: ei saa siin muuta!")));
    throw db::Abort();
}

// Recognises one refusal by the exception name in the message, so the name here must match the one
// in the schema. Abort means the user has been told and the caller should stop quietly; Fail means
// nothing was shown and the error still has to be handled.
TPalkErrorAction TdmTooPalkFirma::HandlePostDeleteError(db::DataSet &, const db::DbError &error)
{
    if (error.sqlCode() != SchemaExceptionSqlCode
        || !error.message().contains(QLatin1String("E_PALGAPERIOOD_LUKUS")))
        return TPalkErrorAction::Fail;
    ui::ShowMessage(_(QStringLiteral("Viga:")) + QLatin1Char(' ')
        + _(QStringLiteral("seotud palgaperiood(id) on kinnitatud!")));
    return TPalkErrorAction::Abort;
}

// Replaces both error handlers of the query, so any set before are lost. When the error is not the
// period lock, the handler returns and TPalkQuery throws the original error on.
void TdmTooPalkFirma::CheckPeriodLockErrors(TPalkQuery &query)
{
    auto handler = [](db::DataSet &ds, const db::DbError &error) {
        if (HandlePostDeleteError(ds, error) == TPalkErrorAction::Abort) throw db::Abort();
    };
    query.OnPostError = handler;
    query.OnDeleteError = handler;
}
