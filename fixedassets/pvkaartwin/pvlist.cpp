#include "fixedassets/pvkaartwin/pvlist.h"

#include "common/dbcore/country.h"
#include "common/finders/datasetfilter.h"
#include "common/finders/filtertext.h"
#include "common/registers/listparts.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "fixedassets/pvkaartwin/pvkaartwin.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfmPohiVaradList *TfmPohiVaradList::Instance = nullptr;

namespace
{

QString sqlDate(const QDate &day)
{
    return QStringLiteral("'%1'").arg(day.toString(QStringLiteral("yyyy-MM-dd")));
}

// The day the list's values and "Ainult aktiivsed" are of.
QDate listDay()
{
    return dmPohiVarad ? dmPohiVarad->Today() : QDate::currentDate();
}

// An asset is active while it is not written off before today.
QString activeCondition(const QDate &today)
{
    return QStringLiteral("(PVS.ARVEL_KUNI IS NULL OR PVS.ARVEL_KUNI >= %1)").arg(sqlDate(today));
}

const struct {
    const char *field;
    const char *label;
} kListLabels[] = {
    { "PV_ID", "ID" },
    { "PV_NIMI", "Põhivara nimi" },
    { "ARVEL_ALATES", "Arvel alates" },
    { "ARVEL_KUNI", "Arvel kuni" },
    { "PV_KIRJELDUS", "Kirjeldus" },
    { "PV_GR_KOOD", "Grupp" },
    { "PV_GR_NIMI", "Grupi nimi" },
    { "AP_KOOD", "Amordipõhimõte" },
    { "RESURSI_YHIK", "Ressursiühik" },
    { "JAAKVAARTUS_K", "Jääkväärtus" },
    { "JAAKVAARTUS_KUUP_K", "Jääkväärtuse kuup" },
    { "EELDATAV_JAAK_VAARTUS_K", "Eeldatav jääkväärtus" },
    { "TURUVAARTUS_K", "Turuväärtus" },
    { "SOETUSMAKSUMUS_K", "Soetusmaksumus" },
    { "ARV_AMORT_RAHA_K", "Arvut. amort rahas" },
    { "ESITUS_VAL", "Val" },
    { "ESMANE_ARVEL_ALATES", "Esmane arvelevõtt" },
};

void listFields(db::DataSet &ds)
{
    for (const auto &l : kListLabels)
        if (db::Field *f = ds.FindField(QLatin1String(l.field)))
            f->DisplayLabel = _(QString::fromUtf8(l.label));
    for (const char *hidden : { "AMORT_SOETUSEKS_K", "PV_NIMI_2" })
        if (db::Field *f = ds.FindField(QLatin1String(hidden))) f->Visible = false;
}

} // namespace

TfmPohiVaradList::TfmPohiVaradList(QWidget *owner)
    : TfmMDIListBaas(owner)
{
    Instance = this;
    setObjectName(QStringLiteral("fmPohiVaradList"));
    setWindowTitle(_(QStringLiteral("Põhivara kaardid")));
    auto *filterRow = static_cast<QHBoxLayout *>(panFilter->layout());
    int at = 0;
    const auto add = [&](QWidget *w) { filterRow->insertWidget(at++, w); };
    const auto edit = [&](const char *caption, const char *name, QLineEdit *e) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), panFilter);
        label->setBuddy(e);
        e->setObjectName(QLatin1String(name));
        add(label);
        add(e);
        return e;
    };
    edID = edit("ID:", "edID", new QLineEdit(panFilter));
    edNimi = edit("Nimi:", "edNimi", new QLineEdit(panFilter));
    edPV_GR_KOOD = static_cast<TEditBtn *>(edit("Grupp:", "edPV_GR_KOOD", new TEditBtn(panFilter)));
    edJAAKVAARTUS_K = edit("Jääkväärtus:", "edJAAKVAARTUS_K", new QLineEdit(panFilter));
    cbAinultKehtivad = new QCheckBox(_(QStringLiteral("Ainult aktiivsed")), panFilter);
    cbAinultKehtivad->setObjectName(QStringLiteral("cbAinultKehtivad"));
    cbAinultKehtivad->setChecked(true);
    add(cbAinultKehtivad);
    for (QLineEdit *e : { edID, edNimi, edJAAKVAARTUS_K })
        AttachFilterEdit(e);
    AttachFinderEdit(edPV_GR_KOOD, 65);
    // A typed group is no longer the one whose name the hint shows.
    connect(
        edPV_GR_KOOD, &QLineEdit::textEdited, edPV_GR_KOOD, [this] { edPV_GR_KOOD->setToolTip(QString()); });

    btLisa->setToolTip(_(QStringLiteral("Uue põhivara arvelevõtt")));
    btMuuda->setText(_(QStringLiteral("Ava")));
    btMuuda->setToolTip(_(QStringLiteral("Ava dokument  F3")));
    btKustuta->setVisible(false);
    btKustuta->setEnabled(false);
    mnuAvaDokument->setVisible(true);
    msepAvaDokBefore->setVisible(true);

    db::Query &list = dmPohiVarad->quOtsiPohiVara;
    // The list's captions are this window's: the dataset is the asset data
    // module's, which other windows read too.
    m_captions = list.addObserver([&list](db::DataEvent event, int) {
        if (event == db::DataEvent::Titled) listFields(list);
    });
    if (list.Active()) listFields(list);
    SetMasterDataSet(&list);
    SetGridReadOnly(true);
    // A list opened again shows the filter it was left with.
    TMySQLDataSetFilter *filter = GetDataSetFilter(&list);
    QString text, description;
    if (filter->GetCondition(QStringLiteral("PV_ID"), text, description)) edID->setText(text);
    if (filter->GetCondition(QStringLiteral("PV_NIMI"), text, description)) edNimi->setText(text);
    if (filter->GetCondition(QStringLiteral("PV_GR_KOOD"), text, description)) {
        edPV_GR_KOOD->setText(text);
        edPV_GR_KOOD->setToolTip(description);
    }
    if (filter->GetCondition(QStringLiteral("PV_ON_ARVEL"), text, description))
        cbAinultKehtivad->setChecked(text == QLatin1String("1"));
    if (filter->GetCondition(QStringLiteral("JAAKVAARTUS_K"), text, description))
        edJAAKVAARTUS_K->setText(text);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    // The dataset outlives the window: opened again, the list reads the
    // assets anew even when its filter is the one it was left with.
    RunQuery();
}

