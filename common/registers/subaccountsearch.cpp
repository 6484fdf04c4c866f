/*
 * Searches sub-accounts across accounts, in a plain and an extended list, and adds a sub-account
 * button to the chart of accounts. In both lists BuildQuery stores the typed values in shared
 * members and writes a parameter into the SQL only for a filled edit; SetQueryParams, which the
 * extended list inherits, then binds the parameters it finds. The extended list also shows the
 * account and its group and sorts by an order the user arranges. The chart button passes the
 * current account to ChooseAllkonto and drops the answer.
 */
#include "common/registers/subaccountsearch.h"

#include "common/dbcore/country.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace
{
namespace subaccountsearch_impl
{

QList<registers::TGridColumn> plainColumns()
{
    return { { QStringLiteral("ALLKONTO_NR"), QStringLiteral("Allkonto nr.") },
        { QStringLiteral("ALLKONTO_NIMI"), QStringLiteral("Allkonto nimi") } };
}

// The extended list's columns, in their first order; the sort list names
// them by their titles.
QList<registers::TGridColumn> extendedColumns()
{
    // The titles also serve as keys: the sort list holds them translated and BuildQuery compares
    // them again. They must stay different from one another in each language, or two entries would
    // give the same sort key.
    return { { QStringLiteral("KONTO_NR"), QStringLiteral("Konto nr") },
        { QStringLiteral("ALLKONTO_NR"), QStringLiteral("Allkonto nr") },
        { QStringLiteral("ALLKONTO_NIMI"), QStringLiteral("Allkonto nimi") },
        { QStringLiteral("AKG_NIMI"), QStringLiteral("Allkonto grupp") } };
}

// What a column sorts by: the group by its identifier, the name by the
// sixth selected column (upper-cased in the database's collation).
QString sortKeyOf(const QString &field)
{
    // The table name is needed because KONTO_NR exists in both ALLKONTOD and KONTOPLAAN, and the
    // bare name would be ambiguous in the join.
    if (field == QLatin1String("KONTO_NR")) return QStringLiteral("ALLKONTOD.KONTO_NR");
    if (field == QLatin1String("AKG_NIMI")) return QStringLiteral("KONTOPLAAN.AKG_ID");
    // This is a position in the extended SELECT, where ALLKONTO_NIMI_UP comes sixth. Adding or
    // removing a column before it there means changing this number too.
    if (field == QLatin1String("ALLKONTO_NIMI")) return QStringLiteral("6");
    return field;
}

// These names are used both for writing the SQL and for finding the parameters to bind, so the two
// sides cannot drift apart.
const QString NumberParam = QStringLiteral("ALLKONTO_NR");
const QString NameParam = QStringLiteral("ALLKONTO_NIMI");

void hideButton(QPushButton *button)
{
    // Hidden and disabled are separate states. Showing such a button again takes both calls, as
    // buildEx does for btPuhasta.
    button->setVisible(false);
    button->setEnabled(false);
}

} // namespace subaccountsearch_impl
} // namespace

// --- TfmAKKontotaList --------------------------------------------------------------------

TfmAKKontotaList::TfmAKKontotaList(QWidget *owner)
    : TfmListTransBaas(owner)
    , m_query(registers::MainDataModule().Finance->quAllkontoKontota)
    , m_binding(m_query,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAKKontotaList::TfmAKKontotaList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , m_query(registers::MainDataModule().Finance->quAllkontoKontota)
    , m_binding(m_query,
          registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAKKontotaList::~TfmAKKontotaList() = default;

void TfmAKKontotaList::build()
{
    setObjectName(QStringLiteral("fmAKKontotaList"));
    setWindowTitle(_(QStringLiteral("Otsi allkonto")));
    edNr = registers::AddSearchEdit(*this, SearchArea(), lbNr, QStringLiteral("Nr:"), "lbNr", "edNr");
    edNimi
        = registers::AddSearchEdit(*this, SearchArea(), lbNimi, QStringLiteral("Nimi:"), "lbNimi", "edNimi");
    subaccountsearch_impl::hideButton(btPuhasta);
    btPrint->setVisible(true);
    btEkspordi->setVisible(true);
    SetDataSet(&m_query);
    // The extended list passes through here as well, as this runs in its parent's constructor;
    // buildEx replaces the columns afterwards.
    registers::SetGridColumns(*this, subaccountsearch_impl::plainColumns());
    UpdateButtons();
}

// The inherited update is not called, so button states it would set are not applied in this list
// or in the extended one.
void TfmAKKontotaList::UpdateButtons()
{
    // A search list only: nothing is added, changed or deleted here.
    for (QPushButton *button : { btLias, btKustuta, btMuuda })
        if (button) subaccountsearch_impl::hideButton(button);
}

void TfmAKKontotaList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("ALLKONTO_NR"))->AsString();
    ResultName = ds->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString();
}

// Registers no edits to be saved; the extended list overrides this and registers both.
void TfmAKKontotaList::RegisterSortSettings()
{
}

QString TfmAKKontotaList::GetSettingsSection()
{
    return QString();
}

int TfmAKKontotaList::ShowEditForm()
{
    return 0;
}

