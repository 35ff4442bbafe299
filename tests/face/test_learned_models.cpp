// The learned models under OpenCV's DNN module: each gives what the original TFLite graph gives
// on the synthetic picture (reference outputs recorded by tools/convert-models), each does its
// job on real faces of the shared corpus, and a missing, damaged or foreign model file is "not
// available" without an exception. Also where the models are looked for.
#include "face/models/learned_model.h"
#include "image/picture.h"
#include "system/paths.h"
#include "system/process_start.h"
#include "tests/face/face_corpus.h"
#include "tests/support/case_label.h"
#include "tests/support/temp_folder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <opencv2/imgproc.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kivrano {

// Test lists show the model's file name rather than the enum's bytes (found by argument lookup,
// so outside the unnamed namespace).
void PrintTo(LearnedModel model, std::ostream* out);
void PrintTo(LearnedModel model, std::ostream* out)
{
    *out << ModelInfo(model).file;
}

namespace {

using test::TempFolder;

// Points every test of this file at the models of the source tree, and back at the end.
class ModelFolderGuard {
public:
    ModelFolderGuard() { SetModelFolder(KIVRANO_MODEL_FILES); }
    ~ModelFolderGuard() { SetModelFolder(""); }
};

// tools/convert_models/synthetic.py in C++: a head-and-shoulders figure over a smooth colour
// pattern, as a blob [1, 3, height, width] of RGB 0..1.
cv::Mat SyntheticBlob(int width, int height)
{
    struct Shape {
        double cu, cv, ru, rv, sharpness;
        double rgb[3];
    };
    static const Shape shapes[] = {
        {0.50, 0.38, 0.17, 0.23, 12.0, {0.87, 0.68, 0.56}},   // head
        {0.50, 1.05, 0.42, 0.38, 12.0, {0.16, 0.22, 0.38}},   // shoulders
        {0.43, 0.35, 0.030, 0.020, 4.0, {0.10, 0.07, 0.06}},  // eye on the left
        {0.57, 0.35, 0.030, 0.020, 4.0, {0.10, 0.07, 0.06}},  // eye on the right
        {0.50, 0.50, 0.060, 0.016, 4.0, {0.60, 0.25, 0.25}},  // mouth
    };
    const int shape[] = {1, 3, height, width};
    cv::Mat blob(4, shape, CV_32F);
    float* values = blob.ptr<float>();
    const std::size_t plane = static_cast<std::size_t>(width) * height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double u = (x + 0.5) / width;
            const double v = (y + 0.5) / height;
            const double r = std::sqrt((u - 0.5) * (u - 0.5) + (v - 0.45) * (v - 0.45));
            double colour[3] = {0.5 + 0.45 * std::sin(7 * u + 3 * v),
                                0.5 + 0.45 * std::cos(5 * v - 4 * u + 1),
                                0.5 + 0.45 * std::sin(9 * r + 2)};
            for (const Shape& s : shapes) {
                const double du = (u - s.cu) / s.ru;
                const double dv = (v - s.cv) / s.rv;
                const double weight =
                    std::clamp((1 - std::sqrt(du * du + dv * dv)) * s.sharpness, 0.0, 1.0);
                for (int c = 0; c < 3; ++c)
                    colour[c] = colour[c] * (1 - weight) + s.rgb[c] * weight;
            }
            for (int c = 0; c < 3; ++c)
                values[c * plane + static_cast<std::size_t>(y) * width + x] =
                    static_cast<float>(colour[c]);
        }
    }
    return blob;
}

struct ReferenceOutput {
    std::string name;
    int count = 0;
    int stride = 1;
    std::vector<double> values;  // at indices 0, stride, 2 stride, ...
};

struct Reference {
    int width = 0;
    int height = 0;
    std::vector<ReferenceOutput> outputs;
};

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos)
            break;
        line.remove_prefix(start);
        const std::size_t end = std::min(line.find(' '), line.size());
        words.push_back(line.substr(0, end));
        line.remove_prefix(end);
    }
    return words;
}

template <typename Number>
Number Parse(std::string_view text)
{
    Number value{};
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// NAME.reference.txt: "input W H", then per output "output NAME COUNT STRIDE" and its values.
Reference ReadReference(const std::string& path)
{
    Reference reference;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || words[0].starts_with('#'))
            continue;
        if (words[0] == "input" && words.size() == 3) {
            reference.width = Parse<int>(words[1]);
            reference.height = Parse<int>(words[2]);
        } else if (words[0] == "output" && words.size() == 4) {
            reference.outputs.push_back(
                {std::string(words[1]), Parse<int>(words[2]), Parse<int>(words[3]), {}});
        } else if (!reference.outputs.empty()) {
            reference.outputs.back().values.push_back(Parse<double>(words[0]));
        }
    }
    return reference;
}

