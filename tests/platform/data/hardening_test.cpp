// Documents made to break the loader: numbers too big for a float, names that
// leave the asset folder, nesting and lists past their limits. Each must end in
// one message naming the file and the field, never in an abort, an overflowed
// stack or a value nobody can trust.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/anim/animation.h"
#include "support/temp_dir.h"
#include "support/documents.h"
#include "support/test_engine.h"

namespace {

using testing_support::TempDir;
using testing_support::OneBehaviour;
using testing_support::Shown;
using testing_support::TestEngine;

// Test behaviour with a whole number, a float and a list of vectors, so the cases can push a bad
// number through a different reader each time. No field declares a range or a minimum count, so a
// refusal has to come from the limits that hold for every document.
class Holder : public gl::Behaviour {
 public:
  // The quoted names are the keys a document uses and also what messages print after "Holder.", so
  // renaming one means changing the expected texts too.
  static void Describe(gl::Fields<Holder>& f) {
    f.Value("count", &Holder::count);
    f.Value("speed", &Holder::speed);
    f.Value("offsets", &Holder::offsets);
  }
  int count = 0;
  float speed = 0;
  std::vector<gl::Vec3> offsets;
};

// Built by the lambda on the first call and kept for the whole run. Engines are handed its
// address, so it has to outlive them, which a function-local static does. The platform behaviours
// are registered too because the cases use SpriteRenderer, AudioSource, Animator and ClipPlayer.
const gl::TypeRegistry& Registry() {
  static gl::TypeRegistry r = [] {
    gl::TypeRegistry reg;
    gl::RegisterPlatformBehaviours(reg);
    reg.Register<Holder>("Holder");
    return reg;
  }();
  return r;
}

// Hands the registry to the shared document fixture, so that documents loaded here may name
// "Holder" as a behaviour type.
struct HardeningTest : testing_support::DocumentTest {
  HardeningTest() : DocumentTest(Registry()) {}
};

// One bad document. The message is compared whole, so an extra complaint, a missing file name or a
// changed word fails the case.
struct Case {
  const char* what;
  std::string doc;
  std::string message;
};

// Numbers are stopped at two places. 1e400 does not even fit a double, so parsing fails and the
// message has only a line and a key. 1e300 parses as a double but not into a float, so it is
// caught when the field is read, and object and field can be named.
TEST_F(HardeningTest, NumbersThatDoNotFitAFloatAreRefusedNamingFileAndField) {
  const std::string a = Shown("scenes/a.json");
  // Documents write 1e39 but the message prints 1e+39, because it formats the parsed value and
  // does not quote the source text.
  const std::string big = "the number 1e+39 is too big (at most 3.4e38 either way)";
  // The whole-number cases use 5000000000, which is past a 32-bit int. Above the range the message
  // gives only the upper limit; below it, both ends.
  const Case cases[] = {
      {"too big for a double (nlohmann throws while parsing)", OneBehaviour("Holder", R"("speed": 1e400)"),
       a + ": line 1: speed: the number 1e400 is too big (at most 3.4e38 either way)"},
      {"too big for a float", OneBehaviour("Holder", R"("speed": 1e300)"),
       a + ": object \"P\" > Holder.speed: the number 1e+300 is too big (at most 3.4e38 either way)"},
      {"in a list of vectors", OneBehaviour("Holder", R"("offsets": [[0, 0], [1e39, 0]])"),
       a + ": object \"P\" > Holder.offsets: entry 1: " + big},
      {"whole number past an int", OneBehaviour("Holder", R"("count": 5000000000)"),
       a + ": object \"P\" > Holder.count: the whole number 5000000000 is too big (at most 2147483647)"},
      {"negative whole number past an int", OneBehaviour("Holder", R"("count": -5000000000)"),
       a + ": object \"P\" > Holder.count: the whole number -5000000000 is out of range (-2147483648 to 2147483647)"},
      {"in a position", R"({"objects": [{"name": "P", "position": [0, 1e39]}]})", a + ": object \"P\": position: " + big},
      {"in a rotation", R"({"objects": [{"name": "P", "rotation": 1e39}]})", a + ": object \"P\": rotation: " + big},
      {"in a picture's size", OneBehaviour("SpriteRenderer", R"("size": [1e39, 1])"),
       a + ": object \"P\" > SpriteRenderer.size: " + big},
  };
  // One engine serves all cases, and no two expected messages are alike, so a failure that stuck
  // from an earlier document would show up here. EXPECT rather than ASSERT lets the remaining
  // cases run after a mismatch.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.doc), c.message);
  }
}

