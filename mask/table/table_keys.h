// The keyboard rules of a table: what a key pressed in the current cell's editor does. Plain
// rules over the current row and column, so the table widget only carries out the answer.
#pragma once

namespace kivrano {

enum class TableKeyAction {
    None,       // nothing happens (an invalid cell stays current, the edge of the table)
    Move,       // write the cell back and make row, column current
    SendEvent,  // send event `code` for the table's element
    Navigate,   // the focus leaves the table: NavigateKey with `code`
    EditorOwn,  // the key keeps its meaning in the editor
};

struct TableKeyResult {
    TableKeyAction action = TableKeyAction::None;
    int row = 0;
    int column = 0;
    int code = 0;
    bool operator==(const TableKeyResult&) const = default;
};

struct TableKeyState {
    int row = 0;
    int column = 0;
    int rowCount = 0;
    int columnCount = 0;
    int pageRows = 1;         // rows visible at once
    bool cellValid = true;    // the current editor's value passes its check
    bool menuButton = false;  // the current column is a menu-button column
};

TableKeyResult TableKey(const TableKeyState& state, int key);

}  // namespace kivrano
