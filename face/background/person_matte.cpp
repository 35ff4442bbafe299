// The person's matte from the segmentation model's probability map (see background.h):
// upsampling, the decision between colour unmixing and the guided filter by how well a smooth
// field fits the background, and the two refinements.
#include "face/background/guided_filter.h"
#include "face/background/matte_steps.h"
#include "face/models/model_input.h"
#include "image/picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace kivrano {

namespace {

// Distances in pixels of a picture whose long side is 1024; scaled with the working size.
constexpr double kBandInside = 3;    // the unmixing band starts this far inside the mask
constexpr double kBandOutside = 15;  // ... and ends this far outside
constexpr double kFitDistance = 30;  // background samples for the smooth fit lie further out
constexpr double kRingNear = 4;      // the person's and the background's colour near the
constexpr double kRingFar = 24;      // edge are taken from rings this far from it
constexpr double kGuidedRadius = 8;
constexpr double kGuidedEpsilon = 1e-3;  // on intensities 0..1
constexpr double kStretchLow = 0.15;     // guided alpha stretched from 0.15..0.85 to 0..1
constexpr double kStretchHigh = 0.85;
// A background counts as plain when it deviates from its smooth field by at most this many levels
// (RMS, all three channels) and the outliers dropped by the fit are few (the ones that are a mix
// of the wall and the person's colour are hair in front of the wall: they count as kept).
constexpr double kPlainResidual = 7.0;
constexpr double kPlainKeptShare = 0.9;
constexpr int kDropRounds = 4;  // rounds of dropping outliers from the background's fit
// Unmixing: differences from the background below the dead zone are noise (at least 6 levels,
// three times the fit's residual); person and background colours closer than kLowContrast
// levels give no reliable projection (the guided alpha takes over there, fully below it).
constexpr double kDeadZoneMin = 6;
constexpr double kDeadZoneFactor = 3;
// An unmixed alpha below this is background (as the guided alpha's stretch from 0.15 does): the
// faintest flyaway hairs go, the halo of noise and soft shadow with them.
constexpr double kLeastAlpha = 0.15;
constexpr double kLowContrast = 20;
constexpr double kFullContrast = 45;
// A mask covering less than this share of the picture is no person.
constexpr double kMinPersonShare = 0.005;

// The ten terms of a cubic in u, v.
void CubicTerms(double u, double v, double* t)
{
    t[0] = 1;
    t[1] = u;
    t[2] = v;
    t[3] = u * u;
    t[4] = u * v;
    t[5] = v * v;
    t[6] = u * u * u;
    t[7] = u * u * v;
    t[8] = u * v * v;
    t[9] = v * v * v;
}
constexpr int kTerms = 10;

struct BackgroundFit {
    bool ok = false;
    cv::Mat coefficients;  // kTerms x 3
    double residual = 0;
    double keptShare = 0;  // of the samples: fitted, or a mix of the field and the person
};

// The fitted field at u, v (-1..1 over the picture).
cv::Vec3d FieldAt(const BackgroundFit& fit, double u, double v)
{
    double t[kTerms];
    CubicTerms(u, v, t);
    cv::Vec3d field;
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < kTerms; ++j)
            field[k] += t[j] * fit.coefficients.at<double>(j, k);
    return field;
}

// Whether `colour` lies within `limit` levels of the line from `field` to `person`, between them:
// a mix of the two.
bool IsMix(const cv::Vec3d& colour, const cv::Vec3d& field, const cv::Vec3d& person, double limit)
{
    const cv::Vec3d span = person - field;
    const double along =
        std::clamp((colour - field).dot(span) / std::max(1.0, span.dot(span)), 0.0, 1.0);
    const cv::Vec3d off = colour - (field + along * span);
    return off.dot(off) <= limit * limit;
}

// The samples of the background fit: each as one row of the cubic's ten terms and its colour.
constexpr int kRow = kTerms + 3;
using SampleRow = std::array<double, kRow>;

// The sums of products of the terms with the whole row over the samples: the normal equations of
// the least-squares fit (the terms' own products) and their right sides (with the colours).
struct NormalSums {
    double products[kTerms][kRow] = {};
    void Add(const SampleRow& row, double sign)
    {
        for (int r = 0; r < kTerms; ++r)
            for (int c = 0; c < kRow; ++c)
                products[r][c] += sign * row[std::size_t(r)] * row[std::size_t(c)];
    }
    // Ten unknowns a channel: a small system, solved by Cholesky, SVD if that fails.
    bool Solve(cv::Mat& coefficients) const
    {
        cv::Matx<double, kTerms, kTerms> normal;
        cv::Matx<double, kTerms, 3> right;
        for (int r = 0; r < kTerms; ++r) {
            for (int c = 0; c < kTerms; ++c)
                normal(r, c) = products[std::min(r, c)][std::max(r, c)];
            for (int k = 0; k < 3; ++k)
                right(r, k) = products[r][kTerms + k];
        }
        return cv::solve(normal, right, coefficients, cv::DECOMP_CHOLESKY) ||
               cv::solve(normal, right, coefficients, cv::DECOMP_SVD);
    }
};

