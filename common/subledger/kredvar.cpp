/*
 * Builds the warehouse variant of the credit-control window and ties its details and filter boxes
 * to the module. The constructor creates the widgets unbound; SetModule then gives them the
 * module's datasets and opens its lists. A choice in a filter box goes through a shared click
 * handler to the module's ApplyPartnerFilter, which reads the chosen customer manager back through
 * the window's TKredLaduVorm side. The installer at the end registers the window maker and the
 * module chooser, so the data code needs no knowledge of the window class.
 */
#include "common/subledger/kredvar.h"

#include "common/subledger/kredliisdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TfmKredProbLadu::TfmKredProbLadu(QWidget *owner, TdmOMReskMitukontot *module)
    : TfmKredProbVorm(owner, module)
{
    setObjectName(QStringLiteral("fmKredProbLadu"));
    AddPartnerColumn(QStringLiteral("VAL_KOOD"), _("Val"));
    AddPartnerColumn(QStringLiteral("VOLA_PAEVI"), _("VõlaPäevi"));
    AddPartnerColumn(QStringLiteral("AGENT_NIMI"), _("Kliendihaldur"));
    AddProblemColumn(QStringLiteral("KOOSTOO_PART_NIMI"), _("Koostööpartner"));

    m_filters = new QWidget(this);
    auto *filtersLayout = new QHBoxLayout(m_filters);
    filtersLayout->setContentsMargins(0, 0, 0, 0);
    filtersLayout->addStretch();
    ClientLayout()->insertWidget(1, m_filters);
    dblcKliendiHaldurFilt
        = AddFilterBox("dblcKliendiHaldurFilt", _("Kliendihaldur:"), "AGENT_ID", "AGENT_NIMI");
    dblcKoostooPartnerFilt
        = AddFilterBox("dblcKoostooPartnerFilt", _("Koostööpartner:"), "PART_ID", "PART_NIMI");

    PageControl1 = new QTabWidget(Splitter2);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *main = new QWidget(PageControl1);
    auto *form = new QFormLayout(main);
    // These labels get their field name here and their dataset in SetModule, so the same labels
    // can move to another module.
    const auto text = [&](TDBText *&t, const char *field) {
        t = new TDBText(main);
        t->setDataField(QString::fromLatin1(field));
        t->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return t;
    };
    form->addRow(_("Nimi:"), text(dbtNimi, "FULL_NAME"));
    form->addRow(_("Aadress:"), text(dbtAadr, "AADR"));
    auto *phones = new QHBoxLayout;
    phones->addWidget(text(dbtTel, "TEL"));
    phones->addWidget(text(dbtTel2, "TEL2"));
    form->addRow(_("Tel:"), phones);
    form->addRow(_("Faks:"), text(dbtFax, "FAX"));
    form->addRow(_("E-mail:"), text(dbtEPost, "E_POST"));
    form->addRow(_("Juht:"), text(dbtJuht, "JUHT_FULLNAME"));
    form->addRow(_("Võla seisund:"), text(dbtVolaSeis, "VOLA_SEIS_NIMI"));
    PageControl1->addTab(main, _("Põhiandmed"));
    dbmKomment = new TDBMemo(PageControl1);
    dbmKomment->setObjectName(QStringLiteral("dbmKomment"));
    dbmKomment->setDataField(QStringLiteral("KOMMENT"));
    dbmKomment->setReadOnlyLink(true);
    PageControl1->addTab(dbmKomment, _("Komment"));
    auto *contacts = new QWidget(PageControl1);
    auto *contactsLayout = new QVBoxLayout(contacts);
    contactsLayout->setContentsMargins(0, 0, 0, 0);
    m_contacts = subledger::TFieldGrid::Make(grKontaktisikud, "grKontaktisikud", contacts,
        { { QStringLiteral("ISIK_NIMI"), _("Nimi") }, { QStringLiteral("AMET"), _("Amet") },
            { QStringLiteral("TEL"), _("Tel") }, { QStringLiteral("TEL2"), _("Tel2") },
            { QStringLiteral("E_POST"), _("E-mail") }, { QStringLiteral("KOMMENT"), _("Komment") } });
    PageControl1->addTab(contacts, _("Kontaktisikud"));

    // The export registers what the focus is on: a focus moved inside the
    // window lets the next export register afresh.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!now || !isAncestorOf(now)) return;
        ForgetTxtExportForm(this);
    });

    // While the base constructor runs, a virtual call reaches the base version, so the details are
    // bound by this second call, after the last widget exists.
    SetModule(module);
}

