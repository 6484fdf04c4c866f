/*
 * Supplies the day book's data: the list of entries from a stored procedure, and the rows and
 * totals of the current entry from two detail queries. One table of parameters drives the
 * procedure call, the list of names and the checking of values in SetParam. The presentation
 * currency is no parameter here; SetEsitusValuuta writes it into the SQL of the detail queries as
 * a literal. FilterLabelText turns the parameters back into the wording for window and print. The
 * three queries share one read transaction, which the user of the module starts and this module
 * commits at the latest in its destructor.
 */
#include "common/ledger/daybookdata.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/ledger/generalledgerdata.h"
#include "common/ledger/presentationcurrency.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"

#include <functional>

namespace
{

// Decides how SetParam converts a text: to a date, to an int, or as it stands with a length limit.
enum class DayBookParamKind { Date, Whole, Text };

// The length counts for texts alone; dates and whole numbers carry 0, which SetParam does not look
// at.
struct DayBookParam {
    const char *name;
    DayBookParamKind kind;
    int length; // texts: the procedure's declared length
};

// PAEVARAAMAT_L's parameters in their call order, typed as it declares them.
const DayBookParam dayBookParams[] = {
    { "P_KUUP_ALG", DayBookParamKind::Date, 0 },
    { "P_KUUP_LOPP", DayBookParamKind::Date, 0 },
    { "P_KNR_ALG", DayBookParamKind::Whole, 0 },
    { "P_KNR_LOPP", DayBookParamKind::Whole, 0 },
    { "P_DOK_TYYP", DayBookParamKind::Text, 10 },
    { "P_DOK_NR_ALG", DayBookParamKind::Whole, 0 },
    { "P_DOK_NR_LOPP", DayBookParamKind::Whole, 0 },
    { "P_PROJ_ALG", DayBookParamKind::Whole, 0 },
    { "P_PROJ_LOPP", DayBookParamKind::Whole, 0 },
    { "P_ORDER_CODE", DayBookParamKind::Whole, 0 },
    { "P_MADE_ALG", DayBookParamKind::Date, 0 },
    { "P_MADE_LOPP", DayBookParamKind::Date, 0 },
    { "P_MADE_BY", DayBookParamKind::Text, 30 },
    { "P_LEP_ALG", DayBookParamKind::Whole, 0 },
    { "P_LEP_LOPP", DayBookParamKind::Whole, 0 },
    { "P_LEP_NULL", DayBookParamKind::Whole, 0 },
    { "P_PROJ_NULL", DayBookParamKind::Whole, 0 },
    { "P_KM_KOOD", DayBookParamKind::Text, 10 },
    { "P_RIIGI_KOOD", DayBookParamKind::Text, 10 },
    { "P_PVK_ALG", DayBookParamKind::Text, 10 },
    { "P_PVK_LOPP", DayBookParamKind::Text, 10 },
    { "P_R_TEH_PART_KOOD", DayBookParamKind::Text, 10 },
    { "P_R_TEGEVUSALA_KOOD", DayBookParamKind::Text, 10 },
    { "P_R_ALLIKAS_KOOD", DayBookParamKind::Text, 10 },
    { "P_R_RAHAVOO_KOOD", DayBookParamKind::Text, 10 },
    { "P_KONTO_ALG", DayBookParamKind::Text, 10 },
    { "P_KONTO_LOPP", DayBookParamKind::Text, 10 },
};

// Ignores case, so "p_knr_alg" finds P_KNR_ALG. An unknown name gives null, and SetParam then lets
// the query itself object to it.
const DayBookParam *findDayBookParam(const QString &name)
{
    for (const DayBookParam &p : dayBookParams)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// Does not return, so the callers need no branch after it. The user sees the text as typed, before
// trimming, and the parameter name as the caller wrote it.
[[noreturn]] void refuseDayBookValue(const QString &text, const QString &name)
{
    throw EConvertError(FillPlaces(_(QStringLiteral("'%s' ei ole sobiv %s")), { text, name }));
}

// The marker that SetEsitusValuuta replaces by the quoted currency.
const QString presentationMarker = QStringLiteral(":P_ESITUS_VAL");

// The marker occurs twice and both places are replaced before the query gets the text, which
// leaves HEAD_ID as its one parameter. The left joins keep rows that have no matching subaccount
// or invoice. The subaccount is matched on its account too, since its number is paired with one in
// the table.
QString dayBookRowsSql()
{
    return QStringLiteral(
        "SELECT R.ALLKONTO_NR,\n"
        "  CAST(ESITUS_SUM(R.KANDE_KUUP, R.PVAL_KOOD, :P_ESITUS_VAL, R.D_SUM) AS NUMERIC(18,4)) AS D_SUM,\n"
        "  R.D_SUM_VAL, R.DOK_KUUP, R.DOK_NR, R.DOK_TYYP,\n"
        "  CAST(ESITUS_SUM(R.KANDE_KUUP, R.PVAL_KOOD, :P_ESITUS_VAL, R.K_SUM) AS NUMERIC(18,4)) AS K_SUM,\n"
        "  R.K_SUM_VAL, R.KONTO_NR, R.REA_SELGITUS, R.VAL_KOOD, A.ALLKONTO_NIMI, V.NIMI\n"
        "FROM KANDE_READ R\n"
        "LEFT JOIN ALLKONTOD A ON A.ALLKONTO_NR = R.ALLKONTO_NR AND A.KONTO_NR = R.KONTO_NR\n"
        "LEFT JOIN ARVE V ON V.ARVE_ID = R.ARVE_ID\n"
        "WHERE R.HEAD_ID = :HEAD_ID\n"
        "ORDER BY R.REA_ID");
}

// An aggregate without GROUP BY gives one row even when the entry has no rows, so the totals query
// does not come back empty. The presentation currency expressions carry the same marker as the
// rows query and are completed in the same way.
QString dayBookTotalsSql()
{
    const QString date = QStringLiteral("KANDE_KUUP");
    const QString currency = QStringLiteral("PVAL_KOOD");
    // Brings each total to four decimals under a fixed name: SUM(D_SUM_VAL) becomes
    // CAST(SUM(D_SUM_VAL) AS NUMERIC(18,4)) AS D_SUM_VAL. The aliases are the names
    // formatDayBookAmounts looks for.
    const auto fixed = [](const QString &expression, const char *alias) {
        return QStringLiteral("CAST(") + expression + QStringLiteral(" AS NUMERIC(18,4)) AS ")
            + QLatin1String(alias);
    };
    return QStringLiteral("SELECT ")
        + fixed(BuildPresentationSumSql(date, currency, presentationMarker, QStringLiteral("D_SUM"), true),
            "D_SUM")
        + QStringLiteral(",\n  ") + fixed(QStringLiteral("SUM(D_SUM_VAL)"), "D_SUM_VAL")
        + QStringLiteral(",\n  ")
        + fixed(BuildPresentationSumSql(date, currency, presentationMarker, QStringLiteral("K_SUM"), true),
            "K_SUM")
        + QStringLiteral(",\n  ") + fixed(QStringLiteral("SUM(K_SUM_VAL)"), "K_SUM_VAL")
        + QStringLiteral(",\n  ")
        + fixed(BuildBalanceDiffSql(
                    date, currency, presentationMarker, QStringLiteral("D_SUM"), QStringLiteral("K_SUM")),
            "SALDO")
        + QStringLiteral(",\n  ")
        + fixed(QStringLiteral("COALESCE(SUM(D_SUM_VAL), 0) - COALESCE(SUM(K_SUM_VAL), 0)"), "SALDO_VAL")
        + QStringLiteral("\nFROM KANDE_READ\nWHERE HEAD_ID = :HEAD_ID");
}

// Serves both detail queries: the rows have no SALDO or SALDO_VAL, and a field that is not found
// is passed over. It runs from AfterOpen, so the format is set again on each opening.
void formatDayBookAmounts(db::DataSet &ds)
{
    for (const char *name : { "D_SUM", "K_SUM", "D_SUM_VAL", "K_SUM_VAL", "SALDO", "SALDO_VAL" })
        if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayFormat = ledger::AmountFormat();
}

} // namespace

// --- TdmPaevaraamat ------------------------------------------------------------------

TdmPaevaraamat::TdmPaevaraamat(TdmMainData &main)
    : Main(main)
    , trAruTrans(&main.dbFirma)
    , quPaevaraamat(&main.dbFirma, &trAruTrans)
    , quPaevaRead(&main.dbFirma, &trAruTrans)
    , quKokku(&main.dbFirma, &trAruTrans)
{
    // Read only and read committed: a query opened later in the same transaction can see changes
    // committed in the meantime, so rows opened for a print may be newer than the list above them.
    trAruTrans.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    quPaevaraamat.Name = QStringLiteral("quPaevaraamat");
    quPaevaRead.Name = QStringLiteral("quPaevaRead");
    quKokku.Name = QStringLiteral("quKokku");

    // The procedure takes its arguments by position, so the markers must follow the table:
    // PAEVARAAMAT_L(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KNR_ALG and so on. Moving a line of the table
    // without the procedure would shift values into the wrong arguments.
    QStringList markers;
    for (const QString &name : ParamNames())
        markers << QLatin1Char(':') + name;
    // The grid's columns first, in the order it shows them.
    quPaevaraamat.setSQL(
        QStringLiteral(
            "SELECT KANDE_NR, KANDE_KUUP, DOK_TYYP, DOK_TEG_NR, KANDE_SELGITUS, HEAD_ID, DOK_KUUP,\n"
            "  MAKSE_KUUP, TEH_LIIK, DOK_NR, PROJEKT_ID, VAL_KOOD, DOK_TEG_NIMI\n"
            "FROM PAEVARAAMAT_L(")
        + markers.join(QStringLiteral(", ")) + QLatin1Char(')'));
    // These three start at 0 and not at null. For the two _NULL flags 0 also makes FilterLabelText
    // show the contract and project ranges.
    quPaevaraamat.ParamByName(QStringLiteral("P_ORDER_CODE")).setValue(0);
    quPaevaraamat.ParamByName(QStringLiteral("P_LEP_NULL")).setValue(0);
    quPaevaraamat.ParamByName(QStringLiteral("P_PROJ_NULL")).setValue(0);
    quPaevaraamat.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "KANDE_NR", _(QStringLiteral("Kande nr.")) },
                { "KANDE_KUUP", _(QStringLiteral("Kande kuup.")) },
                { "DOK_TYYP", _(QStringLiteral("Dok.tüüp")) },
                { "DOK_TEG_NR", _(QStringLiteral("Dok. nr.")) },
                { "KANDE_SELGITUS", _(QStringLiteral("Kande sisu / selgitus")) } });
        // Hidden fields are still read: the window opens an entry by HEAD_ID, and the detail
        // queries name their parameter after it, so it must stay in the SELECT.
        db::HideFields(ds,
            { "HEAD_ID", "DOK_KUUP", "MAKSE_KUUP", "TEH_LIIK", "DOK_NR", "PROJEKT_ID", "VAL_KOOD",
                "DOK_TEG_NIMI" });
    };

    quPaevaRead.setMaster(&quPaevaraamat);
    quKokku.setMaster(&quPaevaraamat);
    quPaevaRead.AfterOpen = formatDayBookAmounts;
    quKokku.AfterOpen = formatDayBookAmounts;
    // Gives the two detail queries their first SQL; before this call they have none.
    SetEsitusValuuta(QString());
}

