#pragma once

#include "common/masterdata/ladumaindata.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// What a calculation reads of a list's head (pricelistgen.cpp).
struct TPriceListHead;

// Price lists: heads, rules, prices and the articles a rule applies to. The
// master data module owns it (dmLaduMainData->PriceLists).
class TPriceListsModule
{
    TdmLaduMainData *const dm; // the owner

public:
    explicit TPriceListsModule(TdmLaduMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, keys and handlers of the datasets below; the owner calls
    // it once, when all its areas exist. The rules' SQL is kept in the
    // owner's PriceRulesSql.
    void Build();

    // --- heads, rules and prices ------------------------------------------------------
    // Price-list heads with the name of the replacing list; key from
    // HK_ID_GEN when a new row is started.
    db::Query quHKPais { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Rules of the current head (master quHKPais) in their order; key from
    // HK_KIR_ID_GEN when a new row is started. The price-list calculation
    // changes its text and restores it from the owner's PriceRulesSql.
    db::Query quHKKIrRid { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Work query: the order values of the current head's rules after a
    // given one.
    db::Query quOrderFinder { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };
    // Prices of the current head (master quHKPais) with the article, its
    // group, sub-group and supplier and the price with VAT at the rate of the
    // country given as VAIKIMISI_RIIK today; only HIND and KASITSI_KIRJUTATUD
    // are written, rows are made by the calculation alone.
    db::Query quHKSisu { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // --- what the price-list calculation uses ---------------------------------------------
    // Any statement of the calculation; its user sets the text.
    db::SqlStatement sqHKSql { &dm->Main->trBaasAndmed };
    // Stores one calculated price: HK_ID, HIND, HK_KIR_ID,
    // KASITSI_KIRJUTATUD_YLE (1: a price written by hand is overwritten too),
    // ART_ID.
    db::SqlStatement spStoreHKRid { &dm->Main->trBaasAndmed };
    // The articles a price-list rule applies to; its user sets the text.
    // The formula callbacks read its current row.
    db::Query quArtiklidHinnakirjale { &dm->Main->dbFirma, &dm->Main->trBaasAndmed };

    // --- lookups ------------------------------------------------------------------------------
    // Price lists of documents: HK_ID, LISTFIELD (name, " - ", currency) and
    // HK_KASUTUSEL_KUNI, the latest end of use first (none counts as today),
    // then by name.
    db::Query quHinnakiriLULdok { &dm->Main->dbFirma, &dm->Main->trLookups };

    // --- handlers -------------------------------------------------------------------------------
    // The defaults of a new list: the base currency of today, a fixed-price
    // list of public articles that takes the articles' base prices.
    void quHKPaisNewRecord(db::DataSet &dataSet);
    // Becoming the default list drops the fixed prices.
    static void quHKPaisKASUTA_VAIKIMISIChange(db::Field &field);
    // The default and the discount list differ; a replacement needs its date
    // and another list; a discount list keeps no fixed prices.
    static void quHKPaisBeforePost(db::DataSet &dataSet);
    // After a post or delete the price-list lookups are read again where open.
    void quHKPaisAfterPost(db::DataSet &dataSet);

    // A new rule stands right after the current one: its order value is
    // found before the insert and set into the new row after it.
    void quHKKIrRidBeforeInsert(db::DataSet &dataSet);
    void quHKKIrRidAfterInsert(db::DataSet &dataSet);
    // The rules are read again and the posted rule is found in its order.
    void quHKKIrRidAfterPost(db::DataSet &dataSet);
    // The order value for a new rule after the current one: 1 for the first
    // rule, the current value + 1 after the last, else halfway to the next.
    double NextRuleOrder();

    // Typed net price and price with VAT: a calculation, empty for 0,
    // rounded to cents when the list rounds; a price that changes is marked
    // written by hand.
    void quHKSisuHINDSetText(db::Field &field, const QString &text);
    void quHKSisuHIND_KMSetText(db::Field &field, const QString &text);
    // The price with VAT follows the net price, rounded to cents.
    static void quHKSisuHINDChange(db::Field &field);

    // The list's name with " (kuni <end of use>)" when it has an end; for
    // quHinnakiriLULdok.LISTFIELD and the partners' quHinnakiriLU.NIMI.
    static QString quHinnakiriLUNIMIGetText(const db::Field &field, bool display);

    // --- calculation of a list (pricelistgen.cpp) ------------------------------------------
    // Turns a rule's filter text into a condition over a column, as the
    // finders' filter translator does (FilterTextToSQL, whose signature this
    // is: text, column, quoted, value kind, blanks kept). The finders lie
    // above this library, so the program hands the translator in; without
    // it a rule with a filter cannot be applied.
    using TFilterTranslator = QString (*)(
        const QString &filterText, const QString &fieldExpr, bool quote, int kind, bool keepBlanks);
    TFilterTranslator FilterToSql = nullptr;

    // Recalculates the rows of the current list (quHKPais) from its rules.
    // With manual prices in the list it first asks whether to overwrite
    // them; Cancel changes nothing. Raises on failure, and then the list is
    // as it was before the call.
    void GeneratePriceList();
    // The same without the question: overwriteManual says whether prices
    // written by hand are replaced by calculated ones or kept.
    void GeneratePriceList(bool overwriteManual);
    // Rows of the list written by hand, in the heads' transaction.
    int CountManualPrices(int hkId);
    // Moves the current rule of quHKKIrRid one place up (-1) or down (1):
    // over exactly one neighbour, halfway to the next one (to half the
    // first order above the first rule, the last order + 1 below the last).
    // The first rule up or the last down stays.
    void MoveHKKirRow(int direction);
    // Appends the current rule's filters to an article select as lines
    // "AND(...)" over the article of the alias (ARTIKKEL when empty); the
    // supplier filter names ART_HANKIJAD.PART_ID, which the select joins.
    void AppendRuleFilters(QStringList &lines, const QString &alias);
    // Gives the list's rules the orders 1, 2, 3, ... in their order, when
    // two of them share an order or no order is left between two
    // neighbours; the rules are read again on the same rule. True when it
    // renumbered.
    bool RenumberRulesIfCrowded(int hkId);

    // --- copy and replacement of a list (pricelistgen.cpp) ----------------------------------
    // Copies the current list as "KOOPIA <name>" with its rules and, when
    // asked, its prices written by hand, multiplied by the coefficient (> 0;
    // rounded to cents in a rounding list unless it is 1). False without a
    // current list; the copy becomes the current list. Raises on failure,
    // and then no copy is left and the source list is current again.
    bool CopyPriceList(bool copyManualPrices, double coefficient);
    // Partners and contracts of the current list move to its replacement
    // list; nothing happens without one. Committed (retaining); raises on
    // failure after rolling back (retaining).
    void ApplyReplacementPriceList();

private:
    double m_newRuleOrder = 1;
    // The order values of the current list's rules, in order.
    QList<double> ruleOrders(int hkId);
    // The rules read again, standing on the rule (the first when gone).
    void reopenRulesOn(const QVariant &ruleId);
    // The steps of a calculation inside its savepoint.
    void generateRows(int hkId, bool overwriteManual);
    // The default list that prices a list used in the period; raises
    // "Ei leia vaikimisi hinnakirja" when none.
    int defaultListFor(const QDate &usedFrom, const QDate &usedUntil);
    void applyFormulaRule(
        int hkId, bool overwriteManual, const TPriceListHead &head, std::optional<int> defaultList);
    void applyCoefficientRule(
        int hkId, bool overwriteManual, const TPriceListHead &head, std::optional<int> defaultList);
    // Stores a changed net price and marks it written by hand.
    void storeHandPrice(db::DataSet &prices, double price);
};
