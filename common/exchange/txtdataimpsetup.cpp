/*
 * Runs a two-page wizard that opens a text source and pairs its columns with the caller's target
 * columns. A change of the file name or the clipboard tick reopens the importer and refills both
 * the preview grid and the list of source columns. The mapping grid holds one row per target, and
 * its left cell carries the text of a source list entry. That text is the link between the pages:
 * Finish looks it up in the present list and writes each pair as "target=source". The importer
 * given by the caller is worked on directly, so a source or format chosen here stays in it even
 * after Cancel.
 */
#include "common/exchange/txtdataimpsetup.h"

#include "common/exchange/textimport.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Both grids show rows no taller than their text needs.
int txtDataRowHeight(const QTableWidget &grid)
{
    // One pixel is spare and one more is for the grid line when it is shown: text 16 pixels high
    // gives rows of 18, or 17 without the grid.
    return QFontMetrics(grid.font()).height() + (grid.showGrid() ? 1 : 0) + 1;
}

// The flags leave out editing, so cells change only through code.
QTableWidgetItem *txtDataCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// Cuts at the first "=": "Nimi=Name" gives "Nimi", and an entry without "=" is the name itself.
QString txtDataTargetName(const QString &entry)
{
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    return eq < 0 ? entry : entry.left(eq);
}

} // namespace

TdlgTxtDataImpSetup::TdlgTxtDataImpSetup(
    QWidget *owner, QStringList &targets, TEHTextFileImp &importer, const QString &caption)
    : QDialog(owner)
    , FTargets(targets)
    , FImporter(importer)
{
    setObjectName(QStringLiteral("dlgTxtDataImpSetup"));
    setWindowTitle(caption);
    // Shown again after a refused mapping, the list carries the pairs of the
    // last Go: the targets are the names before "=".
    for (const QString &entry : targets)
        FTargetNames << txtDataTargetName(entry);
    buildControls();

    // Without targets the grid is a single blank cell. The mapping handlers test for this case, so
    // that cell is never filled.
    if (FTargetNames.isEmpty()) {
        sgMapping->setColumnCount(1);
        sgMapping->setRowCount(1);
        sgMapping->horizontalHeader()->hide();
    } else {
        sgMapping->setColumnCount(2);
        sgMapping->setHorizontalHeaderLabels(
            { _(QStringLiteral("LähteVeerg")), _(QStringLiteral("SihtVeerg")) });
        sgMapping->setRowCount(int(FTargetNames.size()));
        for (int row = 0; row < FTargetNames.size(); ++row) {
            sgMapping->setItem(row, 0, txtDataCell(QString()));
            sgMapping->setItem(row, 1, txtDataCell(FTargetNames.at(row)));
        }
        // Gives the map button a row to work on before the user has clicked in the grid.
        sgMapping->setCurrentCell(0, 0);
    }

    // An importer the caller already pointed somewhere shows that source.
    {
        // The signals are already connected, and setting the name would otherwise start
        // reloadSource, which could read the tick box before it is set and point the importer
        // elsewhere.
        const QSignalBlocker a(edSrcFileName), b(cbFromClipboard);
        edSrcFileName->setText(FImporter.FileName());
        cbFromClipboard->setChecked(FImporter.FromClipboard());
        edSrcFileName->setEnabled(!FImporter.FromClipboard());
        edSrcFileNameBtn->setEnabled(!FImporter.FromClipboard());
    }
    // Has to come before FillPreview, which adds to the list of source columns without emptying
    // it.
    ClearPreview();
    if (FImporter.GetIsActive())
        FillPreview(PreviewRows);
    else if (FImporter.FromClipboard() || !FImporter.FileName().isEmpty())
        // The source of the last import, read afresh: the file may have
        // been corrected since.
        reloadSource();
    // Covers the case where no source was given, in which neither branch above has set the button.
    bFinish->setEnabled(FImporter.GetIsActive());
    GoToPage(0);
}

