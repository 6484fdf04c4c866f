/*
 * Holds small modal dialogs: a calendar, an editor for long text, one-line questions and an editor
 * of company parameters. The functions that open the first three run them through ui::execModal
 * and change the caller's value only after OK. The calendar asks a replaceable holiday provider,
 * shared by the whole program, for the days to print bold. The parameter editor works directly on
 * a dataset instead: its buttons add and delete rows there, OK posts and commits, and every other
 * way of closing cancels and rolls back. SetSecretParams can be called on it afterwards to mask
 * the values of named rows and limit who changes them.
 */
#include "common/shell/smalldialogs.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/tablesql.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// A static inside the function is created on first use, so a provider can be set during start-up
// whatever the order in which source files are initialised.
HolidayProvider &holidayProvider()
{
    static HolidayProvider provider;
    return provider;
}

QWidget *mainWindow()
{
    // Null when no window of the program is active; the dialog then opens without a parent.
    return QApplication::activeWindow();
}

} // namespace

// Hands back the provider that was set before, so a caller can restore it later. Years a calendar
// has already loaded are not asked for again from the new one.
HolidayProvider SetHolidayProvider(HolidayProvider provider)
{
    HolidayProvider previous = std::move(holidayProvider());
    holidayProvider() = std::move(provider);
    return previous;
}

// --- calendar -----------------------------------------------------------------------

QDate ShiftDateByMonths(const QDate &date, int months)
{
    if (!date.isValid()) return QDate();
    // The first of the month is shifted because that day exists in every month; the wanted day is
    // fitted in afterwards.
    const QDate first = QDate(date.year(), date.month(), 1).addMonths(months);
    if (!first.isValid()) return QDate();
    // Steps back to the last day the month has: 31 January 2023 plus one month tries 31, 30 and 29
    // February and settles on the 28th.
    for (int day = date.day(); day >= 1; --day) {
        const QDate d(first.year(), first.month(), day);
        if (d.isValid()) return d;
    }
    return QDate();
}

