/*
 * Checks how language file entries reach the widgets of living forms. Most tests set the language
 * file first and then build a sample form, whose constructors translate it level by level, base
 * class before derived class. Others switch the language under an open form, or use an owner that
 * is translated only when shown. The last tests cover the parts beneath: the class chain that
 * decides which entries apply, the dispatcher's list of clients and the decoding of a file's
 * bytes.
 */
#include "tests/common/shell/language/testforms.h"

#include "platform/rtl/codepage.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace
{

class FormTranslation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLanguageDispatcher();
        // Set before a test builds its form, because the sample forms are translated inside their
        // constructors.
        LanguageDispatcher()->SetLanguageFile(
            testsupport::fixturePath(QStringLiteral("language/english.lng")));
    }
    void TearDown() override { resetLanguageDispatcher(); }
};

QString header(QTableWidget *grid, int column)
{
    // Reads the display role, so field names stored under FieldNameRole do not show up here.
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

TEST_F(FormTranslation, DerivedFormTakesBaseEntriesAndItsOwn)
{
    TfmLangChild form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Child window"));
    EXPECT_EQ(form.toolTip(), QStringLiteral("Child tip"));
    // The base form alone shows "Name" for this label; the entry of the derived class is applied
    // on top of it.
    EXPECT_EQ(form.lbName->text(), QStringLiteral("Customer name"));
    // The later of two entries wins.
    EXPECT_EQ(form.btClose->text(), QStringLiteral("Close window"));
    EXPECT_EQ(form.btClose->toolTip(), QStringLiteral("Closes the window\nwithout saving"));
    EXPECT_EQ(form.gbData->title(), QStringLiteral("Data"));
    EXPECT_EQ(form.edCode->placeholderText(), QStringLiteral("Code"));
    EXPECT_EQ(form.pcPages->tabText(0), QStringLiteral("Main data"));
    EXPECT_EQ(form.actSave->text(), QStringLiteral("&Save..."));
    // Entries for other classes (case differs, or above the class that
    // declares the component) and for missing things change nothing.
    EXPECT_EQ(form.btMore->text(), QStringLiteral("..."));
    EXPECT_TRUE(form.edCode->isEnabled());
    EXPECT_EQ(form.seDays->suffix(), QStringLiteral(" päeva"));
    // Already true without show(), as the last constructor level has reported itself loaded.
    EXPECT_TRUE(form.munLanguage1->updateDone());
    // The order matters: base first, so that the entries of TfmLangChild come later and win.
    EXPECT_EQ(form.munLanguage1->classHierarchy(),
        QStringList({ QStringLiteral("TfmLangBase"), QStringLiteral("TfmLangChild") }));
}

TEST_F(FormTranslation, BaseEntriesTranslateTheBaseFormItself)
{
    TfmLangBase form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Base window"));
    EXPECT_EQ(form.lbName->text(), QStringLiteral("Name"));
    // The tip "Child tip" belongs to TfmLangChild and must not reach its base class.
    EXPECT_EQ(form.toolTip(), QString());
}

TEST_F(FormTranslation, ComboItemsKeepSelectionAndData)
{
    TfmLangChild form;
    ASSERT_EQ(form.cbKind->count(), 3);
    EXPECT_EQ(form.cbKind->itemText(0), QStringLiteral("First"));
    EXPECT_EQ(form.cbKind->itemText(2), QStringLiteral("Third"));
    // The design selects the second item and gives it the data 20. Only the texts are replaced, so
    // index and data survive; clearing and refilling the list would lose them unless they were put
    // back.
    EXPECT_EQ(form.cbKind->currentIndex(), 1);
    EXPECT_EQ(form.cbKind->itemData(1).toInt(), 20);
}

TEST_F(FormTranslation, GridColumnsByFieldNameAndIndex)
{
    TfmLangChild form;
    EXPECT_EQ(header(form.grRows, 0), QStringLiteral("Nr"));
    EXPECT_EQ(header(form.grRows, 1), QStringLiteral("Code")); // [KOOD], blanks around "=" dropped
    EXPECT_EQ(header(form.grRows, 2), QStringLiteral("Amount")); // [2] is the third column
    EXPECT_EQ(header(form.grRows, 3), QStringLiteral("Kuupäev"));
    EXPECT_EQ(header(form.grRows, 4), QStringLiteral("Märkus")); // [99] and unknown fields are ignored
    // An entry for column 99 must not widen the grid.
    EXPECT_EQ(form.grRows->columnCount(), 5);
}

TEST_F(FormTranslation, FrameTextsAndTheFormsOverride)
{
    // A frame on its own is translated by the entries of its own class.
    TfrLangSum alone;
    EXPECT_EQ(alone.lbSum->text(), QStringLiteral("Total"));
    EXPECT_EQ(alone.edSum->placeholderText(), QStringLiteral("Enter amount"));

    TfmLangChild form;
    // The form's entry for the label overrides the frame's "Total". The edit field has no such
    // override and keeps the frame's text.
    EXPECT_EQ(form.frSum->lbSum->text(), QStringLiteral("Invoice total"));
    EXPECT_EQ(form.frSum->edSum->placeholderText(), QStringLiteral("Enter amount"));
}

TEST_F(FormTranslation, ComponentsStopAtFrames)
{
    TfmLangChild form;
    // The frame is listed but not what is inside it, since the frame has its own translation
    // component for that. The form's translation component is left out too.
    const QList<QObject *> components = TmunLanguage::ownedComponents(&form);
    EXPECT_TRUE(components.contains(form.frSum));
    EXPECT_FALSE(components.contains(form.frSum->lbSum));
    EXPECT_FALSE(components.contains(form.munLanguage1));
    // The name is matched without regard to case, and the search goes below direct children:
    // edCode sits inside gbData.
    EXPECT_EQ(TmunLanguage::findOwnedComponent(&form, QStringLiteral("EDCODE")), form.edCode);
}

TEST_F(FormTranslation, SwitchingLanguageTranslatesLivingForms)
{
    testsupport::TempDir dir;
    const QString german = dir.filePath(QStringLiteral("german.lng"));
    {
        // The inner block closes the file before the dispatcher reads it.
        QFile f(german);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF[Translations]\r\nTfmLangBase.btClose.text=Schlie\xc3\x9f"
                "en\r\n"
                "TfmLangBase.cbKind.items=Erste~~Zweite~~\r\n");
    }
    TfmLangChild form;
    int changes = 0;
    // Attached after construction, so the first translation is not counted.
    form.munLanguage1->OnLanguageChange = [&changes](TmunLanguage *) { ++changes; };
    ASSERT_EQ(form.btClose->text(), QStringLiteral("Close window"));

    LanguageDispatcher()->SetLanguageFile(german);
    LanguageDispatcher()->UpdateClients();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(form.btClose->text(), QStringLiteral("Schließen"));
    // Texts the new file does not name keep what they had.
    EXPECT_EQ(form.lbName->text(), QStringLiteral("Customer name"));
    // A shorter list drops the items beyond it; the selection stays.
    EXPECT_EQ(form.cbKind->count(), 2);
    EXPECT_EQ(form.cbKind->currentIndex(), 1);

    // Translated once per language change.
    form.munLanguage1->Update();
    // Calling Update() directly runs the callback again, taking the count from 1 to 2.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(form.munLanguage1->updateDone());
}

