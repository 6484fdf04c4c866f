/*
 * Gathers the data for payroll print forms and prints, previews or exports them: a shared base,
 * with one module for pay orders and one for pay calculation cards on top of it. The derived
 * constructors give the base's empty head and row queries their SQL. A run takes the stored form
 * with LoadTrykivorm, opens the data through PrepareData (head, rows, then the person's card) and
 * hands the form to the report dialog. The form's field names flow back into the SQL of the
 * person's card, which selects just the printed columns and its keys. CloseData ends the run,
 * details before the head.
 */
#include "common/printdata/payprinterdata.h"

#include "common/finders/datasetfilter.h"
#include "common/shell/hourglass.h"
#include "common/shell/pdfexport.h"
#include "platform/report/formdef.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>
#include <cmath>

namespace
{

// One constant names the query, registers the data set and asks a form for its fields. If these
// drifted apart, FieldNames would find nothing for the card and its select would shrink to the
// keys.
const QString kPayCardDataSet = QStringLiteral("ISIKU_KAART");

// The number of a payroll document's journal entry (the head named by its
// KANDE_HEAD_ID), while that number has a valid version (state 0 or 4): a
// document posted again keeps pointing at the version it made, which a
// correction may have replaced.
QString payEntryNumber(const QString &document, const QString &column)
{
    // A scalar subquery that becomes one column: the first argument is the table name or alias
    // carrying KANDE_HEAD_ID, the second the column's name. It is null when the document has no
    // entry or the entry's number has no valid version, so the document itself still prints. There
    // is no trailing comma; the caller adds one where more columns follow.
    return QStringLiteral("(SELECT FIRST 1 K.KANDE_NR FROM KANDE_HEAD K\n"
                          "    WHERE K.HEAD_ID = %1.KANDE_HEAD_ID AND EXISTS (SELECT 1 FROM KANDE_HEAD KV\n"
                          "      WHERE KV.KANDE_NR = K.KANDE_NR AND KV.STATE IN (0, 4))) AS %2")
        .arg(document, column);
}

// The valid version (state 0 or 4) of the card an order row names by number.
const QString kPayRowCard = QStringLiteral(
    "AH.PALGA_AK_HEAD_ID = (SELECT FIRST 1 C.PALGA_AK_HEAD_ID FROM PALGA_AK_HEAD C\n"
    "    WHERE C.PALGA_AK_NR = R.PALGA_AK_NR AND C.STATE IN (0, 4) ORDER BY C.VERSIOON DESC)");

// The rows of card AH that an order row R was paid from: the same pay kind
// and base pay kind, the same project, contract and object class (a card
// row without its own takes the card's) and the card currency of the row.
const QString kPayRowCardRows = QStringLiteral(
    "AR.PALGA_AK_HEAD_ID = AH.PALGA_AK_HEAD_ID AND AR.TOOTASU_LIIGID_KOOD = R.TOOTASU_LIIGID_KOOD\n"
    "    AND AR.TOOTASU_LIIK_ALUS IS NOT DISTINCT FROM R.TOOTASU_LIIK_ALUS\n"
    "    AND COALESCE(AR.PROJEKT_ID, AH.PROJEKT_ID) IS NOT DISTINCT FROM R.PROJEKT_ID\n"
    "    AND COALESCE(AR.LEPING_ID, AH.LEPING_ID) IS NOT DISTINCT FROM R.LEPING_ID\n"
    "    AND COALESCE(AR.OBJKL_KOOD, AH.OBJKL_KOOD) IS NOT DISTINCT FROM R.OBJKL_KOOD\n"
    "    AND AR.VAL_KOOD = R.PALGA_AK_VAL_KOOD");

// The card's own period, else its pay period's.
const QString kPayCardPeriod
    = QStringLiteral("COALESCE(AH.P_PER_ALGUS_ERI, AP.P_PER_ALGUS) AS PALGA_AK_PER_ALGUS,\n"
                     "  COALESCE(AH.P_PER_LOPP_ERI, AP.P_PER_LOPP) AS PALGA_AK_PER_LOPP");

// Distinct non-empty texts joined with "; ", at most as long as a form's
// text field takes.
QString payTextList(const QString &select)
{
    // The argument must be a select of one value, since it is put in parentheses as a scalar. LIST
    // gives a blob in Firebird; the cast turns it into plain text, which the grouped queries can
    // then take the MAX of. Without matching rows the result stays null.
    return QStringLiteral("CAST(SUBSTRING((%1) FROM 1 FOR 500) AS VARCHAR(500))").arg(select);
}

// What the person noted on the done work units of card row AR: the card's
// person and period, the row's work unit, project, contract and object class.
const QString kPayWorkUnitNotes = payTextList(QStringLiteral(
    "SELECT LIST(DISTINCT TRIM(T.TTY_SELGITUS), '; ') FROM TEHTUD_TOOYHIKUID T\n"
    "      WHERE T.I_K_ID = AH.I_K_ID AND T.P_PER_ID = AH.P_PER_ID AND T.TOO_YHIK_KOOD = AR.TOO_YHIK_KOOD\n"
    "        AND T.PROJEKT_ID IS NOT DISTINCT FROM COALESCE(AR.PROJEKT_ID, AH.PROJEKT_ID)\n"
    "        AND T.LEPING_ID IS NOT DISTINCT FROM COALESCE(AR.LEPING_ID, AH.LEPING_ID)\n"
    "        AND T.OBJKL_KOOD IS NOT DISTINCT FROM COALESCE(AR.OBJKL_KOOD, AH.OBJKL_KOOD)\n"
    "        AND TRIM(T.TTY_SELGITUS) <> ''"));

// Read whatever form prints: they hold the lookups' keys.
const QStringList kPayCardKeys { QStringLiteral("I_K_ID"), QStringLiteral("VERSIOON"),
    QStringLiteral("HARID_TASE_KOOD"), QStringLiteral("ISIK_DOK_KOOD"),
    QStringLiteral("TL_LOPET_LIIK_KOOD") };

// Builds the card's select from bare column names, in the order given, so equal lists give equal
// texts and callers can compare texts to see whether anything changed. Both parameters are named
// after columns that the order head and the card head select (I_K_ID and I_K_VERSIOON); a new head
// query needs them too.
QString payCardSelectOf(const QStringList &columns)
{
    QStringList qualified;
    for (const QString &c : columns)
        qualified << QStringLiteral("K.") + c;
    return QStringLiteral("SELECT ") + qualified.join(QStringLiteral(", "))
        + QStringLiteral("\nFROM ISIKU_KAARDID K\n"
                         "WHERE K.I_K_ID = :I_K_ID AND K.VERSIOON = :I_K_VERSIOON");
}

} // namespace

// --- the payroll base -----------------------------------------------------------------

const QStringList &TfmPalkBaasPrinterData::IsikuKaartColumns()
{
    // Both the order of the card's columns and the limit on what a form can get: SetCardColumns
    // and CardSelect pick from this list, so a field missing here never reaches the select. The
    // lookup keys in kPayCardKeys have to stay in it for the same reason.
    static const QStringList columns { QStringLiteral("I_K_ID"), QStringLiteral("EESNIMI"),
        QStringLiteral("PERENIMI"), QStringLiteral("ISIKUKOOD"), QStringLiteral("SYNNIAEG"),
        QStringLiteral("TEL"), QStringLiteral("TEL2"), QStringLiteral("E_POST"), QStringLiteral("FAX"),
        QStringLiteral("AADRESS"), QStringLiteral("POSTIINDEX"), QStringLiteral("HARID_TASE_KOOD"),
        QStringLiteral("ISIK_DOK_KOOD"), QStringLiteral("ISIK_DOK_NR"), QStringLiteral("ISIK_DOK_VALJASTAJA"),
        QStringLiteral("ISIK_DOK_VALJAST_RIIK"), QStringLiteral("ISIK_DOK_VALJASTATUD"),
        QStringLiteral("ISIK_DOK_KEHTIV_KUNI"), QStringLiteral("TOOLUBA_KUNI"),
        QStringLiteral("ELAMISLUBA_KUNI"), QStringLiteral("TOOSUHE_ALATES"), QStringLiteral("TOOSUHTE_LOPP"),
        QStringLiteral("TL_LOPET_LIIK_KOOD"), QStringLiteral("MUUDAT_JOUST_ALATES"),
        QStringLiteral("DELETED_BY"), QStringLiteral("DELETED"), QStringLiteral("MADE_BY"),
        QStringLiteral("MADE"), QStringLiteral("VERSIOON"), QStringLiteral("ISIK_DOK_FAILINIMI"),
        QStringLiteral("ISIK_PILT_FAILINIMI"), QStringLiteral("KOG_PENS_ALATES"),
        QStringLiteral("KOG_PENS_KUNI"), QStringLiteral("TOOAEG_KASITSI"), QStringLiteral("ISIKU_SEOS_LIIK"),
        QStringLiteral("PALK_YLEK_SULAS"), QStringLiteral("PENSIONAR_ALATES") };
    return columns;
}

