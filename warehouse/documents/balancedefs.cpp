/*
 * Lists the rows of LDOK_SALDO_ARVUTUS, searched by code and name, and edits one of them in a form
 * of its own. Both forms work on one shared query held by the main data module, so the edit form
 * stands on the row the list has current. For a search, BuildQuery writes the conditions with
 * named parameters and SetQueryParams binds them; the two must decide alike which conditions
 * exist. The list is opened through a menu command that InstallBalanceDefinitions registers.
 */
#include "warehouse/documents/balancedefs.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"
#include "common/registers/listparts.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "warehouse/mainwin/laduframe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace
{

TdmTolvarMainData &mainData()
{
    // Every access in these forms to the shared query or the language settings comes through here,
    // so a module not yet created raises a message instead of dereferencing null.
    if (!dmTolvarMainData || !dmTolvarMainData->TaxRegisters)
        throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return *dmTolvarMainData;
}

db::Query &definitionsQuery()
{
    return mainData().TaxRegisters->quLDokSaldoArvut;
}

TDBEdit *boundEdit(TfmDataEditForm &form, QFormLayout *layout, const QString &caption, const char *name,
    const char *field, QLabel **labelOut = nullptr)
{
    // The edit and its label are children of Panel1, which deletes them with the form. The label
    // is handed out only when the caller asks, for captions it must reach later.
    auto *edit = new TDBEdit(form.Panel1);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(form.MainDataSource);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(caption, form.Panel1);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    if (labelOut) *labelOut = label;
    return edit;
}

} // namespace

// --- TfmLDokSaldoArvutList ------------------------------------------------------------------

TfmLDokSaldoArvutList::TfmLDokSaldoArvutList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmLDokSaldoArvutList::TfmLDokSaldoArvutList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmLDokSaldoArvutList::build()
{
    setObjectName(QStringLiteral("fmLDokSaldoArvutList"));
    setWindowTitle(_(QStringLiteral("Laodok.rmtp.saldode arvutus")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Kood:")), "Label1", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Nimi:")), "Label2", "edNimi");
    // The shared query becomes the list's data set, so a second list open at the same time would
    // work on the same rows and SQL.
    SetDataSet(&definitionsQuery());
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

db::DataSet &TfmLDokSaldoArvutList::definitions() const
{
    return definitionsQuery();
}

bool TfmLDokSaldoArvutList::codeNumber(int &id) const
{
    bool ok = false;
    // Text that is no whole number, or is too large for an int, answers false and leaves id at 0;
    // the caller must check the answer, not id.
    id = edKood->text().trimmed().toInt(&ok);
    return ok;
}

void TfmLDokSaldoArvutList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select * from LDOK_SALDO_ARVUTUS");
    QStringList conditions;
    int id = 0;
    // A blank code sets no condition. "12" asks for LDSA_ID by parameter, while "12a" writes 1=0,
    // so the search finds nothing instead of failing, and no LDSA_ID parameter exists.
    if (!edKood->text().trimmed().isEmpty())
        conditions << (codeNumber(id) ? QStringLiteral("LDSA_ID=:LDSA_ID") : QStringLiteral("1=0"));
    // The name is sought in the first and the second language only.
    const QString name = edNimi->text().trimmed();
    // The test looks at the untrimmed text, and SetQueryParams repeats it exactly; change both
    // together. The parentheses keep the OR from spilling over into the code condition.
    if (!edNimi->text().isEmpty())
        conditions << QLatin1Char('(')
                + registers::ContainingCondition(QStringLiteral("LDSA_NIMI"), &definitions(),
                    SqlTextParam(QStringLiteral("LDSA_NIMI"), name))
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(QStringLiteral("LDSA_NIMI_2"), &definitions(),
                    SqlTextParam(QStringLiteral("LDSA_NIMI_2"), name))
                + QLatin1Char(')');
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by LDSA_ID");
}

void TfmLDokSaldoArvutList::SetQueryParams(db::Query &query)
{
    int id = 0;
    // Bound only when BuildQuery wrote the parameter: an unreadable code became 1=0 there and has
    // nothing to bind.
    if (!edKood->text().trimmed().isEmpty() && codeNumber(id))
        query.ParamByName(QStringLiteral("LDSA_ID")).setAsInteger(id);
    if (!edNimi->text().isEmpty()) {
        const QString name = edNimi->text().trimmed();
        // One text goes into two parameters, since each language column has a condition with its
        // own parameter name.
        query.ParamByName(QStringLiteral("LDSA_NIMI")).setAsString(name);
        query.ParamByName(QStringLiteral("LDSA_NIMI_2")).setAsString(name);
    }
}

