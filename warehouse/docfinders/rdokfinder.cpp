/*
 * Builds the search statements of the cash and warehouse document finders and runs the cash
 * finder's window, which the warehouse finder extends. The widgets are gathered into a filter, a
 * builder turns the filter into SQL lines and parameters, and the window keeps those parameters
 * until the query asks for them. The result sits in a dataset that the window only borrows. Found
 * rows can be chosen, opened, printed or posted in bulk, and the bulk runs move the cursor of that
 * same dataset. RunQuery settles after a search which of these actions are offered.
 */
#include "warehouse/docfinders/rdokfinder.h"

#include "common/dbcore/country.h"
#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/dateinput.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/progressinfo.h"
#include "common/shell/textviewer.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/docfinders/masspostoptions.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/rdokdesktop.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace
{

// The function-local static exists from the first call on, so the printer can be installed
// whatever the order in which other statics are set up. It starts empty, and PrintAllDocuments
// tests for that.
warehouse::TCashWindowPrinter &rdfCashPrinter()
{
    static warehouse::TCashWindowPrinter printer;
    return printer;
}

// Raised by the progress step when the user stops a bulk run; it ends the
// run without a message.
struct TRdfRunStopped {
};

// Hands out a reference to the query owned by the warehouses module, so cash finders share one
// dataset and its cursor. Without the module the finder's constructor ends here with an error,
// before any widget of its own is built.
db::Query &rdfCashQuery()
{
    if (!dmLaduMainData || !dmLaduMainData->Warehouses)
        throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return dmLaduMainData->Warehouses->quOtsiRDok;
}

// One builder for both finders: they differ in the table (its alias) and in
// which filters they have, not in how a condition is written.
class TRdfBuilder
{
public:
    // Keeps a reference to the query, which must outlive the builder. The select part has to be in
    // its lines already and must not contain a WHERE of its own at the end, because the first
    // added condition brings that word.
    TRdfBuilder(warehouse::TDocFinderQuery &query, const QString &alias)
        : q(query)
        , a(alias)
    {
    }

    // An entry of one or more lines; only its first line takes the joiner.
    void add(QStringList entry)
    {
        // Needs an entry with at least one line. The first entry of a statement begins with WHERE
        // and later ones with AND, so an entry holding an OR must bring its own brackets:
        // otherwise AND would bind tighter and split it.
        entry[0] = joiner + entry[0];
        q.lines << entry;
        joiner = QStringLiteral("AND ");
    }
    // F of the tables: the typed values become parameters. A text of blanks
    // alone gives no condition and so no entry.
    QString f(const QString &text, const QString &expr, int kind, bool quote, const char *prefix,
        bool keepBlanks = false)
    {
        // The parameters are appended to the query as a side effect, so the returned condition has
        // to end up in the statement as well. Two calls in one statement need different prefixes
        // to keep their parameter names apart.
        return FilterTextToParamSQL(text, expr, quote, kind, keepBlanks, QLatin1String(prefix), q.params);
    }
    // Q of the tables.
    QString quoted(const char *name, const QString &text)
    {
        q.params.append({ QLatin1String(name), text });
        return SqlTextParam(QLatin1String(name), text);
    }
    // Adds one bracketed condition on a column of the main table. Empty text adds nothing, and
    // neither does text for which f returns no condition; the brackets keep whatever the typed
    // filter turns into as a single operand between the ANDs.
    void simple(const QString &text, const char *column, int kind, bool quote, const char *prefix,
        bool keepBlanks = false)
    {
        if (text.isEmpty()) return;
        const QString c
            = f(text, a + QLatin1Char('.') + QLatin1String(column), kind, quote, prefix, keepBlanks);
        if (!c.isEmpty()) add({ QLatin1Char('(') + c + QLatin1Char(')') });
    }
    // Matches the same text against two columns, as for a cash desk that may be the source or the
    // target. The text is converted twice with the prefixes _1 and _2, because each column needs
    // parameters of its own.
    void eitherColumn(const QString &text, const char *first, const char *second, int kind,
        const char *prefix, const QString &open, const QString &orOpen, const QString &close)
    {
        if (text.isEmpty()) return;
        const QString c1 = f(text, a + QLatin1Char('.') + QLatin1String(first), kind, false,
            (QByteArray(prefix) + "_1").constData());
        const QString c2 = f(text, a + QLatin1Char('.') + QLatin1String(second), kind, false,
            (QByteArray(prefix) + "_2").constData());
        // Both conversions use the same text and kind, so an empty first condition stands for the
        // second too.
        if (c1.isEmpty()) return;
        // With the caller's brackets the cash entry reads "( ", "(R_DOK.SIHT_KASSA ...) OR ",
        // "(R_DOK.LAHTE_KASSA ...))". The close text ends the second condition and the outer
        // bracket together, so open and close have to be changed as a pair.
        add({ open, QLatin1Char('(') + c1 + QStringLiteral(") OR ") + orOpen,
            QLatin1Char('(') + c2 + close });
    }
    // Returns at least one blank, since the callers put the column name directly before it and
    // CONTAINING directly after it.
    QString collated(const QString &collate) const
    {
        return collate.isEmpty() ? QStringLiteral(" ") : QLatin1Char(' ') + collate + QLatin1Char(' ');
    }

    void stateAndPosting(int state, bool needsPosting, bool leaveOutCorrected)
    {
        // Stays false unless the posting conditions below are really added; the window later uses
        // the flag to preset its posting dialog.
        q.onlyNeedingPosting = false;
        switch (state) {
        case warehouse::dscValid:
            add({ QLatin1Char(' ') + a + QStringLiteral(".STATE = 0") });
            break;
        case warehouse::dscValidAndPending:
            add({ QLatin1Char(' ') + a + QStringLiteral(".STATE IN (0, 5)") });
            break;
        case warehouse::dscPending:
            add({ QLatin1Char(' ') + a + QStringLiteral(".STATE = 5") });
            break;
        default:
            // The choice without a state limit. The warehouse finder still leaves out STATE 1
            // here, while the cash finder gets no state condition at all. The return also means
            // that the posting tick has no effect on this choice.
            if (leaveOutCorrected) add({ QLatin1Char(' ') + a + QStringLiteral(".STATE IN(0, 2, 3, 4, 5)") });
            return;
        }
        if (!needsPosting) return;
        // A document needs posting when it has no entry, or when no entry with STATE 0 that shares
        // its entry's number was made at or after the document itself. A document changed after
        // its entry was made therefore counts again. AND binds tighter than OR here, and the last
        // line closes both the EXISTS and the outer bracket.
        add({ QStringLiteral(" (") + a + QStringLiteral(".KANDE_HEAD_ID IS NULL"),
            QStringLiteral("OR ") + a
                + QStringLiteral(".KANDE_HEAD_ID>0 AND NOT EXISTS(select KH1.HEAD_ID from KANDE_HEAD KH1"),
            QStringLiteral("where KH1.KANDE_NR = (SELECT KH2.KANDE_NR FROM KANDE_HEAD KH2 WHERE KH2.HEAD_ID=")
                + a + QStringLiteral(".KANDE_HEAD_ID)"),
            QStringLiteral("and KH1.STATE = 0"),
            QStringLiteral("and KH1.MADE>=") + a + QStringLiteral(".MADE"), QStringLiteral("))") });
        // A document whose TEH_LIIK row has no KONT_ID is left out, as is one whose code has no
        // such row, even when it has no entry.
        add({ QStringLiteral(" EXISTS (SELECT TEH_LIIK_KOOD FROM TEH_LIIK WHERE TEH_LIIK.TEH_LIIK_KOOD=") + a
            + QStringLiteral(".TEH_LIIK_KOOD AND TEH_LIIK.KONT_ID IS NOT NULL)") });
        q.onlyNeedingPosting = true;
    }

    void order(const warehouse::TDocFinderFilter &flt, const QString &origin)
    {
        // Without a state limit several versions of one document can stand in the list, so type
        // and version join the sort keys to keep them together in a fixed order.
        const bool all = flt.state == warehouse::dscAll;
        QString text;
        if (flt.sort == warehouse::dsoNumber) {
            text = a + QStringLiteral(".DOK_NR DESC, ")
                + (all ? a + QStringLiteral(".DOK_TYYP_KOOD, ") + a + QStringLiteral(".VERSIOON DESC, ")
                       : QString())
                + a + QStringLiteral(".DOK_KUUP DESC");
        } else if (flt.sort == warehouse::dsoDate) {
            text = a + QStringLiteral(".DOK_KUUP DESC, ") + a + QStringLiteral(".DOK_NR DESC")
                + (all ? QStringLiteral(", ") + a + QStringLiteral(".DOK_TYYP_KOOD, ") + a
                            + QStringLiteral(".VERSIOON DESC")
                       : QString());
        } else if (flt.sort == warehouse::dsoFamily) {
            // Uses the LP1 columns, which BuildLDokFinderQuery joins only for the family sort.
            // Rows of one family stay together, and the document without a base document comes
            // first in it because its missing id counts as 0.
            text = QStringLiteral(
                "LP1.PERE_ALUSDOK_KUUP DESC, LP1.PERE_ALUSDOK_ID, coalesce(LH1.ALUSDOK_ID, 0)");
        } else if (!origin.isEmpty()) {
            // A column sort takes its direction from the filter. DOK_NR descending over all states
            // gives "LH1.DOK_NR DESC, LH1.DOK_TYYP_KOOD, LH1.VERSIOON DESC", and DOK_KUUP
            // ascending gives "LH1.DOK_KUUP, LH1.DOK_NR", so documents of one day follow their
            // numbers.
            const QString field = flt.sortField.trimmed().toUpper();
            text = origin + (flt.sortDesc ? QStringLiteral(" DESC") : QString());
            if (field == QLatin1String("DOK_NR") && all)
                text += QStringLiteral(", ") + a + QStringLiteral(".DOK_TYYP_KOOD, ") + a
                    + QStringLiteral(".VERSIOON") + (flt.sortDesc ? QStringLiteral(" DESC") : QString());
            else if (field == QLatin1String("DOK_KUUP") && !flt.sortDesc)
                text += QStringLiteral(", ") + a + QStringLiteral(".DOK_NR");
        }
        // An unknown or empty column name ends here without an ORDER BY, and the database is then
        // free to choose the row order.
        if (!text.isEmpty()) q.lines << QStringLiteral("ORDER BY ") + text;
    }

    warehouse::TDocFinderQuery &q;
    const QString a;
    QString joiner = QStringLiteral("WHERE ");
};

// The origin of a list field: its table column, or the column of a joined
// table for the names shown beside the keys.
QString rdfOrigin(const QString &fieldName, const char *alias, std::initializer_list<const char *> ownColumns,
    std::initializer_list<std::pair<const char *, const char *>> joined)
{
    // The name is compared in trimmed upper case, so " dok_nr " with the alias R_DOK gives
    // "R_DOK.DOK_NR". The returned text goes straight into the ORDER BY, which is why it is put
    // together only for names found in the two lists.
    const QString name = fieldName.trimmed().toUpper();
    if (name.isEmpty()) return QString();
    for (const char *column : ownColumns)
        if (name == QLatin1String(column)) return QLatin1String(alias) + QLatin1Char('.') + name;
    for (const auto &[field, origin] : joined)
        if (name == QLatin1String(field)) return QLatin1String(origin);
    // The empty result stands for a name that neither list knows; order then writes no sort.
    return QString();
}

} // namespace

