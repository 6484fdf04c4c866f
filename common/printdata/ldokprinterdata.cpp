/*
 * Loads a warehouse document with its rows, VAT summary, partner, terms, bank accounts and linked
 * documents for printing. The constructor builds and links the queries; OpenData starts the
 * transactions and opens the head, whose scroll event opens the datasets its columns refer to, and
 * then the rows, whose scroll event does the same for theirs. TPrintDataQuery adds calculated
 * fields: a handler fills them while a row is fetched, or again later through RecalcCurrentRow.
 * The company's VAT number needs that second pass, because it depends on warehouses opened after
 * the head. SelectVatNumber decides which VAT number holds on the tax date.
 */
#include "common/printdata/ldokprinterdata.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/tradelookups.h"
#include "common/masterdata/articlevat.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>
#include <initializer_list>

// --- calculated fields ----------------------------------------------------------------------

void TPrintDataQuery::SetCalcValue(const QString &name, const QVariant &value)
{
    // Writing is allowed only while OnCalcFields runs, because only then does m_calcRow point at
    // the row being filled. A call at any other time raises an error instead of changing some row.
    if (!m_calcRow) throw db::DbError(QStringLiteral("%1: SetCalcValue outside OnCalcFields").arg(Name));
    const db::Field *field = FieldByName(name);
    const size_t index = size_t(field->Index());
    // The row may be shorter than the index of the field, so it is extended first. The value is
    // converted to the field's own type before it is stored.
    if (m_calcRow->size() <= index) m_calcRow->resize(index + 1);
    (*m_calcRow)[index] = field->convert(value);
}

void TPrintDataQuery::RecalcCurrentRow()
{
    // Nothing is recalculated in a closed dataset, in one being edited or in one without a
    // handler.
    if (!Active() || Editing() || !OnCalcFields) return;
    const int current = RecNo();
    // RecNo serves as an index into the buffered rows; a position outside them, as in an empty
    // dataset, ends the call.
    if (current < 0 || current >= int(rows().size())) return;
    db::Row &row = rows()[size_t(current)];
    row.resize(size_t(FieldCount()));
    // The handler reads its fields through the probe, so they come from this row. The buffered row
    // is changed in place: a calculated field the handler does not set this time keeps the value
    // it had.
    RowProbe probe(*this, &row);
    m_calcRow = &row;
    // The pointer is cleared even when the handler throws, otherwise a later SetCalcValue would
    // write into a row that may no longer exist.
    const auto done = rtl::onScopeExit([this] { m_calcRow = nullptr; });
    OnCalcFields(*this);
}

void TPrintDataQuery::internalOpen(std::vector<db::FieldDef> &defs)
{
    db::Query::internalOpen(defs);
    // A calculated field is added only when the statement does not already select a column of that
    // name, compared without regard to case. Fields the SQL supplies as typed nulls therefore keep
    // their place among the columns, and the others are appended after them.
    for (const db::FieldDef &calc : CalcFields) {
        const bool selected = std::any_of(defs.begin(), defs.end(),
            [&](const db::FieldDef &d) { return d.name.compare(calc.name, Qt::CaseInsensitive) == 0; });
        if (!selected) defs.push_back(calc);
    }
}

bool TPrintDataQuery::internalFetch(db::Row &row)
{
    if (!db::Query::internalFetch(row)) return false;
    // The base class fills only the selected columns. The row is widened to the full field count
    // so that the appended calculated fields exist, as nulls, before the handler runs.
    row.resize(size_t(FieldCount()));
    if (OnCalcFields) {
        // During a fetch the new row is not the current one yet; the probe makes field reads in
        // the handler see it all the same.
        RowProbe probe(*this, &row);
        m_calcRow = &row;
        const auto done = rtl::onScopeExit([this] { m_calcRow = nullptr; });
        OnCalcFields(*this);
    }
    return true;
}

// --- statements -----------------------------------------------------------------------------

