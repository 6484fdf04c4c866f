/*
 * Loads the rows that print forms read for cash documents, price lists, a partner's special prices
 * and tax payment notices. The constructors build the queries or in-memory tables and register the
 * printed ones by name; OpenData fills them later. For the first three kinds it opens the head by
 * id, gives up with false when there is no row, and opens the details after that, because they
 * take their parameters from the head as their master. Tax notices have no head query: their
 * tables are created empty where the report has not opened them, and the details are filtered to
 * the current tax group. CloseData closes the datasets and then calls the base class.
 */
#include "common/printdata/docprinterdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/language.h"
#include "platform/db/params.h"

#include <QBuffer>

namespace
{

// The same text serves both databases; the MakeQuery call that receives it decides which one it
// reads. VORM_SISU comes along with the list, so a chosen form can be loaded from its row without
// another query.
QString docPrintFormsSql()
{
    return QStringLiteral("SELECT DOK_KLASS, VORM_ID, VORM_NIMI, VORM_SISU\n"
                          "FROM TRYKIVORMID\n"
                          "WHERE DOK_KLASS = :DOK_KLASS\n"
                          "ORDER BY VORM_ID");
}

// Closing comes first so that a list still open from an earlier document is read again with the
// class given now. A null query is passed over silently.
void openPrintForms(db::Query *query, int documentClass)
{
    if (!query) return;
    query->Close();
    query->ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(documentClass);
    query->Open();
}

// The partner columns print forms of cash documents and special prices read.
const char *const DocPartnerColumns
    = "P.AADR, P.E_POST, P.EVREGNR, P.FAX, P.JUHT_NIMI, P.JUHT_PERE, P.KMREGNR,\n"
      "  P.KOOD, P.PREFIKS, P.NIMI, P.OMVORM, P.MARGE, P.FULL_NAME, P.POSTAADR,\n"
      "  P.RAAMV_NIMI, P.RAAMV_PERE, P.REGNR, P.TEL, P.TEL2, P.WWW,\n"
      "  P.KASUTA_TEIST_KEELT";

// The VAT rate of an article in the default country today, its group and
// sub-group: the joins of the price rows.
const char *const DocArticleJoins
    = "JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID\n"
      "LEFT JOIN GET_ART_KM_MAAR(R.ART_ID, :VAIKIMISI_RIIK, CURRENT_DATE) KM ON 1 = 1\n"
      "LEFT JOIN ART_GRUPP G ON G.ART_G_ID = A.ART_G_ID\n"
      "LEFT JOIN ART_ALAMGRUPP S ON S.ART_SUB_ID = A.ART_SUB_ID\n";

// These columns use the aliases A, KM, G and S, so the text is valid only in a statement that also
// contains DocArticleJoins, whose joins in turn need the price row under the alias R. The third
// name and unit come twice: as stored under NIMI_3U and YHIK_3U, and cast to a bounded VARCHAR
// under the plain names.
const char *const DocArticleColumns
    = "A.NIMI, A.NIMI_2, A.YHIK, A.YHIK_2, A.JOON_KOOD, A.KIRJELDUS, A.ART_G_ID,\n"
      "  A.ART_SUB_ID, A.NIMI_3 AS NIMI_3U, A.YHIK_3 AS YHIK_3U,\n"
      "  CAST(A.NIMI_3 AS VARCHAR(100)) AS NIMI_3, CAST(A.YHIK_3 AS VARCHAR(10)) AS YHIK_3,\n"
      "  KM.KM_ID, KM.KM_MAAR,\n"
      "  G.NIMI AS GRUPI_NIMI, G.KIRJELDUS AS GRUPI_KIRJELDUS, G.IMB_BIN AS GRUPI_PILT,\n"
      "  S.NIMI AS ALAMGRUPI_NIMI, S.KIRJELDUS AS ALAMGRUPI_KIRJELDUS,\n"
      "  S.IMB_BIN AS ALAMGRUPI_PILT";

} // namespace

