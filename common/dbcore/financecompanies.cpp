/*
 * Composes the select behind quSeostamataNimed: group 1 sub-accounts without a link whose entries
 * in state 0 do not balance. D_SUM 100 against K_SUM 100 leaves a sub-account out; 100 against 40,
 * or against null, lists it. The flag decides which table of links is looked in, and the text has
 * to be set before the query opens.
 */
#include "common/dbcore/financecompanies.h"

#include "common/dbcore/maindata.h"
#include "platform/rtl/hooks.h"

void TFinanceCompaniesModule::SetUnlinkedSubAccountsSql(bool useImportMap)
{
    quSeostamataNimed.Name = QStringLiteral("quSeostamataNimed");
    quSeostamataNimed.ReadOnly = true;
    // Both subqueries refer to ALLKONTOD of the outer select, so they are tested for each
    // sub-account. IMP_AK_VAST gets its group through the account in KONTOPLAAN, while
    // PART_AK_VAST has AKG_ID itself. The join to PARTNER makes a link whose partner row is gone
    // count as no link.
    const QString linked = useImportMap
        ? QStringLiteral(
            "(SELECT VAST.ALLKONTO_NR FROM IMP_AK_VAST VAST JOIN KONTOPLAAN KP2 ON KP2.KONTO_NR = "
            "VAST.KONTO_NR WHERE VAST.ALLKONTO_NR = ALLKONTOD.ALLKONTO_NR AND KP2.AKG_ID = 1)")
        : QStringLiteral("(SELECT VAST.ALLKONTO_NR FROM PART_AK_VAST VAST JOIN PARTNER ON PARTNER.PART_ID = "
                         "VAST.PART_ID WHERE VAST.ALLKONTO_NR = ALLKONTOD.ALLKONTO_NR AND VAST.AKG_ID = 1)");
    // A side without entries counts as differing from the other.
    quSeostamataNimed.setSQL(
        QStringLiteral("SELECT ALLKONTOD.ALLKONTO_NIMI, ALLKONTOD.ALLKONTO_NR, SUM(KR.D_SUM) AS D_SUM, "
                       "SUM(KR.K_SUM) AS K_SUM\n"
                       "FROM ALLKONTOD\n"
                       "JOIN KONTOPLAAN KP1 ON KP1.KONTO_NR = ALLKONTOD.KONTO_NR\n"
                       "JOIN KANDE_READ KR ON KR.KONTO_NR = ALLKONTOD.KONTO_NR AND KR.ALLKONTO_NR = "
                       "ALLKONTOD.ALLKONTO_NR\n"
                       "WHERE KP1.AKG_ID = 1 AND KR.STATE = 0 AND NOT EXISTS\n")
        + linked
        + QStringLiteral(
            "\nGROUP BY ALLKONTOD.ALLKONTO_NIMI, ALLKONTOD.ALLKONTO_NR\n"
            "HAVING (SUM(KR.D_SUM) IS NOT NULL AND SUM(KR.K_SUM) IS NOT NULL AND SUM(KR.D_SUM) <> "
            "SUM(KR.K_SUM))\n"
            "  OR (SUM(KR.D_SUM) IS NOT NULL AND SUM(KR.K_SUM) IS NULL)\n"
            "  OR (SUM(KR.D_SUM) IS NULL AND SUM(KR.K_SUM) IS NOT NULL)\n"
            "ORDER BY ALLKONTOD.ALLKONTO_NIMI"));
}

// The finder gives the company module its field-text entry once it exists.
static const rtl::THookList financeCompanyHooks(QStringLiteral("dbcore"),
    { { "FinanceCompanies->FinderSetInputText",
        [] { return dmTolvarMainData && bool(dmTolvarMainData->FinanceCompanies->FinderSetInputText); } } });
