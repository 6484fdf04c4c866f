/*
 * Builds the shared window for editing a report description and moves data between its controls,
 * the description and its storage. The controls show one level and one sum at a time, at
 * FCurrentGroup and FCurrentSum; before another is shown, SaveGroup or SaveSum takes the edited
 * values back. m_filling marks changes made by the program, so that they neither count as edits
 * nor start the list handlers. Saving goes to a file, the company database or the common one, as
 * Storage tells, and passes through SaveDescription and CheckDescription before anything is
 * written.
 */
#include "warehouse/reports/designed/editors/larudescbaas.h"

#include "common/dbcore/finance.h"
#include "common/shell/conversions.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/descsaving.h"
#include "warehouse/mainwin/laduframe.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/editors/valiarul.h"

#include <QAction>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Ends in an open comparison to which SaveToDb adds the record number. The list fields come along
// with the blob because they are compared with the editor's name and title and written in the same
// edit.
const QString dre_rowSelect
    = QStringLiteral("select ARU_BIN, ARU_NIMI, ARU_TIITEL, ARU_TYYP, L_ARU_ID from L_ARU WHERE L_ARU_ID=");

QString dre_commonRefused()
{
    return _(QStringLiteral("Keskbaasi salvestamine keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut"));
}

QString dre_rowMissing()
{
    return _(QStringLiteral("Ei leia sobivat aruannet andmebaasis"));
}

QLabel *dre_label(const QString &text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

// Hands back the widget in its own type, so that a control can be made, named and stored in a
// member in one expression.
template <class W> W *dre_named(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The code and the name of a level: whether it is shown, and its title.
QGroupBox *dre_showBox(const QString &caption, const char *boxName, const char *checkName,
    const char *editName, QCheckBox *&check, QLineEdit *&edit, QWidget *parent)
{
    auto *box = dre_named(new QGroupBox(caption, parent), boxName);
    auto *boxGrid = new QGridLayout(box);
    // check and edit are references to the window's members, which get their values here; the
    // group box owns both widgets.
    check = dre_named(new QCheckBox(QStringLiteral("Näita"), box), checkName);
    edit = dre_named(new QLineEdit(box), editName);
    boxGrid->addWidget(check, 0, 0);
    boxGrid->addWidget(dre_label(QStringLiteral("Tiitel:"), edit, box), 0, 1);
    boxGrid->addWidget(edit, 0, 2);
    return box;
}

QWidget *dre_heading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    // A label does not paint its palette's window colour unless it fills its background, and the
    // highlight would not be seen.
    heading->setAutoFillBackground(true);
    QPalette palette = heading->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
    heading->setPalette(palette);
    return heading;
}

QToolButton *dre_button(const QString &text, const QString &hint, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    return button;
}

// The text as it stands, the trimmed text as compared.
bool dre_differs(const QString &stored, const QString &own)
{
    // An empty stored text never differs, so a row without a name is filled without a question.
    // Stored "Müük " against "Müük" is equal after trimming; stored "Müük" against an empty name
    // differs.
    return !stored.trimmed().isEmpty() && stored.trimmed() != own.trimmed();
}

} // namespace

TfmLaruDescBaas::TfmLaruDescBaas(QWidget *parent)
    : TfmMDIBaas(parent)
    , Storage(QStringLiteral("laf"),
          _(QStringLiteral("Aruandekirjelduse failid (*.laf)|*.laf|Kõik failid (*.*)|*.*")))
{
    setObjectName(QStringLiteral("fmLaruDescBaas"));
    build();
    buildMenu();
}

TfmLaruDescBaas::~TfmLaruDescBaas() = default;

// connectControls comes last because it uses the pointers the three builders set. The middle
// panel, with the levels, is the one that takes up spare height.
void TfmLaruDescBaas::build()
{
    buildHeader();
    buildLevels();
    buildSums();
    QVBoxLayout *body = ClientLayout();
    body->addWidget(pnAruPais);
    body->addWidget(pnAruGrupid, 1);
    body->addWidget(pnAruSummad);
    connectControls();
}

void TfmLaruDescBaas::buildHeader()
{
    pnAruPais = dre_named(new QWidget(this), "pnAruPais");
    auto *head = new QGridLayout(pnAruPais);
    head->setContentsMargins(4, 4, 4, 4);
    edTitle = dre_named(new QLineEdit(pnAruPais), "edTitle");
    edAruNimi = dre_named(new QLineEdit(pnAruPais), "edAruNimi");
    edDokTypes = dre_named(new QLineEdit(pnAruPais), "edDokTypes");
    edsTehLiigid = dre_named(new QLineEdit(pnAruPais), "edsTehLiigid");
    mDescription = dre_named(new QPlainTextEdit(pnAruPais), "mDescription");
    mDescription->setFixedHeight(48);
    head->addWidget(dre_label(QStringLiteral("Aruande tiitel:"), edTitle, pnAruPais), 0, 0);
    head->addWidget(edTitle, 0, 1);
    head->addWidget(dre_label(QStringLiteral("Aruande nimi:"), edAruNimi, pnAruPais), 0, 2);
    head->addWidget(edAruNimi, 0, 3);
    head->addWidget(dre_label(QStringLiteral("Dokumenditüübid:"), edDokTypes, pnAruPais), 1, 0);
    head->addWidget(edDokTypes, 1, 1);
    head->addWidget(dre_label(QStringLiteral("Tehinguliigid:"), edsTehLiigid, pnAruPais), 1, 2);
    head->addWidget(edsTehLiigid, 1, 3);
    head->addWidget(dre_label(QStringLiteral("Komment:"), mDescription, pnAruPais), 0, 4);
    head->addWidget(mDescription, 0, 5, 2, 1);
    head->setColumnStretch(1, 2);
    head->setColumnStretch(3, 2);
    head->setColumnStretch(5, 3);
}

