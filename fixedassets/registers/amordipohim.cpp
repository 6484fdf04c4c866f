#include "fixedassets/registers/amordipohim.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>

namespace
{

const QStringList kPohimoteVeerud = { QStringLiteral("AP_KOOD"), QStringLiteral("AP_NIMI"),
    QStringLiteral("AP_VALEM"), QStringLiteral("AMORT_TEH_LIIK"), QStringLiteral("RES_KULU_SISEST") };

void principleFields(db::DataSet &ds)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    const struct {
        const char *field;
        const char *label;
    } labels[] = {
        { "AP_KOOD", "Kood" },
        { "AP_NIMI", "Nimi" },
        { "AP_VALEM", "Valem" },
        { "AMORT_TEH_LIIK", "Amordi tehinguliik" },
        { "RES_KULU_SISEST", "Ressursikulu sisestus" },
    };
    for (const auto &l : labels)
        if (db::Field *f = ds.FindField(QLatin1String(l.field))) {
            f->DisplayLabel = _(QString::fromUtf8(l.label));
            if (QLatin1String(l.field) != QLatin1String("RES_KULU_SISEST")) f->Required = true;
        }
    if (db::Field *f = ds.FindField(QStringLiteral("AMORT_TEH_LIIK")))
        f->OnSetText = [&dm](db::Field &field, const QString &text) {
            dm.FieldHandlers->OnSetInputTextCheck(field, text);
        };
    TFieldHandlers::BindJahEiField(ds, QStringLiteral("RES_KULU_SISEST"), true);
}

} // namespace

const QStringList &pvregisters::FormulaNames()
{
    static const QStringList names = { QStringLiteral("AMORDI_MAAR"), QStringLiteral("SOETUSMAKSUMUS"),
        QStringLiteral("AMORT_SOETUSEKS"), QStringLiteral("AMORT_SOETUS_RESURSS"),
        QStringLiteral("ARV_AMORT_RAHA"), QStringLiteral("ARV_AMORT_RESURSS"),
        QStringLiteral("ARV_AMORT_RESURSS_TEG"), QStringLiteral("JAAKVAARTUS"),
        QStringLiteral("JAAKVAARTUS_RESURSIS"), QStringLiteral("KOGURESURSS"),
        QStringLiteral("KASULIK_ELUIGA"), QStringLiteral("EELDATAV_JAAK_VAARTUS"), QString(),
        QStringLiteral("RESURSI_KOGUS_PER"), QStringLiteral("PAEVI_AMORDI_PER"),
        QStringLiteral("PAEVI_ARVUTUSES"), QStringLiteral("PAEVI_AASTAS") };
    return names;
}

// --- TfmAmordiPohimList -----------------------------------------------------------------

TfmAmordiPohimList::TfmAmordiPohimList(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmAmordiPohimList::TfmAmordiPohimList(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

void TfmAmordiPohimList::build()
{
    setObjectName(QStringLiteral("fmAmordiPohimList"));
    setWindowTitle(_(QStringLiteral("Amordipõhimõtted")));
    TdmTolvarMainData &dm = registers::MainDataModule();
    quAmordiPohim.Name = QStringLiteral("quAmordiPohim");
    quAmordiPohim.setDatabase(&dm.dbFirma);
    quAmordiPohim.setTransaction(&dm.trBuild);
    finance::MakeEditable(
        quAmordiPohim, QStringLiteral("AMORDI_POHIMOTE"), kPohimoteVeerud, { QStringLiteral("AP_KOOD") });
    quAmordiPohim.AfterOpen = &principleFields;
    // A principle needs recorded usage only when it says so.
    quAmordiPohim.OnNewRecord
        = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("RES_KULU_SISEST"))->setAsInteger(0); };
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    SetDataSet(&quAmordiPohim);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAmordiPohimList::StoreSelection()
{
    if (!quAmordiPohim.Active() || quAmordiPohim.IsEmpty()) return;
    ResultCode = quAmordiPohim.FieldByName(QStringLiteral("AP_KOOD"))->AsString().trimmed();
    ResultName = quAmordiPohim.FieldByName(QStringLiteral("AP_NIMI"))->AsString();
    const db::Field *usage = quAmordiPohim.FieldByName(QStringLiteral("RES_KULU_SISEST"));
    ResultExtra = usage->IsNull() ? QString() : QString::number(usage->AsInteger());
}

void TfmAmordiPohimList::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

TfmListTransBaas::EditFormClass TfmAmordiPohimList::GetEditFormClass()
{
    return [this] { return new TfmAmordiPohimote(this, &quAmordiPohim); };
}

void TfmAmordiPohimList::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select ") + kPohimoteVeerud.join(QStringLiteral(", "))
            + QStringLiteral(" from AMORDI_POHIMOTE");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty())
        conditions << QStringLiteral("AP_KOOD=") + SqlTextParam(QStringLiteral("AP_KOOD"), code);
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(QStringLiteral("AP_NIMI"), &quAmordiPohim,
            SqlTextParam(QStringLiteral("AP_NIMI"), edNimi->text().trimmed()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by AP_KOOD");
}

void TfmAmordiPohimList::SetQueryParams(db::Query &query)
{
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) query.ParamByName(QStringLiteral("AP_KOOD")).setAsString(code);
    if (!edNimi->text().isEmpty())
        query.ParamByName(QStringLiteral("AP_NIMI")).setAsString(edNimi->text().trimmed());
}

