/*
 * Builds and runs two partner cards, TfmPartner and TfmPartnerFin, on a common base that holds the
 * head fields, the person group, the type choice and the web account panel. A card's constructor
 * first sets MainDataSource and Switches; then build() makes the controls through TFormBuilder,
 * construct() shows or hides them by the switches, and FitIntoScreen() measures the result last.
 * From then on the card follows its dataset through an observer, and FormShow() renews what
 * depends on the row at each show. Lists and lookups opened from a card are given the transaction
 * of its dataset. InstallPartnerWindows() puts TfmPartner and several choice lists behind links
 * and choosers that other code calls.
 */
#include "common/registers/partneredit.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/addressparser.h"
#include "common/registers/financepartners.h"
#include "common/registers/partnerbankaccounts.h"
#include "common/registers/partnercontactlist.h"
#include "common/registers/partnernotes.h"
#include "common/registers/partnerplaces.h"
#include "common/registers/partnersatellites.h"
#include "common/registers/partnerweb.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/registers/selectionlists.h"
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <memory>

namespace partnerform
{

// Items of the person type: their stored values are 0, 2 and 1.
constexpr int LegalPerson = 0;
// These constants are item indexes of the radio group, not values of ISIKU_TYYP. The group pairs
// indexes 0, 1, 2 with the stored values "0", "2", "1", so a row that stores 1 stands at index 2
// and is a natural person, while a stored 2 is index 1, the FIE item. Compare them with
// ItemIndex(), never with the field.
constexpr int NaturalPerson = 2;

// Only a private person may have a web account: a sole proprietor is in
// business, and a partner whose type is not chosen is not known to be one.
bool IsPrivatePerson(const TDBRadioGroup *type)
{
    return type->ItemIndex() == NaturalPerson;
}

// A snapshot of the company's settings. Each card takes it once in its constructor and keeps it in
// Switches, so a setting changed while a card is open does not reach that card.
TPartnerFormSwitches ReadSwitches()
{
    TdmLaduMainData &md = registers::PartnerMasterData();
    const TdmTolvarMainData &main = *md.Main;
    TPartnerFormSwitches s;
    s.DirectDebits = main.DirectDebitAllowed;
    s.WebShop = main.WebShopEnabled;
    // Web accounts need both the web shop and the session support: with the shop on and
    // HasWebSessions off, the ettemaksuteade box shows on TfmPartner but the account panel stays
    // hidden.
    s.WebAccounts = main.WebShopEnabled && main.HasWebSessions;
    // With the rule off, CheckWebAccountOwner() lets the type be changed to a legal person even
    // when the partner has an account.
    s.WebAccountRule = !registers::PayrollPartnerForms();
    s.Leasing = main.HasContracts;
    s.Subledger = main.UsesSubledger;
    s.Warehouse = main.UsesWarehouse;
    s.Services = main.HasLdrServiceTable;
    s.StateChart = main.StateAccounting;
    // The finance program has no retail customers.
    s.RetailCustomers = false;
    s.AddressSplitMandatory = main.FinanceCompanies->IsAddressSplitRequired();
    s.SplitAtOnce = main.FinanceCompanies->SplitAddressAtOnce();
    s.SplitAtOnceEE = main.FinanceCompanies->SplitAddressAtOnceEE();
    return s;
}

// Builds the controls of a partner form over one dataset.
class TFormBuilder
{
public:
    // The builder owns nothing: each control belongs to the Qt parent it is given, so a builder
    // can be a local of build() and end with it. The form is kept as the event filter of the
    // clickable labels, the dataset as the source every bound control gets.
    TFormBuilder(QWidget *form, db::DataSet *dataSet)
        : m_form(form)
        , m_dataSet(dataSet)
    {
    }

