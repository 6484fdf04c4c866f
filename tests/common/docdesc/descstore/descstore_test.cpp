#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/printdata/descstorage.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace descstore_test
{

QByteArray PostingBytes(const QString &name, const QString &comment)
{
    ContDesc desc;
    desc.Name = name;
    desc.Comment = comment;
    desc.Groups.Insert(new ContVarGroup(HeaderGroupName), -1);
    return desc.SaveToBytes();
}

QByteArray FormBytes(const QString &caption)
{
    LDokForm form;
    form.Caption = caption;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    form.SaveToStream(buffer);
    return bytes;
}

TDescRow Values(
    const QString &name, const QByteArray &content, qint32 dokKlass = 0, const QString &kplaan = {})
{
    TDescRow row;
    row.Name = name;
    row.Content = content;
    row.DokKlass = dokKlass;
    row.KplaanId = kplaan;
    return row;
}

class DescStore : public companytest::CompanySuite<DescStore>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("DST"), .file = QStringLiteral("dst.fdb") });
    }

protected:
    void opened() override
    {
        dm->UserIsAdmin = true;
        storage = std::make_unique<TDescStorage>();
    }
    void closing() override { storage.reset(); }

    QVariant stored(TDescPlace place, TDescKind kind, qint32 id, const QString &column)
    {
        const TDescTable &t = DescTable(kind);
        const QString sql
            = QStringLiteral("select %1 from %2 where %3 = %4").arg(column, t.Table, t.IdColumn).arg(id);
        if (place == TDescPlace::Company) return value(sql);
        db::Transaction tr(&dm->dbMainData);
        db::SqlStatement q(&tr);
        tr.StartTransaction();
        q.setSQL(sql);
        q.ExecQuery();
        QVariant v = q.Eof() ? QVariant() : q.Value(0);
        q.Close();
        tr.Commit();
        return v;
    }

    std::unique_ptr<TDescStorage> storage;
};

// Every kind in both databases: a row read into a keeper points it there,
// a save through the keeper writes name and content and keeps the row
// it replaced in the history, and the history row opens under the live id.
TEST_F(DescStore, RowsOfEveryKindAndPlaceReadSaveAndKeepTheirHistory)
{
    struct Case {
        TDescKind kind;
        TDescPlace place;
        qint32 dokKlass;
        QString kplaan;
    };
    const Case cases[] = {
        { TDescKind::Posting, TDescPlace::Company, 0, {} },
        { TDescKind::Posting, TDescPlace::Common, 0, QStringLiteral("EE") },
        { TDescKind::ScreenForm, TDescPlace::Company, 2, {} },
        { TDescKind::ScreenForm, TDescPlace::Common, 1, {} },
        { TDescKind::PrintForm, TDescPlace::Company, 3, {} },
        { TDescKind::PrintForm, TDescPlace::Common, 9, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            DescTable(c.kind).Table.toStdString() + (c.place == TDescPlace::Common ? " common" : " company"));
        const QByteArray first = QByteArray::fromHex("0100ff") + QByteArrayLiteral("esimene");
        const qint32 id = storage->InsertRow(
            c.kind, c.place, Values(QStringLiteral("Esimene"), first, c.dokKlass, c.kplaan));

        TStorageKeeper keeper = TStorageKeeper::ForScreenForms();
        keeper.FileName = QStringLiteral("vana.eff");
        const auto row = storage->LoadRow(keeper, c.kind, c.place, id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Content, first);
        EXPECT_EQ(row->Name, QStringLiteral("Esimene"));
        EXPECT_EQ(row->DokKlass, c.dokKlass);
        EXPECT_EQ(row->KplaanId, c.kplaan);
        EXPECT_EQ(keeper.FileName, QString());
        EXPECT_EQ(keeper.RecordId, id);
        EXPECT_EQ(keeper.CompanyCode, c.place == TDescPlace::Company ? QStringLiteral("DST") : QString());

        const QByteArray second = QByteArrayLiteral("teine sisu");
        ASSERT_EQ(storage->Save(keeper, c.kind, Values(QStringLiteral("Teine"), second, 0, c.kplaan)),
            TDescSaveStatus::Saved);
        EXPECT_EQ(
            stored(c.place, c.kind, id, DescTable(c.kind).NameColumn).toString(), QStringLiteral("Teine"));
        EXPECT_EQ(stored(c.place, c.kind, id, DescTable(c.kind).ContentColumn).toByteArray(), second);
        if (DescTable(c.kind).HasClass) {
            EXPECT_EQ(stored(c.place, c.kind, id, QStringLiteral("DOK_KLASS")).toInt(), c.dokKlass)
                << "a save keeps the class";
        }

        const TDescTable &t = DescTable(c.kind);
        const qint32 historyId = stored(c.place, c.kind, id,
            QStringLiteral("(select max(%1) from %2 h where h.%3 = %4.%3)")
                .arg(t.HistoryIdColumn, t.HistoryTable, t.IdColumn, t.Table))
                                     .toInt();
        ASSERT_GT(historyId, 0);
        TStorageKeeper old = TStorageKeeper::ForScreenForms();
        const auto before = storage->LoadRow(old, c.kind, c.place, id, historyId, c.dokKlass);
        ASSERT_TRUE(before);
        EXPECT_EQ(before->Content, first);
        EXPECT_EQ(before->Name, QStringLiteral("Esimene"));
        EXPECT_EQ(before->KplaanId, c.kplaan) << "the chart kind is the live row's";
        EXPECT_EQ(old.RecordId, id) << "a history row keeps the live row's id";
        // Saving what was opened from the history writes the live row, whose
        // stamp the keeper holds.
        EXPECT_EQ(storage->Save(old, c.kind, Values(QStringLiteral("Taastatud"), first, 0, c.kplaan)),
            TDescSaveStatus::Saved);
        EXPECT_EQ(stored(c.place, c.kind, id, t.ContentColumn).toByteArray(), first);
    }
}

