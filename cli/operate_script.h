// The operator-script runner behind `kivrano-tool operate`: one action a line (press, key,
// select, type, cell, choose, folder, answer, wait, state, messages, screenshot, menu), carried
// out on the running station with the dialogs answered from the script.
#pragma once

#include "cli/script/script_line.h"
#include "mask/dialogs/scripted_dialogs.h"

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace kivrano::cli {

class OperatorSession {
public:
    explicit OperatorSession(std::ostream& out);
    ~OperatorSession();

    // Lets the start-up hook run (300 ms after the first paint); false when the station ended.
    bool WaitForStart();
    // Runs every line; 0 when every action could be taken, else 1.
    int Run(std::istream& script);

private:
    bool RunLine(const ScriptLine& action);
    bool Press(int mask_id, int element);
    bool Key(const std::string& name);
    bool Select(int mask_id, int element, int index);
    bool Type(int mask_id, int element, const std::string& text);
    bool Cell(int mask_id, int element, int row, int column, const std::string& text);
    bool Answer(const std::string& word);
    bool Screenshot(const std::string& file);
    bool Menu(const std::string& entry);
    void PrintState();
    void PrintMessages();
    void Settle();

    std::ostream& out_;
    ScriptedDialogs dialogs_;
    std::vector<std::string> range_messages_;
    std::string error_;
};

}  // namespace kivrano::cli
