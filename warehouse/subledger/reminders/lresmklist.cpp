/*
 * Runs the MDI list window of reminder letters: four filter controls become SQL conditions on a
 * dataset that belongs to the master data module, and the buttons send the rows it finds to the
 * output code in lresmkout.cpp. The constructor refills the controls from the conditions kept with
 * that dataset, or starts from a given date, and then opens the list through ApplyFilter. The
 * batch methods use the dataset's own cursor to walk the rows, so the grid and panels are locked
 * while they run. ShowLetterList is the entry point and keeps to one window through the static
 * Instance.
 */
#include "warehouse/subledger/reminders/lresmklist.h"

#include "common/dbcore/country.h"
#include "common/dbcore/smtplogin.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/mdibaasenv.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/subledger/reminders/lresmkout.h"
#include "warehouse/subledger/reminders/lresmkwin.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

TfmLResProblMemod *TfmLResProblMemod::Instance = nullptr;

namespace
{

// The list's select names RES_MK_HEAD H and PARTNER P.
const char *const kInvoiceWays[] = {
    "",
    "P.ARVE_POSTIGA=1",
    "P.ARVE_FAKSIGA=1",
    "P.ARVE_EPOSTIGA=1",
    "P.ARVE_EARVEGA=1",
    "(COALESCE(P.ARVE_POSTIGA, 0)=0 AND COALESCE(P.ARVE_FAKSIGA, 0)=0 AND COALESCE(P.ARVE_EPOSTIGA, 0)=0 "
    "AND COALESCE(P.ARVE_EARVEGA, 0)=0)",
};

// Adds a label and its edit at position at and moves at on by two, so three calls starting from 0
// leave it at 6, where the combo box goes. Inserting from the front keeps these controls ahead of
// anything already in the row.
TEditBtn *filterEdit(
    QWidget *panel, QHBoxLayout *row, int &at, const QString &label, const char *name, const QString &hint)
{
    row->insertWidget(at++, new QLabel(label, panel));
    auto *edit = new TEditBtn(panel);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setToolTip(hint);
    row->insertWidget(at++, edit);
    return edit;
}

} // namespace

