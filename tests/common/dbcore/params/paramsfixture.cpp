#include "tests/common/dbcore/params/paramsfixture.h"

companytest::Installation *ParamsDatabase::site = nullptr;

namespace
{

// The installation is made once for all suites (each fills tables of its
// own) and removed after the last test.
class SiteRemover : public ::testing::Environment
{
public:
    void TearDown() override
    {
        delete ParamsDatabase::site;
        ParamsDatabase::site = nullptr;
    }
};

[[maybe_unused]] const auto *const remover = ::testing::AddGlobalTestEnvironment(new SiteRemover);

} // namespace
