/*
 * Shows the accruals in a filtered list with the current accrual's rows in a second grid below,
 * both fed by the data object that PuhkTasuEraldised keeps for the open company. The base window
 * does the filtering and the buttons; the overrides here add the posting condition and button and
 * replace the base's delete. Posting and deleting are handed to the data object, which gives back
 * a reason text that is shown here. The static Instance ties the opening function to the living
 * window.
 */
#include "payroll/eraldised/eraldisedaken.h"

#include "common/finders/datasetfilter.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "payroll/eraldised/eraldisedandmed.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace
{

TfmTooAegListBaas::TKirjeldus eraldisedKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmPuhkTasuEraldised";
    d.caption = "Puhkusetasu eraldised";
    d.alias = QStringLiteral("E");
    d.vahemik = TTooAegVahemik::Closed;
    d.startColumn = QStringLiteral("P_PER_LOPP");
    d.endColumn = QStringLiteral("P_PER_LOPP");
    d.idColumns = { QStringLiteral("PUHK_TASU_ERALD_ID"), QStringLiteral("LAST_MOD"),
        QStringLiteral("KANDE_HEAD_ID"), QStringLiteral("PUHK_KOMP_SUMMA"),
        QStringLiteral("PUHK_KOMP_SUMMA_EP"), QStringLiteral("PUHK_TASU_KOMP_ARVEST"),
        QStringLiteral("PUHK_RES_ARVEST"), QStringLiteral("PUHK_RES_KASUT"), QStringLiteral("ISIK_KOGUNIMI"),
        QStringLiteral("P_PER_ALGUS"), QStringLiteral("P_PER_LOPP") };
    d.hidden = { QStringLiteral("I_K_VERSIOON") };
    return d;
}

} // namespace

// Set by the constructor and cleared by the destructor; PuhkTasuEraldisedAken reads it to decide
// whether a window must be made.
TfmPuhkTasuEraldised *TfmPuhkTasuEraldised::Instance = nullptr;

