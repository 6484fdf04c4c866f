#pragma once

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
