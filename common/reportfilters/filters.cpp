/*
 * Builds the report filter dialogs as a chain of classes over TfmBaasFil, where each level appends
 * its rows to the shared MainLayout grid, registers its controls in SaveCompList and refines the
 * yes/no answers of its base. Construction has two phases: the DeferInit constructors create the
 * widgets from the base outward, then the constructor that started the chain calls Initialize().
 * RegisterParamControls and CheckParams run the base version first and then add their own part.
 * EntryName, the report's name, decides whether an account must be given and which only-undefined
 * boxes apply. CreateDimensionReportFilter turns a report name into one of these dialogs and ties
 * it to its preference boxes.
 */
#include "common/reportfilters/filters.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/reportfilters/filterhelpers.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using reportfilters::editCell;
using reportfilters::named;

namespace
{

// The dimension reports: none of them needs an account.
const char *const DimensionReportNames[] = { "KM_ARUANNE", "LEPINGU_ARUANNE", "PROJEKTI_ARUANNE",
    "PV_KLASS_ARUANNE", "RIIKIDE_ARUANNE", "OMAKAPIT_KL_ARUANNE", "OBJ_KL_ARUANNE", "TEG_ALA_KL_ARUANNE",
    "EMTAK_KL_ARUANNE", "MMKL_ARUANNE", "RAHAVOOG" };

// The comparison is exact and case-sensitive, so an empty name gives false. The array holds the
// same names as the table in CreateDimensionReportFilter. A report added there but not here would
// make TfmKMAruFil::KontoRequired demand an account for it.
bool isDimensionReport(const QString &name)
{
    for (const char *report : DimensionReportNames)
        if (name == QLatin1String(report)) return true;
    return false;
}

// Read from dmMainData at each call, with no cached copy, so a changed setting shows in the next
// answer. While dmMainData is null the answer is no.
bool companyUsesAssetClasses()
{
    return dmMainData && dmMainData->UsesAssetClasses;
}

// Same pattern as companyUsesAssetClasses: no main data means no. It answers UsesRahavoo for both
// the journal and the ledger dialogs.
bool companyUsesStateAccounting()
{
    return dmMainData && dmMainData->StateAccounting;
}

QLabel *captionLabel(QWidget *owner, const char *name, const QString &caption)
{
    return named(new QLabel(caption, owner), name);
}

QCheckBox *optionBox(QWidget *owner, const char *name, const QString &caption)
{
    return named(new QCheckBox(caption, owner), name);
}

// A range row: caption, start with its button, "kuni", end with its button.
void addRangeRow(QGridLayout *grid, int row, QWidget *owner, QLabel *caption, QLabel *until, QLineEdit *start,
    QPushButton *startButton, QLineEdit *end, QPushButton *endButton)
{
    // The grid has four columns: caption, start, "kuni", end. Rows that are not ranges must fit
    // the same columns.
    grid->addWidget(caption, row, 0);
    // editCell puts the edit into the layout of a new cell widget, which makes the cell its
    // parent. The edits are therefore not direct children of the owner, and a search among direct
    // children would miss them. A null button is allowed and leaves the edit alone in its cell.
    grid->addWidget(editCell(owner, start, startButton), row, 1);
    grid->addWidget(until, row, 2);
    grid->addWidget(editCell(owner, end, endButton), row, 3);
}

// The project, contract, VAT code and country rows from the row given;
// the next free row comes back.
int buildDimensionRows(TfmBaasFil &form, TDimensionFilterRows &rows, int row, const char *projectLabel,
    const char *projectUntil, const char *contractLabel, const char *contractUntil,
    const QString &contractCaption)
{
    // Six rows are filled: project, its box, contract, its box, VAT code, country. Starting at row
    // 10 they take 10 to 15 and 16 comes back. The row++ sits on the last widget of each row, so a
    // widget added after it would land one row too low.
    QWidget *owner = form.panMain;
    QGridLayout *grid = form.MainLayout;
    // One factory for the six finder buttons here. Each button gets the edit it serves and a
    // TfmBaasFil finder method, so the start and end of a range share one finder and differ only
    // in the edit passed.
    auto button = [&form](const char *name, QLineEdit *edit, void (TfmBaasFil::*finder)(QLineEdit *)) {
        auto *b = named(new QPushButton(QStringLiteral("..."), &form), name);
        b->setFixedWidth(24);
        // Push buttons in a Qt dialog are auto-default, so Enter in a nearby edit could press a
        // finder instead of the dialog's own default button.
        b->setAutoDefault(false);
        // edit and finder are captured by value because they are parameters of the factory call,
        // long gone when the click comes. The form may be captured by reference since it is also
        // the connection's context: the connection ends with it. Guarded keeps an exception from
        // the finder out of Qt's event loop.
        QObject::connect(b, &QPushButton::clicked, &form,
            [&form, edit, finder] { reportfilters::Guarded([&] { (form.*finder)(edit); }); });
        return b;
    };

    // The label names come from the caller because the dialogs number their captions differently:
    // in the journal the project labels are Label7 and Label8, while in the ledger Label7 is
    // already the currency caption.
    rows.lblProjekt = captionLabel(owner, projectLabel, QStringLiteral("Projekt:"));
    rows.lblProjektKuni = captionLabel(owner, projectUntil, QStringLiteral("kuni"));
    rows.ed_P_PROJEKT_ALG = named(new QLineEdit(owner), "ed_P_PROJEKT_ALG");
    rows.ed_P_PROJEKT_LOPP = named(new QLineEdit(owner), "ed_P_PROJEKT_LOPP");
    rows.btOtsiProjAlg = button("btOtsiProjAlg", rows.ed_P_PROJEKT_ALG, &TfmBaasFil::OtsiProjekt);
    rows.btOtsiProjLopp = button("btOtsiProjLopp", rows.ed_P_PROJEKT_LOPP, &TfmBaasFil::OtsiProjekt);
    addRangeRow(grid, row++, owner, rows.lblProjekt, rows.lblProjektKuni, rows.ed_P_PROJEKT_ALG,
        rows.btOtsiProjAlg, rows.ed_P_PROJEKT_LOPP, rows.btOtsiProjLopp);
    rows.cb_P_PROJ_NULL = optionBox(owner, "cb_P_PROJ_NULL", QStringLiteral("Ainult määramata projektiga"));
    // Starts under the edits and spans columns 1 to 3, leaving the caption column empty.
    grid->addWidget(rows.cb_P_PROJ_NULL, row++, 1, 1, 3);

    rows.lblLeping = captionLabel(owner, contractLabel, contractCaption);
    rows.lblLepingKuni = captionLabel(owner, contractUntil, QStringLiteral("kuni"));
    rows.ed_P_LEP_ALG = named(new QLineEdit(owner), "ed_P_LEP_ALG");
    rows.ed_P_LEP_LOPP = named(new QLineEdit(owner), "ed_P_LEP_LOPP");
    rows.btOtsiLepingAlg = button("btOtsiLepingAlg", rows.ed_P_LEP_ALG, &TfmBaasFil::OtsiLeping);
    rows.btOtsiLepingLopp = button("btOtsiLepingLopp", rows.ed_P_LEP_LOPP, &TfmBaasFil::OtsiLeping);
    addRangeRow(grid, row++, owner, rows.lblLeping, rows.lblLepingKuni, rows.ed_P_LEP_ALG,
        rows.btOtsiLepingAlg, rows.ed_P_LEP_LOPP, rows.btOtsiLepingLopp);
    rows.cb_P_LEP_NULL = optionBox(owner, "cb_P_LEP_NULL", QStringLiteral("Ainult määramata lepinguga"));
    grid->addWidget(rows.cb_P_LEP_NULL, row++, 1, 1, 3);

    rows.lblKMKood = captionLabel(owner, "lblKMKood", QStringLiteral("KM kood:"));
    rows.edP_KM_KOOD = named(new QLineEdit(owner), "edP_KM_KOOD");
    rows.btOtsiKMKood = button("btOtsiKMKood", rows.edP_KM_KOOD, &TfmBaasFil::OtsiKMKood);
    rows.cbP_KM_KOOD_NULL
        = optionBox(owner, "cbP_KM_KOOD_NULL", QStringLiteral("Ainult määramata KM koodiga"));
    grid->addWidget(rows.lblKMKood, row, 0);
    grid->addWidget(editCell(owner, rows.edP_KM_KOOD, rows.btOtsiKMKood), row, 1);
    // A single code has no end value, so the only-undefined box uses columns 2 and 3 of the same
    // row. Project and contract ranges fill all four columns and need a separate row for their
    // boxes.
    grid->addWidget(rows.cbP_KM_KOOD_NULL, row++, 2, 1, 2);

    rows.lblRiik = captionLabel(owner, "lblRiik", QStringLiteral("Riik:"));
    rows.edP_RIIGI_KOOD = named(new QLineEdit(owner), "edP_RIIGI_KOOD");
    rows.btOtsiRiik = button("btOtsiRiik", rows.edP_RIIGI_KOOD, &TfmBaasFil::OtsiRiik);
    rows.cbP_RIIGI_KOOD_NULL
        = optionBox(owner, "cbP_RIIGI_KOOD_NULL", QStringLiteral("Ainult määramata riigiga"));
    grid->addWidget(rows.lblRiik, row, 0);
    grid->addWidget(editCell(owner, rows.edP_RIIGI_KOOD, rows.btOtsiRiik), row, 1);
    grid->addWidget(rows.cbP_RIIGI_KOOD_NULL, row++, 2, 1, 2);
    return row;
}

// Kept apart from registerDimensionOptions because the journal registers its sort order and
// creation period between the two, while the ledger calls them back to back.
void registerProjectRange(TSaveCompList &list, TDimensionFilterRows &rows)
{
    list.AddControl(rows.ed_P_PROJEKT_ALG, QStringLiteral("PROJEKT_ALG"), QString());
    list.AddControl(rows.ed_P_PROJEKT_LOPP, QStringLiteral("PROJEKT_LOPP"), QString());
}

// From the project's only-undefined box to the country's.
void registerDimensionOptions(TSaveCompList &list, TDimensionFilterRows &rows)
{
    // The keys are plain strings the compiler cannot check, and their spelling is not uniform: the
    // project range is PROJEKT_ALG and PROJEKT_LOPP, the rest carry a P_ prefix. A tidied spelling
    // would be a different key.
    list.AddControl(rows.cb_P_PROJ_NULL, QStringLiteral("P_PROJ_NULL"), QString());
    list.AddControl(rows.ed_P_LEP_ALG, QStringLiteral("P_LEP_ALG"), QString());
    list.AddControl(rows.ed_P_LEP_LOPP, QStringLiteral("P_LEP_LOPP"), QString());
    list.AddControl(rows.cb_P_LEP_NULL, QStringLiteral("P_LEP_NULL"), QString());
    list.AddControl(rows.edP_KM_KOOD, QStringLiteral("P_KM_KOOD"), QString());
    list.AddControl(rows.cbP_KM_KOOD_NULL, QStringLiteral("P_KM_KOOD_NULL"), QString());
    list.AddControl(rows.edP_RIIGI_KOOD, QStringLiteral("P_RIIGI_KOOD"), QString());
    list.AddControl(rows.cbP_RIIGI_KOOD_NULL, QStringLiteral("P_RIIGI_KOOD_NULL"), QString());
}

} // namespace

