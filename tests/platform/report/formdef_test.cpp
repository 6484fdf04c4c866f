/*
 * Builds print forms in memory and takes them through saving, loading, validation and building
 * into a report, then tests the expression language that forms use. Most form tests start from the
 * form made by headAndRows and either compare it after a round trip or spoil one thing in it and
 * expect a FormError with a given detail. They reach into that form by band index, by name and by
 * pieces of its saved text, so a change to it can break tests far from it. HeadRowsData supplies
 * the matching head and row tables through a resolver that maps dataset names to tables. The
 * expression tests parse, bind and evaluate in that order and need no form.
 */
#include "platform/db/memtable.h"
#include "platform/report/expression.h"
#include "platform/report/formdef.h"
#include "platform/report/formitems.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/reporttexts.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>
#include <limits>

namespace formdeftest
{

// Encodes a small image as PNG at run time. The round-trip test calls this again to get the
// expected bytes, so it relies on the same image giving the same bytes each time.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to outlive it. It must be open
    // for writing before the image is saved.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Sets kind, name and caption and leaves the rest at its defaults. The damaged-form test looks for
// the caption and the name in the saved text and in the error.
report::FormItem label(const QString &name, const QString &caption)
{
    report::FormItem item;
    item.Kind = report::FormItemKind::Label;
    item.Name = name;
    item.Caption = caption;
    return item;
}

// An item showing one field. Both names are plain text here and are looked up when the form is
// built, so a name that does not exist causes no error at this point.
report::FormItem field(const QString &dataSet, const QString &fieldName)
{
    report::FormItem item;
    item.Kind = report::FormItemKind::DBText;
    item.DataSet = dataSet;
    item.DataField = fieldName;
    item.Width = 200;
    return item;
}

// An item showing a computed value. Without a mask the value appears in the default form of its
// type.
report::FormItem expression(const QString &text, const QString &mask = QString())
{
    report::FormItem item;
    item.Kind = report::FormItemKind::Expression;
    item.Expression = text;
    item.Mask = mask;
    item.Width = 300;
    return item;
}

// The items are taken by value and moved into the band, so callers can pass a braced list or leave
// it out for a band without items.
report::FormBand band(report::BandType type, const QString &name, std::vector<report::FormItem> items = {})
{
    report::FormBand b;
    b.Type = type;
    b.Name = name;
    b.Items = std::move(items);
    return b;
}

// A head with its rows: title, detail over PAIS, rows of READ under it with
// a group footer, and a page footer with a child band.
report::FormDefinition headAndRows()
{
    report::FormDefinition form;
    // The title has letters outside ASCII, so saving and loading must keep the text encoding
    // intact for the comparisons to hold.
    form.ReportTitle = QStringLiteral("Arve ÕÄÖÜ");
    form.DataSet = QStringLiteral("PAIS");
    form.Orientation = QPageLayout::Landscape;
    form.LeftMargin = 15;
    form.Options.FirstPageHeader = true;
    form.Font.Family = QStringLiteral("DejaVu Sans");
    form.Font.PointSize = 9;
    // The second entry is a null string. Qt treats null and empty strings as equal, so the later
    // comparison accepts either, but the list must keep its two entries.
    form.UserData = { QStringLiteral("Müügiarve vorm"), QString() };

    report::FormItem title = label(QStringLiteral("lbTitle"), QStringLiteral("Pealkiri"));
    // An item's font is optional. This item carries its own, so the round trip can check both that
    // the font is present and what it holds.
    title.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 14, true, false, true };
    title.Alignment = Qt::AlignHCenter;
    title.Frame.DrawBottom = true;
    title.Frame.Width = 2;
    title.Frame.Color = QColor(10, 20, 30);
    report::FormItem sys;
    sys.Kind = report::FormItemKind::SysData;
    sys.Data = report::SysDataKind::PageNumber;
    sys.Text = QStringLiteral("Lk ");
    report::FormItem line;
    line.Kind = report::FormItemKind::Shape;
    line.Shape = report::ShapeKind::HorizontalLine;
    line.PenWidth = 3;
    line.BrushColor = QColor(Qt::yellow);
    report::FormItem picture;
    picture.Kind = report::FormItemKind::Picture;
    picture.Name = QStringLiteral("logo");
    // Has to be real image data: loading refuses a picture that is neither PNG nor JPEG.
    picture.Picture = pngBytes();
    picture.Stretch = false;

