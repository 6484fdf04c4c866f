/*
 * Sets up the datasets behind reminder letters: letters made, letter kinds, problem debtors,
 * collection memos and debt states, with their SQL, labels and field handlers. Build prepares them
 * and opens none; field settings are made in the AfterOpen handlers, once the fields are there.
 * The debtor list gets its select from GenerateReminders, while its calculated fields and filter
 * live here. Two parts share state: the letter kind filter, which decides the visible debtor rows,
 * and the stop date statement, which runs once per row in serving mode.
 */
#include "common/masterdata/reminders.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>

// --- the module --------------------------------------------------------------------------------

namespace
{

// Names the dataset does not have are skipped, so a list may name columns that a select leaves
// out.
void setVisible(db::DataSet &ds, std::initializer_list<const char *> names, bool visible)
{
    for (const char *name : names)
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->Visible = visible;
}

// Describes a field that is calculated in the program and not selected. The size matters for
// strings; dates leave it at 0.
db::FieldDef calcField(const char *name, db::FieldType type, int size = 0)
{
    db::FieldDef def;
    def.name = QLatin1String(name);
    def.type = type;
    def.size = size;
    return def;
}

} // namespace

// Each step sets up its own datasets and needs nothing from the others. The handlers capture this
// module, so it must outlive the use of its datasets.
void TRemindersModule::Build()
{
    buildLetterQueries();
    buildLetterKindQueries();
    buildProblemQueries();
    buildMemoQueries();
    buildDebtStateQueries();
}

