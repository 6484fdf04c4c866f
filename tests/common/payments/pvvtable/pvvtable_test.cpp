/*
 * Runs the window of imported statement lines, its posting and marking dialogs and the list of
 * statement partners against a small company database. The suite seeds the accounts and the
 * posting description, and before each test the set-up puts back one statement with its four
 * lines, so a test may change them freely. A test first queues the answers for the dialogs it
 * expects, then starts the action and reads the result back by SQL or from the texts shown.
 * Windows must go before the company they read from, which is why they are released in the closing
 * steps too.
 */
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/inputvars.h"
#include "common/finders/otsija.h"
#include "common/payments/pvvpartners.h"
#include "common/payments/pvvposting.h"
#include "common/payments/pvvtable.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// The bank debited in the head and sales credited in a group of rows, with
// the line's partner and reference in the explanation beside a variable no
// column is named after, and a number variable of a column the first line
// leaves empty.
QByteArray LineDesc()
{
    // The whole entry comes from this description: the head gives the debit row of 1000 and the
    // group "Read" the credit row of 3000, so one statement line makes an entry of two rows.
    ContDesc desc;
    desc.Name = QStringLiteral("Pank");
    desc.Header.KandeKuupVar = QStringLiteral("TEHINGU_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#PARTNER#>/<#KLIENDI_VIIDE#>/<#PUUDUB#>");
    desc.Header.DefVal = QStringLiteral("EUR");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("TEHINGU_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
    AddVar(*head, QStringLiteral("INSTR_SUMMA"), vtFloat, false, QStringLiteral("0"));
    AddVar(*head, QStringLiteral("PARTNER"), vtText);
    AddVar(*head, QStringLiteral("KLIENDI_VIIDE"), vtText);
    AddVar(*head, QStringLiteral("PUUDUB"), vtText, false, QStringLiteral("vaikimisi"));
    AddRow(*head, QStringLiteral("Pank"), QStringLiteral("1000"))->Dsumma = QStringLiteral("SUMMA");
    // The group declares a SUMMA of its own beside the one in the head, and both take the amount
    // of the same line, so debit and credit agree.
    ContVarGroup *rows = AddGroup(desc, QStringLiteral("Read"));
    AddVar(*rows, QStringLiteral("SUMMA"), vtFloat);
    AddRow(*rows, QStringLiteral("Müük"), QStringLiteral("3000"))->Ksumma = QStringLiteral("SUMMA");
    return desc.SaveToBytes();
}

// Four lines of one statement:
//   1 100 EUR, operation MK, needed, no subledger, 5 January;
//   2 50 EUR instructed as 100, not marked, subledger;
//   3 7 EUR of O'Hara, not needed, subledger;
//   4 20 USD, needed, no subledger.
// Statement partners map names to sub-account 1234 of group 1, and one to a
// sub-account that does not exist.
class PvvTable : public companytest::CompanySuite<PvvTable>
{
public:
    // The four lines as every test starts with them.
    static QStringList lineRows()
    {
        // Numbers and nullable values are passed as ready SQL text, so "NULL" goes in unquoted and
        // a reference must bring its own quotes, as in "'123'". Operation, partner, date and
        // currency get their quotes from the template.
        auto line = [](int id, const char *summa, const char *instr, const char *oper, const char *partner,
                        const char *viide, const char *vaja, int resOpt, const char *kuup,
                        const char *valuuta) {
            // %1 stands twice, so the id is the line number as well. Each arg call fills the
            // lowest markers left, so the order of the calls must follow the numbering. The
            // partner's apostrophes are doubled, O'Hara becoming 'O''Hara', or the literal would
            // end early.
            return QStringLiteral(
                "INSERT INTO PVV_READ (PVV_REA_ID, PVV_ID, PVV_REA_NR, SUMMA, INSTR_SUMMA, OPERATSIOON, "
                "PARTNER, KLIENDI_VIIDE, VAJA_KONTEERIDA, RES_OPT, TEHINGU_KUUP, VALUUTA, TEH_LIIK_KOOD, "
                "DEB_KRE) VALUES (%1, 1, %1, %2, %3, '%4', '%5', %6, %7, %8, '%9', '%10', 'PANK', 'C')")
                .arg(id)
                .arg(QLatin1String(summa), QLatin1String(instr), QLatin1String(oper),
                    QString::fromUtf8(partner).replace(QLatin1Char('\''), QStringLiteral("''")),
                    QLatin1String(viide), QLatin1String(vaja))
                .arg(resOpt)
                .arg(QLatin1String(kuup), QLatin1String(valuuta));
        };
        return { line(1, "100", "NULL", "MK", "Alfa OÜ", "'123'", "1", 0, "2024-01-05", "EUR"),
            line(2, "50", "100", "XX", "Beeta AS", "NULL", "NULL", 4, "2024-01-06", "EUR"),
            line(3, "7", "NULL", "MKX", "O'Hara", "NULL", "0", 4, "2024-01-06", "EUR"),
            line(4, "20", "NULL", "YY", "Gamma", "NULL", "1", 0, "2024-01-06", "USD") };
    }

    // The currency goes to the common database, the rest to the company's own. Statement and lines
    // are left to SetUp, because the tests change them; the session row 1 is here because the
    // statement refers to it. Sub-account 555 of the third partner is deliberately absent from
    // ALLKONTOD.
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        addCompany({ .code = QStringLiteral("PVV"),
            .file = QStringLiteral("pvv.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Pank', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 1234, 'Alfa')",
                "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                    + testsupport::hexLiteral(LineDesc()) + ", 'Pank')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('PANK', 1, 2)",
                "INSERT INTO IMP_SESS (IMP_SESS_ID, MADE_BY, STARTED) VALUES (1, 'OMA', '2024-01-10 12:00')",
                "INSERT INTO PVV_PART_VAST (PVV_PART_V_ID, PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
                "VALUES (1, 'Alfa OÜ', 1234, 1, 3)",
                "INSERT INTO PVV_PART_VAST (PVV_PART_V_ID, PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
                "VALUES (2, 'Beeta OU', 1234, 1, 1)",
                "INSERT INTO PVV_PART_VAST (PVV_PART_V_ID, PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
                "VALUES (3, 'Alfa Kaks', 555, 1, 0)",
            } });
    }