void TfmLaruDescBaas::buildLevels()
{
    pnAruGrupid = dre_named(new QWidget(this), "pnAruGrupid");
    auto *levels = new QVBoxLayout(pnAruGrupid);
    levels->setContentsMargins(0, 0, 0, 0);
    levels->setSpacing(2);
    levels->addWidget(dre_heading(QStringLiteral("   Aruande grupid"), pnAruGrupid));
    auto *levelRow = new QHBoxLayout;
    levels->addLayout(levelRow);
    auto *levelList = new QVBoxLayout;
    lbAruGrupid = dre_named(new QListWidget(pnAruGrupid), "lbAruGrupid");
    lbAruGrupid->setFixedWidth(150);
    levelList->addWidget(lbAruGrupid);
    auto *levelButtons = new QHBoxLayout;
    btGruppEtte = dre_button(QStringLiteral("▲"), QString(), "btGruppEtte", pnAruGrupid);
    btGruppTaha = dre_button(QStringLiteral("▼"), QString(), "btGruppTaha", pnAruGrupid);
    btNewGrupp
        = dre_button(QStringLiteral("+"), QStringLiteral("Lisa aruandegrupp"), "btNewGrupp", pnAruGrupid);
    btNewGrupp->setVisible(false); // the stock editor's alone
    levelButtons->addWidget(btGruppEtte);
    levelButtons->addWidget(btGruppTaha);
    levelButtons->addWidget(btNewGrupp);
    levelButtons->addStretch();
    levelList->addLayout(levelButtons);
    levelRow->addLayout(levelList);
    buildLevelGrid(levelRow);
}

void TfmLaruDescBaas::buildLevelGrid(QHBoxLayout *levelRow)
{
    auto *grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    levelRow->addLayout(grid, 1);
    edGrupiNimi = dre_named(new QLineEdit(pnAruGrupid), "edGrupiNimi");
    edGeoupName = dre_named(new QLineEdit(pnAruGrupid), "edGeoupName");
    comGruppAlus = dre_named(new QComboBox(pnAruGrupid), "comGruppAlus");
    comGruppAlus->setMaxVisibleItems(20);
    grid->addWidget(dre_label(QStringLiteral("Grupi tiitel:"), edGrupiNimi, pnAruGrupid), 0, 0);
    grid->addWidget(edGrupiNimi, 0, 1);
    grid->addWidget(dre_label(QStringLiteral("Grupi nimi:"), edGeoupName, pnAruGrupid), 1, 0);
    grid->addWidget(edGeoupName, 1, 1);
    grid->addWidget(dre_label(QStringLiteral("Gr.alus:"), comGruppAlus, pnAruGrupid), 2, 0);
    grid->addWidget(comGruppAlus, 2, 1);

    gbYldtingimused
        = dre_named(new QGroupBox(QStringLiteral("Üldtingimused"), pnAruGrupid), "gbYldtingimused");
    // The layout is shared with the derived editors. Rows 0 and 1 and the first cell of row 2 are
    // taken here; moving them means moving the editors' own conditions too.
    m_conditions = new QGridLayout(gbYldtingimused);
    m_conditions->setVerticalSpacing(2);
    edGruppDokTypes = dre_named(new QLineEdit(gbYldtingimused), "edGruppDokTypes");
    edGruppTehLiigid = dre_named(new QLineEdit(gbYldtingimused), "edGruppTehLiigid");
    cbDokNaguEelmisel
        = dre_named(new QCheckBox(QStringLiteral("Nagu eelmisel"), gbYldtingimused), "cbDokNaguEelmisel");
    m_conditions->addWidget(
        dre_label(QStringLiteral("Dokumenditüübid:"), edGruppDokTypes, gbYldtingimused), 0, 0);
    m_conditions->addWidget(edGruppDokTypes, 0, 1, 1, 2);
    m_conditions->addWidget(
        dre_label(QStringLiteral("Tehinguliigid:"), edGruppTehLiigid, gbYldtingimused), 1, 0);
    m_conditions->addWidget(edGruppTehLiigid, 1, 1, 1, 2);
    m_conditions->addWidget(cbDokNaguEelmisel, 2, 0);
    grid->addWidget(gbYldtingimused, 3, 0, 4, 2);

    grid->addWidget(dre_showBox(QStringLiteral("Grup. aluse kood"), "gbKood", "cbNaitaKood", "edKoodTiitel",
                        cbNaitaKood, edKoodTiitel, pnAruGrupid),
        0, 2, 2, 2);
    grid->addWidget(dre_showBox(QStringLiteral("Grup. aluse nimi"), "gbNimi", "cbNaitaNimi", "edNimeTiitel",
                        cbNaitaNimi, edNimeTiitel, pnAruGrupid),
        2, 2, 2, 2);

    auto *showBox = dre_named(new QGroupBox(QStringLiteral("Näita"), pnAruGrupid), "gbNaita");
    auto *showGrid = new QHBoxLayout(showBox);
    rbNaitaKoik = dre_named(new QRadioButton(QStringLiteral("Kõik"), showBox), "rbNaitaKoik");
    rbNaitaEsimesed = dre_named(new QRadioButton(QStringLiteral("Esimesed:"), showBox), "rbNaitaEsimesed");
    edEsimesed = dre_named(new QLineEdit(showBox), "edEsimesed");
    edEsimesed->setMaximumWidth(60);
    showGrid->addWidget(rbNaitaKoik);
    showGrid->addWidget(rbNaitaEsimesed);
    showGrid->addWidget(edEsimesed);
    showGrid->addStretch();
    grid->addWidget(showBox, 4, 2, 1, 2);
    cbYksikTehingud = dre_named(
        new QCheckBox(QStringLiteral("Tehingud eraldi, ei grupeeri"), pnAruGrupid), "cbYksikTehingud");
    cbPeidaNullRead
        = dre_named(new QCheckBox(QStringLiteral("Peida 0 read"), pnAruGrupid), "cbPeidaNullRead");
    cbUueltLehelt = dre_named(new QCheckBox(QStringLiteral("Uuelt lehelt"), pnAruGrupid), "cbUueltLehelt");
    auto *flags = new QHBoxLayout;
    flags->addWidget(cbYksikTehingud);
    flags->addWidget(cbPeidaNullRead);
    flags->addWidget(cbUueltLehelt);
    flags->addStretch();
    grid->addLayout(flags, 5, 2, 1, 2);

    edSorteeri = dre_named(new QLineEdit(pnAruGrupid), "edSorteeri");
    edLisaVeerg1 = dre_named(new QLineEdit(pnAruGrupid), "edLisaVeerg1");
    edLisaVeerg1Tiitel = dre_named(new QLineEdit(pnAruGrupid), "edLisaVeerg1Tiitel");
    edLisaVeerg2 = dre_named(new QLineEdit(pnAruGrupid), "edLisaVeerg2");
    edLisaVeerg2Tiitel = dre_named(new QLineEdit(pnAruGrupid), "edLisaVeerg2Tiitel");
    auto *columns = new QGridLayout;
    columns->addWidget(dre_label(QStringLiteral("Sorteeri:"), edSorteeri, pnAruGrupid), 0, 0);
    columns->addWidget(edSorteeri, 0, 1, 1, 3);
    columns->addWidget(dre_label(QStringLiteral("Lisaveerg1:"), edLisaVeerg1, pnAruGrupid), 1, 0);
    columns->addWidget(edLisaVeerg1, 1, 1);
    columns->addWidget(
        dre_label(QStringLiteral("Lisaveerg1 tiitel:"), edLisaVeerg1Tiitel, pnAruGrupid), 1, 2);
    columns->addWidget(edLisaVeerg1Tiitel, 1, 3);
    columns->addWidget(dre_label(QStringLiteral("Lisaveerg2:"), edLisaVeerg2, pnAruGrupid), 2, 0);
    columns->addWidget(edLisaVeerg2, 2, 1);
    columns->addWidget(
        dre_label(QStringLiteral("Lisaveerg2 tiitel:"), edLisaVeerg2Tiitel, pnAruGrupid), 2, 2);
    columns->addWidget(edLisaVeerg2Tiitel, 2, 3);
    grid->addLayout(columns, 6, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(7, 1); // spare height below the controls
    // Row 5 lies below the last row an editor fills, the article choice in row 4 of the stock
    // editor, so spare height collects under the conditions and does not spread them apart.
    m_conditions->setRowStretch(5, 1);
}

void TfmLaruDescBaas::buildSums()
{
    pnAruSummad = dre_named(new QWidget(this), "pnAruSummad");
    auto *sums = new QVBoxLayout(pnAruSummad);
    sums->setContentsMargins(0, 0, 0, 0);
    sums->setSpacing(2);
    sums->addWidget(dre_heading(QStringLiteral("   Aruande summad"), pnAruSummad));
    auto *sumRow = new QHBoxLayout;
    sums->addLayout(sumRow);
    lbSummad = dre_named(new QListWidget(pnAruSummad), "lbSummad");
    lbSummad->setFixedSize(150, 90);
    sumRow->addWidget(lbSummad);
    auto *sumButtons = new QVBoxLayout;
    btSummaEtte = dre_button(QStringLiteral("▲"), QString(), "btSummaEtte", pnAruSummad);
    btSummaTaha = dre_button(QStringLiteral("▼"), QString(), "btSummaTaha", pnAruSummad);
    btNewSumma = dre_button(QStringLiteral("+"), QString(), "btNewSumma", pnAruSummad);
    btDelSumma = dre_button(QStringLiteral("−"), QString(), "btDelSumma", pnAruSummad);
    for (QToolButton *b : { btSummaEtte, btSummaTaha, btNewSumma, btDelSumma })
        sumButtons->addWidget(b);
    sumButtons->addStretch();
    sumRow->addLayout(sumButtons);
    auto *sumGrid = new QGridLayout;
    sumRow->addLayout(sumGrid, 1);
    edSumTitle = dre_named(new QLineEdit(pnAruSummad), "edSumTitle");
    edSumFormula = dre_named(new QLineEdit(pnAruSummad), "edSumFormula");
    cbHide0 = dre_named(new QCheckBox(QStringLiteral("Peida 0,00"), pnAruSummad), "cbHide0");
    cbTotal = dre_named(new QCheckBox(QStringLiteral("Näita kokku summa"), pnAruSummad), "cbTotal");
    sumGrid->addWidget(dre_label(QStringLiteral("Tiitel:"), edSumTitle, pnAruSummad), 0, 0);
    sumGrid->addWidget(edSumTitle, 0, 1);
    sumGrid->addWidget(dre_label(QStringLiteral("Valem:"), edSumFormula, pnAruSummad), 1, 0);
    sumGrid->addWidget(edSumFormula, 1, 1);
    auto *sumFlags = new QHBoxLayout;
    sumFlags->addWidget(cbHide0);
    sumFlags->addWidget(cbTotal);
    sumFlags->addStretch();
    sumGrid->addLayout(sumFlags, 2, 1);
    sumGrid->setRowStretch(3, 1);
    pmValem = dre_named(new QMenu(this), "pmValem");
    // With this policy the edit does not open its standard menu but sends a signal, which opens
    // pmValem instead. The point arrives in the edit's own coordinates and a popup needs global
    // ones. ShowGroup fills the menu for the level shown.
    edSumFormula->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(edSumFormula, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &at) { pmValem->popup(edSumFormula->mapToGlobal(at)); });
}

