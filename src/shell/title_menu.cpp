// The title menu's frame: resources, sounds, the fade, the slide
// animations, the dispatch of a pass to the current screen, and the
// all-clear message.
#include "shell/title_menu.h"

#include <algorithm>
#include <cmath>

#include "platform/kit_draw2d.h"
#include "platform/kit_font.h"
#include "platform/kit_image.h"
#include "platform/kit_sound.h"
#include "render/end_screens.h"
#include "shell/option_pages.h"

// The order must match ImageSlots, since LoadTitleResources pairs path i with slot i; adding or
// moving an image means changing both lists and kTitleImageCount.
const char* const kTitleImagePaths[kTitleImageCount] = {
    "image/title.png",
    "image/menu.png",
    "image/menu2.png",
    "image/box/box.png",
    "image/box/check.png",
    "image/box/now1.png",
    "image/box/now2.png",
    "image/logo/Qi.png",
    "image/logo/Rel.png",
    "image/logo/Vas.png",
    "image/logo/Dun.png",
    "image/logo/Mor.png",
    "image/logo/3D.png",
    "image/window.png",
    "image/logo/eng.png",
    "image/logo/start.png",
    "image/logo/ex.png",
    "image/logo/practice.png",
    "image/logo/spellcard.png",
    "image/logo/replay.png",
    "image/logo/tutorial.png",
    "image/logo/op.png",
    "image/logo/quit.png",
    "image/logo/start_on.png",
    "image/logo/ex_on.png",
    "image/logo/practice_on.png",
    "image/logo/spellcard_on.png",
    "image/logo/replay_on.png",
    "image/logo/tutorial_on.png",
    "image/logo/op_on.png",
    "image/logo/quit_on.png",
    "image/Mkaelo.png",
    "image/Mvennar.png",
    "image/Mtirsa.png",
    "image/logo/easy.png",
    "image/logo/normal.png",
    "image/logo/hard.png",
    "image/logo/lunatic.png",
    "image/logo/extra.png",
    "image/logo/extra2.png",
    "image/logo/clear/A.png",
    "image/logo/clear/B.png",
    "image/logo/clear/C.png",
    "image/logo/clear/D.png",
    "image/logo/clear/E.png",
    "image/logo/clear/F.png",
    "image/logo/S.png",
};

namespace {

// The image fields in load order.
void ImageSlots(TitleImages& images, KitHandle* (&slots)[kTitleImageCount]) {
  // Seven single images, 6 logos, window, eng, 8 items, 8 lit items, 3 characters, 6 levels, 6
  // clear marks and s make exactly 47 slots; the fonts are not among them.
  int n = 0;
  for (KitHandle* h :
       {&images.title, &images.menu, &images.menu2, &images.box, &images.check, &images.now1, &images.now2}) {
    slots[n++] = h;
  }
  for (KitHandle& h : images.logo) slots[n++] = &h;
  slots[n++] = &images.window;
  slots[n++] = &images.eng;
  for (KitHandle& h : images.items) slots[n++] = &h;
  for (KitHandle& h : images.itemsOn) slots[n++] = &h;
  for (KitHandle& h : images.characters) slots[n++] = &h;
  for (KitHandle& h : images.levels) slots[n++] = &h;
  for (KitHandle& h : images.clearMarks) slots[n++] = &h;
  slots[n++] = &images.s;
}

void Play(KitHandle sound) { StartSound(sound, kPlayBackground, 1); }

// Moves `value` by `step` towards `limit`, never past it.
void Approach(int& value, int step, int limit) {
  // The sign of step picks the direction, and a value already at or past limit stays put; value
  // 310, step -40, limit 280 gives max(270, 280) = 280.
  if (step > 0) {
    if (value < limit) value = std::min(value + step, limit);
  } else if (value > limit) {
    value = std::max(value + step, limit);
  }
}

}  // namespace

void ClearTitleResources(TitleImages& images) {
  // Sets all 47 image slots and both fonts to kNoHandle, so the >= 0 checks of a later
  // LoadTitleResources release nothing.
  KitHandle* slots[kTitleImageCount];
  ImageSlots(images, slots);
  for (KitHandle* h : slots) *h = kNoHandle;
  images.font24 = kNoHandle;
  images.font14 = kNoHandle;
}