TEST_F(DescStore, MissingRowsAndOtherClassesAreNotRead)
{
    const qint32 id = storage->InsertRow(TDescKind::ScreenForm, TDescPlace::Company, Values("Kassa", "x", 1));
    TStorageKeeper keeper = TStorageKeeper::ForScreenForms();
    keeper.FileName = QStringLiteral("jääb.eff");
    EXPECT_FALSE(storage->LoadRow(keeper, TDescKind::ScreenForm, TDescPlace::Company, id, 0, 2));
    EXPECT_FALSE(storage->LoadRow(keeper, TDescKind::ScreenForm, TDescPlace::Company, id + 1000));
    EXPECT_FALSE(storage->LoadRow(keeper, TDescKind::ScreenForm, TDescPlace::Company, id, 999999));
    EXPECT_EQ(keeper.FileName, QStringLiteral("jääb.eff"));
    EXPECT_EQ(keeper.RecordId, -1);
    EXPECT_TRUE(storage->LoadRow(keeper, TDescKind::ScreenForm, TDescPlace::Company, id, 0, 1));
}

// Two windows on one row: the second save finds the row changed since it
// read it and writes nothing until told to overwrite.
TEST_F(DescStore, ASaveNeverSilentlyOverwritesAnotherWindowsSave)
{
    for (TDescPlace place : { TDescPlace::Company, TDescPlace::Common }) {
        const qint32 id
            = storage->InsertRow(TDescKind::Posting, place, Values("Müük", PostingBytes("Müük", "algne")));
        TStorageKeeper first = TStorageKeeper::ForPostingDescs();
        TStorageKeeper second = TStorageKeeper::ForPostingDescs();
        ASSERT_TRUE(storage->LoadRow(first, TDescKind::Posting, place, id));
        ASSERT_TRUE(storage->LoadRow(second, TDescKind::Posting, place, id));

        const QByteArray a = PostingBytes("Müük", "esimene aken");
        const QByteArray b = PostingBytes("Müük", "teine aken");
        ASSERT_EQ(storage->Save(first, TDescKind::Posting, Values("Müük", a)), TDescSaveStatus::Saved);
        const TStorageKeeper secondBefore = second;
        EXPECT_EQ(
            storage->Save(second, TDescKind::Posting, Values("Müük", b)), TDescSaveStatus::ChangedSinceRead);
        EXPECT_EQ(stored(place, TDescKind::Posting, id, "KONT_SISU").toByteArray(), a);
        EXPECT_EQ(second.Stamp, secondBefore.Stamp);

        // The first window saves again over its own save without a question.
        ASSERT_EQ(storage->Save(first, TDescKind::Posting, Values("Müük", a + "x")), TDescSaveStatus::Saved);

        TDescSaveOptions overwrite;
        overwrite.Overwrite = true;
        EXPECT_EQ(
            storage->Save(second, TDescKind::Posting, Values("Müük", b), overwrite), TDescSaveStatus::Saved);
        EXPECT_EQ(stored(place, TDescKind::Posting, id, "KONT_SISU").toByteArray(), b);
        EXPECT_EQ(
            storage->Save(first, TDescKind::Posting, Values("Müük", a)), TDescSaveStatus::ChangedSinceRead);
        EXPECT_EQ(stored(place, TDescKind::Posting, id, "KONT_SISU").toByteArray(), b);
    }
}

