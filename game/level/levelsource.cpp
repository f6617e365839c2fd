/*
 * Converts levels between a line-based text and the binary LevelRecord, with LevelSource as the
 * middle form in both directions. Text runs line by line through Compiler, which checks it and
 * fills a LevelSource, and RecordFromSource then lays the bricks into slots. The way back is
 * SourceFromRecord, which takes only maps laid out as RecordFromSource does it, and then
 * FormatLevelSource. Functions that can fail return false with a message in error and write their
 * result only on success.
 */
#include "game/level/levelsource.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/openfile.h"
#include "game/level/brickcatalog.h"

namespace levelsource {
namespace {

// 260 - 1 = 259 characters, which leaves room for the closing NUL; SetMapName would cut a longer
// name.
constexpr int kNameLimit = kMapNameSize - 1;

// The fixed texts of the two fields the game never reads.
constexpr const char* kBrickSheetName = "planche1.bmp";
constexpr const char* kGrassName = "herbe.bmp";

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The '\r' is dropped at the end only, so that lines ending in "\r\n" read like lines ending
    // in "\n".
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The index returned is the type number used in cells and in every table of kTypeCount entries; -1
// means the character is no brick code.
int TypeOfCode(char code) {
    for (int t = 0; t < bricks::kTypeCount; ++t)
        if (bricks::kTypes[t].code == code) return t;
    return -1;
}

// The whole text must be the number: "12" gives 12, while "12x", "+3", an empty text and a value
// too large for int give nothing. "-1" does parse, so callers check the range themselves.
std::optional<int> ParseInt(std::string_view s) {
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

// The fixed format takes no exponent: in "1e-2" reading stops at the 'e', and the leftover text
// makes it fail. "inf" and "nan" do parse, which is why HeaderLine tests for finite values.
std::optional<float> ParseFloat(std::string_view s) {
    float value = 0;
    auto [end, ec] =
        std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

// Writes the shortest digits that read back as the same float, without an exponent because
// ParseFloat takes none. The longest finite values need about 50 characters, so the buffer holds
// them.
std::string FloatText(float v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::fixed);
    return ec == std::errc() ? std::string(buf, end) : std::string("nan");
}

// A picture or music name must be a bare file name in its folder: no separators,
// no "..", only plain characters, and the extension the game expects.
bool IsPlainFileName(std::string_view name, std::string_view extension) {
    // The name needs at least one character before the extension, so ".bmp" alone is refused. The
    // extension is compared with its case: "a.BMP" fails.
    if (name.size() <= extension.size() || name.size() > size_t(kNameLimit)) return false;
    if (name.substr(name.size() - extension.size()) != extension) return false;
    // Single dots pass the character test below, so two in a row must be caught here.
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

// A piece of the file in quotes, as a message shows it: bytes that are no printable
// text as \xNN, and no more than a few dozen of them, so that a damaged file gives a
// message one can read.
std::string Quoted(std::string_view s) {
    constexpr size_t kShown = 40;
    static const char kHex[] = "0123456789abcdef";
    std::string out = "'";
    for (size_t i = 0; i < s.size() && i < kShown; ++i) {
        // Where char is signed, a byte such as 0xE9 would be negative and index outside kHex; as
        // unsigned it gives "\xe9".
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            out += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        }
    }
    if (s.size() > kShown) out += "...";
    return out + "'";
}

// Used by both Run and ReadLevelSourceFile, so text from memory and text from a file get the same
// message.
std::string TooLarge(const std::string& file) {
    return file + ": larger than a level source may be (" + std::to_string(kMaxSourceBytes) +
           " bytes)";
}

// One grid cell while the text is being read. Type -1 is an empty cell and item -1 a brick without
// a power-up. The two Set flags mark values given by a line for this very cell: they catch a
// second such line, and strengthSet keeps the type's strength from replacing the cell's own.
struct Cell {
    int type = -1;
    int item = -1;
    int strength = 0;
    bool itemSet = false;
    bool strengthSet = false;
};

// A key the text must give. The value stays empty until its line is read, which serves both to
// find a key given twice and, in Finish, a key left out.
struct Header {
    const char* key;
    std::optional<std::string> value;
};

// Reads one text into one LevelSource. Rows, header values and counts pile up in the members and
// are not reset, so each text needs a new object, as ParseLevelSource makes. The error string
// belongs to the caller and must outlive the object.
class Compiler {
  public:
    Compiler(const std::string& fileName, std::string* error) : file_(fileName), error_(error) {}

    bool Run(const std::string& text, LevelSource* source);

  private:
    // The stages only move forward. Changes come last because they refer to cells of a finished
    // grid.
    enum class Stage { Header, Grid, Changes };

    // Returns false so that a caller can report and leave in one statement. The message reads like
    // "my.txt:7: unknown key 'foo'".
    bool Fail(int line, const std::string& message) {
        *error_ = file_ + ":" + std::to_string(line) + ": " + message;
        return false;
    }
    bool HeaderLine(int line, std::string_view s);
    bool GridRow(int line, std::string_view s);
    bool ChangeLine(int line, std::string_view s);
    bool TypeStrengthLine(int line, char code, std::string_view value);
    std::optional<int> ParseStrength(int line, std::string_view value);
    bool Finish(LevelSource* source);

    std::string file_;
    std::string* error_;
    // The order counts: Finish takes the values by index, 0 for the name up to 5 for the speed
    // step.
    std::array<Header, 6> header_{{{"name", {}},
                                   {"island", {}},
                                   {"music", {}},
                                   {"gravity", {}},
                                   {"maxspeed", {}},
                                   {"speedstep", {}}}};
    // Holds only rows that passed all checks of GridRow, so its size is the number of rows a
    // change may refer to.
    std::vector<std::array<Cell, kGridColumns>> rows_;
    // "strength h = 12" gives every 'h' of this level 12 hits, unless a cell says otherwise.
    std::array<std::optional<int>, bricks::kTypeCount> typeStrength_{};
    int brickCount_ = 0;
    // Line of "grid:", where Finish reports faults that belong to the level as a whole and to no
    // single line.
    int gridLine_ = 0;
};

// Cuts the text into lines and hands each to the reader of the current stage. The first fault ends
// the run, so error holds one message.
bool Compiler::Run(const std::string& text, LevelSource* source) {
    if (text.size() > kMaxSourceBytes) {
        *error_ = TooLarge(file_);
        return false;
    }
    Stage stage = Stage::Header;
    int line = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its '\n'. Left at npos, end + 1 would wrap to 0 and the text
        // would be read from the start again.
        if (end == std::string::npos) end = text.size();
        const std::string_view raw = std::string_view(text).substr(pos, end - pos);
        pos = end + 1;
        ++line;
        // Comments and blank lines count towards this limit too.
        if (line > kMaxSourceLines)
            return Fail(line, "more than " + std::to_string(kMaxSourceLines) + " lines");
        // Measured before trimming, so blanks at the ends and a '\r' count as well.
        if (raw.size() > kMaxLineLength)
            return Fail(
                line, "the line is longer than " + std::to_string(kMaxLineLength) + " characters");
        const std::string_view s = Trim(raw);
        // Stands before the comment test, so a NUL is refused even inside a comment.
        if (s.find('\0') != std::string_view::npos) return Fail(line, "the line holds a NUL byte");
        // Comments are skipped in every stage and, unlike a blank line, do not end the grid. The
        // '#' must be the first character after any blanks; further along it is part of the line's
        // content.
        if (!s.empty() && s.front() == '#') continue;

        if (stage == Stage::Header) {
            if (s.empty()) continue;
            if (s == "grid:") {
                stage = Stage::Grid;
                gridLine_ = line;
                continue;
            }
            if (!HeaderLine(line, s)) return false;
            continue;
        }
        if (stage == Stage::Grid) {
            // A blank line or the first change ends the grid.
            if (s.empty()) {
                // A blank line right after "grid:" also ends the grid; with no rows read, the
                // level then fails, at the latest in Finish.
                stage = Stage::Changes;
                continue;
            }
            // The blank after the word tells a change from a row, since a row cannot contain
            // blanks.
            if (s.starts_with("item ") || s.starts_with("strength ")) {
                // No continue here: this line is itself the first change and must reach ChangeLine
                // below.
                stage = Stage::Changes;
            } else {
                if (!GridRow(line, s)) return false;
                continue;
            }
        }
        if (s.empty()) continue;
        if (!ChangeLine(line, s)) return false;
    }
    if (stage == Stage::Header) return Fail(line == 0 ? 1 : line, "no 'grid:' line");
    return Finish(source);
}

// Stores the value as text and checks it at once, while its line number is known for the message.
bool Compiler::HeaderLine(int line, std::string_view s) {
    // The first '=' splits the line, so a value may hold more of them: "name = a = b" names the
    // level "a = b".
    const size_t eq = s.find('=');
    if (eq == std::string_view::npos) return Fail(line, "expected 'key = value' or 'grid:'");
    const std::string_view key = Trim(s.substr(0, eq));
    const std::string_view value = Trim(s.substr(eq + 1));
    for (Header& h : header_) {
        if (key != h.key) continue;
        if (h.value) return Fail(line, "'" + std::string(key) + "' given twice");
        if (value.empty()) return Fail(line, "'" + std::string(key) + "' has no value");
        h.value = std::string(value);
        const std::string k(key);
        if (k == "island" && !IsPlainFileName(value, ".bmp"))
            return Fail(line, "island must be a file name ending in .bmp, without a folder");
        if (k == "music" && !IsPlainFileName(value, ".ogg"))
            return Fail(line, "music must be a file name ending in .ogg, without a folder");
        if (k == "gravity" || k == "maxspeed" || k == "speedstep") {
            // Parsed here only for the checks; Finish converts the stored text again.
            const std::optional<float> v = ParseFloat(value);
            if (!v || !std::isfinite(*v))
                return Fail(line, k + " is not a number: " + Quoted(value));
            // Loose bounds of a level that still plays: the ball falls back, the bat
            // bounce (which starts at 1.5) can speed it up, and each bounce adds speed.
            if (k == "gravity" && !(*v > 0 && *v <= 0.5f))
                return Fail(line, "gravity must be above 0 and at most 0.5");
            // Both ends are allowed here, while gravity and speedstep must be strictly above 0.
            if (k == "maxspeed" && !(*v >= 1.5f && *v <= 20))
                return Fail(line, "maxspeed must be from 1.5 to 20");
            if (k == "speedstep" && !(*v > 0 && *v <= 3))
                return Fail(line, "speedstep must be above 0 and at most 3");
        }
        return true;
    }
    return Fail(line, "unknown key " + Quoted(key));
}

// Fills a row of its own and adds it to rows_ only once the codes, the width and the brick total
// have passed.
bool Compiler::GridRow(int line, std::string_view s) {
    if (int(rows_.size()) == kGridRows)
        return Fail(line, "the grid has more than " + std::to_string(kGridRows) + " rows");
    std::array<Cell, kGridColumns> row{};
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') continue;
        const int type = TypeOfCode(c);
        // Codes are tested before the width, so a stray character past the last column is named
        // itself instead of giving a message about the row's length.
        if (type < 0) {
            if (c == ' ' || c == '\t') return Fail(line, "blank inside a grid row");
            // Such a byte may be a control character or part of a multi-byte character, so the
            // message gives its number.
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                return Fail(line, "unknown brick code (byte " +
                                      std::to_string(static_cast<unsigned char>(c)) + ")");
            return Fail(line, std::string("unknown brick code '") + c + "'");
        }
        // Keeps row[i] inside the array. The row is then longer than kGridColumns, so the width
        // check after the loop refuses it.
        if (i >= size_t(kGridColumns)) break;
        row[i].type = type;
        // The catalogue's strength is the starting value; a type line or a cell line may replace
        // it later.
        row[i].strength = bricks::kTypes[type].strength;
        ++brickCount_;
    }
    if (s.size() != size_t(kGridColumns))
        return Fail(line, "a grid row has " + std::to_string(kGridColumns) + " cells, this one " +
                              std::to_string(s.size()));
    // The record has kBrickCount slots, and RecordFromSource would leave out any bricks beyond
    // them.
    if (brickCount_ > kBrickCount)
        return Fail(line, "more than " + std::to_string(kBrickCount) + " bricks");
    rows_.push_back(row);
    return true;
}

// Handles "item C,R = kind", "strength C,R = hits" and "strength CODE = hits". Cells count from 1,
// column first.
bool Compiler::ChangeLine(int line, std::string_view s) {
    const bool isItem = s.starts_with("item ");
    if (!isItem && !s.starts_with("strength "))
        return Fail(line, "expected 'item C,R = kind' or 'strength C,R = hits'");
    const std::string what = isItem ? "item" : "strength";
    // Removes the word and the blank after it: "item 3,2 = 4" becomes "3,2 = 4".
    s.remove_prefix(what.size() + 1);
    const size_t eq = s.find('=');
    if (eq == std::string_view::npos) return Fail(line, "expected '=' after the cell");
    const std::string_view cellText = Trim(s.substr(0, eq));
    const std::string_view value = Trim(s.substr(eq + 1));
    // A single brick code means the whole type. It cannot be mistaken for a cell, which needs a
    // comma and so at least three characters.
    if (!isItem && cellText.size() == 1 && TypeOfCode(cellText[0]) >= 0)
        return TypeStrengthLine(line, cellText[0], value);
    const size_t comma = cellText.find(',');
    // Without a comma both stay empty, so one message covers a missing comma and a bad number.
    std::optional<int> column, row;
    if (comma != std::string_view::npos) {
        column = ParseInt(Trim(cellText.substr(0, comma)));
        row = ParseInt(Trim(cellText.substr(comma + 1)));
    }
    if (!column || !row)
        return Fail(line, "expected a cell as column,row, not " + Quoted(cellText));
    const std::string cellName = std::to_string(*column) + "," + std::to_string(*row);
    // The row is checked against the rows actually given, not against kGridRows, because it
    // indexes rows_ next. Cell 1,1 is rows_[0][0].
    if (*column < 1 || *column > kGridColumns || *row < 1 || *row > int(rows_.size()))
        return Fail(line, "cell " + cellName + " is outside the grid");
    Cell& cell = rows_[*row - 1][*column - 1];
    if (cell.type < 0) return Fail(line, "no brick at cell " + cellName);
    if (isItem) {
        if (cell.itemSet) return Fail(line, "item of cell " + cellName + " given twice");
        // Names and plain numbers are both taken. Kind 0 is a value of its own and differs from
        // the -1 of a brick without an item line.
        const int kind = PowerUpKindFromName(std::string(value));
        if (kind < 0) return Fail(line, "unknown power-up " + Quoted(value));
        cell.item = kind;
        cell.itemSet = true;
    } else {
        if (cell.strengthSet) return Fail(line, "strength of cell " + cellName + " given twice");
        const std::optional<int> hits = ParseStrength(line, value);
        // ParseStrength has already written the message; another Fail would replace it.
        if (!hits) return false;
        cell.strength = *hits;
        cell.strengthSet = true;
    }
    return true;
}

// Reports a bad value itself, so an empty result means that error is already set.
std::optional<int> Compiler::ParseStrength(int line, std::string_view value) {
    const std::optional<int> hits = ParseInt(value);
    if (!hits || *hits < 0 || *hits > kMaxStrength) {
        Fail(line, "strength must be a whole number from 0 to " + std::to_string(kMaxStrength));
        return std::nullopt;
    }
    return hits;
}

// Only notes the strength; Finish hands it to the cells. So the order of the lines does not
// matter: with "strength h = 12" and "strength 3,1 = 5", an 'h' at 3,1 gets 5 and the others 12,
// whichever line comes first.
bool Compiler::TypeStrengthLine(int line, char code, std::string_view value) {
    const int type = TypeOfCode(code);
    const std::string name = std::string("'") + code + "'";
    if (typeStrength_[type]) return Fail(line, "strength of " + name + " given twice");
    bool used = false;
    // The search relies on the grid being complete, which holds because changes are read only
    // after the last row.
    for (const auto& row : rows_)
        for (const Cell& c : row) used = used || c.type == type;
    if (!used) return Fail(line, "no " + name + " brick in the grid");
    const std::optional<int> hits = ParseStrength(line, value);
    if (!hits) return false;
    typeStrength_[type] = *hits;
    return true;
}

// Makes the checks that need the whole text, settles each brick's strength and fills source as the
// last step, so a failed run leaves it unchanged.
bool Compiler::Finish(LevelSource* source) {
    for (const Header& h : header_)
        if (!h.value) return Fail(gridLine_, std::string("missing '") + h.key + " = ...'");
    if (brickCount_ == 0) return Fail(gridLine_, "the grid holds no brick");
    LevelSource out;
    bool finishable = false;
    for (auto& row : rows_) {
        SourceRow& outRow = out.rows.emplace_back();
        for (int c = 0; c < kGridColumns; ++c) {
            Cell& cell = row[c];
            if (cell.type < 0) continue;
            // The cell's own line wins, then the type's line, then the catalogue's value already
            // in the cell.
            if (!cell.strengthSet && typeStrength_[cell.type])
                cell.strength = *typeStrength_[cell.type];
            // One brick below 100 is enough; a brick of exactly 100 does not count. The test must
            // follow the type's strength, which can move a brick to either side of the limit.
            if (cell.strength < 100) finishable = true;
            outRow[c] = {cell.type, cell.item, cell.strength};
        }
    }
    if (!finishable)
        return Fail(gridLine_, "no brick of strength below 100: the level would end at once");
    out.name = *header_[0].value;
    out.island = *header_[1].value;
    out.music = *header_[2].value;
    // HeaderLine ended the run for any text that does not parse, so these three conversions have a
    // value.
    out.gravity = *ParseFloat(*header_[3].value);
    out.maxBallSpeed = *ParseFloat(*header_[4].value);
    out.ballSpeedStep = *ParseFloat(*header_[5].value);
    *source = std::move(out);
    return true;
}

// The brick type whose sheet rectangle the brick shows; -1 for none.
int TypeOfBrick(const Brick& b) {
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        // All four edges must match what RecordFromSource writes for the type; a rectangle shifted
        // by one pixel is no type.
        if (b.sheetLeft == bricks::CellLeft(t) && b.sheetTop == bricks::CellTop(t) &&
            b.sheetRight == bricks::CellLeft(t) + bricks::kCellWidth &&
            b.sheetBottom == bricks::CellTop(t) + bricks::kCellHeight)
            return t;
    }
    return -1;
}

}  // namespace

