// The warehouse document module on a small company: binding a kind, a new
// document with its rows as a generator makes it, the rules of saving head
// and rows, the row totals, an edit and its cancel, deleting whole or not at
// all (with the document's subledger rows), merging rows, the result texts
// and the datasets of the description groups.

#include "common/dbcore/preferences.h"
#include "common/docdesc/builtinforms.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/docdep.h"
#include "common/journal/kanneprogram.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/terms.h"
#include "common/printdata/descprovider.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/docrouter.h"

#include <QBuffer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace ldokmoduletest
{
namespace
{

// The VAT rows the built-in sales form sums from the rows by rate, with
// the head's id its statement reads.
void UseBuiltInVat(LDokForm &form, TGridDesc &vat)
{
    LDokForm sales;
    sales.MakeDefault(kWarehouseFormSales);
    vat.SQL = sales.FindGrid(QStringLiteral("L_DOK_KM"))->SQL;
    form.DefineControl(QStringLiteral("L_DOK_HEAD_ID"), QStringLiteral("Id"), QStringLiteral("L_DOK_HEAD_ID"),
        false, false, false, QString(), false);
}

// The sales kind MYYK posts at once and is an Intrastat transaction; the
// purchase kind OST makes no entry. Their forms (700, 710) and the sales
// kind's posting description (800) are stored by the suite.
class LDokModule : public companytest::MasterDataSuite<LDokModule>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("LDMOD"),
            .file = QStringLiteral("ldmod.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, ON_INTRASTAT_TEHING, ISTAT_TEH_LIIK_KOOD) "
                "VALUES ('MYYK', 'Müügiarve', 'ARVE', 1, 700, 2, 800, 2, 1, 1, '11')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA) VALUES ('OST', 'Ostuarve', 'ARVE', 1, 710, 2)",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (22, 22, 'Käibemaks 22%', '22')",
                "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD) VALUES (9, 9, 'Käibemaks 9%', '9')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, YHIKU_NETOKAAL, "
                "YHIKU_BRUTOKAAL) VALUES ('LAUD', 'Voodrilaud', 'm', 1, 1, 2, 3)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, LISAKULU_OPT) "
                "VALUES ('VEDU', 'Transport', 'tk', 0, 1, 1)",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, ON_AKTIIVNE, ART_KMS_ERI) "
                "VALUES ('VANAR', 'Vanaraud', 'kg', 1, 1, 4)",
                "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Poeladu')",
            } });
    }

protected:
    // The warehouse program for one test; its end puts the finance program
    // back and drops the preferences the test set.
    [[nodiscard]] static auto inWarehouseProgram()
    {
        kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
        return rtl::onScopeExit([] {
            kanne::SetProgramKind(kanne::TProgramKind::Finance);
            ProgramPreferences().reset();
        });
    }
    // The sales kind's form becomes the one whose head totals its rows.
    void storeTotalsForm();

    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        store(700, form(true));
        store(710, form(false));
        ContDesc posting;
        posting.Name = QStringLiteral("Müük");
        storePosting(800, posting.SaveToBytes());
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    void TearDown() override
    {
        // No step of the module asks or tells the user anything here.
        for (const auto &box : (*boxes)->shown())
            ADD_FAILURE() << "box: " << box.text.toStdString();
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
        module.reset();
        finder.reset();
        MasterDataSuite::closing();
    }

    // The sales form: a reference number that its formula would always
    // recompute, a prepayment percentage computed once, computed VAT rows
    // and extra costs shown. The purchase form keeps its VAT rows and shows
    // no extra costs.
    static QByteArray form(bool sales)
    {
        LDokForm f;
        f.MuudabLadu = !sales;
        f.MuudabBronni = sales;
        f.TahabLaekumist = sales;
        f.TahabTasumist = !sales;
        f.Ymarda = sales;
        if (sales) {
            f.DefineControl(QStringLiteral("VIITENUMBER"), QStringLiteral("Viitenumber"),
                 QStringLiteral("VIITENUMBER"), true, true, true, QStringLiteral("999"), false)
                ->AutoCalc
                = true;
            f.DefineControl(QStringLiteral("ETTEMAKSU_PROTSENT"), QStringLiteral("Ettemaks"),
                 QStringLiteral("ETTEMAKSU_PROTSENT"), true, true, true, QStringLiteral("10"), false)
                ->AutoCalc
                = true;
        }
        TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        rows->DefineColumn(QStringLiteral("HIND_VAL"), QStringLiteral("Hind"), QStringLiteral("HIND_VAL"),
            true, true, kAlignRight, 64, true, QString(), false);
        // A row's formula, reading the row's other columns.
        if (sales) {
            rows->DefineColumn(QStringLiteral("KOGUS"), QStringLiteral("Kogus"), QStringLiteral("KOGUS"),
                true, true, kAlignRight, 64, true, QString(), false);
            rows->DefineColumn(QStringLiteral("KOKKU_VAL"), QStringLiteral("Summa"),
                QStringLiteral("KOKKU_VAL"), true, false, kAlignRight, 64, true,
                QStringLiteral("KOGUS * HIND_VAL"), false);
        }
        TGridDesc *km = f.DefineGrid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"));
        km->GridIsVisible = true;
        if (sales) {
            UseBuiltInVat(f, *km);
            f.DefineGrid(QStringLiteral("Lisakulud"), QStringLiteral("L_LISA_KULUD"))->GridIsVisible = true;
        }
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    void store(int id, const QByteArray &content)
    {
        write(QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                             "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"),
            id, content);
    }
    void storePosting(int id, const QByteArray &content)
    {
        write(QStringLiteral("UPDATE OR INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU, LAST_MOD) "
                             "VALUES (:ID, 'Müük', :SISU, CURRENT_TIMESTAMP) MATCHING (KONT_ID)"),
            id, content);
    }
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

    TdmLDokDesktop &make()
    {
        module = std::make_unique<TdmLDokDesktop>(*dm, *md);
        return *module;
    }
    // A value read in the module's own transaction, beside what it has not
    // committed.
    QVariant inModule(const QString &sql)
    {
        db::SqlStatement q(&module->trKanne);
        q.setSQL(sql);
        q.ExecQuery();
        const QVariant v = q.Eof() ? QVariant() : q.Value(0);
        q.Close();
        return v;
    }
    db::Field &head(const char *name) { return *module->quLDokHead.FieldByName(QLatin1String(name)); }
    db::Field &row(const char *name) { return *module->quLDokRead.FieldByName(QLatin1String(name)); }
    void appendRow(const char *art, double kogus)
    {
        db::Query &r = module->quLDokRead;
        r.Append();
        row("ART_ID").setAsString(QLatin1String(art));
        row("KOGUS").setAsFloat(kogus);
        r.Post();
    }
    // The first output of a procedure, committed.
    int procedure(const QString &sql)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(sql);
        q.ExecQuery();
        const int result = q.FieldCount() > 0 ? q.AsInteger(0) : 0;
        q.Close();
        tr.Commit();
        return result;
    }
    // A purchase with one row of LAUD, confirmed in the database and closed.
    int validPurchase()
    {
        TdmLDokDesktop &m = make();
        const int id = m.CreateLDok(QStringLiteral("OST"));
        head("PART_ID").setAsInteger(900);
        head("SIHT_LADU").setAsInteger(1);
        appendRow("LAUD", 4);
        EXPECT_EQ(m.CloseLDok(), 0);
        EXPECT_EQ(procedure(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(%1)").arg(id)), 0);
        return id;
    }
    int stateOf(int id)
    {
        return value(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(id)).toInt();
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLDokDesktop> module;
};

TEST_F(LDokModule, AKindIsBoundWithTheFlagsOfItsFormOrRefusedBeforeAnythingIsWritten)
{
    TdmLDokDesktop &m = make();
    m.SetTehLiik(QStringLiteral(" OST "));
    EXPECT_EQ(m.DokTyypKood, "ARVE");
    EXPECT_EQ(m.TehLiikKood, "OST");
    EXPECT_EQ(
        std::vector<bool>({ m.MuudabLadu, m.MuudabBronni, m.TahabLaekumist, m.TahabTasumist, m.Ymarda }),
        std::vector<bool>({ true, false, false, true, false }));
    EXPECT_FALSE(m.KonteeriKohe);
    EXPECT_EQ(m.Konteering, nullptr);

    m.SetTehLiik(QStringLiteral("MYYK"));
    EXPECT_EQ(
        std::vector<bool>({ m.MuudabLadu, m.MuudabBronni, m.TahabLaekumist, m.TahabTasumist, m.Ymarda }),
        std::vector<bool>({ false, true, true, false, true }));
    EXPECT_TRUE(m.KonteeriKohe);
    ASSERT_NE(m.Konteering, nullptr);
    EXPECT_EQ(m.Konteering->Name, "Müük");

    const QVariant heads = value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD"));
    try {
        m.CreateLDok(QStringLiteral("PUUDUB"));
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), "Puudub tehinguliigi 'PUUDUB' kirjeldus");
    }
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD")), heads);
    EXPECT_EQ(m.TehLiikKood, "MYYK"); // the kind bound before stays
}

TEST_F(LDokModule, TheGroupsOfADescriptionNameTheirDataSets)
{
    TdmLDokDesktop &m = make();
    TGridDesc withSql, without;
    withSql.SQL << QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    struct Case {
        const char *name;
        const TGridDesc *grid;
        db::DataSet *expected;
    } cases[] = {
        { "", nullptr, &m.quLDokHead },
        { "  L_DOK_READ ", nullptr, &m.quLDokRead },
        { "L_DOK_KM", &withSql, &m.quKMStatic },
        { "L_DOK_KM", &without, &m.quLDokKM },
        { "L_DOK_KM", nullptr, &m.quLDokKM },
        { "L_LISA_KULUD", nullptr, &m.quLDokLisa },
        { "L_DOK_SALDOD", nullptr, nullptr },
        { "KANDE_READ", nullptr, nullptr },
    };
    for (const Case &c : cases)
        EXPECT_EQ(m.GetGroupDataSet(QLatin1String(c.name), c.grid), c.expected) << c.name;
}

