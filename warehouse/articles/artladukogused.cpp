/*
 * Keeps the list of minimum and purchase quantities per article and warehouse, together with its
 * edit card, a small dialog asking for quantities and an article chooser for adding many rows at
 * once. A search runs in two steps: BuildQuery writes the SQL and collects the typed values in
 * m_params, and SetQueryParams binds them by name. The list works as a full register or, after
 * SetArticle, for one fixed article, and the mode decides the search condition, the buttons and
 * what a new card is filled with. The bulk actions ask first, then change rows through the list's
 * dataset and commit once at the end with the transaction kept open.
 */
#include "warehouse/articles/artladukogused.h"

#include "common/dbcore/eelistused.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/artgroups.h"
#include "warehouse/finder/otsijaladu.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Captions with Estonian letters are narrow literals, so they are decoded as UTF-8 before they go
// to the translation lookup; plain ASCII captions use QStringLiteral directly.
QString qtyUtf8(const char *text)
{
    return QString::fromUtf8(text);
}

// A filter text may expand to several alternatives. Without the brackets "a OR b" appended to the
// AND chain would let rows through that fail the other conditions; with them it becomes "AND (a OR
// b)".
QString bracketed(const QString &condition)
{
    return QStringLiteral("(") + condition + QStringLiteral(")");
}

// "UPPER(column) LIKE|STARTING WITH :param" with the upper-cased code bound.
QString codeStartCondition(
    const QString &column, const QString &code, const QString &param, QList<TFilterParam> &params)
{
    // The column is upper-cased in SQL and the value here, so the match ignores case. "ab1" binds
    // "AB1" and uses STARTING WITH, while "ab%1" binds "AB%1" and uses LIKE, where the user's % is
    // the wildcard. The three-argument arg() fills all places in one pass, so a % inside a
    // replacement is not taken for a place mark.
    const QString upper = code.toUpper();
    params << TFilterParam { param, upper };
    return QStringLiteral("UPPER(%1) %2 %3")
        .arg(column,
            code.contains(QLatin1Char('%')) ? QStringLiteral("LIKE") : QStringLiteral("STARTING WITH"),
            SqlTextParam(param, upper));
}

// One search text is compared with all three name columns. A single arg() call replaces each %1,
// so the same parameter ART_NIMI stands three times in the SQL but is added to params once.
QString articleNameCondition(const QString &name, QList<TFilterParam> &params)
{
    params << TFilterParam { QStringLiteral("ART_NIMI"), name };
    const QString p = SqlTextParam(QStringLiteral("ART_NIMI"), name);
    return QStringLiteral("(ARTIKKEL.NIMI CONTAINING %1 OR ARTIKKEL.NIMI_2 CONTAINING %1 OR ARTIKKEL.NIMI_3 "
                          "CONTAINING %1)")
        .arg(p);
}

// A warehouse filter holds an id; anything else is refused in words.
int warehouseId(const QString &text)
{
    // Blanks around the number are accepted, so " 12 " gives 12, but "12a" and an empty text both
    // throw. Callers therefore test for an empty field first and treat it as no filter.
    bool ok = false;
    const int id = text.trimmed().toInt(&ok);
    if (!ok) throw EAppError(_(QStringLiteral("Lao kood peab olema number: ")) + text.trimmed());
    return id;
}

// Binds by name, not by position, so the list may be in another order than the SQL. Each name in
// it has to occur in the statement built together with it.
void bindAll(db::Query &query, const QList<TFilterParam> &params)
{
    for (const TFilterParam &p : params)
        query.ParamByName(p.name).setValue(p.value);
}

// Makes the label and the button edit as children of the search area, which owns them, and hands
// the label back through the reference. The list is the context object of the connection, so the
// signal is disconnected when the list goes away. Attaching the button's action is left to the
// caller.
TEditBtn *searchButtonEdit(TfmListBaas &list, QWidget *area, QLabel *&label, const QString &caption,
    const char *labelName, const char *editName)
{
    label = new QLabel(caption, area);
    label->setObjectName(QLatin1String(labelName));
    auto *edit = new TEditBtn(area);
    edit->setObjectName(QLatin1String(editName));
    label->setBuddy(edit);
    area->layout()->addWidget(label);
    area->layout()->addWidget(edit);
    QObject::connect(edit, &QLineEdit::textChanged, &list, [&list, edit] { list.SearchChanged(edit); });
    return edit;
}

// The finder's chooser of the kind on the edit's text: the chosen key
// replaces the text, its name becomes the hint.
void chooseInto(TEditBtn *edit, int kind, db::Transaction *transaction, int context = 0)
{
    if (!dmOtsija) return;
    // The context narrows the choice for kinds that depend on another field; it goes in through
    // intKey, a local, so the caller's own value stays as it was.
    int intKey = context;
    QString name, e1, e2, e3;
    const QString key = dmOtsija->FindByKind(
        kind, edit->text(), transaction, intKey, name, true, false, e1, e2, e3, nullptr, QString());
    // An empty key means nothing was chosen: the typed text and the hint stay. Otherwise setText
    // fires textChanged, and the list learns of the new value the same way as from typing.
    if (key.isEmpty()) return;
    edit->setText(key);
    edit->setToolTip(name);
}

} // namespace