protected:
    // Puts the statement and its lines into the same starting state for each test, whatever the
    // test before it posted, marked or deleted.
    void SetUp() override
    {
        // The scripted dialogs come first, so that they are already in place while the company is
        // being opened.
        boxes = std::make_unique<ui::ScriptedScope>();
        // A fatal failure inside the base set-up only leaves that function. The macro stops this
        // one too, so the SQL below does not run without a company.
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
        companySql(QStringLiteral("DELETE FROM PVV_READ"));
        // The statement may still be there from an earlier test or may have gone with its session,
        // so it is updated or inserted by its key. It has to exist before the lines that carry its
        // PVV_ID.
        companySql(QStringLiteral(
            "UPDATE OR INSERT INTO PVV_PAIS (PVV_ID, IMP_SESS_ID, OMA_PANGA_NIMI, PVV_KUUP, PVV_KELL) VALUES "
            "(1, 1, 'Pank', '2024-01-10', '10:15:00') MATCHING (PVV_ID)"));
        for (const QString &sql : lineRows())
            companySql(sql);
    }
    // Takes things down in the reverse order of SetUp: the window while its company is still open,
    // the scripted dialogs last.
    void TearDown() override
    {
        window.reset();
        CompanySuite::TearDown();
        boxes.reset();
    }
    void opened() override { finder = std::make_unique<TdmOtsija>(*dm); }
    // Objects released with deleteLater are destroyed only when their event is delivered. Sending
    // those events here makes sure they are gone before the finder. Resetting an already empty
    // window does nothing.
    void closing() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        finder.reset();
    }

    // The fixture owns the window. A second call builds the new window first and then destroys the
    // old one, so references from an earlier call must not be used after it.
    TfmPvvImpordiVahe &open()
    {
        TdmPvvImport &module = payments::PvvImportModule();
        window.reset(TfmListBaas::NewList<TfmPvvImpordiVahe>(nullptr, &module.trPvvImport, true, 0));
        return *window;
    }
    // The index is the button's place among the group's children. For rgKonteeritus 0 is all
    // lines, 1 those without an entry, 2 those with one; for rgVajaKonteerida 0 is all, 1 needed,
    // 2 not needed, 3 not marked. The search changes only when RunQuery is called afterwards.
    static void check(QGroupBox *group, int index)
    {
        group->findChildren<QRadioButton *>()[index]->setChecked(true);
    }

    // Gives the line ids in the order of the window, so comparing them checks the order too. A
    // closed data set gives an empty list, the same as a search that found nothing.
    QList<int> shown()
    {
        QList<int> ids;
        db::DataSet *ds = window->GetDataSet();
        if (!ds->Active()) return ids;
        ds->FetchAll();
        const int key = ds->FieldByName(QStringLiteral("PVV_REA_ID"))->Index();
        for (int r = 0; r < ds->RecordCount(); ++r)
            ids << ds->valueAt(r, key).toInt();
        return ids;
    }
    // Reads the table and not the window, so it sees what was really written. Ordering by id puts
    // line n at index n - 1. The column name is pasted into the SQL and must be a plain name.
    QList<QVariant> lineColumn(const char *column)
    {
        QList<QVariant> out;
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT %1 FROM PVV_READ ORDER BY PVV_REA_ID").arg(QLatin1String(column))))
            out << r[0];
        return out;
    }
    // The marking dialog answered with the scope and mark items.
    void answerMarks(int scope, int mark)
    {
        // The handler only runs when the dialog opens, so this must be called before the action.
        // It captures by value because the arguments are gone by then. Scope 1 is the current line
        // and other values all lines; mark 1 is needed and other values not needed. The cast is
        // unchecked, so the next modal dialog has to be the marking one.
        script().answerModal([scope, mark](QDialog &d) {
            auto &dialog = static_cast<TfmPvvSetVajaKont &>(d);
            (scope == 1 ? dialog.rbAktiivne : dialog.rbKoik)->setChecked(true);
            (mark == 1 ? dialog.rbOnVaja : dialog.rbEiOleVaja)->setChecked(true);
            dialog.btOkClick();
        });
    }

    ui::ScriptedUiService &script() { return **boxes; }

    // Members are destroyed in reverse order of declaration, so even without TearDown the window
    // would go before the finder and the finder before the scripted dialogs.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TfmPvvImpordiVahe> window;
};

