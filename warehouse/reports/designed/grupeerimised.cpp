/*
 * Holds the fixed tables that describe how stock and cash reports can be grouped, filtered and
 * summed. The rows are plain data: column names, tables, aliases and join keys as text, from which
 * a query can be put together. The tables are built on first use and handed out as const
 * references. The stock tables have one changeable entry each, the "Artikliklass" key, which
 * SetArtKontKlassKey writes into both. Row positions carry meaning, since bases refer to one
 * another by index and that setter finds its rows by index.
 */
#include "warehouse/reports/designed/grupeerimised.h"

namespace
{

// Zero-based position of "Artikliklass" in laoAlused, where "Ei kasuta" is 0. A row inserted or
// removed above it shifts the position, and SetArtKontKlassKey would then overwrite the key of
// another basis.
constexpr int kArtKontKlassBasis = 30;
// Zero-based position of ART_KONT_KLASS in laoParams, counted from LADU as 0; it has to move
// together with that row.
constexpr int kArtKontKlassParam = 13;

QString u(const char *text)
{
    // The captions hold letters outside ASCII, as in "Artikli KN-ühik", so the literals are read
    // as UTF-8.
    return QString::fromUtf8(text);
}

// Makes one basis row from literals. The trailing defaults suit a basis that needs no table in
// between; a basis reached through another table fills the via arguments, and required names the
// index of a basis whose joins must come first.
AruGruppAlus alus(const char *caption, const char *link, const char *key, const char *names,
    const char *table, const char *alias, int keyType, const char *via = "", const char *viaAlias = "",
    const char *viaLink = "", const char *viaKey = "", int required = 0)
{
    // The values are matched to the fields of AruGruppAlus by position, so a change in the order
    // of the struct has to be repeated here.
    return AruGruppAlus { u(caption), u(link), u(key), u(names), u(table), u(alias), keyType, u(via),
        u(viaAlias), u(viaLink), u(viaKey), required };
}

// The stock bases, changeable for the sake of SetArtKontKlassKey. "Artikligrupp" shows a way
// through a second table: ART_ID leads to ARTIKKEL, whose ART_G_ID leads to ART_GRUPP. The two
// bases with required 22 use the alias DOK_PART_KOHT in their COALESCE, and row 22,
// "Partn.tegevuskoht", is the one that brings in that alias, so its index must stay 22. "Ladu" and
// "Realisatsiooniladu" differ in caption alone, so their columns cannot tell them apart.
std::vector<AruGruppAlus> &laoAlused()
{
    // In the batch key the prefix stands inside COALESCE, so a null part drops out together with
    // its prefix instead of making the whole key null. Article 5 with serial number A1 and no
    // dates gives "5 P:A1".
    static std::vector<AruGruppAlus> rows {
        alus("Ei kasuta", "", "", "", "", "", 0),
        alus("Tehingud eraldi", "L_DOK_HEAD_ID", "L_DOK_HEAD_ID",
            "L_DOK_HEAD.DOK_KUUP, L_DOK_HEAD.DOK_TEG_NR, L_DOK_HEAD.DOK_TEG_NIMI", "L_DOK_HEAD", "", 0),
        alus("Artikkel", "ART_ID", "ART_ID", "ARTIKKEL.ART_SAILIVUSAEG, ARTIKKEL.YHIK, ARTIKKEL.NIMI",
            "ARTIKKEL", "", 1),
        alus("Artikligrupp", "ART_ID", "ART_G_ID", "NIMI", "ART_GRUPP", "", 0, "ARTIKKEL", "", "ART_ID",
            "ART_G_ID"),
        alus("Artikli alamgrupp", "ART_ID", "ART_SUB_ID", "NIMI", "ART_ALAMGRUPP", "", 0, "ARTIKKEL", "",
            "ART_ID", "ART_SUB_ID"),
        alus("Artikli hankija", "ART_ID", "PART_ID", "NIMI", "PARTNER", "ART_PARTN", 0, "ART_HANKIJAD", "",
            "ART_ID", "PART_ID"),
        alus("Ladu", "LAHTE_LADU;SIHT_LADU", "OMA_LADU_ID", "NIMI", "OMA_LADU", "", 0),
        alus("Partner", "PART_ID", "PART_ID", "FULL_NAME", "PARTNER", "DOK_PARTNER", 0),
        alus("Agent (tegevuskoht/partner)", "PART_ID", "PART_ID", "NIMI", "PARTN_AGENDID", "PARTN_AGENT", 0,
            "PARTNER", "DOK_PARTNER", "PART_ID", "COALESCE(DOK_PART_KOHT.AGENT_ID, DOK_PARTNER.AGENT_ID)",
            22),
        alus("Artikli KM", "KM_ID", "KM_ID", "NIMI", "KM_MAARAD", "", 0),
        alus("Dokumenditüüp", "DOK_TYYP_KOOD", "DOK_TYYP_KOOD", "DOK_TYYP_NIMI", "DOK_TYYP", "", 1),
        alus("Tehinguliik", "TEH_LIIK_KOOD", "TEH_LIIK_KOOD", "TEH_LIIK_NIMI", "TEH_LIIK", "", 1),
        alus("Leping", "L_DOK_HEAD_ID", "LEPING_ID", "NIMI", "LEPING", "LEP", 0, "L_DOK_HEAD", "",
            "L_DOK_HEAD_ID", "COALESCE(L_DOK_READ.RIDA_LEPING_ID, L_DOK_HEAD.LEPING_ID)"),
        alus("Projekt", "L_DOK_HEAD_ID", "PROJEKT_ID", "NIMI", "PROJEKT", "PROJ", 0, "L_DOK_HEAD", "",
            "L_DOK_HEAD_ID", "COALESCE(L_DOK_READ.RIDA_PROJEKT_ID, L_DOK_HEAD.PROJEKT_ID)"),
        alus("Hinnakiri", "L_DOK_HEAD_ID", "HK_ID", "NIMI", "HK_PAIS", "", 0, "L_DOK_HEAD", "",
            "L_DOK_HEAD_ID", "HK_ID"),
        alus("Valuuta", "L_DOK_HEAD_ID", "VAL_KOOD", "NIMI", "VALUUTAD", "", 1, "L_DOK_HEAD", "",
            "L_DOK_HEAD_ID", "VAL_KOOD"),
        alus("Agent (dokumendilt)", "L_DOK_HEAD_ID", "PART_ID", "NIMI", "PARTN_AGENDID", "DOK_AGENT", 0,
            "L_DOK_HEAD", "", "L_DOK_HEAD_ID", "AGENT_ID"),
        // The batch key is built in the row table itself, so nothing is joined.
        alus("Partii / seeria", "",
            "L_DOK_READ.ART_ID || COALESCE(' P:' || L_DOK_READ.SN_NUM, '') || COALESCE(' T:'|| "
            "L_DOK_READ.PARTII_TOOTM_AEG, '') || COALESCE(' Kk:'|| L_DOK_READ.KOLBLIK_KUNI, '')",
            "L_DOK_READ.ART_ID, L_DOK_READ.KOLBLIK_KUNI, L_DOK_READ.PARTII_TOOTM_AEG, L_DOK_READ.SN_NUM", "",
            "", 1),
        alus("Artikli CN-kood", "ART_ID", "CN8", "NIMI", "CN8_KOOD", "", 1, "ARTIKKEL", "", "ART_ID", "CN8"),
        alus("Partnerigrupp", "PART_ID", "PART_G_KOOD", "PART_G_NIMI", "PART_GRUPP", "PART_G", 1, "PARTNER",
            "DOK_PARTNER", "PART_ID", "PART_G_KOOD"),
        alus("Partnerigrupi alamgrupp", "PART_ID", "PART_SUB_KOOD", "PART_SUB_NIMI", "PART_ALAMGRUPP",
            "PART_SUB", 1, "PARTNER", "DOK_PARTNER", "PART_ID", "PART_SUB_KOOD"),
        alus("Riik (tegevuskoht/partner)", "PART_ID",
            "COALESCE(DOK_PART_KOHT.RIIGI_KOOD, DOK_PARTNER.RIIGI_KOOD)", "", "PARTNER", "DOK_PARTNER", 1,
            "PARTNER", "DOK_PARTNER", "PART_ID", "PART_ID", 22),
        alus("Partn.tegevuskoht", "L_DOK_HEAD_ID", "PART_KOHT_ID",
            "COALESCE(DOK_PART_KOHT.NIMI, DOK_PART_KOHT.AADR)", "PARTNER_KOHT", "DOK_PART_KOHT", 0,
            "L_DOK_HEAD", "", "L_DOK_HEAD_ID", "PART_KOHT_ID"),
        alus("Partn.omandivorm", "PART_ID", "COALESCE(DOK_PARTNER.PREFIKS, DOK_PARTNER.OMVORM)",
            "COALESCE(DOK_PARTNER.PREFIKS, DOK_PARTNER.OMVORM)", "PARTNER", "DOK_PARTNER", 1, "PARTNER",
            "DOK_PARTNER", "PART_ID", "PART_ID"),
        alus("Mmkl", "MM_KOOD", "MM_KOOD", "MM_NIMI", "MYYGIMAKSUD", "", 1),
        alus("Agent (artikli juurest)", "ART_ID", "PART_ID", "NIMI", "PARTN_AGENDID", "ART_AGENT", 1,
            "ARTIKKEL", "", "ART_ID", "AGENT_ID"),
        alus("Realisatsiooniladu", "LAHTE_LADU;SIHT_LADU", "OMA_LADU_ID", "NIMI", "OMA_LADU", "", 0),
        alus(
            "Artikli KN-ühik", "ART_ID", "KN_YHIK_KOOD", "", "ARTIKKEL", "", 1, "ARTIKKEL", "", "ART_ID", ""),
        alus("Artikli lisagrupp 2", "ART_ID", "ART_G_ID_2", "NIMI", "ART_GRUPP_2", "", 1, "ARTIKKEL", "",
            "ART_ID", "ART_G_ID_2"),
        alus("Artikli lisagrupp 3", "ART_ID", "ART_G_ID_3", "NIMI", "ART_GRUPP_3", "", 1, "ARTIKKEL", "",
            "ART_ID", "ART_G_ID_3"),
        alus("Artikliklass", "ART_ID", "ART_KONT_KLASS_ID", "", "ARTIKKEL", "", 0, "ARTIKKEL", "", "ART_ID",
            ""),
    };
    return rows;
}

// Makes one parameter row from literals. dataType is the type of the value asked for, lookup is 0
// where no finder is offered, and quoted is 1 where the filter value is text or a date. The table
// arguments stay empty when the column is filtered without a further table.
AruParamDef param(const char *name, const char *caption, int dataType, int lookup, const char *columns,
    int quoted, const char *table = "", const char *alias = "", const char *tableLink = "",
    const char *reportLinks = "")
{
    // The struct takes the report's link columns before the table's own, the reverse of this
    // function's arguments. Both are strings, so a swap would compile and show up only in rows
    // where they differ.
    return AruParamDef { u(name), vtText, u(caption), dataType, lookup, u(columns), quoted, u(table),
        u(alias), u(reportLinks), u(tableLink) };
}

// The stock parameters, changeable like laoAlused. PAGENT, LEPING and PROJEKT give an alias but no
// table; the aliases PARTN_AGENT, LEP and PROJ are the ones bases 8, 12 and 13 give to their
// tables, so a renamed alias has to be changed in both places.
std::vector<AruParamDef> &laoParams()
{
    static std::vector<AruParamDef> rows {
        param("LADU", "Ladu", vtText, kLaoLookupKind, "LAHTE_LADU;SIHT_LADU", 0),
        param("PARTNER", "Partner", vtText, 14, "PART_ID", 0),
        param("PART_KOHT", "Partneri tegevuskoht", vtText, 18, "PART_KOHT_ID", 0, "L_DOK_HEAD", "",
            "L_DOK_HEAD_ID", "L_DOK_HEAD_ID"),
        param("PARTGR", "Partnerigrupp", vtText, 68, "PART_G_KOOD", 1, "PARTNER", "DOK_PARTNER", "PART_ID",
            "PART_ID"),
        param("PARTSUB", "Partnerigrupi allgrupp", vtText, 69, "PART_SUB_KOOD", 1, "PARTNER", "DOK_PARTNER",
            "PART_ID", "PART_ID"),
        param("PAGENT", "Partneri agent", vtText, 15, "PART_ID", 0, "", "PARTN_AGENT"),
        param("ARTIKKEL", "Artikkel", vtText, 9, "ART_ID", 1),
        param("ART_SN_NUM", "Seerianumber (partii)", vtText, 0, "SN_NUM", 1),
        param("ART_KOLBLIK_KUNI", "Partii säilivusaeg", vtDate, 0, "KOLBLIK_KUNI", 1),
        param("ART_GRUPP", "Artikligrupp", vtText, 10, "ART_G_ID", 0, "ARTIKKEL", "", "ART_ID", "ART_ID"),
        param("ART_ALL_GRUPP", "Artikli alamgrupp", vtText, 11, "ART_SUB_ID", 0, "ARTIKKEL", "", "ART_ID",
            "ART_ID"),
        param("ART_GRUPP_2", "Artikli lisagrupp 2", vtText, 94, "ART_G_ID_2", 0, "ARTIKKEL", "", "ART_ID",
            "ART_ID"),
        param("ART_GRUPP_3", "Artikli lisagrupp 3", vtText, 95, "ART_G_ID_3", 0, "ARTIKKEL", "", "ART_ID",
            "ART_ID"),
        param("ART_KONT_KLASS", "Artikliklass", vtText, 96, "ART_KONT_KLASS_ID", 0, "ARTIKKEL", "", "ART_ID",
            "ART_ID"),
        param("ART_HANKIJA", "Artikli hankija", vtText, 14, "PART_ID", 0, "ART_HANKIJAD", "", "ART_ID",
            "ART_ID"),
        param("AAGENT", "Artikli agent", vtText, 15, "AGENT_ID", 0, "ARTIKKEL", "", "ART_ID", "ART_ID"),
        param("AGENT", "Dokumendi koostanud agent", vtText, 15, "AGENT_ID", 0, "L_DOK_HEAD", "",
            "L_DOK_HEAD_ID", "L_DOK_HEAD_ID"),
        param("LEPING", "Leping", vtText, 6, "LEPING_ID", 0, "", "LEP"),
        param("PROJEKT", "Projekt", vtText, 7, "PROJEKT_ID", 0, "", "PROJ"),
        param("HINNAKIRI", "Hinnakiri", vtText, 16, "HK_ID", 0, "L_DOK_HEAD", "", "L_DOK_HEAD_ID",
            "L_DOK_HEAD_ID"),
        param("VALUUTA", "Valuuta", vtText, 4, "VAL_KOOD", 1, "L_DOK_HEAD", "", "L_DOK_HEAD_ID",
            "L_DOK_HEAD_ID"),
        param("TARNE_T", "Tarnetingimus", vtText, 20, "TARNE_T_ID", 0, "L_DOK_HEAD", "", "L_DOK_HEAD_ID",
            "L_DOK_HEAD_ID"),
        param("DOK_TYYP_KOOD", "Dok.tüüp", vtText, 80, "DOK_TYYP_KOOD", 1),
        param("TEH_LIIK_KOOD", "Teh.liik", vtText, 56, "TEH_LIIK_KOOD", 1),
    };
    return rows;
}

} // namespace

