/*
 * Lays out the printed forms of the subledger report and decides for each record what gets
 * printed. The constructors place titles and texts by position, SetDataModule then points them at
 * the module's queries, and the BeforePrint hooks switch bands on or off and set their height. A
 * print walks the module's own heads query, so the lower bands show what the module has reopened
 * for that head. The heads lists set the module's Printing flag and have to release it at the end,
 * while the detail prints leave it alone because they need the rows to follow each head.
 */
#include "common/subledger/recpayprint.h"

#include "common/ledger/generalledger.h"
#include "common/shell/language.h"
#include "common/subledger/recpaydata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCoreApplication>

namespace
{

// Height of one printed line, in the units of the column positions. The smaller value belongs to
// the archive print, whose texts are shrunk.
const int kRecPayLine = 13;
const int kRecPaySmallLine = 9;

// A null dataset is passed on as well, which leaves the texts unbound; the currency list relies on
// this when the module has no currency query.
void recPayBindTexts(const QList<report::DBText *> &texts, db::DataSet *dataSet)
{
    for (report::DBText *text : texts)
        text->DataSet = dataSet;
}

} // namespace

// --- the heads list -----------------------------------------------------------------

TfmReskRep::TfmReskRep(QObject *owner)
    : TBalancePrint(owner, _("Reskontra"), true)
{
    setObjectName(QStringLiteral("fmReskRep"));
    // The left edges and widths given here come back in the PrintText calls below, so a column has
    // to be moved in both places. The amounts start at 250 and follow every 95, each 90 wide.
    ColumnTitle("qrlKonto", _("Konto"), 0);
    ColumnTitle("qrlAllkonto", _("Allkonto"), 60);
    ColumnTitle("qrlAllkontoNimi", _("Allkonto nimetus"), 110);
    ColumnTitle("qrlAlgsaldo", _("Algsaldo"), 250, true, 90);
    ColumnTitle("qrlDeebet", _("Deebetkäive"), 345, true, 90);
    ColumnTitle("qrlKreedit", _("Kreeditkäive"), 440, true, 90);
    ColumnTitle("qrlPerSaldo", _("Perioodi saldo"), 535, true, 90);
    ColumnTitle("qrlLoppsaldo", _("Lõppsaldo"), 630, true, 90);

    // The account's name opens its heads: a line of the head band that
    // shows only where the account changes.
    QRGroup1Text = ledger::PrintText(QRBand2, "KONTO_NIMI", 0, 700);
    HeadTexts = { ledger::PrintText(QRBand2, "P_KONTO", 0, 58), ledger::PrintText(QRBand2, "P_AK", 60, 48),
        ledger::PrintText(QRBand2, "ALLKONTO_NIMI", 110, 138),
        ledger::PrintText(QRBand2, "ALGSALDO", 250, 90, true),
        ledger::PrintText(QRBand2, "D_SUM", 345, 90, true),
        ledger::PrintText(QRBand2, "K_SUM", 440, 90, true),
        ledger::PrintText(QRBand2, "PER_SALDO", 535, 90, true),
        ledger::PrintText(QRBand2, "LOPPSALDO", 630, 90, true) };
    // Runs before each head and decides between the account's name line, the head line, both or
    // neither. For heads 1210/1, 1210/2 and 1310/1 the name line comes with the first and the
    // third. If 1210/1 is zero and left out, its name line still prints, because newGroup alone is
    // enough to print the band.
    QRBand2->BeforePrint = [this](report::Band &, bool &print) {
        // At the first record the remembered account is forgotten, so a repeated run starts with a
        // name line even if the previous one ended on the same account.
        if (!QuickRep1->DataSet || QuickRep1->RecordNumber() <= 1) m_groupStarted = false;
        const QString account = m_dm
            ? m_dm->quResPais->FieldByName(QStringLiteral("P_KONTO"))->AsString().trimmed()
            : QString();
        const bool newGroup = !m_groupStarted || account != m_groupAccount;
        m_groupStarted = true;
        m_groupAccount = account;
        // Must be set before layoutHeadBand, which reads it. The currency bands of the derived
        // list read it later to follow their head.
        m_headPrinted = ShowZeroRows || !IsZeroRow();
        layoutHeadBand(newGroup);
        print = newGroup || m_headPrinted;
    };

    QRBand3 = QuickRep1->AddBand(report::BandType::Summary, QStringLiteral("QRBand3"));
    QRBand3->Frame.DrawTop = true;
    QRBand3->Height = 46;
    // Start, step and width repeat those of the amount columns, so that the totals stand under
    // them.
    ledger::PrintBalanceTotals(*this, QRBand3, 250, 95, 90);
}

