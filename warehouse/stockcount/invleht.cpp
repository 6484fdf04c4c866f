/*
 * Builds the printable count sheet of a stock-count act and the dialog that sets its options. The
 * act window's entry at the end picks the portrait or landscape sheet, runs the dialog, copies its
 * choices into the sheet and binds the act's head and row data sets. Printing then pulls rows
 * through needData, which moves the same row data set the act window shows, and the OnPrint
 * handlers replace or blank single values. Choices, conditions text and data sets must be in place
 * before printing starts, because the handlers read them only then.
 */
#include "warehouse/stockcount/invleht.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/preferences.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"
#include "warehouse/stockcount/invaktdata.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

namespace
{

// An empty row leaves room to write a code, a unit or a name by hand.
const QString kInvShortDots = QStringLiteral("................");
// Longer than the code and unit dots because the name column is the widest, 250 pixels against 96
// and 50.
const QString kInvNameDots = QStringLiteral("...................................");
// Where a counter writes the counted quantity.
const QString kInvCountDots = QStringLiteral(".......................................");

constexpr int kInvLine = 16;
constexpr int kInvHeadTop = 56;
// Four head lines of 16 below 56, plus a gap of 6, put the column titles at 126. The landscape
// constructor uses this value to tell titles from head texts, so no head text may start at or
// below it.
constexpr int kInvTitlesTop = kInvHeadTop + 4 * kInvLine + 6;

QString invUtf8(const char *text)
{
    // The captions hold Estonian letters, so the bytes are decoded as UTF-8 before the translation
    // lookup; a Latin-1 conversion would garble "Kuupäev".
    return _(QString::fromUtf8(text));
}

report::Label *invLabel(report::Band *band, const char *name, int left, int top, const QString &caption)
{
    auto *label = band->Add<report::Label>(QLatin1String(name));
    label->Left = left;
    label->Top = top;
    label->Caption = caption;
    return label;
}

report::DBText *invText(report::Band *band, const char *field, int left, int top, int width)
{
    // The field name serves twice, as data source and in the object name: ART_ID gives
    // "qrdART_ID". The data set itself is set later, by BindDataSets.
    auto *text = band->Add<report::DBText>(QStringLiteral("qrd") + QLatin1String(field));
    text->DataField = QLatin1String(field);
    text->Left = left;
    text->Top = top;
    text->Width = width;
    return text;
}

// The field of the row being printed, none when it is null.
const db::Field *invRowField(const db::DataSet *rows, const char *name)
{
    // A missing, closed or empty data set and an unknown field all give the same answer as a null
    // value, so the callers need only one test.
    if (!rows || !rows->Active() || rows->IsEmpty()) return nullptr;
    const db::Field *field = rows->FindField(QLatin1String(name));
    return field && !field->IsNull() ? field : nullptr;
}

// The value, followed by ", EAN:" and the barcode when one is given.
void invWithBarcode(QString &value, const db::Field *barcode)
{
    // A barcode of blanks only counts as none, so no bare ", EAN:" is printed.
    const QString code = barcode ? barcode->AsString().trimmed() : QString();
    if (!code.isEmpty()) value += QStringLiteral(", EAN:") + code;
}

// Portrait columns across the 718 pixels of an A4 page between its margins.
constexpr int kInvKoodLeft = 0, kInvKoodWidth = 96;
// Each column starts 4 pixels after the end of the one before: the name ends at 350 and the unit
// starts at 354. The last column ends at 716, just inside the page, so widening one means
// narrowing another.
constexpr int kInvNimiLeft = 100, kInvNimiWidth = 250;
constexpr int kInvYhikLeft = 354, kInvYhikWidth = 50;
constexpr int kInvArvLeft = 408, kInvArvWidth = 80;
constexpr int kInvLoetLeft = 492, kInvLoetWidth = 140;
constexpr int kInvVaheLeft = 636, kInvVaheWidth = 80;
// Landscape: the name gets more room, batch and shelf life follow.
constexpr int kInvLandsExtra = 60;
// These are final positions, not shifted by the landscape widening. The difference column ends at
// 636 + 60 + 80 = 776 there, which leaves 24 pixels before the batch.
constexpr int kInvSnLeft = 800, kInvSnWidth = 156;
constexpr int kInvKolblikLeft = 962, kInvKolblikWidth = 84;

} // namespace