// --- cash documents -------------------------------------------------------------------

TfmRDokPrinterData::TfmRDokPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
{
    // The columns PART_ID, SIHT_KASSA, LAHTE_KASSA and VAL_KOOD also feed the detail queries
    // below, whose parameters bear the same names. Dropping or renaming one here leaves its detail
    // without a value.
    DOKUMENT = MakeQuery(true, QStringLiteral("DOKUMENT"),
        QStringLiteral("SELECT R.R_DOK_HEAD_ID, R.DOK_KUUP, R.DOK_NR, R.DOK_SEERIA, R.LAHTE_KASSA, R.MADE,\n"
                       "  R.MADE_BY, R.PART_ID, R.SELGITUS, R.SIHT_KASSA, R.SULARAHA, R.SUMMA, R.VAL_KOOD,\n"
                       "  R.VIITENUMBER, R.MAKSUSTAMIS_KUUP\n"
                       "FROM R_DOK R\n"
                       "WHERE R.R_DOK_HEAD_ID = :R_DOK_HEAD_ID"));
    PARTNER = MakeQuery(true, QStringLiteral("PARTNER"),
        QStringLiteral("SELECT P.PART_ID, ") + QLatin1String(DocPartnerColumns)
            + QStringLiteral("\nFROM PARTNER P\nWHERE P.PART_ID = :PART_ID"));
    // The two cash desk queries read the same table and differ only in the parameter, which is
    // named after the head column that holds the id.
    SIHT_KASSA = MakeQuery(true, QStringLiteral("SIHT_KASSA"),
        QStringLiteral("SELECT KASSA_ID, KASSA_NIMI FROM OMA_KASSAD WHERE KASSA_ID = :SIHT_KASSA"));
    LAHTE_KASSA = MakeQuery(true, QStringLiteral("LAHTE_KASSA"),
        QStringLiteral("SELECT KASSA_ID, KASSA_NIMI FROM OMA_KASSAD WHERE KASSA_ID = :LAHTE_KASSA"));
    VALUUTA = MakeQuery(true, QStringLiteral("VALUUTA"),
        QStringLiteral("SELECT VAL_KOOD, NIMI FROM VALUUTAD WHERE VAL_KOOD = :VAL_KOOD"));
    // With DOKUMENT as master the details get their parameters from its current row, which is why
    // OpenData sets no parameter on them.
    for (db::Query *detail : { PARTNER.get(), SIHT_KASSA.get(), LAHTE_KASSA.get(), VALUUTA.get() })
        detail->setMaster(DOKUMENT.get());
    // The author query is inherited from the base class and so outlives DOKUMENT; the destructor
    // has to undo this link.
    DOKUMENDI_KOOSTAJA->setMaster(DOKUMENT.get());

    AddDataSet(QStringLiteral("DOKUMENT"), DOKUMENT.get());
    AddDataSet(QStringLiteral("PARTNER"), PARTNER.get());
    AddDataSet(QStringLiteral("SIHT_KASSA"), SIHT_KASSA.get());
    AddDataSet(QStringLiteral("LAHTE_KASSA"), LAHTE_KASSA.get());
    AddDataSet(QStringLiteral("VALUUTA"), VALUUTA.get());
}

TfmRDokPrinterData::~TfmRDokPrinterData()
{
    // Members of this class are destroyed before those of the base class. Without this line
    // DOKUMENDI_KOOSTAJA would still point at DOKUMENT after it is gone.
    DOKUMENDI_KOOSTAJA->setMaster(nullptr);
}

bool TfmRDokPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    // The head is closed before its parameter changes, so that Open runs the statement for the new
    // document even when an earlier one was still loaded.
    DOKUMENT->Close();
    DOKUMENT->ParamByName(QStringLiteral("R_DOK_HEAD_ID")).setAsLargeInt(documentId);
    DOKUMENT->Open();
    // An unknown id ends here, before a detail is opened for a head that has no row. The head is
    // closed again, so no empty dataset stays open.
    if (DOKUMENT->IsEmpty()) {
        DOKUMENT->Close();
        return false;
    }
    // The details can open only now that the head stands on its row, as their parameters are read
    // from it.
    PARTNER->Open();
    SIHT_KASSA->Open();
    LAHTE_KASSA->Open();
    VALUUTA->Open();
    // The base part comes last, when the head already has the row that DOKUMENDI_KOOSTAJA follows.
    return TfmBaasPrinterData::OpenData(documentId);
}

