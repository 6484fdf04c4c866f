/*
 * Checks the screen-form model and its binary stream. Sample forms filled by the helpers are saved
 * and compared with stored bytes, read back and saved again, while streams of the first format, of
 * newer formats and with faults are put together by hand so that they do not depend on the writer.
 * Saving stamps the current day into the form, so tests that compare whole streams or that date
 * pin today first. The last tests feed cut, sequential and random input to the reader, which may
 * answer with an application error but must not crash.
 */
#include "common/docdesc/descstream.h"
#include "common/docdesc/screenform.h"

#include "common/shell/datekeywords.h"
#include "tests/common/docdesc/screenforms/formdump.h"
#include "tests/support/apperror.h"
#include "tests/support/testsupport.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace
{

// The stored samples carry this day as their change date, so byte comparisons hold only while
// today is overridden with it.
const QDate kSaveDay(2024, 3, 15);

// The descriptions that the stored fixtures were written from.
void fillSampleFields(TDocFormDesc &form)
{
    form.Caption = QString::fromUtf8("Müügiarve vorm");
    form.Name = QStringLiteral("SALES-A");
    // The line break inside the text and the non-ASCII letters in the caption make sure that texts
    // pass through the stream unchanged.
    form.Description = QStringLiteral("two lines\r\nof notes");
    form.Created = rtl::toDateTime(QDate(2023, 11, 2));
    form.DefineControl(QStringLiteral("DOK_KUUP"), QString::fromUtf8("Kuupäev"), QStringLiteral("DOK_KUUP"),
        true, true, false, QStringLiteral("$NOW_DATE()"), true);
    // Field name and system name differ here on purpose, so a lookup by the wrong one shows up.
    // AutoCalc is no argument of DefineControl and has to be set afterwards.
    TFormControlDesc *total = form.DefineControl(QStringLiteral("KOKKU"), QStringLiteral("Kokku"),
        QStringLiteral("KOKKU_SYS"), false, false, false, QStringLiteral("A * B"), false);
    total->AutoCalc = true;
    form.AddVariable(QStringLiteral("VAL_KURSS"), 2, QStringLiteral("$VAL_KURSS(VAL_KOOD; DOK_KUUP)"))
        ->AutoCalc
        = true;
    form.AddVariable(QStringLiteral("MARK"), 4, QString());
}

void fillSampleWarehouse(LDokForm &form)
{
    fillSampleFields(form);
    TGridDesc *rows = form.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    rows->TableCaption = QStringLiteral("Dokumendi read");
    rows->GridIsVisible = true;
    // A disabled column whose field name and system name differ; the tests use it to show which of
    // the two a question about a column goes by.
    rows->DefineColumn(QStringLiteral("SOODUSTUS"), QStringLiteral("Ale"), QStringLiteral("REA_SOODUSTUS"),
        true, false, kAlignRight, 90, false, QStringLiteral("SOODUSTUS"), false);
    rows->DefineColumn(QStringLiteral("KOGUS"), QStringLiteral("Kogus"), QStringLiteral("KOGUS"), true, true,
        kAlignCenter, 35, false, QString(), true);
    TGridDesc *vat = form.DefineGrid(QString::fromUtf8("Käibemaksud"), QStringLiteral("L_DOK_KM"));
    vat->GridEnabled = false;
    vat->SQL << QStringLiteral("SELECT KM_ID") << QStringLiteral("FROM L_DOK_READ")
             << QStringLiteral("WHERE L_DOK_HEAD_ID = <#L_DOK_HEAD_ID#>");
    // Each switch is the opposite of what Clear sets, so one that is lost on the way, or not reset
    // by Clear, cannot go unnoticed.
    form.MuudabLadu = false;
    form.MuudabBronni = true;
    form.TahabLaekumist = false;
    form.TahabTasumist = true;
    form.Ymarda = false;
    // Gives the 40 reserved bytes different values, so a shifted or shortened block is noticed.
    // The product wraps at 256: the last one, 39 * 7 = 273, is stored as 17.
    for (int i = 0; i < LDokForm::ReservedBytes; ++i)
        form.Reserved[i] = char(i * 7);
}

QByteArray fixture(const char *name)
{
    return testsupport::readAll(testsupport::fixturePath(QStringLiteral("screenforms/") + name));
}

// Tells errors apart by type as well as by text: another application error gets a prefix, so it
// cannot pass for a format error even with the same message. Exceptions of other types pass
// through and fail the test.
QString formatErrorOf(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EStreamFormatError &e) {
        return e.message();
    } catch (const EAppError &e) {
        return QStringLiteral("other error: ") + e.message();
    }
    return QStringLiteral("no error");
}

