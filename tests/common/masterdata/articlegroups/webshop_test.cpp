/*
 * Exercises the web-shop datasets of the master data module the way a form would: append or edit a
 * row, set fields, post, then read the result back. The first test needs no database, as it calls
 * two static functions on file names. The others use the fixture's md and dm and refer to rows
 * seeded by makeCompanies. Results are read from the dataset, often after reopening it, or through
 * valueNow where the stored value itself matters. The order of field assignments is significant,
 * because setting one field can fill or clear others.
 */
#include "common/masterdata/vatrates.h"
#include "common/masterdata/webshop.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/masterdata/articlegroups/groupssite.h"
#include "tests/support/apperror.h"

#include <functional>

namespace
{

// Returns a reference to the dataset's own field, so later calls through it act on whichever row
// is current at that time.
db::Field &shopTestField(db::DataSet &dataSet, const char *name)
{
    return *dataSet.FieldByName(QLatin1String(name));
}

// Gives the text of the application error that run raises. Callers compare it with the expected
// refusal, or with an empty QString where the action should go through.
QString shopAppError(const std::function<void()> &run)
{
    return testsupport::appErrorOf(run, QString());
}

// The files of the article (and of its base article, when given).
void openFilesOf(db::Query &files, const char *article, const char *baseArticle = nullptr)
{
    // Closed first, so that the Open below runs the query with the new parameter values.
    files.Close();
    files.ParamByName(QStringLiteral("ART_ID")).setAsString(QLatin1String(article));
    // Without a base article the parameter is cleared explicitly; otherwise the value from an
    // earlier call, such as B1 after D1 was shown, would still be in force.
    if (baseArticle)
        files.ParamByName(QStringLiteral("BAAS_ART_ID")).setAsString(QLatin1String(baseArticle));
    else
        files.ParamByName(QStringLiteral("BAAS_ART_ID")).Clear();
    files.Open();
    // Fetches the whole result, so that the RecordCount checks count the full set of files.
    files.FetchAll();
}

} // namespace

