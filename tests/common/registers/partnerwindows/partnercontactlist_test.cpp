/*
 * Tests the window that lists the contact persons of a partner, either the current one or one
 * fixed by its id. Persons are themselves partner records, and a PART_KONT row ties a person to a
 * partner with a role. The tests insert such rows, open the list over the contact query of the
 * master data module, and check the rows, the chosen result and the changes made through the
 * contact form. A fixed list detaches that query from the partner set, so the window has to be
 * destroyed before the query can be expected to follow the partners again.
 */
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/partnercontactlist.h"
#include "common/registers/registerlinks.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/registers/partnerwindows/partnerwindowsite.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <memory>

namespace
{

class PartnerContactsWindow : public PartnerWindowsSuite
{
protected:
    // The key comes from the sequence inside the statement and is not returned, so the tests find
    // a contact by its partner and person instead. The role is put between quotes as it is and
    // must hold no apostrophe.
    void addContact(int partnerId, int personId, const QString &role)
    {
        run(QStringLiteral("insert into PART_KONT (PK_ID, PART_ID, ISIK_ID, AMET) "
                           "values (next value for PK_ID_GEN, %1, %2, '%3')")
                .arg(partnerId)
                .arg(personId)
                .arg(role));
    }
    db::Query &contacts() { return md->PartnerContacts->quPartKont; }
    // With a fixedPartnerId of 0 the list follows the partner set, so showPartner has to come
    // first. Any other id names the partner whose contacts are listed, wherever that set stands.
    std::unique_ptr<TfmPartneriKontaktidList> openList(int fixedPartnerId = 0, int readOnly = 0)
    {
        return std::unique_ptr<TfmPartneriKontaktidList>(TfmListBaas::NewList<TfmPartneriKontaktidList>(
            nullptr, fixedPartnerId, readOnly, true, &dm->trBaasAndmed));
    }
    QStringList personNames()
    {
        QStringList out;
        // A closed query gives an empty list, the same as an open one without rows. A test that
        // cares about the difference asks Active() itself.
        if (!contacts().Active()) return out;
        contacts().FetchAll();
        const int name = contacts().FieldByName(QStringLiteral("ISIK_NIMI"))->Index();
        for (int row = 0; row < contacts().RecordCount(); ++row)
            out << contacts().textAt(row, name);
        return out;
    }
    static QStringList shownColumns(QTableView *grid)
    {
        // The cast is unchecked, so the grid given here must run on a DataSetModel.
        auto *model = static_cast<db::DataSetModel *>(grid->model());
        QStringList out;
        for (int visual = 0; visual < grid->horizontalHeader()->count(); ++visual) {
            // The header is walked by position on the screen and each position is turned into the
            // model's column, so the names come out as the user sees them, with hidden columns
            // left out.
            const int column = grid->horizontalHeader()->logicalIndex(visual);
            if (!grid->isColumnHidden(column)) out << model->fieldOfColumn(column)->FieldName();
        }
        return out;
    }
};

} // namespace

// Covers what a list of the current partner shows, how the search narrows it and what a choice
// returns.
TEST_F(PartnerContactsWindow, ListsTheCurrentPartnersContactsSearchedByNameOrRole)
{
    const int partner = addPartner(QStringLiteral("Firma"));
    const int mari = addPartner(QStringLiteral("Mari Maasikas"), 1);
    const int jaan = addPartner(QStringLiteral("Jaan Tamm"), 1);
    addContact(partner, mari, QStringLiteral("Raamatupidaja"));
    addContact(partner, jaan, QStringLiteral("Juhataja"));
    // Jaan is a contact of two partners, with a different role at each. His role here must not
    // appear or be found in the first partner's list.
    addContact(addPartner(QStringLiteral("Muu")), jaan, QStringLiteral("Nõunik"));
    showPartner(partner);

    auto list = openList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Partneri kontaktisikud"));
    EXPECT_TRUE(list->btAvaIsikPartnerina->isHidden());
    // Mari was added first but stands second: the rows are ordered by the person's name and not by
    // the order of adding.
    EXPECT_EQ(personNames(), (QStringList { QStringLiteral("Jaan Tamm"), QStringLiteral("Mari Maasikas") }));
    EXPECT_EQ(shownColumns(list->DBGrid1),
        (QStringList { QStringLiteral("ISIK_NIMI"), QStringLiteral("AMET"), QStringLiteral("PART_KOHT_NIMI"),
            QStringLiteral("ON_ESINDUSOIGUS"), QStringLiteral("ON_TELL_OIGUS"), QStringLiteral("E_POST"),
            QStringLiteral("TEL") }));
    list->ShowPartnerName();
    EXPECT_EQ(list->lblPartnerNimi->text(), QStringLiteral("Firma"));

    const std::pair<const char *, QStringList> searches[] = {
        { "juhat", { QStringLiteral("Jaan Tamm") } }, // the role
        { "maasikas", { QStringLiteral("Mari Maasikas") } }, // the person's name
        { "nõunik", {} }, // another partner's contact
    };
    // One text box searches both role and name, in any letter case. Every round sets the text
    // anew, so the searches do not add up.
    for (const auto &[text, found] : searches) {
        list->edNimi->setText(QString::fromUtf8(text));
        list->btOtsi->click();
        EXPECT_EQ(personNames(), found) << text;
    }

    // Choosing gives the person.
    list->edNimi->clear();
    // The last search found nobody. An empty search brings both contacts back, and without it the
    // Locate below would fail.
    list->btOtsi->click();
    ASSERT_TRUE(contacts().Locate(QStringLiteral("ISIK_ID"), mari));
    list->btOk->click();
    // The result is the person's own key, ISIK_ID, and not the key of the contact row.
    EXPECT_EQ(list->ResultCode, QString::number(mari));
    EXPECT_EQ(list->ResultName, QStringLiteral("Mari Maasikas"));
}

