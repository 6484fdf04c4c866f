#include "programs/tolvar-admin/admin.h"