TEST(WebShopFiles, AStoredFileKeepsItsNameAndALinkStaysWhole)
{
    // With relative false, type 0 cuts the name after the last slash, backslash or drive colon,
    // and type 1 leaves it whole. With relative true, Windows paths are compared without regard to
    // case, so d:\DOCS matches D:\docs, while /srv/Docs and /srv/docs are different folders. A
    // name stays as given when it is on another drive, has no folder, equals the documents folder,
    // or when that folder is empty.
    const struct {
        const char *name;
        int type;
        bool relative;
        const char *folder, *result;
    } cases[] = {
        { "C:\\docs\\pic.jpg", 0, false, "", "pic.jpg" },
        { "C:\\docs\\pic.jpg", 1, false, "", "C:\\docs\\pic.jpg" },
        { "/home/mari/pildid/a.png", 0, false, "", "a.png" },
        { "C:pic.jpg", 0, false, "", "pic.jpg" },
        { "https://pood.ee/a/b.png", 1, true, "D:\\docs", "https://pood.ee/a/b.png" },
        // Relative to the documents folder.
        { "D:\\docs\\img\\a.png", 0, true, "D:\\docs", "img\\a.png" },
        { "d:\\DOCS\\img\\a.png", 0, true, "D:\\docs\\", "img\\a.png" },
        { "E:\\x.png", 0, true, "D:\\docs", "E:\\x.png" },
        { "a.png", 0, true, "D:\\docs", "a.png" },
        { "D:\\muu\\a.png", 0, true, "D:\\docs", "..\\muu\\a.png" },
        { "D:\\docs", 0, true, "D:\\docs", "D:\\docs" },
        { "/srv/docs/img/a.png", 0, true, "/srv/docs", "img/a.png" },
        { "/srv/muu/a.png", 0, true, "/srv/docs", "../muu/a.png" },
        { "/srv/Docs/a.png", 0, true, "/srv/docs", "../Docs/a.png" },
        { "C:\\docs\\a.png", 0, true, "", "C:\\docs\\a.png" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TWebShopModule::WebShopDocFileName(
                      QLatin1String(c.name), c.type, c.relative, QLatin1String(c.folder)),
            QLatin1String(c.result))
            << c.name << " in " << c.folder;

    // The extension is matched without regard to case and must belong to the last part of the
    // path: the dot in kaust.v2 is in a folder name, so LOEMIND counts as having no extension.
    // Unlisted or absent extensions give application/octet-stream.
    const struct {
        const char *name, *type;
    } mimeCases[] = {
        { "pic.JPG", "image/jpeg" },
        { "C:\\x\\leht.pdf", "application/pdf" },
        { "a.png", "image/png" },
        { "arhiiv.tar.gz", "application/octet-stream" },
        { "kaust.v2\\LOEMIND", "application/octet-stream" },
    };
    for (const auto &c : mimeCases)
        EXPECT_EQ(TWebShopModule::MimeTypeOfFileName(QLatin1String(c.name)), QLatin1String(c.type)) << c.name;
}

using WebShop = ArticleGroupsSuite;

// Follows one row through both kinds: FILE_TYPE 1 is a link and 0 a stored file. Each change of
// type must bring the dependent MIME_TYPE into line, and posting as a link must drop FILE_BIN.
TEST_F(WebShop, ANewFileIsALinkUnlessTheShopIsInUseAndALinkNeverKeepsContent)
{
    db::Query &files = md->WebShop->quArtWShopDoc;
    openFilesOf(files, "F1");
    const auto field = [&files](const char *name) -> db::Field & { return shopTestField(files, name); };

    // The flag is consulted when a row is appended, so it has to be set before Append.
    dm->WebShopEnabled = false;
    files.Append();
    EXPECT_EQ(field("FILE_TYPE").AsInteger(), 1);
    field("ART_ID").setAsString(QStringLiteral("F1"));
    field("FILE_NAME").setText(QStringLiteral("C:\\docs\\pic.jpg"));
    EXPECT_EQ(field("FILE_NAME").AsString(), QStringLiteral("C:\\docs\\pic.jpg"));
    EXPECT_TRUE(field("MIME_TYPE").IsNull());

    // Made a stored file: its name alone is kept, its kind follows.
    field("FILE_TYPE").setAsInteger(0);
    // Changing the type is enough to work out MIME_TYPE from the name already entered; the name is
    // not typed again.
    EXPECT_EQ(field("MIME_TYPE").AsString(), QStringLiteral("image/jpeg"));
    field("FILE_NAME").setText(QStringLiteral("C:\\docs\\leht.pdf"));
    EXPECT_EQ(field("FILE_NAME").AsString(), QStringLiteral("leht.pdf"));
    EXPECT_EQ(field("MIME_TYPE").AsString(), QStringLiteral("application/pdf"));
    // The content is 8 bytes long, which is the octet_length expected after the post.
    field("FILE_BIN").setAsBytes("%PDF-1.4");
    files.Post();
    // The test does not assign this key, so a positive value shows that it was supplied on the way
    // to the saved row.
    const int id = field("ITEM_INFO_FILES_ID").AsInteger();
    EXPECT_GT(id, 0);
    const QString content
        = QStringLiteral("select octet_length(FILE_BIN) from ITEM_INFO_FILES where ITEM_INFO_FILES_ID = %1")
              .arg(id);
    EXPECT_EQ(valueNow(content).toInt(), 8);

    // Switched to a link, the content goes when it is saved.
    files.Edit();
    field("FILE_TYPE").setAsInteger(1);
    // MIME_TYPE is emptied as soon as the type changes, whereas the content is checked after Post.
    EXPECT_TRUE(field("MIME_TYPE").IsNull());
    field("FILE_NAME").setText(QStringLiteral("https://pood.ee/leht.pdf"));
    files.Post();
    // Tested with isNull because toInt would give 0 for a null as well as for empty content.
    EXPECT_TRUE(valueNow(content).isNull());
    EXPECT_EQ(
        valueNow(
            QStringLiteral("select FILE_NAME from ITEM_INFO_FILES where ITEM_INFO_FILES_ID = %1").arg(id))
            .toString(),
        QStringLiteral("https://pood.ee/leht.pdf"));

    // With the shop in use the type is left null, so the user has to choose; the row is cancelled
    // because it is incomplete.
    dm->WebShopEnabled = true;
    files.Append();
    EXPECT_TRUE(field("FILE_TYPE").IsNull());
    files.Cancel();
}

// The query returns the files of both articles together, so the module has to tell by the current
// row whether a change is allowed: 9001 belongs to B1 and is refused, 9002 belongs to D1 and is
// accepted.
TEST_F(WebShop, TheBaseArticlesFilesShowButCannotBeChangedFromTheDerivedArticle)
{
    companySql(
        QStringLiteral("INSERT INTO ITEM_INFO_FILES (ITEM_INFO_FILES_ID, ART_ID, FILE_TYPE, FILE_NAME) "
                       "VALUES (9001, 'B1', 1, 'https://pood.ee/baas')"));
    companySql(
        QStringLiteral("INSERT INTO ITEM_INFO_FILES (ITEM_INFO_FILES_ID, ART_ID, FILE_TYPE, FILE_NAME) "
                       "VALUES (9002, 'D1', 1, 'https://pood.ee/oma')"));
    db::Query &files = md->WebShop->quArtWShopDoc;
    openFilesOf(files, "D1", "B1");
    EXPECT_EQ(files.RecordCount(), 2);

    const QString refusal = QStringLiteral("Baasartikli omadus: ei saa siin muuta");
    // An assertion, because the refusals below mean something only while the cursor is on the base
    // article's row.
    ASSERT_TRUE(files.Locate(QStringLiteral("ITEM_INFO_FILES_ID"), 9001));
    EXPECT_EQ(shopAppError([&files] { files.Edit(); }), refusal);
    EXPECT_EQ(shopAppError([&files] { files.Delete(); }), refusal);
    // A refused Edit or Delete must leave no trace: the dataset is still browsing and both rows
    // are there.
    EXPECT_EQ(files.State(), db::DataSetState::Browse);
    EXPECT_EQ(files.RecordCount(), 2);

    ASSERT_TRUE(files.Locate(QStringLiteral("ITEM_INFO_FILES_ID"), 9002));
    files.Edit();
    shopTestField(files, "DESCRIPTION").setAsString(QStringLiteral("Kasutusjuhend"));
    files.Post();
    // Deleting D1's own file leaves the one inherited from B1, hence a count of 1.
    files.Delete();
    EXPECT_EQ(files.RecordCount(), 1);

    // On the base article itself its files are its own.
    openFilesOf(files, "B1");
    // Row 9001 again, but now B1 is the article itself and no base article is given, so the same
    // Edit raises no error.
    ASSERT_EQ(files.RecordCount(), 1);
    EXPECT_EQ(shopAppError([&files] { files.Edit(); }), QString());
    files.Cancel();
}

TEST_F(WebShop, OnlyChoicePropertiesFitAFileOthersAreWarnedOf)
{
    // Collects the message boxes raised from here on, so it must exist before the fields that may
    // trigger a warning are set.
    ui::ScriptedScope boxes;
    db::Query &files = md->WebShop->quArtWShopDoc;
    openFilesOf(files, "F2");
    const auto field = [&files](const char *name) -> db::Field & { return shopTestField(files, name); };
    files.Append();
    field("ART_ID").setAsString(QStringLiteral("F2"));
    field("FILE_NAME").setText(QStringLiteral("https://pood.ee/punane"));

    // The property goes first, since changing it clears the value and type fields that are filled
    // next.
    field("ART_VAR_TYYP_ID").setAsInteger(71);
    field("ART_VAR_TYPE").setAsInteger(3);
    field("ART_VAR_VAR_ID").setAsInteger(81);
    field("ART_VAR_VAR_VALUE_0").setAsString(QStringLiteral("Punane"));
    EXPECT_TRUE(boxes->texts().isEmpty());
    EXPECT_EQ(field("ART_VAR_TYPE").Text(), QStringLiteral("Valik"));

    // Another property: the former one's value and type go.
    field("ART_VAR_TYYP_ID").setAsInteger(72);
    for (const char *name : { "ART_VAR_VAR_ID", "ART_VAR_VAR_VALUE_0", "ART_VAR_TYPE" })
        EXPECT_TRUE(field(name).IsNull()) << name;
    // Clearing the type along with the property must not count as choosing an unsupported one, so
    // no box has appeared yet.
    EXPECT_TRUE(boxes->texts().isEmpty());

    field("ART_VAR_TYPE").setAsInteger(1);
    EXPECT_EQ(
        boxes->texts(), QStringList { QStringLiteral("Hoiatus: Andmetüüp 'Arv' ei ole siin toetatud") });
    // The message is a warning and not a refusal: type 1 stays in the field and the row can still
    // be posted.
    EXPECT_EQ(field("ART_VAR_TYPE").AsInteger(), 1);
    files.Post();
    // The test sets just the id 72; the name is looked up from the seeded property.
    EXPECT_EQ(field("ART_VAR_TYYP_NIMI").AsString(), QStringLiteral("Kaal"));
}

TEST_F(WebShop, OrderTypesStartWithoutOrderNumbersAndShowTheKindsNames)
{
    db::Query &types = md->WebShop->quVeebiPoeTehinguLiigid;
    const auto field = [&types](const char *name) -> db::Field & { return shopTestField(types, name); };
    types.Open();
    types.Append();
    // Both order-number switches are already 0 right after Append, before any field is set.
    EXPECT_EQ(field("TELL_NR_TO_DOK_NR").AsInteger(), 0);
    EXPECT_EQ(field("TELL_NR_TO_ETTEM_DOK_NR").AsInteger(), 0);
    field("ORDER_TYPE").setAsString(QStringLiteral("TAVALINE"));
    field("TEH_LIIK_KOOD").setAsString(QStringLiteral("WMYA"));
    field("ETTEM_TEH_LIIK_KOOD").setAsString(QStringLiteral("WETT"));
    // Entered as the displayed word through setText, as a user would; the check after reopening
    // reads the same kind of text back.
    field("TELL_NR_TO_DOK_NR").setText(QStringLiteral("Jah"));
    types.Post();

    // Reopening reads the row anew, so the names checked below come from the query and not from
    // what was typed.
    types.Close();
    types.Open();
    ASSERT_TRUE(types.Locate(QStringLiteral("ORDER_TYPE"), QStringLiteral("TAVALINE")));
    EXPECT_EQ(field("TEH_LIIK_NIMI").AsString(), QStringLiteral("Veebimüük"));
    EXPECT_EQ(field("ETTEM_TEH_LIIK_NIMI").AsString(), QStringLiteral("Veebi ettemaks"));
    EXPECT_TRUE(field("TEH_LIIK_NIMI_KM").IsNull());
    EXPECT_EQ(field("TELL_NR_TO_DOK_NR").Text(), JahText);

    // The type itself may be renamed.
    types.Edit();
    // ORDER_TYPE identifies the row in Locate above, yet it stays editable after the row has been
    // saved.
    field("ORDER_TYPE").setAsString(QStringLiteral("B2B"));
    types.Post();
    // list joins the values of all rows with commas, so a bare B2B proves that the row was renamed
    // and that no TAVALINE row remained beside it.
    EXPECT_EQ(valueNow(QStringLiteral("select list(ORDER_TYPE) from W_ORDER_TYPES")).toString(),
        QStringLiteral("B2B"));
}

TEST_F(WebShop, PaymentAndTransportMethodsShowWhatTheyReferTo)
{
    db::Query &payments = md->WebShop->quVeebiPoeMakseViisid;
    payments.Open();
    // Account 731 has just a number and 732 just an IBAN. PKONTO_NR has to show whichever of them
    // is present, so the second case expects the IBAN in that field.
    const struct {
        const char *code;
        int account;
        const char *accountText;
    } cases[] = { { "PANK", 731, "221001" }, { "IBAN", 732, "EE471000001020145685" } };
    for (const auto &c : cases) {
        payments.Append();
        // A new payment method starts as active without the test setting it.
        EXPECT_EQ(shopTestField(payments, "ON_AKTIIVNE").AsInteger(), 1);
        shopTestField(payments, "PAYMENT_METHODS_ID").setAsString(QLatin1String(c.code));
        shopTestField(payments, "NAME").setAsString(QStringLiteral("Pangaülekanne"));
        shopTestField(payments, "PKONTO_ID").setAsInteger(c.account);
        shopTestField(payments, "MAKSE_T_ID").setAsInteger(741);
        payments.Post();
    }
    payments.Close();
    payments.Open();
    for (const auto &c : cases) {
        ASSERT_TRUE(payments.Locate(QStringLiteral("PAYMENT_METHODS_ID"), QLatin1String(c.code))) << c.code;
        EXPECT_EQ(shopTestField(payments, "PKONTO_NR").AsString(), QLatin1String(c.accountText)) << c.code;
        EXPECT_EQ(shopTestField(payments, "PANGA_NIMI").AsString(), QStringLiteral("Grupipank")) << c.code;
        EXPECT_EQ(shopTestField(payments, "MAKSE_T_NIMI").AsString(), QStringLiteral("Ettemaks")) << c.code;
    }
    EXPECT_EQ(shopTestField(payments, "PKONTO_NR").DisplayLabel, QStringLiteral("Pangakonto nr"));

    // Transport methods: a code left empty comes from the generator.
    db::Query &transport = md->WebShop->quVeebiPoeTranspordiViisid;
    transport.Open();
    // Three forms of code: not set at all, two blanks, and a real one. Blanks count as empty, so
    // the first two rows get generated codes and PAKI is kept.
    for (const char *code : { "", "  ", "PAKI" }) {
        transport.Append();
        if (*code) shopTestField(transport, "W_TRANSPORT_METHODS_ID").setAsString(QLatin1String(code));
        shopTestField(transport, "NAME").setAsString(QStringLiteral("Kuller"));
        shopTestField(transport, "ART_ID").setAsString(QStringLiteral("T1"));
        shopTestField(transport, "TARNE_T_ID").setAsInteger(751);
        transport.Post();
    }
    transport.Close();
    transport.Open();
    QStringList codes;
    for (transport.First(); !transport.Eof(); transport.Next()) {
        codes << shopTestField(transport, "W_TRANSPORT_METHODS_ID").AsString();
        EXPECT_EQ(shopTestField(transport, "ART_NIMI").AsString(), QStringLiteral("Artikkel T1"));
        EXPECT_EQ(shopTestField(transport, "TARNE_T_NIMI").AsString(), QStringLiteral("Kuller"));
    }
    // Stops here on a wrong count, because at(0) and at(1) below need two codes left once PAKI is
    // removed.
    ASSERT_EQ(codes.size(), 3);
    EXPECT_TRUE(codes.contains(QStringLiteral("PAKI")));
    codes.removeAll(QStringLiteral("PAKI"));
    for (const QString &code : codes) {
        bool number = false;
        // toInt reports through number whether the whole text was numeric, so this line has to
        // come before the check of number.
        EXPECT_GT(code.toInt(&number), 0) << code.toStdString();
        EXPECT_TRUE(number) << code.toStdString();
    }
    // Two rows saved without a code must not receive the same one.
    EXPECT_NE(codes.at(0), codes.at(1));
}

// VatLookupUsers counts the lists that need quKMLookup. The lookup is open while the count is
// above zero: opening the cost kinds takes it from 0 to 1, and closing them takes one off again.
TEST_F(WebShop, ExtraCostKindsKeepTheVatLookupOpenWhileAnyListNeedsIt)
{
    // The two rates below stand for the company's own country and a foreign one, which holds only
    // while the company is in EE.
    ASSERT_EQ(dm->GetCompanyCountryCode(), QStringLiteral("EE"));
    db::Query &kinds = md->WebShop->quLisaKuluLiigid;
    db::Query &lookup = md->Vat->quKMLookup;
    EXPECT_EQ(md->VatLookupUsers, 0);
    EXPECT_FALSE(lookup.Active());

    kinds.Open();
    EXPECT_EQ(md->VatLookupUsers, 1);
    EXPECT_TRUE(lookup.Active());
    const struct {
        const char *name;
        int vatRate;
    } cases[] = { { "Transport", 911 }, { "Soome toll", 912 } };
    for (const auto &c : cases) {
        kinds.Append();
        // The key is there as soon as the row is.
        EXPECT_FALSE(shopTestField(kinds, "LKL_ID").IsNull());
        EXPECT_EQ(shopTestField(kinds, "KM_KOHUSTUSLIK").AsInteger(), 1);
        shopTestField(kinds, "NIMI").setAsString(QLatin1String(c.name));
        shopTestField(kinds, "KM_ID").setAsInteger(c.vatRate);
        kinds.Post();
    }

    // The name is the lookup's text for a rate of the company's country and
    // the rate's own name for another.
    kinds.Refresh();
    // The expected text is taken from the lookup row itself, so the test does not depend on how
    // LIST_FIELD is put together beyond its containing the code G20.
    ASSERT_TRUE(lookup.Locate(QStringLiteral("KM_ID"), 911));
    const QString listed = shopTestField(lookup, "LIST_FIELD").AsString();
    EXPECT_TRUE(listed.contains(QStringLiteral("G20"))) << listed.toStdString();
    ASSERT_TRUE(kinds.Locate(QStringLiteral("NIMI"), QStringLiteral("Transport")));
    EXPECT_EQ(shopTestField(kinds, "KM_NIMI").Text(), listed);
    ASSERT_TRUE(kinds.Locate(QStringLiteral("NIMI"), QStringLiteral("Soome toll")));
    // Rate 912 is from FI, so its NIMI is shown instead of a lookup text.
    EXPECT_EQ(shopTestField(kinds, "KM_NIMI").Text(), QStringLiteral("ALV 24%"));

    // A second list: closing the first keeps the lookup open for it.
    md->SetVatLookupUsers(md->VatLookupUsers + 1);
    // The count was raised to 2 above, so closing this list brings it to 1 and the lookup stays
    // open.
    kinds.Close();
    EXPECT_EQ(md->VatLookupUsers, 1);
    EXPECT_TRUE(lookup.Active());
    // SetVatLookupUsers takes the new total, not a difference, so the caller works it out from the
    // current count. Going from 1 to 0 closes the lookup.
    md->SetVatLookupUsers(md->VatLookupUsers - 1);
    EXPECT_FALSE(lookup.Active());
}
