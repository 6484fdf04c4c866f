/*
 * Adds a middle level to the turnover sheet, the currency lines of an account, in the window, the
 * printed summary and the printed details. Both reports place eleven columns through the same
 * helpers, so titles and values line up. The window and reports accept the plain turnover module
 * type and find the currency query by a dynamic cast; with another module the currency part stays
 * unbound. Reading runs from account to currency line to entry rows, driven by the data module,
 * and the summary cuts the last step off while it prints.
 */
#include "common/ledger/turnovercurrency.h"

#include "common/reportfilters/printsetups.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QSplitter>
#include <QTableView>

namespace
{

// The currency line's eleven places: the code, then ten amounts.
int kbvLeft(int index)
{
    // The code takes the first 30 units and each amount a step of 67: index 1 starts at 30, index
    // 2 at 97 and index 10 at 633. Amounts are 66 wide, which leaves a gap of one and ends the
    // line at 699.
    return index == 0 ? 0 : 30 + (index - 1) * 67;
}

report::Label *kbvTitle(report::Band *band, int index, int top, const QString &caption)
{
    // The title of the code keeps its automatic width; amount titles get the fixed width and right
    // alignment of the values below them.
    auto *label = band->Add<report::Label>(QStringLiteral("qrlVal%1").arg(index));
    label->Left = kbvLeft(index);
    label->Top = top;
    label->Caption = caption;
    if (index > 0) {
        label->AutoSize = false;
        label->Width = 66;
        label->Alignment = Qt::AlignRight;
    }
    return label;
}

QList<report::DBText *> kbvTexts(report::Band *band, int top)
{
    // Texts follow the order of kCurrencyLineFields, and the titles are placed by the same index.
    // A change of order there needs the same change in the printed titles. The data set is left
    // unset until SetData.
    QList<report::DBText *> texts;
    for (int i = 0; i < 11; ++i) {
        auto *text = band->Add<report::DBText>(QString::fromLatin1(ledger::kCurrencyLineFields[i]));
        text->DataField = QString::fromLatin1(ledger::kCurrencyLineFields[i]);
        text->Left = kbvLeft(i);
        text->Top = top;
        text->Width = i == 0 ? 28 : 66;
        text->AutoSize = false;
        text->WordWrap = false;
        if (i > 0) text->Alignment = Qt::AlignRight;
        texts << text;
    }
    return texts;
}

} // namespace

// --- the window -----------------------------------------------------------------

TfmKaibmikVal::TfmKaibmikVal(QWidget *owner)
    : TfmKaibmik(owner)
{
    setObjectName(QStringLiteral("fmKaibmikVal"));
    grValRead = new TDataSetGrid(this);
    grValRead->setObjectName(QStringLiteral("grValRead"));
    // Index 1 puts the currency grid between the accounts and the rows, which move to index 2.
    m_splitter->insertWidget(1, grValRead);
    dsKaibmikVal = new ledger::TLedgerGrid(grValRead, ledger::CurrencyLineColumns(), this);
}

TfmKaibmikVal::~TfmKaibmikVal()
{
    // The query belongs to the module held by the base class, which is destroyed after this body,
    // so the grid is detached while the query still exists.
    dsKaibmikVal->SetDataSet(nullptr);
}

void TfmKaibmikVal::SetData(TdmKaibmik *dataModule)
{
    // The base runs first, since it takes ownership and binds the outer two grids. For null or a
    // module without currencies the cast gives null and the middle grid is unbound.
    TfmKaibmik::SetData(dataModule);
    auto *module = dynamic_cast<TdmKaibmikVal *>(dataModule);
    dsKaibmikVal->SetDataSet(module ? module->quKaibmikVal.get() : nullptr);
    // The rows below belong to one currency line, so a running balance in currency is meaningful
    // and the code would repeat on every row.
    dsKaibmikRead->SetFieldShown(QStringLiteral("SALDO_VAL"), true);
    dsKaibmikRead->SetFieldShown(QStringLiteral("VAL_KOOD"), false);
}

QTableView *TfmKaibmikVal::GetExtraGrid(QString *title)
{
    if (title) *title = _("Valuutaread");
    return grValRead;
}

void TfmKaibmikVal::CloseDetails()
{
    // The currency lines close before the rows that depend on them, the reverse of the reading
    // order.
    if (auto *module = dynamic_cast<TdmKaibmikVal *>(m_dm.get()))
        if (module->quKaibmikVal->Active()) module->quKaibmikVal->Close();
    TfmKaibmik::CloseDetails();
}

