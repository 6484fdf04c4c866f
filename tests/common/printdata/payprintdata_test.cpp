// The print data of pay orders over a company database: what a stored form
// of the pay order kind sees of an order, its rows and their pay card, its
// deductions and taxes, and of the person's card; and the print road of the
// payroll base (the kind's form, copies, a run over many orders, PDF).

#include "common/printdata/payprinterdata.h"
#include "platform/db/params.h"
#include "platform/report/formdef.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/reporttexts.h"
#include "tests/support/testsupport.h"

#include <QFile>

namespace payprintdatatest
{
namespace
{

// Explanations that together run past the 500 characters a form's text
// takes.
QString longNote(int i)
{
    return QStringLiteral("Pikk selgitus %1 ").arg(i) + QString(82, QLatin1Char('x'));
}

QStringList PayOrderSeed()
{
    QStringList seed {
        "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (1, 2, 'Mari Maasikas')",
        "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (2, 1, 'Jüri Saaja')",
        // The order prints the card version the person has now.
        "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD) VALUES (1, 1, 'Mari', "
        "'Vana', '48001010001')",
        "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, HARID_TASE_KOOD, TEL, "
        "ISIK_DOK_FAIL, ISIK_DOK_FAILINIMI, ISIK_PILT_FAIL, ISIK_PILT_FAILINIMI) VALUES (1, 2, 'Mari', "
        "'Maasikas', "
        "'48001010000', 'PRD_KORG', '5550000', X'255044462D312E34', 'pass.pdf', X'89504E47', 'foto.png')",
        "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI) VALUES (2, 1, 'Jüri', 'Saaja')",
        "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES (901, 'Testpank', 'TESTEE2X', "
        "'EE')",
        "INSERT INTO ISIKU_PANGAKONTO (I_PK_ID, I_K_ID, I_PK_ALATES_KUUP, PANK_ID, I_PK_IBAN) VALUES (1, 1, "
        "'2020-01-01', 901, 'EE382200221020145685')",
        "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (1, '2026-03-01', "
        "'2026-03-31')",
        "INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) VALUES ('TUND', 'Töötund', "
        "'h')",
        // Entry 77 was corrected (its first version replaced), 78 deleted,
        // 79 stands.
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (501, 77, 1, 1)",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (502, 77, 2, 0)",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (503, 78, 1, 2)",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) VALUES (504, 79, 1, 0)",
        // Card 10: an old version and the valid one, being edited, with a
        // period of its own and posted as entry 77. Card 11 is valid, in the
        // pay period, on project 7. Card 12 has many long explanations.
        "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, VERSIOON, STATE, P_PER_ID, I_K_ID) "
        "VALUES (101, 10, 1, 0, 1, 1)",
        "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, VERSIOON, STATE, P_PER_ID, I_K_ID, "
        "P_PER_ALGUS_ERI, P_PER_LOPP_ERI) VALUES (102, 10, 2, 0, 1, 1, '2026-03-05', '2026-03-20')",
        "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, VERSIOON, STATE, P_PER_ID, I_K_ID, "
        "PROJEKT_ID) VALUES (103, 11, 1, 0, 1, 1, 7)",
        "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, VERSIOON, STATE, P_PER_ID, I_K_ID) "
        "VALUES (104, 12, 1, 0, 1, 2)",
        "INSERT INTO PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, SUM_VAL, "
        "VAL_KOOD, SELGITUS) VALUES (1000, 101, 'PRD_KUU', 900, 'EUR', 'Vana selgitus')",
    };
    struct CardRow {
        int id, head;
        const char *kind, *sum, *currency, *note, *unit, *quantity, *project, *base;
    };
    const CardRow rows[] = {
        { 1001, 102, "PRD_KUU", "1000", "EUR", "Märtsi palk", "TUND", "80", "null", "null" },
        { 1002, 102, "PRD_KUU", "200", "EUR", "Ületunnid", "TUND", "10", "null", "null" },
        { 1003, 102, "PRD_KUU", "50", "EUR", "Märtsi palk", "null", "null", "null", "null" },
        { 1004, 102, "PRD_KUU", "30", "EUR", " ", "null", "null", "null", "null" },
        // Another currency, another project: not what the order's row paid.
        { 1005, 102, "PRD_KUU", "70", "USD", "Dollarites", "null", "null", "null", "null" },
        { 1006, 102, "PRD_KUU", "40", "EUR", "Projektis", "null", "null", "7", "null" },
        { 1007, 102, "PRD_LISA", "100", "EUR", "Preemia", "null", "null", "7", "null" },
        { 1008, 102, "PRD_LISA", "25", "EUR", "Alusega", "null", "null", "null", "'PRD_KUU'" },
        { 1009, 102, "PRD_LISA", "5", "EUR", "Aluseta", "null", "null", "null", "null" },
        // The card's project stands for a row without its own.
        { 1010, 103, "PRD_LISA", "300", "EUR", "Kaardi projekt", "TUND", "5", "null", "null" },
    };
    for (const CardRow &r : rows)
        seed << QStringLiteral("INSERT INTO PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, "
                               "TOOTASU_LIIGID_KOOD, SUM_VAL, VAL_KOOD, SELGITUS, TOO_YHIK_KOOD, TTY_KOGUS, "
                               "PROJEKT_ID, TOOTASU_LIIK_ALUS) VALUES (%1, %2, '%3', %4, '%5', '%6', %7, %8, "
                               "%9, %10)")
                    .arg(r.id)
                    .arg(r.head)
                    .arg(QLatin1String(r.kind), QLatin1String(r.sum), QLatin1String(r.currency),
                        QString::fromUtf8(r.note),
                        r.unit == QLatin1String("null") ? QStringLiteral("null")
                                                        : QStringLiteral("'%1'").arg(QLatin1String(r.unit)),
                        QLatin1String(r.quantity), QLatin1String(r.project), QLatin1String(r.base));
    for (int i = 0; i < 7; ++i)
        seed << QStringLiteral(
            "INSERT INTO PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, "
            "TOOTASU_LIIGID_KOOD, SUM_VAL, VAL_KOOD, SELGITUS) VALUES (%1, 104, 'PRD_KUU', "
            "1, 'EUR', '%2')")
                    .arg(1020 + i)
                    .arg(longNote(i));
    seed << QStringLiteral("UPDATE PALGA_AK_HEAD SET STATE = 1 WHERE PALGA_AK_HEAD_ID = 101")
         << QStringLiteral(
                "UPDATE PALGA_AK_HEAD SET STATE = 4, KANDE_HEAD_ID = 501 WHERE PALGA_AK_HEAD_ID = 102");
    // The person's done hours: twice the same note, one on another
    // project, one of another person.
    const char *const units[][4] = {
        { "1", "1", "Laotöö", "null" },
        { "2", "1", "Inventuur", "null" },
        { "3", "1", "Laotöö", "null" },
        { "4", "1", "Projektitöö", "7" },
        { "5", "2", "Võõras töö", "null" },
    };
    for (const auto &u : units)
        seed << QStringLiteral("INSERT INTO TEHTUD_TOOYHIKUID (TTY_ID, TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, "
                               "TTY_SELGITUS, P_PER_ID, PROJEKT_ID) VALUES (%1, 'TUND', %2, 1, '%3', 1, %4)")
                    .arg(QLatin1String(u[0]), QLatin1String(u[1]), QString::fromUtf8(u[2]),
                        QLatin1String(u[3]));
    seed << "INSERT INTO KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, KP_ALATES, KP_VALEM, "
            "KP_SAAJA_I_K_ID) VALUES (1, 1, 'Elatis', '2026-01-01', '10', 2)"
         << "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, "
            "VAL_KOOD, TASUD_KOKKU, VALJA_MAKSTA, DOK_KUUP, KANDE_HEAD_ID) VALUES (201, 31, 0, 1, 1, 'EUR', "
            "1685, 12345.67, '2026-03-31', 503)"
         << "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, "
            "VAL_KOOD, VALJA_MAKSTA, DOK_KUUP, KANDE_HEAD_ID) VALUES (202, 32, 0, 2, 1, 'EUR', 400, "
            "'2026-03-31', 504)";
    struct OrderRow {
        int id, head;
        const char *kind, *sum, *card, *project, *base, *cardCurrency;
    };
    const OrderRow orderRows[] = {
        { 301, 201, "PRD_KUU", "1250", "10", "null", "null", "'EUR'" },
        { 302, 201, "PRD_LISA", "100", "10", "7", "null", "'EUR'" },
        { 303, 201, "PRD_LISA", "25", "10", "null", "'PRD_KUU'", "'EUR'" },
        { 304, 201, "PRD_LISA", "300", "11", "7", "null", "'EUR'" },
        // The same card rows a second time: the work-unit summary counts
        // them once.
        { 305, 201, "PRD_KUU", "10", "10", "null", "null", "'EUR'" },
        { 306, 202, "PRD_KUU", "393", "null", "null", "null", "null" },
        { 307, 202, "PRD_KUU", "7", "12", "null", "null", "'EUR'" },
    };
    for (const OrderRow &r : orderRows)
        seed << QStringLiteral("INSERT INTO PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, "
                               "TOOTASU_LIIGID_KOOD, SUM_VAL, PALGA_AK_NR, PROJEKT_ID, TOOTASU_LIIK_ALUS, "
                               "PALGA_AK_VAL_KOOD) VALUES (%1, %2, '%3', %4, %5, %6, %7, %8)")
                    .arg(r.id)
                    .arg(r.head)
                    .arg(QLatin1String(r.kind), QLatin1String(r.sum), QLatin1String(r.card),
                        QLatin1String(r.project), QLatin1String(r.base), QLatin1String(r.cardCurrency));
    seed << "INSERT INTO PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, "
            "KINNIPIDAMISED_ID, SELGITUS, SUM_VAL) VALUES (401, 201, 1, 'Märts', 12.5)"
         << "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL) "
            "VALUES (501, 201, 'PRD_TM', 1234.56)"
         << "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL) "
            "VALUES (502, 201, 'PRD_TK', 20)"
         << "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, SUM_VAL) "
            "VALUES (503, 202, 'PRD_TM', 99)";
    // A February order of 2026 with the taxes of a gross of 2 000,00 as
    // the rules give them: 1,6 % and 2 % off the gross, 22 % on what is
    // left over the 700,00 tax-free income, and the employer's 33 % and
    // 0,8 %.
    seed << "INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) VALUES (2, '2026-02-01', "
            "'2026-02-28')"
         << "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, "
            "VAL_KOOD, TASUD_KOKKU, VALJA_MAKSTA, DOK_KUUP) VALUES (203, 33, 0, 1, 2, 'EUR', 2000, 1657.84, "
            "'2026-02-28')";
    const char *const taxes[][5] = {
        { "PRD_TKT", "32", "2000", "null" },
        { "PRD_KP", "40", "2000", "null" },
        { "PRD_TMK", "270.16", "1928", "700" },
        { "PRD_SM", "660", "2000", "null" },
        { "PRD_TKA", "16", "2000", "null" },
    };
    int taxId = 510;
    for (const auto &t : taxes)
        seed << QStringLiteral("INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, "
                               "ML_KOOD, SUM_VAL, ALUS_SUM_VAL, SOODUST_SUM_VAL) VALUES (%1, 203, '%2', %3, "
                               "%4, %5)")
                    .arg(++taxId)
                    .arg(QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2]), QLatin1String(t[3]));
    return seed;
}

