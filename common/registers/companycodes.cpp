/*
 * Shows the company's own code lists (object classes, activities, EMTAK codes) with their edit
 * forms, and the state-accounting code lists, which are only shown and chosen from. Two list bases
 * hold the shared work: each is given a query of the finance module with its column names and
 * select line, builds the code and name boxes, and turns them into conditions when the list
 * searches. The derived classes add captions, edit forms or a further condition. As the queries
 * belong to the finance module, MainDataModule().Finance must exist before any of these windows is
 * created.
 */
#include "common/registers/companycodes.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/cashflowlists.h"
#include "common/registers/listparts.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Picks the transaction for a state-accounting list: the caller's, or the finance module's
// trRRmtpFir when none is given. The result is never null and stays the property of its owner.
db::Transaction *stateAccountingTransaction(db::Transaction *given)
{
    return given ? given : &registers::MainDataModule().Finance->trRRmtpFir;
}

} // namespace

// --- TfmFirKlassifList --------------------------------------------------------------

TfmFirKlassifList::TfmFirKlassifList(QWidget *owner, db::Query &dataSet, const QString &codeField,
    const QString &nameField, const QString &selectLine)
    : TfmListTransBaas(owner)
    , DataSet(dataSet)
    , CodeField(codeField)
    , NameField(nameField)
    , SelectLine(selectLine)
    , m_binding(dataSet)
{
    // This form leaves the transaction, register mode and read-only level to the base class. The
    // other constructor passes them on, and both end in the same build().
    build();
}

