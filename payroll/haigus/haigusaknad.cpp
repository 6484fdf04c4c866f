/*
 * Builds the window of incapacity certificates: the certificate list above, the release periods of
 * the current one below, and a button that computes the sickness benefit. The data and the benefit
 * rules belong to the TdmHaigusLehed module of the open payroll company, which must be open before
 * the window is made. The two datasets act as one document: GetMasterState() reports the state of
 * the periods while the certificate is only browsed, and UpdateButtons() sets the controls from
 * it. Computing reads the certificate again, checks it, asks for a date and stores the resulting
 * pay card number on the certificate. One window is kept at a time, through Instance.
 */
#include "payroll/haigus/haigusaknad.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/picklist.h"
#include "payroll/haigus/haigusandmed.h"
#include "payroll/palkbase/kuupalglopp.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/tooaeg/tooaeggrid.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// Throws instead of returning null, so callers that can run without an open company test
// dmTooPalkFirma first.
TdmHaigusLehed &haigusAndmed()
{
    if (!dmTooPalkFirma) throw EAppError(QStringLiteral("Palgaandmed ei ole avatud!"));
    return HaigusLehed(*dmTooPalkFirma);
}

TfmTooAegListBaas::TKirjeldus haigusLehedKirjeldus()
{
    TfmTooAegListBaas::TKirjeldus d;
    d.objectName = "fmHaigusLehed";
    d.caption = "Töövõimetuslehed";
    d.alias = QStringLiteral("HAIGUSLEHED");
    // The certificate's span is that of its release periods; an open one
    // runs on.
    d.vahemik = TTooAegVahemik::OpenEnd;
    d.startColumn = QStringLiteral("HL_ALGUS");
    d.endColumn = QStringLiteral("HL_LOPP");
    d.lookupColumns = { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("HL_TA_ESITATUD_KUUP") };
    d.calendarColumns = { QStringLiteral("HL_TA_ESITATUD_KUUP") };
    d.idColumns = { QStringLiteral("HAIGUSLEHED_ID"), QStringLiteral("HL_ALGUS"), QStringLiteral("HL_LOPP"),
        QStringLiteral("HL_PAEVADE_ARV"), QStringLiteral("HL_LIIK_NIMI") };
    d.captions = { { QStringLiteral("HAIGUSLEHED_ID"), QStringLiteral("ID") },
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Isik") },
        { QStringLiteral("HL_NR"), QStringLiteral("Dok nr") },
        { QStringLiteral("HL_LIIK_NIMI"), QStringLiteral("Liik") },
        { QStringLiteral("ESMANE_JARG"), QStringLiteral("Esmane/järg") },
        { QStringLiteral("HL_KOMMENT"), QStringLiteral("Selgitus") },
        { QStringLiteral("HL_ALGUS"), QStringLiteral("Alates") },
        { QStringLiteral("HL_LOPP"), QStringLiteral("Kuni") },
        { QStringLiteral("HL_PAEVADE_ARV"), QStringLiteral("Päevi kokku") },
        { QStringLiteral("HL_TA_ESITATUD"), QStringLiteral("Tööandjale esitatud") },
        { QStringLiteral("HL_TA_ESITATUD_KUUP"), QStringLiteral("Esitamise kuupäev") },
        { QStringLiteral("HL_MAKSTA_HAIGUSHYV"), QStringLiteral("Maksta hüvitis") },
        { QStringLiteral("HL_HAIGUSHYV_EI_POHJUS"), QStringLiteral("Mittehüvitamise põhjus") },
        { QStringLiteral("HL_PALGA_AK_NR"), QStringLiteral("Palgakaart") },
        { QStringLiteral("HL_SAATE_DOK_ID"), QStringLiteral("Saatedokument") } };
    // Hidden from the grid but still needed in the dataset: the code below reads the person from
    // I_K_ID and the pay card from PALGA_AK_HEAD_ID.
    d.hidden = { QStringLiteral("I_K_ID"), QStringLiteral("I_K_VERSIOON"), QStringLiteral("HL_LIIK"),
        QStringLiteral("HL_VALJAST_KUUP"), QStringLiteral("PALGA_AK_HEAD_ID") };
    return d;
}

} // namespace

