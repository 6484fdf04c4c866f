#include "common/journal/kanne.h"
#include "common/shell/errortexts.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/companysuite.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <functional>
#include <iostream>

namespace
{

// Entries by number (head ids in brackets): 10 valid (1001), 20 valid with
// origin 7 (1002), 30 valid with origin 1 (1003), 40 corrected (1004) and
// valid (1005), 50 deleted (1006), 60 valid under correction (1007) with
// its editing version (1008), 70 new (1009), 80 reversed (1010) by 81
// (1011), 90 and 95 valid (1012, 1013) for navigation. Valid entries have
// two rows that balance. The id generators start past the seeded ids. The
// customers' account 1200 of the partners' group has sub-account 5.
QStringList LifeSeed()
{
    QStringList rows = {
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 5, 'Ostja OÜ')",
    };
    struct Head {
        int id, nr, versioon, state, paritolu, parandatud, parandus;
    };
    const Head heads[] = {
        { 1001, 10, 1, 0, 0, 0, 0 },
        { 1002, 20, 1, 0, 7, 0, 0 },
        { 1003, 30, 1, 0, 1, 0, 0 },
        { 1004, 40, 1, 1, 0, 0, 0 },
        { 1005, 40, 2, 0, 0, 0, 0 },
        { 1006, 50, 1, 2, 0, 0, 0 },
        { 1007, 60, 1, 4, 0, 0, 0 },
        { 1008, 60, 2, 3, 0, 0, 0 },
        { 1009, 70, 1, 5, 0, 0, 0 },
        { 1010, 80, 1, 0, 0, 81, 0 },
        { 1011, 81, 1, 0, 0, 0, 80 },
        { 1012, 90, 1, 0, 0, 0, 0 },
        { 1013, 95, 1, 0, 0, 0, 0 },
    };
    int reaId = 1;
    for (const Head &h : heads) {
        rows << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, "
                               "VAL_KOOD, PVAL_KOOD, PARITOLU, PARANDATUD_KANDEGA, PARANDUS_KANDELE) VALUES "
                               "(%1, %2, %3, %4, '2024-05-02', 'EUR', 'EUR', NULLIF(%5, 0), NULLIF(%6, 0), "
                               "NULLIF(%7, 0))")
                    .arg(h.id)
                    .arg(h.nr)
                    .arg(h.versioon)
                    .arg(h.state)
                    .arg(h.paritolu)
                    .arg(h.parandatud)
                    .arg(h.parandus);
        const int rowState = h.state == 4 ? 0 : h.state;
        for (const auto &[konto, d, k] : { std::tuple { "1000", 100, 0 }, std::tuple { "3000", 0, 100 } })
            rows << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, "
                "D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_NR, VERSIOON, KANDE_KUUP) "
                "VALUES (%1, %2, '%3', 'EUR', 'EUR', %4, %5, %4, %5, %6, %7, %8, '2024-05-02')")
                        .arg(reaId++)
                        .arg(h.id)
                        .arg(QLatin1String(konto))
                        .arg(d)
                        .arg(k)
                        .arg(rowState)
                        .arg(h.nr)
                        .arg(h.versioon);
    }
    rows << QStringLiteral("ALTER SEQUENCE KAN_HEAD_ID_GEN RESTART WITH 5000")
         << QStringLiteral("ALTER SEQUENCE REA_ID_GEN RESTART WITH 5000");
    return rows;
}

// A module that keeps the errors it was asked to show.
class ShownKanne : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    void ShowError(const QString &text) override { Shown << text; }
    QStringList Shown;
};

class KanneLife : public companytest::CompanySuite<KanneLife>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KLF"), .file = QStringLiteral("klf.fdb"), .seed = LifeSeed() });
    }

protected:
    void opened() override { k = std::make_unique<ShownKanne>(*dm); }
    void closing() override { k.reset(); }

    // A statement in the module's transaction, left uncommitted; the first
    // value of its first row when it has one.
    static QVariant inTr(db::Transaction &tr, const QString &sql)
    {
        tr.ensureStarted();
        db::SqlStatement s(&tr);
        s.ParamCheck = false;
        s.setSQL(sql);
        s.ExecQuery();
        QVariant v;
        if (s.FieldCount() > 0 && !s.Eof()) v = s.Value(0);
        s.Close();
        return v;
    }
    QVariant inK(const QString &sql) { return inTr(k->trKanne, sql); }

    int headInt(const char *field) { return k->quKandeHead.FieldByName(QLatin1String(field))->AsInteger(); }
    int committedInt(const QString &sql) { return value(sql).toInt(); }
    int stateOf(int headId)
    {
        return committedInt(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId));
    }
    // Two balancing rows into the version, in the module's transaction.
    void addRows(int headId, int amount)
    {
        for (const auto &[konto, d, kr] :
            { std::tuple { "1000", amount, 0 }, std::tuple { "3000", 0, amount } })
            inK(QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, "
                "K_SUM, D_SUM_VAL, K_SUM_VAL) VALUES (NEXT VALUE FOR REA_ID_GEN, %1, '%2', 'EUR', "
                "'EUR', %3, %4, %3, %4)")
                    .arg(headId)
                    .arg(QLatin1String(konto))
                    .arg(d)
                    .arg(kr));
    }
    // A new entry of the date with two balancing rows, loaded and totalled
    // as a window has it before posting; its head id, 0 or less when none
    // was made.
    int newBalancedEntry(const QDate &date, int amount)
    {
        const int headId = k->NewKanne(0);
        if (headId <= 0) return headId;
        k->quKandeHead.Edit();
        k->quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->setAsDate(date);
        k->quKandeHead.Post();
        addRows(headId, amount);
        k->quKandeRead.Close();
        k->quKandeRead.Open();
        k->CalcKandeSummad();
        return headId;
    }
    // Posts the loaded version through the module, with the rows written
    // beside the datasets read again first.
    void post()
    {
        k->quKandeRead.Close();
        k->quKandeRead.Open();
        k->CalcKandeSummad();
        ASSERT_EQ(k->PostKanne(false), 0);
    }

    std::unique_ptr<ShownKanne> k;
};