// --- the portrait sheet ---------------------------------------------------------------------

TfmInvLugemisLehtQRep::TfmInvLugemisLehtQRep(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmInvLugemisLehtQRep"));
    QuickRep1->ReportTitle = invUtf8("Inventuuri lugemisleht");
    // The head with the act and the column titles heads every page, and the
    // signature lines close every page, the last one too.
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    // The sheet feeds the detail rows itself instead of letting the report walk a data set, since
    // removed rows must be skipped and empty rows added after the last real one.
    QuickRep1->OnNeedData = [this](bool &more) { needData(more); };
    QuickRep1->BeforePrint = [this] { beforePrint(); };

    placeHeadTexts();
    // 126 + 16 + 4 = 146 pixels: the band must reach below the title line, which is its lowest
    // text.
    QRBand1->Height = kInvTitlesTop + kInvLine + 4;
    QRBand1->Frame.DrawBottom = true;
    QRBand2->Height = 20;

    report::Label *title = nullptr;
    qrdArtId = AddColumn(title, invUtf8("Kood"), "ART_ID", { kInvKoodLeft, kInvKoodWidth }, false);
    qrdArtId->OnPrint = [this](report::TextItem &s, QString &v) { RowText(s, v, kInvShortDots); };
    qrdArtNimi = AddColumn(title, invUtf8("Nimetus"), "ART_NIMI", { kInvNimiLeft, kInvNimiWidth }, false);
    qrdArtNimi->OnPrint = [this](report::TextItem &s, QString &v) {
        RowText(s, v, kInvNameDots);
        // The empty-row test is needed here: the row data set still exists while empty rows print,
        // and a barcode must never be added to the dotted line.
        if (!m_emptyRow && ShowEAN) invWithBarcode(v, invRowField(m_rows, "JOON_KOOD"));
    };
    qrdYhik = AddColumn(title, invUtf8("Ühik"), "YHIK", { kInvYhikLeft, kInvYhikWidth }, false);
    qrdYhik->OnPrint = [this](report::TextItem &s, QString &v) { RowText(s, v, kInvShortDots); };
    // This title is kept in a member, unlike the shared local one, because its own handler must
    // blank it together with the values. A hidden column leaves its space empty and the others
    // stay where they are.
    qrdArvKogus
        = AddColumn(qrlArvKogus, invUtf8("Arvut.kogus"), "ARV_KOGUS", { kInvArvLeft, kInvArvWidth }, true);
    qrdArvKogus->OnPrint = [this](report::TextItem &s, QString &v) {
        RowText(s, v, QString());
        if (!ShowArvKogus) v.clear();
    };
    qrlArvKogus->OnPrint = [this](report::TextItem &, QString &v) {
        if (!ShowArvKogus) v.clear();
    };
    qrdLoetKogus
        = AddColumn(title, invUtf8("Loet.kogus"), "LOET_KOGUS", { kInvLoetLeft, kInvLoetWidth }, true);
    // A zero counted is a count: only a row not counted yet gets the line.
    qrdLoetKogus->OnPrint = [this](report::TextItem &, QString &v) {
        // Hiding the counted quantity prints the dotted line instead of a blank, so the sheet can
        // still be filled in by hand. The title therefore needs no handler.
        if (m_emptyRow || !ShowLoetKogus || !invRowField(m_rows, "LOET_KOGUS")) v = kInvCountDots;
    };
    qrdVahe = AddColumn(qrlVahe, invUtf8("Vahe"), "VAHE", { kInvVaheLeft, kInvVaheWidth }, true);
    qrdVahe->OnPrint = [this](report::TextItem &s, QString &v) {
        RowText(s, v, QString());
        if (!ShowVahe) v.clear();
    };
    qrlVahe->OnPrint = [this](report::TextItem &, QString &v) {
        if (!ShowVahe) v.clear();
    };
    placeFooter();
}

