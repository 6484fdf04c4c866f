/*
 * Turns bank-statement rows into subledger debts and receipts, from the buttons of the statement
 * window down to the stored row. A click reaches PostRow, then PostStatementRow, which has
 * FillStatementRecord find the partner and fill the entry values, and hands these to the subledger
 * module. The list's transaction is lent to the module for that call, so the subledger row and the
 * mark on the statement row stand or fall together. Partner searches also run in that transaction
 * and leave committing to PostStatementRow. Separately, import modules are noted as they are made,
 * so that an unfinished import session blocks the next one.
 */
#include "warehouse/subledger/pvvimportresk.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/payments/pvvtabledata.h"
#include "common/registers/choosers.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"
#include "warehouse/subledger/laoreskontra.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

namespace
{

// A name mapping confirmed more often than this is taken without asking.
int MappingConfirmations()
{
    // Preferences that are absent, or hold a count below 1, give 3. The caller compares with "more
    // than", so with 3 a mapping is still asked about at usage 1, 2 and 3 and taken silently from
    // 4.
    const auto &preferences = ProgramPreferences();
    return preferences && preferences->PvvConfirmations >= 1 ? preferences->PvvConfirmations : 3;
}

// Runs in the caller's transaction and does not commit, so a rollback of the posting brings the
// mapping back.
void DeleteMapping(db::Transaction &tr, int key)
{
    db::SqlStatement q(&tr);
    q.setSQL(QStringLiteral("DELETE FROM PVV_PART_VAST WHERE PVV_PART_V_ID = :ID"));
    q.ParamByName(QStringLiteral("ID")).setAsInteger(key);
    q.ExecQuery();
    q.Close();
}

// Starts the transaction only when none is running, so the helpers can call it at any depth and
// join the work already begun. Finishing it is left to the caller.
void StartIn(db::Transaction &tr)
{
    if (!tr.InTransaction()) tr.StartTransaction();
}

// The buttons are created in the order of items, and checkedIndex counts them in that same order.
// The position of a caption is therefore its filter value: reordering the captions changes what
// the filters return.
QGroupBox *radioGroup(QWidget *parent, const QString &caption, const char *name, const QStringList &items)
{
    auto *group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    // The items side by side: the filter rows above take the width.
    auto *layout = new QHBoxLayout(group);
    for (const QString &item : items)
        layout->addWidget(new QRadioButton(item, group));
    return group;
}

int checkedIndex(const QGroupBox *group)
{
    const QList<QRadioButton *> buttons = group->findChildren<QRadioButton *>();
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    // With no button checked the answer is the same as for the first one, which in both groups of
    // this window is the choice that shows everything.
    return 0;
}

// The entry import modules of this run that the statement table made; an
// open session among them keeps a second import from starting.
QList<QPointer<TdmKanneDesktop>> &importModules()
{
    // Guarded pointers: the list does not keep a module alive, and an entry turns null when its
    // module is deleted.
    static QList<QPointer<TdmKanneDesktop>> modules;
    return modules;
}

// Returns one module whose session handle is not 0, or null when no session is open. The noted
// modules are looked at first, then those found below the application object, which also catches
// modules that were never noted.
const TdmKanneDesktop *OpenImportSession()
{
    QList<QPointer<TdmKanneDesktop>> &modules = importModules();
    // A deleted module's entry equals an empty pointer, so this drops the dead entries; the loop
    // below dereferences every one that is left.
    modules.removeAll(QPointer<TdmKanneDesktop>());
    for (const QPointer<TdmKanneDesktop> &m : std::as_const(modules))
        if (m->SessionHandle != 0) return m;
    if (QCoreApplication *app = QCoreApplication::instance())
        for (const TdmKanneDesktop *m : app->findChildren<TdmKanneDesktop *>())
            if (m->SessionHandle != 0) return m;
    return nullptr;
}

} // namespace

