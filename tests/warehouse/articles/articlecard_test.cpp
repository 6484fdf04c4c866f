// The article card's detail tabs over a small catalogue: suppliers with
// their main one, places with a main place per warehouse, packages, recipe
// and exemptions saved and read back, the duplicate-code question, the
// web-shop files added at once and the minimum-stock window.

#include "common/masterdata/articlegroups.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/articlevat.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/warehouses.h"
#include "common/masterdata/webshop.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbmemoedit.h"
#include "common/shell/picklist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/articles/artgroups.h"
#include "warehouse/articles/articlecard.h"
#include "warehouse/articles/articlelist.h"
#include "warehouse/articles/artladukogused.h"
#include "warehouse/articles/detailgrid.h"
#include "warehouse/articles/propusepage.h"

#include "common/finders/otsija.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace artcard_test
{

// Seeds one company and gives each test a register list with a card open on one article. The card
// works on the list's own data set, so a test can change a field through articles and save through
// the card. What is written stays in the dm transaction until the test, or a card that is kept
// open, commits it.
class ArticleCard : public companytest::MasterDataSuite<ArticleCard>
{
public:
    static void makeCompanies()
    {
        // The articles differ in what the tests need: PRUSS50 has a barcode, KRUVI45 a unit of its
        // own and a customs code, TRANSP is not stocked, LAUD22 has a VAT rate and SEIN18 is there
        // to be made inactive. Two VAT rates belong to the company's country and one to another.
        // Sequences restart at 100, which keeps generated ids apart from seeded ones.
        const QStringList seed = {
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Ehitusmaterjalid')",
            "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (11, 1, 'Puitmaterjal')",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) VALUES (1, "
            "'Töötlus', 0)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) VALUES (2, "
            "'Niiskus', 1)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) VALUES (3, "
            "'Hooldus', 4)",
            "ALTER SEQUENCE GEN_ART_VAR_USE_ID RESTART WITH 100",
            "ALTER SEQUENCE GEN_ART_VAR_VALUES_ID RESTART WITH 100",
            "ALTER SEQUENCE GEN_ART_LADU_KOGUS_ID RESTART WITH 100",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, "
            "ON_AKTIIVNE, "
            "JOON_KOOD) VALUES ('PRUSS50', 'Höövelpruss 50x100', 1, 'jm', 3.2, 'EUR', 1, 1, '4740001')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, "
            "ON_AKTIIVNE) "
            "VALUES ('KRUVI45', 'Puidukruvi 4,5x50', 1, 'pk', 8.5, 'EUR', 1, 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, ON_AKTIIVNE) "
            "VALUES ('TRANSP', 'Transport', 'km', 0.85, 'EUR', 0, 1)",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (1, 'Puidukoda')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (2, 'Saeveski')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Põhiladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Tartu ladu')",
            "INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (1, 'Puit')",
            "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI) VALUES ('TALLINN', 'Tallinna müügimaks')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (1, 22, 'Käibemaks 22%', "
            "'22', 'EE')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (2, 24, 'Käibemaks 24%', "
            "'24', 'EE')",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (3, 21, 'PVN 21%', 'LV21', "
            "'LV')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, ON_AKTIIVNE) "
            "VALUES ('LAUD22', 'Voodrilaud 22x120', 'm2', 11.9, 'EUR', 1, 1)",
            "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD) VALUES (1, 'LAUD22', '22')",
            "ALTER SEQUENCE GEN_ART_KM_MAARAD_ID RESTART WITH 100",
            "UPDATE ARTIKKEL SET CN8 = '73181491' WHERE ART_ID = 'KRUVI45'",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD, LADUSTATUD, ON_AKTIIVNE) "
            "VALUES ('SEIN18', 'Seinaplaat 18 mm', 'tk', 5.4, 'EUR', 1, 1)",
        };
        addCompany({ .code = QStringLiteral("AC"),
            .file = QStringLiteral("ac.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    // The register with the card open on one article.
    void openCard(const char *code)
    {
        list.reset(TfmListBaas::NewList<TfmArtiklidList>(nullptr, &dm->trBaasAndmed, true, 0));
        list->RunQuery(true);
        articles = list->GetDataSet();
        // A failed ASSERT leaves only this helper and not the test, and the card is then not
        // built.
        ASSERT_TRUE(articles->Locate(QStringLiteral("ART_ID"), QString::fromLatin1(code)));
        // The card gets the list's data set, not a copy: it shows the row the list stands on and
        // moves along with it.
        card = std::make_unique<TfmArtikkel>(list.get(), articles);
        // With the list known, the card can lead the user to an existing article; the duplicate
        // code test also shows it without one.
        card->SetArticleList(list.get());
    }
    static void set(db::DataSet &ds, const char *field, const QVariant &value)
    {
        // Writes the value as it is. Tests that need the conversion or checks done on typed text
        // call setText on the field instead.
        ds.FieldByName(QLatin1String(field))->setValue(value);
    }
    void TearDown() override
    {
        // The card uses the list and its data set, so it goes first, and both go before the suite
        // takes its own parts down.
        card.reset();
        list.reset();
        companytest::MasterDataSuite<ArticleCard>::TearDown();
    }

    ui::ScriptedScope boxes;
    std::unique_ptr<TfmArtiklidList> list;
    // Borrowed from the list and renewed by openCard; it must not be used once the list is gone.
    db::DataSet *articles = nullptr;
    std::unique_ptr<TfmArtikkel> card;
};

TEST_F(ArticleCard, TheFirstSupplierIsMainAndMarkingAnotherMovesTheMark)
{
    openCard("PRUSS50");
    db::DataSet &suppliers = *card->ArtHankijadGrid->DataSet();
    card->PageControl1->setCurrentWidget(card->ArtHankijadGrid);
    // Bringing the tab to the front must have opened its data set; the inserts below need it open.
    ASSERT_TRUE(suppliers.Active());
    // Neither row sets POHIHANKIJA. The first is expected to get 1 by itself because the article
    // has no supplier yet, the second 0.
    for (int partner : { 1, 2 }) {
        card->ArtHankijadGrid->Insert();
        set(suppliers, "PART_ID", partner);
        set(suppliers, "PART_ART_ID", QStringLiteral("P-%1").arg(partner));
        suppliers.Post();
    }
    const QString marks = QStringLiteral(
        "SELECT PART_ID, POHIHANKIJA, PART_ART_ID FROM ART_HANKIJAD WHERE ART_ID = 'PRUSS50' ORDER BY 1");
    // Nothing is committed yet, so these rows are read with pendingRows through dm. Once committed
    // they are read with rows().
    EXPECT_EQ(
        companytest::pendingRows(*dm, marks), (QList<QVariantList> { { 1, 1, "P-1" }, { 2, 0, "P-2" } }));

    // The second made main: the first loses its mark and the main one leads.
    ASSERT_TRUE(suppliers.Locate(QStringLiteral("PART_ID"), 2));
    suppliers.Edit();
    set(suppliers, "POHIHANKIJA", 1);
    // Posting the mark on partner 2 has to take it from partner 1, so that the article keeps
    // exactly one main supplier.
    suppliers.Post();
    card->SaveData();
    // The card does not commit here, so the test does. A retaining commit keeps the transaction's
    // context, and the open data sets can be read on.
    dm->trBaasAndmed.CommitRetaining();
    EXPECT_EQ(rows(marks), (QList<QVariantList> { { 1, 0, "P-1" }, { 2, 1, "P-2" } }));
    // The order changed with the mark: partner 2 was entered second and now stands first.
    suppliers.First();
    EXPECT_EQ(suppliers.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), 2);
    EXPECT_EQ(
        suppliers.FieldByName(QStringLiteral("PART_NIMI"))->AsString().trimmed(), QStringLiteral("Saeveski"));

    // The list's supplier column is the main supplier's.
    list->RunQuery(true);
    ASSERT_TRUE(articles->Locate(QStringLiteral("ART_ID"), QStringLiteral("PRUSS50")));
    EXPECT_EQ(
        articles->FieldByName(QStringLiteral("PART_ART_ID"))->AsString().trimmed(), QStringLiteral("P-2"));
}

TEST_F(ArticleCard, APlaceIsMainOnlyWhileItsWarehouseHasNoMainPlace)
{
    openCard("PRUSS50");
    db::DataSet &places = *card->ArtLaoKohadGrid->DataSet();
    // The main mark is counted per warehouse: A-01 is the first place in warehouse 1 and gets it,
    // A-02 finds it taken, and T-01 is again the first, in warehouse 2.
    const struct {
        int warehouse;
        const char *name, *place;
        int main;
    } steps[] = {
        { 1, "Põhiladu", "A-01", 1 }, { 1, "Põhiladu", "A-02", 0 },
        { 2, "Tartu ladu", "T-01", 1 }, // another warehouse has its own main place
    };
    for (const auto &step : steps) {
        card->AddWarehousePlace(step.warehouse, QString::fromUtf8(step.name));
        // AddWarehousePlace leaves the new row open with the mark already proposed. The place code
        // is still missing, and the test fills it in before posting.
        ASSERT_EQ(places.State(), db::DataSetState::Insert);
        EXPECT_EQ(places.FieldByName(QStringLiteral("POHIKOHT"))->AsInteger(), step.main) << step.place;
        set(places, "LAOKOHT_KOOD", QString::fromLatin1(step.place));
        places.Post();
    }
    card->SaveData();
    dm->trBaasAndmed.CommitRetaining();
    EXPECT_EQ(rows(QStringLiteral("SELECT OMA_LADU_ID, LAOKOHT_KOOD, POHIKOHT FROM ART_LAOKOHAD "
                                  "WHERE ART_ID = 'PRUSS50' ORDER BY 2")),
        (QList<QVariantList> { { 1, "A-01", 1 }, { 1, "A-02", 0 }, { 2, "T-01", 1 } }));
}

TEST_F(ArticleCard, PackagesRecipeExemptionsAndExtraFieldsAreSavedAndReadBack)
{
    openCard("PRUSS50");
    db::DataSet &packages = *card->MyygiPakendidGrid->DataSet();
    card->PageControl1->setCurrentWidget(card->MyygiPakendidGrid);
    // One package whose validity has ended and one without an end. The invalid date of the second
    // is not written, so its end stays null.
    for (const auto &[until, quantity] :
        { std::pair { QDate(2020, 12, 31), 0.5 }, std::pair { QDate(), 0.4 } }) {
        card->MyygiPakendidGrid->Insert();
        set(packages, "PAK_MAT_ID", 1);
        set(packages, "MY_P_KOGUS", quantity);
        set(packages, "MY_P_ALATES_KUUP", QDate(2020, 1, 1));
        if (until.isValid()) set(packages, "MY_P_KUNI_KUUP", until);
        packages.Post();
    }
    // A validity that ends before it starts is refused and the row stays.
    card->MyygiPakendidGrid->Insert();
    set(packages, "PAK_MAT_ID", 1);
    set(packages, "MY_P_KOGUS", 1.0);
    set(packages, "MY_P_ALATES_KUUP", QDate(2024, 5, 2));
    set(packages, "MY_P_KUNI_KUUP", QDate(2024, 5, 1));
    EXPECT_ANY_THROW(packages.Post());
    // The refused row is still being inserted and has to be dropped before the card can save.
    packages.Cancel();

    db::DataSet &recipe = *card->ArtRetseptGrid->DataSet();
    card->PageControl1->setCurrentWidget(card->ArtRetseptGrid);
    card->ArtRetseptGrid->Insert();
    set(recipe, "ART_ID_RETSEPT", QStringLiteral("PRUSS50"));
    set(recipe, "KOGUS", 1);
    // An article cannot be a part of its own recipe. The refused row stays open, so a different
    // article and quantity are enough to post it.
    EXPECT_ANY_THROW(recipe.Post()); // itself
    set(recipe, "ART_ID_RETSEPT", QStringLiteral("KRUVI45"));
    set(recipe, "KOGUS", 12);
    recipe.Post();

    // The exemption's code comes from the chooser; here it is written as the
    // chooser would.
    db::DataSet &exemptions = *card->MMVabastGrid->DataSet();
    card->PageControl1->setCurrentWidget(card->MMVabastGrid);
    exemptions.Append();
    set(exemptions, "MM_KOOD", QStringLiteral("TALLINN"));
    exemptions.Post();

    // The special VAT case is chosen from its list of values.
    const int metals = card->dbcbART_KMS_ERI->findData(33);
    ASSERT_GE(metals, 0);
    EXPECT_EQ(card->dbcbART_KMS_ERI->itemText(metals), QString::fromUtf8("Erikord: metallijäätmed"));
    card->dbcbART_KMS_ERI->setCurrentIndex(metals);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test
    // sends it to have the choice handled.
    emit card->dbcbART_KMS_ERI->activated(metals);
    set(*articles, "CN8", QStringLiteral("44071091"));
    set(*articles, "LISAKULU_OPT", 2);
    card->SaveData();
    dm->trBaasAndmed.CommitRetaining();

    // The package without an end comes first because of NULLS FIRST. The refused one with quantity
    // 1.0 must not appear at all.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT MY_P_KOGUS, MY_P_KUNI_KUUP FROM MYYGI_PAKENDID WHERE ART_ID = 'PRUSS50' "
                            "ORDER BY MY_P_KUNI_KUUP NULLS FIRST")),
        (QList<QVariantList> { { 0.4, QVariant() }, { 0.5, QDate(2020, 12, 31) } }));
    EXPECT_EQ(rows(QStringLiteral("SELECT ART_ID_RETSEPT, KOGUS FROM ART_RETSEPT WHERE ART_ID = 'PRUSS50'")),
        (QList<QVariantList> { { "KRUVI45", 12 } }));
    EXPECT_EQ(rows(QStringLiteral("SELECT MM_KOOD FROM ART_MM_VABAST WHERE ART_ID = 'PRUSS50'")),
        (QList<QVariantList> { { "TALLINN" } }));
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ART_KMS_ERI, CN8, LISAKULU_OPT FROM ARTIKKEL WHERE ART_ID = 'PRUSS50'")),
        (QList<QVariantList> { { 33, "44071091", 2 } }));

    const QDate today(2025, 3, 10);
    // The end date still counts as valid: with today at 10 March 2025, a package until 9 March has
    // expired and one until 10 March has not. No end date means it does not expire. Passing today
    // in keeps the result the same on whatever day the test runs.
    const struct {
        QVariant until;
        bool expired;
    } cases[] = { { QVariant(), false }, { QDate(2025, 3, 9), true }, { QDate(2025, 3, 10), false },
        { QDate(2026, 1, 1), false } };
    for (const auto &c : cases)
        EXPECT_EQ(warehouse::PackageExpired(c.until, today), c.expired) << c.until.toString().toStdString();
}