void TRemindersModule::buildLetterQueries()
{
    // Letters made.
    TCalcQuery &letters = quOtsiLResMk;
    letters.Name = QStringLiteral("quOtsiLResMk");
    // The debt sums are grouped per letter in a subselect, so joining them cannot multiply the
    // letter rows. Ages count from RES_KUUP to the letter's own as-at date, not to today, so old
    // letters keep their figures: with KUUPAEV_SEISUGA 31 March and RES_KUUP 1 March the age is 30
    // days and the amount goes to VOLG_30_44. A row with a RES_KUUP after the as-at date counts in
    // VOLG_KOKKU but in none of the age columns.
    letters.setSQL(QStringLiteral(
        "select H.RES_MK_HEAD_ID, H.RES_MK_LIIGID_ID, L.RES_MK_LIIGID_NIMI, H.KIRJA_LIIK, "
        "H.KUUPAEV_SEISUGA,\n"
        "  H.PART_ID, P.KOOD as PART_KOOD, P.FULL_NAME as PART_NIMI, H.VAL_KOOD, H.MADE, H.MADE_BY,\n"
        "  S.VOLG_KOKKU, S.VOLG_0_14, S.VOLG_15_29, S.VOLG_30_44, S.VOLG_45,\n"
        "  P.ARVE_EPOSTIGA, P.ARVE_EPOST, P.E_POST as PART_EPOST, P.ARVE_POSTIGA, P.ARVE_FAKSIGA,\n"
        "  P.KASUTA_TEIST_KEELT, L.TEKST_KIRJAL, L.TEKST_KIRJAL_2, L.TEKST_KIRJAL_3, "
        "L.RES_MK_LIIGID_NIMI_2,\n"
        "  L.RES_MK_LIIGID_NIMI_3, coalesce(L.E_MAIL_READ_RECEIPT, 0) as E_MAIL_READ_RECEIPT,\n"
        "  coalesce(L.E_MAIL_PRIORITY, 3) as E_MAIL_PRIORITY, H.L_DOK_HEAD_ID_MK,\n"
        "  D.DOK_TYYP_KOOD as KULUDOK_TYYP_KOOD, D.DOK_NR as KULUDOK_NR, D.DOK_KUUP as KULUDOK_KUUP\n"
        "from RES_MK_HEAD H\n"
        "left join PARTNER P on P.PART_ID = H.PART_ID\n"
        "left join RES_MK_LIIGID L on L.RES_MK_LIIGID_ID = H.RES_MK_LIIGID_ID\n"
        "left join L_DOK_HEAD D on D.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID_MK\n"
        "left join (select R.RES_MK_HEAD_ID, sum(R.DOK_SUMMA - R.KAETUD) as VOLG_KOKKU,\n"
        "    sum(iif(RH.KUUPAEV_SEISUGA - R.RES_KUUP between 0 and 14, R.DOK_SUMMA - R.KAETUD, 0)) as "
        "VOLG_0_14,\n"
        "    sum(iif(RH.KUUPAEV_SEISUGA - R.RES_KUUP between 15 and 29, R.DOK_SUMMA - R.KAETUD, 0)) as "
        "VOLG_15_29,\n"
        "    sum(iif(RH.KUUPAEV_SEISUGA - R.RES_KUUP between 30 and 44, R.DOK_SUMMA - R.KAETUD, 0)) as "
        "VOLG_30_44,\n"
        "    sum(iif(RH.KUUPAEV_SEISUGA - R.RES_KUUP >= 45, R.DOK_SUMMA - R.KAETUD, 0)) as VOLG_45\n"
        "  from RES_MK_READ R join RES_MK_HEAD RH on RH.RES_MK_HEAD_ID = R.RES_MK_HEAD_ID\n"
        "  group by R.RES_MK_HEAD_ID) S on S.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID\n"
        "order by H.MADE, H.RES_MK_HEAD_ID"));
    letters.ReadOnly = true;
    // Filled per row by quOtsiLResMkCalcFields, since the stop date comes from a separate
    // statement and not from this select.
    letters.CalcFields = { calcField("PART_LEPING_PEATATUD", db::FieldType::Date) };
    letters.OnCalcFields = [this](TCalcQuery &ds) { quOtsiLResMkCalcFields(ds); };
    letters.AfterOpen = [this](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "RES_MK_HEAD_ID", "ID" }, { "RES_MK_LIIGID_ID", "MeenutKirjaLiik" },
                { "RES_MK_LIIGID_NIMI", "MeenutKirjaLiikNimi" }, { "KUUPAEV_SEISUGA", "KuupSeisuga" },
                { "PART_ID", "PartID" }, { "PART_KOOD", "PartKood" }, { "PART_NIMI", "PartneriNimi" },
                { "VOLG_KOKKU", "VõlgKokku" }, { "VAL_KOOD", "Val" }, { "MADE", "Koostatud" },
                { "MADE_BY", "Koostaja" }, { "L_DOK_HEAD_ID_MK", "Kuluarve" },
                { "PART_LEPING_PEATATUD", "PartLepingPeatatud" } });
        // FieldByName is used here, not FindField, because these columns are a fixed part of the
        // select above.
        for (const char *name : { "VOLG_KOKKU", "VOLG_0_14", "VOLG_15_29", "VOLG_30_44", "VOLG_45" })
            ds.FieldByName(QLatin1String(name))->DisplayFormat = QStringLiteral("#,##0.00");
        ds.FieldByName(QStringLiteral("L_DOK_HEAD_ID_MK"))->OnGetText
            = &TRemindersModule::quOtsiLResMkL_DOK_HEAD_ID_MKGetText;
        // Called after the open in spite of its name: the field must exist before it can be shown
        // or hidden.
        quOtsiLResMkBeforeOpen(ds);
    };
}

