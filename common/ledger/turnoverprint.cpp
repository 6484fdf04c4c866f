/*
 * Lays out the two printed forms of the turnover sheet and ties them to the data module. The
 * constructors build bands and texts that know just their field names; SetData attaches the
 * datasets, so it has to come before printing. The report then moves the accounts query itself.
 * The summary disables that query's controls meanwhile, so the entry rows are not reloaded per
 * account, while the details leave them enabled because they need those rows. Before a band
 * prints, a hook decides whether an account with zero amounts is left out.
 */
#include "common/ledger/turnoverprint.h"

#include "common/ledger/generalledger.h"
#include "common/ledger/turnoverdata.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

// --- the shared part --------------------------------------------------------------

TfmKaibmikPrintBase::TfmKaibmikPrintBase(QObject *owner)
    : TBalancePrint(owner, _("Käibmik"), true)
{
}

void TfmKaibmikPrintBase::bindModule(TdmKaibmik *dataModule)
{
    m_dm = dataModule;
    if (!dataModule) return;
    BindLines(dataModule->quKaibmikPais.get(), dataModule->RRmtpFiltText);
}

bool TfmKaibmikPrintBase::accountAllZero() const
{
    // Without a module the account counts as zero, so the hooks get an answer without touching a
    // dataset.
    return !m_dm || AllAmountsZero(m_dm->quKaibmikPais.get());
}

// --- the summary ------------------------------------------------------------------

TfmKaibmikKoond::TfmKaibmikKoond(QObject *owner)
    : TfmKaibmikPrintBase(owner)
{
    setObjectName(QStringLiteral("fmKaibmikKoond"));
    ColumnTitle("qrlKontoNr", _("Konto nr."), 0);
    ColumnTitle("qrlKontoNimi", _("Konto nimetus"), 60);
    // The five amount columns are 100 wide and start at 190, 290, 390, 490 and 590, ending at 690.
    // The row texts below repeat these numbers and the totals start from the same 190, so a column
    // has to be moved in all three places.
    ColumnTitle("qrlAlgsaldo", _("Algsaldo"), 190, true);
    ColumnTitle("qrlDeebet", _("Deebetkäive"), 290, true);
    ColumnTitle("qrlKreedit", _("Kreeditkäive"), 390, true);
    ColumnTitle("qrlPerSaldo", _("Perioodi saldo"), 490, true);
    ColumnTitle("qrlLoppsaldo", _("Lõppsaldo"), 590, true);

    QRBand2->Height = 13;
    RowTexts
        = { ledger::PrintText(QRBand2, "KONTO_NR", 0, 58), ledger::PrintText(QRBand2, "KONTO_NIMI", 60, 128),
              ledger::PrintText(QRBand2, "ALGSALDO", 190, 100, true),
              ledger::PrintText(QRBand2, "D_SUM", 290, 100, true),
              ledger::PrintText(QRBand2, "K_SUM", 390, 100, true),
              ledger::PrintText(QRBand2, "PER_SALDO", 490, 100, true),
              ledger::PrintText(QRBand2, "LOPPSALDO", 590, 100, true) };
    QRBand2->BeforePrint = [this](report::Band &, bool &print) {
        // IsZeroRow is virtual and is asked only when zero rows are to be hidden. The outcome is
        // kept in m_accountPrinted, where subclasses can read it.
        print = ShowZeroRows || !IsZeroRow();
        m_accountPrinted = print;
    };

    QRBand3 = QuickRep1->AddBand(report::BandType::Summary, QStringLiteral("QRBand3"));
    QRBand3->Frame.DrawTop = true;
    QRBand3->Frame.DrawBottom = true;
    QRBand3->Height = 46;
    ledger::PrintBalanceTotals(*this, QRBand3, 190, 100, 100);
}

TfmKaibmikKoond::~TfmKaibmikKoond()
{
    // Gives the accounts back when the form goes away while holding them. The module must still
    // exist here, or have been detached with SetData(nullptr). Called from a destructor, this runs
    // the class's own version, not a subclass's override.
    releaseAccounts();
}

void TfmKaibmikKoond::SetData(TdmKaibmik *dataModule)
{
    if (!dataModule) {
        // The release needs m_dm, so it comes before the pointer is cleared; the other way round
        // the accounts would stay disabled.
        releaseAccounts();
        m_dm = nullptr;
        return;
    }
    bindModule(dataModule);
    for (report::DBText *text : RowTexts)
        text->DataSet = dataModule->quKaibmikPais.get();
    holdAccounts();
}

