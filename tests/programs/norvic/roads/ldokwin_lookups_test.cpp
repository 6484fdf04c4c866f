// The head lookups, the totals panel and the card button of the warehouse
// document window, reached from Norvic's "Dokumendid" menu on DEMO1.

#include "tests/support/road/road.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "warehouse/documents/applygriddesc.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <gtest/gtest.h>

namespace norvicroad::lookupsroad
{
namespace
{

// Work a test did on the company and on the sales form, undone when it ends,
// so that the roads after it find the demo as it was.
class TLookupsFixture
{
public:
    ~TLookupsFixture()
    {
        for (const QString &sql : m_undoSql) {
            try {
                road::companySql(sql);
            } catch (...) {
            }
        }
        for (const auto &[control, visible, usable] : m_controls) {
            control->Visible = visible;
            control->Enabled = usable;
        }
    }

    void sql(const QString &doSql, const QString &undoSql)
    {
        road::companySql(doSql);
        m_undoSql.prepend(undoSql);
    }

    // The sales form shows the head fields, usable.
    void showOnSale(std::initializer_list<const char *> fields)
    {
        TDocDesc *desc = dmLaduMainData->DocDescs->StockDocDescs.FindDesc(
            { QStringLiteral("LADU"), QStringLiteral("MYYK"), 2 });
        ASSERT_TRUE(desc);
        TDocFormDesc &form = warehouse::ScreenFormOf(*desc);
        for (const char *field : fields) {
            TFormControlDesc *found = nullptr;
            for (TFormControlDesc *c : form.Controls)
                if (c->FieldName.trimmed() == QLatin1String(field)) found = c;
            if (found) {
                m_controls.push_back({ found, found->Visible, found->Enabled });
            } else {
                found = form.DefineControl(QLatin1String(field), QLatin1String(field), QLatin1String(field),
                    true, true, true, QString(), false);
                m_controls.push_back({ found, false, false });
            }
            found->Visible = true;
            found->Enabled = true;
        }
    }

private:
    QStringList m_undoSql;
    std::vector<std::tuple<TFormControlDesc *, bool, bool>> m_controls;
};

TfmLDokMDI *newDocument(road::Norvic &norvic, const QString &group, const QString &kind)
{
    norvic.menu(
        { QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"), group, kind });
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    EXPECT_TRUE(window && window->Desktop())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    return window && window->Desktop() ? window : nullptr;
}

TfmLDokMDI *newSale(road::Norvic &norvic)
{
    return newDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müük"));
}

// The caption the user finds a head field by: its label without the colon.
QString labelOf(TfmLDokMDI &window, const char *field)
{
    const TfmLDokMDI::TFieldGroup *g = window.Group(QLatin1String(field));
    if (!g || !g->Label) return QString();
    QString text = g->Label->text().trimmed();
    while (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text;
}

// The edit takes what is typed in place of what it held, and is left.
void typeInto(TfmLDokMDI &window, const char *field, const QString &text)
{
    road::clickInto(window, labelOf(window, field));
    road::type(text);
    road::press(Qt::Key_Tab);
    road::settle(20);
}

QString headText(TfmLDokMDI &window, const char *field)
{
    const db::Field *f = window.Desktop()->quLDokHead.FieldByName(QLatin1String(field));
    return f->IsNull() ? QString() : f->AsString().trimmed();
}

// The document-currency texts of the totals that the user sees.
QStringList shownCurrencyTotals(TfmLDokMDI &window)
{
    QStringList shown;
    for (const TfmLDokMDI::TTotalRow &row : window.TotalRows())
        if (row.Currency->isVisibleTo(&window)) shown << row.CurrencyName;
    return shown;
}

} // namespace

TEST(NorvicLookupsCard, TheSummaryTellsTheSumAndTheCountOfPayments)
{
    const struct {
        double paid;
        int count;
        const char *text;
    } cases[] = {
        { 12.5, 1, "Kaardimakse summa 12,50" },
        { 15, 2, "Kaardimaksete summa 15,00 (2 makset)" },
        // One payment left of two: the count is of payments not cancelled.
        { 7.25, 1, "Kaardimakse summa 7,25" },
        { 1234.5, 3, "Kaardimaksete summa 1\u00A0234,50 (3 makset)" },
        { 0, 0, "Kaardimakse on tühistatud" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TfmLDokMDI::CardPaymentSummary(c.paid, c.count), QString::fromUtf8(c.text)) << c.paid;
}

// A document in the base currency shows only base amounts; another
// currency typed in shows the document-currency column at once, and the
// base currency typed back hides it again.
TEST(NorvicRoadLookups, TheCurrencyTotalsFollowTheTypedCurrency)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TLookupsFixture fixture;
    fixture.showOnSale({ "PART_ID", "VAL_KOOD", "YMARDUS_VAL", "YMARDUS" });
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window);
    const TfmLDokMDI::TTotalRow *rounding = nullptr;
    for (const TfmLDokMDI::TTotalRow &row : window->TotalRows())
        if (row.CurrencyName == QLatin1String("YMARDUS_VAL")) rounding = &row;
    ASSERT_TRUE(rounding && rounding->TwinUsed);
    ASSERT_EQ(headText(*window, "VAL_KOOD"), QStringLiteral("EUR"));
    ASSERT_EQ(headText(*window, "PVAL_KOOD"), QStringLiteral("EUR"));
    EXPECT_TRUE(shownCurrencyTotals(*window).isEmpty())
        << shownCurrencyTotals(*window).join(' ').toStdString();
    EXPECT_FALSE(window->CurrencyTotalsShown());
    EXPECT_FALSE(window->dblbTehVal->isVisibleTo(window));
    // The typed-in rounding keeps its edit, in the base amount's place.
    EXPECT_TRUE(rounding->Twin->isVisibleTo(window));
    EXPECT_FALSE(rounding->Base->isVisibleTo(window));

    typeInto(*window, "VAL_KOOD", QStringLiteral("USD"));
    ASSERT_EQ(headText(*window, "VAL_KOOD"), QStringLiteral("USD"))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QStringList shown = shownCurrencyTotals(*window);
    EXPECT_TRUE(shown.contains(QStringLiteral("KAUBAD_KOKKU_VAL"))) << shown.join(' ').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("KOIK_KOKKU_VAL"))) << shown.join(' ').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("KAUBA_SOETUS")));
    EXPECT_TRUE(window->dblbTehVal->isVisibleTo(window));
    EXPECT_TRUE(rounding->Twin->isVisibleTo(window));
    EXPECT_TRUE(rounding->Base->isVisibleTo(window));

    typeInto(*window, "VAL_KOOD", QStringLiteral("EUR"));
    EXPECT_TRUE(shownCurrencyTotals(*window).isEmpty());
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

