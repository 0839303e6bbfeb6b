/*
 * Holds the current settings and puts their defaults back on request.
 */
#include "kegway/settings.h"

namespace kegway {

Settings settings;

void settings_reset()
{
    settings = Settings{};
}

}  // namespace kegway