TfmLResProblMemod::TfmLResProblMemod(QWidget *owner, const QDate &date)
    : TfmMDIListBaas(owner)
{
    // Set before the rest is built; ShowLetterList looks here to decide whether a window has to be
    // made.
    Instance = this;
    setObjectName(QStringLiteral("fmLResProblMemod"));
    setWindowTitle(_("Meenutuskirjad"));
    // The cast is unchecked: panFilter must already carry a horizontal box layout from the base
    // class. The same holds for panButtons below.
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    int at = 0;
    edKuupFilt = filterEdit(
        panFilter, filterRow, at, _("Koostatud:"), "edKuupFilt", _("Kirja koostamise kuupäevatingimus"));
    edPartnFilt = filterEdit(
        panFilter, filterRow, at, _("Partner:"), "edPartnFilt", _("Partneri nime osa või id-de tingimus"));
    edLResMkLiikFilt = filterEdit(
        panFilter, filterRow, at, _("Kirja liik:"), "edLResMkLiikFilt", _("Kirja liigi koodi tingimus"));
    cbArveEdastViisFilt = new QComboBox(panFilter);
    cbArveEdastViisFilt->setObjectName(QStringLiteral("cbArveEdastViisFilt"));
    cbArveEdastViisFilt->setToolTip(_("Partnerile arve saatmisviisi tingimus"));
    // The order of the items is the meaning of the filter: the index chosen here selects the entry
    // of kInvoiceWays and is also the text stored with the condition. Items and array have to
    // change together.
    cbArveEdastViisFilt->addItems({ _("(näita kõik)"), _("Arve postiga"), _("Arve faksiga"),
        _("Arve e-postiga"), _("E-arve"), _("Määramata") });
    cbArveEdastViisFilt->setCurrentIndex(0);
    filterRow->insertWidget(at++, cbArveEdastViisFilt);
    AttachFilterEdit(edKuupFilt);
    AttachFinderEdit(edPartnFilt, 14);
    AttachFinderEdit(edLResMkLiikFilt, 70);
    AttachFilterEdit(cbArveEdastViisFilt);
    // What was typed is no longer what the finder chose.
    for (TEditBtn *edit : { edPartnFilt, edLResMkLiikFilt })
        connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setToolTip(QString()); });

    btLisa->setVisible(false);
    btKustuta->setVisible(false);
    btMuuda->setText(_("Ava"));
    btMuuda->setToolTip(_("Ava dokument  F3"));
    mnuAvaDokument->setVisible(true);
    msepAvaDokBefore->setVisible(true);
    auto *buttonRow = static_cast<QHBoxLayout *>(panButtons->layout());
    btTrykiKoik = new QPushButton(_("Trüki kõik"), panButtons);
    btTrykiKoik->setObjectName(QStringLiteral("btTrykiKoik"));
    btTryki = new QPushButton(_("Trüki"), panButtons);
    btTryki->setObjectName(QStringLiteral("btTryki"));
    btSaada = new QPushButton(_("Saada"), panButtons);
    btSaada->setObjectName(QStringLiteral("btSaada"));
    btSaada->setToolTip(_("Saada e-postiga klientidele / salvesta PDF"));
    for (QPushButton *b : { btTrykiKoik, btTryki, btSaada })
        buttonRow->addWidget(b);
    popSaada = new QMenu(btSaada);
    popSaada->setObjectName(QStringLiteral("popSaada"));
    mnuSalvestaPDF = popSaada->addAction(_("Salvesta PDF-failidena"));
    mnuSalvestaPDF->setEnabled(false);
    mnuSaadaPDF = popSaada->addAction(_("Saada PDF e-postiga"));
    mnuSalvestaSaadaPDF = popSaada->addAction(_("Salvesta PDF ja saada e-postiga"));
    mnuSalvestaSaadaPDF->setEnabled(false);
    popSaada->addSeparator();
    mnuPrindiPostitatavad = popSaada->addAction(_("Prindi postitatavad"));
    mnuPrindiFaksitavad = popSaada->addAction(_("Prindi faksitavad"));
    btSaada->setMenu(popSaada);
    const auto &env = MDIBaasEnvironment();
    // The hook may be unset, and that counts as not allowed; it is tested first because it cannot
    // be called when empty.
    const bool pdfMail = env.PdfEmailAllowed && env.PdfEmailAllowed();
    btSaada->setVisible(pdfMail);
    btSaada->setEnabled(pdfMail);

    connect(btTrykiKoik, &QPushButton::clicked, this,
        [this] { guarded([this] { PrintLetters(true, false, false); }); });
    connect(btTryki, &QPushButton::clicked, this,
        [this] { guarded([this] { PrintLetters(false, false, false); }); });
    connect(mnuSaadaPDF, &QAction::triggered, this, [this] { guarded([this] { MailLetters(); }); });
    connect(mnuPrindiPostitatavad, &QAction::triggered, this,
        [this] { guarded([this] { PrintLetters(true, true, false); }); });
    connect(mnuPrindiFaksitavad, &QAction::triggered, this,
        [this] { guarded([this] { PrintLetters(true, false, true); }); });

    // The dataset outlives this window, which is why its filter conditions can be read back below
    // when the list is opened again.
    db::DataSet &list = dmLaduMainData->Reminders->quOtsiLResMk;
    SetMasterDataSet(&list);
    SetGridReadOnly(true);
    // A given date replaces the remembered conditions: SetDateFilter empties the other controls
    // and ApplyFilter then drops whatever was stored, so nothing is restored on this path.
    if (date.isValid()) {
        SetDateFilter(date);
        return;
    }
    // The controls have to be filled before ApplyFilter runs, since it resets the stored
    // conditions and builds them again from what the controls show.
    TMySQLDataSetFilter *filter = GetDataSetFilter(&list);
    QString text, description;
    if (filter->GetCondition(QStringLiteral("KUUPAEV"), text, description)) edKuupFilt->setText(text);
    for (const auto &[edit, key] :
        { std::pair { edLResMkLiikFilt, "RES_MK_LIIGID_ID" }, { edPartnFilt, "PART_ID" } }) {
        text.clear();
        description.clear();
        if (filter->GetCondition(QLatin1String(key), text, description)) {
            edit->setText(text);
            // The tooltip carries the condition's description. ApplyFilter hands it back to
            // SetCondition, so it survives the next reopening too.
            edit->setToolTip(description);
        }
    }
    text.clear();
    if (filter->GetCondition(QStringLiteral("ARVE_EDAST_VIIS"), text, description)) {
        bool number = false;
        const int item = text.toInt(&number);
        // The stored text is checked before use: "3" selects the fourth item, while "7" or a text
        // that is no number falls back to 0, which shows all letters.
        cbArveEdastViisFilt->setCurrentIndex(number && item >= 0 && item <= 5 ? item : 0);
    }
    ApplyFilter();
}