void TfmLaruDescBaas::connectControls()
{
    for (QWidget *w : std::initializer_list<QWidget *> { edTitle, edAruNimi, edDokTypes, edsTehLiigid,
             mDescription, edGrupiNimi, edGeoupName, comGruppAlus, edGruppDokTypes, edGruppTehLiigid,
             cbDokNaguEelmisel, cbNaitaKood, edKoodTiitel, cbNaitaNimi, edNimeTiitel, rbNaitaKoik,
             rbNaitaEsimesed, cbYksikTehingud, cbPeidaNullRead, edSorteeri, edLisaVeerg1, edLisaVeerg1Tiitel,
             edLisaVeerg2, edLisaVeerg2Tiitel, edSumTitle, edSumFormula, cbHide0, cbTotal })
        Mark(w);
    // Follows textChanged, not textEdited, so that the caption also changes when ShowDescription
    // sets the name.
    connect(edAruNimi, &QLineEdit::textChanged, this, [this] { UpdateCaption(); });

    // The row also changes when the list is cleared, refilled or selected by the program. Without
    // the m_filling test such a change would start a save and a redraw in the middle of another
    // one.
    connect(lbAruGrupid, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling) Run([this] { lbAruGrupidClick(); });
    });
    connect(lbSummad, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling) Run([this] { lbSummadClick(); });
    });
    connect(btGruppEtte, &QToolButton::clicked, this, [this] { Run([this] { btGruppEtteClick(); }); });
    connect(btGruppTaha, &QToolButton::clicked, this, [this] { Run([this] { btGruppTahaClick(); }); });
    connect(btSummaEtte, &QToolButton::clicked, this, [this] { Run([this] { btSummaEtteClick(); }); });
    connect(btSummaTaha, &QToolButton::clicked, this, [this] { Run([this] { btSummaTahaClick(); }); });
    connect(btNewSumma, &QToolButton::clicked, this, [this] { Run([this] { btNewSummaClick(); }); });
    connect(btDelSumma, &QToolButton::clicked, this, [this] { Run([this] { btDelSummaClick(); }); });
}