namespace warehouse
{

void SetCashWindowPrinter(TCashWindowPrinter printer)
{
    // Replaces the printer set before. An empty one is allowed: the bulk print then opens and
    // closes the documents without printing.
    rdfCashPrinter() = std::move(printer);
}

// Turns the filter into the cash finder's statement. The select lines come first, then the
// conditions in the order of the calls, then the sort; the parameters collect in the same query
// object and belong to exactly these lines.
TDocFinderQuery BuildRDokFinderQuery(const TDocFinderFilter &flt)
{
    TDocFinderQuery query;
    query.lines << QStringLiteral(
        "select R_DOK.DOK_KUUP, R_DOK.DOK_NR, R_DOK.DOK_SEERIA, R_DOK.DOK_TYYP_KOOD, R_DOK.LAHTE_KASSA,")
                << QStringLiteral("R_DOK.PART_ID, R_DOK.R_DOK_HEAD_ID, R_DOK.SELGITUS, R_DOK.SIHT_KASSA, "
                                  "R_DOK.STATE, R_DOK.SUMMA,")
                << QStringLiteral("R_DOK.TEH_LIIK_KOOD, R_DOK.VAL_KOOD, PARTNER.FULL_NAME AS PART_NIMI, "
                                  "R_DOK.KANDE_HEAD_ID, R_DOK.VERSIOON")
                << QStringLiteral("from R_DOK left outer join PARTNER on PARTNER.PART_ID = R_DOK.PART_ID");
    TRdfBuilder b(query, QStringLiteral("R_DOK"));
    b.simple(flt.kuupaev, "DOK_KUUP", fvkDate, true, "KUUPAEV");
    // One typed desk number finds both the payments into that desk and those out of it.
    b.eitherColumn(flt.kassa, "SIHT_KASSA", "LAHTE_KASSA", fvkInteger, "KASSA", QStringLiteral("( "),
        QString(), QStringLiteral("))"));
    b.simple(flt.dokNr, "DOK_NR", fvkInteger, false, "DOK_NR");
    b.simple(flt.dokTyyp, "DOK_TYYP_KOOD", fvkText, true, "DOK_TYYP");
    b.simple(flt.tehLiik, "TEH_LIIK_KOOD", fvkText, true, "TEH_LIIK");
    b.simple(flt.partner, "PART_ID", fvkInteger, false, "PARTNER");
    b.simple(flt.summa, "SUMMA", fvkReal, false, "SUMMA");
    b.simple(flt.valuuta, "VAL_KOOD", fvkText, true, "VALUUTA");
    // CONTAINING finds the text anywhere in the column without regard to case. The collation
    // belongs to the column and so has to stand between its name and the operator.
    if (!flt.selgitus.isEmpty())
        b.add({ QStringLiteral("R_DOK.SELGITUS") + b.collated(flt.collateClause)
            + QStringLiteral("CONTAINING ") + b.quoted("SELGITUS", flt.selgitus) });
    if (!flt.viiteNumber.isEmpty())
        b.add({ QStringLiteral("R_DOK.VIITENUMBER = ") + b.quoted("VIITENUMBER", flt.viiteNumber) });
    // The last argument leaves the cash list without any state condition when all states are asked
    // for.
    b.stateAndPosting(flt.state, flt.vajaKonteerida, false);
    b.order(flt, RDokSortOrigin(flt.sortField));
    query.sortFieldAfter = flt.sortField;
    return query;
}

// Turns the filter into the warehouse finder's statement, with the same builder but more joins and
// filters. The select part is finished before the first condition, since it also serves as the
// base of the statement that re-reads a single row.
TDocFinderQuery BuildLDokFinderQuery(const TDocFinderFilter &flt)
{
    TDocFinderQuery query;
    // Decides about the LP1 columns, the LP1 join and the sort together. The three depend on each
    // other: a sort by LP1 without its join would be an invalid statement.
    query.familySort = flt.sort == dsoFamily;
    QStringList select;
    select << QStringLiteral("select LH1.DOK_KUUP, LH1.DOK_NR, LH1.DOK_SEERIA, LH1.DOK_TYYP_KOOD,")
           << QStringLiteral(
                  "LH1.LAHTE_LADU, LH1.PART_ID, LH1.L_DOK_HEAD_ID, LH1.KANDE_HEAD_ID, LH1.SELGITUS,")
           << QStringLiteral("LH1.SIHT_LADU, LH1.STATE, LH1.KOIK_KOKKU_VAL, LH1.TEH_LIIK_KOOD, LH1.VAL_KOOD, "
                             "PARTNER.FULL_NAME AS PART_NIMI, PARTNER.KOOD AS PART_KOOD,")
           << QStringLiteral("LH1.DOK_TEG_NR, LH1.DOK_TEG_NIMI, LH1.VERSIOON, PARTNER.ARVE_EPOSTIGA, "
                             "PARTNER.ARVE_EPOST, PARTNER.E_POST AS PART_EPOST,")
           << QStringLiteral("PARTNER.ARVE_POSTIGA, PARTNER.ARVE_FAKSIGA, PARTNER.ARVE_EARVEGA, "
                             "PARTNER.KASUTA_TEIST_KEELT, PARTNER_KOHT.NIMI AS PARTNER_KOHT_NIMI,")
           << QStringLiteral(
                  "LH1.PROJEKT_ID, PR1.NIMI AS PROJ_NIMI, LH1.MAKSE_T_ID, MT1.NIMI AS MAKSE_T_NIMI,");
    if (query.familySort) select << QStringLiteral("LP1.PERE_ALUSDOK_ID, LP1.PERE_ALUSDOK_KUUP,");
    select << QStringLiteral("COALESCE(LH1.ALUSDOK_ID, 0) AS ALUSDOK_ID,")
           << QStringLiteral("LH1.YLD_KULUD_VAL, LH1.YLD_KULUD, LH1.KAUBA_SOETUS, DOK_AGENT.NIMI AS "
                             "DOK_AGENT_NIMI, LH1.KOKKU_KM_TA_VAL, LH1.KAIBEMAKS_VAL")
           << QStringLiteral("from L_DOK_HEAD LH1");
    if (query.familySort)
        select << QStringLiteral("left join LDOK_PERE_ESIMENE_INFO(LH1.L_DOK_HEAD_ID) LP1 on 1=1");
    select << QStringLiteral("left outer join PARTNER ON PARTNER.PART_ID=LH1.PART_ID")
           << QStringLiteral("left outer join PARTNER_KOHT ON PARTNER_KOHT.PART_KOHT_ID=LH1.PART_KOHT_ID")
           << QStringLiteral("left outer join PROJEKT PR1 on PR1.PROJEKT_ID=LH1.PROJEKT_ID")
           << QStringLiteral("left outer join MAKSE_T MT1 on MT1.MAKSE_T_ID=LH1.MAKSE_T_ID")
           << QStringLiteral("left outer join PARTN_AGENDID DOK_AGENT on DOK_AGENT.PART_ID=LH1.AGENT_ID");
    query.lines = select;
    // Made from the bare select before any condition is added, so a single row can be read again
    // by its key even when it no longer fits the filter. It needs L_DOK_HEAD_ID alone and none of
    // the filter parameters.
    query.refreshSql
        = select.join(QLatin1Char('\n')) + QStringLiteral("\nwhere LH1.L_DOK_HEAD_ID=:L_DOK_HEAD_ID");

    TRdfBuilder b(query, QStringLiteral("LH1"));
    // Opens two brackets, the EXISTS and the condition inside it, so each use has to end with
    // "))". A document is found once however many of its rows match, which a join to the rows
    // would not give.
    const QString rowExists = QStringLiteral("EXISTS (SELECT LR1.L_DOK_READ_ID FROM L_DOK_READ LR1 WHERE "
                                             "LR1.L_DOK_HEAD_ID=LH1.L_DOK_HEAD_ID AND (");
    b.simple(flt.kuupaev, "DOK_KUUP", fvkDate, true, "KUUPAEV");
    b.eitherColumn(flt.kassa, "SIHT_LADU", "LAHTE_LADU", fvkInteger, "LADU", QStringLiteral("( "), QString(),
        QStringLiteral("))"));
    b.simple(flt.dokNr, "DOK_NR", fvkInteger, false, "DOK_NR");
    b.simple(flt.dokTyyp, "DOK_TYYP_KOOD", fvkText, true, "DOK_TYYP");
    b.simple(flt.tehLiik, "TEH_LIIK_KOOD", fvkText, true, "TEH_LIIK");
    b.simple(flt.partner, "PART_ID", fvkInteger, false, "PARTNER");
    b.simple(flt.partnerKoht, "PART_KOHT_ID", fvkInteger, false, "PART_KOHT");
    // The typed amount may match either of two totals of the document. The same text is converted
    // once per column, and the five lines form one bracketed OR.
    if (!flt.summa.isEmpty()) {
        const QString base = b.f(flt.summa, QStringLiteral("LH1.KOIK_KOKKU"), fvkReal, false, "SUMMA_1");
        const QString own = b.f(flt.summa, QStringLiteral("LH1.KOIK_KOKKU_VAL"), fvkReal, false, "SUMMA_2");
        if (!base.isEmpty())
            b.add({ QStringLiteral("("), QLatin1Char('(') + base + QLatin1Char(')'),
                QStringLiteral(" OR (") + own + QLatin1Char(')'), QStringLiteral(")") });
    }
    // Text of blanks alone is refused before the conversion, because keepBlanks is on for article
    // codes and blanks are kept as part of the value there.
    if (!flt.artikkel.trimmed().isEmpty()) {
        const QString c = b.f(flt.artikkel, QStringLiteral("LR1.ART_ID"), fvkText, true, "ART_ID", true);
        if (!c.isEmpty()) b.add({ rowExists + c + QStringLiteral("))") });
    }
    b.simple(flt.valuuta, "VAL_KOOD", fvkText, true, "VALUUTA");
    // The text is bound four times under separate names, once per searched column, so each place
    // in the statement has its own parameter.
    if (!flt.selgitus.isEmpty())
        b.add({ QStringLiteral("(LH1.SELGITUS") + b.collated(flt.collateClause)
            + QStringLiteral("CONTAINING ") + b.quoted("SELGITUS_1", flt.selgitus)
            + QStringLiteral(" OR LH1.L_DOK_KIRJELDUS1 CONTAINING ") + b.quoted("SELGITUS_2", flt.selgitus)
            + QStringLiteral(" OR LH1.L_DOK_KIRJELDUS2 CONTAINING ") + b.quoted("SELGITUS_3", flt.selgitus)
            + QStringLiteral(" OR LH1.L_DOK_KIRJELDUS3 CONTAINING ") + b.quoted("SELGITUS_4", flt.selgitus)
            + QLatin1Char(')') });
    if (!flt.viiteNumber.isEmpty())
        b.add({ QStringLiteral("LH1.VIITENUMBER = ") + b.quoted("VIITENUMBER", flt.viiteNumber) });
    b.simple(flt.dokTegNr, "DOK_TEG_NR", fvkText, true, "DOK_TEG_NR", true);
    if (!flt.dokTegNimi.isEmpty())
        b.add({ QStringLiteral("LH1.DOK_TEG_NIMI") + b.collated(flt.collateClause)
            + QStringLiteral("CONTAINING ") + b.quoted("DOK_TEG_NIMI", flt.dokTegNimi) });
    // A row's own project counts before the one in the document's head. With project 5 in the
    // head, a document is found by 5 if at least one row has no project or has 5; it is not found
    // if its rows all name other projects, or if it has no rows.
    if (!flt.projekt.trimmed().isEmpty()) {
        const QString c = b.f(flt.projekt, QStringLiteral("COALESCE(LR1.RIDA_PROJEKT_ID, LH1.PROJEKT_ID)"),
            fvkInteger, false, "PROJEKT");
        if (!c.isEmpty()) b.add({ rowExists + c + QStringLiteral("))") });
    }
    // Works like the project filter: the contract of the row first, then that of the head.
    if (!flt.leping.trimmed().isEmpty()) {
        const QString c = b.f(flt.leping, QStringLiteral("COALESCE(LR1.RIDA_LEPING_ID, LH1.LEPING_ID)"),
            fvkInteger, false, "LEPING");
        if (!c.isEmpty()) b.add({ rowExists + c + QStringLiteral("))") });
    }
    b.simple(flt.makseTing, "MAKSE_T_ID", fvkInteger, false, "MAKSE_T");
    // Passing true keeps documents with STATE 1 out of the list even when no state is chosen.
    b.stateAndPosting(flt.state, flt.vajaKonteerida, true);
    // Three conditions in one entry, so the later lines carry their own AND. The document must
    // have extra costs, none of its rows may hold an article whose LISAKULU_OPT is 0 or null, and
    // the allocated sum must differ from the costs. Allocations to any document of the same type
    // and number are added up, leaving out owners with STATE 1, 2 or 4. With costs of 100, an
    // allocated 60 lists the document, 100 does not, and 110 does again.
    if (flt.costDocChooser)
        b.add({ QStringLiteral("lh1.SOETUSE_LISAKULUD<>0"),
            QStringLiteral("AND NOT EXISTS (SELECT LR1.L_DOK_READ_ID FROM L_DOK_READ LR1 join ARTIKKEL A1 on "
                           "A1.ART_ID=LR1.ART_ID WHERE LR1.L_DOK_HEAD_ID=LH1.L_DOK_HEAD_ID AND "
                           "COALESCE(A1.LISAKULU_OPT,0)=0)"),
            QStringLiteral(
                "AND LH1.SOETUSE_LISAKULUD <> COALESCE((select ROUND(SUM(ESITUS_SUMD(K2.DOK_KUUP, "
                "M1.PVAL_KOOD, "
                "K2.PVAL_KOOD, L_LISA_KULUD.LISA_SOETUSE_LISAKULUD * case when M1.SIHT_LADU IS NOT NULL AND "
                "K2.LAHTE_LADU IS NOT NULL AND K2.SIHT_LADU IS NULL THEN -1 ELSE 1 END)), 4) from "
                "L_LISA_KULUD "
                "join L_DOK_HEAD M1 on M1.L_DOK_HEAD_ID = L_LISA_KULUD.OMANIK_ID join L_DOK_HEAD K1 on "
                "K1.L_DOK_HEAD_ID=L_LISA_KULUD.KULUDOK_ID join L_DOK_HEAD K2 on "
                "K2.DOK_TYYP_KOOD=K1.DOK_TYYP_KOOD and K2.DOK_NR=K1.DOK_NR where K2.L_DOK_HEAD_ID = "
                "LH1.L_DOK_HEAD_ID and M1.STATE not in (1, 2, 4)), 0)") });
    // Indexed by the chosen way, so the order has to match the numbers that arrive in
    // arveEdastViis. Entry 0 is null and stands for no filter; the last entry finds partners for
    // whom none of the four ways is set.
    static const char *const deliveryWays[] = { nullptr, "PARTNER.ARVE_POSTIGA=1", "PARTNER.ARVE_FAKSIGA=1",
        "PARTNER.ARVE_EPOSTIGA=1", "PARTNER.ARVE_EARVEGA=1",
        "(COALESCE(PARTNER.ARVE_POSTIGA, 0)=0 AND COALESCE(PARTNER.ARVE_FAKSIGA, 0)=0 AND "
        "COALESCE(PARTNER.ARVE_EPOSTIGA, 0)=0 AND COALESCE(PARTNER.ARVE_EARVEGA, 0)=0)" };
    // Keeps the index within 1 to 5: entry 0 holds no text, and larger numbers lie past the end of
    // the table.
    if (flt.arveEdastViis > 0 && flt.arveEdastViis <= 5)
        b.add({ QLatin1String(deliveryWays[flt.arveEdastViis]) });
    // The choice is one higher than the stored value: 1 looks for 0 or null, 2 for 1 and 3 for 2.
    // Other numbers add no condition.
    if (flt.partnKeel == 1)
        b.add({ QStringLiteral("COALESCE(PARTNER.KASUTA_TEIST_KEELT, 0)=0") });
    else if (flt.partnKeel == 2 || flt.partnKeel == 3)
        b.add({ QStringLiteral("PARTNER.KASUTA_TEIST_KEELT=") + QString::number(flt.partnKeel - 1) });
    // The cast drops the time of day, so a typed date finds documents made at any hour of that
    // day.
    if (!flt.made.isEmpty()) {
        const QString c = b.f(flt.made, QStringLiteral("CAST(LH1.MADE AS DATE)"), fvkDate, true, "MADE");
        if (!c.isEmpty()) b.add({ QLatin1Char('(') + c + QLatin1Char(')') });
    }

    // Only a column of the list may sort it: the family columns exist only
    // while the family sort builds them, and that sort has its own order.
    b.order(flt, query.familySort ? QString() : LDokSortOrigin(flt.sortField));
    // Names the list column that the finished order begins with. The family sort follows no single
    // column of the list and so leaves the name empty.
    if (flt.sort == dsoNumber)
        query.sortFieldAfter = QStringLiteral("DOK_NR");
    else if (flt.sort == dsoDate)
        query.sortFieldAfter = QStringLiteral("DOK_KUUP");
    else if (flt.sort == dsoFamily)
        query.sortFieldAfter.clear();
    else
        query.sortFieldAfter = flt.sortField;
    return query;
}

// The columns of the cash select that may be sorted by. A column added to that select needs an
// entry here as well, or a click on its title gives an unsorted list.
QString RDokSortOrigin(const QString &fieldName)
{
    return rdfOrigin(fieldName, "R_DOK",
        { "DOK_KUUP", "DOK_NR", "DOK_SEERIA", "DOK_TYYP_KOOD", "LAHTE_KASSA", "PART_ID", "R_DOK_HEAD_ID",
            "SELGITUS", "SIHT_KASSA", "STATE", "SUMMA", "TEH_LIIK_KOOD", "VAL_KOOD", "KANDE_HEAD_ID",
            "VERSIOON" },
        { { "PART_NIMI", "PARTNER.NIMI" } });
}

// The same for the warehouse select. PERE_ALUSDOK_ID and PERE_ALUSDOK_KUUP are not listed, because
// the statement has them only during the family sort.
QString LDokSortOrigin(const QString &fieldName)
{
    return rdfOrigin(fieldName, "LH1",
        { "DOK_KUUP", "DOK_NR", "DOK_SEERIA", "DOK_TYYP_KOOD", "LAHTE_LADU", "PART_ID", "L_DOK_HEAD_ID",
            "KANDE_HEAD_ID", "SELGITUS", "SIHT_LADU", "STATE", "KOIK_KOKKU_VAL", "TEH_LIIK_KOOD", "VAL_KOOD",
            "DOK_TEG_NR", "DOK_TEG_NIMI", "VERSIOON", "PROJEKT_ID", "MAKSE_T_ID", "ALUSDOK_ID",
            "YLD_KULUD_VAL", "YLD_KULUD", "KAUBA_SOETUS", "KOKKU_KM_TA_VAL", "KAIBEMAKS_VAL" },
        { { "PART_NIMI", "PARTNER.NIMI" }, { "PART_KOOD", "PARTNER.KOOD" },
            { "ARVE_EPOSTIGA", "PARTNER.ARVE_EPOSTIGA" }, { "ARVE_EPOST", "PARTNER.ARVE_EPOST" },
            { "PART_EPOST", "PARTNER.E_POST" }, { "ARVE_POSTIGA", "PARTNER.ARVE_POSTIGA" },
            { "ARVE_FAKSIGA", "PARTNER.ARVE_FAKSIGA" }, { "ARVE_EARVEGA", "PARTNER.ARVE_EARVEGA" },
            { "KASUTA_TEIST_KEELT", "PARTNER.KASUTA_TEIST_KEELT" },
            { "PARTNER_KOHT_NIMI", "PARTNER_KOHT.NIMI" }, { "PROJ_NIMI", "PR1.NIMI" },
            { "MAKSE_T_NIMI", "MT1.NIMI" }, { "DOK_AGENT_NIMI", "DOK_AGENT.NIMI" } });
}

} // namespace warehouse

