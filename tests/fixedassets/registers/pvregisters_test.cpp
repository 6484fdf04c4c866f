// The fixed-asset registers on a real company database: the group and
// principle lists' searches and choices, the group's code moved by its old
// one, the formula names put into a principle, the finder's lookup kinds
// and choosers, and the module settings' readers and writers.

#include "common/dbcore/params.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/finder/otsijapv.h"
#include "fixedassets/registers/amordipohim.h"
#include "fixedassets/registers/pvgrupid.h"
#include "fixedassets/registers/pvregistrid.h"
#include "fixedassets/registers/pvseaded.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Company PVR: principles LIN "Lineaarne" and O'K "O'Konnori meetod";
// groups AR "Arvutid" (principle LIN, method 1), ARV "Arvutivõrgud" (2),
// HOO "Hooned" (3) and MAS "Masinad" (none); the transaction kinds PVAM
// (depreciation, operation 4) and PVYH (revaluation, 2).
class PvRegisters : public companytest::CompanySuite<PvRegisters>
{
public:
    // The strings are pieces of SQL set straight into VALUES, so an apostrophe is doubled in them:
    // 'O''K' is stored as O'K. The principles come before the groups that name them.
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *p : { "'LIN', 'Lineaarne', 'SOETUSMAKSUMUS/KASULIK_ELUIGA', 'PVAM', 0",
                 "'O''K', 'O''Konnori meetod', 'JAAKVAARTUS', 'PVAM', 1" })
            seed << QStringLiteral("INSERT INTO AMORDI_POHIMOTE (AP_KOOD, AP_NIMI, AP_VALEM, AMORT_TEH_LIIK, "
                                   "RES_KULU_SISEST) VALUES (%1)")
                        .arg(QString::fromUtf8(p));
        // The rows are chosen for their edges. AR is also the beginning of ARV, ARV's principle is
        // written with a trailing blank, method 3 has no words in the list, and MAS has no method
        // at all.
        for (const char *g : { "'AR', 'Arvutid', 'LIN', 1", "'ARV', 'Arvutivõrgud', 'LIN ', 2",
                 "'HOO', 'Hooned', 'O''K', 3", "'MAS', 'Masinad', 'LIN', NULL" })
            seed << QStringLiteral("INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD, "
                                   "HINDAMISE_MEETOD) VALUES (%1)")
                        .arg(QString::fromUtf8(g));
        for (const char *k : { "'PVAM', 'Amortisatsioon', 4", "'PVYH', 'Ümberhindlus', 2" })
            seed << QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TEH_LIIK_KASUTUS) "
                                   "VALUES (%1)")
                        .arg(QString::fromUtf8(k));
        addCompany({ .code = QStringLiteral("PVR"), .file = QStringLiteral("pvr.fdb"), .seed = seed });
    }

protected:
    // A problem the scripted boxes report becomes a test failure instead of passing unseen. The
    // finder and choosers are set up here because the windows look them up when a lookup is made.
    void SetUp() override
    {
        CompanySuite::SetUp();
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        finder = std::make_unique<TdmOtsijaPV>(*dm);
        pvregisters::InstallPvRegisterChoosers();
    }
    void TearDown() override
    {
        // The reader source and the choosers are set through static calls and not held by the
        // fixture, so they would stay in force for the next test if not cleared here.
        TdmOtsijaPV::SetReaderSource({});
        finders::ClearChoosers();
        finder.reset();
        CompanySuite::TearDown();
    }

    // The list is made without a parent window, so the returned pointer is its only owner and
    // destroys it at the end of the test. It reads in the company's trBuild transaction.
    template <class L> std::unique_ptr<L> list(int readOnly = 0)
    {
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(nullptr, &dm->trBuild, true, readOnly));
    }

    // Gives a column as the list shows it, trimmed: a method stored as 1 comes back as
    // "Soetusmaksumuse". All rows are fetched first so that the count covers them, and they are
    // read by index, which leaves the current row where it was. A missing or closed dataset gives
    // an empty list.
    static QStringList column(TfmListBaas &list, const char *field)
    {
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        ds->FetchAll();
        const int at = ds->FieldNames().indexOf(QLatin1String(field));
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->textAt(r, at, true).trimmed();
        return out;
    }

    ui::ScriptedScope boxes;
    std::unique_ptr<TdmOtsijaPV> finder;
};

} // namespace