// The squared deviation of every kept sample from the fit (all three channels) into `squared`;
// returns their sum.
double SquaredDeviations(const std::vector<SampleRow>& rows, const std::vector<bool>& kept,
                         const cv::Mat& fitted, std::vector<double>& squared)
{
    double coefficients[3][kTerms];
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < kTerms; ++j)
            coefficients[k][j] = fitted.at<double>(j, k);
    double sum = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!kept[i])
            continue;
        const double* row = rows[i].data();
        double e2 = 0;
        for (int k = 0; k < 3; ++k) {
            double e = -row[kTerms + k];
            for (int j = 0; j < kTerms; ++j)
                e += row[j] * coefficients[k][j];
            e2 += e * e;
        }
        squared[i] = e2;
        sum += e2;
    }
    return sum;
}

// Least-squares cubic per channel over the pixels of `samples` (8U, non-zero = use), dropping
// outliers beyond three RMS and fitting again until no more are dropped (at most kDropRounds
// times): strands of hair in front of a plain wall pull the first fit and widen its RMS, so one
// round leaves their tails in, while a texture keeps losing samples round after round. The
// dropped samples that are a mix of the field and `person` (the person's colour near the edge)
// are hair, which the unmixing recovers: they count as kept, the others against the wall.
BackgroundFit FitSmoothBackground(const cv::Mat& colour, const cv::Mat& samples,
                                  const cv::Vec3d& person)
{
    BackgroundFit fit;
    const int step = std::max(1, static_cast<int>(std::sqrt(double(colour.total()) / 10000.0)));
    std::vector<cv::Point> points;
    for (int y = 0; y < colour.rows; y += step) {
        const std::uint8_t* use = samples.ptr<std::uint8_t>(y);
        for (int x = 0; x < colour.cols; x += step)
            if (use[x])
                points.emplace_back(x, y);
    }
    if (points.size() < 300)
        return fit;
    const double su = 2.0 / colour.cols, sv = 2.0 / colour.rows;
    std::vector<SampleRow> rows(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        CubicTerms(points[i].x * su - 1, points[i].y * sv - 1, rows[i].data());
        const cv::Vec3b& c = colour.at<cv::Vec3b>(points[i]);
        for (int k = 0; k < 3; ++k)
            rows[i][std::size_t(kTerms + k)] = c[k];
    }
    // The sums over all samples once; the samples dropped in a round are taken out again.
    NormalSums sums;
    for (const SampleRow& row : rows)
        sums.Add(row, 1);
    std::vector<bool> kept(points.size(), true);
    std::vector<double> squared(points.size());
    for (int round = 0;; ++round) {
        const int n = static_cast<int>(std::count(kept.begin(), kept.end(), true));
        if (n < 200 || !sums.Solve(fit.coefficients))
            return fit;
        const double sum = SquaredDeviations(rows, kept, fit.coefficients, squared);
        fit.residual = std::sqrt(sum / (3.0 * n));
        if (round == kDropRounds)
            break;
        // Drop the outliers (remnants of the person, hair, a lamp, a frame) and fit again.
        const double limit = 9 * 3 * fit.residual * fit.residual;
        int dropped = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (!kept[i] || squared[i] <= limit)
                continue;
            kept[i] = false;
            sums.Add(rows[i], -1);
            ++dropped;
        }
        if (dropped == 0)
            break;
    }
    // The same bound as for dropping, on the distance from the line of mixes.
    const double limit = 3 * std::sqrt(3.0) * fit.residual;
    std::size_t counted = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double* c = rows[i].data() + kTerms;
        counted += kept[i] ||
                   IsMix(cv::Vec3d(c[0], c[1], c[2]),
                         FieldAt(fit, points[i].x * su - 1, points[i].y * sv - 1), person, limit);
    }
    fit.keptShare = double(counted) / points.size();
    fit.ok = true;
    return fit;
}