// A save that is refused or fails shows why (a status with its text, or the
// database error) and leaves the keeper, the row and the other rows as they were.
TEST_F(DescStore, ARefusedOrFailedSaveChangesNothing)
{
    const qint32 common
        = storage->InsertRow(TDescKind::PrintForm, TDescPlace::Common, Values("Arve", "yld", 2));
    const qint32 own
        = storage->InsertRow(TDescKind::PrintForm, TDescPlace::Company, Values("Arve", "oma", 2));
    const qint32 other
        = storage->InsertRow(TDescKind::PrintForm, TDescPlace::Company, Values("Saateleht", "muu", 2));

    TStorageKeeper keeper = TStorageKeeper::ForPrintForms(QStringLiteral("ldk"));
    ASSERT_TRUE(storage->LoadRow(keeper, TDescKind::PrintForm, TDescPlace::Company, own));
    const TStorageKeeper before = keeper;
    const auto unchanged = [&] {
        EXPECT_EQ(keeper.RecordId, before.RecordId);
        EXPECT_EQ(keeper.CompanyCode, before.CompanyCode);
        EXPECT_EQ(keeper.FileName, before.FileName);
        EXPECT_EQ(keeper.Stamp, before.Stamp);
        EXPECT_EQ(stored(TDescPlace::Company, TDescKind::PrintForm, own, "VORM_SISU").toByteArray(),
            QByteArray("oma"));
        EXPECT_EQ(stored(TDescPlace::Company, TDescKind::PrintForm, other, "VORM_SISU").toByteArray(),
            QByteArray("muu"));
        EXPECT_EQ(stored(TDescPlace::Common, TDescKind::PrintForm, common, "VORM_SISU").toByteArray(),
            QByteArray("yld"));
    };

    // "Salvesta nimega" into another company row whose name is another description's.
    TDescSaveOptions named;
    named.ExpectedName = QStringLiteral(" Arve ");
    EXPECT_EQ(storage->SaveRow(
                  keeper, TDescKind::PrintForm, TDescPlace::Company, other, Values("Arve", "uus"), named),
        TDescSaveStatus::NameDiffers);
    unchanged();
    EXPECT_EQ(storage->SaveRow(
                  keeper, TDescKind::PrintForm, TDescPlace::Company, other + 5000, Values("Arve", "uus")),
        TDescSaveStatus::NoRow);
    unchanged();

    dm->UserIsAdmin = false;
    EXPECT_EQ(
        storage->SaveRow(keeper, TDescKind::PrintForm, TDescPlace::Common, common, Values("Arve", "uus")),
        TDescSaveStatus::CommonNotAllowed);
    EXPECT_THROW(
        storage->InsertRow(TDescKind::PrintForm, TDescPlace::Common, Values("Arve", "uus", 2)), EAppError);
    unchanged();
    dm->UserIsAdmin = true;

    // The database refuses a name longer than its column: the error reaches
    // the caller with what was being done.
    try {
        storage->Save(keeper, TDescKind::PrintForm, Values(QString(150, QLatin1Char('N')), "uus"));
        ADD_FAILURE() << "no error";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kirjelduse salvestamine andmebaasi: ")))
            << e.message().toStdString();
    }
    unchanged();

    // Deleted meanwhile.
    companySql(QStringLiteral("delete from TRYKIVORMID where VORM_ID = %1").arg(own));
    EXPECT_EQ(storage->Save(keeper, TDescKind::PrintForm, Values("Arve", "uus")), TDescSaveStatus::NoRow);
    EXPECT_EQ(keeper.RecordId, own);
    EXPECT_EQ(keeper.Stamp, before.Stamp);
}

