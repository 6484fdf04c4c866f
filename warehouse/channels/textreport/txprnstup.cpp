/*
 * Builds the text printer's setup dialog and runs it for TTXPrinter::Setup. Setup copies the
 * printer's fields into the widgets, shows the dialog and, on OK, copies them back and writes the
 * ini file. While the dialog is open, two handlers switch fields on and off to suit the print
 * method and the page length. OK passes through CheckValues, so Setup reads back numbers that have
 * already been converted once. The built-in captions double as the defaults for the translation
 * file.
 */
#include "warehouse/channels/textreport/txprnstup.h"

#include "platform/ui/uiservice.h"
#include "warehouse/channels/textreport/txprinter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace
{

template <class W> W *txpNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QComboBox *txpCombo(const char *name)
{
    auto *combo = txpNamed(new QComboBox, name);
    // Typed names count as much as listed ones, and typing adds nothing to
    // the list.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    // A minimum width in characters, not a limit on what can be typed; PrinterDataType lowers it
    // to 8 after the call.
    combo->setMinimumContentsLength(24);
    return combo;
}

} // namespace

TTXTPrnStup::TTXTPrnStup(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TXTPrnStup"));
    setWindowTitle(QStringLiteral("Tekstiprinteri seaded"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    RadioGroup1 = txpNamed(new QGroupBox(QStringLiteral(" Trükkimise viis ")), "RadioGroup1");
    RadioGroup1Item0
        = txpNamed(new QRadioButton(QStringLiteral("Kirjuta prindijärjekorda")), "RadioGroup1Item0");
    RadioGroup1Item1 = txpNamed(new QRadioButton(QStringLiteral("Kirjuta otse porti")), "RadioGroup1Item1");
    // The group makes the two buttons exclude each other and gives them the ids 0 and 1, the same
    // numbers ItemIndex returns.
    auto *methods = new QButtonGroup(this);
    methods->addButton(RadioGroup1Item0, 0);
    methods->addButton(RadioGroup1Item1, 1);
    auto *methodBox = new QVBoxLayout(RadioGroup1);
    methodBox->addWidget(RadioGroup1Item0);
    methodBox->addWidget(RadioGroup1Item1);

    Label2 = txpNamed(new QLabel(QStringLiteral("Printer:")), "Label2");
    PrinterBox = txpCombo("PrinterBox");
    lblPrinterDataType = txpNamed(new QLabel(QStringLiteral("Andmetüüp:")), "lblPrinterDataType");
    PrinterDataType = txpCombo("PrinterDataType");
    PrinterDataType->setMinimumContentsLength(8);
    PrinterDataType->addItems({ QStringLiteral("RAW"), QStringLiteral("TEXT") });
    PrinterDataType->setCurrentText(QStringLiteral("RAW"));
    Label1 = txpNamed(new QLabel(QStringLiteral("Port:")), "Label1");
    PortBox = txpCombo("PortBox");
    lblPortMode = txpNamed(new QLabel(QStringLiteral("Režiim:")), "lblPortMode");
    PortMode = txpNamed(new QLineEdit, "PortMode");
    TransBox = txpNamed(new QCheckBox(QStringLiteral("Translitereeri")), "TransBox");
    Label3 = txpNamed(new QLabel(QStringLiteral("Ridu lehel:")), "Label3");
    LinesEdit = txpNamed(new QLineEdit, "LinesEdit");
    Label4 = txpNamed(new QLabel(QStringLiteral("Märke real:")), "Label4");
    ColsEdit = txpNamed(new QLineEdit, "ColsEdit");
    EmptyPageBox = txpNamed(new QCheckBox(QStringLiteral("Tühi leht pärast aruannet")), "EmptyPageBox");
    Label5 = txpNamed(new QLabel(QStringLiteral("Tühje ridu pärast aruannet:")), "Label5");
    LinesAfterEdit = txpNamed(new QLineEdit, "LinesAfterEdit");
    BitBtn3 = txpNamed(new QPushButton(QStringLiteral("OK")), "BitBtn3");
    BitBtn4 = txpNamed(new QPushButton(QStringLiteral("Loobu")), "BitBtn4");
    BitBtn3->setDefault(true);
    for (QLineEdit *number : { LinesEdit, ColsEdit, LinesAfterEdit })
        number->setMaximumWidth(80);

    Label2->setBuddy(PrinterBox);
    lblPrinterDataType->setBuddy(PrinterDataType);
    Label1->setBuddy(PortBox);
    lblPortMode->setBuddy(PortMode);
    Label3->setBuddy(LinesEdit);
    Label4->setBuddy(ColsEdit);
    Label5->setBuddy(LinesAfterEdit);

    // row moves on in the call that places a grid row's last widget. A widget added at the end of
    // a row has to take over the increment, or the next row lands on top of it.
    auto *grid = new QGridLayout;
    int row = 0;
    grid->addWidget(Label2, row, 0);
    grid->addWidget(PrinterBox, row++, 1, 1, 3);
    grid->addWidget(lblPrinterDataType, row, 0);
    grid->addWidget(PrinterDataType, row++, 1);
    grid->addWidget(Label1, row, 0);
    grid->addWidget(PortBox, row++, 1, 1, 3);
    grid->addWidget(lblPortMode, row, 0);
    grid->addWidget(PortMode, row++, 1, 1, 3);
    grid->addWidget(TransBox, row++, 1, 1, 3);
    grid->addWidget(Label3, row, 0);
    grid->addWidget(LinesEdit, row, 1);
    grid->addWidget(Label4, row, 2);
    grid->addWidget(ColsEdit, row++, 3);
    grid->addWidget(EmptyPageBox, row++, 1, 1, 3);
    grid->addWidget(Label5, row, 0);
    grid->addWidget(LinesAfterEdit, row++, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroup1);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    // Ties the window to its size hint: the user can't resize it, and it grows by itself when a
    // translated caption is longer than the built-in one.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // One switch toggles two buttons, the old one off and the new one on. Acting on the "on"
    // signal alone runs the handler once per switch.
    connect(methods, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on) RadioGroup1Click();
    });
    connect(LinesEdit, &QLineEdit::textChanged, this, [this] { LinesEditChange(); });
    connect(BitBtn3, &QPushButton::clicked, this, &TTXTPrnStup::accept);
    connect(BitBtn4, &QPushButton::clicked, this, &TTXTPrnStup::reject);

    // Comes after the connections so that checking the button fires RadioGroup1Click and the
    // spooler fields start disabled. Translate runs last because it takes the captions already on
    // the widgets as its defaults.
    SetItemIndex(1);
    Translate();
}

