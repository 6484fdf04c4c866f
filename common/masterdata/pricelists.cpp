/*
 * Sets up and drives the editing of price lists: heads, the ordered rules under each head, and the
 * resulting article prices. Build wires SQL and event handlers to the datasets; rules and prices
 * are details of the current head, so both follow it through HK_ID. Head handlers fill defaults
 * and check a row before it is stored, then reopen the lookups that show list names. A new rule
 * gets its order in two steps, worked out before the insert and written after it. Typed prices,
 * net or with VAT, end as a net price marked as hand-written, from which the VAT price is derived
 * again.
 */
#include "common/masterdata/pricelists.h"

#include "common/dbcore/finance.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/warehouses.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/scopeguard.h"

using finance::MakeEditable;

namespace
{

// The columns of HK_PAIS itself, given to MakeEditable for the heads. The joined ASENDUS_HK_NIMI
// is left out because it belongs to the replacing list's row, not to the one being edited.
const char *const PriceListColumns
    = "HK_ID,NIMI,VAL_KOOD,KASUTA_VAIKIMISI,VAIKIMISI_SOODUS,HK_KASUTUSEL_ALATES,"
      "HK_KASUTUSEL_KUNI,ASENDUS_HK_ID,ASENDUS_HK_ALATES,ART_AVALIK_FILT,"
      "BAASHIND_ALLIKAS,FIX_HIND,YMARDA,ARVUTATUD";

// Serves both as the select list of the rules and as their editable columns, so a column added
// here reaches both.
const char *const PriceRuleColumns
    = "HK_KIR_ID,HK_ID,JARJEKORD,ART_KOOD_FILT,GRUP_FILT,ALAMG_FILT,HANKJA_FILTER,"
      "HINNA_FILTER,YHIKU_FILTER,BAAS_ART_FILT,TUNNUS_SONA,KOEF,VALEM";

// Net prices are kept with four decimals: a computed price is compared and
// stored as the column holds it.
double priceAtScale(double price)
{
    // For example, 1.23456 becomes 1.2346.
    return RoundTo(price, 0.0001);
}

} // namespace

// --- heads --------------------------------------------------------------------------------

void TPriceListsModule::quHKPaisNewRecord(db::DataSet &dataSet)
{
    // The key is set as soon as the row is created, so BeforePost can compare ASENDUS_HK_ID with
    // it even for a head that is not stored yet.
    db::AssignGeneratedKey(dataSet, QStringLiteral("HK_ID"), QStringLiteral("HK_ID_GEN"));
    const auto set = [&dataSet](const char *column, int value) {
        dataSet.FieldByName(QLatin1String(column))->setAsInteger(value);
    };
    dataSet.FieldByName(QStringLiteral("VAL_KOOD"))
        ->setAsString(dm->Main->GetBaseCurrency(QDate::currentDate()));
    set("KASUTA_VAIKIMISI", 0);
    set("VAIKIMISI_SOODUS", 0);
    set("ART_AVALIK_FILT", 1);
    set("BAASHIND_ALLIKAS", 0);
    set("FIX_HIND", 1);
    set("YMARDA", 0);
}

// Works at the moment the flag is edited: switching a list to default takes away its fixed prices
// at once, so the user sees FIX_HIND change before posting. Clearing the flag leaves FIX_HIND as
// it is.
void TPriceListsModule::quHKPaisKASUTA_VAIKIMISIChange(db::Field &field)
{
    if (field.AsInteger() > 0) field.dataSet()->FieldByName(QStringLiteral("FIX_HIND"))->setAsInteger(0);
}

