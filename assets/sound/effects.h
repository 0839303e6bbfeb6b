// The games' sound effects, each synthesised from scratch at 11025 Hz mono.
#pragma once
#include "synth.h"

constexpr int kEffectRate = 11025;

struct EffectDef {
    const char* file;   // name inside SOUNDFX/
    Wave (*make)();
};

// kegway's ten effects in effect-number order (23..32), then tunnelix's four
// in slot order.
extern const EffectDef effect_table[];
extern const int effect_count;