void TfmRDokPrinterData::CloseData()
{
    // This is the reverse of the opening order: the details go first and their master last.
    for (db::Query *q : { VALUUTA.get(), LAHTE_KASSA.get(), SIHT_KASSA.get(), PARTNER.get(), DOKUMENT.get() })
        q->Close();
    TfmBaasPrinterData::CloseData();
}

// --- price lists ----------------------------------------------------------------------

TfmHKiriPrinterData::TfmHKiriPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
    , Stream(std::make_unique<QBuffer>())
{
    DOKUMENDI_PAIS = MakeQuery(true, QStringLiteral("DOKUMENDI_PAIS"),
        QStringLiteral("SELECT HK_ID, NIMI, VAL_KOOD, ARVUTATUD, KASUTA_VAIKIMISI, VAIKIMISI_SOODUS,\n"
                       "  HK_KASUTUSEL_ALATES, HK_KASUTUSEL_KUNI, ASENDUS_HK_ID, ASENDUS_HK_ALATES\n"
                       "FROM HK_PAIS\n"
                       "WHERE HK_ID = :HK_ID"));
    // HIND_KM is the price with VAT, rounded to two decimals. An article without a rate counts as
    // 0 percent: a HIND of 12.50 then gives 12.50 and not null. With PEIDA_NULLID other than 0 a
    // null price is left out just like a zero one, because COALESCE turns it into 0 before the
    // comparison.
    DOKUMENDI_READ = MakeQuery(true, QStringLiteral("DOKUMENDI_READ"),
        QStringLiteral("SELECT R.HKR_ID, R.HK_ID, R.ART_ID, R.HIND, R.KASITSI_KIRJUTATUD,\n  ")
            + QLatin1String(DocArticleColumns)
            + QStringLiteral(
                ",\n  CAST(R.HIND * (1 + COALESCE(KM.KM_MAAR, 0) / 100) AS NUMERIC(18, 2)) AS HIND_KM\n"
                "FROM HK_RIDA R\n")
            + QLatin1String(DocArticleJoins)
            + QStringLiteral("WHERE R.HK_ID = :HK_ID\n"
                             "  AND (:PEIDA_NULLID = 0 OR COALESCE(R.HIND, 0) <> 0)\n"
                             "ORDER BY G.NIMI, S.NIMI, A.NIMI"));
    // Printing every row is the starting state. OpenData does not touch this parameter, so a
    // caller who wants rows without a price left out sets it before opening.
    DOKUMENDI_READ->ParamByName(QStringLiteral("PEIDA_NULLID")).setAsInteger(0);
    DOKUMENDI_READ->setMaster(DOKUMENDI_PAIS.get());
    // HK_ID comes from the master, but the country is no column of the head and has to be set by
    // hand. Doing it before each opening, rather than once here, means the VAT rates follow the
    // company's country at that moment. Main() must be available when the handler runs.
    DOKUMENDI_READ->BeforeOpen = [this](db::DataSet &) {
        DOKUMENDI_READ->ParamByName(QStringLiteral("VAIKIMISI_RIIK"))
            .setAsString(Main()->GetCompanyCountryCode());
    };
    // The two form lists are not registered with AddDataSet, so they are reached through the
    // members and are not among the datasets offered to print forms.
    quTrykiVormKesk = MakeQuery(false, QStringLiteral("quTrykiVormKesk"), docPrintFormsSql());
    quTrykiVormFirma = MakeQuery(true, QStringLiteral("quTrykiVormFirma"), docPrintFormsSql());

    AddDataSet(QStringLiteral("DOKUMENDI_PAIS"), DOKUMENDI_PAIS.get());
    AddDataSet(QStringLiteral("DOKUMENDI_READ"), DOKUMENDI_READ.get());
}