// The fitted field at every pixel (CV_32FC3): evaluated on a grid of a quarter of the size and
// interpolated, which a cubic allows.
cv::Mat EvaluateBackground(const BackgroundFit& fit, cv::Size fullSize)
{
    const cv::Size size(std::max(2, fullSize.width / 4), std::max(2, fullSize.height / 4));
    cv::Mat field(size, CV_32FC3);
    // Each grid point at the full-size position its pixel centre maps to.
    const double fx = double(fullSize.width) / size.width,
                 fy = double(fullSize.height) / size.height;
    const double su = 2.0 / fullSize.width, sv = 2.0 / fullSize.height;
    for (int y = 0; y < size.height; ++y) {
        cv::Vec3f* out = field.ptr<cv::Vec3f>(y);
        for (int x = 0; x < size.width; ++x)
            out[x] = FieldAt(fit, ((x + 0.5) * fx - 0.5) * su - 1, ((y + 0.5) * fy - 0.5) * sv - 1);
    }
    cv::Mat full;
    cv::resize(field, full, fullSize, 0, 0, cv::INTER_LINEAR);
    return full;
}

// The mean colour of the pixels of `region` around every pixel (normalised convolution at a
// quarter of the size, Gaussian of `sigma` full-size pixels); `fallback` where the region is
// out of reach.
cv::Mat LocalMeanColour(const cv::Mat& colour, const cv::Mat& region, double sigma,
                        const cv::Mat& fallback)
{
    // The weight is one plane (OpenCV filters and scales each channel alike).
    cv::Mat weight;
    region.convertTo(weight, CV_32F, 1.0 / 255);
    cv::Mat weighted(colour.size(), CV_32FC3);
    for (int y = 0; y < colour.rows; ++y) {
        const cv::Vec3b* c = colour.ptr<cv::Vec3b>(y);
        const float* w = weight.ptr<float>(y);
        cv::Vec3f* out = weighted.ptr<cv::Vec3f>(y);
        for (int x = 0; x < colour.cols; ++x)
            out[x] = cv::Vec3f(float(c[x][0]) * w[x], float(c[x][1]) * w[x], float(c[x][2]) * w[x]);
    }
    const cv::Size small(std::max(1, colour.cols / 4), std::max(1, colour.rows / 4));
    cv::Mat smallSum, smallWeight;
    cv::resize(weighted, smallSum, small, 0, 0, cv::INTER_AREA);
    cv::resize(weight, smallWeight, small, 0, 0, cv::INTER_AREA);
    const double s = std::max(1.0, sigma / 4);
    cv::GaussianBlur(smallSum, smallSum, cv::Size(), s);
    cv::GaussianBlur(smallWeight, smallWeight, cv::Size(), s);
    cv::Mat mean;
    cv::resize(smallSum, mean, colour.size(), 0, 0, cv::INTER_LINEAR);
    cv::resize(smallWeight, weight, colour.size(), 0, 0, cv::INTER_LINEAR);
    for (int y = 0; y < mean.rows; ++y) {
        cv::Vec3f* m = mean.ptr<cv::Vec3f>(y);
        const float* w = weight.ptr<float>(y);
        const cv::Vec3f* f = fallback.ptr<cv::Vec3f>(y);
        for (int x = 0; x < mean.cols; ++x)
            m[x] = w[x] > 1e-3f ? m[x] / w[x] : f[x];
    }
    return mean;
}

float Clamp01(double v)
{
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}

// Colour unmixing inside the band, the guided alpha where the projection is unreliable.
void UnmixBand(const cv::Mat& colour, const cv::Mat& signedDistance, const cv::Mat& background,
               const cv::Mat& person, const cv::Mat& guided, double scale, double residual,
               cv::Mat& alpha)
{
    const double inside = -kBandInside * scale, outside = kBandOutside * scale;
    const double deadZone = std::max(kDeadZoneMin, kDeadZoneFactor * residual);
    for (int y = 0; y < colour.rows; ++y) {
        const cv::Vec3b* c = colour.ptr<cv::Vec3b>(y);
        const float* d = signedDistance.ptr<float>(y);
        const cv::Vec3f* b = background.ptr<cv::Vec3f>(y);
        const cv::Vec3f* f = person.ptr<cv::Vec3f>(y);
        const float* g = guided.ptr<float>(y);
        float* a = alpha.ptr<float>(y);
        for (int x = 0; x < colour.cols; ++x) {
            if (d[x] < inside) {
                a[x] = 1;
                continue;
            }
            if (d[x] > outside) {
                a[x] = 0;
                continue;
            }
            const cv::Vec3f diff(c[x][0] - b[x][0], c[x][1] - b[x][1], c[x][2] - b[x][2]);
            const cv::Vec3f span = f[x] - b[x];
            const double contrast = std::sqrt(span.dot(span));
            const double size = std::sqrt(diff.dot(diff));
            double unmixed = contrast > 1 ? diff.dot(span) / (contrast * contrast) : 0;
            unmixed = Clamp01(unmixed) * Clamp01((size - deadZone) / deadZone);
            const double trust =
                Clamp01((contrast - kLowContrast) / (kFullContrast - kLowContrast));
            double value = trust * unmixed + (1 - trust) * g[x];
            if (d[x] <= 0)
                value = std::max(value, double(g[x]));
            a[x] = value < kLeastAlpha ? 0.f : Clamp01(value);
        }
    }
}

}  // namespace