// Tries the names first, with their case, then "nothing", then a whole number from 0 to kLastKind.
// "-1" is refused, so no item line can stand for a brick without a power-up.
int PowerUpKindFromName(const std::string& name) {
    for (const PowerUpName& k : kPowerUpNames)
        if (name == k.name) return k.kind;
    if (name == "nothing") return 0;
    const std::optional<int> n = ParseInt(name);
    if (n && *n >= 0 && *n <= kLastKind) return *n;
    return -1;
}

// A kind without a name becomes its number, which PowerUpKindFromName reads back if it lies within
// 0 to kLastKind.
std::string PowerUpKindName(int kind) {
    for (const PowerUpName& k : kPowerUpNames)
        if (kind == k.kind) return k.name;
    return std::to_string(kind);
}

bool ParseLevelSource(const std::string& text, const std::string& fileName, LevelSource* source,
                      std::string* error) {
    return Compiler(fileName, error).Run(text, source);
}

LevelRecord RecordFromSource(const LevelSource& source) {
    LevelRecord out;
    // Slots that get no brick stay zero, and SourceFromRecord takes present == 0 as an empty slot.
    std::memset(&out, 0, sizeof(out));
    out.gravity = source.gravity;
    out.maxBallSpeed = source.maxBallSpeed;
    out.ballSpeedStep = source.ballSpeedStep;
    SetMapName(out.islandName, source.island);
    SetMapName(out.brickSheetName, kBrickSheetName);
    SetMapName(out.musicName, source.music);
    SetMapName(out.grassName, kGrassName);
    // Bricks take slots in reading order without gaps, since empty cells use none. Bricks at 2,1
    // and 1,3 go to slots 0 and 1. SourceFromRecord depends on this order.
    int slot = 0;
    for (size_t r = 0; r < source.rows.size(); ++r) {
        for (int c = 0; c < kGridColumns && slot < kBrickCount; ++c) {
            const SourceCell& cell = source.rows[r][c];
            // The source may come from elsewhere than Compiler, so a type outside the catalogue is
            // treated as an empty cell.
            if (cell.type < 0 || cell.type >= bricks::kTypeCount) continue;
            Brick& b = out.bricks[slot++];
            b.sheetLeft = int16_t(bricks::CellLeft(cell.type));
            // On the sheet the right and bottom edges lie one past the last pixel, unlike the
            // inclusive box on the playfield below.
            b.sheetRight = int16_t(b.sheetLeft + bricks::kCellWidth);
            b.sheetTop = int16_t(bricks::CellTop(cell.type));
            b.sheetBottom = int16_t(b.sheetTop + bricks::kCellHeight);
            b.x = float(kGridLeft + c * bricks::kCellWidth);
            b.y = float(kGridTop + int(r) * bricks::kCellHeight);
            // Collision boxes are inclusive, so neighbours touch without overlapping.
            b.right = b.x + bricks::kCellWidth - 1;
            b.bottom = b.y + bricks::kCellHeight - 1;
            b.alive = 1;
            b.present = 1;
            b.halfWidth = bricks::kCellWidth / 2.0f;
            b.halfHeight = bricks::kCellHeight / 2.0f;
            b.item = int16_t(cell.item);
            b.strength = int16_t(cell.strength);
        }
    }
    return out;
}