void TfmLaruDescBaas::buildMenu()
{
    // The window base's print and mail commands have nothing to act on.
    for (QAction *a : Dokument1->actions())
        a->setVisible(false);
    // Added after the loop above has hidden the inherited actions; added before it, these would be
    // hidden as well.
    Salvesta1 = Dokument1->addAction(
        QStringLiteral("Salvesta"), this, [this] { Run([this] { Salvesta1Click(); }); });
    Salvesta1->setObjectName(QStringLiteral("Salvesta1"));
    Salvestanimega1 = Dokument1->addMenu(QStringLiteral("Salvesta nimega"));
    Salvestanimega1->setObjectName(QStringLiteral("Salvestanimega1"));
    Firmaamdmebaasi1 = Salvestanimega1->addAction(
        QStringLiteral("Firma  andmebaasi"), this, [this] { Run([this] { Firmaamdmebaasi1Click(); }); });
    ldisesseandmebaasi1 = Salvestanimega1->addAction(QStringLiteral("Üldisesse andmebaasi"), this,
        [this] { Run([this] { ldisesseandmebaasi1Click(); }); });
    Faili1 = Salvestanimega1->addAction(
        QStringLiteral("Faili"), this, [this] { Run([this] { Faili1Click(); }); });
}

// Each kind of control is tied to a signal that only the user's action sends: textEdited,
// activated and clicked stay quiet when the program sets a value. A plain text edit has no such
// signal, so its textChanged is filtered by m_filling. A control of another type is ignored.
void TfmLaruDescBaas::Mark(QWidget *control)
{
    const auto mark = [this] { edTitleChange(); };
    if (auto *e = qobject_cast<QLineEdit *>(control))
        connect(e, &QLineEdit::textEdited, this, mark);
    else if (auto *m = qobject_cast<QPlainTextEdit *>(control))
        connect(m, &QPlainTextEdit::textChanged, this, [this, mark] {
            if (!m_filling) mark();
        });
    else if (auto *c = qobject_cast<QComboBox *>(control))
        connect(c, &QComboBox::activated, this, mark);
    else if (auto *b = qobject_cast<QAbstractButton *>(control))
        connect(b, &QAbstractButton::clicked, this, mark);
}

void TfmLaruDescBaas::edTitleChange()
{
    FModified = true;
    UpdateControls();
}

// Selects without running the click handler. The former flag is put back rather than cleared, so
// that a call made while the window is being filled does not end the filling early. A caller that
// wants the row's contents shown must do so itself; row -1 leaves no row selected.
void TfmLaruDescBaas::selectRow(QListWidget *list, int row)
{
    const bool was = m_filling;
    m_filling = true;
    list->setCurrentRow(row);
    m_filling = was;
}

// --- showing and taking ---------------------------------------------------------

void TfmLaruDescBaas::ShowSum(AruSumDef *sum)
{
    // Showing is not editing: FModified is kept and put back at the end. A null sum empties both
    // texts and clears both boxes.
    const bool modified = FModified;
    const bool was = m_filling;
    m_filling = true;
    edSumTitle->setText(sum ? sum->Title : QString());
    edSumFormula->setText(sum ? sum->Formula : QString());
    cbHide0->setChecked(sum && sum->HideZero);
    cbTotal->setChecked(sum && sum->ShowTotal);
    m_filling = was;
    FModified = modified;
    UpdateControls();
}

void TfmLaruDescBaas::SaveSum(AruSumDef *sum)
{
    // GetSum answers null for a position without a sum, and there is then nothing to take.
    if (!sum) return;
    sum->Title = edSumTitle->text();
    sum->Formula = edSumFormula->text();
    sum->HideZero = cbHide0->isChecked();
    sum->ShowTotal = cbTotal->isChecked();
}

// FCurrentGroup must already equal position, because FillSumList and GetSum below go by
// FCurrentGroup and not by the level passed in. The controls are overwritten, so the values of the
// level shown before must have been taken by now.
void TfmLaruDescBaas::ShowGroup(AruGrupp &group, int position)
{
    const bool modified = FModified;
    const bool was = m_filling;
    m_filling = true;
    edGrupiNimi->setText(group.Title);
    edGeoupName->setText(group.Name);
    QStringList captions;
    group.GetBasisCaptions(captions);
    comGruppAlus->clear();
    comGruppAlus->addItems(captions);
    // A basis outside the captions leaves the box without a choice, and SaveGroup then keeps the
    // stored basis. With 5 captions, basis 4 selects the last one and basis 5 selects none.
    comGruppAlus->setCurrentIndex(group.Basis >= 0 && group.Basis < captions.size() ? group.Basis : -1);
    edGruppDokTypes->setText(group.DocTypes);
    edGruppTehLiigid->setText(group.TransKinds);
    cbDokNaguEelmisel->setChecked(group.AsPrevious);
    cbNaitaKood->setChecked(group.ShowCode);
    edKoodTiitel->setText(group.CodeTitle);
    cbNaitaNimi->setChecked(group.ShowName);
    edNimeTiitel->setText(group.NameTitle);
    // Only mode 2 means the first rows; any other stored value is shown as all rows.
    rbNaitaKoik->setChecked(group.ShowMode != 2);
    rbNaitaEsimesed->setChecked(group.ShowMode == 2);
    edEsimesed->setText(QString::number(group.FirstCount));
    cbYksikTehingud->setChecked(group.SingleRows);
    cbPeidaNullRead->setChecked(group.HideZeroRows);
    cbUueltLehelt->setChecked(group.NewPage);
    edSorteeri->setText(group.SortText);
    edLisaVeerg1->setText(group.Extra1);
    edLisaVeerg1Tiitel->setText(group.Extra1Title);
    edLisaVeerg2->setText(group.Extra2);
    edLisaVeerg2Tiitel->setText(group.Extra2Title);

    // The variables of this level first, then those of each level above,
    // named through that level.
    pmValem->clear();
    // For position 2 the level's own fields go straight into the menu, then levels 1 and 0 follow
    // as submenus. Their entries carry the level's name and a colon, as in "GRUPP1:", while the
    // level's own entries have no prefix.
    for (int i = position; i >= 0; --i) {
        AruGrupp *level = i == position ? &group : GetGroup(i);
        QStringList fields;
        level->GetRowFields(fields);
        if (i == position) {
            AddFormulaMenuItems(pmValem, fields, level->SingleRows, QString());
            pmValem->addSeparator();
        } else {
            QMenu *sub = pmValem->addMenu(level->Name);
            AddFormulaMenuItems(sub, fields, level->SingleRows, level->Name + QLatin1Char(':'));
        }
    }

    ShowConditions(group);
    m_filling = was;
    // Comes after the flag is put back; FillSumList and selectRow raise it for themselves.
    FillSumList();
    // The first sum becomes the current one, or -1 when the level has none. GetSum(0) is null in
    // that case, and ShowSum empties the controls.
    FCurrentSum = group.Sums.empty() ? -1 : 0;
    selectRow(lbSummad, FCurrentSum);
    ShowSum(GetSum(0));
    FModified = modified;
    UpdateControls();
}

