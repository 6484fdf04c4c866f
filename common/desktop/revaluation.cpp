/*
 * Collects the parameters of the currency jobs in two dialogs and starts the jobs. A dialog loads
 * its saved values when it is built and stores them again when it is accepted; the command then
 * reads the fields while the dialog still exists. Revaluation runs in a desktop entry module that
 * passes to a new entry window on success. The balance and future-entry conversions go to the
 * finance module with a filter from the second dialog. The full conversion asks for no parameters
 * and runs both with an empty filter.
 */
#include "common/desktop/revaluation.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/entrywindow.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/hourglass.h"
#include "common/shell/inifiles.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Hands back both buttons through the references and the row for the caller to place. The click is
// connected to QDialog::accept, which is virtual, so a dialog's own accept() runs with its checks
// and saving.
QHBoxLayout *revalButtons(QDialog *dialog, QPushButton *&ok, QPushButton *&cancel)
{
    auto *row = new QHBoxLayout;
    row->addStretch();
    ok = new QPushButton(QStringLiteral("OK"), dialog);
    ok->setObjectName(QStringLiteral("btOK"));
    ok->setDefault(true);
    cancel = new QPushButton(_(QStringLiteral("Katkesta")), dialog);
    cancel->setObjectName(QStringLiteral("btCancel"));
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

template <class Edit> Edit *revalEdit(QWidget *parent, const char *name)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

// Without loaded program preferences the general set of separators applies, so date fields can be
// filtered at any time.
QString revalDateSeparators()
{
    return ProgramPreferences() ? ProgramPreferences()->DateSeparators : AllowedDateSeparators();
}

void revalDateField(TEditBtn *edit)
{
    // The picker of the main data module is preferred when there is one; otherwise the general
    // picker serves, so the button also works without that module.
    edit->OnBtnClick = [edit](QObject *) {
        if (dmMainData && dmMainData->DatePickers)
            dmMainData->DatePickers->PickDateForControl(edit);
        else
            PickDateForEdit(edit);
    };
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit] {
        const QString cleaned = FilterDateText(edit->text(), revalDateSeparators());
        // An unchanged text is not set again, which keeps the cursor and the undo history.
        if (cleaned != edit->text()) edit->setText(cleaned);
    });
}

} // namespace

// --- revaluation parameters ------------------------------------------------------

TfmValKorrParam::TfmValKorrParam(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmValKorrParam"));
    setWindowTitle(_(QStringLiteral("Valuuta korrektsioonkande parameetrid")));
    auto *form = new QFormLayout;
    edKursiKuup = revalEdit<TEditBtn>(this, "edKursiKuup");
    edLopuKuup = revalEdit<TEditBtn>(this, "edLopuKuup");
    edKonto = revalEdit<QLineEdit>(this, "edKonto");
    edAllKonto = revalEdit<QLineEdit>(this, "edAllKonto");
    edValuuta = revalEdit<QLineEdit>(this, "edValuuta");
    form->addRow(_(QStringLiteral("Kursikuupäev")), edKursiKuup);
    form->addRow(_(QStringLiteral("Perioodi lõpukuupäev:")), edLopuKuup);
    form->addRow(_(QStringLiteral("Korrigeeritav konto:")), edKonto);
    form->addRow(_(QStringLiteral("Korrigeeritav allkonto:")), edAllKonto);
    form->addRow(_(QStringLiteral("Korrigeeritav valuuta")), edValuuta);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(revalButtons(this, btOK, btCancel));

    revalDateField(edKursiKuup);
    revalDateField(edLopuKuup);
    connect(edKonto, &QLineEdit::textChanged, this, [this] { UpdateAllKonto(); });
    connect(edValuuta, &QLineEdit::editingFinished, this, [this] {
        const QString upper = edValuuta->text().toUpper();
        if (upper != edValuuta->text()) edValuuta->setText(upper);
    });

    FCompList = std::make_unique<TSaveCompList>(&TfmValKorrParam::SettingsFile, this);
    FCompList->AddControl(edKursiKuup, QStringLiteral("KURSIKUUPAEV"), QString());
    FCompList->AddControl(edLopuKuup, QStringLiteral("LOPUKUUPAEV"), QString());
    FCompList->AddControl(edKonto, QStringLiteral("KONTO"), QString());
    FCompList->AddControl(edAllKonto, QStringLiteral("ALLKONTO"), QString());
    FCompList->AddControl(edValuuta, QStringLiteral("VALUUTA"), QString());
    FCompList->LoadFromIni(Section);
    // Called besides the textChanged connection: if the loaded account is empty, the text does not
    // change, no signal comes, and the sub-account would stay enabled.
    UpdateAllKonto();
}

