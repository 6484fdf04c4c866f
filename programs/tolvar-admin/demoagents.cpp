#include "programs/tolvar-admin/demoagents.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace agentrows
{

// 0: no agent; 1 and 2: the demo's agents in the order they were made.
const struct {
    const char *firstName;
    const char *surname;
    int agent;
    int day, month, year; // day 0: no birthday
} kCustomers[] = {
    { "Peeter", "Lepik", 1, 28, 12, 1975 },
    { "Liisa", "Rebane", 2, 5, 1, 1982 },
    { "Toomas", "Saar", 0, 14, 6, 1990 },
};

// Companies whose contact person has the birthday.
const struct {
    const char *name;
    int agent;
    const char *firstName;
    const char *surname;
    int day, month, year;
} kCompanies[] = {
    { "Saare Kingitused OÜ", 1, "Anu", "Mets", 9, 3, 1985 },
    { "Põhja Pakend OÜ", 2, "Rein", "Kuusk", 21, 9, 1970 },
};

// The gift articles: what came into the main warehouse at a unit cost,
// what the invoice sold at what price, the cost it stored and its
// overheads.
const struct {
    const char *code;
    const char *name;
    double received;
    double unitCost;
    double sold;
    double restocked; // received after the sale, so that the stock ends above nothing
    double storedCost; // the whole cost of what was sold
    int customer; // index into kCustomers
    double price, overheads;
} kGifts[] = {
    // Eight sold out of five: the warehouse could not cover the sale; ten
    // more came in a week later.
    { "KINK-KARP", "Kinkekarp", 5, 3, 8, 10, 15, 1, 12, 9.6 },
    // Four at 2.00 cost 8.00; the invoice stored 10.00.
    { "KINK-KOTT", "Kingikott", 10, 2, 4, 0, 10, 0, 10, 4 },
};

const char kInvoiceKind[] = "MYALADU";
const QDate kReceived(2026, 2, 2);
const QDate kSold(2026, 2, 12);
const QDate kRestocked(2026, 2, 20);

int newPartner(db::Transaction &t, const QString &name, const QString &first, const QString &last,
    const QVariant &agent, int day, int month, int year)
{
    const int id
        = demoValue(t, QStringLiteral("SELECT NEXT VALUE FOR PART_ID_GEN FROM RDB$DATABASE")).toInt();
    const auto orNull = [](int v) { return v > 0 ? QVariant(v) : QVariant(QMetaType(QMetaType::Int)); };
    execDemo(t,
        QStringLiteral(
            "INSERT INTO PARTNER (PART_ID, TYYP_KOOD, NIMI, EESNIMI, PERENIMI, ISIKU_TYYP, AGENT_ID, "
            "SYNNI_PAEV, SYNNI_KUU, SYNNI_AASTA) VALUES (:P0, 1, :P1, :P2, :P3, :P4, :P5, :P6, :P7, "
            ":P8)"),
        { id, name, first.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(first),
            last.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(last),
            first.isEmpty() ? 0 : 1, agent, orNull(day), orNull(month), orNull(day > 0 ? year : 0) });
    return id;
}

// A confirmed receipt of the article from the supplier into the main
// warehouse at the unit cost, numbered by the prefix and the code's end;
// its head id.
int receive(db::Transaction &t, int supplier, const QString &code, double quantity, double unitCost,
    const QDate &day, const QString &prefix)
{
    DemoDocument receipt;
    receipt.kind = QStringLiteral("OST");
    receipt.date = day;
    receipt.partner = supplier;
    receipt.to = 1;
    receipt.number = prefix + code.right(4);
    receipt.text = QStringLiteral("Kinkekaupade saabumine");
    receipt.rows = { { code, quantity, unitCost } };
    return writeDemoDocument(t, receipt);
}

} // namespace agentrows
} // namespace

