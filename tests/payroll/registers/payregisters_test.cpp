/*
 * Checks the rules that the pay registers keep when rows are written: general rows refuse changes,
 * a pay kind must fit the flags of its statutory kind, new rows take defaults, and formulas follow
 * their package. The fixture opens a seeded company, binds TdmTooPalk to its connections and one
 * transaction, and builds TPalgaRegistrid on top. The tests then drive the datasets directly
 * through Append, Edit, Post and Delete, and look at the exception, the dataset state and the
 * message texts. Message boxes go to a scripted scope, so no user is needed. Stored results are
 * read back with separate SQL after a commit.
 */
#include "common/dbcore/maindata.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/toopalk.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Moves to the row whose code, trimmed, is the code: the suspension kinds
// keep theirs as fixed-length texts.
bool locate(db::DataSet &ds, const char *field, const QString &code)
{
    // A match leaves the cursor on its row, so the caller can edit or delete it straight away.
    // Without a match the cursor has run to the end and there is no current row to work on.
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(QLatin1String(field))->AsString().trimmed() == code) return true;
    return false;
}

// Statutory kinds with each combination of the two flags, a general pay
// kind and suspension kind of the rule set, and the company's general work
// unit and vacation kind, each beside one of its own.
class PayRegisters : public companytest::CompanySuite<PayRegisters>
{
public:
    // The rows come from two places: .seed fills the company's own file, while commonSql fills the
    // rule set. The tests depend on these exact codes and flags, so a changed row here changes the
    // expected refusals and counts further down.
    static void makeCompanies()
    {
        // The copy flag set to 1 is what makes a row general; the OMA rows leave it out and so
        // remain the company's own.
        addCompany({ .code = QStringLiteral("PREG"),
            .file = QStringLiteral("preg.fdb"),
            .seed = {
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND, "
                               "TOO_YHIK_YLD_COPY) "
                               "VALUES ('YLD', 'Üldine', 'h', 1)"),
                QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) "
                               "VALUES ('OMA', 'Oma', 'h')"),
                QStringLiteral("INSERT INTO PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI, "
                               "PUHKUSE_LIIK_YLD_COPY) VALUES ('YLD', 'Üldine', 1)"),
                QStringLiteral("INSERT INTO PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI) "
                               "VALUES ('OMA', 'Oma')"),
            } });
        // The two flags decide which derived pay kinds a statutory kind demands: PK has 1 and 1, P
        // has 1 and 0, K has 0 and 1, and 0 has neither. KUU and TUNNI both name VP as their
        // vacation kind, but only KUU names VK. The base kind test relies on that for its counts
        // of 2 and 1.
        for (const char *sql :
            {
                "INSERT INTO TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, TL_PEAT_LIIK_NIMI, TL_PEAT_YLD_COPY) "
                "VALUES ('YLD', 'Üldine', 1)",
                "INSERT INTO TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, TL_PEAT_LIIK_NIMI) VALUES ('OMA', 'Oma')",
                "INSERT INTO TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, SISALDUB_PUHKUSES, "
                "SISALDUB_KESKMISES) VALUES ('PK', 'Puhkusel ja keskmises', 1, 1)",
                "INSERT INTO TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, SISALDUB_PUHKUSES, "
                "SISALDUB_KESKMISES) VALUES ('P', 'Ainult puhkusel', 1, 0)",
                "INSERT INTO TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, SISALDUB_PUHKUSES, "
                "SISALDUB_KESKMISES) VALUES ('K', 'Ainult keskmises', 0, 1)",
                "INSERT INTO TOOTASU_LIIGID_PSEAD (TOOTASU_LIIGID_PSEAD_KOOD, TTLPS_NIMI, SISALDUB_PUHKUSES, "
                "SISALDUB_KESKMISES) VALUES ('0', 'Ei kusagil', 0, 0)",
                "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, TTLS_YLD_COPY) "
                "VALUES ('YLD', 'Üldine tasu', 1)",
                "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                "PUHKUSE_TASULIIK, "
                "PUHKUSEKOMP_TASULIIK) VALUES ('KUU', 'Kuupalk', 'VP', 'VK')",
                "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                "PUHKUSE_TASULIIK) "
                "VALUES ('TUNNI', 'Tunnipalk', 'VP')",
            })
            commonSql(QString::fromUtf8(sql));
    }

