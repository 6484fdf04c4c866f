/*
 * Lets the user set, per line or per total, how much of the unpaid pay to settle now, and turns
 * those amounts into pay orders. The composer m_koostaja holds the state: Taida() fills its Read
 * lines, the table model reads them in place, and a typed cell goes back through SeaMaksame().
 * TaidaVaheTabel() ties this together, so a refill has to go through it to keep caption, grid and
 * buttons in step. btGoClick() checks that something is to be paid, asks for the dates when new
 * orders are made, runs Koosta() and then informs the order list. With an OrderHeadId above 0 the
 * same window adds the sums to that one order instead and closes afterwards.
 */
#include "payroll/orderwin/tuletapalgaorderid.h"

#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "payroll/orderwin/orderwin.h"
#include "payroll/paycardwin/paycardwin.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/ui/uiservice.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor, so it is null while no such window exists.
TfmTuletaPalgaOrderid *TfmTuletaPalgaOrderid::Instance = nullptr;

namespace orderwin
{

// The lines as the grid shows them; only the amount to pay is edited.
class TVaheTabelModel : public QAbstractTableModel
{
public:
    // The model keeps a reference to the composer and copies no lines, so the composer has to
    // outlive any reading through the model, and a change in Read has to be announced by reset()
    // or dataChanged.
    TVaheTabelModel(TPalgaOrderideKoostaja &k, QObject *parent)
        : QAbstractTableModel(parent)
        , m_k(k)
    {
    }
    // The order carries meaning. headerData() uses the value as an index into its captions, and
    // data() right-aligns everything from Arvestatud on, so a new text column belongs before
    // Arvestatud and a new amount column after it. Veerge stays last, because its value, 8 here,
    // is the number of columns.
    enum { Val, Isik, Tasuliik, Periood, Arvestatud, Makstud, Maksmata, Maksame, Veerge };
    int rowCount(const QModelIndex &parent = {}) const override
    {
        // A table has no child rows, so a valid parent gets 0, as Qt expects of flat models.
        return parent.isValid() ? 0 : int(m_k.Read.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : Veerge; }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
        // The captions are kept untranslated and go through _() at each call; their order must
        // match the column enum.
        static const char *const captions[]
            = { "Valuuta", "Isik", "Tasuliik", "Periood", "Arvestatud", "Makstud", "Maksmata", "Maksame" };
        return _(QString::fromUtf8(captions[section]));
    }
    // Shown as every grid of the program shows money; edited without the
    // thousands apart, as it is typed.
    static QString raha(int role, double x)
    {
        return role == Qt::EditRole ? QLocale(QLocale::Estonian).toString(x, 'f', 2) : FloatToText(x);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Past this check the row is used as an index into Read without a further range test, so
        // the view must not hold indexes from before a refill.
        if (!index.isValid()) return {};
        const TVaheRida &r = m_k.Read[index.row()];
        if (role == Qt::TextAlignmentRole && index.column() >= Arvestatud)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // Lines of a type other than Summa are totals and stand out in bold.
        if (role == Qt::FontRole && r.tyyp != Summa) {
            QFont font;
            font.setBold(true);
            return font;
        }
        if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
        switch (index.column()) {
        case Val:
            return r.valKood;
        case Isik:
            // A person's total line leaves the name out.
            return r.tyyp == IsikKokku ? QString() : r.isikNimi;
        case Tasuliik:
            return r.alusNimi.isEmpty() ? r.tasuliigiNimi
                                        : r.tasuliigiNimi + QStringLiteral(": ") + r.alusNimi;
        case Periood:
            // Only a single sum has a period of its own; totals, and sums without a valid start
            // date, show an empty cell.
            if (r.tyyp != Summa || !r.perAlgus.isValid()) return QString();
            return r.perAlgus.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('-')
                + r.perLopp.toString(QStringLiteral("dd.MM.yyyy"));
        case Arvestatud:
            return raha(role, r.arvestatud);
        case Makstud:
            return raha(role, r.makstud);
        case Maksmata:
            // What would still be unpaid after this payment: with a remainder of 500 and 200
            // entered under Maksame the cell shows 300, and it moves with each accepted amount.
            return raha(role, r.jaak() - r.maksameVaart());
        case Maksame:
            // No value means nothing has been entered yet, which is shown as an empty cell and so
            // differs from an entered zero.
            return r.maksame.has_value() ? raha(role, *r.maksame) : QString();
        }
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // Totals are editable too, since the test looks at the column alone; SeaMaksame() receives
        // the row and deals with the kind of line.
        if (index.column() == Maksame) f |= Qt::ItemIsEditable;
        return f;
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.column() != Maksame) return false;
        // A text that is no amount leaves the line as it was, without a word.
        if (!m_k.SeaMaksame(index.row(), value.toString())) return false;
        // One amount can change other lines, a total its sums and a sum its totals, so the whole
        // grid is announced as changed and not just the edited cell.
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, Veerge - 1));
        return true;
    }
    // Called after the composer has already replaced Read. Nothing happens between the two calls;
    // they make the views drop their old indexes and read the row count again. Keep it directly
    // after Taida(), or a view could ask for rows that are gone.
    void reset()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TPalgaOrderideKoostaja &m_k;
};

} // namespace orderwin

