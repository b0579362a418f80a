// Every kit operation, for code that uses many areas at once.
#pragma once

#include "platform/kit_3d.h"
#include "platform/kit_draw2d.h"
#include "platform/kit_files.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_input.h"
#include "platform/kit_keys.h"
#include "platform/kit_math.h"
#include "platform/kit_model.h"
#include "platform/kit_random.h"
#include "platform/kit_sound.h"
#include "platform/kit_system.h"
#include "platform/kit_text_encoding.h"
#include "platform/kit_types.h"
