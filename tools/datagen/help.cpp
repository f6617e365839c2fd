// The help part of the generator: data/help/english/index.html and the pictures
// beside it, cut out of the generated sprite sheet and brick sheet.
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/level/brickcatalog.h"
#include "tools/datagen/modules.h"

namespace fs = std::filesystem;

namespace {

// Returns false in every case, so that a caller can report and give up in one statement, "return
// Fail(...)".
bool Fail(const std::string& message) {
    std::fprintf(stderr, "help: %s\n", message.c_str());
    return false;
}

// An uncompressed 24- or 32-bit BMP as 0xRRGGBB pixels, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    // Row by row without padding: the pixel at (x, y) is pixels[y * width + x], and its top byte
    // is zero.
    std::vector<uint32_t> pixels;
};

// Reads an unsigned little-endian number of up to four bytes, starting from the last and highest
// one: the bytes 36 00 00 00 (hex) give 54. It does no bounds check, so the caller has to know
// that at + bytes lies within b. Without the cast to unsigned char, a byte of 0x80 or more could
// turn negative and spill ones into the higher bits.
uint32_t Le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

// Loads the whole file into memory, checks the header against the real size, and only then
// converts the pixels. The picture is written to after the last check, so a failed call leaves it
// as it was.
bool ReadBmp(const fs::path& path, Picture* picture) {
    std::FILE* f = std::fopen(path.string().c_str(), "rb");
    if (!f) return Fail(path.string() + ": cannot open the picture");
    std::string b;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0) b.append(buf, n);
    // fread returns 0 both at the end of the file and on an error. Only ferror tells them apart,
    // and it has to be asked before the file is closed.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return Fail(path.string() + ": cannot read the picture");
    // 54 bytes are the 14-byte file header and the 40-byte info header. The last field read below
    // ends at byte 34, so this check also keeps all the header reads inside the buffer.
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return Fail(path.string() + ": not a BMP");
    const uint32_t offset = Le(b, 10, 4);
    const int32_t width = int32_t(Le(b, 18, 4));
    const int32_t rawHeight = int32_t(Le(b, 22, 4));
    const uint32_t bits = Le(b, 28, 2);
    const uint32_t compression = Le(b, 30, 4);
    const bool topDown = rawHeight < 0;
    // A negative height means that the top row is stored first. It is negated in 64 bits because
    // the smallest 32-bit value has no positive counterpart; widened, it becomes 2147483648 and is
    // turned down by the limit below.
    const int64_t height = topDown ? -int64_t(rawHeight) : rawHeight;
    if ((bits != 24 && bits != 32) || compression != 0 || width <= 0 || width > 8192 ||
        height <= 0 || height > 8192)
        return Fail(path.string() + ": expected an uncompressed 24- or 32-bit BMP");
    // BMP rows are padded to a multiple of four bytes. A width of 5 at 24 bits needs 15 bytes and
    // takes (15 + 3) / 4 * 4 = 16; at 32 bits a row is a multiple already. Without the padding,
    // each row would be read a little further off than the one before.
    const size_t stride = (size_t(width) * (bits / 8) + 3) / 4 * 4;
    // The offset is compared with the size first, since the subtraction is unsigned and would wrap
    // round to a huge number if the offset lay past the end. Once this has passed, every pixel
    // read below is within b.
    if (offset > b.size() || b.size() - offset < stride * size_t(height))
        return Fail(path.string() + ": the pixel data is cut short");
    picture->width = width;
    picture->height = int(height);
    picture->pixels.resize(size_t(width) * size_t(height));
    for (int y = 0; y < picture->height; ++y) {
        // In the usual bottom-up order the last row of the file is the top of the picture: with 10
        // rows, y = 0 reads file row 9.
        const int fileRow = topDown ? y : picture->height - 1 - y;
        const size_t row = offset + stride * size_t(fileRow);
        for (int x = 0; x < width; ++x) {
            const size_t p = row + size_t(x) * (bits / 8);
            // The file stores blue, green, red, so a little-endian read of three bytes gives
            // 0xRRGGBB. In a 32-bit picture the fourth byte is stepped over and ignored.
            picture->pixels[size_t(y) * size_t(width) + size_t(x)] = Le(b, p, 3);
        }
    }
    return true;
}

