/*
 * Connects the document window's lookups, currency totals, weight labels and card payment button
 * to the document module. connectLookupCommands wires the widgets once. attachLookupHandlers and
 * detachLookupHandlers then hook the window onto a module's callbacks and take it off again, so
 * they have to be called in pairs. Alt+O and the search buttons lead to a finder, whose choice
 * ends up in a field of the document head. Changes of currency, rows or card payments come back
 * through the hooked callbacks and refresh the totals panel, the weights and the card button.
 * Errors in a user's lookup are caught and shown on the spot, so the code after a guarded step
 * still runs.
 */
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/pricelists.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/warehouses.h"
#include "common/registers/registerlinks.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/finder/otsijaladu.h"

#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QToolButton>

#include <cmath>

using warehouse::TdmLDokDesktop;

namespace
{

// Alt+O of the head edits reaches the window through a filter, so the key
// never types into the edit.
class TLookupsKeyFilter : public QObject
{
public:
    // The parent given to QObject owns the filter, so the window deletes it together with itself.
    // The handler may therefore capture the window.
    TLookupsKeyFilter(QObject *parent, std::function<bool(TDBEdit *, int, Qt::KeyboardModifiers)> handler)
        : QObject(parent)
        , m_handler(std::move(handler))
    {
    }

protected:
    // The handler's answer is the filter's answer: true ends the event here, false lets the edit
    // handle the key as usual. Events other than a key press, and objects that are not a TDBEdit,
    // pass through untouched.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto *edit = qobject_cast<TDBEdit *>(watched);
        if (!edit) return false;
        auto *key = static_cast<QKeyEvent *>(event);
        return m_handler(edit, key->key(), key->modifiers());
    }

private:
    std::function<bool(TDBEdit *, int, Qt::KeyboardModifiers)> m_handler;
};

// A lookup's error is shown where the user asked for it; nothing the user
// typed is lost by it.
template <class F> void lookupsGuarded(F &&run)
{
    // Execution goes on after the call even when run has thrown. A result that run writes to an
    // outer variable therefore needs a sensible value beforehand, as has does in
    // CardPaymentInfoText.
    try {
        run();
    } catch (...) {
        ui::showCurrentException();
    }
}

bool lookupsIsAltO(int key, Qt::KeyboardModifiers shift)
{
    // Masking leaves out other flags, such as the keypad one, before the comparison. Alt+O
    // matches, while Ctrl+Alt+O does not, because held is then Control and Alt together.
    const Qt::KeyboardModifiers held
        = shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return key == Qt::Key_O && held == Qt::AltModifier;
}

// A missing module, a closed head, an absent field and a NULL all give the same empty string.
// Callers read an empty result as "no value" and need no checks of their own.
QString lookupsHeadText(TdmLDokDesktop *module, const char *field)
{
    if (!module || !module->quLDokHead.Active()) return QString();
    const db::Field *f = module->quLDokHead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

} // namespace

// --- the summary of card payments ------------------------------------------------------------

QString TfmLDokMDI::CardPaymentSummary(double paid, int count)
{
    // Sums within half a cent of zero count as zero, since added floating-point amounts may not
    // cancel out exactly: 0.004 reads as cancelled, and so does -0.004. Larger negative sums are
    // written out as amounts. With paid 30 and count 3 the plural wording is used and the count
    // follows in brackets; with count 1 there are no brackets.
    if (std::abs(paid) < 0.005) return QString::fromUtf8("Kaardimakse on tühistatud");
    QString text = count < 2 ? QStringLiteral("Kaardimakse summa ") : QStringLiteral("Kaardimaksete summa ");
    text += db::formatFloat(QStringLiteral("#,##0.00"), paid);
    if (count >= 2) text += QStringLiteral(" (") + QString::number(count) + QStringLiteral(" makset)");
    return text;
}

// --- connecting ------------------------------------------------------------------------------------