TEST_F(FormTranslation, OwnerThatNeverReportsIsTranslatedWhenShown)
{
    QWidget owner;
    owner.setObjectName(QStringLiteral("owner"));
    // The owner is a plain QWidget that never calls OwnerLevelLoaded(), and no declaring class is
    // passed. The component is a child of the owner and is deleted with it.
    new TmunLanguage(&owner);
    auto *button = new QPushButton(QStringLiteral("Sulge"), &owner);
    button->setObjectName(QStringLiteral("btClose"));
    // No class declares the component: the chain runs from QObject.
    LanguageDispatcher()->SetLanguageFile(QString());
    QByteArray text("[Translations]\nQWidget.btClose.text=Close\n");
    QBuffer buffer(&text);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    LanguageDispatcher()->LoadFromStream(buffer);
    // Loading alone changes nothing here; showing the owner is what triggers the translation.
    EXPECT_EQ(button->text(), QStringLiteral("Sulge"));
    owner.show();
    EXPECT_EQ(button->text(), QStringLiteral("Close"));
}

TEST(ClassChain, StopsAtTheDeclaringClassOrGoesToTheRoot)
{
    TfmLangChild form; // registers TfmLangBase as the declaring class
    QStringList chain;
    // The field name is matched without regard to case, and the chain is filled from the declaring
    // class down to the form's own class.
    GetFieldClassName(&TfmLangChild::staticMetaObject, QStringLiteral("MUNLANGUAGE1"), chain);
    EXPECT_EQ(chain, QStringList({ QStringLiteral("TfmLangBase"), QStringLiteral("TfmLangChild") }));
    chain.clear();
    // No class declares "other", so the walk does not stop before QObject.
    GetFieldClassName(&TfmLangChild::staticMetaObject, QStringLiteral("other"), chain);
    EXPECT_EQ(chain.first(), QStringLiteral("QObject"));
    EXPECT_EQ(chain.last(), QStringLiteral("TfmLangChild"));
    EXPECT_TRUE(ClassHasField(&TfmLangBase::staticMetaObject, QStringLiteral("munLanguage1")));
    // Inherited fields do not count: only the class that declares the field answers true.
    EXPECT_FALSE(ClassHasField(&TfmLangChild::staticMetaObject, QStringLiteral("munLanguage1")));
}