TfmLResProblMemod::~TfmLResProblMemod()
{
    // Clears the pointer only if it still refers to this window, so that another instance's
    // registration is not wiped out.
    if (Instance == this) Instance = nullptr;
}

// Rebuilds all conditions from the controls, applies them and opens the dataset if it is still
// closed. Returns false when there is no dataset or the filter could not be applied.
bool TfmLResProblMemod::ApplyFilter()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(list);
    // Starting from nothing means that an emptied control leaves no old condition behind.
    filter->ResetConditions();
    const QString date = edKuupFilt->text();
    // MADE is cast to a date so that the time of day does not matter: a letter made at 14:30 still
    // matches its day. The parentheses keep the generated expression in one piece beside the other
    // conditions.
    if (!date.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("KUUPAEV"), date, QString(),
            QLatin1Char('(') + FilterTextToSQL(date, QStringLiteral("CAST(H.MADE AS DATE)"), true, fvkDate)
                + QLatin1Char(')'));
    const QString kind = edLResMkLiikFilt->text();
    if (!kind.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("RES_MK_LIIGID_ID"), kind, edLResMkLiikFilt->toolTip(),
            QLatin1Char('(') + FilterTextToSQL(kind, QStringLiteral("H.RES_MK_LIIGID_ID"), true, fvkText)
                + QLatin1Char(')'));
    const QString partner = edPartnFilt->text();
    // "12" is compared with PART_ID, while "puit" becomes a CONTAINING search in the name, which
    // in Firebird finds the text anywhere and ignores case. The typed name goes through
    // QuoteLiteral because it ends up inside the SQL text.
    if (!partner.trimmed().isEmpty()) {
        // Ids are numbers; anything else is a part of the name.
        const QString condition = IsNumericFilterText(partner) ? QLatin1Char('(')
                + FilterTextToSQL(partner, QStringLiteral("H.PART_ID"), true, fvkInteger) + QLatin1Char(')')
                                                               : QStringLiteral("P.FULL_NAME ")
                + GetCollateClause(list) + QStringLiteral(" CONTAINING ") + db::QuoteLiteral(partner);
        // Number or name, the text is stored under the one key PART_ID, where the constructor
        // looks for it.
        filter->SetCondition(QStringLiteral("PART_ID"), partner, edPartnFilt->toolTip(), condition);
    }
    const int way = cbArveEdastViisFilt->currentIndex();
    // Index 0 (show all) and -1 (left by ClearFilter) both take the else branch, which stores "0"
    // with an empty SQL condition.
    if (way >= 1 && way <= 5)
        filter->SetCondition(QStringLiteral("ARVE_EDAST_VIIS"), QString::number(way),
            cbArveEdastViisFilt->currentText(), QLatin1String(kInvoiceWays[way]));
    else
        filter->SetCondition(QStringLiteral("ARVE_EDAST_VIIS"), QStringLiteral("0"), QString(), QString());
    const bool applied = filter->Apply();
    if (applied && !list->Active()) list->Open();
    return applied;
}