// Builds both pages and the button row, then connects the signals. Page 0 is the source and page 1
// the mapping; bFinishClick refers to them by these numbers.
void TdlgTxtDataImpSetup::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    APageControl1 = new QTabWidget(this);
    APageControl1->setObjectName(QStringLiteral("APageControl1"));
    layout->addWidget(APageControl1, 1);

    // --- the source
    auto *source = new QWidget(APageControl1);
    source->setObjectName(QStringLiteral("tsLahtefail"));
    auto *sourceLayout = new QVBoxLayout(source);
    auto *fileRow = new QHBoxLayout;
    auto *fileLabel = new QLabel(QStringLiteral("&Failinimi:"), source);
    edSrcFileName = new QLineEdit(source);
    edSrcFileName->setObjectName(QStringLiteral("edSrcFileName"));
    fileLabel->setBuddy(edSrcFileName);
    edSrcFileNameBtn = new QToolButton(source);
    edSrcFileNameBtn->setObjectName(QStringLiteral("edSrcFileNameBtn"));
    edSrcFileNameBtn->setText(QStringLiteral("..."));
    edSrcFileNameBtn->setToolTip(_(QStringLiteral("Vali fail")));
    bibSrcFileSetup = new QPushButton(QStringLiteral("Failifor&maat..."), source);
    bibSrcFileSetup->setObjectName(QStringLiteral("bibSrcFileSetup"));
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(edSrcFileName, 1);
    fileRow->addWidget(edSrcFileNameBtn);
    fileRow->addWidget(bibSrcFileSetup);
    sourceLayout->addLayout(fileRow);
    cbFromClipboard = new QCheckBox(QStringLiteral("Loe andmed lõikelaualt"), source);
    cbFromClipboard->setObjectName(QStringLiteral("cbFromClipboard"));
    sourceLayout->addWidget(cbFromClipboard);
    sourceLayout->addWidget(new QLabel(QStringLiteral("Lähtefaili sisu (esimesed 50 kirjet):"), source));
    sgPreview = new TStringGrid(source);
    sgPreview->setObjectName(QStringLiteral("sgPreview"));
    sgPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgPreview->verticalHeader()->setDefaultSectionSize(txtDataRowHeight(*sgPreview));
    sourceLayout->addWidget(sgPreview, 1);
    APageControl1->addTab(source, QStringLiteral("&Lähtefail"));

    // --- the mapping
    auto *mapping = new QWidget(APageControl1);
    mapping->setObjectName(QStringLiteral("tsVastavused"));
    auto *mappingLayout = new QHBoxLayout(mapping);
    auto *left = new QVBoxLayout;
    auto *columnsLabel = new QLabel(QStringLiteral("Lähtefaili vee&rud:"), mapping);
    lbSrcColumns = new QListWidget(mapping);
    lbSrcColumns->setObjectName(QStringLiteral("lbSrcColumns"));
    columnsLabel->setBuddy(lbSrcColumns);
    left->addWidget(columnsLabel);
    left->addWidget(lbSrcColumns, 1);
    mappingLayout->addLayout(left, 2);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    bibMap = new QPushButton(QStringLiteral("&Seosta"), mapping);
    bibMap->setObjectName(QStringLiteral("bibMap"));
    bibUnMap = new QPushButton(QStringLiteral("&Tühista seos"), mapping);
    bibUnMap->setObjectName(QStringLiteral("bibUnMap"));
    btSeostaKoik = new QPushButton(QStringLiteral("=="), mapping);
    btSeostaKoik->setObjectName(QStringLiteral("btSeostaKoik"));
    btSeostaKoik->setToolTip(QStringLiteral("Seosta kõik samanimelised veerud"));
    middle->addWidget(bibMap);
    middle->addWidget(bibUnMap);
    middle->addWidget(btSeostaKoik);
    middle->addStretch();
    mappingLayout->addLayout(middle);
    auto *right = new QVBoxLayout;
    auto *mappingLabel = new QLabel(QStringLiteral("Veergude vastavuse&d:"), mapping);
    sgMapping = new TStringGrid(mapping);
    sgMapping->setObjectName(QStringLiteral("sgMapping"));
    sgMapping->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgMapping->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgMapping->setSelectionMode(QAbstractItemView::SingleSelection);
    sgMapping->verticalHeader()->hide();
    sgMapping->verticalHeader()->setDefaultSectionSize(txtDataRowHeight(*sgMapping));
    sgMapping->horizontalHeader()->setStretchLastSection(true);
    mappingLabel->setBuddy(sgMapping);
    right->addWidget(mappingLabel);
    right->addWidget(sgMapping, 1);
    mappingLayout->addLayout(right, 3);
    APageControl1->addTab(mapping, QStringLiteral("&Veergude vastavused"));

    // --- the wizard's buttons
    auto *buttons = new QHBoxLayout;
    btPrevious = new QPushButton(QStringLiteral("<< &Eelmine"), this);
    btPrevious->setObjectName(QStringLiteral("btPrevious"));
    btNext = new QPushButton(QStringLiteral("&Järgmine >>"), this);
    btNext->setObjectName(QStringLiteral("btNext"));
    bFinish = new QPushButton(QStringLiteral("&Käivita"), this);
    bFinish->setObjectName(QStringLiteral("bFinish"));
    btCancel = new QPushButton(QStringLiteral("Loo&bu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    // Otherwise Enter in the file name field would press one of these buttons, as a dialog clicks
    // an auto-default button on Enter.
    for (QPushButton *b : { btPrevious, btNext, bFinish, btCancel })
        b->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(btPrevious);
    buttons->addWidget(btNext);
    buttons->addSpacing(16);
    buttons->addWidget(bFinish);
    buttons->addWidget(btCancel);
    layout->addLayout(buttons);

    connect(edSrcFileNameBtn, &QToolButton::clicked, this, [this] { edSrcFileNameBtnClick(); });
    // Fires at each keystroke and also when the file button sets the text, so both ways of naming
    // a file load it.
    connect(edSrcFileName, &QLineEdit::textChanged, this, [this] { edSrcFileNameChange(); });
    // clicked comes only from the user, so setting the tick from code does not reload the source.
    connect(cbFromClipboard, &QCheckBox::clicked, this, [this] { cbFromClipboardClick(); });
    connect(bibSrcFileSetup, &QPushButton::clicked, this, [this] { bibSrcFileSetupClick(); });
    connect(bibMap, &QPushButton::clicked, this, [this] { bibMapClick(); });
    connect(lbSrcColumns, &QListWidget::itemDoubleClicked, this, [this] { bibMapClick(); });
    connect(bibUnMap, &QPushButton::clicked, this, [this] { bibUnMapClick(); });
    connect(btSeostaKoik, &QPushButton::clicked, this, [this] { btSeostaKoikClick(); });
    connect(btPrevious, &QPushButton::clicked, this, [this] { OnPrevNextPageClick(false); });
    connect(btNext, &QPushButton::clicked, this, [this] { OnPrevNextPageClick(true); });
    connect(APageControl1, &QTabWidget::currentChanged, this, [this] { APageControl1Change(); });
    connect(bFinish, &QPushButton::clicked, this, [this] { bFinishClick(); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Brings the importer in line with the source controls. The importer is closed before its source
// changes, and a source that is unchanged and open is left alone and not read again. A failed open
// throws to the caller; as long as the importer stays closed, the next call tries again.
void TdlgTxtDataImpSetup::OpenSource()
{
    const bool fromClipboard = cbFromClipboard->isChecked();
    const QString fileName = edSrcFileName->text().trimmed();
    // The file name counts only when the clipboard is off, so a name left in the disabled field
    // does not force a reopening.
    if (fromClipboard != FImporter.FromClipboard() || (!fromClipboard && fileName != FImporter.FileName())) {
        FImporter.SetIsActive(false);
        FImporter.SetFromClipboard(fromClipboard);
        if (!fromClipboard) FImporter.SetFileName(fileName);
    }
    if (!FImporter.GetIsActive()) FImporter.SetIsActive(true);
}

// Leaves one blank cell under a blank heading, and an empty list of source columns.
void TdlgTxtDataImpSetup::ClearPreview()
{
    sgPreview->clear();
    sgPreview->setColumnCount(1);
    sgPreview->setRowCount(1);
    sgPreview->setHorizontalHeaderLabels({ QString() });
    lbSrcColumns->clear();
}

// Shows up to rowCount rows of the open importer and lists its columns for the mapping. Call
// ClearPreview first, or the list gets the columns twice. The grid always gets rowCount rows, so a
// shorter file leaves blank ones at the end.
void TdlgTxtDataImpSetup::FillPreview(int rowCount)
{
    if (FImporter.GetIsActive()) {
        const int columns = FImporter.ColCount();
        sgPreview->clear();
        sgPreview->setColumnCount(columns);
        sgPreview->setRowCount(rowCount);
        const int m = QFontMetrics(sgPreview->font()).horizontalAdvance(QLatin1Char('M'));
        QStringList names;
        for (int i = 0; i < columns; ++i) {
            // value gives an empty text where there are fewer names than columns.
            const QString name = FImporter.HeaderNames.value(i);
            names << name;
            // Wide enough for the heading or the data, whichever is longer: name "Nimi", column
            // width 10 and an M of 9 pixels give 90.
            sgPreview->setColumnWidth(i, m * std::max(int(name.size()), FImporter.GetColWitdh(i)));
            // The number keeps columns with equal names apart, as in "2 - Nimi" and "5 - Nimi".
            // Entry i must stay column i, because the mapping code uses the list index to find the
            // header name.
            lbSrcColumns->addItem(QString::number(i + 1) + QStringLiteral(" - ") + name);
        }
        sgPreview->setHorizontalHeaderLabels(names);
        // The preview reads as the dialog of the format does: no events of
        // the caller's fire for it.
        const bool wasInDialog = FImporter.InDialog();
        FImporter.SetInDialog(true);
        try {
            int row = 0;
            for (bool got = FImporter.FirstRow(); got && row < rowCount; got = FImporter.NextRow(), ++row)
                for (int i = 0; i < columns; ++i)
                    sgPreview->setItem(row, i, txtDataCell(FImporter.GetColText(i)));
        } catch (...) {
            // The importer is the caller's, so its flag is put back on failure as well, before the
            // error goes on.
            FImporter.SetInDialog(wasInDialog);
            throw;
        }
        FImporter.SetInDialog(wasInDialog);
    }
    bFinish->setEnabled(FImporter.GetIsActive());
}

// Empties the preview, opens the source the controls name and shows it. Standard exceptions stay
// in here, since this runs while a file name is being typed.
void TdlgTxtDataImpSetup::reloadSource()
{
    ClearPreview();
    try {
        OpenSource();
        FillPreview(PreviewRows);
    } catch (const std::exception &) {
        // A name still being typed, or an empty clipboard, is no source yet:
        // the preview stays empty until there is one.
        ClearPreview();
    }
    bFinish->setEnabled(FImporter.GetIsActive());
}

void TdlgTxtDataImpSetup::edSrcFileNameBtnClick()
{
    ui::FileRequest request;
    request.fileName = edSrcFileName->text();
    request.filter = QStringLiteral("Tekstifailid (*.txt, *.csv)|*.txt;*.csv|Kõik failid (*.*)|*.*");
    const ui::FileChoice choice = ui::chooseFile(request);
    // Setting the text fires the change signal, which loads the file. Choosing the same name again
    // changes no text and so reloads nothing.
    if (choice.accepted && !choice.files.isEmpty()) edSrcFileName->setText(choice.files.first());
}

void TdlgTxtDataImpSetup::edSrcFileNameChange()
{
    reloadSource();
}

void TdlgTxtDataImpSetup::cbFromClipboardClick()
{
    const bool fromClipboard = cbFromClipboard->isChecked();
    edSrcFileName->setEnabled(!fromClipboard);
    edSrcFileNameBtn->setEnabled(!fromClipboard);
    // Comes after the tick has changed, since OpenSource reads the tick box itself.
    reloadSource();
}

// Opens the importer's format dialog for the present source. With the clipboard off and no name
// given it first asks for a file, and gives up if there is still none.
void TdlgTxtDataImpSetup::bibSrcFileSetupClick()
{
    if (!cbFromClipboard->isChecked() && edSrcFileName->text().trimmed().isEmpty()) {
        edSrcFileNameBtnClick();
        if (edSrcFileName->text().trimmed().isEmpty()) return;
    }
    try {
        OpenSource();
    } catch (const std::exception &) {
        // The format dialog shows the user what is wrong with the source.
    }
    try {
        // The columns may be cut differently once the dialog is accepted, so the preview and the
        // column list are built anew. The mapping cells keep their texts, and Finish checks them
        // against the new list.
        if (FImporter.ExecuteSetupDialog(QString())) {
            ClearPreview();
            FillPreview(PreviewRows);
        }
    } catch (...) {
        ui::showCurrentException();
    }
}

QString TdlgTxtDataImpSetup::sourceCell(int row) const
{
    const QTableWidgetItem *item = sgMapping->item(row, 0);
    return item ? item->text() : QString();
}

// Fills the existing cell or creates a read-only one if the grid has none there.
void TdlgTxtDataImpSetup::setSourceCell(int row, const QString &text)
{
    if (QTableWidgetItem *item = sgMapping->item(row, 0))
        item->setText(text);
    else
        sgMapping->setItem(row, 0, txtDataCell(text));
}

void TdlgTxtDataImpSetup::bibMapClick()
{
    const QListWidgetItem *column = lbSrcColumns->currentItem();
    const int row = sgMapping->currentRow();
    if (!column || row < 0 || FTargetNames.isEmpty()) return;
    // Stores the whole list entry, number included, because bFinishClick compares the cell with
    // the list text. One source column may serve several targets, and an earlier choice for the
    // row is replaced.
    setSourceCell(row, column->text());
}

void TdlgTxtDataImpSetup::bibUnMapClick()
{
    const int row = sgMapping->currentRow();
    if (row < 0 || FTargetNames.isEmpty()) return;
    setSourceCell(row, QString());
}

// Drops all present pairs, then matches names without regard to case or outer spaces, so " nimi "
// pairs with "Nimi". When two source columns share a name the later one stays, since it overwrites
// the first.
void TdlgTxtDataImpSetup::btSeostaKoikClick()
{
    if (FTargetNames.isEmpty()) return;
    for (int row = 0; row < FTargetNames.size(); ++row)
        setSourceCell(row, QString());
    for (int i = 0; i < lbSrcColumns->count(); ++i) {
        const QString name = FImporter.HeaderNames.value(i).trimmed();
        for (int row = 0; row < FTargetNames.size(); ++row)
            if (FTargetNames.at(row).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
                setSourceCell(row, lbSrcColumns->item(i)->text());
                // A source column goes to the first target of its name only.
                break;
            }
    }
}

// An index out of range or a hidden page is ignored and the present page stays.
void TdlgTxtDataImpSetup::GoToPage(int index)
{
    if (index < 0 || index >= APageControl1->count() || !APageControl1->isTabVisible(index)) return;
    APageControl1->setCurrentIndex(index);
    // The tab widget signals only a real change of page. Going to the page already shown, as the
    // constructor does, would otherwise leave the buttons unset.
    updatePageButtons();
}

void TdlgTxtDataImpSetup::updatePageButtons()
{
    const int page = APageControl1->currentIndex();
    btPrevious->setEnabled(page > 0);
    btNext->setEnabled(page + 1 < APageControl1->count() && APageControl1->isTabVisible(page + 1));
}

// Steps in the given direction past hidden pages to the next visible one, and does nothing when
// there is none.
void TdlgTxtDataImpSetup::OnPrevNextPageClick(bool next)
{
    const int step = next ? 1 : -1;
    for (int page = APageControl1->currentIndex() + step; page >= 0 && page < APageControl1->count();
         page += step)
        if (APageControl1->isTabVisible(page)) {
            GoToPage(page);
            return;
        }
}

void TdlgTxtDataImpSetup::APageControl1Change()
{
    updatePageButtons();
}

// Writes the pairs back into the target list, then accepts only if a source is open and at least
// one column is mapped. The list is written before these checks, so a refusal leaves the pairs in
// it too.
void TdlgTxtDataImpSetup::bFinishClick()
{
    bool mapped = false;
    for (int row = 0; row < FTargetNames.size() && row < FTargets.size(); ++row) {
        const QString cell = sourceCell(row);
        QString value;
        if (!cell.isEmpty()) {
            // The cell names the column as the list shows it; a column the
            // present source lacks maps to nothing. Cells that all name such
            // columns are no mapping: the import would read nothing at all.
            for (int i = 0; i < lbSrcColumns->count(); ++i)
                if (lbSrcColumns->item(i)->text() == cell) {
                    // The pair carries the header name, not the list text: target "Nimi" with the
                    // cell "2 - Name" becomes "Nimi=Name". A target without a column becomes
                    // "Nimi=".
                    value = FImporter.HeaderNames.value(i);
                    mapped = true;
                    break;
                }
        }
        FTargets[row] = FTargetNames.at(row) + QLatin1Char('=') + value;
    }
    // Tested before the mapping, so that a user without a source is sent to the first page and not
    // asked for pairs that cannot be made yet.
    if (!FImporter.GetIsActive()) {
        GoToPage(0);
        ui::ShowError(_(QStringLiteral("Lähtefail määramata")));
        return;
    }
    if (!mapped) {
        GoToPage(1);
        ui::ShowError(_(QStringLiteral("Veergude vastavused määramata")));
        return;
    }
    accept();
}
