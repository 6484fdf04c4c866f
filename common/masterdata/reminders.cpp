#include "common/masterdata/reminders.h"

void TRemindersModule::Build()
{
}