void TPriceListsModule::quHKPaisBeforePost(db::DataSet &dataSet)
{
    // Both checks that throw come before the row is stored, so a refused head stays in editing
    // with the user's values.
    if (db::col::integer(dataSet, "KASUTA_VAIKIMISI") == 1
        && db::col::integer(dataSet, "VAIKIMISI_SOODUS") == 1)
        throw EAppError(_(QStringLiteral("Vaikimisi hinnakiri ja soodushinnakiri peavad olema erinevad")));

    db::Field *replacement = dataSet.FieldByName(QStringLiteral("ASENDUS_HK_ID"));
    db::Field *replacedFrom = dataSet.FieldByName(QStringLiteral("ASENDUS_HK_ALATES"));
    // The replacement and its start date go together. Without a replacing list a leftover date is
    // cleared silently, while a replacing list without a date is refused.
    if (replacement->IsNull()) {
        if (!replacedFrom->IsNull()) replacedFrom->Clear();
    } else {
        if (replacement->AsInteger() == dataSet.FieldByName(QStringLiteral("HK_ID"))->AsInteger())
            throw EAppError(_(QStringLiteral("Hinnakirja ei saa iseendaga asendada")));
        if (replacedFrom->IsNull())
            throw EAppError(_(QStringLiteral("Hinnakirja asendamise alguskuupäev vajalik")));
    }

    // Unlike KASUTA_VAIKIMISI, which acts on change, this flag is enforced at post: a default
    // discount list is stored with FIX_HIND 0 whatever was chosen in the row.
    if (db::col::integer(dataSet, "VAIKIMISI_SOODUS") == 1)
        dataSet.FieldByName(QStringLiteral("FIX_HIND"))->setAsInteger(0);
}

void TPriceListsModule::quHKPaisAfterPost(db::DataSet &dataSet)
{
    // Both lookups show head names and end dates, so they are read again after a head is stored or
    // deleted. One that is not open is skipped, as it will read fresh rows when opened.
    if (quHinnakiriLULdok.Active()) dm->ReopenLookup(quHinnakiriLULdok, &dataSet);
    if (dm->Partners->quHinnakiriLU.Active()) dm->ReopenQuery(dm->Partners->quHinnakiriLU);
}

// --- rules ---------------------------------------------------------------------------------

double TPriceListsModule::NextRuleOrder()
{
    // Gives the order that places a new rule directly after the current one, without touching the
    // rules below it. With orders 1, 2 and 3 and the cursor on 2, the result is 2.5; inserting
    // after 2 once more gives 2.25. An empty list starts at 1.
    if (quHKKIrRid.IsEmpty()) return 1;
    const double current = quHKKIrRid.FieldByName(QStringLiteral("JARJEKORD"))->AsFloat();
    // The value is bound as it is: a text of six decimals could round it
    // onto the current rule itself.
    quOrderFinder.Close();
    quOrderFinder.ParamByName(QStringLiteral("HK_ID"))
        .setValue(quHKKIrRid.FieldByName(QStringLiteral("HK_ID"))->Value());
    // The finder compares with a strict greater-than, so the current rule does not find itself,
    // and its first row is the nearest following rule.
    quOrderFinder.ParamByName(QStringLiteral("JARJEKORD")).setAsFloat(current);
    quOrderFinder.Open();
    // The guard closes the finder on every way out, including an exception while reading it.
    const auto close = rtl::onScopeExit([this] { quOrderFinder.Close(); });
    // The current rule is the last one, so there is nothing to fit in front of: after 3 comes 4.
    if (quOrderFinder.IsEmpty()) return current + 1;
    const double next = quOrderFinder.FieldByName(QStringLiteral("JARJEKORD"))->AsFloat();
    const double order = (current + next) / 2;
    // Repeated halving ends when two orders are neighbouring floating-point values: their midpoint
    // then rounds to one of them, and using it would give two rules the same order.
    if (current < order && order < next) return order;
    // No order is left between the two: the list is numbered anew and the
    // current rule is followed by the next whole number's half.
    quOrderFinder.Close();
    RenumberRulesIfCrowded(quHKKIrRid.FieldByName(QStringLiteral("HK_ID"))->AsInteger());
    // The order is read from the dataset again because renumbering can change it; the value held
    // in current may be outdated by now.
    return quHKKIrRid.FieldByName(QStringLiteral("JARJEKORD"))->AsFloat() + 0.5;
}

