// The web-shop registers and the article web-shop document form on a real
// company database with scripted boxes: a payment method needs its bank
// account, only one order type is used by default, and a document file is
// chosen into the row, written into the web-shop documents folder before it
// opens when the copy there is missing or changed, and a link is handed to
// the desktop as it stands.

#include "common/dbcore/inifiles.h"
#include "common/masterdata/webshop.h"
#include "common/shell/inifiles.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/articles/artwshopdoc.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace webshopregstest
{
namespace
{

// Fixture over one small company database. The tests drive the datasets in `md->WebShop` and the
// document form directly, while every question the program puts to the user is met by an answer
// queued in `boxes` beforehand. A refusal is read as text through `errorOf`, so a test can check
// the wording and then carry on with the same row.
class WebShopRegisters : public companytest::MasterDataSuite<WebShopRegisters>
{
public:
    // The seeded rows are preconditions: POOD already holds the default flag that the order type
    // test collides with, and DOK1 is the article that gets the document.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("WREG"),
            .file = QStringLiteral("webshopregs.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('DOK1', 'Juhendiga toode', 'tk')",
                "INSERT INTO W_ORDER_TYPES (ORDER_TYPE, KASUTA_VAIKIMISI) VALUES ('POOD', 1)",
            } });
    }

protected:
    void SetUp() override
    {
        // The scripted boxes are in place before the base opens the database, so a question raised
        // during opening already goes to the script.
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    }
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        // An answer still queued means that a question the test expected was never asked. The
        // count is taken after the base's teardown, as closing may still use answers, and before
        // `boxes` is released.
        EXPECT_EQ((*boxes)->pendingAnswers(), 0U) << "answers left unused";
        boxes.reset();
    }
    void opened() override
    {
        MasterDataSuite::opened();
        // The globals take their pointers only after the base has opened, and `closing` clears
        // them before the base closes, so they never outlast the modules they point to.
        dmTolvarMainData = dm.get();
        dmLaduMainData = md.get();
    }
    void closing() override
    {
        dmLaduMainData = nullptr;
        dmTolvarMainData = nullptr;
        MasterDataSuite::closing();
    }
    ui::ScriptedUiService &script() const { return **boxes; }
    // Turns the two handled exception types into their message and a clean run into "no error", so
    // success and refusal compare as plain strings. An exception of another type passes through
    // and fails the test.
    static QString errorOf(const std::function<void()> &run)
    {
        try {
            run();
        } catch (const EAppError &e) {
            return e.message();
        } catch (const db::DbError &e) {
            return e.userText();
        }
        return QStringLiteral("no error");
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
};

TEST_F(WebShopRegisters, APaymentMethodIsNotSavedWithoutABankAccount)
{
    db::Query &methods = md->WebShop->quVeebiPoeMakseViisid;
    methods.Open();
    methods.Append();
    methods.FieldByName(QStringLiteral("PAYMENT_METHODS_ID"))->setAsString(QStringLiteral("LINK"));
    methods.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("Pangalink"));
    // Only the end of the message is compared, so text put in front of it does not matter.
    EXPECT_TRUE(
        errorOf([&] { methods.Post(); }).endsWith(QStringLiteral("Väli \"Pangakonto\" peab olema täidetud")));
    // A refused Post must leave the new row open, since the account is filled in on that same row
    // and posted again.
    ASSERT_TRUE(methods.Editing());
    methods.FieldByName(QStringLiteral("PKONTO_ID"))->setAsInteger(1);
    methods.Post();
    EXPECT_EQ(
        pendingValue(QStringLiteral("SELECT PKONTO_ID FROM W_PAYMENT_METHODS WHERE PAYMENT_METHODS_ID = "
                                    "'LINK'"))
            .toInt(),
        1);
    methods.Close();
}

TEST_F(WebShopRegisters, OnlyOneOrderTypeIsUsedByDefault)
{
    db::Query &types = md->WebShop->quVeebiPoeTehinguLiigid;
    types.Open();
    // Saves a type by its code: an existing row is edited, an unknown code is appended.
    const auto save = [&](const char *code, int byDefault) {
        return errorOf([&] {
            if (types.Locate(QStringLiteral("ORDER_TYPE"), QLatin1String(code)))
                types.Edit();
            else {
                types.Append();
                types.FieldByName(QStringLiteral("ORDER_TYPE"))->setAsString(QLatin1String(code));
            }
            types.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->setAsInteger(byDefault);
            types.Post();
        });
    };
    const QString refused = QStringLiteral("Vaikimisi kasutatav veebipoe tehinguliik on juba olemas (POOD). "
                                           "Vaikimisi saab kasutada ainult üht tehinguliiki.");
    // HULGI is new and asks for the flag while POOD has it, and the message must name the holder.
    EXPECT_EQ(save("HULGI", 1), refused);
    // Drops the refused row, so the next save appends HULGI afresh.
    types.Cancel();
    EXPECT_EQ(save("HULGI", 0), QStringLiteral("no error"));
    // The default row itself may be saved again, and given up for another.
    EXPECT_EQ(save("POOD", 1), QStringLiteral("no error"));
    // POOD has to give up the flag first. The flags of POOD/HULGI go from 1/0 to 0/0 and then 0/1,
    // so there are never two defaults.
    EXPECT_EQ(save("POOD", 0), QStringLiteral("no error"));
    EXPECT_EQ(save("HULGI", 1), QStringLiteral("no error"));
    // LIST joins all matching codes, so a second default would show up in the result.
    EXPECT_EQ(
        pendingValue(QStringLiteral("SELECT LIST(ORDER_TYPE) FROM W_ORDER_TYPES WHERE KASUTA_VAIKIMISI = 1"))
            .toString(),
        QStringLiteral("HULGI"));
    types.Close();
}

