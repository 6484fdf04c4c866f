/*
 * Lets the user edit the shelf-life ranges and their coefficients in a grid placed directly on the
 * caller's table. The constructor teaches the two bound fields to read typed text and ties the
 * grid's current row to the table's current record, which the add and delete buttons then work on.
 * OK posts the pending row and every other way of closing goes through reject(), which cancels it.
 * The table is not owned here and keeps its posted rows after the dialog is gone.
 */
#include "warehouse/stockcount/invsailivkoef.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "warehouse/stockcount/invaktdata.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// The ends of the scale read "min" and "max" in the grid; the same words
// typed back mean the ends, so that a range can be opened again.
void skBindBoundText(db::DataSet &table, const char *name, double end, const char *word)
{
    db::Field *field = table.FindField(QLatin1String(name));
    // The table outlives the dialog, so a second opening finds the handler of the first one and
    // leaves it in place.
    if (!field || field->OnSetText) return;
    // The handler stays on the field after the dialog closes. It therefore captures just a number
    // and a pointer to a string literal, nothing that belongs to the dialog.
    field->OnSetText = [end, word](db::Field &f, const QString &text) {
        const QString typed = text.trimmed();
        if (typed.isEmpty()) {
            f.Clear();
        } else if (typed.compare(QLatin1String(word), Qt::CaseInsensitive) == 0) {
            f.setAsFloat(end);
        } else {
            bool ok = false;
            // A comma is read as a decimal point, so "0,5" and "0.5" both give 0.5. Other text
            // throws before the field is set, and the old value remains.
            const double value = QString(typed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
            if (!ok) throw EAppError(_(QStringLiteral("'%1' ei ole number")).arg(typed));
            f.setAsFloat(value);
        }
    };
}

} // namespace

TfmInvSuhtSailivKoef::TfmInvSuhtSailivKoef(QWidget *owner, db::DataSet *coefficients)
    : QDialog(owner)
    , m_table(coefficients)
{
    setObjectName(QStringLiteral("fmInvSuhtSailivKoef"));
    setWindowTitle(_(QStringLiteral("Suhtelise säilivuse vahemikud ja soetushinna koefitsiendid")));
    skBindBoundText(*m_table, "SuhtSailivusAlates", TdmInvAktData::ShelfLifeMin, "min");
    skBindBoundText(*m_table, "SuhtSailivusKuni", TdmInvAktData::ShelfLifeMax, "max");

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    Model = new db::DataSetModel(m_table, DBGrid1);
    DBGrid1->setModel(Model);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // The row comparison ends the round trip when the table is already on that record, as
            // after btLisaClick moves the grid to the row it has just added.
            if (!current.isValid() || !m_table->Active() || m_table->RecNo() == current.row()) return;
            try {
                m_table->setRecNo(current.row());
            } catch (...) {
                ui::showCurrentException();
            }
        });

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btLisa = new QPushButton(_(QStringLiteral("Lisa")), this);
    btLisa->setObjectName(QStringLiteral("btLisa"));
    btKustuta = new QPushButton(_(QStringLiteral("Kustuta")), this);
    btKustuta->setObjectName(QStringLiteral("btKustuta"));
    // In a QDialog an auto-default button is pressed by Enter; with this off, Enter typed while
    // editing does not close the dialog or add a row.
    for (QPushButton *b : { btOK, btCancel, btLisa, btKustuta })
        b->setAutoDefault(false);
    // An exception must not leave a slot through Qt's signal dispatch, so each button handler runs
    // inside this guard, which shows the error and leaves the dialog open.
    const auto guardedClick = [this](QPushButton *button, void (TfmInvSuhtSailivKoef::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            try {
                (this->*handler)();
            } catch (...) {
                ui::showCurrentException();
            }
        });
    };
    guardedClick(btOK, &TfmInvSuhtSailivKoef::btOKClick);
    guardedClick(btCancel, &TfmInvSuhtSailivKoef::btCancelClick);
    guardedClick(btLisa, &TfmInvSuhtSailivKoef::btLisaClick);
    guardedClick(btKustuta, &TfmInvSuhtSailivKoef::btKustutaClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btLisa);
    buttons->addWidget(btKustuta);
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(buttons);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TfmInvSuhtSailivKoef::btOKClick()
{
    if (m_table->Editing()) m_table->Post();
    accept();
}

void TfmInvSuhtSailivKoef::reject()
{
    // Escape and the window's close button arrive here too. An error from Cancel is shown and not
    // passed on, so the dialog still closes.
    try {
        if (m_table->Editing()) m_table->Cancel();
    } catch (...) {
        ui::showCurrentException();
    }
    QDialog::reject();
}

void TfmInvSuhtSailivKoef::btLisaClick()
{
    m_table->CheckBrowseMode();
    m_table->Append();
    DBGrid1->setFocus();
    const QModelIndex at = Model->index(m_table->RecNo(), 0);
    if (at.isValid()) DBGrid1->setCurrentIndex(at);
}

void TfmInvSuhtSailivKoef::btKustutaClick()
{
    // A first row still being inserted may not count as content yet, so an empty table is turned
    // away only when nothing is being edited.
    if (!m_table->Active() || (m_table->IsEmpty() && !m_table->Editing())) return;
    if (ui::messageBox(
            ui::mtConfirmation, ui::titleConfirm(), _(QStringLiteral("Kustutame rea?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    if (m_table->State() == db::DataSetState::Insert)
        m_table->Cancel();
    else
        m_table->Delete();
}