// --- TfmArtLaduKogused ----------------------------------------------------------------------

TfmArtLaduKogused::TfmArtLaduKogused(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmArtLaduKogused::TfmArtLaduKogused(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

TEditBtn *TfmArtLaduKogused::addButtonEdit(
    QLabel *&label, const QString &caption, const char *labelName, const char *editName, int kind)
{
    TEditBtn *edit = searchButtonEdit(*this, SearchArea(), label, caption, labelName, editName);
    edit->setMaximumWidth(90);
    // The action runs long after this method has returned, so edit and kind are captured by value.
    // Guarded wraps the whole choice.
    edit->OnBtnClick = [this, edit, kind](QObject *) {
        Guarded([&] {
            int context = 0;
            // Kind 11 is the subgroup field, whose choice depends on the group. The group is read
            // at the click, not when the field is made, so the latest text counts; an empty or
            // non-numeric group gives context 0.
            if (kind == 11) context = edArtGrupp->text().trimmed().toInt();
            chooseInto(edit, kind, GetTransaction(), context);
        });
    };
    return edit;
}

// Shared by both constructors. The search fields have to exist before the dataset is set and the
// buttons are updated, and the language pass comes last so that it finds the finished set of
// controls.
void TfmArtLaduKogused::build()
{
    setObjectName(QStringLiteral("fmArtLaduKogused"));
    setWindowTitle(_(QStringLiteral("Artikkel-Ladu kogused")));
    edArtKood = registers::AddSearchEdit(
        *this, SearchArea(), Label1, _(QStringLiteral("Art.kood:")), "Label1", "edArtKood");
    edArtNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Art.nimi:")), "Label2", "edArtNimi");
    edArtGrupp = addButtonEdit(Label3, _(QStringLiteral("Art.grupp:")), "Label3", "edArtGrupp", 10);
    edArtAllGrupp = addButtonEdit(Label4, _(QStringLiteral("Art.allgrupp:")), "Label4", "edArtAllGrupp", 11);
    edOmaLadu = addButtonEdit(Label5, _(QStringLiteral("Ladu:")), "Label5", "edOmaLadu", 8);
    edMinKogus = registers::AddSearchEdit(
        *this, SearchArea(), Label6, _(QStringLiteral("Min.kogus:")), "Label6", "edMinKogus");
    edOstuKogus = registers::AddSearchEdit(
        *this, SearchArea(), Label7, _(QStringLiteral("Ostukogus:")), "Label7", "edOstuKogus");
    for (QLineEdit *e : { edMinKogus, edOstuKogus })
        e->setMaximumWidth(70);

    // The cast is unchecked: Panel2 has to carry a QHBoxLayout, as the buttons are inserted at a
    // position, which the plain QLayout interface does not offer.
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    // The button member is a reference, so the loop below fills the class's own pointers and not
    // copies in the table.
    const struct {
        QPushButton *&button;
        const char *caption;
        const char *name;
        void (TfmArtLaduKogused::*handler)();
    } buttons[] = {
        { btKustutaKoik, "Kustuta kõik", "btKustutaKoik", &TfmArtLaduKogused::btKustutaKoikClick },
        { btMuudaKoik, "Muuda kõik", "btMuudaKoik", &TfmArtLaduKogused::btMuudaKoikClick },
        { btLisaMitu, "Lisa mitu", "btLisaMitu", &TfmArtLaduKogused::btLisaMituClick },
    };
    // The new buttons follow btMuuda in the order of the table, since the position grows with each
    // insert. If btMuuda were not in the layout, indexOf would give -1 and they would start at
    // position 0.
    int at = bottom->indexOf(btMuuda) + 1;
    for (const auto &b : buttons) {
        b.button = new QPushButton(_(qtyUtf8(b.caption)), Panel2);
        b.button->setObjectName(QLatin1String(b.name));
        b.button->setAutoDefault(false);
        bottom->insertWidget(at++, b.button);
        // The table dies at the end of build(), while the click comes later, so the lambda takes a
        // copy of the member pointer and not a reference to the table row.
        auto handler = b.handler;
        connect(
            b.button, &QPushButton::clicked, this, [this, handler] { Guarded([&] { (this->*handler)(); }); });
    }
    SetDataSet(&ArticleMasterData().Warehouses->quArtLaduKogused);
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Turns the register into the list of one article; an empty code leaves it as it is. The members
// are set before UpdateButtons and RunQuery because both act on the single-article mode, and
// ClearSearch comes before the code is put into its field, or it would wipe it. The search panel
// is hidden, as the article is no longer the user's to choose.
void TfmArtLaduKogused::SetArticle(const QString &code, const QString &name, const QString &unit)
{
    if (code.isEmpty()) return;
    m_article = code;
    m_articleName = name;
    m_articleUnit = unit;
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + code + QStringLiteral(" - ") + name);
    UpdateButtons();
    ClearSearch();
    edArtKood->setText(code);
    Panel1->hide();
    RunQuery(false);
}

void TfmArtLaduKogused::BuildQuery(QStringList &sqlLines)
{
    // The parameters belong to one statement. Leftovers of the previous search would name
    // parameters that the new SQL may not have.
    m_params.clear();
    // An inner join takes the article, so a quantity row without its article is not listed, while
    // the left join keeps a row whose warehouse is not found and leaves its name null. "where 1 =
    // 1" lets each condition that follows start with AND, whichever is first.
    sqlLines << QStringLiteral(
        "select ART_LADU_KOGUS.ART_LADU_KOGUS_ID, ART_LADU_KOGUS.ART_ID, ARTIKKEL.NIMI as ART_NIMI, "
        "ARTIKKEL.YHIK, ART_LADU_KOGUS.OMA_LADU_ID, OMA_LADU.NIMI as OMA_LADU_NIMI, "
        "ART_LADU_KOGUS.MIN_KOGUS, "
        "ART_LADU_KOGUS.OSTU_KOGUS, ART_LADU_KOGUS.MADE, ART_LADU_KOGUS.MADE_BY")
             << QStringLiteral("from ART_LADU_KOGUS")
             << QStringLiteral("join ARTIKKEL on ARTIKKEL.ART_ID = ART_LADU_KOGUS.ART_ID")
             << QStringLiteral("left join OMA_LADU on OMA_LADU.OMA_LADU_ID = ART_LADU_KOGUS.OMA_LADU_ID")
             << QStringLiteral("where 1 = 1");
    const auto add = [&sqlLines](const QString &condition) {
        if (!condition.isEmpty()) sqlLines << QStringLiteral("AND ") + condition;
    };
    const QString name = edArtNimi->text().trimmed();
    if (!name.isEmpty()) add(articleNameCondition(name, m_params));

    // In single-article mode the code comes from m_article and not from the field, so the
    // condition does not depend on the text in the hidden panel.
    const QString code = SingleArticle() ? m_article : edArtKood->text();
    // Three cases: a fixed article or a filter expression goes through the filter parser, other
    // text searches by the start of the code, and blank text adds no condition.
    if (SingleArticle() || IsFilterExpression(code)) {
        const QString condition = FilterTextToParamSQL(
            code, QStringLiteral("ARTIKKEL.ART_ID"), true, fvkText, true, QStringLiteral("KOOD"), m_params);
        if (!condition.isEmpty()) add(bracketed(condition));
    } else if (!code.trimmed().isEmpty()) {
        add(codeStartCondition(
            QStringLiteral("ARTIKKEL.ART_ID"), code.trimmed(), QStringLiteral("KOOD"), m_params));
    }
    // Each field has its own parameter prefix, as all of them end up in one statement and one
    // m_params. The coalesce makes a missing quantity count as 0, so a filter that accepts 0 also
    // finds rows where nothing was entered.
    const struct {
        QLineEdit *edit;
        const char *expression;
        int kind;
        const char *prefix;
    } filters[] = {
        { edArtGrupp, "ARTIKKEL.ART_G_ID", fvkInteger, "GRUPP" },
        { edArtAllGrupp, "ARTIKKEL.ART_SUB_ID", fvkInteger, "ALLGRUPP" },
        { edOstuKogus, "coalesce(ART_LADU_KOGUS.OSTU_KOGUS, 0)", fvkReal, "OSTUKOGUS" },
        { edMinKogus, "coalesce(ART_LADU_KOGUS.MIN_KOGUS, 0)", fvkReal, "MINKOGUS" },
    };
    for (const auto &f : filters) {
        const QString condition = FilterTextToParamSQL(f.edit->text(), QLatin1String(f.expression), false,
            f.kind, false, QLatin1String(f.prefix), m_params);
        if (!condition.isEmpty()) add(bracketed(condition));
        if (f.edit == edArtAllGrupp) {
            // The warehouse between the groups and the quantities, as typed.
            const QString warehouse = edOmaLadu->text().trimmed();
            if (!warehouse.isEmpty()) {
                // The warehouse is bound as an integer: "3" adds "AND ART_LADU_KOGUS.OMA_LADU_ID =
                // :OMA_LADU" with 3. Text that is no number throws here, so BuildQuery does not
                // finish the statement.
                m_params << TFilterParam { QStringLiteral("OMA_LADU"), warehouseId(warehouse) };
                add(QStringLiteral("ART_LADU_KOGUS.OMA_LADU_ID = :OMA_LADU"));
            }
        }
    }
    sqlLines << QStringLiteral("ORDER BY ART_LADU_KOGUS.ART_ID, ART_LADU_KOGUS.OMA_LADU_ID");
}

void TfmArtLaduKogused::SetQueryParams(db::Query &query)
{
    bindAll(query, m_params);
}

void TfmArtLaduKogused::AfterRunQuery()
{
    TfmLaduListBaas::AfterRunQuery();
    // Quantities with all their decimals and their thousands apart: a
    // minimum of 0,5 kg must not read as a whole unit, nor 1000 as 100.
    if (db::DataSet *ds = GetDataSet(); ds && ds->Active())
        for (const char *name : { "MIN_KOGUS", "OSTU_KOGUS" })
            if (db::Field *f = ds->FindField(QLatin1String(name)))
                f->DisplayFormat = QStringLiteral("#,##0.0000");
}

void TfmArtLaduKogused::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    // The sum is kept for one article only. In the full register MinQuantitySum stays untouched,
    // as adding up quantities of different articles would mean nothing.
    if (!SingleArticle()) return;
    MinQuantitySum = 0;
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    // The loop runs to RecordCount, so the rest of the rows are fetched first. Minimums of 2 and
    // 3.5 in two warehouses give 5.5; a value that does not convert to a number adds 0.
    ds->FetchAll();
    const int column = ds->FieldByName(QStringLiteral("MIN_KOGUS"))->Index();
    for (int row = 0; row < ds->RecordCount(); ++row)
        MinQuantitySum += ds->valueAt(row, column).toDouble();
}

void TfmArtLaduKogused::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    const struct {
        QLineEdit *edit;
        const char *key;
    } saved[] = {
        { edArtKood, "ART_ID" },
        { edArtNimi, "ART_NIMI" },
        { edArtGrupp, "ART_GRUPP" },
        { edArtAllGrupp, "ART_ALLGRUPP" },
        { edOmaLadu, "OMA_LADU" },
        { edMinKogus, "MIN_KOGUS" },
        { edOstuKogus, "OSTU_KOGUS" },
    };
    for (const auto &s : saved)
        AddSaveControl(s.edit, QLatin1String(s.key), QString());
}

