/*
 * Lets the user tune how a text import cuts its file, with a live preview under the controls. The
 * dialog edits a private copy of the caller's importer. Control signals write settings into that
 * copy, columns and header are read again, and the field list and preview are refreshed from the
 * result. The marker strip and the preview keep no file data of their own and reach into the
 * dialog for markers, measures and the work importer. While ReadFileSettings fills the controls, a
 * loading flag keeps their signals from writing back half-loaded values. The caller's importer
 * receives the settings only when OK is pressed.
 */
#include "common/exchange/textimportsetup.h"

#include "common/exchange/textimport.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The preview shows the shape of the file, not all of it.
constexpr int TextImpPreviewRows = 100;
// Also the top offset of the text rows: the strip lies over the top of the preview, so painting
// and sizing both start below this height.
constexpr int TextImpMarkerHeight = 18;

// The preview draws with this font and the dialog measures it, so both must use the same one. It
// has to be fixed-pitch, because a column position becomes pixels by multiplying it with a single
// character width.
QFont textImpPreviewFont()
{
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

QComboBox *tisCombo(const char *name, const QStringList &items, bool editable)
{
    auto *c = new QComboBox;
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setEditable(editable);
    // Typed text must not become an item. WriteFileSettings looks the text up and passes the index
    // of a found line-end item on as the option itself, so an added sixth item would be taken for
    // option 5.
    if (editable) c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLineEdit *tisOneChar(const char *name)
{
    auto *e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    // The settings behind these edits are single characters, so a second one could not be stored.
    e->setMaxLength(1);
    e->setMaximumWidth(40);
    return e;
}

QCheckBox *tisTick(const char *name, const char *caption)
{
    auto *b = new QCheckBox(QString::fromUtf8(caption));
    b->setObjectName(QLatin1String(name));
    return b;
}

void tisRow(QFormLayout *form, const char *caption, QWidget *field)
{
    auto *label = new QLabel(QString::fromUtf8(caption));
    // The buddy makes the caption's & shortcut move the focus to the field.
    label->setBuddy(field);
    form->addRow(label, field);
}

} // namespace

// --- the marker strip -----------------------------------------------------------------------------

TEHTextImpMarkerPanel::TEHTextImpMarkerPanel(TEHTextImpSetupDlg *dialog, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("panMarkers"));
    setFixedHeight(TextImpMarkerHeight);
    setAutoFillBackground(true);
}

// The right button removes the marker under the mouse, or places one on a free spot when no field
// separator is set. The left button picks a marker up for dragging. Removal reaches the importer
// at once, while a placed or dragged marker is handed over on release.
void TEHTextImpMarkerPanel::mousePressEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    if (event->button() == Qt::RightButton) {
        const int at = m_dialog->markerAt(x);
        if (at >= 0) {
            m_dialog->guarded([&] {
                m_dialog->m_markers.erase(m_dialog->m_markers.begin() + at);
                m_dialog->placeMarkerLabels();
                m_dialog->handMarkersOver();
            });
        } else if (m_dialog->m_work->FieldSeparator().isNull()) {
            // createMarker may refuse, for a taken position or a line too short to split.
            // Comparing the sizes tells whether the release has anything to hand over.
            const size_t before = m_dialog->m_markers.size();
            m_dialog->createMarker(m_dialog->positionAt(x));
            m_changed = m_dialog->m_markers.size() != before;
        }
    } else if (event->button() == Qt::LeftButton) {
        // An index into the dialog's marker list, or -1 when the press missed every marker.
        m_dragged = m_dialog->markerAt(x);
    }
}

// Moves only the label and the dashed line. Cutting the columns anew for each pixel of a drag
// would mean rereading the file, so that waits for the release.
void TEHTextImpMarkerPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragged < 0) return;
    const int position = m_dialog->positionAt(event->position().toPoint().x());
    // Several pixels round to the same character, so a small mouse move often changes nothing and
    // needs no repaint.
    if (position == m_dialog->m_markers[size_t(m_dragged)]) return;
    m_dialog->m_markers[size_t(m_dragged)] = position;
    m_dialog->placeMarkerLabels();
    m_dialog->m_preview->update();
}

