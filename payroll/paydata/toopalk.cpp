#include "payroll/paydata/toopalk.h"

TdmTooPalk::TdmTooPalk(QObject *owner)
    : QObject(owner)
{
}

TdmTooPalk::~TdmTooPalk() = default;

void TdmTooPalk::OpenRegisters()
{
}