TfmHKiriPrinterData::~TfmHKiriPrinterData() = default;

bool TfmHKiriPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    DOKUMENDI_PAIS->Close();
    // The document id of a price list is its HK_ID; the rows get it from the head.
    DOKUMENDI_PAIS->ParamByName(QStringLiteral("HK_ID")).setAsLargeInt(documentId);
    DOKUMENDI_PAIS->Open();
    if (DOKUMENDI_PAIS->IsEmpty()) {
        DOKUMENDI_PAIS->Close();
        return false;
    }
    DOKUMENDI_READ->Open();
    // Both lists ask for the same document class, 3, one from the common and one from the company
    // database. They depend on the class alone and not on the price list opened.
    openPrintForms(quTrykiVormKesk.get(), 3);
    openPrintForms(quTrykiVormFirma.get(), 3);
    return TfmBaasPrinterData::OpenData(documentId);
}

void TfmHKiriPrinterData::CloseData()
{
    // The rows are closed before the head they follow, and the form lists, which have no master,
    // before both.
    for (db::Query *q :
        { quTrykiVormFirma.get(), quTrykiVormKesk.get(), DOKUMENDI_READ.get(), DOKUMENDI_PAIS.get() })
        q->Close();
    TfmBaasPrinterData::CloseData();
}

// --- special prices -------------------------------------------------------------------

TfmPartEriHindPrinterData::TfmPartEriHindPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
    , Stream(std::make_unique<QBuffer>())
{
    PARTNER = MakeQuery(true, QStringLiteral("PARTNER"),
        QStringLiteral("SELECT P.PART_ID, P.DEF_SOODUSTUS, ") + QLatin1String(DocPartnerColumns)
            + QStringLiteral("\nFROM PARTNER P\nWHERE P.PART_ID = :PART_ID"));
    // The delivery terms of a price, one a line, or that it has none.
    const QString allTerms = db::QuoteLiteral(_(QStringLiteral("(kõik)")));
    // TARNE_TINGIMUSED joins the names of the price's delivery terms with CR LF between them and
    // keeps the first 300 characters. A price without terms makes the subquery null, and COALESCE
    // puts the allTerms text there. That text is quoted into the statement here, so its language
    // is the one in force at construction. Both validity limits are inclusive and a null limit is
    // open: a price valid from 1 to 31 March prints on both of those days, one without KEHTIV_KUNI
    // on any day from its start.
    ERI_HINNAD = MakeQuery(true, QStringLiteral("ERI_HINNAD"),
        QStringLiteral(
            "SELECT R.PA_AR_ER_ID, R.PART_ID, R.ART_ID, R.VAL_KOOD, R.HIND, R.FIX_HIND, R.SOODUSTUS,\n"
            "  R.KEHTIV_ALATES, R.KEHTIV_KUNI, R.MAX_MAKSE_PAEVI, R.MIN_KOGUS,\n  ")
            + QLatin1String(DocArticleColumns)
            + QStringLiteral(
                ",\n  CAST(R.HIND * (1 + COALESCE(KM.KM_MAAR, 0) / 100) AS NUMERIC(18, 4)) AS HIND_KM,\n"
                "  H.FULL_NAME AS HANKIJA,\n"
                "  CAST(SUBSTRING(COALESCE(\n"
                "    (SELECT LIST(TRIM(T.NIMI), ASCII_CHAR(13) || ASCII_CHAR(10))\n"
                "       FROM PART_ART_ERIH_TARNE_T ET\n"
                "       JOIN TARNE_T T ON T.TARNE_T_ID = ET.TARNE_T_ID\n"
                "      WHERE ET.PA_AR_ER_ID = R.PA_AR_ER_ID), ")
            + allTerms
            + QStringLiteral(") FROM 1 FOR 300) AS VARCHAR(300)) AS TARNE_TINGIMUSED\n"
                             "FROM PART_ART_ERIHIND R\n")
            + QLatin1String(DocArticleJoins)
            + QStringLiteral("LEFT JOIN PARTNER H ON H.PART_ID = A.PART_ID\n"
                             "WHERE R.PART_ID = :PART_ID\n"
                             "  AND (R.KEHTIV_ALATES IS NULL OR R.KEHTIV_ALATES <= :KEHTIVUS_KUUP)\n"
                             "  AND (R.KEHTIV_KUNI IS NULL OR R.KEHTIV_KUNI >= :KEHTIVUS_KUUP)\n"
                             "ORDER BY G.NIMI, S.NIMI, A.NIMI"));
    // PART_ID comes from the partner row. The country and the validity date are no partner
    // columns: the handler below sets the first, OpenData the second.
    ERI_HINNAD->setMaster(PARTNER.get());
    ERI_HINNAD->BeforeOpen = [this](db::DataSet &) {
        ERI_HINNAD->ParamByName(QStringLiteral("VAIKIMISI_RIIK"))
            .setAsString(Main()->GetCompanyCountryCode());
    };
    ERI_HINNA_TARNE_TING = MakeQuery(true, QStringLiteral("ERI_HINNA_TARNE_TING"),
        QStringLiteral("SELECT ET.PA_AR_ER_ID, ET.TARNE_T_ID, T.NIMI\n"
                       "FROM PART_ART_ERIH_TARNE_T ET\n"
                       "JOIN TARNE_T T ON T.TARNE_T_ID = ET.TARNE_T_ID\n"
                       "WHERE ET.PA_AR_ER_ID = :PA_AR_ER_ID"));
    quTrykiVormKesk = MakeQuery(false, QStringLiteral("quTrykiVormKesk"), docPrintFormsSql());
    quTrykiVormFirma = MakeQuery(true, QStringLiteral("quTrykiVormFirma"), docPrintFormsSql());

    AddDataSet(QStringLiteral("PARTNER"), PARTNER.get());
    AddDataSet(QStringLiteral("ERI_HINNAD"), ERI_HINNAD.get());
    AddDataSet(QStringLiteral("ERI_HINNA_TARNE_TING"), ERI_HINNA_TARNE_TING.get());
}