void TfmLaruDescBaas::AddFormulaMenuItems(
    QMenu *parent, const QStringList &fields, bool singleRows, const QString &prefix)
{
    // The caption is captured by value, as the action outlives this call. The text of the menu
    // item is exactly what gets put into the formula.
    const auto insert = [this](QMenu *menu, const QString &caption) {
        QAction *a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, caption] { Yx1Click(caption); });
    };
    // With single rows a field is one plain entry. With grouped rows it is a submenu with an entry
    // for each suffix: prefix "GRUPP1:" and field F give "GRUPP1:F" followed by the suffix.
    for (const QString &field : fields) {
        if (singleRows) {
            insert(parent, prefix + field);
            continue;
        }
        QMenu *sub = parent->addMenu(field);
        for (const AruSumSuffix &suffix : AruSumSuffixes())
            insert(sub, prefix + field + QLatin1String(suffix.Suffix));
    }
}

void TfmLaruDescBaas::Yx1Click(const QString &caption)
{
    InsertValueIntoFilterEdit(edSumFormula, caption, false);
    // Marked here by hand, since Mark listens for typing and this text comes from the menu.
    edTitleChange();
}

// Takes back everything ShowGroup put into the controls, so a new field of a level needs a line in
// both. The level must be the one at FCurrentGroup, because the sum and the list row below are
// found through that position.
void TfmLaruDescBaas::SaveGroup(AruGrupp &group)
{
    group.Title = edGrupiNimi->text();
    group.Name = edGeoupName->text();
    group.DocTypes = edGruppDokTypes->text();
    group.TransKinds = edGruppTehLiigid->text();
    group.AsPrevious = cbDokNaguEelmisel->isChecked();
    group.ShowCode = cbNaitaKood->isChecked();
    group.CodeTitle = edKoodTiitel->text();
    group.ShowName = cbNaitaNimi->isChecked();
    group.NameTitle = edNimeTiitel->text();
    group.SortText = edSorteeri->text();
    group.Extra1 = edLisaVeerg1->text();
    group.Extra1Title = edLisaVeerg1Tiitel->text();
    group.Extra2 = edLisaVeerg2->text();
    group.Extra2Title = edLisaVeerg2Tiitel->text();
    // Index -1 means that the stored basis had no caption to select; it is kept rather than
    // overwritten.
    if (comGruppAlus->currentIndex() >= 0) group.Basis = comGruppAlus->currentIndex();
    // Writes just 1 or 2, so a level loaded with another mode, shown as all rows, leaves here with
    // mode 1.
    group.ShowMode = rbNaitaEsimesed->isChecked() ? 2 : 1;
    group.FirstCount = StrToIntChecked(edEsimesed->text());
    group.SingleRows = cbYksikTehingud->isChecked();
    group.HideZeroRows = cbPeidaNullRead->isChecked();
    group.NewPage = cbUueltLehelt->isChecked();
    // The sum shown belongs to this level and is taken with it, so leaving a level loses no sum
    // edits.
    if (FCurrentSum >= 0) SaveSum(GetSum(FCurrentSum));
    if (QListWidgetItem *item = lbAruGrupid->item(FCurrentGroup)) item->setText(group.Name);
    SaveConditions(group);
}

// Tells two cases apart: no current level is an error and throws, while a position without a sum
// gives null, which the callers use as their test for an empty choice.
AruSumDef *TfmLaruDescBaas::GetSum(int position)
{
    if (FCurrentGroup < 0) throw EAppError(QStringLiteral("Out of bounds"));
    AruGrupp *group = GetGroup(FCurrentGroup);
    if (position < 0 || position >= int(group->Sums.size())) return nullptr;
    return group->Sums[size_t(position)].get();
}

// Shows the header and then the first level, as after loading. FModified keeps its value, so the
// caller decides whether the new contents count as saved. Nothing is taken from the controls
// first: edits not yet saved into a description are overwritten.
void TfmLaruDescBaas::ShowDescription()
{
    const bool modified = FModified;
    const bool was = m_filling;
    m_filling = true;
    AruBaas &header = DescHeader();
    mDescription->setPlainText(DescComment());
    edTitle->setText(header.Title);
    edAruNimi->setText(header.Name);
    edDokTypes->setText(header.DocTypes);
    edsTehLiigid->setText(header.TransKinds);
    m_filling = was;
    FillGroupList();
    // Set before ShowGroup, which relies on it. The current sum is dropped too, since it belonged
    // to whatever was shown before.
    FCurrentGroup = GroupCount() > 0 ? 0 : -1;
    FCurrentSum = -1;
    selectRow(lbAruGrupid, FCurrentGroup);
    if (FCurrentGroup == 0) {
        ShowGroup(*GetGroup(0), 0);
    } else {
        lbSummad->clear();
        ShowSum(nullptr);
    }
    FModified = modified;
    UpdateControls();
}

void TfmLaruDescBaas::SaveDescription()
{
    // Both DescComment and DescHeader give references into the description, so these assignments
    // change it directly. Only the current level needs taking: the others were taken when the user
    // left them.
    DescComment() = mDescription->toPlainText();
    AruBaas &header = DescHeader();
    header.Title = edTitle->text();
    header.Name = edAruNimi->text();
    header.DocTypes = edDokTypes->text();
    header.TransKinds = edsTehLiigid->text();
    if (FCurrentGroup >= 0) SaveGroup(*GetGroup(FCurrentGroup));
}

// Writes the name and title from the header, not from the controls, so SaveDescription must have
// run first. The row must already be in edit.
void TfmLaruDescBaas::SetListFields(db::DataSet &row)
{
    row.FieldByName(QStringLiteral("ARU_NIMI"))->setAsString(GetAruNimi());
    row.FieldByName(QStringLiteral("ARU_TIITEL"))->setAsString(GetAruTiitel());
}

QString TfmLaruDescBaas::GetAruNimi()
{
    return DescHeader().Name;
}

QString TfmLaruDescBaas::GetAruTiitel()
{
    return DescHeader().Title;
}