TEST_F(ArticleCard, ADuplicateCodeIsRefusedOrOpensTheExistingArticle)
{
    openCard("KRUVI45");
    // The same answer means different things for the two kinds. No to a taken code aborts the
    // input, as two articles cannot share a code, while No to a taken barcode keeps it. Cancel
    // refuses the value in both.
    const struct {
        const char *name;
        bool isError;
        const char *barcode;
        int answer;
        int result; // 1 taken, 0 refused, -1 input aborted
    } cases[] = {
        { "a code, cancelled", true, "", ui::mrCancel, 0 },
        { "a code, not opened", true, "", ui::mrNo, -1 },
        { "a barcode, kept", false, "4740001", ui::mrNo, 1 },
        { "a barcode, cancelled", false, "4740001", ui::mrCancel, 0 },
    };
    for (const auto &c : cases) {
        boxes->clearShown();
        boxes->answer(c.answer);
        // Stays -1 when OnDuplicateCode throws db::Abort, which tells an abort from a plain
        // refusal that returns false.
        int result = -1;
        try {
            result = card->OnDuplicateCode(
                         *articles, QStringLiteral("PRUSS50"), c.isError, QString::fromLatin1(c.barcode))
                ? 1
                : 0;
        } catch (const db::Abort &) {
        }
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(boxes->last().title, c.isError ? QStringLiteral("Viga") : QStringLiteral("Hoiatus"))
            << c.name;
    }
    // The text comes from the last case, so it names the barcode as well as the code of the
    // article that has it.
    EXPECT_EQ(boxes->last().text,
        QString::fromUtf8("Artikkel joonkoodiga '4740001' on juba olemas (artiklikood 'PRUSS50')!\r\n\n\r"
                          "Tühistame muudatused ja avame olemasoleva artikli?"));

    // Yes: the typed code is dropped and the list stands on the article that has it.
    articles->Edit();
    set(*articles, "NIMI", QStringLiteral("Muudetud nimi"));
    boxes->answer(ui::mrYes);
    // Abort is thrown although the answer was Yes, because the input under way must not go on once
    // the list has moved to another article.
    EXPECT_THROW(card->OnDuplicateCode(*articles, QStringLiteral("PRUSS50"), true, QString()), db::Abort);
    EXPECT_FALSE(articles->Editing());
    EXPECT_EQ(list->edKood->text(), QStringLiteral("PRUSS50"));
    EXPECT_EQ(list->CurrentArtId(), QStringLiteral("PRUSS50"));
    EXPECT_EQ(rows(QStringLiteral("SELECT NIMI FROM ARTIKKEL WHERE ART_ID = 'KRUVI45'")),
        (QList<QVariantList> { { QString::fromUtf8("Puidukruvi 4,5x50") } }));

    // Typed into the code of another article, the same answer comes from the
    // article set's own check.
    list->edKood->clear();
    // The list was narrowed to PRUSS50 by the step before, and KRUVI45 could not be located in it.
    list->RunQuery(true);
    ASSERT_TRUE(articles->Locate(QStringLiteral("ART_ID"), QStringLiteral("KRUVI45")));
    articles->Edit();
    boxes->answer(ui::mrYes);
    // setText takes the path of typed input, which runs the check; OnDuplicateCode is not called
    // by the test here.
    EXPECT_THROW(
        articles->FieldByName(QStringLiteral("ART_ID"))->setText(QStringLiteral("PRUSS50")), db::Abort);
    EXPECT_EQ(list->CurrentArtId(), QStringLiteral("PRUSS50"));
    EXPECT_FALSE(articles->Editing());

    // A card opened otherwise only tells: a warning is taken, an error not.
    card->SetArticleList(nullptr);
    for (const bool isError : { true, false }) {
        boxes->answer(ui::mrOk);
        EXPECT_EQ(card->OnDuplicateCode(*articles, QStringLiteral("PRUSS50"), isError, QString()), !isError);
    }
    EXPECT_EQ(boxes->last().text, QString::fromUtf8("Artikkel koodiga 'PRUSS50' on juba olemas!"));
}