TfmPartEriHindPrinterData::~TfmPartEriHindPrinterData() = default;

bool TfmPartEriHindPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    PARTNER->Close();
    PARTNER->ParamByName(QStringLiteral("PART_ID")).setAsLargeInt(documentId);
    PARTNER->Open();
    if (PARTNER->IsEmpty()) {
        PARTNER->Close();
        return false;
    }
    // The day used is written back to ValidOn. A caller can read it there, and later calls on the
    // same object keep it until the caller changes it.
    if (!ValidOn.isValid()) ValidOn = QDate::currentDate();
    // Closing first makes the new date take effect if the prices were already open. KEHTIVUS_KUUP
    // stands twice in the statement and is set once by its name.
    ERI_HINNAD->Close();
    ERI_HINNAD->ParamByName(QStringLiteral("KEHTIVUS_KUUP")).setAsDate(ValidOn);
    ERI_HINNAD->Open();
    // Special prices take the forms of document class 6 from both databases.
    openPrintForms(quTrykiVormKesk.get(), 6);
    openPrintForms(quTrykiVormFirma.get(), 6);
    return TfmBaasPrinterData::OpenData(documentId);
}

void TfmPartEriHindPrinterData::CloseData()
{
    // The prices are closed before PARTNER, their master.
    for (db::Query *q : { quTrykiVormFirma.get(), quTrykiVormKesk.get(), ERI_HINNA_TARNE_TING.get(),
             ERI_HINNAD.get(), PARTNER.get() })
        q->Close();
    TfmBaasPrinterData::CloseData();
}

// --- tax payment notices --------------------------------------------------------------

