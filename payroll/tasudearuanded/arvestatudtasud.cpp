/*
 * Reports calculated pay on three linked levels: periods by currency, the persons or cards of a
 * period, and the pay kinds of a person. BuildArvestatudTasudSql turns the parameter record into
 * three statements, the values to bind and the titles of the extra columns; it queries the company
 * database on the way, because the cross-tab's columns depend on the data. The form sets these
 * statements on its queries, and the master links feed the current row of one level to the next as
 * parameters. Opening a level titles its columns and opens the level below. ShowArvestatudTasudAru
 * runs the whole course, from the parameter dialog to the finished window.
 */
#include "payroll/tasudearuanded/arvestatudtasud.h"

#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/txtexport.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

const QString ArvRn = QStringLiteral("\r\n");
const QString ArvRahaFormaat = QStringLiteral("#,##0.00");
// Quantities show up to four decimals and no empty ones: 7.5 stays 7.5, where the money format
// gives 7.50.
const QString ArvKogusFormaat = QStringLiteral("#,##0.####");
// Stands right after WHERE in the card statements, so it has no AND of its own and the conditions
// after it can begin with AND. The space at the end is needed, as other text follows directly.
const QString ArvOlek = QStringLiteral("PALGA_AK_HEAD.STATE IN (0, 4) ");

// The period filter as the record holds it: the free text while the
// report's first run lasts, else the chosen period's number.
QString arvPerioodiTekst(const TPalgaPerArvutParams &params)
{
    if (params.freeTextMode) return params.periodFilterText.trimmed();
    // A number of 0 or less means no chosen period, and the empty text then leaves the period
    // condition out altogether.
    return params.periodId > 0 ? QString::number(params.periodId) : QString();
}

// Turns the period text into a condition on the given field. An empty answer means no condition,
// and the caller must test for it before writing AND.
QString arvPerioodiTingimus(const QString &text, const QString &field)
{
    if (text.isEmpty()) return QString();
    // The brackets keep the condition whole among the ANDs around it, even if the filter text
    // gives alternatives joined by OR.
    const QString condition = FilterTextToSQL(text, field, false, fvkInteger);
    return condition.isEmpty() ? QString() : QLatin1Char('(') + condition + QLatin1Char(')');
}

// One work unit column to be: the group's name as first spelled, and the unit codes summed in it,
// without repeats.
struct TArvTooyhikuGrupp {
    QString nimi;
    QStringList koodid;
};

// The report groups of the work units done in the periods by the persons,
// in the order they first appear; a unit whose group text names several
// groups ("A;B") belongs to each of them.
QList<TArvTooyhikuGrupp> arvTooyhikuGrupid(
    const TPalgaPerArvutParams &params, db::Transaction &company, const QString &perioodiTingimus)
{
    QString sql = QStringLiteral("SELECT DISTINCT TOO_YHIKUD.TOO_YHIK_ARU_GR_ID, TOO_YHIKUD.TOO_YHIK_KOOD "
                                 "FROM TEHTUD_TOOYHIKUID TTY JOIN TOO_YHIKUD ON "
                                 "TOO_YHIKUD.TOO_YHIK_KOOD=TTY.TOO_YHIK_KOOD ")
        + BuildIsikParamsJoin(params, QStringLiteral("TTY"))
        + QStringLiteral(" WHERE TOO_YHIKUD.TOO_YHIK_ARU_GR_ID<>''");
    // The conditions after this can begin with AND because the WHERE already holds the test for an
    // empty group, which drops units with a NULL group as well.
    if (!perioodiTingimus.isEmpty()) sql += ArvRn + QStringLiteral("AND ") + perioodiTingimus;
    // The AND is handed over as a prefix, so nothing is written here in front of the persons'
    // condition.
    sql += ArvRn + BuildIsikParamsWhere(params, QStringLiteral("TTY"), QStringLiteral(" AND "));
    sql += ArvRn + QStringLiteral("ORDER BY 1, 2");

    QList<TArvTooyhikuGrupp> grupid;
    db::SqlStatement s(&company);
    company.ensureStarted();
    s.setSQL(sql);
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        const QString kood = s.AsString(1).trimmed();
        // With unit K1 in "A;B" and then K2 in "a" the result is A with K1 and K2, and B with K1:
        // names are matched without regard to case and the first spelling stays. A part of spaces
        // alone is skipped.
        for (const QString &osa : s.AsString(0).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString nimi = osa.trimmed();
            if (nimi.isEmpty()) continue;
            auto grupp = std::find_if(grupid.begin(), grupid.end(),
                [&](const TArvTooyhikuGrupp &g) { return g.nimi.compare(nimi, Qt::CaseInsensitive) == 0; });
            if (grupp == grupid.end()) {
                grupid.append({ nimi, {} });
                // Appending can move the list's storage, so the iterator found before it is no
                // longer valid and is taken again.
                grupp = std::prev(grupid.end());
            }
            // A text such as "A;a" leads to the same group twice; without this test the code would
            // be bound twice in its column.
            if (!grupp->koodid.contains(kood)) grupp->koodid << kood;
        }
    }
    s.Close();
    return grupid;
}

// The report group of a card row's pay kind, written out per kind: the
// kinds are in the common database, beyond the company's statements.
QString arvTasuliigiGrupp(const TArvTasuliigid &tasuliigid, const QString &koodiVali)
{
    QStringList koodid = tasuliigid.keys();
    // Sorted, so that the same pay kinds give the same statement text whatever order the container
    // yields its keys in.
    koodid.sort();
    QString harud;
    for (const QString &kood : koodid) {
        const QString grupp = tasuliigid.value(kood).aruandeGrupp;
        if (grupp.isEmpty()) continue;
        harud += QStringLiteral(" WHEN ") + db::QuoteLiteral(kood) + QStringLiteral(" THEN ")
            + db::QuoteLiteral(grupp);
    }
    // A CASE without a WHEN is not valid SQL, so with no grouped kinds the caller gets nothing and
    // leaves the expression out.
    if (harud.isEmpty()) return QString();
    // There is no ELSE: a kind without a group gives NULL, which lets the caller's coalesce go on
    // to the row's explanation.
    return QStringLiteral("CASE ") + koodiVali + harud + QStringLiteral(" END");
}