// The details are detached from their master before the members go, so neither refers to a query
// that is being destroyed. The commit is wrapped because an exception leaving a destructor would
// end the program.
TdmPaevaraamat::~TdmPaevaraamat()
{
    quKokku.setMaster(nullptr);
    quPaevaRead.setMaster(nullptr);
    if (trAruTrans.Active()) {
        try {
            trAruTrans.Commit();
        } catch (...) {
            // A read-only transaction loses nothing when it cannot end here.
        }
    }
}

// Built from the table on the first call and shared from then on, so the reference stays valid for
// the callers.
const QStringList &TdmPaevaraamat::ParamNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const DayBookParam &p : dayBookParams)
            out << QLatin1String(p.name);
        return out;
    }();
    return names;
}

// Checks and converts before it stores, so a refused value leaves the parameter as it was. For
// P_KNR_ALG, " 12 " is stored as 12, while "12x" and "3000000000", which does not fit an int,
// raise EConvertError. Blank text clears the parameter to null, which differs from the 0 some
// parameters start with.
void TdmPaevaraamat::SetParam(const QString &name, const QString &text)
{
    const DayBookParam *param = findDayBookParam(name);
    // A name the procedure does not have raises here.
    db::Param &target = quPaevaraamat.ParamByName(param ? QLatin1String(param->name) : name);
    const QString value = text.trimmed();
    if (value.isEmpty()) {
        target.Clear();
        return;
    }
    switch (param->kind) {
    case DayBookParamKind::Date: {
        const QDate date = rtl::dateFromText(value);
        if (!date.isValid()) refuseDayBookValue(text, name);
        target.setAsDate(date);
        break;
    }
    case DayBookParamKind::Whole: {
        bool ok = false;
        const int number = value.toInt(&ok);
        if (!ok) refuseDayBookValue(text, name);
        target.setAsInteger(number);
        break;
    }
    case DayBookParamKind::Text:
        // Measures the trimmed text, so blanks around a ten-character code do not make it too
        // long. A longer text is refused, not cut.
        if (value.size() > param->length) refuseDayBookValue(text, name);
        target.setAsString(value);
        break;
    }
}

