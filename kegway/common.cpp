/*
 * Holds the shared Common record; a reset just zeroes its pointers.
 */
#include "kegway/common.h"

Common common;

void common_reset()
{
    common = Common{};
}