    // The order of the bands is relied on elsewhere by index: 0 title, 1 head, 2 rows, 3 rows
    // footer, 4 page footer, 5 child of the head. Add a new band at the end, or adjust those
    // tests.
    form.Bands.push_back(band(report::BandType::Title, QStringLiteral("bTitle"), { title, picture }));
    form.Bands.push_back(band(report::BandType::Detail, QStringLiteral("bHead"),
        { field(QStringLiteral("PAIS"), QStringLiteral("NIMI")),
            expression(QStringLiteral("PAIS.SUMMA * 2"), QStringLiteral("#,##0.00")) }));
    report::FormBand rows = band(report::BandType::SubDetail, QStringLiteral("bRows"),
        { field(QStringLiteral("READ"), QStringLiteral("ART")) });
    rows.DataSet = QStringLiteral("READ");
    // Bands are linked by name, and the footer named here is added after this band. Links are
    // therefore resolved once the whole form is known.
    rows.FooterBand = QStringLiteral("bRowsFooter");
    // Makes the second head, which has no rows, print neither an empty row nor the rows footer.
    rows.PrintIfEmpty = false;
    form.Bands.push_back(rows);
    form.Bands.push_back(band(report::BandType::GroupFooter, QStringLiteral("bRowsFooter"),
        { label(QStringLiteral("lbEnd"), QStringLiteral("Ridade lõpp")) }));
    report::FormBand footer = band(report::BandType::PageFooter, QStringLiteral("bFooter"), { sys, line });
    // The damaged-form test searches the saved text for this height, so another value here needs
    // the same change there.
    footer.Height = 30;
    footer.Font = report::FormFont { QStringLiteral("DejaVu Sans"), 7 };
    form.Bands.push_back(footer);
    report::FormBand child = band(report::BandType::Child, QStringLiteral("bAfterHead"),
        { expression(QStringLiteral("REPORTTITLE + ' / ' + PAGENUMBER"), QString()) });
    // The child is the last band in the list but prints right after the head, because its place
    // follows from this link and not from its position.
    child.ParentBand = QStringLiteral("bHead");
    form.Bands.push_back(child);
    return form;
}

// Two in-memory tables in a head and rows relation: PAIS has the heads, and READ has rows tied to
// them by ID. The scroll handler and the resolver both keep a pointer to this object, so it must
// not be copied or moved, and it must outlive the report that reads from it.
struct HeadRowsData {
    db::MemTable pais;
    db::MemTable read;

    HeadRowsData()
    {
        pais.addField(QStringLiteral("ID"), db::FieldType::Integer);
        pais.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
        pais.addField(QStringLiteral("SUMMA"), db::FieldType::Float);
        // The fields are all added first, and the table is created from them before any row goes
        // in.
        pais.CreateDataSet();
        read.addField(QStringLiteral("ID"), db::FieldType::Integer);
        read.addField(QStringLiteral("ART"), db::FieldType::String, 40);
        read.CreateDataSet();
        addHead(1, QStringLiteral("Esimene"), 1234.5, { QStringLiteral("Õun"), QStringLiteral("Pirn") });
        // A head with no articles, to exercise the case of a sub-detail without rows.
        addHead(2, QStringLiteral("Teine"), 2, {});
        // The scroll handler is set after the filling and this move, so adding rows does not set
        // off filtering. That is why filterRows is called once by hand below: the first head needs
        // its rows selected too.
        pais.First();
        // The rows follow the head the way a detail query would.
        pais.AfterScroll = [this](db::DataSet &) { filterRows(); };
        filterRows();
    }

    // Posts the head first and then one READ row for each article, carrying the head's ID. An
    // empty list adds a head alone.
    void addHead(int id, const QString &name, double sum, const QStringList &articles)
    {
        pais.Append();
        pais.FieldByName(QStringLiteral("ID"))->setValue(id);
        pais.FieldByName(QStringLiteral("NIMI"))->setAsString(name);
        pais.FieldByName(QStringLiteral("SUMMA"))->setValue(sum);
        pais.Post();
        for (const QString &a : articles) {
            read.Append();
            read.FieldByName(QStringLiteral("ID"))->setValue(id);
            read.FieldByName(QStringLiteral("ART"))->setAsString(a);
            read.Post();
        }
    }

