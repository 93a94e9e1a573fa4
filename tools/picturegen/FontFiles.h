// The fonts used for lettering, from Debian's fonts-liberation2 package.
#pragma once

namespace fontFiles {

constexpr const char* sansBold = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf";
constexpr const char* serifBold = "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf";

}
