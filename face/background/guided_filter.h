// The guided filter (He, Sun and Tang): smooths `input` while following the edges of `guide`,
// from box filters only. Used on the person mask, whose edges it moves onto the photo's edges
// without the stair-steps of the upsampled model output.
#pragma once

#include <opencv2/core.hpp>

namespace kivrano {

// guide: 8-bit grey (taken as 0..1); input: CV_32F. radius in pixels (the box is 2r + 1 wide),
// epsilon the regularisation on the 0..1 scale (larger: smoother). Returns CV_32F of input's size.
cv::Mat GuidedFilter(const cv::Mat& guide, const cv::Mat& input, int radius, double epsilon);

}  // namespace kivrano