TEST_F(DescStore, SaveGoesToTheKeepersPlace)
{
    TStorageKeeper keeper = TStorageKeeper::ForPostingDescs();
    EXPECT_EQ(storage->Save(keeper, TDescKind::Posting, Values("X", "x")), TDescSaveStatus::NoLocation);

    const qint32 id = storage->InsertRow(TDescKind::Posting, TDescPlace::Company, Values("X", "x"));
    ASSERT_TRUE(storage->LoadRow(keeper, TDescKind::Posting, TDescPlace::Company, id));
    keeper.CompanyCode = QStringLiteral("MUU");
    EXPECT_EQ(storage->Save(keeper, TDescKind::Posting, Values("X", "y")), TDescSaveStatus::OtherCompany);
    EXPECT_EQ(
        stored(TDescPlace::Company, TDescKind::Posting, id, "KONT_SISU").toByteArray(), QByteArray("x"));
    keeper.CompanyCode = QStringLiteral(" DST ");
    EXPECT_EQ(storage->Save(keeper, TDescKind::Posting, Values("X", "y")), TDescSaveStatus::Saved);

    const QStringList texts = {
        DescSaveStatusText(TDescSaveStatus::NoLocation, TDescKind::Posting),
        DescSaveStatusText(TDescSaveStatus::CommonNotAllowed, TDescKind::ScreenForm),
        DescSaveStatusText(TDescSaveStatus::NoRow, TDescKind::Posting),
        DescSaveStatusText(TDescSaveStatus::NoRow, TDescKind::PrintForm),
        DescSaveStatusText(TDescSaveStatus::NameDiffers, TDescKind::Posting),
        DescSaveStatusText(TDescSaveStatus::NameDiffers, TDescKind::ScreenForm),
    };
    EXPECT_EQ(texts,
        QStringList({ "Ei tea kuhu salvestada.\nKasuta \"Salvesta nimega\" menüüvalikut",
            "Keskbaasi salvestamine keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut",
            "Ei leia sobivat konteeringut andmebaasis", "Ei leia sobivat kirjeldust andmebaasis",
            "Konteeringu nimi ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?",
            "Nimi ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?" }));
}

// A copy of a common row: a new company row, the name trimmed, the content
// byte for byte, the class asked for or the common one; the common row stays.
TEST_F(DescStore, ACopyOfACommonRowIsANewCompanyRow)
{
    const QByteArray content("\x00\x01sisu\xff", 7);
    const qint32 common
        = storage->InsertRow(TDescKind::ScreenForm, TDescPlace::Common, Values("  Müügiarve ", content, 1));
    const auto first = storage->CopyCommonToCompany(TDescKind::ScreenForm, common, 2);
    const auto second = storage->CopyCommonToCompany(TDescKind::ScreenForm, common);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    TStorageKeeper keeper = TStorageKeeper::ForScreenForms();
    const auto a = storage->ReadRow(TDescKind::ScreenForm, TDescPlace::Company, *first);
    const auto b = storage->ReadRow(TDescKind::ScreenForm, TDescPlace::Company, *second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Name, QStringLiteral("Müügiarve"));
    EXPECT_EQ(a->Content, content);
    EXPECT_EQ(a->DokKlass, 2);
    EXPECT_EQ(b->DokKlass, 1);
    EXPECT_EQ(stored(TDescPlace::Common, TDescKind::ScreenForm, common, "VORM_NIMI").toString(),
        QStringLiteral("  Müügiarve "));
    EXPECT_FALSE(storage->CopyCommonToCompany(TDescKind::Posting, 987654));
}

