/*
 * Seeds the demo with what the annual report's notes and the sales tax need. One filler writes
 * relation kinds, account parameters and the declaration's print form; another writes
 * sub-accounts, relations, classifiers and the taxes themselves. The ledger entries for holdings
 * and loans are only returned as data, for a caller to book. Shop and export sales go further:
 * each kind is derived from the existing sales kind's form and posting, and documents are then
 * written on those kinds. The constants at the top tie it together, since the same partner names,
 * class codes and tax codes appear in rows, parameters and entries and have to match to the
 * letter.
 */
#include "programs/tolvar-admin/demonotes.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/formdef.h"

#include <QVariant>

#include <cmath>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace noterows
{

using namespace noteaccounts;

// The partners the company is related to, by their names in the register.
const QString kSubsidiary = QStringLiteral("Baltic Pakend");
// The register's name carries no legal form. partnerId compares the whole name, so a form added
// here would find nobody; demoNoteEntries adds it only for the texts.
const QString kAssociate = QStringLiteral("Rīgas Būvmateriāli");
const QString kParent = QStringLiteral("Tornimäe Kinnisvarahaldus");

// The classes of a holding's movements, which the notes tell apart by.
const QString kAcquired = QStringLiteral("SOET");
// Each class code is used three times: fillClassifiers registers it, noteParams ties it to a
// note's column, and demoNoteEntries marks movements with it. A code changed anywhere but here
// would part them.
const QString kSold = QStringLiteral("MYYK");
const QString kDividends = QStringLiteral("DIV");
const QString kEquityMethod = QStringLiteral("KAPOS");
// None of the entries in demoNoteEntries carries this class; it is still registered and mapped, so
// that both holdings' notes have all five columns set up.
const QString kOtherChange = QStringLiteral("MUU");

// The ids are fixed by hand because kRelations refers to them by number: 1 for the subsidiary, 2
// for the associate, 4 for the parent. Renumbering here means renumbering there.
const struct {
    int id;
    const char *name;
} kRelationKinds[] = {
    { 1, "Tütarettevõtjad" },
    { 2, "Sidusettevõtjad" },
    { 3, "Ühisettevõtjad" },
    { 4, "Emaettevõtja" },
    { 5, "Olulise osalusega isikud" },
    { 6, "Tegev- ja kõrgem juhtkond" },
    { 7, "Konsolideerimisgrupp" },
};

// One period of a relation with one share. When the share changes, the old row ends on the day
// before the new one starts (30 June and 1 July 2026 for the subsidiary), so the periods of a
// partner neither overlap nor leave a gap.
struct Relation {
    const QString *partner;
    int kind;
    QDate from;
    QDate until; // null: still in force
    double share; // percent
    const char *activity;
};

// The subsidiary grew from 60 to 80 percent in July 2026; part of the
// associate was sold in November 2026. The parent holds three quarters of
// the company and lets it its premises.
const Relation kRelations[] = {
    { &kSubsidiary, 1, QDate(2019, 3, 1), QDate(2026, 6, 30), 60, "Pakendite tootmine" },
    { &kSubsidiary, 1, QDate(2026, 7, 1), QDate(), 80, "Pakendite tootmine" },
    { &kAssociate, 2, QDate(2024, 6, 1), QDate(2026, 11, 19), 30, "Ehitusmaterjalide hulgimüük" },
    { &kAssociate, 2, QDate(2026, 11, 20), QDate(), 20, "Ehitusmaterjalide hulgimüük" },
    { &kParent, 4, QDate(2018, 1, 1), QDate(), 75, "Kinnisvara haldus" },
};

// The local sales taxes of the towns where the company keeps its shops.
const struct {
    // The administrator's id is written twice by fillSalesTaxes, as the key of its own row and as
    // the reference in the tax's row.
    int admin;
    const char *adminName;
    const char *code;
    const char *name;
    double rate;
} kSalesTaxes[] = {
    { 1, "Tallinna Linnavalitsus", "TLN", "Tallinna müügimaks", 1 },
    { 2, "Tartu Linnavalitsus", "TRT", "Tartu müügimaks", 1 },
};

// The VAT codes of the sales: exports are taxed at 0%, the shops' takings
// at the standard rate.
const QString kZeroVat = QStringLiteral("0");
const QString kStandardVat = QStringLiteral("24");

// The document class of the sales-tax declaration's print forms.
constexpr int SalesTaxDocumentClass = 19;

// The services' codes are registered by fillClassifiers and handed out by demoActivityOf and
// demoEmtakOf, so both sides read them from here.
const char kServicesActivity[] = "TEENUSED";
const char kServicesEmtak[] = "82991";

// The partner's id, found by the name the register keeps.
int partnerId(db::Transaction &t, const QString &name)
{
    // No row gives 0, and anything not above zero ends in AdminError, so callers use the id
    // without testing it. The query has no order: if two partners shared a name, the first row
    // returned would win.
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("SELECT PART_ID FROM PARTNER WHERE NIMI = :NIMI"));
    s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
    s.ExecQuery();
    const int id = s.Eof() ? 0 : s.AsInteger(0);
    s.Close();
    if (id <= 0) throw AdminError(QStringLiteral("No demo partner %1").arg(name));
    return id;
}

