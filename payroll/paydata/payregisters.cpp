/*
 * Wires the payroll registers' datasets: three queries of its own on the company database
 * (constants, packages, formulas) and four pay-kind, work-unit, vacation and suspension datasets
 * that belong to the register base. The constructor puts every rule in place through dataset
 * events, so defaults are set when a row is made, the guard runs before an edit or delete, and the
 * checks run before a post. A rule refuses a change by throwing from its event. Formulas hang on
 * packages: opening the packages opens them, closing the packages closes them first.
 */
#include "payroll/paydata/payregisters.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "payroll/paydata/toopalk.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <QDate>

TPalgaRegistrid *dmPalgaRegistrid = nullptr;

namespace
{

// Makes a query writable: the update SQL is set on every opening, and the key is assigned just
// before a row is posted. Both events are assigned outright, so a query that needs a handler of
// its own must save the one set here and call it, as the packages and formulas do below.
void editableTable(db::Query &query, const char *table, const char *keys, const char *generator)
{
    // The names are held as strings because the handlers copy them and run long after this call
    // has returned.
    const QString name = QLatin1String(table);
    const QString key = QLatin1String(keys);
    const QString gen = QLatin1String(generator);
    query.AfterOpen = [name, key](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), name, { key }, {});
    };
    query.BeforePost = [key, gen](db::DataSet &ds) { db::AssignGeneratedKey(ds, key, gen); };
}

} // namespace

