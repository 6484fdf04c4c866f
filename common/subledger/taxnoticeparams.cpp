/*
 * Gathers the parameters of a tax payment notice in a modal dialog, checks them on OK and turns
 * them into a computed notice window. Values come from the settings file or from link lines
 * through FCompList into the controls, pass through CheckParams into the public fields, and leave
 * through NoticeParams. CheckParams must have returned true before NoticeParams is called, because
 * the dates, the interest option and the country are taken from the fields, while month, year,
 * group and currency are read from the controls at that moment. OpenTaxNotices drives the
 * sequence: open the registers, set the list sources, load, ask, then fill and run the window.
 */
#include "common/subledger/taxnoticeparams.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"
#include "common/registers/countries.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dateinput.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/taxnoticewindow.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// Hands back the same pointer in its own type, so that a control is created, named and assigned in
// one expression.
template <class W> W *parNamed(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The last day of the previous month: the month a notice is usually made for.
QDate parDefaultDay()
{
    // Stepping back one day from the first of this month gets month and year right together: on
    // 15.01.2024 it goes from 01.01.2024 to 31.12.2023, which gives month 12 of 2023.
    const QDate today = Today();
    return QDate(today.year(), today.month(), 1).addDays(-1);
}

TEditBtn *parDateEdit(QWidget *parent, const char *name)
{
    auto *edit = parNamed(new TEditBtn(parent), name);
    edit->OnBtnClick = [edit](QObject *) {
        // Main data is looked up at the click, not when the edit is built, so the shared picker is
        // used as soon as it exists and the plain one otherwise.
        if (dmMainData && dmMainData->DatePickers)
            dmMainData->DatePickers->PickDateForControl(edit);
        else
            PickDateForEdit(edit);
    };
    return edit;
}

// A typed date as the finance program completes it ("TANA", "1.3", ...).
// Invalid when it is no date; message then says why.
QDate parDate(const QString &typed, const QString &label, QString &message)
{
    // Shorthand has to be expanded before the conversion, which reads the completed text. Without
    // main data the trimmed text is converted as it was typed.
    const QString text = dmMainData ? dmMainData->ExpandDateText(typed.trimmed()) : typed.trimmed();
    const QDate date = rtl::dateFromText(text);
    // The label stands in as the message when CheckDateText rejects the text without giving a
    // reason.
    if (!date.isValid() && !CheckDateText(text, label, message, true) && message.isEmpty()) message = label;
    return date;
}

} // namespace

