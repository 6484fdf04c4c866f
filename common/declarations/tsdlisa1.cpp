// Annex 1 of the income and social tax return: per person sub-account and
// income kind, the month's payments with their taxes and tax bases. The
// accounts of each income kind come from the report type's own annex rows
// and from the payroll program's TSD settings of its pay kinds, merged into
// one filter per column.

#include "common/declarations/tsdaru.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/conversions.h"
#include "platform/db/columns.h"

#include <QScopeGuard>
#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace
{

// The fourteen amount columns of an income kind, in the order of their cell
// codes: the filter column of the merged settings, the amount kind and the
// field of the annex they fill.
struct Lisa1Column {
    const char *filter;
    int amountKind;
    const char *field;
};
constexpr Lisa1Column kLisa1Columns[] = {
    { "FORMULA_STRING", 1, "Summa" },
    { "SOTSMAKS_ALUNE_FORMULA", 1, "Smvm" },
    { "SOTSMAKS_FORMULA", 3, "Sm" },
    { "KOGUM_PENS_FORMULA", 3, "Kp" },
    { "TOOTUS_K_ISIK_ALUNE_FORMULA", 1, "Tkvm" },
    { "TOOTUS_K_ISIK_FORMULA", 3, "Tk" },
    { "TOOTUS_K_FIR_FORMULA", 3, "Ttk" },
    { "MVT_FORMULA", 0, "MvtSumma" },
    { "TULUMAKS_FORMULA", 3, "Tm" },
    { "SOTSMAKS_TVP_VAH_FORMULA", 1, "TvpVah" },
    { "SOTSMAKS_KUUM_VAH_FORMULA", 2, "KuumVah" },
    { "SOTSMAKS_KUUM_SUUR_FORMULA", 1, "KuumSuur" },
    { "TULUMAKS_ALUNE_FORMULA", 1, "Tmvm" },
    { "TAIENDAV_MVT_FORMULA", 0, "MvtSumma2" },
};
constexpr int kPayments = 0, kTaxFree = 7, kExtraTaxFree = 13;
// The tax bases that, when booked on the payment accounts themselves, are
// the payments and need no query of their own.
constexpr int kBases[] = { 1, 4, 12 };

// The tax kinds whose accounts a pay kind's TSD settings name.
constexpr struct {
    const char *alias;
    const char *param;
    const char *code;
} kTaxKinds[] = {
    { "SM", "ML_KOOD_SOTSMAKS", "0005" },
    { "TM", "ML_KOOD_TULUMAKS", "0001" },
    { "KP", "ML_KOOD_KOGUM_PENS", "0004" },
    { "TKI", "ML_KOOD_TOOTUS_K_ISIK", "0003" },
    { "TKF", "ML_KOOD_TOOTUS_K_FIR", "0009" },
};

// The tax kinds whose presence on a pay kind the merged settings list.
constexpr struct {
    const char *column;
    const char *alias;
} kFlags[] = {
    { "ON_SOTSMAKS", "SM" },
    { "ON_TULUMAKS", "TM" },
    { "ON_KOGUM_PENS", "KP" },
    { "ON_TOOTUS_K_ISIK", "TKI" },
};

// One select over the pay kinds' TSD settings; suffix picks the variant of
// the liability account ("", "_TM_V" or "_SMD_V") that the pay was booked
// under. Each pay kind and tax kind gives one row, so that the grouping
// above lists each account once.
QString payKindSelect(const QString &suffix)
{
    const auto account
        = [](const QString &column) { return QStringLiteral("NULLIF(TRIM(%1), '')").arg(column); };
    const QString pay = account(QStringLiteral("S.TTLS_VOLAKONTO") + suffix);
    const auto payWhen = [&](const char *alias) {
        return QStringLiteral("CASE WHEN %1.ML_KOOD IS NOT NULL THEN %2 END").arg(QLatin1String(alias), pay);
    };
    const auto taxAccount = [&](const char *alias) {
        return account(QLatin1String(alias) + QStringLiteral(".TTL_TSD_ML_KONTO") + suffix);
    };
    const auto hasTax = [](const char *alias) {
        return QStringLiteral("CAST(CASE WHEN %1.ML_KOOD IS NULL THEN 0 ELSE 1 END AS VARCHAR(1))")
            .arg(QLatin1String(alias));
    };
    // The three social-tax difference columns have no pay-kind settings.
    const std::map<QString, QString> filters {
        { QStringLiteral("FORMULA_STRING"), pay },
        { QStringLiteral("MVT_FORMULA"), account(QStringLiteral("T.TMV_MIN_KONTO") + suffix) },
        { QStringLiteral("SOTSMAKS_FORMULA"), taxAccount("SM") },
        { QStringLiteral("TULUMAKS_FORMULA"), taxAccount("TM") },
        { QStringLiteral("KOGUM_PENS_FORMULA"), taxAccount("KP") },
        { QStringLiteral("TOOTUS_K_ISIK_FORMULA"), taxAccount("TKI") },
        { QStringLiteral("TOOTUS_K_FIR_FORMULA"), taxAccount("TKF") },
        { QStringLiteral("SOTSMAKS_ALUNE_FORMULA"), payWhen("SM") },
        { QStringLiteral("TOOTUS_K_ISIK_ALUNE_FORMULA"), payWhen("TKI") },
        { QStringLiteral("TULUMAKS_ALUNE_FORMULA"), payWhen("TM") },
        { QStringLiteral("TAIENDAV_MVT_FORMULA"),
            account(QStringLiteral("T.TAIENDAV_TMV_MIN_KONTO") + suffix) },
    };
    // A union pairs its columns by position: the same order as the annex rows.
    QStringList columns { QStringLiteral("TRIM(T.TSD_ARU_VALJAMAKSE_LIIK%1)").arg(suffix) };
    for (const Lisa1Column &column : kLisa1Columns) {
        const auto it = filters.find(QLatin1String(column.filter));
        columns << (it == filters.end() ? QStringLiteral("NULL") : it->second);
    }
    columns << QStringLiteral(
        "CAST(CASE WHEN T.TAIENDAV_TMV_MIN_LIIK > 0 THEN T.TAIENDAV_TMV_MIN_LIIK END AS VARCHAR(10))");
    for (const auto &flag : kFlags)
        columns << hasTax(flag.alias);
    QString sql = QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "));
    sql += QStringLiteral("\n  FROM TOOTASU_LIIGID_TSD T");
    for (const auto &tax : kTaxKinds)
        sql += QStringLiteral(
            "\n  LEFT JOIN TTL_TSD_ML %1 ON %1.TOOTASU_LIIGID_TSD_KOOD = T.TOOTASU_LIIGID_TSD_KOOD"
            " AND %1.ML_KOOD = :%2")
                   .arg(QLatin1String(tax.alias), QLatin1String(tax.param));
    sql += QStringLiteral(
        "\n  LEFT JOIN TOOTASU_LIIGID_SISE S ON S.TOOTASU_LIIGID_TSD_KOOD = T.TOOTASU_LIIGID_TSD_KOOD"
        "\n  WHERE T.RIIGI_KOOD = 'EE' AND T.TSD_ARU_VALJAMAKSE_LIIK%1 IS NOT NULL")
               .arg(suffix);
    return sql;
}

// The filters of every income kind, the report type's annex rows and the
// three variants of the pay kinds' settings together. Equal sets of accounts
// give equal texts (the distinct lists come sorted), which the payment and
// base filters are compared by.
QString lisa1KontodSql()
{
    QStringList outer { QStringLiteral("TULULIIK_KOOD") };
    for (const Lisa1Column &column : kLisa1Columns)
        outer << QStringLiteral("CAST(LIST(DISTINCT %1, ';') AS VARCHAR(500)) AS %1")
                     .arg(QLatin1String(column.filter));
    outer << QStringLiteral(
        "CAST(LIST(DISTINCT TAIENDAV_TMV_MIN_LIIK, ';') AS VARCHAR(10)) AS TAIENDAV_TMV_MIN_LIIK");
    for (const auto &flag : kFlags)
        outer << QStringLiteral("CAST(LIST(DISTINCT %1, ';') AS VARCHAR(30)) AS %1")
                     .arg(QLatin1String(flag.column));

    QStringList annex { QStringLiteral("TRIM(K.TULULIIK_KOOD) AS TULULIIK_KOOD") };
    for (const Lisa1Column &column : kLisa1Columns)
        annex << QStringLiteral("NULLIF(TRIM(K.%1), '') AS %1").arg(QLatin1String(column.filter));
    annex << QStringLiteral("CAST(CASE WHEN K.TAIENDAV_TMV_MIN_LIIK > 0 THEN K.TAIENDAV_TMV_MIN_LIIK END AS "
                            "VARCHAR(10)) AS TAIENDAV_TMV_MIN_LIIK");
    for (const auto &flag : kFlags)
        annex << QStringLiteral("CAST(NULL AS VARCHAR(1)) AS %1").arg(QLatin1String(flag.column));

    return QStringLiteral("SELECT ") + outer.join(QStringLiteral(",\n  "))
        + QStringLiteral("\nFROM (\n  SELECT ") + annex.join(QStringLiteral(", "))
        + QStringLiteral("\n  FROM TSD_L1_KOOD K WHERE K.TSD_ARU_TYYP_ID = :TSD_ARU_TYYP_ID")
        + QStringLiteral("\n  UNION ALL\n  ") + payKindSelect(QString()) + QStringLiteral("\n  UNION ALL\n  ")
        + payKindSelect(QStringLiteral("_TM_V")) + QStringLiteral("\n  UNION ALL\n  ")
        + payKindSelect(QStringLiteral("_SMD_V"))
        + QStringLiteral("\n) L\nGROUP BY TULULIIK_KOOD\nORDER BY TULULIIK_KOOD");
}

const QString kOtsiIsikSql
    = QStringLiteral("SELECT FIRST 1 EESNIMI, PERENIMI, ISIKUKOOD, OSALISE_TOOAJA_MAAR, "
                     "A1_E101_TOEND_RIIGI_KOOD, RIIGI_KOOD,\n"
                     "  ISIKUKOOD_FIR_RIIK, ON_RESIDENT\n"
                     "FROM ISIKU_KAARDID WHERE I_K_ID = :I_K_ID AND MUUDAT_JOUST_ALATES <= :PER_LOPP\n"
                     "ORDER BY VERSIOON DESC");

// The code of the additional tax-free income by its kind; several kinds
// merged into one income kind cannot be told apart.
QString extraTaxFreeCode(const QString &kind)
{
    if (kind.isEmpty()) return QStringLiteral("?");
    bool whole = false;
    const int n = kind.toInt(&whole);
    if (!whole) return QStringLiteral("?");
    switch (n) {
    case 0:
        return QStringLiteral("?");
    case 1:
        return QStringLiteral("630");
    case 2:
        return QStringLiteral("640");
    case 3:
        return QStringLiteral("620");
    default:
        return QString();
    }
}

void addAmount(db::DataSet &table, const char *field, double amount)
{
    db::Field *f = table.FieldByName(QLatin1String(field));
    f->setAsFloat(f->IsNull() ? amount : f->AsFloat() + amount);
}

} // namespace

