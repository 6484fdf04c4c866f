/*
 * Tests the cash desk module: agents, cash desks, cash registers and their lookups. The tests work
 * mainly on the module's own queries, opening, locating, editing and posting as a form would, and
 * then read the tables with separate SQL to see what was stored. Changes of agents also reach the
 * partner module, whose current agent and agent lookup must follow. Rights depend on the role and
 * user name in the data module, so the test for another user signs him in before it opens the
 * agents.
 */
#include "common/masterdata/cashdesks.h"
#include "common/masterdata/partners.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/masterdata/warehouses/stocksite.h"

namespace
{

const QString NoRights = QStringLiteral("VIGA: Kasutajaõigused puuduvad !");

class CashDesks : public StockSuite
{
protected:
    TCashDesksModule &cd() { return *md->CashDesks; }
    // Gives the field of the current row, so the same call reads another agent after the set has
    // moved or a row was started.
    db::Field &agent(const char *name) { return *cd().quAgendid.FieldByName(QLatin1String(name)); }
    db::Field &reg(const char *name) { return *cd().quKassaAparaadid.FieldByName(QLatin1String(name)); }

    // The company opened by RAAMAT, whose role there is not ADMINN; his own
    // agent found as at company opening.
    void signInAsAccountant()
    {
        // Role and name are set before the refresh, which looks for the agent whose SYSNIMI is the
        // user name; that agent has to be in the database by then.
        dm->CompanyRole = QStringLiteral("ACCOUNTANT");
        dm->UserName = QStringLiteral("RAAMAT");
        md->Partners->RefreshAgents(true);
    }
};

} // namespace

TEST_F(CashDesks, AnAdministratorKeepsEveryAgentAndTheNameIsMadeOfBothNames)
{
    db::Query &agents = cd().quAgendid;
    agents.Open();
    EXPECT_FALSE(agent("SYSNIMI").ReadOnly);

    // The name is the trimmed first name, a space and the trimmed family name. The space stays
    // when the first name is empty, so Kuusk alone gives ' Kuusk'.
    const struct {
        const char *first, *family, *name;
    } names[] = { { "  Peeter ", " Paju ", "Peeter Paju" }, { "", "Kuusk", " Kuusk" } };
    QList<int> added;
    for (const auto &n : names) {
        agents.Append();
        EXPECT_GT(agent("PART_ID").AsInteger(), 0); // given when the row is started
        agent("JUHT_NIMI").setAsString(QString::fromLatin1(n.first));
        agent("JUHT_PERE").setAsString(QString::fromLatin1(n.family));
        agents.Post();
        added << agent("PART_ID").AsInteger();
        EXPECT_EQ(agent("NIMI").AsString(), QString::fromLatin1(n.name));
    }
    dm->trBaasAndmed.Commit();
    // The test sets no TYYP_KOOD, so the 2 is given by the module.
    EXPECT_EQ(
        rows(QStringLiteral("select NIMI, TYYP_KOOD from PARTNER where PART_ID in (%1, %2) order by PART_ID")
                 .arg(added[0])
                 .arg(added[1])),
        (QList<QVariantList> { { QStringLiteral("Peeter Paju"), 2 }, { QStringLiteral(" Kuusk"), 2 } }));

    // Giving an agent the signed-in user makes him the user's own agent at
    // once; the agent lookup is read again when next used.
    md->Partners->quAgentLU2.Open();
    agents.Open();
    ASSERT_TRUE(agents.Locate(QStringLiteral("PART_ID"), added[0]));
    agents.Edit();
    agent("SYSNIMI").setAsString(dm->UserName);
    agents.Post();
    EXPECT_EQ(md->Partners->CurrentAgentId, added[0]);
    EXPECT_EQ(md->Partners->CurrentAgentName, QStringLiteral("Peeter Paju"));
    EXPECT_FALSE(md->Partners->quAgentLU2.Active());

    // Opened again because the post above closed it; otherwise the check after the delete would
    // prove nothing.
    md->Partners->quAgentLU2.Open();
    ASSERT_TRUE(agents.Locate(QStringLiteral("PART_ID"), added[1]));
    agents.Delete();
    EXPECT_FALSE(md->Partners->quAgentLU2.Active());
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(value(QStringLiteral("select count(*) from PARTNER where PART_ID = %1").arg(added[1])), 0);
}