// The holdings' accounts keep the related partner's sub-account too.
void fillHoldingSubAccounts(db::Transaction &t)
{
    // The subsidiary stands here twice because its shares and the loan given to it are kept on
    // different accounts, each of which needs the partner's sub-account.
    const std::pair<const QString *, const char *> holdings[] = { { &kSubsidiary, SubsidiaryShares },
        { &kSubsidiary, LoansGiven }, { &kAssociate, AssociateShares } };
    // The sub-account's number is not made up here but copied from the partner's row in
    // PART_AK_VAST for group 1. A partner without such a row makes the select empty, and then the
    // statement inserts nothing and raises no error of its own.
    for (const auto &[partner, account] : holdings)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) "
                "SELECT :P0, V.ALLKONTO_NR, P.FULL_NAME FROM PARTNER P "
                "JOIN PART_AK_VAST V ON V.PART_ID = P.PART_ID AND V.AKG_ID = 1 WHERE P.NIMI = :P1"),
            { QString::fromLatin1(account), *partner });
}

// Writes the relations under ids counted from 1 and looks up each partner by name, so the partners
// have to be in the register first. A missing one stops the filling with partnerId's error.
void fillRelations(db::Transaction &t)
{
    int id = 0;
    for (const Relation &r : kRelations)
        execDemo(t,
            QStringLiteral(
                "INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, SEOTUD_ALATES, "
                "SEOTUD_KUNI, OSALUSE_MAAR, TEGEVUSALA) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, :P6)"),
            { ++id, partnerId(t, *r.partner), r.kind, r.from,
                r.until.isNull() ? QVariant() : QVariant(r.until), r.share, QString::fromUtf8(r.activity) });
    // The ids above bypassed the generator, which is moved on by as many. GEN_ID adds to the value
    // and does not set it: from 0, five rows leave it at 5 and the next id drawn is 6.
    execDemo(t, QStringLiteral("SELECT GEN_ID(GEN_PART_SEOTUS_ID, %1) FROM RDB$DATABASE").arg(id), {});
}

// Registers the codes that entries and parameters refer to. In both TEGEVUSALAD and EMTAKID
// exactly one row has KASUTA_VAIKIMISI set, the goods' one.
void fillClassifiers(db::Transaction &t)
{
    const std::pair<const QString *, const char *> classes[] = {
        { &kAcquired, "Soetamine" },
        { &kSold, "Müük" },
        { &kDividends, "Saadud dividendid" },
        { &kEquityMethod, "Kasum (kahjum) kapitalosaluse meetodil" },
        { &kOtherChange, "Muud muutused" },
    };
    for (const auto &[code, name] : classes)
        execDemo(t, QStringLiteral("INSERT INTO PV_KLASS (PVK_KOOD, PVK_NIMI) VALUES (:P0, :P1)"),
            { *code, QString::fromUtf8(name) });
    // Goods are the company's main line: a row without a code counts for it.
    execDemo(t,
        QStringLiteral("INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) VALUES "
                       "(:P0, :P1, :P2)"),
        { QStringLiteral("KAUBANDUS"), QStringLiteral("Tööriistade ja ehitusmaterjalide hulgimüük"), 1 });
    // Not the default, so a row counts as services only when it names this code, as demoActivityOf
    // does for the accounts beginning with 41.
    execDemo(t,
        QStringLiteral("INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) VALUES "
                       "(:P0, :P1, :P2)"),
        { QString::fromLatin1(kServicesActivity), QStringLiteral("Teenuste osutamine"), 0 });
    // The default again belongs to goods, in step with the line of business above; otherwise a row
    // without codes would be goods by one classifier and services by the other.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) VALUES (:P0, :P1, :P2)"),
        { QStringLiteral("46901"), QStringLiteral("Spetsialiseerimata hulgikaubandus"), 1 });
    execDemo(t,
        QStringLiteral(
            "INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) VALUES (:P0, :P1, :P2)"),
        { QString::fromLatin1(kServicesEmtak),
            QStringLiteral("Mujal liigitamata äritegevust abistavad tegevusalad"), 0 });
}

void fillSalesTaxes(db::Transaction &t)
{
    for (const auto &tax : kSalesTaxes) {
        execDemo(t,
            QStringLiteral("INSERT INTO MM_HALDURID (MM_HALDUR_ID, MM_HALDUR_NIMI) VALUES (:P0, :P1)"),
            { tax.admin, QString::fromUtf8(tax.adminName) });
        // The tax is in force from the start of 2025, well before the first takings that
        // fillDemoShopAndExportSales writes for September 2026. A later date than theirs would
        // leave those sales ahead of their tax.
        execDemo(t,
            QStringLiteral(
                "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI, MM_MAAR, MM_ALATES_KUUP, MM_HALDUR_ID) "
                "VALUES (:P0, :P1, :P2, :P3, :P4)"),
            { QString::fromLatin1(tax.code), QString::fromUtf8(tax.name), tax.rate, QDate(2025, 1, 1),
                tax.admin });
    }
}