namespace
{

db::FieldDef ldokCalcField(const char *name, db::FieldType type, int size = 0)
{
    db::FieldDef def;
    def.name = QString::fromLatin1(name);
    def.type = type;
    def.size = size;
    return def;
}

// A false condition leaves the dataset as it is and does not close it.
void ldokOpenIf(db::DataSet &ds, bool condition)
{
    if (condition) ds.Open();
}

// The head columns print forms know, in their order; H is the head, P its
// partner, MT its payment term, O its object class, W its web-shop transport
// method. The calculated columns stand in their places as typed nulls.
QString ldokHeadColumns(bool withOwnVatNumber)
{
    QString s = QStringLiteral(
        "H.AGENT_ID, H.DELETED, H.DELETED_BY, H.DOK_KUUP, H.DOK_NR, H.DOK_SEERIA, H.DOK_TEG_NIMI, "
        "H.DOK_TEG_NR, H.DOK_TYYP_KOOD, H.HK_ID, H.KAIBEMAKS, H.KAIBEMAKS_VAL, H.KAUBA_SOETUS, "
        "H.KAUBAD_KOKKU, H.KAUBAD_KOKKU_VAL, H.KOIK_KOKKU, H.KOIK_KOKKU_VAL, H.KOKKU_KM_TA, "
        "H.KOKKU_KM_TA_VAL, H.L_DOK_HEAD_ID, H.LAHTE_LADU, H.MADE, H.MADE_BY, H.MAKSE_T_ID, "
        "H.MUUD_LISAKULUD, H.MUUD_LISAKULUD_VAL, H.PART_ID, H.PART_KOHT_ID, H.SELGITUS, H.SEOTUD_R_DOK, "
        "H.SIHT_LADU, H.SOETUSE_LISAKULUD, H.SOETUSE_LISAKULUD_VAL, H.SOODUSTUS, H.TARNE_T_ID, "
        "H.TEH_LIIK_KOOD, H.VAL_KOOD, H.YMARDUS, H.YMARDUS_VAL, H.DOK_KUUP_2, H.DOK_KUUP_3, "
        "H.PROJEKT_ID, H.LEPING_ID, H.VIITENUMBER, H.OSTU_VIIDE, H.OBJKL_KOOD, O.OBJKL_NIMI, "
        "H.L_DOK_KIRJELDUS1, H.L_DOK_KIRJELDUS2, H.L_DOK_KIRJELDUS3, H.ETTEMAKSU_PROTSENT, "
        "H.ETTEMAKS_VAL, H.ETTEMAKS, H.ETTEMAKS_LAEKUNUD_VAL, H.ETTEMAKS_LAEKUNUD, "
        "H.ETTEMAKS_LAEKUNUD_KMTA_VAL, H.ETTEMAKS_LAEKUNUD_KMTA, H.ETTEMAKS_LAEKUNUD_KUUP, "
        "H.KLIENT_MAKSIS_VAL, H.KLIENDILE_TAGASI_VAL, H.ISTAT_TEH_LIIK_KOOD, "
        "CAST(NULL AS VARCHAR(100)) AS ISTAT_TEH_LIIK_NIMI, H.INCOTERM_KOOD, "
        "CAST(NULL AS VARCHAR(100)) AS INCOTERM_NIMI, H.INCOTERM_KOHT, H.TRANSP_LIIK_ID, "
        "H.KOKKU_KM_MAKSUST_VAL, H.KOKKU_KM_MAKSUST, H.KOKKU_KM_MAKSUST_KAIBEMAKS_VAL, "
        "H.KOKKU_KM_MAKSUST_KAIBEMAKS, H.KOKKU_KMGA_VAL, H.KOKKU_KMGA, H.DOK_TASUMISELE_KUULUB_VAL, "
        "H.DOK_TASUMISELE_KUULUB, H.YLD_KULUD_VAL, H.YLD_KULUD, H.MAKSUSTAMIS_KUUP, H.MAKSETAHTAEG, "
        "P.KASUTA_TEIST_KEELT, MT.AEG AS MAKSE_T_AEG, CAST(NULL AS DATE) AS MAKSE_KUUP, ");
    // This column exists only in the statement of the printed document. The flag must agree with
    // the one wireQueries passes to headCalcFields, which sets the field by its name and needs it
    // to be there.
    if (withOwnVatNumber) s += QStringLiteral("CAST(NULL AS VARCHAR(20)) AS OMA_KMREGNR_DOK_KUUP, ");
    s += QStringLiteral(
        "H.DOK_KMS_ERI, H.L_DOK_KINNITATUD, H.L_DOK_KINNITAJA, H.MUUDAB_LADU, H.MUUDAB_BRONNI, "
        "H.TAHAB_LAEKUMIST, H.TAHAB_TASUMIST, H.ALUSDOK_ID, H.ALUSDOK_KLASS, H.ISIK_ID, H.TARNETAHTAEG, "
        "H.W_TRANSPORT_METHODS_ID, W.NAME AS W_TRANSPORT_METHOD_NAME, H.TRANSPORT_NOTES");
    return s;
}

// All joins are outer joins, so a head without a partner, payment term, object class or transport
// method still gives its row.
const char *const ldokHeadJoins = "FROM L_DOK_HEAD H\n"
                                  "LEFT JOIN PARTNER P ON P.PART_ID = H.PART_ID\n"
                                  "LEFT JOIN MAKSE_T MT ON MT.MAKSE_T_ID = H.MAKSE_T_ID\n"
                                  "LEFT JOIN OBJ_KLASS O ON O.OBJKL_KOOD = H.OBJKL_KOOD\n"
                                  "LEFT JOIN W_TRANSPORT_METHODS W ON W.W_TRANSPORT_METHODS_ID = "
                                  "H.W_TRANSPORT_METHODS_ID\n";

// PART_ART_ID is taken from the article's supplier entry for the head's partner, the one with the
// highest POHIHANKIJA first and the lowest id among equals; without an entry the article's own
// PART_ART_ID is used. Weights are quantity times unit weight: 3 pieces of 0.25 give 0.75. The
// _STR columns, ISTAT_TEH_LIIK_NIMI and ART_KMS_ERI are typed nulls that rowCalcFields fills in.
const char *const ldokRowsSql
    = "SELECT R.ART_ID, R.HIND, R.HIND_VAL, R.KM_ID, KM.MAAR AS KM_MAAR, KM.KM_LIIK, R.KM_MAKSUST,\n"
      "  R.KM_MAKSUST_VAL, R.KOGUS, R.KOKKU, R.KOKKU_SOOD, R.KOKKU_SOOD_VAL, R.KOKKU_VAL, R.KOONDATAV_DOK,\n"
      "  R.L_DOK_HEAD_ID, R.LISASTR, R.SOETUS_SISSE, R.SOETUS_VALJA, A.YHIK, A.YHIK_2, A.YHIK_3,\n"
      "  A.NIMI AS ART_NIMI, A.NIMI_2 AS ART_NIMI_2, A.NIMI_3 AS ART_NIMI_3, R.SOODUSTUS, A.CN8,\n"
      "  A.YHIKU_NETOKAAL, A.YHIKU_BRUTOKAAL, A.JOON_KOOD,\n"
      "  CAST(R.KOGUS * A.YHIKU_NETOKAAL AS NUMERIC(18,4)) AS REA_NETOKAAL,\n"
      "  CAST(R.KOGUS * A.YHIKU_BRUTOKAAL AS NUMERIC(18,4)) AS REA_BRUTOKAAL,\n"
      "  COALESCE((SELECT FIRST 1 AH.PART_ART_ID FROM ART_HANKIJAD AH\n"
      "             WHERE AH.ART_ID = R.ART_ID AND AH.PART_ID = H.PART_ID\n"
      "             ORDER BY AH.POHIHANKIJA DESC, AH.ART_HANKIJAD_ID), A.PART_ART_ID) AS PART_ART_ID,\n"
      "  R.SN_NUM, R.KOLBLIK_KUNI, R.PARTII_TOOTM_AEG, R.PARTII_EAN, R.PARTII_LISAINFO, A.TRYKI_KIRJELDUS,\n"
      "  A.KIRJELDUS AS ARTIKLIKIRJELDUS, CAST(NULL AS VARCHAR(1000)) AS ARTIKLIKIRJELDUS_STR,\n"
      "  IIF(COALESCE(A.TRYKI_KIRJELDUS, 0) <> 0, A.KIRJELDUS, NULL) AS KIRJELDUS_TINGIMUSLIK,\n"
      "  CAST(NULL AS VARCHAR(1000)) AS KIRJELDUS_TINGIMUSLIK_STR,\n"
      "  A.KIRJELDUS_2 AS ARTIKLIKIRJELDUS_2, CAST(NULL AS VARCHAR(1000)) AS ARTIKLIKIRJELDUS_2_STR,\n"
      "  A.KIRJELDUS_3 AS ARTIKLIKIRJELDUS_3, CAST(NULL AS VARCHAR(1000)) AS ARTIKLIKIRJELDUS_3_STR,\n"
      "  R.HIND_VAL_KM, R.KOKKU_VAL_KM, R.KOKKU_SOOD_VAL_KM, A.RIIGI_KOOD_P AS ART_RIIGI_KOOD_P,\n"
      "  R.ISTAT_TEH_LIIK_KOOD, CAST(NULL AS VARCHAR(100)) AS ISTAT_TEH_LIIK_NIMI,\n"
      "  R.ETTEM_KM_MAKSUST, R.ETTEM_KM_MAKSUST_VAL, R.MAKSMATA_KM_MAKSUST, R.MAKSMATA_KM_MAKSUST_VAL,\n"
      "  R.HIND_MAX, R.HIND_MAX_VAL, R.TEGEVUSALA_KOOD, R.EMTAK_KOOD, R.RIDA_LEPING_ID, R.RIDA_PROJEKT_ID,\n"
      "  R.OBJKL_KOOD, O.OBJKL_NIMI, R.REA_NR,\n"
      "  (SELECT KOHAD FROM ART_LAO_KOHAD(R.ART_ID, H.LAHTE_LADU)) AS ART_LAHTE_LAO_KOHAD,\n"
      "  (SELECT KOHAD FROM ART_LAO_KOHAD(R.ART_ID, H.SIHT_LADU)) AS ART_SIHT_LAO_KOHAD,\n"
      "  A.KN_YHIK_KOOD, A.KN_YHIK_KOEF, A.ART_KMS_ERI AS ART_KMS_ERI0, CAST(NULL AS SMALLINT) AS "
      "ART_KMS_ERI,\n"
      "  R.LISASTR2, R.TELL_DOK_NR\n"
      "FROM L_DOK_READ R\n"
      "JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = R.L_DOK_HEAD_ID\n"
      "LEFT JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID\n"
      "LEFT JOIN KM_MAARAD KM ON KM.KM_ID = R.KM_ID\n"
      "LEFT JOIN OBJ_KLASS O ON O.OBJKL_KOOD = R.OBJKL_KOOD\n"
      "WHERE R.L_DOK_HEAD_ID = :L_DOK_HEAD_ID\n"
      "ORDER BY R.REA_NR, R.L_DOK_READ_ID";

// One document may carry several VAT rows of a rate; the printout shows a
// rate once, so the row key has no meaning here.
const char *const ldokVatRowsSql
    = "SELECT SUM(K.ALUNE_SUMMA) AS ALUNE_SUMMA, K.KM_ID, K.L_DOK_HEAD_ID, CAST(NULL AS INTEGER) AS "
      "L_DOK_KM_ID,\n"
      "  SUM(K.MAKSU_SUMMA) AS MAKSU_SUMMA, KM_MAARAD.KOOD AS KM_KOOD, KM_MAARAD.NIMI AS KM_NIMI,\n"
      "  KM_MAARAD.MAAR AS KM_MAAR, SUM(K.ETTEM_ALUNE_SUMMA) AS ETTEM_ALUNE_SUMMA,\n"
      "  SUM(K.ETTEM_MAKSU_SUMMA) AS ETTEM_MAKSU_SUMMA, SUM(K.MAKSMATA_ALUNE_SUMMA) AS "
      "MAKSMATA_ALUNE_SUMMA,\n"
      "  SUM(K.MAKSMATA_MAKSU_SUMMA) AS MAKSMATA_MAKSU_SUMMA, CAST(NULL AS SMALLINT) AS KM_LIIK\n"
      "FROM L_DOK_KM K\n"
      "JOIN KM_MAARAD ON KM_MAARAD.KM_ID = K.KM_ID\n"
      "WHERE K.L_DOK_HEAD_ID = :L_DOK_HEAD_ID\n"
      "GROUP BY K.KM_ID, K.L_DOK_HEAD_ID, KM_MAARAD.KOOD, KM_MAARAD.NIMI, KM_MAARAD.MAAR\n"
      "ORDER BY KM_MAARAD.MAAR DESC, KM_MAARAD.KOOD";

// The parameter is named after the head column, LAHTE_LADU or SIHT_LADU, so that the master
// supplies the right warehouse. SelectVatNumber reads KMREGNR, KMREG_KUUP and KMREG_KUSTUT_KUUP
// from this result by name.
QString ldokWarehouseSql(const char *param)
{
    return QStringLiteral(
        "SELECT OMA_LADU_ID, NIMI, AADR, POSTAADR, TEL, TEL2, FAX, E_POST, JUHT_NIMI, "
        "JUHT_PERE, REGNR, KMREGNR, KMREG_KUUP, KMREG_KUSTUT_KUUP, RIIGI_KOOD, TOLLITSOONIS\n"
        "FROM OMA_LADU WHERE OMA_LADU_ID = :%1")
        .arg(QLatin1String(param));
}

// Each of the masters that use this text, the partner, the head and the collected document, has
// its own AGENT_ID column. The master alone decides whose agent is read.
QString ldokAgentSql()
{
    return QStringLiteral(
        "SELECT PART_ID, KOOD, NIMI, FULL_NAME, SYSNIMI FROM PARTN_AGENDID WHERE PART_ID = :AGENT_ID");
}

// The contract as the register keeps it, or from its valid version in the
// leasing module's contract versions (JOUST_KUUP in force from, TYHIST_KUUP
// cancelled on, KOMMENT).
QString ldokContractSql(const char *param, bool versions)
{
    // Both forms return the same six columns, so PrepareQueries can exchange one for the other
    // without the print forms noticing.
    if (!versions)
        return QStringLiteral(
            "SELECT LEPING_ID, NIMI, VIITE_NR, SOLMITUD, LOPETATUD, LEP_KOMMENT FROM LEPING "
            "WHERE LEPING_ID = :%1")
            .arg(QLatin1String(param));
    // The outer join keeps a contract that has no version in state 0 or 4: its name and number
    // still come, with the dates and the comment null. The comment is cut to 250 characters.
    return QStringLiteral("SELECT L.LEPING_ID, L.NIMI, L.VIITE_NR, LI.JOUST_KUUP AS SOLMITUD, "
                          "LI.TYHIST_KUUP AS LOPETATUD,\n"
                          "  CAST(SUBSTRING(LI.KOMMENT FROM 1 FOR 250) AS VARCHAR(250)) AS LEP_KOMMENT\n"
                          "FROM LEPING L\n"
                          "LEFT JOIN LEPING_ISE LI ON LI.LEPING_ID = L.LEPING_ID AND LI.STATE IN (0, 4)\n"
                          "WHERE L.LEPING_ID = :%1")
        .arg(QLatin1String(param));
}

// The company's bank accounts printed on invoices; with contract versions
// the account of the head's contract's valid version (its PKONTO_ID) takes
// their place when it has one.
QString ldokBankAccountsSql(bool versions, bool documentCurrency)
{
    QString s = QStringLiteral(
        "SELECT PK.PKONTO_ID, PK.PKONTO_NR, PK.IBAN, PK.PANK_ID, PK.PK_LIIK_KOOD, PK.VAL_KOOD, "
        "PK.KOIK_VALUUTAD,\n"
        "  PK.POHIKONTO, B.PANGA_KOOD, B.PANGA_NIMI, B.PANGA_JUR_NIMI, B.PANGA_AADRESS, B.BIC,\n"
        "  L.PK_LIIK_NIMI, L.PK_LIIK_NIMI_ENG\n"
        "FROM PANGAKONTOD PK\n"
        "JOIN PANGAD B ON B.PANK_ID = PK.PANK_ID\n"
        "LEFT JOIN PANGAKONTO_LIIK L ON L.PK_LIIK_KOOD = PK.PK_LIIK_KOOD\n");
    // If the contract's version names an account, that account alone is taken, whatever its
    // TRYKI_ARVEL says. If it names none, or there is no such version, the subquery is null and
    // the accounts marked with TRYKI_ARVEL apply.
    if (versions) {
        const QString contractAccount
            = QStringLiteral("(SELECT FIRST 1 LI.PKONTO_ID FROM LEPING_ISE LI WHERE LI.LEPING_ID = "
                             ":LEPING_ID AND LI.STATE IN (0, 4))");
        // The subquery stands in two places and one arg call fills both. The outer brackets hold
        // the OR together; without them the currency condition added below would bind to its
        // second half only.
        s += QStringLiteral("WHERE (PK.PKONTO_ID = %1 OR (PK.TRYKI_ARVEL = 1 AND %1 IS NULL))\n")
                 .arg(contractAccount);
    } else {
        s += QStringLiteral("WHERE PK.TRYKI_ARVEL = 1\n");
    }
    // Both branches above have already written a WHERE, so this can start with AND. It also
    // applies to the contract's account: one in another currency is dropped unless KOIK_VALUUTAD
    // is 1.
    if (documentCurrency) s += QStringLiteral("  AND (PK.VAL_KOOD = :VAL_KOOD OR PK.KOIK_VALUUTAD = 1)\n");
    s += QStringLiteral("ORDER BY PK.POHIKONTO DESC, PK.PKONTO_ID");
    return s;
}

} // namespace