namespace warehouse
{

// Tries the reference number first, then the mapping remembered for the name, then a search by
// name whose result is remembered. Returns 0 when none of them gives a sub-account. It may ask the
// user and change PVV_PART_VAST, all without committing, so the caller has to finish the
// transaction.
int FindStatementSubAccount(db::Transaction &tr, const QString &name, const QString &reference)
{
    // Without a name not even the reference is tried.
    if (name.isEmpty()) return 0;
    StartIn(tr);
    if (!reference.isEmpty()) {
        db::SqlStatement q(&tr);
        q.setSQL(QStringLiteral("select ARVE_ID, ALLKONTO_NR from ARVE where KLIENDI_VIIDE = :VIIDE AND "
                                "AKG_ID = 1 order by ARVE_ID"));
        q.ParamByName(QStringLiteral("VIIDE")).setAsString(reference);
        q.ExecQuery();
        // Of several invoices with the same reference the one with the lowest ARVE_ID counts.
        const int subAccount = q.Eof() || q.IsNull(QStringLiteral("ALLKONTO_NR"))
            ? 0
            : q.AsInteger(QStringLiteral("ALLKONTO_NR"));
        // Read before the query is closed. An invoice that has no sub-account still counts as
        // found: the result is then 0 and the name is not searched.
        const bool found = !q.Eof();
        q.Close();
        if (found) return subAccount;
    }
    if (!dmOtsija) return 0;

    int usage = 0, subAccount = 0;
    QString subAccountName;
    const int key = dmOtsija->FindPvvPartnerAllkonto(name, tr, 1, &usage, &subAccountName, &subAccount);
    // A mapping that leads to no sub-account is of no use; it is removed, and the search by name
    // further down may store a new one.
    if (key > 0 && subAccount == 0) DeleteMapping(tr, key);
    if (key > 0 && subAccount > 0) {
        // Strictly more: with a limit of 3, usage 3 still asks, and a yes stores 4, so the next
        // row with this name passes without a question.
        if (usage > MappingConfirmations()) return subAccount;
        const QString question = FillPlaces(_(QStringLiteral("Nimele '%s' vastab allkonto %s")),
                                     { name, QString::number(subAccount) })
            + QStringLiteral(": '") + subAccountName + QStringLiteral("'?");
        // Yes confirms the mapping and raises its count. Otherwise the second question decides:
        // yes deletes the mapping, no keeps it, and both go on to the search by name; cancel
        // returns to the first question.
        for (;;) {
            if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")), question, ui::mbYesNo)
                == ui::mrYes) {
                db::SqlStatement q(&tr);
                q.setSQL(QStringLiteral(
                    "UPDATE PVV_PART_VAST SET KASUTATUD = :KASUTATUD WHERE PVV_PART_V_ID = :ID"));
                q.ParamByName(QStringLiteral("KASUTATUD")).setAsInteger(usage + 1);
                q.ParamByName(QStringLiteral("ID")).setAsInteger(key);
                q.ExecQuery();
                q.Close();
                return subAccount;
            }
            const int answer = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                FillPlaces(_(QStringLiteral("Kas kustutame vastavuse '%s' ?")), { name }), ui::mbYesNoCancel);
            if (answer == ui::mrYes) DeleteMapping(tr, key);
            if (answer == ui::mrYes || answer == ui::mrNo) break;
        }
    }

    QString found;
    int number = 0;
    dmOtsija->FindPartnerAllkonto(name, tr, found, &number);
    // Nothing is remembered unless the search gave both a number and a name.
    if (number <= 0 || found.isEmpty()) return 0;
    db::SqlStatement q(&tr);
    // A new mapping starts with usage 1, so the limit from the preferences applies to it from the
    // next row on.
    q.setSQL(QStringLiteral("INSERT INTO PVV_PART_VAST(PVV_PARTNER, ALLKONTO_NR, AKG_ID, PART_ID, KASUTATUD) "
                            "VALUES(:NIMI, :ALLKONTO_NR, 1, NULL, 1)"));
    // The column holds what the bank wrote, up to its width.
    q.ParamByName(QStringLiteral("NIMI")).setAsString(name.left(100));
    q.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(number);
    q.ExecQuery();
    q.Close();
    return number;
}

// Goes from sub-account to partner through PART_AK_VAST. Where several partners share the
// sub-account, the lowest PART_ID is taken; 0 means that no sub-account or no partner was found.
int FindStatementPartner(db::Transaction &tr, const QString &name, const QString &reference)
{
    const int subAccount = FindStatementSubAccount(tr, name, reference);
    if (subAccount == 0) return 0;
    db::SqlStatement q(&tr);
    q.setSQL(QStringLiteral(
        "select PART_ID from PART_AK_VAST where ALLKONTO_NR = :ALLKONTO_NR AND AKG_ID = 1 order by PART_ID"));
    q.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
    q.ExecQuery();
    const int partId
        = q.Eof() || q.IsNull(QStringLiteral("PART_ID")) ? 0 : q.AsInteger(QStringLiteral("PART_ID"));
    q.Close();
    return partId;
}