    void filterRows()
    {
        // With no head the ID becomes 0, which matches no row, since the heads are numbered from
        // 1. The filter keeps its own copy of the number, so it has to be set anew each time the
        // head changes.
        const int id = pais.IsEmpty() ? 0 : pais.FieldByName(QStringLiteral("ID"))->AsInteger();
        read.setFilter(
            [id](db::DataSet &ds) { return ds.FieldByName(QStringLiteral("ID"))->AsInteger() == id; });
        read.setFiltered(true);
        // Moves to the first row of the new selection, so that reading does not begin at a
        // position left from the previous head.
        read.First();
    }

    // Gives the lookup that Build and Bind use to find tables. Names must match exactly, and an
    // unknown one gives null, which Build turns into an "unknown dataset" error. The returned
    // pointers belong to this object.
    report::DataSetResolver resolver()
    {
        return [this](const QString &name) -> db::DataSet * {
            if (name == QLatin1String("PAIS")) return &pais;
            if (name == QLatin1String("READ")) return &read;
            return nullptr;
        };
    }
};

TEST(PrintFormFormat, SavedFormReadsBackTheSame)
{
    const report::FormDefinition form = headAndRows();
    const QByteArray saved = form.Save();
    const report::FormDefinition loaded = report::FormDefinition::Load(saved);
    // Saving again must give the same bytes, which shows that Load keeps everything Save writes.
    // It cannot show what Save leaves out, as that would be absent both times. The comparisons
    // with the original form below are there for that.
    EXPECT_EQ(loaded.Save(), saved);

    EXPECT_EQ(loaded.ReportTitle, form.ReportTitle);
    EXPECT_EQ(loaded.Orientation, QPageLayout::Landscape);
    EXPECT_EQ(loaded.LeftMargin, 15);
    EXPECT_TRUE(loaded.Options.FirstPageHeader);
    EXPECT_EQ(loaded.UserData, form.UserData);
    // An assertion that stops the test, because the lines below index into the bands and would
    // read past the end of a shorter list.
    ASSERT_EQ(loaded.Bands.size(), form.Bands.size());
    const report::FormItem &title = loaded.Bands[0].Items[0];
    ASSERT_TRUE(title.Font.has_value());
    EXPECT_EQ(*title.Font, *form.Bands[0].Items[0].Font);
    EXPECT_EQ(title.Alignment, Qt::AlignHCenter);
    EXPECT_EQ(title.Frame.Color, QColor(10, 20, 30));
    EXPECT_EQ(loaded.Bands[0].Items[1].Picture, pngBytes());
    EXPECT_FALSE(loaded.Bands[0].Items[1].Stretch);
    EXPECT_EQ(loaded.Bands[2].FooterBand, QStringLiteral("bRowsFooter"));
    EXPECT_FALSE(loaded.Bands[2].PrintIfEmpty);
    EXPECT_EQ(loaded.Bands[4].Items[1].BrushColor, QColor(Qt::yellow));
    EXPECT_EQ(loaded.Bands[5].ParentBand, QStringLiteral("bHead"));

    // Through a device as through bytes.
    QBuffer device;
    device.open(QIODevice::ReadWrite);
    loaded.Save(device);
    // Writing leaves the device at its end, so it has to go back to the start before loading.
    device.seek(0);
    EXPECT_EQ(report::FormDefinition::Load(device).Save(), saved);
    // PAIS is used by the form, a field and an expression but is listed once, and names come in
    // the order of their first use.
    EXPECT_EQ(loaded.DataSetNames(), (QStringList { QStringLiteral("PAIS"), QStringLiteral("READ") }));
    // Functions may be written without parentheses, as both are in the child band. Field
    // references such as PAIS.SUMMA do not count as functions.
    EXPECT_EQ(loaded.FunctionNames(),
        (QStringList { QStringLiteral("REPORTTITLE"), QStringLiteral("PAGENUMBER") }));
}