bool RefinePersonMatte(const CPicture& picture, const std::vector<float>& probability,
                       int probabilityWidth, int probabilityHeight, PersonMatte& matte,
                       int longSide)
{
    matte = {};
    if (picture.IsEmpty())
        return false;
    return RefineWorking(WorkingColour(PictureColour(picture), longSide), probability,
                         probabilityWidth, probabilityHeight, matte);
}

bool RefineWorking(const cv::Mat& colour, const std::vector<float>& probability,
                   int probabilityWidth, int probabilityHeight, PersonMatte& matte)
{
    matte = {};
    if (colour.empty() || probabilityWidth <= 0 || probabilityHeight <= 0 ||
        probability.size() < std::size_t(probabilityWidth) * probabilityHeight)
        return false;
    const double scale = std::max(colour.cols, colour.rows) / 1024.0;

    const cv::Mat small(probabilityHeight, probabilityWidth, CV_32F,
                        const_cast<float*>(probability.data()));
    cv::Mat mask;
    cv::resize(small, mask, colour.size(), 0, 0, cv::INTER_LINEAR);
    cv::Mat person = mask >= 0.5f;
    if (cv::countNonZero(person) < kMinPersonShare * person.total())
        return false;

    // Signed distance to the mask's edge: negative inside the person, positive outside.
    cv::Mat outsideDistance, insideDistance, signedDistance;
    cv::distanceTransform(~person, outsideDistance, cv::DIST_L2, cv::DIST_MASK_3);
    cv::distanceTransform(person, insideDistance, cv::DIST_L2, cv::DIST_MASK_3);
    signedDistance = outsideDistance - insideDistance;

    cv::Mat grey;
    cv::cvtColor(colour, grey, cv::COLOR_BGR2GRAY);
    cv::Mat guided = GuidedFilter(
        grey, mask, static_cast<int>(std::lround(kGuidedRadius * scale)), kGuidedEpsilon);
    guided = (guided - kStretchLow) / (kStretchHigh - kStretchLow);
    cv::min(cv::max(guided, 0.0), 1.0, guided);

    const cv::Mat fitSamples = signedDistance > kFitDistance * scale;
    const cv::Mat innerRing =
        (signedDistance < -kRingNear * scale) & (signedDistance > -kRingFar * scale);
    const cv::Scalar edgeColour = cv::mean(colour, innerRing);
    const BackgroundFit fit = FitSmoothBackground(
        colour, fitSamples, cv::Vec3d(edgeColour[0], edgeColour[1], edgeColour[2]));
    matte.residual = fit.residual;
    matte.plain = fit.ok && fit.residual <= kPlainResidual && fit.keptShare >= kPlainKeptShare;

    const cv::Mat outerRing =
        (signedDistance > kRingNear * scale) & (signedDistance < kRingFar * scale);
    cv::Mat smooth = fit.ok ? EvaluateBackground(fit, colour.size()) : cv::Mat();
    if (smooth.empty())
        colour.convertTo(smooth, CV_32FC3);
    const cv::Mat background =
        matte.plain ? smooth : LocalMeanColour(colour, outerRing, kRingFar * scale, smooth);

    cv::Mat alpha(colour.size(), CV_32F);
    if (matte.plain) {
        const cv::Mat personColour =
            LocalMeanColour(colour, innerRing, kRingFar * scale, background);
        UnmixBand(colour, signedDistance, background, personColour, guided, scale, fit.residual,
                  alpha);
    } else {
        alpha = guided;
        alpha.setTo(0.0f, signedDistance > kBandOutside * scale);
        alpha.setTo(1.0f, signedDistance < -kBandOutside * scale);
    }

    matte.width = colour.cols;
    matte.height = colour.rows;
    matte.alpha.resize(std::size_t(matte.width) * matte.height);
    matte.background.resize(matte.alpha.size() * 3);
    cv::Mat alphaOut(colour.size(), CV_8U, matte.alpha.data());
    alpha.convertTo(alphaOut, CV_8U, 255.0);
    cv::Mat backgroundOut(colour.size(), CV_8UC3, matte.background.data());
    background.convertTo(backgroundOut, CV_8UC3);
    return true;
}

}  // namespace kivrano