int TTXTPrnStup::ItemIndex() const
{
    if (RadioGroup1Item1->isChecked()) return 1;
    return RadioGroup1Item0->isChecked() ? 0 : -1;
}

// Any index other than 1 selects the spooler. Checking a button that is already checked sends no
// signal, so the enabled fields stay as they are.
void TTXTPrnStup::SetItemIndex(int index)
{
    (index == 1 ? RadioGroup1Item1 : RadioGroup1Item0)->setChecked(true);
}

// Sorts a copy, ignoring case, so the caller's list keeps its order. The text is saved first
// because clearing an editable combo empties its edit field, and adding items to the empty combo
// selects the first one. Without the restore, a stored name that isn't in the list would be lost.
void TTXTPrnStup::FillSorted(QComboBox *combo, const QStringList &names)
{
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(),
        [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const QString text = combo->currentText();
    combo->clear();
    combo->addItems(sorted);
    combo->setCurrentText(text);
}

// A field holding only spaces also gives 0. Otherwise " 12" gives 12, "$1F" gives 31, and "12x"
// raises EConvertError, so callers catch it unless the text was checked before.
int TTXTPrnStup::FieldValue(const QLineEdit *edit)
{
    const QString text = edit->text();
    return text.trimmed().isEmpty() ? 0 : TXStrToInt(text);
}

// Disabled fields keep their contents, and Setup stores both sets whichever method is chosen.
void TTXTPrnStup::RadioGroup1Click()
{
    const bool toPort = ItemIndex() == 1;
    for (QWidget *w : { static_cast<QWidget *>(Label1), static_cast<QWidget *>(PortBox),
             static_cast<QWidget *>(lblPortMode), static_cast<QWidget *>(PortMode) })
        w->setEnabled(toPort);
    for (QWidget *w : { static_cast<QWidget *>(Label2), static_cast<QWidget *>(PrinterBox),
             static_cast<QWidget *>(lblPrinterDataType), static_cast<QWidget *>(PrinterDataType) })
        w->setEnabled(!toPort);
}

// Runs on each change of the text, including Setup's own setText. With paging, say 66 lines, an
// empty page can follow a report; with 0 there is no page to leave empty, so a number of blank
// lines is offered instead. A bad or negative number shows a message and leaves the fields enabled
// as they were.
void TTXTPrnStup::LinesEditChange()
{
    int lines = 0;
    try {
        lines = FieldValue(LinesEdit);
    } catch (const std::exception &) {
        ui::showCurrentException();
        return;
    }
    if (lines < 0) {
        ui::ShowError(QStringLiteral("Ridade arv lehel ei saa olla negatiivne"));
        return;
    }
    EmptyPageBox->setEnabled(lines > 0);
    Label5->setEnabled(lines == 0);
    LinesAfterEdit->setEnabled(lines == 0);
}

// Only the name for the chosen print method is required. An empty page length passes as 0, meaning
// no paging, while an empty line width also counts as 0 and is refused. A number that can't be
// converted ends in the catch, which doesn't move the focus.
bool TTXTPrnStup::CheckValues()
{
    try {
        if (FieldValue(LinesEdit) < 0) {
            ui::ShowError(QStringLiteral("Ridade arv lehel ei saa olla negatiivne"));
            LinesEdit->setFocus();
            return false;
        }
        if (FieldValue(ColsEdit) <= 0) {
            ui::ShowError(QStringLiteral("Märkide arv real peab olema positiivne"));
            ColsEdit->setFocus();
            return false;
        }
        if (ItemIndex() == 1 && PortBox->currentText().isEmpty()) {
            ui::ShowError(QStringLiteral("Printeri port puudub"));
            PortBox->setFocus();
            return false;
        }
        if (ItemIndex() == 0 && PrinterBox->currentText().isEmpty()) {
            ui::ShowError(QStringLiteral("Printeri nimi puudub"));
            PrinterBox->setFocus();
            return false;
        }
        // Read here so that a bad number keeps the dialog, and what was
        // typed, open instead of failing after it closed.
        FieldValue(LinesAfterEdit);
    } catch (const std::exception &) {
        ui::showCurrentException();
        return false;
    }
    return true;
}

void TTXTPrnStup::accept()
{
    if (CheckValues()) QDialog::accept();
}

void TTXTPrnStup::Translate()
{
    // The working folder's, not the program's: each installation of the
    // reports carries its own.
    const QString file = QDir::current().filePath(QStringLiteral("TXRepTrans.ini"));
    const QString section = QStringLiteral("PrinterSetup");
    // The current caption is passed as the default, so a key the file doesn't have leaves the
    // widget unchanged. The key names are the contract with the translation files: rename one and
    // its entry there goes unread.
    auto text = [&](const char *key, const QString &current) {
        return LoadFromIniFile(current, file, section, QLatin1String(key));
    };
    setWindowTitle(text("DialogTitle", windowTitle()));
    RadioGroup1->setTitle(text("PrintMethod", RadioGroup1->title()));
    RadioGroup1Item1->setText(text("WriteDrectlyToPort", RadioGroup1Item1->text()));
    RadioGroup1Item0->setText(text("WriteToPrintSpooler", RadioGroup1Item0->text()));
    Label1->setText(text("Port", Label1->text()));
    lblPortMode->setText(text("PortMode", lblPortMode->text()));
    Label2->setText(text("Printer", Label2->text()));
    TransBox->setText(text("Transliterate", TransBox->text()));
    Label3->setText(text("LinesPerPage", Label3->text()));
    Label4->setText(text("CharactersPerLine", Label4->text()));
    EmptyPageBox->setText(text("EmptyPageAfterReport", EmptyPageBox->text()));
    Label5->setText(text("EmptyLinesAfterReport", Label5->text()));
    BitBtn3->setText(text("OK", BitBtn3->text()));
    BitBtn4->setText(text("Cancel", BitBtn4->text()));
}

// --- the printer's side --------------------------------------------------------

bool TTXPrinter::Setup(const QString &caption)
{
    // The constructor has already applied the translated title, so a caption from the caller, set
    // after it, wins.
    TTXTPrnStup dialog;
    if (!caption.isEmpty()) dialog.setWindowTitle(caption);
    QStringList names;
    GetPrinterNamesList(names);
    TTXTPrnStup::FillSorted(dialog.PrinterBox, names);
    GetPortNamesList(names);
    TTXTPrnStup::FillSorted(dialog.PortBox, names);

    dialog.SetItemIndex(FDirToPort ? 1 : 0);
    dialog.PortBox->setCurrentText(FPortName);
    dialog.PortMode->setText(FPortMode);
    dialog.PrinterBox->setCurrentText(FPrinterName);
    dialog.PrinterDataType->setCurrentText(FPrinterDataType);
    // Setting this text fires LinesEditChange, so the fields for what follows a report are enabled
    // to match before the dialog is shown.
    dialog.LinesEdit->setText(QString::number(FLinesPerPage));
    dialog.ColsEdit->setText(QString::number(FColsPerPage));
    dialog.EmptyPageBox->setChecked(FEmptyPageAfter);
    dialog.LinesAfterEdit->setText(QString::number(FLinesAfter));
    dialog.TransBox->setChecked(FTransLiterate);

    if (ui::execModal(&dialog) != ui::mrOk) return false;

    FTransLiterate = dialog.TransBox->isChecked();
    FPortName = dialog.PortBox->currentText();
    SetPortMode(dialog.PortMode->text());
    FPrinterName = dialog.PrinterBox->currentText();
    FPrinterDataType = dialog.PrinterDataType->currentText();
    SetDirToPort(dialog.ItemIndex() == 1);
    // CheckValues has already converted these same texts, so FieldValue isn't expected to raise
    // halfway through the copying.
    SetLinesPerPage(TTXTPrnStup::FieldValue(dialog.LinesEdit));
    SetColsPerPage(TTXTPrnStup::FieldValue(dialog.ColsEdit));
    FEmptyPageAfter = dialog.EmptyPageBox->isChecked();
    FLinesAfter = TTXTPrnStup::FieldValue(dialog.LinesAfterEdit);
    // Whatever changed, the device gets its line settings and its init
    // sequence again.
    FPortInitDone = false;
    FEscCmdInitDone = false;
    WriteIni();
    return true;
}
