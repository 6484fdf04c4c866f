#pragma once

#include "common/dbcore/maindata.h"

#include <QString>

// Display texts of the main data module's registers, for fields and for code
// that shows a stored number. All are translated; an unknown number gives an
// empty text unless said otherwise.

// Document and entry states: 0 "KEHTIV", 1 "PARANDATUD", 2 "KUSTUTATUD",
// 3 "REDIGEERIMISEL", 4 "PARANDAMISEL", 5 "UUS".
QString GetDokStateText(int state);
// Kinds of public authority: 1 "Äriregister", 2 "Maksuamet", 3 "Haigekassa".
QString GetAuthorityKindText(int kind);
// Account-side codes of tax and balance calculations: 0 "D-K", 1 "D",
// 2 "K", 3 "K-D", and with withNegatives also 4 "-D", 5 "-K".
QString GetSideCodeText(int code, bool withNegatives);
// Kinds of the supplementary tax-free minimum: 0 "(ei ole)",
// 1 "Tööõnnet.kutsehaigushüvit.", 2 "Täiend.kogum.pens.fond",
// 3 "Pensioniväljamakse", any other "?".
QString GetTaiendavTmvMinLiikText(int kind);
// Valuation methods of fixed-asset groups: 1 "Soetusmaksumuse",
// 2 "Õiglase väärtuse".
QString GetValuationMethodText(int method);

class TdmMainData;

// SQL and hooks of the main data module's statistics, tax-register and
// lookup datasets; run once while the module is made.
void SetupStatisticsDatasets(TdmMainData &dm);
void SetupTaxRegisterDatasets(TdmMainData &dm);
void SetupTradeLookupDatasets(TdmMainData &dm);

// Company parameters (SETUP_PARAMS) and chart parameters (YLD_PARAMS). The main data module owns it
// (dmMainData->Params) and keeps it as long as it lives; every dataset here works on the owner's
// connections.
class TParamsModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TParamsModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Company parameters (SETUP_PARAMS) and chart parameters (YLD_PARAMS).
    db::Transaction trSetupParams { &dm->dbFirma };
    // The four values of SETUP_PARAMS for :PARAM_NAME.
    db::Query quFindParam { &dm->dbFirma, &trSetupParams };
    db::SqlStatement sqlYldParam { &dm->trYldParams };
    // Every row of SETUP_PARAMS by name, editable; a new row takes its key
    // from PARAM_ID_GEN.
    db::Query quSetupParams { &dm->dbFirma, &trSetupParams };
    // Opens quFindParam on the first 40 characters of the name and leaves it
    // open; true when the row exists.
    bool FindParam(const QString &name);
    // The value of the row (a null column gives empty or 0), else the
    // default; true when the row exists. quFindParam is closed afterwards.
    bool GetParamStr(const QString &name, QString &value, const QString &defaultValue);
    bool GetParamInt(const QString &name, int &value, int defaultValue);
    bool GetParamNum(const QString &name, double &value, double defaultValue);
    bool GetParamDate(const QString &name, QDate &value, const QDate &defaultValue);
    // Stores an integer company setting in the row whose trimmed name is
    // the name (a new row when there is none, with the name and the value
    // only) and commits trSetupParams keeping it open; a value already
    // stored writes nothing. Always true; a database error cancels the
    // row's change and passes on.
    bool SetSetupParamInt(const QString &name, int value);
    // The phrase or password an outside service is called with (the
    // e-invoice operator's, the business register's), for the call only:
    // the settings' readers never see it. Empty when none is set or the
    // user's role gets none (a reader).
    QString GetServiceSecret(const QString &name);
    // The same secret as the chart's parameters keep it for every company
    // on the chart (blank chartId: the one of no chart), for the call only:
    // YLD_PARAMS holds a mark in its place. Empty when none is set or the
    // user works in no company on the chart but as a reader.
    QString GetYldServiceSecret(const QString &name, const QString &chartId);
    // PARAM_STR_VALUE of the chart's row (the row of no chart when chartId is
    // blank); empty when there is none.
    QString GetYldParam(const QString &name, const QString &chartId);
};