    // T is the edit class wanted, here TDBEdit or TDBEditBtn. The object name and the field name
    // are separate arguments, since they differ at times: edPART_GRUPP shows PART_G_KOOD.
    template <class T> T *edit(QWidget *parent, const char *name, const char *field)
    {
        auto *e = new T(parent);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(m_dataSet);
        e->setDataField(QLatin1String(field));
        return e;
    }
    // The buddy does two jobs. It gives the caption's & shortcut its target, and
    // MarkRequiredCaptions() finds the caption's field through it, so a label made without one is
    // never set in bold. The control must therefore exist before its label.
    QLabel *label(QWidget *parent, const char *caption, QWidget *buddy, const char *name = nullptr)
    {
        // Captions are decoded as UTF-8 before they go to _(), because they hold letters such as
        // "ä" and "õ"; object and field names are plain ASCII and take the cheaper QLatin1String.
        auto *l = new QLabel(_(QString::fromUtf8(caption)), parent);
        if (name) l->setObjectName(QLatin1String(name));
        if (buddy) l->setBuddy(buddy);
        return l;
    }
    TDBCheckBox *check(QWidget *parent, const char *name, const char *caption, const char *field)
    {
        auto *c = new TDBCheckBox(_(QString::fromUtf8(caption)), parent);
        c->setObjectName(QLatin1String(name));
        c->setDataSource(m_dataSet, QLatin1String(field));
        return c;
    }
    // Items and values are matched by position: the first text goes with the first value. Changing
    // the order of one list without the other changes what a click stores.
    TDBRadioGroup *radio(QWidget *parent, const char *name, const char *caption,
        std::initializer_list<const char *> items, const QStringList &values, const char *field)
    {
        QStringList texts;
        for (const char *item : items)
            texts << _(QString::fromUtf8(item));
        auto *r = new TDBRadioGroup(_(QString::fromUtf8(caption)), texts, values, parent);
        r->setObjectName(QLatin1String(name));
        r->setDataSource(m_dataSet, QLatin1String(field));
        return r;
    }
    // A combo box that shows NIMI from the list and keeps the list's key in the card's field. The
    // list query belongs to the caller's module; it is opened here if need be and left open, as
    // the box and later reloadList() calls read from it.
    TDBLookupComboBox *lookup(
        QWidget *parent, const char *name, db::Query &list, const char *key, const char *field)
    {
        auto *box = new TDBLookupComboBox(parent);
        box->setObjectName(QLatin1String(name));
        box->ListSource = &list;
        box->KeyField = QLatin1String(key);
        box->ListField = QStringLiteral("NIMI");
        box->DataSource = m_dataSet;
        box->DataField = QLatin1String(field);
        box->setToolTip(_(QStringLiteral("ALt+O avab valikute nimekirja")));
        // The rows must all be fetched before reloadList(), else the box would be filled from just
        // the rows that had arrived, and a key further down the list would have no name to show.
        if (!list.Active()) list.Open();
        list.FetchAll();
        box->reloadList();
        return box;
    }
    // A group box with its edits under each other, labelled.
    QGroupBox *group(QWidget *parent, const char *name, const char *caption,
        std::initializer_list<std::tuple<const char *, TDBEdit **, const char *>> edits)
    {
        auto *box = new QGroupBox(_(QString::fromUtf8(caption)), parent);
        box->setObjectName(QLatin1String(name));
        auto *layout = new QGridLayout(box);
        int line = 0;
        // Each entry is a caption, the address of the card's member and a field. The member is set
        // here, and the object name is made from the field: TEL gives "dbedTEL". The pointers must
        // therefore be to members that outlive the call, not to temporaries.
        for (const auto &[text, target, field] : edits) {
            *target = edit<TDBEdit>(box, (QByteArrayLiteral("dbed") + field).constData(), field);
            layout->addWidget(label(box, text, *target), line, 0);
            layout->addWidget(*target, line++, 1);
        }
        return box;
    }
    // The label of a link to the outside company information.
    QLabel *linkLabel(QWidget *parent, const char *name, const char *caption, QWidget *buddy)
    {
        // A QLabel has no click signal. The form is installed as event filter instead, and
        // TfmPartnerCardBase::eventFilter() turns a left button release on the label into the
        // search. A link label it does not compare with would look clickable and do nothing.
        QLabel *l = label(parent, caption, buddy, name);
        QPalette palette = l->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
        l->setPalette(palette);
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(_(QStringLiteral("Ava väline firmainfo päring")));
        l->installEventFilter(m_form);
        return l;
    }
    QPushButton *button(QWidget *parent, const char *name, const char *caption)
    {
        auto *b = new QPushButton(_(QString::fromUtf8(caption)), parent);
        b->setObjectName(QLatin1String(name));
        // Buttons in a Qt dialog are auto-default unless told otherwise, and Enter pressed in a
        // field could then open one of the partner's lists.
        b->setAutoDefault(false);
        return b;
    }
    // The web account panel: its caption (underlined) and the check box
    // that only shows whether the partner has an account.
    QWidget *webPanel(QWidget *parent, QLabel *&caption, QCheckBox *&box)
    {
        // The caption and the check box are handed back through the reference arguments, as the
        // card needs them later for eventFilter() and refreshWebUid(). Both the panel and the
        // caption get the filter, so a click beside the text counts as well; the check box does
        // not, since its own clicked signal is used.
        auto *panel = new QWidget(parent);
        panel->setObjectName(QStringLiteral("panWebUid"));
        auto *layout = new QHBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        box = new QCheckBox(panel);
        box->setObjectName(QStringLiteral("cbWebUid"));
        caption = new QLabel(_(QStringLiteral("Veebilehe kasutajakonto")), panel);
        caption->setObjectName(QStringLiteral("lblWebUid"));
        QFont font = caption->font();
        font.setUnderline(true);
        caption->setFont(font);
        caption->setCursor(Qt::PointingHandCursor);
        caption->installEventFilter(m_form);
        panel->installEventFilter(m_form);
        layout->addWidget(box);
        layout->addWidget(caption);
        layout->addStretch(1);
        return panel;
    }

private:
    QWidget *m_form;
    db::DataSet *m_dataSet;
};

// True when an edit of the group shows text.
bool GroupHasText(const QGroupBox *group)
{
    // Looks at the text in the edits and not at the fields, so typing that has not reached the
    // dataset counts too. The search goes through all levels of children, and spaces alone count
    // as empty.
    for (const TDBEdit *e : group->findChildren<TDBEdit *>())
        if (!e->text().trimmed().isEmpty()) return true;
    return false;
}

// The children are switched one by one besides the group, so that their captions and edits carry
// the state themselves. Once a child has been disabled explicitly, enabling its parent would not
// bring it back; both calls are needed in both directions.
void EnableGroup(QGroupBox *group, bool enable)
{
    group->setEnabled(enable);
    for (QWidget *w : group->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        w->setEnabled(enable);
}

// An empty text stands for several cases alike: no dataset, a closed one, an unknown field or a
// field without text. Callers use it to ask whether something is filled in, so they need no checks
// of their own before the dataset is open.
QString FieldText(const db::DataSet *dataSet, const char *name)
{
    if (!dataSet || !dataSet->Active()) return QString();
    const db::Field *f = dataSet->FindField(QLatin1String(name));
    return f ? f->AsString() : QString();
}

// The partner type back to the value it had before the click.
void RestoreType(db::DataSet *dataSet, const QVariant &before)
{
    db::Field *type = dataSet->FieldByName(QStringLiteral("ISIKU_TYYP"));
    // A type that had not been chosen goes back to null and not to 0, since 0 is the stored value
    // of a legal person.
    if (before.isNull())
        type->Clear();
    else
        type->setValue(before);
}

// The codes are those of the letter O, upper case 79 and lower case 111, so the state of Shift or
// Caps Lock makes no difference.
bool AltO(int key, Qt::KeyboardModifiers shift)
{
    return (shift & Qt::AltModifier) && (key == 79 || key == 111);
}

// The company information search of a link label: by registry code when
// "Reg.nr" was clicked and a code is typed, else by name.
void CompanyInfoSearch(db::DataSet *partner, bool regNrClicked, const QString &regNr, const QString &name)
{
    // A click on "Reg.nr" with an empty or blank code falls back to the name: code "  " and name
    // "Kask" search for "Kask" with byCode false. A click on the name searches by name even when a
    // code is typed. With neither text there is nothing to search for and the link is not called.
    QString text = regNr.trimmed();
    const bool byCode = regNrClicked && !text.isEmpty();
    if (!byCode) text = name;
    if (text.trimmed().isEmpty() || !partner) return;
    registers::Require(registers::Links().OpenCompanyInfoSearch, "Firmainfo päring")(*partner, text, byCode);
}

void ParseAddress(db::DataSet *row, TDBEditBtn *edit, const TPartnerFormSwitches &switches)
{
    if (!row || !edit) return;
    db::Field *field = row->FieldByName(edit->DataField());
    // The text comes from the edit, so an address just typed is split even if it has not been
    // stored in the field yet. The two flags are both bool and easily swapped: the link takes the
    // EE one first.
    registers::Require(registers::Links().ParseAddressField, "Aadressi tükeldamine")(
        *field, edit->text(), switches.SplitAtOnceEE, switches.SplitAtOnce);
}

// The common way from a code field to its choice list. The field alone tells the finder which list
// is wanted, so one handler can serve several edits. An edit that is not bound to a field gives
// null here, and nothing happens.
void LookupWithChoice(db::Field *field, db::Transaction *transaction)
{
    if (!field) return;
    registers::Require(registers::Links().LookupField, "Valikuloend")(*field, QString(), transaction, true);
}

db::Transaction *TransactionOf(db::DataSet *dataSet)
{
    // The cast gives null both for no dataset and for a dataset that is not a query, so callers
    // must expect a null transaction.
    auto *query = dynamic_cast<db::Query *>(dataSet);
    return query ? query->transaction() : nullptr;
}

// Alt+O opens the finder's choice for the box's field, in the list's
// transaction; any other key goes to the form (Delete clears).
bool LookupKeyDown(TfmDataEditForm &form, TDBLookupComboBox *box, int key, Qt::KeyboardModifiers shift)
{
    // The choice changes the field behind the box, so the box is told to show its key again. The
    // true returned means that the key was used up here; false means that it went on to
    // ClearDBLookupOnKeyDown().
    if (AltO(key, shift)) {
        LookupWithChoice(box->dataField(), TransactionOf(box->ListSource));
        box->showKey();
        return true;
    }
    form.ClearDBLookupOnKeyDown(box, key, shift);
    return false;
}

// The bank accounts of the form's partner: the account set follows the
// form's partner set while the list is open.
void ShowBankAccounts(db::DataSet *partners, db::Transaction *transaction, int readOnly)
{
    // The account set is shared through the master data module and normally follows a master of
    // its own. It is pointed at the card's dataset for the time of the list and set back
    // afterwards, or other users of the set would go on following this card's partner.
    db::Query &accounts = registers::PartnerMasterData().PartnerBanking->quPartnPangaKontod;
    db::DataSet *found = accounts.master();
    accounts.setMaster(partners);
    ShowListForm([] { return new TfmPartneriPangaKontod(); }, transaction, true, readOnly, true, true);
    accounts.setMaster(found);
}

// The tallest a card may be: with the window's frame it stays on a screen
// 768 pixels high.
constexpr int MostHeight = 740;

// The card's fields scroll inside the form and the buttons stay below
// them, always in view: the form is as wide as its fields and no taller
// than the screen allows.
void FitIntoScreen(TfmDataEditForm &form)
{
    auto *outer = qobject_cast<QBoxLayout *>(form.layout());
    if (!outer) return;
    // The size is taken before the panel moves into the scroll area, whose own size hint says
    // nothing certain about its content. Hidden controls take no room in it, so construct() must
    // have run by now.
    const QSize content = form.Panel1->sizeHint();
    auto *scroll = new QScrollArea(&form);
    scroll->setObjectName(QStringLiteral("sbPanel1"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The panel leaves the layout before it becomes the scroll area's widget, which then owns it.
    // The scroll area takes the panel's place at index 0 with stretch 1, so a taller form gives
    // its height to the fields and not to the buttons.
    outer->removeWidget(form.Panel1);
    scroll->setWidget(form.Panel1);
    outer->insertWidget(0, scroll, 1);

    const QMargins margins = outer->contentsMargins();
    const int scrollBar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the vertical scroll bar is always counted in. Without it the bar would cover part
    // of the width when it appears, and a horizontal one would follow.
    scroll->setMinimumWidth(content.width() + scrollBar);
    // A title bar stays above the form on a lower screen.
    int most = MostHeight;
    if (const QScreen *screen = form.screen())
        most = std::min(most, screen->availableGeometry().height() - 28);
    // An example: fields of 900, buttons of 40, spacing 6 and margins of 9 and 9 make 964. A
    // screen with 768 free gives 768 - 28 = 740, the same as MostHeight, so the form is 740 high
    // and its fields scroll. With 728 free the limit is 700. A card that needs 500 stays at 500.
    const int wanted = content.height() + form.panButtons->sizeHint().height() + outer->spacing()
        + margins.top() + margins.bottom();
    form.resize(content.width() + scrollBar + margins.left() + margins.right(), std::min(wanted, most));
}

// The caption of every required field of the card in bold, as the dataset
// marks its fields; a field shown read-only is not the user's to fill.
void MarkRequiredCaptions(QWidget *form)
{
    // Works both ways: a caption loses its bold when its field is no longer required or has become
    // read-only, so the function may be called again at any time. Captions of lookup boxes and of
    // the memo have no TDBEdit as buddy and stay in normal type.
    for (QLabel *caption : form->findChildren<QLabel *>()) {
        auto *edit = qobject_cast<TDBEdit *>(caption->buddy());
        const db::Field *field = edit ? edit->Field() : nullptr;
        const bool required = field && field->Required && !edit->isReadOnly();
        QFont font = caption->font();
        // Setting a font makes the layout recompute, so captions that are right already are left
        // alone.
        if (font.bold() == required) continue;
        font.setBold(required);
        caption->setFont(font);
    }
}

// Typed into the card but not yet kept: a changed field, or text in an
// edit that has not reached its field.
bool HasChanges(const TfmDataEditForm &form)
{
    // A row in edit state is not enough: btPangaKontodClick() of TfmPartnerFin, for one, calls
    // Edit() without changing a field, and closing the card after that should raise no question.
    // The row must also be modified.
    if (form.MainDataSource && db::IsEditing(form.MainDataSource) && form.MainDataSource->Modified())
        return true;
    for (db::DataSet *ds : form.DataSources())
        if (db::IsEditing(ds) && ds->Modified()) return true;
    // The last word typed may still be in the edit when Esc is pressed, since the focus has not
    // left it. The datasets know nothing of it yet, so the edits are asked themselves.
    for (const TDBEdit *edit : form.findChildren<TDBEdit *>())
        if (edit->isModified()) return true;
    return false;
}

// "Jä&ta" (and Esc) on a card: with changes the base's question comes
// first, so that nothing typed is dropped unasked. Yes saves and closes,
// unless the save is refused; No drops the changes and closes; Cancel
// keeps the card as it is.
void CancelAsking(TfmDataEditForm &form)
{
    if (!HasChanges(form)) {
        form.btCancelClick();
        return;
    }
    // Noted before the question, because saving or dropping the row takes it out of the Insert
    // state, and afterwards a new partner could not be told from an old one.
    const bool wasNew = (form.MainDataSource && form.MainDataSource->State() == db::DataSetState::Insert)
        || form.NewRecordPending;
    // The answer starts as Cancel, which leaves the card open. An exception from the save is shown
    // and the function returns, so nothing below closes a card whose data were refused.
    int answer = ui::mrCancel;
    try {
        answer = form.AskSaveChanges();
    } catch (...) {
        // The refused save keeps the card open as typed.
        ui::showCurrentException();
        return;
    }
    // The form is closed with done() and not through reject(), which the cards override to come
    // back here. On No a new record's card closes in any case, as its row is gone; the card of an
    // existing row closes when CloseOnCancel is set and otherwise stays open.
    if (answer == ui::mrYes)
        form.done(ui::mrOk);
    else if (answer == ui::mrNo && (form.CloseOnCancel || wasNew))
        form.done(ui::mrCancel);
}

} // namespace partnerform

// --- TfmPartnerCardBase ----------------------------------------------------------------------

TfmPartnerCardBase::TfmPartnerCardBase(QWidget *owner)
    : TfmDataEditForm(owner)
{
}

// The observer is removed only while the dataset still lives, which the token tells without
// touching the pointer. If a derived constructor throws before WireTypeAndWeb(), the token is
// still empty and counts as expired, so nothing is removed that was never added.
TfmPartnerCardBase::~TfmPartnerCardBase()
{
    if (!m_partnerLife.expired()) MainDataSource->removeObserver(m_partnerObserver);
}

db::Transaction *TfmPartnerCardBase::transaction() const
{
    return partnerform::TransactionOf(MainDataSource);
}

// Must come before the first Line(): it makes the two columns and sets the row counter to 0.
// controlSpan is the number of grid columns right of the caption: 3 on TfmPartner, 2 on
// TfmPartnerFin. It has to be at least 2 where a line has an extra control.
void TfmPartnerCardBase::BeginCard(const char *objectName, int controlSpan)
{
    setObjectName(QLatin1String(objectName));
    setWindowTitle(_(QStringLiteral("Partner")));
    auto *columns = new QHBoxLayout(Panel1);
    m_left = new QGridLayout;
    m_right = new QVBoxLayout;
    columns->addLayout(m_left, 3);
    columns->addLayout(m_right, 2);
    m_row = 0;
    m_controlSpan = controlSpan;
}

void TfmPartnerCardBase::Line(QLabel *caption, QWidget *control, QWidget *extra)
{
    m_left->addWidget(caption, m_row, 0);
    // With controlSpan 3 a control alone covers columns 1 to 3; with an extra one it keeps column
    // 1 and the extra takes 2 and 3. With controlSpan 2 the extra has column 2 alone.
    m_left->addWidget(control, m_row, 1, 1, extra ? 1 : m_controlSpan);
    if (extra) m_left->addWidget(extra, m_row, 2, 1, m_controlSpan - 1);
    ++m_row;
}

// The lines that open both cards, in the same order; just three captions differ and come from the
// card. It takes 12 rows of the left column, 0 to 11, and the card's own lines go on from there
// through m_row.
void TfmPartnerCardBase::BuildHead(partnerform::TFormBuilder &b, QWidget *p, const THeadCaptions &captions)
{
    dbedNIMI = b.edit<TDBEdit>(p, "dbedNIMI", "NIMI");
    lblNIMI = b.linkLabel(p, "lblNIMI", captions.Nimi, dbedNIMI);
    Line(lblNIMI, dbedNIMI);
    dbedKOOD = b.edit<TDBEdit>(p, "dbedKOOD", "KOOD");
    Line(b.label(p, "Kood:", dbedKOOD), dbedKOOD);
    dbedREGNR = b.edit<TDBEdit>(p, "dbedREGNR", "REGNR");
    lblREGNR = b.linkLabel(p, "lblREGNR", captions.RegNr, dbedREGNR);
    Line(lblREGNR, dbedREGNR);
    dbedKMREGNR = b.edit<TDBEdit>(p, "dbedKMREGNR", "KMREGNR");
    Line(b.label(p, "KM.reg.nr:", dbedKMREGNR), dbedKMREGNR);
    dbedKMREG_KUUP = b.edit<TDBEdit>(p, "dbedKMREG_KUUP", "KMREG_KUUP");
    Line(b.label(p, "KM.reg.kp:", dbedKMREG_KUUP), dbedKMREG_KUUP);
    dbedKMREG_KUSTUT_KUUP = b.edit<TDBEdit>(p, "dbedKMREG_KUSTUT_KUUP", "KMREG_KUSTUT_KUUP");
    Line(b.label(p, "KM.reg.kustut:", dbedKMREG_KUSTUT_KUUP), dbedKMREG_KUSTUT_KUUP);
    dbedPREFIKS = b.edit<TDBEdit>(p, "dbedPREFIKS", "PREFIKS");
    Line(b.label(p, "Prefiks:", dbedPREFIKS), dbedPREFIKS);
    dbedOMVORM = b.edit<TDBEdit>(p, "dbedOMVORM", "OMVORM");
    Line(b.label(p, "Sufiks:", dbedOMVORM), dbedOMVORM);
    dbedRIIGI_KOOD = b.edit<TDBEditBtn>(p, "dbedRIIGI_KOOD", "RIIGI_KOOD");
    dbedRIIGI_NIMI = b.edit<TDBEdit>(p, "dbedRIIGI_NIMI", "RIIGI_NIMI");
    dbedRIIGI_NIMI->setReadOnlyLink(true);
    Line(b.label(p, "Riik:", dbedRIIGI_KOOD), dbedRIIGI_KOOD, dbedRIIGI_NIMI);
    dbedMARGE = b.edit<TDBEdit>(p, "dbedMARGE", "MARGE");
    Line(b.label(p, "Märge:", dbedMARGE), dbedMARGE);
    dbedAADR = b.edit<TDBEditBtn>(p, "dbedAADR", "AADR");
    Line(b.label(p, "Aadress:", dbedAADR), dbedAADR);
    dbedPOSTAADR = b.edit<TDBEditBtn>(p, "dbedPOSTAADR", "POSTAADR");
    Line(b.label(p, captions.PostiAadr, dbedPOSTAADR), dbedPOSTAADR);
}

void TfmPartnerCardBase::BuildPersonGroup(partnerform::TFormBuilder &b, QWidget *p)
{
    // The group is made but not placed: the card adds gbIsikuAndmed to its right column itself.
    gbIsikuAndmed = b.group(p, "gbIsikuAndmed", "Isiku andmed",
        { { "Eesnimi", &dbedEESNIMI, "EESNIMI" }, { "Perenimi", &dbedPERENIMI, "PERENIMI" },
            { "Isikukood:", &dbedISIKUKOOD, "ISIKUKOOD" }, { "Dokum.nr:", &dbedDOK_NR, "DOK_NR" },
            { "Dok.väljast.kp:", &dbedDOK_VALJASTATUD, "DOK_VALJASTATUD" } });
    {
        // The cast relies on group() laying out its box with a QGridLayout. The five edits fill
        // rows 0 to 4, so rowCount() gives 5 and the date of birth goes below them, its three
        // edits sharing one cell. They have the group box as parent, so EnableGroup() and
        // GroupHasText() cover them too.
        auto *grid = static_cast<QGridLayout *>(gbIsikuAndmed->layout());
        auto *birth = new QHBoxLayout;
        dbedSYNNI_PAEV = b.edit<TDBEdit>(gbIsikuAndmed, "dbedSYNNI_PAEV", "SYNNI_PAEV");
        dbedSYNNI_KUU = b.edit<TDBEdit>(gbIsikuAndmed, "dbedSYNNI_KUU", "SYNNI_KUU");
        dbedSYNNI_AASTA = b.edit<TDBEdit>(gbIsikuAndmed, "dbedSYNNI_AASTA", "SYNNI_AASTA");
        for (TDBEdit *e : { dbedSYNNI_PAEV, dbedSYNNI_KUU, dbedSYNNI_AASTA })
            birth->addWidget(e);
        const int at = grid->rowCount();
        grid->addWidget(b.label(gbIsikuAndmed, "Sünniaeg (p/k/a):", dbedSYNNI_PAEV), at, 0);
        grid->addLayout(birth, at, 1);
    }
}

// Called at the end of the wiring, when the type group and the web check box exist. It also starts
// the observing of the card's dataset, so from here on MainDataSourceDataChange() may run and must
// find its controls made.
void TfmPartnerCardBase::WireTypeAndWeb()
{
    // Pressed comes before clicked, while the field still holds the old type. By the time of the
    // click the group has stored the new one, and the old value could no longer be read for
    // RestoreType().
    for (QRadioButton *item : dbrgrPartnTyyp->Items) {
        // What the row held before the click, for taking a refused one back.
        connect(item, &QRadioButton::pressed, this, [this] {
            const db::Field *type = dbrgrPartnTyyp->Field();
            m_typeBeforeClick = type ? type->Value() : QVariant();
        });
    }
    // After the group has stored the choice.
    if (!dbrgrPartnTyyp->Items.isEmpty())
        if (QButtonGroup *group = dbrgrPartnTyyp->Items.first()->group())
            connect(group, &QButtonGroup::idClicked, this,
                [this] { registers::Guarded([this] { dbrgrPartnTyypClick(dbrgrPartnTyyp); }); });
    connect(cbWebUid, &QCheckBox::clicked, this, [this] { cbWebUidClick(); });

    m_partnerObserver = MainDataSource->addObserver([this](db::DataEvent e, int) {
        if (e != db::DataEvent::RowsAppended) MainDataSourceDataChange();
    });
    // Kept together with the observer's number: the destructor needs both to know whether there is
    // still a dataset to remove it from.
    m_partnerLife = MainDataSource->lifeToken();
}

// Only a click in the type group is checked. FormShow() calls the same handler with the form as
// sender, so a row that already has an account and the type of a legal person can be opened
// without an error.
void TfmPartnerCardBase::CheckWebAccountOwner(QObject *sender, int item)
{
    if (Switches.WebAccounts && Switches.WebAccountRule && sender == dbrgrPartnTyyp
        && item == partnerform::LegalPerson
        && !partnerform::FieldText(MainDataSource, "WEB_UID").trimmed().isEmpty()) {
        // The old type is put back before the throw, so the row is not left with the refused
        // value. The throw also ends the caller's handler, and the groups keep the state that fits
        // the old type.
        partnerform::RestoreType(MainDataSource, m_typeBeforeClick);
        throw EAppError(QStringLiteral("Veebilehe kasutajakonto omanik ei saa olla jur.isik"));
    }
}

// Esc reaches a Qt dialog as reject() and does not pass through btCancel. The override brings it
// to the same question that construct() connects to the button.
void TfmPartnerCardBase::reject()
{
    partnerform::CancelAsking(*this);
}

void TfmPartnerCardBase::EnablePersonData(bool enable)
{
    partnerform::EnableGroup(gbIsikuAndmed, enable);
}

void TfmPartnerCardBase::showEvent(QShowEvent *event)
{
    TfmDataEditForm::showEvent(event);
    // Runs at every show, after the base has handled the event. It goes through Guarded because Qt
    // does not support exceptions that leave an event handler.
    registers::Guarded([this] { FormShow(); });
}

bool TfmPartnerCardBase::eventFilter(QObject *watched, QEvent *event)
{
    // The mouse button is read after the type is checked, as the cast is valid for mouse events
    // alone. Returning true ends the event here, and whatever is not a click on one of the card's
    // links goes on to the base form.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == lblNIMI || watched == lblREGNR) {
            registers::Guarded([this, watched] { lblNIMIClick(watched); });
            return true;
        }
        if (watched == lblWebUid || watched == panWebUid) {
            registers::Guarded([this] { WebUidClick(); });
            return true;
        }
    }
    return TfmDataEditForm::eventFilter(watched, event);
}

void TfmPartnerCardBase::lblNIMIClick(QObject *sender)
{
    partnerform::CompanyInfoSearch(MainDataSource, sender == lblREGNR, dbedREGNR->text(), dbedNIMI->text());
}

void TfmPartnerCardBase::dbedAADRBtnClick(TDBEditBtn *sender)
{
    partnerform::ParseAddress(MainDataSource, sender, Switches);
}

void TfmPartnerCardBase::refreshWebUid()
{
    // The box is set from the field, not by the user, so its signals are held back meanwhile.
    const QSignalBlocker quiet(cbWebUid);
    cbWebUid->setChecked(!partnerform::FieldText(MainDataSource, "WEB_UID").trimmed().isEmpty());
}

// Opens the account dialog. Creating an account needs a natural person, but an account that exists
// can be opened whatever the type is; the dialog is told which case it is through privatePerson.
// The check box is read again afterwards, as the dialog may have changed WEB_UID.
void TfmPartnerCardBase::WebUidClick()
{
    if (!Switches.WebAccounts) return;
    const bool noAccount = partnerform::FieldText(MainDataSource, "WEB_UID").trimmed().isEmpty();
    const bool privatePerson = partnerform::IsPrivatePerson(dbrgrPartnTyyp);
    if (noAccount && !privatePerson)
        throw EAppError(QStringLiteral("Veebilehe kasutajakonto saab olla ainult eraisikul"));
    TdlgPartWebUidPw::Execute(this, *MainDataSource, privatePerson);
    refreshWebUid();
}

// Qt has already toggled the box when this runs. Setting it from WEB_UID again undoes that, so the
// box works as an indicator and a click on it changes nothing.
void TfmPartnerCardBase::cbWebUidClick()
{
    refreshWebUid();
}

// --- TfmPartner ------------------------------------------------------------------------------

TfmPartner::TfmPartner(QWidget *owner)
    : TfmPartner(owner, &registers::PartnerMasterData().Partners->quPartner)
{
}

// The order matters. The builder binds controls to MainDataSource, connectControls() observes
// m_otseKorr, and construct() reads Switches, so these three are set before build().
// FitIntoScreen() comes last because it measures the captions and the hidden rows as they finally
// are.
TfmPartner::TfmPartner(QWidget *owner, db::DataSet *partners)
    : TfmPartnerCardBase(owner)
{
    MainDataSource = partners;
    m_otseKorr = &registers::PartnerMasterData().PartnerBanking->quPartOtseKorr;
    Switches = partnerform::ReadSwitches();
    build();
    construct();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    partnerform::FitIntoScreen(*this);
}

TfmPartner::~TfmPartner()
{
    // The direct debit set is observed apart from the card's own dataset, which the base class
    // lets go of in its destructor.
    if (!m_debitsLife.expired()) m_otseKorr->removeObserver(m_debitsObserver);
}

// Every part continues the rows where the one before stopped, so the order of the calls is the
// order on the card. connectControls() is last, since it uses controls of all the parts.
void TfmPartner::build()
{
    BeginCard("fmPartner", 3);
    partnerform::TFormBuilder b(this, MainDataSource);
    QWidget *p = Panel1;
    // --- head
    BuildHead(b, p, { "Nimi:", "Reg.nr:", "Postiaadress:" });
    dbedREGNR->setToolTip(_(QStringLiteral("Registrikood / Füüsilise isiku korral isikukood")));
    buildTermsAndClasses(b, p);
    buildOtherFields(b, p);
    buildRolesAndGroups(b, p);
    buildListButtons(b);
    connectControls();
}

// The terms and the classification.
void TfmPartner::buildTermsAndClasses(partnerform::TFormBuilder &b, QWidget *p)
{
    // The lists of the four boxes are queries of the shared partners module, opened by lookup()
    // when the first card needs them. FormShow() reloads the boxes, so a later show takes in what
    // the lists hold by then.
    TdmLaduMainData &md = registers::PartnerMasterData();
    dblcbDEF_MAKSE_T_ID
        = b.lookup(p, "dblcbDEF_MAKSE_T_ID", md.Partners->quMaksTingimusLu, "MAKSE_T_ID", "DEF_MAKSE_T_ID");
    Line(b.label(p, "Maksetingimus:", dblcbDEF_MAKSE_T_ID), dblcbDEF_MAKSE_T_ID);
    dblcbDEF_TARNE_T_ID
        = b.lookup(p, "dblcbDEF_TARNE_T_ID", md.Partners->quTarneTingimusLU, "TARNE_T_ID", "DEF_TARNE_T_ID");
    Line(b.label(p, "Tarnetingimus:", dblcbDEF_TARNE_T_ID), dblcbDEF_TARNE_T_ID);
    dblcbDEF_HK_ID = b.lookup(p, "dblcbDEF_HK_ID", md.Partners->quHinnakiriLU, "HK_ID", "DEF_HK_ID");
    dblcbDEF_HK_ID->view()->setMinimumWidth(300);
    Line(b.label(p, "Hinnakiri:", dblcbDEF_HK_ID), dblcbDEF_HK_ID);
    dblcbAGENT_ID = b.lookup(p, "dblcbAGENT_ID", md.Partners->quAgentLU, "PART_ID", "AGENT_ID");
    Line(b.label(p, "Agent:", dblcbAGENT_ID), dblcbAGENT_ID);

    // --- classification
    edPART_GRUPP = b.edit<TDBEditBtn>(p, "edPART_GRUPP", "PART_G_KOOD");
    dbedPART_G_NIMI = b.edit<TDBEdit>(p, "dbedPART_G_NIMI", "PART_G_NIMI");
    Line(b.label(p, "Grupp:", edPART_GRUPP), edPART_GRUPP, dbedPART_G_NIMI);
    edPART_SUB = b.edit<TDBEditBtn>(p, "edPART_SUB", "PART_SUB_KOOD");
    dbedPART_SUB_NIMI = b.edit<TDBEdit>(p, "dbedPART_SUB_NIMI", "PART_SUB_NIMI");
    Line(b.label(p, "Allgrupp:", edPART_SUB), edPART_SUB, dbedPART_SUB_NIMI);
    // The activity code stands where the credit limit would: a company has
    // one of them on the form.
    const int switchedRow = m_row++;
    edVOLA_SEIS = b.edit<TDBEditBtn>(p, "edVOLA_SEIS", "VOLA_SEIS_KOOD");
    dbedVOLA_SEIS_NIMI = b.edit<TDBEdit>(p, "dbedVOLA_SEIS_NIMI", "VOLA_SEIS_NIMI");
    Line(b.label(p, "Võla seisund:", edVOLA_SEIS), edVOLA_SEIS, dbedVOLA_SEIS_NIMI);
    dbedEMTAK_KOOD = b.edit<TDBEditBtn>(p, "dbedEMTAK_KOOD", "EMTAK_KOOD");
    dbedEMTAK_NIMI = b.edit<TDBEdit>(p, "dbedEMTAK_NIMI", "EMTAK_NIMI");
    lblEMTAK = b.label(p, "EMTAK:", dbedEMTAK_KOOD, "lblEMTAK");
    dbedKRED_LIM = b.edit<TDBEdit>(p, "dbedKRED_LIM", "KRED_LIM");
    lblKRED_LIM = b.label(p, "Krediidilimiit:", dbedKRED_LIM, "lblKRED_LIM");
    // Both sets of controls are put in the row set aside in switchedRow. After the 12 head rows,
    // the four boxes and the two group lines this is row 18, and the debt state stands in 19. The
    // controls overlap in the grid, so construct() must hide one set: Leasing shows EMTAK, no
    // leasing shows the credit limit.
    m_left->addWidget(lblEMTAK, switchedRow, 0);
    m_left->addWidget(dbedEMTAK_KOOD, switchedRow, 1);
    m_left->addWidget(dbedEMTAK_NIMI, switchedRow, 2, 1, 2);
    m_left->addWidget(lblKRED_LIM, switchedRow, 0);
    m_left->addWidget(dbedKRED_LIM, switchedRow, 1);
    // The names beside the codes are for reading: a choice is made through the code, and a
    // read-only edit is also left out by MarkRequiredCaptions().
    for (TDBEdit *name : { dbedPART_G_NIMI, dbedPART_SUB_NIMI, dbedVOLA_SEIS_NIMI, dbedEMTAK_NIMI })
        name->setReadOnlyLink(true);
    dbedSoodustus = b.edit<TDBEditBtn>(p, "dbedSoodustus", "DEF_SOODUSTUS");
    dbedSoodustus->setReadOnlyLink(true);
    dbedSoodustus->setToolTip(
        _(QStringLiteral("Nupp avab partneri lepingute soodustused, mis muudavad partneri "
                         "kehtivat üldist soodustust")));
    Line(b.label(p, "Soodustus %:", dbedSoodustus), dbedSoodustus);
}

// The reference numbers, the language, the switches and the comment.
void TfmPartner::buildOtherFields(partnerform::TFormBuilder &b, QWidget *p)
{
    dbedVIITENUMBER = b.edit<TDBEdit>(p, "dbedVIITENUMBER", "VIITENUMBER");
    // The number is not typed on this card; it comes from btGenereeriViiteNrClick().
    dbedVIITENUMBER->setReadOnlyLink(true);
    btGenereeriViiteNr = b.button(p, "btGenereeriViiteNr", "Genereeri");
    Line(b.label(p, "Viitenr:", dbedVIITENUMBER), dbedVIITENUMBER, btGenereeriViiteNr);
    dbedOSTU_VIIDE = b.edit<TDBEdit>(p, "dbedOSTU_VIIDE", "OSTU_VIIDE");
    Line(b.label(p, "Ostuviide:", dbedOSTU_VIIDE), dbedOSTU_VIIDE);
    dbrgKASUTA_TEIST_KEELT = b.radio(
        p, "dbrgKASUTA_TEIST_KEELT", "Keel:", { "Põhikeel", "Keel 2", "Keel 3" }, {}, "KASUTA_TEIST_KEELT");
    // Span 4 is the caption column and the three control columns of this card, so the group takes
    // the whole width of the left side. Rows placed without Line() must move m_row on themselves.
    m_left->addWidget(dbrgKASUTA_TEIST_KEELT, m_row++, 0, 1, 4);
    dbcbKM_VABASTUS_TOEND = b.check(p, "dbcbKM_VABASTUS_TOEND", "KM.vab.t", "KM_VABASTUS_TOEND");
    dbcbKM_VABASTUS_TOEND->setToolTip(_(QStringLiteral("Käibemaksuvabastustõend")));
    m_left->addWidget(dbcbKM_VABASTUS_TOEND, m_row++, 0, 1, 2);
    dbcbTELL_ETTEMAKSUTEADE
        = b.check(p, "dbcbTELL_ETTEMAKSUTEADE", "Soovib tellimusele ettemaksuteadet", "TELL_ETTEMAKSUTEADE");
    m_left->addWidget(dbcbTELL_ETTEMAKSUTEADE, m_row++, 0, 1, 4);
    dbmKOMMENT = new TDBMemo(p);
    dbmKOMMENT->setObjectName(QStringLiteral("dbmKOMMENT"));
    dbmKOMMENT->setDataSource(MainDataSource, QStringLiteral("KOMMENT"));
    dbmKOMMENT->setMaximumHeight(70);
    Line(b.label(p, "Komment:", dbmKOMMENT), dbmKOMMENT);
}

// The type and roles, the groups of fields.
void TfmPartner::buildRolesAndGroups(partnerform::TFormBuilder &b, QWidget *p)
{
    // The order of the items fixes the meaning of LegalPerson and NaturalPerson, and TfmPartnerFin
    // builds its group in the same order. An item moved or added here would make the checks on
    // ItemIndex() pick the wrong person type.
    dbrgrPartnTyyp = b.radio(p, "dbrgrPartnTyyp", "Tüüp", { "Juriidiline isik", "FIE", "Füüsiline isik" },
        { QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1") }, "ISIKU_TYYP");
    m_right->addWidget(dbrgrPartnTyyp);
    auto *roles = new QVBoxLayout;
    roles->setSpacing(2);
    dbcbKLIENT = b.check(p, "dbcbKLIENT", "Klient", "KLIENT");
    dbcbJAEKLIENT = b.check(p, "dbcbJAEKLIENT", "Jaeklient", "JAEKLIENT");
    dbcbHANKIJA = b.check(p, "dbcbHANKIJA", "Hankija", "HANKIJA");
    // Without retail customers the supplier box takes the retail box's place.
    roles->addWidget(dbcbKLIENT);
    roles->addWidget(dbcbJAEKLIENT);
    roles->addWidget(dbcbHANKIJA);
    m_right->addLayout(roles);
    gbSidevahendid = b.group(p, "gbSidevahendid", "Sidevahendid",
        { { "Tel 1:", &dbedTEL, "TEL" }, { "Tel 2:", &dbedTEL2, "TEL2" },
            { "e-mail:", &dbedE_POST, "E_POST" }, { "Fax:", &dbedFAX, "FAX" } });
    m_right->addWidget(gbSidevahendid);
    gbJuht = b.group(p, "gbJuht", "Juht",
        { { "Eesnimi", &dbedJUHT_NIMI, "JUHT_NIMI" }, { "Perenimi", &dbedJUHT_PERE, "JUHT_PERE" } });
    m_right->addWidget(gbJuht);
    gbRaamatupidaja = b.group(p, "gbRaamatupidaja", "Raamatupidaja",
        { { "Eesnimi", &dbedRAAMV_NIMI, "RAAMV_NIMI" }, { "Perenimi", &dbedRAAMV_PERE, "RAAMV_PERE" } });
    m_right->addWidget(gbRaamatupidaja);
    BuildPersonGroup(b, p);
    m_right->addWidget(gbIsikuAndmed);

    gbArveSaatmine
        = new QGroupBox(_(QStringLiteral("Arve saatmisviisid / sihtaadressid (kui erinevad üldisest)")), p);
    gbArveSaatmine->setObjectName(QStringLiteral("gbArveSaatmine"));
    {
        partnerform::TFormBuilder g(this, MainDataSource);
        auto *grid = new QGridLayout(gbArveSaatmine);
        dbcbARVE_POSTIGA = g.check(gbArveSaatmine, "dbcbARVE_POSTIGA", "Postiga", "ARVE_POSTIGA");
        // The third address of the card. It gets the same splitting button as the two in the head,
        // and becomes read-only with them when AddressSplitMandatory is on.
        dbedARVE_POSTAADR = g.edit<TDBEditBtn>(gbArveSaatmine, "dbedARVE_POSTAADR", "ARVE_POSTAADR");
        dbcbARVE_EPOSTIGA = g.check(gbArveSaatmine, "dbcbARVE_EPOSTIGA", "E-post", "ARVE_EPOSTIGA");
        dbedARVE_EPOST = g.edit<TDBEdit>(gbArveSaatmine, "dbedARVE_EPOST", "ARVE_EPOST");
        dbcbARVE_FAKSIGA = g.check(gbArveSaatmine, "dbcbARVE_FAKSIGA", "Faks", "ARVE_FAKSIGA");
        dbedARVE_FAX = g.edit<TDBEdit>(gbArveSaatmine, "dbedARVE_FAX", "ARVE_FAX");
        dbcbARVE_EARVEGA = g.check(gbArveSaatmine, "dbcbARVE_EARVEGA", "E-arve", "ARVE_EARVEGA");
        grid->addWidget(dbcbARVE_POSTIGA, 0, 0);
        grid->addWidget(dbedARVE_POSTAADR, 0, 1);
        grid->addWidget(dbcbARVE_EPOSTIGA, 1, 0);
        grid->addWidget(dbedARVE_EPOST, 1, 1);
        grid->addWidget(dbcbARVE_FAKSIGA, 2, 0);
        grid->addWidget(dbedARVE_FAX, 2, 1);
        grid->addWidget(dbcbARVE_EARVEGA, 3, 0);
    }
    m_left->addWidget(gbArveSaatmine, m_row++, 0, 1, 4);

    panWebUid = b.webPanel(p, lblWebUid, cbWebUid);
    m_right->addWidget(panWebUid);
    lblPartnerileTeated = new QLabel(_(QStringLiteral("Teated")), p);
    lblPartnerileTeated->setObjectName(QStringLiteral("lblPartnerileTeated"));
    m_right->addWidget(lblPartnerileTeated);
    m_right->addStretch(1);
}

// The buttons of the partner's lists.
void TfmPartner::buildListButtons(partnerform::TFormBuilder &b)
{
    // The base form's button row is expected to be a QHBoxLayout. The counter puts the list
    // buttons before the ones already there, from left to right in the order of the calls below.
    auto *bottom = static_cast<QHBoxLayout *>(panButtons->layout());
    int at = 0;
    const auto listButton
        = [&](QPushButton *&target, const char *name, const char *caption, void (TfmPartner::*handler)()) {
              target = b.button(panButtons, name, caption);
              bottom->insertWidget(at++, target);
              // The slot runs long after this method has returned, so it holds the handler by
              // value; the outer lambda may take everything by reference because it is used here
              // alone.
              connect(target, &QPushButton::clicked, this,
                  [this, handler] { registers::Guarded([this, handler] { (this->*handler)(); }); });
          };
    listButton(btTegevuskohad, "btTegevuskohad", "&Tegevuskohad", &TfmPartner::btTegevuskohadClick);
    listButton(BitBtn3, "BitBtn3", "Kontaktisikud", &TfmPartner::BitBtn3Click);
    listButton(btPangaKontod, "btPangaKontod", "Pangakontod", &TfmPartner::btPangaKontodClick);
    listButton(btOseKorr, "btOseKorr", "Otsekorr.", &TfmPartner::btOseKorrClick);
    btOseKorr->setToolTip(_(QStringLiteral("Otsekorralduslepingud")));
    listButton(btMarkused, "btMarkused", "Märkused", &TfmPartner::btMarkusedClick);
    listButton(btEriHinnad, "btEriHinnad", "Erihinnad", &TfmPartner::btEriHinnadClick);
}

void TfmPartner::connectControls()
{
    connect(btGenereeriViiteNr, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btGenereeriViiteNrClick(); }); });
    // Each edit is captured by value, so the handler gets the address whose button was pressed,
    // not the last one of the loop.
    for (TDBEditBtn *address : { dbedAADR, dbedPOSTAADR, dbedARVE_POSTAADR })
        address->OnBtnClick = [this, address](QObject *) {
            registers::Guarded([this, address] { dbedAADRBtnClick(address); });
        };
    dbedRIIGI_KOOD->OnBtnClick = [this](QObject *) { registers::Guarded([this] { DBEditBtn2BtnClick(); }); };
    // One handler serves the three codes. It passes on the field of the edit that was clicked, and
    // that decides which list opens.
    for (TDBEditBtn *code : { edPART_GRUPP, edPART_SUB, edVOLA_SEIS })
        code->OnBtnClick
            = [this, code](QObject *) { registers::Guarded([this, code] { edPART_GRUPPBtnClick(code); }); };
    dbedEMTAK_KOOD->OnBtnClick
        = [this](QObject *) { registers::Guarded([this] { dbedEMTAK_KOODBtnClick(); }); };
    dbedSoodustus->OnBtnClick
        = [this](QObject *) { registers::Guarded([this] { dbedSoodustusBtnClick(); }); };
    for (TDBLookupComboBox *box :
        { dblcbDEF_MAKSE_T_ID, dblcbDEF_TARNE_T_ID, dblcbDEF_HK_ID, dblcbAGENT_ID }) {
        box->OnDropDown = [this, box](QWidget *) { DBLookupComboBox1DropDown(box); };
        box->OnKeyDown = [this, box](QWidget *, int key, Qt::KeyboardModifiers shift) {
            registers::Guarded([this, box, key, shift] { DBLookupComboBox3KeyDown(box, key, shift); });
        };
    }
    WireTypeAndWeb();
    // Observed from here on, so that the direct debit button follows the set as it is opened,
    // closed or moved to another partner. The token is for the destructor.
    m_debitsLife = m_otseKorr->lifeToken();
    m_debitsObserver = m_otseKorr->addObserver([this](db::DataEvent e, int) {
        if (e != db::DataEvent::RowsAppended) dsPartnOtseKorrDataChange();
    });
}