const QString kWrongFormat = WrongFileFormatText();
const QString kNewer = QString::fromUtf8(screenform_text::NewerFormat);

// Bytes of a stream put together by hand, independent of the writer.
class Bytes
{
public:
    // Writes the lowest byte first: 1000 becomes E8 03 00 00. The detour through quint32 makes
    // negative numbers shift as plain bits, so -1 gives four FF bytes.
    Bytes &i32(qint32 v)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes += char((quint32(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    // The length counts UTF-8 bytes, not letters: "Kuupäev" has 7 letters but is written with
    // length 8. An empty text is just a zero length.
    Bytes &text(const QString &t)
    {
        const QByteArray utf8 = t.toUtf8();
        i32(qint32(utf8.size()));
        m_bytes += utf8;
        return *this;
    }
    Bytes &flag(bool v)
    {
        m_bytes += char(v ? 1 : 0);
        return *this;
    }
    // Adds bytes without a length in front, which lets a test announce more or less than really
    // follows.
    Bytes &raw(const QByteArray &b)
    {
        m_bytes += b;
        return *this;
    }
    QByteArray bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A cash description as the first format wrote it: no dates, no record markers.
QByteArray versionOneCash()
{
    // The order is caption, name, version, field count, then four texts and three flags for each
    // field, then the variable count, each variable's name, formula and type, and last the cash
    // flag. There is no automatic flag in this format.
    return Bytes()
        .text(QStringLiteral("Kassa"))
        .text(QStringLiteral("OLD"))
        .i32(1)
        .i32(2)
        .text(QStringLiteral("SUMMA"))
        .text(QStringLiteral("Summa"))
        .text(QStringLiteral("SUMMA"))
        .text(QStringLiteral("1+1"))
        .flag(true)
        .flag(true)
        .flag(false)
        .text(QStringLiteral("PART_ID"))
        .text(QStringLiteral("Partner"))
        .text(QStringLiteral("PART_ID"))
        .text(QString())
        .flag(false)
        .flag(false)
        .flag(true)
        .i32(1)
        .text(QStringLiteral("X"))
        .text(QStringLiteral("2*3"))
        .i32(2)
        .flag(false)
        .bytes();
}

// --- the model ------------------------------------------------------------

TEST(ScreenFormModel, DefineLooksUpByNameAndOverwritesOnlyWhenAsked)
{
    RDokForm form;
    // The sixth argument asks to overwrite an existing field and the last one sets Required; the
    // two are easy to mix up because both are bare booleans.
    TFormControlDesc *first = form.DefineControl(QStringLiteral("A"), QStringLiteral("one"),
        QStringLiteral("A"), true, true, false, QStringLiteral("f"), false);
    first->AutoCalc = true;
    // The name exists and overwriting is not asked for, so the existing object comes back and the
    // new label and flags are ignored.
    EXPECT_EQ(form.DefineControl(QStringLiteral("A"), QStringLiteral("two"), QStringLiteral("A"), false,
                  false, false, QString(), true),
        first);
    EXPECT_EQ(first->Label, QStringLiteral("one"));
    EXPECT_TRUE(first->AutoCalc);
    // Now the same object is overwritten in place. AutoCalc falls back to false although the call
    // does not mention it.
    form.DefineControl(
        QStringLiteral("A"), QStringLiteral("two"), QStringLiteral("A"), false, false, true, QString(), true);
    EXPECT_EQ(first->Label, QStringLiteral("two"));
    EXPECT_FALSE(first->Visible || first->Enabled || first->AutoCalc);
    EXPECT_TRUE(first->Required);
    EXPECT_EQ(form.Controls.Count(), 1);
    // Lookup is exact: case counts.
    EXPECT_EQ(form.FindControl(QStringLiteral("a")), nullptr);

    LDokForm grids;
    TGridDesc *rows = grids.DefineGrid(QStringLiteral("Read"), QStringLiteral("L_DOK_READ"));
    // The first argument is looked up among the second arguments of earlier calls, so "L_DOK_READ"
    // finds the grid made above, while "Read" matches nothing and adds a second grid under the
    // same title.
    EXPECT_EQ(grids.DefineGrid(QStringLiteral("L_DOK_READ"), QStringLiteral("other")), rows);
    EXPECT_NE(grids.DefineGrid(QStringLiteral("Read"), QStringLiteral("X")), rows);
    EXPECT_EQ(grids.Grids.Count(), 2);
    QStringList names;
    grids.FillGridList(names);
    EXPECT_EQ(names, QStringList({ "Read", "Read" }));
}

TEST(ScreenFormModel, NewElementsTakeTheFirstFreeCounterName)
{
    RDokForm form;
    form.DefineControl(QStringLiteral("UUS_VALI1"), QString(), QStringLiteral("UUS_VALI1"), true, true, false,
        QString(), false);
    form.DefineControl(QStringLiteral("UUS_VALI2"), QString(), QStringLiteral("UUS_VALI2"), true, true, false,
        QString(), false);
    // The result is the position in the list, not the number in the name: the third control sits
    // at index 2 and is called UUS_VALI3.
    EXPECT_EQ(form.NewControl(), 2);
    EXPECT_EQ(form.Controls[2]->SysName, QStringLiteral("UUS_VALI3"));
    EXPECT_TRUE(form.Controls[2]->FieldName.isEmpty());
    EXPECT_EQ(form.NewVariable(), 0);
    EXPECT_EQ(form.Variables[0]->SysName, QStringLiteral("UUS_MUUTUJA1"));

    TGridDesc grid;
    grid.FindOrAddColumn(QStringLiteral("UUS_COL1"));
    grid.FindOrAddColumn(QStringLiteral("UUS_COL3"));
    // The counter fills gaps: with 1 and 3 taken the name gets 2, but the column itself is added
    // at the end, after UUS_COL3.
    EXPECT_EQ(grid.NewColumn(), 2);
    const TGridColDesc *added = grid.Columns[2];
    EXPECT_EQ(added->SysName, QStringLiteral("UUS_COL2"));
    EXPECT_EQ(added->FieldName, QStringLiteral("UUS_COL2"));
    EXPECT_EQ(added->Label, QStringLiteral("UUS_COL2"));
    EXPECT_EQ(added->Width, 64);
    EXPECT_EQ(grid.IndexOfColumn(QStringLiteral("UUS_COL3")), 1);

    QStringList lines;
    grid.FillColumnList(lines, QStringLiteral("\t"));
    // The three texts of a new column are equal, so this shows the separator and the number of
    // parts but not their order.
    EXPECT_EQ(lines.at(2), QStringLiteral("UUS_COL2\tUUS_COL2\tUUS_COL2"));
}

TEST(ScreenFormModel, FieldEnabledByHeadSystemNameOrColumnFieldName)
{
    LDokForm form;
    fillSampleWarehouse(form);
    // KOKKU and KOKKU_SYS are both false for different reasons: the first is not found, the second
    // is found but disabled. The last row shows that a question about a grid does not fall back to
    // the head, where DOK_KUUP would be enabled.
    const struct {
        const char *field;
        const char *grid;
        bool enabled;
    } cases[] = {
        { "MAKSUSTAMIS_KUUP", "", false }, // no such field
        { "DOK_KUUP", "", true },
        { "KOKKU", "", false }, // the head looks at system names: KOKKU_SYS
        { "KOKKU_SYS", "", false },
        { "SOODUSTUS", "L_DOK_READ", false },
        { "REA_SOODUSTUS", "L_DOK_READ", false }, // columns are asked by field name
        { "KOGUS", "L_DOK_READ", true },
        { "KOGUS", "NO_GRID", false },
        { "DOK_KUUP", "L_DOK_KM", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " / " + c.grid);
        EXPECT_EQ(form.IsFieldEnabled(QString::fromLatin1(c.field), QString::fromLatin1(c.grid)), c.enabled);
    }
    // Without grids the grid name is not looked at.
    RDokForm cash;
    cash.DefineControl(
        QStringLiteral("SUMMA"), QString(), QStringLiteral("SUMMA"), true, true, false, QString(), false);
    EXPECT_TRUE(cash.IsFieldEnabled(QStringLiteral("SUMMA"), QStringLiteral("L_DOK_READ")));
}

TEST(ScreenFormModel, ClearKeepsNameDescriptionAndVariables)
{
    // Clear sets Created to today, so the day is pinned to make the comparison below repeatable.
    TodayOverride today(kSaveDay);
    LDokForm form;
    fillSampleWarehouse(form);
    form.Clear();
    EXPECT_EQ(form.Controls.Count(), 0);
    EXPECT_EQ(form.Grids.Count(), 0);
    EXPECT_EQ(form.Variables.Count(), 2);
    EXPECT_EQ(form.Name, QStringLiteral("SALES-A"));
    EXPECT_FALSE(form.Description.isEmpty());
    EXPECT_TRUE(form.Caption.isEmpty());
    EXPECT_EQ(form.Created, rtl::toDateTime(kSaveDay));
    // The change date goes back to a fixed early day, the same one the reader gives to
    // descriptions of the first format.
    EXPECT_EQ(form.Changed, rtl::toDateTime(QDate(1991, 1, 1)));
    EXPECT_TRUE(
        form.MuudabLadu && !form.MuudabBronni && form.TahabLaekumist && !form.TahabTasumist && form.Ymarda);
    EXPECT_EQ(form.Reserved, QByteArray(40, '\0'));
}

// --- the stream -------------------------------------------------------------

TEST(ScreenFormStream, StoredFormsReadAndWriteBackByteForByte)
{
    TodayOverride today(kSaveDay);
    LDokForm warehouse;
    fillSampleWarehouse(warehouse);
    RDokForm cash;
    fillSampleFields(cash);
    cash.Sularaha = false;
    const QByteArray warehouseBytes = fixture("warehouse.eff");
    const QByteArray cashBytes = fixture("cash.eff");
    ASSERT_FALSE(warehouseBytes.isEmpty());
    ASSERT_FALSE(cashBytes.isEmpty());

    // The writer still writes what was stored.
    EXPECT_EQ(formdump::save(warehouse), warehouseBytes);
    EXPECT_EQ(formdump::save(cash), cashBytes);

    LDokForm readWarehouse;
    formdump::load(readWarehouse, warehouseBytes);
    // The text dump leaves out some values, so reserved bytes, alignment, description and creation
    // date are compared one by one below.
    EXPECT_EQ(formdump::warehouse(readWarehouse).toStdString(), formdump::warehouse(warehouse).toStdString());
    EXPECT_EQ(readWarehouse.Reserved, warehouse.Reserved);
    EXPECT_EQ(readWarehouse.Grids[0]->Columns[1]->Align, kAlignCenter);
    EXPECT_EQ(readWarehouse.Description, warehouse.Description);
    EXPECT_EQ(readWarehouse.Created, warehouse.Created);
    EXPECT_EQ(readWarehouse.ReadVersion, 2);
    EXPECT_EQ(readWarehouse.Controls[0]->ReadVersion, 2);
    // Writing the form that was read must give the stored bytes again, which also covers values
    // that neither the dump nor the single checks look at.
    EXPECT_EQ(formdump::save(readWarehouse), warehouseBytes);

    RDokForm readCash;
    formdump::load(readCash, cashBytes);
    EXPECT_EQ(formdump::cash(readCash).toStdString(), formdump::cash(cash).toStdString());
    EXPECT_EQ(formdump::save(readCash), cashBytes);
}

TEST(ScreenFormStream, WritingStampsTheDayAndEndsWithTheClassParts)
{
    LDokForm warehouse;
    fillSampleWarehouse(warehouse);
    {
        // The override lives only in this block. The check after it therefore sees the day stamped
        // while saving, not one worked out later.
        TodayOverride today(QDate(2025, 6, 1));
        formdump::save(warehouse);
    }
    EXPECT_EQ(warehouse.Changed, rtl::toDateTime(QDate(2025, 6, 1)));

    // After the grid list: five switches and the reserved bytes.
    LDokForm noGrids;
    fillSampleFields(noGrids);
    const QByteArray withoutGrids = formdump::save(noGrids);
    // The class part is 5 switches + 40 reserved bytes = 45, so the 4 bytes before it are the grid
    // count, which is zero here.
    EXPECT_EQ(withoutGrids.right(45 + 4).left(4), QByteArray(4, '\0'));

    RDokForm cash;
    fillSampleFields(cash);
    LDokForm sameFields;
    fillSampleFields(sameFields);
    // The cash stream is the warehouse stream without an empty grid list and the
    // 45 bytes, plus the cash flag.
    EXPECT_EQ(formdump::save(cash).size() + 4 + 45 - 1, formdump::save(sameFields).size());
}

TEST(ScreenFormStream, FirstFormatIsReadWithDefaultsAndRewrittenCurrent)
{
    TodayOverride today(kSaveDay);
    RDokForm form;
    // The first format carries no description, so the reader must leave this one as it is and not
    // empty it.
    form.Description = QStringLiteral("stays");
    formdump::load(form, versionOneCash());
    const rtl::TDateTime old = rtl::toDateTime(QDate(1991, 1, 1));
    EXPECT_EQ(form.ReadVersion, 1);
    EXPECT_EQ(form.Created, old);
    EXPECT_EQ(form.Changed, old);
    EXPECT_EQ(form.Description, QStringLiteral("stays"));
    EXPECT_FALSE(form.Sularaha);
    ASSERT_EQ(form.Controls.Count(), 2);
    EXPECT_EQ(formdump::fieldsAndVariables(form).toStdString(),
        "variable X|2|2*3|0\n"
        "field SUMMA|SUMMA|Summa|1|1|0|0|1+1\n"
        "field PART_ID|PART_ID|Partner|0|0|1|0|\n");
    // Records of the first format have no version marker, and -1 tells them apart from records
    // that state a version.
    for (const TFormControlDesc *c : form.Controls)
        EXPECT_EQ(c->ReadVersion, -1);
    EXPECT_EQ(form.Variables[0]->ReadVersion, -1);

    RDokForm again;
    formdump::load(again, formdump::save(form));
    EXPECT_EQ(again.ReadVersion, 2);
    // Created was written out with the new format and so survives as the early day, while saving
    // replaces Changed with the pinned one.
    EXPECT_EQ(again.Created, old);
    EXPECT_EQ(again.Changed, rtl::toDateTime(kSaveDay));
    EXPECT_EQ(again.Controls[0]->ReadVersion, 2);
}

TEST(ScreenFormStream, NewerFormatsAreRefused)
{
    // A whole description of version 3: the head is taken, the lists stay.
    RDokForm form;
    // KEEP shows whether the version is refused before the lists are touched: it must still be
    // there afterwards.
    form.AddVariable(QStringLiteral("KEEP"), 1, QString());
    // The zero bytes would pass as dates, empty texts and zero counts, so a reader that ignored
    // the version would get to the end without complaint.
    const QByteArray newer = Bytes()
                                 .text(QStringLiteral("C"))
                                 .text(QStringLiteral("N"))
                                 .i32(3)
                                 .raw(QByteArray(64, '\0'))
                                 .bytes();
    EXPECT_EQ(testsupport::appErrorOf([&] { formdump::load(form, newer); }), kNewer);
    EXPECT_EQ(form.Caption, QStringLiteral("C"));
    EXPECT_EQ(form.Name, QStringLiteral("N"));
    EXPECT_EQ(form.ReadVersion, 3);
    EXPECT_EQ(form.Variables.Count(), 1);

    // A field record of version 3 inside a current description: what it adds
    // after its known values cannot be told from the next record.
    const QByteArray newerField = Bytes()
                                      .text(QString())
                                      .text(QString())
                                      .i32(2)
                                      .raw(QByteArray(16, '\0'))
                                      .text(QString())
                                      .i32(1)
                                      .text(QString::fromLatin1(screenform_text::VersionMarker))
                                      .i32(3)
                                      .text(QStringLiteral("F"))
                                      .text(QStringLiteral("L"))
                                      .text(QStringLiteral("F"))
                                      .text(QString())
                                      .raw(QByteArray(8, '\1'))
                                      .i32(0)
                                      .flag(true)
                                      .bytes();
    // The head states the current version and is accepted; the refusal comes from the marker of
    // the single field record. That half-read field must not stay in the list.
    RDokForm withField;
    EXPECT_EQ(testsupport::appErrorOf([&] { formdump::load(withField, newerField); }), kNewer);
    EXPECT_EQ(withField.Controls.Count(), 0);
}

TEST(ScreenFormStream, DamagedStreamsStopWithWrongFileFormat)
{
    const QByteArray stored = fixture("warehouse.eff");
    ASSERT_FALSE(stored.isEmpty());
    // Every stream cut short.
    for (qsizetype n = 0; n < stored.size(); ++n) {
        LDokForm form;
        ASSERT_EQ(formatErrorOf([&] { formdump::load(form, stored.left(n)); }), kWrongFormat)
            << "cut at " << n;
    }

    // Counts and lengths that the rest of the stream cannot hold.
    const QByteArray head = Bytes().text(QString()).text(QString()).i32(1).bytes();
    // The shared head states version 1, which has neither dates nor a description, so the number
    // right after it is the field count. Each row then breaks one thing, for example 1000 fields
    // announced with 100 bytes left, or a text of 50 bytes with 3 present.
    const struct {
        const char *what;
        QByteArray bytes;
        bool variablesRead; // the fault lies after the variable list
    } cases[] = {
        { "negative field count", Bytes().raw(head).i32(-1).i32(0).flag(true).bytes(), false },
        { "field count beyond the stream", Bytes().raw(head).i32(1000).raw(QByteArray(100, 'x')).bytes(),
            false },
        { "huge field count", Bytes().raw(head).i32(0x7fffffff).raw(QByteArray(100, 'x')).bytes(), false },
        { "text longer than the stream", Bytes().text(QString()).i32(50).raw("abc").bytes(), false },
        { "negative text length", Bytes().i32(-5).raw(QByteArray(20, 'x')).bytes(), false },
        { "cash flag missing", Bytes().raw(head).i32(0).i32(0).bytes(), true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        RDokForm form;
        form.AddVariable(QStringLiteral("KEEP"), 1, QString());
        EXPECT_EQ(formatErrorOf([&] { formdump::load(form, c.bytes); }), kWrongFormat);
        // KEEP is replaced only once the variable list has been read. In the last row both counts
        // are zero and just the flag is missing, so the variables are gone already; in the others
        // the reader stops earlier and KEEP stays.
        EXPECT_EQ(form.Variables.Count(), c.variablesRead ? 0 : 1);
    }

    // A cash description read as a warehouse one runs out of bytes.
    RDokForm cash;
    // After the variables the cash stream has a single flag byte, where the warehouse reader needs
    // 4 bytes for the grid count.
    fillSampleFields(cash);
    LDokForm asWarehouse;
    EXPECT_EQ(formatErrorOf([&] { formdump::load(asWarehouse, formdump::save(cash)); }), kWrongFormat);
}

TEST(ScreenFormStream, SequentialStreamsAreReadWhole)
{
    // A sequential device cannot seek and has no known total size, so the reader's checks against
    // the remaining bytes must work without them.
    const QByteArray stored = fixture("warehouse.eff");
    testsupport::SequentialDevice pipe(stored);
    LDokForm form;
    form.LoadFromStream(pipe);
    EXPECT_EQ(form.Grids.Count(), 2);

    // The cut falls inside the reserved bytes at the very end, so a short read must be noticed
    // even after the lists have been taken.
    testsupport::SequentialDevice shortPipe(stored.left(stored.size() - 3));
    EXPECT_EQ(formatErrorOf([&] { form.LoadFromStream(shortPipe); }), kWrongFormat);
}

// Random and damaged streams must end in an error of the reader, never in a
// crash or a read past the end.
TEST(ScreenFormStream, RandomBytesNeverCrashTheReader)
{
    // The fixed seed makes each run go through the same streams, so a failing round can be
    // repeated.
    QRandomGenerator random(20240315);
    const QByteArray stored = fixture("warehouse.eff");
    ASSERT_FALSE(stored.isEmpty());
    // The same bytes go to both readers. Loading without an error is acceptable too; just
    // application errors are swallowed, and any other exception ends the test as a failure.
    auto tryBoth = [](const QByteArray &bytes) {
        LDokForm warehouse;
        RDokForm cash;
        try {
            formdump::load(warehouse, bytes);
        } catch (const EAppError &) {
        }
        try {
            formdump::load(cash, bytes);
        } catch (const EAppError &) {
        }
    };
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        // Even rounds use 0 to 299 random bytes, which test mainly the start of the reader. Odd
        // rounds overwrite 1 to 6 bytes of a stored form, and so get deeper into the lists; about
        // a quarter of those are also cut short.
        if (round % 2 == 0) {
            bytes.resize(random.bounded(300));
            for (char &b : bytes)
                b = char(random.bounded(256));
        } else {
            bytes = stored;
            const int flips = 1 + random.bounded(6);
            for (int i = 0; i < flips; ++i)
                bytes[random.bounded(int(bytes.size()))] = char(random.bounded(256));
            if (random.bounded(4) == 0) bytes.truncate(random.bounded(int(bytes.size())));
        }
        tryBoth(bytes);
    }
    // There is nothing to compare: the test passes by getting here.
    SUCCEED();
}

} // namespace
