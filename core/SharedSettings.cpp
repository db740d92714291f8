/*
 * Defines both settings with their key, default, minimum and maximum.
 */
#include "core/SharedSettings.h"

TSharedSetting StyleSetting{"Style", 0, 0, 4};
TSharedSetting LowestOctaveSetting{"LowestOctave", -2, -2, 0};