// The partner set stands on one partner while the list is opened for another. The rows, the added
// contact, the change and the deletion must all concern the fixed one.
TEST_F(PartnerContactsWindow, AFixedPartnersListIgnoresTheCurrentPartnerAndAddsToTheFixedOne)
{
    const int fixed = addPartner(QStringLiteral("Kindel"));
    const int current = addPartner(QStringLiteral("Praegune"));
    const int jaan = addPartner(QStringLiteral("Jaan Tamm"), 1);
    const int mari = addPartner(QStringLiteral("Mari Maasikas"), 1);
    addContact(fixed, jaan, QStringLiteral("Juhataja"));
    addContact(current, mari, QStringLiteral("Raamatupidaja"));
    showPartner(current);
    const QString designSql = contacts().sqlText();

    auto list = openList(fixed);
    EXPECT_EQ(personNames(), QStringList { QStringLiteral("Jaan Tamm") });
    // While the fixed list is open the contact set has no master; otherwise it would follow the
    // current partner.
    EXPECT_EQ(contacts().master(), nullptr);

    QStringList looked;
    // Stands for the person finder: it notes the call as field, text and mode, then fills in the
    // person's key and, through the field passed in, the name.
    registers::Links().LookupField = [&looked, mari](db::Field &field, const QString &text, db::Transaction *,
                                         bool choose) {
        looked << field.FieldName() + QLatin1Char('|') + text + QLatin1Char('|') + (choose ? "choose" : "");
        field.dataSet()->FieldByName(QStringLiteral("ISIK_ID"))->setAsInteger(mari);
        field.setAsString(QStringLiteral("Mari Maasikas"));
    };
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartneriKontaktisik &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Partneri kontaktisik"));
        EXPECT_TRUE(form.cbON_TELL_OIGUS->isChecked()); // may order, unless told otherwise
        EXPECT_FALSE(form.cbON_TELL_OIGUS->isHidden());
        form.dbedISIK_NIMI->ClickButton();
        form.dbedAMET->setText(QStringLiteral("Ostja"));
        // The click switches this right on, and the row is saved with 1. The right to order is
        // left at its preset and is saved as 1 too.
        form.cbON_ESINDUSOIGUS->click();
        form.dbedE_POST->setText(QStringLiteral("mari@firma.ee"));
        form.btOk->click();
    });
    list->btLias->click();
    EXPECT_EQ(looked, QStringList { QStringLiteral("ISIK_NIMI||choose") });
    const QList<QVariantList> added = rows(QStringLiteral(
        "select AMET, ON_ESINDUSOIGUS, ON_TELL_OIGUS, E_POST from PART_KONT where PART_ID = %1 "
        "and ISIK_ID = %2")
                                               .arg(fixed)
                                               .arg(mari));
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0][0].toString(), QStringLiteral("Ostja"));
    EXPECT_EQ(added[0][1].toInt(), 1);
    EXPECT_EQ(added[0][2].toInt(), 1);
    EXPECT_EQ(added[0][3].toString(), QStringLiteral("mari@firma.ee"));

    // A change of a contact, and its deletion.
    ASSERT_TRUE(contacts().Locate(QStringLiteral("ISIK_ID"), jaan));
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartneriKontaktisik &>(d);
        form.dbedAMET->setText(QStringLiteral("Nõukogu esimees"));
        form.btOk->click();
    });
    // The form opens on the row located above, so the new role must land on Jaan's contact with
    // the fixed partner.
    list->btMuuda->click();
    EXPECT_EQ(value(QStringLiteral("select AMET from PART_KONT where PART_ID = %1 and ISIK_ID = %2")
                        .arg(fixed)
                        .arg(jaan))
                  .toString(),
        QStringLiteral("Nõukogu esimees"));
    // Deletion acts on the current row. Locating again makes the test independent of where the
    // list stands after the change.
    ASSERT_TRUE(contacts().Locate(QStringLiteral("ISIK_ID"), jaan));
    boxes->answer(ui::mrYes);
    list->btKustuta->click();
    // Two contacts less Jaan's leave the one that was added through the form.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PART_KONT where PART_ID = %1").arg(fixed)).toInt(), 1);

    // The next window finds the contact set following the partner set again.
    list.reset();
    // Destroying the window has given back both the master and the text of the query, so a later
    // list of the current partner works again.
    EXPECT_EQ(contacts().master(), &md->Partners->quPartner);
    EXPECT_EQ(contacts().sqlText(), designSql);
}