TEST_F(PvRegisters, TheGroupListSearchesTheWholeCodeOrAPartOfTheNameAndShowsTheMethod)
{
    auto groups = list<TfmPohivaraGrupid>();
    // The list's dataset calls the code PV_GR_KOOD, while the table's own column is PV_GRUPP_KOOD.
    EXPECT_EQ(column(*groups, "PV_GR_KOOD"), (QStringList { "AR", "ARV", "HOO", "MAS" }));
    // The valuation method as its words; a number the list knows no words
    // for as itself, none as nothing.
    EXPECT_EQ(column(*groups, "HINDAMISE_MEETOD"),
        (QStringList { "Soetusmaksumuse", QString::fromUtf8("Õiglase väärtuse"), "3", "" }));
    // The code is trimmed but must match whole and in its own case, so "ar" finds nothing. The
    // name matches any part in any case, Õ included. Both given must both hold: ARV is not called
    // Hooned. A quote in either is only a character to look for.
    const struct {
        const char *code, *name;
        QStringList expected;
    } cases[] = {
        { " AR ", "", { "AR" } }, // never the longer code that begins with it
        { "ar", "", {} },
        { "", "arvuti", { "AR", "ARV" } },
        { "", "VÕRG", { "ARV" } },
        { "ARV", "Hooned", {} },
        { "x' or '1'='1", "", {} },
        { "", "x' or '1'='1", {} },
    };
    for (const auto &c : cases) {
        // One window serves all cases, so both texts are set each time; a text left from the case
        // before would narrow the next search.
        groups->edKood->setText(QString::fromUtf8(c.code));
        groups->edNimi->setText(QString::fromUtf8(c.name));
        groups->btOtsi->click();
        EXPECT_EQ(column(*groups, "PV_GR_KOOD"), c.expected) << c.code << "/" << c.name;
    }

    // The choice gives the code, the name and the trimmed principle.
    groups->edKood->setText(QStringLiteral("ARV"));
    groups->edNimi->clear();
    groups->btOtsi->click();
    // The search left a single row, so OK takes ARV. Its principle was stored as 'LIN ' and must
    // come back without the blank.
    groups->btOk->click();
    EXPECT_EQ(groups->ResultCode, QStringLiteral("ARV"));
    EXPECT_EQ(groups->ResultName, QString::fromUtf8("Arvutivõrgud"));
    EXPECT_EQ(groups->ResultExtra, QStringLiteral("LIN"));
    EXPECT_TRUE(boxes->messages().empty());
}

TEST_F(PvRegisters, AGroupsNewCodeMovesItsRowAndAGroupWithoutAPrincipleIsRefused)
{
    // The row is added for this test alone and before the list is made, leaving the four seeded
    // groups as they are.
    companySql(QStringLiteral("INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI, AP_KOOD) VALUES "
                              "('VANA', 'Vana kood', 'LIN')"));
    auto groups = list<TfmPohivaraGrupid>();
    groups->edKood->setText(QStringLiteral("VANA"));
    groups->btOtsi->click();
    // The answer is queued before the click, because the click does not return until the modal
    // form has closed.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPohivaraGrupp &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Põhivara grupp"));
        form.edKood->setText(QStringLiteral("UUS"));
        form.btOk->click();
    });
    groups->btMuuda->click();
    // The row is looked up by its name, which did not change. Had the save inserted a new row
    // instead of moving the old one, VANA would show up beside UUS.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT PV_GRUPP_KOOD, PV_GRUPP_NIMI FROM POHIVARA_GRUPP WHERE PV_GRUPP_NIMI "
                            "= 'Vana kood'")),
        (QList<QVariantList> { { QStringLiteral("UUS"), QStringLiteral("Vana kood") } }));

    // Without its principle the group is not stored; the dataset names it.
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPohivaraGrupp &>(d);
        form.edKood->setText(QStringLiteral("POOLIK"));
        form.edNimi->setText(QStringLiteral("Pooleli"));
        // OK is refused and leaves the form open, so it has to be closed by reject; otherwise the
        // click on btLias would never return.
        form.btOk->click();
        form.reject();
    });
    // Two replies are lined up in order, OK and then No, for the boxes that come up while the form
    // is open.
    boxes->answer(ui::mrOk).answer(ui::mrNo);
    groups->btLias->click();
    // The next check reads the first message, and front() of an empty list is undefined, so the
    // test stops here if there was none.
    ASSERT_FALSE(boxes->messages().empty());
    EXPECT_TRUE(boxes->messages().front().text.contains(QString::fromUtf8("AmordiPõhimõte")))
        << boxes->messages().front().text.toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM POHIVARA_GRUPP WHERE PV_GRUPP_KOOD = 'POOLIK'")).toInt(),
        0);
}

