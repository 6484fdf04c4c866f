// The input dialog of posting-description variables. A row's controls are
// found by name and tag, so that descendants and the engine (which fills
// the edits with default texts) address them by the variable's index.

#include "common/desktop/inputdialog.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/preferences.h"
#include "common/desktop/errorswindow.h"
#include "common/finders/otsija.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

namespace
{

// Dynamic property that carries a row's variable index on its edit and its button. IndexOf reads
// it back when a signal or an event brings just the control.
const char *const TagProperty = "tag";

// The pattern is translated before the text goes in, so the catalogue is asked for the constant
// message and not for one that already contains what the user typed.
QString WithText(const char *message, const QString &text)
{
    return _(QString::fromUtf8(message)).replace(QLatin1String("%s"), text);
}

// The preference "Hoiatuse päevade arv:" as the preferences window holds it;
// without the window a year.
int PreferredWarnDays()
{
    if (fmEelistused)
        if (auto *edit = fmEelistused->findChild<QLineEdit *>(QStringLiteral("edPaevi"))) {
            // An empty or non-numeric preference fails the conversion and ends in the 365 below. A
            // negative number is returned as it is and switches off the question in
            // CheckDateRange.
            bool ok = false;
            const int days = edit->text().trimmed().toInt(&ok);
            if (ok) return days;
        }
    return 365;
}

} // namespace

// --- the base ---------------------------------------------------------------

TfmContInputBase::TfmContInputBase(QWidget *owner)
    : QDialog(owner)
{
    // Separators and warning days are read once here, so a preference changed while the dialog is
    // open applies from the next dialog on.
    const std::optional<TPreferences> &preferences = ProgramPreferences();
    if (preferences) dateSeparators = preferences->DateSeparators;
    warnDays = PreferredWarnDays();

    auto *layout = new QVBoxLayout(this);
    pnTop = new QFrame(this);
    pnTop->setObjectName(QStringLiteral("pnTop"));
    auto *top = new QHBoxLayout(pnTop);
    lbKandeNr = new QLabel(pnTop);
    lbKandeNr->setObjectName(QStringLiteral("lbKandeNr"));
    QFont bold = lbKandeNr->font();
    bold.setBold(true);
    lbKandeNr->setFont(bold);
    top->addWidget(lbKandeNr);
    layout->addWidget(pnTop);
    // The rows have a layout of their own between the two panels, so AddRow can append to its end
    // without regard to the stretch and pnBottom that follow.
    rowsLayout = new QVBoxLayout;
    rowsLayout->setSpacing(2);
    layout->addLayout(rowsLayout);
    layout->addStretch(1);
    pnBottom = new QFrame(this);
    pnBottom->setObjectName(QStringLiteral("pnBottom"));
    layout->addWidget(pnBottom);
    SetDesktopFont(this);
}

void TfmContInputBase::DoLookup(int, const QString &, QString &key, bool, QString &name, int)
{
    key.clear();
    name.clear();
}

// Kind 0 means the index has no lookup: Lookup returns before it reaches DoLookup, and EditExit
// goes on to format the value instead.
int TfmContInputBase::GetLookupKind(int)
{
    return 0;
}

int TfmContInputBase::GetLookupAccount(int)
{
    return 0;
}

bool TfmContInputBase::IsLookupForced(int)
{
    return false;
}

int TfmContInputBase::GetValueType(int)
{
    return vtUndefined;
}

bool TfmContInputBase::FormatValue(QLineEdit *, int, QString &out, const QString &typed)
{
    out = typed;
    return true;
}

QString TfmContInputBase::ReadEditText(QLineEdit *edit)
{
    return edit->text();
}

void TfmContInputBase::WriteEditText(QLineEdit *edit, const QString &key, const QString &name)
{
    edit->setText(key);
    edit->setToolTip(name);
}

// Null when no row was added for the index, which is the normal case for a hidden variable, so
// code that walks the variable list has to test the result.
QLineEdit *TfmContInputBase::EditOf(int index) const
{
    return findChild<QLineEdit *>(QStringLiteral("edEdit%1").arg(index));
}