TfmInvLugemisLehtQRep::~TfmInvLugemisLehtQRep() = default;

void TfmInvLugemisLehtQRep::placeHeadTexts()
{
    invLabel(QRBand1, "qrlKuupaev", 0, kInvHeadTop, invUtf8("Kuupäev:"));
    invLabel(QRBand1, "qrlLadu", 0, kInvHeadTop + kInvLine, invUtf8("Ladu:"));
    invLabel(QRBand1, "qrlNimi", 0, kInvHeadTop + 2 * kInvLine, invUtf8("Nimi:"));
    // Taken while the page is still portrait; the landscape sheet has to set the width of the
    // conditions line again.
    const int width = QRBand1->Width();
    qrdArvKuup = invText(QRBand1, "ARV_KUUP", 80, kInvHeadTop, 120);
    qrdLadu = invText(QRBand1, "OMA_LADU_NIMI", 80, kInvHeadTop + kInvLine, width - 80);
    qrdInvNimi = invText(QRBand1, "INV_NIMI", 80, kInvHeadTop + 2 * kInvLine, width - 80);
    qrlTingimused = invLabel(QRBand1, "qrlTingimused", 0, kInvHeadTop + 3 * kInvLine, QString());
    qrlTingimused->AutoSize = false;
    qrlTingimused->Width = width;
    // The text is read when the label prints, so ConditionsText may be set after construction, as
    // CreateInvCountSheet does.
    qrlTingimused->OnPrint
        = [this](report::TextItem &, QString &v) { v = invUtf8("Tingimused: ") + ConditionsText; };
}

void TfmInvLugemisLehtQRep::placeFooter()
{
    qrbJalus = QuickRep1->AddBand(report::BandType::PageFooter, QStringLiteral("qrbJalus"));
    // Three lines start at 6, 22 and 38, so the last ends at about 54 and fits the 64 pixels.
    qrbJalus->Height = 4 * kInvLine;
    invLabel(
        qrbJalus, "qrlLuges", 0, 6, invUtf8("Luges: .................................................."));
    invLabel(
        qrbJalus, "qrlAllkiri", 48, 6 + kInvLine, invUtf8("Nimi                                  Allkiri"));
    invLabel(
        qrbJalus, "qrlKuupaevJalus", 0, 6 + 2 * kInvLine, invUtf8("Kuupäev: ............................."));
}

report::DBText *TfmInvLugemisLehtQRep::AddColumn(report::Label *&title, const QString &caption,
    const char *field, const TColumnPlace &place, bool rightAligned)
{
    // The title goes to the page header and the value to the detail band, with the same left edge
    // and width so that they line up. The caller's pointer is overwritten by each call; a title
    // needed later must be given a pointer of its own.
    title = invLabel(QRBand1, "", place.left, kInvTitlesTop, caption);
    title->setObjectName(QStringLiteral("qrlTitle") + QLatin1String(field));
    title->AutoSize = false;
    title->Width = place.width;
    QFont bold = QRBand1->Font;
    bold.setBold(true);
    title->setFont(bold);
    report::DBText *text = invText(QRBand2, field, place.left, 3, place.width);
    if (rightAligned) {
        title->Alignment = Qt::AlignRight;
        text->Alignment = Qt::AlignRight;
    }
    return text;
}

void TfmInvLugemisLehtQRep::RowText(report::TextItem &, QString &value, const QString &emptyText)
{
    // Rows from the data set keep their value; only the added empty rows get the replacement text,
    // which is an empty string for columns not meant for writing.
    if (m_emptyRow) value = emptyText;
}