void TfmPartner::construct()
{
    const TPartnerFormSwitches &s = Switches;
    // The button shows only where a program has installed the window behind it, so a click always
    // has something to call.
    btEriHinnad->setVisible(bool(registers::Links().PartneriEriHinnad));
    btOseKorr->setVisible(s.DirectDebits);
    dbcbTELL_ETTEMAKSUTEADE->setVisible(s.WebShop);
    panWebUid->setVisible(s.WebAccounts);
    lblPartnerileTeated->setVisible(false);
    if (s.AddressSplitMandatory)
        for (TDBEditBtn *address : { dbedAADR, dbedPOSTAADR, dbedARVE_POSTAADR })
            address->setReadOnlyLink(true);
    // The credit limit is shown without leasing and can be filled only when the subledger is in
    // use as well; with leasing the EMTAK controls stand in its place.
    lblKRED_LIM->setVisible(!s.Leasing);
    dbedKRED_LIM->setVisible(!s.Leasing);
    dbedKRED_LIM->setEnabled(!s.Leasing && s.Subledger);
    for (QWidget *w : std::initializer_list<QWidget *> { lblEMTAK, dbedEMTAK_KOOD, dbedEMTAK_NIMI })
        w->setVisible(s.Leasing);
    dbcbJAEKLIENT->setVisible(s.RetailCustomers);
    dsPartnOtseKorrDataChange();
    refreshWebUid();
    partnerform::MarkRequiredCaptions(this);
    // The base's own handler has to go first. With both connected one click would run the plain
    // cancel and the question, and the changes would be dropped before the user had answered.
    disconnect(btCancel, &QPushButton::clicked, this, &TfmDataEditForm::btCancelClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { partnerform::CancelAsking(*this); });
}

