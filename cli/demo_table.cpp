// kivrano-tool show-mask --demo-table: a table of sample special formats with every kind of cell
// the settings mask uses (text, numbers, a check box) and a yes/no menu button and a drop-down.
#include "cli/demo_table.h"

#include "mask/lang/cmask.h"
#include "mask/table/tabelle.h"

#include <QApplication>
#include <QImage>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace kivrano::cli {

namespace {

struct DemoFormat {
    char name[100];
    std::int32_t pixelX;
    std::int32_t pixelY;
    std::int32_t printer;
    std::uint8_t landscape;
    std::uint8_t fit;
    std::int32_t paper;
};

DemoFormat g_formats[] = {
    {"Biometrisches Passbild", 413, 531, 1, 0, 1, 0}, {"Visum USA", 600, 600, 1, 0, 0, 0},
    {"Bewerbungsfoto", 472, 709, 2, 0, 1, 1},         {"Portrait 13x18", 1535, 2126, 3, 1, 0, 2},
    {"Sonderformat Rolle", 1200, 1800, 3, 1, 1, 2},
};

void* DemoAccessor(int kind, int column, void* record, int* length)
{
    auto* format = static_cast<DemoFormat*>(record);
    if (kind == kInfoColumn) {
        *length = sizeof format->name;
        return nullptr;
    }
    switch (column) {
        case 0: *length = sizeof format->name; return format->name;
        case 1: return &format->pixelX;
        case 2: return &format->pixelY;
        case 3: return &format->printer;
        case 4: return &format->landscape;
        case 5: return &format->fit;
        case 6: return &format->paper;
        default: return nullptr;
    }
}

MaskColumn DemoColumn(ColumnKind kind, int width, const char* title, int align)
{
    MaskColumn column;
    column.kind = kind;
    column.cxMin = width;
    column.cyMin = 22;
    column.title = title;
    column.textAlign = align;
    column.colorForeground = 0x000000;
    column.colorBackground = 0xFFFFFF;
    return column;
}

MaskElement DemoRecord()
{
    MaskElement record;
    record.number = 0;
    record.kind = ElementKind::Tabelle;
    record.tabTitles = true;
    record.cyTabTitle = 22;
    record.colorBackground = 0xFFFFFF;
    record.colorTitleForeground = 0x000000;
    record.colorTitleBackground = 0xD0D0D0;
    record.columns = {
        DemoColumn(ColumnKind::EditText, 200, "Name", ALIGN_LEFT),
        DemoColumn(ColumnKind::EditInt, 70, "Pixel X", ALIGN_RIGHT),
        DemoColumn(ColumnKind::EditInt, 70, "Pixel Y", ALIGN_RIGHT),
        DemoColumn(ColumnKind::EditInt, 60, "Drucker", ALIGN_RIGHT),
        DemoColumn(ColumnKind::CheckButton, 50, "Quer", ALIGN_CENTER),
        DemoColumn(ColumnKind::MenuBoolButton, 50, "Rand", ALIGN_CENTER),
        DemoColumn(ColumnKind::ComboText, 120, "Papier", ALIGN_LEFT),
    };
    for (std::size_t i = 0; i < record.columns.size(); ++i) {
        record.columns[i].number = static_cast<int>(i);
        record.columns[i].element = 0;
    }
    record.columns[1].limitMax = 10000;
    record.columns[2].limitMax = 10000;
    record.columns[3].limitMin = 1;
    record.columns[3].limitMax = 3;
    return record;
}

}  // namespace

int ShowDemoTable(const std::string& screenshotPath)
{
    CTabelle table(nullptr, nullptr, DemoRecord());
    table.setWindowTitle(QStringLiteral("Kivrano - Tabelle"));
    table.SetComboItems(6, {"10 x 15 cm", "13 x 18 cm", "Rolle 15 cm"});
    table.Bind(DemoAccessor, g_formats, sizeof(DemoFormat), static_cast<int>(std::size(g_formats)));
    table.resize(640, 200);
    table.SetEventSink([&table](int element, int event) {
        std::cout << "event " << event << " element " << element << " row " << table.CurrentRow()
                  << " column " << table.CurrentColumn() << std::endl;
        // The yes/no column switches on Enter or Space, as an application would do it.
        if (table.CurrentColumn() == 5 && (event == 13 || event == 32)) {
            auto& flag = g_formats[table.CurrentRow()].fit;
            flag = flag ? 0 : 1;
            table.RedrawRow(table.CurrentRow());
        }
    });
    table.show();
    table.FocusElement();
    if (!screenshotPath.empty()) {
        QApplication::processEvents();
        if (!table.grab().toImage().save(QString::fromStdString(screenshotPath), "PNG")) {
            std::cerr << "kivrano-tool: cannot write " << screenshotPath << "\n";
            return 1;
        }
        return 0;
    }
    QApplication::exec();
    return 0;
}

}  // namespace kivrano::cli