TfmValKorrParam::~TfmValKorrParam() = default;

// Chooses the file in three steps. With saving switched off it is GetIniFileName's; with saving
// per company it is the company's file, if that has a name; in the remaining cases it is the
// user's. With both boxes checked but no company file name, for example, the user's file is used.
QString TfmValKorrParam::SettingsFile()
{
    // The preferences window's defaults have both boxes checked.
    const bool save = !fmEelistused || fmEelistused->cbSalvestaKorrKanded->isChecked();
    if (!save) return GetIniFileName();
    const bool perCompany = !fmEelistused || fmEelistused->cbSalvestaKorrKandedEraldi->isChecked();
    if (perCompany) {
        const QString companyFile = TfmEelistused::GetCompanySettingsFile();
        if (!companyFile.isEmpty()) return companyFile;
    }
    return TfmEelistused::GetUserSettingsFile();
}

// An account of blanks counts as none. The sub-account's text is left in place, so entering an
// account again makes it editable as it was.
void TfmValKorrParam::UpdateAllKonto()
{
    edAllKonto->setEnabled(!edKonto->text().trimmed().isEmpty());
}

bool TfmValKorrParam::CheckParams(QStringList &messages)
{
    // Each date is checked on its own, so both problems show at once.
    const bool kurss = CheckDateEditToList(edKursiKuup, _(QStringLiteral("Kursikuupäev")), messages, true);
    const bool lopp
        = CheckDateEditToList(edLopuKuup, _(QStringLiteral("Perioodi lõpukuupäev")), messages, true);
    return kurss && lopp;
}

void TfmValKorrParam::accept()
{
    // editingFinished does not fire for a value put in by the settings load, so a saved "eur" the
    // user has not touched becomes "EUR" here.
    const QString upper = edValuuta->text().toUpper();
    if (upper != edValuuta->text()) edValuuta->setText(upper);
    QStringList messages;
    if (!CheckParams(messages)) {
        ui::messageBox(ui::mtError, ui::titleError(), messages.join(QLatin1Char('\n')));
        // The dialog stays open with its texts, and nothing is saved, so the stored parameters are
        // those that last passed the checks.
        return;
    }
    FCompList->SaveToIni(Section);
    QDialog::accept();
}

// --- changeover parameters -------------------------------------------------------