// The list opens existing letters only; a request for a new document is answered with false.
bool TfmLResProblMemod::OpenDocument(bool isNew)
{
    return !isNew && OpenCurrent();
}

bool TfmLResProblMemod::OpenCurrent()
{
    OpenLetter(GetLetterId());
    return true;
}

// Returns 0 when there is no letter to name; the output code in lresmkout.cpp turns down ids of 0
// and below.
int TfmLResProblMemod::GetLetterId() const
{
    // No letter without a current row.
    const db::DataSet *letters = MasterDataSet();
    if (!letters || !letters->Active() || letters->IsEmpty()) return 0;
    return db::col::optionalInteger(*letters, "RES_MK_HEAD_ID");
}

void TfmLResProblMemod::OpenLetter(int letterId)
{
    warehouse::OpenLetterWindow(letterId);
}

// Empties the controls and, with run, applies the empty filter at once. Without run the dataset
// keeps its old conditions until the next ApplyFilter.
void TfmLResProblMemod::ClearFilter(bool run)
{
    for (TEditBtn *edit : { edKuupFilt, edPartnFilt, edLResMkLiikFilt })
        edit->clear();
    // The textEdited handlers do not fire for changes made by code, so the descriptions have to be
    // cleared here. Otherwise an old one would be stored with the next condition.
    edPartnFilt->setToolTip(QString());
    edLResMkLiikFilt->setToolTip(QString());
    cbArveEdastViisFilt->setCurrentIndex(-1);
    if (run) ApplyFilter();
}

void TfmLResProblMemod::SetDateFilter(const QDate &date)
{
    // Passing false avoids running the query twice, first unfiltered and then for the date.
    ClearFilter(false);
    // The date is written in the user's short date format, as if typed, because ApplyFilter parses
    // the text of the edit.
    edKuupFilt->setText(db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime())));
    ApplyFilter();
}

// The batches move the dataset's cursor, so a click in the grid or a new filter in mid-run would
// change the row being worked on.
void TfmLResProblMemod::setBatchRunning(bool running)
{
    for (QWidget *w : { static_cast<QWidget *>(DBGrid1), panFilter, panButtons })
        if (w) w->setEnabled(!running);
}

// Walks the list from its first row, or takes just the current one, and sends each qualifying
// letter through one TLResMkOut. Related invoices are printed along but do not count towards the
// result.
bool TfmLResProblMemod::PrintLetters(bool allRows, bool postOnly, bool faxOnly)
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active() || list->IsEmpty()) return false;
    const int answer
        = ui::messageBox(ui::mtConfirmation, Caption(), _("Kas trükime ka seotud arved?"), ui::mbYesNoCancel);
    // Yes and No both go on; Cancel or closing the box ends here, before anything is locked or
    // printed.
    if (answer != ui::mrYes && answer != ui::mrNo) return false;
    const bool related = answer == ui::mrYes;
    setBatchRunning(true);
    // The destructor unlocks the window on every way out, including an exception thrown while
    // printing.
    struct Release {
        TfmLResProblMemod *list;
        ~Release() { list->setBatchRunning(false); }
    } release { this };
    TMyHourGlass wait;
    warehouse::TLResMkOut out(this);
    bool setUp = false;
    int count = 0;
    if (allRows) list->First();
    while (!list->Eof()) {
        // A flag that is off lets all rows through. With postOnly a row needs ARVE_POSTIGA above
        // 0, with faxOnly ARVE_FAKSIGA.
        const bool qualifies = (!postOnly || db::col::optionalInteger(*list, "ARVE_POSTIGA") > 0)
            && (!faxOnly || db::col::optionalInteger(*list, "ARVE_FAKSIGA") > 0);
        if (qualifies) {
            // The printer is asked for at the first qualifying letter, so a list without one shows
            // no dialog. Cancelling it ends the batch with count 0 and the result false.
            if (!setUp) {
                if (!out.SetupPrinter()) break;
                setUp = true;
            }
            const int row = list->RecNo();
            const int letterId = db::col::optionalInteger(*list, "RES_MK_HEAD_ID");
            const bool done = out.Output(letterId, 1);
            // If the cursor has moved during output, it is put back before Next, or letters would
            // be skipped or printed twice.
            if (list->RecNo() != row) {
                list->setRecNo(row);
                ui::ShowMessage(_("Ootamatu reanumbri muutus"));
            }
            if (done) {
                ++count;
                if (related) {
                    // Printing adds no file names, so this list only fills the parameter.
                    QStringList none;
                    out.RelatedInvoices(letterId, 1, QString(), none);
                }
            } else if (allRows) {
                const QString question = _("Tekkis viga: ") + out.ErrorText + QStringLiteral("\r\n")
                    + _("Jätame dokumendi vahele?");
                // OK skips the failed letter and goes on; any other answer ends the batch, and
                // letters already printed still count.
                if (ui::messageBox(ui::mtWarning, ui::titleConfirm(), question, ui::mbOKCancel) != ui::mrOk)
                    break;
            }
        }
        if (!allRows) break;
        list->Next();
    }
    return count > 0;
}