// The weights of the rows are shown under the totals with up to five
// decimals and at least one.
TEST(NorvicRoadLookups, TheWeightsFollowTheRows)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TLookupsFixture fixture;
    fixture.sql(QStringLiteral("UPDATE ARTIKKEL SET YHIKU_NETOKAAL = 1.25, YHIKU_BRUTOKAAL = 1.5 "
                               "WHERE ART_ID = 'PRUSS50'"),
        QStringLiteral("UPDATE ARTIKKEL SET YHIKU_NETOKAAL = NULL, YHIKU_BRUTOKAAL = NULL "
                       "WHERE ART_ID = 'PRUSS50'"));
    fixture.showOnSale({ "PART_ID" });
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->lbNetto->text(), QStringLiteral("Neto (kg): 0,0"));
    typeInto(*window, "PART_ID", QStringLiteral("1001"));

    QTableView &rows = *window->grRead;
    QString article, quantity;
    auto *model = qobject_cast<warehouse::TDocGridModel *>(rows.model());
    ASSERT_TRUE(model);
    for (const warehouse::TDocGridColumn &c : model->columns()) {
        if (c.FieldName.compare(QLatin1String("ART_ID"), Qt::CaseInsensitive) == 0) article = c.Title;
        if (c.FieldName.compare(QLatin1String("KOGUS"), Qt::CaseInsensitive) == 0) quantity = c.Title;
    }
    rows.setFocus();
    road::press(Qt::Key_Insert);
    road::typeCell(rows, 0, article, QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, quantity, QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    EXPECT_EQ(window->lbNetto->text(), QStringLiteral("Neto (kg): 12,5"));
    EXPECT_EQ(window->lbBrutto->text(), QStringLiteral("Brutto(kg): 15,0"));

    // The stored row carries the weights and customs quantity of the
    // quantity it ends with, which the Intrastat report and the designed
    // reports sum; the row was stored before its quantity was typed.
    road::typeCell(rows, 0, quantity, QStringLiteral("4"), Qt::Key_Return);
    road::settle(20);
    EXPECT_EQ(window->lbNetto->text(), QStringLiteral("Neto (kg): 5,0"));
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0);
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT CAST(KOGUS AS DOUBLE PRECISION), CAST(NETOKAAL AS "
                                                "DOUBLE PRECISION), CAST(BRUTOKAAL AS DOUBLE PRECISION), "
                                                "CAST(KN_KOGUS AS DOUBLE PRECISION) FROM L_DOK_READ "
                                                "WHERE L_DOK_HEAD_ID = %1")
                                     .arg(window->HeadId())),
        (QList<QVariantList> { { 4.0, 5.0, 6.0, 4.0 } }));
}