// --- the module ---------------------------------------------------------------------------------

TfmLDokPrinterData::TfmLDokPrinterData(QObject *owner)
    : TfmBaasPrinterData(owner)
{
    // Printing reads committed data and never writes.
    trFirma.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("wait"), QStringLiteral("read") };
    buildQueries();
    // The statement is remembered as soon as it is built, so that SetKMQuery can return to it
    // after a caller has used its own.
    m_defaultKaibemaksudSql = KAIBEMAKSUD.sqlText();
}

TfmLDokPrinterData::~TfmLDokPrinterData() = default;

void TfmLDokPrinterData::setUpQuery(
    TPrintDataQuery &q, const char *name, const QString &sql, db::DataSet *master, bool onCompany)
{
    // Without the main data module the query gets no database, yet it is still built and
    // registered. The database and the transaction are both chosen by onCompany and must stay a
    // pair, as a transaction belongs to its own database.
    TdmMainData *main = Main();
    q.Name = QString::fromLatin1(name);
    q.setDatabase(!main ? nullptr : onCompany ? &main->dbFirma : &main->dbMainData);
    q.setTransaction(onCompany ? &trFirma : &trKesk);
    q.ReadOnly = true;
    q.setSQL(sql);
    q.setMaster(master);
    AddDataSet(q.Name, &q);
}

void TfmLDokPrinterData::buildQueries()
{
    buildDocumentQueries();
    buildPartnerQueries();
    buildTermsQueries();
    buildLinkedQueries();

    // The author of the document follows the head.
    if (DOKUMENDI_KOOSTAJA) DOKUMENDI_KOOSTAJA->setMaster(&DOKUMENDI_PAIS);
    // The handlers are attached after the queries have been set up, when their statements and
    // masters are in place.
    wireQueries();
}