void TRemindersModule::buildLetterKindQueries()
{
    // Letter kinds.
    TCalcQuery &kinds = quLResMkLiigid;
    kinds.Name = QStringLiteral("quLResMkLiigid");
    kinds.setSQL(QStringLiteral("select * from RES_MK_LIIGID order by RES_MK_LIIGID_ID"));
    // Reads a single row again by its key, so an edited kind can be refreshed without reading the
    // whole list.
    kinds.Update.RefreshSQL
        = QStringLiteral("select * from RES_MK_LIIGID where RES_MK_LIIGID_ID = :RES_MK_LIIGID_ID");
    kinds.CalcFields = { calcField("TRYKIVORM_NIMI", db::FieldType::String, 100),
        calcField("TRYKIVORM_NIMI_2", db::FieldType::String, 100),
        calcField("TRYKIVORM_NIMI_3", db::FieldType::String, 100) };
    kinds.AfterOpen = [this](db::DataSet &ds) {
        // The last list names the calculated print form names, which are declared above and are no
        // columns of RES_MK_LIIGID. A new calculated field has to be added there as well.
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("RES_MK_LIIGID"),
            { QStringLiteral("RES_MK_LIIGID_ID") },
            { QStringLiteral("TRYKIVORM_NIMI"), QStringLiteral("TRYKIVORM_NIMI_2"),
                QStringLiteral("TRYKIVORM_NIMI_3") });
        db::SetDisplayLabels(ds,
            { { "RES_MK_LIIGID_ID", "Kood" }, { "RES_MK_LIIGID_NIMI", "Nimetus" },
                { "ALATES_VOLAS_ARVEID", "AlatesVõlasArveid" }, { "TEH_LIIK_KOOD", "KULUARVE_TEH_LIIK" },
                { "ART_ID", "KULU_ARTIKKEL" }, { "VOLA_SEIS_KOOD", "VõlaSeisundiga" },
                { "LEPING_PEATATUD", "PeatatudLepinguga" } });
        for (const char *name : { "RES_MK_LIIGID_ID", "RES_MK_LIIGID_NIMI" })
            ds.FieldByName(QLatin1String(name))->Required = true;
        setVisible(ds, { "TRYKIVORM_NIMI", "TRYKIVORM_NIMI_2", "TRYKIVORM_NIMI_3" }, false);
        // Typed text goes through the owner's input check instead of straight into the field.
        ds.FieldByName(QStringLiteral("ART_ID"))->OnSetText
            = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("LEPING_PEATATUD"), true);
        for (const char *name : { "TRYKIVORM_OMA", "TRYKIVORM_OMA_2", "TRYKIVORM_OMA_3" })
            ds.FieldByName(QLatin1String(name))->OnGetText
                = &TRemindersModule::quLResMkLiigidTRYKIVORM_OMAGetText;
        ds.FieldByName(QStringLiteral("TRYKIVORM_NIMI"))->OnGetText
            = &TRemindersModule::quLResMkLiigidTRYKIVORM_NIMIGetText;
        quLResMkLiigidBeforeOpen(ds);
    };
    kinds.OnNewRecord = &TRemindersModule::quLResMkLiigidNewRecord;
}

void TRemindersModule::buildProblemQueries()
{
    // Partners with problem debts: the reminder window gives the select.
    TCalcQuery &problems = quOtsiLResProbl;
    problems.Name = QStringLiteral("quOtsiLResProbl");
    // Nothing is written through this list. The user's choices about a debtor go to
    // tamOtsiLResProblOff instead.
    problems.ReadOnly = true;
    // UUS_MK_LIIK_ID_USE is the kind that a letter is really made with. GenerateReminders reads it
    // and the filter compares against it, not the selected UUS_MK_LIIK_ID.
    problems.CalcFields = { calcField("UUS_MK_LIIK_ID_USE", db::FieldType::String, 30),
        calcField("PART_LEPING_PEATATUD", db::FieldType::Date) };
    problems.OnCalcFields = [this](TCalcQuery &ds) { quOtsiLResProblCalcFields(ds); };
    problems.OnFilterRecord = [this](db::DataSet &ds) { return quOtsiLResProblFilterRecord(ds); };
    // The filter stays switched on for good; an empty letter kind lets all rows through, so
    // changing the kind is enough to change the view.
    problems.setFiltered(true);
    problems.AfterOpen = [this](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "UUS_MK_LIIK_ID_USE", "UueKirjaLiik" }, { "PART_LEPING_PEATATUD", "PartnLepingPeatatud" } });
        quOtsiLResProblBeforeOpen(ds);
    };

    // Holds the user's choices in memory only. PART_ID with VAL_KOOD identifies a debtor row, and
    // TEE_KIRI is 1 for a letter and 0 for none; a debtor without a row here has no choice made.
    tamOtsiLResProblOff.Name = QStringLiteral("tamOtsiLResProblOff");
    tamOtsiLResProblOff.addField(QStringLiteral("PART_ID"), db::FieldType::Integer);
    tamOtsiLResProblOff.addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    tamOtsiLResProblOff.addField(QStringLiteral("TEE_KIRI"), db::FieldType::Integer);
}