// A cross-tab column to be: the key compared in the statement and the title shown above the
// column, which can differ.
struct TArvVoti {
    QString voti;
    QString pealkiri;
};

} // namespace

// Reads the pay kinds into memory, since the company's statements cannot join to them. The codes
// are trimmed here and must be trimmed again wherever they are looked up, or a padded code finds
// nothing.
TArvTasuliigid LaeArvTasuliigid(db::Transaction &common)
{
    TArvTasuliigid tasuliigid;
    common.ensureStarted();
    db::SqlStatement s(&common);
    s.setSQL(QStringLiteral(
        "select TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, PALGA_ARU_GR_ID from TOOTASU_LIIGID_SISE"));
    for (s.ExecQuery(); !s.Eof(); s.Next())
        tasuliigid.insert(s.AsString(0).trimmed(), { s.AsString(1).trimmed(), s.AsString(2).trimmed() });
    s.Close();
    return tasuliigid;
}

namespace
{

// The extra columns of the person grid: the hours and the work unit groups.
QStringList arvIsikuLisaVeerud(const TPalgaPerArvutParams &params, db::Transaction &company, const QString &B,
    bool eraldi, TArvestatudTasudSql &tulem)
{
    QStringList C;
    // On a card line of its own the hours and work units stand only on
    // the person's main card.
    const QString L = eraldi ? QStringLiteral("case when PALGA_AK_HEAD.LISAKAART=0 then ") : QString();
    // With cards together both pieces are empty and the subquery stands bare. With separate cards
    // a line whose LISAKAART is not 0 gets NULL, so a person's hours are not shown once more on
    // the other cards.
    const QString R = eraldi ? QStringLiteral("end") : QString();
    for (const auto &[field, title] :
        { std::pair { "TG_NORM_TUNDE", "Normtunnid" }, std::pair { "TA_KOKKU_TUNDE", "Tegelikud tunnid" } }) {
        const QString name = QLatin1String(field);
        // A subquery, not a join: joined hours would be repeated for each pay kind row of the
        // card, and the calculated sum with them. It refers to the person and the period, both of
        // which are in the GROUP BY.
        C << L + QStringLiteral("(SELECT SUM(") + name
                + QStringLiteral(") FROM TOOAEG_KOKKU WHERE TOOAEG_KOKKU.P_PER_ID = PALGA_AK_HEAD.P_PER_ID "
                                 "AND TOOAEG_KOKKU.I_K_ID = PALGA_AK_HEAD.I_K_ID) ")
                + R + QStringLiteral(" AS ") + name;
        tulem.lisaVeerud << TArvLisaVeerg { name, _(QString::fromUtf8(title)), TArvLisaVeerg::Tunnid };
    }

    // The codes of a group are bound, one parameter each: a code is
    // the user's text and never becomes part of the statement.
    const QList<TArvTooyhikuGrupp> grupid = arvTooyhikuGrupid(params, company, B);
    for (int i = 0; i < grupid.size(); ++i) {
        QStringList markers;
        for (int j = 0; j < grupid[i].koodid.size(); ++j) {
            // Named by group and code position: the third code of the second group is TYK1_2. The
            // marker and the value are recorded together, and BuildSql later binds the values by
            // these names.
            const QString param = QStringLiteral("TYK%1_%2").arg(i).arg(j);
            markers << QLatin1Char(':') + param;
            tulem.isikuteParams.append({ param, grupid[i].koodid[j] });
        }
        // The group's name is free text and cannot serve as a column name, so the column is
        // numbered and titlePersons puts the name on it.
        const QString name = QStringLiteral("CTTY") + QString::number(i);
        // Found by the person alone: the indexes of the period and the
        // unit each hold the whole month, which the server would walk
        // again for every line.
        C << L
                + QStringLiteral(
                    "(SELECT SUM(TTY.TTY_KOGUS) FROM TEHTUD_TOOYHIKUID TTY WHERE TTY.P_PER_ID + 0 = "
                    "PALGA_AK_HEAD.P_PER_ID AND TTY.I_K_ID = PALGA_AK_HEAD.I_K_ID AND TTY.TOO_YHIK_KOOD "
                    "|| '' IN (")
                + markers.join(QStringLiteral(", ")) + QStringLiteral(")) ") + R + QStringLiteral(" AS ")
                + name;
        tulem.lisaVeerud << TArvLisaVeerg { name, grupid[i].nimi, TArvLisaVeerg::Tooyhikud };
    }
    return C;
}

// The cross-tab's sum columns, one per key the cards in range have.
QStringList arvRistSummad(db::Transaction &company, const TArvTasuliigid &tasuliigid, int mode,
    const QString &sql, const QString &X, const QString &V, TArvestatudTasudSql &tulem)
{
    QStringList CS;
    QList<TArvVoti> votmed;
    db::SqlStatement s(&company);
    company.ensureStarted();
    s.setSQL(sql);
    // Must agree with the UPPER used in the sum columns below: in mode 3 keys that differ in case
    // alone share a column, in the other modes they do not.
    const Qt::CaseSensitivity tundlikkus = mode == 3 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        // Rows without a key get no column, though their amounts are still in the line's total.
        if (s.IsNull(0)) continue;
        const QString voti = s.AsString(0).trimmed();
        // The server's DISTINCT compares the values before trimming and may tell case apart, so
        // "Lisa" and "LISA " can both arrive; in mode 3 the first one makes the column and the
        // second is passed over.
        const bool olemas = std::any_of(votmed.begin(), votmed.end(),
            [&](const TArvVoti &v) { return v.voti.compare(voti, tundlikkus) == 0; });
        if (olemas) continue;
        QString pealkiri = voti;
        // Mode 2 changes the title alone. The key stays the code, so two kinds of the same name
        // keep separate columns, and a kind without a known name is titled by its code.
        if (mode == 2) {
            const QString nimi = tasuliigid.value(voti).nimi;
            if (!nimi.isEmpty()) pealkiri = nimi;
        }
        votmed.append({ voti, pealkiri });
    }
    s.Close();
    // Ordered by the key, not the title: in mode 2 the columns follow the pay kind codes although
    // names stand above them.
    std::stable_sort(votmed.begin(), votmed.end(),
        [](const TArvVoti &a, const TArvVoti &b) { return a.voti.compare(b.voti, Qt::CaseInsensitive) < 0; });
    for (int i = 0; i < votmed.size(); ++i) {
        const QString vasak = mode == 3 ? QStringLiteral("UPPER(") + X + QLatin1Char(')') : X;
        // Both sides are folded by the server, so the comparison does not depend on two different
        // notions of upper case. The key can be free text and is therefore quoted.
        const QString parem = mode == 3
            ? QStringLiteral("UPPER(") + db::QuoteLiteral(votmed[i].voti) + QLatin1Char(')')
            : db::QuoteLiteral(votmed[i].voti);
        const QString name = QStringLiteral("CSUM") + QString::number(i);
        // Without an ELSE a line that has nothing of this key gets NULL, not 0, which tells "none"
        // apart from a sum of zero.
        CS << QStringLiteral("SUM(CASE WHEN ") + vasak + QStringLiteral(" = ") + parem
                + QStringLiteral(" THEN ") + V + QStringLiteral(" END) AS ") + name;
        tulem.lisaVeerud << TArvLisaVeerg { name, votmed[i].pealkiri, TArvLisaVeerg::Summa };
    }
    return CS;
}

} // namespace

