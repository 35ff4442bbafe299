// Colours of the mask framework on Qt: the 0x00BBGGRR values of the mask records as QColor, the
// system colours the named colours stand for, and filling a widget's palette from an element's
// colour pair, and the light and dark edges of a raised button.
#pragma once

#include "mask/lang/mask_palette.h"

#include <QColor>
#include <QPalette>

#include <cstdint>

class QPainter;
class QRect;
class QWidget;

namespace kivrano {

QColor ToQColor(uint32_t bgr);
uint32_t FromQColor(const QColor& color);

// The system colours behind LIGHTGRAY (button face), GRAY (button shadow) and BLACK (button
// text), as 0x00BBGGRR values: those of the mask palette.
uint32_t ButtonFaceColor();
uint32_t ButtonShadowColor();
uint32_t ButtonTextColor();

// Fills the mask palette (the colours the named mask colours resolve to) from the desktop's
// palette. Called once before the first mask is loaded.
void FillMaskPaletteFromDesktop();

// Sets the text and background roles of `widget` (window, base, button and their text roles) to
// the pair; a transparent background leaves the background unpainted.
void FillPalette(QWidget* widget, uint32_t foreground, uint32_t background);

// The edges of a raised button around `r`: white at the top and left, black at the bottom and
// right. Leaves the painter's pen black.
void DrawRaisedEdges(QPainter& painter, const QRect& r);

}  // namespace kivrano