TfmValVSaldoGenParams::TfmValVSaldoGenParams(QWidget *owner, const QString &section)
    : QDialog(owner)
    , FSection(section)
{
    setObjectName(QStringLiteral("fmValVSaldoGenParams"));
    setWindowTitle(_(QStringLiteral("Valuuta üleminekusaldode arvutus")));
    auto *layout = new QVBoxLayout(this);
    auto *fixed = new QFormLayout;
    edAsendatav = revalEdit<QLineEdit>(this, "edAsendatav");
    edAsendav = revalEdit<QLineEdit>(this, "edAsendav");
    edKuupaev = revalEdit<QLineEdit>(this, "edKuupaev");
    for (QLineEdit *e : { edAsendatav, edAsendav, edKuupaev })
        e->setReadOnly(true);
    fixed->addRow(_(QStringLiteral("Asendatav valuuta:")), edAsendatav);
    fixed->addRow(_(QStringLiteral("Asendav valuuta:")), edAsendav);
    fixed->addRow(_(QStringLiteral("Asendus alates kuupäevast:")), edKuupaev);
    layout->addLayout(fixed);

    // One row of the tables below. edit is a reference to the dialog's member pointer, so creating
    // the field through the table also sets the member; kind is the number LookupClick passes to
    // the finder, and key names the saved value.
    struct Field {
        TEditBtn *&edit;
        const char *name;
        const char *label;
        const char *key;
        int kind;
    };
    auto *filter = new QFormLayout;
    const Field plain[] = {
        { edKonto, "edKonto", "Konto:", "KONTO", 1 },
        { edAllKonto, "edAllKonto", "Allkonto:", "ALLKONTO", 2 },
        { edArveViide, "edArveViide", "Arve:", "ARVE", 5 },
        { edLeping, "edLeping", "Leping:", "LEPING", 6 },
        { edProjekt, "edProjekt", "Projekt:", "PROJEKT", 7 },
        { edKMKood, "edKMKood", "Km.kood:", "KM_KOOD", 12 },
        { edRiik, "edRiik", "Riik:", "RIIK", 58 },
    };
    // The state fields have a panel of their own so that they can be hidden together.
    pnRiigi = new QWidget(this);
    pnRiigi->setObjectName(QStringLiteral("pnRiigi"));
    auto *state = new QFormLayout(pnRiigi);
    state->setContentsMargins(0, 0, 0, 0);
    const Field stateFields[] = {
        { edP_R_TEH_PART_KOOD, "edP_R_TEH_PART_KOOD", "TP:", "R_TEH_PART_KOOD", 60 },
        { edP_R_TEGEVUSALA_KOOD, "edP_R_TEGEVUSALA_KOOD", "TT:", "R_TEGEVUSALA_KOOD", 61 },
        { edP_R_ALLIKAS_KOOD, "edP_R_ALLIKAS_KOOD", "A:", "R_ALLIKAS_KOOD", 59 },
        { edP_R_RAHAVOO_KOOD, "edP_R_RAHAVOO_KOOD", "R:", "R_RAHAVOO_KOOD", 62 },
    };
    cbKustutaVanad = new QCheckBox(_(QStringLiteral("Kustuta varemarvutatu")), this);
    cbKustutaVanad->setObjectName(QStringLiteral("cbKustutaVanad"));
    cbTeeUued = new QCheckBox(_(QStringLiteral("Arvuta uued")), this);
    cbTeeUued->setObjectName(QStringLiteral("cbTeeUued"));

    FCompList = std::make_unique<TSaveCompList>(&TfmEelistused::GetCompanySettingsFile, this);
    // The lambda captures the edit pointer, not f: the tables are local to this constructor, and a
    // click long after it has ended would find f gone. The kind is stored as a property on the
    // field for the same reason.
    auto make = [this](const Field &f, QWidget *parent, QFormLayout *rows) {
        f.edit = revalEdit<TEditBtn>(parent, f.name);
        f.edit->setProperty("lookupKind", f.kind);
        TEditBtn *edit = f.edit;
        edit->OnBtnClick = [this, edit](QObject *) { LookupClick(edit); };
        rows->addRow(_(QString::fromUtf8(f.label)), edit);
    };
    for (const Field &f : plain)
        make(f, this, filter);
    for (const Field &f : stateFields)
        make(f, pnRiigi, state);
    layout->addLayout(filter);
    layout->addWidget(pnRiigi);
    layout->addWidget(cbKustutaVanad);
    layout->addWidget(cbTeeUued);
    layout->addLayout(revalButtons(this, btOK, btCancel));

    for (const Field &f : plain)
        FCompList->AddControl(f.edit, QString::fromLatin1(f.key), QString());
    FCompList->AddControl(cbKustutaVanad, QStringLiteral("KUSTUTA_VANAD"), QString());
    FCompList->AddControl(cbTeeUued, QStringLiteral("TEE_UUED"), QStringLiteral("true"));
    // The state fields exist in either case, because Filter() reads them without asking. Without
    // state accounting they are hidden and not registered for saving, so no old saved value can
    // slip into the filter unseen.
    const bool stateAccounting = dmMainData && dmMainData->StateAccounting;
    if (stateAccounting) {
        for (const Field &f : stateFields)
            FCompList->AddControl(f.edit, QString::fromLatin1(f.key), QString());
    } else {
        // The panel's height is measured before it is hidden, and the window shrinks by it: 480
        // less 120 gives 360. The lower limit keeps a window smaller than the panel from getting a
        // negative height.
        const int panelHeight = pnRiigi->sizeHint().height();
        pnRiigi->hide();
        resize(width(), qMax(0, height() - panelHeight));
    }
    // Set before the settings are loaded, so a saved choice can still replace it.
    cbTeeUued->setChecked(true);
    connect(edKonto, &QLineEdit::textChanged, this,
        [this] { edAllKonto->setEnabled(!edKonto->text().trimmed().isEmpty()); });
    FCompList->LoadFromIni(FSection);
    edAllKonto->setEnabled(!edKonto->text().trimmed().isEmpty());

    // The two currencies and the date are filled after the load and are not registered for saving,
    // so the settings cannot alter them. The date goes in as text, and DateFromField turns the
    // same text back for the commands.
    edAsendatav->setText(ReplacedCurrency);
    edAsendav->setText(ReplacingCurrency);
    edKuupaev->setText(DateToText(rtl::toDateTime(ChangeoverDate())));
}

