/*
 * Checks how report heading lines are put together and handed to labels. A title plus one value or
 * a pair of range ends becomes a line such as "Periood: 01.01.2018 kuni 31.01.2018"; the values
 * come as text or from the parameters of a query. The same lines go to a real QLabel and, through
 * small local structs, to the printing side. When nothing is filtered, showAll decides between
 * "kõik" and an empty line. The last tests cover compact print layout and ageing column titles.
 */
#include "common/shell/reportlabels.h"

#include "common/shell/language.h"
#include "platform/db/query.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace
{

// What the printing side needs of a report label and a band.
struct FakeReportLabel {
    // Starts with a text that no check expects, so a setter that is not called cannot pass for one
    // that wrote an empty caption.
    QString caption = QStringLiteral("unchanged");
    QFont labelFont;
    int height = 17;
    // The functions under test accept this local type, so they work on a type that offers the
    // members they call; renaming one of those breaks the build.
    void setCaption(const QString &text) { caption = text; }
    QFont font() const { return labelFont; }
    void setFont(const QFont &f) { labelFont = f; }
    void setHeight(int h) { height = h; }
};

// Starts at 20, a height that neither layout function sets in the checks below, so a band left
// alone can be told from one that was written.
struct FakeBand {
    int height = 20;
    void setHeight(int h) { height = h; }
};

// A report query whose parameters hold the filter; no database is needed to
// read them.
struct PeriodQuery {
    db::Query query;
    PeriodQuery()
    {
        // KONTO appears in the text but gets no value here, which makes it a known but unset
        // parameter. A name absent from the text, such as LOPP or OBJEKT, is unknown and leads to
        // the error text.
        query.setSQL(QStringLiteral("SELECT * FROM KANDE_HEAD WHERE KUUPAEV BETWEEN :ALATES AND :KUNI "
                                    "AND KONTO = :KONTO"));
        query.ParamByName(QStringLiteral("ALATES")).setAsDate(QDate(2018, 1, 1));
        query.ParamByName(QStringLiteral("KUNI")).setAsDate(QDate(2018, 1, 31));
    }
};

// Installs a translator for a scope.
struct TranslatorScope {
    // The destructor installs an empty function and not the previous translator, so two scopes
    // must not be nested: the end of the inner one would leave the outer without its words.
    explicit TranslatorScope(std::function<QString(const QString &)> t) { setTranslator(std::move(t)); }
    ~TranslatorScope() { setTranslator({}); }
};

} // namespace

TEST(ReportLabels, RangeAndValueLines)
{
    struct Case {
        const char *from, *to;
        bool showAll;
        const char *result;
    };
    // Both ends are trimmed first, so blanks count as empty. With just the upper end, the lower
    // one keeps its empty place and two spaces stand before "kuni"; with just the lower end the
    // word is dropped. showAll matters when both ends are empty.
    const Case ranges[] = {
        { "01.01.2018", "31.01.2018", true, "Periood: 01.01.2018 kuni 31.01.2018" },
        { "", "31.01.2018", true, "Periood:  kuni 31.01.2018" },
        { "01.01.2018", "", true, "Periood: 01.01.2018" },
        { " 01.01.2018 ", "  31.01.2018\t", false, "Periood: 01.01.2018 kuni 31.01.2018" },
        { "", "", true, "Periood: kõik" },
        { "", "", false, "" },
        { "   ", " ", true, "Periood: kõik" },
        { "   ", " ", false, "" },
    };
    for (const Case &c : ranges)
        EXPECT_EQ(FormatLabelRange(QStringLiteral("Periood"), QString::fromUtf8(c.from),
                      QString::fromUtf8(c.to), c.showAll),
            QString::fromUtf8(c.result))
            << "'" << c.from << "' '" << c.to << "' " << c.showAll;

    EXPECT_EQ(FormatLabelValue(QStringLiteral("Konto"), QStringLiteral(" 1010 "), false),
        QStringLiteral("Konto: 1010"));
    EXPECT_EQ(
        FormatLabelValue(QStringLiteral("Konto"), QStringLiteral("  "), true), QStringLiteral("Konto: kõik"));
    EXPECT_EQ(FormatLabelValue(QStringLiteral("Konto"), QString(), false), QString());

    // The wrappers differ only in showAll.
    EXPECT_EQ(FormatRangeTextOn(QStringLiteral("P"), QString(), QString()), QStringLiteral("P: kõik"));
    // Alt is the variant with showAll off, which its name does not tell.
    EXPECT_EQ(FormatRangeTextAlt(QStringLiteral("P"), QString(), QString()), QString());
    EXPECT_EQ(FormatValueTextOn(QStringLiteral("P"), QString()), QStringLiteral("P: kõik"));
    EXPECT_EQ(FormatValueTextOff(QStringLiteral("P"), QString()), QString());
}

