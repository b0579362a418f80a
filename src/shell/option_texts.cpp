// The fixed texts of the option pages: the row labels and the six help
// lines of every row, and the names of the bindings and control schemes.
#include "shell/option_texts.h"

#include <cstdio>
#include <map>

#include "platform/kit_input.h"
#include "platform/kit_text_encoding.h"

// Row order is what OptionsLogic switches on: lives, bombs, the two volume bars, screen mode, then
// the four sub-pages opened by rows 5-8. Help entries not listed are null, and DrawOptionLabel
// skips them.
const OptionRowText kOptionsRows[] = {
    {"Player", {"初期残機を設定します。", "1～8の範囲で設定可能です。"}},
    {"Bomb", {"初期ボム数を設定します。", "0～3の範囲で設定可能です。"}},
    {"BGM", {"BGMの音量を設定します。"}},
    {"Sound", {"効果音の音量を設定します。"}},
    {"Mode", {"ウィンドウモードと、フルスクリーンモードを切り替えます。"}},
    {"Visual Options",
     {"視覚設定をします。", "初期カメラ位置、使用モデル、視点、残像、3Dモード、",
      "アンチエイリアスのON/OFFや視野角の設定をすることができます。"}},
    {"Advanced Options",
     {"操作の詳細設定をします。", "使用するボタンが多いので、最初は機能を制限した設定となっています。",
      "操作に慣れてから、徐々に自由度の高い設定にしていくとよいでしょう。",
      "方向転換、カメラ操作、Lock、Shotの設定をすることができます。"}},
    {"Key Config",
     {"キーの割当を設定します。", "使用が制限されているものは灰色で表示されています。",
      "そのキーはどこに割り当てても問題ありません。"}},
    {"Replay Option", {"Replayオプションを設定します。"}},
};

// Rows 0-6 in the order of the cases in VisualOptionsLogic and the Visual branch of
// OptionValueText.
const OptionRowText kVisualRows[] = {
    {"初期カメラ",
     {"カメラの初期位置を設定します。", "真後ろ、または斜め上から選びます。",
      "真後ろの方が弾との位置関係が分かりやすいですが、", "真正面の弾が見えないので注意してください。"}},
    {"使用モデル",
     {"使用モデルを、MMDモデル、ローポリモデルのどちらかから選びます。",
      "ローポリモデルにすると処理が大幅に軽くなります。", "処理落ちがひどい人はこちらを選んでください。"}},
    {"視点",
     {"３人称視点、１人称視点を選びます。", "１人称視点は前からの弾に強いですが、横、後方向の弾に無防備になります。",
      "１人称の方がいろいろ迫力は増します。"}},
    {"残像",
     {"一部の弾について、自機に近い範囲の弾の残像を表示するかを切り替えます。",
      "処理が１．５倍ぐらいに重くなります。"}},
    {"3Dモード",
     {"アナグリフ（赤青メガネで3D表示）処理を行うかを設定します。", "右目と左目視差の設定も可能です。",
      "処理が２倍ぐらい重くなります。", "視差はプレイ中、およびリプレイ中でのJ,Kキーでも変更可能です。先に付属の",
      "リプレイやチュートリアルで再適視差を設定することをおすすめします。"}},
    {"視野角",
     {"視野角を設定します。視野角は視野の角度で、値が大きければ大きいほど、",
      "視野が広くなります。自分の感覚に一番近い視野角でプレイしてください。",
      "視野角はプレイ中、およびリプレイ中でのN,Mキーでも変更可能です。先に付属の",
      "リプレイやチュートリアルで再適視野角を設定することをおすすめします。"}},
    {"FSAA",
     {"FSAA(フルスクリーンアンチエイリアス)モードの設定です。",
      "ONにすると画面全体にアンチエイリアスがかかり、エッジが滑らかになり、",
      "全体的に画面が美しくなります。しかし、結構重い処理なので、", "性能が有り余っている人のみONにしてください。",
      "また、FSAAに対応していないGPUでは効果がありません。"}},
};

