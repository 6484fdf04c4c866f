/*
 * Tests the desktop windows that look after imported and faulty entries, against one company
 * seeded once for the suite. A test opens a list window, sets its search fields, runs the query
 * and reads ids back from the data set, while queued answers stand in for the user when a message
 * box or modal dialog appears. An answer must be queued before the call that opens the box.
 * Changes made by a test stay in the database, so expectations look at particular rows or id
 * ranges.
 */
#include "common/dbcore/codetexts.h"
#include "common/dbcore/finance.h"
#include "common/desktop/entrysearch.h"
#include "common/desktop/importsessions.h"
#include "common/desktop/problementries.h"
#include "common/registers/choosers.h"
#include "common/shell/helperfun.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/desktop/textimport/importsuite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Builds the insert for an entry head. The date fills both the entry date and the document date,
// since %5 stands twice. Date and type get their quotes here, while kind, docNr and session go in
// as written, so a caller passes either NULL or a literal with its own quotes, such as 'T1'.
QString headSql(int head, int number, int version, int state, const char *date, const char *session,
    const char *type = "MEM", const char *kind = "NULL", const char *docNr = "NULL")
{
    return QStringLiteral(
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, "
        "DOK_TYYP, TEH_LIIK, DOK_TEG_NR, IMP_SESS_ID) VALUES (%1, %2, %3, %4, '%5', '%5', '%6', "
        "%7, %8, %9)")
        .arg(head)
        .arg(number)
        .arg(version)
        .arg(state)
        .arg(QLatin1String(date), QLatin1String(type), QLatin1String(kind), QLatin1String(docNr),
            QLatin1String(session));
}

// Builds the insert for an entry row in EUR, with the same amount in the base and the currency
// columns. KANDE_NR is 0 and VERSIOON 1 whatever the head holds, so HEAD_ID ties the row to its
// entry. The rvk text needs its own quotes when it is not NULL.
QString rowSql(
    int row, int head, int state, const char *account, double d, double k, const char *rvk = "NULL")
{
    return QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KONTO_NR, VAL_KOOD, "
        "D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, RVK_ID) VALUES (%1, %2, %3, 0, 1, '%4', 'EUR', %5, "
        "%6, %5, %6, %7)")
        .arg(row)
        .arg(head)
        .arg(state)
        .arg(QLatin1String(account))
        .arg(d)
        .arg(k)
        .arg(QLatin1String(rvk));
}