void TfmInvLugemisLehtQRep::BindActData(TdmInvAktData *data)
{
    if (!data) return;
    // The sheet keeps plain pointers to the two data sets and owns neither, so the act data must
    // live until printing is over.
    BindDataSets(&data->quInvPais, &data->quInvRead);
}

void TfmInvLugemisLehtQRep::BindDataSets(db::DataSet *head, db::DataSet *rows)
{
    m_head = head;
    m_rows = rows;
    // Head texts read the act's single head record, while the column texts follow whichever row
    // needData has moved to.
    for (report::DBText *text : { qrdArvKuup, qrdLadu, qrdInvNimi })
        text->DataSet = head;
    for (report::DBText *text : { qrdArtId, qrdArtNimi, qrdYhik, qrdArvKogus, qrdLoetKogus, qrdVahe })
        text->DataSet = rows;
}

void TfmInvLugemisLehtQRep::beforePrint()
{
    // Everything a run changes is reset here, so printing the same sheet again starts at the first
    // row with its full number of empty rows. The record number is noted before the first move; -1
    // means there is no place to go back to.
    m_started = false;
    m_emptyRow = false;
    m_emptyLeft = EmptyRows;
    m_returnTo = m_rows && m_rows->Active() ? m_rows->RecNo() : -1;
}

void TfmInvLugemisLehtQRep::needData(bool &more)
{
    // Each call supplies one detail row. With three rows, the second removed, and EmptyRows 2, the
    // calls give row 1, row 3, two empty rows and then the end, so four lines are printed.
    more = false;
    // Once the first empty row is out, the data set is not moved again.
    if (!m_emptyRow && m_rows && m_rows->Active()) {
        if (!m_started)
            m_rows->First();
        else
            m_rows->Next();
        m_started = true;
        // Any non-null DELETED marks a removed row, whatever its value. The loop passes several
        // removed rows in a row and stops at the end of the data.
        while (!m_rows->Eof() && invRowField(m_rows, "DELETED"))
            m_rows->Next();
        if (!m_rows->Eof()) {
            more = true;
            return;
        }
    }
    if (m_emptyLeft > 0) {
        --m_emptyLeft;
        m_emptyRow = true;
        more = true;
        return;
    }
    // The act window's grid goes back to the row it stood on.
    if (m_started && m_rows && m_rows->Active()) {
        // The record count is checked again because the noted number may no longer exist; in that
        // case the data set stays where it is.
        if (m_returnTo >= 0 && m_returnTo < m_rows->RecordCount()) m_rows->setRecNo(m_returnTo);
        m_started = false;
    }
}

// --- the landscape sheet --------------------------------------------------------------------

