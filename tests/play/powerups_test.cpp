/*
 * Checks power-ups from the break of a brick to the effect on the game, and the plate that
 * announces them. The main test walks a table: BreakAndCatch destroys a brick carrying a kind and
 * brings a falling item to the bat, then the row's check reads the global gameState. Further tests
 * call the release, effect, plate and reset functions directly. Tests that loop over cases call
 * ResetWorld again where leftovers would disturb the next case.
 */
#include "game/play/powerups.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/play/bricks.h"
#include "game/toolkit/random.h"
#include "playfixture.h"

namespace {

using PowerUpsTest = PlayTest;

// What breaking the brick brings: nothing, an item that has to be caught, or an effect applied
// during DestroyBrick itself.
enum class Release { Nothing, Item, AtOnce };

// One row per kind: the sheet position of its item, the bat to start with, and what must be seen
// and heard afterwards.
struct KindCase {
    int16_t kind;
    Release release;
    std::optional<SoundCue> cue;
    int32_t bannerRow;  // -1: the kind has no plate
    int mood;           // -1 unchanged, 0 sad, 1 happy
    int16_t spriteX, spriteY;
    BatKind startBat;
    void (*check)();  // the effect, checked after the catch
};

// Compares with the values BreakAndCatch sets up: 3 lives, ball 0 at 1.5 across and no second
// ball. A change to that setup has to be made here too.
void NoEffect() {
    EXPECT_EQ(gameState.lives, 3);
    EXPECT_EQ(gameState.balls[1].active, false);
    EXPECT_FLOAT_EQ(gameState.balls[0].vx, 1.5f);
    EXPECT_FALSE(gameState.autoExplodeOn || gameState.batFrozen || gameState.bricksDescending);
}

// Kind 23 has no row since its outcome depends on a random draw;
// RandomKindReleasesWhatItsListDraws covers it.
const KindCase kKinds[] = {
    {0, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {1, Release::Item, SoundCue::PowerUp, 84, 1, 290, 231, BatKind::Medium,
     [] {
         EXPECT_TRUE(gameState.antigravityOn);
         EXPECT_EQ(gameState.antigravityTimer, 450);
         EXPECT_FALSE(gameState.magnetOn);  // anti-gravity stops the magnet
     }},
    {2, Release::Item, SoundCue::PowerUp, 28, -1, 290, 21, BatKind::Medium,
     [] {
         // Two thirds of the starting speed (1.5, -3); kind 13 multiplies by one and a half
         // instead, giving (2.25, -4.5).
         EXPECT_FLOAT_EQ(gameState.balls[0].vx, 1.0f);
         EXPECT_FLOAT_EQ(gameState.balls[0].vy, -2.0f);
     }},
    {3, Release::Item, SoundCue::ExtraLife, 308, 1, 290, 0, BatKind::Medium,
     [] { EXPECT_EQ(gameState.lives, 4); }},
    {4, Release::Item, SoundCue::PowerUp, -1, 1, 290, 63, BatKind::Medium,
     [] { EXPECT_TRUE(gameState.autoExplodeOn); }},
    {5, Release::Item, SoundCue::BatLower, 168, 0, 326, 189, BatKind::Medium,
     [] { EXPECT_EQ(gameState.batKind, BatKind::Small); }},
    {6, Release::Item, SoundCue::PowerUp, 140, -1, 290, 84, BatKind::Small,
     [] { EXPECT_EQ(gameState.batKind, BatKind::Medium); }},
    {7, Release::Item, SoundCue::BatLarger, 112, -1, 290, 147, BatKind::Medium,
     [] { EXPECT_EQ(gameState.batKind, BatKind::Large); }},
    {8, Release::Item, SoundCue::PowerUp, 196, 1, 290, 42, BatKind::Medium,
     [] { EXPECT_EQ(gameState.batKind, BatKind::Gun); }},
    {9, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {10, Release::AtOnce, SoundCue::Monkey, -1, -1, 0, 0, BatKind::Medium,
     [] {
         // Ball 0 is already in play, so the new ball lands in slot 1.
         const Ball& b = gameState.balls[1];
         EXPECT_TRUE(b.active);
         EXPECT_EQ(b.kind, BallKind::Normal);
         EXPECT_FLOAT_EQ(b.x, 308);  // the brick's corner plus 8
         EXPECT_FLOAT_EQ(b.y, 108);
     }},
    {11, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {12, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {13, Release::Item, SoundCue::PowerUp, 0, -1, 326, 21, BatKind::Medium,
     [] {
         EXPECT_FLOAT_EQ(gameState.balls[0].vx, 2.25f);
         EXPECT_FLOAT_EQ(gameState.balls[0].vy, -4.5f);
     }},
    {14, Release::AtOnce, SoundCue::Monkey, -1, -1, 0, 0, BatKind::Medium,
     [] {
         const Ball& b = gameState.balls[1];
         EXPECT_TRUE(b.active);
         EXPECT_EQ(b.kind, BallKind::Evil);
         EXPECT_FLOAT_EQ(b.x, 308);
     }},
    {15, Release::Item, SoundCue::PowerUp, 56, 0, 326, 105, BatKind::Medium,
     [] {
         EXPECT_TRUE(gameState.magnetOn);
         EXPECT_EQ(gameState.magnetTimer, 450);
         EXPECT_FALSE(gameState.antigravityOn);  // the magnet stops anti-gravity
     }},
    {16, Release::Item, SoundCue::PowerUp, 280, -1, 326, 126, BatKind::Medium,
     [] {
         EXPECT_TRUE(gameState.batFrozen);
         EXPECT_EQ(gameState.freezeTimer, 100);
     }},
    {17, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {18, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {19, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    // Shrinking or growing the gun bat both give the large bat.
    {20, Release::Item, SoundCue::BatLower, 252, -1, 326, 84, BatKind::Gun,
     [] { EXPECT_EQ(gameState.batKind, BatKind::Large); }},
    {21, Release::Item, SoundCue::BatLarger, 224, -1, 290, 210, BatKind::Gun,
     [] { EXPECT_EQ(gameState.batKind, BatKind::Large); }},
    {22, Release::Item, SoundCue::SpaceInvaders, -1, 0, 326, 168, BatKind::Medium,
     [] {
         EXPECT_TRUE(gameState.bricksDescending);
         EXPECT_EQ(gameState.descentTimer, 50);
     }},
    // Kinds outside the table release nothing.
    {24, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {-2, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
    {32767, Release::Nothing, {}, -1, -1, 0, 0, BatKind::Medium, NoEffect},
};

constexpr SoundCue kEffectCues[] = {SoundCue::PowerUp,       SoundCue::ExtraLife,
                                    SoundCue::BatLower,      SoundCue::BatLarger,
                                    SoundCue::SpaceInvaders, SoundCue::Monkey};

// Breaks brick 0 carrying kind, then catches whatever item falls from it.
void BreakAndCatch(const KindCase& c, bool moodBefore) {
    // SetUp runs once for the whole table, so the world is rebuilt here for each row and mood.
    ResetWorld();
    InstallPictures();
    gameState.gravity = 0;
    gameState.lives = 3;
    gameState.batX = 400;
    gameState.batKind = c.startBat;
    gameState.panelMood = moodBefore;
    // Each effect's opposite runs, to see it stop.
    gameState.magnetOn = c.kind == 1;
    gameState.antigravityOn = c.kind == 15;
    // Row 999 belongs to no kind, so finding it later proves that the plate was left alone.
    gameState.banner = PowerUpBanner{true, 999, 580, 30};  // a plate is showing
    PlaceBall(0, 300, 300, 1.5f, -3);
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, 1, c.kind);
    gameState.powerUps[0].fallSpeed = 2;

    DestroyBrick(0);

    PowerUpItem& item = gameState.powerUps[0];
    EXPECT_EQ(item.active, c.release == Release::Item);
    if (c.release == Release::Item) {
        EXPECT_EQ(item.kind, c.kind);
        EXPECT_EQ(item.spriteX, c.spriteX);
        EXPECT_EQ(item.spriteY, c.spriteY);
        // The item starts 16 left of and 16 above the brick's centre: (330, 110) gives (314, 94).
        EXPECT_FLOAT_EQ(item.x, 300 + 30 - 16);
        EXPECT_FLOAT_EQ(item.y, 100 + 10 - 16);
        EXPECT_FLOAT_EQ(item.fallSpeed, 2);  // kept from the last reset
        // Bring it to the bat and let it fall in.
        item.x = 420;
        item.y = 460;
        // At x 420 the item is 20 past batX, within even the small bat's width of 58, so one
        // update catches it.
        UpdatePowerUpItems();
        EXPECT_FALSE(item.active);
    }
}

// Both starting moods are needed: with one alone, a kind that leaves the mood as it is could pass
// for a kind that sets that mood.
TEST_F(PowerUpsTest, EveryKindReleaseEffectSoundPlateAndMood) {
    for (const KindCase& c : kKinds) {
        for (bool moodBefore : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mood " << moodBefore);
            BreakAndCatch(c, moodBefore);
            c.check();
            for (SoundCue cue : kEffectCues) {
                EXPECT_EQ(CountCue(cue), c.cue == cue ? 1 : 0) << static_cast<int>(cue);
            }
            const PowerUpBanner& banner = gameState.banner;
            if (c.release == Release::Nothing) {
                EXPECT_TRUE(banner.on);  // nothing applied: the old plate stays
                EXPECT_EQ(banner.sourceY, 999);
            } else {
                // An applied kind with no plate also switches the old one off and leaves row -1,
                // as kind 4 does.
                EXPECT_EQ(banner.on, c.bannerRow >= 0);
                EXPECT_EQ(banner.sourceY, c.bannerRow);
            }
            EXPECT_EQ(gameState.panelMood, c.mood < 0 ? moodBefore : c.mood == 1);
        }
    }
}

// Kind 20 steps down and 21 up, with Small and Large as the ends; both turn the gun bat into
// Large. Each case sets the bat afresh, so no reset is needed between them.
TEST_F(PowerUpsTest, ShrinkAndGrowStayWithinSmallToLarge) {
    struct Case {
        BatKind start;
        int16_t kind;
        BatKind end;
    };
    const Case cases[] = {
        {BatKind::Small, 20, BatKind::Small},  {BatKind::Medium, 20, BatKind::Small},
        {BatKind::Large, 20, BatKind::Medium}, {BatKind::Gun, 20, BatKind::Large},
        {BatKind::Small, 21, BatKind::Medium}, {BatKind::Medium, 21, BatKind::Large},
        {BatKind::Large, 21, BatKind::Large},  {BatKind::Gun, 21, BatKind::Large},
    };
    for (const Case& c : cases) {
        gameState.batKind = c.start;
        ApplyPowerUp(c.kind, 0, 0);
        EXPECT_EQ(gameState.batKind, c.end) << static_cast<int>(c.start) << " with kind " << c.kind;
    }
}

TEST_F(PowerUpsTest, RandomKindReleasesWhatItsListDraws) {
    // The order matters, since the draw modulo 15 is the index. Kinds 9, 11 and 17 are listed
    // although they release nothing, so a random brick can turn out empty.
    const int16_t list[15] = {2, 3, 4, 5, 6, 7, 8, 9, 14, 16, 17, 21, 22, 15, 11};
    for (int index = 0; index < 15; ++index) {
        // Looks for the first seed whose next draw picks this entry; the mirror is made anew for
        // each try, so testing a seed doesn't advance it. Seed 1 draws 16838, and 16838 % 15 = 8,
        // so it serves index 8, kind 14.
        uint32_t seed = 1;
        while (RandomMirror{seed}.Next() % 15 != index) ++seed;
        ResetWorld();
        gameState.bricks[0] = MakeBrick(300, 100, 360, 120, 1, 23);
        RandomSeed() = seed;
        ReleasePowerUp(0, 23);
        const int16_t drawn = list[index];
        const PowerUpItem& item = gameState.powerUps[0];
        const bool dropsItem = drawn != 9 && drawn != 11 && drawn != 17 && drawn != 14;
        EXPECT_EQ(item.active, dropsItem) << "drew " << drawn;
        if (dropsItem) {
            EXPECT_EQ(item.kind, drawn);
        }
        // 14 brings the evil ball in at once.
        EXPECT_EQ(gameState.balls[0].active, drawn == 14) << "drew " << drawn;
        if (drawn == 14) {
            EXPECT_EQ(gameState.balls[0].kind, BallKind::Evil);
        }
    }
}

TEST_F(PowerUpsTest, PlateRisesStaysAndSinks) {
    ShowBanner(1);
    std::vector<int32_t> ys;
    std::vector<bool> ons;
    // ys[n] and ons[n] belong to frame n + 1. The loop runs a few frames past 227, where the plate
    // is gone.
    for (int frame = 1; frame <= 230; ++frame) {
        UpdatePowerUpItems();
        ys.push_back(gameState.banner.y);
        ons.push_back(gameState.banner.on);
    }
    // Two up per frame from 600: 600 - 2 * 14 = 572 at frame 14.
    EXPECT_EQ(ys[0], 598);
    EXPECT_EQ(ys[13], 572);   // frame 14
    EXPECT_EQ(ys[212], 572);  // frame 213: 200 frames at the top
    // Frame 214 is the first of the descent, and 14 steps of 2 bring the plate back to 600 at
    // frame 227.
    EXPECT_EQ(ys[213], 574);
    EXPECT_TRUE(ons[225]);
    EXPECT_FALSE(ons[226]);  // frame 227 reaches 599 or more
    EXPECT_EQ(ys[226], 600);
    EXPECT_EQ(gameState.banner.phase, 0);
}

TEST_F(PowerUpsTest, ANewPlateRisesFromWhereTheLastOneWas) {
    ShowBanner(1);
    for (int frame = 0; frame < 5; ++frame) UpdatePowerUpItems();
    // Five steps of 2 from 600. The second ShowBanner swaps the picture row but must keep this
    // height, or the plate would jump.
    EXPECT_EQ(gameState.banner.y, 590);
    ShowBanner(3);
    EXPECT_EQ(gameState.banner.y, 590);
    EXPECT_EQ(gameState.banner.sourceY, 308);
    int frames = 0;
    // The limit of 50 ends the loop if the plate stays in its rising phase. From 590 to 572 is 18,
    // or 9 frames of 2.
    while (gameState.banner.phase == 0 && frames < 50) {
        UpdatePowerUpItems();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
}

// A bat item caught in a frame resizes the bat for the items of later slots in the
// same frame: the medium bat's frames are 64 wide, the large 74 and the small 58.
TEST_F(PowerUpsTest, LaterItemsOfAFrameMeetTheBatJustCaught) {
    // Offsets lie between two bat widths, 70 between 64 and 74, 60 between 58 and 64, so the
    // outcome turns on which width the second item meets.
    struct Case {
        int16_t firstKind;
        float secondOffset;  // second item's x from batX
        bool secondCaught;
    };
    const Case cases[] = {
        {7, 70, true},   // large bat reaches it
        {6, 70, false},  // medium bat does not
        {5, 60, false},  // small bat no longer does
        {6, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.firstKind << " at " << c.secondOffset);
        ResetWorld();
        gameState.batX = 400;
        gameState.batKind = BatKind::Medium;
        PowerUpItem& first = gameState.powerUps[0];
        first = PowerUpItem{true, 420, 460, 1, c.firstKind, 0, 0, 0, 0};
        PowerUpItem& second = gameState.powerUps[1];
        second = PowerUpItem{true, 400 + c.secondOffset, 460, 1, 3, 0, 0, 0, 0};
        UpdatePowerUpItems();
        EXPECT_FALSE(first.active);
        EXPECT_EQ(gameState.lives, c.secondCaught ? 1 : 0);
        EXPECT_EQ(second.active, !c.secondCaught);
    }
}

TEST_F(PowerUpsTest, ItemsFallOutAtTheBottomWithoutEffect) {
    gameState.bricks[0] = MakeBrick(300, 100, 360, 120, 1, 3);
    ReleasePowerUp(0, 3);
    PowerUpItem& item = gameState.powerUps[0];
    item.y = 598;
    item.fallSpeed = 3;
    UpdatePowerUpItems();
    EXPECT_FALSE(item.active);
    // An item caught at the bat would be inactive as well; the missing cue tells the two apart.
    EXPECT_EQ(CountCue(SoundCue::ExtraLife), 0);
}

TEST_F(PowerUpsTest, ResetGivesEverySlotAFallSpeedAndHidesThePlate) {
    // Brick i starts at 200 + i and is 40 wide, so a slot placed over the wrong brick shows in its
    // x: slot 3 belongs at 203 + 20 - 16 = 207.
    for (int i = 0; i < kBrickCount; ++i) {
        gameState.bricks[i] = MakeBrick(200 + i, 100, 240 + i, 120);
        gameState.powerUps[i].active = true;
    }
    gameState.banner = PowerUpBanner{true, 84, 572, 12};
    RandomMirror r{RandomSeed()};
    ResetPowerUpItems();
    for (int i = 0; i < kPowerUpCount; ++i) {
        const PowerUpItem& item = gameState.powerUps[i];
        EXPECT_FALSE(item.active);
        // Speeds run from 1 to 3, one draw per slot in slot order. From seed 1 the first draw is
        // 16838, and 1 + 16838 % 3 = 3 for slot 0.
        EXPECT_FLOAT_EQ(item.fallSpeed, static_cast<float>(1 + r.Next() % 3));
        EXPECT_FLOAT_EQ(item.x, 200.0f + i + 20 - 16);
    }
    // Equal seeds show that the reset drew once per slot and no more; an extra draw would shift
    // the random numbers that follow.
    EXPECT_EQ(RandomSeed(), r.seed);
    EXPECT_FALSE(gameState.banner.on);
    EXPECT_EQ(gameState.banner.sourceY, -1);
    EXPECT_EQ(gameState.banner.y, 600);
}

}  // namespace