// Runs while the form is still being built too, hence the null tests. The order matters: the
// general rule may enable btLisaMitu, and the single-article mode then takes it away again, since
// adding many articles makes no sense there.
void TfmArtLaduKogused::UpdateButtons()
{
    TfmLaduListBaas::UpdateButtons();
    const bool writable = ReadOnlyMode == 0;
    for (QPushButton *b : { btKustutaKoik, btMuudaKoik, btLisaMitu })
        if (b) b->setEnabled(writable);
    if (btLisaMitu && SingleArticle()) btLisaMitu->setEnabled(false);
}

int TfmArtLaduKogused::EditRecord()
{
    // In a read-only list the card is not opened at all, and 0 is returned.
    if (ReadOnlyMode != 0) return 0;
    return TfmLaduListBaas::EditRecord();
}

// The warehouse to propose for a new row, from the user's settings; 0 means none. It is 0 when the
// setting is missing, not a number or not positive, and also when the list already has a row for
// it. With 3 in the settings, rows for 1 and 2 give 3, while rows for 1 and 3 give 0.
int TfmArtLaduKogused::DefaultWarehouse() const
{
    if (!fmEelistused || !fmEelistused->edLadu) return 0;
    bool ok = false;
    const int id = fmEelistused->edLadu->text().trimmed().toInt(&ok);
    if (!ok || id <= 0) return 0;
    db::DataSet *ds = GetDataSet();
    if (ds && ds->Active()) {
        ds->FetchAll();
        const int column = ds->FieldByName(QStringLiteral("OMA_LADU_ID"))->Index();
        for (int row = 0; row < ds->RecordCount(); ++row)
            if (ds->valueAt(row, column).toInt() == id) return 0;
    }
    return id;
}