void TfmLDokPrinterData::buildDocumentQueries()
{
    // The head has no master; OpenData gives it the document id. Both texts go in through a single
    // arg call, so a percent sign inside the columns or joins is not taken for another
    // placeholder.
    setUpQuery(DOKUMENDI_PAIS, "DOKUMENDI_PAIS",
        QStringLiteral("SELECT %1\n%2WHERE H.L_DOK_HEAD_ID = :L_DOK_HEAD_ID")
            .arg(ldokHeadColumns(true), QLatin1String(ldokHeadJoins)),
        nullptr);
    setUpQuery(DOKUMENDI_READ, "DOKUMENDI_READ", QString::fromLatin1(ldokRowsSql), &DOKUMENDI_PAIS);
    setUpQuery(KAIBEMAKSUD, "KAIBEMAKSUD", QString::fromLatin1(ldokVatRowsSql), &DOKUMENDI_PAIS);
    // Both warehouses use one statement and are two datasets, because a document can name a source
    // and a target at the same time.
    setUpQuery(LAHTE_LADU, "LAHTE_LADU", ldokWarehouseSql("LAHTE_LADU"), &DOKUMENDI_PAIS);
    setUpQuery(SIHT_LADU, "SIHT_LADU", ldokWarehouseSql("SIHT_LADU"), &DOKUMENDI_PAIS);
}

void TfmLDokPrinterData::buildPartnerQueries()
{
    // KMREGNR is the number as stored. KMREGNR_DOK_KUUP is a typed null that partnerCalcFields
    // fills with the number that holds on the tax date.
    setUpQuery(PARTNER, "PARTNER",
        QStringLiteral(
            "SELECT PART_ID, KOOD, NIMI, OMVORM, PREFIKS, MARGE, FULL_NAME, EESNIMI, PERENIMI, REGNR, "
            "EVREGNR,\n"
            "  KMREGNR, KMREG_KUUP, KMREG_KUSTUT_KUUP, CAST(NULL AS VARCHAR(20)) AS KMREGNR_DOK_KUUP,\n"
            "  ARVE_POSTIGA, ARVE_EPOSTIGA, ARVE_FAKSIGA, ARVE_EARVEGA, ARVE_EPOST, ARVE_FAX,\n"
            "  AADR, AADR_1, AADR_2, AADR_COUNTRY_CODE, AADR_COUNTRY, AADR_CITY, AADR_COUNTY, "
            "AADR_POSTALCODE,\n"
            "  POSTAADR, POSTAADR_1, POSTAADR_2, POSTAADR_COUNTRY_CODE, POSTAADR_COUNTRY, POSTAADR_CITY,\n"
            "  POSTAADR_COUNTY, POSTAADR_POSTALCODE, ARVE_POSTAADR, ARVE_POSTAADR_1, ARVE_POSTAADR_2,\n"
            "  ARVE_POSTAADR_COUNTRY_CODE, ARVE_POSTAADR_COUNTRY, ARVE_POSTAADR_CITY, ARVE_POSTAADR_COUNTY,\n"
            "  ARVE_POSTAADR_POSTALCODE, TEL, TEL2, FAX, E_POST, WWW, JUHT_NIMI, JUHT_PERE, KOMMENT,\n"
            "  ISIKU_TYYP, ISIKUKOOD, DOK_NR, DOK_VALJASTATUD, AGENT_ID, RIIGI_KOOD, KASUTA_TEIST_KEELT,\n"
            "  VIITENUMBER, OSTU_VIIDE\n"
            "FROM PARTNER WHERE PART_ID = :PART_ID"),
        &DOKUMENDI_PAIS);
    // The location has its own VAT number and registration dates, under the same column names as
    // the partner and the warehouses, so SelectVatNumber can read it too. Its number takes
    // precedence over the partner's.
    setUpQuery(PARTNERI_KOHT, "PARTNERI_KOHT",
        QStringLiteral(
            "SELECT PART_KOHT_ID, PART_ID, NIMI, AADR, AADR_1, AADR_2, AADR_COUNTRY_CODE, AADR_COUNTRY,\n"
            "  AADR_CITY, AADR_COUNTY, AADR_POSTALCODE, POSTAADR, POSTAADR_1, POSTAADR_2,\n"
            "  POSTAADR_COUNTRY_CODE, POSTAADR_COUNTRY, POSTAADR_CITY, POSTAADR_COUNTY, "
            "POSTAADR_POSTALCODE,\n"
            "  E_POST, EPOST, TEL, TEL2, FAX, JUHT_NIMI, JUHT_PERE, KOMMENT, RIIGI_KOOD, KMREGNR,\n"
            "  KMREG_KUUP, KMREG_KUSTUT_KUUP, TOLLITSOONIS\n"
            "FROM PARTNER_KOHT WHERE PART_KOHT_ID = :PART_KOHT_ID"),
        &DOKUMENDI_PAIS);
    // When the head names no person, or person 0, all contacts of the partner are returned,
    // otherwise that person's. Contacts of the document's own location sort first with 0 and the
    // rest follow with 1; without a location they all get 1 and the name decides. The cast gives
    // the server a type for a parameter that has none of its own inside COALESCE.
    setUpQuery(PARTNERI_KONTAKTID, "PARTNERI_KONTAKTID",
        QStringLiteral("SELECT PK.PK_ID, PK.PART_ID, PK.ISIK_ID, PK.PART_KOHT_ID, PK.AMET, PK.KOMMENT, "
                       "PK.TEL, PK.TEL2,\n"
                       "  PK.E_POST, PK.ON_ESINDUSOIGUS, PK.ON_TELL_OIGUS, I.EESNIMI, I.PERENIMI, "
                       "I.KOGUNIMI, I.ISIKUKOOD,\n"
                       "  I.TEL AS ISIK_TEL, I.E_POST AS ISIK_E_POST\n"
                       "FROM PART_KONT PK\n"
                       "JOIN ISIKUD_VIEW I ON I.ISIK_ID = PK.ISIK_ID\n"
                       "WHERE PK.PART_ID = :PART_ID\n"
                       "  AND (COALESCE(CAST(:ISIK_ID AS INTEGER), 0) = 0 OR PK.ISIK_ID = :ISIK_ID)\n"
                       "ORDER BY IIF(PK.PART_KOHT_ID = :PART_KOHT_ID, 0, 1), I.KOGUNIMI, PK.PK_ID"),
        &DOKUMENDI_PAIS);
    // Accounts that are not active are left out, and the main account comes first, so a form that
    // prints a single account gets that one.
    setUpQuery(PARTN_PANGA_KONTOD, "PARTN_PANGA_KONTOD",
        QStringLiteral(
            "SELECT PP.PKONTO_ID, PP.PART_ID, PP.PANK_ID, PP.PKONTO_NR, PP.IBAN, PP.POHIKONTO,\n"
            "  PP.PK_LIIK_KOOD, PP.PKONTO_OMANIK_ERI, B.PANGA_KOOD, B.PANGA_NIMI, B.PANGA_JUR_NIMI,\n"
            "  B.PANGA_AADRESS, B.BIC, L.PK_LIIK_NIMI, L.PK_LIIK_NIMI_ENG\n"
            "FROM PART_PANGAKONTOD PP\n"
            "JOIN PANGAD B ON B.PANK_ID = PP.PANK_ID\n"
            "LEFT JOIN PANGAKONTO_LIIK L ON L.PK_LIIK_KOOD = PP.PK_LIIK_KOOD\n"
            "WHERE PP.PART_ID = :PART_ID AND PP.PKONTO_AKTIIVNE = 1\n"
            "ORDER BY PP.POHIKONTO DESC, PP.PKONTO_ID"),
        &DOKUMENDI_PAIS);
}

