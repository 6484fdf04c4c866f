// E-mail templates saved in a company database with the transaction kinds
// that use them: linking takes a kind from another template, unlinking
// leaves the kind itself, and a template without a name stores nothing.

#include "common/masterdata/emailtemplates.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/installation/masterdatasuite.h"

#include <gtest/gtest.h>

namespace
{

// Kind MYA2 uses template 500; MYA1 and LVO use none.
class EmailTemplates : public companytest::MasterDataSuite<EmailTemplates>
{
public:
    // The seed gives linking both starting cases: MYA1 has no template, and MYA2 must be taken
    // away from 500. LVO is not touched by the tests and shows that other kinds keep their state.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("EK"),
            .file = QStringLiteral("ek.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = { QStringLiteral("INSERT INTO E_KIRJA_VORMID (E_KIRJA_VORM_ID, E_KIRJA_VORM_NIMI) "
                                     "VALUES (500, 'Vana vorm')"),
                QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, E_KIRJA_VORM_ID) "
                               "VALUES ('MYA1', 'Müügiarve', NULL)"),
                QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, E_KIRJA_VORM_ID) "
                               "VALUES ('MYA2', 'Ekspordiarve', 500)"),
                QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, E_KIRJA_VORM_ID) "
                               "VALUES ('LVO', 'Laost väljastus', NULL)") } });
    }

protected:
    // Appends a row with the code of a kind that already exists. Posting it is expected to update
    // that kind's template and not to add a second TEH_LIIK row, which kindTemplates would show.
    // The dataset must be open.
    void link(db::DataSet &kinds, const char *code, int templateId)
    {
        kinds.Append();
        kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QLatin1String(code));
        kinds.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->setAsInteger(templateId);
        kinds.Post();
    }
    // Reads the table itself, not the edited datasets. A kind without a template comes back as 0,
    // TRIM removes any padding of the code, and the order by code gives LVO, MYA1, MYA2.
    QList<QVariantList> kindTemplates()
    {
        return rows(QStringLiteral(
            "SELECT TRIM(TEH_LIIK_KOOD), COALESCE(E_KIRJA_VORM_ID, 0) FROM TEH_LIIK ORDER BY TEH_LIIK_KOOD"));
    }
};

TEST_F(EmailTemplates, ANewTemplateIsStoredWithTheKindsLinkedToIt)
{
    TFilterQuery &forms = md->EmailTemplates->quEKirjaVormid;
    db::Query &kinds = md->EmailTemplates->quEKirjaVormiTehLiigid;
    forms.Open();
    forms.Append();
    forms.FieldByName(QStringLiteral("E_KIRJA_VORM_NIMI"))->setAsString(QStringLiteral("Müügiarve kiri"));
    forms.FieldByName(QStringLiteral("KIRJA_PEALKIRI"))->setAsString(QStringLiteral("Arve <#DOK_TEG_NR#>"));
    forms.FieldByName(QStringLiteral("TEKST_KIRJAL_2"))->setAsString(QStringLiteral("Invoice attached"));
    forms.Post();
    // The id is not set by the test; it is there after Post, and the kinds need it for their
    // links. It must differ from the seeded 500, or the move of MYA2 would prove nothing.
    const int id = forms.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsInteger();
    ASSERT_GT(id, 0);
    ASSERT_NE(id, 500);
    kinds.Open();
    link(kinds, "MYA1", id);
    link(kinds, "MYA2", id); // taken from template 500
    // The template the kinds were added to stays the current one.
    EXPECT_EQ(forms.FieldByName(QStringLiteral("TEH_LIIGID"))->AsString(), QStringLiteral("MYA1; MYA2"));
    dm->trBaasAndmed.Commit();

    // MYA2 went from 500 to the new id, and there are still three rows, so linking changed kinds
    // and created none.
    EXPECT_EQ(kindTemplates(),
        (QList<QVariantList> {
            { QStringLiteral("LVO"), 0 }, { QStringLiteral("MYA1"), id }, { QStringLiteral("MYA2"), id } }));
    const QList<QVariantList> stored = rows(QStringLiteral(
        "SELECT E_KIRJA_VORM_NIMI, KIRJA_PEALKIRI, TEKST_KIRJAL_2, E_KIRJA_VORM_AKTIIVNE FROM E_KIRJA_VORMID "
        "WHERE E_KIRJA_VORM_ID = %1")
                                                .arg(id));
    ASSERT_EQ(stored.size(), 1);
    // The last value, 1, was not set above: a new template is stored as active by default.
    EXPECT_EQ(stored[0],
        (QVariantList { QStringLiteral("Müügiarve kiri"), QStringLiteral("Arve <#DOK_TEG_NR#>"),
            QStringLiteral("Invoice attached"), 1 }));

    // Unlinking leaves the kind, without a template.
    forms.Open();
    // The template is made current before its kinds are opened, so that MYA1 is looked up among
    // the kinds of this template.
    ASSERT_TRUE(forms.Locate(QStringLiteral("E_KIRJA_VORM_ID"), id));
    kinds.Open();
    ASSERT_TRUE(kinds.Locate(QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("MYA1")));
    // Delete acts on the current row, found by Locate. In the table it only clears the link: MYA1
    // changes from the id to 0, and MYA2 keeps its own.
    kinds.Delete();
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(kindTemplates(),
        (QList<QVariantList> {
            { QStringLiteral("LVO"), 0 }, { QStringLiteral("MYA1"), 0 }, { QStringLiteral("MYA2"), id } }));
}

