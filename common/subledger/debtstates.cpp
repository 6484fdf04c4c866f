#include "common/subledger/debtstates.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/registers/choosers.h"
#include "common/registers/listparts.h"
#include "common/shell/codelist.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/listbaas.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include <memory>

namespace
{

db::Query &debtStates()
{
    return registers::PartnerMasterData().Reminders->quVolaSeisundid;
}

// The partner windows open the states too: they get back the whole list on
// the transaction it was designed with, not this list's search.
constexpr int keptOfStates
    = registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect;

db::Query &debtGroups()
{
    return registers::MainDataModule().Finance->quVolaGrupid;
}

TDBEdit *debtFormEdit(QWidget *parent, QFormLayout *layout, const QString &caption, const char *name,
    db::DataSet *dataSet, const char *field)
{
    auto *edit = new TDBEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(dataSet);
    edit->setDataField(QLatin1String(field));
    auto *label = new QLabel(caption, parent);
    label->setBuddy(edit);
    layout->addRow(label, edit);
    return edit;
}

} // namespace

// --- TfmVolaSeisundid -----------------------------------------------------------------

TfmVolaSeisundid::TfmVolaSeisundid(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(debtStates())
    , m_binding(DataSet, keptOfStates)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmVolaSeisundid::TfmVolaSeisundid(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
    , DataSet(debtStates())
    , m_binding(DataSet, keptOfStates)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmVolaSeisundid::~TfmVolaSeisundid() = default;

void TfmVolaSeisundid::build()
{
    setObjectName(QStringLiteral("fmVolaSeisundid"));
    setWindowTitle(_(QStringLiteral("Võla seisundid")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    SetDataSet(&DataSet);
}

void TfmVolaSeisundid::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("VOLA_SEIS_KOOD"))->AsString();
    ResultName = DataSet.FieldByName(QStringLiteral("VOLA_SEIS_NIMI"))->AsString();
}

void TfmVolaSeisundid::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

TfmListTransBaas::EditFormClass TfmVolaSeisundid::GetEditFormClass()
{
    return [this] { return new TfmVolaSeisundEdit(this, &DataSet); };
}

void TfmVolaSeisundid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select VOLA_SEIS_KOOD, VOLA_SEIS_NIMI, "
                               "VOLA_SEIS_SELGITUS,VS_SAAB_MEENUTUSKIRJU from VOLA_SEISUNDID");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty())
        conditions << QStringLiteral("VOLA_SEIS_KOOD=")
                + SqlTextParam(QStringLiteral("VOLA_SEIS_KOOD"), code);
    // A name of blanks is still a condition: the empty text, which every
    // name contains.
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(QStringLiteral("VOLA_SEIS_NIMI"), &DataSet,
            SqlTextParam(QStringLiteral("VOLA_SEIS_NIMI"), edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by VOLA_SEIS_KOOD");
}

void TfmVolaSeisundid::SetQueryParams(db::Query &query)
{
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("VOLA_SEIS_KOOD")).setAsString(code);
    if (!edNimi->text().isEmpty())
        query.ParamByName(QStringLiteral("VOLA_SEIS_NIMI")).setAsString(edNimi->text().trimmed());
}

// --- TfmVolaSeisundEdit ---------------------------------------------------------------