TEST_F(PvvTable, FiltersFindTheirLines)
{
    TfmPvvImpordiVahe &w = open();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Pangaväljavõtete impordi vahetabel"));
    EXPECT_EQ(shown(), (QList<int> { 1, 2, 3, 4 }));
    // The statement's date shows its time.
    w.GetDataSet()->First();
    // Date and time are stored in two columns, PVV_KUUP and PVV_KELL, and the field's text joins
    // them.
    EXPECT_EQ(w.GetDataSet()->FieldByName(QStringLiteral("PVV_KUUP"))->Text(),
        QStringLiteral("10.01.2024 10:15:00"));

    struct Case {
        QLineEdit *edit;
        const char *text;
        QList<int> expected;
    };
    const Case cases[] = {
        { w.edSumma, "100", { 1, 2 } }, // the amount or the instructed amount
        { w.edOperatsioon, "mk", { 1 } }, // the whole code, in any case
        { w.edPartner, "hara", { 3 } },
        { w.edPartner, "o'h", { 3 } },
        { w.edValuuta, "eur", { 1, 2, 3 } },
        { w.edTehinguKuup, "05.01.2024", { 1 } },
        { w.edTehinguKuup, ">=06.01.2024", { 2, 3, 4 } },
        { w.edImporditudKuup, "10.01.2024", { 1, 2, 3, 4 } },
        { w.edViitenumber, "12", { 1 } },
    };
    // Each case starts from cleared fields, since conditions left from the one before would narrow
    // the result further.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        w.ClearSearch();
        c.edit->setText(QString::fromUtf8(c.text));
        ASSERT_NO_THROW(w.RunQuery(true));
        EXPECT_EQ(shown(), c.expected);
    }

    w.ClearSearch();
    const QList<int> byNeed[] = { { 1, 2, 3, 4 }, { 1, 4 }, { 3 }, { 2 } };
    for (int i = 0; i < 4; ++i) {
        check(w.rgVajaKonteerida, i);
        w.RunQuery(true);
        EXPECT_EQ(shown(), byNeed[i]) << i;
    }

    // A typed amount that is no number stops the search with the reason.
    w.ClearSearch();
    w.edSumma->setText(QStringLiteral("abc"));
    EXPECT_THROW(w.RunQuery(true), std::exception);
}