TfmPalkBaasPrinterData::TfmPalkBaasPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
{
    // Made without SQL. The derived constructors set the text, and until they do there is nothing
    // to open.
    DOKUMENDI_PAIS = MakeQuery(true, QStringLiteral("DOKUMENDI_PAIS"), QString());
    DOKUMENDI_READ = MakeQuery(true, QStringLiteral("DOKUMENDI_READ"), QString());
    DOKUMENDI_READ->setMaster(DOKUMENDI_PAIS.get());
    // Closed, it shows the designer every column a form may name.
    ISIKU_KAART = MakeQuery(true, kPayCardDataSet, payCardSelectOf(IsikuKaartColumns()));
    ISIKU_KAART->setMaster(DOKUMENDI_PAIS.get());
    ISIKU_PANGAKONTOD = MakeQuery(true, QStringLiteral("ISIKU_PANGAKONTOD"),
        QStringLiteral(
            "SELECT P.I_PK_ID, P.I_K_ID, P.PANK_ID, P.I_PK_PKONTO_NR, P.VAL_KOOD, P.I_PK_ON_PALGAKONTO,\n"
            "  P.I_PK_OMANIK_ERI, P.I_PK_ALUS, P.I_PK_ALATES_KUUP, P.I_PK_KUNI_KUUP, B.PANGA_NIMI,\n"
            "  B.PANGA_JUR_NIMI, B.PANGA_AADRESS, B.BIC AS SWIFT, B.BIC, P.I_PK_IBAN\n"
            "FROM ISIKU_PANGAKONTO P\n"
            "LEFT JOIN PANGAD B ON B.PANK_ID = P.PANK_ID\n"
            "WHERE P.I_K_ID = :I_K_ID\n"
            "ORDER BY P.I_PK_ALATES_KUUP, P.I_PK_ID"));
    // Hangs on the card and not on the head, so its I_K_ID comes from the card's row. This is one
    // reason why I_K_ID is among the keys that CardSelect keeps even when the form does not print
    // it.
    ISIKU_PANGAKONTOD->setMaster(ISIKU_KAART.get());
    quOtsiTehLiik = MakeQuery(true, QStringLiteral("quOtsiTehLiik"),
        QStringLiteral(
            "SELECT TRYKIVORM_ID, TRYKIVORM_OMA FROM TEH_LIIK WHERE TEH_LIIK_KOOD = :TEH_LIIK_KOOD"));
    quLoeTrykiVorm = MakeQuery(true, QStringLiteral("quLoeTrykiVorm"),
        QStringLiteral("SELECT VORM_SISU FROM TRYKIVORMID WHERE VORM_ID = :TRYKIVORM_ID"));
    // This query is not made here, it comes with the base class. It is tied to this class's head,
    // so the destructor has to untie it again.
    DOKUMENDI_KOOSTAJA->setMaster(DOKUMENDI_PAIS.get());

    // A report over several documents moves the head: each one's rows come
    // whole before the bands of the next.
    DOKUMENDI_PAIS->AfterScroll = [this](db::DataSet &) {
        // The list is filled by the derived constructors and holds plain pointers to their
        // queries. Closed ones are passed over, because the head scrolls for the first time while
        // it opens, before its details are open.
        for (db::DataSet *rows : m_fetchOnScroll)
            if (rows->Active()) rows->FetchAll();
    };
    // Overrides the duplex setting that came with the loaded form.
    ReportPrinterDialog1->BeforePrint = [](report::Report &loaded) { loaded.PrinterSettings.Duplex = false; };

    AddDataSet(QStringLiteral("DOKUMENDI_PAIS"), DOKUMENDI_PAIS.get());
    AddDataSet(QStringLiteral("DOKUMENDI_READ"), DOKUMENDI_READ.get());
    AddDataSet(kPayCardDataSet, ISIKU_KAART.get());
    AddDataSet(QStringLiteral("ISIKU_PANGAKONTOD"), ISIKU_PANGAKONTOD.get());
}

TfmPalkBaasPrinterData::~TfmPalkBaasPrinterData()
{
    // The handler captures this object and walks m_fetchOnScroll, so it is taken off before the
    // members are destroyed; closing the head must not call it any more.
    DOKUMENDI_PAIS->AfterScroll = nullptr;
    // The query belongs to the base class and outlives this destructor, so it must not keep the
    // head as its master.
    DOKUMENDI_KOOSTAJA->setMaster(nullptr);
}

db::Query &TfmPalkBaasPrinterData::OwnLookupList(const QString &name, const QString &sql)
{
    // The list holds pointers, so the returned reference stays valid when later calls make it
    // grow. Each call adds another query even for a name already used, which is why the callers
    // are guarded by their bound flags. CloseData closes what is collected here.
    m_ownLookups.push_back(MakeQuery(false, name, sql));
    return *m_ownLookups.back();
}

void TfmPalkBaasPrinterData::ShowMoney(db::DataSet &dataSet, const QStringList &fields)
{
    // The handler already set is copied and called after the formats are applied, so ShowMoney can
    // be put on top of another AfterOpen. The reverse does not hold: a later plain assignment to
    // AfterOpen drops the formats unless it chains them itself.
    const auto previous = dataSet.AfterOpen;
    dataSet.AfterOpen = [previous, fields](db::DataSet &ds) {
        // Applied at each open, to the fields the open query has; names it does not have are
        // skipped. With this format 1234.5 shows with a thousands separator and two decimals, and
        // zero shows as 0.00.
        for (const QString &name : fields)
            if (db::Field *f = ds.FindField(name)) f->DisplayFormat = QStringLiteral("#,##0.00");
        if (previous) previous(ds);
    };
}

void TfmPalkBaasPrinterData::BindCardLookups(
    db::DataSet &educationLevels, db::DataSet &documentKinds, db::DataSet &endKinds)
{
    // The three key columns used here are in kPayCardKeys, so a form that prints just the name,
    // such as HARID_TASE_NIMI, still gets its code selected. A further lookup needs its key column
    // added there.
    ISIKU_KAART->AddLookupField(QStringLiteral("HARID_TASE_NIMI"), QStringLiteral("HARID_TASE_KOOD"),
        educationLevels, QStringLiteral("HARID_TASE_KOOD"), QStringLiteral("HARID_TASE_NIMI"));
    ISIKU_KAART->AddLookupField(QStringLiteral("ISIK_DOK_NIMI"), QStringLiteral("ISIK_DOK_KOOD"),
        documentKinds, QStringLiteral("ISIK_DOK_KOOD"), QStringLiteral("ISIK_DOK_NIMI"));
    ISIKU_KAART->AddLookupField(QStringLiteral("TL_LOPET_LIIK_NIMI"), QStringLiteral("TL_LOPET_LIIK_KOOD"),
        endKinds, QStringLiteral("TL_LOPET_LIIK_KOOD"), QStringLiteral("TL_LOPET_LIIK_NIMI"));
    // Tells PrepareData that the card has its lists. A caller with lists of its own calls
    // BindCardLookups before the first PrepareData; otherwise the module binds its own and the
    // fields would be added twice.
    m_cardLookupsBound = true;
}

