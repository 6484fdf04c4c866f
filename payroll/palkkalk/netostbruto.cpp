/*
 * Works out the gross amount of a payment from its net amount for a chosen person, pay kind and
 * payment date. The person and the pay kind are picked through a finder, which leaves the key in a
 * property of the edit and the name as its text; the calculation reads the keys and not the names.
 * btArvutaClick() checks the input in turn, then passes it to TPalgaKonstandid and shows the
 * tax-free part and the gross sum. A single dialog is kept in s_instance and reused by Show()
 * until it is closed.
 */
#include "payroll/palkkalk/netostbruto.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "payroll/paydata/palkkonstandid.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// A QPointer, so it becomes null when the widget is deleted, which closing the dialog leads to.
QPointer<TdlgNetostBrutoKalku> s_instance;

// The key of what a chooser edit shows: its text is the name.
const char KeyProperty[] = "Hint";

// Empty when nothing has been chosen yet, since a property that was never set reads as an empty
// string.
QString keyOf(const QWidget *edit)
{
    return edit->property(KeyProperty).toString();
}

// A typed amount with either a point or a comma.
double amountOf(const QString &text)
{
    return StrToFloatChecked(TFieldHandlers::NormalizeDecimalText(text.trimmed()));
}

// Returns nothing, which lets btArvutaClick() show the message and leave in one statement.
void refuse(const QString &message)
{
    ui::messageBox(ui::mtError, _(QStringLiteral("Netost bruto kalkulaator")), message, ui::mbOK);
}

} // namespace

