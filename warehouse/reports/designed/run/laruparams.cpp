/*
 * Asks for the conditions of a designed report: a date range, the currency to show and one row for
 * each parameter of the list handed in. The constructor builds the rows and registers every input
 * with SaveCompList, through which LoadParams and SaveParams fill and keep the values. Lookups go
 * to the stock finder, narrowed by a key taken from the report kind or from another row. OK reads
 * the dates, writes the texts back into the parameter list, saves them and closes. The list stays
 * the caller's and must outlive the dialog.
 */
#include "warehouse/reports/designed/run/laruparams.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/reportfilters/arumem.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// The finder's lookup kinds whose choice the dialog restricts.
constexpr int drrKindTransactionKinds = 56;
constexpr int drrKindPartnerPlaces = 18;

// Empty while the main data module does not exist, so the dialog can still be built without it.
QString drrBaseCurrencyToday()
{
    return dmMainData ? dmMainData->GetBaseCurrency(Today()) : QString();
}

// Past this many parameters the rows stand in two columns, so that the 24
// of a stock report fit the screen.
constexpr int drrOneColumnRows = 12;

// Returns the widget with its own type, so creating, naming and storing it fit in one expression.
template <class W> W *drrNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

TfmLAruParamsInput::TfmLAruParamsInput(
    QWidget *owner, const QString &captionName, const QString &sectionName, AruParamList *params)
    : TfmContInputBase(owner)
    , FParams(params)
    , FSectionName(sectionName)
{
    setObjectName(QStringLiteral("fmLAruParamsInput"));
    setWindowTitle(captionName.isEmpty() ? QStringLiteral("Aruande tingimused")
                                         : QStringLiteral("Aruande tingimused: ") + captionName);
    // Multi-value mode: the finder's choices are joined into the typed
    // text, which stays as typed; the filter translator reads it.
    keepText = true;
    warnDays = -1;

    auto *top = qobject_cast<QHBoxLayout *>(pnTop->layout());
    lbKandeNr->hide();
    const auto dateEdit = [&](QLabel *&label, const char *labelName, const QString &caption, TEditBtn *&edit,
                              const char *editName) {
        label = drrNamed(new QLabel(caption, pnTop), labelName);
        edit = drrNamed(new TEditBtn(pnTop), editName);
        edit->setMaximumWidth(110);
        label->setBuddy(edit);
        SelectTextOnEntry(edit);
        top->addWidget(label);
        top->addWidget(edit);
        // The text is checked when the user leaves the field. A bad date is reported and the focus
        // goes back to the same edit.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            try {
                DateEditExit(edit);
            } catch (...) {
                ui::showCurrentException();
                edit->setFocus();
            }
        });
        edit->OnBtnClick = [](QObject *sender) {
            if (dmMainData && dmMainData->DatePickers)
                dmMainData->DatePickers->PickDateForControl(qobject_cast<QWidget *>(sender));
        };
    };
    dateEdit(lbAlgusKuup, "lbAlgusKuup", QStringLiteral("&Alguskuupäev:"), edAlgusKuup, "edAlgusKuup");
    dateEdit(lbLopuKuup, "lbLopuKuup", QStringLiteral("&Lõpukuupäev:"), edLopuKuup, "edLopuKuup");
    lbEsitusValuuta = drrNamed(new QLabel(QStringLiteral("Esitusval:"), pnTop), "lbEsitusValuuta");
    cbEsitusValuuta = drrNamed(new TDBLookupComboBox(pnTop), "cbEsitusValuuta");
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    cbEsitusValuuta->reloadList();
    cbEsitusValuuta->view()->setMinimumWidth(180);
    cbEsitusValuuta->setKeyText(drrBaseCurrencyToday());
    lbEsitusValuuta->setBuddy(cbEsitusValuuta);
    top->addWidget(lbEsitusValuuta);
    top->addWidget(cbEsitusValuuta);
    top->addStretch(1);

    if (FParams) {
        for (int i = 0; i < FParams->Count(); ++i) {
            AruParam *p = (*FParams)[i];
            // A parameter gets a lookup only when its LookupSource is not 0.
            AddRow(i, p->GetCaption(), false, p->LookupSource != 0);
        }
        if (FParams->Count() > drrOneColumnRows) {
            auto *columns = new QWidget(this);
            auto *grid = new QGridLayout(columns);
            grid->setContentsMargins(0, 0, 0, 0);
            grid->setVerticalSpacing(2);
            // Rounded up, so the first column takes the odd row. With 13 parameters it holds 7 and
            // the second 6: parameter 7 goes to row 0 of column 1. With 24 both hold 12.
            const int perColumn = (FParams->Count() + 1) / 2;
            for (int i = 0; i < FParams->Count(); ++i) {
                // The row frames are found by their object names, pnData0 onwards, and moved from
                // the single-column layout into the grid.
                auto *row = findChild<QFrame *>(QStringLiteral("pnData%1").arg(i));
                rowsLayout->removeWidget(row);
                grid->addWidget(row, i % perColumn, i / perColumn);
            }
            rowsLayout->addWidget(columns);
        }
    }

    auto *bottom = new QHBoxLayout(pnBottom);
    frAruParamsMem1 = drrNamed(new TfrAruParamsMem(pnBottom), "frAruParamsMem1");
    bottom->addWidget(frAruParamsMem1, 1);
    BitBtn1 = drrNamed(new QPushButton(QStringLiteral("&OK"), pnBottom), "BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = drrNamed(new QPushButton(QStringLiteral("&Loobu"), pnBottom), "BitBtn2");
    BitBtn2->setAutoDefault(false);
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        try {
            BitBtn1Click();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Must come after the rows are built, because registration looks up the edit of each
    // parameter.
    RegisterParamControls();
}

TfmLAruParamsInput::~TfmLAruParamsInput() = default;

// Each control is registered under the name its value is saved by: fixed names for the dates and
// the currency, the parameter's own name for the rest. Changing a name cuts the link to values
// already saved. The list is owned here, and the memory frame is given just a pointer to it.
void TfmLAruParamsInput::RegisterParamControls()
{
    SaveCompList = std::make_unique<TSaveCompList>([] { return GetSearchSettingsFile(); }, this);
    TSaveCompList &list = *SaveCompList;
    list.AddControl(edAlgusKuup, QStringLiteral("ALGUSKUUPAEV"), QString(), 1, 1, 0);
    list.AddControl(edLopuKuup, QStringLiteral("LOPUKUUPAEV"), QString(), 1, 2, 0);
    list.AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"), drrBaseCurrencyToday());
    for (int i = 0; FParams && i < FParams->Count(); ++i)
        list.AddControl(EditOf(i), (*FParams)[i]->GetName(), QString());
}

// Null without a list or for an index outside it, which lets the callers below fall back to their
// defaults.
AruParam *TfmLAruParamsInput::Param(int index) const
{
    if (!FParams || index < 0 || index >= FParams->Count()) return nullptr;
    return (*FParams)[index];
}

QString TfmLAruParamsInput::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

// Names the settings section for the values. It is empty when the preferences are not there or
// keeping is switched off, and callers then neither load nor save. With separate keeping each
// report has its own section, the report key and the section name joined by an underscore;
// otherwise all share the report key.
QString TfmLAruParamsInput::GetParamsSection() const
{
    if (!fmEelistused || !fmEelistused->cbLaoAruanded->isChecked()) return QString();
    if (fmEelistused->cbLaoAruandedEraldi->isChecked()) return ReportKey + QLatin1Char('_') + FSectionName;
    return ReportKey;
}

void TfmLAruParamsInput::LoadParams(const QStringList *list)
{
    // The memory frame is set up before any value is loaded, since it works on the same
    // SaveCompList, and is refreshed at the end to show what was loaded.
    frAruParamsMem1->Setup(
        ReportKey, SaveCompList.get(), [this](TfrAruParamsMem *frame) { OnParamsMemStateChange(frame); });
    // A list handed in takes the place of the saved settings; the two are not merged.
    if (list) {
        SaveCompList->LoadFromStrings(*list);
    } else {
        const QString section = GetParamsSection();
        if (!section.isEmpty()) SaveCompList->LoadFromIni(section);
    }
    frAruParamsMem1->RefreshDisplayedValues(true);
}

void TfmLAruParamsInput::SaveParams(QStringList *list)
{
    // With a list the values go there and the settings file stays untouched.
    if (list) {
        SaveCompList->SaveToStrings(*list, false, false);
        return;
    }
    const QString section = GetParamsSection();
    if (!section.isEmpty()) SaveCompList->SaveToIni(section);
}

// Gives the number that narrows a lookup: the negated report kind for one kind, the chosen partner
// for another, and 0 for the rest. The partner comes from the text now in the dialog, not from the
// parameter, which is written only on OK.
int TfmLAruParamsInput::GetLookupKey(int kind)
{
    if (kind == drrKindTransactionKinds) return -ReportKind;
    if (kind != drrKindPartnerPlaces) return 0;
    const QString partner = QStringLiteral("PARTNER");
    int index = -1;
    for (int i = 0; FParams && i < FParams->Count(); ++i)
        if ((*FParams)[i]->GetName() == partner) index = i;
    QLineEdit *edit = index >= 0 ? EditOf(index) : nullptr;
    const QString text = edit ? edit->text().trimmed() : QString();
    // Partner places can't be listed without a partner, so an empty field raises an error naming
    // the parameter to fill in. The same error, with an empty name, comes when the report has no
    // PARTNER parameter.
    if (text.isEmpty())
        throw EAppError(QStringLiteral("Parameeter '")
            + (index >= 0 ? (*FParams)[index]->GetCaption() : QString()) + QStringLiteral("' väärtustamata"));
    bool ok = false;
    // Only a single number can narrow the choice. The text 12 gives 12, while a joined text such
    // as 12,15 is no integer and gives 0.
    const int key = text.toInt(&ok);
    return ok ? key : 0;
}

void TfmLAruParamsInput::DoLookup(int kind, const QString &text, QString &key, bool, QString &name, int)
{
    // Both results are cleared first, so a lookup that can't run hands back nothing instead of old
    // values.
    key.clear();
    name.clear();
    if (!dmOtsijaLadu || !dmTolvarMainData) return;
    // This may throw for a missing partner, and it does so before the finder is called.
    int intKey = GetLookupKey(kind);
    QString extra1, extra2, extra3;
    key = dmOtsijaLadu
              ->FindByKind(kind, text, &dmTolvarMainData->trBaasAndmed, intKey, name, true, false, extra1,
                  extra2, extra3, nullptr, QString())
              .trimmed();
}

int TfmLAruParamsInput::GetLookupKind(int index)
{
    const AruParam *p = Param(index);
    return p ? p->LookupSource : 0;
}

int TfmLAruParamsInput::GetValueType(int index)
{
    const AruParam *p = Param(index);
    return p ? p->DataType : vtUndefined;
}

void TfmLAruParamsInput::SetLookupResult(QLineEdit *edit, const QString &key, const QString &name)
{
    WriteEditText(edit, key, name);
}

QString TfmLAruParamsInput::ReadEditText(QLineEdit *edit)
{
    return GetControlTextUnlessKeyword(edit);
}

void TfmLAruParamsInput::WriteEditText(QLineEdit *edit, const QString &key, const QString &name)
{
    InsertValueIntoFilterEdit(edit, key, true);
    // A name belongs to the edit only while the edit holds that one value.
    edit->setToolTip(edit->text() == key ? name : QString());
}

void TfmLAruParamsInput::DateEditExit(QLineEdit *edit)
{
    const QString text = edit->text();
    if (text.trimmed().isEmpty()) return;
    // A relative-date keyword of the saved sets is a date as it stands.
    if (FindRelativeDateKeyword(text.trimmed()) != 0) return;
    const QString checked = CheckDateText(text);
    // The text is replaced only when the check changed it, so a date already in its final form is
    // not written again.
    if (checked != text) edit->setText(checked);
}

// Reads one date edit: an empty one gives the caller's default, and a keyword is turned into a
// date while its text stays, so that the saved value remains relative. On a bad date the user sees
// the message, the edit gets the focus and false tells the caller to stop.
bool TfmLAruParamsInput::readDate(TEditBtn *edit, rtl::TDateTime &date, rtl::TDateTime empty)
{
    if (edit->text().trimmed().isEmpty()) {
        date = empty;
        return true;
    }
    try {
        if (const TRelativeDate keyword = FindRelativeDateKeyword(edit->text().trimmed()); keyword != 0) {
            date = RelativeDateToDate(keyword);
            return true;
        }
        edit->setText(CheckDateText(edit->text()));
        date = StrToDateSafe(edit->text());
    } catch (...) {
        ui::showCurrentException();
        edit->setFocus();
        return false;
    }
    return true;
}

// Both dates are read before any parameter is written, so a bad date leaves the parameter list as
// it was. An empty start becomes 0, meaning no start date, and an empty end becomes today.
void TfmLAruParamsInput::BitBtn1Click()
{
    if (!readDate(edAlgusKuup, StartDate, 0)) return;
    if (!readDate(edLopuKuup, EndDate, rtl::toDateTime(Today()))) return;
    for (int i = 0; FParams && i < FParams->Count(); ++i) {
        AruParam *p = (*FParams)[i];
        QLineEdit *edit = EditOf(i);
        const QString text = edit ? edit->text().trimmed() : QString();
        if (text.isEmpty()) {
            // An empty field clears the parameter, so a value from an earlier run does not stay
            // behind.
            p->Clear();
        } else {
            p->SetText(text);
            p->LookupText->SetText(edit->toolTip());
        }
        // Set for empty parameters too: leaving one blank is also an answer.
        p->Resolved = true;
    }
    SaveParams(nullptr);
    // Closes with done and not accept, because accept is overridden below to call this method and
    // would loop.
    done(ui::mrOk);
}

void TfmLAruParamsInput::OnParamsMemStateChange(TfrAruParamsMem *frame)
{
    // While a saved set is being edited, OK is disabled so that the report can't start from
    // half-edited values.
    BitBtn1->setEnabled(!frame->EditMode());
}

// Sends every acceptance of the dialog through BitBtn1Click, so it can't close without reading the
// fields. The button's state is checked because this call can come without a click on it. After an
// error the dialog stays open.
void TfmLAruParamsInput::accept()
{
    if (!BitBtn1->isEnabled()) return;
    try {
        BitBtn1Click();
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmLAruParamsInput::showEvent(QShowEvent *event)
{
    TfmContInputBase::showEvent(event);
    // The frame is fitted after the base class has handled the show event.
    frAruParamsMem1->FrameResize();
}