void TfmLDokPrinterData::buildTermsQueries()
{
    // The two agents share a statement but not a master: this one is the agent recorded with the
    // partner, the next one the agent on the document.
    setUpQuery(PARTN_AGENT, "PARTN_AGENT", ldokAgentSql(), &PARTNER);
    setUpQuery(AGENT, "AGENT", ldokAgentSql(), &DOKUMENDI_PAIS);
    setUpQuery(VALUUTA, "VALUUTA",
        QStringLiteral("SELECT VAL_KOOD, NIMI FROM VALUUTAD WHERE VAL_KOOD = :VAL_KOOD"), &DOKUMENDI_PAIS);
    setUpQuery(HINNAKIRI, "HINNAKIRI",
        QStringLiteral("SELECT HK_ID, ARVUTATUD, NIMI, VAL_KOOD FROM HK_PAIS WHERE HK_ID = :HK_ID"),
        &DOKUMENDI_PAIS);
    setUpQuery(MAKSETINGIMUS, "MAKSETINGIMUS",
        QStringLiteral(
            "SELECT MAKSE_T_ID, AEG, ALE_ETTE, NIMI, TRYKI_DOKUMENDIL, VIIVIS, ETTEMAKSU_PROTSENT, "
            "MAKSE_VIIS, TRYKI_DOKUMENDIL_2\n"
            "FROM MAKSE_T WHERE MAKSE_T_ID = :MAKSE_T_ID"),
        &DOKUMENDI_PAIS);
    setUpQuery(TARNETINGIMUS, "TARNETINGIMUS",
        QStringLiteral("SELECT TARNE_T_ID, NIMI, NIMI_2, VEDAJA_VAJALIK, MTAMVV, KSEOM, KPKKMS, KAUGMYYK\n"
                       "FROM TARNE_T WHERE TARNE_T_ID = :TARNE_T_ID"),
        &DOKUMENDI_PAIS);
    // The payment document is found through the head's SEOTUD_R_DOK, so the parameter bears that
    // name and not the name of the key it is compared with.
    setUpQuery(TASUDOKUMENT, "TASUDOKUMENT",
        QStringLiteral("SELECT R_DOK_HEAD_ID, DOK_NR, DOK_SEERIA, DOK_TYYP_KOOD, TEH_LIIK_KOOD, DOK_KUUP, "
                       "MAKSUSTAMIS_KUUP,\n"
                       "  PART_ID, VAL_KOOD, SUMMA, SULARAHA, SELGITUS, VIITENUMBER\n"
                       "FROM R_DOK WHERE R_DOK_HEAD_ID = :SEOTUD_R_DOK"),
        &DOKUMENDI_PAIS);
    // This statement has no parameters and therefore no master. That changes in PrepareQueries
    // when contracts are in use.
    setUpQuery(PANGA_KONTOD, "PANGA_KONTOD", ldokBankAccountsSql(false, false), nullptr);
    setUpQuery(
        PANGA_KONTOD_DOK_VAL, "PANGA_KONTOD_DOK_VAL", ldokBankAccountsSql(false, true), &DOKUMENDI_PAIS);
    // Rows whose article has no unit weight are skipped by SUM. If no row has one, the total is
    // null and not 0.
    setUpQuery(KAALUD, "KAALUD",
        QStringLiteral("SELECT CAST(SUM(R.KOGUS * A.YHIKU_NETOKAAL) AS NUMERIC(18,4)) AS NETOKAAL,\n"
                       "  CAST(SUM(R.KOGUS * A.YHIKU_BRUTOKAAL) AS NUMERIC(18,4)) AS BRUTOKAAL\n"
                       "FROM L_DOK_READ R JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID\n"
                       "WHERE R.L_DOK_HEAD_ID = :L_DOK_HEAD_ID"),
        &DOKUMENDI_PAIS);
}

void TfmLDokPrinterData::buildLinkedQueries()
{
    setUpQuery(PROJEKT, "PROJEKT",
        QStringLiteral("SELECT PROJEKT_ID, NIMI FROM PROJEKT WHERE PROJEKT_ID = :PROJEKT_ID"),
        &DOKUMENDI_PAIS);
    setUpQuery(LEPING, "LEPING", ldokContractSql("LEPING_ID", false), &DOKUMENDI_PAIS);
    // The row's project and contract have their own parameter names, RIDA_PROJEKT_ID and
    // RIDA_LEPING_ID, and follow the rows, so they may differ from those of the head.
    setUpQuery(RIDA_PROJEKT, "RIDA_PROJEKT",
        QStringLiteral("SELECT PROJEKT_ID, NIMI FROM PROJEKT WHERE PROJEKT_ID = :RIDA_PROJEKT_ID"),
        &DOKUMENDI_READ);
    setUpQuery(RIDA_LEPING, "RIDA_LEPING", ldokContractSql("RIDA_LEPING_ID", false), &DOKUMENDI_READ);
    // The collected document is looked up through the row's KOONDATAV_DOK and has the same columns
    // as the head except for the own VAT number, plus the name of the person.
    setUpQuery(KOONDATUD_DOKUMENT, "KOONDATUD_DOKUMENT",
        QStringLiteral("SELECT %1, I.KOGUNIMI AS ISIK_NIMI\n%2"
                       "LEFT JOIN ISIKUD_VIEW I ON I.ISIK_ID = H.ISIK_ID\n"
                       "WHERE H.L_DOK_HEAD_ID = :KOONDATAV_DOK")
            .arg(ldokHeadColumns(false), QLatin1String(ldokHeadJoins)),
        &DOKUMENDI_READ);
    setUpQuery(KOONDATUD_DOK_LEPING, "KOONDATUD_DOK_LEPING", ldokContractSql("LEPING_ID", false),
        &KOONDATUD_DOKUMENT);
    setUpQuery(KOONDATUD_DOK_AGENT, "KOONDATUD_DOK_AGENT", ldokAgentSql(), &KOONDATUD_DOKUMENT);
    // User names are compared without surrounding blanks and in upper case, so padding or case in
    // MADE_BY does not matter. The outer TRIM of KOGUNIMI removes the joining blank when either
    // the first or the last name is missing.
    const QString joinedAuthor = QStringLiteral(
        "SELECT EESNIMI, PERENIMI,\n"
        "  CAST(TRIM(COALESCE(TRIM(EESNIMI), '') || ' ' || COALESCE(TRIM(PERENIMI), '')) AS "
        "VARCHAR(101)) AS KOGUNIMI,\n"
        "  TEL, FAX, E_POST, %1\n"
        "FROM KASUTAJAD_VIEW WHERE UPPER(TRIM(SYSNIMI)) = UPPER(TRIM(CAST(:MADE_BY AS VARCHAR(31))))");
    // The statement is left empty because the next call supplies two versions of it. Both have the
    // same columns, one with the stored ISIKUKOOD and one with a null in its place, so print forms
    // find the field either way. The last argument puts the query on the main database, where the
    // other queries here use the company's.
    setUpQuery(KOONDATUD_DOK_KOOSTAJA, "KOONDATUD_DOK_KOOSTAJA", QString(), &KOONDATUD_DOKUMENT, false);
    AddPersonCodeQuery(&KOONDATUD_DOK_KOOSTAJA, joinedAuthor.arg(QStringLiteral("ISIKUKOOD")),
        joinedAuthor.arg(QStringLiteral("CAST(NULL AS VARCHAR(20)) AS ISIKUKOOD")));
    // The base document: the valid version of the warehouse document with
    // the same type and number as the version the head names.
    setUpQuery(ALUSDOKUMENT_LADU, "ALUSDOKUMENT_LADU",
        QStringLiteral("SELECT %1\n%2"
                       "WHERE H.STATE IN (0, 4) AND :ALUSDOK_KLASS = 2\n"
                       "  AND EXISTS (SELECT 1 FROM L_DOK_HEAD A WHERE A.L_DOK_HEAD_ID = :ALUSDOK_ID\n"
                       "              AND A.DOK_TYYP_KOOD = H.DOK_TYYP_KOOD AND A.DOK_NR = H.DOK_NR)")
            .arg(ldokHeadColumns(false), QLatin1String(ldokHeadJoins)),
        &DOKUMENDI_PAIS);
    // One text gives two datasets that differ only in the column that must not be 0. An entry with
    // both a debt and a receipt appears in both.
    const QString debtColumns = QStringLiteral(
        "SELECT RES_LDOK_VOLG_ETTE_ID, L_DOK_HEAD_ID, PART_ID, ARVE_ID, DOK_TYYP_KOOD, DOK_NR, DOK_KUUP,\n"
        "  MAKSETAHTAEG, VAL_KOOD, VOLG, VOLG_VAL, LAEKUMINE, LAEKUMINE_VAL, VABA_SUMMA, VABA_SUMMA_VAL\n"
        "FROM RES_LDOK_VOLG_ETTE WHERE L_DOK_HEAD_ID = :L_DOK_HEAD_ID AND %1 <> 0\n"
        "ORDER BY DOK_KUUP, RES_LDOK_VOLG_ETTE_ID");
    setUpQuery(VOLAD, "VOLAD", debtColumns.arg(QStringLiteral("VOLG")), &DOKUMENDI_PAIS);
    setUpQuery(ETTEMAKSUD, "ETTEMAKSUD", debtColumns.arg(QStringLiteral("LAEKUMINE")), &DOKUMENDI_PAIS);
    setUpQuery(DOK_RMTP_SALDOD, "DOK_RMTP_SALDOD",
        QStringLiteral("SELECT L_DOK_SALDOD_ID, L_DOK_HEAD_ID, JRK, SALDO_SELGITUS, SALDO_SELGITUS_2, "
                       "SALDO_SELGITUS_3,\n"
                       "  SALDO_SUM_VAL, SALDO_VAL_KOOD, ALUS_ARVUTATUD_KUNI\n"
                       "FROM L_DOK_SALDOD WHERE L_DOK_HEAD_ID = :L_DOK_HEAD_ID\n"
                       "ORDER BY JRK, L_DOK_SALDOD_ID"),
        &DOKUMENDI_PAIS);
    // The balances are read in the build transaction, so rows written there and not yet committed
    // are found as well; trFirma reads committed data only. This must come after setUpQuery, which
    // has just assigned trFirma.
    if (TdmMainData *main = Main()) DOK_RMTP_SALDOD.setTransaction(&main->trBuild);
}

