#pragma once

#include "common/masterdata/lbaasdata.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QString>
#include <functional>

class TdmTolvarMainData;
class TdmPohiVarad;

// What the main window hears after an asset was saved or deleted: it
// refreshes or re-finds the asset in the open asset list. Set by the main
// window.
extern std::function<void(int pvId, bool deleted)> PvMuudetud;

// One fixed asset: its row, its components with their values from
// PV_KOMP_SUMMAD, its acts. Money is never typed here: the values are what
// the acts made them, in the presentation currency that the asset row was
// opened with. An asset has no versions: saving commits the module's own
// transaction.
class TdmPohiVaraKaart : public TdmLBaasData
{
    Q_OBJECT
public:
    TdmPohiVaraKaart(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, QObject *owner = nullptr);
    ~TdmPohiVaraKaart() override;

    TdmTolvarMainData &dm;
    TdmPohiVarad &pv;

    db::Transaction trTrans;
    db::Query quPohiVara;
    db::Query quPohiVaraKomp;
    db::Query quPvGrupp;
    db::Query quAmordiPohim;
    db::Query quPvAjalugu;
    db::Query quPvKompAjalugu;

    int Seisund = -1; // 0 saved, 3 changing, 5 new
    int PvID = -1; // -1: a new asset

    db::DataSet *GetMainDataSet() override;
    int GetState() override;
    bool Open(bool startAnew, const QVariant &reserved = QVariant()) override;
    bool BeginChange() override;
    bool Save() override;
    bool Cancel() override;
    bool Delete(bool restore) override;

    db::Transaction &GetPohiVaradTransaction();
    QString GetApKood() const;
    // The transaction kind of a new act of that kind on this asset: the
    // asset's own, its group's and for depreciation its principle's, else
    // the program's default.
    QString GetAktiTehLiik(int aktiLiik, bool showMessage);
    // false leaves depreciation acts out of the history.
    void SetAjaluguAmort(bool naitaAmort);

private:
    void checkStateBeforeChange();
    QString firstOf(db::Query &query, const QString &param, const QString &value, const char *field);
};
