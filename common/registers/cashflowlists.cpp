#include "common/registers/cashflowlists.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/listparts.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"

#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

// --- TfmRVKlassListBaas -------------------------------------------------------------

TfmRVKlassListBaas::TfmRVKlassListBaas(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRVKlassListBaas::TfmRVKlassListBaas(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRVKlassListBaas::~TfmRVKlassListBaas() = default;

void TfmRVKlassListBaas::build()
{
    setObjectName(QStringLiteral("fmRVKlassListBaas"));
    setWindowTitle(_(QStringLiteral("Rahavoogude klassifikaatorid")));
    QWidget *area = SearchArea();
    lbID = new QLabel(_(QStringLiteral("Nr:")), area);
    lbID->setObjectName(QStringLiteral("lbID"));
    edID = new QLineEdit(area);
    edID->setObjectName(QStringLiteral("edID"));
    lbID->setBuddy(edID);
    lbNimi = new QLabel(_(QStringLiteral("Nimi:")), area);
    lbNimi->setObjectName(QStringLiteral("lbNimi"));
    edNimi = new QLineEdit(area);
    edNimi->setObjectName(QStringLiteral("edNimi"));
    lbNimi->setBuddy(edNimi);
    for (QWidget *w : { static_cast<QWidget *>(lbID), static_cast<QWidget *>(edID),
             static_cast<QWidget *>(lbNimi), static_cast<QWidget *>(edNimi) })
        area->layout()->addWidget(w);
    connect(edID, &QLineEdit::textChanged, this, [this] { edIDChange(); });
    connect(edNimi, &QLineEdit::textChanged, this, [this] { edIDChange(); });
}

void TfmRVKlassListBaas::UseDataSet(db::Query &dataSet)
{
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(dataSet);
    SetDataSet(&dataSet);
}

void TfmRVKlassListBaas::StoreSelection()
{
    db::DataSet *ds = GetDataSet();
    ResultCode = ds->FieldByName(QStringLiteral("RVK_ID"))->AsString().trimmed();
    ResultName = ds->FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
}

void TfmRVKlassListBaas::RegisterSortSettings()
{
    AddSaveControl(edID, QStringLiteral("NUMBER"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
}

QString TfmRVKlassListBaas::GetSettingsSection()
{
    return QString();
}

void TfmRVKlassListBaas::AddRecord()
{
}

void TfmRVKlassListBaas::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral("select RVK_ID, NIMI from RV_KLASS");
    QStringList conditions;
    if (!IsFirmaList) {
        if (KPlaanId.isEmpty()) KPlaanId = registers::MainDataModule().ChartId.trimmed();
        conditions << QStringLiteral("KPLAAN_ID=:KPLAAN_ID");
    }
    if (!edID->text().isEmpty()) conditions << QStringLiteral("RVK_ID=") + db::QuoteLiteral(edID->text());
    if (!edNimi->text().isEmpty())
        conditions << registers::ContainingCondition(
            QStringLiteral("NIMI"), GetDataSet(), db::QuoteLiteral(edNimi->text()));
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by RVK_ID");
}

void TfmRVKlassListBaas::SetQueryParams(db::Query &query)
{
    if (!IsFirmaList) query.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(KPlaanId);
}

void TfmRVKlassListBaas::AfterRunQuery()
{
    if (db::DataSet *ds = GetDataSet(); ds && ds->Active())
        db::SetDisplayLabels(
            *ds, { { "RVK_ID", _(QStringLiteral("Nr")) }, { "NIMI", _(QStringLiteral("Nimi")) } });
}

void TfmRVKlassListBaas::edIDChange()
{
    SearchChanged(sender());
}

// --- TfmRVKlassListYld --------------------------------------------------------------

TfmRVKlassListYld::TfmRVKlassListYld(QWidget *owner)
    : TfmRVKlassListBaas(owner)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmRVKlassListYld::TfmRVKlassListYld(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmRVKlassListBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmRVKlassListYld::build()
{
    setObjectName(QStringLiteral("fmRVKlassListYld"));
    setWindowTitle(_(QStringLiteral("Vali lisamiseks rahavoo klassifikaator")));
    IsFirmaList = false;
    for (QPushButton *b : { btLias, btKustuta, btMuuda, btPrint, btEkspordi })
        b->setVisible(false);
    UseDataSet(registers::MainDataModule().Finance->quValiRVKlass);
}

QString TfmRVKlassListYld::GetSettingsSection()
{
    if (fmEelistused && fmEelistused->cbYldRahaVoog->isChecked()) return QStringLiteral("YLD_RV_OTSING");
    return QString();
}

void TfmRVKlassListYld::UpdateButtons()
{
    // Only chooses, whatever the read-only level.
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
}