void TfmLDokPrinterData::wireQueries()
{
    // Only the printed document passes true, as only its statement has the column for the
    // company's own VAT number.
    DOKUMENDI_PAIS.OnCalcFields = [this](TPrintDataQuery &ds) { headCalcFields(ds, true); };
    KOONDATUD_DOKUMENT.OnCalcFields = [this](TPrintDataQuery &ds) { headCalcFields(ds, false); };
    ALUSDOKUMENT_LADU.OnCalcFields = [this](TPrintDataQuery &ds) { headCalcFields(ds, false); };
    DOKUMENDI_READ.OnCalcFields = [this](TPrintDataQuery &ds) { rowCalcFields(ds); };
    PARTNER.OnCalcFields = [this](TPrintDataQuery &ds) { partnerCalcFields(ds); };
    KAIBEMAKSUD.CalcFields = { ldokCalcField("KM_LIIK", db::FieldType::SmallInt) };
    // KM_LIIK is not read from the database but asked from the VAT module by KM_ID. Without that
    // module, or for a row without KM_ID, it stays null.
    KAIBEMAKSUD.OnCalcFields = [](TPrintDataQuery &ds) {
        const int kmId = db::col::integer(ds, "KM_ID");
        if (dmLaduMainData && dmLaduMainData->Vat && !db::col::isNull(ds, "KM_ID"))
            ds.SetCalcValue(QStringLiteral("KM_LIIK"), dmLaduMainData->Vat->GetVatRateKind(kmId));
    };
    // The list of calculated fields depends on the statement in force, which SetKMQuery may have
    // exchanged, so it is worked out anew before each opening.
    KAIBEMAKSUD.BeforeOpen = [this](db::DataSet &) { KAIBEMAKSUDBeforeOpen(); };

    TdmMainData *main = Main();
    TTradeLookupsModule *lookups = main ? main->TradeLookups.get() : nullptr;
    // Only the displayed text is replaced: the field still holds the numeric id, and a null shows
    // as empty text. The lookup module is captured here once and has to live as long as these
    // queries are used.
    auto transportNames = [lookups](db::DataSet &ds) {
        db::Field *f = ds.FindField(QStringLiteral("TRANSP_LIIK_ID"));
        if (!f || !lookups) return;
        f->OnGetText = [lookups](const db::Field &field, bool) {
            return field.IsNull() ? QString() : lookups->GetTransportKindName(field.AsInteger());
        };
    };
    // The two hidden columns are selected for headCalcFields, which needs the language flag and
    // the payment days. They stay readable by name.
    DOKUMENDI_PAIS.AfterOpen = [transportNames](db::DataSet &ds) {
        transportNames(ds);
        db::HideFields(ds, { "KASUTA_TEIST_KEELT", "MAKSE_T_AEG" });
    };
    KOONDATUD_DOKUMENT.AfterOpen = transportNames;
    ALUSDOKUMENT_LADU.AfterOpen = transportNames;
    // ART_KMS_ERI0 is the stored value from which rowCalcFields works out ART_KMS_ERI; hiding it
    // leaves the adjusted one in view.
    DOKUMENDI_READ.AfterOpen = [](db::DataSet &ds) { db::HideFields(ds, { "ART_KMS_ERI0" }); };

    DOKUMENDI_PAIS.AfterScroll = [this](db::DataSet &) { DOKUMENDI_PAISAfterScroll(); };
    // The warehouses belong to the head just closed. Left open, they would still be active for the
    // next document, and openSourceOnDemand does not reopen an active dataset.
    DOKUMENDI_PAIS.AfterClose = [this](db::DataSet &) {
        LAHTE_LADU.Close();
        SIHT_LADU.Close();
    };
    DOKUMENDI_READ.AfterScroll = [this](db::DataSet &) { DOKUMENDI_READAfterScroll(); };
    PARTNER.AfterOpen = [this](db::DataSet &) { PARTNERAfterOpen(); };
    // The location and the partner's agent are closed along with the partner for whom they were
    // opened.
    PARTNER.AfterClose = [this](db::DataSet &) {
        PARTNERI_KOHT.Close();
        PARTN_AGENT.Close();
    };
}

void TfmLDokPrinterData::PrepareQueries()
{
    // The statements are exchanged once, at the first opening and not in the constructor, so
    // HasContracts is read when a document is really needed.
    if (m_prepared) return;
    m_prepared = true;
    TdmMainData *main = Main();
    if (!main || !main->HasContracts) return;
    LEPING.setSQL(ldokContractSql("LEPING_ID", true));
    KOONDATUD_DOK_LEPING.setSQL(ldokContractSql("LEPING_ID", true));
    PANGA_KONTOD.setSQL(ldokBankAccountsSql(true, false));
    // The new statement takes the contract from :LEPING_ID, so this query now needs the head as
    // master. PANGA_KONTOD_DOK_VAL has had it from the start for its currency.
    PANGA_KONTOD.setMaster(&DOKUMENDI_PAIS);
    PANGA_KONTOD_DOK_VAL.setSQL(ldokBankAccountsSql(true, true));
}

// --- opening and closing ------------------------------------------------------------------------

bool TfmLDokPrinterData::OpenData(qint64 documentId)
{
    // The scroll and open handlers do nothing until this is set, so it must be set before the head
    // opens; otherwise the partner and the other datasets would stay closed.
    m_opened = true;
    // The statements have to be settled before the head opens, because its scroll event already
    // opens the contract and the bank accounts.
    PrepareQueries();
    StartTransactions();
    // Id 0 leaves the parameter alone, so the head opens with the value it already has.
    if (documentId != 0) DOKUMENDI_PAIS.ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setValue(documentId);
    DOKUMENDI_PAIS.Open();
    if (DOKUMENDI_PAIS.IsEmpty()) {
        DOKUMENDI_PAIS.Close();
        return false;
    }
    // By now the head's scroll event has opened the partner, the warehouses and the rest. The rows
    // come after the head because their VAT kind depends on its date.
    DOKUMENDI_READ.Open();
    KAIBEMAKSUD.Open();
    return TfmBaasPrinterData::OpenData(documentId);
}

bool TfmLDokPrinterData::PrintForm(qint64 headId)
{
    // Opens the data and nothing more; no form is printed here. The result is that of OpenData,
    // false when the document is not found.
    return OpenData(headId);
}