// The proposal reaches PrepareEditForm through m_proposedWarehouse, which has to be set before the
// base opens the card. It is cleared on both ways out, or a card opened later for an existing row
// would take it for its own.
void TfmArtLaduKogused::AddRecord()
{
    m_proposedWarehouse = SingleArticle() ? DefaultWarehouse() : 0;
    try {
        TfmLaduListBaas::AddRecord();
    } catch (...) {
        m_proposedWarehouse = 0;
        throw;
    }
    m_proposedWarehouse = 0;
}

TfmListTransBaas::EditFormClass TfmArtLaduKogused::GetEditFormClass()
{
    // The dialog is made when the returned function is called, and it takes the list's dataset as
    // it is at that moment.
    return [this] { return new TfmArtLaduKogusEdit(this, GetDataSet()); };
}

void TfmArtLaduKogused::PrepareEditForm(QDialog *form)
{
    TfmLaduListBaas::PrepareEditForm(form);
    db::DataSet *ds = GetDataSet();
    auto *edit = qobject_cast<TfmArtLaduKogusEdit *>(form);
    if (!SingleArticle() || !ds || !edit) return;
    // A new row alone is filled in; an existing one keeps its stored values. The name and unit are
    // written beside the code because the card shows them from the same row.
    if (ds->State() == db::DataSetState::Insert) {
        ds->FieldByName(QStringLiteral("ART_ID"))->setAsString(m_article);
        ds->FieldByName(QStringLiteral("ART_NIMI"))->setAsString(m_articleName);
        ds->FieldByName(QStringLiteral("YHIK"))->setAsString(m_articleUnit);
        if (m_proposedWarehouse > 0) {
            ds->FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(m_proposedWarehouse);
            QString warehouseName;
            if (dmOtsija && GetTransaction()) {
                TdmOtsija::TOmaLaduWanted wanted;
                // GetOmaLaduData writes the name through this pointer, so warehouseName has to
                // outlive the call. Without the finder or a transaction the id is still set and
                // the name is written empty.
                wanted.name = &warehouseName;
                dmOtsija->GetOmaLaduData(m_proposedWarehouse, *GetTransaction(), wanted);
            }
            ds->FieldByName(QStringLiteral("OMA_LADU_NIMI"))->setAsString(warehouseName);
        }
    }
    // The article is fixed for new and existing rows alike, so its fields are closed in both
    // cases. With the warehouse proposed too, the minimum quantity is the first thing left to
    // type.
    edit->edArtKood->setEnabled(false);
    edit->edArtNimi->setEnabled(false);
    if (m_proposedWarehouse > 0) edit->edMinKogus->setFocus();
    m_proposedWarehouse = 0;
}