// Puts the statements together from pieces that are empty when their option is off, so they can be
// joined without further tests. Each piece carries the spaces, commas and ANDs it needs at its
// edges; a change to one must keep them. The company transaction is used at once when a cross-tab
// is wanted, to find the columns.
TArvestatudTasudSql BuildArvestatudTasudSql(
    const TPalgaPerArvutParams &params, db::Transaction &company, const TArvTasuliigid &tasuliigid)
{
    TArvestatudTasudSql tulem;
    const QString perioodiTekst = arvPerioodiTekst(params);
    // The same period text is made into a condition twice, for the cards and for the work units
    // done.
    const QString A = arvPerioodiTingimus(perioodiTekst, QStringLiteral("PALGA_AK_HEAD.P_PER_ID"));
    const QString B = arvPerioodiTingimus(perioodiTekst, QStringLiteral("TTY.P_PER_ID"));
    // Ends in AND because it stands between WHERE and the state condition.
    const QString Q
        = params.onlyConfirmedCards ? QStringLiteral("PALGA_AK_HEAD.KINNITATUD IS NOT NULL AND ") : QString();
    // 0 is no cross-tab, 1 pay kind codes, 2 the same titled by names, 3 groups or explanations of
    // the card rows. Values outside are drawn in: 7 becomes 3 and -1 becomes 0.
    const int mode = qBound(0, params.payKindCrossTab, 3);
    const bool risttabel = mode > 0;
    const bool eraldi = params.cardsSeparately;

    // Mode 3 sums the card rows, split by their explanation; the others
    // the card totals per pay kind.
    QString T, V, E, X, F;
    if (mode == 3) {
        T = QStringLiteral("palga_ak_read");
        V = T + QStringLiteral(".SUM_VAL");
        // The pay kind statement groups by this text in upper case and shows its MAX, so "Lisa"
        // and "LISA" of one kind make a single row with one of the spellings.
        E = T + QStringLiteral(".SELGITUS");
        const QString liigiGrupp = arvTasuliigiGrupp(tasuliigid, T + QStringLiteral(".TOOTASU_LIIGID_KOOD"));
        // The first non-blank of three names the column: the formula's group, the pay kind's
        // group, the row's own explanation. With a blank formula group, kind group "Lisatasud" and
        // explanation "Boonus", the amount goes under "Lisatasud". NULLIF turns a blank group into
        // NULL, as coalesce would otherwise stop at it.
        X = QStringLiteral("coalesce(NULLIF(TRIM(PALGA_VALEMID.PALGA_ARU_GR_ID), ''), ")
            + (liigiGrupp.isEmpty() ? QString() : liigiGrupp + QStringLiteral(", ")) + QStringLiteral("TRIM(")
            + E + QStringLiteral("))");
        // A left join, so that card rows without a formula stay in the sums.
        F = ArvRn
            + QStringLiteral("left join PALGA_VALEMID on PALGA_VALEMID.PALGA_VALEMID_ID = "
                             "palga_ak_read.PALGA_VALEMID_ID")
            + ArvRn;
        tulem.kaardiRead = true;
    } else {
        T = QStringLiteral("palga_ak_koond");
        V = T + QStringLiteral(".ARVESTATUD_VAL");
        X = T + QStringLiteral(".TOOTASU_LIIGID_KOOD");
    }
    const QString summa = QStringLiteral("SUM(") + V + QLatin1Char(')');
    // Shared by the key search, the persons and the pay kinds, so that the three read the same
    // amounts.
    const QString kaardiJoin = QStringLiteral("from PALGA_AK_HEAD join ") + T + QStringLiteral(" on ") + T
        + QStringLiteral(".PALGA_AK_HEAD_ID = PALGA_AK_HEAD.PALGA_AK_HEAD_ID ");

    // The call also fills the column titles and the bound values in the result. Without a
    // cross-tab it is skipped, and the person grid then has neither hours nor work units.
    const QStringList C = risttabel ? arvIsikuLisaVeerud(params, company, B, eraldi, tulem) : QStringList();

    QStringList CS;
    if (risttabel) {
        // The keys: pay kind codes, or the row groups compared without
        // regard to case.
        QString sql = QStringLiteral("select distinct ") + X + QLatin1Char(' ') + kaardiJoin
            + BuildIsikParamsJoin(params, QStringLiteral("PALGA_AK_HEAD")) + QLatin1Char(' ') + F
            + QStringLiteral("where ") + Q + ArvOlek;
        // The keys are gathered over all chosen periods at once. The columns therefore stay the
        // same while the user moves between periods, and some can be empty for the period shown.
        if (!A.isEmpty()) sql += ArvRn + QStringLiteral("AND ") + A;
        sql += ArvRn + BuildIsikParamsWhere(params, QStringLiteral("PALGA_AK_HEAD"), QStringLiteral(" AND "));
        CS = arvRistSummad(company, tasuliigid, mode, sql, X, V, tulem);
    }

    // Aimed at ISIKUTE_POHI, so a statement that uses this condition must contain the person join
    // below as well.
    const QString isikuteTingimus
        = BuildIsikParamsWhere(params, QStringLiteral("ISIKUTE_POHI"), QStringLiteral(" AND "));
    // The version test picks the one card version the person record points to; without it a person
    // with three versions would be joined three times and the sums tripled.
    const QString isikJoin = QStringLiteral(
        "left join ISIKUTE_POHI on ISIKUTE_POHI.I_K_ID=PALGA_AK_HEAD.I_K_ID LEFT JOIN ISIKU_KAARDID ON "
        "ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID AND ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON ");

    // One line per period and currency, so amounts of different currencies are not added together.
    // This level sums the card totals in all modes, also when the lower two sum card rows. Its
    // period and currency fields supply the parameters of the person statement.
    tulem.aruanne
        = QStringLiteral(
              "select PALGA_AK_HEAD.P_PER_ID, PALGA_PERIOODID.P_PER_ALGUS, PALGA_PERIOODID.P_PER_LOPP, "
              "PALGA_AK_KOOND.VAL_KOOD, SUM(PALGA_AK_KOOND.ARVESTATUD_VAL) AS ARVESTATUD_VAL from "
              "PALGA_AK_HEAD join PALGA_AK_KOOND on PALGA_AK_KOOND.PALGA_AK_HEAD_ID = "
              "PALGA_AK_HEAD.PALGA_AK_HEAD_ID left join PALGA_PERIOODID on "
              "PALGA_PERIOODID.P_PER_ID=PALGA_AK_HEAD.P_PER_ID ")
        + isikJoin + QStringLiteral("WHERE ") + Q + ArvOlek;
    if (!A.isEmpty()) tulem.aruanne += ArvRn + QStringLiteral("AND ") + A;
    tulem.aruanne += ArvRn + isikuteTingimus;
    tulem.aruanne += ArvRn
        + QStringLiteral("GROUP BY PALGA_AK_HEAD.P_PER_ID, PALGA_PERIOODID.P_PER_ALGUS, "
                         "PALGA_PERIOODID.P_PER_LOPP, PALGA_AK_KOOND.VAL_KOOD")
        + ArvRn + QStringLiteral("ORDER BY PALGA_PERIOODID.P_PER_ALGUS, PALGA_AK_KOOND.VAL_KOOD");

    // A card without period dates of its own runs over its period.
    QString D, DG, O, N, perioodiJoin;
    if (eraldi) {
        const QString algus
            = QStringLiteral("COALESCE(PALGA_AK_HEAD.P_PER_ALGUS_ERI, PALGA_PERIOODID.P_PER_ALGUS)");
        const QString lopp
            = QStringLiteral("COALESCE(PALGA_AK_HEAD.P_PER_LOPP_ERI, PALGA_PERIOODID.P_PER_LOPP)");
        // The select list and the group list must name the same expressions, the group list
        // without the aliases; a column added to one has to be added to the other.
        D = QStringLiteral(", PALGA_AK_HEAD.PALGA_AK_HEAD_ID, PALGA_AK_HEAD.PALGA_AK_NR, ") + algus
            + QStringLiteral(" AS P_PER_ALGUS_ERI, ") + lopp
            + QStringLiteral(" AS P_PER_LOPP_ERI, PALGA_AK_HEAD.MAKSTA_KUUP");
        DG = QStringLiteral(", PALGA_AK_HEAD.PALGA_AK_HEAD_ID, PALGA_AK_HEAD.PALGA_AK_NR, ") + algus
            + QStringLiteral(", ") + lopp + QStringLiteral(", PALGA_AK_HEAD.MAKSTA_KUUP");
        // The CASE around the hours and work units tests this field, so it has to be grouped by.
        // It is needed with the cross-tab alone, and titlePersons hides it.
        if (risttabel) {
            D += QStringLiteral(", PALGA_AK_HEAD.LISAKAART");
            DG += QStringLiteral(", PALGA_AK_HEAD.LISAKAART");
        }
        perioodiJoin
            = QStringLiteral("left join PALGA_PERIOODID on PALGA_PERIOODID.P_PER_ID=PALGA_AK_HEAD.P_PER_ID ");
        // Lists the numbers of the pay orders that refer to the card, each once and divided by
        // semicolons. Order rows with a zero sum do not count. It depends on the card number,
        // which the group list holds, and begins with the comma that parts it from the columns
        // before.
        O = QStringLiteral(",") + ArvRn
            + QStringLiteral(
                "(SELECT CAST(LIST(distinct PALGAORDERI_HEAD.PALGAORDERI_NR, ';') AS VARCHAR(100)) "
                "FROM PALGAORDERI_READ JOIN PALGAORDERI_HEAD ON PALGAORDERI_READ.PALGAORDERI_HEAD_ID "
                "= PALGAORDERI_HEAD.PALGAORDERI_HEAD_ID and PALGAORDERI_HEAD.STATE IN(0, 4) WHERE "
                "PALGAORDERI_READ.PALGA_AK_NR = PALGA_AK_HEAD.PALGA_AK_NR and "
                "PALGAORDERI_READ.SUM_VAL<>0) AS SEOTUD_PALGAORDERI_NR")
            + ArvRn;
        // Narrows the pay kinds to the card the user stands on. With cards together the third grid
        // covers the person's cards of that period and currency.
        N = QStringLiteral(" and PALGA_AK_HEAD.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID ");
    }
    // The hours and work units stand before the sum, the pay kinds after
    // the currency.
    QString enne, parast;
    // The comma follows each column here and comes before each one in the next loop, so an empty
    // list leaves no stray comma around the sum.
    for (const QString &c : C)
        enne += c + QStringLiteral(", ");
    for (const QString &c : CS)
        parast += QStringLiteral(", ") + c;
    // The chosen period filter is not repeated: the period comes from the line above through the
    // master link. Period, person and currency are selected although partly hidden, because the
    // pay kind statement takes its parameters from them.
    tulem.isikud
        = QStringLiteral("select PALGA_AK_HEAD.P_PER_ID, PALGA_AK_HEAD.I_K_ID, ISIKU_KAARDID.EXT_I_K_ID, "
                         "ISIKU_KAARDID.ISIK_KOGUNIMI")
        + D + QStringLiteral(", ") + enne + summa + QStringLiteral(" AS ARVESTATUD_VAL, ") + T
        + QStringLiteral(".VAL_KOOD") + parast + QLatin1Char(' ') + O + kaardiJoin + isikJoin + perioodiJoin
        + F + QStringLiteral("WHERE ") + Q + ArvOlek
        + QStringLiteral("AND PALGA_AK_HEAD.P_PER_ID = :P_PER_ID AND ") + T
        + QStringLiteral(".VAL_KOOD = :VAL_KOOD ");
    tulem.isikud += ArvRn + isikuteTingimus;
    tulem.isikud += ArvRn
        + QStringLiteral(
            "GROUP BY PALGA_AK_HEAD.P_PER_ID, PALGA_AK_HEAD.I_K_ID, ISIKU_KAARDID.ISIK_KOGUNIMI, "
            "ISIKU_KAARDID.EXT_I_K_ID")
        + DG + QStringLiteral(", ") + T + QStringLiteral(".VAL_KOOD") + ArvRn
        + QStringLiteral("ORDER BY ISIKU_KAARDID.ISIK_KOGUNIMI, PALGA_AK_HEAD.I_K_ID")
        + (eraldi ? QStringLiteral(", PALGA_AK_HEAD.PALGA_AK_NR") : QString());

    // The pay kind's name is filled in from the common database's kinds.
    tulem.read = QStringLiteral("select ") + T
        + QStringLiteral(".TOOTASU_LIIGID_KOOD, CAST(NULL AS VARCHAR(100)) AS TOOTASU_LIIGID_NIMI, ") + summa
        + QStringLiteral(" AS ARVESTATUD_VAL")
        + (mode == 3 ? QStringLiteral(", MAX(") + E + QStringLiteral(") as SELGITUS") : QString())
        + QLatin1Char(' ') + kaardiJoin + F + QStringLiteral("WHERE ") + Q + ArvOlek + N
        + QStringLiteral("AND PALGA_AK_HEAD.I_K_ID = :I_K_ID AND PALGA_AK_HEAD.P_PER_ID = :P_PER_ID AND ") + T
        + QStringLiteral(".VAL_KOOD = :VAL_KOOD GROUP BY ") + T + QStringLiteral(".TOOTASU_LIIGID_KOOD")
        + (mode == 3 ? QStringLiteral(", UPPER(") + E + QLatin1Char(')') : QString())
        + (mode == 3 ? QStringLiteral(" ORDER BY 1, 4") : QStringLiteral(" ORDER BY 1"));
    return tulem;
}