// Fills values from the current statement row. False means that no partner could be settled;
// values is then left as it was passed in, because it is written only after the partner is known.
bool FillStatementRecord(db::DataSet &rows, db::Transaction &tr, TdmKanne::TAlusDokAndmed &values)
{
    const QString name = db::col::text(rows, "PARTNER").trimmed();
    const QString reference = db::col::text(rows, "KLIENDI_VIIDE").trimmed();
    int partId = 0;
    // Repeats until there is a partner or the user gives up. The chooser answers with text: "12"
    // becomes partner 12, an empty answer ends with false, and text that is no number, or "0",
    // leads back to the search.
    while (partId == 0) {
        if (name.isEmpty()) return false;
        partId = FindStatementPartner(tr, name, reference);
        if (partId != 0) break;
        const auto &choose = finders::NamedChoosers().ChoosePartner;
        if (!choose) return false;
        const QString chosen = choose(name, &tr).trimmed();
        if (chosen.isEmpty()) return false;
        bool ok = false;
        partId = chosen.toInt(&ok);
        if (!ok) partId = 0;
    }

    const int rowId = db::col::integer(rows, "PVV_REA_ID");
    const int resVId = db::col::integer(rows, "RES_V_ID");
    const int resLaekId = db::col::integer(rows, "RES_LAEK_ID");
    const db::Field *kuup = rows.FieldByName(QStringLiteral("TEHINGU_KUUP"));
    const rtl::TDateTime date = kuup->IsNull() ? 0 : rtl::toDateTime(kuup->AsDate());
    const db::Field *summa = rows.FieldByName(QStringLiteral("SUMMA"));
    // Starts from a fresh record, so nothing of a previously posted row can linger in a field that
    // is not set below.
    values = TdmKanne::TAlusDokAndmed();
    values.DokKuup = date;
    values.MakseAeg = date;
    values.DokSumma = summa->IsNull() ? 0 : summa->AsFloat();
    values.DokKokkuSumma = values.DokSumma;
    values.DokKlass = TdmReskontraKanne::StatementRow;
    values.DokID = rowId;
    // Names the statement row only when it already has a subledger row: row 40 with RES_V_ID 17
    // gives 40, and with both keys empty it gives 0. Int2 below carries the row's key in either
    // case.
    values.Int1 = resVId > 0 || resLaekId > 0 ? rowId : 0;
    values.ValKood = db::col::text(rows, "VALUUTA").trimmed();
    values.ResOpt = db::col::integer(rows, "RES_OPT");
    values.Int2 = rowId;
    // The bank's number and explanation are longer than the subledger's
    // columns; what does not fit is cut off.
    values.DokNr = db::col::text(rows, "DOK_NR").trimmed().left(25);
    values.DokTegNimi = QStringLiteral("Pangaväljavõte");
    values.Selgitus = db::col::text(rows, "SELGITUS").trimmed().left(250);
    values.Viitenumber = reference.left(30);
    values.Float1 = 0;
    values.Flag1 = false;
    values.PartID = partId;
    values.Int3 = 0;
    values.Int4 = 0;
    values.KreeditArve = false;
    values.MakseDok = false;
    values.ResVID = resVId;
    values.ResLaekID = resLaekId;
    return true;
}