void LoadTitleResources(TitleImages& images) {
  KitHandle* slots[kTitleImageCount];
  ImageSlots(images, slots);
  // A reload (after a change of the screen mode) first lets go of the
  // handles it replaces; after a run they are already released.
  for (KitHandle* h : slots) {
    // Non-negative handles are live ones; -1 marks a missing or released image or font.
    if (*h >= 0) ReleaseImage(*h);
  }
  if (images.font24 >= 0) DeleteFont(images.font24);
  if (images.font14 >= 0) DeleteFont(images.font14);
  // Index 7, for example, goes to logo[0], right after the seven single images.
  for (int i = 0; i < kTitleImageCount; ++i) *slots[i] = LoadImageFile(kTitleImagePaths[i]);
  const char* face = Cp932Of("HG創英角ﾎﾟｯﾌﾟ体");
  images.font24 = MakeFont(face, 24, 1, 3);
  images.font14 = MakeFont(face, 14, 1, 3);
}

void PlayConfirm(const TitleContext& ctx) { Play(ctx.sounds->confirm); }
void PlayCancel(const TitleContext& ctx) { Play(ctx.sounds->cancel); }
void PlayShift(const TitleContext& ctx) { Play(ctx.sounds->shift); }

// kFadeStart lies one above kFadeIdle, which StepFade reads as a running fade; the screen itself
// only changes when StepFade reaches 0.
void StartFade(TitleMenu& menu, int target) {
  menu.fadeValue = kFadeStart;
  menu.fadeTarget = target;
  menu.inputDelay = kDelayTopChoice;
}

void StepFade(TitleMenu& menu) {
  if (menu.fadeValue < kFadeStart) return;
  menu.fadeValue += 0.5f;
  // Steps of 0.5 from -10 hit exactly 0.0 on the 20th pass, the darkest one, where the target
  // screen takes over; 22 more passes reach 11 and end the fade at full brightness.
  if (menu.fadeValue == 0.0f) menu.screen = menu.fadeTarget;
  if (menu.fadeValue >= 11.0f) {
    menu.fadeValue = kFadeIdle;
    SetDrawBrightness(255, 255, 255);
    return;
  }
  // Brightness is 25 times the distance from 0: 237 at -9.5, 50 at -2, black at 0, then rising
  // again as the new screen appears.
  const int b = static_cast<int>(25.0f * std::fabs(menu.fadeValue));
  SetDrawBrightness(b, b, b);
}

void SetMoveDelay(TitleMenu& menu) {
  // With heldFlag unset the move waits kDelayFirstMove, 200 ms; this call sets the flag, so a
  // following move made before it is cleared waits kDelayHeldMove, 50 ms.
  menu.inputDelay = menu.heldFlag ? kDelayHeldMove : kDelayFirstMove;
  menu.heldFlag = true;
}

void StepTitleCounter(TitleMenu& menu) {
  // Climbs to 80 while nothing is launched and sinks to 0 during a launch of kind 1-3; a
  // spell-card practice leaves it unchanged.
  if (menu.launchKind == kLaunchNone) {
    menu.titleCounter = std::min(menu.titleCounter + 1, 80);
  } else if (menu.launchKind != kLaunchSpellPractice) {
    menu.titleCounter = std::max(menu.titleCounter - 1, 0);
  }
}