namespace
{

// One column of an in-memory table. The size is the text length; types without a length are listed
// with 0.
struct TaxColumn {
    const char *name;
    db::FieldType type;
    int size;
};

// Fields are added in the order of the list, so that order is also the field order of the table.
void addTaxColumns(db::MemTable &table, std::initializer_list<TaxColumn> columns)
{
    for (const TaxColumn &c : columns)
        table.addField(QString::fromLatin1(c.name), c.type, c.size);
}

// Adds sixteen account columns, four kinds with the numbers 1 to 4 each, such as KONTO_1 to
// KONTO_4, and then the two reference numbers. The rows and the totals both call it, which keeps
// their account columns alike.
void taxAddAccountColumns(db::MemTable &table)
{
    for (const char *prefix : { "KONTO_", "VIIVISE_KONTO_", "IBAN_KONTO_", "VIIVISE_IBAN_" })
        for (int i = 1; i <= 4; ++i)
            table.addField(QString::fromLatin1(prefix) + QString::number(i), db::FieldType::String, 34);
    table.addField(QStringLiteral("MAKSU_VIITENUMBER"), db::FieldType::String, 30);
    table.addField(QStringLiteral("VIIVISE_VIITENUMBER"), db::FieldType::String, 30);
}

// Amounts print with two decimals and thousands separators.
void taxShowAmounts(db::DataSet &ds)
{
    // The fields are chosen by type and not by name, so an amount column added later as Float is
    // formatted without further work, while Integer flags and dates stay as they are. An amount of
    // 1234.5 shows as 1,234.50 where the comma separates thousands.
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->DataType() == db::FieldType::Float)
            ds.Fields(i)->DisplayFormat = QStringLiteral("#,##0.00");
}

constexpr db::FieldType TaxFloat = db::FieldType::Float;
constexpr db::FieldType TaxText = db::FieldType::String;
constexpr db::FieldType TaxDate = db::FieldType::Date;
constexpr db::FieldType TaxInt = db::FieldType::Integer;

} // namespace