// Repeats part of construct(), because the row may be another one by now and because ReadOnlyMode
// is set by the opener after the constructor has returned.
void TfmPartner::FormShow()
{
    for (TDBLookupComboBox *box : { dblcbDEF_MAKSE_T_ID, dblcbDEF_TARNE_T_ID, dblcbDEF_HK_ID, dblcbAGENT_ID })
        box->reloadList();
    // The form as sender marks this as no click of the user: the groups are enabled for the row's
    // type, and the web account check stays out of it.
    dbrgrPartnTyypClick(this);
    dsPartnOtseKorrDataChange();
    refreshWebUid();
    partnerform::MarkRequiredCaptions(this);
}

// The type decides what can be filled in. For index 0, a legal person, the person group is off;
// for 2, a natural person, the manager, the accountant and EMTAK are off; for 1 all are on. With
// no type chosen (-1) only EMTAK is off. A group that holds text stays enabled whatever the type,
// so that old data can still be corrected or cleared.
void TfmPartner::dbrgrPartnTyypClick(QObject *sender)
{
    const int item = dbrgrPartnTyyp->ItemIndex();
    CheckWebAccountOwner(sender, item);
    const bool natural = item == partnerform::NaturalPerson;
    EnablePersonData(item != partnerform::LegalPerson || partnerform::GroupHasText(gbIsikuAndmed));
    partnerform::EnableGroup(gbJuht, !natural || partnerform::GroupHasText(gbJuht));
    partnerform::EnableGroup(gbRaamatupidaja, !natural || partnerform::GroupHasText(gbRaamatupidaja));
    // isHidden() tells whether construct() hid the field itself. isVisible() would not do, as it
    // is also false for a field whose form is not on the screen yet.
    if (!dbedEMTAK_KOOD->isHidden()) {
        const bool activity = !natural && item >= 0;
        for (QWidget *w : std::initializer_list<QWidget *> { lblEMTAK, dbedEMTAK_KOOD, dbedEMTAK_NIMI })
            w->setEnabled(activity);
    }
}