// Posts the current row and returns whether a subledger row was written. An option of 0 also
// returns true, though nothing is done. An error rolls the work back and reaches the caller.
bool PostStatementRow(db::DataSet &rows, db::Transaction &tr, TdmReskontraKanne &module)
{
    const int option = db::col::integer(rows, "RES_OPT");
    // Raised before the try block, so no transaction is started or rolled back for such a row.
    if (option == 5) throw EAppError(QStringLiteral("RES_OPT_PVV_STIIL_D_C: ei oska käsitleda !"));
    if (option == 0) return true;

    // Set once the statement row has gone into edit, so the error path rereads the list only when
    // its row may differ from the database.
    bool posted = false;
    try {
        StartIn(tr);
        TdmKanne::TAlusDokAndmed values;
        if (!FillStatementRecord(rows, tr, values)) {
            // What the partner search learnt stays.
            tr.CommitRetaining();
            return false;
        }
        // The old keys are kept aside and cleared in values, so that a key above 0 after the call
        // can only come from this posting.
        const int oldVId = values.ResVID, oldLaekId = values.ResLaekID;
        values.ResVID = 0;
        values.ResLaekID = 0;
        // The subledger row goes into the list's transaction, so that it and
        // the statement row's mark are committed or lost together.
        module.LendTransaction(&tr);
        try {
            module.MakeRowsFromEntry(values, false, false);
        } catch (...) {
            // The loan has to end on the error path too; otherwise the module would keep pointing
            // at the list's transaction and write its later work there.
            module.LendTransaction(nullptr);
            throw;
        }
        module.LendTransaction(nullptr);
        const bool written = values.ResVID > 0 || values.ResLaekID > 0;
        // With no row before and none now, the statement row needs no change. If there was one,
        // say RES_V_ID 17, the module has removed it even though it wrote nothing new, so the code
        // goes on to clear the key and the mark.
        if (!written && oldVId <= 0 && oldLaekId <= 0) {
            tr.CommitRetaining();
            return false;
        }
        // The row is made in one table; a key left in the other would name a
        // row that an earlier posting made and this one replaced.
        rows.Edit();
        posted = true;
        db::Field *v = rows.FieldByName(QStringLiteral("RES_V_ID"));
        db::Field *l = rows.FieldByName(QStringLiteral("RES_LAEK_ID"));
        if (values.ResVID > 0)
            v->setAsInteger(values.ResVID);
        else
            v->Clear();
        if (values.ResLaekID > 0)
            l->setAsInteger(values.ResLaekID);
        else
            l->Clear();
        rows.FieldByName(QStringLiteral("KANTUD_RESKONTRASSE"))->setAsInteger(written ? 1 : 0);
        rows.Post();
        tr.CommitRetaining();
        return written;
    } catch (...) {
        // An edit left open would stay pending on a row whose changes are being rolled back, so it
        // is dropped first.
        if (rows.Editing()) rows.Cancel();
        try {
            // A failure while cleaning up is swallowed by the inner catch, so the rethrow below
            // still passes on the error that stopped the posting.
            if (tr.InTransaction()) tr.RollbackRetaining();
            if (module.GetTransaction().InTransaction()) module.GetTransaction().RollbackRetaining();
            // The list shows what the database kept.
            if (posted && rows.Active()) rows.Refresh();
        } catch (...) {
        }
        throw;
    }
}

} // namespace warehouse

// --- TfmPvvImportResk ----------------------------------------------------------------------------

