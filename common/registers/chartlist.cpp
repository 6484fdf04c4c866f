/*
 * Shows the company's chart of accounts and lets a new account be picked from the general chart.
 * In the company's list BuildQuery stores the typed texts and writes a condition for each one that
 * is not empty, and SetQueryParams later binds the same stored texts. The chooser does the whole
 * round itself in DoSearch: it closes its query, composes the SQL, binds and opens. AddRecord
 * joins the two: it hands its search texts to the chooser, copies the chosen account within the
 * list's transaction and then searches for its number. Both lists work on datasets of the main
 * data module that they refer to but do not own.
 */
#include "common/registers/chartlist.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/registers/accountform.h"
#include "common/registers/choosers.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <memory>
#include <optional>

namespace
{
namespace chartlist_impl
{

// Both lists show the same five columns of a wider select, in this order.
QList<registers::TGridColumn> chartColumns()
{
    // The first text of each pair is a field name, so a select behind either list has to return
    // these five fields.
    return { { QStringLiteral("KONTO_NR"), QStringLiteral("KontoNr") },
        { QStringLiteral("KT_KOOD"), QStringLiteral("Tüüp") },
        { QStringLiteral("KONTO_NIMI"), QStringLiteral("KontoNimi") },
        { QStringLiteral("KASUTUSEL_ALATES"), QStringLiteral("KasutuselAlates") },
        { QStringLiteral("KASUTUSEL_KUNI"), QStringLiteral("KasutuselKuni") } };
}

// LIKE pattern of a name typed into a search field: found anywhere.
QString anywherePattern(const QString &name)
{
    // "kassa" becomes "%kassa%". The text is not escaped, so a % or _ typed by the user keeps its
    // meaning in LIKE.
    return QLatin1Char('%') + name + QLatin1Char('%');
}

} // namespace chartlist_impl
} // namespace

// --- TfmKontoplaanList ---------------------------------------------------------------

TfmKontoplaanList::TfmKontoplaanList(QWidget *owner)
    : TfmListTransBaas(owner)
    , m_chart(registers::MainDataModule().Accounts->quFKontoplaan)
    , m_binding(m_chart)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The base takes the same arguments in another order: the transaction comes second there and the
// read-only level last.
TfmKontoplaanList::TfmKontoplaanList(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , m_chart(registers::MainDataModule().Accounts->quFKontoplaan)
    , m_binding(m_chart)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmKontoplaanList::~TfmKontoplaanList() = default;

void TfmKontoplaanList::build()
{
    setObjectName(QStringLiteral("fmKontoplaanList"));
    setWindowTitle(_(QStringLiteral("Kontoplaan")));

    edID = registers::AddSearchEdit(*this, SearchArea(), lbID, _(QStringLiteral("Nr:")), nullptr, "edID");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), nullptr, "edNimi");
    edTyyp = registers::AddSearchEdit(
        *this, SearchArea(), lbTyyp, _(QStringLiteral("Tüüp:")), nullptr, "edTyyp");
    edID->setMaximumWidth(90);
    edTyyp->setMaximumWidth(60);

    btPrint->setVisible(false);
    btEkspordi->setVisible(false);

    SetDataSet(&m_chart);
    registers::SetGridColumns(*this, chartlist_impl::chartColumns());
}

void TfmKontoplaanList::StoreSelection()
{
    ResultCode = m_chart.FieldByName(QStringLiteral("KONTO_NR"))->AsString();
    ResultName = m_chart.FieldByName(QStringLiteral("KONTO_NIMI"))->AsString();
}

