/*
 * Checks the import library host against real shared objects. Open gets a file name, the library's
 * bytes, their stored hash and a folder, and either refuses with an exact message or leaves the
 * exports bound; Start, the find and read calls and Finish then run one session. The fixture gives
 * its tests a folder and the bytes of the complete test library, so a refusal case varies just one
 * input. The session values expected here are worked out in testimportlib.c, so both must change
 * together. The last test calls the variable list's function table directly.
 */
#include "common/desktop/importlibrary.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

// Builds the whole expected message, so the tests compare the full sentence and a reworded message
// in the class fails them.
QString libraryMessage(const char *text, const QString &name)
{
    return QString::fromUtf8(text).replace(QLatin1String("%s"), name);
}

// Follows symbolic links, and gives 0 when the path cannot be examined.
ino_t inodeOf(const QString &path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Lists the export pointers one by one; an export added to the contract has to be added here too,
// or a refused library could leave it bound unnoticed.
bool noExportBound(const TImportLibrary &library)
{
    return !library.Alusta && !library.TehinguTyypToetatud && !library.LeiaTehing && !library.LeiaGrupiRida
        && !library.AnnaMuutujad && !library.PuhastaMuutujateList && !library.KinnitaViimaneTehing
        && !library.SalvestaTehinguRida && !library.Lopeta;
}

// Hands back the pointer that went into the list, so a test can look at the same variable after
// the library has written to it through the list.
ContInpVar *addVariable(ContInputList<ContInpVar> &list, const char *name, qint32 type)
{
    auto *variable = new ContInpVar(QString::fromUtf8(name), type);
    list.Insert(variable, -1);
    return variable;
}

// Fixture for the tests that open a library. A failed assertion in SetUp keeps the test body from
// running, so the tests may rely on `full` holding bytes.
class ImportLibrary : public ::testing::Test
{
protected:
    void SetUp() override
    {
        full = testsupport::readAll(testsupport::builtFile("TEST_IMPORTLIB_FULL"));
        ASSERT_FALSE(full.isEmpty());
    }

    QString path(const char *name) const { return folder.filePath(QString::fromUtf8(name)); }

    testsupport::TempDir folder; // made closed to others, as the private folder is
    QByteArray full;
};

TEST(ImportLibraryHash, LowerCaseHexOfTheBytes)
{
    // The comparison is exact, so a hash in upper case would fail here although Open accepts one.
    EXPECT_EQ(ImportLibrarySha256(QByteArray("abc")),
        QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
}

// Every refusal loads nothing, binds nothing and says why in the box's
// words; a library whose bytes are not the stored ones is not even written.
TEST_F(ImportLibrary, RefusedLibrariesAreNeitherWrittenNorLoaded)
{
    const QByteArray noLopeta = testsupport::readAll(testsupport::builtFile("TEST_IMPORTLIB_NOLOPETA"));
    ASSERT_FALSE(noLopeta.isEmpty());
    QByteArray tampered = full;
    // Flips one bit in the middle and keeps the size, so only a check of the content can tell the
    // two apart. Writing to `tampered` detaches it from `full`, which stays as it was read.
    tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x01);
    const QByteArray notElf("this is no shared object");
    const char *checksum
        = "Imporditeegi '%s' kontrollsumma ei klapi andmebaasis hoitud kontrollsummaga, teeki ei "
          "avata!";
    const char *badName = "Vigane imporditeegi failinimi '%s'!";

    // One refusal: what goes into Open, and the message and file that must be left afterwards.
    struct Case {
        const char *what;
        QString fileName;
        QByteArray bin;
        QString hash;
        QString message;
        bool written; // the file is in the folder afterwards
    };
    const QString name = QStringLiteral("pank.so");
    // Refusals before writing name the library as it was given, those after writing name the full
    // path. That path has its links resolved, so the expected one must be canonical as well.
    const QString inFolder = QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/pank.so");
    // The rows with a bad name carry the right hash, so the name alone can be the cause. In the
    // last two rows name and hash are in order, which is why the file is written and the refusal
    // comes from loading or binding it.
    const Case cases[] = {
        { "bytes changed after hashing", name, tampered, ImportLibrarySha256(full),
            libraryMessage(checksum, name), false },
        { "hash of another library", name, full, ImportLibrarySha256(noLopeta),
            libraryMessage(checksum, name), false },
        { "no stored hash", name, full, QString(), libraryMessage(checksum, name), false },
        { "hash cut short", name, full, ImportLibrarySha256(full).left(63), libraryMessage(checksum, name),
            false },
        { "climbs out", QStringLiteral("../pank.so"), full, ImportLibrarySha256(full),
            libraryMessage(badName, QStringLiteral("../pank.so")), false },
        { "has a folder", QStringLiteral("alam/pank.so"), full, ImportLibrarySha256(full),
            libraryMessage(badName, QStringLiteral("alam/pank.so")), false },
        { "parent folder", QStringLiteral(".."), full, ImportLibrarySha256(full),
            libraryMessage(badName, QStringLiteral("..")), false },
        { "empty name", QString(), full, ImportLibrarySha256(full), libraryMessage(badName, QString()),
            false },
        { "no shared object", name, notElf, ImportLibrarySha256(notElf),
            libraryMessage("Ei saa imporditeeki '%s' avada!", inFolder), true },
        { "an export missing", name, noLopeta, ImportLibrarySha256(noLopeta),
            libraryMessage("'%s' ei ole sobiv imporditeek!", inFolder), true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The "no shared object" row leaves its file behind, and each row's check for a written
        // file needs to start without one.
        QFile::remove(path("pank.so"));
        TImportLibrary library;
        EXPECT_FALSE(library.Open(c.fileName, c.bin, c.hash, folder.path()));
        EXPECT_EQ(library.Error(), c.message);
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_TRUE(noExportBound(library));
        EXPECT_EQ(QFile::exists(path("pank.so")), c.written);
        // For "alam/pank.so" this shows that the subfolder was not created before the name was
        // refused.
        EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("alam"))));
    }
}