TEST(PrintFormFormat, BuiltFormPrintsItsDatasets)
{
    rtl::FormatSettingsGuard guard;
    // The expected sums below are grouped with a space, so the separator is set here and not left
    // to the settings in force.
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    // Declared before the report, so it is destroyed after it: the built report reads from these
    // tables.
    HeadRowsData data;
    report::Report r;
    // Builds from a form that went through saving and loading, so the printed result also depends
    // on the stored text being complete.
    report::FormDefinition::Load(headAndRows().Save()).Build(r, data.resolver());
    r.Prepare();

    EXPECT_EQ(r.ReportTitle, QStringLiteral("Arve ÕÄÖÜ"));
    EXPECT_EQ(r.Orientation, QPageLayout::Landscape);
    const QStringList printed = testsupport::allTexts(r);
    // The doubled sums are 1234.5 * 2 = 2469, shown as "2 469,00", and 2 * 2 = 4, shown as "4,00".
    // Each head is followed by its child band, then by its rows and their footer. Both child texts
    // end in 1 because both heads fit on the first page. The page footer's number is not in this
    // list.
    const QStringList expected {
        QStringLiteral("Pealkiri"),
        QStringLiteral("Esimene"),
        QStringLiteral("2 469,00"),
        QStringLiteral("Arve ÕÄÖÜ / 1"),
        QStringLiteral("Õun"),
        QStringLiteral("Pirn"),
        QStringLiteral("Ridade lõpp"),
        QStringLiteral("Teine"),
        QStringLiteral("4,00"),
        QStringLiteral("Arve ÕÄÖÜ / 1"),
    };
    // The second head has no rows and its sub-detail does not print empty.
    EXPECT_EQ(printed, expected);
}

TEST(PrintFormFormat, BuildRefusesWhatTheFormNamesButIsNotThere)
{
    HeadRowsData data;
    // Each case changes one thing in a good form by index: Items[0] of the head band is the field,
    // Items[1] the expression. The detail has to contain the missing name.
    const struct {
        const char *what;
        std::function<void(report::FormDefinition &)> change;
        const char *detail;
    } cases[] = {
        { "dataset of a field",
            [](report::FormDefinition &f) { f.Bands[1].Items[0].DataSet = QStringLiteral("ARVE"); },
            "unknown dataset ARVE" },
        { "dataset in an expression",
            [](report::FormDefinition &f) { f.Bands[1].Items[1].Expression = QStringLiteral("MUU.SUMMA"); },
            "unknown dataset MUU" },
        { "function",
            [](report::FormDefinition &f) { f.Bands[1].Items[1].Expression = QStringLiteral("SHELL('ls')"); },
            "unknown function SHELL" },
    };
    for (const auto &c : cases) {
        report::FormDefinition form = headAndRows();
        c.change(form);
        report::Report r;
        try {
            // The form goes straight to Build without being saved and loaded, so Build has to find
            // these mistakes itself.
            form.Build(r, data.resolver());
            ADD_FAILURE() << c.what << ": built";
        } catch (const report::FormError &e) {
            EXPECT_TRUE(e.Detail().contains(QLatin1String(c.detail))) << c.what << ": " << e.what();
            // The error has two texts: Message opens with the fixed wording for the user, and
            // Detail names the cause.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Vigane trükivorm"))) << c.what;
        }
        // A refused form leaves the report without any bands. The mistake sits in the second band,
        // so even the good title band before it must not remain.
        EXPECT_TRUE(r.Bands().isEmpty()) << c.what;
    }
}