// The price-list and payment-term combos list their registers and write
// the chosen key into the head; Alt+O is their hint.
TEST(NorvicRoadLookups, TheLookupCombosListAndWriteTheirKey)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TLookupsFixture fixture;
    fixture.sql(
        QString::fromUtf8("INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (9101, '21 päeva', 21)"),
        QStringLiteral("DELETE FROM MAKSE_T WHERE MAKSE_T_ID = 9101"));
    fixture.sql(QStringLiteral("INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (9102, 'Ootel', 30)"),
        QStringLiteral("DELETE FROM MAKSE_T WHERE MAKSE_T_ID = 9102"));
    dmLaduMainData->ReopenQuery(dmLaduMainData->Terms->quluMakseTingimus);
    fixture.showOnSale({ "HK_ID", "MAKSE_T_ID" });
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window);

    // The drop-down offers every price list, however few the list had read.
    const auto lists = norvic.companyRows(QStringLiteral("SELECT COUNT(*) FROM HK_PAIS"));
    TDBFieldLookupComboBox *priceList = window->dbluHinnakiri;
    ASSERT_TRUE(priceList->isVisibleTo(window));
    EXPECT_EQ(priceList->toolTip(), QStringLiteral("otsimiseks/vaatamiseks vajuta Alt+O"));
    road::clickInto(*window, labelOf(*window, "HK_ID"));
    road::settle(20);
    EXPECT_EQ(priceList->count(), lists.value(0).value(0).toInt());
    const int before = priceList->currentIndex();
    road::press(before + 1 < priceList->count() ? Qt::Key_Down : Qt::Key_Up);
    road::press(Qt::Key_Return);
    ASSERT_NE(priceList->currentIndex(), before);
    EXPECT_EQ(headText(*window, "HK_ID"), priceList->currentData().toString());

    TDBFieldLookupComboBox *terms = window->dbluMakseTingimus;
    ASSERT_TRUE(terms->isVisibleTo(window));
    // The list is read as the user opens it: the demo's own term comes
    // first, the ones added here after it.
    terms->showPopup();
    terms->hidePopup();
    int term = -1;
    for (int i = 0; i < terms->count(); ++i)
        if (terms->itemText(i) == QString::fromUtf8("21 päeva")) term = i;
    ASSERT_GE(term, 0);
    road::clickInto(*window, labelOf(*window, "MAKSE_T_ID"));
    road::press(Qt::Key_Escape);
    while (terms->currentIndex() < term)
        road::press(Qt::Key_Down);
    while (terms->currentIndex() > term)
        road::press(Qt::Key_Up);
    EXPECT_EQ(headText(*window, "MAKSE_T_ID"), QStringLiteral("9101"));

    // Alt+O opens the finder's choice of price lists, which is left alone.
    norvic.boxes().clearSeen();
    const QString chosen = headText(*window, "HK_ID");
    norvic.boxes().answer(QStringLiteral("Loobu"));
    priceList->setFocus();
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_EQ(norvic.boxes().seen().size(), 1) << norvic.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(headText(*window, "HK_ID"), chosen);

    // Nor does the O of Alt+O choose the term whose name begins with it.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Loobu"));
    road::clickInto(*window, labelOf(*window, "MAKSE_T_ID"));
    road::press(Qt::Key_Escape);
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_EQ(headText(*window, "MAKSE_T_ID"), QStringLiteral("9101"));
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

