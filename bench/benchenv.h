#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <exception>
#include <iostream>
#include <optional>
#include <utility>

// What a bench needs from where it is started, said in words before it runs:
// a bench whose set-up threw ended in std::terminate with the bare text of
// the error, and one without the database templates ran for many minutes
// with nothing said.
namespace benchenv
{

// Benches that make company databases copy them from the test run's
// templates (`make bench` names the folder); without it every database is
// made from the scripts, which made the posting bench eight times slower.
inline void noteTemplates(const char *bench)
{
    if (qEnvironmentVariableIsEmpty("TOLVAR_TEST_DB_TEMPLATES")) {
        std::cerr << bench
                  << ": TOLVAR_TEST_DB_TEMPLATES is not set, so every database is made from the "
                     "scripts and the run is slow; `make bench` sets it"
                  << std::endl;
    }
}

// The bench's surroundings made in place; what the making throws is said
// with the bench's name and leaves the slot empty.
template <class T, class... Args> bool make(const char *bench, std::optional<T> &slot, Args &&...args)
{
    try {
        slot.emplace(std::forward<Args>(args)...);
        return true;
    } catch (const std::exception &e) {
        std::cerr << bench << " cannot run: " << e.what() << std::endl;
        return false;
    }
}

} // namespace benchenv
