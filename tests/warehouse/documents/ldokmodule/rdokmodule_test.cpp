// The cash document module on a small company: a cash kind that posts at
// once (a debit of the cash desk and a credit of the sales account by the
// amount), the versions of a document from new to deleted, the names the
// head shows and the typing rule of its amount; a receipt whose entry failed
// names none and is posted again from its logged problem.

#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/problemdocs.h"
#include "warehouse/documents/rdokdesktop.h"
#include "warehouse/mainwin/docrouter.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace rdokmoduletest
{
namespace
{

// SISSE is a cash receipt that posts at once with form 720 and posting
// description 820; VALJA, a payment on the same form, has no posting.
class RDokModule : public companytest::MasterDataSuite<RDokModule>
{
public:
    // Each seed string is one SQL statement, and their order matters. The type KSO goes in before
    // the two kinds that name it. The sequence and the exception stand before the trigger whose
    // body uses them, and the grants to the trigger come after the trigger exists.
    static void makeCompanies()
    {
        // The trigger fires when an entry's state changes to 0 from another value. GEN_ID with a
        // step of 0 reads the sequence without moving it, and AND binds before OR: at 1 the change
        // is refused from states 3 and 5 alone, above 1 from whatever state the entry had. At 0
        // the trigger lets everything through.
        addCompany({ .code = QStringLiteral("RDMOD"),
            .file = QStringLiteral("rdmod.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "UPDATE OR INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0) "
                "MATCHING (KONTO_NR)",
                "UPDATE OR INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0) "
                "MATCHING (KONTO_NR)",
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('KSO', 'Kassaorder', "
                "1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE) VALUES ('SISSE', 'Sissetulek', 'KSO', 1, 720, 2, "
                "820, "
                "2, 1)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('VALJA', 'Väljaminek', 'KSO', 1, 720, 2)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (1, 'Peakassa')",
                "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (2, 'Poekassa')",
                // A full disk while KETAS_TAIS is 1: no new or edited entry
                // can be made valid.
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
        // The scripted boxes are in place before the base opens the company, so that a message
        // shown while opening is caught as well.
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        // This form becomes row 720, the number both kinds carry in EKR_VORMI_ID. Its Sularaha
        // flag is what the first test finds again as SULARAHA = 1 on a new document's head.
        RDokForm form;
        form.Sularaha = true;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        form.SaveToStream(buffer);
        // MATCHING turns the insert into an update when the row is already there. SetUp runs for
        // every test, so a plain insert would collide with the row of the test before.
        write(QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                             "VALUES (:ID, 1, 'Kassa', :SISU) MATCHING (VORM_ID)"),
            720, buffer.data());
        write(QStringLiteral("UPDATE OR INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) "
                             "VALUES (:ID, 'Sissetulek', :SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            820, posting());
        // The descriptions are loaded last because they are built from the rows written above.
        // Loaded earlier, SISSE would not find its form 720 and posting description 820.
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    // The boxes are checked first, while their scope still exists. A test that expects a message
    // therefore has to call clearShown() before it ends, as the full disk test does.
    void TearDown() override
    {
        // No step here asks or tells the user anything.
        for (const auto &box : (*boxes)->shown())
            ADD_FAILURE() << "box: " << box.text.toStdString();
        // The module works on the company's data module and goes before the base closes it. The
        // box scope goes last, so that whatever closing shows still lands there.
        module.reset();
        MasterDataSuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        // This undoes opened() in reverse order: what was built on the data module is dropped
        // before the base closes it. Resetting a pointer that TearDown has already emptied does
        // nothing.
        module.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    // Debit and credit take the same variable, so the entry balances whatever the amount: 12.50
    // gives 12.50 on 1000 and 12.50 on 3000. The variables bear the names of head fields, because
    // the module looks them up there by exact name.
    static QByteArray posting()
    {
        ContDesc desc;
        desc.Name = QStringLiteral("Sissetulek");
        desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
        desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
        ContVarGroup *head = AddGroup(desc, HeaderGroupName);
        AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
        AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
        AddRow(*head, QStringLiteral("Kassa"), QStringLiteral("1000"))->Dsumma = QStringLiteral("SUMMA");
        AddRow(*head, QStringLiteral("Müük"), QStringLiteral("3000"))->Ksumma = QStringLiteral("SUMMA");
        return desc.SaveToBytes();
    }
    // The statement must hold the parameters :ID and :SISU. The content is bound as bytes rather
    // than put into the text, and the commit makes the row visible to other transactions, among
    // them the one that loads the descriptions.
    void write(const QString &sql, int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(sql);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }

    // A module bound to the kind, as the window binds it before a document.
    TdmRDokDesktop &make(const QString &kind = QStringLiteral("SISSE"))
    {
        // The new module is built before the assignment destroys the old one. References taken
        // from an earlier make() dangle from here on, so a test that calls it again must take a
        // new one.
        module = std::make_unique<TdmRDokDesktop>(*dm, *md);
        TDocDesc *desc = md->DocDescs->CashDocDescs.FindDesc({ QStringLiteral("KSO"), kind, 1 });
        EXPECT_NE(desc, nullptr);
        // A kind that is not found fails the test through the expectation above, and this check
        // keeps the null pointer from being dereferenced. The module is then returned unbound.
        if (desc) module->BindDesc(*desc);
        return *module;
    }
    // The field belongs to the module current at the time of the call. Tests write to it with
    // setText(), which takes the path of typed text and so applies the amount's typing rule.
    db::Field &head(const char *name) { return *module->quRdok.FieldByName(QLatin1String(name)); }
    // The state is read outside the module's own transaction, so it shows what was committed.
    // GetRDokState() is the module's own view, and tests compare the two.
    int stateOf(int id)
    {
        return value(QStringLiteral("SELECT STATE FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(id)).toInt();
    }
    // A confirmed receipt of 12.50 from the partner into cash desk 1.
    int validReceipt()
    {
        // This replaces the fixture's module, so callers take *module only after the call. The
        // expectations are EXPECT because the fatal ASSERT forms cannot be used in a function that
        // returns a value.
        TdmRDokDesktop &m = make();
        const int id = m.NewRDok(0);
        EXPECT_GT(id, 0);
        m.SetChosenValue(QStringLiteral("PART_ID"), QStringLiteral("900"));
        m.SetChosenValue(QStringLiteral("SIHT_KASSA"), QStringLiteral("1"));
        head("SUMMA").setText(QStringLiteral("12,5"));
        EXPECT_EQ(m.PostRDok(), 0);
        return id;
    }

    // Members are destroyed in reverse order, so the module goes before the finder and the box
    // scope goes last, the same order TearDown keeps.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmRDokDesktop> module;
};

// The entry is made together with the document, not at confirmation: its id is on the head while
// the document is still in state 5. Confirming takes both to state 0, and the queries below use
// the id read beforehand to show that it is still the same entry.
TEST_F(RDokModule, ANewDocumentIsNumberedAndLinkedAndConfirmingPostsItsEntry)
{
    TdmRDokDesktop &m = make();
    EXPECT_TRUE(m.KonteeriKohe);
    ASSERT_NE(m.Konteering, nullptr);
    const int id = m.NewRDok(0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.HeadId(), id);
    EXPECT_EQ(m.GetRDokState(), 5);
    EXPECT_GT(head("DOK_NR").AsInteger(), 0);
    EXPECT_EQ(head("SULARAHA").AsInteger(), 1);
    EXPECT_EQ(head("TEH_LIIK_KOOD").AsString().trimmed(), "SISSE");
    EXPECT_TRUE(m.KanneSeotud);
    const int kanne = head("KANDE_HEAD_ID").AsInteger();
    ASSERT_GT(kanne, 0);

    m.SetChosenValue(QStringLiteral("PART_ID"), QStringLiteral("900"));
    m.SetChosenValue(QStringLiteral("SIHT_KASSA"), QStringLiteral("1"));
    head("SUMMA").setText(QStringLiteral("12,5"));
    ASSERT_EQ(m.PostRDok(), 0);
    EXPECT_EQ(m.GetRDokState(), 0);
    EXPECT_EQ(stateOf(id), 0);
    // The entry is posted with the amount on both sides and the cash origin.
    EXPECT_EQ(value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanne)).toInt(), 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT PARITOLU FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanne)).toInt(), 41);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT SUM(D_SUM) FROM KANDE_READ WHERE HEAD_ID = %1").arg(kanne)).toDouble(),
        12.5);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT SUM(K_SUM) FROM KANDE_READ WHERE HEAD_ID = %1").arg(kanne)).toDouble(),
        12.5);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KONTER_PROB")).toInt(), 0);
    // The entry carries the receipt's own number, and the next receipt
    // takes the number after it.
    const int nr = head("DOK_NR").AsInteger();
    const auto entry
        = rows(QStringLiteral("SELECT TRIM(DOK_TYYP), DOK_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanne));
    ASSERT_EQ(entry.size(), 1);
    EXPECT_EQ(entry[0][0].toString(), QStringLiteral("KSO"));
    EXPECT_EQ(entry[0][1].toInt(), nr);
    // validReceipt() replaces the module, so m must not be used after this line. The first
    // receipt's number was read into nr before the call for that reason.
    const int next = validReceipt();
    EXPECT_EQ(
        value(QStringLiteral("SELECT DOK_NR FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(next)).toInt(), nr + 1);
}

// The receipt stays valid on a full disk but names no entry, and the logged
// problem names none; posted again once there is room, it gets its entry
// and the problem is settled.
TEST_F(RDokModule, AReceiptWhoseEntryFailedNamesNoEntryAndIsPostedAgainFromItsProblem)
{
    // A sequence is moved by a step, not set to a value, so the step is the wanted value less the
    // present one: from 0 to full it is 1, from 1 back to empty it is -1. Asking for the value it
    // already has gives a step of 0. Sequences stand outside transactions, so the module's
    // connection sees the switch at once.
    const auto diskFull = [this](bool full) {
        const int now = value(QStringLiteral("SELECT GEN_ID(KETAS_TAIS, 0) FROM RDB$DATABASE")).toInt();
        value(QStringLiteral("SELECT GEN_ID(KETAS_TAIS, %1) FROM RDB$DATABASE").arg((full ? 1 : 0) - now));
    };
    TdmRDokDesktop &m = make();
    const int id = m.NewRDok(0);
    ASSERT_GT(id, 0);
    const int kanne = head("KANDE_HEAD_ID").AsInteger();
    ASSERT_GT(kanne, 0);
    m.SetChosenValue(QStringLiteral("PART_ID"), QStringLiteral("900"));
    m.SetChosenValue(QStringLiteral("SIHT_KASSA"), QStringLiteral("1"));
    head("SUMMA").setText(QStringLiteral("12,5"));
    diskFull(true);
    // The answer is about the document, which is valid, so it is 0 although the entry failed. The
    // failure shows elsewhere: in the emptied KANDE_HEAD_ID, the row in KONTER_PROB and the box.
    EXPECT_EQ(m.PostRDok(), 0);
    diskFull(false);

    EXPECT_EQ(stateOf(id), 0);
    // NULL is checked as such, because toInt() would turn both NULL and a stored 0 into 0.
    EXPECT_TRUE(
        value(QStringLiteral("SELECT KANDE_HEAD_ID FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(id)).isNull());
    EXPECT_FALSE(m.KanneSeotud);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanne)).toInt(), 0);
    const QString problems = QStringLiteral(
        "SELECT KANNE_ID, TRIM(ERR_DESC) FROM KONTER_PROB WHERE DOK_KLASS = 1 AND DOK_ID = %1 AND IS_OK = 0")
                                 .arg(id);
    const auto logged = rows(problems);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0][0].isNull());
    EXPECT_TRUE(logged[0][1].toString().contains(QStringLiteral("Ketas on täis")))
        << logged[0][1].toString().toStdString();
    ASSERT_EQ((*boxes)->shown().size(), 1u);
    EXPECT_TRUE((*boxes)->shown()[0].text.startsWith(QStringLiteral("Viga: ")));
    (*boxes)->clearShown();
    // Posting again starts without an open module: it is given the document class 1 and the
    // receipt's id and has to find the rest in the database.
    module.reset();

    EXPECT_TRUE(warehouse::PostProblemDocumentAgain(*dm, *md, 1, id));
    const int posted
        = value(QStringLiteral("SELECT KANDE_HEAD_ID FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(id)).toInt();
    ASSERT_GT(posted, 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(posted)).toInt(), 0);
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("SELECT SUM(D_SUM) FROM KANDE_READ WHERE HEAD_ID = %1").arg(posted)).toDouble(),
        12.5);
    // The query asks for rows with IS_OK = 0, so an empty answer means that no problem is open any
    // more.
    EXPECT_TRUE(rows(problems).isEmpty());
}

// The states traced here: version 1 is at 0, goes to 4 while version 2 is edited at 3, and returns
// to 0 when the edit is cancelled, which removes version 2's row. Deleting then leaves version 1
// in the table at state 2, while the module itself reports -1.
TEST_F(RDokModule, AnEditIsVersionTwoItsCancelReturnsToVersionOneAndDeletingEndsIt)
{
    const int first = validReceipt();
    TdmRDokDesktop &m = *module;

    const int second = m.EditRDok(true);
    ASSERT_GT(second, first);
    EXPECT_EQ(m.HeadId(), second);
    EXPECT_EQ(m.GetRDokState(), 3);
    EXPECT_EQ(head("VERSIOON").AsInteger(), 2);
    EXPECT_EQ(stateOf(first), 4);
    EXPECT_TRUE(m.KanneSeotud);
    EXPECT_DOUBLE_EQ(head("SUMMA").AsFloat(), 12.5);

    EXPECT_EQ(m.CancelRDok(), 0);
    EXPECT_EQ(m.HeadId(), first);
    EXPECT_EQ(m.GetRDokState(), 0);
    EXPECT_EQ(head("VERSIOON").AsInteger(), 1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(second)).toInt(), 0);

    // The entry's id is read after the cancel, when the head shows version 1 again, and before the
    // deletion, after which the module reports no document.
    const int kanne = head("KANDE_HEAD_ID").AsInteger();
    EXPECT_EQ(m.DeleteRDok(), 0);
    EXPECT_EQ(m.GetRDokState(), -1);
    EXPECT_EQ(stateOf(first), 2);
    EXPECT_NE(value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanne)).toInt(), 0);
}

// VALJA has no KONT_ID in its seed row, so its posting description is null and neither a new
// document nor an edited one is linked to an entry. An amount alone is enough to confirm it;
// partner and cash desk stay empty.
TEST_F(RDokModule, AKindWithoutPostingMakesAndConfirmsDocumentsWithoutAnEntry)
{
    TdmRDokDesktop &m = make(QStringLiteral("VALJA"));
    EXPECT_EQ(m.Konteering, nullptr);
    const int id = m.NewRDok(0);
    ASSERT_GT(id, 0);
    EXPECT_FALSE(m.KanneSeotud);
    head("SUMMA").setText(QStringLiteral("5"));
    ASSERT_EQ(m.PostRDok(), 0);
    EXPECT_EQ(stateOf(id), 0);
    EXPECT_EQ(head("KANDE_HEAD_ID").AsInteger(), 0);
    const int edited = m.EditRDok(false);
    EXPECT_GT(edited, id);
    EXPECT_EQ(m.HeadId(), edited);
    EXPECT_EQ(m.GetRDokState(), 3);
    EXPECT_FALSE(m.KanneSeotud);
}

// Cancelling answers -11 here, where no earlier version exists to return to. Cancelling an edit
// answers 0 and reopens the version before it.
TEST_F(RDokModule, CancellingANewDocumentLeavesNothing)
{
    TdmRDokDesktop &m = make();
    const int id = m.NewRDok(0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.CancelRDok(), -11);
    EXPECT_EQ(m.GetRDokState(), -1);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(id)).toInt(), 0);
}

TEST_F(RDokModule, TheHeadNamesItsCashDesksPartnerCurrencyAndState)
{
    validReceipt();
    TdmRDokDesktop &m = *module;
    const auto text = [&](const char *name) { return head(name).AsString(); };
    EXPECT_EQ(text("SIHT_KASSA_NIMI"), "Peakassa");
    EXPECT_EQ(text("LAHTE_KASSA_NIMI"), "");
    EXPECT_EQ(text("PART_NIMI"), "Puidukoda");
    EXPECT_EQ(text("STATE_STR"), m.GetStateText(0));
    EXPECT_FALSE(text("STATE_STR").isEmpty());
    const QString valKood = text("VAL_KOOD").trimmed();
    ASSERT_FALSE(valKood.isEmpty());
    EXPECT_EQ(text("VAL_NIMI"), m.GetValNimi(valKood));

    // A cash desk nobody has clears its name once the head is read again.
    m.EditRDok(false);
    // Desk 2 is seeded and gives its name; desk 77 has no row in OMA_KASSAD, so the name shown for
    // desk 1 must give way to an empty one and not linger.
    m.SetChosenValue(QStringLiteral("LAHTE_KASSA"), QStringLiteral("2"));
    m.SetChosenValue(QStringLiteral("SIHT_KASSA"), QStringLiteral("77"));
    EXPECT_EQ(text("LAHTE_KASSA_NIMI"), "Poekassa");
    EXPECT_EQ(text("SIHT_KASSA_NIMI"), "");
}

TEST_F(RDokModule, TheAmountTakesEitherDecimalSeparatorAndRefusesOtherText)
{
    TdmRDokDesktop &m = make();
    ASSERT_GT(m.NewRDok(0), 0);
    db::Field &summa = head("SUMMA");
    // The amount is kept to two decimals: 1 234,567 loses its space, takes the comma as the
    // decimal sign and is rounded to 1234.57, and -3,004 becomes -3.00.
    const std::pair<const char *, double> cases[] = {
        { "1.5", 1.5 },
        { "1,5", 1.5 },
        { "1 234,567", 1234.57 },
        { "-3,004", -3.0 },
    };
    for (const auto &[typed, stored] : cases) {
        summa.setText(QLatin1String(typed));
        EXPECT_DOUBLE_EQ(summa.AsFloat(), stored) << typed;
    }
    // A refused text leaves the field as it was, so the value after the error is still the -3.0 of
    // the last case. Blank text is no error but empties the field to NULL.
    try {
        summa.setText(QStringLiteral("12x"));
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), "12xei ole sobiv arv");
    }
    EXPECT_DOUBLE_EQ(summa.AsFloat(), -3.0);
    summa.setText(QStringLiteral("  "));
    EXPECT_TRUE(summa.IsNull());
}