// Words the period for the report's heading. An empty text gives an empty answer, which the form
// shows as the whole time.
QString ArvestatudPerioodiKirjeldus(const TPalgaPerArvutParams &params, db::Transaction &company)
{
    const QString tekst = arvPerioodiTekst(params);
    if (tekst.isEmpty()) return QString();
    bool number = false;
    const int id = tekst.toInt(&number);
    // A filter that is not one whole positive number, such as a list of periods, is shown as
    // typed.
    if (!number || id <= 0) return tekst;
    // The period's own dates, as the period list names it: the record's
    // name may be of the period chosen before the number was typed over.
    db::SqlStatement s(&company);
    company.ensureStarted();
    s.setSQL(QStringLiteral("select P_PER_ALGUS, P_PER_LOPP from PALGA_PERIOODID where P_PER_ID = :ID"));
    s.ParamByName(QStringLiteral("ID")).setAsInteger(id);
    s.ExecQuery();
    // A number that matches no period is shown as the number itself.
    const QString nimi = s.Eof() ? tekst : TdmTooPalkFirma::PeriodName(s.AsDate(0), s.AsDate(1));
    s.Close();
    return nimi;
}

// Takes the grid that the base class made, puts it into a splitter above two grids of its own and
// links the three queries. No data is read here; that begins with RunReport.
TfmArvestatudTasudAru::TfmArvestatudTasudAru(QWidget *parent, TPalgaPerArvutParams &params)
    : TfmLihtAruBaas(parent)
    , Params(params)
{
    setObjectName(QStringLiteral("fmArvestatudTasudAru"));
    setWindowTitle(params.caption.isEmpty() ? _(QStringLiteral("Arvestatud tasude koond")) : params.caption);
    quAruanne->Name = QStringLiteral("quAruanne");
    // The lower queries share the report's transaction, so the three levels read within the same
    // one.
    quIsikud = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    quIsikud->Name = QStringLiteral("quIsikud");
    quAruandeRead = std::make_unique<db::Query>(quAruanne->database(), trAruanne.get());
    quAruandeRead->Name = QStringLiteral("quAruandeRead");

    // The periods on top, the persons of the period, the pay kinds of the
    // person.
    auto *panelLayout = static_cast<QVBoxLayout *>(Panel1->layout());
    // The base grid leaves the panel's layout before it moves into the splitter, which takes its
    // place there.
    panelLayout->removeWidget(DBGrid1);
    Splitter2 = new QSplitter(Qt::Vertical, Panel1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    DBGrid1->setParent(Splitter2);
    Splitter2->addWidget(DBGrid1);
    m_isikudModel = new db::DataSetModel(quIsikud.get(), this);
    DBGrid2 = MakeDataSetGrid(Splitter2, "DBGrid2", m_isikudModel);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Splitter2->addWidget(DBGrid2);
    m_readModel = new db::DataSetModel(quAruandeRead.get(), this);
    DBGrid3 = MakeDataSetGrid(Splitter2, "DBGrid3", m_readModel);
    DBGrid3->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Splitter2->addWidget(DBGrid3);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 3);
    Splitter2->setStretchFactor(2, 2);
    panelLayout->addWidget(Splitter2);

    // The chain that drives the report: the person query takes its parameters from the current
    // period line, the pay kind query from the current person line.
    quIsikud->setMaster(quAruanne.get());
    quAruandeRead->setMaster(quIsikud.get());
    // Opening runs downwards: a level titles its own fields and then opens the next one, unless
    // that is already open.
    quAruanne->AfterOpen = [this](db::DataSet &ds) {
        titleTop(ds);
        if (!quIsikud->Active()) quIsikud->Open();
    };
    // Closing runs from the lowest level up, so that no detail is left open under a closed master.
    quAruanne->AfterClose = [this](db::DataSet &) {
        quAruandeRead->Close();
        quIsikud->Close();
    };
    quIsikud->AfterOpen = [this](db::DataSet &ds) {
        titlePersons(ds);
        if (!quAruandeRead->Active()) quAruandeRead->Open();
    };
    quIsikud->AfterClose = [this](db::DataSet &) { quAruandeRead->Close(); };
    quAruandeRead->AfterOpen = [this](db::DataSet &ds) { titleRows(ds); };

    connect(
        DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { guarded([this] { DBGrid2DblClick(); }); });
}

