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
    Canvas make(std::u32string_view word, ButtonState state) const;

private:
    FontFace font_;
};
