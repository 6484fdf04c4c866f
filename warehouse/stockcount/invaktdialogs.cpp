/*
 * Binds one edit per batch column to the dataset's current row, and on OK pushes the typed texts
 * into the fields, closing as accepted only when none of them raised.
 */
#include "warehouse/stockcount/invaktdialogs.h"

#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TdlgInvLisaPartii::TdlgInvLisaPartii(QWidget *owner, db::DataSet *rows)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgInvLisaPartii"));
    setWindowTitle(_(QStringLiteral("Artikli partii lisamine")));
    setFont(QApplication::font());
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);
    // Captions go through fromUtf8 because some hold letters outside ASCII; object and field names
    // are plain ASCII. Each edit is a child of the dialog, which deletes it.
    const auto edit = [&](const char *name, const char *caption, const char *field, bool readOnly) {
        auto *e = new TDBEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(rows);
        e->setDataField(QLatin1String(field));
        if (readOnly) {
            e->setReadOnlyLink(true);
            e->setReadOnly(true);
        }
        form->addRow(_(QString::fromUtf8(caption)), e);
        return e;
    };
    edArtKood = edit("edArtKood", "ArtKood", "ART_ID", true);
    edArtNimi = edit("edArtNimi", "ArtikliNimi", "ART_NIMI", true);
    edSnNum = edit("edSnNum", "Partii/seeria", "SN_NUM", false);
    edKolblikKuni = edit("edKolblikKuni", "Kõlblikusaeg", "KOLBLIK_KUNI", false);
    // With a production date on the 1st, "+10" means the 11th of that month.
    edKolblikKuni->setToolTip(
        _(QString::fromUtf8("Kuupäev või päevade arv tootmiskuupäevast, näiteks +360")));
    edTootmAeg = edit("edTootmAeg", "Toodetud", "PARTII_TOOTM_AEG", false);
    edLisainfo = edit("edLisainfo", "PartiiLisainfo", "PARTII_LISAINFO", false);
    edEan = edit("edEan", "PartiiEAN", "PARTII_EAN", false);
    edArtNimi->setMinimumWidth(320);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOk = new QPushButton(_(QStringLiteral("&OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    // Enter in an edit clicks this button without moving the focus, so btOkClick can't count on
    // the edit having been left.
    btOk->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("&Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TdlgInvLisaPartii::btOkClick()
{
    // The first refused text ends the loop: fields before it keep their new values, later ones are
    // not updated, and the next OK starts again from the first.
    try {
        // The production date first: a best-before date typed as days
        // counts from it.
        for (TDBEdit *e : { edSnNum, edTootmAeg, edKolblikKuni, edLisainfo, edEan })
            e->UpdateRecord();
    } catch (...) {
        // Caught here because an exception must not escape into Qt's event loop.
        ui::showCurrentException();
        return;
    }
    accept();
}
