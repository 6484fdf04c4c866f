/*
 * Shows the company's currency list, copies currencies into it from a general list, and asks for a
 * daily rate. The register and the chooser derived from it share build(), BuildQuery and
 * SetQueryParams, and the dataset passed to SetDataSet decides which of the two lists the common
 * select reads. AddRecord runs the chooser modally and then reads the chosen row straight from the
 * chooser's dataset, so that dataset has to stay open until the store procedure has run. The rate
 * dialog stands apart: its caller sets the date and the currency, runs it and reads the two rate
 * numbers after OK.
 */
#include "common/registers/currencies.h"

#include "common/dbcore/banks.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace
{

// A number parameter of the store procedure from a column of the chosen
// row: an empty column stays empty, so that the procedure's defaults apply.
void setNumberParam(db::StoredProc &procedure, const db::DataSet &row, const char *name)
{
    // The column and the parameter are looked up by one name, so a name passed here has to exist
    // both in the select of BuildQuery and in the procedure.
    const db::Field *field = row.FieldByName(QLatin1String(name));
    db::Param &param = procedure.ParamByName(QLatin1String(name));
    if (field->IsNull())
        param.Clear();
    else
        param.setAsFloat(field->AsFloat());
}

} // namespace

// --- TfmValuutadList -----------------------------------------------------------------

TfmValuutadList::TfmValuutadList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmValuutadList::TfmValuutadList(QWidget *owner, int readOnly, bool listMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, listMode, readOnly)
{
    // Set before build(), because the UpdateButtons call in there reads it; set later, the add
    // button would stay hidden until the next button update.
    FAddAllowed = true;
    build();
}

