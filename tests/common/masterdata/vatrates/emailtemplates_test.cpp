/*
 * Checks the e-mail templates of the master data module: the tags and how they are filled, which
 * templates the signed-in user sees, and how document kinds are tied to a template. quEKirjaVormid
 * lists the templates and quEKirjaVormiTehLiigid the kinds of the current one, so a test places
 * the first before it works with the second. The tie itself is the E_KIRJA_VORM_ID column of
 * TEH_LIIK. Closing the template query passes the ties on to the warehouse descriptions in memory,
 * provided the kinds were open. SetUp writes the same five templates and three kinds before each
 * test.
 */
#include "common/masterdata/docdescs.h"
#include "common/masterdata/emailtemplates.h"
#include "platform/db/field.h"
#include "tests/common/masterdata/vatrates/masterdatasite.h"

namespace
{

class EmailTemplates : public masterdatatest::MasterDataSuite<EmailTemplates>
{
public:
    static void makeCompanies()
    {
        MasterDataSuite::makeCompanies();
        companySql(QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) "
                                  "VALUES ('ARVE', 'Arve', 2)"));
        // New templates get keys after the ones the tests write.
        companySql(QStringLiteral("ALTER SEQUENCE GEN_E_KIRJA_VORMID_ID RESTART WITH 100"));
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        // Borrowed from the module that the base class has just made, so it is fetched anew for
        // each test and not deleted here.
        mail = md->EmailTemplates.get();
        // The kinds point to templates, so they are removed first.
        companySql(QStringLiteral("DELETE FROM TEH_LIIK"));
        companySql(QStringLiteral("DELETE FROM E_KIRJA_VORMID"));
        // The signed-in user is ADMIN.
        companyInsert(QStringLiteral("INSERT INTO E_KIRJA_VORMID (E_KIRJA_VORM_ID, E_KIRJA_VORM_NIMI, "
                                     "E_KIRJA_VORM_AKTIIVNE, E_KIRJA_VORM_KASUTAJA)"),
            { "1, 'A kõigile', 1, NULL", "2, 'B mitteaktiivne', 0, NULL", "3, 'C teisele', 1, 'MARI'",
                "4, 'D minule', 1, 'ADMIN'", "5, 'E väiketähtedega', 1, 'admin'" });
        companyInsert(
            QStringLiteral(
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, E_KIRJA_VORM_ID)"),
            { "'MYYK', 'Müük', 'ARVE', 1", "'OST', 'Ost', 'ARVE', NULL",
                "'TAGASTUS', 'Tagastus', 'ARVE', 1" });
    }

    // Opens the query only when it is closed. After SetMailedKindTemplateId an open query must
    // therefore show the new choice without being reopened by the test.
    std::string shownNames()
    {
        QStringList names;
        TFilterQuery &forms = mail->quEKirjaVormid;
        if (!forms.Active()) forms.Open();
        for (forms.First(); !forms.Eof(); forms.Next())
            names << forms.FieldByName(QStringLiteral("E_KIRJA_VORM_NIMI"))->AsString();
        return names.join(QStringLiteral("; ")).toStdString();
    }

    // Moves the template query's cursor, and with it the kinds shown for the current template.
    bool locate(int id) { return mail->quEKirjaVormid.Locate(QStringLiteral("E_KIRJA_VORM_ID"), id); }

    TEmailTemplatesModule *mail = nullptr;
};

} // namespace

TEST_F(EmailTemplates, TheTagListsComeInTheirOrderWithSeparators)
{
    QStringList all;
    mail->GetAllEmailTags(all);
    // Positions 0 to 13, two separators and five user entries: 14 + 2 + 5 = 21. The user list
    // alone has 6, as it brings a separator of its own.
    ASSERT_EQ(all.size(), 21);
    EXPECT_EQ(all.first(), QStringLiteral("FIR_KOGUNIMI"));
    EXPECT_EQ(all.at(13), QStringLiteral("FIR_WWW_AADR"));
    EXPECT_EQ(all.mid(14, 3),
        (QStringList { QStringLiteral("-"), QStringLiteral("-"), QStringLiteral("KAS_NIMI") }));
    EXPECT_EQ(all.last(), QStringLiteral("KAS_EPOST"));

    QStringList users;
    mail->GetEmailFormTags(users);
    EXPECT_EQ(users.first(), QStringLiteral("-"));
    EXPECT_EQ(users.size(), 6);
    QStringList appended { QStringLiteral("OMA") };
    // Entries already in the list stay in front, and a separator sets the added tags off from
    // them.
    mail->GetEmailTemplateTags(appended);
    EXPECT_EQ(appended.mid(0, 3),
        (QStringList { QStringLiteral("OMA"), QStringLiteral("-"), QStringLiteral("FIR_KOGUNIMI") }));
}

