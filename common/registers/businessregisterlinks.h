#pragma once

// The business register behind the companies module's register questions:
// a registry code through the register's query, a typed company name
// through its name completion, the choice of a company in the simple
// selection list. The register's service account is the company's: its
// parameters below, kept like the e-invoice operator's access phrases.
namespace registers
{

inline constexpr char kAriregUserParam[] = "ARIREG_KASUTAJA";
inline constexpr char kAriregPasswordParam[] = "ARIREG_PAROOL";

// Once the main data module exists; the hooks look the register's modules
// up when they run.
void InstallBusinessRegister();

} // namespace registers
