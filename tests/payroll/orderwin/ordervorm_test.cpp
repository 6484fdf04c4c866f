// The pay order's print form on an order of 2026: the employer, the person,
// the pay by kind, the deduction, each tax withheld with its base, tax-free
// income, taxed sum and rate, the net and the employer's taxes, every
// amount with its thousands separator; and a run over two orders.

#include "payroll/orderwin/ordertrykk.h"
#include "payroll/orderwin/ordervorm.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/formdef.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/reporttexts.h"

namespace ordervormtest
{
namespace
{

// The figures of a gross of 2 000,00 paid in February 2026, worked out by
// hand from the rules of the year:
//   unemployment insurance 1,6 % of 2 000,00 = 32,00; pension 2 % = 40,00;
//   income tax 22 % of 2 000,00 - 32,00 - 40,00 - 700,00 = 1 228,00 is 270,16;
//   withheld 32,00 + 40,00 + 270,16 = 342,16; alimony 100,00;
//   net 2 000,00 - 342,16 - 100,00 = 1 557,84;
//   social tax 33 % of 2 000,00 = 660,00; the employer's insurance 0,8 % = 16,00.
QStringList Seed()
{
    QStringList seed {
        "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (1, 1, 'Kati Karu')",
        "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (2, 1, 'Ülo Uus')",
        "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI) VALUES (1, 1, 'Kati', 'Karu')",
        "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI) VALUES (2, 1, 'Ülo', 'Uus')",
        "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (1, '2026-02-01', "
        "'2026-02-28')",
        "INSERT INTO KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, KP_ALATES, KP_VALEM) VALUES "
        "(1, 1, "
        "'Elatis', '2026-01-01', '100')",
        "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, "
        "VAL_KOOD, "
        "TASUD_KOKKU, MAKSUVABA_TULU, KINNIPEETUD_MAKSUD, KINNIPIDAMISED_KOKKU, VALJA_MAKSTA, DOK_KUUP, "
        "MAKSE_KUUP) VALUES (1, 41, 0, 1, 1, 'EUR', 2000, 700, 342.16, 100, 1557.84, '2026-03-10', "
        "'2026-03-10')",
        "INSERT INTO PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, TOOTASU_LIIGID_KOOD, "
        "SUM_VAL) "
        "VALUES (1, 1, 'OV_KUU', 1800)",
        "INSERT INTO PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, TOOTASU_LIIGID_KOOD, "
        "SUM_VAL) "
        "VALUES (2, 1, 'OV_LISA', 200)",
        "INSERT INTO PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, "
        "KINNIPIDAMISED_ID, "
        "SELGITUS, SUM_VAL) VALUES (1, 1, 1, 'Veebruar', 100)",
        // A second order of the same month: a plain salary of 886,00.
        "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, "
        "VAL_KOOD, "
        "TASUD_KOKKU, MAKSUVABA_TULU, KINNIPEETUD_MAKSUD, VALJA_MAKSTA, DOK_KUUP, MAKSE_KUUP) VALUES (2, 42, "
        "0, "
        "2, 1, 'EUR', 886, 700, 51.98, 834.02, '2026-03-10', '2026-03-10')",
        "INSERT INTO PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, TOOTASU_LIIGID_KOOD, "
        "SUM_VAL) "
        "VALUES (3, 2, 'OV_KUU', 886)",
    };
    // 886,00 without pension: insurance 14,18 (14,176); income tax 22 % of
    // 886,00 - 14,18 - 700,00 = 171,82 is 37,80; net 886,00 - 51,98 =
    // 834,02; social tax 33 % is 292,38; the employer's insurance 7,09
    // (7,088).
    const char *const taxes[][6] = {
        { "1", "OV_TKT", "32", "2000", "null" },
        { "1", "OV_KP", "40", "2000", "null" },
        { "1", "OV_TM", "270.16", "1928", "700" },
        { "1", "OV_SM", "660", "2000", "null" },
        { "1", "OV_TKA", "16", "2000", "null" },
        { "2", "OV_TKT", "14.18", "886", "null" },
        { "2", "OV_TM", "37.80", "871.82", "700" },
        { "2", "OV_SM", "292.38", "886", "null" },
        { "2", "OV_TKA", "7.09", "886", "null" },
    };
    int id = 0;
    for (const auto &t : taxes)
        seed << QStringLiteral(
            "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, "
            "ML_KOOD, SUM_VAL, ALUS_SUM_VAL, SOODUST_SUM_VAL) VALUES (%1, %2, '%3', %4, %5, "
            "%6)")
                    .arg(++id)
                    .arg(QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2]), QLatin1String(t[3]),
                        QLatin1String(t[4]));
    return seed;
}