// Gives the partner a new reference number, for clients only. It sets the field and leaves the
// saving to the card, so a number generated by mistake can still be dropped with the other
// changes.
void TfmPartner::btGenereeriViiteNrClick()
{
    db::DataSet *row = MainDataSource;
    if (!row || !row->Active()) return;
    if (row->FieldByName(QStringLiteral("KLIENT"))->AsInteger() <= 0) {
        ui::messageBox(ui::mtInformation, windowTitle(),
            _(QStringLiteral("Viitenumbreid saab genereerida ainult klientidele !")), ui::mbOK);
        return;
    }
    db::Field *number = row->FieldByName(QStringLiteral("VIITENUMBER"));
    // The question is asked before a number is generated, and only if there is one to lose.
    // Anything but Yes, closing the box included, keeps the old number.
    if (!number->AsString().trimmed().isEmpty()
        && ui::messageBox(ui::mtConfirmation, windowTitle(),
               _(QStringLiteral("Partnerile on juba viitenumber määratud, kas soovite muuta ?")), ui::mbYesNo)
            != ui::mrYes)
        return;
    const QString generated = registers::MainDataModule().Finance->GenerateReferenceNumber();
    // With no number or the same one the row is not put into edit state, so the card does not
    // count as changed.
    if (generated.isEmpty() || generated == number->AsString()) return;
    if (!row->Editing()) row->Edit();
    number->setAsString(generated);
}