bool CompileLevelSource(const std::string& text, const std::string& fileName, LevelRecord* record,
                        std::string* error) {
    LevelSource source;
    if (!ParseLevelSource(text, fileName, &source, error)) return false;
    *record = RecordFromSource(source);
    return true;
}

// Undoes RecordFromSource and refuses a brick layout that the text could not express, naming the
// first slot that does not fit. The level's name is a parameter because the record has no field
// for it.
bool SourceFromRecord(const LevelRecord& record, const std::string& levelName, LevelSource* source,
                      std::string* error) {
    auto fail = [&](const std::string& message) {
        *error = message;
        return false;
    };
    LevelSource out;
    out.name = levelName;
    out.island = MapName(record.islandName);
    out.music = MapName(record.musicName);
    if (!IsPlainFileName(out.island, ".bmp"))
        return fail("the island name is not a plain .bmp file name: " + Quoted(out.island));
    if (!IsPlainFileName(out.music, ".ogg"))
        return fail("the music name is not a plain .ogg file name: " + Quoted(out.music));
    const float physics[3] = {record.gravity, record.maxBallSpeed, record.ballSpeedStep};
    for (float v : physics)
        if (!std::isfinite(v)) return fail("a physics value is not a number");
    out.gravity = record.gravity;
    out.maxBallSpeed = record.maxBallSpeed;
    out.ballSpeedStep = record.ballSpeedStep;

    // The compiler fills slots in reading order, so a printable map has its bricks
    // in slots 0..n-1 at strictly increasing grid cells.
    int lastCell = -1;
    // Set at the first empty slot. A brick after it would move to a lower slot once the text is
    // compiled again, so the map is refused.
    bool ended = false;
    for (int i = 0; i < kBrickCount; ++i) {
        const Brick& b = record.bricks[i];
        const std::string slot = "slot " + std::to_string(i) + ": ";
        if (!b.present) {
            ended = true;
            continue;
        }
        if (ended) return fail(slot + "a brick after an empty slot");
        const int type = TypeOfBrick(b);
        if (type < 0) return fail(slot + "its picture rectangle is no brick type");
        // Turns pixels back into cell numbers. A brick half a cell to the right of column 2 gives
        // 2.5, which the floor test refuses.
        const float fc = (b.x - kGridLeft) / bricks::kCellWidth;
        const float fr = (b.y - kGridTop) / bricks::kCellHeight;
        // Written as a negated range test so that a NaN position, for which every comparison is
        // false, is refused as well.
        if (!(fc >= 0 && fc < kGridColumns && fr >= 0 && fr < kGridRows) || fc != std::floor(fc) ||
            fr != std::floor(fr))
            return fail(slot + "the brick is not on a grid cell");
        const int c = int(fc), r = int(fr);
        // Exact float comparison is meant here: RecordFromSource computes the box with the same
        // expressions.
        if (b.right != b.x + bricks::kCellWidth - 1 || b.bottom != b.y + bricks::kCellHeight - 1 ||
            b.halfWidth != bricks::kCellWidth / 2.0f || b.halfHeight != bricks::kCellHeight / 2.0f)
            return fail(slot + "the brick's box is not a grid cell's");
        if (b.alive != 1 || b.present != 1) return fail(slot + "alive and present are not both 1");
        // Cells are numbered row by row. An equal number means two bricks on one cell, a smaller
        // one a brick out of order; starting at -1 lets the first brick sit in cell 0.
        if (r * kGridColumns + c <= lastCell)
            return fail(slot + "the bricks are not in reading order");
        lastCell = r * kGridColumns + c;
        if (b.item < -1 || b.item > kLastKind)
            return fail(slot + "power-up kind " + std::to_string(b.item) + " is out of range");
        if (b.strength < 0 || b.strength > kMaxStrength)
            return fail(slot + "strength " + std::to_string(b.strength) + " is out of range");
        while (int(out.rows.size()) <= r) out.rows.emplace_back();
        // Rows without bricks above this one were added just before as empty rows, so r is a valid
        // index.
        out.rows[r][c] = {type, b.item, b.strength};
    }
    if (out.rows.empty()) return fail("the map holds no brick");
    *source = std::move(out);
    return true;
}