TfmValVSaldoGenParams::~TfmValVSaldoGenParams() = default;

// Serves the lookup button of each filter field. Without the finder module the click does nothing,
// and the field can still be typed into.
void TfmValVSaldoGenParams::LookupClick(TEditBtn *edit)
{
    if (!dmOtsija) return;
    db::Transaction *transaction = &dmOtsija->Main->trBaasAndmed;
    QString answer;
    // Sub-accounts make sense only under an account, so this field has its own chooser, which also
    // gets the account now on screen. If no such chooser is installed, an error names the missing
    // list.
    if (edit == edAllKonto) {
        auto &choose = finders::NamedChoosers().ChoosePartnerAllkontole;
        if (!choose) finders::RaiseChooserNotAvailable(_(QStringLiteral("Allkontode nimekiri")));
        int number = 0;
        QString name;
        if (choose(edit->text(), edKonto->text().trimmed(), transaction, number, name))
            answer = QString::number(number);
    } else {
        const int kind = edit->property("lookupKind").toInt();
        // The VAT-code list answers the rate's code rather than its row.
        int intKey = kind == 12 ? 1 : 0;
        QString name, extra1, extra2, extra3;
        answer = dmOtsija->FindByKind(kind, edit->text(), transaction, intKey, name, true, false, extra1,
            extra2, extra3, nullptr, QString());
    }
    // An empty answer means nothing was picked, and the text already in the field stays.
    if (!answer.isEmpty()) edit->setText(answer);
}

// Fields are trimmed, so one holding just blanks gives an empty filter value, the same as one left
// empty.
TFinanceModule::TChangeoverFilter TfmValVSaldoGenParams::Filter() const
{
    TFinanceModule::TChangeoverFilter f;
    f.Account = edKonto->text().trimmed();
    f.SubAccount = edAllKonto->text().trimmed();
    f.ReferenceId = edArveViide->text().trimmed();
    f.VatCode = edKMKood->text().trimmed();
    f.CountryCode = edRiik->text().trimmed();
    f.ContractId = edLeping->text().trimmed();
    f.ProjectId = edProjekt->text().trimmed();
    f.StatePartner = edP_R_TEH_PART_KOOD->text().trimmed();
    f.StateActivity = edP_R_TEGEVUSALA_KOOD->text().trimmed();
    f.StateSource = edP_R_ALLIKAS_KOOD->text().trimmed();
    f.StateCashFlow = edP_R_RAHAVOO_KOOD->text().trimmed();
    return f;
}

QDate TfmValVSaldoGenParams::DateFromField() const
{
    return rtl::toQDate(StrToDate(edKuupaev->text()));
}

// Nothing is checked here: the currencies and the date are read-only, and the filter fields may
// stay blank. The values go to the section given at construction, which keeps the two commands'
// filters apart.
void TfmValVSaldoGenParams::accept()
{
    FCompList->SaveToIni(FSection);
    QDialog::accept();
}

// --- the commands ----------------------------------------------------------------

