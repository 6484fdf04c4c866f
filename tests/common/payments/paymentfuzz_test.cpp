// Random payments through the writer, every format: whatever the texts and
// amounts, a write either refuses with a message or leaves a file the bank
// can read. The seeds are fixed, so a failure comes back on every run.

#include "common/payments/ibanhelpers.h"
#include "common/payments/paymentorderfile.h"
#include "common/payments/sepaschema.h"
#include "common/shell/conversions.h"
#include "platform/rtl/codepage.h"
#include "tests/support/paymentxml.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace paymentfuzztest
{

using namespace payments;

namespace
{

// Draws come from one engine in sequence, so an added, removed or reordered draw changes the
// values after it for the same seed. A new kind of value shifts which seeds hit which cases.
class RandomPayments
{
public:
    // The seed is the only source of chance. Nothing here reads the clock, so payments and dates
    // do not depend on the day of the run.
    explicit RandomPayments(unsigned seed)
        : m_random(seed)
    {
    }

    // Gives 0 to n - 1, both ends included. n must be at least 1, because the distribution needs
    // its lower bound not above its upper one.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // below(100) gives 0 to 99, so 0 percent is never true and 100 percent always is. A number is
    // drawn in either case.
    bool chance(int percent) { return below(100) < percent; }
    // How often a value is odd: a file of odd values everywhere would be
    // refused for its first and try none of the rest.
    void setOddness(int percent) { m_odd = percent; }
    bool odd() { return chance(m_odd); }

    // Mostly plain, sometimes anything: controls, XML's own specials, halves
    // of surrogate pairs, non-characters, letters beyond the BMP, long runs.
    QString text(int usualLength = 20)
    {
        // Independent of the oddness, so plain files have empty fields too.
        if (chance(10)) return QString();
        // Long runs are 100 to 499 characters and need two hits, odd() and then one in five.
        // Otherwise the length is 1 to usualLength.
        const int length = odd() && chance(20) ? 100 + below(400) : below(usualLength) + 1;
        QString out;
        // Decided once for the whole text. A text that is not wild takes case 0 throughout and
        // holds printable ASCII from 0x20 to 0x7E.
        const bool wild = odd();
        // The size counts UTF-16 units and case 7 adds two at once, so a text can end one unit
        // longer than asked.
        while (out.size() < length) {
            switch (wild ? below(10) : 0) {
            case 0:
            case 1:
            case 2:
                out += QChar(char16_t(0x20 + below(0x5F)));
                break;
            case 3:
                // The literal decodes to fifteen characters, which the bound of below() must
                // match. Drawn in a row, the last ones can form the "]]>" that XML text may not
                // hold.
                out += QString::fromUtf8("<>&\"'õäöüšž;]]>").at(below(15));
                break;
            case 4:
                out += QChar(char16_t(below(0x20)));
                break;
            case 5:
                out += QChar(char16_t(0x7F + below(0x21))); // DEL and the C1 controls
                break;
            case 6: {
                const char16_t odd[] = { 0xFFFE, 0xFFFF, 0xFEFF, 0xFFFD, 0xD800, 0xDBFF, 0xDC00, 0xDFFF };
                out += QChar(odd[below(8)]);
                break;
            }
            case 7:
                // The range is U+10000 to U+10FFFF, always a whole surrogate pair, unlike the lone
                // halves of case 6.
                out += QString::fromUcs4(std::u32string(1, char32_t(0x10000 + below(0xFFFF0))).c_str());
                break;
            case 8:
                out += QChar(char16_t(0xA0 + below(0xD7FF - 0xA0)));
                break;
            default:
                // Ends at 0xFFFD, just short of the two non-characters that case 6 supplies.
                out += QChar(char16_t(0xE000 + below(0x1FFE)));
                break;
            }
        }
        return out;
    }

    // Mostly right, sometimes no IBAN at all.
    QString iban()
    {
        static const char *const ibans[] = { "EE152200221234567897", "EE852200001112345678",
            "DE89370400440532013000", "EE382200221020145685" };
        return odd() ? text(34) : QString::fromLatin1(ibans[below(4)]);
    }

    double amount()
    {
        // Case 8 is reached through the default and stands for a plain amount, 0.01 to 1000000.00.
        switch (odd() ? below(8) : 8) {
        case 0:
            return 0;
        case 1:
            return -double(below(100000)) / 100;
        case 2:
            return std::pow(10.0, below(300));
        case 3:
            // Crosses the limit of a 64-bit count of cents, about 9.22e18: a draw of 2 gives
            // 9.22e16 and still fits, a draw of 3 gives 9.23e16 and does not.
            return 9.2e16 + below(1000) * 1e14;
        case 4:
            return std::numeric_limits<double>::quiet_NaN();
        case 5:
            return below(2) ? std::numeric_limits<double>::infinity()
                            : -std::numeric_limits<double>::infinity();
        case 6:
            // The edge of a twelve-digit field: 9999999999.99 is 999999999999 cents, and the next
            // two values need thirteen digits.
            return 9999999999.99 + below(3) * 0.01;
        case 7:
            // Adds half a cent to an amount with three decimals, to exercise the rounding.
            return double(below(1000)) / 1000 + 0.005;
        default:
            return double(below(100000000)) / 100 + 0.01;
        }
    }

    TMakseKorrMakse payment(int number)
    {
        TMakseKorrMakse p;
        p.RecipientBankCode = odd() ? text(3) : QStringLiteral("22");
        p.AccountIsIban = chance(80);
        // Reads AccountIsIban, so the flag has to be drawn first. A plain domestic account is a
        // number from 1000 to 100999.
        p.RecipientAccount = p.AccountIsIban ? iban()
            : odd()                          ? text(16)
                                             : QString::number(1000 + below(100000));
        p.CoverCurrency = odd() ? text(3) : QString();
        p.RegulatoryCode = chance(70) ? QString() : text(10);
        p.Charges = 1 + below(3);
        p.Priority = 1 + below(3);
        p.CreditorCountry = odd() ? text(2) : QStringLiteral("EE");
        p.CreditorAddress = text(80);
        p.CreditorBankCountry = odd() ? text(2) : QStringLiteral("DE");
        p.CreditorBankAddress = text(80);
        p.CreditorBankName = text(40);
        p.CreditorBic = odd() ? text(11) : QStringLiteral("HABAEE2X");
        p.CreditorIsPerson = chance(50);
        p.CreditorId = text(20);
        p.Reference = chance(50) ? QString() : text(20);
        p.Explanation = text(160);
        p.DocumentNumber = number;
        p.ExecutionDate = odd() && chance(20) ? 0 : rtl::toDateTime(QDate(2026, 1, 1).addDays(below(30)));
        p.Currency = odd() ? text(3) : QStringLiteral("EUR");
        p.Amount = amount();
        p.AccountHolderName = chance(70) ? QString() : text(40);
        p.CreditorName = text(60);
        return p;
    }

private:
    std::mt19937 m_random;
    int m_odd = 0;
};

// The lines of a text file as the bank splits them: at CR LF only.
QStringList textLines(const QByteArray &bytes)
{
    // A lone CR or LF stays inside its line and shows up as a wrong width or tag. The closing CR
    // LF leaves one empty piece, dropped below.
    QStringList lines = rtl::ansiDecode(bytes).split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the last record ends with CR LF";
    lines.removeLast();
    return lines;
}

// The expected figure in cents, 12.34 giving 1234. It needs a finite amount within qint64, so it
// is applied to payments the writer has accepted.
qint64 cents(double amount)
{
    return qint64(RoundHalfAway(amount * 100));
}

// What a written file must be: XML that parses and meets the schema, or
// records of the format's width with every payment's amount as it was.
void checkWritten(int format, bool foreign, const QByteArray &bytes, const QList<TMakseKorrMakse> &payments)
{
    if (format == FormatIsoXml) {
        EXPECT_EQ(ValidateSepaXml(bytes), QString());
        const PaymentXml xml(bytes);
        // A failed ASSERT leaves this helper, not the test, which is why the caller looks at
        // HasFailure() afterwards.
        ASSERT_TRUE(xml.ok());
        EXPECT_EQ(xml.count(QStringLiteral("//p:CdtTrfTxInf")), payments.size());
        return;
    }
    const QStringList lines = textLines(bytes);
    if (format == FormatSeb) {
        // A line break that slipped into a value would leave a line without a tag, which the match
        // catches. Tag 2 holds the cents, one such line for each payment.
        static const QRegularExpression tagLine(QStringLiteral("^:(\\d+)::(.*)$"));
        QStringList amounts;
        for (const QString &line : lines) {
            const auto match = tagLine.match(line);
            ASSERT_TRUE(match.hasMatch()) << line.toStdString();
            if (match.captured(1) == QLatin1String("2")) amounts << match.captured(2);
        }
        ASSERT_EQ(amounts.size(), payments.size());
        for (int i = 0; i < payments.size(); ++i)
            EXPECT_EQ(amounts[i].toLongLong(), cents(payments[i].Amount));
        return;
    }
    const bool th6 = format == FormatTH6Iban;
    // The widths leave out CR LF, which textLines() has taken off. Domestic records come to 208
    // characters in TH5 and 301 in TH6, foreign ones to 913 and 917.
    const int width = foreign ? 4 + 3 + 3 + (th6 ? 20 : 16) + 140 + 35 + 105 + 35 + 11 + 12 + 3 + 3 + 6 + 8
            + 6 + 140 + 3 + 6 + 140 + 11 + 35 + 140 + 11 + 35 + 2
                              : 4 + 3 + 3 + (th6 ? 20 : 16) + 3 + (th6 ? 20 : 16) + 11 + 30 + 12 + 6 + 5 + 6
            + (th6 ? 140 : 70) + 3 + (th6 ? 35 : 20);
    // The sum of the fields before the amount: 86 or 94 for domestic records, 352 or 356 for
    // foreign ones. It must change together with the widths above.
    const int amountAt = foreign ? 4 + 3 + 3 + (th6 ? 20 : 16) + 140 + 35 + 105 + 35 + 11
                                 : 4 + 3 + 3 + (th6 ? 20 : 16) + 3 + (th6 ? 20 : 16) + 11 + 30;
    ASSERT_EQ(lines.size(), payments.size());
    for (int i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].size(), width) << lines[i].toStdString();
        EXPECT_EQ(lines[i].mid(amountAt, 12).trimmed().toLongLong(), cents(payments[i].Amount));
    }
}