void TRemindersModule::buildMemoQueries()
{
    // Collection-problem memos.
    db::Query &memos = quOtsiProblMemoL;
    memos.Name = QStringLiteral("quOtsiProblMemoL");
    // Shared by the list and the refresh of one row, so both return the same columns. It ends in a
    // line break because an order or a condition is appended directly.
    const QString memoSelect = QStringLiteral(
        "select M.LAEK_PROB_MEM_HEAD_ID, M.KUUPAEV, M.PART_ID, P.FULL_NAME as PART_NIMI, P.KOOD as "
        "PART_KOOD,\n"
        "  A.FULL_NAME as AGENT_NIMI, M.AGENT_ID, M.MADE, M.MADE_BY, M.DELETED, M.DELETED_BY, M.KONTO_NR,\n"
        "  M.ALLKONTO_NR, M.TEGEVUSKAVA, M.LAEK_PROB_ID, M.KOMMENTAARID\n"
        "from LAEK_PROB_MEMO_HEAD M\n"
        "left join PARTNER P on P.PART_ID = M.PART_ID\n"
        "left join PARTN_AGENDID A on A.PART_ID = P.AGENT_ID\n");
    memos.setSQL(memoSelect + QStringLiteral("order by M.KUUPAEV, M.PART_ID, M.MADE"));
    memos.Update.RefreshSQL
        = memoSelect + QStringLiteral("where M.LAEK_PROB_MEM_HEAD_ID = :LAEK_PROB_MEM_HEAD_ID");
    memos.AfterOpen = [](db::DataSet &ds) {
        // PART_NIMI, PART_KOOD and AGENT_NIMI come from the joined tables and not from
        // LAEK_PROB_MEMO_HEAD, so they are named apart from the memo's own columns.
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), QStringLiteral("LAEK_PROB_MEMO_HEAD"),
            { QStringLiteral("LAEK_PROB_MEM_HEAD_ID") },
            { QStringLiteral("PART_NIMI"), QStringLiteral("PART_KOOD"), QStringLiteral("AGENT_NIMI"),
                QStringLiteral("MADE"), QStringLiteral("MADE_BY") });
        db::SetDisplayLabels(ds,
            { { "LAEK_PROB_MEM_HEAD_ID", "ID" }, { "KUUPAEV", "Kuupäev" }, { "PART_ID", "PartnID" },
                { "PART_NIMI", "PartneriNimi" }, { "AGENT_NIMI", "Kliendihaldur" }, { "MADE", "Koostatud" },
                { "MADE_BY", "Koostaja" }, { "DELETED", "Kustutatud" }, { "DELETED_BY", "Kustutaja" } });
        // Hidden but still selected, so their values can be read from the current row.
        setVisible(ds,
            { "PART_KOOD", "AGENT_ID", "KONTO_NR", "ALLKONTO_NR", "TEGEVUSKAVA", "LAEK_PROB_ID",
                "KOMMENTAARID" },
            false);
    };
    finance::KeyFromGenerator(
        memos, QStringLiteral("LAEK_PROB_MEM_HEAD_ID"), QStringLiteral("GEN_LAEK_PROB_MEMO_HEAD_ID"));

    quLDokDataForPrint.Name = QStringLiteral("quLDokDataForPrint");
    quLDokDataForPrint.setSQL(QStringLiteral(
        "select LH.L_DOK_HEAD_ID, LH.DOK_TYYP_KOOD, LH.TEH_LIIK_KOOD, LH.DOK_NR, LH.DOK_KUUP, LH.PART_ID,\n"
        "  LH.VAL_KOOD, LH.DOK_TEG_NR, LH.DOK_TEG_NIMI, P.KOOD as PART_KOOD, P.FULL_NAME as PART_NIMI,\n"
        "  P.E_POST as PART_EPOST, P.ARVE_EPOST, P.ARVE_EPOSTIGA, P.KASUTA_TEIST_KEELT\n"
        "from L_DOK_HEAD LH\n"
        "left join PARTNER P on P.PART_ID = LH.PART_ID\n"
        "where LH.L_DOK_HEAD_ID = :L_DOK_HEAD_ID"));
    quLDokDataForPrint.ReadOnly = true;
}