// What a new document's formulas and its entry gave the head waits for the
// head's next save; a save, a cancel of the head's edit and a close each
// store it.
TEST_F(LDokModule, ANewHeadsFormulaValuesAndEntryReachTheStoredHeadByItsNextSaveOrCancel)
{
    const std::function<void(TdmLDokDesktop &)> steps[] = {
        [](TdmLDokDesktop &m) { m.quLDokHead.Post(); },
        [](TdmLDokDesktop &m) { m.quLDokHead.Cancel(); },
        [](TdmLDokDesktop &m) { ASSERT_EQ(m.CloseLDok(), 0); },
    };
    int step = 0;
    for (const auto &finish : steps) {
        TdmLDokDesktop &m = make();
        const int id = m.CreateLDok(QStringLiteral("MYYK"));
        ASSERT_GT(id, 0);
        const int kanne = head("KANDE_HEAD_ID").AsInteger();
        ASSERT_GT(kanne, 0);
        finish(m);
        const auto stored = [&](const char *column) {
            return value(QStringLiteral("SELECT %1 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %2")
                             .arg(QLatin1String(column))
                             .arg(id));
        };
        if (m.trKanne.Active()) m.trKanne.Commit();
        EXPECT_EQ(stored("KANDE_HEAD_ID").toInt(), kanne) << step;
        EXPECT_EQ(stored("ETTEMAKSU_PROTSENT").toDouble(), 10) << step;
        ++step;
    }
}

TEST_F(LDokModule, AGeneratorsNewDocumentCarriesItsKindAndEntryAndItsRowsTheHeadsCopies)
{
    TdmLDokDesktop &m = make();
    const int id = m.CreateLDok(QStringLiteral("MYYK"), QStringLiteral("RF77"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(m.OpenHeadId, id);
    EXPECT_EQ(m.GetLDokState(), 5);
    EXPECT_TRUE(m.quLDokHead.Editing());
    // Committed when the document was made: the kind, its flags and the
    // Intrastat kind; the fixed reference number outlived its formula,
    // which another field's formula shows to have run.
    const auto committed = [&](const char *column) {
        return value(QStringLiteral("SELECT %1 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %2")
                         .arg(QLatin1String(column))
                         .arg(id));
    };
    EXPECT_EQ(committed("TEH_LIIK_KOOD").toString().trimmed(), "MYYK");
    EXPECT_EQ(committed("DOK_TYYP_KOOD").toString().trimmed(), "ARVE");
    for (const auto &[flag, on] : std::initializer_list<std::pair<const char *, int>> { { "MUUDAB_LADU", 0 },
             { "MUUDAB_BRONNI", 1 }, { "TAHAB_LAEKUMIST", 1 }, { "TAHAB_TASUMIST", 0 }, { "YMARDA", 1 } })
        EXPECT_EQ(committed(flag).toInt(), on) << flag;
    EXPECT_EQ(committed("ISTAT_TEH_LIIK_KOOD").toString(), "11");
    EXPECT_EQ(head("VIITENUMBER").AsString(), "RF77");
    EXPECT_FALSE(head("VIITENUMBER").ReadOnly);
    EXPECT_EQ(head("ETTEMAKSU_PROTSENT").AsFloat(), 10);
    // The kind posts at once: the new entry is open and linked.
    EXPECT_TRUE(m.KanneSeotud);
    const int kanne = head("KANDE_HEAD_ID").AsInteger();
    ASSERT_GT(kanne, 0);
    EXPECT_EQ(m.CurrentHeadId(), kanne);
    EXPECT_EQ(
        inModule(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(kanne)).toInt(), 5);

    // A typed change of the head, then its first row: the head is written
    // before the row.
    head("PART_ID").setAsInteger(900);
    head("LAHTE_LADU").setAsInteger(1);
    head("L_DOK_KIRJELDUS1").setAsString(QStringLiteral("   "));
    head("L_DOK_KIRJELDUS2").setAsString(QStringLiteral("Tarne kolmapäeval"));
    m.quLDokRead.Append();
    EXPECT_EQ(
        inModule(QStringLiteral("SELECT PART_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(id)).toInt(),
        900);
    EXPECT_TRUE(m.quLDokHead.Editing());
    row("ART_ID").setAsString(QStringLiteral("LAUD"));
    row("KOGUS").setAsFloat(7);
    row("KM_ID").setAsInteger(0);
    row("RIDA_PROJEKT_ID").setAsInteger(0);
    row("KOLBLIK_KUNI").setAsDateTime(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    m.quLDokRead.Post();
    // The article set by code brings its unit, which the rows' join shows.
    EXPECT_EQ(row("YHIK").AsString().trimmed(), "m");
    // A row that keeps its own source warehouse.
    m.quLDokRead.Append();
    row("ART_ID").setAsString(QStringLiteral("LAUD"));
    row("KOGUS").setAsFloat(1);
    row("LAHTE_LADU_ERINEV").setAsInteger(1);
    row("LAHTE_LADU").setAsInteger(2);
    m.quLDokRead.Post();
    // The head's warehouse changes and the first row is saved again.
    head("LAHTE_LADU").setAsInteger(2);
    m.quLDokHead.Post();
    m.quLDokHead.Edit();
    head("LAHTE_LADU").setAsInteger(1);
    m.quLDokHead.Post();
    m.quLDokRead.First();
    m.quLDokRead.Edit();
    row("KOGUS").setAsFloat(8);
    m.quLDokRead.Post();

    ASSERT_EQ(m.CloseLDok(), 0);
    EXPECT_EQ(m.OpenHeadId, 0);
    const QList<QVariantList> rows = this->rows(QStringLiteral(
        "SELECT KOGUS, KM_ID, RIDA_PROJEKT_ID, KOLBLIK_KUNI, PART_ID, LAHTE_LADU, MUUDAB_BRONNI, "
        "TAHAB_LAEKUMIST, MUUDAB_LADU FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1 ORDER BY REA_NR")
                                                    .arg(id));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toDouble(), 8);
    EXPECT_TRUE(rows[0][1].isNull());
    EXPECT_TRUE(rows[0][2].isNull());
    EXPECT_TRUE(rows[0][3].isNull());
    EXPECT_EQ(rows[0][4].toInt(), 900);
    EXPECT_EQ(rows[0][5].toInt(), 1);
    EXPECT_EQ(rows[0][6].toInt(), 1);
    EXPECT_EQ(rows[0][7].toInt(), 1);
    EXPECT_EQ(rows[0][8].toInt(), 0);
    EXPECT_EQ(rows[1][5].toInt(), 2); // its own warehouse
    const QList<QVariantList> texts = this->rows(
        QStringLiteral("SELECT L_DOK_KIRJELDUS1, L_DOK_KIRJELDUS2 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1")
            .arg(id));
    EXPECT_TRUE(texts[0][0].isNull());
    EXPECT_EQ(texts[0][1].toString(), "Tarne kolmapäeval");
}

// The sales form with the head's total worked out from the rows' sums.
QByteArray TotalsForm()
{
    LDokForm f;
    f.TahabLaekumist = true;
    f.DefineControl(QStringLiteral("KOIK_KOKKU_VAL"), QStringLiteral("Kokku"),
        QStringLiteral("KOIK_KOKKU_VAL"), true, false, true, QStringLiteral("SUM_KOKKU_VAL"), false);
    TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    for (const char *column : { "HIND_VAL", "KOGUS" })
        rows->DefineColumn(QLatin1String(column), QLatin1String(column), QLatin1String(column), true, true,
            kAlignRight, 64, true, QString(), false);
    rows->DefineColumn(QStringLiteral("KOKKU_VAL"), QStringLiteral("Summa"), QStringLiteral("KOKKU_VAL"),
        true, false, kAlignRight, 64, true, QStringLiteral("KOGUS * HIND_VAL"), false);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    f.SaveToStream(buffer);
    return buffer.data();
}

void LDokModule::storeTotalsForm()
{
    store(700, TotalsForm());
    warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
}

// The totals the rows give the head are written with the head's next save,
// not once per row; what is typed into the head still reaches the database
// before the next row, a cancel of it keeps the totals, and where every
// change is committed the stored head agrees with the stored rows after
// each of them, also while a program fills the rows.
TEST_F(LDokModule, TheRowsTotalsReachTheStoredHeadWithItsNextSaveOrAtOnceWhereEachChangeCommits)
{
    const auto reset = inWarehouseProgram();
    storeTotalsForm();
    for (const auto &[commitsEach, program] :
        { std::pair(false, false), std::pair(true, false), std::pair(true, true) }) {
        SCOPED_TRACE(commitsEach ? "committing each change" : "committing with the document");
        SCOPED_TRACE(program ? "a program filling the rows" : "typed");
        ProgramPreferences() = TPreferences {};
        ProgramPreferences()->CommitWarehouseDocuments = commitsEach;
        TdmLDokDesktop &m = make();
        const int id = m.CreateLDok(QStringLiteral("MYYK"));
        std::optional<warehouse::TProgramFill> filling;
        if (program) filling.emplace(m);
        const auto stored = [&](const char *column) {
            return inModule(QStringLiteral("SELECT %1 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %2")
                                .arg(QLatin1String(column))
                                .arg(id));
        };
        const auto committed = [&] {
            return value(
                QStringLiteral("SELECT KOIK_KOKKU_VAL FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(id))
                .toDouble();
        };
        const auto addRow = [&](double kogus, double hind) {
            m.quLDokRead.Append();
            row("ART_ID").setAsString(QStringLiteral("LAUD"));
            // A typed value the row's formula reads saves the row.
            row("HIND_VAL").setAsFloat(hind);
            if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
            row("KOGUS").setAsFloat(kogus);
            if (m.quLDokRead.Editing()) m.quLDokRead.Post();
        };
        head("PART_ID").setAsInteger(900);
        head("LAHTE_LADU").setAsInteger(1);
        addRow(2, 5);
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), 10);
        EXPECT_DOUBLE_EQ(stored("KOIK_KOKKU_VAL").toDouble(), commitsEach ? 10 : 0);
        EXPECT_DOUBLE_EQ(committed(), commitsEach ? 10 : 0);

        if (!m.quLDokHead.Editing()) m.quLDokHead.Edit();
        head("SELGITUS").setAsString(QStringLiteral("Kiire tarne"));
        addRow(1, 5);
        EXPECT_EQ(stored("SELGITUS").toString(), "Kiire tarne");
        EXPECT_DOUBLE_EQ(stored("KOIK_KOKKU_VAL").toDouble(), commitsEach ? 15 : 10);

        // A cancel takes back what was typed, not what the rows gave.
        addRow(1, 4);
        if (!m.quLDokHead.Editing()) m.quLDokHead.Edit();
        head("SELGITUS").setAsString(QStringLiteral("Ei saada"));
        m.quLDokHead.Cancel();
        EXPECT_EQ(head("SELGITUS").AsString(), "Kiire tarne");
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), 19);
        EXPECT_DOUBLE_EQ(stored("KOIK_KOKKU_VAL").toDouble(), 19);

        filling.reset();
        ASSERT_EQ(m.CloseLDok(), 0);
        EXPECT_DOUBLE_EQ(committed(), 19);
        module.reset();
    }
}

// A program filling a document's rows leaves what its rows give the head
// for the filling's end, past each row's post; a read through the
// document's values works it out at once, a row taken back leaves the
// stored rows' totals, and the head ends as where each change of the row
// reaches it.
TEST_F(LDokModule, AProgramsRowsGiveTheHeadTheirTotalsAtTheFillingsEndOrWhenTheyAreRead)
{
    const auto reset = inWarehouseProgram();
    storeTotalsForm();
    for (const bool program : { false, true }) {
        SCOPED_TRACE(program ? "a program filling it" : "typed");
        ProgramPreferences() = TPreferences {};
        TdmLDokDesktop &m = make();
        const int id = m.CreateLDok(QStringLiteral("MYYK"));
        head("PART_ID").setAsInteger(900);
        head("LAHTE_LADU").setAsInteger(1);
        std::optional<warehouse::TProgramFill> filling;
        if (program) filling.emplace(m);
        const auto fill = [&](double kogus, double hind) {
            m.quLDokRead.Append();
            row("ART_ID").setAsString(QStringLiteral("LAUD"));
            if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
            row("HIND_VAL").setAsFloat(hind);
            if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
            row("KOGUS").setAsFloat(kogus);
        };
        fill(2, 5);
        ASSERT_TRUE(m.quLDokRead.Editing());
        double read = 0;
        ASSERT_TRUE(m.DocDepNumber(QStringLiteral("KOIK_KOKKU_VAL"), read));
        EXPECT_DOUBLE_EQ(read, 10);
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), 10);
        m.quLDokRead.Post();
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), 10);

        fill(1, 4);
        m.quLDokRead.Cancel();
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), 10);
        fill(3, 1);
        m.quLDokRead.Post();
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), program ? 10 : 13);
        fill(1, 2);
        m.quLDokRead.Post();
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), program ? 10 : 15);
        ASSERT_TRUE(m.DocDepNumber(QStringLiteral("KOIK_KOKKU_VAL"), read));
        EXPECT_DOUBLE_EQ(read, 15);
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), 15);
        fill(2, 1);
        m.quLDokRead.Post();
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), program ? 15 : 17);
        filling.reset();
        EXPECT_DOUBLE_EQ(head("KOIK_KOKKU_VAL").AsFloat(), 17);
        ASSERT_EQ(m.CloseLDok(), 0);
        EXPECT_DOUBLE_EQ(
            value(QStringLiteral("SELECT KOIK_KOKKU_VAL FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(id))
                .toDouble(),
            17);
        module.reset();
    }
}

