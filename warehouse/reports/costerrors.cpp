/*
 * Asks for a period, an article, a warehouse and a batch choice, then lists sales rows whose cost
 * calculation gives a negative-stock result or differs from the stored cost. The dialog validates
 * its edits into plain members, and ShowSoetArvutVead copies these and the report kind into the
 * report window before running it. That order matters, because BuildSql, SetParams and afterOpen
 * all read the window's F fields. From the current row the user can open the document, or the
 * article's history through the ShowHistory callback.
 */
#include "warehouse/reports/costerrors.h"

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/shell/conversions.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "platform/db/columns.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/reportperiod.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

const QString frd_section = QStringLiteral("SOET_ARVUT_VEAD_ARU");

// A positive calculated cost turns negative for a returned (negative)
// quantity, so that it compares with the stored cost of the row.
const QString frd_calculated = QStringLiteral(
    "CASE WHEN l_dok_read.kogus<0 and ASS.KOKKU_SUMMA>0 THEN ASS.KOKKU_SUMMA*(-1) ELSE ASS.KOKKU_SUMMA END");

} // namespace

// --- the parameter dialog ---------------------------------------------------------------------------

TfmSoetArvutVeadAruParams::TfmSoetArvutVeadAruParams(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmSoetArvutVeadAruParams"));
    setWindowTitle(_(QStringLiteral("Soetuse arvut.vigade aruande parameetrid")));
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);

    edPerAlgus = warehouse::MakeReportDateEdit(this, "edPerAlgus");
    edPerLopp = warehouse::MakeReportDateEdit(this, "edPerLopp");
    auto *period = new QHBoxLayout;
    period->addWidget(edPerAlgus);
    period->addWidget(edPerLopp);
    form->addRow(_(QStringLiteral("Periood:")), period);

    edArtKood = warehouse::MakeReportFinderEdit(this, "edArtKood", 9);
    form->addRow(_(QStringLiteral("Artikkel:")), edArtKood);
    edOmaLadu = warehouse::MakeReportFinderEdit(this, "edOmaLadu", 8);
    cbKoikLaod = new QCheckBox(_(QStringLiteral("Kõik laod")), this);
    cbKoikLaod->setObjectName(QStringLiteral("cbKoikLaod"));
    // This local variable does not get in the way of the namespace of the same name: before "::"
    // the compiler considers only namespaces and types, so warehouse::MakeOkCancelRow below still
    // resolves.
    auto *warehouse = new QHBoxLayout;
    warehouse->addWidget(edOmaLadu);
    warehouse->addWidget(cbKoikLaod);
    form->addRow(_(QStringLiteral("Ladu:")), warehouse);
    cbPartiidEraldi = new QCheckBox(_(QStringLiteral("Partiid eraldi")), this);
    cbPartiidEraldi->setObjectName(QStringLiteral("cbPartiidEraldi"));
    form->addRow(QString(), cbPartiidEraldi);
    connect(cbKoikLaod, &QCheckBox::clicked, this, [this] { cbKoikLaodClick(); });
    column->addLayout(warehouse::MakeOkCancelRow(*this, btOk, btCancel, [this] { btOkClick(); }));

    SaveCompList = warehouse::MakeReportSettings(this);
    SaveCompList->AddControl(edPerAlgus, QStringLiteral("KUUP_ALATES"), QString());
    SaveCompList->AddControl(edPerLopp, QStringLiteral("KUUP_KUNI"), QString());
    SaveCompList->AddControl(edOmaLadu, QStringLiteral("OMA_LADU"), QString());
    SaveCompList->AddControl(cbKoikLaod, QStringLiteral("KOIK_LAOD"), QString());
    SaveCompList->AddControl(edArtKood, QStringLiteral("ART_ID"), QString());
    SaveCompList->AddControl(cbPartiidEraldi, QStringLiteral("PARTIID_ERALDI"), QString());
    // Loading comes after the AddControl calls, since only registered controls can be filled from
    // the stored settings.
    warehouse::LoadReportSettings(*SaveCompList, GetParamsSection());
    // With no stored warehouse, as on first use, the dialog starts with all warehouses chosen.
    // Otherwise OK would be refused until a warehouse was entered.
    if (edOmaLadu->text().trimmed().isEmpty()) cbKoikLaod->setChecked(true);
    // The handler hangs on clicked, which Qt emits for user action but not for setChecked, so the
    // enabled state of the warehouse edit has to be brought in line by hand here.
    cbKoikLaodClick();
}