// The typed loads read the description whole before the keeper moves; a
// damaged stream raises its own error and leaves the keeper.
TEST_F(DescStore, TypedLoadsMoveTheKeeperOnlyForAWholeDescription)
{
    const qint32 good = storage->InsertRow(TDescKind::Posting, TDescPlace::Common,
        Values("Ost", PostingBytes("Ost", "kommentaar"), 0, QStringLiteral("EE")));
    const qint32 bad = storage->InsertRow(
        TDescKind::Posting, TDescPlace::Company, Values("Katki", QByteArray("\x07\x00\x00\x00VER$", 8)));
    const qint32 form = storage->InsertRow(
        TDescKind::ScreenForm, TDescPlace::Company, Values("Ladu", FormBytes("Laoarve"), 2));

    TStorageKeeper keeper = TStorageKeeper::ForPostingDescs();
    ContDesc desc;
    QString kplaan;
    ASSERT_TRUE(storage->LoadPostingDesc(keeper, desc, TDescPlace::Common, good, 0, &kplaan));
    EXPECT_EQ(desc.Comment, QStringLiteral("kommentaar"));
    EXPECT_EQ(desc.KontId, good);
    EXPECT_EQ(desc.KontOma, 1);
    EXPECT_EQ(kplaan, QStringLiteral("EE"));
    EXPECT_EQ(keeper.RecordId, good);

    EXPECT_ANY_THROW(storage->LoadPostingDesc(keeper, desc, TDescPlace::Company, bad));
    EXPECT_EQ(keeper.RecordId, good);
    EXPECT_EQ(keeper.CompanyCode, QString());

    TStorageKeeper formKeeper = TStorageKeeper::ForScreenForms();
    LDokForm ldok;
    EXPECT_FALSE(storage->LoadScreenForm(formKeeper, ldok, TDescPlace::Company, form, 1));
    ASSERT_TRUE(storage->LoadScreenForm(formKeeper, ldok, TDescPlace::Company, form, 2));
    EXPECT_EQ(ldok.Caption, QStringLiteral("Laoarve"));
    EXPECT_EQ(formKeeper.RecordId, form);
}

// Files: the same guard against another window's save, a write that fails
// leaves the old file whole, and a read error names the file.
TEST_F(DescStore, FilesAreGuardedAndWrittenWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("myyk.tolvarc"));
    WriteDescFile(path, "algne");

    TStorageKeeper first = TStorageKeeper::ForPostingDescs();
    TStorageKeeper second = TStorageKeeper::ForPostingDescs();
    first.CompanyCode = QStringLiteral("DST");
    first.RecordId = 7;
    EXPECT_EQ(LoadFile(first, path), QByteArray("algne"));
    EXPECT_EQ(first.RecordId, -1);
    EXPECT_EQ(first.CompanyCode, QStringLiteral("DST")) << "a file keeps the company code";
    LoadFile(second, path);

    EXPECT_EQ(SaveFile(first, "esimene"), TDescSaveStatus::Saved);
    EXPECT_EQ(
        storage->Save(second, TDescKind::Posting, Values("X", "teine")), TDescSaveStatus::ChangedSinceRead);
    EXPECT_EQ(ReadDescFile(path), QByteArray("esimene"));
    TDescSaveOptions overwrite;
    overwrite.Overwrite = true;
    EXPECT_EQ(SaveFile(second, "teine", overwrite), TDescSaveStatus::Saved);
    EXPECT_EQ(ReadDescFile(path), QByteArray("teine"));

    TStorageKeeper missing = TStorageKeeper::ForPostingDescs();
    missing.FileName = dir.filePath(QStringLiteral("puudub/kaust/x.tolvarc"));
    EXPECT_THROW(SaveFile(missing, "x"), EAppError);
    try {
        ReadDescFile(missing.FileName);
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_TRUE(e.message().contains(missing.FileName));
    }
}