// A stored form is text; each case puts something into a good one.
TEST(PrintFormFormat, DamagedOrUnknownFormsAreRefused)
{
    const QByteArray good = headAndRows().Save();
    // Returns a changed copy and leaves the good text alone. Every occurrence is replaced, not
    // just the first. The check that the searched text exists matters: if the saved format
    // changed, the case would otherwise load an undamaged form and fail for an unclear reason.
    auto replaced = [&](const char *from, const char *to) {
        QByteArray b = good;
        EXPECT_TRUE(b.contains(from)) << from;
        return b.replace(from, to);
    };
    QByteArray deep
        = "TOLVAR-TRYKIVORM 1\n{\"bands\":[{\"type\":\"Detail\",\"items\":[{\"kind\":\"Expression\","
          "\"expression\":\"";
    // Puts 300 pairs of parentheses around a 1. The expression is balanced and valid apart from
    // its depth, so the refusal has to come from a limit on nesting.
    deep += QByteArray(300, '(') + "1" + QByteArray(300, ')') + "\"}]}]}";
    // Loading is strict: an entry it does not know is an error, not something to skip. That also
    // holds for an entry that belongs to another kind, such as "expression" on a label. A value
    // such as 1e12 is a number, yet a height that large gets the same "must be a number" answer as
    // quoted text. Turning the title band into a Detail gives the form two of them, and one is
    // allowed.
    const struct {
        const char *what;
        QByteArray stored;
        const char *detail;
    } cases[] = {
        { "empty", QByteArray(), "not a print form" },
        { "binary stream", QByteArray("PK\x03\x04\x00binary", 11), "not a print form" },
        { "newer version", replaced("TOLVAR-TRYKIVORM 1", "TOLVAR-TRYKIVORM 2"), "uuem" },
        { "no version", replaced("TOLVAR-TRYKIVORM 1", "TOLVAR-TRYKIVORM x"), "no version" },
        { "cut short", good.left(good.size() / 2), "at byte" },
        { "script at the top", replaced("\"reportTitle\"", "\"script\": \"begin end\", \"reportTitle\""),
            "unknown entry \"script\" in the form" },
        { "item kind script", replaced("\"kind\": \"Label\"", "\"kind\": \"Script\""),
            "unknown kind \"Script\"" },
        { "event handler on an item",
            replaced("\"caption\": \"Pealkiri\"", "\"caption\": \"x\", \"onPrint\": \"x\""),
            "unknown entry \"onPrint\" in item lbTitle" },
        { "entry of another kind",
            replaced("\"caption\": \"Pealkiri\"", "\"caption\": \"x\", \"expression\": \"1\""),
            "unknown entry \"expression\"" },
        { "child of a missing band", replaced("\"parentBand\": \"bHead\"", "\"parentBand\": \"bNone\""),
            "no band to follow" },
        { "footer that is no footer",
            replaced("\"footerBand\": \"bRowsFooter\"", "\"footerBand\": \"bTitle\""),
            "no group footer band" },
        { "second detail band", replaced("\"type\": \"Title\"", "\"type\": \"Detail\""),
            "one band of type Detail" },
        { "bad expression", replaced("PAIS.SUMMA * 2", "PAIS.SUMMA * "), "unexpected end" },
        { "text where a number goes", replaced("\"height\": 30", "\"height\": \"30\""), "must be a number" },
        { "size out of range", replaced("\"height\": 30", "\"height\": 1e12"), "must be a number" },
        { "unknown paper", replaced("\"orientation\"", "\"paper\": \"Napkin\", \"orientation\""),
            "unknown paper" },
        { "picture that is no PNG or JPEG", replaced("\"picture\": \"", "\"picture\": \"R0lGODlh"),
            "not PNG or JPEG" },
        { "nesting without end", deep, "nested too deep" },
    };
    for (const auto &c : cases) {
        try {
            // The loaded form is dropped, because the test is about the exception. Returning
            // normally is the failure.
            report::FormDefinition::Load(c.stored);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const report::FormError &e) {
            EXPECT_TRUE(e.Detail().contains(QLatin1String(c.detail))) << c.what << ": " << e.what();
        }
    }
}

// A band that prints after the one named as its parent. The parent need not exist at this point;
// the tests use that to make broken links.
report::FormBand child(const QString &name, const QString &parent)
{
    report::FormBand b = band(report::BandType::Child, name);
    b.ParentBand = parent;
    return b;
}

// A repeating band over READ under the named master. An empty master gives a band without such a
// link, like bRows in the base form.
report::FormBand subDetail(const QString &name, const QString &master)
{
    report::FormBand b = band(report::BandType::SubDetail, name);
    b.DataSet = QStringLiteral("READ");
    b.Master = master;
    return b;
}

