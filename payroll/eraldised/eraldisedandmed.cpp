/*
 * Reads the vacation-pay accruals and their rows by pay kind, computes the reserves, and posts an
 * accrual to the journal or deletes it together with its entry. The rows follow the current
 * accrual as its detail dataset, and each row is completed with pay-kind names and accounts cached
 * from the common database. For posting, the rows are copied to the memory table tamRead, and the
 * entry module asks for variables and groups through callbacks that read the accrual, that copy
 * and the person's data. Both datasets, the delete and the sub-account query share the company
 * module's transaction. A saved entry's id is written back to KANDE_HEAD_ID, which later posting
 * and deleting start from.
 */
#include "payroll/eraldised/eraldisedandmed.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/docdesc/inputvars.h"
#include "common/docdesc/postingdesc.h"
#include "common/finders/entryversions.h"
#include "common/finders/otsija.h"
#include "common/kanneextvar/kanneextvar.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paydata/palkkonstandid.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QTimer>

namespace
{

// The previous amount comes from the same person's latest accrual that ended before this period
// began: March takes February's, or January's when February has none, and 0 when there is no
// earlier one. ESITUS_SUM gets both currencies, since the two accruals may differ in them. The
// text ends before any where or order clause because build() appends a different one for the list
// and for the refresh.
const QString AccrualSelect = QStringLiteral(
    "select E.PUHK_TASU_ERALD_ID, E.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI, ISIKUTE_POHI.I_K_VERSIOON, "
    "E.P_PER_ID, E.P_PER_ALGUS,\n"
    "E.P_PER_LOPP, E.PUHK_KOMP_PAEVI, E.PUHK_KOMP_SUMMA, E.VAL_KOOD,\n"
    "coalesce((select first 1 ESITUS_SUM(E.P_PER_ALGUS, EP.VAL_KOOD, E.VAL_KOOD, EP.PUHK_KOMP_SUMMA)\n"
    "  from PUHK_TASU_ERALD EP where EP.I_K_ID = E.I_K_ID and EP.P_PER_LOPP < E.P_PER_ALGUS\n"
    "  order by EP.P_PER_LOPP desc), 0) as PUHK_KOMP_SUMMA_EP,\n"
    "E.PUHK_TASU_KOMP_ARVEST, E.PUHK_TASU_KOMP_MAKSTUD as PUHK_RES_KASUT, E.LAST_MOD, E.KANDE_HEAD_ID\n"
    "from PUHK_TASU_ERALD E\n"
    "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID = E.I_K_ID");

// The previous amount is sought per pay kind. The join comes before "first 1", so an earlier
// accrual without a row of this kind is passed over: if February lacks the kind, January's row is
// used.
const QString RowSelect = QStringLiteral(
    "select R.PUHK_TASU_ERALD_ID, R.TOOTASU_LIIGID_KOOD, R.PUHK_KOMP_SUMMA,\n"
    "coalesce((select first 1 ESITUS_SUM(E.P_PER_ALGUS, EP.VAL_KOOD, E.VAL_KOOD, RP.PUHK_KOMP_SUMMA)\n"
    "  from PUHK_TASU_ERALD EP join PUHK_TASU_ERALD_R RP on RP.PUHK_TASU_ERALD_ID = EP.PUHK_TASU_ERALD_ID\n"
    "  and RP.TOOTASU_LIIGID_KOOD = R.TOOTASU_LIIGID_KOOD\n"
    "  where EP.I_K_ID = E.I_K_ID and EP.P_PER_LOPP < E.P_PER_ALGUS order by EP.P_PER_LOPP desc), 0)\n"
    "  as PUHK_KOMP_SUMMA_EP,\n"
    "R.PUHK_TASU_MAKSTUD, R.PUHK_KOMP_MAKSTUD, R.PUHK_TASU_ARVEST, R.PUHK_KOMP_ARVEST\n"
    "from PUHK_TASU_ERALD_R R join PUHK_TASU_ERALD E on E.PUHK_TASU_ERALD_ID = R.PUHK_TASU_ERALD_ID");

// What the user reads over the columns; the register's codes and accounts
// of a row are for the posting and stay out of sight.
const char *const AccrualLabels[][2] = { { "PUHK_TASU_ERALD_ID", "ID" }, { "I_K_ID", "Isiku ID" },
    { "ISIK_KOGUNIMI", "Isik" }, { "P_PER_ID", "Periood" }, { "P_PER_ALGUS", "Perioodi algus" },
    { "P_PER_LOPP", "Perioodi lõpp" }, { "PUHK_KOMP_PAEVI", "Puhkusepäevi" },
    { "PUHK_KOMP_SUMMA", "Päevade väärtus" }, { "VAL_KOOD", "Val" },
    { "PUHK_KOMP_SUMMA_EP", "Eelmise perioodi väärtus" }, { "LAST_MOD", "Viimati muudetud" },
    { "KANDE_HEAD_ID", "Kanne" }, { "PUHK_TASU_KOMP_ARVEST", "Puhkusetasud arvestatud" },
    { "PUHK_RES_ARVEST", "Reserv arvestatud" }, { "PUHK_RES_KASUT", "Reserv kasutatud" } };

const char *const RowLabels[][2] = { { "TOOTASU_LIIGID_KOOD", "Tasuliik" },
    { "TOOTASU_LIIGID_NIMI", "Tasuliigi nimi" }, { "PUHK_KOMP_SUMMA", "Päevade väärtus" },
    { "PUHK_KOMP_SUMMA_EP", "Eelmise perioodi väärtus" }, { "PUHK_TASU_MAKSTUD", "Puhkusetasu makstud" },
    { "PUHK_KOMP_MAKSTUD", "Kompensatsioon makstud" }, { "PUHK_TASU_ARVEST", "Puhkusetasu arvestatud" },
    { "PUHK_KOMP_ARVEST", "Kompensatsioon arvestatud" }, { "PUHKUSE_TASULIIK", "Puhkusetasu liik" },
    { "PUHKUSEKOMP_TASULIIK", "Kompensatsiooni liik" }, { "PUHK_RES_ARVEST", "Reserv arvestatud" },
    { "PUHK_RES_KASUT", "Reserv kasutatud" } };

// A name the dataset lacks is skipped, so the label tables may list more than a query returns. The
// number format goes to the Float fields found by type, whether labelled or not.
template <size_t N> void labels(db::DataSet &ds, const char *const (&l)[N][2])
{
    for (const auto &pair : l)
        if (db::Field *f = ds.FindField(QLatin1String(pair[0])))
            f->DisplayLabel = _(QString::fromUtf8(pair[1]));
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (db::Field *f = ds.Fields(i); f->DataType() == db::FieldType::Float)
            f->DisplayFormat = QStringLiteral("#,##0.00");
}

// A null clears the variable, so that a value from an earlier row cannot stay in it. BigInt is
// passed as a floating number, and text loses its padding blanks.
void setFromField(ContInpVar &variable, const db::Field &field)
{
    if (field.IsNull()) {
        variable.Clear();
        return;
    }
    switch (field.DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
        variable.SetInt(field.AsInteger());
        break;
    case db::FieldType::BigInt:
    case db::FieldType::Float:
        variable.SetFloat(field.AsFloat());
        break;
    case db::FieldType::Date:
    case db::FieldType::DateTime:
        variable.SetDateTime(rtl::toDateTime(field.AsDateTime()));
        break;
    default:
        variable.SetText(field.AsString().trimmed());
    }
}

// The entry module's error boxes become the run's reason.
class TEraldisKanne : public TdmKanneExtVar
{
public:
    using TdmKanneExtVar::TdmKanneExtVar;
    QString Viga;
    void ShowError(const QString &text) override
    {
        // Only the first message is kept; konteeriRida throws it when the entry was not saved.
        if (Viga.isEmpty()) Viga = text;
    }
};

// What a posting description may ask beyond the accrual's own fields, as
// the pay documents answer it: the pay constants and tax rates valid on the
// period's last day and the attributes of the accrual's person.
class TEraldiseMuutujad
{
public:
    // One object answers for one person, day and currency. The card m_kaart is handed to the
    // person getters and must not be carried over to another person, so konteeriRida makes a new
    // object for each accrual.
    TEraldiseMuutujad(TdmTooPalkFirma &firma, int isik, const QDate &paev, const QString &valuuta)
        : m_k(firma)
        , m_firma(firma)
        , m_isik(isik)
        , m_paev(paev)
        , m_valuuta(valuuta)
    {
        m_kaart.Reset();
    }