std::string ReferencePath(LearnedModel model)
{
    const std::string file(ModelInfo(model).file);
    return std::string(KIVRANO_MODEL_FILES) + "/" + file.substr(0, file.rfind('.')) +
           ".reference.txt";
}

std::string ModelLabel(const ::testing::TestParamInfo<LearnedModel>& info)
{
    const std::string file(ModelInfo(info.param).file);
    return test::CaseLabel(file.substr(0, file.rfind('.')));
}

class EachModel : public ::testing::TestWithParam<LearnedModel> {
protected:
    ModelFolderGuard folder_;
};

TEST_P(EachModel, GivesTheOutputsOfTheOriginalGraphOnTheSyntheticPicture)
{
    const LearnedModel model = GetParam();
    const LearnedModelInfo& info = ModelInfo(model);
    const Reference reference = ReadReference(ReferencePath(model));
    ASSERT_EQ(reference.width, info.width);
    ASSERT_EQ(reference.height, info.height);
    ASSERT_EQ(reference.outputs.size(), info.outputs.size());

    std::optional<cv::dnn::Net> net = LoadModel(model);
    ASSERT_TRUE(net.has_value()) << ModelPath(model);
    const std::vector<cv::Mat> outputs =
        RunModel(*net, model, SyntheticBlob(info.width, info.height));
    ASSERT_EQ(outputs.size(), info.outputs.size());

    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const ReferenceOutput& expected = reference.outputs[i];
        SCOPED_TRACE(expected.name);
        ASSERT_EQ(expected.name, info.outputs[i]);
        ASSERT_EQ(expected.count, info.outputSizes[i]);
        ASSERT_EQ(
            expected.values.size(),
            static_cast<std::size_t>((expected.count + expected.stride - 1) / expected.stride));
        const auto [low, high] =
            std::minmax_element(expected.values.begin(), expected.values.end());
        // 1e-3 of the output's range: far above float rounding (about 1e-6 of it), far below
        // what a swapped channel or a shifted padding does (several per cent).
        const double tolerance = 1e-3 * std::max(*high - *low, 1.0);
        const float* got = outputs[i].ptr<float>();
        double worst = 0;
        for (std::size_t k = 0; k < expected.values.size(); ++k)
            worst = std::max(worst, std::abs(got[k * expected.stride] - expected.values[k]));
        EXPECT_LE(worst, tolerance);
    }
}

TEST_P(EachModel, IsNotAvailableWhenItsFileIsMissingOrDamaged)
{
    const LearnedModel model = GetParam();
    const std::string file(ModelInfo(model).file);
    const std::string good = test::ReadBytes(std::string(KIVRANO_MODEL_FILES) + "/" + file);
    ASSERT_GT(good.size(), 100000U);
    // Another model's file under this model's name: it loads, but its outputs are not these.
    const LearnedModel other = model == LearnedModel::FaceLandmarks ? LearnedModel::FaceDetection
                                                                    : LearnedModel::FaceLandmarks;
    const std::string foreign = test::ReadBytes(std::string(KIVRANO_MODEL_FILES) + "/" +
                                                std::string(ModelInfo(other).file));
    const struct {
        const char* label;
        std::optional<std::string> bytes;  // none: no file at all
    } cases[] = {
        {"missing", std::nullopt},
        {"empty", std::string()},
        {"text", std::string("not a model\n")},
        {"first half", good.substr(0, good.size() / 2)},
        {"last kilobyte cut", good.substr(0, good.size() - 1024)},
        {"first kilobyte only", good.substr(0, 1024)},
        {"another model", foreign},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        if (c.bytes)
            test::WriteBytes(folder / file, *c.bytes);
        SetModelFolder(folder.Path());
        std::optional<cv::dnn::Net> net;
        EXPECT_NO_THROW(net = LoadModel(model));
        EXPECT_FALSE(net.has_value());
    }
    TempFolder folder;  // a folder in place of the file
    std::filesystem::create_directory(folder / file);
    SetModelFolder(folder.Path());
    EXPECT_FALSE(LoadModel(model).has_value());
}

TEST_P(EachModel, RefusesAnInputOfAnotherSize)
{
    const LearnedModel model = GetParam();
    const LearnedModelInfo& info = ModelInfo(model);
    std::optional<cv::dnn::Net> net = LoadModel(model);
    ASSERT_TRUE(net.has_value());
    EXPECT_FALSE(RunModel(*net, model, SyntheticBlob(info.width, info.height)).empty());
    EXPECT_TRUE(RunModel(*net, model, SyntheticBlob(info.width / 2, info.height)).empty());
    EXPECT_TRUE(RunModel(*net, model, cv::Mat()).empty());
    const cv::Mat grey(info.height, info.width, CV_32F, cv::Scalar(0.5));
    EXPECT_TRUE(RunModel(*net, model, grey).empty());
}

