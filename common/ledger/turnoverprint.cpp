#include "common/ledger/turnoverprint.h"

#include "common/ledger/generalledger.h"
#include "common/ledger/turnoverdata.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace
{

} // namespace

// --- the shared part --------------------------------------------------------------

TfmKaibmikPrintBase::TfmKaibmikPrintBase(QObject *owner)
    : TfmBaasQReport(owner)
{
    QuickRep1->ReportTitle = _("Käibmik");
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    lbKuupaev = ledger::PrintLabel(QRBand1, "lbKuupaev", 0, 52);
    lbKonto = ledger::PrintLabel(QRBand1, "lbKonto", 0, 66);
    lbAllkonto = ledger::PrintLabel(QRBand1, "lbAllkonto", 0, 80);
    lbProjekt = ledger::PrintLabel(QRBand1, "lbProjekt", 0, 94);
    lbValuuta = ledger::PrintLabel(QRBand1, "lbValuuta", 250, 52);
    lbLeping = ledger::PrintLabel(QRBand1, "lbLeping", 250, 66);
    lbRiik = ledger::PrintLabel(QRBand1, "lbRiik", 250, 80);
    lbKMKood = ledger::PrintLabel(QRBand1, "lbKMKood", 250, 94);
    lbRRmtpFilt = ledger::PrintLabel(QRBand1, "lbRRmtpFilt", 0, 108);
    lbPVKlass = ledger::PrintLabel(QRBand1, "lbPVKlass", 250, 108);
    lbOBJKL = ledger::PrintLabel(QRBand1, "lbOBJKL", 500, 52);
    lbOMAKAPIT = ledger::PrintLabel(QRBand1, "lbOMAKAPIT", 500, 66);
    lbTEGEVUSALA = ledger::PrintLabel(QRBand1, "lbTEGEVUSALA", 500, 80);
    lbEMTAK = ledger::PrintLabel(QRBand1, "lbEMTAK", 500, 94);
    m_titleTop = 126;
    QRBand1->Height = m_titleTop + 16;
}

report::Label *TfmKaibmikPrintBase::columnTitle(
    const char *name, const QString &caption, int left, bool right, int width)
{
    auto *label = ledger::PrintLabel(QRBand1, name, left, m_titleTop, caption);
    if (right) {
        label->AutoSize = false;
        label->Width = width;
        label->Alignment = Qt::AlignRight;
    }
    return label;
}

void TfmKaibmikPrintBase::bindModule(TdmKaibmik *dataModule)
{
    m_dm = dataModule;
    if (!dataModule) return;
    db::Query *query = dataModule->quKaibmikPais.get();
    QuickRep1->DataSet = query;
    PresentationCurrency = query->ParamByName(QStringLiteral("P_ESITUS_VAL")).AsString();
    const ledger::TFilterTexts t = ledger::FilterTexts(query, ledger::CompanyStateAccounting());
    lbKuupaev->setCaption(t.Kuupaev);
    lbKonto->setCaption(t.Konto);
    lbAllkonto->setCaption(t.Allkonto);
    lbProjekt->setCaption(t.Projekt);
    lbLeping->setCaption(t.Leping);
    lbValuuta->setCaption(t.Valuuta);
    lbKMKood->setCaption(t.KMKood);
    lbRiik->setCaption(t.Riik);
    lbPVKlass->setCaption(t.PVKlass);
    lbOBJKL->setCaption(t.OBJKL);
    lbOMAKAPIT->setCaption(t.OMAKAPIT);
    lbTEGEVUSALA->setCaption(t.TEGEVUSALA);
    lbEMTAK->setCaption(t.EMTAK);
    lbRRmtpFilt->setCaption(dataModule->RRmtpFiltText);
}

bool TfmKaibmikPrintBase::accountAllZero() const
{
    return !m_dm || AllAmountsZero(m_dm->quKaibmikPais.get());
}

// --- the summary ------------------------------------------------------------------