TEST(PaymentFileFuzz, EveryFileWrittenIsOneTheBankCanRead)
{
    UseSourceTreeSepaSchema();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    TMakseKorrPlace place { folder.path(), QStringLiteral("FUZZ") };
    const struct {
        int format;
        int bank;
        bool foreign;
    } writers[] = { { FormatIsoXml, 767, false }, { FormatTH5, 767, false }, { FormatTH6Iban, 767, true },
        { FormatTH6Iban, 720, false }, { FormatTH5, 801, true }, { FormatSeb, 401, false },
        { FormatSeb, 401, true } };
    int written = 0;
    int refused = 0;
    for (unsigned seed = 1; seed <= 2000; ++seed) {
        SCOPED_TRACE(seed);
        RandomPayments random(seed);
        // Most files plain, some with a little oddness, a few with much.
        const int oddness[] = { 0, 0, 3, 10, 40 };
        // Five levels of oddness against seven kinds of writer: as 5 and 7 share no factor, 35
        // seeds in a row try each pairing once.
        random.setOddness(oddness[seed % 5]);
        const auto &kind = writers[seed % std::size(writers)];
        const QString ownAccount
            = kind.format == FormatTH5 && !random.odd() ? QStringLiteral("221234567897") : random.iban();
        std::unique_ptr<TMakseKorrExp> writer;
        try {
            writer = std::make_unique<TMakseKorrExp>(kind.format, kind.bank, kind.foreign,
                random.odd() ? random.text(2) : QStringLiteral("EE"), random.text(60), random.text(12),
                random.odd() ? random.text(11) : QStringLiteral("HABAEE2X"), ownAccount, &place);
        } catch (const EAppError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            ++refused;
            continue;
        }
        QList<TMakseKorrMakse> payments;
        bool failed = false;
        // Stops at the first refusal, so the list holds just the payments the writer took,
        // numbered from 1.
        for (int n = 1 + random.below(5); n > 0 && !failed; --n) {
            const TMakseKorrMakse p = random.payment(payments.size() + 1);
            try {
                writer->AddPayment(p);
                payments << p;
            } catch (const EAppError &e) {
                EXPECT_FALSE(e.message().isEmpty());
                failed = true;
            }
        }
        // As the payment windows do: a writer whose payment failed is
        // cleared and writes nothing.
        if (failed) writer->Clear();
        // Runs after Clear() as well: a cleared writer has to accept Save() and still leave no
        // file.
        try {
            writer->Save();
        } catch (const EAppError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            failed = true;
        }
        if (failed) {
            ++refused;
            EXPECT_FALSE(QFile::exists(writer->FileName));
            continue;
        }
        ++written;
        checkWritten(kind.format, kind.foreign, testsupport::readAll(writer->FileName), payments);
        // Frees the name, since a new writer takes the first counter whose file does not exist.
        QFile::remove(writer->FileName);
        // Stops at the first failing seed, so its trace is not buried under later ones. It is a
        // break and not a return, to reach the schema reset at the end.
        if (HasFailure()) break;
    }
    // Both ways out are taken, or the property says little.
    if (!HasFailure()) {
        EXPECT_GT(written, 300);
        EXPECT_GT(refused, 300);
    }
    SetSepaSchemaFile(QString());
}

} // namespace

} // namespace paymentfuzztest
