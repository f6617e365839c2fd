// The editor's model: painting, erasing, lines, items, mirror, shift, the header's
// steps and the history of changes.
#include "game/editor/editmodel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using editor::EditModel;

int TypeOf(char code) {
    for (int t = 0; t < bricks::kTypeCount; ++t) {
        if (bricks::kTypes[t].code == code) return t;
    }
    return -1;
}

// The grid as rows of brick codes, '.' for empty; rows missing at the end are empty.
std::vector<std::string> Grid(const EditModel& model) {
    std::vector<std::string> rows;
    for (int r = 0; r < editor::kRows; ++r) {
        std::string row;
        for (int c = 0; c < editor::kColumns; ++c) {
            const int type = model.Cell(c, r).type;
            row += type < 0 ? '.' : bricks::kTypes[type].code;
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Full(std::vector<std::string> rows) {
    rows.resize(editor::kRows, std::string(editor::kColumns, '.'));
    return rows;
}

// A model holding the level of these rows, every brick of its catalogue strength.
EditModel ModelOf(const std::vector<std::string>& rows) {
    levelsource::LevelSource level = editor::NewLevel();
    for (size_t r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < editor::kColumns; ++c) {
            const int type = TypeOf(rows[r][c]);
            if (type >= 0) level.rows[r][c] = {type, -1, bricks::kTypes[type].strength};
        }
    }
    EditModel model;
    model.Load(level);
    return model;
}

struct EditCase {
    const char* what;
    std::vector<std::string> before;
    std::function<bool(EditModel&)> edit;
    bool changed;
    std::vector<std::string> after;  // missing rows are empty
};

TEST(EditModel, EditsTheGrid) {
    const int r = TypeOf('r');
    const int d = TypeOf('d');
    const EditCase cases[] = {
        {"paint an empty cell",
         {},
         [&](EditModel& m) { return m.Paint(2, 1, r); },
         true,
         {"...............", "..r............"}},
        {"paint the same crate again",
         {"r.............."},
         [&](EditModel& m) { return m.Paint(0, 0, r); },
         false,
         {"r.............."}},
        {"paint over another crate",
         {"r.............."},
         [&](EditModel& m) { return m.Paint(0, 0, d); },
         true,
         {"d.............."}},
        {"paint off the grid", {}, [&](EditModel& m) { return m.Paint(15, 0, r); }, false, {}},
        {"paint below the grid", {}, [&](EditModel& m) { return m.Paint(0, 18, r); }, false, {}},
        {"paint no type",
         {},
         [&](EditModel& m) { return m.Paint(0, 0, bricks::kTypeCount); },
         false,
         {}},
        {"erase a crate",
         {"rd............."},
         [](EditModel& m) { return m.Erase(1, 0); },
         true,
         {"r.............."}},
        {"erase an empty cell",
         {"r.............."},
         [](EditModel& m) { return m.Erase(1, 0); },
         false,
         {"r.............."}},
        {"a line along a row",
         {},
         [&](EditModel& m) { return m.PaintLine(1, 0, 5, 0, r); },
         true,
         {".rrrrr........."}},
        {"a line backwards",
         {},
         [&](EditModel& m) { return m.PaintLine(5, 0, 1, 0, r); },
         true,
         {".rrrrr........."}},
        {"a line down a column",
         {},
         [&](EditModel& m) { return m.PaintLine(0, 0, 0, 2, d); },
         true,
         {"d..............", "d..............", "d.............."}},
        {"a diagonal",
         {},
         [&](EditModel& m) { return m.PaintLine(0, 0, 3, 3, r); },
         true,
         {"r..............", ".r.............", "..r............", "...r..........."}},
        {"a steep line has no gaps",
         {},
         [&](EditModel& m) { return m.PaintLine(0, 0, 1, 3, r); },
         true,
         {"r..............", "r..............", ".r.............", ".r............."}},
        // Where the line runs exactly between two cells, the stroke steps diagonally at
        // once: from (0, 0) to (2, 1) it crosses column 1 at half a row.
        {"a shallow line through a tie",
         {},
         [&](EditModel& m) { return m.PaintLine(0, 0, 2, 1, r); },
         true,
         {"r..............", ".rr............"}},
        {"the same line dragged back",
         {},
         [&](EditModel& m) { return m.PaintLine(2, 1, 0, 0, r); },
         true,
         {"rr.............", "..r............"}},
        {"a steep line through a tie",
         {},
         [&](EditModel& m) { return m.PaintLine(0, 0, 1, 2, r); },
         true,
         {"r..............", ".r.............", ".r............."}},
        {"a line of one cell",
         {},
         [&](EditModel& m) { return m.PaintLine(4, 2, 4, 2, r); },
         true,
         {"...............", "...............", "....r.........."}},
        {"an erasing line",
         {"rrrrrrrrrrrrrrr"},
         [](EditModel& m) { return m.PaintLine(13, 0, 2, 0, -1); },
         true,
         {"rr............r"}},
        {"a line ending off the grid",
         {},
         [&](EditModel& m) { return m.PaintLine(0, 0, 20, 0, r); },
         false,
         {}},
        {"mirror",
         {"rd.............", "..............X"},
         [](EditModel& m) { return m.Mirror(); },
         true,
         {".............dr", "X.............."}},
        {"mirror of a symmetric level",
         {"r.............r"},
         [](EditModel& m) { return m.Mirror(); },
         false,
         {"r.............r"}},
        {"shift right",
         {"rd.............", ".X............."},
         [](EditModel& m) { return m.Shift(1, 0); },
         true,
         {".rd............", "..X............"}},
        {"shift down",
         {"rd............."},
         [](EditModel& m) { return m.Shift(0, 1); },
         true,
         {"...............", "rd............."}},
        {"shift up",
         {"...............", "rd............."},
         [](EditModel& m) { return m.Shift(0, -1); },
         true,
         {"rd............."}},
        {"shift left off the edge",
         {"rd............."},
         [](EditModel& m) { return m.Shift(-1, 0); },
         false,
         {"rd............."}},
        {"shift right off the edge",
         {"..............r"},
         [](EditModel& m) { return m.Shift(1, 0); },
         false,
         {"..............r"}},
        {"shift down off the bottom", std::vector<std::string>(18, "r.............."),
         [](EditModel& m) { return m.Shift(0, 1); }, false,
         std::vector<std::string>(18, "r..............")},
        {"shift of an empty grid", {}, [](EditModel& m) { return m.Shift(1, 0); }, false, {}},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        EditModel model = ModelOf(c.before);
        EXPECT_EQ(c.edit(model), c.changed);
        EXPECT_EQ(Grid(model), Full(c.after));
        // A change is one step of the history; no change, no step.
        EXPECT_EQ(model.CanUndo(), c.changed);
        EXPECT_EQ(model.IsModified(), c.changed);
    }
}

// Items go into crates only, stay with their crate when it is painted over, moved or
// mirrored, and go with it when it is erased.
TEST(EditModel, ItemsAndStrengthsTravelWithTheirCrate) {
    EditModel model = ModelOf({"rd.............", "..............."});
    EXPECT_FALSE(model.PutItem(5, 0, 15));  // no crate there
    EXPECT_TRUE(model.PutItem(0, 0, 15));
    EXPECT_FALSE(model.PutItem(0, 0, 15));  // already holds it
    EXPECT_FALSE(model.PutItem(1, 0, 24));  // no such kind
    EXPECT_TRUE(model.Paint(0, 0, TypeOf('c')));
    EXPECT_EQ(model.Cell(0, 0).item, 15);
    EXPECT_EQ(model.Cell(0, 0).strength, 4);  // the banded crate's hits
    EXPECT_TRUE(model.Mirror());
    EXPECT_EQ(model.Cell(14, 0).item, 15);
    EXPECT_TRUE(model.Shift(0, 1));
    EXPECT_EQ(model.Cell(14, 1).item, 15);
    EXPECT_EQ(model.Cell(14, 1).strength, 4);
    EXPECT_TRUE(model.PutItem(14, 1, -1));
    EXPECT_EQ(model.Cell(14, 1).item, -1);
    EXPECT_TRUE(model.PutItem(14, 1, 3));
    EXPECT_TRUE(model.Erase(14, 1));
    EXPECT_TRUE(model.Paint(14, 1, TypeOf('r')));
    EXPECT_EQ(model.Cell(14, 1).item, -1);  // a new crate holds nothing
}

// A crate painted into a level gets the strength its type has there: the one its
// bricks share, else the catalogue's.
TEST(EditModel, NewCratesTakeTheLevelsStrengthOfTheirType) {
    levelsource::LevelSource level = editor::NewLevel();
    const int h = TypeOf('h');
    const int u = TypeOf('u');
    level.rows[0][0] = {h, -1, 12};
    level.rows[0][1] = {h, -1, 12};
    level.rows[1][0] = {u, -1, 5};
    level.rows[1][1] = {u, -1, 7};
    EditModel model;
    model.Load(level);
    EXPECT_TRUE(model.Paint(5, 5, h));
    EXPECT_EQ(model.Cell(5, 5).strength, 12);
    EXPECT_TRUE(model.Paint(6, 5, u));
    EXPECT_EQ(model.Cell(6, 5).strength, 2);
    EXPECT_TRUE(model.Paint(7, 5, TypeOf('X')));
    EXPECT_EQ(model.Cell(7, 5).strength, 999);
}

TEST(EditModel, UndoAndRedoEveryChange) {
    const int r = TypeOf('r');
    EditModel model = ModelOf({});
    EXPECT_FALSE(model.Undo());
    EXPECT_FALSE(model.Redo());
    ASSERT_TRUE(model.Paint(0, 0, r));
    ASSERT_TRUE(model.Paint(1, 0, r));
    ASSERT_TRUE(model.SetName("Cove"));
    ASSERT_TRUE(model.StepIsland(+1));
    ASSERT_TRUE(model.Mirror());
    EXPECT_EQ(Grid(model), Full({".............rr"}));

    ASSERT_TRUE(model.Undo());  // the mirror
    EXPECT_EQ(Grid(model), Full({"rr............."}));
    ASSERT_TRUE(model.Undo());  // the island
    EXPECT_EQ(model.Level().island, "island1.bmp");
    ASSERT_TRUE(model.Undo());  // the name
    EXPECT_EQ(model.Level().name, "My level");
    ASSERT_TRUE(model.Redo());
    EXPECT_EQ(model.Level().name, "Cove");
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(Grid(model), Full({}));
    EXPECT_FALSE(model.IsModified());
    EXPECT_FALSE(model.Undo());

    // Redo goes all the way forward again, and a new change drops what was undone.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(model.Redo()) << i;
    EXPECT_FALSE(model.Redo());
    EXPECT_EQ(Grid(model), Full({".............rr"}));
    ASSERT_TRUE(model.Undo());
    ASSERT_TRUE(model.Erase(0, 0));
    EXPECT_FALSE(model.CanRedo());
    EXPECT_EQ(Grid(model), Full({".r............."}));
}

// A drag is one step, however many cells it paints; a drag that paints nothing is none.
TEST(EditModel, AStrokeIsOneStep) {
    const int r = TypeOf('r');
    EditModel model = ModelOf({"r.............."});
    model.BeginStroke();
    EXPECT_FALSE(model.Paint(0, 0, r));
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(model.PaintLine(0, 0, 3, 0, r));
    EXPECT_TRUE(model.PaintLine(3, 0, 3, 2, r));
    EXPECT_TRUE(model.PutItem(3, 2, 3));
    model.EndStroke();
    EXPECT_TRUE(model.Paint(9, 9, r));
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(Grid(model), Full({"rrrr...........", "...r...........", "...r..........."}));
    ASSERT_TRUE(model.Undo());
    EXPECT_EQ(Grid(model), Full({"r.............."}));
    EXPECT_FALSE(model.CanUndo());
    EXPECT_TRUE(model.Redo());
    EXPECT_EQ(model.Cell(3, 2).item, 3);
}

TEST(EditModel, KeepsAtMostItsHistoryLimit) {
    EditModel model = ModelOf({});
    const int r = TypeOf('r');
    const int b = TypeOf('b');
    for (size_t i = 0; i < EditModel::kHistoryLimit + 10; ++i) {
        ASSERT_TRUE(model.Paint(0, 0, i % 2 == 0 ? r : b));
    }
    size_t steps = 0;
    while (model.Undo()) ++steps;
    EXPECT_EQ(steps, EditModel::kHistoryLimit);
    // The oldest steps went: the first crates painted cannot be taken back.
    EXPECT_GE(model.Cell(0, 0).type, 0);
}

TEST(EditModel, SavingMarksTheLevelUnmodified) {
    EditModel model = ModelOf({});
    ASSERT_TRUE(model.Paint(0, 0, TypeOf('r')));
    EXPECT_TRUE(model.IsModified());
    model.MarkSaved();
    EXPECT_FALSE(model.IsModified());
    ASSERT_TRUE(model.Undo());
    EXPECT_TRUE(model.IsModified());
    ASSERT_TRUE(model.Redo());
    EXPECT_FALSE(model.IsModified());
}

TEST(EditModel, HeaderArrowsStepThroughTheirChoices) {
    const struct {
        const char* what;
        float value;
        editor::PhysicsRange range;
        int direction;
        float next;
    } steps[] = {
        {"gravity up", 0.03f, editor::kGravityRange, +1, 0.035f},
        {"gravity down", 0.03f, editor::kGravityRange, -1, 0.025f},
        {"gravity off the step, up", 0.033f, editor::kGravityRange, +1, 0.035f},
        {"gravity off the step, down", 0.033f, editor::kGravityRange, -1, 0.03f},
        {"gravity at its floor", 0.005f, editor::kGravityRange, -1, 0.005f},
        {"gravity at its top", 0.5f, editor::kGravityRange, +1, 0.5f},
        {"gravity below the floor", 0.001f, editor::kGravityRange, -1, 0.005f},
        {"top speed up", 6.0f, editor::kMaxSpeedRange, +1, 6.5f},
        {"top speed at its floor", 1.5f, editor::kMaxSpeedRange, -1, 1.5f},
        {"top speed at its top", 20.0f, editor::kMaxSpeedRange, +1, 20.0f},
        {"speed step up", 0.4f, editor::kSpeedStepRange, +1, 0.45f},
        {"speed step down", 0.45f, editor::kSpeedStepRange, -1, 0.4f},
        {"speed step at its floor", 0.05f, editor::kSpeedStepRange, -1, 0.05f},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(editor::StepPhysics(s.value, s.range, s.direction), s.next);
    }

    EditModel model;
    const struct {
        const char* island;
        int direction;
        const char* next;
    } islands[] = {
        {"island1.bmp", +1, "island2.bmp"}, {"island1.bmp", -1, "island8.bmp"},
        {"island8.bmp", +1, "island1.bmp"}, {"beach.bmp", +1, "island1.bmp"},
        {"beach.bmp", -1, "island8.bmp"},
    };
    for (const auto& s : islands) {
        levelsource::LevelSource level = editor::NewLevel();
        level.island = s.island;
        model.Load(level);
        EXPECT_TRUE(model.StepIsland(s.direction));
        EXPECT_EQ(model.Level().island, s.next) << s.island;
    }
    levelsource::LevelSource level = editor::NewLevel();
    model.Load(level);
    EXPECT_TRUE(model.StepMusic(-1));
    EXPECT_EQ(model.Level().music, "level5.ogg");
    EXPECT_TRUE(model.StepPhysics(editor::Physics::Gravity, +1));
    EXPECT_EQ(model.Level().gravity, 0.035f);
    level.maxBallSpeed = 20;
    model.Load(level);
    EXPECT_FALSE(model.StepPhysics(editor::Physics::MaxSpeed, +1));  // at the top: no step
    EXPECT_FALSE(model.CanUndo());
}

// A level the editor makes says, through the shared printer, what the compiler reads
// back: the same level, with the steps' values written as a person would.
TEST(EditModel, TheEditedLevelPrintsAndCompilesBack) {
    EditModel model = ModelOf({});
    ASSERT_TRUE(model.PaintLine(0, 2, 4, 2, TypeOf('r')));
    ASSERT_TRUE(model.PutItem(2, 2, 15));
    ASSERT_TRUE(model.StepPhysics(editor::Physics::Gravity, +1));
    ASSERT_TRUE(model.StepPhysics(editor::Physics::SpeedStep, +1));
    const std::string text = levelsource::FormatLevelSource(model.Level());
    EXPECT_EQ(text,
              "name = My level\n"
              "island = island1.bmp\n"
              "music = level1.ogg\n"
              "gravity = 0.035\n"
              "maxspeed = 6\n"
              "speedstep = 0.45\n"
              "\n"
              "grid:\n"
              "...............\n"
              "...............\n"
              "rrrrr..........\n"
              "\n"
              "item 3,3 = magnet\n");
    levelsource::LevelSource read;
    std::string error;
    ASSERT_TRUE(levelsource::ParseLevelSource(text, "t.lvl", &read, &error)) << error;
    read.rows.resize(editor::kRows);
    EXPECT_EQ(read, model.Level());
}

}  // namespace