TEST_F(ArticleCard, SeveralFilesAreAddedOnceByTheirName)
{
    openCard("PRUSS50");
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The file is closed when the lambda returns, so its content is on disk before the path is
    // used.
    const auto write = [&](const QString &name, const QByteArray &content) {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return f.fileName();
    };
    const QString picture = write(QStringLiteral("pruss.jpg"), "JPEGDATA");
    const QString sheet = write(QStringLiteral("Kaart.PDF"), "PDFDATA");
    QDir(folder.path()).mkdir(QStringLiteral("teine"));
    // It lies in a subfolder so that it does not overwrite pruss.jpg where file names ignore case.
    // Its different content would show in the table if it were added after all.
    const QString sameName = write(QStringLiteral("teine/PRUSS.JPG"), "OTHER");

    // The return value is the number of files added, here both of them.
    EXPECT_EQ(card->AddWebShopDocFiles({ picture, sheet }), 2);
    // The same bare name in any letter case, from any folder, is skipped.
    boxes->answerFiles({ sameName, sheet });
    // Takes the path through the button and the file dialog. Both picked names are stored already,
    // so nothing is added; the query at the end finds two rows.
    card->btArtWShopDocLisaMituClick();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Dokumendifaili(de) valik"));
    dm->trBaasAndmed.CommitRetaining();

    // Opening a stored file that is not in the documents folder writes the
    // stored content where the user says, with the stored time, and opens it.
    ASSERT_TRUE(
        card->ArtWShopDocGrid->DataSet()->Locate(QStringLiteral("FILE_NAME"), QStringLiteral("pruss.jpg")));
    // The time is read before the file is opened, to be compared with the one the written file
    // gets.
    const QDateTime stamp = card->ArtWShopDocGrid->DataSet()
                                ->FieldByName(QStringLiteral("FILE_TIMESTAMP"))
                                ->Value()
                                .toDateTime();
    ASSERT_TRUE(stamp.isValid());
    const QString savedTo = folder.filePath(QStringLiteral("teine/avatud.jpg"));
    // Answers the question where to save; the folder exists already from the step above.
    boxes->answerFile(savedTo);
    card->bOpenArtWShopDocClick();
    QFile saved(savedTo);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("JPEGDATA"));
    EXPECT_EQ(QFileInfo(savedTo).lastModified(), stamp);
    // The last thing asked of the user interface is to open the very file that was written.
    EXPECT_EQ(boxes->last().value, savedTo);
    // Each name has one row with its first content; "OTHER" has not replaced "JPEGDATA".
    EXPECT_EQ(rows(QStringLiteral("SELECT FILE_NAME, FILE_TYPE, FILE_BIN FROM ITEM_INFO_FILES "
                                  "WHERE ART_ID = 'PRUSS50' ORDER BY 1")),
        (QList<QVariantList> {
            { "Kaart.PDF", 0, QByteArray("PDFDATA") }, { "pruss.jpg", 0, QByteArray("JPEGDATA") } }));
}