int TfmLaruDescBaas::GetAruTyyp()
{
    // Reached only if an editor does not give its own type number.
    throw EAppError(QStringLiteral("TfmLaruDescBaas::GetAruTyyp"));
}

// Clearing and refilling move the list's current row, hence the flag. The selection is lost, so
// the callers select a row again right after.
void TfmLaruDescBaas::FillGroupList()
{
    const bool was = m_filling;
    m_filling = true;
    lbAruGrupid->clear();
    for (int i = 0; i < GroupCount(); ++i)
        lbAruGrupid->addItem(GetGroup(i)->GetListName());
    m_filling = was;
}

void TfmLaruDescBaas::FillSumList()
{
    const bool was = m_filling;
    m_filling = true;
    lbSummad->clear();
    // Without a current level the list stays empty; asking GetGroup for position -1 would throw.
    if (FCurrentGroup >= 0) {
        QStringList ids;
        GetGroup(FCurrentGroup)->GetSumIds(ids, true);
        lbSummad->addItems(ids);
    }
    m_filling = was;
}

// Makes the positions invalid without saving what the controls hold. Called before a description
// is replaced, so that a later click cannot write the old controls into a level of the new one.
void TfmLaruDescBaas::ForgetGroup()
{
    FCurrentGroup = -1;
    FCurrentSum = -1;
}

// --- moving between levels and sums ------------------------------------------------

void TfmLaruDescBaas::lbAruGrupidClick()
{
    const int row = lbAruGrupid->currentRow();
    // Clicking the level already shown does nothing; showing it again would put the stored values
    // over the edits in the controls.
    if (row < 0 || row == FCurrentGroup) return;
    if (FCurrentGroup >= 0) {
        // The level being left is taken before FCurrentGroup changes. If that throws, the list
        // goes back to the old row, so that the selection and the controls still speak of the same
        // level, and the error travels on.
        try {
            SaveGroup(*GetGroup(FCurrentGroup));
        } catch (...) {
            // The level shown keeps the controls the user must mend.
            selectRow(lbAruGrupid, FCurrentGroup);
            throw;
        }
    }
    // Changed only after the old level is saved, and before ShowGroup, which finds the sums
    // through it.
    FCurrentGroup = row;
    FCurrentSum = -1;
    ShowGroup(*GetGroup(row), row);
}

void TfmLaruDescBaas::lbSummadClick()
{
    // The controls still hold the former sum here, so they are taken before ShowSum overwrites
    // them. Going from row 0 to row 2 saves sum 0, shows sum 2 and makes 2 current; row -1 empties
    // the controls and makes -1 current.
    if (FCurrentSum >= 0) SaveSum(GetSum(FCurrentSum));
    const int row = lbSummad->currentRow();
    ShowSum(GetSum(row));
    FCurrentSum = GetSum(row) ? row : -1;
}

// delta is -1 or 1. The first level cannot go up, since other would be -1, nor the last one down,
// since other would equal the count; both are ignored without a message.
void TfmLaruDescBaas::moveGroup(int delta)
{
    const int row = lbAruGrupid->currentRow();
    const int other = row + delta;
    if (row < 0 || other < 0 || other >= GroupCount()) return;
    SwapGroups(row, other);
    // The level keeps its controls and only its position changes. Moving level 2 up makes it level
    // 1, and the current position follows, so that edits not yet taken still go to the same level.
    if (FCurrentGroup == row) FCurrentGroup = other;
    FModified = true;
    FillGroupList();
    selectRow(lbAruGrupid, FCurrentGroup);
    UpdateControls();
}

void TfmLaruDescBaas::btGruppEtteClick()
{
    moveGroup(-1);
}

void TfmLaruDescBaas::btGruppTahaClick()
{
    moveGroup(1);
}

void TfmLaruDescBaas::moveSum(int delta)
{
    if (FCurrentGroup < 0) return;
    AruSumList &sums = GetGroup(FCurrentGroup)->Sums;
    const int row = lbSummad->currentRow();
    const int other = row + delta;
    if (row < 0 || other < 0 || other >= int(sums.size())) return;
    // Exchanges the owning pointers; the sums themselves, with their ids, are unchanged. Only
    // their order in the level differs afterwards.
    std::swap(sums[size_t(row)], sums[size_t(other)]);
    // Follows the moved sum, so that the next SaveSum writes the controls into that sum and not
    // into its neighbour.
    if (FCurrentSum == row) FCurrentSum = other;
    FModified = true;
    FillSumList();
    selectRow(lbSummad, FCurrentSum);
    UpdateControls();
}

void TfmLaruDescBaas::btSummaEtteClick()
{
    moveSum(-1);
}

void TfmLaruDescBaas::btSummaTahaClick()
{
    moveSum(1);
}

void TfmLaruDescBaas::btNewSummaClick()
{
    if (FCurrentGroup < 0) return;
    AruGrupp &group = *GetGroup(FCurrentGroup);
    const int n = int(group.Sums.size());
    // The new index comes from MaxSumIndex and not from the number of sums. After a deletion the
    // two can differ: with indexes 0, 1 and 3 the count is 3, and a sum numbered by the count
    // would repeat an index.
    group.Sums.push_back(std::make_unique<AruSumDef>(group.MaxSumIndex() + 1));
    FCurrentSum = -1;
    FModified = true;
    FillSumList();
    // n was read before the sum was added and is therefore its row. The click handler is called by
    // hand because selectRow does not start it.
    selectRow(lbSummad, n);
    lbSummadClick();
    UpdateControls();
}

void TfmLaruDescBaas::btDelSummaClick()
{
    // Works on the sum shown and not on the selected row; with no current sum the button does
    // nothing.
    AruSumDef *sum = FCurrentSum >= 0 ? GetSum(FCurrentSum) : nullptr;
    if (!sum) return;
    if (ui::messageBox(ui::mtConfirmation, windowTitle(),
            _(QStringLiteral("Kustutame summa '")) + sum->GetId() + QStringLiteral("'?"), ui::mbOKCancel)
        != ui::mrOk)
        return;
    AruSumList &sums = GetGroup(FCurrentGroup)->Sums;
    const int row = FCurrentSum;
    // Must be dropped before lbSummadClick runs. Otherwise the handler would first save the
    // controls, still full of the deleted sum, into the sum that has moved up into its place.
    FCurrentSum = -1;
    sums.erase(sums.begin() + row);
    FModified = true;
    FillSumList();
    // The sum after the deleted one moves into its row and is selected; after the last one the row
    // above is taken. Deleting row 1 of three selects row 1, deleting row 2 of three selects row
    // 1, and deleting the only sum gives -1.
    const int next = row < int(sums.size()) ? row : row - 1;
    selectRow(lbSummad, next);
    if (next >= 0) lbSummadClick();
    UpdateControls();
}