TEST_F(CashDesks, AnotherUserChangesOnlyHisOwnAgent)
{
    companySql(QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, JUHT_NIMI, JUHT_PERE, TYYP_KOOD, SYSNIMI) "
                              "VALUES (520, 'Mari Maasikas', 'Mari', 'Maasikas', 2, 'RAAMAT')"));
    companySql(QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, JUHT_NIMI, JUHT_PERE, TYYP_KOOD, SYSNIMI) "
                              "VALUES (521, 'Jaan Tamm', 'Jaan', 'Tamm', 2, 'TAMM')"));
    signInAsAccountant();
    ASSERT_EQ(md->Partners->CurrentAgentId, 520);

    db::Query &agents = cd().quAgendid;
    agents.Open();
    EXPECT_TRUE(agent("SYSNIMI").ReadOnly);
    enum Operation { Add, Change, Delete };
    // The order matters: the allowed change comes last and leaves the set on agent 520, on which
    // the edit after the loop relies. Even the user's own agent may not be deleted. Id 0 means
    // that there is no row to find first.
    const struct {
        Operation operation;
        int agentId;
        bool allowed;
    } cases[] = {
        { Add, 0, false },
        { Change, 521, false },
        { Delete, 521, false },
        { Delete, 520, false },
        { Change, 520, true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.operation << " " << c.agentId);
        if (c.agentId) {
            ASSERT_TRUE(agents.Locate(QStringLiteral("PART_ID"), c.agentId));
        }
        ui::ScriptedScope boxes;
        const auto run = [&] {
            switch (c.operation) {
            case Add:
                agents.Append();
                break;
            case Change:
                agents.Edit();
                agent("AMET").setAsString(QStringLiteral("Müügiagent"));
                agents.Post();
                break;
            case Delete:
                agents.Delete();
                break;
            }
        };
        if (c.allowed) {
            run();
            EXPECT_TRUE(boxes->shown().empty());
        } else {
            // A refusal shows one box and then throws Abort. The set has to be back in Browse, so
            // a refused Append must not leave a started row behind.
            EXPECT_THROW(run(), db::Abort);
            EXPECT_EQ(boxes->texts(), QStringList { NoRights });
            EXPECT_EQ(agents.State(), db::DataSetState::Browse);
        }
    }
    // His own agent changes, but not its program user.
    agents.Edit();
    // Here the field itself is read-only, so the assignment fails with a DbError and not with the
    // Abort of the rights check.
    EXPECT_THROW(agent("SYSNIMI").setAsString(QStringLiteral("ADMIN")), db::DbError);
    agents.Cancel();
    dm->trBaasAndmed.Commit();
    // AMET of 521 is still NULL, so the refused change wrote nothing.
    EXPECT_EQ(rows(QStringLiteral("select PART_ID, AMET, SYSNIMI from PARTNER where PART_ID in (520, 521) "
                                  "order by PART_ID")),
        (QList<QVariantList> { { 520, QStringLiteral("Müügiagent"), QStringLiteral("RAAMAT") },
            { 521, QVariant(), QStringLiteral("TAMM") } }));
}