// Which accounts feed the notes and the sales tax. The holdings' columns
// are one account each, told apart by the movement's class; a relation's
// balances are the receivables, the loan and the payables on its
// sub-account, its income and expenses those of its entries.
QList<QPair<QString, QString>> noteParams()
{
    // Only the pairs of name and value are built here; fillDemoNotesCommon stores them under the
    // chart it is given.
    QList<QPair<QString, QString>> params;
    const std::pair<const char *, const char *> holdings[]
        = { { "XBRL_LISA_8", SubsidiaryShares }, { "XBRL_LISA_9", AssociateShares } };
    const std::pair<const char *, const QString *> columns[]
        = { { "OMANDAMINE", &kAcquired }, { "MYYK", &kSold }, { "DIVIDENDID", &kDividends },
              { "KAKAKAOM", &kEquityMethod }, { "MUUD", &kOtherChange } };
    // Each holding gets eleven parameters: VP_LOPP with the account alone, then two for each of
    // the five columns. For dividends from the subsidiary these are XBRL_LISA_8_DIVIDENDID with
    // the account and XBRL_LISA_8_DIVIDENDID_PVK with the class DIV.
    for (const auto &[type, account] : holdings) {
        const QString prefix = QString::fromLatin1(type) + QLatin1Char('_');
        params.append({ prefix + QStringLiteral("VP_LOPP"), QString::fromLatin1(account) });
        for (const auto &[column, assetClass] : columns) {
            params.append({ prefix + QLatin1String(column), QString::fromLatin1(account) });
            params.append({ prefix + QLatin1String(column) + QStringLiteral("_PVK"), *assetClass });
        }
    }
    const QString loans = QString::fromLatin1(LoansGiven);
    // A value may list several accounts, parted by semicolons, and two dots join the ends of a
    // range, as in 4000..4999;8000..8499 below.
    params.append({ QStringLiteral("XBRL_LISA_43_NOUDED_KOHUSTUSED"),
        QStringLiteral("1200;%1;1710;2010;2211").arg(loans) });
    params.append({ QStringLiteral("XBRL_LISA_43_MYYGID"), QStringLiteral("1200;1710") });
    params.append({ QStringLiteral("XBRL_LISA_43_OSTUD"), QStringLiteral("2010;2211") });
    params.append({ QStringLiteral("XBRL_LISA_43_TULUD"), QStringLiteral("4000..4999;8000..8499") });
    params.append({ QStringLiteral("XBRL_LISA_43_KULUD"), QStringLiteral("5000..7999") });
    // Loans given and loans repaid name the same account. The demo's entries book them on opposite
    // sides of it: 10000 lent as a debit in March 2026, 2500 paid back as a credit in September.
    params.append({ QStringLiteral("XBRL_LISA_43_ANTUD_LAENUD"), loans });
    params.append({ QStringLiteral("XBRL_LISA_43_ANTUD_LAENUDE_TAGASIMAKSED"), loans });
    // Every sale counts in both country breakdowns: a row goes to the one
    // of its country's kind.
    for (const char *name : { "MYYK_EL_SISE", "MYYK_EL_VALJA", "MYYK_TAKL" })
        params.append(
            { QStringLiteral("XBRL_LISA_32_") + QLatin1String(name), QStringLiteral("4000..4499") });
    // The sales tax falls on the goods and services sold at home.
    params.append({ QStringLiteral("MYYGIMAKSU_KAIBE_KONTOD"), QStringLiteral("4000;4100") });
    return params;
}

// A fixed caption. AutoSize is off so that the item keeps the width it is given, which the columns
// of salesTaxForm rely on. Top is left to the caller.
report::FormItem formText(const QString &caption, int left, int width)
{
    report::FormItem item;
    item.Kind = report::FormItemKind::Label;
    item.Caption = caption;
    item.Left = left;
    item.Width = width;
    item.AutoSize = false;
    return item;
}

report::FormItem formValue(const QString &expression, int left, int width, const QString &mask = QString())
{
    report::FormItem item;
    item.Kind = report::FormItemKind::Expression;
    item.Expression = expression;
    item.Mask = mask;
    item.Left = left;
    item.Width = width;
    item.AutoSize = false;
    // A mask is given only for sums, so it also decides the alignment: masked values go to the
    // right, under headings that salesTaxForm aligns the same way.
    if (!mask.isEmpty()) item.Alignment = Qt::AlignRight;
    return item;
}

// The items come by value and are moved into the band. What the caller changes in its own item
// afterwards does not reach the form, so positions and fonts have to be set before the call.
report::FormBand formBand(
    report::BandType type, const QString &name, int height, std::vector<report::FormItem> items)
{
    report::FormBand band;
    band.Type = type;
    band.Name = name;
    band.Height = height;
    band.Items = std::move(items);
    return band;
}

