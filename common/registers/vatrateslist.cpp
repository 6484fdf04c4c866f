/*
 * Lists a company's VAT rates and adds to them by copying a row chosen in a second window, the
 * same list class over the general rates. Both windows are set up by one build, where a flag picks
 * the caption and the visible buttons. BuildQuery turns the search edits into a select and
 * SetQueryParams fills its parameters from the same edits. AddRecord opens the general window,
 * takes what StoreSelection left in its result fields, posts the company's row under the same
 * KM_ID, updates the rate cache and may go on to btKasutaVaikimisiClick, which sets the default
 * flag.
 */
#include "common/registers/vatrateslist.h"

#include "common/dbcore/country.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/vatrates.h"
#include "common/registers/countries.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace
{

// A rate as the user knows it: its name, and its country after a colon when
// it has one.
QString vatRateDisplayName(const db::DataSet &rates)
{
    // A rate "Tava" with country EE reads "Tava: EE"; with a null country it is just "Tava".
    QString name = rates.FieldByName(QStringLiteral("NIMI"))->AsString();
    const db::Field *country = rates.FieldByName(QStringLiteral("RIIGI_KOOD"));
    if (!country->IsNull()) name += QStringLiteral(": ") + country->AsString();
    return name;
}

} // namespace

// --- TfmKMMaar ---------------------------------------------------------------------------------