    // The person's texts and sub-account.
    bool tekst(ContInpVar &variable)
    {
        // True means the name is one of those handled here, even when the person has no value and
        // the variable is cleared. False tells the caller to look elsewhere.
        const QString name = variable.GetName();
        const auto setText = [&variable](const QString &text) {
            if (text.isEmpty())
                variable.Clear();
            else
                variable.SetText(text);
        };
        if (name == QLatin1String("ISIKU_OBJKL_KOOD")) {
            setText(m_k.GetIsikuObjklKood(m_isik, m_kaart));
            return true;
        }
        if (name == QLatin1String("ISIKU_PROJEKT_ID")) {
            setText(m_k.GetIsikuProjektId(m_isik, m_kaart));
            return true;
        }
        if (name == QLatin1String("ISIKU_LEPING_ID")) {
            setText(m_k.GetIsikuLepingId(m_isik, m_kaart));
            return true;
        }
        if (name == QLatin1String("ISIKU_ALLKONTO_NR")) {
            const int allkonto = allkontoNr();
            if (allkonto > 0)
                variable.SetInt(allkonto);
            else
                variable.Clear();
            return true;
        }
        return false;
    }

    // Rates, constants and the person's numbers.
    double arv(const QString &name, bool &found)
    {
        // The prefixes are tried first and cut off: MAKSU_MAAR_X asks GetMaksuMaar for X. A
        // PALGA_MAAR_ name counts as found whatever olemas says, while for MAKSU_MAAR_ the getter
        // itself decides found. Other names go to the person's variables and last to the texts.
        static const QString palgaMaar = QStringLiteral("PALGA_MAAR_");
        static const QString maksuMaar = QStringLiteral("MAKSU_MAAR_");
        if (name.startsWith(palgaMaar)) {
            found = true;
            bool olemas = false;
            return m_k.GetPalgaKonst(name.mid(palgaMaar.size()), &olemas, m_valuuta, m_paev, m_isik);
        }
        if (name.startsWith(maksuMaar))
            return m_k.GetMaksuMaar(name.mid(maksuMaar.size()), &found, m_valuuta, m_paev, m_isik);
        {
            const double vaartus = m_k.GetIsikuMuutuja(name, m_isik, m_kaart, m_paev, found);
            if (found) return vaartus;
        }
        if (name == QLatin1String("ISIKU_TOOAJA_MAAR")) {
            found = true;
            return m_k.GetTooajaMaar(m_isik, m_kaart, m_paev);
        }
        // The text attributes can be asked for as numbers too; the variable does the conversion.
        ContInpVar variable(name);
        found = tekst(variable);
        return found ? variable.AsFloat() : 0.0;
    }

private:
    // The employees' group first, as the pay card's posting books it.
    int allkontoNr()
    {
        // Group 7 sorts before the others, which follow by number: of groups 3, 7 and 9 the
        // sub-account of 7 is taken, of 3 and 9 that of 3. No row or a null gives 0, which tekst
        // turns into an empty variable.
        db::Transaction &t = m_firma.trTooPalkFirma;
        t.ensureStarted();
        db::SqlStatement q(&t);
        q.setSQL(QStringLiteral("select first 1 S.ALLKONTO_NR from ISIKU_AK_SEOS S where S.I_K_ID = :I_K_ID\n"
                                "order by case when S.AKG_ID = 7 then 0 else 1 end, S.AKG_ID"));
        q.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(m_isik);
        q.ExecQuery();
        const int allkonto = q.Eof() || q.IsNull(0) ? 0 : q.AsInteger(0);
        q.Close();
        return allkonto;
    }

