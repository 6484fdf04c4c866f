// The balances a sales document keeps for its partner: one row per balance
// definition from the journal rows of the partner's sub-account before the
// document date, by the definition's accounts and side, with its names in
// three languages; the old rows kept whole when a computation fails; and
// when the computation does not run at all.

#include "common/dbcore/taxregisters.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descprovider.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/documents/ldokdesktop.h"

#include <QBuffer>
#include <gtest/gtest.h>
#include <memory>

namespace ldokbaltest
{
namespace
{

// Partner 900 owns sub-account 501; partner 901 has none. The journal rows
// of 501 (and one of 502) lie around the limit of a document of 15.03.2024:
// on account 1200 debit 100 and 50 and credit 30 up to 14.03, debit 1000 on
// 15.03, debit 7 in a corrected entry; on 2310 credit 40 and debit 15; on
// 4000 debit 11; and on the reference RF1'2 debit 300 and credit 120.
class LDokBal : public companytest::MasterDataSuite<LDokBal>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('MYYK', 'Müügiarve', 'ARVE', 1, 700, 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
            "EKR_OMA) "
            "VALUES ('OST', 'Ostuarve', 'ARVE', 1, 710, 2)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (900, 'Puidukoda', 1, 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, ISIKU_TYYP) VALUES (901, 'Kaugtarnija', 1, 0)",
            "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (900, 1, 501)",
            "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, PART_ID, KLIENDI_VIIDE) "
            "VALUES (7001, 'Arve 17', 501, 1, 900, 'RF1''2')",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2310', 'Ettemaksed', 1)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Müügitulu')",
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR) VALUES (9001, 9001)",
            "INSERT INTO VIIVIS_ARVUTATUD (KONTO_NR, ALLKONTO_NR, ARVE_ID, VIIVIS_ARVUTATUD_KUNI) "
            "VALUES ('1200', 501, NULL, '2024-02-28')",
            "INSERT INTO VIIVIS_ARVUTATUD (KONTO_NR, ALLKONTO_NR, ARVE_ID, VIIVIS_ARVUTATUD_KUNI) "
            "VALUES ('1200', 501, 7001, '2024-03-20')",
        };
        struct Rida {
            int id;
            const char *konto;
            int allkonto;
            const char *arve;
            double d, k;
            int state;
            const char *kuup;
        };
        const Rida read[] = {
            { 1, "1200", 501, "NULL", 100, 0, 0, "2024-03-10" },
            { 2, "1200", 501, "NULL", 0, 30, 0, "2024-03-13" },
            { 3, "1200", 501, "NULL", 50, 0, 0, "2024-03-14" },
            { 4, "1200", 501, "NULL", 1000, 0, 0, "2024-03-15" },
            { 5, "1200", 501, "NULL", 7, 0, 1, "2024-03-01" },
            { 6, "1200", 502, "NULL", 9, 0, 0, "2024-03-01" },
            { 7, "2310", 501, "NULL", 0, 40, 0, "2024-03-02" },
            { 8, "2310", 501, "NULL", 15, 0, 0, "2024-03-03" },
            { 9, "4000", 501, "NULL", 11, 0, 0, "2024-03-03" },
            { 10, "1200", 501, "7001", 300, 0, 0, "2024-03-05" },
            { 11, "1200", 501, "7001", 0, 120, 0, "2024-03-06" },
        };
        for (const Rida &r : read)
            seed << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, "
                                   "VAL_KOOD, D_SUM_VAL, K_SUM_VAL, STATE, RES_KUUP) "
                                   "VALUES (%1, 9001, '%2', %3, %4, 'EUR', %5, %6, %7, '%8')")
                        .arg(r.id)
                        .arg(QLatin1String(r.konto))
                        .arg(r.allkonto)
                        .arg(QLatin1String(r.arve))
                        .arg(r.d)
                        .arg(r.k)
                        .arg(r.state)
                        .arg(QLatin1String(r.kuup));
        addCompany({ .code = QStringLiteral("LDBAL"),
            .file = QStringLiteral("ldbal.fdb"),
            .row = QStringLiteral(
                "KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE', KASUTAB_ARVEL_SALDOSID = 1"),
            .seed = seed });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        MasterDataSuite::SetUp();
        store(700, form(true));
        store(710, form(false));
        warehouse::LoadDocDescSets(*md, false, StoredDescProvider(*dm));
        // The definitions of the main path; a test may set others.
        definitions({ "(1, 'Arvete jääk', 'Invoice balance', 'Rechnungssaldo', '1200', 0)",
            "(2, 'Ettemaksud', NULL, NULL, '2300..2399', 2)" });
    }
    void TearDown() override
    {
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

    static QByteArray form(bool sales)
    {
        LDokForm f;
        f.MuudabLadu = !sales;
        f.MuudabBronni = sales;
        f.TahabLaekumist = sales;
        f.TahabTasumist = !sales;
        f.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        f.SaveToStream(buffer);
        return buffer.data();
    }
    void store(int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(
            QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                           "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }
    // The company's definitions become these (LDSA_ID, names, accounts, side).
    void definitions(std::initializer_list<const char *> values)
    {
        companySql(QStringLiteral("DELETE FROM LDOK_SALDO_ARVUTUS"));
        for (const char *v : values)
            companySql(QStringLiteral(
                           "INSERT INTO LDOK_SALDO_ARVUTUS (LDSA_ID, LDSA_NIMI, LDSA_NIMI_2, LDSA_NIMI_3, "
                           "LDSA_KONTOD, LDSA_D_K) VALUES ")
                + QString::fromUtf8(v));
        dm->TaxRegisters->quLDokSaldoArvutLU.Close();
    }

    // A new document of the kind for the partner dated 15.03.2024, its head
    // saved; windows is how many windows use the module.
    TdmLDokDesktop &document(const char *kind, int partner, int windows = 1, const QString &viide = QString())
    {
        module = std::make_unique<TdmLDokDesktop>(*dm, *md);
        module->CreateLDok(QLatin1String(kind));
        module->UseCount = windows;
        head("PART_ID").setAsInteger(partner);
        head("DOK_KUUP").setAsDateTime(QDateTime(QDate(2024, 3, 15), QTime(0, 0)));
        if (!viide.isEmpty()) head("VIITENUMBER").setAsString(viide);
        module->quLDokHead.Post();
        return *module;
    }
    db::Field &head(const char *name) { return *module->quLDokHead.FieldByName(QLatin1String(name)); }

    // The document's stored balances as the module's transaction sees them:
    // names, amount, currency and interest date, one text a row.
    QStringList stored()
    {
        db::SqlStatement q(&module->trKanne);
        q.setSQL(QStringLiteral("SELECT SALDO_SELGITUS, SALDO_SELGITUS_2, SALDO_SELGITUS_3, SALDO_SUM_VAL, "
                                "SALDO_VAL_KOOD, ALUS_ARVUTATUD_KUNI FROM L_DOK_SALDOD WHERE L_DOK_HEAD_ID = "
                                ":ID ORDER BY L_DOK_SALDOD_ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(module->OpenHeadId);
        q.ExecQuery();
        QStringList result;
        for (; !q.Eof(); q.Next()) {
            QStringList cells;
            for (int i = 0; i < 6; ++i) {
                const QVariant v = q.Value(i);
                cells << (v.isNull()                         ? QStringLiteral("-")
                        : i == 3                             ? QString::number(v.toDouble())
                        : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(Qt::ISODate)
                                                             : v.toString().trimmed());
            }
            result << cells.join(QLatin1Char('|'));
        }
        q.Close();
        return result;
    }
    QVariantList storedIds()
    {
        db::SqlStatement q(&module->trKanne);
        q.setSQL(QStringLiteral("SELECT L_DOK_SALDOD_ID FROM L_DOK_SALDOD WHERE L_DOK_HEAD_ID = :ID "
                                "ORDER BY L_DOK_SALDOD_ID"));
        q.ParamByName(QStringLiteral("ID")).setAsInteger(module->OpenHeadId);
        q.ExecQuery();
        QVariantList ids;
        for (; !q.Eof(); q.Next())
            ids << q.Value(0);
        q.Close();
        return ids;
    }
    QStringList texts() const { return (*boxes)->texts(); }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLDokDesktop> module;
};

const QStringList mainPathRows {
    // 100 - 30 + 50 up to 14.03, its interest computed until 28.02; credits
    // of 2310 only; no names in the other languages stay empty.
    QStringLiteral("Arvete jääk|Invoice balance|Rechnungssaldo|120|EUR|2024-02-28"),
    QStringLiteral("Ettemaksud|-|-|40|EUR|2024-03-14"),
};

TEST_F(LDokBal, EachDefinitionGetsTheBalanceOfItsAccountsAndSideBeforeTheDocumentDate)
{
    TdmLDokDesktop &m = document("MYYK", 900);
    m.RecalcSaldod(QString());
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored(), mainPathRows);
    // The dataset shows what was stored.
    EXPECT_EQ(m.quLDokSaldod.RecordCount(), 2);

    // A document on the reference sums the reference's rows; the interest
    // date recorded for it lies after the limit, so the limit counts.
    TdmLDokDesktop &r = document("MYYK", 900, 1, QStringLiteral("RF1'2"));
    r.RecalcSaldod(QString());
    EXPECT_EQ(stored(),
        QStringList({ QStringLiteral("Arvete jääk|Invoice balance|Rechnungssaldo|180|EUR|2024-03-14"),
            QStringLiteral("Ettemaksud|-|-|0|EUR|2024-03-14") }));
}

TEST_F(LDokBal, TheStatementSumsTheSideOfEveryValidRowOfTheSubAccountUpToTheLimit)
{
    TdmLDokDesktop &m = document("MYYK", 900);
    const QDate kuni(2024, 3, 14);
    // 1200 and 2310 up to 14.03: debits 100 + 50 + 15, credits 30 + 40.
    const struct {
        int dk;
        double expected;
    } sides[] = { { 0, 95 }, { 1, 165 }, { 2, 70 }, { 3, -95 } };
    for (const auto &c : sides) {
        ASSERT_TRUE(m.EntryRowBalance(
            501, QStringLiteral("1200;2310"), QString(), 0, QStringLiteral("EUR"), c.dk, kuni))
            << c.dk;
        EXPECT_DOUBLE_EQ(m.sqlArvutaja.Value(0).toDouble(), c.expected) << c.dk;
        m.sqlArvutaja.Close();
    }
    // The limit day itself counts, the next one not.
    ASSERT_TRUE(m.EntryRowBalance(
        501, QStringLiteral("1200"), QString(), 0, QStringLiteral("EUR"), 1, kuni.addDays(1)));
    EXPECT_DOUBLE_EQ(m.sqlArvutaja.Value(0).toDouble(), 1150);
    m.sqlArvutaja.Close();
    ASSERT_TRUE(m.EntryRowBalance(
        501, QStringLiteral("1200"), QString(), 0, QStringLiteral("EUR"), 1, kuni.addDays(-1)));
    EXPECT_DOUBLE_EQ(m.sqlArvutaja.Value(0).toDouble(), 100);
    m.sqlArvutaja.Close();

    try {
        m.EntryRowBalance(501, QStringLiteral("1200"), QString(), 0, QStringLiteral("EUR"), 4, kuni);
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), "Tundmatu D_K väärtus '4'");
    }
    // A condition that tries to reach past its column is only a value.
    ASSERT_TRUE(m.EntryRowBalance(
        501, QStringLiteral("1200' OR KONTO_NR LIKE '%"), QString(), 0, QStringLiteral("EUR"), 1, kuni));
    EXPECT_TRUE(m.sqlArvutaja.Value(0).isNull());
    m.sqlArvutaja.Close();

    // The interest date: the earlier of the given date and the recorded one.
    EXPECT_EQ(m.InterestComputedUntil(501, 0, QStringLiteral("1200"), kuni), QDate(2024, 2, 28));
    EXPECT_EQ(m.InterestComputedUntil(501, 7001, QStringLiteral("1200"), kuni), kuni);
    EXPECT_EQ(m.InterestComputedUntil(501, 0, QStringLiteral("2310"), kuni), QDate());
}

TEST_F(LDokBal, AFailingComputationLeavesTheStoredRowsAsTheyWere)
{
    TdmLDokDesktop &m = document("MYYK", 900);
    m.RecalcSaldod(QString());
    const QVariantList before = storedIds();
    ASSERT_EQ(before.size(), 2);

    // The last definition fails after the others were computed.
    definitions({ "(1, 'Arvete jääk', NULL, NULL, '1200', 1)", "(3, 'Vigane', NULL, NULL, '1200', 7)" });
    m.RecalcSaldod(QString());
    EXPECT_EQ(texts(),
        QStringList(
            { QStringLiteral("Rmtp-saldode arvutus: Vigane\r\n\r\nViga:\r\nTundmatu D_K väärtus '7'") }));
    EXPECT_EQ(storedIds(), before);
    EXPECT_EQ(stored(), mainPathRows);

    // A partner without a sub-account: told, and its stored row stays.
    TdmLDokDesktop &other = document("MYYK", 901);
    other.quLDokSaldod.Open();
    other.quLDokSaldod.Append();
    other.quLDokSaldod.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->setAsInteger(other.OpenHeadId);
    other.quLDokSaldod.FieldByName(QStringLiteral("SALDO_SELGITUS"))->setAsString(QStringLiteral("Vana"));
    other.quLDokSaldod.FieldByName(QStringLiteral("SALDO_SUM_VAL"))->setAsFloat(5);
    other.quLDokSaldod.FieldByName(QStringLiteral("SALDO_VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
    other.quLDokSaldod.Post();
    other.RecalcSaldod(QString());
    EXPECT_EQ(texts().last(), "Ei leia partneri '901' allkontot");
    EXPECT_EQ(stored(), QStringList({ QStringLiteral("Vana|-|-|5|EUR|-") }));
}

TEST_F(LDokBal, OnlyASalesDocumentComputesAndALaterVersionAsksFirst)
{
    // A purchase expects a payment; without the company's switch nothing runs.
    document("OST", 900).RecalcSaldod(QString());
    EXPECT_TRUE(stored().isEmpty());
    dm->UsesInvoiceBalances = false;
    document("MYYK", 900).RecalcSaldod(QString());
    EXPECT_TRUE(stored().isEmpty());
    dm->UsesInvoiceBalances = true;

    // Without a window: a first version is computed, a stored one kept.
    TdmLDokDesktop &m = document("MYYK", 900, 0);
    m.RecalcSaldod(QString());
    const QVariantList first = storedIds();
    ASSERT_EQ(first.size(), 2);
    m.RecalcSaldod(QString());
    EXPECT_EQ(storedIds(), first);

    // A later version: without a window kept, in a window asked under the
    // caption; No keeps the rows, Yes computes them anew.
    m.quLDokHead.Edit();
    head("VERSIOON").setAsInteger(2);
    m.quLDokHead.Post();
    m.RecalcSaldod(QString());
    EXPECT_EQ(storedIds(), first);
    EXPECT_TRUE(texts().isEmpty());
    m.UseCount = 1;
    (*boxes)->answer(ui::mrNo);
    m.RecalcSaldod(QStringLiteral("Müügiarve 17"));
    ASSERT_EQ((*boxes)->messages().size(), 1u);
    EXPECT_EQ((*boxes)->last().title, "Müügiarve 17");
    EXPECT_EQ((*boxes)->last().text, "Arvutame dokumendi rmtp-saldod üle?");
    EXPECT_EQ(storedIds(), first);
    (*boxes)->answer(ui::mrYes);
    m.RecalcSaldod(QString());
    EXPECT_EQ((*boxes)->last().title, head("DOK_TEG_NIMI").AsString().trimmed());
    EXPECT_EQ(stored(), mainPathRows);
    EXPECT_NE(storedIds(), first);
}

} // namespace
} // namespace ldokbaltest
