// links: kivrano_image kivrano_image_qt
// Fuzzes ReadSvg on arbitrary bytes, then everything a read drawing feeds: the outlines with
// their arc conversion, drawing into a small picture, trimming, and writing the text back.
#include "image/svg/svg.h"
#include "image/svg/svg_outline.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kivrano::SvgDrawing drawing;
    if (!drawing.ReadSvgText(std::string_view(reinterpret_cast<const char*>(data), size)))
        return 0;
    for (const kivrano::SvgElement& element : drawing.elements)
        (void)kivrano::svg::Outline(element);
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        drawing.DrawSvg(painter, kivrano::SvgRect{0, 0, 48, 48});
        drawing.DrawSvg(painter, kivrano::SvgRect{0, 0, 48, 48}, 4);
    }
    // Trimming draws at view-box size; keep the picture small so every run stays quick.
    if (drawing.viewX1 <= 256 && drawing.viewY1 <= 256)
        drawing.RenderSvgIntoPicture();
    kivrano::SvgDrawing again;
    again.ReadSvgText(drawing.SvgText());
    return 0;
}