protected:
    // The order matters. The scripted scope comes first, so that a message shown while the
    // registers open is already caught. The base is bound to the databases and the transaction
    // before the rule set is built on both, and the registers are opened last, once everything
    // they work with stands.
    void opened() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        base = std::make_unique<TdmTooPalk>();
        companyTr = std::make_unique<db::Transaction>(&dm->dbFirma);
        base->BindRegisters(dm->dbMainData, dm->dbFirma, *companyTr);
        rules = std::make_unique<TPalgaRegistrid>(*dm, *base, *companyTr);
        base->OpenRegisters();
    }
    // Taken down in the reverse order of opened(): the rule set goes before the base and the
    // transaction it was built on, and the transaction goes only after the datasets bound to it.
    void closing() override
    {
        rules.reset();
        base.reset();
        companyTr.reset();
        boxes.reset();
    }

    // Declared in the order they are built, so that plain destruction, which runs from the last
    // member to the first, would also release the rule set before what it stands on.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmTooPalk> base;
    std::unique_ptr<db::Transaction> companyTr;
    std::unique_ptr<TPalgaRegistrid> rules;
};

TEST_F(PayRegisters, GeneralRowsCannotBeChangedOrDeletedInACompany)
{
    // Pointers to members name the datasets without an object, so the table can be written once
    // and applied to the current base in the loop.
    const struct {
        db::Query TdmTooPalk::*dataSet;
        const char *keyField;
    } registers[] = {
        { &TdmTooPalk::quTTLSise, "TOOTASU_LIIGID_KOOD" },
        { &TdmTooPalk::quTooYhikud, "TOO_YHIK_KOOD" },
        { &TdmTooPalk::quPuhkuseLiigid, "PUHKUSE_LIIK_KOOD" },
        { &TdmTooPalk::quTLPeatumLiigid, "TL_PEAT_LIIK_KOOD" },
    };
    for (const auto &r : registers) {
        SCOPED_TRACE(r.keyField);
        db::Query &ds = (*base).*r.dataSet;
        (*boxes)->clearShown();
        ASSERT_TRUE(locate(ds, r.keyField, QStringLiteral("YLD")));
        // The refusal has to come before the dataset enters the edit state; the Browse check below
        // would catch a row left open for editing.
        EXPECT_THROW(ds.Edit(), db::Abort);
        EXPECT_EQ(ds.State(), db::DataSetState::Browse);
        EXPECT_THROW(ds.Delete(), db::Abort);
        // Two texts are expected because the list was cleared at the start of the round: one from
        // the refused Edit and one from the refused Delete.
        EXPECT_EQ((*boxes)->texts(), QStringList(2, QStringLiteral("Üldine omadus: ei saa siin muuta!")));
        // Searches the whole dataset again, since an exception alone would not show that the row
        // survived the refused Delete.
        EXPECT_TRUE(locate(ds, r.keyField, QStringLiteral("YLD")));
    }
    // The company's own rows stay its to change.
    ASSERT_TRUE(base->quTooYhikud.Locate(QStringLiteral("TOO_YHIK_KOOD"), QStringLiteral("OMA")));
    base->quTooYhikud.Edit();
    base->quTooYhikud.FieldByName(QStringLiteral("TOO_YHIK_NIMI"))->setAsString(QStringLiteral("Muudetud"));
    base->quTooYhikud.Post();
    // Posting only writes inside companyTr. The commit makes the new name permanent before it is
    // read back with SQL, and the retaining form keeps the transaction going for the open
    // registers.
    companyTr->CommitRetaining();
    EXPECT_EQ(value(QStringLiteral("SELECT TOO_YHIK_NIMI FROM TOO_YHIKUD WHERE TOO_YHIK_KOOD = 'OMA'")),
        QStringLiteral("Muudetud"));
}

