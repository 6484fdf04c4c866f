/*
 * Lets the user pick the report type, period and currency of a return, and keeps the type
 * consistent with the period. A change of month or year runs SelectValidAruTyyp, which silently
 * swaps a type that does not cover the month; OK runs the same check with messages and closes only
 * when it passes. Both go through CheckTsdAruTyyp, which tests the month's last day. The lookup
 * list and the check share one query of the main data module, so each check may move that query's
 * current row.
 */
#include "common/declarations/tsdarupar.h"

#include "common/declarations/periodcontrols.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

template <class W> W *tsdNamed(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Going through the first of the next month settles month length, leap years and the year's turn:
// 2024 and 2 give 1 March, then 29 February 2024. The month must be 1 to 12, which the callers
// test first.
QDate tsdMonthEnd(int year, int month)
{
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

// Judges the row the query stands on, so the caller positions it first. Both ends count as valid:
// with a start of 1 January and an end of 31 December, either day passes and the day after the end
// fails.
bool tsdValidOn(const db::DataSet &types, const QDate &date)
{
    const db::Field *from = types.FieldByName(QStringLiteral("KASUTUSEL_ALATES"));
    const db::Field *to = types.FieldByName(QStringLiteral("KASUTUSEL_KUNI"));
    if (!from->IsNull() && date < from->AsDate()) return false;
    return to->IsNull() || date <= to->AsDate();
}

db::Query &tsdOpenTypes(TdmMainData &dm)
{
    db::Query &types = dm.TaxRegisters->quTsdAruTyyp;
    if (!types.Active()) {
        // The query reads in this transaction, so it has to be running before Open.
        dm.TaxRegisters->trMaksud.ensureStarted();
        types.Open();
    }
    // The dialog's list and the scan for a valid type both want every type.
    types.FetchAll();
    return types;
}

} // namespace

bool CheckTsdAruTyyp(TdmMainData &dm, const QDate &date, QString &typeId, bool warn)
{
    db::Query &types = tsdOpenTypes(dm);
    const QString keyName = QStringLiteral("TSD_ARU_TYYP_ID");
    if (!typeId.isEmpty()) {
        // An id that is not a number skips the search and ends up as not found.
        bool numeric = false;
        const int id = typeId.trimmed().toInt(&numeric);
        // The current row is tried first, which saves a Locate when the query already stands on
        // the type. The IsEmpty test comes before the field is read.
        bool found = numeric && !types.IsEmpty() && types.FieldByName(keyName)->AsInteger() == id;
        if (numeric && !found) found = types.Locate(keyName, id);
        if (found && tsdValidOn(types, date)) return true;
        if (warn) {
            ui::ShowMessage(found ? _(QStringLiteral("Valitud aruandetüüp ei ole aruandeperioodil kehtiv"))
                                  : _(QStringLiteral("VIGA: ei leia aruande kirjeldust")));
            return false;
        }
        // Cleared before the scan, so the caller gets an empty id back when no type covers the
        // date.
        typeId.clear();
    }
    // Returning from inside the loop leaves the query on the chosen type. When periods overlap,
    // the earlier row in the list's order wins.
    for (types.First(); !types.Eof(); types.Next()) {
        if (tsdValidOn(types, date)) {
            typeId = types.FieldByName(keyName)->AsString();
            return true;
        }
    }
    return false;
}

TfmTsdAruPar::TfmTsdAruPar(QWidget *owner)
    : TfmKuuAruParBaas(owner)
{
    setObjectName(QStringLiteral("fmTsdAruPar"));
    setWindowTitle(_(QStringLiteral("TSD (elektrooniline)")));

    Label1 = tsdNamed(new QLabel(_(QStringLiteral("Aruande tüüp")), this), "Label1");
    dblAruTyyp = tsdNamed(new TDBLookupComboBox(this), "dblAruTyyp");
    dblAruTyyp->KeyField = QStringLiteral("TSD_ARU_TYYP_ID");
    dblAruTyyp->ListField = QStringLiteral("TSD_ARU_NIMI");
    dblAruTyyp->OnDropDown = FitLookupDropDownRows;
    dblAruTyyp->setMinimumWidth(260);
    Label1->setBuddy(dblAruTyyp);

    Label2 = tsdNamed(new QLabel(_(QStringLiteral("Kuu")), this), "Label2");
    Label2->setBuddy(cbKuu);
    Label3 = tsdNamed(new QLabel(_(QStringLiteral("Aasta")), this), "Label3");
    // A year typed digit by digit passes through years that no type covers;
    // the type follows the year once it is typed in.
    AastaUpDown->setKeyboardTracking(false);
    Label3->setBuddy(AastaUpDown);

    Panel2 = tsdNamed(new QWidget(this), "Panel2");
    btOk = tsdNamed(new QPushButton(QStringLiteral("&Ok"), Panel2), "btOk");
    btOk->setDefault(true);
    btCancel = tsdNamed(new QPushButton(_(QStringLiteral("&Loobu")), Panel2), "btCancel");
    // Push buttons in a QDialog are auto-default unless told otherwise; this keeps Enter on OK
    // when the focus is here.
    btCancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout(Panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);

    auto *grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dblAruTyyp, 0, 1, 1, 3);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(cbKuu, 1, 1);
    grid->addWidget(Label3, 1, 2);
    grid->addWidget(AastaUpDown, 1, 3);
    grid->addWidget(panEsitusValuuta, 2, 0, 1, 4);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(Panel2);

    // An exception must not leave a slot and travel through Qt's event loop, so it is shown here
    // and the dialog stays open.
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The base made the period's controls before the type's box.
    QWidget::setTabOrder(dblAruTyyp, cbKuu);
    QWidget::setTabOrder(cbKuu, AastaUpDown);
    QWidget::setTabOrder(AastaUpDown, cbEsitusValuuta);
    QWidget::setTabOrder(cbEsitusValuuta, btOk);
    QWidget::setTabOrder(btOk, btCancel);
    connect(cbKuu, &QComboBox::currentIndexChanged, this, [this] { SelectValidAruTyyp(); });
    connect(AastaUpDown, &QSpinBox::valueChanged, this, [this] { SelectValidAruTyyp(); });

    ReloadLists();
    const QDate day = ProposedMonthEnd();
    // Both setters can fire the change signals connected above. Without the flag, the type would
    // be matched against the new month paired with the old year; with it, the type is chosen once,
    // after both are set.
    m_selecting = true;
    SetKuu(day.month());
    SetAasta(day.year());
    m_selecting = false;
    SelectValidAruTyyp();
    if (dmMainData) SetEsitusValuuta(dmMainData->GetBaseCurrency(day));
}