// The module is not owned and may already be gone when the application shuts down, so it is
// touched only while the application is still running.
TfmReskRep::~TfmReskRep()
{
    if (!QCoreApplication::closingDown()) endPrinting();
}

// Fits the band to what it shows. In normal print a name line with a head takes 13 + 1 + 13 = 27,
// a head alone 13 and a name alone 14; in archive print the first case takes 9 + 1 + 9 = 19. The
// head texts move down by the name line's height plus 1 when there is one, and back to 0 when
// there is none.
void TfmReskRep::layoutHeadBand(bool groupLine)
{
    const int line = ArchivePrint ? kRecPaySmallLine : kRecPayLine;
    QRGroup1Text->Enabled = groupLine;
    const int headTop = groupLine ? line + 1 : 0;
    for (report::DBText *text : HeadTexts) {
        text->Top = headTop;
        text->Enabled = m_headPrinted;
    }
    QRBand2->Height = (groupLine ? line + 1 : 0) + (m_headPrinted ? line : 0);
}

// A null module changes nothing, so an earlier binding stays in force.
void TfmReskRep::SetDataModule(TdmReskontra *dataModule)
{
    if (!dataModule) return;
    m_dm = dataModule;
    db::Query *heads = dataModule->quResPais.get();
    BindLines(heads, dataModule->RRmtpFiltText);
    QRGroup1Text->DataSet = heads;
    recPayBindTexts(HeadTexts, heads);
    dataModule->Printing = true;
}

// Calling it again does no harm, as the cleared flag makes the second call return at once.
void TfmReskRep::endPrinting()
{
    if (!m_dm || !m_dm->Printing) return;
    // The flag has to fall before dsResPaisDataChange is called, since the plain module's version
    // returns early while it is set.
    m_dm->Printing = false;
    if (QuickRep1->DataSet && m_dm->quResPais->Active()) {
        // Back on the first head, the rows follow it again.
        m_dm->quResPais->First();
        // Called explicitly so that the rows are reopened even if the cursor was already on the
        // first head.
        m_dm->dsResPaisDataChange();
    }
}

// Without a module the row counts as zero, so no amounts are read through a null pointer.
bool TfmReskRep::IsZeroRow()
{
    return !m_dm || AllAmountsZero(m_dm->quResPais.get());
}

void TfmReskRep::SetStretchExplanations(bool value)
{
    TfmBaasQReport::SetStretchExplanations(value);
    QRGroup1Text->AutoStretch = value;
    // The text is found by its field name, so the order of HeadTexts does not matter. The amounts
    // and numbers are left out.
    for (report::DBText *text : HeadTexts)
        if (text->DataField == QLatin1String("ALLKONTO_NIMI")) text->AutoStretch = value;
}

// The band height is not set here, because layoutHeadBand reads ArchivePrint anew for each head.
void TfmReskRep::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (!value) return;
    ledger::ShrinkText(QRGroup1Text);
    for (report::DBText *text : HeadTexts)
        ledger::ShrinkText(text);
}

// --- the heads list by currency -----------------------------------------------------

TfmReskRepVal::TfmReskRepVal(QObject *owner)
    : TfmReskRep(owner)
{
    setObjectName(QStringLiteral("fmReskRepVal"));
    QRBand2->Frame.DrawTop = true;
    qrbValuutaRida = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrbValuutaRida"));
    qrbValuutaRida->PrintIfEmpty = false;
    qrbValuutaRida->Height = kRecPayLine;
    qrbValuutaHeader = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("qrbValuutaHeader"));
    qrbValuutaHeader->Height = kRecPayLine;
    // Ties the titles to the currency lines, so they belong to each head's group of lines and not
    // to the page.
    qrbValuutaRida->HeaderBand = qrbValuutaHeader;
    const QStringList titles = ledger::CurrencyLinePrintTitles();
    // The field and title lists must both have at least 11 entries. The first column sits at 0;
    // the others start at 30 and follow every 68, so the second is at 30, the third at 98 and the
    // last at 642. With a width of 66 that leaves a gap of 2 between columns.
    for (int i = 0; i < 11; ++i) {
        const int left = i == 0 ? 0 : 30 + (i - 1) * 68;
        auto *title
            = ledger::PrintLabel(qrbValuutaHeader, ledger::kCurrencyLineFields[i], left, 0, titles.at(i));
        auto *text = ledger::PrintText(
            qrbValuutaRida, ledger::kCurrencyLineFields[i], left, i == 0 ? 28 : 66, i > 0);
        if (i > 0) {
            // Automatic sizing is turned off first, so that the fixed width holds and the title
            // aligns right over its amounts.
            title->AutoSize = false;
            title->Width = 66;
            title->Alignment = Qt::AlignRight;
        }
        CurrencyTitles << title;
        CurrencyTexts << text;
    }
    // The currencies of a head left out as zero go with it.
    const auto followHead = [this](report::Band &, bool &print) { print = m_headPrinted; };
    qrbValuutaHeader->BeforePrint = followHead;
    qrbValuutaRida->BeforePrint = followHead;
}

