// links: kivrano_system
// Settings-style text rules on arbitrary bytes: line reading at several maxima, fields with the
// "(CHR n)" rule, the escaping round trip, code-page round trips, and date and amount parsing.
#include "system/amount.h"
#include "system/date_time.h"
#include "system/encoding.h"
#include "system/text_file.h"

#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);

    using namespace kivrano;

    // Windows-1252 -> UTF-8 -> Windows-1252 gives the same bytes, always.
    if (Utf8ToWindows1252(Windows1252ToUtf8(bytes)) != bytes)
        __builtin_trap();
    if (!IsValidUtf8(Windows1252ToUtf8(bytes)))
        __builtin_trap();

    // Every field written with EscapeField reads back unchanged.
    std::string text = Windows1252ToUtf8(bytes);
    if (ListField(EscapeField(text) + ",x", 0, ',') != text)
        __builtin_trap();
    // Cut while escaping: never longer than asked, and it reads back as a start of the text.
    for (std::size_t room : {std::size_t{0}, std::size_t{7}, std::size_t{8}, size % 300}) {
        const std::string cut = EscapeFieldWithin(text, room);
        if (CharacterCount(cut) > room || !text.starts_with(ListField(cut + ",x", 0, ',')))
            __builtin_trap();
    }
    for (int i = 0; i < FieldCount(text, ',') && i < 16; ++i)
        ListField(text, i, ',');

    if (size > 0) {
        for (int maximum : {1, 30, 300, 100000}) {
            std::FILE* file = ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
            if (file == nullptr)
                break;
            std::string line;
            while (ReadConfigLine(file, line, maximum) == 0) {
                if (maximum <= 3000 && CharacterCount(line) > static_cast<std::size_t>(maximum - 1))
                    __builtin_trap();
            }
            std::fclose(file);
        }
    }

    DateTime value;
    ParseDate(text, value);
    ParseTime(text, value);
    if (ParseDateTime(text, value)) {
        DaysBetween(value, DateTime{});
        Weekday(value);
        AddSeconds(value, 86400LL * 400);
    }
    Amount amount = ParseAmount(text);
    FormatAmount(AddAmount(amount, amount));
    return 0;
}