// Rows 0-5 in the order of AdvancedOptionsLogic and the Advanced branch of OptionValueText.
const OptionRowText kAdvancedRows[] = {
    {"方向転換",
     {"方向転換設定します。方向転換はKeyConfigで操作方法を、↑↓←→、WSAD、",
      "マウスから選ぶことができます。無効では方向転換不可でLock時以外は",
      "常に前を向きます。ホールドではKeyConfigで設定したボタンを押しながら、",
      "コンスタントでは何も押さずに、KeyConfigで設定した操作方法で方向転換できます。",
      "方向転換した場合Lockは自動的に解除されます。通常ステージは方向転換なしでも",
      "クリア可能ですが、ExtraStageは攻略不可能です。最初は無効をお勧めします。"}},
    {"カメラ操作",
     {"カメラ操作選択です。カメラ操作方法はKeyConfigで操作方法を、↑↓←→、WSAD、",
      "マウスから選ぶことができます。基本的に、方向転換と同じです。",
      "また、視点が一人称のときは強制的に無効になります。", "カメラ操作は無効でも十分全ステージ攻略可能ですので、",
      "まだ、キー配置を覚えていない人は無効にするとよいでしょう。"}},
    {"Lock設定", {"Lockのスイッチ、ホールドを切り替えます。"}},
    {"Shot設定",
     {"Shotのコンスタント、スイッチ、ホールドを切り替えます。",
      "コンスタントを選ぶと、ショットは常に発射された状態になります。"}},
    {"前向設定",
     {"強制前向きコマンドを１ボタン割り当てにするか", "２ボタン同時押しに割り当てるか決めます。",
      "ゲームパッドのボタンが足りない人は２ボタン推奨です。", "前移動と後移動などに割り当てるとよいでしょう。"}},
    {"チートモード",
     {"チートモードの切り替えます。", "チートモードでは被弾しても被弾扱いにならず、弾も消えません。",
      "弾幕鑑賞にもどうぞ。リプレイも撮ることができます。", "ただしスペルカードの取得などスコアの記録は残らないので",
      "注意してください。"}},
};