// The title serves as the marker by which the refused row would be found, since it has no name to
// search for.
TEST_F(EmailTemplates, ATemplateWithoutANameIsRefusedAndNothingIsStored)
{
    TFilterQuery &forms = md->EmailTemplates->quEKirjaVormid;
    forms.Open();
    forms.Append();
    forms.FieldByName(QStringLiteral("KIRJA_PEALKIRI"))->setAsString(QStringLiteral("Nimeta"));
    EXPECT_ANY_THROW(forms.Post());
    // After the failed Post the row is still being edited; Cancel drops it before the commit, so
    // the count checks that nothing reached the table.
    forms.Cancel();
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM E_KIRJA_VORMID WHERE KIRJA_PEALKIRI = 'Nimeta'")),
        QVariant(0));
}

// Sending without questions takes only a template marked for it, and then
// its texts in the partner's language as far as the template has them.
TEST_F(EmailTemplates, UnattendedMailTakesTheMassSendingTemplateInThePartnersLanguage)
{
    // RDB$DATABASE has exactly one row, so the query yields one made-up document with the fields
    // needed here, without storing a real one. The 2 in KASUTA_TEIST_KEELT asks for the second
    // language.
    db::Query document { &dm->dbFirma, &dm->trBaasAndmed };
    document.setSQL(QStringLiteral(
        "select cast('LADU' as varchar(10)) as DOK_TYYP_KOOD, cast('LVO' as varchar(10)) as TEH_LIIK_KOOD, "
        "2 as KASUTA_TEIST_KEELT from RDB$DATABASE"));
    document.Open();
    // Filled beforehand, so the check below shows that a refused call empties the texts and does
    // not merely leave them alone.
    QString subject = QStringLiteral("x"), address = QStringLiteral("x"), body = QStringLiteral("x");
    EXPECT_FALSE(md->MakeEMailText(document, true, subject, address, body));
    // The joined string is empty only if all three parts are. Template 500 exists but is not
    // marked for mass sending, so it is not taken.
    EXPECT_EQ(subject + address + body, QString());

    dm->trBaasAndmed.Commit();
    companySql(
        QStringLiteral("INSERT INTO E_KIRJA_VORMID (E_KIRJA_VORM_ID, E_KIRJA_VORM_NIMI, "
                       "KASUTA_MASS_SAATMISEL, KIRJA_PEALKIRI, TEKST_KIRJAL, TEKST_KIRJAL_2, SAAJA_E_POST) "
                       "VALUES (600, 'Mass', 1, 'Arve', 'Tere', 'Hello', ' arved@demo.ee ')"));
    // Template 600 was inserted past this query, so it is closed; rows it already held would not
    // include the new template.
    md->EmailTemplates->quEKirjaVormid.Close();
    document.Open();
    EXPECT_TRUE(md->MakeEMailText(document, true, subject, address, body));
    // The row has both 'Tere' and 'Hello', and the second language takes 'Hello'. It gives no
    // second title, so the subject falls back to 'Arve'. The address loses its surrounding spaces.
    EXPECT_EQ(subject, QStringLiteral("Arve"));
    EXPECT_EQ(body, QStringLiteral("Hello"));
    EXPECT_EQ(address, QStringLiteral("arved@demo.ee"));
}

} // namespace