TEST_F(PvRegisters, ThePrincipleListJoinsItsConditionsAndAFormulaNameGoesInAtTheCaret)
{
    auto principles = list<TfmAmordiPohimList>();
    EXPECT_EQ(principles->windowTitle(), QString::fromUtf8("Amordipõhimõtted"));
    QStringList lines;
    principles->edKood->setText(QStringLiteral("LIN"));
    principles->edNimi->setText(QStringLiteral("ine"));
    principles->BuildQuery(lines);
    // The first condition present is led by WHERE and the next by AND, with one line before them
    // and one after. The size is asserted because the lines are then read by index.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("WHERE AP_KOOD="))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("AND AP_NIMI "))) << lines[2].toStdString();
    principles->btOtsi->click();
    EXPECT_EQ(column(*principles, "AP_KOOD"), QStringList { "LIN" });
    // The apostrophe stands in both the code and the name, so both conditions are tried with it;
    // the name is also typed in lower case.
    principles->edKood->setText(QStringLiteral("O'K"));
    principles->edNimi->setText(QStringLiteral("o'konnori"));
    principles->btOtsi->click();
    EXPECT_EQ(column(*principles, "AP_KOOD"), QStringList { "O'K" });
    principles->btOk->click();
    // For a principle the extra result is RES_KULU_SISEST, seeded as 1 for O'K and 0 for LIN.
    EXPECT_EQ(principles->ResultExtra, QStringLiteral("1"));

    principles->edKood->setText(QStringLiteral("LIN"));
    principles->edNimi->clear();
    principles->btOtsi->click();
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmAmordiPohimote &>(d);
        EXPECT_EQ(pvregisters::FormulaNames().size(), 17);
        // textCursor() returns a copy, so moving it does nothing until it is set back. The caret
        // is put at the end so that the name is added after the stored formula and not in front of
        // it.
        QTextCursor caret = form.dbedVALEM->textCursor();
        caret.movePosition(QTextCursor::End);
        form.dbedVALEM->setTextCursor(caret);
        form.InsertFormulaName(QStringLiteral("*PAEVI_ARVUTUSES"));
        // Putting the name in must itself bring the dataset into editing, as nothing else in the
        // form has been changed before OK.
        EXPECT_EQ(form.MainDataSource->State(), db::DataSetState::Edit);
        form.btOk->click();
    });
    principles->btMuuda->click();
    // The stored SOETUSMAKSUMUS/KASULIK_ELUIGA is followed directly by the inserted text, its
    // leading * included; nothing is added between the two.
    EXPECT_EQ(value(QStringLiteral("SELECT AP_VALEM FROM AMORDI_POHIMOTE WHERE AP_KOOD = 'LIN'")).toString(),
        QStringLiteral("SOETUSMAKSUMUS/KASULIK_ELUIGA*PAEVI_ARVUTUSES"));
    EXPECT_TRUE(boxes->messages().empty());
}