TEST_F(HardeningTest, NumbersInAnimationsAreCheckedAsWell) {
  // The animation is reached through a field of the scene, so its message is a chain: scene file,
  // object, field, animation file, and then the place inside that animation.
  const std::string at = Shown("scenes/a.json") + ": object \"P\" > Animator.controller: " + Shown("animations/probe.json");
  const std::string big = "the number 1e+39 is too big (at most 3.4e38 either way)";
  // Indexes in the expected places count from zero. The limit is on magnitude, so -1e39 is refused
  // like 1e39. A bad threshold is reported at the transition's "when", not at the "less" key
  // within it.
  const Case cases[] = {
      {"clip key", R"({"states": [{"name": "A", "length": 1, "keys": [{"t": 0, "x": 1e39}]}]})",
       at + ": state \"A\".keys[0].x: " + big},
      {"clip length", R"({"states": [{"name": "A", "length": 1e39}]})", at + ": state \"A\".length: " + big},
      {"parameter", R"({"parameters": {"Speed": -1e39}, "states": [{"name": "A", "length": 1}]})",
       at + ": parameters.Speed: the number -1e+39 is too big (at most 3.4e38 either way)"},
      {"transition threshold",
       R"({"states": [{"name": "A", "length": 1}], "transitions": [{"to": "A", "when": {"parameter": "S", "less": 1e39}}]})",
       at + ": transitions[0].when: " + big},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LoadAnimation(c.doc), c.message);
  }
}

