/*
 * Builds the head of the entry window and carries values between its controls and the head dataset
 * of FModule. buildHead must come before FormCreate, which refills the document names in a box
 * made there. The date picker and the searches first call collectEdits, so that typed text is in
 * the data before they change it. Values are changed only while the entry is in an editing state,
 * and methods that set a field themselves first make sure that the dataset is editing too.
 * FRowsPasted, raised by the paste command, is used up in enterDokKuup.
 */
#include "common/desktop/entrywindow.h"

#include "common/dbcore/datepickers.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"

#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace
{

// Takes two grid columns, the label at col and the edit at col + 1, so calls with 0, 2 and 4 put
// the edits in columns 1, 3 and 5, which buildHead lets stretch. The widgets get their parent
// later, when the grid joins the window's layout.
TDBEdit *headEdit(QGridLayout *grid, int row, int col, const QString &label)
{
    grid->addWidget(new QLabel(label), row, col);
    auto *edit = new TDBEdit;
    grid->addWidget(edit, row, col + 1);
    return edit;
}

} // namespace

// The head: the entry's dates, numbers, currency and document, its partner
// and project, and its explanation.
void TfmKanne::buildHead()
{
    auto *head = new QGridLayout;
    edKandeNr = headEdit(head, 0, 0, _(QStringLiteral("Nr")));
    edKandeNr->setReadOnly(true);
    edKandeKuup = headEdit(head, 0, 2, _(QStringLiteral("Kuupäev")));
    edMakseKuup = headEdit(head, 0, 4, _(QStringLiteral("Maksekuupäev")));
    edDokKuup = headEdit(head, 1, 0, _(QStringLiteral("Dok. kuupäev.")));
    edDokNr = headEdit(head, 1, 2, _(QStringLiteral("Dok. süs .nr:")));
    edDokNr->setReadOnly(true);
    head->addWidget(new QLabel(_(QStringLiteral("Valuuta:"))), 1, 4);
    cbValKood = new TDBFieldLookupComboBox;
    cbValKood->setObjectName(QStringLiteral("cbValKood"));
    head->addWidget(cbValKood, 1, 5);
    head->addWidget(new QLabel(_(QStringLiteral("Dokumendi liik:"))), 2, 0);
    cbDokTyyp = new TDBFieldLookupComboBox;
    cbDokTyyp->setObjectName(QStringLiteral("cbDokTyyp"));
    head->addWidget(cbDokTyyp, 2, 1);
    for (TDBFieldLookupComboBox *box : { cbValKood, cbDokTyyp })
        box->OnDropDown = [](QWidget *control) { FitLookupDropDownRows(control); };
    edDokTegNr = headEdit(head, 2, 2, _(QStringLiteral(" - nr.:")));
    head->addWidget(new QLabel(_(QStringLiteral("Dok. tegelik nimi:"))), 2, 4);
    cbDokTegNimi = new TDBValComboBox;
    cbDokTegNimi->setObjectName(QStringLiteral("cbDokTegNimi"));
    cbDokTegNimi->setComboStyle(TDBValComboBox::csDropDown);
    // The names that fit what is typed drop down as it is typed.
    if (QCompleter *completer = cbDokTegNimi->completer()) {
        // A combo box's own completer would otherwise complete inside the edit line instead of
        // listing the matches.
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
    }
    // A path that names no file yields the built-in names without reading anything. An empty name
    // would mean the real file, which is left to FormCreate.
    cbDokTegNimi->setItems(DokTegNimed(QStringLiteral(":/no-such-file")));
    // A name chosen from the list is the document's at once, so that the
    // explanation follows it before anything else is typed.
    connect(cbDokTegNimi, qOverload<int>(&QComboBox::activated), this,
        [this](int) { guarded([&] { storeDokTegNimi(); }); });
    cbDokTegNimi->installEventFilter(this);
    head->addWidget(cbDokTegNimi, 2, 5);

    // The partner and the project, each with its search, the project also
    // with its removal.
    auto toolButton = [this](const char *name, const QString &text, const QString &hint,
                          void (TfmKanne::*handler)()) {
        auto *b = new QToolButton;
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(hint);
        // A click does not take the focus from the edit being typed in, so leaving the edit cannot
        // be relied on to store its text; the handlers call collectEdits for that.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, handler] { guarded([&] { (this->*handler)(); }); });
        return b;
    };
    head->addWidget(new QLabel(_(QStringLiteral("Partner:"))), 3, 0);
    auto *partner = new QHBoxLayout;
    partner->setSpacing(2);
    edPartNimi = new TDBEdit;
    partner->addWidget(edPartNimi, 1);
    btOtsiPartner = toolButton("btOtsiPartner", QStringLiteral("..."), _(QStringLiteral("Otsi partner")),
        &TfmKanne::OtsiPartnerClick);
    partner->addWidget(btOtsiPartner);
    // Spans three columns, up to the project's label in column 4.
    head->addLayout(partner, 3, 1, 1, 3);
    head->addWidget(new QLabel(_(QStringLiteral("Projekt:"))), 3, 4);
    auto *project = new QHBoxLayout;
    project->setSpacing(2);
    lbProjekt = new TDBText;
    lbProjekt->setObjectName(QStringLiteral("lbProjekt"));
    lbProjekt->setFrameShape(QFrame::StyledPanel);
    project->addWidget(lbProjekt, 1);
    btOtsiProjekt = toolButton("btOtsiProjekt", QStringLiteral("..."), _(QStringLiteral("Otsi projekt")),
        &TfmKanne::OtsiProjektClick);
    project->addWidget(btOtsiProjekt);
    btEemaldaProjekt = toolButton("btEemaldaProjekt", QStringLiteral("X"),
        _(QStringLiteral("Eemalda projekt")), &TfmKanne::EemaldaProjektClick);
    project->addWidget(btEemaldaProjekt);
    head->addLayout(project, 3, 5);
    head->addWidget(new QLabel(_(QStringLiteral("Sisu:"))), 4, 0);
    mmSelgitus = new TDBMemo;
    mmSelgitus->setMaximumHeight(60);
    head->addWidget(mmSelgitus, 4, 1, 1, 5);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    head->setColumnStretch(5, 1);
    ClientLayout()->addLayout(head);

    // Every date of the head carries its calendar; the edit widens so that
    // a whole date still shows beside the button.
    const QIcon calendar = QIcon::fromTheme(
        QStringLiteral("x-office-calendar"), style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    for (TDBEdit *edit : { edKandeKuup, edMakseKuup, edDokKuup }) {
        QAction *pick = edit->addAction(calendar, QLineEdit::TrailingPosition);
        pick->setObjectName(QStringLiteral("actKalender"));
        pick->setToolTip(_(QStringLiteral("Kalender")));
        // Ten characters stand for the widest date, to which come the icon's width and 28 pixels
        // of room around them.
        const int whole = edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000"))
            + style()->pixelMetric(QStyle::PM_SmallIconSize) + 28;
        edit->setMinimumWidth(whole);
        // The edit is captured by value: by the time the action fires, the loop variable is gone.
        connect(pick, &QAction::triggered, this, [this, edit] { guarded([&] { pickDate(edit); }); });
    }
    mmSelgitus->installEventFilter(this);
    edDokKuup->installEventFilter(this);
}

// An empty fileName means doktype.txt in the program's directory. A missing file gives the
// built-in names, while a file that exists but cannot be opened throws. A readable file replaces
// the built-in names altogether, so one without any names gives an empty list.
QStringList TfmKanne::DokTegNimed(const QString &fileName)
{
    QStringList names { QStringLiteral("Arve"), QStringLiteral("Arve-kviitung"),
        QStringLiteral("Arve-saateleht"), QStringLiteral("Kviitung-arve"), QStringLiteral("Saateleht"),
        QStringLiteral("Sularahaarve") };
    const QString path = fileName.isEmpty()
        ? QCoreApplication::applicationDirPath() + QStringLiteral("/doktype.txt")
        : fileName;
    QFile file(path);
    if (!file.exists()) return names;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EAppError(_(QStringLiteral("Ei saa lugeda faili %s")).replace(QLatin1String("%s"), path));
    QStringList lines;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        // Trimming makes lines of blanks empty, and they are dropped. The lines "Leping ", "" and
        // "arve" become "arve", "Leping", since the sort below ignores case.
        const QString name = line.trimmed();
        if (!name.isEmpty()) lines << name;
    }
    lines.sort(Qt::CaseInsensitive);
    return lines;
}