void TfmPalkBaasPrinterData::BindOwnCardLookups()
{
    // C++ does not fix the order in which the three arguments are evaluated, so the order of the
    // queries in m_ownLookups may vary. Nothing relies on it: that list is used for ownership and
    // closing.
    BindCardLookups(OwnLookupList(QStringLiteral("HARIDUSTASE_LIIGID"),
                        QStringLiteral("SELECT HARID_TASE_KOOD, HARID_TASE_NIMI FROM HARIDUSTASE_LIIGID")),
        OwnLookupList(QStringLiteral("ISIK_DOK_LIIGID"),
            QStringLiteral("SELECT ISIK_DOK_KOOD, ISIK_DOK_NIMI FROM ISIK_DOK_LIIGID")),
        OwnLookupList(QStringLiteral("TL_LOPETAM_LIIGID"),
            QStringLiteral("SELECT TL_LOPET_LIIK_KOOD, TL_LOPET_LIIK_NIMI FROM TL_LOPETAM_LIIGID")));
}

void TfmPalkBaasPrinterData::SetCardColumns(const QStringList &formFields)
{
    // Replaces the former choice. The match ignores case but stores the spelling of
    // IsikuKaartColumns, which lets CardSelect compare exactly. Fields outside that list, such as
    // the lookup names, are dropped here, and a form that prints no card column leaves the list
    // empty.
    m_cardColumns.clear();
    for (const QString &column : IsikuKaartColumns())
        if (formFields.contains(column, Qt::CaseInsensitive)) m_cardColumns << column;
}

QString TfmPalkBaasPrinterData::CardSelect() const
{
    // Walks the full list and not the chosen one, so the order is fixed and a column that is both
    // key and printed appears once. A form with EESNIMI and TEL gives I_K_ID, EESNIMI, TEL,
    // HARID_TASE_KOOD, ISIK_DOK_KOOD, TL_LOPET_LIIK_KOOD, VERSIOON.
    QStringList columns;
    for (const QString &column : IsikuKaartColumns())
        if (kPayCardKeys.contains(column) || m_cardColumns.contains(column)) columns << column;
    return payCardSelectOf(columns);
}

bool TfmPalkBaasPrinterData::LoadTrykivorm(const QString &tehLiik)
{
    TMyHourGlass wait;
    // The previous form and its columns are forgotten first, so that a failed load cannot leave
    // the form of another transaction kind to be printed.
    m_trykivorm.clear();
    m_cardColumns.clear();
    StartTransactions();
    db::Query &kind = *quOtsiTehLiik;
    kind.Close();
    kind.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(tehLiik.trimmed());
    kind.Open();
    // Closes the query on each of the returns below and also when reading the form throws. The
    // form link must therefore be read before the function ends.
    rtl::ScopeGuard closeKind([&kind] { kind.Close(); });
    if (kind.IsEmpty()) return false;
    // A link of 0 counts as no form, the same as a missing transaction kind: the caller gets false
    // and m_trykivorm stays empty.
    const int formId = kind.FieldByName(QStringLiteral("TRYKIVORM_ID"))->AsInteger();
    if (formId == 0) return false;
    // 2 links a form of the company's own, anything else one of the common
    // database, as every transaction kind's form link reads.
    const bool own = kind.FieldByName(QStringLiteral("TRYKIVORM_OMA"))->AsInteger() == 2;
    m_trykivorm = ReadPrintForm(formId, own);
    if (m_trykivorm.isEmpty()) return false;
    try {
        // Done before any data is opened, so PrepareData can open the card with the right columns
        // at once and ReportLoaded has nothing to reopen. When the form cannot be parsed, the
        // bytes are kept, the result is still true and the card is left with its keys.
        SetCardColumns(report::FormDefinition::Load(m_trykivorm).FieldNames(kPayCardDataSet));
    } catch (const report::FormError &) {
        // Refused with its reason when it is built for printing.
    }
    return true;
}

void TfmPalkBaasPrinterData::SetDokumendiPais(const QString &condition)
{
    // A blank condition leaves the head with the WHERE it has, which is the key condition from the
    // derived constructor. The condition has to use the head's own table name and the aliases IP
    // and P, as its select does.
    if (!condition.trimmed().isEmpty()) SetDataSetWhere(DOKUMENDI_PAIS.get(), condition);
}

void TfmPalkBaasPrinterData::SetHeadKey(const QString &param, qint64 documentId)
{
    // With a list's condition in place the key parameter may be gone from the SQL. Then there is
    // nothing to set and the head prints what the condition selects.
    db::Param *key = DOKUMENDI_PAIS->params().FindParam(param);
    if (!key) return;
    // An open head is closed just when another document is asked for, so that PrepareData opens it
    // anew. Open on 17 and asked for 17, it stays open and keeps its place; asked for 18, it is
    // closed and gets the new key.
    if (DOKUMENDI_PAIS->Active() && key->AsLargeInt() != documentId) DOKUMENDI_PAIS->Close();
    key->setAsLargeInt(documentId);
}

bool TfmPalkBaasPrinterData::OpenData(qint64 documentId)
{
    // The same entry that Preview, Print and ExportPdf use, so a derived class overrides
    // PrepareData alone to have its queries opened on all four ways.
    return PrepareData(documentId);
}

bool TfmPalkBaasPrinterData::PrepareData(qint64 headId)
{
    // Runs once per module unless a caller bound its lists earlier. The card is closed first
    // because lookup fields are added to it, and the queries' field set is made up when they open.
    if (!m_cardLookupsBound) {
        ISIKU_KAART->Close();
        BindOwnCardLookups();
    }
    StartTransactions();
    // The derived versions call this function last, with the head already open: the card takes its
    // person and card version from the head's row.
    const QString select = CardSelect();
    // Compared by text so that a run of documents printed on one form keeps the card query open.
    // The text differs after CloseData, which puts the full select back, and after a form with
    // other card columns.
    if (ISIKU_KAART->sqlText() != select) {
        ISIKU_KAART->Close();
        ISIKU_KAART->setSQL(select);
    }
    // The card opens before the bank accounts, which take their I_K_ID from it.
    if (!ISIKU_KAART->Active()) ISIKU_KAART->Open();
    if (!ISIKU_PANGAKONTOD->Active()) ISIKU_PANGAKONTOD->Open();
    // The class name in the call matters: a plain OpenData would dispatch to this class's
    // override, which calls PrepareData again without end.
    return TfmBaasPrinterData::OpenData(headId);
}

void TfmPalkBaasPrinterData::ReportLoaded(TReportPrinterDialog &sender, report::Report *loaded)
{
    TfmBaasPrinterData::ReportLoaded(sender, loaded);
    if (!sender.Form()) return;
    // A form handed over without LoadTrykivorm: the card follows it too.
    SetCardColumns(sender.Form()->FieldNames(kPayCardDataSet));
    // A closed card needs nothing now: the columns are remembered and the next PrepareData builds
    // its select from them.
    if (!ISIKU_KAART->Active()) return;
    const QString select = CardSelect();
    if (ISIKU_KAART->sqlText() == select) return;
    // The card was opened for other columns before the form was known, so it is reopened on the
    // new text; otherwise the form would name fields the query does not have.
    ISIKU_KAART->Close();
    ISIKU_KAART->setSQL(select);
    ISIKU_KAART->Open();
}

