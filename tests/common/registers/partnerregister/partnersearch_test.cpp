/*
 * Checks what the partner list finds, how it orders and shows the rows, and what it gives back to
 * the window that opened it. SetUp stores partners that overlap on purpose, so that a filter
 * looking in the wrong column finds one too many or too few. A test gets a list, fills its search
 * fields, runs the search and compares the ids; where the order is not the point they are sorted
 * first. ContactsArePartners is shared state that changes several results, and the tests that
 * depend on it set it before they make the list.
 */
#include "tests/common/registers/partnerregister/registersite.h"

#include "common/dbcore/maindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/partnerlist.h"
#include "common/shell/datasetfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <algorithm>

namespace
{

// Partners that the searches tell apart, an agent (900, never listed) with
// a partner of its own (124) and a partner whose place it serves (125), and
// Mari Maasikas (125) as the contact person of Puit AS (123).
class PartnerSearch : public PartnerRegisterSuite
{
protected:
    void SetUp() override
    {
        PartnerRegisterSuite::SetUp();
        if (HasFatalFailure()) return;
        // The type 2 keeps the agent out of the lists; the partners below have type 1, and an
        // empty search gives 123 to 126.
        addPartner(QStringLiteral("PART_ID, TYYP_KOOD, NIMI, ISIKU_TYYP"),
            QStringLiteral("900, 2, 'Aadu Agent', 1"));
        addPartner(QStringLiteral(
                       "PART_ID, TYYP_KOOD, KOOD, NIMI, OMVORM, ISIKU_TYYP, AADR, E_POST, KMREGNR, REGNR, "
                       "JUHT_NIMI, JUHT_PERE, KLIENT, HANKIJA, TEL, EXT_PART_ID"),
            QStringLiteral("123, 1, 'K1', 'Puit', 'AS', 0, 'Pikk 1, Tartu', 'info@puit.ee', 'EE100200300', "
                           "'10000001', 'Juhan', 'Juurikas', 1, 0, '5550001', 'X-123'"));
        // The code 123 is also the id of Puit, so a search for 123 in the code field has to find
        // both.
        addPartner(
            QStringLiteral(
                "PART_ID, TYYP_KOOD, KOOD, NIMI, OMVORM, ISIKU_TYYP, AADR, ARVE_EPOST, KLIENT, HANKIJA, "
                "AGENT_ID"),
            QStringLiteral("124, 1, '123', 'Kivi', 'OÜ', 0, 'Lai 2, Tallinn', 'arved@kivi.ee', 0, 1, 900"));
        addPartner(QStringLiteral("PART_ID, TYYP_KOOD, KOOD, NIMI, ISIKU_TYYP, EESNIMI, PERENIMI, ISIKUKOOD"),
            QStringLiteral("125, 1, 'K3', 'Mari Maasikas', 1, 'Mari', 'Maasikas', '48001010000'"));
        addPartner(QStringLiteral("PART_ID, TYYP_KOOD, KOOD, NIMI, OMVORM, ISIKU_TYYP"),
            QStringLiteral("126, 1, 'k1', 'Tamm', 'OÜ', 0"));
        // Partner 125 has no AGENT_ID of its own and is found for agent 900 through this place
        // alone, while 124 is found through its own AGENT_ID.
        companySql(QStringLiteral(
            "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AGENT_ID) VALUES (1, 125, 'Kodu', 900)"));
        companySql(QStringLiteral("INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID) VALUES (1, 123, 125)"));
    }