// Puts all its questions first, so that a cancel at any of them leaves with nothing sent. The
// sending itself is done by warehouse::MailLetters.
void TfmLResProblMemod::MailLetters()
{
    db::DataSet *list = MasterDataSet();
    if (!list || !list->Active()) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _("Saadame kõik nimekirjas nähtavad meenutuskirjad e-postiga klientidele, kellel on olemas "
              "e-posti "
              "aadress?"),
            ui::mbOKCancel)
        != ui::mrOk)
        return;
    if (!CheckSmtpSettings()) return;
    QString folder;
    if (!warehouse::ChooseArveFailideKataloog(folder, true)) return;
    const int related
        = ui::messageBox(ui::mtConfirmation, Caption(), _("Kas saadame ka seotud arved?"), ui::mbYesNoCancel);
    if (related != ui::mrYes && related != ui::mrNo) return;
    const int general = ui::messageBox(ui::mtConfirmation, Caption(),
        _("Kas saadame ka kliendi üldaadressile (kui erineb arve saatmise aadressist)?"), ui::mbYesNoCancel);
    if (general != ui::mrYes && general != ui::mrNo) return;
    warehouse::TLResMkMailRun run;
    {
        setBatchRunning(true);
        // The inner block ends the lock before the summary appears, so the list is usable again by
        // then, also after an exception.
        struct Release {
            TfmLResProblMemod *list;
            ~Release() { list->setBatchRunning(false); }
        } release { this };
        run = warehouse::MailLetters(this, *list, related == ui::mrYes, general == ui::mrYes, folder);
    }
    ui::ShowMessage(warehouse::MailRunSummary(run));
}

namespace warehouse
{

// A new window gets the date through its constructor, an existing one through SetDateFilter.
// Without a valid date an open list keeps its present filter and only comes to the front.
TfmLResProblMemod *ShowLetterList(const QDate &date)
{
    TfmLResProblMemod *list = TfmLResProblMemod::Instance;
    if (!list) {
        list = new TfmLResProblMemod(nullptr, date);
        list->ShowInMdiArea(fmMainLadu ? fmMainLadu->MdiArea : nullptr);
    } else if (date.isValid()) {
        list->SetDateFilter(date);
    }
    list->BringToFront();
    return list;
}

void InstallReminderLetterList()
{
    TLaduFrame::InstallCommand(QStringLiteral("mnuLResMkOtsiClick"), [](TLaduFrame &) { ShowLetterList(); });
}

} // namespace warehouse