void TfmPalkBaasPrinterData::CloseData()
{
    // The lists are closed but stay bound, and the bound flags stay set, so the next run does not
    // add the lookup fields again.
    for (const auto &list : m_ownLookups)
        list->Close();
    ISIKU_PANGAKONTOD->Close();
    ISIKU_KAART->Close();
    // Back to the full select, so that the closed card again shows the designer all its columns.
    // The form's own choice stays in m_cardColumns, and the next PrepareData narrows the select
    // again.
    ISIKU_KAART->setSQL(payCardSelectOf(IsikuKaartColumns()));
    TfmBaasPrinterData::CloseData();
}

void TfmPalkBaasPrinterData::Preview(qint64 headId)
{
    // Without a loaded form nothing is opened and nothing is reported; the caller learns of a
    // missing form from LoadTrykivorm.
    if (!HasTrykivorm()) return;
    {
        // The block ends the hourglass before the preview appears, so the user does not read the
        // form under a busy cursor.
        TMyHourGlass wait;
        PrepareData(headId);
        ReportPrinterDialog1->LoadFromBytes(m_trykivorm);
    }
    ReportPrinterDialog1->Preview();
}

void TfmPalkBaasPrinterData::Print(qint64 headId, int copies)
{
    if (!HasTrykivorm()) return;
    TMyHourGlass wait;
    PrepareData(headId);
    // Comes before the copy count is set, because the count sits on the loaded report. A form
    // stored with 2 copies would otherwise print 6 when 3 are asked for.
    ReportPrinterDialog1->LoadFromBytes(m_trykivorm);
    // Each copy is a print of its own; the printer's own count stays one.
    if (report::Report *loaded = ReportPrinterDialog1->Report()) loaded->PrinterSettings.Copies = 1;
    // The number of copies is held between 1 and 3: 0 or a negative number still prints once, and
    // 5 prints three times.
    for (int i = 0, n = std::clamp(copies, 1, 3); i < n; ++i)
        ReportPrinterDialog1->Print();
}

bool TfmPalkBaasPrinterData::ExportPdf(qint64 headId, const QString &fileName, QString *error)
{
    // The error text is left as it was in this case, so a caller that shows it has to allow for
    // false without a message.
    if (!HasTrykivorm()) return false;
    TMyHourGlass wait;
    PrepareData(headId);
    ReportPrinterDialog1->LoadFromBytes(m_trykivorm);
    TReportPrinterDialog &dialog = *ReportPrinterDialog1;
    // The export is passed as a function of a file name, so WritePdfFile decides which name the
    // dialog writes to. The dialog is captured by reference, which holds as it outlives this call.
    return WritePdfFile(
        fileName, [&dialog](const QString &name) { return dialog.ExportToPdf(name); }, error);
}

// --- pay orders -----------------------------------------------------------------------

