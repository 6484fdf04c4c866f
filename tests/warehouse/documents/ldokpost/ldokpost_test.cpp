// Confirming a warehouse document: the entry built from the kind's posting
// description and posted balanced, or refused, cancelled and logged when it
// is not; stock and the subledger rows that follow; the domestic reverse
// charge's refusal of mixed articles; and the card payment, charged only
// once the database confirmed the version. A confirmed document whose entry
// failed names no entry and is posted again from its logged problem.

#include "common/docdesc/builtinforms.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/journal/reskontrakanne.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/cardterminal.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/problemdocs.h"
#include "warehouse/subledger/laoreskontra.h"

#include <QBuffer>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ldokposttest
{
namespace
{

// The subledger module stands in for the warehouse subledger: it records the
// documents it was given and hands back a debt id.
class RecordingResModule : public TReskontraKanneModule
{
public:
    using TReskontraKanneModule::TReskontraKanneModule;
    // The confirmation hands its values over by reference and reads the keys back from them. The
    // 501 set here must therefore end up in RES_V_ID of the document's head, which the first test
    // checks. No row is written to the database.
    void MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool, bool) override
    {
        made.push_back({ values.DokKlass, values.DokID, values.DokSumma });
        values.ResVID = 501;
        values.ResLaekID = 0;
    }
    void DeleteForDocument(int, int, int, int) override { }
    struct Made {
        int klass, id;
        double summa;
    };
    // The list is static because the modules are created inside the posting code through the
    // installed maker, and the tests hold no pointer to them. SetUp empties it so that one test
    // does not count the calls of another.
    static inline std::vector<Made> made;
};

// A terminal that charges whatever the document says is due, and notes the
// state of the document in the module's transaction and as committed at that
// moment.
class FakeTerminal : public warehouse::IKaardiTerminal
{
public:
    explicit FakeTerminal(std::function<QString()> committedState)
        : Committed(std::move(committedState))
    {
    }
    bool Enabled() override { return true; }
    // The charge is noted before the terminal can fail, so an attempt that raises is counted too.
    // The return value is true even for a payment not approved; the outcome is asked for
    // separately through LastPaymentApproved(). CardStateChanged() is called for approved payments
    // alone.
    bool PayDocument(warehouse::IKaardiTerminaliKasutaja &doc) override
    {
        Charge c;
        c.amount = doc.CardAmountDue(c.currency);
        c.reference = doc.CardTransactionId();
        c.committedState = Committed();
        charges.push_back(c);
        if (unreachable) throw EAppError(QStringLiteral("Ühendus kaarditerminaliga puudub"));
        if (approve) doc.CardStateChanged();
        return true;
    }
    bool LastPaymentApproved() override { return approve; }
    QString LastPaymentMessage() override { return message; }
    bool AskCancelPayment(warehouse::IKaardiTerminaliKasutaja &, bool) override { return false; }
    bool HasCardPayments(warehouse::IKaardiTerminaliKasutaja &, double &, int &) override { return false; }

    // One attempt as the terminal saw it. The amount and currency come from CardAmountDue(), and
    // committedState is what the callback read from outside the module's transaction during the
    // charge.
    struct Charge {
        double amount = 0;
        QString currency, reference, committedState;
    };
    std::vector<Charge> charges;
    std::function<QString()> Committed;
    // The two switches are independent, and unreachable is looked at first: with both set, the
    // terminal raises and the approval is not reported to the document.
    bool approve = true;
    bool unreachable = false;
    QString message;
};

// The VAT rows the built-in sales form sums from the rows by rate, with
// the head's id its statement reads.
void UseBuiltInVat(LDokForm &form, TGridDesc &vat)
{
    // A default sales form is built just to borrow the statement of its VAT grid, so the tests sum
    // VAT as the built-in form does. The grid has to exist there, since its pointer is used
    // unchecked.
    LDokForm sales;
    sales.MakeDefault(kWarehouseFormSales);
    vat.SQL = sales.FindGrid(QStringLiteral("L_DOK_KM"))->SQL;
    form.DefineControl(QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("Id"), QStringLiteral("L_DOK_HEAD_ID"),
        false, false, false, QString(), false);
}

// MYYK posts at once by the balanced description 800 (receivable, revenue,
// output VAT), MYYV by 801 whose revenue is 5 more than the rows, MYYF by
// 802 whose revenue formula does not parse; OST makes no entry. Warehouse 2 lies under a confirmed stock
// count far ahead, so nothing moving stock there can be confirmed. Partner 900 and warehouse 1 are Estonian
// and VAT-registered, partner 901 is registered in Finland and owns sub-account 502.
class LDokPost : public companytest::MasterDataSuite<LDokPost>
{
public:
    // A kind's seed row ties it to a form through EKR_VORMI_ID and to a posting description
    // through KONT_ID. The numbers must match the rows SetUp stores: 700 and 710 for the forms,
    // 800 to 805 for the descriptions. A kind without KONT_ID, such as OST, MYYP or MYYL, has no
    // description.
    static void makeCompanies()
    {
        // KM_ID is a key, not a percentage: 22 and 9 happen to equal their rates, but KM_ID 1 is
        // the rate of 0%. The article ROMU is the reverse-charge one by its ART_KMS_ERI, and LAUD
        // leaves that column out. Partner 901 gets its sub-account 502 through account group 1, to
        // which account 1200 belongs.
        addCompany({ .code = QStringLiteral("LDPST"),
            .file = QStringLiteral("ldpost.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                "VALUES ('MYYK', 'Müügiarve', 'ARVE', 1, 700, 2, 800, 2, 1, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                "VALUES ('MYYV', 'Müügiarve', 'ARVE', 1, 700, 2, 801, 2, 1, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                "VALUES ('MYYF', 'Müügiarve', 'ARVE', 1, 700, 2, 802, 2, 1, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('OST', 'Ostuarve', 'ARVE', 1, 710, 2)",
                // A sale that owes and posts at once but has no posting
                // description; one that neither posts nor owes.
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONTEERI_KOHE, RES_OPT) VALUES ('MYYP', 'Müügiarve', 'ARVE', 1, 700, 2, 1, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('MYYL', 'Müügiarve', 'ARVE', 1, 700, 2)",
                // A type of its own, so that its series starts at 1.
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müügiarve', "
                "2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                "VALUES ('MYYA', 'Müügiarve', 'MYA', 1, 700, 2, 800, 2, 1, 2)",
                // A sale whose revenue row names the buyer's country, a
                // sales tax and a cash-flow class.
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                "VALUES ('MYYC', 'Müügiarve', 'ARVE', 1, 700, 2, 803, 2, 1, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                "VALUES ('MYYS', 'Müügiarve', 'ARVE', 1, 700, 2, 804, 2, 1, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) "
                "VALUES ('MYYT', 'Müügiarve', 'ARVE', 1, 700, 2, 805, 2, 1, 2)",
                "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI, MM_MAAR) VALUES ('TRT', 'Tartu müügimaks', 1)",
                "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('RV_MYYK', 'Laekumine müügist')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (22, 22, 'Käibemaks 22%', '22')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (9, 9, 'Käibemaks 9%', '9')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (1, 0, 'Käibemaksuta', '0')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) "
                "VALUES ('LAUD', 'Voodrilaud', 'm', 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, ART_KMS_ERI) "
                "VALUES ('ROMU', 'Vanaraud', 'kg', 1, 1, 3)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, ON_RAHA_KONTO) VALUES ('1000', 'Kassa', 1)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Müügitulu')",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('2410', 'Käibemaks')",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, KMREGNR, RIIGI_KOOD) "
                "VALUES (900, 'Puidukoda', 1, 0, 'EE100200300', 'EE')",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP, KMREGNR, RIIGI_KOOD) "
                "VALUES (901, 'Metsäyhtiö', 1, 0, 'FI12345678', 'FI')",
                "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (901, 1, 502)",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 502, "
                "'Metsäyhtiö')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, KMREGNR, RIIGI_KOOD) "
                "VALUES (1, 'Keskladu', 'EE900800700', 'EE')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Poeladu')",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD) "
                "VALUES (1, '2099-12-31', 2, 'Aastalõpp', 1)",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, MAKSE_VIIS) VALUES (1, 'Sularahas', 0, 1)",
                "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, MAKSE_VIIS) VALUES (2, 'Kaardiga', 0, 2)",
                // A full disk, switched on by KETAS_TAIS: at 1 no new or
                // edited entry can be made valid, at 2 no entry at all, not
                // even the one an edit set aside.
                "CREATE SEQUENCE KETAS_TAIS",
                "CREATE EXCEPTION E_KETAS_TAIS 'Ketas on täis'",
                "CREATE TRIGGER KETAS_TAIS FOR KANDE_HEAD BEFORE UPDATE AS BEGIN "
                "IF (NEW.STATE = 0 AND OLD.STATE <> 0 AND (GEN_ID(KETAS_TAIS, 0) > 1 "
                "OR GEN_ID(KETAS_TAIS, 0) = 1 AND OLD.STATE IN (3, 5))) THEN "
                "EXCEPTION E_KETAS_TAIS; "
                "END",
                "GRANT USAGE ON EXCEPTION E_KETAS_TAIS TO TRIGGER KETAS_TAIS",
                "GRANT USAGE ON SEQUENCE KETAS_TAIS TO TRIGGER KETAS_TAIS",
                "GRANT USAGE ON EXCEPTION E_KETAS_TAIS TO ROLE ADMINN, ROLE ACCOUNTANT",
                "GRANT USAGE ON SEQUENCE KETAS_TAIS TO ROLE ADMINN, ROLE ACCOUNTANT",
            } });
    }

protected:
    void SetUp() override
    {
        // The program kind and the subledger maker are static settings, so they are made before
        // the base opens anything that could read them, and TearDown sets both back for the tests
        // that follow.
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        TdmKanne::InstallResModuleMaker([](QObject *owner) { return new RecordingResModule(owner); });
        RecordingResModule::made.clear();
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        // The flag sits on the data module, which the base's SetUp has to create first.
        dm->UsesSubledger = true;
        store(QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'V', "
                             ":SISU) MATCHING (VORM_ID)"),
            700, form(true));
        store(QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'V', "
                             ":SISU) MATCHING (VORM_ID)"),
            710, form(false));
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            800, posting(QString()));
        // With the extra 5 the two sides cannot meet: a base of 100 at 22% gives a debit of 122
        // against credits of 105 and 22, which make 127.
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            801, posting(QStringLiteral(" + 5")));
        // The extra leaves the revenue formula as SUM_KM_MAKSUST * ( with its bracket open, so the
        // entry fails while the formula is read, before any balance can be compared.
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            802, posting(QStringLiteral(" * (")));
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            803, posting(QString(), true));
        // MYYS and MYYT name a sub-account on the receivable row: 502, which
        // account 1200 has, and 777, which it lacks.
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            804, posting(QString(), false, QStringLiteral("502")));
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Müük', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            805, posting(QString(), false, QStringLiteral("777")));
        // This comes after the last store(): the kinds take their forms and posting descriptions
        // from the rows written above.
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    void TearDown() override
    {
        // The tests install a terminal that is a local variable of the test body, so by now it no
        // longer exists. The pointer is cleared before the module is destroyed, so that nothing
        // done on the way out can reach it.
        warehouse::InstallKaardiTerminal(nullptr);
        module.reset();
        MasterDataSuite::TearDown();
        boxes.reset();
        // The maker is removed only after the module and the company are closed. LDokSubledger
        // installs one that captures its fixture, so it must not outlive the test.
        TdmKanne::InstallResModuleMaker(nullptr);
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }
    void opened() override
    {
        // The finder is built on the data module, so it follows the base's opening, and closing()
        // drops it before the base closes.
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        module.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    // The sales form expects a receipt and moves stock out; the purchase
    // form expects a payment and moves stock in. Both compute VAT rows.
    static QByteArray form(bool sales)
    {
        // The two flags exclude each other, and make() relies on it: a form that expects a receipt
        // puts the warehouse into LAHTE_LADU, the other into SIHT_LADU. No total is defined for
        // the head, so tests that need KOIK_KOKKU_VAL type it themselves.
        LDokForm f;
        f.MuudabLadu = true;
        f.TahabLaekumist = sales;
        f.TahabTasumist = !sales;
        f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        TGridDesc *km = f.DefineGrid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"));
        km->GridIsVisible = true;
        UseBuiltInVat(f, *km);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    // Receivable = taxable + VAT on 1200 (the coded one: money in the till,
    // 1000), revenue (plus the extra) on 4000, VAT on 2410.
    static QByteArray posting(
        const QString &revenueExtra, bool codedRevenue = false, const QString &allkonto = {})
    {
        // The debit is the sum of the two credits, so the entry balances when revenueExtra is
        // empty. Rows of 100 at 22% and 50 at 9% give a base of 150.00 and VAT of 26.50, thus
        // 176.50 on the receivable against 150.00 and 26.50.
        ContDesc desc;
        desc.Name = QStringLiteral("Müük");
        desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
        desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
        desc.Header.KandeSelgitus = QStringLiteral("Müük");
        ContVarGroup *head = AddGroup(desc, HeaderGroupName);
        AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
        // The country formula on the revenue row takes PART_ID as its argument, so the variable is
        // declared for the coded description alone.
        if (codedRevenue) AddVar(*head, QStringLiteral("PART_ID"), vtInt);
        // Money taken at the sale: the rows it balances carry its cash flow.
        TRowDesc *receivable
            = AddRow(*head, QStringLiteral("Nõue"), QLatin1String(codedRevenue ? "1000" : "1200"));
        receivable->Dsumma = QStringLiteral("SUM_KM_MAKSUST + SUM_KM");
        receivable->Allkonto = allkonto;
        TRowDesc *revenue = AddRow(*head, QStringLiteral("Tulu"), QStringLiteral("4000"));
        revenue->Ksumma = QStringLiteral("SUM_KM_MAKSUST") + revenueExtra;
        TRowDesc *vat = AddRow(*head, QStringLiteral("Käibemaks"), QStringLiteral("2410"));
        vat->Ksumma = QStringLiteral("SUM_KM");
        if (codedRevenue) {
            // The country is worked out from the partner and not written as a constant: for
            // partner 901 it gives FI. The cash-flow class goes on both rows that balance the
            // money, the tax code on the revenue row alone.
            revenue->Riik = QStringLiteral("$PART_KOHT_RIIK(PART_ID)");
            revenue->MyygiMaksuLiik = QStringLiteral("TRT");
            revenue->RVKlass = vat->RVKlass = QStringLiteral("RV_MYYK");
        }
        return desc.SaveToBytes();
    }
    // The caller gives everything after INTO: the table, its columns, the values with :ID and
    // :SISU, and the MATCHING key. That key lets SetUp store the same rows again before each test.
    void store(const QString &target, int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("UPDATE OR INSERT INTO ") + target);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }

    // Makes a document of the kind in editing and saves its head with partner and warehouse. The
    // module of an earlier call is destroyed, so a loop that calls this must fetch its reference
    // anew each time.
    TdmLDokDesktop &make(const char *kind, int partId, int ladu)
    {
        module = std::make_unique<TdmLDokDesktop>(*dm, *md);
        EXPECT_GT(module->CreateLDok(QLatin1String(kind)), 0);
        head("PART_ID").setAsInteger(partId);
        // The side of the warehouse follows from the kind's form: a sale takes stock out of
        // LAHTE_LADU, a purchase brings it into SIHT_LADU. stock() counts the rows by the same two
        // columns.
        head(module->TahabLaekumist ? "LAHTE_LADU" : "SIHT_LADU").setAsInteger(ladu);
        module->quLDokHead.Post();
        return *module;
    }
    // Asking for a field puts the head into edit mode, even if the caller means only to read.
    // Tests therefore post the head after setting fields through it, and read with headInt() or
    // FieldByName() where the mode must not change.
    db::Field &head(const char *name)
    {
        if (!module->quLDokHead.Editing()) module->quLDokHead.Edit();
        return *module->quLDokHead.FieldByName(QLatin1String(name));
    }
    // Unlike head(), this does not switch to editing. The caller must have called Append() or
    // Edit() on the rows before setting a value.
    db::Field &row(const char *name) { return *module->quLDokRead.FieldByName(QLatin1String(name)); }
    // kmId is the key in KM_MAARAD, not the rate. The base goes into the column in the books'
    // currency and the one in the document's currency alike. The row gets neither a price nor row
    // totals, so a document made of such rows can be confirmed without a grand total.
    void taxedRow(const char *art, double kogus, int kmId, double base)
    {
        module->quLDokRead.Append();
        row("ART_ID").setAsString(QLatin1String(art));
        row("KOGUS").setAsFloat(kogus);
        row("KM_ID").setAsInteger(kmId);
        row("KM_MAKSUST").setAsFloat(base);
        row("KM_MAKSUST_VAL").setAsFloat(base);
        module->quLDokRead.Post();
    }
    // Confirms the open document, opens it again for a correction and
    // changes its first row's taxed amount; the number the first
    // confirmation gave its entry.
    int confirmAndCorrect()
    {
        EXPECT_EQ(module->PostLDok(), 0);
        // The entry's number is read before EditLDok() opens the next version, so that the caller
        // can compare it with the number after the correction.
        const int number = module->quKandeHead.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
        // From here on the open document is a new version in editing. It is left that way with
        // 120.00 on its first row in place of the old amount, and the caller confirms it.
        EXPECT_GT(module->EditLDok(false), 0);
        module->quLDokRead.First();
        module->quLDokRead.Edit();
        row("KM_MAKSUST").setAsFloat(120.00);
        row("KM_MAKSUST_VAL").setAsFloat(120.00);
        module->quLDokRead.Post();
        return number;
    }
    // The id changes when EditLDok() opens a new version and when a cancel returns to the old one.
    // Tests that need an earlier version keep its id in a variable.
    int headId() const { return module->OpenHeadId; }
    int headInt(const char *name) const
    {
        return module->quLDokHead.FieldByName(QLatin1String(name))->AsInteger();
    }
    // The statement has one %1, which becomes the open document's id. value() reads outside the
    // module's transaction, so the answer is what another user of the database would see.
    QVariant committed(const QString &sql) { return value(sql.arg(headId())); }
    // Stock is what valid, stock-moving rows brought into the warehouse less what they took out.
    // Nothing is seeded, so the figure may be negative, and tests compare it with the value taken
    // before: a sale of 3 and 2 must give before - 5.
    double stock(const char *art, int ladu)
    {
        return value(
            QStringLiteral("SELECT COALESCE(SUM(IIF(SIHT_LADU = %2, KOGUS, 0)) - SUM(IIF(LAHTE_LADU = "
                           "%2, KOGUS, 0)), 0) FROM L_DOK_READ WHERE ART_ID = '%1' AND STATE = 0 "
                           "AND MUUDAB_LADU = 1")
                .arg(QLatin1String(art))
                .arg(ladu))
            .toDouble();
    }

    // A sequence can only be stepped, so the step is the wanted level less the present one: from 2
    // back to 0 it is -2. No commit is needed for the posting to see it, since sequences stand
    // outside transactions.
    void diskFull(int level)
    {
        const int now = value(QStringLiteral("SELECT GEN_ID(KETAS_TAIS, 0) FROM RDB$DATABASE")).toInt();
        value(QStringLiteral("SELECT GEN_ID(KETAS_TAIS, %1) FROM RDB$DATABASE").arg(level - now));
    }
    // The disk is full until the end of the scope.
    auto fullDisk(int level = 1)
    {
        // The returned guard must be kept in a named variable, because the disk has room again as
        // soon as the guard is destroyed. Level 0 gives a guard that changes nothing, which lets a
        // table of cases use one path for both.
        diskFull(level);
        return rtl::onScopeExit([this] { diskFull(0); });
    }
    // The open problems logged for the document: the entry each names and
    // its text.
    QList<QVariantList> openProblems(int dokId)
    {
        // The first column is the id of the entry the problem names, NULL when it names none, and
        // the second is the text. Rows come in the order of their keys, and problems already
        // settled are left out.
        return rows(QStringLiteral("SELECT KANNE_ID, TRIM(ERR_DESC) FROM KONTER_PROB WHERE DOK_KLASS = 2 AND "
                                   "DOK_ID = %1 AND IS_OK = 0 ORDER BY KP_ID")
                        .arg(dokId));
    }

    // The module is declared last and so destroyed first, before the finder and the box scope it
    // may still use.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLDokDesktop> module;
};