    // For tests where the order is not the point: the list sorts by name, which puts 124 before
    // 123.
    static QList<int> sorted(QList<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(PartnerSearch, EachFilterFindsItsPartnersAndTypedTextStaysText)
{
    struct Case {
        const char *what;
        const char *code = "", *name = "", *address = "", *person = "", *regNr = "";
        bool contacts = false, client = false, supplier = false;
        int agent = 0;
        QList<int> expected;
    };
    // The same 125 typed as a person finds nobody while contacts are no partners, and both 125 and
    // the partner it is contact of once they are. The long numbers lie beyond the key's range:
    // 99999999999 is above 2147483647, the largest signed 32-bit integer. They have to give an
    // empty result and no error.
    const Case cases[] = {
        { .what = "nothing typed: ordinary partners only", .expected = { 123, 124, 125, 126 } },
        { .what = "a number is an id and a code", .code = "123", .expected = { 123, 124 } },
        { .what = "codes compare without case", .code = "k1", .expected = { 123, 126 } },
        { .what = "an id too large for the key", .code = "99999999999999999999", .expected = {} },
        { .what = "quotes in a code", .code = "x' or '1'='1", .expected = {} },
        { .what = "a part of the name", .name = "puit", .expected = { 123 } },
        { .what = "quotes in a name", .name = "a' or 1=1 --", .expected = {} },
        { .what = "the address", .address = "tartu", .expected = { 123 } },
        { .what = "the invoice e-mail", .address = "arved@kivi", .expected = { 124 } },
        { .what = "the manager", .person = "juurikas", .expected = { 123 } },
        { .what = "the partner's own name and its contact person's",
            .person = "Maasikas",
            .expected = { 123, 125 } },
        { .what = "digits are a name where contacts are no partners", .person = "125", .expected = {} },
        { .what = "digits are a person's id where contacts are partners",
            .person = "125",
            .contacts = true,
            .expected = { 123, 125 } },
        { .what = "a person id too large for the key",
            .person = "99999999999",
            .contacts = true,
            .expected = {} },
        { .what = "the VAT number, typed in lower case", .regNr = "ee100200300", .expected = { 123 } },
        { .what = "the registration number", .regNr = "10000001", .expected = { 123 } },
        { .what = "a personal code, also the contact person's",
            .regNr = "48001010000",
            .expected = { 123, 125 } },
        { .what = "clients", .client = true, .expected = { 123 } },
        { .what = "suppliers", .supplier = true, .expected = { 124 } },
        { .what = "the agent's own partners and places", .agent = 900, .expected = { 124, 125 } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dm->ContactsArePartners = c.contacts;
        TfmPartneridList *list = registerList();
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->edAadress->setText(QString::fromUtf8(c.address));
        list->edIsikuNimi->setText(QString::fromUtf8(c.person));
        list->edRegKmRegNr->setText(QString::fromUtf8(c.regNr));
        list->cbKlient->setChecked(c.client);
        list->cbHankija->setChecked(c.supplier);
        // An empty QVariant, not 0, is the state without a chosen agent, as the clearing test
        // below expects.
        list->dblcbAgent->setKeyValue(c.agent ? QVariant(c.agent) : QVariant());
        EXPECT_EQ(sorted(search(*list)), c.expected);
        // An id out of range or a quote in the text must not end in an error message; a box the
        // search opened would be in shown().
        EXPECT_TRUE((*boxes)->shown().empty()) << (*boxes)->texts().join(QLatin1Char('\n')).toStdString();
        lists.clear();
    }
}

TEST_F(PartnerSearch, TheMainMenuOpensTheRegisterWithItsPartnersListed)
{
    QList<int> shown;
    bool registerMode = false;
    (*boxes)->answerModal([&](QDialog &d) {
        auto &list = dynamic_cast<TfmPartneridList &>(d);
        registerMode = list.RegisterMode;
        list.dsPartner.FetchAll();
        for (int row = 0; row < list.dsPartner.RecordCount(); ++row)
            shown << list.dsPartner
                         .valueAt(row, list.dsPartner.FieldByName(QStringLiteral("PART_ID"))->Index())
                         .toInt();
        // The form is modal, so ShowListForm() returns only after the script closes it; the rows
        // are therefore collected in here.
        list.btCancel->click();
    });
    EXPECT_EQ(ShowListForm<TfmPartneridList>(&dm->trBaasAndmed, true, 0, true, true), nullptr);
    EXPECT_TRUE(registerMode);
    // By name: Kivi, Mari Maasikas, Puit, Tamm.
    EXPECT_EQ(shown, (QList<int> { 124, 125, 123, 126 }));
}

TEST_F(PartnerSearch, AnIdInTheCodeFieldWinsOverEqualCodes)
{
    TfmPartneridList *list = registerList();
    list->edKood->setText(QStringLiteral("123"));
    // Kivi (code 123) comes first by name; the cursor goes to the partner 123.
    EXPECT_EQ(search(*list), (QList<int> { 124, 123 }));
    EXPECT_EQ(list->dsPartner.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 123);
}

TEST_F(PartnerSearch, TheGridShowsItsColumnsAndTheNameTitleSortsByName)
{
    TfmPartneridList *list = registerList();
    QStringList titles;
    QHeaderView *header = list->DBGrid1->horizontalHeader();
    int nameColumn = -1;
    // Walks the columns as they stand on screen and turns each position into its model column,
    // since the two differ once a column is moved. nameColumn keeps the model column, which is
    // what the title click below is given.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (list->DBGrid1->isColumnHidden(column)) continue;
        titles << list->DBGrid1Model->headerData(column, Qt::Horizontal).toString();
        if (list->DBGrid1Model->fieldOfColumn(column)->FieldName() == QLatin1String("FULL_NAME"))
            nameColumn = column;
    }
    EXPECT_EQ(titles,
        (QStringList { QStringLiteral("ID"), QStringLiteral("Kood"), QStringLiteral("Nimi"),
            QStringLiteral("RegNr"), QStringLiteral("Tel"), QStringLiteral("E-post"),
            QStringLiteral("Aadress"), QStringLiteral("VälineID") }));
    ASSERT_GE(nameColumn, 0);

    const auto ids = [list] {
        QList<int> out;
        list->dsPartner.FetchAll();
        for (int row = 0; row < list->dsPartner.RecordCount(); ++row)
            out << list->dsPartner
                       .valueAt(row, list->dsPartner.FieldByName(QStringLiteral("PART_ID"))->Index())
                       .toInt();
        return out;
    };
    // The column shows FULL_NAME but sorts by NIMI. The first click sorts upwards, the same order
    // the list opens with, and the second turns it round.
    list->DBGrid1TitleClick(nameColumn);
    EXPECT_EQ(list->SortedField(), QStringLiteral("NIMI"));
    EXPECT_EQ(ids(), (QList<int> { 124, 125, 123, 126 }));
    list->DBGrid1TitleClick(nameColumn);
    EXPECT_EQ(ids(), (QList<int> { 126, 123, 125, 124 }));
    EXPECT_TRUE(list->dsPartner.sqlText().endsWith(QStringLiteral("ORDER BY P1.NIMI DESC")));
}

TEST_F(PartnerSearch, ClearingRestoresEverySearchControl)
{
    TfmPartneridList *list = registerList();
    // Each control is set first, so one that clearing forgets keeps its value and fails below.
    for (QLineEdit *edit :
        { list->edKood, list->edNimi, list->edAadress, list->edIsikuNimi, list->edRegKmRegNr })
        edit->setText(QStringLiteral("x"));
    list->cbKlient->setChecked(true);
    list->cbHankija->setChecked(true);
    list->dblcbAgent->setKeyValue(900);
    list->btPuhasta->click();
    for (QLineEdit *edit :
        { list->edKood, list->edNimi, list->edAadress, list->edIsikuNimi, list->edRegKmRegNr })
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_FALSE(list->cbKlient->isChecked());
    EXPECT_FALSE(list->cbHankija->isChecked());
    EXPECT_TRUE(list->dblcbAgent->KeyValue().isNull());
}

TEST_F(PartnerSearch, InChoiceModeOkReturnsThePartner)
{
    db::Transaction own(&dm->dbFirma);
    TfmPartneridList *list = choiceList(own);
    list->edKood->setText(QStringLiteral("125"));
    // 125 is no partner's code, so the id alone matches and OK returns this one row. The id and
    // the person type come back as text.
    ASSERT_EQ(search(*list), QList<int> { 125 });
    list->btOk->click();
    EXPECT_EQ(list->result(), int(ui::mrOk));
    EXPECT_EQ(list->ResultCode, QStringLiteral("125"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Mari Maasikas"));
    EXPECT_EQ(list->ChosenPersonType, QStringLiteral("1"));
}

// Two conditions must hold: contacts are partners, and the current row is someone's contact. Mari
// Maasikas (125) is the contact of 123, Kivi (124) of nobody, so the button must follow the cursor
// from row to row.
TEST_F(PartnerSearch, ARelatedPartnersButtonOnlyForAContactWhereContactsArePartners)
{
    for (const bool contacts : { false, true }) {
        SCOPED_TRACE(contacts ? "contacts are partners" : "contacts are no partners");
        dm->ContactsArePartners = contacts;
        TfmPartneridList *list = registerList();
        ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), 125));
        EXPECT_EQ(list->btSeotudPartnerid->isVisibleTo(list), contacts);
        ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), 124));
        EXPECT_FALSE(list->btSeotudPartnerid->isVisibleTo(list));
        lists.clear();
    }
}