// Links between bands are followed to their end: a chain that loops or
// ends at the wrong kind of band is refused, however far from the band.
TEST(PrintFormFormat, LinksThatLeadNowhereAreRefused)
{
    using Bands = std::vector<report::FormBand>;
    // Band names are matched without regard to letter case, so "C1" means c1 and "BHEAD" means
    // bHead. In the second case c0 is not part of the loop but leads into it (c0, c1, c2, c1), and
    // it is refused all the same. bHead already has bAfterHead as its child, and bRowsFooter
    // already serves bRows, so another claim on either fails.
    const struct {
        const char *what;
        Bands added;
        const char *detail;
    } cases[] = {
        { "children in a loop", { child("c1", "c2"), child("c2", "c1") }, "band c1 follows itself" },
        { "chain running into a loop", { child("c0", "c1"), child("c1", "c2"), child("c2", "c1") },
            "band c0 follows itself" },
        { "child of itself", { child("c1", "C1") }, "band c1 has no band to follow" },
        { "second child", { child("c1", "BHEAD") }, "band c1: band BHEAD has another child band" },
        { "masters in a loop", { subDetail("s1", "s3"), subDetail("s2", "s1"), subDetail("s3", "s2") },
            "band s1 is its own master" },
        { "master far up no sub-detail", { subDetail("s1", "s2"), subDetail("s2", "bTitle") },
            "band s1: its master bTitle is no sub-detail band" },
        { "footer of two sub-details", { [] {
             report::FormBand b = subDetail("s1", QString());
             b.FooterBand = QStringLiteral("browsfooter");
             return b;
         }() },
            "band bRowsFooter belongs to no one sub-detail band" },
    };
    for (const auto &c : cases) {
        report::FormDefinition form = headAndRows();
        // The bad bands are added behind the six good ones, so the links among those stay intact
        // and the error is about the addition.
        form.Bands.insert(form.Bands.end(), c.added.begin(), c.added.end());
        try {
            form.Validate();
            ADD_FAILURE() << c.what << ": valid";
        } catch (const report::FormError &e) {
            // Compares the whole detail, unlike the other refusal tests, so these messages must
            // match to the letter, including which band is named first.
            EXPECT_EQ(e.Detail(), QLatin1String(c.detail)) << c.what;
        }
    }
}

// Chains as long as the forms grow are loaded and built whatever order
// they are written in: children hang in their chain's order, and each
// sub-detail repeats under its own master.
TEST(PrintFormFormat, LongChainsOfBandsLoadAndBuild)
{
    // Long enough that following links by recursion would go 3000 calls deep, and that searching
    // all the bands for each link would show in the running time.
    constexpr int length = 3000;
    auto name = [](const char *prefix, int k) { return QString::fromUtf8(prefix) + QString::number(k); };
    report::FormDefinition form = headAndRows();
    // Counting down writes each band before the one it refers to, so nearly every link points
    // forward in the list. The first child hangs on bAfterHead because bHead already has a child,
    // and the first sub-detail has bRows as its master.
    for (int k = length; k >= 1; --k) {
        // Links name their bands in other letter case, accented letters too.
        form.Bands.push_back(child(name("õ", k), k == 1 ? QStringLiteral("BAFTERHEAD") : name("Õ", k - 1)));
        form.Bands.push_back(subDetail(name("s", k), k == 1 ? QStringLiteral("bRows") : name("s", k - 1)));
    }
    const report::FormDefinition loaded = report::FormDefinition::Load(form.Save());
    ASSERT_EQ(loaded.Bands.size(), form.Bands.size());

    HeadRowsData data;
    report::Report r;
    loaded.Build(r, data.resolver());
    // Follows the children from the head, which is band 1 in the built report too. The expected
    // chain is bAfterHead, then õ1 up to õ3000, although they were written in reverse.
    QStringList chain;
    for (const report::Band *b = r.Bands()[1]->ChildBand(); b; b = b->ChildBand())
        chain << b->objectName();
    QStringList expected { QStringLiteral("bAfterHead") };
    for (int k = 1; k <= length; ++k)
        expected << name("õ", k);
    EXPECT_EQ(chain, expected);

    // Climbs from the last sub-detail to the top, counting steps. At step 0 the master of s3000
    // must be s2999; at step 2999 the master of s1 must be bRows. bRows has no master, so the loop
    // ends there with a count of 3000.
    int masters = 0;
    const report::Band *last = nullptr;
    for (const report::Band *b : r.Bands())
        if (b->objectName() == name("s", length)) last = b;
    // Stops the test if the last band was not built, since the walk below starts from this
    // pointer.
    ASSERT_NE(last, nullptr);
    for (const report::Band *b = last; b->Master; b = b->Master, ++masters)
        EXPECT_EQ(b->Master->objectName(),
            masters + 1 == length ? QStringLiteral("bRows") : name("s", length - masters - 1));
    EXPECT_EQ(masters, length);
}