void TfmLDokPrinterData::SetKMQuery(const QString &sql)
{
    // An empty text asks for the default statement back. If the wanted text is already in force
    // the method returns, and an open dataset keeps its rows and position.
    const QString wanted = sql.isEmpty() ? m_defaultKaibemaksudSql : sql;
    if (wanted == KAIBEMAKSUD.sqlText()) return;
    const bool wasOpen = KAIBEMAKSUD.Active();
    if (wasOpen) KAIBEMAKSUD.Close();
    KAIBEMAKSUD.setSQL(wanted);
    // The query is reopened only if it was open before, so a caller may also choose the statement
    // ahead of OpenData. Reopening runs BeforeOpen, which adapts the calculated fields to the new
    // text.
    if (wasOpen) KAIBEMAKSUD.Open();
}

void TfmLDokPrinterData::CloseData()
{
    // Linked datasets are closed before the rows, and the rows before the head, as each takes its
    // parameters from the next one up.
    for (db::DataSet *ds :
        std::initializer_list<db::DataSet *> { &ALUSDOKUMENT_LADU, &DOK_RMTP_SALDOD, &ETTEMAKSUD, &VOLAD,
            &HINNAKIRI, &MAKSETINGIMUS, &TARNETINGIMUS, &TASUDOKUMENT, &KOONDATUD_DOK_AGENT,
            &KOONDATUD_DOK_KOOSTAJA, &KOONDATUD_DOK_LEPING, &KOONDATUD_DOKUMENT, &KAIBEMAKSUD, &LAHTE_LADU,
            &SIHT_LADU, &PARTN_AGENT, &PARTNER, &PARTNERI_KOHT, &PARTNERI_KONTAKTID, &PARTN_PANGA_KONTOD,
            &VALUUTA, &PANGA_KONTOD, &PANGA_KONTOD_DOK_VAL, &KAALUD, &RIDA_LEPING, &RIDA_PROJEKT, &LEPING,
            &PROJEKT, &AGENT, &DOKUMENDI_READ, &DOKUMENDI_PAIS })
        ds->Close();
    TfmBaasPrinterData::CloseData();
    // The transactions end last, after the datasets read in them have been closed.
    RollbackTransactions();
}

void TfmLDokPrinterData::DOKUMENDI_PAISAfterScroll()
{
    if (!m_opened) return;
    const db::DataSet &h = DOKUMENDI_PAIS;
    // A dataset is opened only when the head refers to something, which spares a query for each
    // empty reference. The references compared with 0 below treat a stored 0 as no reference at
    // all.
    ldokOpenIf(HINNAKIRI, !db::col::isNull(h, "HK_ID"));
    ldokOpenIf(AGENT, !db::col::isNull(h, "AGENT_ID"));
    ldokOpenIf(MAKSETINGIMUS, !db::col::isNull(h, "MAKSE_T_ID"));
    ldokOpenIf(TARNETINGIMUS, !db::col::isNull(h, "TARNE_T_ID"));
    ldokOpenIf(TASUDOKUMENT, db::col::integer(h, "SEOTUD_R_DOK") != 0);
    ldokOpenIf(LAHTE_LADU, db::col::integer(h, "LAHTE_LADU") != 0);
    ldokOpenIf(SIHT_LADU, db::col::integer(h, "SIHT_LADU") != 0);
    const bool hasPartner = !db::col::isNull(h, "PART_ID");
    // The partner's contacts, bank accounts and location make sense only with a partner. Opening
    // PARTNER also runs partnerCalcFields, which may open the location before its own line here is
    // reached.
    if (hasPartner) {
        PARTNER.Open();
        PARTNERI_KONTAKTID.Open();
        PARTN_PANGA_KONTOD.Open();
        ldokOpenIf(PARTNERI_KOHT, !db::col::isNull(h, "PART_KOHT_ID"));
    }
    // These four open for every document: the currency, both lists of the company's accounts, and
    // the weights, which are summed from the rows in the database and so do not wait for
    // DOKUMENDI_READ.
    VALUUTA.Open();
    PANGA_KONTOD.Open();
    PANGA_KONTOD_DOK_VAL.Open();
    KAALUD.Open();
    ldokOpenIf(LEPING, !db::col::isNull(h, "LEPING_ID"));
    ldokOpenIf(PROJEKT, !db::col::isNull(h, "PROJEKT_ID"));
    TdmMainData *main = Main();
    // Prepayments and debts are read only where the company uses the subledger, and only for a
    // document with a partner.
    if (main && main->UsesSubledger && hasPartner) {
        ETTEMAKSUD.Open();
        VOLAD.Open();
    }
    if (main && main->UsesInvoiceBalances) DOK_RMTP_SALDOD.Open();
    ldokOpenIf(ALUSDOKUMENT_LADU, db::col::integer(h, "ALUSDOK_ID") != 0);

    // The own VAT number reads the warehouses, which need the head's row.
    m_headScrolled = true;
    // The flag is true for this one recalculation. While the head row is being fetched
    // headCalcFields skips the own VAT number, and the scope guard restores that state even if the
    // recalculation throws.
    const auto done = rtl::onScopeExit([this] { m_headScrolled = false; });
    DOKUMENDI_PAIS.RecalcCurrentRow();
}

void TfmLDokPrinterData::DOKUMENDI_READAfterScroll()
{
    if (!m_opened) return;
    const db::DataSet &r = DOKUMENDI_READ;
    // The collected document and the datasets hanging on it open together at the first row with a
    // KOONDATAV_DOK other than 0; while it is open the block is skipped. Its contract, agent and
    // author come after it because they read their keys from its row.
    if (db::col::integer(r, "KOONDATAV_DOK") != 0 && !KOONDATUD_DOKUMENT.Active()) {
        KOONDATUD_DOKUMENT.Open();
        ldokOpenIf(KOONDATUD_DOK_LEPING, !db::col::isNull(KOONDATUD_DOKUMENT, "LEPING_ID"));
        ldokOpenIf(KOONDATUD_DOK_AGENT, !db::col::isNull(KOONDATUD_DOKUMENT, "AGENT_ID"));
        KOONDATUD_DOK_KOOSTAJA.Open();
    }
    ldokOpenIf(RIDA_LEPING, !db::col::isNull(r, "RIDA_LEPING_ID"));
    ldokOpenIf(RIDA_PROJEKT, !db::col::isNull(r, "RIDA_PROJEKT_ID"));
}

void TfmLDokPrinterData::PARTNERAfterOpen()
{
    // The partner's agent can be opened only after the partner, whose row says whether there is
    // one.
    if (m_opened && !db::col::isNull(PARTNER, "AGENT_ID")) PARTN_AGENT.Open();
}

// A caller's own VAT-rows query may lack the prepayment and unpaid columns
// or the rate: those become empty calculated fields, so that print forms
// naming them still print.
void TfmLDokPrinterData::KAIBEMAKSUDBeforeOpen()
{
    const QString text = KAIBEMAKSUD.sqlText();
    // The list starts afresh each time, so fields added for an earlier statement do not linger.
    KAIBEMAKSUD.CalcFields = { ldokCalcField("KM_LIIK", db::FieldType::SmallInt) };
    const struct {
        const char *field;
        const char *lookFor;
    } optional[] = {
        { "KM_MAAR", "KM_MAARAD.MAAR" },
        { "ETTEM_ALUNE_SUMMA", "ETTEM_ALUNE_SUMMA" },
        { "ETTEM_MAKSU_SUMMA", "ETTEM_MAKSU_SUMMA" },
        { "MAKSMATA_ALUNE_SUMMA", "MAKSMATA_ALUNE_SUMMA" },
        { "MAKSMATA_MAKSU_SUMMA", "MAKSMATA_MAKSU_SUMMA" },
    };
    // The test searches the statement's text and ignores case. A statement without
    // ETTEM_MAKSU_SUMMA, for example, gets an empty Float field of that name. The rate is looked
    // for as KM_MAARAD.MAAR; if a statement supplies KM_MAAR in another way the field is added
    // here too, and internalOpen then drops it because the column is already selected.
    for (const auto &o : optional)
        if (!text.contains(QLatin1String(o.lookFor), Qt::CaseInsensitive))
            KAIBEMAKSUD.CalcFields.push_back(ldokCalcField(o.field, db::FieldType::Float));
}

// --- calculated fields ----------------------------------------------------------------------