INSTANTIATE_TEST_SUITE_P(LearnedModels, EachModel, ::testing::ValuesIn(kLearnedModels), ModelLabel);

// ---- real faces ----

class ModelsOnFaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto folder = test::FaceCorpusFolder();
        if (!folder)
            GTEST_SKIP() << test::kNoFaceCorpus;
        // Every fifth face: enough to show each model works, quick enough for every run.
        const std::vector<test::AnnotatedFace> all = test::ReadAnnotations(*folder);
        for (std::size_t i = 0; i < all.size(); i += 5)
            faces_.push_back(all[i]);
        ASSERT_GE(faces_.size(), 10U);
        corpus_ = *folder;
    }

    // The photo as OpenCV's BGR picture (a copy).
    cv::Mat Photo(const test::AnnotatedFace& face) const
    {
        CPicture picture;
        if (picture.Load((corpus_ / face.file).string()) != 0)
            return {};
        return cv::Mat(picture.Height(), picture.Width(), CV_8UC3, picture.PixelAddress(0, 0),
                       picture.Stride())
            .clone();
    }

    ModelFolderGuard modelFolder_;
    std::filesystem::path corpus_;
    std::vector<test::AnnotatedFace> faces_;
};

double Sigmoid(double logit)
{
    return 1 / (1 + std::exp(-logit));
}

cv::Point2d Midpoint(const cv::Point2d& a, const cv::Point2d& b)
{
    return (a + b) * 0.5;
}

TEST_F(ModelsOnFaces, LandmarksFindEyesAndChinInACropAroundTheFace)
{
    std::optional<cv::dnn::Net> net = LoadModel(LearnedModel::FaceLandmarks);
    ASSERT_TRUE(net.has_value());
    for (const test::AnnotatedFace& face : faces_) {
        SCOPED_TRACE(face.file);
        const cv::Mat photo = Photo(face);
        ASSERT_FALSE(photo.empty());
        const cv::Point2d leftEye(face.leftEyeX, face.leftEyeY);
        const cv::Point2d rightEye(face.rightEyeX, face.rightEyeY);
        const cv::Point2d chin(face.chinX, face.chinY);
        const cv::Point2d eyes = Midpoint(leftEye, rightEye);
        const double d = cv::norm(chin - eyes);
        // A square of 2.2 eye-to-chin distances, centred a quarter of the way down to the chin.
        const cv::Point2d centre = eyes + 0.26 * (chin - eyes);
        const double scale = 192 / (2.2 * d);
        const cv::Mat toCrop = (cv::Mat_<double>(2, 3) << scale, 0, 96 - scale * centre.x, 0, scale,
                                96 - scale * centre.y);
        cv::Mat crop;
        cv::warpAffine(photo, crop, toCrop, cv::Size(192, 192), cv::INTER_LINEAR,
                       cv::BORDER_REPLICATE);
        const std::vector<cv::Mat> out =
            RunModel(*net, LearnedModel::FaceLandmarks,
                     cv::dnn::blobFromImage(crop, 1.0 / 255, cv::Size(), cv::Scalar(), true));
        ASSERT_EQ(out.size(), 2U);
        EXPECT_GT(Sigmoid(out[1].at<float>(0)), 0.9);
        const float* points = out[0].ptr<float>();
        auto point = [&](int index) {
            return cv::Point2d(points[3 * index], points[3 * index + 1]) / scale + centre -
                   cv::Point2d(96, 96) / scale;
        };
        // Eye corners 33/133 (the eye on the picture's left) and 362/263, chin 152.
        EXPECT_LT(cv::norm(Midpoint(point(33), point(133)) - leftEye), 0.08 * d);
        EXPECT_LT(cv::norm(Midpoint(point(362), point(263)) - rightEye), 0.08 * d);
        EXPECT_LT(cv::norm(point(152) - chin), 0.10 * d);
    }
}