void TfmPartner::DBEditBtn2BtnClick()
{
    partnerform::LookupWithChoice(dbedRIIGI_KOOD->Field(), transaction());
}

void TfmPartner::edPART_GRUPPBtnClick(TDBEditBtn *sender)
{
    if (sender) partnerform::LookupWithChoice(sender->Field(), transaction());
}

void TfmPartner::dbedEMTAK_KOODBtnClick()
{
    partnerform::LookupWithChoice(dbedEMTAK_KOOD->Field(), transaction());
}

void TfmPartner::dbedSoodustusBtnClick()
{
    ShowListForm([] { return new TfmPartLepSoodustList(); }, transaction(), true, ReadOnlyMode, true, true);
}

void TfmPartner::DBLookupComboBox1DropDown(TDBLookupComboBox *sender)
{
    // Called as the list drops down, so the number of rows is fitted to what the box holds at that
    // moment.
    FitLookupDropDownRows(sender);
}

bool TfmPartner::DBLookupComboBox3KeyDown(TDBLookupComboBox *sender, int key, Qt::KeyboardModifiers shift)
{
    return partnerform::LookupKeyDown(*this, sender, key, shift);
}

void TfmPartner::btTegevuskohadClick()
{
    ShowListForm([] { return new TfmPartneriKohadList(); }, transaction(), true, ReadOnlyMode, true, true);
}

