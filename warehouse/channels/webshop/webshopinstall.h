#pragma once

// The web shop's menu commands. Run once as the program starts.

namespace warehouse
{

// "Veebipoe tellimused".
void InstallWebShopOrders();
// "Veebipoe tehinguliigid", "Veebipoe makseviisid", "Transpordiviisid",
// and the article card's web-shop document form.
void InstallWebShopRegisters();

} // namespace warehouse
