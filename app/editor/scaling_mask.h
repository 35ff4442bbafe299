// ScalingMask: the mask 31301 ("Skalieren") that asks for the size of a special format of free
// size in centimetres. "Breite anpassen" and "Höhe anpassen" match one side to the other by the
// editor entry's photo; O.K. stores the free size in pixels at 300 dpi and resets every crop;
// Escape leaves the free size as it was.
#pragma once

#include "app/editor/editor_host.h"

#include <string>

namespace kivrano {

class CMask;

class ScalingMask {
public:
    explicit ScalingMask(EditorHost& host) : host_(host) {}
    ~ScalingMask();
    ScalingMask(const ScalingMask&) = delete;
    ScalingMask& operator=(const ScalingMask&) = delete;

    // Opens the mask modally over the open masks. False when it is open already or the mask
    // could not be built.
    bool Open();
    bool IsOpen() const { return mask_ != nullptr; }
    CMask* Mask() const { return mask_; }

    void OnEvent(int slot, int element, int code);

private:
    // A field's value: the exact value it was given while its text reads as what was shown for it
    // (the field shows one decimal, so confirming unchanged fields keeps the photo's own size),
    // else the value of its text. Texts are written and read without the process locale.
    struct Field {
        int element;
        double exact = 0;
        std::string shown;
    };
    double Read(const Field& field) const;
    void Write(Field& field, double value);
    void Close();

    EditorHost& host_;
    CMask* mask_ = nullptr;
    Field width_{1, 0, {}};
    Field height_{3, 0, {}};
};

}  // namespace kivrano