// Eighteen rows: 0, 1, 3 and 5 are control schemes, 2 and 4 the hold bindings, 6-16 the other
// bindings in BindingId order, and 17 Quit; empty strings keep later help lines on their fixed
// line positions.
const OptionRowText kKeyConfigRows[] = {
    {"移動操作方法", {"←→で、移動を操作する方法を、", "↑↓←→、WSAD、マウスから選びます。"}},
    {"照準操作方法",
     {"←→で、照準を操作する方法を、", "↑↓←→、WSAD、マウスから選びます。",
      "複数の操作方法が使えないときは、移動操作方法と同じでOKです。"}},
    {"方向転換ホールド",
     {"方向転換をホールドに設定したときのホールドボタンを、",
      "設定します。無効orコンスタントにしたときは特に意味が無いので", "適当なキーを割り当ててください。", "",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"方向転換操作方法",
     {"←→で、方向転換を操作するキーを、", "↑↓←→、WSAD、マウスから選びます。",
      "方向転換を無効にした場合特に意味が無いので、", "適当な操作方法に割り当ててください。"}},
    {"カメラ移動ホールド",
     {"カメラ移動をホールドに設定したときのホールドボタンを、",
      "設定します。無効orコンスタントにしたときは特に意味が無いので", "適当なキーを割り当ててください。", "",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"カメラ移動操作方法",
     {"←→で、方向転換を操作するキーを、", "↑↓←→、WSAD、右スティック、マウスから選びます。",
      "Camera Modeを無効にした場合特に意味が無いので、", "適当な操作方法に割り当ててください。"}},
    {"前移動",
     {"前移動をするボタンを設定します。", "", "", "", "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"後移動",
     {"後移動するボタンを設定します。", "", "", "", "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"Shot",
     {"Shotを操作するボタンを設定します。", "ShotはOptionでスイッチ、ホールド、コンスタントから操作法を選べます。",
      "コンスタントではこの割当は特に意味が無いので適当なボタンに割り当てて", "ください。",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"Bomb",
     {"Bombを使用するボタンを割り当てます。", "", "", "", "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"エイミング",
     {"エイミングに使用するボタンを割り当てます。", "照準がキャッチorLockしている対象に自動的に向きます。",
      "このボタンを押しながら移動すると低速で移動し、", "操作キャラが半透明になります。",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"Lock",
     {"Lockに使用するボタンを設定します。LockはOptionで", "スイッチとホールドのどちらかに設定します。", "", "",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"Pause",
     {"ポーズボタンを開くボタンを設定します。", "", "", "", "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"Zoom",
     {"ズームイン／アウトを切り替えるボタンを設定します。", "", "", "",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"Skip",
     {"会話スキップを進めるボタンを設定します。", "", "", "",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"前向きA",
     {"方向転換以外で前方を強制的に向くボタンを設定します。",
      "Facing Modeで１ボタン割当にしていた場合、こちらのボタンに", "設定してください。", "",
      "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"前向きB",
     {"方向転換以外で前方を強制的に向くボタンを設定します。",
      "Facing Modeで２ボタン割当にしていた場合、こちらのボタンは", "使用しないので適当なボタンを割り当ててください。",
      "", "割り当て可能なキーは、1234QWERASDFZXCV左シフト右シフト、",
      "マウス各ボタン、マウス前ホイール、後ホイールです。"}},
    {"Quit", {"キーコンフィグを終了します。"}},
};

// Row 0 is the speed, cycled 0-3 in ReplayOptionsLogic; rows 1-6 are the on/off fields of
// ReplayOptionField; row 7 is Quit.
const OptionRowText kReplayOptionRows[] = {
    {"再生速度", {"リプレイ再生速度を設定します。", "MAXのときは、垂直同期を外さないと2倍とあまり変わりません。"}},
    {"ステージ、照準枠", {"ステージの枠、照準枠、当たり判定の表示、非表示を設定します。"}},
    {"字幕", {"残機、ボムなどの字幕の表示、非表示を設定します。"}},
    {"低速半透明", {"低速時の半透明効果の有効、無効を設定します。"}},
    {"ヘルプ", {"リプレイ時の操作ヘルプを表示するか設定します。"}},
    {"フォグ",
     {"フォグ（離れているほど弾が霞む現象）の設定をします。", "少し強めにかけているので、遠目からリプレイを見るときは",
      "フォグを切ったほうがよいですね。"}},
    {"ヒットエフェクト",
     {"敵に弾がヒットした時のエフェクトを表示するか設定します。",
      "敵に注目した時などは被弾エフェクトが邪魔になるので、", "その時はオフにしたほうが良いでしょう。"}},
    {"Quit", {"リプレイオプションを閉じます。"}},
};
namespace {

struct NamedBit {
  int bit;
  const char* name;
};

// One name for each pad bit from 0x10 to 0x800000, the span CaptureBinding scans, so any pad code
// it stores can be named.
constexpr NamedBit kPadBitNames[] = {
    {0x10, "Z / 1"},         {0x20, "X / 2"},         {0x40, "C / 3"},     {0x80, "A / 4"},     {0x100, "S / 5"},
    {0x200, "D / 6"},        {0x400, "Q / 7"},        {0x800, "W / 8"},    {0x1000, "ESC / 9"}, {0x2000, "SPACE / 10"},
    {0x4000, "Lshift / 11"}, {0x8000, "Rshift / 12"}, {0x10000, "1 / -"},  {0x20000, "2 / -"},  {0x40000, "3 / -"},
    {0x80000, "4 / -"},      {0x100000, "E / -"},     {0x200000, "R / -"}, {0x400000, "F / -"}, {0x800000, "V / -"},
};

// Mouse buttons 0x01-0x80 as CaptureBinding scans them, plus its two wheel codes 0x10000 and
// 0x20000.
constexpr NamedBit kMouseBitNames[] = {
    {0x01, "マウス左"},
    {0x02, "マウス右"},
    {0x04, "マウス中央"},
    {0x08, "マウス４ボタン"},
    {0x10, "マウス５ボタン"},
    {0x20, "マウス６ボタン"},
    {0x40, "マウス７ボタン"},
    {0x80, "マウス８ボタン"},
    {0x10000, "マウスホイール奥"},
    {0x20000, "マウスホイール手前"},
};

constexpr const char* kSchemeNames[kSchemeCount] = {"↑↓←→", "WSAD", "右スティック", "マウス"};

// Shown in place of a name for a code or device that has no entry.
constexpr const char* kNoSuchKey = "エラー：割当キーが存在しません。";

const char* OnOff(int value) { return value != 0 ? "ON" : "OFF"; }

// A value outside the table gives an empty string, so an out-of-range setting shows a blank value
// instead of reading past the array.
template <std::size_t N>
const char* Pick(const char* const (&texts)[N], int value) {
  return value >= 0 && value < static_cast<int>(N) ? texts[value] : "";
}

}  // namespace

// Each table must have exactly as many rows as its count, which the logic and drawing loops
// iterate; a row added without its count fails to compile.
static_assert(sizeof(kOptionsRows) / sizeof(kOptionsRows[0]) == kOptionsRowCount);
static_assert(sizeof(kVisualRows) / sizeof(kVisualRows[0]) == kVisualRowCount);
static_assert(sizeof(kAdvancedRows) / sizeof(kAdvancedRows[0]) == kAdvancedRowCount);
static_assert(sizeof(kKeyConfigRows) / sizeof(kKeyConfigRows[0]) == kKeyConfigRowCount);
static_assert(sizeof(kReplayOptionRows) / sizeof(kReplayOptionRows[0]) == kReplayOptionRowCount);

// With scheme set, device is ignored and code indexes kSchemeNames; otherwise the code is looked
// up only in its device's table, so a pad code stored under the mouse device, or any other device,
// yields the error text.
const char* BindingNameUtf8(int code, int device, bool scheme) {
  if (scheme) return code >= 0 && code < kSchemeCount ? kSchemeNames[code] : kNoSuchKey;
  if (device == kDevicePad) {
    for (const NamedBit& n : kPadBitNames) {
      if (n.bit == code) return n.name;
    }
  } else if (device == kDeviceMouse) {
    for (const NamedBit& n : kMouseBitNames) {
      if (n.bit == code) return n.name;
    }
  }
  return kNoSuchKey;
}

// Rows 0 (speed) and 7 (Quit) have no field and give nullptr, which ReplayOptionsLogic and
// OptionValueText check.
std::int32_t* ReplayOptionField(ConfigRecord& c, int row) {
  switch (row) {
    case 1:
      return &c.replayStageFrame;
    case 2:
      return &c.replaySubtitles;
    case 3:
      return &c.replaySlowTranslucent;
    case 4:
      return &c.replayHelp;
    case 5:
      return &c.replayFog;
    case 6:
      return &c.replayHitEffect;
    default:
      return nullptr;
  }
}

// Keyed by the pointer, not the text: each literal is converted once, and since map entries are
// never erased and do not move, the returned pointer stays valid for the rest of the program.
const char* Cp932Of(const char* utf8Literal) {
  static std::map<const char*, std::string> converted;
  auto it = converted.find(utf8Literal);
  if (it == converted.end()) it = converted.emplace(utf8Literal, Cp932FromUtf8(utf8Literal)).first;
  return it->second.c_str();
}

// The same name in code page 932 for drawing, converted once per table entry.
const char* BindingName(int code, int device, bool scheme) { return Cp932Of(BindingNameUtf8(code, device, scheme)); }

// Priority: the lowest set pad bit, then the lowest mouse button, then a positive wheel delta
// before a negative one; e.g. pad word 0x30 gives 0x10. A return of 0 leaves device unchanged.
int CaptureBinding(int padWord, std::int32_t& device) {
  for (int bit = 0x10; bit <= 0x800000; bit <<= 1) {
    if ((padWord & bit) != 0) {
      device = kDevicePad;
      return bit;
    }
  }
  const int buttons = MouseButtons();
  for (int bit = 0x01; bit <= 0x80; bit <<= 1) {
    if ((buttons & bit) != 0) {
      device = kDeviceMouse;
      return bit;
    }
  }
  const int wheel = MouseWheelDelta();
  if (wheel > 0) {
    device = kDeviceMouse;
    return 0x10000;
  }
  if (wheel < 0) {
    device = kDeviceMouse;
    return 0x20000;
  }
  return 0;
}

// Points into the given record, so the caller changes the setting through it; rows without a
// scheme give nullptr.
std::int32_t* KeyConfigScheme(ConfigRecord& config, int row) {
  switch (row) {
    case 0:
      return &config.moveScheme;
    case 1:
      return &config.aimScheme;
    case 3:
      return &config.turnScheme;
    case 5:
      return &config.cameraScheme;
    default:
      return nullptr;
  }
}

// Relies on the bindings from Forward onward being consecutive in BindingId, e.g. row 9 gives
// Forward + 3; rows 0, 1, 3, 5 and 17 give -1.
int KeyConfigBinding(int row) {
  if (row == 2) return static_cast<int>(BindingId::TurnHold);
  if (row == 4) return static_cast<int>(BindingId::CameraHold);
  if (row >= 6 && row <= 16) return static_cast<int>(BindingId::Forward) + (row - 6);
  return -1;
}

// Value 2 is skipped in both directions: right runs 0, 1, 3, 0 and left runs 0, 3, 1, 0; a stored
// 2 goes to 3 on right and 1 on left.
int StepControlScheme(int scheme, bool right) {
  if (right) {
    if (scheme == 0) return 1;
    if (scheme == 1 || scheme == 2) return 3;
    return 0;
  }
  if (scheme == 0) return 3;
  if (scheme == 3 || scheme == 2) return 1;
  return 0;
}

// e.g. turnMode 2 greys the hold row 2 but not the scheme row 3, while turnMode 0 greys both;
// viewpoint 1 greys both camera rows whatever cameraMode is.
bool KeyConfigRowGreyed(const ConfigRecord& c, int row) {
  const bool firstPerson = c.viewpoint == 1;
  switch (row) {
    case 2:
      return c.turnMode == 0 || c.turnMode == 2;
    case 3:
      return c.turnMode == 0;
    case 4:
      return c.cameraMode == 0 || c.cameraMode == 2 || firstPerson;
    case 5:
      return c.cameraMode == 0 || firstPerson;
    case 8:
      return c.shotMode == 2;
    case 16:
      return c.forwardMode == 1;
    default:
      return false;
  }
}

// Returns UTF-8; the volume rows 2 and 3 and the sub-page rows 5-8 of Options give empty text,
// since they are drawn as bars or carry no value.
std::string OptionValueText(OptionPage page, int row, const ConfigRecord& c) {
  static const char* const kModes[] = {"無効", "ホールド", "コンスタント"};
  static const char* const kShot[] = {"スイッチ", "ホールド", "コンスタント"};
  static const char* const kSpeeds[] = {"x1.0", "x0.5", "x2.0", "MAX"};
  char buffer[64];
  switch (page) {
    case OptionPage::Options:
      if (row == 0) return std::to_string(c.lives);
      if (row == 1) return std::to_string(c.bombs);
      // Any screenMode other than 1 reads Window, matching the test in SwitchScreenMode.
      if (row == 4) return c.screenMode == 1 ? "Full Screen" : "Window";
      return "";
    case OptionPage::Visual:
      switch (row) {
        case 0:
          return Pick({"真後ろ", "斜め上"}, c.initialCamera);
        case 1:
          return Pick({"MMDモデル", "ローポリモデル"}, c.modelQuality);
        case 2:
          return Pick({"３人称", "１人称"}, c.viewpoint);
        case 3:
          return OnOff(c.afterimage);
        case 4:
          // Below 0.05 reads OFF, so 0.0 shows OFF and 0.1 shows the value with two decimals.
          if (c.parallax < 0.05f) return "OFF";
          std::snprintf(buffer, sizeof buffer, "視差：%.2f", static_cast<double>(c.parallax));
          return buffer;
        case 5:
          std::snprintf(buffer, sizeof buffer, "%.1f°", static_cast<double>(c.fieldOfView));
          return buffer;
        case 6:
          return OnOff(c.fsaa);
        default:
          return "";
      }
    case OptionPage::Advanced:
      switch (row) {
        case 0:
          return Pick(kModes, c.turnMode);
        case 1:
          return Pick(kModes, c.cameraMode);
        case 2:
          return Pick({"スイッチ", "ホールド"}, c.lockMode);
        case 3:
          return Pick(kShot, c.shotMode);
        case 4:
          return Pick({"２ボタン割当", "１ボタン割当"}, c.forwardMode);
        case 5:
          return OnOff(c.cheat);
        default:
          return "";
      }
    case OptionPage::ReplayOptions: {
      if (row == 0) return Pick(kSpeeds, c.replaySpeed);
      // A copy, since ReplayOptionField takes a non-const record; only the pointed-to value is
      // read.
      ConfigRecord copy = c;
      if (const std::int32_t* option = ReplayOptionField(copy, row)) return OnOff(*option);
      return "";
    }
    case OptionPage::KeyConfig: {
      ConfigRecord copy = c;
      // Scheme rows pass device 0, which BindingNameUtf8 ignores when scheme is true.
      if (const std::int32_t* scheme = KeyConfigScheme(copy, row)) return BindingNameUtf8(*scheme, 0, true);
      const int binding = KeyConfigBinding(row);
      if (binding < 0) return "";
      // Binding rows name the stored code from the table of its stored device.
      return BindingNameUtf8(c.*kBindingFields[binding].code, c.*kBindingFields[binding].device, false);
    }
    default:
      return "";
  }
}
