#include "tests/support/posxml/posxmlstandin.h"
