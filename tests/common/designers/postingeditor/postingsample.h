#pragma once

#include "common/designers/postingeditor.h"
#include "common/docdesc/postingdesc.h"

#include <QBuffer>
#include <QByteArray>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTest>

namespace postingeditor_test
{

// A sale: the head group with a date and an amount and two rows, a row
// group with a currency, an empty summary group and, when asked, a fourth
// group "LISA" with a variable and a row of its own.
inline QByteArray SampleBytes(bool fourGroups = false, const QString &name = QStringLiteral("Müük"))
{
    ContDesc desc;
    desc.Name = name;
    desc.Comment = QStringLiteral("Müügiarve kanne");
    auto variable = [](ContVarGroup *group, const char *name, const char *label, int type) {
        auto *v = new ContVariableDesc;
        v->VarName = QString::fromUtf8(name);
        v->VarLabel = QString::fromUtf8(label);
        v->DataType = type;
        v->Required = true;
        group->Variables.Insert(v, -1);
    };
    auto row = [](ContVarGroup *group, const char *name, const char *account, bool debit) {
        auto *r = new TRowDesc;
        r->ReaNimi = QString::fromUtf8(name);
        r->Konto = QString::fromUtf8(account);
        (debit ? r->Dsumma : r->Ksumma) = QStringLiteral("SUMMA");
        group->Rows.Insert(r, -1);
    };
    auto *head = new ContVarGroup(HeaderGroupName);
    variable(head, "KUUP", "Kuupäev", 3);
    variable(head, "SUMMA", "Summa", 2);
    row(head, "DEEBET", "1000", true);
    row(head, "KREEDIT", "3000", false);
    desc.Groups.Insert(head, -1);
    auto *rows = new ContVarGroup(QStringLiteral("READ"));
    variable(rows, "VALUUTA", "Valuuta", 4);
    desc.Groups.Insert(rows, -1);
    desc.Groups.Insert(new ContVarGroup(SummaryGroupName), -1);
    if (fourGroups) {
        auto *extra = new ContVarGroup(QStringLiteral("LISA"));
        variable(extra, "LISA_KUUP", "Lisa", 3);
        row(extra, "LISARIDA", "2000", true);
        desc.Groups.Insert(extra, -1);
    }
    desc.Header.KandeKuupVar = QStringLiteral("KUUP");
    return desc.SaveToBytes();
}

inline void LoadInto(TfmContDesc &form, const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    form.ReadFromStream(buffer);
}

inline QStringList Lines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// A click on a line, as the mouse gives it.
inline void ClickLine(QListWidget *list, int line)
{
    list->scrollToItem(list->item(line));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(line)).center());
}

} // namespace postingeditor_test