void TfmAKKontotaList::BuildQuery(QStringList &sqlLines)
{
    // Both typed values are bound: the number as a whole number, the name
    // as a pattern found anywhere, its own "%" and "_" acting as wildcards.
    m_number = edNr->text().trimmed();
    // Typing " auto " gives "%auto%". With UPPER on both sides of the LIKE below, it finds
    // "Autopark" and "VEOAUTO" alike.
    m_namePattern = edNimi->text().isEmpty() ? QString()
                                             : QLatin1Char('%') + edNimi->text().trimmed() + QLatin1Char('%');
    // A number and name used on several accounts appear once. The same number with two different
    // names still gives two rows.
    sqlLines << QStringLiteral("SELECT DISTINCT ALLKONTO_NR, ALLKONTO_NIMI FROM ALLKONTOD ");
    QStringList conditions;
    if (!edNr->text().isEmpty())
        conditions << QStringLiteral(" ALLKONTO_NR = :") + subaccountsearch_impl::NumberParam;
    if (!m_namePattern.isEmpty())
        conditions << QStringLiteral(" UPPER(ALLKONTO_NIMI) LIKE UPPER(%1) ")
                          .arg(SqlTextParam(subaccountsearch_impl::NameParam, m_namePattern));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral(" ORDER BY ALLKONTO_NIMI");
}

void TfmAKKontotaList::SetQueryParams(db::Query &query)
{
    // A missing parameter is normal: it means the edit was empty and BuildQuery wrote no condition
    // for it. BuildQuery must have run first, since it also sets the values bound here.
    if (db::Param *number = query.params().FindParam(subaccountsearch_impl::NumberParam))
        number->setAsInteger(StrToIntChecked(m_number));
    if (db::Param *name = query.params().FindParam(subaccountsearch_impl::NameParam))
        name->setAsString(m_namePattern);
}

// --- TfmAKKontotaListEx ------------------------------------------------------------------

