#pragma once

// What the roads through the cash document window share: a new document of
// a demo cash kind from Norvic's menus and typing into its head.

#include "tests/support/road/road.h"
#include "warehouse/documents/rdokwindow.h"

#include "common/dbcore/maindata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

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

// The cash documents a road makes and their journal entries (origin 41),
// removed when the road ends, so that the roads after it find the demo as
// it was: its maintenance road counts every version that is not valid.
class TMadeCashDocs
{
public:
    explicit TMadeCashDocs(road::Norvic &norvic)
    {
        m_rdok = norvic.companyRows(QStringLiteral("SELECT COALESCE(MAX(R_DOK_HEAD_ID), 0) FROM R_DOK"))
                     .value(0)
                     .value(0)
                     .toInt();
        m_kanne = norvic.companyRows(QStringLiteral("SELECT COALESCE(MAX(HEAD_ID), 0) FROM KANDE_HEAD"))
                      .value(0)
                      .value(0)
                      .toInt();
    }
    ~TMadeCashDocs()
    {
        if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        try {
            db::Transaction t(&dmTolvarMainData->dbFirma);
            t.StartTransaction();
            db::SqlStatement s(&t);
            const QString made
                = QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD WHERE HEAD_ID > %1 AND PARITOLU = 41")
                      .arg(m_kanne);
            for (const QString &sql :
                { QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID IN (%1)").arg(made),
                    QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID > %1 AND PARITOLU = 41")
                        .arg(m_kanne),
                    QStringLiteral("DELETE FROM R_DOK WHERE R_DOK_HEAD_ID > %1").arg(m_rdok) }) {
                s.setSQL(sql);
                s.ExecQuery();
                s.Close();
            }
            t.Commit();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the road's cash documents stay: " << e.what();
        }
    }

private:
    int m_rdok = 0, m_kanne = 0;
};

inline QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

} // namespace rdokroad