// A view of the live table: a reference kept by a caller shows a key set later, and it stays valid
// because rows are never added or removed.
const std::vector<AruGruppAlus> &LaoGrupeerimisAlused()
{
    return laoAlused();
}

const std::vector<AruGruppAlus> &KassaGrupeerimisAlused()
{
    // No cash basis goes through a second table, and nothing changes these rows after they are
    // built, so unlike the stock table this one is const.
    static const std::vector<AruGruppAlus> rows {
        alus("Ei kasuta", "", "", "", "", "", 0),
        alus("Tehingud, ei grupeeri", "R_DOK_HEAD_ID", "R_DOK_HEAD_ID", "R_DOK.DOK_KUUP, R_DOK.SELGITUS", "",
            "", 0),
        alus("Kassa", "LAHTE_KASSA;SIHT_KASSA", "KASSA_ID", "KASSA_NIMI", "OMA_KASSAD", "", 0),
        alus("Partner", "PART_ID", "PART_ID", "NIMI", "PARTNER", "DOK_PARTNER", 0),
        alus("Dokumenditüüp", "DOK_TYYP_KOOD", "DOK_TYYP_KOOD", "DOK_TYYP_NIMI", "DOK_TYYP", "", 1),
        alus("Tehinguliik", "TEH_LIIK_KOOD", "TEH_LIIK_KOOD", "TEH_LIIK_NIMI", "TEH_LIIK", "", 1),
        alus("Valuuta", "VAL_KOOD", "VAL_KOOD", "NIMI", "VALUUTAD", "", 1),
    };
    return rows;
}

