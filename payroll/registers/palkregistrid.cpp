/*
 * Describes the payroll registers for pay kinds, packages, formulas and constants, and builds
 * their list windows and edit forms. A list hands the common register base a dataset of the shared
 * register module together with a description of its select, key and columns. For editing it
 * returns a factory, and the form made by it binds its editors to the list's own dataset, so typed
 * values go straight into the current row. Packages differ: their edit form is itself a list, that
 * of the package's formulas. Buttons beside the fields call the finder modules with the
 * transaction of the form's dataset.
 */
#include "payroll/registers/palkregistrid.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/registers/registerdata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dateinput.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/sqltextparam.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/payregisters.h"
#include "payroll/paydata/toopalk.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Makes an editor owned by parent and bound to one field. The concrete type is returned, so a
// caller can still hook the button of a button edit. The source is set before the field name, and
// both names must be plain Latin-1 text.
template <class Edit> Edit *fieldEdit(QWidget *parent, db::DataSet *ds, const char *name, const char *field)
{
    auto *edit = new Edit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(ds);
    edit->setDataField(QLatin1String(field));
    return edit;
}

db::Transaction *transactionOf(db::DataSet *ds)
{
    // A dataset that is not a query has no transaction of its own to offer, and the result is
    // null. A null dataset gives null too, since dynamic_cast passes null through.
    const auto *query = dynamic_cast<db::Query *>(ds);
    return query ? query->transaction() : nullptr;
}

// The pay kinds are kept in the common database: a transaction of any
// other database is none of theirs.
db::Transaction *payKindTransaction(db::Transaction *given)
{
    // Registrid() is static, which matters here: the constructor of the pay kind list calls this
    // function before its base class exists. A null transaction fails the first test and gets the
    // module's own one.
    TdmTooPalk &base = TfmPalkRegistriList::Registrid().Registrid;
    if (given && given->DefaultDatabase() == base.quTTLSise.database()) return given;
    return &base.trTooPalkYld;
}

// The select joins further tables, so the columns meant for SQL carry the prefix TTLS. The locate
// and result names are those of the dataset's fields and have no prefix. Mixing the two forms
// would break either the statement or the search for a field.
TPalkRegistriKirjeldus payKinds()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmTooTasuLiigid";
    d.caption = "Töötasude liigid";
    d.select = TdmTooPalk::TTLSiseSelect();
    d.codeColumn = QStringLiteral("TTLS.TOOTASU_LIIGID_KOOD");
    d.locateColumn = d.resultCode = QStringLiteral("TOOTASU_LIIGID_KOOD");
    d.nameColumn = QStringLiteral("TTLS.TOOTASU_LIIGID_NIMI");
    d.resultName = QStringLiteral("TOOTASU_LIIGID_NIMI");
    d.orderLine = QStringLiteral("order by TTLS.TOOTASU_LIIGID_KOOD");
    d.columns = { { QStringLiteral("TOOTASU_LIIGID_KOOD"), QStringLiteral("Kood") },
        { QStringLiteral("TOOTASU_LIIGID_NIMI"), QStringLiteral("Nimi") },
        { QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"), QStringLiteral("Palgaseadus") },
        { QStringLiteral("TOOTASU_LIIGID_TSD_KOOD"), QStringLiteral("TSD") },
        { QStringLiteral("PUHKUSE_TASULIIK"), QStringLiteral("Puhkusetasu") },
        { QStringLiteral("PUHKUSEKOMP_TASULIIK"), QStringLiteral("Puhkusekomp.") },
        { QStringLiteral("HAIGUSHYV_TASULIIK"), QStringLiteral("Haigushüvitis") },
        { QStringLiteral("TTLS_KULUKONTO"), QStringLiteral("KuluKonto") },
        { QStringLiteral("TTLS_VOLAKONTO"), QStringLiteral("VõlaKonto") },
        { QStringLiteral("TTLS_VOLAKONTO_TM_V"), QStringLiteral("VõlaKonto_TM_V") },
        { QStringLiteral("TTLS_VOLAKONTO_SMD_V"), QStringLiteral("VõlaKonto_SMD_V") },
        { QStringLiteral("PALGA_ARU_GR_ID"), QStringLiteral("Aruandegrupp") } };
    return d;
}

TPalkRegistriKirjeldus packages()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmPalgaPaketid";
    d.caption = "Palgapaketid";
    d.select = QStringLiteral("select PALGA_PAKETID_ID, PALGA_PAKETID_NIMI from PALGA_PAKETID");
    d.codeColumn = d.resultCode = QStringLiteral("PALGA_PAKETID_ID");
    // Packages have no code apart from their key, so the numeric ID serves as the code, and byId
    // tells the base so.
    d.byId = true;
    d.nameColumn = d.resultName = QStringLiteral("PALGA_PAKETID_NIMI");
    d.orderLine = QStringLiteral("order by PALGA_PAKETID_ID");
    d.columns = { { QStringLiteral("PALGA_PAKETID_ID"), QStringLiteral("ID") },
        { QStringLiteral("PALGA_PAKETID_NIMI"), QStringLiteral("Nimi") } };
    return d;
}

