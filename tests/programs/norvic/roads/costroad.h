#pragma once

// What the roads through the purchase, sales and internal kinds share: a
// stocked article of the road's own, a document of a kind typed from the
// menus and confirmed, and what the books then hold of it.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/shell/dbcontrols.h"

#include <QTableView>
#include <gtest/gtest.h>

namespace costroad
{

// A stocked article taxed at the standard rate, as another user would have
// entered it.
inline void newArticle(const QString &code)
{
    road::companySql(QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('%1', "
                                    "'Proovikaup %1', 'tk', 1)")
                         .arg(code));
    road::companySql(QStringLiteral("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, "
                                    "ART_KM_ALATES_KUUP) VALUES (NEXT VALUE FOR GEN_ART_KM_MAARAD_ID, '%1', "
                                    "'24', DATE '2025-07-01')")
                         .arg(code));
}

struct Row {
    QString article;
    QString quantity;
    QString price; // empty: the price the kind gives
};

struct Head {
    QString partner; // the partner's code, empty for none
    QString destination; // the warehouse the goods go to, by name; empty: the kind's own
};

// A new document of the kind from the menus, its head and rows typed; not
// yet confirmed.
inline TfmLDokMDI *typeDocument(
    road::Norvic &norvic, const QString &group, const QString &kind, const Head &head, const QList<Row> &rows)
{
    TfmLDokMDI *window = ldokroad::newDocument(norvic, group, kind);
    if (!window) return nullptr;
    if (!head.partner.isEmpty()) {
        road::clickInto(*window, QStringLiteral("Partner"));
        road::type(head.partner);
        road::press(Qt::Key_Tab);
        road::settle(20);
    }
    if (!head.destination.isEmpty()) {
        road::clickInto(*window, QStringLiteral("Sihtladu"));
        road::type(head.destination);
        road::press(Qt::Key_Tab);
        road::settle(20);
    }
    QTableView &grid = *window->grRead;
    for (int i = 0; i < rows.size(); ++i) {
        const Row &r = rows[i];
        grid.setFocus();
        road::press(Qt::Key_Insert);
        road::typeCell(grid, i, ldokroad::columnCaption(grid, "ART_ID"), r.article, Qt::Key_Tab);
        road::typeCell(grid, i, ldokroad::columnCaption(grid, "KOGUS"), r.quantity,
            r.price.isEmpty() ? Qt::Key_Return : Qt::Key_Tab);
        if (!r.price.isEmpty())
            road::typeCell(grid, i, ldokroad::columnCaption(grid, "HIND_VAL"), r.price, Qt::Key_Return);
        road::settle(20);
    }
    return window;
}

// A total of the window's totals panel as shown, -1 when it shows none.
inline double shownTotal(TfmLDokMDI &window, const char *name)
{
    for (const TfmLDokMDI::TTotalRow &row : window.TotalRows())
        if (row.BaseName == QLatin1String(name)) return ldokroad::amount(row.Base->text());
    return -1;
}

inline QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The article's stock in the warehouse as the confirmed documents leave it.
inline double stock(road::Norvic &norvic, const QString &article, int warehouse)
{
    const auto rows = norvic.companyRows(
        QStringLiteral("SELECT COALESCE(SUM(IIF(SIHT_LADU = %2, KOGUS, 0) - IIF(LAHTE_LADU = %2, KOGUS, 0)), "
                       "0) FROM L_DOK_READ WHERE ART_ID = '%1' AND STATE = 0 AND MUUDAB_LADU = 1")
            .arg(article)
            .arg(warehouse));
    return rows.value(0).value(0).toDouble();
}

// The document's entry, a row "account D amount" or "account K amount" each,
// in the order of the accounts; the partner's sub-account after a slash.
inline QStringList entryRows(road::Norvic &norvic, int headId)
{
    QStringList out;
    for (const QVariantList &r : norvic.companyRows(QStringLiteral(
             "SELECT TRIM(R.KONTO_NR), R.ALLKONTO_NR, COALESCE(R.D_SUM, 0), COALESCE(R.K_SUM, 0) "
             "FROM KANDE_READ R JOIN L_DOK_HEAD L ON L.KANDE_HEAD_ID = R.HEAD_ID "
             "WHERE L.L_DOK_HEAD_ID = %1 ORDER BY 1, 3 DESC, 4")
                                                        .arg(headId))) {
        const double d = r[2].toDouble(), k = r[3].toDouble();
        out << r[0].toString() + (r[1].isNull() ? QString() : QStringLiteral("/sub")) + QLatin1Char(' ')
                + (d != 0 ? QStringLiteral("D ") + QString::number(d, 'f', 2)
                          : QStringLiteral("K ") + QString::number(k, 'f', 2));
    }
    return out;
}

inline int partnerId(road::Norvic &norvic, const QString &code)
{
    return norvic.companyRows(QStringLiteral("SELECT PART_ID FROM PARTNER WHERE KOOD = '%1'").arg(code))
        .value(0)
        .value(0)
        .toInt();
}

} // namespace costroad
