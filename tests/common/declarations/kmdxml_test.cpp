// The declaration file of the VAT return, compared whole with the expected
// file, and the faults that must stop it.
#include "tests/common/declarations/kmdfixture.h"

#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace kmdxmltest
{

using kmdtest::KmdSuite;

} // namespace kmdxmltest
