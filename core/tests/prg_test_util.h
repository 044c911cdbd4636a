// Helpers of the program and element tests: a program and a store that
// free themselves, and a canonical dump of the command records that golden
// files are compared with.
#pragma once

#include <sstream>
#include <string>

#include "programs/prg_internal.h"

namespace prgtest {

struct Program {
  bxrprg p;
  Program() { bxrprg_ini(&p); }
  ~Program() { bxrprg_free(&p); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bxrprg* operator->() { return &p; }
};

struct Store {
  EleData s;
  Store() {
    bxrEleDataIni(&s);
    s.built = 1;
  }
  ~Store() { bxrEleDataFree(&s); }
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;
  EleData* operator->() { return &s; }
};

inline std::string q(const char* s) { return s ? "\"" + std::string(s) + "\"" : "null"; }

// One command: header, then the integer and text slots of its block.
inline std::string dump_cmd(PrgCmd& c) {
  std::ostringstream o;
  o << "cmd " << c.ownIndex << " line=" << c.lineNo << " type=" << c.type
    << " first=" << c.firstEle << " count=" << c.eleCount << " colour=" << q(c.colour)
    << " ltype=" << q(c.lineType) << " goto=" << q(c.gotoText) << " comment=" << q(c.comment)
    << " spare=" << q(c.spare1) << q(c.spare2) << "\n  block";
  if (!c.block) return o.str() + " none\n";
  switch (c.type) {
    case BXR_PRG_RECT_CHAMFER: case BXR_PRG_RECT_ROUND:
      o << " int=" << static_cast<PrgRectBlock*>(c.block)->type;
      break;
    case BXR_PRG_COPY: case BXR_PRG_LOOP:
      o << " int=" << static_cast<PrgCopyBlock*>(c.block)->mirror;
      break;
    case BXR_PRG_SETCMD:
      o << " int=" << static_cast<PrgSetBlock*>(c.block)->mirror;
      break;
    case BXR_PRG_MESSAGE: {
      auto* m = static_cast<PrgMsgBlock*>(c.block);
      o << " int=" << m->beep << "," << m->colour << " text=" << q(m->text);
      break;
    }
    default:
      break;
  }
  for (int k = 0;; ++k) {
    char** slot = bxrPrgSlot(&c, k);
    if (!slot) break;
    o << " " << q(*slot);
  }
  if (c.type == BXR_PRG_TEXT) o << " text=" << q(static_cast<PrgTextBlock*>(c.block)->text);
  o << "\n";
  return o.str();
}

inline std::string dump(bxrprg& p) {
  std::ostringstream o;
  o << "loaded=" << p.loaded << " word=" << p.callerWord << " count=" << p.count << "\n";
  for (int i = 0; p.cmds && i < p.count; ++i) o << dump_cmd(p.cmds[i]);
  return o.str();
}

}  // namespace prgtest
