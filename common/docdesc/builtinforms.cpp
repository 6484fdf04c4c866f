/*
 * Builds the default layout of warehouse and cash document forms from constant tables.
 * LDokForm::MakeDefault picks the sales or the purchase values by direction and defines the
 * exchange rate variable, the head fields and three grids: rows, VAT and extra costs.
 * RDokForm::MakeDefault defines head fields alone, from a table without variants or formulas. The
 * formulas are plain texts that refer to fields and columns by name, so a name changed in one
 * table must be changed in each formula that uses it. The tables' order is the order of
 * definition.
 */
#include "common/docdesc/builtinforms.h"

#include <cstring>

namespace
{

// Short names that keep the column tables below readable.
constexpr int kLeft = kAlignLeft;
constexpr int kRight = kAlignRight;

// One field of a warehouse document's head. A row with a label holds for sales and purchase alike.
// A row without one is a placeholder that keeps the field's position in the list, while its values
// stand in kWarehouseHeadVariants.
struct HeadField {
    // Serves both as the control's name and as its field name, and is what formulas refer to.
    const char *name;
    const char *label; // null: the row differs between the variants
    // Independent of editable: DOK_NR is shown but cannot be edited, while SEOTUD_R_DOK is
    // editable but not shown. Hidden fields are defined too, since formulas use them, as with
    // PVAL_KOOD in the exchange rate.
    bool shown;
    bool editable;
    // Handed on as text and not examined here. It may be a function call such as $NOW_DATE(), a
    // reference such as <#DOK_NR#>, arithmetic, a SELECT or a plain word such as Ostuarve. An
    // empty text means no formula; null occurs just in rows without a label.
    const char *formula;
};

// The two sets of values for a head field that is not the same on sales and purchase documents.
// The warehouses show why: sales fills LAHTE_LADU with $DEF_LADU() and hides SIHT_LADU, and
// purchase does the reverse.
struct HeadVariant {
    // The key by which bfHeadField finds the pair. It must be spelled exactly like the name in
    // kWarehouseHead, and the name is repeated inside both variants because the chosen one
    // replaces the whole row.
    const char *name;
    // Most sales totals have an empty formula here, whereas their purchase twins are calculated
    // from other fields.
    HeadField sales;
    // Purchase totals build on each other: goods 100, acquisition costs 10 and other costs 5 give
    // KOKKU_KM_TA_VAL 115, and VAT of 23 makes KOIK_KOKKU_VAL 138. At a VAL_KURSS of 2 KOIK_KOKKU
    // is 276.
    HeadField purchase;
};

// The definition of one grid column for one kind of document. All texts are set, so unlike a head
// row it needs no lookup.
struct ColumnValues {
    // The field the column belongs to. It differs from sysName in one case, the row discount,
    // whose field is SOODUSTUS like the discount in the head.
    const char *fieldName;
    // The name formulas use for the column. KOKKU_SOOD_VAL reads REA_SOODUSTUS: with HIND_VAL 10,
    // KOGUS 4 and a row discount of 25, KOKKU_VAL is 40 and KOKKU_SOOD_VAL is 40 * (100 - 25) /
    // 100 = 30.
    const char *sysName;
    const char *label;
    // Many columns are defined but hidden. They still carry values that other formulas need, such
    // as KOKKU_VAL between the price and the discounted sum.
    bool shown;
    bool editable;
    // kLeft or kRight. In the row and VAT grids the amounts are set to the right and most texts to
    // the left.
    int align;
    int width;
    // May refer to other columns of the row and to head fields: HIND is HIND_VAL * VAL_KURSS,
    // where the rate belongs to the document and not to the row. An empty text means no formula.
    const char *formula;
};

// Both kinds of document side by side, so the column stands in the same position for both. A new
// column needs both halves filled, even when they are equal.
struct ColumnRow {
    // The two halves may name different fields: the first VAT column is KM_KOOD for sales, as
    // returned by the summing query, and KM_ID for purchase, where the rate is entered.
    ColumnValues sales;
    // Taken for every direction other than sales.
    ColumnValues purchase;
};

// A head field of a cash document. It has neither formula nor variants, so one table row is the
// complete definition and the label must not be null.
struct CashField {
    const char *name;
    const char *label;
    bool shown;
    // False for fields such as STATE and MADE_BY, which are displayed but not typed in.
    bool editable;
};

// The labels contain letters such as ä and ü, so the tables must be stored as UTF-8 and read as
// such. A conversion as Latin-1 would garble them.
QString bfText(const char *text)
{
    // The result is a string of its own and does not point into the tables. A null pointer gives a
    // null string and not a crash.
    return QString::fromUtf8(text);
}

// Head fields of a warehouse document in list order.
const HeadField kWarehouseHead[] = {
    { "L_DOK_HEAD_ID", "DOK_ID", false, false, "" },
    { "DOK_NR", "Dok. nr.", true, false, "" },
    { "DOK_SEERIA", "Dok. seeria", true, false, "" },
    { "DOK_KUUP", "Kuupäev", true, true, "$NOW_DATE()" },
    { "MAKSE_T_ID", nullptr, false, false, nullptr },
    { "TARNE_T_ID", nullptr, false, false, nullptr },
    { "HK_ID", nullptr, false, false, nullptr },
    { "PART_ID", "Partner", true, true, "" },
    { "PART_KOHT_ID", nullptr, false, false, nullptr },
    { "AGENT_ID", nullptr, false, false, nullptr },
    { "LAHTE_LADU", nullptr, false, false, nullptr },
    { "SIHT_LADU", nullptr, false, false, nullptr },
    { "DOK_TEG_NIMI", nullptr, false, false, nullptr },
    { "DOK_TEG_NR", "Dokumendi tegelik number", true, true, "<#DOK_NR#>" },
    { "SELGITUS", "Selgitus", true, true, "" },
    { "L_DOK_KIRJELDUS1", "Kirjeldus1", false, false, "" },
    { "L_DOK_KIRJELDUS2", "Kirjeldus2", false, false, "" },
    { "L_DOK_KIRJELDUS3", "Kirjeldus3", false, false, "" },
    { "VERSIOON", "Versioon", true, false, "" },
    { "STATE", "Seisund", true, false, "" },
    { "MADE", "Koostatud", true, false, "" },
    { "MADE_BY", "Koostaja", true, false, "" },
    { "DELETED", "Kustutatud", true, false, "" },
    { "DELETED_BY", "Kustutaja", true, false, "" },
    { "KANDE_HEAD_ID", "Kanne finantsis", false, false, "" },
    { "KOONDAV_DOK", "Koondatud dokumendiga", false, false, "" },
    { "SEOTUD_R_DOK", "Tasutud dokumendiga", false, true, "" },
    { "DOK_TYYP_KOOD", "Dok. tüüp", false, false, "" },
    { "TEH_LIIK_KOOD", "Tehinguliik", false, false, "" },
    { "VAL_KOOD", nullptr, false, false, nullptr },
    { "SOODUSTUS", nullptr, false, false, nullptr },
    { "KAUBA_SOETUS", "Soetushind", true, false, "" },
    { "KAUBAD_KOKKU", nullptr, false, false, nullptr },
    { "SOETUSE_LISAKULUD", nullptr, false, false, nullptr },
    { "MUUD_LISAKULUD", nullptr, false, false, nullptr },
    { "KOKKU_KM_TA", nullptr, false, false, nullptr },
    { "KAIBEMAKS", nullptr, false, false, nullptr },
    { "YMARDUS", "Ümardus", true, false, "" },
    { "KOIK_KOKKU", nullptr, false, false, nullptr },
    { "KAUBAD_KOKKU_VAL", nullptr, false, false, nullptr },
    { "SOETUSE_LISAKULUD_VAL", nullptr, false, false, nullptr },
    { "MUUD_LISAKULUD_VAL", nullptr, false, false, nullptr },
    { "KOKKU_KM_TA_VAL", nullptr, false, false, nullptr },
    { "KAIBEMAKS_VAL", nullptr, false, false, nullptr },
    { "YMARDUS_VAL", "Ümardus val.", true, false, "" },
    { "KOIK_KOKKU_VAL", nullptr, false, false, nullptr },
    { "KOKKU_KM_MAKSUST_VAL", "KOKKU_KM_MAKSUST_VAL", false, false, "" },
    { "KOKKU_KM_MAKSUST", "KOKKU_KM_MAKSUST", false, false, "" },
    { "KOKKU_KM_MAKSUST_KAIBEMAKS_VAL", "KOKKU_KM_MAKSUST_KAIBEMAKS_VAL", false, false, "" },
    { "KOKKU_KM_MAKSUST_KAIBEMAKS", "KOKKU_KM_MAKSUST_KAIBEMAKS", false, false, "" },
    { "KOKKU_KMGA_VAL", "KOKKU_KMGA_VAL", false, false, "" },
    { "KOKKU_KMGA", "KOKKU_KMGA", false, false, "" },
    { "ETTEMAKSU_PROTSENT", "Ettemaksu %", false, false, "" },
    { "ETTEMAKS_VAL", "Ettemaks", false, false, "" },
    { "ETTEMAKS", "Ettemaks põhivaluutas", false, false, "" },
    { "ETTEMAKS_LAEKUNUD_VAL", "Ettemaksu laekum.", false, false, "" },
    { "ETTEMAKS_LAEKUNUD", "Ettemaksu laekum.põhivaluutas", false, false, "" },
    { "ETTEMAKS_LAEKUNUD_KMTA_VAL", "Ettem.laek.KMta val", false, false, "" },
    { "ETTEMAKS_LAEKUNUD_KMTA", "Ettem.laek.KMta põhival", false, false, "" },
    { "ETTEMAKS_LAEKUNUD_KUUP", "Ettemaksu laek.kuup.", false, false, "" },
    { "KLIENT_MAKSIS_VAL", "Klient maksis", false, false, "" },
    { "KLIENDILE_TAGASI_VAL", "Kliendile tagasi", false, false,
        "KLIENT_MAKSIS_VAL>0 && KLIENT_MAKSIS_VAL>(KOIK_KOKKU_VAL-ETTEMAKS_LAEKUNUD_VAL) ? "
        "MIN(KLIENT_MAKSIS_VAL - (KOIK_KOKKU_VAL-ETTEMAKS_LAEKUNUD_VAL); KLIENT_MAKSIS_VAL) : 0" },
    { "DOK_TASUMISELE_KUULUB_VAL", "Tasumisele kuulub val.", true, false,
        "KOIK_KOKKU_VAL-(KLIENT_MAKSIS_VAL-KLIENDILE_TAGASI_VAL)-ETTEMAKS_LAEKUNUD_VAL" },
    { "DOK_TASUMISELE_KUULUB", "Tasumisele kuulub", true, false, "DOK_TASUMISELE_KUULUB_VAL * VAL_KURSS" },
    { "YLD_KULUD_VAL", "Üldkulud", false, false, "" },
    { "YLD_KULUD", "Üldkulud põhivaluutas", false, false, "YLD_KULUD_VAL * VAL_KURSS" },
    { "MASTER_DOK_ID", "Kuulub ostu juurde", false, false, "" },
    { "DOK_KUUP_2", "Kuupäev_2", true, true, "$NOW_DATE()" },
    { "DOK_KUUP_3", "Kuupäev_3", true, true, "$NOW_DATE()" },
    { "MAKSUSTAMIS_KUUP", "Maksustamiskuupäev", true, true, "DOK_KUUP" },
    { "MAKSETAHTAEG", "Maksetähtaeg", false, false, "" },
    { "TARNETAHTAEG", "Tarnetähtaeg", false, false, "" },
    { "LEPING_ID", "Leping", true, true, "" },
    { "PROJEKT_ID", "Projekt", true, true, "" },
    { "OBJKL_KOOD", "Obkl", true, true, "" },
    { "VIITENUMBER", nullptr, false, false, nullptr },
    { "OSTU_VIIDE", nullptr, false, false, nullptr },
    { "KREDITEERITUD_ID", "Krediteeriv dok.", false, false, "" },
    { "ISTAT_TEH_LIIK_KOOD", "Intrastat teh.liik", false, false, "" },
    { "INCOTERM_KOOD", "Tarneklausel", false, false, "" },
    { "INCOTERM_KOHT", "-koht", false, false, "" },
    { "TRANSP_LIIK_ID", "Transpordiliik", false, false, "" },
    { "PANK_ID", "Pank", false, false, "" },
    { "ISIK_ID", "Partneri kontaktisik", false, false, "" },
    { "W_TRANSPORT_METHODS_ID", "Transpordiviis", false, false, "" },
    { "TRANSPORT_NOTES", "Transpordi lisainfo", false, false, "" },
    { "PVAL_KOOD", "Põhivaluuta", false, false, "$POHI_VAL(DOK_KUUP)" },
};

// The head fields that differ: the sales variant, then the purchase variant.
const HeadVariant kWarehouseHeadVariants[] = {
    { "MAKSE_T_ID", { "MAKSE_T_ID", "Maksetingimus", true, true, "$DEF_MAKSE_T(PART_ID)" },
        { "MAKSE_T_ID", "Maksetingimus", true, true, "" } },
    { "TARNE_T_ID", { "TARNE_T_ID", "Tarnetingimus", true, true, "$DEF_TARNE_T(PART_ID)" },
        { "TARNE_T_ID", "Tarnetingimus", false, false, "" } },
    { "HK_ID", { "HK_ID", "Hinnakiri", true, true, "$DEF_HK(PART_ID;LEPING_ID;DOK_KUUP)" },
        { "HK_ID", "Hinnakiri", false, false, "" } },
    { "PART_KOHT_ID", { "PART_KOHT_ID", "Tarnekoht", true, true, "" },
        { "PART_KOHT_ID", "Tarnekoht", false, false, "" } },
    { "AGENT_ID", { "AGENT_ID", "Müügiesindaja", true, true, "" },
        { "AGENT_ID", "Meie esindaja", true, true, "" } },
    { "LAHTE_LADU", { "LAHTE_LADU", "Lähteladu", true, true, "$DEF_LADU()" },
        { "LAHTE_LADU", "Lähteladu", false, false, "" } },
    { "SIHT_LADU", { "SIHT_LADU", "Sihtladu", false, false, "" },
        { "SIHT_LADU", "Sihtladu", true, true, "$DEF_LADU()" } },
    { "DOK_TEG_NIMI", { "DOK_TEG_NIMI", "Dokumendi tegelik nimi:", true, true, "Müügiarve" },
        { "DOK_TEG_NIMI", "Dokumendi tegelik nimi:", true, true, "Ostuarve" } },
    { "VAL_KOOD", { "VAL_KOOD", "Valuuta", true, true, "$HK_VAL(HK_ID)" },
        { "VAL_KOOD", "Valuuta", true, true, "" } },
    { "SOODUSTUS", { "SOODUSTUS", "Soodustus", true, true, "" },
        { "SOODUSTUS", "Soodustus", false, false, "" } },
    { "KAUBAD_KOKKU", { "KAUBAD_KOKKU", "Kaubad kokku", true, false, "" },
        { "KAUBAD_KOKKU", "Kaubad kokku", true, false, "KAUBAD_KOKKU_VAL * VAL_KURSS" } },
    { "SOETUSE_LISAKULUD", { "SOETUSE_LISAKULUD", "Soetuse lisakulud", true, false, "" },
        { "SOETUSE_LISAKULUD", "Soetuse lisakulud", true, false,
            "EXT_LISAKULU + SOETUSE_LISAKULUD_VAL * VAL_KURSS" } },
    { "MUUD_LISAKULUD", { "MUUD_LISAKULUD", "Muud lisakulud", true, false, "" },
        { "MUUD_LISAKULUD", "Muud lisakulud", true, false, "EXT_MUUKULU + MUUD_LISAKULUD_VAL * VAL_KURSS" } },
    { "KOKKU_KM_TA", { "KOKKU_KM_TA", "Kokku käibemaksuta", true, false, "" },
        { "KOKKU_KM_TA", "Kokku käibemaksuta", true, false, "KOKKU_KM_TA_VAL * VAL_KURSS" } },
    { "KAIBEMAKS", { "KAIBEMAKS", "Käibemaks", true, false, "" },
        { "KAIBEMAKS", "Käibemaks", true, false, "KAIBEMAKS_VAL * VAL_KURSS" } },
    { "KOIK_KOKKU", { "KOIK_KOKKU", "Kõik kokku", true, false, "" },
        { "KOIK_KOKKU", "Kõik kokku", true, false, "KOIK_KOKKU_VAL * VAL_KURSS" } },
    { "KAUBAD_KOKKU_VAL", { "KAUBAD_KOKKU_VAL", "Kaubad kokku val.", true, false, "" },
        { "KAUBAD_KOKKU_VAL", "Kaubad kokku val.", true, false, "SUM_KAUBAD_KOKKU_VAL" } },
    { "SOETUSE_LISAKULUD_VAL", { "SOETUSE_LISAKULUD_VAL", "Soetuse lisakulud val.", true, false, "" },
        { "SOETUSE_LISAKULUD_VAL", "Soetuse lisakulud val.", true, false, "SUM_SOETUSE_LISAKULUD_VAL" } },
    { "MUUD_LISAKULUD_VAL", { "MUUD_LISAKULUD_VAL", "Muud lisakulud val.", true, false, "" },
        { "MUUD_LISAKULUD_VAL", "Muud lisakulud val.", true, false, "SUM_MUUD_LISAKULUD_VAL" } },
    { "KOKKU_KM_TA_VAL", { "KOKKU_KM_TA_VAL", "Kokku käibemaksuta val.", true, false, "" },
        { "KOKKU_KM_TA_VAL", "Kokku käibemaksuta val.", true, false,
            "KAUBAD_KOKKU_VAL + SOETUSE_LISAKULUD_VAL + MUUD_LISAKULUD_VAL" } },
    { "KAIBEMAKS_VAL", { "KAIBEMAKS_VAL", "Käibemaks val.", true, false, "" },
        { "KAIBEMAKS_VAL", "Käibemaks val.", true, false,
            "SELECT SUM(L_DOK_KM.MAKSU_SUMMA) FROM L_DOK_KM WHERE L_DOK_KM.L_DOK_HEAD_ID = "
            "<#L_DOK_HEAD_ID#>" } },
    { "KOIK_KOKKU_VAL", { "KOIK_KOKKU_VAL", "Kõik kokku val.", true, false, "" },
        { "KOIK_KOKKU_VAL", "Kõik kokku val.", true, false, "KOKKU_KM_TA_VAL + KAIBEMAKS_VAL" } },
    { "VIITENUMBER", { "VIITENUMBER", "Viitenumber", true, true, "" },
        { "VIITENUMBER", "Viitenumber", false, false, "" } },
    { "OSTU_VIIDE", { "OSTU_VIIDE", "Ostuviitenumber", false, false, "" },
        { "OSTU_VIIDE", "Ostuviitenumber", true, true, "" } },
};

// Columns of the row grid, each as the sales and as the purchase variant.
const ColumnRow kRowColumns[] = {
    { { "ART_ID", "ART_ID", "Art. kood", true, true, kLeft, 35, "" },
        { "ART_ID", "ART_ID", "Art. kood", true, true, kLeft, 35, "" } },
    { { "LISASTR", "LISASTR", "Kirjeldus", true, true, kLeft, 200, "$ART_NIMI(ART_ID)" },
        { "LISASTR", "LISASTR", "Kirjeldus", true, true, kLeft, 200, "$ART_NIMI(ART_ID)" } },
    { { "KM_ID", "KM_ID", "KM. Määr", false, false, kRight, 60,
          "$ART_KM_ID(ART_ID; $OMA_RIIK(LAHTE_LADU); DOK_KUUP)" },
        { "KM_ID", "KM_ID", "KM. Määr", false, false, kRight, 60,
            "$ART_KM_ID(ART_ID; $OMA_RIIK(SIHT_LADU); DOK_KUUP)" } },
    { { "HIND", "HIND", "Hind", true, true, kRight, 90, "HIND_VAL * VAL_KURSS" },
        { "HIND", "HIND", "Hind", true, true, kRight, 90, "HIND_VAL * VAL_KURSS" } },
    { { "HIND_VAL", "HIND_VAL", "Hind val.", true, true, kRight, 90,
          "$ART_MYYGI_HIND(ART_ID; PART_ID; VAL_KOOD; DOK_KUUP; KOGUS; MAKSE_T_ID; TARNE_T_ID)" },
        { "HIND_VAL", "HIND_VAL", "Hind val.", true, true, kRight, 90, "" } },
    { { "HIND_VAL_KM", "HIND_VAL_KM", "Hind val.KM-ga", false, false, kRight, 90, "" },
        { "HIND_VAL_KM", "HIND_VAL_KM", "Hind val.KM-ga", false, false, kRight, 90, "" } },
    { { "KOGUS", "KOGUS", "Kogus", true, true, kRight, 90, "" },
        { "KOGUS", "KOGUS", "Kogus", true, true, kRight, 90, "" } },
    { { "YHIK", "YHIK", "Ühik", true, false, kLeft, 64, "" },
        { "YHIK", "YHIK", "Ühik", true, false, kLeft, 64, "" } },
    { { "KOKKU", "KOKKU", "Kokku põhivaluutas", false, false, kRight, 90, "KOKKU_VAL * VAL_KURSS" },
        { "KOKKU", "KOKKU", "Kokku põhivaluutas", false, false, kRight, 90, "KOKKU_VAL * VAL_KURSS" } },
    { { "KOKKU_VAL", "KOKKU_VAL", "Kokku valuutas", false, false, kRight, 90, "HIND_VAL * KOGUS" },
        { "KOKKU_VAL", "KOKKU_VAL", "Kokku valuutas", false, false, kRight, 90, "HIND_VAL * KOGUS" } },
    { { "KOKKU_VAL_KM", "KOKKU_VAL_KM", "Kokku valuutas KM-ga", false, false, kRight, 90, "" },
        { "KOKKU_VAL_KM", "KOKKU_VAL_KM", "Kokku valuutas KM-ga", false, false, kRight, 90, "" } },
    { { "SOODUSTUS", "REA_SOODUSTUS", "Ale", true, false, kRight, 90, "SOODUSTUS" },
        { "SOODUSTUS", "REA_SOODUSTUS", "Ale", true, false, kRight, 90, "SOODUSTUS" } },
    { { "KOKKU_SOOD", "KOKKU_SOOD", "Kokku soodustusega", false, false, kRight, 90,
          "KOKKU_SOOD_VAL * VAL_KURSS" },
        { "KOKKU_SOOD", "KOKKU_SOOD", "Kokku soodustusega", false, false, kRight, 90,
            "KOKKU_SOOD_VAL * VAL_KURSS" } },
    { { "KOKKU_SOOD_VAL", "KOKKU_SOOD_VAL", "Kokku soodustusega val.", false, false, kRight, 90,
          "KOKKU_VAL * (100 - REA_SOODUSTUS) / 100" },
        { "KOKKU_SOOD_VAL", "KOKKU_SOOD_VAL", "Kokku soodustusega val.", false, false, kRight, 90,
            "KOKKU_VAL * (100 - REA_SOODUSTUS) / 100" } },
    { { "KOKKU_SOOD_VAL_KM", "KOKKU_SOOD_VAL_KM", "Kokku soodustusega val.KM-ga", false, false, kRight, 90,
          "" },
        { "KOKKU_SOOD_VAL_KM", "KOKKU_SOOD_VAL_KM", "Kokku soodustusega val.KM-ga", false, false, kRight, 90,
            "" } },
    { { "KM_MAKSUST", "KM_MAKSUST", "KM maksust.", false, false, kRight, 90, "KM_MAKSUST_VAL * VAL_KURSS" },
        { "KM_MAKSUST", "KM_MAKSUST", "KM maksust.", false, false, kRight, 90,
            "KM_MAKSUST_VAL * VAL_KURSS" } },
    { { "KM_MAKSUST_VAL", "KM_MAKSUST_VAL", "KM maksust. val.", false, false, kRight, 90, "KOKKU_SOOD_VAL" },
        { "KM_MAKSUST_VAL", "KM_MAKSUST_VAL", "KM maksust. val.", false, false, kRight, 90,
            "KOKKU_SOOD_VAL" } },
    { { "ETTEM_KM_MAKSUST", "ETTEM_KM_MAKSUST", "ETTEM_KM_MAKSUST", false, false, kRight, 90, "" },
        { "ETTEM_KM_MAKSUST", "ETTEM_KM_MAKSUST", "ETTEM_KM_MAKSUST", false, false, kRight, 90, "" } },
    { { "ETTEM_KM_MAKSUST_VAL", "ETTEM_KM_MAKSUST_VAL", "ETTEM_KM_MAKSUST_VAL", false, false, kRight, 90,
          "" },
        { "ETTEM_KM_MAKSUST_VAL", "ETTEM_KM_MAKSUST_VAL", "ETTEM_KM_MAKSUST_VAL", false, false, kRight, 90,
            "" } },
    { { "MAKSMATA_KM_MAKSUST", "MAKSMATA_KM_MAKSUST", "MAKSMATA_KM_MAKSUST", false, false, kRight, 90, "" },
        { "MAKSMATA_KM_MAKSUST", "MAKSMATA_KM_MAKSUST", "MAKSMATA_KM_MAKSUST", false, false, kRight, 90,
            "" } },
    { { "MAKSMATA_KM_MAKSUST_VAL", "MAKSMATA_KM_MAKSUST_VAL", "MAKSMATA_KM_MAKSUST_VAL", false, false, kRight,
          90, "" },
        { "MAKSMATA_KM_MAKSUST_VAL", "MAKSMATA_KM_MAKSUST_VAL", "MAKSMATA_KM_MAKSUST_VAL", false, false,
            kRight, 90, "" } },
    { { "HIND_MAX", "HIND_MAX", "HIND_MAX", false, false, kRight, 90, "" },
        { "HIND_MAX", "HIND_MAX", "HIND_MAX", false, false, kRight, 90, "" } },
    { { "HIND_MAX_VAL", "HIND_MAX_VAL", "HIND_MAX_VAL", false, false, kRight, 90, "" },
        { "HIND_MAX_VAL", "HIND_MAX_VAL", "HIND_MAX_VAL", false, false, kRight, 90, "" } },
    { { "SOETUS_SISSE", "SOETUS_SISSE", "Ostu soetus", false, false, kRight, 90, "" },
        { "SOETUS_SISSE", "SOETUS_SISSE", "Ostu soetus", false, false, kRight, 90,
            "$JAGATUD_SOETUS(ART_ID; KOGUS; KOKKU_SOOD; SOETUSE_LISAKULUD; KAUBAD_KOKKU)" } },
    { { "SOETUS_VALJA", "SOETUS_VALJA", "Müügi soetus", false, false, kRight, 90, "" },
        { "SOETUS_VALJA", "SOETUS_VALJA", "Müügi soetus", false, false, kRight, 90, "" } },
    { { "SN_NUM", "SN_NUM", "Partii/seeria", false, false, kLeft, 180, "" },
        { "SN_NUM", "SN_NUM", "Partii/seeria", false, false, kLeft, 180, "" } },
    { { "PARTII_TOOTM_AEG", "PARTII_TOOTM_AEG", "Toodetud", false, false, kLeft, 90, "" },
        { "PARTII_TOOTM_AEG", "PARTII_TOOTM_AEG", "Toodetud", false, false, kLeft, 90, "" } },
    { { "KOLBLIK_KUNI", "KOLBLIK_KUNI", "Kõlblik", false, false, kLeft, 90, "" },
        { "KOLBLIK_KUNI", "KOLBLIK_KUNI", "Kõlblik", false, false, kLeft, 90, "" } },
    { { "PARTII_LISAINFO", "PARTII_LISAINFO", "Partii lisainfo", false, false, kLeft, 90, "" },
        { "PARTII_LISAINFO", "PARTII_LISAINFO", "Partii lisainfo", false, false, kLeft, 90, "" } },
    { { "PARTII_EAN", "PARTII_EAN", "Partii EAN", false, false, kLeft, 90, "" },
        { "PARTII_EAN", "PARTII_EAN", "Partii EAN", false, false, kLeft, 90, "" } },
    { { "ART_RIIGI_KOOD_P", "ART_RIIGI_KOOD_P", "Art.päritoluriik", false, false, kLeft, 64, "" },
        { "ART_RIIGI_KOOD_P", "ART_RIIGI_KOOD_P", "Art.päritoluriik", false, false, kLeft, 64, "" } },
    { { "ISTAT_TEH_LIIK_KOOD", "ISTAT_TEH_LIIK_KOOD", "Intrastat teh.liik", false, false, kLeft, 64, "" },
        { "ISTAT_TEH_LIIK_KOOD", "ISTAT_TEH_LIIK_KOOD", "Intrastat teh.liik", false, false, kLeft, 64, "" } },
    { { "TEGEVUSALA_KOOD", "TEGEVUSALA_KOOD", "Tegevusala", false, false, kLeft, 64, "" },
        { "TEGEVUSALA_KOOD", "TEGEVUSALA_KOOD", "Tegevusala", false, false, kLeft, 64, "" } },
    { { "EMTAK_KOOD", "EMTAK_KOOD", "EMTAK", false, false, kLeft, 64, "" },
        { "EMTAK_KOOD", "EMTAK_KOOD", "EMTAK", false, false, kLeft, 64, "" } },
    { { "MM_KOOD", "MM_KOOD", "Mmkl", false, false, kLeft, 64, "" },
        { "MM_KOOD", "MM_KOOD", "Mmkl", false, false, kLeft, 64, "" } },
    { { "RIDA_LEPING_ID", "RIDA_LEPING_ID", "Leping", false, false, kLeft, 64, "" },
        { "RIDA_LEPING_ID", "RIDA_LEPING_ID", "Leping", false, false, kLeft, 64, "" } },
    { { "RIDA_LEPING_NIMI", "RIDA_LEPING_NIMI", "LepinguNimi", false, false, kLeft, 64, "" },
        { "RIDA_LEPING_NIMI", "RIDA_LEPING_NIMI", "LepinguNimi", false, false, kLeft, 64, "" } },
    { { "RIDA_PROJEKT_ID", "RIDA_PROJEKT_ID", "Projekt", false, false, kLeft, 64, "" },
        { "RIDA_PROJEKT_ID", "RIDA_PROJEKT_ID", "Projekt", false, false, kLeft, 64, "" } },
    { { "RIDA_PROJEKT_NIMI", "RIDA_PROJEKT_NIMI", "ProjektiNimi", false, false, kLeft, 64, "" },
        { "RIDA_PROJEKT_NIMI", "RIDA_PROJEKT_NIMI", "ProjektiNimi", false, false, kLeft, 64, "" } },
    { { "OBJKL_KOOD", "OBJKL_KOOD", "Obkl", false, false, kLeft, 64, "" },
        { "OBJKL_KOOD", "OBJKL_KOOD", "Obkl", false, false, kLeft, 64, "" } },
    { { "OBJKL_NIMI", "OBJKL_NIMI", "ObklNimi", false, false, kLeft, 64, "" },
        { "OBJKL_NIMI", "OBJKL_NIMI", "ObklNimi", false, false, kLeft, 64, "" } },
    { { "LISASTR2", "LISASTR2", "Lisaselgitus", true, true, kLeft, 200, "" },
        { "LISASTR2", "LISASTR2", "Lisaselgitus", true, true, kLeft, 200, "" } },
    { { "L_DOK_READ_ID", "L_DOK_READ_ID", "Dok rea ID", false, false, kRight, 35, "" },
        { "L_DOK_READ_ID", "L_DOK_READ_ID", "Dok rea ID", false, false, kRight, 35, "" } },
};

// Columns of the VAT grid: sales lines come from the rows (the rate's code,
// nothing editable), purchase lines are typed in (the rate's id).
const ColumnRow kVatColumns[] = {
    { { "KM_KOOD", "KM_KOOD", "Maksumäär", true, false, kLeft, 30, "" },
        { "KM_ID", "KM_ID", "Maksumäär", true, true, kLeft, 30, "" } },
    { { "KM_MAAR", "KM_MAAR", "Maksumäär %", false, false, kLeft, 30, "" },
        { "KM_MAAR", "KM_MAAR", "Maksumäär %", false, false, kLeft, 30, "" } },
    { { "ALUNE_SUMMA", "ALUNE_SUMMA", "Maksustatav", true, false, kRight, 90, "" },
        { "ALUNE_SUMMA", "ALUNE_SUMMA", "Maksustatav", true, true, kRight, 90, "" } },
    { { "MAKSU_SUMMA", "MAKSU_SUMMA", "Maksusumma", true, false, kRight, 90, "" },
        { "MAKSU_SUMMA", "MAKSU_SUMMA", "Maksusumma", true, true, kRight, 90, "" } },
    { { "KM_NIMI", "KM_NIMI", "Nimi", true, false, kLeft, 200, "" },
        { "KM_NIMI", "KM_NIMI", "Nimi", true, true, kLeft, 200, "" } },
    { { "ETTEM_ALUNE_SUMMA", "ETTEM_ALUNE_SUMMA", "Ettem.maksust", false, false, kRight, 90, "" },
        { "ETTEM_ALUNE_SUMMA", "ETTEM_ALUNE_SUMMA", "Ettem.maksust", false, false, kRight, 90, "" } },
    { { "ETTEM_MAKSU_SUMMA", "ETTEM_MAKSU_SUMMA", "Ettem.maksusumma", false, false, kRight, 90, "" },
        { "ETTEM_MAKSU_SUMMA", "ETTEM_MAKSU_SUMMA", "Ettem.maksusumma", false, false, kRight, 90, "" } },
    { { "MAKSMATA_ALUNE_SUMMA", "MAKSMATA_ALUNE_SUMMA", "Maksmata maksust", false, false, kRight, 90, "" },
        { "MAKSMATA_ALUNE_SUMMA", "MAKSMATA_ALUNE_SUMMA", "Maksmata maksust", false, false, kRight, 90,
            "" } },
    { { "MAKSMATA_MAKSU_SUMMA", "MAKSMATA_MAKSU_SUMMA", "Maksmata maksusumma", false, false, kRight, 90, "" },
        { "MAKSMATA_MAKSU_SUMMA", "MAKSMATA_MAKSU_SUMMA", "Maksmata maksusumma", false, false, kRight, 90,
            "" } },
};

// Columns of the extra-cost grid; the purchase variant reads the cost
// document's name and amount.
const ColumnRow kExtraCostColumns[] = {
    { { "KULUDOK_ID", "KULUDOK_ID", "Dok.id", false, false, kRight, 40, "" },
        { "KULUDOK_ID", "KULUDOK_ID", "Dok.id", false, false, kRight, 40, "" } },
    { { "LISA_DOK_TEG_NIMI", "LISA_DOK_TEG_NIMI", "Dokumendi nimi", true, false, kRight, 70, "" },
        { "LISA_DOK_TEG_NIMI", "LISA_DOK_TEG_NIMI", "Dokumendi nimi", true, false, kRight, 70,
            "SELECT DOK_TEG_NIMI FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = <#KULUDOK_ID#>" } },
    { { "KULUDOK_LISAKULUD_KOKKU", "KULUDOK_LISAKULUD_KOKKU", "DokSumma", true, false, kRight, 40, "" },
        { "KULUDOK_LISAKULUD_KOKKU", "KULUDOK_LISAKULUD_KOKKU", "DokSumma", true, false, kRight, 40,
            "SELECT SOETUSE_LISAKULUD FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = <#KULUDOK_ID#>" } },
    { { "LISA_SOETUSE_LISAKULUD", "LISA_SOETUSE_LISAKULUD", "Summa", true, true, kRight, 40, "" },
        { "LISA_SOETUSE_LISAKULUD", "LISA_SOETUSE_LISAKULUD", "Summa", true, true, kRight, 40,
            "KULUDOK_LISAKULUD_KOKKU" } },
};

// The sales VAT grid sums the rows by rate.
const char *const kSalesVatSql[] = {
    "SELECT SUM(L_DOK_READ.KM_MAKSUST_VAL) AS ALUNE_SUMMA, L_DOK_READ.KM_ID,L_DOK_READ.L_DOK_HEAD_ID,",
    "NULL AS L_DOK_KM_ID, CAST(SUM(L_DOK_READ.KM_MAKSUST_VAL * KM_MAARAD.MAAR / 100) AS NUMERIC(18,4)) AS "
    "MAKSU_SUMMA,",
    "SUM(L_DOK_READ.ETTEM_KM_MAKSUST_VAL) AS ETTEM_ALUNE_SUMMA,",
    "CAST(SUM(L_DOK_READ.ETTEM_KM_MAKSUST_VAL * KM_MAARAD.MAAR / 100) AS NUMERIC(18,4)) AS "
    "ETTEM_MAKSU_SUMMA,",
    "SUM(L_DOK_READ.MAKSMATA_KM_MAKSUST_VAL) AS MAKSMATA_ALUNE_SUMMA,",
    "CAST(SUM(L_DOK_READ.MAKSMATA_KM_MAKSUST_VAL * KM_MAARAD.MAAR / 100) AS NUMERIC(18,4)) AS "
    "MAKSMATA_MAKSU_SUMMA,",
    "KM_MAARAD.KOOD AS KM_KOOD, KM_MAARAD.NIMI AS KM_NIMI, KM_MAARAD.MAAR AS KM_MAAR",
    "FROM L_DOK_READ JOIN KM_MAARAD ON KM_MAARAD.KM_ID = L_DOK_READ.KM_ID",
    "WHERE L_DOK_READ.L_DOK_HEAD_ID = <#L_DOK_HEAD_ID#>",
    "GROUP BY L_DOK_READ.KM_ID,L_DOK_READ.L_DOK_HEAD_ID,KM_MAARAD.KOOD,KM_MAARAD.NIMI,KM_MAARAD.MAAR",
};

// Head fields of a cash document in list order; no formulas.
const CashField kCashHead[] = {
    { "DOK_TYYP_KOOD", "Dok. tüüp", true, false },
    { "TEH_LIIK_KOOD", "Tehinguliik", true, false },
    { "DOK_NR", "Dok. nr.", true, false },
    { "DOK_SEERIA", "Dok. seeria", true, false },
    { "DOK_KUUP", "Kuupäev", true, true },
    { "PART_ID", "Partner", true, true },
    { "LAHTE_KASSA", "Lähtekassa", true, true },
    { "SIHT_KASSA", "Sihtkassa", true, true },
    { "VAL_KOOD", "Valuuta", true, true },
    { "SUMMA", "Summa", true, true },
    { "SELGITUS", "Selgitus", true, true },
    { "VERSIOON", "Versioon", true, false },
    { "STATE", "Seisund", true, false },
    { "MADE", "Koostatud", true, false },
    { "MADE_BY", "Koostaja", true, false },
    { "DELETED", "Kustutatud", true, false },
    { "DELETED_BY", "Kustutaja", true, false },
    { "KANDE_HEAD_ID", "Kanne finantsis", true, false },
    { "SEOTUD_L_DOK", "Alusdokument", true, false },
    { "SULARAHA", "On sularaha", true, false },
    { "VIITENUMBER", "Viitenumber", true, true },
    { "KREDITEERITUD_ID", "Krediteeriv dok.", false, false },
    { "MAKSUSTAMIS_KUUP", "Maksustamiskuupäev", false, false },
};

// Finds the values that hold for one head field in the wanted kind of document. The result refers
// to an entry of a constant table, either the row itself or a half of its variant pair, so nothing
// is copied and the reference stays valid as long as the program runs.
const HeadField &bfHeadField(const HeadField &row, bool sales)
{
    // The label alone decides. A variant pair added for a row that still has its label would have
    // no effect: the row's label, flags and formula must give way to null, false and null first.
    if (row.label) return row;
    // Compares the characters, since equal literals need not share one address. The first pair
    // with the name wins, so a name should stand in the table once.
    for (const HeadVariant &variant : kWarehouseHeadVariants)
        if (std::strcmp(variant.name, row.name) == 0) return sales ? variant.sales : variant.purchase;
    return row; // unreachable: every row without a label has its variants
}

// The array is taken by reference, which lets the compiler deduce the row count N. A table can
// grow without a count to adjust, but a mere pointer to rows is not accepted.
template <size_t N> void bfDefineColumns(TGridDesc &grid, const ColumnRow (&rows)[N], bool sales)
{
    // Columns are defined in table order, so moving a row in a table moves the column.
    for (const ColumnRow &row : rows) {
        // The whole half is chosen at once. For HIND_VAL this gives sales a formula with
        // $ART_MYYGI_HIND and purchase an empty one, where the price has to be entered.
        const ColumnValues &c = sales ? row.sales : row.purchase;
        // Looked up by the field name, so the row discount (system name
        // REA_SOODUSTUS) is added beside a head field of the field's name.
        grid.DefineColumn(bfText(c.fieldName), bfText(c.label), bfText(c.sysName), c.shown, c.editable,
            c.align, c.width, false, bfText(c.formula), false);
    }
}

} // namespace

