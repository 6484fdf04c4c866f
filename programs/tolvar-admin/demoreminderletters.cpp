#include "programs/tolvar-admin/demoreminderletters.h"

#include "programs/tolvar-admin/demopartnerprices.h"
#include "programs/tolvar-admin/demorows.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace admin
{

namespace
{

constexpr int kLetterDocClass = 14;
const char *const kLetterPartnerMail = "arved@metsjapold.example";
const char *const kLetterInvoiceKind = "MYYK";

} // namespace

void fillDemoReminderLetters(db::Transaction &t)
{
    insertDemoPrintForm(t, kLetterDocClass, QString::fromUtf8("Võla meenutuskiri"),
        demoTableForm(QString::fromUtf8("Võla meenutuskiri"), QStringLiteral("Meeldetuletus"),
            QStringLiteral("PARTNER.FULL_NAME"), QStringLiteral("DOKUMENDI_READ"),
            { { "Dokument", "DOK_TEG_NR", 90 }, { "Kuupäev", "DOK_KUUP", 80 }, { "Tähtaeg", "RES_KUUP", 80 },
                { "Summa", "DOK_SUMMA", 90 }, { "Tasutud", "KAETUD", 90 } }));
    execDemo(t,
        QStringLiteral("UPDATE RES_MK_LIIGID SET TRYKIVORM_ID = (SELECT MAX(VORM_ID) FROM TRYKIVORMID "
                       "WHERE DOK_KLASS = :P0), TRYKIVORM_OMA = 2 WHERE RES_MK_LIIGID_ID = 'MK1'"),
        { kLetterDocClass });

    // A customer with an e-mail address and confirmed sales invoices, so
    // that the letter's invoices can go with it; else the first customer
    // with an address.
    QVariant partner = demoValue(t,
        QStringLiteral("SELECT FIRST 1 P.PART_ID FROM PARTNER P WHERE P.E_POST IS NOT NULL AND EXISTS "
                       "(SELECT 1 FROM L_DOK_HEAD D WHERE D.PART_ID = P.PART_ID AND D.TEH_LIIK_KOOD = :P0 "
                       "AND D.STATE = 0) ORDER BY P.PART_ID"),
        { QString::fromLatin1(kLetterInvoiceKind) });
    if (partner.isNull())
        partner = demoValue(t,
            QStringLiteral("SELECT FIRST 1 PART_ID FROM PARTNER WHERE E_POST = :P0 ORDER BY PART_ID"),
            { QString::fromLatin1(kLetterPartnerMail) });
    if (partner.isNull()) return;
    const QVariant letter
        = demoValue(t, QStringLiteral("SELECT NEXT VALUE FOR GEN_RES_MK_HEAD_ID FROM RDB$DATABASE"));
    const QDate asOf(2026, 3, 31);
    execDemo(t,
        QStringLiteral(
            "INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KIRJA_LIIK, KUUPAEV_SEISUGA, "
            "PART_ID, VAL_KOOD) VALUES (:P0, 'MK1', 1, :P1, :P2, 'EUR')"),
        { letter, asOf, partner });
    // Two debts, one a month and a half past due and one just past due,
    // standing for the partner's first two sales invoices.
    const struct {
        int n;
        QDate date, due;
        double amount, paid;
    } debts[] = {
        { 1, QDate(2026, 2, 1), QDate(2026, 2, 15), 1240.00, 240.00 },
        { 2, QDate(2026, 3, 5), QDate(2026, 3, 19), 386.40, 0 },
    };
    for (const auto &d : debts) {
        const QVariant invoice = demoValue(t,
            QStringLiteral("SELECT FIRST 1 SKIP %1 L_DOK_HEAD_ID FROM L_DOK_HEAD WHERE PART_ID = :P0 "
                           "AND TEH_LIIK_KOOD = :P1 AND STATE = 0 ORDER BY L_DOK_HEAD_ID")
                .arg(d.n - 1),
            { partner, QString::fromLatin1(kLetterInvoiceKind) });
        execDemo(t,
            QStringLiteral(
                "INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                "ALUSDOK_ID, "
                "DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD, VAL_KOOD) "
                "VALUES (NEXT VALUE FOR GEN_RES_MK_READ_ID, :P0, 0, 2, :P1, :P2, :P3, 'Arve', :P4, :P5, :P6, "
                "'EUR')"),
            { letter, invoice.isNull() ? QVariant(0) : invoice, d.date, d.due,
                QStringLiteral("MP-%1").arg(d.n), d.amount, d.paid });
    }
}

} // namespace admin