// On cancel the caller's quantities stay unchanged and false is returned, which the callers take
// as the end of the whole action.
bool TfmArtLaduKogused::AskQuantities(TArtLaduQuantities &quantities)
{
    TfmArtLaduKysiKogused dialog(this);
    if (ui::execModal(&dialog) != ui::mrOk) return false;
    quantities = dialog.Quantities();
    return true;
}

// Deletes the rows of the last search, not the whole table. The rest is fetched first, so rows not
// yet scrolled to go as well. The commit comes once after the loop: if a delete throws, it is not
// reached.
void TfmArtLaduKogused::DeleteAllShown()
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    ds->FetchAll();
    ds->First();
    while (!ds->IsEmpty())
        ds->Delete();
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
}

// Writes the given quantities into the current row; the caller commits. With overwrite off only
// null fields are filled, and a stored 0 counts as filled. Take a row with no minimum and a
// purchase quantity of 10, and given values 2 and 5: overwrite off leaves 2 and 10, overwrite on
// leaves 2 and 5.
void TfmArtLaduKogused::SetRowQuantities(const TArtLaduQuantities &quantities, bool overwrite)
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    bool changed = false;
    const auto write = [&](bool given, const char *column, double value) {
        if (!given) return;
        db::Field *f = ds->FieldByName(QLatin1String(column));
        if (!overwrite && !f->IsNull()) return;
        // The row goes into edit state at the first real change, and Post below depends on
        // changed, so a row with nothing to write is neither edited nor posted.
        if (!ds->Editing()) ds->Edit();
        f->setAsFloat(value);
        changed = true;
    };
    write(quantities.hasMin, "MIN_KOGUS", quantities.min);
    write(quantities.hasPurchase, "OSTU_KOGUS", quantities.purchase);
    if (changed) ds->Post();
}

void TfmArtLaduKogused::AddOrFillRow(
    int warehouse, const QString &code, const QString &name, const TArtLaduQuantities &q)
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    // The search is by article alone, so the list has to be limited to this warehouse beforehand,
    // as btLisaMituClick does. An article that already has a row gets its empty quantities filled
    // and keeps the others, and no second row is made.
    if (ds->Locate(QStringLiteral("ART_ID"), code)) {
        SetRowQuantities(q, false);
        return;
    }
    ds->Append();
    ds->FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(warehouse);
    ds->FieldByName(QStringLiteral("ART_ID"))->setAsString(code);
    ds->FieldByName(QStringLiteral("ART_NIMI"))->setAsString(name);
    // A quantity that was not given is not set, so it does not turn into an entered 0.
    if (q.hasMin) ds->FieldByName(QStringLiteral("MIN_KOGUS"))->setAsFloat(q.min);
    if (q.hasPurchase) ds->FieldByName(QStringLiteral("OSTU_KOGUS"))->setAsFloat(q.purchase);
    ds->Post();
}

void TfmArtLaduKogused::btKustutaKoikClick()
{
    // The default answer is No, so a hasty Enter deletes nothing.
    if (ui::messageBox(ui::mtConfirmation, windowTitle(),
            _(qtyUtf8("Kas soovite tõesti kõiki nimekirjas nähtavaid kirjeid kustutada ?")), ui::mbYesNo,
            ui::mbNo)
        != ui::mrYes)
        return;
    TMyHourGlass wait;
    DeleteAllShown();
}

void TfmArtLaduKogused::btMuudaKoikClick()
{
    // The quantities are asked once and written over those of each listed row; a field left empty
    // in the dialog leaves its column alone. The commit here waits until the loop has gone through
    // all rows.
    TArtLaduQuantities q;
    if (!AskQuantities(q)) return;
    TMyHourGlass wait;
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    ds->FetchAll();
    for (int row = 0; row < ds->RecordCount(); ++row) {
        ds->setRecNo(row);
        SetRowQuantities(q, true);
    }
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
}