TfmAKKontotaListEx::TfmAKKontotaListEx(QWidget *owner)
    : TfmAKKontotaList(owner)
{
    // The parent constructor has built the edits, buttons and plain columns by now, and buildEx
    // changes and extends them.
    buildEx();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmAKKontotaListEx::TfmAKKontotaListEx(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmAKKontotaList(owner, transaction, registerMode, readOnly)
{
    buildEx();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAKKontotaListEx::buildEx()
{
    setObjectName(QStringLiteral("fmAKKontotaListEx"));
    Label3 = new QLabel(QStringLiteral("Sorteeri:"), SearchArea());
    Label3->setObjectName(QStringLiteral("Label3"));
    lbSorteeri = new QListWidget(SearchArea());
    lbSorteeri->setObjectName(QStringLiteral("lbSorteeri"));
    lbSorteeri->setMaximumHeight(80);
    btSorteeriUp = new QPushButton(QStringLiteral("▲"), SearchArea());
    btSorteeriUp->setObjectName(QStringLiteral("btSorteeriUp"));
    btSorteeriUp->setAutoDefault(false);
    btSorteeriDown = new QPushButton(QStringLiteral("▼"), SearchArea());
    btSorteeriDown->setObjectName(QStringLiteral("btSorteeriDown"));
    btSorteeriDown->setAutoDefault(false);
    // The element type is spelled out because the four pointers have different types, from which a
    // plain braced list could not deduce one.
    for (QWidget *w : std::initializer_list<QWidget *> { Label3, lbSorteeri, btSorteeriUp, btSorteeriDown })
        SearchArea()->layout()->addWidget(w);
    connect(btSorteeriUp, &QPushButton::clicked, this, [this] { Guarded([this] { btSorteeriUpClick(); }); });
    connect(
        btSorteeriDown, &QPushButton::clicked, this, [this] { Guarded([this] { btSorteeriDownClick(); }); });
    btPuhasta->setVisible(true);
    btPuhasta->setEnabled(true);
    registers::SetGridColumns(*this, subaccountsearch_impl::extendedColumns());
}

void TfmAKKontotaListEx::RegisterSortSettings()
{
    AddSaveControl(edNr, QStringLiteral("ALLKONTO_NR"), QString());
    AddSaveControl(edNimi, QStringLiteral("ALLKONTO_NIMI"), QString());
    // Clearing first keeps a repeated call from doubling the entries. Until this method has run
    // the sort list is empty, and BuildQuery then writes no ORDER BY.
    lbSorteeri->clear();
    for (const registers::TGridColumn &column : subaccountsearch_impl::extendedColumns())
        lbSorteeri->addItem(_(column.title));
}

QString TfmAKKontotaListEx::GetSettingsSection()
{
    return QString();
}

QStringList TfmAKKontotaListEx::SortEntries() const
{
    QStringList entries;
    for (int i = 0; i < lbSorteeri->count(); ++i)
        entries << lbSorteeri->item(i)->text();
    return entries;
}

void TfmAKKontotaListEx::BuildQuery(QStringList &sqlLines)
{
    m_number = edNr->text().trimmed();
    // The name is kept without percent signs here, unlike in the plain list; the condition itself
    // comes from ContainingCondition.
    m_namePattern = edNimi->text().isEmpty() ? QString() : edNimi->text().trimmed();
    db::Query *query = dynamic_cast<db::Query *>(GetDataSet());
    const QString collate = GetCollateClause(query);
    // The joins already open the WHERE, so each condition below starts with AND. Without DISTINCT
    // a sub-account shows once for each account it belongs to, and one whose account has no
    // matching group row is left out.
    sqlLines << QStringLiteral("SELECT ALLKONTOD.KONTO_NR, ALLKONTOD.ALLKONTO_NR, ALLKONTOD.ALLKONTO_NIMI, "
                               "KONTOPLAAN.AKG_ID, AKGRUPP.AKG_NIMI, UPPER(ALLKONTOD.ALLKONTO_NIMI %1) AS "
                               "ALLKONTO_NIMI_UP FROM ALLKONTOD, KONTOPLAAN, AKGRUPP WHERE "
                               "KONTOPLAAN.KONTO_NR=ALLKONTOD.KONTO_NR AND AKGRUPP.AKG_ID=KONTOPLAAN.AKG_ID ")
                    .arg(collate);
    if (!edNr->text().isEmpty())
        sqlLines << QStringLiteral("AND  ALLKONTO_NR = :") + subaccountsearch_impl::NumberParam;
    if (!m_namePattern.isEmpty())
        sqlLines << QStringLiteral("AND  ")
                + registers::ContainingCondition(QStringLiteral("ALLKONTO_NIMI"), query,
                    SqlTextParam(subaccountsearch_impl::NameParam, m_namePattern));
    // The entries are taken from top to bottom, the first being the main key. The starting order
    // gives "ALLKONTOD.KONTO_NR, ALLKONTO_NR, 6, KONTOPLAAN.AKG_ID"; with the name moved to the
    // top, "6" comes first. An entry that matches no title adds no key.
    QStringList keys;
    const QList<registers::TGridColumn> columns = subaccountsearch_impl::extendedColumns();
    for (const QString &entry : SortEntries())
        for (const registers::TGridColumn &column : columns)
            if (_(column.title) == entry) {
                keys << subaccountsearch_impl::sortKeyOf(column.field);
                break;
            }
    if (!keys.isEmpty()) sqlLines << QStringLiteral(" ORDER BY ") + keys.join(QLatin1String(", "));
}

void TfmAKKontotaListEx::btSorteeriUpClick()
{
    const int row = lbSorteeri->currentRow();
    // Covers both the top row and no selection, where currentRow() is -1.
    if (row <= 0) return;
    // Taking row 2 out of A B C D leaves A B D, and inserting at 1 gives A C B D. The new order is
    // used when the query is next built; the click itself starts no search.
    lbSorteeri->insertItem(row - 1, lbSorteeri->takeItem(row));
    lbSorteeri->setCurrentRow(row - 1);
}

void TfmAKKontotaListEx::btSorteeriDownClick()
{
    const int row = lbSorteeri->currentRow();
    if (row < 0 || row >= lbSorteeri->count() - 1) return;
    // The item is taken out before the insert, so the rows below have moved up by one. From A B C,
    // taking row 0 leaves B C, and inserting at 1 gives B A C.
    lbSorteeri->insertItem(row + 1, lbSorteeri->takeItem(row));
    // The selection follows the moved entry, so repeated clicks carry it further.
    lbSorteeri->setCurrentRow(row + 1);
}

// --- TfmKontoplaanListAK -----------------------------------------------------------------

TfmKontoplaanListAK::TfmKontoplaanListAK(QWidget *owner)
    : TfmKontoplaanList(owner)
{
    buildAK();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKontoplaanListAK::TfmKontoplaanListAK(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmKontoplaanList(owner, readOnly, registerMode, transaction)
{
    buildAK();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmKontoplaanListAK::buildAK()
{
    setObjectName(QStringLiteral("fmKontoplaanListAK"));
    // The ampersand makes the A a keyboard shortcut for the button.
    BitBtn1 = new QPushButton(QStringLiteral("&Allkontod"), Panel2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAutoDefault(false);
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    bottom->insertWidget(bottom->indexOf(btMuuda) + 1, BitBtn1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { Guarded([this] { BitBtn1Click(); }); });
}

void TfmKontoplaanListAK::BitBtn1Click()
{
    db::DataSet *chart = GetDataSet();
    // A current row is required, as the account number is read from it; otherwise the user is
    // asked to choose an account.
    if (!chart || !chart->Active() || chart->IsEmpty()) {
        ui::messageBox(ui::mtError, ui::titleError(), _(QStringLiteral("Vali konto")), ui::mbOK);
        return;
    }
    const QString account = chart->FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
    // Only a look at the account's sub-accounts: what is chosen is not used.
    QString name;
    // With the empty search text the list opens without a search having been run by
    // ChooseAllkonto. The chart's read-only mode is passed on. For an account in a partner group
    // the partner search may open in place of the list, depending on UsePersons.
    registers::ChooseAllkonto(
        QString(), GetTransaction(), account, true, &name, QString(), false, ReadOnlyMode);
}