TEST_F(ArticleCard, TheMinimumStockWindowRefreshesTheRowWhenItsTotalChanged)
{
    openCard("PRUSS50");
    // Inserted in the open transaction after the list was loaded. The row on screen therefore
    // still has no total, which the check below makes sure of before the window is opened.
    pendingSql(QStringLiteral("INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, "
                              "MIN_KOGUS) VALUES (1, 'PRUSS50', 1, 5)"));
    pendingSql(QStringLiteral("INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, "
                              "MIN_KOGUS) VALUES (2, 'PRUSS50', 2, 2.5)"));
    ASSERT_TRUE(articles->FieldByName(QStringLiteral("MIN_KOGUS_ALK"))->IsNull());
    QString title;
    int shown = 0;
    boxes->answerModal([&](QDialog &window) {
        title = window.windowTitle();
        auto &quantities = dynamic_cast<TfmArtLaduKogused &>(window);
        shown = quantities.GetDataSet()->RecordCount();
        // Accepting the window is what passes its total back to the card.
        window.accept();
    });
    card->dbedMIN_KOGUSBtnClick();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(title.contains(QStringLiteral("PRUSS50"))) << title.toStdString();
    // 5 in warehouse 1 and 2.5 in warehouse 2 make 7.5. The row is read again for this, and the
    // list has to stay on the same article.
    EXPECT_DOUBLE_EQ(articles->FieldByName(QStringLiteral("MIN_KOGUS_ALK"))->AsFloat(), 7.5);
    EXPECT_EQ(list->CurrentArtId(), QStringLiteral("PRUSS50"));
}

