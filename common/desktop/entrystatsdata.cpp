/*
 * Holds the query behind the entry statistics, with its parameters and its own read-only
 * transaction. The constructor prepares the SQL with all parameters NULL, SetParam checks and
 * fills them one at a time, and Reopen runs the query. One table of parameters drives the name
 * list, the labels and the checks, so its names must match the placeholders in the SQL.
 */
#include "common/desktop/entrystatsdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"

namespace
{

struct StatParam {
    const char *name;
    const char *label;
    int textLength; // 0: a date
};

// KANDE_STATISTIKA's parameters in their call order.
const StatParam statParams[] = {
    { "P_KUUP_ALG", "Kandekuupäev alates", 0 },
    { "P_KUUP_LOPP", "Kandekuupäev kuni", 0 },
    { "P_MADE_ALG", "Koostamise vahemiku algus", 0 },
    { "P_MADE_LOPP", "Koostamise vahemiku lõpp", 0 },
    { "P_MADE_BY", "Koostaja", 30 },
};

// Ignores case and returns null for an unknown name. The pointer is into a static table and stays
// valid.
const StatParam *findStatParam(const QString &name)
{
    for (const StatParam &p : statParams)
        if (name.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

} // namespace

TdmKandeStat::TdmKandeStat(TdmMainData &main, bool roleFlag)
    : Main(main)
    , RoleFlag(roleFlag)
    , trAruTrans(&main.dbFirma)
    , quKandeStat(&main.dbFirma, &trAruTrans)
{
    // With rec_version a row being changed by another transaction is read in its last committed
    // version instead of causing a conflict.
    trAruTrans.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    quKandeStat.Name = QStringLiteral("quKandeStat");
    quKandeStat.setSQL(QStringLiteral("SELECT MADE_BY, KEHTIVAD, PARANDATUD, KUSTUTATUD\n"
                                      "FROM KANDE_STATISTIKA(:P_KUUP_ALG, :P_KUUP_LOPP, :P_MADE_ALG, "
                                      ":P_MADE_LOPP, :P_MADE_BY)"));
    for (const StatParam &p : statParams)
        quKandeStat.ParamByName(QLatin1String(p.name)).Clear();
    // Runs at every opening, so labels and hidden columns also hold after Reopen. The flag is
    // captured by value.
    quKandeStat.AfterOpen = [roleFlag](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "MADE_BY", _(QStringLiteral("Kasutaja")) }, { "KEHTIVAD", _(QStringLiteral("Kehtivad")) },
                { "PARANDATUD", _(QStringLiteral("Parandatud")) },
                { "KUSTUTATUD", _(QStringLiteral("Kustutatud")) } });
        // Only a user with the role sees what others corrected or deleted.
        if (!roleFlag) db::HideFields(ds, { "PARANDATUD", "KUSTUTATUD" });
    };
}

TdmKandeStat::~TdmKandeStat()
{
    // An exception leaving a destructor would end the program.
    try {
        Finish();
    } catch (...) {
        // A read-only transaction loses nothing when it cannot end here.
    }
}

const QStringList &TdmKandeStat::ParamNames()
{
    static const QStringList names = [] {
        QStringList out;
        for (const StatParam &p : statParams)
            out << QLatin1String(p.name);
        return out;
    }();
    return names;
}

QString TdmKandeStat::ParamLabel(const QString &name)
{
    const StatParam *param = findStatParam(name);
    // The labels contain letters outside ASCII, so they are decoded as UTF-8 before translation.
    return param ? _(QString::fromUtf8(param->label)) : name;
}

void TdmKandeStat::SetParam(const QString &name, const QString &text)
{
    const StatParam *param = findStatParam(name);
    // A name the procedure does not have raises here.
    db::Param &target = quKandeStat.ParamByName(param ? QLatin1String(param->name) : name);
    const QString value = text.trimmed();
    if (value.isEmpty()) {
        target.Clear();
        return;
    }
    // Throws before the parameter is touched. The message quotes the text as typed, untrimmed:
    // 'abc' ei ole sobiv Kandekuupäev alates.
    const auto refuse = [&] {
        throw EConvertError(
            FillPlaces(_(QStringLiteral("'%s' ei ole sobiv %s")), { text, ParamLabel(name) }));
    };
    if (param->textLength > 0) {
        // Measured after trimming: 30 characters pass, 31 are refused.
        if (value.size() > param->textLength) refuse();
        target.setAsString(value);
        return;
    }
    const QDate date = rtl::dateFromText(value);
    if (!date.isValid()) refuse();
    target.setAsDate(date);
}

void TdmKandeStat::Reopen()
{
    // The query closes before its transaction ends. If Open fails, the new transaction stays
    // active until the next Reopen or Finish commits it.
    if (quKandeStat.Active()) quKandeStat.Close();
    if (trAruTrans.Active()) trAruTrans.Commit();
    trAruTrans.StartTransaction();
    quKandeStat.Open();
}

void TdmKandeStat::Finish()
{
    // Both steps test for activity, so repeated calls are harmless, as when the window finishes
    // the module and its destructor does so again.
    if (quKandeStat.Active()) quKandeStat.Close();
    if (trAruTrans.Active()) trAruTrans.Commit();
}
