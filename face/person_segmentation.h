// The steps of background replacement on OpenCV pictures, shared by the files of face/ that
// make the matte (person_matte.cpp, person_model.cpp, background_replace.cpp).
#pragma once

#include "face/background_replace.h"

#include <opencv2/core.hpp>

namespace kivrano {

// The whole factor a picture of `size` is reduced by for a long side of at most `longSide`.
int WorkingFactor(cv::Size size, int longSide);

// The picture reduced by a whole factor so that its long side is at most `longSide` (the picture
// itself when it already is): a whole factor keeps OpenCV's area reduction on its fast path, as
// long as the factor divides the picture's size (else the slow general path runs).
cv::Mat WorkingColour(const cv::Mat& whole, int longSide);

// The model's person probability of a BGR picture (size x size); false without the model.
bool ProbabilityOf(const cv::Mat& colour, std::vector<float>& probability, int& size);

// The matte at the working colour's size from a probability map of any size.
bool RefineWorking(const cv::Mat& colour, const std::vector<float>& probability,
                   int probabilityWidth, int probabilityHeight, PersonMatte& matte);

// The matte of a BGR picture (or a part of one) at the working size for `longSide`: the model's
// probability of the picture reduced, refined. False without the model or without a person.
bool ComputeMatteOf(const cv::Mat& whole, PersonMatte& matte, int longSide);

// The matte of a picture already at its working size: the model's probability of it, refined.
bool MatteOfWorking(const cv::Mat& colour, PersonMatte& matte);

}  // namespace kivrano