// The date is both the starting value and the place for the result. Its address is kept, so the
// variable has to outlive the dialog. A value without a positive day part opens the calendar on
// today.
TdlgCalendar::TdlgCalendar(QWidget *owner, rtl::TDateTime &date)
    : QDialog(owner)
    , m_target(&date)
{
    build();
    SetShownDate(rtl::dateOf(date) > 0 ? rtl::toQDate(date) : Today());
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Has no variable to write to: accepting only closes the dialog, and the caller reads ShownDate.
TdlgCalendar::TdlgCalendar(QWidget *owner)
    : QDialog(owner)
{
    build();
    SetShownDate(Today());
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

void TdlgCalendar::build()
{
    setObjectName(QStringLiteral("dlgCalendar"));
    setWindowTitle(QStringLiteral("Kalender"));
    SetDesktopFont(this);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    MonthCalendar1 = new TMonthCalendarFix(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    // Months and weekdays are named in the user's language, whatever the
    // system's locale is.
    MonthCalendar1->setLocale(QLocale(QLocale::Estonian, QLocale::Estonia));
    // The calendar widget takes the key presses while it has the focus, so it passes them to the
    // same handler that keyPressEvent uses. Both callbacks are in place before the constructors
    // call SetShownDate, which refreshes the bold days.
    MonthCalendar1->OnKeyDown
        = [this](QObject *s, int &key, Qt::KeyboardModifiers m) { FormKeyDown(s, key, m); };
    MonthCalendar1->OnGetMonthInfo = [this](QObject *s, quint16 y, quint16 m, quint32 &bold) {
        MonthCalendar1GetMonthInfo(s, y, m, bold);
    };

    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("&Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOk, &QPushButton::clicked, this, &TdlgCalendar::accept);
    connect(btCancel, &QPushButton::clicked, this, &TdlgCalendar::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(MonthCalendar1, 1);
    layout->addLayout(buttons);
}

QDate TdlgCalendar::ShownDate() const
{
    return MonthCalendar1->selectedDate();
}

void TdlgCalendar::SetShownDate(const QDate &date)
{
    // An invalid date leaves the selection as it is, which also covers a month shift that found no
    // date.
    if (!date.isValid()) return;
    MonthCalendar1->setSelectedDate(date);
    MonthCalendar1->setCurrentPage(date.year(), date.month());
    MonthCalendar1->RefreshMonthInfo();
}

// The key is passed by reference, and 0 on return means it was used up here. A key that is not
// handled comes back unchanged, so the caller can pass it on.
void TdlgCalendar::FormKeyDown(QObject *, int &key, Qt::KeyboardModifiers shift)
{
    const QDate d = ShownDate();
    const bool ctrl = shift & Qt::ControlModifier;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = 0;
        accept();
        return;
    case Qt::Key_Escape:
        key = 0;
        reject();
        return;
    case Qt::Key_Down:
        SetShownDate(d.addDays(7));
        break;
    case Qt::Key_Up:
        SetShownDate(d.addDays(-7));
        break;
    case Qt::Key_Right:
        SetShownDate(d.addDays(1));
        break;
    case Qt::Key_Left:
        SetShownDate(d.addDays(-1));
        break;
    case Qt::Key_PageUp:
        // With Ctrl the step is a year. It goes through the same month shift, so 29 February 2024
        // becomes 28 February 2023.
        SetShownDate(ShiftDateByMonths(d, ctrl ? -12 : -1));
        break;
    case Qt::Key_PageDown:
        SetShownDate(ShiftDateByMonths(d, ctrl ? 12 : 1));
        break;
    default:
        return;
    }
    key = 0;
}

void TdlgCalendar::keyPressEvent(QKeyEvent *e)
{
    int key = e->key();
    FormKeyDown(this, key, e->modifiers());
    if (key == 0)
        e->accept();
    else
        QDialog::keyPressEvent(e);
}

void TdlgCalendar::loadYear(int year)
{
    // Paging back to a year neither asks the provider again nor adds its holidays twice.
    if (m_loadedYears.contains(year)) return;
    // Each year is marked by itself: widening a first-to-last range would
    // count the years between two far-apart pages as read when they were not.
    QList<QDate> dates;
    // The provider fills a local list, so one that throws halfway leaves nothing in Holidays, and
    // the year is not marked as loaded. Without a provider the year counts as loaded with no
    // holidays.
    if (holidayProvider()) holidayProvider()(dates, QDate(year, 1, 1), QDate(year, 12, 31));
    Holidays += dates;
    m_loadedYears.insert(year);
}

void TdlgCalendar::MonthCalendar1GetMonthInfo(QObject *, quint16 year, quint16 month, quint32 &monthBoldInfo)
{
    try {
        loadYear(year);
    } catch (...) {
        // The year stays unread and is asked for again on its next page.
        ui::showCurrentException();
        return;
    }
    // Holidays gathers the days of all years loaded so far, hence the check of both year and
    // month. Bit 0 stands for the first day: 24 February sets bit 23. Bits already set in the mask
    // are kept.
    for (const QDate &d : std::as_const(Holidays))
        if (d.year() == year && d.month() == month) monthBoldInfo |= 1u << (d.day() - 1);
}

void TdlgCalendar::accept()
{
    // Enter and the OK button both end here, so this is the one place where the caller's date is
    // written; Escape and Cancel go through reject and leave it alone.
    if (m_target) *m_target = rtl::toDateTime(ShownDate());
    QDialog::accept();
}

bool ExecuteCalendar(QWidget *owner, rtl::TDateTime &date)
{
    TdlgCalendar dialog(owner, date);
    return ui::execModal(&dialog) == ui::mrOk;
}

// --- long text -------------------------------------------------------------------------

TdlgTextEdit::TdlgTextEdit(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgTextEdit"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));
    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo would take Enter for itself before the dialog saw it, so its key presses are looked
    // at first.
    memText->installEventFilter(this);
    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("&Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    connect(btOk, &QPushButton::clicked, this, &QDialog::accept);
    // Ends with mrAbort and not with the usual reject code; ShowTextEditDialog treats everything
    // except mrOk as a cancel.
    connect(btCancel, &QPushButton::clicked, this, [this] { done(ui::mrAbort); });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(memText, 1);
    layout->addLayout(buttons);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

bool TdlgTextEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == memText && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        const bool enter = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter;
        // Ctrl+Enter is let through to the memo even when line breaks are not wanted.
        if (enter && !WantReturns && !(ke->modifiers() & Qt::ControlModifier)) {
            // Enter belongs to the dialog when the memo takes no line breaks.
            keyPressEvent(ke);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ShowTextEditDialog(QString &text, const QString &caption, bool acceptLineBreaks, bool acceptTabs)
{
    TdlgTextEdit dialog(mainWindow());
    dialog.setWindowTitle(caption);
    dialog.WantReturns = acceptLineBreaks;
    dialog.WantTabs = acceptTabs;
    // When tabs are not accepted, the Tab key moves the focus to the next control and types
    // nothing.
    dialog.memText->setTabChangesFocus(!acceptTabs);
    dialog.memText->setPlainText(text);
    if (ui::execModal(&dialog) != ui::mrOk) return false;
    QString result = dialog.memText->toPlainText();
    // Breaks can still come in by pasting or with the starting text, so they are replaced here
    // too. The pair goes first so that it gives one space and not two.
    if (!acceptLineBreaks) {
        result.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        result.replace(QLatin1Char('\n'), QLatin1Char(' '));
        result.replace(QLatin1Char('\r'), QLatin1Char(' '));
    }
    if (!acceptTabs) result.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text = result;
    return true;
}

bool EditTextInDialog(QWidget *control, const QString &caption, bool acceptLineBreaks, bool acceptTabs)
{
    if (!control) return false;
    auto *line = qobject_cast<QLineEdit *>(control);
    auto *memo = qobject_cast<QPlainTextEdit *>(control);
    // Any other kind of control is read, and later written, through its "text" property; one
    // without such a property starts with an empty text.
    QString text = line ? line->text() : memo ? memo->toPlainText() : control->property("text").toString();
    if (!ShowTextEditDialog(text, caption, acceptLineBreaks, acceptTabs)) return false;
    // Every data-aware edit (button edits too) is written through its field:
    // setting only the text of one whose record is browsing would fail when
    // the edit is left, and the text would be lost.
    auto *dbEdit = qobject_cast<TDBEdit *>(control);
    // Null for a control that is no TDBEdit and for one without a field; the text then goes
    // straight into the control.
    db::Field *field = dbEdit ? dbEdit->Field() : nullptr;
    if (field) {
        db::DataSet *ds = field->dataSet();
        // Only a browsing dataset has to be switched to edit mode; a row already being edited or
        // inserted keeps its other changes.
        if (ds->State() == db::DataSetState::Browse) ds->Edit();
        field->setAsString(text);
    } else if (line)
        line->setText(text);
    else if (memo)
        memo->setPlainText(text);
    else
        control->setProperty("text", text);
    control->setFocus();
    return true;
}

// --- one-line questions -----------------------------------------------------------------

namespace
{

// Builds the question by hand, without a layout: each control is placed under the one before it,
// so a prompt that wraps to more lines pushes down the edit and the buttons and makes the window
// higher. The value changes only on OK.
bool runQuery(const QString &caption, const QString &prompt, QString &value, bool password)
{
    QDialog form(mainWindow());
    form.setObjectName(QStringLiteral("InputQuery"));
    form.setWindowTitle(caption);
    SetDesktopFont(&form);
    const QFontMetrics fm(form.font());
    const int avgWidth
        = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52;
    const int avgHeight = fm.height();
    // Positions are given in units of a quarter of the average letter width and an eighth of the
    // font height, so the window grows with the font. With letters 8 wide and a height of 16,
    // x(164) is 328 and y(14) is 28.
    auto x = [&](int units) { return units * avgWidth / 4; };
    auto y = [&](int units) { return units * avgHeight / 8; };

    auto *label = new QLabel(prompt, &form);
    label->setObjectName(QStringLiteral("Prompt"));
    label->setWordWrap(true);
    label->setMaximumWidth(x(164));
    label->move(x(8), y(8));
    // The label needs its final size here, because the top of the edit is worked out from its
    // lower edge.
    label->adjustSize();

    QLineEdit *edit = password ? new TPasswordEdit(&form) : new QLineEdit(&form);
    edit->setObjectName(QStringLiteral("Edit"));
    // Set before the text, so a starting value longer than 255 characters is cut to that length.
    edit->setMaxLength(255);
    edit->setGeometry(x(8), label->geometry().bottom() + 5, x(164), edit->sizeHint().height());
    edit->setText(value);
    edit->selectAll();
    label->setBuddy(edit);

    const int buttonTop = edit->geometry().bottom() + 15;
    auto *ok = new QPushButton(ui::buttonText(ui::mbOK), &form);
    ok->setObjectName(QStringLiteral("btOk"));
    ok->setDefault(true);
    // The two buttons stand centred: they cover units 38 to 88 and 92 to 142 of a window 180 units
    // wide, which leaves 38 on either side.
    ok->setGeometry(x(38), buttonTop, x(50), y(14));
    auto *cancel = new QPushButton(ui::buttonText(ui::mbCancel), &form);
    cancel->setObjectName(QStringLiteral("btCancel"));
    cancel->setGeometry(x(92), buttonTop, x(50), y(14));
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &form, &QDialog::reject);
    form.setFixedSize(x(180), cancel->geometry().bottom() + 13);
    edit->setFocus();

    if (ui::execModal(&form) != ui::mrOk) return false;
    value = edit->text();
    return true;
}

} // namespace

bool MyInputQuery(const QString &caption, const QString &prompt, QString &value)
{
    return runQuery(caption, prompt, value, false);
}

bool MyPasswordQuery(const QString &caption, const QString &prompt, QString &value)
{
    return runQuery(caption, prompt, value, true);
}

// --- company parameters ---------------------------------------------------------------------

TfmSetupParams::TfmSetupParams(QWidget *owner, db::Database *company, bool readOnly)
    : QDialog(owner)
    , m_readOnly(readOnly)
{
    if (!company) throw std::invalid_argument("TfmSetupParams: no company database");
    // The transaction is made first because the query is built on it.
    trSetupParams = std::make_unique<db::Transaction>(company);
    trSetupParams->Params = db::ReadCommittedWait();
    quSetupParams = std::make_unique<db::Query>(company, trSetupParams.get());
    db::Query &q = *quSetupParams;
    q.Name = QStringLiteral("quSetupParams");
    // The grid's columns come in the order of the select.
    q.setSQL(QStringLiteral("select PARAM_NAME, PARAM_INT_VALUE, PARAM_NUM_VALUE, PARAM_STR_VALUE, "
                            "PARAM_DATE_VALUE, PARAM_COMMENT, PARAM_ID, KAS_KOOD\n"
                            "from SETUP_PARAMS_VIEW\n"
                            "order by PARAM_NAME"));
    // Rows are read from a view but written to the table SETUP_PARAMS, so the insert, update and
    // delete statements are made separately from the select, with PARAM_ID as the key.
    const db::UpdateSql u = db::TableUpdateSql(QStringLiteral("SETUP_PARAMS"),
        { QStringLiteral("PARAM_ID"), QStringLiteral("PARAM_NAME"), QStringLiteral("PARAM_INT_VALUE"),
            QStringLiteral("PARAM_NUM_VALUE"), QStringLiteral("PARAM_STR_VALUE"),
            QStringLiteral("PARAM_DATE_VALUE"), QStringLiteral("PARAM_COMMENT"), QStringLiteral("KAS_KOOD") },
        { QStringLiteral("PARAM_ID") });
    q.Update.InsertSQL = u.InsertSQL;
    q.Update.ModifySQL = u.ModifySQL;
    q.Update.DeleteSQL = u.DeleteSQL;
    q.ReadOnly = readOnly;
    // A new row is keyed from the generator when it is posted.
    q.BeforePost = [](db::DataSet &ds) {
        db::AssignGeneratedKey(ds, QStringLiteral("PARAM_ID"), QStringLiteral("PARAM_ID_GEN"));
    };
    // From here on the dialog uses only these two plain pointers, so its other methods work the
    // same for its own dataset and for one passed in.
    m_params = quSetupParams.get();
    m_transaction = trSetupParams.get();
    build();
}

// Works on a dataset and transaction that belong to the caller and have to outlive the dialog. The
// transaction may be null: OK then only posts the current row, and Cancel only drops the changes
// of that row.
TfmSetupParams::TfmSetupParams(
    QWidget *owner, db::DataSet *params, db::Transaction *transaction, bool readOnly)
    : QDialog(owner)
    , m_params(params)
    , m_transaction(transaction)
    , m_readOnly(readOnly)
{
    if (!params) throw std::invalid_argument("TfmSetupParams: no parameter dataset");
    build();
}

void TfmSetupParams::build()
{
    const bool readOnly = m_readOnly;
    db::DataSet *params = m_params;
    setObjectName(QStringLiteral("fmSetupParams"));
    setWindowTitle(QStringLiteral("Parameetrid"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    static const std::pair<const char *, const char *> columns[] = {
        { "PARAM_NAME", "Nimi" },
        { "PARAM_INT_VALUE", "Integer" },
        { "PARAM_NUM_VALUE", "Float" },
        { "PARAM_STR_VALUE", "String" },
        { "PARAM_DATE_VALUE", "Kuupäev" },
        { "PARAM_COMMENT", "Selgitus" },
    };
    // Opened before the fields are gone through, since the loops below work on the fields the
    // dataset has.
    if (!params->Active()) params->Open();
    // Everything is hidden first and only the listed columns are shown again, so PARAM_ID and
    // KAS_KOOD stay out of the grid. A listed column the dataset lacks is skipped.
    for (int i = 0; i < params->FieldCount(); ++i)
        params->Fields(i)->Visible = false;
    for (const auto &[name, title] : columns) {
        if (db::Field *f = params->FindField(QString::fromLatin1(name))) {
            f->Visible = true;
            f->DisplayLabel = QString::fromUtf8(title);
        }
    }

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new db::DataSetModel(params, DBGrid1);
    DBGrid1->setModel(m_model);
    if (readOnly) DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps the dataset on the row selected in the grid; deleting and the check for a secret row
    // both use the current record. The comparison avoids moving to a record that is already
    // current.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid() && m_params->RecNo() != current.row()) m_params->setRecNo(current.row());
        });

    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btLisa = new QPushButton(QStringLiteral("Lisa"), this);
    btLisa->setObjectName(QStringLiteral("btLisa"));
    btKustuta = new QPushButton(QStringLiteral("Kustuta"), this);
    btKustuta->setObjectName(QStringLiteral("btKustuta"));
    btLisa->setEnabled(!readOnly);
    btKustuta->setEnabled(!readOnly);
    // Buttons in a dialog are auto-default otherwise, and Enter pressed while editing the grid
    // could trigger one of them.
    for (QPushButton *b : { btOk, btCancel, btLisa, btKustuta })
        b->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, &TfmSetupParams::btOkClick);
    connect(btCancel, &QPushButton::clicked, this, &TfmSetupParams::reject);
    connect(btLisa, &QPushButton::clicked, this, &TfmSetupParams::btLisaClick);
    connect(btKustuta, &QPushButton::clicked, this, &TfmSetupParams::btKustutaClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btLisa);
    buttons->addWidget(btKustuta);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The editor's own dataset closes before its transaction, which rolls back
// what was not committed.
TfmSetupParams::~TfmSetupParams() = default;

namespace
{

const QString kMaskedSecret = QStringLiteral("********");

bool isSecretName(const QStringList &secrets, const QString &name)
{
    // Case and surrounding spaces in the row's name do not matter: " abc" matches a listed "ABC".
    // The listed names themselves are not trimmed.
    return secrets.contains(name.trimmed(), Qt::CaseInsensitive);
}

// The grid's editor: no cell of a secret row for a user who may not change
// it, and for one who may, a value typed afresh that is not shown.
class TSecretParamDelegate : public QStyledItemDelegate
{
public:
    // Holds pointers to the dialog's list and flag and not copies, so a later change of either
    // takes effect at once.
    TSecretParamDelegate(
        db::DataSet *params, const QStringList *secrets, const bool *editable, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_params(params)
        , m_secrets(secrets)
        , m_editable(editable)
    {
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!secretRow(index)) return QStyledItemDelegate::createEditor(parent, option, index);
        // Without an editor the view does not start editing the cell.
        if (!*m_editable) return nullptr;
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        // Only the text value is typed hidden; the name, the comment and the other cells of a
        // secret row use the ordinary editor.
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && valueColumn(index))
            line->setEchoMode(QLineEdit::Password);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor); line && secretRow(index) && valueColumn(index)) {
            // Starts empty, so neither the stored value nor the mask gets into the editor.
            line->clear();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

private:
    bool secretRow(const QModelIndex &index) const
    {
        const db::Field *name = m_params->FindField(QStringLiteral("PARAM_NAME"));
        // Takes the name from the row of the cell, which need not be the dataset's current record.
        return name && isSecretName(*m_secrets, m_params->textAt(index.row(), name->Index(), false));
    }
    bool valueColumn(const QModelIndex &index) const
    {
        // The column is recognised by its title, since hidden fields make column numbers differ
        // from field indexes.
        return index.model()->headerData(index.column(), Qt::Horizontal).toString()
            == m_params->FindField(QStringLiteral("PARAM_STR_VALUE"))->DisplayName();
    }

    db::DataSet *m_params;
    const QStringList *m_secrets;
    const bool *m_editable;
};

} // namespace

// Protects secret rows in several places: the text shown for the value, the check before posting,
// the cell editors and the delete button. Names have to be matched against an open dataset, so it
// is called on a dialog that is already built.
void TfmSetupParams::SetSecretParams(const QStringList &names, bool editable)
{
    m_secretParams = names;
    m_secretsEditable = editable;
    db::DataSet *params = m_params;
    if (db::Field *value = params->FindField(QStringLiteral("PARAM_STR_VALUE"))) {
        value->OnGetText = [this](const db::Field &field, bool) {
            const QVariant v = field.Value();
            if (v.isNull()) return QString();
            // An empty value stays blank instead of masked, so the user can see that nothing is
            // set.
            if (IsSecretRow() && !v.toString().isEmpty()) return kMaskedSecret;
            return v.toString();
        };
    }
    // The handler already there is kept and called after the check; for the dialog's own dataset
    // it gives new rows their key, and a refused row never gets that far.
    const auto previousBeforePost = params->BeforePost;
    params->BeforePost = [this, previousBeforePost](db::DataSet &ds) {
        // A row is not made a secret one, nor a secret one renamed, by a user
        // who may not change secrets.
        if (!m_secretsEditable && IsSecretRow())
            throw EAppError(_(QStringLiteral("Seda parameetrit võib muuta ainult administraator")));
        if (previousBeforePost) previousBeforePost(ds);
    };
    // A view does not own its delegate, so the grid is given as the parent that deletes it.
    DBGrid1->setItemDelegate(new TSecretParamDelegate(params, &m_secretParams, &m_secretsEditable, DBGrid1));
    auto updateDelete
        = [this] { btKustuta->setEnabled(!m_readOnly && (m_secretsEditable || !IsSecretRow())); };
    // Connected after the handler in build, and slots run in the order they were connected, so the
    // dataset already stands on the new row when the button is updated.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, updateDelete);
    // No row change has been signalled yet, so the button is set once by hand and the grid is
    // repainted to show the mask.
    updateDelete();
    DBGrid1->viewport()->update();
}

bool TfmSetupParams::IsSecretRow() const
{
    // A closed or empty dataset has no current row, which counts as not secret.
    if (!m_params || !m_params->Active() || m_params->IsEmpty()) return false;
    const db::Field *name = m_params->FindField(QStringLiteral("PARAM_NAME"));
    return name && isSecretName(m_secretParams, name->AsString());
}

void TfmSetupParams::btLisaClick()
{
    if (m_readOnly) return;
    try {
        // Only starts a new row; OK posts it if it is still being edited.
        m_params->Append();
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmSetupParams::btKustutaClick()
{
    if (m_readOnly || m_params->IsEmpty()) return;
    // Deleting does not pass through BeforePost, so the right to change secrets is checked here as
    // well.
    if (!m_secretsEditable && IsSecretRow()) return;
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Kustutame parameetri?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    try {
        m_params->Delete();
    } catch (...) {
        ui::showCurrentException();
    }
}

void TfmSetupParams::btOkClick()
{
    try {
        // The row still being edited is posted first, otherwise the commit would leave it out. The
        // retaining commit keeps the transaction open.
        if (m_params->Editing()) m_params->Post();
        if (m_transaction && m_transaction->InTransaction()) m_transaction->CommitRetaining();
    } catch (...) {
        // The editor stays open with what was typed.
        ui::showCurrentException();
        return;
    }
    QDialog::accept();
}

void TfmSetupParams::btCancelClick()
{
    reject();
}

// Runs for the Cancel button, for Escape and for closing the window. The row being edited is
// dropped first, then the transaction is rolled back, which undoes rows already posted or deleted
// in it.
void TfmSetupParams::reject()
{
    try {
        if (m_params->Editing()) m_params->Cancel();
        if (m_transaction && m_transaction->InTransaction()) {
            m_transaction->RollbackRetaining();
            // Rows added or deleted before the rollback are still in the buffer.
            m_params->Refresh();
        }
    } catch (...) {
        // An error here is shown, but the dialog closes all the same.
        ui::showCurrentException();
    }
    QDialog::reject();
}