TEST_F(PayRegisters, PayKindAgreesWithItsStatutoryKind)
{
    // With no statutory kind nothing is checked, so both the empty row and the filled one are
    // saved. Otherwise the vacation flag requires or forbids the vacation and compensation kinds
    // together, and the flags also govern the sick benefit kind. K with only HH is saved, for
    // instance, while 0 with HH is refused.
    const struct {
        const char *statutory; // empty: none
        const char *vacation, *compensation, *sickBenefit; // empty: none
        const char *refusal; // empty: saved
    } cases[] = {
        { "", "", "", "", "" },
        { "", "PT", "PK1", "HH", "" },
        { "PK", "PT", "PK1", "HH", "" },
        { "PK", "PT", "", "HH", "Vajalik määrata puhkusetasu ja puhkusekompensatsiooni tasuliik!" },
        { "PK", "PT", "PK1", "", "Vajalik määrata haigushüvitise tasuliik!" },
        { "0", "PT", "", "", "Puhkusetasu / puhkusekompensatsiooni tasuliiki ei saa siin määrata!" },
        { "0", "", "", "HH", "Haigushüvitise tasuliiki ei saa siin määrata!" },
        { "0", "", "", "", "" },
        { "K", "", "", "HH", "" },
        // Both vacation kinds required and the sick benefit forbidden: the
        // vacation rule speaks first.
        { "P", "", "", "HH", "Vajalik määrata puhkusetasu ja puhkusekompensatsiooni tasuliik!" },
        { "P", "PT", "PK1", "HH", "Haigushüvitise tasuliiki ei saa siin määrata!" },
        { "P", "PT", "PK1", "", "" },
    };
    db::Query &kinds = base->quTTLSise;
    int n = 0;
    for (const auto &c : cases) {
        // Counting up gives every case a row of its own, T1 to T12, so a saved case cannot collide
        // with the next insert.
        const QString code = QStringLiteral("T%1").arg(++n);
        SCOPED_TRACE(code.toStdString());
        // The statutory flags come with the join, so each row is read back
        // after its code is stored, as the chooser leaves it.
        commonSql(QStringLiteral("INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                                 "TOOTASU_LIIGID_PSEAD_KOOD) VALUES ('%1', 'Tasu', %2)")
                      .arg(code,
                          *c.statutory ? QStringLiteral("'%1'").arg(QLatin1String(c.statutory))
                                       : QStringLiteral("NULL")));
        base->trTooPalkYld.CommitRetaining();
        // The row was inserted past this dataset, so it has to be fetched again before Locate can
        // find it.
        kinds.Refresh();
        ASSERT_TRUE(kinds.Locate(QStringLiteral("TOOTASU_LIIGID_KOOD"), code));
        kinds.Edit();
        // Empty texts are written as well, and the rule must take them as no kind. T4 writes an
        // empty compensation kind and is refused as if none had been given.
        for (const auto &[field, text] : { std::pair { "PUHKUSE_TASULIIK", c.vacation },
                 std::pair { "PUHKUSEKOMP_TASULIIK", c.compensation },
                 std::pair { "HAIGUSHYV_TASULIIK", c.sickBenefit } })
            kinds.FieldByName(QLatin1String(field))->setAsString(QString::fromUtf8(text));
        if (*c.refusal) {
            // The exception is caught by hand because its message is compared too; EXPECT_THROW
            // would check the type alone. ADD_FAILURE reports a Post that wrongly goes through.
            try {
                kinds.Post();
                ADD_FAILURE() << "saved";
            } catch (const EAppError &e) {
                EXPECT_EQ(e.message(), QString::fromUtf8(c.refusal));
            }
            // A refused Post leaves the row in the edit state so that the user can correct it.
            // Here it must be cancelled, or the next case would start with an unfinished edit.
            EXPECT_EQ(kinds.State(), db::DataSetState::Edit);
            kinds.Cancel();
        } else {
            kinds.Post();
            base->trTooPalkYld.CommitRetaining();
        }
    }
}

TEST_F(PayRegisters, NewRowsTakeTheirDefaults)
{
    // The default is read before anything is posted, so it has to be filled in by Append itself.
    // Cancel then leaves no row behind.
    base->quTTLSise.Append();
    EXPECT_EQ(base->quTTLSise.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString(), QStringLiteral("EE"));
    base->quTTLSise.Cancel();

    // OpenRegisters() is called on the base; the rule set's own datasets are opened by the test
    // that needs them.
    rules->quPalgaKonst.Open();
    rules->quPalgaKonst.Append();
    EXPECT_EQ(rules->quPalgaKonst.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(), QStringLiteral("EUR"));
    rules->quPalgaKonst.Cancel();
}

