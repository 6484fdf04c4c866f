#pragma once

// The company's settings of how the file name of a warehouse document's PDF
// is made: integers of SETUP_PARAMS, shared by every user of the company.

#include <QString>

enum class TLDokFailiNimeSeade {
    LisaOmaFirmaInfo, // 0 none, 1 own company's code, 2 its name
    LisaPartnInfo, // 0 none, 1 partner's code or name, 2 its name
    KasutaDokTegNimi, // 1 the document's own name, 0 its type code
    LisaAltTrykivormNimi, // 0 none, 1 at the end of the name, 2 in place of the document name
    DokNimiAlguses, // order of the parts, 0..2
};

inline constexpr TLDokFailiNimeSeade AllLDokFailiNimeSeaded[] = { TLDokFailiNimeSeade::LisaOmaFirmaInfo,
    TLDokFailiNimeSeade::LisaPartnInfo, TLDokFailiNimeSeade::KasutaDokTegNimi,
    TLDokFailiNimeSeade::LisaAltTrykivormNimi, TLDokFailiNimeSeade::DokNimiAlguses };

// PARAM_NAME of the setting, and the value while the company has no row.
QString LDokFailiNimeSeadeNimi(TLDokFailiNimeSeade seade);
int LDokFailiNimeSeadeVaikimisi(TLDokFailiNimeSeade seade);

// The open company's value (PARAM_INT_VALUE), or the default. A value once
// read is kept for the same company until reload is asked for.
int GetLDokFailiNimeSeade(TLDokFailiNimeSeade seade, bool reload = false);
// Writes the value, committed, only when it differs from the stored one.
void SetLDokFailiNimeSeade(TLDokFailiNimeSeade seade, int value);