// Writes the text in the order Run reads it: header, grid, then only those changes that differ
// from what the reader would assume anyway.
std::string FormatLevelSource(const LevelSource& source) {
    std::string name(Trim(source.name));
    // A line break inside the name would start a new line that the reader takes for another header
    // entry.
    if (name.empty() || name.find_first_of("\r\n") != std::string::npos) name = "untitled";

    // A type whose bricks all share one strength other than the catalogue's gets a
    // "strength CODE = N" line; the others get a line per differing cell.
    std::array<int, bricks::kTypeCount> shared;
    // -1 marks a type of which no brick has been seen yet.
    shared.fill(-1);
    std::array<bool, bricks::kTypeCount> mixed{};
    size_t lastRow = 0;
    for (size_t r = 0; r < source.rows.size(); ++r) {
        for (const SourceCell& cell : source.rows[r]) {
            if (cell.type < 0 || cell.type >= bricks::kTypeCount) continue;
            // Ends up as the last row holding a brick, so empty rows below it are not written
            // while empty rows between bricks are.
            lastRow = r + 1;
            if (shared[cell.type] == -1) shared[cell.type] = cell.strength;
            if (shared[cell.type] != cell.strength) mixed[cell.type] = true;
        }
    }
    // The strength a reader gives each type without a cell line. It must be settled for all types
    // before the grid loop compares cells with it. If the catalogue says 1 and every 'h' has 12,
    // one type line does; if a single 'h' has 5, each 'h' that is not 1 gets its own line.
    std::array<int, bricks::kTypeCount> levelStrength;
    std::ostringstream changes;
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        levelStrength[t] = bricks::kTypes[t].strength;
        // A type missing from the grid still has -1 and gets no line, which TypeStrengthLine would
        // refuse.
        if (shared[t] >= 0 && shared[t] <= kMaxStrength && !mixed[t] &&
            shared[t] != levelStrength[t]) {
            levelStrength[t] = shared[t];
            changes << "strength " << bricks::kTypes[t].code << " = " << shared[t] << "\n";
        }
    }

    std::ostringstream grid;
    for (size_t r = 0; r < lastRow; ++r) {
        for (int c = 0; c < kGridColumns; ++c) {
            const SourceCell& cell = source.rows[r][c];
            // The same test as in the counting loop above, so a type outside the catalogue is
            // written as an empty cell.
            const bool brick = cell.type >= 0 && cell.type < bricks::kTypeCount;
            grid << (brick ? bricks::kTypes[cell.type].code : '.');
            if (!brick) continue;
            const std::string at = std::to_string(c + 1) + "," + std::to_string(r + 1);
            // Kind 0 is written too, because leaving the line out would read back as -1.
            if (cell.item != -1)
                changes << "item " << at << " = " << PowerUpKindName(cell.item) << "\n";
            if (cell.strength != levelStrength[cell.type])
                changes << "strength " << at << " = " << cell.strength << "\n";
        }
        grid << "\n";
    }

    std::ostringstream out;
    out << "name = " << name << "\n"
        << "island = " << source.island << "\n"
        << "music = " << source.music << "\n"
        << "gravity = " << FloatText(source.gravity) << "\n"
        << "maxspeed = " << FloatText(source.maxBallSpeed) << "\n"
        << "speedstep = " << FloatText(source.ballSpeedStep) << "\n"
        << "\ngrid:\n"
        << grid.str();
    const std::string changed = changes.str();
    // The blank line ends the grid for the reader, and it is left out when no changes follow.
    if (!changed.empty()) out << "\n" << changed;
    return out.str();
}