const std::vector<AruSumSuffix> &AruSumSuffixes()
{
    // Within a direction the rows run 1, 2, 3, 5, 4, so a suffix has to be found by its PeriodKind
    // and not by position: the fourth row is kind 5, "_SISSE_ALGUSEST". Direction 2 with kind 3
    // gives "_VALJA_LOPUKS".
    static const std::vector<AruSumSuffix> rows {
        { 1, 1, "_SISSE_ALGUSEKS" },
        { 1, 2, "_SISSE_PERIOODIL" },
        { 1, 3, "_SISSE_LOPUKS" },
        { 1, 5, "_SISSE_ALGUSEST" },
        { 1, 4, "_SISSE_LOPUST" },
        { 2, 1, "_VALJA_ALGUSEKS" },
        { 2, 2, "_VALJA_PERIOODIL" },
        { 2, 3, "_VALJA_LOPUKS" },
        { 2, 5, "_VALJA_ALGUSEST" },
        { 2, 4, "_VALJA_LOPUST" },
    };
    return rows;
}

const std::vector<AruParamDef> &LaoAruParamDefs()
{
    return laoParams();
}

const std::vector<AruParamDef> &KassaAruParamDefs()
{
    // Each column here is filtered without a further table, so the table and link arguments keep
    // their empty defaults. The cash desk has two columns, source and target, in one text
    // separated by ";".
    static const std::vector<AruParamDef> rows {
        param("KASSA", "Kassa", vtText, kKassaLookupKind, "LAHTE_KASSA;SIHT_KASSA", 0),
        param("PARTNER", "Partner", vtText, 14, "PART_ID", 0),
        param("VALUUTA", "Valuuta", vtText, 4, "VAL_KOOD", 1),
        param("DOK_TYYP_KOOD", "Dok.tüüp", vtText, 80, "DOK_TYYP_KOOD", 1),
        param("TEH_LIIK_KOOD", "Teh.liik", vtText, 56, "TEH_LIIK_KOOD", 1),
    };
    return rows;
}

// Reads the basis copy; the parameter's copy holds the same text from the start,
// ART_KONT_KLASS_ID, and after each set.
const QString &ArtKontKlassKey()
{
    return laoAlused()[kArtKontKlassBasis].KeyColumn;
}

// The basis row and the parameter are two copies kept equal: the query
// builder reads each from its own table.
void SetArtKontKlassKey(const QString &key)
{
    // Cut once, before either table is written, so both get the same text: a key of 320 characters
    // is stored as its first 300. The separate copy also keeps the call correct when key is the
    // reference returned by ArtKontKlassKey.
    const QString text = key.left(kArtKontKlassKeyMax);
    laoAlused()[kArtKontKlassBasis].KeyColumn = text;
    laoParams()[kArtKontKlassParam].FilterColumns = text;
}