TEST(PrintFormExpressions, Values)
{
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    db::MemTable t;
    t.Name = QStringLiteral("T");
    t.addField(QStringLiteral("N"), db::FieldType::Integer);
    t.addField(QStringLiteral("F"), db::FieldType::Float);
    t.addField(QStringLiteral("S"), db::FieldType::String, 20);
    t.addField(QStringLiteral("D"), db::FieldType::Date);
    t.addField(QStringLiteral("E"), db::FieldType::String, 20);
    t.CreateDataSet();
    // One row is enough. Field E is never given a value, so it stays null for the case that adds
    // text to it.
    t.Append();
    t.FieldByName(QStringLiteral("N"))->setValue(7);
    t.FieldByName(QStringLiteral("F"))->setValue(2.5);
    t.FieldByName(QStringLiteral("S"))->setAsString(QStringLiteral("O'Brien"));
    t.FieldByName(QStringLiteral("D"))->setAsDate(QDate(2024, 3, 5));
    t.Post();
    report::Report r;
    // Read by the REPORTTITLE case. The report is never prepared, so the functions used here must
    // also work on an idle one.
    r.ReportTitle = QStringLiteral("Pealkiri");

    // The division 7 / 2 gives 3.5, not a whole number. NOT covers the comparison after it, so NOT
    // T.F = 3 is true for 2.5. A true left side of OR settles the result although 1 / 0 on the
    // right is an error. A doubled quote inside a text stands for one quote. The null field E adds
    // nothing to 'a', while an unknown field such as T.PUUDU passes Bind and shows as empty.
    const struct {
        const char *text;
        const char *mask;
        const char *shown;
    } cases[] = {
        { "1 + 2 * 3", "", "7" },
        { "(1 + 2) * 3", "", "9" },
        { "7 / 2", "", "3,5" },
        { "-T.N + 10", "", "3" },
        { "T.N * T.F", "", "17,5" },
        { "T.F * 1000000", "#,##0.00", "2 500 000,00" },
        { "'Nimi: ' + t.s", "", "Nimi: O'Brien" },
        { "\"x\" + 'y''z'", "", "xy'z" },
        { "T.D", "", "05.03.2024" },
        { "T.E + 'a'", "", "a" },
        { "T.N > 5 AND NOT T.F = 3", "", "True" },
        { "T.S = 'O''Brien' OR 1 / 0", "", "True" },
        { "T.N <> 7", "", "False" },
        { "REPORTTITLE + ' ' + COLUMNNUMBER", "", "Pealkiri 1" },
        { "1 / 0", "", "" },
        { "'a' * 2", "", "" },
        { "T.PUUDU", "", "" },
        { "9223372036854775807 + 1", "", "9223372036854775808" },
    };
    // The resolver compares exactly with "T", yet the case t.s must work, so the expression has to
    // ask for datasets in upper case.
    const report::DataSetResolver resolve
        = [&](const QString &name) { return name == QLatin1String("T") ? &t : nullptr; };
    for (const auto &c : cases) {
        report::Expression e = report::Expression::Parse(QString::fromUtf8(c.text));
        // Comes after parsing and before evaluation, as this is where dataset names become tables.
        // The resolver is used again for each expression.
        e.Bind(resolve);
        EXPECT_EQ(e.Evaluate(&r).display(QString::fromLatin1(c.mask)), QString::fromUtf8(c.shown)) << c.text;
    }
    report::Expression e = report::Expression::Parse(QStringLiteral("1 / 0"));
    e.Bind(resolve);
    // An error displays as empty text, just like an empty value, so the table above cannot tell
    // the two apart. This checks the kind of value itself.
    EXPECT_TRUE(e.Evaluate(&r).isError());
}