void TPriceListsModule::quHKKIrRidBeforeInsert(db::DataSet &)
{
    // This must happen before the insert. Afterwards the cursor stands on the new blank row, and
    // the order of the rule it should follow can no longer be read from the dataset.
    m_newRuleOrder = NextRuleOrder();
}

void TPriceListsModule::quHKKIrRidAfterInsert(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("JARJEKORD"))->setAsFloat(m_newRuleOrder);
}

void TPriceListsModule::quHKKIrRidAfterPost(db::DataSet &dataSet)
{
    if (dataSet.IsEmpty()) return;
    dataSet.CheckBrowseMode();
    // The key is remembered because the reopening below loses the position. Reopening is what
    // sorts the list by JARJEKORD again, so a rule with a changed order moves to its new place.
    const QVariant rule = dataSet.FieldByName(QStringLiteral("HK_KIR_ID"))->Value();
    dataSet.DisableControls();
    // Controls are enabled again even if the reopening throws; otherwise the grid would stay
    // frozen.
    const auto enable = rtl::onScopeExit([&dataSet] { dataSet.EnableControls(); });
    dataSet.Close();
    dataSet.Open();
    // Leaves the cursor on the rule just posted, which NextRuleOrder relies on when the user goes
    // on inserting after it.
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        if (db::compareValues(dataSet.FieldByName(QStringLiteral("HK_KIR_ID"))->Value(), rule) == 0) break;
}

// --- prices ---------------------------------------------------------------------------------

void TPriceListsModule::storeHandPrice(db::DataSet &prices, double price)
{
    db::Field *net = prices.FieldByName(QStringLiteral("HIND"));
    price = priceAtScale(price);
    // Entering a cell and leaving the same price must not turn a calculated price into a
    // hand-written one, so the comparison is made at four decimals. A null price differs from 0:
    // typing 0 there is stored and marked.
    if (!net->IsNull() && priceAtScale(net->AsFloat()) == price) return;
    // Setting HIND fires quHKSisuHINDChange, which brings HIND_KM in line; the callers need not
    // set it.
    net->setAsFloat(price);
    prices.FieldByName(QStringLiteral("KASITSI_KIRJUTATUD"))->setAsInteger(1);
}

void TPriceListsModule::quHKSisuHINDSetText(db::Field &field, const QString &text)
{
    const QString typed = text.trimmed();
    // Cleared text counts as a price of 0, not as null. Other text is evaluated by
    // EvalNumericText.
    double price = typed.isEmpty() ? 0 : dm->EvalNumericText(typed);
    if (quHKPais.Active() && db::col::integer(quHKPais, "YMARDA") == 1) price = RoundMoney(price);
    storeHandPrice(*field.dataSet(), price);
}

void TPriceListsModule::quHKSisuHIND_KMSetText(db::Field &field, const QString &text)
{
    db::DataSet &prices = *field.dataSet();
    const double rate = prices.FieldByName(QStringLiteral("KM_MAAR"))->AsFloat();
    const QString typed = text.trimmed();
    // KM_MAAR is a percentage, so the divisor is 1.22 at a rate of 22, and a typed 12.20 gives a
    // net price of 10. The typed amount itself is not kept: HIND_KM is computed back from the
    // stored net price, and may differ slightly after rounding.
    double price = typed.isEmpty() ? 0 : dm->EvalNumericText(typed) / (1 + rate / 100);
    if (quHKPais.Active() && db::col::integer(quHKPais, "YMARDA") == 1) price = RoundMoney(price);
    storeHandPrice(prices, price);
}

void TPriceListsModule::quHKSisuHINDChange(db::Field &field)
{
    db::DataSet &prices = *field.dataSet();
    db::Field *withVat = prices.FieldByName(QStringLiteral("HIND_KM"));
    // A missing net price gives an empty VAT price, not 0.
    if (field.IsNull()) {
        withVat->Clear();
        return;
    }
    const double rate = prices.FieldByName(QStringLiteral("KM_MAAR"))->AsFloat();
    withVat->setAsFloat(RoundMoney(field.AsFloat() * (1 + rate / 100)));
}