// The declaration: the company and the period above, a line per
// administrator below.
QByteArray salesTaxForm()
{
    // Builds the form in code and returns it as the bytes that TRYKIVORMID stores. The field names
    // in the expressions have to be those of the declaration's data sets: dsDOKUMENDI_PAIS for the
    // head and dsDOKUMENDI_READ for the lines.
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Müügimaksu deklaratsioon");
    // The form runs over the lines' data set, which is why the Detail band's cells read from it
    // while the title and the summary read from the head.
    form.DataSet = QStringLiteral("dsDOKUMENDI_READ");
    form.Font.Family = QStringLiteral("DejaVu Sans");
    form.Font.PointSize = 9;
    form.UserData = { QStringLiteral("Müügimaksu deklaratsioon") };

    report::FormItem title = formText(QStringLiteral("MÜÜGIMAKSU DEKLARATSIOON"), 0, 500);
    title.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 14, true };
    title.Height = 24;
    report::FormItem company = formValue(QStringLiteral("OMA_FIRMA.NIMI"), 0, 500);
    company.Top = 30;
    report::FormItem period = formText(QStringLiteral("Periood:"), 0, 90);
    period.Top = 50;
    report::FormItem start = formValue(QStringLiteral("dsDOKUMENDI_PAIS.PER_ALGUS"), 90, 90);
    start.Top = 50;
    report::FormItem end = formValue(QStringLiteral("dsDOKUMENDI_PAIS.PER_LOPP"), 190, 90);
    end.Top = 50;
    form.Bands.push_back(formBand(
        report::BandType::Title, QStringLiteral("bndTiitel"), 80, { title, company, period, start, end }));

    // The field's name completes the expression of the cell and the caption becomes the heading,
    // so a pair added here adds a whole column.
    const std::pair<const char *, const char *> columns[]
        = { { "KAIVE_KOKKU", "Kogukäive" }, { "MITTEMAKSUST_KAIVE", "Mittemaksustatav käive" },
              { "MAKSUST_KAIVE", "Maksustatav käive" }, { "MAKSU_SUMMA", "Maksu summa" } };
    std::vector<report::FormItem> heads { formText(QStringLiteral("Müügimaksu haldur"), 0, 220) };
    std::vector<report::FormItem> cells { formValue(
        QStringLiteral("dsDOKUMENDI_READ.MM_HALDUR_NIMI"), 0, 220) };
    // The first column takes 0 to 220. The sums start at 230 and move by 120, a width of 110 and a
    // gap of 10: 230, 350, 470 and 590, with the last ending at 700. A fifth column would start at
    // 710.
    int left = 230;
    for (const auto &[field, caption] : columns) {
        report::FormItem head = formText(QString::fromUtf8(caption), left, 110);
        head.Alignment = Qt::AlignRight;
        heads.push_back(head);
        cells.push_back(formValue(QStringLiteral("dsDOKUMENDI_READ.") + QLatin1String(field), left, 110,
            QStringLiteral("#,##0.00")));
        left += 120;
    }
    // Bold is set once all the headings are collected, so that the first one, made before the
    // loop, gets it too.
    for (report::FormItem &head : heads)
        head.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 9, true };
    form.Bands.push_back(formBand(report::BandType::ColumnHeader, QStringLiteral("bndPais"), 20, heads));
    form.Bands.push_back(formBand(report::BandType::Detail, QStringLiteral("bndRead"), 18, cells));

    report::FormItem made = formText(QStringLiteral("Koostatud:"), 0, 90);
    report::FormItem madeAt = formValue(QStringLiteral("dsDOKUMENDI_PAIS.KOOSTAM_AEG"), 90, 160);
    form.Bands.push_back(
        formBand(report::BandType::Summary, QStringLiteral("bndKokku"), 24, { made, madeAt }));
    form.Validate();
    return form.Save();
}

// A day of the month on which the shops' takings are booked: a working day.
QDate shopDay(int month, int day)
{
    // Qt counts the days of the week from Monday as 1, so 6 and 7 are the weekend and the date
    // steps back to Friday: 25 October 2026, a Sunday, would give the 23rd. Public holidays are
    // not considered. The step may cross into the month before, as 1 August 2026, a Saturday,
    // gives 31 July.
    QDate d(2026, month, day);
    while (d.dayOfWeek() > 5)
        d = d.addDays(-1);
    return d;
}

// The cash flow of receipts from sales (demo.cpp's statement posting).
const QString kSalesCashFlow = QStringLiteral("RV_MYYK");

// What a row's country asks of the posting: the buyer's, as the partner
// register keeps it.
const QString kBuyersCountry = QStringLiteral("$PART_KOHT_RIIK(PART_ID)");

// The buyers abroad who pay for their goods before they are sent.
const struct {
    // The exports in fillDemoShopAndExportSales point to these rows by position, 0 and 1, so a new
    // buyer belongs at the end.
    const char *name;
    const char *country;
} kExportBuyers[] = { { "Nordisk Verktøy AS", "NO" }, { "Alpen Werkzeug AG", "CH" } };