void StepTitleSlides(TitleMenu& m) {
  const int s = m.screen;
  // Confirm on the title sets logoX to 350, inside this window, so logo and items slide left by 10
  // and 15 per pass until logoX is 130, 22 passes later, with itemsX at 570.
  if (m.logoX >= 131 && m.logoX <= 359) {
    m.logoX -= 10;
    m.itemsX -= 15;
  }
  // A pending game, stage practice or playback pushes the items off to the right while the counter
  // is above 0.
  if (m.launchKind >= kLaunchGame && m.launchKind <= kLaunchPlayback && m.titleCounter > 0) m.itemsX += 25;

  const bool subPage =
      s == kScreenKeyConfig || s == kScreenReplayOptions || s == kScreenVisualOptions || s == kScreenAdvancedOptions;
  // The options slide in to 100 while the logo moves out by the same 10 per pass, and they slide
  // back out anywhere but a sub-page, bringing the logo back with them; on a sub-page both stay
  // put.
  if (s == kScreenOptions) {
    if (m.optionLabelX < 100) {
      m.optionLabelX += 10;
      m.optionValueX += 15;
      m.logoX -= 10;
    }
  } else if (!subPage && m.optionLabelX > -260) {
    m.optionLabelX -= 10;
    m.optionValueX -= 15;
    m.logoX += 10;
  }

  struct SubPage {
    int screen;
    int TitleMenu::*x;
    int floor;
  };
  static constexpr SubPage kSubPages[4] = {{kScreenKeyConfig, &TitleMenu::keyConfigX, -300},
                                           {kScreenReplayOptions, &TitleMenu::replayOptionX, -400},
                                           {kScreenVisualOptions, &TitleMenu::visualX, -400},
                                           {kScreenAdvancedOptions, &TitleMenu::advancedX, -400}};
  // Each sub-page slides in up to 200 while shown and back to its floor otherwise, moving
  // optionRowsY by 10 the other way on each step, so the rows return home once the page is out.
  for (const SubPage& page : kSubPages) {
    int& x = m.*page.x;
    if (s == page.screen) {
      if (x < 200) {
        x += 10;
        m.optionRowsY -= 10;
      }
    } else if (x > page.floor) {
      x -= 10;
      m.optionRowsY += 10;
    }
  }

  // Snaps to 800 off the replay screens, then slides in by 20 per pass until it reaches 80.
  if (s == kScreenReplayList || s == kScreenReplayStages) {
    Approach(m.replayListX, -20, 80);
  } else {
    m.replayListX = 800;
  }

  const bool selection =
      s == kScreenPracticeStage || s == kScreenGameCharacter || s == kScreenPracticeCharacter || s == kScreenShotType;
  // The difficulty list approaches 280 from either side on its screens, leaves toward -320 on the
  // selection screens after it, and elsewhere jumps to at least 900 so it enters from the right
  // again.
  if (s == kScreenGameDifficulty || s == kScreenPracticeDifficulty) {
    if (m.difficultyX > 280) {
      Approach(m.difficultyX, -40, 280);
    } else {
      Approach(m.difficultyX, 40, 280);
    }
  } else if (selection) {
    Approach(m.difficultyX, -40, -320);
  } else {
    m.difficultyX = std::max(m.difficultyX, 900);
  }

  if (selection) {
    Approach(m.playerTitleY, 5, 50);
  } else {
    Approach(m.playerTitleY, -5, -100);
  }
  // slideDirection 1, set by a move to the right, closes the split to 0; otherwise it opens to
  // 325, taking 13 passes of 25 either way.
  if (s == kScreenGameCharacter || s == kScreenPracticeCharacter || s == kScreenShotType) {
    if (m.slideDirection == 1) {
      Approach(m.pictureSplit, -25, 0);
    } else {
      Approach(m.pictureSplit, 25, 325);
    }
  }
  if (s == kScreenShotType) {
    Approach(m.shotTitleY, 5, 120);
  } else {
    Approach(m.shotTitleY, -5, -100);
  }
}