report::FormItem payField(const QString &dataSet, const QString &field, int top)
{
    report::FormItem item;
    item.Kind = report::FormItemKind::DBText;
    item.DataSet = dataSet;
    item.DataField = field;
    item.Top = top;
    item.Width = 700;
    return item;
}

// A pay order form: per order its number and the given fields, then its
// rows with their card's explanations.
QByteArray orderForm(
    const std::vector<std::pair<QString, QString>> &headFields, const QString &expression = {})
{
    report::FormDefinition form;
    form.DataSet = QStringLiteral("DOKUMENDI_PAIS");
    report::FormBand head;
    head.Name = QStringLiteral("Order");
    head.Type = report::BandType::Detail;
    head.Height = 120;
    head.Items.push_back(payField(QStringLiteral("DOKUMENDI_PAIS"), QStringLiteral("PALGAORDERI_NR"), 0));
    int top = 16;
    for (const auto &[ds, f] : headFields) {
        head.Items.push_back(payField(ds, f, top));
        top += 16;
    }
    if (!expression.isEmpty()) {
        report::FormItem e;
        e.Kind = report::FormItemKind::Expression;
        e.Expression = expression;
        e.Top = top;
        e.Width = 700;
        head.Items.push_back(e);
    }
    form.Bands.push_back(head);
    report::FormBand rows;
    rows.Name = QStringLiteral("Rows");
    rows.Type = report::BandType::SubDetail;
    rows.DataSet = QStringLiteral("DOKUMENDI_READ");
    rows.Height = 16;
    rows.Items.push_back(
        payField(QStringLiteral("DOKUMENDI_READ"), QStringLiteral("TOOTASU_LIIGID_KOOD"), 0));
    rows.Items.back().Width = 100;
    report::FormItem sum = payField(QStringLiteral("DOKUMENDI_READ"), QStringLiteral("SUM_VAL"), 0);
    sum.Left = 120;
    sum.Width = 100;
    rows.Items.push_back(sum);
    form.Bands.push_back(rows);
    return form.Save();
}