TfmPohiVaradList::~TfmPohiVaradList()
{
    if (dmPohiVarad) dmPohiVarad->quOtsiPohiVara.removeObserver(m_captions);
    if (Instance == this) Instance = nullptr;
}

bool TfmPohiVaradList::ApplyFilter()
{
    db::DataSet *list = MasterDataSet();
    if (!list) return false;
    TMySQLDataSetFilter *filter = GetDataSetFilter(list);
    filter->ResetConditions();
    const QString id = edID->text();
    if (!id.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("PV_ID"), id, QString(),
            QLatin1Char('(') + FilterTextToSQL(id, QStringLiteral("POHIVARA.PV_ID"), false, fvkInteger)
                + QLatin1Char(')'));
    const QString group = edPV_GR_KOOD->text();
    if (!group.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("PV_GR_KOOD"), group, edPV_GR_KOOD->toolTip(),
            QLatin1Char('(') + FilterTextToSQL(group, QStringLiteral("POHIVARA.PV_GR_KOOD"), true, fvkText)
                + QLatin1Char(')'));
    const QString name = edNimi->text();
    if (!name.trimmed().isEmpty()) {
        // The filter condition is program-made SQL: the name goes in as a
        // quoted literal, its quotes doubled.
        QString quoted = name.trimmed();
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        filter->SetCondition(QStringLiteral("PV_NIMI"), name, QString(),
            QStringLiteral("POHIVARA.PV_NIMI ") + GetCollateClause(list) + QStringLiteral(" CONTAINING '")
                + quoted + QLatin1Char('\''));
    }
    if (cbAinultKehtivad->isChecked())
        filter->SetCondition(
            QStringLiteral("PV_ON_ARVEL"), QStringLiteral("1"), QString(), activeCondition(listDay()));
    else
        filter->SetCondition(QStringLiteral("PV_ON_ARVEL"), QStringLiteral("0"), QString(), QString());
    const QString residual = edJAAKVAARTUS_K->text();
    if (!residual.trimmed().isEmpty())
        filter->SetCondition(QStringLiteral("JAAKVAARTUS_K"), residual, QString(),
            QLatin1Char('(') + FilterTextToSQL(residual, QStringLiteral("PVS.JAAKVAARTUS_K"), false, fvkReal)
                + QLatin1Char(')'));
    const bool applied = filter->Apply();
    if (applied && !list->Active()) list->Open();
    return applied;
}

bool TfmPohiVaradList::OpenDocument(bool isNew)
{
    const pvkaartwin::TTeenused &s = pvkaartwin::Teenused();
    if (isNew) {
        if (s.UusSoetus) s.UusSoetus();
        return true;
    }
    db::DataSet *list = MasterDataSet();
    if (list && list->Active() && !list->IsEmpty() && s.AvaKaart) s.AvaKaart(*list);
    return true;
}

// --- the asset search ---------------------------------------------------------------------------

