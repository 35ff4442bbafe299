// links: kivrano_system
// The names udev gives file systems in /dev/disk/by-label, decoded from their "\xHH" escapes, and
// the identity made from them: never longer than the name, never a NUL byte made, and an
// identity of printable ASCII (no field, comment or escape character) of at most 200 characters
// that the letters file keeps exactly.
#include "system/drives_letters.h"

#include <cstdint>
#include <string>

namespace {

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kivrano;
    const std::string name(reinterpret_cast<const char*>(data), size);
    const std::string decoded = DecodeUdevLinkName(name);
    Expect(decoded.size() <= name.size());
    Expect(name.find('\0') != std::string::npos || decoded.find('\0') == std::string::npos);

    FileSystemNames names;
    names.labels["sdb1"] = decoded;
    BlockDevice device;
    device.name = "sdb1";
    device.sectors = size;
    const std::string identity = FileSystemIdentity(names, device, "/media/" + name);
    Expect(!identity.empty() && identity.size() <= 200);
    for (const char c : identity)
        Expect(c > ' ' && c < 127 && c != ',' && c != ';' && c != '(');

    names.labels.clear();  // with neither name: the mount path, which the input names
    const std::string byMount = FileSystemIdentity(names, device, "/media/" + decoded);
    Expect(!byMount.empty() && byMount.size() <= 200);
    for (const char c : byMount)
        Expect(c > ' ' && c < 127 && c != ',' && c != ';' && c != '(');
    return 0;
}