// A posting formula gets its values through GetContVar. A field of another type can be read as
// text, so desk 1 gives "1", but a name in lower case is refused with an error rather than
// answered with an empty value.
TEST_F(RDokModule, VariablesAreTheHeadsByExactName)
{
    validReceipt();
    TdmRDokDesktop &m = *module;
    ContInpVar summa { QStringLiteral("SUMMA") };
    m.GetContVar(&summa);
    EXPECT_DOUBLE_EQ(summa.AsFloat(), 12.5);
    ContInpVar kassa { QStringLiteral("SIHT_KASSA") };
    m.GetContVar(&kassa);
    EXPECT_EQ(kassa.AsString(), "1");
    ContInpVar lower { QStringLiteral("summa") };
    try {
        m.GetContVar(&lower);
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), "Tundmatu muutuja: summa funktsioonis TdmRDokDesktop::GetContVar");
    }
}

} // namespace
} // namespace rdokmoduletest

namespace rdokmoduletest
{
namespace
{

// The server ending the module's connection is said as the server's loss
// of it, never as a refusal code of the module: least of all as someone
// else editing.
class RDokLost : public RDokModule
{
protected:
    // The module is dropped before the company is opened again, since its connection may be dead.
    // SetUp loads the descriptions once, so they are loaded again here for the reopened company.
    void reopen()
    {
        module.reset();
        open();
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    // The query runs in the module's own transaction, so CURRENT_CONNECTION names the connection
    // to end. Deleting its row from MON$ATTACHMENTS, through a different connection, makes
    // Firebird close it.
    void killModuleConnection()
    {
        db::SqlStatement q(&module->trKanne);
        module->trKanne.ensureStarted();
        q.setSQL(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        q.ExecQuery();
        const int id = q.AsInteger(0);
        q.Close();
        ASSERT_GT(id, 0);
        companySql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    }
};

TEST_F(RDokLost, ALostConnectionIsTheServersAndNeverSomeoneElsesEdit)
{
    const struct {
        const char *name;
        bool editing; // a receipt in editing is open, else a valid one
        std::function<int(TdmRDokDesktop &)> step;
        const char *doing; // what the user reads in front, or none
    } cases[] = {
        { "a new document after one in editing", true, [](TdmRDokDesktop &m) { return m.NewRDok(0); },
            "Uue dokumendi alustamine: " },
        { "a new document after a valid one", false, [](TdmRDokDesktop &m) { return m.NewRDok(0); },
            "Uue dokumendi alustamine: " },
        // Finding the entry's version meets the loss before the edit does.
        { "editing a valid document", false, [](TdmRDokDesktop &m) { return m.EditRDok(false); }, nullptr },
        { "confirming", true, [](TdmRDokDesktop &m) { return m.PostRDok(); }, nullptr },
    };
    // A case in editing holds an unconfirmed receipt of 7.25, the others a valid one of 12.50. The
    // different amounts let the last query pick out the receipts that must not have become valid.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        if (c.editing) {
            TdmRDokDesktop &m = make();
            ASSERT_GT(m.NewRDok(0), 0);
            m.SetChosenValue(QStringLiteral("PART_ID"), QStringLiteral("900"));
            m.SetChosenValue(QStringLiteral("SIHT_KASSA"), QStringLiteral("1"));
            head("SUMMA").setText(QStringLiteral("7,25"));
        } else {
            ASSERT_GT(validReceipt(), 0);
        }
        // An ASSERT inside a helper ends only the helper. This wrapper ends the test too, so that
        // no step runs against a connection that was not cut.
        ASSERT_NO_FATAL_FAILURE(killModuleConnection());
        QString text;
        try {
            const int answer = c.step(*module);
            // Any answer at all is a failure, even a refusal code, because the loss has to arrive
            // as an exception. The code's text goes into the report to show what the user would
            // have read.
            ADD_FAILURE() << "answered " << answer << ": " << module->GetResultText(answer).toStdString();
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
            text = e.userText();
        }
        EXPECT_TRUE(text.startsWith(
            QString::fromUtf8(c.doing ? c.doing : "") + QStringLiteral("Ühendus andmebaasiga katkes.")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("KELLEGI TEISE"))) << text.toStdString();
        module.reset();
    }
    // The last case left a dead connection behind, so the company is opened once more before the
    // database is asked.
    reopen();
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM R_DOK WHERE SUMMA = 7.25 AND STATE = 0")).toInt(), 0);
}

} // namespace
} // namespace rdokmoduletest