TfmPvvImportResk::TfmPvvImportResk(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmPvvImportBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPvvImportResk::~TfmPvvImportResk()
{
    // Gives back the reference taken in GetModule. The module is owned by the application object,
    // so it is left alone once that object is being destroyed.
    if (m_module && !QCoreApplication::closingDown()) m_module->Release();
}

void TfmPvvImportResk::build()
{
    setObjectName(QStringLiteral("fmPvvImportResk"));
    rgNaitaReskonteeritus = radioGroup(FilterArea, QStringLiteral("Näita"), "rgNaitaReskonteeritus",
        { QStringLiteral("Kõik"), QStringLiteral("Ainult reskontrasse kandmata"),
            QStringLiteral("Ainult reskontrasse kantud") });
    rgrVajaReskonteerida
        = radioGroup(FilterArea, QStringLiteral("Vaja reskontrasse kanda"), "rgrVajaReskonteerida",
            { QStringLiteral("Näita kõik"), QStringLiteral("On vaja"), QStringLiteral("Ei ole vaja") });
    // The window starts with the rows not yet in the subledger, whatever their need. Both defaults
    // are set before the signals are connected, so building does not trigger SearchChanged.
    rgNaitaReskonteeritus->findChildren<QRadioButton *>()[1]->setChecked(true);
    rgrVajaReskonteerida->findChildren<QRadioButton *>()[0]->setChecked(true);
    cbAinultReskontraRead = new QCheckBox(QStringLiteral("Ainult reskontra tehingud"), FilterArea);
    cbAinultReskontraRead->setObjectName(QStringLiteral("cbAinultReskontraRead"));

    // One row under the filters, so that the window keeps its width.
    auto *groups = new QWidget(FilterArea);
    auto *row = new QHBoxLayout(groups);
    row->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox *group : { rgNaitaReskonteeritus, rgrVajaReskonteerida }) {
        group->setParent(groups);
        row->addWidget(group);
        for (QRadioButton *b : group->findChildren<QRadioButton *>())
            connect(b, &QRadioButton::toggled, this, [this, group](bool on) {
                // Switching an option toggles two buttons, one off and one on; reacting only to
                // the one turned on reports the change once.
                if (on) SearchChanged(group);
            });
    }
    cbAinultReskontraRead->setParent(groups);
    row->addWidget(cbAinultReskontraRead);
    row->addStretch();
    // The cast relies on the base window giving FilterArea a grid layout. Rows count from 0, so
    // with three rows rowCount() is 3, which is the first free row.
    auto *grid = static_cast<QGridLayout *>(FilterArea->layout());
    grid->addWidget(groups, grid->rowCount(), 0, 1, grid->columnCount());
    connect(
        cbAinultReskontraRead, &QCheckBox::toggled, this, [this] { SearchChanged(cbAinultReskontraRead); });

    btKannaResk1 = new QPushButton(QStringLiteral("Reskontrasse"), Panel2);
    btKannaResk1->setObjectName(QStringLiteral("btKannaResk1"));
    btKannaResk1->setToolTip(QStringLiteral("Kanna aktiivne rida reskontrasse"));
    btKannaReskKoik = new QPushButton(QStringLiteral("Kõik reskontrasse"), Panel2);
    btKannaReskKoik->setObjectName(QStringLiteral("btKannaReskKoik"));
    btKannaReskKoik->setToolTip(QStringLiteral("Kanna kõik read reskontrasse"));
    // The click handler reads this tag: 0 posts the current row, any other value the whole list.
    btKannaReskKoik->setProperty("tag", 1);
    // The warehouse program posts no entries from the table: its marking
    // is the subledger's.
    btMargi->setVisible(false);
    btMargiVajaResonteerida = new QPushButton(QStringLiteral("&Märgi..."), Panel2);
    btMargiVajaResonteerida->setObjectName(QStringLiteral("btMargiVajaResonteerida"));
    btMargiVajaResonteerida->setToolTip(QStringLiteral("Märgi reskontrasse kandmise vajadus"));
    connect(btMargiVajaResonteerida, &QPushButton::clicked, this,
        [this] { Guarded([this] { MarkSubledgerNeed(); }); });
    // The new buttons follow the hidden one's place in order: if it stands at 2, they go to 3, 4
    // and 5. Panel2 must have a horizontal box layout for the cast below.
    int at = Panel2->layout()->indexOf(btMargi) + 1;
    for (QPushButton *b : { btMargiVajaResonteerida, btKannaResk1, btKannaReskKoik }) {
        b->setAutoDefault(false);
        static_cast<QHBoxLayout *>(Panel2->layout())->insertWidget(at++, b);
    }
    connect(btKannaResk1, &QPushButton::clicked, this, [this] { Guarded([this] { btKannaReskClick(0); }); });
    connect(btKannaReskKoik, &QPushButton::clicked, this,
        [this] { Guarded([this] { btKannaReskClick(btKannaReskKoik->property("tag").toInt()); }); });
    UpdateButtons();
}

void TfmPvvImportResk::RegisterSortSettings()
{
    TfmPvvImportBaas::RegisterSortSettings();
    AddSaveControl(rgNaitaReskonteeritus, QStringLiteral("RESKONTEERITUS"), QStringLiteral("1"));
    AddSaveControl(rgrVajaReskonteerida, QStringLiteral("VAJA_RESKONTEERIDA"), QStringLiteral("1"));
    AddSaveControl(cbAinultReskontraRead, QStringLiteral("NAITA_AINULT_RES_TEH"), QStringLiteral("true"));
}

void TfmPvvImportResk::ClearSearch()
{
    // Clearing the search keeps the choice of showing subledger rows only.
    const bool only = cbAinultReskontraRead->isChecked();
    TfmPvvImportBaas::ClearSearch();
    cbAinultReskontraRead->setChecked(only);
}

// 0 shows all rows, 1 those not yet in the subledger, 2 those already there.
int TfmPvvImportResk::GetSubledgerLinkFilter()
{
    return checkedIndex(rgNaitaReskonteeritus);
}

// 0 shows all rows, 1 those that need a subledger row, 2 those that do not.
int TfmPvvImportResk::GetSubledgerNeedFilter()
{
    return checkedIndex(rgrVajaReskonteerida);
}

bool TfmPvvImportResk::SubledgerRowsOnly()
{
    return cbAinultReskontraRead->isChecked();
}

// The base window's own reasons come first, and if one applies the sessions are not checked. The
// answer is the same with or without showReason, which only decides whether the user is told.
bool TfmPvvImportResk::ImportBlocked(bool showReason)
{
    if (TfmPvvImportBaas::ImportBlocked(showReason)) return true;
    const TdmKanneDesktop *open = OpenImportSession();
    if (!open) return false;
    if (showReason)
        ui::ShowMessage(
            FillPlaces(_(QStringLiteral("Impordisessioon '%s' lõpetamata!")), { open->ImportDefName }));
    return true;
}

