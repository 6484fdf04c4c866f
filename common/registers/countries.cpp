/*
 * Lists the countries, lets one be chosen or added, and also holds the edit form for cars. The
 * list owns the query quYldRiigid and lends it to its base and to the country edit form, so code
 * clean-up, defaults and required fields are handled by the query's own events. BuildQuery names
 * the parameters and SetQueryParams fills them, and both must go by the same conditions.
 * ChooseRiik runs the list as a dialog and returns what StoreSelection put aside. The car form
 * edits a dataset it does not own and changes the read-only flag of one of its fields while it is
 * open.
 */
#include "common/registers/countries.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/signin.h"
#include "common/dbcore/tradelookups.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dateinput.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace
{

// Tells ChooseRiik whether a typed text should be tried as a code first. Blanks at the ends are
// ignored and an empty text does not count as digits: " 233 " gives true, "EE" and "" give false.
// QChar::isDigit accepts the decimal digits of other scripts too.
bool countryTextIsDigits(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    for (const QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

} // namespace

// --- TfmRiigid ---------------------------------------------------------------------------------

TfmRiigid::TfmRiigid(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRiigid::TfmRiigid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmListTransBaas(owner, transaction, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// quYldRiigid is a member of this class and is destroyed before the base part, which would
// otherwise be left holding a pointer to a query that is gone.
TfmRiigid::~TfmRiigid()
{
    // The grid lets go of the dataset before it goes.
    SetDataSet(nullptr);
}

// Shared by both constructors. The search edits are made before the query, and the query has all
// its events before SetDataSet hands it to the base, so the base never works with a half-prepared
// dataset.
void TfmRiigid::build()
{
    setObjectName(QStringLiteral("fmRiigid"));
    setWindowTitle(_(QStringLiteral("Riigid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");

    TdmTolvarMainData &dm = registers::MainDataModule();
    quYldRiigid = std::make_unique<db::Query>(&dm.dbMainData, &dm.TradeLookups->trMaksustamine);
    quYldRiigid->Name = QStringLiteral("quYldRiigid");
    // Saving writes these columns with RIIGI_KOOD as the key. BuildQuery selects the same eight
    // columns, so a column added here has to be added there too.
    quYldRiigid->Update = db::TableUpdateSql(QStringLiteral("RIIGID"),
        db::ColumnList("RIIGI_KOOD,RIIGI_NIMI,RIIGI_NIMI_ENG,ON_EU,ON_SEPA,ON_IBAN,RIIGI_ISO_KOOD_3,"
                       "RIIGI_ISO_NUMBER_3"),
        { QStringLiteral("RIIGI_KOOD") });
    // Runs at each opening, so the fields have these settings also after a search has replaced the
    // select.
    quYldRiigid->AfterOpen = [](db::DataSet &countries) {
        for (const char *flag : { "ON_EU", "ON_SEPA", "ON_IBAN" })
            TFieldHandlers::BindJahEiField(countries, QLatin1String(flag), false);
        db::RequireFields(countries, { "RIIGI_KOOD", "RIIGI_NIMI" });
        db::SetDisplayLabels(countries,
            { { "RIIGI_KOOD", _(QStringLiteral("Kood")) }, { "RIIGI_NIMI", _(QStringLiteral("Nimi")) } });
        if (db::Field *code = countries.FindField(QStringLiteral("RIIGI_KOOD")))
            code->OnSetText = [](db::Field &field, const QString &text) {
                // Typing " ee " stores "EE", and a text of blanks clears the field instead of
                // storing an empty string.
                const QString cleaned = text.trimmed().toUpper();
                if (cleaned.isEmpty())
                    field.Clear();
                else
                    field.setAsString(cleaned);
            };
    };
    // A new country starts with its three flags at 0 and not null, so each has a definite "no"
    // until the user ticks it.
    quYldRiigid->OnNewRecord = [](db::DataSet &country) {
        for (const char *flag : { "ON_EU", "ON_SEPA", "ON_IBAN" })
            country.FieldByName(QLatin1String(flag))->setAsInteger(0);
    };
    // The check hangs on the query and not on the edit form, so it covers a row whichever form
    // posts it. The field's display name, set in AfterOpen, is handed over with it.
    quYldRiigid->BeforePost = [](db::DataSet &country) {
        for (const char *name : { "RIIGI_KOOD", "RIIGI_NIMI" }) {
            const db::Field *f = country.FieldByName(QLatin1String(name));
            CheckRequiredFields(f->FieldName(), &country, f->DisplayName());
        }
    };
    // The base gets a plain pointer; ownership stays with quYldRiigid.
    SetDataSet(quYldRiigid.get());
    registers::SetGridColumns(*this,
        QList<registers::TGridColumn> { { QStringLiteral("RIIGI_KOOD") }, { QStringLiteral("RIIGI_NIMI") },
            { QStringLiteral("RIIGI_NIMI_ENG") }, { QStringLiteral("ON_EU") }, { QStringLiteral("ON_SEPA") },
            { QStringLiteral("ON_IBAN") },
            { QStringLiteral("RIIGI_ISO_KOOD_3"), QStringLiteral("ISO_KOOD_3") },
            { QStringLiteral("RIIGI_ISO_NUMBER_3"), QStringLiteral("ISO_NUMBER_3") } });
    // The base set its buttons before this list existed.
    UpdateButtons();
}

// Copies the values out of the current row, so that ChooseRiik can read them once the dialog has
// been closed.
void TfmRiigid::StoreSelection()
{
    ResultCode = quYldRiigid->FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString();
    ResultName = quYldRiigid->FieldByName(QStringLiteral("RIIGI_NIMI"))->AsString();
}

void TfmRiigid::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("RIIGI_KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("RIIGI_NIMI"), QString());
}

// A condition is added only for a search edit that is filled. SetQueryParams must test the edits
// in the same way, or a parameter would stay unset, or one would be looked up that the select does
// not have. With " ee " as the code and no name, the only condition is on RIIGI_KOOD, and KOOD is
// bound to "EE".
void TfmRiigid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("SELECT RIIGI_KOOD, RIIGI_NIMI, RIIGI_NIMI_ENG, ON_EU, RIIGI_ISO_KOOD_3, "
                               "RIIGI_ISO_NUMBER_3, ON_SEPA, ON_IBAN FROM RIIGID");
    QStringList conditions;
    const QString code = edKood->text().trimmed().toUpper();
    if (!code.isEmpty())
        conditions << QStringLiteral("RIIGI_KOOD=") + SqlTextParam(QStringLiteral("KOOD"), code);
    // The test looks at the untrimmed text here and in SetQueryParams alike, so with only blanks
    // typed the parameter is both created and bound, to an empty string.
    if (!edNimi->text().isEmpty()) {
        // By the Estonian or the English name alike.
        const QString name = SqlTextParam(QStringLiteral("NIMI"), edNimi->text().trimmed());
        // One parameter serves both halves. The brackets keep the OR together beside a code
        // condition; without them a match on the English name alone could let a row past the code.
        conditions << QLatin1Char('(')
                + registers::ContainingCondition(QStringLiteral("RIIGI_NIMI"), GetDataSet(), name)
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(QStringLiteral("RIIGI_NIMI_ENG"), GetDataSet(), name)
                + QLatin1Char(')');
    }
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by RIIGI_KOOD");
}

TfmListTransBaas::EditFormClass TfmRiigid::GetEditFormClass()
{
    // The edit form works on the list's own query and its current row, so the list has to outlive
    // the form it opens.
    return [this]() -> QDialog * { return new TfmRiikEdit(this, quYldRiigid.get()); };
}

void TfmRiigid::UpdateButtons()
{
    // The base goes first, so that the settings below have the last word.
    TfmListTransBaas::UpdateButtons();
    // Adding is offered to a chooser too: a partner whose country is missing
    // could not be saved otherwise. The register is shared by every company,
    // and only the administrator role may write it.
    const bool canAdd
        = registers::MainDataModule().dbMainData.param(QStringLiteral("sql_role_name")) == RoleAdminn;
    btLias->setVisible(canAdd);
    btLias->setEnabled(canAdd);
    // Deleting and changing are switched off for everybody, the administrator role included.
    for (QPushButton *button : { btKustuta, btMuuda }) {
        button->setVisible(false);
        button->setEnabled(false);
    }
}

void TfmRiigid::SetQueryParams(db::Query &query)
{
    // Cleaned just as the code field cleans typed text, because RIIGI_KOOD is compared for
    // equality and "ee" would not equal a stored "EE".
    const QString code = edKood->text().trimmed().toUpper();
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("KOOD")).setAsString(code);
    if (!edNimi->text().isEmpty())
        query.ParamByName(QStringLiteral("NIMI")).setAsString(edNimi->text().trimmed());
}

// --- TfmRiikEdit -------------------------------------------------------------------------------

TfmRiikEdit::TfmRiikEdit(QWidget *owner, db::DataSet *countries)
    : TfmDataEditForm(owner, countries)
{
    setObjectName(QStringLiteral("fmRiikEdit"));
    setWindowTitle(_(QStringLiteral("Riik")));
    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // Puts a caption and its edit on the next grid row. The counter is captured by reference and
    // goes up only when the edit is placed, after the label, so both land on the same row.
    const auto edit = [this, grid, &row](const char *caption, const char *field, int maxLength) {
        auto *e = new TDBEdit(Panel1);
        e->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
        e->setDataSource(MainDataSource);
        e->setDataField(QLatin1String(field));
        e->setMaxLength(maxLength);
        auto *label = new QLabel(_(QString::fromUtf8(caption)), Panel1);
        label->setBuddy(e);
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row++, 1);
        return e;
    };
    // The box carries its own caption, so column 0 stays empty. The counter is shared with the
    // edits: the five edits take rows 0 to 4 and the three boxes rows 5 to 7.
    const auto check = [this, grid, &row](const char *caption, const char *field) {
        auto *c = new TDBCheckBox(_(QString::fromUtf8(caption)), Panel1);
        c->setObjectName(QStringLiteral("dbcb") + QLatin1String(field));
        c->setDataSource(MainDataSource, QLatin1String(field));
        grid->addWidget(c, row++, 1);
        return c;
    };
    dbedRIIGI_KOOD = edit("Kood:", "RIIGI_KOOD", 10);
    dbedRIIGI_NIMI = edit("Nimi:", "RIIGI_NIMI", 100);
    dbedRIIGI_NIMI_ENG = edit("Nimi inglise keeles:", "RIIGI_NIMI_ENG", 100);
    dbedRIIGI_ISO_KOOD_3 = edit("ISO kood (3 tähte):", "RIIGI_ISO_KOOD_3", 3);
    dbedRIIGI_ISO_NUMBER_3 = edit("ISO number:", "RIIGI_ISO_NUMBER_3", 3);
    dbcbON_EU = check("Euroopa Liidu liige", "ON_EU");
    dbcbON_SEPA = check("SEPA riik", "ON_SEPA");
    dbcbON_IBAN = check("Kontod IBAN-kujul", "ON_IBAN");
    // Rows 0 and 1 are the code and the name, the two fields the query requires before posting.
    // The bold captions depend on these being the first two edits made above.
    for (QLabel *caption : { qobject_cast<QLabel *>(grid->itemAtPosition(0, 0)->widget()),
             qobject_cast<QLabel *>(grid->itemAtPosition(1, 0)->widget()) }) {
        QFont font = caption->font();
        font.setBold(true);
        caption->setFont(font);
    }
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmSoiduAutodEdit -------------------------------------------------------------------------

TfmSoiduAutodEdit::TfmSoiduAutodEdit(QWidget *owner, db::DataSet *cars, bool insert)
    : TfmDataEditForm(owner, cars ? cars : &registers::MainDataModule().Finance->quSoiduAutod, insert)
{
    setObjectName(QStringLiteral("fmSoiduAutodEdit"));
    setWindowTitle(_(QStringLiteral("Sõiduauto")));
    auto *grid = new QGridLayout(Panel1);
    int row = 0;
    // A control spans columns 1 and 2 unless another one stands beside it; then each takes one
    // column. Here only ALLKONTO_NR has a neighbour, the user's name.
    const auto place = [this, grid, &row](const char *caption, QWidget *control, QWidget *beside = nullptr) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), Panel1);
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row, 1, 1, beside ? 1 : 2);
        if (beside) grid->addWidget(beside, row, 2);
        ++row;
    };
    // Gives the control back with its own type, so no cast is needed for a TDBEditBtn. It binds to
    // MainDataSource and not to the cars argument, which may be null and is then replaced by the
    // finance module's quSoiduAutod.
    const auto bind = [this](auto *control, const char *field) {
        control->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
        control->setDataSource(MainDataSource);
        control->setDataField(QLatin1String(field));
        return control;
    };
    // The handler is given the sender, so one method serves both dates.
    const auto dateEdit = [this, &bind](const char *field) {
        auto *edit = bind(new TDBEditBtn(Panel1), field);
        edit->OnBtnClick = [this](QObject *sender) { dbedSEOTUD_ALATESBtnClick(sender); };
        return edit;
    };
    // The handler reads the field name from the sender, which lets ALLKONTO_NR and OBJKL_KOOD
    // share it.
    const auto lookupEdit = [this, &bind](const char *field) {
        auto *edit = bind(new TDBEditBtn(Panel1), field);
        edit->OnBtnClick = [this](QObject *sender) { DBEditBtn1BtnClick(sender); };
        return edit;
    };

    // Qt takes the tab order from the order of creation, so the controls are made in the order in
    // which they are placed below.
    dbedREGISTRIMARK = bind(new TDBEdit(Panel1), "REGISTRIMARK");
    dbedALATES_KUUP = dateEdit("ALATES_KUUP");
    dbedKUNI_KUUP = dateEdit("KUNI_KUUP");
    dbedMARK_MUDEL = bind(new TDBEdit(Panel1), "MARK_MUDEL");
    dbcbKASUTUSOTSTARVE = new TDBValComboBox(Panel1);
    dbcbKASUTUSOTSTARVE->setObjectName(QStringLiteral("dbcbKASUTUSOTSTARVE"));
    dbcbKASUTUSOTSTARVE->setItems(
        { _(QStringLiteral("100% ettevõtluseks")), _(QStringLiteral("ettevõtlus/mitteettevõtlus")) });
    // Texts and values are paired by position: the first text stands for "1", the second for "2".
    // An entry added to one list needs its partner at the same place in the other.
    dbcbKASUTUSOTSTARVE->setValues({ QStringLiteral("1"), QStringLiteral("2") });
    dbcbKASUTUSOTSTARVE->setDataSource(MainDataSource);
    dbcbKASUTUSOTSTARVE->setDataField(QStringLiteral("KASUTUSOTSTARVE"));
    dbedALLKONTO_NR = lookupEdit("ALLKONTO_NR");
    dbedALLKONTO_NIMI = bind(new TDBEdit(Panel1), "ALLKONTO_NIMI");
    dbedALLKONTO_NIMI->setReadOnlyLink(true);
    dbedALLKONTO_NIMI->setFocusPolicy(Qt::NoFocus);
    dbedOBJKL_KOOD = lookupEdit("OBJKL_KOOD");
    dbedSELGITUS = bind(new TDBEdit(Panel1), "SELGITUS");

    place("Registrimärk", dbedREGISTRIMARK);
    place("Alates.kuup", dbedALATES_KUUP);
    place("Kuni.kuup", dbedKUNI_KUUP);
    place("Mark ja mudel", dbedMARK_MUDEL);
    place("Kasutusotstarve", dbcbKASUTUSOTSTARVE);
    place("Kasutaja", dbedALLKONTO_NR, dbedALLKONTO_NIMI);
    place("Obkl", dbedOBJKL_KOOD);
    place("Märkus", dbedSELGITUS);

    // The user's name comes with the row and is never saved, so the car set
    // marks it read-only; but the finder writes it beside the user it
    // resolves. The form shows it read-only itself and lets the finder write
    // it while the form is open.
    if (db::Field *userName = MainDataSource->FindField(QStringLiteral("ALLKONTO_NIMI"));
        userName && userName->ReadOnly) {
        // Only a field found read-only is opened and remembered; one that was writable already
        // stays so when the form closes.
        userName->ReadOnly = false;
        m_userNameOpened = true;
        // The form does not own the dataset; the token later tells whether it still exists.
        m_carsLife = MainDataSource->lifeToken();
        // Closing the dialog restores the flag at once, even if the form object lives on. The
        // destructor covers a form destroyed without having finished.
        connect(this, &QDialog::finished, this, [this] { keepUserNameReadOnly(); });
    }

    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmSoiduAutodEdit::~TfmSoiduAutodEdit()
{
    keepUserNameReadOnly();
}

// May run twice, when the dialog finishes and from the destructor; clearing m_userNameOpened makes
// the second call do nothing. The token is tested before MainDataSource is touched, because that
// pointer is no longer valid once the dataset is gone.
void TfmSoiduAutodEdit::keepUserNameReadOnly()
{
    if (!m_userNameOpened || m_carsLife.expired()) return;
    m_userNameOpened = false;
    if (db::Field *userName = MainDataSource->FindField(QStringLiteral("ALLKONTO_NIMI")))
        userName->ReadOnly = true;
}

void TfmSoiduAutodEdit::dbedSEOTUD_ALATESBtnClick(QObject *sender)
{
    auto *edit = qobject_cast<TDBEdit *>(sender);
    if (!edit) return;
    // Errors are shown here and go no further, since Qt does not support exceptions passing
    // through its event handling.
    try {
        registers::MainDataModule().DatePickers->PickDateForDBEdit(edit);
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmSoiduAutodEdit::DBEditBtn1BtnClick(QObject *sender)
{
    auto *edit = qobject_cast<TDBEdit *>(sender);
    if (!edit || !MainDataSource) return;
    try {
        db::Field *field = MainDataSource->FieldByName(edit->DataField());
        // A dataset that is not a query has no transaction to offer, and the finder is then given
        // null.
        auto *cars = dynamic_cast<db::Query *>(MainDataSource);
        registers::Require(registers::Links().LookupField, "Valikuloend")(
            *field, QString(), cars ? cars->transaction() : nullptr, true);
    } catch (...) {
        ui::showCurrentException();
    }
}

// --- the chooser and the links -----------------------------------------------------------------

namespace registers
{

// Returns the chosen country's code, or an empty string when the dialog is not accepted; name is
// then left untouched. The digits "233" are tried as a code first, and if no row has it the same
// text is searched as a name. A text such as "Eesti" goes straight to the name search unless
// byCode is set.
QString ChooseRiik(const QString &text, bool byCode, QString *name, QWidget *owner)
{
    TdmTolvarMainData &dm = MainDataModule();
    // The list is deleted here even when it has an owner; a deleted Qt child leaves its parent's
    // list, so it is not deleted twice.
    std::unique_ptr<TfmRiigid> list(
        TfmListBaas::NewList<TfmRiigid>(owner, &dm.TradeLookups->trMaksustamine, 1));
    if (text.trimmed().isEmpty()) {
        list->RunQuery(false);
    } else {
        bool found = false;
        if (byCode || countryTextIsDigits(text)) {
            list->edKood->setText(text);
            list->RunQuery(false);
            found = list->HasRecords();
            // The focus goes to the edit whose search gave the rows, so the user can go on from
            // the text that was used.
            if (found) list->edKood->setFocus();
        }
        if (!found) {
            // A code left here would stay as a condition beside the name, and the name search
            // would come up empty as well.
            list->edKood->clear();
            list->edNimi->setText(text);
            list->edNimi->setFocus();
            list->RunQuery(false);
        }
    }
    if (ui::execModal(list.get()) != ui::mrOk) return QString();
    if (name) *name = list->ResultName;
    return list->ResultCode;
}

void InstallCountryWindows()
{
    // The dataset comes by reference, so a car form opened through this link works on the caller's
    // dataset and not on the default one.
    Links().SoiduAutodEdit
        = [](QWidget *owner, db::DataSet &cars) -> QDialog * { return new TfmSoiduAutodEdit(owner, &cars); };
}

} // namespace registers