class PayOrderForm : public companytest::CompanySuite<PayOrderForm>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("OVRM"),
            .file = QStringLiteral("ovrm.fdb"),
            .row = QStringLiteral("NIMI = 'Palgamaja', OMVORM = 'OÜ', REGNR = '12345678'"),
            .seed = Seed() });
        for (const char *sql :
            {
                "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI) VALUES "
                "('OV_KUU', "
                "'Kuupalk')",
                "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI) VALUES "
                "('OV_LISA', "
                "'Lisatasu')",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('OV_TKT', "
                "'Töötuskindlustusmakse (töötaja)', 1)",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('OV_KP', "
                "'Kohustuslik kogumispension', 1)",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('OV_TM', 'Tulumaks', 1)",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('OV_SM', "
                "'Sotsiaalmaks', 0)",
                "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('OV_TKA', "
                "'Töötuskindlustusmakse (tööandja)', 0)",
            })
            commonSql(QString::fromUtf8(sql));
        companySql(QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA) VALUES ('OV_PALGA', 1, 2)"));
    }

protected:
    // The form as the program makes it, longer than a statement's text
    // takes.
    void opened() override
    {
        db::Transaction t(&dm->dbFirma);
        db::SqlStatement form(&t);
        form.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (1, 0, 'Palgaorder', :VORM_SISU) MATCHING (VORM_ID)"));
        form.ParamByName(QStringLiteral("VORM_SISU")).setAsBytes(orderwin::PalgaorderiTrykivorm());
        form.ExecQuery();
        form.Close();
        t.Commit();
    }
};

// The pages of one print run, each as its texts in the order printed.
std::vector<QStringList> printed(int headId, const QString &condition = QString())
{
    std::vector<QStringList> pages;
    const report::PrintSink previous = report::setPrintSink([&](report::Report &r) {
        for (int i = 0; i < r.PageCount(); ++i)
            pages.push_back(testsupport::pageTexts(r, i));
    });
    QString error;
    const bool done = orderwin::TrykiPalgaOrder(
        headId, QStringLiteral("OV_PALGA"), paycardwin::TTrykiViis::Print, 1, QString(), &error, condition);
    report::setPrintSink(previous);
    EXPECT_TRUE(done) << error.toStdString();
    return pages;
}

// Where the texts hold the line (its texts one after the other) from the
// position on; -1 when they do not.
qsizetype find(const QStringList &texts, const QStringList &line, qsizetype from = 0)
{
    for (qsizetype i = from; i + line.size() <= texts.size(); ++i)
        if (texts.mid(i, line.size()) == line) return i;
    return -1;
}

bool holds(const QStringList &texts, const QStringList &line)
{
    return find(texts, line) >= 0;
}