namespace desktop
{

// The call takes the sub-account before the account. Both are plain strings, so swapping them
// would still compile.
int MakeValKorrKanne(TdmKanneDesktop &module, const TfmValKorrParam &params, QStringList &messages)
{
    return module.ValKorrKanded(params.edKursiKuup->text(), params.edLopuKuup->text(), messages,
        params.edValuuta->text(), params.edAllKonto->text(), params.edKonto->text());
}

// Returns the new entry window, or null when the dialog was cancelled or the revaluation did not
// succeed; in the second case the user has already seen the reason.
QWidget *RunValKorrKanne(TdmTolvarMainData &mainData, QMdiArea *area, QWidget *owner)
{
    TfmValKorrParam dialog(owner);
    if (ui::execModal(&dialog) != ui::mrOk) return nullptr;
    // Created after the dialog closes, so the wait cursor covers the work and not the time the
    // user spends on input.
    TMyHourGlass wait;
    // Held by a unique_ptr until the result is known: the early return below and an exception both
    // destroy the module.
    auto module = std::make_unique<TdmKanneDesktop>(mainData);
    QStringList messages;
    const int result = MakeValKorrKanne(*module, dialog, messages);
    if (result != TdmKanne::vkKorras) {
        // With messages the result's text becomes the title and the messages the body; without
        // them the text itself is the body, so the box is not left empty.
        if (!messages.isEmpty())
            ui::messageBox(ui::mtError, TdmKanne::ValKorrTekst(result), messages.join(QLatin1Char('\n')));
        else
            ui::messageBox(ui::mtError, ui::titleError(), TdmKanne::ValKorrTekst(result));
        return nullptr;
    }
    // release() ends the ownership here and passes the module to the window, which works on with
    // the entry just made. No use of the unique_ptr may follow.
    auto *window = new TfmKanne(nullptr, true, module.release());
    window->ShowInMdiArea(area);
    window->UpdateButtons();
    return window;
}

void RunSaldoKonversioon(TdmTolvarMainData &mainData, QWidget *owner)
{
    TfmValVSaldoGenParams dialog(owner, QStringLiteral("VAL_SALDO_KONV"));
    dialog.setWindowTitle(_(QStringLiteral("Saldode konversioon")));
    if (ui::execModal(&dialog) != ui::mrOk) return;
    TMyHourGlass wait;
    const QDate date = dialog.DateFromField();
    // The two boxes are passed as separate flags, first for deleting what was calculated earlier,
    // then for calculating anew, so either step can be run without the other.
    mainData.Finance->MakeCurrencyChangeoverEntries(dialog.edAsendatav->text().trimmed(),
        dialog.edAsendav->text().trimmed(), date, dialog.Filter(), dialog.cbKustutaVanad->isChecked(),
        dialog.cbTeeUued->isChecked());
}

void RunTulevikuKonversioon(TdmTolvarMainData &mainData, QWidget *owner)
{
    TfmValVSaldoGenParams dialog(owner, QStringLiteral("VAL_TULEVIK_KONV"));
    // ConvertFutureEntries has no flags for deleting or making anew, so the shared dialog's two
    // boxes would have no effect here.
    dialog.cbKustutaVanad->hide();
    dialog.cbTeeUued->hide();
    dialog.setWindowTitle(_(QStringLiteral("Tulevikukannete konversioon")));
    if (ui::execModal(&dialog) != ui::mrOk) return;
    TMyHourGlass wait;
    const QDate date = dialog.DateFromField();
    mainData.Finance->ConvertFutureEntries(
        dialog.edAsendatav->text().trimmed(), dialog.edAsendav->text().trimmed(), date, dialog.Filter());
}

void RunTaielikKonversioon(TdmTolvarMainData &mainData, QWidget *owner)
{
    const QString replaced = TfmValVSaldoGenParams::ReplacedCurrency;
    const QString replacing = TfmValVSaldoGenParams::ReplacingCurrency;
    const QDate date = TfmValVSaldoGenParams::ChangeoverDate();
    // Without an owner there is no window to take the title from, so the application's own is
    // used.
    const QString title = owner ? owner->window()->windowTitle() : ui::applicationTitle();
    if (ui::messageBox(ui::mtConfirmation, title,
            QStringLiteral("Käivitame ") + replaced + QStringLiteral("->") + replacing + QLatin1Char(' ')
                + DateToText(rtl::toDateTime(date)) + QStringLiteral(" üleminekukonversioonid?"),
            ui::mbOKCancel)
        != ui::mrOk)
        return;
    TMyHourGlass wait;
    // The same call as in the balance command, with fixed arguments: an empty filter, no deletion
    // of earlier results, and new ones made.
    mainData.Finance->MakeCurrencyChangeoverEntries(
        replaced, replacing, date, TFinanceModule::TChangeoverFilter {}, false, true);
    // Runs after the balances. An exception in either conversion leaves the function at once, so
    // the changeover is not marked as done when one of them failed.
    mainData.Finance->ConvertFutureEntries(replaced, replacing, date, TFinanceModule::TChangeoverFilter {});
    // The try covers the mark alone; the conversions stay outside it so that their errors still
    // reach the caller.
    try {
        mainData.Finance->MarkChangeoverDone(replaced, replacing, date);
    } catch (...) {
        // The conversions are made; the mark only records that they were.
    }
}

} // namespace desktop