TEST_F(PvRegisters, TheFinderKnowsTheAssetFieldsAndSearchesTheirCodesFirst)
{
    // A code field and its name field lead to the same kind, and only isName tells which one was
    // typed in. The contexts 4 and 2 are the operations seeded for PVAM and PVYH, so each field
    // offers only transaction kinds of its own operation.
    const struct {
        const char *field;
        int kind;
        const char *key, *name, *extra, *context;
        bool isName;
    } lookups[] = {
        { "AP_KOOD", 64, "AP_KOOD", "AP_NIMI", "RES_KULU_SISEST", "", false },
        { "AP_NIMI", 64, "AP_KOOD", "AP_NIMI", "RES_KULU_SISEST", "", true },
        { "PV_GR_NIMI", 65, "PV_GR_KOOD", "PV_GR_NIMI", "", "", true },
        { "RESURSI_YHIK", 66, "RESURSI_YHIK", "RESURSI_YHIK_NIMI", "", "", false },
        { "PV_ID", 67, "PV_ID", "PV_NIMI", "", "", false },
        { "AMORT_TEH_LIIK", 56, "AMORT_TEH_LIIK", "", "", "4", false },
        { "YH_TEH_LIIK", 56, "YH_TEH_LIIK", "", "", "2", false },
        { "PV_KONTRAAKTIVAKONTO", 1, "PV_KONTRAAKTIVAKONTO", "", "", "", false },
    };
    for (const auto &l : lookups) {
        // A new record for each field, so that nothing filled in for the one before can pass for
        // an answer.
        finders::TLookupKind kind;
        ASSERT_TRUE(finder->GetLookupKind(QLatin1String(l.field), kind)) << l.field;
        EXPECT_EQ(kind.kind, l.kind) << l.field;
        EXPECT_EQ(kind.keyField, QLatin1String(l.key)) << l.field;
        EXPECT_EQ(kind.nameField, QLatin1String(l.name)) << l.field;
        EXPECT_EQ(kind.extraField1, QLatin1String(l.extra)) << l.field;
        EXPECT_EQ(kind.contextKeyDefault, QLatin1String(l.context)) << l.field;
        EXPECT_EQ(kind.isNameField, l.isName) << l.field;
    }
    // A transaction kind beside an act kind: the kinds of that operation,
    // and the chosen kind's asset class.
    finders::TLookupKind kind;
    ASSERT_TRUE(finder->GetLookupKind(QStringLiteral("TEH_LIIK_KOOD"), kind));
    // Here the operation is not fixed: it is taken from the act kind in the field beside it, where
    // AMORT_TEH_LIIK and YH_TEH_LIIK carry a default.
    EXPECT_EQ(kind.contextKeyField, QStringLiteral("PV_AKTI_LIIK"));
    EXPECT_EQ(kind.extraField1, QStringLiteral("PVK_KOOD_GR"));

    // Any text is tried as a code first, then as a part of the name; the
    // reader's lists only choose.
    TdmOtsijaPV::SetReaderSource([] { return 1; });
    // LIN and ARV are codes and stay in the code box. "Konnori" and "hoon" match no code, so they
    // move to the name box and the code box is left empty. The extra is the principle's
    // RES_KULU_SISEST for kind 64 and the group's principle for 65.
    const struct {
        int kind;
        const char *typed, *code, *name, *chosen, *extra;
    } choices[] = {
        { 64, "LIN", "LIN", "", "LIN", "0" },
        { 64, "Konnori", "", "Konnori", "O'K", "1" },
        { 65, "ARV", "ARV", "", "ARV", "LIN" },
        { 65, "hoon", "", "hoon", "HOO", "O'K" },
    };
    for (const auto &c : choices) {
        QString code, name;
        bool readOnly = false;
        boxes->answerModal([&](QDialog &d) {
            // Two different list windows pass through here, so the handler uses their common base
            // and finds the edits by object name. The values are copied out because the window
            // closes with the click.
            auto &shown = dynamic_cast<TfmListTransBaas &>(d);
            code = shown.findChild<QLineEdit *>(QStringLiteral("edKood"))->text();
            name = shown.findChild<QLineEdit *>(QStringLiteral("edNimi"))->text();
            // The reader source set above returns 1, and that must reach the window as its
            // read-only mode; choosing by OK still works in it.
            readOnly = shown.ReadOnlyMode != 0;
            shown.btOk->click();
        });
        int intKey = 0;
        QString found, extra1, extra2, extra3;
        const QString key = finder->FindByKind(c.kind, QString::fromUtf8(c.typed), &dm->trBuild, intKey,
            found, false, false, extra1, extra2, extra3, nullptr, QString());
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.typed;
        EXPECT_TRUE(readOnly) << c.typed;
        EXPECT_EQ(key, QString::fromUtf8(c.chosen)) << c.typed;
        EXPECT_EQ(extra1, QString::fromUtf8(c.extra)) << c.typed;
        EXPECT_FALSE(found.isEmpty()) << c.typed;
    }

    // The resource units' list comes with its own windows.
    int intKey = 0;
    QString found, e1, e2, e3;
    try {
        // The finder knows kind 66 by its field, but no chooser for it is installed in this suite.
        // The call must then throw with a text that says so, not return an empty key that would
        // look like a cancelled choice.
        finder->FindByKind(66, QStringLiteral("MTH"), &dm->trBuild, intKey, found, false, false, e1, e2, e3,
            nullptr, QString());
        ADD_FAILURE() << "no list, yet a unit was chosen";
    } catch (const std::exception &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("ei ole saadaval"))) << e.what();
    }
    EXPECT_TRUE(boxes->messages().empty());
}

