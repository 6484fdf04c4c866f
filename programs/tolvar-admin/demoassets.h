#pragma once

#include <QString>

namespace admin
{

// The trading company's fixed assets, acquired in 2025 and 2026 by
// acquisition acts that the act module saves and posts as a user's would,
// so that their entries are the journal's own: a car, two laptops, a
// warehouse building with its roof, a forklift and a milling machine whose
// meter readings their usage-based depreciation reads, and the servers.
// Runs on the finished company database, opened through the common one,
// after the module's registers (fillDemoAssetRegisters); the line it
// returns says what it made.
QString fillDemoAssets(const QString &commonPath, const QString &folder, const QString &companyCode);

} // namespace admin