TPalkRegistriKirjeldus formulas()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmPalgaPValemid";
    d.caption = "Palgapakett";
    // The star is needed: the edit form binds fields such as KOGUSE_VALEM and VALEMI_RAKEND_TING
    // that are not among the columns below. The parameter has to hold a package's key before the
    // query is opened, otherwise the list cannot be tied to its package.
    d.select = QStringLiteral("select * from PALGA_VALEMID where PALGA_PAKETID_ID = :PALGA_PAKETID_ID");
    // The select already has a where clause, so further conditions must continue it and not begin
    // a second one.
    d.conditionsFollow = true;
    d.codeColumn = d.resultCode = QStringLiteral("PALGA_VALEMID_ID");
    d.byId = true;
    d.nameColumn = d.resultName = QStringLiteral("PALGA_VALEMID_NIMI");
    d.orderLine = QStringLiteral("order by PALGA_VALEMID_ID");
    // Switched off here and in none of the other three descriptions; this list serves as the form
    // of one package.
    d.saveSearch = false;
    d.columns = { { QStringLiteral("PALGA_VALEMID_ID"), QStringLiteral("ID") },
        { QStringLiteral("PALGA_VALEMID_NIMI"), QStringLiteral("Nimi") },
        { QStringLiteral("VALEM"), QStringLiteral("Valem") },
        { QStringLiteral("TOOTASU_LIIGID_KOOD"), QStringLiteral("Töötasu liik") },
        { QStringLiteral("KEHTIV_ALATES"), QStringLiteral("Kehtiv alates") },
        { QStringLiteral("KEHTIV_KUNI"), QStringLiteral("Kehtiv kuni") } };
    return d;
}

// A code may stand on several rows, one for each start of validity, as btKehtestaUusClick adds
// them. The code therefore does not identify a row by itself; PALGA_KONST_ID is selected as well
// but is not shown.
TPalkRegistriKirjeldus constants()
{
    TPalkRegistriKirjeldus d;
    d.objectName = "fmPalgaKonstandid";
    d.caption = "Palgamäärad";
    d.select = QStringLiteral(
        "select PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, VAARTUS, VAL_KOOD, KIRJELDUS from PALGA_KONST");
    d.codeColumn = d.locateColumn = d.resultCode = QStringLiteral("KONST_SYSNIMI");
    d.nameColumn = d.resultName = QStringLiteral("KIRJELDUS");
    d.orderLine = QStringLiteral("order by KONST_SYSNIMI");
    d.columns = { { QStringLiteral("KONST_SYSNIMI"), QStringLiteral("Kood") },
        { QStringLiteral("KEHTIV_ALATES"), QStringLiteral("Kehtiv alates") },
        { QStringLiteral("VAARTUS"), QStringLiteral("Väärtus") },
        { QStringLiteral("VAL_KOOD"), QStringLiteral("Valuuta") },
        { QStringLiteral("KIRJELDUS"), QStringLiteral("Nimi") } };
    return d;
}

} // namespace

// --- pay kinds ----------------------------------------------------------------------------

TfmTooTasuLiigid::TfmTooTasuLiigid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(
        owner, payKindTransaction(transaction), readOnly, Registrid().Registrid.quTTLSise, payKinds())
{
}

// Restriction can be empty, a ready condition or a value. Empty text adds nothing. Text that
// begins with the given prefix is itself the condition and is returned as it stands. Anything else
// is a value to be found in one of three columns: with 12, a pay kind qualifies when at least one
// of them equals 12. The prefix must match exactly, in case and without a space before the equals
// sign.
QStringList TfmTooTasuLiigid::ExtraConditions()
{
    const QString restriction = Restriction.trimmed();
    if (restriction.isEmpty()) return {};
    if (restriction.startsWith(QLatin1String("TTLPS.SISALDUB_PUHKUSES="))) return { restriction };
    return { QStringLiteral("(TTLS.PUHKUSE_TASULIIK = :ALUS1 or TTLS.PUHKUSEKOMP_TASULIIK = :ALUS2 "
                            "or TTLS.HAIGUSHYV_TASULIIK = :ALUS3)") };
}