TfmMaksuTeatAruPar::TfmMaksuTeatAruPar(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmMaksuTeatAruPar"));
    setWindowTitle(_(QStringLiteral("Maksuteatised")));

    dblMaksuTeatGr = parNamed(new TDBLookupComboBox(this), "dblMaksuTeatGr");
    dblMaksuTeatGr->KeyField = QStringLiteral("MK_TEATE_GR_KOOD");
    dblMaksuTeatGr->ListField = QStringLiteral("MK_TEATE_GR_NIMI");
    if (dmMainData && dmMainData->TaxRegisters)
        dblMaksuTeatGr->ListSource = &dmMainData->TaxRegisters->quMaksuTeateGr;
    dblMaksuTeatGr->OnDropDown = FitLookupDropDownRows;
    cbKoikMaksuTeatGr = parNamed(new QCheckBox(_(QStringLiteral("kõik liigid")), this), "cbKoikMaksuTeatGr");

    cbKuu = parNamed(new QComboBox(this), "cbKuu");
    // The empty first item makes the index equal to the month number: index 3 is month 3, and
    // index 0 means no month chosen. GetMonth and the constructor's setCurrentIndex both depend on
    // this.
    cbKuu->addItem(QString());
    for (int m = 1; m <= 12; ++m)
        cbKuu->addItem(QString::number(m));
    AastaUpDown = parNamed(new QSpinBox(this), "AastaUpDown");
    // Year 0 can be entered, but CheckParams treats it as a period not filled in.
    AastaUpDown->setRange(0, 9999);
    AastaUpDown->setGroupSeparatorShown(false);

    edMaksuSaldoKuup = parDateEdit(this, "edMaksuSaldoKuup");

    grIntress = parNamed(new QGroupBox(_(QStringLiteral("Intressiarvutused")), this), "grIntress");
    // The three buttons share grIntress as parent, which is what makes Qt keep them mutually
    // exclusive.
    rbIntressEiNaita
        = parNamed(new QRadioButton(_(QStringLiteral("Ei näita")), grIntress), "rbIntressEiNaita");
    rbIntressPerLopp = parNamed(
        new QRadioButton(_(QStringLiteral("Maksuperioodi lõpuga")), grIntress), "rbIntressPerLopp");
    rbIntressIntrKuup = parNamed(
        new QRadioButton(_(QStringLiteral("Intressikuup.seisuga")), grIntress), "rbIntressIntrKuup");
    rbIntressEiNaita->setChecked(true);
    lblIntrSaldoKuup
        = parNamed(new QLabel(_(QStringLiteral("Intressikuup:")), grIntress), "lblIntrSaldoKuup");
    edIntrSaldoKuup = parDateEdit(grIntress, "edIntrSaldoKuup");
    // Set by hand to match the first radio button, since no handler is connected at this point.
    lblIntrSaldoKuup->setEnabled(false);
    edIntrSaldoKuup->setEnabled(false);
    auto *interest = new QGridLayout(grIntress);
    interest->addWidget(rbIntressEiNaita, 0, 0, 1, 2);
    interest->addWidget(rbIntressPerLopp, 1, 0, 1, 2);
    interest->addWidget(rbIntressIntrKuup, 2, 0, 1, 2);
    interest->addWidget(lblIntrSaldoKuup, 3, 0);
    interest->addWidget(edIntrSaldoKuup, 3, 1);

    edRIIGI_KOOD = parNamed(new TEditBtn(this), "edRIIGI_KOOD");
    edRIIGI_KOOD->OnBtnClick = [this](QObject *) { edRIIGI_KOODBtnClick(); };

    cbEsitusValuuta = parNamed(new TDBLookupComboBox(this), "cbEsitusValuuta");
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    cbEsitusValuuta->view()->setMinimumWidth(180);

    cbEttemaksuKontoJaak = parNamed(new QCheckBox(this), "cbEttemaksuKontoJaak");
    cbEttemaksuKontoJaak->setToolTip(_(QStringLiteral("Kas arvutada ettemaksukonto jääk")));
    edEttemKontoJaagiKuup = parDateEdit(this, "edEttemKontoJaagiKuup");
    edEttemKontoJaagiKuup->setToolTip(
        _(QStringLiteral("Mis kuupäeva seisuga ettemaksukonto jääk arvutada ")));

    btOk = parNamed(new QPushButton(QStringLiteral("&Ok"), this), "btOk");
    btOk->setDefault(true);
    btCancel = parNamed(new QPushButton(_(QStringLiteral("&Loobu")), this), "btCancel");
    btCancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(new QLabel(_(QStringLiteral("Maksuteatise liik:")), this), row, 0);
    grid->addWidget(dblMaksuTeatGr, row, 1);
    grid->addWidget(cbKoikMaksuTeatGr, row++, 2);
    auto *period = new QHBoxLayout;
    period->addWidget(new QLabel(_(QStringLiteral("Kuu")), this));
    period->addWidget(cbKuu);
    period->addWidget(new QLabel(_(QStringLiteral("Aasta")), this));
    period->addWidget(AastaUpDown);
    period->addStretch();
    grid->addLayout(period, row++, 1, 1, 2);
    grid->addWidget(new QLabel(_(QStringLiteral("Maksusaldo seisuga")), this), row, 0);
    grid->addWidget(edMaksuSaldoKuup, row++, 1);
    grid->addWidget(grIntress, row++, 0, 1, 3);
    grid->addWidget(new QLabel(_(QStringLiteral("Riik")), this), row, 0);
    grid->addWidget(edRIIGI_KOOD, row++, 1);
    grid->addWidget(new QLabel(_(QStringLiteral("Esitusval:")), this), row, 0);
    grid->addWidget(cbEsitusValuuta, row++, 1);
    grid->addWidget(cbEttemaksuKontoJaak, row, 0, Qt::AlignRight);
    grid->addWidget(new QLabel(_(QStringLiteral("Ettemaksukonto jääk seisuga")), this), row, 1);
    grid->addWidget(edEttemKontoJaagiKuup, row++, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(btOk, &QPushButton::clicked, this, [this] {
        // Qt does not support exceptions leaving a slot, so a failure in the checks or in saving
        // is shown here and the dialog stays open.
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Switching the choice toggles two buttons, one off and one on, so the handler runs twice. It
    // only copies the state of rbIntressIntrKuup, so repeating it changes nothing.
    for (QRadioButton *rb : { rbIntressEiNaita, rbIntressPerLopp, rbIntressIntrKuup })
        connect(rb, &QRadioButton::toggled, this, [this] { rbIntressOptionClick(); });
    connect(cbKoikMaksuTeatGr, &QCheckBox::toggled, this, [this] { cbKoikMaksuTeatGrClick(); });
    connect(cbEttemaksuKontoJaak, &QCheckBox::toggled, this, [this] { cbEttemaksuKontoJaakClick(); });

    const QDate day = parDefaultDay();
    FCompList = std::make_unique<TSaveCompList>(&GetReportSettingsFile, this);
    FCompList->AddControl(dblMaksuTeatGr, QStringLiteral("MK_TEATE_GR"), QString());
    FCompList->AddControl(cbKoikMaksuTeatGr, QStringLiteral("MK_TEATE_GR_KOIK"), QString());
    FCompList->AddControl(cbKuu, QStringLiteral("KUU"), QString::number(day.month()));
    FCompList->AddControl(AastaUpDown, QStringLiteral("AASTA"), QString::number(day.year()));
    FCompList->AddControl(edMaksuSaldoKuup, QStringLiteral("MAKSUSALDO_KUUP"), QString());
    // The interest choice is stored as the string IntrOpt, not as radio buttons. CheckParams
    // writes it before a save and LoadParams turns it back into a checked button, so a new option
    // has to be added in both places.
    FCompList->AddParameter(&IntrOpt, QStringLiteral("INTR_OPT"), QStringLiteral("0"));
    FCompList->AddControl(edIntrSaldoKuup, QStringLiteral("INTR_KUUP"), QString());
    FCompList->AddControl(edRIIGI_KOOD, QStringLiteral("RIIGI_KOOD"), QString());
    FCompList->AddControl(cbEsitusValuuta, QStringLiteral("ESITUS_VAL"),
        dmMainData ? dmMainData->GetBaseCurrency(day) : QString());
    FCompList->AddControl(cbEttemaksuKontoJaak, QString(), QString());
    FCompList->AddControl(edEttemKontoJaagiKuup, QString(), QString());
    FCompList->RestoreDefaults();
    // The up-down and the month are set apart: defaults reach edits, boxes and
    // lookups, a number needs its value.
    cbKuu->setCurrentIndex(day.month());
    AastaUpDown->setValue(day.year());
    IntrOpt = QStringLiteral("0");
}

// Defined here, where TSaveCompList is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
TfmMaksuTeatAruPar::~TfmMaksuTeatAruPar() = default;

void TfmMaksuTeatAruPar::LoadParams(const QStringList *lines)
{
    // The lookup lists are read again before the stored values are loaded, so that a stored key is
    // matched against current rows.
    if (dblMaksuTeatGr->ListSource) dblMaksuTeatGr->reloadList();
    if (cbEsitusValuuta->ListSource) cbEsitusValuuta->reloadList();
    if (lines)
        FCompList->LoadFromStrings(*lines);
    else
        FCompList->LoadFromIni(Section);
    // An empty balance date becomes yesterday at each load; the user may still clear it, and
    // CheckParams then accepts the notice without one. On 01.04.2024 the proposal is 31.03.2024,
    // which still passes for a March notice because the check allows the period's last day.
    if (edMaksuSaldoKuup->text().trimmed().isEmpty())
        edMaksuSaldoKuup->setText(DateToText(rtl::toDateTime(Today().addDays(-1))));
    bool ok = false;
    // Text that is no number counts as 0, and a number other than 1 or 2 also ends at the button
    // for not showing interest.
    int option = IntrOpt.trimmed().toInt(&ok);
    if (!ok) option = 0;
    if (option == 2) {
        if (edIntrSaldoKuup->text().trimmed().isEmpty()) edIntrSaldoKuup->setText(edMaksuSaldoKuup->text());
        rbIntressIntrKuup->setChecked(true);
    } else {
        edIntrSaldoKuup->clear();
        (option == 1 ? rbIntressPerLopp : rbIntressEiNaita)->setChecked(true);
    }
    // Called directly because toggled is emitted only on a change: when a loaded value equals the
    // one already in the control, no signal would bring the dependent controls into line.
    rbIntressOptionClick();
    cbKoikMaksuTeatGrClick();
    cbEttemaksuKontoJaakClick();
}

void TfmMaksuTeatAruPar::SaveParams(QStringList *lines)
{
    if (lines)
        FCompList->SaveToStrings(*lines, false, true);
    else
        FCompList->SaveToIni(Section);
}

int TfmMaksuTeatAruPar::GetMonth() const
{
    // A combo box without a selection has index -1, which is reported as 0, the same as the empty
    // item.
    return qMax(cbKuu->currentIndex(), 0);
}

int TfmMaksuTeatAruPar::GetYear() const
{
    return AastaUpDown->value();
}

QString TfmMaksuTeatAruPar::GetGroupId() const
{
    // A null key becomes an empty string, which CheckParams reads as no group chosen.
    const QVariant key = dblMaksuTeatGr->KeyValue();
    return key.isNull() ? QString() : key.toString();
}

QString TfmMaksuTeatAruPar::GetGroupName() const
{
    return dblMaksuTeatGr->currentText();
}

QString TfmMaksuTeatAruPar::GetPresentationCurrency() const
{
    const QVariant key = cbEsitusValuuta->KeyValue();
    return key.isNull() ? QString() : key.toString();
}

// The public fields are filled as the checks proceed, so after a false result some are new and
// others are left from an earlier pass. Read them only after true.
bool TfmMaksuTeatAruPar::CheckParams(QString &message)
{
    message.clear();
    AllGroups = cbKoikMaksuTeatGr->isChecked();
    if (!AllGroups && GetGroupId().isEmpty()) {
        message = _(QStringLiteral("Maksuteatise liik väärtustamata"));
        return false;
    }
    if (GetMonth() == 0 || GetYear() == 0) {
        message = _(QStringLiteral("Periood väärtustamata"));
        return false;
    }
    // Month and year are known to be nonzero here. Adding a month and taking off a day finds the
    // month's length: 2/2024 goes through 01.03.2024 to 29.02.2024.
    const QDate periodEnd = QDate(GetYear(), GetMonth(), 1).addMonths(1).addDays(-1);

    // The dialog is reused for later notices, so each date is reset first; otherwise a date from
    // the previous OK would survive a field that has since been emptied.
    TaxBalanceDate = QDate();
    if (!edMaksuSaldoKuup->text().trimmed().isEmpty()) {
        TaxBalanceDate = parDate(edMaksuSaldoKuup->text(), _(QStringLiteral("Maksusaldo seisuga")), message);
        if (!TaxBalanceDate.isValid()) return false;
        // The last day itself is accepted: for March 2024, 31.03.2024 passes and 30.03.2024 is
        // refused.
        if (TaxBalanceDate < periodEnd) {
            message = _(QStringLiteral("Maksusaldo kuupäev ei saa olla väiksem perioodi lõpust"));
            return false;
        }
    }

    InterestOption = rbIntressIntrKuup->isChecked() ? 2 : rbIntressPerLopp->isChecked() ? 1 : 0;
    InterestDate = QDate();
    if (InterestOption == 2) {
        // An empty interest date takes over the balance date, which has already been compared with
        // the period end and needs no second check. With both empty there is nothing to compute
        // interest to, and the check fails.
        if (edIntrSaldoKuup->text().trimmed().isEmpty()) {
            if (!TaxBalanceDate.isValid()) {
                message = _(QStringLiteral("Intressikuupäev väärtustamata"));
                return false;
            }
            InterestDate = TaxBalanceDate;
        } else {
            InterestDate = parDate(edIntrSaldoKuup->text(), _(QStringLiteral("Intressikuup")), message);
            if (!InterestDate.isValid()) return false;
            if (InterestDate < periodEnd) {
                message = _(QStringLiteral("Intressikuupäev ei saa olla väiksem perioodi lõpust"));
                return false;
            }
        }
    }

    Country = edRIIGI_KOOD->text().trimmed().toUpper();
    // The trimmed upper-case code goes back into the edit, so that SaveParams, which runs after
    // the checks, stores the same code the notice uses.
    if (Country != edRIIGI_KOOD->text()) edRIIGI_KOOD->setText(Country);
    IntrOpt = QString::number(InterestOption);

    PrepaymentWanted = cbEttemaksuKontoJaak->isChecked();
    PrepaymentDate = QDate();
    if (PrepaymentWanted) {
        // Unlike the interest date, this one has no fallback to the balance date: ticking the box
        // makes a typed date obligatory.
        if (edEttemKontoJaagiKuup->text().trimmed().isEmpty()) {
            message = _(QStringLiteral("Määrake ettemaksukonto seisu kuupäev"));
            return false;
        }
        PrepaymentDate = parDate(
            edEttemKontoJaagiKuup->text(), _(QStringLiteral("Ettemaksukonto jääk seisuga")), message);
        if (!PrepaymentDate.isValid()) return false;
        if (PrepaymentDate < periodEnd) {
            message = _(QStringLiteral("Ettemaksukonto seisu kuupäev ei saa olla väiksem perioodi lõpust"));
            return false;
        }
    }
    return true;
}

TMaksuTeatisParams TfmMaksuTeatAruPar::NoticeParams() const
{
    TMaksuTeatisParams p;
    p.Month = GetMonth();
    p.Year = GetYear();
    p.AllGroups = AllGroups;
    // The lookup may still hold a choice while it is disabled, so GroupCode is left empty for a
    // notice of all groups instead of being read from it.
    if (AllGroups) {
        p.Name = _(QStringLiteral("Koondmaksuteatis"));
    } else {
        p.GroupCode = GetGroupId();
        p.Name = GetGroupName();
    }
    p.TaxBalanceDate = TaxBalanceDate;
    p.InterestOption = InterestOption;
    p.InterestDate = InterestDate;
    p.PrepaymentWanted = PrepaymentWanted;
    p.PrepaymentDate = PrepaymentDate;
    p.Country = Country;
    p.Currency = GetPresentationCurrency();
    return p;
}

void TfmMaksuTeatAruPar::btOkClick()
{
    QString message;
    if (!CheckParams(message)) {
        ui::ShowMessage(message);
        return;
    }
    // Saving comes before accept: if it raises, the dialog does not close and the caller gets no
    // OK.
    SaveParams();
    accept();
}

void TfmMaksuTeatAruPar::rbIntressOptionClick()
{
    const bool onDate = rbIntressIntrKuup->isChecked();
    edIntrSaldoKuup->setEnabled(onDate);
    lblIntrSaldoKuup->setEnabled(onDate);
}

void TfmMaksuTeatAruPar::edRIIGI_KOODBtnClick()
{
    const QString code = registers::ChooseRiik(edRIIGI_KOOD->text().trimmed(), true, nullptr, this);
    // An empty result leaves the typed code untouched.
    if (!code.isEmpty()) edRIIGI_KOOD->setText(code);
}

void TfmMaksuTeatAruPar::cbKoikMaksuTeatGrClick()
{
    dblMaksuTeatGr->setEnabled(!cbKoikMaksuTeatGr->isChecked());
}

void TfmMaksuTeatAruPar::cbEttemaksuKontoJaakClick()
{
    edEttemKontoJaagiKuup->setEnabled(cbEttemaksuKontoJaak->isChecked());
}

// --- the main window's command ---------------------------------------------------------

TfmMaksuTeatisedAru *taxnotice::OpenTaxNotices(
    TdmTolvarMainData &dm, QWidget *mainWindow, QMdiArea *area, const QStringList *linkLines)
{
    // The registers module must exist here, whereas the dialog's constructor copes without it.
    TTaxRegistersModule &registers = *dm.TaxRegisters;
    registers.SetTaxKindCountry(dm.GetCompanyRegCountry());
    if (!registers.quMaksuTeateGr.Active()) {
        registers.trMaksud.ensureStarted();
        registers.quMaksuTeateGr.Open();
    }

    // One dialog for the program run: what was typed last stays in it.
    static QPointer<TfmMaksuTeatAruPar> dialog;
    // The QPointer turns null when the main window deletes its child dialog, so a later call
    // builds a new one instead of using a dangling pointer.
    if (!dialog) dialog = new TfmMaksuTeatAruPar(mainWindow);
    // Set at every call, and before LoadParams, which reloads a list only if its source is set.
    dialog->dblMaksuTeatGr->ListSource = &registers.quMaksuTeateGr;
    dialog->cbEsitusValuuta->ListSource = dm.tamEsitusValuutaLU.get();
    dialog->Section = QStringLiteral("MAKSUTEATIS");
    dialog->LoadParams(linkLines);
    if (ui::execModal(dialog.data()) != ui::mrOk) return nullptr;

    auto *window = new TfmMaksuTeatisedAru(dm);
    window->P() = dialog->NoticeParams();
    // The parameters must be in the window first, because ReadNoticeGroup looks up their GroupCode
    // and writes the second-language name and the service article back into them. A notice of all
    // groups has no code to look up.
    if (!window->P().AllGroups) window->Data().ReadNoticeGroup();
    window->LinkCommand = dialog->Section;
    // The same values are written as lines into the window's keys, the form in which LoadParams
    // takes them through linkLines.
    dialog->SaveParams(&window->GetTsKeys());
    // RunReport handles an EAppError itself, so the window is still shown and returned when the
    // notice has no lines. Without an area the caller receives it not yet shown.
    window->RunReport();
    if (area) window->ShowInMdiArea(area);
    return window;
}