TfmFirKlassifList::TfmFirKlassifList(QWidget *owner, db::Query &dataSet, const QString &codeField,
    const QString &nameField, const QString &selectLine, db::Transaction *transaction, bool registerMode,
    int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(dataSet)
    , CodeField(codeField)
    , NameField(nameField)
    , SelectLine(selectLine)
    , m_binding(dataSet)
{
    build();
}

TfmFirKlassifList::~TfmFirKlassifList() = default;

void TfmFirKlassifList::build()
{
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    // DataSet is a reference, so this passes the address of the shared query itself. The window
    // neither creates nor frees it.
    SetDataSet(&DataSet);
}

// Takes the code and name from the current row just as they are stored, without trimming. The
// columns come from the constructor, so the derived lists need no version of their own.
void TfmFirKlassifList::StoreSelection()
{
    ResultCode = DataSet.FieldByName(CodeField)->AsString();
    ResultName = DataSet.FieldByName(NameField)->AsString();
}

// The boxes are registered under the fixed names KOOD and NIMI, not under the column names, so the
// lists built on this base share the same two names.
void TfmFirKlassifList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

// Begins with the select line given by the derived list, which must bring both CodeField and
// NameField, since StoreSelection() reads them from the result. A code box holding only blanks
// adds no condition.
void TfmFirKlassifList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << SelectLine;
    QStringList conditions;
    if (!edKood->text().trimmed().isEmpty())
        conditions << registers::CodePrefixCondition(CodeField, &DataSet, edKood->text());
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            NameField, &DataSet, db::QuoteLiteral(edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    // The sorting is added last because SQL wants it after the conditions.
    sqlLines << QStringLiteral("order by ") + CodeField;
}

void TfmFirKlassifList::AfterRunQuery()
{
    // The code box searches by prefix, so 10 may also bring 101 and 102. The typed code decides
    // which of the rows found the list stands on.
    registers::StandOnTypedCode(DataSet, CodeField, edKood->text());
}

// --- TfmObjKlList -------------------------------------------------------------------

TfmObjKlList::TfmObjKlList(QWidget *owner)
    : TfmFirKlassifList(owner, registers::MainDataModule().Finance->quObjKl, QStringLiteral("OBJKL_KOOD"),
        QStringLiteral("OBJKL_NIMI"), QStringLiteral("select OBJKL_KOOD, OBJKL_NIMI from OBJ_KLASS"))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Both constructors spell out the same query, columns and select line. A change to one has to be
// made in the other too, or the list would depend on how it was opened.
TfmObjKlList::TfmObjKlList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmFirKlassifList(owner, registers::MainDataModule().Finance->quObjKl, QStringLiteral("OBJKL_KOOD"),
        QStringLiteral("OBJKL_NIMI"), QStringLiteral("select OBJKL_KOOD, OBJKL_NIMI from OBJ_KLASS"),
        transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmObjKlList::build()
{
    // The base constructor has already made the search boxes and set the dataset, so only the
    // names are left to give.
    setObjectName(QStringLiteral("fmObjKlList"));
    setWindowTitle(_(QStringLiteral("Objekti klassifikaatorid")));
}

TfmListTransBaas::EditFormClass TfmObjKlList::GetEditFormClass()
{
    // The form edits the list's own query, so it works on the row the list stands on. It is
    // created with the list as its owner.
    return [this] { return new TfmObjKlEdit(this, &DataSet); };
}

// --- TfmFirTegevusalad --------------------------------------------------------------

TfmFirTegevusalad::TfmFirTegevusalad(QWidget *owner)
    : TfmFirKlassifList(owner, registers::MainDataModule().Finance->quFirTegevusalad,
        QStringLiteral("TEGEVUSALA_KOOD"), QStringLiteral("TEGEVUSALA_NIMI"),
        QStringLiteral("select TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI from TEGEVUSALAD"))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// KASUTA_VAIKIMISI is not searched or returned as a result here. It is selected because the edit
// form works on this same query and ties its check box to that field.
TfmFirTegevusalad::TfmFirTegevusalad(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmFirKlassifList(owner, registers::MainDataModule().Finance->quFirTegevusalad,
        QStringLiteral("TEGEVUSALA_KOOD"), QStringLiteral("TEGEVUSALA_NIMI"),
        QStringLiteral("select TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI from TEGEVUSALAD"),
        transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmFirTegevusalad::build()
{
    setObjectName(QStringLiteral("fmFirTegevusalad"));
    setWindowTitle(_(QStringLiteral("Tegevusala klassifikaatorid")));
}

// The function returned keeps a pointer to this list and uses its DataSet, so it may be called
// only while the list exists.
TfmListTransBaas::EditFormClass TfmFirTegevusalad::GetEditFormClass()
{
    return [this] { return new TfmFirTegevusala(this, &DataSet); };
}

// --- TfmFirEMTAKID ------------------------------------------------------------------

TfmFirEMTAKID::TfmFirEMTAKID(QWidget *owner)
    : TfmFirKlassifList(owner, registers::MainDataModule().Finance->quFirEMTAKID,
        QStringLiteral("EMTAK_KOOD"), QStringLiteral("EMTAK_NIMI"),
        QStringLiteral("select EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI from EMTAKID"))
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// As with the activities, the select line has to bring KASUTA_VAIKIMISI for the check box of
// TfmFirEMTAK.
TfmFirEMTAKID::TfmFirEMTAKID(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmFirKlassifList(owner, registers::MainDataModule().Finance->quFirEMTAKID,
        QStringLiteral("EMTAK_KOOD"), QStringLiteral("EMTAK_NIMI"),
        QStringLiteral("select EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI from EMTAKID"), transaction,
        registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmFirEMTAKID::build()
{
    setObjectName(QStringLiteral("fmFirEMTAKID"));
    setWindowTitle(_(QStringLiteral("EMTAKid")));
}

TfmListTransBaas::EditFormClass TfmFirEMTAKID::GetEditFormClass()
{
    return [this] { return new TfmFirEMTAK(this, &DataSet); };
}

// --- TfmFirKlassifEdit --------------------------------------------------------------

TfmFirKlassifEdit::TfmFirKlassifEdit(QWidget *owner, db::DataSet *dataSet, const QString &codeField,
    const QString &nameField, const QString &defaultField)
    : TfmDataEditForm(owner, dataSet)
{
    lbKood = new QLabel(_(QStringLiteral("Kood:")), Panel1);
    lbKood->setObjectName(QStringLiteral("lbKood"));
    edKood = new TDBEdit(Panel1);
    edKood->setObjectName(QStringLiteral("edKood"));
    lbNimi = new QLabel(_(QStringLiteral("Nimi:")), Panel1);
    lbNimi->setObjectName(QStringLiteral("lbNimi"));
    edNimi = new TDBEdit(Panel1);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    edNimi->setMinimumWidth(300);
    lbKood->setBuddy(edKood);
    lbNimi->setBuddy(edNimi);
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(lbKood, edKood);
    layout->addRow(lbNimi, edNimi);
    // The column names come from the derived form and must be fields of the dataset it passes.
    // Unlike in the fixed-asset class form, the code box is left open here, so a code can be
    // typed.
    edKood->setDataSource(MainDataSource);
    edKood->setDataField(codeField);
    edNimi->setDataSource(MainDataSource);
    edNimi->setDataField(nameField);
    // Only the forms that name a default field get the check box. TfmObjKlEdit names none, which
    // is why SaveData() tests the pointer before using it.
    if (!defaultField.isEmpty()) {
        cbKasutaVaikimisi = new TDBCheckBox(_(QStringLiteral("Kasuta vaikimisi")), Panel1);
        cbKasutaVaikimisi->setObjectName(QStringLiteral("cbKasutaVaikimisi"));
        layout->addRow(QString(), cbKasutaVaikimisi);
        cbKasutaVaikimisi->setDataSource(MainDataSource, defaultField);
    }
    edKood->setFocus();
}

void TfmFirKlassifEdit::SaveData()
{
    // This has to come before the base saves, so that what the check box stores is part of the
    // record being saved.
    if (cbKasutaVaikimisi) cbKasutaVaikimisi->StoreShownWhenEmpty();
    TfmDataEditForm::SaveData();
}

// Without a dataset the form works on the finance module's quObjKl, the same query TfmObjKlList
// uses. The columns are fixed here, so any other dataset given must have OBJKL_KOOD and
// OBJKL_NIMI.
TfmObjKlEdit::TfmObjKlEdit(QWidget *owner, db::DataSet *dataSet)
    : TfmFirKlassifEdit(owner, dataSet ? dataSet : &registers::MainDataModule().Finance->quObjKl,
        QStringLiteral("OBJKL_KOOD"), QStringLiteral("OBJKL_NIMI"), QString())
{
    setObjectName(QStringLiteral("fmObjKlEdit"));
    setWindowTitle(_(QStringLiteral("Objekti klassifikaator")));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Differs from the object class form in naming KASUTA_VAIKIMISI, which makes the base add the
// check box. A dataset given by the caller must therefore have that field as well.
TfmFirTegevusala::TfmFirTegevusala(QWidget *owner, db::DataSet *dataSet)
    : TfmFirKlassifEdit(owner, dataSet ? dataSet : &registers::MainDataModule().Finance->quFirTegevusalad,
        QStringLiteral("TEGEVUSALA_KOOD"), QStringLiteral("TEGEVUSALA_NIMI"),
        QStringLiteral("KASUTA_VAIKIMISI"))
{
    setObjectName(QStringLiteral("fmFirTegevusala"));
    setWindowTitle(_(QStringLiteral("Tegevusala klassifikaato")));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmFirEMTAK::TfmFirEMTAK(QWidget *owner, db::DataSet *dataSet)
    : TfmFirKlassifEdit(owner, dataSet ? dataSet : &registers::MainDataModule().Finance->quFirEMTAKID,
        QStringLiteral("EMTAK_KOOD"), QStringLiteral("EMTAK_NIMI"), QStringLiteral("KASUTA_VAIKIMISI"))
{
    setObjectName(QStringLiteral("fmFirEMTAK"));
    setWindowTitle(_(QStringLiteral("EMTAK")));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmRRmtpListBaas ---------------------------------------------------------------

TfmRRmtpListBaas::TfmRRmtpListBaas(QWidget *owner, db::Query &dataSet, const QString &prefix,
    const QString &table, const QString &selectLine, db::Transaction *transaction, int readOnly)
    : TfmListTransBaas(owner, stateAccountingTransaction(transaction), readOnly)
    , DataSet(dataSet)
    , CodeField(prefix + QStringLiteral("_KOOD"))
    , NameField(prefix + QStringLiteral("_NIMI"))
    , SelectLine(selectLine.isEmpty() ? QStringLiteral("select %1_KOOD, %1_NIMI from %2").arg(prefix, table)
                                      : selectLine)
    , m_binding(dataSet)
{
    // By now the prefix has become the two column names. The select line is put together from
    // prefix and table unless the derived list gave its own.
    build();
}

TfmRRmtpListBaas::~TfmRRmtpListBaas() = default;

// Runs inside the constructor, so the virtual UpdateButtons() called at its end is this class's
// version, even if a derived list were to override it.
void TfmRRmtpListBaas::build()
{
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    SetDataSet(&DataSet);
    // The base constructor set the buttons before this list's rule existed.
    UpdateButtons();
}

// Reads the columns made from the prefix, so a select line given by a derived list has to include
// both of them.
void TfmRRmtpListBaas::StoreSelection()
{
    ResultCode = DataSet.FieldByName(CodeField)->AsString();
    ResultName = DataSet.FieldByName(NameField)->AsString();
}

void TfmRRmtpListBaas::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

void TfmRRmtpListBaas::BuildQuery(QStringList &sqlLines)
{
    sqlLines << SelectLine;
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    // The code is compared whole here, not by prefix: 12 gives a condition ending in ='12' and
    // does not find 120. Blanks around the typed code are dropped first.
    if (!code.isEmpty()) conditions << CodeField + QLatin1Char('=') + db::QuoteLiteral(code);
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            NameField, &DataSet, db::QuoteLiteral(edNimi->text().trimmed()));
    // Derived lists add theirs before the conditions are written out, so that they join the code
    // and name conditions in one where part.
    AddConditions(conditions);
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by ") + CodeField;
}

// Adds nothing by default. TfmRRmtpTehPartnerid overrides it for its check box.
void TfmRRmtpListBaas::AddConditions(QStringList &)
{
}

// Does not call the base class's rule, so neither the read-only level nor the mode of the list can
// bring the buttons back through it.
void TfmRRmtpListBaas::UpdateButtons()
{
    // The codes are kept elsewhere: these lists only show and choose.
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setEnabled(false);
        b->setVisible(false);
    }
}

// --- the state-accounting lists -----------------------------------------------------

TfmRRmtpAllikad::TfmRRmtpAllikad(QWidget *owner)
    : TfmRRmtpAllikad(owner, nullptr, 1)
{
}

// From the prefix R_ALLIKAS and the table R_ALLIKAD the base makes "select R_ALLIKAS_KOOD,
// R_ALLIKAS_NIMI from R_ALLIKAD". The short constructor comes here with no transaction and
// read-only level 1, and so reads in trRRmtpFir.
TfmRRmtpAllikad::TfmRRmtpAllikad(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmRRmtpListBaas(owner, registers::MainDataModule().Finance->quRRmtpAllikadFir,
        QStringLiteral("R_ALLIKAS"), QStringLiteral("R_ALLIKAD"), QString(), transaction, readOnly)
{
    setObjectName(QStringLiteral("fmRRmtpAllikad"));
    setWindowTitle(_(QStringLiteral("Riigi rmtp allikad")));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRRmtpTehPartnerid::TfmRRmtpTehPartnerid(QWidget *owner)
    : TfmRRmtpTehPartnerid(owner, nullptr, 1)
{
}

// Gives its own select line because it shows more than code and name. The prefix is still needed:
// the base makes from it the columns it searches, sorts by and returns.
TfmRRmtpTehPartnerid::TfmRRmtpTehPartnerid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmRRmtpListBaas(owner, registers::MainDataModule().Finance->quRRmtpTehPartneridFir,
        QStringLiteral("R_TEH_PART"), QStringLiteral("R_TEH_PARTNERID"),
        QStringLiteral("select R_TEH_PART_KOOD, R_TEH_PART_NIMI, R_TEH_PART_REGNR, R_TEH_PART_ALATES, "
                       "R_TEH_PART_KUNI from R_TEH_PARTNERID"),
        transaction, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The check box is made here, after the base constructor has finished. Until then it must not be
// used.
void TfmRRmtpTehPartnerid::build()
{
    setObjectName(QStringLiteral("fmRRmtpTehPartnerid"));
    setWindowTitle(_(QStringLiteral("Riigi rmtp tehingupartnerid")));
    cbAinultKehtivad = new QCheckBox(_(QStringLiteral("Ainult kehtivad")), SearchArea());
    cbAinultKehtivad->setObjectName(QStringLiteral("cbAinultKehtivad"));
    cbAinultKehtivad->setToolTip(_(QStringLiteral("Näita ainult kehtivaid")));
    // The search area must already have its layout at this point, as the box is added to it
    // without a test.
    SearchArea()->layout()->addWidget(cbAinultKehtivad);
    // With the window as the context object, Qt drops the connection when the window is destroyed,
    // so the function cannot run on a dead list.
    connect(cbAinultKehtivad, &QCheckBox::toggled, this, [this] { SearchChanged(cbAinultKehtivad); });
}

void TfmRRmtpTehPartnerid::RegisterSortSettings()
{
    // The base registers the code and name boxes. Without this call only the check box would be
    // registered for this list.
    TfmRRmtpListBaas::RegisterSortSettings();
    AddSaveControl(cbAinultKehtivad, QStringLiteral("AINULT_KEHTIVAD"), QString());
}

void TfmRRmtpTehPartnerid::AddConditions(QStringList &conditions)
{
    // Keeps partners with no end date or one that has not passed; the database works out 'NOW'
    // itself. The brackets matter because AND binds tighter than OR: without them, a search for
    // code 12 joined by AND would also let in partners with other codes whose end date is still
    // ahead.
    if (cbAinultKehtivad->isChecked())
        conditions << QStringLiteral("(R_TEH_PART_KUNI IS NULL OR R_TEH_PART_KUNI>='NOW')");
}

TfmRRmtpTegAlad::TfmRRmtpTegAlad(QWidget *owner)
    : TfmRRmtpTegAlad(owner, nullptr, 1)
{
}

// Here the prefix R_TEGEVUSALA gives the columns R_TEGEVUSALA_KOOD and R_TEGEVUSALA_NIMI, read
// from the table R_TEGEVUSALAD.
TfmRRmtpTegAlad::TfmRRmtpTegAlad(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmRRmtpListBaas(owner, registers::MainDataModule().Finance->quRRmtpTegAladFir,
        QStringLiteral("R_TEGEVUSALA"), QStringLiteral("R_TEGEVUSALAD"), QString(), transaction, readOnly)
{
    setObjectName(QStringLiteral("fmRRmtpTegAlad"));
    setWindowTitle(_(QStringLiteral("Riigi rmtp tegevusalad")));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRRmtpRvKoodid::TfmRRmtpRvKoodid(QWidget *owner)
    : TfmRRmtpRvKoodid(owner, nullptr, 1)
{
}

// Prefix and table are separate arguments because one cannot be worked out from the other: the
// column is R_RAHAVOO_KOOD, while the table is R_RAHAVOO_KOODID.
TfmRRmtpRvKoodid::TfmRRmtpRvKoodid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmRRmtpListBaas(owner, registers::MainDataModule().Finance->quRRmtpRVKoodidFir,
        QStringLiteral("R_RAHAVOO"), QStringLiteral("R_RAHAVOO_KOODID"), QString(), transaction, readOnly)
{
    setObjectName(QStringLiteral("fmRRmtpRvKoodid"));
    setWindowTitle(_(QStringLiteral("Riigi rmtp rahavoo koodid")));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}