TfmPalgaOrdPrinterData::TfmPalgaOrdPrinterData(QObject *owner)
    : TfmPalkBaasPrinterData(owner)
{
    // Own names, so that the program-wide filters of the lists keep apart.
    DOKUMENDI_PAIS->Name = QStringLiteral("TfmPalgaOrdPrinterData.DOKUMENDI_PAIS");
    // The head by its table name, the person as IP and the period as P, as
    // in the order list: the list's condition prints every order it lists
    // in one run. PER_ALGUS and PER_LOPP are the period's older names, which
    // stored forms print.
    DOKUMENDI_PAIS->setSQL(
        QStringLiteral(
            "SELECT PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID, PALGAORDERI_HEAD.PALGAORDERI_NR, "
            "PALGAORDERI_HEAD.I_K_ID,\n"
            "  IP.ISIK_KOGUNIMI, IP.I_K_VERSIOON, PALGAORDERI_HEAD.P_PER_ID, "
            "PALGAORDERI_HEAD.TOOPAEVI_PERIOODIS,\n"
            "  PALGAORDERI_HEAD.TOOPAEVI_ARVESTATUD, PALGAORDERI_HEAD.POHITASU_MAAR, "
            "PALGAORDERI_HEAD.TASUD_KOKKU,\n"
            "  PALGAORDERI_HEAD.MAKSUVABA_TULU, PALGAORDERI_HEAD.KINNIPEETUD_MAKSUD,\n"
            "  PALGAORDERI_HEAD.KINNIPIDAMISED_KOKKU, PALGAORDERI_HEAD.VALJA_MAKSTA, "
            "PALGAORDERI_HEAD.DOK_KUUP,\n"
            "  PALGAORDERI_HEAD.MAKSTA_KUUP, PALGAORDERI_HEAD.MAKSE_KUUP, PALGAORDERI_HEAD.MAKSE_SEISUND,\n"
            "  PALGAORDERI_HEAD.KANDE_HEAD_ID, PALGAORDERI_HEAD.VERSIOON, PALGAORDERI_HEAD.STATE,\n"
            "  PALGAORDERI_HEAD.MADE, PALGAORDERI_HEAD.MADE_BY, PALGAORDERI_HEAD.DELETED,\n"
            "  PALGAORDERI_HEAD.DELETED_BY, PALGAORDERI_HEAD.KINNITATUD, PALGAORDERI_HEAD.KINNITAJA,\n"
            "  PALGAORDERI_HEAD.VAL_KOOD, PALGAORDERI_HEAD.VM_DOK_NIMI, PALGAORDERI_HEAD.VM_DOK_NR,\n"
            "  PALGAORDERI_HEAD.VM_DOK_KUUP, P.P_PER_ALGUS, P.P_PER_LOPP, "
            "PALGAORDERI_HEAD.MAKSE_YLEK_SULAS,\n"
            "  PALGAORDERI_HEAD.OMA_PKONTO_ID, PALGAORDERI_HEAD.PUHKUSETASU_ERALDIS,\n"
            "  P.P_PER_ALGUS AS PER_ALGUS, P.P_PER_LOPP AS PER_LOPP,\n  ")
        + payEntryNumber(QStringLiteral("PALGAORDERI_HEAD"), QStringLiteral("KANDE_NR"))
        + QStringLiteral("\nFROM PALGAORDERI_HEAD\n"
                         "LEFT OUTER JOIN ISIKUTE_POHI IP ON IP.I_K_ID = PALGAORDERI_HEAD.I_K_ID\n"
                         "LEFT JOIN PALGA_PERIOODID P ON P.P_PER_ID = PALGAORDERI_HEAD.P_PER_ID"));
    // Set after the SQL, since it works on the query's text. SetDokumendiPais can put a list's
    // condition here later, and SetHeadKey fills the parameter while it is there.
    SetDataSetWhere(
        DOKUMENDI_PAIS.get(), QStringLiteral("PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID"));
    ShowMoney(*DOKUMENDI_PAIS,
        { QStringLiteral("POHITASU_MAAR"), QStringLiteral("TASUD_KOKKU"), QStringLiteral("MAKSUVABA_TULU"),
            QStringLiteral("KINNIPEETUD_MAKSUD"), QStringLiteral("KINNIPIDAMISED_KOKKU"),
            QStringLiteral("VALJA_MAKSTA"), QStringLiteral("PUHKUSETASU_ERALDIS") });

    // The card is joined by LEFT JOIN and kPayRowCard picks at most one version, the highest valid
    // one. So an order row comes exactly once: without a valid card its card columns are null, and
    // a card with several versions does not double the sum. The card rows' notes are gathered in a
    // subquery for the same reason, since joining PALGA_AK_READ would repeat the order row.
    DOKUMENDI_READ->setSQL(QStringLiteral("SELECT R.PALGAORDERI_READ_ID, R.PALGAORDERI_HEAD_ID, "
                                          "R.TOOTASU_LIIGID_KOOD, R.SUM_VAL, R.PALGA_AK_NR,\n"
                                          "  R.TOOTASU_LIIK_ALUS, R.OBJKL_KOOD, R.PROJEKT_ID, R.LEPING_ID, "
                                          "R.SUM_PALGA_AK_VAL, R.PALGA_AK_VAL_KOOD,\n  ")
        + payEntryNumber(QStringLiteral("AH"), QStringLiteral("PALGA_AK_KANDE_NR")) + QStringLiteral(",\n  ")
        + kPayCardPeriod + QStringLiteral(",\n  ")
        + payTextList(QStringLiteral("SELECT LIST(DISTINCT TRIM(AR.SELGITUS), '; ') FROM PALGA_AK_READ AR\n"
                                     "    WHERE ")
            + kPayRowCardRows + QStringLiteral(" AND TRIM(AR.SELGITUS) <> ''"))
        + QStringLiteral(" AS PALGA_AK_REA_SELGITUS\n"
                         "FROM PALGAORDERI_READ R\n"
                         "LEFT JOIN PALGA_AK_HEAD AH ON ")
        + kPayRowCard
        + QStringLiteral("\nLEFT JOIN PALGA_PERIOODID AP ON AP.P_PER_ID = AH.P_PER_ID\n"
                         "WHERE R.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID\n"
                         "ORDER BY R.PALGAORDERI_READ_ID"));
    ShowMoney(*DOKUMENDI_READ, { QStringLiteral("SUM_VAL"), QStringLiteral("SUM_PALGA_AK_VAL") });

    // Shared by the two card queries below, which both have to use the aliases AR for the card row
    // and TY for the work unit. The LEFT JOIN keeps card rows without a unit.
    const QString workUnit = QStringLiteral("AR.TOO_YHIK_KOOD, TY.TOO_YHIK_NIMI, TY.TOO_YHIK_LYHEND");
    const QString workUnitJoin
        = QStringLiteral("LEFT JOIN TOO_YHIKUD TY ON TY.TOO_YHIK_KOOD = AR.TOO_YHIK_KOOD\n");
    // Adds up the card rows behind one order row that look the same on paper: 100 and 50 in one
    // currency with the same note and unit print as one line of 150. The work unit notes are not
    // part of the grouping, so MAX picks one text per line. In the matching, a card row without a
    // project takes the card's, and null equals null, so an order row with no project finds the
    // card rows that have none either.
    PALGA_AK_READ = MakeQuery(true, QStringLiteral("PALGA_AK_READ"),
        QStringLiteral("SELECT X.VAL_KOOD, X.SELGITUS, X.TOO_YHIK_KOOD, X.TOO_YHIK_NIMI, X.TOO_YHIK_LYHEND,\n"
                       "  SUM(X.SUM_VAL) AS SUM_VAL, SUM(X.TTY_KOGUS) AS TTY_KOGUS, MAX(X.TTY_SELGITUS) AS "
                       "TTY_SELGITUS\n"
                       "FROM (SELECT AR.VAL_KOOD, AR.SELGITUS, ")
            + workUnit + QStringLiteral(", AR.SUM_VAL, AR.TTY_KOGUS,\n    ") + kPayWorkUnitNotes
            + QStringLiteral(" AS TTY_SELGITUS\n"
                             "  FROM PALGAORDERI_READ R\n"
                             "  JOIN PALGA_AK_HEAD AH ON ")
            + kPayRowCard + QStringLiteral("\n  JOIN PALGA_AK_READ AR ON ") + kPayRowCardRows
            + QStringLiteral("\n  ") + workUnitJoin
            + QStringLiteral("  WHERE R.PALGAORDERI_READ_ID = :PALGAORDERI_READ_ID) X\n"
                             "GROUP BY X.VAL_KOOD, X.SELGITUS, X.TOO_YHIK_KOOD, X.TOO_YHIK_NIMI, "
                             "X.TOO_YHIK_LYHEND"));
    // Follows the order row and not the head, so its content changes with every row. That is why
    // it is not among the queries fetched when the head scrolls.
    PALGA_AK_READ->setMaster(DOKUMENDI_READ.get());
    ShowMoney(*PALGA_AK_READ, { QStringLiteral("SUM_VAL") });

    // Each card row once, however many order rows of one kind it was paid
    // in.
    PALGA_AK_TTY_KOOND = MakeQuery(true, QStringLiteral("PALGA_AK_TTY_KOOND"),
        QStringLiteral("SELECT X.PALGA_AK_NR, X.PALGA_AK_PER_ALGUS, X.PALGA_AK_PER_LOPP, X.TOO_YHIK_KOOD,\n"
                       "  X.TOO_YHIK_NIMI, X.TOO_YHIK_LYHEND, SUM(X.TTY_KOGUS) AS TTY_KOGUS,\n"
                       "  MAX(X.TTY_SELGITUS) AS TTY_SELGITUS\n"
                       "FROM (SELECT AH.PALGA_AK_NR, ")
            + kPayCardPeriod + QStringLiteral(",\n    ") + workUnit + QStringLiteral(", AR.TTY_KOGUS,\n    ")
            + kPayWorkUnitNotes
            + QStringLiteral(
                " AS TTY_SELGITUS\n"
                "  FROM (SELECT DISTINCT D.PALGA_AK_NR, D.TOOTASU_LIIGID_KOOD, D.TOOTASU_LIIK_ALUS,\n"
                "      D.PROJEKT_ID, D.LEPING_ID, D.OBJKL_KOOD, D.PALGA_AK_VAL_KOOD\n"
                "    FROM PALGAORDERI_READ D WHERE D.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID) R\n"
                "  JOIN PALGA_AK_HEAD AH ON ")
            + kPayRowCard
            + QStringLiteral("\n  LEFT JOIN PALGA_PERIOODID AP ON AP.P_PER_ID = AH.P_PER_ID\n"
                             "  JOIN PALGA_AK_READ AR ON ")
            + kPayRowCardRows + QStringLiteral(" AND AR.TOO_YHIK_KOOD IS NOT NULL\n  ") + workUnitJoin
            + QStringLiteral(
                ") X\n"
                "GROUP BY X.PALGA_AK_NR, X.PALGA_AK_PER_ALGUS, X.PALGA_AK_PER_LOPP, X.TOO_YHIK_KOOD,\n"
                "  X.TOO_YHIK_NIMI, X.TOO_YHIK_LYHEND\n"
                "ORDER BY X.PALGA_AK_NR, X.TOO_YHIK_KOOD"));
    // The inner DISTINCT lists exactly the order row columns that the two card conditions compare.
    // Two order rows for the same card and pay kind would otherwise both find the same card row,
    // and its 8 hours would count as 16. A column added to those conditions must be added to the
    // DISTINCT too.
    PALGA_AK_TTY_KOOND->setMaster(DOKUMENDI_PAIS.get());

    // Both joins are LEFT, so a deduction still prints when it has no description record or no
    // person as recipient.
    PALGAORDERI_KINNIPIDAMISED = MakeQuery(true, QStringLiteral("PALGAORDERI_KINNIPIDAMISED"),
        QStringLiteral(
            "SELECT PK.PO_KINNIPIDAMISE_ID, PK.PALGAORDERI_HEAD_ID, PK.KINNIPIDAMISED_ID, KP.KP_KIRJELDUS,\n"
            "  PK.SELGITUS, PK.SUM_VAL, KP.KP_SAAJA_I_K_ID, SI.ISIK_KOGUNIMI AS KP_SAAJA_KOGUNIMI\n"
            "FROM PALGAORDERI_KINNIPIDAMISED PK\n"
            "LEFT JOIN KINNIPIDAMISED KP ON KP.KINNIPIDAMISED_ID = PK.KINNIPIDAMISED_ID\n"
            "LEFT JOIN ISIKUTE_POHI SI ON SI.I_K_ID = KP.KP_SAAJA_I_K_ID\n"
            "WHERE PK.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID\n"
            "ORDER BY PK.PO_KINNIPIDAMISE_ID"));
    PALGAORDERI_KINNIPIDAMISED->setMaster(DOKUMENDI_PAIS.get());
    ShowMoney(*PALGAORDERI_KINNIPIDAMISED, { QStringLiteral("SUM_VAL") });

    // Every tax of the order, and apart the ones withheld from the person
    // and the ones the employer bears, so that a form prints each under its
    // own heading.
    PALGAORDERI_MAKSUD = MakeTaxQuery(QStringLiteral("PALGAORDERI_MAKSUD"));
    // The same select as the full tax list, split by the filter. The two conditions complement
    // each other (at least 1, below 1), so a tax appears under one heading and not under both.
    PALGAORDERI_KINNIPEETUD_MAKSUD = MakeTaxQuery(QStringLiteral("PALGAORDERI_KINNIPEETUD_MAKSUD"));
    // PEETAKSE_KINNI is not in the select but a lookup field from BindOwnKindLookups. The filter
    // reads it for each row, so the lookups have to be bound before the query opens; PrepareData
    // sees to that order.
    PALGAORDERI_KINNIPEETUD_MAKSUD->OnFilterRecord
        = [](db::DataSet &ds) { return ds.FieldByName(QStringLiteral("PEETAKSE_KINNI"))->AsInteger() >= 1; };
    PALGAORDERI_KINNIPEETUD_MAKSUD->Filtered = true;
    PALGAORDERI_TOOANDJA_MAKSUD = MakeTaxQuery(QStringLiteral("PALGAORDERI_TOOANDJA_MAKSUD"));
    PALGAORDERI_TOOANDJA_MAKSUD->OnFilterRecord
        = [](db::DataSet &ds) { return ds.FieldByName(QStringLiteral("PEETAKSE_KINNI"))->AsInteger() < 1; };
    PALGAORDERI_TOOANDJA_MAKSUD->Filtered = true;

    // The queries that hang directly on the order and are printed as its row bands. PALGA_AK_READ
    // has an order row as its master, so fetching it when the head moves would not serve.
    m_fetchOnScroll = { DOKUMENDI_READ.get(), PALGAORDERI_KINNIPIDAMISED.get(), PALGAORDERI_MAKSUD.get(),
        PALGAORDERI_KINNIPEETUD_MAKSUD.get(), PALGAORDERI_TOOANDJA_MAKSUD.get() };

    AddDataSet(QStringLiteral("PALGA_AK_READ"), PALGA_AK_READ.get());
    AddDataSet(QStringLiteral("PALGA_AK_TTY_KOOND"), PALGA_AK_TTY_KOOND.get());
    AddDataSet(QStringLiteral("PALGAORDERI_KINNIPIDAMISED"), PALGAORDERI_KINNIPIDAMISED.get());
    AddDataSet(QStringLiteral("PALGAORDERI_MAKSUD"), PALGAORDERI_MAKSUD.get());
    AddDataSet(QStringLiteral("PALGAORDERI_KINNIPEETUD_MAKSUD"), PALGAORDERI_KINNIPEETUD_MAKSUD.get());
    AddDataSet(QStringLiteral("PALGAORDERI_TOOANDJA_MAKSUD"), PALGAORDERI_TOOANDJA_MAKSUD.get());
}