// The rate chooser is told the row's country; what it answers is queued.
TEST_F(ArticleCard, AVatRateIsChosenPerCountryAndANewOneNeedsItsStartDate)
{
    openCard("LAUD22");
    QStringList countries;
    QList<int> answers;
    // Stands in for the rate chooser: it notes the country it was called with, hands out the next
    // queued rate id and sets its code as the name. With the queue empty it returns an empty text,
    // as when nothing is chosen.
    finders::InstallChooser(12, [&](finders::TChooserCall &call) {
        countries << call.contextKey;
        if (answers.isEmpty()) return QString();
        const int id = answers.takeFirst();
        call.name = id == 1 ? QStringLiteral("22") : id == 2 ? QStringLiteral("24") : QStringLiteral("LV21");
        return QString::number(id);
    });
    // The installed chooser outlives the test and refers to its local variables, so it must be
    // taken away. Declared after them, the guard runs before they are destroyed, even if an ASSERT
    // ends the test early.
    const auto noChooser = rtl::onScopeExit([] { finders::InstallChooser(12, {}); });
    card->PageControl1->setCurrentWidget(card->KMMaaradGrid);
    const QString rates = QStringLiteral("SELECT KM_KOOD, ART_KM_ALATES_KUUP FROM ART_KM_MAARAD WHERE ART_ID "
                                         "= 'LAUD22' ORDER BY 2 NULLS FIRST, 1");
    const auto pending = [&] { return companytest::pendingRows(*dm, rates); };

    // The country's rate already in force: nothing to do.
    answers = { 1 };
    EXPECT_FALSE(card->EditVatRateRow(true));
    // Another rate, No: the row in force is overwritten.
    answers = { 2 };
    boxes->answer(ui::mrNo);
    EXPECT_TRUE(card->EditVatRateRow(true));
    // Still one row: 22 became 24 and no date was added.
    EXPECT_EQ(pending(), (QList<QVariantList> { { "24", QVariant() } }));
    // Yes, and the date dialog cancelled: nothing is written.
    answers = { 1 };
    boxes->answer(ui::mrYes).cancelInput();
    EXPECT_FALSE(card->EditVatRateRow(true));
    // Yes, and a date that is none asked again; another separator is taken.
    answers = { 1 };
    // 31 February is no date, so the question comes a second time. "1-7-2026" is read as day,
    // month, year and becomes 1 July 2026.
    boxes->answer(ui::mrYes)
        .answerInput(QStringLiteral("31.02.2026"))
        .answerInput(QStringLiteral("1-7-2026"));
    EXPECT_TRUE(card->EditVatRateRow(true));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Artikli käibemaksumäär EE"));
    // A country without a row gets one without a date.
    answers = { 3 };
    EXPECT_TRUE(card->EditVatRateRow(true));
    // The undated rows sort first, by code, then the dated one. The rate for Estonia now has 24
    // without a date and 22 from July; only one row has code 22, so the cancelled attempt left
    // nothing behind.
    EXPECT_EQ(pending(),
        (QList<QVariantList> { { "24", QVariant() }, { "LV21", QVariant() }, { "22", QDate(2026, 7, 1) } }));

    // Changing a row offers only the rates of its country.
    db::DataSet &rows = *card->KMMaaradGrid->DataSet();
    ASSERT_TRUE(rows.Locate(QStringLiteral("KM_KOOD"), QStringLiteral("LV21")));
    // Cleared so that only the next call's country is compared. The answer queue is empty by now,
    // so nothing is chosen and the call returns false; LV comes from the row the grid stands on.
    countries.clear();
    EXPECT_FALSE(card->EditVatRateRow(false));
    EXPECT_EQ(countries, QStringList { QStringLiteral("LV") });
}

TEST_F(ArticleCard, TheVatRateChosenOnTheGeneralTabIsTheOneInForceOrAFirstOne)
{
    // Picks an entry by its text, as a user would. The box is looked up through card on each call
    // because the card is replaced halfway through the test.
    const auto choose = [&](const char *text) {
        TDBLookupComboBox &box = *card->dblcART_KM_ID;
        const int at = box.findText(QString::fromUtf8(text));
        ASSERT_GE(at, 0) << text;
        box.setCurrentIndex(at);
        emit box.activated(at);
    };
    const auto ratesOf = [&](const char *code) {
        return companytest::pendingRows(*dm,
            QStringLiteral(
                "SELECT KM_KOOD, ART_KM_ALATES_KUUP FROM ART_KM_MAARAD WHERE ART_ID = '%1' ORDER BY 1")
                .arg(QLatin1String(code)));
    };
    md->CompanyOpened();
    // Only the company's country's rates are offered; the one in force shows.
    openCard("LAUD22");
    QStringList offered;
    for (int i = 0; i < card->dblcART_KM_ID->count(); ++i)
        offered << card->dblcART_KM_ID->itemText(i);
    // The rate LV21 is missing because it belongs to another country than the company's.
    EXPECT_EQ(offered,
        (QStringList {
            QStringLiteral("24 - Käibemaks 24% - EE"), QStringLiteral("22 - Käibemaks 22% - EE") }));
    EXPECT_EQ(card->dblcART_KM_ID->currentText(), QStringLiteral("22 - Käibemaks 22% - EE"));
    // Another rate overwrites the row in force.
    choose("24 - Käibemaks 24% - EE");
    // The row is changed in place: one row remains and it has no start date, unlike in the grid,
    // where a new dated row can be chosen.
    EXPECT_EQ(ratesOf("LAUD22"), (QList<QVariantList> { { "24", QVariant() } }));
    EXPECT_EQ(card->dblcART_KM_ID->currentText(), QStringLiteral("24 - Käibemaks 24% - EE"));

    // An article without a rate gets its first one, without a date.
    card.reset();
    // The old card stands on the same data set, so it is closed before the list moves to another
    // article and a new card is built there.
    ASSERT_TRUE(articles->Locate(QStringLiteral("ART_ID"), QStringLiteral("TRANSP")));
    card = std::make_unique<TfmArtikkel>(list.get(), articles);
    // -1 means no entry is selected: TRANSP has no rate, and the box does not suggest one by
    // itself.
    EXPECT_EQ(card->dblcART_KM_ID->currentIndex(), -1);
    choose("22 - Käibemaks 22% - EE");
    EXPECT_EQ(ratesOf("TRANSP"), (QList<QVariantList> { { "22", QVariant() } }));
}

