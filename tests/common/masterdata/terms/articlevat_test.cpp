/*
 * Checks which VAT rate applies to an article in a country on a date, first by querying the stored
 * procedure directly and then through the module's GetArticleVatRateId. The table of cases sits on
 * the days where the answer changes, and the module calls repeat some of them.
 */
#include "common/masterdata/partnerprices.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/masterdata/terms/termssite.h"

#include <optional>

using ArticleVatRateByDate = PriceTermsSuite;

// ART36 (special treatment 36) has T20 (902) from the beginning and T22
// (901) from 2024 in EE, FI24 (903) in FI; ART03 (treatment 3) has T20 from
// 2010; ARTNO has no rate.
TEST_F(ArticleVatRateByDate, RateInForceByCountryAndDateWithTreatment36FromItsStart)
{
    // The members follow the order of the selected columns, which are read by index below.
    struct Expected {
        int vatRateId, rowId;
        double rate;
        int treatment;
        QDate next;
    };
    // Treatment 36 is reported from 2017-01-01: the day before, the same row 3 gives 0. Treatment
    // 3 has no such start and is already reported on 2016-12-31. The T20 rate lasts through
    // 2023-12-31, the day before T22 begins.
    const struct {
        const char *article, *country;
        QDate date;
        std::optional<Expected> expected;
    } cases[] = {
        { "ART36", "EE", QDate(2016, 12, 31), Expected { 902, 3, 20, 0, QDate(2024, 1, 1) } },
        { "ART36", "EE", QDate(2017, 1, 1), Expected { 902, 3, 20, 36, QDate(2024, 1, 1) } },
        { "ART36", "EE", QDate(2023, 12, 31), Expected { 902, 3, 20, 36, QDate(2024, 1, 1) } },
        { "ART36", "EE", QDate(2024, 1, 1), Expected { 901, 4, 22, 36, QDate() } },
        { "ART36", "EE", QDate(), Expected { 901, 4, 22, 36, QDate() } }, // today
        { "ART36", "FI", QDate(2016, 6, 1), Expected { 903, 5, 24, 0, QDate() } },
        { "ART36", "LV", QDate(2020, 1, 1), std::nullopt },
        { "ART03", "EE", QDate(2009, 12, 31), std::nullopt },
        { "ART03", "EE", QDate(2016, 12, 31), Expected { 902, 6, 20, 3, QDate() } },
        { "ARTNO", "EE", QDate(2020, 1, 1), std::nullopt },
    };
    db::Transaction t(&dm->dbFirma);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("select KM_ID, ART_KM_MAARAD_ID, KM_MAAR, ART_KMS_ERI, ART_KM_ALATES_KUUP_NEXT "
                            "from GET_ART_KM_MAAR(:ART_ID, :RIIGI_KOOD, :KUUP, 1)"));
    for (const auto &c : cases) {
        const QString label
            = QStringLiteral("%1 %2 %3")
                  .arg(QLatin1String(c.article), QLatin1String(c.country), c.date.toString(Qt::ISODate));
        s.ParamByName(QStringLiteral("ART_ID")).setAsString(QString::fromLatin1(c.article));
        s.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(QString::fromLatin1(c.country));
        // The case with an invalid QDate expects the rate of the current day.
        s.ParamByName(QStringLiteral("KUUP")).setAsDate(c.date);
        s.ExecQuery();
        // This stops the test on a mismatch, since without a row there are no columns to compare.
        ASSERT_EQ(!s.Eof(), c.expected.has_value()) << label.toStdString();
        if (c.expected) {
            EXPECT_EQ(s.AsInteger(0), c.expected->vatRateId) << label.toStdString();
            EXPECT_EQ(s.AsInteger(1), c.expected->rowId) << label.toStdString();
            EXPECT_DOUBLE_EQ(s.AsFloat(2), c.expected->rate) << label.toStdString();
            EXPECT_EQ(s.AsInteger(3), c.expected->treatment) << label.toStdString();
            // When no later rate follows, the next date is expected to be an invalid QDate.
            EXPECT_EQ(s.AsDate(4), c.expected->next) << label.toStdString();
            s.Next();
            EXPECT_TRUE(s.Eof()) << "one row at most: " << label.toStdString();
        }
        // The statement is closed in each round, with or without a row, before it gets new
        // parameters.
        s.Close();
    }

    // The module asks the same procedure, the date bound as given.
    EXPECT_EQ(md->SpecialPrices->GetArticleVatRateId(
                  QStringLiteral(" ART36 "), QStringLiteral("EE"), QDate(2020, 5, 5)),
        902);
    EXPECT_EQ(md->SpecialPrices->GetArticleVatRateId(
                  QStringLiteral("ART36"), QStringLiteral("EE"), QDate(2024, 5, 5)),
        901);
    // Where the procedure returns no row, the module answers 0.
    EXPECT_EQ(md->SpecialPrices->GetArticleVatRateId(
                  QStringLiteral("ART36"), QStringLiteral("LV"), QDate(2024, 5, 5)),
        0);
    // An empty article code also gives 0 rather than an error.
    EXPECT_EQ(md->SpecialPrices->GetArticleVatRateId(QString(), QStringLiteral("EE"), QDate(2024, 5, 5)), 0);
}