// --- TfmOtsiRDokList ---------------------------------------------------------------------

TfmOtsiRDokList::TfmOtsiRDokList(QWidget *owner)
    : TfmListTransBaas(owner)
    , m_query(rdfCashQuery())
{
    // Runs inside the constructor, so virtual methods called from build resolve to this class and
    // not to a derived finder, which has to add its own parts afterwards.
    build();
}

TfmOtsiRDokList::TfmOtsiRDokList(QWidget *owner, int readOnly, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, readOnly)
    , m_query(rdfCashQuery())
{
    build();
}

TfmOtsiRDokList::TfmOtsiRDokList(QWidget *owner, int readOnly, bool editMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, editMode, readOnly)
    , m_query(rdfCashQuery())
{
    build();
}

// The way in for a derived finder, which brings its own query and document class. DokKlass has to
// be set before build, since captions, sort choices and columns depend on it; the query is only
// referenced and must outlive the window.
TfmOtsiRDokList::TfmOtsiRDokList(
    QWidget *owner, int readOnly, bool editMode, db::Transaction *transaction, db::Query &query, int docClass)
    : TfmListTransBaas(owner, transaction, editMode, readOnly)
    , DokKlass(docClass)
    , m_query(query)
{
    build();
}

TfmOtsiRDokList::~TfmOtsiRDokList()
{
    // The grid's model watches the shared dataset, which outlives the window.
    SetDataSet(nullptr);
}