std::unique_ptr<db::Query> TfmPalgaOrdPrinterData::MakeTaxQuery(const QString &name)
{
    // The taxed sum is what the rate applies to: the base less the
    // allowance (the tax-free income on the income tax); a tax of a kind
    // without either has none.
    std::unique_ptr<db::Query> q = MakeQuery(true, name,
        QStringLiteral("SELECT M.PALGAORDERI_MAKSUD_ID, M.PALGAORDERI_HEAD_ID, M.ML_KOOD, M.SUM_VAL,\n"
                       "  M.ALUS_SUM_VAL, M.SOODUST_SUM_VAL,\n"
                       "  CASE WHEN M.ALUS_SUM_VAL IS NULL AND M.SOODUST_SUM_VAL IS NULL THEN NULL\n"
                       "    ELSE COALESCE(M.ALUS_SUM_VAL, 0) - COALESCE(M.SOODUST_SUM_VAL, 0) END AS "
                       "MAKSUSTATAV_SUM_VAL\n"
                       "FROM PALGAORDERI_MAKSUD M\n"
                       "WHERE M.PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID\n"
                       "ORDER BY M.PALGAORDERI_MAKSUD_ID"));
    // Tied to the head, whose PALGAORDERI_HEAD_ID fills the parameter of the same name. A base of
    // 1000 with an allowance of 300 gives a taxed sum of 700; one of the two missing counts as 0.
    q->setMaster(DOKUMENDI_PAIS.get());
    ShowMoney(*q,
        { QStringLiteral("SUM_VAL"), QStringLiteral("ALUS_SUM_VAL"), QStringLiteral("SOODUST_SUM_VAL"),
            QStringLiteral("MAKSUSTATAV_SUM_VAL") });
    // Added while the query is still closed, so that the field is there from the first open.
    q->AddCalcField(QStringLiteral("MAKSU_MAAR"), db::FieldType::Float);
    q->OnCalcFields = [](db::DataSet &ds) {
        // Reads the row's own tax and taxed sum. Without a rate the field gets no value, so a form
        // prints a blank and not 0.
        const std::optional<double> rate
            = TaxRatePercent(ds.FieldByName(QStringLiteral("SUM_VAL"))->AsFloat(),
                ds.FieldByName(QStringLiteral("MAKSUSTATAV_SUM_VAL"))->AsFloat());
        if (rate) ds.FieldByName(QStringLiteral("MAKSU_MAAR"))->setAsFloat(*rate);
    };
    return q;
}

std::optional<double> TfmPalgaOrdPrinterData::TaxRatePercent(double tax, double taxed)
{
    // The order keeps no rate: the tax formula has it inside. What the
    // order applied is the tax over the taxed sum, but the tax is rounded
    // to the cent, so the quotient is off by up to half a cent over the
    // sum. The rate with the fewest decimals that the rounding allows is
    // the one the formula used: 1,6 and not 1,5952 on 33,33 taxed.
    if (std::abs(taxed) < 0.005) return std::nullopt;
    // The check above keeps sums of less than half a cent from being divided by. A reversed tax
    // works too: a negative tax on a negative sum gives a positive rate.
    const double quotient = tax / taxed * 100;
    // Half a cent expressed in percent of the taxed sum, so it widens as the sum gets smaller:
    // 0.015 on 33.33 but 0.0005 on 1000. The tiny addition takes up floating point error when the
    // tax is off by just half a cent.
    const double slack = 0.005 / std::abs(taxed) * 100 + 1e-9;
    // Tries whole percents first, then one decimal and so on; the first hit ends the search. A tax
    // of 0.53 on 33.33 gives 1.5902 with a slack of 0.015: 2 is off by 0.41 and refused, 1.6 is
    // off by 0.0098 and returned. Starting from four decimals would return 1.5902.
    for (int decimals = 0; decimals <= 4; ++decimals) {
        const double scale = std::pow(10.0, decimals);
        const double candidate = std::round(quotient * scale) / scale;
        if (std::abs(candidate - quotient) <= slack) return candidate;
    }
    // Reached when even four decimals miss by more than the slack. That takes a taxed sum above 10
    // 000, where the slack falls below 0.00005, the largest error of rounding to four decimals.
    return std::round(quotient * 10000) / 10000;
}

TfmPalgaOrdPrinterData::~TfmPalgaOrdPrinterData() = default;