// Runs inside the constructor, so the virtual calls here reach the versions of this class even
// while a TfmValuutadLisamiseksList is being made. That class therefore sets its own name, title
// and dataset afterwards.
void TfmValuutadList::build()
{
    setObjectName(QStringLiteral("fmValuutadList"));
    setWindowTitle(_(QStringLiteral("Valuutad")));

    edID
        = registers::AddSearchEdit(*this, SearchArea(), Label1, _(QStringLiteral("Kood:")), "Label1", "edID");
    edID->setMaximumWidth(60);
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), Label2, _(QStringLiteral("Nimi:")), "Label2", "edNimi");

    SetDataSet(&registers::MainDataModule().Finance->quValuuta);
    registers::SetGridColumns(*this,
        { { QStringLiteral("VAL_KOOD") }, { QStringLiteral("NIMI"), QStringLiteral("Valuuta nimi") } });
    // The base's constructor could only reach its own button rule.
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmValuutadList::UpdateButtons()
{
    btLias->setVisible(FAddAllowed && ReadOnlyMode == 0);
    btLias->setEnabled(FAddAllowed && ReadOnlyMode == 0);
    for (QPushButton *b : { btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}

void TfmValuutadList::StoreSelection()
{
    // The base stores first and ResultCode is overwritten after it; on a closed or empty dataset
    // the base's result stands.
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed();
}

void TfmValuutadList::RegisterSortSettings()
{
    AddSaveControl(edID, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmValuutadList::GetSettingsSection()
{
    // fmEelistused is a pointer that can be null, so it is tested before its check box is read.
    if (fmEelistused && fmEelistused->cbSalvestaValuuta->isChecked())
        return QStringLiteral("AVALUUTA_OTSING");
    return QString();
}

int TfmValuutadList::ShowEditForm()
{
    return ui::mrCancel;
}

void TfmValuutadList::BuildQuery(QStringList &sqlLines)
{
    // The texts are kept in members so that SetQueryParams binds just the values the conditions
    // were built for, even when the edits have changed since.
    m_code = edID->text().trimmed();
    m_name = edNimi->text().trimmed();
    sqlLines << QStringLiteral(
        " SELECT VAL_KOOD, NIMI, FIX_KURSS, YMARDUSTAPSUS, YMARDUSTAPSUSSULA FROM VALUUTAD");
    // The first condition takes WHERE and a second one AND. With the code "usd" and the name "dol"
    // both are written; with the name alone, its condition gets the WHERE. The name is bound as
    // "%dol%", so it matches anywhere in NIMI.
    QString connective = QStringLiteral("WHERE ");
    if (!m_code.isEmpty()) {
        sqlLines << connective + QStringLiteral("UPPER(VAL_KOOD)=UPPER(")
                + SqlTextParam(QStringLiteral("VAL_KOOD"), m_code) + QLatin1Char(')');
        connective = QStringLiteral("AND ");
    }
    if (!m_name.isEmpty())
        sqlLines << connective + QStringLiteral("UPPER(NIMI) LIKE UPPER(")
                + SqlTextParam(QStringLiteral("NIMI"), QLatin1Char('%') + m_name + QLatin1Char('%'))
                + QLatin1Char(')');
}

void TfmValuutadList::SetQueryParams(db::Query &query)
{
    // The emptiness tests repeat those of BuildQuery and have to stay in step with them, since a
    // parameter exists in the select only when its text was filled in.
    if (!m_code.isEmpty()) query.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(m_code);
    if (!m_name.isEmpty())
        query.ParamByName(QStringLiteral("NIMI")).setAsString(QLatin1Char('%') + m_name + QLatin1Char('%'));
}

void TfmValuutadList::AddRecord()
{
    TdmTolvarMainData &dm = registers::MainDataModule();

    // Whatever happens below, the common database and its transaction are
    // left as they were found: the guards are declared in the order of the
    // steps, so they undo them last step first.
    const bool wasConnected = dm.dbMainData.Connected();
    if (!wasConnected) dm.dbMainData.Connect();
    const auto disconnect = rtl::onScopeExit([&dm, wasConnected] {
        if (!wasConnected && dm.dbMainData.Connected()) dm.dbMainData.Disconnect();
    });
    db::TransactionScope general(dm.Banks->trValuutadMain, db::TransactionScope::Join);
    db::Query &generalList = dm.Finance->quLeiaValuuta;
    // Declared after the connection and transaction guards, so it runs before them: the query is
    // closed while both still exist.
    const auto closeGeneralList = rtl::onScopeExit([&generalList] { generalList.Close(); });

    // The unique_ptr deletes the chooser on every way out, before the three guards above run. The
    // window is its Qt parent as well, but a deleted child leaves its parent, so it is not deleted
    // twice.
    std::unique_ptr<TfmValuutadLisamiseksList> choice(NewList<TfmValuutadLisamiseksList>(this));
    // The texts go in before RunQuery, because BuildQuery reads them from the chooser's own edits.
    choice->edID->setText(edID->text());
    choice->edNimi->setText(edNimi->text());
    choice->RunQuery(false);
    if (ui::execModal(choice.get()) != ui::mrOk) return;
    if (!generalList.Active() || generalList.IsEmpty()) return;

    // Read from the dataset and not from the chooser's ResultCode, because the name and the three
    // number columns of the same row are needed too.
    const QString code = generalList.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed();
    db::StoredProc &store = dm.Finance->spSalvestaValuuta;
    db::Transaction *own = store.transaction();
    db::Transaction *transaction = GetTransaction() ? GetTransaction() : own;
    {
        store.setTransaction(transaction);
        // The procedure belongs to the main data module and is used by this list only for a
        // moment; the guard puts its own transaction back also when Prepare or ExecProc throws.
        const auto giveBack = rtl::onScopeExit([&store, own] { store.setTransaction(own); });
        transaction->ensureStarted();
        store.Prepare();
        store.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(code);
        store.ParamByName(QStringLiteral("NIMI"))
            .setAsString(generalList.FieldByName(QStringLiteral("NIMI"))->AsString());
        // A row with FIX_KURSS 2.5 and an empty YMARDUSTAPSUS passes 2.5 for the first and a null
        // for the second.
        for (const char *name : { "FIX_KURSS", "YMARDUSTAPSUS", "YMARDUSTAPSUSSULA" })
            setNumberParam(store, generalList, name);
        store.ExecProc();
        // As every change of a register list: kept at once.
        transaction->CommitRetaining();
    }

    if (GetDataSet()) {
        // The new code becomes the only filter, so the search finds the added row; a name text
        // left in place could hide it.
        edID->setText(code);
        edNimi->clear();
        DoSearch(nullptr);
    }
}

// --- TfmValuutadLisamiseksList ------------------------------------------------------------

TfmValuutadLisamiseksList::TfmValuutadLisamiseksList(QWidget *owner)
    : TfmValuutadList(owner)
{
    setObjectName(QStringLiteral("fmValuutadLisamiseksList"));
    setWindowTitle(_(QStringLiteral("Vali valuuta")));
    // Replaces the dataset that build() has set. The columns and the search are inherited
    // unchanged, as both lists are read with the same select.
    SetDataSet(&registers::MainDataModule().Finance->quLeiaValuuta);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The inherited version would open a second chooser on top of this one.
void TfmValuutadLisamiseksList::AddRecord()
{
}

// --- TfmPaevaKurss -----------------------------------------------------------------------------

TfmPaevaKurss::TfmPaevaKurss(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPaevaKurss"));
    setWindowTitle(_(QStringLiteral("Sisesta valuutakurss")));
    SetDesktopFont(this);

    const auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1", _(QStringLiteral("Kuupäev:")));
    _lbDate = label("_lbDate", QString());
    Label2 = label("Label2", _(QStringLiteral("Valuuta:")));
    _lbValKood = label("_lbValKood", QString());
    for (QLabel *l : { Label1, _lbDate, Label2, _lbValKood }) {
        QFont font = l->font();
        font.setPointSize(10);
        l->setFont(font);
    }
    _lbKursiTabeliValInfo = label("_lbKursiTabeliValInfo", QStringLiteral("Kurss: (VAL/EEK):"));
    Label3 = label("Label3", QStringLiteral("/"));
    edKurssK = new QLineEdit(this);
    edKurssK->setObjectName(QStringLiteral("edKurssK"));
    edKurssJ = new QLineEdit(this);
    edKurssJ->setObjectName(QStringLiteral("edKurssJ"));

    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(ui::buttonText(ui::mbCancel), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // With autoDefault on, Enter would press this button while it has the focus.
    btCancel->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, &TfmPaevaKurss::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(_lbDate, 0, 1, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(_lbValKood, 1, 1, 1, 3);
    grid->addWidget(_lbKursiTabeliValInfo, 2, 0);
    grid->addWidget(edKurssK, 2, 1);
    grid->addWidget(Label3, 2, 2);
    grid->addWidget(edKurssJ, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmPaevaKurss::SetDate(const QDate &date)
{
    // QDateTime takes midnight for the invalid QTime.
    _lbDate->setText(db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime())));
}

void TfmPaevaKurss::SetCurrency(const QString &baseCurrency, bool divisorFixed)
{
    _lbKursiTabeliValInfo->setText(
        _(QStringLiteral("Kurss:")) + QStringLiteral(" (VAL/") + baseCurrency + QStringLiteral("):"));
    // With divisorFixed a typed 15.5 gives 15.5 / 1. Without it the numerator is 1, and a typed
    // 0.08 gives 1 / 0.08 = 12.5.
    QLineEdit *fixed = divisorFixed ? edKurssJ : edKurssK;
    QLineEdit *asked = divisorFixed ? edKurssK : edKurssJ;
    fixed->setText(QStringLiteral("1"));
    fixed->setEnabled(false);
    // Enabled again because an earlier call with the other divisorFixed may have locked this edit.
    asked->setEnabled(true);
    asked->setFocus();
}

void TfmPaevaKurss::btOkClick()
{
    try {
        // Both texts are converted before either member is set, so a text that fails leaves KurssK
        // and KurssJ as they were.
        const double numerator = StrToFloatChecked(edKurssK->text());
        const double divisor = StrToFloatChecked(edKurssJ->text());
        KurssK = numerator;
        KurssJ = divisor;
    } catch (...) {
        ui::showCurrentException();
        return;
    }
    // Closes through done() and not through accept(), which is overridden to call this method and
    // would recurse without end.
    QDialog::done(ui::mrOk);
}

// Sends every acceptance of the dialog through the number check, not only a click on the button.
void TfmPaevaKurss::accept()
{
    btOkClick();
}