TEST_F(KanneLife, LoadsAndClosesVersions)
{
    EXPECT_EQ(k->GetKandeState(), -1);
    EXPECT_EQ(k->CloseKanne(true), 0);
    EXPECT_FALSE(k->trKanne.Active());

    ASSERT_EQ(k->LoadKanne(1001), 0);
    EXPECT_EQ(k->CurrentHeadId(), 1001);
    EXPECT_EQ(k->GetKandeState(), ksKehtiv);
    EXPECT_FALSE(k->UpdateObjectsBound());
    EXPECT_EQ(k->quKandeHead.FieldByName(QStringLiteral("STATE_STR"))->Text(), QStringLiteral("KEHTIV"));
    k->quKandeRead.FetchAll();
    EXPECT_EQ(k->quKandeRead.RecordCount(), 2);

    // A missing head closes what was open and rolls back.
    EXPECT_EQ(k->LoadKanne(999999), -1);
    EXPECT_EQ(k->CurrentHeadId(), 0);
    EXPECT_FALSE(k->trKanne.Active());
    EXPECT_EQ(k->GetKandeState(), -1);

    ASSERT_EQ(k->LoadKanne(1008), 0);
    EXPECT_TRUE(k->UpdateObjectsBound());
    EXPECT_EQ(k->CloseKanne(true), 0);
    EXPECT_EQ(k->CurrentHeadId(), 0);
}

