#pragma once

#include "common/masterdata/vatrates.h"
#include "common/shell/listbaas.h"
#include "platform/db/dataset.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStringList>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace vatcountriestest
{

// Company VC on chart EE whose own country is Latvia. The common database
// holds five countries and the general VAT rates; the company has copies of
// some of them, one under another name, one of a country the register does
// not know. Each test starts from these rates again. Sub-account 5 exists
// under a person account (group 7) and under a partner account (group 1).
class VatCountries : public companytest::MasterDataSuite<VatCountries>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        for (const char *row : { "'2560', 'Töötajad', 7", "'2110', 'Ostjad', 1" })
            seed << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        for (const char *row : { "'2560', 5, 'Mari Maasikas'", "'2110', 5, 'Ostja OÜ'" })
            seed << QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES (%1)")
                        .arg(QString::fromUtf8(row));
        addCompany({ QStringLiteral("VC"), QStringLiteral("vc.fdb"),
            QStringLiteral("KPLAAN_ID = 'EE', RIIGI_KOOD = 'LV'"), {}, seed });
        for (const char *row : { "'EE', 'Eesti', 'Estonia', 1, 1, 1, 'EST', '233'",
                 "'FI', 'Soome', 'Finland', 1, 1, 1, 'FIN', '246'",
                 "'LV', 'Läti', 'Latvia', 1, 1, 1, 'LVA', '428'",
                 "'NO', 'Norra', 'Norway', 0, 1, 0, 'NOR', '578'",
                 "'DE', 'Saksamaa', 'Germany', 1, 1, 1, 'DEU', '276'" })
            commonSql(
                QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, RIIGI_NIMI_ENG, ON_EU, ON_SEPA, "
                               "ON_IBAN, RIIGI_ISO_KOOD_3, RIIGI_ISO_NUMBER_3) VALUES (%1)")
                    .arg(QString::fromUtf8(row)));
        for (const char *row :
            { "1, 'KM22', 22, 'Käibemaks 22%', 1, 'EE', 0", "2, 'KM9', 9, 'Käibemaks 9%', 0, 'EE', 0",
                "3, 'KM0', 0, 'Käibemaks 0%', 0, 'EE', 0", "4, 'MV', 0, 'Maksuvaba', 0, 'EE', 1",
                "10, 'FI24', 24, 'Soome 24%', 1, 'FI', 0", "11, 'FI14', 14, 'Soome 14%', 0, 'FI', 0",
                "30, 'FI10', 10, 'Soome 10%', 1, 'FI', 0", "20, 'LV21', 21, 'Läti 21%', 1, 'LV', 0" })
            commonSql(rateInsert() + QString::fromUtf8(row) + QLatin1Char(')'));
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        companySql(QStringLiteral("DELETE FROM KM_MAARAD"));
        for (const char *row :
            { "1, 'KM22', 22, 'Käibemaks 22%', 1, 'EE', 0", "2, 'KM9', 9, 'Vana üheksa', 0, 'EE', 0",
                "4, 'MV', 0, 'Maksuvaba', 0, 'EE', 1", "10, 'FI24', 24, 'Soome 24%', 0, 'FI', 0",
                "11, 'FI14', 14, 'Soome neliteist', 1, 'FI', 0", "20, 'LV21', 21, 'Läti 21%', 0, 'LV', 0",
                "21, 'LV12', 12, 'Läti 12%', 0, 'LV', 0", "40, 'ZZ5', 5, 'Kaugel', 0, 'QQ', 0" })
            companySql(rateInsert() + QString::fromUtf8(row) + QLatin1Char(')'));
        md->Vat->LoadVatRates();
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }

    static QString rateInsert()
    {
        return QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, NIMI, KASUTA_VAIKIMISI, RIIGI_KOOD, "
                              "KM_LIIK) VALUES (");
    }

    // The grid's rows, the given fields of each joined by ":".
    static QStringList shown(const db::DataSet *rows, std::initializer_list<const char *> fields)
    {
        QStringList out;
        if (!rows || !rows->Active()) return out;
        auto *ds = const_cast<db::DataSet *>(rows);
        ds->FetchAll();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            QStringList cells;
            for (const char *f : fields)
                cells << ds->textAt(r, ds->FieldByName(QLatin1String(f))->Index()).trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
    // The grid's visible columns as the user sees them, left to right: their
    // titles, or with row 0 or more the cells of that row.
    static QStringList gridColumns(const QTableView &grid, int row = -1)
    {
        QStringList out;
        const QHeaderView *header = grid.horizontalHeader();
        for (int v = 0; v < header->count(); ++v) {
            const int c = header->logicalIndex(v);
            if (header->isSectionHidden(c)) continue;
            out << (row < 0 ? grid.model()->headerData(c, Qt::Horizontal).toString()
                            : grid.model()->index(row, c).data().toString());
        }
        return out;
    }
    QStringList committed(const QString &sql) const
    {
        QStringList out;
        for (const QVariantList &row : rows(sql)) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString().trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }

    ui::ScriptedScope boxes;
};

} // namespace vatcountriestest
