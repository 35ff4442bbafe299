// The face corpus of the shared test corpora: where it lies and its annotation rows. Tests use
// it in place and skip with a message when it is absent.
#pragma once

#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano::test {

// Why a test that needs the face corpus is skipped.
inline constexpr const char* kNoFaceCorpus =
    "face corpus not found (../shared/corpora/faces or /work/shared/corpora/faces)";

// The folder of the face corpus: ../shared/corpora/faces beside the project, else the shared
// folder of the machine; none when neither holds annotations.tsv.
inline std::optional<std::filesystem::path> FaceCorpusFolder()
{
    for (const std::filesystem::path& root :
         {std::filesystem::path(KIVRANO_CORPORA), std::filesystem::path("/work/shared/corpora")}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(root / "faces" / "annotations.tsv", error))
            return root / "faces";
    }
    return std::nullopt;
}

struct AnnotatedFace {
    std::string file;
    int width = 0;
    int height = 0;
    double leftEyeX = 0, leftEyeY = 0;  // the eye on the image's left
    double rightEyeX = 0, rightEyeY = 0;
    double chinX = 0, chinY = 0;
    bool hasCrown = false;  // annotations_extra.tsv gives the crown (top of the head, hair)
    double crownX = 0, crownY = 0;
};

inline double ParseNumber(std::string_view text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The tab-separated fields of a line.
inline std::vector<std::string_view> SplitTabs(std::string_view rest)
{
    std::vector<std::string_view> fields;
    for (std::size_t tab; (tab = rest.find('\t')) != std::string_view::npos;
         rest.remove_prefix(tab + 1))
        fields.push_back(rest.substr(0, tab));
    fields.push_back(rest);
    return fields;
}

// The rows of annotations.tsv (file, width, height, left eye, right eye, chin, source, licence),
// with the crown of annotations_extra.tsv (file, scale, original size, template, method, crown,
// ...) where that gives one.
inline std::vector<AnnotatedFace> ReadAnnotations(const std::filesystem::path& folder)
{
    std::vector<AnnotatedFace> faces;
    std::ifstream in(folder / "annotations.tsv");
    std::string line;
    std::getline(in, line);  // header
    while (std::getline(in, line)) {
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() < 9)
            continue;
        AnnotatedFace face;
        face.file = std::string(fields[0]);
        face.width = static_cast<int>(ParseNumber(fields[1]));
        face.height = static_cast<int>(ParseNumber(fields[2]));
        face.leftEyeX = ParseNumber(fields[3]);
        face.leftEyeY = ParseNumber(fields[4]);
        face.rightEyeX = ParseNumber(fields[5]);
        face.rightEyeY = ParseNumber(fields[6]);
        face.chinX = ParseNumber(fields[7]);
        face.chinY = ParseNumber(fields[8]);
        faces.push_back(face);
    }
    std::ifstream extra(folder / "annotations_extra.tsv");
    std::getline(extra, line);  // header
    while (std::getline(extra, line)) {
        const std::vector<std::string_view> fields = SplitTabs(line);
        if (fields.size() < 8 || fields[6].empty() || fields[7].empty())
            continue;
        for (AnnotatedFace& face : faces) {
            if (face.file == fields[0]) {
                face.hasCrown = true;
                face.crownX = ParseNumber(fields[6]);
                face.crownY = ParseNumber(fields[7]);
            }
        }
    }
    return faces;
}

}  // namespace kivrano::test