void TEHTextImpMarkerPanel::mouseReleaseEvent(QMouseEvent *event)
{
    // Each button hands over only its own work: the left one a drag, the right one a placed
    // marker. A plain click on an empty spot leaves the importer alone.
    if ((event->button() == Qt::LeftButton && m_dragged >= 0)
        || (event->button() == Qt::RightButton && m_changed))
        m_dialog->guarded([&] { m_dialog->handMarkersOver(); });
    // These resets run even when the handover fails, because guarded turns a std::exception into a
    // message.
    if (event->button() == Qt::LeftButton) m_dragged = -1;
    if (event->button() == Qt::RightButton) m_changed = false;
}

// --- the preview ----------------------------------------------------------------------------------

TEHTextImpPreview::TEHTextImpPreview(TEHTextImpSetupDlg *dialog, QWidget *parent)
    : QWidget(parent)
    , m_dialog(dialog)
{
    setObjectName(QStringLiteral("pbPreview"));
    setFont(textImpPreviewFont());
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
}

// Walks the work importer's rows from the start at each repaint, so painting moves that importer's
// current row. Nothing else may count on the row position surviving a repaint.
void TEHTextImpPreview::paintEvent(QPaintEvent *)
{
    TEHTextFileImp &work = *m_dialog->m_work;
    if (!work.GetIsActive()) return;
    QPainter p(this);
    p.setFont(font());
    const int cw = m_dialog->m_charWidth, rh = m_dialog->m_rowHeight, left = m_dialog->LeftMargin();
    const int top = TextImpMarkerHeight, ascent = QFontMetrics(font()).ascent();
    const int count = work.ColCount();
    int rows = 0;
    // Cutting a row may throw, and an exception must not travel out of a paint handler into Qt's
    // event loop.
    try {
        for (bool more = work.FirstRow(false); more && rows < TextImpPreviewRows; more = work.NextRow()) {
            const int y = top + rows * rh + ascent;
            // The row number stands one character in from the edge. With at most 100 rows it takes
            // three characters, which fits the six-character left margin.
            p.drawText(cw, y, QString::number(rows + 1));
            int x = left;
            for (int i = 0; i < count; ++i) {
                const int width = work.GetColWitdh(i);
                QString text = work.GetColText(i);
                // A value may hold line breaks; the preview keeps to its row.
                text.replace(QLatin1Char('\r'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '));
                // A value is cut to its column so that it does not run into the next one: width 5
                // shows "Tallinn" as "Talli". The last column of a fixed-width file has no
                // neighbour on its right and is drawn whole.
                if (i < count - 1 || !work.FieldSeparator().isNull()) text.truncate(width);
                p.drawText(x, y, text);
                // Steps by the column's width, not the text's, so short values keep the columns
                // aligned.
                x += width * cw;
            }
            ++rows;
        }
    } catch (const std::exception &) {
        // The rows that could be cut are shown; the error itself was told
        // when the setting that caused it was made.
    }
    p.setPen(palette().color(QPalette::Dark));
    // Rows count from 1, so the line goes above the first row that is read. With start 3 and rows
    // 16 pixels high it lies at 18 + 2 * 16 = 50. A header row gets a second line beneath it, at
    // 66.
    const int start = work.StartFromRow();
    p.drawLine(0, top + (start - 1) * rh, width(), top + (start - 1) * rh);
    if (work.HasHeaderRow()) p.drawLine(0, top + start * rh, width(), top + start * rh);
    p.drawLine(left, top, left, height());
    // With a separator the boundaries follow from the column widths and are drawn solid. Without
    // one, the user's markers below show them as dashed lines.
    if (!work.FieldSeparator().isNull()) {
        int x = left;
        for (int i = 0; i < count; ++i) {
            x += work.GetColWitdh(i) * cw;
            p.drawLine(x, top, x, height());
        }
    }
    QPen markerPen(palette().color(QPalette::Highlight));
    markerPen.setStyle(Qt::DashLine);
    p.setPen(markerPen);
    for (int position : m_dialog->m_markers) {
        const int x = left + position * cw;
        p.drawLine(x, top, x, height());
    }
}

// --- the dialog -----------------------------------------------------------------------------------

template <class F> void TEHTextImpSetupDlg::guarded(F step)
{
    // Only exceptions derived from std::exception are caught, and any other type passes through.
    // The step is not rolled back: what it changed before it failed stays changed.
    try {
        step();
    } catch (const std::exception &e) {
        ui::ShowError(ui::exceptionText(e).text);
    }
}

// Copies the caller's settings into the work importer and opens the same source there, so the
// preview can read rows without disturbing the caller. The importer may be null, and then the
// dialog starts from the defaults of a new one.
TEHTextImpSetupDlg::TEHTextImpSetupDlg(QWidget *owner, TEHTextFileImp *importer, bool showConvert)
    : QDialog(owner)
    , m_work(new TEHTextFileImp(nullptr))
    , m_caller(importer)
{
    setObjectName(QStringLiteral("TEHTextImpSetupDlg"));
    // Makes the dialog the owner, so the work importer goes away with it.
    m_work->setParent(this);
    // The preview reads rows as the user changes settings: no events of the
    // caller's, no progress.
    m_work->SetInDialog(true);
    if (importer) {
        m_work->Assign(*importer);
        // A named file is opened here even when the caller has not opened it, but the clipboard is
        // read only if the caller already had it open.
        if (!importer->FileName().isEmpty() || (importer->FromClipboard() && importer->GetIsActive()))
            m_work->SetIsActive(true);
    }
    buildControls(showConvert);
    const QFontMetrics metrics(textImpPreviewFont());
    // positionAt divides by this width, so it must not be zero. Both measures have to be set
    // before ReadFileSettings, which places markers and sizes the preview with them.
    m_charWidth = std::max(1, metrics.horizontalAdvance(QLatin1Char('W')));
    m_rowHeight = metrics.height();
    ReadFileSettings();
    // The tick fires the same signal as a user's click, so sourceChanged opens the clipboard again
    // and rereads the settings. Everything that handler touches must therefore be ready by now,
    // which is why this comes last.
    if (m_work->FromClipboard() && m_work->GetIsActive()) cbFromClipboard->setChecked(true);
}

TEHTextImpSetupDlg::~TEHTextImpSetupDlg() = default;

QWidget *TEHTextImpSetupDlg::MarkerPanel() const
{
    return panMarkers;
}

QWidget *TEHTextImpSetupDlg::Preview() const
{
    return m_preview;
}

void TEHTextImpSetupDlg::buildControls(bool showConvert)
{
    QFormLayout *fileForm = buildFileForm();
    buildConvertPanel(showConvert);
    FieldsBox = new QListWidget;
    FieldsBox->setObjectName(QStringLiteral("FieldsBox"));
    auto *fieldsColumn = new QVBoxLayout;
    auto *fieldsLabel = new QLabel(QStringLiteral("Veergude nimed:"));
    fieldsLabel->setBuddy(FieldsBox);
    fieldsColumn->addWidget(fieldsLabel);
    fieldsColumn->addWidget(FieldsBox);

    auto *settings = new QHBoxLayout;
    settings->addLayout(fileForm);
    settings->addWidget(panAdvanced);
    settings->addLayout(fieldsColumn, 1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("sbPreview"));
    // The preview sets its own size in refreshPreview. A resizable area would stretch it to the
    // viewport instead.
    m_scroll->setWidgetResizable(false);
    m_preview = new TEHTextImpPreview(this, nullptr);
    // As a child of the preview the strip scrolls sideways with the text, so one x means the same
    // character in both.
    panMarkers = new TEHTextImpMarkerPanel(this, m_preview);
    m_scroll->setWidget(m_preview);

    OkButton = new QPushButton(QStringLiteral("&OK"));
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("&Loobu"));
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(settings);
    layout->addWidget(m_scroll, 1);
    layout->addLayout(buttons);
    resize(960, 640);

    // Signals are connected last. Setting ranges and filling combos changes values, and with the
    // handlers attached those changes would be written into the work importer before
    // ReadFileSettings had shown its settings.
    SetDesigning(false);
    connectControls();
}

// How the file is read: its lines, fields and first row.
QFormLayout *TEHTextImpSetupDlg::buildFileForm()
{
    // The order of the items is fixed: apart from the custom line end, the importer's option is
    // used directly as an index here, and the index is passed back as the option.
    LineEndCombo = tisCombo("LineEndCombo",
        { QStringLiteral("<none>"), QStringLiteral("[CR]"), QStringLiteral("[LF]"),
            QStringLiteral("[LF][CR]"), QStringLiteral("[CR][LF]") },
        true);
    LineWidthEdit = new QSpinBox;
    LineWidthEdit->setObjectName(QStringLiteral("LineWidthEdit"));
    LineWidthEdit->setRange(1, 10000);
    // ReadFileSettings and WriteFileSettings rely on item 0 meaning no separator and item 1
    // meaning the tab. The other items stand for themselves.
    FieldSeparatorCombo = tisCombo("FieldSeparatorCombo",
        { QStringLiteral("<none>"), QStringLiteral("[TAB]"), QStringLiteral(","), QStringLiteral(";"),
            QStringLiteral(":") },
        true);
    StringSeparatorCombo = tisCombo("StringSeparatorCombo",
        { QStringLiteral("<none>"), QStringLiteral("\""), QStringLiteral("'") }, true);
    StartRowEdit = new QSpinBox;
    StartRowEdit->setObjectName(QStringLiteral("StartRowEdit"));
    // A spin box clamps what it is given, so a start row outside 1 to 100 shows as the nearest
    // bound, and the next change of a file setting writes that bound to the work importer.
    StartRowEdit->setRange(1, 100);
    HeaderBox = tisTick("HeaderBox", "&Päiserida olemas");
    AutoAnalyseBox = tisTick("AutoAnalyseBox", "Analüüsi automaatselt");
    OemToAnsiBox = tisTick("OemToAnsiBox", "OE&M-ist ANSI-sse");
    // Hidden, but still loaded and written like the others, so the importer's value passes through
    // the dialog unchanged.
    OemToAnsiBox->setVisible(false);
    cbFromClipboard = tisTick("cbFromClipboard", "Lõikelaualt");
    OpenFileButton = new QPushButton(QStringLiteral("Ava .t&xt"));
    OpenFileButton->setObjectName(QStringLiteral("OpenFileButton"));

    auto *fileForm = new QFormLayout;
    tisRow(fileForm, "&Reavahetus:", LineEndCombo);
    tisRow(fileForm, "Rea pikk&us:", LineWidthEdit);
    tisRow(fileForm, "&Väljade eraldaja:", FieldSeparatorCombo);
    tisRow(fileForm, "&Teksti piiraja:", StringSeparatorCombo);
    tisRow(fileForm, "Alusta re&alt:", StartRowEdit);
    fileForm->addRow(HeaderBox);
    fileForm->addRow(AutoAnalyseBox);
    fileForm->addRow(OemToAnsiBox);
    fileForm->addRow(cbFromClipboard, OpenFileButton);
    return fileForm;
}

// How the fields' texts convert: dates, numbers and truth values.
void TEHTextImpSetupDlg::buildConvertPanel(bool showConvert)
{
    panAdvanced = new QWidget;
    panAdvanced->setObjectName(QStringLiteral("panAdvanced"));
    // The index is the importer's date format as a number, both when read and when written, so the
    // order of these items must follow it.
    DateFormatCombo = tisCombo("DateFormatCombo",
        { QStringLiteral("DMY"), QStringLiteral("MDY"), QStringLiteral("YMD"), QStringLiteral("YDM") },
        false);
    CentLimitEdit = new QLineEdit;
    CentLimitEdit->setObjectName(QStringLiteral("CentLimitEdit"));
    CentLimitEdit->setMaxLength(2);
    // Only a limit can be typed; an emptied edit is a limit being retyped.
    CentLimitEdit->setValidator(new QIntValidator(0, 99, CentLimitEdit));
    CentLimitEdit->setMaximumWidth(40);
    DateSepEdit = tisOneChar("DateSepEdit");
    TimeSepEdit = tisOneChar("TimeSepEdit");
    DecSepEdit = tisOneChar("DecSepEdit");
    ThouSepEdit = tisOneChar("ThouSepEdit");
    TrueBox = tisCombo("TrueBox",
        { QStringLiteral("+"), QStringLiteral("True"), QStringLiteral("true"), QStringLiteral("Yes"),
            QStringLiteral("yes"), QStringLiteral("JAH"), QStringLiteral("jah"), QStringLiteral("Jah") },
        true);
    FalseBox = tisCombo("FalseBox",
        { QStringLiteral(" "), QStringLiteral("-"), QStringLiteral("False"), QStringLiteral("false"),
            QStringLiteral("No"), QStringLiteral("no"), QStringLiteral("EI"), QStringLiteral("ei"),
            QStringLiteral("Ei") },
        true);
    CheckForFalseBox = tisTick("CheckForFalseBox", "Kontrolli väära väärtust");
    auto *convertForm = new QFormLayout(panAdvanced);
    convertForm->setContentsMargins(0, 0, 0, 0);
    tisRow(convertForm, "&Kuupäeva vorming:", DateFormatCombo);
    tisRow(convertForm, "Sajandi piir:", CentLimitEdit);
    tisRow(convertForm, "Kuupäeva eraldaja:", DateSepEdit);
    tisRow(convertForm, "Kellaaja eraldaja:", TimeSepEdit);
    tisRow(convertForm, "Kümnendkoha eraldaja:", DecSepEdit);
    tisRow(convertForm, "Tuhandete eraldaja:", ThouSepEdit);
    tisRow(convertForm, "Tõene:", TrueBox);
    tisRow(convertForm, "Väär:", FalseBox);
    convertForm->addRow(CheckForFalseBox);
    // Hiding the panel does not disconnect it: its controls are still filled from the importer,
    // and they write only when one of them changes.
    panAdvanced->setVisible(showConvert);
}

// Text signals of the editable combos fire at each keystroke, so the handlers have to cope with
// half-typed values. Most handlers return at once while the dialog is loading its controls.
void TEHTextImpSetupDlg::connectControls()
{
    connect(LineEndCombo, &QComboBox::currentTextChanged, this, [this] { fileSettingsChanged(false); });
    connect(LineWidthEdit, &QSpinBox::valueChanged, this, [this] { fileSettingsChanged(false); });
    connect(FieldSeparatorCombo, &QComboBox::currentTextChanged, this, [this] { fileSettingsChanged(true); });
    connect(
        StringSeparatorCombo, &QComboBox::currentTextChanged, this, [this] { fileSettingsChanged(true); });
    connect(StartRowEdit, &QSpinBox::valueChanged, this, [this] { headerSettingsChanged(); });
    connect(HeaderBox, &QCheckBox::toggled, this, [this] { headerSettingsChanged(); });
    connect(OemToAnsiBox, &QCheckBox::toggled, this, [this] { headerSettingsChanged(); });
    connect(AutoAnalyseBox, &QCheckBox::toggled, this, [this] { autoAnalyseChanged(); });
    connect(DateFormatCombo, &QComboBox::currentIndexChanged, this, [this] { convertSettingsChanged(); });
    // textEdited fires only for the user's typing, not for setText, so filling these edits does
    // not come back as a change.
    for (QLineEdit *edit : { CentLimitEdit, DateSepEdit, TimeSepEdit, DecSepEdit, ThouSepEdit })
        connect(edit, &QLineEdit::textEdited, this, [this] { convertSettingsChanged(); });
    for (QComboBox *box : { TrueBox, FalseBox })
        connect(box, &QComboBox::currentTextChanged, this, [this] { convertSettingsChanged(); });
    connect(CheckForFalseBox, &QCheckBox::toggled, this, [this] { convertSettingsChanged(); });
    connect(cbFromClipboard, &QCheckBox::toggled, this, [this](bool on) {
        // Only ticking opens a source. Unticking leaves the present one open until a file is
        // chosen.
        if (on) sourceChanged(QString(), true);
    });
    connect(OpenFileButton, &QPushButton::clicked, this, [this] { chooseFile(); });
    connect(OkButton, &QPushButton::clicked, this, [this] { OkButtonClick(); });
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Shows or hides only the controls that pick the source. The settings themselves stay usable
// either way.
void TEHTextImpSetupDlg::SetDesigning(bool designing)
{
    m_designing = designing;
    cbFromClipboard->setVisible(designing);
    OpenFileButton->setVisible(designing);
}

// A title set on the caller's importer wins over the file name. An empty name, as passed for the
// clipboard, gives the general caption.
void TEHTextImpSetupDlg::SetFormCaption(const QString &fileName)
{
    const QString title = m_caller ? m_caller->GetUseTitle() : QString();
    if (!title.isEmpty())
        setWindowTitle(title);
    else if (fileName.isEmpty())
        setWindowTitle(QStringLiteral("Tekstifaili import"));
    else
        setWindowTitle(QStringLiteral("Import failist \"") + fileName + QLatin1Char('"'));
}

// Fills the controls from the work importer and rebuilds the field list, markers and preview. Call
// it whenever the importer may have changed by other means than these controls.
void TEHTextImpSetupDlg::ReadFileSettings()
{
    // The earlier flag is restored, not simply cleared, so a call made during another load does
    // not let signals through too early.
    const bool wasLoading = m_loading;
    m_loading = true;
    TEHTextFileImp &w = *m_work;
    if (w.LinefeedOption() == LineEndCustom)
        LineEndCombo->setEditText(w.CustomLineEnd());
    else
        LineEndCombo->setCurrentIndex(int(w.LinefeedOption()));
    LineWidthEdit->setValue(w.CustomLineLength());

    const QChar sep = w.FieldSeparator();
    // The tab has to be handled apart, because its item reads "[TAB]" and a search for the
    // character would miss it. A semicolon is found as item 3, while a character without an item,
    // such as "|", gives -1 and goes into the edit field.
    const int sepItem = sep.isNull() ? 0
        : sep == QLatin1Char('\t')   ? 1
                                     : FieldSeparatorCombo->findText(QString(sep), Qt::MatchExactly);
    if (sepItem >= 0)
        FieldSeparatorCombo->setCurrentIndex(sepItem);
    else
        FieldSeparatorCombo->setEditText(QString(sep));
    const QString quote = w.StringSeparator.isNull() ? QStringLiteral("<none>") : QString(w.StringSeparator);
    const int quoteItem = StringSeparatorCombo->findText(quote, Qt::MatchExactly);
    if (quoteItem >= 0)
        StringSeparatorCombo->setCurrentIndex(quoteItem);
    else
        StringSeparatorCombo->setEditText(quote);

    StartRowEdit->setValue(w.StartFromRow());
    HeaderBox->setChecked(w.HasHeaderRow());
    AutoAnalyseBox->setChecked(w.AutoAnalyse());
    OemToAnsiBox->setChecked(w.ConvertToAnsi);
    TrueBox->setEditText(w.LTrue);
    FalseBox->setEditText(w.LFalse);
    CheckForFalseBox->setChecked(w.CheckForLFalse);
    const auto charText = [](QChar c) { return c.isNull() ? QString() : QString(c); };
    DateSepEdit->setText(charText(w.DateSep));
    TimeSepEdit->setText(charText(w.TimeSep));
    DecSepEdit->setText(charText(w.DecSep));
    ThouSepEdit->setText(charText(w.ThouSep));
    DateFormatCombo->setCurrentIndex(int(w.DateFormat()));
    CentLimitEdit->setText(QString::number(w.CenturySep()));

    refreshFields();
    SetFormCaption(w.FromClipboard() ? QString() : w.FileName());
    removeMarkers();
    if (sep.isNull()) {
        // Markers stand at running totals of the widths. Widths 5, 3 and 7 give markers at 5 and
        // 8; the last column ends with the line and needs none.
        int boundary = 0;
        for (int i = 0; i + 1 < w.ColCount(); ++i) {
            boundary += w.GetColWitdh(i);
            createMarker(boundary);
        }
    }
    refreshPreview();
    m_loading = wasLoading;
}

// Stores the file controls in the work importer and, if a source is open, cuts the columns and
// reads the header again. It may throw, so the signal handlers call it through guarded.
void TEHTextImpSetupDlg::WriteFileSettings()
{
    if (m_loading) return;
    TEHTextFileImp &w = *m_work;
    const QString lineEnd = LineEndCombo->currentText();
    const int lineEndItem = LineEndCombo->findText(lineEnd, Qt::MatchExactly);
    // A listed text is an option by its index, and any other text is taken literally as a custom
    // line end. An emptied field counts as no line end.
    if (lineEndItem >= 0) {
        w.SetLFO(lineEndItem);
    } else if (!lineEnd.isEmpty()) {
        w.SetCustomLineEnd(lineEnd);
        w.SetLFO(LineEndCustom);
    } else {
        w.SetLFO(LineEndNone);
    }
    // The line width is stored only when lines have no end mark to split them. Otherwise the
    // importer keeps the length it had.
    if (w.LinefeedOption() == LineEndNone) w.SetCustomLineLength(LineWidthEdit->value());

    const QString sepText = FieldSeparatorCombo->currentText();
    const int sepItem = FieldSeparatorCombo->findText(sepText, Qt::MatchExactly);
    QChar sep;
    if (sepItem == 1)
        sep = QLatin1Char('\t');
    else if (sepItem != 0 && !sepText.isEmpty())
        sep = sepText.at(0);
    w.SetFieldSeparator(sep);
    // Markers describe fixed-width columns and mean nothing once a separator cuts the fields.
    if (!sep.isNull()) removeMarkers();

    const QString quote = StringSeparatorCombo->currentText();
    w.StringSeparator = quote == QStringLiteral("<none>") || quote.isEmpty() ? QChar() : quote.at(0);

    w.SetStartFromRow(StartRowEdit->value());
    w.SetHasHeaderRow(HeaderBox->isChecked());
    w.ConvertToAnsi = OemToAnsiBox->isChecked();
    if (w.GetIsActive()) {
        // The columns are settled before the header is read, so that the names are taken with the
        // new cut.
        w.AnalyseColumns();
        w.ReadHeader();
    }
}

// Stores the conversion controls. These settings do not affect how rows are cut, so no column
// analysis or repaint follows.
void TEHTextImpSetupDlg::WriteConvertSettings()
{
    if (m_loading) return;
    TEHTextFileImp &w = *m_work;
    w.LTrue = TrueBox->currentText();
    // The blank item stands for "no text".
    w.LFalse = FalseBox->currentText().trimmed().isEmpty() ? QString() : FalseBox->currentText();
    w.CheckForLFalse = CheckForFalseBox->isChecked();
    const auto first
        = [](const QLineEdit *edit) { return edit->text().isEmpty() ? QChar() : edit->text().at(0); };
    w.TimeSep = first(TimeSepEdit);
    w.DateSep = first(DateSepEdit);
    w.ThouSep = first(ThouSepEdit);
    w.DecSep = first(DecSepEdit);
    w.SetDateFormat(DateFormatCombo->currentIndex());
    // The limit is parsed last, so the settings above are already stored when a text that is no
    // number makes this throw.
    bool ok = false;
    const int limit = CentLimitEdit->text().trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(
            ("'" + CentLimitEdit->text() + "' is not a valid integer value").toStdString());
    w.SetCenturySep(limit);
}

// Common handler for the controls that change how lines and fields are cut. Without an open source
// the settings are only stored, as there is nothing to show.
void TEHTextImpSetupDlg::fileSettingsChanged(bool separatorChanged)
{
    if (m_loading) return;
    guarded([&] {
        WriteFileSettings();
        if (!m_work->GetIsActive()) return;
        if (separatorChanged && !m_work->FieldSeparator().isNull()) removeMarkers();
        refreshFields();
        refreshPreview();
    });
}

void TEHTextImpSetupDlg::headerSettingsChanged()
{
    if (m_loading) return;
    guarded([&] {
        WriteFileSettings();
        if (!m_work->GetIsActive()) return;
        m_work->ReadHeader();
        refreshFields();
        refreshPreview();
    });
}

void TEHTextImpSetupDlg::convertSettingsChanged()
{
    if (m_loading) return;
    guarded([&] { WriteConvertSettings(); });
}

// Once switched on with a source open, the controls are loaded again from the importer, so they
// show the settings it then holds. Switching it off keeps the present settings.
void TEHTextImpSetupDlg::autoAnalyseChanged()
{
    if (m_loading) return;
    guarded([&] {
        const bool on = AutoAnalyseBox->isChecked();
        if (on != m_work->AutoAnalyse()) m_work->SetAutoAnalyse(on);
        if (m_work->GetIsActive() && on) ReadFileSettings();
    });
}

// Closes the work importer, points it to the new source and opens it again, then loads the
// controls from it. The old markers go first, since they belong to the old text.
void TEHTextImpSetupDlg::sourceChanged(const QString &fileName, bool fromClipboard)
{
    guarded([&] {
        removeMarkers();
        m_work->SetIsActive(false);
        m_work->SetFileName(fileName);
        m_work->SetFromClipboard(fromClipboard);
        SetFormCaption(fileName);
        m_work->SetIsActive(true);
        ReadFileSettings();
    });
    // Runs after a failed open too: an importer left closed then gives an empty preview in place
    // of the old rows.
    refreshPreview();
    refreshFields();
}

void TEHTextImpSetupDlg::chooseFile()
{
    ui::FileRequest request;
    request.fileName = m_work->FileName();
    request.filter = QStringLiteral("Tekstifailid (*.txt;*.csv)|*.txt;*.csv|Kõik failid|*.*");
    const ui::FileChoice choice = ui::service().chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return;
    const bool wasLoading = m_loading;
    m_loading = true;
    cbFromClipboard->setChecked(false);
    m_loading = wasLoading;
    sourceChanged(choice.files.first(), false);
}

void TEHTextImpSetupDlg::refreshFields()
{
    FieldsBox->clear();
    FieldsBox->addItems(m_work->HeaderNames);
}

// Counts the rows that can be read, up to the preview's limit, and sizes the preview to them. A
// row that throws ends the count, and the rows before it are still shown.
void TEHTextImpSetupDlg::refreshPreview()
{
    int rows = 0;
    if (m_work->GetIsActive()) {
        try {
            for (bool more = m_work->FirstRow(false); more && rows < TextImpPreviewRows;
                 more = m_work->NextRow())
                ++rows;
        } catch (const std::exception &) {
        }
    }
    // The 6 is the left margin in characters and must match LeftMargin. A line of 80 characters at
    // 8 pixels gives 688 pixels, and 10 rows of 16 pixels give a height of 18 + 160 + 4 = 182.
    const int width = (m_work->GetLineLen() + 6) * m_charWidth;
    m_preview->resize(std::max(width, 200), TextImpMarkerHeight + rows * m_rowHeight + 4);
    panMarkers->setGeometry(0, 0, m_preview->width(), TextImpMarkerHeight);
    placeMarkerLabels();
    m_preview->update();
}

void TEHTextImpSetupDlg::removeMarkers()
{
    for (QLabel *label : m_markerLabels)
        delete label;
    m_markerLabels.clear();
    m_markers.clear();
}

// Ignores a position that already has a marker, and a line shorter than two characters, which has
// no inner boundary.
void TEHTextImpSetupDlg::createMarker(int position)
{
    if (m_work->GetLineLen() < 2) return;
    if (std::find(m_markers.begin(), m_markers.end(), position) != m_markers.end()) return;
    m_markers.push_back(position);
    auto *label = new QLabel(QStringLiteral("V"), panMarkers);
    // Clicks must fall through the label to the strip, which does all the hit testing in its own
    // coordinates.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child created after its parent is on screen stays hidden until it is shown.
    label->show();
    m_markerLabels.push_back(label);
    placeMarkerLabels();
    m_preview->update();
}

void TEHTextImpSetupDlg::placeMarkerLabels()
{
    for (size_t i = 0; i < m_markers.size() && i < m_markerLabels.size(); ++i) {
        QLabel *label = m_markerLabels[i];
        label->adjustSize();
        const int x = LeftMargin() + m_markers[i] * m_charWidth;
        // Centres the label on the boundary: a label 9 pixels wide for x 72 starts at 68.
        label->move(x - label->width() / 2, 0);
    }
}

// Returns the first marker, in order of placement, close enough to x, or -1. At 8 pixels a
// character the reach is 4, so a marker at position 3 (pixel 72) answers from 68 to 76.
int TEHTextImpSetupDlg::markerAt(int x) const
{
    for (size_t i = 0; i < m_markers.size(); ++i) {
        const int mx = LeftMargin() + m_markers[i] * m_charWidth;
        if (std::abs(mx - x) <= std::max(2, m_charWidth / 2)) return int(i);
    }
    return -1;
}

// Rounds to the nearest boundary between characters: with a margin of 48 and 8 pixels a character,
// x 75 gives 27 / 8 = 3.4, so 3. The result stays inside the line, since a boundary at either end
// would cut off an empty column. The inner max keeps the upper bound from falling below 1, which
// std::clamp does not allow.
int TEHTextImpSetupDlg::positionAt(int x) const
{
    const int position = int(std::lround(double(x - LeftMargin()) / m_charWidth));
    return std::clamp(position, 1, std::max(1, m_work->GetLineLen() - 1));
}

// Replaces all of the importer's custom boundaries with the markers, then cuts the columns again.
// The positions go over in the order they were placed, not sorted.
void TEHTextImpSetupDlg::handMarkersOver()
{
    m_work->DelCustomColSepars();
    for (int position : m_markers)
        m_work->AddCustomColSeparPos(position);
    if (m_work->GetIsActive()) {
        m_work->AnalyseColumns();
        m_work->ReadHeader();
    }
    refreshFields();
    refreshPreview();
}

void TEHTextImpSetupDlg::OkButtonClick()
{
    guarded([&] {
        // If the copy fails, accept is not reached and the dialog stays open with the user's
        // settings. Cancel never gets here, so it leaves the caller's importer as it was.
        if (m_caller) m_caller->Assign(*m_work);
        accept();
    });
}