// Takes the links apart in reverse. The top query belongs to the base class and outlives the two
// made here, and its handlers reach for them; were they left in place, a close during the base's
// destruction would use deleted queries.
TfmArvestatudTasudAru::~TfmArvestatudTasudAru()
{
    quAruanne->AfterOpen = nullptr;
    quAruanne->AfterClose = nullptr;
    quIsikud->AfterOpen = nullptr;
    quIsikud->AfterClose = nullptr;
    // The models are children of the window and are deleted after its members, so they must let go
    // of the queries first.
    m_readModel->setDataSet(nullptr);
    m_isikudModel->setDataSet(nullptr);
    quAruandeRead->setMaster(nullptr);
    quIsikud->setMaster(nullptr);
    quAruandeRead.reset();
    quIsikud.reset();
}

// Closes the lower queries before their statements change, then builds the three statements,
// returns the first to the base class and sets the other two here.
void TfmArvestatudTasudAru::BuildSql(QStringList &sql)
{
    quAruandeRead->Close();
    quIsikud->Close();
    // The pay kinds are read once and kept for later runs of this window. Without them the report
    // still works: columns are titled by codes and the names stay empty.
    if (Tasuliigid.isEmpty() && dmTooPalkFirma) Tasuliigid = LaeArvTasuliigid(dmTooPalkFirma->trTooPalkYld);
    // The transaction must run before the next line, since building the statements already
    // searches for work units and keys.
    trAruanne->ensureStarted();
    m_sql = BuildArvestatudTasudSql(Params, *trAruanne, Tasuliigid);
    // Taken together with the statements, so that the heading describes the same state of the
    // record as the data.
    m_perioodiKirjeldus = ArvestatudPerioodiKirjeldus(Params, *trAruanne);
    sql = QStringList { m_sql.aruanne };
    quIsikud->setSQL(m_sql.isikud);
    // The work unit codes are bound after the statement is set, since the parameters come from its
    // text. The remaining parameters are left to the master link.
    for (const TFilterParam &p : m_sql.isikuteParams)
        quIsikud->ParamByName(p.name).setAsString(p.value.toString());
    quAruandeRead->setSQL(m_sql.read);
}

