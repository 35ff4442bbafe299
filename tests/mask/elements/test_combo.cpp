// The drop-down list element: filling from an item array, selection, F2 and F5, the function-key
// labels while the list is open or closed, and the list-closed function.
#include "mask/elements/combo_text.h"
#include "tests/mask/mask_fixture.h"

#include <QAbstractItemView>

namespace kivrano::test {
namespace {

class ComboBox : public MaskFixture {
protected:
    void SetUp() override
    {
        MaskFixture::SetUp();
        mask = Open(R"(MASK
ELEMENT COMBOTEXT
  DROPFULL
ELEMENT EDITTEXT
  XPOS 1
ENDMASK
)");
        combo = Element<CComboText>(mask, 0);
        ASSERT_NE(combo, nullptr);
    }

    CMask* mask = nullptr;
    CComboText* combo = nullptr;
};

TEST_F(ComboBox, FilledFromAnItemArrayWithoutSelection)
{
    char items[3][20] = {"Passbild 35x45", "Visum", "Bewerbung"};
    combo->Fill(&items[0][0], sizeof items[0], 3, -1);
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->GetSelection(), -1);
    EXPECT_EQ(combo->SelectedText(), "");
    combo->Fill(&items[0][0], sizeof items[0], 3, 2);
    EXPECT_EQ(combo->SelectedText(), "Bewerbung");
    combo->SetSelection(7);  // outside the items
    EXPECT_EQ(combo->GetSelection(), -1);
    EXPECT_EQ(combo->SelectedText(), "");
    combo->Fill(nullptr, 20, 5, 0);  // no array: an empty list
    EXPECT_EQ(combo->count(), 0);
    EXPECT_EQ(combo->SelectedText(), "");
}

TEST_F(ComboBox, F5ClearsTheSelectionAndF2OpensTheList)
{
    combo->Fill({"eins", "zwei", "drei"}, 1);
    int closedCalls = 0;
    combo->SetListClosedFunction([&](int element) {
        EXPECT_EQ(element, 0);
        ++closedCalls;
    });
    ASSERT_EQ(Focused(), combo);
    const auto& keys = MaskManager::Instance().FunctionKeyTexts();
    EXPECT_EQ(keys[5], "Keine Auswahl");
    EXPECT_EQ(keys[2], "Liste");
    EXPECT_EQ(keys[13], "");
    Key(Qt::Key_F5);
    EXPECT_EQ(combo->GetSelection(), -1);
    Key(Qt::Key_F2);
    ASSERT_TRUE(combo->Dropped());
    EXPECT_EQ(keys[2], "");
    EXPECT_EQ(keys[13], "Auswählen");
    EXPECT_EQ(keys[10], "");  // no window-menu label while the list is open
    // Enter in the open list selects and closes it; the focus stays on the combo box.
    QAbstractItemView* list = combo->view();
    list->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(list, Qt::Key_Return);
    Settle();
    EXPECT_FALSE(combo->Dropped());
    EXPECT_EQ(combo->SelectedText(), "drei");
    EXPECT_EQ(closedCalls, 1);
    EXPECT_EQ(Focused(), combo);
    EXPECT_EQ(keys[2], "Liste");
    EXPECT_TRUE(events.empty());
}

TEST_F(ComboBox, KeysWhileClosedFollowTheKeyboardRules)
{
    combo->Fill({"eins", "zwei"}, 0);
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    ElementWindow(mask, 0)->FocusElement();
    Settle();
    Key(Qt::Key_Escape);
    Key(Qt::Key_F3);  // no FUNTEXT for F3: not an event
    EXPECT_EQ(events, (std::vector<Event>{{0, 0, 27}}));
}

TEST_F(ComboBox, DropFullMayUseTheWholeMaskHeight)
{
    EXPECT_EQ(combo->DropHeight(), combo->parentWidget()->height());
    EXPECT_GE(combo->DropHeight(), combo->height());
}

}  // namespace
}  // namespace kivrano::test
