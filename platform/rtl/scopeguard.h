#pragma once

#include <utility>

namespace rtl
{

// Runs a clean-up when the scope is left, also by an exception. The clean-up
// puts things back (a dataset's transaction, a cursor, a statement text);
// when it fails itself, the failure is dropped so that it never replaces the
// error that is already on its way to the caller.
template <typename Cleanup> class ScopeGuard
{
public:
    explicit ScopeGuard(Cleanup cleanup)
        : cleanup_(std::move(cleanup))
    {
    }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;
    ~ScopeGuard()
    {
        try {
            cleanup_();
        } catch (...) {
        }
    }

private:
    Cleanup cleanup_;
};

template <typename Cleanup> [[nodiscard]] ScopeGuard<Cleanup> onScopeExit(Cleanup cleanup)
{
    return ScopeGuard<Cleanup>(std::move(cleanup));
}

}