// Integer arithmetic never leaves the integers unnoticed: a sum, difference
// or product that does not fit becomes a floating value, and the opposite of
// the smallest integer, which no value holds as the user wrote it, an error.
TEST(PrintFormExpressions, IntegersThatDoNotFit)
{
    // The smallest integer has to be written as -9223372036854775807 - 1. Written directly, its
    // digits are read before the minus, do not fit and become a float, as one of the cases shows.
    // An error stays an error under a second minus. The last two cases compare neighbours that are
    // equal once turned into doubles, so the comparison must be done on integers.
    const struct {
        const char *text;
        report::ExprValue::Type type;
        const char *shown;
    } cases[] = {
        { "-(-9223372036854775807 - 1)", report::ExprValue::Type::Error, "" },
        { "-(-(-9223372036854775807 - 1))", report::ExprValue::Type::Error, "" },
        { "-(-9223372036854775807)", report::ExprValue::Type::Integer, "9223372036854775807" },
        { "-(-9223372036854775807 - 1.0)", report::ExprValue::Type::Float, "9223372036854775808" },
        { "9223372036854775807 + 1", report::ExprValue::Type::Float, "9223372036854775808" },
        { "(-9223372036854775807 - 1) - 1", report::ExprValue::Type::Float, "-9223372036854775808" },
        { "(-9223372036854775807 - 1) * -1", report::ExprValue::Type::Float, "9223372036854775808" },
        { "(-9223372036854775807 - 1) / -1", report::ExprValue::Type::Float, "9223372036854775808" },
        { "-9223372036854775808", report::ExprValue::Type::Float, "-9223372036854775808" },
        { "9223372036854775807 > 9223372036854775806", report::ExprValue::Type::Boolean, "True" },
        { "9223372036854775807 = 9223372036854775806", report::ExprValue::Type::Boolean, "False" },
    };
    for (const auto &c : cases) {
        report::Expression e = report::Expression::Parse(QString::fromUtf8(c.text));
        // No expression here names a dataset, so no resolver is given, and Evaluate also runs
        // without a report.
        e.Bind(nullptr);
        const report::ExprValue v = e.Evaluate();
        // The type is checked besides the text, because an integer and a float of this size can
        // display the same digits.
        EXPECT_EQ(v.type(), c.type) << c.text << ": " << v.asText().toStdString();
        EXPECT_EQ(v.display(), QString::fromUtf8(c.shown)) << c.text;
    }
    // A float asked for as an integer ends at the range, never a made-up number.
    const struct {
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The value 9.3e18 lies just
        // above the integer range, which ends near 9.22e18, so it becomes the largest integer, as
        // infinity does. Something that is not a number gives 0.
        double value;
        qint64 integer;
    } floats[] = { { 2.5, 3 }, { -2.5, -3 }, { 9.3e18, std::numeric_limits<qint64>::max() },
        { -1e300, std::numeric_limits<qint64>::min() },
        { std::numeric_limits<double>::infinity(), std::numeric_limits<qint64>::max() },
        { std::nan(""), 0 } };
    for (const auto &f : floats)
        EXPECT_EQ(report::ExprValue::number(f.value).asInteger(), f.integer) << f.value;
}

TEST(PrintFormExpressions, SyntaxErrorsNameWhereTheyAre)
{
    // Positions in messages count from 1: in "1 ; 2" the semicolon is the third character. A comma
    // in an argument list must be followed by another argument, so F(1,) fails at the parenthesis.
    // Empty text is an error as well, not an empty value.
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        { "", "empty expression" },
        { "1 +", "unexpected end" },
        { "(1 + 2", "\")\" expected" },
        { "'open", "unterminated text" },
        { "T.", "field name expected" },
        { "1 ; 2", "unexpected \";\" at 3" },
        { "F(1,)", "unexpected \")\"" },
    };
    for (const auto &c : cases) {
        try {
            // Parsing alone must find these errors, with no binding or evaluation. Each message is
            // checked for a part of its text.
            report::Expression::Parse(QString::fromUtf8(c.text));
            ADD_FAILURE() << c.text << ": parsed";
        } catch (const report::ExpressionError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.message))) << c.text << ": " << e.what();
        }
    }
}

} // namespace formdeftest