void TfmPartner::BitBtn3Click()
{
    // The contact set is shared like the account set in ShowBankAccounts(). The card may have been
    // opened over a dataset other than the one the set follows, so this card's dataset is made its
    // master while the list is open, and the found one is put back after it.
    db::Query &contacts = registers::PartnerMasterData().PartnerContacts->quPartKont;
    db::DataSet *found = contacts.master();
    contacts.setMaster(MainDataSource);
    ShowListForm(
        [] { return new TfmPartneriKontaktidList(); }, transaction(), true, ReadOnlyMode, true, true);
    contacts.setMaster(found);
}

void TfmPartner::btPangaKontodClick()
{
    partnerform::ShowBankAccounts(MainDataSource, transaction(), ReadOnlyMode);
}

void TfmPartner::btMarkusedClick()
{
    ShowListForm([] { return new TfmPartnerNotesList(); }, transaction(), true, ReadOnlyMode, true, true);
}

void TfmPartner::btEriHinnadClick()
{
    registers::Require(registers::Links().PartneriEriHinnad, "Erihinnad")(transaction(), ReadOnlyMode);
}

void TfmPartner::btOseKorrClick()
{
    // The list is opened for looking. The chosen contract ends in these two locals, which are not
    // read, so a choice changes nothing on the card.
    QString code, name;
    registers::Require(registers::Links().LihtValikuList, "Valikute nimekiri")(
        _(QStringLiteral("Partneri otsekorralduslepingud")), *m_otseKorr, QStringLiteral("VIITENUMBER"),
        QStringLiteral("LEPING_NIMI"), QStringLiteral("PARTN_OK_LEPINGUD"), QString(), nullptr, nullptr, code,
        name);
}

void TfmPartner::dsPartnOtseKorrDataChange()
{
    // A closed set is asked no further and gives a disabled button, the same as an open set
    // without contracts.
    btOseKorr->setEnabled(m_otseKorr->Active() && !m_otseKorr->IsEmpty());
}

void TfmPartner::MainDataSourceDataChange()
{
    // The boxes show the name that belongs to a key, so after a change of row or field each looks
    // its key up anew. The web check box is refreshed only where its panel is in use.
    for (TDBLookupComboBox *box : { dblcbDEF_MAKSE_T_ID, dblcbDEF_TARNE_T_ID, dblcbDEF_HK_ID, dblcbAGENT_ID })
        box->showKey();
    if (Switches.WebAccounts) refreshWebUid();
}

void TfmPartner::lblPartnerileTeatedClick()
{
}

// --- TfmPartnerFin ---------------------------------------------------------------------------

TfmPartnerFin::TfmPartnerFin(QWidget *owner)
    : TfmPartnerCardBase(owner)
{
    MainDataSource = &registers::PartnerMasterData().Partners->quPartnFin;
    // The payroll exception below has to come after this line, which fills all switches, and
    // before construct(), which hides the panel by them. With WebAccounts off, WebUidClick() and
    // CheckWebAccountOwner() do nothing either.
    Switches = partnerform::ReadSwitches();
    // Whatever the company's database holds, this build keeps no web
    // accounts on this card.
    if (registers::PayrollPartnerForms()) Switches.WebAccounts = false;
    build();
    construct();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    partnerform::FitIntoScreen(*this);
}

TfmPartnerFin::~TfmPartnerFin() = default;

void TfmPartnerFin::build()
{
    // Two control columns instead of the three of TfmPartner, so a control alone spans columns 1
    // and 2.
    BeginCard("fmPartnerFin", 2);
    TdmLaduMainData &md = registers::PartnerMasterData();
    partnerform::TFormBuilder b(this, MainDataSource);
    QWidget *p = Panel1;

    BuildHead(b, p, { "&Nimi:", "Reg.nr / Isikukood:", "Postiaadr:" });
    dbedTEL = b.edit<TDBEdit>(p, "dbedTEL", "TEL");
    Line(b.label(p, "Tel 1:", dbedTEL), dbedTEL);
    dbedTEL2 = b.edit<TDBEdit>(p, "dbedTEL2", "TEL2");
    Line(b.label(p, "Tel 2:", dbedTEL2), dbedTEL2);
    dbedE_POST = b.edit<TDBEdit>(p, "dbedE_POST", "E_POST");
    Line(b.label(p, "E-post:", dbedE_POST), dbedE_POST);
    dbedFAX = b.edit<TDBEdit>(p, "dbedFAX", "FAX");
    Line(b.label(p, "Faks:", dbedFAX), dbedFAX);
    dbedWWW = b.edit<TDBEdit>(p, "dbedWWW", "WWW");
    Line(b.label(p, "www:", dbedWWW), dbedWWW);
    dbedVIITENUMBER = b.edit<TDBEdit>(p, "dbedVIITENUMBER", "VIITENUMBER");
    dbedVIITENUMBER->setReadOnlyLink(true);
    Line(b.label(p, "Viitenr:", dbedVIITENUMBER), dbedVIITENUMBER);
    dbedOSTU_VIIDE = b.edit<TDBEdit>(p, "dbedOSTU_VIIDE", "OSTU_VIIDE");
    Line(b.label(p, "Ostuviide:", dbedOSTU_VIIDE), dbedOSTU_VIIDE);
    dblcbAGENT_ID = b.lookup(p, "dblcbAGENT_ID", md.Partners->quAgentLU, "PART_ID", "AGENT_ID");
    lblAGENT_ID = b.label(p, "Agent:", dblcbAGENT_ID, "lblAGENT_ID");
    Line(lblAGENT_ID, dblcbAGENT_ID);
    // The activity code stands where the transaction partner would: a
    // company has one of them on the form.
    dbedR_TEH_PART_KOOD = b.edit<TDBEditBtn>(p, "dbedR_TEH_PART_KOOD", "R_TEH_PART_KOOD");
    // Here the two take rows of their own instead of sharing one cell as on TfmPartner, and each
    // has its own switch in construct(): StateChart for this one, Leasing for EMTAK.
    lblR_TEH_PART_KOOD = b.label(p, "Riiigi rmtp.tehingupartner:", dbedR_TEH_PART_KOOD, "lblR_TEH_PART_KOOD");
    Line(lblR_TEH_PART_KOOD, dbedR_TEH_PART_KOOD);
    dbedEMTAK_KOOD = b.edit<TDBEditBtn>(p, "dbedEMTAK_KOOD", "EMTAK_KOOD");
    dbedEMTAK_NIMI = b.edit<TDBEdit>(p, "dbedEMTAK_NIMI", "EMTAK_NIMI");
    dbedEMTAK_NIMI->setReadOnlyLink(true);
    lblEMTAK = b.label(p, "EMTAK:", dbedEMTAK_KOOD, "lblEMTAK");
    Line(lblEMTAK, dbedEMTAK_KOOD, dbedEMTAK_NIMI);
    dbedPART_ID = b.edit<TDBEdit>(p, "dbedPART_ID", "PART_ID");
    dbedPART_ID->setReadOnlyLink(true);
    Line(b.label(p, "Part.id:", dbedPART_ID), dbedPART_ID);

    dbrgrPartnTyyp = b.radio(p, "dbrgrPartnTyyp", "Tüüp", { "Juriidil.isik", "FIE", "Füüsil.isik" },
        { QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("1") }, "ISIKU_TYYP");
    m_right->addWidget(dbrgrPartnTyyp);
    dbcbKLIENT = b.check(p, "dbcbKLIENT", "Klient", "KLIENT");
    dbcbJAEKLIENT = b.check(p, "dbcbJAEKLIENT", "Jaeklient", "JAEKLIENT");
    dbcbHANKIJA = b.check(p, "dbcbHANKIJA", "Hankija", "HANKIJA");
    for (QWidget *w : std::initializer_list<QWidget *> { dbcbKLIENT, dbcbJAEKLIENT, dbcbHANKIJA })
        m_right->addWidget(w);
    BuildPersonGroup(b, p);
    m_right->addWidget(gbIsikuAndmed);
    dbrgKASUTA_TEIST_KEELT = b.radio(
        p, "dbrgKASUTA_TEIST_KEELT", "Keel:", { "Põhikeel", "Keel 2", "Keel 3" }, {}, "KASUTA_TEIST_KEELT");
    m_right->addWidget(dbrgKASUTA_TEIST_KEELT);
    dbcbKM_VABASTUS_TOEND
        = b.check(p, "dbcbKM_VABASTUS_TOEND", "Käibemaksuvabastustõend", "KM_VABASTUS_TOEND");
    m_right->addWidget(dbcbKM_VABASTUS_TOEND);
    panWebUid = b.webPanel(p, lblWebUid, cbWebUid);
    m_right->addWidget(panWebUid);
    m_right->addStretch(1);

    // Inserted at 0 and 1, so these buttons stand before those of the base form; the layout is
    // expected to be a QHBoxLayout here too.
    auto *bottom = static_cast<QHBoxLayout *>(panButtons->layout());
    btPangaKontod = b.button(panButtons, "btPangaKontod", "&Pangakontod");
    btPartneriKontaktid = b.button(panButtons, "btPartneriKontaktid", "Kontaktisikud");
    bottom->insertWidget(0, btPangaKontod);
    bottom->insertWidget(1, btPartneriKontaktid);
    connect(btPangaKontod, &QPushButton::clicked, this,
        [this] { registers::Guarded([this] { btPangaKontodClick(); }); });
    connect(btPartneriKontaktid, &QPushButton::clicked, this, [this] { btPartneriKontaktidClick(); });

    for (TDBEditBtn *address : { dbedAADR, dbedPOSTAADR })
        address->OnBtnClick = [this, address](QObject *) {
            registers::Guarded([this, address] { dbedAADRBtnClick(address); });
        };
    // The country, the transaction partner and the activity code share a handler, which works on
    // the field of the edit it is given.
    for (TDBEditBtn *code : { dbedRIIGI_KOOD, dbedR_TEH_PART_KOOD, dbedEMTAK_KOOD })
        code->OnBtnClick
            = [this, code](QObject *) { registers::Guarded([this, code] { DBEditBtn2BtnClick(code); }); };
    dblcbAGENT_ID->OnDropDown = [this](QWidget *) { dblcbAGENT_IDDropDown(); };
    dblcbAGENT_ID->OnKeyDown = [this](QWidget *, int key, Qt::KeyboardModifiers shift) {
        registers::Guarded([this, key, shift] { dblcbAGENT_IDKeyDown(key, shift); });
    };
    WireTypeAndWeb();
}