void TRemindersModule::buildDebtStateQueries()
{
    // Debt states.
    db::Query &states = quVolaSeisundid;
    states.Name = QStringLiteral("quVolaSeisundid");
    // One list of columns serves both the select and the editing statements, so the two cannot
    // drift apart when a column is added.
    const QStringList stateColumns = { QStringLiteral("VOLA_SEIS_KOOD"), QStringLiteral("VOLA_SEIS_NIMI"),
        QStringLiteral("VOLA_SEIS_SELGITUS"), QStringLiteral("VS_SAAB_MEENUTUSKIRJU") };
    states.setSQL(QStringLiteral("select ") + stateColumns.join(QStringLiteral(", "))
        + QStringLiteral(" from VOLA_SEISUNDID\norder by VOLA_SEIS_KOOD"));
    finance::MakeEditable(
        states, QStringLiteral("VOLA_SEISUNDID"), stateColumns, { QStringLiteral("VOLA_SEIS_KOOD") });
    states.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "VOLA_SEIS_KOOD", "Kood" }, { "VOLA_SEIS_NIMI", "Nimetus" },
                { "VOLA_SEIS_SELGITUS", "Selgitus" }, { "VS_SAAB_MEENUTUSKIRJU", "SaabMeenutusKirju" } });
        for (const char *name : { "VOLA_SEIS_KOOD", "VOLA_SEIS_NIMI" })
            ds.FieldByName(QLatin1String(name))->Required = true;
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("VS_SAAB_MEENUTUSKIRJU"), true);
    };
    // The statements write every column, so the table's default is given here.
    states.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("VS_SAAB_MEENUTUSKIRJU"))->setAsInteger(1); };

    // The key parameter is called DOK_ID although it fills RES_MK_HEAD_ID; callers have to set it
    // under that name.
    sqlLResMkLog.setSQL(QStringLiteral("insert into RES_MK_LOG (RES_MK_HEAD_ID, TOIMING, SELGITUS)\n"
                                       "values (:DOK_ID, :TOIMING, :SELGITUS)"));
    // BAAS_LUKUSTATUD wins where it is set, and LEPING_PEATATUD is used only when it is null. Both
    // null gives a null result, which GetClientCompanyStopDate takes as no stop.
    sqlPartLepingPeatatud.setSQL(
        QStringLiteral("select coalesce(BAAS_LUKUSTATUD, LEPING_PEATATUD) from FIRMAD_VIEW\n"
                       "where FIR_KOOD = :PART_KOOD"));
}

// Limits the debtor list to one letter kind; an empty string shows all kinds. The new value is
// stored before the list is read again, because the filter handler reads it for each row. Setting
// the same kind again does nothing, which spares a costly query.
void TRemindersModule::SetLetterKindFilter(const QString &kind)
{
    if (kind == m_letterKindFilter) return;
    m_letterKindFilter = kind;
    if (quOtsiLResProbl.Active()) dm->ReopenQuery(quOtsiLResProbl);
}

