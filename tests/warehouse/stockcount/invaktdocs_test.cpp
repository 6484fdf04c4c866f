// The stock side of a stock-count act on a real company database: the book
// quantities and costs the database gives a row from the stock history, the
// rows a new count copies, and the documents that confirming a first-stage
// count and acting a second-stage count make, judged by the stock and stock
// value that the warehouse document rows add up to afterwards, also when a
// document of the run fails.

#include "common/docdesc/builtinforms.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/stockcount/invaktdata.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <memory>

namespace invaktdocstest
{
namespace
{

// Kinds of document type INVA: SISSE and SISSE2 take stock in (their form
// shows SIHT_LADU), VALJA and VALJA2 take it out, VIGANE takes it out and
// posts at once by an entry that does not balance, KEELD takes it in and the
// database refuses to confirm it, MUU belongs to a type of no warehouse
// class and so has no warehouse description, and a new TYHI document is gone
// before the module can open it. Each test sets the stock-count
// flags it needs and counts a warehouse of its own.
class StockCountDocs : public companytest::MasterDataSuite<StockCountDocs>
{
public:
    // Builds the seed SQL for the one company, INVD. The kinds name their forms (730 to 735) and
    // the posting (830) by number only; the contents under those numbers are written later by
    // SetUp. A new kind therefore needs a row here and, unless it reuses a form, a store call
    // there. The order of the list matters where one statement names another's object: the
    // exception comes before the trigger that raises it and before its grant.
    static void makeCompanies()
    {
        QStringList seed = {
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('INVA', 'Inventuur', 2)",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MUUD', 'Muu', 0)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('SISSE', 'Pealekandmine', 'INVA', 1, 730, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('SISSE2', 'Pealekandmine 2', 'INVA', 1, 730, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('VALJA', 'Mahakandmine', 'INVA', 1, 731, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('VALJA2', 'Mahakandmine 2', 'INVA', 1, 731, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA, "
            "KONT_ID, KONT_OMA, KONTEERI_KOHE) VALUES ('VIGANE', 'Vigane', 'INVA', 1, 731, 2, 830, 2, 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('KEELD', 'Keelatud', 'INVA', 1, 730, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
            "VALUES ('MUU', 'Muu', 'MUUD', 1)",
            // The built-in forms, whose row formulas read the article and the price.
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('SISSEF', 'Pealekandmine vormiga', 'INVA', 1, 732, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('VALJAF', 'Mahakandmine vormiga', 'INVA', 1, 733, 2)",
            // The sales form with its price formula and the stock cost of
            // the row worked out as it leaves.
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('VALJAS', 'Mahakandmine soetusega', 'INVA', 1, 734, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('SISSES', 'Pealekandmine soetusega', 'INVA', 1, 735, 2)",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (31, 'Vormiga ladu 1')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (32, 'Vormiga ladu 2')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1200', 'Kaubad')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Kulu')",
            "CREATE EXCEPTION E_SCD_KEELD 'Kinnitamine keelatud'",
            "CREATE TRIGGER SCD_KEELD FOR L_DOK_HEAD BEFORE UPDATE AS BEGIN "
            "IF (NEW.STATE = 0 AND OLD.STATE = 5 AND NEW.TEH_LIIK_KOOD = 'KEELD') THEN EXCEPTION "
            "E_SCD_KEELD; "
            "END",
            "GRANT USAGE ON EXCEPTION E_SCD_KEELD TO ROLE ADMINN, ROLE ACCOUNTANT",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('TYHI', 'Kaduv', 'INVA', 1, 731, 2)",
            "CREATE TRIGGER SCD_TYHI FOR L_DOK_HEAD AFTER INSERT AS BEGIN "
            "IF (NEW.TEH_LIIK_KOOD = 'TYHI') THEN DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = "
            "NEW.L_DOK_HEAD_ID; "
            "END",
        };
        // Each of these twenty warehouses is taken by one test, 16 as the other warehouse of the
        // history test. The stock sums are made per warehouse, so a test that reused a number
        // would find the movements of the other one in its own totals. A new test should seed a
        // new number.
        for (int ladu = 1; ladu <= 20; ++ladu)
            seed << QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (%1, 'Ladu %1')")
                        .arg(ladu);
        // Articles kept in stock, LADUSTATUD = 1. Only P is given batches by the tests.
        for (const char *art : { "A", "B", "C", "D", "E", "P" })
            seed << QStringLiteral(
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) VALUES ('%1', 'Kaup %1', "
                "'tk', 1, 1)")
                        .arg(QLatin1String(art));
        // The article with LADUSTATUD = 0, for which the database is expected to give a book
        // quantity but no cost.
        seed << QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE) VALUES "
                               "('TEENUS', 'Teenus', 'h', 0, 1)");
        addCompany({ .code = QStringLiteral("INVD"),
            .file = QStringLiteral("invdocs.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // Runs before each test. The base SetUp has to come before the stores, which write through dm,
    // and the stores before LoadDocDescSets, which builds the document descriptions from what is
    // stored. Writing the same forms again before the next test is harmless, because each store
    // replaces the row with its number.
    void SetUp() override
    {
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        // Made before the base SetUp and dropped after the base TearDown, so that scripted answers
        // are in place during the whole life of the company connection.
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        // Form 730 shows the target warehouse and serves SISSE, SISSE2 and KEELD.
        store(QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'V', "
                             ":SISU) MATCHING (VORM_ID)"),
            730, form(true));
        // Form 731 shows the source warehouse and serves VALJA, VALJA2, VIGANE and TYHI.
        store(QStringLiteral("EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'V', "
                             ":SISU) MATCHING (VORM_ID)"),
            731, form(false));
        // The built-in layouts with their formulas left nearly as MakeDefault gives them: 732 for
        // SISSEF and 733 for VALJAF.
        for (const auto &[id, direction] : { std::pair { 732, 0 }, std::pair { 733, kWarehouseFormSales } })
            store(QStringLiteral(
                      "EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'V', "
                      ":SISU) MATCHING (VORM_ID)"),
                id, builtInForm(direction));
        // The same layouts with the costed changes: 734 for VALJAS and 735 for SISSES. The sales
        // direction stands first here and second in the loop above, so the number and the
        // direction must be kept together when either list is edited.
        for (const auto &[id, direction] : { std::pair { 734, kWarehouseFormSales }, std::pair { 735, 0 } })
            store(QStringLiteral(
                      "EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES (:ID, 2, 'V', "
                      ":SISU) MATCHING (VORM_ID)"),
                id, builtInForm(direction, true));
        // The posting that VIGANE names by KONT_ID 830. With KONTEERI_KOHE = 1 on that kind it is
        // tried as soon as the document is confirmed, which is where the failure tests want the
        // error.
        store(QStringLiteral("KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) VALUES (:ID, 'Vigane', "
                             ":SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            830, unbalancedPosting());
        // Has to stay behind the stores: a set loaded earlier could not hold forms that were not
        // yet written, and the kinds would then count as undescribed.
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    // Undoes SetUp in reverse. The program kind is put back to Finance whatever it was before, so
    // that tests running later in the same process do not inherit Warehouse.
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        boxes.reset();
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
    }
    // The finder is built on dm, so it can be made only once the base has opened the company.
    void opened() override
    {
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    // Dropped before the base closes the company, so that the finder does not outlive the data
    // module it refers to.
    void closing() override
    {
        finder.reset();
        MasterDataSuite::closing();
    }

    // Makes the smallest form the document module can work with: one visible warehouse field and a
    // row grid, without any row formula. The figures the count writes to a row are then not worked
    // over by the form. The result is the byte content for VORM_SISU.
    static QByteArray form(bool incoming)
    {
        LDokForm f;
        // The stock sums of these tests look only at rows with MUUDAB_LADU = 1, hence a form that
        // changes stock.
        f.MuudabLadu = true;
        f.TahabLaekumist = false;
        f.TahabTasumist = false;
        const QString ladu = incoming ? QStringLiteral("SIHT_LADU") : QStringLiteral("LAHTE_LADU");
        // The fourth argument is what tells this shown field from the hidden SIHT_LADU below.
        f.DefineControl(ladu, QStringLiteral("Ladu"), ladu, true, true, false, QString(), false);
        // A target field that is there but hidden does not make a kind incoming.
        if (!incoming)
            f.DefineControl(QStringLiteral("SIHT_LADU"), QStringLiteral("Sihtladu"),
                QStringLiteral("SIHT_LADU"), false, true, false, QString(), false);
        f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        // The returned QByteArray holds its own share of the data, so it stays valid when the
        // local buffer goes out of scope.
        return buffer.data();
    }
    // costed: the stock cost of what leaves worked out on the row, and no
    // VAT, which no article here has.
    static QByteArray builtInForm(int direction, bool costed = false)
    {
        LDokForm f;
        f.MakeDefault(direction);
        // Stays null for the forms that are not costed, and the column changes below are then
        // skipped as a whole.
        TGridDesc *rows = costed ? f.FindGrid(QStringLiteral("L_DOK_READ")) : nullptr;
        if (rows) {
            if (TGridColDesc *c = rows->FindColumn(QStringLiteral("KM_ID"))) c->CalcFormula.clear();
            // The cost formula goes only to the outgoing form: of the two costed forms, 734 gets
            // it and 735, with direction 0, does not. It asks for the stock cost by article,
            // source warehouse, date and quantity, so it can give a figure other than the count's
            // own.
            if (TGridColDesc *c = rows->FindColumn(QStringLiteral("SOETUS_VALJA")); c && direction != 0)
                c->CalcFormula = QStringLiteral("$LAO_SOETUS_S_RIDA(ART_ID; LAHTE_LADU; DOK_KUUP; KOGUS)");
        }
        // The purchase variant shares out other documents' costs, which no
        // document here answers.
        for (const char *extra : { "SOETUSE_LISAKULUD", "MUUD_LISAKULUD" })
            if (TFormControlDesc *c = f.FindControl(QLatin1String(extra)))
                c->CalcFormula = QLatin1String(extra) + QStringLiteral("_VAL * VAL_KURSS");
        f.MuudabLadu = true;
        f.TahabLaekumist = false;
        f.TahabTasumist = false;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    // A posting description whose two rows cannot balance: 1 on the debit side of account 1200
    // against 2 on the credit side of 4000. Both accounts exist in the seed, so the difference of
    // 1 is what makes the posting fail.
    static QByteArray unbalancedPosting()
    {
        ContDesc desc;
        desc.Name = QStringLiteral("Vigane");
        desc.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
        desc.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
        desc.Header.KandeSelgitus = QStringLiteral("Inventuur");
        ContVarGroup *head = AddGroup(desc, HeaderGroupName);
        AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
        AddRow(*head, QStringLiteral("Kaubad"), QStringLiteral("1200"))->Dsumma = QStringLiteral("1");
        AddRow(*head, QStringLiteral("Kulu"), QStringLiteral("4000"))->Ksumma = QStringLiteral("2");
        return desc.SaveToBytes();
    }
    // Writes one form or posting in a transaction of its own and commits it, so that the readers
    // that follow see it. The target text goes straight after UPDATE OR INSERT INTO and must hold
    // the parameters :ID and :SISU. Its MATCHING clause names the key, which turns a second run
    // into an update instead of a duplicate key.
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

    // The kinds that carry the stock-count flags; an empty kind none.
    static void useKinds(const char *yle, const char *puudu, const char *peale, const char *maha)
    {
        const std::pair<const char *, const char *> flags[]
            = { { "INV_YLE", yle }, { "INV_PUUDU", puudu }, { "INV_PEALE", peale }, { "INV_MAHA", maha } };
        // Each statement touches every kind: the named one gets 1 and all the others 0, so no flag
        // is left over from an earlier test or loop round. An empty name matches no kind and
        // clears the flag everywhere. ConfirmCount works with the first two flags, for surplus and
        // shortage, and MakeActDocuments with the last two, for writing on and writing off.
        for (const auto &[flag, kind] : flags)
            companySql(QStringLiteral("UPDATE TEH_LIIK SET %1 = IIF(TEH_LIIK_KOOD = '%2', 1, 0)")
                           .arg(QLatin1String(flag), QLatin1String(kind)));
    }

    // A valid document of one row moving stock into (quantity above 0) or
    // out of the warehouse, at a unit cost for a receipt.
    void move(int ladu, const char *art, double qty, double unitCost, const char *date,
        const char *sn = nullptr, const char *bestBefore = nullptr, const char *made = nullptr)
    {
        // Keys from the sequences the document module draws from as well.
        const int id = value(QStringLiteral("SELECT GEN_ID(GEN_L_DOK_HEAD_ID, 1) "
                                            "FROM RDB$DATABASE"))
                           .toInt();
        const int rowId = value(QStringLiteral("SELECT GEN_ID(L_DOK_READ_ID, 1) FROM RDB$DATABASE")).toInt();
        // The sign of the quantity only picks the direction. The row itself gets the absolute
        // quantity and one warehouse, the other being NULL: -3 from warehouse 1 is stored as KOGUS
        // 3 with LAHTE_LADU 1, which stock() then takes off.
        const bool in = qty > 0;
        const QString lahte = in ? QStringLiteral("NULL") : QString::number(ladu);
        const QString siht = in ? QString::number(ladu) : QStringLiteral("NULL");
        // Turns an optional text into a quoted SQL literal, or into the bare word NULL when the
        // pointer is null.
        const auto text = [](const char *v) {
            return v ? QLatin1Char('\'') + QLatin1String(v) + QLatin1Char('\'') : QStringLiteral("NULL");
        };
        // The key serves as the document number too. The kind is SISSE even for a movement out,
        // since the sums and the history go by the warehouse columns. State 0 makes it a valid
        // document without going through the document module.
        companySql(
            QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
                           "VERSIOON, STATE, DOK_KUUP, MUUDAB_LADU, LAHTE_LADU, SIHT_LADU) VALUES (%1, %1, "
                           "'INVA', 'SISSE', 1, 0, '%2', 1, %3, %4)")
                .arg(id)
                .arg(QLatin1String(date), lahte, siht));
        // QString::arg fills the lowest marker left, so the order of the calls decides, not their
        // place in the text: key, article, quantity and cost take %1 to %4, the call with five
        // texts %5 to %9, then comes the production date, and the row key comes last for %11. A
        // new column must be given its value in the same order.
        companySql(
            QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, "
                           "SOETUS_SISSE, DOK_KUUP, STATE, MUUDAB_LADU, LAHTE_LADU, SIHT_LADU, SN_NUM, "
                           "KOLBLIK_KUNI, PARTII_TOOTM_AEG) VALUES (%11, %1, 1, '%2', %3, %4, '%5', 0, 1, "
                           "%6, %7, %8, %9, %10)")
                .arg(id)
                .arg(QLatin1String(art))
                .arg(std::abs(qty))
                .arg(in ? QString::number(unitCost) : QStringLiteral("NULL"))
                .arg(QLatin1String(date), lahte, siht, text(sn), text(bestBefore))
                .arg(text(made))
                .arg(rowId));
    }

    // An open act over the warehouse.
    static void newAct(int id, int ladu, int type, const char *date = "2026-01-31")
    {
        // The key is also part of the name, 'Loendus 301' for act 301. The documents carry that
        // name in SELGITUS, and the tests find them by it. Type 1 is a first-stage count, which
        // ConfirmCount closes, and type 2 a second-stage count for MakeActDocuments. KINNITATUD 0
        // leaves the act open.
        companySql(
            QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, "
                           "INV_TYYP, PVAL_KOOD) VALUES (%1, '%2', %3, 'Loendus %1', 0, %4, 'EUR')")
                .arg(id)
                .arg(QLatin1String(date))
                .arg(ladu)
                .arg(type));
    }
    // A row of the act; book figures from the database unless given.
    // counted < 0: not counted.
    static void addRow(int rowId, int act, const char *art, double counted, const char *assigned = nullptr,
        bool confirmed = true, const char *book = nullptr, const char *extra = "")
    {
        // The book argument fills two columns with one text: "3, 4.5" is a quantity of 3 with a
        // cost of 4.5 for the whole row, so 1.5 a unit. NULL for both makes the database work them
        // out as the row goes in, so the stock movements must be there first. A count of 0 is a
        // real count; only a negative one is stored as NULL.
        companySql(QStringLiteral("INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, "
                                  "ARVUTATUD_SOETUS, LOET_KOGUS, MAARATUD_YHIKU_SOETUS, KOGUS_KINNITATUD) "
                                  "VALUES (%1, %2, '%3', %4, %5, %6, %7)%8")
                       .arg(rowId)
                       .arg(act)
                       .arg(QLatin1String(art))
                       .arg(book ? QLatin1String(book) : QLatin1String("NULL, NULL"))
                       .arg(counted < 0 ? QStringLiteral("NULL") : QString::number(counted))
                       .arg(assigned ? QLatin1String(assigned) : QLatin1String("NULL"))
                       .arg(confirmed ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL"))
                       .arg(QLatin1String(extra)));
    }

    // Opens the data module on an existing act with no window. The document descriptions and the
    // message hook are set before the rows are opened and before a test can start a run. The hook
    // writes to the fixture, so refusals can be compared as text after the call.
    std::unique_ptr<TdmInvAktData> open(int actId)
    {
        auto data = std::make_unique<TdmInvAktData>(&dm->dbFirma, nullptr, false, actId);
        data->LaduData = md.get();
        data->Notify = [this](const QString &text) { messages << text; };
        data->quInvRead.Open();
        return data;
    }

    // The stock as the rows add up: what came into the warehouse less what left it. A row with a
    // negative quantity counts the other way round. State 5 is counted beside 0 because it is the
    // state a document has before it is confirmed, so a leftover unconfirmed document shows up
    // here too. Without any row the sum is NULL and becomes 0.
    double stock(int ladu, const char *art)
    {
        return value(
            QStringLiteral("SELECT COALESCE(SUM(IIF(SIHT_LADU = %2, KOGUS, 0)) - SUM(IIF(LAHTE_LADU = "
                           "%2, KOGUS, 0)), 0) FROM L_DOK_READ WHERE ART_ID = '%1' AND STATE IN (0, 5) "
                           "AND MUUDAB_LADU = 1")
                .arg(QLatin1String(art))
                .arg(ladu))
            .toDouble();
    }
    // Receipts at their unit cost less what went out at its cost.
    double stockValue(int ladu, const char *art)
    {
        // The two cost columns differ in kind. SOETUS_SISSE is a unit cost and is multiplied by
        // the quantity, while SOETUS_VALJA is the cost of the whole row and is not. Receiving 12
        // at 2.5, writing off 30 and writing on 10 at 2.75 gives 30 - 30 + 27.5 = 27.5.
        return value(
            QStringLiteral("SELECT COALESCE(SUM(IIF(SIHT_LADU = %2, KOGUS * COALESCE(SOETUS_SISSE, 0), 0)) - "
                           "SUM(IIF(LAHTE_LADU = %2, COALESCE(SOETUS_VALJA, 0), 0)), 0) FROM L_DOK_READ "
                           "WHERE ART_ID = '%1' AND STATE IN (0, 5) AND MUUDAB_LADU = 1")
                .arg(QLatin1String(art))
                .arg(ladu))
            .toDouble();
    }
    // Reads a column through INV_READ_VIEW, which takes the act and the row; the act is looked up
    // from the row, so a test needs only the row number.
    QVariant rowValue(int rowId, const char *column)
    {
        return value(QStringLiteral("SELECT %1 FROM INV_READ_VIEW((SELECT INV_PAIS_ID FROM INV_READ WHERE "
                                    "INV_REA_ID = %2), %2)")
                         .arg(QLatin1String(column))
                         .arg(rowId));
    }
    // NULL as the second argument of the view gives all the rows of the act. A row counts as acted
    // when it names a document on either side.
    int actedRows(int act)
    {
        return value(
            QStringLiteral("SELECT COUNT(*) FROM INV_READ_VIEW(%1, NULL) WHERE PEALEKANDMISE_DOK_ID IS "
                           "NOT NULL OR MAHAKANDMISE_DOK_ID IS NOT NULL")
                .arg(act))
            .toInt();
    }
    // Counts the documents in states 0 and 5 whose SELGITUS matches a LIKE pattern. Apostrophes
    // are doubled because the act name stands in quotes inside the text. Callers end the pattern
    // with a percent sign, as the text can go on with the role, as in " : kogused maha".
    int liveDocuments(const QString &selgitusLike)
    {
        return value(
            QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE STATE IN (0, 5) AND SELGITUS LIKE '%1'")
                .arg(QString(selgitusLike).replace(QLatin1Char('\''), QStringLiteral("''"))))
            .toInt();
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    // Filled by the Notify hook of every module that open() makes and not emptied between them, so
    // a test with several modules either clears it or looks at the last entry.
    QStringList messages;
};

// The rows are added after the history and without book figures, which leaves the quantity and the
// cost to the database. The test reads them back through the view, then changes the history and
// the other acts to see when the figures move.
TEST_F(StockCountDocs, ARowsBookFiguresComeFromTheStockHistoryAtTheCountDate)
{
    const int w = 1;
    // A is received as 10 at 2 and 5 at 4, 40 in all, and 3 leave again. The two movements that
    // follow, one of 100 after the count date and one of 7 in warehouse 16, would spoil both the
    // quantity of 12 and the average if they were counted.
    move(w, "A", 10, 2, "2026-01-10");
    move(w, "A", 5, 4, "2026-01-20");
    move(w, "A", -3, 0, "2026-01-25");
    move(w, "A", 100, 9, "2026-02-10"); // after the count date
    move(16, "A", 7, 1, "2026-01-10"); // another warehouse
    move(w, "P", 4, 1, "2026-01-05", "P1", "2026-03-01", "2026-01-01");
    move(w, "P", 2, 3, "2026-01-06", "P2");
    // C comes in and goes out in full, so its stock is 0 while a purchase price of 7 remains to be
    // found.
    move(w, "C", 5, 7, "2026-01-07");
    move(w, "C", -5, 0, "2026-01-08");
    move(w, "TEENUS", 2, 50, "2026-01-08");
    // Picks the receipt of 2 as the newest TEENUS row, so it has to run before the next move adds
    // another. With state 2 it is out of the count, and the receipt of 3 alone gives the expected
    // 3 instead of 5.
    companySql(
        QStringLiteral("UPDATE L_DOK_READ SET STATE = 2 WHERE L_DOK_READ_ID = (SELECT MAX(L_DOK_READ_ID) "
                       "FROM L_DOK_READ WHERE ART_ID = 'TEENUS')"));
    move(w, "TEENUS", 3, 50, "2026-01-09");
    newAct(101, w, 2);
    addRow(1011, 101, "A", -1);
    addRow(1012, 101, "P", -1, nullptr, false, nullptr);
    // The row went in without a batch and so had figures for the whole article. Clearing ARV_KOGUS
    // in the same statement that sets the batch fields makes the database ask again, now for batch
    // P1 alone: 4 pieces instead of 6.
    companySql(
        QStringLiteral("UPDATE INV_READ SET SN_NUM = 'P1', PARTII_TOOTM_AEG = '2026-01-01', KOLBLIK_KUNI = "
                       "'2026-03-01', ARV_KOGUS = NULL WHERE INV_REA_ID = 1012"));
    addRow(1013, 101, "P", -1);
    addRow(1014, 101, "C", -1);
    addRow(1015, 101, "TEENUS", -1);

    // The last purchase price goes by article and not by batch: the P1 row expects 3, the price of
    // the later P2 receipt, though P1 itself cost 1. For A it is 4, since the receipt at 9 is
    // dated after the count. The shelf life runs 59 days from 1 January to 1 March, with 29 left
    // on 31 January. An empty shelfLife means the column must be NULL.
    const struct {
        int row;
        double quantity, cost;
        QVariant unitPrice, lastPurchase, shelfLife;
    } cases[] = {
        // 40 paid for 15 received, 12 left at that average.
        { 1011, 12, 32, 32.0 / 12, 4, {} },
        // One batch of two; 29 of its 59 days left at the count date.
        { 1012, 4, 4, 1, 3, 29.0 / 59 },
        { 1013, 6, 10, 10.0 / 6, 3, {} },
        // Nothing in stock: the first stage prices it at the last purchase.
        { 1014, 0, 0, 7, 7, {} },
        // Not a stocked article: its quantity without cost; the deleted
        // receipt does not count.
        { 1015, 3, 0, 0, 50, {} },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_NEAR(rowValue(c.row, "ARV_KOGUS").toDouble(), c.quantity, 1e-9);
        EXPECT_NEAR(rowValue(c.row, "ARVUTATUD_SOETUS").toDouble(), c.cost, 1e-4);
        EXPECT_NEAR(rowValue(c.row, "YHIKU_HIND").toDouble(), c.unitPrice.toDouble(), 1e-4);
        EXPECT_NEAR(rowValue(c.row, "VIIMANE_OSTU_SOETUS").toDouble(), c.lastPurchase.toDouble(), 1e-9);
        const QVariant shelf = rowValue(c.row, "SUHTELINE_SAILIVUS");
        if (c.shelfLife.isValid())
            EXPECT_NEAR(shelf.toDouble(), c.shelfLife.toDouble(), 1e-4);
        else
            EXPECT_TRUE(shelf.isNull());
    }

    // Writing NULL asks again: a late receipt dated on the count date counts.
    move(w, "A", 3, 4, "2026-01-31");
    // The late receipt has not reached the row yet: the book figures are stored on it and stay at
    // 12 until ARV_KOGUS is cleared.
    EXPECT_NEAR(rowValue(1011, "ARV_KOGUS").toDouble(), 12, 1e-9);
    companySql(QStringLiteral("UPDATE INV_READ SET ARV_KOGUS = NULL WHERE INV_REA_ID = 1011"));
    EXPECT_NEAR(rowValue(1011, "ARV_KOGUS").toDouble(), 15, 1e-9);
    // The receipts now come to 40 + 12 = 52 for 18 pieces. Of these, 15 are left, which gives
    // about 43.33 at the average.
    EXPECT_NEAR(rowValue(1011, "ARVUTATUD_SOETUS").toDouble(), 52.0 / 18 * 15, 1e-4);

    // Another open count of the warehouse on an earlier date: no cost.
    newAct(102, w, 2, "2026-01-15");
    companySql(QStringLiteral("UPDATE INV_READ SET ARV_KOGUS = NULL WHERE INV_REA_ID = 1011"));
    EXPECT_NEAR(rowValue(1011, "ARV_KOGUS").toDouble(), 15, 1e-9);
    // The quantity is still worked out while the earlier count is open; only the cost falls to 0.
    EXPECT_EQ(rowValue(1011, "ARVUTATUD_SOETUS").toDouble(), 0.0);
    // State 2 is a cancelled act. It ends the open earlier count, which would otherwise keep
    // taking the cost away from rows of this warehouse.
    companySql(QStringLiteral("UPDATE INV_PAIS SET KINNITATUD = 2 WHERE INV_PAIS_ID = 102"));
}

// P3 is received and fully taken out again, so a count that copies batches must not give it a row,
// whatever the stock condition is.
TEST_F(StockCountDocs, ANewCountTakesTheBatchesInStockAndHonoursTheStockCondition)
{
    const int w = 2;
    move(w, "A", 12, 2, "2026-01-10");
    move(w, "P", 4, 1, "2026-01-05", "P1", "2026-03-01", "2026-01-01");
    move(w, "P", 2, 3, "2026-01-06", "P2");
    move(w, "P", 5, 3, "2026-01-06", "P3");
    move(w, "P", -5, 0, "2026-01-07", "P3");
    // Makes a whole new act in the way a user would: a module opened as new with no act number,
    // the header fields filled in, the article selection replaced by a fixed one, then saved. It
    // returns the saved rows as text, so two conditions can be compared by one list each.
    const auto fill = [&](int condition) {
        auto data = std::make_unique<TdmInvAktData>(&dm->dbFirma, nullptr, true, 0);
        data->quInvPais.FieldByName(QStringLiteral("ARV_KUUP"))->setAsDate(QDate(2026, 1, 31));
        data->quInvPais.FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(w);
        data->quInvPais.FieldByName(QStringLiteral("INV_NIMI"))->setAsString(QStringLiteral("Partiid"));
        data->quInvPais.FieldByName(QStringLiteral("ARTIKKEL_COND"))->setAsInteger(condition);
        // The selection hands over articles only. That P ends up as two rows, one for each batch
        // in stock, is the work of SaveNewAct.
        data->sqlLisaToodeteValik.setSQL(
            QStringLiteral("insert into TEMP_INV_READ (ART_ID, INV_PAIS_ID) select ART_ID, :INV_PAIS_ID from "
                           "ARTIKKEL where ART_ID in ('A', 'B', 'P')"));
        data->SaveNewAct(condition);
        QStringList found;
        // The optional parts go through COALESCE because joining a NULL with || would make the
        // whole text NULL. The row for A would then be lost, having neither batch nor best-before
        // date.
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT TRIM(ART_ID) || COALESCE('/' || TRIM(SN_NUM), '') || ' ' || "
                 "CAST(ARV_KOGUS AS INTEGER) || COALESCE(' ' || KOLBLIK_KUNI, '') FROM INV_READ "
                 "WHERE INV_PAIS_ID = %1 ORDER BY ART_ID, SN_NUM")
                                              .arg(data->ActId())))
            found << r[0].toString();
        return found;
    };
    // Condition 0 keeps B although it has no stock, with a quantity of 0; condition 2 leaves it
    // out. The rows of A and P are the same in both.
    EXPECT_EQ(fill(0), (QStringList { "A 12", "B 0", "P/P1 4 2026-03-01", "P/P2 2" }));
    EXPECT_EQ(fill(2), (QStringList { "A 12", "P/P1 4 2026-03-01", "P/P2 2" }));
}

// Acting does not post the difference. It writes the whole book quantity off at its book cost and
// the whole count on at the assigned cost, which is how both the quantity and the value end at the
// counted figures. Each of the other rows gives one reason why a row is left alone or gets only
// one of the two documents.
TEST_F(StockCountDocs, ActingLeavesTheCountedStockAtTheAssignedCost)
{
    const int w = 3;
    useKinds("", "", "SISSE", "VALJA");
    move(w, "A", 12, 2.5, "2026-01-10");
    move(w, "B", 3, 1.5, "2026-01-10");
    move(w, "D", 2, 1, "2026-01-10");
    newAct(301, w, 2);
    // The book says 12 pieces worth 30. With 10 counted at 2.75, 30 goes out and 27.5 comes in.
    addRow(3011, 301, "A", 10, "2.75");
    addRow(3012, 301, "B", 5, "2");
    addRow(3013, 301, "C", 4, "1"); // counted, absent from the books
    addRow(3014, 301, "D", 1, "1", false); // not confirmed: stays
    addRow(3015, 301, "E", 0, nullptr, true); // nothing on either side
    addRow(3016, 301, "P", 3, "1"); // removed after it was confirmed
    companySql(QStringLiteral("UPDATE INV_READ SET DELETED = CURRENT_TIMESTAMP WHERE INV_REA_ID = 3016"));

    auto data = open(301);
    int onId = 0, offId = 0;
    ASSERT_TRUE(data->MakeActDocuments(onId, offId));
    ASSERT_GT(onId, 0);
    ASSERT_GT(offId, 0);
    EXPECT_NE(onId, offId);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();

    // B ends at 5 x 2 = 10 in place of 3 x 1.5. C has only the write-on, 4 x 1. D keeps its
    // receipt of 2 at 1, because its row was not confirmed. P stays at 0 although 3 were counted.
    const struct {
        const char *art;
        double quantity, value;
    } expected[]
        = { { "A", 10, 27.5 }, { "B", 5, 10 }, { "C", 4, 4 }, { "D", 2, 2 }, { "E", 0, 0 }, { "P", 0, 0 } };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.art);
        EXPECT_NEAR(stock(w, e.art), e.quantity, 1e-9);
        EXPECT_NEAR(stockValue(w, e.art), e.value, 1e-9);
    }
    EXPECT_EQ(value(QStringLiteral("SELECT SELGITUS FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(onId))
                  .toString(),
        QStringLiteral("Inventuur 'Loendus 301' : kogused peale"));
    // The write-off is dated on the count date of the act, is confirmed (state 0) and leaves
    // warehouse 3.
    EXPECT_EQ(
        value(QStringLiteral("SELECT SELGITUS || ' ' || DOK_KUUP || ' ' || STATE || ' ' || LAHTE_LADU FROM "
                             "L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")
                  .arg(offId))
            .toString(),
        QStringLiteral("Inventuur 'Loendus 301' : kogused maha 2026-01-31 0 3"));
    // Each acted row names its document rows; the others none.
    EXPECT_EQ(rowValue(3011, "PEALEKANDMISE_DOK_ID").toInt(), onId);
    EXPECT_EQ(rowValue(3011, "MAHAKANDMISE_DOK_ID").toInt(), offId);
    EXPECT_EQ(rowValue(3013, "PEALEKANDMISE_DOK_ID").toInt(), onId);
    EXPECT_TRUE(rowValue(3013, "MAHAKANDMISE_DOK_ID").isNull());
    EXPECT_TRUE(rowValue(3014, "PEALEKANDMISE_DOK_ID").isNull());
    EXPECT_TRUE(rowValue(3015, "PEALEKANDMISE_DOK_ID").isNull());
    // The act row stores both the key and the number of its document row. The join goes by the
    // key, and the difference shows that the stored number belongs to that same row.
    EXPECT_EQ(
        value(QStringLiteral("SELECT R.L_DOK_REA_NUM - I.PEALEKANDMISE_REA_NUM FROM INV_READ I JOIN "
                             "L_DOK_READ R ON R.L_DOK_READ_ID = I.PEALEKANDMISE_REA_ID WHERE I.INV_REA_ID = "
                             "3012"))
            .toInt(),
        0);
    // After a run the module filters to the acted rows by itself. The dataset therefore shows
    // three of the six rows, A, B and C.
    EXPECT_EQ(data->FilterDescription, QStringLiteral("akteeritud"));
    int shown = 0;
    for (data->quInvRead.First(); !data->quInvRead.Eof(); data->quInvRead.Next())
        ++shown;
    EXPECT_EQ(shown, 3);
    // Acting does not close the act, so the same act can be acted again. What stops a second
    // posting is that no row is left to act.
    EXPECT_EQ(value(QStringLiteral("SELECT KINNITATUD FROM INV_PAIS WHERE INV_PAIS_ID = 301")).toInt(), 0);

    // Acting again finds nothing left to act.
    int again = 0, againOff = 0;
    EXPECT_FALSE(data->MakeActDocuments(again, againOff));
    // The list was empty after the first run, so this is the only message of both runs.
    EXPECT_EQ(messages, QStringList { "Ühtegi akteerimist vajavat rida ei leitud!" });
    EXPECT_NEAR(stock(w, "A"), 10, 1e-9);
}

// An act window reduced to its filter controls.
class ScdFilterWindow : public IInvAktWindow
{
public:
    // Only records the call, so a test can see that the grid is frozen before the filter changes
    // and thawed after it.
    void FreezeGrid(bool frozen) override
    {
        calls << (frozen ? QStringLiteral("freeze") : QStringLiteral("thaw"));
    }
    // Takes over the whole set of choices, so anything picked earlier, such as an article code, is
    // gone.
    void SetFilter(const TInvRowFilter &choices) override
    {
        calls << QStringLiteral("filter");
        filter = choices;
        data->ApplyRowFilter(filter);
    }
    // Changes one choice and keeps the others. This is what leaves an article filter standing
    // through a run of MakeActDocuments.
    void SetConfirmationFilter(int choice) override
    {
        calls << QStringLiteral("confirmation %1").arg(choice);
        filter.confirmation = choice;
        data->ApplyRowFilter(filter);
    }
    // Must be set before a filter call reaches the window. The module takes the window in its
    // constructor, so this pointer can be filled in only afterwards.
    TdmInvAktData *data = nullptr;
    TInvRowFilter filter;
    QStringList calls;
};

// Both rows are confirmed and differ from their book figures, so only the filter decides which one
// is acted.
TEST_F(StockCountDocs, OnlyTheRowsTheWindowShowsAreActed)
{
    useKinds("", "", "SISSE", "VALJA");
    newAct(1201, 18, 2);
    addRow(12011, 1201, "A", 2, "1", true, "1, 1");
    addRow(12012, 1201, "B", 2, "1", true, "1, 1");
    ScdFilterWindow window;
    TdmInvAktData data(&dm->dbFirma, &window, false, 1201);
    data.LaduData = md.get();
    window.data = &data;
    data.quInvRead.Open();
    // Set directly on the filter and put into force by the next call, which applies the whole
    // filter. The record is then cleared, so that only the calls made by the run itself are
    // compared.
    window.filter.artCode = QStringLiteral("A");
    window.SetConfirmationFilter(2);
    window.calls.clear();

    int onId = 0, offId = 0;
    ASSERT_TRUE(data.MakeActDocuments(onId, offId));
    EXPECT_EQ(window.calls, (QStringList { "freeze", "confirmation 3", "thaw" }));
    EXPECT_EQ(rowValue(12011, "PEALEKANDMISE_DOK_ID").toInt(), onId);
    EXPECT_TRUE(rowValue(12012, "PEALEKANDMISE_DOK_ID").isNull());
    // One is written off and two are written on in a warehouse that had no movements, which leaves
    // 1. B is not shown and stays at 0.
    EXPECT_NEAR(stock(18, "A"), 1, 1e-9);
    EXPECT_NEAR(stock(18, "B"), 0, 1e-9);

    // A first-stage confirmation sets the window's filter to the wrong
    // quantities alone.
    useKinds("SISSE", "VALJA", "", "");
    newAct(1202, 19, 1);
    // The row carries no quantity confirmation. A first-stage count takes its difference all the
    // same: 2 counted less 1 booked makes the stock 1.
    addRow(12021, 1202, "A", 2, nullptr, false, "1, 1");
    ScdFilterWindow first;
    TdmInvAktData firstData(&dm->dbFirma, &first, false, 1202);
    firstData.LaduData = md.get();
    first.data = &firstData;
    firstData.quInvRead.Open();
    ASSERT_TRUE(firstData.ConfirmCount());
    // Here the whole filter is replaced, where acting changes the confirmation choice alone.
    EXPECT_EQ(first.calls, (QStringList { "freeze", "filter", "thaw" }));
    EXPECT_TRUE(first.filter.quantityWrong);
    EXPECT_TRUE(first.filter.artCode.isEmpty());
    EXPECT_NEAR(stock(19, "A"), 1, 1e-9);
}

// Gives both roles to kinds of the same direction, so one of the two documents has to work against
// its kind. It does so by the sign of the quantity and the total, while the unit price stays
// positive. For two outgoing kinds the write-on of 5 becomes -5 with a leaving cost of -10. For
// two incoming kinds the write-off of 3 becomes -3 received at a unit cost of 1.5.
TEST_F(StockCountDocs, TheRowsOfTheDocumentsFollowTheDirectionOfTheirKinds)
{
    // Counted 5 at 2.00 against a book of 3 at 4.50 in all.
    const struct {
        const char *name;
        const char *on, *off;
        int ladu;
        double offKogus, offKokku, onKogus, onKokku;
        QVariant offSisse, offValja, onSisse, onValja;
    } cases[] = {
        { "both out", "VALJA2", "VALJA", 4, 3, 4.5, -5, -10, {}, 4.5, {}, -10.0 },
        { "both in", "SISSE2", "SISSE", 5, -3, -4.5, 5, 10, -1.5, {}, 2.0, {} },
    };
    int act = 400;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useKinds("", "", c.on, c.off);
        // Gives acts 401 and 402, whose rows are 4011 and 4021.
        ++act;
        newAct(act, c.ladu, 2);
        addRow(act * 10 + 1, act, "A", 5, "2", true, "3, 4.5", "");
        // Batch details that both documents must copy to their rows. The production date is left
        // out on purpose, to see that an empty one stays NULL.
        companySql(
            QStringLiteral("UPDATE INV_READ SET SN_NUM = 'S1', KOLBLIK_KUNI = '2027-01-01', PARTII_EAN = "
                           "'4740001' WHERE INV_REA_ID = %1")
                .arg(act * 10 + 1));
        auto data = open(act);
        int onId = 0, offId = 0;
        ASSERT_TRUE(data->MakeActDocuments(onId, offId));
        // Returns an empty list when the document has no row. The size checks after the calls then
        // end the test before any column is read.
        const auto docRow = [&](int headId) {
            const auto found
                = rows(QStringLiteral("SELECT KOGUS, HIND_VAL, KOKKU_VAL, SOETUS_SISSE, SOETUS_VALJA, "
                                      "TRIM(SN_NUM), CAST(KOLBLIK_KUNI AS DATE), PARTII_EAN, "
                                      "PARTII_TOOTM_AEG FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1")
                           .arg(headId));
            EXPECT_EQ(found.size(), 1);
            return found.value(0);
        };
        const QVariantList off = docRow(offId);
        const QVariantList on = docRow(onId);
        ASSERT_EQ(off.size(), 9);
        ASSERT_EQ(on.size(), 9);
        EXPECT_NEAR(off[0].toDouble(), c.offKogus, 1e-9);
        // 4.5 over 3 pieces, the same in both cases, whatever sign the quantity has.
        EXPECT_NEAR(off[1].toDouble(), 1.5, 1e-9);
        EXPECT_NEAR(off[2].toDouble(), c.offKokku, 1e-9);
        EXPECT_NEAR(on[0].toDouble(), c.onKogus, 1e-9);
        EXPECT_NEAR(on[1].toDouble(), 2.0, 1e-9);
        EXPECT_NEAR(on[2].toDouble(), c.onKokku, 1e-9);
        // An empty expected value means that the column must be NULL, not 0: a row carries either
        // a receiving cost or a leaving cost, never both.
        const auto same = [](const QVariant &got, const QVariant &want) {
            if (want.isValid())
                EXPECT_NEAR(got.toDouble(), want.toDouble(), 1e-9);
            else
                EXPECT_TRUE(got.isNull()) << got.toString().toStdString();
        };
        same(off[3], c.offSisse);
        same(off[4], c.offValja);
        same(on[3], c.onSisse);
        same(on[4], c.onValja);
        for (const QVariantList *r : { &off, &on }) {
            EXPECT_EQ((*r)[5].toString(), QStringLiteral("S1"));
            EXPECT_EQ((*r)[6].toDate(), QDate(2027, 1, 1));
            EXPECT_EQ((*r)[7].toString(), QStringLiteral("4740001"));
            EXPECT_TRUE((*r)[8].isNull());
        }
    }
}

// With one kind in both roles the run makes a single document. Its number comes back in onId, with
// offId left at 0, unless there are only write-off rows. Its description is the act name without a
// role.
TEST_F(StockCountDocs, OneKindForBothRolesMakesOneDocumentWriteOffRowsFirst)
{
    useKinds("", "", "SISSE", "SISSE");
    newAct(501, 6, 2);
    addRow(5011, 501, "A", 5, "2", true, "3, 4.5");
    addRow(5012, 501, "B", 0, nullptr, true, "2, 2");
    auto data = open(501);
    int onId = 0, offId = 0;
    ASSERT_TRUE(data->MakeActDocuments(onId, offId));
    EXPECT_GT(onId, 0);
    EXPECT_EQ(offId, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT SELGITUS FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(onId))
                  .toString(),
        QStringLiteral("Inventuur 'Loendus 501'"));
    QStringList order;
    for (const QVariantList &r :
        rows(QStringLiteral("SELECT TRIM(ART_ID) || ' ' || CAST(KOGUS AS INTEGER) FROM "
                            "L_DOK_READ WHERE L_DOK_HEAD_ID = %1 ORDER BY REA_NR")
                 .arg(onId)))
        order << r[0].toString();
    // SISSE takes stock in, so the write-off rows stand there with negative quantities. They come
    // before all write-on rows, not paired article by article. B was counted as 0 and gets no
    // write-on row.
    EXPECT_EQ(order, (QStringList { "A -3", "B -2", "A 5" }));
    EXPECT_NEAR(stock(6, "A"), 2, 1e-9); // nothing was there before: 5 in, 3 out
    // Both links of the row lead to the same document.
    EXPECT_EQ(rowValue(5011, "MAHAKANDMISE_DOK_ID").toInt(), onId);
    EXPECT_EQ(rowValue(5011, "PEALEKANDMISE_DOK_ID").toInt(), onId);

    // Nothing to write on: the one document is the write-off document.
    newAct(502, 6, 2);
    addRow(5021, 502, "C", 0, nullptr, true, "1, 1");
    auto second = open(502);
    onId = offId = 0;
    ASSERT_TRUE(second->MakeActDocuments(onId, offId));
    // The answer is the other way round from the first act, so a caller must be ready for either
    // number being 0.
    EXPECT_EQ(onId, 0);
    EXPECT_GT(offId, 0);
}

// The write-off with VALJA works, and the write-on that follows fails: with VIGANE at the posting
// after the document is confirmed, with KEELD when the database refuses to confirm. In both cases
// the write-off must be taken back too, since it alone would leave the warehouse without the
// counted goods.
TEST_F(StockCountDocs, AWriteOnThatFailsTakesTheWriteOffBackAndNoRowCountsAsActed)
{
    const struct {
        const char *on;
        int ladu;
        // An empty text accepts any error, because every string starts with it. It is used where
        // the message comes from the database trigger.
        const char *message; // how the error begins
    } cases[] = {
        { "VIGANE", 7, "DOKUMENT ON KINNITATUD, KANNE EBAÕNNESTUS" },
        { "KEELD", 8, "" },
    };
    int act = 600;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.on);
        ++act;
        useKinds("", "", c.on, "VALJA");
        move(c.ladu, "A", 12, 2.5, "2026-01-10");
        newAct(act, c.ladu, 2);
        addRow(act * 10 + 1, act, "A", 10, "2.75");
        addRow(act * 10 + 2, act, "C", 4, "1");
        auto data = open(act);
        int onId = 0, offId = 0;
        try {
            data->MakeActDocuments(onId, offId);
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.message))) << e.what();
        }
        // No number may reach the caller from a failed run, not even that of the write-off made
        // first.
        EXPECT_EQ(onId, 0);
        EXPECT_EQ(offId, 0);
        EXPECT_NEAR(stock(c.ladu, "A"), 12, 1e-9);
        EXPECT_NEAR(stockValue(c.ladu, "A"), 30, 1e-9);
        EXPECT_NEAR(stock(c.ladu, "C"), 0, 1e-9);
        EXPECT_EQ(actedRows(act), 0);
        // Looks at the row links in the table itself, as the view used above reports documents and
        // not document rows.
        EXPECT_EQ(
            value(QStringLiteral("SELECT COUNT(*) FROM INV_READ WHERE INV_PAIS_ID = %1 AND "
                                 "(MAHAKANDMISE_REA_ID IS NOT NULL OR PEALEKANDMISE_REA_ID IS NOT NULL)")
                      .arg(act))
                .toInt(),
            0);
        EXPECT_EQ(liveDocuments(QStringLiteral("Inventuur 'Loendus %1'%").arg(act)), 0);
        EXPECT_FALSE(data->HasRowsWithLiveDocs());
        // The rows must be open for another run, which is what the second half of the loop relies
        // on.
        EXPECT_TRUE(data->HasRowsToAct());

        // Mended, the act is acted once: the stock is not doubled.
        useKinds("", "", "SISSE", "VALJA");
        // Only rows shown by the filter are acted, so the filter is emptied before the same module
        // is used again.
        data->ApplyRowFilter({});
        onId = offId = 0;
        ASSERT_TRUE(data->MakeActDocuments(onId, offId));
        EXPECT_NEAR(stock(c.ladu, "A"), 10, 1e-9);
        EXPECT_NEAR(stock(c.ladu, "C"), 4, 1e-9);
        // 12 at 2.5 in, 30 out and 10 at 2.75 in. A write-off left over from the failed run would
        // take its 30 off a second time.
        EXPECT_NEAR(stockValue(c.ladu, "A"), 27.5, 1e-9);
    }
    (*boxes)->clearShown();
}