// The next document of a form keeps the form's graph: it starts from its
// own rows, and a form whose description was changed since, or whose field
// lost the graph's handler, is built anew.
TEST_F(LDokModule, TheNextDocumentOfAFormHasItsOwnFiguresAndAFormChangedSinceIsBuiltAnew)
{
    kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
    const auto reset = rtl::onScopeExit([] { kanne::SetProgramKind(kanne::TProgramKind::Finance); });
    store(700, TotalsForm());
    warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    TdmLDokDesktop &m = make();
    const auto document = [&](double kogus, double hind) {
        EXPECT_GT(m.CreateLDok(QStringLiteral("MYYK")), 0);
        head("PART_ID").setAsInteger(900);
        head("LAHTE_LADU").setAsInteger(1);
        m.quLDokRead.Append();
        row("ART_ID").setAsString(QStringLiteral("LAUD"));
        if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
        row("HIND_VAL").setAsFloat(hind);
        if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
        row("KOGUS").setAsFloat(kogus);
        m.quLDokRead.Post();
        return head("KOIK_KOKKU_VAL").AsFloat();
    };
    EXPECT_DOUBLE_EQ(document(2, 5), 10);
    const DocDep *graph = m.GetDocDep();
    EXPECT_DOUBLE_EQ(document(1, 3), 3);
    EXPECT_EQ(m.GetDocDep(), graph);
    ASSERT_NE(m.Form()->FindControl(QStringLiteral("KOIK_KOKKU_VAL")), nullptr);
    m.Form()->FindControl(QStringLiteral("KOIK_KOKKU_VAL"))->CalcFormula
        = QStringLiteral("SUM_KOKKU_VAL * 2");
    EXPECT_DOUBLE_EQ(document(1, 3), 6);
    // A field whose handler was taken away is bound anew.
    m.quLDokRead.FieldByName(QStringLiteral("KOGUS"))->OnChange = {};
    EXPECT_DOUBLE_EQ(document(2, 3), 12);
    EXPECT_EQ(m.CloseLDok(), 0);
}

// The head's and the rows' statements are made of the columns of each
// opening: one with fewer columns writes those alone, and the next with
// all of them writes them all again.
TEST_F(LDokModule, EachOpeningsStatementsNameTheColumnsItHas)
{
    TdmLDokDesktop &m = make();
    const int headId = m.CreateLDok(QStringLiteral("MYYK"));
    ASSERT_GT(headId, 0);
    EXPECT_EQ(m.CloseLDok(), 0);
    const struct {
        db::Query *query;
        const char *narrow, *kept, *dropped;
    } cases[] = {
        { &m.quLDokHead,
            "SELECT L_DOK_HEAD_ID, DOK_NR, PART_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = :L_DOK_HEAD_ID",
            "PART_ID", "LAHTE_LADU" },
        { &m.quLDokRead,
            "SELECT L_DOK_READ_ID, L_DOK_HEAD_ID, KOGUS FROM L_DOK_READ WHERE L_DOK_HEAD_ID = :L_DOK_HEAD_ID",
            "KOGUS", "HIND_VAL" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.narrow);
        ASSERT_EQ(m.OpenLDok(headId), 0);
        const QString whole = c.query->sqlText();
        const auto names = [&](const char *column) {
            const QString name = QLatin1String(column);
            return c.query->Update.ModifySQL.contains(name) && c.query->Update.InsertSQL.contains(name);
        };
        EXPECT_TRUE(names(c.kept));
        EXPECT_TRUE(names(c.dropped));
        // The form's graph keeps its nodes on the fields of the whole
        // select, most of which this opening lets go: the next opening
        // binds a graph anew without touching them.
        c.query->Close();
        c.query->setSQL(QLatin1String(c.narrow));
        c.query->ParamByName(QStringLiteral("L_DOK_HEAD_ID")).setValue(headId);
        c.query->Open();
        EXPECT_TRUE(names(c.kept));
        EXPECT_FALSE(c.query->Update.ModifySQL.contains(QLatin1String(c.dropped)));
        EXPECT_FALSE(c.query->Update.InsertSQL.contains(QLatin1String(c.dropped)));
        c.query->Close();
        c.query->setSQL(whole);
        EXPECT_EQ(m.CloseLDok(), 0);
        ASSERT_EQ(m.OpenLDok(headId), 0);
        EXPECT_TRUE(names(c.kept));
        EXPECT_TRUE(names(c.dropped));
        EXPECT_EQ(m.CloseLDok(), 0);
    }
}

