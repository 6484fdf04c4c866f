#pragma once

namespace warehouse
{

// The menu commands of the article groups, the extra groupings, the own
// warehouses and the article-warehouse quantities, and the finder's
// choosers of kinds 8, 10, 11, 94 and 95 (own warehouses, groups,
// sub-groups, extra groupings 2 and 3). Once, at the program's start.
void InstallArticleGroups();

} // namespace warehouse