TEST_F(LDokPost, ASalesInvoiceIsConfirmedIntoTheBalancedEntryItsDescriptionMakes)
{
    const double before = stock("LAUD", 1);
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    // The entry exists from the moment the document is made. Its id is kept to show that the
    // confirmation makes that same entry valid instead of adding another.
    const int entryHead = m.quLDokHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    ASSERT_GT(entryHead, 0);
    // The figures expected below follow from these rows: 100.00 at 22% is 22.00 VAT and 50.00 at
    // 9% is 4.50, together 26.50 on a base of 150.00. The receivable is then 176.50.
    taxedRow("LAUD", 3, 22, 100.00);
    taxedRow("LAUD", 2, 9, 50.00);

    ASSERT_EQ(m.PostLDok(), 0);
    EXPECT_TRUE((*boxes)->shown().empty());

    EXPECT_EQ(committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 0);
    EXPECT_EQ(
        committed(QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(),
        entryHead);
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entryHead)).toInt(), 0);
    const auto lines = rows(QStringLiteral("SELECT TRIM(KONTO_NR), COALESCE(D_SUM, 0), COALESCE(K_SUM, 0) "
                                           "FROM KANDE_READ WHERE HEAD_ID = %1 ORDER BY KONTO_NR")
                                .arg(entryHead));
    ASSERT_EQ(lines.size(), 3);
    const struct {
        const char *konto;
        double d, k;
    } expected[] = { { "1200", 176.50, 0 }, { "2410", 0, 26.50 }, { "4000", 0, 150.00 } };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].konto);
        EXPECT_EQ(lines[i][0].toString(), QLatin1String(expected[i].konto));
        EXPECT_NEAR(lines[i][1].toDouble(), expected[i].d, 1e-9);
        EXPECT_NEAR(lines[i][2].toDouble(), expected[i].k, 1e-9);
    }

    EXPECT_DOUBLE_EQ(stock("LAUD", 1), before - 5);
    // One confirmation must reach the subledger once. The document's class and id arrive there,
    // and the 501 it hands back is found on the committed head.
    ASSERT_EQ(RecordingResModule::made.size(), 1u);
    EXPECT_EQ(RecordingResModule::made[0].klass, 2);
    EXPECT_EQ(RecordingResModule::made[0].id, headId());
    EXPECT_EQ(
        committed(QStringLiteral("SELECT RES_V_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 501);
    EXPECT_EQ(committed(QStringLiteral("SELECT COUNT(*) FROM KONTER_PROB WHERE DOK_ID = %1")).toInt(), 0);
}

// Every value of a dataset's rows as its fields give it, with its type, and
// the row it stands on.
QStringList Shown(db::DataSet &ds)
{
    // The text starts with the row the dataset stands on, followed by one line for each field of
    // each row: row number, name, type, value. The type is included so that a change from, say, a
    // number to a text shows even when both print alike.
    QStringList out;
    const int current = ds.RecNo();
    out << QStringLiteral("at %1").arg(current);
    for (ds.First(); !ds.Eof(); ds.Next())
        for (int i = 0; i < ds.FieldCount(); ++i) {
            const QVariant v = ds.Fields(i)->Value();
            out << QStringLiteral("%1 %2 %3 %4")
                       .arg(ds.RecNo())
                       .arg(ds.Fields(i)->FieldName(), QLatin1String(v.metaType().name()), v.toString());
        }
    // Walking the rows moved the dataset, so the row it stood on is restored. A negative number
    // means there was no row to stand on, and then nothing is restored.
    if (current >= 0) ds.setRecNo(current);
    return out;
}

// The posted entry's head, valid and numbered, holds what reading it again
// gives: a new entry, and one of a corrected version, which keeps its
// number and marks the one it replaces corrected.
TEST_F(LDokPost, ThePostedEntrysHeadShowsWhatReadingItAgainGives)
{
    // In the corrected round the document is confirmed twice, once in confirmAndCorrect() and once
    // below, and the second entry must carry the number the first one got.
    for (const bool corrected : { false, true }) {
        SCOPED_TRACE(corrected ? "corrected" : "new");
        TdmLDokDesktop &m = make("MYYK", 901, 1);
        taxedRow("LAUD", 3, 22, 100.00);
        const int number = corrected ? confirmAndCorrect() : 0;
        ASSERT_EQ(m.PostLDok(), 0);
        const QStringList shown = Shown(m.quKandeHead);
        EXPECT_EQ(m.quKandeHead.FieldByName(QStringLiteral("STATE"))->AsInteger(), 0);
        const int kandeNr = m.quKandeHead.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
        EXPECT_GT(kandeNr, 0);
        if (corrected) EXPECT_EQ(kandeNr, number);
        // What the dataset shows is taken before this refresh. A value the database set, such as
        // the number, that had not been brought into the dataset would make the two lists differ.
        m.quKandeHead.Refresh();
        EXPECT_EQ(shown, Shown(m.quKandeHead));
    }
}

// The confirmed document's datasets show what opening them again gives,
// field by field (type, NULL and the padding of a CHAR code): a new sale,
// a corrected one, a purchase bringing stock in, and a sale whose row the
// database changed behind the rows' back, which its VAT rows sum.
TEST_F(LDokPost, TheConfirmedDocumentShowsWhatReadingItAgainGives)
{
    enum Kind { Sale, Corrected, Purchase, RowChangedBehind };
    for (const Kind kind : { Sale, Corrected, Purchase, RowChangedBehind }) {
        SCOPED_TRACE(kind);
        // The purchase takes the same rows as the sales, so one comparison covers stock going out
        // and stock coming in.
        TdmLDokDesktop &m = make(kind == Purchase ? "OST" : "MYYK", 901, 1);
        // Codes given unpadded, where the table's CHAR column pads them.
        head("TEH_LIIK_KOOD").setAsString(QLatin1String(kind == Purchase ? "OST" : "MYYK"));
        head("VAL_KOOD").setAsString(QStringLiteral("EUR"));
        m.quLDokHead.Post();
        taxedRow("LAUD", 3, 22, 100.00);
        taxedRow("LAUD", 2, 9, 50.00);
        if (kind == Corrected) confirmAndCorrect();
        if (kind == RowChangedBehind) {
            // The VAT rows read after the rows' last save, then a row
            // changed under them.
            ASSERT_NE(m.KMDataSet, nullptr);
            // The VAT rows are read first and the change is made after, so the dataset holds an
            // outdated sum at the moment of confirming. Without a fresh read during the
            // confirmation it would still show 50 for the 9% rate.
            m.KMDataSet->Close();
            m.KMDataSet->Open();
            // The change runs in the module's own transaction, because the rows it touches are not
            // committed yet, and it goes around quLDokRead, so no event of that dataset notices
            // it.
            db::SqlStatement change(&m.trKanne);
            change.setSQL(QStringLiteral("UPDATE L_DOK_READ SET KM_MAKSUST = 80, KM_MAKSUST_VAL = 80 "
                                         "WHERE L_DOK_HEAD_ID = %1 AND KM_ID = 9")
                              .arg(headId()));
            change.ExecQuery();
        }
        ASSERT_EQ(m.PostLDok(), 0);
        ASSERT_NE(m.KMDataSet, nullptr);
        ASSERT_TRUE(m.KMDataSet->Active());
        std::vector<db::DataSet *> shownSets { &m.quLDokHead, &m.quLDokRead, m.KMDataSet };
        // These datasets are compared where the form has them open. The VAT dataset may be one of
        // them, so it is skipped here to keep it from being listed twice.
        for (db::DataSet *ds : { &m.quLDokKM, &m.quLDokLisa, &m.quLDokSaldod })
            if (ds->Active() && ds != m.KMDataSet) shownSets.push_back(ds);
        // The first line of Shown(), the position, is cut off: reading again may put a dataset on
        // another row, and only the contents are compared.
        const auto shownAll = [&] {
            QStringList out;
            for (db::DataSet *ds : shownSets)
                out << Shown(*ds).mid(1);
            return out;
        };
        const QStringList shown = shownAll();
        EXPECT_EQ(m.quLDokHead.FieldByName(QStringLiteral("STATE"))->AsInteger(), 0);
        // The VAT rows are numbered from 0, and the first is the 9% one, whose base must now be
        // the 80 set behind the dataset's back.
        if (kind == RowChangedBehind) EXPECT_TRUE(shown.contains(QStringLiteral("0 ALUNE_SUMMA double 80")));
        m.quLDokHead.Refresh();
        EXPECT_EQ(shown, shownAll());
    }
}

// A document made without its window gets the entry the window makes: the
// codes its description names for a row reach that row, whether the entry
// is made as the document is confirmed or by posting a valid document that
// was left without one.
TEST_F(LDokPost, TheCodesADescriptionNamesForARowReachTheEntrysRow)
{
    // Both rounds must lead to the same three rows. In the second the confirmation fails on the
    // full disk and PostProblemDocumentAgain makes the entry, with no module of the test open.
    for (const bool postedAgain : { false, true }) {
        SCOPED_TRACE(postedAgain ? "posted again" : "confirmed");
        TdmLDokDesktop &m = make("MYYC", 901, 1);
        taxedRow("LAUD", 2, 22, 40.00);
        const int dokId = headId();
        if (postedAgain) {
            {
                const auto full = fullDisk();
                ASSERT_EQ(m.PostLDok(), TdmLDokDesktop::PostedEntryFailed);
            }
            (*boxes)->clearShown();
            // The id was saved in dokId beforehand, because headId() goes through the module and
            // cannot be called after this.
            module.reset();
            ASSERT_TRUE(warehouse::PostProblemDocumentAgain(*dm, *md, 2, dokId));
        } else {
            ASSERT_EQ(m.PostLDok(), 0);
        }
        // The entry is looked up through the document, since posting again makes an entry with an
        // id the test has not seen.
        const QVariant entry = value(
            QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(dokId));
        ASSERT_FALSE(entry.isNull());
        const auto lines
            = rows(QStringLiteral("SELECT TRIM(KONTO_NR), TRIM(RIIGI_KOOD), TRIM(MM_KOOD), TRIM(RVK_ID) FROM "
                                  "KANDE_READ WHERE HEAD_ID = %1 ORDER BY KONTO_NR")
                       .arg(entry.toInt()));
        ASSERT_EQ(lines.size(), 3);
        for (const auto &line : lines) {
            SCOPED_TRACE(line[0].toString().toStdString());
            const bool revenue = line[0].toString() == QLatin1String("4000");
            // The expected codes by account: 4000 has the country FI, the tax TRT and the class
            // RV_MYYK; 2410 has the class alone; 1000, the money itself, has none. An empty
            // QVariant stands for NULL.
            EXPECT_EQ(line[1], revenue ? QVariant(QStringLiteral("FI")) : QVariant());
            EXPECT_EQ(line[2], revenue ? QVariant(QStringLiteral("TRT")) : QVariant());
            EXPECT_EQ(line[3],
                line[0].toString() == QLatin1String("1000") ? QVariant()
                                                            : QVariant(QStringLiteral("RV_MYYK")));
        }
    }
}

// The invoice and its entry share one number: the series of invoices has
// no gaps, and a new version of either takes no number of its own.
TEST_F(LDokPost, InvoicesAreNumberedOneByOneAndEachEntryCarriesItsInvoicesNumber)
{
    // The ids are collected while each document is open, because the next make() replaces the
    // module.
    std::vector<int> heads, entries;
    for (int i = 0; i < 3; ++i) {
        TdmLDokDesktop &m = make("MYYA", 900, 1);
        taxedRow("LAUD", 1, 22, 10.00 * (i + 1));
        ASSERT_EQ(m.PostLDok(), 0);
        heads.push_back(headId());
        entries.push_back(headInt("KANDE_HEAD_ID"));
    }
    // The second invoice corrected: its new versions keep the number.
    ASSERT_EQ(module->OpenLDok(heads[1]), 0);
    ASSERT_GT(module->EditLDok(false), 0);
    module->quLDokRead.First();
    module->quLDokRead.Edit();
    row("KM_MAKSUST").setAsFloat(25.00);
    row("KM_MAKSUST_VAL").setAsFloat(25.00);
    module->quLDokRead.Post();
    ASSERT_EQ(module->PostLDok(), 0);
    // The correction produced an entry with an id of its own, so entries[1] is out of date and the
    // loop below compares the second invoice with this one instead.
    const int correctedEntry = headInt("KANDE_HEAD_ID");

    const auto docs
        = rows(QStringLiteral("SELECT DOK_NR, KANDE_HEAD_ID FROM L_DOK_HEAD WHERE DOK_TYYP_KOOD = "
                              "'MYA' AND STATE = 0 ORDER BY DOK_NR"));
    ASSERT_EQ(docs.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(docs[i][0].toInt(), i + 1);
        const int entry = docs[i][1].toInt();
        EXPECT_EQ(entry, i == 1 ? correctedEntry : entries[i]);
        const auto head
            = rows(QStringLiteral("SELECT TRIM(DOK_TYYP), DOK_NR, STATE FROM KANDE_HEAD WHERE HEAD_ID = %1")
                       .arg(entry));
        ASSERT_EQ(head.size(), 1);
        EXPECT_EQ(head[0][0].toString(), QStringLiteral("MYA"));
        EXPECT_EQ(head[0][1].toInt(), i + 1);
        EXPECT_EQ(head[0][2].toInt(), 0);
    }
    // The counter stands at 3 after four confirmations and one new version, so the correction did
    // not draw on it. The count that follows checks the same from the side of the entries.
    EXPECT_EQ(
        value(QStringLiteral("SELECT VIIMANE_NR FROM DOK_NUMERDAJA WHERE DOK_TYYP = 'MYA'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE DOK_TYYP = 'MYA' AND DOK_NR > 3"))
                  .toInt(),
        0);
}

// The entry's head is posted before its rows are written: each row carries
// the posted head's state, number, version, dates, type, kind and document
// number as the posting gives them, a new version's rows too (the version
// they replace leaves the books), and a sub-account its account lacks is
// refused in the posting's words and taken back with the whole entry.
TEST_F(LDokPost, TheEntrysRowsCarryTheirPostedHeadAndASubAccountTheAccountLacksIsRefused)
{
    // The four cases are an entry without a sub-account, its corrected version, a sub-account that
    // account 1200 has, and one it lacks. A case with a refusal text takes the failing branch and
    // skips the checks of the rows.
    const struct {
        const char *kind;
        bool corrected;
        const char *refusal; // what the logged text holds, or null
    } cases[] = {
        { "MYYK", false, nullptr },
        { "MYYK", true, nullptr },
        { "MYYS", false, nullptr },
        { "MYYT", false, "Kontol 1200 ei ole allkontot 777" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.corrected ? " corrected" : ""));
        (*boxes)->clearShown();
        TdmLDokDesktop &m = make(c.kind, 901, 1);
        taxedRow("LAUD", 1, 22, 100.00);
        int replaced = 0;
        if (c.corrected) {
            ASSERT_EQ(m.PostLDok(), 0);
            // This is the entry the correction replaces. It is read before EditLDok(), and later
            // its rows must all have left state 0 for state 1.
            replaced = headInt("KANDE_HEAD_ID");
            ASSERT_GT(m.EditLDok(false), 0);
            m.quLDokRead.First();
            m.quLDokRead.Edit();
            row("KM_MAKSUST").setAsFloat(200.00);
            row("KM_MAKSUST_VAL").setAsFloat(200.00);
            m.quLDokRead.Post();
        }
        // The id is read before confirming, because a document whose entry failed no longer names
        // it, and the checks need it to show that neither rows nor a valid head are left behind.
        const int entryHead = headInt("KANDE_HEAD_ID");
        const int result = m.PostLDok();
        if (c.refusal) {
            EXPECT_EQ(result, TdmLDokDesktop::PostedEntryFailed);
            EXPECT_EQ(
                value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1").arg(entryHead))
                    .toInt(),
                0);
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1 AND STATE = 0")
                                .arg(entryHead))
                          .toInt(),
                0);
            const auto logged = openProblems(headId());
            ASSERT_EQ(logged.size(), 1);
            EXPECT_TRUE(logged[0][1].toString().contains(QLatin1String(c.refusal)))
                << logged[0][1].toString().toStdString();
            continue;
        }
        ASSERT_EQ(result, 0);
        const int entry = headInt("KANDE_HEAD_ID");
        // The query selects the rows that disagree with their head, so no result means agreement.
        // IS DISTINCT FROM is used for the payment date because two NULLs count as equal there,
        // where <> would give unknown.
        const auto mismatched = rows(QStringLiteral(
            "SELECT R.REA_ID FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
            "WHERE R.HEAD_ID = %1 AND (R.STATE <> 0 OR H.STATE <> 0 OR R.KANDE_NR <> H.KANDE_NR "
            "OR R.VERSIOON <> H.VERSIOON OR R.KANDE_KUUP <> H.KANDE_KUUP OR R.DOK_KUUP <> "
            "H.DOK_KUUP OR R.DOK_TYYP <> H.DOK_TYYP OR R.TEH_LIIK <> H.TEH_LIIK OR R.DOK_NR <> "
            "H.DOK_NR OR R.MAKSE_KUUP IS DISTINCT FROM H.MAKSE_KUUP OR H.KANDE_NR < 1)")
                                         .arg(entry));
        EXPECT_TRUE(mismatched.isEmpty());
        EXPECT_EQ(
            value(
                QStringLiteral("SELECT COUNT(DISTINCT REA_ID) FROM KANDE_READ WHERE HEAD_ID = %1").arg(entry))
                .toInt(),
            3);
        // Partner 901 owns sub-account 502, yet the row of MYYK carries none: the sub-account
        // comes from the description and is not filled in from the partner.
        const QVariant allkonto = value(
            QStringLiteral("SELECT ALLKONTO_NR FROM KANDE_READ WHERE HEAD_ID = %1 AND KONTO_NR = '1200'")
                .arg(entry));
        if (QLatin1String(c.kind) == QLatin1String("MYYS"))
            EXPECT_EQ(allkonto.toInt(), 502);
        else
            EXPECT_TRUE(allkonto.isNull());
        // The rows read back as they were written.
        for (m.quKandeRead.First(); !m.quKandeRead.Eof(); m.quKandeRead.Next()) {
            // The dataset itself is read here, not the table. Its rows must already have state 0
            // and the key the database gave them, without being opened again.
            EXPECT_EQ(m.quKandeRead.FieldByName(QStringLiteral("STATE"))->AsInteger(), 0);
            EXPECT_FALSE(m.quKandeRead.FieldByName(QStringLiteral("REA_ID"))->IsNull());
        }
        if (c.corrected) {
            EXPECT_EQ(value(QStringLiteral("SELECT VERSIOON FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entry))
                          .toInt(),
                2);
            EXPECT_EQ(
                value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1 AND STATE <> 1")
                          .arg(replaced))
                    .toInt(),
                0);
            // The corrected base of 200.00 with 22% VAT makes 244.00. The old entry's 122.00 must
            // not be part of it.
            EXPECT_DOUBLE_EQ(
                value(QStringLiteral("SELECT SUM(D_SUM) FROM KANDE_READ WHERE HEAD_ID = %1").arg(entry))
                    .toDouble(),
                244.00);
        }
    }
    (*boxes)->clearShown();
}