TfmSoetArvutVeadAruParams::~TfmSoetArvutVeadAruParams() = default;

QString TfmSoetArvutVeadAruParams::GetParamsSection() const
{
    return frd_section;
}

void TfmSoetArvutVeadAruParams::cbKoikLaodClick()
{
    edOmaLadu->setEnabled(!cbKoikLaod->isChecked());
}

// The members are written as the checks proceed, so after false they may hold a mix of new and old
// values, for example the new period beside a refused warehouse text. Use them only after true.
bool TfmSoetArvutVeadAruParams::CheckParams()
{
    PerAlgus = 0;
    PerLopp = 0;
    if (!warehouse::ReadPeriod(edPerAlgus, edPerLopp, PerAlgus, PerLopp)) return false;
    // The tick wins over a text still standing in the disabled edit. An empty OmaLadu is what the
    // report takes as all warehouses.
    if (cbKoikLaod->isChecked()) {
        OmaLadu.clear();
    } else {
        OmaLadu = edOmaLadu->text().trimmed();
        if (OmaLadu.isEmpty()) {
            ui::ShowMessage(_(QStringLiteral("Lao valik määramata!")));
            return false;
        }
        // A text such as "12a" is turned down here with a message while the dialog is still open;
        // the same text reaching BuildSql would raise an exception instead.
        if (!IsIntText(OmaLadu)) {
            ui::ShowMessage(_(QStringLiteral("'%1' ei ole sobiv täisarv")).arg(OmaLadu));
            return false;
        }
    }
    PartiidEraldi = cbPartiidEraldi->isChecked();
    // The article is taken as typed, without a check; an empty text means no restriction by
    // article.
    ArtId = edArtKood->text().trimmed();
    return true;
}

void TfmSoetArvutVeadAruParams::btOkClick()
{
    // A refused input leaves the dialog open and the stored settings untouched, because saving
    // happens only after the check has passed.
    if (!CheckParams()) return;
    SaveCompList->SaveToIni(GetParamsSection());
    done(ui::mrOk);
}

// --- the report -------------------------------------------------------------------------------------

TfmSoetArvutVeadAru::TfmSoetArvutVeadAru(QWidget *owner)
    : TfmLihtAruBaas(owner)
{
    setObjectName(QStringLiteral("fmSoetArvutVeadAru"));
    setWindowTitle(_(QStringLiteral("Lao miinusesse müügid")));
    ReportTitle = windowTitle();
    // Transaction and query have to be pointed at the same database, so both are set together or,
    // without the main data module, not at all.
    if (dmTolvarMainData) {
        trAruanne->setDefaultDatabase(&dmTolvarMainData->dbFirma);
        quAruanne->setDatabase(&dmTolvarMainData->dbFirma);
    }
    quAruanne->AfterOpen = [this](db::DataSet &ds) { afterOpen(ds); };

    actAvaLaoDok = new QAction(_(QStringLiteral("Ava laodokument")), this);
    actAvaLaoDok->setShortcut(Qt::Key_F3);
    // F3 answers only while the focus is in this window or one of its children, so several open
    // report windows do not compete for the key. The action must also be added to the window
    // itself for this context to work.
    actAvaLaoDok->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actAvaLaoDok);
    actArtAjalugu = new QAction(_(QStringLiteral("Artikli liikumiste ajalugu")), this);
    pmGrid = new QMenu(this);
    pmGrid->addAction(actAvaLaoDok);
    pmGrid->addAction(actArtAjalugu);
    Dokument1->addSeparator();
    Dokument1->addAction(actAvaLaoDok);
    Dokument1->addAction(actArtAjalugu);
    // ShowHistory is static and may be set after this window was built, so its presence is tested
    // each time the menu opens rather than once here. The grid's popup menu does the same.
    connect(Dokument1, &QMenu::aboutToShow, this, [this] { actArtAjalugu->setEnabled(bool(ShowHistory)); });
    // Wraps an action so that an exception ends in a message instead of leaving a Qt slot, which
    // Qt does not support. The action is captured by value because the wrapper outlives this
    // constructor.
    const auto guarded = [](auto action) {
        return [action] {
            try {
                action();
            } catch (...) {
                ui::showCurrentException();
            }
        };
    };
    connect(actAvaLaoDok, &QAction::triggered, this, guarded([this] { OpenDocument(); }));
    connect(actArtAjalugu, &QAction::triggered, this, guarded([this] { OpenHistory(); }));
    connect(DBGrid1, &QTableView::doubleClicked, this, guarded([this] { OpenDocument(); }));
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QTableView::customContextMenuRequested, this, [this](const QPoint &at) {
        // No menu is shown for a click on the empty area below the rows, nor while Shift is held.
        if (!DBGrid1->indexAt(at).isValid()) return;
        if (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) return;
        actArtAjalugu->setEnabled(bool(ShowHistory));
        // For a scrolling view such as the grid, the signal's position is relative to the
        // viewport, so the viewport and not the grid has to map it to the screen.
        pmGrid->popup(DBGrid1->viewport()->mapToGlobal(at));
    });
}

