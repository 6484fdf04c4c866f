#include "programs/tolvar-admin/demowarehouse.h"

#include "programs/tolvar-admin/demorows.h"

#include "platform/db/transaction.h"

#include <QDate>
#include <QVariant>

#include <iterator>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace warehouserows
{

// One document type per document class: the kinds tell the documents apart.
const struct {
    const char *code;
    const char *name;
    int docClass; // 1 cash, 2 warehouse
} kDocTypes[] = {
    { "KASSA", "Kassadokument", 1 },
    { "LADU", "Laodokument", 2 },
};

// The menus list the groups in the order of their ids.
const struct {
    int id;
    const char *title;
} kMenuGroups[] = {
    { 1, "Kassaorderid" },
    { 2, "Ost" },
    { 3, "Müük" },
    { 4, "Laosisesed" },
};

const struct {
    const char *code;
    const char *name;
    const char *docType;
    int menuGroup;
    bool active;
    int stockCountOn; // INV_PEALE: a count's surplus comes in on it
    int stockCountOff; // INV_MAHA: a count's shortage goes out on it
    int resOpt = 0; // RES_OPT: the subledger row its posting writes
} kKinds[] = {
    { "KSIS", "Kassa sissetulek", "KASSA", 1, true, 0, 0 },
    { "KVAL", "Kassa väljaminek", "KASSA", 1, true, 0, 0 },
    { "OST", "Ost", "LADU", 2, true, 0, 0 },
    { "OSTTAG", "Ostu tagastus", "LADU", 2, true, 0, 0 },
    // What a sale bills the buyer owes us until a payment covers it.
    { "MYYK", "Müük", "LADU", 3, true, 0, 0, 2 },
    { "MYYKTAG", "Müügi tagastus", "LADU", 3, true, 0, 0 },
    // Sold on commission until 2024; the kind stays for its old documents.
    { "KOMMYYK", "Komisjonimüük", "LADU", 3, false, 0, 0 },
    { "LIIK", "Liikumine", "LADU", 4, true, 0, 0 },
    { "INVPEALE", "Inventuuri ülejääk", "LADU", 4, true, 1, 0 },
    { "INVMAHA", "Inventuuri puudujääk", "LADU", 4, true, 0, 1 },
    // Goods handed out of the warehouse for the shop's own use.
    { "VALJ", "Väljastus", "LADU", 4, true, 0, 0 },
};

// Tasks name their partner by its name in the register.
const struct {
    QDate date;
    const char *subject;
    const char *partner;
    bool done;
    const char *comment;
} kTasks[] = {
    { QDate(2026, 12, 28), "Aastalepingu pikendamine 2027", "Vooremaa Mööbel", false,
        "Uus hinnakiri jaanuarist; klient soovib mahuallahindlust." },
    { QDate(2026, 12, 14), "Hinnapäring talvekaupadele", "Pärnu Rannahotell", true,
        "Pakkumine saadetud e-postiga." },
};

// The sales agents (partners of type 2), as the agents' form stores them:
// the name, first name and surname, position and contacts. Neither acts as
// a program user, so nobody's tasks are filtered to an agent of his own.
const struct {
    const char *firstName;
    const char *surname;
    const char *position;
    const char *phone;
    const char *email;
} kAgents[] = {
    { "Kadri", "Tamm", "Müügiesindaja", "+372 5123 4567", "kadri.tamm@demo-kaubandus.example" },
    { "Margus", "Kask", "Kliendihaldur", "+372 5234 5678", "margus.kask@demo-kaubandus.example" },
};

// Goods sold to consumers abroad from before the one-stop shop: the Finnish
// registration ended with it, the Latvian one for the stock kept in Riga holds.
const struct {
    int id;
    const char *country;
    const char *vatNumber;
    QDate from;
    QDate until;
} kDistanceSaleRegistrations[] = {
    { 1, "FI", "FI28765435", QDate(2019, 7, 1), QDate(2021, 6, 30) },
    { 2, "LV", "LV40203456781", QDate(2022, 3, 1), QDate() },
};

QVariant dateOrNull(const QDate &date)
{
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace warehouserows
} // namespace

void fillDemoWarehouse(db::Transaction &t)
{
    using namespace warehouserows;
    QList<QVariantList> rows;
    for (const auto &d : kDocTypes)
        rows.append({ QString::fromLatin1(d.code), QString::fromUtf8(d.name), 0, d.docClass });
    insertDemoRows(t, QStringLiteral("DOK_TYYP"),
        { QStringLiteral("DOK_TYYP_KOOD"), QStringLiteral("DOK_TYYP_NIMI"), QStringLiteral("TEKITAB_TASU"),
            QStringLiteral("DOK_KLASS") },
        rows);

    rows.clear();
    for (const auto &g : kMenuGroups)
        rows.append({ g.id, QString::fromUtf8(g.title) });
    insertDemoRows(t, QStringLiteral("DOK_MENYYGRUPP"),
        { QStringLiteral("DOK_MENYYGRUPP_ID"), QStringLiteral("DOK_MENYYGRUPP_TIITEL") }, rows);
    execDemo(t,
        QStringLiteral("SELECT GEN_ID(GEN_DOK_MENYYGRUPP_ID, %1) FROM RDB$DATABASE")
            .arg(std::size(kMenuGroups)));

    rows.clear();
    for (const auto &k : kKinds)
        rows.append({ QString::fromLatin1(k.code), QString::fromUtf8(k.name), QString::fromLatin1(k.docType),
            k.menuGroup, k.active ? 1 : 0, k.stockCountOn, k.stockCountOff, k.resOpt });
    insertDemoRows(t, QStringLiteral("TEH_LIIK"),
        { QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("TEH_LIIK_NIMI"), QStringLiteral("DOK_TYYP_KOOD"),
            QStringLiteral("DOK_MENYYGRUPP_ID"), QStringLiteral("AKTIIVNE"), QStringLiteral("INV_PEALE"),
            QStringLiteral("INV_MAHA"), QStringLiteral("RES_OPT") },
        rows);

    for (const auto &task : kTasks)
        execDemo(t,
            QStringLiteral("INSERT INTO PART_TODO (TODO_ID, KUUPAEV, TEEMA, TEHTUD, KOMMENT, PART_ID) VALUES "
                           "(NEXT VALUE FOR GEN_PART_TODO_ID, :P0, :P1, :P2, :P3, "
                           "(SELECT PART_ID FROM PARTNER WHERE TYYP_KOOD = 1 AND NIMI = :P4))"),
            { task.date, QString::fromUtf8(task.subject), task.done ? 1 : 0, QString::fromUtf8(task.comment),
                QString::fromUtf8(task.partner) });

    for (const auto &a : kAgents) {
        const QString first = QString::fromUtf8(a.firstName), last = QString::fromUtf8(a.surname);
        execDemo(t,
            QStringLiteral("INSERT INTO PARTNER (PART_ID, TYYP_KOOD, NIMI, JUHT_NIMI, JUHT_PERE, AMET, TEL, "
                           "E_POST) VALUES (NEXT VALUE FOR PART_ID_GEN, 2, :P0, :P1, :P2, :P3, :P4, :P5)"),
            { first + QLatin1Char(' ') + last, first, last, QString::fromUtf8(a.position),
                QString::fromLatin1(a.phone), QString::fromLatin1(a.email) });
    }

    rows.clear();
    for (const auto &r : kDistanceSaleRegistrations)
        rows.append({ r.id, QString::fromLatin1(r.country), QString::fromLatin1(r.vatNumber), r.from,
            dateOrNull(r.until) });
    insertDemoRows(t, QStringLiteral("KAUGMYYK_KMREG"),
        { QStringLiteral("KAUGMYYK_KMREG_ID"), QStringLiteral("RIIGI_KOOD"), QStringLiteral("KMREGNR"),
            QStringLiteral("KMREG_KUUP"), QStringLiteral("KMREG_KUSTUT_KUUP") },
        rows);
    execDemo(t,
        QStringLiteral("SELECT GEN_ID(GEN_KAUGMYYK_KMREG_ID, %1) FROM RDB$DATABASE")
            .arg(std::size(kDistanceSaleRegistrations)));
}

} // namespace admin