// DokTegNimed throws before setItems is entered, so a failed reading leaves the box as buildHead
// filled it.
void TfmKanne::FormCreate()
{
    TfmMDIBaas::FormCreate();
    // A file that cannot be read is told of; the window keeps the built-in
    // names.
    guarded([&] { cbDokTegNimi->setItems(DokTegNimed(QString())); });
}

// Does nothing outside editing, or when no date picker has been provided in Main.
void TfmKanne::pickDate(TDBEdit *edit)
{
    if (!FModule || !entryEditing(GetState()) || !FModule->Main.DatePickers) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    FModule->Main.DatePickers->PickDateForDBEdit(edit);
}

void TfmKanne::OtsiPartnerClick()
{
    if (!FModule || !entryEditing(GetState()) || !dmOtsija) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    QString name;
    // The typed partner is where the search starts, and the name found comes back through the last
    // argument. It stays blank when nothing is found, and then the head is left alone.
    dmOtsija->FindPartnerAllkonto(edPartNimi->text().trimmed(), FModule->trKanne, name);
    if (!name.trimmed().isEmpty()) FModule->SetPartNimi(name);
}

// Puts the chosen project's id in the head; a blank choice changes nothing.
void TfmKanne::OtsiProjektClick()
{
    if (!FModule || !entryEditing(GetState())) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    finders::TChooserCall call;
    // The chooser is handed the entry's own transaction rather than one of its own.
    call.transaction = &FModule->trKanne;
    const QString chosen = finders::RunChooser(7, call);
    if (chosen.trimmed().isEmpty()) return;
    db::DataSet &head = FModule->quKandeHead;
    // A field can be set only while the dataset is editing. An empty head has no record to edit,
    // so one is appended; a dataset already editing is left so, to keep its unsaved values.
    if (!head.Editing()) {
        if (head.IsEmpty())
            head.Append();
        else
            head.Edit();
    }
    head.FieldByName(QStringLiteral("PROJEKT_ID"))->setAsString(chosen.trimmed());
}