void TfmLDokMDI::connectLookupCommands()
{
    auto *filter = new TLookupsKeyFilter(this, [this](TDBEdit *edit, int key, Qt::KeyboardModifiers shift) {
        return DoSearchOnKeyDown(edit, key, shift);
    });
    // One filter object serves all these edits. A name that the window's layout lacks is simply
    // skipped, so the list may name more edits than a given document shows.
    for (const char *name : { "dbedPartID", "dbedValuuta", "dbedPartKohtID", "dbedISIK_ID", "dbedAgentID",
             "dbedOBKL_KOOD", "dbedProjekt", "dbedLeping", "dbedISTAT_TEH_LIIK_KOOD", "dbedINCOTERM_KOOD",
             "dbedTRANSP_LIIK_ID", "dbedTranspordiViis" })
        if (auto *edit = findChild<TDBEdit *>(QLatin1String(name))) edit->installEventFilter(filter);

    const std::pair<const char *, void (TfmLDokMDI::*)()> buttons[] = {
        { "btOtsiProjekt", &TfmLDokMDI::btOtsiProjektClick },
        { "btOtsiLeping", &TfmLDokMDI::btOtsiLepingClick },
        { "btOtsiAgent", &TfmLDokMDI::btOtsiAgentClick },
        { "btOtsiPartKontIsik", &TfmLDokMDI::btOtsiPartKontIsikClick },
    };
    // A structured binding cannot be captured directly in C++17, hence the copy handler = handler.
    // The copy also outlives the loop, which the connection needs.
    for (const auto &[name, handler] : buttons)
        if (auto *button = findChild<QToolButton *>(QLatin1String(name)))
            connect(button, &QToolButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    connect(btKaardiMakseInfo, &QToolButton::clicked, this, [this] { btKaardiMakseInfoClick(); });

    // The five combos share both callbacks, which is why the callbacks work from the control they
    // are handed and not from a particular member.
    for (TDBFieldLookupComboBox *box :
        { dbluSihtLadu, dbluLahteLadu, dbluHinnakiri, dbluMakseTingimus, dbluTarneTingimus }) {
        box->OnDropDown = [this](QWidget *control) { GetDataOnLookupDropDown(control); };
        box->OnKeyDown = [this](QWidget *control, int key, Qt::KeyboardModifiers shift) {
            dbluMakseTingimusKeyDown(control, key, shift);
        };
    }

    // Until the window's partner, place and currency commands are given, the
    // finder's choice for the field serves them.
    auto fieldLookup = [this](const char *field) {
        // The lambda keeps the bare pointer to the field name. That holds because the callers pass
        // string literals, which live as long as the program; a temporary string's buffer would
        // not do here.
        return [this, field] { lookupHeadField(QLatin1String(field), nullptr); };
    };
    // Only an empty command is filled, so one that was set before this call stays in force.
    if (!FPartnerLookup) FPartnerLookup = fieldLookup("PART_ID");
    if (!FPlaceLookup) FPlaceLookup = fieldLookup("PART_KOHT_ID");
    if (!FCurrencyLookup) FCurrencyLookup = fieldLookup("VAL_KOOD");

    // The layout's own visibility has to be recorded before ShowCurrencyTotals changes it. In the
    // other order ShowCurrencyTotals would return at once, because nothing had been remembered
    // yet.
    rememberTotalVisibility();
    ShowCurrencyTotals();
    // The layout gave the card button to every document that expects a
    // receipt; it stays only where there are card payments to tell of.
    if (FDesktop) CardPaymentInfoText(FDesktop);
}

// --- binding to the module ---------------------------------------------------------------------

void TfmLDokMDI::attachLookupHandlers(TdmLDokDesktop *module)
{
    if (dmLaduMainData) {
        TdmLaduMainData &ladu = *dmLaduMainData;
        const struct {
            TDBFieldLookupComboBox *box;
            db::DataSet *list;
            const char *key, *text;
        } lists[] = {
            { dbluSihtLadu, &ladu.Warehouses->quluSihtLadu, "OMA_LADU_ID", "LIST_FIELD" },
            { dbluLahteLadu, &ladu.Warehouses->quluSihtLadu, "OMA_LADU_ID", "LIST_FIELD" },
            { dbluTarneTingimus, &ladu.Terms->quluTarneTingimus, "TARNE_T_ID", "NIMI" },
            { dbluMakseTingimus, &ladu.Terms->quluMakseTingimus, "MAKSE_T_ID", "NIMI" },
            { dbluHinnakiri, &ladu.PriceLists->quHinnakiriLULdok, "HK_ID", "LISTFIELD" },
        };
        // Each list is opened under its own guard, so an error in one is shown and the others
        // still get bound. The box is given its list even when opening failed. Both warehouse
        // combos share one list, which the second finds already open if the first opened it.
        for (const auto &l : lists) {
            lookupsGuarded([&] {
                if (!l.list->Active()) l.list->Open();
            });
            l.box->setList(l.list, QLatin1String(l.key), QLatin1String(l.text));
        }
    }

    // The field's present handler is kept so that OnValKoodChange can call it first. Attaching
    // twice without detaching would save the window's own handler as the previous one, and it
    // would then call itself without end.
    if (module->quLDokHead.Active())
        if (db::Field *currency = module->quLDokHead.FindField(QStringLiteral("VAL_KOOD"))) {
            FSavedValKoodChange = currency->OnChange;
            currency->OnChange = [this](db::Field &field) { OnValKoodChange(field); };
        }
    FSavedRowsChanged = module->OnReadChanged;
    module->OnReadChanged = [this](TdmLDokDesktop *m) { OnWeightsChanged(m); };
    // Called once by hand so that the weight labels are filled without waiting for the next change
    // of rows. OnWeightsChanged ignores a module other than FDesktop, so FDesktop must already
    // point to this one.
    module->OnReadChanged(module);
    // The event's number is not used: whatever happened, the button's state is worked out afresh
    // from the module.
    module->OnCardEvent = [this](TdmLDokDesktop *m, int) { CardPaymentInfoText(m); };
    CardPaymentInfoText(module);
}

void TfmLDokMDI::detachLookupHandlers(TdmLDokDesktop *module)
{
    // The fields live on from one opening of the head to the next, so the
    // handler goes back even when the head is closed now.
    if (db::Field *currency = module->quLDokHead.FindField(QStringLiteral("VAL_KOOD")))
        currency->OnChange = FSavedValKoodChange;
    FSavedValKoodChange = nullptr;
    module->OnReadChanged = FSavedRowsChanged;
    FSavedRowsChanged = nullptr;
    // Attaching kept no earlier card handler, so there is none to put back and the callback is
    // just emptied. Left in place, it would still point to this window.
    module->OnCardEvent = nullptr;
}

// --- Alt+O and the buttons -----------------------------------------------------------------------

bool TfmLDokMDI::DoSearchOnKeyDown(TDBEdit *edit, int key, Qt::KeyboardModifiers shift)
{
    // True means the key is used up. Once the edit has a field, Alt+O gives true even if the
    // lookup fails or the user chooses nothing, so no letter reaches the edit.
    if (!lookupsIsAltO(key, shift) || !edit) return false;
    db::Field *field = edit->Field();
    if (!field) return false;
    const QString name = field->FieldName().toUpper();
    lookupsGuarded([&] {
        // The branch goes by the bound field's name and not by the widget's. Partner, place and
        // currency run replaceable commands, project, contract and agent share the path of their
        // buttons, and any other field goes to the finder's general lookup.
        if (name == QLatin1String("PART_ID")) {
            if (FPartnerLookup) FPartnerLookup();
        } else if (name == QLatin1String("PART_KOHT_ID")) {
            if (FPlaceLookup) FPlaceLookup();
        } else if (name == QLatin1String("VAL_KOOD")) {
            if (FCurrencyLookup) FCurrencyLookup();
        } else if (name == QLatin1String("PROJEKT_ID")) {
            btOtsiProjektClick();
        } else if (name == QLatin1String("LEPING_ID")) {
            btOtsiLepingClick();
        } else if (name == QLatin1String("AGENT_ID")) {
            btOtsiAgentClick();
        } else {
            lookupHeadField(name, nullptr);
        }
    });
    return true;
}

// False comes back without a lookup when there is no document, no finder, no open head or no such
// field. Otherwise the answer is the finder's own.
bool TfmLDokMDI::lookupHeadField(const QString &field, db::Transaction *transaction)
{
    if (!FDesktop || !dmOtsija || !FDesktop->quLDokHead.Active()) return false;
    db::Field *f = FDesktop->quLDokHead.FindField(field);
    if (!f) return false;
    return dmOtsija->LookupField(*f, QString(), true, transaction);
}

// The shared frame of the project, contract and agent searches. The field's present text is handed
// to choose as the starting point, and an empty answer leaves the head as it was. Errors thrown by
// choose are shown here, so the callbacks need no guard.
void TfmLDokMDI::chooseHeadValue(const QString &field, const std::function<QString(const QString &)> &choose)
{
    if (!FDesktop || !FDesktop->quLDokHead.Active()) return;
    lookupsGuarded([&] {
        const QString chosen = choose(lookupsHeadText(FDesktop, field.toLatin1().constData())).trimmed();
        if (!chosen.isEmpty()) FDesktop->SetChosenValue(field, chosen);
    });
}

void TfmLDokMDI::btOtsiProjektClick()
{
    chooseHeadValue(QStringLiteral("PROJEKT_ID"), [this](const QString &text) {
        // An empty string stands for "nothing chosen" in chooseHeadValue. FDesktop needs no check
        // inside the callback, because chooseHeadValue has tested it before calling.
        if (!dmOtsija) return QString();
        int intKey = 0;
        QString name, extra1, extra2, extra3;
        return dmOtsija->FindByKind(7, text, &FDesktop->trKanne, intKey, name, true, false, extra1, extra2,
            extra3, nullptr, QString());
    });
}

void TfmLDokMDI::btOtsiLepingClick()
{
    chooseHeadValue(QStringLiteral("LEPING_ID"), [this](const QString &text) {
        if (!dmOtsija) return QString();
        // The contracts of the document's partner.
        int partner = lookupsHeadText(FDesktop, "PART_ID").toInt();
        QString name, extra1, extra2, extra3;
        return dmOtsija->FindByKind(6, text, &FDesktop->trKanne, partner, name, true, false, extra1, extra2,
            extra3, nullptr, QString());
    });
}

void TfmLDokMDI::btOtsiAgentClick()
{
    chooseHeadValue(QStringLiteral("AGENT_ID"), [this](const QString &text) {
        return dmOtsijaLadu ? dmOtsijaLadu->FindAgent(text, &FDesktop->trKanne) : QString();
    });
}

void TfmLDokMDI::btOtsiPartKontIsikClick()
{
    if (!FDesktop) return;
    // The contact persons are the partner's: without one there is nothing
    // to choose from.
    if (lookupsHeadText(FDesktop, "PART_ID").isEmpty()) {
        ui::messageBox(ui::mtError, QStringLiteral("VIGA"), QString::fromUtf8("Määra partner"), ui::mbOK);
        return;
    }
    lookupsGuarded([&] { lookupHeadField(QStringLiteral("ISIK_ID"), nullptr); });
}

// --- the lookup combos ---------------------------------------------------------------------------

void TfmLDokMDI::GetDataOnLookupDropDown(QWidget *control)
{
    // Fitting the rows happens as the list drops down; an error there is shown and does not travel
    // on into the combo's own event code.
    lookupsGuarded([&] { FitLookupDropDownRows(control); });
}

// Despite its name this serves all five lookup combos, which is why the box is found by casting
// the control.
void TfmLDokMDI::dbluMakseTingimusKeyDown(QWidget *control, int key, Qt::KeyboardModifiers shift)
{
    if (!lookupsIsAltO(key, shift)) return;
    auto *box = qobject_cast<TDBFieldLookupComboBox *>(control);
    if (!box || !dmOtsija) return;
    lookupsGuarded([&] {
        db::Field *field = box->Field();
        if (!field) return;
        // The lookup runs in the main module's base data transaction when a document is attached,
        // and is given none otherwise.
        dmOtsija->LookupField(*field, QString(), true, FDesktop ? &FDesktop->Main.trBaasAndmed : nullptr);
        // The finder works on the field and not on the box, so the box is told to show the field's
        // key again afterwards.
        box->showKey();
    });
}

// --- the totals panel ----------------------------------------------------------------------------

void TfmLDokMDI::rememberTotalVisibility()
{
    // isVisibleTo asks whether a widget would show if the panel did. isVisible would answer false
    // for everything while the window itself is not on screen yet, and the totals would then stay
    // hidden for good.
    FTotalShown.clear();
    // Entries go in the order of FTotals, because ShowCurrencyTotals pairs the two lists by index.
    // A row without a twin gets false for it.
    for (const TTotalRow &row : FTotals)
        FTotalShown.push_back({ row.Currency->isVisibleTo(pnInvoiceTotals),
            row.Base->isVisibleTo(pnInvoiceTotals), row.Twin && row.Twin->isVisibleTo(pnInvoiceTotals) });
    FTehValShown = dblbTehVal->isVisibleTo(pnInfo);
    FTotalsRemembered = true;
}

void TfmLDokMDI::ShowCurrencyTotals()
{
    if (!FTotalsRemembered || !dbedValuuta->Field() || !FDesktop) return;
    const QString currency = lookupsHeadText(FDesktop, "VAL_KOOD");
    // The currency column is needed only when the document's currency differs from the base one.
    // With VAL_KOOD and PVAL_KOOD both EUR it is hidden, with USD against EUR it is shown, and an
    // empty VAL_KOOD hides it too.
    const bool hide = currency.isEmpty() || currency == lookupsHeadText(FDesktop, "PVAL_KOOD");
    auto *grid = qobject_cast<QGridLayout *>(pnInvoiceTotals->layout());
    for (size_t i = 0; i < FTotals.size() && i < FTotalShown.size(); ++i) {
        const TTotalRow &row = FTotals[i];
        const TTotalShown &shown = FTotalShown[i];
        // The acquisition cost has no document-currency amount to show.
        if (row.CurrencyName == QLatin1String("KAUBA_SOETUS")) continue;
        // The remembered flag is part of the condition, so a label that the layout had hidden is
        // not brought up by a change of currency.
        row.Currency->setVisible(!hide && shown.Currency);
        if (!row.Twin) continue;
        // A typed-in rounding or overhead keeps its edit: in the base
        // amount's place while the document is in the base currency.
        if (grid) {
            // The index in FTotals is also the grid row. The twin sits in column 1 beside the base
            // amount, or moves to column 2, the base amount's place, while the currency column is
            // hidden.
            grid->removeWidget(row.Twin);
            grid->addWidget(row.Twin, int(i), hide ? 2 : 1);
        }
        // In this state twin and base share one cell, so the two conditions exclude each other:
        // with TwinUsed the edit shows, without it the base amount shows if the row is shown at
        // all.
        if (hide) {
            row.Twin->setVisible(row.TwinUsed);
            row.Base->setVisible(row.Shown && !row.TwinUsed);
        } else {
            row.Twin->setVisible(shown.Twin);
            row.Base->setVisible(shown.Base || row.TwinUsed);
        }
    }
    dblbTehVal->setVisible(!hide && FTehValShown);
    FCurrencyTotalsShown = !hide;
}

void TfmLDokMDI::OnValKoodChange(db::Field &field)
{
    // The earlier handler goes first, so the totals are compared after whatever it has done to the
    // head.
    if (FSavedValKoodChange) FSavedValKoodChange(field);
    ShowCurrencyTotals();
}

void TfmLDokMDI::OnWeightsChanged(TdmLDokDesktop *sender)
{
    // The earlier handler is called for any sender; only the labels depend on the sender being the
    // window's present document.
    if (FSavedRowsChanged) FSavedRowsChanged(sender);
    if (!sender || sender != FDesktop) return;
    // The mask keeps one decimal at least and five at most, so 12 shows with one zero after the
    // separator and 0.12345 keeps its five digits.
    const QString format = QStringLiteral("#,##0.0####");
    lbNetto->setText(
        QStringLiteral("Neto (kg): ") + db::formatFloat(format, sender->ReaSummad.SUM_NETO_KAAL));
    lbBrutto->setText(
        QStringLiteral("Brutto(kg): ") + db::formatFloat(format, sender->ReaSummad.SUM_BRUTO_KAAL));
}

// --- card payments --------------------------------------------------------------------------------

void TfmLDokMDI::CardPaymentInfoText(TdmLDokDesktop *module)
{
    if (!module) return;
    // Only a sale to a partner from a warehouse is paid by card.
    const db::Field *receipt = module->quLDokHead.Active()
        ? module->quLDokHead.FindField(QStringLiteral("TAHAB_LAEKUMIST"))
        : nullptr;
    // The head's own field decides when it can be read, with NULL counting as 0. The module's
    // general setting is used only when the head is closed or has no such field.
    const int expectsReceipt
        = receipt ? (receipt->IsNull() ? 0 : receipt->AsInteger()) : (module->TahabLaekumist ? 1 : 0);
    if (expectsReceipt < 1 || lookupsHeadText(module, "PART_ID").isEmpty()
        || lookupsHeadText(module, "LAHTE_LADU").isEmpty()) {
        btKaardiMakseInfo->hide();
        return;
    }
    // These starting values matter when HasCardPayments throws: the error is shown, has stays
    // false and the button is hidden below.
    double paid = 0;
    int count = 0;
    bool has = false;
    lookupsGuarded([&] { has = module->HasCardPayments(paid, count); });
    btKaardiMakseInfo->setToolTip(
        has ? CardPaymentSummary(paid, count) : QStringLiteral("Kaardimakse info (puudub)"));
    // There are three outcomes. A sum other than zero makes the button bold and link-coloured,
    // payments that add up to zero return it to the default look, and no payments hide it. The
    // reset is needed because the same button may still be bold from an earlier sum.
    if (has && std::abs(paid) >= 0.005) {
        QFont font = btKaardiMakseInfo->font();
        font.setBold(true);
        btKaardiMakseInfo->setFont(font);
        QPalette palette = btKaardiMakseInfo->palette();
        palette.setColor(QPalette::ButtonText, palette.color(QPalette::Link));
        btKaardiMakseInfo->setPalette(palette);
    } else if (has) {
        btKaardiMakseInfo->setFont(QFont());
        btKaardiMakseInfo->setPalette(QPalette());
    }
    btKaardiMakseInfo->setVisible(has);
}

void TfmLDokMDI::btKaardiMakseInfoClick()
{
    if (!FDesktop) return;
    lookupsGuarded([&] {
        double paid = 0;
        int count = 0;
        // The payments are asked for again at the click, so the message tells the present sum and
        // not the one from when the button was last updated.
        if (!FDesktop->HasCardPayments(paid, count)) {
            ui::ShowMessage(QString::fromUtf8("Pole midagi näidata"));
            return;
        }
        const QString caption = windowTitle();
        // The details open only on OK; Cancel or closing the box ends here.
        if (ui::messageBox(ui::mtInformation, caption,
                CardPaymentSummary(paid, count)
                    + QStringLiteral("\r\n\r\nKas soovite vaatada detailset infot?"),
                ui::mbOKCancel)
            != ui::mrOk)
            return;
        db::DataSet *payments = FDesktop->CardPaymentsDataSet();
        if (!payments) return;
        // The list window is reached through the register of links, under this name as its user.
        // What it leaves in code and name is not read: the list is opened for viewing.
        const auto &show = registers::Require(registers::Links().LihtValikuList, "Kaardimakse info");
        QString code, name;
        show(QStringLiteral("Kaardimakse info: ") + caption, *payments, QStringLiteral("L_MYYK_KAART_ID"),
            QStringLiteral("SUMMA"), QString(), QString(), nullptr, nullptr, code, name);
    });
}
