// Painting a table: the title row, the cells with their colours, fonts and grid lines, and the
// info area.
#include "mask/elements/colors.h"
#include "mask/table/tabelle.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include <algorithm>

namespace kivrano {

namespace {

Qt::Alignment TextAlignment(int align)
{
    switch (align) {
        case ALIGN_RIGHT:
        case ALIGN_TOPRIGHT:
        case ALIGN_BOTTOMRIGHT: return Qt::AlignRight | Qt::AlignVCenter;
        case ALIGN_CENTER:
        case ALIGN_TOP:
        case ALIGN_BOTTOM: return Qt::AlignHCenter | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// The cells are painted in the font their editors use, so a cell does not change its look when
// its editor lies over it.
QFont ColumnFont(const CTabelle& table, int height, int weight)
{
    return ElementFont(std::clamp(height, 1, 200), weight, table.Record().fontFace);
}

// The rows that intersect the visible cell area.
std::pair<int, int> VisibleRowRange(const CTabelle& table, int areaHeight)
{
    const int first = std::max(table.VerticalOffset() / std::max(table.RowHeight(), 1), 0);
    const int last = std::min(table.RowCount() - 1, (table.VerticalOffset() + areaHeight) /
                                                        std::max(table.RowHeight(), 1));
    return {first, last};
}

}  // namespace

void CTabTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const MaskElement& record = table_.Record();
    painter.fillRect(rect(), ToQColor(record.colorTitleBackground));
    painter.setFont(ColumnFont(table_, record.fontHeight, 700));
    for (int column = 0; column < table_.ColumnCount(); ++column) {
        const QRect cell = table_.CellRect(0, column);
        const QRect box(cell.x(), 0, cell.width(), height());
        if (box.right() < 0 || box.left() > width())
            continue;
        if (record.tabTitleButtonStyle)
            qDrawShadePanel(&painter, box, palette(), false, 1);
        painter.setPen(ToQColor(record.colorTitleForeground));
        painter.drawText(box.adjusted(3, 0, -3, 0), TextAlignment(table_.Column(column).textAlign),
                         QString::fromStdString(table_.Column(column).title));
    }
}

void CTabContext::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const MaskElement& record = table_.Record();
    painter.fillRect(rect(), ToQColor(record.colorBackground));
    if (table_.RowCount() == 0)
        return;
    const auto [firstRow, lastRow] = VisibleRowRange(table_, height());
    const bool selectLine = record.tabLineSelect && !record.noFocusHighlight;
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const QColor highlightText = QApplication::palette().color(QPalette::HighlightedText);
    for (int row = firstRow; row <= lastRow; ++row) {
        const RowColors* rowColors = nullptr;
        const RowFont* rowFont = nullptr;
        if (record.lineColors)
            rowColors = static_cast<const RowColors*>(table_.RowColorRecord(row));
        if (record.lineFonts)
            rowFont = static_cast<const RowFont*>(table_.RowFontRecord(row));
        for (int column = 0; column < table_.ColumnCount(); ++column) {
            const QRect cell = table_.CellRect(row, column);
            if (cell.right() < 0 || cell.left() > width())
                continue;
            const MaskColumn& c = table_.Column(column);
            QColor foreground = ToQColor(c.colorForeground);
            QColor background = ToQColor(c.colorBackground);
            if (rowColors) {
                foreground = ToQColor(rowColors->foreground);
                background = ToQColor(rowColors->background);
            }
            if (selectLine && row == table_.CurrentRow()) {
                foreground = highlightText;
                background = highlight;
            }
            painter.fillRect(cell, background);
            if (c.kind == ColumnKind::CheckButton) {
                QStyleOptionButton option;
                option.rect = QRect(cell.center().x() - 7, cell.center().y() - 7, 14, 14);
                option.state =
                    QStyle::State_Enabled |
                    (table_.CellFlag(row, column) ? QStyle::State_On : QStyle::State_Off);
                style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, this);
            } else {
                painter.setFont(rowFont ? ColumnFont(table_, rowFont->height, rowFont->weight)
                                        : ColumnFont(table_, c.fontHeight, c.fontWeight));
                painter.setPen(foreground);
                painter.drawText(cell.adjusted(3, 0, -3, 0),
                                 TextAlignment(c.textAlign) | Qt::TextSingleLine,
                                 table_.CellText(row, column));
            }
            painter.setPen(palette().color(QPalette::Mid));
            if (record.tabLinesVertical)
                painter.drawLine(cell.topRight(), cell.bottomRight());
            if (record.tabLinesHorizontal)
                painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    }
}

void CTabInfo::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const MaskElement& record = table_.Record();
    painter.fillRect(rect(), ToQColor(record.colorTitleBackground));
    if (table_.RowCount() == 0)
        return;
    const auto [firstRow, lastRow] = VisibleRowRange(table_, height());
    for (int row = firstRow; row <= lastRow; ++row) {
        int x = 0;
        const int y = row * table_.RowHeight() - table_.VerticalOffset();
        for (int i = 0; i < static_cast<int>(record.infoColumns.size()); ++i) {
            const MaskInfoColumn& info = record.infoColumns[static_cast<std::size_t>(i)];
            const QRect cell(x, y, info.cxMin, table_.RowHeight());
            x += info.cxMin;
            painter.fillRect(cell, ToQColor(info.colorBackground));
            if (record.tabInfoButtonStyle)
                qDrawShadePanel(&painter, cell, palette(), false, 1);
            painter.setFont(ColumnFont(table_, info.fontHeight, info.fontWeight));
            painter.setPen(ToQColor(info.colorForeground));
            painter.drawText(cell.adjusted(3, 0, -3, 0),
                             TextAlignment(info.textAlign) | Qt::TextSingleLine,
                             table_.InfoText(row, i));
            if (record.tabInfoLinesVertical) {
                painter.setPen(palette().color(QPalette::Mid));
                painter.drawLine(cell.topRight(), cell.bottomRight());
            }
        }
    }
}

}  // namespace kivrano