TfmKMMaar::TfmKMMaar(QWidget *owner)
    : TfmBaasKoodNimi(owner)
{
    setObjectName(QStringLiteral("fmKMMaar"));
    setWindowTitle(_(QStringLiteral("Käibemaksu määr")));
    db::Query &rates = registers::MainDataModule().Finance->quKMMaarad;

    // Rate, name, code, country: the base's code and name rows move down.
    auto *grid = static_cast<QGridLayout *>(layout());
    // removeItem takes the button row out of the grid without deleting it, and addItem hands it
    // back further down. It has to leave row 2 first, because a label and an edit are about to go
    // there.
    QLayoutItem *buttons = grid->itemAtPosition(2, 0);
    grid->removeItem(buttons);
    for (QWidget *w : { static_cast<QWidget *>(Label2), static_cast<QWidget *>(DBEdit2),
             static_cast<QWidget *>(Label1), static_cast<QWidget *>(DBEdit1) })
        grid->removeWidget(w);
    const auto edit = [this, &rates](const char *name, const char *field) {
        auto *e = new TDBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(&rates);
        e->setDataField(QLatin1String(field));
        return e;
    };
    lbMaar = new QLabel(_(QStringLiteral("Määr (%):")), this);
    lbMaar->setObjectName(QStringLiteral("lbMaar"));
    dbedMAAR = edit("dbedMAAR", "MAAR");
    lbRiik = new QLabel(_(QStringLiteral("Riigi kood:")), this);
    lbRiik->setObjectName(QStringLiteral("lbRiik"));
    dbedRIIGI_KOOD = edit("dbedRIIGI_KOOD", "RIIGI_KOOD");
    int row = 0;
    // Rows fill in list order: the rate in 0, Label1 in 1, Label2 in 2, the country in 3. The
    // counter moves on in the second addWidget, so a label shares the row of its control, and it
    // ends at 4 for the buttons.
    for (auto [label, control] : { std::pair<QLabel *, QWidget *> { lbMaar, dbedMAAR }, { Label1, DBEdit1 },
             { Label2, DBEdit2 }, { lbRiik, dbedRIIGI_KOOD } }) {
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->addItem(buttons, row, 0, 1, 2);

    SetDataSource(&rates, QStringLiteral("KOOD"), QStringLiteral("NIMI"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Text still being typed may not have reached its field, so it is pushed there before the base
// accepts. If the push throws, the error is shown and the return skips the base's accept.
void TfmKMMaar::accept()
{
    try {
        UpdateDataControls(this);
    } catch (...) {
        // A rate that is no number stays typed, the form open.
        ui::showCurrentException();
        return;
    }
    TfmBaasKoodNimi::accept();
}

// --- TfmKMMaaradList ---------------------------------------------------------------------------

TfmKMMaaradList::TfmKMMaaradList(QWidget *owner)
    : TfmKMMaaradList(owner, registers::MainDataModule().Finance->quKMMaarad, nullptr, false, 0, false)
{
}

TfmKMMaaradList::TfmKMMaaradList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmKMMaaradList(
        owner, registers::MainDataModule().Finance->quKMMaarad, transaction, registerMode, readOnly, false)
{
}

// The other constructors of this class end up here. The caller picks the rate set, so the same
// list code serves company and general rates.
TfmKMMaaradList::TfmKMMaaradList(QWidget *owner, db::Query &rates, db::Transaction *transaction,
    bool registerMode, int readOnly, bool general)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build(rates, general);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKMMaaradList::~TfmKMMaaradList() = default;

void TfmKMMaaradList::build(db::Query &rates, bool general)
{
    setObjectName(general ? QStringLiteral("fmKMMaaradLisamiseksList") : QStringLiteral("fmKMMaaradList"));
    setWindowTitle(general ? _(QStringLiteral("Vali lisamiseks käibemaksumäär"))
                           : _(QStringLiteral("Käibemaksu määrad")));
    QWidget *area = SearchArea();
    edKood = registers::AddSearchEdit(*this, area, lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(*this, area, lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    lbRiik = new QLabel(_(QStringLiteral("Riik:")), area);
    lbRiik->setObjectName(QStringLiteral("lbRiik"));
    edRiik = new TEditBtn(area);
    edRiik->setObjectName(QStringLiteral("edRiik"));
    lbRiik->setBuddy(edRiik);
    area->layout()->addWidget(lbRiik);
    area->layout()->addWidget(edRiik);
    // The country edit has a button and is therefore made here by hand; without this hook a typed
    // country would not be reported to the search.
    connect(edRiik, &QLineEdit::textChanged, this, [this] { SearchChanged(edRiik); });
    edRiik->OnBtnClick = [this](QObject *) { Guarded([this] { edRiikBtnClick(); }); };

    btKasutaVaikimisi = new QPushButton(_(QStringLiteral("Kasuta vaikimisi")), Panel2);
    btKasutaVaikimisi->setObjectName(QStringLiteral("btKasutaVaikimisi"));
    btKasutaVaikimisi->setAutoDefault(false);
    static_cast<QHBoxLayout *>(Panel2->layout())
        ->insertWidget(Panel2->layout()->indexOf(btLias) + 1, btKasutaVaikimisi);
    connect(btKasutaVaikimisi, &QPushButton::clicked, this,
        [this] { Guarded([this] { btKasutaVaikimisiClick(); }); });

    // Rates change only by copying: nothing is edited or deleted here.
    for (QPushButton *b : { btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    btLias->setVisible(!general);
    btKasutaVaikimisi->setVisible(!general);
    UpdateButtons();

    // The query belongs to the finance module and is shared. The binding is made before the list
    // takes the query and, being a member, lasts as long as the window.
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(rates);
    SetDataSet(&rates);
    registers::SetGridColumns(*this,
        QList<registers::TGridColumn> { { QStringLiteral("KOOD"), _(QStringLiteral("Kood")) },
            { QStringLiteral("NIMI"), _(QStringLiteral("Maksumäära nimi")) },
            { QStringLiteral("MAAR"), _(QStringLiteral("Maksumäär")) },
            { QStringLiteral("KASUTA_VAIKIMISI"), _(QStringLiteral("Vaikimisi")) },
            { QStringLiteral("RIIGI_KOOD"), _(QStringLiteral("RiigiKood")) },
            { QStringLiteral("KM_ID"), _(QStringLiteral("Km_Id")) } });
}

// An unchanged country returns at once, which also keeps a repeated call from adding the code to
// the caption twice. CountryFilter remembers the code apart from the edit, so ClearSearch can
// restore it.
void TfmKMMaaradList::SetCountry(const QString &country)
{
    if (country == CountryFilter) return;
    CountryFilter = country;
    edRiik->setText(country);
    edRiik->setEnabled(country.isEmpty());
    if (!country.isEmpty()) setWindowTitle(windowTitle() + QLatin1Char(' ') + country);
}

// Copies the current row into strings of the window, which can be read after the dialog has
// closed. AddRecord depends on that and turns ResultCode back into the numeric id.
void TfmKMMaaradList::StoreSelection()
{
    const db::DataSet &rates = *GetDataSet();
    ResultCode = rates.FieldByName(QStringLiteral("KM_ID"))->AsString().trimmed();
    ResultName = rates.FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
    SelectedKood = rates.FieldByName(QStringLiteral("KOOD"))->AsString().trimmed();
    SelectedRiigiKood = rates.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed();
}

void TfmKMMaaradList::RegisterSortSettings()
{
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(edRiik, QStringLiteral("RIIK"), QString());
}

// The base goes first, as it would otherwise wipe the country just restored. Without a limit the
// country edit ends up empty.
void TfmKMMaaradList::ClearSearch()
{
    TfmListTransBaas::ClearSearch();
    edRiik->setText(CountryFilter);
}

QString TfmKMMaaradList::GetSettingsSection()
{
    return QString();
}

// The scope guard is declared after the general window, so it runs before that window is
// destroyed, and the query it closes is reached while its list still exists.
void TfmKMMaaradList::AddRecord()
{
    std::unique_ptr<TfmKMMaaradLisamiseksList> general(TfmListBaas::NewList<TfmKMMaaradLisamiseksList>(this));
    db::DataSet &chosen = *general->GetDataSet();
    db::DataSet &rates = *GetDataSet();
    // Whatever happens, the list is left browsing and the general rates closed.
    const auto finish = rtl::onScopeExit([this, &chosen] {
        CancelEdit();
        chosen.Close();
    });
    general->SetCountry(CountryFilter);
    general->RunQuery(false);
    if (ui::execModal(general.get()) != ui::mrOk) return;
    const int id = general->ResultCode.toInt();

    const auto locate = [&rates, id] { return rates.Active() && rates.Locate(QStringLiteral("KM_ID"), id); };
    bool found = locate();
    // The company may hold the rate outside the current search, so the search is narrowed to the
    // chosen code and run again before a row is inserted. With prefix "A" in the search, rate
    // "B20" is not in the list; it is found once the search is "B20", and no second row with its
    // id is made.
    if (!found) {
        ClearSearch();
        edKood->setText(general->SelectedKood);
        RunQuery(true);
        found = locate();
    }
    if (found) {
        const QString question = _(QStringLiteral("Käibemaksumäär '%s' on juba olemas.\nKas kirjutame üle?"));
        if (ui::messageBox(ui::mtConfirmation, windowTitle(),
                FillPlaces(question, { vatRateDisplayName(rates) }), ui::mbYesNo)
            != ui::mrYes)
            return;
        rates.Edit();
    } else {
        if (!InsertRecord()) return;
        rates.FieldByName(QStringLiteral("KM_ID"))->setAsInteger(id);
    }
    rates.FieldByName(QStringLiteral("KOOD"))->setAsString(general->SelectedKood);
    rates.FieldByName(QStringLiteral("NIMI"))->setAsString(general->ResultName);
    // StoreSelection does not keep these two, so they come straight from the general row, whose
    // query stays open until the scope guard closes it.
    for (const QString &field : { QStringLiteral("MAAR"), QStringLiteral("KM_LIIK") })
        rates.FieldByName(field)->setValue(chosen.FieldByName(field)->Value());
    rates.FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(general->SelectedRiigiKood);
    PostAndCommit();

    // The cache takes the row as the company now holds it: the general row's
    // default flag was not copied, and the cache must not claim it.
    if (dmLaduMainData) dmLaduMainData->Vat->UpdateVatRateInfo(id, rates);

    // A general default is offered to the user and not silently copied. The question is left to
    // btKasutaVaikimisiClick, which works on the row the list stands on; a row that has the flag
    // already is not asked about.
    if (chosen.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger() >= 1
        && rates.FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger() == 0)
        btKasutaVaikimisiClick();
}

TfmListTransBaas::EditFormClass TfmKMMaaradList::GetEditFormClass()
{
    return [this] { return new TfmKMMaar(this); };
}

// For code "b2", no country and a company in EE, the select compares UPPER(KOOD) with a parameter
// that holds "B2" and sorts the EE rows first, because their key '0' comes before letters. With a
// country typed that sort key is left out, since all rows found then share one country.
void TfmKMMaaradList::BuildQuery(QStringList &sqlLines)
{
    const db::DataSet *rates = GetDataSet();
    const QString collate = GetCollateClause(rates);
    // The clause follows the column name inside UPPER, so it brings its own leading blank, and
    // nothing at all when there is no clause.
    const QString blankCollate = collate.isEmpty() ? QString() : QLatin1Char(' ') + collate;
    sqlLines << QStringLiteral(
        "select KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK from KM_MAARAD");
    QStringList conditions;
    const QString code = edKood->text().trimmed().toUpper();
    if (!code.isEmpty())
        conditions << QStringLiteral("UPPER(KOOD%1) STARTING WITH %2")
                          .arg(blankCollate, SqlTextParam(QStringLiteral("KOOD"), code));
    const QString country = edRiik->text().trimmed().toUpper();
    QString orderKey;
    if (!country.isEmpty()) {
        conditions << QStringLiteral("UPPER(RIIGI_KOOD%1)=%2")
                          .arg(blankCollate, SqlTextParam(QStringLiteral("RIIGI_KOOD"), country));
    } else {
        // The company's own country first, then the others by code.
        orderKey = QStringLiteral(" (CASE WHEN RIIGI_KOOD=%1 THEN '0' ELSE RIIGI_KOOD END),")
                       .arg(db::QuoteLiteral(registers::MainDataModule().GetCompanyCountryCode()));
    }
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("NIMI"), rates, SqlTextParam(QStringLiteral("NIMI"), edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by") + orderKey + QStringLiteral(" KM_LIIK, MAAR DESC");
}

// Repeats the tests and the trimming of BuildQuery edit by edit. Change both together: otherwise a
// parameter stays unfilled, or one is looked up that the select does not have.
void TfmKMMaaradList::SetQueryParams(db::Query &query)
{
    const QString code = edKood->text().trimmed().toUpper();
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("KOOD")).setAsString(code);
    const QString country = edRiik->text().trimmed().toUpper();
    if (!country.isEmpty()) query.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(country);
    if (!edNimi->text().isEmpty())
        query.ParamByName(QStringLiteral("NIMI")).setAsString(edNimi->text().trimmed());
}

void TfmKMMaaradList::UpdateButtons()
{
    // Made by this class's constructor; the base's constructor asks first.
    if (!btKasutaVaikimisi) return;
    btLias->setEnabled(ReadOnlyMode == 0);
    btKasutaVaikimisi->setEnabled(ReadOnlyMode == 0);
}

// Does nothing without an open query, a current row or an id. The id is taken before the post,
// because the requery at the end loses the row.
void TfmKMMaaradList::btKasutaVaikimisiClick()
{
    db::DataSet *rates = GetDataSet();
    if (!rates || !rates->Active() || rates->IsEmpty()) return;
    const int id = rates->FieldByName(QStringLiteral("KM_ID"))->AsInteger();
    if (id == 0) return;

    const QString name = vatRateDisplayName(*rates);
    const db::Field *countryField = rates->FieldByName(QStringLiteral("RIIGI_KOOD"));
    const QString countryName = countryField->IsNull()
        ? QString()
        : registers::MainDataModule().Caches->GetCountryName(countryField->AsString(), 0);
    if (rates->FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->AsInteger() != 0) {
        ui::ShowMessage(FillPlaces(_(QStringLiteral("'%s' on juba vaikimisi kasutatav")), { name }));
        return;
    }
    const QString question = countryName.isEmpty()
        ? FillPlaces(_(QStringLiteral("Paneme käibemaksumäära '%s' vaikimisi kasutatavaks?")), { name })
        : FillPlaces(_(QStringLiteral("Paneme käibemaksumäära '%s' riigis '%s' vaikimisi kasutatavaks?")),
            { name, countryName });
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbOKCancel)
        != ui::mrOk)
        return;

    try {
        rates->Edit();
        rates->FieldByName(QStringLiteral("KASUTA_VAIKIMISI"))->setAsInteger(1);
        PostAndCommit();
    } catch (...) {
        // Nothing is saved: the row shows the flag it has.
        CancelEdit();
        throw;
    }
    // Only this row's flag was written here; the requery shows the flags of the others as the
    // database now holds them, and Locate returns to the rate.
    RunQuery(true);
    if (rates->Active()) rates->Locate(QStringLiteral("KM_ID"), id);
}

// An empty answer keeps what was typed. A chosen code goes in by setText, whose textChanged
// reports it to the search just as typing does.
void TfmKMMaaradList::edRiikBtnClick()
{
    const QString code = registers::ChooseRiik(edRiik->text(), true, nullptr, this);
    if (!code.isEmpty()) edRiik->setText(code);
}

// --- TfmKMMaaradLisamiseksList -----------------------------------------------------------------

TfmKMMaaradLisamiseksList::TfmKMMaaradLisamiseksList(QWidget *owner)
    : TfmKMMaaradList(owner, registers::MainDataModule().Finance->quKMMaarLisamiseks, nullptr, false, 0, true)
{
    // The base constructor made this call with its own meta object; here it is repeated with that
    // of the derived class.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKMMaaradLisamiseksList::TfmKMMaaradLisamiseksList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmKMMaaradList(owner, registers::MainDataModule().Finance->quKMMaarLisamiseks, transaction,
        registerMode, readOnly, true)
{
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}