// The cast fails for a plain module, and the currency band then has no dataset. The base call sets
// Printing, under which the currency module still reopens quResVal for each head but leaves the
// rows alone.
void TfmReskRepVal::SetDataModule(TdmReskontra *dataModule)
{
    TfmReskRep::SetDataModule(dataModule);
    auto *module = dynamic_cast<TdmReskontraVal *>(dataModule);
    qrbValuutaRida->DataSet = module ? module->quResVal.get() : nullptr;
    recPayBindTexts(CurrencyTexts, qrbValuutaRida->DataSet);
}

void TfmReskRepVal::SetArchivePrint(bool value)
{
    TfmReskRep::SetArchivePrint(value);
    // Unlike the head band, these two have a fixed height, so it is set here for both values of
    // the flag.
    qrbValuutaHeader->Height = value ? kRecPaySmallLine : kRecPayLine;
    qrbValuutaRida->Height = value ? kRecPaySmallLine : kRecPayLine;
    if (!value) return;
    for (report::DBText *text : CurrencyTexts)
        ledger::ShrinkText(text);
    for (report::Label *title : CurrencyTitles)
        ledger::ShrinkText(title);
}

// --- the heads with their rows ------------------------------------------------------

TfmResDetRep::TfmResDetRep(QObject *owner)
    : TBalancePrint(owner, _("Reskontro"), false)
{
    setObjectName(QStringLiteral("fmResDetRep"));
    ColumnTitle("qrlKuupaev", _("Kuupäev"), 0);
    ColumnTitle("qrlNr", _("Nr."), 60);
    ColumnTitle("qrlDokTyyp", _("Dok. tüüp."), 100);
    ColumnTitle("qrlDokNr", _("-nr."), 180);
    ColumnTitle("qrlSelgitus", _("Selgitus"), 235);
    ColumnTitle("qrlMaksta", _("Maksta"), 400);
    // These three titles are kept in members because UseCurrencyAmounts needs them again later.
    qrlDeebet = ColumnTitle("qrlDeebet", _("Deebet"), 455, true, 90);
    qrlKreedit = ColumnTitle("qrlKreedit", _("Kreedit"), 545, true, 90);
    qrlSaldo = ColumnTitle("qrlSaldo", _("Saldo"), 635, true, 90);

    QRBand2->Height = 30;
    QRBand2->Frame.DrawTop = true;
    ledger::PrintLabel(QRBand2, "qrlKontoPais", 0, 1, _("Konto:"));
    ledger::PrintLabel(QRBand2, "qrlAllkontoPais", 0, 15, _("Allkonto:"));
    HeadTexts = { ledger::PrintText(QRBand2, "P_KONTO", 60, 60),
        ledger::PrintText(QRBand2, "KONTO_NIMI", 125, 500), ledger::PrintText(QRBand2, "P_AK", 60, 60),
        ledger::PrintText(QRBand2, "ALLKONTO_NIMI", 125, 500) };
    // Both pairs of texts are created at the same left edges, so they are set apart by height: the
    // account at 1 and the sub-account at 15, level with their labels.
    HeadTexts[0]->Top = HeadTexts[1]->Top = 1;
    HeadTexts[2]->Top = HeadTexts[3]->Top = 15;
    QRBand2->BeforePrint = [this](report::Band &, bool &print) { print = headHasAmounts(); };

    QRSubDetail1 = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail1"));
    QRSubDetail1->Height = kRecPayLine;
    // A head that has only an opening balance has no rows, yet its detail band is still offered
    // for printing. The BeforePrint hook below then leaves it out for heads without amounts.
    QRSubDetail1->PrintIfEmpty = true;
    RowTexts = { ledger::PrintText(QRSubDetail1, "KANDE_KUUP", 0, 58),
        ledger::PrintText(QRSubDetail1, "KANDE_NR", 60, 38),
        ledger::PrintText(QRSubDetail1, "DOK_TYYP_NIMI", 100, 78),
        ledger::PrintText(QRSubDetail1, "DOK_TEG_NR", 180, 53),
        ledger::PrintText(QRSubDetail1, "REA_SELGITUS", 235, 163),
        ledger::PrintText(QRSubDetail1, "MAKSE_KUUP", 400, 53),
        ledger::PrintText(QRSubDetail1, "D_SUM", 455, 90, true),
        ledger::PrintText(QRSubDetail1, "K_SUM", 545, 90, true),
        ledger::PrintText(QRSubDetail1, "SALDO", 635, 90, true) };
    QRSubDetail1->BeforePrint = [this](report::Band &, bool &print) { print = headHasAmounts(); };
}