TfmKaibmikKoond::TfmKaibmikKoond(QObject *owner)
    : TfmKaibmikPrintBase(owner)
{
    setObjectName(QStringLiteral("fmKaibmikKoond"));
    columnTitle("qrlKontoNr", _("Konto nr."), 0);
    columnTitle("qrlKontoNimi", _("Konto nimetus"), 60);
    columnTitle("qrlAlgsaldo", _("Algsaldo"), 190, true);
    columnTitle("qrlDeebet", _("Deebetkäive"), 290, true);
    columnTitle("qrlKreedit", _("Kreeditkäive"), 390, true);
    columnTitle("qrlPerSaldo", _("Perioodi saldo"), 490, true);
    columnTitle("qrlLoppsaldo", _("Lõppsaldo"), 590, true);

    QRBand2->Height = 13;
    RowTexts
        = { ledger::PrintText(QRBand2, "KONTO_NR", 0, 58), ledger::PrintText(QRBand2, "KONTO_NIMI", 60, 128),
              ledger::PrintText(QRBand2, "ALGSALDO", 190, 100, true),
              ledger::PrintText(QRBand2, "D_SUM", 290, 100, true),
              ledger::PrintText(QRBand2, "K_SUM", 390, 100, true),
              ledger::PrintText(QRBand2, "PER_SALDO", 490, 100, true),
              ledger::PrintText(QRBand2, "LOPPSALDO", 590, 100, true) };
    QRBand2->BeforePrint = [this](report::Band &, bool &print) {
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
    releaseAccounts();
}

void TfmKaibmikKoond::SetData(TdmKaibmik *dataModule)
{
    if (!dataModule) {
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
    QRBand2->BeforePrint = [this](report::Band &, bool &print) { print = !accountAllZero(); };

    QRSubDetail1 = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail1"));
    QRSubDetail1->Height = 13;
    QRSubDetail1->PrintIfEmpty = true;
    QList<ledger::TPrintColumn> columns = { { "KANDE_KUUP", 66 }, { "KANDE_NR", 46 }, { "DOK_TYYP_NIMI", 78 },
        { "DOK_TEG_NR", 70 }, { "REA_SELGITUS", 0 }, { "ALLKONTO_NR", 54 }, { "D_SUM", 80, true },
        { "K_SUM", 80, true }, { "SALDO", 80, true } };
    ledger::LayOutPrintColumns(columns, QRBand1->Width());
    const std::pair<const char *, QString> titles[]
        = { { "qrlKuupaev", _("Kuupäev") }, { "qrlNr", _("Nr.") }, { "qrlDokTyyp", _("Dok. tüüp.") },
              { "qrlDokNr", _("-nr.") }, { "qrlSelgitus", _("Selgitus") }, { "qrlAllkonto", _("Allkonto") },
              { "qrlDeebet", _("Deebet") }, { "qrlKreedit", _("Kreedit") }, { "qrlSaldo", _("Saldo") } };
    for (int i = 0; i < columns.size(); ++i) {
        const ledger::TPrintColumn &c = columns.at(i);
        columnTitle(titles[i].first, titles[i].second, c.Left, c.Right, c.Width);
        RowTexts << ledger::PrintText(QRSubDetail1, c.Field, c.Left, c.Width, c.Right);
    }
    QRSubDetail1->BeforePrint = [this](report::Band &, bool &print) { print = !accountAllZero(); };
}

void TfmKaibmikDetRep::SetData(TdmKaibmik *dataModule)
{
    bindModule(dataModule);
    if (!dataModule) return;
    for (report::DBText *text : AccountTexts)
        text->DataSet = dataModule->quKaibmikPais.get();
    QRSubDetail1->DataSet = dataModule->quKaibmikRead.get();
    for (report::DBText *text : RowTexts)
        text->DataSet = dataModule->quKaibmikRead.get();
}

void TfmKaibmikDetRep::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (!value) return;
    for (report::DBText *text : RowTexts)
        ledger::ShrinkText(text);
    QRSubDetail1->Height = 9;
}