// Collects the articles to add and returns false when the action should stop. If the
// ChooseArticles callback is set, it answers instead of the dialog.
bool TfmArtLaduKogused::chooseArticles(int warehouse, QList<TChosenArticle> &chosen)
{
    if (ChooseArticles) return ChooseArticles(warehouse, chosen);
    std::unique_ptr<TfmArtiklidLisaLaduKog> chooser(TfmListBaas::NewList<TfmArtiklidLisaLaduKog>(this));
    // The chooser works in the list's own transaction, so it also sees rows posted there but not
    // yet committed.
    chooser->SetTransaction(GetTransaction());
    chooser->SetReadOnly(1);
    // Warehouse and "pole" together make the chooser show articles that have no row for this
    // warehouse yet. Both are set before RunQuery, which reads them through AddConditions.
    chooser->edOmaLadu->setText(QString::number(warehouse));
    chooser->cbOmaLaduNot->setChecked(true);
    chooser->RunQuery(false);
    const int result = ui::execModal(chooser.get());
    // OK takes the one article that StoreSelection left in ResultCode and ResultName. An empty
    // code gives false, so the caller drops the entry just added to chosen.
    if (result == ui::mrOk) {
        chosen << TChosenArticle { chooser->ResultCode, chooser->ResultName };
        return !chooser->ResultCode.isEmpty();
    }
    // Any result other than OK and ResultAll counts as cancelled. For ResultAll the whole search
    // result is fetched and taken, not just the rows loaded so far.
    if (result != TfmArtiklidLisaLaduKog::ResultAll) return false;
    db::DataSet &ds = *chooser->GetDataSet();
    if (!ds.Active()) return false;
    ds.FetchAll();
    const int code = ds.FieldByName(QStringLiteral("ART_ID"))->Index();
    const int name = ds.FieldByName(QStringLiteral("NIMI"))->Index();
    for (int row = 0; row < ds.RecordCount(); ++row)
        chosen << TChosenArticle { ds.valueAt(row, code).toString().trimmed(),
            ds.valueAt(row, name).toString() };
    return true;
}

void TfmArtLaduKogused::btLisaMituClick()
{
    const QString warehouseText = edOmaLadu->text().trimmed();
    if (warehouseText.isEmpty()) {
        edOmaLadu->setFocus();
        ui::ShowMessage(_(qtyUtf8("Ladu määramata")));
        return;
    }
    // Checked before the dialogs open, so a bad warehouse stops the action before the user has
    // chosen anything.
    const int warehouse = warehouseId(warehouseText);
    QList<TChosenArticle> chosen;
    if (!chooseArticles(warehouse, chosen) || chosen.isEmpty()) return;
    TArtLaduQuantities q;
    if (!AskQuantities(q)) return;
    // The other search fields are emptied and the list is run again for the warehouse alone,
    // because AddOrFillRow decides by the rows in the list. With a name filter still on, an
    // article's existing row could be out of sight and would be added a second time. The warehouse
    // text was saved above, as ClearSearch empties its field too.
    ClearSearch();
    edOmaLadu->setText(warehouseText);
    RunQuery(true);
    TMyHourGlass wait;
    for (const TChosenArticle &article : chosen)
        AddOrFillRow(warehouse, article.code, article.name, q);
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
}

// --- TfmArtLaduKogusEdit --------------------------------------------------------------------

