/*
 * Keeps the register of references in table ARVE: a search list, a dialog that makes a new row and
 * a form that edits an existing one. The list and the edit form work on one query that belongs to
 * the finance data module, so an edit goes straight into the row the list stands on. A search runs
 * in two halves that read the same fields: BuildQuery writes the conditions with named parameters
 * and SetQueryParams fills those parameters. Adding goes round that query: a separate insert
 * statement runs in the list's transaction, after which the list searches for the new name.
 */
#include "common/subledger/references.h"

#include "common/dbcore/country.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// A sub-account typed as anything but a whole number counts as none.
int ReferenceSubAccount(const QString &text)
{
    // A number too large for int fails the conversion as well and gives 0. " 12 " gives 12, "12a"
    // gives 0. A negative number comes through as it is; AddRecord treats it like 0.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// Turns an empty text into an empty QVariant, the same value AddRecord binds for the columns it
// leaves without content.
QVariant ReferenceTextOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

} // namespace

// --- TfmUusArve ------------------------------------------------------------------

TfmUusArve::TfmUusArve(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmUusArve"));
    setWindowTitle(_(QStringLiteral("Uus viide")));
    auto *grid = new QGridLayout(this);
    // Builds one caption and edit pair in grid row "at" and returns the edit, so that the caller
    // can keep it in its member. The buddy link lets a shortcut in the caption move the focus to
    // the edit.
    auto row = [this, grid](int at, const QString &caption, const char *name) {
        auto *label = new QLabel(caption, this);
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        label->setBuddy(edit);
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1);
        return edit;
    };
    edNimi = row(0, _(QStringLiteral("Viite nimi:")), "edNimi");
    edAllkontoNr = row(1, _(QStringLiteral("Allkonto nr:")), "edAllkontoNr");
    edKliendiViide = row(2, _(QStringLiteral("Kliendi viide:")), "edKliendiViide");
    edOstuViide = row(3, _(QStringLiteral("Ostuviide:")), "edOstuViide");
    auto *buttons = new QHBoxLayout;
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch(1);
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    // The button is not tied to accept(): the dialog closes with mrOk only when btOKClick gets as
    // far as its done call.
    connect(btOK, &QPushButton::clicked, this, [this] { registers::Guarded([this] { btOKClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Runs the checks in order and stops at the first that fails, leaving the dialog open with its
// input. Fields holding only spaces count as empty in these checks.
void TfmUusArve::btOKClick()
{
    const bool noName = edNimi->text().trimmed().isEmpty();
    const bool noSubAccount = edAllkontoNr->text().trimmed().isEmpty();
    const bool customerRef = !edKliendiViide->text().trimmed().isEmpty();
    const bool purchaseRef = !edOstuViide->text().trimmed().isEmpty();
    if (noName) return ui::ShowError(_(QStringLiteral("Viitel peab olema nimi!")));
    if (customerRef && noSubAccount)
        return ui::ShowError(_(QStringLiteral("Kliendi viide nõuab ka allkonto välja täitmist!")));
    if (purchaseRef && noSubAccount)
        return ui::ShowError(_(QStringLiteral("Ostuviide nõuab ka allkonto välja täitmist!")));
    // A sub-account without a reference is questioned, not refused. The question asks whether to
    // give up saving, so Yes returns to the dialog and No goes on. With sub-account 120, no
    // references and the answer No, AddRecord still finds no reference and stores the row with
    // ALLKONTO_NR empty.
    if (!noSubAccount && !customerRef && !purchaseRef) {
        const QString question
            = _(QStringLiteral("Allkonto väli on mõeldud kasutamiseks koos kliendi viitega / ostuviitega !"))
            + QLatin1Char('\n') + _(QStringLiteral("Loobume salvestamisest ?"));
        if (ui::MessageDlg(question, ui::mtWarning, ui::mbYesNo) == ui::mrYes) return;
    }
    // AddRecord inserts on this result and on no other.
    done(ui::mrOk);
}

// --- TfmArveAndmed ---------------------------------------------------------------

TfmArveAndmed::TfmArveAndmed(QWidget *owner)
    : TfmBaasKoodNimi(owner)
{
    setObjectName(QStringLiteral("fmArveAndmed"));
    setWindowTitle(_(QStringLiteral("Arve andmed")));
    Label2->setText(_(QStringLiteral("ID:")));
    // The field takes no typing here; the other fields of the form are open for editing.
    DBEdit2->setEnabled(false);
    auto *grid = qobject_cast<QGridLayout *>(layout());
    // Four rows have to go in above what the base form keeps in grid row 2. The item is taken out,
    // rows 2 to 5 are filled, and it returns in row 6. This needs the base form's layout to be a
    // QGridLayout with that item at row 2, column 0.
    QLayoutItem *buttons = grid->itemAtPosition(2, 0);
    grid->removeItem(buttons);
    auto row = [this, grid](int at, const QString &caption, const char *name) {
        auto *label = new QLabel(caption, this);
        auto *edit = new TDBEdit(this);
        edit->setObjectName(QLatin1String(name));
        label->setBuddy(edit);
        grid->addWidget(label, at, 0);
        grid->addWidget(edit, at, 1);
        return edit;
    };
    edAllkontoNr = row(2, _(QStringLiteral("Allkonto nr:")), "edAllkontoNr");
    edKliendiViide = row(3, _(QStringLiteral("Kliendi viide:")), "edKliendiViide");
    edExtArveId = row(4, _(QStringLiteral("Väline ID:")), "edExtArveId");
    edOstuViide = row(5, _(QStringLiteral("Ostuviide:")), "edOstuViide");
    // removeItem does not delete the item but leaves it without an owner; adding it again gives it
    // back to the grid. It now spans the caption and edit columns.
    if (buttons) grid->addItem(buttons, 6, 0, 1, 2);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Called from PrepareEditForm before the form is used. The base class ties its own two edits to
// the key and name columns; the four edits added by the constructor are tied here.
void TfmArveAndmed::Bind(db::DataSet *dataSet)
{
    SetDataSource(dataSet, QStringLiteral("ARVE_ID"), QStringLiteral("NIMI"));
    // The column names must be among those BuildQuery selects, since the edits find their fields
    // in that dataset by name.
    const std::pair<TDBEdit *, const char *> edits[] = { { edAllkontoNr, "ALLKONTO_NR" },
        { edKliendiViide, "KLIENDI_VIIDE" }, { edExtArveId, "EXT_ARVE_ID" }, { edOstuViide, "OSTU_VIIDE" } };
    for (const auto &[edit, field] : edits) {
        edit->setDataSource(dataSet);
        edit->setDataField(QLatin1String(field));
    }
}

// --- TfmArvedList ----------------------------------------------------------------

TfmArvedList::TfmArvedList(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(registers::MainDataModule().Finance->quArve)
    , m_binding(DataSet)
{
    // DataSet is a reference to the finance module's query, so the main data module must exist
    // before a list is made, and destroying the list does not destroy the query.
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmArvedList::TfmArvedList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(registers::MainDataModule().Finance->quArve)
    , m_binding(DataSet)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Set-up shared by both constructors: the search fields, the two debt buttons and the link to the
// query.
void TfmArvedList::build()
{
    setObjectName(QStringLiteral("fmArvedList"));
    setWindowTitle(_(QStringLiteral("Viited")));
    edID = registers::AddSearchEdit(*this, SearchArea(), lbID, _(QStringLiteral("ID:")), "lbID", "edID");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    edKLIENDI_VIIDE = registers::AddSearchEdit(*this, SearchArea(), lbKliendiViide,
        _(QStringLiteral("Kliendiviide:")), "lbKliendiViide", "edKLIENDI_VIIDE");

    btKRVolg = new QPushButton(_(QStringLiteral("Otsi K&r. võlg")), Panel2);
    btKRVolg->setObjectName(QStringLiteral("btKRVolg"));
    btDVolg = new QPushButton(_(QStringLiteral("Otsi &D.võlg")), Panel2);
    btDVolg->setObjectName(QStringLiteral("btDVolg"));
    // Both buttons go in at position 0, the second pushing the first to the right. The order
    // becomes btKRVolg, btDVolg, then the buttons that were there before.
    if (auto *bottom = qobject_cast<QBoxLayout *>(Panel2->layout())) {
        bottom->insertWidget(0, btDVolg);
        bottom->insertWidget(0, btKRVolg);
    }
    connect(btKRVolg, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrAbort); });
    connect(btDVolg, &QPushButton::clicked, this, [this] { SetModalResult(ui::mrIgnore); });
    // The buttons start hidden and disabled; a caller that can deal with mrAbort and mrIgnore
    // turns them on after construction.
    ShowDebtButtons(false);
    SetDataSet(&DataSet);
}

void TfmArvedList::ShowDebtButtons(bool show)
{
    for (QPushButton *button : { btKRVolg, btDVolg }) {
        button->setEnabled(show);
        button->setVisible(show);
    }
}

void TfmArvedList::StoreSelection()
{
    // Takes the row the query stands on. Both columns are read by name, so they have to stay in
    // BuildQuery's select list.
    ResultCode = DataSet.FieldByName(QStringLiteral("ARVE_ID"))->AsString();
    ResultName = DataSet.FieldByName(QStringLiteral("NIMI"))->AsString();
}

void TfmArvedList::RegisterSortSettings()
{
    // The strings are the keys of the stored values, and edID goes under NUMBER, not under its
    // column name. Changing a key cuts the field off from what was stored under the old one.
    AddSaveControl(edID, QStringLiteral("NUMBER"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edKLIENDI_VIIDE, QStringLiteral("KLIENDI_VIIDE"), QString());
}

QString TfmArvedList::GetSettingsSection()
{
    // The section is named only while the settings form exists and its cbViide box is ticked;
    // otherwise the name is empty. The box is read at each call, so a change takes effect without
    // reopening the list.
    if (fmEelistused && fmEelistused->cbViide && fmEelistused->cbViide->isChecked())
        return QStringLiteral("VIITED_OTSING");
    return QString();
}

TfmListTransBaas::EditFormClass TfmArvedList::GetEditFormClass()
{
    // Gives back a factory, so no form exists until it is called. The list becomes the Qt parent
    // of the form.
    return [this] { return new TfmArveAndmed(this); };
}

void TfmArvedList::PrepareEditForm(QDialog *form)
{
    // A form of another type is left unbound.
    if (auto *edit = qobject_cast<TfmArveAndmed *>(form)) edit->Bind(&DataSet);
}

void TfmArvedList::AddRecord()
{
    // The insert statement is shared through the finance module and is switched to the list's
    // transaction further down. The guard puts its own transaction back on every way out: after
    // the insert, on Cancel and when an exception passes through.
    db::SqlStatement &insert = registers::MainDataModule().Finance->sqLisaArve;
    db::Transaction *designed = insert.transaction();
    const auto restore = rtl::onScopeExit([&insert, designed] { insert.setTransaction(designed); });

    TfmUusArve dialog(this);
    // The proposed name stands unselected with the cursor at its end, so typing continues it
    // instead of replacing it.
    dialog.edNimi->setText(DefaultNimi);
    dialog.edNimi->deselect();
    dialog.edNimi->setCursorPosition(int(DefaultNimi.size()));
    // The two values are proposed only as a pair, in line with the dialog's rule that a customer
    // reference needs a sub-account. With a reference but sub-account 0, both fields start empty.
    if (!DefaultKliendiViide.isEmpty() && DefaultAllkontoNr > 0) {
        dialog.edKliendiViide->setText(DefaultKliendiViide);
        dialog.edAllkontoNr->setText(QString::number(DefaultAllkontoNr));
    }
    if (ui::execModal(&dialog) != ui::mrOk) return;

    // The accepted values replace the proposals, so the next add from this list can offer them
    // again. Cancel returned above and left them as they were.
    DefaultKliendiViide = dialog.edKliendiViide->text();
    DefaultAllkontoNr = ReferenceSubAccount(dialog.edAllkontoNr->text());
    const QString purchaseRef = dialog.edOstuViide->text();
    const QString name = dialog.edNimi->text();

    // A list with its own transaction inserts there, so the new row shares the fate of the list's
    // other changes; otherwise the statement's own transaction serves. It has to be running before
    // ExecQuery, and nothing in this method commits it.
    db::Transaction *transaction = GetTransaction();
    if (!transaction) transaction = designed;
    insert.setTransaction(transaction);
    transaction->ensureStarted();
    insert.ParamByName(QStringLiteral("NIMI")).setValue(name);
    // Sub-account and references are stored together or not at all. Sub-account 40 with just a
    // purchase reference stores 40, the purchase reference, DefaultAkgId and an empty
    // KLIENDI_VIIDE. Reference 12345 with sub-account "7a" passes the dialog, but "7a" converts to
    // 0, so all four columns stay empty and only the name is kept.
    const bool bare = (DefaultKliendiViide.isEmpty() && purchaseRef.isEmpty()) || DefaultAllkontoNr <= 0;
    insert.ParamByName(QStringLiteral("KLIENDI_VIIDE"))
        .setValue(bare ? QVariant() : ReferenceTextOrNull(DefaultKliendiViide));
    insert.ParamByName(QStringLiteral("OSTU_VIIDE"))
        .setValue(bare ? QVariant() : ReferenceTextOrNull(purchaseRef));
    insert.ParamByName(QStringLiteral("ALLKONTO_NR"))
        .setValue(bare ? QVariant() : QVariant(DefaultAllkontoNr));
    insert.ParamByName(QStringLiteral("AKG_ID")).setValue(bare ? QVariant() : QVariant(DefaultAkgId));
    insert.ParamByName(QStringLiteral("PART_ID")).setValue(QVariant());
    insert.ExecQuery();

    // The search moves to the new name so that the added row comes up; an ID left in edID would
    // hold the list to another row.
    edID->clear();
    edNimi->setText(name);
    RunQuery(false);
}

void TfmArvedList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral(
        "select ARVE_ID, MADE, MADE_BY, NIMI, ALLKONTO_NR, AKG_ID, PART_ID, KLIENDI_VIIDE, "
        "OSTU_VIIDE, EXT_ARVE_ID from ARVE");
    // Each search field that is not blank adds one condition; a blank one leaves no trace in the
    // SQL.
    QStringList conditions;
    if (!edID->text().trimmed().isEmpty()) conditions << QStringLiteral("ARVE_ID = :ARVE_ID");
    const QString name = edNimi->text().trimmed();
    if (!name.isEmpty()) {
        // One typed name is looked for in two columns, each with its own parameter, NIMI and
        // NIMI_VIIDE. SetQueryParams has to fill both.
        const QString value = SqlTextParam(QStringLiteral("NIMI"), name);
        conditions << QStringLiteral("(%1 OR %2)")
                          .arg(registers::ContainingCondition(QStringLiteral("NIMI"), &DataSet, value),
                              registers::ContainingCondition(QStringLiteral("KLIENDI_VIIDE"), &DataSet,
                                  SqlTextParam(QStringLiteral("NIMI_VIIDE"), name)));
    }
    const QString reference = edKLIENDI_VIIDE->text().trimmed();
    // Unlike the name field, this one compares with equals: the whole reference must be typed, and
    // it may match either the customer or the purchase column.
    if (!reference.isEmpty())
        conditions << QStringLiteral("(KLIENDI_VIIDE = %1 OR OSTU_VIIDE = %2)")
                          .arg(SqlTextParam(QStringLiteral("KLIENDI_VIIDE"), reference),
                              SqlTextParam(QStringLiteral("OSTU_VIIDE"), reference));
    registers::AppendConditions(sqlLines, conditions);
}

// Mirrors BuildQuery: each test for a blank field must be the same in both, because a parameter is
// in the SQL only if its field was filled. A new search field needs its condition there and its
// value here.
void TfmArvedList::SetQueryParams(db::Query &query)
{
    // Not a whole number: the conversion error is the search's error.
    const QString id = edID->text().trimmed();
    if (!id.isEmpty()) query.ParamByName(QStringLiteral("ARVE_ID")).setAsInteger(StrToIntChecked(id));
    const QString name = edNimi->text().trimmed();
    if (!name.isEmpty()) {
        query.ParamByName(QStringLiteral("NIMI")).setAsString(name);
        query.ParamByName(QStringLiteral("NIMI_VIIDE")).setAsString(name);
    }
    const QString reference = edKLIENDI_VIIDE->text().trimmed();
    if (!reference.isEmpty()) {
        query.ParamByName(QStringLiteral("KLIENDI_VIIDE")).setAsString(reference);
        query.ParamByName(QStringLiteral("OSTU_VIIDE")).setAsString(reference);
    }
}