TfmInvLugemisLehtQRepLands::TfmInvLugemisLehtQRepLands(QObject *owner)
    : TfmInvLugemisLehtQRep(owner)
{
    setObjectName(QStringLiteral("fmInvLugemisLehtQRepLands"));
    // Set before any band width is read below, since those widths follow the page.
    QuickRep1->Orientation = QPageLayout::Landscape;
    // The page is wider: the head texts and the name take the room, the
    // columns after the name move along.
    for (report::Band *band : { QRBand1, QRBand2 })
        for (report::PrintItem *item : band->Items()) {
            // The head texts above the titles keep their places; the titles sit exactly at the
            // limit and so are moved with their columns.
            if (band == QRBand1 && item->Top < kInvTitlesTop) continue;
            // The name starts at 100 and grows from 250 to 310 pixels, the unit moves from 354 to
            // 414, and the code column at 0 matches neither case. Batch and shelf life are added
            // after this loop, or they would be shifted too.
            if (item->Left > kInvNimiLeft)
                item->Left += kInvLandsExtra;
            else if (item->Left == kInvNimiLeft)
                item->Width += kInvLandsExtra;
        }
    // The page header's own texts keep to the right edge of the wider page.
    for (report::SysData *item : { QRSysData2, QRSysData3 })
        item->Left = QRBand1->Width() - item->Width;
    QRSysData1->Width = QRBand1->Width();
    qrlTingimused->Width = QRBand1->Width();

    report::Label *title = nullptr;
    qrdSnNum = AddColumn(title, invUtf8("Partii/seeria"), "SN_NUM", { kInvSnLeft, kInvSnWidth }, false);
    qrdSnNum->OnPrint = [this](report::TextItem &s, QString &v) {
        RowText(s, v, QString());
        if (!PrintingEmptyRow() && ShowEAN) invWithBarcode(v, invRowField(Rows(), "PARTII_EAN"));
    };
    qrdKolblikKuni = AddColumn(
        title, invUtf8("Kõlblikusaeg"), "KOLBLIK_KUNI", { kInvKolblikLeft, kInvKolblikWidth }, false);
    qrdKolblikKuni->OnPrint = [this](report::TextItem &s, QString &v) { RowText(s, v, QString()); };
}

void TfmInvLugemisLehtQRepLands::BindDataSets(db::DataSet *head, db::DataSet *rows)
{
    TfmInvLugemisLehtQRep::BindDataSets(head, rows);
    // The base knows only its own columns; without these two lines the batch and shelf-life
    // columns would have no data.
    qrdSnNum->DataSet = rows;
    qrdKolblikKuni->DataSet = rows;
}

// --- the print setup ------------------------------------------------------------------------

TfmInvLehtPrintSetup::TfmInvLehtPrintSetup(QWidget *owner)
    : TfmBaasPrintSetup(owner)
{
    setObjectName(QStringLiteral("fmInvLehtPrintSetup"));
    setWindowTitle(invUtf8("Lugemisakti trükk"));
    // A count sheet is no archive copy and has no explanations.
    cbArhiiviRtykk->setVisible(false);
    cbSelgitusMitmelReal->setVisible(false);

    const auto check = [this](QCheckBox *&box, const char *name, const char *caption, bool on) {
        box = new QCheckBox(invUtf8(caption), this);
        box->setObjectName(QLatin1String(name));
        // These starting states agree with the defaults given to the saved settings in showEvent;
        // change both together.
        box->setChecked(on);
        OptionsLayout->addWidget(box);
    };
    check(cbArvKogus, "cbArvKogus", "Arvutatud kogus", true);
    check(cbLoetKogus, "cbLoetKogus", "Loetud kogus", true);
    check(cbVahe, "cbVahe", "Koguste vahe", true);
    check(cbEAN, "cbEAN", "Joonkoodid (EAN)", false);

    auto *row = new QHBoxLayout;
    edTyhjadRead = new QLineEdit(this);
    edTyhjadRead->setObjectName(QStringLiteral("edTyhjadRead"));
    edTyhjadRead->setMaximumWidth(50);
    udTyhjadRead = new TUpDown(this);
    udTyhjadRead->setObjectName(QStringLiteral("udTyhjadRead"));
    udTyhjadRead->setRange(0, 999);
    udTyhjadRead->SetAssociate(edTyhjadRead);
    lbTyhjadRead = new QLabel(invUtf8("tühja rida"), this);
    lbTyhjadRead->setBuddy(edTyhjadRead);
    row->addWidget(edTyhjadRead);
    row->addWidget(udTyhjadRead);
    row->addWidget(lbTyhjadRead);
    row->addStretch();
    OptionsLayout->addLayout(row);

    m_settings = std::make_unique<TSaveCompList>([] { return GetSearchSettingsFile(); }, this);
}

TfmInvLehtPrintSetup::~TfmInvLehtPrintSetup() = default;