// The sales form works out no grand total: a document whose rows sell
// something is confirmed only with a total, and a kind that posts or owes
// only with a posting description; either refusal leaves the version in
// editing with nothing moved.
TEST_F(LDokPost, ADocumentItsKindCannotTotalOrPostIsRefusedBeforeTheDatabaseConfirmsIt)
{
    // The NotTotalled cases show that a typed 0 counts the same as an empty total. The accepted
    // total need not agree with the row: 45 with 22% VAT would be 54.90, and 55.80 passes. MYYL
    // has no description either, but it neither posts nor owes, so it needs none.
    const struct {
        const char *kind;
        const char *total; // typed into KOIK_KOKKU_VAL; none: left empty
        int expected;
    } cases[] = {
        { "MYYK", nullptr, TdmLDokDesktop::NotTotalled },
        { "MYYK", "0", TdmLDokDesktop::NotTotalled },
        { "MYYK", "55.80", 0 },
        { "MYYP", "55.80", TdmLDokDesktop::NoPostingDescription },
        { "MYYL", "55.80", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + (c.total ? c.total : "empty"));
        const double before = stock("LAUD", 1);
        TdmLDokDesktop &m = make(c.kind, 900, 1);
        m.quLDokRead.Append();
        row("ART_ID").setAsString(QStringLiteral("LAUD"));
        // Unlike taxedRow(), this fills in a price and the row totals, 3 at 15 making 45. That
        // makes it a row that sells something, and so one that calls for a grand total.
        row("KOGUS").setAsFloat(3);
        row("HIND_VAL").setAsFloat(15);
        for (const char *sum : { "KOKKU_VAL", "KOKKU_SOOD_VAL", "KM_MAKSUST_VAL" })
            row(sum).setAsFloat(45);
        row("KM_ID").setAsInteger(22);
        m.quLDokRead.Post();
        // head() switches the head to editing, so a case without a total leaves it saved, and the
        // next line posts it only when something was typed.
        if (c.total) head("KOIK_KOKKU_VAL").setAsFloat(QString::fromLatin1(c.total).toDouble());
        if (m.quLDokHead.Editing()) m.quLDokHead.Post();

        const int result = m.PostLDok();
        EXPECT_EQ(result, c.expected) << m.GetResultText(result).toStdString();
        if (c.expected == 0) {
            EXPECT_DOUBLE_EQ(stock("LAUD", 1), before - 3);
            continue;
        }
        // Each refusal text begins with the same words, so the user learns first that the document
        // was not confirmed. The module's state 5 and the unchanged stock show the refusal came
        // before anything moved.
        EXPECT_TRUE(m.GetResultText(result).startsWith(QStringLiteral("Dokumenti ei saa kinnitada: ")));
        EXPECT_EQ(m.GetLDokState(), 5);
        EXPECT_DOUBLE_EQ(stock("LAUD", 1), before);
        EXPECT_NE(
            committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 0);
    }
    // The text depends on the result code alone, so a module without an open document can give it.
    EXPECT_EQ(TdmLDokDesktop(*dm, *md).GetResultText(TdmLDokDesktop::NotTotalled),
        QStringLiteral("Dokumenti ei saa kinnitada: ridadel on summad, kuid dokumendi \"Kõik kokku\" on "
                       "arvutamata (tehinguliigi ekraanivormil puudub kokkuvõtte valem)"));
}