void TfmArvestatudTasudAru::SetParams()
{
    // Emptied first, or a repeated run would add its lines below the old ones.
    lbAruParams->clear();
    lbAruParams->addItem(m_perioodiKirjeldus.isEmpty()
            ? _(QStringLiteral("Periood: kogu"))
            : _(QStringLiteral("Periood:")) + QLatin1Char(' ') + m_perioodiKirjeldus);
    const QString isikud = DescribeIsikParams(Params, QStringLiteral("\n"));
    if (!isikud.isEmpty())
        for (const QString &rida : isikud.split(QLatin1Char('\n')))
            lbAruParams->addItem(rida);
}

bool TfmArvestatudTasudAru::PrepareExport(TBaasTxtExport &)
{
    // Nothing of its own: the exporter takes the grid the user stands on
    // with the grids above it, whichever of the three that is.
    return true;
}

// Opens the card of the line through the callback given to the window; without a callback nothing
// happens.
void TfmArvestatudTasudAru::DBGrid2DblClick()
{
    if (!quIsikud->Active() || quIsikud->IsEmpty() || !AvaKaart) return;
    // The field is in the statement when cards are shown separately. On a line that stands for
    // several cards there is no single one to open, so the double click does nothing.
    const db::Field *head = quIsikud->FindField(QStringLiteral("PALGA_AK_HEAD_ID"));
    if (!head || head->IsNull()) return;
    AvaKaart(head->AsInteger());
}