void TfmPalgaOrdPrinterData::BindOwnKindLookups()
{
    // The pay kinds and the tax kinds are the installation's rule set, in
    // the common database.
    db::Query &payKinds = OwnLookupList(QStringLiteral("TOOTASU_LIIGID_SISE"),
        QStringLiteral("SELECT TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI FROM TOOTASU_LIIGID_SISE"));
    DOKUMENDI_READ->AddLookupField(QStringLiteral("TOOTASU_LIIGID_NIMI"),
        QStringLiteral("TOOTASU_LIIGID_KOOD"), payKinds, QStringLiteral("TOOTASU_LIIGID_KOOD"),
        QStringLiteral("TOOTASU_LIIGID_NIMI"));
    DOKUMENDI_READ->AddLookupField(QStringLiteral("TOOTASU_LIIK_ALUS_NIMI"),
        QStringLiteral("TOOTASU_LIIK_ALUS"), payKinds, QStringLiteral("TOOTASU_LIIGID_KOOD"),
        QStringLiteral("TOOTASU_LIIGID_NIMI"));
    // Whether a tax is withheld from the person or borne by the employer is
    // the tax kind's too.
    db::Query &taxKinds = OwnLookupList(QStringLiteral("MAKSU_LIIGID"),
        QStringLiteral("SELECT ML_KOOD, ML_NIMI, PEETAKSE_KINNI FROM MAKSU_LIIGID"));
    // The three queries get the same fields, also the unfiltered one, so that a form can move
    // between them without changing its field names. The filters of the other two depend on
    // PEETAKSE_KINNI being here.
    for (db::Query *taxes : { PALGAORDERI_MAKSUD.get(), PALGAORDERI_KINNIPEETUD_MAKSUD.get(),
             PALGAORDERI_TOOANDJA_MAKSUD.get() }) {
        taxes->AddLookupField(QStringLiteral("ML_NIMI"), QStringLiteral("ML_KOOD"), taxKinds,
            QStringLiteral("ML_KOOD"), QStringLiteral("ML_NIMI"));
        taxes->AddLookupField(QStringLiteral("PEETAKSE_KINNI"), QStringLiteral("ML_KOOD"), taxKinds,
            QStringLiteral("ML_KOOD"), QStringLiteral("PEETAKSE_KINNI"));
    }
    // Keeps PrepareData from adding the fields again on the next document; it is not reset by
    // CloseData.
    m_kindLookupsBound = true;
}

bool TfmPalgaOrdPrinterData::PrepareData(qint64 headId)
{
    // Lookup fields are added to closed queries, so the rows and the three tax queries are closed
    // first in case something opened them earlier. Afterwards the loop below opens them again.
    if (!m_kindLookupsBound) {
        DOKUMENDI_READ->Close();
        for (db::Query *taxes : { PALGAORDERI_MAKSUD.get(), PALGAORDERI_KINNIPEETUD_MAKSUD.get(),
                 PALGAORDERI_TOOANDJA_MAKSUD.get() })
            taxes->Close();
        BindOwnKindLookups();
    }
    StartTransactions();
    // Before the opening loop: for another document it closes the head, and the loop then opens it
    // on the new key.
    SetHeadKey(QStringLiteral("PALGAORDERI_HEAD_ID"), headId);
    // The order is master before detail: the head, the order rows, then the card rows that hang on
    // an order row. Queries still open from the previous document are left alone and follow their
    // master.
    for (db::Query *q : { DOKUMENDI_PAIS.get(), DOKUMENDI_READ.get(), PALGA_AK_READ.get(),
             PALGA_AK_TTY_KOOND.get(), PALGAORDERI_KINNIPIDAMISED.get(), PALGAORDERI_MAKSUD.get(),
             PALGAORDERI_KINNIPEETUD_MAKSUD.get(), PALGAORDERI_TOOANDJA_MAKSUD.get() })
        if (!q->Active()) q->Open();
    // Comes last because the person's card needs the open head. Naming the class keeps the call
    // from coming back to this override.
    TfmPalkBaasPrinterData::PrepareData(headId);
    return true;
}

void TfmPalgaOrdPrinterData::CloseData()
{
    // The reverse of the opening order, so no detail is left open on a closed master.
    for (db::Query *q : { PALGAORDERI_TOOANDJA_MAKSUD.get(), PALGAORDERI_KINNIPEETUD_MAKSUD.get(),
             PALGAORDERI_MAKSUD.get(), PALGAORDERI_KINNIPIDAMISED.get(), PALGA_AK_TTY_KOOND.get(),
             PALGA_AK_READ.get(), DOKUMENDI_READ.get() })
        q->Close();
    TfmPalkBaasPrinterData::CloseData();
    // Closed after the base, whose card and author queries have the head as their master.
    DOKUMENDI_PAIS->Close();
}

// --- pay calculation cards ------------------------------------------------------------