QLineEdit *TfmOtsiRDokList::AddFilterEdit(const QString &caption, const char *name, bool upper)
{
    auto *label = new QLabel(caption, m_filters);
    auto *edit = new QLineEdit(m_filters);
    edit->setObjectName(QLatin1String(name));
    label->setBuddy(edit);
    if (upper) registers::TypeInUpperCase(edit);
    // textChanged also fires when code sets the text, so a value put in by a lookup counts as a
    // change of the search just like typing.
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { SearchChanged(edit); });
    AddFilterRow(label, edit);
    return edit;
}

// Fills the filter grid downwards, six rows to a block. A block is three columns wide: label,
// field, and a third one left for the lookup button. The seventh field therefore starts again at
// row 0 with its label in column 3 and its field in column 4.
void TfmOtsiRDokList::AddFilterRow(QWidget *label, QWidget *field)
{
    auto *grid = static_cast<QGridLayout *>(m_filters->layout());
    if (label) grid->addWidget(label, m_filterRow, m_filterColumn * 3);
    grid->addWidget(field, m_filterRow, m_filterColumn * 3 + 1);
    if (++m_filterRow == 6) {
        m_filterRow = 0;
        ++m_filterColumn;
    }
}

void TfmOtsiRDokList::build()
{
    const bool cash = DokKlass == 1;
    setObjectName(cash ? QStringLiteral("fmOtsiRDokList") : QStringLiteral("fmOtsiLDokList"));
    setWindowTitle(cash ? _(QStringLiteral("Otsi kassadokument")) : _(QStringLiteral("Otsi laodokument")));
    btOk->setText(_(QStringLiteral("&Ava")));
    btPrint->setVisible(true);
    btEkspordi->setVisible(true);

    m_filters = new QWidget(SearchArea());
    auto *grid = new QGridLayout(m_filters);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    SearchArea()->layout()->addWidget(m_filters);

    // A "..." beside an edit opens its lookup.
    const auto withLookup = [this](QLineEdit *edit, const char *name, void (TfmOtsiRDokList::*handler)()) {
        auto *button = new QPushButton(QStringLiteral("..."), m_filters);
        button->setObjectName(QLatin1String(name));
        button->setAutoDefault(false);
        button->setFixedWidth(24);
        auto *grid = static_cast<QGridLayout *>(m_filters->layout());
        // The button finds its place from the position of its edit, so the edit has to be in the
        // grid already. The cell to the right is free because AddFilterRow leaves it so.
        const int index = grid->indexOf(edit);
        int row = 0, column = 0, rs = 0, cs = 0;
        grid->getItemPosition(index, &row, &column, &rs, &cs);
        grid->addWidget(button, row, column + 1);
        connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return button;
    };
    edKuupaev = AddFilterEdit(_(QStringLiteral("K&uupäev:")), "edKuupaev", false);
    edDokTyyp = AddFilterEdit(_(QStringLiteral("Dok.tüüp:")), "edDokTyyp", true);
    btOtsiDokTyyp = withLookup(edDokTyyp, "btOtsiDokTyyp", &TfmOtsiRDokList::btOtsiDokTyypClick);
    edDokNr = AddFilterEdit(_(QStringLiteral("Dok.nr:")), "edDokNr", false);
    edKassa
        = AddFilterEdit(cash ? _(QStringLiteral("Kassa:")) : _(QStringLiteral("Ladu:")), "edKassa", false);
    // The handler is called through a pointer to a virtual method, so the warehouse finder's own
    // btOtsiKassaClick answers this button although it is connected here.
    btOtsiKassa = withLookup(edKassa, "btOtsiKassa", &TfmOtsiRDokList::btOtsiKassaClick);
    edPartner = AddFilterEdit(_(QStringLiteral("Partner:")), "edPartner", false);
    btOtsiPartner = withLookup(edPartner, "btOtsiPartner", &TfmOtsiRDokList::btOtsiPartnerClick);
    edSumma = AddFilterEdit(_(QStringLiteral("Summa:")), "edSumma", false);
    edValuuta = AddFilterEdit(_(QStringLiteral("Valuuta:")), "edValuuta", true);
    btOtsiValuuta = withLookup(edValuuta, "btOtsiValuuta", &TfmOtsiRDokList::btOtsiValuutaClick);
    edSelgitus = AddFilterEdit(_(QStringLiteral("Selgitus:")), "edSelgitus", false);
    edViiteNumber = AddFilterEdit(_(QStringLiteral("Viitenr:")), "edViiteNumber", false);
    edTehLiik = AddFilterEdit(_(QStringLiteral("Dok.teh.liik:")), "edTehLiik", true);
    btOtsiTehLiik = withLookup(edTehLiik, "btOtsiTehLiik", &TfmOtsiRDokList::btOtsiTehLiikClick);

    auto *options = new QWidget(SearchArea());
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    SearchArea()->layout()->addWidget(options);
    cbKehtivad = new QComboBox(options);
    cbKehtivad->setObjectName(QStringLiteral("cbKehtivad"));
    cbKehtivad->setToolTip(_(QStringLiteral("Millise seisundiga dokumente näidata")));
    // The index of an item goes into the filter as the state, so the order of the items must stay
    // that of the dsc constants.
    cbKehtivad->addItems({ _(QStringLiteral("(näita kõik)")), _(QStringLiteral("Ainult kehtivad dokumendid")),
        _(QStringLiteral("Kehtivad ja pooleliolevad")), _(QStringLiteral("Ainult pooleliolevad")) });
    cbKehtivad->setCurrentIndex(warehouse::dscValid);
    // activated comes only from the user's choice. Setting the index in code, as below in
    // ClearSearch, does not run the handler.
    connect(cbKehtivad, &QComboBox::activated, this, [this] { cbKehtivadClick(); });
    optionsLayout->addWidget(cbKehtivad);
    cbVajaKonteerida = new QCheckBox(_(QStringLiteral("Ainult kontee&rimist vajavad")), options);
    cbVajaKonteerida->setObjectName(QStringLiteral("cbVajaKonteerida"));
    connect(cbVajaKonteerida, &QCheckBox::clicked, this, [this] { SearchChanged(cbVajaKonteerida); });
    optionsLayout->addWidget(cbVajaKonteerida);

    auto *sortBox = new QWidget(options);
    sortBox->setObjectName(QStringLiteral("rgSorteeriBox"));
    sortBox->setToolTip(_(QStringLiteral("Sorteerida saab ka klikkides hiirega vastava veeru tiitlil")));
    auto *sortGrid = new QGridLayout(sortBox);
    sortGrid->setContentsMargins(0, 0, 0, 0);
    sortGrid->addWidget(new QLabel(_(QStringLiteral("Sorteeri")), sortBox), 0, 0, 1, 2);
    rgSorteeri = new QButtonGroup(this);
    rgSorteeri->setObjectName(QStringLiteral("rgSorteeri"));
    QStringList sorts { _(QStringLiteral("Number")), _(QStringLiteral("Kuupäev")) };
    if (!cash) sorts << _(QStringLiteral("Perekond"));
    // The button ids become the sort choice, so the order of the captions must stay that of the
    // dso constants. Two buttons share a row: the third, which the cash finder does not have,
    // stands alone in the second row of buttons.
    for (int i = 0; i < sorts.size(); ++i) {
        auto *button = new QRadioButton(sorts[i], sortBox);
        rgSorteeri->addButton(button, i);
        sortGrid->addWidget(button, 1 + i / 2, i % 2);
    }
    rgSorteeri->button(0)->setChecked(true);
    connect(rgSorteeri, &QButtonGroup::idClicked, this, [this] { SearchChanged(rgSorteeri); });
    optionsLayout->addWidget(sortBox);
    // The column sort has no visible control. Its field and direction are kept in two hidden
    // widgets, so that they can be saved and restored like the other search controls.
    edSortHidden = new QLineEdit(options);
    edSortHidden->setObjectName(QStringLiteral("edSortHidden"));
    edSortHidden->setVisible(false);
    cbSortDescHidden = new QCheckBox(options);
    cbSortDescHidden->setObjectName(QStringLiteral("cbSortDescHidden"));
    cbSortDescHidden->setVisible(false);
    optionsLayout->addStretch(1);

    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setVisible(false);
        b->setEnabled(false);
    }
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    const auto panelButton = [&](const QString &caption, const char *name, const QString &hint) {
        auto *b = new QPushButton(caption, Panel2);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        if (!hint.isEmpty()) b->setToolTip(hint);
        // Index 2 is used again for every button and pushes the earlier ones to the right. The row
        // ends up as btTrykiKoik, btKonteeri, btKonteeriKoik, btPDF.
        bottom->insertWidget(2, b);
        return b;
    };
    // Inserted before the stretch in reverse order: they stand in the
    // reading order after the list's print and export.
    btPDF = panelButton(cash ? QStringLiteral("PDF") : _(QStringLiteral("Saada")), "btPDF",
        cash ? QString() : _(QStringLiteral("Saada arved e-postiga / salvesta PDF")));
    btKonteeriKoik = panelButton(_(QStringLiteral("Konteeri kõik")), "btKonteeriKoik",
        _(QStringLiteral("Kõigi otsingutingimusele vastavate dokumentide konteerimine /  ülearvutamine")));
    btKonteeri = panelButton(_(QStringLiteral("Konteeri")), "btKonteeri",
        _(QStringLiteral("Valitud dokumendi konteerimine / ülearvutamine")));
    btTrykiKoik = panelButton(_(QStringLiteral("&Trüki kõik")), "btTrykiKoik", QString());
    btKonteeri->setProperty("tag", 0);
    btKonteeriKoik->setProperty("tag", 1);
    connect(btTrykiKoik, &QPushButton::clicked, this, [this] { Guarded([this] { btTrykiKoikClick(); }); });
    connect(btKonteeri, &QPushButton::clicked, this, [this] { Guarded([this] { btKonteeriClick(false); }); });
    connect(
        btKonteeriKoik, &QPushButton::clicked, this, [this] { Guarded([this] { btKonteeriClick(true); }); });
    connect(btPDF, &QPushButton::clicked, this, [this] { Guarded([this] { btPDFClick(); }); });
    popPDFActions = new QMenu(this);
    popPDFActions->setObjectName(QStringLiteral("popPDFActions"));
    if (cash) {
        popPDFActions->addAction(_(QStringLiteral("Salvesta kõik PDF-failidena")));
        popPDFActions->addAction(_(QStringLiteral("Saada e-postiga")));
        popPDFActions->addAction(_(QStringLiteral("Salvesta ja saada e-postiga")));
    }
    pbBar = new QProgressBar(this);
    pbBar->setObjectName(QStringLiteral("pbBar"));
    pbBar->setVisible(false);
    layout()->addWidget(pbBar);

    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(
        DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { AcceptSelection(); }); });
    SetDataSet(&m_query);
    setupColumns();
    // Nothing has been found yet; RunQuery enables them once there are rows.
    for (QPushButton *b : { btTrykiKoik, btKonteeri, btKonteeriKoik, btPDF })
        b->setEnabled(false);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Sets the columns of the cash list only. For another document class it returns at once, so the