// The file dialog: the folder of the present file (up to its last
// separator) with the file proposed; a confirmed file drops the row id and
// the stamp but keeps the company code; a cancelled one changes nothing.
class DescStoreFiles : public ui::ScriptedUiService
{
public:
    ui::FileChoice chooseFile(const ui::FileRequest &request) override
    {
        requests.push_back(request);
        return ScriptedUiService::chooseFile(request);
    }
    std::vector<ui::FileRequest> requests;
};

TEST(DescStoreKeeper, LocationAndFileDialog)
{
    struct LocationCase {
        QString fileName;
        qint32 recordId;
        bool has;
    };
    for (const LocationCase &c : { LocationCase { "", -1, false }, LocationCase { "   ", -1, false },
             LocationCase { "", 0, true }, LocationCase { " a.eff ", -1, true } }) {
        TStorageKeeper k = TStorageKeeper::ForScreenForms();
        k.FileName = c.fileName;
        k.RecordId = c.recordId;
        EXPECT_EQ(k.HasLocation(), c.has) << '"' << c.fileName.toStdString() << "\" " << c.recordId;
    }

    ui::ScopedService<DescStoreFiles> files;
    TStorageKeeper k = TStorageKeeper::ForScreenForms();
    EXPECT_EQ(k.DefaultExt, QStringLiteral("eff"));
    k.RecordId = 12;
    k.CompanyCode = QStringLiteral("DST");
    k.Stamp = "s";
    k.FileName = QStringLiteral("C:\\forms\\sales.eff");
    files->cancelFile();
    EXPECT_FALSE(k.AskFileName());
    EXPECT_EQ(k.RecordId, 12);
    EXPECT_EQ(k.Stamp, QByteArray("s"));
    ASSERT_EQ(files->requests.size(), 1u);
    EXPECT_EQ(files->requests[0].folder, QStringLiteral("C:\\forms\\"));
    EXPECT_EQ(files->requests[0].fileName, QStringLiteral("C:\\forms\\sales.eff"));
    EXPECT_EQ(
        files->requests[0].filter, QStringLiteral("Ekraanivormi failid (*.eff)|*.eff|Kõik failid (*.*)|*.*"));
    EXPECT_EQ(files->requests[0].defaultExt, QStringLiteral("eff"));
    EXPECT_FALSE(files->requests[0].overwritePrompt);

    k.FileName = QStringLiteral("sales.eff");
    files->answerFile(QStringLiteral("/tmp/uus.eff"));
    EXPECT_TRUE(k.AskFileName());
    EXPECT_EQ(files->requests[1].folder, QString());
    EXPECT_EQ(k.FileName, QStringLiteral("/tmp/uus.eff"));
    EXPECT_EQ(k.RecordId, -1);
    EXPECT_EQ(k.CompanyCode, QStringLiteral("DST"));
    EXPECT_TRUE(k.Stamp.isEmpty());
    EXPECT_TRUE(k.HasLocation());

    EXPECT_EQ(TStorageKeeper::ForPrintForms(QStringLiteral("ldk")).Filter,
        QStringLiteral("Trükivormi failid (*.ldk)|*.ldk|Kõik failid (*.*)|*.*"));
    EXPECT_EQ(TStorageKeeper::ForPostingDescs().Filter,
        QStringLiteral("Konteeringu failid (*.tolvarc)|*.tolvarc|Kõik failid (*.*)|*.*"));
}

} // namespace descstore_test
