// Reading and writing one table field by its column kind. The field is the address the cell
// accessor returned; what it holds depends on the kind:
//   EDITTEXT, EDITFREI, MENUBUTTON, TABPUSHBUTTON: text of the reported size (with terminator)
//   EDITINT, MENUINTBUTTON: 32-bit integer ("%i")
//   EDITDEC, MENUDECBUTTON: double (KOMMA decimal places)
//   EDITDATE, MENUDATEBUTTON: 4-byte date (year little-endian, month, day)
//   MENUDTMBUTTON: a DateTime record
//   EDITTIME: 4-byte time (hour, minute, second, one unused byte)
//   EDITBET, MENUBETBUTTON: Amount
//   MENUBOOLBUTTON, CHECKBUTTON: byte, set when not 0
//   COMBOTEXT: with COMBOSELSTRING the selected text (reported size), else the 32-bit index
// Fields are read and written with memcpy, so records need no particular alignment.
#pragma once

#include "mask/lang/mask_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

struct CellFormat {
    ColumnKind kind = ColumnKind::EditText;
    int komma = 2;
    bool comboSelString = false;
    const std::vector<std::string>* comboItems = nullptr;  // the items of a COMBOTEXT column
};

// True for the kinds whose cell is a menu button: it shows the value and sends events instead of
// editing it.
bool IsMenuButtonColumn(ColumnKind kind);
// True for the kinds edited as text in an edit field.
bool IsEditColumn(ColumnKind kind);
// True for the kinds whose field holds text of the reported size.
bool IsTextField(const CellFormat& format);

// The text a cell shows. A null field, or a text field without a reported size, shows nothing;
// a text field ends at its terminator or after size - 1 bytes.
std::string FieldText(const CellFormat& format, const void* field, int length);

// Writes an editor's text into the field of an edit kind: a text cut to length - 1 bytes, a number,
// a date, time or amount read from its German form. False, and nothing written, for a null field,
// a text field without size, a date or time that does not read, and for the kinds not edited as
// text.
bool WriteFieldText(const CellFormat& format, void* field, int length, std::string_view text);

// The byte of a MENUBOOLBUTTON or CHECKBUTTON field.
bool FieldFlag(const void* field);
void WriteFieldFlag(void* field, bool on);

// The 32-bit index of a COMBOTEXT field without COMBOSELSTRING (-1 for a null field).
int FieldIndex(const void* field);
void WriteFieldIndex(void* field, int index);

// The words a MENUBOOLBUTTON shows: "J" when set, "N" when not (strings 11301 and 11300).
std::string BoolWord(bool on);

}  // namespace kivrano