void TfmKaibmikKoond::holdAccounts()
{
    // If someone else has already disabled the controls, no hold is taken, and so releaseAccounts
    // will not enable them behind that owner's back.
    if (!m_dm || m_heldAccounts || m_dm->quKaibmikPais->ControlsDisabled()) return;
    m_dm->quKaibmikPais->DisableControls();
    m_heldAccounts = true;
}

void TfmKaibmikKoond::releaseAccounts()
{
    if (!m_heldAccounts) return;
    m_heldAccounts = false;
    if (m_dm && m_dm->quKaibmikPais->ControlsDisabled()) m_dm->quKaibmikPais->EnableControls();
}

bool TfmKaibmikKoond::IsZeroRow()
{
    return accountAllZero();
}

void TfmKaibmikKoond::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    // Shrinking goes one way: passing false leaves the texts and the band height as they are.
    if (!value) return;
    for (report::DBText *text : RowTexts)
        ledger::ShrinkText(text);
    QRBand2->Height = 9;
}

// --- the details ------------------------------------------------------------------

TfmKaibmikDetRep::TfmKaibmikDetRep(QObject *owner)
    : TfmKaibmikPrintBase(owner)
{
    setObjectName(QStringLiteral("fmKaibmikDetRep"));
    QRBand2->Height = 16;
    QRBand2->Frame.DrawTop = true;
    QRBand2->Frame.DrawBottom = true;
    ledger::PrintLabel(QRBand2, "qrlKonto", 0, 1, _("Konto:"));
    AccountTexts = { ledger::PrintText(QRBand2, "KONTO_NR", 50, 70),
        ledger::PrintText(QRBand2, "KONTO_NIMI", 125, 400) };
    for (report::DBText *text : AccountTexts)
        text->Top = 1;
    // ShowZeroRows is not consulted here, unlike in the summary: a zero account is left out of the
    // details regardless.
    QRBand2->BeforePrint = [this](report::Band &, bool &print) { print = !accountAllZero(); };

    QRSubDetail1 = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail1"));
    QRSubDetail1->Height = 13;
    // An account can have a balance and yet no entry rows in the period.
    QRSubDetail1->PrintIfEmpty = true;
    // The fixed widths add up to 66 + 46 + 78 + 70 + 54 + 3 × 80 = 554. REA_SELGITUS is entered
    // with 0, and positions and widths are read from the list only after LayOutPrintColumns has
    // worked on it.
    QList<ledger::TPrintColumn> columns = { { "KANDE_KUUP", 66 }, { "KANDE_NR", 46 }, { "DOK_TYYP_NIMI", 78 },
        { "DOK_TEG_NR", 70 }, { "REA_SELGITUS", 0 }, { "ALLKONTO_NR", 54 }, { "D_SUM", 80, true },
        { "K_SUM", 80, true }, { "SALDO", 80, true } };
    ledger::LayOutPrintColumns(columns, QRBand1->Width());
    const std::pair<const char *, QString> titles[]
        = { { "qrlKuupaev", _("Kuupäev") }, { "qrlNr", _("Nr.") }, { "qrlDokTyyp", _("Dok. tüüp.") },
              { "qrlDokNr", _("-nr.") }, { "qrlSelgitus", _("Selgitus") }, { "qrlAllkonto", _("Allkonto") },
              { "qrlDeebet", _("Deebet") }, { "qrlKreedit", _("Kreedit") }, { "qrlSaldo", _("Saldo") } };
    // Titles and columns are paired by index, so both lists need the same order and length; a
    // column added to one has to be added to the other.
    for (int i = 0; i < columns.size(); ++i) {
        const ledger::TPrintColumn &c = columns.at(i);
        ColumnTitle(titles[i].first, titles[i].second, c.Left, c.Right, c.Width);
        RowTexts << ledger::PrintText(QRSubDetail1, c.Field, c.Left, c.Width, c.Right);
    }
    // The same test as on the account's band, so that rows do not print without their account line
    // above them.
    QRSubDetail1->BeforePrint = [this](report::Band &, bool &print) { print = !accountAllZero(); };
}

void TfmKaibmikDetRep::SetData(TdmKaibmik *dataModule)
{
    bindModule(dataModule);
    if (!dataModule) return;
    for (report::DBText *text : AccountTexts)
        text->DataSet = dataModule->quKaibmikPais.get();
    // The rows dataset follows by itself: when the report moves to the next account, the module's
    // observer reopens it for that account.
    QRSubDetail1->DataSet = dataModule->quKaibmikRead.get();
    for (report::DBText *text : RowTexts)
        text->DataSet = dataModule->quKaibmikRead.get();
}

void TfmKaibmikDetRep::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (!value) return;
    // The entry rows shrink, while the account line above them keeps its size.
    for (report::DBText *text : RowTexts)
        ledger::ShrinkText(text);
    QRSubDetail1->Height = 9;
}