void TfmPartnerFin::construct()
{
    const TPartnerFormSwitches &s = Switches;
    lblR_TEH_PART_KOOD->setVisible(s.StateChart);
    dbedR_TEH_PART_KOOD->setVisible(s.StateChart);
    if (s.AddressSplitMandatory)
        for (TDBEditBtn *address : { dbedAADR, dbedPOSTAADR })
            address->setReadOnlyLink(true);
    // An agent is of use with any one of the three, so the box is hidden only when the company has
    // no warehouse, no services and no contracts.
    const bool agents = s.Warehouse || s.Services || s.Leasing;
    lblAGENT_ID->setVisible(agents);
    dblcbAGENT_ID->setVisible(agents);
    dbcbJAEKLIENT->setVisible(s.RetailCustomers);
    for (QWidget *w : std::initializer_list<QWidget *> { lblEMTAK, dbedEMTAK_KOOD, dbedEMTAK_NIMI })
        w->setVisible(s.Leasing);
    panWebUid->setVisible(s.WebAccounts);
    btPartneriKontaktid->setVisible(false);
    btPartneriKontaktid->setEnabled(false);
    refreshWebUid();
    partnerform::MarkRequiredCaptions(this);
    // As on TfmPartner, the base's cancel is disconnected so that a click asks first and does not
    // also cancel at once.
    disconnect(btCancel, &QPushButton::clicked, this, &TfmDataEditForm::btCancelClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { partnerform::CancelAsking(*this); });
}

void TfmPartnerFin::FormShow()
{
    dblcbAGENT_ID->reloadList();
    // Passing the form and not the radio group keeps the web account check out, as this is no
    // click.
    dbrgrPartnTyypClick(this);
    refreshWebUid();
    partnerform::MarkRequiredCaptions(this);
}

void TfmPartnerFin::dbrgrPartnTyypClick(QObject *sender)
{
    const int item = dbrgrPartnTyyp->ItemIndex();
    CheckWebAccountOwner(sender, item);
    // The person group is off for a legal person unless it holds text. EMTAK, where shown, is on
    // for a legal person and a FIE, and off for a natural person or when no type is chosen.
    EnablePersonData(item != partnerform::LegalPerson || partnerform::GroupHasText(gbIsikuAndmed));
    if (!dbedEMTAK_KOOD->isHidden()) {
        const bool activity = item != partnerform::NaturalPerson && item >= 0;
        for (QWidget *w : std::initializer_list<QWidget *> { lblEMTAK, dbedEMTAK_KOOD, dbedEMTAK_NIMI })
            w->setEnabled(activity);
    }
}

void TfmPartnerFin::DBEditBtn2BtnClick(TDBEditBtn *sender)
{
    if (sender) partnerform::LookupWithChoice(sender->Field(), transaction());
}

void TfmPartnerFin::dblcbAGENT_IDDropDown()
{
    FitLookupDropDownRows(dblcbAGENT_ID);
}

bool TfmPartnerFin::dblcbAGENT_IDKeyDown(int key, Qt::KeyboardModifiers shift)
{
    return partnerform::LookupKeyDown(*this, dblcbAGENT_ID, key, shift);
}

void TfmPartnerFin::btPangaKontodClick()
{
    db::DataSet *row = MainDataSource;
    // A sub-account without a partner becomes one when its first account is
    // added: the row must be editable for that.
    if (row->Active() && row->State() == db::DataSetState::Browse
        && row->FieldByName(QStringLiteral("PART_ID"))->IsNull())
        row->Edit();
    // The card's own dataset becomes the master of the account list, so the row put into edit
    // above is the one the list works under. A row already being edited or inserted is passed on
    // as it is.
    partnerform::ShowBankAccounts(row, transaction(), ReadOnlyMode);
}

void TfmPartnerFin::btPartneriKontaktidClick()
{
}

void TfmPartnerFin::MainDataSourceDataChange()
{
    dblcbAGENT_ID->showKey();
    if (Switches.WebAccounts) refreshWebUid();
}

// --- the links -------------------------------------------------------------------------------

namespace registers
{

// Run once before the windows are used: the address button of both cards, for one, goes through
// ParseAddressField, which is set here. The functions capture nothing, so they stay valid for as
// long as the links keep them.
void InstallPartnerWindows()
{
    TRegisterLinks &links = Links();
    links.PartnerEdit = [](QWidget *list, db::DataSet &partners, int readOnly) {
        TfmPartner form(list, &partners);
        // Set before the form is shown, so FormShow() and the lists opened from the card see it.
        // The result is true for mrOk alone; any other way of closing reports false to the list.
        form.ReadOnlyMode = readOnly;
        return ui::execModal(&form) == ui::mrOk;
    };
    links.PartnerNotesList = [](db::Transaction *transaction, int readOnly) {
        ShowListForm([] { return new TfmPartnerNotesList(); }, transaction, true, readOnly, true, true);
    };
    links.ParseAddressField
        = [](db::Field &addressField, const QString &text, bool splitAtOnceEE, bool splitAtOnce) {
              TdlgAddressSplit parser;
              // The field is bound before Parse(), which gets the text from the edit apart from
              // it, as the two may differ while the user is typing.
              parser.BindFields(addressField);
              parser.Parse(text, splitAtOnceEE, 0, splitAtOnce);
          };

    // The partners module asks for its choices through these, whichever
    // master data module the program makes.
    TPartnersModule::TChoosers &choosers = TPartnersModule::InstalledChoosers();
    choosers.ChooseRelatedPartner
        = [](db::DataSet &related, const QString &title, bool allButton, bool okOpens) {
              std::unique_ptr<TfmLihtValikuList> list;
              if (allButton) {
                  // The pointer of the derived class is kept for setting btAll, because the owning
                  // pointer below has the type of the plain list. Ownership passes on with
                  // reset(), and the caller gets the modal result to tell the choices apart.
                  auto *oneOrAll = new TfmValikuListYksKoik(QApplication::activeWindow(), &related, title,
                      QStringLiteral("PART_ID"), QStringLiteral("PART_NIMI"), QString(), false, QString());
                  oneOrAll->btAll->setText(_(QStringLiteral("Ava kõik")));
                  list.reset(oneOrAll);
              } else {
                  list.reset(new TfmLihtValikuList(QApplication::activeWindow(), &related, title,
                      QStringLiteral("PART_ID"), QStringLiteral("PART_NIMI"), QString(), false, QString()));
              }
              if (okOpens) list->btOk->setText(_(QStringLiteral("Ava")));
              return ui::execModal(list.get());
          };
    // The finance partner list, read-only over the partner lookup set: the
    // calling list still stands on the partner being deleted.
    choosers.ChooseReplacingPartner
        = [](const QString &title, db::Transaction &transaction, bool contactMode) {
              db::Query &lookup = PartnerMasterData().Partners->quPartnerLU;
              // Declared before the list, so it runs after the list is destroyed: the lookup set
              // is not closed under a list that still reads from it. An error on closing is
              // swallowed, because an exception leaving a destructor would end the program.
              const auto closeLookup = rtl::onScopeExit([&lookup] {
                  try {
                      lookup.Close();
                  } catch (...) {
                  }
              });
              std::unique_ptr<TfmPartnListFin> list(
                  TfmListBaas::NewList<TfmPartnListFin>(nullptr, &transaction, 1, &lookup));
              // The modes and the title are set before RunQuery(), so the first rows fetched
              // already fit them.
              list->SetSearchMode(true);
              if (contactMode) list->SetContactPersonMode(true);
              list->setWindowTitle(title);
              list->RunQuery(false);
              // An empty string means that nobody was chosen, so the caller needs no separate
              // result. A chosen code comes back without the spaces around it.
              if (ui::execModal(list.get()) != ui::mrOk) return QString();
              return list->ResultCode.trimmed();
          };
}

namespace
{
// A static inside a function is initialised at its first use, so the flag can be set from any
// other start-up code without depending on the order of initialisation. It is off until set.
bool &payrollPartnerForms()
{
    static bool on = false;
    return on;
}
} // namespace

// To be called before a card is made: ReadSwitches() and the constructor of TfmPartnerFin read the
// flag once, and cards already open keep the switches they have.
void SetPayrollPartnerForms(bool on)
{
    payrollPartnerForms() = on;
}

bool PayrollPartnerForms()
{
    return payrollPartnerForms();
}

} // namespace registers