TEST_F(ModelsOnFaces, DetectorFindsTheFaceInTheLetterboxedPhoto)
{
    std::optional<cv::dnn::Net> net = LoadModel(LearnedModel::FaceDetection);
    ASSERT_TRUE(net.has_value());
    // The 896 anchors: a 16 x 16 grid with 2 anchors per cell, then an 8 x 8 grid with 6.
    std::vector<cv::Point2d> anchors;
    for (const auto& [grid, perCell] : {std::pair{16, 2}, std::pair{8, 6}})
        for (int y = 0; y < grid; ++y)
            for (int x = 0; x < grid; ++x)
                for (int k = 0; k < perCell; ++k)
                    anchors.emplace_back((x + 0.5) / grid, (y + 0.5) / grid);
    ASSERT_EQ(anchors.size(), 896U);

    for (const test::AnnotatedFace& face : faces_) {
        SCOPED_TRACE(face.file);
        const cv::Mat photo = Photo(face);
        ASSERT_FALSE(photo.empty());
        const double scale = 128.0 / std::max(photo.cols, photo.rows);
        const cv::Point2d offset((128 - photo.cols * scale) / 2, (128 - photo.rows * scale) / 2);
        const cv::Mat toBox = (cv::Mat_<double>(2, 3) << scale, 0, offset.x, 0, scale, offset.y);
        cv::Mat boxed;
        cv::warpAffine(photo, boxed, toBox, cv::Size(128, 128), cv::INTER_AREA, cv::BORDER_CONSTANT,
                       cv::Scalar(0, 0, 0));
        const std::vector<cv::Mat> out =
            RunModel(*net, LearnedModel::FaceDetection,
                     cv::dnn::blobFromImage(boxed, 1.0 / 255, cv::Size(), cv::Scalar(), true));
        ASSERT_EQ(out.size(), 2U);
        const float* scores = out[1].ptr<float>();
        const int best = static_cast<int>(std::max_element(scores, scores + 896) - scores);
        EXPECT_GT(Sigmoid(scores[best]), 0.5);
        const float* box = out[0].ptr<float>() + 16 * best;
        const cv::Point2d centre =
            (anchors[best] * 128 + cv::Point2d(box[0], box[1]) - offset) / scale;
        const cv::Point2d eyes(
            Midpoint({face.leftEyeX, face.leftEyeY}, {face.rightEyeX, face.rightEyeY}));
        const cv::Point2d chin(face.chinX, face.chinY);
        const double d = cv::norm(chin - eyes);
        // The box centre lies near the nose, between eyes and chin; its height about the face's.
        EXPECT_LT(cv::norm(centre - (eyes + 0.4 * (chin - eyes))), 0.3 * d);
        EXPECT_GT(box[3] / scale, 0.8 * d);
        EXPECT_LT(box[3] / scale, 2.5 * d);
    }
}

TEST_F(ModelsOnFaces, SegmentationCoversThePersonAndNotTheBackdrop)
{
    std::optional<cv::dnn::Net> net = LoadModel(LearnedModel::SelfieSegmentation);
    ASSERT_TRUE(net.has_value());
    for (const test::AnnotatedFace& face : faces_) {
        SCOPED_TRACE(face.file);
        const cv::Mat photo = Photo(face);
        ASSERT_FALSE(photo.empty());
        const std::vector<cv::Mat> out = RunModel(
            *net, LearnedModel::SelfieSegmentation,
            cv::dnn::blobFromImage(photo, 1.0 / 255, cv::Size(256, 256), cv::Scalar(), true));
        ASSERT_EQ(out.size(), 1U);
        const cv::Mat mask = out[0].reshape(1, 256);  // 256 x 256
        auto at = [&](double x, double y) {
            return mask.at<float>(static_cast<int>(y * 256 / photo.rows),
                                  static_cast<int>(x * 256 / photo.cols));
        };
        const cv::Point2d eyes(
            Midpoint({face.leftEyeX, face.leftEyeY}, {face.rightEyeX, face.rightEyeY}));
        const cv::Point2d nose = eyes + 0.4 * (cv::Point2d(face.chinX, face.chinY) - eyes);
        EXPECT_GT(at(nose.x, nose.y), 0.9);
        EXPECT_GT(at(face.leftEyeX, face.leftEyeY), 0.9);
        EXPECT_LT(at(0.03 * photo.cols, 0.03 * photo.rows), 0.1);  // the top corners
        EXPECT_LT(at(0.97 * photo.cols, 0.03 * photo.rows), 0.1);
    }
}

// ---- the models folder ----

TEST(ModelFolder, IsTheChosenFolderThenTheVariableThenModelsBesideTheProgram)
{
    const char* before = std::getenv("KIVRANO_MODELS");
    const std::string saved = before ? before : "";
    ::unsetenv("KIVRANO_MODELS");
    SetModelFolder("");
    EXPECT_EQ(ModelFolder(), FolderOf(OwnProgramPath()) + "/models");
    EXPECT_EQ(ModelPath(LearnedModel::FaceLandmarks),
              FolderOf(OwnProgramPath()) + "/models/face_landmark.onnx");
    ::setenv("KIVRANO_MODELS", "/from/variable", 1);
    EXPECT_EQ(ModelFolder(), "/from/variable");
    SetModelFolder("/chosen");
    EXPECT_EQ(ModelFolder(), "/chosen");
    EXPECT_EQ(ModelPath(LearnedModel::SelfieSegmentation), "/chosen/selfie_segmentation.onnx");
    SetModelFolder("");
    EXPECT_EQ(ModelFolder(), "/from/variable");
    if (before)
        ::setenv("KIVRANO_MODELS", saved.c_str(), 1);
    else
        ::unsetenv("KIVRANO_MODELS");
}

}  // namespace
}  // namespace kivrano