TfmHaigusLehed *TfmHaigusLehed::Instance = nullptr;

// haigusAndmed() runs in the initialiser list, so without an open company the constructor throws
// before Instance is set.
TfmHaigusLehed::TfmHaigusLehed(QWidget *owner, int readOnly)
    : TfmTooAegListBaas(owner, haigusAndmed().quHaigusLehed, haigusLehedKirjeldus(), readOnly)
{
    Instance = this;
    TdmHaigusLehed &andmed = haigusAndmed();
    // The offered texts come from the data module, so the list cannot drift from the wording used
    // there.
    SetFieldPickList(*DBGrid1, QStringLiteral("ESMANE_JARG"),
        { TdmHaigusLehed::EsmaneJargTekst(0), TdmHaigusLehed::EsmaneJargTekst(1) });

    btArvutaHaigusHyvit = new QPushButton(_(QStringLiteral("Arvuta hüvitis")), panButtons);
    btArvutaHaigusHyvit->setObjectName(QStringLiteral("btArvutaHaigusHyvit"));
    // The cast is unchecked: panButtons must have a horizontal box layout.
    static_cast<QHBoxLayout *>(panButtons->layout())->insertWidget(0, btArvutaHaigusHyvit);
    btArvutaHaigusHyvit->setVisible(!readOnly);
    lblHyvitisePohjus = new QLabel(panButtons);
    lblHyvitisePohjus->setObjectName(QStringLiteral("lblHyvitisePohjus"));
    static_cast<QHBoxLayout *>(panButtons->layout())->insertWidget(1, lblHyvitisePohjus);
    lblHyvitisePohjus->setVisible(false);
    connect(btArvutaHaigusHyvit, &QPushButton::clicked, this,
        [this] { guarded([this] { btArvutaHaigusHyvitClick(); }); });

    // The release periods of the current certificate, edited below it.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("panRead"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *head = new QHBoxLayout;
    lblRead = new QLabel(_(QStringLiteral(" Töölt vabastuse perioodid:")), panel);
    head->addWidget(lblRead);
    head->addStretch();
    btLisaRida = new QPushButton(_(QStringLiteral("Lisa periood")), panel);
    btLisaRida->setObjectName(QStringLiteral("btLisaRida"));
    btKustutaRida = new QPushButton(_(QStringLiteral("Kustuta periood")), panel);
    btKustutaRida->setObjectName(QStringLiteral("btKustutaRida"));
    head->addWidget(btLisaRida);
    head->addWidget(btKustutaRida);
    layout->addLayout(head);
    m_read = new db::DataSetModel(&andmed.quHLRead, this);
    ReadDBGrid = new TDataSetGrid(panel);
    ReadDBGrid->setObjectName(QStringLiteral("ReadDBGrid"));
    ReadDBGrid->setModel(m_read);
    FollowDataSetRow(ReadDBGrid);
    ReadDBGrid->setMaximumHeight(160);
    auto *cells = new TTooAegGridDelegate(ReadDBGrid, m_read, andmed.quHLRead.transaction());
    ReadDBGrid->setItemDelegate(cells);
    ReadDBGrid->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                         : QAbstractItemView::DoubleClicked
                | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    layout->addWidget(ReadDBGrid);
    btLisaRida->setVisible(!readOnly);
    btKustutaRida->setVisible(!readOnly);
    DataSources.push_back(&andmed.quHLRead);

    Splitter1 = new QSplitter(Qt::Vertical, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // The grid's position is taken before it is removed, so that the splitter can be put in the
    // same place of the layout.
    const int at = ClientLayout()->indexOf(DBGrid1);
    ClientLayout()->removeWidget(DBGrid1);
    Splitter1->addWidget(DBGrid1);
    Splitter1->addWidget(panel);
    Splitter1->setStretchFactor(0, 3);
    Splitter1->setStretchFactor(1, 1);
    ClientLayout()->insertWidget(at, Splitter1, 1);

    connect(btLisaRida, &QPushButton::clicked, this, [this, &andmed] {
        guarded([&andmed] {
            db::DataSet &read = andmed.quHLRead;
            // The periods may still be closed, and a row can be appended only to an open dataset.
            if (!read.Active()) read.Open();
            read.Append();
        });
    });
    connect(btKustutaRida, &QPushButton::clicked, this, [this, &andmed] {
        guarded([this, &andmed] {
            db::DataSet &read = andmed.quHLRead;
            // The order matters: the question is asked only when there is a period to delete.
            if (read.Active() && !read.IsEmpty() && ConfirmDelete()) read.Delete();
        });
    });
    m_readSet = &andmed.quHLRead;
    // The token lets the destructor tell whether the dataset still exists, since the window does
    // not own it.
    m_readLife = m_readSet->lifeToken();
    m_readObserver = andmed.quHLRead.addObserver([this](db::DataEvent event, int) {
        // Editing a period does not change the certificate's own state, so the buttons have to
        // follow this dataset as well.
        if (event == db::DataEvent::StateChanged) UpdateButtons(GetMasterState());
        if (event == db::DataEvent::Titled) {
            TooAegPealkirjad(*m_readSet,
                { { QStringLiteral("HL_RIDA_ALGUS"), QStringLiteral("Alates") },
                    { QStringLiteral("HL_RIDA_LOPP"), QStringLiteral("Kuni") },
                    { QStringLiteral("HL_RIDA_KOMMENT"), QStringLiteral("Selgitus") } },
                {});
            // The model has to take over the captions just set on the fields.
            m_read->syncColumns();
        }
    });
    FinishSetup();
    UpdateButtons(GetMasterState());
}

TfmHaigusLehed::~TfmHaigusLehed()
{
    // The dataset may be gone before the window, for instance with the company's module; the
    // observer is removed only while the token is alive.
    if (m_readObserver >= 0 && !m_readLife.expired()) m_readSet->removeObserver(m_readObserver);
    m_read->setDataSet(nullptr);
    if (Instance == this) Instance = nullptr;
}

// A certificate being edited or inserted decides alone. Only when it is in Browse does the state
// of open periods count: a new period in Insert makes the whole document Insert, which disables
// the benefit button.
db::DataSetState TfmHaigusLehed::GetMasterState()
{
    const db::DataSetState state = TfmTooAegListBaas::GetMasterState();
    if (state != db::DataSetState::Browse || !dmTooPalkFirma) return state;
    db::DataSet &read = haigusAndmed().quHLRead;
    return read.Active() ? read.State() : state;
}

void TfmHaigusLehed::UpdateButtons(db::DataSetState state)
{
    TfmTooAegListBaas::UpdateButtons(state);
    // Without an open company haigusAndmed() would throw, and a mere refresh of the buttons must
    // not do that.
    if (!btArvutaHaigusHyvit || !lblHyvitisePohjus || !dmTooPalkFirma) return;
    TdmHaigusLehed &andmed = haigusAndmed();
    btArvutaHaigusHyvit->setEnabled(state == db::DataSetState::Browse && andmed.VoibHyvitada(false));
    // A grey button alone does not say which mark is missing.
    const QString pohjus = state == db::DataSetState::Browse ? andmed.HyvitiseTakistus() : QString();
    btArvutaHaigusHyvit->setToolTip(pohjus);
    lblHyvitisePohjus->setText(pohjus);
    // isVisibleTo() ignores whether the window itself is shown yet, so the label is also right
    // while the window is being built. In a read-only window the button is hidden and the label
    // stays hidden with it.
    lblHyvitisePohjus->setVisible(!pohjus.isEmpty() && btArvutaHaigusHyvit->isVisibleTo(this));
}

void TfmHaigusLehed::RowChanged()
{
    UpdateButtons(GetMasterState());
}

// Handles only the pay card number column; other columns and new documents return false. In that
// column the answer is true even when the certificate has no card yet, and then nothing opens.
bool TfmHaigusLehed::OpenDocument(bool isNew)
{
    if (isNew) return false;
    db::DataSet *ds = MasterDataSet();
    const db::Field *field = MasterModel()->fieldOfColumn(DBGrid1->currentIndex().column());
    if (!ds || !ds->Active() || ds->IsEmpty() || !field
        || field->FieldName() != QLatin1String("HL_PALGA_AK_NR"))
        return false;
    TdmHaigusLehed &andmed = haigusAndmed();
    const int head = db::col::integer(*ds, "PALGA_AK_HEAD_ID");
    // AvaKaart is a callback that may not be installed, so it is tested before the call.
    if (head > 0 && andmed.AvaKaart) andmed.AvaKaart(head, 0);
    return true;
}

void TfmHaigusLehed::btArvutaHaigusHyvitClick()
{
    TMyHourGlass wait;
    TdmHaigusLehed &andmed = haigusAndmed();
    db::DataSet &leht = andmed.quHaigusLehed;
    // The certificate is read again first, so the checks below see its stored values and not those
    // of an older display.
    andmed.LoeLehtUuesti();
    if (!leht.Active() || leht.IsEmpty()) return;
    const int head = db::col::integer(leht, "PALGA_AK_HEAD_ID");
    // A certificate that already has a card never gets a second one here: the user may open the
    // existing card, and the handler ends either way.
    if (head > 0) {
        if (ui::messageBox(ui::mtConfirmation, windowTitle(),
                _(QStringLiteral("Haigushüvitise tasuarvestuskaart on juba koostatud.")) + QLatin1Char(' ')
                    + _(QStringLiteral("Näitame?")),
                ui::mbOKCancel)
                == ui::mrOk
            && andmed.AvaKaart)
            andmed.AvaKaart(head, 0);
        return;
    }
    // Asked again although the button was enabled by the same rule, because the values may have
    // changed with the reading above.
    if (!andmed.VoibHyvitada(true)) return;
    QString viga;
    // A start, an end and at least one day are required before the date is asked for, since all
    // three are passed to the calculation.
    if (leht.FieldByName(QStringLiteral("HL_ALGUS"))->IsNull())
        viga = QStringLiteral("Haiguslehe töölt vabastuse periood on sisestamata");
    if (leht.FieldByName(QStringLiteral("HL_LOPP"))->IsNull())
        viga = QStringLiteral("Haiguslehe töölt vabastuse periood on lõpetamata");
    if (db::col::integer(leht, "HL_PAEVADE_ARV") < 1)
        viga = QStringLiteral("Sobimatu töölt vabastuse päevade arv");
    if (!viga.isEmpty()) throw EAppError(_(viga));

    const db::Field *esitatud = leht.FieldByName(QStringLiteral("HL_TA_ESITATUD_KUUP"));
    // The date the certificate was submitted to the employer is offered first, and today's date
    // when there is none.
    const QDate vaikimisi = esitatud->IsNull() ? QDate::currentDate() : esitatud->AsDate();
    QString vastus
        = db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(vaikimisi, QTime(0, 0)));
    // Cancelling leaves before anything is calculated or written.
    if (!ui::InputQuery(_(QStringLiteral("Isiku haigushüvitis")),
            _(QStringLiteral("Mis kuupäeva seisuga arvutada?")), vastus))
        return;
    // The answer is free text, so it is parsed and tested again even when the offered date was
    // left unchanged.
    const QDate kuupaev = TdmTooPalkFirma::TextToDate(vastus);
    if (!kuupaev.isValid()) throw EAppError(_(QStringLiteral("Vigane kuupäev!")));
    const int number = andmed.ArvutaHaigushyvitis(db::col::integer(leht, "I_K_ID"),
        db::col::integer(leht, "HL_PAEVADE_ARV"), leht.FieldByName(QStringLiteral("HL_LOPP"))->AsDate(),
        leht.FieldByName(QStringLiteral("HL_ALGUS"))->AsDate(), kuupaev);
    // The certificate is written only for a new number. If it already holds 125 and the
    // calculation returns 125, or returns 0, no edit is made.
    if (number > 0 && number != db::col::integer(leht, "HL_PALGA_AK_NR")) {
        leht.Edit();
        leht.FieldByName(QStringLiteral("HL_PALGA_AK_NR"))->setAsInteger(number);
        leht.Post();
    }
    UpdateButtons(GetMasterState());
}

// An open window is returned as it is, so readOnly takes effect only when a new one is made.
TfmHaigusLehed *HaigusLehedAken(int readOnly)
{
    if (TfmHaigusLehed::Instance) return TfmHaigusLehed::Instance;
    return new TfmHaigusLehed(nullptr, readOnly);
}