// Sessions 801 (another user's, with an error), 802 (the user's own, with
// entry 8101 as imported and 8102 corrected since, and a statement with a
// line) and 803 (deleted). Entries of 2019 for the checks, and posting
// problems.
class CheckWindows : public importtest::ImportSuite<CheckWindows>
{
public:
    // Puts the suite's rows after baseSeed(), whose accounts, document types and class R1 they
    // use. Order matters inside the list too: the trigger and the index are switched off before
    // 8202 and 8203 go in, as both heads carry number 8202 in state 0.
    static void makeCompanies()
    {
        QStringList seed = baseSeed();
        // Session 802 starts at 23:59, so a search for 02.03.2023 finds it only if the whole day
        // is covered and not just midnight. The user of 803 has an apostrophe, doubled here for
        // SQL, to try the user filter with it.
        seed << QStringLiteral("INSERT INTO IMP_SESS (IMP_SESS_ID, MADE_BY, STARTED) VALUES (801, 'TEINE', "
                               "'2023-03-01 10:00')")
             << QStringLiteral("INSERT INTO IMP_SESS (IMP_SESS_ID, MADE_BY, STARTED) VALUES (802, 'OMA', "
                               "'2023-03-02 23:59')")
             << QStringLiteral("INSERT INTO IMP_SESS (IMP_SESS_ID, MADE_BY, STARTED, DELETED) VALUES (803, "
                               "'O''Hara', '2023-03-03 08:00', '2023-03-04 08:00')")
             << QStringLiteral(
                    "INSERT INTO IMP_SESS_ERRORS (IMP_ERR_ID, IMP_SESS_ID, ERR_TEXT, KANDE_NR) VALUES "
                    "(1, 801, 'Vigane rida', 5)")
             << headSql(8101, 8101, 1, 0, "2023-03-02", "802") << rowSql(81011, 8101, 0, "1000", 1, 0)
             << headSql(8102, 8102, 2, 0, "2023-03-02", "802") << rowSql(81021, 8102, 0, "1000", 2, 0)
             << QStringLiteral("INSERT INTO PVV_PAIS (PVV_ID, IMP_SESS_ID) VALUES (8801, 802)")
             << QStringLiteral("INSERT INTO PVV_READ (PVV_REA_ID, PVV_ID) VALUES (8802, 8801)");
        // Unfinished: only an editing version; two valid versions, which
        // only a database made before entry numbers were kept unique holds.
        seed << QStringLiteral("ALTER TRIGGER KANDE_HEAD_NUMBER INACTIVE")
             << QStringLiteral("ALTER INDEX KANDE_HEAD_KEHTIV_NR INACTIVE")
             << headSql(8201, 8201, 1, 3, "2019-05-01", "NULL")
             << headSql(8202, 8202, 1, 0, "2019-05-01", "NULL")
             << headSql(8203, 8202, 2, 0, "2019-05-01", "NULL");
        // Out of balance, and balanced.
        seed << headSql(8210, 8210, 1, 0, "2019-06-01", "NULL") << rowSql(82101, 8210, 0, "1000", 10, 0)
             << rowSql(82102, 8210, 0, "3000", 0, 9) << headSql(8211, 8211, 1, 0, "2019-06-01", "NULL")
             << rowSql(82111, 8211, 0, "1000", 10, 0) << rowSql(82112, 8211, 0, "3000", 0, 10);
        // One document posted twice.
        seed << headSql(8220, 8220, 1, 0, "2019-07-01", "NULL", "MYA", "'T1'", "'X1'")
             << headSql(8221, 8221, 1, 0, "2019-07-02", "NULL", "MYA", "'T1'", "'X1'");
        // Cash without a cash-flow class on the other side; with one; a
        // class on the cash row itself.
        seed << headSql(8230, 8230, 1, 0, "2019-08-01", "NULL") << rowSql(82301, 8230, 0, "1010", 10, 0)
             << rowSql(82302, 8230, 0, "3000", 0, 10) << headSql(8231, 8231, 1, 0, "2019-08-01", "NULL")
             << rowSql(82311, 8231, 0, "1010", 10, 0) << rowSql(82312, 8231, 0, "3000", 0, 10, "'R1'")
             << headSql(8240, 8240, 1, 0, "2019-08-02", "NULL")
             << rowSql(82401, 8240, 0, "1010", 5, 0, "'R1'") << rowSql(82402, 8240, 0, "3000", 0, 5, "'R1'");
        seed << QStringLiteral(
            "INSERT INTO KONTER_PROB (KP_ID, DOK_KLASS, DOK_NR, ERR_DESC, IS_OK, KANNE_ID) VALUES "
            "(1, 2, '11', 'Puudub konto', 0, 0)")
             << QStringLiteral(
                    "INSERT INTO KONTER_PROB (KP_ID, DOK_KLASS, DOK_NR, ERR_DESC, IS_OK, KANNE_ID) VALUES "
                    "(2, 2, '12', 'Parandatud', 1, 8211)")
             << QStringLiteral(
                    "INSERT INTO KONTER_PROB (KP_ID, DOK_KLASS, DOK_NR, ERR_DESC, IS_OK, KANNE_ID) VALUES "
                    "(3, 3, '13', 'Tasakaalust väljas', 0, 8210)");
        addCompany(
            { QStringLiteral("CW"), QStringLiteral("cw.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void TearDown() override
    {
        // The opener and the read-only source are set through free functions and outlive a test.
        // One test's opener holds a reference to a local list, so it has to be gone before another
        // test can trigger it.
        desktop::SetEntryOpener({});
        registers::SetCompanyReadOnlySource({});
        ImportSuite::TearDown();
    }
    // Returns the field's values as integers in the order of the list, or nothing when there is no
    // open data set. All rows are fetched first, because the loop runs to RecordCount() and should
    // not depend on how much has been read so far.
    static QList<int> column(TfmListBaas &list, const char *field)
    {
        QList<int> out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        ds->FetchAll();
        const int index = ds->FieldByName(QLatin1String(field))->Index();
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->valueAt(r, index).toInt();
        return out;
    }
    // The window gets no parent, so the returned pointer is its one owner and deletes it when the
    // test ends.
    std::unique_ptr<TfImpSess> sessions(int readOnly = 0)
    {
        return std::unique_ptr<TfImpSess>(
            TfmListBaas::NewList<TfImpSess>(nullptr, &dm->Finance->trImpSess, true, readOnly));
    }
};

TEST_F(CheckWindows, SessionsAreFoundByDayAndUserNewestFirst)
{
    auto list = sessions();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Impordi sessioonid"));
    EXPECT_EQ(column(*list, "IMP_SESS_ID").mid(0, 2), (QList<int> { 802, 801 }));
    list->GetDataSet()->Locate(QStringLiteral("IMP_SESS_ID"), 802);
    EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("KANDEID"))->AsInteger(), 2);
    list->GetDataSet()->Locate(QStringLiteral("IMP_SESS_ID"), 801);
    EXPECT_EQ(list->GetDataSet()->FieldByName(QStringLiteral("VIGADE_ARV"))->AsInteger(), 1);

    // With the deleted shown, O..T read as a range would take in OMA and O'Hara, so the empty
    // result proves the text is matched as a whole name. Session 803 needs the deleted flag as
    // well as the name.
    const struct {
        const char *what, *day, *user;
        bool deleted;
        QList<int> expected;
    } cases[] = {
        { "with the deleted", "", "", true, { 803, 802, 801 } },
        { "a day finds any moment of it", "02.03.2023", "", false, { 802 } },
        { "a range of days", "01.03.2023..02.03.2023", "", false, { 802, 801 } },
        { "the user exactly, a quote is a letter", "", "O'Hara", true, { 803 } },
        { "no ranges of users", "", "O..T", true, {} },
    };
    for (const auto &c : cases) {
        list->edStarted->setText(QLatin1String(c.day));
        list->edUser->setText(QString::fromUtf8(c.user));
        list->cbNaitaKustutatuid->setChecked(c.deleted);
        list->RunQuery(true);
        QList<int> found;
        for (int id : column(*list, "IMP_SESS_ID"))
            if (id >= 801 && id <= 803) found << id;
        EXPECT_EQ(found, c.expected) << c.what;
    }
    list->edUser->clear();
    list->edStarted->setText(QStringLiteral("32.03.2023"));
    EXPECT_THROW(list->RunQuery(true), EAppError);
}

TEST_F(CheckWindows, DeletingASessionTakesItsEntriesAndStatementLinesTogether)
{
    auto list = sessions();
    // With deleted sessions shown, 803 can be located, and 802 stays in the list after its own
    // deletion so that its mark can be read at the end.
    list->cbNaitaKustutatuid->setChecked(true);
    list->RunQuery(true);
    db::DataSet *ds = list->GetDataSet();

    // Already deleted: said so, nothing asked.
    ds->Locate(QStringLiteral("IMP_SESS_ID"), 803);
    list->DeleteRecord();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Impordisessioon on juba kustutatud"));
    EXPECT_EQ((*boxes)->last().title, QStringLiteral("Impordi sessioonid"));

    // An accountant deletes only his own sessions.
    dm->CompanyRole = QStringLiteral("ACCOUNTANT");
    // Under this name 802 is the user's own session and 801, made by TEINE, is another's.
    dm->UserName = QStringLiteral("OMA");
    ds->Locate(QStringLiteral("IMP_SESS_ID"), 801);
    list->DeleteRecord();
    EXPECT_EQ(
        (*boxes)->last().text, QStringLiteral("Võõra impordi kustutamiseks on vaja administraatori õigusi"));

    // Asked twice; No to the second keeps what was corrected since.
    ds->Locate(QStringLiteral("IMP_SESS_ID"), 802);
    (*boxes)->answer(ui::mrNo);
    list->DeleteRecord();
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from KANDE_HEAD where IMP_SESS_ID = 802 and STATE = 0")), 2);
    (*boxes)->answer(ui::mrYes).answer(ui::mrNo);
    // Entry 8101 is still at version 1 and goes to state 2, while 8102 is at version 2, counts as
    // corrected and stays at state 0 after the second answer.
    list->DeleteRecord();
    EXPECT_EQ((*boxes)->texts().mid((*boxes)->texts().size() - 2),
        (QStringList { QStringLiteral("Kas soovid kustutada kõik selle sessiooni kanded ?"),
            QStringLiteral("Kas kustutame ka parandatud kanded ?") }));
    EXPECT_EQ((*boxes)->messages().back().defaultButton, ui::mbNo);
    // LIST joins the states of the rows found, so 2 shows that the head is still there and was
    // marked. A removed row would give an empty text.
    EXPECT_EQ(value(QStringLiteral("select list(STATE) from KANDE_HEAD where HEAD_ID = 8101")).toString(),
        QStringLiteral("2"));
    EXPECT_EQ(value(QStringLiteral("select list(STATE) from KANDE_HEAD where HEAD_ID = 8102")).toString(),
        QStringLiteral("0"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from PVV_PAIS where IMP_SESS_ID = 802")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PVV_READ where PVV_ID = 8801")), 0);
    // The row shows its mark at once.
    EXPECT_EQ(ds->FieldByName(QStringLiteral("IMP_SESS_ID"))->AsInteger(), 802);
    EXPECT_FALSE(ds->FieldByName(QStringLiteral("DELETED"))->IsNull());
}

TEST_F(CheckWindows, TheSessionListChoosesForTheSearchAndShowsTheErrorLog)
{
    (*boxes)->answerModal([this](QDialog &d) {
        auto &list = dynamic_cast<TfImpSess &>(d);
        EXPECT_TRUE(list.btKustuta->isHidden());
        list.RunQuery(true);
        list.GetDataSet()->Locate(QStringLiteral("IMP_SESS_ID"), 801);
        // The log follows the chosen session.
        (*boxes)->answerModal([](QDialog &log) {
            auto &errors = dynamic_cast<TfmListBaas &>(log);
            EXPECT_EQ(errors.windowTitle(), QStringLiteral("Impordisessiooni vealogi"));
            db::DataSet *ds = errors.GetDataSet();
            ASSERT_TRUE(ds->Active());
            EXPECT_EQ(ds->FieldByName(QStringLiteral("ERR_TEXT"))->AsString(), QStringLiteral("Vigane rida"));
            EXPECT_EQ(ds->FieldByName(QStringLiteral("KANDE_NR"))->AsInteger(), 5);
            errors.btCancel->click();
        });
        // This click opens the log and runs the inner handler before it returns, which is why that
        // handler is queued above. Only then does OK close the list with 801 chosen.
        list.btVealogi->click();
        list.btOk->click();
    });
    EXPECT_EQ(desktop::ChooseImportSession(nullptr, &dm->trBaasAndmed, 0), QStringLiteral("801"));

    // A read-only company gets no delete button from the command either.
    registers::SetCompanyReadOnlySource([] { return 1; });
    // Starts as false so that the test also fails when the dialog is not shown at all.
    bool hidden = false;
    (*boxes)->answerModal([&hidden](QDialog &d) {
        hidden = dynamic_cast<TfImpSess &>(d).btKustuta->isHidden();
        d.reject();
    });
    desktop::ShowImportSessions(nullptr);
    EXPECT_TRUE(hidden);
}

TEST_F(CheckWindows, EachCheckFindsItsEntries)
{
    // Runs the SQL of one check and returns the sorted entry numbers from 8200 to 8299, each once,
    // as number 8202 belongs to two heads. An invalid date is passed as 0, meaning no bound on
    // that side. KindSql() hands back the parameters together with the text, and they must be set
    // before Open().
    const auto find = [this](int kind, QDate start, QDate end) {
        QList<QPair<QString, QVariant>> params;
        const QStringList sql = TfmHaigedKanded::KindSql(kind, start.isValid() ? rtl::toDateTime(start) : 0,
            end.isValid() ? rtl::toDateTime(end) : 0, params);
        db::Query q(&dm->dbFirma, &dm->trBaasAndmed);
        q.setSQL(sql.join(QLatin1Char('\n')));
        for (const auto &[name, v] : params)
            q.ParamByName(name).setValue(v);
        q.Open();
        QList<int> out;
        for (; !q.Eof(); q.Next())
            if (const int nr = q.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
                nr >= 8200 && nr < 8300)
                out << nr;
        q.Close();
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    };
    const QDate none;
    // Entry 8210 has debit 10 against credit 9, and its date of 1 June puts it before a range
    // starting on 1 July. Entries 8220 and 8221 share type, kind and document number. Cash entry
    // 8230 lacks a class on account 3000, which 8231 has, and 8240 has R1 on the cash account
    // 1010.
    const struct {
        const char *what;
        int kind;
        QDate start, end;
        QList<int> expected;
    } cases[] = {
        { "unfinished, the dates say nothing", 1, QDate(2030, 1, 1), none, { 8201, 8202 } },
        { "out of balance", 2, none, none, { 8210 } },
        { "out of balance, another month", 2, QDate(2019, 7, 1), none, {} },
        { "posted twice, no dates", 3, none, none, { 8220, 8221 } },
        { "posted twice, one day: its twin may lie outside", 3, QDate(2019, 7, 1), QDate(2019, 7, 1),
            { 8220 } },
        { "posted twice, the range", 3, QDate(2019, 7, 1), QDate(2019, 7, 2), { 8220, 8221 } },
        { "cash flow out of balance", 5, QDate(2005, 1, 1), none, { 8230 } },
        { "a class on the cash row", 6, none, QDate(2019, 12, 31), { 8240 } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(find(c.kind, c.start, c.end), c.expected) << c.what;
    QList<QPair<QString, QVariant>> params;
    EXPECT_THROW(TfmHaigedKanded::KindSql(7, 0, 0, params), EAppError);
}

TEST_F(CheckWindows, TheCheckListAsksTheRangeAtEverySearch)
{
    std::unique_ptr<TfmHaigedKanded> list(
        TfmListBaas::NewList<TfmHaigedKanded>(nullptr, &dm->trBaasAndmed, 1));
    EXPECT_THROW(list->SetKind(0), EAppError);
    list->SetKind(5);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Rahavoog ei ole tasakaalus"));
    // Cancelled, the search still runs with the dates shown; 1.1.2005 when none is saved.
    QString start;
    (*boxes)->answerModal([&start](QDialog &d) {
        start = dynamic_cast<TfmBaasKuupVahe &>(d).edAlgusKuupaev->text();
        d.reject();
    });
    list->RunQuery(true);
    EXPECT_EQ(start, QStringLiteral("1.1.2005"));
    EXPECT_TRUE(column(*list, "KANDE_NR").contains(8230));

    // Kind 3 shows the document date; the chosen line gives its number.
    list->SetKind(3);
    (*boxes)->answerModal(ui::mrCancel);
    list->RunQuery(true);
    list->GetDataSet()->Locate(QStringLiteral("KANDE_NR"), 8221);
    // StoreSelection() takes the current line, so Locate() must come first. The number is given
    // both as an integer and as text.
    list->StoreSelection();
    EXPECT_EQ(list->KandeNr, 8221);
    EXPECT_EQ(list->ResultCode, QStringLiteral("8221"));
}

TEST_F(CheckWindows, PostingProblemsAreSettledAndFollowedToTheirEntry)
{
    std::unique_ptr<TfmKonteerProblems> list(
        TfmListBaas::NewList<TfmKonteerProblems>(nullptr, &dm->trBaasAndmed, true, 0));
    EXPECT_FALSE(list->btKorras->isHidden());
    // Chooses a view by button number and searches again: 0 shows open problems, 1 settled ones
    // and 2 both. The ids are sorted because the order of the list is not what is checked.
    const auto shown = [&](int naita) {
        list->rgrNaitaOk->button(naita)->setChecked(true);
        list->RunQuery(true);
        QList<int> ids = column(*list, "KP_ID");
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    EXPECT_EQ(shown(0), (QList<int> { 1, 3 }));
    EXPECT_EQ(shown(1), (QList<int> { 2 }));
    EXPECT_EQ(shown(2), (QList<int> { 1, 2, 3 }));

    QList<int> opened;
    desktop::SetEntryOpener([&opened](int head) { opened << head; });
    db::DataSet *ds = list->GetDataSet();
    ds->Locate(QStringLiteral("KP_ID"), 1);
    // Problem 1 has KANNE_ID 0, so a message appears and the opener is not called. The later
    // comparison with 8210 alone confirms that.
    list->btAvaKanne->click();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Kanne pole teada"));
    ds->Locate(QStringLiteral("KP_ID"), 3);
    list->btAvaKanne->click();
    EXPECT_EQ(opened, QList<int> { 8210 });

    // Settled in the open-problems view: it stays until the next search.
    EXPECT_EQ(shown(0), (QList<int> { 1, 3 }));
    ds->Locate(QStringLiteral("KP_ID"), 3);
    list->btKorras->click();
    EXPECT_EQ(value(QStringLiteral("select IS_OK from KONTER_PROB where KP_ID = 3")).toInt(), 1);
    EXPECT_FALSE(value(QStringLiteral("select OK_MADE from KONTER_PROB where KP_ID = 3")).isNull());
    // column() reads the loaded rows without a new search, so 3 is still among them; shown(0) then
    // searches and leaves it out.
    EXPECT_TRUE(column(*list, "KP_ID").contains(3));
    EXPECT_EQ(shown(0), (QList<int> { 1 }));
}

} // namespace