TEST_F(ImportLibrary, FolderOthersCanWriteToIsRefused)
{
    const QString open = folder.filePath(QStringLiteral("avatud"));
    ASSERT_EQ(::mkdir(QFile::encodeName(open).constData(), 0700), 0);
    // The mode given to mkdir is cut by the umask, that of chmod is not, so the write bits for
    // others are certain only after this call.
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString link = folder.filePath(QStringLiteral("viide"));
    // The link leads to the fixture's own folder, which Open accepts when named directly. What is
    // refused here is therefore the link itself.
    ASSERT_TRUE(QFile::link(folder.path(), link));

    // The last entry is a null string: with no folder given Open must refuse, not fall back to
    // some other place.
    for (const QString &where : { open, link, QString() }) {
        SCOPED_TRACE(qPrintable(where));
        TImportLibrary library;
        EXPECT_FALSE(library.Open(QStringLiteral("pank.so"), full, ImportLibrarySha256(full), where));
        EXPECT_EQ(library.Error(),
            libraryMessage(
                "Imporditeekide kaust '%s' ei ole kasutaja privaatne kaust, teeki ei avata!", where));
        EXPECT_FALSE(library.IsLoaded());
    }
    EXPECT_FALSE(QFile::exists(open + QStringLiteral("/pank.so")));
}

