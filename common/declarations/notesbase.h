#pragma once

// What the annual report's notes (subsidiaries and associates, related
// parties, sales revenue) share: the periods, the rounding and presentation
// currency chosen in their parameters dialog, the account filters kept as
// general parameters of the chart, and their place in the statement cache.
// A note computed for the cache or the automation server has no window
// ("headless"); otherwise its window (notesbasewin.h) owns it.

#include "common/statements/arucache.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class TdmTolvarMainData;

namespace db
{
class DataSet;
}
namespace hub
{
class TDMEsindajaWrap;
class TDSEsindajaWrap;
}

class TdmXbrlLisaBaas : public TdmCachedAruBaas
{
public:
    // aruTyyp is the note's type text ("XBRL_LISA_43" ...): the cache key,
    // the link command and the prefix of its account-filter parameters.
    TdmXbrlLisaBaas(TdmTolvarMainData &mainData, const QString &aruTyyp);
    ~TdmXbrlLisaBaas() override;

    // --- parameters, set by the note's entry before Calculate -------------
    rtl::TDateTime PerAlgus = 0, PerLopp = 0;
    // Whether the comparison columns are computed; without it the
    // comparison dates stay 0 unless the note sets them itself.
    bool VordlusPeriood = false;
    rtl::TDateTime VPerAlgus = 0, VPerLopp = 0;
    // 0 cents, 1 whole units, 2 thousands.
    int YmardTapsus = 0;
    QString EsitusValuuta;
    // Computed for the cache or the automation server: no window owns it.
    bool Headless = false;

    // Company database; the note's queries read through it.
    db::Transaction trAruanne;

    // Registers in an open statement cache, computes and releases. On
    // failure the error goes on; *freed (when given) tells whether the cache
    // freed the module on the way, in which case the caller must neither
    // touch nor free it.
    void Calculate(bool *freed = nullptr);

    // The general parameter of the company's chart; an empty required one
    // raises "Parameeter <name> väärtustamata".
    QString GetParamValue(const QString &name, bool required);
    // The note's own parameter: its type, "_" and the suffix.
    QString GetNoteParam(const QString &suffix, bool required)
    {
        return GetParamValue(AruTyyp + QLatin1Char('_') + suffix, required);
    }
    QString GetRoundingText() const;
    QString GetMoneyFormat() const;
    double RoundAmount(double amount) const;

    TdmTolvarMainData &dm;

    // The note's representatives on the automation hub: the module answers
    // its formula values (GetValue), and each exposed table is a dataset of
    // it. The hub's release frees a headless note; one a window owns stays.
    std::unique_ptr<hub::TDMEsindajaWrap> DMEsindajaWrap1;
    std::vector<std::unique_ptr<hub::TDSEsindajaWrap>> DSEsindajaWraps;

protected:
    // Made once by the note's constructor, with the tables it exposes by
    // the names the hub knows them by.
    void MakeRepresentatives(const std::vector<std::pair<QString, db::DataSet *>> &tables);

    // The note's own computation, with the parameters set.
    virtual void CalculateNote() = 0;
};