    TPalgaKonstandid m_k;
    TdmTooPalkFirma &m_firma;
    TIsikuKaardiData m_kaart;
    int m_isik;
    QDate m_paev;
    QString m_valuuta;
};

} // namespace

// The used reserve of a row: 300 of vacation pay and 50 of compensation paid make 350. The
// accrual's own figure is not computed here but read from PUHK_TASU_KOMP_MAKSTUD.
double PuhkResKasut(double tasuMakstud, double kompMakstud)
{
    return tasuMakstud + kompMakstud;
}

// Looks among the module's direct children and makes the object when there is none. The
// constructor makes the module its parent, so the module owns it, and the reference holds no
// longer than the module lives.
TdmPuhkTasuEraldised &PuhkTasuEraldised(TdmTooPalkFirma &firma)
{
    auto *own = firma.findChild<TdmPuhkTasuEraldised *>(QString(), Qt::FindDirectChildrenOnly);
    return own ? *own : *new TdmPuhkTasuEraldised(firma);
}

TdmPuhkTasuEraldised::TdmPuhkTasuEraldised(TdmTooPalkFirma &firma)
    : QObject(&firma)
    , quPuhkTasuErald(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , quPuhkTasuEraldRead(&firma.Main().dbFirma, &firma.trTooPalkFirma)
    , m_firma(firma)
{
    build();
}

TdmPuhkTasuEraldised::~TdmPuhkTasuEraldised()
{
    // The rows take their parameter from the accrual, so they are closed first.
    quPuhkTasuEraldRead.Close();
    quPuhkTasuErald.Close();
}

// Sets up both datasets without opening them. The columns depend on the query, so update
// statements, labels and hidden fields are set in AfterOpen, when the fields exist.
void TdmPuhkTasuEraldised::build()
{
    quPuhkTasuErald.Name = QStringLiteral("quPuhkTasuErald");
    quPuhkTasuErald.setSQL(AccrualSelect + QStringLiteral("\norder by E.P_PER_LOPP, E.I_K_ID"));
    // Reserve accrued is the growth in the value of the days plus the vacation pay accrued: 1000
    // now, 800 before and 150 of pay give 350. A fall in value can make it negative.
    quPuhkTasuErald.AddCalcField(QStringLiteral("PUHK_RES_ARVEST"), db::FieldType::Float);
    quPuhkTasuErald.OnCalcFields = [](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("PUHK_RES_ARVEST"))
            ->setAsFloat(db::col::money(ds, "PUHK_KOMP_SUMMA") - db::col::money(ds, "PUHK_KOMP_SUMMA_EP")
                + db::col::money(ds, "PUHK_TASU_KOMP_ARVEST"));
    };
    // Each opening of the list drops the pay kinds' validity, and the next row calculated reads
    // them afresh. A change to the pay kinds therefore shows after the list is reopened.
    quPuhkTasuErald.BeforeOpen = [this](db::DataSet &) { m_tasuliigidLoetud = false; };
    quPuhkTasuErald.AfterOpen = [this](db::DataSet &ds) {
        auto &q = static_cast<db::Query &>(ds);
        // The last list names what must stay out of the written statements: columns joined from
        // the person, those computed in the select and the sums the database keeps.
        db::SetTableUpdateSql(q, QStringLiteral("PUHK_TASU_ERALD"), { QStringLiteral("PUHK_TASU_ERALD_ID") },
            { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("I_K_VERSIOON"), QStringLiteral("P_PER_ALGUS"),
                QStringLiteral("P_PER_LOPP"), QStringLiteral("PUHK_KOMP_SUMMA"),
                QStringLiteral("PUHK_KOMP_SUMMA_EP"), QStringLiteral("PUHK_TASU_KOMP_ARVEST"),
                QStringLiteral("PUHK_RES_KASUT"), QStringLiteral("LAST_MOD") });
        // The same select narrowed to one accrual, so that the person's name and the previous
        // amount are read back along with the table's own columns.
        q.Update.RefreshSQL
            = AccrualSelect + QStringLiteral("\nwhere E.PUHK_TASU_ERALD_ID = :PUHK_TASU_ERALD_ID");
        labels(ds, AccrualLabels);
        db::HideFields(ds, { "I_K_VERSIOON" });
        if (!quPuhkTasuEraldRead.Active()) quPuhkTasuEraldRead.Open();
    };
    quPuhkTasuErald.BeforeClose = [this](db::DataSet &) { quPuhkTasuEraldRead.Close(); };
    quPuhkTasuErald.OnNewRecord = [this](db::DataSet &ds) {
        // A new accrual starts in the base currency valid today, not in that of its period.
        ds.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(m_firma.GetBaasValuuta(QDate::currentDate()));
    };
    quPuhkTasuErald.AfterPost = [this](db::DataSet &ds) { m_firma.SaveChangesAfterPost(ds); };
    TdmTooPalkFirma::CheckPeriodLockErrors(quPuhkTasuErald);

    quPuhkTasuEraldRead.Name = QStringLiteral("quPuhkTasuEraldRead");
    quPuhkTasuEraldRead.setSQL(RowSelect
        + QStringLiteral(
            "\nwhere R.PUHK_TASU_ERALD_ID = :PUHK_TASU_ERALD_ID order by R.TOOTASU_LIIGID_KOOD"));
    // The rows' :PUHK_TASU_ERALD_ID is filled from the current accrual, so moving in the list
    // changes the rows.
    quPuhkTasuEraldRead.setMaster(&quPuhkTasuErald);
    // The pay kind's code is a real column of the select; the other names exist only as calculated
    // fields that arvutaRida fills.
    for (const QString &name : RowKindColumns())
        if (name != QLatin1String("TOOTASU_LIIGID_KOOD"))
            quPuhkTasuEraldRead.AddCalcField(name, db::FieldType::String, 100);
    quPuhkTasuEraldRead.AddCalcField(QStringLiteral("PUHK_RES_ARVEST"), db::FieldType::Float);
    quPuhkTasuEraldRead.AddCalcField(QStringLiteral("PUHK_RES_KASUT"), db::FieldType::Float);
    quPuhkTasuEraldRead.OnCalcFields = [this](db::DataSet &ds) { arvutaRida(ds); };
    quPuhkTasuEraldRead.AfterOpen = [](db::DataSet &ds) {
        auto &q = static_cast<db::Query &>(ds);
        db::SetTableUpdateSql(q, QStringLiteral("PUHK_TASU_ERALD_R"),
            { QStringLiteral("PUHK_TASU_ERALD_ID"), QStringLiteral("TOOTASU_LIIGID_KOOD") },
            { QStringLiteral("PUHK_KOMP_SUMMA_EP") });
        labels(ds, RowLabels);
        db::HideFields(ds, { "PUHK_TASU_ERALD_ID" });
        // Hidden fields keep their values, and TaidaRead copies them for the posting. PT_VOLAKONTO
        // is caught by "KONTO", the two code columns by their endings.
        for (const QString &name : RowKindColumns())
            if (name.contains(QLatin1String("KONTO")) || name.endsWith(QLatin1String("_PSEAD_KOOD"))
                || name.endsWith(QLatin1String("_TSD_KOOD")))
                ds.FieldByName(name)->Visible = false;
    };
    // The head's sums are the database's: the accrual is read again once
    // the row's own handling is over, the rows standing where they stood.
    const auto afterRow = [this](db::DataSet &ds) {
        m_firma.SaveChangesAfterPost(ds);
        naitaSummasidHiljem();
    };
    quPuhkTasuEraldRead.AfterPost = afterRow;
    quPuhkTasuEraldRead.AfterDelete = afterRow;
}

