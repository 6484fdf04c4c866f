/*
 * Builds the printed problem memo as bands and data texts, then ties them to the memo module's
 * queries. The constructor lays out the bands in reading order and collects the texts of each
 * query in a list of its own. SetDataModule then hands each list its dataset, or none at all when
 * there is no module. The print handlers look their dataset up only when a row prints, so the
 * layout can be made before anything is bound. The totals query is reopened just before its band
 * prints, while the other queries are read as the module holds them.
 */
#include "common/subledger/memoprint.h"

#include "common/ledger/generalledger.h"
#include "common/shell/language.h"
#include "common/subledger/memodata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace
{

// Height of one printed line. Band heights and second-line positions are worked out from it, so a
// change here moves them, but the literal tops (20, 24, 52, 66, 80) stay where they are.
const int kMemoPrintLine = 14;

// The field behind a data text on the row being printed, or none.
const db::Field *memoPrintField(const report::DBText *text, const QString &name)
{
    // A text without a dataset, a closed or empty dataset, an unknown field and a null value all
    // come back as none, so callers need only one test before they read.
    db::DataSet *ds = text->DataSet;
    if (!ds || !ds->Active() || ds->IsEmpty()) return nullptr;
    const db::Field *field = ds->FindField(name);
    return field && !field->IsNull() ? field : nullptr;
}

// Amounts print in the memo's amount format whatever display format the
// module gives its fields. A total of nothing is zero, an unset row amount
// stays blank.
void memoPrintAmount(report::DBText *text, bool total = false)
{
    // The handler keeps the pointer to the text, not its dataset, and reads text->DataSet while
    // printing; that is why it may be installed before SetDataModule binds the text. With total
    // set, an active dataset without a value prints a formatted zero, while an unbound or closed
    // one still prints blank. Without total, all of these print blank.
    text->OnPrint = [text, total](report::TextItem &, QString &value) {
        const db::Field *field = memoPrintField(text, text->DataField);
        if (field)
            value = db::formatFloat(QStringLiteral("#,##0.00"), field->AsFloat());
        else
            value = total && text->DataSet && text->DataSet->Active()
                ? db::formatFloat(QStringLiteral("#,##0.00"), 0)
                : QString();
    };
}

report::Label *memoPrintHeading(
    report::Band *band, const char *name, int left, int top, const QString &caption)
{
    // The font starts from the band's own, so the heading differs from the text around it in
    // weight alone.
    report::Label *label = ledger::PrintLabel(band, name, left, top, caption);
    QFont font = band->Font;
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A memo text over the whole width, growing its band. Its lines end in
// CR LF as the editor and the generation write them; printed, in LF alone.
report::DBText *memoPrintNote(report::Band *band, const char *field, int top)
{
    report::DBText *text = ledger::PrintText(band, field, 0, band->Width());
    text->Top = top;
    // A note can run to any length. Wrapping breaks it at the band's width and the stretch makes
    // room for the lines that follow, so the band heights set for notes need to hold just one
    // line.
    text->AutoStretch = true;
    text->WordWrap = true;
    text->OnPrint = [](report::TextItem &, QString &value) {
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    };
    return text;
}

// Texts keep their own dataset pointer apart from the band's, so both must be set together; a text
// left out of its list would stay unbound and print nothing.
void memoPrintBind(const QList<report::DBText *> &texts, db::DataSet *dataSet)
{
    for (report::DBText *text : texts)
        text->DataSet = dataSet;
}

} // namespace

TfmProblMemoQRep::TfmProblMemoQRep(QObject *owner, TdmProblMemoL *module)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmProblMemoQRep"));
    QuickRep1->ReportTitle = _("Probleemkrediidi memo");
    QuickRep1->Options.FirstPageHeader = true;
    // The memo is the debtor's, not a report of the company.
    QRLabel1->OnPrint = [](report::TextItem &, QString &value) { value.clear(); };

    // The three lines stand 14 apart, at 52, 66 and 80, and each value has the same top as its
    // label. The band's height of 98 leaves 18 for the last line.
    ledger::PrintLabel(QRBand1, "qrlKuupaev", 0, 52, _("Kuupäev:"));
    ledger::PrintLabel(QRBand1, "qrlKlient", 0, 66, _("Klient:"));
    ledger::PrintLabel(QRBand1, "qrlKliendihaldur", 0, 80, _("Kliendihaldur:"));
    qrdKuupaev = ledger::PrintText(QRBand1, "KUUPAEV", 90, 100);
    qrdKuupaev->Top = 52;
    qrdPartNimi = ledger::PrintText(QRBand1, "PART_NIMI", 90, QRBand1->Width() - 90);
    qrdPartNimi->Top = 66;
    qrdPartNimi->OnPrint = [this](report::TextItem &s, QString &v) { qrdPartNimiPrint(s, v); };
    qrdAgentNimi = ledger::PrintText(QRBand1, "AGENT_NIMI", 90, QRBand1->Width() - 90);
    qrdAgentNimi->Top = 80;
    QRBand1->Height = 98;
    // The notes for comments and action plan join this list further down, since they come from the
    // same head row.
    m_headTexts = { qrdKuupaev, qrdPartNimi, qrdAgentNimi };
    QRBand2->Height = 6;

    // Contracts.
    qrbKohustHead = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("qrbKohustHead"));
    // Two lines and 6 to spare give 34: the heading starts at 2 and the column captions at 20, so
    // the captions end exactly at the band's edge.
    qrbKohustHead->Height = 2 * kMemoPrintLine + 6;
    memoPrintHeading(qrbKohustHead, "qrlKohustused", 0, 2, _("Kohustused toodete kaupa:"));
    ledger::PrintLabel(qrbKohustHead, "qrlToode", 0, 20, _("Toode ja lepingu nr"));
    ledger::PrintLabel(qrbKohustHead, "qrlVolasumma", 380, 20, _("Võlasumma"), 90);
    ledger::PrintLabel(qrbKohustHead, "qrlLepingujaak", 475, 20, _("Lepingujääk"), 90);
    ledger::PrintLabel(qrbKohustHead, "qrlPaevi", 570, 20, _("-päevi"), 50);

    qrsKohustus = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrsKohustus"));
    qrsKohustus->Height = kMemoPrintLine;
    // An empty contract query must still bring out the heading and the totals footer, so the band
    // counts as printing even then; its BeforePrint below holds back the blank row itself.
    qrsKohustus->PrintIfEmpty = true;
    qrsKohustus->HeaderBand = qrbKohustHead;
    // The order matters: the amount format is given by position, 1 being the debt and 2 the
    // contract balance. A column put in before them shifts these indexes.
    m_kohustTexts = { ledger::PrintText(qrsKohustus, "SELGITUS", 0, 375),
        ledger::PrintText(qrsKohustus, "VOLA_SUMMA", 380, 90, true),
        ledger::PrintText(qrsKohustus, "LEPINGU_JAAK", 475, 90, true),
        ledger::PrintText(qrsKohustus, "VOLAPAEVADE_ARV", 570, 50, true) };
    memoPrintAmount(m_kohustTexts.at(1));
    memoPrintAmount(m_kohustTexts.at(2));
    // Without contracts only the heading and the totals stand.
    qrsKohustus->BeforePrint = [](report::Band &band, bool &print) {
        print = band.DataSet && band.DataSet->Active() && !band.DataSet->IsEmpty();
    };

    qrsTagatis = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrsTagatis"));
    // With the contract band as master, the collateral rows come out beneath the contract they
    // belong to, not as one block after all contracts. The surety band below is tied in the same
    // way.
    qrsTagatis->Master = qrsKohustus;
    qrsTagatis->PrintIfEmpty = false;
    qrsTagatis->Height = 2 * kMemoPrintLine;
    ledger::PrintLabel(qrsTagatis, "qrlTagatis", 20, 0, _("Tagatis:"));
    report::DBText *objekt = ledger::PrintText(qrsTagatis, "OBJEKT_NIMI", 90, qrsTagatis->Width() - 90);
    // The address is read from the same row as the name and added only when it is not blank:
    // "Garaaž" with the address "Pikk 1" prints as "Garaaž, Pikk 1", and without one the name
    // stands alone with no trailing comma.
    objekt->OnPrint = [objekt](report::TextItem &, QString &value) {
        const db::Field *address = memoPrintField(objekt, QStringLiteral("OBJEKT_AADR"));
        if (address && !address->AsString().trimmed().isEmpty())
            value += QStringLiteral(", ") + address->AsString();
    };
    ledger::PrintLabel(qrsTagatis, "qrlTagatiseVaartus", 90, kMemoPrintLine, _("Tagatise väärtus:"));
    ledger::PrintLabel(qrsTagatis, "qrlKiirrealVaartus", 300, kMemoPrintLine, _("Tagat.kiirreal.väärtus: "));
    m_tagatisTexts = { objekt, ledger::PrintText(qrsTagatis, "OBJEKT_SUMMA", 190, 90, true),
        ledger::PrintText(qrsTagatis, "OBJEKT_KIIRREAL_VAARTUS", 430, 90, true) };
    // Entries 1 and 2 are the two values, which go on the band's second line beside their labels;
    // entry 0, the object's name, stays on the first line.
    for (int i : { 1, 2 }) {
        m_tagatisTexts.at(i)->Top = kMemoPrintLine;
        memoPrintAmount(m_tagatisTexts.at(i));
    }

    qrsKaendus = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrsKaendus"));
    qrsKaendus->Master = qrsKohustus;
    qrsKaendus->PrintIfEmpty = false;
    qrsKaendus->Height = kMemoPrintLine;
    ledger::PrintLabel(qrsKaendus, "qrlKaendaja", 20, 0, _("Käendaja: "));
    ledger::PrintLabel(qrsKaendus, "qrlKaendussumma", 400, 0, _("Käendussumma:"));
    m_kaendusTexts = { ledger::PrintText(qrsKaendus, "KAENDAJA", 90, 300),
        ledger::PrintText(qrsKaendus, "VAARTUS", 500, 90, true) };
    memoPrintAmount(m_kaendusTexts.at(1));

    qrbKohustFoot = QuickRep1->AddBand(report::BandType::GroupFooter, QStringLiteral("qrbKohustFoot"));
    qrbKohustFoot->Height = 2 * kMemoPrintLine + 6;
    qrbKohustFoot->Frame.DrawTop = true;
    qrsKohustus->FooterBand = qrbKohustFoot;
    memoPrintHeading(qrbKohustFoot, "qrlKokku", 0, 2, _("Kokku:"));
    // Each entry pairs a caption with the field of quKokku printed beneath it. The captions are
    // translated when the constructor runs, so a report made earlier keeps the language it was
    // made in.
    const struct {
        const char *label, *field;
        QString caption;
    } totals[] = { { "qrlVolad", "VOLA_SUMMA", _("Võlad") },
        { "qrlLepingujaagid", "LEPINGU_JAAK", _("Lepingujäägid") },
        { "qrlTagatised", "TAGATISTE_KOGUVAARTUS", _("Tagatised") },
        { "qrlKiirreal", "TAGATISTE_KIIRREAL_VAARTUS", _("-kiirreal.väärtus") },
        { "qrlKaendused", "KAENDUSTE_KOGUVAARTUS", _("Käendused") } };
    // Columns are 100 wide with a gap of 5, so the five totals start at 190, 295, 400, 505 and
    // 610, and the last ends at 710. A sixth would need 715 to 815.
    int left = 190;
    for (const auto &t : totals) {
        ledger::PrintLabel(qrbKohustFoot, t.label, left, 2, t.caption, 100);
        report::DBText *text = ledger::PrintText(qrbKohustFoot, t.field, left, 100, true);
        text->Top = 2 + kMemoPrintLine;
        // Passing true makes a sum over no rows print as zero, so a memo without contracts shows
        // zeros here and not gaps.
        memoPrintAmount(text, true);
        m_kokkuTexts << text;
        left += 105;
    }
    qrbKohustFoot->BeforePrint
        = [this](report::Band &band, bool &print) { qrbKohustFootBeforePrint(band, print); };

    // Unpaid invoices.
    qrbArvedHead = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("qrbArvedHead"));
    // The heading starts at 6 and the captions at 24; 2 * 14 + 10 gives 38, which is where the
    // caption line ends. The receipts heading uses the same figures.
    qrbArvedHead->Height = 2 * kMemoPrintLine + 10;
    memoPrintHeading(qrbArvedHead, "qrlArved", 0, 6, _("Võlas olevad arved:"));
    ledger::PrintLabel(qrbArvedHead, "qrlArvesumma", 380, 24, _("Arvesumma"), 90);
    ledger::PrintLabel(qrbArvedHead, "qrlLaekunud", 475, 24, _("Laekunud"), 90);
    ledger::PrintLabel(qrbArvedHead, "qrlLeping", 575, 24, _("Leping"));
    qrsArved = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrsArved"));
    qrsArved->Height = kMemoPrintLine;
    // Unlike the contracts, this section vanishes together with its heading when there are no
    // rows, and so do the receipts.
    qrsArved->PrintIfEmpty = false;
    qrsArved->HeaderBand = qrbArvedHead;
    m_arvedTexts = { ledger::PrintText(qrsArved, "ARVE_KUUP", 0, 70),
        ledger::PrintText(qrsArved, "ARVE_NIMI", 75, 300),
        ledger::PrintText(qrsArved, "ARVE_SUMMA", 380, 90, true),
        ledger::PrintText(qrsArved, "LAEKUNUD_SUMMA", 475, 90, true),
        ledger::PrintText(qrsArved, "LEPINGU_NR", 575, qrsArved->Width() - 575) };
    memoPrintAmount(m_arvedTexts.at(2));
    memoPrintAmount(m_arvedTexts.at(3));

    // Latest receipts.
    qrbLaekumHead = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("qrbLaekumHead"));
    qrbLaekumHead->Height = 2 * kMemoPrintLine + 10;
    memoPrintHeading(
        qrbLaekumHead, "qrlLaekumised", 0, 6, _("Viimased laekumised (kuupäev, selgitus, summa):"));
    ledger::PrintLabel(qrbLaekumHead, "qrlLaekSumma", 380, 24, _("Laek.summa"), 90);
    qrsLaekum = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrsLaekum"));
    qrsLaekum->Height = kMemoPrintLine;
    qrsLaekum->PrintIfEmpty = false;
    qrsLaekum->HeaderBand = qrbLaekumHead;
    m_laekumTexts = { ledger::PrintText(qrsLaekum, "LAEK_KUUP", 0, 70),
        ledger::PrintText(qrsLaekum, "LAEK_SELGITUS", 75, 300),
        ledger::PrintText(qrsLaekum, "LAEK_SUMMA", 380, 90, true) };
    memoPrintAmount(m_laekumTexts.at(2));

    // Comments, action plan and the signature close the memo.
    qrbKommentaarid = QuickRep1->AddBand(report::BandType::Summary, QStringLiteral("qrbKommentaarid"));
    qrbKommentaarid->Height = 8 + 2 * kMemoPrintLine;
    memoPrintHeading(qrbKommentaarid, "qrlKommentaarid", 0, 8, _("Kommentaarid:"));
    m_headTexts << memoPrintNote(qrbKommentaarid, "KOMMENTAARID", 8 + kMemoPrintLine);
    // The action plan hangs as a child on the comments band, and the signature on the action plan,
    // so each follows the end of the one before it however far a note has stretched.
    qrbTegevuskava = qrbKommentaarid->AddChild(QStringLiteral("qrbTegevuskava"));
    qrbTegevuskava->Height = 8 + 2 * kMemoPrintLine;
    memoPrintHeading(qrbTegevuskava, "qrlTegevuskava", 0, 8, _("Tegevuskava:"));
    m_headTexts << memoPrintNote(qrbTegevuskava, "TEGEVUSKAVA", 8 + kMemoPrintLine);
    qrbAllkiri = qrbTegevuskava->AddChild(QStringLiteral("qrbAllkiri"));
    qrbAllkiri->Height = 40;
    ledger::PrintLabel(qrbAllkiri, "qrlAllkiri", 0, 24, _("Allkiri:"));

    // Comes last because it walks the text lists, which are complete only now. Texts added to a
    // list after this call would have no dataset until the next one.
    SetDataModule(module);
}

