// Framed text answers of the web server: only the lines between "START <name>" and "END <name>"
// count, so a proxy or error page that is not the script's answer is never taken for one.
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

// The frame name of a URL: cut at the first '?', the last path element without its extension,
// upper-cased ("…/php/dizuradadad_getversion.php?id=…" gives "DIZURADADAD_GETVERSION").
std::string FrameName(std::string_view url);

struct FramedText {
    std::string text;       // the lines inside the frame, each ended with '\n'
    bool complete = false;  // the END line was found
};

// Reads an answer line by line (LF or CR LF; a line longer than 499 characters is read in pieces
// of 499), skipping empty lines; lines before "START <name>" are ignored, the lines after it are
// kept up to "END <name>". An answer without START gives an empty incomplete text, one without
// END the lines so far, incomplete.
FramedText ExtractFramedText(std::string_view answer, std::string_view frame_name);

// Fetches url through the session and writes the framed lines to the local file. True when a
// complete framed answer was written. Without a session, on a request error or an HTTP error
// status, nothing is written and the result is false. An answer without END leaves the lines so
// far in the file and gives false (the caller deletes the file). Answers above 1 MiB fail.
bool FetchFramedText(std::string_view url, std::string_view local_file);

}  // namespace kivrano