// Each row of the dataset as the fields' display texts joined with " | ".
QStringList shown(db::DataSet &ds, const QStringList &fields)
{
    QStringList out;
    ds.First();
    while (!ds.Eof()) {
        QStringList cells;
        for (const QString &f : fields)
            cells << ds.FieldByName(f)->Text(true);
        out << cells.join(QStringLiteral(" | "));
        ds.Next();
    }
    ds.First();
    return out;
}

class PayPrintData : public companytest::CompanySuite<PayPrintData>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("PPRD"), .file = QStringLiteral("pprd.fdb"), .seed = PayOrderSeed() });
        for (const char *sql : {
                 "INSERT INTO HARIDUSTASE_LIIGID (HARID_TASE_KOOD, HARID_TASE_NIMI) VALUES ('PRD_KORG', "
                 "'Kõrgharidus')",
                 "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI) VALUES "
                 "('PRD_KUU', "
                 "'Kuupalk')",
                 "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI) VALUES "
                 "('PRD_LISA', "
                 "'Lisatasu')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI) VALUES ('PRD_TM', 'Tulumaks')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI) VALUES ('PRD_TK', 'Töötuskindlustus')",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('PRD_TKT', "
                 "'Töötuskindlustusmakse (töötaja)', 1)",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('PRD_KP', "
                 "'Kogumispension', 1)",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('PRD_TMK', 'Tulumaks', "
                 "1)",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('PRD_SM', "
                 "'Sotsiaalmaks', "
                 "0)",
                 "INSERT INTO MAKSU_LIIGID (ML_KOOD, ML_NIMI, PEETAKSE_KINNI) VALUES ('PRD_TKA', "
                 "'Töötuskindlustusmakse (tööandja)', 0)",
             })
            commonSql(QString::fromUtf8(sql));
        // The kinds: a form of the company's own, one of the common
        // database, an empty form, a form that is gone, and none.
        const QByteArray plain = orderForm({ { "DOKUMENDI_PAIS", "ISIK_KOGUNIMI" } });
        companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                  "(601, 0, 'Palgaorder', %1)")
                       .arg(db::QuoteLiteral(QString::fromUtf8(plain))));
        companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                  "(602, 0, 'Tühi', '')"));
        companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                  "(604, 0, 'Vahetuv', %1)")
                       .arg(db::QuoteLiteral(QString::fromUtf8(plain))));
        commonSql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                 "(603, 0, 'Isikukoodiga', %1)")
                      .arg(db::QuoteLiteral(QString::fromUtf8(orderForm(
                          { { "ISIKU_KAART", "ISIKUKOOD" }, { "ISIKU_PANGAKONTOD", "I_PK_IBAN" } })))));
        for (const char *sql :
            {
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA) VALUES ('PRD_OMA', 601, "
                "2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA) VALUES ('PRD_YLD', 603, "
                "1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA) VALUES ('PRD_TYHI', 602, "
                "2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA) VALUES ('PRD_KADUN', 699, "
                "2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD) VALUES ('PRD_POLE')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TRYKIVORM_ID, TRYKIVORM_OMA) VALUES ('PRD_VAHET', 604, "
                "2)",
            })
            companySql(QString::fromUtf8(sql));
    }
};