// --- lookups --------------------------------------------------------------------------------

QString TPriceListsModule::quHinnakiriLUNIMIGetText(const db::Field &field, bool display)
{
    const QString name = field.AsString();
    // The end date is added for display and kept out of the text used for editing.
    if (!display) return name;
    // The handler serves more than one lookup, so the column is looked up leniently: a dataset
    // without it shows the plain name.
    const db::Field *until = field.dataSet()->FindField(QStringLiteral("HK_KASUTUSEL_KUNI"));
    if (!until || until->IsNull()) return name;
    return name + QStringLiteral(" (kuni ") + until->AsString() + QLatin1Char(')');
}

// --- the datasets ---------------------------------------------------------------------------

void TPriceListsModule::Build()
{
    const auto finder = [this](db::Field &f, const QString &text) { dm->OnSetInputTextCheck(f, text); };
    const auto date = [this](db::Field &f, const QString &text) { dm->OnDateFieldSetText(f, text); };

    // Heads.
    quHKPais.Name = QStringLiteral("quHKPais");
    // The heads with their replacing list's name; a stored row is read again
    // by the same select, so it shows that name at once, as "Asenda" gave it.
    const QString heads = QStringLiteral(
        "select HK1.HK_ID, HK1.NIMI, HK1.VAL_KOOD, HK1.KASUTA_VAIKIMISI, HK1.VAIKIMISI_SOODUS, "
        "HK1.HK_KASUTUSEL_ALATES, HK1.HK_KASUTUSEL_KUNI, HK1.ASENDUS_HK_ID, HK2.NIMI as ASENDUS_HK_NIMI, "
        "HK1.ASENDUS_HK_ALATES, HK1.ART_AVALIK_FILT, HK1.BAASHIND_ALLIKAS, HK1.FIX_HIND, HK1.YMARDA, "
        "HK1.ARVUTATUD\n"
        "from HK_PAIS HK1\n"
        "left join HK_PAIS HK2 on HK2.HK_ID = HK1.ASENDUS_HK_ID\n");
    // The order is added here and not in the shared text, since the refresh select below appends a
    // where clause to the same text.
    quHKPais.setSQL(heads + QStringLiteral("order by HK1.NIMI, HK1.HK_ID"));
    MakeEditable(
        quHKPais, QStringLiteral("HK_PAIS"), db::ColumnList(PriceListColumns), { QStringLiteral("HK_ID") });
    quHKPais.Update.RefreshSQL = heads + QStringLiteral("where HK1.HK_ID = :HK_ID");
    quHKPais.OnNewRecord = [this](db::DataSet &ds) { quHKPaisNewRecord(ds); };
    quHKPais.BeforePost = &TPriceListsModule::quHKPaisBeforePost;
    quHKPais.AfterPost = [this](db::DataSet &ds) { quHKPaisAfterPost(ds); };
    // Copies the handler assigned just above, so it has to come after that line.
    quHKPais.AfterDelete = quHKPais.AfterPost;
    // Field handlers are bound after each opening. The two helpers are captured by value because
    // they are locals of Build and the handler outlives it.
    quHKPais.AfterOpen = [finder, date](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "VAL_KOOD", "VAL" }, { "VAIKIMISI_SOODUS", "Soodus" },
                { "HK_KASUTUSEL_ALATES", "KasutuselAlates" }, { "HK_KASUTUSEL_KUNI", "KasutuselKuni" },
                { "FIX_HIND", "FiksHinnad" }, { "YMARDA", "Ümarda" } });
        db::RequireFields(ds, { "NIMI" });
        stockfields::BindSetText(ds, { "VAL_KOOD" }, finder);
        stockfields::BindSetText(
            ds, { "HK_KASUTUSEL_ALATES", "HK_KASUTUSEL_KUNI", "ASENDUS_HK_ALATES" }, date);
        stockfields::BindGetText(ds,
            { "KASUTA_VAIKIMISI", "VAIKIMISI_SOODUS", "ART_AVALIK_FILT", "FIX_HIND", "YMARDA" },
            &TdmLaduMainData::OnBoolJahEiGetText);
        if (db::Field *f = ds.FindField(QStringLiteral("KASUTA_VAIKIMISI")))
            f->OnChange = &TPriceListsModule::quHKPaisKASUTA_VAIKIMISIChange;
    };

    // Rules of the current head.
    quHKKIrRid.Name = QStringLiteral("quHKKIrRid");
    // Sorting by JARJEKORD makes the row below the current one the neighbour that NextRuleOrder
    // measures against.
    quHKKIrRid.setSQL(QStringLiteral("select ") + db::ColumnList(PriceRuleColumns).join(QStringLiteral(", "))
        + QStringLiteral("\nfrom HK_KIR\nwhere HK_ID = :HK_ID\norder by JARJEKORD"));
    quHKKIrRid.setMaster(&quHKPais);
    MakeEditable(quHKKIrRid, QStringLiteral("HK_KIR"), db::ColumnList(PriceRuleColumns),
        { QStringLiteral("HK_KIR_ID") });
    quHKKIrRid.OnNewRecord = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("HK_KIR_ID"), QStringLiteral("HK_KIR_ID_GEN"));
    };
    quHKKIrRid.BeforeInsert = [this](db::DataSet &ds) { quHKKIrRidBeforeInsert(ds); };
    quHKKIrRid.AfterInsert = [this](db::DataSet &ds) { quHKKIrRidAfterInsert(ds); };
    quHKKIrRid.BeforePost = &TdmLaduMainData::FixFMTBCDBeforePost;
    quHKKIrRid.AfterPost = [this](db::DataSet &ds) { quHKKIrRidAfterPost(ds); };
    quHKKIrRid.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds, { { "BAAS_ART_FILT", "Baasartikli filter" }, { "VALEM", "Valem" } });
        db::RequireFields(ds, { "HK_ID" });
    };
    dm->PriceRulesSql = quHKKIrRid.sqlText();

    quOrderFinder.Name = QStringLiteral("quOrderFinder");
    quOrderFinder.setSQL(
        QStringLiteral("select JARJEKORD from HK_KIR\nwhere HK_ID = :HK_ID and JARJEKORD > :JARJEKORD\n"
                       "order by JARJEKORD"));
    quOrderFinder.ReadOnly = true;

    // Prices of the current head.
    quHKSisu.Name = QStringLiteral("quHKSisu");
    // HIND_KM is computed here with the same formula as in quHKSisuHINDChange; change both
    // together, or a price would look different after an edit than after reopening. An article
    // without a VAT rate counts as 0 percent, and the left join on 1=1 keeps its row even when the
    // procedure returns nothing.
    quHKSisu.setSQL(QStringLiteral(
        "select HR.HKR_ID, HR.HK_ID, HR.HK_KIR_ID, HR.ART_ID, HR.HIND,\n"
        "cast(coalesce(KM.KM_MAAR, 0) as numeric(18,2)) as KM_MAAR,\n"
        "cast(HR.HIND * (1 + coalesce(KM.KM_MAAR, 0) / 100) as numeric(18,2)) as HIND_KM,\n"
        "HR.KASITSI_KIRJUTATUD, A.JOON_KOOD, A.NIMI, A.YHIK, A.ON_AKTIIVNE, G.NIMI as ART_G_NIMI,\n"
        "AG.NIMI as ART_SUB_NIMI, P.FULL_NAME as PART_NIMI, HR.MADE, HR.MADE_BY\n"
        "from HK_RIDA HR\n"
        "join ARTIKKEL A on A.ART_ID = HR.ART_ID\n"
        "left join GET_ART_KM_MAAR(HR.ART_ID, :VAIKIMISI_RIIK, CURRENT_DATE) KM on 1=1\n"
        "left join PARTNER P on P.PART_ID = A.PART_ID\n"
        "left join ART_GRUPP G on G.ART_G_ID = A.ART_G_ID\n"
        "left join ART_ALAMGRUPP AG on AG.ART_SUB_ID = A.ART_SUB_ID\n"
        "where HR.HK_ID = :HK_ID\n"
        "order by A.NIMI, HR.ART_ID"));
    quHKSisu.setMaster(&quHKPais);
    // An edit stores the net price and its hand-written mark. HIND_KM is derived, and the article
    // columns come from other tables, so neither is written.
    quHKSisu.Update.ModifySQL = QStringLiteral("update HK_RIDA set\nHIND = :HIND,\nKASITSI_KIRJUTATUD = "
                                               ":KASITSI_KIRJUTATUD\nwhere HKR_ID = :OLD_HKR_ID");
    quHKSisu.AfterOpen = [this](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "YHIK", "Ühik" }, { "ON_AKTIIVNE", "Aktiivne" }, { "ART_G_NIMI", "Artikligrupp" },
                { "ART_SUB_NIMI", "Alamgrupp" }, { "PART_NIMI", "Hankija" } });
        db::RequireFields(ds, { "HK_KIR_ID", "ART_ID" });
        stockfields::SetDisplayFormat(ds, { "HIND" }, QStringLiteral("#,##0.0000"));
        stockfields::SetDisplayFormat(ds, { "KM_MAAR" }, QStringLiteral("#0.00"));
        stockfields::SetDisplayFormat(ds, { "HIND_KM" }, QStringLiteral("#,##0.00"));
        stockfields::BindGetText(
            ds, { "KASITSI_KIRJUTATUD", "ON_AKTIIVNE" }, &TdmLaduMainData::OnBoolJahEiGetText);
        db::Field *net = ds.FieldByName(QStringLiteral("HIND"));
        net->OnSetText = [this](db::Field &f, const QString &text) { quHKSisuHINDSetText(f, text); };
        net->OnChange = &TPriceListsModule::quHKSisuHINDChange;
        ds.FieldByName(QStringLiteral("HIND_KM"))->OnSetText
            = [this](db::Field &f, const QString &text) { quHKSisuHIND_KMSetText(f, text); };
    };

    // What the calculation uses.
    spStoreHKRid.setSQL(QStringLiteral(
        "execute procedure STORE_UPD_HK_RID(:HK_ID, :HIND, :HK_KIR_ID, :KASITSI_KIRJUTATUD_YLE, :ART_ID)"));
    quArtiklidHinnakirjale.Name = QStringLiteral("quArtiklidHinnakirjale");

    // The price-list lookup of documents.
    quHinnakiriLULdok.Name = QStringLiteral("quHinnakiriLULdok");
    // HK_KASUTUSEL_KUNI is selected for the display handler, which adds the end date to LISTFIELD.
    // A list without an end date sorts as if it ended today: below those ending later, above the
    // expired ones. The coalesce on VAL_KOOD keeps a missing currency from making the whole text
    // null.
    quHinnakiriLULdok.setSQL(QStringLiteral(
        "select HK_ID, cast(NIMI || ' - ' || coalesce(VAL_KOOD, '') as varchar(110)) as LISTFIELD, "
        "HK_KASUTUSEL_KUNI\n"
        "from HK_PAIS\n"
        "order by coalesce(HK_KASUTUSEL_KUNI, CURRENT_DATE) desc, NIMI"));
    quHinnakiriLULdok.ReadOnly = true;
    quHinnakiriLULdok.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds, { { "LISTFIELD", "Nimi" } });
        stockfields::BindGetText(ds, { "LISTFIELD" }, &TPriceListsModule::quHinnakiriLUNIMIGetText);
    };
    // The partners' price-list lookup shows its names the same way.
    finance::ChainAfterOpen(dm->Partners->quHinnakiriLU, [](db::DataSet &ds) {
        db::SetDisplayLabels(ds, { { "HK_ID", "ID" }, { "NIMI", "Nimi" }, { "VAIKIMISI_SOODUS", "Soodus" } });
        stockfields::BindGetText(ds, { "NIMI" }, &TPriceListsModule::quHinnakiriLUNIMIGetText);
    });
}