void fillDemoAgents(db::Transaction &t)
{
    using namespace agentrows;
    QList<QVariant> agents { QVariant(QMetaType(QMetaType::Int)) };
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("SELECT PART_ID FROM PARTNER WHERE TYYP_KOOD = 2 ORDER BY PART_ID"));
    for (s.ExecQuery(); !s.Eof(); s.Next())
        agents << s.AsInteger(0);
    s.Close();
    if (agents.size() < 3) throw AdminError(QStringLiteral("The demo's agents are missing"));

    QList<int> customers;
    for (const auto &c : kCustomers) {
        const QString first = QString::fromUtf8(c.firstName), last = QString::fromUtf8(c.surname);
        customers << newPartner(
            t, first + QLatin1Char(' ') + last, first, last, agents.at(c.agent), c.day, c.month, c.year);
    }
    for (const auto &c : kCompanies) {
        const int company
            = newPartner(t, QString::fromUtf8(c.name), QString(), QString(), agents.at(c.agent), 0, 0, 0);
        const QString first = QString::fromUtf8(c.firstName), last = QString::fromUtf8(c.surname);
        // The contact person has no agent of its own: it belongs to the
        // company's.
        const int person = newPartner(t, first + QLatin1Char(' ') + last, first, last,
            QVariant(QMetaType(QMetaType::Int)), c.day, c.month, c.year);
        execDemo(t,
            QStringLiteral("INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID, AMET) VALUES (NEXT VALUE FOR "
                           "PK_ID_GEN, :P0, :P1, 'Juhataja')"),
            { company, person });
    }

    // The invoices that moved stock themselves, before delivery notes did,
    // are of the sales invoice type; their kind is closed for new ones and
    // shows them in the sales kind's form. Their buyers owe what they
    // bill, as on any sales invoice.
    execDemo(t,
        QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) "
                       "SELECT 'MYA', 'Müügiarve', 0, 2 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM "
                       "DOK_TYYP WHERE DOK_TYYP_KOOD = 'MYA')"));
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
            "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, RES_OPT) SELECT :P0, 'Müügiarve laost', 'MYA', "
            "DOK_MENYYGRUPP_ID, 0, EKR_VORMI_ID, EKR_OMA, 2 FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'MYYK'"),
        { QLatin1String(kInvoiceKind) });
    // Posted as the sales invoices are.
    postDemoKindAs(t, QLatin1String(kInvoiceKind), QStringLiteral("MYYK"));
    const QVariant supplier = demoValue(
        t, QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE HANKIJA = 1 ORDER BY PART_ID"));
    if (supplier.isNull()) throw AdminError(QStringLiteral("The demo has no supplier for the gift goods"));

    for (const auto &g : kGifts) {
        const QString code = QString::fromLatin1(g.code);
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ART_G_ID) VALUES (:P0, :P1, 'tk', 1, "
                "(SELECT MIN(ART_G_ID) FROM ART_GRUPP WHERE NIMI = 'Muud kaubad'))"),
            { code, QString::fromUtf8(g.name) });
        // Taxed at the standard rate of the day, as the catalogue's goods.
        taxDemoArticleAtStandardRate(t, code);

        // The receipt was first typed as the supplier's delivery note had
        // it, the quantity sold at what the sale's cost then came to; its
        // invoice corrected it after the sale, which keeps the cost it
        // stored.
        const double firstQuantity = std::max(g.received, g.sold);
        const int received = receive(t, supplier.toInt(), code, firstQuantity, g.storedCost / g.sold,
            kReceived, QStringLiteral("KINK-S-"));
        if (g.restocked > 0)
            receive(
                t, supplier.toInt(), code, g.restocked, g.unitCost, kRestocked, QStringLiteral("KINK-T-"));

        const int customer = customers.at(g.customer);
        const QVariant agent = agents.at(kCustomers[g.customer].agent);
        DemoDocument invoice;
        invoice.type = QStringLiteral("MYA");
        invoice.kind = QLatin1String(kInvoiceKind);
        invoice.date = kSold;
        invoice.partner = customer;
        invoice.from = 1;
        invoice.number = QStringLiteral("KINK-M-") + code.right(4);
        invoice.text = QStringLiteral("Kinkekaupade müük");
        invoice.extra = { { QStringLiteral("AGENT_ID"), agent }, { QStringLiteral("YLD_KULUD"), g.overheads },
            { QStringLiteral("YLD_KULUD_VAL"), g.overheads } };
        invoice.rows = { { code, g.sold, g.price } };
        writeDemoDocument(t, invoice);
        correctDemoDocument(t, QStringLiteral("OST"), received, { { code, g.received, g.unitCost } });
    }
}

} // namespace admin