// The zero timer fires when control is back in the event loop, after the row's post or delete has
// finished. The flag joins several calls into one refresh, and with this object as the context a
// pending timer dies with it.
void TdmPuhkTasuEraldised::naitaSummasidHiljem()
{
    if (m_summadOotel) return;
    m_summadOotel = true;
    QTimer::singleShot(0, this, [this] {
        m_summadOotel = false;
        db::DataSet &head = quPuhkTasuErald;
        db::DataSet &rows = quPuhkTasuEraldRead;
        // A refresh must not disturb an edit begun in the meantime. It is dropped then, not put
        // off to another time.
        if (!head.Active() || head.State() != db::DataSetState::Browse
            || (rows.Active() && rows.State() != db::DataSetState::Browse))
            return;
        // The code is noted before the refresh because reading the accrual again can move the
        // rows. It is enough to find the row, being unique within an accrual.
        const QString kood = rows.Active() && !rows.IsEmpty()
            ? rows.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->AsString()
            : QString();
        head.Refresh();
        if (!kood.isEmpty() && rows.Active()) rows.Locate(QStringLiteral("TOOTASU_LIIGID_KOOD"), kood);
    });
}

// Returns true only when the accrual is gone. False with no text means there was nothing to
// delete; a refusal or a database error also fills viga, if the caller gave one.
bool TdmPuhkTasuEraldised::KustutaEraldis(QString *viga)
{
    db::DataSet &ds = quPuhkTasuErald;
    if (!ds.Active() || ds.IsEmpty()) return false;
    const int id = ds.FieldByName(QStringLiteral("PUHK_TASU_ERALD_ID"))->AsInteger();
    const db::Field *kanne = ds.FieldByName(QStringLiteral("KANDE_HEAD_ID"));
    // The stored id may be that of an older version, so the entry's last version is looked up and
    // cancelled. With 0 there is no entry to cancel and the accrual is deleted alone.
    int headId = 0;
    if (!kanne->IsNull() && kanne->AsInteger() > 0 && dmOtsija)
        headId = dmOtsija->FindLastKandeVersionByHeadID(kanne->AsInteger(), true);
    if (headId < 0) headId = 0;
    db::Transaction &t = m_firma.trTooPalkFirma;
    t.ensureStarted();
    // The savepoint holds the entry's cancelling and the accrual's delete together: if the second
    // fails, the first is undone as well, without rolling back the rest of the shared transaction.
    db::Savepoint both(t, QStringLiteral("PUHK_TASU_ERALD_KUSTUTA"));
    try {
        // The journal may refuse (a closed period, a later version): the
        // accrual then stays with its entry, so nothing is left unbooked.
        if (headId > 0) {
            db::SqlStatement q(&t);
            q.setSQL(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_KANNE(%1)").arg(headId));
            q.ExecQuery();
            // Any result but 0 is a refusal. Its text comes from the entry module, or the bare
            // number is shown when that has none.
            const int result = q.Eof() || q.IsNull(0) ? 0 : q.AsInteger(0);
            q.Close();
            if (result != 0) {
                both.rollback();
                TdmKanneExtVar k(m_firma.Main());
                const QString text = k.GetResultText(result);
                if (viga)
                    *viga = _(QStringLiteral("Kannet ei saa kustutada:")) + QLatin1Char(' ')
                        + (text.isEmpty() ? QString::number(result) : text);
                return false;
            }
        }
        db::SqlStatement d(&t);
        d.setSQL(QStringLiteral("delete from PUHK_TASU_ERALD where PUHK_TASU_ERALD_ID = :ID"));
        d.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        d.ExecQuery();
        d.Close();
        // The savepoint is released before the commit, which keeps the shared transaction open for
        // the datasets that work in it.
        both.release();
    } catch (const std::exception &e) {
        both.rollback();
        if (viga) *viga = ui::exceptionText(e).text;
        return false;
    }
    t.CommitRetaining();
    quPuhkTasuErald.Refresh();
    return true;
}

// Fills tamRead with the current accrual's rows, so the posting can walk them again and again
// without moving the rows in the grid. The copying itself leaves quPuhkTasuEraldRead at its end.
void TdmPuhkTasuEraldised::TaidaRead()
{
    if (tamRead.Active()) tamRead.Close();
    // The definitions are built anew for each accrual; without the clearing a second call would
    // add every field twice.
    tamRead.FieldDefs.clear();
    for (const QString &name : RowKindColumns())
        tamRead.addField(name, db::FieldType::String, 100);
    // Each name here must also be a field of quPuhkTasuEraldRead, because the copying below looks
    // the source up by the target's name.
    for (const char *name :
        { "PUHK_KOMP_SUMMA", "PUHK_KOMP_SUMMA_EP", "PUHK_TASU_MAKSTUD", "PUHK_KOMP_MAKSTUD",
            "PUHK_TASU_ARVEST", "PUHK_KOMP_ARVEST", "PUHK_RES_ARVEST", "PUHK_RES_KASUT" })
        tamRead.addField(QLatin1String(name), db::FieldType::Float);
    tamRead.CreateDataSet();

    // The rows as they show, their pay kinds' names and accounts among them.
    db::DataSet &r = quPuhkTasuEraldRead;
    if (!r.Active()) r.Open();
    for (r.First(); !r.Eof(); r.Next()) {
        tamRead.Append();
        for (int i = 0; i < tamRead.FieldCount(); ++i) {
            db::Field *to = tamRead.Fields(i);
            // An empty cell reads as nothing and as 0, as the description
            // expects of every row.
            const db::Field *from = r.FieldByName(to->FieldName());
            if (to->DataType() == db::FieldType::Float)
                to->setAsFloat(from->IsNull() ? 0.0 : from->AsFloat());
            else
                to->setAsString(from->IsNull() ? QString() : from->AsString().trimmed());
        }
        tamRead.Post();
    }
}

// The one list of pay-kind columns, used to make the calculated fields, to hide the accounts and
// to lay out tamRead. The code comes first, then five columns of the kind itself and twelve
// accounts, three prefixes by four endings, such as PT_KULUKONTO: 18 in all.
const QStringList &TdmPuhkTasuEraldised::RowKindColumns()
{
    static const QStringList columns = [] {
        QStringList c { QStringLiteral("TOOTASU_LIIGID_NIMI"), QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"),
            QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), QStringLiteral("PUHKUSE_TASULIIK"),
            QStringLiteral("PUHKUSEKOMP_TASULIIK") };
        for (const char *kind : { "TTLS", "PT", "PK" })
            for (const char *account : { "_KULUKONTO", "_VOLAKONTO", "_VOLAKONTO_TM_V", "_VOLAKONTO_SMD_V" })
                c << QLatin1String(kind) + QLatin1String(account);
        c.prepend(QStringLiteral("TOOTASU_LIIGID_KOOD"));
        return c;
    }();
    return columns;
}