// --- TfmPaeFil -----------------------------------------------------------------------------------

TfmPaeFil::TfmPaeFil(QWidget *owner)
    : TfmPaeFil(owner, QString(), QString(), DeferInit {})
{
    // Runs only after every constructor level has finished. Virtual calls made inside a base
    // constructor reach just the base's versions, so an earlier call would miss this class's
    // overrides and the controls it creates. A subclass must therefore go through the DeferInit
    // constructor and call Initialize() itself; through this one it would run too early. The other
    // dialogs here follow the same scheme.
    Initialize();
}

TfmPaeFil::TfmPaeFil(QWidget *owner, const QString &caption)
    : TfmPaeFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmPaeFil::TfmPaeFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmBaasFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmPaeFil"));
    // The test is for a null string, not an empty one: QString() asks for the default title, while
    // an empty but non-null caption counts as given. In deeper class chains each level may set its
    // own default, and the last one to run, the most derived, wins.
    if (caption.isNull()) setWindowTitle(QStringLiteral("Päevaraamatu tingimused"));
    QWidget *owner_ = panMain;
    // The base constructor has already filled the top of the grid, so rowCount() is the first free
    // row. From here the local counter is passed along by hand.
    int row = MainLayout->rowCount();

    Label15 = captionLabel(owner_, "Label15", QStringLiteral("Kande nr:"));
    Label16 = captionLabel(owner_, "Label16", QStringLiteral("kuni"));
    edP_KANDE_NR_ALG = named(new QLineEdit(owner_), "edP_KANDE_NR_ALG");
    edP_KANDE_NR_LOPP = named(new QLineEdit(owner_), "edP_KANDE_NR_LOPP");
    // Entry numbers have no finder, hence the two null buttons.
    addRangeRow(
        MainLayout, row++, owner_, Label15, Label16, edP_KANDE_NR_ALG, nullptr, edP_KANDE_NR_LOPP, nullptr);

    Label5 = captionLabel(owner_, "Label5", QStringLiteral("Dokumendi tüüp:"));
    ed_P_DOK_TYYP = named(new QLineEdit(owner_), "ed_P_DOK_TYYP");
    // textEdited fires for typing only, so the setText below does not call this handler again;
    // with textChanged it would. Text set by code, such as the finder's result, does not pass
    // through here.
    connect(ed_P_DOK_TYYP, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText moves the cursor to the end, so the position is saved and put back. Typing "b"
        // between A and C gives "AbC" with the cursor at 2; after upper-casing it returns to 2
        // instead of jumping to 3.
        const int cursor = ed_P_DOK_TYYP->cursorPosition();
        ed_P_DOK_TYYP->setText(text.toUpper());
        ed_P_DOK_TYYP->setCursorPosition(cursor);
    });
    btOtsiDokTyyp = finderButton("btOtsiDokTyyp", [this] { btOtsiDokTyypClick(); });
    MainLayout->addWidget(Label5, row, 0);
    MainLayout->addWidget(editCell(owner_, ed_P_DOK_TYYP, btOtsiDokTyyp), row++, 1);

    Label6 = captionLabel(owner_, "Label6", QStringLiteral("Dokumendi nr:"));
    ed_P_DOK_NR_ALG = named(new QLineEdit(owner_), "ed_P_DOK_NR_ALG");
    ed_P_DOK_NR_LOPP = named(new QLineEdit(owner_), "ed_P_DOK_NR_LOPP");
    MainLayout->addWidget(Label6, row, 0);
    MainLayout->addWidget(ed_P_DOK_NR_ALG, row, 1);
    // No "kuni" label here: column 2 stays empty so that the end number lines up with the other
    // range ends.
    MainLayout->addWidget(ed_P_DOK_NR_LOPP, row++, 3);

    // The dialog passes itself twice, as the form that owns the widgets and as the holder of the
    // row pointers that get filled in.
    row = buildDimensionRows(
        *this, *this, row, "Label7", "Label8", "Label13", "Label14", QStringLiteral("Leping"));

    // The buttons' order of creation is their index: 0 is the entry date, 1 the entry number.
    // OrderIndex and the saved-control list both go by position, so a button inserted in front
    // would change the meaning of an index already in use.
    rgOrder = named(new QGroupBox(QStringLiteral("Sorteeri"), owner_), "rgOrder");
    {
        auto *columns = new QHBoxLayout(rgOrder);
        auto *byDate = new QRadioButton(QStringLiteral("Kande kuupäev"), rgOrder);
        auto *byNumber = new QRadioButton(QStringLiteral("Kande number"), rgOrder);
        // Gives OrderIndex a valid answer from the start. Radio buttons with one parent exclude
        // each other, so from then on a click moves the choice and does not clear it.
        byDate->setChecked(true);
        columns->addWidget(byDate);
        columns->addWidget(byNumber);
    }
    MainLayout->addWidget(rgOrder, row++, 0, 1, 4);

    Label10 = captionLabel(owner_, "Label10", QStringLiteral("Koostatud:"));
    Label11 = captionLabel(owner_, "Label11", QStringLiteral("kuni"));
    edKoostAlgus = named(new TEditBtn(owner_), "edKoostAlgus");
    edKoostLopp = named(new TEditBtn(owner_), "edKoostLopp");
    BindDateEdit(edKoostAlgus);
    BindDateEdit(edKoostLopp);
    MainLayout->addWidget(Label10, row, 0);
    MainLayout->addWidget(edKoostAlgus, row, 1);
    MainLayout->addWidget(Label11, row, 2);
    MainLayout->addWidget(edKoostLopp, row++, 3);

    Label12 = captionLabel(owner_, "Label12", QStringLiteral("Koostaja:"));
    edKoostaja = named(new QLineEdit(owner_), "edKoostaja");
    MainLayout->addWidget(Label12, row, 0);
    MainLayout->addWidget(edKoostaja, row++, 1);
    // Each constructor level makes this call with staticMetaObject, which is resolved at compile
    // time in the class being built and not from the final dialog's type. It comes after the
    // level's own widgets exist; a widget created below it would not yet be there for the call.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Returns the position among the group's direct radio buttons, in creation order, or -1 when none
