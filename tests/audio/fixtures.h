// Small sound files written by the tests themselves, and a scratch folder
// that the layers see as the program's folder.
#pragma once

#include <string>
#include <vector>

#include "temp_folder.h"

// A mono 16-bit PCM WAV holding a 440 Hz tone of `frames` samples.
void write_wav(const std::string &path, int frames, int rate = 11025);

// A four-channel module (the classic "M.K." layout) whose single pattern
// holds one looped square-wave note; about 7.7 s long. `tag` goes into the
// title so that two fixtures differ byte for byte.
void write_module(const std::string &path, const std::string &tag = "fixture");

std::vector<char> read_bytes(const std::string &path);
bool file_exists(const std::string &path);

// Starts Allegro without a display, once per test program.
void start_allegro();

// A fresh folder with SOUNDFX/ and KDATA/, made the working folder for the
// lifetime of the object and removed afterwards.
struct ScratchDir : TempFolder {
    ScratchDir();
};