TEST_F(PayOrderForm, AnOrderShowsHowItsNetCameAbout)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    const std::vector<QStringList> pages = printed(1);
    ASSERT_EQ(pages.size(), 1u);
    const QStringList &texts = pages.front();
    const QStringList lines[] = {
        { "PALGAORDER", "Nr", "41" },
        { "Tööandja:", "Palgamaja OÜ" },
        { "Registrikood:", "12345678" },
        { "Töötaja:", "Kati Karu" },
        { "Maksepäev:", "10.03.2026" },
        { "Periood:", "01.02.2026 - 28.02.2026" },
        { "Arvestatud" },
        { "OV_KUU", "Kuupalk", "1 800,00" },
        { "OV_LISA", "Lisatasu", "200,00" },
        { "Arvestatud kokku", "2 000,00" },
        { "Kinnipidamised" },
        { "Elatis", "Veebruar", "100,00" },
        { "Kinnipidamised kokku", "100,00" },
        { "Kinni peetud maksud" },
        { "Maks", "Alus", "Maksuvaba", "Maksustatav", "Määr, %", "Summa" },
        { "Töötuskindlustusmakse (töötaja)", "2 000,00", "2 000,00", "1,6", "32,00" },
        { "Kohustuslik kogumispension", "2 000,00", "2 000,00", "2", "40,00" },
        { "Tulumaks", "1 928,00", "700,00", "1 228,00", "22", "270,16" },
        { "Kinni peetud maksud kokku", "342,16" },
        { "Maksuvaba tulu", "700,00" },
        { "Välja maksta, EUR", "1 557,84" },
        { "Tööandja maksud" },
        { "Sotsiaalmaks", "2 000,00", "2 000,00", "33", "660,00" },
        { "Töötuskindlustusmakse (tööandja)", "2 000,00", "2 000,00", "0,8", "16,00" },
    };
    // Line by line in this order: each section holds its own lines.
    qsizetype at = 0;
    for (const QStringList &line : lines) {
        const qsizetype found = find(texts, line, at);
        EXPECT_GE(found, 0) << line.join('|').toStdString() << " not after the line before it in "
                            << texts.join('|').toStdString();
        if (found >= 0) at = found + line.size();
    }
}

// Captions and amounts of one line stand side by side: an item that runs into
// its neighbour prints the two texts as one ("AlusMaksuvaba").
TEST(PayOrderFormLayout, NoTwoItemsOfALineOverlap)
{
    const report::FormDefinition form = report::FormDefinition::Load(orderwin::PalgaorderiTrykivorm());
    for (const report::FormBand &band : form.Bands)
        for (size_t i = 0; i < band.Items.size(); ++i)
            for (size_t j = i + 1; j < band.Items.size(); ++j) {
                const report::FormItem &a = band.Items[i];
                const report::FormItem &b = band.Items[j];
                const bool sameLine = a.Top < b.Top + b.Height && b.Top < a.Top + a.Height;
                const bool overlap = a.Left < b.Left + b.Width && b.Left < a.Left + a.Width;
                EXPECT_FALSE(sameLine && overlap)
                    << band.Name.toStdString() << ": items " << i << " and " << j << " at " << a.Left << "+"
                    << a.Width << " and " << b.Left << "+" << b.Width;
            }
}

// The list prints every order it lists, each on a page of its own with its
// own rows and taxes; an order without deductions has no such section.
TEST_F(PayOrderForm, ARunOverTwoOrdersGivesEachItsOwnPage)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    const std::vector<QStringList> pages = printed(0, QStringLiteral("PALGAORDERI_HEAD.P_PER_ID = 1"));
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(holds(pages[0], { "Töötaja:", "Kati Karu" }));
    EXPECT_TRUE(holds(pages[1], { "Töötaja:", "Ülo Uus" }));
    const QStringList second = pages[1];
    for (const QStringList &line : std::initializer_list<QStringList> {
             { "OV_KUU", "Kuupalk", "886,00" },
             { "Töötuskindlustusmakse (töötaja)", "886,00", "886,00", "1,6", "14,18" },
             { "Tulumaks", "871,82", "700,00", "171,82", "22", "37,80" },
             { "Välja maksta, EUR", "834,02" },
             { "Sotsiaalmaks", "886,00", "886,00", "33", "292,38" },
             { "Töötuskindlustusmakse (tööandja)", "886,00", "886,00", "0,8", "7,09" },
         })
        EXPECT_TRUE(holds(second, line))
            << line.join('|').toStdString() << " not in " << second.join('|').toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Kinnipidamised"))) << second.join('|').toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("1 557,84")));
}

} // namespace
} // namespace ordervormtest