// --- the window's state ----------------------------------------------------------

void TfmLaruDescBaas::UpdateControls()
{
    // A level that follows the previous one has no document conditions of its own, so its two
    // texts and the derived editor's conditions are disabled together. Their values stay in the
    // controls and are still saved.
    const bool own = !cbDokNaguEelmisel->isChecked();
    edGruppDokTypes->setEnabled(own);
    edGruppTehLiigid->setEnabled(own);
    edKoodTiitel->setEnabled(cbNaitaKood->isChecked());
    edNimeTiitel->setEnabled(cbNaitaNimi->isChecked());
    edEsimesed->setEnabled(rbNaitaEsimesed->isChecked());
    // Calls into the derived editor, whose controls must exist by then; the base constructor must
    // therefore not lead here.
    EnableConditions(own);
    UpdateCaption();
}

// Company "AB", record 12 and name "Müük" give "AB : 12 : Müük". The file name is added only when
// RecordId is -1, so a database record and a file are not shown together. If all parts are blank
// the window is called "Aruanne".
void TfmLaruDescBaas::UpdateCaption()
{
    QString caption;
    if (!Storage.CompanyCode.isEmpty()) caption += Storage.CompanyCode + QStringLiteral(" : ");
    if (Storage.RecordId > 0) caption += QString::number(Storage.RecordId) + QStringLiteral(" : ");
    caption += edAruNimi->text();
    if (Storage.RecordId == -1 && !Storage.FileName.trimmed().isEmpty())
        caption += QStringLiteral(" : ") + Storage.FileName;
    if (caption.trimmed().isEmpty()) caption = QStringLiteral("Aruanne");
    setWindowTitle(caption);
}

bool TfmLaruDescBaas::FormCloseQuery()
{
    // Unsaved changes are neither stored nor taken here: Yes closes the window and gives them up,
    // any other answer keeps it open.
    if (!FModified) return true;
    return ui::messageBox(ui::mtWarning, windowTitle(),
               _(QStringLiteral("Muudatused on salvestamata, kas ikka soovite sulgeda?")), ui::mbYesNo)
        == ui::mrYes;
}

// --- storage -------------------------------------------------------------------

db::Query &TfmLaruDescBaas::GetFirLAruQuery()
{
    return dmTolvarMainData->Finance->quFirLAru;
}

db::Query &TfmLaruDescBaas::GetYldLAruQuery()
{
    return dmTolvarMainData->Finance->quYldLAru;
}

db::Transaction &TfmLaruDescBaas::GetFirmaDokTransaction()
{
    return dmTolvarMainData->Finance->trFirmaDok;
}

db::Transaction &TfmLaruDescBaas::GetYldDokTransaction()
{
    return dmTolvarMainData->Finance->trYldDok;
}

bool TfmLaruDescBaas::CanWriteCommon()
{
    // Without the main data module there is no user to ask about, and the answer is no.
    return dmTolvarMainData && dmTolvarMainData->UserIsAdmin;
}

QString TfmLaruDescBaas::OpenCompanyCode()
{
    // Trimmed because Save compares it with the trimmed code in Storage. It is empty when the main
    // data module is missing.
    return dmTolvarMainData ? dmTolvarMainData->CompanyCode.trimmed() : QString();
}

// Storage is pointed at the record first, which also drops a former file name, so that a later
// Save goes back to this record. label is the company code, empty for the common database. Returns
// false after telling the user why, whether the row is missing or its contents cannot be read.
bool TfmLaruDescBaas::LoadFromDb(db::Query &query, int recordId, const QString &label)
{
    Storage.FileName.clear();
    Storage.RecordId = recordId;
    Storage.CompanyCode = label;
    db::Transaction &tr = *query.transaction();
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    const QString saved = query.sqlText();
    // The query is shared and only borrowed: its SQL is replaced for this read. The guard closes
    // it and puts the old text back on every way out, including an exception.
    const auto restore = qScopeGuard([&] {
        query.Close();
        query.setSQL(saved);
    });
    query.setSQL(QStringLiteral("select ARU_BIN, ARU_NIMI, ARU_TIITEL, ARU_TYYP, L_ARU_ID\n"
                                "from L_ARU WHERE L_ARU_ID=")
        + QString::number(recordId));
    query.Open();
    if (query.IsEmpty()) {
        ui::messageBox(ui::mtError, ui::titleError(), dre_rowMissing(), ui::mbOK);
        return false;
    }
    try {
        // The buffer works on this array through a pointer, so the array is declared first and
        // outlives it.
        QByteArray bytes = query.FieldByName(QStringLiteral("ARU_BIN"))->AsBytes();
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        LoadFromStream(stream);
    } catch (const std::exception &e) {
        // A description this program cannot read opens no editor; the user
        // learns why rather than seeing nothing happen.
        query.Close();
        // Only a transaction started by this scope is rolled back. One that was already open
        // belongs to the caller, who may have other work in it.
        if (scope.ownsTransaction()) scope.rollback();
        ui::showException(e);
        return false;
    }
    query.Close();
    scope.commit();
    UpdateCaption();
    return true;
}

// Expects the query open on the row to be written and leaves the commit to the caller.
void TfmLaruDescBaas::writeRow(db::Query &query)
{
    query.Edit();
    {
        // The inner block ends the blob stream's life before the other fields are set and the row
        // is posted.
        std::unique_ptr<QIODevice> blob
            = query.FieldByName(QStringLiteral("ARU_BIN"))->CreateBlobStream(true);
        SaveToStream(*blob);
    }
    SetListFields(query);
    query.Post();
}

