// Field reading and writing by column kind.
#include "mask/table/cell_value.h"

#include "mask/elements/edit_rules.h"
#include "resources/resources.h"
#include "system/amount.h"
#include "system/date_time.h"
#include "system/text.h"

#include <cstdint>
#include <cstring>

namespace kivrano {

namespace {

// Copies sizeof(T) bytes with memcpy, so the field may be unaligned, but it must hold at least
// that many bytes.
template <typename T>
T Load(const void* field)
{
    T value{};
    std::memcpy(&value, field, sizeof value);
    return value;
}

template <typename T>
void Store(void* field, const T& value)
{
    std::memcpy(field, &value, sizeof value);
}

DateTime LoadDate(const void* field)
{
    const auto* bytes = static_cast<const std::uint8_t*>(field);
    DateTime date;
    // The year is stored low byte first. Example: year 300 (0x012C) is the bytes 0x2C, 0x01. The
    // time members of the returned DateTime stay at their defaults.
    date.year = static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
    date.month = bytes[2];
    date.day = bytes[3];
    return date;
}

void StoreDate(void* field, const DateTime& date)
{
    auto* bytes = static_cast<std::uint8_t*>(field);
    bytes[0] = static_cast<std::uint8_t>(date.year & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(date.year >> 8);
    bytes[2] = date.month;
    bytes[3] = date.day;
}

DateTime LoadTime(const void* field)
{
    const auto* bytes = static_cast<const std::uint8_t*>(field);
    DateTime time;
    time.hour = bytes[0];
    time.minute = bytes[1];
    time.second = bytes[2];
    return time;
}

void StoreTime(void* field, const DateTime& time)
{
    auto* bytes = static_cast<std::uint8_t*>(field);
    bytes[0] = time.hour;
    bytes[1] = time.minute;
    bytes[2] = time.second;
    // The unused fourth byte is always written as 0, so the whole 4-byte field is defined.
    bytes[3] = 0;
}

std::string LoadText(const void* field, int length)
{
    // A size of 0 or less gives an empty text without reading the field.
    if (length <= 0)
        return {};
    // The last byte of the field is the terminator's place.
    const char* text = static_cast<const char*>(field);
    // strnlen stops at the first terminator or after length - 1 bytes. Example: a field of size 5
    // holding ABCDE with no terminator reads as ABCD.
    return std::string(text, strnlen(text, static_cast<std::size_t>(length - 1)));
}

std::string ComboText(const CellFormat& format, const void* field, int length)
{
    // With comboSelString the field holds text. Otherwise its 32-bit index picks an item, and a
    // missing item list or an index outside the list shows as empty text.
    if (format.comboSelString)
        return LoadText(field, length);
    const int index = FieldIndex(field);
    if (!format.comboItems || index < 0 || index >= static_cast<int>(format.comboItems->size()))
        return {};
    return (*format.comboItems)[static_cast<std::size_t>(index)];
}

}  // namespace

bool IsMenuButtonColumn(ColumnKind kind)
{
    switch (kind) {
        case ColumnKind::MenuButton:
        case ColumnKind::MenuIntButton:
        case ColumnKind::MenuDecButton:
        case ColumnKind::MenuDateButton:
        case ColumnKind::MenuDtmButton:
        case ColumnKind::MenuBetButton:
        case ColumnKind::MenuBoolButton:
        case ColumnKind::TabPushButton:
        case ColumnKind::TabPictureButton:
        // The two tab button kinds and PictureCell also count as menu buttons here.
        case ColumnKind::PictureCell: return true;
        default: return false;
    }
}

bool IsEditColumn(ColumnKind kind)
{
    switch (kind) {
        case ColumnKind::EditText:
        case ColumnKind::EditInt:
        case ColumnKind::EditDec:
        case ColumnKind::EditDate:
        case ColumnKind::EditTime:
        case ColumnKind::EditBet:
        case ColumnKind::EditFrei: return true;
        default: return false;
    }
}

bool IsTextField(const CellFormat& format)
{
    switch (format.kind) {
        case ColumnKind::EditText:
        case ColumnKind::EditFrei:
        case ColumnKind::MenuButton:
        case ColumnKind::TabPushButton: return true;
        // MenuButton and TabPushButton hold text although they are not edit kinds. ComboText
        // counts as a text field only when it stores the selected string.
        case ColumnKind::ComboText: return format.comboSelString;
        default: return false;
    }
}

std::string FieldText(const CellFormat& format, const void* field, int length)
{
    if (!field)
        return {};
    switch (format.kind) {
        case ColumnKind::EditText:
        case ColumnKind::EditFrei:
        case ColumnKind::MenuButton:
        case ColumnKind::TabPushButton: return LoadText(field, length);
        case ColumnKind::EditInt:
        // Each menu button kind is read the same way as its edit counterpart.
        case ColumnKind::MenuIntButton: return FormatIntValue(Load<std::int32_t>(field));
        case ColumnKind::EditDec:
        case ColumnKind::MenuDecButton: return FormatDecValue(Load<double>(field), format.komma);
        case ColumnKind::EditDate:
        case ColumnKind::MenuDateButton: return FormatDate(LoadDate(field));
        case ColumnKind::MenuDtmButton: return FormatDateTime(Load<DateTime>(field));
        case ColumnKind::EditTime: return FormatTime(LoadTime(field));
        case ColumnKind::EditBet:
        case ColumnKind::MenuBetButton: return FormatAmount(Load<Amount>(field));
        case ColumnKind::MenuBoolButton: return BoolWord(FieldFlag(field));
        case ColumnKind::ComboText: return ComboText(format, field, length);
        default: return {};  // check boxes, pictures and free views are drawn, not written
    }
}

bool WriteFieldText(const CellFormat& format, void* field, int length, std::string_view text)
{
    if (!field)
        return false;
    const std::string value(text);
    switch (format.kind) {
        case ColumnKind::EditText:
        case ColumnKind::EditFrei:
            if (length <= 0)
                return false;
            BoundedCopy(static_cast<char*>(field), static_cast<std::size_t>(length), text);
            return true;
        case ColumnKind::ComboText:
            // A ComboText field that holds an index is never written from text; WriteFieldIndex
            // does that.
            if (!format.comboSelString || length <= 0)
                return false;
            BoundedCopy(static_cast<char*>(field), static_cast<std::size_t>(length), text);
            return true;
        // The number and amount kinds always store whatever the readers return and report true,
        // whatever the text was.
        case ColumnKind::EditInt: Store<std::int32_t>(field, ReadIntValue(value)); return true;
        case ColumnKind::EditDec: Store<double>(field, ReadDecValue(value)); return true;
        case ColumnKind::EditDate: {
            DateTime date;
            // A date or time is written only when it parses, so a failed entry leaves the field's
            // old bytes in place.
            if (!ParseDate(value, date))
                return false;
            StoreDate(field, date);
            return true;
        }
        case ColumnKind::EditTime: {
            DateTime time;
            if (!ParseTime(value, time))
                return false;
            StoreTime(field, time);
            return true;
        }
        case ColumnKind::EditBet: Store<Amount>(field, ParseAmount(value)); return true;
        // The menu button kinds and flag fields are never written from text.
        default: return false;
    }
}

bool FieldFlag(const void* field)
{
    // Any non-zero byte reads as set. WriteFieldFlag writes only 0 or 1 and ignores a null field.
    return field && *static_cast<const std::uint8_t*>(field) != 0;
}

void WriteFieldFlag(void* field, bool on)
{
    if (field)
        *static_cast<std::uint8_t*>(field) = on ? 1 : 0;
}

int FieldIndex(const void* field)
{
    // A null field gives -1, which ComboText treats like any out-of-range index and shows as empty
    // text.
    return field ? Load<std::int32_t>(field) : -1;
}

void WriteFieldIndex(void* field, int index)
{
    if (field)
        Store<std::int32_t>(field, index);
}

std::string BoolWord(bool on)
{
    const int id = on ? 11301 : 11300;
    // Falls back to the built-in letters when no resource string with that id exists.
    if (HasResourceString(id))
        return std::string(ResourceString(id));
    return on ? "J" : "N";
}

}  // namespace kivrano