TPalgaRegistrid::TPalgaRegistrid(
    TdmTolvarMainData &main, TdmTooPalk &registers, db::Transaction &transaction, QObject *owner)
    : QObject(owner)
    , Main(main)
    , Registrid(registers)
    , m_transaction(&transaction)
{
    // The database is taken from the transaction itself, so the queries cannot end up on a
    // connection other than the one their transaction works on.
    db::Database *company = transaction.DefaultDatabase();
    for (db::Query *q : { &quPalgaKonst, &quPalgaPaketid, &quPalgaValemid }) {
        q->setDatabase(company);
        q->setTransaction(&transaction);
    }

    quPalgaKonst.Name = QStringLiteral("quPalgaKonst");
    quPalgaKonst.setSQL(
        QStringLiteral("select PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, VAL_KOOD, "
                       "KIRJELDUS from PALGA_KONST order by KONST_SYSNIMI, KEHTIV_ALATES"));
    editableTable(quPalgaKonst, "PALGA_KONST", "PALGA_KONST_ID", "PALGA_KONST_ID_GEN");
    quPalgaKonst.OnNewRecord = [this](db::DataSet &ds) { quPalgaKonstNewRecord(ds); };

    quPalgaPaketid.Name = QStringLiteral("quPalgaPaketid");
    quPalgaPaketid.setSQL(QStringLiteral(
        "select PALGA_PAKETID_ID, PALGA_PAKETID_NIMI from PALGA_PAKETID order by PALGA_PAKETID_ID"));
    editableTable(quPalgaPaketid, "PALGA_PAKETID", "PALGA_PAKETID_ID", "PALGA_PAKETID_ID_GEN");
    const db::DataSet::Event paketidOpened = quPalgaPaketid.AfterOpen;
    // The saved handler runs first, so the packages have their update SQL before the formulas are
    // opened beside them.
    quPalgaPaketid.AfterOpen = [this, paketidOpened](db::DataSet &ds) {
        paketidOpened(ds);
        quPalgaPaketidAfterOpen(ds);
    };
    quPalgaPaketid.BeforeClose = [this](db::DataSet &ds) { quPalgaPaketidBeforeClose(ds); };

    quPalgaValemid.Name = QStringLiteral("quPalgaValemid");
    quPalgaValemid.setSQL(QStringLiteral(
        "select * from PALGA_VALEMID where PALGA_PAKETID_ID = :PALGA_PAKETID_ID order by PALGA_VALEMID_ID"));
    editableTable(quPalgaValemid, "PALGA_VALEMID", "PALGA_VALEMID_ID", "PALGA_VALEMID_ID_GEN");
    // The SQL parameter bears the name of the package key column, which lets the master link fill
    // it from the current package.
    quPalgaValemid.setMaster(&quPalgaPaketid);
    quPalgaValemid.OnNewRecord = [this](db::DataSet &ds) { quPalgaValemidNewRecord(ds); };
    // The package window lists the formulas under the captions of their card.
    const db::DataSet::Event valemidOpened = quPalgaValemid.AfterOpen;
    quPalgaValemid.AfterOpen = [valemidOpened](db::DataSet &ds) {
        if (valemidOpened) valemidOpened(ds);
        db::SetDisplayLabels(ds,
            { { "PALGA_VALEMID_NIMI", _(QStringLiteral("Nimi")) }, { "VALEM", _(QStringLiteral("Valem")) },
                { "TOOTASU_LIIGID_KOOD", _(QStringLiteral("Töötasu liik")) },
                { "VAL_KOOD", _(QStringLiteral("Valuuta")) },
                { "KEHTIV_ALATES", _(QStringLiteral("Kehtiv alates")) },
                { "KEHTIV_KUNI", _(QStringLiteral("Kehtiv kuni")) },
                { "SOBIVAD_TOOYHIKUD", _(QStringLiteral("Sobivad tööühikud")) },
                { "SELGITUS_AK_REAL", _(QStringLiteral("Selgitus palgaarvestuskaardi real")) },
                { "VALEMI_RAKEND_TING", _(QStringLiteral("Valemi rakendamise tingimus / piirang")) },
                { "KOGUSE_VALEM", _(QStringLiteral("Koguse valem")) },
                { "PALGA_ARU_GR_ID", _(QStringLiteral("Aruandegrupp")) },
                { "TOOYHIKUD_AK_REALE", _(QStringLiteral("Tööühikud palga ak reale")) } });
    };
    const db::DataSet::Event keyValem = quPalgaValemid.BeforePost;
    // The check comes before the key: a refused formula throws here and is never given a key.
    quPalgaValemid.BeforePost = [this, keyValem](db::DataSet &ds) {
        quPalgaValemidBeforePost(ds);
        keyValem(ds);
    };

    // From here on the datasets belong to the register base and outlive this call. The pay-kind
    // post and new-row handlers reach back into this object, so it has to exist for as long as pay
    // kinds are edited. Deleting takes the same guard as editing, by copying the handler just
    // assigned.
    registers.quTTLSise.BeforeEdit
        = [](db::DataSet &ds) { KontrolliYldCopy(ds, QStringLiteral("TTLS_YLD_COPY")); };
    registers.quTTLSise.BeforeDelete = registers.quTTLSise.BeforeEdit;
    registers.quTTLSise.BeforePost = [this](db::DataSet &ds) { quTTLSiseBeforePost(ds); };
    registers.quTTLSise.OnNewRecord = [this](db::DataSet &ds) { quTTLSiseNewRecord(ds); };
    registers.quTooYhikud.BeforeEdit
        = [](db::DataSet &ds) { KontrolliYldCopy(ds, QStringLiteral("TOO_YHIK_YLD_COPY")); };
    registers.quTooYhikud.BeforeDelete = registers.quTooYhikud.BeforeEdit;
    registers.quPuhkuseLiigid.BeforeEdit
        = [](db::DataSet &ds) { KontrolliYldCopy(ds, QStringLiteral("PUHKUSE_LIIK_YLD_COPY")); };
    registers.quPuhkuseLiigid.BeforeDelete = registers.quPuhkuseLiigid.BeforeEdit;
    registers.quTLPeatumLiigid.BeforeEdit
        = [](db::DataSet &ds) { KontrolliYldCopy(ds, QStringLiteral("TL_PEAT_YLD_COPY")); };
    registers.quTLPeatumLiigid.BeforeDelete = registers.quTLPeatumLiigid.BeforeEdit;
    // A new kind is the company's own, of its country's rule set, with every
    // flag stored: the flags the database requires have no empty value.
    registers.quPuhkuseLiigid.OnNewRecord = [&main](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("ON_TASUSTATUD"))->setAsInteger(1);
        ds.FieldByName(QStringLiteral("ON_KORRALINE"))->setAsInteger(0);
        // KontrolliYldCopy refuses only values above 0, so this 0 keeps the new kind open to later
        // edits and deletion.
        ds.FieldByName(QStringLiteral("PUHKUSE_LIIK_YLD_COPY"))->setAsInteger(0);
        ds.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(main.GetCompanyRegCountry().trimmed());
    };
    registers.quTLPeatumLiigid.OnNewRecord = [&main](db::DataSet &ds) {
        for (const char *flag : { "LAHEB_PUHKUSEARVESTUSSE", "LAHEB_KESKMISE_ARVESTUSSE", "KOGUB_PUHKUST" })
            ds.FieldByName(QString::fromLatin1(flag))->setAsInteger(1);
        ds.FieldByName(QStringLiteral("PEATAB_PUHKUSE"))->setAsInteger(0);
        ds.FieldByName(QStringLiteral("TL_PEAT_YLD_COPY"))->setAsInteger(0);
        ds.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(main.GetCompanyRegCountry().trimmed());
    };

    dmPalgaRegistrid = this;
}

TPalgaRegistrid::~TPalgaRegistrid()
{
    // If a newer object was made before this one goes, the pointer already names the newer one and
    // must stay as it is.
    if (dmPalgaRegistrid == this) dmPalgaRegistrid = nullptr;
}

// Stops an edit or delete by throwing db::Abort after the message, so the dataset never reaches
// the change. A flag of 1 is refused; 0 or NULL lets the change through.
void TPalgaRegistrid::KontrolliYldCopy(db::DataSet &dataSet, const QString &flagField)
{
    if (flagField.isEmpty()) return;
    const db::Field *flag = dataSet.FindField(flagField);
    // A dataset without the flag column passes too, so a misspelt flag name would switch the guard
    // off without any error.
    if (!flag || flag->IsNull() || flag->AsInteger() <= 0) return;
    ui::ShowMessage(_(QStringLiteral("Üldine omadus: ei saa siin muuta!")));
    throw db::Abort();
}