// A package's formulas follow it: they open and close with the package
// list, and a new one takes the package, the base currency and the work
// units on the card row.
TEST_F(PayRegisters, FormulasOfAPackage)
{
    rules->quPalgaPaketid.Open();
    rules->quPalgaPaketid.Append();
    rules->quPalgaPaketid.FieldByName(QStringLiteral("PALGA_PAKETID_NIMI"))
        ->setAsString(QStringLiteral("Tükitöö"));
    rules->quPalgaPaketid.Post();
    EXPECT_TRUE(rules->quPalgaValemid.Active());
    // The test never sets the key. A positive number after Post shows that the package received
    // one, and the formulas below must carry the same number.
    const int package = rules->quPalgaPaketid.FieldByName(QStringLiteral("PALGA_PAKETID_ID"))->AsInteger();
    EXPECT_GT(package, 0);

    db::Query &formulas = rules->quPalgaValemid;
    // Work units are required when the formula contains TOOYHIKUTE_KOGUS in capitals. Blanks alone
    // count as no units, so the third case is refused like the second. The lower-case spelling is
    // not recognised as the quantity and is saved without units, as is a formula that does not use
    // it.
    const struct {
        const char *formula;
        const char *units;
        bool saved;
    } cases[] = {
        { "TOOYHIKUTE_KOGUS*PALGA_MAAR_TUKK", "A1;B2", true },
        { "TOOYHIKUTE_KOGUS*PALGA_MAAR_TUKK", "", false },
        { "TOOYHIKUTE_KOGUS*PALGA_MAAR_TUKK", "   ", false },
        { "tooyhikute_kogus*PALGA_MAAR_TUKK", "", true },
        { "PALGA_MAAR_KUUPALK", "", true },
    };
    int saved = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.formula);
        (*boxes)->clearShown();
        formulas.Append();
        // The package, the currency and the flag are read right after Append, before the test
        // writes any field, so they can only be defaults.
        EXPECT_EQ(formulas.FieldByName(QStringLiteral("PALGA_PAKETID_ID"))->AsInteger(), package);
        EXPECT_EQ(formulas.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(), QStringLiteral("EUR"));
        EXPECT_EQ(formulas.FieldByName(QStringLiteral("TOOYHIKUD_AK_REALE"))->AsInteger(), 1);
        // The remaining fields get the same valid values in every case, which leaves the formula
        // and its units as the only reason for a refusal.
        formulas.FieldByName(QStringLiteral("PALGA_VALEMID_NIMI"))->setAsString(QStringLiteral("Tükitöö"));
        formulas.FieldByName(QStringLiteral("VALEM"))->setAsString(QLatin1String(c.formula));
        formulas.FieldByName(QStringLiteral("SOBIVAD_TOOYHIKUD"))->setAsString(QLatin1String(c.units));
        formulas.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(QStringLiteral("KUU"));
        formulas.FieldByName(QStringLiteral("KEHTIV_ALATES"))->setAsDate(QDate(2026, 1, 1));
        formulas.FieldByName(QStringLiteral("SELGITUS_AK_REAL"))->setAsString(QStringLiteral("Tükitöö"));
        if (c.saved) {
            formulas.Post();
            ++saved;
            EXPECT_TRUE((*boxes)->texts().isEmpty());
        } else {
            EXPECT_THROW(formulas.Post(), db::Abort);
            // The refused row stays in the insert state with its values; Cancel further down
            // discards it, so that the next Append starts clean.
            EXPECT_EQ(formulas.State(), db::DataSetState::Insert);
            EXPECT_EQ((*boxes)->texts(),
                QStringList { QStringLiteral(
                    "Valemis tööühikute koguse kasutamisel tuleb määrata ka sobiv(ad) tööühik(ud)!") });
            formulas.Cancel();
        }
    }
    // Three of the five cases are saved, and the count by package must give the same three. A
    // refused row that had slipped through would make it larger.
    companyTr->CommitRetaining();
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM PALGA_VALEMID WHERE PALGA_PAKETID_ID = %1").arg(package))
            .toInt(),
        saved);
    rules->quPalgaPaketid.Close();
    EXPECT_FALSE(rules->quPalgaValemid.Active());
}

TEST_F(PayRegisters, BaseKindOfADerivedPayKind)
{
    // The marker text lets the test tell an output left alone from one that was emptied: with two
    // matches it must still read "unchanged".
    QString base = QStringLiteral("unchanged");
    // Two kinds pay their vacation as VP: no single base.
    EXPECT_EQ(rules->GetAlusTasuliik(QStringLiteral("VP"), &base), 2);
    EXPECT_EQ(base, QStringLiteral("unchanged"));
    // Only KUU names VK, so the single match is written to the output.
    EXPECT_EQ(rules->GetAlusTasuliik(QStringLiteral("VK"), &base), 1);
    EXPECT_EQ(base, QStringLiteral("KUU"));
    EXPECT_EQ(rules->GetAlusTasuliik(QStringLiteral("NOBODY"), &base), 0);
    // The apostrophe must be treated as part of the code and not end the text in the query. With
    // no match, a null output pointer is accepted as well.
    EXPECT_EQ(rules->GetAlusTasuliik(QStringLiteral("O'K"), nullptr), 0);
}

} // namespace