// New entry, its rows, posting, an editing version posted over it, an edit
// cancelled, a copy given up, a reversal posted, deleted and restored.
TEST_F(KanneLife, MainRoadOfAnEntry)
{
    const int headId = k->NewKanne(0);
    ASSERT_GT(headId, 0);
    EXPECT_EQ(k->GetKandeState(), ksUus);
    EXPECT_EQ(headInt("KANDE_NR"), 0);
    EXPECT_TRUE(k->UpdateObjectsBound());
    addRows(headId, 40);
    post();
    ASSERT_EQ(k->CloseKanne(true), 0);
    const int nr
        = committedInt(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId));
    EXPECT_GT(nr, 0);
    EXPECT_EQ(stateOf(headId), ksKehtiv);
    // The rows carry the head's values.
    EXPECT_EQ(
        committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
                                    "R.HEAD_ID WHERE R.HEAD_ID = %1 AND R.STATE = 0 AND R.KANDE_NR = "
                                    "H.KANDE_NR AND R.VERSIOON = 1 AND R.KANDE_KUUP = H.KANDE_KUUP")
                         .arg(headId)),
        2);

    // Editing version: a copy with the rows; posting it corrects the old one.
    ASSERT_EQ(k->LoadKanne(headId), 0);
    const int edit = k->EditKanne();
    ASSERT_GT(edit, 0);
    EXPECT_EQ(k->GetKandeState(), ksRedigeerimisel);
    EXPECT_EQ(headInt("VERSIOON"), 2);
    EXPECT_EQ(headInt("KANDE_NR"), nr);
    EXPECT_EQ(stateOf(headId), ksParandamisel);
    k->quKandeRead.FetchAll();
    EXPECT_EQ(k->quKandeRead.RecordCount(), 2);
    inK(QStringLiteral("UPDATE KANDE_READ SET D_SUM = 45, D_SUM_VAL = 45 WHERE HEAD_ID = %1 AND D_SUM = 40")
            .arg(edit));
    inK(QStringLiteral("UPDATE KANDE_READ SET K_SUM = 45, K_SUM_VAL = 45 WHERE HEAD_ID = %1 AND K_SUM = 40")
            .arg(edit));
    post();
    ASSERT_EQ(k->CloseKanne(true), 0);
    EXPECT_EQ(stateOf(headId), ksParandatud);
    EXPECT_EQ(stateOf(edit), ksKehtiv);
    EXPECT_EQ(
        committedInt(
            QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1 AND STATE = 1").arg(headId)),
        2);
    EXPECT_EQ(
        committedInt(
            QStringLiteral("SELECT SUM(D_SUM) FROM KANDE_READ WHERE KANDE_NR = %1 AND STATE = 0").arg(nr)),
        45);

    // An edit cancelled: the valid version is back, read-only.
    ASSERT_EQ(k->LoadKanne(edit), 0);
    const int dropped = k->EditKanneEmpty();
    ASSERT_GT(dropped, 0);
    k->quKandeRead.FetchAll();
    EXPECT_EQ(k->quKandeRead.RecordCount(), 0);
    EXPECT_EQ(k->CancelKanne(true), 0);
    EXPECT_EQ(k->CurrentHeadId(), edit);
    EXPECT_EQ(k->GetKandeState(), ksKehtiv);
    EXPECT_FALSE(k->UpdateObjectsBound());
    EXPECT_EQ(
        committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(dropped)), 0);

    // A copy is a new entry with the rows in their order; given up it is gone.
    ASSERT_EQ(k->CopyCurrentKanne(), 0);
    const int copy = k->CurrentHeadId();
    EXPECT_NE(copy, edit);
    EXPECT_TRUE(k->UusKanne);
    EXPECT_EQ(k->GetKandeState(), ksUus);
    EXPECT_EQ(headInt("KANDE_NR"), 0);
    k->quKandeRead.First();
    EXPECT_EQ(k->quKandeRead.FieldByName(QStringLiteral("D_SUM"))->AsFloat(), 45);
    k->quKandeRead.Next();
    EXPECT_EQ(k->quKandeRead.FieldByName(QStringLiteral("K_SUM"))->AsFloat(), 45);
    EXPECT_EQ(k->CancelKanne(true), -11);
    EXPECT_EQ(k->CurrentHeadId(), 0);
    EXPECT_EQ(
        committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(copy)), 0);

    // The reversal swaps the sides and, posted, marks its original.
    ASSERT_EQ(k->StornoKanne(edit), 0);
    const int storno = k->CurrentHeadId();
    EXPECT_EQ(headInt("PARANDUS_KANDELE"), nr);
    k->quKandeRead.First();
    EXPECT_EQ(k->quKandeRead.FieldByName(QStringLiteral("K_SUM"))->AsFloat(), 45);
    EXPECT_EQ(k->quKandeRead.FieldByName(QStringLiteral("D_SUM_VAL"))->AsFloat(), 0);
    post();
    ASSERT_EQ(k->CloseKanne(true), 0);
    const int stornoNr
        = committedInt(QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(storno));
    EXPECT_EQ(committedInt(
                  QStringLiteral("SELECT PARANDATUD_KANDEGA FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(edit)),
        stornoNr);
    ASSERT_EQ(k->LoadKanne(edit), 0);
    EXPECT_EQ(k->GetStateText(-1), QStringLiteral("STORNEERITUD"));
    EXPECT_EQ(k->EditKanne(), -8);
    EXPECT_EQ(k->CurrentHeadId(), edit); // the refused version is shown again
    EXPECT_EQ(k->DeleteKanne(), -8);

    // Deleting the reversal frees the original; restoring it marks it again.
    ASSERT_EQ(k->LoadKanne(storno), 0);
    EXPECT_EQ(k->DeleteKanne(), 0);
    EXPECT_EQ(k->CurrentHeadId(), 0);
    EXPECT_EQ(stateOf(storno), ksKustutatud);
    EXPECT_EQ(
        committedInt(
            QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1 AND STATE = 2").arg(storno)),
        2);
    EXPECT_TRUE(
        value(QStringLiteral("SELECT DELETED_BY FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(storno)).isValid());
    EXPECT_TRUE(
        value(QStringLiteral("SELECT PARANDATUD_KANDEGA FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(edit))
            .isNull());
    ASSERT_EQ(k->LoadKanne(storno), 0);
    EXPECT_EQ(k->RestoreKanne(), 0);
    EXPECT_EQ(k->CurrentHeadId(), storno);
    EXPECT_EQ(k->GetKandeState(), ksKehtiv);
    EXPECT_TRUE(
        value(QStringLiteral("SELECT DELETED FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(storno)).isNull());
    EXPECT_EQ(committedInt(
                  QStringLiteral("SELECT PARANDATUD_KANDEGA FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(edit)),
        stornoNr);
    EXPECT_EQ(k->RestoreKanne(), -2); // not deleted
}

// Each procedure's refusals, on the seeded states, in one transaction that
// is rolled back.
TEST_F(KanneLife, ProceduresRefuseByState)
{
    struct Case {
        const char *procedure;
        int headId;
        int code;
    };
    const Case cases[] = {
        { "EDIT_KANNE", 999999, -5 },
        { "EDIT_KANNE", 1006, -6 },
        { "EDIT_KANNE", 1004, -7 },
        { "EDIT_KANNE", 1007, -4 },
        { "EDIT_KANNE", 1008, -2 },
        { "EDIT_KANNE", 1009, -2 },
        { "EDIT_KANNE", 1010, -8 },
        { "EDIT_KANNE_EMPTY", 1006, -6 },
        { "STORNO_KOOPIA", 999999, -5 },
        { "STORNO_KOOPIA", 1006, -6 },
        { "STORNO_KOOPIA", 1004, -7 },
        { "STORNO_KOOPIA", 1007, -4 },
        { "STORNO_KOOPIA", 1009, -2 },
        { "STORNO_KOOPIA", 1010, -8 },
        { "UUS_KOOPIA", 999999, -5 },
        { "KUSTUTA_KANNE", 999999, -5 },
        { "KUSTUTA_KANNE", 1006, -6 },
        { "KUSTUTA_KANNE", 1004, -7 },
        { "KUSTUTA_KANNE", 1007, -4 },
        { "KUSTUTA_KANNE", 1010, -8 },
        { "TAASTA_KANNE", 999999, -5 },
        { "TAASTA_KANNE", 1004, -7 },
        { "TAASTA_KANNE", 1001, -2 },
        { "CANCEL_KANNE", 999999, -5 },
        { "CANCEL_KANNE", 1001, 1001 }, // nothing pending: the version itself
        { "CANCEL_KANNE", 1004, 1004 },
    };
    const QString heads = QStringLiteral("SELECT LIST(HEAD_ID || ':' || STATE || ':' || "
                                         "COALESCE(PARANDATUD_KANDEGA, 0)) FROM KANDE_HEAD");
    const QString rowStates = QStringLiteral("SELECT LIST(REA_ID || ':' || STATE) FROM KANDE_READ");
    const QString headsBefore = inK(heads).toString();
    const QString rowsBefore = inK(rowStates).toString();
    for (const Case &c : cases)
        EXPECT_EQ(
            inK(QStringLiteral("SELECT * FROM %1(%2)").arg(QLatin1String(c.procedure)).arg(c.headId)).toInt(),
            c.code)
            << c.procedure << ' ' << c.headId;
    // A refusal changed nothing.
    EXPECT_EQ(inK(heads).toString(), headsBefore);
    EXPECT_EQ(inK(rowStates).toString(), rowsBefore);

    // Posting takes only versions being edited or new.
    for (int headId : { 1001, 1004, 1006, 1007, 999999 }) {
        k->trKanne.Rollback();
        try {
            inK(QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(headId));
            ADD_FAILURE() << "posted " << headId;
        } catch (const db::DbError &e) {
            const char *text = headId == 999999 ? "Kinnitatavat kannet ei ole"
                                                : "Kinnitada saab ainult uut või redigeerimisel kannet";
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(text))) << e.what();
        }
    }
    k->trKanne.Rollback();
    EXPECT_THROW(inK(QStringLiteral("EXECUTE PROCEDURE KOPEERI_KANNE(1001, 1002)")), db::DbError);
    k->trKanne.Rollback();
}

// A row on an account of a sub-account group must name a sub-account the
// account has: the database refuses the posting in its own words and the
// version stays new, whoever wrote the rows. On an account without a group
// the sub-account is only a mark and passes.
TEST_F(KanneLife, PostingRefusesASubAccountItsAccountLacks)
{
    const int headId = newBalancedEntry(QDate(2024, 5, 2), 30);
    ASSERT_GT(headId, 0);
    inK(QStringLiteral("UPDATE KANDE_READ SET KONTO_NR = '1200', ALLKONTO_NR = 6 WHERE HEAD_ID = %1 AND "
                       "KONTO_NR = '1000'")
            .arg(headId));
    inK(QStringLiteral("UPDATE KANDE_READ SET ALLKONTO_NR = 6 WHERE HEAD_ID = %1 AND KONTO_NR = '3000'")
            .arg(headId));
    try {
        post();
        ADD_FAILURE() << "posted";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.userText(), QStringLiteral("Kontol 1200 ei ole allkontot 6"));
    }
    EXPECT_EQ(
        inK(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId)).toInt(), ksUus);

    inK(QStringLiteral("UPDATE KANDE_READ SET ALLKONTO_NR = 5 WHERE HEAD_ID = %1 AND KONTO_NR = '1200'")
            .arg(headId));
    post();
    EXPECT_EQ(
        inK(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId)).toInt(), ksKehtiv);
    k->trKanne.Rollback();
}

TEST_F(KanneLife, ResultAndStateTexts)
{
    const std::pair<int, const char *> results[]
        = { { 0, "OK" }, { 1, "OK" }, { 12, "OK" }, { -2, "OLEMASOLEVAT KANNET EI TOHI REDIGEERIDA" },
              { -3, "EBAÕNNESTUS" }, { -4, "KANNE ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?" },
              { -5, "KANNE ON TUNDMATU" }, { -6, "KANNE ON KUSTUTATUD" }, { -7, "KANNE ON PARANDATUD" },
              { -8, "KANNE ON STORNEERITUD" }, { -100, "EBAÕNNESTUS" } };
    for (const auto &[code, text] : results)
        EXPECT_EQ(k->GetResultText(code), QString::fromUtf8(text)) << code;
    const char *const states[]
        = { "KEHTIV", "PARANDATUD", "KUSTUTATUD", "REDIGEERIMISEL", "PARANDAMISEL", "UUS" };
    for (int s = 0; s <= 5; ++s)
        EXPECT_EQ(k->GetStateText(s), QLatin1String(states[s]));
    EXPECT_EQ(k->GetStateText(7), QStringLiteral("TUNDMATU"));
    EXPECT_EQ(k->GetStateText(-1), QStringLiteral("TUNDMATU"));
    ASSERT_EQ(k->LoadKanne(1010), 0);
    EXPECT_EQ(k->GetStateText(-1), QStringLiteral("STORNEERITUD"));
    EXPECT_EQ(
        k->quKandeHead.FieldByName(QStringLiteral("STATE_STR"))->Text(), QStringLiteral("STORNEERITUD"));
    EXPECT_EQ(k->GetStateText(1), QStringLiteral("PARANDATUD"));
}

// Two modules of two connections meet in the procedure.
TEST_F(KanneLife, SecondEditOfAnEntryIsRefused)
{
    auto dm2 = site->openCompany(companyCode());
    ASSERT_TRUE(dm2->CompanyOpen);
    ShownKanne other(*dm2);

    ASSERT_EQ(k->LoadKanne(1012), 0);
    ASSERT_EQ(other.LoadKanne(1012), 0);
    const int edit = k->EditKanne();
    ASSERT_GT(edit, 0);
    EXPECT_EQ(other.EditKanne(), -4);
    EXPECT_EQ(other.CurrentHeadId(), 1012);
    EXPECT_EQ(other.GetKandeState(), ksParandamisel);
    EXPECT_EQ(other.DeleteKanne(), -4);
    ASSERT_EQ(k->CancelKanne(true), 0);
    EXPECT_EQ(stateOf(1012), ksKehtiv);
    other.CloseKanne(true);

    // A claim not yet committed: the other transaction is refused at once.
    inK(QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE(1013)"));
    db::Transaction nowait(&dm2->dbFirma);
    nowait.Params = db::ReadCommittedNoWait();
    EXPECT_EQ(inTr(nowait, QStringLiteral("SELECT NEW_HEAD_ID FROM EDIT_KANNE(1013)")).toInt(), -4);
    nowait.Rollback();
    k->trKanne.Rollback();
    EXPECT_EQ(stateOf(1013), ksKehtiv);
}

TEST_F(KanneLife, EditKeepsOriginsThatProgramsGive)
{
    ASSERT_EQ(k->LoadKanne(1002), 0);
    const int edit = k->EditKanne();
    ASSERT_GT(edit, 0);
    EXPECT_EQ(headInt("PARITOLU"), 7);
    EXPECT_EQ(k->CancelKanne(true), 0);

    ASSERT_EQ(k->LoadKanne(1003), 0);
    ASSERT_GT(k->EditKanne(), 0);
    EXPECT_TRUE(k->quKandeHead.FieldByName(QStringLiteral("PARITOLU"))->IsNull());
    EXPECT_EQ(k->CancelKanne(true), 0);
}

TEST_F(KanneLife, NextAndPreviousValidEntry)
{
    ASSERT_EQ(k->LoadKanne(1005), 0); // entry 40
    EXPECT_EQ(k->GotoNextKanne(), 0);
    // 50 is deleted, 60 is under correction and 70 is new: 80 is next.
    EXPECT_EQ(k->CurrentHeadId(), 1010);
    EXPECT_EQ(k->GotoPrevKanne(), 0);
    EXPECT_EQ(k->CurrentHeadId(), 1005);

    const int last
        = committedInt(QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD WHERE STATE = 0 AND KANDE_NR = "
                                      "(SELECT MAX(KANDE_NR) FROM KANDE_HEAD WHERE STATE = 0)"));
    ASSERT_EQ(k->LoadKanne(last), 0);
    EXPECT_EQ(k->GotoNextKanne(), -16);
    EXPECT_EQ(k->Shown, QStringList { QStringLiteral("Ei leidnud järgmist kannet") });
    EXPECT_EQ(k->CurrentHeadId(), last);
}

TEST_F(KanneLife, NewEntriesAreNumberedPastNumbersWrittenElsewhere)
{
    const int next = committedInt(QStringLiteral("SELECT MAX(KANDE_NR) FROM KANDE_HEAD")) + 1;
    companySql(
        QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE) VALUES (4001, %1, 0)").arg(next));
    companySql(QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE) VALUES (4002, %1, 0)")
                   .arg(next + 500));
    const int first = k->NewKanne(0);
    ASSERT_GT(first, 0);
    addRows(first, 1);
    post();
    EXPECT_EQ(headInt("KANDE_NR"), next + 501);
    const int second = k->NewKanne(0); // closes the first with commit
    ASSERT_GT(second, 0);
    addRows(second, 1);
    post();
    EXPECT_EQ(headInt("KANDE_NR"), next + 502);
    EXPECT_EQ(k->CloseKanne(true), 0);

    // A number given that an entry already has gives no head.
    EXPECT_EQ(k->NewKanne(10), -4);
    EXPECT_FALSE(k->trKanne.Active());
}

// A new entry given its number takes no number in the posting: the posting
// still puts it and its rows into the books under that number.
TEST_F(KanneLife, ANewEntryGivenItsNumberIsPostedUnderIt)
{
    const int given = committedInt(QStringLiteral("SELECT MAX(KANDE_NR) FROM KANDE_HEAD")) + 40;
    const int headId = k->NewKanne(given);
    ASSERT_GT(headId, 0);
    addRows(headId, 7);
    post();
    EXPECT_EQ(headInt("STATE"), 0);
    EXPECT_EQ(headInt("KANDE_NR"), given);
    EXPECT_EQ(inK(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1 AND STATE = 0 AND "
                                 "KANDE_NR = %2")
                      .arg(headId)
                      .arg(given))
                  .toInt(),
        2);
}

TEST_F(KanneLife, RowsOfAnotherEntryAndRemovedRows)
{
    const int headId = k->NewKanne(0);
    ASSERT_GT(headId, 0);
    k->KopeeriKanneRead(1001);
    EXPECT_TRUE(k->UusKanne);
    k->quKandeRead.FetchAll();
    EXPECT_EQ(k->quKandeRead.RecordCount(), 2);
    EXPECT_EQ(k->quKandeRead.FieldByName(QStringLiteral("STATE"))->AsInteger(), ksUus);

    k->quKandeRead.Append();
    EXPECT_EQ(k->DeleteRida(), 0); // the row being inserted is dropped
    EXPECT_EQ(k->quKandeRead.RecordCount(), 2);
    k->quKandeRead.First();
    EXPECT_EQ(k->DeleteRida(), 0);
    EXPECT_EQ(k->quKandeRead.RecordCount(), 1);

    // Deleting a new entry drops it: it was never in the books.
    EXPECT_EQ(k->DeleteKanne(), 0);
    EXPECT_EQ(
        committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId)), 0);
    EXPECT_EQ(
        committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = %1").arg(headId)), 0);
}

// An editing version deleted deletes the entry: its valid version goes.
TEST_F(KanneLife, DeletingAnEditingVersionDeletesTheEntry)
{
    ASSERT_EQ(k->LoadKanne(1008), 0);
    EXPECT_EQ(k->DeleteKanne(), 0);
    EXPECT_EQ(committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = 1008")), 0);
    EXPECT_EQ(stateOf(1007), ksKustutatud);
    ASSERT_EQ(k->LoadKanne(1007), 0);
    EXPECT_EQ(k->RestoreKanne(), 0);
    EXPECT_EQ(stateOf(1007), ksKehtiv);
    EXPECT_EQ(
        committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE HEAD_ID = 1007 AND STATE = 0")),
        2);
}

// Deleting or restoring a posted entry changes the books of its dates, so
// a locked period refuses both; the lock lives in the common database.
TEST_F(KanneLife, LockedPeriodKeepsItsEntries)
{
    commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI) VALUES ('%1', 0, "
                             "'2024-12-31')")
                  .arg(companyCode()));
    dm->LoadModuleLockDates();
    ASSERT_EQ(k->LoadKanne(1013), 0);
    try {
        k->DeleteKanne();
        ADD_FAILURE() << "deleted in a locked period";
    } catch (const EAppError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Periood kuni "))) << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(" on lukustatud!"))) << e.message().toStdString();
    }
    EXPECT_EQ(stateOf(1013), ksKehtiv);
    ASSERT_EQ(k->LoadKanne(1006), 0);
    EXPECT_THROW(k->RestoreKanne(), EAppError);
    EXPECT_EQ(stateOf(1006), ksKustutatud);

    // Nor does a new entry dated inside it get posted.
    const int headId = newBalancedEntry(QDate(2024, 6, 1), 15);
    ASSERT_GT(headId, 0);
    EXPECT_THROW(k->PostKanne(false), EAppError);
    EXPECT_EQ(headInt("STATE"), ksUus);
    EXPECT_EQ(
        inK(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId)).toInt(), ksUus);
    k->CancelKanne(true);

    commonSql(QStringLiteral("DELETE FROM FIR_LUKK WHERE FIR_KOOD = '%1'").arg(companyCode()));
    dm->LoadModuleLockDates();
    ASSERT_EQ(k->LoadKanne(1006), 0);
    EXPECT_EQ(k->RestoreKanne(), 0);
    EXPECT_EQ(k->DeleteKanne(), 0);
    EXPECT_EQ(stateOf(1006), ksKustutatud);
}

// A lock set after the program read its locks (by another user, or by the
// administration tool) is kept by the company database: the post is
// refused with the lock's own text, as a window shows it, and the entry
// stays new.
TEST_F(KanneLife, ALockTheProgramHasNotReadIsKeptByTheDatabase)
{
    companySql(QStringLiteral(
        "UPDATE OR INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (0, '2024-12-31')"));
    const auto open = rtl::onScopeExit([] { companySql(QStringLiteral("DELETE FROM PERIOODI_LUKK")); });
    ASSERT_FALSE(dm->ModuleLockDates[0].isValid());
    const int headId = newBalancedEntry(QDate(2024, 6, 1), 15);
    ASSERT_GT(headId, 0);
    InstallErrorTexts(); // as every program does at start
    try {
        k->PostKanne(false);
        ADD_FAILURE() << "posted into a locked period";
    } catch (const std::exception &e) {
        EXPECT_EQ(ui::exceptionText(e).text, QStringLiteral("Periood kuni 31.12.2024 on lukustatud!"));
    }
    EXPECT_EQ(
        inK(QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(headId)).toInt(), ksUus);
    k->CancelKanne(true);
}

const char kDbVariable[] = "TOLVAR_KANNELIFE_CRASH_DB";
const char kPostingMark[] = "KANDED POOLELI";
const char kSelgitus[] = "katkestus";

// The child's work, run only by the parent below (the name keeps it out of
// ordinary runs): a few entries posted and committed, then entries posted
// in one transaction without end, until the parent kills the process.
TEST(KanneLifeChild, DISABLED_PostsUntilKilled)
{
    const QString path = qEnvironmentVariable(kDbVariable);
    ASSERT_FALSE(path.isEmpty());
    db::Database database;
    admin::setupConnection(database, path, admin::Login {});
    database.Connect();
    db::Transaction tr(&database);
    auto run = [&tr](const QString &sql) {
        db::SqlStatement s(&tr);
        s.ParamCheck = false;
        s.setSQL(sql);
        s.ExecQuery();
        const int v = s.FieldCount() > 0 && !s.Eof() ? s.AsInteger(0) : 0;
        s.Close();
        return v;
    };
    auto postOne = [&run](int amount) {
        const int headId = run(QStringLiteral("SELECT HEAD_ID FROM UUS_KANNE(0)"));
        run(QStringLiteral("UPDATE KANDE_HEAD SET KANDE_SELGITUS = '%1' WHERE HEAD_ID = %2")
                .arg(QLatin1String(kSelgitus))
                .arg(headId));
        for (const auto &[konto, d, k] : { std::tuple { "1000", amount, 0 }, std::tuple { "1000", 1, 0 },
                 std::tuple { "3000", 0, amount + 1 } })
            run(QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM, K_SUM, D_SUM_VAL, "
                               "K_SUM_VAL) VALUES (NEXT VALUE FOR REA_ID_GEN, %1, '%2', %3, %4, %3, %4)")
                    .arg(headId)
                    .arg(QLatin1String(konto))
                    .arg(d)
                    .arg(k));
        run(QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(headId));
    };
    tr.StartTransaction();
    for (int i = 1; i <= 3; ++i)
        postOne(i);
    tr.Commit();
    tr.StartTransaction();
    QElapsedTimer running;
    running.start();
    // A parent that went away must not leave this running for ever.
    for (int i = 1; running.elapsed() < 20000; ++i) {
        postOne(i);
        if (i == 20) std::cout << kPostingMark << std::endl;
    }
    FAIL() << "not killed";
}

// A process killed while it posts leaves only whole entries: its
// transaction is gone with it.
TEST_F(KanneLife, KilledPostingLeavesOnlyWholeEntries)
{
    // The company is closed here while the child works: an embedded engine
    // that still has the file open would wait on the dead process's locks
    // until its deadlock timeout, where a fresh attachment clears them.
    close();
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({ QStringLiteral("--gtest_filter=KanneLifeChild.DISABLED_PostsUntilKilled"),
        QStringLiteral("--gtest_also_run_disabled_tests") });
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kDbVariable), site->companyPath(companyFile()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start();
    ASSERT_TRUE(child.waitForStarted(5000));

    QByteArray out;
    QElapsedTimer waiting;
    waiting.start();
    while (!out.contains(kPostingMark) && child.state() == QProcess::Running && waiting.elapsed() < 15000) {
        child.waitForReadyRead(200);
        out += child.readAllStandardOutput();
    }
    const bool posting = out.contains(kPostingMark);
    if (child.state() == QProcess::Running) ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished(5000);
    open();
    ASSERT_TRUE(posting) << out.toStdString() << child.readAllStandardError().toStdString();

    const QString mine = QStringLiteral("KANDE_SELGITUS = '%1'").arg(QLatin1String(kSelgitus));
    // The committed entries are there; nothing of the transaction that died.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE %1").arg(mine)).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE %1 AND STATE = 0 AND KANDE_NR > 0")
                        .arg(mine))
                  .toInt(),
        3);
    // Every head has its three rows, valid and balancing, and no row is
    // without its head.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD H WHERE %1 AND (SELECT COUNT(*) FROM "
                                   "KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID AND R.STATE = 0) <> 3")
                        .arg(mine))
                  .toInt(),
        0);
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD H WHERE H.STATE = 0 AND (SELECT SUM(D_SUM - "
                             "K_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = H.HEAD_ID) <> 0"))
            .toInt(),
        0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ R WHERE NOT EXISTS (SELECT 1 FROM "
                                   "KANDE_HEAD H WHERE H.HEAD_ID = R.HEAD_ID)"))
                  .toInt(),
        0);
}

} // namespace