TfmPalgaAkPrinterData::TfmPalgaAkPrinterData(QObject *owner)
    : TfmPalkBaasPrinterData(owner)
{
    DOKUMENDI_PAIS->Name = QStringLiteral("TfmPalgaAkPrinterData.DOKUMENDI_PAIS");
    // A card keeps no card version of its own: it prints the person's
    // current card. The person as IP and the period as P, as in the card
    // list, whose condition prints every card it lists.
    DOKUMENDI_PAIS->setSQL(
        QStringLiteral(
            "SELECT PALGA_AK_HEAD.PALGA_AK_HEAD_ID, PALGA_AK_HEAD.PALGA_AK_NR, PALGA_AK_HEAD.VERSIOON,\n"
            "  PALGA_AK_HEAD.STATE, PALGA_AK_HEAD.P_PER_ID, PALGA_AK_HEAD.I_K_ID, "
            "PALGA_AK_HEAD.KORDUB_PERIOODIS,\n"
            "  PALGA_AK_HEAD.P_PER_ALGUS_ERI, PALGA_AK_HEAD.P_PER_LOPP_ERI, PALGA_AK_HEAD.LISAKAART,\n"
            "  PALGA_AK_HEAD.MAKSTA_KUUP, PALGA_AK_HEAD.ARVESTATUD_VAL, PALGA_AK_HEAD.KANDE_HEAD_ID,\n"
            "  PALGA_AK_HEAD.MADE, PALGA_AK_HEAD.MADE_BY, PALGA_AK_HEAD.KINNITATUD, "
            "PALGA_AK_HEAD.KINNITAJA,\n"
            "  PALGA_AK_HEAD.DELETED, PALGA_AK_HEAD.DELETED_BY, PALGA_AK_HEAD.OBJKL_KOOD,\n"
            "  PALGA_AK_HEAD.PROJEKT_ID, PALGA_AK_HEAD.LEPING_ID, IP.I_K_VERSIOON, IP.ISIK_KOGUNIMI,\n"
            "  P.P_PER_ALGUS AS PER_ALGUS, P.P_PER_LOPP AS PER_LOPP,\n  ")
        + payEntryNumber(QStringLiteral("PALGA_AK_HEAD"), QStringLiteral("KANDE_NR"))
        + QStringLiteral("\nFROM PALGA_AK_HEAD\n"
                         "LEFT JOIN ISIKUTE_POHI IP ON IP.I_K_ID = PALGA_AK_HEAD.I_K_ID\n"
                         "LEFT JOIN PALGA_PERIOODID P ON P.P_PER_ID = PALGA_AK_HEAD.P_PER_ID"));
    // The key condition for a single card; a card list's condition can take its place through
    // SetDokumendiPais.
    SetDataSetWhere(
        DOKUMENDI_PAIS.get(), QStringLiteral("PALGA_AK_HEAD.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID"));
    ShowMoney(*DOKUMENDI_PAIS, { QStringLiteral("ARVESTATUD_VAL") });
    DOKUMENDI_READ->setSQL(QStringLiteral(
        "SELECT R.PALGA_AK_READ_ID, R.PALGA_AK_HEAD_ID, R.TOOTASU_LIIGID_KOOD, R.SUM_VAL, R.VAL_KOOD,\n"
        "  R.SELGITUS, R.MASINA_TEHTUD, R.KORDUB_PERIOODIDES, R.PALGA_VALEMID_ID, R.TOOTASU_LIIK_ALUS,\n"
        "  R.OBJKL_KOOD, R.PROJEKT_ID, R.LEPING_ID, R.TTY_KOGUS, R.TOO_YHIK_KOOD\n"
        "FROM PALGA_AK_READ R\n"
        "WHERE R.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID\n"
        "ORDER BY R.PALGA_AK_READ_ID"));
    ShowMoney(*DOKUMENDI_READ, { QStringLiteral("SUM_VAL") });
    // The capture takes the handler ShowMoney just set before the assignment replaces it, so the
    // money formats still come first. The work unit copy then runs whenever the rows open, which
    // keeps it in step with the printed card.
    DOKUMENDI_READ->AfterOpen = [this, money = DOKUMENDI_READ->AfterOpen](db::DataSet &ds) {
        if (money) money(ds);
        CopyWorkUnitRows();
    };
    KOOND_READ = MakeQuery(true, QStringLiteral("KOOND_READ"),
        QStringLiteral(
            "SELECT K.PALGA_AK_KOOND_ID, K.PALGA_AK_HEAD_ID, K.TOOTASU_LIIGID_KOOD, K.VAL_KOOD,\n"
            "  K.ARVESTATUD_VAL, K.SUMMA, K.MAKSTUD_VAL, K.TOOTASU_LIIK_ALUS, K.OBJKL_KOOD, K.PROJEKT_ID,\n"
            "  K.LEPING_ID\n"
            "FROM PALGA_AK_KOOND K WHERE K.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID\n"
            "ORDER BY K.PALGA_AK_KOOND_ID"));
    KOOND_READ->setMaster(DOKUMENDI_PAIS.get());
    ShowMoney(*KOOND_READ,
        { QStringLiteral("ARVESTATUD_VAL"), QStringLiteral("SUMMA"), QStringLiteral("MAKSTUD_VAL") });
    // The overtime balance at the end of the card's period.
    TOOAEG_KOKKU = MakeQuery(true, QStringLiteral("TOOAEG_KOKKU"),
        // The balance is what the person's periods up to this one left over.
        QStringLiteral(
            "SELECT T.TOOAEG_KOKKU_ID, T.I_K_ID, T.P_PER_ID, T.P_PER_ALGUS, T.P_PER_LOPP, T.TG_NORM_TUNDE,\n"
            "  T.TG_KOKKU_TUNDE, T.TA_KOKKU_TUNDE, T.TA_YLE_TUNDE, T.TA_YLE_TUNDE_TASUDA, "
            "T.TA_YLE_T_TYHIST,\n"
            "  T.TA_YLE_T_AJA_KOMP, T.TA_PYHAD_TUNDE, T.TA_PUHKEP_TUNDE, T.TA_OO_TUNDE, T.TA_OHTU_TUNDE,\n"
            "  T.TA_PAEV_TUNDE, T.TA_KASITSI_OK,\n"
            "  (SELECT SUM(COALESCE(A.TA_YLE_TUNDE, 0) - COALESCE(A.TA_YLE_TUNDE_TASUDA, 0)\n"
            "    - COALESCE(A.TA_YLE_T_TYHIST, 0) - COALESCE(A.TA_YLE_T_AJA_KOMP, 0))\n"
            "    FROM TOOAEG_KOKKU A WHERE A.I_K_ID = T.I_K_ID AND A.P_PER_LOPP <= T.P_PER_LOPP)\n"
            "  AS TA_YLE_TUNDE_JAAK\n"
            "FROM TOOAEG_KOKKU T\n"
            "JOIN PALGA_AK_HEAD H ON H.I_K_ID = T.I_K_ID AND H.P_PER_ID = T.P_PER_ID\n"
            "WHERE H.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID"));
    // The subquery adds up the person's periods that end no later than this one. With 10 hours
    // over and 4 paid in the first period, then 5 over and 3 taken as time off in the second, the
    // second shows 6 + 2 = 8. Missing parts count as 0, so one null does not wipe out a period.
    // The period comes from the card, so a person without a time record for it gives no row.
    TOOAEG_KOKKU->setMaster(DOKUMENDI_PAIS.get());
    // An in-memory data set held by value, not a query: CopyWorkUnitRows fills it from the rows
    // already read. It bears the name of the order module's query, so forms name it the same way
    // in both.
    PALGA_AK_TTY_KOOND.Name = QStringLiteral("PALGA_AK_TTY_KOOND");
    m_fetchOnScroll = { DOKUMENDI_READ.get(), KOOND_READ.get() };

    AddDataSet(QStringLiteral("KOOND_READ"), KOOND_READ.get());
    AddDataSet(QStringLiteral("TOOAEG_KOKKU"), TOOAEG_KOKKU.get());
    AddDataSet(QStringLiteral("PALGA_AK_TTY_KOOND"), &PALGA_AK_TTY_KOOND);
}

TfmPalgaAkPrinterData::~TfmPalgaAkPrinterData()
{
    // The rows query belongs to the base and is destroyed after this class's members. Its handler
    // would write into PALGA_AK_TTY_KOOND, so it is removed while that still exists.
    DOKUMENDI_READ->AfterOpen = nullptr;
}

void TfmPalgaAkPrinterData::CopyWorkUnitRows()
{
    // Walking the rows moves the query this was called from. Should that open it again and fire
    // AfterOpen, the nested call returns here and leaves the copy under way intact.
    if (m_copying) return;
    m_copying = true;
    // Resets the flag also when a read or a Post throws; otherwise later cards would keep the rows
    // of an earlier one.
    rtl::ScopeGuard done([this] { m_copying = false; });
    PALGA_AK_TTY_KOOND.Close();
    // The definitions are rebuilt on each call. Without the clear they would pile up, and the
    // columns would no longer match those of the rows by position.
    PALGA_AK_TTY_KOOND.FieldDefs.clear();
    for (int i = 0; i < DOKUMENDI_READ->FieldCount(); ++i)
        PALGA_AK_TTY_KOOND.FieldDefs.push_back(DOKUMENDI_READ->Fields(i)->def());
    PALGA_AK_TTY_KOOND.CreateDataSet();
    DOKUMENDI_READ->First();
    while (!DOKUMENDI_READ->Eof()) {
        // Rows without a work unit are left out, so a card of 5 rows with 2 units gives 2 rows
        // here. They are copied one by one, not added up by unit.
        if (!DOKUMENDI_READ->FieldByName(QStringLiteral("TOO_YHIK_KOOD"))->IsNull()) {
            PALGA_AK_TTY_KOOND.Append();
            // Values go across by position, which works because the definitions above were taken
            // from the same fields in the same order.
            for (int i = 0; i < DOKUMENDI_READ->FieldCount(); ++i)
                PALGA_AK_TTY_KOOND.Fields(i)->setValue(DOKUMENDI_READ->Fields(i)->Value());
            PALGA_AK_TTY_KOOND.Post();
        }
        DOKUMENDI_READ->Next();
    }
    // Back to the first row, as the copy leaves the query at its end and the report would find no
    // rows to print.
    DOKUMENDI_READ->First();
}

bool TfmPalgaAkPrinterData::PrepareData(qint64 headId)
{
    StartTransactions();
    // Before the opening loop, so that a head open on another card is closed and reopened on this
    // one.
    SetHeadKey(QStringLiteral("PALGA_AK_HEAD_ID"), headId);
    // The head comes first as the master of the other three. Opening the rows also fills
    // PALGA_AK_TTY_KOOND through AfterOpen, which is why that one is not in the list.
    for (db::Query *q : { DOKUMENDI_PAIS.get(), DOKUMENDI_READ.get(), KOOND_READ.get(), TOOAEG_KOKKU.get() })
        if (!q->Active()) q->Open();
    // After the head, which gives the person and the card version; the class name avoids calling
    // this override again.
    TfmPalkBaasPrinterData::PrepareData(headId);
    return true;
}

void TfmPalgaAkPrinterData::CloseData()
{
    for (db::Query *q : { TOOAEG_KOKKU.get(), KOOND_READ.get(), DOKUMENDI_READ.get() })
        q->Close();
    // Not a query, so it is closed apart from the loop; the next opening of the rows creates it
    // afresh.
    PALGA_AK_TTY_KOOND.Close();
    TfmPalkBaasPrinterData::CloseData();
    // Last again, after the base has closed what hangs on the head.
    DOKUMENDI_PAIS->Close();
}