TEST(ReportLabels, WordsPassThroughTranslation)
{
    TranslatorScope english([](const QString &t) {
        if (t == QStringLiteral("kuni")) return QStringLiteral("to");
        if (t == QStringLiteral("kõik")) return QStringLiteral("all");
        if (t == QStringLiteral("VIGA ALGANDMETES")) return QStringLiteral("DATA ERROR");
        return t;
    });
    EXPECT_EQ(FormatLabelRange(QStringLiteral("Period"), QStringLiteral("1"), QStringLiteral("2"), false),
        QStringLiteral("Period: 1 to 2"));
    EXPECT_EQ(FormatLabelValue(QStringLiteral("Account"), QString(), true), QStringLiteral("Account: all"));
    // A null query takes the same path as a missing parameter, and its error text is translated
    // like the other words.
    EXPECT_EQ(GetTextFromParam(nullptr, QStringLiteral("Account"), QStringLiteral("X")),
        QStringLiteral("Account DATA ERROR"));
}

TEST(ReportLabels, LinesFromQueryParameters)
{
    PeriodQuery q;
    QLabel label;
    SetRangeLabelFromParamsOn(
        &label, &q.query, QStringLiteral("Periood"), QStringLiteral("ALATES"), QStringLiteral("KUNI"));
    EXPECT_EQ(label.text(), QStringLiteral("Periood: 01.01.2018 kuni 31.01.2018"));

    // An unset parameter reads as empty text.
    SetLabelFromParamOn(&label, &q.query, QStringLiteral("Konto"), QStringLiteral("KONTO"));
    EXPECT_EQ(label.text(), QStringLiteral("Konto: kõik"));
    // The same unset parameter now gives an empty line, which also shows that the former "Konto:
    // kõik" is overwritten.
    SetLabelFromParamOff(&label, &q.query, QStringLiteral("Konto"), QStringLiteral("KONTO"));
    EXPECT_EQ(label.text(), QString());
    q.query.ParamByName(QStringLiteral("KONTO")).setAsString(QStringLiteral("1010"));
    EXPECT_EQ(GetTextFromParam(&q.query, QStringLiteral("Konto"), QStringLiteral("KONTO")),
        QStringLiteral("Konto: 1010"));

    FakeReportLabel printed;
    SetQRRangeLabelFromParamsAlt(
        &printed, &q.query, QStringLiteral("Periood"), QStringLiteral("ALATES"), QStringLiteral("KUNI"));
    EXPECT_EQ(printed.caption, QStringLiteral("Periood: 01.01.2018 kuni 31.01.2018"));
    SetQRLabelFromParam(&printed, &q.query, QStringLiteral("Konto"), QStringLiteral("KONTO"));
    EXPECT_EQ(printed.caption, QStringLiteral("Konto: 1010"));
}

