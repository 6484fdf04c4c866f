#include "warehouse/reports/designed/aruanne.h"
