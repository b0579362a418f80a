// The option pages of the title menu: options, visual options, advanced
// options, key configuration and replay options (their texts and value
// helpers are in option_texts.h).
#pragma once

#include "shell/option_texts.h"
#include "shell/title_menu.h"

// Page logic, one pass each, with the pass's pad word.
void OptionsLogic(const TitleContext& ctx, int pad);
void VisualOptionsLogic(const TitleContext& ctx, int pad);
void AdvancedOptionsLogic(const TitleContext& ctx, int pad);
void KeyConfigLogic(const TitleContext& ctx, int pad);
void ReplayOptionsLogic(const TitleContext& ctx, int pad);

// Draws the rows of the pages that are on screen or sliding, and on the
// five option screens the help window with the cursor row's help lines.
void DrawOptionPages(const TitleContext& ctx);