// Works on plain values, so the rules need no open dataset. Vacation is tested before sick benefit
// and the first breach wins. With inVacationBase 1, a vacation kind but no compensation kind, the
// second message comes back; with both flags at 0 and only a sick-benefit kind, the third does.
QString TPalgaRegistrid::PayKindError(bool hasStatutoryKind, int inVacationBase, int inAveragePay,
    bool hasVacationKind, bool hasCompensationKind, bool hasSickBenefitKind)
{
    if (!hasStatutoryKind) return QString();
    if (inVacationBase <= 0 && (hasVacationKind || hasCompensationKind))
        return _(QStringLiteral("Puhkusetasu / puhkusekompensatsiooni tasuliiki ei saa siin määrata!"));
    // The vacation and compensation kinds go together: one without the other is refused just as
    // when both are absent.
    if (inVacationBase > 0 && (!hasVacationKind || !hasCompensationKind))
        return _(QStringLiteral("Vajalik määrata puhkusetasu ja puhkusekompensatsiooni tasuliik!"));
    if (inAveragePay <= 0 && hasSickBenefitKind)
        return _(QStringLiteral("Haigushüvitise tasuliiki ei saa siin määrata!"));
    if (inAveragePay > 0 && !hasSickBenefitKind)
        return _(QStringLiteral("Vajalik määrata haigushüvitise tasuliik!"));
    return QString();
}

// Units of blanks only count as none: "TOOYHIKUTE_KOGUS * 5" with " " gives false, while "200"
// with no units gives true.
bool TPalgaRegistrid::FormulaUnitsOk(const QString &formula, const QString &units)
{
    // Formulas name their variables in capitals; the lower-case spelling is
    // no variable, so it asks for no units.
    return !formula.contains(QLatin1String("TOOYHIKUTE_KOGUS")) || !units.trimmed().isEmpty();
}

void TPalgaRegistrid::quTTLSiseBeforePost(db::DataSet &ds)
{
    // The flags are the statutory kind's, read with the row: 0 when it has
    // none.
    const QString error = PayKindError(!db::col::trimmed(ds, "TOOTASU_LIIGID_PSEAD_KOOD").isEmpty(),
        db::col::optionalInteger(ds, "SISALDUB_PUHKUSES"), db::col::optionalInteger(ds, "SISALDUB_KESKMISES"),
        !db::col::trimmed(ds, "PUHKUSE_TASULIIK").isEmpty(),
        !db::col::trimmed(ds, "PUHKUSEKOMP_TASULIIK").isEmpty(),
        !db::col::trimmed(ds, "HAIGUSHYV_TASULIIK").isEmpty());
    // The text travels inside the exception; unlike the formula check, nothing is shown here.
    if (!error.isEmpty()) throw EAppError(error);
}

void TPalgaRegistrid::quTTLSiseNewRecord(db::DataSet &ds)
{
    ds.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(Main.GetCompanyRegCountry());
}

void TPalgaRegistrid::quPalgaValemidNewRecord(db::DataSet &ds)
{
    // The base currency is asked for as of today, so the default follows the day on which the row
    // is made.
    ds.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(Main.GetBaseCurrency(QDate::currentDate()));
    ds.FieldByName(QStringLiteral("TOOYHIKUD_AK_REALE"))->setAsInteger(1);
}

void TPalgaRegistrid::quPalgaValemidBeforePost(db::DataSet &ds)
{
    if (FormulaUnitsOk(ds.FieldByName(QStringLiteral("VALEM"))->AsString(),
            ds.FieldByName(QStringLiteral("SOBIVAD_TOOYHIKUD"))->AsString()))
        return;
    ui::ShowMessage(
        _(QStringLiteral("Valemis tööühikute koguse kasutamisel tuleb määrata ka sobiv(ad) tööühik(ud)!")));
    throw db::Abort();
}

void TPalgaRegistrid::quPalgaKonstNewRecord(db::DataSet &ds)
{
    ds.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(Main.GetBaseCurrency(QDate::currentDate()));
}

// The formulas must read in the same transaction as their packages. If the packages were given
// another one, the formulas are closed, moved over and opened again; if they are already open in
// the right one, nothing happens.
void TPalgaRegistrid::quPalgaPaketidAfterOpen(db::DataSet &)
{
    if (quPalgaValemid.transaction() != quPalgaPaketid.transaction()) {
        quPalgaValemid.Close();
        quPalgaValemid.setTransaction(quPalgaPaketid.transaction());
    }
    if (!quPalgaValemid.Active()) quPalgaValemid.Open();
}

// The detail closes before its master, so no formulas stay open without a current package.
void TPalgaRegistrid::quPalgaPaketidBeforeClose(db::DataSet &)
{
    quPalgaValemid.Close();
}

int TPalgaRegistrid::GetAlusTasuliik(const QString &code, QString *base)
{
    return Registrid.GetAlusTasuliik(code, base);
}
