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
    QString t = text;
    t.remove(QLatin1Char(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
    return t.toDouble();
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

} // namespace ldokroad