// A first-stage count posts differences only, unlike acting. A has 14 against 12, a surplus of 2,
// and B has 1 against 4, a shortage of 3. In the second case the kinds work against their roles,
// so the quantities turn negative (-2 out, -3 in) and the stock ends the same.
TEST_F(StockCountDocs, ConfirmingAFirstStageCountMakesItsDifferencesIntoDocuments)
{
    const struct {
        const char *name;
        const char *yle, *puudu;
        int ladu;
        double surplusKogus, shortageKogus;
    } cases[] = {
        { "surplus in, shortage out", "SISSE", "VALJA", 9, 2, 3 },
        { "surplus out, shortage in", "VALJA", "SISSE", 10, -2, -3 },
    };
    int act = 700;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ++act;
        useKinds(c.yle, c.puudu, "", "");
        move(c.ladu, "A", 12, 2, "2026-01-10");
        move(c.ladu, "B", 4, 1, "2026-01-10");
        move(c.ladu, "C", 1, 1, "2026-01-10");
        newAct(act, c.ladu, 1);
        addRow(act * 10 + 1, act, "A", 14);
        addRow(act * 10 + 2, act, "B", 1);
        addRow(act * 10 + 3, act, "C", 1); // no difference
        // Counted 3 against a book of 0, so it would be a surplus of 3 if the removal below were
        // not honoured.
        addRow(act * 10 + 4, act, "D", 3, nullptr, false, "0, 0", ""); // removed below
        companySql(QStringLiteral("UPDATE INV_READ SET DELETED = CURRENT_TIMESTAMP WHERE INV_REA_ID = %1")
                       .arg(act * 10 + 4));
        // The uncounted row is what brings up the question answered below. It must not turn into a
        // shortage.
        addRow(act * 10 + 5, act, "E", -1, nullptr, false, "0, 0"); // not counted
        auto data = open(act);
        (*boxes)->answer(ui::mrYes);
        ASSERT_TRUE(data->ConfirmCount());
        EXPECT_EQ((*boxes)->texts(),
            QStringList { "Osad artiklid on loendamata, kas ikka soovite inventuuri kinnitada?" });
        (*boxes)->clearShown();

        // A first-stage act keeps its documents on its own head record, surplus and shortage in
        // separate columns; the numbers are not handed back by the call.
        const int surplus
            = value(QStringLiteral("SELECT YLE_L_DOK_ID FROM INV_PAIS WHERE INV_PAIS_ID = %1").arg(act))
                  .toInt();
        const int shortage
            = value(QStringLiteral("SELECT PUUDU_L_DOK_ID FROM INV_PAIS WHERE INV_PAIS_ID = %1").arg(act))
                  .toInt();
        EXPECT_EQ(
            value(QStringLiteral("SELECT KINNITATUD FROM INV_PAIS WHERE INV_PAIS_ID = %1").arg(act)).toInt(),
            1);
        ASSERT_GT(surplus, 0);
        ASSERT_GT(shortage, 0);
        // Insists on exactly one row, so C, D and E are shown to be in neither document. The price
        // is the book cost for one unit: 24 over 12 for A and 4 over 4 for B. A failed ASSERT in
        // here leaves the lambda only, not the test.
        const auto docRow = [&](int headId, const char *art, double kogus, double hind) {
            const auto found = rows(QStringLiteral(
                "SELECT TRIM(ART_ID), KOGUS, HIND_VAL FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1")
                                        .arg(headId));
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0][0].toString(), QLatin1String(art));
            EXPECT_NEAR(found[0][1].toDouble(), kogus, 1e-9);
            EXPECT_NEAR(found[0][2].toDouble(), hind, 1e-9);
        };
        docRow(surplus, "A", c.surplusKogus, 2);
        docRow(shortage, "B", c.shortageKogus, 1);
        EXPECT_EQ(
            value(QStringLiteral("SELECT SELGITUS FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(surplus))
                .toString(),
            QStringLiteral("Inventuur 'Loendus %1' : kogused üle").arg(act));
        EXPECT_EQ(
            value(QStringLiteral("SELECT SELGITUS FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(shortage))
                .toString(),
            QStringLiteral("Inventuur 'Loendus %1' : kogused puudu").arg(act));
        EXPECT_NEAR(stock(c.ladu, "A"), 14, 1e-9);
        EXPECT_NEAR(stock(c.ladu, "B"), 1, 1e-9);
        EXPECT_EQ(data->FilterDescription, QStringLiteral("kogus vale"));

        // Confirmed once: refused after.
        EXPECT_FALSE(data->ConfirmCount());
        EXPECT_EQ(messages.value(messages.size() - 1),
            QStringLiteral("Inventuuri lugemisakt on juba kinnitatud !"));
    }
}

// Runs both stages on the built-in forms, in a warehouse each, so that the stock of one does not
// enter the other. Here the formulas work while the count fills in the fields, and the result must
// be that of the plain forms.
TEST_F(StockCountDocs, BuiltInFormsThatWorkOutRowFormulasAsFieldsAreWrittenTakeEveryRow)
{
    useKinds("SISSEF", "VALJAF", "SISSEF", "VALJAF");
    move(31, "A", 12, 2, "2026-01-10");
    move(31, "B", 4, 1, "2026-01-10");
    newAct(3101, 31, 1);
    // Plus 2 for A and, in the next row, minus 3 for B: both documents get a row.
    addRow(31011, 3101, "A", 14);
    addRow(31012, 3101, "B", 1);
    auto first = open(3101);
    ASSERT_TRUE(first->ConfirmCount()) << (*boxes)->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(stock(31, "A"), 14, 1e-9);
    EXPECT_NEAR(stock(31, "B"), 1, 1e-9);

    move(32, "A", 12, 2.5, "2026-01-10");
    newAct(3201, 32, 2);
    addRow(32011, 3201, "A", 10, "2.75");
    auto second = open(3201);
    int onId = 0, offId = 0;
    ASSERT_TRUE(second->MakeActDocuments(onId, offId)) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_NEAR(stock(32, "A"), 10, 1e-9);
    // The value comes out only if the write-off takes the book cost of 30 and the write-on the
    // assigned 2.75.
    EXPECT_NEAR(stockValue(32, "A"), 27.5, 1e-9);
}

// Forms whose row formulas price the row and cost what leaves: every row of
// the documents keeps the count's figures, the last as well as the others,
// and no formula runs into another.
TEST_F(StockCountDocs, TheCountsFiguresStandOnEveryRowOfAFormWithRowFormulas)
{
    // VALJAS has a form that asks the stock history for the leaving cost, so a formula left to run
    // last would replace the count's own figure.
    useKinds("", "", "SISSES", "VALJAS");
    move(20, "A", 12, 2, "2026-01-10");
    move(20, "B", 4, 1, "2026-01-10");
    newAct(2001, 20, 2);
    // Book figures of the count's own, apart from what the stock's history
    // would cost them at.
    addRow(20011, 2001, "A", 10, "2.75", true, "12, 30");
    // The history makes 4 at 1 cost 4, while the act says 4.4. Likewise A is 30 here and 24 in the
    // history. The difference shows which of the two a document row ended up with.
    addRow(20012, 2001, "B", 5, "1.2", true, "4, 4.4");
    auto data = open(2001);
    int onId = 0, offId = 0;
    ASSERT_TRUE(data->MakeActDocuments(onId, offId)) << messages.join(QLatin1Char('|')).toStdString();
    // A formula error could be shown in a box and still let the run succeed, so the boxes are
    // checked as well.
    EXPECT_TRUE((*boxes)->texts().isEmpty()) << (*boxes)->texts().join(QLatin1Char('|')).toStdString();
    // Gives each row as one text: article, quantity, unit price, total, receiving cost and leaving
    // cost, with a dash for NULL. NULL and 0 are thus told apart.
    const auto docRows = [&](int headId) {
        QStringList out;
        for (const QVariantList &r : rows(QStringLiteral("SELECT TRIM(ART_ID), KOGUS, HIND_VAL, KOKKU_VAL, "
                                                         "SOETUS_SISSE, SOETUS_VALJA FROM L_DOK_READ WHERE "
                                                         "L_DOK_HEAD_ID = %1 ORDER BY ART_ID")
                                              .arg(headId))) {
            QStringList t { r[0].toString() };
            for (int i = 1; i < r.size(); ++i)
                t << (r[i].isNull() ? QStringLiteral("-") : QString::number(r[i].toDouble()));
            out << t.join(QLatin1Char(' '));
        }
        return out;
    };
    // Out: the book quantity at its unit cost, the row's whole cost leaving.
    EXPECT_EQ(docRows(offId), (QStringList { "A 12 2.5 30 - 30", "B 4 1.1 4.4 - 4.4" }));
    // In: the counted quantity at the assigned unit cost.
    EXPECT_EQ(docRows(onId), (QStringList { "A 10 2.75 27.5 2.75 -", "B 5 1.2 6 1.2 -" }));
}

// The single document carries the surplus of A and the shortage of B, and the head record names it
// in both columns. If only one difference exists, only the column for that side is filled.
TEST_F(StockCountDocs, OneKindForBothDifferencesIsOneDocumentNamedTwice)
{
    useKinds("SISSE", "SISSE", "", "");
    move(11, "A", 12, 2, "2026-01-10");
    move(11, "B", 4, 1, "2026-01-10");
    newAct(801, 11, 1);
    addRow(8011, 801, "A", 14);
    addRow(8012, 801, "B", 1);
    auto data = open(801);
    ASSERT_TRUE(data->ConfirmCount());
    const auto ids
        = rows(QStringLiteral("SELECT YLE_L_DOK_ID, PUUDU_L_DOK_ID FROM INV_PAIS WHERE INV_PAIS_ID = 801"))
              .value(0);
    ASSERT_EQ(ids.size(), 2);
    EXPECT_GT(ids[0].toInt(), 0);
    EXPECT_EQ(ids[0].toInt(), ids[1].toInt());
    EXPECT_EQ(
        value(QStringLiteral("SELECT SELGITUS FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(ids[0].toInt()))
            .toString(),
        QStringLiteral("Inventuur 'Loendus 801'"));
    // One incoming document changes both: plus 2 for A and minus 3 for B.
    EXPECT_NEAR(stock(11, "A"), 14, 1e-9);
    EXPECT_NEAR(stock(11, "B"), 1, 1e-9);

    // Only a shortage: the one document is the shortage document.
    move(12, "A", 2, 2, "2026-01-10");
    newAct(802, 12, 1);
    addRow(8021, 802, "A", 1);
    auto second = open(802);
    ASSERT_TRUE(second->ConfirmCount());
    const auto only
        = rows(QStringLiteral("SELECT YLE_L_DOK_ID, PUUDU_L_DOK_ID FROM INV_PAIS WHERE INV_PAIS_ID = 802"))
              .value(0);
    ASSERT_EQ(only.size(), 2);
    EXPECT_TRUE(only[0].isNull());
    EXPECT_GT(only[1].toInt(), 0);
}

// The surplus document with SISSE can be made and the shortage document fails, so the first one
// has to be taken back. VIGANE fails after confirming, at the posting. TYHI fails earlier, as the
// trigger deletes the new head at once. Afterwards the act must be as open as before, both in the
// database and in the module.
TEST_F(StockCountDocs, AShortageDocumentThatFailsLeavesTheActOpenAndTheStockAsItWas)
{
    const struct {
        const char *puudu;
        int ladu;
        const char *message;
    } cases[] = {
        { "VIGANE", 13, "DOKUMENT ON KINNITATUD, KANNE EBAÕNNESTUS" },
        { "TYHI", 17, "Viga laodokumendi moodustamisel (-4)" },
    };
    int act = 900;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.puudu);
        ++act;
        useKinds("SISSE", c.puudu, "", "");
        move(c.ladu, "A", 12, 2, "2026-01-10");
        move(c.ladu, "B", 4, 1, "2026-01-10");
        newAct(act, c.ladu, 1);
        addRow(act * 10 + 1, act, "A", 14);
        addRow(act * 10 + 2, act, "B", 1);
        auto data = open(act);
        try {
            data->ConfirmCount();
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.message));
        }
        // Read from the database, to see that neither the state nor a document number was left on
        // the act.
        const auto head
            = rows(QStringLiteral("SELECT KINNITATUD, YLE_L_DOK_ID, PUUDU_L_DOK_ID FROM INV_PAIS WHERE "
                                  "INV_PAIS_ID = %1")
                       .arg(act))
                  .value(0);
        ASSERT_EQ(head.size(), 3);
        EXPECT_EQ(head[0].toInt(), 0);
        EXPECT_TRUE(head[1].isNull());
        EXPECT_TRUE(head[2].isNull());
        // The module's own copy of the head must agree. A copy already set to confirmed would make
        // the second attempt below be refused.
        EXPECT_EQ(data->quInvPais.FieldByName(QStringLiteral("KINNITATUD"))->AsInteger(), 0);
        EXPECT_NEAR(stock(c.ladu, "A"), 12, 1e-9);
        EXPECT_NEAR(stock(c.ladu, "B"), 4, 1e-9);
        EXPECT_EQ(liveDocuments(QStringLiteral("Inventuur 'Loendus %1'%").arg(act)), 0);
        (*boxes)->clearShown();

        // Mended, it confirms once.
        useKinds("SISSE", "VALJA", "", "");
        // The same module is used again after the error. The stock of 14 and 1 shows each
        // difference posted once.
        ASSERT_TRUE(data->ConfirmCount());
        EXPECT_NEAR(stock(c.ladu, "A"), 14, 1e-9);
        EXPECT_NEAR(stock(c.ladu, "B"), 1, 1e-9);
    }
}