TEST_F(PayPrintData, AnOrderShowsItsRowsCardsDeductionsAndTaxesAsFormsNameThem)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    TfmPalgaOrdPrinterData data;
    TPrintDataCloser closer { &data };
    ASSERT_TRUE(data.PrepareData(201));

    // The entry of the order is deleted: no number; the person's card is
    // the current version; the stored forms' older period names stay.
    EXPECT_EQ(shown(*data.DOKUMENDI_PAIS,
                  { "PALGAORDERI_NR", "ISIK_KOGUNIMI", "I_K_VERSIOON", "KANDE_NR", "P_PER_ALGUS", "PER_LOPP",
                      "VALJA_MAKSTA", "TASUD_KOKKU" }),
        QStringList { "31 | Mari Maasikas | 2 |  | 01.03.2026 | 31.03.2026 | 12 345,67 | 1 685,00" });

    // Card 10's valid version is being edited and has its own period; its
    // entry's first version was corrected, the number stands. A row's
    // explanations are the card rows it was paid from: same kind, base
    // kind, project and card currency, the empty one left out.
    EXPECT_EQ(shown(*data.DOKUMENDI_READ,
                  { "TOOTASU_LIIGID_KOOD", "TOOTASU_LIIGID_NIMI", "TOOTASU_LIIK_ALUS_NIMI", "SUM_VAL",
                      "PALGA_AK_NR", "PALGA_AK_KANDE_NR", "PALGA_AK_PER_ALGUS", "PALGA_AK_PER_LOPP",
                      "PALGA_AK_REA_SELGITUS" }),
        (QStringList {
            "PRD_KUU | Kuupalk |  | 1 250,00 | 10 | 77 | 05.03.2026 | 20.03.2026 | Märtsi palk; Ületunnid",
            "PRD_LISA | Lisatasu |  | 100,00 | 10 | 77 | 05.03.2026 | 20.03.2026 | Preemia",
            "PRD_LISA | Lisatasu | Kuupalk | 25,00 | 10 | 77 | 05.03.2026 | 20.03.2026 | Alusega",
            "PRD_LISA | Lisatasu |  | 300,00 | 11 |  | 01.03.2026 | 31.03.2026 | Kaardi projekt",
            "PRD_KUU | Kuupalk |  | 10,00 | 10 | 77 | 05.03.2026 | 20.03.2026 | Märtsi palk; Ületunnid",
        }));

    // The card rows of the first order row, by explanation and work unit,
    // with what the person noted on the done hours of that unit.
    const QStringList cardRowFields { "SELGITUS", "TOO_YHIK_NIMI", "TOO_YHIK_LYHEND", "SUM_VAL", "TTY_KOGUS",
        "TTY_SELGITUS" };
    data.DOKUMENDI_READ->First();
    QStringList cardRows = shown(*data.PALGA_AK_READ, cardRowFields);
    cardRows.sort();
    EXPECT_EQ(cardRows,
        (QStringList { "  |  |  | 30,00 |  | ", "Märtsi palk |  |  | 50,00 |  | ",
            "Märtsi palk | Töötund | h | 1 000,00 | 80 | Inventuur; Laotöö",
            "Ületunnid | Töötund | h | 200,00 | 10 | Inventuur; Laotöö" }));
    // The row of card 11 takes the card's project: only the project's hours.
    data.DOKUMENDI_READ->setRecNo(3);
    EXPECT_EQ(shown(*data.PALGA_AK_READ, cardRowFields),
        QStringList { "Kaardi projekt | Töötund | h | 300,00 | 5 | Projektitöö" });

    EXPECT_EQ(shown(*data.PALGA_AK_TTY_KOOND,
                  { "PALGA_AK_NR", "PALGA_AK_PER_ALGUS", "PALGA_AK_PER_LOPP", "TOO_YHIK_NIMI", "TTY_KOGUS",
                      "TTY_SELGITUS" }),
        (QStringList { "10 | 05.03.2026 | 20.03.2026 | Töötund | 90 | Inventuur; Laotöö",
            "11 | 01.03.2026 | 31.03.2026 | Töötund | 5 | Projektitöö" }));
    EXPECT_EQ(shown(*data.PALGAORDERI_KINNIPIDAMISED,
                  { "KP_KIRJELDUS", "SELGITUS", "SUM_VAL", "KP_SAAJA_KOGUNIMI" }),
        QStringList { "Elatis | Märts | 12,50 | Jüri Saaja" });
    EXPECT_EQ(shown(*data.PALGAORDERI_MAKSUD, { "ML_KOOD", "ML_NIMI", "SUM_VAL" }),
        (QStringList { "PRD_TM | Tulumaks | 1 234,56", "PRD_TK | Töötuskindlustus | 20,00" }));
    data.CloseData();

    // The other order: its entry stands; a row without a card; a card whose
    // explanations run past what a form takes.
    ASSERT_TRUE(data.PrepareData(202));
    EXPECT_EQ(data.DOKUMENDI_PAIS->FieldByName(QStringLiteral("KANDE_NR"))->AsInteger(), 79);
    EXPECT_EQ(shown(*data.DOKUMENDI_READ, { "PALGA_AK_NR", "PALGA_AK_KANDE_NR", "PALGA_AK_PER_ALGUS" }),
        (QStringList { " |  | ", "12 |  | 01.03.2026" }));
    data.DOKUMENDI_READ->Last();
    const QString notes
        = data.DOKUMENDI_READ->FieldByName(QStringLiteral("PALGA_AK_REA_SELGITUS"))->AsString();
    EXPECT_EQ(notes.size(), 500);
    EXPECT_TRUE(notes.startsWith(longNote(0) + QStringLiteral("; ") + longNote(1))) << notes.toStdString();
    EXPECT_EQ(shown(*data.PALGAORDERI_KINNIPIDAMISED, { "SUM_VAL" }), QStringList {});
}