namespace
{

// The amount cell offers the two words besides a number. Enter, or a word
// chosen from the list, takes the cell's text at once: the amount and the
// totals it moves are there before the user goes on.
class TMaksameDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class makes the editor for the value's type. Amounts are handed out as text, so it
    // is a line edit, which then gets the word list; another kind of editor would be returned as
    // it is.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            auto *completer = new QCompleter({ _("kõik"), _("ei maksa") }, line);
            completer->setCaseSensitivity(Qt::CaseInsensitive);
            line->setCompleter(completer);
            // With its list open the line gets Enter past the grid's filter.
            connect(line, &QLineEdit::returnPressed, line, [this, line] { take(line); });
            // A word clicked in the list: the list fills the line after this
            // signal, so the text is taken once it is there.
            connect(
                completer, qOverload<const QString &>(&QCompleter::activated), line,
                [this, line](const QString &word) {
                    line->setText(word);
                    take(line);
                },
                Qt::QueuedConnection);
        }
        return editor;
    }

protected:
    // Enter is taken here only while the word list is closed; then the event is consumed, so the
    // base class does not commit a second time. With the list open, and for other keys, the usual
    // handling applies.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            auto *line = qobject_cast<QLineEdit *>(object);
            if (line && (key == Qt::Key_Return || key == Qt::Key_Enter)
                && !(line->completer() && line->completer()->popup()->isVisible())) {
                take(line);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Commits first and closes second, because the view reads the text from the editor while it
    // still exists. The signals are not const but the callers are, hence the const_cast.
    void take(QLineEdit *line) const
    {
        // Enter and the list's choice may both come for one editor; the
        // grid takes it once.
        if (line->property("maksameVoetud").toBool()) return;
        // The mark sits on the editor itself, so it disappears with it and the next editor starts
        // unmarked.
        line->setProperty("maksameVoetud", true);
        auto *self = const_cast<TMaksameDelegate *>(this);
        emit self->commitData(line);
        emit self->closeEditor(line, QAbstractItemDelegate::NoHint);
    }
};

// Surrounding spaces are dropped before parsing. Parsing can raise an EAppError, which btOkClick()
// turns into a message.
QDate dateOf(const QLineEdit *edit)
{
    return TdmTooPalkFirma::TextToDate(edit->text().trimmed());
}

} // namespace