TEST_F(ArticleCard, AYesNoPropertyOffersYesAndNoAndOthersAreTypedFreely)
{
    openCard("TRANSP");
    db::DataSet &values = *card->ArtVarValuesGrid->DataSet();
    card->PageControl1->setCurrentWidget(card->ArtVarValuesGrid);
    QTableView &grid = *card->ArtVarValuesGrid->Grid;
    auto *delegate = qobject_cast<TPickListDelegate *>(grid.itemDelegate());
    ASSERT_TRUE(delegate);
    // Creates the editor the grid would use for the value column of the current row and returns
    // its choices. An editor that is not a combo box gives an empty list. A missing column gives a
    // text of its own, so that it cannot pass for free typing.
    const auto editorItems = [&]() -> QStringList {
        db::DataSetModel &model = *card->ArtVarValuesGrid->Model;
        int shown = -1;
        for (int c = 0; c < model.columnCount(); ++c)
            if (model.fieldOfColumn(c)->FieldName() == QLatin1String("ART_VAR_VALUE_IO")) shown = c;
        if (shown < 0) return { QStringLiteral("no column") };
        // The editor belongs to this pointer and is deleted on return, so none is left behind in
        // the grid.
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(grid.viewport(), {}, grid.model()->index(values.RecNo(), shown)));
        auto *box = qobject_cast<QComboBox *>(editor.get());
        if (!box) return {};
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    };
    values.Append();
    set(values, "ART_VAR_TYYP_ID", 2);
    set(values, "ART_VAR_TYPE", 1);
    // Type 1 is typed freely. Changing the type of the same row to 2 has to change the editor at
    // once, without a post in between.
    EXPECT_EQ(editorItems(), QStringList());
    set(values, "ART_VAR_TYPE", 2);
    EXPECT_EQ(editorItems(), (QStringList { QStringLiteral("Jah"), QStringLiteral("Ei") }));
    // "Ei" is stored as no.
    values.FieldByName(QStringLiteral("ART_VAR_VALUE_IO"))->setText(QStringLiteral("Ei"));
    // The yes or no text is only what is shown; the value is kept as a number in ART_VAR_VALUE_2.
    EXPECT_EQ(values.FieldByName(QStringLiteral("ART_VAR_VALUE_2"))->AsInteger(), 0);
    values.Cancel();
    // After the cancel no yes or no row is left, so no choices may be offered either.
    EXPECT_EQ(editorItems(), QStringList());
}

TEST_F(ArticleCard, AnArticleSavedAsInactiveLeavesTheActiveOnlyListWhenTheCardMovesOn)
{
    openCard("SEIN18");
    // With this box ticked the card stays open after saving, which the rest of the test depends
    // on.
    card->cbSalvestamiselEiSulge->setChecked(true);
    articles->Edit();
    set(*articles, "ON_AKTIIVNE", 0);
    card->SaveData();
    // Kept on screen for its own save...
    EXPECT_EQ(list->CurrentArtId(), QStringLiteral("SEIN18"));
    // ...and gone once the card leaves it.
    card->MoveRecord(TfmArtikkel::TMove::First);
    EXPECT_FALSE(articles->Locate(QStringLiteral("ART_ID"), QStringLiteral("SEIN18")));
    // The article has only left the list; its row is still in the table, now inactive.
    EXPECT_EQ(rows(QStringLiteral("SELECT ON_AKTIIVNE FROM ARTIKKEL WHERE ART_ID = 'SEIN18'")),
        (QList<QVariantList> { { 0 } }));
}

TEST_F(ArticleCard, TheListShowsItsColumnsInTheirOrder)
{
    openCard("PRUSS50");
    card.reset();
    const auto shown = [&] {
        QStringList names;
        // The header is walked by visual position and translated to the model's column, because
        // the two differ once columns have been moved.
        QHeaderView *header = list->DBGrid1->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (list->DBGrid1->isColumnHidden(column)) continue;
            names << list->DBGrid1Model->fieldOfColumn(column)->FieldName();
        }
        return names;
    };
    // The expected order is the list's own, less two columns that are hidden in this company.
    QStringList designed = list->GridColumns();
    designed.removeAll(QStringLiteral("VIIMANE_OSTU_SOETUS"));
    designed.removeAll(QStringLiteral("BAASHIND_PVAL"));
    EXPECT_EQ(shown(), designed);
    // Looks up the column at the sixth visual position, since positions count from 0, and checks
    // the caption shown there.
    EXPECT_EQ(
        list->DBGrid1Model->headerData(list->DBGrid1->horizontalHeader()->logicalIndex(5), Qt::Horizontal)
            .toString(),
        QStringLiteral("BaasHind_KM-ga"));
    // Again after another search.
    list->edKood->setText(QStringLiteral("PR"));
    list->RunQuery(true);
    EXPECT_EQ(shown(), designed);
}

// What the finder writes when a type is chosen for a new row.
static void addUse(warehouse::TPropUsePage &page, int type)
{
    // Only the type is given. Whether the use belongs to a group or to a sub-group is filled in by
    // the page, which the query at the end of the test checks.
    db::DataSet &uses = *page.UseGrid->DataSet();
    uses.Append();
    uses.FieldByName(QStringLiteral("ART_VAR_TYYP_ID"))->setAsInteger(type);
    uses.Post();
}

TEST_F(ArticleCard, TheGroupAndSubGroupFormsKeepTheExtraPropertiesOfTheirArticles)
{
    TArticleGroupsModule &groups = *md->ArticleGroups;
    groups.quArtGrupp.Open();
    // The form works on the current row of this query, so the row is chosen before the form is
    // built.
    ASSERT_TRUE(groups.quArtGrupp.Locate(QStringLiteral("ART_G_ID"), 1));
    {
        // The block destroys the group form before the sub-group form is opened; the property it
        // posted is in the transaction and must be visible there.
        TfmArtGrupp form(nullptr, &groups.quArtGrupp);
        form.PageControl1->setCurrentWidget(form.tsArtVarUse);
        ASSERT_TRUE(form.tsArtVarUse->UseGrid->DataSet()->Active());
        EXPECT_EQ(form.tsArtVarUse->tabText(1), QString::fromUtf8("Omaduse väärtuste variandid"));
        addUse(*form.tsArtVarUse, 1);
    }
    groups.quArtAllGrupp.Open();
    ASSERT_TRUE(groups.quArtAllGrupp.Locate(QStringLiteral("ART_SUB_ID"), 11));
    {
        TfmArtAllGrupp form(nullptr, &groups.quArtAllGrupp);
        form.PageControl1->setCurrentWidget(form.tsArtVarUse);
        db::DataSet &uses = *form.tsArtVarUse->UseGrid->DataSet();
        // The group's property shows here and cannot be changed.
        ASSERT_TRUE(uses.Locate(QStringLiteral("ART_VAR_TYYP_ID"), 1));
        EXPECT_EQ(uses.FieldByName(QStringLiteral("YLDINE"))->Text(), QStringLiteral("Grupp"));
        // A property inherited from the group is changed on the group's form only; here even
        // starting an edit throws.
        EXPECT_ANY_THROW(uses.Edit());
        addUse(*form.tsArtVarUse, 2);
        // The sub-group's columns say nothing on its own form.
        QStringList shown;
        // Collects the field names of the columns that are not hidden, so the check holds whatever
        // their order.
        auto *grid = form.tsArtVarUse->UseGrid;
        for (int column = 0; column < grid->Model->columnCount(); ++column)
            if (!grid->Grid->isColumnHidden(column)) shown << grid->Model->fieldOfColumn(column)->FieldName();
        EXPECT_FALSE(shown.contains(QStringLiteral("ART_SUB_NIMI")));
        EXPECT_TRUE(shown.contains(QStringLiteral("ART_VAR_TYYP_NIMI")));
    }
    dm->trBaasAndmed.CommitRetaining();
    // Ids from 100 on were given out by the sequence, so these are rows added through the forms.
    // The group's property has no sub-group; the sub-group's own property carries both its group 1
    // and sub-group 11.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT ART_VAR_TYYP_ID, ART_G_ID, ART_SUB_ID, ART_VAR_REQUIRED FROM ART_VAR_USE "
                            "WHERE ART_VAR_USE_ID >= 100 ORDER BY 1")),
        (QList<QVariantList> { { 1, 1, QVariant(), 0 }, { 2, 1, 11, 0 } }));
}