void TfmSoetArvutVeadAru::afterOpen(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "DOK_TYYP", QStringLiteral("DokT") }, { "TEH_LIIK_KOOD", QStringLiteral("DokTehLiik") },
            { "DOK_NR", QStringLiteral("DokNr") }, { "DOK_TEG_NR", QStringLiteral("DokTegNr") },
            { "DOK_KUUP", QStringLiteral("DokKuup") }, { "LAHTE_LADU", QStringLiteral("LähteLadu") },
            { "ART_ID", QStringLiteral("ArtID") }, { "LISASTR", QStringLiteral("ArtikliNimi") },
            { "KOGUS", QStringLiteral("Kogus") }, { "SOETUS_VALJA", QStringLiteral("SoetusSumma") },
            { "PVAL_KOOD", QStringLiteral("PVal") }, { "PART_NIMI", QStringLiteral("Partner") },
            { "SELGITUS", QStringLiteral("Selgitus") }, { "SN_NUM", QStringLiteral("Partii") },
            { "PARTII_TOOTM_AEG", QStringLiteral("-toodetud") },
            { "KOLBLIK_KUNI", QStringLiteral("-kõlblik kuni") },
            { "SOETUS_VALJA_KONTROLL", QStringLiteral("ArvutSoetusSumma") } });
    stockfields::SetDisplayFormat(ds, { "KOGUS" }, QStringLiteral("#,##0.000"));
    stockfields::SetDisplayFormat(
        ds, { "SOETUS_VALJA", "SOETUS_VALJA_KONTROLL" }, QStringLiteral("#,##0.00"));
    // Hidden columns stay readable in the data set: OpenDocument needs both L_DOK ids, and the
    // display text of DOK_TEG_NR falls back on DOK_NR.
    db::HideFields(ds, { "DOK_NR", "PART_ID", "L_DOK_HEAD_ID", "L_DOK_READ_ID" });
    for (const char *name : { "SN_NUM", "PARTII_TOOTM_AEG", "KOLBLIK_KUNI" })
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->Visible = FPartiidEraldi;
    // In the negative-stock report this column can hold only -4 or -3, the values its filter lets
    // through, and these are not amounts to show as a cost.
    if (db::Field *f = ds.FindField(QStringLiteral("SOETUS_VALJA_KONTROLL")))
        f->Visible = FAruLiik == KindCostDiffers;
    // The own number is what users know a document by; the register number
    // stands in for it when there is none.
    if (db::Field *f = ds.FindField(QStringLiteral("DOK_TEG_NR")))
        f->OnGetText = [dsp = &ds](const db::Field &field, bool) {
            QString text = field.AsString().trimmed();
            if (text.isEmpty())
                if (const db::Field *nr = dsp->FindField(QStringLiteral("DOK_NR"))) text = nr->AsString();
            return text;
        };
}