// The activated signal comes from a user's choice and not from a key set in code, so SetModule can
// preset a key without starting the filter. The handler runs inside guarded, and a caller that
// names no handler gets dblcKliendiHaldurFiltClick.
TDBLookupComboBox *TfmKredProbLadu::AddFilterBox(const char *name, const QString &label, const char *key,
    const char *list, void (TfmKredProbLadu::*click)())
{
    auto *box = new TDBLookupComboBox(m_filters);
    box->setObjectName(QString::fromLatin1(name));
    box->KeyField = QString::fromLatin1(key);
    box->ListField = QString::fromLatin1(list);
    box->setMinimumContentsLength(20);
    box->OnDropDown = [this](QWidget *control) { dblcKliendiHaldurFiltDropDown(control); };
    box->OnKeyDown = ClearLookupOnDeleteKey;
    connect(box, qOverload<int>(&QComboBox::activated), this,
        [this, click] { guarded([this, click] { (this->*click)(); }); });
    AddFilterControl(new QLabel(label, m_filters));
    AddFilterControl(box);
    return box;
}

void TfmKredProbLadu::AddFilterControl(QWidget *control)
{
    // The cast relies on the constructor having given m_filters a QHBoxLayout. With the stretch
    // alone the count is 1 and the control goes to index 0; the next one goes to index 1, so
    // controls keep the order in which they were added.
    auto *layout = static_cast<QHBoxLayout *>(m_filters->layout());
    // The stretch stays last.
    layout->insertWidget(layout->count() - 1, control);
}

TfmKredProbLadu::~TfmKredProbLadu()
{
    subledger::TFieldGrid::Release(m_contacts);
    ForgetTxtExportForm(this);
}

// Gives null for no module and for a module of another variant, such as the plain finance one; the
// callers test for it.
TdmOMReskKredLadu *TfmKredProbLadu::laduModule() const
{
    return dynamic_cast<TdmOMReskKredLadu *>(Module());
}

void TfmKredProbLadu::unbindDetails()
{
    for (TDBText *t : { dbtNimi, dbtAadr, dbtTel, dbtTel2, dbtFax, dbtEPost, dbtJuht, dbtVolaSeis })
        t->setDataSource(nullptr);
    dbmKomment->setDataSource(nullptr);
    m_contacts->model->setDataSet(nullptr);
    for (TDBLookupComboBox *b : { dblcKliendiHaldurFilt, dblcKoostooPartnerFilt }) {
        b->ListSource = nullptr;
        b->reloadList();
    }
    m_boundLadu = nullptr;
}

void TfmKredProbLadu::SetModule(TdmOMReskMitukontot *module)
{
    TfmKredProbVorm::SetModule(module);
    // The base constructor binds before this part of the window exists.
    if (!dblcKliendiHaldurFilt) return;
    TdmOMReskKredLadu *ladu = laduModule();
    // Binding the same module again stops here, which keeps the keys the user has chosen; going on
    // would reset both boxes.
    if (ladu == m_boundLadu) return;
    unbindDetails();
    if (!ladu) return;
    m_boundLadu = ladu;
    for (TDBText *t : { dbtNimi, dbtAadr, dbtTel, dbtTel2, dbtFax, dbtEPost, dbtJuht, dbtVolaSeis })
        t->setDataSource(&ladu->quPartneriAndmed);
    dbmKomment->setDataSource(&ladu->quPartneriAndmed);
    m_contacts->model->setDataSet(&ladu->quPartneriKontaktisikud);
    // The lists must be open before reloadList reads them. Key 0 is the "(kõik)" row of the
    // agents, while the partner box starts with no key at all; both mean no condition.
    ladu->OpenLookups();
    dblcKliendiHaldurFilt->ListSource = &ladu->quAgendidFiltLU;
    dblcKliendiHaldurFilt->reloadList();
    dblcKliendiHaldurFilt->setKeyValue(0);
    dblcKoostooPartnerFilt->ListSource = &ladu->quKoostooPartnerid;
    dblcKoostooPartnerFilt->reloadList();
    dblcKoostooPartnerFilt->setKeyValue(QVariant());
}