// Whatever makes the entry fail (its balance, its description, the database
// refusing it), the document is valid with its stock moved, and names no
// entry: the one it was made with is gone, and the logged problem names
// none either.
TEST_F(LDokPost, AnEntryThatFailsLeavesTheDocumentValidNamingNoEntryAndLogged)
{
    // The entry breaks at three different points: MYYV when debit 122 meets credit 127, MYYF when
    // the formula is read, and MYYK when the database refuses to make the finished entry valid.
    // What is left behind must be the same in each case.
    const struct {
        const char *kind;
        bool diskFull;
        const char *text; // what the logged text holds
    } cases[] = {
        { "MYYV", false, "Kanne pole tasakaalus" },
        { "MYYF", false, "Konteering: Müük\nRida: Tulu\n" },
        { "MYYK", true, "Ketas on täis" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        (*boxes)->clearShown();
        const double before = stock("LAUD", 1);
        TdmLDokDesktop &m = make(c.kind, 901, 1);
        const int entryHead = m.quLDokHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
        ASSERT_GT(entryHead, 0);
        taxedRow("LAUD", 1, 22, 100.00);

        int result = 0;
        {
            // For the cases that fail by themselves the guard is made with level 0 and changes
            // nothing. It ends with the block, so the checks below run with room on the disk.
            const auto full = fullDisk(c.diskFull ? 1 : 0);
            result = m.PostLDok();
        }
        // This result means that the document is confirmed and the entry is not. A caller must not
        // treat it as a refusal: the state is 0 and the stock has moved.
        EXPECT_EQ(result, TdmLDokDesktop::PostedEntryFailed);
        EXPECT_EQ(m.GetResultText(result), QStringLiteral("DOKUMENT ON KINNITATUD, KANNE EBAÕNNESTUS"));

        EXPECT_EQ(
            committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 0);
        EXPECT_DOUBLE_EQ(stock("LAUD", 1), before - 1);
        EXPECT_TRUE(committed(QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1"))
                        .isNull());
        // The open dataset has to show NULL as well as the table, or the module would go on
        // showing an entry that is gone.
        EXPECT_TRUE(m.quLDokHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->IsNull());
        // The count is taken without a condition on the state, so the entry made with the document
        // must be deleted, not merely marked.
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entryHead))
                      .toInt(),
            0);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1").arg(entryHead))
                      .toInt(),
            0);
        const auto logged = openProblems(headId());
        ASSERT_EQ(logged.size(), 1);
        EXPECT_TRUE(logged[0][0].isNull());
        const QString text = logged[0][1].toString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.text))) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QStringLiteral(" (dokumendi konteerimisel)"))) << text.toStdString();
        // The user was told the same.
        EXPECT_EQ((*boxes)->texts(), QStringList { text });
    }
    (*boxes)->clearShown();
}