// A file under the library's name that is not the stored library (left
// over from an older version, or put there) is replaced before loading; the
// stored one is loaded from where it already is.
TEST_F(ImportLibrary, StaleFileIsReplacedAndCurrentOneKept)
{
    testsupport::writeAll(path("pank.so"), QByteArray("an older library"));
    const QString hash = ImportLibrarySha256(full).toUpper(); // as a hand-typed hash might be
    {
        // The block ends this object's life before the second one opens the same file.
        TImportLibrary library;
        ASSERT_TRUE(library.Open(QStringLiteral("pank.so"), full, hash, folder.path()))
            << qPrintable(library.Error());
        EXPECT_EQ(library.LibraryPath(), QFileInfo(path("pank.so")).canonicalFilePath());
        EXPECT_EQ(testsupport::readAll(path("pank.so")), full);
        EXPECT_EQ(
            QFileInfo(path("pank.so")).permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther),
            0);
    }
    // A new file moved over the old one would have another inode number, so an equal number after
    // the second Open shows that the current file stayed in place.
    const ino_t written = inodeOf(path("pank.so"));
    TImportLibrary again;
    ASSERT_TRUE(again.Open(QStringLiteral("pank.so"), full, hash, folder.path()))
        << qPrintable(again.Error());
    EXPECT_EQ(inodeOf(path("pank.so")), written);
}