bool TdmTsdAru::CalcLisa1(const QDate &start, const QDate &end)
{
    tamLisa1.Close();
    tamLisa1.setSortFields(QString());
    tamLisa1.CreateDataSet();
    for (int i = 0; i < tamLisa1.FieldCount(); ++i)
        if (tamLisa1.Fields(i)->DataType() == db::FieldType::Float)
            tamLisa1.Fields(i)->DisplayFormat = QStringLiteral("#,##0.00");
    tamLisa1.FieldByName(QStringLiteral("RiikKood"))->DisplayLabel = QStringLiteral("A1_RiikKood");

    if (quLisa1Kontod.sqlText().isEmpty()) quLisa1Kontod.setSQL(lisa1KontodSql());
    quLisa1Kontod.Close();
    quLisa1Kontod.ParamByName(QStringLiteral("TSD_ARU_TYYP_ID")).setAsInteger(AruTyypId);
    for (const auto &tax : kTaxKinds)
        quLisa1Kontod.ParamByName(QLatin1String(tax.param)).setAsString(QLatin1String(tax.code));
    quLisa1Kontod.Open();
    // The columns read as wide as the descriptions that the user edits.
    const db::DataSet &descriptions = dm.TaxRegisters->quTsdLisa1;
    for (int i = 0; i < quLisa1Kontod.FieldCount(); ++i) {
        db::Field *field = quLisa1Kontod.Fields(i);
        if (const db::Field *desc = descriptions.FindField(field->FieldName()))
            field->DisplayWidth = desc->DisplayWidth ? desc->DisplayWidth : desc->Size();
    }

    // A person's data are looked up once, however many income kinds pay
    // them; a failed lookup is reported once too.
    struct Person {
        QString code, name, country;
        double partTimeRate = 0;
    };
    std::map<int, Person> persons;
    bool personsFound = true;

    for (; !quLisa1Kontod.Eof(); quLisa1Kontod.Next()) {
        const QString incomeKind
            = quLisa1Kontod.FieldByName(QStringLiteral("TULULIIK_KOOD"))->AsString().trimmed();
        QString filters[std::size(kLisa1Columns)];
        for (size_t i = 0; i < std::size(kLisa1Columns); ++i)
            filters[i]
                = quLisa1Kontod.FieldByName(QLatin1String(kLisa1Columns[i].filter))->AsString().trimmed();
        std::vector<int> basesOfPayments;
        for (int base : kBases)
            if (filters[base] == filters[kPayments]) basesOfPayments.push_back(base);
        const QString extraTaxFree = extraTaxFreeCode(
            quLisa1Kontod.FieldByName(QStringLiteral("TAIENDAV_TMV_MIN_LIIK"))->AsString().trimmed());

        ClearCellSql();
        QStringList queries;
        for (int i = 0; i < int(std::size(kLisa1Columns)); ++i) {
            if (filters[i].isEmpty() || std::ranges::find(basesOfPayments, i) != basesOfPayments.end())
                continue;
            const QString sql = BuildCellSql(filters[i], i, QString(), false, false, false, 2,
                kLisa1Columns[i].amountKind, incomeKind, true, 1, true, end, start);
            if (!sql.isEmpty()) queries << sql;
        }
        if (queries.isEmpty()) continue;

        bool started = false;
        int lastSubAccount = 0;
        QString lastKind;
        RunCells(queries, QStringLiteral("ORDER BY 1, 3"), [&](db::SqlStatement &row) {
            const int subAccount = row.AsInteger(QStringLiteral("ALLKONTO_NR"));
            const QString kind = row.AsString(QStringLiteral("LIIK")).trimmed();
            if (!started || subAccount != lastSubAccount || kind != lastKind) {
                started = true;
                lastSubAccount = subAccount;
                lastKind = kind;
                auto known = persons.find(subAccount);
                if (known == persons.end()) {
                    Person p;
                    QString error;
                    const int personId
                        = row.IsNull(QStringLiteral("I_K_ID")) ? 0 : row.AsInteger(QStringLiteral("I_K_ID"));
                    if (!FindPerson(
                            subAccount, personId, end, p.partTimeRate, p.country, error, p.name, p.code)) {
                        Errors << QStringLiteral("* ") + error;
                        personsFound = false;
                    }
                    known = persons.emplace(subAccount, p).first;
                }
                const Person &p = known->second;
                tamLisa1.Append();
                tamLisa1.FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsInteger(subAccount);
                if (!p.code.isEmpty()) tamLisa1.FieldByName(QStringLiteral("Kood"))->setAsString(p.code);
                if (!p.name.isEmpty()) tamLisa1.FieldByName(QStringLiteral("Nimi"))->setAsString(p.name);
                tamLisa1.FieldByName(QStringLiteral("ValiKood"))->setAsString(incomeKind);
                if (p.partTimeRate > 0)
                    tamLisa1.FieldByName(QStringLiteral("OtMaar"))->setAsFloat(p.partTimeRate);
                if (!p.country.isEmpty())
                    tamLisa1.FieldByName(QStringLiteral("RiikKood"))->setAsString(p.country);
            } else {
                tamLisa1.Edit();
            }
            const int column = row.AsInteger(QStringLiteral("SUMMA_ID"));
            const double amount = RoundTo(row.AsFloat(QStringLiteral("SUMMA")), RoundingStep);
            if (column >= 0 && column < int(std::size(kLisa1Columns)))
                addAmount(tamLisa1, kLisa1Columns[column].field, amount);
            if (column == kPayments)
                for (int base : basesOfPayments)
                    addAmount(tamLisa1, kLisa1Columns[base].field, amount);
            if (column == kTaxFree)
                tamLisa1.FieldByName(QStringLiteral("TuliKood"))->setAsString(QStringLiteral("610"));
            if (column == kExtraTaxFree)
                tamLisa1.FieldByName(QStringLiteral("TuliKood2"))->setAsString(extraTaxFree);
            tamLisa1.Post();
        });
    }
    quLisa1Kontod.Close();

    tamLisa1.setSortFields(QStringLiteral("Kood"));
    tamLisa1.First();
    const auto &review = TsdAruDialogs().Review;
    const bool confirmed
        = review && review(tamLisa1, Title + QStringLiteral(": Lisa 1"), QStringLiteral("TSD_TABEL"));
    return personsFound && confirmed;
}