void TfmKontoplaanList::RegisterSortSettings()
{
    TfmListTransBaas::RegisterSortSettings();
    AddSaveControl(edID, QStringLiteral("NUMBER"), QString());
    AddSaveControl(edTyyp, QStringLiteral("TYYP"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmKontoplaanList::GetSettingsSection()
{
    // Both the preferences form and its check box are tested for null before the tick is read.
    if (fmEelistused && fmEelistused->cbSalvestaKonto && fmEelistused->cbSalvestaKonto->isChecked())
        return QStringLiteral("KONTO_OTSING");
    return QString();
}

// The role is looked at when the class is asked for, and the returned function makes a new form at
// each call. Someone signed in as a reader gets the same form as an accountant.
TfmListTransBaas::EditFormClass TfmKontoplaanList::GetEditFormClass()
{
    if (registers::MainDataModule().SignedInAsAccountant || registers::MainDataModule().SignedInAsReader)
        return [this]() -> QDialog * { return new TfmFirmaKonto(this); };
    return [this]() -> QDialog * { return new TfmFirmaKontoMuut(this); };
}

// Keeps a copy of the texts because the parameters are bound in a separate step: whatever stands
// in the edits by then, SQL and parameters still match. The number 1000 with the type A, for
// example, gives WHERE KONTO_NR= with P_NR, then AND UPPER(KT_KOOD)= with P_TYYP, and no P_NIMI at
// all.
void TfmKontoplaanList::BuildQuery(QStringList &sqlLines)
{
    // The texts are compared as typed: the number exactly, the name anywhere
    // and the type whole, both in any letter case.
    m_number = edID->text();
    m_name = edNimi->text();
    m_type = edTyyp->text();

    sqlLines.clear();
    // AKG_ID is qualified because both joined tables have it. LUBATUD_RVK_LIST is a procedure that
    // already gets the account number, so there is nothing left to match and 1=1 stands as the
    // condition; the left join keeps an account for which it returns no row.
    sqlLines << QStringLiteral(
        "select ON_RAHA_KONTO, AK_K, ARVE_K, ISIK_K, KL_KOOD, KONTO_NIMI, KONTO_NIMI2, KONTO_NIMI3, "
        "KONTO_NR, "
        "KT_KOOD, LEPING_K, PROJEKT_K, AKG_NIMI, KONTOPLAAN.AKG_ID, KM_KOOD_K, RIIGI_KOOD_K, PVK_KOOD_K, "
        "R_TEH_PART_K, R_ALLIKAS_K, R_TEGEVUSALA_K, R_RAHAVOOG_K, KASUTUSEL_ALATES, KASUTUSEL_KUNI, "
        "DEF_RVK_ID_D, DEF_RVK_ID_K, LUBATUD_RVK_D_LIST, LUBATUD_RVK_K_LIST, OMAKAPIT_K, OBJKL_K, "
        "TEGEVUSALA_K, EMTAK_K from KONTOPLAAN JOIN AKGRUPP ON AKGRUPP.AKG_ID = KONTOPLAAN.AKG_ID left join "
        "LUBATUD_RVK_LIST(KONTO_NR) on 1=1");
    QString connector = QStringLiteral("WHERE ");
    // The first condition takes WHERE and each later one AND, so any combination of filled edits
    // gives valid SQL.
    const auto add = [&](const QString &condition) {
        sqlLines << connector + condition;
        connector = QStringLiteral("AND ");
    };
    if (!m_number.isEmpty())
        add(QStringLiteral("KONTO_NR=") + SqlTextParam(QStringLiteral("P_NR"), m_number));
    if (!m_name.isEmpty())
        add(QStringLiteral("UPPER(KONTO_NIMI) LIKE UPPER(%1)")
                .arg(SqlTextParam(QStringLiteral("P_NIMI"), chartlist_impl::anywherePattern(m_name))));
    if (!m_type.isEmpty())
        add(QStringLiteral("UPPER(KT_KOOD)=UPPER(%1)").arg(SqlTextParam(QStringLiteral("P_TYYP"), m_type)));
    sqlLines << QStringLiteral("ORDER BY KONTO_NR");
}

// The tests mirror those in BuildQuery, since a parameter exists only if its condition was
// written. The name gets the same % signs as there.
void TfmKontoplaanList::SetQueryParams(db::Query &query)
{
    if (!m_number.isEmpty()) query.ParamByName(QStringLiteral("P_NR")).setAsString(m_number);
    if (!m_name.isEmpty())
        query.ParamByName(QStringLiteral("P_NIMI")).setAsString(chartlist_impl::anywherePattern(m_name));
    if (!m_type.isEmpty()) query.ParamByName(QStringLiteral("P_TYYP")).setAsString(m_type);
}

// Nothing is copied when the dialog is cancelled, when it holds no row, or when
// CopyAccountsFromGeneralChart returns false; the list and its search texts then stay as they
// were.
void TfmKontoplaanList::AddRecord()
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    std::unique_ptr<TfmValiKonto> dialog(TfmListBaas::NewList<TfmValiKonto>(this));
    std::optional<TMyHourGlassSQL> wait;
    // The function refers to wait and dialog, so both are declared above and outlive this object.
    // It destroys the dialog, which shows quValiKonto, before it closes that query.
    const registers::TGeneralChoice choice(dm, [&] {
        wait.reset();
        dialog.reset();
        dm.Accounts->quValiKonto.Close();
    });

    dialog->edNr->setText(edID->text());
    dialog->edTyyp->setText(edTyyp->text());
    dialog->edNimi->setText(edNimi->text());
    // Searches before the dialog is shown, so it opens with the accounts that fit the texts
    // carried over from the company's list.
    dialog->DoSearch(nullptr);
    if (ui::execModal(dialog.get()) != ui::mrOk) return;

    db::Query &source = dialog->quValiKonto;
    if (!source.Active() || source.IsEmpty()) return;
    // The hourglass starts only now, after the modal dialog has ended, and not while the user is
    // choosing.
    wait.emplace();
    // Read before the copying, which works on this same query.
    const QString account = source.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
    if (!dm.Accounts->CopyAccountsFromGeneralChart(source, GetTransaction(), true, true)) return;
    // The type and name edits are emptied so that only the number narrows the list and the copied
    // account is found.
    edID->setText(account);
    edTyyp->clear();
    edNimi->clear();
    RunQuery(false);
}

// --- TfmValiKonto -------------------------------------------------------------------------

TfmValiKonto::TfmValiKonto(QWidget *owner)
    : TfmListBaas(owner)
    , quValiKonto(registers::MainDataModule().Accounts->quValiKonto)
{
    setObjectName(QStringLiteral("fmValiKonto"));
    setWindowTitle(_(QStringLiteral("Vali lisamiseks konto põhiandmebaasist")));
    // Only a starting value: the field is public and is read at each DoSearch, so a caller can
    // name another chart before searching.
    ChartId = registers::MainDataModule().ChartId;

    edNr = registers::AddSearchEdit(*this, SearchArea(), lbNr, _(QStringLiteral("Nr:")), nullptr, "edNr");
    edTyyp = registers::AddSearchEdit(
        *this, SearchArea(), lbTyyp, _(QStringLiteral("Tüüp:")), nullptr, "edTyyp");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), nullptr, "edNimi");
    edNr->setMaximumWidth(90);
    edTyyp->setMaximumWidth(60);

    // A double click on a row chooses it just as the OK button does.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Guarded([this] { btOkClick(); }); });
    SetDataSet(&quValiKonto);
    registers::SetGridColumns(*this, chartlist_impl::chartColumns());
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// BuildAccountChoiceSql writes the beginning of the select with the chart and number, and returns
// the word that the next condition has to start with. The conditions for type and name continue
// from there, and the order clause comes last. Type and name are trimmed here, so an edit holding
// only spaces adds no condition.
void TfmValiKonto::DoSearch(QObject *sender)
{
    (void)sender;
    quValiKonto.Close();
    QStringList lines;
    QString connector
        = registers::MainDataModule().Accounts->BuildAccountChoiceSql(lines, ChartId, edNr->text());
    m_type = edTyyp->text().trimmed();
    m_name = edNimi->text().trimmed();
    if (!m_type.isEmpty()) {
        lines << connector
                + QStringLiteral("UPPER(KONTOPLAAN.KT_KOOD)=UPPER(%1)")
                      .arg(SqlTextParam(QStringLiteral("P_TYYP"), m_type));
        // After a type condition the name must follow with AND, whatever word was returned above.
        connector = QStringLiteral("AND ");
    }
    if (!m_name.isEmpty())
        lines << connector
                + QStringLiteral("UPPER(KONTO_NIMI) LIKE UPPER(%1)")
                      .arg(SqlTextParam(QStringLiteral("P_NIMI"), chartlist_impl::anywherePattern(m_name)));
    lines << QStringLiteral("ORDER BY KONTO_NR");
    quValiKonto.setSQL(lines.join(QLatin1Char('\n')));
    // Parameters are bound after setSQL, because they belong to the new text, and under the same
    // tests that put them into it.
    if (!m_type.isEmpty()) quValiKonto.ParamByName(QStringLiteral("P_TYYP")).setAsString(m_type);
    if (!m_name.isEmpty())
        quValiKonto.ParamByName(QStringLiteral("P_NIMI"))
            .setAsString(chartlist_impl::anywherePattern(m_name));
    {
        // The block ends the hourglass as soon as the query is open, before AfterSearch runs.
        TMyHourGlassSQL wait;
        quValiKonto.Open();
    }
    AfterSearch();
}

// Both results are cleared first, so choosing in a closed or empty list leaves no account from an
// earlier choice behind.
void TfmValiKonto::StoreSelection()
{
    ResultCode.clear();
    ResultName.clear();
    if (!quValiKonto.Active() || quValiKonto.IsEmpty()) return;
    ResultCode = quValiKonto.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
    ResultName = quValiKonto.FieldByName(QStringLiteral("KONTO_NIMI"))->AsString();
}

void TfmValiKonto::RegisterSortSettings()
{
    TfmListBaas::RegisterSortSettings();
    // For clearing only: nothing of this search is kept.
    AddSaveControl(edNr, QString(), QString());
    AddSaveControl(edTyyp, QString(), QString());
    AddSaveControl(edNimi, QString(), QString());
}

QString TfmValiKonto::GetSettingsSection()
{
    return QString();
}

void TfmValiKonto::SortByField(const QString &fieldName)
{
    (void)fieldName;
}