// warehouse finder has to set its own.
void TfmOtsiRDokList::setupColumns()
{
    if (DokKlass != 1) return;
    registers::SetGridColumns(*this,
        { { QStringLiteral("DOK_NR"), _(QStringLiteral("Dok. nr.")), 70 },
            { QStringLiteral("DOK_TYYP_KOOD"), _(QStringLiteral("Dok. tüüp")), 60 },
            { QStringLiteral("DOK_KUUP"), _(QStringLiteral("Kuup.")), 80 },
            { QStringLiteral("PART_NIMI"), _(QStringLiteral("Partner")), 200 },
            { QStringLiteral("SUMMA"), _(QStringLiteral("Summa")), 90 },
            { QStringLiteral("VAL_KOOD"), _(QStringLiteral("Val")), 40 },
            { QStringLiteral("SELGITUS"), _(QStringLiteral("Selgitus")), 220 },
            { QStringLiteral("STATE"), _(QStringLiteral("Seisund")), 90 },
            { QStringLiteral("TEH_LIIK_KOOD"), _(QStringLiteral("Dok.teh.liik")), 80 } });
}

// Takes the texts as typed, without trimming; the builders decide what counts as empty. The hidden
// sort widgets are read even while a sort button is checked, and the builder then ignores the
// direction in them.
warehouse::TDocFinderFilter TfmOtsiRDokList::CurrentFilter() const
{
    warehouse::TDocFinderFilter f;
    f.kuupaev = edKuupaev->text();
    f.dokTyyp = edDokTyyp->text();
    f.dokNr = edDokNr->text();
    f.kassa = edKassa->text();
    f.partner = edPartner->text();
    f.summa = edSumma->text();
    f.valuuta = edValuuta->text();
    f.selgitus = edSelgitus->text();
    f.viiteNumber = edViiteNumber->text();
    f.tehLiik = edTehLiik->text();
    f.state = cbKehtivad->currentIndex();
    f.vajaKonteerida = cbVajaKonteerida->isChecked();
    f.sort = SortChoice();
    f.sortField = edSortHidden->text();
    f.sortDesc = cbSortDescHidden->isChecked();
    f.collateClause = GetCollateClause(static_cast<const db::DataSet *>(&m_query));
    return f;
}