void TfmKaibmikVal::OpenDetails()
{
    // The base version is not called: opening the currency lines makes the module open the rows.
    // Lines that are already active mean that enabling the accounts has done this.
    auto *module = dynamic_cast<TdmKaibmikVal *>(m_dm.get());
    if (module && !module->quKaibmikVal->Active()) module->AccountChanged();
}

std::unique_ptr<TfmDetPrint> TfmKaibmikVal::NewPrintSetup()
{
    std::unique_ptr<TfmDetPrint> setup = TfmKaibmik::NewPrintSetup();
    setup->rgSummadeValik->setVisible(true);
    return setup;
}

std::unique_ptr<TfmBaasQReport> TfmKaibmikVal::NewReport(TfmDetPrint &setup)
{
    if (setup.cbDetailid->isChecked()) {
        auto report = std::make_unique<TfmKaibmikDetRepVal>();
        report->SetData(m_dm.get());
        report->QRBand2->ForceNewPage = setup.cbLeheVahetus->isChecked();
        // Index 1 of the choice made visible in NewPrintSetup selects amounts in the rows' own
        // currency; any other index keeps the default fields.
        if (setup.SummadeValikIndex() == 1) report->UseCurrencyAmounts();
        return report;
    }
    auto report = std::make_unique<TfmKaibmikKoondVal>();
    report->SetData(m_dm.get());
    ledger::CopyTotals(*this, *report);
    return report;
}

void TfmKaibmikVal::EnableAfterPrint()
{
    // Accounts are enabled first, then the currencies, each until no level is left. While the
    // currencies stay disabled, CurrencyChanged returns early and the rows would no longer follow
    // the chosen line.
    TfmKaibmik::EnableAfterPrint();
    auto *module = dynamic_cast<TdmKaibmikVal *>(m_dm.get());
    if (!module) return;
    while (module->quKaibmikVal->ControlsDisabled())
        module->quKaibmikVal->EnableControls();
}

// --- the printed summary ----------------------------------------------------------

TfmKaibmikKoondVal::TfmKaibmikKoondVal(QObject *owner)
    : TfmKaibmikKoond(owner)
{
    setObjectName(QStringLiteral("fmKaibmikKoondVal"));
    QRBand2->Frame.DrawTop = true;
    qrbValuutaRida = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrbValuutaRida"));
    // An account without currency lines prints no empty line.
    qrbValuutaRida->PrintIfEmpty = false;
    qrbValuutaRida->Height = 13;
    CurrencyTexts = kbvTexts(qrbValuutaRida, 0);
    qrbValuutaHeader = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("qrbValuutaHeader"));
    qrbValuutaHeader->Height = 14;
    const QStringList titles = ledger::CurrencyLinePrintTitles();
    for (int i = 0; i < titles.size(); ++i)
        CurrencyTitles << kbvTitle(qrbValuutaHeader, i, 0, titles.at(i));
    qrbValuutaRida->HeaderBand = qrbValuutaHeader;
    // The currencies of an account left out as zero are left out with it.
    const auto followAccount = [this](report::Band &, bool &print) { print = m_accountPrinted; };
    qrbValuutaHeader->BeforePrint = followAccount;
    qrbValuutaRida->BeforePrint = followAccount;
}

TfmKaibmikKoondVal::~TfmKaibmikKoondVal()
{
    // The release has to be called here: once this destructor has finished, a virtual call from
    // the base reaches only the base version, and the currencies would stay disabled.
    releaseAccounts();
}

void TfmKaibmikKoondVal::SetData(TdmKaibmik *dataModule)
{
    auto *module = dynamic_cast<TdmKaibmikVal *>(dataModule);
    TfmKaibmikKoond::SetData(dataModule);
    // The band steps through the currency lines and the texts read from them, so both need the
    // same data set.
    qrbValuutaRida->DataSet = module ? module->quKaibmikVal.get() : nullptr;
    for (report::DBText *text : CurrencyTexts)
        text->DataSet = qrbValuutaRida->DataSet;
}

void TfmKaibmikKoondVal::holdAccounts()
{
    auto *module = dynamic_cast<TdmKaibmikVal *>(m_dm);
    // Holds only when nobody else has disabled the currencies, and notes that in m_heldCurrencies,
    // so that a second call does not add a level that releaseAccounts would not remove. With the
    // lines disabled, CurrencyChanged returns at once and no entry rows are read during the
    // summary.
    if (!module || m_heldCurrencies || module->quKaibmikVal->ControlsDisabled()) return;
    module->quKaibmikVal->DisableControls();
    m_heldCurrencies = true;
}

void TfmKaibmikKoondVal::releaseAccounts()
{
    // Undoes only this report's own hold. The flag is cleared before the controls are enabled, so
    // a repeated call finds nothing to do.
    if (!m_heldCurrencies) return;
    m_heldCurrencies = false;
    auto *module = dynamic_cast<TdmKaibmikVal *>(m_dm);
    if (module && module->quKaibmikVal->ControlsDisabled()) module->quKaibmikVal->EnableControls();
}