// A new document's head brings the change counters: the lookups and the
// settings changed elsewhere since the last document are read again with
// the next, and nothing is read again while neither counter moved.
TEST_F(LDokModule, ANewDocumentReadsAgainWhatChangedElsewhereSinceTheLastOne)
{
    TdmLDokDesktop &m = make();
    const auto cleanUp = rtl::onScopeExit([] {
        companySql(QStringLiteral("DELETE FROM MAKSE_T WHERE MAKSE_T_ID IN (42, 43)"));
        companySql(
            QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'ARTIKKEL_LADUSTATUD_DEFAULT'"));
    });
    const auto newDocument = [&] {
        ASSERT_GT(m.CreateLDok(QStringLiteral("MYYK")), 0);
        EXPECT_EQ(m.CloseLDok(), 0);
    };
    const auto termCached = [this](int id) { return md->Terms->PaymentTerms->FindObject(id) != nullptr; };

    companySql(QStringLiteral("INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (42, '14 päeva', 14)"));
    newDocument();
    EXPECT_TRUE(termCached(42));

    // What a reload would restore is spoilt: a document that reloads
    // nothing leaves it spoilt.
    md->Terms->PaymentTerms->Clear();
    md->Articles->DefaultStocked = 7;
    newDocument();
    EXPECT_FALSE(termCached(42));
    EXPECT_EQ(md->Articles->DefaultStocked, 7);

    companySql(QStringLiteral("INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (43, '30 päeva', 30)"));
    newDocument();
    EXPECT_TRUE(termCached(42));
    EXPECT_TRUE(termCached(43));
    EXPECT_EQ(md->Articles->DefaultStocked, 7);

    companySql(QStringLiteral(
        "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) VALUES ('ARTIKKEL_LADUSTATUD_DEFAULT', 0)"));
    newDocument();
    EXPECT_EQ(md->Articles->DefaultStocked, 0);
}

// The row formulas of a form that names the article and reckons the sum.
QByteArray RowFormulasForm()
{
    LDokForm f;
    f.TahabLaekumist = true;
    f.DefineControl(QStringLiteral("KOIK_KOKKU_VAL"), QStringLiteral("Kokku"),
        QStringLiteral("KOIK_KOKKU_VAL"), true, false, true, QStringLiteral("SUM_KOKKU_VAL"), false);
    TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    const struct {
        const char *column, *formula;
    } columns[] = { { "ART_ID", "" }, { "LISASTR", "$ART_NIMI(ART_ID)" }, { "HIND_VAL", "" }, { "KOGUS", "" },
        { "KOKKU_VAL", "KOGUS * HIND_VAL" } };
    for (const auto &c : columns)
        rows->DefineColumn(QLatin1String(c.column), QLatin1String(c.column), QLatin1String(c.column), true,
            true, kAlignRight, 64, true, QLatin1String(c.formula), false);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    f.SaveToStream(buffer);
    return buffer.data();
}

// A program's new row has its formulas worked out once, before it is
// stored, however its fields follow each other: the rows and the head end
// as the same fields typed in that order leave them, a read through the
// document's values works the row out at once, and a row taken back leaves
// nothing of its formulas to the next.
TEST_F(LDokModule, AProgramsNewRowIsWorkedOutOnceAndStoredAsTypedFieldsLeaveIt)
{
    const auto reset = inWarehouseProgram();
    store(700, RowFormulasForm());
    warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    ProgramPreferences() = TPreferences {};
    struct Step {
        const char *field; // "+" a new row, "post", "cancel"
        QVariant value;
    };
    const QVariant none;
    const struct {
        const char *name;
        std::vector<Step> steps;
    } cases[] = {
        { "article, quantity, price",
            { { "+", none }, { "ART_ID", "LAUD" }, { "KOGUS", 3 }, { "HIND_VAL", 2.5 }, { "post", none } } },
        { "article, price, quantity",
            { { "+", none }, { "ART_ID", "VEDU" }, { "HIND_VAL", 4 }, { "KOGUS", 2 }, { "post", none } } },
        { "a typed name after the article stays",
            { { "+", none }, { "ART_ID", "LAUD" }, { "LISASTR", "Oma nimi" }, { "KOGUS", 1 },
                { "HIND_VAL", 1 }, { "post", none } } },
        { "the article after a typed name names the row",
            { { "+", none }, { "LISASTR", "Oma nimi" }, { "ART_ID", "LAUD" }, { "KOGUS", 1 },
                { "HIND_VAL", 1 }, { "post", none } } },
        { "a row taken back, then the next",
            { { "+", none }, { "ART_ID", "LAUD" }, { "KOGUS", 5 }, { "cancel", none }, { "+", none },
                { "ART_ID", "VEDU" }, { "KOGUS", 2 }, { "HIND_VAL", 3 }, { "post", none } } },
        { "the next row stores the one before",
            { { "+", none }, { "ART_ID", "LAUD" }, { "KOGUS", 2 }, { "HIND_VAL", 2 }, { "+", none },
                { "ART_ID", "VEDU" }, { "KOGUS", 1 }, { "HIND_VAL", 7 }, { "post", none } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList results;
        for (const bool program : { false, true }) {
            TdmLDokDesktop &m = make();
            const int id = m.CreateLDok(QStringLiteral("MYYK"));
            head("PART_ID").setAsInteger(900);
            head("LAHTE_LADU").setAsInteger(1);
            db::Query &rows = m.quLDokRead;
            {
                std::optional<warehouse::TProgramFill> filling;
                if (program) filling.emplace(m);
                for (const Step &step : c.steps) {
                    const QLatin1String field(step.field);
                    if (field == QLatin1String("+")) {
                        rows.Append();
                    } else if (field == QLatin1String("post")) {
                        if (rows.Editing()) rows.Post();
                    } else if (field == QLatin1String("cancel")) {
                        rows.Cancel();
                    } else {
                        if (!rows.Editing()) rows.Edit();
                        rows.FieldByName(field)->setValue(step.value);
                    }
                }
                if (program && c.steps.size() > 3) {
                    // What the last row gives reads as it stands.
                    double sum = 0;
                    ASSERT_TRUE(m.DocDepNumber(QStringLiteral("KOKKU_VAL"), sum));
                    EXPECT_DOUBLE_EQ(sum, row("KOKKU_VAL").AsFloat());
                }
            }
            QString stored;
            for (int r = 0;; ++r) {
                const QVariant line
                    = inModule(QStringLiteral("SELECT TRIM(COALESCE(LISASTR, '')) || '/' || "
                                              "COALESCE(KOKKU_VAL, -1) FROM L_DOK_READ WHERE "
                                              "L_DOK_HEAD_ID = %1 ORDER BY L_DOK_READ_ID ROWS %2 TO %2")
                                   .arg(id)
                                   .arg(r + 1));
                if (!line.isValid()) break;
                stored += line.toString() + QLatin1Char(' ');
            }
            results << stored + QString::number(head("KOIK_KOKKU_VAL").AsFloat());
            ASSERT_EQ(m.CloseLDok(), 0);
            module.reset();
        }
        EXPECT_EQ(results[1].toStdString(), results[0].toStdString());
        EXPECT_FALSE(results[0].startsWith(QLatin1Char(' '))) << results[0].toStdString();
    }
}

// A program's filling ends on every way out, also a nested one's and an
// exception's: the head then follows each change of the row again. A
// filling left without an exception works out what a last row left in its
// edit gives the head; BatchMode alone lets nothing wait.
TEST_F(LDokModule, AProgramsFillingEndsOnEveryWayOutAndLeavesTheHeadAsItsRowsGiveIt)
{
    const auto reset = inWarehouseProgram();
    storeTotalsForm();
    ProgramPreferences() = TPreferences {};
    TdmLDokDesktop &m = make();
    m.CreateLDok(QStringLiteral("MYYK"));
    head("PART_ID").setAsInteger(900);
    head("LAHTE_LADU").setAsInteger(1);
    const auto fill = [&](double kogus, double hind) {
        m.quLDokRead.Append();
        row("ART_ID").setAsString(QStringLiteral("LAUD"));
        if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
        row("HIND_VAL").setAsFloat(hind);
        if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
        row("KOGUS").setAsFloat(kogus);
    };
    const auto total = [&] { return head("KOIK_KOKKU_VAL").AsFloat(); };

    {
        warehouse::TProgramFill outer(m);
        {
            warehouse::TProgramFill inner(m);
        }
        EXPECT_TRUE(m.ProgramFillsRows());
        fill(2, 5);
        EXPECT_DOUBLE_EQ(total(), 0) << "the head waits for the row";
    }
    EXPECT_FALSE(m.ProgramFillsRows());
    ASSERT_TRUE(m.quLDokRead.Editing());
    EXPECT_DOUBLE_EQ(total(), 10);
    m.quLDokRead.Post();

    try {
        warehouse::TProgramFill filling(m);
        fill(3, 1);
        throw EAppError(QStringLiteral("katkestatud"));
    } catch (const EAppError &) {
    }
    EXPECT_FALSE(m.ProgramFillsRows());
    m.quLDokRead.Cancel();
    EXPECT_DOUBLE_EQ(total(), 10);
    m.BatchMode = true;
    fill(1, 4);
    EXPECT_DOUBLE_EQ(total(), 14);
    m.BatchMode = false;
    m.quLDokRead.Post();
    EXPECT_DOUBLE_EQ(total(), 14);
    ASSERT_EQ(m.CloseLDok(), 0);
}

// A head whose fields follow each other: a rate from the warehouse, a sum
// from the rate and the partner, a share from the rate, a date copied.
QByteArray HeadFormulasForm()
{
    LDokForm f;
    f.TahabLaekumist = true;
    const struct {
        const char *field, *formula;
    } controls[] = { { "PART_ID", "" }, { "LAHTE_LADU", "" }, { "DOK_KUUP", "" },
        { "SOODUSTUS", "LAHTE_LADU * 3" }, { "YLD_KULUD_VAL", "SOODUSTUS * 2 + PART_ID" },
        { "ETTEMAKSU_PROTSENT", "SOODUSTUS + 1" }, { "MAKSUSTAMIS_KUUP", "DOK_KUUP" } };
    for (const auto &c : controls)
        f.DefineControl(QLatin1String(c.field), QLatin1String(c.field), QLatin1String(c.field), true, true,
            true, QLatin1String(c.formula), false);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    f.SaveToStream(buffer);
    return buffer.data();
}

// A program filling a new document's head has its fields' changes worked
// out together, at the head's post or a read through the document's values:
// the head, stored or taken back, ends as the same changes typed in that
// order leave it, a value set by hand over a formula the earlier changes
// reach included.
TEST_F(LDokModule, AProgramsChangesOfANewHeadEndAsTheSameChangesTyped)
{
    const auto reset = inWarehouseProgram();
    store(700, HeadFormulasForm());
    warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    ProgramPreferences() = TPreferences {};
    const QDate day(2026, 5, 4);
    struct Step {
        const char *field; // "read": YLD_KULUD_VAL through the document's values
        QVariant value;
    };
    const struct {
        const char *name;
        std::vector<Step> steps;
        bool cancel;
        double soodustus, yldKulud, ettemaks; // after a post; 0 not checked
    } cases[] = {
        { "three fields", { { "PART_ID", 900 }, { "LAHTE_LADU", 1 }, { "DOK_KUUP", day } }, false, 3, 906,
            4 },
        { "a reached formula set by hand", { { "LAHTE_LADU", 1 }, { "SOODUSTUS", 7 }, { "PART_ID", 900 } },
            false, 7, 914, 8 },
        { "a formula set by hand, then its source",
            { { "PART_ID", 900 }, { "SOODUSTUS", 7 }, { "LAHTE_LADU", 2 } }, false, 6, 912, 7 },
        { "read in between",
            { { "PART_ID", 900 }, { "LAHTE_LADU", 1 }, { "read", 906 }, { "LAHTE_LADU", 2 } }, false, 6, 912,
            7 },
        { "taken back", { { "LAHTE_LADU", 2 }, { "PART_ID", 900 }, { "DOK_KUUP", day } }, true, 0, 0, 0 },
    };
    const char *const shown[] = { "SOODUSTUS", "YLD_KULUD_VAL", "ETTEMAKSU_PROTSENT", "MAKSUSTAMIS_KUUP" };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList ends[2];
        for (const bool program : { false, true }) {
            SCOPED_TRACE(program ? "a program filling it" : "typed");
            TdmLDokDesktop &m = make();
            const int id = m.CreateLDok(QStringLiteral("MYYK"));
            {
                std::optional<warehouse::TProgramFill> filling;
                if (program) filling.emplace(m);
                for (const Step &step : c.steps) {
                    if (QByteArray(step.field) == "read") {
                        double read = 0;
                        ASSERT_TRUE(m.DocDepNumber(QStringLiteral("YLD_KULUD_VAL"), read));
                        EXPECT_DOUBLE_EQ(read, step.value.toDouble());
                        continue;
                    }
                    if (!m.quLDokHead.Editing()) m.quLDokHead.Edit();
                    head(step.field).setValue(step.value);
                }
                if (c.cancel)
                    m.quLDokHead.Cancel();
                else
                    m.quLDokHead.Post();
            }
            if (!c.cancel) {
                EXPECT_DOUBLE_EQ(head("SOODUSTUS").AsFloat(), c.soodustus);
                EXPECT_DOUBLE_EQ(head("YLD_KULUD_VAL").AsFloat(), c.yldKulud);
                EXPECT_DOUBLE_EQ(head("ETTEMAKSU_PROTSENT").AsFloat(), c.ettemaks);
            }
            for (const char *field : shown) {
                const QVariant stored
                    = inModule(QStringLiteral("SELECT %1 FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %2")
                                   .arg(QLatin1String(field))
                                   .arg(id));
                ends[program] << QLatin1String(field) + QLatin1Char('=') + head(field).AsString()
                        + QLatin1Char('/') + stored.toString();
            }
            ASSERT_EQ(m.CloseLDok(), 0);
            module.reset();
        }
        EXPECT_EQ(ends[1], ends[0]);
    }
}

// The VAT rows' statement, counting its runs in a sequence nothing else
// here draws from; one variant also reads the stored head.
QByteArray VatRunsForm(bool readsHead)
{
    LDokForm f;
    f.TahabLaekumist = true;
    TGridDesc *rows = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    // The VAT rows follow the rows through the column their statement sums.
    for (const char *column : { "KOGUS", "KM_MAKSUST_VAL" })
        rows->DefineColumn(QLatin1String(column), QLatin1String(column), QLatin1String(column), true, true,
            kAlignRight, 64, true, QString(), false);
    TGridDesc *km = f.DefineGrid(QStringLiteral("Käibemaksud"), QStringLiteral("L_DOK_KM"));
    km->GridIsVisible = true;
    UseBuiltInVat(f, *km);
    km->SQL.insert(1, QStringLiteral("MAX(GEN_ID(GEN_L_MYYK_KAART_ID, 1)) AS RUNS,"));
    if (readsHead)
        km->SQL.insert(1,
            QStringLiteral("MAX((SELECT H.SELGITUS FROM L_DOK_HEAD H WHERE H.L_DOK_HEAD_ID = "
                           "L_DOK_READ.L_DOK_HEAD_ID)) AS SELGITUS,"));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    f.SaveToStream(buffer);
    return buffer.data();
}

// A save of the head leaves the VAT rows' answer standing unless their
// statement reads the stored head; a stored row always runs it again.
TEST_F(LDokModule, TheVatRowsAreReadAgainAfterTheHeadsSaveOnlyWhereTheirStatementReadsTheHead)
{
    kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
    const auto reset = rtl::onScopeExit([] { kanne::SetProgramKind(kanne::TProgramKind::Finance); });
    for (const bool readsHead : { false, true }) {
        SCOPED_TRACE(readsHead ? "reading the stored head" : "reading the rows alone");
        store(700, VatRunsForm(readsHead));
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
        TdmLDokDesktop &m = make();
        m.CreateLDok(QStringLiteral("MYYK"));
        ASSERT_EQ(m.KMDataSet, &m.quKMStatic);
        head("PART_ID").setAsInteger(900);
        head("LAHTE_LADU").setAsInteger(1);
        const auto taxedRow = [&](double kogus, double maksust) {
            m.quLDokRead.Append();
            row("ART_ID").setAsString(QStringLiteral("LAUD"));
            row("KOGUS").setAsFloat(kogus);
            row("KM_ID").setAsInteger(22);
            row("KM_MAKSUST_VAL").setAsFloat(maksust);
            m.quLDokRead.Post();
        };
        taxedRow(2, 10);
        const auto runs = [&] {
            return value(QStringLiteral("SELECT GEN_ID(GEN_L_MYYK_KAART_ID, 0) FROM RDB$DATABASE"))
                .toLongLong();
        };
        DepBase *vat = m.GetDocDep()->Find(QStringLiteral("L_DOK_KM"));
        ASSERT_NE(vat, nullptr);
        vat->Calculate();
        const qint64 before = runs();
        ASSERT_GT(before, 0);

        if (!m.quLDokHead.Editing()) m.quLDokHead.Edit();
        head("SELGITUS").setAsString(QStringLiteral("Kiire tarne"));
        m.quLDokHead.Post();
        vat->Calculate();
        EXPECT_EQ(runs() > before, readsHead);
        if (readsHead) {
            EXPECT_EQ(m.quKMStatic.FieldByName(QStringLiteral("SELGITUS"))->AsString(), "Kiire tarne");
        }

        const qint64 afterHead = runs();
        taxedRow(3, 15);
        vat->Calculate();
        EXPECT_GT(runs(), afterHead);
        EXPECT_DOUBLE_EQ(m.quKMStatic.FieldByName(QStringLiteral("ALUNE_SUMMA"))->AsFloat(), 25);
        EXPECT_DOUBLE_EQ(m.quKMStatic.FieldByName(QStringLiteral("MAKSU_SUMMA"))->AsFloat(), 5.5);

        // A program's rows run it once, at the end of their filling (the
        // statement that reads the head too follows the rows only when asked).
        const qint64 beforeFill = runs();
        {
            warehouse::TProgramFill filling(m);
            for (int i = 0; i < 3; ++i)
                taxedRow(1, 10);
            EXPECT_EQ(runs(), beforeFill);
        }
        if (readsHead) vat->Calculate();
        EXPECT_EQ(runs() - beforeFill, 5) << "one run over the document's five rows";
        EXPECT_DOUBLE_EQ(m.quKMStatic.FieldByName(QStringLiteral("ALUNE_SUMMA"))->AsFloat(), 55);
        ASSERT_EQ(m.CloseLDok(), 0);
        module.reset();
    }
}

TEST_F(LDokModule, KeyFieldsTakeAnyTextAndAmountsAnExpression)
{
    TdmLDokDesktop &m = make();
    ASSERT_GT(m.CreateLDok(QStringLiteral("OST")), 0);
    m.quLDokRead.Append();
    const auto accepts = [&](db::Field &f, const QString &text) {
        for (QChar ch : text)
            if (!m.FieldAcceptsChar(f, ch)) return false;
        return true;
    };
    EXPECT_TRUE(accepts(row("KOGUS"), QStringLiteral("2*3+1")));
    EXPECT_TRUE(accepts(row("HIND_VAL"), QStringLiteral("(10,5-2)/3")));
    EXPECT_TRUE(accepts(head("PART_ID"), QStringLiteral("Puidukoda")));
    EXPECT_TRUE(accepts(row("KM_ID"), QStringLiteral("käibemaks")));
    EXPECT_FALSE(accepts(row("REA_NR"), QStringLiteral("2*3")));
    EXPECT_FALSE(accepts(row("SOETUS_SISSE"), QStringLiteral("2*3")));
    m.quLDokRead.Cancel();
    EXPECT_EQ(m.CancelLDok(), -11);
}

TEST_F(LDokModule, RowTotalsSumTheRowsByVatGroupAndArticleKind)
{
    TdmLDokDesktop &m = make();
    const int id = m.CreateLDok(QStringLiteral("OST"));
    ASSERT_GT(id, 0);
    int changes = 0;
    m.OnReadChanged = [&](TdmLDokDesktop *) { ++changes; };
    struct Row {
        const char *art;
        double kogus, ss, km, kmVal, sood;
        int kmId;
    } rows[] = {
        { "LAUD", 4, 8, 100, 110, 120, 22 },
        { "VEDU", 0, 5, 10, 11, 12, 22 }, // no quantity: no unit cost
        { "LAUD", 2, 4, 50, 55, 60, 9 },
    };
    for (const Row &r : rows) {
        m.quLDokRead.Append();
        row("ART_ID").setAsString(QLatin1String(r.art));
        row("KOGUS").setAsFloat(r.kogus);
        row("SOETUS_SISSE").setAsFloat(r.ss);
        row("KM_MAKSUST").setAsFloat(r.km);
        row("KM_MAKSUST_VAL").setAsFloat(r.kmVal);
        row("KOKKU_SOOD_VAL").setAsFloat(r.sood);
        row("KM_ID").setAsInteger(r.kmId);
        m.quLDokRead.Post();
    }
    EXPECT_EQ(changes, 3);
    const warehouse::TLDokReaSummad &s = m.ReaSummad;
    EXPECT_DOUBLE_EQ(s.SUM_KOGUS, 6);
    EXPECT_DOUBLE_EQ(s.SUM_SOETUS_SISSE, 17);
    EXPECT_DOUBLE_EQ(s.SUM_SS_KOKKU, 4 * 8 + 2 * 4);
    EXPECT_DOUBLE_EQ(s.SUM_SS_YHIK, 8.0 / 4 + 4.0 / 2);
    EXPECT_DOUBLE_EQ(s.SUM_KM_MAKSUST, 160);
    EXPECT_DOUBLE_EQ(s.SUM_NETO_KAAL, 12);
    EXPECT_DOUBLE_EQ(s.SUM_BRUTO_KAAL, 18);
    EXPECT_DOUBLE_EQ(s.SUM_KAUBAD_KOKKU_VAL, 180);
    EXPECT_DOUBLE_EQ(s.SUM_SOETUSE_LISAKULUD_VAL, 12);
    EXPECT_DOUBLE_EQ(s.SUM_MUUD_LISAKULUD_VAL, 0);
    ASSERT_NE(s.Find(QStringLiteral("SUM_SS_KOKKU")), nullptr);
    EXPECT_DOUBLE_EQ(*s.Find(QStringLiteral("SUM_SS_KOKKU")), 40);
    EXPECT_EQ(s.Find(QStringLiteral("SUM_PUUDUB")), nullptr);
    ASSERT_EQ(m.KMGrupid.size(), 2u);
    EXPECT_EQ(m.KMGrupid[0].KmId, 22);
    EXPECT_DOUBLE_EQ(m.KMGrupid[0].Maar, 22);
    EXPECT_DOUBLE_EQ(m.KMGrupid[0].KmMaksustVal, 121);
    EXPECT_EQ(m.KMGrupid[1].KmId, 9);
    EXPECT_DOUBLE_EQ(m.KMGrupid[1].KmMaksust, 50);
    EXPECT_FALSE(m.PoordArtikkel);

    // A taxed row of a reverse-charge article marks the document; deleting
    // it takes the mark and its sums away again.
    m.quLDokRead.Append();
    row("ART_ID").setAsString(QStringLiteral("VANAR"));
    row("KOGUS").setAsFloat(1);
    row("KM_ID").setAsInteger(22);
    row("KM_MAKSUST").setAsFloat(30);
    m.quLDokRead.Post();
    EXPECT_TRUE(m.PoordArtikkel);
    EXPECT_DOUBLE_EQ(m.KMGrupid[0].KmMaksust, 140);
    m.quLDokRead.Delete();
    EXPECT_FALSE(m.PoordArtikkel);
    EXPECT_DOUBLE_EQ(m.KMGrupid[0].KmMaksust, 110);
    EXPECT_EQ(m.CancelLDok(), -11);
}

TEST_F(LDokModule, AnEditMakesANewVersionAndItsCancelReturnsToTheValidOne)
{
    const int valid = validPurchase();
    TdmLDokDesktop &m = make();
    m.SetTehLiik(QStringLiteral("OST"));
    ASSERT_EQ(m.OpenLDok(valid), 0);
    EXPECT_EQ(m.GetLDokState(), 0);
    EXPECT_EQ(m.KMDataSet, &m.quLDokKM);
    EXPECT_TRUE(m.quLDokKM.Active());
    EXPECT_FALSE(m.quLDokLisa.Active()); // the form shows no extra costs
    EXPECT_THROW(m.quLDokRead.Edit(), std::exception); // read only

    const int edited = m.EditLDok(true);
    ASSERT_GT(edited, valid);
    EXPECT_EQ(m.OpenHeadId, edited);
    EXPECT_EQ(m.GetLDokState(), 3);
    EXPECT_EQ(m.GetPrevVersionId(), valid);
    EXPECT_EQ(stateOf(valid), 4);
    m.quLDokRead.First();
    m.quLDokRead.Edit();
    row("KOGUS").setAsFloat(40);
    m.quLDokRead.Post();
    m.quLDokRead.Append();
    row("ART_ID").setAsString(QStringLiteral("VEDU"));
    m.quLDokRead.Post();

    // Someone else cannot edit it meanwhile; the valid version stays open.
    {
        TdmLDokDesktop other(*dm, *md);
        other.SetTehLiik(QStringLiteral("OST"));
        ASSERT_EQ(other.OpenLDok(valid), 0);
        EXPECT_EQ(other.EditLDok(false), -4);
        EXPECT_EQ(other.GetResultText(-4), "DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?");
        EXPECT_EQ(other.OpenHeadId, valid);
        EXPECT_EQ(other.GetLDokState(), 4);
        other.CloseLDok();
    }

    EXPECT_EQ(m.CancelLDok(), 0);
    EXPECT_EQ(m.OpenHeadId, valid);
    EXPECT_EQ(m.GetLDokState(), 0);
    EXPECT_TRUE(m.quLDokHead.ReadOnly);
    EXPECT_EQ(m.quLDokRead.RecordCount(), 1);
    EXPECT_EQ(row("KOGUS").AsFloat(), 4);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(edited)).toInt(),
        0);
}