bool TdmTsdAru::FindPerson(int subAccount, int personCardId, const QDate &periodEnd, double &partTimeRate,
    QString &a1Country, QString &error, QString &name, QString &personalCode)
{
    partTimeRate = 0;
    a1Country.clear();
    error.clear();
    name.clear();
    personalCode.clear();
    if (personCardId <= 0) {
        error = QStringLiteral("Allkonto nr '%1' ei ole isikukaardiga seotud").arg(subAccount);
        return false;
    }
    if (sqlOtsiIsik.SQL().isEmpty()) sqlOtsiIsik.setSQL(kOtsiIsikSql);
    trAru.ensureStarted();
    sqlOtsiIsik.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(personCardId);
    sqlOtsiIsik.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(periodEnd);
    sqlOtsiIsik.ExecQuery();
    const auto closeStatement = qScopeGuard([this] { sqlOtsiIsik.Close(); });
    const QString ids = QStringLiteral("(isiku id=%1, allkonto nr=%2)").arg(personCardId).arg(subAccount);
    if (sqlOtsiIsik.Eof()) {
        error = QStringLiteral("Ei leia kehtivat isikukaardi versiooni ") + ids;
        return false;
    }
    name = sqlOtsiIsik.AsString(QStringLiteral("EESNIMI")).trimmed() + QLatin1Char(' ')
        + sqlOtsiIsik.AsString(QStringLiteral("PERENIMI")).trimmed();
    personalCode = sqlOtsiIsik.AsString(QStringLiteral("ISIKUKOOD")).trimmed();
    a1Country = sqlOtsiIsik.AsString(QStringLiteral("A1_E101_TOEND_RIIGI_KOOD"));
    partTimeRate = sqlOtsiIsik.AsFloat(QStringLiteral("OSALISE_TOOAJA_MAAR"));
    if (personalCode.isEmpty()) {
        error = QStringLiteral("Isikul '%1' puudub isikukood ").arg(name) + ids;
        return false;
    }
    return true;
}

bool TdmTsdAru::Lisa1RowHasAmounts()
{
    for (const char *field : { "Summa", "Smvm", "TvpVah", "KuumVah", "KuumSuur", "Sm", "Kp", "Tkvm", "Tk",
             "Ttk", "MvtSumma", "MvtSumma2", "Tm" })
        if (db::col::number(tamLisa1, field) != 0) return true;
    return false;
}

bool TdmTsdAru::Lisa1HasAmounts()
{
    if (!tamLisa1.Active() || tamLisa1.IsEmpty()) return false;
    // The review grid may still show the table: it keeps its row.
    const int current = tamLisa1.RecNo();
    tamLisa1.DisableControls();
    const auto restore = qScopeGuard([&] {
        tamLisa1.setRecNo(current);
        tamLisa1.EnableControls();
    });
    for (tamLisa1.First(); !tamLisa1.Eof(); tamLisa1.Next())
        if (Lisa1RowHasAmounts()) return true;
    return false;
}