TfmArtLaduKogusEdit::TfmArtLaduKogusEdit(QWidget *owner, db::DataSet *rows)
    : TfmSimpleEditBaas(owner, rows)
{
    setObjectName(QStringLiteral("fmArtLaduKogusEdit"));
    setWindowTitle(_(QStringLiteral("Artikkel-Ladu kogus")));
    auto *layout = new QFormLayout(Panel1);
    // Binds one editor to a column of the row and adds it with its label. The object name comes
    // from the column, such as "edMIN_KOGUS", not from the member's name. Taking auto keeps the
    // editor's own type in the return value, so plain and button edits share the helper.
    const auto bind = [&](auto *edit, const char *caption, const char *field) {
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        edit->setDataSource(rows);
        edit->setDataField(QLatin1String(field));
        auto *label = new QLabel(_(qtyUtf8(caption)), Panel1);
        label->setBuddy(edit);
        layout->addRow(label, edit);
        return edit;
    };
    edArtKood = bind(new TDBEdit(Panel1), "ArtKood", "ART_ID");
    edArtNimi = bind(new TDBEditBtn(Panel1), "Artikli nimi", "ART_NIMI");
    edArtNimi->setMinimumWidth(300);
    edOmaLaduNimi = bind(new TDBEditBtn(Panel1), "Ladu", "OMA_LADU_NIMI");
    edMinKogus = bind(new TDBEdit(Panel1), "Min.kogus", "MIN_KOGUS");
    edOstuKogus = bind(new TDBEdit(Panel1), "Ostukogus", "OSTU_KOGUS");
    for (TDBEditBtn *edit : { edArtNimi, edOmaLaduNimi }) {
        const QString field = edit->DataField();
        // The field is looked up by name at each click, and nothing happens without a data source,
        // field or finder. Exceptions are shown here because they must not pass out of a slot into
        // Qt's event loop.
        edit->OnBtnClick = [this, edit, field](QObject *) {
            try {
                db::Field *f = MainDataSource ? MainDataSource->FindField(field) : nullptr;
                if (f && dmOtsija) dmOtsija->LookupField(*f, edit->text(), true, nullptr);
            } catch (...) {
                ui::showCurrentException();
            }
        };
    }
    // A stored row is opened for its quantities; the list puts it into edit
    // only when something is typed.
    if (rows && rows->State() != db::DataSetState::Insert)
        edMinKogus->setFocus();
    else
        edArtKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmArtLaduKysiKogused ------------------------------------------------------------------

TfmArtLaduKysiKogused::TfmArtLaduKysiKogused(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmArtLaduKysiKogused"));
    setWindowTitle(_(QStringLiteral("Artikkel-Ladu kogused")));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);
    edMinKogus = new QLineEdit(this);
    edMinKogus->setObjectName(QStringLiteral("edMinKogus"));
    form->addRow(_(QStringLiteral("Min.kogus")), edMinKogus);
    edOstuKogus = new QLineEdit(this);
    edOstuKogus->setObjectName(QStringLiteral("edOstuKogus"));
    form->addRow(_(QStringLiteral("Ostukogus")), edOstuKogus);
    auto *buttons = new QHBoxLayout;
    column->addLayout(buttons);
    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(_(QStringLiteral("&Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    // OK does not accept the dialog directly: btOkClick does so after both texts have been read.
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmArtLaduKysiKogused::btOkClick()
{
    // The values are gathered in a local and reach m_quantities only when both fields are good, so
    // a bad second field does not leave half a result.
    TArtLaduQuantities q;
    // given and value are references into q, so the loop fills q directly.
    const struct {
        QLineEdit *edit;
        bool &given;
        double &value;
    } fields[] = { { edMinKogus, q.hasMin, q.min }, { edOstuKogus, q.hasPurchase, q.purchase } };
    for (const auto &f : fields) {
        const QString text = f.edit->text().trimmed();
        // An empty field means "not given", which is different from a typed 0: 0 is given and will
        // be written to the rows.
        if (text.isEmpty()) continue;
        // A text that is no number stops here, and the dialog stays open.
        f.value = StrToFloatChecked(TdmLaduMainData::NormalizeDecimalText(text));
        f.given = true;
        // The field is rewritten with the value as it was understood, up to 15 significant digits
        // and without trailing zeros: 2.50 comes back as 2.5.
        f.edit->setText(QString::number(f.value, 'g', 15));
    }
    m_quantities = q;
    accept();
}

// --- TfmArtiklidLisaLaduKog ----------------------------------------------------------------

TfmArtiklidLisaLaduKog::TfmArtiklidLisaLaduKog(QWidget *owner)
    : TfmArtiklidList(owner)
{
    setObjectName(QStringLiteral("fmArtiklidLisaLaduKog"));
    setWindowTitle(_(QStringLiteral("Artikli(te) valik")));
    // The shared panel flag stays the register's.
    panArtVarFilter->hide();
    btVeel->hide();
    edOmaLadu = searchButtonEdit(*this, SearchArea(), Label4,
        _(QStringLiteral("Artikkel selle lao koguste tabelis:")), "Label4", "edOmaLadu");
    edOmaLadu->setMaximumWidth(70);
    edOmaLadu->OnBtnClick
        = [this](QObject *) { Guarded([this] { chooseInto(edOmaLadu, 8, GetTransaction()); }); };
    cbOmaLaduNot = new QCheckBox(_(QStringLiteral("pole")), SearchArea());
    cbOmaLaduNot->setObjectName(QStringLiteral("cbOmaLaduNot"));
    SearchArea()->layout()->addWidget(cbOmaLaduNot);
    connect(cbOmaLaduNot, &QCheckBox::toggled, this, [this] { SearchChanged(cbOmaLaduNot); });
    edBaasHind = registers::AddSearchEdit(
        *this, SearchArea(), Label5, _(QStringLiteral("Baashind:")), "Label5", "edBaasHind");
    edYhik = registers::AddSearchEdit(*this, SearchArea(), Label6, _(qtyUtf8("Ühik:")), "Label6", "edYhik");
    edCN8Kood
        = searchButtonEdit(*this, SearchArea(), Label7, _(QStringLiteral("KN:")), "Label7", "edCN8Kood");
    edCN8Kood->setToolTip(_(QStringLiteral("Artikli KN-kood")));
    edCN8Kood->OnBtnClick
        = [this](QObject *) { Guarded([this] { chooseInto(edCN8Kood, 19, GetTransaction()); }); };
    btLisaKoik = new QPushButton(_(qtyUtf8("Lisa kõik")), Panel2);
    btLisaKoik->setObjectName(QStringLiteral("btLisaKoik"));
    btLisaKoik->setAutoDefault(false);
    static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(0, btLisaKoik);
    // Closes the chooser with its own result code, which chooseArticles reads as "take all rows
    // found" instead of the current one.
    connect(btLisaKoik, &QPushButton::clicked, this, [this] { SetModalResult(ResultAll); });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

QStringList TfmArtiklidLisaLaduKog::GridColumns() const
{
    return { QStringLiteral("ART_ID"), QStringLiteral("NIMI"), QStringLiteral("YHIK"),
        QStringLiteral("BAASHIND"), QStringLiteral("BAASHIND_KM"), QStringLiteral("ON_AKTIIVNE"),
        QStringLiteral("ART_G_NIMI"), QStringLiteral("PART_NIMI"), QStringLiteral("JOON_KOOD"),
        QStringLiteral("VIIMANE_OSTU_SOETUS") };
}

void TfmArtiklidLisaLaduKog::UpdateButtons()
{
    TfmArtiklidList::UpdateButtons();
    // A chooser: nothing is added, changed or deleted here.
    for (QPushButton *b : { btLias, btKustuta, btMuuda })
        if (b) b->hide();
}

void TfmArtiklidLisaLaduKog::RegisterSortSettings()
{
    TfmArtiklidList::RegisterSortSettings();
    AddSaveControl(edOmaLadu, QStringLiteral("OMA_LADU"), QString());
    AddSaveControl(edBaasHind, QStringLiteral("BAASHIND"), QString());
    AddSaveControl(edYhik, QStringLiteral("YHIK"), QString());
    AddSaveControl(edCN8Kood, QStringLiteral("CN8KOOD"), QString());
}

void TfmArtiklidLisaLaduKog::AddConditions(
    const QString &source, const std::function<void(const QString &)> &add)
{
    const QString s = source + QLatin1Char('.');
    // Applied at each search whatever is typed: both flags have to be 1, so inactive articles are
    // not offered here.
    add(s + QStringLiteral("ON_AKTIIVNE=1 and ") + s + QStringLiteral("LADUSTATUD=1"));
    const QString price = edBaasHind->text().trimmed();
    if (!price.isEmpty()) {
        // The filter parser needs a list to append to, and the base class keeps its own private,
        // so the values are collected here and passed on one by one through bind().
        QList<TFilterParam> params;
        add(bracketed(FilterTextToParamSQL(
            price, s + QStringLiteral("BAASHIND"), false, fvkReal, false, QStringLiteral("HIND"), params)));
        for (const TFilterParam &p : params)
            bind(p.name, p.value);
    }
    const QString unit = edYhik->text().trimmed();
    if (!unit.isEmpty()) {
        const QString collate = GetCollateClause(GetDataSet());
        // Both sides are upper-cased, so "kg" also finds "KG"; a collation, when there is one, is
        // put on the column. The value is bound separately below, and the name P_YHIK has to be
        // the same in both places.
        add(QStringLiteral("UPPER(%1YHIK%2) = UPPER(%3)")
                .arg(s, collate.isEmpty() ? QString() : QLatin1Char(' ') + collate,
                    SqlTextParam(QStringLiteral("P_YHIK"), unit)));
        bind(QStringLiteral("P_YHIK"), unit);
    }
    const QString cn8 = edCN8Kood->text().trimmed();
    // bind() does two things in one call: it registers the value and returns the parameter's text
    // for the SQL.
    if (!cn8.isEmpty()) add(s + QStringLiteral("CN8 = ") + bind(QStringLiteral("P_CN8"), cn8));
    const QString warehouse = edOmaLadu->text().trimmed();
    // With warehouse 3 and "pole" ticked, the articles without a quantity row for warehouse 3 are
    // found; unticked, those that have one. An empty field drops the condition, and the check box
    // then has no effect.
    if (!warehouse.isEmpty())
        add(QStringLiteral("%1ART_ID %2 (select LK.ART_ID from ART_LADU_KOGUS LK where LK.OMA_LADU_ID = %3)")
                .arg(s, cbOmaLaduNot->isChecked() ? QStringLiteral("NOT IN") : QStringLiteral("IN"),
                    bind(QStringLiteral("P_OMA_LADU"), warehouseId(warehouse))));
}

void TfmArtiklidLisaLaduKog::StoreSelection()
{
    TfmArtiklidList::StoreSelection();
    db::DataSet *ds = GetDataSet();
    // With no current row the results stay as the base class left them. The code is trimmed, as in
    // the "take all" branch of chooseArticles, so both ways give the same form of code.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString();
}

void ShowArtLaduKogused(int readOnly)
{
    // Does nothing while the master data module does not exist, as the list runs in that module's
    // transaction.
    if (!dmLaduMainData) return;
    ShowListForm<TfmArtLaduKogused>(&dmLaduMainData->Main->trBaasAndmed, true, readOnly, true, true);
}