// The user lookup opens and closes together with the cash desks; the test doesn't open it itself.
TEST_F(CashDesks, CashDesksBringTheUsersOfTheCompanyAlong)
{
    db::Query &desks = cd().quOmaKassa;
    db::Query &users = cd().quKassaKasutajaLU;
    desks.Open();
    ASSERT_TRUE(users.Active());
    // KAS_KOOD is padded with spaces to ten characters, so the value to look for is padded too;
    // the SQL at the end uses trim for the same reason.
    ASSERT_TRUE(users.Locate(QStringLiteral("KAS_KOOD"), QStringLiteral("RAAMAT").leftJustified(10)));
    EXPECT_EQ(users.FieldByName(QStringLiteral("NIMI"))->AsString(), QStringLiteral("Eesnimi  RAAMAT"));
    users.FetchAll();
    EXPECT_EQ(users.RecordCount(), 2);

    desks.Append();
    const int id = desks.FieldByName(QStringLiteral("KASSA_ID"))->AsInteger();
    EXPECT_GT(id, 0);
    desks.FieldByName(QStringLiteral("KASSA_NIMI"))->setAsString(QStringLiteral("Põhikassa"));
    desks.FieldByName(QStringLiteral("KAS_KOOD"))->setAsString(QStringLiteral("RAAMAT"));
    desks.Post();
    desks.Close();
    EXPECT_FALSE(users.Active());
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(value(QStringLiteral("select trim(KAS_KOOD) from OMA_KASSAD where KASSA_ID = %1").arg(id)),
        QStringLiteral("RAAMAT"));
}

TEST_F(CashDesks, ACashRegisterNeedsItsRequiredFieldsAndKeepsItsNamesInStep)
{
    // The register refers to these three rows, and the names shown beside its ids come from them.
    companySql(QStringLiteral("INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (701, 'Poekassa')"));
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (71, 'Poe ladu')"));
    companySql(
        QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (701, 'Jaehinnad', 'EUR')"));
    db::Query &registers = cd().quKassaAparaadid;
    registers.Open();
    registers.Append();
    // A new row starts with 0 here, while TEHLIIK_MYYK stays empty and has to be filled before the
    // post.
    EXPECT_EQ(reg("KINNITATUD_DOK_MUUDETAV_MIN").Value(), 0);
    EXPECT_TRUE(reg("TEHLIIK_MYYK").IsNull());

    reg("KASSA_AP_KOOD").setAsString(QStringLiteral("K1"));
    reg("KAUPLUSE_NIMI").setAsString(QStringLiteral("Keskpood"));
    reg("KASSA_ID").setAsInteger(701);
    reg("OMA_LADU_ID").setAsInteger(71);
    reg("HK_ID").setAsInteger(701);
    EXPECT_EQ(reg("OMA_KASSA_NIMI").AsString(), QStringLiteral("Poekassa"));
    EXPECT_EQ(reg("OMA_LADU_NIMI").AsString(), QStringLiteral("Poe ladu"));
    EXPECT_EQ(
        reg("HK_NIMI").AsString(), QStringLiteral("Jaehinnad - EUR")); // as the price-list lookup shows it
    reg("VAL_KOOD").setAsString(QStringLiteral("EUR"));
    reg("YMARDUSTAPSUS").setAsFloat(0.01);
    reg("YMARDUSTAPSUSSULA").setAsFloat(0.05);
    reg("TEHLIIK_MYYK").setAsString(QStringLiteral("KMYYK"));
    reg("LAEK_TEHLIIK").setAsString(QStringLiteral("KLAEK"));
    // setText goes through the conversion of typed text: jah is stored as 1 and shown as Jah, and
    // 10/2 is calculated to 5.
    reg("ART_HIND_MUUDETAV").setText(QStringLiteral("jah"));
    reg("MAX_SOODUSTUS").setText(QStringLiteral("10/2"));
    EXPECT_EQ(reg("ART_HIND_MUUDETAV").Text(), QStringLiteral("Jah"));
    EXPECT_DOUBLE_EQ(reg("MAX_SOODUSTUS").AsFloat(), 5);

    // Each required field is checked by the set before the database sees the row.
    for (const char *required : { "KASSA_AP_KOOD", "KASSA_ID", "OMA_LADU_ID", "HK_ID", "VAL_KOOD",
             "YMARDUSTAPSUS", "YMARDUSTAPSUSSULA", "TEHLIIK_MYYK", "LAEK_TEHLIIK" }) {
        // Each pass empties one field, expects the post to fail with that field's display name,
        // and puts the value back. The failed post leaves the row open for changes, so the next
        // pass again has a single field missing, and after the loop the complete row can be
        // posted.
        SCOPED_TRACE(required);
        const QVariant kept = reg(required).Value();
        reg(required).Clear();
        try {
            registers.Post();
            ADD_FAILURE() << "posted";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.message().contains(
                QStringLiteral("'%1' must have a value").arg(reg(required).DisplayName())))
                << e.message().toStdString();
        }
        reg(required).setValue(kept);
    }
    registers.Post();
    md->trKassaAparaadid.Commit();

    // A new code is written over the old one.
    registers.Open();
    ASSERT_TRUE(registers.Locate(QStringLiteral("KASSA_AP_KOOD"), QStringLiteral("K1").leftJustified(10)));
    registers.Edit();
    reg("KASSA_AP_KOOD").setAsString(QStringLiteral("K2"));
    registers.Post();
    md->trKassaAparaadid.Commit();
    // The select has no condition, so a single row proves that K2 replaced K1 and wasn't stored
    // beside it.
    EXPECT_EQ(rows(QStringLiteral("select trim(KASSA_AP_KOOD), ART_HIND_MUUDETAV, MAX_SOODUSTUS, "
                                  "KINNITATUD_DOK_MUUDETAV_MIN from KASSAAPARAADID")),
        (QList<QVariantList> { { QStringLiteral("K2"), 1, 5.0, 0 } }));

    db::Query &choice = cd().quLUKassa;
    choice.Open();
    EXPECT_TRUE(choice.FetchedAll());
    EXPECT_EQ(choice.FieldByName(QStringLiteral("TAISNIMI"))->AsString(), QStringLiteral("K2  Keskpood"));
    md->trLUKassa.Rollback();
}