TEST_F(LDokModule, AnEditTakesTheEntrysNewestVersionAlongAndAMissingEntryIsLogged)
{
    TdmLDokDesktop &m = make();
    const int id = m.CreateLDok(QStringLiteral("MYYK"));
    const int kanne = head("KANDE_HEAD_ID").AsInteger();
    ASSERT_GT(kanne, 0);
    appendRow("LAUD", 1);
    ASSERT_EQ(m.CloseLDok(), 0);
    // Confirmed, and its entry posted and then corrected in the journal.
    ASSERT_EQ(procedure(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(%1)").arg(id)), 0);
    companySql(
        QStringLiteral("UPDATE KANDE_HEAD SET STATE = 0, KANDE_NR = %1 WHERE HEAD_ID = %1").arg(kanne));
    const int corrected
        = procedure(QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE_EMPTY(%1)").arg(kanne));
    ASSERT_GT(corrected, kanne);
    procedure(QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(corrected));

    ASSERT_EQ(m.OpenLDok(id), 0);
    EXPECT_TRUE(m.KanneSeotud);
    EXPECT_TRUE(m.KandeVersioonErineb);
    EXPECT_EQ(m.CurrentHeadId(), corrected);

    const int edited = m.EditLDok(false);
    ASSERT_GT(edited, id);
    const int entryEdit = head("KANDE_HEAD_ID").AsInteger();
    EXPECT_GT(entryEdit, corrected);
    EXPECT_EQ(m.CurrentHeadId(), entryEdit);
    EXPECT_TRUE(m.KanneSeotud);
    EXPECT_TRUE(m.KandeVersioonErineb);
    EXPECT_EQ(
        inModule(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(corrected)).toInt(),
        4);

    EXPECT_EQ(m.CancelLDok(), 0);
    EXPECT_EQ(m.OpenHeadId, id);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(entryEdit)).toInt(),
        0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(corrected)).toInt(), 0);

    // A new document naming an entry that is gone opens, and says so.
    const int lost = m.CreateLDok(QStringLiteral("OST"));
    head("KANDE_HEAD_ID").setAsInteger(987654);
    ASSERT_EQ(m.CloseLDok(), 0);
    ASSERT_EQ(m.OpenLDok(lost), 0);
    EXPECT_FALSE(m.KanneSeotud);
    EXPECT_EQ(
        value(
            QStringLiteral("SELECT ERR_DESC FROM KONTER_PROB WHERE DOK_ID = %1 AND DOK_KLASS = 2").arg(lost))
            .toString(),
        "Seotud kanne puudu");
    EXPECT_EQ(m.CancelLDok(), -11);
}

