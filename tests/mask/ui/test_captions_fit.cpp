// Every caption of the station's five masks shows whole: laid out in a 1280 x 1024 main window
// and in a larger one, each static text, push button, check box and radio button has room for
// its text in the font it is drawn with.
#include "mask/elements/element.h"
#include "mask/table/table_windows.h"
#include "tests/mask/mask_fixture.h"

namespace kivrano::test {
namespace {

struct WindowCase {
    int width, height;
};

class CaptionsFit : public MaskFixture, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CaptionsFit, EveryCaptionOfTheFiveMasksHasRoomForItsText)
{
    RegisterTableWindows();
    MaskManager::Instance().Options().functionKeyBar = false;
    window->resize(GetParam().width, GetParam().height);
    Settle();
    int captions = 0;
    for (int id : {30501, 30601, 30801, 31101, 31301}) {
        CMask* mask = MaskManager::Instance().OpenMask(Recorder(), false);
        ASSERT_NE(mask, nullptr);
        ASSERT_EQ(LoadMask(*mask, id, "", 0, 0), kLoadMaskRead) << id;
        ASSERT_EQ(BuildMask(mask), 0) << id;
        ShowMask(mask);
        Settle();
        for (int element = 0; element < static_cast<int>(mask->elements.size()); ++element) {
            CElement* window = ElementWindow(mask, element);
            // The settings mask's "Österreichisches Zertifikat" (element 39) is always hidden.
            const bool neverShown = id == 30801 && element == 39;
            if (!window || window->CaptionWidth() == 0 || neverShown)
                continue;
            ++captions;
            EXPECT_LE(window->CaptionWidth(), window->CaptionRoom())
                << "mask " << id << " element " << element << " \"" << window->Text() << "\"";
        }
        MaskManager::Instance().CloseAllMasks();
        Settle();
    }
    EXPECT_GT(captions, 60);  // the walk reached the captions of the settings and editor masks
}

INSTANTIATE_TEST_SUITE_P(Windows, CaptionsFit,
                         ::testing::Values(WindowCase{1280, 1024}, WindowCase{1600, 1200}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace kivrano::test