// All lines posted from the list of lines without an entry: every line
// gets its entry, though each one leaves that list as it is posted.
TEST_F(PvvTable, PostingAllLinesPostsEachLineOnce)
{
    TfmPvvImpordiVahe &w = open();
    // The window opens on the lines without an entry. This is the condition that makes a line drop
    // out of the list once posted, so the test would prove little under another filter.
    EXPECT_EQ(w.GetPostedFilter(), 1);
    // Posting all lines asks two questions: whether to show the entries, and whether to post again
    // the lines that already have one.
    script().answer(ui::mrNo).answer(ui::mrNo);
    w.PostLines(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QVariant> numbers = lineColumn("KANDE_NR");
    for (const QVariant &n : numbers)
        EXPECT_GT(n.toInt(), 0) << qPrintable(script().texts().join(QLatin1Char('\n')));
    // Each line is marked posted, and the run ends by saying what it made.
    EXPECT_EQ(lineColumn("KONTEERITUD"), QList<QVariant>(4, 1));
    // The closing message names the entries in line order, so the expected text is built from the
    // numbers sorted by line id.
    QStringList made;
    for (const QVariant &n : numbers)
        made << n.toString();
    EXPECT_EQ(script().texts().back(),
        QStringLiteral("Konteeritud 4 rida, kanded nr %1.").arg(made.join(QStringLiteral(", "))));

    // The join takes only heads with STATE 0. Four rows back therefore mean one such entry for
    // each line, with none missing or doubled.
    const auto entries = rows(QStringLiteral(
        "SELECT H.PARITOLU, H.KANDE_SELGITUS, H.KANDE_KUUP, (SELECT COUNT(*) FROM KANDE_READ K WHERE "
        "K.HEAD_ID = H.HEAD_ID), (SELECT SUM(K.K_SUM) FROM KANDE_READ K WHERE K.HEAD_ID = H.HEAD_ID) "
        "FROM PVV_READ R JOIN KANDE_HEAD H ON H.KANDE_NR = R.KANDE_NR AND H.STATE = 0 "
        "ORDER BY R.PVV_REA_ID"));
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0][0].toInt(), 21);
    EXPECT_EQ(entries[0][1].toString(), QStringLiteral("Alfa OÜ/123/vaikimisi"));
    EXPECT_EQ(entries[0][2].toDate(), QDate(2024, 1, 5));
    const double amounts[] = { 100, 50, 7, 20 };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(entries[i][3].toInt(), 2) << i; // the group made one row
        EXPECT_DOUBLE_EQ(entries[i][4].toDouble(), amounts[i]) << i;
    }

    // Again over all lines, not posting again: nothing changes.
    const int heads = value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD")).toInt();
    // The first window is destroyed here, so from now on the test goes through the member and no
    // longer through w.
    open();
    // Posted lines have to be listed again, or the run would have nothing to refuse.
    check(window->rgKonteeritus, 0);
    window->RunQuery(true);
    script().clearShown();
    script().answer(ui::mrNo).answer(ui::mrNo);
    window->PostLines(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD")).toInt(), heads);
    EXPECT_EQ(lineColumn("KANDE_NR"), numbers);
    EXPECT_EQ(script().texts().back(), QStringLiteral("Ühtegi rida ei konteeritud."));

    // A deleted entry still counts as posted; a number without an entry
    // does not.
    companySql(QStringLiteral("UPDATE KANDE_HEAD SET STATE = 2 WHERE KANDE_NR = %1").arg(numbers[0].toInt()));
    companySql(QStringLiteral("UPDATE PVV_READ SET KANDE_NR = 999999 WHERE PVV_REA_ID = 4"));
    open();
    check(window->rgKonteeritus, 2);
    window->RunQuery(true);
    EXPECT_EQ(shown(), (QList<int> { 1, 2, 3 }));
    check(window->rgKonteeritus, 1);
    window->RunQuery(true);
    EXPECT_EQ(shown(), (QList<int> { 4 }));
}