// The new head is committed with its kind's values: where they cannot be
// written, nothing of the document stays, and its number's claim on the
// type's counter goes with it, so the next document is made at once.
TEST_F(LDokModule, ANewDocumentWhoseKindCannotBeWrittenLeavesNoHeadBehind)
{
    // The kind's values come with the head's insert; a sale expects a
    // receipt.
    companySql(QStringLiteral(
        "CREATE TRIGGER L_DOK_HEAD_TEST_REFUSE FOR L_DOK_HEAD ACTIVE BEFORE INSERT OR UPDATE POSITION 99 AS "
        "BEGIN IF (RDB$GET_CONTEXT('USER_SESSION', 'REFUSE_HEAD') = '1' AND NEW.TAHAB_LAEKUMIST = 1) THEN "
        "NEW.VERSIOON = 1 / 0; END"));
    const auto dropped
        = rtl::onScopeExit([] { companySql(QStringLiteral("DROP TRIGGER L_DOK_HEAD_TEST_REFUSE")); });
    const auto refuse = [this](bool on) {
        procedure(
            QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'REFUSE_HEAD', '%1') FROM RDB$DATABASE")
                .arg(on ? 1 : 0));
    };
    const QString heads = QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD");
    const int before = value(heads).toInt();
    TdmLDokDesktop &m = make();
    refuse(true);
    EXPECT_ANY_THROW(m.CreateLDok(QStringLiteral("MYYK")));
    EXPECT_FALSE(m.trKanne.Active());
    EXPECT_FALSE(m.quLDokHead.Active());
    EXPECT_EQ(value(heads).toInt(), before);
    refuse(false);
    EXPECT_GT(m.CreateLDok(QStringLiteral("MYYK")), 0);
    ASSERT_EQ(m.CloseLDok(), 0);
    EXPECT_EQ(value(heads).toInt(), before + 1);
}

// A head the database stored otherwise than the kind says is written with
// the kind's values before it is committed, as every new head was.
TEST_F(LDokModule, ANewHeadStoredOtherwiseThanItsKindIsCommittedWithTheKind)
{
    companySql(QStringLiteral("CREATE TRIGGER L_DOK_HEAD_TEST_TURN FOR L_DOK_HEAD ACTIVE BEFORE INSERT "
                              "POSITION 99 AS BEGIN NEW.YMARDA = 1 - NEW.YMARDA; END"));
    const auto dropped
        = rtl::onScopeExit([] { companySql(QStringLiteral("DROP TRIGGER L_DOK_HEAD_TEST_TURN")); });
    TdmLDokDesktop &m = make();
    const int id = m.CreateLDok(QStringLiteral("MYYK"));
    ASSERT_GT(id, 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT YMARDA FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(id)).toInt(), 1);
}

TEST_F(LDokModule, CancellingANewDocumentLeavesNothingOfItOrItsEntry)
{
    TdmLDokDesktop &m = make();
    const int id = m.CreateLDok(QStringLiteral("MYYK"));
    ASSERT_GT(id, 0);
    const int kanne = head("KANDE_HEAD_ID").AsInteger();
    appendRow("LAUD", 1);
    EXPECT_EQ(m.CancelLDok(), -11);
    EXPECT_EQ(m.OpenHeadId, 0);
    EXPECT_FALSE(m.quLDokHead.Active());
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1 AND STATE = 5").arg(kanne))
            .toInt(),
        0);
}

// Records what the subledger removal saw; can be told to fail.
class ProbedModule : public TdmLDokDesktop
{
public:
    using TdmLDokDesktop::TdmLDokDesktop;
    void CancelReskontra() override
    {
        ++calls;
        transactionActive = trKanne.Active();
        db::SqlStatement q(&trKanne);
        q.setSQL(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(OpenHeadId));
        q.ExecQuery();
        stateSeen = q.Eof() ? -1 : q.AsInteger(0);
        q.Close();
        if (fail) throw EAppError(QStringLiteral("Reskontra viga"));
    }
    int calls = 0;
    bool transactionActive = false;
    int stateSeen = -100;
    bool fail = false;
};