// Posted again once its cause is gone, the document gets its entry, names
// it and its problem is settled; while the cause stays, it names nothing
// and the problem stays open with another row telling why.
TEST_F(LDokPost, ADocumentWhoseEntryFailedIsPostedAgainFromItsProblem)
{
    // The first posting runs on a full disk in every case. The second then differs: room again,
    // still full, or a description that cannot be read whatever the disk does.
    const struct {
        const char *kind;
        bool diskFullAgain;
        bool posted;
    } cases[] = {
        { "MYYK", false, true },
        { "MYYK", true, false },
        { "MYYF", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.kind) + (c.diskFullAgain ? " disk still full" : ""));
        (*boxes)->clearShown();
        TdmLDokDesktop &m = make(c.kind, 901, 1);
        taxedRow("LAUD", 2, 22, 100.00);
        {
            const auto full = fullDisk();
            ASSERT_EQ(m.PostLDok(), TdmLDokDesktop::PostedEntryFailed);
        }
        const int dokId = headId();
        // The module is closed before the problem is posted again, which is given the class and
        // the id alone. The id was taken while headId() could still be called.
        module.reset();
        ASSERT_EQ(openProblems(dokId).size(), 1);

        bool posted = false;
        {
            const auto full = fullDisk(c.diskFullAgain ? 1 : 0);
            posted = warehouse::PostProblemDocumentAgain(*dm, *md, 2, dokId);
        }
        EXPECT_EQ(posted, c.posted);

        const QVariant named = value(
            QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(dokId));
        if (!c.posted) {
            EXPECT_TRUE(named.isNull());
            // A failed repeat adds its own row and leaves the first one open, so the log holds one
            // row for each attempt.
            EXPECT_EQ(openProblems(dokId).size(), 2);
            continue;
        }
        ASSERT_FALSE(named.isNull());
        EXPECT_EQ(value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(named.toInt()))
                      .toInt(),
            0);
        EXPECT_EQ(
            value(QStringLiteral("SELECT SUM(D_SUM) FROM KANDE_READ WHERE HEAD_ID = %1").arg(named.toInt()))
                .toDouble(),
            122.00);
        EXPECT_TRUE(openProblems(dokId).isEmpty());
        // Settling marks the logged row with IS_OK = 1 and keeps it, so the history of the problem
        // is not lost.
        EXPECT_EQ(
            value(
                QStringLiteral("SELECT COUNT(*) FROM KONTER_PROB WHERE DOK_ID = %1 AND IS_OK = 1").arg(dokId))
                .toInt(),
            1);
    }
    (*boxes)->clearShown();
}

// An edited invoice whose new entry fails keeps naming the entry it had,
// valid as it was, rather than none, which would let posting it again make
// a second one; posted again, that entry is made anew from the new version.
TEST_F(LDokPost, AnEditedInvoiceWhoseEntryFailedKeepsItsEntryUntilPostedAgain)
{
    // The difference from a new invoice lies in the trigger's level: at 1 the new version's entry
    // cannot become valid from state 3, while the entry the edit set aside can be made valid
    // again. That is why there is something to fall back on.
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    taxedRow("LAUD", 1, 22, 100.00);
    ASSERT_EQ(m.PostLDok(), 0);
    const int entryHead = m.quLDokHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    const int kandeNr
        = value(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entryHead)).toInt();
    ASSERT_GT(m.EditLDok(false), 0);
    // The document has a single row and the dataset stands on it, so the row can be edited without
    // First().
    m.quLDokRead.Edit();
    row("KM_MAKSUST").setAsFloat(200.00);
    row("KM_MAKSUST_VAL").setAsFloat(200.00);
    m.quLDokRead.Post();
    {
        const auto full = fullDisk();
        EXPECT_EQ(m.PostLDok(), TdmLDokDesktop::PostedEntryFailed);
    }
    (*boxes)->clearShown();
    const int dokId = headId();
    module.reset();

    EXPECT_EQ(
        value(QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(dokId))
            .toInt(),
        entryHead);
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entryHead)).toInt(), 0);
    const auto logged = openProblems(dokId);
    ASSERT_EQ(logged.size(), 1);
    // The problem names the entry that was kept. For a new document the same column is NULL, as
    // the test of failing entries checks.
    EXPECT_EQ(logged[0][0].toInt(), entryHead);

    ASSERT_TRUE(warehouse::PostProblemDocumentAgain(*dm, *md, 2, dokId));
    // Posting again gives a new valid entry under the same number. If the kept one had stayed
    // valid too, this count would be 2 and the sale would be in the books twice.
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE KANDE_NR = %1 AND STATE = 0").arg(kandeNr))
            .toInt(),
        1);
    // The sum is reached through the document, so it shows both that the document names the new
    // entry and that the entry was built from the corrected base: 200.00 with 22% is 244.00.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT SUM(R.D_SUM) FROM KANDE_READ R JOIN L_DOK_HEAD D ON "
                                          "D.KANDE_HEAD_ID = R.HEAD_ID WHERE D.L_DOK_HEAD_ID = %1")
                               .arg(dokId))
                         .toDouble(),
        244.00);
    EXPECT_TRUE(openProblems(dokId).isEmpty());
    (*boxes)->clearShown();
}

// When not even the failed entry can be taken back, nothing of the
// confirmation stays: the edit is still an edit, the valid version and its
// entry are as they were, and no stock moved.
TEST_F(LDokPost, AConfirmationWhoseFailedEntryCannotBeTakenBackLeavesNothing)
{
    // At level 2 the trigger also refuses to make the set-aside entry valid again, so the fallback
    // of the test above is closed. The confirmation has no consistent end left and must be undone
    // as a whole, with an exception instead of a result code.
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    taxedRow("LAUD", 1, 22, 100.00);
    ASSERT_EQ(m.PostLDok(), 0);
    const int first = headId();
    const int entryHead = m.quLDokHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->AsInteger();
    // Stock is measured after the first confirmation, which took 1. The edit to 4 would take 3
    // more, so any movement left behind shows.
    const double before = stock("LAUD", 1);
    ASSERT_GT(m.EditLDok(false), 0);
    m.quLDokRead.Edit();
    row("KOGUS").setAsFloat(4);
    m.quLDokRead.Post();
    {
        const auto full = fullDisk(2);
        EXPECT_ANY_THROW(m.PostLDok());
    }
    (*boxes)->clearShown();
    const int edit = headId();
    EXPECT_NE(edit, first);
    EXPECT_EQ(m.GetLDokState(), 3);
    // Cancelling gives the edit up and returns to the first version. That this still works shows
    // that the failed confirmation left the module able to carry on.
    m.CancelLDok();
    module.reset();

    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(first)).toInt(), 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entryHead)).toInt(), 0);
    EXPECT_DOUBLE_EQ(stock("LAUD", 1), before);
    EXPECT_TRUE(openProblems(edit).isEmpty());
}

TEST_F(LDokPost, TheDocumentsReferencesAreRegisteredUnderThePartnersSubAccount)
{
    // The reference of a sale is looked for in KLIENDI_VIIDE, that of a purchase in OSTU_VIIDE.
    // References made of blanks count as none, so the last case must add no row to ARVE.
    const struct {
        const char *kind;
        const char *viitenumber;
        const char *ostuViide;
    } cases[] = {
        { "MYYK", "1234561", "" },
        { "OST", "", "A-17" },
        { "OST", "  ", "  " },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const int before = value(QStringLiteral("SELECT COUNT(*) FROM ARVE")).toInt();
        TdmLDokDesktop &m = make(c.kind, 901, 1);
        head("VIITENUMBER").setAsString(QLatin1String(c.viitenumber));
        head("OSTU_VIIDE").setAsString(QLatin1String(c.ostuViide));
        m.quLDokHead.Post();
        taxedRow("LAUD", 1, 22, 10.00);
        ASSERT_EQ(m.PostLDok(), 0);
        const QString viide = QLatin1String(c.viitenumber).trimmed();
        const QString ostuViide = QLatin1String(c.ostuViide).trimmed();
        if (viide.isEmpty() && ostuViide.isEmpty()) {
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM ARVE")).toInt(), before);
            continue;
        }
        const auto found
            = rows(QStringLiteral("SELECT ALLKONTO_NR, PART_ID FROM ARVE WHERE %1 = '%2'")
                       .arg(viide.isEmpty() ? QStringLiteral("OSTU_VIIDE") : QStringLiteral("KLIENDI_VIIDE"),
                           viide.isEmpty() ? ostuViide : viide));
        ASSERT_EQ(found.size(), 1);
        // The 502 is on neither the document nor its posting description. It comes from partner
        // 901's own sub-account for account group 1.
        EXPECT_EQ(found[0][0].toInt(), 502);
        EXPECT_EQ(found[0][1].toInt(), 901);
    }
}