// Runs the same steps on a partner without contacts and on one with a contact, to show that the
// button depends on there being a row.
TEST_F(PartnerContactsWindow, OpenClosesWithYesOnAPersonAndDoesNothingOnAnEmptyList)
{
    // The test makes sense only in a company where contact persons are partners, so it stops at
    // once elsewhere.
    ASSERT_TRUE(dm->ContactsArePartners);
    const int partner = addPartner(QStringLiteral("Avaja"));
    const int person = addPartner(QStringLiteral("Ülle Ülane"), 1);
    addContact(partner, person, QStringLiteral("Müüja"));

    showPartner(addPartner(QStringLiteral("Tühi")));
    auto list = openList();
    // The button is hidden in a list opened this way, as the first test shows, so the test makes
    // it visible and runs the query again before it looks at the enabled state.
    list->btAvaIsikPartnerina->setVisible(true);
    list->RunQuery(false);
    EXPECT_FALSE(list->btAvaIsikPartnerina->isEnabled());
    // Calls the handler itself, because click() on a disabled button does nothing in Qt. This
    // shows that the handler too leaves the window open when there is no row.
    list->btAvaIsikPartnerinaClick();
    EXPECT_EQ(list->result(), 0);

    list.reset();
    showPartner(partner);
    list = openList();
    list->btAvaIsikPartnerina->setVisible(true);
    list->RunQuery(false);
    EXPECT_TRUE(list->btAvaIsikPartnerina->isEnabled());
    list->btAvaIsikPartnerina->click();
    // The window ends with mrYes and not mrOk, so a caller can tell opening the person from
    // choosing one. ResultCode holds the person's key in both cases.
    EXPECT_EQ(list->result(), int(ui::mrYes));
    EXPECT_EQ(list->ResultCode, QString::number(person));
    EXPECT_FALSE(contacts().Active()); // register mode closes the list's rows
}

TEST_F(PartnerContactsWindow, WithLeasingContractsThePurchaseOrderRightIsNotShown)
{
    // The other company is opened before the partners are added, so that they are created in it.
    open(QStringLiteral("PWLS"));
    ASSERT_TRUE(dm->HasContracts);
    const int partner = addPartner(QStringLiteral("Liisija"));
    addContact(partner, addPartner(QStringLiteral("Peeter Paju"), 1), QStringLiteral("Juht"));
    showPartner(partner);

    auto list = openList(0, 0);
    // The right to order must be missing in both places, from the grid's columns here and from the
    // contact form below.
    EXPECT_FALSE(shownColumns(list->DBGrid1).contains(QStringLiteral("ON_TELL_OIGUS")));
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartneriKontaktisik &>(d);
        EXPECT_TRUE(form.cbON_TELL_OIGUS->isHidden());
        EXPECT_EQ(form.dbedAMET->text(), QStringLiteral("Juht"));
        form.btCancel->click();
    });
    list->btMuuda->click();
}

// Read-only takes away adding, deleting and changing, while the contacts themselves are still
// listed.
TEST_F(PartnerContactsWindow, AReadOnlyListOnlyChooses)
{
    const int partner = addPartner(QStringLiteral("Vaadeldav"));
    addContact(partner, addPartner(QStringLiteral("Kai Kask"), 1), QStringLiteral("Juht"));
    showPartner(partner);
    auto list = openList(0, 1);
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_EQ(personNames(), QStringList { QStringLiteral("Kai Kask") });
}