QPushButton *TfmContInputBase::LookupButtonOf(int index) const
{
    return findChild<QPushButton *>(QStringLiteral("btLookup%1").arg(index));
}

// A null control gives -1, but a control without the tag gives 0, because a missing property
// converts to 0. Pass it just controls that AddRow has tagged, or row 0 is meant by mistake.
int TfmContInputBase::IndexOf(const QObject *control)
{
    return control ? control->property(TagProperty).toInt() : -1;
}

void TfmContInputBase::AddRow(int index, const QString &caption, bool required, bool hasLookup)
{
    auto *row = new QFrame(this);
    row->setObjectName(QStringLiteral("pnData%1").arg(index));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *mark = new QLabel(QStringLiteral("!"), row);
    mark->setObjectName(QStringLiteral("lbMark%1").arg(index));
    mark->setFixedWidth(10);
    mark->setVisible(required);
    auto *label = new QLabel(caption, row);
    label->setObjectName(QStringLiteral("lbLabel%1").arg(index));
    // Captions line up at 160 pixels; a longer one keeps its whole text.
    label->setMinimumWidth(std::max(160, label->sizeHint().width()));
    auto *edit = new QLineEdit(row);
    edit->setObjectName(QStringLiteral("edEdit%1").arg(index));
    edit->setProperty(TagProperty, index);
    edit->setMinimumWidth(200);
    auto *button = new QPushButton(QStringLiteral("..."), row);
    button->setObjectName(QStringLiteral("btLookup%1").arg(index));
    button->setProperty(TagProperty, index);
    button->setFixedWidth(24);
    // A push button in a dialog is auto-default unless told otherwise, and Enter in an edit would
    // then press a lookup button.
    button->setAutoDefault(false);
    button->setVisible(hasLookup);
    layout->addWidget(mark);
    layout->addWidget(label);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    rowsLayout->addWidget(row);
    ++rowCount;

    // A name found earlier no longer applies to changed text.
    connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setToolTip(QString()); });
    connect(button, &QPushButton::clicked, this, &TfmContInputBase::lookupClicked);
    // Sends the edit's focus and key events through eventFilter, which recognises the edit by its
    // "edEdit" name and its tag. Without either of them the checks on leaving the field would not
    // find their row.
    edit->installEventFilter(this);
}

void TfmContInputBase::lookupClicked()
{
    // sender() is valid just while the signal is being delivered, so the index is taken before the
    // lookup starts.
    const int index = IndexOf(sender());
    // An exception must not travel through Qt's signal delivery, so it ends here as a message.
    // EAppError brings its own QString; for other exceptions what() is read as UTF-8.
    try {
        Lookup(index, true);
    } catch (const std::exception &e) {
        const auto *app = dynamic_cast<const EAppError *>(&e);
        ui::ShowError(app ? app->message() : QString::fromUtf8(e.what()));
    }
}

// Shared by the button, Alt+O, leaving a field and saving. An empty key from DoLookup leaves the
// edit and its tooltip as they were.
void TfmContInputBase::Lookup(int index, bool fromButton)
{
    QLineEdit *edit = EditOf(index);
    if (!edit) return;
    const QString text = keepText ? ReadEditText(edit) : edit->text();
    const int kind = GetLookupKind(index);
    if (kind == 0) return;
    const bool showList = fromButton || IsLookupForced(index);
    QString key;
    QString name;
    DoLookup(kind, text, key, showList, name, GetLookupAccount(index));
    if (key.isEmpty()) return;
    if (keepText)
        WriteEditText(edit, key, name);
    else
        SetLookupResult(edit, key, name);
}

