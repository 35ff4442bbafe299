// FetchFramedText: the frame rules, and the web request that feeds them.
#include "update/transfer/framed_text.h"

#include "system/files.h"
#include "system/text.h"
#include "update/transfer/curl_request.h"
#include "update/transfer/internet_session.h"

namespace kivrano {
namespace {

constexpr std::size_t kMaxLineLength = 499;
constexpr std::size_t kMaxAnswerBytes = 1 << 20;

// Calls take(line) for each line of the answer, as a line reader of at most 499 characters
// returns them; stops when take returns false.
template <typename Take>
void ForEachLine(std::string_view answer, Take take)
{
    std::size_t pos = 0;
    while (pos < answer.size()) {
        std::size_t end = answer.find('\n', pos);
        const bool has_end = end != std::string_view::npos;
        if (!has_end)
            end = answer.size();
        std::string_view line = answer.substr(pos, end - pos);
        pos = has_end ? end + 1 : end;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        do {
            if (!take(line.substr(0, kMaxLineLength)))
                return;
            line.remove_prefix(std::min(line.size(), kMaxLineLength));
        } while (!line.empty());
    }
}

}  // namespace

std::string FrameName(std::string_view url)
{
    url = url.substr(0, url.find('?'));
    const std::size_t slash = url.find_last_of("/\\");
    std::string_view last = slash == std::string_view::npos ? url : url.substr(slash + 1);
    last = last.substr(0, last.rfind('.'));
    return UpperAscii(last);
}

FramedText ExtractFramedText(std::string_view answer, std::string_view frame_name)
{
    const std::string start_line = "START " + std::string(frame_name);
    const std::string end_line = "END " + std::string(frame_name);
    FramedText result;
    bool inside = false;
    ForEachLine(answer, [&](std::string_view line) {
        if (line.empty())
            return true;
        if (!inside) {
            inside = line == start_line;
            return true;
        }
        if (line == end_line) {
            result.complete = true;
            return false;
        }
        result.text.append(line);
        result.text += '\n';
        return true;
    });
    return result;
}

bool FetchFramedText(std::string_view url, std::string_view local_file)
{
    if (!InternetSessionOpen())
        return false;
    CurlEasy handle(curl_easy_init());
    if (!handle)
        return false;
    ApplySessionOptions(handle.get());
    const std::string address(url);
    AnswerBuffer answer;
    answer.cap = kMaxAnswerBytes;
    curl_easy_setopt(handle.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(handle.get(), CURLOPT_FAILONERROR, 1L);
    // Redirects are followed to https only (ApplySessionOptions): a redirect to http (a captive
    // portal, a tampered answer) fails instead of being followed.
    LimitWholeRequest(handle.get());
    curl_easy_setopt(handle.get(), CURLOPT_WRITEFUNCTION, &AppendToAnswer);
    curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &answer);
    if (curl_easy_perform(handle.get()) != CURLE_OK)
        return false;

    const FramedText framed = ExtractFramedText(answer.bytes, FrameName(url));
    FilePtr file = FileOpen(local_file, "wb");
    if (!file)
        return false;
    const bool written =
        std::fwrite(framed.text.data(), 1, framed.text.size(), file.get()) == framed.text.size();
    const bool closed = std::fclose(file.release()) == 0;
    return framed.complete && written && closed;
}

}  // namespace kivrano