// Writes the w x h rectangle at (left, top) of picture as a PNG, pure blue made
// transparent as the game's colour key does.
bool WriteCut(const Picture& picture, int left, int top, int w, int h, const fs::path& path) {
    // The rectangle may touch the right and bottom edges but not cross them. Because pixels is one
    // flat array, a cut that was too wide would otherwise pick up the start of the next row
    // without any error.
    if (left < 0 || top < 0 || left + w > picture.width || top + h > picture.height)
        return Fail(path.filename().string() + ": the sheet is too small for (" +
                    std::to_string(left) + ", " + std::to_string(top) + ") " + std::to_string(w) +
                    " x " + std::to_string(h));
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // Cairo wants a flush before its pixels are touched directly and cairo_surface_mark_dirty
    // afterwards, so that it does not work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        // Cairo chooses the stride, which may be more than w * 4 bytes, so each row is found
        // through it rather than by counting pixels.
        auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * size_t(stride));
        for (int x = 0; x < w; ++x) {
            const uint32_t rgb =
                picture.pixels[size_t(top + y) * size_t(picture.width) + size_t(left + x)];
            // ARGB32 holds colours already multiplied by alpha, so a transparent pixel is zero
            // throughout, while an opaque one keeps its colour under an alpha of 255. Only the
            // exact key vanishes: 0x0000FE stays a visible blue.
            row[x] = rgb == 0x0000FF ? 0u : (0xFF000000u | rgb);
        }
    }
    cairo_surface_mark_dirty(s);
    const cairo_status_t status = cairo_surface_write_to_png(s, path.string().c_str());
    // The status is a plain value, so the surface can be released before it is looked at, and both
    // ways out free it.
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) return Fail(path.string() + ": cannot write the PNG");
    return true;
}

// One row of the power-up table. The title, the badge word and the effect go into the page as they
// stand, without Escape, so they have to be valid HTML already: an ampersand would be written as
// an entity.
struct PowerUp {
    int kind;
    const char* file;  // picture names: item_<file>.png, plate_<file>.png
    const char* title;
    int itemX, itemY;  // capsule in bigplanche.bmp; -1 when the kind acts at once
    int plateY;        // plate row at x 362; -1 when the kind shows none
    const char* good;  // "good", "bad" or "mixed", for the badge
    const char* effect;
};

// GenerateHelp walks this table twice, first to cut the pictures and then to write the rows, and
// the order here is the order on the page. Each file name must be unique, or a later row would
// overwrite the pictures of an earlier one.
constexpr PowerUp kPowerUps[] = {
    {7, "largebat", "Large bat", 290, 147, 112, "good", "Your bat grows to its largest size."},
    {21, "grow", "Grow", 290, 210, 224, "good",
     "The bat grows one size. The gun bat turns into the large bat."},
    {6, "mediumbat", "Medium bat", 290, 84, 140, "mixed", "The bat goes back to its normal size."},
    {8, "gunbat", "Gun bat", 290, 42, 196, "good",
     "Press the left button or Space to fire. Shots break any crate at once, except metal "
     "and stone, which send them back with a clang. Shots also push balls upwards."},
    {3, "life", "Extra life", 290, 0, 308, "good", "One more life. They are rare: catch it!"},
    {2, "slow", "Slower balls", 290, 21, 28, "good",
     "Every ball in play slows to two thirds of its speed."},
    {4, "demolition", "Demolition", 290, 63, -1, "good",
     "Until the level ends or you lose a life, a light crate blows up by itself about ten "
     "times a second. Crates of more than 50 hits, metal and stone resist it."},
    {1, "antigravity", "Anti-gravity", 290, 231, 84, "mixed",
     "For about six seconds the balls float upwards, then a short magnet pulls them back. "
     "Ends the magnet."},
    {15, "magnet", "Magnet", 326, 105, 56, "mixed",
     "For about six seconds the balls are pulled down towards your bat. Ends anti-gravity."},
    {13, "fast", "Faster balls", 326, 21, 0, "bad", "Every ball in play speeds up by half."},
    {20, "shrink", "Shrink", 326, 84, 252, "bad",
     "The bat gets one size smaller. The gun bat turns into the large bat."},
    {5, "smallbat", "Small bat", 326, 189, 168, "bad", "Your bat shrinks to its smallest size."},
    {16, "freeze", "Bat freeze", 326, 126, 280, "bad", "The bat is stuck for a moment."},
    {22, "descent", "Brick descent", 326, 168, -1, "bad",
     "All standing crates slide 49 pixels down, closer to your bat. The monkey does not like it."},
    {10, "extraball", "Extra ball", -1, -1, -1, "good",
     "No capsule to catch: a new ball shoots out of the crate at once (up to ten balls in play)."},
    {14, "evilball", "Evil ball", -1, -1, -1, "mixed",
     "No capsule: a big dark ball bursts out at once. Each of its hits counts double, and it "
     "pushes the other balls away from it."},
    {23, "random", "Mystery crate", -1, -1, -1, "mixed",
     "Some crates hide a surprise: slower balls, a life, demolition, any bat, an evil ball, a "
     "freeze, a brick descent, a magnet, or nothing at all."},
};