TEST(ReportLabels, MissingParameterShowsTheErrorTextInsteadOfRaising)
{
    PeriodQuery q;
    QLabel label;
    // ALATES can be read, but one unknown end is enough to replace the whole range by the error
    // text. No colon follows the title in this form.
    SetRangeLabelFromParams(
        &label, &q.query, QStringLiteral("Periood"), QStringLiteral("ALATES"), QStringLiteral("LOPP"), true);
    EXPECT_EQ(label.text(), QStringLiteral("Periood VIGA ALGANDMETES"));
    // Despite its name this function sets no label: it takes none and returns the text.
    EXPECT_EQ(SetValueLabelFromParam(&q.query, QStringLiteral("Objekt"), QStringLiteral("OBJEKT"), false),
        QStringLiteral("Objekt VIGA ALGANDMETES"));
    FakeReportLabel printed;
    SetQRLabelFromParamAlt(&printed, nullptr, QStringLiteral("Konto"), QStringLiteral("KONTO"));
    EXPECT_EQ(printed.caption, QStringLiteral("Konto VIGA ALGANDMETES"));
}

TEST(ReportLabels, LabelsTakeTheFormattedText)
{
    QLabel label;
    // One label is reused throughout, so each empty result must erase the text left by the call
    // before it.
    SetLabelRange(&label, QStringLiteral("Periood"), QString(), QString());
    EXPECT_EQ(label.text(), QStringLiteral("Periood: kõik"));
    SetLabelRangeOff(&label, QStringLiteral("Periood"), QString(), QString());
    EXPECT_EQ(label.text(), QString());
    SetLabelValue(&label, QStringLiteral("Konto"), QStringLiteral("1010"));
    EXPECT_EQ(label.text(), QStringLiteral("Konto: 1010"));
    SetLabelValueOff(&label, QStringLiteral("Konto"), QString());
    EXPECT_EQ(label.text(), QString());
    SetLabelValue(nullptr, QStringLiteral("Konto"), QStringLiteral("1010")); // no label, nothing happens

    FakeReportLabel printed;
    // The text is printed as given and not reformatted as a date, so 1.1.2018 stays without
    // leading zeros.
    SetQRLabelRange(&printed, QStringLiteral("Periood"), QStringLiteral("1.1.2018"), QString());
    EXPECT_EQ(printed.caption, QStringLiteral("Periood: 1.1.2018"));
    SetQRLabelRangeOff(&printed, QStringLiteral("Periood"), QString(), QString());
    EXPECT_EQ(printed.caption, QString());
    SetQRLabelValue(&printed, QStringLiteral("Konto"), QString());
    EXPECT_EQ(printed.caption, QStringLiteral("Konto: kõik"));
    SetQRLabelValueOff(&printed, QStringLiteral("Konto"), QString());
    EXPECT_EQ(printed.caption, QString());
}

TEST(ReportLabels, CompactLayout)
{
    FakeReportLabel printed;
    // The size of a default font depends on the system, so a known size is set first to make the
    // shrunk one predictable.
    printed.labelFont.setPointSize(10);
    ShrinkReportLabel(&printed);
    EXPECT_EQ(printed.labelFont.pointSize(), 5);
    EXPECT_EQ(printed.height, 9);

    FakeBand band;
    SetCompactBandHeight(&band, false);
    EXPECT_EQ(band.height, 20);
    SetCompactBandHeight(&band, true);
    EXPECT_EQ(band.height, 9);
    // The flag is false, so the 9 from the compact call stays. Switched on, the normal height is
    // 13 and not the 20 the band began with.
    SetNormalBandHeight(&band, false);
    EXPECT_EQ(band.height, 9);
    SetNormalBandHeight(&band, true);
    EXPECT_EQ(band.height, 13);
}

TEST(ReportLabels, AgeingColumnTitles)
{
    // A lower bound of 0 or below gives the "Alla" form and an upper bound of 0 the open "ja enam"
    // form, while 31 and 60 print both bounds.
    EXPECT_EQ(AgeingIntervalText(0, 30), QStringLiteral("Alla 30 päeva"));
    EXPECT_EQ(AgeingIntervalText(31, 60), QStringLiteral("31 kuni 60 päeva"));
    EXPECT_EQ(AgeingIntervalText(91, 0), QStringLiteral("91 ja enam päeva"));
    EXPECT_EQ(AgeingIntervalText(-5, 30), QStringLiteral("Alla 30 päeva"));
}