void TfmArvestatudTasudAru::titleTop(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "P_PER_ALGUS", _(QStringLiteral("Perioodi algus")) },
            { "P_PER_LOPP", _(QStringLiteral("Perioodi lõpp")) },
            { "VAL_KOOD", _(QStringLiteral("Valuuta")) },
            { "ARVESTATUD_VAL", _(QStringLiteral("Arvestatud summa")) } });
    // Hidden, not left out of the statement: the person query is fed from this field.
    if (db::Field *f = ds.FindField(QStringLiteral("P_PER_ID"))) f->Visible = false;
    if (db::Field *f = ds.FindField(QStringLiteral("ARVESTATUD_VAL"))) f->DisplayFormat = ArvRahaFormaat;
}

// Serves both layouts, with cards together and separate, and so looks fields up in a way that
// allows for their absence. It relies on the column list BuildSql left in m_sql, which must belong
// to the statement just opened.
void TfmArvestatudTasudAru::titlePersons(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "I_K_ID", _(QStringLiteral("Isiku ID")) }, { "EXT_I_K_ID", _(QStringLiteral("Väline ID")) },
            { "ISIK_KOGUNIMI", _(QStringLiteral("Isiku nimi")) },
            { "PALGA_AK_NR", _(QStringLiteral("Kaardi nr")) },
            { "P_PER_ALGUS_ERI", _(QStringLiteral("Perioodi algus")) },
            { "P_PER_LOPP_ERI", _(QStringLiteral("Perioodi lõpp")) },
            { "MAKSTA_KUUP", _(QStringLiteral("Eeldatav maksekp.")) },
            { "ARVESTATUD_VAL", _(QStringLiteral("Arvestatud summa")) },
            { "VAL_KOOD", _(QStringLiteral("Valuuta")) },
            { "SEOTUD_PALGAORDERI_NR", _(QStringLiteral("Palgaorderid")) } });
    for (const char *hidden : { "P_PER_ID", "PALGA_AK_HEAD_ID", "LISAKAART" })
        if (db::Field *f = ds.FindField(QLatin1String(hidden))) f->Visible = false;
    // The external number is shown when an import scheme is in use, so ImportScheme must be set
    // before the report runs.
    if (db::Field *f = ds.FindField(QStringLiteral("EXT_I_K_ID"))) f->Visible = ImportScheme > 0;
    if (db::Field *f = ds.FindField(QStringLiteral("ARVESTATUD_VAL"))) {
        f->DisplayFormat = ArvRahaFormaat;
        f->DisplayWidth = 10;
    }
    // The generated names lead to the titles here: CSUM0 or CTTY0 in the data becomes the pay kind
    // or work unit group the user knows.
    for (const TArvLisaVeerg &veerg : m_sql.lisaVeerud) {
        db::Field *f = ds.FindField(veerg.nimi);
        if (!f) continue;
        f->DisplayLabel = veerg.pealkiri;
        // Hours and sums get two fixed decimals, work units up to four.
        f->DisplayFormat = veerg.liik == TArvLisaVeerg::Tooyhikud ? ArvKogusFormaat : ArvRahaFormaat;
        f->DisplayWidth = 10;
    }
}

void TfmArvestatudTasudAru::titleRows(db::DataSet &ds)
{
    db::SetDisplayLabels(ds,
        { { "TOOTASU_LIIGID_KOOD", _(QStringLiteral("Tasuliigi kood")) },
            { "TOOTASU_LIIGID_NIMI", _(QStringLiteral("Tasuliigi nimetus")) },
            { "ARVESTATUD_VAL", _(QStringLiteral("Arvestatud summa")) },
            { "SELGITUS", _(QStringLiteral("Selgitus")) } });
    if (db::Field *f = ds.FindField(QStringLiteral("ARVESTATUD_VAL"))) {
        f->DisplayFormat = ArvRahaFormaat;
        f->DisplayWidth = 10;
    }
    if (db::Field *f = ds.FindField(QStringLiteral("TOOTASU_LIIGID_NIMI"))) {
        const db::Field *kood = ds.FindField(QStringLiteral("TOOTASU_LIIGID_KOOD"));
        // The statement returns NULL for the name, and this fills it in at display from the kinds
        // in memory, by the code of the row being drawn. An unknown code shows an empty name.
        f->OnGetText = [this, kood](const db::Field &, bool) {
            return kood ? Tasuliigid.value(kood->AsString().trimmed()).nimi : QString();
        };
    }
}