TEST_F(LDokModule, DeletingTakesTheSubledgerRowsAlongOnlyWhenTheDocumentGoes)
{
    const int valid = validPurchase();
    const int other = validPurchase();
    module.reset();

    // The removal fails: the document stays whole and open.
    auto m = std::make_unique<ProbedModule>(*dm, *md);
    m->SetTehLiik(QStringLiteral("OST"));
    ASSERT_EQ(m->OpenLDok(valid), 0);
    m->fail = true;
    EXPECT_THROW(m->DeleteLDok(), EAppError);
    EXPECT_EQ(m->stateSeen, 2); // in the transaction of the deletion
    EXPECT_EQ(m->OpenHeadId, valid);
    m->CloseLDok();
    EXPECT_EQ(stateOf(valid), 0);

    // A refused deletion: a document whose rows a consolidating one took.
    TdmLDokDesktop target(*dm, *md);
    const int koondav = target.CreateLDok(QStringLiteral("OST"));
    target.MergeRows(other, 2, 1);
    EXPECT_EQ(target.CloseLDok(), 0);
    ASSERT_EQ(m->OpenLDok(other), 0);
    m->calls = 0;
    m->fail = false;
    EXPECT_EQ(m->DeleteLDok(), -9);
    EXPECT_EQ(m->calls, 0);
    EXPECT_EQ(m->OpenHeadId, other);
    EXPECT_EQ(m->GetLDokState(), 0);
    m->CloseLDok();
    EXPECT_EQ(stateOf(other), 0);

    // The merged rows came with the source as their origin, scaled by the
    // document-currency rate.
    const QList<QVariantList> merged
        = rows(QStringLiteral("SELECT KOONDATAV_DOK, L_DOK_READ_ID FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1")
                   .arg(koondav));
    ASSERT_EQ(merged.size(), 1);
    EXPECT_EQ(merged[0][0].toInt(), other);
    const auto holder = m->GetKoondatudDokData(merged[0][1].toInt());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->HeadId, koondav);
    EXPECT_EQ(m->GetKoondatudDokData(0), nullptr);
    EXPECT_EQ(m->GetKoondatudDokData(999999), nullptr);

    // The deletion that goes: committed with its subledger removal.
    ASSERT_EQ(m->OpenLDok(valid), 0);
    m->calls = 0;
    EXPECT_EQ(m->DeleteLDok(), 0);
    EXPECT_EQ(m->calls, 1);
    EXPECT_TRUE(m->transactionActive);
    EXPECT_EQ(m->stateSeen, 2);
    EXPECT_EQ(m->OpenHeadId, 0);
    EXPECT_EQ(stateOf(valid), 2);
}

TEST_F(LDokModule, TheDocumentsThatCarryOneAsTheirExtraCostAreListedNewestFirst)
{
    const int cost = validPurchase();
    const int first = validPurchase(), second = validPurchase(), gone = validPurchase();
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_TEG_NIMI = 'Saateleht', DOK_TEG_NR = 'S-5' "
                              "WHERE L_DOK_HEAD_ID = %1")
                   .arg(second));
    companySql(QStringLiteral("UPDATE L_DOK_HEAD SET STATE = 2 WHERE L_DOK_HEAD_ID = %1").arg(gone));
    for (int owner : { first, second, gone })
        companySql(QStringLiteral("INSERT INTO L_LISA_KULUD (LISAK_ID, OMANIK_ID, KULUDOK_ID) "
                                  "VALUES (NEXT VALUE FOR LISAK_ID_GEN, %1, %2)")
                       .arg(owner)
                       .arg(cost));
    const QString firstNr
        = value(QStringLiteral("SELECT DOK_NR FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(first))
              .toString();

    TdmLDokDesktop &m = make();
    m.SetTehLiik(QStringLiteral("OST"));
    ASSERT_EQ(m.OpenLDok(cost), 0);
    QString names;
    int count = 1;
    EXPECT_EQ(m.ListExtraCostOwners(names, count), second);
    EXPECT_EQ(names, QStringLiteral("Saateleht S-5, ARVE ") + firstNr);
    EXPECT_EQ(count, 3);
    EXPECT_FALSE(m.quMasterID.Active());

    ASSERT_EQ(m.OpenLDok(first), 0);
    names.clear();
    EXPECT_EQ(m.ListExtraCostOwners(names, count), -1);
    EXPECT_TRUE(names.isEmpty());
}

TEST_F(LDokModule, ThePriceTypedInIsThePlainPriceUnlessOnlyThePriceWithVatIsFree)
{
    struct Column {
        bool described, editable;
        const char *formula;
    };
    struct Case {
        Column plain, withVat;
        bool prefer;
        const char *expected; // null: none
    } cases[] = {
        { { true, true, "" }, { true, true, "" }, true, "HIND_VAL" },
        { { true, true, "HIND * 2" }, { true, true, "" }, false, "HIND_VAL" },
        { { true, true, "HIND * 2" }, { true, true, "" }, true, "HIND_VAL_KM" },
        { { true, true, "HIND * 2" }, { true, true, "HIND_VAL * 1.22" }, true, "HIND_VAL" },
        { { true, true, "HIND * 2" }, { true, false, "" }, true, "HIND_VAL" },
        { { true, false, "" }, { true, true, "" }, false, "HIND_VAL_KM" },
        { { false, true, "" }, { false, true, "" }, false, nullptr },
    };
    TdmLDokDesktop &m = make();
    LDokForm none;
    m.SetDocForm(&none);
    EXPECT_EQ(m.GetPriceInputField(false), nullptr); // no row grid
    for (const Case &c : cases) {
        LDokForm form;
        TGridDesc *rows = form.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        for (const auto &[name, col] :
            { std::pair { "HIND_VAL", c.plain }, std::pair { "HIND_VAL_KM", c.withVat } })
            if (col.described)
                rows->DefineColumn(QLatin1String(name), QLatin1String(name), QLatin1String(name), true,
                    col.editable, kAlignRight, 64, true, QLatin1String(col.formula), false);
        m.SetDocForm(&form);
        const TGridColDesc *chosen = m.GetPriceInputField(c.prefer);
        EXPECT_EQ(chosen ? chosen->FieldName : QString(), QLatin1String(c.expected ? c.expected : ""))
            << c.plain.formula << " / " << c.withVat.formula << " prefer " << c.prefer;
    }
    m.SetDocForm(nullptr);
}

TEST_F(LDokModule, ResultCodesHaveTheirTexts)
{
    TdmLDokDesktop &m = make();
    const std::pair<int, const char *> cases[] = {
        { 0, "OK" },
        { 1, "OK" },
        { 5, "OK" },
        { -2, "OLEMASOLEVAT DOKUMENTI EI TOHI REDIGEERIDA" },
        { -4, "DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?" },
        { -5, "DOKUMENT ON TUNDMATU" },
        { -6, "DOKUMENT ON KUSTUTATUD" },
        { -7, "DOKUMENT ON PARANDATUD" },
        { -8, "DOKUMENT ON KREDITEERITUD" },
        { -9, "LDOKUMENT ON KOONDATUD" },
        { -10, "DOKUMENT ON KOONDAV" },
        { -11, "PERIOODILE ON INVENTUUR JUBA TEHTUD" },
        { TdmLDokDesktop::PostedEntryFailed, "DOKUMENT ON KINNITATUD, KANNE EBAÕNNESTUS" },
        { -30,
            "Sama arve peal ei ole tavalised ja pöördmaksustatavad artiklid samaaegselt lubatud (KMS erikord "
            "§41 prim 1)" },
        { -3, "VIGA -3" },
        { -100, "VIGA -100" },
    };
    for (const auto &[code, text] : cases)
        EXPECT_EQ(m.GetResultText(code), QString::fromUtf8(text)) << code;
}

// A row's formulas run as its fields are typed. Where the document is
// committed with its save, the row keeps their values in its edit, the
// totals counting it as it stands, and is written once, by its own post;
// where every change commits, each change stores it.
TEST_F(LDokModule, InTheWarehouseProgramARowsFormulasRunAsItIsTypedAndTheRowIsStoredOnceWithThem)
{
    kanne::SetProgramKind(kanne::TProgramKind::Warehouse);
    const auto reset = rtl::onScopeExit([] {
        kanne::SetProgramKind(kanne::TProgramKind::Finance);
        ProgramPreferences().reset();
    });
    for (const bool commitsEach : { false, true }) {
        SCOPED_TRACE(commitsEach ? "committing each change" : "committing with the document");
        ProgramPreferences() = TPreferences {};
        ProgramPreferences()->CommitWarehouseDocuments = commitsEach;
        TdmLDokDesktop &m = make();
        const int id = m.CreateLDok(QStringLiteral("MYYK"));
        ASSERT_GT(id, 0);
        const auto storedRows = [&] {
            const QString where = QStringLiteral(" FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1").arg(id);
            return QString::number(inModule(QStringLiteral("SELECT COUNT(*)") + where).toInt()) + '/'
                + QString::number(
                    inModule(QStringLiteral("SELECT COALESCE(SUM(KOKKU_VAL), 0)") + where).toDouble());
        };
        m.quLDokRead.Append();
        row("ART_ID").setAsString(QStringLiteral("LAUD"));
        row("KOGUS").setAsFloat(3);
        EXPECT_EQ(m.quLDokRead.Editing(), !commitsEach);
        if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
        row("HIND_VAL").setAsFloat(2.5);
        EXPECT_DOUBLE_EQ(row("KOKKU_VAL").AsFloat(), 7.5);
        EXPECT_DOUBLE_EQ(m.ReaSummad.SUM_KOKKU_VAL, 7.5);
        EXPECT_EQ(storedRows(), commitsEach ? "1/7.5" : "0/0");
        if (m.quLDokRead.Editing()) m.quLDokRead.Post();
        EXPECT_EQ(storedRows(), "1/7.5");

        // A second row taken back leaves the totals to the stored row.
        m.quLDokRead.Append();
        row("ART_ID").setAsString(QStringLiteral("LAUD"));
        row("HIND_VAL").setAsFloat(4);
        if (!m.quLDokRead.Editing()) m.quLDokRead.Edit();
        row("KOGUS").setAsFloat(2);
        EXPECT_DOUBLE_EQ(m.ReaSummad.SUM_KOKKU_VAL, 15.5);
        if (!commitsEach) {
            m.quLDokRead.Cancel();
            EXPECT_DOUBLE_EQ(m.ReaSummad.SUM_KOKKU_VAL, 7.5);
            EXPECT_EQ(storedRows(), "1/7.5");
            // A change of the head stores the row in hand before it.
            m.quLDokRead.Append();
            row("ART_ID").setAsString(QStringLiteral("LAUD"));
            row("HIND_VAL").setAsFloat(4);
            row("KOGUS").setAsFloat(2);
            ASSERT_TRUE(m.quLDokRead.Editing());
            if (!m.quLDokHead.Editing()) m.quLDokHead.Edit();
            head("VIITENUMBER").setAsString(QStringLiteral("1234"));
            EXPECT_FALSE(m.quLDokRead.Editing());
        }
        EXPECT_EQ(storedRows(), "2/15.5");
        EXPECT_DOUBLE_EQ(m.ReaSummad.SUM_KOKKU_VAL, 15.5);
        ASSERT_EQ(m.CloseLDok(), 0);
        module.reset();
    }
}

// A new row is stored without asking for a key first: the insert trigger
// keys and numbers it and the row holds both after its post, so rows keep
// the order they were entered in, a number of the row's own stays, and the
// next change of the row writes the stored one.
TEST_F(LDokModule, ANewRowTakesItsKeyAndNumberFromItsInsertAndKeepsAnOwnNumber)
{
    TdmLDokDesktop &m = make();
    const int id = m.CreateLDok(QStringLiteral("OST"));
    head("PART_ID").setAsInteger(900);
    head("SIHT_LADU").setAsInteger(1);
    db::Query &r = m.quLDokRead;
    struct Added {
        double kogus;
        QVariant ownNumber;
    };
    const Added added[] = { { 1, {} }, { 2, {} }, { 3, 1 }, { 4, {} } };
    std::vector<qint64> keys;
    for (const Added &a : added) {
        SCOPED_TRACE(a.kogus);
        r.Append();
        row("ART_ID").setAsString(QStringLiteral("LAUD"));
        row("KOGUS").setAsFloat(a.kogus);
        if (a.ownNumber.isValid()) row("REA_NR").setValue(a.ownNumber);
        r.Post();
        ASSERT_FALSE(row("L_DOK_READ_ID").IsNull());
        const qint64 key = row("L_DOK_READ_ID").AsLargeInt();
        if (!keys.empty()) EXPECT_GT(key, keys.back());
        keys.push_back(key);
        const qint64 number = a.ownNumber.isValid() ? a.ownNumber.toLongLong() : key;
        EXPECT_EQ(row("REA_NR").AsLargeInt(), number);
        EXPECT_EQ(row("L_DOK_REA_NUM").AsLargeInt(), key);
        EXPECT_EQ(inModule(QStringLiteral("SELECT REA_NR FROM L_DOK_READ WHERE L_DOK_READ_ID = %1").arg(key))
                      .toLongLong(),
            number);
    }
    // The second row changed after its post: the stored row takes it.
    ASSERT_TRUE(r.Locate(QStringLiteral("L_DOK_READ_ID"), QVariant(keys[1])));
    r.Edit();
    row("KOGUS").setAsFloat(20);
    r.Post();
    ASSERT_EQ(m.CloseLDok(), 0);
    const QList<QVariantList> stored = rows(
        QStringLiteral("SELECT KOGUS FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1 ORDER BY REA_NR, L_DOK_READ_ID")
            .arg(id));
    ASSERT_EQ(stored.size(), 4);
    // The row numbered 1 comes first, the others as they were entered.
    EXPECT_EQ(stored[0][0].toDouble(), 3);
    EXPECT_EQ(stored[1][0].toDouble(), 1);
    EXPECT_EQ(stored[2][0].toDouble(), 20);
    EXPECT_EQ(stored[3][0].toDouble(), 4);
}

// In the warehouse program a row formula that reads the row's key or
// number is stored worked out over the key the row was given.
TEST_F(LDokModule, ARowFormulaReadingTheKeyOrNumberIsStoredOverTheRowsKey)
{
    const auto reset = inWarehouseProgram();
    for (const char *read : { "REA_NR", "L_DOK_READ_ID" }) {
        SCOPED_TRACE(read);
        LDokForm f;
        f.TahabLaekumist = true;
        TGridDesc *grid = f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        const QString formula = QLatin1String(read) + QStringLiteral(" * 10");
        for (const auto &[column, text] :
            { std::pair { QLatin1String(read), QString() }, std::pair { QLatin1String("KOGUS"), QString() },
                std::pair { QLatin1String("HIND_VAL"), QString() },
                std::pair { QLatin1String("KOKKU_VAL"), formula } })
            grid->DefineColumn(column, column, column, true, true, kAlignRight, 64, true, text, false);
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        store(700, buffer.data());
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
        TdmLDokDesktop &m = make();
        const int id = m.CreateLDok(QStringLiteral("MYYK"));
        head("PART_ID").setAsInteger(900);
        head("LAHTE_LADU").setAsInteger(1);
        appendRow("LAUD", 2);
        const qint64 key = row("L_DOK_READ_ID").AsLargeInt();
        ASSERT_GT(key, 0);
        EXPECT_EQ(row("REA_NR").AsLargeInt(), key);
        EXPECT_EQ(
            inModule(QStringLiteral("SELECT KOKKU_VAL FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1").arg(id))
                .toDouble(),
            double(key * 10));
        ASSERT_EQ(m.CloseLDok(), 0);
        module.reset();
    }
}

TEST_F(LDokModule, OpeningAHeadThatIsNoneGivesMinusOne)
{
    TdmLDokDesktop &m = make();
    m.SetTehLiik(QStringLiteral("OST"));
    EXPECT_EQ(m.OpenLDok(987654), -1);
    EXPECT_EQ(m.OpenHeadId, 0);
    EXPECT_EQ(m.GetLDokState(), -1);
}

} // namespace
} // namespace ldokmoduletest

