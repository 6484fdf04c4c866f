#pragma once

// What the roads through the cash document window share: a new document of
// a demo cash kind from Norvic's menus and typing into its head.

#include "tests/support/road/road.h"
#include "warehouse/documents/rdokwindow.h"

namespace rdokroad
{

// A new document of the kind from "Dokumendid → Kassadokument → Uus".
inline TfmRDokMDI *newCashDocument(road::Norvic &norvic, const QString &kind)
{
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Kassadokument"), QStringLiteral("Uus"),
        QStringLiteral("Kassaorderid"), kind });
    road::settle(50);
    return qobject_cast<TfmRDokMDI *>(norvic.activeWindow());
}

inline TfmRDokMDI *newReceipt(road::Norvic &norvic)
{
    return newCashDocument(norvic, QStringLiteral("Kassa sissetulek"));
}

inline TfmRDokMDI *newPayment(road::Norvic &norvic)
{
    return newCashDocument(norvic, QString::fromUtf8("Kassa väljaminek"));
}

// Types the text into the edit under the label and leaves it with Tab.
inline void typeInto(TfmRDokMDI &window, const QString &label, const QString &text)
{
    road::clickInto(window, label);
    road::type(text);
    road::press(Qt::Key_Tab);
    road::settle(20);
}

inline QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

} // namespace rdokroad