// Alt+O on the project edit opens the project choice and writes the
// chosen project into the head.
TEST(NorvicRoadLookups, AltOOnTheProjectChoosesAProject)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TLookupsFixture fixture;
    fixture.sql(QStringLiteral("INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (4711, 'Sadama ladu')"),
        QStringLiteral("DELETE FROM PROJEKT WHERE PROJEKT_ID = 4711"));
    fixture.showOnSale({ "PROJEKT_ID" });
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window);

    QString listTitle;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &list) {
        listTitle = list.windowTitle();
        road::click(list, QStringLiteral("Otsi"));
        QAbstractItemView *view = road::firstView(list);
        ASSERT_TRUE(view);
        const QStringList captions = road::headers(*view);
        const QString name
            = captions.contains(QStringLiteral("Nimi")) ? QStringLiteral("Nimi") : QStringLiteral("NIMI");
        EXPECT_TRUE(road::standOn(*view, name, QStringLiteral("Sadama ladu")));
    });
    road::clickInto(*window, labelOf(*window, "PROJEKT_ID"));
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_FALSE(listTitle.isEmpty());
    EXPECT_EQ(headText(*window, "PROJEKT_ID"), QStringLiteral("4711"))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The key never typed into the edit.
    EXPECT_FALSE(
        window->findChild<TDBEdit *>(QStringLiteral("dbedProjekt"))->text().contains(QLatin1Char('o')));
}

// Without a partner the contact person's button says so and opens
// nothing; Alt+O goes to the finder's own lookup, with no such question.
TEST(NorvicRoadLookups, TheContactPersonNeedsAPartner)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TLookupsFixture fixture;
    fixture.showOnSale({ "ISIK_ID", "PART_ID" });
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window);
    ASSERT_TRUE(headText(*window, "PART_ID").isEmpty());
    auto *button = window->findChild<QToolButton *>(QStringLiteral("btOtsiPartKontIsik"));
    ASSERT_TRUE(button && button->isVisibleTo(window) && button->isEnabled());

    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    button->click();
    road::settle(20);
    ASSERT_EQ(norvic.boxes().seen().size(), 1);
    EXPECT_EQ(norvic.boxes().seen()[0].title, QStringLiteral("VIGA"));
    EXPECT_EQ(norvic.boxes().seen()[0].text, QString::fromUtf8("Määra partner"));

    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Loobu"));
    road::clickInto(*window, labelOf(*window, "ISIK_ID"));
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    for (const road::SeenBox &box : norvic.boxes().seen())
        EXPECT_NE(box.text, QString::fromUtf8("Määra partner"));
    EXPECT_TRUE(headText(*window, "ISIK_ID").isEmpty());
}

// A purchase expects no receipt: no card event shows the card button.
TEST(NorvicRoadLookups, APurchaseNeverShowsTheCardButton)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = newDocument(norvic, QStringLiteral("Ost"), QStringLiteral("Ost"));
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->btKaardiMakseInfo->isVisibleTo(window));
    window->Desktop()->CardStateChanged();
    window->Desktop()->CardMessage();
    EXPECT_FALSE(window->btKaardiMakseInfo->isVisibleTo(window));
}

} // namespace norvicroad
