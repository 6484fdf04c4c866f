#include "common/dbcore/valifirma.h"

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

TfmValiFirma::TfmValiFirma(QWidget *owner)
    : TfmListBaas(owner)
    , m_dm(dmTolvarMainData)
{
    if (!m_dm) throw EAppError(QStringLiteral("TfmValiFirma: the main data module is not made"));
    setObjectName(QStringLiteral("fmValiFirma"));
    setWindowTitle(_(QStringLiteral("Vali firma")));

    QLayout *search = SearchArea()->layout();
    Label1 = new QLabel(_(QStringLiteral("Kood:")), SearchArea());
    Label1->setObjectName(QStringLiteral("Label1"));
    edKood = new QLineEdit(SearchArea());
    edKood->setObjectName(QStringLiteral("edKood"));
    Label2 = new QLabel(_(QStringLiteral("Nimi:")), SearchArea());
    Label2->setObjectName(QStringLiteral("Label2"));
    edNimi = new QLineEdit(SearchArea());
    edNimi->setObjectName(QStringLiteral("edNimi"));
    Label1->setBuddy(edKood);
    Label2->setBuddy(edNimi);
    search->addWidget(Label1);
    search->addWidget(edKood);
    search->addWidget(Label2);
    search->addWidget(edNimi);

    btPuhasta->setVisible(false);
    btOk->setEnabled(false);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A company's full name is what tells two codes apart: it gets the room
    // the code leaves, on one line.
    DBGrid1->horizontalHeader()->setStretchLastSection(true);

    connect(edKood, &QLineEdit::textChanged, this, [this] { edKoodChange(); });
    connect(edNimi, &QLineEdit::textChanged, this, [this] { edKoodChange(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Guarded([this] { DBGrid1DblClick(); }); });

    SetDataSet(&m_dm->quKasutajaFirma);
}

TfmValiFirma::~TfmValiFirma()
{
    // The query belongs to the main data module and outlives the window; it
    // never stays open behind a chooser that is gone.
    try {
        closeQuery();
    } catch (...) {
    }
}

void TfmValiFirma::showEvent(QShowEvent *event)
{
    TfmListBaas::showEvent(event);
    // The user types the code at once, and Enter in the empty edit lists
    // every company: the keys must not land on a button or the empty grid.
    edKood->setFocus(Qt::OtherFocusReason);
}

void TfmValiFirma::closeQuery()
{
    db::Query &qu = m_dm->quKasutajaFirma;
    if (qu.Active()) qu.Close();
}

void TfmValiFirma::DoSearch(QObject *sender)
{
    (void)sender;
    db::Query &qu = m_dm->quKasutajaFirma;
    closeQuery();
    qu.SQL.clear();
    qu.SQL << QStringLiteral("select FIR_KOOD, ROLE_ID, ROLE_NAME, FIR_KOGUNIMI, LUGEJA, KLIENDIHALDUR")
           << QStringLiteral("from KASUTAJA_FIRMAD_VIEW");
    // The typed values are parameters, never part of the statement.
    QString connector = QStringLiteral("where");
    const QString code = edKood->text();
    if (!code.isEmpty()) {
        qu.SQL << connector + QStringLiteral(" UPPER(FIR_KOOD) = UPPER(")
                + SqlTextParam(QStringLiteral("FIR_KOOD"), code) + QLatin1Char(')');
        connector = QStringLiteral("and");
    }
    const QString name = edNimi->text();
    if (!name.isEmpty()) {
        qu.SQL << connector + QStringLiteral(" FIR_KOGUNIMI ") + GetCollateClause(&qu)
                + QStringLiteral(" CONTAINING ") + SqlTextParam(QStringLiteral("FIR_KOGUNIMI"), name);
        connector = QStringLiteral("and");
    }
    if (!code.isEmpty()) qu.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(code);
    if (!name.isEmpty()) qu.ParamByName(QStringLiteral("FIR_KOGUNIMI")).setAsString(name);

    qu.Open();
    // Only the code and the full name are shown; the other columns are what
    // the opening needs.
    qu.DisableControls();
    for (int i = 0; i < qu.FieldCount(); ++i) {
        db::Field *field = qu.Fields(i);
        const QString fieldName = field->FieldName().toUpper();
        field->Visible = fieldName == QLatin1String("FIR_KOOD") || fieldName == QLatin1String("FIR_KOGUNIMI");
        if (fieldName == QLatin1String("FIR_KOOD")) field->DisplayLabel = QStringLiteral("KOOD");
        if (fieldName == QLatin1String("FIR_KOGUNIMI")) field->DisplayLabel = QStringLiteral("NIMI");
    }
    qu.EnableControls();

    btOk->setEnabled(!qu.IsEmpty());
    AfterSearch();
}

bool TfmValiFirma::hasCurrentRow() const
{
    const db::Query &qu = m_dm->quKasutajaFirma;
    return qu.Active() && !qu.IsEmpty() && qu.RecNo() >= 0;
}

void TfmValiFirma::AcceptSelection()
{
    if (!btOk->isEnabled() || !hasCurrentRow()) return;
    TfmListBaas::AcceptSelection();
}

void TfmValiFirma::DBGrid1DblClick()
{
    if (btOk->isEnabled()) btOkClick();
}

void TfmValiFirma::edKoodChange()
{
    SearchChanged(nullptr);
}

void TfmValiFirma::takeCurrentRow()
{
    db::Query &qu = m_dm->quKasutajaFirma;
    ResultFirKood = qu.FieldByName(QStringLiteral("FIR_KOOD"))->AsString();
    ResultRoleName = qu.FieldByName(QStringLiteral("ROLE_NAME"))->AsString();
    ResultRoleId = qu.FieldByName(QStringLiteral("ROLE_ID"))->AsString().trimmed();
    ResultLugeja = qu.FieldByName(QStringLiteral("LUGEJA"))->AsInteger();
    ResultKliendihaldur = qu.FieldByName(QStringLiteral("KLIENDIHALDUR"))->AsInteger();
}

bool TfmValiFirma::SelectCompany(const QString &code, bool autoChoose)
{
    AfterConstruction();
    db::Query &qu = m_dm->quKasutajaFirma;
    bool chosen = false;
    try {
        bool direct = false;
        if (!code.isEmpty() || autoChoose) {
            edKood->setText(code);
            DoSearch(nullptr);
            if (!qu.IsEmpty()) {
                // The second row is fetched, so the count tells one from many.
                qu.Next();
                qu.First();
                direct = qu.RecordCount() == 1;
            }
        }
        // A window ended with OK while the grid had no row (or no query at
        // all) has nothing to take: that is no choice.
        if (direct || (ui::execModal(this) == ui::mrOk && hasCurrentRow())) {
            takeCurrentRow();
            chosen = true;
        }
    } catch (...) {
        closeQuery();
        throw;
    }
    closeQuery();
    return chosen;
}