void TfmPvvImportResk::UpdateButtons()
{
    TfmPvvImportBaas::UpdateButtons();
    const bool enabled = ReadOnlyMode == 0 && HasRecords();
    for (QPushButton *b : { btMargiVajaResonteerida, btKannaResk1, btKannaReskKoik })
        if (b) b->setEnabled(enabled);
}

// The module is made at the first posting and kept for the life of the window. The reference taken
// here is the one the destructor releases; without it the window would hold no share in a module
// that frees itself with its last holder.
TdmReskontraKanne &TfmPvvImportResk::GetModule()
{
    if (!m_module) {
        m_module = new TdmReskontraKanne(QCoreApplication::instance(), payments::PvvImportModule().Main);
        m_module->AddRef();
    }
    return *m_module;
}

bool TfmPvvImportResk::PostRow()
{
    db::DataSet *ds = GetDataSet();
    db::Transaction *tr = GetTransaction();
    if (!ds || !tr || !ds->Active() || ds->IsEmpty()) return false;
    return warehouse::PostStatementRow(*ds, *tr, GetModule());
}

// Tag 0 posts the current row and explains each refusal; any other tag walks the list from the top
// and asks whether to go on when a row is marked as not needed or could not be posted.
void TfmPvvImportResk::btKannaReskClick(int tag)
{
    db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const QString title = _(QStringLiteral("Kinnita"));
    const auto posted
        = [ds] { return db::col::integer(*ds, "RES_LAEK_ID") > 0 || db::col::integer(*ds, "RES_V_ID") > 0; };
    int count = 0;
    if (tag == 0) {
        if (db::col::integer(*ds, "RES_OPT") == 0) {
            ui::ShowMessage(
                QStringLiteral("Reskontrasse kandmise viis määramata! Kontrollige tehinguliike."));
            return;
        }
        if (db::col::integer(*ds, "VAJA_RESKONTRASSE_KANDA") == 0) {
            ui::ShowMessage(QStringLiteral("Rida on märgitud 'Ei ole vaja reskontrasse kanda'."));
            return;
        }
        // Only the single-row command may replace an existing subledger row, and only after the
        // user agrees.
        if (posted()
            && ui::messageBox(ui::mtConfirmation, title,
                   QStringLiteral("Rida on juba reskontrasse kantud! Kas kirjutame üle?"), ui::mbOKCancel)
                != ui::mrOk)
            return;
        TMyHourGlass wait;
        if (PostRow()) ++count;
    } else {
        TMyHourGlass wait;
        // PostRow commits each row by itself, so stopping at the fifth row keeps what the first
        // four wrote.
        for (ds->First(); !ds->Eof(); ds->Next()) {
            if (db::col::integer(*ds, "RES_OPT") == 0) continue;
            if (db::col::integer(*ds, "VAJA_RESKONTRASSE_KANDA") == 0) {
                if (ui::messageBox(ui::mtConfirmation, title,
                        QStringLiteral(
                            "Rida on märgitud 'Ei ole vaja reskontrasse kanda'. Proovime järgmist?"),
                        ui::mbYesNo)
                    != ui::mrYes)
                    break;
                continue;
            }
            // A row that already has a key is passed over without a question, so running the
            // command again does not rewrite earlier postings.
            if (db::col::integer(*ds, "RES_LAEK_ID") != 0 || db::col::integer(*ds, "RES_V_ID") != 0) continue;
            if (PostRow()) {
                ++count;
                continue;
            }
            if (ui::messageBox(ui::mtConfirmation, title,
                    QStringLiteral("Rida ei saanud reskontrasse kantud! Proovime järgmist?"), ui::mbYesNo)
                != ui::mrYes)
                break;
        }
    }
    // Searching again only after the walk keeps the loop's position in the list. Rows just posted
    // then drop out if the filter shows only those not yet in the subledger.
    if (count > 0) btOtsiClick();
}

namespace warehouse
{

// Has to run before the first statement import, since modules made earlier are not noted by this
// hook.
void WatchStatementImports()
{
    // A hook that is already installed is left in place, so a second call adds nothing and no
    // module is noted twice.
    if (!payments::pvvModuleHook())
        payments::SetStatementModuleHook([](TdmKanneDesktop *module, bool posting) {
            // Modules made for posting are left out; only those made for an import are noted.
            if (!posting) importModules().append(module);
        });
}

} // namespace warehouse