// The pay kinds live in the common database, the accruals in the company's:
// one statement cannot join them, so the kinds are read when the list opens
// and joined to each row here.
void TdmPuhkTasuEraldised::loeTasuliigid()
{
    m_tasuliigid.clear();
    // A transaction of its own, because the common database is another connection. It is committed
    // as soon as the kinds are in memory.
    db::Transaction yld(&m_firma.Main().dbMainData);
    yld.Params = db::ReadCommittedNoWait();
    yld.StartTransaction();
    db::SqlStatement q(&yld);
    q.setSQL(
        QStringLiteral("select TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, TOOTASU_LIIGID_PSEAD_KOOD, "
                       "TOOTASU_LIIGID_TSD_KOOD, PUHKUSE_TASULIIK, PUHKUSEKOMP_TASULIIK, TTLS_KULUKONTO, "
                       "TTLS_VOLAKONTO, TTLS_VOLAKONTO_TM_V, TTLS_VOLAKONTO_SMD_V from TOOTASU_LIIGID_SISE"));
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        auto s = [&q](int i) { return q.IsNull(i) ? QString() : q.AsString(i).trimmed(); };
        // The values go in by position, so the order of the select's columns, of the record's
        // members and of the account endings in arvutaRida must stay the same.
        m_tasuliigid.insert(s(0), { s(1), s(2), s(3), s(4), s(5), { s(6), s(7), s(8), s(9) } });
    }
    q.Close();
    yld.Commit();
    // Set last, so that a failed read leaves the flag false and the next calculated row tries
    // again.
    m_tasuliigidLoetud = true;
}