// Gives the stop date of the company with this code, or an invalid date when there is none to
// show: outside serving mode, for an unusable code, without a matching row or with a null date.
// Callers test isValid.
QDate TRemindersModule::GetClientCompanyStopDate(const QString &partnerCode)
{
    if (!dm->Main->J2IsServing) return QDate();
    const qsizetype length = partnerCode.trimmed().size();
    // Only codes of 1 to 5 characters are looked up, so an empty code or one of six characters
    // costs no database call.
    if (length < 1 || length > 5) return QDate();
    db::Transaction *transaction = sqlPartLepingPeatatud.transaction();
    // The statement may be the first to use its transaction. One that is already running is joined
    // and left as it is.
    if (!transaction->InTransaction()) transaction->StartTransaction();
    // Prepared once and then reused, because the calculated fields call this for row after row.
    if (!sqlPartLepingPeatatud.Prepared()) sqlPartLepingPeatatud.Prepare();
    sqlPartLepingPeatatud.ParamByName(QStringLiteral("PART_KOOD")).setAsString(partnerCode);
    // Set up before the statement runs, so it is closed on the early return, on a result and on an
    // exception alike, and is ready for the next row.
    const auto close = rtl::onScopeExit([this] { sqlPartLepingPeatatud.Close(); });
    sqlPartLepingPeatatud.ExecQuery();
    // The end is tested first, because without a row there is no column to ask for null.
    if (sqlPartLepingPeatatud.Eof() || sqlPartLepingPeatatud.IsNull(0)) return QDate();
    return sqlPartLepingPeatatud.AsDate(0);
}

// Stop dates are looked up only in serving mode, so elsewhere the column would be empty and is
// hidden. A dataset without the field is left alone.
void TRemindersModule::showStopDates(db::DataSet &dataSet, const char *fieldName) const
{
    if (db::Field *field = dataSet.FindField(QLatin1String(fieldName)))
        field->Visible = dm->Main->J2IsServing;
}

// --- letter kinds ------------------------------------------------------------------------------

void TRemindersModule::quLResMkLiigidBeforeOpen(db::DataSet &dataSet)
{
    showStopDates(dataSet, "LEPING_PEATATUD");
}

void TRemindersModule::quLResMkLiigidNewRecord(db::DataSet &dataSet)
{
    // The statements write every column, so the table's defaults are given here.
    dataSet.FieldByName(QStringLiteral("E_MAIL_READ_RECEIPT"))->setAsInteger(0);
    // The same values that the letters query puts in for nulls, 0 for the receipt and 3 for the
    // priority, so a new kind behaves like one with these columns unset.
    dataSet.FieldByName(QStringLiteral("E_MAIL_PRIORITY"))->setAsInteger(3);
}

QString TRemindersModule::quLResMkLiigidTRYKIVORM_OMAGetText(const db::Field &field, bool display)
{
    // Editing gets the stored number. The words are for display only and could not be written back
    // into the field.
    if (!display) return field.AsString();
    if (field.IsNull()) return QString();
    switch (field.AsInteger()) {
    case 2:
        return _(QStringLiteral("Oma"));
    case 1:
        return _(QStringLiteral("Üld"));
    // Numbers other than 1 and 2 show as blank, just as null does.
    default:
        return QString();
    }
}

QString TRemindersModule::quLResMkLiigidTRYKIVORM_NIMIGetText(const db::Field &field, bool)
{
    // Shows the form's id from the same row and ignores the field's own value, so the text does
    // not depend on the calculated field being filled.
    return field.dataSet()->FieldByName(QStringLiteral("TRYKIVORM_ID"))->AsString();
}

// --- letters made ------------------------------------------------------------------------------

void TRemindersModule::quOtsiLResMkBeforeOpen(db::DataSet &dataSet)
{
    showStopDates(dataSet, "PART_LEPING_PEATATUD");
}

