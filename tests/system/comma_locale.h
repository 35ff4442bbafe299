// CommaLocale: runs a test under a German locale, where printf, strtod and the C++ streams use a
// decimal comma, as a Qt program does once it takes the user's locale. Restores the C locale.
#pragma once

#include <clocale>
#include <locale>
#include <stdexcept>

namespace kivrano::testing {

class CommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    // Throws when the locale is not installed (tools/setup --test makes it).
    CommaLocale()
    {
        if (std::setlocale(LC_ALL, kName) == nullptr)
            throw std::runtime_error("locale de_DE.UTF-8 is missing: run tools/setup --test");
        previous_ = std::locale::global(std::locale(kName));
    }
    ~CommaLocale()
    {
        std::locale::global(previous_);
        std::setlocale(LC_ALL, "C");
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

private:
    std::locale previous_;
};

}  // namespace kivrano::testing