void TfmLDokPrinterData::headCalcFields(TPrintDataQuery &ds, bool ownVat)
{
    TdmMainData *main = Main();
    TTradeLookupsModule *lookups = main ? main->TradeLookups.get() : nullptr;
    // Without the lookup module both names stay null and the codes still print. The delivery
    // term's name also depends on the partner's language flag.
    if (lookups) {
        if (!db::col::isNull(ds, "INCOTERM_KOOD"))
            ds.SetCalcValue(QStringLiteral("INCOTERM_NIMI"),
                lookups->GetIncotermName(ds.FieldByName(QStringLiteral("INCOTERM_KOOD"))->AsString(),
                    db::col::integer(ds, "KASUTA_TEIST_KEELT")));
        if (!db::col::isNull(ds, "ISTAT_TEH_LIIK_KOOD"))
            ds.SetCalcValue(QStringLiteral("ISTAT_TEH_LIIK_NIMI"),
                lookups->GetIntrastatKindName(
                    ds.FieldByName(QStringLiteral("ISTAT_TEH_LIIK_KOOD"))->AsString()));
    }
    // The printed due date is the one stored on the document. Without it the payment term's days
    // are added to the document date: 10 March and 14 days give 24 March. With neither date the
    // field stays null.
    const QDate dueDate = db::col::date(ds, "MAKSETAHTAEG");
    const QDate documentDate = db::col::date(ds, "DOK_KUUP");
    if (dueDate.isValid())
        ds.SetCalcValue(QStringLiteral("MAKSE_KUUP"), dueDate);
    else if (documentDate.isValid())
        ds.SetCalcValue(
            QStringLiteral("MAKSE_KUUP"), documentDate.addDays(db::col::integer(ds, "MAKSE_T_AEG")));
    // Both conditions are needed: the dataset must have the column, and the call must come from
    // the head's scroll event and not from a fetch.
    if (ownVat && m_headScrolled) ownVatNumber(ds);
}

void TfmLDokPrinterData::openSourceOnDemand(TPrintDataQuery &ds)
{
    // A calculation may run before the scroll handler reaches its source, as when the partner is
    // fetched before its location is opened. An open source is used as it stands.
    if (!ds.Active()) ds.Open();
}

void TfmLDokPrinterData::ownVatNumber(TPrintDataQuery &ds)
{
    QString number;
    bool decided = false;
    // The source warehouse is asked first. The target is asked only when there is no source
    // warehouse, and not when the source merely lacks a number.
    if (db::col::integer(ds, "LAHTE_LADU") >= 1) {
        openSourceOnDemand(LAHTE_LADU);
        decided = SelectVatNumber(LAHTE_LADU, number);
    } else if (db::col::integer(ds, "SIHT_LADU") >= 1) {
        openSourceOnDemand(SIHT_LADU);
        decided = SelectVatNumber(SIHT_LADU, number);
    }
    // The company's own number is the fallback when the warehouse has none. A warehouse number
    // that does not hold on the tax date still counts as decided, so the result is then empty and
    // not the company's number.
    if (!decided && OMA_FIRMA) {
        if (!OMA_FIRMA->Active()) OMA_FIRMA->Open();
        SelectVatNumber(*OMA_FIRMA, number);
    }
    // No number is stored as null and not as empty text, the same as a field that was never
    // calculated.
    ds.SetCalcValue(QStringLiteral("OMA_KMREGNR_DOK_KUUP"), number.isEmpty() ? QVariant() : QVariant(number));
}

void TfmLDokPrinterData::partnerCalcFields(TPrintDataQuery &ds)
{
    QString number;
    bool decided = false;
    // The number of the location on the document goes before the partner's own. As with
    // warehouses, a location number outside its dates yields an empty result and the partner's
    // number is not tried.
    if (!db::col::isNull(DOKUMENDI_PAIS, "PART_KOHT_ID")) {
        openSourceOnDemand(PARTNERI_KOHT);
        decided = SelectVatNumber(PARTNERI_KOHT, number);
    }
    if (!decided) SelectVatNumber(ds, number);
    ds.SetCalcValue(QStringLiteral("KMREGNR_DOK_KUUP"), number.isEmpty() ? QVariant() : QVariant(number));
}

void TfmLDokPrinterData::rowCalcFields(TPrintDataQuery &ds)
{
    // Each long text gets a plain string twin cut to 1000 characters, the width declared for the
    // _STR columns in the statement. A null text leaves its twin null.
    for (const char *memo :
        { "ARTIKLIKIRJELDUS", "KIRJELDUS_TINGIMUSLIK", "ARTIKLIKIRJELDUS_2", "ARTIKLIKIRJELDUS_3" }) {
        if (db::col::isNull(ds, memo)) continue;
        const QString text = ds.FieldByName(QString::fromLatin1(memo))->AsString();
        ds.SetCalcValue(QString::fromLatin1(memo) + QStringLiteral("_STR"), text.left(1000));
    }
    TdmMainData *main = Main();
    if (main && main->TradeLookups && !db::col::isNull(ds, "ISTAT_TEH_LIIK_KOOD"))
        ds.SetCalcValue(QStringLiteral("ISTAT_TEH_LIIK_NIMI"),
            main->TradeLookups->GetIntrastatKindName(
                ds.FieldByName(QStringLiteral("ISTAT_TEH_LIIK_KOOD"))->AsString()));
    // The article's VAT kind is adjusted to the date of the document and not to today's. If the
    // head is closed an invalid date is passed on.
    if (!db::col::isNull(ds, "ART_KMS_ERI0")) {
        const QDate date = DOKUMENDI_PAIS.Active() ? db::col::date(DOKUMENDI_PAIS, "DOK_KUUP") : QDate();
        ds.SetCalcValue(QStringLiteral("ART_KMS_ERI"),
            TArticleVatModule::AdjustVatKindForDate(db::col::integer(ds, "ART_KMS_ERI0"), date));
    }
}

// --- VAT numbers --------------------------------------------------------------------------------

QDate TfmLDokPrinterData::TaxDate() const
{
    // The tax date is MAKSUSTAMIS_KUUP when filled, otherwise the document date. With the head
    // closed there is none, and the invalid date tells SelectVatNumber so.
    if (!DOKUMENDI_PAIS.Active()) return QDate();
    const QDate taxDate = db::col::date(DOKUMENDI_PAIS, "MAKSUSTAMIS_KUUP");
    return taxDate.isValid() ? taxDate : db::col::date(DOKUMENDI_PAIS, "DOK_KUUP");
}

bool TfmLDokPrinterData::SelectVatNumber(const QString &number, const QDate &registered,
    const QDate &deregistered, const QDate &taxDate, QString &target)
{
    const QString trimmed = number.trimmed();
    // False means that this source has no number and the caller may try the next one; target is
    // left as it was. A number that exists gives true even when its dates rule it out.
    if (trimmed.isEmpty()) return false;
    // Without a tax date a bounded number cannot be shown to hold.
    const bool started = !registered.isValid() || (taxDate.isValid() && registered <= taxDate);
    // The last day counts: a number deregistered on 31 March still holds for a tax date of 31
    // March and is dropped for 1 April. The day of registration counts in the same way.
    const bool notEnded = !deregistered.isValid() || !taxDate.isValid() || deregistered >= taxDate;
    if (!registered.isValid() && !deregistered.isValid())
        target = trimmed;
    else
        target = started && notEnded ? trimmed : QString();
    return true;
}

bool TfmLDokPrinterData::SelectVatNumber(const db::DataSet &source, QString &target)
{
    // The source may be a query fetching its row: its fields read that row.
    if (!source.Active()) return false;
    // A source without a KMREGNR column is treated like one without a number, so the caller goes
    // on to its next source. A missing row in an open source is left to the field reads that
    // follow.
    const db::Field *number = source.FindField(QStringLiteral("KMREGNR"));
    if (!number) return false;
    return SelectVatNumber(number->AsString(), db::col::date(source, "KMREG_KUUP"),
        db::col::date(source, "KMREG_KUSTUT_KUUP"), TaxDate(), target);
}
