// Channel layout shared by every composed module (and by the tests that
// check each role is heard).
#pragma once

enum MusicRole { ROLE_MELODY, ROLE_BASS, ROLE_HARMONY, ROLE_DRUMS, ROLE_COUNT };

constexpr int kSongChannels = 12;
constexpr int kChMelody = 0, kChEcho = 1, kChBass = 2, kChPad = 3, kPadVoices = 3,
              kChArp = 6, kChKick = 7, kChSnare = 8, kChHat = 9, kChCrash = 10, kChDouble = 11;

inline MusicRole role_of_channel(int ch) {
    if (ch <= kChEcho || ch == kChDouble) return ROLE_MELODY;
    if (ch == kChBass) return ROLE_BASS;
    if (ch <= kChArp) return ROLE_HARMONY;
    return ROLE_DRUMS;
}
