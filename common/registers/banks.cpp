/*
 * Drives the dialogs for banks and for the company's own bank accounts: two lists to search or
 * choose from, and the forms that edit one row of each kind. The forms bind their controls to a
 * dataset handed in by the list or caller, so an edit lands in that dataset's current row and not
 * in a copy. In the bank list BuildQuery keeps the search texts and SetQueryParams binds those
 * kept texts, so they have to run in that order. A choice comes back through ResultCode and
 * ResultName, which StoreSelection fills and the caller reads once the modal list has closed.
 */
#include "common/registers/banks.h"

#include "common/dbcore/banks.h"
#include "common/dbcore/companies.h"
#include "common/dbcore/maindata.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace
{

// The cast gives null for a null dataset as well as for one that is no db::Query, so callers pass
// on a null transaction in both cases.
db::Transaction *transactionOfDataSet(db::DataSet *dataSet)
{
    const auto *query = dynamic_cast<db::Query *>(dataSet);
    return query ? query->transaction() : nullptr;
}

// The parent owns the new edit through Qt's object tree, so the forms keep plain pointers and
// never delete them.
template <class Edit> Edit *dataEdit(QWidget *parent, const char *name)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

} // namespace

// --- TfmPangad ---------------------------------------------------------------------------

TfmPangad::TfmPangad(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmPangad::TfmPangad(QWidget *owner, int readOnly, bool listMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, listMode, readOnly)
{
    build();
}

// Shared by both constructors, so the register and the finder's choice get the same controls,
// dataset and columns.
void TfmPangad::build()
{
    setObjectName(QStringLiteral("fmPangad"));
    setWindowTitle(_(QStringLiteral("Pangad")));

    edKood
        = registers::AddSearchEdit(*this, SearchArea(), Label1, _(QStringLiteral("ID:")), "Label1", "edKood");
    edKood->setMaximumWidth(80);
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Nimi:")), "Label2", "edNimi");

    // The list works on the main data module's own query, so the module and its Banks part must
    // exist before this form is built.
    SetDataSet(&registers::MainDataModule().Banks->quPangad);
    registers::SetGridColumns(*this,
        { { QStringLiteral("PANK_ID"), QStringLiteral("ID") },
            { QStringLiteral("PANGA_NIMI"), QStringLiteral("Nimi") }, { QStringLiteral("BIC") },
            { QStringLiteral("PANGA_KOOD"), QStringLiteral("PangaKood") }, { QStringLiteral("RIIGI_KOOD") },
            { QStringLiteral("PANGA_JUR_NIMI"), QStringLiteral("Juriidilise isiku nimi") } });
    // Comes last, when all the controls exist and carry their object names.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Puts the statement together from the fields that are filled in; with both empty it reads all
// banks. ID "42" and name "nord" give WHERE with the two name conditions, then AND (PANK_ID = 42
// OR PANGA_KOOD = '42'), ordered by name, with the values bound as parameters.
void TfmPangad::BuildQuery(QStringList &sqlLines)
{
    m_code = edKood->text().trimmed();
    m_name = edNimi->text().trimmed();
    // The flag is false for an empty text, for "12a" and for a number too large for an int. "0042"
    // becomes the id 42, while the bank code is still compared with the full text "0042".
    m_id = m_code.toInt(&m_codeIsId);
    sqlLines << QStringLiteral("select * from PANGAD");
    // Stays WHERE until a condition has been written, so a search by ID alone still makes a valid
    // statement.
    QString connective = QStringLiteral("WHERE");
    if (!m_name.isEmpty()) {
        // One fragment serves both columns, so a single bound NIMI value searches both names.
        // CONTAINING finds the text anywhere in the column, whatever its case.
        const QString name = SqlTextParam(QStringLiteral("NIMI"), m_name);
        sqlLines << connective + QStringLiteral(" (PANGA_NIMI CONTAINING ") + name
                + QStringLiteral(" OR PANGA_JUR_NIMI CONTAINING ") + name + QLatin1Char(')');
        connective = QStringLiteral("AND");
    }
    if (!m_code.isEmpty()) {
        // A text that is no whole number is no bank id: only the bank code
        // can match it.
        const QString code = SqlTextParam(QStringLiteral("PANGA_KOOD"), m_code);
        sqlLines << connective
                + (m_codeIsId
                        ? QStringLiteral(" (PANK_ID = :PANK_ID OR PANGA_KOOD = ") + code + QLatin1Char(')')
                        : QStringLiteral(" (PANGA_KOOD = ") + code + QLatin1Char(')'));
    }
    sqlLines << QStringLiteral("ORDER BY PANGA_NIMI");
}

// Has to follow the same conditions as BuildQuery: a parameter is set only when its text put it
// into the statement. It reads the kept members and not the edits, so typing after the statement
// was built cannot make the two disagree.
void TfmPangad::SetQueryParams(db::Query &query)
{
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("NIMI")).setAsString(m_name);
    if (m_code.isEmpty()) return;
    query.ParamByName(QStringLiteral("PANGA_KOOD")).setAsString(m_code);
    // PANK_ID stands in the statement only when the text was a whole number; "12a" leaves
    // PANGA_KOOD as the sole parameter of the ID field.
    if (m_codeIsId) query.ParamByName(QStringLiteral("PANK_ID")).setAsInteger(m_id);
}

// The base runs first, so the values set here replace its own. The country is cleared before the
// early return; otherwise a list without rows would keep the country of an earlier choice.
void TfmPangad::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    ChosenBankCountry.clear();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The result code is the bank's id as text, not the national code in PANGA_KOOD.
    ResultCode = ds->FieldByName(QStringLiteral("PANK_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("PANGA_NIMI"))->AsString().trimmed();
    ChosenBankCountry = ds->FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed();
}

void TfmPangad::RegisterSortSettings()
{
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
}

// The lambda reads the dataset when the form is made, not when the factory is fetched. It holds a
// pointer to this list and must not be called after the list is gone.
TfmListTransBaas::EditFormClass TfmPangad::GetEditFormClass()
{
    return [this] { return new TfmPankEdit(this, GetDataSet()); };
}

// --- TfmPankEdit -------------------------------------------------------------------------

TfmPankEdit::TfmPankEdit(QWidget *owner, db::DataSet *dataSet)
    : TfmSimpleEditBaas(owner, dataSet ? dataSet : &registers::MainDataModule().Banks->quPangad)
{
    setObjectName(QStringLiteral("fmPankEdit"));
    setWindowTitle(_(QStringLiteral("Pank")));

    edID = dataEdit<TDBEdit>(Panel1, "edID");
    edPangaNimi = dataEdit<TDBEdit>(Panel1, "edPangaNimi");
    edPangaAadress = dataEdit<TDBEdit>(Panel1, "edPangaAadress");
    edBIC = dataEdit<TDBEdit>(Panel1, "edBIC");
    edPangaJurNimi = dataEdit<TDBEdit>(Panel1, "edPangaJurNimi");
    edPangaKood = dataEdit<TDBEdit>(Panel1, "edPangaKood");
    edRiik = dataEdit<TDBEdit>(Panel1, "edRiik");
    edAllkonto = dataEdit<TDBEditBtn>(Panel1, "edAllkonto");
    registers::TypeInUpperCase(edBIC);
    edPangaNimi->setMinimumWidth(300);

    auto *layout = new QFormLayout(Panel1);
    // Ties each caption to its control and its column in one place, so the loop below can lay out
    // and bind a row together. A new field needs its control created above before it is listed
    // here, because the table copies the pointers.
    const struct {
        const char *caption;
        TDBEdit *edit;
        const char *field;
    } rows[] = {
        { "ID", edID, "PANK_ID" },
        { "Panga nimi", edPangaNimi, "PANGA_NIMI" },
        { "Panga aadress", edPangaAadress, "PANGA_AADRESS" },
        { "SWIFT/BIC", edBIC, "BIC" },
        { "Panga juriidiline nimi", edPangaJurNimi, "PANGA_JUR_NIMI" },
        { "Panga kood", edPangaKood, "PANGA_KOOD" },
        { "Riik", edRiik, "RIIGI_KOOD" },
        { "Selle pangaga seotud allkonto", edAllkonto, "PARTNERTYYPI_AK_NR" },
    };
    for (const auto &row : rows) {
        layout->addRow(_(QString::fromUtf8(row.caption)), row.edit);
        row.edit->setDataSource(MainDataSource);
        row.edit->setDataField(QLatin1String(row.field));
    }
    edID->setReadOnlyLink(true);
    edAllkonto->OnBtnClick = [this](QObject *) { registers::Guarded([this] { edAllkontoBtnClick(); }); };
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Searches by the text shown in the field, even if it is not stored yet, and by the bank's name
// when the field is blank. The found number goes into the row, but nothing is posted here.
void TfmPankEdit::edAllkontoBtnClick()
{
    db::DataSet *ds = MainDataSource;
    if (!ds || !ds->Active()) return;
    QString text = edAllkonto->text().trimmed();
    if (text.isEmpty()) text = edPangaNimi->text().trimmed();
    QString name;
    int number = 0;
    // An empty account: the finder's default partner account.
    registers::Require(registers::Links().FindPartnerAllkonto, "Partneri allkonto otsing")(
        text, transactionOfDataSet(ds), name, number, QString());
    // An empty name is the sign that nothing was chosen; the number is not tested. Returning here
    // leaves the row out of edit state.
    if (name.isEmpty()) return;
    // Only a browsing row is switched to editing; a bank just being inserted or edited stays in
    // the state it has.
    if (ds->State() == db::DataSetState::Browse) ds->Edit();
    ds->FieldByName(QStringLiteral("PARTNERTYYPI_AK_NR"))->setAsInteger(number);
}

// --- TfmPangaKontoLiigid ---------------------------------------------------------------------

TfmPangaKontoLiigid::TfmPangaKontoLiigid(QWidget *owner, int readOnly)
    : TfmListTransBaas(owner, nullptr, readOnly)
{
    setObjectName(QStringLiteral("fmPangaKontoLiigid"));
    setWindowTitle(_(QStringLiteral("Pangakontode liigid")));
    Panel1->setVisible(false);
    // Nothing to search for: the rows are there, and Enter takes the
    // highlighted one as it is.
    AfterSearch();
    SetSelectionConfirmed(true);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The null test matters because the constructor binds no dataset; the caller does that later. The
// code is trimmed, the name is taken as stored. Without a row the results stay as the base left
// them.
void TfmPangaKontoLiigid::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("PK_LIIK_KOOD"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("PK_LIIK_NIMI"))->AsString();
}

// Unlike the bank form, this one is made without a dataset and shows no row until PrepareEditForm
// has bound it.
TfmListTransBaas::EditFormClass TfmPangaKontoLiigid::GetEditFormClass()
{
    return [this] { return new TfmPangaKontoLiik(this); };
}

// The cast gives null for a dialog of another type, which is then left as it is.
void TfmPangaKontoLiigid::PrepareEditForm(QDialog *form)
{
    if (auto *kind = qobject_cast<TfmPangaKontoLiik *>(form)) kind->SetDataSource(GetDataSet());
}

void TfmPangaKontoLiigid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << DesignSQL;
}

// --- TfmPangaKontoLiik -------------------------------------------------------------------------

TfmPangaKontoLiik::TfmPangaKontoLiik(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPangaKontoLiik"));
    setWindowTitle(_(QStringLiteral("Pangakonto liik")));
    SetDesktopFont(this);

    edKood = dataEdit<TDBEdit>(this, "edKood");
    edNimetus = dataEdit<TDBEdit>(this, "edNimetus");
    edNimetusEng = dataEdit<TDBEdit>(this, "edNimetusEng");
    edNimetus->setMinimumWidth(260);
    cbLubatudArvel = new TDBCheckBox(_(QStringLiteral("Lubatud arvel")), this);
    cbLubatudArvel->setObjectName(QStringLiteral("cbLubatudArvel"));

    auto *form = new QFormLayout;
    Label1 = new QLabel(_(QStringLiteral("Kood")), this);
    Label2 = new QLabel(_(QStringLiteral("Nimetus")), this);
    Label3 = new QLabel(_(QStringLiteral("Nimetus_English")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    form->addRow(Label1, edKood);
    form->addRow(Label2, edNimetus);
    form->addRow(Label3, edNimetusEng);
    form->addRow(QString(), cbLubatudArvel);

    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(ui::buttonText(ui::mbCancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Keeps Cancel from taking over as the default button when it has the focus, so Enter still
    // means OK.
    btCancel->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, &TfmPangaKontoLiik::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Binds the controls after construction, since the form is built before it is told its dataset.
// The edits take dataset and field in two calls, the check box takes both in one.
void TfmPangaKontoLiik::SetDataSource(db::DataSet *dataSet)
{
    m_dataSet = dataSet;
    const std::pair<TDBEdit *, const char *> edits[]
        = { { edKood, "PK_LIIK_KOOD" }, { edNimetus, "PK_LIIK_NIMI" }, { edNimetusEng, "PK_LIIK_NIMI_ENG" } };
    for (const auto &[edit, field] : edits) {
        edit->setDataSource(dataSet);
        edit->setDataField(QLatin1String(field));
    }
    cbLubatudArvel->setDataSource(dataSet, QStringLiteral("LUBATUD_ARVEL"));
}

// Stores the shown values first and closes only when that has succeeded, so a result of mrOk means
// the row has taken them.
void TfmPangaKontoLiik::btOkClick()
{
    // An exception is shown here and the dialog stays open for a correction. It must not leave
    // this method, which Qt calls as a slot.
    try {
        UpdateDataControls(this);
        cbLubatudArvel->StoreShownWhenEmpty();
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    // Calls done and not accept: accept is overridden to come back here, and the two would call
    // each other without end.
    QDialog::done(ui::mrOk);
}

// Sends every other way of accepting the dialog through the same storing step as the OK button.
void TfmPangaKontoLiik::accept()
{
    btOkClick();
}

// --- TfmFirPangaKonto ----------------------------------------------------------------------------

TfmFirPangaKonto::TfmFirPangaKonto(QWidget *owner, db::DataSet *dataSet, TdmMainData *mainData, int readOnly)
    : TfmSimpleEditBaas(owner, dataSet)
{
    setObjectName(QStringLiteral("fmFirPangaKonto"));
    setWindowTitle(_(QStringLiteral("Pangakonto")));

    edID = dataEdit<TDBEdit>(Panel1, "edID");
    edPKontoNr = dataEdit<TDBEdit>(Panel1, "edPKontoNr");
    edPangaNimi = dataEdit<TDBEditBtn>(Panel1, "edPangaNimi");
    edPangaAadress = dataEdit<TDBEdit>(Panel1, "edPangaAadress");
    edBIC = dataEdit<TDBEdit>(Panel1, "edBIC");
    edIBAN = dataEdit<TDBEdit>(Panel1, "edIBAN");
    edKontoNr = dataEdit<TDBEdit>(Panel1, "edKontoNr");
    edAllkontoNr = dataEdit<TDBEdit>(Panel1, "edAllkontoNr");
    edPKontoLiik = dataEdit<TDBEditBtn>(Panel1, "edPKontoLiik");
    edPKontoLiigiNimi = dataEdit<TDBEdit>(Panel1, "edPKontoLiigiNimi");
    edPKontoNrImp = dataEdit<TDBEdit>(Panel1, "edPKontoNrImp");
    edValKood = dataEdit<TDBEdit>(Panel1, "edValKood");
    registers::TypeInUpperCase(edIBAN);
    edPKontoNr->setMinimumWidth(260);
    edPangaNimi->setToolTip(_(QStringLiteral("Panga valik")));

    // The box carries its own caption, which is why the form rows for the boxes at the end of the
    // layout have an empty label.
    const auto box = [this](const char *name, const char *caption) {
        auto *b = new TDBCheckBox(_(QString::fromUtf8(caption)), Panel1);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cbTrykiArvel = box("cbTrykiArvel", "Trüki arvel");
    cbLubatudArvel = box("cbLubatudArvel", "Lubatud arvel");
    cbKoikValuutad = box("cbKoikValuutad", "Kõik valuutad");
    cbLubatudLepingul = box("cbLubatudLepingul", "Lubatud lepingul");
    cbPohikonto = box("cbPohikonto", "On põhikonto");
    cbPohikonto->setToolTip(_(QStringLiteral("Kas on põhikonto, st mitmese valiku korral eelistatud")));

    auto *kind = new QHBoxLayout;
    kind->addWidget(edPKontoLiik);
    kind->addWidget(edPKontoLiigiNimi, 1);
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(_(QStringLiteral("ID")), edID);
    layout->addRow(_(QStringLiteral("Pangakonto nr (BBAN)")), edPKontoNr);
    layout->addRow(_(QStringLiteral("Panga nimi")), edPangaNimi);
    layout->addRow(_(QStringLiteral("Panga aadress")), edPangaAadress);
    layout->addRow(_(QStringLiteral("SWIFT/BIC")), edBIC);
    layout->addRow(_(QStringLiteral("IBAN")), edIBAN);
    layout->addRow(_(QStringLiteral("Rmtp konto nr")), edKontoNr);
    layout->addRow(_(QStringLiteral("Rmtp allkonto nr")), edAllkontoNr);
    layout->addRow(_(QStringLiteral("Pangakonto liik")), kind);
    layout->addRow(_(QStringLiteral("Pangakonto nr impordil / otsingutes")), edPKontoNrImp);
    layout->addRow(_(QStringLiteral("Kontovaluuta")), edValKood);
    for (TDBCheckBox *b : { cbTrykiArvel, cbLubatudArvel, cbKoikValuutad, cbLubatudLepingul, cbPohikonto })
        layout->addRow(QString(), b);

    edPKontoLiik->OnBtnClick = [this](QObject *) { registers::Guarded([this] { edPKontoLiikBtnClick(); }); };
    edPangaNimi->OnBtnClick = [this](QObject *) { registers::Guarded([this] { edPangaNimiBtnClick(); }); };

    // Both setters use the controls at once, so they come after all of them are created. The owner
    // may call them again later with another module, level or dataset.
    SetMainData(mainData, readOnly);
    SetDataSource(dataSet);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Moves MainDataSource along with the controls, because the two button handlers work on
// MainDataSource; otherwise they would write to another row than the one shown.
void TfmFirPangaKonto::SetDataSource(db::DataSet *dataSet)
{
    MainDataSource = dataSet;
    const std::pair<TDBEdit *, const char *> edits[] = { { edID, "PKONTO_ID" }, { edPKontoNr, "PKONTO_NR" },
        { edPangaNimi, "PANGA_NIMI" }, { edPangaAadress, "PANGA_AADRESS" }, { edBIC, "BIC" },
        { edIBAN, "IBAN" }, { edKontoNr, "KONTO_NR" }, { edAllkontoNr, "ALLKONTO_NR" },
        { edPKontoLiik, "PK_LIIK_KOOD" }, { edPKontoLiigiNimi, "PK_LIIK_NIMI" },
        { edPKontoNrImp, "PKONTO_NR_IMP" }, { edValKood, "VAL_KOOD" } };
    for (const auto &[edit, field] : edits) {
        edit->setDataSource(dataSet);
        edit->setDataField(QLatin1String(field));
    }
    const std::pair<TDBCheckBox *, const char *> boxes[] = { { cbTrykiArvel, "TRYKI_ARVEL" },
        { cbLubatudArvel, "LUBATUD_ARVEL" }, { cbKoikValuutad, "KOIK_VALUUTAD" },
        { cbLubatudLepingul, "LUBATUD_LEPINGUL" }, { cbPohikonto, "POHIKONTO" } };
    for (const auto &[b, field] : boxes)
        b->setDataSource(dataSet, QLatin1String(field));
}

// Without a module of its own the form uses the program's, which may be null too: then the
// contract box is hidden and the kind button does nothing. Level 0 allows editing, and any level
// above it, such as 1, locks the edits and boxes.
void TfmFirPangaKonto::SetMainData(TdmMainData *mainData, int readOnly)
{
    m_mainData = mainData ? mainData : dmMainData;
    m_readOnly = readOnly;
    cbLubatudLepingul->setVisible(m_mainData && m_mainData->HasContracts);
    // The bank's own columns and the kind's name come with the bank and the
    // kind; the id with the row.
    const bool readOnlyForm = readOnly > 0;
    for (TDBEdit *shown : { edID, edPangaAadress, edBIC, edPKontoLiigiNimi })
        shown->setReadOnlyLink(true);
    // The list type is spelled out because the entries mix plain edits and button edits, from
    // which it could not be deduced. At level 0 only edPangaNimi is locked here, so the bank's
    // name changes through its button and cannot be typed apart from the bank.
    for (TDBEdit *edit : std::initializer_list<TDBEdit *> { edPKontoNr, edPangaNimi, edIBAN, edKontoNr,
             edAllkontoNr, edPKontoLiik, edPKontoNrImp, edValKood })
        edit->setReadOnlyLink(readOnlyForm || edit == edPangaNimi);
    // Locked at every level, since the value belongs to the account kind and is copied in when a
    // kind is chosen.
    cbLubatudArvel->setReadOnlyLink(true);
    for (TDBCheckBox *b : { cbTrykiArvel, cbKoikValuutad, cbLubatudLepingul, cbPohikonto })
        b->setReadOnlyLink(readOnlyForm);
}

// Lets the user pick an account kind and copies its code, name and invoice switch into the
// account. Cancelling returns before the row is touched, so it does not enter edit state.
void TfmFirPangaKonto::edPKontoLiikBtnClick()
{
    db::DataSet *account = MainDataSource;
    // The level is tested here as well, because locking the edit alone would not keep this code
    // from writing a chosen kind into the row.
    if (!m_mainData || !account || !account->Active() || m_readOnly > 0) return;
    QString code, name;
    const QString current = account->FieldByName(QStringLiteral("PK_LIIK_KOOD"))->AsString().trimmed();
    // The list's level depends on the user and not on the account form: an administrator gets 0
    // and may change kinds, others get 1.
    if (!registers::ChoosePangaKontoLiik(
            *m_mainData, this, current, m_mainData->UserIsAdmin ? 0 : 1, code, name))
        return;

    if (account->State() == db::DataSetState::Browse) account->Edit();
    account->FieldByName(QStringLiteral("PK_LIIK_KOOD"))->setAsString(code);
    // The kind's name and invoice switch are shown with the account: they
    // follow the choice.
    account->FieldByName(QStringLiteral("PK_LIIK_NIMI"))->setAsString(name);
    // The choice has opened this query; Locate puts it on the chosen kind so that its switch can
    // be copied. If the kind is not found, LUBATUD_ARVEL keeps its former value.
    db::Query &kinds = m_mainData->Companies->quPKontoLiigidYld;
    if (kinds.Active() && kinds.Locate(QStringLiteral("PK_LIIK_KOOD"), code))
        account->FieldByName(QStringLiteral("LUBATUD_ARVEL"))
            ->setValue(kinds.FieldByName(QStringLiteral("LUBATUD_ARVEL"))->Value());
}

namespace registers
{

// Runs the kinds list modally over the shared query. The code and name are written only when the
// result is true, so after a cancel the caller's variables are unchanged.
bool ChoosePangaKontoLiik(
    TdmMainData &mainData, QWidget *owner, const QString &current, int readOnly, QString &code, QString &name)
{
    db::Query &kinds = mainData.Companies->quPKontoLiigidYld;
    // Opened on first use and left open, which the account form relies on when it looks up the
    // chosen kind afterwards.
    if (!kinds.Active()) kinds.Open();
    std::unique_ptr<TfmPangaKontoLiigid> list(TfmListBaas::NewList<TfmPangaKontoLiigid>(owner, readOnly));
    list->SetDataSet(&kinds);
    // Moves to the current kind before the list is shown. The result is not checked: an unknown
    // code still lets the user choose.
    if (!current.trimmed().isEmpty()) kinds.Locate(QStringLiteral("PK_LIIK_KOOD"), current.trimmed());
    // OK in a list without rows leaves the code empty and counts as no choice. The list object is
    // deleted on either return.
    if (ui::execModal(list.get()) != ui::mrOk || list->ResultCode.isEmpty()) return false;
    code = list->ResultCode;
    name = list->ResultName;
    return true;
}

} // namespace registers

// Passes the PANK_ID field itself and not its value, together with the account's transaction.
// Nothing is written here; changes to the row are left to the lookup.
void TfmFirPangaKonto::edPangaNimiBtnClick()
{
    db::DataSet *account = MainDataSource;
    if (!account || !account->Active() || m_readOnly > 0) return;
    registers::Require(registers::Links().LookupField, "Panga valik")(
        *account->FieldByName(QStringLiteral("PANK_ID")), QString(), transactionOfDataSet(account), true);
}