void TfmContInputBase::EditExit(int index)
{
    QLineEdit *edit = EditOf(index);
    if (!edit) return;
    if (GetLookupKind(index) != 0 && !keepText) {
        // The tooltip doubles as the sign that the text has been looked up. A programmatic setText
        // does not emit textEdited, so a lookup's result keeps its name and a second exit does
        // nothing, while typing clears the name and makes the next exit look again.
        if (!edit->text().trimmed().isEmpty() && edit->toolTip().isEmpty()) Lookup(index, false);
        return;
    }
    QString out;
    try {
        if (!FormatValue(edit, GetValueType(index), out, edit->text().trimmed())) return;
    } catch (...) {
        // The user is put back into the failing field before the error is shown. FExiting is still
        // set when eventFilter is the caller, so this change of focus does not start another exit
        // check.
        edit->setFocus();
        throw;
    }
    edit->setText(out);
}

QString TfmContInputBase::CheckDateText(const QString &text) const
{
    if (text.trimmed().isEmpty()) return QString();
    rtl::TDateTime date = 0;
    try {
        date = StrToDateLoose(FilterDateText(text, dateSeparators));
    } catch (const std::exception &) {
        throw EAppError(WithText("'%s' ei ole sobiv väärtus kuupäevale", text));
    }
    VarData shown(vtDate);
    shown.SetDateTime(date);
    return shown.AsText();
}

bool TfmContInputBase::CheckDateRange(rtl::TDateTime date)
{
    if (warnDays < 0 || keepText) return true;
    // daysTo counts from the date to today, so past dates are positive and future ones negative.
    // With warnDays 365 a date 365 days away on either side passes silently and one 366 days away
    // brings the question.
    const qint64 days = rtl::toQDate(date).daysTo(QDate::currentDate());
    if (days >= -warnDays && days <= warnDays) return true;
    return ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
               _(QStringLiteral("Kuupäev on ootamatult erinev tänasest, kas oled kindel ?")), ui::mbYesNo)
        == ui::mrYes;
}

bool TfmContInputBase::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit || !edit->objectName().startsWith(QLatin1String("edEdit")))
        return QDialog::eventFilter(watched, event);
    const int index = IndexOf(edit);
    try {
        if (event->type() == QEvent::FocusOut) {
            // Focus lost to another window (the error box of this very
            // check among them) is no leaving of the field.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !FExiting) {
                // A check can move the focus itself, through a chooser or a question box, and
                // would then be entered again for the same leaving. The scope guard resets the
                // flag also when EditExit throws.
                FExiting = true;
                auto done = qScopeGuard([this] { FExiting = false; });
                EditExit(index);
            }
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            if ((key->modifiers() & Qt::AltModifier) && key->key() == Qt::Key_O
                && GetLookupKind(index) != 0) {
                Lookup(index, true);
                return true;
            }
        }
    } catch (const std::exception &e) {
        const auto *app = dynamic_cast<const EAppError *>(&e);
        ui::ShowError(app ? app->message() : QString::fromUtf8(e.what()));
    }
    // The focus event goes on to the edit even after a failed check, since the edit has its own
    // work to do on losing focus.
    return QDialog::eventFilter(watched, event);
}

// --- the dialog of input variables ------------------------------------------

TfmContInput::TfmContInput(QWidget *owner)
    : TfmContInputBase(owner)
{
    throw EAppError(QStringLiteral("TfmContInput::TfmContInput(TComponent* Owner) konstruktori kasutus"));
}