int TfmOtsiRDokList::SortChoice() const
{
    // Qt returns -1 when no button is checked, which is the state SetSortChoice leaves for the
    // column sort.
    return rgSorteeri->checkedId();
}

void TfmOtsiRDokList::SetSortChoice(int choice)
{
    // An exclusive group keeps one button checked: the column sort checks none.
    rgSorteeri->setExclusive(false);
    // setChecked raises no idClicked, so changing the sort here starts no search by itself; the
    // callers that need one run it themselves.
    for (QAbstractButton *b : rgSorteeri->buttons())
        b->setChecked(rgSorteeri->id(b) == choice);
    rgSorteeri->setExclusive(true);
}

QString TfmOtsiRDokList::HeadIdField() const
{
    return QStringLiteral("R_DOK_HEAD_ID");
}

void TfmOtsiRDokList::BuildQuery(QStringList &sqlLines)
{
    // Cleared before the build, so that a failure in it cannot leave the parameters of an earlier
    // statement behind. The lines and the parameters handed on below belong together, and
    // OnlyNeedingPosting describes the same search.
    m_params.clear();
    warehouse::TDocFinderQuery query = warehouse::BuildRDokFinderQuery(CurrentFilter());
    sqlLines << query.lines;
    m_params = std::move(query.params);
    OnlyNeedingPosting = query.onlyNeedingPosting;
}

// Relies on BuildQuery having run for this very statement: each kept name has to occur in it as a
// parameter.
void TfmOtsiRDokList::SetQueryParams(db::Query &query)
{
    for (const TFilterParam &param : std::as_const(m_params))
        query.ParamByName(param.name).setValue(param.value);
}

// Copies the current row into the Chosen fields for the caller. On an empty or closed list only
// ChosenHeadId is reset, to -1, and the others keep their earlier values, so a caller must look at
// ChosenHeadId first.
void TfmOtsiRDokList::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    const db::DataSet &ds = m_query;
    if (!ds.Active() || ds.IsEmpty()) {
        ChosenHeadId = -1;
        return;
    }
    // The key column comes from the virtual HeadIdField, which lets the warehouse finder use this
    // method with its own table.
    ResultCode = ds.FieldByName(HeadIdField())->AsString().trimmed();
    ChosenHeadId = ds.FieldByName(HeadIdField())->AsInteger();
    ChosenDokNr = ds.FieldByName(QStringLiteral("DOK_NR"))->AsInteger();
    ChosenDokTyyp = ds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed();
    ChosenTehLiik = ds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
}

bool TfmOtsiRDokList::StaysOpenAfterChoice() const
{
    return windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// Has two outcomes. A modal finder stores the row and closes with mrOk, leaving the opening to its
// caller; a modeless one opens the document itself through the router and does not touch the
// Chosen fields.
void TfmOtsiRDokList::AcceptSelection()
{
    if (isModal()) {
        StoreSelection();
        if (ChosenHeadId > 0)
            SetModalResult(ui::mrOk);
        else
            ui::ShowMessage(_(QStringLiteral("Valik on tühi")));
        return;
    }
    const db::DataSet &ds = m_query;
    // A closed or empty list gives 0 and so shares the empty-choice message with a row that has no
    // valid key.
    const int headId = ds.Active() && !ds.IsEmpty() ? ds.FieldByName(HeadIdField())->AsInteger() : 0;
    if (headId <= 0) {
        ui::ShowMessage(_(QStringLiteral("Valik on tühi")));
        return;
    }
    if (!fmMainLadu) throw EAppError(warehouse::DocWindowMissingText(DokKlass));
    const QString type = ds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed();
    const QString kind = ds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
    if (DokKlass == 1)
        fmMainLadu->DocRouter().OpenRDokByKind(headId, type, kind);
    else
        fmMainLadu->DocRouter().OpenLDokByKind(headId, type, kind);
    // Reached only when the document was opened without an exception; after a failure the finder
    // stays in view with its row.
    if (!StaysOpenAfterChoice()) hide();
}

void TfmOtsiRDokList::RegisterSortSettings()
{
    AddSaveControl(this, QString(), QString());
    const std::pair<QObject *, const char *> fields[]
        = { { edKuupaev, "KUUPAEV" }, { edDokTyyp, "DOKTYYP" }, { edDokNr, "DOKNR" }, { edKassa, "KASSA" },
              { edPartner, "PARTNER" }, { edSumma, "SUMMA" }, { edValuuta, "VALUUTA" },
              { edSelgitus, "SELGITUS" }, { edViiteNumber, "VIITENUMBER" }, { edTehLiik, "TEH_LIIK" } };
    // The keys are the names under which the values are stored, so renaming one makes the finder
    // miss what was saved before.
    for (const auto &[control, key] : fields)
        AddSaveControl(control, QLatin1String(key), QString());
    // The default is the item index 1, the valid documents, which is also what build selects.
    AddSaveControl(cbKehtivad, QStringLiteral("KEHTIVAD"), QStringLiteral("1"));
    AddSaveControl(cbVajaKonteerida, QStringLiteral("VAJA_KONTEERIDA"), QString());
    AddSaveControl(rgSorteeri, QStringLiteral("SORTEERI"), QString());
    AddSaveControl(edSortHidden, QStringLiteral("_ORDER_BY"), QString());
    AddSaveControl(cbSortDescHidden, QStringLiteral("_ORDER_DESC"), QString());
}

// Clears the search but keeps how the list is shown: the state choice and the sort are read before
// the base method runs and put back after it.
void TfmOtsiRDokList::ClearSearch()
{
    const int state = cbKehtivad->currentIndex();
    const int sort = SortChoice();
    const QString field = edSortHidden->text();
    const bool desc = cbSortDescHidden->isChecked();
    TfmListTransBaas::ClearSearch();
    cbKehtivad->setCurrentIndex(state);
    SetSortChoice(sort);
    edSortHidden->setText(field);
    cbSortDescHidden->setChecked(desc);
}

// An empty section stands for storing nothing, when the user has switched remembering off in the
// preferences. Without a preferences window the search is stored. btKonteeriClick hands the same
// section to its dialog, which follows the same rule.
QString TfmOtsiRDokList::GetSettingsSection()
{
    const bool store = !fmEelistused || fmEelistused->cbSalvRDokOtsing->isChecked();
    return store ? QStringLiteral("RDOK_OTSING") : QString();
}

// Sorts by the clicked title and turns the direction when the same title is clicked again. From
// the number button, a click on DOK_NR gives the ascending column sort, and a second click checks
// the number button again, descending. A click on SUMMA from there sorts by SUMMA descending,
// since a new column takes over the current direction.
void TfmOtsiRDokList::SortByField(const QString &fieldName)
{
    const QString clicked = fieldName.trimmed().toUpper();
    QString current;
    // The two buttons sort downwards whatever the hidden widgets say, so these are first brought
    // in line with what the list really shows.
    if (SortChoice() == warehouse::dsoNumber) {
        cbSortDescHidden->setChecked(true);
        current = QStringLiteral("DOK_NR");
    } else if (SortChoice() == warehouse::dsoDate) {
        cbSortDescHidden->setChecked(true);
        current = QStringLiteral("DOK_KUUP");
    } else {
        current = edSortHidden->text().trimmed().toUpper();
    }
    const bool desc = cbSortDescHidden->isChecked();
    const auto ownSort = [&](const char *field, int choice) {
        // True for this field only when the click should end in its descending order: it was
        // ascending already, or another column was sorted descending. In these two cases the
        // matching button takes over from the column sort.
        if (clicked != QLatin1String(field) || desc == (current == QLatin1String(field))) return false;
        SetSortChoice(choice);
        cbSortDescHidden->setChecked(true);
        edSortHidden->setText(QLatin1String(field));
        return true;
    };
    if (!ownSort("DOK_NR", warehouse::dsoNumber) && !ownSort("DOK_KUUP", warehouse::dsoDate)) {
        SetSortChoice(warehouse::dsoColumn);
        // Uses the direction read before ownSort, and turns it only for a repeated click on the
        // same column.
        if (current == clicked) cbSortDescHidden->setChecked(!desc);
        edSortHidden->setText(clicked);
    }
    btOtsiClick();
}

void TfmOtsiRDokList::CancelSelection()
{
    if (isModal())
        TfmListTransBaas::CancelSelection();
    else if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        // The frame's close asks the dialog to cancel, and a dialog still
        // visible after that refuses it: hidden first, the close goes through.
        hide();
        sub->close();
    } else
        hide();
}