TdlgNetostBrutoKalku::TdlgNetostBrutoKalku(QWidget *owner)
    : QWidget(owner)
{
    setObjectName(QStringLiteral("dlgNetostBrutoKalku"));
    setWindowTitle(_(QStringLiteral("Netost bruto kalkulaator")));
    // Closing deletes the dialog, so the next Show() starts with a new one and empty fields.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *form = new QFormLayout;
    // Names the control, makes it the buddy of its label and adds both as one form row.
    const auto row = [this, form](const QString &label, QWidget *control, const char *name) {
        control->setObjectName(QLatin1String(name));
        auto *l = new QLabel(label, this);
        l->setBuddy(control);
        form->addRow(l, control);
    };
    edMakseKuupaev = new TEditBtn(this);
    // Starts with today's date, written in the program's own short date format.
    edMakseKuupaev->setText(db::formatDateTime(
        rtl::formatSettings().ShortDateFormat, QDateTime(QDate::currentDate(), QTime(0, 0))));
    edMakseKuupaev->OnBtnClick = [this](QObject *) {
        // The date picker belongs to the main data module; without it the button does nothing and
        // the date can still be typed.
        if (dmMainData && dmMainData->DatePickers)
            dmMainData->DatePickers->PickDateForControl(edMakseKuupaev);
    };
    FitDateEdit(edMakseKuupaev);
    row(_(QStringLiteral("Maksekuupäev")), edMakseKuupaev, "edMakseKuupaev");

    edIsik = new TEditBtn(this);
    // Read-only because the text is only the name of the chosen key. Typing over it would leave
    // the old key in place under another name. The pay kind edit follows the same rule.
    edIsik->setReadOnly(true);
    edIsik->setMinimumWidth(260);
    edIsik->OnBtnClick = [this](QObject *) { ChooseClick(edIsik); };
    row(_(QStringLiteral("Isik:")), edIsik, "edIsik");

    edTooTasuLiik = new TEditBtn(this);
    edTooTasuLiik->setReadOnly(true);
    edTooTasuLiik->OnBtnClick = [this](QObject *) { ChooseClick(edTooTasuLiik); };
    row(_(QStringLiteral("Tasuliik")), edTooTasuLiik, "edTooTasuLiik");

    edNetoSumma = new QLineEdit(this);
    row(_(QStringLiteral("Makse netosumma:")), edNetoSumma, "edNetoSumma");
    // Amounts show as money does everywhere: two decimals, grouped thousands.
    edVarasemNetoSumma = new QLineEdit(FloatToText(0), this);
    edVarasemNetoSumma->setToolTip(_(QStringLiteral("Sama kuu varasem netomakse")));
    row(_(QStringLiteral("Varasem netosumma:")), edVarasemNetoSumma, "edVarasemNetoSumma");
    edMVT = new QLineEdit(this);
    edMVT->setReadOnly(true);
    row(_(QStringLiteral("Makse MVT:")), edMVT, "edMVT");
    edBrutoSumma = new QLineEdit(this);
    edBrutoSumma->setReadOnly(true);
    row(_(QStringLiteral("Makse brutosumma:")), edBrutoSumma, "edBrutoSumma");

    btArvuta = new QPushButton(_(QStringLiteral("Arvuta")), this);
    btArvuta->setObjectName(QStringLiteral("btArvuta"));
    btArvuta->setDefault(true);
    btCancel = new QPushButton(_(QStringLiteral("Sulge")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btArvuta, &QPushButton::clicked, this, [this] {
        // An exception must not pass through Qt's signal handling, so errors from parsing or from
        // the calculation are shown here.
        try {
            btArvutaClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, [this] {
        // Inside an MDI area the subwindow is what the user sees as the window, so that is closed;
        // a dialog standing alone closes itself.
        if (QWidget *frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
            frame->close();
        else
            close();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btArvuta);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

TdlgNetostBrutoKalku::~TdlgNetostBrutoKalku()
{
    // The QPointer would become null only later, in the base class destructor. Clearing it here
    // keeps Instance() from handing out a half-destroyed dialog.
    if (s_instance == this) s_instance = nullptr;
}

TdlgNetostBrutoKalku *TdlgNetostBrutoKalku::Instance()
{
    return s_instance;
}

// Creates the dialog on first use and returns the existing one afterwards, with its fields as the
// user left them. How it is placed on the screen is up to the callback, which runs on every call
// and must not be empty.
TdlgNetostBrutoKalku *TdlgNetostBrutoKalku::Show(const std::function<void(QWidget *)> &show)
{
    if (!s_instance) s_instance = new TdlgNetostBrutoKalku;
    show(s_instance);
    return s_instance;
}

// Serves both chooser edits; the one passed in decides the kind of search, 48 for the person and
// 25 for the pay kind. The present key goes along with the search, and for a person the last flag
// before the extra results is set only if that key is an integer.
void TdlgNetostBrutoKalku::ChooseClick(TEditBtn *edit)
{
    if (!dmOtsija || !dmTooPalkFirma) return;
    const bool person = edit == edIsik;
    const QString key = keyOf(edit);
    int intKey = 0;
    QString name, extra1, extra2, extra3;
    const QString chosen = dmOtsija->FindByKind(person ? 48 : 25, key, &dmTooPalkFirma->GetTransaction(),
        intKey, name, true, !person || IsIntText(key), extra1, extra2, extra3, nullptr, QString());
    // An empty answer keeps the earlier choice. Otherwise key and name are set together, so that
    // they always belong to the same entry.
    if (chosen.trimmed().isEmpty()) return;
    edit->setProperty(KeyProperty, chosen.trimmed());
    edit->setText(name);
}

// The checks run in a fixed order and stop at the first refusal, so the user sees one message at a
// time.
void TdlgNetostBrutoKalku::btArvutaClick()
{
    bool isNumber = false;
    const int personId = keyOf(edIsik).toInt(&isNumber);
    // Without a chosen person the key is empty and toInt() reports failure; a key of 0 is refused
    // as well.
    if (!isNumber || personId == 0) return refuse(_(QStringLiteral("Isik on kohustuslik!")));
    if (edMakseKuupaev->text().trimmed().isEmpty())
        return refuse(_(QStringLiteral("Maksekuupäev on kohustuslik!")));
    const QDate payDate = TdmTooPalkFirma::TextToDate(edMakseKuupaev->text());
    const QString payKind = keyOf(edTooTasuLiik).trimmed();
    if (payKind.isEmpty()) return refuse(_(QStringLiteral("Tasuliik on kohustuslik!")));
    if (edNetoSumma->text().trimmed().isEmpty()) return refuse(_(QStringLiteral("Summa on kohustuslik!")));
    const double net = amountOf(edNetoSumma->text());
    const double earlier
        = edVarasemNetoSumma->text().trimmed().isEmpty() ? 0 : amountOf(edVarasemNetoSumma->text());
    // A net amount of 0 passes; -0.01 is refused.
    if (net < 0) return refuse(_(QStringLiteral("Negatiivne summa ei ole toetatud!")));

    if (!dmTooPalkFirma) return;
    // Made at the first calculation and kept for later ones while the dialog lives. The data
    // module is tested just before, because it is dereferenced here.
    if (!m_constants) m_constants = std::make_unique<TPalgaKonstandid>(*dmTooPalkFirma);
    TBrutoNetostTulemus result;
    // The gross sum is the return value, while the tax-free part comes back in result, so result
    // may be read only after this call.
    const double gross = m_constants->ArvutaBrutoNetost(personId, payDate, earlier, result, payKind, net);
    edMVT->setText(FloatToText(result.MaksuvabaTulu));
    edBrutoSumma->setText(FloatToText(gross));
}