// A variable takes the current line's column of its name; without one,
// or a number or date whose column is empty, it is reset to its default,
// whatever an earlier line or step left in it.
TEST_F(PvvTable, PostingVariablesComeFromTheLineOrTheirDefault)
{
    TfmPvvImpordiVahe &w = open();
    db::DataSet *lines = w.GetDataSet();
    ASSERT_TRUE(lines->Locate(QStringLiteral("PVV_REA_ID"), 1));
    TdmKannePvvKont posting(*dm);
    posting.SourceDataSet = lines;

    // An expected nullptr means that the variable ends without a value, which is not the same as
    // an empty text. SUMMA has the default 1 but must give 100, as a filled column goes before the
    // default.
    const struct {
        const char *name;
        qint32 type;
        const char *defVal;
        const char *expected; // null: no value
    } cases[] = {
        { "PARTNER", vtText, "", "Alfa OÜ" },
        { "SUMMA", vtFloat, "1", "100" },
        { "PUUDUB", vtText, "", nullptr },
        { "PUUDUB", vtText, "vaikimisi", "vaikimisi" },
        { "PUUDUB", vtFloat, "", nullptr },
        { "INSTR_SUMMA", vtFloat, "", nullptr }, // the line leaves it empty
        { "INSTR_SUMMA", vtFloat, "0", "0" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "/" + c.defVal);
        ContInpVar var(QString::fromLatin1(c.name), c.type);
        var.DefaultValue = QString::fromUtf8(c.defVal);
        // The leftover makes a missed reset visible: PUUDUB as a number with no default must end
        // without a value, and would otherwise still hold 5.
        var.SetText(QStringLiteral("5")); // what the previous line gave
        posting.GetContVar(&var);
        EXPECT_EQ(var.HasValue(), c.expected != nullptr);
        if (!c.expected) continue;
        if (c.type == vtFloat) {
            EXPECT_DOUBLE_EQ(var.AsFloat(), QByteArray(c.expected).toDouble());
        } else {
            EXPECT_EQ(var.AsString(), QString::fromUtf8(c.expected));
        }
    }
}

// The current line only, asked whether to post it again only when it has
// an entry; Cancel on the first question does nothing.
TEST_F(PvvTable, PostingTheCurrentLine)
{
    TfmPvvImpordiVahe &w = open();
    script().answer(ui::mrCancel);
    w.PostLines(false);
    EXPECT_TRUE(lineColumn("KANDE_NR")[0].isNull());

    ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("PVV_REA_ID"), 2));
    script().clearShown();
    script().answer(ui::mrNo);
    w.PostLines(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<QVariant> numbers = lineColumn("KANDE_NR");
    EXPECT_EQ(script().texts(),
        (QStringList { QStringLiteral("Näitame kandeid ?"),
            QStringLiteral("Konteeritud 1 rida, kanne nr %1.").arg(numbers[1].toInt()) }));
    EXPECT_TRUE(numbers[0].isNull());
    EXPECT_GT(numbers[1].toInt(), 0);
    EXPECT_TRUE(numbers[2].isNull());
}

// Starts from the marks 1, empty, 0, 1 and follows them through three runs of the dialog, then
// does the same for the subledger mark. The steps build on each other, so their order matters.
TEST_F(PvvTable, MarkingWritesOnlyTheLinesInScope)
{
    TfmPvvImpordiVahe &w = open();
    // Not needed: an empty mark reads as 0 and stays empty.
    answerMarks(2, 2);
    w.btMargiClick();
    EXPECT_EQ(lineColumn("VAJA_KONTEERIDA"), (QList<QVariant> { 0, QVariant(), 0, 0 }));
    // The dialog keeps the window's last choices.
    script().answerModal([](QDialog &d) {
        auto &dialog = static_cast<TfmPvvSetVajaKont &>(d);
        EXPECT_TRUE(dialog.rbKoik->isChecked());
        EXPECT_TRUE(dialog.rbEiOleVaja->isChecked());
        dialog.rbOnVaja->setChecked(true);
        dialog.btOkClick();
    });
    w.btMargiClick();
    EXPECT_EQ(lineColumn("VAJA_KONTEERIDA"), (QList<QVariant> { 1, 1, 1, 1 }));
    // The current line only.
    ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("PVV_REA_ID"), 3));
    answerMarks(1, 2);
    w.btMargiClick();
    EXPECT_EQ(lineColumn("VAJA_KONTEERIDA"), (QList<QVariant> { 1, 1, 0, 1 }));

    // The subledger need goes only to subledger lines, told once.
    script().clearShown();
    answerMarks(2, 1);
    w.MarkSubledgerNeed();
    EXPECT_EQ(lineColumn("VAJA_RESKONTRASSE_KANDA"), (QList<QVariant> { 0, 1, 1, 0 }));
    EXPECT_EQ(script().texts(),
        QStringList { QStringLiteral("Osadel ridadel ei ole reskontra tehing, jäetakse vahele !") });
    ASSERT_TRUE(w.GetDataSet()->Locate(QStringLiteral("PVV_REA_ID"), 1));
    script().clearShown();
    // With the current line alone there is nothing left to mark, so the text differs from the one
    // for skipped lines and the column stays as it was.
    answerMarks(1, 1);
    w.MarkSubledgerNeed();
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Ei ole reskontra tehing !") });
    EXPECT_EQ(lineColumn("VAJA_RESKONTRASSE_KANDA"), (QList<QVariant> { 0, 1, 1, 0 }));

    // Without both choices OK does nothing.
    int mark = 0, scope = 0;
    // The dialog writes its choices into the caller's variables when OK is accepted. It takes mark
    // before scope, the other way round from answerMarks. The first OK has a scope but no mark, so
    // scope stays 0; the second gives scope 2 and mark 1.
    TfmPvvSetVajaKont dialog(nullptr, QStringLiteral("reskonteerimise"), mark, scope);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Märgi reskonteerimise vajadus"));
    dialog.rbKoik->setChecked(true);
    dialog.btOkClick();
    EXPECT_EQ(scope, 0);
    dialog.rbOnVaja->setChecked(true);
    dialog.btOkClick();
    EXPECT_EQ(scope, 2);
    EXPECT_EQ(mark, 1);
}

