// Program lines parsed into command records by the setters; releasing
// commands; the condition record.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "codepage_fixture.h"
#include "prg_test_util.h"

namespace prg_model_test {

namespace {

using prgtest::Program;

// Returns the most recently added command. The program must already hold at least one command.
PrgCmd& last(Program& p) { return p->cmds[p->count - 1]; }

TEST(PrgModel, LineCommandFields) {
  Program p;
  // Field 1 is the line number, field 2 the type, field 3 the line type, field 4 the colour, field
  // 6 the goto, fields 7 to 10 the operands, and field 13 the comment.
  ASSERT_EQ(bxrPrgAddLine(&p.p, "3,1,2,5,,,0,0,W12,0,,,//outline"), 1);
  ASSERT_EQ(p->count, 1);
  PrgCmd& c = p->cmds[0];
  EXPECT_EQ(c.lineNo, 3);
  EXPECT_EQ(c.type, BXR_PRG_LINE);
  EXPECT_EQ(c.ownIndex, 0);
  EXPECT_STREQ(c.lineType, "2");
  EXPECT_STREQ(c.colour, "5");
  EXPECT_STREQ(c.gotoText, "");
  EXPECT_STREQ(c.comment, "outline");
  EXPECT_EQ(c.spare1, nullptr);
  EXPECT_EQ(c.spare2, nullptr);
  auto* b = static_cast<PrgLineBlock*>(c.block);
  EXPECT_STREQ(b->x1, "0");
  EXPECT_STREQ(b->y1, "0");
  EXPECT_STREQ(b->x2, "W12");
  EXPECT_STREQ(b->y2, "0");
}

TEST(PrgModel, CommentComesFromFieldThirteenOnly) {
  struct Case {
    const char* line;
    const char* comment;
  } cases[] = {
      {"1,1,,,,,a,b,c,d,,,//a,b", "a"},            // a comma ends the comment
      {"1,1,,,,,a,b,c,d,,,no comment", nullptr},   // no "//" in field 13
      {"1,1,,,,,a,b,c,d,,//x,", nullptr},          // "//" in field 12 only
      {"1,1,,,,,a,b,c,d", nullptr},                // no field 13
      {"1,1,,,,,a,b,c,d,,,x//y//z", "y//z"},       // after the first "//"
      {"1,1,,,,,a,b,c,d,,,//", ""},
  };
  for (const Case& k : cases) {
    Program p;
    ASSERT_EQ(bxrPrgAddLine(&p.p, k.line), 1);
    // A missing comment is a null pointer, whereas "//" with nothing after it gives an empty
    // string.
    if (k.comment)
      EXPECT_STREQ(last(p).comment, k.comment) << k.line;
    else
      EXPECT_EQ(last(p).comment, nullptr) << k.line;
  }
}

TEST(PrgModel, TextCommandKeepsItsTextAndTakesFieldThreeAsValue) {
  Program p;
  // A text command has no line-type text. Field 3 is read as valueD, not as a line type.
  ASSERT_EQ(bxrPrgAddLine(&p.p, "4,5,W1*2,3,W9,,10,20,W7,W8,M8 x 1.25,,"), 1);
  PrgCmd& c = last(p);
  EXPECT_EQ(c.type, BXR_PRG_TEXT);
  EXPECT_EQ(c.lineType, nullptr);
  EXPECT_STREQ(c.colour, "3");
  auto* b = static_cast<PrgTextBlock*>(c.block);
  EXPECT_STREQ(b->x, "10");
  EXPECT_STREQ(b->y, "20");
  EXPECT_STREQ(b->valueA, "W8");    // field 10
  EXPECT_STREQ(b->valueB, "W7");    // field 9
  EXPECT_STREQ(b->valueC, "W9");    // field 5
  EXPECT_STREQ(b->valueD, "W1*2");  // field 3
  EXPECT_STREQ(b->text, "M8 x 1.25");
}

TEST(PrgModel, LongTextIsCutWithoutSplittingACharacter) {
  CodePage cp(932);
  // 1022 single bytes and then a double-byte character: it would end at
  // byte 1024, so it is left out whole.
  std::string text(1022, 'a');
  text += CP932_HYO;
  text += std::string(3000, 'b');
  Program p;
  ASSERT_EQ(bxrPrgAddLine(&p.p, ("1,5,,,,,0,0,,," + text + ",,").c_str()), 1);
  auto* b = static_cast<PrgTextBlock*>(last(p).block);
  // With 1022 single bytes, the pair would need bytes 1022 and 1023, which passes the 1023-byte
  // limit, so the cut falls before it. The buffer's final byte stays the terminator.
  EXPECT_EQ(std::strlen(b->text), 1022u);
  EXPECT_EQ(b->text[BXR_PRG_TEXT_SIZE - 1], 0);
}

TEST(PrgModel, TrailByteIsNoSeparator) {
  CodePage cp(932);
  // 0x81 0x2C is taken as one character, so the comma inside it splits nothing.
  Program p;
  ASSERT_EQ(bxrPrgAddLine(&p.p, "1,1,,,,,\x81,x,y,z,w"), 1);
  auto* b = static_cast<PrgLineBlock*>(last(p).block);
  // The comma inside the pair does not split, so every later field moves one place: y1 gets "y",
  // not "x".
  EXPECT_STREQ(b->x1, "\x81,x");
  EXPECT_STREQ(b->y1, "y");
}

// Fields are split eight bytes at a time while no byte can lead a
// double-byte character: every comma of a word counts, a minus after a
// comma is none, and a lead byte anywhere takes the comma after it. The
// line is shifted across the word borders by a growing first field.
TEST(PrgModel, FieldsSplitAlikeAtEveryWordOffset) {
  CodePage cp(932);
  // This reference splitter treats a byte in 0x81–0x9F or 0xE0–0xFC as the first of a two-byte
  // pair, unless it is the last byte of the line, and splits on every other comma. For example,
  // "9,1,3,4,0,0,\x81,x,..." gives field 7 as "\x81,x".
  const auto fields = [](const std::string& line) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < line.size(); ++i) {
      const unsigned char b = static_cast<unsigned char>(line[i]);
      if (((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && i + 1 < line.size()) {
        out.back() += line.substr(i, 2);
        ++i;
      } else if (line[i] == ',') {
        out.emplace_back();
      } else {
        out.back() += line[i];
      }
    }
    // Thirteen fields are kept, so missing trailing fields compare as empty strings.
    out.resize(13);
    return out;
  };
  const std::string tails[] = {
      ",1,-2,-3,,-4,-5.5,-6,-7,-8,,",
      ",1,,,,,-1,,-,-,,",
      ",1,22,333,4444,55555,666666,7777777,88888888,999999999,,",
      ",1,3,4,0,0,\x81,x,\x82\xA0-1,\x88\x9F,y,,",
      ",1,3,4,0,0,abcdefgh\x81,,,z,,",
  };
  for (const std::string& tail : tails) {
    // Pads of 1 to 17 bytes move the tail through every offset modulo 8 at least twice, so each
    // field border falls at every position within a word.
    for (size_t pad = 1; pad <= 17; ++pad) {
      const std::string line = std::string(pad, '9') + tail;
      SCOPED_TRACE(line);
      const std::vector<std::string> f = fields(line);
      Program p;
      ASSERT_EQ(bxrPrgAddLine(&p.p, line.c_str()), 1);
      const PrgCmd& c = last(p);
      auto* b = static_cast<PrgLineBlock*>(c.block);
      EXPECT_EQ(c.lineType, f[2]);
      EXPECT_EQ(c.colour, f[3]);
      EXPECT_EQ(c.gotoText, f[5]);
      EXPECT_EQ(b->x1, f[6]);
      EXPECT_EQ(b->y1, f[7]);
      EXPECT_EQ(b->x2, f[8]);
      EXPECT_EQ(b->y2, f[9]);
    }
  }
}

TEST(PrgModel, RectangleBlockStartsWithItsOwnType) {
  for (int type : {6, 7}) {
    Program p;
    std::string line = "1," + std::to_string(type) + ",1,2,W3,,x1,y1,x2,y2,W4,,";
    // Field 5 holds the corner and field 11 the size. The block's own type copies the command
    // type, 6 or 7.
    ASSERT_EQ(bxrPrgAddLine(&p.p, line.c_str()), 1);
    PrgCmd& c = last(p);
    EXPECT_EQ(c.type, type);
    auto* b = static_cast<PrgRectBlock*>(c.block);
    EXPECT_EQ(b->type, type);
    EXPECT_STREQ(b->x1, "x1");
    EXPECT_STREQ(b->y2, "y2");
    EXPECT_STREQ(b->corner, "W3");
    EXPECT_STREQ(b->size, "W4");
    EXPECT_STREQ(c.lineType, "1");
    EXPECT_STREQ(c.colour, "2");
  }
}

TEST(PrgModel, ExtendedCommandsKeepTheirType) {
  for (int type : {-1, 16, 301}) {
    Program p;
    // Extended commands have no colour or line type. Fields 3, 4, 5 and 7 to 11 become the nine
    // operands, field 6 stays the goto, and the two reserved slots remain null.
    std::string line = "2," + std::to_string(type) + ",a,b,c,9,e,f,g,h,i,j,//solid";
    ASSERT_EQ(bxrPrgAddLine(&p.p, line.c_str()), 1);
    PrgCmd& c = last(p);
    EXPECT_EQ(c.type, type);
    EXPECT_EQ(c.colour, nullptr);
    EXPECT_EQ(c.lineType, nullptr);
    EXPECT_STREQ(c.gotoText, "9");
    EXPECT_STREQ(c.comment, "solid");
    auto* b = static_cast<PrgExBlock*>(c.block);
    EXPECT_EQ(b->reserved[0], nullptr);
    EXPECT_EQ(b->reserved[1], nullptr);
    const char* want[9] = {"a", "b", "c", "e", "f", "g", "h", "i", "j"};
    for (int k = 0; k < 9; ++k) EXPECT_STREQ(b->operand[k], want[k]) << k;
  }
}

TEST(PrgModel, BlocksOfTheOtherTypes) {
  struct Case {
    const char* line;
    int type;
    const char* slots;  // the block's text slots joined with "|"
    int integer;        // the block's int32 where it has one
    bool colour, lineType, gotoText;
  } cases[] = {
      {"1,0,lt,co,f5,g,a=1,b=2,c,d,e,f12", 0, "a=1|b=2|c|d|e", 0, true, true, true},
      {"1,2,lt,co,f5,g,x,y,f9", 2, "x|y", 0, true, true, true},
      {"1,3,lt,co,f5,g,x,y,r,f10", 3, "x|y|r", 0, true, true, true},
      {"1,4,lt,co,f5,g,x,y,r,s,e,f12", 4, "x|y|r|s|e", 0, true, true, true},
      {"1,8,2,co,n,g,dx,dy,an,1,3,f12", 8, "n|dx|dy|an|1|3", 2, false, false, true},
      {"1,13,-3,co,n,g,dx,dy,an,1,3", 13, "n|dx|dy|an|1|3", -3, false, false, true},
      {"1,9,lt,co,4,g,x,y,an,W5,1", 9, "x|y|an|W5|1", 4, true, true, true},
      {"1,10,5,7,f5,g,W1>3,a=1,b=2,c=3,d=4", 10, "W1>3|5|7|a=1|b=2|c=3|d=4", 0, false, false, false},
      {"1,11,lt,co,rot,g,x,y,rx,ry,f11", 11, "x|y|rx|ry|rot", 0, true, true, true},
      {"1,12,lt,co,rot,g,x,y,rx,ry,s,e", 12, "x|y|rx|ry|rot|s|e", 0, true, true, true},
      {"1,15,lt,co,f5,g,D,L,,,", 15, "D|L|||", 0, true, true, true},
      {"", 0, "||||", 0, true, true, true},  // an empty line: empty settings
  };
  // Types 8 and 13 read field 3 as a mirror integer and keep no colour or line type. Type 9 reads
  // field 5 as its integer. Type 10 keeps none of the three settings and puts fields 3 and 4 among
  // its slots.
  for (const Case& k : cases) {
    Program p;
    ASSERT_EQ(bxrPrgAddLine(&p.p, k.line), 1) << k.line;
    PrgCmd& c = last(p);
    EXPECT_EQ(c.type, k.type) << k.line;
    std::string slots;
    // bxrPrgSlot returns null past the block's last slot, which ends the loop. Every slot before
    // that must hold a string, even an empty one.
    for (int i = 0;; ++i) {
      char** s = bxrPrgSlot(&c, i);
      if (!s) break;
      if (i) slots += "|";
      ASSERT_NE(*s, nullptr) << k.line;
      slots += *s;
    }
    EXPECT_EQ(slots, k.slots) << k.line;
    int integer = 0;
    if (k.type == 8 || k.type == 13) integer = static_cast<PrgCopyBlock*>(c.block)->mirror;
    if (k.type == 9) integer = static_cast<PrgSetBlock*>(c.block)->mirror;
    EXPECT_EQ(integer, k.integer) << k.line;
    EXPECT_EQ(c.colour != nullptr, k.colour) << k.line;
    EXPECT_EQ(c.lineType != nullptr, k.lineType) << k.line;
    EXPECT_EQ(c.gotoText != nullptr, k.gotoText) << k.line;
  }
}

TEST(PrgModel, MessageBlockIsAProgramMessage) {
  Program p;
  // Field 7 becomes the format and fields 8 onward become the arguments. The message's own beep,
  // colour and text start at zero.
  ASSERT_EQ(bxrPrgAddLine(&p.p, "1,14,1,3,,,%s is %s,W1,W2,,"), 1);
  PrgCmd& c = last(p);
  auto* m = static_cast<PrgMsgBlock*>(c.block);
  EXPECT_EQ(m->beep, 0);
  EXPECT_EQ(m->colour, 0);
  EXPECT_EQ(m->text[0], 0);
  EXPECT_STREQ(m->format, "%s is %s");
  EXPECT_STREQ(m->args[0], "W1");
  EXPECT_STREQ(m->args[3], "");
  EXPECT_STREQ(c.lineType, "1");
  EXPECT_STREQ(c.colour, "3");
}

TEST(PrgModel, SettersFixTheirTypeWhateverFieldTwoSays) {
  using Setter = int (*)(bxrprg*, const char*);
  struct Case {
    Setter set;
    int type;
  } cases[] = {
      {bxrPrg_varSet, 0},     {bxrPrg_LineSet, 1},      {bxrPrg_PointSet, 2},
      {bxrPrg_circleSet, 3},  {bxrPrg_arcSet, 4},       {bxrPrg_textSet, 5},
      {bxrPrg_copySet, 8},    {bxrPrg_setcmdSet, 9},    {bxrPrg_conditionSet, 10},
      {bxrPrg_ellipseSet, 11}, {bxrPrg_ellArcSet, 12},  {bxrPrg_loopSet, 13},
      {bxrPrg_MsgCmdSet, 14}, {bxrPrg_ShowVarCmdSet, 15},
      // The two that read field 2 keep their type within their own block shape.
      {bxrPrg_rectSet, 6},    {bxrPrg_ExCmdSet, 16},
  };
  for (const Case& k : cases) {
    Program p;
    // Field 2 says 3 here, yet each setter stores its own type. The rectangle and extended setters
    // read field 2, but 3 lies outside their shapes, so they fall back to 6 and 16.
    ASSERT_EQ(k.set(&p.p, "7,3,a,b,c,d,e,f,g,h,i,j,//k"), 1);
    EXPECT_EQ(last(p).type, k.type);
    EXPECT_EQ(last(p).lineNo, 7);
  }
  Program p;
  EXPECT_EQ(bxrPrg_LineSet(nullptr, "1,1"), 0);
  EXPECT_EQ(bxrPrg_LineSet(&p.p, nullptr), 1);  // a missing line is an empty one
}

TEST(PrgModel, IndexCheckAndCommandFree) {
  Program p;
  for (int i = 0; i < 40; ++i) ASSERT_EQ(bxrPrgAddLine(&p.p, "1,1,1,1,,,a,b,c,d"), 1);
  EXPECT_EQ(p->count, 40);
  EXPECT_EQ(p->cmds[39].ownIndex, 39);
  // A command index is only valid once the program is loaded, and then only within 0..count-1.
  EXPECT_EQ(bxrCheckpPrg(&p.p, 0), 0);  // not loaded
  p->loaded = 1;
  EXPECT_EQ(bxrCheckpPrg(&p.p, 0), 1);
  EXPECT_EQ(bxrCheckpPrg(&p.p, 39), 1);
  EXPECT_EQ(bxrCheckpPrg(&p.p, 40), 0);
  EXPECT_EQ(bxrCheckpPrg(&p.p, -1), 0);
  EXPECT_EQ(bxrCheckpPrg(nullptr, 0), 0);
  EXPECT_EQ(bxrGetPrgCmdType(3, &p.p), 1);
  EXPECT_EQ(bxrGetPrgCmdType(40, &p.p), -1);

  EXPECT_EQ(bxrPrgCmdFree(40, &p.p), 0);
  EXPECT_EQ(bxrPrgCmdFree(-1, &p.p), 0);
  EXPECT_EQ(bxrPrgCmdFree(0, nullptr), 0);
  // Freeing a command keeps its place and the count. It nulls the block and the texts and sets the
  // type to 0, so freeing it again returns 1 without harm.
  EXPECT_EQ(bxrPrgCmdFree(5, &p.p), 1);
  EXPECT_EQ(p->count, 40);
  EXPECT_EQ(p->cmds[5].block, nullptr);
  EXPECT_EQ(p->cmds[5].colour, nullptr);
  EXPECT_EQ(p->cmds[5].type, 0);
  EXPECT_EQ(bxrPrgCmdFree(5, &p.p), 1);  // a freed command frees again harmlessly

  // Freeing the program empties it completely: no commands, count 0, not loaded.
  bxrprg_free(&p.p);
  EXPECT_EQ(p->count, 0);
  EXPECT_EQ(p->cmds, nullptr);
  EXPECT_EQ(p->loaded, 0);
  EXPECT_EQ(bxrprg_ini(nullptr), nullptr);
}

// Commands appended in bulk are the setters' commands, whose blocks and
// texts lie in pieces of their program: a text replaced or a command freed
// alone, then the program freed, releases each thing once (the sanitizer
// sees any wrong free and any leak). Enough lines for several pieces.
TEST(PrgModel, BulkAppendMakesTheSettersCommands) {
  const char* kinds[] = {
      "0,1,2,5,0,0,1.500000,-2.250000,3.000000,4.000000,,",
      "0,2,0,7,0,0,10.000000,20.000000,,,,",
      "0,3,1,3,0,0,0.000000,0.000000,12.500000,,,",
      "0,4,0,15,0,0,1.000000,2.000000,3.000000,30.000000,240.000000,",
      "0,11,0,15,30.000000,0,1.000000,2.000000,3.000000,1.000000,,",
      "0,12,0,15,30.000000,0,1.000000,2.000000,3.000000,1.000000,10.000000,350.000000",
      "7,1,1,1,,,a,b,c,d,,,//kept comment",
  };
  // Entries run in step with kinds: each is the field-2 type of the template at the same position.
  const uint8_t kind_types[] = {1, 2, 3, 4, 11, 12, 1};
  constexpr int kLines = 16000;
  std::vector<std::string> texts;
  std::vector<const char*> lines;
  std::vector<uint8_t> types;
  for (int i = 0; i < kLines; ++i) {
    // Line i is the template with its first character replaced by i. For example, i = 8 uses
    // template 1 and gives "8,2,0,7,...". The templates' first fields are all one character long.
    texts.push_back(std::to_string(i) + std::string(kinds[i % 7]).substr(1));
    types.push_back(kind_types[i % 7]);
  }
  for (const std::string& t : texts) lines.push_back(t.c_str());

  Program one_by_one, bulk;
  ASSERT_EQ(bxrPrgAddLine(&one_by_one.p, "1,0,,,,,A=1,,,,,"), 1);
  // Both programs start with the same variable command, so the bulk lines are appended after an
  // existing command.
  ASSERT_EQ(bxrPrgAddLine(&bulk.p, "1,0,,,,,A=1,,,,,"), 1);
  for (int i = 0; i < kLines; ++i) ASSERT_EQ(bxrPrgAddLine(&one_by_one.p, lines[i]), 1);
  ASSERT_EQ(bxrPrgAppendElementLines(&bulk.p, kLines, lines.data(), types.data()), 1);
  // prgtest::dump renders both programs, and they must match exactly, command for command.
  EXPECT_EQ(prgtest::dump(bulk.p), prgtest::dump(one_by_one.p));
  // A command appended alone afterwards lands where the setters put it.
  ASSERT_EQ(bxrPrgAddLine(&one_by_one.p, kinds[0]), 1);
  ASSERT_EQ(bxrPrgAddLine(&bulk.p, kinds[0]), 1);
  EXPECT_EQ(prgtest::dump(bulk.p), prgtest::dump(one_by_one.p));

  for (int i : {1, 5000, 15999}) {
    // Replacing a slot of a bulk-made command must release its old text once and take the new one.
    // Commands near the start, the middle and the end are covered.
    EXPECT_EQ(bxrPrgSetSlot(&bulk->cmds[i], 0, "W12*2"), 1);
    EXPECT_STREQ(*bxrPrgSlot(&bulk->cmds[i], 0), "W12*2");
  }
  EXPECT_EQ(bxrPrgCmdFree(2, &bulk.p), 1);
  EXPECT_EQ(bxrPrgCmdFree(5000, &bulk.p), 1);
  EXPECT_EQ(bulk->cmds[5000].block, nullptr);

  // Only element types are taken, and nothing of a refused call stays.
  const char* text_line = "0,5,0,7,,,1,2,,,abc,,";
  const uint8_t text_type = BXR_PRG_TEXT;
  const int before = bulk->count;
  // A text type is refused, and the count shows that nothing of that call remains. A null program
  // is refused too, while zero lines with null arrays is accepted.
  EXPECT_EQ(bxrPrgAppendElementLines(&bulk.p, 1, &text_line, &text_type), 0);
  EXPECT_EQ(bxrPrgAppendElementLines(nullptr, 1, lines.data(), types.data()), 0);
  EXPECT_EQ(bxrPrgAppendElementLines(&bulk.p, 0, nullptr, nullptr), 1);
  EXPECT_EQ(bulk->count, before);
}

TEST(PrgModel, ConditionRecordLifeCycle) {
  Conditions c;
  std::memset(&c, 0x5A, sizeof c);
  // The record is first filled with the byte 0x5A, so ini must clear every pointer and number
  // itself, not rely on zeroed memory.
  EXPECT_EQ(bxr_Conditions_ini(&c), 1);
  EXPECT_EQ(c.source, nullptr);
  EXPECT_EQ(c.comp[2].right, nullptr);
  EXPECT_EQ(c.comp[1].leftValue, 0.0);
  EXPECT_EQ(c.joiner, 0);
  c.source = bxr::new_text("W1>2");
  c.comp[0].text = bxr::new_text("W1>2");
  c.comp[0].left = bxr::new_text("W1");
  c.comp[0].right = bxr::new_text("2");
  c.comp[0].op = 3;
  c.comp[0].result = -1;
  c.joiner = 1;
  c.result = -1;
  // Free releases each text set above and zeroes the operator, the results and the joiner, leaving
  // the record as ini left it.
  EXPECT_EQ(bxr_Conditions_free(&c), 1);
  EXPECT_EQ(c.source, nullptr);
  EXPECT_EQ(c.comp[0].left, nullptr);
  EXPECT_EQ(c.comp[0].op, 0);
  EXPECT_EQ(c.comp[0].result, 0);
  EXPECT_EQ(c.joiner, 0);
  EXPECT_EQ(c.result, 0);
  EXPECT_EQ(bxr_Conditions_ini(nullptr), 0);
}

}  // namespace

}  // namespace prg_model_test