TfmVolaSeisundEdit::TfmVolaSeisundEdit(QWidget *owner, db::DataSet *dataSet)
    : TfmDataEditForm(owner, dataSet ? dataSet : &debtStates())
{
    setObjectName(QStringLiteral("fmVolaSeisundEdit"));
    setWindowTitle(_(QStringLiteral("Võla seisund")));
    auto *layout = new QFormLayout(Panel1);
    edKood = debtFormEdit(
        Panel1, layout, _(QStringLiteral("Kood:")), "edKood", MainDataSource, "VOLA_SEIS_KOOD");
    edNimi = debtFormEdit(
        Panel1, layout, _(QStringLiteral("Nimi:")), "edNimi", MainDataSource, "VOLA_SEIS_NIMI");
    edNimi->setMinimumWidth(300);

    rgSaabMeenutuskirju = new TDBRadioGroup(_(QStringLiteral("Saab võla meenutuskirju")),
        { _(QStringLiteral("Jah")), _(QStringLiteral("Ei")) }, { QStringLiteral("1"), QStringLiteral("0") },
        Panel1);
    rgSaabMeenutuskirju->setObjectName(QStringLiteral("rgSaabMeenutuskirju"));
    // Two columns: the buttons side by side.
    delete rgSaabMeenutuskirju->layout();
    auto *columns = new QHBoxLayout(rgSaabMeenutuskirju);
    for (QRadioButton *item : std::as_const(rgSaabMeenutuskirju->Items))
        columns->addWidget(item);
    rgSaabMeenutuskirju->setDataSource(MainDataSource, QStringLiteral("VS_SAAB_MEENUTUSKIRJU"));
    layout->addRow(rgSaabMeenutuskirju);

    meSelgitus = new TDBMemo(Panel1);
    meSelgitus->setObjectName(QStringLiteral("meSelgitus"));
    meSelgitus->setDataSource(MainDataSource, QStringLiteral("VOLA_SEIS_SELGITUS"));
    auto *label = new QLabel(_(QStringLiteral("Selgitus:")), Panel1);
    label->setBuddy(meSelgitus);
    layout->addRow(label);
    layout->addRow(meSelgitus);
    edKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// --- TfmVolaGrupid --------------------------------------------------------------------

TfmVolaGrupid::TfmVolaGrupid(QWidget *owner)
    : TfmListTransBaas(owner)
    , DataSet(debtGroups())
    , m_binding(DataSet, registers::TSharedDataSetBinding::KeepTransaction)
{
    setObjectName(QStringLiteral("fmVolaGrupid"));
    setWindowTitle(_(QStringLiteral("Kontode võlagrupid")));
    Panel1->setVisible(false);
    SetDataSet(&DataSet);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmVolaGrupid::~TfmVolaGrupid() = default;

void TfmVolaGrupid::StoreSelection()
{
    ResultCode = DataSet.FieldByName(QStringLiteral("VOLA_GR_ID"))->AsString();
}

TfmListTransBaas::EditFormClass TfmVolaGrupid::GetEditFormClass()
{
    return [this] { return new TfmVolaGruppEdit(this, &DataSet); };
}

void TfmVolaGrupid::BuildQuery(QStringList &sqlLines)
{
    sqlLines << DesignSQL;
}

// --- TfmVolaGruppEdit -----------------------------------------------------------------

TfmVolaGruppEdit::TfmVolaGruppEdit(QWidget *owner, db::DataSet *dataSet)
    : TfmDataEditForm(owner, dataSet ? dataSet : &debtGroups())
{
    setObjectName(QStringLiteral("fmVolaGruppEdit"));
    setWindowTitle(_(QStringLiteral("Kontode võlagrupp")));
    auto *layout = new QFormLayout(Panel1);
    edNimi = debtFormEdit(
        Panel1, layout, _(QStringLiteral("Nimetus")), "edNimi", MainDataSource, "VOLA_GR_NIMI");
    edNimi->setMinimumWidth(300);
    edID = debtFormEdit(Panel1, layout, _(QStringLiteral("ID")), "edID", MainDataSource, "VOLA_GR_ID");
    edID->setReadOnlyLink(true);
    edID->setFocusPolicy(Qt::NoFocus);
    edPrioriteet = debtFormEdit(Panel1, layout, _(QStringLiteral("Võla katmise prioriteet")), "edPrioriteet",
        MainDataSource, "VOLA_KATMISE_PRIORITEET");
    edEelisJrk = debtFormEdit(Panel1, layout, _(QStringLiteral("Võla katmise eelisjärjekord")), "edEelisJrk",
        MainDataSource, "VOLA_KATMISE_EELIS_JRK");
    edEelisJrk->setToolTip(_(QStringLiteral("Suhteline eelisjärjekord sama maksekuupäeva sees")));

    edKontod = new TDBEditBtn(Panel1);
    edKontod->setObjectName(QStringLiteral("edKontod"));
    edKontod->setDataSource(MainDataSource);
    edKontod->setDataField(QStringLiteral("KONTOD"));
    edKontod->setReadOnlyLink(true);
    auto *label = new QLabel(_(QStringLiteral("Kontod")), Panel1);
    label->setObjectName(QStringLiteral("lbKontod"));
    label->setBuddy(edKontod);
    layout->addRow(label, edKontod);
    edKontod->OnBtnClick = [this](QObject *) { registers::Guarded([this] { edKontodBtnClick(); }); };
    edNimi->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmVolaGruppEdit::edKontodBtnClick()
{
    // The accounts hang on the group's key: a new or changed group is stored
    // first, and what was typed goes with it.
    UpdateDataControls(this);
    if (db::IsEditing(MainDataSource)) MainDataSource->Post();
    db::Query &accounts = registers::MainDataModule().Finance->quVolaGrKontod;
    const QString caption = findChild<QLabel *>(QStringLiteral("lbKontod"))->text();
    std::unique_ptr<TfmLihtEditList> list(TfmListBaas::NewList<TfmLihtEditList>(
        this, &accounts, caption, QStringLiteral("KONTO_NR"), QStringLiteral("KONTO_NIMI"), QString(), true));
    ui::execModal(list.get());
    // The list's own changes are committed; one still open is dropped.
    if (db::IsEditing(&accounts)) accounts.Cancel();
}

// --- commands and the finder ----------------------------------------------------------

namespace subledger
{

void ShowVolaGrupid(int readOnly)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    ShowListForm<TfmVolaGrupid>(&dm.trBaasAndmed, true, readOnly, true, true);
}

void ShowVolaSeisundid(int readOnly)
{
    TdmLaduMainData &md = registers::PartnerMasterData();
    ShowListForm<TfmVolaSeisundid>(&md.trLResMk, true, readOnly, true, true);
}

void InstallDebtStateChooser()
{
    finders::InstallChooser(71, [](finders::TChooserCall &call) {
        std::unique_ptr<TfmVolaSeisundid> list(TfmListBaas::NewList<TfmVolaSeisundid>(
            nullptr, call.transaction, false, registers::CompanyReadOnly()));
        // Any text is tried as a code first, then as a part of the name.
        const QString text = call.text.trimmed();
        list->edKood->clear();
        list->edNimi->clear();
        if (!text.isEmpty()) {
            list->edKood->setText(text);
            list->DoSearch(list->edKood);
            if (!list->HasRecords()) {
                list->edKood->clear();
                list->edNimi->setText(text);
                list->DoSearch(list->edNimi);
            }
        } else {
            list->DoSearch(nullptr);
        }
        if (ui::execModal(list.get()) != ui::mrOk) return QString();
        call.name = list->ResultName;
        return list->ResultCode;
    });
}

} // namespace subledger