// The base needs the dataset before m_data can be bound, so PuhkTasuEraldised is asked twice. Both
// calls give the same object, because it is found again as a child of the company's module.
TfmPuhkTasuEraldised::TfmPuhkTasuEraldised(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(
        owner, PuhkTasuEraldised(*dmTooPalkFirma).quPuhkTasuErald, eraldisedKirjeldus(), readOnly)
    , m_data(PuhkTasuEraldised(*dmTooPalkFirma))
{
    Instance = this;
    cbIsikKlassTyypFilt->setCurrentIndex(0);
    cbIsikKlassTyypFilt->setVisible(false);
    lblFilter->setText(_(QStringLiteral("Isik:")));
    edPalgaPerFilt = AddKoodiFilter(_(QStringLiteral("Periood:")), "edPalgaPerFilt", 49,
        QStringLiteral("P_PER_ID"), QStringLiteral("P_PER_ID"), false);
    // The dates filter the pay period's last day, beside the pay period
    // itself: two "Periood:" would not tell them apart.
    if (frKuup) {
        frKuup->lblNimi->setText(_(QStringLiteral("Perioodi lõpp:")));
        frKuup->AdjustSize();
    }
    cbVajaKonteerida = new QCheckBox(_(QStringLiteral("Ainult konteerimist vajavad")), panFilter);
    cbVajaKonteerida->setObjectName(QStringLiteral("cbVajaKonteerida"));
    InsertFilterWidget(cbVajaKonteerida);

    btKonteeri = new QPushButton(_(QStringLiteral("Konteeri")), panButtons);
    btKonteeri->setObjectName(QStringLiteral("btKonteeri"));
    static_cast<QHBoxLayout *>(panButtons->layout())->insertWidget(3, btKonteeri);
    btKonteeri->setVisible(!readOnly);
    connect(btKonteeri, &QPushButton::clicked, this, [this] { btKonteeriClick(); });

    // The rows of the current accrual, corrected in place below it.
    m_read = new db::DataSetModel(&m_data.quPuhkTasuEraldRead, this);
    ReadDBGrid = new TDataSetGrid(this);
    ReadDBGrid->setObjectName(QStringLiteral("ReadDBGrid"));
    ReadDBGrid->setModel(m_read);
    FollowDataSetRow(ReadDBGrid);
    ReadDBGrid->setEditTriggers(readOnly
            ? QAbstractItemView::NoEditTriggers
            : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    DataSources.push_back(&m_data.quPuhkTasuEraldRead);
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    // The list's position is taken before it leaves the layout, so that the splitter lands in the
    // same place. The list gets three parts of the spare height to the rows' one.
    const int at = ClientLayout()->indexOf(DBGrid1);
    ClientLayout()->removeWidget(DBGrid1);
    splitter->addWidget(DBGrid1);
    splitter->addWidget(ReadDBGrid);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    ClientLayout()->insertWidget(at, splitter, 1);
    FinishSetup();
}

namespace
{
const QString kVajaKonteerida = QStringLiteral("VAJA_KONTEERIDA");
}

// Never posted, or changed since the entry's valid version was made.
void TfmPuhkTasuEraldised::AddConditions(TMySQLDataSetFilter &filter)
{
    // A version made at 9:00 for an accrual last changed at 10:00 leaves the accrual listed; one
    // made at 10:00 or later takes it off. The link may point to an older version, so the valid
    // one is found through the shared KANDE_NR.
    if (cbVajaKonteerida && cbVajaKonteerida->isChecked())
        filter.SetCondition(kVajaKonteerida, QStringLiteral("1"), QString(),
            QStringLiteral("(E.KANDE_HEAD_ID IS NULL OR (E.KANDE_HEAD_ID > 0 AND NOT EXISTS (SELECT 1 FROM "
                           "KANDE_HEAD KH JOIN KANDE_HEAD KV ON KV.KANDE_NR = KH.KANDE_NR WHERE KH.HEAD_ID = "
                           "E.KANDE_HEAD_ID AND KV.STATE = 0 AND KV.MADE >= E.LAST_MOD)))"));
}

// The counterpart of AddConditions: it reads the condition back under the same key. Without a
// stored condition the box stays as it is.
void TfmPuhkTasuEraldised::RestoreConditions(TMySQLDataSetFilter &filter)
{
    QString value, hint;
    if (cbVajaKonteerida && filter.GetCondition(kVajaKonteerida, value, hint))
        cbVajaKonteerida->setChecked(value == QStringLiteral("1"));
}

TfmPuhkTasuEraldised::~TfmPuhkTasuEraldised()
{
    // If a newer window has taken over Instance, closing the older one must not clear it.
    if (Instance == this) Instance = nullptr;
}

// The base's delete would take the accrual away without its entry: the
// entry goes first, and a refusal keeps both.
bool TfmPuhkTasuEraldised::ConfirmDelete()
{
    // False is returned even after a successful delete, because KustutaEraldis has then removed
    // the accrual itself and the base must not delete again. An empty reason means there was no
    // current accrual, and nothing is shown.
    if (!TfmTooAegListBaas::ConfirmDelete()) return false;
    QString viga;
    if (!m_data.KustutaEraldis(&viga) && !viga.isEmpty()) ui::ShowError(viga);
    return false;
}

void TfmPuhkTasuEraldised::UpdateButtons(db::DataSetState state)
{
    TfmTooAegListBaas::UpdateButtons(state);
    // The button is made partway through the constructor, so a call before that has nothing to
    // enable.
    if (!btKonteeri) return;
    db::DataSet *ds = MasterDataSet();
    btKonteeri->setEnabled(
        ds && ds->Active() && !ds->IsEmpty() && state == db::DataSetState::Browse && !ReadOnly);
}

// "No" to the first question posts the current accrual alone, "No" to the second passes over those
// already posted. Cancel at either ends without posting.
void TfmPuhkTasuEraldised::btKonteeriClick()
{
    const QString title = windowTitle();
    const int koik = ui::messageBox(ui::mtConfirmation, title,
        _(QStringLiteral("Konteerime kõik nimekirjas nähtavad read?")), ui::mbYes | ui::mbNo | ui::mbCancel);
    if (koik == ui::mrCancel) return;
    const int uuesti = ui::messageBox(ui::mtConfirmation, title,
        _(QStringLiteral("Konteerime juba konteeritud read uuesti?")), ui::mbYes | ui::mbNo | ui::mbCancel);
    if (uuesti == ui::mrCancel) return;
    QString viga;
    {
        // The block ends the hourglass before an error box can open.
        TMyHourGlass wait;
        m_data.Konteeri(koik == ui::mrYes, uuesti == ui::mrYes, &viga);
    }
    if (!viga.isEmpty()) ui::ShowError(viga);
}

// readOnly counts only when the window is made; a window already open is returned in the mode it
// was opened in.
TfmPuhkTasuEraldised *PuhkTasuEraldisedAken(int readOnly)
{
    if (TfmPuhkTasuEraldised::Instance) return TfmPuhkTasuEraldised::Instance;
    return new TfmPuhkTasuEraldised(nullptr, readOnly);
}
