// kegway's settings: module state with the values a missing preferences file
// leaves in force.
#pragma once

namespace kegway {

struct Settings {
    int fliptype = 0;
    int modvol = 192;     // music volume 0-255
    int sndvol = 255;     // effects volume 0-255
    int mousespeed = 2;   // 0 leaves the library's speed
    int backbrightness = 3;
    int pathbrightness = 3;
    int barrelsbrightness = 3;
    int pointerbrightness = 3;
    int panelbrightness = 3;
    int textbrightness = 3;
};

extern Settings settings;

void settings_reset();

}  // namespace kegway