int TfmOtsiRDokList::ShowEditForm()
{
    return 2;
}

// Does nothing: the buttons of this finder get their state in RunQuery.
void TfmOtsiRDokList::UpdateButtons()
{
}

void TfmOtsiRDokList::RunQuery(bool raiseErrors)
{
    TfmListTransBaas::RunQuery(raiseErrors);
    const bool validOnly = cbKehtivad->currentIndex() == warehouse::dscValid;
    // Printing and posting are offered only for a list of valid documents, with rows in it and
    // outside read-only mode. The list as last searched counts, so this runs after the base query.
    const bool enabled = HasRecords() && validOnly && ReadOnlyMode == 0;
    btTrykiKoik->setEnabled(enabled);
    btKonteeri->setEnabled(enabled);
    btKonteeriKoik->setEnabled(btKonteeri->isEnabled());
    cbVajaKonteerida->setEnabled(validOnly);
    // m_pdfAllowed is set in showEvent; before the first showing the button depends on its initial
    // value.
    btPDF->setEnabled(m_pdfAllowed && btTrykiKoik->isEnabled() && ReadOnlyMode == 0);
}

void TfmOtsiRDokList::cbKehtivadClick()
{
    // The tick stays while the box is disabled: the posting-needed
    // condition still applies to the other state choices.
    cbVajaKonteerida->setEnabled(cbKehtivad->currentIndex() == warehouse::dscValid);
    SearchChanged(cbKehtivad);
}

void TfmOtsiRDokList::showEvent(QShowEvent *event)
{
    const TdmTolvarMainData *main = dmLaduMainData ? dmLaduMainData->Main : nullptr;
    // Asked again at each showing, since the open company and its permissions can change while a
    // hidden finder is kept. It stands before the base call, so that a query run from there
    // already sees the right value.
    m_pdfAllowed = main && main->CompanyOpen && main->PdfEmailAllowed;
    btPDF->setVisible(m_pdfAllowed);
    btPDF->setEnabled(m_pdfAllowed);
    // The remembered state choice may be another than the box's default.
    cbVajaKonteerida->setEnabled(cbKehtivad->currentIndex() == warehouse::dscValid);
    TfmListTransBaas::showEvent(event);
}

void TfmOtsiRDokList::closeEvent(QCloseEvent *event)
{
    // Only a real close comes through here. Hiding the window, as after opening a document, sends
    // no close event and saves nothing at this point.
    SaveSearchSettings();
    TfmListTransBaas::closeEvent(event);
}

void TfmOtsiRDokList::btPDFClick()
{
    // popup returns at once, and the chosen action runs later from the event loop.
    popPDFActions->popup(btPDF->mapToGlobal(QPoint(0, btPDF->height())));
}

// --- lookups ---------------------------------------------------------------------------------

void TfmOtsiRDokList::LookupInto(QLineEdit *edit, const std::function<QString(const QString &text)> &finder)
{
    // The finder gets the typed text as a start value, unless the edit holds a keyword. An empty
    // key means that nothing was chosen, and the edit then keeps its text.
    const QString key = finder(GetControlTextUnlessKeyword(edit)).trimmed();
    if (!key.isEmpty()) InsertValueIntoFilterEdit(edit, key, false);
}

namespace
{

db::Transaction *rdfBaseTransaction()
{
    // The master data module's own main data module: the program's, or a
    // test company's.
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return &dmLaduMainData->Main->trBaasAndmed;
}

// Turns a missing finder module into a message for the user instead of a null access.
TdmOtsijaLadu &rdfFinder()
{
    if (!dmOtsijaLadu) throw EAppError(_(QStringLiteral("Otsija ei ole saadaval")));
    return *dmOtsijaLadu;
}

// Finds the lookup that belongs to a field name and runs it. A field without a lookup gives an
// empty string, which LookupInto treats like a cancelled choice. The name and the extra values are
// required by the call but not used here.
QString rdfLookupByField(const char *fieldName, const QString &text, int intKey)
{
    finders::TLookupKind kind;
    if (!rdfFinder().GetLookupKind(QLatin1String(fieldName), kind) || kind.kind == 0) return QString();
    QString name, extra1, extra2, extra3;
    return rdfFinder().FindByKind(kind.kind, text, rdfBaseTransaction(), intKey, name, true, false, extra1,
        extra2, extra3, nullptr, QString());
}

} // namespace

void TfmOtsiRDokList::btOtsiDokTyypClick()
{
    LookupInto(edDokTyyp, [this](const QString &text) {
        // DokKlass limits the types offered to the finder's own class, so one handler serves both
        // finders.
        return rdfFinder().FindDokTyyp(text, rdfBaseTransaction(), DokKlass, false);
    });
}

void TfmOtsiRDokList::btOtsiTehLiikClick()
{
    LookupInto(edTehLiik, [](const QString &text) { return rdfLookupByField("TEH_LIIK_KOOD", text, 0); });
}

void TfmOtsiRDokList::btOtsiKassaClick()
{
    LookupInto(
        edKassa, [](const QString &text) { return rdfFinder().FindOmaKassa(text, rdfBaseTransaction()); });
}

void TfmOtsiRDokList::btOtsiPartnerClick()
{
    LookupInto(edPartner, [](const QString &text) {
        // The chooser is a hook set elsewhere in the program, so it is tested before use and a
        // missing one is reported by its name.
        const auto &choose = finders::NamedChoosers().ChoosePartner;
        if (!choose) finders::RaiseChooserNotAvailable(_(QStringLiteral("Partnerite nimekiri")));
        return choose(text, rdfBaseTransaction());
    });
}

void TfmOtsiRDokList::btOtsiValuutaClick()
{
    LookupInto(edValuuta, [](const QString &text) { return rdfLookupByField("VAL_KOOD", text, 0); });
}

// --- printing all ----------------------------------------------------------------------------

void TfmOtsiRDokList::btTrykiKoikClick()
{
    db::DataSet &ds = m_query;
    if (!ds.Active()) return;
    // Without fetching everything, RecordCount could cover only the rows read so far, and the
    // question would name too small a number.
    ds.FetchAll();
    const int count = ds.RecordCount();
    if (count == 0) return;
    const int copies = warehouse::AskLDokCopies(this, _(QStringLiteral("Kinnita")),
        _(QStringLiteral("Kas soovid trükkida ")) + QString::number(count) + _(QStringLiteral(" dokumenti")));
    // Zero or less stands for a refusal; nothing is opened then.
    if (copies <= 0) return;
    PrintAllDocuments(copies);
}

