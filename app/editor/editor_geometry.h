// The editor's geometry as plain arithmetic: the format the cut frame keeps, the largest frame of
// that format on the display picture, the display scale, the way a cut frame becomes the photo's
// crops, and the lines of the head-position guide. Rectangles are (left, top, right, bottom).
#pragma once

#include "app/core/photo_list.h"

namespace kivrano {

// Width and height of the format the editor frames with: the passport or portrait size in modes
// 0..2; in SpecialFormat the selected format's pixel X x pixel Y, exchanged when fixed-format
// mode is on and `landscape` (the editor's landscape flag) is set. A special format of free size
// falls back to the free size, so the frame never gets an aspect of 0 / 0; 0 x 0 when that is not
// set either.
void EditorFormatSize(const AppState& state, bool landscape, int& width, int& height);

// The largest frame of aspect format_height / format_width centred on `image` (the display
// picture's rectangle in the picture element). `image` itself when the format has no size.
CropRect MaximisedFrame(const CropRect& image, int format_width, int format_height);

// Displayed picture pixels per photo pixel. The plain display picture: its width (its height for
// rotation 1 or 3) over the photo width. A picture padded for fit-in holds white besides the photo,
// so there the longer sides are compared: printing pads the same way and brings the padded
// picture back to the photo's longer side.
double DisplayScale(int picture_width, int picture_height, int rotation, int photo_width,
                    int photo_height, bool padded);

// The full crop for a cut frame: (frame - image origin) / scale, each coordinate truncated.
// Empty for a scale that is not positive.
CropRect FrameToFullCrop(const CropRect& frame, int origin_x, int origin_y, double scale);

// Where the editor put the cut frame for a crop in photo pixels: the crop, the frame the picture
// element made of it, and the picture's rectangle then (all rectangles as above).
struct PlacedFrame {
    CropRect crop;
    CropRect frame;
    CropRect image;
};

// The crop for the cut frame as the operator left it, in a photo of width x height as it is
// turned (the padded picture for fit-in). The display holds the frame only to whole display
// pixels, so a frame the operator did not touch stands for the crop it was placed from, exactly;
// a frame only moved keeps that crop's size and moves it by the distance over the scale, rounded
// and held inside the photo; any other frame is FrameToFullCrop. An edge lying on the picture's
// edge lies on the photo's edge. Empty for a frame that is empty or a scale that is not positive.
CropRect EditedCrop(const CropRect& frame, const CropRect& image, double scale, int width,
                    int height, const PlacedFrame& placed);

// The thumbnail crop: each full-crop coordinate x thumbnail width / photo width, truncated.
CropRect FullToThumbCrop(const CropRect& full, int thumb_width, int photo_width);

// The head-position guide of a passport frame (L, T, R, B), with s = (B - T) / 531: the face
// oval from L + 35 s to L + 377 s across and T + 35 s to T + 460 s down, whose round ends have the
// radius half its width; two vertical lines at L + 159 s and L + 254 s; a horizontal line at
// (T + B) / 2.
struct GuideShape {
    CropRect frame;
    CropRect oval;
    int radius = 0;
    int line_left = 0;
    int line_right = 0;
    int centre_y = 0;
};
GuideShape GuideShapeFor(const CropRect& frame);

}  // namespace kivrano