// Replaces the form's definitions with the built-in ones. The document kind affects field flags
// and formulas, the source of the VAT lines and the use of the extra-cost grid, while the set of
// head fields and grids is the same for both.
void LDokForm::MakeDefault(int direction)
{
    // There is no check of the value: whatever is not kWarehouseFormSales gets the purchase
    // layout.
    const bool sales = direction == kWarehouseFormSales;
    // Comes first, because everything after it adds to the form. The qualified name makes this a
    // direct call, so an override in a derived class would not run here.
    LDokForm::Clear();
    // The rate is a variable and not a head field, yet formulas in the head and in the rows
    // multiply by it. Its own formula needs VAL_KOOD, DOK_KUUP and PVAL_KOOD, so these fields must
    // stay in the head table, though PVAL_KOOD is hidden.
    AddVariable(QStringLiteral("VAL_KURSS"), 2, QStringLiteral("$VAL_KURSS(VAL_KOOD; DOK_KUUP; PVAL_KOOD)"));
    // Payment fields among these rows depend on each other. With a total of 42, no prepayment and
    // 50 paid, KLIENDILE_TAGASI_VAL is MIN(50 - 42; 50) = 8 and DOK_TASUMISELE_KUULUB_VAL is 42 -
    // (50 - 8) - 0 = 0. When a prepayment of 60 exceeds the total, the MIN caps the change at the
    // 50 paid.
    for (const HeadField &row : kWarehouseHead) {
        // From here on f is used, not row: a row with variants has no label or formula of its own,
        // and its flags are false.
        const HeadField &f = bfHeadField(row, sales);
        // The name is passed twice, once for the control and once for the field it shows.
        DefineControl(bfText(f.name), bfText(f.label), bfText(f.name), f.shown, f.editable, false,
            bfText(f.formula), false);
    }

    // The pointer is used just to fill in the new grid and is not deleted here. The second text
    // names the table behind the grid, which the sales VAT query also reads.
    TGridDesc *rows = DefineGrid(QStringLiteral("Dokumendi read"), QStringLiteral("L_DOK_READ"));
    rows->TableCaption = QStringLiteral("Dokumendi read");
    // Visible and enabled for both kinds of document, unlike the two grids below, which depend on
    // the direction.
    rows->GridIsVisible = true;
    rows->GridEnabled = true;
    // Which cells can be edited is still decided column by column: YHIK, for one, is shown but
    // stays closed although the grid is enabled.
    bfDefineColumns(*rows, kRowColumns, sales);

    // The caption has a letter outside ASCII and is converted from UTF-8, like the labels in the
    // tables.
    TGridDesc *vat = DefineGrid(QString::fromUtf8("Käibemaksud"), QStringLiteral("L_DOK_KM"));
    vat->TableCaption = QString::fromUtf8("Käibemaksud");
    vat->GridIsVisible = true;
    // Sales VAT lines are summed from the rows; purchase VAT lines are typed in.
    vat->GridEnabled = !sales;
    // The query's aliases must match the field names in the sales half of kVatColumns. Two rows
    // with the same rate of 20 and bases of 30 and 70 come out as one line, with ALUNE_SUMMA 100
    // and MAKSU_SUMMA 20. The inner join leaves out rows without a known KM_ID. For purchase no
    // query is set, and the head's KAIBEMAKS_VAL sums MAKSU_SUMMA from L_DOK_KM instead.
    if (sales)
        for (const char *line : kSalesVatSql)
            vat->SQL << bfText(line);
    // The flags agree with GridEnabled above: no sales column is editable, while the purchase half
    // opens the rate, the base, the tax and the name.
    bfDefineColumns(*vat, kVatColumns, sales);

    // Defined for sales as well, with all its columns, but neither visible nor enabled there. Code
    // that looks for the grid by name finds it in both layouts.
    TGridDesc *extra = DefineGrid(QStringLiteral("Lisakulud"), QStringLiteral("L_LISA_KULUD"));
    extra->TableCaption = QStringLiteral("Lisakulud");
    extra->GridIsVisible = !sales;
    // Enabled together with being visible, so a hidden grid takes no input.
    extra->GridEnabled = !sales;
    // In the purchase half the hidden KULUDOK_ID drives the rest: the document's name and its cost
    // sum are selected by it, and the sum becomes the proposal for LISA_SOETUSE_LISAKULUD. A cost
    // document of 80 proposes 80, and the amount can be edited, for instance to charge just part
    // of it here.
    bfDefineColumns(*extra, kExtraCostColumns, sales);
}

// The cash form has one layout whatever the direction of the money: LAHTE_KASSA and SIHT_KASSA are
// both shown and editable. No grids and no variables are defined.
void RDokForm::MakeDefault()
{
    // As in the warehouse form, this must precede the definitions and is bound to this class by
    // the qualified name.
    RDokForm::Clear();
    // Two of the fields, KREDITEERITUD_ID and MAKSUSTAMIS_KUUP, are neither shown nor editable but
    // are still defined, so the form knows them. The empty QString stands where the warehouse form
    // passes a formula.
    for (const CashField &f : kCashHead)
        DefineControl(
            bfText(f.name), bfText(f.label), bfText(f.name), f.shown, f.editable, false, QString(), false);
}
