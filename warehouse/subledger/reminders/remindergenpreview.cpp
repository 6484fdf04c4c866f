/*
 * Shows the debtors a run proposes, lets the user exclude rows or filter by letter kind, and turns
 * the closing button into the choice the master data module acts on. The dialog keeps no state of
 * its own about exclusions or the filter: both are handed to dmLaduMainData, and the grid asks it
 * again whenever cells are painted. InstallReminderServices puts the dialog behind the
 * ReminderPreview hook, through which the module reaches it.
 */
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/registers/listparts.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/subledger/reminders/remindergen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>

TfmLResMkGenPreview::TfmLResMkGenPreview(QWidget *owner, const QString &settingsKey, const QString &caption,
    db::DataSet *debtors, const QStringList &kindItems)
    : TfmValikuListYksKoik(owner, debtors, caption, QStringLiteral("PART_ID"), QStringLiteral("PART_NIMI"),
        QString(), false, settingsKey)
{
    setObjectName(QStringLiteral("fmLResMkGenPreview"));
    btOk->setText(_(QStringLiteral("Koost&a")));
    btOk->setToolTip(_(QStringLiteral("Meenutuskiri valitud partnerile")));
    btAll->setText(_(QStringLiteral("&Koosta kõik")));
    btAll->setToolTip(_(QStringLiteral("Meenutuskirjad kõigile")));
    btValista = new QPushButton(_(QStringLiteral("Välista")), Panel2);
    btValista->setObjectName(QStringLiteral("btValista"));
    btValista->setToolTip(_(QStringLiteral("Valitud rea välistamine / sissevõtmine")));
    // The cast is unchecked and relies on the base class giving Panel2 a QHBoxLayout. The box
    // layout is needed to insert the button right before btOk instead of at the end.
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    bottom->insertWidget(bottom->indexOf(btOk), btValista);
    connect(btValista, &QPushButton::clicked, this, [this] { Guarded([this] { btValistaClick(); }); });

    QWidget *filterArea = SearchArea() ? SearchArea() : Panel1;
    auto *label = new QLabel(_(QStringLiteral("Uue kirja liik:")), filterArea);
    cbUueKirjaLiikFilt = new QComboBox(filterArea);
    cbUueKirjaLiikFilt->setObjectName(QStringLiteral("cbUueKirjaLiikFilt"));
    cbUueKirjaLiikFilt->addItems(kindItems);
    cbUueKirjaLiikFilt->setMinimumWidth(160);
    if (QLayout *layout = filterArea->layout()) {
        layout->addWidget(label);
        layout->addWidget(cbUueKirjaLiikFilt);
    }
    // Connected after addItems on purpose: the first item added to an empty combo box moves the
    // index from -1 to 0, which would otherwise set the filter while the dialog is still being
    // built.
    connect(cbUueKirjaLiikFilt, &QComboBox::currentIndexChanged, this,
        [this](int) { Guarded([this] { cbUueKirjaLiikFiltChange(); }); });

    // The kind ids stay in the dataset and are only hidden from the grid; a column that is not
    // there is skipped.
    if (debtors && debtors->Active()) {
        for (const char *name : { "UUS_MK_LIIK_ID", "UUS_MK_LIIK_ID_LEP_PEAT" })
            if (db::Field *f = debtors->FindField(QLatin1String(name))) f->Visible = false;
    }
    // Runs for cells as they are painted, so it reads the painted row by its index and leaves the
    // dataset's current record alone. A missing column gives an empty QVariant, which turns into
    // partner 0 or an empty text.
    registers::StyleGridCells(*this, [this](QStyleOptionViewItem &option, const QModelIndex &index) {
        db::DataSet *ds = DBGrid1Model ? GetDataSet() : nullptr;
        if (!ds || !ds->Active() || !index.isValid() || !dmLaduMainData) return;
        const auto at = [ds, &index](const char *name) {
            const db::Field *f = ds->FindField(QLatin1String(name));
            return f ? ds->valueAt(index.row(), f->Index()) : QVariant();
        };
        if (dmLaduMainData->IsReminderRowExcluded(at("PART_ID").toInt(), at("VAL_KOOD").toString().trimmed(),
                at("VOLA_SEIS_KOOD").toString().trimmed(), at("VS_SAAB_MEENUTUSKIRJU")))
            option.font.setStrikeOut(true);
    });
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Flips the exclusion, so a second click takes the row back in. The strike-out is worked out
// during painting, hence a repaint is enough to show the change.
void TfmLResMkGenPreview::btValistaClick()
{
    if (!dmLaduMainData) return;
    dmLaduMainData->SetReminderRowExcluded(!dmLaduMainData->IsReminderRowExcluded());
    DBGrid1->viewport()->update();
}

// The first entry and an empty selection (index 0 and -1) both pass an empty kind, so the text of
// the first item is never used as a kind. From index 1 on, the trimmed text is the filter.
void TfmLResMkGenPreview::cbUueKirjaLiikFiltChange()
{
    if (!dmLaduMainData) return;
    const int index = cbUueKirjaLiikFilt->currentIndex();
    const QString kind = index <= 0 ? QString() : cbUueKirjaLiikFilt->currentText().trimmed();
    dmLaduMainData->Reminders->SetLetterKindFilter(kind);
}

namespace warehouse
{

// Defined in remindergendoc.cpp and declared by hand here, so a changed name or parameter list
// must be changed in both places or linking fails.
void InstallReminderDocuments();

void InstallReminderServices()
{
    TdmLaduMainData::ReminderPreview = [](TdmLaduMainData &md, const QStringList &kindItems) {
        TfmLResMkGenPreview preview(nullptr, QStringLiteral("PROB_NOUDEKIR_PREV"),
            _(QStringLiteral("Võlglastele meenutuskirjade koostamine")), &md.Reminders->quOtsiLResProbl,
            kindItems);
        // Any result other than All or OK, closing the window included, counts as Cancel.
        const int result = ui::execModal(&preview);
        if (result == ui::mrAll) return TdmLaduMainData::TReminderChoice::All;
        if (result == ui::mrOk) return TdmLaduMainData::TReminderChoice::Current;
        return TdmLaduMainData::TReminderChoice::Cancel;
    };
    InstallReminderDocuments();
}

} // namespace warehouse