void TfmProblMemoQRep::SetDataModule(TdmProblMemoL *module)
{
    m_dm = module;
    // Turns a pointer to a query member into the address of that query in the given module, or
    // into null without a module. The lines below therefore need no test of their own, and a null
    // module unbinds whatever was bound before.
    const auto set = [module](db::Query TdmProblMemoL::*member) -> db::DataSet * {
        return module ? &(module->*member) : nullptr;
    };
    db::DataSet *head = set(&TdmProblMemoL::quProblMemoHead);
    QuickRep1->DataSet = head;
    memoPrintBind(m_headTexts, head);
    qrsKohustus->DataSet = set(&TdmProblMemoL::quProblMemoKohust);
    memoPrintBind(m_kohustTexts, qrsKohustus->DataSet);
    qrsTagatis->DataSet = set(&TdmProblMemoL::quProblMemoTagatis);
    memoPrintBind(m_tagatisTexts, qrsTagatis->DataSet);
    qrsKaendus->DataSet = set(&TdmProblMemoL::quProblMemoKaendus);
    memoPrintBind(m_kaendusTexts, qrsKaendus->DataSet);
    qrsArved->DataSet = set(&TdmProblMemoL::quProblMemoArved);
    memoPrintBind(m_arvedTexts, qrsArved->DataSet);
    qrsLaekum->DataSet = set(&TdmProblMemoL::quProblMemoLaekum);
    memoPrintBind(m_laekumTexts, qrsLaekum->DataSet);
    // The totals texts sit on the footer band, which has no dataset set here, so they get theirs
    // directly.
    memoPrintBind(m_kokkuTexts, set(&TdmProblMemoL::quKokku));
}

// The value comes in holding the client's name and is only added to. A missing, null or blank
// number leaves the name as it is, without the caption for the number.
void TfmProblMemoQRep::qrdPartNimiPrint(report::TextItem &, QString &value)
{
    const db::Field *regNr = memoPrintField(qrdPartNimi, QStringLiteral("PART_REGNR"));
    const QString text = regNr ? regNr->AsString().trimmed() : QString();
    if (!text.isEmpty()) value += _(",  reg.nr/isikukood: ") + text;
}

void TfmProblMemoQRep::qrbKohustFootBeforePrint(report::Band &, bool &print)
{
    // The footer prints in every case; the test below decides only whether the totals are read
    // again, which makes no sense without a head row.
    print = true;
    if (!m_dm || !m_dm->quProblMemoHead.Active() || m_dm->quProblMemoHead.IsEmpty()) return;
    // The totals are read for the memo as it is printed: one generated or
    // changed since the window opened them shows its own rows.
    m_dm->quKokku.Close();
    // This is the module's own query, the one the memo window's totals grid shows too, so printing
    // brings that grid's figures up to date as well.
    m_dm->quKokku.Open();
}