// A date that is not valid leaves its edit empty. btGoClick() passes today as the document date
// and nothing for the other two, so the user has to type the payment date.
TdlgPalgaOrdGenParams::TdlgPalgaOrdGenParams(
    QWidget *owner, const QDate &dok, const QDate &makse, const QDate &maksta)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgPalgaOrdGenParams"));
    setWindowTitle(_("Koosta palgaorderid"));
    auto *grid = new QGridLayout(this);
    // Creates one labelled edit, stores it in the given member and places it in the given grid
    // row. Rows 0 to 2 are used this way and the buttons take row 3, so a further date has to move
    // the buttons down.
    const auto edit = [&](QLineEdit *&e, const char *name, const char *label, const QDate &value, int row) {
        e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        if (value.isValid()) e->setText(value.toString(QStringLiteral("dd.MM.yyyy")));
        auto *l = new QLabel(_(QString::fromUtf8(label)), this);
        l->setBuddy(e);
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
    };
    edit(edDOK_KUUP, "edDOK_KUUP", "Dokumendi kuupäev", dok, 0);
    edit(edMAKSE_KUUP, "edMAKSE_KUUP", "Maksekuupäev", makse, 1);
    edit(edMAKSTA_KUUP, "edMAKSTA_KUUP", "Plaaniline maksekuupäev", maksta, 2);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(_("&OK"), this);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(_("&Loobu"), this);
    cancel->setObjectName(QStringLiteral("btCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // OK goes to the check and not straight to accept(), so that wrong input keeps the dialog
    // open.
    connect(ok, &QPushButton::clicked, this, &TdlgPalgaOrdGenParams::btOkClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows the first error found and stays open, or accepts. The document date and the payment date
// must be filled in; the planned date may be empty here and is left to KontrolliKuupaevi().
void TdlgPalgaOrdGenParams::btOkClick()
{
    QString error;
    if (edDOK_KUUP->text().trimmed().isEmpty())
        error = _(QStringLiteral("Dokumendi kuupäev on kohustuslik!"));
    else if (edMAKSE_KUUP->text().trimmed().isEmpty())
        error = _(QStringLiteral("Maksekuupäev on kohustuslik!"));
    else {
        try {
            // Kuupaevad is written before the dates are checked, so it may hold refused dates
            // after an error. Read it only when exec() returned Accepted.
            Kuupaevad = { dateOf(edDOK_KUUP), dateOf(edMAKSE_KUUP), dateOf(edMAKSTA_KUUP) };
            error = orderwin::KontrolliKuupaevi(Kuupaevad.dok, Kuupaevad.makse, Kuupaevad.maksta);
        } catch (const EAppError &e) {
            error = e.message();
        }
    }
    if (!error.isEmpty()) {
        ui::ShowMessage(error);
        return;
    }
    accept();
}

// The composer is bound to *dmTooPalkFirma, so that data module must exist before the window is
// made. The constructor ends by filling the lines, which needs the grid, the model and the buttons
// to be in place.
TfmTuletaPalgaOrderid::TfmTuletaPalgaOrderid(QWidget *owner, int personId, const QString &personName,
    const QString &currency, int orderHeadId, int orderNr)
    : TfmMDIBaas(owner)
    , m_koostaja(*dmTooPalkFirma)
    , m_personName(personName)
    , m_orderNr(orderNr)
{
    Instance = this;
    setObjectName(QStringLiteral("fmTuletaPalgaOrderid"));
    m_koostaja.IsikId = personId;
    m_koostaja.Valuuta = currency.trimmed();
    // Adding to an existing order is possible only for a given person. With person 0 and order 57
    // the order is dropped, its number is cleared below, and the window makes new orders.
    m_koostaja.OrderHeadId = personId < 1 ? 0 : orderHeadId;
    if (m_koostaja.OrderHeadId == 0) m_orderNr = 0;

    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_model = new orderwin::TVaheTabelModel(m_koostaja, this);
    DBGrid1 = new QTableView(body);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegateForColumn(orderwin::TVaheTabelModel::Maksame, new TMaksameDelegate(DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);
    auto *buttons = new QHBoxLayout;
    // Makes a button, stores it in its member and runs the handler through guarded(). The inner
    // lambda copies the handler pointer, because the click comes long after this constructor has
    // ended.
    const auto button
        = [&](QPushButton *&b, const char *name, const char *text, void (TfmTuletaPalgaOrderid::*handler)()) {
              b = new QPushButton(_(QString::fromUtf8(text)), body);
              b->setObjectName(QLatin1String(name));
              buttons->addWidget(b);
              connect(b, &QPushButton::clicked, this,
                  [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
          };
    button(btAvaIsikuKaart, "btAvaIsikuKaart", "Isik", &TfmTuletaPalgaOrderid::btAvaIsikuKaartClick);
    button(btAvaPalgaAk, "btAvaPalgaAk", "Palga ak", &TfmTuletaPalgaOrderid::btAvaPalgaAkClick);
    buttons->addStretch();
    button(btGo, "btGo", "Koo&sta", &TfmTuletaPalgaOrderid::btGoClick);
    button(btCancel, "btCancel", "Jä&ta", &TfmTuletaPalgaOrderid::btCancelClick);
    layout->addLayout(buttons);
    ClientLayout()->insertWidget(0, body, 1);
    // This must follow setModel(), which gives the view the selection model that is connected
    // here.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this] { updateButtons(); });
    TaidaVaheTabel();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmTuletaPalgaOrderid::~TfmTuletaPalgaOrderid()
{
    if (Instance == this) Instance = nullptr;
}

// Fills everything anew: the window caption, the lines, the current cell and the buttons. For
// order 12 the caption ends in "summade lisamine palgaorderile nr 12"; currency and person appear
// only when they are set.
void TfmTuletaPalgaOrderid::TaidaVaheTabel()
{
    TMyHourGlass wait;
    QString caption = _("Palgaorderite koostamine");
    if (!m_koostaja.Valuuta.isEmpty()) caption += QStringLiteral(": ") + m_koostaja.Valuuta;
    if (m_koostaja.IsikId != 0) caption += QStringLiteral(": ") + m_personName;
    if (m_koostaja.OrderHeadId > 0)
        caption += QStringLiteral(": ")
            + _("summade lisamine palgaorderile nr %d")
                  .replace(QLatin1String("%d"), QString::number(m_orderNr));
    setWindowTitle(caption);
    // When the form sits inside a frame, the frame shows its own title and needs the caption too.
    if (QWidget *frame = FrameWindow(); frame != this) frame->setWindowTitle(caption);
    m_koostaja.Taida();
    // The reset comes after Taida(), since the view reads the new lines from the composer as soon
    // as it is told.
    m_model->reset();
    DBGrid1->resizeColumnsToContents();
    if (m_model->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_model->index(0, orderwin::TVaheTabelModel::Maksame));
    // Called explicitly because a model reset clears the current row without a signal; with an
    // empty list no currentRowChanged would follow either.
    updateButtons();
}

// Wide enough for every column of the lines, unless the user made it
// smaller before.
void TfmTuletaPalgaOrderid::FormCreate()
{
    TfmMDIBaas::FormCreate();
    QWidget *frame = FrameWindow();
    // Applies only to a separate frame in its normal state. A frame 700 by 500 becomes 960 by 500,
    // one 700 by 300 becomes 960 by 460, and one already 960 wide is left alone.
    if (frame != this && WindowStateNormal() && frame->width() < 960)
        frame->resize(960, std::max(frame->height(), 460));
}

void TfmTuletaPalgaOrderid::Refresh()
{
    TaidaVaheTabel();
}

// The line under the cursor, or null when there is none; an index that is not valid has row -1.
// The pointer leads into Read, so do not keep it over a refill.
const orderwin::TVaheRida *TfmTuletaPalgaOrderid::current() const
{
    const int row = DBGrid1->currentIndex().row();
    return row >= 0 && row < m_koostaja.Read.size() ? &m_koostaja.Read[row] : nullptr;
}

void TfmTuletaPalgaOrderid::updateButtons()
{
    btGo->setEnabled(!m_koostaja.Read.isEmpty() && paycardwin::Lugeja() == 0);
    const orderwin::TVaheRida *r = current();
    btAvaIsikuKaart->setEnabled(r && r->ikId != 0);
    // The enabled state of the person button already includes the test of r, so r is not null when
    // akHeadId is read.
    btAvaPalgaAk->setEnabled(btAvaIsikuKaart->isEnabled() && r->akHeadId != 0);
}

// The order of steps matters: the amounts are checked before the dates are asked, the orders are
// made before anyone is told, and the window closes last.
void TfmTuletaPalgaOrderid::btGoClick()
{
    orderwin::TKuupaevad kuup;
    const bool lisamine = m_koostaja.OrderHeadId > 0;
    if (!m_koostaja.OnMidagiMaksta()) {
        ui::messageBox(ui::mtInformation, Caption(),
            _("Midagi pole välja maksta valitud: kirjutage veergu \"Maksame\" summa, \"kõik\" või "
              "\"ei maksa\"."),
            ui::mbOK);
        return;
    }
    if (!lisamine) {
        TdlgPalgaOrdGenParams dialog(this, QDate::currentDate(), QDate(), QDate());
        // Cancelling the dates leaves the typed amounts as they are. When sums are added to an
        // order no dialog appears and kuup keeps its default value.
        if (dialog.exec() != QDialog::Accepted) return;
        kuup = dialog.Kuupaevad;
    }
    QList<int> tehtud;
    {
        TMyHourGlass wait;
        try {
            // The callback gets a pay card's number and passes it on with this window as the
            // sender, if such a service has been set.
            tehtud = m_koostaja.Koosta(kuup, [this](int card) {
                if (orderwin::Services().NotifyPalgaArvestKaart)
                    orderwin::Services().NotifyPalgaArvestKaart(card, this);
            });
        } catch (...) {
            if (!tehtud.isEmpty() && orderwin::Services().RefreshPalgaOrderid)
                orderwin::Services().RefreshPalgaOrderid(0, this);
            // After a failure the lines are read again before the exception goes on, so that the
            // grid does not keep showing the state from before the attempt.
            TaidaVaheTabel();
            throw;
        }
    }
    if (tehtud.isEmpty()) return;
    // Needed only for new orders, where the window may stay open with what is still unpaid; after
    // adding to an order it closes anyway.
    if (!lisamine) TaidaVaheTabel();
    if (orderwin::Services().RefreshPalgaOrderid)
        orderwin::Services().RefreshPalgaOrderid(tehtud.first(), this);
    ui::messageBox(ui::mtInformation, Caption(),
        lisamine ? FillPlaces(_("Summad lisatud palgaorderile nr %s"), { QString::number(m_orderNr) })
                 : FillPlaces(_("Koostatud palgaordereid: %s"), { QString::number(tehtud.size()) }),
        ui::mbOK);
    // A single order is opened at once. With three orders none is opened, and the user has the
    // count from the message.
    if (tehtud.size() == 1 && paycardwin::Services().OpenPalgaOrder)
        paycardwin::Services().OpenPalgaOrder(tehtud.first());
    if (lisamine || m_koostaja.Read.isEmpty()) FrameWindow()->close();
}

// The question appears only when sums were being added to an order. Yes opens that order again, No
// does not, and the window closes in both cases.
void TfmTuletaPalgaOrderid::btCancelClick()
{
    if (m_koostaja.OrderHeadId > 0
        && ui::messageBox(ui::mtConfirmation, _("Kinnita"),
               _("Tagasi palgaorderi nr %d juurde?").replace(QLatin1String("%d"), QString::number(m_orderNr)),
               ui::mbYesNo)
            == ui::mrYes
        && paycardwin::Services().OpenPalgaOrder)
        paycardwin::Services().OpenPalgaOrder(m_koostaja.OrderHeadId);
    FrameWindow()->close();
}

void TfmTuletaPalgaOrderid::btAvaIsikuKaartClick()
{
    const orderwin::TVaheRida *r = current();
    // The line is tested again here, since the handler is a public method and can be called
    // without the button's enabled state.
    if (r && r->ikId != 0 && paycardwin::Services().OpenIsikuKaart)
        paycardwin::Services().OpenIsikuKaart(r->ikId, r->ikVersioon);
}

void TfmTuletaPalgaOrderid::btAvaPalgaAkClick()
{
    const orderwin::TVaheRida *r = current();
    if (r && r->akHeadId != 0 && paycardwin::Services().OpenPalgaArvestKaart)
        paycardwin::Services().OpenPalgaArvestKaart(r->akHeadId, r->akVersioon, false);
}