// Runs for each calculated row, so it works from the cache and reads the database only after the
// list was reopened.
void TdmPuhkTasuEraldised::arvutaRida(db::DataSet &r)
{
    if (!m_tasuliigidLoetud) loeTasuliigid();
    const QString kood = r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->AsString().trimmed();
    const TTasuliik k = m_tasuliigid.value(kood);
    // A kind names the kinds used for its vacation pay and compensation. If A names B for vacation
    // pay, A's row gets its PT_ accounts from B and its TTLS_ accounts from A. An unknown code
    // gives an empty record and no accounts.
    const TTasuliik pt = m_tasuliigid.value(k.pt);
    const TTasuliik pk = m_tasuliigid.value(k.pk);
    const auto set = [&r](const QString &name, const QString &v) {
        if (!v.isEmpty()) r.FieldByName(name)->setAsString(v);
    };
    set(QStringLiteral("TOOTASU_LIIGID_NIMI"), k.nimi);
    set(QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"), k.psead);
    set(QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), k.tsd);
    set(QStringLiteral("PUHKUSE_TASULIIK"), k.pt);
    set(QStringLiteral("PUHKUSEKOMP_TASULIIK"), k.pk);
    static const char *const endings[4]
        = { "_KULUKONTO", "_VOLAKONTO", "_VOLAKONTO_TM_V", "_VOLAKONTO_SMD_V" };
    for (int i = 0; i < 4; ++i) {
        const QLatin1String ending(endings[i]);
        set(QStringLiteral("TTLS") + ending, k.kontod[i]);
        set(QStringLiteral("PT") + ending, pt.kontod[i]);
        set(QStringLiteral("PK") + ending, pk.kontod[i]);
    }
    // As for the accrual, but with pay and compensation accrued held apart: 500 now, 400 before,
    // 60 and 20 accrued give 180.
    r.FieldByName(QStringLiteral("PUHK_RES_ARVEST"))
        ->setAsFloat(db::col::money(r, "PUHK_KOMP_SUMMA") - db::col::money(r, "PUHK_KOMP_SUMMA_EP")
            + db::col::money(r, "PUHK_TASU_ARVEST") + db::col::money(r, "PUHK_KOMP_ARVEST"));
    r.FieldByName(QStringLiteral("PUHK_RES_KASUT"))
        ->setAsFloat(
            PuhkResKasut(db::col::money(r, "PUHK_TASU_MAKSTUD"), db::col::money(r, "PUHK_KOMP_MAKSTUD")));
}

