// What every network of face/ shares before and after its run (calling convention: see
// learned_model.h): the bridge from a CPicture to an OpenCV matrix, the input blob the models
// take, and the sigmoid that turns their logits into probabilities.
#pragma once

#include <opencv2/core.hpp>

namespace kivrano {

class CPicture;

// The picture's pixels as a BGR matrix of 8 bits (no copy: the matrix writes into the picture);
// an empty matrix for an empty picture.
cv::Mat PictureColour(const CPicture& picture);

// A BGR picture of 8 bits as a model's input: [1, 3, rows, cols] of float RGB values 0..1, at
// the picture's own size (the caller scales it to the model's first). Empty when the picture is
// empty or OpenCV fails.
cv::Mat InputBlob(const cv::Mat& bgr);

// 1 / (1 + e^-logit), the probability of a model's logit; logits beyond +-100 count as +-100.
double Sigmoid(double logit);

}  // namespace kivrano