TEST_F(EmailTemplates, TagsAreFilledInTheOrderOfTheLists)
{
    // The blanks are trimmed when the tag is filled into a text, but GetEmailTagValue gives them
    // back as stored.
    dm->Company.TELEFON = QStringLiteral("  555 1234 ");
    dm->Company.EPOST = QStringLiteral("info@firma.ee");
    dm->Company.JUHT_NIMI = QStringLiteral("Jaan <#KAS_PERE#>"); // a later tag in a value is filled
    dm->UserFirstName = QStringLiteral("Mari <#FIR_TEL#>"); // an earlier one is not
    dm->UserLastName = QStringLiteral("Maasikas");
    // The file name is filled after the last tag of the lists, so its tag is replaced even inside
    // the value of KAS_EPOST.
    dm->UserEmail = QStringLiteral("mari@firma.ee <#DOK_FAILI_NIMI#>");

    // A tag must match exactly, including case and blanks, and an unknown one stays in the text. A
    // known tag with an empty value disappears: FIR_FAX leaves just the blank before it and the
    // bar after it. Each tag gets one turn, so FIR_TEL brought in by KAS_NIMI comes too late and
    // stays.
    const struct {
        const char *text;
        const char *filled;
    } cases[] = {
        { "Tel: <#FIR_TEL#>.", "Tel: 555 1234." },
        { "<#fir_tel#> <#FIR_TEL #>", "<#fir_tel#> <#FIR_TEL #>" },
        { "Ilma märgenditeta tekst", "Ilma märgenditeta tekst" },
        { "<#FIR_EPOST#>, <#FIR_EPOST#>", "info@firma.ee, info@firma.ee" },
        { "<#TUNDMATU#> <#FIR_FAX#>|", "<#TUNDMATU#> |" },
        { "Fail: <#DOK_FAILI_NIMI#>", "Fail: arve 15.pdf" },
        { "<#FIR_JUHT_NIMI#>", "Jaan Maasikas" },
        { "<#KAS_NIMI#>", "Mari <#FIR_TEL#>" },
        { "<#KAS_EPOST#>", "mari@firma.ee arve 15.pdf" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(mail->FillEmailTemplate(QString::fromUtf8(c.text), QStringLiteral("arve 15.pdf")),
            QString::fromUtf8(c.filled))
            << c.text;
    EXPECT_EQ(mail->GetEmailTagValue(QStringLiteral("FIR_TEL")), QStringLiteral("  555 1234 "));
    // The file name is known only as an argument of FillEmailTemplate, so asking for its value by
    // tag gives nothing.
    EXPECT_EQ(mail->GetEmailTagValue(QStringLiteral("DOK_FAILI_NIMI")), QString());
}

TEST_F(EmailTemplates, TheUserSeesActiveTemplatesOfAllAndOwnAndTheAssignedOne)
{
    // Template 2 is inactive, 3 belongs to another user, and 5 is left out because user names
    // compare with regard to case.
    EXPECT_EQ(shownNames(), "A kõigile; D minule");
    // The template assigned to the kind being mailed is shown even though it is inactive; 0 takes
    // that exception away again.
    mail->SetMailedKindTemplateId(2);
    EXPECT_EQ(shownNames(), "A kõigile; B mitteaktiivne; D minule");
    mail->SetMailedKindTemplateId(0);
    EXPECT_EQ(shownNames(), "A kõigile; D minule");
}

TEST_F(EmailTemplates, ANewTemplateIsActiveAndEmptyFieldsShowWhatTheyMean)
{
    TFilterQuery &forms = mail->quEKirjaVormid;
    forms.Open();
    forms.Append();
    // Checked before Post, so the value comes from the module when the row is appended.
    EXPECT_EQ(forms.FieldByName(QStringLiteral("E_KIRJA_VORM_AKTIIVNE"))->AsInteger(), 1);
    forms.FieldByName(QStringLiteral("E_KIRJA_VORM_NIMI"))->setAsString(QStringLiteral("F uus"));
    forms.Post();
    const int id = forms.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsInteger();
    EXPECT_GT(id, 0);
    // companyText reads over a connection of its own and would not find the row before the commit.
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(
        companyText(QStringLiteral("SELECT E_KIRJA_VORM_NIMI FROM E_KIRJA_VORMID WHERE E_KIRJA_VORM_ID = %1")
                        .arg(id)),
        "F uus");

    forms.Open();
    ASSERT_TRUE(locate(id));
    const struct {
        const char *field;
        const char *shown;
    } cases[] = {
        { "E_KIRJA_VORM_KASUTAJA", "(kõik kasutajad)" },
        { "SAAJA_E_POST", "(vaikimisi)" },
        { "TEH_LIIGID", "(kõik)" },
    };
    for (const auto &c : cases) {
        // Text(true) is what a grid shows and Text(false) what an editor starts from. The
        // explanation must not appear in the second, or it could be saved as a value.
        const db::Field *field = forms.FieldByName(QLatin1String(c.field));
        EXPECT_EQ(field->Text(true), QString::fromUtf8(c.shown)) << c.field;
        EXPECT_EQ(field->Text(false), QString()) << c.field;
    }
    ASSERT_TRUE(locate(4));
    EXPECT_EQ(
        forms.FieldByName(QStringLiteral("E_KIRJA_VORM_KASUTAJA"))->Text(true), QStringLiteral("ADMIN"));
}

TEST_F(EmailTemplates, KindsAreLinkedAndUnlinkedNeverMadeOrRemoved)
{
    TFilterQuery &forms = mail->quEKirjaVormid;
    db::Query &kinds = mail->quEKirjaVormiTehLiigid;
    forms.Open();
    kinds.Open();
    ASSERT_TRUE(locate(1));
    EXPECT_EQ(forms.FieldByName(QStringLiteral("TEH_LIIGID"))->AsString(), QStringLiteral("MYYK; TAGASTUS"));
    kinds.FetchAll();
    EXPECT_EQ(kinds.RecordCount(), 2);

    kinds.Append();
    // The new row takes the key of the current template, so the user has to choose just the kind.
    EXPECT_EQ(kinds.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsInteger(), 1);
    kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("OST"));
    kinds.Post();
    // Posting a kind also renews the list in TEH_LIIGID, and the template query must still stand
    // on the same template afterwards.
    EXPECT_EQ(forms.FieldByName(QStringLiteral("E_KIRJA_VORM_ID"))->AsInteger(), 1);
    EXPECT_EQ(
        forms.FieldByName(QStringLiteral("TEH_LIIGID"))->AsString(), QStringLiteral("MYYK; OST; TAGASTUS"));

    ASSERT_TRUE(kinds.Locate(QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("MYYK")));
    // Deleting here empties the link of MYYK; the kind stays in TEH_LIIK, and the next step can
    // link it again.
    kinds.Delete();
    EXPECT_EQ(forms.FieldByName(QStringLiteral("TEH_LIIGID"))->AsString(), QStringLiteral("OST; TAGASTUS"));

    // A row changed to another kind moves the link.
    ASSERT_TRUE(kinds.Locate(QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("TAGASTUS")));
    kinds.Edit();
    kinds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(QStringLiteral("MYYK"));
    kinds.Post();
    EXPECT_EQ(forms.FieldByName(QStringLiteral("TEH_LIIGID"))->AsString(), QStringLiteral("MYYK; OST"));

    dm->trBaasAndmed.Commit();
    // Still the same three kinds: TAGASTUS lost its link when its row was changed to MYYK, and OST
    // was updated, not inserted.
    EXPECT_EQ(companyText(QStringLiteral("SELECT TEH_LIIK_KOOD, E_KIRJA_VORM_ID FROM TEH_LIIK ORDER BY 1")),
        "MYYK|1; OST|1; TAGASTUS|NULL");
}

TEST_F(EmailTemplates, ClosingTellsTheWarehouseKindsTheirTemplates)
{
    // The module's own set is filled by hand, because closing writes to this one and not to a set
    // a test makes.
    TStockDocDescSet &descs = md->DocDescs->StockDocDescs;
    for (const char *kind : { "MYYK", "OST", "TAGASTUS" }) {
        TDocDesc *desc = descs.Add();
        desc->DOK_TYYP_KOOD = QStringLiteral("ARVE");
        desc->TEH_LIIK_KOOD = QLatin1String(kind);
        // No template has the key 9, so a description that closing passes over can be recognised
        // by it.
        desc->E_KIRJA_VORM_ID = 9;
    }
    TFilterQuery &forms = mail->quEKirjaVormid;
    forms.Open();
    mail->quEKirjaVormiTehLiigid.Open();
    forms.Close();
    EXPECT_FALSE(mail->quEKirjaVormiTehLiigid.Active());
    EXPECT_EQ(descs.Item(0)->E_KIRJA_VORM_ID, 1);
    // OST has no template in the database, and the NULL arrives in the description as 0.
    EXPECT_EQ(descs.Item(1)->E_KIRJA_VORM_ID, 0);
    EXPECT_EQ(descs.Item(2)->E_KIRJA_VORM_ID, 1);

    // Without the kinds open, closing changes nothing.
    descs.Item(1)->E_KIRJA_VORM_ID = 9;
    forms.Open();
    forms.Close();
    EXPECT_EQ(descs.Item(1)->E_KIRJA_VORM_ID, 9);
}