TEST_F(LDokPost, TheDomesticReverseChargeRefusesOrdinaryAndReverseChargeArticlesTogether)
{
    // The second number of each row is a key of KM_MAARAD: ROMU with key 1 is at 0% and so counts
    // as ordinary, which leaves nothing to mix. The abroad case has the same kind of mix as the
    // first and is allowed because of the partner alone.
    const struct {
        const char *name;
        int partId;
        std::vector<std::pair<const char *, int>> rows; // article, VAT rate id
        bool allowed;
    } cases[] = {
        { "mixed between Estonian registered parties", 900, { { "LAUD", 22 }, { "ROMU", 22 }, { "LAUD", 9 } },
            false },
        { "partner registered abroad", 901, { { "LAUD", 22 }, { "ROMU", 22 } }, true },
        { "reverse-charge article at rate 0 counts as ordinary", 900, { { "LAUD", 22 }, { "ROMU", 1 } },
            true },
        { "only reverse-charge articles", 900, { { "ROMU", 22 }, { "ROMU", 9 } }, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TdmLDokDesktop &m = make("OST", c.partId, 1);
        for (const auto &[art, km] : c.rows)
            taxedRow(art, 1, km, 10);
        // The rows were appended one after another, so the dataset stands on the last one. Going
        // to the first gives a known starting row, 0, for the check of where it stands afterwards.
        // In the refused case ROMU at row 1 is the first that differs.
        m.quLDokRead.First();
        EXPECT_EQ(m.CheckKmsEriMix(), c.allowed);
        // A refusal stands on the row that showed the mix, else the current
        // row stays.
        EXPECT_EQ(m.quLDokRead.RecNo(), c.allowed ? 0 : 1);
        // A document that was never confirmed has no version to return to, so its cancel answers
        // -11. The same holds after a refused confirmation.
        EXPECT_EQ(m.CancelLDok(), -11);
    }

    // The purchases above call the check directly. Here a sale goes through PostLDok(), which has
    // to make the same check itself, and with the reverse-charge article standing first.
    TdmLDokDesktop &m = make("MYYK", 900, 1);
    taxedRow("ROMU", 1, 22, 10);
    taxedRow("LAUD", 1, 22, 10);
    EXPECT_EQ(m.PostLDok(), -30);
    EXPECT_EQ(m.GetResultText(-30),
        "Sama arve peal ei ole tavalised ja pöördmaksustatavad artiklid samaaegselt lubatud "
        "(KMS erikord §41 prim 1)");
    EXPECT_EQ(m.GetLDokState(), 5);
    EXPECT_EQ(m.CancelLDok(), -11);
}

TEST_F(LDokPost, ACardIsChargedOnlyOnceTheDatabaseConfirmedTheVersionAndBeforeItIsCommitted)
{
    // The callback reads the state from outside the module's transaction at the moment of the
    // charge, so it can tell a confirmation that is still open from one already committed.
    FakeTerminal terminal([this] {
        return committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toString();
    });
    warehouse::InstallKaardiTerminal(&terminal);
    // The counter runs through all cases and is not reset, so the 1 expected in the charged case,
    // the first, means one event for one approved payment.
    int events = 0;

    // A window is told from a generator by UseCount: at 0 no card is charged although the document
    // is confirmed. In warehouse 2 the database refuses the confirmation because of the stock
    // count, and the charge must not have come before that answer.
    const struct {
        const char *name;
        int ladu;
        int useCount;
        int result;
        bool charged;
    } cases[] = {
        { "confirmed with a window", 1, 1, 0, true },
        { "refused by a stock count", 2, 1, -11, false },
        { "confirmed by a generator", 1, 0, 0, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        terminal.charges.clear();
        TdmLDokDesktop &m = make("MYYK", 901, c.ladu);
        m.UseCount = c.useCount;
        m.OnCardEvent = [&events](TdmLDokDesktop *, int) { ++events; };
        taxedRow("LAUD", 1, 22, 100.00);
        head("MAKSE_T_ID").setAsInteger(2);
        // The card pays what the cash did not: of 122.00 the customer gave 50.00 and got 8.00
        // back, so 42.00 is settled and 80.00 is left for the card.
        head("KOIK_KOKKU_VAL").setAsFloat(122.00);
        head("KLIENT_MAKSIS_VAL").setAsFloat(50.00);
        head("KLIENDILE_TAGASI_VAL").setAsFloat(8.00);
        m.quLDokHead.Post();

        EXPECT_EQ(m.PostLDok(), c.result);
        ASSERT_EQ(terminal.charges.size(), c.charged ? 1u : 0u);
        if (c.charged) {
            const auto &charge = terminal.charges[0];
            EXPECT_NEAR(charge.amount, 122.00 - (50.00 - 8.00), 1e-9);
            EXPECT_EQ(charge.currency, "EUR");
            EXPECT_EQ(charge.reference,
                QStringLiteral("ARVE%1_").arg(
                    m.quLDokHead.FieldByName(QStringLiteral("DOK_NR"))->AsInteger()));
            // Charged while the confirmation was not yet committed.
            EXPECT_EQ(charge.committedState, "5");
            EXPECT_EQ(events, 1);
        }
        // A refusal by the database leaves the document in editing, from where it can still be
        // cancelled.
        if (c.result != 0) {
            EXPECT_EQ(m.GetLDokState(), 5);
            EXPECT_EQ(m.CancelLDok(), -11);
        }
    }
}

// A payment the terminal did not approve stops the posting with the
// terminal's words: the version stays in editing, nothing leaves the
// warehouse, and the next confirmation charges the card again.
TEST_F(LDokPost, ACardPaymentNotApprovedStopsThePosting)
{
    // The committed state is not looked at in this test, so the callback gives an empty text.
    FakeTerminal terminal([] { return QString(); });
    warehouse::InstallKaardiTerminal(&terminal);
    const double before = stock("LAUD", 1);
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    // Without a window the module would not turn to the terminal at all, and there would be no
    // payment to refuse.
    m.UseCount = 1;
    taxedRow("LAUD", 1, 22, 100.00);
    head("MAKSE_T_ID").setAsInteger(2);
    head("KOIK_KOKKU_VAL").setAsFloat(122.00);
    m.quLDokHead.Post();

    const struct {
        const char *name;
        QString message;
        QString shown;
    } refusals[] = {
        { "the terminal's words", QStringLiteral("Viga 1005: Kaart on blokeeritud"),
            QStringLiteral("Viga 1005: Kaart on blokeeritud") },
        { "the user gave up", QString(), QString::fromUtf8("Kaardimakse jäi tegemata") },
    };
    terminal.approve = false;
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.name);
        terminal.message = r.message;
        // The confirmation has already been made in the transaction when the payment fails, so it
        // has to be undone. The result's text is the terminal's message, or a text of the module's
        // own when the terminal has none.
        EXPECT_EQ(m.PostLDok(), TdmLDokDesktop::CardPaymentFailed);
        EXPECT_EQ(m.GetResultText(TdmLDokDesktop::CardPaymentFailed), r.shown);
        EXPECT_EQ(m.GetLDokState(), 5);
        // The commit brings out whatever the failed confirmation might have left in the module's
        // transaction. If it had not been taken back, the state read next would be 0 instead of 5.
        m.trKanne.CommitRetaining();
        EXPECT_EQ(
            committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 5);
        EXPECT_DOUBLE_EQ(stock("LAUD", 1), before);
    }

    // A terminal that cannot be reached raises; the confirmation is taken
    // back all the same.
    terminal.approve = true;
    terminal.unreachable = true;
    // The exception reaches the caller unchanged, but the module must first undo the confirmation,
    // just as it does for a payment not approved.
    EXPECT_THROW(m.PostLDok(), EAppError);
    EXPECT_EQ(m.GetLDokState(), 5);
    m.trKanne.CommitRetaining();
    EXPECT_EQ(committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 5);

    terminal.unreachable = false;
    EXPECT_EQ(m.PostLDok(), 0);
    // Two refusals, one unreachable terminal and one approved payment make four attempts: the
    // module does not remember an earlier try as paid.
    EXPECT_EQ(terminal.charges.size(), 4u);
    EXPECT_EQ(committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 0);
    EXPECT_DOUBLE_EQ(stock("LAUD", 1), before - 1);
}