TfmContInput::TfmContInput(QWidget *owner, db::Transaction *transaction, TContInpVars *vars)
    : TfmContInputBase(owner)
    , FVars(vars)
    , FTransaction(transaction)
{
    setObjectName(QStringLiteral("fmContInput"));
    // Makes CheckValues leave hidden variables with the values they came with instead of
    // overwriting them with their default texts.
    hiddenKept = true;
    auto *buttons = new QHBoxLayout(pnBottom);
    buttons->addStretch(1);
    const auto button = [this, buttons](const char *name, const char *caption) {
        auto *b = new QPushButton(_(QString::fromUtf8(caption)), pnBottom);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btSalvJaUus = button("btSalvJaUus", "&Salvesta ja uus");
    btSalvestaJaLopeta = button("btSalvestaJaLopeta", "Salvesta ja &lõpeta");
    BitBtn1 = button("BitBtn1", "&Näita");
    btLopeta = button("btLopeta", "Lõpeta");
    connect(btSalvJaUus, &QPushButton::clicked, this, [this] { finish(ui::mrRetry); });
    connect(btSalvestaJaLopeta, &QPushButton::clicked, this, [this] { finish(ui::mrOk); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { finish(ui::mrIgnore); });
    // Closes without CheckValues, so a field that would fail its check cannot keep the user in the
    // dialog.
    connect(btLopeta, &QPushButton::clicked, this, [this] { done(ui::mrCancel); });
    BuildControls();
}

// The dialog closes just when the whole set passes. The result then comes back from execModal in
// Ask as the answer to the engine.
void TfmContInput::finish(int result)
{
    if (CheckValues(FVars)) done(result);
}

ContInpVar *TfmContInput::Var(int index) const
{
    if (!FVars || index < 0 || index >= FVars->Count()) throw EAppError(QStringLiteral("Out of bounds"));
    return (*FVars)[index];
}

void TfmContInput::BuildControls()
{
    if (!FVars) return;
    // The index is the position in the whole list, with hidden variables counted: if variable 1 of
    // three is hidden, the rows are edEdit0 and edEdit2 and there is no edEdit1.
    for (int i = 0; i < FVars->Count(); ++i) {
        ContInpVar *var = (*FVars)[i];
        if (var->Hidden) continue;
        AddRow(i, var->GetCaption(), var->Required, var->LookupSource != 0);
        QLineEdit *edit = EditOf(i);
        if (var->HasValue() && !var->IsNull()) {
            edit->setText(var->AsString());
            // Restoring the stored name as the tooltip keeps a value that was resolved earlier
            // from being looked up again on exit or on saving.
            if (var->LookupText && var->LookupText->HasValue() && !var->LookupText->IsNull())
                edit->setToolTip(var->LookupText->AsText());
        }
    }
}

void TfmContInput::DoLookup(
    int kind, const QString &text, QString &key, bool showList, QString &name, int account)
{
    key.clear();
    name.clear();
    if (!dmOtsija)
        throw EAppError(
            _(QStringLiteral("Otsija")) + QLatin1Char(' ') + _(QStringLiteral("ei ole saadaval")));
    int intKey = account;
    QString extraKey = QString::number(account);
    QString extra1, extra2, extra3;
    // Only sub-account lookups look in an account; -1 looks in all.
    key = dmOtsija
              ->FindByKind(kind, text, FTransaction, intKey, name, showList, false, extra1, extra2, extra3,
                  kind == 2 && account != -1 ? &extraKey : nullptr, QString())
              .trimmed();
}

int TfmContInput::GetLookupKind(int index)
{
    return Var(index)->LookupSource;
}

int TfmContInput::GetLookupAccount(int index)
{
    return Var(index)->AkOtsinguKonto;
}

bool TfmContInput::IsLookupForced(int index)
{
    return Var(index)->LookupForced;
}

int TfmContInput::GetValueType(int index)
{
    return Var(index)->DataType;
}

void TfmContInput::SetLookupResult(QLineEdit *edit, const QString &key, const QString &name)
{
    edit->setText(key);
    edit->setToolTip(name);
}

// An empty text is valid here and gives an empty result; whether it is allowed is decided in
// CheckValues through Required. Texts are formatted again on saving, so formatting a result once
// more has to give the same value.
bool TfmContInput::FormatValue(QLineEdit *edit, int valueType, QString &out, const QString &typed)
{
    out.clear();
    if (typed.isEmpty()) return true;
    const QChar decimal = rtl::formatSettings().DecimalSeparator;
    switch (valueType) {
    case vtInt:
    case vtFloat: {
        QString text = typed;
        // Point and comma both become the decimal separator, so "1,5" and "1.5" mean the same. A
        // formula therefore cannot use the comma for anything else.
        text.replace(QLatin1Char('.'), decimal).replace(QLatin1Char(','), decimal);
        double value = 0;
        try {
            value
                = EvalFormulaValue(text, 0, -1, nullptr, nullptr, decimal, nullptr, nullptr, QLatin1Char(';'),
                    nullptr, nullptr, QLatin1Char('?'), QLatin1Char(':'), nullptr, QLatin1Char('$'));
        } catch (const TEvalExpError &) {
            // When the formula evaluator refuses the text, a plain number conversion is tried on
            // it as typed, before the separators were exchanged.
            try {
                value = valueType == vtFloat ? StrToFloatChecked(typed) : double(StrToIntChecked(typed));
            } catch (const std::exception &) {
                throw EAppError(WithText("'%s' ei ole sobiv arv", typed));
            }
        }
        if (valueType == vtInt) {
            // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            out = QString::number(std::llround(value));
        } else {
            // Fifteen significant digits hide the binary residue of arithmetic, so a sum of 0.1
            // and 0.2 is written as 0.3. QString::number writes a point in any locale, hence the
            // exchange after it.
            out = QString::number(value, 'g', 15);
            out.replace(QLatin1Char('.'), decimal);
        }
        return true;
    }
    case vtDate: {
        if (keepText) {
            out = typed;
            return true;
        }
        rtl::TDateTime date = 0;
        ContInpVar *var = Var(IndexOf(edit));
        // A signed number counts days from the base variable's date as its edit shows it now: with
        // a base of the 10th, "+5" gives the 15th and "-3" the 7th. The date replaces the typed
        // offset, so a later pass does not shift it again. Without a named base date the sign has
        // no special meaning.
        const bool offset = typed.startsWith(QLatin1Char('-')) || typed.startsWith(QLatin1Char('+'));
        if (offset && !var->GetBaseDate().isEmpty()) {
            const int baseIndex = FVars->IndexOf(var->GetBaseDate());
            ContInpVar *base = baseIndex >= 0 ? (*FVars)[baseIndex] : nullptr;
            QLineEdit *baseEdit = baseIndex >= 0 ? EditOf(baseIndex) : nullptr;
            const QString baseText = baseEdit ? baseEdit->text().trimmed() : QString();
            // An unknown base name, a base without a row and an empty base field end here alike.
            // The message names the caption if the variable exists, else the name it was sought
            // by.
            if (baseText.isEmpty())
                throw EAppError(WithText(
                    "Baaskuupäev '%s' väärtustamata", base ? base->GetCaption() : var->GetBaseDate()));
            try {
                const rtl::TDateTime baseDate = StrToDateLoose(FilterDateText(baseText, dateSeparators));
                // The plus is cut off before the conversion; the minus stays, as it makes the
                // number negative.
                date = baseDate + StrToIntChecked(typed.mid(typed.startsWith(QLatin1Char('+')) ? 1 : 0));
            } catch (const std::exception &) {
                throw EAppError(WithText("'%s' ei ole sobiv väärtus kuupäevale ega päevade arvule", typed));
            }
        } else {
            try {
                date = StrToDateLoose(FilterDateText(typed, dateSeparators));
            } catch (const std::exception &) {
                throw EAppError(WithText("'%s' ei ole sobiv väärtus kuupäevale", typed));
            }
        }
        // A declined date ends differently by caller: EditExit leaves the text as typed, while
        // CheckValues lists it as an error.
        if (!CheckDateRange(date)) return false;
        VarData text(vtDate);
        text.SetDateTime(date);
        out = text.AsText();
        return true;
    }
    default:
        out = typed;
        return true;
    }
}

// Goes on after a failure so that one message can name them together. Variables that pass are
// written back even when another one fails, so the set is complete just when the result is true.
bool TfmContInput::CheckValues(TContInpVars *vars)
{
    if (!vars) return true;
    QStringList errors;
    for (int i = 0; i < vars->Count(); ++i) {
        ContInpVar *var = (*vars)[i];
        if (var->Hidden) {
            if (!hiddenKept) var->SetText(var->GetDefVal());
            continue;
        }
        QLineEdit *edit = EditOf(i);
        if (!edit) continue;
        try {
            if (!edit->text().trimmed().isEmpty()) {
                // Catches a text whose field has no name yet at saving. The lookup may replace the
                // text, which is why the edit is read again below.
                if (!keepText && var->LookupSource != 0 && edit->toolTip().isEmpty()) Lookup(i, false);
                QString formatted;
                if (!FormatValue(edit, var->DataType, formatted, edit->text().trimmed()))
                    throw EAppError(WithText("'%s' ei ole sobiv väärtus kuupäevale", edit->text().trimmed()));
                var->SetText(formatted);
                var->LookupText->SetText(edit->toolTip());
                var->Resolved = !edit->toolTip().isEmpty();
            } else if (var->Required) {
                throw EAppError(_(QStringLiteral("Muutuja väärtustamine on kohustuslik")));
            } else {
                // An optional variable left empty counts as resolved, since nothing remains to be
                // looked up.
                var->Clear();
                var->Resolved = true;
            }
        } catch (const EAppError &e) {
            errors << var->GetCaption() + QStringLiteral(" : ") + e.message();
        } catch (...) {
            errors << var->GetCaption() + QStringLiteral(" : ") + _(QStringLiteral("Tundmatu viga"));
        }
    }
    if (errors.isEmpty()) return true;
    ui::messageBox(ui::mtError, _(QStringLiteral("Leiti vead")), errors.join(QLatin1Char('\n')));
    return false;
}

int TfmContInput::Ask(bool retry, int kandeNr)
{
    lbKandeNr->setText(kandeNr != 0
            ? _(QStringLiteral("Kanne nr:")) + QLatin1Char(' ') + QString::number(kandeNr)
            : QString());
    btSalvJaUus->setVisible(!retry);
    btSalvestaJaLopeta->setText(
        retry ? _(QStringLiteral("Salvesta selline")) : _(QStringLiteral("Salvesta ja &lõpeta")));
    btLopeta->setText(retry ? _(QStringLiteral("Loobu")) : _(QStringLiteral("Lõpeta")));
    // The first variables may be hidden and have no edit, so the focus goes to the first one that
    // has a row.
    for (int i = 0; FVars && i < FVars->Count(); ++i)
        if (QLineEdit *edit = EditOf(i)) {
            edit->setFocus();
            break;
        }
    return ui::service().execModal(*this);
}

// --- installation -------------------------------------------------------------

namespace desktop
{

void InstallEntryDialogs(std::function<void(TdmKanne &)> naita,
    std::function<void(TdmKanne &, int tulemus, const QString &info)> paranda)
{
    TdmKanne::TTehLiikAknad aknad;
    aknad.Naita = std::move(naita);
    aknad.Paranda = std::move(paranda);
    aknad.Kysi = [](TdmKanne &kanne, TdmKanne::TContInputKysimus &q) {
        // Lookups run in the entry's own transaction, so they see rows the entry has written and
        // not yet committed.
        TfmContInput dialog(nullptr, &kanne.trKanne, q.Vars);
        dialog.setWindowTitle(q.Caption);
        if (q.Mode == 0) {
            // The defaults go into the edits, so the rows must exist first. A retry skips this
            // step and shows what the variables hold already, filled in by BuildControls.
            TdmKanne::SetContInputDefaults(&dialog, q.Vars);
            return dialog.Ask(false, q.KandeNr);
        }
        TfmErrWarn window;
        window.SetLines(q.Teated);
        // Shown without waiting, so the messages stay readable beside the modal question until it
        // is answered.
        window.show();
        const int answer = dialog.Ask(true, 0);
        window.hide();
        return answer;
    };
    TdmKanne::InstallTehLiikAknad(std::move(aknad));
}

} // namespace desktop
