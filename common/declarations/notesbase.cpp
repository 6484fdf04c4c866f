/*
 * Carries a note through its computation and answers the automation hub for it. Calculate
 * registers the module in the statement cache, runs the derived class's CalculateNote and releases
 * the entry with the outcome. MakeRepresentatives wires the hub's requests to GetValue and to the
 * note's tables, and has to be called by the derived constructor. Headless decides whether the
 * hub's release also deletes the module.
 */
#include "common/declarations/notesbase.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/sessionstate.h"
#include "common/services/esindajawrap.h"
#include "common/services/tolvar2com.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "platform/db/dataset.h"

#include <QTimer>

TdmXbrlLisaBaas::TdmXbrlLisaBaas(TdmTolvarMainData &mainData, const QString &aruTyyp)
    : trAruanne(&mainData.dbFirma)
    , dm(mainData)
{
    AruTyyp = aruTyyp;
    trAruanne.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
}

void TdmXbrlLisaBaas::MakeRepresentatives(const std::vector<std::pair<QString, db::DataSet *>> &tables)
{
    DMEsindajaWrap1 = std::make_unique<hub::TDMEsindajaWrap>();
    hub::TDMEsindajaWrap &rep = *DMEsindajaWrap1;
    rep.OnGetFieldAsDouble = [this, &rep](QObject *, const QString &field) {
        bool found = false;
        double value = 0;
        // An error in GetValue becomes a status, so no exception leaves through the hub's
        // callback.
        try {
            value = GetValue(field, found);
        } catch (...) {
            rep.Set_Status(hub::esOther);
            return;
        }
        // A found value may be 0, so the status, not the value, tells the hub that a field is
        // unknown.
        if (found) rep.Set_DblValue(value);
        rep.Set_Status(found ? hub::esOk : hub::esNotFound);
    };
    // From the event loop, after the hub's event: the representative that
    // hears it is the module's own. Its timer goes with it.
    rep.OnVabasta = [this, &rep](QObject *) {
        // Headless is read when the event comes, so a module that RunNote turned headless after
        // computing is freed too.
        if (Headless) QTimer::singleShot(0, &rep, [this] { delete this; });
    };
    for (const auto &[name, table] : tables) {
        if (table->Name.isEmpty()) table->Name = name;
        auto ds = std::make_unique<hub::TDSEsindajaWrap>();
        ds->SetDataSet(table);
        ds->SetDMEsindaja(&rep);
        DSEsindajaWraps.push_back(std::move(ds));
    }
    rep.SetRegEsindaja(dmTolvar2Com ? &dmTolvar2Com->RegEsindaja1 : nullptr);
    rep.Loaded();
    for (const auto &ds : DSEsindajaWraps)
        ds->Loaded();
}

TdmXbrlLisaBaas::~TdmXbrlLisaBaas()
{
    // An exception leaving a destructor would end the program, so a failed commit is swallowed.
    if (trAruanne.InTransaction()) {
        try {
            trAruanne.Commit();
        } catch (...) {
        }
    }
}

void TdmXbrlLisaBaas::Calculate(bool *freed)
{
    // Cleared first, so a flag left from an earlier run isn't taken for this one's result.
    if (freed) *freed = false;
    Register(0, 0);
    try {
        CalculateNote();
    } catch (...) {
        // A failed note leaves its key in an open cache without a module,
        // so that later links answer nothing instead of failing again.
        const bool gone = Release(false);
        // The module may be gone by now, so from here on only the local and the caller's flag are
        // used.
        if (freed) *freed = gone;
        throw;
    }
    Release(true);
}

QString TdmXbrlLisaBaas::GetParamValue(const QString &name, bool required)
{
    const QString value = dm.Params->GetYldParam(name, dm.ChartId);
    if (value.isEmpty() && required)
        throw EAppError(QStringLiteral("Parameeter ") + name + QStringLiteral(" väärtustamata"));
    return value;
}

QString TdmXbrlLisaBaas::GetRoundingText() const
{
    switch (YmardTapsus) {
    case 0:
        return QStringLiteral("0.01");
    case 1:
        return QStringLiteral("1.0");
    case 2:
        return QStringLiteral("1000");
    default:
        return QString();
    }
}

QString TdmXbrlLisaBaas::GetMoneyFormat() const
{
    return YmardTapsus == 1 || YmardTapsus == 2 ? QStringLiteral("#,##0") : QStringLiteral("#,##0.00");
}

double TdmXbrlLisaBaas::RoundAmount(double amount) const
{
    // A precision outside 0 to 2 leaves the amount as it is. GetMoneyFormat still shows two
    // decimals for it, and GetRoundingText answers an empty text.
    switch (YmardTapsus) {
    case 0:
        return RoundTo2Dec(amount);
    case 1:
        return RoundHalfAway(amount);
    case 2:
        return RoundToThousand(amount);
    default:
        return amount;
    }
}