// Must make the same choice as ExtraConditions. The three parameters exist in the statement just
// in the value case, so a difference between the two tests would leave a parameter unset or set
// one that is not there.
void TfmTooTasuLiigid::SetExtraParams(db::Query &query)
{
    const QString restriction = Restriction.trimmed();
    if (restriction.isEmpty() || restriction.startsWith(QLatin1String("TTLPS.SISALDUB_PUHKUSES="))) return;
    // The same value goes into three differently named parameters, one for each column that is
    // compared.
    for (const char *name : { "ALUS1", "ALUS2", "ALUS3" })
        query.ParamByName(QLatin1String(name)).setAsString(restriction);
}

void TfmTooTasuLiigid::StoreSelection()
{
    TfmPalkRegistriList::StoreSelection();
    // Cleared before the dataset is looked at, so that a list without rows does not leave the
    // values of an earlier choice behind.
    ChosenSisaldubPuhkuses = 0;
    ChosenPSeadKood.clear();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // Neither the shown columns nor the base's result names include SISALDUB_PUHKUSES, so the
    // select must go on delivering it for this line to work.
    ChosenSisaldubPuhkuses = ds->FieldByName(QStringLiteral("SISALDUB_PUHKUSES"))->AsInteger();
    ChosenPSeadKood = ds->FieldByName(QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"))->AsString().trimmed();
}

TfmListTransBaas::EditFormClass TfmTooTasuLiigid::GetEditFormClass()
{
    // The dataset is asked for when the form is made, not when the factory is handed out. The
    // factory holds a pointer to this list and must not be used after the list is gone.
    return [this] { return new TfmTooTasuLiik(this, GetDataSet()); };
}

TfmTooTasuLiik::TfmTooTasuLiik(QWidget *owner, db::DataSet *dataSet)
    : TfmSimpleEditBaas(owner, dataSet)
{
    setObjectName(QStringLiteral("fmTooTasuLiik"));
    setWindowTitle(_(QStringLiteral("Töötasu liik")));
    // The editors below write to the same dataset the list shows, so there is no copying of values
    // back after the form closes.
    db::DataSet *ds = MainDataSource;
    edKood = fieldEdit<TDBEdit>(Panel1, ds, "edKood", "TOOTASU_LIIGID_KOOD");
    edNimi = fieldEdit<TDBEdit>(Panel1, ds, "edNimi", "TOOTASU_LIIGID_NIMI");
    edNimi->setMinimumWidth(320);
    edPSeadKood = fieldEdit<TDBEditBtn>(Panel1, ds, "edPSeadKood", "TOOTASU_LIIGID_PSEAD_KOOD");
    edTsdKood = fieldEdit<TDBEditBtn>(Panel1, ds, "edTsdKood", "TOOTASU_LIIGID_TSD_KOOD");
    edPuhkuseTasuliik = fieldEdit<TDBEditBtn>(Panel1, ds, "edPuhkuseTasuliik", "PUHKUSE_TASULIIK");
    edPuhkusekompTasuliik
        = fieldEdit<TDBEditBtn>(Panel1, ds, "edPuhkusekompTasuliik", "PUHKUSEKOMP_TASULIIK");
    edHaigushyvTasuliik = fieldEdit<TDBEditBtn>(Panel1, ds, "edHaigushyvTasuliik", "HAIGUSHYV_TASULIIK");
    cbPotentsiaalne = new TDBCheckBox(QString(), Panel1);
    cbPotentsiaalne->setObjectName(QStringLiteral("cbPotentsiaalne"));
    cbPotentsiaalne->setText(_(QStringLiteral("Potentsiaalne (ei maksta välja)")));
    cbPotentsiaalne->setDataSource(ds, QStringLiteral("POTENTSIAALNE"));
    edAruandegrupp = fieldEdit<TDBEdit>(Panel1, ds, "edAruandegrupp", "PALGA_ARU_GR_ID");
    edAruandegrupp->setToolTip(_(QStringLiteral("Aruandegrupp (palga valemi juures võimalik täpsustada)")));

    // The calls to addRow set the order on screen. Qt makes each editor the buddy of its label.
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(_(QStringLiteral("Kood:")), edKood);
    layout->addRow(_(QStringLiteral("Nimi:")), edNimi);
    layout->addRow(_(QStringLiteral("Üldliik palgaseadusest:")), edPSeadKood);
    layout->addRow(_(QStringLiteral("Üldliik TSD järgi:")), edTsdKood);
    layout->addRow(_(QStringLiteral("Puhkusetasu tasuliik:")), edPuhkuseTasuliik);
    layout->addRow(_(QStringLiteral("Puhkusekomp.tasuliik:")), edPuhkusekompTasuliik);
    layout->addRow(_(QStringLiteral("Haigushüvitise.tasuliik:")), edHaigushyvTasuliik);
    // The label is empty because the check box carries its own text.
    layout->addRow(QString(), cbPotentsiaalne);
    layout->addRow(_(QStringLiteral("Aruandegrupp:")), edAruandegrupp);
    // These five fields hold codes from other registers and share one handler. The edit is
    // captured by value, as the loop variable is gone by the time a button is pressed.
    for (TDBEditBtn *edit :
        { edPSeadKood, edTsdKood, edPuhkuseTasuliik, edPuhkusekompTasuliik, edHaigushyvTasuliik })
        edit->OnBtnClick
            = [this, edit](QObject *) { registers::Guarded([this, edit] { LookupClick(edit); }); };
}

void TfmTooTasuLiik::LookupClick(TDBEditBtn *edit)
{
    // Without the finder module or a bound field the button does nothing.
    if (!dmOtsija || !edit->Field()) return;
    // The text in the editor goes along as the start of the search, so what has been typed counts
    // even if the field does not hold it yet. Using the dataset's own transaction lets the search
    // see the same data as the row being edited.
    dmOtsija->LookupField(*edit->Field(), edit->text(), true, transactionOf(MainDataSource));
}

// --- packages and formulas ------------------------------------------------------------------

TfmPalgaPaketid::TfmPalgaPaketid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(owner, transaction, readOnly, Registrid().quPalgaPaketid, packages())
{
    auto *caption = new QLabel(_(QStringLiteral("  Palga valemid:")), this);
    // The house grid asks room for its columns, so the window opens wide
    // enough to show the formulas beside their packages.
    dgrValemid = new TDataSetGrid(this);
    dgrValemid->setObjectName(QStringLiteral("dgrValemid"));
    // The formulas are just shown here. They are changed in the window that opens for the package.
    dgrValemid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The model belongs to this window and goes with it, while the dataset stays with the shared
    // module. The formula window uses that same dataset, so what is done there also concerns this
    // grid.
    dsPalgaValemid = new db::DataSetModel(&Registrid().quPalgaValemid, this);
    dgrValemid->setModel(dsPalgaValemid);
    dgrValemid->setMaximumHeight(180);
    if (QLayout *main = layout()) {
        // Below the packages' grid, above the buttons.
        const int at = main->indexOf(DBGrid1) + 1;
        // With the packages' grid as item 2, at is 3: the caption becomes item 3, the formulas
        // item 4, and what stood at 3 moves to 5. If the grid were not a direct item of the
        // layout, indexOf would give -1, at would be 0 and both would go to the top.
        if (auto *box = qobject_cast<QBoxLayout *>(main)) {
            box->insertWidget(at, caption);
            box->insertWidget(at + 1, dgrValemid);
        }
    }
}

// The edit form of a package is the list window of its formulas. It receives this list's
// transaction and read-only mode, so the package and its formulas are saved or dropped together
// and a read-only list opens a read-only window.
TfmListTransBaas::EditFormClass TfmPalgaPaketid::GetEditFormClass()
{
    return [this] {
        auto *window = new TfmPalgaPValemid(this, GetTransaction(), ReadOnlyMode);
        return static_cast<QDialog *>(window);
    };
}

// Works on two datasets at once: the list shows the formulas, while the name field above it edits
// the current package. The package dataset must therefore stand on the right row when the window
// opens.
TfmPalgaPValemid::TfmPalgaPValemid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(owner, transaction, readOnly, Registrid().quPalgaValemid, formulas())
{
    // The base's top panel gives way to the row with the package's name.
    Panel1->hide();
    auto *top = new QWidget(this);
    auto *row = new QHBoxLayout(top);
    row->addWidget(new QLabel(_(QStringLiteral("Palgapaketi nimi:")), top));
    edPaketiNimi = fieldEdit<TDBEdit>(top, &Registrid().quPalgaPaketid, "edPaketiNimi", "PALGA_PAKETID_NIMI");
    edPaketiNimi->setMinimumWidth(300);
    row->addWidget(edPaketiNimi, 1);
    if (auto *box = qobject_cast<QBoxLayout *>(layout())) {
        // Inserted at 0 and then at 1, so the name comes first, the heading second, and the base's
        // widgets move down by two places.
        box->insertWidget(0, top);
        box->insertWidget(1, new QLabel(_(QStringLiteral("Palgapaketi valemid:")), this));
    }
}

TfmListTransBaas::EditFormClass TfmPalgaPValemid::GetEditFormClass()
{
    return [this] { return new TfmPalgaPValem(this, GetDataSet()); };
}

// In this window accepting a row does not choose it and close, because the window is a package's
// edit form. It opens the formula for editing instead, and in read-only mode it does nothing.
void TfmPalgaPValemid::AcceptSelection()
{
    if (ReadOnlyMode > 0) return;
    Guarded([this] { EditRecord(); });
}

// Edits one formula. Its button fields fall into four groups by what the button opens: the menu of
// variables, the unit list, the finder or the calendar. A new button field has to be added to one
// of the loops at the end, or its button stays without effect.
TfmPalgaPValem::TfmPalgaPValem(QWidget *owner, db::DataSet *dataSet)
    : TfmSimpleEditBaas(owner, dataSet)
{
    setObjectName(QStringLiteral("fmPalgaPValem"));
    setWindowTitle(_(QStringLiteral("Palga valem")));
    db::DataSet *ds = MainDataSource;
    edNimi = fieldEdit<TDBEdit>(Panel1, ds, "edNimi", "PALGA_VALEMID_NIMI");
    edValem = fieldEdit<TDBEditBtn>(Panel1, ds, "edValem", "VALEM");
    edRakendTing = fieldEdit<TDBEditBtn>(Panel1, ds, "edRakendTing", "VALEMI_RAKEND_TING");
    edKoguseValem = fieldEdit<TDBEditBtn>(Panel1, ds, "edKoguseValem", "KOGUSE_VALEM");
    edTooTasuLiik = fieldEdit<TDBEditBtn>(Panel1, ds, "edTooTasuLiik", "TOOTASU_LIIGID_KOOD");
    edValuuta = fieldEdit<TDBEditBtn>(Panel1, ds, "edValuuta", "VAL_KOOD");
    edKehtivAlates = fieldEdit<TDBEditBtn>(Panel1, ds, "edKehtivAlates", "KEHTIV_ALATES");
    edKehtivKuni = fieldEdit<TDBEditBtn>(Panel1, ds, "edKehtivKuni", "KEHTIV_KUNI");
    edSobivadTooyhikud = fieldEdit<TDBEditBtn>(Panel1, ds, "edSobivadTooyhikud", "SOBIVAD_TOOYHIKUD");
    // The condition is a list with semicolons between the codes, which is why ChooseTooYhik asks
    // for a separator when it adds one.
    edSobivadTooyhikud->setToolTip(
        _(QStringLiteral("Sobivate tööühikute koodide tingimus (loetelu eraldajaks on semikoolon)")));
    edSelgitus = fieldEdit<TDBEdit>(Panel1, ds, "edSelgitus", "SELGITUS_AK_REAL");
    edAruandegrupp = fieldEdit<TDBEdit>(Panel1, ds, "edAruandegrupp", "PALGA_ARU_GR_ID");
    edAruandegrupp->setToolTip(_(QStringLiteral("Aruandegrupp, kui erineb töötasu liigi juures määratust")));
    cbTooyhikudReale = new TDBCheckBox(QString(), Panel1);
    cbTooyhikudReale->setObjectName(QStringLiteral("cbTooyhikudReale"));
    cbTooyhikudReale->setText(_(QStringLiteral("Tööühikud palga ak reale")));
    cbTooyhikudReale->setDataSource(ds, QStringLiteral("TOOYHIKUD_AK_REALE"));
    // The elements of a braced list in a for loop must share one type, so the button edits are
    // cast to the plain edit they derive from.
    for (TDBEdit *wide : { static_cast<TDBEdit *>(edValem), static_cast<TDBEdit *>(edRakendTing),
             static_cast<TDBEdit *>(edKoguseValem), edNimi, edSelgitus })
        wide->setMinimumWidth(420);

    auto *layout = new QFormLayout(Panel1);
    layout->addRow(_(QStringLiteral("Nimi")), edNimi);
    layout->addRow(_(QStringLiteral("Valem")), edValem);
    layout->addRow(_(QStringLiteral("Valemi rakendamise tingimus / piirang")), edRakendTing);
    layout->addRow(_(QStringLiteral("Koguse valem (muutuja KOGUS)")), edKoguseValem);
    layout->addRow(_(QStringLiteral("Töötasu liik")), edTooTasuLiik);
    layout->addRow(_(QStringLiteral("Valuuta")), edValuuta);
    layout->addRow(_(QStringLiteral("Kehtiv alates")), edKehtivAlates);
    layout->addRow(_(QStringLiteral("Kehtiv kuni")), edKehtivKuni);
    layout->addRow(_(QStringLiteral("Sobivad tööühikud (muutuja TOOYHIKUTE_KOGUS)")), edSobivadTooyhikud);
    layout->addRow(_(QStringLiteral("Selgitus palgaarvestuskaardi real")), edSelgitus);
    layout->addRow(_(QStringLiteral("Aruandegrupp:")), edAruandegrupp);
    layout->addRow(QString(), cbTooyhikudReale);

    // Builds the menu and sets m_kogus. ShowMenuFor uses both without testing them, so this must
    // be done before any button can be pressed.
    buildMenu();
    for (TDBEditBtn *edit : { edValem, edRakendTing, edKoguseValem })
        edit->OnBtnClick = [this, edit](QObject *) { ShowMenuFor(edit); };
    edSobivadTooyhikud->OnBtnClick = [this](QObject *) { registers::Guarded([this] { ChooseTooYhik(); }); };
    // Nothing is looked up when the finder or the bound field is missing. The typed text is the
    // start of the search.
    for (TDBEditBtn *edit : { edTooTasuLiik, edValuuta })
        edit->OnBtnClick = [this, edit](QObject *) {
            registers::Guarded([this, edit] {
                if (dmOtsija && edit->Field())
                    dmOtsija->LookupField(*edit->Field(), edit->text(), true, transactionOf(MainDataSource));
            });
        };
    for (TDBEditBtn *edit : { edKehtivAlates, edKehtivKuni })
        edit->OnBtnClick = [edit](QObject *) {
            registers::Guarded([edit] {
                if (dmMainData) dmMainData->DatePickers->PickDateForDBEdit(edit);
            });
        };
}

// The entries for rates open a chooser first; the rest insert a variable name directly. Headings
// are translated, but the variable names are not, because they go into the formula as they are
// written here.
void TfmPalgaPValem::buildMenu()
{
    popValemiKonst = new QMenu(this);
    popValemiKonst->setObjectName(QStringLiteral("popValemiKonst"));
    popValemiKonst->addAction(_(QStringLiteral("Palgamäär...")), this,
        [this] { registers::Guarded([this] { InsertPalgaMaar(); }); });
    popValemiKonst->addAction(_(QStringLiteral("Maksumäär...")), this,
        [this] { registers::Guarded([this] { InsertMaksuMaar(); }); });
    // Adds an entry that inserts prefix plus caption. The caption is captured as a copy and
    // cleaned of any mnemonic mark, so a mark in a caption would not get into the formula. The
    // action is returned for a caller that needs to reach it later.
    const auto variable = [this](QMenu *menu, const QString &caption, const QString &prefix) {
        QAction *action = menu->addAction(caption);
        connect(action, &QAction::triggered, this, [this, caption, prefix] {
            InsertIntoServed(prefix + QString(caption).remove(QLatin1Char('&')));
        });
        return action;
    };
    variable(popValemiKonst, QStringLiteral("TOOYHIKUTE_KOGUS"), QString());
    // Kept as a member because ShowMenuFor turns this one entry on and off.
    m_kogus = variable(popValemiKonst, QStringLiteral("KOGUS"), QString());
    QMenu *time = popValemiKonst->addMenu(QStringLiteral("TOOAEG_KOKKU_"));
    // The menu shows the short names under a common heading, and the prefix is joined on when one
    // is picked: TG_NORM_TUNDE goes into the formula as TOOAEG_KOKKU_TG_NORM_TUNDE.
    for (const char *name : { "TG_KOKKU_TUNDE", "TG_NORM_TUNDE", "TA_KOKKU_TUNDE", "TA_PYHAD_TUNDE",
             "TA_PUHKEP_TUNDE", "TA_OO_TUNDE", "TA_OHTU_TUNDE", "TA_PAEV_TUNDE", "TA_YLE_TUNDE",
             "TA_YLE_TUNDE_TASUDA", "TA_YLE_T_TYHIST", "TA_YLE_T_AJA_KOMP" })
        variable(time, QLatin1String(name), QStringLiteral("TOOAEG_KOKKU_"));
    QMenu *person = popValemiKonst->addMenu(_(QStringLiteral("Isiku omadused")));
    // These names are complete already, so their prefix is empty.
    for (const char *name : { "ISIKUL_KOGUM_PENSION", "ISIKUL_KOGUM_PENS_AVALD_2010",
             "ISIKUL_KOGUM_PENS_AVALD_2014_2017", "ISIK_ON_PENSIONAR", "ISIK_ON_TOOVOIMETUSPENSIONAR",
             "ISIKU_TOOVOIMET_PENS_P_PER_PROP", "ISIK_SEOS_LIIK", "ISIK_ON_RESIDENT",
             "ISIK_ON_TOOKOHT_RIIGIS", "ISIK_ON_JUHATUSE_LIIGE", "ISIK_ON_NOUKOGU_LIIGE",
             "ISIKU_OSALUSE_MAAR", "ISIKU_VANUS_A", "ISIKU_PALGA_ASTE", "ISIKU_TOOAJA_MAAR" })
        variable(person, QLatin1String(name), QString());
    QMenu *sums = popValemiKonst->addMenu(_(QStringLiteral("Summad")));
    variable(sums, QStringLiteral("PER_KESKM_TASU_ALUSTASUD_KOKKU"), QString());
}

void TfmPalgaPValem::ShowMenuFor(TDBEditBtn *edit)
{
    // The menu is shared by three fields, and popup returns before anything is picked. The field
    // has to be remembered here for InsertIntoServed to find it later.
    m_served = edit;
    // The quantity formula is what defines KOGUS.
    m_kogus->setEnabled(edit != edKoguseValem);
    popValemiKonst->popup(edValem->mapToGlobal(edValem->rect().bottomLeft()));
}

// Inserts text into an edit and carries the result over to the row. Without an edit or an open
// dataset nothing is changed. The separate flag asks for a separator between values: the unit list
// needs one, while a formula takes the text without it.
void TfmPalgaPValem::insertInto(TDBEditBtn *edit, const QString &text, bool separate)
{
    db::DataSet *ds = MainDataSource;
    if (!edit || !ds || !ds->Active()) return;
    // The row must be in an edit state before its field can be set below. A row being inserted or
    // edited already is left as it is.
    if (ds->State() == db::DataSetState::Browse) ds->Edit();
    InsertValueIntoFilterEdit(edit, text, separate);
    // The whole text of the edit is written, not just the inserted part, so the row holds the new
    // value at once without waiting for the user to type.
    if (db::Field *field = edit->Field()) field->setAsString(edit->text());
}

void TfmPalgaPValem::InsertIntoServed(const QString &text)
{
    // Falls back to the main formula when the menu has not yet been opened for any field.
    insertInto(m_served ? m_served : edValem, text, false);
}

namespace
{

// Turns the selected part of a formula into a code to start the search from. With the prefix
// PALGA_MAAR_, a selection of PALGA_MAAR_ABC gives ABC, ABC stays ABC, and no selection gives
// empty text. The prefix is taken off once, and upper and lower case count.
QString selectionWithout(const TDBEditBtn *edit, const QString &prefix)
{
    QString start = edit->selectedText().trimmed();
    if (start.startsWith(prefix)) start = start.mid(prefix.size());
    return start;
}

} // namespace

void TfmPalgaPValem::InsertPalgaMaar()
{
    if (!dmOtsijaPalk) return;
    const QString prefix = QStringLiteral("PALGA_MAAR_");
    const QString code = dmOtsijaPalk->SelectPalgaKonst(
        selectionWithout(edValem, prefix), transactionOf(MainDataSource), true);
    // An empty code means that nothing was chosen, and the formula stays untouched. Otherwise the
    // prefix goes back on, because the finder works with bare codes and the formula with prefixed
    // names.
    if (!code.isEmpty()) InsertIntoServed(prefix + code);
}

// Works like InsertPalgaMaar, but with the tax rates and their own prefix; the prefix used to
// strip the selection and the one put back must be the same.
void TfmPalgaPValem::InsertMaksuMaar()
{
    if (!dmOtsijaPalk) return;
    const QString prefix = QStringLiteral("MAKSU_MAAR_");
    const QString code
        = dmOtsijaPalk->SelectMaksuKonst(selectionWithout(edValem, prefix), transactionOf(MainDataSource));
    if (!code.isEmpty()) InsertIntoServed(prefix + code);
}

void TfmPalgaPValem::ChooseTooYhik()
{
    if (!dmOtsijaPalk) return;
    // Here the selection is passed without stripping, as unit codes carry no prefix. The target is
    // this button's own field, not the one the menu last served.
    const QString code = dmOtsijaPalk->SelectTooYhik(
        edSobivadTooyhikud->selectedText(), transactionOf(MainDataSource), true);
    if (!code.isEmpty()) insertInto(edSobivadTooyhikud, code, true);
}

// --- constants ----------------------------------------------------------------------------

TfmPalgaKonstandid::TfmPalgaKonstandid(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmPalkRegistriList(owner, transaction, readOnly, Registrid().quPalgaKonst, constants())
{
    btKehtestaUus = new QPushButton(_(QStringLiteral("Kehtesta &uus")), Panel2);
    btKehtestaUus->setObjectName(QStringLiteral("btKehtestaUus"));
    if (Panel2->layout()) Panel2->layout()->addWidget(btKehtestaUus);
    // The click goes through Guarded, so an exception rethrown by btKehtestaUusClick is caught
    // there and does not reach Qt.
    connect(
        btKehtestaUus, &QPushButton::clicked, this, [this] { Guarded([this] { btKehtestaUusClick(); }); });
    btKehtestaUus->setVisible(readOnly <= 0);
    btKehtestaUus->setEnabled(readOnly <= 0);
}

TfmListTransBaas::EditFormClass TfmPalgaKonstandid::GetEditFormClass()
{
    return [this] { return new TfmPalgaKonstant(this, GetDataSet()); };
}

// Locks the code while a new validity is being entered, since the row must keep the code it was
// copied from. For ordinary adding and editing the code is open. A form of another type passes
// through unchanged.
void TfmPalgaKonstandid::PrepareEditForm(QDialog *form)
{
    if (auto *constant = qobject_cast<TfmPalgaKonstant *>(form)) constant->SetKoodEditable(!m_newValidity);
}

void TfmPalgaKonstandid::UpdateButtons()
{
    TfmPalkRegistriList::UpdateButtons();
    // Null until the constructor has made the button; a call before that just updates the base's
    // buttons.
    if (btKehtestaUus) {
        btKehtestaUus->setVisible(ReadOnlyMode <= 0);
        btKehtestaUus->setEnabled(ReadOnlyMode <= 0);
    }
}

// Starts a new period for the current constant by adding a row with the same code. The old row is
// not changed. The new start date is left for the user to enter in the form.
void TfmPalgaKonstandid::btKehtestaUusClick()
{
    db::DataSet *ds = GetDataSet();
    if (ReadOnlyMode > 0 || !ds || !ds->Active() || ds->IsEmpty()) return;
    // Read before Append, because afterwards the same fields belong to the new, empty row.
    const QString code = ds->FieldByName(QStringLiteral("KONST_SYSNIMI"))->AsString();
    // Carried as a variant, so a null stays null and a number does not pass through text.
    const QVariant value = ds->FieldByName(QStringLiteral("VAARTUS"))->Value();
    const QString description = ds->FieldByName(QStringLiteral("KIRJELDUS"))->AsString();
    ds->Append();
    ds->FieldByName(QStringLiteral("KONST_SYSNIMI"))->setAsString(code);
    ds->FieldByName(QStringLiteral("VAARTUS"))->setValue(value);
    ds->FieldByName(QStringLiteral("KIRJELDUS"))->setAsString(description);
    // Must be set before the form is shown, as PrepareEditForm reads it to lock the code.
    m_newValidity = true;
    try {
        // Accepting saves and commits the new row; any other result cancels it, so closing the
        // form leaves no half-filled constant in the list.
        if (ShowEditForm() == ui::mrOk)
            PostAndCommit();
        else
            CancelEdit();
    } catch (...) {
        // The flag is reset on this path too, otherwise the next ordinary edit would open with its
        // code locked. The row is cancelled and the form freed before the exception goes on to the
        // caller.
        m_newValidity = false;
        CancelEdit();
        FreeEditForm();
        throw;
    }
    m_newValidity = false;
    // The form is freed after the commit or the cancel, so its editors still exist while the row
    // is being finished.
    FreeEditForm();
}

TfmPalgaKonstant::TfmPalgaKonstant(QWidget *owner, db::DataSet *dataSet)
    : TfmSimpleEditBaas(owner, dataSet)
{
    setObjectName(QStringLiteral("fmPalgaKonstant"));
    setWindowTitle(_(QStringLiteral("Palgamäär")));
    db::DataSet *ds = MainDataSource;
    edKood = fieldEdit<TDBEdit>(Panel1, ds, "edKood", "KONST_SYSNIMI");
    edKehtivAlates = fieldEdit<TDBEdit>(Panel1, ds, "edKehtivAlates", "KEHTIV_ALATES");
    edVaartus = fieldEdit<TDBEdit>(Panel1, ds, "edVaartus", "VAARTUS");
    edValuuta = fieldEdit<TDBEdit>(Panel1, ds, "edValuuta", "VAL_KOOD");
    edNimi = fieldEdit<TDBEdit>(Panel1, ds, "edNimi", "KIRJELDUS");
    edNimi->setMinimumWidth(320);
    auto *layout = new QFormLayout(Panel1);
    layout->addRow(_(QStringLiteral("Kood:")), edKood);
    layout->addRow(_(QStringLiteral("Kehtiv alates:")), edKehtivAlates);
    layout->addRow(_(QStringLiteral("Väärtus:")), edVaartus);
    layout->addRow(_(QStringLiteral("Valuuta:")), edValuuta);
    layout->addRow(_(QStringLiteral("Nimi:")), edNimi);
    // The code is open by default. The list locks it afterwards, through PrepareEditForm, when a
    // new validity is added.
    SetKoodEditable(true);
}

// A locked code can be neither typed into nor reached by Tab or mouse, and its background takes
// the window's colour to show it. Opening it again restores strong focus and a white background,
// so the method can be called in either direction any number of times.
void TfmPalgaKonstant::SetKoodEditable(bool editable)
{
    edKood->setReadOnly(!editable);
    edKood->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    // A copy is changed and set back, since altering the copy alone would not affect the edit.
    // Just the base colour is replaced; the other colours stay as they were.
    QPalette palette = edKood->palette();
    palette.setColor(QPalette::Base, editable ? Qt::white : palette.color(QPalette::Window));
    edKood->setPalette(palette);
}