int exportBuyer(db::Transaction &t, const char *name, const char *country)
{
    // Adds the buyer only if nobody has that name, so a second call adds no second row; a partner
    // already there keeps the country it has. The cast gives the parameter a type, which Firebird
    // cannot work out for a bare parameter in a select list.
    execDemo(t,
        QStringLiteral("INSERT INTO PARTNER (PART_ID, TYYP_KOOD, NIMI, ISIKU_TYYP, KLIENT, RIIGI_KOOD) "
                       "SELECT NEXT VALUE FOR PART_ID_GEN, 1, CAST(:P0 AS VARCHAR(100)), 0, 1, :P1 FROM "
                       "RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PARTNER WHERE NIMI = :P0)"),
        { QString::fromUtf8(name), QLatin1String(country) });
    // The id is read back by name because the insert may have added nothing, and then the partner
    // found is the one that was there before.
    return partnerId(t, QString::fromUtf8(name));
}

// The shops and the till sell to people whose names nobody asks: one
// partner of that name, a natural person and a retail customer, so that
// the VAT return's annex knows the sales are no one's to list.
int retailCustomer(db::Transaction &t)
{
    // Differs from an export buyer's row in ISIKU_TYYP, 1 here and 0 there, and in JAEKLIENT. A
    // partner of this name that already exists is used as it is, without these being set on it.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO PARTNER (PART_ID, TYYP_KOOD, NIMI, ISIKU_TYYP, KLIENT, JAEKLIENT, "
            "RIIGI_KOOD) SELECT NEXT VALUE FOR PART_ID_GEN, 1, CAST(:P0 AS VARCHAR(100)), 1, 1, 1, "
            "'EE' FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM PARTNER WHERE NIMI = :P0)"),
        { QStringLiteral("Eraisik") });
    return partnerId(t, QStringLiteral("Eraisik"));
}

// The shops: each sells from its own warehouse under its town's sales tax,
// on a kind of its own.
const struct {
    // The warehouse and the tax code are used both for the kind and for its documents. The code
    // has to be one of kSalesTaxes, and the warehouses have to differ, as the takings are told
    // apart by them.
    const char *kind;
    const char *name;
    int warehouse;
    const char *salesTax;
} kShops[] = {
    { "JAEM_TLN", "Jaemüük, Tallinna kauplus", 1, "TLN" },
    { "JAEM_TRT", "Jaemüük, Tartu kauplus", 2, "TRT" },
};

} // namespace noterows
} // namespace

// Nothing is written here; the entries are returned in order of date. In each of them the debits
// equal the credits, as in the first: 30000 and 8000 against 38000. A changed sum needs its
// counterpart changed too.
QList<DemoNoteEntry> demoNoteEntries()
{
    using namespace noterows;
    // The entry's head and texts show the full name with its legal form, while the rows carry the
    // register's plain name, by which the partner is found.
    const QString subsidiary = kSubsidiary + QStringLiteral(" OÜ");
    const QString associate = QStringLiteral("SIA ") + kAssociate;
    // A row gives the account, debit, credit and text, then the partner, the country, the
    // movement's class and, last, the VAT code. Movements on the two share accounts need both
    // partner and class, or the note could not put them in a column. The purchase of 1 July and
    // the sale of 20 November 2026 fall on the days when kRelations changes the shares.
    QList<DemoNoteEntry> entries = {
        { QDate(2025, 1, 1), 801, QString(), QStringLiteral("Finantsinvesteeringute algsaldod"),
            { { SubsidiaryShares, 30000, 0, QStringLiteral("Osalus 60%: ") + subsidiary, kSubsidiary, {},
                  kAcquired },
                { AssociateShares, 8000, 0, QStringLiteral("Osalus 30%: ") + associate, kAssociate, {},
                    kAcquired },
                { QStringLiteral("3300"), 0, 38000,
                    QStringLiteral("Eelmiste perioodide jaotamata kasum") } } },
        { QDate(2025, 5, 20), 802, subsidiary, QStringLiteral("Dividendid tütarettevõttelt"),
            { { QStringLiteral("1020"), 3000, 0, QStringLiteral("Pangale") },
                { SubsidiaryShares, 0, 3000, QStringLiteral("Dividendid 2024"), kSubsidiary, {},
                    kDividends } } },
        { QDate(2025, 6, 12), 803, QStringLiteral("Nordisk Verktøy AS"),
            QStringLiteral("Eksport ettemaksuga"),
            { { QStringLiteral("1020"), 4200, 0, QStringLiteral("Pangale") },
                { ExportSales, 0, 4200, QStringLiteral("Tööriistade eksport"), {}, QStringLiteral("NO"), {},
                    {}, kZeroVat } } },
        { QDate(2025, 12, 31), 804, subsidiary, QStringLiteral("Kasum kapitalosaluse meetodil, 2025"),
            { { SubsidiaryShares, 4500, 0, QStringLiteral("Osa kasumist"), kSubsidiary, {}, kEquityMethod },
                { EquityMethodResult, 0, 4500, QStringLiteral("Kasum tütarettevõttelt") } } },
        { QDate(2025, 12, 31), 805, associate, QStringLiteral("Kahjum kapitalosaluse meetodil, 2025"),
            { { EquityMethodResult, 1200, 0, QStringLiteral("Kahjum sidusettevõttelt") },
                { AssociateShares, 0, 1200, QStringLiteral("Osa kahjumist"), kAssociate, {},
                    kEquityMethod } } },
        { QDate(2026, 3, 2), 806, subsidiary, QStringLiteral("Laen tütarettevõttele"),
            { { LoansGiven, 10000, 0, QStringLiteral("Laenu väljamakse"), kSubsidiary },
                { QStringLiteral("1020"), 0, 10000, QStringLiteral("Pangast välja") } } },
        { QDate(2026, 5, 15), 807, subsidiary, QStringLiteral("Dividendid tütarettevõttelt"),
            { { QStringLiteral("1020"), 3600, 0, QStringLiteral("Pangale") },
                { SubsidiaryShares, 0, 3600, QStringLiteral("Dividendid 2025"), kSubsidiary, {},
                    kDividends } } },
        { QDate(2026, 6, 30), 808, associate,
            QStringLiteral("Kasum kapitalosaluse meetodil, I poolaasta 2026"),
            { { AssociateShares, 900, 0, QStringLiteral("Osa kasumist"), kAssociate, {}, kEquityMethod },
                { EquityMethodResult, 0, 900, QStringLiteral("Kasum sidusettevõttelt") } } },
        { QDate(2026, 7, 1), 809, subsidiary, QStringLiteral("Osaluse suurendamine 80%-ni"),
            { { SubsidiaryShares, 12000, 0, QStringLiteral("Ostetud osad"), kSubsidiary, {}, kAcquired },
                { QStringLiteral("1020"), 0, 12000, QStringLiteral("Pangast välja") } } },
        { QDate(2026, 9, 1), 810, subsidiary, QStringLiteral("Laenu tagasimakse"),
            { { QStringLiteral("1020"), 2500, 0, QStringLiteral("Pangale") },
                { LoansGiven, 0, 2500, QStringLiteral("Laenu tagasimakse"), kSubsidiary } } },
        { QDate(2026, 9, 30), 811, subsidiary, QStringLiteral("Kasum kapitalosaluse meetodil, 9 kuud 2026"),
            { { SubsidiaryShares, 5200, 0, QStringLiteral("Osa kasumist"), kSubsidiary, {}, kEquityMethod },
                { EquityMethodResult, 0, 5200, QStringLiteral("Kasum tütarettevõttelt") } } },
        { QDate(2026, 11, 20), 814, associate, QStringLiteral("Osaluse osaline müük (30% -> 20%)"),
            { { QStringLiteral("1020"), 2000, 0, QStringLiteral("Pangale") },
                { AssociateShares, 0, 2000, QStringLiteral("Müüdud osad"), kAssociate, {}, kSold } } },
    };
    // Added up, the subsidiary's shares stand at 31500 at the end of 2025 and 45100 after the last
    // entry, the associate's at 6800 and 5700, and the loan at 7500. These are the figures to
    // compare the notes with.
    return entries;
}