void TfmLDokSaldoArvutList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet &ds = definitions();
    // With the query closed or no row found there is nothing to read, and the result fields stay
    // as the base class left them.
    if (!ds.Active() || ds.IsEmpty()) return;
    // The code handed back is the numeric id as text, and the name is the first-language one even
    // if the row was found by its second.
    ResultCode = ds.FieldByName(QStringLiteral("LDSA_ID"))->AsString();
    ResultName = ds.FieldByName(QStringLiteral("LDSA_NIMI"))->AsString();
}

void TfmLDokSaldoArvutList::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    // The edits are saved under names of their own, apart from their object names, so renaming a
    // control need not change these keys.
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

TfmListTransBaas::EditFormClass TfmLDokSaldoArvutList::GetEditFormClass()
{
    // The factory captures this list, which becomes the owner of the edit form, so it must not be
    // called after the list is gone.
    return [this] { return new TfmLDokSaldoArvutEdit(this, &definitions()); };
}

// --- TfmLDokSaldoArvutEdit ------------------------------------------------------------------

TfmLDokSaldoArvutEdit::TfmLDokSaldoArvutEdit(QWidget *owner, db::DataSet *definitions)
    : TfmDataEditForm(owner, definitions ? definitions : &definitionsQuery())
{
    // A null data set from the caller has already been replaced by the shared query in the base
    // class call above.
    setObjectName(QStringLiteral("fmLDokSaldoArvutEdit"));
    setWindowTitle(_(QStringLiteral("Laodok.rmtp.saldo arvutus")));
    auto *layout = new QFormLayout(Panel1);
    DBEdit1 = boundEdit(*this, layout, _(QStringLiteral("Nimi:")), "DBEdit1", "LDSA_NIMI");
    DBEdit3
        = boundEdit(*this, layout, _(QStringLiteral("Nimi 2 (teises keeles):")), "DBEdit3", "LDSA_NIMI_2");
    QString third = _(QStringLiteral("Nimi 3 (kolmandas keeles):"));
    const QString language = mainData().ThirdLanguageName.trimmed();
    // The language's name is added to the caption only when a third language is set and has a
    // name; otherwise the general caption stands alone.
    if (mainData().ThirdLanguageLcid != 0 && !language.isEmpty()) third += QLatin1Char(' ') + language;
    dbedNIMI_3 = boundEdit(*this, layout, third, "dbedNIMI_3", "LDSA_NIMI_3", &lblNimi3);
    lblNimi3->setObjectName(QStringLiteral("lblNimi3"));
    DBEdit4 = boundEdit(*this, layout, _(QStringLiteral("Kontod:")), "DBEdit4", "LDSA_KONTOD");
    for (TDBEdit *edit : { DBEdit1, DBEdit3, dbedNIMI_3, DBEdit4 })
        edit->setMinimumWidth(360);

    // Captions and stored values pair up by position, so the order of both lists matters: choosing
    // "K" stores 2 in LDSA_D_K, and "K-D" stores 3. Reordering one list alone would change the
    // meaning of saved rows.
    DBRadioGroup1 = new TDBRadioGroup(_(QStringLiteral("Arvuta")),
        { QStringLiteral("D-K"), QStringLiteral("D"), QStringLiteral("K"), QStringLiteral("K-D") },
        { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") }, Panel1);
    DBRadioGroup1->setObjectName(QStringLiteral("DBRadioGroup1"));
    // Four columns: the choices side by side.
    delete DBRadioGroup1->layout();
    // A widget takes only one layout, so the old one had to be deleted first. Deleting it leaves
    // the radio buttons alive, as they are children of the widget, and they are placed again here.
    auto *columns = new QHBoxLayout(DBRadioGroup1);
    for (QRadioButton *item : std::as_const(DBRadioGroup1->Items))
        columns->addWidget(item);
    DBRadioGroup1->setDataSource(MainDataSource, QStringLiteral("LDSA_D_K"));
    layout->addRow(DBRadioGroup1);
    DBEdit1->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- the menu command -----------------------------------------------------------------------

namespace warehouse
{

void ShowBalanceDefinitions(int readOnly)
{
    // The transaction is looked up before any form is made, so a missing data module raises
    // without opening a window.
    ShowListForm(
        [] { return new TfmLDokSaldoArvutList(); }, &mainData().trBaasAndmed, true, readOnly, true, true);
}

void InstallBalanceDefinitions()
{
    // The read-only state is read from the main window at each click, not when the command is
    // installed, so a later change of it counts.
    TLaduFrame::InstallCommand(QStringLiteral("mnuLDokSaldoArvutusClick"),
        [](TLaduFrame &main) { ShowBalanceDefinitions(main.FReadOnly ? 1 : 0); });
}

} // namespace warehouse