// A form shows how the net came about: the taxes withheld from the person
// apart from those the employer bears, each with its base, allowance, the
// sum taxed and the rate it was taxed at.
TEST_F(PayPrintData, TaxesShowWhoBearsThemWithTheirBaseAndRate)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    TfmPalgaOrdPrinterData data;
    TPrintDataCloser closer { &data };
    ASSERT_TRUE(data.PrepareData(203));
    const QStringList fields { "ML_NIMI", "ALUS_SUM_VAL", "SOODUST_SUM_VAL", "MAKSUSTATAV_SUM_VAL",
        "MAKSU_MAAR", "SUM_VAL" };
    EXPECT_EQ(shown(*data.PALGAORDERI_KINNIPEETUD_MAKSUD, fields),
        (QStringList { "Töötuskindlustusmakse (töötaja) | 2 000,00 |  | 2 000,00 | 1,6 | 32,00",
            "Kogumispension | 2 000,00 |  | 2 000,00 | 2 | 40,00",
            "Tulumaks | 1 928,00 | 700,00 | 1 228,00 | 22 | 270,16" }));
    EXPECT_EQ(shown(*data.PALGAORDERI_TOOANDJA_MAKSUD, fields),
        (QStringList { "Sotsiaalmaks | 2 000,00 |  | 2 000,00 | 33 | 660,00",
            "Töötuskindlustusmakse (tööandja) | 2 000,00 |  | 2 000,00 | 0,8 | 16,00" }));
    EXPECT_EQ(shown(*data.PALGAORDERI_MAKSUD, { "ML_KOOD" }).size(), 5);

    // Another order: each list follows the head. Its taxes have no base:
    // nothing taxed, no rate.
    data.CloseData();
    ASSERT_TRUE(data.PrepareData(201));
    EXPECT_EQ(shown(*data.PALGAORDERI_KINNIPEETUD_MAKSUD, { "ML_KOOD" }), QStringList {});
    EXPECT_EQ(shown(*data.PALGAORDERI_TOOANDJA_MAKSUD, { "ML_KOOD", "MAKSUSTATAV_SUM_VAL", "MAKSU_MAAR" }),
        (QStringList { "PRD_TM |  | ", "PRD_TK |  | " }));
}

