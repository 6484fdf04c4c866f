/*
 * Builds the sample dialog, its derived dialog and a frame whose Estonian texts the language tests
 * translate or collect, and resets the shared dispatcher. Each constructor creates its named
 * widgets, sets the designed texts and ends by reporting its own class level as loaded, so a
 * derived form passes through that step once per class. The object names serve as keys in language
 * files, and the texts are compared literally, so changing either means changing the tests and
 * their fixtures.
 */
#include "tests/common/shell/language/testforms.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

void resetLanguageDispatcher()
{
    TmunLanguageDispatcher *d = LanguageDispatcher();
    // Collecting is switched off before anything else, so the steps below run with no base file in
    // use.
    d->SetCreateBaseFile(false);
    d->BaseFile.clear();
    // A table loaded from a stream stays until the file name changes.
    d->SetLanguageFile(QStringLiteral("/nonexistent/reset.lng"));
    // After a load from a stream the name may already be empty, and setting it to empty again
    // would be no change. Going through another name first guarantees one.
    d->SetLanguageFile(QString());
}

TfrLangSum::TfrLangSum(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frSum"));
    // Passing this class's meta object records it as the one that declares munLanguage1, which is
    // where the class chain stops.
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    auto *layout = new QVBoxLayout(this);
    lbSum = new QLabel(QStringLiteral("Summa"), this);
    lbSum->setObjectName(QStringLiteral("lbSum"));
    edSum = new QLineEdit(this);
    edSum->setObjectName(QStringLiteral("edSum"));
    edSum->setPlaceholderText(QStringLiteral("Sisesta summa"));
    layout->addWidget(lbSum);
    layout->addWidget(edSum);
    // Comes last: the widgets have to exist with their designed texts before entries are applied
    // to them.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmLangBase::TfmLangBase(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmLangBase"));
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    // A caption that repeats the form's name is no text of the design.
    setWindowTitle(QStringLiteral("fmLangBase"));

    auto *layout = new QVBoxLayout(this);
    lbName = new QLabel(QStringLiteral("Nimi"), this);
    lbName->setObjectName(QStringLiteral("lbName"));
    btClose = new QPushButton(QStringLiteral("Sulge"), this);
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setToolTip(QStringLiteral("Sulgeb akna\nsalvestamata"));
    btMore = new QPushButton(QStringLiteral("..."), this);
    btMore->setObjectName(QStringLiteral("btMore"));
    // Neither "..." nor "12345" contains a letter, so both are values that LangValueIsWritten()
    // rejects.
    btMore->setToolTip(QStringLiteral("12345"));

    cbKind = new QComboBox(this);
    cbKind->setObjectName(QStringLiteral("cbKind"));
    cbKind->addItem(QStringLiteral("Esimene"), 10);
    cbKind->addItem(QStringLiteral("Teine"), 20);
    cbKind->addItem(QStringLiteral("Kolmas"), 30);
    // Selects an item other than the first, so that a selection lost during translation shows up
    // in the tests.
    cbKind->setCurrentIndex(1);

    gbData = new QGroupBox(QStringLiteral("Andmed"), this);
    gbData->setObjectName(QStringLiteral("gbData"));
    auto *inner = new QVBoxLayout(gbData);
    // Parented to the group box and not the form, which makes the component search go down a
    // level.
    edCode = new QLineEdit(gbData);
    edCode->setObjectName(QStringLiteral("edCode"));
    edCode->setPlaceholderText(QStringLiteral("Kood"));
    seDays = new QSpinBox(gbData);
    seDays->setObjectName(QStringLiteral("seDays"));
    seDays->setSuffix(QStringLiteral(" päeva"));
    inner->addWidget(edCode);
    inner->addWidget(seDays);

    pcPages = new QTabWidget(this);
    pcPages->setObjectName(QStringLiteral("pcPages"));
    // Created without a parent; addTab() takes it over. The caption is kept by the tab widget, not
    // by the page.
    tsMain = new QWidget;
    tsMain->setObjectName(QStringLiteral("tsMain"));
    pcPages->addTab(tsMain, QStringLiteral("Põhiandmed"));

    actSave = new QAction(QStringLiteral("&Salvesta..."), this);
    actSave->setObjectName(QStringLiteral("actSave"));
    addAction(actSave);

    grRows = new QTableWidget(0, 5, this);
    grRows->setObjectName(QStringLiteral("grRows"));
    grRows->setHorizontalHeaderLabels({ QStringLiteral("Nr"), QStringLiteral("Kood"), QStringLiteral("Summa"),
        QStringLiteral("Kuupäev"), QStringLiteral("Märkus") });
    // Columns 1 and 4 get a field name beside their caption, so entries can address them by name,
    // such as [KOOD]. The others can be reached by index alone.
    grRows->model()->setHeaderData(1, Qt::Horizontal, QStringLiteral("KOOD"), TmunLanguage::FieldNameRole);
    grRows->model()->setHeaderData(4, Qt::Horizontal, QStringLiteral("MARKUS"), TmunLanguage::FieldNameRole);

    // The table has no parent, so the destructor has to delete it.
    data = new db::MemTable;
    data->addField(QStringLiteral("PART_KOOD"), db::FieldType::String, 20);
    data->addField(QStringLiteral("PART_NIMI"), db::FieldType::String, 100);
    data->CreateDataSet();
    // Only this field gets a label of its own; PART_NIMI is left without one.
    data->FieldByName(QStringLiteral("PART_KOOD"))->DisplayLabel = QStringLiteral("Partneri kood");
    dataModel = new db::DataSetModel(data, this);
    grData = new QTableView(this);
    grData->setObjectName(QStringLiteral("grData"));
    grData->setModel(dataModel);

    // Left without a model until the window is first shown, like a grid whose data is opened late.
    grDocs = new QTableView(this);
    grDocs->setObjectName(QStringLiteral("grDocs"));

    // The list type is spelled out because the pointers have different types and a bare braced
    // list could not be deduced.
    for (QWidget *w : std::initializer_list<QWidget *> {
             lbName, btClose, btMore, cbKind, gbData, pcPages, grRows, grData, grDocs })
        layout->addWidget(w);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmLangBase::~TfmLangBase()
{
    // The model works on data, so it has to go first. Left to its parent it would be deleted after
    // this body, when data is already gone. Deleting it here also takes it off the form's list of
    // children, so it is not deleted twice.
    delete dataModel;
    dataModel = nullptr;
    delete data;
}

void TfmLangBase::showEvent(QShowEvent *event)
{
    // The model is made on the first show; later shows keep it, along with any translated titles.
    if (!docsModel) {
        docsModel = new QStandardItemModel(0, 2, this);
        docsModel->setHorizontalHeaderLabels({ QStringLiteral("Dokument"), QStringLiteral("Kuupäev") });
        grDocs->setModel(docsModel);
    }
    QDialog::showEvent(event);
}

TfmLangChild::TfmLangChild(QWidget *parent)
    : TfmLangBase(parent)
{
    // The base constructor has already run its own load step, so these lines replace texts that
    // may be translated by then, just as a derived design overrides its base.
    setWindowTitle(QStringLiteral("Lapsaken"));
    lbName->setText(QStringLiteral("Kliendi nimi"));
    edSearch = new QLineEdit(this);
    edSearch->setObjectName(QStringLiteral("edSearch"));
    edSearch->setPlaceholderText(QStringLiteral("Otsi"));
    frSum = new TfrLangSum(this);
    // The frame was translated in its own constructor. This puts the form's own text over that
    // result, and the form's entry for the label is applied in the last step.
    frSum->lbSum->setText(QStringLiteral("Arve summa"));
    layout()->addWidget(edSearch);
    layout()->addWidget(frSum);
    // Has to follow the texts set above; called earlier, those assignments would overwrite the
    // translation with the designed texts.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}