// The session is the only thing named; its statement and the four lines must go with it.
TEST_F(PvvTable, SessionDeletionTakesTheStatements)
{
    payments::PvvImportModule().DeleteSession(1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PVV_READ")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM PVV_PAIS")).toInt(), 0);
}

TEST_F(PvvTable, StatementPartnersAreFoundBySubAccountAndName)
{
    // This list works on the transaction of the base data, not on that of the import, and belongs
    // to the test instead of the fixture.
    std::unique_ptr<TfmPvvPartVasted> list(
        TfmListBaas::NewList<TfmPvvPartVasted>(nullptr, &dm->trBaasAndmed, true, 0));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Pangaväljavõtte partnerid"));
    auto ids = [&] {
        QList<int> out;
        db::DataSet *ds = list->GetDataSet();
        ds->FetchAll();
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->valueAt(r, ds->FieldByName(QStringLiteral("PVV_PART_V_ID"))->Index()).toInt();
        // The order of the list is not under test here, so the ids are sorted before comparing.
        std::sort(out.begin(), out.end());
        return out;
    };
    struct Case {
        const char *allkonto, *partner;
        QList<int> expected;
    };
    // An empty field sets no condition and two filled ones must both hold: 1234 gives 1 and 2,
    // "alfa" gives 1 and 3, together only 1.
    const Case cases[] = {
        { "", "", { 1, 2, 3 } },
        { "1234", "", { 1, 2 } },
        { "", "alfa", { 1, 3 } },
        { "1234", "alfa", { 1 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.allkonto) + "/" + c.partner);
        list->edAllkonto->setText(QLatin1String(c.allkonto));
        list->edPartner->setText(QLatin1String(c.partner));
        ASSERT_NO_THROW(list->RunQuery(true));
        EXPECT_EQ(ids(), c.expected);
    }
    list->edAllkonto->clear();
    list->edPartner->clear();
    list->RunQuery(true);
    db::DataSet *ds = list->GetDataSet();
    ASSERT_TRUE(ds->Locate(QStringLiteral("PVV_PART_V_ID"), 1));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString(), QStringLiteral("Alfa"));
    ASSERT_TRUE(ds->Locate(QStringLiteral("PVV_PART_V_ID"), 3));
    // Sub-account 555 does not exist, yet its mapping must still be listed, only without a name.
    EXPECT_TRUE(ds->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->IsNull());

    list->edAllkonto->setText(QStringLiteral("12a"));
    EXPECT_THROW(list->RunQuery(true), std::exception);

    // A mapping without a sub-account is not saved.
    list->edAllkonto->clear();
    // Goes back to a valid search after the refused one, so that the new row is added to an open
    // list.
    list->RunQuery(true);
    ds->Append();
    ds->FieldByName(QStringLiteral("PVV_PARTNER"))->setAsString(QStringLiteral("Uus"));
    EXPECT_THROW(ds->Post(), std::exception);
    // The refused row is still being edited after the failed Post, and is dropped before the list
    // is destroyed.
    ds->Cancel();
}

} // namespace
