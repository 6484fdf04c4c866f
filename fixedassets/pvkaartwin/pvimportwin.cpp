/*
 * Collects the settings of one asset import in a dialog and drives the run from them. The file,
 * header row, transaction kind and transition day live in the controls, and a run copies them into
 * the importer object that the dialog owns. The importer reads the file first, then checks the day
 * and the rows, and only then creates assets and posts their acts. Error texts gather in one list
 * that is handed from step to step and shown in one viewer. The format dialog works on that same
 * importer object.
 */
#include "fixedassets/pvkaartwin/pvimportwin.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "common/shell/textviewer.h"
#include "fixedassets/documents/pvimport.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The shared data modules are dereferenced here, so both must exist before this window is made;
// the finder is handed on as a plain pointer.
TdlgPohivaradImport::TdlgPohivaradImport(QWidget *owner)
    : QDialog(owner)
    , Imp(std::make_unique<TdmPohivaradImp>(*dmTolvarMainData, *dmPohiVarad, dmOtsija))
{
    setObjectName(QStringLiteral("dlgPohivaradImport"));
    setWindowTitle(TdmPohivaradImp::Pealkiri);
    auto *column = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    column->addLayout(form);
    edFail = new TEditBtn(this);
    edFail->setObjectName(QStringLiteral("edFail"));
    edFail->setMinimumWidth(420);
    edFail->OnBtnClick = [this](QObject *) { valiFail(); };
    form->addRow(_(QStringLiteral("Fail:")), edFail);
    spPaiseRida = new QSpinBox(this);
    spPaiseRida->setObjectName(QStringLiteral("spPaiseRida"));
    spPaiseRida->setRange(1, 99);
    form->addRow(_(QStringLiteral("Päis real:")), spPaiseRida);
    btSeadistus = new QPushButton(_(QStringLiteral("Faili vorming...")), this);
    btSeadistus->setObjectName(QStringLiteral("btSeadistus"));
    form->addRow(QString(), btSeadistus);
    cbTehLiik = new QComboBox(this);
    cbTehLiik->setObjectName(QStringLiteral("cbTehLiik"));
    form->addRow(_(QStringLiteral("Tehinguliik:")), cbTehLiik);
    edKuupaev = new QLineEdit(this);
    edKuupaev->setObjectName(QStringLiteral("edKuupaev"));
    form->addRow(_(QStringLiteral("Sisestage ülemineku kuupäev")), edKuupaev);
    auto *buttons = new QDialogButtonBox(this);
    btImpordi = buttons->addButton(_(QStringLiteral("Impordi")), QDialogButtonBox::AcceptRole);
    btImpordi->setObjectName(QStringLiteral("btImpordi"));
    btSulge = buttons->addButton(_(QStringLiteral("Sulge")), QDialogButtonBox::RejectRole);
    btSulge->setObjectName(QStringLiteral("btSulge"));
    column->addWidget(buttons);
    // Leaves no link from the button box to the dialog, so the accept role of the import button
    // cannot close the window by itself; Impordi() decides that once assets were made.
    disconnect(buttons, nullptr, this, nullptr);
    // Exceptions are caught inside the slot because Qt does not support them passing through its
    // signal delivery.
    connect(btImpordi, &QPushButton::clicked, this, [this] {
        try {
            Impordi();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btSulge, &QPushButton::clicked, this, &QDialog::reject);
    connect(btSeadistus, &QPushButton::clicked, this, [this] {
        try {
            seadista();
        } catch (...) {
            ui::showCurrentException();
        }
    });

    // The acquisitions' kinds; the program proposes none of its own.
    TdmPohiVarad &pv = *dmPohiVarad;
    // The query below runs in this shared transaction, which therefore has to be running before
    // Open().
    pv.trPohiVarad.ensureStarted();
    db::Query q(&dmTolvarMainData->dbFirma, &pv.trPohiVarad);
    q.setSQL(QStringLiteral("select TEH_LIIK_KOOD, TEH_LIIK_NIMI from TEH_LIIK where TEH_LIIK_KASUTUS = 1 "
                            "order by TEH_LIIK_KOOD"));
    q.Open();
    for (; !q.Eof(); q.Next()) {
        const QString code = q.Fields(0)->AsString().trimmed();
        // The user sees code and name, but the item's data holds the trimmed code alone, which is
        // what Impordi() later takes as the kind.
        cbTehLiik->addItem(code + QStringLiteral(" - ") + q.Fields(1)->AsString().trimmed(), code);
    }
    q.Close();
    // The reload changes the day in the shared module, not just in this window. Without a valid
    // day the edit stays empty and the file or the user must supply one.
    pv.SetMooduliAlgus(QDate());
    if (pv.MooduliAlgus().isValid())
        edKuupaev->setText(pv.MooduliAlgus().toString(QStringLiteral("dd.MM.yyyy")));
}

TdlgPohivaradImport::~TdlgPohivaradImport() = default;

void TdlgPohivaradImport::valiFail()
{
    const QString file = ui::GetOpenFileName(TdmPohivaradImp::Pealkiri,
        QFileInfo(edFail->text()).absolutePath(), QStringLiteral("*.txt;*.csv|*.txt;*.csv|*.*|*.*"));
    // An empty answer keeps the file chosen earlier.
    if (!file.isEmpty()) edFail->setText(file);
}

void TdlgPohivaradImport::seadista()
{
    TEHTextFileImp &imp = Imp->tiImportija;
    imp.SetIsActive(false);
    imp.SetFileName(edFail->text().trimmed());
    imp.SetStartFromRow(spPaiseRida->value());
    // The start row may change in the format dialog. It goes back into the spin box because
    // Impordi() sets the importer's row from there and would otherwise undo the change.
    if (imp.ExecuteSetupDialog(TdmPohivaradImp::Pealkiri)) spPaiseRida->setValue(imp.StartFromRow());
    imp.SetIsActive(false);
}

void TdlgPohivaradImport::Impordi()
{
    // Cleared first, so that each early return below leaves a count of zero.
    Loodud = 0;
    TdmPohivaradImp &imp = *Imp;
    imp.tiImportija.SetIsActive(false);
    imp.tiImportija.SetFileName(edFail->text().trimmed());
    imp.tiImportija.SetStartFromRow(spPaiseRida->value());
    imp.TehLiik = cbTehLiik->currentData().toString();
    QStringList errors;
    // Silent for an empty list. It puts the heading into the list itself, so a run may call it
    // only once.
    const auto report = [&] {
        if (errors.isEmpty()) return;
        errors.prepend(_(QStringLiteral("Tekkisid vead:")));
        ShowTextViewer(errors, TdmPohivaradImp::Pealkiri, false, true);
    };
    // An empty list of kinds has no current data, which also arrives here as an empty text.
    if (imp.TehLiik.isEmpty()) {
        ui::ShowError(_(QStringLiteral("Vali akti tehinguliik")));
        return;
    }
    bool read = false;
    {
        // The block ends the wait cursor before a message can appear.
        TMyHourGlass wait;
        read = imp.Loe(errors);
    }
    if (!read) {
        report();
        return;
    }
    // The day the file gives is the proposal; what the user typed wins
    // only where the file gives none.
    if (imp.UleminekuKuup.isValid())
        edKuupaev->setText(imp.UleminekuKuup.toString(QStringLiteral("dd.MM.yyyy")));
    // The day is taken back from the edit in both cases, so the run uses the day on screen: a file
    // day of 31 January 2024 becomes "31.01.2024" and is parsed again.
    const QString typed = dmTolvarMainData->ExpandDateText(edKuupaev->text().trimmed());
    imp.UleminekuKuup = QDate::fromString(typed, QStringLiteral("dd.MM.yyyy"));
    if (!imp.UleminekuKuup.isValid()) {
        ui::ShowError(_(QStringLiteral("'%1' ei ole kuupäev")).arg(edKuupaev->text()));
        return;
    }
    if (!imp.IlmaGrupitaTeade.isEmpty()
        && ui::messageBox(ui::mtConfirmation, TdmPohivaradImp::Pealkiri,
               imp.IlmaGrupitaTeade
                   + _(QStringLiteral(
                       "\n\nIlma Põhivara grupita read ei kuulu importimisele!\n\nKas soovite jätkata?")),
               ui::mbOKCancel)
            != ui::mrOk)
        return;
    if (imp.Read.isEmpty()) {
        ui::ShowInfo(_(QStringLiteral("Failis ei ole imporditavaid ridu")));
        return;
    }
    QList<int> acts;
    {
        TMyHourGlassSQL wait;
        // The rows are checked only if the day passed. If either check fails, acts stays empty,
        // nothing is created, and the window remains open after the report.
        if (imp.KontrolliKuupaev(errors) && imp.KontrolliRead(errors)) {
            acts = imp.LooPohivarad(errors);
            imp.Konteeri(acts, errors);
        }
    }
    Loodud = int(acts.size());
    report();
    // Errors and created assets can occur together: the errors are shown first, then the count,
    // and the window closes.
    if (Loodud > 0) {
        ui::ShowInfo(_(QStringLiteral("Imporditi %1 põhivara")).arg(Loodud));
        accept();
    }
}