void TfmKaibmikKoondVal::SetArchivePrint(bool value)
{
    TfmKaibmikKoond::SetArchivePrint(value);
    // Shrinking works one way: passing false afterwards does not restore the heights or the texts.
    if (!value) return;
    qrbValuutaHeader->Height = 9;
    qrbValuutaRida->Height = 9;
    for (report::DBText *text : CurrencyTexts)
        ledger::ShrinkText(text);
    for (report::Label *label : CurrencyTitles)
        ledger::ShrinkText(label);
}

// --- the printed details ----------------------------------------------------------

TfmKaibmikDetRepVal::TfmKaibmikDetRepVal(QObject *owner)
    : TfmKaibmikDetRep(owner)
{
    setObjectName(QStringLiteral("fmKaibmikDetRepVal"));
    // The account band carries the currency titles under a line.
    const QStringList titles = ledger::CurrencyLinePrintTitles();
    for (int i = 0; i < titles.size(); ++i)
        kbvTitle(QRBand2, i, 18, titles.at(i));
    // The titles start at 18, below the account's own line, and the height of 33 leaves 15 units
    // for them.
    QRBand2->Height = 33;

    QRSubDetail2 = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail2"));
    // This band also carries the titles of the entry rows, so it is printed even when there is no
    // currency line.
    QRSubDetail2->PrintIfEmpty = true;
    QRSubDetail2->Height = 32;
    CurrencyTexts = kbvTexts(QRSubDetail2, 0);
    // The row titles stand over the rows' columns.
    const auto rowTitle = [this](const char *name, const QString &caption, const char *field) {
        // Finds the row text showing the given field and places the title over it, so moving a
        // column in the base report moves its title too. The field must be among RowTexts, because
        // the column found is used without a further check.
        report::DBText *column = nullptr;
        for (report::DBText *text : RowTexts)
            if (text->DataField == QLatin1String(field)) column = text;
        auto *label = QRSubDetail2->Add<report::Label>(QString::fromLatin1(name));
        label->Left = column->Left;
        label->Top = 15;
        label->Caption = caption;
        label->Frame.DrawBottom = true;
        // Amount columns are right-aligned, and their title takes the full column width to end at
        // the same edge; other titles size themselves to the caption.
        if (column->Alignment & Qt::AlignRight) {
            label->AutoSize = false;
            label->Width = column->Width;
            label->Alignment = Qt::AlignRight;
        }
        return label;
    };
    rowTitle("qrlRidaKuupaev", _("Kuupäev"), "KANDE_KUUP");
    rowTitle("qrlRidaNr", _("Nr."), "KANDE_NR");
    rowTitle("qrlRidaDokTyyp", _("Dok. tüüp."), "DOK_TYYP_NIMI");
    rowTitle("qrlRidaDokNr", _("-nr."), "DOK_TEG_NR");
    rowTitle("qrlRidaSelgitus", _("Selgitus"), "REA_SELGITUS");
    rowTitle("qrlRidaAllkonto", _("Allkonto"), "ALLKONTO_NR");
    // These three are kept because UseCurrencyAmounts passes them on together with the row texts.
    qrlDeebet = rowTitle("qrlRidaDeebet", _("Deebet"), "D_SUM");
    qrlKreedit = rowTitle("qrlRidaKreedit", _("Kreedit"), "K_SUM");
    qrlSaldo = rowTitle("qrlRidaSaldo", _("Saldo"), "SALDO");
    // Evaluated for each printing of the band, so an account with nothing but zeros leaves out its
    // currency lines.
    QRSubDetail2->BeforePrint = [this](report::Band &, bool &print) { print = !accountAllZero(); };
    // The rows follow their currency line.
    QRSubDetail1->Master = QRSubDetail2;
}

void TfmKaibmikDetRepVal::SetData(TdmKaibmik *dataModule)
{
    TfmKaibmikDetRep::SetData(dataModule);
    auto *module = dynamic_cast<TdmKaibmikVal *>(dataModule);
    QRSubDetail2->DataSet = module ? module->quKaibmikVal.get() : nullptr;
    for (report::DBText *text : CurrencyTexts)
        text->DataSet = QRSubDetail2->DataSet;
}

void TfmKaibmikDetRepVal::UseCurrencyAmounts()
{
    // Works on the row texts and the three amount titles; the currency lines already show both
    // kinds of amount and stay as they are.
    ledger::UseCurrencyAmounts(RowTexts, qrlDeebet, qrlKreedit, qrlSaldo);
}