TEST(Dispatcher, ClientsAreTranslationComponentsListedOnce)
{
    TmunLanguageDispatcher *d = LanguageDispatcher();
    // Sizes are compared with this one, so the test does not need an empty list to start from.
    const qsizetype before = d->clients().size();
    {
        QObject owner;
        // The constructor adds the component to the list by itself.
        auto *c = new TmunLanguage(&owner);
        EXPECT_EQ(d->clients().size(), before + 1);
        // Neither call may change the list: the first names a client already in it, the second an
        // object that is no translation component.
        d->AddClient(c);
        d->AddClient(&owner);
        EXPECT_EQ(d->clients().size(), before + 1);
    }
    // The component died with its owner and took itself off the list.
    EXPECT_EQ(d->clients().size(), before);
}

} // namespace

// A language file without a byte-order mark is UTF-8 only when it is well
// formed, and bytes UTF-8 would make a UTF-16 surrogate never are.
TEST(LanguageFileText, Utf8OrTheCodePage)
{
    // The code page is global, so it is put back at the end. The checks use EXPECT, which lets the
    // test reach that line after a mismatch.
    const int saved = rtl::ansiCodePage();
    rtl::setAnsiCodePage(1257);
    // ED A0 80 would be U+D800, the first surrogate, so the bytes are read by code page as "ķ", a
    // no-break space and "€". ED 9F BF is U+D7FF, the last value before the surrogates, and stays
    // UTF-8.
    const std::pair<QByteArray, QString> cases[] = {
        { QByteArray("a=\xED\xA0\x80"), QStringLiteral("a=ķ\u00A0€") },
        { QByteArray("a=\xED\x9F\xBF"), QStringLiteral("a=") + QChar(0xD7FF) },
        { QByteArray("a=\xC3\xB5"), QStringLiteral("a=õ") },
        { QByteArray("\xEF\xBB\xBF"
                     "a=\xED\x9F\xBF"),
            QStringLiteral("a=") + QChar(0xD7FF) },
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(TLangIniFile::decode(bytes), text) << bytes.toHex(' ').constData();
    rtl::setAnsiCodePage(saved);
}