TfmMaksuTeatisPrinterData::TfmMaksuTeatisPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
{
    // The name is also the key under which the loop below registers the table, so it has to be set
    // before that loop runs.
    DOKUMENDI_PAIS.Name = QStringLiteral("DOKUMENDI_PAIS");
    addTaxColumns(DOKUMENDI_PAIS,
        { { "PER_ALGUS", TaxDate, 0 }, { "PER_LOPP", TaxDate, 0 },
            { "KOOSTAM_AEG", db::FieldType::DateTime, 0 }, { "NIMI", TaxText, 163 },
            { "MAKSUSALDO_KUUP", TaxDate, 0 }, { "INTR_KUUP", TaxDate, 0 }, { "RIIGI_KOOD", TaxText, 10 },
            { "NAITA_INTRESS", TaxInt, 0 }, { "NAITA_KOKKU_READ", TaxInt, 0 },
            { "KASUTA_TEIST_KEELT", TaxInt, 0 }, { "KOOND", TaxInt, 0 }, { "NIMI_2", TaxText, 163 },
            { "ESITUS_VAL_KOOD", TaxText, 3 }, { "ETTEM_KONTO_JAAK_ARVUTATUD", TaxInt, 0 },
            { "ETTEM_KONTO_JAAGI_KUUP", TaxDate, 0 } });
    // A new head row starts with the company's own KASUTA_TEIST_KEELT. If OMA_FIRMA is closed or
    // empty the field is simply left unset, and the report may still write its own value.
    DOKUMENDI_PAIS.OnNewRecord = [this](db::DataSet &ds) {
        if (OMA_FIRMA->Active() && !OMA_FIRMA->IsEmpty())
            ds.FieldByName(QStringLiteral("KASUTA_TEIST_KEELT"))
                ->setValue(OMA_FIRMA->FieldByName(QStringLiteral("KASUTA_TEIST_KEELT"))->Value());
    };

    DOKUMENDI_READ.Name = QStringLiteral("DOKUMENDI_READ");
    addTaxColumns(DOKUMENDI_READ,
        { { "ML_GR_KOOD", TaxText, 10 }, { "KOGUJA_NIMI", TaxText, 100 }, { "ML_GR_NIMI", TaxText, 100 },
            { "PER_SUMMA", TaxFloat, 0 }, { "KOKKU_SUMMA", TaxFloat, 0 }, { "KOKKU_INTR", TaxFloat, 0 },
            { "PEALE_PER_SUMMA", TaxFloat, 0 }, { "PEALE_PER_INTR", TaxFloat, 0 },
            { "MAKSU_JAAK", TaxFloat, 0 }, { "INTR_JAAK", TaxFloat, 0 }, { "ETTEM_KONTO_JAAK", TaxFloat, 0 },
            { "ETTEM_KONTO_JAAK_ARVUTATUD", TaxInt, 0 }, { "TASUDA", TaxFloat, 0 },
            { "MAKSUAEG", TaxText, 30 }, { "MAKSUAEG_KUUP", TaxDate, 0 }, { "ML_GR_NIMI_2", TaxText, 100 },
            { "ML_GR_MK_SELGITUS", TaxText, 250 } });
    taxAddAccountColumns(DOKUMENDI_READ);
    // Each move to another row narrows the details to that row's tax group, so a form that walks
    // the rows finds the matching details without filtering them itself.
    DOKUMENDI_READ.AfterScroll = [this](db::DataSet &) { FilterDetails(); };

    // ML_GR_KOOD ties a detail to its row: FilterDetails compares this column in both tables, so
    // it must exist in both under the same name.
    DOKUMENDI_REA_DETAILID.Name = QStringLiteral("DOKUMENDI_REA_DETAILID");
    addTaxColumns(DOKUMENDI_REA_DETAILID,
        { { "ML_GR_KOOD", TaxText, 10 }, { "ML_KOOD", TaxText, 10 }, { "ML_NIMI", TaxText, 100 },
            { "PER_SUMMA", TaxFloat, 0 }, { "KOKKU_SUMMA", TaxFloat, 0 }, { "KOKKU_INTR", TaxFloat, 0 },
            { "PEALE_PER_SUMMA", TaxFloat, 0 }, { "PEALE_PER_INTR", TaxFloat, 0 },
            { "ML_NIMI_2", TaxText, 100 } });

    // The totals carry no ML_GR_KOOD and are not filtered when the rows scroll.
    DOK_KOKKU_READ.Name = QStringLiteral("DOK_KOKKU_READ");
    addTaxColumns(DOK_KOKKU_READ,
        { { "KOGUJA_NIMI", TaxText, 100 }, { "PER_SUMMA", TaxFloat, 0 }, { "KOKKU_SUMMA", TaxFloat, 0 },
            { "KOKKU_INTR", TaxFloat, 0 }, { "PEALE_PER_SUMMA", TaxFloat, 0 },
            { "PEALE_PER_INTR", TaxFloat, 0 }, { "MAKSU_JAAK", TaxFloat, 0 }, { "INTR_JAAK", TaxFloat, 0 },
            { "ETTEM_KONTO_JAAK", TaxFloat, 0 }, { "ETTEM_KONTO_JAAK_ARVUTATUD", TaxInt, 0 },
            { "TASUDA", TaxFloat, 0 }, { "MAKSUAEG", TaxText, 30 } });
    taxAddAccountColumns(DOK_KOKKU_READ);

    MAKSUKOGUJA_PANGAKONTOD.Name = QStringLiteral("MAKSUKOGUJA_PANGAKONTOD");
    addTaxColumns(MAKSUKOGUJA_PANGAKONTOD,
        { { "KOGUJA_NIMI", TaxText, 100 }, { "PANGA_NIMI", TaxText, 150 }, { "PANGA_JUR_NIMI", TaxText, 150 },
            { "BIC", TaxText, 15 }, { "KONTO", TaxText, 34 }, { "IBAN_KONTO", TaxText, 34 },
            { "VIIVISE_KONTO", TaxText, 34 }, { "VIIVISE_IBAN", TaxText, 34 }, { "PANK_ID", TaxInt, 0 } });
    // The bank accounts are sorted by collector name, so those of one collector stand together
    // whatever order the report adds them in.
    MAKSUKOGUJA_PANGAKONTOD.setSortFields(QStringLiteral("KOGUJA_NIMI"));

    for (db::MemTable *table : { &DOKUMENDI_PAIS, &DOKUMENDI_READ, &DOKUMENDI_REA_DETAILID, &DOK_KOKKU_READ,
             &MAKSUKOGUJA_PANGAKONTOD }) {
        // The formats are applied after each opening, so a table that was closed and created again
        // gets them anew.
        table->AfterOpen = [](db::DataSet &ds) { taxShowAmounts(ds); };
        AddDataSet(table->Name, table);
    }
    // Tax notices have forms in the common database only; there is no company list here.
    quTrykiVormKesk = MakeQuery(false, QStringLiteral("quTrykiVormKesk"), docPrintFormsSql());
}