// The server ending the module's connection (as a dead server or an
// administrator does) is said as the server's loss of the connection: no
// step answers it with a code of its own, least of all the one that says
// someone else is editing. A row another transaction holds still is that.
class KanneLost : public KanneLife
{
protected:
    // Ends the module's attachment from another one, as the owner.
    void killModuleConnection()
    {
        const int id = inK(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE")).toInt();
        ASSERT_GT(id, 0);
        companySql(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(id));
    }
    // The error the step raised; a step that answered instead fails.
    static db::DbError raised(const std::function<int()> &step)
    {
        try {
            const int answer = step();
            ADD_FAILURE() << "answered " << answer;
        } catch (const db::DbError &e) {
            return e;
        } catch (const std::exception &e) {
            ADD_FAILURE() << "raised " << e.what();
        }
        return db::DbError(QString());
    }
};

TEST_F(KanneLost, ALostConnectionIsTheServersAndNeverSomeoneElsesEdit)
{
    const struct {
        const char *name;
        bool editing; // an editing version with its rows is open, else a valid entry
        std::function<int(TdmKanne &)> step;
        const char *doing; // what the user reads in front, or none
    } cases[] = {
        { "a new entry after one in editing", true, [](TdmKanne &m) { return m.NewKanne(0); },
            "Uue kande alustamine: " },
        { "a new entry after a valid one", false, [](TdmKanne &m) { return m.NewKanne(0); },
            "Uue kande alustamine: " },
        { "editing a valid entry", false, [](TdmKanne &m) { return m.EditKanne(); }, "Kande muutmine: " },
        { "posting", true, [](TdmKanne &m) { return m.PostKanne(false); }, nullptr },
        { "loading another", false, [](TdmKanne &m) { return m.LoadKanne(1012); }, "Kande avamine: " },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(); // a fresh connection
        if (c.editing) {
            const int headId = k->NewKanne(0);
            ASSERT_GT(headId, 0);
            addRows(headId, 15);
            k->quKandeRead.Close();
            k->quKandeRead.Open();
            k->CalcKandeSummad();
        } else {
            ASSERT_EQ(k->LoadKanne(1001), 0);
        }
        ASSERT_NO_FATAL_FAILURE(killModuleConnection());
        const db::DbError e = raised([&] { return c.step(*k); });
        EXPECT_TRUE(e.isConnectionLost()) << e.message().toStdString();
        EXPECT_FALSE(e.isLockConflict());
        const QString text = e.userText();
        EXPECT_TRUE(text.startsWith(
            QString::fromUtf8(c.doing ? c.doing : "") + QStringLiteral("Ühendus andmebaasiga katkes.")))
            << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("KELLEGI TEISE"))) << text.toStdString();
        // What comes after on the dead connection is the same loss, not a
        // fault of the program's own.
        const db::DbError after = raised([&] { return k->NewKanne(0); });
        EXPECT_TRUE(after.isConnectionLost()) << after.message().toStdString();
    }
    // Nothing of the version in editing was kept.
    open();
    EXPECT_EQ(committedInt(QStringLiteral("SELECT COUNT(*) FROM KANDE_READ WHERE D_SUM = 15")), 0);
}

TEST_F(KanneLost, ARowAnotherUserHoldsIsStillTheirEdit)
{
    // Not the ten seconds the module waits for a lock in the program.
    k->trKanne.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("wait"), QStringLiteral("lock_timeout=1") };
    const int headId = k->NewKanne(0); // its head committed
    ASSERT_GT(headId, 0);
    auto dm2 = site->openCompany(companyCode());
    db::Transaction other(&dm2->dbFirma);
    inTr(other,
        QStringLiteral("UPDATE KANDE_HEAD SET KANDE_SELGITUS = 'teine' WHERE HEAD_ID = %1").arg(headId));

    k->quKandeHead.Edit();
    k->quKandeHead.FieldByName(QStringLiteral("KANDE_SELGITUS"))->setAsString(QStringLiteral("minu"));
    EXPECT_EQ(k->NewKanne(0), -4);
    EXPECT_EQ(k->GetResultText(-4), QStringLiteral("KANNE ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?"));
    other.Rollback();
}
