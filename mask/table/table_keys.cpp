// TableKey: function keys, leaving keys, Enter through the row, paging and arrows.
#include "mask/table/table_keys.h"

#include "mask/elements/key_codes.h"

#include <algorithm>

namespace kivrano {

namespace {

TableKeyResult Move(int row, int column)
{
    return {TableKeyAction::Move, row, column, 0};
}
TableKeyResult Send(int code)
{
    return {TableKeyAction::SendEvent, 0, 0, code};
}
TableKeyResult Leave(int code)
{
    return {TableKeyAction::Navigate, 0, 0, code};
}
TableKeyResult Nothing()
{
    return {};
}

TableKeyResult Enter(const TableKeyState& s)
{
    if (s.rowCount <= 0)
        return Nothing();
    if (s.menuButton)
        return Send(KeyEnter);
    if (s.column + 1 < s.columnCount)
        return Move(s.row, s.column + 1);
    if (s.row + 1 < s.rowCount)
        return Move(s.row + 1, 0);
    return Nothing();
}

TableKeyResult Page(const TableKeyState& s, int direction)
{
    if (s.rowCount <= 0)
        return Nothing();
    const int target = std::clamp(s.row + direction * std::max(s.pageRows, 1), 0, s.rowCount - 1);
    return target == s.row ? Nothing() : Move(target, s.column);
}

}  // namespace

TableKeyResult TableKey(const TableKeyState& s, int key)
{
    if (IsFunctionKey(key))
        return Send(key);
    if (key == KeyEscape)
        return Leave(key);
    if (key == KeySpace)
        return s.menuButton ? Send(KeySpace) : TableKeyResult{TableKeyAction::EditorOwn, 0, 0, 0};
    // Every other key moves the current cell or leaves the table: only with a valid value.
    if (!s.cellValid)
        return Nothing();
    // A table without rows has no cell to move to: arrows leave it.
    const bool empty = s.rowCount <= 0 || s.columnCount <= 0;
    switch (key) {
        case KeyTab:
        case KeyBackTab: return Leave(key);
        case KeyEnter: return Enter(s);
        case KeyPageUp: return Page(s, -1);
        case KeyPageDown: return Page(s, 1);
        case KeyLeft: return !empty && s.column > 0 ? Move(s.row, s.column - 1) : Leave(key);
        case KeyUp: return !empty && s.row > 0 ? Move(s.row - 1, s.column) : Leave(key);
        case KeyRight:
            return !empty && s.column + 1 < s.columnCount ? Move(s.row, s.column + 1) : Leave(key);
        case KeyDown:
            return !empty && s.row + 1 < s.rowCount ? Move(s.row + 1, s.column) : Leave(key);
        default: return {TableKeyAction::EditorOwn, 0, 0, 0};
    }
}

}  // namespace kivrano