void TRemindersModule::quOtsiLResMkCalcFields(TCalcQuery &dataSet)
{
    // Outside serving mode the column is hidden, so the work per row is saved.
    if (!dm->Main->J2IsServing) return;
    const QDate stop = GetClientCompanyStopDate(dataSet.FieldByName(QStringLiteral("PART_KOOD"))->AsString());
    // Without a stop the field is not set, so a row with a date there is one with a stop.
    if (stop.isValid()) dataSet.SetCalcValue(QStringLiteral("PART_LEPING_PEATATUD"), stop);
}

QString TRemindersModule::quOtsiLResMkL_DOK_HEAD_ID_MKGetText(const db::Field &field, bool display)
{
    const db::DataSet &ds = *field.dataSet();
    const db::Field *number = ds.FieldByName(QStringLiteral("KULUDOK_NR"));
    // The plain id is shown while editing, and also when the joined invoice has no number, as for
    // a letter without a fee invoice. Otherwise type A, number 15 and date text 01.02.2020 give "A
    // 15, 01.02.2020".
    if (!display || number->IsNull()) return field.AsString();
    return ds.FieldByName(QStringLiteral("KULUDOK_TYYP_KOOD"))->AsString().trimmed() + QLatin1Char(' ')
        + number->AsString() + QStringLiteral(", ") + ds.FieldByName(QStringLiteral("KULUDOK_KUUP"))->Text();
}

// --- partners with problem debts ----------------------------------------------------------------

void TRemindersModule::quOtsiLResProblBeforeOpen(db::DataSet &dataSet)
{
    showStopDates(dataSet, "PART_LEPING_PEATATUD");
}

// Settles the letter kind of a debtor row. In serving mode a partner with a stop date gets the
// kind meant for stopped contracts; the others, and stopped ones for whom no such kind is given,
// get the ordinary UUS_MK_LIIK_ID.
void TRemindersModule::quOtsiLResProblCalcFields(TCalcQuery &dataSet)
{
    QString next;
    // The select is set from outside this module, so the partner code is looked up with FindField
    // and a missing column means no stop date.
    const db::Field *code = dataSet.FindField(QStringLiteral("PART_KOOD"));
    if (dm->Main->J2IsServing && code && !code->IsNull()) {
        const QDate stop = GetClientCompanyStopDate(code->AsString());
        if (stop.isValid()) {
            dataSet.SetCalcValue(QStringLiteral("PART_LEPING_PEATATUD"), stop);
            // Present only when GenerateReminders built the select in serving mode; without it the
            // ordinary kind is used below.
            if (const db::Field *stopped = dataSet.FindField(QStringLiteral("UUS_MK_LIIK_ID_LEP_PEAT")))
                next = stopped->AsString();
        }
    }
    // Blanks count as empty here, so a padded but empty code also falls back to the ordinary kind.
    if (next.trimmed().isEmpty()) next = dataSet.FieldByName(QStringLiteral("UUS_MK_LIIK_ID"))->AsString();
    // No kind is stored as null, not as empty text. GenerateReminders reads it as empty and asks
    // the user whether to skip such partners.
    dataSet.SetCalcValue(QStringLiteral("UUS_MK_LIIK_ID_USE"), next.isEmpty() ? QVariant() : QVariant(next));
}

// Decides whether a debtor row is visible. It reads a calculated field, so the row's calculation
// has to come before the filter.
bool TRemindersModule::quOtsiLResProblFilterRecord(db::DataSet &dataSet) const
{
    if (m_letterKindFilter.isEmpty()) return true;
    // Compares the kind really used, so a stopped partner is found under the kind for stopped
    // contracts and not under its ordinary one. Rows without a kind disappear as soon as a filter
    // is set.
    return dataSet.FieldByName(QStringLiteral("UUS_MK_LIIK_ID_USE"))->AsString() == m_letterKindFilter;
}