void TitleScreenLogic(const TitleContext& ctx, int pad) {
  // Screens 14 and 15 and any unknown value reach the default and take no input.
  switch (ctx.menu->screen) {
    case kScreenTitle:
      TitleTopLogic(ctx, pad);
      break;
    case kScreenPracticeStage:
      PracticeStageLogic(ctx, pad);
      break;
    case kScreenGameDifficulty:
    case kScreenPracticeDifficulty:
      DifficultyLogic(ctx, pad);
      break;
    case kScreenGameCharacter:
    case kScreenPracticeCharacter:
      CharacterLogic(ctx, pad);
      break;
    case kScreenReplayList:
      ReplayListLogic(ctx, pad);
      break;
    case kScreenReplayStages:
      ReplayStagesLogic(ctx, pad);
      break;
    case kScreenShotType:
      ShotTypeLogic(ctx, pad);
      break;
    case kScreenOptions:
      OptionsLogic(ctx, pad);
      break;
    case kScreenKeyConfig:
      KeyConfigLogic(ctx, pad);
      break;
    case kScreenReplayOptions:
      ReplayOptionsLogic(ctx, pad);
      break;
    case kScreenSpellList:
      SpellListLogic(ctx, pad);
      break;
    case kScreenVisualOptions:
      VisualOptionsLogic(ctx, pad);
      break;
    case kScreenAdvancedOptions:
      AdvancedOptionsLogic(ctx, pad);
      break;
    default:
      break;  // the page slides of the spell-card list take no input
  }
}

void ReturnToTitleScreen(TitleMenu& menu) {
  // A default TitleMenu supplies the start values, so the header's initializers decide what a
  // return restores; logoX back at 360 makes the title wait for a press again, while visualX and
  // advancedX keep their positions.
  const TitleMenu fresh;
  menu.screen = kScreenTitle;
  menu.previousScreen = kScreenTitle;
  menu.titleCounter = 0;
  menu.logoX = fresh.logoX;
  menu.itemsX = fresh.itemsX;
  menu.optionLabelX = fresh.optionLabelX;
  menu.optionValueX = fresh.optionValueX;
  menu.optionRowsY = fresh.optionRowsY;
  menu.keyConfigX = fresh.keyConfigX;
  menu.replayOptionX = fresh.replayOptionX;
  menu.replayListX = fresh.replayListX;
  menu.difficultyX = fresh.difficultyX;
  menu.playerTitleY = fresh.playerTitleY;
  menu.shotTitleY = fresh.shotTitleY;
  menu.pictureSplit = fresh.pictureSplit;
  menu.cardListX = fresh.cardListX;
}

void TakeRecordsNotSavedNotice(TitleMenu& menu) {
  // The marker is dropped once the player is on another screen and only then set again, so a
  // notice taken on this pass sticks to the screen now shown.
  if (menu.recordsNotSavedScreen != menu.screen) menu.recordsNotSavedScreen = -1;
  if (TakeScoreNotSavedNotice()) menu.recordsNotSavedScreen = menu.screen;
}

// --- Our own content texts ---------------------------------------------------

const char* const kSpellPageNames[kPlayerCount] = {
    "Kaelo　追尾の御札",  "Kaelo　貫通の御札", "Vennar　拡散の御札",
    "Vennar　集中の御札", "Tirsa　旋回の御札", "Tirsa　連射の御札",
};

const char* const kShotCaptions[kPlayerCount][2] = {
    {"追尾の御札", "ボム：追尾結界"}, {"貫通の御札", "ボム：貫通結界"}, {"拡散の御札", "ボム：拡散結界"},
    {"集中の御札", "ボム：集中結界"}, {"旋回の御札", "ボム：旋回結界"}, {"連射の御札", "ボム：連射結界"},
};

const char* const kAllClearLines[14] = {
    "QirelVasmor３Ｄ再現版を遊んでいただき、",
    "ありがとうございました。",
    "これでゲームのすべての要素を",
    "クリアしたことになります。",
    "ここまで遊び尽くしてくださるとは、",
    "作った側として驚いています。",
    "最初に証拠を送ってくださった方には",
    "ささやかなお礼を用意しています。",
    "下の合言葉をメールで送ってください。",
    "宛先は同梱のreadmeにあります。",
    "合言葉：",
    "「全制覇」",
    "これからもよろしくお願いします。",
    "2026年　制作者より",
};

void ShowAllClearMessage() {
  // Entries 2k and 2k + 1 share screen k, so the 14 lines make seven screens, the last pairing
  // entries 12 and 13.
  for (int k = 0; k < 7; ++k) MessageScreen(Cp932Of(kAllClearLines[2 * k]), Cp932Of(kAllClearLines[2 * k + 1]));
}
