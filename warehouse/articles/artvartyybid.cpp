/*
 * Runs the list of article extra-property types, which is also the chooser of a type for one
 * article, and the edit form of a single type. BuildQuery writes the SQL and records the mode and
 * name it used; SetQueryParams and AfterRunQuery go by those records, so they count on BuildQuery
 * having run first. AcceptSelection lets a choice through only after its check of the required
 * mark, and StoreSelection copies the row into the result members. The edit form works on the
 * list's own dataset and on two detail queries of the shared data module.
 */
#include "warehouse/articles/artvartyybid.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/detailgrid.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

// The columns of a type, as the allowed-types select groups them.
const char *const kTypeColumns[]
    = { "ART_VAR_TYYP_ID", "ART_VAR_TYYP_NIMI", "ART_VAR_TYPE", "ART_VAR_DECIMALS", "ART_VAR_TYYP_SELGITUS",
          "ART_VAR_TYYP_NIMI_2", "ART_VAR_TYYP_NIMI_3", "ART_VAR_TYYP_YHIK", "ART_VAR_TYYP_YHIK_2",
          "ART_VAR_TYYP_YHIK_3", "ART_VAR_IS_HIGHLIGHT", "ART_VAR_IS_SEARCHABLE", "ART_VAR_TYYP_LUBA_MITU" };

// The same text serves as select list and as group by list, so a column added to kTypeColumns
// reaches both, as SQL demands of columns outside an aggregate. The table prefix is needed because
// ART_VAR_USE has an ART_VAR_TYYP_ID too.
QString qualifiedTypeColumns()
{
    QStringList columns;
    for (const char *c : kTypeColumns)
        columns << QStringLiteral("ART_VAR_TYYBID.") + QLatin1String(c);
    return columns.join(QStringLiteral(", "));
}

// Throws instead of returning null, so callers use the result without a test and a form cannot be
// built without the module.
TdmLaduMainData &laduData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Laoandmete moodul puudub")));
    return *dmLaduMainData;
}

// Remembered for the program run and given to the next type form.
struct {
    // -1 stands for no form closed yet; the next form then stays on its first page. The default
    // QSize is invalid in the same sense.
    int tab = -1;
    QSize size;
} gTypeForm;

} // namespace

// --- TfmArtVarTyybid -------------------------------------------------------------------------

TfmArtVarTyybid::TfmArtVarTyybid(QWidget *owner)
    : TfmLaduListBaas(owner)
{
    build();
}

