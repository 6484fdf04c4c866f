/*
 * Lists the statement partners of PVV_PART_VAST and edits one mapping at a time. The list and its
 * edit form work on the same query of the finance module: the list fills it with a select narrowed
 * by its two search fields, and the form binds its controls to that query's current row.
 * BuildQuery collects the conditions together with their values, and SetQueryParams then puts
 * those values into the query by name, so a condition and its value have to be added side by side.
 * ShowPvvPartVasted opens the list modally on the main data module's transaction.
 */
#include "common/payments/pvvpartners.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/choosers.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace
{

// The finance module holds this query; the list and the form only borrow it, so what the form
// writes lands in the row the list stands on.
db::Query &pvvPartners()
{
    return registers::MainDataModule().Finance->quPvvPartVast;
}

} // namespace

// --- TfmPvvPartVasteEdit -----------------------------------------------------------------------

TfmPvvPartVasteEdit::TfmPvvPartVasteEdit(QWidget *owner)
    : TfmBaasKoodNimi(owner)
{
    setObjectName(QStringLiteral("fmPvvPartVasteEdit"));
    setWindowTitle(_(QStringLiteral("Pangaväljavõtte partner")));
    db::Query &partners = pvvPartners();

    // The base form has to have a grid layout with its buttons in row 2. They are lifted out here
    // to free that row and put back below the added controls.
    auto *grid = static_cast<QGridLayout *>(layout());
    QLayoutItem *buttons = grid->itemAtPosition(2, 0);
    grid->removeItem(buttons);
    Label2->setText(_(QStringLiteral("ID:")));
    Label1->setText(_(QStringLiteral("PVV partneri nimi:")));
    DBEdit2->setEnabled(false);
    const auto edit = [this, &partners](const char *name, const char *field) {
        auto *e = new TDBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(&partners);
        e->setDataField(QLatin1String(field));
        return e;
    };
    lbAllkontoNr = new QLabel(_(QStringLiteral("Allkonto nr:")), this);
    lbAllkontoNr->setObjectName(QStringLiteral("lbAllkontoNr"));
    dbedALLKONTO_NR = edit("dbedALLKONTO_NR", "ALLKONTO_NR");
    lbKasutatud = new QLabel(_(QStringLiteral("Kasutatud:")), this);
    lbKasutatud->setObjectName(QStringLiteral("lbKasutatud"));
    dbedKASUTATUD = edit("dbedKASUTATUD", "KASUTATUD");
    // The two pairs take rows 2 and 3 of the grid, which leaves row at 4 for the buttons,
    // stretched over both columns.
    int row = 2;
    for (auto [label, control] : { std::pair<QLabel *, QWidget *> { lbAllkontoNr, dbedALLKONTO_NR },
             { lbKasutatud, dbedKASUTATUD } }) {
        label->setBuddy(control);
        grid->addWidget(label, row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->addItem(buttons, row, 0, 1, 2);

    SetDataSource(&partners, QStringLiteral("PVV_PART_V_ID"), QStringLiteral("PVV_PARTNER"));
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The base accept is reached only when the typed text has gone into the fields, so the form cannot
// close as accepted with a value still waiting in a control.
void TfmPvvPartVasteEdit::accept()
{
    try {
        UpdateDataControls(this);
    } catch (...) {
        // A number that is no number stays typed, the form open.
        ui::showCurrentException();
        return;
    }
    TfmBaasKoodNimi::accept();
}

// --- TfmPvvPartVasted --------------------------------------------------------------------------

TfmPvvPartVasted::TfmPvvPartVasted(QWidget *owner)
    : TfmPvvPartVasted(owner, nullptr, false, 0)
{
}

TfmPvvPartVasted::TfmPvvPartVasted(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPvvPartVasted::~TfmPvvPartVasted() = default;

void TfmPvvPartVasted::build()
{
    setObjectName(QStringLiteral("fmPvvPartVasted"));
    setWindowTitle(_(QStringLiteral("Pangaväljavõtte partnerid")));
    QLabel *label = nullptr;
    edAllkonto = registers::AddSearchEdit(
        *this, SearchArea(), label, _(QStringLiteral("Allkonto:")), "lbAllkonto", "edAllkonto");
    edPartner = registers::AddSearchEdit(
        *this, SearchArea(), label, _(QStringLiteral("Partner:")), "lbPartner", "edPartner");

    db::Query &partners = pvvPartners();
    // The flags tell the binding to keep the transaction and the select of the borrowed query. The
    // binding is a member, so it lasts as long as the list does.
    m_binding = std::make_unique<registers::TSharedDataSetBinding>(partners,
        registers::TSharedDataSetBinding::KeepTransaction | registers::TSharedDataSetBinding::KeepSelect);
    SetDataSet(&partners);
    registers::SetGridColumns(*this,
        QStringList { QStringLiteral("PVV_PARTNER"), QStringLiteral("ALLKONTO_NR"),
            QStringLiteral("ALLKONTO_NIMI"), QStringLiteral("KASUTATUD") });
}

// Runs anew for each search, so the values of the previous one are dropped first. With both fields
// empty no condition is added and the whole table is listed.
void TfmPvvPartVasted::BuildQuery(QStringList &sqlLines)
{
    m_params.clear();
    QStringList conditions;
    // A subselect used as a column may give one row at most, hence the first 1. The join keeps to
    // accounts of the mapping's own AKG_ID; without a match the name is null and the mapping is
    // still listed.
    sqlLines << QStringLiteral(
        "select V.PVV_PART_V_ID, V.PVV_PARTNER, V.ALLKONTO_NR, V.AKG_ID, V.PART_ID, V.KASUTATUD,\n"
        "  (select first 1 A.ALLKONTO_NIMI from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
        "   where A.ALLKONTO_NR = V.ALLKONTO_NR and K.AKG_ID = V.AKG_ID) as ALLKONTO_NIMI\n"
        "from PVV_PART_VAST V");
    if (const QString allkonto = edAllkonto->text().trimmed(); !allkonto.isEmpty()) {
        const int number = StrToIntChecked(allkonto);
        conditions << QStringLiteral("V.ALLKONTO_NR = :ALLKONTO_NR");
        m_params.append({ QStringLiteral("ALLKONTO_NR"), number });
    }
    if (const QString partner = edPartner->text().trimmed(); !partner.isEmpty()) {
        // The parameter name here must equal the key appended to m_params below, because
        // SetQueryParams finds the placeholder by that name.
        conditions << QStringLiteral("FIRNIMICONTAINS(V.PVV_PARTNER, %1) = 1")
                          .arg(SqlTextParam(QStringLiteral("PVV_PARTNER"), partner));
        m_params.append({ QStringLiteral("PVV_PARTNER"), partner });
    }
    registers::AppendConditions(sqlLines, conditions);
}

void TfmPvvPartVasted::SetQueryParams(db::Query &query)
{
    for (const auto &[name, value] : std::as_const(m_params))
        query.ParamByName(name).setValue(value);
}

void TfmPvvPartVasted::RegisterSortSettings()
{
    AddSaveControl(edAllkonto, QStringLiteral("ALLKONTO_NR"), QString());
    AddSaveControl(edPartner, QStringLiteral("PVV_PARTNER"), QString());
}

QString TfmPvvPartVasted::GetSettingsSection()
{
    return QStringLiteral("PVV_PART_VAST");
}

void TfmPvvPartVasted::StoreSelection()
{
    // The base runs first and its results are then replaced. In a closed or empty list whatever
    // the base left stays as it is.
    TfmListTransBaas::StoreSelection();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    ResultCode = ds->FieldByName(QStringLiteral("PVV_PART_V_ID"))->AsString();
    ResultName = ds->FieldByName(QStringLiteral("PVV_PARTNER"))->AsString();
}

TfmListTransBaas::EditFormClass TfmPvvPartVasted::GetEditFormClass()
{
    return [this]() -> QDialog * { return new TfmPvvPartVasteEdit(this); };
}

namespace payments
{

void ShowPvvPartVasted(QWidget *owner)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    // The pointer destroys the list once the modal loop returns. A destroyed widget takes itself
    // off its Qt parent, so the owner does not delete it a second time.
    std::unique_ptr<TfmPvvPartVasted> list(
        TfmListBaas::NewList<TfmPvvPartVasted>(owner, &dm.trBaasAndmed, true, registers::CompanyReadOnly()));
    ui::execModal(list.get());
}

} // namespace payments