TfmMaksuTeatisPrinterData::~TfmMaksuTeatisPrinterData()
{
    // DOKUMENDI_REA_DETAILID is declared after DOKUMENDI_READ and therefore destroyed before it.
    // With the handler cleared, a scroll during the teardown of the rows cannot reach the
    // destroyed details.
    DOKUMENDI_READ.AfterScroll = nullptr;
}

void TfmMaksuTeatisPrinterData::FilterDetails()
{
    // Rows may scroll while the details are not open yet. Such calls do nothing, and OpenData
    // calls this method once more when all the tables are open.
    if (!DOKUMENDI_REA_DETAILID.Active() || !DOKUMENDI_READ.Active()) return;
    // Without rows the group is an empty text, so details that carry a group code are hidden.
    const QString group = DOKUMENDI_READ.IsEmpty()
        ? QString()
        : DOKUMENDI_READ.FieldByName(QStringLiteral("ML_GR_KOOD"))->AsString();
    // The code is captured by value: the filter keeps comparing with the group found now and does
    // not read the row table for each detail. The comparison is exact, including upper and lower
    // case.
    DOKUMENDI_REA_DETAILID.setFilter([group](db::DataSet &ds) {
        return ds.FieldByName(QStringLiteral("ML_GR_KOOD"))->AsString() == group;
    });
    DOKUMENDI_REA_DETAILID.setFiltered(true);
    // The detail the cursor stood on may be hidden by the new filter, so reading starts again at
    // the first one that passes.
    DOKUMENDI_REA_DETAILID.First();
}

bool TfmMaksuTeatisPrinterData::OpenData(qint64 documentId)
{
    StartTransactions();
    // The base result is not used: a notice has no stored document whose absence could make the
    // opening fail.
    TfmBaasPrinterData::OpenData(documentId);
    // A table the report has already opened is left alone with its rows; CreateDataSet runs only
    // for those still closed.
    for (db::MemTable *table : { &DOKUMENDI_PAIS, &DOKUMENDI_READ, &DOKUMENDI_REA_DETAILID, &DOK_KOKKU_READ,
             &MAKSUKOGUJA_PANGAKONTOD })
        if (!table->Active()) table->CreateDataSet();
    FilterDetails();
    openPrintForms(quTrykiVormKesk.get(), 9);
    return true;
}

void TfmMaksuTeatisPrinterData::CloseData()
{
    // From the moment DOKUMENDI_READ is closed, FilterDetails returns at its first check, so
    // closing the remaining tables sets no new filter.
    for (db::MemTable *table : { &DOKUMENDI_PAIS, &DOKUMENDI_READ, &DOKUMENDI_REA_DETAILID, &DOK_KOKKU_READ,
             &MAKSUKOGUJA_PANGAKONTOD })
        table->Close();
    quTrykiVormKesk->Close();
    TfmBaasPrinterData::CloseData();
}
