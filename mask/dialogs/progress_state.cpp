// The shared progress fields and the two dialog instances.
#include "mask/dialogs/progress_state.h"

namespace kivrano {

std::string CutText(std::string_view text, std::size_t size)
{
    if (size == 0)
        return {};
    if (text.size() < size)
        return std::string(text);
    std::size_t length = size - 1;
    // Step back over continuation bytes so a multi-byte character is not split.
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return std::string(text.substr(0, length));
}

void SharedText::Set(std::string_view text)
{
    std::string cut = CutText(text, kProgressTextSize);
    std::lock_guard lock(mutex_);
    text_ = std::move(cut);
}

std::string SharedText::Get() const
{
    std::lock_guard lock(mutex_);
    return text_;
}

ProgressInstance& ProgressInstanceOf(ProgressKind kind)
{
    static ProgressInstance single;
    static ProgressInstance twoBars;
    return kind == ProgressKind::Single ? single : twoBars;
}

ProgressFields& Progress()
{
    static ProgressFields fields;
    return fields;
}

void SetProgressStatus(std::string_view text, int percent)
{
    Progress().statusText.Set(text);
    Progress().percent.store(percent);
}

void SetProgressStatus2(std::string_view text, int percent)
{
    Progress().statusText2.Set(text);
    Progress().percent2.store(percent);
}

}  // namespace kivrano