QString TfmInvLehtPrintSetup::SettingsSection()
{
    // Loading and saving both ask for the section here, so one preference governs the two. Without
    // program preferences the choices are kept.
    const bool keep = !ProgramPreferences() || ProgramPreferences()->SaveStockCountPrintSetup;
    return keep ? QStringLiteral("INV_LEHT_PRINT_SETUP") : QString();
}

int TfmInvLehtPrintSetup::EmptyRows() const
{
    bool ok = false;
    const int rows = edTyhjadRead->text().trimmed().toInt(&ok);
    // Text that is no number, an empty edit and a negative number all mean no empty rows: " 5 "
    // gives 5, "-3" and "abc" give 0.
    return ok && rows > 0 ? rows : 0;
}

void TfmInvLehtPrintSetup::ApplyTo(TfmInvLugemisLehtQRep &sheet)
{
    sheet.ShowArvKogus = cbArvKogus->isChecked();
    sheet.ShowLoetKogus = cbLoetKogus->isChecked();
    sheet.ShowVahe = cbVahe->isChecked();
    sheet.ShowEAN = cbEAN->isChecked();
    sheet.EmptyRows = EmptyRows();
    // The printer choice goes to the sheet's own report along with the options, since the dialog
    // is gone by the time the sheet is printed.
    CopyPrinterSettings(sheet.QuickRep1);
}

void TfmInvLehtPrintSetup::showEvent(QShowEvent *event)
{
    TfmBaasPrintSetup::showEvent(event);
    // Settings are loaded on the first show only; loading again would overwrite what the user has
    // since changed in the dialog.
    if (m_loaded) return;
    m_loaded = true;
    m_settings->AddControl(cbArvKogus, QStringLiteral("ARV_KOGUS"), QStringLiteral("true"));
    m_settings->AddControl(cbLoetKogus, QStringLiteral("LOET_KOGUS"), QStringLiteral("true"));
    m_settings->AddControl(cbVahe, QStringLiteral("VAHE"), QStringLiteral("true"));
    m_settings->AddControl(edTyhjadRead, QStringLiteral("TYHJE_RIDU"), QStringLiteral("0"));
    m_settings->AddControl(cbEAN, QStringLiteral("NAITA_EAN"), QStringLiteral("false"));
    m_settings->LoadFromIni(SettingsSection());
}

void TfmInvLehtPrintSetup::accept()
{
    // Closes with the result that CreateInvCountSheet compares against. The choices are saved only
    // on this path, so a cancelled dialog leaves the stored ones as they were.
    done(ui::mrOk);
    m_settings->SaveToIni(SettingsSection());
}

// --- the entry of the act window ------------------------------------------------------------

std::unique_ptr<TfmBaasQReport> CreateInvCountSheet(
    TdmInvAktData &data, const QString &conditionsText, QWidget *parent)
{
    std::unique_ptr<TfmInvLugemisLehtQRep> sheet;
    // A single row counted by CountSerialRows is enough for the landscape sheet, the one with
    // batch and shelf-life columns.
    if (data.CountSerialRows() > 0)
        sheet = std::make_unique<TfmInvLugemisLehtQRepLands>();
    else
        sheet = std::make_unique<TfmInvLugemisLehtQRep>();
    TfmInvLehtPrintSetup setup(parent);
    setup.Report = sheet.get();
    // On cancel the sheet is destroyed and the caller gets null; the act's data sets have not been
    // bound or moved yet.
    if (ui::execModal(&setup) != ui::mrOk) return nullptr;
    setup.ApplyTo(*sheet);
    QStringList conditions;
    // Blank parts are dropped so that no stray " & " appears: "A" and "B" give "A & B", while "A"
    // and an empty filter give just "A".
    for (const QString &part : { conditionsText.trimmed(), data.FilterDescription.trimmed() })
        if (!part.isEmpty()) conditions << part;
    sheet->ConditionsText = conditions.join(QStringLiteral(" & "));
    sheet->BindActData(&data);
    return sheet;
}