void TfmKanne::EemaldaProjektClick()
{
    if (!FModule || !entryEditing(GetState())) return;
    // What is typed in the head counts before the search writes the head.
    collectEdits();
    db::DataSet &head = FModule->quKandeHead;
    // Unlike choosing a project, removing one never appends a record: an empty head has nothing to
    // remove.
    if (!head.Active() || head.IsEmpty()) return;
    if (!head.Editing()) head.Edit();
    // Clear makes the field null, which is not the same as an empty text or a zero id.
    head.FieldByName(QStringLiteral("PROJEKT_ID"))->Clear();
}

// Stores what has been typed but not yet passed on, for commands that run while the focus is still
// in an edit. The two read-only numbers have nothing to store and are left out. Outside editing it
// does nothing, so callers need not check the state first.
void TfmKanne::collectEdits()
{
    if (!FModule || !entryEditing(GetState())) return;
    for (TDBEdit *edit : { edKandeKuup, edMakseKuup, edDokKuup, edDokTegNr, edPartNimi })
        edit->UpdateRecord();
    storeDokTegNimi();
}

// Called both when a name is picked from the list and from collectEdits, so it must bear being run
// again for the same text.
void TfmKanne::storeDokTegNimi()
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &head = FModule->quKandeHead;
    // FindField gives null for a missing field, so a closed head and a head without this field
    // both end quietly at the next line.
    db::Field *f = head.Active() ? head.FindField(QStringLiteral("DOK_TEG_NIMI")) : nullptr;
    if (!f) return;
    // Through the field's text rule, as typed text goes, so that the
    // explanation follows the name.
    const QString text = cbDokTegNimi->GetComboText().trimmed();
    // Outer blanks do not count as a change: "Arve " over a stored "Arve" writes nothing and does
    // not put the head into editing.
    if (text != f->AsString().trimmed()) {
        if (!head.Editing()) head.Edit();
        f->setText(text);
    }
    cbDokTegNimi->Reset();
}

// Offers the entry date as the document date. A document date already there is kept, except the
// first time after a paste, when it is overwritten.
void TfmKanne::enterDokKuup()
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &head = FModule->quKandeHead;
    db::Field *dokKuup = head.FieldByName(QStringLiteral("DOK_KUUP"));
    if (dokKuup->IsNull() || FRowsPasted) {
        if (!head.Editing()) head.Edit();
        dokKuup->setValue(head.FieldByName(QStringLiteral("KANDE_KUUP"))->Value());
        // Lowered once used, so that a document date typed later is not overwritten when the field
        // is entered again.
        FRowsPasted = false;
    }
    // Selected whether or not the date was filled in, so that typing replaces it whole.
    edDokKuup->selectAll();
}