TfmArtVarTyybid::TfmArtVarTyybid(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmLaduListBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmArtVarTyybid::build()
{
    setObjectName(QStringLiteral("fmArtVarTyybid"));
    setWindowTitle(_(QStringLiteral("Artikli lisaomaduste tüübid")));
    edKood
        = registers::AddSearchEdit(*this, SearchArea(), lbKood, _(QStringLiteral("ID:")), "lbKood", "edKood");
    edKood->setMaximumWidth(80);
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    cbAinultLubatud = new QCheckBox(_(QStringLiteral("Näita ainult lubatuid")), SearchArea());
    cbAinultLubatud->setObjectName(QStringLiteral("cbAinultLubatud"));
    // Stays hidden until SetTargetArticle gets a code.
    cbAinultLubatud->hide();
    SearchArea()->layout()->addWidget(cbAinultLubatud);
    // toggled also fires on setChecked from code, so SetTargetArticle reports a search change
    // through this same connection.
    connect(cbAinultLubatud, &QCheckBox::toggled, this, [this] { SearchChanged(cbAinultLubatud); });
    // The query belongs to the data module, not to this list, so its SQL and refresh text are
    // replaced by each BuildQuery.
    SetDataSet(&laduData().ArticleProps->quArtVarTyybid);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmArtVarTyybid::SetTargetArticle(const QString &articleCode)
{
    const QString code = articleCode.trimmed();
    // A repeated call with the same code, blanks aside, returns here and so keeps a tick the user
    // has removed.
    if (code == m_targetArticle) return;
    // Stored before the box changes, because toggled runs its handler at once and AllowedOnly
    // reads this code.
    m_targetArticle = code;
    cbAinultLubatud->setVisible(!code.isEmpty());
    cbAinultLubatud->setChecked(!code.isEmpty());
}

bool TfmArtVarTyybid::AllowedOnly() const
{
    return !m_targetArticle.isEmpty() && cbAinultLubatud->isChecked();
}

void TfmArtVarTyybid::BuildQuery(QStringList &sqlLines)
{
    // The mode is fixed here for the whole run. Later steps read m_allowedMode and not the box, so
    // they match the SQL that was built even if the box has changed since.
    m_allowedMode = AllowedOnly();
    QStringList conditions;
    QString groupBy;
    QString select;
    if (m_allowedMode) {
        // Several uses may fit one article, say one by its group with the mark 0 and one by its
        // sub-group with the mark 1. Grouping makes them one row, and MAX gives it the mark 1.
        select = QStringLiteral("select ") + qualifiedTypeColumns()
            + QStringLiteral(", MAX(ART_VAR_USE.ART_VAR_REQUIRED) as ART_VAR_REQUIRED\n"
                             "from ART_VAR_USE, ARTIKKEL, ART_VAR_TYYBID");
        // A null column in a use sets no limit: a use with only ART_G_ID filled fits every article
        // of that group, and one with all three null fits every article.
        conditions
            << QStringLiteral("ARTIKKEL.ART_ID = :P_ART_ID")
            << QStringLiteral("(ART_VAR_USE.ART_G_ID is null or ART_VAR_USE.ART_G_ID = ARTIKKEL.ART_G_ID)")
            << QStringLiteral(
                   "(ART_VAR_USE.ART_SUB_ID is null or ART_VAR_USE.ART_SUB_ID = ARTIKKEL.ART_SUB_ID)")
            << QStringLiteral(
                   "(ART_VAR_USE.BAAS_ART_ID is null or ART_VAR_USE.BAAS_ART_ID = ARTIKKEL.BAAS_ART_ID)")
            << QStringLiteral("ART_VAR_USE.ART_VAR_TYYP_ID = ART_VAR_TYYBID.ART_VAR_TYYP_ID");
        groupBy = QStringLiteral("group by ") + qualifiedTypeColumns();
    } else {
        // The null column keeps both shapes of the select alike, so AfterRunQuery and
        // AcceptSelection find ART_VAR_REQUIRED in either mode.
        select = QStringLiteral("select ") + qualifiedTypeColumns()
            + QStringLiteral(", cast(null as smallint) as ART_VAR_REQUIRED\nfrom ART_VAR_TYYBID");
    }

    // The refresh reads the row again in the same shape.
    QString refresh = select + QStringLiteral("\n")
        + (conditions.isEmpty() ? QStringLiteral("where ")
                                : QStringLiteral("where ") + conditions.join(QStringLiteral("\nand "))
                    + QStringLiteral("\nand "))
        + QStringLiteral("ART_VAR_TYYBID.ART_VAR_TYYP_ID = :ART_VAR_TYYP_ID");
    if (!groupBy.isEmpty()) refresh += QLatin1Char('\n') + groupBy;
    // Set before the search conditions join the list. A row whose name was just edited so that it
    // no longer fits the name search can therefore still be read again by its id.
    if (auto *q = dynamic_cast<db::Query *>(GetDataSet())) q->Update.RefreshSQL = refresh;

    const QString id = edKood->text().trimmed();
    // An id search takes the place of the test for existing values below, so in allowed mode a
    // type the article already has can still be found by its id.
    if (!id.isEmpty()) {
        bool ok = false;
        // The id enters the SQL text as a converted integer and not as typed: "12" gives = 12,
        // while "12a" gives = -1.
        const int number = id.toInt(&ok);
        // A typed id that is no number names no type.
        conditions << QStringLiteral("ART_VAR_TYYBID.ART_VAR_TYYP_ID = %1").arg(ok ? number : -1);
    } else if (m_allowedMode) {
        // A type passes when it allows several values or when the article has no value of it. A
        // null flag makes the first part unknown, so such a type passes only through NOT EXISTS.
        conditions << QStringLiteral(
            "(ART_VAR_TYYBID.ART_VAR_TYYP_LUBA_MITU>0 OR NOT EXISTS(select ART_VAR_VALUE_ID from "
            "ART_VAR_VALUES where ART_VAR_VALUES.ART_ID=ARTIKKEL.ART_ID and "
            "ART_VAR_VALUES.ART_VAR_TYYP_ID=ART_VAR_TYYBID.ART_VAR_TYYP_ID))");
    }
    // Kept in a member because SetQueryParams must bind exactly the text that decided whether the
    // condition was written.
    m_name = edNimi->text().trimmed();
    if (!m_name.isEmpty()) {
        // One parameter serves the names in all three languages, so a single binding is enough and
        // a match in any language finds the type.
        const QString value = SqlTextParam(QStringLiteral("P_NIMI"), m_name);
        conditions << QStringLiteral("(")
                + registers::ContainingCondition(
                    QStringLiteral("ART_VAR_TYYBID.ART_VAR_TYYP_NIMI"), GetDataSet(), value)
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(
                    QStringLiteral("ART_VAR_TYYBID.ART_VAR_TYYP_NIMI_3"), GetDataSet(), value)
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(
                    QStringLiteral("ART_VAR_TYYBID.ART_VAR_TYYP_NIMI_2"), GetDataSet(), value)
                + QStringLiteral(")");
    }
    sqlLines << select;
    registers::AppendConditions(sqlLines, conditions);
    // SQL wants group by after the where conditions and before order by, hence its own step here.
    if (!groupBy.isEmpty()) sqlLines << groupBy;
    // The id settles the order of types with equal names. Both columns are in the group by list,
    // so the clause is valid in either mode.
    sqlLines << QStringLiteral("order by ART_VAR_TYYBID.ART_VAR_TYYP_NIMI, ART_VAR_TYYBID.ART_VAR_TYYP_ID");
}

void TfmArtVarTyybid::SetQueryParams(db::Query &query)
{
    // P_ART_ID occurs only in the SQL of allowed mode, and P_NIMI only when a name was given; each
    // is bound under the condition that wrote it.
    if (m_allowedMode) query.ParamByName(QStringLiteral("P_ART_ID")).setAsString(m_targetArticle);
    if (!m_name.isEmpty()) query.ParamByName(QStringLiteral("P_NIMI")).setAsString(m_name);
}

void TfmArtVarTyybid::AfterRunQuery()
{
    TfmLaduListBaas::AfterRunQuery();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active()) return;
    if (db::Field *required = ds->FindField(QStringLiteral("ART_VAR_REQUIRED"))) {
        // Outside allowed mode the column holds nothing but nulls, so it is hidden.
        required->Visible = m_allowedMode;
        // The grid follows the field's visibility from a reset.
        ds->DisableControls();
        ds->EnableControls();
    }
}

void TfmArtVarTyybid::StoreSelection()
{
    TfmLaduListBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    // With no current row the members set below keep the values they had.
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = db::col::trimmed(*ds, "ART_VAR_TYYP_ID");
    ResultName = db::col::trimmed(*ds, "ART_VAR_TYYP_NIMI");
    ChosenType = db::col::trimmed(*ds, "ART_VAR_TYPE");
    ChosenDecimals = db::col::trimmed(*ds, "ART_VAR_DECIMALS");
    ChosenUnit = db::col::trimmed(*ds, "ART_VAR_TYYP_YHIK");
}

void TfmArtVarTyybid::AcceptSelection()
{
    // For one article only a type with its use (and so its mark) is offered.
    if (!m_targetArticle.isEmpty()) {
        // A closed set, an empty list and a null mark end alike: the base is not called and
        // nothing is accepted. With the box unticked every row has a null mark, so for a target
        // article the full list can be looked through but not chosen from.
        const db::DataSet *ds = GetDataSet();
        const db::Field *required = ds && ds->Active() && !ds->IsEmpty()
            ? ds->FindField(QStringLiteral("ART_VAR_REQUIRED"))
            : nullptr;
        if (!required || required->IsNull()) return;
    }
    TfmLaduListBaas::AcceptSelection();
}

void TfmArtVarTyybid::RegisterSortSettings()
{
    TfmLaduListBaas::RegisterSortSettings();
    AddSaveControl(this, QStringLiteral("FORM"), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

TfmListTransBaas::EditFormClass TfmArtVarTyybid::GetEditFormClass()
{
    // The dataset is asked for when the form is created, not when the factory is returned. The
    // factory holds this list's pointer and must not outlive it.
    return [this] { return new TfmArtVarTyypEdit(this, GetDataSet()); };
}

// --- TfmArtVarTyypEdit -----------------------------------------------------------------------

TfmArtVarTyypEdit::TfmArtVarTyypEdit(QWidget *owner, db::DataSet *types)
    : TfmDataEditForm(owner, types)
{
    setObjectName(QStringLiteral("fmArtVarTyypEdit"));
    setWindowTitle(_(QStringLiteral("Artikli lisaomaduse tüüp")));
    auto *layout = new QVBoxLayout(Panel1);
    auto *top = new QHBoxLayout;
    auto *form = new QFormLayout;
    const auto edit = [&](QFormLayout *into, QWidget *parent, const char *caption, const char *field) {
        auto *e = new TDBEdit(parent);
        // The name comes from the column, for example edART_VAR_TYYP_NIMI_2, so the same caption
        // in both language groups still gives distinct object names.
        e->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        e->setDataSource(MainDataSource);
        e->setDataField(QLatin1String(field));
        auto *label = new QLabel(_(QString::fromUtf8(caption)), parent);
        label->setBuddy(e);
        into->addRow(label, e);
        return e;
    };
    edID = edit(form, Panel1, "ID:", "ART_VAR_TYYP_ID");
    // The id can be neither typed over nor reached with Tab.
    edID->setReadOnly(true);
    edID->setFocusPolicy(Qt::NoFocus);
    edNimi = edit(form, Panel1, "Nimi:", "ART_VAR_TYYP_NIMI");
    edYhik = edit(form, Panel1, "Ühik:", "ART_VAR_TYYP_YHIK");
    edKomakohti = edit(form, Panel1, "Komakohti:", "ART_VAR_DECIMALS");
    // The helper returns only the edit, so the label is fetched from the layout; ApplyTypeRules
    // greys it together with its field.
    lbKomakohti = qobject_cast<QLabel *>(form->labelForField(edKomakohti));
    edSelgitus = edit(form, Panel1, "Selgitus:", "ART_VAR_TYYP_SELGITUS");
    top->addLayout(form, 2);

    // The captions stand in the order of the kind numbers that ApplyTypeRules tests: 1 is "Arv", 3
    // is "Valik" and 4 is "Pikk tekst". Moving one would break those rules.
    rgTyyp = new TDBRadioGroup(_(QStringLiteral("Tüüp")),
        { _(QStringLiteral("Tekst")), _(QStringLiteral("Arv")), _(QStringLiteral("Jah/Ei")),
            _(QStringLiteral("Valik")), _(QStringLiteral("Pikk tekst")) },
        {}, Panel1);
    rgTyyp->setObjectName(QStringLiteral("rgTyyp"));
    rgTyyp->setDataSource(MainDataSource, QStringLiteral("ART_VAR_TYPE"));
    top->addWidget(rgTyyp, 1);
    layout->addLayout(top);

    auto *languages = new QHBoxLayout;
    for (int language : { 2, 3 }) {
        auto *group = new QGroupBox(
            _(language == 2 ? QStringLiteral("Teises keeles") : QStringLiteral("Kolmandas keeles")), Panel1);
        auto *groupForm = new QFormLayout(group);
        const QByteArray suffix = "_" + QByteArray::number(language);
        // For language 2 the suffix "_2" gives ART_VAR_TYYP_NIMI_2. The joined byte array is a
        // temporary that lives to the end of the statement, so its pointer is valid during the
        // call but must not be kept.
        TDBEdit *name = edit(groupForm, group, "Nimi:", ("ART_VAR_TYYP_NIMI" + suffix).constData());
        TDBEdit *unit = edit(groupForm, group, "Ühik:", ("ART_VAR_TYYP_YHIK" + suffix).constData());
        (language == 2 ? edNimi2 : edNimi3) = name;
        (language == 2 ? edYhik2 : edYhik3) = unit;
        languages->addWidget(group);
    }
    layout->addLayout(languages);

    auto *flags = new QHBoxLayout;
    const auto check = [&](const char *caption, const char *field) {
        auto *box = new TDBCheckBox(_(QString::fromUtf8(caption)), Panel1);
        box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
        box->setDataSource(MainDataSource, QLatin1String(field));
        flags->addWidget(box);
        return box;
    };
    cbOtsitav = check("Otsitav", "ART_VAR_IS_SEARCHABLE");
    cbEsiletostetud = check("Esiletõstetud kategooria", "ART_VAR_IS_HIGHLIGHT");
    cbLubaMitu = check("Luba mitu väärtust", "ART_VAR_TYYP_LUBA_MITU");
    cbLubaMitu->setToolTip(_(QStringLiteral("Artikli juures lubatud sama omaduse mitu erinevat väärtust")));
    flags->addStretch();
    layout->addLayout(flags);
    // Without the web shop the two boxes are hidden but still created, so ApplyTypeRules can use
    // them without a null test.
    const bool webShop = registers::MainDataModule().WebShopEnabled;
    cbOtsitav->setVisible(webShop);
    cbEsiletostetud->setVisible(webShop);

    TArticlePropsModule &props = *laduData().ArticleProps;
    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    grValikud = new warehouse::TDetailGrid(PageControl1, &props.quArtVarVar, QStringLiteral("ArtVarVarGrid"));
    grKasutus = new warehouse::TDetailGrid(PageControl1, &props.quArtVarUse, QStringLiteral("ArtVarUseGrid"));
    PageControl1->addTab(grValikud, _(QStringLiteral("Valikvariandid")));
    PageControl1->addTab(grKasutus, _(QStringLiteral("Kasutuskohad")));
    layout->addWidget(PageControl1, 1);
    // One handler serves both grids; the captured grid pointer tells whose dataset the clicked
    // column belongs to.
    for (warehouse::TDetailGrid *grid : { grValikud, grKasutus })
        grid->OnEditButton = [this, grid](const QString &field) { lookupColumn(*grid->DataSet(), field); };
    AddDataSource(&props.quArtVarVar);
    AddDataSource(&props.quArtVarUse);

    // The size the user left the last one at; the first opens at its contents'.
    if (gTypeForm.size.isValid() && gTypeForm.size.width() > 0) resize(gTypeForm.size);
    // The remembered page is used only if this form has it; otherwise the first one stays.
    if (gTypeForm.tab >= 0 && gTypeForm.tab < PageControl1->count())
        PageControl1->setCurrentIndex(gTypeForm.tab);

    // The handler captures this form, while the dataset belongs to the list and can outlive it, so
    // the destructor has to remove the observer.
    m_observer = MainDataSource->addObserver([this](db::DataEvent, int) { ApplyTypeRules(); });
    connect(rgTyyp, &QGroupBox::clicked, this, [this] { ApplyTypeRules(); });
    // The observer hears only later events, so the state of the row at opening is applied by hand.
    ApplyTypeRules();
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmArtVarTyypEdit::~TfmArtVarTyypEdit()
{
    if (MainDataSource) MainDataSource->removeObserver(m_observer);
    gTypeForm.tab = PageControl1->currentIndex();
    // A minimized or maximized size is not kept; the next form then opens at the last normal size
    // recorded, if there is one.
    if (!isMinimized() && !isMaximized()) gTypeForm.size = size();
}

void TfmArtVarTyypEdit::showEvent(QShowEvent *event)
{
    TfmDataEditForm::showEvent(event);
    TArticlePropsModule &props = *laduData().ArticleProps;
    // An exception must not leave a Qt event handler, so a failed open becomes a message and the
    // form stays up. The first failure ends the loop, leaving the later set unopened.
    try {
        for (db::Query *set : { &props.quArtVarVar, &props.quArtVarUse })
            if (!set->Active()) set->Open();
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmArtVarTyypEdit::ApplyTypeRules()
{
    if (!MainDataSource || !MainDataSource->Active()) return;
    const db::Field *kind = MainDataSource->FindField(QStringLiteral("ART_VAR_TYPE"));
    // A missing or null kind counts as 0, text. For kind 3 the decimals are then off, while
    // searching, highlighting and several values are on; for kind 4 all of them are off.
    const int type = !kind || kind->IsNull() ? 0 : kind->AsInteger();
    edKomakohti->setEnabled(type == 1);
    if (lbKomakohti) lbKomakohti->setEnabled(type == 1);
    cbOtsitav->setEnabled(type != 4);
    cbEsiletostetud->setEnabled(type != 4);
    cbLubaMitu->setEnabled(type == 0 || type == 3);
}

void TfmArtVarTyypEdit::lookupColumn(db::DataSet &dataSet, const QString &field)
{
    static const QStringList looked = { QStringLiteral("ART_G_ID"), QStringLiteral("ART_G_NIMI"),
        QStringLiteral("ART_SUB_ID"), QStringLiteral("ART_SUB_NIMI"), QStringLiteral("BAAS_ART_ID"),
        QStringLiteral("BAAS_ART_NIMI") };
    // Buttons in other columns do nothing, and so does a click when the finder module is absent.
    if (!looked.contains(field) || !dmOtsija) return;
    db::Field *f = dataSet.FindField(field);
    if (!f) return;
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    // The lookup gets the transaction of the grid's own query, or null when the set is not a
    // query.
    dmOtsija->LookupField(*f, QString(), true, query ? query->transaction() : nullptr);
}

void ShowArtVarTyybid(int readOnly)
{
    ShowListForm<TfmArtVarTyybid>(nullptr, true, readOnly, true, true);
}