TfmTsdAruPar::~TfmTsdAruPar() = default;

// Sources are assigned again before each reload because the main data module may have reopened or
// replaced them. Without a main data module the lists stay as they are.
void TfmTsdAruPar::ReloadLists()
{
    if (!dmMainData) return;
    dblAruTyyp->ListSource = &tsdOpenTypes(*dmMainData);
    cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    dblAruTyyp->reloadList();
    cbEsitusValuuta->reloadList();
}

void TfmTsdAruPar::showEvent(QShowEvent *event)
{
    ReloadLists();
    QDialog::showEvent(event);
}

QString TfmTsdAruPar::GetAruTyyp() const
{
    const QVariant key = dblAruTyyp->KeyValue();
    return key.isNull() ? QString() : key.toString();
}

// The list is keyed by integer, so the text is converted first; an empty or non-numeric id clears
// the choice.
void TfmTsdAruPar::SetAruTyyp(const QString &typeId)
{
    bool numeric = false;
    const int id = typeId.toInt(&numeric);
    dblAruTyyp->setKeyValue(numeric ? QVariant(id) : QVariant());
}

QString TfmTsdAruPar::GetAruTyypNimi() const
{
    return dblAruTyyp->currentText();
}

void TfmTsdAruPar::SelectValidAruTyyp()
{
    if (m_selecting || !dmMainData) return;
    const int month = GetKuu();
    const int year = AastaUpDown->value();
    if (year <= 0 || month <= 0) return;
    // The check works on a local copy. When no type is valid the copy comes back empty and is
    // dropped, so the box keeps its choice.
    QString typeId = GetAruTyyp();
    if (CheckTsdAruTyyp(*dmMainData, tsdMonthEnd(year, month), typeId, false)) SetAruTyyp(typeId);
}

void TfmTsdAruPar::btOkClick()
{
    QString typeId = GetAruTyyp();
    // This test has to precede the check: given an empty id, CheckTsdAruTyyp picks a valid type
    // even with warn set, and the dialog would close with nothing chosen in the box.
    if (typeId.isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Aruande tüüp valimata")));
        return;
    }
    const int month = GetKuu();
    const int year = GetAasta();
    if (month == 0 || year <= 0) {
        ui::ShowMessage(_(QStringLiteral("Periood väärtustamata")));
        return;
    }
    // A failed check has already shown its message, so nothing more is said here and the dialog
    // stays open.
    if (dmMainData && CheckTsdAruTyyp(*dmMainData, tsdMonthEnd(year, month), typeId, true)) accept();
}