TEST(ImportLibraryFolderOfUser, PrivateFolderInTheRuntimeFolder)
{
    testsupport::TempDir runtime;
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    // qgetenv gives an empty array both for an unset variable and for an empty one, so this flag
    // is needed to restore the right state. The variable is put back before the first check, so a
    // failing check cannot leave it changed for later tests.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString made = ImportLibraryFolder();
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", saved);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    EXPECT_EQ(made, QFileInfo(runtime.path()).canonicalFilePath() + QStringLiteral("/tolvar-imports"));
    struct stat st {
    };
    // lstat does not follow a link, so the mode checked is that of the folder's own entry.
    ASSERT_EQ(::lstat(QFile::encodeName(made).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// One session through the whole contract, with texts beyond Latin-1 both
// ways, typed values, and "no" answers whose upper bytes are set.
TEST_F(ImportLibrary, SessionThroughTheContract)
{
    TImportLibrary library;
    ASSERT_TRUE(library.Open(QStringLiteral("pank.so"), full, ImportLibrarySha256(full), folder.path()))
        << qPrintable(library.Error());
    // The search path names a folder with a pank.so that lacks Lopeta.
    ASSERT_NE(library.Lopeta, nullptr);

    // In and out: the folder goes in and the full name of the chosen file comes back. `kind` works
    // the same way, 2 in and 1 out.
    QString file = QStringLiteral("/home/raamat/impordid õ");
    int kind = 2;
    QString comment;
    const TolvarImportSession session = library.Start(file, kind, comment);
    ASSERT_NE(session, 0);
    EXPECT_EQ(file, QStringLiteral("/home/raamat/impordid õ/pangaväljavõte.txt"));
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(comment, QStringLiteral("Väljavõte € 1"));

    EXPECT_EQ(library.TypeSupport(session, QString()), TOLVAR_IMPORT_CAN_READ);
    EXPECT_EQ(
        library.TypeSupport(session, QStringLiteral("IDTT_SALDOINFO_EXT_ARVE_ID")), TOLVAR_IMPORT_CAN_WRITE);
    EXPECT_EQ(library.TypeSupport(session, QStringLiteral("MUU")), 0);

    ContInputList<ContInpVar> head;
    ContInpVar *text = addVariable(head, "SELGITUS", vtText);
    ContInpVar *count = addVariable(head, "KOGUS", vtInt);
    ContInpVar *date = addVariable(head, "KUUPAEV", vtDate);
    // The library offers this integer the text "pole arv", so it must end up without a value while
    // the other variables are filled.
    ContInpVar *bad = addVariable(head, "VIGANE", vtInt);
    ContInpVar *unknown = addVariable(head, "TUNDMATU", vtText);
    ContInputList<ContInpVar> row;
    ContInpVar *rowSum = addVariable(row, "REA_SUMMA", vtFloat);

    // The library looks at the first unit of the type without testing the pointer, so a null
    // QString has to arrive as an empty zero-terminated text.
    const QString none;
    const QString payment = QStringLiteral("MAKSE");
    struct Seen {
        QString text;
        int count;
        double date;
        QList<double> rows;
    };
    QList<Seen> seen;
    // Number 1 asks for the first transaction and 0 for the next. The calls 1, 0, 0 give the
    // first, the second and then 0x100, which must count as "no" although the integer is not zero.
    for (int number = 1; library.FindTransaction(session, none, payment, number); number = 0) {
        unknown->SetText(QStringLiteral("jääb")); // a name the library does not know keeps its value
        ASSERT_TRUE(library.GetVariables(session, none, QStringLiteral("HEADER_GROUP"), head));
        // The values are copied out now, because ClearVariables empties the same variables at the
        // end of the pass.
        Seen s { text->AsString(), count->AsInt(), date->AsDateTime(), {} };
        EXPECT_FALSE(bad->HasValue());
        EXPECT_EQ(unknown->AsString(), QStringLiteral("jääb"));
        // The true flag starts at the first row and false moves on, so the third call gets 0x200
        // and ends the loop.
        for (bool first = true; library.FindGroupRow(session, none, QStringLiteral("READ"), first);
             first = false) {
            ASSERT_TRUE(library.GetVariables(session, none, QStringLiteral("READ"), row));
            s.rows.append(rowSum->AsFloat());
        }
        seen.append(s);
        // 4711 is 0x1267, so the whole integer must come back here, unlike the yes-or-no answers
        // where a zero low byte means "no".
        EXPECT_EQ(library.ConfirmTransaction(session, none, 4711), 4711);
        library.ClearVariables(head);
        EXPECT_FALSE(text->HasValue());
        EXPECT_FALSE(unknown->HasValue());
        ASSERT_LT(seen.size(), 5) << "the library keeps answering";
    }
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].text, QStringLiteral("Õunte müük €"));
    EXPECT_EQ(seen[1].text, QStringLiteral("Žürii tasu"));
    EXPECT_EQ(seen[0].count, 10);
    EXPECT_EQ(seen[1].count, 11);
    EXPECT_DOUBLE_EQ(seen[0].date, 46000.0);
    EXPECT_DOUBLE_EQ(seen[1].date, 46001.0);
    // The sums are 100.25 times the transaction's position plus the row index: 200.5 + 1 gives
    // 201.5. These values are exact in binary, so comparing them with == holds.
    EXPECT_EQ(seen[0].rows, (QList<double> { 100.25, 101.25 }));
    EXPECT_EQ(seen[1].rows, (QList<double> { 200.5, 201.5 }));

    // After a pass that ended, "next" starts again at the first; a number
    // beyond the last is no transaction.
    EXPECT_TRUE(library.FindTransaction(session, none, payment, 0));
    EXPECT_TRUE(library.FindTransaction(session, none, payment, 2));
    EXPECT_FALSE(library.FindTransaction(session, none, payment, 3));

    ContInputList<ContInpVar> out;
    addVariable(out, "ARVE_NR", vtText)->SetText(QStringLiteral("Ä-2024/15"));
    addVariable(out, "SUMMA", vtFloat)->SetFloat(-1234.56);
    ContInpVar *answer = addVariable(out, "VASTUS", vtText);
    EXPECT_TRUE(library.StoreRow(session, QStringLiteral("IDTT_SALDOINFO_EXT_ARVE_ID"), none, out));
    // -1234.56 comes back as -123456 cents behind the invoice number, which shows that text and
    // number both reached the library and its answer reached the list.
    EXPECT_EQ(answer->AsString(), QStringLiteral("Ä-2024/15|-123456"));
    EXPECT_FALSE(library.StoreRow(session, QStringLiteral("IDTT_EXT_PARTNER"), none, out));

    library.Finish(session);
    // Number 1 was a valid transaction before Finish, so only the closed session can make this
    // fail.
    EXPECT_FALSE(library.FindTransaction(session, none, payment, 1));
}

TEST_F(ImportLibrary, BuffersFilledToTheBrimAreReadNoFurther)
{
    TImportLibrary library;
    ASSERT_TRUE(library.Open(QStringLiteral("pank.so"), full, ImportLibrarySha256(full), folder.path()))
        << qPrintable(library.Error());
    QString file = QStringLiteral("/brim");
    int kind = 2;
    QString comment;
    const TolvarImportSession session = library.Start(file, kind, comment);
    ASSERT_NE(session, 0);
    // The library leaves no terminating zero, so the reader must stop at the capacity; one unit
    // more or less changes the length compared here.
    EXPECT_EQ(file, QString(TOLVAR_IMPORT_FILE_BUFFER, QLatin1Char('f')));
    EXPECT_EQ(comment, QString(TOLVAR_IMPORT_COMMENT_BUFFER, QLatin1Char('k')));

    // An empty folder is the library's "no session".
    file.clear();
    // The first Start changed the kind to 1, which the library also refuses. Setting it back to 2
    // leaves the empty folder as the only reason.
    kind = 2;
    EXPECT_EQ(library.Start(file, kind, comment), 0);
    library.Finish(session);
}

// The list as a library sees it, without a library: what a careless or
// hostile call gets.
TEST(ImportVarListView, BadCallsChangeNothing)
{
    ContInputList<ContInpVar> list;
    addVariable(list, "NIMI", vtText)->SetText(QStringLiteral("Õismäe"));
    ContInpVar *number = addVariable(list, "ARV", vtInt);
    number->SetInt(7);
    TImportVarListView view(list);
    TolvarImportVarList *abi = view.Abi();
    // Each function in the table takes this handle as its first argument.
    void *owner = abi->owner;

    EXPECT_EQ(abi->count(owner), 2);
    EXPECT_EQ(abi->find(owner, u"ARV"), 1);
    EXPECT_EQ(abi->find(owner, u"arv"), -1);

    // Filled with x so that a missing terminator would show: of the six units of "Õismäe" three
    // fit, and the fourth place must become zero.
    char16_t small[4] = { u'x', u'x', u'x', u'x' };
    EXPECT_EQ(abi->getText(owner, 0, small, 4), 6); // the whole length, so that the caller can ask again
    EXPECT_EQ(QString::fromUtf16(small), QStringLiteral("Õis"));
    EXPECT_EQ(abi->name(owner, 0, small, 4), 4);
    EXPECT_EQ(QString::fromUtf16(small), QStringLiteral("NIM"));

    char16_t buffer[8];
    double value = 0;
    std::int32_t whole = 0;
    // The list has indexes 0 and 1, so these are the nearest ones outside it on either side.
    for (const std::int32_t index : { -1, 2 }) {
        SCOPED_TRACE(index);
        EXPECT_EQ(abi->getText(owner, index, buffer, 8), -1);
        EXPECT_EQ(abi->name(owner, index, buffer, 8), -1);
        EXPECT_EQ(abi->type(owner, index), -1);
        EXPECT_EQ(abi->getFloat(owner, index, &value), 0);
        EXPECT_EQ(abi->setText(owner, index, u"1"), 0);
        EXPECT_EQ(abi->clear(owner, index), 0);
    }

    // A text that does not read as an integer is refused and leaves no value.
    EXPECT_EQ(abi->type(owner, 1), TOLVAR_IMPORT_VT_INT);
    EXPECT_EQ(abi->setText(owner, 1, u"seitse"), 0);
    // The variable held 7 before, so a refused text also removes the earlier value.
    EXPECT_EQ(abi->hasValue(owner, 1), 0);
    EXPECT_EQ(abi->getInt(owner, 1, &whole), 0);
    EXPECT_EQ(abi->setText(owner, 1, u"42"), 1);
    ASSERT_EQ(abi->getInt(owner, 1, &whole), 1);
    EXPECT_EQ(whole, 42);
    // An integer can be read as text too; the result is the length without the terminator.
    EXPECT_EQ(abi->getText(owner, 1, buffer, 8), 2);
    EXPECT_EQ(QString::fromUtf16(buffer), QStringLiteral("42"));
}

} // namespace