// Goes through the text form, so the same checks apply. A 0 becomes "0" and is stored as a value;
// clearing takes an empty text.
void TdmPaevaraamat::SetParam(const QString &name, int value)
{
    SetParam(name, QString::number(value));
}

void TdmPaevaraamat::SetEsitusValuuta(const QString &code)
{
    const QString literal = PresentationCurrencyLiteral(code);
    // Whether the queries are open is noted before their SQL is replaced, and those that were open
    // are opened again with the new currency. The literal is made first, so if that throws,
    // neither the SQL nor the stored code has changed.
    const bool rowsOpen = quPaevaRead.Active();
    const bool totalsOpen = quKokku.Active();
    quPaevaRead.setSQL(dayBookRowsSql().replace(presentationMarker, literal));
    quKokku.setSQL(dayBookTotalsSql().replace(presentationMarker, literal));
    // Kept for the label alone: " eur " is shown as "EUR".
    m_esitusValuuta = code.trimmed().toUpper();
    if (rowsOpen) quPaevaRead.Open();
    if (totalsOpen) quKokku.Open();
}

QString TdmPaevaraamat::paramText(const QString &name) const
{
    // The cast is there because ParamByName is not const; the parameter is just read.
    return const_cast<db::Query &>(quPaevaraamat).ParamByName(name).AsString().trimmed();
}

