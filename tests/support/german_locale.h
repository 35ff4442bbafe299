// Switches the process to the German locale (LC_ALL de_DE.UTF-8) for one test and back, so tests
// can show that numbers are read and written without the process locale. tools/setup --test
// generates the locale.
#pragma once

#include <clocale>
#include <string>

namespace kivrano::test {

class GermanLocale {
public:
    GermanLocale()
    {
        const char* current = std::setlocale(LC_ALL, nullptr);
        previous_ = current ? current : "C";
        active_ = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    }
    ~GermanLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // False when the locale is not installed (run tools/setup --test).
    bool Active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

}  // namespace kivrano::test