// Makes two sales rows that add up to the given net sum, whatever the articles cost: the quantity
// follows the catalogue's price and the unit price is then worked back from the sum.
QList<DemoDocRow> demoGoodsRows(
    db::Transaction &t, qint64 netCents, const QString &first, const QString &second, const QString &vatCode)
{
    // Six tenths go to the first article and the rest to the second, by subtraction, so that no
    // cent is lost to the whole-number division: 580000 splits into 348000 and 232000, and 101
    // into 60 and 41.
    const qint64 firstCents = netCents * 6 / 10;
    const std::pair<const QString *, qint64> shares[]
        = { { &first, firstCents }, { &second, netCents - firstCents } };
    QList<DemoDocRow> rows;
    for (const auto &[article, cents] : shares) {
        const QVariant price
            = demoValue(t, QStringLiteral("SELECT BAASHIND FROM ARTIKKEL WHERE ART_ID = :P0"), { *article });
        // The price is the divisor below, so a missing article, an empty price and a price of zero
        // or less all stop here with the article's name.
        if (price.isNull() || price.toDouble() <= 0)
            throw AdminError(QStringLiteral("The demo's article %1 has no price to sell at").arg(*article));
        // A whole number of pieces, at least one even where the share is below half the price. A
        // share of 3480.00 at a price of 500 is 6.96, so 7 pieces at about 497.14 each, which
        // still makes 3480.00.
        const double quantity = std::max(1.0, std::round(cents / 100.0 / price.toDouble()));
        rows.append({ *article, quantity, cents / 100.0 / quantity, 0, vatCode });
    }
    return rows;
}