bool PrintLevelSource(const LevelRecord& record, const std::string& levelName, std::string* text,
                      std::string* error) {
    LevelSource source;
    if (!SourceFromRecord(record, levelName, &source, error)) return false;
    *text = FormatLevelSource(source);
    return true;
}

// Reads the raw bytes only; the content is judged later by Run. An empty file succeeds with an
// empty text.
bool ReadLevelSourceFile(const std::string& path, std::string* text, std::string* error) {
    // A pipe or a device in the player's folder is refused at once instead of holding
    // the game.
    int reason = 0;
    std::FILE* file = OpenFileToRead(path.c_str(), &reason);
    if (file == nullptr) {
        *error =
            path + (reason == kNotARegularFile ? ": not a regular file" : ": cannot open the file");
        return false;
    }
    // One byte more than the limit tells a file too large, or one that grew meanwhile.
    std::string bytes(kMaxSourceBytes + 1, '\0');
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
    // Must be asked before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        *error = path + ": cannot read the file";
        return false;
    }
    if (got > kMaxSourceBytes) {
        *error = TooLarge(path);
        return false;
    }
    // Cuts the buffer to what was read; the zero bytes left over would otherwise be refused as
    // NULs in a line.
    bytes.resize(got);
    *text = std::move(bytes);
    return true;
}

}  // namespace levelsource
