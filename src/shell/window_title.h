// The game's window title.
#pragma once

inline constexpr const char* kWindowTitleUtf8 = "QirelVasmor　～ Tavrendel 3D再現版";