// Overwrites an existing row and never adds one: a record number that is not found is an error.
// The answer is false when the row is missing or the user declines; a failed write throws. A save
// that succeeds clears FModified through SaveToStream.
bool TfmLaruDescBaas::SaveToDb(db::Query &query, int recordId, const QString &label)
{
    Storage.FileName.clear();
    Storage.RecordId = recordId;
    Storage.CompanyCode = label;
    db::Transaction &tr = *query.transaction();
    db::TransactionScope scope(tr, db::TransactionScope::Join);
    const QString saved = query.sqlText();
    // An edit left open is cancelled before the query is closed and its SQL put back. After a
    // normal save the query is already closed, and only the SQL is left to restore.
    const auto restore = qScopeGuard([&] {
        if (db::IsEditing(&query)) query.Cancel();
        query.Close();
        query.setSQL(saved);
    });
    query.setSQL(dre_rowSelect + QString::number(recordId));
    query.Open();
    if (query.IsEmpty()) {
        query.Close();
        if (scope.ownsTransaction()) scope.rollback();
        ui::messageBox(ui::mtError, ui::titleError(), dre_rowMissing(), ui::mbOK);
        UpdateCaption();
        return false;
    }
    // Comes before the comparison because GetAruNimi and GetAruTiitel read the header, which holds
    // the typed text only after this call. A description that does not pass the check throws here,
    // before the user is asked anything.
    SaveDescription();
    CheckDescription();
    QString subject;
    // Guards against writing over the wrong report: a row with another name or title is
    // overwritten only after a Yes. When both differ the question names the title, as the second
    // test replaces the first subject.
    if (dre_differs(query.FieldByName(QStringLiteral("ARU_NIMI"))->AsString(), GetAruNimi()))
        subject = _(QStringLiteral("Aruande nimi"));
    if (dre_differs(query.FieldByName(QStringLiteral("ARU_TIITEL"))->AsString(), GetAruTiitel()))
        subject = _(QStringLiteral("Aruande tiitel"));
    if (!subject.isEmpty()
        && ui::messageBox(ui::mtWarning, ui::titleWarning(),
               subject
                   + _(QStringLiteral(" ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?")),
               ui::mbYesNo)
            != ui::mrYes) {
        UpdateCaption();
        return false;
    }
    try {
        writeRow(query);
        query.Close();
        // A transaction begun here ends here. A joined one is committed but kept going, as the
        // caller still counts on it being active.
        if (scope.ownsTransaction())
            scope.commit();
        else
            tr.CommitRetaining();
    } catch (...) {
        // The row is released before the rollback. The guard runs afterwards as well, finds no
        // edit to cancel and restores the SQL.
        if (db::IsEditing(&query)) query.Cancel();
        query.Close();
        if (scope.ownsTransaction()) scope.rollback();
        UpdateCaption();
        // The description was not stored: the user must know.
        throw;
    }
    UpdateCaption();
    return true;
}

bool TfmLaruDescBaas::SaveToFile()
{
    SaveDescription();
    CheckDescription();
    // The description is written to memory first, so an error while it is being streamed leaves an
    // existing file as it was.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    SaveToStream(buffer);
    WriteDescFile(Storage.FileName, buffer.data());
    UpdateCaption();
    return true;
}

bool TfmLaruDescBaas::SaveToCurrentFile()
{
    // False means that there is no file to save to, not that writing failed; a failure comes as an
    // exception.
    if (Storage.FileName.trimmed().isEmpty()) return false;
    return SaveToFile();
}

// Giving up the file dialog returns false before anything is taken from the controls or written.
bool TfmLaruDescBaas::SaveAsFile()
{
    if (!Storage.AskFileName()) return false;
    return SaveToFile();
}

// Picks the place from Storage in a fixed order: a file name wins, then a record in the company
// database when a company code is set, and otherwise the common database. Record -1 without a file
// name means a description not stored anywhere yet, and the user is sent to the save-as menu.
void TfmLaruDescBaas::Save()
{
    if (!Storage.FileName.trimmed().isEmpty()) {
        SaveToFile();
        return;
    }
    if (Storage.RecordId == -1) {
        ui::messageBox(ui::mtError, ui::titleError(),
            _(QStringLiteral("Ei tea kuhu salvestada.\nKasuta \"Salvesta nimega\" menüüvalikut")), ui::mbOK);
        return;
    }
    bool written = false;
    if (!Storage.CompanyCode.trimmed().isEmpty()) {
        // A record number has meaning only within its own database. In another company's table the
        // same number would be a different report.
        if (Storage.CompanyCode.trimmed() != OpenCompanyCode()) return;
        db::Query &query = GetFirLAruQuery();
        written = SaveToDb(query, Storage.RecordId, Storage.CompanyCode);
        if (query.transaction()->Active()) query.transaction()->CommitRetaining();
    } else {
        // The common database serves more than one company, so writing there needs both the
        // administrator's right and a confirmation.
        if (!CanWriteCommon()) {
            ui::messageBox(ui::mtError, ui::titleError(), dre_commonRefused(), ui::mbOK);
            return;
        }
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                _(QStringLiteral("Kirjutame keskbaasi vormi üle?")), ui::mbOKCancel)
            != ui::mrOk)
            return;
        db::Query &query = GetYldLAruQuery();
        written = SaveToDb(query, Storage.RecordId, QString());
        if (query.transaction()->Active()) query.transaction()->CommitRetaining();
    }
    // The main window is told only about a save that took place, and may be absent.
    if (written && fmMainLadu) warehouse::DescriptionsSaved(*fmMainLadu);
}

void TfmLaruDescBaas::SaveAs(Target target)
{
    const bool common = target == Target::Common;
    // The right is tested before the chooser opens, so the user does not pick a report that could
    // not be written.
    if (common && !CanWriteCommon()) {
        ui::messageBox(ui::mtError, ui::titleError(), dre_commonRefused(), ui::mbOK);
        return;
    }
    db::Query &query = common ? GetYldLAruQuery() : GetFirLAruQuery();
    db::Transaction &tr = common ? GetYldDokTransaction() : GetFirmaDokTransaction();
    int chosen = 0;
    {
        // The chooser borrows the same query and transaction that SaveToDb uses next. The block
        // ends its life before the query gets another SQL text, and only the chosen number is
        // carried out.
        TfmValiAruL chooser(this, GetChooserKind(), false, &tr, &query, true);
        if (ui::execModal(&chooser) != ui::mrOk) return;
        chosen = chooser.FAruId;
    }
    // An empty label marks the common database, in the caption and for the next Save, which
    // chooses its target by it.
    const bool written = SaveToDb(query, chosen, common ? QString() : OpenCompanyCode());
    if (query.transaction()->Active()) query.transaction()->CommitRetaining();
    if (!written) return;
    if (fmMainLadu) warehouse::DescriptionsSaved(*fmMainLadu);
    ui::messageBox(ui::mtWarning, ui::titleWarning(),
        _(QStringLiteral("Uude kohta salvestatud vormide kasutuselevõtt ei toimu automaatselt. \nVali "
                         "vajalike tehinguliikide juures uus vorm käsitsi!")),
        ui::mbOK);
}
