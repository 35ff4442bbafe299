// The application's title (see application_title.h).
#include "mask/dialogs/application_title.h"

#include "resources/resources.h"

namespace kivrano {

namespace {

constexpr int kTitleStringId = 128;

}  // namespace

QString ApplicationTitle()
{
    if (!HasResourceString(kTitleStringId))
        return QStringLiteral("Kivrano V2.4");
    const std::string_view title = ResourceString(kTitleStringId);
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
}

}  // namespace kivrano