// The order keeps the tax rounded to the cent and the base, not the rate:
// the rate shown is the plainest one that the rounding leaves possible.
TEST(PayPrintDataRate, TheRateIsThePlainestThatGivesTheRoundedTax)
{
    const struct {
        double tax, taxed;
        std::optional<double> rate;
    } cases[] = {
        { 31.20, 1950, 1.6 },
        { 268.14, 1218.80, 22 },
        // 0,5333 rounded down: the quotient is 1,5902 %.
        { 0.53, 33.33, 1.6 },
        { 292.38, 886, 33 },
        { 3.09, 1234.56, 0.25 },
        { 0, 500, 0 },
        // A repayment.
        { -31.20, -1950, 1.6 },
        { 5, 0, std::nullopt },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.tax << " / " << c.taxed);
        const std::optional<double> rate = TfmPalgaOrdPrinterData::TaxRatePercent(c.tax, c.taxed);
        ASSERT_EQ(rate.has_value(), c.rate.has_value());
        if (rate) {
            EXPECT_NEAR(*rate, *c.rate, 1e-9);
        }
    }
}

// The personal code and the scans of the identity document reach a form
// only as far as it names them: a form that does not print the code never
// reads it, the scans never come at all.
TEST_F(PayPrintData, ThePersonsCardHoldsOnlyWhatTheFormPrints)
{
    const struct {
        const char *what;
        std::vector<std::pair<QString, QString>> fields;
        QString expression;
        QStringList present, absent;
        QStringList printed;
    } cases[] = {
        { "the name only", { { "DOKUMENDI_PAIS", "ISIK_KOGUNIMI" } }, {}, { "I_K_ID", "HARID_TASE_NIMI" },
            { "ISIKUKOOD", "EESNIMI", "TEL", "ISIK_DOK_FAIL", "ISIK_PILT_FAIL", "ISIK_DOK_FAILINIMI" },
            { "Mari Maasikas" } },
        { "the code and the education, by field",
            { { "ISIKU_KAART", "isikukood" }, { "ISIKU_KAART", "HARID_TASE_NIMI" } }, {},
            { "ISIKUKOOD", "HARID_TASE_NIMI" }, { "TEL", "ISIK_DOK_FAIL", "ISIK_PILT_FAIL" },
            { "48001010000", "Kõrgharidus" } },
        { "the telephone in an expression, the scans asked for",
            { { "ISIKU_KAART", "ISIK_DOK_FAIL" }, { "ISIKU_PANGAKONTOD", "I_PK_IBAN" } },
            QStringLiteral("'Tel ' + Isiku_Kaart.TEL + ' ' + ISIKU_KAART.ISIK_PILT_FAILINIMI"),
            { "TEL", "ISIK_PILT_FAILINIMI" }, { "ISIKUKOOD", "ISIK_DOK_FAIL", "ISIK_PILT_FAIL" },
            { "EE382200221020145685", "Tel 5550000 foto.png" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        companySql(QStringLiteral("UPDATE TRYKIVORMID SET VORM_SISU = %1 WHERE VORM_ID = 604")
                       .arg(db::QuoteLiteral(QString::fromUtf8(orderForm(c.fields, c.expression)))));
        TfmPalgaOrdPrinterData data;
        TPrintDataCloser closer { &data };
        ASSERT_TRUE(data.LoadTrykivorm(QStringLiteral("PRD_VAHET")));
        QStringList printed;
        const report::PrintSink previous
            = report::setPrintSink([&](report::Report &r) { printed = testsupport::allTexts(r); });
        data.Print(201, 1);
        report::setPrintSink(previous);
        for (const QString &text : c.printed)
            EXPECT_TRUE(printed.contains(text))
                << text.toStdString() << " not in " << printed.join('|').toStdString();
        ASSERT_TRUE(data.ISIKU_KAART->Active());
        EXPECT_FALSE(data.ISIKU_KAART->IsEmpty());
        for (const QString &f : c.present)
            EXPECT_NE(data.ISIKU_KAART->FindField(f), nullptr) << f.toStdString();
        for (const QString &f : c.absent)
            EXPECT_EQ(data.ISIKU_KAART->FindField(f), nullptr) << f.toStdString();
    }

    // A form handed straight to the dialog of open data narrows it as well.
    TfmPalgaOrdPrinterData data;
    TPrintDataCloser closer { &data };
    ASSERT_TRUE(data.PrepareData(201));
    EXPECT_EQ(data.ISIKU_KAART->FindField(QStringLiteral("ISIKUKOOD")), nullptr);
    data.ReportPrinterDialog1->LoadFromBytes(orderForm({ { "ISIKU_KAART", "ISIKUKOOD" } }));
    ASSERT_NE(data.ISIKU_KAART->FindField(QStringLiteral("ISIKUKOOD")), nullptr);
    EXPECT_EQ(data.ISIKU_KAART->FieldByName(QStringLiteral("ISIKUKOOD"))->AsString(),
        QStringLiteral("48001010000"));
    // The designer, with nothing open, lists every column a form may name.
    data.CloseData();
    QStringList designed;
    for (const db::FieldDef &d : data.DataSetFields(QStringLiteral("ISIKU_KAART")))
        designed << d.name;
    EXPECT_EQ(designed, TfmPalkBaasPrinterData::IsikuKaartColumns());
}

TEST_F(PayPrintData, TheKindsFormIsLoadedFromTheDatabaseItNames)
{
    const struct {
        const char *kind;
        bool loaded;
    } cases[] = {
        { "PRD_OMA", true },
        { "PRD_YLD", true },
        { "PRD_TYHI", false },
        { "PRD_KADUN", false },
        { "PRD_POLE", false },
        { "PRD_EIOLE", false },
    };
    testsupport::TempDir tmp;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        TfmPalgaOrdPrinterData data;
        TPrintDataCloser closer { &data };
        // What an earlier kind loaded does not stay behind a missing one.
        ASSERT_TRUE(data.LoadTrykivorm(QStringLiteral("PRD_OMA")));
        EXPECT_EQ(data.LoadTrykivorm(QString::fromLatin1(c.kind)), c.loaded);
        EXPECT_EQ(data.HasTrykivorm(), c.loaded);
        if (c.loaded) continue;
        int prints = 0;
        const report::PrintSink previous = report::setPrintSink([&](report::Report &) { ++prints; });
        data.Print(201, 1);
        data.Preview(201);
        report::setPrintSink(previous);
        EXPECT_EQ(prints, 0);
        const QString pdf = tmp.filePath(QString::fromLatin1(c.kind) + QStringLiteral(".pdf"));
        EXPECT_FALSE(data.ExportPdf(201, pdf));
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(PayPrintData, CopiesPrintOnceToThreeTimes)
{
    const struct {
        int copies, prints;
    } cases[] = { { -1, 1 }, { 0, 1 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 5, 3 } };
    TfmPalgaOrdPrinterData data;
    TPrintDataCloser closer { &data };
    ASSERT_TRUE(data.LoadTrykivorm(QStringLiteral("PRD_OMA")));
    for (const auto &c : cases) {
        int prints = 0;
        bool oneSided = true;
        const report::PrintSink previous = report::setPrintSink([&](report::Report &r) {
            ++prints;
            oneSided = oneSided && r.PrinterSettings.Copies == 1 && !r.PrinterSettings.Duplex;
        });
        data.Print(201, c.copies);
        report::setPrintSink(previous);
        EXPECT_EQ(prints, c.prints) << c.copies;
        EXPECT_TRUE(oneSided) << c.copies;
    }
}

// The order list prints every order of its condition in one run, each with
// its own rows under it; the list names the person as IP and the period as
// P.
TEST_F(PayPrintData, AConditionPrintsEveryOrderWithItsOwnRows)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    TfmPalgaOrdPrinterData data;
    TPrintDataCloser closer { &data };
    ASSERT_TRUE(data.LoadTrykivorm(QStringLiteral("PRD_OMA")));
    data.SetDokumendiPais(
        QStringLiteral("PALGAORDERI_HEAD.STATE IN (0, 4) AND P.P_PER_ALGUS >= '2026-03-01' AND "
                       "IP.ISIK_KOGUNIMI CONTAINING 'a'"));
    EXPECT_EQ(data.DOKUMENDI_PAIS->params().FindParam(QStringLiteral("PALGAORDERI_HEAD_ID")), nullptr);
    // An empty condition leaves the one given.
    data.SetDokumendiPais(QStringLiteral("  "));
    QStringList printed;
    const report::PrintSink previous
        = report::setPrintSink([&](report::Report &r) { printed = testsupport::allTexts(r); });
    data.Print(0, 1);
    report::setPrintSink(previous);
    EXPECT_EQ(printed,
        (QStringList { "31", "Mari Maasikas", "PRD_KUU", "1 250,00", "PRD_LISA", "100,00", "PRD_LISA",
            "25,00", "PRD_LISA", "300,00", "PRD_KUU", "10,00", "32", "Jüri Saaja", "PRD_KUU", "393,00",
            "PRD_KUU", "7,00" }));
}

TEST_F(PayPrintData, APdfIsWrittenInPlaceOfAnOldFile)
{
    testsupport::TempDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("Tasumakseorder-31.pdf"));
    {
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vana fail");
    }
    TfmPalgaOrdPrinterData data;
    TPrintDataCloser closer { &data };
    // Nothing loaded: the old file stays as it was.
    EXPECT_FALSE(data.ExportPdf(201, pdf));
    ASSERT_TRUE(QFile::exists(pdf));
    ASSERT_TRUE(data.LoadTrykivorm(QStringLiteral("PRD_OMA")));
    QString error;
    ASSERT_TRUE(data.ExportPdf(201, pdf, &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(5) == "%PDF-");
}

} // namespace
} // namespace payprintdatatest
