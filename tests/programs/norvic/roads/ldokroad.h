#pragma once

// What the roads through the warehouse document window share: a new
// document from Norvic's menus, the captions of its rows grid, the amounts
// it shows and the head values it holds.

#include "tests/support/road/road.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "platform/db/field.h"

#include <QTableView>

namespace ldokroad
{

// A new document of the kind from "Dokumendid → Laodokument → Uus".
inline TfmLDokMDI *newDocument(road::Norvic &norvic, const QString &group, const QString &kind)
{
    norvic.menu(
        { QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"), group, kind });
    road::settle(50);
    return qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
}

inline TfmLDokMDI *newSale(road::Norvic &norvic)
{
    return newDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müük"));
}

// The caption of the grid's column that shows the field, empty when none.
inline QString columnCaption(QTableView &grid, const char *field)
{
    auto *model = qobject_cast<warehouse::TDocGridModel *>(grid.model());
    if (!model) return QString();
    for (const warehouse::TDocGridColumn &c : model->columns())
        if (c.FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) return c.Title;
    return QString();
}

// An amount as the window shows it, its thousands apart and a decimal comma.
inline double amount(const QString &text)
{
    return road::shownAmount(text);
}

inline QString headText(TfmLDokMDI &window, const char *field)
{
    const db::Field *f = window.Desktop()->quLDokHead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsString().trimmed() : QString();
}

inline int headInt(TfmLDokMDI &window, const char *field)
{
    const db::Field *f = window.Desktop()->quLDokHead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// The newest warehouse document's id, taken before a road makes its own.
inline int lastDocumentId(road::Norvic &norvic)
{
    return norvic.companyRows(QStringLiteral("SELECT COALESCE(MAX(L_DOK_HEAD_ID), 0) FROM L_DOK_HEAD"))
        .value(0)
        .value(0)
        .toInt();
}

// Takes away the warehouse documents made after the id, their rows and
// logs going with their heads, and the entries they posted; raises what
// the database raises.
inline void removeDocumentsAfter(road::Norvic &norvic, int head)
{
    QStringList entries;
    for (const QVariantList &row :
        norvic.companyRows(QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID > %1 AND "
                                          "KANDE_HEAD_ID IS NOT NULL")
                               .arg(head)))
        entries << QString::number(row.value(0).toInt());
    road::companySql(QStringLiteral("DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID > %1").arg(head));
    if (entries.isEmpty()) return;
    const QString list = entries.join(QLatin1Char(','));
    road::companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID IN (%1)").arg(list));
    road::companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID IN (%1)").arg(list));
}

} // namespace ldokroad
