// The steps of background replacement on OpenCV pictures, shared by the files of
// face/background and by the tests that check one step on its own (a refinement from a
// probability map of their own, a composite with a matte of another size). The room's users go
// through background.h.
//
// The steps throw what OpenCV and the allocator throw (cv::Exception, std::bad_alloc): the
// public functions of background.h catch it at their entries. Unfit input is answered without
// an exception: false (or 1) and an empty result.
#pragma once

#include "face/background/background.h"

#include <opencv2/core.hpp>
#include <vector>

namespace kivrano {

// The whole factor a picture of `size` is reduced by for a long side of at most `longSide`.
int WorkingFactor(cv::Size size, int longSide);

// The picture reduced by a whole factor so that its long side is at most `longSide` (the picture
// itself when it already is): the mean of each factor x factor block, the same to the bit as
// OpenCV's area reduction, on a fast path of its own when the factor divides the picture's size
// (else OpenCV's slower general path runs).
cv::Mat WorkingColour(const cv::Mat& whole, int longSide);

// The model's person probability of a BGR picture (size x size values 0..1, row-major); false
// without the model or for an empty picture.
bool ProbabilityOf(const cv::Mat& colour, std::vector<float>& probability, int& size);

// The same for a CPicture, reduced first (by a whole factor, cheaply) when it is large.
bool PersonProbability(const CPicture& picture, std::vector<float>& probability, int& size);

// Refines a probability map of any size (the model's output; tests hand in their own) into the
// matte of `colour`, at colour's size. False for an empty picture or map, or without a person.
bool RefineWorking(const cv::Mat& colour, const std::vector<float>& probability,
                   int probabilityWidth, int probabilityHeight, PersonMatte& matte);

// The same for a CPicture, at the working size for `longSide`.
bool RefinePersonMatte(const CPicture& picture, const std::vector<float>& probability,
                       int probabilityWidth, int probabilityHeight, PersonMatte& matte,
                       int longSide = kMatteLongSide);

// The matte of a picture already at its working size: the model's probability of it, refined.
bool MatteOfWorking(const cv::Mat& colour, PersonMatte& matte);

// Composites the pixels of `region` (the whole picture without one) onto `colour` (0x00BBGGRR)
// with the matte spread over `area` of the picture (pixels of the region beyond the area take the
// matte's border). 1 when the picture, the matte or the area is empty.
int CompositeArea(CPicture& picture, const PersonMatte& matte, std::uint32_t colour,
                  const cv::Rect& area, const CropRect* region);

// CompositeArea with the matte spread over the whole picture (its size may differ from the
// matte's: the matte is scaled over it).
int CompositeOnColour(CPicture& picture, const PersonMatte& matte, std::uint32_t colour,
                      const CropRect* region = nullptr);

// The matte's alpha as a grey picture (white = person) of `size`, the matte spread over `area`
// of it and its border beyond. 1 when the matte or the area is empty.
int AlphaOverArea(const PersonMatte& matte, cv::Size size, const cv::Rect& area,
                  CPicture& alpha);

// AlphaOverArea with the matte spread over the whole width x height picture.
int MatteAlphaPicture(const PersonMatte& matte, int width, int height, CPicture& alpha);

}  // namespace kivrano