TEST_F(CashDesks, TheMinutesAConfirmedDocumentStaysChangeable)
{
    // The handler is hung on a field of a table in memory, so its texts can be checked without a
    // register in the database.
    db::MemTable t;
    t.addField(QStringLiteral("KINNITATUD_DOK_MUUDETAV_MIN"), db::FieldType::SmallInt);
    t.CreateDataSet();
    t.Append();
    db::Field &minutes = *t.FieldByName(QStringLiteral("KINNITATUD_DOK_MUUDETAV_MIN"));
    minutes.OnGetText = &TCashDesksModule::quKassaAparaadidKINNITATUD_DOK_MUUDETAV_MINGetText;
    const struct {
        QVariant value;
        const char *shown, *edited;
    } cases[] = {
        { 1, "1 minut", "1" },
        { 15, "15 minutit", "15" },
        { 0, "", "0" },
        { -3, "", "-3" },
        { QVariant(), "", "" },
    };
    // Text(true) is the text to show and Text(false) the one to edit. 1 takes the singular and 15
    // the plural; 0 and -3 are shown as blank but appear as numbers while editing, and a null is
    // blank in both.
    for (const auto &c : cases) {
        minutes.setValue(c.value);
        EXPECT_EQ(minutes.Text(true), QLatin1String(c.shown)) << c.shown;
        EXPECT_EQ(minutes.Text(false), QLatin1String(c.edited)) << c.edited;
    }
}

TEST_F(CashDesks, TheRegisterLookupsAndTheDocumentProcedure)
{
    db::Query &kinds = cd().quKASSATehLiikLU;
    kinds.Open();
    EXPECT_TRUE(kinds.FetchedAll());
    QStringList codes;
    for (kinds.First(); !kinds.Eof(); kinds.Next())
        codes << kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
    EXPECT_EQ(codes, (QStringList { QStringLiteral("KLAEK"), QStringLiteral("KMYYK") })); // by name
    kinds.Close();

    db::StoredProc &make = cd().spTeeKassatehinguteDokumendid;
    // The procedure runs in a transaction of its own, started and committed here, and its output
    // parameter is read before the commit.
    md->trKassaDokTeisendamine.StartTransaction();
    make.ExecProc();
    EXPECT_EQ(make.ParamByName(QStringLiteral("DOK_ARV")).AsInteger(), 0);
    md->trKassaDokTeisendamine.Commit();
}
