#pragma once

namespace db
{
class Transaction;
}

namespace admin
{

// What the trading company's fixed-asset module stands on before its
// assets: the module's start day and default revaluation kind, the asset
// accounts (one sub-account per asset on each asset account), a
// straight-line and a usage-based depreciation principle with the resource
// units of the latter, the asset groups with their accounts, and the act
// kinds as transaction kinds with their posting descriptions. Company
// database, after the chart.
void fillDemoAssetRegisters(db::Transaction &t);

} // namespace admin