// "Lisa mitu" of the quantities: the article list as the chooser, then the
// quantities asked once for every article it listed.
TEST_F(ArticleCard, SeveralArticlesAreAddedToAWarehouseFromTheArticleList)
{
    std::unique_ptr<TfmArtLaduKogused> quantities(
        TfmListBaas::NewList<TfmArtLaduKogused>(nullptr, &dm->trBaasAndmed, false, 0));
    quantities->edOmaLadu->setText(QStringLiteral("2"));
    // Filled inside the chooser's dialog and compared after it has closed, when all searches are
    // done.
    QMap<QString, QStringList> listed;
    // Two dialogs open one after the other, and the answers are used in the order queued: first
    // the chooser, then the question about quantities.
    boxes->answerModal([&](QDialog &window) {
        auto &chooser = dynamic_cast<TfmArtiklidLisaLaduKog &>(window);
        EXPECT_FALSE(chooser.btVeel->isVisibleTo(&chooser));
        // Reads the codes of all rows found, fetching the rest first so that RecordCount is the
        // full number.
        const auto codes = [&] {
            QStringList out;
            db::DataSet &ds = *chooser.GetDataSet();
            ds.FetchAll();
            for (int r = 0; r < ds.RecordCount(); ++r)
                out << ds.textAt(r, ds.FieldByName(QStringLiteral("ART_ID"))->Index(), false).trimmed();
            return out;
        };
        listed[QStringLiteral("all")] = codes();
        const struct {
            QLineEdit *edit;
            const char *text, *key;
        } filters[] = { { chooser.edYhik, "PK", "unit" }, { chooser.edBaasHind, ">10", "price" },
            { chooser.edCN8Kood, "73181491", "cn8" } };
        // Each field is cleared after its search; left filled, it would also narrow the next one.
        for (const auto &f : filters) {
            f.edit->setText(QString::fromLatin1(f.text));
            chooser.RunQuery(true);
            listed[QString::fromLatin1(f.key)] = codes();
            f.edit->clear();
        }
        // Leaves KRUVI45 alone in the list before everything listed is taken, so exactly one
        // article reaches the quantity question.
        chooser.edKood->setText(QStringLiteral("kruvi"));
        chooser.RunQuery(true);
        chooser.btLisaKoik->click();
    });
    boxes->answerModal([](QDialog &window) {
        auto &ask = dynamic_cast<TfmArtLaduKysiKogused &>(window);
        ask.edMinKogus->setText(QStringLiteral("3"));
        ask.btOkClick();
    });
    quantities->btLisaMituClick();
    // A service is never offered; the searches narrow the stocked ones.
    EXPECT_TRUE(listed[QStringLiteral("all")].contains(QStringLiteral("KRUVI45")));
    EXPECT_TRUE(listed[QStringLiteral("all")].contains(QStringLiteral("LAUD22")));
    EXPECT_FALSE(listed[QStringLiteral("all")].contains(QStringLiteral("TRANSP")));
    // The unit is stored as "pk" and found by "PK". Of the stocked articles only LAUD22, at 11.9,
    // costs more than 10.
    EXPECT_EQ(listed[QStringLiteral("unit")], QStringList { QStringLiteral("KRUVI45") });
    EXPECT_EQ(listed[QStringLiteral("price")], QStringList { QStringLiteral("LAUD22") });
    EXPECT_EQ(listed[QStringLiteral("cn8")], QStringList { QStringLiteral("KRUVI45") });
    // PRUSS50 is left out because the minimum-stock test puts a row for it in the same warehouse.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT ART_ID, MIN_KOGUS FROM ART_LADU_KOGUS WHERE OMA_LADU_ID = 2 AND ART_ID <> "
                  "'PRUSS50'")),
        (QList<QVariantList> { { "KRUVI45", 3 } }));
}

// Kept open, the card commits each save and tells the entry modules of a
// changed article; a new one is in no cache and is not told.
TEST_F(ArticleCard, KeptOpenTheCardCommitsEachSaveAndAnnouncesOnlyAChangedArticle)
{
    QList<QPair<int, QString>> told;
    const int listener = TPartnersModule::AddProgramPartnerListener([&](int kind, const QString &key) {
        told.append({ kind, key });
    });
    // The listener is registered for the whole program and writes to told, so it has to be removed
    // before told is destroyed.
    const auto unlisten = rtl::onScopeExit([&] { TPartnersModule::RemoveProgramPartnerListener(listener); });
    openCard("KRUVI45");
    card->cbSalvestamiselEiSulge->setChecked(true);
    // Ticking the box on the card also switches the list to staying open.
    EXPECT_TRUE(list->KeepOpen);
    articles->Edit();
    set(*articles, "SELGITUS_OMALE", QStringLiteral("tellida kastiga"));
    card->SaveData();
    // The test makes no commit before reading the note back, so it was the card that committed.
    EXPECT_EQ(rows(QStringLiteral("SELECT SELGITUS_OMALE FROM ARTIKKEL WHERE ART_ID = 'KRUVI45'")),
        (QList<QVariantList> { { "tellida kastiga" } }));
    // One save gives exactly one notice, with the code of the saved article.
    EXPECT_EQ(told, (QList<QPair<int, QString>> { { 9, QStringLiteral("KRUVI45") } }));

    told.clear();
    // A card takes the state of its row when it is built. The old one is closed, the data set is
    // put into insert and the new card starts on an empty article.
    card.reset();
    articles->Append();
    card = std::make_unique<TfmArtikkel>(list.get(), articles);
    card->SetArticleList(list.get());
    card->cbSalvestamiselEiSulge->setChecked(true);
    set(*articles, "ART_ID", QStringLiteral("NAEL70"));
    set(*articles, "NIMI", QStringLiteral("Kuumtsingitud nael 70 mm"));
    set(*articles, "LADUSTATUD", 1);
    card->SaveData();
    // After the save the card treats the article as an existing one, so a further save would be a
    // change to it.
    EXPECT_FALSE(card->NewRecord());
    EXPECT_TRUE(told.isEmpty());
    EXPECT_EQ(rows(QStringLiteral("SELECT NIMI FROM ARTIKKEL WHERE ART_ID = 'NAEL70'")),
        (QList<QVariantList> { { "Kuumtsingitud nael 70 mm" } }));
}