// Two acts share warehouse 14, 1001 for confirming and 1002 for acting. Every attempt in the test
// ends in a No, an error or a refusal, so the stock of 2 must stand at the end.
TEST_F(StockCountDocs, RefusalsAndKindErrorsChangeNothing)
{
    move(14, "A", 2, 2, "2026-01-10");
    newAct(1001, 14, 1);
    addRow(10011, 1001, "A", 3);
    newAct(1002, 14, 2);
    addRow(10021, 1002, "A", 3, "2");

    // The questions: No to either ends it.
    useKinds("SISSE", "VALJA", "SISSE", "VALJA");
    // The uncounted row brings up the first question and the counted article without a price,
    // added below, the second. Both rows stay on the act for the cases that follow.
    addRow(10012, 1001, "B", -1);
    companySql(QStringLiteral(
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('UUS', 'Uus', 'tk', 1)"));
    addRow(10013, 1001, "UUS", 1); // counted, no price
    {
        auto data = open(1001);
        (*boxes)->answer(ui::mrNo);
        EXPECT_FALSE(data->ConfirmCount());
        (*boxes)->answer(ui::mrYes).answer(ui::mrNo);
        // The first No ended the run before the price question. This second try gets past the
        // first question and stops at the next, which makes three texts in all.
        EXPECT_FALSE(data->ConfirmCount());
        EXPECT_EQ((*boxes)->texts(),
            (QStringList { "Osad artiklid on loendamata, kas ikka soovite inventuuri kinnitada?",
                "Osad artiklid on loendamata, kas ikka soovite inventuuri kinnitada?",
                "Osadel artiklitel puudub soetushind, kas ikka soovite inventuuri kinnitada?" }));
        (*boxes)->clearShown();
    }

    // Each case has one kind wrong, either not flagged or flagged as MUU, which has no warehouse
    // description. The other kind of the pair is good, so the error can name only the faulty role.
    // The act number also picks the call to make.
    const struct {
        const char *name;
        const char *yle, *puudu, *peale, *maha;
        int act;
        const char *error;
    } cases[] = {
        { "no surplus kind", "", "VALJA", "", "", 1001, "Inventuuri ülejäägi tehinguliik määramata" },
        { "surplus kind undescribed", "MUU", "VALJA", "", "", 1001,
            "Puudub inventuuri ülejäägi tehinguliigi kirjeldus" },
        { "no write-on kind", "", "", "", "VALJA", 1002, "Pealekandmise akti tehinguliik määramata" },
        { "write-on kind undescribed", "", "", "MUU", "VALJA", 1002,
            "Puudub pealekandmise akti tehinguliigi kirjeldus" },
        { "no write-off kind", "", "", "SISSE", "", 1002, "Mahakandmise akti tehinguliik määramata" },
        { "write-off kind undescribed", "", "", "SISSE", "MUU", 1002,
            "Puudub mahakandmise akti tehinguliigi kirjeldus" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        useKinds(c.yle, c.puudu, c.peale, c.maha);
        auto data = open(c.act);
        int onId = 0, offId = 0;
        try {
            // Act 1001 still has the rows that raise both questions. Yes is scripted for each, so
            // that neither ends the run in place of the kind error.
            if (c.act == 1001) {
                (*boxes)->answer(ui::mrYes).answer(ui::mrYes);
                data->ConfirmCount();
            } else {
                data->MakeActDocuments(onId, offId);
            }
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QString::fromUtf8(c.error));
        }
        (*boxes)->clearShown();
    }
    // The underscore stands for any one character in LIKE, so the pattern takes in both acts, 1001
    // and 1002.
    EXPECT_EQ(liveDocuments(QStringLiteral("Inventuur 'Loendus 100_'%")), 0);
    EXPECT_NEAR(stock(14, "A"), 2, 1e-9);

    // Finished and cancelled acts are refused with their messages.
    const struct {
        int state;
        const char *confirm, *act;
    } states[] = {
        { 1, "Inventuuri lugemisakt on juba kinnitatud !", "Inventuuri lugemisakt on juba kinnitatud!" },
        { 2, "Inventuuri lugemisakt on tühistatud !", "Inventuuri lugemisakt on tühistatud!" },
    };
    for (const auto &s : states) {
        SCOPED_TRACE(s.state);
        // Sets both acts to the finished state and then to the cancelled one, 2. The kinds are
        // still those of the last case above.
        companySql(QStringLiteral("UPDATE INV_PAIS SET KINNITATUD = %1 WHERE INV_PAIS_ID IN (1001, 1002)")
                       .arg(s.state));
        messages.clear();
        EXPECT_FALSE(open(1001)->ConfirmCount());
        int onId = 0, offId = 0;
        EXPECT_FALSE(open(1002)->MakeActDocuments(onId, offId));
        // The two texts differ by the space before the exclamation mark, depending on the call,
        // and are compared exactly.
        EXPECT_EQ(messages, (QStringList { QString::fromUtf8(s.confirm), QString::fromUtf8(s.act) }));
    }
    // The refusal comes before any question, although act 1001 still has rows that would raise
    // them.
    EXPECT_TRUE((*boxes)->shown().empty());
}

// The first part fixes the tolerance of IsZeroAmount: 1e-12 on either side still counts as zero
// and 2e-12 does not. The second part checks the text shown for the two end values of the
// shelf-life ranges.
TEST_F(StockCountDocs, ZeroAndTheEndsOfTheShelfLifeScaleAreExact)
{
    const struct {
        double value;
        bool zero;
    } amounts[] = { { 0, true }, { 1e-12, true }, { -1e-12, true }, { 2e-12, false }, { -2e-12, false },
        { 0.0001, false } };
    for (const auto &a : amounts)
        EXPECT_EQ(TdmInvAktData::IsZeroAmount(a.value), a.zero) << a.value;

    // The act has no rows. It is there only because the module needs an act to be opened on.
    newAct(1101, 15, 2);
    auto data = open(1101);
    db::MemTable &ranges = data->tamSuhtSailivusKoef;
    ranges.Open();
    const struct {
        double from, to;
        const char *fromText, *toText;
    } bounds[] = {
        { -10000000.0, 10000000.0, "min", "max" },
        { -9999999.0, 9999999.0, "-9999999", "9999999" },
        // The words belong to their own ends only.
        { 10000000.0 - 1, 10000000.0, "9999999", "max" },
    };
    for (const auto &b : bounds) {
        ranges.Append();
        ranges.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setAsFloat(b.from);
        ranges.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setAsFloat(b.to);
        ranges.FieldByName(QStringLiteral("Koef"))->setAsFloat(1);
        ranges.Post();
        // Finds the row just posted by its lower bound, which differs in all three ranges. The
        // bounds are whole numbers that a double holds exactly, so looking them up by equality
        // works.
        ASSERT_TRUE(ranges.Locate(QStringLiteral("SuhtSailivusAlates"), b.from));
        EXPECT_EQ(
            ranges.FieldByName(QStringLiteral("SuhtSailivusAlates"))->Text(), QLatin1String(b.fromText));
        EXPECT_EQ(ranges.FieldByName(QStringLiteral("SuhtSailivusKuni"))->Text(), QLatin1String(b.toText));
    }
}

} // namespace
} // namespace invaktdocstest
