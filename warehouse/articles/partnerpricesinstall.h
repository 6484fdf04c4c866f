#pragma once

namespace warehouse
{

// The partner list's and card's "Erihinnad" (a register link) and the main
// window's "Partnerite erihindade koond".
void InstallPartnerPrices();

} // namespace warehouse