TEST_F(ArticleCard, ALongTextValueIsWrittenInItsEditor)
{
    openCard("TRANSP");
    db::DataSet &values = *card->ArtVarValuesGrid->DataSet();
    card->PageControl1->setCurrentWidget(card->ArtVarValuesGrid);
    // The row is filled by hand, as the type chooser would do it: the name is needed for the
    // editor's title and type 4 for the long text editor.
    values.Append();
    set(values, "ART_VAR_TYYP_ID", 3);
    set(values, "ART_VAR_TYYP_NIMI", QStringLiteral("Hooldus"));
    set(values, "ART_VAR_TYPE", 4);
    QString caption;
    boxes->answerModal([&](QDialog &editor) {
        caption = editor.windowTitle();
        auto &memo = dynamic_cast<TdlgDbMemoEdit &>(editor);
        memo.mmText->setPlainText(QStringLiteral("Kord aastas\nmäärida"));
        memo.btOK->click();
    });
    // Opens the editor on the row still being inserted. OK puts the text into the row, and the
    // posting is left to the test.
    card->EditVarValue();
    EXPECT_EQ(caption, QStringLiteral("Hooldus"));
    values.Post();
    card->SaveData();
    dm->trBaasAndmed.CommitRetaining();
    // The line break must survive on its way through the editor and the database.
    EXPECT_EQ(rows(QStringLiteral("SELECT ART_VAR_VALUE_4 FROM ART_VAR_VALUES WHERE ART_ID = 'TRANSP'")),
        (QList<QVariantList> { { QString::fromUtf8("Kord aastas\nmäärida") } }));
}

TEST_F(ArticleCard, MovingToAnotherArticleAsksWhatBecomesOfTheChange)
{
    QList<QPair<int, QString>> told;
    const int listener = TPartnersModule::AddProgramPartnerListener([&](int kind, const QString &key) {
        told.append({ kind, key });
    });
    const auto unlisten = rtl::onScopeExit([&] { TPartnersModule::RemoveProgramPartnerListener(listener); });
    openCard("LAUD22");
    const QString note = QStringLiteral("SELECT SELGITUS_OMALE FROM ARTIKKEL WHERE ART_ID = 'LAUD22'");
    // Leaves the row in edit mode without posting. This open change is what MoveRecord has to ask
    // about.
    const auto changeNote = [&](const char *text) {
        articles->Edit();
        set(*articles, "SELGITUS_OMALE", QString::fromLatin1(text));
    };
    // Cancel stays on the article with the change.
    changeNote("esimene");
    boxes->answer(ui::mrCancel);
    card->MoveRecord(TfmArtikkel::TMove::Next);
    // Cancel gives up the move, not the change: the list stays on LAUD22 and the row is still
    // being edited.
    EXPECT_EQ(list->CurrentArtId(), QStringLiteral("LAUD22"));
    EXPECT_TRUE(articles->Editing());
    // No drops it and moves.
    boxes->answer(ui::mrNo);
    card->MoveRecord(TfmArtikkel::TMove::First);
    EXPECT_FALSE(articles->Editing());
    // The table still has no note, so neither the cancelled move nor the dropped change wrote
    // anything.
    EXPECT_EQ(rows(note), (QList<QVariantList> { { QVariant() } }));
    // Yes saves, commits and tells the entry modules, then moves.
    ASSERT_TRUE(articles->Locate(QStringLiteral("ART_ID"), QStringLiteral("LAUD22")));
    // The move before went to the first article, so the test returned to LAUD22 before making the
    // second change.
    changeNote("teine");
    boxes->answer(ui::mrYes);
    card->MoveRecord(TfmArtikkel::TMove::Last);
    EXPECT_EQ(rows(note), (QList<QVariantList> { { "teine" } }));
    // One notice in all: the moves answered with Cancel and No must not announce anything.
    EXPECT_EQ(told, (QList<QPair<int, QString>> { { 9, QStringLiteral("LAUD22") } }));
    // RecNo counts from 0, so the last row is RecordCount less one.
    EXPECT_EQ(articles->RecNo(), articles->RecordCount() - 1);

    // A new article answered No is dropped, and nothing moves.
    card.reset();
    // The new row is appended with no card open, and the card built on it sees a new article from
    // the start.
    articles->Append();
    card = std::make_unique<TfmArtikkel>(list.get(), articles);
    set(*articles, "ART_ID", QStringLiteral("UUS1"));
    boxes->answer(ui::mrNo);
    card->MoveRecord(TfmArtikkel::TMove::First);
    EXPECT_EQ(articles->State(), db::DataSetState::Browse);
    // The first article was asked for, yet the list stands on its last row: dropping the new
    // article takes the place of the move.
    EXPECT_EQ(articles->RecNo(), articles->RecordCount() - 1);
}

TEST_F(ArticleCard, TheStockOfAServiceIsNotShown)
{
    openCard("TRANSP");
    card->ShowStock();
    // TRANSP is seeded with LADUSTATUD = 0. The card gives this message and needs no answer queued
    // for a stock window.
    EXPECT_EQ(boxes->last().text, QStringLiteral("Artikkel 'TRANSP' ei ole ladustatav"));
}

} // namespace artcard_test