TfmOtsiPohiVaraMod::TfmOtsiPohiVaraMod(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    setObjectName(QStringLiteral("fmOtsiPohiVaraMod"));
    setWindowTitle(_(QStringLiteral("Põhivara otsing")));
    edKood = registers::AddSearchEdit(
        *this, SearchArea(), lbKood, _(QStringLiteral("Kood:")), "lbKood", "edKood");
    edNimi = registers::AddSearchEdit(
        *this, SearchArea(), lbNimi, _(QStringLiteral("Nimi:")), "lbNimi", "edNimi");
    cbAinultKehtivad = new QCheckBox(_(QStringLiteral("Ainult aktiivsed")), SearchArea());
    cbAinultKehtivad->setObjectName(QStringLiteral("cbAinultKehtivad"));
    cbAinultKehtivad->setChecked(true);
    SearchArea()->layout()->addWidget(cbAinultKehtivad);
    for (QPushButton *b : { btLias, btKustuta, btMuuda })
        if (b) {
            b->setVisible(false);
            b->setEnabled(false);
        }
    db::Query &q = dmPohiVarad->quOtsiPohiVaraMod;
    q.AfterOpen = &listFields;
    SetDataSet(&q);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmOtsiPohiVaraMod::StoreSelection()
{
    db::DataSet &q = dmPohiVarad->quOtsiPohiVaraMod;
    if (!q.Active() || q.IsEmpty()) return;
    ResultCode = q.FieldByName(QStringLiteral("PV_ID"))->AsString();
    ResultName = q.FieldByName(QStringLiteral("PV_NIMI"))->AsString();
    ResultExtra = q.FieldByName(QStringLiteral("RESURSI_YHIK"))->AsString();
}

void TfmOtsiPohiVaraMod::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    AddSaveControl(edKood, QStringLiteral("KOOD"), QString());
    AddSaveControl(edNimi, QStringLiteral("NIMI"), QString());
    AddSaveControl(cbAinultKehtivad, QStringLiteral("PV_ON_ARVEL"), QString());
}

void TfmOtsiPohiVaraMod::ClearSearch()
{
    const bool active = cbAinultKehtivad->isChecked();
    TfmListTransBaas::ClearSearch();
    cbAinultKehtivad->setChecked(active);
}

void TfmOtsiPohiVaraMod::BuildQuery(QStringList &sqlLines)
{
    sqlLines << QStringLiteral(
        "select PV_ID, PV_NIMI, PV_KIRJELDUS, PV_NIMI_2, POHIVARA.PV_GR_KOOD, POHIVARA_GRUPP.PV_GR_NIMI, "
        "COALESCE(PVS.AP_KOOD, PVS.AP_KOOD_GR) AS AP_KOOD, PVS.ARVEL_ALATES, PVS.ARVEL_KUNI, "
        "PVS.RESURSI_YHIK "
        "from POHIVARA left join POHIVARA_GRUPP on POHIVARA_GRUPP.PV_GR_KOOD=POHIVARA.PV_GR_KOOD "
        "LEFT JOIN PV_SUMMAD(PV_ID, NULL, NULL, 0, NULL) PVS ON 1=1");
    QStringList conditions;
    const QString code = edKood->text().trimmed();
    if (!code.isEmpty()) {
        // Only a whole number can be an asset's id; any other text finds none.
        bool ok = false;
        code.toInt(&ok);
        conditions << (ok ? QStringLiteral("PV_ID = :PV_ID") : QStringLiteral("1=0"));
    }
    if (!edNimi->text().isEmpty()) {
        db::DataSet *ds = &dmPohiVarad->quOtsiPohiVaraMod;
        conditions << QLatin1Char('(')
                + registers::ContainingCondition(QStringLiteral("PV_NIMI"), ds, QStringLiteral(":PV_NIMI"))
                + QStringLiteral(" OR ")
                + registers::ContainingCondition(QStringLiteral("PV_NIMI_2"), ds, QStringLiteral(":PV_NIMI2"))
                + QLatin1Char(')');
    }
    if (cbAinultKehtivad->isChecked()) conditions << activeCondition(listDay());
    registers::AppendConditions(sqlLines, conditions);
    sqlLines << QStringLiteral("order by PV_ID");
}

void TfmOtsiPohiVaraMod::SetQueryParams(db::Query &query)
{
    bool ok = false;
    const int id = edKood->text().trimmed().toInt(&ok);
    if (ok) query.ParamByName(QStringLiteral("PV_ID")).setAsInteger(id);
    if (!edNimi->text().isEmpty())
        for (const char *name : { "PV_NIMI", "PV_NIMI2" })
            query.ParamByName(QLatin1String(name)).setAsString(edNimi->text().trimmed());
}