// Builds the statement from the F fields alone. The two kinds share the columns, joins and general
// conditions, and differ only in the last condition on the calculated sum.
void TfmSoetArvutVeadAru::BuildSql(QStringList &sql)
{
    sql.clear();
    // Checked before any text is made, so that a warehouse typed as text
    // never reaches the statement.
    const QString warehouseText = FOmaLadu.trimmed();
    const int warehouseId = warehouseText.isEmpty() ? 0 : StrToIntChecked(warehouseText);
    // With separate batches the calculation gets the row's own batch number, a null one as a
    // single space; otherwise it gets an empty text for all rows, whatever batch they carry.
    const QString batch
        = FPartiidEraldi ? QStringLiteral("COALESCE(l_dok_read.SN_NUM, ' ')") : QStringLiteral("''");
    sql << QStringLiteral(
               "select l_dok_head.dok_tyyp_kood as DOK_TYYP, l_dok_head.TEH_LIIK_KOOD, l_dok_head.dok_nr, "
               "l_dok_head.DOK_TEG_NR, l_dok_head.dok_kuup, l_dok_read.lahte_ladu, l_dok_read.art_id, "
               "l_dok_read.LISASTR, l_dok_read.kogus, l_dok_read.SOETUS_VALJA, l_dok_read.PVAL_KOOD, ")
            + frd_calculated
            + QStringLiteral(" AS SOETUS_VALJA_KONTROLL, l_dok_read.SN_NUM, l_dok_read.KOLBLIK_KUNI, "
                             "l_dok_read.PARTII_TOOTM_AEG, l_dok_head.PART_ID, partner.NIMI AS PART_NIMI, "
                             "l_dok_head.selgitus, l_dok_head.l_dok_head_id, l_dok_read.l_dok_read_id");
    // The procedure takes its arguments from the joined row, so it is evaluated for each row and
    // needs no real join condition, hence 1=1. As an inner join it drops a row for which it
    // returns nothing. The left join on partner keeps documents without one, whereas an article
    // that is not found is dropped later by the LADUSTATUD condition.
    sql << QStringLiteral(
               "from l_dok_read join l_dok_head on l_dok_head.l_dok_head_id=l_dok_read.l_dok_head_id "
               "left join ARTIKKEL on ARTIKKEL.ART_ID=l_dok_read.art_id "
               "left join partner on partner.PART_ID=l_dok_head.PART_ID "
               "join ART_SOETUS_SUMMA_INT(l_dok_read.art_id, l_dok_read.LAHTE_LADU, "
               "l_dok_head.dok_kuup, l_dok_read.kogus, l_dok_read.L_DOK_READ_ID, 0, ")
            + batch + QStringLiteral(", l_dok_read.PVAL_KOOD, 1, l_dok_head.PART_ID) ASS ON 1=1");
    // The number put into the text is the parsed one, so "007" becomes "=7". Without a warehouse
    // the condition is ">=0", which still leaves out rows whose LAHTE_LADU is null.
    QString where = QStringLiteral(
        "WHERE l_dok_head.muudab_ladu=1 and l_dok_read.state in (0, 5) and l_dok_read.LAHTE_LADU");
    where += warehouseText.isEmpty() ? QStringLiteral(">=0")
                                     : QStringLiteral("=") + QString::number(warehouseId);
    where += QStringLiteral(" and l_dok_head.DOK_TYYP_KOOD='MYA'");
    const QString period = FormatDateRange(QStringLiteral("l_dok_head.dok_kuup"), false, FPerAlgus, FPerLopp);
    // With neither date given the range text may be blank, and adding it would leave a dangling
    // "and" in the statement.
    if (!period.trimmed().isEmpty()) where += QStringLiteral(" and ") + period;
    if (!FArtId.trimmed().isEmpty())
        where += QStringLiteral(" and l_dok_read.art_id= ") + db::QuoteLiteral(FArtId.trimmed());
    where += QStringLiteral(" AND l_dok_read.kogus<>0 AND ARTIKKEL.LADUSTATUD=1");
    sql << where;
    // Negative sums are kept out of the cost comparison, and the test uses the raw sum, before its
    // sign is turned. For a return of -2 with a calculated 10 the compared value is -10: a stored
    // -10 is not listed, a stored -9 is. Nulls count as 0, so a missing stored cost against a
    // calculated 0 is no difference. The other kind looks only for the results -4 and -3.
    if (FAruLiik == KindCostDiffers)
        sql << QStringLiteral(
                   "AND COALESCE(ASS.KOKKU_SUMMA, 0)>=0 and COALESCE(l_dok_read.SOETUS_VALJA, 0)<>COALESCE(")
                + frd_calculated + QStringLiteral(", 0)");
    else
        sql << QStringLiteral("AND ASS.KOKKU_SUMMA in (-4, -3)");
    sql << QStringLiteral("order by l_dok_head.dok_kuup, l_dok_read.l_dok_rea_num, l_dok_head.l_dok_head_id");
}