// The tests run from the highest limit down and the first match wins, so their order matters: 999
// never breaks, 998 counts as metal, 899 as breakable, 99 as too tough for demolition, and 50
// falls through to the last line.
const char* StrengthClass(int strength) {
    if (strength >= 999) return "never breaks; not needed to finish the level";
    if (strength >= 900) return "metal: stops gun shots; not needed to finish the level";
    if (strength >= 100) return "breakable, but not needed to finish the level";
    if (strength > 50) return "needed to finish the level; too tough for demolition";
    return "needed to finish the level";
}

// Shares the limit of 999 with the first case of StrengthClass, so the two columns of a row agree.
// The result may be an entity and must not go through Escape, which would turn its ampersand into
// text.
std::string Hits(int strength) {
    if (strength >= 999) return "&infin;";
    return std::to_string(strength);
}

// Goes over the input once and appends to a separate string, so the ampersands of the entities it
// adds are not escaped again: "A & B" becomes "A &amp; B".
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// Copied unescaped into the style element. The class names have to match those in the rows
// GenerateHelp writes, and the badge classes are the words in PowerUp::good. A capsule is cut at
// 36 x 21 and shown at 72 x 42, twice its size, which is why images are drawn pixelated. The
// heading icon is fruit1.png, found beside the page.
constexpr const char* kStyle = R"(
html { min-height: 100%; background: #f3d99a linear-gradient(#7fd7f0, #bdf0e8 340px,
  #f6e6b4 340px, #f3d99a 1400px) no-repeat; }
body { margin: 0; font-family: "Trebuchet MS", Verdana, sans-serif; color: #2b1d0e; }
header { text-align: center; padding: 28px 12px 18px; color: #fff;
  text-shadow: 2px 2px 0 #1d6f8c, 4px 4px 0 rgba(0,0,0,.15); }
header h1 { font-size: 3.2em; margin: 0; letter-spacing: 2px; }
header p { margin: 6px 0 0; font-size: 1.2em; }
main { max-width: 900px; margin: 0 auto; padding: 0 16px 40px; }
section { background: rgba(255, 252, 240, .93); border-radius: 18px; margin: 18px 0;
  padding: 14px 24px 18px; border: 3px solid #e8a33a; box-shadow: 0 6px 0 #c97a1f; }
h2 { color: #d2561c; margin: 6px 0 10px; font-size: 1.6em; }
h2::before { content: ""; display: inline-block; width: 22px; height: 32px; margin-right: 10px;
  vertical-align: -5px; background: url(fruit1.png) no-repeat center / contain; }
table { border-collapse: collapse; width: 100%; }
td, th { padding: 6px 8px; vertical-align: middle; text-align: left; }
tr:nth-child(even) td { background: #fff1cf; }
th { color: #7a4a12; border-bottom: 2px solid #e8a33a; }
kbd { background: #fff; border: 2px solid #8a6a3a; border-bottom-width: 4px; border-radius: 6px;
  padding: 1px 7px; font-family: inherit; font-weight: bold; }
img { image-rendering: pixelated; }
.item { width: 72px; height: 42px; }
.plate { width: 122px; height: 28px; }
.brick { width: 80px; height: 40px; }
.badge { border-radius: 10px; padding: 1px 8px; color: #fff; font-size: .8em; font-weight: bold; }
.good { background: #3b9b3b; } .bad { background: #c8402a; } .mixed { background: #d9902a; }
.fruit { margin: 0 10px; vertical-align: middle; }
.points { font-size: 1.3em; font-weight: bold; color: #2f8f3a; }
footer { text-align: center; color: #7a4a12; padding-bottom: 24px; }
)";

}  // namespace

// Reads both sheets from below outDir, so they have to be there before this runs. The pictures are
// cut first and the page comes last, so a page is written only when every picture it shows was
// written too.
bool GenerateHelp(const std::string& outDir) {
    const fs::path root(outDir);
    const fs::path dir = root / "data" / "help" / "english";
    std::error_code ec;
    // A folder that exists already is no error here, so the generator can run again over its own
    // output.
    fs::create_directories(dir, ec);
    if (ec) return Fail(dir.string() + ": cannot create the folder");

    Picture sheet, bricksSheet;
    // Both sheets are loaded before the first cut, so if one is missing or damaged no picture has
    // been written yet.
    if (!ReadBmp(root / "data" / "sprites" / "bigplanche.bmp", &sheet)) return false;
    if (!ReadBmp(root / "data" / "levels" / "bricks" / "planche1.bmp", &bricksSheet)) return false;

    bool ok = true;
    // In the assignments below WriteCut stands to the left of "&& ok" on purpose. It then runs
    // even after an earlier failure, so one run reports every bad cut; with ok in front, the first
    // failure would skip all the others.
    for (const PowerUp& p : kPowerUps) {
        const std::string name = p.file;
        if (p.itemX >= 0)
            ok = WriteCut(sheet, p.itemX, p.itemY, 36, 21, dir / ("item_" + name + ".png")) && ok;
        // Zero is a real row, the plate of "fast", so the test is for >= 0. "demolition" has a
        // capsule but no plate, which is why the two pictures are tested separately.
        if (p.plateY >= 0)
            ok = WriteCut(sheet, 362, p.plateY, 122, 28, dir / ("plate_" + name + ".png")) && ok;
    }
    // Types count from 0 but picture names from 1: type 0 becomes brick1.png. The crate table
    // further down builds its links with the same t + 1, so the two must change together.
    for (int t = 0; t < bricks::kTypeCount; ++t)
        ok = WriteCut(bricksSheet, bricks::CellLeft(t), bricks::CellTop(t), bricks::kCellWidth,
                      bricks::kCellHeight, dir / ("brick" + std::to_string(t + 1) + ".png")) &&
             ok;
    // The first frame of each of the four fruits.
    const int fruit[4][4] = {{0, 0, 31, 45}, {155, 0, 26, 29}, {0, 135, 31, 31}, {155, 87, 27, 28}};
    // Each entry is left, top, width, height: f = 1 cuts 26 x 29 pixels at (155, 0) into
    // fruit2.png.
    for (int f = 0; f < 4; ++f)
        ok = WriteCut(sheet, fruit[f][0], fruit[f][1], fruit[f][2], fruit[f][3],
                      dir / ("fruit" + std::to_string(f + 1) + ".png")) &&
             ok;
    // Stops only after all cuts were tried. Pictures that succeeded stay in the folder.
    if (!ok) return false;

    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<title>Tazzlewick - How to play</title>\n<style>";
    h += kStyle;
    h += "</style>\n</head>\n<body>\n<header>\n<h1>Tazzlewick</h1>\n"
         "<p>Break every crate on the islands, catch the fruit, keep your balls in play!</p>\n"
         "</header>\n<main>\n";

    // This text and the sections on controls, scoring and the editor are fixed. Figures such as
    // the three lives or the points are typed in, not read from the game's code, so a change of
    // the rules has to be repeated here by hand.
    h += "<section id=\"play\">\n<h2>How to play</h2>\n"
         "<p>A ball rests on your bat at the start of every life. Launch it, then bounce it "
         "off the bat into the crates. A crate breaks when it has taken enough hits; it "
         "explodes, often drops a fruit and sometimes a power-up capsule. Catch fruit and "
         "capsules with the bat.</p>\n"
         "<p>Where the ball meets the bat decides where it goes: near the middle it flies "
         "straight up, towards an end it leaves at a steep angle. Each bounce off the bat "
         "makes the ball a little faster, up to the island's limit.</p>\n"
         "<p>A level is done when every crate it needs is gone: strongboxes, metal crates and "
         "stone blocks may stay. You start with three lives; a life is lost when the last ball "
         "falls past your bat. The islands get harder as you go; the level selector of the "
         "main menu lets you start again at any level you have reached.</p>\n</section>\n";

    h += "<section id=\"controls\">\n<h2>Controls</h2>\n<table>\n"
         "<tr><th>Key or button</th><th>What it does</th></tr>\n"
         "<tr><td>Mouse</td><td>Steers the bat, which follows the pointer.</td></tr>\n"
         "<tr><td><kbd>&larr;</kbd> <kbd>&rarr;</kbd></td><td>Nudge the bat left and "
         "right.</td></tr>\n"
         "<tr><td>Left mouse button or <kbd>Space</kbd></td><td>Launches the ball, and fires "
         "while you have the gun bat.</td></tr>\n"
         "<tr><td><kbd>P</kbd></td><td>Pauses the game, which also pauses when its window "
         "loses the focus; press <kbd>P</kbd> again to go on, or <kbd>Esc</kbd> to end the "
         "game.</td></tr>\n"
         "<tr><td><kbd>Esc</kbd></td><td>Ends the game (your score still counts).</td></tr>\n"
         "<tr><td><kbd>Space</kbd> in the main menu, <kbd>H</kbd> in the options</td><td>Show "
         "the high scores.</td></tr>\n"
         "</table>\n<p>Every screen also works with the keyboard alone: <kbd>&uarr;</kbd> "
         "<kbd>&darr;</kbd> (or <kbd>Tab</kbd>) move between the buttons, <kbd>Return</kbd> "
         "chooses and <kbd>Esc</kbd> goes back; in the main menu <kbd>Return</kbd> at once "
         "starts a game and <kbd>&larr;</kbd> <kbd>&rarr;</kbd> choose the level.</p>\n"
         "<p>With <em>Use gamepad</em> ticked, a gamepad plays everything: its stick or D-pad "
         "steers the bat and moves between the buttons, <em>A</em> launches the ball, fires "
         "and chooses, <em>B</em> goes back, <em>Start</em> pauses and goes on, and "
         "<em>Back</em> ends a paused game. In a name, <em>Up</em> and <em>Down</em> choose "
         "each letter and <em>A</em> goes to the next.</p>\n"
         "<p>The welcome window lets you choose between full screen and a window, the gamepad "
         "or not, and whether it shows at the next start; the options screen has the same "
         "choices, which are remembered for the next time.</p>\n</section>\n";

    h += "<section id=\"bricks\">\n<h2>Crates and blocks</h2>\n<table>\n"
         "<tr><th></th><th>Crate</th><th>Hits</th><th>Notes</th></tr>\n";
    // These rows come from the game's own brick table, so a new type appears here, with its
    // picture, without a change to this code.
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        const bricks::BrickType& b = bricks::kTypes[t];
        // The name is plain text and is escaped both for the alt attribute and for the cell, while
        // Hits and StrengthClass give finished HTML. A strength of 120 shows "120" and "breakable,
        // but not needed to finish the level".
        h += "<tr><td><img class=\"brick\" src=\"brick" + std::to_string(t + 1) + ".png\" alt=\"" +
             Escape(b.name) + "\"></td><td>" + Escape(b.name) + "</td><td>" + Hits(b.strength) +
             "</td><td>" + StrengthClass(b.strength) + "</td></tr>\n";
    }
    h += "</table>\n<p>Crates show their cracks as they take hits. Some islands change how "
         "many hits a kind of crate takes. A hit of the evil ball counts twice.</p>\n"
         "</section>\n";

    h += "<section id=\"powerups\">\n<h2>Power-ups</h2>\n"
         "<p>A broken crate may release a falling capsule; catch it with the bat to get its "
         "effect, and its name plate slides up at the bottom left. Not every capsule is a "
         "friend! A new bat size or the gun lasts until the level ends or you lose a "
         "life.</p>\n<table>\n<tr><th>Capsule</th><th>Plate</th><th>Power-up</th></tr>\n";
    for (const PowerUp& p : kPowerUps) {
        const std::string name = p.file;
        const std::string title = p.title;
        h += "<tr><td>";
        // Kinds without a capsule get a word in place of a picture: "any" for kind 23, the mystery
        // crate, and "at once" for the others, kinds 10 and 14. The condition has to match the one
        // used for cutting, or the page would link to a picture that does not exist.
        if (p.itemX >= 0)
            h += "<img class=\"item\" src=\"item_" + name + ".png\" alt=\"" + title + "\">";
        else
            h += p.kind == 23 ? "<em>any</em>" : "<em>at once</em>";
        h += "</td><td>";
        // Without a plate the cell stays empty but is still opened and closed, so that the text
        // keeps to the third column.
        if (p.plateY >= 0)
            h += "<img class=\"plate\" src=\"plate_" + name + ".png\" alt=\"" + title + "\">";
        // The same word is used twice, as the CSS class that colours the badge and as its label:
        // "bad" gives a red badge reading "bad". A new word would need a class of its own in
        // kStyle.
        h += "</td><td><strong>" + title + "</strong> <span class=\"badge " + p.good + "\">" +
             p.good + "</span><br>" + p.effect + "</td></tr>\n";
    }
    h += "</table>\n</section>\n";

    h += "<section id=\"scoring\">\n<h2>Scoring</h2>\n<table>\n"
         "<tr><td class=\"points\">5</td><td>for every crate you break.</td></tr>\n"
         "<tr><td class=\"points\">100</td><td>for every fruit you catch:";
    // Runs from 1 to 4 to match the names fruit1.png to fruit4.png cut above.
    for (int f = 1; f <= 4; ++f)
        h += " <img class=\"fruit\" src=\"fruit" + std::to_string(f) + ".png\" alt=\"fruit\">";
    h += "</td></tr>\n"
         "<tr><td class=\"points\">bonus</td><td>Each level starts with a bonus of 2 points for "
         "every crate and block on it. It drops by one point about every second, and what is "
         "left is added to your score when you finish the level: be quick!</td></tr>\n"
         "</table>\n<p>The nine best scores enter the high-score table, where you type your "
         "three letters. Every game is recorded, and a game in the table can be watched "
         "again: click its row (marked with a play sign) or press its number. Hold "
         "<kbd>Space</kbd> to watch four times as fast; <kbd>Esc</kbd> goes back to the "
         "table.</p>\n</section>\n";

    h += "<section id=\"editor\">\n<h2>Your own levels</h2>\n"
         "<p>Press <kbd>E</kbd> in the main menu to open the level editor. The left mouse "
         "button paints the crate you chose in the palette below the playfield (drag to paint "
         "a line), the right button takes a crate away, and a power-up chosen in the palette "
         "goes into the crate you click. <kbd>Ctrl</kbd>+<kbd>Z</kbd> and "
         "<kbd>Ctrl</kbd>+<kbd>Y</kbd> undo and redo, the arrow keys move the whole level and "
         "<em>Mirror</em> turns it left to right. <kbd>Space</kbd> plays it at once; "
         "<kbd>Esc</kbd> brings you back.</p>\n"
         "<p><em>Save</em> keeps it in your levels folder as a small text file you can share; "
         "<em>Open</em> lists your levels and copies of the game's; <em>Play my levels</em> "
         "plays all of yours in a row, with a high-score table of their own.</p>\n"
         "</section>\n";

    // Closes the main, body and html elements that the first block of text opened; each section in
    // between closes its own.
    h += "</main>\n<footer>Tazzlewick &mdash; have fun on the islands!</footer>\n"
         "</body>\n</html>\n";

    const fs::path page = dir / "index.html";
    // Binary mode keeps the line ends as plain "\n" on every platform, and an older page is
    // replaced.
    std::ofstream out(page, std::ios::binary | std::ios::trunc);
    out << h;
    // Closing flushes what is still buffered, and a failure then, for instance on a full disk,
    // marks the stream. The one test after it therefore covers opening, writing and closing alike.
    out.close();
    if (!out) return Fail(page.string() + ": cannot write the page");
    return true;
}