// True when each amount rounds to zero or there are no rows. The amounts are tested one by one and
// not by their result: a value of 100 against 100 before accrues nothing, yet the row is not
// empty. The cursor of tamRead is moved.
bool TdmPuhkTasuEraldised::tyhjadRead()
{
    for (tamRead.First(); !tamRead.Eof(); tamRead.Next())
        for (int i = 0; i < tamRead.FieldCount(); ++i) {
            const db::Field *f = tamRead.Fields(i);
            if (f->DataType() == db::FieldType::Float && !f->IsNull() && RoundMoney(f->AsFloat()) != 0)
                return false;
        }
    return true;
}

// Posts the current accrual. Returns 1 when an entry was saved and 0 when the accrual was passed
// over; failures are thrown, and Konteeri turns them into text.
int TdmPuhkTasuEraldised::konteeriRida(bool uuesti)
{
    db::DataSet &ds = quPuhkTasuErald;
    const db::Field *kanne = ds.FieldByName(QStringLiteral("KANDE_HEAD_ID"));
    finders::TKandeVersion v;
    int head = 0;
    // The last version is looked up from the stored link, and its dates and numbers are put in v
    // for the period check and the rewriting below.
    if (!kanne->IsNull() && kanne->AsInteger() > 0 && dmOtsija)
        head = dmOtsija->FindLastKandeVersionByHeadID(
            kanne->AsInteger(), true, &v, finders::KandeDetail::FullVersion);
    if (head < 0) head = 0;
    if (head > 0 && !uuesti) return 0;
    TdmTolvarMainData &dm = m_firma.Main();
    // A rewritten entry touches the periods it already stands in, so both of its dates are checked
    // before anything is changed.
    if (head > 0) dm.AssertPeriodsOpen(v.docDate, v.entryDate);

    QString tehLiik;
    dm.Params->GetParamStr(QStringLiteral("PUHK_TASU_ERALD_TEH_LIIK"), tehLiik, QString());
    // The copy must be filled before tyhjadRead and the callbacks use it. Only a new accrual is
    // passed over for being empty; an existing entry is still rewritten, so that it follows
    // amounts that have since dropped to zero.
    TaidaRead();
    // An accrual of nothing has nothing to book: a new one is passed over,
    // so that posting the whole list does not stop at it.
    if (head == 0 && tyhjadRead()) return 0;
    TEraldisKanne k(dm);
    // Serves two questions. Without rest the name is a whole group, an empty one meaning the
    // header. With rest it is a variable, split into group and field: RIDA_PT_KULUKONTO gives
    // tamRead and PT_KULUKONTO.
    const auto dataSet = [this](const QString &name, QString *rest) -> db::DataSet * {
        const QString head = QStringLiteral("HEADER_GROUP");
        const QString rows = QStringLiteral("RIDA");
        if (!rest) {
            if (name.isEmpty() || name == head) return &quPuhkTasuErald;
            if (name == rows) return &tamRead;
            return nullptr;
        }
        if (name.startsWith(head + QLatin1Char('_'))) {
            *rest = name.mid(head.size() + 1);
            return &quPuhkTasuErald;
        }
        if (name.startsWith(rows + QLatin1Char('_'))) {
            *rest = name.mid(rows.size() + 1);
            return &tamRead;
        }
        return nullptr;
    };
    const auto field = [this](const char *name) { return quPuhkTasuErald.FieldByName(QLatin1String(name)); };
    // The callbacks hold this object by reference, so it must outlive the calls to the entry
    // module below.
    TEraldiseMuutujad muutujad(m_firma, field("I_K_ID")->AsInteger(), field("P_PER_LOPP")->AsDate(),
        field("VAL_KOOD")->AsString().trimmed());
    // The accrual's own fields win, then a field with a group prefix, then the person's texts:
    // PUHK_KOMP_SUMMA is the accrual's amount, RIDA_PUHK_KOMP_SUMMA the current row's.
    const auto contVar = [this, dataSet, &muutujad](ContInpVar &variable) {
        const QString name = variable.GetName();
        if (const db::Field *f = quPuhkTasuErald.FindField(name)) {
            setFromField(variable, *f);
            return true;
        }
        QString rest;
        db::DataSet *group = dataSet(name, &rest);
        if (group && !rest.isEmpty())
            if (const db::Field *f = group->FindField(rest)) {
                setFromField(variable, *f);
                return true;
            }
        return muutujad.tekst(variable);
    };
    k.OnGetContVar = [contVar](ContInpVar *v) {
        if (v) contVar(*v);
    };
    // A number is sought in the same places first, and only then among the rates and constants, so
    // a field of the accrual hides a rate of the same name.
    k.OnGetSystemVar = [contVar, &muutujad](const QString &name, bool &found) {
        ContInpVar variable(name);
        found = contVar(variable);
        if (found) return variable.AsFloat();
        return muutujad.arv(name, found);
    };
    k.OnFirstInGroup = [dataSet](ContVarGroup *g) {
        db::DataSet *d = g ? dataSet(g->Name, nullptr) : nullptr;
        if (!d) return false;
        d->First();
        return !d->Eof();
    };
    k.OnNextInGroup = [dataSet](ContVarGroup *g) {
        db::DataSet *d = g ? dataSet(g->Name, nullptr) : nullptr;
        if (!d) return false;
        d->Next();
        return !d->Eof();
    };
    // Stays 0 until the entry module reports a saved entry; the check after posting relies on
    // that.
    int salvestatud = 0;
    k.OnKannePosted = [&salvestatud](int headId, int) { salvestatud = headId; };
    // An unknown transaction kind stops here, before the entry module is asked to save anything.
    if (!k.ReadTehLiik(tehLiik))
        throw EAppError(_(QStringLiteral("Tehinguliigi konteeringut ei leia:")) + QLatin1Char(' ') + tehLiik);
    k.Paritolu = 55;
    bool posted = false;
    // An existing entry keeps its document type, document number and entry number. Only a new one
    // goes through PrepareKonteering.
    if (head > 0) {
        posted = k.EditKanneHead(head, v.docType, v.docNumber, v.entryNumber);
    } else {
        k.PrepareKonteering();
        posted = k.NewKanneHead();
    }
    // Both signs are needed: the call must succeed and an id must have been reported. If the entry
    // module gave no reason, a general one is used.
    if (!posted || salvestatud <= 0)
        throw EAppError(k.Viga.isEmpty() ? _(QStringLiteral("Kanne jäi salvestamata")) : k.Viga);
    // The id is written through the dataset, so that AfterPost hands the change to
    // SaveChangesAfterPost.
    ds.Edit();
    ds.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(salvestatud);
    ds.Post();
    return 1;
}