// Puts the four state-accounting codes on one line, two blanks apart, and returns an empty text
// when the company does not use state accounting. The result is not stored here: the caller puts
// it in RRmtpFiltText, from where FilterLabelText reads it.
QString TdmPaevaraamat::BuildRRmtpFiltText() const
{
    if (!Main.StateAccounting) return QString();
    auto *query = const_cast<db::Query *>(&quPaevaraamat);
    QString text;
    const std::pair<const char *, const char *> codes[] = { { "TP", "P_R_TEH_PART_KOOD" },
        { "TT", "P_R_TEGEVUSALA_KOOD" }, { "A", "P_R_ALLIKAS_KOOD" }, { "R", "P_R_RAHAVOO_KOOD" } };
    for (const auto &[caption, param] : codes)
        text = JoinNonEmpty(text,
            SetValueLabelFromParam(query, QLatin1String(caption), QLatin1String(param), false),
            QStringLiteral("  "));
    return text;
}

// Picks the wording by the label's object name, so renaming a label in the window or the print
// empties it. Of the labels, the entry number alone reads differently in print: "Kanded" instead
// of "Kande nr".
QString TdmPaevaraamat::FilterLabelText(const QString &labelName, bool printed) const
{
    auto *query = const_cast<db::Query *>(&quPaevaraamat);
    const auto range = [query](const char *caption, const char *from, const char *to, bool all) {
        // The captions hold letters such as the "ä" of "Kuupäev" and are decoded as UTF-8; read as
        // Latin-1 that letter would turn into two. Parameter names are plain ASCII, so Latin-1
        // does for them.
        return RangeTextFromParams(
            query, _(QString::fromUtf8(caption)), QLatin1String(from), QLatin1String(to), all);
    };
    const auto value = [query](const char *caption, const char *param) {
        return SetValueLabelFromParam(query, _(QString::fromUtf8(caption)), QLatin1String(param), false);
    };
    // A label that depends on a value first: one that cannot be read shows
    // the error text of its ordinary form.
    const auto special = [this](const char *param, const std::function<QString(const QString &)> &choose,
                             const std::function<QString()> &fallback) {
        QString text;
        try {
            text = paramText(QLatin1String(param));
        } catch (...) {
            return fallback();
        }
        // Stands outside the try, so the fallback answers for a failed read of the deciding
        // parameter but not for an error raised while the chosen text is built.
        return choose(text);
    };
    // The mark is the four-letter text NULL stored as the parameter's value, in capitals. A
    // cleared parameter reads as empty text and does not match.
    const auto isNullMark = [](const QString &text) { return text.compare(QLatin1String("NULL")) == 0; };

    if (labelName == QLatin1String("lbEsitusVal"))
        return _(QStringLiteral("Esitusvaluuta: ")) + m_esitusValuuta;
    if (labelName == QLatin1String("lbKuupaev")) return range("Kuupäev", "P_KUUP_ALG", "P_KUUP_LOPP", true);
    if (labelName == QLatin1String("lbKandeNr"))
        return range(printed ? "Kanded" : "Kande nr", "P_KNR_ALG", "P_KNR_LOPP", true);
    if (labelName == QLatin1String("lbDokTyyp"))
        return special(
            "P_DOK_TYYP",
            [](const QString &text) { return text.isEmpty() ? _(QStringLiteral("Kõik dok. tüübid")) : text; },
            [&] { return value("Dok. tüüp", "P_DOK_TYYP"); });
    if (labelName == QLatin1String("lbDokNr")) return range("nr", "P_DOK_NR_ALG", "P_DOK_NR_LOPP", false);
    if (labelName == QLatin1String("lbKonto")) return range("Konto", "P_KONTO_ALG", "P_KONTO_LOPP", false);
    if (labelName == QLatin1String("lbProjekt"))
        return special(
            "P_PROJ_NULL",
            [&](const QString &text) {
                // Text that is empty or no number converts to 0 and gives the range; "1" gives the
                // line for entries without a project, and the range is then not shown.
                return text.toInt() != 0 ? _(QStringLiteral("Ainult määramata projektiga"))
                                         : range("Projekt", "P_PROJ_ALG", "P_PROJ_LOPP", true);
            },
            [&] { return range("Projekt", "P_PROJ_ALG", "P_PROJ_LOPP", true); });
    if (labelName == QLatin1String("lbLeping"))
        return special(
            "P_LEP_NULL",
            [&](const QString &text) {
                return text.toInt() != 0 ? _(QStringLiteral("Ainult määramata lepinguga"))
                                         : range("Leping", "P_LEP_ALG", "P_LEP_LOPP", true);
            },
            [&] { return range("Leping", "P_LEP_ALG", "P_LEP_LOPP", true); });
    if (labelName == QLatin1String("lbKoostatud"))
        return range("Kanded koostatud", "P_MADE_ALG", "P_MADE_LOPP", true);
    if (labelName == QLatin1String("lbKoostaja")) return value("Kannete koostaja", "P_MADE_BY");
    if (labelName == QLatin1String("lbKMKood"))
        return special(
            "P_KM_KOOD",
            [&](const QString &text) {
                return isNullMark(text) ? _(QStringLiteral("KM kood määramata"))
                                        : value("KM kood", "P_KM_KOOD");
            },
            [&] { return value("KM kood", "P_KM_KOOD"); });
    if (labelName == QLatin1String("lbRiik"))
        return special(
            "P_RIIGI_KOOD",
            [&](const QString &text) {
                return isNullMark(text) ? _(QStringLiteral("Riik määramata")) : value("Riik", "P_RIIGI_KOOD");
            },
            [&] { return value("Riik", "P_RIIGI_KOOD"); });
    if (labelName == QLatin1String("lbPVKlass"))
        return special(
            "P_PVK_ALG",
            [&](const QString &text) {
                // The mark is looked for in the lower bound alone; when it is there, the upper
                // bound does not appear in the label.
                return isNullMark(text) ? _(QStringLiteral("Põhivara kl määramata"))
                                        : range("Põhivara kl", "P_PVK_ALG", "P_PVK_LOPP", false);
            },
            [&] { return range("Põhivara kl", "P_PVK_ALG", "P_PVK_LOPP", false); });
    // The window and the print spell this label differently, and both get the stored text. It is
    // as fresh as the last assignment, so it must be rebuilt after the codes change.
    if (labelName == QLatin1String("lblRRmtpFilt") || labelName == QLatin1String("lbRRmtpFilt"))
        return RRmtpFiltText;
    // An unknown label name gives an empty text and no error.
    return QString();
}