TEST_F(LDokPost, OnlyASalesDocumentPaidByCardHasACardAmountDue)
{
    // Three things must hold together: the document is a sale, its payment method is 2, the card
    // one, and the amount is at least a cent. Each of the last three cases breaks one of them.
    const struct {
        const char *name;
        const char *kind;
        int makseT;
        double total;
        double due;
    } cases[] = {
        { "sale by card", "MYYK", 2, 80.00, 80.00 },
        { "sale in cash", "MYYK", 1, 80.00, 0 },
        { "purchase by card", "OST", 2, 80.00, 0 },
        { "below a cent", "MYYK", 2, 0.004, 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TdmLDokDesktop &m = make(c.kind, 901, 1);
        head("MAKSE_T_ID").setAsInteger(c.makseT);
        head("KOIK_KOKKU_VAL").setAsFloat(c.total);
        m.quLDokHead.Post();
        // The dash marks a currency the call did not touch. With nothing due it must still be
        // there, so a caller cannot rely on the currency being set.
        QString currency = QStringLiteral("-");
        EXPECT_NEAR(m.CardAmountDue(currency), c.due, 1e-9);
        EXPECT_EQ(currency, c.due > 0 ? QStringLiteral("EUR") : QStringLiteral("-"));
        EXPECT_EQ(m.CancelLDok(), -11);
    }
}

// The warehouse subledger itself in place of the stand-in.
class LDokSubledger : public LDokPost
{
protected:
    void SetUp() override
    {
        LDokPost::SetUp();
        TdmKanne::InstallResModuleMaker([this](QObject *owner) -> TReskontraKanneModule * {
            if (failAfterWriting) return new FailingSubledger(owner, *dm);
            return new TdmReskontraKanne(owner, *dm);
        });
    }
    // Writes the rows and then fails, as a later step of the posting might.
    class FailingSubledger : public TdmReskontraKanne
    {
    public:
        using TdmReskontraKanne::TdmReskontraKanne;
        void MakeRowsFromEntry(TdmKanne::TAlusDokAndmed &values, bool interactive, bool repost) override
        {
            TdmReskontraKanne::MakeRowsFromEntry(values, interactive, repost);
            throw EAppError(QStringLiteral("Ühendus katkes"));
        }
    };
    // The committed debts of the document: key, option, amount, covered.
    QList<QVariantList> debtsOf(int headId)
    {
        // The rows are used by position: 0 is the key, 1 the option, 2 the amount, 3 what is
        // covered and 4 the partner. The condition on class 2 keeps out rows whose id belongs to
        // another class of document.
        return rows(QStringLiteral("SELECT RES_V_ID, RES_OPT, DOK_SUMMA, KAETUD, PART_ID FROM RES_VOLAD "
                                   "WHERE ALUSDOK_LIIK = 2 AND ALUSDOK_ID = %1")
                        .arg(headId));
    }
    // NULL and 0 both come back as 0, so the caller can compare the answer with a key or with
    // none.
    int headResVId()
    {
        return committed(
            QStringLiteral("SELECT COALESCE(RES_V_ID, 0) FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1"))
            .toInt();
    }
    // The statement is committed in a transaction of its own, so the module under test, which uses
    // other transactions, can see the rows.
    void exec(const QString &sql)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(sql);
        q.ExecQuery();
        tr.Commit();
    }
    // A receipt to us of the partner, in the currency, dated.
    int receipt(double summa, const char *val, const char *kuup)
    {
        // The first arg() fills the amount; the second fills currency and date together, and %3
        // occurs twice, so the document's date and the subledger date are the same.
        exec(
            QStringLiteral("INSERT INTO RES_LAEK (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                           "VALUES ('%3', '%3', %1, '%2', 4, 901)")
                .arg(summa)
                .arg(QLatin1String(val), QLatin1String(kuup)));
        // The key is given by the database, and the row just inserted has the highest one.
        return value(QStringLiteral("SELECT MAX(RES_LAEK_ID) FROM RES_LAEK")).toInt();
    }
    // The date goes into both DOK_KUUP and RES_KUUP. The latter is the due date, from which the
    // order of the lists and the days overdue are worked out.
    int debt(double summa, const char *val, const char *due)
    {
        exec(QStringLiteral(
            "INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
            "VALUES ('%3', '%3', %1, '%2', 2, 901)")
                 .arg(summa)
                 .arg(QLatin1String(val), QLatin1String(due)));
        return value(QStringLiteral("SELECT MAX(RES_V_ID) FROM RES_VOLAD")).toInt();
    }
    // The test's form computes no head totals; the document's total is
    // the taxed base with 22% VAT.
    void total(TdmLDokDesktop &m, double base)
    {
        // The factor fits rows at 22% alone: a base of 100 gives 122. A test with another rate has
        // to set the total itself.
        head("KOIK_KOKKU_VAL").setAsFloat(base * 1.22);
        m.quLDokHead.Post();
    }
    void sell(TdmLDokDesktop &m, double base)
    {
        taxedRow("LAUD", 1, 22, base);
        total(m, base);
        ASSERT_EQ(m.PostLDok(), 0);
    }
    // Opens a new version, changes its first row and total, and confirms it. Afterwards headId()
    // is the new version's id. The total is typed again because the form does not work it out from
    // the changed row.
    void reprice(TdmLDokDesktop &m, double base)
    {
        ASSERT_GT(m.EditLDok(false), 0);
        m.quLDokRead.First();
        m.quLDokRead.Edit();
        row("KM_MAKSUST").setAsFloat(base);
        row("KM_MAKSUST_VAL").setAsFloat(base);
        m.quLDokRead.Post();
        total(m, base);
        ASSERT_EQ(m.PostLDok(), 0);
    }

    // The lists show a partner's rows: the tests of the lists start from
    // none, whatever the tests before them left.
    void clearPartner()
    {
        // This is done in SQL and committed, so a subledger module should be opened after it, as
        // the tests do, to read the lists without old rows.
        exec(QStringLiteral("DELETE FROM RES_VOLAD WHERE PART_ID = 901"));
        exec(QStringLiteral("DELETE FROM RES_LAEK WHERE PART_ID = 901"));
    }

    bool failAfterWriting = false;
};

// Whether the debt's row is kept depends on the amount. At an unchanged 122.00 it moves to the new
// version with its key and its allocation of 61.00; at 244.00 it is deleted and replaced by a row
// with a new key. The head's RES_V_ID must follow in both cases.
TEST_F(LDokSubledger, ASalesInvoiceOwesItsTotalAndANewVersionKeepsOrReplacesTheDebt)
{
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    sell(m, 100.00);
    const int first = headId();
    auto debts = debtsOf(first);
    ASSERT_EQ(debts.size(), 1);
    const int key = debts[0][0].toInt();
    EXPECT_EQ(debts[0][1].toInt(), 2);
    EXPECT_NEAR(debts[0][2].toDouble(), 122.00, 1e-9);
    EXPECT_EQ(debts[0][4].toInt(), 901);
    EXPECT_EQ(headResVId(), key);

    // Half of it is paid; a new version of the same amount keeps the row,
    // its key and what covers it.
    const int paid = receipt(61.00, "EUR", "2026-01-10");
    // The allocation is made by a separate subledger module, as a user working in another window
    // would make it. It works on the current debt and receipt, so both are set first.
    TdmReskontraKanne sub(nullptr, *dm);
    sub.SetCurrentDebt(key);
    sub.SetCurrentReceipt(paid);
    sub.CreateAllocation(QStringLiteral("osa"), false, 61.00, 61.00, 1, 1);
    reprice(m, 100.00);
    ASSERT_NE(headId(), first);
    // The row now belongs to the new version's id, so the old version has no debt. If it kept one,
    // the partner would owe the invoice twice.
    EXPECT_TRUE(debtsOf(first).isEmpty());
    debts = debtsOf(headId());
    ASSERT_EQ(debts.size(), 1);
    EXPECT_EQ(debts[0][0].toInt(), key);
    EXPECT_NEAR(debts[0][3].toDouble(), 61.00, 1e-9);
    EXPECT_TRUE((*boxes)->shown().empty());

    // A changed amount cannot keep the allocation: the row is made anew,
    // nothing covered, the receipt free again, and the user is told.
    reprice(m, 200.00);
    // After the change the receipt has its full 61.00 free again, because its allocation went away
    // with the old row. The money is not lost but has to be allocated anew, and the box tells the
    // user so.
    debts = debtsOf(headId());
    ASSERT_EQ(debts.size(), 1);
    EXPECT_NE(debts[0][0].toInt(), key);
    EXPECT_NEAR(debts[0][2].toDouble(), 244.00, 1e-9);
    EXPECT_NEAR(debts[0][3].toDouble(), 0, 1e-9);
    EXPECT_EQ(headResVId(), debts[0][0].toInt());
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM RES_VOLAD WHERE RES_V_ID = %1").arg(key)).toInt(), 0);
    EXPECT_NEAR(
        value(QStringLiteral("SELECT VABA FROM RES_LAEK WHERE RES_LAEK_ID = %1").arg(paid)).toDouble(), 61.00,
        1e-9);
    ASSERT_EQ((*boxes)->shown().size(), 1u);
    EXPECT_TRUE((*boxes)->shown()[0].text.contains(QStringLiteral("jagunemised")));

    // Deleting the document deletes its debt.
    const int last = headId();
    ASSERT_EQ(m.DeleteLDok(), 0);
    // debtsOf() reads committed rows, so work the deletion may have left in the module's
    // transaction is committed before the check.
    if (m.trKanne.Active()) m.trKanne.CommitRetaining();
    EXPECT_TRUE(debtsOf(last).isEmpty());
}

TEST_F(LDokSubledger, ADebtThatCannotBeWrittenTakesTheConfirmationBack)
{
    // The flag comes before make(), so that whatever point the module creates its subledger at, it
    // gets the failing one.
    failAfterWriting = true;
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    taxedRow("LAUD", 1, 22, 100.00);
    total(m, 100.00);
    // A failed debt is treated more strictly than a failed entry: there the document stays
    // confirmed and the problem is logged, here the exception undoes the confirmation.
    EXPECT_THROW(m.PostLDok(), EAppError);
    // Committing shows that the undoing was complete: neither state 0 nor a debt may come out of
    // the transaction, while the row the user entered must still be there.
    m.trKanne.CommitRetaining();
    EXPECT_NE(committed(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")).toInt(), 0);
    EXPECT_TRUE(debtsOf(headId()).isEmpty());
    // The user's row is still there to confirm again.
    EXPECT_EQ(
        committed(QStringLiteral("SELECT COUNT(*) FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1")).toInt(), 1);
}

TEST_F(LDokSubledger, ADocumentPaidAtOnceOrWithoutPartnerOwesNothing)
{
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    // Payment method 1 is the cash one. The kind owes by its RES_OPT, so it is the payment method
    // that leaves this sale without a debt.
    head("MAKSE_T_ID").setAsInteger(1);
    m.quLDokHead.Post();
    sell(m, 100.00);
    EXPECT_TRUE(debtsOf(headId()).isEmpty());
    EXPECT_EQ(headResVId(), 0);
}

// The insert is left pending in the module's transaction, then rows of another document are
// deleted through the same module. If the deletion committed or ended that transaction, the later
// rollback could not remove the insert and the count would be 1.
TEST_F(LDokSubledger, DeletingADocumentsRowsLeavesTheModulesPendingWorkAlone)
{
    TdmReskontraKanne sub(nullptr, *dm);
    db::Transaction &pending = sub.GetTransaction();
    pending.StartTransaction();
    db::SqlStatement q(&pending);
    q.setSQL(
        QStringLiteral("INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                       "VALUES ('2026-01-01', '2026-01-01', 5, 'EUR', 2, 901)"));
    q.ExecQuery();
    sub.DeleteForDocument(2, 2, 0, 424242);
    pending.Rollback();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM RES_VOLAD WHERE DOK_SUMMA = 5")).toInt(), 0);
}

TEST_F(LDokSubledger, AnAllocationCoversNoMoreThanIsOpenAndOnlyInAgreeingAmounts)
{
    // Both amounts are compared in base currency, each times its rate. 100.00 against 100.05
    // passes and against 100.20 does not; 100.00 at 1 against 100.00 at 0.85 is 15 apart and is
    // refused. The open remainder is rounded to cents first, so 99.999 admits 100.00, while 99.99
    // does not.
    const struct {
        const char *name;
        double open, covered, used, debtRate, receiptRate;
        const char *refusal; // null: accepted
    } cases[] = {
        { "the remainder rounds up to it", 99.999, 100.00, 100.00, 1, 1, nullptr },
        { "more than is open", 99.99, 100.00, 100.00, 1, 1, "Katteks summa suurem võla jäägist" },
        { "more than the receipt has free", 500, 300.01, 300.01, 1, 1,
            "Tasust maha summa suurem tasu jäägist" },
        { "base values 0.05 apart", 500, 100.00, 100.05, 1, 1, nullptr },
        { "base values 0.20 apart", 500, 100.00, 100.20, 1, 1, "Summad üksteisest liiga erinevad" },
        { "a receipt in another currency at par", 500, 100.00, 100.00, 1, 0.85,
            "Summad üksteisest liiga erinevad" },
        { "nothing covered", 500, 0, 10, 1, 1, "Sobimatu katteks summa" },
        { "nothing used", 500, 10, 0, 1, 1, "Sobimatu laekumisest maha summa summa" },
    };
    TdmReskontraKanne sub(nullptr, *dm);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a debt and a receipt of its own, so what one case covered does not reduce
        // what the next finds open. The receipt has 300.00 free each time.
        const int v = debt(c.open, "EUR", "2026-03-01");
        const int l = receipt(300.00, c.receiptRate == 1 ? "EUR" : "USD", "2026-03-11");
        sub.SetCurrentDebt(v);
        sub.SetCurrentReceipt(l);
        if (c.refusal) {
            try {
                sub.CreateAllocation(QString(), false, c.covered, c.used, c.debtRate, c.receiptRate);
                ADD_FAILURE() << "accepted";
            } catch (const EAppError &e) {
                EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.refusal));
            }
            // A refusal must come before anything is written, so no allocation row may exist for
            // the debt.
            EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM RES_JAGUNEMINE WHERE RES_V_ID = %1").arg(v))
                          .toInt(),
                0);
            continue;
        }
        sub.CreateAllocation(QStringLiteral("tasu"), false, c.covered, c.used, c.debtRate, c.receiptRate);
        const auto got
            = rows(QStringLiteral("SELECT J.YLE_PAEVI, V.KAETUD, L.VABA FROM RES_JAGUNEMINE J JOIN "
                                  "RES_VOLAD V ON V.RES_V_ID = J.RES_V_ID JOIN RES_LAEK L ON "
                                  "L.RES_LAEK_ID = J.RES_LAEK_ID WHERE J.RES_V_ID = %1")
                       .arg(v));
        ASSERT_EQ(got.size(), 1);
        // The days overdue are counted from the debt's due date to the receipt: from 1 to 11 March
        // is 10. For a receipt that comes before the due date, as in the last part, the number is
        // 0 and not negative.
        EXPECT_EQ(got[0][0].toInt(), 10);
        EXPECT_NEAR(got[0][1].toDouble(), c.covered, 1e-9);
        EXPECT_NEAR(got[0][2].toDouble(), 300.00 - c.used, 1e-9);
    }

    // Taking a debt away gives its receipt back what the allocation used.
    const int v = debt(50, "EUR", "2026-03-20");
    const int l = receipt(50, "EUR", "2026-03-01");
    sub.SetCurrentDebt(v);
    sub.SetCurrentReceipt(l);
    sub.CreateAllocation(QString(), false, 50, 50, 1, 1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT YLE_PAEVI FROM RES_JAGUNEMINE WHERE RES_V_ID = %1").arg(v)).toInt(), 0);
    // The debt is deleted with plain SQL and not through the module, so it is the database that
    // gives the receipt its 50 back. This holds for whatever deletes a debt.
    exec(QStringLiteral("DELETE FROM RES_VOLAD WHERE RES_V_ID = %1").arg(v));
    EXPECT_NEAR(value(QStringLiteral("SELECT VABA FROM RES_LAEK WHERE RES_LAEK_ID = %1").arg(l)).toDouble(),
        50, 1e-9);
}

TEST_F(LDokSubledger, AnInvoicePartlyPaidOwesWhatIsLeftOfItsTotal)
{
    // The debt is the amount to pay; the document's total stands beside it.
    TdmLDokDesktop &m = make("MYYK", 901, 1);
    // The customer gave 30.00 and got 5.00 back, and 10.00 had been paid in advance: of 122.00 the
    // debt is 122.00 - 25.00 - 10.00 = 87.00.
    taxedRow("LAUD", 1, 22, 100.00);
    head("KLIENT_MAKSIS_VAL").setAsFloat(30.00);
    head("KLIENDILE_TAGASI_VAL").setAsFloat(5.00);
    head("ETTEMAKS_LAEKUNUD_VAL").setAsFloat(10.00);
    total(m, 100.00);
    ASSERT_EQ(m.PostLDok(), 0);
    const auto got
        = rows(QStringLiteral("SELECT DOK_SUMMA, DOK_KOKKU_SUMMA FROM RES_VOLAD WHERE ALUSDOK_LIIK = 2 "
                              "AND ALUSDOK_ID = %1")
                   .arg(headId()));
    ASSERT_EQ(got.size(), 1);
    EXPECT_NEAR(got[0][0].toDouble(), 122.00 - (30.00 - 5.00) - 10.00, 1e-9);
    EXPECT_NEAR(got[0][1].toDouble(), 122.00, 1e-9);
}

// The window's side of the module: one side of one partner in the lists,
// the allocations of the row the user stands on.
class FakeSubledgerForm : public IReskontraForm
{
public:
    // The counters let a test see that the module called its window. The two methods that do
    // nothing here are overridden again where a test needs them.
    void UpdateControls() override { ++updates; }
    void PartnerChanged() override { ++partnerChanges; }
    void AfterPosting() override { }
    void ShowForm() override { }
    int updates = 0, partnerChanges = 0;
};

TEST_F(LDokSubledger, TheListsShowOneSideOfTheFirstPartnerAndItsAllocations)
{
    // The sums below depend on the partner's rows being these alone: sales debts of 100 and 40
    // make 140, the receipt is 60, and the debt of 7 with RES_OPT 1 belongs to the purchase side
    // and must not be counted.
    clearPartner();
    const int v1 = debt(100, "EUR", "2026-03-01");
    const int v2 = debt(40, "EUR", "2026-04-01");
    const int l = receipt(60, "EUR", "2026-03-05");
    exec(QStringLiteral("INSERT INTO RES_VOLAD (DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                        "VALUES ('2026-03-01', '2026-03-01', 7, 'EUR', 1, 901)"));
    TdmReskontraKanne sub(nullptr, *dm);
    sub.SetMode(2);
    int opened = 0;
    // The hook must run once for one Open(), however many lists it fills.
    sub.SetAfterOpenHook(this, [&opened] { ++opened; });
    TdmReskontraKanne::TFilters f;
    f.partId = 901;
    sub.Open(15, f);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(sub.GetPartner(), 901);
    ASSERT_EQ(sub.quFirmad.RecordCount(), 1);
    EXPECT_NEAR(sub.quFirmad.FieldByName(QStringLiteral("VOLG"))->AsFloat(), 140, 1e-9);
    EXPECT_NEAR(sub.quFirmad.FieldByName(QStringLiteral("ETTEMAKS"))->AsFloat(), 60, 1e-9);
    // The column is there on the sales side only; the purchase side below is checked for its
    // absence. Code that reads it has to use FindField() and test for null.
    EXPECT_NE(sub.quFirmad.FindField(QStringLiteral("MAX_RES_MK_KUUP")), nullptr);
    // Sales debts only, the earliest due first.
    sub.quResVolad.FetchAll();
    ASSERT_EQ(sub.quResVolad.RecordCount(), 2);
    EXPECT_EQ(sub.CurrentDebt(), v1);
    EXPECT_EQ(sub.CurrentReceipt(), l);

    // Covering through the lists: their remainders follow at once.
    sub.CreateAllocation(QString(), false, 60, 60, 1, 1);
    // Of the first debt 100 - 60 = 40 is left and the receipt has nothing free. The open lists
    // must show this without being opened again by the caller.
    EXPECT_NEAR(sub.quResVolad.FieldByName(QStringLiteral("KATMATA"))->AsFloat(), 40, 1e-9);
    EXPECT_NEAR(sub.quResLaekumised.FieldByName(QStringLiteral("VABA"))->AsFloat(), 0, 1e-9);
    EXPECT_EQ(sub.quResjagunemised.RecordCount(), 1);

    // Moving to the other debt shows its allocations: none.
    sub.quResVolad.Next();
    EXPECT_EQ(sub.CurrentDebt(), v2);
    EXPECT_EQ(sub.GetKumb(), 1);
    EXPECT_TRUE(sub.quResjagunemised.IsEmpty());
    // From the receipt's side the allocation shows again and takes the
    // debts list to its debt.
    sub.SelectDrivingList(2);
    ASSERT_EQ(sub.quResjagunemised.RecordCount(), 1);
    sub.LocateCounterpart();
    EXPECT_EQ(sub.CurrentDebt(), v1);
    EXPECT_THROW(sub.SelectDrivingList(4), EAppError);

    // A refresh of the debts keeps the partner; only uncovered ones remain.
    sub.ReopenFiltered(1, true, false, false);
    EXPECT_EQ(sub.Filters().partId, 901);
    sub.quResVolad.FetchAll();
    // Both debts still have something open, 40 on each, so neither drops out of the list of
    // uncovered ones.
    EXPECT_EQ(sub.quResVolad.RecordCount(), 2);
    sub.ReopenFiltered(1, false, false, true);
    sub.Reopen(2);
    EXPECT_TRUE(sub.quResLaekumised.IsEmpty());

    // The purchase side: its own debt and no reminder columns.
    sub.SetMode(1);
    sub.Open(15, f);
    ASSERT_EQ(sub.quFirmad.RecordCount(), 1);
    EXPECT_NEAR(sub.quFirmad.FieldByName(QStringLiteral("VOLG"))->AsFloat(), 7, 1e-9);
    EXPECT_EQ(sub.quFirmad.FindField(QStringLiteral("MAX_RES_MK_KUUP")), nullptr);
    EXPECT_EQ(sub.quResVolad.RecordCount(), 1);
    EXPECT_TRUE(sub.quResLaekumised.IsEmpty());
    // No receipt: the allocations of no receipt are asked for, none shown.
    EXPECT_TRUE(sub.quResjagunemised.IsEmpty());
}

// The typed name is matched as a piece of text anywhere in the partner's name: "yhti" finds
// Metsäyhtiö from its middle. Quotes and SQL words are part of the text searched for, so they find
// nobody, and the partner's one debt is still there afterwards.
TEST_F(LDokSubledger, TypedPartnerFiltersFindByTextAndNeverChangeTheStatement)
{
    clearPartner();
    debt(10, "EUR", "2026-03-01");
    TdmReskontraKanne sub(nullptr, *dm);
    sub.SetMode(2);
    const struct {
        const char *nimi;
        int found;
    } cases[]
        = { { "yhti", 1 }, { "Metsä", 1 }, { "' OR 1=1 --", 0 }, { "x'); DELETE FROM RES_VOLAD; --", 0 } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nimi);
        TdmReskontraKanne::TFilters f;
        f.nimi = QString::fromUtf8(c.nimi);
        sub.Open(8, f);
        EXPECT_EQ(sub.quFirmad.RecordCount(), c.found);
        // When nothing is found the current partner is 0 and not the one of the search before, so
        // no action can go on against a partner who is no longer shown.
        EXPECT_EQ(sub.GetPartner(), c.found ? 901 : 0);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM RES_VOLAD WHERE PART_ID = 901")).toInt(), 1);
    // Every partner, for the opening balances, with nothing open.
    TdmReskontraKanne::TFilters all;
    // With the last argument set, partners without open rows are listed as well. Only partner 901
    // has a debt here, so more than one result shows that the others came along.
    sub.Open(8, all, true);
    sub.quFirmad.FetchAll();
    EXPECT_GT(sub.quFirmad.RecordCount(), 1);
}

TEST_F(LDokSubledger, AnAttachedWindowHoldsTheModuleAfterItsMakerLetGo)
{
    // The module is made with new and deletes itself when its last holder lets go, so the test
    // does not delete it. QPointer turns null at that moment, which is how the test sees it.
    QPointer<TdmReskontraKanne> sub = new TdmReskontraKanne(nullptr, *dm);
    FakeSubledgerForm first, second;
    EXPECT_EQ(sub->AddRef(), 1); // the journal-entry module
    // An attached window counts as one holder, next to the one from AddRef(). The second window
    // takes over the first one's place, so the count stays 2. After Release() the window alone
    // keeps the module, and detaching it brings the count to 0.
    sub->SetForm(&first);
    EXPECT_EQ(sub->RefCount(), 2);
    sub->SetForm(&second); // a window replacing another keeps the count
    EXPECT_EQ(sub->RefCount(), 2);
    EXPECT_EQ(sub->Release(), 1);
    ASSERT_FALSE(sub.isNull());
    sub->SetForm(nullptr);
    EXPECT_TRUE(sub.isNull());
}

TEST_F(LDokSubledger, APostingThatShowsItsRowOpensAPartnersWindowOnIt)
{
    clearPartner();
    // The counters tell apart the two calls the posting should make to its window, once each: that
    // a row was posted, and that the window should be shown.
    struct TShownForm : FakeSubledgerForm {
        void AfterPosting() override { ++postings; }
        void ShowForm() override { ++shown; }
        int postings = 0, shown = 0;
    } form;
    // The maker is static and is called when the posting wants a window. It must attach the window
    // with SetForm(), which is also what raises the holder count to 2.
    TdmReskontraKanne::OnePartnerWindowMaker = [&form](TdmReskontraKanne &m) -> IReskontraForm * {
        m.SetForm(&form);
        return &form;
    };
    QPointer<TdmReskontraKanne> sub = new TdmReskontraKanne(nullptr, *dm);
    sub->AddRef();
    // This older debt of the same partner is the one that must not appear in the window.
    debt(5, "EUR", "2026-01-01");
    TdmKanne::TAlusDokAndmed v;
    v.DokKuup = rtl::toDateTime(QDate(2026, 2, 1));
    v.DokSumma = v.DokKokkuSumma = 50;
    v.DokKlass = 2;
    v.DokID = 424243;
    v.ValKood = QStringLiteral("EUR");
    v.ResOpt = 2;
    v.PartID = 901;
    // The first flag asks for the row to be shown, the second says that this is not a repeated
    // posting. The key of the new debt comes back in v.
    sub->MakeRowsFromEntry(v, true, false);
    // The maker is cleared before the first ASSERT. A failing ASSERT leaves the test at once, and
    // the static pointer would then go on referring to the local form.
    TdmReskontraKanne::OnePartnerWindowMaker = nullptr;
    ASSERT_GT(v.ResVID, 0);
    EXPECT_EQ(form.postings, 1);
    EXPECT_EQ(form.shown, 1);
    EXPECT_EQ(sub->GetForm(), &form);
    EXPECT_EQ(sub->RefCount(), 2);
    // Only the row just written, not the partner's other debt.
    ASSERT_EQ(sub->quResVolad.RecordCount(), 1);
    EXPECT_EQ(sub->CurrentDebt(), v.ResVID);
    // The test's own hold is released first and the module lives on through its window. Detaching
    // the window is then what ends it.
    sub->Release();
    sub->SetForm(nullptr);
    EXPECT_TRUE(sub.isNull());
}

TEST_F(LDokSubledger, ADebtTypedInTakesItsDefaultsAndItsDeletionFreesTheReceipt)
{
    clearPartner();
    const int l = receipt(50, "EUR", "2026-03-05");
    TdmReskontraKanne sub(nullptr, *dm);
    sub.SetMode(2);
    TdmReskontraKanne::TFilters f;
    f.partId = 901;
    sub.Open(15, f);
    // The row is added through the open list, so the module can supply what the user did not type:
    // the partner from the filter and the option from the mode.
    sub.quResVolad.Append();
    sub.quResVolad.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(QDate(2026, 2, 1));
    sub.quResVolad.FieldByName(QStringLiteral("DOK_SUMMA"))->setAsFloat(30);
    sub.quResVolad.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("eur"));
    // Three fields were typed: date, amount and currency. The due date follows the document's
    // date, the total follows the amount, the currency code is put in capitals, and ALUSDOK_LIIK
    // is 0 because no document stands behind the debt.
    sub.PostDebt();
    const auto got
        = rows(QStringLiteral("SELECT RES_KUUP, DOK_KOKKU_SUMMA, RES_OPT, PART_ID, ALUSDOK_LIIK, VAL_KOOD "
                              "FROM RES_VOLAD WHERE DOK_SUMMA = 30"));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0][0].toDate(), QDate(2026, 2, 1));
    EXPECT_NEAR(got[0][1].toDouble(), 30, 1e-9);
    EXPECT_EQ(got[0][2].toInt(), 2);
    EXPECT_EQ(got[0][3].toInt(), 901);
    EXPECT_EQ(got[0][4].toInt(), 0);
    EXPECT_EQ(got[0][5].toString(), QStringLiteral("EUR"));

    const int typed = value(QStringLiteral("SELECT RES_V_ID FROM RES_VOLAD WHERE DOK_SUMMA = 30")).toInt();
    // An allocation is made for the current debt and receipt, so the list is first moved to the
    // new row. The only receipt of the partner is current already.
    ASSERT_TRUE(sub.quResVolad.Locate(QStringLiteral("RES_V_ID"), typed));
    sub.CreateAllocation(QString(), false, 30, 30, 1, 1);
    EXPECT_NEAR(sub.quResLaekumised.FieldByName(QStringLiteral("VABA"))->AsFloat(), 20, 1e-9);
    // Of the receipt's 50 the allocation used 30 and left 20. Deleting the debt gives the 30 back,
    // and both the open list and the table must show 50 again.
    sub.DeleteCurrentDebt();
    EXPECT_NEAR(sub.quResLaekumised.FieldByName(QStringLiteral("VABA"))->AsFloat(), 50, 1e-9);
    EXPECT_NEAR(value(QStringLiteral("SELECT VABA FROM RES_LAEK WHERE RES_LAEK_ID = %1").arg(l)).toDouble(),
        50, 1e-9);
}

} // namespace
} // namespace ldokposttest
