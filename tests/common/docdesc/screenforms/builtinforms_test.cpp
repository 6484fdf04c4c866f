/*
 * Builds the default warehouse and cash forms with MakeDefault and checks what comes out. Two
 * tests save a default form to bytes, load those bytes into a second form and compare its text
 * dump with a stored expected text, so a mismatch can come from the builder, the stream or the
 * dump. The other two look at the objects directly: the counts, the values that depend on the
 * direction, and what a second MakeDefault on the same object resets or keeps.
 */
#include "common/docdesc/builtinforms.h"

#include "common/shell/datekeywords.h"
#include "tests/common/docdesc/screenforms/formdump.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace
{

QString expectedForm(const char *name)
{
    return QString::fromUtf8(
        testsupport::readAll(testsupport::fixturePath(QStringLiteral("screenforms/") + name)));
}

// Saved and read back first, so the comparison covers the stream as well.
QString reloadedWarehouse(int direction)
{
    LDokForm form;
    form.MakeDefault(direction);
    LDokForm reloaded;
    formdump::load(reloaded, formdump::save(form));
    return formdump::warehouse(reloaded);
}

TEST(BuiltinWarehouseForm, EveryValueOfBothVariantsInOrder)
{
    // Of the directions tried, 1 must give the sales form, while 0 and -7 must give the same
    // purchase form as 2.
    const struct {
        int direction;
        const char *expected;
    } cases[] = {
        { 1, "warehouse_sales.txt" },
        { 2, "warehouse_purchase.txt" },
        { 0, "warehouse_purchase.txt" },
        { -7, "warehouse_purchase.txt" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.direction);
        const QString expected = expectedForm(c.expected);
        ASSERT_FALSE(expected.isEmpty());
        const QStringList want = expected.split('\n');
        const QStringList got = reloadedWarehouse(c.direction).split('\n');
        // Runs to the shorter length so neither list is read past its end. The first differing
        // line stops the test, because one inserted line would shift all those after it; lines
        // left over at the end show up in the size check.
        for (qsizetype i = 0; i < qMin(want.size(), got.size()); ++i)
            ASSERT_EQ(got[i].toStdString(), want[i].toStdString()) << "line " << i + 1;
        EXPECT_EQ(got.size(), want.size());
    }
}

TEST(BuiltinWarehouseForm, ShapeAndTheValuesThatDecideBehaviour)
{
    for (int direction : { 1, 2 }) {
        SCOPED_TRACE(direction);
        const bool sales = direction == kWarehouseFormSales;
        LDokForm form;
        // Name and Caption are filled beforehand to tell them apart: MakeDefault must leave the
        // name alone and empty the caption.
        form.Name = QStringLiteral("kept");
        form.Caption = QStringLiteral("dropped");
        form.MakeDefault(direction);
        EXPECT_EQ(form.Controls.Count(), 87);
        EXPECT_EQ(form.Variables.Count(), 1);
        ASSERT_EQ(form.Grids.Count(), 3);
        EXPECT_EQ(form.Grids[0]->Columns.Count(), 43);
        EXPECT_EQ(form.Grids[1]->Columns.Count(), 9);
        EXPECT_EQ(form.Grids[2]->Columns.Count(), 4);
        EXPECT_EQ(form.Name, QStringLiteral("kept"));
        EXPECT_TRUE(form.Caption.isEmpty());

        EXPECT_EQ(form.FindControl(QStringLiteral("DOK_TEG_NIMI"))->CalcFormula,
            sales ? QString::fromUtf8("Müügiarve") : QStringLiteral("Ostuarve"));
        // The two warehouse fields swap roles with the direction. Sales asks for LAHTE_LADU and
        // turns SIHT_LADU off, purchase does the reverse.
        const TFormControlDesc *asked
            = form.FindControl(sales ? QStringLiteral("LAHTE_LADU") : QStringLiteral("SIHT_LADU"));
        const TFormControlDesc *other
            = form.FindControl(sales ? QStringLiteral("SIHT_LADU") : QStringLiteral("LAHTE_LADU"));
        EXPECT_TRUE(asked->Visible && asked->Enabled);
        EXPECT_EQ(asked->CalcFormula, QStringLiteral("$DEF_LADU()"));
        EXPECT_FALSE(other->Visible || other->Enabled);

        // Hidden and disabled are separate states: this field is not shown but still counts as
        // enabled.
        const TFormControlDesc *paid = form.FindControl(QStringLiteral("SEOTUD_R_DOK"));
        EXPECT_FALSE(paid->Visible);
        EXPECT_TRUE(paid->Enabled);
        EXPECT_EQ(paid->Label, QStringLiteral("Tasutud dokumendiga"));

        // The document modules ask by dataset field name.
        EXPECT_FALSE(form.IsFieldEnabled(QStringLiteral("SOODUSTUS"), QStringLiteral("L_DOK_READ")));
        EXPECT_EQ(form.Grids[0]->FindColumn(QStringLiteral("REA_SOODUSTUS"))->FieldName,
            QStringLiteral("SOODUSTUS"));
        // The same name without a grid asks about the head field, which is enabled in sales only,
        // whereas the grid column above is disabled in both directions.
        EXPECT_EQ(form.IsFieldEnabled(QStringLiteral("SOODUSTUS"), QString()), sales);
        EXPECT_EQ(
            form.Grids[1]->Columns[0]->SysName, sales ? QStringLiteral("KM_KOOD") : QStringLiteral("KM_ID"));
        EXPECT_EQ(form.Grids[1]->SQL.size(), sales ? 10 : 0);
    }
}

TEST(BuiltinWarehouseForm, RebuildingStartsFromClearButKeepsVariables)
{
    LDokForm form;
    form.MakeDefault(1);
    // Two values are spoilt on purpose, so the second MakeDefault has to reset them and not just
    // add what is missing.
    form.FindControl(QStringLiteral("DOK_KUUP"))->Label = QStringLiteral("changed");
    form.MuudabBronni = true;
    form.MakeDefault(2);
    EXPECT_EQ(form.Controls.Count(), 87);
    EXPECT_EQ(form.FindControl(QStringLiteral("DOK_KUUP"))->Label, QString::fromUtf8("Kuupäev"));
    EXPECT_FALSE(form.MuudabBronni);
    // Clear keeps variables, and the rate variable is added without a lookup.
    EXPECT_EQ(form.Variables.Count(), 2);
}

TEST(BuiltinCashForm, EveryValueInOrderAndVariablesKept)
{
    RDokForm form;
    form.AddVariable(QStringLiteral("OMA"), 4, QStringLiteral("'x'"));
    form.Sularaha = false;
    form.MakeDefault();
    EXPECT_EQ(form.Controls.Count(), 23);
    ASSERT_EQ(form.Variables.Count(), 1);
    EXPECT_EQ(form.Variables[0]->SysName, QStringLiteral("OMA"));

    // OMA has been checked by now and is removed so that it does not appear in the dump compared
    // below.
    form.Variables.Clear();
    RDokForm reloaded;
    reloaded.Sularaha = false;
    formdump::load(reloaded, formdump::save(form));
    EXPECT_EQ(formdump::cash(reloaded).toStdString(), expectedForm("cash.txt").toStdString());

    QStringList editable;
    QStringList hidden;
    // Names are collected in control order, so the two lists check the order as well: 8 of the 23
    // controls are enabled and 2 are hidden.
    for (const TFormControlDesc *c : form.Controls) {
        if (c->Enabled) editable << c->SysName;
        if (!c->Visible) hidden << c->SysName;
    }
    EXPECT_EQ(hidden, QStringList({ "KREDITEERITUD_ID", "MAKSUSTAMIS_KUUP" }));
    EXPECT_EQ(editable,
        QStringList({ "DOK_KUUP", "PART_ID", "LAHTE_KASSA", "SIHT_KASSA", "VAL_KOOD", "SUMMA", "SELGITUS",
            "VIITENUMBER" }));
}

} // namespace