// Adds the report's own choices to the general period and person dialog and sets them from the
// record.
TdlgArvestatudTasudAruParams::TdlgArvestatudTasudAruParams(
    QWidget *owner, TPalgaPerArvutParams &params, TPerioodiValija chooser)
    : TdlgPPerArvutParams(owner, params, std::move(chooser))
    , m_record(params)
{
    setObjectName(QStringLiteral("dlgArvestatudTasudAruParams"));
    rgrTasuLiikRistTabel = new QGroupBox(_(QStringLiteral("Isiku tasuliigid risttabelina")), this);
    rgrTasuLiikRistTabel->setObjectName(QStringLiteral("rgrTasuLiikRistTabel"));
    TasuLiikRistTabel = new QButtonGroup(this);
    auto *grid = new QGridLayout(rgrTasuLiikRistTabel);
    const QStringList items = { _(QStringLiteral("ei")), _(QStringLiteral("Tasuliigi kood")),
        _(QStringLiteral("Tasuliigi nimi")), _(QStringLiteral("Tasurea selgitus")) };
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], rgrTasuLiikRistTabel);
        // The button's id is the cross-tab mode itself, so the order of the captions above must
        // keep to the modes 0 to 3 that the statement builder reads.
        TasuLiikRistTabel->addButton(button, i);
        // Two columns, filled down first.
        grid->addWidget(button, i % 2, i / 2);
    }
    if (QAbstractButton *chosen = TasuLiikRistTabel->button(qBound(0, params.payKindCrossTab, 3)))
        chosen->setChecked(true);
    cbAruPalgaDokEraldi = new QCheckBox(_(QStringLiteral("Palgaarvestuskaardid eraldi")), this);
    cbAruPalgaDokEraldi->setObjectName(QStringLiteral("cbAruPalgaDokEraldi"));
    cbAruPalgaDokEraldi->setChecked(params.cardsSeparately);
    cbAruPalgaDokAinultKinnitatud
        = new QCheckBox(_(QStringLiteral("Ainult kinnitatud palgaarvestuskaardid")), this);
    cbAruPalgaDokAinultKinnitatud->setObjectName(QStringLiteral("cbAruPalgaDokAinultKinnitatud"));
    cbAruPalgaDokAinultKinnitatud->setChecked(params.onlyConfirmedCards);

    // Above the buttons, below the persons.
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    // The last item of the base layout is the row of buttons, so its index is the place just above
    // it; an empty layout gives 0.
    const int at = qMax(0, layout->count() - 1);
    // Each insertion at the same index pushes the earlier ones down, so the three appear in
    // reverse: the cross-tab box, separate cards, confirmed cards.
    layout->insertWidget(at, cbAruPalgaDokAinultKinnitatud);
    layout->insertWidget(at, cbAruPalgaDokEraldi);
    layout->insertWidget(at, rgrTasuLiikRistTabel);

    // The own choices are stored before the period dialog's check runs.
    disconnect(btOk, &QPushButton::clicked, nullptr, nullptr);
    connect(btOk, &QPushButton::clicked, this, [this] {
        // An exception must not leave a Qt slot, so it is shown here and the dialog stays open.
        try {
            okClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
}

// The choices go into the record before the check, so they stay there even when CheckParams
// refuses and the dialog remains open.
void TdlgArvestatudTasudAruParams::okClick()
{
    // checkedId gives -1 when no button is chosen, which becomes 0, no cross-tab.
    m_record.payKindCrossTab = qMax(0, TasuLiikRistTabel->checkedId());
    m_record.cardsSeparately = cbAruPalgaDokEraldi->isChecked();
    m_record.onlyConfirmedCards = cbAruPalgaDokAinultKinnitatud->isChecked();
    if (CheckParams()) accept();
}

// Asks for the parameters, runs the report and hands the finished window to the show callback. A
// cancelled dialog makes no window.
void ShowArvestatudTasudAru(QWidget *owner, TPalgaPerArvutParams &params, const QString &caption,
    const TPerioodiValija &chooser, int importScheme, TfmArvestatudTasudAru::TKaardiAvaja avaKaart,
    const std::function<void(TfmArvestatudTasudAru *)> &show)
{
    QString pealkiri = caption;
    // The caption can be a menu text with a shortcut mark: "Arvestatud &tasud" becomes "Arvestatud
    // tasud". The first mark alone is taken out.
    const int amp = pealkiri.indexOf(QLatin1Char('&'));
    if (amp >= 0) pealkiri.remove(amp, 1);
    params.caption = pealkiri;
    params.unconfirmedAllowed = true;
    params.confirmedAllowed = true;
    params.fixedSelectionKind = -1;
    params.periodRequired = false;
    // The typed period filter counts only for this dialog and the run
    // that follows it.
    params.freeTextMode = true;
    // Its destructor ends the free text mode on every way out: cancel, exception or success. It
    // stands at function level, so the mode still holds while RunReport builds the statements.
    struct TVabaTekstLopp {
        TPalgaPerArvutParams &p;
        ~TVabaTekstLopp() { p.freeTextMode = false; }
    } lopp { params };
    {
        // The inner block destroys the dialog before the report window is made.
        TdlgArvestatudTasudAruParams dialog(owner, params, chooser);
        if (ui::execModal(&dialog) != QDialog::Accepted) return;
    }
    auto *window = new TfmArvestatudTasudAru(nullptr, params);
    // Both values are set before RunReport, as the person grid already reads the import scheme
    // while it opens.
    window->ImportScheme = importScheme;
    window->AvaKaart = std::move(avaKaart);
    try {
        window->RunReport();
    } catch (...) {
        // The window has no parent that would delete it, so a failed run removes it here before
        // the exception goes on to the caller.
        window->deleteLater();
        throw;
    }
    if (show) show(window);
}
