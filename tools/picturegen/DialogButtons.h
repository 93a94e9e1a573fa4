// The OK and Cancel buttons of the name dialog: white serif capitals on a bevelled navy face.
#pragma once

#include "Canvas.h"
#include "FontFace.h"

#include <string_view>

enum class ButtonState { Up, Pressed };

class DialogButtons {
public:
    static constexpr int width = 99;
    static constexpr int height = 32;

    DialogButtons();
    // The face at `density` pixels for each of its pixels at factor 1.
    Canvas make(std::u32string_view word, ButtonState state, int density) const;

private:
    FontFace font_;
};