void TfmSoetArvutVeadAru::SetParams()
{
    // The constructor set the title before the kind was known, so window title and report title
    // are settled again here.
    setWindowTitle(FAruLiik == KindCostDiffers ? _(QStringLiteral("Müügisoetus erineb arvutuslikust"))
                                               : _(QStringLiteral("Lao miinusesse müügid")));
    ReportTitle = windowTitle();
    // Clearing first keeps the lines from piling up when the report is run again. A date of 0
    // means that side of the period is open and gets no line.
    lbAruParams->clear();
    if (FPerAlgus > 0) lbAruParams->addItem(_(QStringLiteral("Alates: ")) + DateToDMYStr(FPerAlgus));
    if (FPerLopp > 0) lbAruParams->addItem(_(QStringLiteral("Kuni: ")) + DateToDMYStr(FPerLopp));
    if (FOmaLadu.trimmed().isEmpty())
        lbAruParams->addItem(_(QStringLiteral("Kõik laod")));
    else
        lbAruParams->addItem(_(QStringLiteral("Ladu: ")) + FOmaLadu.trimmed());
    if (!FArtId.trimmed().isEmpty())
        lbAruParams->addItem(_(QStringLiteral("Artikkel: ")) + db::QuoteLiteral(FArtId.trimmed()));
    if (FPartiidEraldi) lbAruParams->addItem(_(QStringLiteral("Partiid eraldi")));
}

void TfmSoetArvutVeadAru::OpenDocument()
{
    db::DataSet *ds = ReportDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    const int headId = db::col::integer(*ds, "L_DOK_HEAD_ID");
    // Without a document id or a main window there is nothing to open, and the call ends silently.
    if (headId <= 0 || !fmMainLadu) return;
    TMyHourGlass wait;
    fmMainLadu->DocRouter().OpenLDokAtRow(headId, db::col::integer(*ds, "L_DOK_READ_ID"), false);
}

bool TfmSoetArvutVeadAru::HistoryRequest(THistoryRequest &request) const
{
    const db::DataSet *ds = ReportDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return false;
    // The request is reset first, so a reused one carries no batch over from another row. After
    // false its contents are not meant to be used.
    request = THistoryRequest();
    request.ArtId = db::col::trimmed(*ds, "ART_ID");
    if (request.ArtId.isEmpty()) return false;
    request.Ladu = db::col::trimmed(*ds, "LAHTE_LADU");
    // A row with SN_NUM "A12" asks for choice 2 with that batch, a row with a blank one for choice
    // 3. If the report did not separate batches, the choice stays 0 and the history covers them
    // all.
    if (FPartiidEraldi) {
        request.Partii = db::col::trimmed(*ds, "SN_NUM");
        request.PartiiValik = request.Partii.isEmpty() ? 3 : 2;
    }
    request.Algus = FPerAlgus;
    request.Lopp = FPerLopp;
    request.EsitusVal = db::col::trimmed(*ds, "PVAL_KOOD");
    return true;
}

void TfmSoetArvutVeadAru::OpenHistory()
{
    THistoryRequest request;
    // The callback is tested before use because calling an empty std::function throws.
    if (!ShowHistory || !HistoryRequest(request)) return;
    ShowHistory(request);
}

namespace warehouse
{

TfmSoetArvutVeadAru *ShowSoetArvutVead(TLaduFrame &main, int kind)
{
    TfmSoetArvutVeadAruParams dialog(&main);
    if (ui::execModal(&dialog) != ui::mrOk) return nullptr;
    auto *window = new TfmSoetArvutVeadAru(nullptr);
    // All the fields have to be set before RunAndShowReport, which would otherwise run the report
    // with the defaults: negative stock, no period, all warehouses.
    window->FAruLiik = kind;
    window->FPerAlgus = dialog.PerAlgus;
    window->FPerLopp = dialog.PerLopp;
    window->FOmaLadu = dialog.OmaLadu;
    window->FArtId = dialog.ArtId;
    window->FPartiidEraldi = dialog.PartiidEraldi;
    warehouse::RunAndShowReport(window, main.MdiArea);
    return window;
}

} // namespace warehouse