TEST_F(WebShopRegisters, AStoredFileIsWrittenOutBeforeItOpensAndALinkIsHandedOverAsItIs)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString docDir = temp.filePath(QStringLiteral("veebipood"));
    ASSERT_TRUE(QDir().mkpath(docDir));
    // The source lies outside the documents folder, so choosing it does not already put a copy
    // where the form looks.
    ASSERT_TRUE(QDir().mkpath(temp.filePath(QStringLiteral("mujal"))));
    TUTF8IniFile(dm->GetCompanyIniFileName())
        .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, docDir);
    const QString source = temp.filePath(QStringLiteral("mujal/juhend.pdf"));
    {
        // The block closes the file before its modification time is read, so later writing cannot
        // shift it.
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 juhend");
    }
    const QDateTime sourceTime = QFileInfo(source).lastModified();

    db::Query &docs = md->WebShop->quArtWShopDoc;
    docs.ParamByName(QStringLiteral("ART_ID")).setAsString(QStringLiteral("DOK1"));
    docs.ParamByName(QStringLiteral("BAAS_ART_ID")).Clear();
    docs.Open();
    TfmArtWShopDoc form(nullptr, true, &docs);
    docs.FieldByName(QStringLiteral("ART_ID"))->setAsString(QStringLiteral("DOK1"));

    // Chosen from any folder: kept by its name, its bytes in the row.
    script().answerFile(source);
    form.btChooseFileClick();
    EXPECT_EQ(docs.FieldByName(QStringLiteral("FILE_TYPE"))->AsInteger(), 0);
    EXPECT_EQ(docs.FieldByName(QStringLiteral("FILE_NAME"))->AsString(), QStringLiteral("juhend.pdf"));
    EXPECT_EQ(docs.FieldByName(QStringLiteral("FILE_BIN"))->AsBytes(), QByteArray("%PDF-1.4 juhend"));
    // The row keeps the source's modification time, and the later steps decide by it whether a
    // copy is current.
    EXPECT_EQ(docs.FieldByName(QStringLiteral("FILE_TIMESTAMP"))->Value().toDateTime(), sourceTime);
    // The path comes from the documents folder and the stored name, not from the folder the file
    // was picked in.
    EXPECT_EQ(form.FullPath(), docDir + QStringLiteral("/juhend.pdf"));
    docs.Post();

    // No copy in the documents folder: asked where to write it, proposing
    // the stored name, then opened.
    const QString copy = docDir + QStringLiteral("/juhend.pdf");
    script().answerFile(copy);
    form.btOpenDocClick();
    ASSERT_TRUE(script().last().call == ui::ScriptedUiService::Call::Open);
    // The last entry is the opening itself, so the save question is the one before it.
    const auto &asked = script().shown().at(script().shown().size() - 2);
    EXPECT_TRUE(asked.save);
    EXPECT_EQ(asked.value, QStringLiteral("juhend.pdf"));
    EXPECT_EQ(script().opened(), QStringList { copy });
    QFile written(copy);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("%PDF-1.4 juhend"));
    written.close();
    // The copy carries the stored time rather than the time of writing, otherwise the next opening
    // would take it for changed.
    EXPECT_EQ(QFileInfo(copy).lastModified(), sourceTime);

    // The copy of the stored time opens as it is.
    script().clearShown();
    form.btOpenDocClick();
    // The single entry is the opening, so no file question came first.
    EXPECT_EQ(script().shown().size(), 1U);
    EXPECT_EQ(script().opened(), QStringList { copy });

    // A changed copy asks again; cancelled, nothing opens.
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Only the time moves, by one hour, and the bytes stay the same: a differing time alone
        // makes the copy count as changed.
        ASSERT_TRUE(file.setFileTime(sourceTime.addSecs(3600), QFileDevice::FileModificationTime));
    }
    script().clearShown();
    script().cancelFile();
    form.btOpenDocClick();
    EXPECT_TRUE(script().opened().isEmpty());

    // "X" takes the bytes away.
    form.btClearFileBinClick();
    EXPECT_TRUE(docs.FieldByName(QStringLiteral("FILE_BIN"))->IsNull());
    // Undoes the clearing, so the row has its bytes again and the empty FILE_BIN checked below
    // comes from saving it as a link.
    docs.Cancel();

    // A link is handed over as a link and keeps no bytes.
    docs.Edit();
    // Type 1 is a link, where the chosen file above got type 0.
    docs.FieldByName(QStringLiteral("FILE_TYPE"))->setAsInteger(1);
    docs.FieldByName(QStringLiteral("FILE_NAME"))->setText(QStringLiteral("https://pood.ee/juhend"));
    docs.Post();
    const int id = docs.FieldByName(QStringLiteral("ITEM_INFO_FILES_ID"))->AsInteger();
    EXPECT_TRUE(pendingValue(
        QStringLiteral("SELECT FILE_BIN FROM ITEM_INFO_FILES WHERE ITEM_INFO_FILES_ID = %1").arg(id))
                    .isNull());
    script().clearShown();
    form.btOpenDocClick();
    // The address arrives unchanged, with no documents folder put in front of it.
    EXPECT_EQ(script().opened(), QStringList { QStringLiteral("https://pood.ee/juhend") });
    docs.Close();
}

} // namespace
} // namespace webshopregstest