// Opens each found cash document in its window, prints it as often as asked and closes it again.
// The class 1 and the R_DOK_HEAD_ID field tie it to cash documents, which is why the warehouse
// finder overrides it. The dataset's cursor stands at the end afterwards.
void TfmOtsiRDokList::PrintAllDocuments(int copies)
{
    if (!fmMainLadu) return;
    warehouse::TLaduDocRouter &router = fmMainLadu->DocRouter();
    db::DataSet &ds = m_query;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString kind = ds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
        const QString type = ds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed();
        const int headId = ds.FieldByName(QStringLiteral("R_DOK_HEAD_ID"))->AsInteger();
        // A window the user had open stays; the ones opened here go again.
        const bool wasOpen = router.FindDocWindow(1, headId, false) != nullptr;
        // A guarded pointer, because the window may be destroyed while it prints; the clean-up
        // below then finds null. It is declared outside the try block so that a window is also
        // closed after a failed print.
        QPointer<QWidget> widget;
        try {
            warehouse::TLaduDocWindow *window = router.OpenRDokByKind(headId, type, kind);
            if (!window) continue;
            widget = window->Widget();
            // The one call into the cash window's print.
            if (rdfCashPrinter())
                for (int i = 0; i < copies; ++i)
                    rdfCashPrinter()(*window);
        } catch (const std::exception &) {
            // A document that cannot be opened or printed is passed over.
        }
        if (widget && !wasOpen) {
            // Deleting the MDI frame deletes the document inside it too. Deleting only the inner
            // widget would leave an empty frame in the main window.
            if (auto *sub = qobject_cast<QMdiSubWindow *>(widget->parentWidget()))
                delete sub;
            else
                delete widget.data();
        }
    }
}

// --- bulk posting ----------------------------------------------------------------------------

TdmKanneDesktop *TfmOtsiRDokList::MakeRunModule()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    // The application is the module's parent, so closing the finder does not take the module away
    // in the middle of a run. The warehouse finder overrides this method to supply its own module.
    return new warehouse::TdmRDokDesktop(*dmLaduMainData->Main, *dmLaduMainData, qApp);
}

int TfmOtsiRDokList::RunMassPosting(bool fromFirst, bool currentOnly, QStringList &errors, bool postUnposted,
    bool recalculate, bool repostPosted)
{
    TMyHourGlass wait;
    // Guarded, since the module frees itself and may be gone before PostedCount is read at the
    // end; the count is then 0.
    QPointer<TdmKanneDesktop> module = MakeRunModule();
    try {
        module->RepostPosted = repostPosted;
        module->PostUnposted = postUnposted;
        module->Recalculate = recalculate;
        // The module writes its messages straight into the caller's list, which has to live as
        // long as the run.
        module->WarningList = &errors;
        module->PostDocuments(&m_query, fromFirst, currentOnly);
    } catch (...) {
        // After an exception the module is deleted here and the exception goes on. The stop signal
        // of the progress window takes this path too.
        delete module.data();
        throw;
    }
    // The module frees itself once control is back in the event loop.
    return module ? module->PostedCount : 0;
}

// Asks what to do, puts the list in date order if a recalculation needs it, runs the posting and
// reports the result. The flag all chooses between every found document, with progress window, and
// the current row alone.
void TfmOtsiRDokList::btKonteeriClick(bool all)
{
    // When the list shows only documents that need posting, the dialog is preset below. The empty
    // section then keeps the remembered choices from being loaded over it, and keeps the preset
    // from being saved as the user's own choice.
    const QString section = OnlyNeedingPosting ? QString() : GetSettingsSection();
    TfmKysiKonteeringArvutus dialog(this,
        all ? _(QStringLiteral("Kõik otsingutingimusele vastavad dokumendid"))
            : _(QStringLiteral("Valitud dokument")),
        section);
    if (!all) {
        // A single document is taken from the current row, so the run must not start at the first
        // one.
        dialog.cbEsimesest->setChecked(false);
        dialog.cbEsimesest->setEnabled(false);
    }
    if (OnlyNeedingPosting) dialog.cbKonteeriKonteerimata->setChecked(true);
    dialog.SyncOptions();
    if (ui::execModal(&dialog) != ui::mrOk) return;
    const bool fromFirst = dialog.cbEsimesest->isChecked();
    const bool postUnposted = dialog.cbKonteeriKonteerimata->isChecked();
    const bool recalculate = dialog.cbArvutaYle->isChecked();
    const bool repost = dialog.cbVarasemKonteering->isChecked();

    db::DataSet &ds = m_query;
    if (all && recalculate) {
        // A recalculation runs through the documents oldest first.
        const bool byDateAscending = SortChoice() == warehouse::dsoColumn
            && edSortHidden->text().trimmed().toUpper() == QLatin1String("DOK_KUUP")
            && !cbSortDescHidden->isChecked();
        if (!byDateAscending) {
            const QString need = _(QStringLiteral("Dokumentide ülearvutusel on vajalik sorteerimine "
                                                  "dokumendikuupäeva järgi, vanemad eespool !"));
            if (!fromFirst && ds.Active() && ds.RecNo() > 0) {
                ui::messageBox(ui::mtWarning, windowTitle(), need);
                return;
            }
            if (ui::messageBox(ui::mtConfirmation, windowTitle(),
                    need + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Sorteerime vastavalt ?")),
                    ui::mbOKCancel)
                != ui::mrOk)
                return;
            // The date button would not do, because it sorts the newest first. The column sort
            // gives "ORDER BY R_DOK.DOK_KUUP, R_DOK.DOK_NR" for the cash list, so documents of one
            // day run in the order of their numbers.
            SetSortChoice(warehouse::dsoColumn);
            edSortHidden->setText(QStringLiteral("DOK_KUUP"));
            cbSortDescHidden->setChecked(false);
            // The run walks through the rows of the dataset itself, so the new order has to be
            // fetched before it starts. Errors are not raised here; a failed search shows as an
            // inactive dataset in the test below.
            RunQuery(false);
        }
    }
    if (!ds.Active()) return;

    QStringList errors;
    db::DataSet::Event saved;
    bool hooked = false;
    QPointer<TfProgressInfo> progress;
    // Puts the dataset's own scroll handler back and closes the progress window. It can be called
    // twice without harm thanks to the flag, and it has to run on each way out: the dataset
    // outlives this window and would go on calling the handler.
    const auto unhook = [&] {
        if (!hooked) return;
        ds.AfterScroll = saved;
        if (progress) progress->close();
        hooked = false;
    };
    try {
        if (all) {
            // Done before the handler is set, so that fetching the rows does not count as progress
            // and the total is known.
            ds.FetchAll();
            if (ds.RecordCount() > 1) {
                QString caption;
                // The recalculation forces the re-posting choice on, so that choice alone does not
                // count as posting here. A recalculation alone gives "Ülearvutus"; together with
                // unposted documents it gives "Konteerimine / Ülearvutus".
                if ((repost && !recalculate) || postUnposted) caption = _(QStringLiteral("Konteerimine"));
                if (recalculate)
                    caption = JoinNonEmpty(caption, _(QStringLiteral("Ülearvutus")), QStringLiteral(" / "));
                progress = new TfProgressInfo(true, true, ds.RecordCount(), caption, this);
                progress->show();
                saved = ds.AfterScroll;
                hooked = true;
                // Moves the progress on with each scroll of the dataset, after the handler that
                // was there before. The pointers and the old handler are captured by value, so the
                // handler does not depend on this method's local variables.
                ds.AfterScroll = [saved, progress](db::DataSet &set) {
                    if (saved) saved(set);
                    // A finished window is closing: it takes no more steps.
                    if (progress && !progress->Finished()) {
                        // Step returns 0 when the user has stopped the run. The exception leaves
                        // through the dataset and RunMassPosting, which deletes its module, and
                        // ends in the handler below. It is no std::exception, so code that catches
                        // only those lets it pass.
                        if (progress->Step() == 0) throw TRdfRunStopped {};
                    } else {
                        QCoreApplication::processEvents();
                    }
                };
            }
        }
        try {
            LastPostedCount = RunMassPosting(fromFirst, !all, errors, postUnposted, recalculate, repost);
        } catch (const TRdfRunStopped &) {
            // The user stopped the run: it ends there, without a word.
            LastPostedCount = 0;
            unhook();
            return;
        }
        // Comes before the messages and the new search, whose scrolling would otherwise move the
        // progress on or even stop it.
        unhook();
        const QString posted
            = _(QStringLiteral("Konteeritud dokumente: ")) + QString::number(LastPostedCount);
        const QString title = _(QStringLiteral("Vead ja hoiatused"));
        // Up to five messages fit in a message box, with the count below them; from six on they go
        // to the text viewer, which gets a copy of the list with an empty line and the count
        // added.
        if (errors.size() >= 6)
            ShowTextViewer(QStringList(errors) << QString() << posted, title, true, true);
        else if (!errors.isEmpty())
            ui::messageBox(
                ui::mtWarning, title, errors.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + posted);
        else
            ui::messageBox(ui::mtInformation, windowTitle(), posted);
        // Posting changes the documents, so the list is searched again; with the posting-needed
        // filter on, those now posted drop out.
        RunQuery(false);
    } catch (...) {
        unhook();
        throw;
    }
}