// Tests each amount by itself and not their sum, so values that cancel out still count: a debit
// and a credit turnover of 100 each with a zero balance keep the head in print. Without a module
// or with the heads closed the answer is false.
bool TfmResDetRep::headHasAmounts() const
{
    if (!m_dm || !m_dm->quResPais->Active()) return false;
    for (const char *name : { "ALGSALDO", "D_SUM", "K_SUM", "PER_SALDO", "LOPPSALDO" })
        if (m_dm->quResPais->FieldByName(QString::fromLatin1(name))->AsFloat() != 0) return true;
    return false;
}

// Printing is left unset here, because the module would otherwise stop reopening quResRead and
// each head would print with the rows of an earlier one.
void TfmResDetRep::SetDataModule(TdmReskontra *dataModule)
{
    if (!dataModule) return;
    m_dm = dataModule;
    db::Query *heads = dataModule->quResPais.get();
    BindLines(heads, dataModule->RRmtpFiltText);
    recPayBindTexts(HeadTexts, heads);
    QRSubDetail1->DataSet = dataModule->quResRead.get();
    recPayBindTexts(RowTexts, dataModule->quResRead.get());
}

void TfmResDetRep::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (!value) return;
    for (report::DBText *text : RowTexts)
        ledger::ShrinkText(text);
    QRSubDetail1->Height = kRecPaySmallLine;
}

// --- the heads with their currencies and rows ---------------------------------------

TfmResDetRepVal::TfmResDetRepVal(QObject *owner)
    : TfmResDetRep(owner)
{
    setObjectName(QStringLiteral("fmResDetRepVal"));
    qrbValuutaHead = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrbValuutaHead"));
    qrbValuutaHead->PrintIfEmpty = false;
    qrbValuutaHead->Height = 3;
    qrbValuutaHead->Frame.DrawTop = true;
    // This band prints once per currency, ahead of its rows, so resetting the flag here gives each
    // currency a marker of its own.
    qrbValuutaHead->BeforePrint = [this](report::Band &, bool &print) {
        MarkerPrinted = false;
        print = headHasAmounts();
    };
    // The rows follow their currency line.
    QRSubDetail1->Master = qrbValuutaHead;

    // The marker takes a line of its own above the first row of a currency.
    qrlValuutaTahis = ledger::PrintLabel(QRSubDetail1, "qrlValuutaTahis", 0, 0);
    qrlValuutaTahis->OnPrint = [this](report::TextItem &, QString &text) { text = MarkerText(); };
    // Replaces the base class's hook and therefore repeats its test for amounts. On the first row
    // of a currency the shift is 13: the texts move down to leave room for the marker and the band
    // is 26 high, or 22 in archive print. The following rows have no shift and the band is 13 or 9
    // high. MarkerText raises the flag only when the label prints, after this hook has done the
    // layout.
    QRSubDetail1->BeforePrint = [this](report::Band &, bool &print) {
        print = headHasAmounts();
        const int shift = MarkerPrinted ? 0 : kRecPayLine;
        qrlValuutaTahis->Enabled = !MarkerPrinted;
        for (report::DBText *text : RowTexts)
            text->Top = shift;
        QRSubDetail1->Height = shift + (ArchivePrint ? kRecPaySmallLine : kRecPayLine);
    };
}

void TfmResDetRepVal::SetDataModule(TdmReskontra *dataModule)
{
    TfmResDetRep::SetDataModule(dataModule);
    auto *module = dynamic_cast<TdmReskontraVal *>(dataModule);
    qrbValuutaHead->DataSet = module ? module->quResVal.get() : nullptr;
}

// Changes the columns and the flag together, so that the marker names the currency the amounts are
// in.
void TfmResDetRepVal::UseCurrencyAmounts()
{
    ledger::UseCurrencyAmounts(RowTexts, qrlDeebet, qrlKreedit, qrlSaldo);
    CurrencyAmounts = true;
}

// Asking for the text also uses it up: the first call after a currency line returns the marker,
// later ones return an empty string. With quResVal on USD and CurrencyAmounts set, the marker
// begins with "USD"; otherwise it begins with PresentationCurrency. The blank that opens each
// literal separates the code from the words.
QString TfmResDetRepVal::MarkerText()
{
    if (MarkerPrinted) return QString();
    MarkerPrinted = true;
    if (CurrencyAmounts) {
        auto *module = dynamic_cast<TdmReskontraVal *>(m_dm);
        const QString code = module
            ? module->quResVal->FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed()
            : QString();
        return code + _(" tehinguvaluutas");
    }
    return PresentationCurrency.trimmed() + _(" põhivaluutas");
}
