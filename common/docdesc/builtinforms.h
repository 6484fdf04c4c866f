#pragma once

// The built-in screen forms that the form designers offer as a starting
// point: LDokForm::MakeDefault (warehouse documents, a sales and a purchase
// variant) and RDokForm::MakeDefault (cash documents), declared with their
// classes in screenform.h. A transaction kind without a stored form does not
// get them by itself.

#include "common/docdesc/screenform.h"

// The direction that selects the sales variant of the warehouse form; any
// other value gives the purchase variant.
inline constexpr int kWarehouseFormSales = 1;