TEST_F(PvRegisters, TheSettingsWriteOnlyAChangeAndAnEmptiedDateReadsAsNotSet)
{
    TParamsModule &params = *dm->Params;
    const auto count = [this] {
        return value(QStringLiteral("SELECT COUNT(*) FROM SETUP_PARAMS WHERE PARAM_NAME STARTING 'PV_'"))
            .toInt();
    };
    // The counts and row positions below hold only if the company starts with no setting of this
    // module.
    ASSERT_EQ(count(), 0);
    pvregisters::SetSetupParamDate(params, pvregisters::kModuleStart, QDate(2025, 1, 1));
    // The blanks around the code are there to be trimmed: the row is read back below as PVYH.
    pvregisters::SetSetupParamStr(params, pvregisters::kRevaluationKind, QStringLiteral(" PVYH "));
    EXPECT_EQ(count(), 2);
    // Each row's record version: a row written again gets a new one.
    const auto stamp = [this] {
        // RDB$RECORD_VERSION is Firebird's number of the transaction that last wrote the row, so
        // it changes even when the same value is written again. The fixed order keeps the
        // revaluation kind in the second row.
        return rows(
            QStringLiteral("SELECT PARAM_ID, RDB$RECORD_VERSION, PARAM_DATE_VALUE, PARAM_STR_VALUE FROM "
                           "SETUP_PARAMS WHERE PARAM_NAME STARTING 'PV_' ORDER BY PARAM_NAME"));
    };
    const auto before = stamp();
    EXPECT_EQ(before[1][3].toString(), QStringLiteral("PVYH"));
    pvregisters::SetSetupParamDate(params, pvregisters::kModuleStart, QDate(2025, 1, 1));
    pvregisters::SetSetupParamStr(params, pvregisters::kRevaluationKind, QStringLiteral("PVYH"));
    // Equal values alone would not prove it; the unchanged record versions show that neither row
    // was written.
    EXPECT_EQ(stamp(), before);

    // The dialog shows them; emptied and confirmed past the warning, the date
    // is not set and the next opening shows it empty.
    {
        TdlgPvSetupParams dialog(nullptr, false);
        EXPECT_EQ(dialog.edPV_MOODUL_KASUTUSEL_ALATES->text(), QStringLiteral("01.01.2025"));
        EXPECT_EQ(dialog.edPV_YH_DEFAULT_TEH_LIIK->text(), QStringLiteral("PVYH"));
        dialog.edPV_MOODUL_KASUTUSEL_ALATES->clear();
        // The reply to the warning must be waiting before OK is handled, since the warning is
        // answered inside that call.
        boxes->answer(ui::mrOk);
        dialog.btOkClick();
        EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
        // Cancel is the default, so pressing Enter on the warning does not clear the date.
        EXPECT_EQ(boxes->last().defaultButton, ui::mbCancel);
    }
    EXPECT_FALSE(value(QStringLiteral("SELECT PARAM_DATE_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = "
                                      "'PV_MOODUL_KASUTUSEL_ALATES'"))
                     .isValid());
    TdlgPvSetupParams again(nullptr, true);
    EXPECT_TRUE(again.edPV_MOODUL_KASUTUSEL_ALATES->text().isEmpty());
    // Read-only: both edits, OK disabled, the kind's button changes nothing.
    EXPECT_TRUE(
        again.edPV_MOODUL_KASUTUSEL_ALATES->isReadOnly() && again.edPV_YH_DEFAULT_TEH_LIIK->isReadOnly());
    EXPECT_FALSE(again.btOk->isEnabled());
    // The button is pressed directly, as a read-only edit could still let its lookup run and
    // replace the text.
    again.edPV_YH_DEFAULT_TEH_LIIK->ClickButton();
    EXPECT_EQ(again.edPV_YH_DEFAULT_TEH_LIIK->text(), QStringLiteral("PVYH"));

    EXPECT_EQ(pvregisters::AmordiPerioodText(0), QStringLiteral("Kuu"));
    EXPECT_EQ(pvregisters::AmordiPerioodText(1), QString::fromUtf8("Päev"));
    // A number other than 0 and 1 gets a placeholder text and not an empty one.
    EXPECT_EQ(pvregisters::AmordiPerioodText(2), QString::fromUtf8("(määramata)"));
}