// Derives a kind of sale from the existing sales kind. The form and the posting are stored first,
// because the kind's row in TEH_LIIK links to both by id.
void addDemoSalesKind(db::Transaction &t, const DemoSalesKind &kind)
{
    const DemoSalesDescriptions sales = demoSalesDescriptions(t);
    // An empty money account means that the sale is billed. This one choice decides the cash flow,
    // the debtor's row and RES_OPT below, so the three cannot disagree.
    const bool paidAtOnce = !kind.moneyAccount.isEmpty();
    const int form = storeDemoScreenForm(t, sales.form, kind.name, [&](LDokForm &f) {
        f.TahabLaekumist = !paidAtOnce;
        // Warehouse 0 leaves the form's own formula in place, and the document then has to name
        // its warehouse, as the exports do. A control, grid or column that the form lacks is
        // passed over without an error.
        if (kind.warehouse > 0)
            if (TFormControlDesc *c = f.FindControl(QStringLiteral("LAHTE_LADU")))
                c->CalcFormula = QString::number(kind.warehouse);
        // Goods that leave for a buyer abroad go at the zero rate of the
        // country they leave, whatever the article's home rate.
        if (kind.abroad)
            if (TGridDesc *rows = f.FindGrid(QStringLiteral("L_DOK_READ")))
                if (TGridColDesc *rate = rows->FindColumn(QStringLiteral("KM_ID")))
                    rate->CalcFormula = QStringLiteral("$KM_ID_NULL($OMA_RIIK(LAHTE_LADU))");
    });
    ContDesc posting;
    // The sales kind's posting is read into a description of its own and saved under a new id, so
    // the changes below do not touch the kind it came from.
    posting.LoadFromBytes(sales.posting);
    posting.Name = kind.name;
    posting.TehLiikKood = kind.code;
    // Without a text of its own, the kind keeps the one of the sales kind's posting.
    if (!kind.entryText.isEmpty()) posting.Header.KandeSelgitus = kind.entryText;
    // The entry names its buyer, whom the VAT return's annex finds by name
    // where no sub-account of his is on the entry (a sale paid at once).
    if (posting.Header.PartNimiVar.isEmpty())
        posting.Header.PartNimiVar = QStringLiteral("<#PART_ID.PART_NIMI#>");
    for (ContVarGroup *group : posting.Groups)
        for (TRowDesc *row : group->Rows) {
            // The account is read before anything is changed. The later test for 4000 therefore
            // still recognises the revenue row after an export has moved it to another account.
            const QString account = row->Konto.trimmed();
            if (account == QLatin1String("4000")) {
                row->Konto = kind.revenueAccount;
                if (kind.abroad) row->Riik = noterows::kBuyersCountry;
                if (!kind.salesTax.isEmpty()) row->MyygiMaksuLiik = kind.salesTax;
            }
            // Money taken in at once is a receipt from sales: the rows it
            // balances carry that cash flow, as the entry's check of the
            // money accounts asks.
            if (paidAtOnce && (account == QLatin1String("4000") || account == QLatin1String("2210")))
                row->RVKlass = noterows::kSalesCashFlow;
            // Money taken at the sale goes where it is kept, not to the
            // buyer's debt.
            if (paidAtOnce && row->Allkonto.trimmed() == QLatin1String("<#PART_ID.PART_AK#>")) {
                // The debtor's row is known by its sub-account formula, not by its account number.
                // With the money on 1000 or 1020 there is no debt to follow, so the buyer's
                // sub-account and the reference search are cleared along with the change of
                // account.
                row->Konto = kind.moneyAccount;
                row->Allkonto.clear();
                row->ViiteOtsing = 0;
                row->ReaString = kind.moneyText;
            }
        }
    const int postingId = insertDemoDescription(t, "KONT_ID_GEN",
        QStringLiteral(
            "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:ID, :NIMI, :SISU)"),
        kind.name, posting.SaveToBytes());
    // A sale paid at once leaves nothing for the subledger; one billed is
    // owed to us (option 2), as the sales kind's.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
            "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) VALUES "
            "(:P0, :P1, 'LADU', 3, 1, :P2, 2, :P3, 2, 1, :P4)"),
        { kind.code, kind.name, form, postingId, paidAtOnce ? 0 : 2 });
}