// Registers the customer-manager box once; FindControl stops a second restore from adding it
// again. The signed-in user's own agent key goes along as text, for example "7"; without an agent
// OwnAgentId gives 0, and an empty string is passed instead of "0".
void TfmKredProbLadu::RestoreFormPos()
{
    TfmKredProbVorm::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    if (list->FindControl(dblcKliendiHaldurFilt)) return;
    TdmOMReskKredLadu *ladu = laduModule();
    const int own = ladu ? ladu->OwnAgentId() : 0;
    list->AddControl(dblcKliendiHaldurFilt, dblcKliendiHaldurFilt->objectName(),
        own > 0 ? QString::number(own) : QString());
}

void TfmKredProbLadu::FormCreate()
{
    TfmKredProbVorm::FormCreate();
    // The remembered customer manager came after the first load.
    guarded([this] { dblcKliendiHaldurFiltClick(); });
}

int TfmKredProbLadu::CustomerManagerKey() const
{
    const QVariant key = dblcKliendiHaldurFilt->KeyValue();
    return key.isValid() && !key.isNull() ? key.toInt() : 0;
}

QVariant TfmKredProbLadu::CooperationPartnerKey() const
{
    return dblcKoostooPartnerFilt->KeyValue();
}

void TfmKredProbLadu::dblcKliendiHaldurFiltClick()
{
    TdmOMReskKredLadu *ladu = laduModule();
    if (!ladu || !ladu->tamProbleemsedPartnerid.Active()) return;
    TMyHourGlass hourglass;
    ladu->ApplyPartnerFilter();
}

void TfmKredProbLadu::dblcKliendiHaldurFiltDropDown(QWidget *control)
{
    FitLookupDropDownRows(control);
}

// Chooses the datasets by where the focus is, from the detail out to the debtor list. Focus in
// DBGrid2 sets a and thereby b: activities, problems, partner details if open, debtors. Focus in
// DBGrid1 sets c: debt split, partner details if open, debtors. With the focus on none of the
// tested controls the debtor grid alone is added, and without a warehouse module nothing is.
bool TfmKredProbLadu::PrepareExport(TBaasTxtExport &exporter)
{
    TdmOMReskKredLadu *ladu = laduModule();
    if (!ladu) return true;
    QWidget *focus = QApplication::focusWidget();
    const auto on = [focus](QWidget *w) { return focus && w && (focus == w || w->isAncestorOf(focus)); };
    const bool a = on(DBGrid2) || on(rgNaita) || on(DBMemo1) || on(DBMemo2) || on(Panel20);
    const bool b = a || on(ProbleemidDBGrid);
    const bool c = !a && !b && (on(DBGrid1) || on(cbNaitasArveldusi));
    if (a) exporter.AddDataSet(&ladu->quValitudTegevused, _("Tegevused"));
    if (b) exporter.AddGrid(ProbleemidDBGrid, _("Probleemid"));
    if (c) exporter.AddGrid(DBGrid1, _("VõlaJagunemine"));
    if (ladu->quPartneriAndmed.Active() && (on(PartneridDBGrid) || on(dbmKomment) || b || c))
        exporter.AddDataSet(&ladu->quPartneriAndmed, _("PartneriInfo"));
    exporter.AddGrid(PartneridDBGrid, _("ProbleemsedPartnerid"));
    return true;
}

namespace subledger
{

void InstallWarehouseCreditControl()
{
    TdmOMReskKredLadu::SetProbleemiVormMaker([](TdmOMReskMitukontot &module) -> TMitukontotVorm * {
        return new TfmKredProbLadu(nullptr, &module);
    });
    // The lambda reads dmMainData when a module is asked for, not at installation. With no main
    // data it asks for neither contracts nor warehouse, which gives the finance module.
    SetCreditModuleMaker(
        [] { return MakeCompanyCreditModule(false, dmMainData && dmMainData->UsesWarehouse); });
}

} // namespace subledger
