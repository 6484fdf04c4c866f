/*
 * Checks what the base data module answers by itself, first alone and then behind an MDI window.
 * The module subclass adds one in-memory table as its main data set, so the other answers come
 * from the base class. The window subclass creates that module, fills the table with a single row
 * of STATE 0 and exposes it through MasterDataSource. The window test also replaces the global
 * environment and has to put it back at the end.
 */
#include "common/masterdata/lbaasdata.h"
#include "common/shell/mdibaasl.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPushButton>
#include <gtest/gtest.h>

namespace
{

// A card module that gives only its head: everything else is the base's.
class TdmHeadOnly : public TdmLBaasData
{
public:
    db::MemTable head;
    TdmHeadOnly()
    {
        head.addField(QStringLiteral("STATE"), db::FieldType::Integer);
        head.addField(QStringLiteral("NIMI"), db::FieldType::String, 20);
    }
    db::DataSet *GetMainDataSet() override { return &head; }
};

class TfmHeadCard : public TfmMDIBaasL
{
public:
    explicit TfmHeadCard(bool isNew)
        : TfmMDIBaasL(nullptr, isNew)
    {
        setWindowTitle(QStringLiteral("Kaart"));
        RefreshRecord();
    }
    TdmHeadOnly *module() const { return static_cast<TdmHeadOnly *>(DataModule()); }
    void CreateDataModule() override
    {
        // A module that is already set stays, so a repeated call does not destroy the table that
        // MasterDataSource points into.
        if (!DataModule()) SetDataModule(std::make_unique<TdmHeadOnly>());
    }
    bool OpenData(bool) override
    {
        auto *m = static_cast<TdmHeadOnly *>(DataModule());
        m->head.CreateDataSet();
        m->head.Append();
        m->head.FieldByName(QStringLiteral("STATE"))->setAsInteger(0);
        m->head.Post();
        MasterDataSource = &m->head;
        return true;
    }
};

} // namespace

TEST(LBaasData, TheBaseAnswersFalseButAppendsAndReadsTheState)
{
    TdmLBaasData bare;
    EXPECT_EQ(bare.GetState(), -1);
    EXPECT_FALSE(bare.New()); // no head to append to
    EXPECT_EQ(bare.GetTransaction(), nullptr);

    TdmHeadOnly m;
    EXPECT_EQ(m.GetState(), -1); // head closed
    m.head.CreateDataSet();
    EXPECT_TRUE(m.New());
    EXPECT_EQ(m.head.State(), db::DataSetState::Insert);
    m.head.FieldByName(QStringLiteral("STATE"))->setAsInteger(2);
    m.head.Post();
    EXPECT_EQ(m.GetState(), 2);
    EXPECT_FALSE(m.Open(true));
    EXPECT_FALSE(m.BeginChange());
    EXPECT_FALSE(m.Save());
    EXPECT_FALSE(m.Cancel());
    EXPECT_FALSE(m.Delete(false));
    EXPECT_FALSE(m.Delete(true));
    EXPECT_EQ(m.GetTransaction(), nullptr); // a memory table has none
}

// The versioned-document window over a module that gives only its head: a
// change it cannot begin leaves the window browsing.
TEST(LBaasData, TheWindowNeverLeavesItsModeOnTheBasesAnswers)
{
    testsupport::TempDir tmp;
    MDIBaasEnvironment().SettingsFile = [&tmp] { return tmp.filePath(QStringLiteral("tolvarini.ini")); };
    QMdiArea area;
    area.show();
    auto *w = new TfmHeadCard(false);
    w->ShowInMdiArea(&area);
    EXPECT_EQ(w->RecordState(), 0);
    w->btMuuda->click();
    EXPECT_EQ(w->RecordState(), 0);
    EXPECT_EQ(w->module()->head.RecordCount(), 1);
    // No event loop runs here, so deferred deletes are delivered by hand while tmp still exists.
    area.closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The SettingsFile lambda captures tmp by reference, so the global must drop it before the
    // test returns.
    MDIBaasEnvironment() = TMDIBaasEnvironment();
}