// The kinds come first, because the documents name them by code. The articles with their prices,
// the warehouses and the sales kind have to exist already, and fillDemoOpeningStock has to come
// later, since it follows every document that sells these goods.
void fillDemoShopAndExportSales(db::Transaction &t)
{
    using namespace noterows;
    addDemoSalesKind(t,
        { QStringLiteral("EKSPORT"), QStringLiteral("Eksport"), QString::fromLatin1(ExportSales),
            QStringLiteral("1020"), QStringLiteral("Ettemaks pangakontole"), true, QString(), 0,
            QStringLiteral("Eksport ettemaksuga: <#PART_ID.PART_NIMI#>") });
    // The shops sell at home, so their revenue stays on 4000 and the VAT rate formula is
    // untouched. What they add is the sales tax, a fixed warehouse and money taken to account
    // 1000.
    for (const auto &shop : kShops)
        addDemoSalesKind(t,
            { QLatin1String(shop.kind), QString::fromUtf8(shop.name), QStringLiteral("4000"),
                QStringLiteral("1000"), QStringLiteral("Kassasse"), false, QLatin1String(shop.salesTax),
                shop.warehouse, QString::fromUtf8(shop.name) });

    // Tools sold outside the Union, paid for before they left.
    const struct {
        // The sums are net, in whole cents, so that demoGoodsRows can split them exactly; 580000
        // is 5800.00.
        QDate date;
        int buyer;
        qint64 netCents;
    } exports[] = { { QDate(2026, 10, 7), 0, 580000 }, { QDate(2026, 11, 3), 1, 190000 } };
    int number = 0;
    for (const auto &e : exports) {
        DemoDocument d;
        d.kind = QStringLiteral("EKSPORT");
        d.date = e.date;
        d.partner = exportBuyer(t, kExportBuyers[e.buyer].name, kExportBuyers[e.buyer].country);
        d.from = 1;
        d.number = QStringLiteral("EKS-%1").arg(++number);
        d.name = QStringLiteral("Müügiarve");
        d.text = QStringLiteral("Tööriistade eksport");
        d.rows = demoGoodsRows(t, e.netCents, QStringLiteral("TR-100"), QStringLiteral("OT-001"), kZeroVat);
        writeDemoDocument(t, d);
    }

    // The shops' takings of each month without VAT, the standard rate
    // added: one document a month from each shop's warehouse.
    const struct {
        int month;
        int day;
        qint64 tallinnCents;
        qint64 tartuCents;
    } takings[] = { { 9, 25, 325000, 164000 }, { 10, 23, 298000, 152000 }, { 11, 25, 341000, 179500 },
        { 12, 11, 187000, 96000 } };
    // All the takings share this one partner, so it is fetched once, ahead of the loops.
    const int customer = retailCustomer(t);
    for (const auto &m : takings) {
        for (const auto &shop : kShops) {
            // The first row of kShops takes tallinnCents and the other tartuCents. A third shop
            // would get the Tartu sum unless the table of takings grew a column for it.
            const bool tallinn = shop.warehouse == kShops[0].warehouse;
            DemoDocument d;
            d.kind = QLatin1String(shop.kind);
            d.date = shopDay(m.month, m.day);
            d.partner = customer;
            d.from = shop.warehouse;
            // The tax code, then year and month: the Tallinn shop's takings of 25 September 2026
            // are TLN-2609. The numbers stay apart because a shop has one document a month.
            d.number = QStringLiteral("%1-%2")
                           .arg(QLatin1String(shop.salesTax))
                           .arg(d.date.toString(QStringLiteral("yyMM")));
            d.name = QStringLiteral("Kassaaruanne");
            d.text = QString::fromUtf8(shop.name) + d.date.toString(QStringLiteral(", MM.yyyy"));
            d.rows = demoGoodsRows(t, tallinn ? m.tallinnCents : m.tartuCents, QStringLiteral("EM-010"),
                QStringLiteral("EM-020"), kStandardVat);
            writeDemoDocument(t, d);
        }
    }
}

// Accounts beginning with 41 are services, so 4100 gives their code. Any other account, such as
// 4000, gives an empty string, and the default line of business, goods, then applies.
QString demoActivityOf(const QString &account)
{
    return account.startsWith(QLatin1String("41")) ? QString::fromLatin1(noterows::kServicesActivity)
                                                   : QString();
}

// Has to use the same test as demoActivityOf, or a row would be services by one classifier and
// goods by the other.
QString demoEmtakOf(const QString &account)
{
    return account.startsWith(QLatin1String("41")) ? QString::fromLatin1(noterows::kServicesEmtak)
                                                   : QString();
}

// The relation kinds and the print form are plain inserts, so a second run adds to them or fails
// on a key, unlike the parameters, which are replaced.
void fillDemoNotesCommon(db::Transaction &t, const QString &chartKind)
{
    using namespace noterows;
    for (const auto &kind : kRelationKinds)
        execDemo(t,
            QStringLiteral("INSERT INTO SEOTUSELIIGID (SEOTUSELIIK_ID, SEOTUSELIIK_NIMI) VALUES (:P0, :P1)"),
            { kind.id, QString::fromUtf8(kind.name) });
    // Matched by name and chart, a parameter that already has a value in this chart is
    // overwritten, while the same name in another chart keeps its own.
    for (const auto &[name, value] : noteParams())
        execDemo(t,
            QStringLiteral("UPDATE OR INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES "
                           "(:P0, :P1, :P2) MATCHING (PARAM_NAME, KPLAAN_ID)"),
            { name, chartKind, value });
    db::SqlStatement form(&t);
    form.setSQL(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                               "VALUES (NEXT VALUE FOR VORM_ID_GEN, :DOK_KLASS, :VORM_NIMI, :VORM_SISU)"));
    form.ParamByName(QStringLiteral("DOK_KLASS")).setAsInteger(SalesTaxDocumentClass);
    form.ParamByName(QStringLiteral("VORM_NIMI")).setAsString(QStringLiteral("Müügimaksu deklaratsioon"));
    // The form goes in as the raw bytes of its saved description, not as text, so no character
    // conversion is asked for on the way.
    form.ParamByName(QStringLiteral("VORM_SISU")).setAsBytes(salesTaxForm());
    form.ExecQuery();
    form.Close();
}

// The partners and their rows in PART_AK_VAST have to be there first. If a partner is missing, the
// sub-accounts' step passes over it without a word and fillRelations is the one to stop with an
// error.
void fillDemoNotesCompany(db::Transaction &t)
{
    using namespace noterows;
    fillHoldingSubAccounts(t);
    fillRelations(t);
    fillClassifiers(t);
    fillSalesTaxes(t);
}

} // namespace admin