TEST_F(PartnerSearch, RelatedPartnersOpenTheChosenPartnerOrThePersonWithAllItsPartners)
{
    dm->ContactsArePartners = true;
    int answer = ui::mrOk;
    // The choice is passed on by position: the callback moves the related rows to 123, and the
    // return value says whether to take that one or, with mrAll, the person with all its partners.
    md->Partners->ChooseRelatedPartner = [&answer](db::DataSet &related, const QString &, bool, bool) {
        related.Locate(QStringLiteral("PART_ID"), 123);
        return answer;
    };
    TfmPartneridList *list = registerList();
    ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), 125));
    // If this name stayed, it would narrow the search for 123 to nothing.
    list->edNimi->setText(QStringLiteral("jääb ära"));
    list->btSeotudPartnerid->click();
    EXPECT_TRUE(list->edNimi->text().isEmpty());
    EXPECT_EQ(list->edKood->text(), QStringLiteral("123"));
    EXPECT_EQ(sorted(search(*list)), (QList<int> { 123, 124 })); // the id, and the code 123
    EXPECT_EQ(list->dsPartner.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 123);

    answer = ui::mrAll;
    ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), 123));
    // The list still holds just 123 and 124 from the last search, so an empty search has to bring
    // 125 back before Locate can find it.
    list->btPuhasta->click();
    list->btOtsi->click();
    ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), 125));
    list->btSeotudPartnerid->click();
    EXPECT_TRUE(list->edKood->text().isEmpty());
    // With mrAll the id goes in the person field and not in the code field: as a code 125 would
    // find the person alone, as a person it also finds 123.
    EXPECT_EQ(list->edIsikuNimi->text(), QStringLiteral("125"));
    EXPECT_EQ(sorted(search(*list)), (QList<int> { 123, 125 }));
}

} // namespace