// Returns the number of entries saved; a failure is told through viga, which may be null.
int TdmPuhkTasuEraldised::Konteeri(bool koik, bool uuesti, QString *viga)
{
    QString tehLiik;
    m_firma.Main().Params->GetParamStr(QStringLiteral("PUHK_TASU_ERALD_TEH_LIIK"), tehLiik, QString());
    // The setting is checked once before the list is touched, so a missing transaction kind is
    // reported by its name even when there is nothing to post.
    if (tehLiik.trimmed().isEmpty()) {
        if (viga)
            *viga = _(QStringLiteral("Parameeter '%s' väärtustamata!"))
                        .replace(QLatin1String("%s"), QLatin1String("PUHK_TASU_ERALD_TEH_LIIK"));
        return 0;
    }
    db::DataSet &ds = quPuhkTasuErald;
    if (!ds.Active()) ds.Open();
    if (ds.IsEmpty()) return 0;
    int tehtud = 0;
    try {
        if (koik) {
            for (ds.First(); !ds.Eof(); ds.Next())
                tehtud += konteeriRida(uuesti);
        } else {
            tehtud += konteeriRida(uuesti);
        }
    } catch (const std::exception &e) {
        // The first failure ends the run, also when the whole list is being posted. The count so
        // far is still returned: 2 with a text in viga means two entries were saved before the
        // stop.
        if (viga) *viga = ui::exceptionText(e).text;
    }
    return tehtud;
}