// --- TfmAmordiPohimote ------------------------------------------------------------------

TfmAmordiPohimote::TfmAmordiPohimote(QWidget *owner, db::DataSet *principles)
    : TfmDataEditForm(owner, principles)
{
    setObjectName(QStringLiteral("fmAmordiPohimote"));
    setWindowTitle(_(QStringLiteral("Amordipõhimote")));
    auto *layout = new QFormLayout(Panel1);
    const auto bind = [this](auto *edit, const char *field) {
        edit->setDataSource(MainDataSource);
        edit->setDataField(QLatin1String(field));
    };
    const auto row = [this, layout](const QString &caption, QWidget *edit) {
        auto *label = new QLabel(caption, Panel1);
        label->setBuddy(edit);
        layout->addRow(label, edit);
    };
    edKood = new TDBEdit(Panel1);
    edKood->setObjectName(QStringLiteral("edAP_KOOD"));
    bind(edKood, "AP_KOOD");
    row(_(QStringLiteral("Kood:")), edKood);
    edNimi = new TDBEdit(Panel1);
    edNimi->setObjectName(QStringLiteral("edAP_NIMI"));
    edNimi->setMinimumWidth(360);
    bind(edNimi, "AP_NIMI");
    row(_(QStringLiteral("Nimi:")), edNimi);
    edAMORT_TEH_LIIK = new TDBEditBtn(Panel1);
    edAMORT_TEH_LIIK->setObjectName(QStringLiteral("edAMORT_TEH_LIIK"));
    bind(edAMORT_TEH_LIIK, "AMORT_TEH_LIIK");
    edAMORT_TEH_LIIK->OnBtnClick = [this](QObject *) {
        registers::Guarded([this] {
            if (!dmOtsija || !MainDataSource) return;
            if (db::Field *f = MainDataSource->FindField(QStringLiteral("AMORT_TEH_LIIK")))
                dmOtsija->LookupField(*f, QString(), true, nullptr);
        });
    };
    row(_(QStringLiteral("Amordi tehinguliik:")), edAMORT_TEH_LIIK);

    auto *formula = new QWidget(Panel1);
    auto *formulaRow = new QHBoxLayout(formula);
    formulaRow->setContentsMargins(0, 0, 0, 0);
    dbedVALEM = new TDBMemo(formula);
    dbedVALEM->setObjectName(QStringLiteral("dbedVALEM"));
    dbedVALEM->setDataSource(MainDataSource, QStringLiteral("AP_VALEM"));
    dbedVALEM->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    dbedVALEM->setFixedHeight(60);
    formulaRow->addWidget(dbedVALEM, 1);
    btValemiOsaValik = new QPushButton(QStringLiteral("..."), formula);
    btValemiOsaValik->setObjectName(QStringLiteral("btValemiOsaValik"));
    btValemiOsaValik->setToolTip(_(QStringLiteral("Valemis kasutatavad nimed")));
    btValemiOsaValik->setFixedWidth(30);
    formulaRow->addWidget(btValemiOsaValik, 0, Qt::AlignTop);
    auto *formulaLabel = new QLabel(_(QStringLiteral("Valem:")), Panel1);
    formulaLabel->setBuddy(dbedVALEM);
    layout->addRow(formulaLabel, formula);

    popValemiKonst = new QMenu(this);
    popValemiKonst->setObjectName(QStringLiteral("popValemiKonst"));
    const QHash<QString, QString> hints = {
        { QStringLiteral("PAEVI_AMORDI_PER"), QStringLiteral("Päevade arv amordiperioodis kokku") },
        { QStringLiteral("PAEVI_ARVUTUSES"), QStringLiteral("Päevade arv arvutatavas (alam)perioodis") },
        { QStringLiteral("PAEVI_AASTAS"), QStringLiteral("Päevade arv arvutatava perioodi aastas") },
    };
    for (const QString &name : pvregisters::FormulaNames()) {
        if (name.isEmpty()) {
            popValemiKonst->addSeparator();
            continue;
        }
        QAction *item = popValemiKonst->addAction(name);
        item->setObjectName(name);
        if (hints.contains(name)) item->setToolTip(_(hints.value(name)));
        connect(item, &QAction::triggered, this, [this, name] { InsertFormulaName(name); });
    }
    popValemiKonst->setToolTipsVisible(true);
    connect(btValemiOsaValik, &QPushButton::clicked, this, [this] {
        popValemiKonst->popup(btValemiOsaValik->mapToGlobal(QPoint(0, btValemiOsaValik->height())));
    });

    dbcRES_KULU_SISEST = new TDBCheckBox(_(QStringLiteral("Ressursikulu sisestatamine nõutav")), Panel1);
    dbcRES_KULU_SISEST->setObjectName(QStringLiteral("dbcRES_KULU_SISEST"));
    dbcRES_KULU_SISEST->setDataSource(MainDataSource, QStringLiteral("RES_KULU_SISEST"));
    layout->addRow(dbcRES_KULU_SISEST);
    edKood->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmAmordiPohimote::InsertFormulaName(const QString &name)
{
    QString text = name;
    text.remove(QLatin1Char('&'));
    if (MainDataSource && MainDataSource->State() == db::DataSetState::Browse) MainDataSource->Edit();
    dbedVALEM->setFocus();
    // The memo writes its text into the field as the user types.
    dbedVALEM->textCursor().insertText(text);
}
