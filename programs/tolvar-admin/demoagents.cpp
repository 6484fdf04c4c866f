#include "programs/tolvar-admin/demoagents.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QDate>
#include <QString>
#include <QVariant>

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
// what the invoice sold and the cost it stored, and the invoice's sums.
const struct {
    const char *code;
    const char *name;
    double received;
    double unitCost;
    double sold;
    double restocked; // received after the sale, so that the stock ends above nothing
    double storedCost;
    int customer; // index into kCustomers
    double net, gross, overheads;
} kGifts[] = {
    // Eight sold out of five: the warehouse could not cover the sale; ten
    // more came in a week later.
    { "KINK-KARP", "Kinkekarp", 5, 3, 8, 10, 15, 1, 96, 119.04, 9.6 },
    // Four at 2.00 cost 8.00; the invoice stored 10.00.
    { "KINK-KOTT", "Kingikott", 10, 2, 4, 0, 10, 0, 40, 49.6, 4 },
};

const char kInvoiceKind[] = "MYALADU";
const QDate kReceived(2026, 2, 2);
const QDate kSold(2026, 2, 12);
const QDate kRestocked(2026, 2, 20);

int newDocument(db::Transaction &t, const char *type, const char *kind)
{
    const int head = demoValue(t, QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, :P0, 0, :P1)"),
        { QLatin1String(type), QLatin1String(kind) })
                         .toInt();
    if (head <= 0) throw AdminError(QStringLiteral("The demo's gift document was refused (%1)").arg(head));
    return head;
}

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

// A confirmed receipt of the article into the main warehouse at the unit
// cost, numbered by the prefix and the code's end.
void receive(db::Transaction &t, const QString &code, const QString &name, double quantity, double unitCost,
    const QDate &day, const QString &prefix)
{
    const int receipt = newDocument(t, "LADU", "OST");
    const double cost = quantity * unitCost;
    execDemo(t,
        QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 0, DOK_KUUP = :P1, DOK_TEG_NR = :P2, SELGITUS = :P3, "
                       "SIHT_LADU = 1, VAL_KOOD = 'EUR', PVAL_KOOD = 'EUR', MUUDAB_LADU = 1, "
                       "TAHAB_LAEKUMIST = 0, KAUBAD_KOKKU = :P4, KOKKU_KM_TA = :P4, KOIK_KOKKU = :P4, "
                       "KAUBA_SOETUS = :P4 WHERE L_DOK_HEAD_ID = :P0"),
        { receipt, day, prefix + code.right(4), QStringLiteral("Kinkekaupade saabumine"), cost });
    execDemo(t,
        QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KOGUS, HIND, KOKKU, "
                       "DOK_KUUP, SIHT_LADU, SOETUS_SISSE, MUUDAB_LADU, STATE) VALUES (:P0, 1, :P1, :P2, "
                       ":P3, :P4, :P5, :P6, 1, :P4, 1, 0)"),
        { receipt, code, name, quantity, unitCost, cost, day });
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

    for (const auto &g : kGifts) {
        const QString code = QString::fromLatin1(g.code);
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES (:P0, :P1, 'tk', 1)"),
            { code, QString::fromUtf8(g.name) });
        // Taxed at the standard rate of the day, as the catalogue's goods.
        taxDemoArticleAtStandardRate(t, code);

        receive(
            t, code, QString::fromUtf8(g.name), g.received, g.unitCost, kReceived, QStringLiteral("KINK-S-"));
        if (g.restocked > 0)
            receive(t, code, QString::fromUtf8(g.name), g.restocked, g.unitCost, kRestocked,
                QStringLiteral("KINK-T-"));

        const int customer = customers.at(g.customer);
        const QVariant agent = agents.at(kCustomers[g.customer].agent);
        const int invoice = newDocument(t, "MYA", kInvoiceKind);
        execDemo(t,
            QStringLiteral(
                "UPDATE L_DOK_HEAD SET STATE = 0, DOK_KUUP = :P1, DOK_TEG_NR = :P2, SELGITUS = :P3, "
                "PART_ID = :P4, AGENT_ID = :P5, LAHTE_LADU = 1, VAL_KOOD = 'EUR', PVAL_KOOD = 'EUR', "
                "MUUDAB_LADU = 1, TAHAB_LAEKUMIST = 1, KAUBAD_KOKKU = :P6, KOKKU_KM_TA = :P6, "
                "KOIK_KOKKU = :P7, YLD_KULUD = :P8, KAUBA_SOETUS = :P9 WHERE L_DOK_HEAD_ID = :P0"),
            { invoice, kSold, QStringLiteral("KINK-M-") + code.right(4), QStringLiteral("Kinkekaupade müük"),
                customer, agent, g.net, g.gross, g.overheads, g.storedCost });
        execDemo(t,
            QStringLiteral(
                "INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KOGUS, HIND, KOKKU, "
                "DOK_KUUP, LAHTE_LADU, SOETUS_VALJA, PART_ID, MUUDAB_LADU, STATE) VALUES (:P0, 1, "
                ":P1, :P2, :P3, :P4, :P5, :P6, 1, :P7, :P8, 1, 0)"),
            { invoice, code, QString::fromUtf8(g.name), g.sold, g.net / g.sold, g.net, kSold, g.storedCost,
                customer });
    }
}

} // namespace admin
