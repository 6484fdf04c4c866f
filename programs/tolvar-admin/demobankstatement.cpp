#include "programs/tolvar-admin/demobankstatement.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoregisters.h"
#include "programs/tolvar-admin/demorows.h"
#include "programs/tolvar-admin/demotrade.h"
#include "programs/tolvar-admin/importlibs.h"

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/vardata.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QMap>
#include <QXmlStreamWriter>

#include <cmath>

namespace admin
{

namespace
{

QString amountText(qint64 cents)
{
    return QString::number(cents / 100.0, 'f', 2);
}

// What the bank statement of the demo shows: the first open sales of home
// customers paid by reference number, and one open supplier invoice paid.
QList<DemoInvoice> statementInvoices()
{
    QList<DemoInvoice> paid;
    int sales = 0;
    bool purchase = false;
    for (const DemoInvoice &inv : demoInvoices()) {
        if (!inv.paid.isNull()) continue;
        if (QLatin1String(demoPartners()[inv.partner].country) != QLatin1String("EE")) continue;
        if (inv.sale && sales < 3) {
            paid << inv;
            ++sales;
        } else if (!inv.sale && !purchase) {
            paid << inv;
            purchase = true;
        }
    }
    return paid;
}

} // namespace

// The balance an account holds in the company's books up to a day, with
// what the programs' modules posted on top of the demo's own entries.
qint64 postedBalanceCents(const QString &companyPath, const QString &account, const QDate &until)
{
    db::Database database;
    setupConnection(database, companyPath, Login());
    database.Connect();
    db::Transaction t(&database);
    t.ensureStarted();
    db::SqlStatement s(&t);
    s.setSQL(
        QStringLiteral("SELECT COALESCE(SUM(R.D_SUM), 0) - COALESCE(SUM(R.K_SUM), 0) FROM KANDE_READ R "
                       "JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE R.STATE = 0 AND H.STATE = 0 AND "
                       "R.KONTO_NR = :KONTO_NR AND H.KANDE_KUUP <= :KUNI"));
    s.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    s.ParamByName(QStringLiteral("KUNI")).setAsDate(until);
    s.ExecQuery();
    const qint64 cents = std::llround(s.AsFloat(0) * 100);
    s.Close();
    t.Commit();
    database.Disconnect();
    return cents;
}

namespace
{

void writeAmount(QXmlStreamWriter &w, const QString &element, qint64 cents)
{
    w.writeStartElement(element);
    w.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    w.writeCharacters(amountText(std::llabs(cents)));
    w.writeEndElement();
}

void writeBalance(QXmlStreamWriter &w, const char *code, qint64 cents, const QDate &day)
{
    w.writeStartElement(QStringLiteral("Bal"));
    w.writeStartElement(QStringLiteral("Tp"));
    w.writeStartElement(QStringLiteral("CdOrPrtry"));
    w.writeTextElement(QStringLiteral("Cd"), QString::fromLatin1(code));
    w.writeEndElement();
    w.writeEndElement();
    writeAmount(w, QStringLiteral("Amt"), cents);
    w.writeTextElement(
        QStringLiteral("CdtDbtInd"), cents < 0 ? QStringLiteral("DBIT") : QStringLiteral("CRDT"));
    w.writeStartElement(QStringLiteral("Dt"));
    w.writeTextElement(QStringLiteral("Dt"), day.toString(Qt::ISODate));
    w.writeEndElement();
    w.writeEndElement();
}

void writeParty(QXmlStreamWriter &w, const char *role, const QString &name, const QString &iban)
{
    w.writeStartElement(QString::fromLatin1(role));
    w.writeTextElement(QStringLiteral("Nm"), name);
    w.writeEndElement();
    w.writeStartElement(QString::fromLatin1(role) + QStringLiteral("Acct"));
    w.writeStartElement(QStringLiteral("Id"));
    w.writeTextElement(QStringLiteral("IBAN"), iban);
    w.writeEndElement();
    w.writeEndElement();
}

// The message's head and the statement's own: its period and the account,
// its owner and its bank; the statement element stays open for its
// balances and entries.
void writeStatementHead(QXmlStreamWriter &w, const QDate &from, const QDate &to)
{
    w.writeStartElement(QStringLiteral("GrpHdr"));
    w.writeTextElement(
        QStringLiteral("MsgId"), QStringLiteral("DEMO-") + to.toString(QStringLiteral("yyyyMMdd")));
    const QString created = to.toString(Qt::ISODate) + QStringLiteral("T18:00:00+02:00");
    w.writeTextElement(QStringLiteral("CreDtTm"), created);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Stmt"));
    w.writeTextElement(
        QStringLiteral("Id"), QStringLiteral("DEMO1-") + to.toString(QStringLiteral("yyyyMMdd")));
    w.writeTextElement(QStringLiteral("ElctrncSeqNb"), QString::number(to.dayOfYear()));
    w.writeTextElement(QStringLiteral("CreDtTm"), created);
    w.writeStartElement(QStringLiteral("FrToDt"));
    w.writeTextElement(
        QStringLiteral("FrDtTm"), from.toString(Qt::ISODate) + QStringLiteral("T00:00:00+02:00"));
    w.writeTextElement(
        QStringLiteral("ToDtTm"), to.toString(Qt::ISODate) + QStringLiteral("T23:59:59+02:00"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Acct"));
    w.writeStartElement(QStringLiteral("Id"));
    w.writeTextElement(QStringLiteral("IBAN"), ownIban());
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    w.writeStartElement(QStringLiteral("Ownr"));
    w.writeTextElement(QStringLiteral("Nm"), QStringLiteral("Demo Kaubandus OÜ"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Svcr"));
    w.writeStartElement(QStringLiteral("FinInstnId"));
    w.writeTextElement(QStringLiteral("BIC"), QStringLiteral("HABAEE2X"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

// The details of an entry's one transaction: the references, the amount,
// who paid whom from which bank, and the invoice it pays by its reference
// number.
void writeTransactionDetails(QXmlStreamWriter &w, const DemoInvoice &inv, const QString &bankRef)
{
    const DemoPartner &p = demoPartners()[inv.partner];
    w.writeStartElement(QStringLiteral("NtryDtls"));
    w.writeStartElement(QStringLiteral("TxDtls"));
    w.writeStartElement(QStringLiteral("Refs"));
    w.writeTextElement(QStringLiteral("AcctSvcrRef"), bankRef);
    w.writeTextElement(QStringLiteral("EndToEndId"), inv.sale ? QStringLiteral("NOTPROVIDED") : inv.number);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("AmtDtls"));
    w.writeStartElement(QStringLiteral("TxAmt"));
    writeAmount(w, QStringLiteral("Amt"), grossCents(inv));
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("RltdPties"));
    const QString partner = partnerFullName(p);
    const QString partnerIban = partnerAccount(p).second;
    if (inv.sale) {
        writeParty(w, "Dbtr", partner, partnerIban);
        writeParty(w, "Cdtr", QStringLiteral("Demo Kaubandus OÜ"), ownIban());
    } else {
        writeParty(w, "Dbtr", QStringLiteral("Demo Kaubandus OÜ"), ownIban());
        writeParty(w, "Cdtr", partner, partnerIban);
    }
    w.writeEndElement();
    QString partnerBic;
    for (const DemoBank &b : demoBanks()) {
        if (b.id == p.bankId) partnerBic = QString::fromLatin1(b.bic);
    }
    w.writeStartElement(QStringLiteral("RltdAgts"));
    w.writeStartElement(inv.sale ? QStringLiteral("DbtrAgt") : QStringLiteral("CdtrAgt"));
    w.writeStartElement(QStringLiteral("FinInstnId"));
    w.writeTextElement(QStringLiteral("BIC"), partnerBic);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("RmtInf"));
    w.writeTextElement(QStringLiteral("Ustrd"), QStringLiteral("Arve ") + inv.number);
    w.writeStartElement(QStringLiteral("Strd"));
    w.writeStartElement(QStringLiteral("CdtrRefInf"));
    w.writeStartElement(QStringLiteral("Tp"));
    w.writeStartElement(QStringLiteral("CdOrPrtry"));
    w.writeTextElement(QStringLiteral("Cd"), QStringLiteral("SCOR"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("Ref"), inv.paymentReference);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement(); // TxDtls
    w.writeEndElement(); // NtryDtls
}

// One booked entry of the statement, the line'th, on its day.
void writeStatementEntry(QXmlStreamWriter &w, const DemoInvoice &inv, int line, const QDate &day)
{
    const QString bankRef = QStringLiteral("2026%1%2")
                                .arg(day.dayOfYear(), 3, 10, QLatin1Char('0'))
                                .arg(line, 5, 10, QLatin1Char('0'));
    const QString direction = inv.sale ? QStringLiteral("CRDT") : QStringLiteral("DBIT");
    w.writeStartElement(QStringLiteral("Ntry"));
    w.writeTextElement(QStringLiteral("NtryRef"), QString::number(line));
    writeAmount(w, QStringLiteral("Amt"), grossCents(inv));
    w.writeTextElement(QStringLiteral("CdtDbtInd"), direction);
    w.writeTextElement(QStringLiteral("Sts"), QStringLiteral("BOOK"));
    w.writeStartElement(QStringLiteral("BookgDt"));
    w.writeTextElement(QStringLiteral("Dt"), day.toString(Qt::ISODate));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("ValDt"));
    w.writeTextElement(QStringLiteral("Dt"), day.toString(Qt::ISODate));
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("AcctSvcrRef"), bankRef);
    w.writeStartElement(QStringLiteral("BkTxCd"));
    w.writeStartElement(QStringLiteral("Domn"));
    w.writeTextElement(QStringLiteral("Cd"), QStringLiteral("PMNT"));
    w.writeStartElement(QStringLiteral("Fmly"));
    w.writeTextElement(QStringLiteral("Cd"), inv.sale ? QStringLiteral("RCDT") : QStringLiteral("ICDT"));
    w.writeTextElement(QStringLiteral("SubFmlyCd"), QStringLiteral("ESCT"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    writeTransactionDetails(w, inv, bankRef);
    w.writeEndElement(); // Ntry
}

} // namespace

// The statement opens with the bank account's balance in the books, so
// that it is the books' own, whichever module posted to the account.
QByteArray demoStatement(qint64 opening)
{
    const QDate from = kBooksUntil.addDays(1);
    const QDate to = from.addDays(1);
    const QList<DemoInvoice> lines = statementInvoices();
    qint64 closing = opening;
    for (const DemoInvoice &inv : lines)
        closing += inv.sale ? grossCents(inv) : -grossCents(inv);

    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"));
    w.writeStartElement(QStringLiteral("Document"));
    w.writeStartElement(QStringLiteral("BkToCstmrStmt"));
    writeStatementHead(w, from, to);
    writeBalance(w, "OPBD", opening, from);
    writeBalance(w, "CLBD", closing, to);
    int line = 0;
    for (const DemoInvoice &inv : lines) {
        const QDate day = line < 2 ? from : to;
        writeStatementEntry(w, inv, ++line, day);
    }
    w.writeEndElement(); // Stmt
    w.writeEndElement(); // BkToCstmrStmt
    w.writeEndElement(); // Document
    w.writeEndDocument();
    return out;
}

namespace
{

// The kinds that the statement's lines are posted by: money in on the
// customer's invoice, money out on the supplier's.
const char kReceiptKind[] = "PANK_LAEK";
const char kPaymentKind[] = "PANK_MAKSE";
// The cash flows that the partner's side of such an entry is classed in.
const char kSalesCashFlow[] = "RV_MYYK";
const char kPurchaseCashFlow[] = "RV_OST";

// The bank account is one side; the other is the partner's sub-account of
// the receivables or payables, with the invoice that the statement's
// reference number names or, without one, the one whose number the
// payment's explanation names, or else the one that the user picks among
// the partner's references once the statement name has led to the partner.
QByteArray statementDesc(bool receipt)
{
    const QString account = receipt ? QStringLiteral("1200") : QStringLiteral("2010");
    const QString arguments = QStringLiteral("(PARTNER;KLIENDI_VIIDE;'%1')").arg(account);
    ContDesc desc;
    desc.Name
        = receipt ? QStringLiteral("Laekumine pangakontole") : QStringLiteral("Väljamakse pangakontolt");
    desc.Header.KandeKuupVar = QStringLiteral("TEHINGU_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#PARTNER#>");
    desc.Header.DefVal = QStringLiteral("EUR");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("TEHINGU_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
    AddVar(*head, QStringLiteral("PARTNER"), vtText);
    AddVar(*head, QStringLiteral("KLIENDI_VIIDE"), vtText);
    AddVar(*head, QStringLiteral("SELGITUS"), vtText);
    TRowDesc *bank = AddRow(*head, QStringLiteral("Pank"), QStringLiteral("1020"));
    TRowDesc *partner = AddRow(*head, receipt ? QStringLiteral("Ostja") : QStringLiteral("Hankija"), account);
    (receipt ? bank->Dsumma : bank->Ksumma) = QStringLiteral("SUMMA");
    (receipt ? partner->Ksumma : partner->Dsumma) = QStringLiteral("SUMMA");
    partner->Allkonto = QStringLiteral("$ALLK_PVV") + arguments;
    partner->ViideVar = QStringLiteral("$ARVE_PVV(PARTNER;KLIENDI_VIIDE;'%1';1;SELGITUS)").arg(account);
    partner->RVKlass = QString::fromLatin1(receipt ? kSalesCashFlow : kPurchaseCashFlow);
    return desc.SaveToBytes();
}

} // namespace

// The cash flows, the two kinds with their descriptions, and the statement names of the
// partners that the bank has paid or been paid by before, learnt as a user's
// earlier statements would have taught them.
void fillStatementPosting(db::Transaction &t)
{
    insertDemoRows(t, QStringLiteral("RV_KLASS"), { QStringLiteral("RVK_ID"), QStringLiteral("NIMI") },
        { { QString::fromLatin1(kSalesCashFlow),
              QStringLiteral("Laekumised kaupade müügist ja teenuste osutamisest") },
            { QString::fromLatin1(kPurchaseCashFlow),
                QStringLiteral("Maksed kaupade, materjalide ja teenuste eest") } });
    db::SqlStatement s(&t);
    // What a bookkeeper's own entry on these accounts is classed in.
    s.setSQL(QStringLiteral(
        "UPDATE KONTOPLAAN SET DEF_RVK_ID_K = :K, DEF_RVK_ID_D = :D WHERE KONTO_NR = :KONTO_NR"));
    for (const bool sales : { true, false }) {
        const QString flow = QString::fromLatin1(sales ? kSalesCashFlow : kPurchaseCashFlow);
        s.ParamByName(QStringLiteral("K")).setAsString(flow);
        s.ParamByName(QStringLiteral("D")).setAsString(flow);
        s.ParamByName(QStringLiteral("KONTO_NR"))
            .setAsString(sales ? QStringLiteral("1200") : QStringLiteral("2010"));
        s.ExecQuery();
        s.Close();
    }
    s.setSQL(QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (:KONT_ID, "
                            ":KONT_SISU, :KONTO_NIMI)"));
    QList<QVariantList> kinds;
    for (const bool receipt : { true, false }) {
        const int id = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
        const QString name
            = receipt ? QStringLiteral("Laekumine pangakontole") : QStringLiteral("Väljamakse pangakontolt");
        s.ParamByName(QStringLiteral("KONT_ID")).setAsInteger(id);
        s.ParamByName(QStringLiteral("KONT_SISU")).setAsBytes(statementDesc(receipt));
        s.ParamByName(QStringLiteral("KONTO_NIMI")).setAsString(name);
        s.ExecQuery();
        s.Close();
        // A statement line takes its kind's subledger option: money in is a
        // customer's receipt to us (4), money out our payment (3), so the
        // warehouse subledger can post the lines as they were imported.
        kinds.append(
            { QString::fromLatin1(receipt ? kReceiptKind : kPaymentKind), name, id, 2, receipt ? 4 : 3 });
    }
    insertDemoRows(t, QStringLiteral("TEH_LIIK"),
        { QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("TEH_LIIK_NIMI"), QStringLiteral("KONT_ID"),
            QStringLiteral("KONT_OMA"), QStringLiteral("RES_OPT") },
        kinds);

    QMap<int, int> paidByBank;
    for (const DemoInvoice &inv : demoInvoices()) {
        if (!inv.paid.isNull() && inv.byStatement) ++paidByBank[inv.partner];
    }
    QList<QVariantList> learnt;
    for (auto it = paidByBank.cbegin(); it != paidByBank.cend(); ++it) {
        const int sub = partnerSubAccount(it.key());
        learnt.append({ partnerFullName(demoPartners()[it.key()]), sub, 1, sub, it.value() });
    }
    insertDemoRows(t, QStringLiteral("PVV_PART_VAST"),
        { QStringLiteral("PVV_PARTNER"), QStringLiteral("ALLKONTO_NR"), QStringLiteral("AKG_ID"),
            QStringLiteral("PART_ID"), QStringLiteral("KASUTATUD") },
        learnt);
}

// The statement definition that registering the import library made takes
// incoming lines as receipts and outgoing ones as payments, unless a kind
// was given already.
void linkStatementKinds(const QString &path)
{
    db::Database database;
    setupConnection(database, path, Login());
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(
        QStringLiteral("UPDATE IMP_TEHINGUD SET TEH_LIIK_KOOD = :TEH_LIIK_KOOD WHERE SYS_NIMI = :SYS_NIMI "
                       "AND TEH_LIIK_KOOD IS NULL AND IMP_DEF_ID IN (SELECT IMP_DEF_ID FROM IMP_DEFS "
                       "WHERE DLL_ID = :DLL_ID)"));
    const QPair<const char *, const char *> links[]
        = { { "*/*/*/C", kReceiptKind }, { "*/*/*/D", kPaymentKind } };
    for (const auto &[side, kind] : links) {
        s.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(QString::fromLatin1(kind));
        s.ParamByName(QStringLiteral("SYS_NIMI")).setAsString(QString::fromLatin1(side));
        s.ParamByName(QStringLiteral("DLL_ID")).setAsString(camtLibraryId());
        s.ExecQuery();
        s.Close();
    }
    scope.commit();
    database.Disconnect();
}
} // namespace admin