// These names are refused for their form, so each message quotes the name and the rule it breaks,
// with no path of a file that was looked for.
TEST_F(HardeningTest, EveryReferenceStaysInsideTheAssetFolder) {
  // The real asset folder, with real file look-ups: a long name once aborted in the file system call.
  t.engine.assets().AcceptAllMedia(false);
  const std::string a = Shown("scenes/a.json");
  const std::string longName(300, 'a');
  // A refused name is itself cut in the message: of the 300 letters the first 60 are shown,
  // followed by dots, while the count still gives the full length.
  const std::string shownLong = std::string(60, 'a') + "...";
  const Case cases[] = {
      {"picture name past the file system's limit", OneBehaviour("SpriteRenderer", "\"picture\": \"" + longName + "\""),
       a + ": object \"P\" > SpriteRenderer.picture: \"" + shownLong +
           "\" is not a valid picture name: it has 300 characters, at most 128 are allowed"},
      {"picture in a parent folder", OneBehaviour("SpriteRenderer", R"("picture": "../../outside")"),
       a + ": object \"P\" > SpriteRenderer.picture: \"../../outside\" is not a valid picture name: \"..\" would leave the asset folder"},
      {"picture by absolute path", OneBehaviour("SpriteRenderer", R"("picture": "/etc/passwd")"),
       a + ": object \"P\" > SpriteRenderer.picture: \"/etc/passwd\" is not a valid picture name: it starts with \"/\" "
           "(names are relative to the asset folder)"},
      {"picture with a NUL", OneBehaviour("SpriteRenderer", R"("picture": "hud/coin\u0000x")"),
       a + ": object \"P\" > SpriteRenderer.picture: \"hud/coin?x\" is not a valid picture name: it holds a control character"},
      {"sound in a parent folder", OneBehaviour("AudioSource", R"("clip": "../shot")"),
       a + ": object \"P\" > AudioSource.clip: \"../shot\" is not a valid sound name: \"..\" would leave the asset folder"},
      {"sound with a control character", OneBehaviour("AudioSource", R"("clip": "shot\u0007")"),
       a + ": object \"P\" > AudioSource.clip: \"shot?\" is not a valid sound name: it holds a control character"},
      {"animation through a parent folder", OneBehaviour("Animator", R"("controller": "x/../../y")"),
       a + ": object \"P\" > Animator.controller: \"x/../../y\" is not a valid animation name: \"..\" would leave the asset folder"},
      {"clip with a backslash", OneBehaviour("ClipPlayer", R"("clip": "fx\\glow")"),
       a + ": object \"P\" > ClipPlayer.clip: \"fx\\glow\" is not a valid clip name: \"\\\" is not a folder separator here; use \"/\""},
      {"template with an empty folder", R"({"objects": [{"template": "blocks//stone"}]})",
       a + ": object #0: template \"blocks//stone\": \"blocks//stone\" is not a valid template name: it has an empty folder name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.doc), c.message);
  }
}

TEST_F(HardeningTest, PicturesOfAnimationKeysAreNamesInsideTheFolderThatExist) {
  // With media not simply accepted, the look-up is real: "hud/nope" must be absent from the asset
  // folder and "hud/coin" present, or the last two checks fail.
  t.engine.assets().AcceptAllMedia(false);
  const std::string at = Shown("scenes/a.json") + ": object \"P\" > Animator.controller: " + Shown("animations/probe.json");
  EXPECT_EQ(LoadAnimation(R"({"states": [{"name": "A", "length": 1, "keys": [{"t": 0, "picture": "../../outside"}]}]})"),
            at + ": state \"A\".keys[0].picture: \"../../outside\" is not a valid picture name: \"..\" would leave the asset folder");
  // This name is well formed, so it passes the check on form and fails on the look-up; that is why
  // the message now shows the path that was tried.
  EXPECT_EQ(LoadAnimation(R"({"states": [{"name": "A", "length": 1, "keys": [{"t": 0, "picture": "hud/nope"}]}]})"),
            at + ": state \"A\".keys[0].picture: no picture \"hud/nope\" (" + Shown("art/hud/nope.svg") + ")");
  EXPECT_EQ(LoadAnimation(R"({"states": [{"name": "A", "length": 1, "keys": [{"t": 0, "picture": "hud/coin"}]}]})"), "");
}

// Wraps from the inside out: it starts with the innermost object and each pass puts a parent
// around it. The count is of nestings, not objects, so Nested(2) holds three objects.
std::string Nested(int levels) {
  std::string doc = R"({"name": "n"})";
  for (int i = 0; i < levels; ++i) doc = R"({"name": "n", "children": [)" + doc + "]}";
  return R"({"objects": [)" + doc + "]}";
}

// The limit is inclusive: 64 nestings below a top object load, giving 65 objects. Each nesting
// opens two brackets, so even Nested(65) reaches only 2 + 130 + 1 = 133 and stays under the
// separate limit of 256 brackets.
TEST_F(HardeningTest, ChildrenNestAtMost64LevelsDeep) {
  ASSERT_EQ(Load(Nested(64)), "");
  EXPECT_EQ(t.scene().ObjectCount(), 65u);
  // Names the deepest object still allowed, the top one plus 64 below it. The message blames this
  // parent and its child 0, since the child is the first one too deep.
  std::string path = "n";
  for (int i = 0; i < 64; ++i) path += "/n";
  EXPECT_EQ(Load(Nested(65)), Shown("scenes/a.json") + ": child 0 of object \"" + path +
                                  "\": \"children\" nest deeper than 64 levels, the most a document may");
}

TEST_F(HardeningTest, TemplateCopiesCountTowardsTheDepth) {
  // 40 levels in the template and 40 above its copy: neither past the limit alone.
  std::string deep = R"({"name": "t"})";
  for (int i = 0; i < 40; ++i) deep = R"({"name": "t", "children": [)" + deep + "]}";
  t.engine.assets().AddDocument("templates/deep.json", deep);
  // The copy sits 40 levels down and brings 40 more, 80 in all, so the limit of 64 is crossed
  // inside the template's own children.
  std::string doc = R"({"template": "deep"})";
  for (int i = 0; i < 40; ++i) doc = R"({"name": "n", "children": [)" + doc + "]}";
  std::string message = Load(R"({"objects": [)" + doc + "]}");
  // Searching backwards from position 0 can match only at the start, so this is a "begins with"
  // test. Just the start and the limit's wording are checked; how long the object path in between
  // is stays open.
  EXPECT_EQ(message.rfind(Shown("scenes/a.json") + ": object \"n/n/n/", 0), 0u) << message;
  EXPECT_NE(message.find("\": \"children\" nest deeper than 64 levels, the most a document may"), std::string::npos) << message;
}

TEST_F(HardeningTest, AMillionOpenBracketsAreRefusedBeforeTheParserSeesThem) {
  const std::string a = Shown("scenes/a.json");
  EXPECT_EQ(Load(std::string(1000000, '[')), a + ": line 1, column 257: lists and objects nest deeper than 256 levels, the most a document may");
  // Brackets inside text do not count.
  EXPECT_EQ(Load(R"({"objects": [{"name": ")" + std::string(1000, '[') + R"("}]})"), "");
}

// Each list is built one entry past its limit (33, 4097, 10001), so an off-by-one in the loader
// shows. The separator goes before every entry but the first, as a trailing comma would be broken
// JSON and give another message.
TEST_F(HardeningTest, SizesHaveLimitsThatTheMessageNames) {
  const std::string a = Shown("scenes/a.json");
  std::string behaviours;
  for (int i = 0; i < 33; ++i) behaviours += std::string(i ? ", " : "") + R"({"type": "Holder"})";
  std::string offsets;
  for (int i = 0; i < 4097; ++i) offsets += std::string(i ? ", " : "") + "[0, 0]";
  std::string objects;
  for (int i = 0; i < 10001; ++i) objects += std::string(i ? ", " : "") + R"({"name": "o"})";
  // The template holds two objects, so 5001 copies make 10002. The document lists far fewer than
  // 10000 entries, and is refused only if the objects inside copies are counted.
  t.engine.assets().AddDocument("templates/pair.json", R"({"name": "p", "children": [{"name": "q"}]})");
  std::string copies;
  for (int i = 0; i < 5001; ++i) copies += std::string(i ? ", " : "") + R"({"template": "pair"})";
  // The last case is 4 * 1024 * 1024 + 1 = 4194305 spaces. That is not valid JSON either, so
  // getting the size message shows that the size is checked before parsing.
  const Case cases[] = {
      {"behaviours", R"({"objects": [{"name": "P", "behaviours": [)" + behaviours + "]}]}",
       a + ": object \"P\": \"behaviours\" has 33 entries; an object may have at most 32"},
      {"a list field", OneBehaviour("Holder", "\"offsets\": [" + offsets + "]"),
       a + ": object \"P\" > Holder.offsets: a list of 4097 entries; at most 4096 are allowed"},
      {"objects", R"({"objects": [)" + objects + "]}",
       a + ": more than 10000 objects (template copies included), the most a document may hold"},
      {"template copies", R"({"objects": [)" + copies + "]}",
       a + ": more than 10000 objects (template copies included), the most a document may hold"},
      {"bytes", std::string(4 * 1024 * 1024 + 1, ' '), a + ": 4194305 bytes; a document may be at most 4194304 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Load(c.doc), c.message);
  }
  const std::string anim = Shown("scenes/a.json") + ": object \"P\" > Animator.controller: " + Shown("animations/probe.json");
  // Animation keys are held to the same 4096 entries as a behaviour's list field, though the
  // message places them by state.
  std::string keys;
  for (int i = 0; i < 4097; ++i) keys += std::string(i ? ", " : "") + R"({"t": 0})";
  EXPECT_EQ(LoadAnimation(R"({"states": [{"name": "A", "length": 1, "keys": [)" + keys + "]}]}"),
            anim + ": state \"A\".keys: a list of 4097 entries; at most 4096 are allowed");
}

TEST(AssetFolder, MessagesShowTheFolderAsTheUserNamedIt) {
  for (std::string root : {"/no/such/abs/dir", "/no/such/abs/dir/", "relative/assets", "../up/assets"}) {
    SCOPED_TRACE(root);
    TestEngine t(7, &Registry(), {"scenes/a.json"}, root);
    // A slash is added only where the root lacks one, so "/no/such/abs/dir/" must not show a
    // doubled slash. Relative roots have to appear as given, not turned into absolute paths.
    std::string expected = root.back() == '/' ? root : root + "/";
    EXPECT_EQ(t.engine.LoadScene(0), expected + "scenes/a.json: cannot read the file (missing or not readable)");
  }
}

// A scene file of its own folder: what Play reads each time it is pressed.
struct OnDisk : ::testing::Test {
  // Must stay declared before the engine: members are built in order of declaration, and the
  // engine's initialiser reads this folder's path.
  TempDir dir{"hardening"};
  TestEngine t{7, &Registry(), {"scenes/a.json"}, dir.path.string()};
  // Parent folders come first because a file stream does not create them. The stream is a
  // temporary, closed at the end of its statement, so the bytes are written before a caller sets
  // the file's time. Binary mode keeps the size equal to the text's length.
  std::filesystem::path Write(const std::string& rel, const std::string& text) {
    auto path = dir.path / rel;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string At(const std::string& rel) { return (dir.path / rel).string(); }
};

TEST_F(OnDisk, ABrokenSceneIsNotReadAgainUntilItsFileChanges) {
  auto path = Write("scenes/a.json", R"({"objects": [{"name": "P", "colour": 1}]})");
  const std::string first = At("scenes/a.json") + ": object #0: unknown key \"colour\"";
  ASSERT_EQ(t.engine.LoadScene(0), first);
  // Other bytes, the same size and time: a second press gives the first message, so the file was not read.
  const auto time = std::filesystem::last_write_time(path);
  // "colour" and "colouR" have the same length, so the size stays. Writing moves the file's time,
  // which is why the next line puts the old one back.
  Write("scenes/a.json", R"({"objects": [{"name": "P", "colouR": 1}]})");
  std::filesystem::last_write_time(path, time);
  EXPECT_EQ(t.engine.LoadScene(0), first);
  // A new time: read again.
  std::filesystem::last_write_time(path, time + std::chrono::seconds(1));
  // Only the new spelling in the message proves that the new bytes were read.
  EXPECT_EQ(t.engine.LoadScene(0), At("scenes/a.json") + ": object #0: unknown key \"colouR\"");
  // A new size: read again, and now it loads.
  Write("scenes/a.json", R"({"objects": [{"name": "P"}]})");
  // This is the same time the previous failure was seen with, so the shorter text, and thus the
  // size, is the only difference left to notice.
  std::filesystem::last_write_time(path, time + std::chrono::seconds(1));
  EXPECT_EQ(t.engine.LoadScene(0), "");
}

TEST_F(OnDisk, MendingTheTemplateAScenesFailureCameFromLetsItLoad) {
  Write("scenes/a.json", R"({"objects": [{"template": "coin"}]})");
  Write("templates/coin.json", R"({"name": "Coin", "position": [0, 1e39]})");
  ASSERT_EQ(t.engine.LoadScene(0), At("scenes/a.json") + ": object #0: template \"coin\": " + At("templates/coin.json") +
                                       ": object \"Coin\": position: the number 1e+39 is too big (at most 3.4e38 either way)");
  // The scene file is not touched, so a remembered failure must also depend on the templates it
  // read. "1" for "1e39" makes the template three bytes shorter, a change that shows even if the
  // clock has not moved on.
  Write("templates/coin.json", R"({"name": "Coin", "position": [0, 1]})");
  EXPECT_EQ(t.engine.LoadScene(0), "");
  EXPECT_NE(t.scene().FindByName("Coin"), nullptr);
}

// Here the failure came from a file that did not exist, so there was no size or time to compare;
// its appearing has to count as a change.
TEST_F(OnDisk, AMissingTemplateFileThatAppearsLetsTheSceneLoad) {
  Write("scenes/a.json", R"({"objects": [{"template": "coin"}]})");
  ASSERT_NE(t.engine.LoadScene(0), "");
  Write("templates/coin.json", R"({"name": "Coin"})");
  EXPECT_EQ(t.engine.LoadScene(0), "");
}

// Documents added in memory have no file whose time could change, so adding one again must itself
// drop the remembered failure.
TEST(AssetCacheMemory, AddingADocumentForgetsAFailure) {
  TestEngine t(7, &Registry(), {"scenes/a.json"});
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "P", "rotation": "x"}]})");
  ASSERT_NE(t.engine.LoadScene(0), "");
  t.engine.assets().AddDocument("scenes/a.json", R"({"objects": [{"name": "P", "rotation": 1}]})");
  EXPECT_EQ(t.engine.LoadScene(0), "");
}

}  // namespace