// is checked. The layout is also a child of the group but is no QRadioButton, so it does not shift
// the count.
int TfmPaeFil::OrderIndex() const
{
    const QList<QRadioButton *> buttons = rgOrder->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

void TfmPaeFil::RegisterParamControls()
{
    // The base's controls go in first, so the list runs from the general conditions to this
    // dialog's own.
    TfmBaasFil::RegisterParamControls();
    TSaveCompList &list = *SaveCompList;
    list.AddControl(edP_KANDE_NR_ALG, QStringLiteral("KANDE_NR_ALG"), QString());
    list.AddControl(edP_KANDE_NR_LOPP, QStringLiteral("KANDE_NR_LOPP"), QString());
    list.AddControl(ed_P_DOK_TYYP, QStringLiteral("DOK_TYYP"), QString());
    list.AddControl(ed_P_DOK_NR_ALG, QStringLiteral("DOK_NR_ALG"), QString());
    list.AddControl(ed_P_DOK_NR_LOPP, QStringLiteral("DOK_NR_LOPP"), QString());
    // From here the order differs from the screen: the project range, then the sort order and
    // creation data, and last the remaining dimension options.
    registerProjectRange(list, *this);
    list.AddControl(rgOrder, QStringLiteral("SORT_ORDER"), QString());
    // The creation dates are a period of their own, never the comparison
    // period of the report's dates.
    list.AddControl(edKoostAlgus, QStringLiteral("KOOST_ALG"), QString(), 1, 1, 2);
    list.AddControl(edKoostLopp, QStringLiteral("KOOST_LOPP"), QString(), 1, 2, 2);
    list.AddControl(edKoostaja, QStringLiteral("KOOSTAJA"), QString());
    registerDimensionOptions(list, *this);
}

bool TfmPaeFil::CheckParams(QStringList &messages)
{
    // The base's return value is not needed, as the verdict rests on the message list alone. The
    // caller should pass an empty list: a message already in it makes the result false even if
    // every field here is in order. Both dates are checked even if the first one fails, so the
    // user sees the problems together.
    TfmBaasFil::CheckParams(messages);
    ValidateParamEditLit(
        edKoostAlgus, 2, false, QStringLiteral("Koostamise vahemiku alguskuupäev"), messages);
    ValidateParamEditLit(edKoostLopp, 2, false, QStringLiteral("Koostamise vahemiku lõpukuupäev"), messages);
    return messages.isEmpty();
}

bool TfmPaeFil::AlgKuupRequired()
{
    return false;
}

bool TfmPaeFil::UsesPvk()
{
    return companyUsesAssetClasses();
}

bool TfmPaeFil::UsesRahavoo()
{
    return companyUsesStateAccounting();
}

void TfmPaeFil::btOtsiDokTyypClick()
{
    if (!dmTolvarMainData) return;
    // The choice is trimmed before the test, so an empty or blank answer leaves the typed document
    // type as it was.
    const QString code = registers::ChooseDokTyyp(&dmTolvarMainData->trBaasAndmed).trimmed();
    if (!code.isEmpty()) ed_P_DOK_TYYP->setText(code);
}

// --- TfmBaasFilAkVal -----------------------------------------------------------------------------

TfmBaasFilAkVal::TfmBaasFilAkVal(QWidget *owner)
    : TfmBaasFilAkVal(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmBaasFilAkVal::TfmBaasFilAkVal(QWidget *owner, const QString &caption)
    : TfmBaasFilAkVal(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmBaasFilAkVal::TfmBaasFilAkVal(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmBaasFilAkVal(owner, entryName, caption, DeferInit {})
{
    Initialize();
}

TfmBaasFilAkVal::TfmBaasFilAkVal(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmBaasFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmBaasFilAkVal"));
    QWidget *area = panMain;
    // Rows are appended below whatever TfmBaasFil has built, so a row added to the base moves
    // these down without any change here.
    int row = MainLayout->rowCount();
    Label5 = captionLabel(area, "Label5", QStringLiteral("Allkonto:"));
    Label6 = captionLabel(area, "Label6", QStringLiteral("kuni"));
    ed_P_AK_ALG = named(new QLineEdit(area), "ed_P_AK_ALG");
    ed_P_AK_LOPP = named(new QLineEdit(area), "ed_P_AK_LOPP");
    // The two buttons share OtsiAllkonto and differ only in the edit that receives the result. The
    // account range that narrows the search is read at the click, not now.
    btOtsiAKAlg = finderButton("btOtsiAKAlg", [this] { OtsiAllkonto(ed_P_AK_ALG); });
    btOtsiAKLopp = finderButton("btOtsiAKLopp", [this] { OtsiAllkonto(ed_P_AK_LOPP); });
    addRangeRow(
        MainLayout, row++, area, Label5, Label6, ed_P_AK_ALG, btOtsiAKAlg, ed_P_AK_LOPP, btOtsiAKLopp);
    Label7 = captionLabel(area, "Label7", QStringLiteral("Valuuta:"));
    ed_P_VAL_KOOD = named(new QLineEdit(area), "ed_P_VAL_KOOD");
    btOtsiValuuta = finderButton("btOtsiValuuta", [this] { btOtsiValuutaClick(); });
    MainLayout->addWidget(Label7, row, 0);
    MainLayout->addWidget(editCell(area, ed_P_VAL_KOOD, btOtsiValuuta), row++, 1);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmBaasFilAkVal::RegisterParamControls()
{
    TfmBaasFil::RegisterParamControls();
    SaveCompList->AddControl(ed_P_AK_ALG, QStringLiteral("ALLKONTO_ALG"), QString());
    SaveCompList->AddControl(ed_P_AK_LOPP, QStringLiteral("ALLKONTO_LOPP"), QString());
    SaveCompList->AddControl(ed_P_VAL_KOOD, QStringLiteral("VALUUTA"), QString());
}

bool TfmBaasFilAkVal::CheckParams(QStringList &messages)
{
    bool ok = TfmBaasFil::CheckParams(messages);
    // Only the start account counts, and blanks are trimmed: a range with just its end filled
    // still gives the message. The check comes after the base's, so its message follows the base's
    // in the list.
    if (KontoRequired() && edP_KONTO_ALG->text().trimmed().isEmpty()) {
        messages << _(QStringLiteral("Kontotingimuse määramine on kohustuslik"));
        ok = false;
    }
    // Both must hold: a false from the base counts even without a message, and a message counts
    // even if the base returned true.
    return ok && messages.isEmpty();
}

// An account is demanded only of a dialog that knows its report: an empty EntryName gives false,
// as do KAIBEANDMIK and RAHAVOOG. Any other name gives true, so a new report requires an account
// unless it is excluded here or in an override.
bool TfmBaasFilAkVal::KontoRequired()
{
    return !EntryName.isEmpty() && EntryName != QLatin1String("KAIBEANDMIK")
        && EntryName != QLatin1String("RAHAVOOG");
}

void TfmBaasFilAkVal::OtsiAllkonto(QLineEdit *edit)
{
    if (!dmOtsija || !dmTolvarMainData) return;
    const QString start = edP_KONTO_ALG->text().trimmed();
    const QString end = edP_KONTO_LOPP->text().trimmed();
    // The finder takes the account as a number; an account it cannot read
    // so is searched for among all sub-accounts.
    bool numeric = false;
    const int account = start.toInt(&numeric);
    // The search is narrowed only when the range is exactly one numeric account. Start 1000 with
    // an empty end, or with end 1000, gives the key 1000. From 1000 to 1999, an empty start, or a
    // start such as 10A gives -1.
    const bool oneAccount = !start.isEmpty() && (end.isEmpty() || end == start) && numeric;
    int intKey = oneAccount ? account : -1;
    QString name, extra1, extra2, extra3;
    // The name and the extra strings are there because the call takes them; nothing here reads
    // them afterwards. Only the returned code matters.
    const QString found = dmOtsija->FindByKind(2, edit->text(), &dmTolvarMainData->trBaasAndmed, intKey, name,
        true, false, extra1, extra2, extra3, nullptr, QString());
    // An empty result leaves the edit untouched, so a search that brings nothing does not wipe
    // what was typed.
    if (!found.isEmpty()) edit->setText(found);
}

void TfmBaasFilAkVal::btOtsiValuutaClick()
{
    if (!dmOtsija || !dmTolvarMainData) return;
    // Unlike the sub-account search, the currency does not depend on another field, so the key is
    // a plain 0 and not an account.
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString found = dmOtsija->FindByKind(4, ed_P_VAL_KOOD->text(), &dmTolvarMainData->trBaasAndmed,
        intKey, name, true, false, extra1, extra2, extra3, nullptr, QString());
    if (!found.isEmpty()) ed_P_VAL_KOOD->setText(found);
}

// --- TfmPeaFil ------------------------------------------------------------------------------------

TfmPeaFil::TfmPeaFil(QWidget *owner)
    : TfmPeaFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmPeaFil::TfmPeaFil(QWidget *owner, const QString &caption)
    : TfmPeaFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmPeaFil::TfmPeaFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmPeaFil(owner, entryName, caption, DeferInit {})
{
    Initialize();
}

TfmPeaFil::TfmPeaFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmBaasFilAkVal(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmPeaFil"));
    if (caption.isNull()) setWindowTitle(QStringLiteral("Pearaamatu tingimused"));
    // The returned row is not kept: subclasses ask nextRow() instead, which reads the grid itself
    // and so stays right however many rows a level adds.
    buildDimensionRows(
        *this, *this, nextRow(), "Label8", "Label9", "Label13", "Label14", QStringLiteral("Leping:"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The first row below everything placed so far. It grows as soon as a widget is added, so a caller
// that puts several widgets in one row must take the value once.
int TfmPeaFil::nextRow() const
{
    return MainLayout->rowCount();
}

void TfmPeaFil::RegisterParamControls()
{
    TfmBaasFilAkVal::RegisterParamControls();
    // The order here is project range, then options, straight after the sub-account and currency
    // controls of TfmBaasFilAkVal.
    registerProjectRange(*SaveCompList, *this);
    registerDimensionOptions(*SaveCompList, *this);
}

bool TfmPeaFil::UsesPvk()
{
    return companyUsesAssetClasses();
}

bool TfmPeaFil::UsesRahavoo()
{
    return companyUsesStateAccounting();
}

// --- TfmPeaFilVal ---------------------------------------------------------------------------------

TfmPeaFilVal::TfmPeaFilVal(QWidget *owner)
    : TfmPeaFilVal(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmPeaFilVal::TfmPeaFilVal(QWidget *owner, const QString &caption)
    : TfmPeaFilVal(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmPeaFilVal::TfmPeaFilVal(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmPeaFilVal(owner, entryName, caption, DeferInit {})
{
    Initialize();
}

TfmPeaFilVal::TfmPeaFilVal(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmPeaFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmPeaFilVal"));
    if (caption.isNull()) setWindowTitle(QStringLiteral("Käibeandmiku tingimused"));
    cbValEraldi = optionBox(panMain, "cbValEraldi", QStringLiteral("Eralda &valuutad"));
    cbPeidaNullid = optionBox(panMain, "cbPeidaNullid", QStringLiteral("Peida nullread"));
    // Taken once for both boxes. After the first addWidget nextRow() would already give the row
    // below, and the second box would slip down.
    const int row = nextRow();
    MainLayout->addWidget(cbValEraldi, row, 1);
    MainLayout->addWidget(cbPeidaNullid, row, 2, 1, 2);
    // Loading a saved "true" disables the currency as a click does.
    connect(cbValEraldi, &QCheckBox::toggled, this, [this] { cbValEraldiClick(); });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPeaFilVal::RegisterParamControls()
{
    TfmPeaFil::RegisterParamControls();
    SaveCompList->AddControl(cbValEraldi, QStringLiteral("ERALDA_VALUUTAD"), QString());
    SaveCompList->AddControl(cbPeidaNullid, QStringLiteral("PEIDA_NULLID"), QString());
}

// TfmOkklAruFil builds on this answer: its Uses...Null methods for the classifiers first ask
// whether classifiers are used at all.
bool TfmPeaFilVal::UsesKlassifikaatorid()
{
    return true;
}

void TfmPeaFilVal::cbValEraldiClick()
{
    // With currencies listed separately, a filter on one currency is switched off together with
    // its finder. Disabling does not clear the edit, so the code typed earlier is there again when
    // the box is unchecked.
    const bool oneCurrency = !cbValEraldi->isChecked();
    ed_P_VAL_KOOD->setEnabled(oneCurrency);
    btOtsiValuuta->setEnabled(oneCurrency);
}

// --- TfmKMAruFil ----------------------------------------------------------------------------------

TfmKMAruFil::TfmKMAruFil(QWidget *owner)
    : TfmKMAruFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmKMAruFil::TfmKMAruFil(QWidget *owner, const QString &caption)
    : TfmKMAruFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmKMAruFil::TfmKMAruFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmKMAruFil(owner, entryName, caption, DeferInit {})
{
    Initialize();
}

TfmKMAruFil::TfmKMAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmPeaFilVal(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmKMAruFil"));
    if (caption.isNull()) setWindowTitle(QStringLiteral("KM aruanne"));
    // Hidden, not removed: the box keeps its place in the grid and is still registered by
    // registerDimensionOptions. The subclasses that offer it call show() in their own
    // constructors, which run after this one.
    cbP_KM_KOOD_NULL->hide();
    QWidget *area = panMain;
    Label10 = captionLabel(area, "Label10", QStringLiteral("Rahavood:"));
    Label11 = captionLabel(area, "Label11", QStringLiteral("kuni"));
    edP_RV_ALG = named(new QLineEdit(area), "edP_RV_ALG");
    edP_RV_LOPP = named(new QLineEdit(area), "edP_RV_LOPP");
    btOtsiRVAlg = finderButton("btOtsiRVAlg", edP_RV_ALG, &TfmBaasFil::OtsiRVKlass);
    btOtsiRVLopp = finderButton("btOtsiRVLopp", edP_RV_LOPP, &TfmBaasFil::OtsiRVKlass);
    // Read after the base constructors have placed their rows. The cash flow range takes this row
    // and the account box the next.
    int row = nextRow();
    addRangeRow(
        MainLayout, row++, area, Label10, Label11, edP_RV_ALG, btOtsiRVAlg, edP_RV_LOPP, btOtsiRVLopp);
    cbKontodEraldi = optionBox(area, "cbKontodEraldi", QStringLiteral("Eralda &kontod"));
    MainLayout->addWidget(cbKontodEraldi, row, 1);
    connect(cbKontodEraldi, &QCheckBox::toggled, this, [this] { cbValEraldiClick(); });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmKMAruFil::RegisterParamControls()
{
    TfmPeaFilVal::RegisterParamControls();
    SaveCompList->AddControl(edP_RV_ALG, QStringLiteral("RV_ALG"), QString());
    SaveCompList->AddControl(edP_RV_LOPP, QStringLiteral("RV_LOPP"), QString());
    SaveCompList->AddControl(cbKontodEraldi, QStringLiteral("ERALDA_KONTOD"), QString());
}

bool TfmKMAruFil::UsesMmKlass()
{
    return true;
}

bool TfmKMAruFil::KontoRequired()
{
    // The base rule alone would demand an account for KM_ARUANNE, since that name is neither empty
    // nor one of its two exceptions. The list of dimension reports lifts the demand: for
    // KM_ARUANNE the left side is true, the right side false, the result false.
    return TfmPeaFilVal::KontoRequired() && !isDimensionReport(EntryName);
}

// --- TfmRVFil, TfmPVKlassAruFil --------------------------------------------------------------------

TfmRVFil::TfmRVFil(QWidget *owner)
    : TfmRVFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmRVFil::TfmRVFil(QWidget *owner, const QString &caption)
    : TfmRVFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmRVFil::TfmRVFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmKMAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmRVFil"));
    if (caption.isNull()) setWindowTitle(QStringLiteral("Rahavoo aruanne"));
    // Undoes the hide() in the TfmKMAruFil constructor, which has already run by now.
    cbP_KM_KOOD_NULL->show();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPVKlassAruFil::TfmPVKlassAruFil(QWidget *owner)
    : TfmPVKlassAruFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmPVKlassAruFil::TfmPVKlassAruFil(QWidget *owner, const QString &caption)
    : TfmPVKlassAruFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmPVKlassAruFil::TfmPVKlassAruFil(
    QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmKMAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmPVKlassAruFil"));
    cbP_KM_KOOD_NULL->show();
    // The asset class panel is the subject of this report, so it moves up to the main area, below
    // the rows built so far.
    PlaceInMainArea(panPVKlassFilt, nextRow());
    // Goes together with UsesPvkNull returning false: the box is out of sight and the dialog also
    // answers that it is not in use. Change the two together.
    cbP_PVK_NULL->hide();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

bool TfmPVKlassAruFil::UsesPvkNull()
{
    return false;
}

// --- the state-accounting account turnover --------------------------------------------------------

TfmRRmtpKontoKaibmikFil::TfmRRmtpKontoKaibmikFil(QWidget *owner)
    : TfmRRmtpKontoKaibmikFil(owner, QStringLiteral("RRMTP_KONTOKAIBMIK"), QString(), DeferInit {})
{
    // The entry name is fixed by the constructor above, so EntryName is already set when
    // Initialize() runs.
    Initialize();
}

TfmRRmtpKontoKaibmikFil::TfmRRmtpKontoKaibmikFil(
    QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmPeaFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmRRmtpKontoKaibmikFil"));
    if (caption.isNull()) setWindowTitle(QStringLiteral("Riigi rmtp kontokäibmik"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

bool TfmRRmtpKontoKaibmikFil::KontoRequired()
{
    // Needed because the entry name RRMTP_KONTOKAIBMIK is not among the exceptions of
    // TfmBaasFilAkVal::KontoRequired, which would otherwise make an account compulsory.
    return false;
}

// --- the project, contract and country reports ------------------------------------------------------

namespace
{

// The box of the report's own dimension: every value of it is listed, so
// "only rows without one" cannot be asked.
void retireOwnNullBox(QCheckBox *box)
{
    // All three steps matter: hiding alone would leave a checked box checked, and disabling it
    // also keeps the keyboard away. The box object stays alive, as the registration still refers
    // to it.
    box->setChecked(false);
    box->setEnabled(false);
    box->hide();
}

} // namespace

TfmProjektiAruFil::TfmProjektiAruFil(QWidget *owner)
    : TfmProjektiAruFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmProjektiAruFil::TfmProjektiAruFil(QWidget *owner, const QString &caption)
    : TfmProjektiAruFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmProjektiAruFil::TfmProjektiAruFil(
    QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmKMAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmProjektiAruFil"));
    retireOwnNullBox(cb_P_PROJ_NULL);
    cbP_KM_KOOD_NULL->show();
    // Each row is named by one widget in it, a caption or an option box; cbValEraldi, for
    // instance, stands for the row it shares with cbPeidaNullid. The project rows come up directly
    // under Label1's, since the project is what this report lists.
    ArrangeMainRows({ Label1, lblProjekt, cb_P_PROJ_NULL, Label2, cbKontodEraldi, Label5, lblLeping,
        cb_P_LEP_NULL, Label7, cbValEraldi, lblKMKood, lblRiik });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmLepinguAruFil::TfmLepinguAruFil(QWidget *owner)
    : TfmLepinguAruFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmLepinguAruFil::TfmLepinguAruFil(QWidget *owner, const QString &caption)
    : TfmLepinguAruFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmLepinguAruFil::TfmLepinguAruFil(
    QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmKMAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmLepinguAruFil"));
    retireOwnNullBox(cb_P_LEP_NULL);
    cbP_KM_KOOD_NULL->show();
    // The mirror image of the project report: the contract rows take the place under Label1, and
    // the project rows go where the contract's stand there.
    ArrangeMainRows({ Label1, lblLeping, cb_P_LEP_NULL, Label2, cbKontodEraldi, Label5, lblProjekt,
        cb_P_PROJ_NULL, Label7, cbValEraldi, lblKMKood, lblRiik });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRiikideAruFil::TfmRiikideAruFil(QWidget *owner)
    : TfmRiikideAruFil(owner, QString(), QString(), DeferInit {})
{
    Initialize();
}

TfmRiikideAruFil::TfmRiikideAruFil(QWidget *owner, const QString &caption)
    : TfmRiikideAruFil(owner, QString(), caption, DeferInit {})
{
    Initialize();
}

TfmRiikideAruFil::TfmRiikideAruFil(
    QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmKMAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmRiikideAruFil"));
    if (caption.isNull()) setWindowTitle(QStringLiteral("Riikide aruanne"));
    retireOwnNullBox(cbP_RIIGI_KOOD_NULL);
    cbP_KM_KOOD_NULL->show();
    // The country comes up under the period; the rest keeps its order, the
    // VAT code thus taking the country's place.
    ArrangeMainRows({ Label1, lblRiik });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- the classifier reports -------------------------------------------------------------------------

TfmOkklAruFil::TfmOkklAruFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmOkklAruFil(owner, entryName, caption, DeferInit {})
{
    Initialize();
}

TfmOkklAruFil::TfmOkklAruFil(QWidget *owner, const QString &entryName, const QString &caption, DeferInit)
    : TfmKMAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmOkklAruFil"));
    cbP_KM_KOOD_NULL->show();
    // Remembered because the row cannot be asked for again: once the panel is placed, nextRow()
    // gives the row below, and a QGridLayout does not lower its row count when a widget leaves.
    m_panelRow = nextRow();
    PlaceInMainArea(panOkklFilt, m_panelRow);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmOkklAruFil::replaceMainPanel(QWidget *panel)
{
    // The constructor of this class always places panOkklFilt first, so a subclass must send it
    // back before its own panel goes into the same row. Otherwise both panels would share one grid
    // cell.
    ReturnToBottom(panOkklFilt);
    PlaceInMainArea(panel, m_panelRow);
}

// A report on a classifier lists that classifier's values, so its only-undefined box is not
// offered there. With EntryName OBJ_KL_ARUANNE the object box is off while those for equity, field
// of activity and EMTAK stay on. The answer is only right once EntryName is set, which is why
// these dialogs take the name in the constructor.
bool TfmOkklAruFil::UsesOmaKapitNull()
{
    return UsesKlassifikaatorid() && EntryName != QLatin1String("OMAKAPIT_KL_ARUANNE");
}

bool TfmOkklAruFil::UsesObjKlNull()
{
    return UsesKlassifikaatorid() && EntryName != QLatin1String("OBJ_KL_ARUANNE");
}

bool TfmOkklAruFil::UsesTegevusalaNull()
{
    return UsesKlassifikaatorid() && EntryName != QLatin1String("TEG_ALA_KL_ARUANNE");
}

bool TfmOkklAruFil::UsesEmtakNull()
{
    return UsesKlassifikaatorid() && EntryName != QLatin1String("EMTAK_KL_ARUANNE");
}

// Hangs on UsesMmKlass and not on UsesKlassifikaatorid like its neighbours, so the two groups can
// be switched separately.
bool TfmOkklAruFil::UsesMmKlassNull()
{
    return UsesMmKlass() && EntryName != QLatin1String("MMKL_ARUANNE");
}

TfmTaklAruFil::TfmTaklAruFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmOkklAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmTaklAruFil"));
    // Must come after the base constructor, which sets m_panelRow and places the panel that is
    // replaced here, and before Initialize(), so that the dialog is complete when that runs. The
    // three classes below keep the same order.
    replaceMainPanel(panTaklFilt);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    Initialize();
}

TfmObklAruFil::TfmObklAruFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmOkklAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmObklAruFil"));
    replaceMainPanel(panObklFilt);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    Initialize();
}

TfmEMTAKAruFil::TfmEMTAKAruFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmOkklAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmEMTAKAruFil"));
    replaceMainPanel(panEMTAKFilt);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    Initialize();
}

TfmMmklAruFil::TfmMmklAruFil(QWidget *owner, const QString &entryName, const QString &caption)
    : TfmOkklAruFil(owner, entryName, caption, DeferInit {})
{
    setObjectName(QStringLiteral("fmMmklAruFil"));
    replaceMainPanel(panMmklFilt);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    Initialize();
}

// --- the dimension reports' filters ------------------------------------------------------------------

std::unique_ptr<TfmKMAruFil> CreateDimensionReportFilter(
    QWidget *owner, const QString &reportName, TfmEelistused &preferences)
{
    using Box = QCheckBox *TfmEelistused::*;
    // One row per report: its name, its caption, the two preference boxes as pointers to members,
    // and a function that builds the dialog. Pointers to members let the table name the boxes
    // without touching a particular TfmEelistused; they are applied to the object only for the row
    // that matches.
    struct Kind {
        const char *name;
        const char *caption;
        Box save;
        Box separate;
        std::function<TfmKMAruFil *(const QString &name, const QString &caption)> make;
    };
    // For dialogs built from a caption alone. The tag is a typed null pointer that only carries
    // the class to build; it is never dereferenced. EntryName is still empty while such a dialog
    // is constructed and is filled in afterwards.
    auto plain = [owner](auto *tag) {
        using Filter = std::remove_pointer_t<decltype(tag)>;
        return [owner](const QString &, const QString &caption) -> TfmKMAruFil * {
            return new Filter(owner, caption);
        };
    };
    // For dialogs whose constructor takes the entry name, so that it is known during Initialize()
    // already. The classifier dialogs need this for their Uses...Null answers.
    auto named_ = [owner](auto *tag) {
        using Filter = std::remove_pointer_t<decltype(tag)>;
        return [owner](const QString &name, const QString &caption) -> TfmKMAruFil * {
            return new Filter(owner, name, caption);
        };
    };
    // Built anew at each call, since the make functions capture this call's owner. No dialog is
    // created here; that happens only for the matching row.
    const Kind kinds[] = {
        { "KM_ARUANNE", "KM aruanne", &TfmEelistused::cbSalvestaKMAruParam, &TfmEelistused::cbKMAruEraldi,
            named_(static_cast<TfmKMAruFil *>(nullptr)) },
        { "LEPINGU_ARUANNE", "Lepingute aruanne", &TfmEelistused::cbSalvestaLepAruParam,
            &TfmEelistused::cbLepAruEraldi, plain(static_cast<TfmLepinguAruFil *>(nullptr)) },
        { "PROJEKTI_ARUANNE", "Projektide aruanne", &TfmEelistused::cbSalvestaProjAruParam,
            &TfmEelistused::cbProjAruEraldi, plain(static_cast<TfmProjektiAruFil *>(nullptr)) },
        { "PV_KLASS_ARUANNE", "Põhivara kasutuse aruanne", &TfmEelistused::cbSalvestaPVAruParam,
            &TfmEelistused::cbPVAruEraldi, plain(static_cast<TfmPVKlassAruFil *>(nullptr)) },
        { "RIIKIDE_ARUANNE", "Riikide aruanne", &TfmEelistused::cbSalvestaRiikideAruParam,
            &TfmEelistused::cbRiikideAruEraldi, plain(static_cast<TfmRiikideAruFil *>(nullptr)) },
        { "OMAKAPIT_KL_ARUANNE", "Omakapitali aruanne", &TfmEelistused::cbSalvestaOkklAruParam,
            &TfmEelistused::cbOkklAruEraldi, named_(static_cast<TfmOkklAruFil *>(nullptr)) },
        { "OBJ_KL_ARUANNE", "Objektide aruanne", &TfmEelistused::cbSalvestaObklAruParam,
            &TfmEelistused::cbObklAruEraldi, named_(static_cast<TfmObklAruFil *>(nullptr)) },
        { "TEG_ALA_KL_ARUANNE", "Tegevusalade aruanne", &TfmEelistused::cbSalvestaTaklAruParam,
            &TfmEelistused::cbTaklAruEraldi, named_(static_cast<TfmTaklAruFil *>(nullptr)) },
        { "EMTAK_KL_ARUANNE", "EMTAK aruanne", &TfmEelistused::cbSalvestaEMTAKAruParam,
            &TfmEelistused::cbEMTAKAruEraldi, named_(static_cast<TfmEMTAKAruFil *>(nullptr)) },
        // The sales-tax kinds have no boxes of their own: they share EMTAK's.
        { "MMKL_ARUANNE", "Mmkl aruanne", &TfmEelistused::cbSalvestaEMTAKAruParam,
            &TfmEelistused::cbEMTAKAruEraldi, named_(static_cast<TfmMmklAruFil *>(nullptr)) },
        { "RAHAVOOG", "Rahavoogude aruande tingimused", &TfmEelistused::cbSalvestaRVParam,
            &TfmEelistused::cbRVEraldi, plain(static_cast<TfmRVFil *>(nullptr)) },
    };
    for (const Kind &kind : kinds) {
        if (reportName != QLatin1String(kind.name)) continue;
        // The captions are UTF-8 literals with letters such as õ, hence fromUtf8 before the
        // translation; the names are plain ASCII and compare as Latin-1. The unique_ptr takes the
        // dialog at once, so an exception in the lines below cannot leak it. If the dialog is also
        // a Qt child of owner, the pointer must be reset or released before owner is destroyed, or
        // the dialog would be deleted twice.
        std::unique_ptr<TfmKMAruFil> filter(kind.make(reportName, _(QString::fromUtf8(kind.caption))));
        // Repeats the name for dialogs that got it in the constructor and supplies it for those
        // made by plain. From here on KontoRequired sees the report's name in every case.
        filter->EntryName = reportName;
        // What is handed over is the box itself, not its present state. The preferences object
        // must therefore outlive the filter's use of these boxes.
        filter->SalvestamiseJuhtbox = preferences.*kind.save;
        filter->EraldiSalvestamiseJuhtbox = preferences.*kind.separate;
        return filter;
    }
    // Reached when no row matches, so the caller never gets a null filter. The pattern is
    // translated before the name goes in, as a text with the name already filled in would not
    // match a translation entry.
    throw EAppError(reportfilters::FillPattern(_(QStringLiteral("Tundmatu aruandetüüp %s")), { reportName }));
}