namespace ldokmoduletest
{
namespace
{

// The server ending the module's connection is said as the server's loss
// of it, never as a refusal code of the module: above all not as someone
// else editing, which only a row another transaction holds is.
class LDokLost : public LDokModule
{
protected:
    // A fresh connection with the descriptions read again.
    void reopen()
    {
        module.reset();
        open();
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
    }
    void killModuleConnection()
    {
        const int id = inModule(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        ASSERT_GT(id, 0);
        companySql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    }
    // A sale in editing with a row of LAUD; its head id.
    int saleInEditing()
    {
        TdmLDokDesktop &m = make();
        const int id = m.CreateLDok(QStringLiteral("MYYK"));
        head("PART_ID").setAsInteger(900);
        head("LAHTE_LADU").setAsInteger(1);
        appendRow("LAUD", 2);
        return id;
    }
};

TEST_F(LDokLost, ALostConnectionIsTheServersAndNeverSomeoneElsesEdit)
{
    const struct {
        const char *name;
        bool editing; // a sale in editing is open, else a valid purchase
        std::function<int(TdmLDokDesktop &)> step;
        const char *doing; // what the user reads in front, or none
    } cases[] = {
        { "a new document after one in editing", true, [](TdmLDokDesktop &m) { return m.NewLDok(0); },
            "Uue dokumendi alustamine: " },
        { "a new document after a valid one", false, [](TdmLDokDesktop &m) { return m.NewLDok(0); },
            "Uue dokumendi alustamine: " },
        { "editing a valid document", false, [](TdmLDokDesktop &m) { return m.EditLDok(false); },
            "Dokumendi muutmine: " },
        { "confirming", true, [](TdmLDokDesktop &m) { return m.PostLDok(); }, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        reopen();
        if (c.editing) {
            ASSERT_GT(saleInEditing(), 0);
        } else {
            const int valid = validPurchase();
            TdmLDokDesktop &m = make();
            m.SetTehLiik(QStringLiteral("OST"));
            ASSERT_EQ(m.OpenLDok(valid), 0);
        }
        ASSERT_NO_FATAL_FAILURE(killModuleConnection());
        QString text;
        try {
            const int answer = c.step(*module);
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
    // No sale of the dead connections was kept, and none was logged as a
    // confirmed document whose entry failed.
    reopen();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD H JOIN L_DOK_READ R ON R.L_DOK_HEAD_ID = "
                                   "H.L_DOK_HEAD_ID WHERE H.TEH_LIIK_KOOD = 'MYYK' AND R.KOGUS = 2 AND "
                                   "H.STATE = 0"))
                  .toInt(),
        0);
}

TEST_F(LDokLost, ARowAnotherUserHoldsIsStillTheirEdit)
{
    TdmLDokDesktop &m = make();
    // Not the ten seconds the module waits for a lock in the program.
    m.trKanne.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("wait"), QStringLiteral("lock_timeout=1") };
    const int id = m.CreateLDok(QStringLiteral("OST"));
    ASSERT_GT(id, 0);
    m.quLDokHead.Post();
    m.trKanne.CommitRetaining();
    auto dm2 = site->openCompany(companyCode());
    db::Transaction other(&dm2->dbFirma);
    other.Params = db::ReadCommittedNoWait();
    other.StartTransaction();
    db::SqlStatement hold(&other);
    hold.setSQL(
        QStringLiteral("UPDATE L_DOK_HEAD SET DOK_KUUP_2 = DATE '2026-01-01' WHERE L_DOK_HEAD_ID = %1")
            .arg(id));
    hold.ExecQuery();
    hold.Close();

    m.quLDokHead.Edit();
    head("PART_ID").setAsInteger(900);
    EXPECT_EQ(m.NewLDok(0), -4);
    EXPECT_TRUE(m.LastError.contains(QStringLiteral("conflict"))) << m.LastError.toStdString();
    EXPECT_EQ(m.GetResultText(-4), QStringLiteral("DOKUMENT ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?"));
    other.Rollback();
}

} // namespace
} // namespace ldokmoduletest
