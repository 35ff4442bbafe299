// Switches the process to the German locale (LC_ALL de_DE.UTF-8, and the C++ global locale, so
// printf, strtod and the streams use a decimal comma as in a Qt program that took the user's
// locale) for one test and back, so tests can show that numbers are read and written without the
// process locale. tools/setup --test generates the locale.
#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace kivrano::test {

class GermanLocale {
public:
    GermanLocale()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previous_ = current ? current : "C";
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        if (active_)
            previousGlobal_ = std::locale::global(std::locale("de_DE.UTF-8"));
    }
    ~GermanLocale()
    {
        if (active_)
            std::locale::global(previousGlobal_);
        std::setlocale(LC_ALL, previous_.c_str());
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // False when the locale is not installed (run tools/setup --test).
    bool Active() const { return active_; }

private:
    std::string previous_;
    std::locale previousGlobal_;
    bool active_ = false;
};

}  // namespace kivrano::test
